// wordview-print draws a stream as it comes, a sheet at a time: a listing far longer than the
// largest the program can print is drawn inside an address space that would not hold a tenth
// of the stream laid out whole.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testing/command_output.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

// A listing of `sheets` sheets as the print job sends it: a header, entries of a word and
// three text lines, and the line feeds to the next sheet.
std::string Listing(int sheets) {
  std::string stream = "\r\n";
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    stream +=
        "\x0E\x1B"
        "EGLOSSARY\x14              PAGE " +
        std::to_string(sheet) +
        " \r\n\x12\x1B"
        "F\r\n\n\r\n";
    int line = 4;
    for (; line + 5 <= 55; line += 5) {
      stream +=
          "\x1B"
          "E\r\nWORD " +
          std::to_string(line) +
          "\r\n\x1B"
          "F";
      for (int k = 0; k < 3; ++k) {
        stream += "  " + std::string(68, static_cast<char>('a' + (sheet + line + k) % 26)) + "\r\n";
      }
    }
    stream += std::string(static_cast<std::size_t>(66 - 1 - line), '\n') + "\r\n";
  }
  return stream;
}

// Runs wordview-print --pdf on `input`, named on its command line or else as its standard
// input, inside an address space of `limitBytes`; its exit status.
int PrintWithin(const std::string& input, bool named, const std::string& pdf, rlim_t limitBytes) {
  pid_t child = fork();
  if (child == 0) {
    int in = open(input.c_str(), O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0) _exit(126);
    rlimit limit{limitBytes, limitBytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    execl(WORDVIEW_PRINT_TOOL, WORDVIEW_PRINT_TOOL, "--pdf", pdf.c_str(),
          named ? input.c_str() : nullptr, nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The page count pdfinfo reads in a PDF; -1 without one.
int Pages(const std::string& pdf) {
  std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

TEST(PdfMemoryTest, ALongStreamIsDrawnInTheRoomOfASheet) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the tool is built with the address sanitizer, whose shadow memory alone "
                  "takes more address space than any limit that shows the tool's own needs";
#endif
  struct Case {
    const char* name;
    int sheets;
    bool named;  // the stream's file named on the command line, else standard input
    rlim_t limitBytes;
  };
  // 17,300 sheets are some 40 MB of stream; laid out whole it took nine bytes and more of
  // memory for each byte, against the 100 MB of address space the tool gets here; a file
  // named on the command line was read whole before it was drawn.
  const Case cases[] = {
      {"a listing of a few sheets", 3, false, rlim_t{100} << 20},
      {"40 MB of listing", 17300, false, rlim_t{100} << 20},
      {"40 MB of listing in a file named", 17300, true, rlim_t{100} << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string input = dir.File("listing.prn");
    std::string listing = Listing(c.sheets);
    std::ofstream(input, std::ios::binary) << listing;
    listing = {};
    const std::string pdf = dir.File("listing.pdf");
    int status = PrintWithin(input, c.named, pdf, c.limitBytes);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Pages(pdf), c.sheets);
  }
}

}  // namespace
}  // namespace wordview
