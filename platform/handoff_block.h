// The layout of the 16-byte hand-off block the programs of the package pass on to each other:
// its size and the bytes wordview reads or writes. Every other byte belongs to the other
// programs and is kept as it is. The program, the hand-off file, the in-memory machine and
// wordview-handoff all take the layout from here.
#ifndef WORDVIEW_PLATFORM_HANDOFF_BLOCK_H_
#define WORDVIEW_PLATFORM_HANDOFF_BLOCK_H_

namespace wordview {

inline constexpr int kHandOffBlockSize = 16;

inline constexpr int kHandOffRequestByte = 0;       // the request on entry, the result on leaving
inline constexpr int kHandOffDisplayKindByte = 5;   // 0 colour, 2 bright monochrome, other mono
inline constexpr int kHandOffBackgroundByte = 6;    // the background colour on leaving
inline constexpr int kHandOffDelayFactorByte = 13;  // the scale of every pause

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_HANDOFF_BLOCK_H_
