/*
 * Composes the package's data files as byte strings, stores them in the in-memory machine and runs
 * the program against them. Builders supply the contents, InstallTestPackage stores them under
 * their file names, and SetRequest fills the hand-off block. TestRun does both installation steps
 * in its constructor, so a test has only to script its keys before it starts the run.
 */
#include "testing/test_package.h"

#include "app/run.h"

namespace wordview {

namespace {

// Item frame lines and the texts around an item's digit, in code page 437 box characters.
const char kItemTop[] = "\xDA\xC4\xC4\xC4\xBF";
const char kItemBottom[] = "\xC0\xC4\xC4\xC4\xD9";
// With digit 1 the pieces join to five columns, box side, blank, 1, blank, box side, as wide as
// the top and bottom lines; the final blank parts the frame from the item's text.
const char kBeforeDigit[] = "\xB3 ";
const char kAfterDigit[] = " \xB3 ";

// Nothing is escaped, so the text must not hold a double quote or a line break of its own.
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"\r\n";
}

}  // namespace

TestMessageList TestMessages() {
  TestMessageList m;
  m[1] = "From:";
  m[2] = "Page full - press a key";
  m[3] = "End of list - press a key";
  m[4] = "Make the printer ready";
  m[5] = "Paper at the top of a page";
  m[6] = "Press a key to print";
  m[7] = "Printing the word list";
  m[8] = "Please wait";
  m[9] = "WORD VIEWER";
  m[10] = "Goodbye from wordview";
  m[11] = kItemTop;
  m[12] = kItemBottom;
  m[13] = kBeforeDigit;
  m[14] = kAfterDigit;
  m[15] = "Type a word, or Enter for all";
  m[16] = "Your choice:";
  m[17] = "By range";
  m[18] = "All words";
  m[19] = "Print";
  m[20] = "Main menu";
  m[21] = "Choose 1 to 4";
  m[22] = "WORDS OF COLLECTION";
  m[23] = "First word:";
  m[24] = "Last word:";
  m[25] = "The last word sorts before the first";
  m[26] = "No word in this range";
  m[27] = "Printer not answering";
  m[28] = "Printer out of paper";
  m[29] = "No printer";
  m[30] = "Word list";
  m[31] = "Leave";
  m[32] = "Words";
  m[33] = "Three";
  m[34] = "Back";
  m[35] = "Quit";
  m[36] = "THE MAIN MENU";
  m[37] = "Choose 1 to 5";
  m[38] = "One";
  m[39] = "Two";
  m[40] = "Three";
  m[41] = "Menu";
  m[42] = "Pick 1 to 4";
  m[43] = "COLLECTION R";
  m[44] = "Press a key";
  m[45] = "Answer too long";
  return m;
}

TestHeading TestHeading1() {
  return {4, "First heading"};
}
TestHeading TestHeading2() {
  return {2, "Second heading"};
}

std::string MessageFileBytes(const TestMessageList& messages, const TestHeading& heading1,
                             const TestHeading& heading2) {
  std::string bytes;
  // Starting at 1 leaves out the unused index 0, so message n stands on line n of the file.
  for (std::size_t n = 1; n < messages.size(); ++n) bytes += Quoted(messages[n]);
  bytes += "X999\r\n";
  // The indent stays outside the quotes: heading 1 becomes 4,"First heading".
  bytes += std::to_string(heading1.indent) + "," + Quoted(heading1.text);
  bytes += std::to_string(heading2.indent) + "," + Quoted(heading2.text);
  return bytes;
}

std::string SettingsFileBytes(const std::string& messagePrefix, const std::string& infoText) {
  std::string bytes = Quoted(messagePrefix);
  for (int field = 2; field <= 7; ++field) bytes += Quoted("unused " + std::to_string(field));
  // One prefix and six fillers come before this, which makes "Error" field 8, " stop" field 9 and
  // the information text field 10.
  bytes += Quoted("Error") + Quoted(" stop") + Quoted(infoText) + Quoted("unused 11");
  return bytes;
}

std::string TestEntryLine(char collection, int entry, int line) {
  return std::string(1, collection) + " entry " + std::to_string(entry) + " line " +
         std::to_string(line);
}

std::vector<TestCollectionEntry> TestCollectionEntries(char collection) {
  const char* const words[] = {"APPLE", "BANANA", "CHERRY", "1", "2", "3"};
  std::vector<TestCollectionEntry> entries;
  for (int entry = 1; entry <= 3; ++entry) {
    TestCollectionEntry& added = entries.emplace_back();
    // Entry 2 gives index 1, BANANA, for 'D' and index 3 + 2 - 1 = 4, the word "2", for 'R'. Any
    // letter but 'R' takes the first three words.
    added.word = words[(collection == 'R' ? 3 : 0) + entry - 1];
    for (int line = 1; line <= entry + 1; ++line) {
      added.lines.push_back(TestEntryLine(collection, entry, line));
    }
  }
  // The fourth entry has a single line, where the loop gives each entry at least two.
  if (collection == 'R') entries.push_back({"9", {TestEntryLine('R', 4, 1)}});
  return entries;
}

void InstallTestPackage(MemoryMachine& machine) {
  machine.files.files["RODARIZA.DAT"] =
      MessageFileBytes(TestMessages(), TestHeading1(), TestHeading2());
  machine.files.files["INIT.DAT"] = SettingsFileBytes(kTestMessagePrefix, kTestInfoText);
  for (char collection : {'D', 'R'}) {
    InstallTestCollection(machine.files, collection, TestCollectionEntries(collection));
  }
}

// Each value is cut to its low eight bits, so 256 would be stored as 0. The block's other bytes
// keep what they held.
void SetRequest(MemoryMachine& machine, int request, int displayKind, int delayFactor) {
  machine.handOff.block[kHandOffRequestByte] = static_cast<std::uint8_t>(request);
  machine.handOff.block[kHandOffDisplayKindByte] = static_cast<std::uint8_t>(displayKind);
  machine.handOff.block[kHandOffDelayFactorByte] = static_cast<std::uint8_t>(delayFactor);
}

// The program member is constructed before this body runs, so the files and the request are in
// place for the run but not yet for Program's constructor.
TestRun::TestRun(int request, int displayKind, int delayFactor) {
  InstallTestPackage(machine);
  SetRequest(machine, request, displayKind, delayFactor);
}

// Only the end of the key script becomes an empty result; any other exception passes on to the
// test.
std::optional<RunOutcome> RunUntilScriptEnds(Program& program) {
  try {
    return Run(program);
  } catch (const ScriptExhausted&) {
    return std::nullopt;
  }
}

}  // namespace wordview
