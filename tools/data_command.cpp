/*
 * Carries out wordview-data by settling one code page and handing it to the command that the
 * arguments name. RunDataCommandWithVariable takes the option out, loads the page and picks the
 * command: build, dump, check and new run here, while export, import, find and show are handed on
 * to their Run functions. Sources are parsed with that page, and findings about package bytes are
 * turned into UTF-8 before they are printed. New is made of Build and Check, so a starter package
 * passes the same tests as a user's own. Problems are told on the error stream and come back as
 * exit codes.
 */
#include "tools/data_command.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/code_page.h"
#include "platform/unix/replaced_files.h"
#include "tools/code_page_text.h"
#include "tools/collection_files.h"
#include "tools/data_source.h"
#include "tools/exchange_command.h"
#include "tools/message_files.h"
#include "tools/package_check.h"
#include "tools/package_files.h"
#include "tools/starter_package.h"

namespace wordview::tools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "wordview-data";

// Derives the exit code from whether the list is empty, so a caller can end with this call even
// when there may be nothing to report, as Dump does.
int Report(std::ostream& err, const std::string& where, const std::vector<std::string>& errors) {
  ReportErrors(err, where, errors);
  return errors.empty() ? kExitClean : kExitFindings;
}

// Puts the built files in place together: a failure part of the way leaves the package as it
// was.
bool WriteInto(const fs::path& directory, const std::vector<NewFile>& files, std::ostream& err) {
  // An error of 0 means that the whole set is in place; otherwise the failure carries the path
  // that stopped it and the system's error number.
  ReplaceFailure failure = ReplaceFiles(directory.string(), files);
  if (failure.error == 0) return true;
  err << FileFailure(kProgram, "write", failure.path, failure.error) << "\n";
  return false;
}

// Works in one direction: read, parse, build in memory, check the built bytes, write. Each stage
// returns on an error before the next one starts, so a refused source changes nothing in the
// directory. The kind of the source decides what is written: a collection gives a word file and a
// text file, messages or settings give one file.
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
  // Tested before anything is built, so that an unusable directory is told with its own reason and
  // not as a failed write. Errors in the source come first, though.
  if (!UsableDataDirectory(directory, err)) return kExitFindings;
  if (source.kind == SourceKind::kCollection) {
    BuiltCollection built = BuildCollection(source);
    if (!built.errors.empty()) return Report(err, sourcePath, built.errors);
    // What the check would report of the built files is refused here, at its source line;
    // its notes are told and the files written all the same.
    BuiltCollectionCheck check = CheckBuiltCollection(source, built.files);
    // These texts quote the built files and so are in the package's code page; they need
    // converting, while the parse and build errors above are printed as they come.
    if (!check.errors.empty()) return Report(err, sourcePath, TextsToUtf8(check.errors, page));
    for (const std::string& note : TextsToUtf8(check.notes, page)) {
      err << "note: " << sourcePath << ": " << note << "\n";
    }
    const CollectionLayout& layout = LayoutOf(source.collection);
    // Both files go into one call, so that a failure on the second cannot leave a new word file
    // beside an old text file.
    bool written = WriteInto(
        directory,
        {{layout.wordFileName, built.files.wordFile}, {layout.textFileName, built.files.textFile}},
        err);
    return written ? kExitClean : kExitFindings;
  }
  bool messages = source.kind == SourceKind::kMessages;
  // The same flag picks the builder here and the file name in the write below; a further kind of
  // source would need both places changed.
  BuiltFile built = messages ? BuildMessageFile(source) : BuildSettingsFile(source);
  if (!built.errors.empty()) return Report(err, sourcePath, built.errors);
  std::vector<std::string> findings = CheckBuiltTexts(source, built.bytes);
  if (!findings.empty()) return Report(err, sourcePath, TextsToUtf8(findings, page));
  return WriteInto(directory, {{messages ? kMessageFileName : kSettingsFileName, built.bytes}}, err)
             ? kExitClean
             : kExitFindings;
}

// Reads one package file for a dump as wordview reads it; reports it when it is missing or
// refused.
std::optional<std::string> ReadForDump(const fs::path& directory, const std::string& name,
                                       std::ostream& err) {
  ToolRead read = ReadPackageFile(directory, name);
  // The empty optional is still returned after the message, so the caller has nothing more to
  // print and just stops.
  if (!read.bytes) err << ReadFailure(kProgram, directory / name, read) << "\n";
  return read.bytes;
}

// Writes the source form even when the file has errors: these go to the error stream and turn the
// exit code into 1, after the output is out. A file that cannot be read gives no output. The
// caller must have tested the word, since anything but D, R and messages is taken as settings
// here.
int Dump(const std::string& what, const fs::path& directory, const CodePage& page,
         std::ostream& out, std::ostream& err) {
  if (what == "D" || what == "R") {
    std::string failure;
    std::optional<DumpedCollection> dumped = ReadPackageCollection(directory, what[0], failure);
    if (!dumped) {
      err << failure << "\n";
      return kExitFindings;
    }
    out << FormatSource(dumped->source, page);
    // Errors of either collection are printed under the path of its word file, whatever they are
    // about.
    return Report(err, (directory / LayoutOf(what[0]).wordFileName).string(),
                  TextsToUtf8(dumped->errors, page));
  }
  bool messages = what == "messages";
  std::string name = messages ? kMessageFileName : kSettingsFileName;
  std::optional<std::string> bytes = ReadForDump(directory, name, err);
  if (!bytes) return kExitFindings;
  DumpedSource dumped = messages ? DumpMessageFile(*bytes) : DumpSettingsFile(*bytes);
  out << FormatSource(dumped.source, page);
  return Report(err, (directory / name).string(), TextsToUtf8(dumped.errors, page));
}

// Faults and notes are both printed, but only faults count for the exit code: a package with
// nothing but notes returns 0.
int Check(const fs::path& directory, const CodePage& page, std::ostream& err) {
  if (!UsableDataDirectory(directory, err)) return kExitFindings;
  std::vector<Finding> findings = CheckPackage(directory, page);
  // A finding quotes the package's own texts, which read right only in its code page.
  for (const Finding& finding : findings) {
    err << CodePageToUtf8(FormatFinding(finding), page) << "\n";
  }
  return AnyFault(findings) ? kExitFindings : kExitClean;
}

// Makes a starter package in `directory` (new, or an empty folder): its sources, built into
// its six data files, its sibling stand-in and its script, and the check of the whole.
int New(const fs::path& directory, const CodePage& page, std::ostream& out, std::ostream& err) {
  std::error_code error;
  // symlink_status does not follow a link, so a dangling link counts as existing, and
  // is_directory, which does follow it, then turns it down. A link to an empty folder is accepted,
  // a plain file is not. A folder whose contents cannot be listed is refused too, because is_empty
  // returns false on an error.
  if (fs::exists(fs::symlink_status(directory, error)) &&
      !(fs::is_directory(directory, error) && fs::is_empty(directory, error))) {
    err << kProgram << ": " << directory.string()
        << " is not an empty folder; new makes a package in a new or empty one\n";
    return kExitFindings;
  }
  for (const char* folder : {"src", "scripts"}) {
    // Missing parents are made as well, so the first turn of the loop also creates the package
    // directory itself.
    fs::create_directories(directory / folder, error);
    if (error) {
      err << FileFailure(kProgram, "make", directory / folder, error.value()) << "\n";
      return kExitFindings;
    }
  }
  const std::vector<StarterFile> files = StarterPackage(page);
  for (const StarterFile& file : files) {
    const fs::path path = directory / file.path;
    // WriteInto takes a directory and bare file names, so a path such as src/messages.txt is split
    // into its folder and its last part. Each file is a write of its own, and one that fails ends
    // the command with the earlier ones still in place.
    if (!WriteInto(path.parent_path(), {{path.filename().string(), file.text}}, err)) {
      return kExitFindings;
    }
    if (file.executable) {
      // The add option sets the three execute bits and leaves the other permissions of the file as
      // they are.
      fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add, error);
    }
  }
  // Only the files under src/ are sources to build; their output goes into the package directory
  // and not beside them. The first failing build ends the command with its own exit code.
  for (const StarterFile& file : files) {
    if (!file.path.starts_with("src/")) continue;
    if (int built = Build((directory / file.path).string(), directory, page, err); built != 0) {
      return built;
    }
  }
  // Comes last, because a check made before every source is built would report the data files
  // still to come as missing.
  if (int checked = Check(directory, page, err); checked != kExitClean) return checked;
  // The commands printed below must use the page the package was made in. For 866 each of them
  // gets " --code-page 866"; for the default page nothing is added.
  const std::string codePage =
      page.number() == kDefaultCodePage ? "" : " --code-page " + std::to_string(page.number());
  out << "A new package in " << directory.string()
      << ": its sources in src/, built and checked. Run it with\n"
      << "  cd " << directory.string() << " && wordview" << codePage << "\n"
      << "and after changing a source, build it again and check the package:\n"
      << "  wordview-data build" << codePage << " src/collection-d.txt .\n"
      << "  wordview-data check" << codePage << "\n"
      << "and take its roads without a terminal with\n"
      << "  wordview-script" << codePage << " scripts/*.script\n";
  return kExitClean;
}

// Takes "--code-page N" (or "--code-page=N") out of the arguments. Returns false, with the
// problem in `error`, when the option is malformed or names an unknown code page.
bool TakeCodePage(std::vector<std::string>& args, int& number, std::string& error) {
  // The option may stand before or after the command and its operands, since it is removed before
  // these are counted. When it is given more than once, the last value wins, but each value has to
  // be valid.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (args[i] == "--code-page") {
      if (i + 1 >= args.size()) {
        error = "option --code-page needs a value";
        return false;
      }
      value = args[i + 1];
      // The option and its value go together; a value left behind would be taken for an operand.
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i].rfind("--code-page=", 0) == 0) {
      // 12 is the length of "--code-page=", so "--code-page=850" gives "850". With nothing after
      // the equals sign the value is empty and is refused below.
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
    // The erase has moved the next argument to index i, so the step back makes the loop's ++i land
    // on it. At index 0 the unsigned value wraps to its maximum and ++i brings it back to 0.
    --i;
  }
  return true;
}

// The supported code pages for the usage text, eight to a line.
std::string CodePageLines() {
  std::string lines;
  const auto& pages = SupportedCodePages();
  // With ten pages, indexes 0 to 7 fill the first line and 8 and 9 the second. Each number but the
  // last is followed by a comma, and the last ends its line even when that line is not full, so
  // the text that follows starts on a new one.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    lines += i % 8 == 0 ? "                 " : " ";
    lines += std::to_string(pages[i].number) + (i + 1 < pages.size() ? "," : "");
    if (i % 8 == 7 || i + 1 == pages.size()) lines += "\n";
  }
  return lines;
}

}  // namespace

int DataUsageError(std::ostream& err, const std::string& problem) {
  err << kProgram << ": " << problem << " (try '" << kProgram << " --help')\n";
  return kExitUsage;
}

bool UsableDataDirectory(const fs::path& directory, std::ostream& err) {
  std::error_code error;
  fs::file_status status = fs::status(directory, error);
  // fs::status follows links, so a link to a directory can be used as one.
  if (!error && fs::is_directory(status)) return true;
  // A missing path comes with the system's own error. A plain file gives a good status and no
  // error, so ENOTDIR supplies the reason.
  err << FileFailure(kProgram, "use", directory, error ? error.value() : ENOTDIR) << "\n";
  return false;
}

void ReportErrors(std::ostream& err, const std::string& where,
                  const std::vector<std::string>& errors) {
  for (const std::string& error : errors) err << where << ": " << error << "\n";
}

std::string DataUsageText() {
  // The list of code pages is put in from SupportedCodePages when the text is asked for; the rest
  // is fixed text that has to be kept in step with the commands by hand.
  return "Usage: wordview-data new [--code-page N] DIR\n"
         "       wordview-data build [--code-page N] SOURCE [DIR]\n"
         "       wordview-data dump [--code-page N] D|R|messages|settings [DIR]\n"
         "       wordview-data check [--code-page N] [DIR]\n"
         "       wordview-data export [--format tsv|csv|json|html] [--collection D|R]\n"
         "                            [--output FILE] [DIR]\n"
         "       wordview-data import [--format tsv|csv|json] [--collection D|R]\n"
         "                            FILE [DIR]\n"
         "       wordview-data find [--collection D|R] [--json] [--word-only] [--exact]\n"
         "                          PATTERN [DIR]\n"
         "       wordview-data show [--collection D|R] WORD [DIR]\n"
         "\n"
         "  new    makes a starter package in DIR (a new or empty folder): sources that\n"
         "         say what every message and setting is for, two words, three notes\n"
         "         and a stand-in sibling, built and checked, ready to run\n"
         "  build  turns a readable source into the package file(s) it describes, written\n"
         "         into DIR (default: the current directory)\n"
         "  dump   writes the source form of collection D or R, the messages or the\n"
         "         settings of the package in DIR to standard output\n"
         "  check  reports everything in the package in DIR that would stop wordview or\n"
         "         make it show wrongly, and in notes ('note: ') what is worth knowing\n"
         "  export writes a collection (D unless --collection R) in UTF-8 as a table (tsv,\n"
         "         the default, or csv), as json or as one web page (html), to standard\n"
         "         output or to FILE (the format then guessed from its name)\n"
         "  import replaces a collection's two files with the entries of FILE (the format\n"
         "         guessed from its name), refusing what build refuses; nothing is\n"
         "         written then\n"
         "  find   prints WORD:LINE:TEXT for every line holding PATTERN (line 0: the\n"
         "         word), without regard to letter case or accents unless --exact;\n"
         "         --word-only looks at the words alone, --json prints a JSON array\n"
         "  show   prints the entry of WORD (exact first, else without regard to letter\n"
         "         case or accents)\n"
         "\n"
         "  --code-page N  the DOS code page the package is written in (default:\n"
         "                 WORDVIEW_CODE_PAGE, else 437): the UTF-8 of sources and of\n"
         "                 exported files is written in it and read from it, and the\n"
         "                 package checked with it; one of\n" +
         CodePageLines() +
         "  --format F     export: tsv, csv, json or html; import: tsv, csv or json\n"
         "  --collection C D (the default) or R\n"
         "  --output FILE  export: write FILE (replaced whole) instead of standard output\n"
         "  --json         find: print the matches as a JSON array\n"
         "  --word-only    find: look at the words alone and print each word once\n"
         "  --exact        find: letter case and accents count\n"
         "  -h, --help     show this text\n"
         "  --version      show the version\n"
         "\n"
         "Exit status: 0 done and clean (notes leave it clean), 1 errors or findings,\n"
         "2 usage errors; find and show: 0 found, 1 not found, 2 trouble.\n";
}

int RunDataCommand(const std::vector<std::string>& givenArgs, std::ostream& out,
                   std::ostream& err) {
  // Here export shares the ordinary output stream, and the null variable leaves the default code
  // page in force unless the arguments name another.
  return RunDataCommandWithVariable(givenArgs, out, err, out, nullptr);
}

// The variable is read before the option, so --code-page overrides it. A bad variable is refused
// all the same, even beside a valid option, and even when only the help was asked for, since the
// page is settled before the command is looked at.
int RunDataCommandWithVariable(const std::vector<std::string>& givenArgs, std::ostream& out,
                               std::ostream& err, std::ostream& dataOut,
                               const char* codePageVariable) {
  // A copy, because TakeCodePage erases what it has used.
  std::vector<std::string> args = givenArgs;
  int number = kDefaultCodePage;
  std::string problem;
  // A variable that is set but empty counts as unset.
  if (codePageVariable != nullptr && *codePageVariable != '\0') {
    std::optional<int> parsed = ParseCodePageNumber(codePageVariable);
    if (!parsed) {
      return DataUsageError(err, std::string("WORDVIEW_CODE_PAGE '") + codePageVariable +
                                     "' is not one of " + SupportedCodePageList());
    }
    number = *parsed;
  }
  if (!TakeCodePage(args, number, problem)) return DataUsageError(err, problem);
  std::optional<CodePage> page = CodePage::Load(number, problem);
  if (!page) {
    // A page that fails to load also returns the usage code, but without the pointer to --help,
    // because the number itself was accepted.
    err << kProgram << ": " << problem << "\n";
    return kExitUsage;
  }
  // Tested after the option is gone, so "--code-page 850" on its own has no command either.
  if (args.empty()) return DataUsageError(err, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    out << DataUsageText();
    return kExitClean;
  }
  if (command == "--version") {
    out << kProgram << " " << WORDVIEW_VERSION << "\n";
    return kExitClean;
  }
  if (command == "new") {
    // The command is itself args[0], so a size of 2 means exactly one operand; the counts below
    // work the same way.
    if (args.size() != 2) return DataUsageError(err, "new takes DIR");
    return New(args[1], *page, out, err);
  }
  if (command == "build") {
    if (args.size() < 2 || args.size() > 3) return DataUsageError(err, "build takes SOURCE [DIR]");
    return Build(args[1], args.size() == 3 ? args[2] : ".", *page, err);
  }
  if (command == "dump") {
    if (args.size() < 2 || args.size() > 3) return DataUsageError(err, "dump takes WHAT [DIR]");
    const std::string& what = args[1];
    // This test is what Dump relies on, since it takes whatever it does not recognise as settings.
    if (what != "D" && what != "R" && what != "messages" && what != "settings") {
      return DataUsageError(err, "dump: '" + what + "' is not D, R, messages or settings");
    }
    return Dump(what, args.size() == 3 ? args[2] : ".", *page, out, err);
  }
  // The handed-on commands get their arguments without the command word and without --code-page,
  // and read their own options from them.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Only export is given dataOut, because its bytes may be those of a file format; find and show
  // write to the ordinary output.
  if (command == "export") return RunExport(rest, *page, dataOut, err);
  if (command == "import") return RunImport(rest, *page, err);
  if (command == "find") return RunFind(rest, *page, out, err);
  if (command == "show") return RunShow(rest, *page, out, err);
  if (command == "check") {
    if (args.size() > 2) return DataUsageError(err, "check takes [DIR]");
    return Check(args.size() == 2 ? args[1] : ".", *page, err);
  }
  return DataUsageError(err, "unknown command '" + command + "'");
}

}  // namespace wordview::tools
