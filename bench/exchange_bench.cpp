// wordview-data's exchange commands against the commands they stand beside, on the largest
// collections the files can hold: export against dump, import against build (both of them
// check what they write), and find against `grep -i -F` over the exported TSV. Each pair runs
// the built programs in turn, timed on the wall, and prints the ratio of the medians.
//
// The text file's record numbers are 16-bit, so it addresses at most 32,767 records of three
// lines: a collection of 32,767 entries (the word list's limit) has three lines an entry, and
// one of eight lines an entry holds at most 10,922 entries. Both are measured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/side_by_side.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using wordview::bench::Measure;
using wordview::bench::SideBySide;
using wordview::bench::Timed;

// Runs a program with its standard output into `output` (a path); fails the run loudly when
// the program does not end with one of the `allowed` codes.
void Run(const std::vector<std::string>& args, const std::string& output, int allowed = 0) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int status = 0;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
      waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
      (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != allowed)) {
    std::fprintf(stderr, "exchange_bench: %s failed\n", args[0].c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
}

// A collection source of `entries` entries of `lines` full-width lines, words in order.
std::string Source(int entries, int lines) {
  std::mt19937 random(7);
  const char* words[] = {"frame", "bead", "glass", "wire", "count", "stone", "metal", "reed"};
  std::string source = "collection D\n";
  for (int i = 0; i < entries; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "W%06d", i);
    source += std::string("\n= ") + word + "\n";
    for (int j = 0; j < lines; ++j) {
      std::string line = "|";
      while (line.size() < 70) line += std::string(" ") + words[random() % 8];
      source += line + "\n";
    }
  }
  return source;
}

void Measure(const std::string& name, int entries, int lines, int rounds) {
  const std::string data = WORDVIEW_DATA_BINARY;
  const fs::path dir = fs::temp_directory_path() / ("wordview-exchange-bench-" + name);
  fs::remove_all(dir);
  for (const char* sub : {"built", "imported", "rebuilt"}) fs::create_directories(dir / sub);
  const std::string source = (dir / "source.txt").string();
  std::ofstream(source) << Source(entries, lines);
  const std::string null = "/dev/null";
  Run({data, "build", source, (dir / "built").string()}, null);
  const std::string tsv = (dir / "entries.tsv").string();
  Run({data, "export", "--output", tsv, (dir / "built").string()}, null);

  std::printf("%s: %d entries of %d lines\n", name.c_str(), entries, lines);
  for (const char* format : {"tsv", "csv", "json", "html"}) {
    SideBySide(std::string("export (") + format + ") vs dump", "dump", rounds, 1,
               Timed(Measure::kWall,
                     [&] {
                       Run({data, "export", "--format", format, (dir / "built").string()},
                           (dir / "out").string());
                     }),
               Timed(Measure::kWall, [&] {
                 Run({data, "dump", "D", (dir / "built").string()}, (dir / "out.txt").string());
               }));
  }
  for (const char* format : {"tsv", "csv", "json"}) {
    const std::string input = (dir / (std::string("entries.") + format)).string();
    Run({data, "export", "--output", input, (dir / "built").string()}, null);
    SideBySide(std::string("import (") + format + ") vs build", "build", rounds, 1,
               Timed(Measure::kWall,
                     [&] {
                       Run({data, "import", input, (dir / "imported").string()}, null);
                     }),
               Timed(Measure::kWall, [&] {
                 Run({data, "build", source, (dir / "rebuilt").string()}, null);
               }));
  }
  // Two words found in about one line of six, and a word found nowhere. The matches go to a
  // file: grep stops at its first match when its output is /dev/null.
  for (const char* pattern : {"glass wire", "xylophone"}) {
    SideBySide(
        std::string("find '") + pattern + "' vs grep -i -F", "grep -i -F over the TSV", rounds, 1,
        Timed(Measure::kWall,
              [&] {
                Run({data, "find", pattern, (dir / "built").string()}, (dir / "found").string(), 1);
              }),
        Timed(Measure::kWall, [&] {
          Run({"grep", "-i", "-F", pattern, tsv}, (dir / "grepped").string(), 1);
        }));
  }
  fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  Measure("limit", 32767, 3, rounds);
  Measure("eight_lines", 10922, 8, rounds);
  return 0;
}
