/*
 * Carries out four commands on a package directory: export and import of a collection, find and
 * show. Each takes its options and operands through TakeOptions, reports on err and returns an
 * exit code. Export and show read the whole collection through ReadPackageCollection; find reads
 * the word file whole but lets the text file pass in blocks. Import runs the other way: it parses,
 * builds and checks everything in memory, and only then replaces the word file and the text file.
 * Texts are in the package's code page inside and UTF-8 outside, so they are converted where they
 * enter or leave.
 */
#include "tools/exchange_command.h"

#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "library/collection_format.h"
#include "menus/menu_blocks.h"
#include "platform/unix/directory_files.h"
#include "platform/unix/replaced_files.h"
#include "shell/message_file.h"
#include "tools/code_page_text.h"
#include "tools/data_command.h"
#include "tools/entry_json.h"
#include "tools/entry_table.h"
#include "tools/glossary_page.h"
#include "tools/matched_lines.h"
#include "tools/message_files.h"
#include "tools/package_check.h"
#include "tools/package_files.h"
#include "tools/text_matcher.h"

namespace wordview::tools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "wordview-data";
constexpr int kExitDone = kExitClean;
constexpr int kExitRefused = kExitFindings;
// find and show answer as grep does: 0 found, 1 not found, 2 trouble.
constexpr int kExitNotFound = 1;
constexpr int kExitTrouble = 2;

enum class Format { kTsv, kCsv, kJson, kHtml };

std::optional<Format> FormatNamed(const std::string& name) {
  if (name == "tsv") return Format::kTsv;
  if (name == "csv") return Format::kCsv;
  if (name == "json") return Format::kJson;
  if (name == "html") return Format::kHtml;
  return std::nullopt;
}

// The format a file's name ends in: .tsv (or .tab), .csv, .json, .html (or .htm).
std::optional<Format> FormatOfName(const std::string& path) {
  // The extension begins at the last dot: list.old.CSV gives .csv after lowering. A file named
  // just .csv has no extension and so no format.
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (extension == ".tsv" || extension == ".tab") return Format::kTsv;
  if (extension == ".csv") return Format::kCsv;
  if (extension == ".json") return Format::kJson;
  if (extension == ".html" || extension == ".htm") return Format::kHtml;
  return std::nullopt;
}

// The options of the commands, taken out of the arguments; what is left are the operands.
struct Options {
  std::optional<std::string> format;
  char collection = 'D';
  std::optional<std::string> output;
  bool json = false;
  bool wordOnly = false;
  bool exact = false;
  std::vector<std::string> operands;
  // Once set, TakeOptions stops, and the other members may be half filled; callers test it first.
  std::string problem;  // a usage error
};

// Takes the options `allowed` (names without "--") out of `args`: value options as "--name V"
// or "--name=V", the others alone. "--" ends the options.
Options TakeOptions(const std::vector<std::string>& args, const std::vector<std::string>& allowed) {
  Options options;
  auto allows = [&allowed](const std::string& name) {
    for (const std::string& one : allowed) {
      if (one == name) return true;
    }
    return false;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size() && options.problem.empty(); ++i) {
    const std::string& arg = args[i];
    // Arguments with a single dash are operands. A pattern that begins with two dashes needs "--"
    // before it.
    if (optionsEnded || arg.size() < 2 || arg.rfind("--", 0) != 0) {
      options.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    // Splits at the first equals sign: --output=a=b names the file a=b. --output= gives an empty
    // value, which is not the same as none.
    if (std::size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    // Must come before the flags below, where any name but json and word-only counts as exact. A
    // new flag needs its own branch there.
    if (!allows(name)) {
      options.problem = "unknown option '" + arg + "'";
      break;
    }
    bool takesValue = name == "format" || name == "collection" || name == "output";
    if (!takesValue) {
      if (value) options.problem = "option --" + name + " takes no value";
      (name == "json"        ? options.json
       : name == "word-only" ? options.wordOnly
                             : options.exact) = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        options.problem = "option --" + name + " needs a value";
        break;
      }
      // The next argument is the value whatever it looks like: after --output, --json is a file
      // name.
      value = args[++i];
    }
    if (name == "format") {
      options.format = *value;
    } else if (name == "output") {
      options.output = *value;
    } else if (*value == "D" || *value == "R") {
      options.collection = (*value)[0];
    } else {
      options.problem = "--collection takes D or R, not '" + *value + "'";
    }
  }
  return options;
}

std::string ExportText(const ExchangeCollection& collection, Format format) {
  // Without a default, a compiler can warn when a new Format has no case here; HTML leaves by
  // break to the final return.
  switch (format) {
    case Format::kTsv:
      return FormatEntryTable(collection, kTsvForm);
    case Format::kCsv:
      return FormatEntryTable(collection, kCsvForm);
    case Format::kJson:
      return FormatEntryJson(collection);
    case Format::kHtml:
      break;
  }
  return FormatGlossaryPage(collection);
}

// The collection of a package for the commands that read it; says why not on `err`.
std::optional<DumpedCollection> ReadForCommand(const fs::path& directory, char letter,
                                               std::ostream& err) {
  if (!UsableDataDirectory(directory, err)) return std::nullopt;
  std::string failure;
  std::optional<DumpedCollection> dumped = ReadPackageCollection(directory, letter, failure);
  if (!dumped) err << failure << "\n";
  return dumped;
}

// The title of the collection's menu in the package's messages, blanks around it removed;
// empty when the messages cannot be read.
std::string MenuTitle(const fs::path& directory, char letter, const CodePage& page) {
  ToolRead messages = ReadPackageFile(directory, kMessageFileName);
  if (!messages.bytes) return "";
  const DumpedSource dumped = DumpMessageFile(*messages.bytes);
  // Titles are numbered from 1: title 5 is fields[4], which exists when there are at least 5
  // fields.
  const std::size_t number =
      static_cast<std::size_t>(letter == 'R' ? kCollectionRBlock.title : kCollectionDBlock.title);
  if (dumped.source.fields.size() < number) return "";
  std::string title = dumped.source.fields[number - 1];
  // For a title of blanks alone the first erase removes everything, and the second gets npos + 1,
  // which is 0, and erases nothing more.
  title.erase(0, title.find_first_not_of(' '));
  title.erase(title.find_last_not_of(' ') + 1);
  return CodePageToUtf8(title, page);
}

std::string WordFileWhere(const fs::path& directory, char letter) {
  return (directory / LayoutOf(letter).wordFileName).string();
}

// The bytes of a collection's word file, or nothing with the reason in `failure`.
std::optional<std::string> ReadWordFile(const fs::path& directory, char letter,
                                        std::string& failure) {
  const char* name = LayoutOf(letter).wordFileName;
  ToolRead words = ReadPackageFile(directory, name);
  if (!words.bytes) failure = ReadFailure(kProgram, directory / name, words);
  return std::move(words.bytes);
}

// The records of the text file find holds at a time (64 KiB).
constexpr std::size_t kFindBlockRecords = 256;
// Bytes of find's output held before they are written.
constexpr std::size_t kFindOutputBytes = std::size_t{64} << 10;

}  // namespace

std::optional<CollectionFiles> ReadCollectionFiles(const fs::path& directory, char letter,
                                                   std::string& failure) {
  std::optional<std::string> words = ReadWordFile(directory, letter, failure);
  if (!words) return std::nullopt;
  // A missing text file is what the program creates empty: every line shows blank.
  const char* textName = LayoutOf(letter).textFileName;
  ToolRead text = ReadPackageTextFile(directory, textName);
  // Absent bytes with a refusal code of 0 mean the file is missing, which passes; any other code
  // is a failure.
  if (text.refusalCode != 0) {
    failure = ReadFailure(kProgram, directory / textName, text);
    return std::nullopt;
  }
  return CollectionFiles{std::move(*words), std::move(text.bytes).value_or("")};
}

std::optional<DumpedCollection> ReadPackageCollection(const fs::path& directory, char letter,
                                                      std::string& failure) {
  std::optional<CollectionFiles> files = ReadCollectionFiles(directory, letter, failure);
  if (!files) return std::nullopt;
  // Faults in the content do not count as failure here; RunExport reads them from the result's
  // errors.
  return DumpCollection(letter, files->wordFile, files->textFile);
}

int RunExport(std::vector<std::string> args, const CodePage& page, std::ostream& out,
              std::ostream& err) {
  Options options = TakeOptions(args, {"format", "collection", "output"});
  if (!options.problem.empty()) return DataUsageError(err, "export: " + options.problem);
  if (options.operands.size() > 1) return DataUsageError(err, "export takes [DIR]");
  // --format wins over the output name, and without either the format is TSV. With --output
  // list.txt the name tells nothing and format stays empty; that is not an error, as a wrong
  // --format is, and becomes TSV below.
  std::optional<Format> format = options.format   ? FormatNamed(*options.format)
                                 : options.output ? FormatOfName(*options.output)
                                                  : Format::kTsv;
  if (!format && options.format) {
    return DataUsageError(err,
                          "export: format '" + *options.format + "' is not tsv, csv, json or html");
  }
  if (!format) format = Format::kTsv;
  fs::path directory = options.operands.empty() ? "." : options.operands[0];
  std::optional<DumpedCollection> dumped = ReadForCommand(directory, options.collection, err);
  if (!dumped) return kExitRefused;
  ExchangeCollection collection = ToExchange(dumped->source, page);
  // The table and JSON writers take no title, so the messages are read for HTML alone.
  if (*format == Format::kHtml) collection.title = MenuTitle(directory, options.collection, page);
  std::string text = ExportText(collection, *format);
  if (options.output) {
    ReplaceFailure failure = ReplaceOutput(*options.output, text);
    if (failure.error != 0) {
      err << FileFailure(kProgram, "write", failure.path, failure.error) << "\n";
      return kExitRefused;
    }
  } else {
    out << text;
  }
  // The text has been written by now even when the collection has faults: the user gets the
  // export, the faults on err and the code kExitRefused.
  ReportErrors(err, WordFileWhere(directory, options.collection),
               TextsToUtf8(dumped->errors, page));
  return dumped->errors.empty() ? kExitDone : kExitRefused;
}

// Works as a chain of gates: read, parse, convert, build, check. Each one reports against the
// input file and returns, and nothing in the package is changed until all have passed.
int RunImport(std::vector<std::string> args, const CodePage& page, std::ostream& err) {
  Options options = TakeOptions(args, {"format", "collection"});
  if (!options.problem.empty()) return DataUsageError(err, "import: " + options.problem);
  if (options.operands.empty() || options.operands.size() > 2) {
    return DataUsageError(err, "import takes FILE [DIR]");
  }
  const std::string& file = options.operands[0];
  std::optional<Format> format = options.format ? FormatNamed(*options.format) : FormatOfName(file);
  // A wrong --format and a file name that tells nothing get different messages, so the explicit
  // option is judged first. HTML can be written but not read.
  if (options.format && (!format || *format == Format::kHtml)) {
    return DataUsageError(err, "import: format '" + *options.format + "' is not tsv, csv or json");
  }
  if (!format || *format == Format::kHtml) {
    return DataUsageError(err, "import: cannot tell the format of " + file +
                                   " from its name; give --format tsv, csv or json");
  }
  fs::path directory = options.operands.size() == 2 ? options.operands[1] : ".";
  ToolRead input = ReadToolInput(file, kMaxImportBytes);
  if (!input.bytes) {
    err << ReadFailure(kProgram, file, input) << "\n";
    return kExitRefused;
  }
  // The page number goes to the JSON reader alone, since a table has no member naming its code
  // page.
  ReadExchange read =
      *format == Format::kJson
          ? ParseEntryJson(*input.bytes, options.collection, page.number())
          : ParseEntryTable(*input.bytes, *format == Format::kTsv ? kTsvForm : kCsvForm,
                            options.collection);
  if (!read.error.empty()) {
    ReportErrors(err, file, {read.error});
    return kExitRefused;
  }
  ParsedSource parsed = FromExchange(read.collection, page);
  if (!parsed.errors.empty()) {
    ReportErrors(err, file, TextsToUtf8(parsed.errors, page));
    return kExitRefused;
  }
  BuiltCollection built = BuildCollection(parsed.source);
  if (!built.errors.empty()) {
    ReportErrors(err, file, TextsToUtf8(built.errors, page));
    return kExitRefused;
  }
  // Runs on the built bytes together with their source, before they reach the disk. Errors stop
  // the import; notes are printed and it goes on.
  BuiltCollectionCheck check = CheckBuiltCollection(parsed.source, built.files);
  if (!check.errors.empty()) {
    ReportErrors(err, file, TextsToUtf8(check.errors, page));
    return kExitRefused;
  }
  for (const std::string& note : TextsToUtf8(check.notes, page)) {
    err << "note: " << file << ": " << note << "\n";
  }
  // The package directory is first looked at here, so a faulty input file is reported even when
  // the directory is unusable.
  if (!UsableDataDirectory(directory, err)) return kExitRefused;
  // A file found under another spelling keeps its name.
  const CollectionLayout& layout = LayoutOf(options.collection);
  auto name = [&directory](const char* wanted) {
    std::optional<std::string> found = FindInDirectory(directory.string(), wanted);
    return found ? fs::path(*found).filename().string() : std::string(wanted);
  };
  // Both files go in one call because they make up one collection: the word file's entries are
  // shown with lines from the text file, so new words beside old text would show wrong lines.
  ReplaceFailure written =
      ReplaceFiles(directory.string(), {{name(layout.wordFileName), built.files.wordFile},
                                        {name(layout.textFileName), built.files.textFile}});
  if (written.error != 0) {
    err << FileFailure(kProgram, "write", written.path, written.error) << "\n";
    return kExitRefused;
  }
  return kExitDone;
}

int RunFind(std::vector<std::string> args, const CodePage& page, std::ostream& out,
            std::ostream& err) {
  Options options = TakeOptions(args, {"collection", "json", "word-only", "exact"});
  if (!options.problem.empty()) {
    // The code DataUsageError returns is dropped: find has its own, where 1 already means not
    // found.
    DataUsageError(err, "find: " + options.problem);
    return kExitTrouble;
  }
  if (options.operands.empty() || options.operands.size() > 2) {
    DataUsageError(err, "find takes PATTERN [DIR]");
    return kExitTrouble;
  }
  std::string problem;
  std::optional<TextMatcher> matcher =
      TextMatcher::Make(options.operands[0], page, options.exact, problem);
  if (!matcher) {
    DataUsageError(err, "find: " + problem);
    return kExitTrouble;
  }
  fs::path directory = options.operands.size() == 2 ? options.operands[1] : ".";
  if (!UsableDataDirectory(directory, err)) return kExitTrouble;
  std::optional<std::string> wordFile = ReadWordFile(directory, options.collection, problem);
  if (!wordFile) {
    err << problem << "\n";
    return kExitTrouble;
  }
  // The text file passes a block at a time, and only the lines that hold the pattern stay; a
  // missing one shows blank lines. With --word-only it is still read, and refused as it is
  // without.
  const CollectionLayout& layout = LayoutOf(options.collection);
  // Filled by the scan first and asked by line place afterwards, since the words come from the
  // other file; the scan must be complete before VisitShownLines runs.
  MatchedLines matched(*matcher, layout.lineWidth);
  ToolRead scanned = ScanPackageTextFile(directory, layout.textFileName, kFindBlockRecords,
                                         [&](std::string_view block) {
                                           if (!options.wordOnly) matched.Take(block);
                                         });
  if (scanned.refusalCode != 0) {
    err << ReadFailure(kProgram, directory / layout.textFileName, scanned) << "\n";
    return kExitTrouble;
  }
  std::string found;
  // Kept apart from found, which is emptied after each write and so cannot tell whether there was
  // a match.
  bool any = false;
  // One match: the entry's word, the number of its line (0 for the word itself), the line.
  auto add = [&](const std::string& word, std::size_t number, std::string_view text) {
    if (options.json) {
      // The first match opens the array, later ones put a comma before themselves, so no comma is
      // left at the end.
      found += any ? ",\n  " : "[\n  ";
      found += FormatMatchJson(
          CodePageToUtf8(word, page), number,
          options.wordOnly ? std::nullopt : std::optional(CodePageToUtf8(text, page)));
    } else {
      // Plain output is word:number:line, so a match in an entry's third line reads ABACUS:3: and
      // then the line; with --word-only it is the word alone.
      AppendCodePageUtf8(found, word, page);
      if (!options.wordOnly) {
        found += ':';
        found += std::to_string(number);
        found += ':';
        AppendCodePageUtf8(found, text, page);
      }
      found += '\n';
    }
    any = true;
    // What is found goes out as it comes, a few pages at a time, never held whole.
    if (found.size() >= kFindOutputBytes) {
      out << found;
      found.clear();
    }
  };
  std::vector<std::string> errors =
      VisitShownLines(*wordFile, [&](const std::string& word, const std::vector<LinePlace>& lines) {
        // An entry can give several matches: its word as number 0, then each line that holds the
        // pattern, counted from 1.
        if (matcher->Matches(word)) add(word, 0, word);
        if (options.wordOnly) return;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          // matched knows only the lines kept by the scan, so At gives nothing for the others.
          if (std::optional<std::string_view> line = matched.At(lines[i])) add(word, i + 1, *line);
        }
      });
  // Closes the array after the last match; with none, no bracket was opened and [] is written
  // whole.
  if (options.json) found += any ? "\n]\n" : "[]\n";
  out << found;
  ReportErrors(err, WordFileWhere(directory, options.collection), TextsToUtf8(errors, page));
  // Faults outrank matches: the code is 2 even when matches were printed.
  if (!errors.empty()) return kExitTrouble;
  return any ? kExitDone : kExitNotFound;
}

int RunShow(std::vector<std::string> args, const CodePage& page, std::ostream& out,
            std::ostream& err) {
  Options options = TakeOptions(args, {"collection"});
  if (!options.problem.empty()) {
    DataUsageError(err, "show: " + options.problem);
    return kExitTrouble;
  }
  if (options.operands.empty() || options.operands.size() > 2) {
    DataUsageError(err, "show takes WORD [DIR]");
    return kExitTrouble;
  }
  const std::string& word = options.operands[0];
  // A failed conversion is not refused: a word with a character the page lacks cannot match by
  // bytes but may still match once folded. Only invalid UTF-8 is refused, just below.
  CodePageConversion bytes = Utf8ToCodePage(word, page);
  std::u32string wanted;
  if (!DecodeUtf8Text(word, wanted)) {
    DataUsageError(err, "show: the word is not valid UTF-8");
    return kExitTrouble;
  }
  fs::path directory = options.operands.size() == 2 ? options.operands[1] : ".";
  std::optional<DumpedCollection> dumped = ReadForCommand(directory, options.collection, err);
  if (!dumped) return kExitTrouble;
  // The word as it is spelled first, as the program looks it up; else the first entry whose
  // word differs from it only in letter case and accents.
  const std::vector<SourceEntry>& entries = dumped->source.entries;
  const SourceEntry* shown = nullptr;
  for (const SourceEntry& entry : entries) {
    if (bytes.error.empty() && entry.word == bytes.bytes) {
      shown = &entry;
      break;
    }
  }
  auto folded = [](std::u32string text) {
    for (char32_t& c : text) c = FoldedCharacter(c);
    return text;
  };
  std::u32string key = folded(wanted);
  // An exact match makes this loop do nothing, and a folded match ends it at the first entry, so
  // an exact spelling later in the list wins over a near one before it.
  for (std::size_t i = 0; i < entries.size() && !shown; ++i) {
    std::u32string characters;
    // Where char is signed, byte 0x82 holds -126; the cast makes it 130, a value from 0 to 255.
    for (char byte : entries[i].word) characters += page.Character(static_cast<std::uint8_t>(byte));
    if (folded(characters) == key) shown = &entries[i];
  }
  if (!shown) {
    err << kProgram << ": no entry of collection " << options.collection << " is " << word << "\n";
    return kExitNotFound;
  }
  std::string text = CodePageToUtf8(shown->word, page) + "\n";
  for (const std::string& line : shown->lines) text += CodePageToUtf8(line, page) + "\n";
  out << text;
  return kExitDone;
}

}  // namespace wordview::tools
