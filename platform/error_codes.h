// Every error code the program can end with, in one table with what each one means. The
// program's own codes (a screen position out of range, an overflow, a missing file, ...), the
// printer's four conditions and the machine's failures (no memory, the terminal gone, a full
// disk, a refused permission, a failed read) all come from here, so that the fatal-error
// report, the printer recovery, the tools' wording and the manual's list cannot drift apart.
// A test checks the manual's ERRORS section against kErrorCodes.
#ifndef WORDVIEW_PLATFORM_ERROR_CODES_H_
#define WORDVIEW_PLATFORM_ERROR_CODES_H_

#include <array>
#include <string_view>

namespace wordview {

enum ErrorCode : int {
  kErrorIllegalFunctionCall = 5,  // a screen position or an argument out of range
  kErrorOverflow = 6,             // a number outside -32768..32767
  kErrorOutOfMemory = 7,          // the machine has no memory left
  kErrorPrinterTimeOut = 24,
  kErrorPrinterFault = 25,
  kErrorOutOfPaper = 27,
  kErrorFileNotFound = 53,
  kErrorTerminalGone = 57,  // the terminal went away under the program (a hang-up)
  kErrorDiskFull = 61,
  kErrorInputPastEnd = 62,
  kErrorPrinterUnavailable = 68,
  kErrorPermissionDenied = 70,
  kErrorDiskFailure = 71,  // any other failure of the machine reading or writing a file
  kErrorNotAFile = 75,     // a FIFO, device or directory where a data file or the block belongs
};

// One code and what it means, in the words a user is told.
struct ErrorCodeMeaning {
  ErrorCode code;
  std::string_view meaning;
};

inline constexpr std::array kErrorCodes = {
    ErrorCodeMeaning{kErrorIllegalFunctionCall, "a screen position or an argument out of range"},
    ErrorCodeMeaning{kErrorOverflow, "a number outside -32768 to 32767"},
    ErrorCodeMeaning{kErrorOutOfMemory, "out of memory, or a data file too large to hold"},
    ErrorCodeMeaning{kErrorPrinterTimeOut, "the printer did not answer in time"},
    ErrorCodeMeaning{kErrorPrinterFault, "a printer fault"},
    ErrorCodeMeaning{kErrorOutOfPaper, "the printer is out of paper"},
    ErrorCodeMeaning{kErrorFileNotFound, "a file or the sibling program is missing"},
    ErrorCodeMeaning{kErrorTerminalGone, "the terminal has gone away"},
    ErrorCodeMeaning{kErrorDiskFull, "the disk is full"},
    ErrorCodeMeaning{kErrorInputPastEnd, "the file ends too early"},
    ErrorCodeMeaning{kErrorPrinterUnavailable, "the printer is unavailable"},
    ErrorCodeMeaning{kErrorPermissionDenied, "permission refused"},
    ErrorCodeMeaning{kErrorDiskFailure, "a file cannot be read or written"},
    ErrorCodeMeaning{kErrorNotAFile, "not a plain file where a file of the package belongs"},
};

// What `code` means, or an empty text for a code that is not in the table.
constexpr std::string_view ErrorMeaning(int code) {
  for (const ErrorCodeMeaning& entry : kErrorCodes) {
    if (entry.code == code) return entry.meaning;
  }
  return {};
}

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_ERROR_CODES_H_
