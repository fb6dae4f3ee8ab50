// The bash completions of the programs in an interactive bash with bash-completion loaded,
// as a person meets them: a file name with blanks completes quoted, a folder with its /.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/private_cupsd.h"
#include "tests/harness/session.h"

namespace wordview::e2e {
namespace {

constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";

struct Case {
  const char* typed;
  const char* completed;  // the line as the terminal shows it after Tab
};

// Types each case and Tab into an interactive bash in `dir` with the completions of wordview,
// wordview-data and wordview-print loaded, and checks the line it shows.
void ExpectCompletions(const std::string& dir, std::vector<std::string> environment,
                       const std::vector<Case>& cases) {
  ASSERT_TRUE(std::filesystem::exists(kBashCompletion))
      << "bash-completion is not installed (make deps installs it)";
  environment.push_back("PS1=$ ");
  environment.push_back("INPUTRC=/dev/null");
  Session s("/bin/bash", {"--norc", "--noprofile", "-i"}, dir, environment, 25, 120);
  const std::string completions = std::string(WORDVIEW_SOURCE_DIR) + "/packaging/bash-completion";
  s.Send(std::string(". ") + kBashCompletion + "; . '" + completions + "/wordview'; . '" +
         completions + "/wordview-data'; . '" + completions + "/wordview-print'; clear\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(1).starts_with("$ "); })) << s.ScreenText();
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

TEST(CompletionTest, NamesWithBlanksCompleteQuotedAndFoldersWithTheirSlash) {
  TemporaryDirectory dir;
  std::filesystem::create_directory(dir.path() + "/my package");
  std::ofstream(dir.path() + "/a block.bin") << "";
  std::ofstream(dir.path() + "/the glossary.txt") << "";
  ExpectCompletions(dir.path(), TerminalEnvironment(false),
                    {
                        {"wordview --handoff a", "wordview --handoff a\\ block.bin "},
                        {"wordview --demo my", "wordview --demo my\\ package/"},
                        {"wordview --printer pdf:a", "wordview --printer pdf:a\\ block.bin "},
                        {"wordview-data build the", "wordview-data build the\\ glossary.txt "},
                        {"wordview-data check my", "wordview-data check my\\ package/"},
                    });
}

// The queues of the CUPS server complete a cups: or cups-raw: destination and --cups.
TEST(CompletionTest, CupsQueuesCompleteByName) {
  PrivateCupsd cupsd;
  if (!cupsd.why().empty()) GTEST_SKIP() << cupsd.why();
  cupsd.AddQueue("office");
  cupsd.AddQueue("plotter");
  TemporaryDirectory dir;
  std::vector<std::string> environment = TerminalEnvironment(false);
  environment.push_back("CUPS_SERVER=" + cupsd.server());
  ExpectCompletions(dir.path(), environment,
                    {
                        {"wordview --printer cups:of", "wordview --printer cups:office "},
                        {"wordview --printer=cups-raw:pl", "wordview --printer=cups-raw:plotter "},
                        {"wordview-print --cups of", "wordview-print --cups office "},
                    });
}

}  // namespace
}  // namespace wordview::e2e
