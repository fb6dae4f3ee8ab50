/*
 * Holds the manual's ERRORS section and kErrorCodes to each other. ManualErrorCodes collects the
 * numbers from the manual's source, and the first test compares them with the table in both
 * directions. The second checks the table itself and the lookup through ErrorMeaning.
 */
#include "platform/error_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wordview {
namespace {

// The codes the manual's ERRORS section lists, each as a tagged paragraph ".TP" / ".B code"
// followed by a line of what it means.
std::vector<int> ManualErrorCodes() {
  std::ifstream in(std::string(WORDVIEW_SOURCE_DIR) + "/man/wordview.1");
  EXPECT_TRUE(in) << "man/wordview.1 cannot be read";
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<int> codes;
  bool inErrors = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // rfind at position 0 tests for a prefix. Each .SH line sets the state anew, so the heading
    // after ERRORS ends the section.
    if (lines[i].rfind(".SH", 0) == 0) inErrors = lines[i] == ".SH ERRORS";
    // The tag and its meaning are read from the two following lines, so both must exist.
    if (!inErrors || lines[i] != ".TP" || i + 2 >= lines.size()) continue;
    const std::string& tag = lines[i + 1];
    EXPECT_EQ(tag.rfind(".B ", 0), 0u) << "an ERRORS entry without a code: " << tag;
    // Drops the three characters of ".B ", so ".B 53" gives 53.
    codes.push_back(std::stoi(tag.substr(3)));
    EXPECT_FALSE(lines[i + 2].empty() || lines[i + 2][0] == '.')
        << "error " << codes.back() << " has no meaning in the manual";
  }
  return codes;
}

TEST(ErrorCodesTest, ManualListsEveryCodeOfTheTableOnce) {
  std::vector<int> manual = ManualErrorCodes();
  // A multiset keeps repeats, so a code the manual lists twice counts 2 and fails the check.
  std::multiset<int> listed(manual.begin(), manual.end());
  std::set<int> table;
  for (const ErrorCodeMeaning& entry : kErrorCodes) table.insert(entry.code);
  for (int code : table) EXPECT_EQ(listed.count(code), 1u) << "error " << code << " in the manual";
  for (int code : listed)
    EXPECT_EQ(table.count(code), 1u) << "error " << code << " not in the table";
}

TEST(ErrorCodesTest, EveryCodeHasOneMeaning) {
  std::set<int> seen;
  for (const ErrorCodeMeaning& entry : kErrorCodes) {
    EXPECT_TRUE(seen.insert(entry.code).second) << "error " << entry.code << " twice";
    EXPECT_FALSE(entry.meaning.empty()) << "error " << entry.code;
    EXPECT_EQ(ErrorMeaning(entry.code), entry.meaning);
  }
  EXPECT_TRUE(ErrorMeaning(1).empty());
}

}  // namespace
}  // namespace wordview
