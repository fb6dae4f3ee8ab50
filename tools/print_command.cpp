/*
 * Parses the command line, then follows one of three paths, each ending in an exit code: text
 * collected in memory, a PDF drawn straight to its target, or a document sent to a print queue.
 * The arguments are gathered into one PrintLine, which the helpers read but do not change. Each
 * path takes the stream through OpenStream, and both PDF paths draw through WritePdf. What can
 * fail early is checked before the stream is opened: the options, the code page, the paper where
 * one is used, then the PDF's place or the queue.
 */
#include "tools/print_command.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/printer/printed_text.h"
#include "tools/cups_sender.h"
#include "tools/package_files.h"
#include "tools/paper_size.h"
#include "tools/pdf_writer.h"
#include "tools/stream_input.h"

namespace wordview::tools {

namespace {

// PdfOutcome has no value 2, so a usage error cannot be mistaken for the result of writing a PDF.
constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: wordview-print --pdf OUT.pdf [--paper NAME] [--title TEXT]\n"
    "                      [--code-page N] [STREAM]\n"
    "       wordview-print --text OUT [--code-page N] [STREAM]\n"
    "       wordview-print --cups QUEUE [--raw] [--paper NAME] [--title TEXT]\n"
    "                      [--code-page N] [STREAM]\n"
    "       wordview-print -h | --help | --version\n"
    "\n"
    "Turns a wordview printer stream (STREAM, or standard input) into a PDF of the\n"
    "sheets a printer would print, or into their text.\n"
    "  --pdf OUT.pdf   the PDF to write; it replaces OUT.pdf only once it is whole\n"
    "  --text OUT      the text to write instead, in UTF-8, a form feed after each\n"
    "                  sheet; it replaces OUT only once it is whole\n"
    "  --cups QUEUE    send the PDF to a CUPS queue instead (\"\" for the default\n"
    "                  one) and write the job's name on standard output; SIGTERM\n"
    "                  stops it and cancels the job at the queue (exit status 8)\n"
    "  --raw           send the stream itself to the queue, for a printer that\n"
    "                  takes the printer's own codes\n"
    "  --paper NAME    the paper: a4, letter, legal, a5, ... (default\n"
    "                  WORDVIEW_PAPER, else the system's paper: PAPERSIZE,\n"
    "                  /etc/papersize)\n"
    "  --title TEXT    the document title (default: the name of the stream, or of\n"
    "                  OUT.pdf, without its extension)\n"
    "  --code-page N   the DOS code page the printed texts are written in\n"
    "                  (default 437)\n"
    "  -h, --help      this text\n"
    "  --version       the version\n";

// An empty pdf or text means that the option was not given. The cups field is optional instead
// because an empty queue name is valid there and stands for the default queue.
struct PrintLine {
  std::string pdf;
  std::string text;
  std::optional<std::string> title;
  std::optional<std::string> paper;
  std::optional<std::string> cups;
  bool raw = false;
  std::optional<std::string> stream;
  int codePage = kDefaultCodePage;
};

// The last part of a path, without the extension.
std::string TitleOf(const std::string& path) {
  // For "/tmp/first.prn" the last slash is at 4, so the name starts at 5 and the result is
  // "first". Only the last dot counts, so "a.b.prn" gives "a.b", and a name whose only dot comes
  // first, such as ".prn", is kept whole.
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The stream, from standard input or its file, to be read a part at a time; nothing, with
// the reason on `err`, when the file cannot be opened.
std::optional<StreamInput> OpenStream(const PrintLine& line, bool fromInput, std::istream& input,
                                      std::ostream& err) {
  // Static, so that the text outlives this call along with the StreamInput returned from it.
  static constexpr char kBeyond[] = "more than any printer stream";
  if (fromInput) return StreamInput(input, "standard input", kMaxPrinterStreamBytes, kBeyond);
  ToolRead refused;
  // The stream is named whenever fromInput is false, so the dereference holds. On failure the
  // reason comes back in refused.
  UnixFd file = OpenToolInput(*line.stream, kMaxPrinterStreamBytes, refused);
  if (!file.valid()) {
    err << ReadFailure("wordview-print", *line.stream, refused) << '\n';
    return std::nullopt;
  }
  // The descriptor moves into the StreamInput, which the caller then owns.
  return StreamInput(std::move(file), *line.stream, kMaxPrinterStreamBytes, kBeyond);
}

// The PDF of the stream's sheets written to `target`, each drawn as soon as its bytes are in.
PdfOutcome WritePdf(PdfTarget& target, StreamInput& stream, const std::string& title,
                    const CodePage& page, std::string& error) {
  // The lambda hands on what Read returns unchanged, so both sides must use the same value for a
  // failed read. Were they to differ, the writer would take a failure for a byte count.
  static_assert(StreamInput::kFailed == kStreamUnreadable);
  PdfOutcome written =
      target.Write([&stream](char* buffer, std::size_t size) { return stream.Read(buffer, size); },
                   title, page, error);
  // The writer leaves error alone when the stream cannot be read to its end, so the reader's own
  // reason is put in here.
  if (!stream.failure().empty()) error = stream.failure();
  return written;
}

// --text: the sheets' text, put in place of the file once it is whole.
int WriteText(const PrintLine& line, bool fromInput, const CodePage& page, std::istream& input,
              std::ostream& err) {
  std::optional<StreamInput> stream = OpenStream(line, fromInput, input, err);
  if (!stream) return 1;
  PrintedText text(page);
  std::string written;
  std::vector<char> buffer(std::size_t{64} << 10);
  // The failure value is the largest size_t, not 0, so it does not end the loop by itself. It has
  // to be caught before got is used as a length.
  for (std::size_t got; (got = stream->Read(buffer.data(), buffer.size())) != 0;) {
    if (got == StreamInput::kFailed) {
      err << "wordview-print: " << stream->failure() << '\n';
      return 1;
    }
    written += text.Feed(std::string_view(buffer.data(), got));
  }
  written += text.Finish();
  // The output is touched only after the stream has ended well, so a failed read above leaves an
  // existing file as it was.
  ReplaceFailure failure = ReplaceOutput(line.text, written);
  if (failure.error == 0) return 0;
  err << FileFailure("wordview-print", "write", failure.path, failure.error) << '\n';
  // A full disk or an exhausted quota exits with 3, as it does for a PDF; any other failure exits
  // with 1.
  return failure.error == ENOSPC || failure.error == EDQUOT
             ? static_cast<int>(PdfOutcome::kDiskFull)
             : 1;
}

// --cups: the PDF of the sheets (or, with --raw, the stream itself) sent to the queue, and
// the job's name on standard output.
int SendJob(const PrintLine& line, bool fromInput, const CodePage& page,
            const std::optional<PaperSize>& paper, std::istream& input, std::ostream& out,
            std::ostream& err) {
  // A SIGTERM (wordview's, when the user leaves the job) cancels the job from here on.
  StopRequest stop(static_cast<int>(CupsOutcome::kCancelled));
  // The queue first, so that one that cannot take the job fails before the stream is read.
  CupsQueue queue;
  if (CupsResult opened = queue.Open(*line.cups); opened.outcome != CupsOutcome::kSent) {
    err << "wordview-print: " << opened.error << '\n';
    return static_cast<int>(opened.outcome);
  }
  std::optional<StreamInput> stream = OpenStream(line, fromInput, input, err);
  if (!stream) return 1;
  // Standard input has no name to take a title from, and no OUT.pdf exists on this path, so a
  // fixed title is used.
  std::string title = line.title ? *line.title : fromInput ? "listing" : TitleOf(*line.stream);
  std::string document;
  if (line.raw) {
    std::optional<std::string> whole = stream->ReadAll();
    if (!whole) {
      err << "wordview-print: " << stream->failure() << '\n';
      return 1;
    }
    document = std::move(*whole);
  } else {
    // mkdtemp replaces the six X's in place, so from here on pattern holds the real name of the
    // new directory.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "wordview-print-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      err << FileFailure("wordview-print", "create", pattern, errno) << '\n';
      return 1;
    }
    // The directory is registered with stop only while it is in use; the name is cleared below
    // once the directory has been removed.
    stop.SetScratch(pattern);
    std::string pdf = pattern + "/listing.pdf";
    std::string error;
    PdfTarget target(pdf, *paper);
    PdfOutcome written = WritePdf(target, *stream, title, page, error);
    std::optional<std::string> bytes;
    // bytes stays empty both when the drawing failed and when the finished PDF could not be read
    // back; written tells the two apart below.
    if (written == PdfOutcome::kWritten) bytes = ReadToolInput(pdf, kMaxPrinterStreamBytes).bytes;
    // With an error code remove_all reports a failure instead of throwing, so a directory that
    // cannot be removed does not lose the job.
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    stop.SetScratch({});
    if (!bytes) {
      err << "wordview-print: " << (error.empty() ? "cannot read the PDF back" : error) << '\n';
      // A drawing that succeeded has the value 0, which would report success here, so a PDF that
      // cannot be read back exits with 1 instead.
      return written == PdfOutcome::kWritten ? 1 : static_cast<int>(written);
    }
    document = std::move(*bytes);
  }
  CupsResult sent = queue.Send(document, !line.raw, title, stop);
  // The job's name for wordview's account, also of one cancelled at the queue.
  if (!sent.job.empty()) out << sent.job << '\n';
  // The name and the error are tested separately, since a job can have both, for instance when it
  // got a name and was then cancelled.
  if (!sent.error.empty()) err << "wordview-print: " << sent.error << '\n';
  return static_cast<int>(sent.outcome);
}

}  // namespace

int RunPrintCommand(const std::vector<std::string>& args, std::istream& input, std::ostream& out,
                    std::ostream& err) {
  PrintLine line;
  // Returns the exit code, so that a caller can report and leave in one statement.
  auto usage = [&](const std::string& why) {
    err << "wordview-print: " << why << " (try 'wordview-print --help')\n";
    return kUsageError;
  };
  // Arguments are handled from left to right and the first one that settles the run ends it: a bad
  // option before --help is an error, one after it is never seen.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
    if (arg == "--version") {
      out << "wordview-print " << WORDVIEW_VERSION << '\n';
      return 0;
    }
    // Only this option also takes its value after an equals sign: "--code-page=866" gives "866".
    // The others in that form, such as "--pdf=a.pdf", end as unknown options.
    if (arg == "--code-page" || arg.rfind("--code-page=", 0) == 0) {
      std::string value;
      if (arg == "--code-page") {
        if (i + 1 >= args.size()) return usage(arg + " needs a value");
        value = args[++i];
      } else {
        value = arg.substr(arg.find('=') + 1);
      }
      std::optional<int> number = ParseCodePageNumber(value);
      if (!number) {
        return usage("code page '" + value + "' is not one of " + SupportedCodePageList());
      }
      line.codePage = *number;
      continue;
    }
    if (arg == "--raw") {
      line.raw = true;
      continue;
    }
    if (arg == "--pdf" || arg == "--title" || arg == "--text" || arg == "--paper" ||
        arg == "--cups") {
      if (i + 1 >= args.size()) return usage(arg + " needs a value");
      // Binds to the chosen field itself, so the assignment below fills it. emplace makes an
      // optional present even when its value is empty, which is how --cups "" still counts as
      // named. A repeated option replaces the earlier value.
      std::string& value = arg == "--pdf"     ? line.pdf
                           : arg == "--text"  ? line.text
                           : arg == "--paper" ? line.paper.emplace()
                           : arg == "--cups"  ? line.cups.emplace()
                                              : line.title.emplace();
      // The next argument is taken whatever it looks like, even with a leading dash, and is
      // skipped by the loop.
      value = args[++i];
      continue;
    }
    // A lone "-" is one character long, so it passes as the stream's name and is read as standard
    // input below.
    if (arg.size() > 1 && arg[0] == '-') return usage("unknown option '" + arg + "'");
    if (line.stream) return usage("more than one stream named");
    line.stream = arg;
  }
  // Each output named adds 1. An empty --pdf or --text value adds nothing and so counts as
  // missing.
  int outputs = !line.pdf.empty() + !line.text.empty() + line.cups.has_value();
  if (outputs == 0) return usage("--pdf OUT.pdf (or --text OUT, or --cups QUEUE) is missing");
  if (outputs > 1) return usage("more than one of --pdf, --text and --cups named");
  if (line.raw && !line.cups) return usage("--raw goes only with --cups");
  // When this is false a stream is named, which is what lets the code below dereference
  // line.stream.
  bool fromInput = !line.stream || *line.stream == "-";

  std::string error;
  std::optional<CodePage> page = CodePage::Load(line.codePage, error);
  if (!page) {
    err << "wordview-print: " << error << '\n';
    return kUsageError;
  }
  // Leaves before the paper is chosen, so a bad --paper is not reported with --text.
  if (!line.text.empty()) return WriteText(line, fromInput, *page, input, err);
  // The paper matters only where a PDF is drawn: a raw job goes as it is, whatever it names.
  std::optional<PaperSize> paper;
  if (!line.raw) {
    // After this block paper is empty only for a raw job. SendJob relies on that: it dereferences
    // paper only where it draws a PDF.
    paper = ChoosePaper(
        line.paper, [](const char* name) { return std::getenv(name); }, error);
    if (!paper) return usage(error);
  }
  if (line.cups) return SendJob(line, fromInput, *page, paper, input, out, err);
  // The target first, so that a PDF that cannot be written fails before the stream is read.
  PdfTarget target(line.pdf, *paper);
  if (PdfOutcome created = target.Create(error); created != PdfOutcome::kWritten) {
    err << "wordview-print: " << error << '\n';
    return static_cast<int>(created);
  }
  // From standard input the title comes from the output's name, so "out/listing.pdf" gives
  // "listing".
  std::string title = line.title ? *line.title : TitleOf(fromInput ? line.pdf : *line.stream);
  std::optional<StreamInput> stream = OpenStream(line, fromInput, input, err);
  if (!stream) return 1;
  PdfOutcome written = WritePdf(target, *stream, title, *page, error);
  if (written != PdfOutcome::kWritten) err << "wordview-print: " << error << '\n';
  return static_cast<int>(written);
}

}  // namespace wordview::tools
