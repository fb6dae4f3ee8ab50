/*
 * Runs the check for whole descriptions over good and damaged bytes, then follows its verdict into
 * LoadTerminalProfile. Good samples come from the system's own database; damaged ones are made by
 * cutting or patching a copy. The later tests steer the lookup through environment variables,
 * which belong to the whole process, so each is set by an object that restores it at the end of
 * its scope.
 */
#include "platform/terminal/terminfo_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/terminal/terminal_profile.h"
#include "testing/temp_dir.h"

namespace wordview {
namespace {

namespace fs = std::filesystem;

// A compiled description of the system's, with extended capabilities and 32-bit numbers
// where the system has them.
std::string SystemDescription(const std::string& term) {
  for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo"}) {
    std::string path = std::string(folder) + "/" + term[0] + "/" + term;
    if (fs::exists(path)) return ReadFileBytes(path);
  }
  // Callers assert that the result is not empty, so a missing description fails there instead of
  // passing as a damaged one.
  return "";
}

TEST(TerminfoFileTest, EveryDescriptionOfTheSystemIsWhole) {
  int looked = 0;
  for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo"}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      ++looked;
      EXPECT_TRUE(CompiledDescriptionWhole(ReadFileBytes(entry.path().string()))) << entry.path();
    }
  }
  // Without this the test would pass on a machine where neither folder exists.
  EXPECT_GT(looked, 0) << "no terminfo database here";
}

TEST(TerminfoFileTest, ADamagedDescriptionIsNotWhole) {
  const std::string whole = SystemDescription("xterm-256color");
  ASSERT_FALSE(whole.empty());
  ASSERT_TRUE(CompiledDescriptionWhole(whole));
  // Low byte first, as Reader::Short reads it: -5 is stored as FB FF and comes back negative.
  auto withShort = [&](std::size_t at, int value) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    return bytes;
  };
  // The names follow the 12-byte header, so their closing zero stands at 12 + namesSize - 1.
  const std::size_t namesSize =
      static_cast<std::uint8_t>(whole[2]) | static_cast<std::uint8_t>(whole[3]) << 8;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The header is six shorts: the magic at 0, then names size, booleans, numbers, strings and
  // table size at 2 to 10. 0x7000 strings need 57344 bytes of offsets, beyond the 32768 a
  // description may have.
  const Case cases[] = {
      {"empty", ""},
      {"a header alone", whole.substr(0, 12)},
      {"cut inside the names", whole.substr(0, 20)},
      {"cut inside the strings", whole.substr(0, whole.size() / 2)},
      {"cut inside the extended part", whole.substr(0, whole.size() - 40)},
      {"another magic", withShort(0, 0x1234)},
      {"names without their end",
       [&] {
         std::string bytes = whole;
         bytes[12 + namesSize - 1] = 'x';
         return bytes;
       }()},
      {"more strings than the file holds", withShort(8, 0x7000)},
      {"a negative count", withShort(4, -5)},
      {"a string table larger than the file", withShort(10, 0x7FFF)},
      {"larger than any description", whole + std::string(40000, '\0')},
  };
  for (const Case& c : cases) EXPECT_FALSE(CompiledDescriptionWhole(c.bytes)) << c.name;
}

// Sets an environment variable for one test and puts the old value back.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) {
    // Copied before setenv, which may invalidate the pointer getenv gave.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Variable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Holds nothing when the variable was unset, which is kept apart from set but empty.
  std::optional<std::string> old_;
};

TEST(TerminfoFileTest, ADamagedOrOddDescriptionInTerminfoMakesTheTerminalUndescribed) {
  const std::string whole = SystemDescription("xterm-256color");
  ASSERT_FALSE(whole.empty());
  struct Case {
    const char* name;
    enum { kWhole, kCut, kFifo } kind;
    bool described;
  };
  const Case cases[] = {{"a whole copy", Case::kWhole, true},
                        {"a copy cut short", Case::kCut, false},
                        {"a FIFO", Case::kFifo, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir database;
    fs::create_directories(database.File("x"));
    const std::string path = database.File("x/xterm-256color");
    if (c.kind == Case::kFifo) {
      // ReadSmallFile opens with O_NONBLOCK, so it does not wait for a writer, and then refuses
      // what is not a regular file.
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      database.Write("x/xterm-256color", c.kind == Case::kWhole ? whole : whole.substr(0, 300));
    }
    Variable terminfo("TERMINFO", database.path());
    // One bad copy is enough: the cut file is refused even when a system folder holds a whole
    // description.
    EXPECT_EQ(DescriptionsOfTermWhole("xterm-256color"), c.described);
    TerminalProfile profile = LoadTerminalProfile("xterm-256color");
    EXPECT_EQ(profile.described, c.described);
    EXPECT_EQ(profile.damaged, !c.described);
    EXPECT_EQ(profile.term, "xterm-256color");
  }
}

TEST(TerminfoFileTest, TheFoldersAreLookedThroughInTheLibrarysOrder) {
  Variable terminfo("TERMINFO", "/first");
  Variable home("HOME", "/home/ann");
  // The empty entry between the colons becomes the three system folders in place, and they are
  // then not added again after /fourth.
  Variable dirs("TERMINFO_DIRS", "/third::/fourth");
  const std::vector<std::string> expected = {
      "/first",        "/home/ann/.terminfo", "/third", "/etc/terminfo",
      "/lib/terminfo", "/usr/share/terminfo", "/fourth"};
  EXPECT_EQ(DescriptionFolders(), expected);
}

}  // namespace
}  // namespace wordview
