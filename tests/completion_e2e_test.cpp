// The bash completions of the programs in an interactive bash with bash-completion loaded,
// as a person meets them: a file name with blanks completes quoted, a folder with its /.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";

TEST(CompletionTest, NamesWithBlanksCompleteQuotedAndFoldersWithTheirSlash) {
  ASSERT_TRUE(std::filesystem::exists(kBashCompletion))
      << "bash-completion is not installed (make deps installs it)";
  TemporaryDirectory dir;
  std::filesystem::create_directory(dir.path() + "/my package");
  std::ofstream(dir.path() + "/a block.bin") << "";
  std::ofstream(dir.path() + "/the glossary.txt") << "";
  std::vector<std::string> environment = TerminalEnvironment(false);
  environment.push_back("PS1=$ ");
  environment.push_back("INPUTRC=/dev/null");
  Session s("/bin/bash", {"--norc", "--noprofile", "-i"}, dir.path(), environment, 25, 120);
  const std::string completions = std::string(WORDVIEW_SOURCE_DIR) + "/packaging/bash-completion";
  s.Send(std::string(". ") + kBashCompletion + "; . '" + completions + "/wordview'; . '" +
         completions + "/wordview-data'; clear\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(1).starts_with("$ "); })) << s.ScreenText();

  struct Case {
    const char* typed;
    const char* completed;  // the line as the terminal shows it after Tab
  };
  const Case cases[] = {
      {"wordview --handoff a", "wordview --handoff a\\ block.bin "},
      {"wordview --demo my", "wordview --demo my\\ package/"},
      {"wordview --printer pdf:a", "wordview --printer pdf:a\\ block.bin "},
      {"wordview-data build the", "wordview-data build the\\ glossary.txt "},
      {"wordview-data check my", "wordview-data check my\\ package/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    s.Send(std::string(c.typed) + "\t");
    const std::string line = std::string("$ ") + c.completed;
    EXPECT_TRUE(s.WaitFor([&] { return s.RowText(1).starts_with(line); }, 3s))
        << "shown: " << s.RowText(1);
    s.Send("\x15");  // the line erased for the next case
    ASSERT_TRUE(s.WaitFor([&] {
      return s.RowText(1).find_first_not_of(' ', 2) == std::string::npos;
    })) << s.RowText(1);
  }
  s.Send("exit\r");
  EXPECT_TRUE(s.WaitForExit());
}

}  // namespace
}  // namespace wordview::e2e
