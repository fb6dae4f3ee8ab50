// The layout of the 16-byte hand-off block the programs of the package pass on to each other:
// its size and the bytes wordview reads or writes. Every other byte belongs to the other
// programs and is kept as it is. The program, the hand-off file, the in-memory machine and
// wordview-handoff all take the layout from here.
#ifndef WORDVIEW_PLATFORM_HANDOFF_BLOCK_H_
#define WORDVIEW_PLATFORM_HANDOFF_BLOCK_H_

#include <array>

namespace wordview {

inline constexpr int kHandOffBlockSize = 16;

inline constexpr int kHandOffRequestByte = 0;       // the request on entry, the result on leaving
inline constexpr int kHandOffDisplayKindByte = 5;   // 0 colour, 2 bright monochrome, other mono
inline constexpr int kHandOffBackgroundByte = 6;    // the background colour on leaving
inline constexpr int kHandOffDelayFactorByte = 13;  // the scale of every pause

// The block a demo run starts from, as the program before wordview would leave it: request 0
// (the glossary menu), display kind 0 (the colour schemes), delay factor 5 (pauses long
// enough to see). A package's first run in a user's state folder starts from it too when
// the package brings no block of its own.
inline constexpr std::array<char, kHandOffBlockSize> kDemoStartBlock = {0, 0, 0, 0, 0, 0, 0, 0,
                                                                        0, 0, 0, 0, 0, 5, 0, 0};

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_HANDOFF_BLOCK_H_
