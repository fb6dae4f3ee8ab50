/*
 * Gathers findings about a package directory, or about files just built from a source, by running
 * the same checks on both. CheckPackage reads the files, reports each one it cannot read by what
 * wordview does then, and passes the bytes of the others on. The two CheckBuilt functions run the
 * checks on bytes in memory and turn each finding into a build error, with the source line looked
 * up from the finding's place or entry number. Findings are appended to one list, so the order of
 * the calls is the order of the report.
 */
#include "tools/package_check.h"

#include <algorithm>

#include "tools/check_parts.h"
#include "tools/collection_files.h"
#include "tools/message_files.h"
#include "tools/package_files.h"

namespace wordview::tools {

namespace {

// What wordview does where it cannot read a file of the package (missing, or refused as it
// refuses it): "missing: wordview stops at start with error 53 (...)", or for a collection's
// file "... stops with error 75 (...) when collection D is opened".
std::string NotRead(const ToolRead& read, const std::string& collectionOpened = "") {
  // A read without bytes and with code 0 means that the file is missing, which is reported as
  // kErrorFileNotFound. Any other code comes from a refusal and is named as it stands.
  const bool missing = read.refusalCode == 0;
  return (missing ? std::string("missing") : read.refusal) + ": wordview stops " +
         (collectionOpened.empty() ? "at start " : "") + "with " +
         ErrorWords(missing ? kErrorFileNotFound : read.refusalCode) +
         (collectionOpened.empty() ? "" : " " + collectionOpened);
}

}  // namespace

std::string FormatFinding(const Finding& finding) {
  std::string text = (finding.note ? "note: " : "") + finding.file + ": ";
  if (!finding.where.empty()) text += finding.where + ": ";
  return text + finding.what;
}

bool AnyFault(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& finding) { return !finding.note; });
}

std::vector<Finding> CheckPackage(const std::filesystem::path& directory, const CodePage& page) {
  std::vector<Finding> findings;
  // The message check and the settings check both get texts before CheckMessageLayout uses it,
  // because the message prefix from the settings counts in the widths. The layout check must
  // therefore stay after both.
  LoadedTexts texts;
  ToolRead messages = ReadPackageFile(directory, kMessageFileName);
  ToolRead settings = ReadPackageFile(directory, kSettingsFileName);
  if (!messages.bytes) {
    findings.push_back({kMessageFileName, "", NotRead(messages)});
  } else {
    CheckMessageFile(*messages.bytes, texts, findings);
    CheckCodePage(kMessageFileName, DumpMessageFile(*messages.bytes).source, page, findings);
  }
  if (!settings.bytes) {
    findings.push_back({kSettingsFileName, "", NotRead(settings)});
  } else {
    CheckSettingsFile(*settings.bytes, texts, findings);
    CheckCodePage(kSettingsFileName, DumpSettingsFile(*settings.bytes).source, page, findings);
  }
  if (texts.loaded) CheckMessageLayout(texts, findings);

  for (char letter : {'D', 'R'}) {
    const CollectionLayout& layout = LayoutOf(letter);
    ToolRead words = ReadPackageFile(directory, layout.wordFileName);
    ToolRead text = ReadPackageTextFile(directory, layout.textFileName);
    std::string opened = std::string("when collection ") + letter + " is opened";
    if (!words.bytes) findings.push_back({layout.wordFileName, "", NotRead(words, opened)});
    // A refused text file stops the program, but a missing one does not, since wordview creates it
    // empty. The collection is therefore still checked when the text is missing, with no text
    // bytes, and skipped when it was refused.
    if (text.refusalCode != 0) {
      findings.push_back({layout.textFileName, "", NotRead(text, opened)});
    } else if (!text.bytes) {
      findings.push_back({layout.textFileName, "",
                          "missing: wordview creates it empty " + opened +
                              ", and every text line of the collection shows blank"});
    }
    if (words.bytes && text.refusalCode == 0) {
      CheckCollection(letter, *words.bytes, text.bytes, findings);
      CheckCodePage(layout.wordFileName,
                    DumpCollection(letter, *words.bytes, text.bytes.value_or("")).source, page,
                    findings);
    }
  }
  return findings;
}

namespace {

// The source line of a place a finding names ("message 12 (...)", "heading 2", "field 10
// (...)"), or 0.
int SourceLineOf(const DataSource& source, const std::string& where) {
  // rfind with position 0 can match only at the start, so this is a prefix test. "message 12
  // (...)" gives 12 for "message ", and another label gives 0.
  auto numberAfter = [&where](const std::string& label) -> std::size_t {
    if (where.rfind(label, 0) != 0) return 0;
    std::size_t number = 0;
    for (std::size_t at = label.size(); at < where.size() && where[at] >= '0' && where[at] <= '9';
         ++at) {
      number = number * 10 + static_cast<std::size_t>(where[at] - '0');
    }
    return number;
  };
  // A place starts with at most one of the labels, so the larger number is the one that matched.
  // "field 10 (...)" gives max(0, 10) = 10 and so fieldLines[9].
  std::size_t field = std::max(numberAfter("message "), numberAfter("field "));
  if (field >= 1 && field <= source.fieldLines.size()) return source.fieldLines[field - 1];
  std::size_t heading = numberAfter("heading ");
  if (heading >= 1 && heading <= source.headingLines.size()) {
    return source.headingLines[heading - 1];
  }
  return 0;
}

std::string AsBuildError(int line, const Finding& finding) {
  std::string error = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
  if (!finding.where.empty()) error += finding.where + ": ";
  return error + finding.what;
}

}  // namespace

std::vector<std::string> CheckBuiltTexts(const DataSource& source, const std::string& bytes) {
  std::vector<Finding> findings;
  LoadedTexts texts;
  // Every kind other than kMessages is checked as settings, so a collection source belongs in
  // CheckBuiltCollection instead.
  if (source.kind == SourceKind::kMessages) {
    CheckMessageFile(bytes, texts, findings);
    if (texts.loaded) CheckMessageLayout(texts, findings);
  } else {
    CheckSettingsFile(bytes, texts, findings);
  }
  std::vector<std::string> errors;
  for (const Finding& finding : findings) {
    errors.push_back(AsBuildError(SourceLineOf(source, finding.where), finding));
  }
  return errors;
}

BuiltCollectionCheck CheckBuiltCollection(const DataSource& source, const CollectionFiles& files) {
  std::vector<Finding> findings;
  CheckCollection(source.collection, files.wordFile, files.textFile, findings);
  BuiltCollectionCheck check;
  for (const Finding& finding : findings) {
    int line = finding.entry >= 1 && finding.entry <= source.entries.size()
                   ? source.entries[finding.entry - 1].sourceLine
                   : 0;
    (finding.note ? check.notes : check.errors).push_back(AsBuildError(line, finding));
  }
  return check;
}

}  // namespace wordview::tools
