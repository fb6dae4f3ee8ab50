#include "tools/data_command.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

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

bool WriteInto(const fs::path& directory, const std::string& name, const std::string& bytes,
               std::ostream& err) {
  if (WriteFileBytes(directory / name, bytes)) return true;
  err << FileFailure(kProgram, "write", directory / name, errno) << "\n";
  return false;
}

int Build(const std::string& sourcePath, const fs::path& directory, std::ostream& err) {
  std::optional<std::string> text = ReadFileBytes(sourcePath);
  if (!text) {
    err << FileFailure(kProgram, "read", sourcePath, errno) << "\n";
    return kExitFindings;
  }
  ParsedSource parsed = ParseSource(*text);
  if (!parsed.errors.empty()) return Report(err, sourcePath, parsed.errors);
  const DataSource& source = parsed.source;
  if (!UsableDirectory(directory, err)) return kExitFindings;
  if (source.kind == SourceKind::kCollection) {
    BuiltCollection built = BuildCollection(source);
    if (!built.errors.empty()) return Report(err, sourcePath, built.errors);
    // What the check would report of the built files is refused here, at its source line.
    std::vector<std::string> findings = CheckBuiltCollection(source, built.files);
    if (!findings.empty()) return Report(err, sourcePath, findings);
    const CollectionLayout& layout = LayoutOf(source.collection);
    bool written = WriteInto(directory, layout.wordFileName, built.files.wordFile, err) &&
                   WriteInto(directory, layout.textFileName, built.files.textFile, err);
    return written ? kExitClean : kExitFindings;
  }
  bool messages = source.kind == SourceKind::kMessages;
  BuiltFile built = messages ? BuildMessageFile(source) : BuildSettingsFile(source);
  if (!built.errors.empty()) return Report(err, sourcePath, built.errors);
  std::vector<std::string> findings = CheckBuiltTexts(source, built.bytes);
  if (!findings.empty()) return Report(err, sourcePath, findings);
  return WriteInto(directory, messages ? kMessageFileName : kSettingsFileName, built.bytes, err)
             ? kExitClean
             : kExitFindings;
}

// Reads one package file for a dump; reports it when it is missing.
std::optional<std::string> ReadForDump(const fs::path& directory, const std::string& name,
                                       std::ostream& err) {
  std::optional<fs::path> path = FindPackageFile(directory, name);
  std::optional<std::string> bytes = path ? ReadFileBytes(*path) : std::nullopt;
  if (!bytes)
    err << FileFailure(kProgram, "read", path.value_or(directory / name), path ? errno : ENOENT)
        << "\n";
  return bytes;
}

int Dump(const std::string& what, const fs::path& directory, std::ostream& out, std::ostream& err) {
  if (what == "D" || what == "R") {
    const CollectionLayout& layout = LayoutOf(what[0]);
    std::optional<std::string> words = ReadForDump(directory, layout.wordFileName, err);
    if (!words) return kExitFindings;
    // A missing text file is what the program creates empty: every line shows blank.
    std::optional<fs::path> textPath = FindPackageFile(directory, layout.textFileName);
    std::string text = textPath ? ReadFileBytes(*textPath).value_or("") : "";
    DumpedCollection dumped = DumpCollection(what[0], *words, text);
    out << FormatSource(dumped.source);
    return Report(err, (directory / layout.wordFileName).string(), dumped.errors);
  }
  bool messages = what == "messages";
  std::string name = messages ? kMessageFileName : kSettingsFileName;
  std::optional<std::string> bytes = ReadForDump(directory, name, err);
  if (!bytes) return kExitFindings;
  DumpedSource dumped = messages ? DumpMessageFile(*bytes) : DumpSettingsFile(*bytes);
  out << FormatSource(dumped.source);
  return Report(err, (directory / name).string(), dumped.errors);
}

int Check(const fs::path& directory, std::ostream& err) {
  if (!UsableDirectory(directory, err)) return kExitFindings;
  std::vector<Finding> findings = CheckPackage(directory);
  for (const Finding& finding : findings) err << FormatFinding(finding) << "\n";
  return findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace

std::string DataUsageText() {
  return "Usage: wordview-data build SOURCE [DIR]\n"
         "       wordview-data dump D|R|messages|settings [DIR]\n"
         "       wordview-data check [DIR]\n"
         "\n"
         "  build  turns a readable source into the package file(s) it describes, written\n"
         "         into DIR (default: the current directory)\n"
         "  dump   writes the source form of collection D or R, the messages or the\n"
         "         settings of the package in DIR to standard output\n"
         "  check  reports everything in the package in DIR that would stop wordview or\n"
         "         make it show wrongly\n"
         "\n"
         "  --help     show this text\n"
         "  --version  show the version\n"
         "\n"
         "Exit status: 0 done and clean, 1 errors or findings, 2 usage errors.\n";
}

int RunDataCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
    return Build(args[1], args.size() == 3 ? args[2] : ".", err);
  }
  if (command == "dump") {
    if (args.size() < 2 || args.size() > 3) return Usage(err, "dump takes WHAT [DIR]");
    const std::string& what = args[1];
    if (what != "D" && what != "R" && what != "messages" && what != "settings") {
      return Usage(err, "dump: '" + what + "' is not D, R, messages or settings");
    }
    return Dump(what, args.size() == 3 ? args[2] : ".", out, err);
  }
  if (command == "check") {
    if (args.size() > 2) return Usage(err, "check takes [DIR]");
    return Check(args.size() == 2 ? args[1] : ".", err);
  }
  return Usage(err, "unknown command '" + command + "'");
}

}  // namespace wordview::tools
