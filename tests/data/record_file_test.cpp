/*
 * Tests the reading and writing of the comma-separated record files. RecordReader splits bytes
 * into items, lines or fixed-width records, with quoting and text-conversion rules given case by
 * case below. ReadAllRecords and ReadAllItems read a whole file, and a failure mode decides what
 * happens to a short last record. RecordTable holds the same results in a compact table that is
 * read through views. A forked child measures the peak memory cost of each reader against file
 * size. EncodeRecord writes bytes that the reader reads back unchanged.
 */
#include "data/record_file.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/unit_records.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

// Reads every item until ReadItem reports there is none left.
std::vector<std::string> Items(std::string bytes) {
  RecordReader reader = RecordReader::FromBytes(std::move(bytes));
  std::vector<std::string> items;
  std::string item;
  while (reader.ReadItem(item)) items.push_back(item);
  return items;
}

TEST(RecordReaderTest, ItemRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> items;
  };
  // Each case pairs raw file bytes with the exact items expected; the binary case checks that the
  // reader never reads past the end of a buffer that contains zero bytes.
  const Case cases[] = {
      {"quoted fields", "\"a\",\"b\"\r\n", {"a", "b"}},
      {"comma and line break inside quotes", "\"x, y\r\nz\",\"\"\r\n", {"x, y\r\nz", ""}},
      {"text after the closing quote is skipped", "\"ab\"cd,\"e\"\r\n", {"ab", "e"}},
      {"blanks before an item are skipped", "  \t\"a\", b\r\n", {"a", "b"}},
      {"trailing blanks of a bare item dropped", "Mortgage \r\nTaxes\r\n", {"Mortgage", "Taxes"}},
      {"an empty line is one empty item", "\r\n\r\n", {"", ""}},
      {"bare line with a comma gives two items", "one,two\r\n", {"one", "two"}},
      {"bare number", "0\r\n", {"0"}},
      {"last line without line end", "\"a\",b", {"a", "b"}},
      {"missing closing quote runs to the end", "\"abc\r\ndef", {"abc\r\ndef"}},
      {"lone line feeds end lines too", "a\nb\n", {"a", "b"}},
      {"empty file", "", {}},
      {"binary junk reads as text, never past the end",
       std::string("\x00\xff\x01,\"\x00\"\x1a", 8),
       {std::string("\x00\xC3\xBF\x01", 4), std::string("\x00", 1)}},
      {"Windows-1252 becomes UTF-8", "\"Caf\xE9 \x80\"\r\n", {"Caf\xC3\xA9 \xE2\x82\xAC"}},
  };
  for (const Case& c : cases) {
    // The case name is streamed so that a failure says which rule broke.
    EXPECT_EQ(Items(c.bytes), c.items) << c.name;
  }
}

TEST(RecordReaderTest, LinesKeepQuotesAndCommas) {
  // ReadLine returns each line raw, with its quotes and commas, and without its line end.
  RecordReader reader = RecordReader::FromBytes("one,two\r\n\"q\"\r\n\r\nlast");
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one,two", "\"q\"", "", "last"}));
}

TEST(RecordReaderTest, ReadingPastTheEndIsAnErrorThatKeepsEarlierValues) {
  RecordReader reader = RecordReader::FromBytes("\"a\",\"b\"\r\n");
  // The fields start filled so the test can see which of them a failed read overwrites.
  Record fields = {"old1", "old2", "old3"};
  // Asking for three fields from a two-field file fails, yet the two items it read are stored and
  // the third keeps its old value.
  EXPECT_FALSE(reader.ReadRecord(fields, 3));
  EXPECT_EQ(fields, (Record{"a", "b", "old3"}));
  EXPECT_TRUE(reader.AtEnd());
  std::string item = "kept";
  // Once at the end, ReadItem fails and leaves its output untouched.
  EXPECT_FALSE(reader.ReadItem(item));
  EXPECT_EQ(item, "kept");
}

TEST(RecordReaderTest, ShortLastRecordFollowsTheFailureMode) {
  // The second record has only one of its two fields.
  std::string bytes = "\"1\",\"2\"\r\n\"3\"\r\n";
  auto path = std::filesystem::temp_directory_path() / "tenvora-short-record.dat";
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // kIgnore pads the short record with empty fields; kCloseAndGoOn drops it.
  auto ignored = ReadAllRecords(path, 2, ReadFailure::kIgnore);
  auto closed = ReadAllRecords(path, 2, ReadFailure::kCloseAndGoOn);
  std::filesystem::remove(path);
  EXPECT_EQ(ignored.ToRecords(), (std::vector<Record>{{"1", "2"}, {"3", ""}}));
  EXPECT_EQ(closed.ToRecords(), (std::vector<Record>{{"1", "2"}}));
}

TEST(RecordReaderTest, UnreadablePathsGiveNothing) {
  bool readable = true;
  // A missing path yields no records and clears readable.
  EXPECT_TRUE(
      ReadAllRecords("/nonexistent/tenvora/x.dat", 3, ReadFailure::kIgnore, &readable).empty());
  EXPECT_FALSE(readable);
  // A directory path also yields nothing and is flagged unreadable.
  EXPECT_TRUE(ReadAllItems(std::filesystem::temp_directory_path(), &readable).empty());
  EXPECT_FALSE(readable);
}

// A bad sector is a failed open naming the file (never an exception that ends the program),
// and a file far larger than any the program writes is refused before it is read.
TEST(RecordReaderTest, AReadErrorOrAnOversizedFileIsAFailedOpen) {
  testing::TempDataDir tmp;
  tmp.Write("RentUnit.Dat", "\"A1\",\"B\"\r\n");
  // Every read of RentUnit.Dat fails with EIO.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "RentUnit.Dat" ? EIO : 0;
  });
  RecordReader reader;
  std::string error;
  // The failed open leaves the reader at its end, and the error names the file.
  EXPECT_FALSE(reader.Open(tmp / "RentUnit.Dat", &error));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_NE(error.find("RentUnit.Dat"), std::string::npos) << error;
  bool readable = true;
  EXPECT_TRUE(ReadAllRecords(tmp / "RentUnit.Dat", 2, ReadFailure::kIgnore, &readable).empty());
  EXPECT_FALSE(readable);
  SetIoFaultHookForTesting(nullptr);
  // With the hook cleared, the same file reads as its one record.
  EXPECT_EQ(ReadAllRecords(tmp / "RentUnit.Dat", 2, ReadFailure::kIgnore, &readable).size(), 1u);
  EXPECT_TRUE(readable);

  // Sparse: no disk is spent on it.
  std::filesystem::resize_file(tmp / "RentUnit.Dat", kMaxDocumentBytes + 1);
  error.clear();
  // A file one byte over kMaxDocumentBytes is refused before any of it is read.
  EXPECT_FALSE(reader.Open(tmp / "RentUnit.Dat", &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(RecordTableTest, FieldsAndRecordsMatchTheReader) {
  // Records can span lines, and the last field is an unterminated quote that runs to the end of
  // the bytes.
  const std::string bytes = "\"A1\",\"\",\"Caf\xE9\"\r\nb,c\r\n\"d";
  const RecordTable table = RecordTable::FromRecords(bytes, 3, ReadFailure::kIgnore);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.FieldsPerRecord(), 3u);
  EXPECT_EQ(table[0][2], "Caf\xC3\xA9");
  EXPECT_EQ(table.Field(1, 0), "b");
  EXPECT_EQ(table.ToRecords(), (std::vector<Record>{{"A1", "", "Caf\xC3\xA9"}, {"b", "c", "d"}}));
  EXPECT_EQ(RecordTable::FromRecords(bytes, 3, ReadFailure::kCloseAndGoOn).ToRecords(),
            (std::vector<Record>{{"A1", "", "Caf\xC3\xA9"}, {"b", "c", "d"}}));
  // With four fields per record, items flow across line ends: the second record takes "c" and "d"
  // and is padded with two empty fields.
  EXPECT_EQ(RecordTable::FromRecords(bytes, 4, ReadFailure::kIgnore).ToRecords(),
            (std::vector<Record>{{"A1", "", "Caf\xC3\xA9", "b"}, {"c", "d", "", ""}}));
  // kCloseAndGoOn drops the padded second record, leaving one.
  EXPECT_EQ(RecordTable::FromRecords(bytes, 4, ReadFailure::kCloseAndGoOn).size(), 1u);
  EXPECT_TRUE(RecordTable::FromRecords("", 3, ReadFailure::kIgnore).empty());

  std::vector<std::string> items;
  // Each view of FromItems holds one item at index 0, with a bare item's trailing blanks dropped.
  for (RecordTable::View item : RecordTable::FromItems("Mortgage \r\n\r\n\"x, y\"")) {
    items.emplace_back(item[0]);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Mortgage", "", "x, y"}));
  std::vector<std::string> lines;
  // Each view of FromLines holds one raw line; a lone line feed ends a line too.
  for (RecordTable::View line : RecordTable::FromLines("one,two\r\n\"q\"\n\r\nlast")) {
    lines.emplace_back(line[0]);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one,two", "\"q\"", "", "last"}));
}

#if defined(__SANITIZE_ADDRESS__)
// Set under the address sanitizer, detected by GCC's macro or by Clang's __has_feature.
#define TENVORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TENVORA_SANITIZED 1
#endif
#endif

// How far the resident size of a forked child rises while `read` runs: the child starts with
// a small high-water mark of its own, so earlier tests' heap does not hide the peak.
std::int64_t PeakGrowthBytes(const std::function<void()>& read) {
  int pipe_fds[2];
  // -1 means the measurement failed, because the pipe, the fork or the child did.
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    // Gives freed heap back to the system first, so that what the child inherited adds as little
    // as possible.
    malloc_trim(0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    read();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is counted in kilobytes on Linux, so it is multiplied by 1024 to get bytes.
    const std::int64_t growth = (after.ru_maxrss - before.ru_maxrss) * std::int64_t{1024};
    const ssize_t written = write(pipe_fds[1], &growth, sizeof growth);
    // _exit skips atexit handlers and stdio flushing in the child; the exit status says whether
    // all eight bytes went through the pipe.
    _exit(written == sizeof growth ? 0 : 1);
  }
  close(pipe_fds[1]);
  std::int64_t growth = -1;
  // child < 0 means fork failed, so nothing is read.
  if (child < 0 || ::read(pipe_fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(pipe_fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  // A growth value counts only when the child exited normally with status 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

// A file of `size` bytes or a little more made of `record` repeated.
std::string Repeated(std::string_view record, std::size_t size) {
  std::string bytes;
  bytes.reserve(size + record.size());
  while (bytes.size() < size) bytes += record;
  return bytes;
}

// Reading a record or list file costs a small multiple of the file however short its fields:
// a file of nothing but separators is the worst case (one empty field per byte). The units
// and tenants every window lists are read the same compact way, and so are the look-ups and
// the move-out that read them whole.
TEST(RecordTableTest, ReadingStaysWithinEightTimesTheFile) {
#ifdef TENVORA_SANITIZED
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory; resident size says nothing";
#else
  testing::TempDataDir tmp;
  const DataDir dir(tmp.Path());
  // 2 << 20 is 2,097,152 bytes (2 MiB).
  constexpr std::size_t kSize = 2 << 20;
  // A file of only commas: one empty field per byte, the worst case for a reader.
  tmp.Write("RentUnit.Dat", std::string(kSize, ','));
  // Half commas, a quarter line feeds, an eighth quotes and an eighth high bytes, which add up to
  // kSize.
  tmp.Write("RentInfo.Dat", std::string(kSize / 2, ',') + std::string(kSize / 4, '\n') +
                                std::string(kSize / 8, '"') + std::string(kSize / 8, '\xE9'));
  tmp.Write("Payee.Dat", std::string(kSize, '\n'));
  // Records with every field empty, lines of bare commas, and one tenant to move out.
  testing::TempDataDir empty;
  const DataDir empty_dir(empty.Path());
  // Twelve commas per line give 13 empty fields, one full unit record per line.
  empty.Write("RentUnit.Dat", Repeated(std::string(12, ',') + "\r\n", kSize));
  // Fourteen commas per line give 15 empty tenant fields; one named tenant is added at the end for
  // the move-out case.
  empty.Write("RentInfo.Dat", Repeated(std::string(14, ',') + "\r\n", kSize) +
                                  EncodeRecord({"A1", "1 Elm", "", "Ann Lee"}));
  // Records of a landlord's usual length.
  testing::TempDataDir normal;
  const DataDir normal_dir(normal.Path());
  normal.Write("RentUnit.Dat",
               Repeated(EncodeRecord({"A12", "1204 Maple Street", "Springfield, IL 62701", "2", "1",
                                      "No", "85000", "First Bank", "1 Bank Plaza",
                                      "Springfield, IL 62702", "Jo Agent", "555-0134",
                                      "Roof redone in spring.\r\nKey with the neighbour."}),
                        kSize));
  normal.Write(
      "RentInfo.Dat",
      Repeated(EncodeRecord({"A12", "1204 Maple Street", "Springfield, IL 62701", "Linda Kowalski",
                             "555-0101", "555-0102", "01/15/2025", "01/14/2026", "15", "900", "200",
                             "Tom", "Cat", "75", "$900.00"}),
               kSize));
  struct Case {
    const char* name;
    std::vector<std::filesystem::path> files;  // what is read, whose sizes the peak is set against
    std::function<void()> read;
  };
  const Case cases[] = {
      {"RentUnit.Dat of commas",
       {tmp / "RentUnit.Dat"},
       [&] { ReadAllRecords(dir.Resolve("RentUnit.Dat"), 13, ReadFailure::kIgnore); }},
      {"RentInfo.Dat of commas, line ends, quotes and accents",
       {tmp / "RentInfo.Dat"},
       [&] { ReadAllRecords(dir.Resolve("RentInfo.Dat"), 15, ReadFailure::kIgnore); }},
      {"a list of empty lines read by items",
       {tmp / "Payee.Dat"},
       [&] { ReadItemTable(dir.Resolve("Payee.Dat")); }},
      {"a list of empty lines read by lines",
       {tmp / "Payee.Dat"},
       [&] { ReadLineTable(dir.Resolve("Payee.Dat")); }},
      {"units of commas", {tmp / "RentUnit.Dat"}, [&] { ReadUnits(dir); }},
      {"tenants of commas, line ends, quotes and accents",
       {tmp / "RentInfo.Dat"},
       [&] { ReadTenants(dir); }},
      {"a unit saved into RentUnit.Dat of commas",
       {tmp / "RentUnit.Dat"},
       [&] {
         // Rewriting with a predicate that never matches reads the whole file and appends one
         // 13-field record.
         RewriteRecordFile(
             dir, "RentUnit.Dat", 13, [](const Record&) { return false; }, Record(13, "x"));
       }},
      {"empty units", {empty / "RentUnit.Dat"}, [&] { ReadUnits(empty_dir); }},
      {"empty tenants", {empty / "RentInfo.Dat"}, [&] { ReadTenants(empty_dir); }},
      {"usual units", {normal / "RentUnit.Dat"}, [&] { ReadUnits(normal_dir); }},
      {"usual tenants", {normal / "RentInfo.Dat"}, [&] { ReadTenants(normal_dir); }},
      {"a unit looked for among empty units",
       {empty / "RentUnit.Dat"},
       [&] { FindUnit(empty_dir, "Z9"); }},
      {"a tenant looked for by unit and by name among empty tenants",
       {empty / "RentInfo.Dat"},
       [&] {
         FindTenant(empty_dir, "Z9");
         FindTenantByName(empty_dir, "Ann Lee");
       }},
      {"the occupancy of empty units and tenants",
       {empty / "RentUnit.Dat", empty / "RentInfo.Dat"},
       [&] { OccupancyRate(empty_dir); }},
      {"the occupancy of usual units and tenants",
       {normal / "RentUnit.Dat", normal / "RentInfo.Dat"},
       [&] { OccupancyRate(normal_dir); }},
      {"a move-out from empty tenants",
       {empty / "RentInfo.Dat"},
       [&] { MoveOutTenant(empty_dir, "Ann Lee"); }},
  };
  for (const Case& c : cases) {
    // For cases that read two files, the peak is set against their combined size.
    double file_size = 0;
    for (const std::filesystem::path& file : c.files) {
      file_size += static_cast<double>(std::filesystem::file_size(file));
    }
    const std::int64_t growth = PeakGrowthBytes(c.read);
    // A negative growth means the measurement itself failed, so the test stops rather than
    // comparing ratios.
    ASSERT_GE(growth, 0) << c.name;
    const double ratio = static_cast<double>(growth) / file_size;
    // The ratio is printed even when the check passes, so that its margin shows in the output.
    std::printf("%s: peak %.1f MB for %.1f MB of files (%.1fx)\n", c.name, growth / 1048576.0,
                file_size / 1048576.0, ratio);
    EXPECT_LE(ratio, 8.0) << c.name;
  }
#endif
}

TEST(RecordWriterTest, EncodesExactBytes) {
  // Every field is quoted, fields are joined by commas, and the record ends with CRLF; a comma or
  // line break inside a field is kept.
  EXPECT_EQ(EncodeRecord({"A1", "", "x, y\r\nz"}), "\"A1\",\"\",\"x, y\r\nz\"\r\n");
  // A double quote inside a field is written as a single quote, since the reader has no escape for
  // one.
  EXPECT_EQ(EncodeRecord({"say \"hi\""}), "\"say 'hi'\"\r\n");
  // Text is written back in the files' single-byte encoding, and a character that has no
  // single-byte form is written as "?".
  EXPECT_EQ(EncodeRecord({"Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"}), "\"Caf\xE9 \x80 ?\"\r\n");
  // A bare line is written unquoted, keeping its trailing space.
  EXPECT_EQ(EncodeBareLine("Mortgage "), "Mortgage \r\n");
  EXPECT_EQ(EncodeNumberLine(0), "0\r\n");
}

TEST(RecordWriterTest, RoundTripsThroughTheReader) {
  // Quoted fields keep their padding, commas and line breaks, unlike bare items, whose trailing
  // blanks are dropped.
  Record record = {"Unit 1", "", "12 Elm St, Apt 3\r\nBack door", "  padded  ", "&Co"};
  RecordReader reader = RecordReader::FromBytes(EncodeRecord(record) + EncodeRecord(record));
  for (int i = 0; i < 2; ++i) {
    Record read;
    ASSERT_TRUE(reader.ReadRecord(read, record.size()));
    EXPECT_EQ(read, record);
  }
  // After two full records the reader is at its end, with nothing left over.
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace tenvora
