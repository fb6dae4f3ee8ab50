#include "tools/data_command.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/code_page.h"
#include "platform/unix/replaced_files.h"
#include "tools/code_page_text.h"
#include "tools/collection_files.h"
#include "tools/data_source.h"
#include "tools/message_files.h"
#include "tools/package_check.h"
#include "tools/package_files.h"

namespace wordview::tools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "wordview-data";

int Usage(std::ostream& err, const std::string& problem) {
  err << kProgram << ": " << problem << " (try '" << kProgram << " --help')\n";
  return kExitUsage;
}

// Whether `directory` is one the command can work in; says why not when it is not.
bool UsableDirectory(const fs::path& directory, std::ostream& err) {
  std::error_code error;
  fs::file_status status = fs::status(directory, error);
  if (!error && fs::is_directory(status)) return true;
  err << FileFailure(kProgram, "use", directory, error ? error.value() : ENOTDIR) << "\n";
  return false;
}

int Report(std::ostream& err, const std::string& where, const std::vector<std::string>& errors) {
  for (const std::string& error : errors) err << where << ": " << error << "\n";
  return errors.empty() ? kExitClean : kExitFindings;
}

// What the check says of built files quotes their bytes, which read right only in the
// package's code page.
std::vector<std::string> InUtf8(std::vector<std::string> texts, const CodePage& page) {
  for (std::string& text : texts) text = CodePageToUtf8(text, page);
  return texts;
}

// Puts the built files in place together: a failure part of the way leaves the package as it
// was.
bool WriteInto(const fs::path& directory, const std::vector<NewFile>& files, std::ostream& err) {
  ReplaceFailure failure = ReplaceFiles(directory.string(), files);
  if (failure.error == 0) return true;
  err << FileFailure(kProgram, "write", failure.path, failure.error) << "\n";
  return false;
}

int Build(const std::string& sourcePath, const fs::path& directory, const CodePage& page,
          std::ostream& err) {
  ToolRead text = ReadToolInput(sourcePath);
  if (!text.bytes) {
    err << ReadFailure(kProgram, sourcePath, text) << "\n";
    return kExitFindings;
  }
  ParsedSource parsed = ParseSource(*text.bytes, page);
  if (!parsed.errors.empty()) return Report(err, sourcePath, parsed.errors);
  const DataSource& source = parsed.source;
  if (!UsableDirectory(directory, err)) return kExitFindings;
  if (source.kind == SourceKind::kCollection) {
    BuiltCollection built = BuildCollection(source);
    if (!built.errors.empty()) return Report(err, sourcePath, built.errors);
    // What the check would report of the built files is refused here, at its source line;
    // its notes are told and the files written all the same.
    BuiltCollectionCheck check = CheckBuiltCollection(source, built.files);
    if (!check.errors.empty()) return Report(err, sourcePath, InUtf8(check.errors, page));
    for (const std::string& note : InUtf8(check.notes, page)) {
      err << "note: " << sourcePath << ": " << note << "\n";
    }
    const CollectionLayout& layout = LayoutOf(source.collection);
    bool written = WriteInto(
        directory,
        {{layout.wordFileName, built.files.wordFile}, {layout.textFileName, built.files.textFile}},
        err);
    return written ? kExitClean : kExitFindings;
  }
  bool messages = source.kind == SourceKind::kMessages;
  BuiltFile built = messages ? BuildMessageFile(source) : BuildSettingsFile(source);
  if (!built.errors.empty()) return Report(err, sourcePath, built.errors);
  std::vector<std::string> findings = CheckBuiltTexts(source, built.bytes);
  if (!findings.empty()) return Report(err, sourcePath, InUtf8(findings, page));
  return WriteInto(directory, {{messages ? kMessageFileName : kSettingsFileName, built.bytes}}, err)
             ? kExitClean
             : kExitFindings;
}

// Reads one package file for a dump as wordview reads it; reports it when it is missing or
// refused.
std::optional<std::string> ReadForDump(const fs::path& directory, const std::string& name,
                                       std::ostream& err) {
  ToolRead read = ReadPackageFile(directory, name);
  if (!read.bytes) err << ReadFailure(kProgram, directory / name, read) << "\n";
  return read.bytes;
}

int Dump(const std::string& what, const fs::path& directory, const CodePage& page,
         std::ostream& out, std::ostream& err) {
  if (what == "D" || what == "R") {
    const CollectionLayout& layout = LayoutOf(what[0]);
    std::optional<std::string> words = ReadForDump(directory, layout.wordFileName, err);
    if (!words) return kExitFindings;
    // A missing text file is what the program creates empty: every line shows blank.
    ToolRead text = ReadPackageTextFile(directory, layout.textFileName);
    if (text.refusalCode != 0) {
      err << ReadFailure(kProgram, directory / layout.textFileName, text) << "\n";
      return kExitFindings;
    }
    DumpedCollection dumped = DumpCollection(what[0], *words, text.bytes.value_or(""));
    out << FormatSource(dumped.source, page);
    return Report(err, (directory / layout.wordFileName).string(), InUtf8(dumped.errors, page));
  }
  bool messages = what == "messages";
  std::string name = messages ? kMessageFileName : kSettingsFileName;
  std::optional<std::string> bytes = ReadForDump(directory, name, err);
  if (!bytes) return kExitFindings;
  DumpedSource dumped = messages ? DumpMessageFile(*bytes) : DumpSettingsFile(*bytes);
  out << FormatSource(dumped.source, page);
  return Report(err, (directory / name).string(), InUtf8(dumped.errors, page));
}

int Check(const fs::path& directory, const CodePage& page, std::ostream& err) {
  if (!UsableDirectory(directory, err)) return kExitFindings;
  std::vector<Finding> findings = CheckPackage(directory, page);
  // A finding quotes the package's own texts, which read right only in its code page.
  for (const Finding& finding : findings) {
    err << CodePageToUtf8(FormatFinding(finding), page) << "\n";
  }
  return AnyFault(findings) ? kExitFindings : kExitClean;
}

// Takes "--code-page N" (or "--code-page=N") out of the arguments. Returns false, with the
// problem in `error`, when the option is malformed or names an unknown code page.
bool TakeCodePage(std::vector<std::string>& args, int& number, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (args[i] == "--code-page") {
      if (i + 1 >= args.size()) {
        error = "option --code-page needs a value";
        return false;
      }
      value = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i].rfind("--code-page=", 0) == 0) {
      value = args[i].substr(12);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      continue;
    }
    std::optional<int> parsed = ParseCodePageNumber(value);
    if (!parsed) {
      error = "code page '" + value + "' is not one of " + SupportedCodePageList();
      return false;
    }
    number = *parsed;
    --i;
  }
  return true;
}

// The supported code pages for the usage text, eight to a line.
std::string CodePageLines() {
  std::string lines;
  const auto& pages = SupportedCodePages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    lines += i % 8 == 0 ? "                 " : " ";
    lines += std::to_string(pages[i].number) + (i + 1 < pages.size() ? "," : "");
    if (i % 8 == 7 || i + 1 == pages.size()) lines += "\n";
  }
  return lines;
}

}  // namespace

std::string DataUsageText() {
  return "Usage: wordview-data build [--code-page N] SOURCE [DIR]\n"
         "       wordview-data dump [--code-page N] D|R|messages|settings [DIR]\n"
         "       wordview-data check [--code-page N] [DIR]\n"
         "\n"
         "  build  turns a readable source into the package file(s) it describes, written\n"
         "         into DIR (default: the current directory)\n"
         "  dump   writes the source form of collection D or R, the messages or the\n"
         "         settings of the package in DIR to standard output\n"
         "  check  reports everything in the package in DIR that would stop wordview or\n"
         "         make it show wrongly, and in notes ('note: ') what is worth knowing\n"
         "\n"
         "  --code-page N  the DOS code page the package is written in (default 437):\n"
         "                 the source's UTF-8 is written in it, dumped from it and the\n"
         "                 package checked with it; one of\n" +
         CodePageLines() +
         "  -h, --help     show this text\n"
         "  --version      show the version\n"
         "\n"
         "Exit status: 0 done and clean (notes leave it clean), 1 errors or findings,\n"
         "2 usage errors.\n";
}

int RunDataCommand(const std::vector<std::string>& givenArgs, std::ostream& out,
                   std::ostream& err) {
  std::vector<std::string> args = givenArgs;
  int number = kDefaultCodePage;
  std::string problem;
  if (!TakeCodePage(args, number, problem)) return Usage(err, problem);
  std::optional<CodePage> page = CodePage::Load(number, problem);
  if (!page) {
    err << kProgram << ": " << problem << "\n";
    return kExitUsage;
  }
  if (args.empty()) return Usage(err, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    out << DataUsageText();
    return kExitClean;
  }
  if (command == "--version") {
    out << kProgram << " " << WORDVIEW_VERSION << "\n";
    return kExitClean;
  }
  if (command == "build") {
    if (args.size() < 2 || args.size() > 3) return Usage(err, "build takes SOURCE [DIR]");
    return Build(args[1], args.size() == 3 ? args[2] : ".", *page, err);
  }
  if (command == "dump") {
    if (args.size() < 2 || args.size() > 3) return Usage(err, "dump takes WHAT [DIR]");
    const std::string& what = args[1];
    if (what != "D" && what != "R" && what != "messages" && what != "settings") {
      return Usage(err, "dump: '" + what + "' is not D, R, messages or settings");
    }
    return Dump(what, args.size() == 3 ? args[2] : ".", *page, out, err);
  }
  if (command == "check") {
    if (args.size() > 2) return Usage(err, "check takes [DIR]");
    return Check(args.size() == 2 ? args[1] : ".", *page, err);
  }
  return Usage(err, "unknown command '" + command + "'");
}

}  // namespace wordview::tools
