/*
 * Checks name lookup, whole-file reads, bounded reads, block reads and record reads against real
 * files. Each test, and each lookup case, fills its own temporary directory and points the code at
 * it, often asking for a name in another letter case than the one on disk, so that lookup is
 * exercised along with reading. Record reads are compared with slices of known content, and a
 * sweep with single reads of the same file through a second handle. Failures are expected as
 * PlatformError, with the code checked where the cause matters.
 */
#include "platform/unix/directory_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace wordview {
namespace {

TEST(FindInDirectoryTest, ExactNameFirstThenAnyLetterCaseInNameOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
    std::string wanted;
    std::optional<std::string> found;  // the entry's name
  };
  // Name order is byte order, in which capitals come before small letters: RoDaRiZa.DaT beats
  // Rodariza.dat at the third letter, and both beat rodariza.dat at the first. The cases with
  // several spellings need a file system that tells letter case apart, or the files would fall
  // into one. "./RODARIZA.DAT" would lead to an existing file, but a name holding a slash is
  // refused before any lookup.
  const std::vector<Case> cases = {
      {"exact", {"RODARIZA.DAT"}, "RODARIZA.DAT", "RODARIZA.DAT"},
      {"exact wins over others",
       {"rodariza.dat", "RODARIZA.DAT", "Rodariza.dat"},
       "RODARIZA.DAT",
       "RODARIZA.DAT"},
      {"lower case", {"rodariza.dat"}, "RODARIZA.DAT", "rodariza.dat"},
      {"mixed case in the name", {"PWORDSRF.DAT"}, "PWORDSRf.DAT", "PWORDSRF.DAT"},
      {"first in name order",
       {"rodariza.dat", "RoDaRiZa.DaT", "Rodariza.dat"},
       "RODARIZA.DAT",
       "RoDaRiZa.DaT"},
      {"missing", {"OTHER.DAT"}, "RODARIZA.DAT", std::nullopt},
      {"a longer name does not match", {"RODARIZA.DAT.BAK"}, "RODARIZA.DAT", std::nullopt},
      {"a path is not a name", {"RODARIZA.DAT"}, "./RODARIZA.DAT", std::nullopt},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& name : c.present) dir.Write(name, name);
    std::optional<std::string> found = FindInDirectory(dir.path(), c.wanted);
    std::optional<std::string> expected;
    // The lookup returns the directory joined with the entry's own spelling, not the spelling
    // asked for.
    if (c.found) expected = dir.File(*c.found);
    EXPECT_EQ(found, expected) << c.name;
  }
}

TEST(DirectoryFilesTest, ReadsAWholeFileByteForByte) {
  TempDir dir;
  // The length is given because the bytes include a NUL, and the literal is split after \xff
  // because the e of "end" is a hex digit and would join the escape.
  const std::string content(
      "line 1\r\n\"q\",\0\x1a\xff"
      "end",
      17);
  dir.Write("init.dat", content);
  DirectoryFiles files(dir.path());
  EXPECT_EQ(files.ReadWholeFile("INIT.DAT"), content);
  EXPECT_EQ(files.ReadWholeFile("RODARIZA.DAT"), std::nullopt);

  // Larger than the 8192-byte buffer of ReadRegularFile, so the content has to be joined from at
  // least 13 reads.
  const std::string large(100000, 'L');
  dir.Write("BIG.DAT", large);
  EXPECT_EQ(files.ReadWholeFile("BIG.DAT"), large);
}

// A data file is held to its limit before a byte of it is read; the start of a file is read
// only as far as asked, however large the file.
TEST(DirectoryFilesTest, NoFileIsReadPastItsLimit) {
  TempDir dir;
  dir.Write("DTEXT.DAT", std::string(1000, 'T'));
  dir.Write("PWORDSDC.DAT", "");
  // Growing the empty file sets its size without writing the data; the added bytes read as zeros.
  std::filesystem::resize_file(dir.File("PWORDSDC.DAT"), kMaxDataFileBytes + 1);
  DirectoryFiles files(dir.path());
  EXPECT_EQ(files.ReadFileStart("dtext.dat", 300), std::string(300, 'T'));
  EXPECT_EQ(files.ReadFileStart("DTEXT.DAT", 5000), std::string(1000, 'T'));
  EXPECT_EQ(files.ReadFileStart("RTEXT.DAT", 300), std::nullopt);
  try {
    files.ReadWholeFile("PWORDSDC.DAT");
    ADD_FAILURE() << "a file above the limit was read";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.code(), kErrorOutOfMemory);
  }
  // The same file that was just refused can be read from its start, since kReadUpTo does not
  // compare the file's size with the limit.
  EXPECT_EQ(files.ReadFileStart("PWORDSDC.DAT", 10), std::string(10, '\0'));
  // The limit is inclusive: 1000 bytes are refused at 999 and accepted at 1000.
  EXPECT_THROW(ReadRegularFile(dir.File("DTEXT.DAT"), 999, FileLimit::kRefuseLarger),
               PlatformError);
  EXPECT_EQ(ReadRegularFile(dir.File("DTEXT.DAT"), 1000, FileLimit::kRefuseLarger),
            std::string(1000, 'T'));
}

// Read in blocks, a file gives the bytes ReadFileStart gives, every block full but the last.
TEST(DirectoryFilesTest, BlocksJoinToTheStartOfTheFile) {
  TempDir dir;
  std::string content;
  // The pattern repeats every 26 bytes, which does not divide 256, so a 256-byte block repeated or
  // out of place would show in the joined text.
  for (int i = 0; i < 1000; ++i) content.push_back(static_cast<char>('a' + i % 26));
  dir.Write("DTEXT.DAT", content);
  ::mkfifo(dir.File("RTEXT.DAT").c_str(), 0644);
  DirectoryFiles files(dir.path());
  struct Case {
    std::size_t limit;
    std::size_t block;
    std::vector<std::size_t> sizes;
  };
  // With a limit of 5000 the file ends first: three blocks of 256 make 768 and leave 232. With 700
  // the limit ends first, leaving 188 after two blocks. Two blocks of 500 use up the limit
  // exactly, and no empty block follows. A limit of 0 never calls `take`, yet the result is true
  // because the file exists.
  const Case cases[] = {
      {5000, 256, {256, 256, 256, 232}},
      {1000, 500, {500, 500}},
      {1000, 5000, {1000}},
      {700, 256, {256, 256, 188}},
      {0, 256, {}},
  };
  for (const Case& c : cases) {
    std::string joined;
    std::vector<std::size_t> sizes;
    EXPECT_TRUE(
        files.ReadFileStartInBlocks("dtext.dat", c.limit, c.block, [&](std::string_view block) {
          joined += block;
          sizes.push_back(block.size());
        }));
    EXPECT_EQ(joined, content.substr(0, c.limit)) << c.limit << " in " << c.block;
    EXPECT_EQ(sizes, c.sizes) << c.limit << " in " << c.block;
  }
  auto ignore = [](std::string_view) {};
  EXPECT_FALSE(files.ReadFileStartInBlocks("PWORDSDC.DAT", 100, 10, ignore));
  // RTEXT.DAT is a FIFO with no writer, on which a blocking open for reading would hang; it must
  // be refused at once instead.
  EXPECT_THROW(files.ReadFileStartInBlocks("RTEXT.DAT", 100, 10, ignore), PlatformError);
}

TEST(DirectoryFilesTest, AFileThatCannotBeReadIsAPlatformError) {
  TempDir dir;
  ::mkdir(dir.File("RODARIZA.DAT").c_str(), 0755);
  DirectoryFiles files(dir.path());
  // The lookup accepts a directory, as it asks only whether the name exists; the refusal comes
  // when it is opened.
  EXPECT_THROW(files.ReadWholeFile("RODARIZA.DAT"), PlatformError);
}

TEST(DirectoryFilesTest, RecordsPastTheEndReadAsZeroBytes) {
  TempDir dir;
  std::string content;
  for (int i = 0; i < 600; ++i) content.push_back(static_cast<char>('a' + i % 26));
  dir.Write("dtext.dat", content);
  DirectoryFiles files(dir.path());
  std::unique_ptr<RecordFile> file = files.OpenRecordFile("DTEXT.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(dir.Exists("DTEXT.DAT"));  // the existing file was used, none created

  struct Case {
    long number;
    int length;
    std::string expected;
  };
  // Record n starts at (n - 1) * length. Record 3 of 256 starts at 512, so 88 bytes remain of the
  // 600 and 168 zeros fill it up. Record 10 of 60 ends exactly at the end of the file, and record
  // 11 starts there, so it is all zeros.
  const std::vector<Case> cases = {
      {1, 256, content.substr(0, 256)},
      {2, 256, content.substr(256, 256)},
      {3, 256, content.substr(512) + std::string(256 - 88, '\0')},
      {4, 256, std::string(256, '\0')},
      {1000000, 256, std::string(256, '\0')},
      {11, 60, std::string(60, '\0')},
      {10, 60, content.substr(540, 60)},
      {9, 60, content.substr(480, 60)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file->ReadRecord(c.number, c.length), c.expected)
        << "record " << c.number << " of " << c.length;
  }
}

// A sweep hands out the same records as single reads do: across the blocks it reads ahead, at
// the end of the file and past it, backwards and of other lengths.
TEST(DirectoryFilesTest, ASweepReadsTheSameRecordsAsSingleReads) {
  TempDir dir;
  std::string content;
  // A period of 23 divides neither record length nor the 64 KiB block, so neighbouring records and
  // blocks differ.
  for (int i = 0; i < 300000; ++i) content.push_back(static_cast<char>('a' + i % 23));
  dir.Write("DTEXT.DAT", content);
  DirectoryFiles files(dir.path());
  std::unique_ptr<RecordFile> single = files.OpenRecordFile("DTEXT.DAT");
  std::unique_ptr<RecordFile> swept = files.OpenRecordFile("DTEXT.DAT");
  swept->SetSweep(true);
  struct Read {
    long number;
    int length;
  };
  std::vector<Read> reads;
  // A block holds 256 of these records, so records 1, 257, 513, 769 and 1025 each start a new one.
  // The fifth reaches the end of the file and also answers the records past it.
  for (long r = 1; r <= 1200; ++r) reads.push_back({r, 256});  // the end lies in record 1172
  // Each step back lies before the start of the block held, so it reads a new block.
  for (long r = 260; r >= 250; --r) reads.push_back({r, 256});
  // Record 1093 covers bytes 65520 to 65579, across the end of the first block at 65536; the next
  // block then starts at the record itself.
  for (long r = 1; r <= 1200; ++r) reads.push_back({r, 60});  // a record across a block's end
  for (long r = 4990; r <= 5010; ++r) reads.push_back({r, 60});  // the end lies in record 5000
  reads.push_back({1, 256});
  // A read this far out leaves an empty block marked as reaching the end; the next read lies
  // before it and must not be answered with zeros from it.
  reads.push_back({1000000, 256});
  reads.push_back({1000, 256});
  for (const Read& read : reads) {
    ASSERT_EQ(swept->ReadRecord(read.number, read.length),
              single->ReadRecord(read.number, read.length))
        << "record " << read.number << " of " << read.length;
  }
}

// What a sweep read ahead is forgotten when the sweep starts again or ends: the records are
// then read from the file as it is.
TEST(DirectoryFilesTest, ASweepStartsFromTheFileAsItIsNow) {
  TempDir dir;
  dir.Write("DTEXT.DAT", std::string(1024, 'a'));
  DirectoryFiles files(dir.path());
  std::unique_ptr<RecordFile> file = files.OpenRecordFile("DTEXT.DAT");
  file->SetSweep(true);
  // The file is smaller than a block, so this one read holds all four records in memory.
  EXPECT_EQ(file->ReadRecord(1, 256), std::string(256, 'a'));
  dir.Write("DTEXT.DAT", std::string(1024, 'b'));  // the same file, written over in place
  // Setting the sweep again while it is on still drops the block; otherwise record 2 would come
  // back as the old a's.
  file->SetSweep(true);
  EXPECT_EQ(file->ReadRecord(2, 256), std::string(256, 'b'));
  dir.Write("DTEXT.DAT", std::string(512, 'c'));
  file->SetSweep(false);
  EXPECT_EQ(file->ReadRecord(2, 256), std::string(256, 'c'));
  // The file now ends at 512, where record 3 begins.
  EXPECT_EQ(file->ReadRecord(3, 256), std::string(256, '\0'));
}

TEST(DirectoryFilesTest, AMissingTextFileIsCreatedEmptyUnderItsName) {
  TempDir dir;
  DirectoryFiles files(dir.path());
  std::unique_ptr<RecordFile> file = files.OpenRecordFile("RTEXT.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dir.Read("RTEXT.DAT"), "");
  EXPECT_EQ(file->ReadRecord(1, 256), std::string(256, '\0'));

  // Constructing it touches no file, so the missing directory shows only when OpenRecordFile tries
  // to create the file.
  DirectoryFiles nowhere(dir.File("no-such-dir"));
  try {
    nowhere.OpenRecordFile("RTEXT.DAT");
    ADD_FAILURE() << "a text file was opened in a directory that does not exist";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.code(), kErrorDiskFailure);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace wordview
