// The list of code pages wordview knows is written in the manuals, the README and the bash
// completion (which the other programs' completions take it from) as well as in the program; each of them must name exactly the program's list,
// in its order, so that a code page added or dropped in one place is found missing in the
// others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace wordview {
namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(WORDVIEW_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path << " cannot be read";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The numbers the first group of `number` matches in `text` gives, in order.
std::vector<int> Numbers(const std::string& text, const std::regex& number) {
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it).str(1)));
  }
  return numbers;
}

// The part of `text` from the first `start` up to the first `end` after it.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t from = text.find(start);
  if (from == std::string::npos) return {};
  const std::size_t to = text.find(end, from + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(CodePageListTest, EveryDocumentNamesTheProgramsList) {
  std::vector<int> program;
  for (const SupportedCodePage& page : SupportedCodePages()) program.push_back(page.number);

  struct Case {
    const char* file;
    std::string start;  // where the list begins
    std::string end;    // where it ends
    std::regex number;  // one entry of the list
  };
  const std::regex plain("([0-9]{3})");
  const Case cases[] = {
      // The table of the manual's CODE PAGES section: a number at the start of each line.
      {"man/wordview.1", ".SH CODE PAGES", ".fi", std::regex("\n([0-9]{3})  ")},
      {"man/wordview-data.1", "one of 437", "\n.", plain},
      {"man/wordview-print.1", "one of 437", "\n.", plain},
      // Each number followed by its language in brackets.
      {"README.md", "Code pages:", "Codes 128", std::regex("([0-9]{3})\\s\\(")},
      {"packaging/bash-completion/wordview", "_wordview_code_pages=\"words:", "\"", plain},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers(Between(SourceFile(c.file), c.start, c.end), c.number), program) << c.file;
  }
}

}  // namespace
}  // namespace wordview
