// Conversion of whole texts between the UTF-8 of the readable data sources and the bytes of
// the package's data files, in the package's code page (437 unless another is chosen). Codes
// 128 to 255 are the code page's characters, codes below 32 and 127 the PC's glyphs, so any
// byte string survives a dump and a build, except code 0 (dumped as a blank), a code the code
// page leaves undefined (dumped as U+FFFD, which no build takes) and a control code whose
// glyph is also a letter of the code page (the pilcrow and section sign of 850, built as the
// letter).
#ifndef WORDVIEW_TOOLS_CODE_PAGE_TEXT_H_
#define WORDVIEW_TOOLS_CODE_PAGE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace wordview::tools {

// The result of turning a UTF-8 text into code page bytes: the bytes, or a reason why the
// text cannot be stored, naming the offending character.
struct CodePageConversion {
  std::string bytes;
  std::string error;  // empty when the conversion succeeded
};

// Converts UTF-8 to the bytes of `page`. Refuses malformed UTF-8, tabs and other control
// characters, and characters that the code page does not have.
CodePageConversion Utf8ToCodePage(std::string_view utf8, const CodePage& page);

// The characters of a UTF-8 text; false when it is malformed.
bool DecodeUtf8Text(std::string_view utf8, std::u32string& characters);

// Converts code page bytes to UTF-8, each byte as its character in `page`. Bytes 0 become
// blanks, as the screen shows them.
std::string CodePageToUtf8(std::string_view bytes, const CodePage& page);

// The same UTF-8 appended to `out`, for a caller that gathers many texts in one string.
void AppendCodePageUtf8(std::string& out, std::string_view bytes, const CodePage& page);

// Each text converted as CodePageToUtf8 converts it: the tools' messages that quote a package's
// bytes read right only in its code page.
std::vector<std::string> TextsToUtf8(std::vector<std::string> texts, const CodePage& page);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_CODE_PAGE_TEXT_H_
