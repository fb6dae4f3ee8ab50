// The fuzz entries of what the tools and the program take from outside besides the data
// readers: a whole package as check and dump see it, a printer stream drawn into a PDF, a
// terminal description, and the first bytes of the sibling.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_code_pages.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_rules.h"
#include "library/collection_format.h"
#include "platform/terminal/terminal_profile.h"
#include "platform/terminal_safe_text.h"
#include "platform/unix/sibling_launcher.h"
#include "shell/message_file.h"
#include "shell/settings_file.h"
#include "testing/temp_dir.h"
#include "tools/code_page_text.h"
#include "tools/collection_files.h"
#include "tools/data_source.h"
#include "tools/message_files.h"
#include "tools/package_check.h"
#include "tools/pdf_writer.h"

namespace wordview {
namespace {

// A directory of this fuzz process's own, for the files an entry must put on disk.
const TempDir& FuzzDirectory() {
  static const TempDir directory;  // made once, removed when the process ends
  return directory;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Lines the programs write on a terminal: made of printable UTF-8 and line ends only.
void RequireNothingRaw(const std::string& text, const std::string& what) {
  Require(TerminalSafeText(text, true) == text, what + " holds a control code or malformed UTF-8");
}

const std::array<const char*, 6> kPackageFiles = {kMessageFileName,     kSettingsFileName,
                                                  kCollectionDWordFile, kCollectionDTextFile,
                                                  kCollectionRWordFile, kCollectionRTextFile};

// The input as the six files of a package: each in turn is two length bytes (low byte
// first) and that many bytes, the last one the rest; a length of 0xFFFF leaves the file out.
std::vector<std::optional<std::string>> SplitPackage(std::span<const std::uint8_t> input) {
  std::vector<std::optional<std::string>> files;
  std::size_t at = 0;
  for (std::size_t i = 0; i < kPackageFiles.size(); ++i) {
    std::size_t length = input.size() - std::min(at, input.size());
    if (i + 1 < kPackageFiles.size() && at + 2 <= input.size()) {
      length = input[at] | (std::size_t{input[at + 1]} << 8);
      at += 2;
      if (length == 0xFFFF) {
        files.emplace_back();
        continue;
      }
    }
    length = std::min(length, input.size() - std::min(at, input.size()));
    files.emplace_back(std::string(reinterpret_cast<const char*>(input.data()) + at, length));
    at += length;
  }
  return files;
}

}  // namespace

void FuzzPackageCheck(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path directory = FuzzDirectory().File("package");
  std::filesystem::remove_all(directory);
  std::filesystem::create_directory(directory);
  std::vector<std::optional<std::string>> files = SplitPackage({data, size});
  for (std::size_t i = 0; i < kPackageFiles.size(); ++i) {
    if (files[i]) WriteFile(directory / kPackageFiles[i], *files[i]);
  }
  const CodePage& page = FuzzCodePage(size);
  for (const tools::Finding& finding : tools::CheckPackage(directory, page)) {
    Require(!finding.file.empty() && !finding.what.empty(), "a finding that says nothing");
    // As the tool prints it: the package's texts as their glyphs in the code page.
    RequireNothingRaw(tools::CodePageToUtf8(tools::FormatFinding(finding), page), "a finding");
  }
}

void FuzzPackageDump(const std::uint8_t* data, std::size_t size) {
  FuzzFiles files = SplitFuzzFiles({data, size});
  const CodePage& page = FuzzCodePage(files.choice);
  std::vector<std::string> errors;
  std::string source;
  switch (files.choice % 4) {
    case 0:
    case 1: {
      tools::DumpedCollection dumped =
          tools::DumpCollection(files.choice % 4 == 0 ? 'D' : 'R', files.first, files.second);
      source = tools::FormatSource(dumped.source, page);
      errors = dumped.errors;
      break;
    }
    default: {
      const std::string& bytes = files.first + files.second;
      tools::DumpedSource dumped =
          files.choice % 4 == 2 ? tools::DumpMessageFile(bytes) : tools::DumpSettingsFile(bytes);
      source = tools::FormatSource(dumped.source, page);
      errors = dumped.errors;
      break;
    }
  }
  RequireNothingRaw(source, "a dumped source");
  for (const std::string& error : errors) {
    RequireNothingRaw(tools::CodePageToUtf8(error, page), "a dump's finding");
  }
}

void FuzzPrintedPdf(const std::uint8_t* data, std::size_t size) {
  // Drawing is the slow part: a stream of a few pages shows what a longer one would.
  const std::string stream(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 16384));
  const std::string path = FuzzDirectory().File("listing.pdf");
  tools::PdfTarget target(path);
  std::string error;
  tools::PdfOutcome outcome = target.Write(stream, "fuzz", FuzzCodePage(size), error);
  Require(outcome == tools::PdfOutcome::kWritten, "a stream that draws no PDF: " + error);
  std::ifstream pdf(path, std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  Require(head == "%PDF-", "a PDF that does not begin as one");
}

void FuzzTerminfo(const std::uint8_t* data, std::size_t size) {
  // The TERM name up to the first zero byte, the compiled description after it.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string term = input.substr(0, std::min(zero, std::size_t{64}));
  const std::string description = zero == std::string::npos ? "" : input.substr(zero + 1);
  const std::string database = FuzzDirectory().File("terminfo");
  std::filesystem::remove_all(database);
  if (!term.empty() && term.find('/') == std::string::npos && term != "." && term != "..") {
    // Under both layouts a terminfo database may use: the first letter, or its number in hex.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    for (const std::string& folder : {std::string(1, term[0]), std::string(hex)}) {
      std::filesystem::create_directories(database + "/" + folder);
      WriteFile(database + "/" + folder + "/" + term, description);
    }
  }
  ::setenv("TERMINFO", database.c_str(), 1);
  ::setenv("TERMINFO_DIRS", database.c_str(), 1);
  TerminalProfile profile = LoadTerminalProfile(term.c_str());
  Require(profile.term == (term.empty() ? "" : term), "a profile for another TERM");
  Require(profile.colours >= 0, "a negative number of colours");
  for (const KeyDecoder::DescribedKey& key : profile.keys) {
    Require(key.sequence.size() >= 2 && key.sequence[0] == '\x1b',
            "a described key that is no escape sequence");
  }
  // The decoder takes whatever the description names.
  KeyDecoder decoder(profile.keys);
  for (const KeyDecoder::DescribedKey& key : profile.keys) decoder.Feed(key.sequence, {});
  while (decoder.Next()) {
  }
}

void FuzzSiblingHead(const std::uint8_t* data, std::size_t size) {
  const std::string head(reinterpret_cast<const char*>(data), size);
  const std::string path = FuzzDirectory().File("RORAZUZU");
  WriteFile(path, head);
  ::chmod(path.c_str(), 0755);
  bool startable = SiblingLauncher(path).LocateSibling();
  if (head.rfind("\x7f"
                 "ELF",
                 0) == 0)
    Require(startable, "a compiled program judged unstartable");
  if (head.rfind("#!", 0) != 0 && head.rfind("\x7f"
                                             "ELF",
                                             0) != 0) {
    Require(!startable, "neither a program nor a script judged startable");
  }
}

}  // namespace wordview
