#include "library/printing.h"

#include <string>
#include <string_view>

#include "library/printer_channel.h"
#include "library/viewer.h"
#include "library/word_list.h"
#include "screen/boxes.h"
#include "screen/console.h"
#include "screen/cursor_colours.h"
#include "screen/fast_write.h"
#include "screen/keyboard_reader.h"
#include "screen/message_lines.h"
#include "shell/message_numbers.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "shell/program_error.h"

namespace wordview {

namespace {

constexpr int16_t kOutOfPaperKeyWaitRepeat = 3;
constexpr int kMostErrors = 2;  // the third error since the dialogue ends the job

// A printer message stays on the screen this long (1.5 s in counts of 100 microseconds)
// before the retry, so that it can be read: a destination that fails again at once would
// otherwise replace it within the same instant. The keyboard is looked at every 10 ms
// meanwhile; a key cuts the pause short and keeps its meaning.
constexpr long kPrinterMessageCounts = 15000;
constexpr long kPrinterMessagePollCounts = 100;

using printer_stream::kCondensedOff;
using printer_stream::kDoubleWidthOff;
using printer_stream::kDoubleWidthOn;
using printer_stream::kEmphasisOff;
using printer_stream::kEmphasisOn;

// What follows message 30 on the header's line: the page label, then the page number between
// blanks.
constexpr std::string_view kPageLabel = "              PAGE";
// The header's line holds the E of ESC E (a printable character), message 30, the label and
// " 99 ". It stays one line while that ends before column 80, since the channel ends a line by
// itself after its 80th printable character.
static_assert(1 + kPageHeaderTextRoom + kPageLabel.size() + std::string_view(" 99 ").size() ==
              kPrinterLineWidth - 1);

// The job reads the entries' records in turn: a read a block of the text file rather than one
// a record while it prints, each time from the file as it is when the printing begins.
void SweepTextFile(Program& program, bool on) {
  if (program.words.textFile) program.words.textFile->SetSweep(on);
}

// Where the job goes after a part of it has run.
enum class JobStep { kDialogue, kTestLine, kHandOn, kLeave };

// Leaving the job however it ends, also when an error the job does not handle passes through
// it on its way to the fatal-error report: errors go to that report again, the entry texts
// to the screen, and the printer's job ends. A job that was handed on whole has ended
// already; one ended by an error the job does not handle ends here, where a failure of its
// end has no one left to tell. A job left with a special key, at its dialogue or while it
// prints, is cancelled: a spooler never hands on a listing cut short (nor the empty sheet of
// a retry's test lines), and a PDF never replaces an earlier listing with a part of one.
class JobLeaver {
 public:
  explicit JobLeaver(Program& program) : program_(program) {}
  ~JobLeaver() {
    SweepTextFile(program_, false);
    program_.printJob.armed = false;
    program_.words.printingActive = 0;
    if (handedOn_) return;
    // What was printed before an error or a special key ended the job still goes out.
    try {
      FlushPrinterOutput(program_);
    } catch (const ProgramError&) {
      // Dropped with the job, as a failed write is.
    }
    if (cancelled_) {
      program_.platform.printer.CancelJob();
      return;
    }
    try {
      program_.platform.printer.EndJob();
    } catch (const PrinterFailure&) {
      // The job was left; the destination keeps its own account of what became of it.
    }
  }
  JobLeaver(const JobLeaver&) = delete;
  JobLeaver& operator=(const JobLeaver&) = delete;

  void HandedOn() { handedOn_ = true; }
  void Cancelled() { cancelled_ = true; }

 private:
  Program& program_;
  bool handedOn_ = false;
  bool cancelled_ = false;
};

void WriteAt(Program& program, int row, int column, int attribute, const std::string& text,
             Step step) {
  Locate(program, row, column, step);
  FastWrite(program, attribute, text);
}

// The screen before the job: the title and three lines of explanation; any key starts the
// job. Returns false when the key was a special key.
bool ShowDialogue(Program& program) {
  ShowScreenTitle(program);
  program.shell.textColumn = kDialogueColumn;
  for (int i = 0; i < kPrintNoticeLines; ++i) {
    WriteAt(program, kDialogueFirstRow + i, program.shell.textColumn, program.video.writeAttribute,
            Message(program, kMessagePrintNotice + i), Step::kPrintDialogue);
  }
  ReadKey(program);
  if (program.keys.specialKey != kSpecialNone) return false;
  program.box.clearFromRow = kDialogueFirstRow;
  program.box.clearToRow = kErrorPromptRow;
  ClearRows(program);
  program.words.printingActive = 0;
  program.printJob.printErrorCount = 0;
  return true;
}

// The screen while the job prints: two rules around messages 7 and 8.
void ShowBanner(Program& program) {
  const ColourScheme& colours = program.colours;
  int attribute = Attribute(colours.emphasisColour, colours.backgroundColour);
  program.video.writeAttribute = static_cast<int16_t>(attribute);
  WriteAt(program, kErrorPromptRow, 1, attribute, program.text.blankLine, Step::kPrintBanner);
  WriteAt(program, 3, 1, attribute, program.text.ruleLine, Step::kPrintBanner);
  WriteAt(program, 4, 1, attribute, Message(program, kMessagePrintBanner), Step::kPrintBanner);
  WriteAt(program, 5, 1, attribute, Message(program, kMessagePrintBanner + 1), Step::kPrintBanner);
  WriteAt(program, 6, 1, attribute, program.text.ruleLine, Step::kPrintBanner);
  Locate(program, 7, 1, Step::kPrintBanner);
}

// Feeds the paper to line 2 of the next sheet, where the header goes.
void PrintPageAdvance(Program& program) {
  int feeds = kPageLength - 1 - program.words.outputLine;
  PrintText(program, std::string(feeds > 0 ? feeds : 0, '\n'));
  PrintLineEnd(program);
}

// From the test line to the last entry. Returns kDialogue when the test line went through
// after the job had reached its first page (the job then starts over), kHandOn when every
// entry went out, kLeave when a special key cut the job short.
JobStep PrintFromTestLine(Program& program) {
  WordList& words = program.words;
  program.printJob.armed = true;
  PrintLineEnd(program);        // the test line
  FlushPrinterOutput(program);  // it tells whether the printer takes anything
  if (words.printingActive == 1) {
    // The retry is judged here, before the dialogue: a spooler that ends without taking the
    // test line fails this job's retry, not the next job's first line.
    AwaitPrinterTaken(program);
    return program.keys.specialKey != kSpecialNone ? JobStep::kLeave : JobStep::kDialogue;
  }
  ShowBanner(program);
  program.printJob.pageNumber = 1;
  words.printingActive = 1;
  PrintPageHeader(program);
  SweepTextFile(program, true);
  for (int entry = 1; entry <= words.entryCount; ++entry) {
    words.currentEntry = static_cast<int16_t>(entry);
    if (words.entryLineCount[entry] + words.outputLine + 1 > kPageBreakLimit) {
      PrintPageAdvance(program);
      // A page to the printer; a file takes what has gathered at 64 KB.
      if (!program.platform.printer.TakesPagesTogether()) FlushPrinterOutput(program);
      PrintPageHeader(program);
    }
    PrintWordLine(program);
    ShowEntryText(program);
    if (program.keys.specialKey != kSpecialNone) return JobStep::kLeave;
  }
  return JobStep::kHandOn;
}

// Keeps the printer message on the screen for kPrinterMessageCounts, or until a key.
void HoldPrinterMessage(Program& program) {
  for (long counted = 0; counted < kPrinterMessageCounts; counted += kPrinterMessagePollCounts) {
    program.platform.clock.Wait(kPrinterMessagePollCounts);
    PollKey(program);
    if (!program.keys.keyText.empty()) return;
  }
}

}  // namespace

void PrintPageHeader(Program& program) {
  PrintText(program, std::string(1, kDoubleWidthOn) + std::string(kEmphasisOn));
  PrintText(program, Message(program, kMessagePageHeader));
  PrintText(program, std::string(1, kDoubleWidthOff));
  PrintText(program, kPageLabel);
  PrintText(program, " " + std::to_string(program.printJob.pageNumber) + " ");
  PrintLineEnd(program);
  // The carriage return and the line feed in it close the header with the line end after.
  PrintText(program, std::string(1, kCondensedOff) + std::string(kEmphasisOff) + "\r\n");
  PrintLineEnd(program);
  program.words.outputLine = kHeaderLines;
  ++program.printJob.pageNumber;
}

void PrintWordLine(Program& program) {
  WordList& words = program.words;
  words.outputLine = static_cast<int16_t>(words.outputLine + kWordBlockLines);
  PrintText(program, std::string(kEmphasisOn));
  PrintLineEnd(program);
  PrintText(program, words.entryWord[words.currentEntry]);
  PrintLineEnd(program);
  PrintText(program, std::string(kEmphasisOff));
}

bool PrinterErrorHandler(Program& program, int code) {
  PollKey(program);
  PrintJob& job = program.printJob;
  ++job.printErrorCount;
  if (job.printErrorCount > kMostErrors || program.keys.specialKey != kSpecialNone) return false;
  program.lines.promptRow = kErrorPromptRow;
  program.lines.promptColumn = kErrorPromptColumn;
  int message = 0;
  switch (code) {
    case kErrorPrinterTimeOut:
    case kErrorPrinterFault:
      message = kMessagePrinterTimeOutOrFault;
      break;
    case kErrorOutOfPaper:
      message = kMessagePrinterOutOfPaper;
      program.shell.keyWaitRepeat = kOutOfPaperKeyWaitRepeat;
      break;
    case kErrorPrinterUnavailable:
      message = kMessagePrinterUnavailable;
      break;
    default:
      return false;
  }
  if (program.words.printingActive == 1) ShowScreenTitle(program);
  program.lines.promptText = Message(program, message);
  ShowPrompt(program);
  PollKey(program);
  if (program.keys.keyText.empty()) HoldPrinterMessage(program);
  return program.keys.specialKey == kSpecialNone;
}

void PrintList(Program& program) {
  JobLeaver leaver(program);
  JobStep step = JobStep::kDialogue;
  while (step != JobStep::kLeave) {
    try {
      if (step == JobStep::kDialogue) {
        if (ShowDialogue(program)) {
          step = JobStep::kTestLine;
        } else {
          leaver.Cancelled();
          step = JobStep::kLeave;
        }
      } else if (step == JobStep::kTestLine) {
        step = PrintFromTestLine(program);
        if (step == JobStep::kLeave) leaver.Cancelled();
      } else {
        // Still armed: a destination that did not take the job fails here as a write does.
        // A special key while it finishes the job (takes the last of it, draws it) cancels
        // the job there.
        if (EndPrintedJob(program)) {
          leaver.HandedOn();
        } else {
          leaver.Cancelled();
        }
        step = JobStep::kLeave;
      }
    } catch (const ProgramError& error) {
      if (!program.printJob.armed) throw;
      step = PrinterErrorHandler(program, error.code()) ? JobStep::kTestLine : JobStep::kLeave;
      if (program.keys.specialKey != kSpecialNone) leaver.Cancelled();
    }
  }
}

}  // namespace wordview
