// Conversion of whole texts between the UTF-8 of the readable data sources and the code page
// 437 bytes of the package's data files. Every one of the 256 codes has a glyph of its own
// (code 255 is written as a no-break space), so any byte string survives a dump and a build.
#ifndef WORDVIEW_TOOLS_CODE_PAGE_TEXT_H_
#define WORDVIEW_TOOLS_CODE_PAGE_TEXT_H_

#include <string>
#include <string_view>

namespace wordview::tools {

// The result of turning a UTF-8 text into code page 437 bytes: the bytes, or a reason why the
// text cannot be stored, naming the offending character.
struct Cp437Conversion {
  std::string bytes;
  std::string error;  // empty when the conversion succeeded
};

// Converts UTF-8 to code page 437. Refuses malformed UTF-8, tabs and other control
// characters, and characters that code page 437 does not have.
Cp437Conversion Utf8ToCp437(std::string_view utf8);

// Converts code page 437 bytes to UTF-8, each byte as its glyph. Bytes 0 become blanks, as the
// screen shows them.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_CODE_PAGE_TEXT_H_
