// The step numbers of the fatal-error report: one fixed number for every place in the program
// that can fail, never reused and never renumbered, so that a report read out by a user on
// the telephone names the same place in every build. Blocks of a hundred per subsystem leave
// room for new places next to their neighbours.
#ifndef WORDVIEW_SHELL_STEP_NUMBERS_H_
#define WORDVIEW_SHELL_STEP_NUMBERS_H_

namespace wordview {

enum class Step : int {
  // Program shell.
  kMessageFileOpen = 110,
  kMessageFieldRead = 120,
  kHeadingRead = 130,
  kSettingsFileOpen = 140,
  kSettingsFieldRead = 150,
  kSiblingRun = 160,
  kHandOffStartRead = 170,    // reading the request and clearing byte 0 at start
  kHandOffResultWrite = 180,  // writing the result code and background colour on leaving
  kMachineFailure = 190,      // a failure of the machine no routine of its own turned into one

  // Screen and keyboard toolkit.
  kDrawBox = 210,        // the top edge
  kDrawBoxMiddle = 212,  // a middle row
  kDrawBoxBottom = 214,  // the bottom edge
  kClearRows = 220,
  kBlankScreen = 230,
  kWriteAndAdvance = 240,
  kShowInfoLine = 250,          // the information line
  kShowInfoLineRestore = 252,   // back to the saved position with the cursor
  kFullRead = 260,              // back to the saved position
  kFullReadMessageRow = 262,    // blanking the message line
  kFullReadHintRow = 264,       // blanking the hint line
  kShowMessage = 270,           // blanking the row
  kShowMessageText = 272,       // the text
  kShowMessageRestore = 274,    // back to the saved position
  kShowPrompt = 280,            // blanking the row
  kShowPromptText = 282,        // the text
  kShowHintLine = 290,          // blanking the row
  kShowHintMarker = 291,        // the marker
  kShowHintText = 292,          // the text
  kShowHintRestore = 293,       // back to the saved position with the cursor
  kFieldEditor = 295,           // the cell blanked by Backspace
  kFieldEditorBackspace = 296,  // back onto that cell

  // Menus.
  kMenuSelectorDraw = 310,  // the title
  kMenuSelectorItem = 315,  // the three lines of an item
  kMenuSelectorWait = 320,  // the input position
  kMenuSelectorEcho = 325,  // the echoed digit
  kMenuSelectorMark = 330,
  kCollectionRHeading = 340,

  // Word lists, viewer and printing.
  kWordFileOpen = 410,
  kWordFieldRead = 420,
  kWordListTooLong = 425,
  kTextFileOpen = 430,
  kTextRecordRead = 440,
  kEntryLine = 450,
  kScreenTitle = 460,
  kWordLine = 470,
  kViewRange = 480,
  kRangeFirstWord = 481,  // the first word of the range behind its label on row 21
  kViewerNotice = 490,    // the page-full notice between two entries
  kViewerEndNotice = 491,
  kEntryPageBreak = 492,  // the page-full notice inside an entry too long for one page
  kPrintDialogue = 510,
  kPrintBanner = 520,
  kPrintPrompt = 530,
  kPrinterWrite = 540,
  kPrinterAwait = 545,   // waiting for the printer to take what was sent
  kPrinterEndJob = 550,  // handing the finished job on
};

}  // namespace wordview

#endif  // WORDVIEW_SHELL_STEP_NUMBERS_H_
