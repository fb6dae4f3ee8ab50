/*
 * Turns a program error into one line by trying what is known from the most particular to the
 * least: the step that failed, the file, the detail, and last the bare code. The first that
 * applies returns, so the order of the tests decides the wording. The package's directory and the
 * sibling's name come from the caller.
 */
#include "app/fatal_explanation.h"

#include "platform/platform.h"

namespace wordview {
namespace {

// Follows a "; " in the messages, hence the small first letter.
constexpr char kCheckPackage[] = "check the package with 'wordview-data check'";

// What a data file error means in words, for the file in the package's directory.
std::string FileProblem(const ProgramError& error, const std::string& where) {
  const std::string& file = error.file();
  switch (error.code()) {
    case kErrorFileNotFound:
      return file + " is not in " + where +
             ". wordview runs in the directory of a package; try the demo package with "
             "'wordview --package demo', or a copy of it with 'wordview --demo DIR' (in "
             "wordview's source: make demo)";
    case kErrorInputPastEnd:
      return file + " in " + where + " ends before a field the program reads; " + kCheckPackage;
    // One code stands for two causes, so the message names both.
    case kErrorOverflow:
      return file + " in " + where + " holds a number outside -32768 to 32767, or more " +
             "entries than a word list takes; " + kCheckPackage;
    case kErrorIllegalFunctionCall:
      return file + " in " + where + " holds a negative record number; " + kCheckPackage;
    // The file is named only by the detail here.
    case kErrorNotAFile:
      return error.detail() + " (in " + where + "); the package's files must be plain files";
    default:
      return error.detail().empty() ? file + " in " + where + " cannot be read"
                                    : error.detail() + " (in " + where + ")";
  }
}

}  // namespace

std::string FatalExplanation(const ProgramError& error, const RunPlaces& places) {
  std::string line = "wordview: error " + std::to_string(error.code()) + ": ";
  if (error.step() == Step::kSiblingRun) {
    return line + "the sibling program " + places.sibling + " cannot be started from " +
           places.directory +
           " (missing, not executable, or not a program); name another "
           "with --sibling or WORDVIEW_SIBLING";
  }
  // Tested before the file, so that a hand-off error is not worded as a fault of the package.
  if (error.step() == Step::kHandOffStartRead || error.step() == Step::kHandOffResultWrite) {
    return line + "the hand-off block: " + error.detail() +
           "; name another with --handoff or WORDVIEW_HANDOFF";
  }
  if (!error.file().empty()) return line + FileProblem(error, places.directory);
  if (!error.detail().empty()) return line + error.detail();
  switch (error.code()) {
    // The same code means a negative record number when a file is named; here there is neither
    // file nor detail.
    case kErrorIllegalFunctionCall:
      return line + "a text of the package does not fit the 80 x 25 screen; " + kCheckPackage;
    case kErrorOutOfMemory:
      return line + "the machine has no memory left";
    default: {
      std::string meaning(ErrorMeaning(error.code()));
      // The parentheses are needed, as + binds tighter than the conditional.
      return line + (meaning.empty() ? "an unforeseen failure" : meaning) + " (at place " +
             std::to_string(static_cast<int>(error.step())) + ")";
    }
  }
}

}  // namespace wordview
