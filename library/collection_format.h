// The facts of a collection's two files on disk, shared by the program's loader, the word
// file's parser and writer, the text file's rule and the companion tools: the file names, the
// width of a text line, the text record (three lines to a 256-byte record) and the eight
// record numbers of an entry, the highest record number, and the most entries a word list
// holds.
#ifndef WORDVIEW_LIBRARY_COLLECTION_FORMAT_H_
#define WORDVIEW_LIBRARY_COLLECTION_FORMAT_H_

#include <cstdint>

namespace wordview {

inline constexpr char kCollectionDWordFile[] = "PWORDSDC.DAT";
inline constexpr char kCollectionDTextFile[] = "DTEXT.DAT";
inline constexpr char kCollectionRWordFile[] = "PWORDSRf.DAT";
inline constexpr char kCollectionRTextFile[] = "RTEXT.DAT";

// The characters of one text line of collection D and of collection R.
inline constexpr int16_t kCollectionDLineWidth = 75;
inline constexpr int16_t kCollectionRLineWidth = 78;

// An entry names up to eight text records; a record holds three lines in 256 bytes.
inline constexpr int16_t kMaxTextRefs = 8;
inline constexpr int16_t kLinesPerTextRecord = 3;
inline constexpr int16_t kTextRecordLength = 256;

// The most lines an entry's records hold.
inline constexpr int kMaxEntryLines = kLinesPerTextRecord * kMaxTextRefs;
// The highest record number a word file can name.
inline constexpr int kMaxRecordNumber = 32767;

// The fixed names and line width of collection D or R.
struct CollectionLayout {
  char letter;
  const char* wordFileName;
  const char* textFileName;
  int lineWidth;
};

inline constexpr CollectionLayout kCollectionDLayout{'D', kCollectionDWordFile,
                                                     kCollectionDTextFile, kCollectionDLineWidth};
inline constexpr CollectionLayout kCollectionRLayout{'R', kCollectionRWordFile,
                                                     kCollectionRTextFile, kCollectionRLineWidth};

// The layout of collection 'R', or of collection D for any other letter.
constexpr const CollectionLayout& LayoutOf(char letter) {
  return letter == 'R' ? kCollectionRLayout : kCollectionDLayout;
}

// The most entries a word list holds: entry numbers are 16-bit. A word file with more is
// refused with error 6 (overflow) rather than wrapping the count.
inline constexpr int kWordListLimit = 32767;

}  // namespace wordview

#endif  // WORDVIEW_LIBRARY_COLLECTION_FORMAT_H_
