// The numbers of the messages of RODARIZA.DAT by what each is for, shared by the routines that
// show them and by the package checker that measures them. The item, title and invalid-choice
// messages of the three menus come in blocks, named in menus/menu_blocks.h.
#ifndef WORDVIEW_SHELL_MESSAGE_NUMBERS_H_
#define WORDVIEW_SHELL_MESSAGE_NUMBERS_H_

namespace wordview {

inline constexpr int kMessageRangeLabel = 1;   // label in front of the first word of a range
inline constexpr int kMessagePageFull = 2;     // the viewer's page-full notice
inline constexpr int kMessageEndOfList = 3;    // the viewer's end-of-list notice
inline constexpr int kMessagePrintNotice = 4;  // 4, 5 and 6: the printing notice
inline constexpr int kPrintNoticeLines = 3;
inline constexpr int kMessagePrintBanner = 7;  // 7 and 8: the printing banner
inline constexpr int kPrintBannerLines = 2;
inline constexpr int kMessageScreenTitle = 9;  // title of the viewer and printing screens
inline constexpr int kMessageFarewell = 10;
inline constexpr int kMessageItemTopLine = 11;  // line above each menu item
inline constexpr int kMessageItemBottomLine = 12;
inline constexpr int kMessageBeforeDigit = 13;  // text before an item's digit
inline constexpr int kMessageAfterDigit = 14;   // text after an item's digit
inline constexpr int kMessageRangeHint = 15;    // hint after an empty range
inline constexpr int kMessageMenuPrompt = 16;
inline constexpr int kMessageFirstWordPrompt = 23;
inline constexpr int kMessageLastWordPrompt = 24;
inline constexpr int kMessageWrongOrder = 25;  // the last word comes before the first
inline constexpr int kMessageNoMatch = 26;     // no word in the range
inline constexpr int kMessagePrinterTimeOutOrFault = 27;
inline constexpr int kMessagePrinterOutOfPaper = 28;
inline constexpr int kMessagePrinterUnavailable = 29;
inline constexpr int kMessagePageHeader = 30;  // the printed page header
inline constexpr int kMessageTooLong = 45;     // an answer longer than the field takes

// The messages the program shows: 1 to 45.
inline constexpr int kMessagesInUse = 45;

}  // namespace wordview

#endif  // WORDVIEW_SHELL_MESSAGE_NUMBERS_H_
