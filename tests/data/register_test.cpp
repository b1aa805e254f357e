/*
 * Checks the fixed-width transaction register against bytes built by hand. Rent.Dat holds 153-byte
 * records, UnitLink.Dat holds one 35-byte unit link per record, and Rent.IDX holds the record
 * count as a text line. Each test starts from a fresh temporary folder whose count line is
 * "0\r\n", stores records through StoreTransaction, then reads the files back both raw and through
 * ReadTransaction, ReadUnitLink, ReadRegister and the piece walkers. Several tests cut, empty or
 * replace the files to pin down how reads, stores, voids, counts and link checks behave on short,
 * missing or inconsistent data.
 */
#include "data/register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Cuts text to width bytes and fills the rest with spaces, so Pad("A1", 35) is "A1" followed by 33
// spaces. Every text field takes this form in the expected bytes below.
std::string Pad(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Lays out an amount in ten-thousandths of a dollar as eight little-endian bytes. The cast to
// uint64_t keeps the two's complement bits, so -1500000 (that is, -150 dollars) comes out with the
// same bits the signed value has.
std::string AmountBytes(int64_t ten_thousandths) {
  std::string out(8, '\0');
  auto value = static_cast<uint64_t>(ten_thousandths);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The 153 bytes the classic program writes, built by hand from the layout.
std::string RecordBytes(std::string_view payee, std::string_view type, std::string_view date,
                        int64_t amount, std::string_view memo, std::string_view category) {
  // The widths 35, 5, 20, 8, 50 and 35 add up to 153. This puts the type at byte 35, the date at
  // 40, the amount at 60, the memo at 68 and the category at 118.
  return Pad(payee, 35) + Pad(type, 5) + Pad(date, 20) + AmountBytes(amount) + Pad(memo, 50) +
         Pad(category, 35);
}

// Builds an income record with a fixed type, date and category. Dollars go through
// Money::FromDouble, so 450 becomes 4500000 ten-thousandths.
TransactionRecord Rent(std::string payee, double dollars, std::string memo = "March Payment") {
  TransactionRecord record;
  record.Payee = std::move(payee);
  record.TypeCode = "I";
  record.TransDate = "03/07/2001";
  record.Amount = Money::FromDouble(dollars);
  record.Memo = std::move(memo);
  record.Category = "Rents Received";
  return record;
}

class RegisterTest : public ::testing::Test {
 protected:
  // tmp_ is declared before dir_, so the folder exists before dir_ is built from its path. Writing
  // a zero count gives every test an empty register with no Rent.Dat or UnitLink.Dat.
  RegisterTest() : dir_(tmp_.Path()) { tmp_.Write("Rent.IDX", "0\r\n"); }

  // An ASSERT inside a helper only leaves the helper, so a failed store is reported with its
  // record number and the calling test goes on.
  void Store(int32_t n, const TransactionRecord& record, std::string_view unit = "") {
    ASSERT_TRUE(StoreTransaction(dir_, n, record, unit)) << n;
  }

  TempDataDir tmp_;
  DataDir dir_;
};

TEST_F(RegisterTest, FirstStoreWritesRecordOneAndTheCount) {
  Store(1, Rent("John Smith", 450), "A1");
  // 450 dollars shows up as 4500000 in the amount bytes. The unit id goes to its own file, not
  // into the record.
  EXPECT_EQ(tmp_.Read("Rent.Dat"), RecordBytes("John Smith", "I", "03/07/2001", 4500000,
                                               "March Payment", "Rents Received"));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("A1", 35));
  // Adding record 1 rewrites the count line, which keeps its CRLF ending.
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");
  EXPECT_EQ(ReadTransactionCount(dir_), 1);

  // Reads give fields back at their stored width; the Trimmed accessors drop the padding.
  TransactionRecord back = ReadTransaction(dir_, 1);
  EXPECT_EQ(back.Payee, Pad("John Smith", 35));  // raw, as the grid shows it
  EXPECT_EQ(back.TrimmedPayee(), "John Smith");
  EXPECT_EQ(back.TrimmedTypeCode(), "I");
  EXPECT_EQ(back.Amount, Money::FromTenThousandths(4500000));
  EXPECT_EQ(ReadUnitLink(dir_, 1).TrimmedUnitId(), "A1");
}

TEST_F(RegisterTest, TextsAreCutToWidthAndAmountsKeepTheirSign) {
  // A 40-byte payee, a 60-byte memo and a 36-byte category each exceed their widths, and each is
  // cut from the right rather than rejected.
  TransactionRecord record = Rent(std::string(40, 'P'), -150, std::string(60, 'M'));
  record.TypeCode = "Deposit";  // anything longer than five is cut too
  record.TransDate = "March 15, 2001 at noon, roughly";
  record.Category = std::string(36, 'C');
  Store(1, record, std::string(40, 'U'));
  // The date is cut after its 20th byte, and -150 dollars is stored as -1500000 in two's
  // complement.
  EXPECT_EQ(tmp_.Read("Rent.Dat"), std::string(35, 'P') + "Depos" + "March 15, 2001 at no" +
                                       AmountBytes(-1500000) + std::string(50, 'M') +
                                       std::string(35, 'C'));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), std::string(35, 'U'));
  // Reading decodes the same bytes to a negative amount, so the sign survives the round trip.
  EXPECT_EQ(ReadTransaction(dir_, 1).Amount.TenThousandths(), -1500000);
}

TEST_F(RegisterTest, TextIsWindows1252AndCutByBytesAfterConversion) {
  // 34 ASCII letters then "é€x": é and € are one byte each in Windows-1252.
  TransactionRecord record = Rent(std::string(33, 'a') + "\xC3\xA9\xE2\x82\xAC" + "x", 1);
  Store(1, record);
  std::string bytes = tmp_.Read("Rent.Dat");
  // Conversion happens before the cut. 33 letters plus two one-byte characters fill the 35 bytes
  // exactly, so the trailing x is dropped and no character is split.
  EXPECT_EQ(bytes.substr(0, 35), std::string(33, 'a') + "\xE9\x80");
  // Reading converts back, so the two characters return in their UTF-8 form. There is no padding
  // because the field is full.
  EXPECT_EQ(ReadTransaction(dir_, 1).Payee, std::string(33, 'a') + "\xC3\xA9\xE2\x82\xAC");
  // A character Windows-1252 cannot hold is stored as "?".
  Store(2, Rent("\xE2\x98\x83 Snow", 1));
  EXPECT_EQ(ReadTransaction(dir_, 2).TrimmedPayee(), "? Snow");
}

TEST_F(RegisterTest, StoringAnExistingNumberRewritesOnlyThatRecord) {
  for (int32_t n = 1; n <= 9; ++n)
    Store(n, Rent("Payee " + std::to_string(n), n), "U" + std::to_string(n));
  std::string before = tmp_.Read("Rent.Dat");
  std::string links_before = tmp_.Read("UnitLink.Dat");
  ASSERT_EQ(tmp_.Read("Rent.IDX"), "9\r\n");

  Store(5, Rent("Corrected", 55), "B2");
  std::string after = tmp_.Read("Rent.Dat");
  std::string expected = before;
  // Record 5 starts at byte 4 * 153 = 612, and its link starts at 4 * 35 = 140. Every other byte
  // must stay the same, and the count stays 9 because 5 is not past it.
  expected.replace(
      4 * 153, 153,
      RecordBytes("Corrected", "I", "03/07/2001", 550000, "March Payment", "Rents Received"));
  EXPECT_EQ(after, expected);
  std::string links = links_before;
  links.replace(4 * 35, 35, Pad("B2", 35));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), links);
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "9\r\n");
}

TEST_F(RegisterTest, VoidingFollowsThePayeeAndMemoRules) {
  Store(1, Rent(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"), 450), "A1");  // 40
  ASSERT_TRUE(VoidTransaction(dir_, 1));
  // The stored payee is already cut to 35 bytes. Voiding puts "VOIDED : " (9 bytes) in front and
  // cuts again, which leaves 26 of the letters.
  TransactionRecord once = ReadTransaction(dir_, 1);
  EXPECT_EQ(once.Payee, "VOIDED : ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The memo gains " - VOIDED : " plus the amount as it was, giving 13 + 19 = 32 bytes, while the
  // amount itself becomes zero. Type, date, category, link and count do not change.
  EXPECT_EQ(once.TrimmedMemo(), "March Payment - VOIDED : $450.00");
  EXPECT_EQ(once.TrimmedMemo().size(), 32u);
  EXPECT_EQ(once.Amount, Money());
  EXPECT_EQ(once.TrimmedTypeCode(), "I");
  EXPECT_EQ(once.TrimmedTransDate(), "03/07/2001");
  EXPECT_EQ(once.TrimmedCategory(), "Rents Received");
  EXPECT_EQ(ReadUnitLink(dir_, 1).TrimmedUnitId(), "A1");
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");

  ASSERT_TRUE(VoidTransaction(dir_, 1));
  // A second void applies both rules again to the voided record. The payee keeps 35 - 18 = 17
  // letters, and the memo notes $0.00, the amount the record had by then, for 49 bytes in all.
  EXPECT_EQ(tmp_.Read("Rent.Dat"),
            RecordBytes("VOIDED : VOIDED : ABCDEFGHIJKLMNOPQ", "I", "03/07/2001", 0,
                        "March Payment - VOIDED : $450.00 - VOIDED : $0.00", "Rents Received"));
  EXPECT_EQ(ReadTransaction(dir_, 1).TrimmedMemo().size(), 49u);
}

TEST_F(RegisterTest, VoidCutsTheMemoAtFiftyAndShowsNegativeAmounts) {
  Store(1, Rent("Refund", -150, "Deposit refund for the tenant of unit 12B"));
  ASSERT_TRUE(VoidTransaction(dir_, 1));
  // The 41-byte memo plus 20 bytes of void text makes 61 bytes, which is cut to 50. A negative
  // amount is shown with its minus sign after the dollar sign.
  EXPECT_EQ(
      ReadTransaction(dir_, 1).Memo,
      std::string("Deposit refund for the tenant of unit 12B - VOIDED : $-150.00").substr(0, 50));
}

TEST_F(RegisterTest, VoidingPastTheCountIsRefused) {
  Store(1, Rent("One", 1));
  const std::string before = tmp_.Read("Rent.Dat");
  // A number above the count, or below 1, returns false and leaves both Rent.Dat and the count
  // line untouched.
  EXPECT_FALSE(VoidTransaction(dir_, 2));
  EXPECT_FALSE(VoidTransaction(dir_, 0));
  EXPECT_EQ(tmp_.Read("Rent.Dat"), before);
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");
}

TEST_F(RegisterTest, DamagedFilesReadAsEmptyRecordsWithoutError) {
  Store(1, Rent("One", 1), "A1");
  Store(2, Rent("Two", 2), "A2");
  // Rent.Dat cut in the middle of record 2, UnitLink.Dat shorter than the count.
  std::string rent = tmp_.Read("Rent.Dat");
  // That is 223 bytes: all of record 1 and the first 70 bytes of record 2.
  tmp_.Write("Rent.Dat", rent.substr(0, 153 + 70));
  tmp_.Write("UnitLink.Dat", tmp_.Read("UnitLink.Dat").substr(0, 35));
  EXPECT_EQ(ReadTransaction(dir_, 1).TrimmedPayee(), "One");
  // A partial, missing or zero-numbered record reads as Empty instead of failing: every text is
  // spaces at full width and the amount is zero.
  EXPECT_EQ(ReadTransaction(dir_, 2), TransactionRecord::Empty());
  EXPECT_EQ(ReadTransaction(dir_, 3), TransactionRecord::Empty());
  EXPECT_EQ(ReadTransaction(dir_, 0), TransactionRecord::Empty());
  EXPECT_EQ(ReadUnitLink(dir_, 2), UnitLinkRecord::Empty());
  EXPECT_EQ(TransactionRecord::Empty().Payee, std::string(35, ' '));
  EXPECT_EQ(TransactionRecord::Empty().Amount, Money());

  // The count says 2, but only one whole record is there.
  RegisterSnapshot snapshot = ReadRegister(dir_);
  // The snapshot goes by the files, not the count line, so Count is capped at the one whole
  // record. Beyond it, Transaction and UnitLink give empty records, while Bytes gives empty
  // strings rather than padded ones.
  EXPECT_EQ(snapshot.Count(), 1);
  EXPECT_EQ(snapshot.StoredRecords(), 1);
  EXPECT_EQ(snapshot.Transaction(2), TransactionRecord::Empty());
  EXPECT_EQ(snapshot.UnitLink(2), UnitLinkRecord::Empty());
  EXPECT_TRUE(snapshot.Bytes(2).payee.empty());

  // A file whose size is no multiple of 153 still takes a store at its record's offset.
  Store(2, Rent("Two again", 2), "A2");
  // The store writes at byte 153 and replaces the 70-byte tail, so the file ends at exactly 2 *
  // 153 = 306 bytes.
  EXPECT_EQ(tmp_.Read("Rent.Dat").size(), 306u);
  EXPECT_EQ(ReadTransaction(dir_, 2).TrimmedPayee(), "Two again");
  EXPECT_EQ(ReadUnitLink(dir_, 2).TrimmedUnitId(), "A2");
}

TEST_F(RegisterTest, AStoreNeverPadsTheRegisterBeyondTheOneRecord) {
  tmp_.Write("Rent.IDX", "3\r\n");  // the count says 3, the files hold nothing
  // The count read is capped by what Rent.Dat holds, which here is nothing, so it reads 0.
  EXPECT_EQ(ReadTransactionCount(dir_), 0);
  // Storing record 4 would leave a gap of three records, so the store is refused and no Rent.Dat
  // is created. Only the next number, 1, is accepted, and the count line is then corrected to 1.
  EXPECT_FALSE(StoreTransaction(dir_, 4, Rent("Four", 4), "D4"));
  EXPECT_FALSE(tmp_.Exists("Rent.Dat"));
  Store(1, Rent("One", 1), "D4");
  EXPECT_EQ(tmp_.Read("Rent.Dat"),
            RecordBytes("One", "I", "03/07/2001", 10000, "March Payment", "Rents Received"));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");
}

TEST_F(RegisterTest, AStoreFillsUpAShortLinkFileWithBlankLinks) {
  Store(1, Rent("One", 1), "A1");
  Store(2, Rent("Two", 2), "A2");
  tmp_.Write("UnitLink.Dat", "");
  // With the link file empty, storing record 3 first writes blank links for records 1 and 2 (70
  // spaces), so the new link sits at offset 2 * 35.
  Store(3, Rent("Three", 3), "C3");
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), std::string(70, ' ') + Pad("C3", 35));
}

TEST_F(RegisterTest, TransactionCountRules) {
  struct Case {
    const char* idx;  // nullptr: no file
    int32_t count;
  };
  // Rent.Dat holds 20 whole records and half of a 21st.
  tmp_.Write("Rent.Dat", std::string(20 * 153 + 70, ' '));
  // In these cases, 12, a padded 7, a 15 followed by letters and a quoted 5 are taken as they
  // stand, and 2.6 rounds to 3. Every other case, including 0, -3 and 40000, gives 20, the number
  // of whole records in Rent.Dat.
  const Case cases[] = {
      {nullptr, 20},
      {"", 20},
      {"junk\r\n", 20},
      {"12\r\n", 12},
      {" 7 \r\n", 7},
      {"15abc\r\n", 15},
      {"-3\r\n", 20},
      {"0\r\n", 20},
      {"2.6\r\n", 3},
      {"40000\r\n", 20},
      {"1e9\r\n", 20},
      {"9999999999\r\n", 20},
      {"\"5\"\r\n", 5},
      {"\xEF\xBB\xBF"
       "5\r\n",
       20},
  };
  for (const Case& c : cases) {
    // The file is removed on every round, so the missing-file case is tested and each case starts
    // from only its own line.
    std::filesystem::remove(tmp_ / "Rent.IDX");
    if (c.idx) tmp_.Write("Rent.IDX", c.idx);
    EXPECT_EQ(ReadTransactionCount(dir_), c.count) << (c.idx ? c.idx : "<missing>");
  }
  // Writing does not check the count against Rent.Dat. A negative count is refused, and no
  // Rent.Tmp remains afterwards.
  ASSERT_TRUE(WriteTransactionCount(dir_, 40000));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "40000\r\n");
  EXPECT_FALSE(WriteTransactionCount(dir_, -1));
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
}

TEST_F(RegisterTest, NumbersAbove32767Work) {
  tmp_.Write("Rent.IDX", "32767\r\n");
  std::string empty_records;
  // Each of the 32767 records is spaces with a zero amount, which is byte for byte what Empty
  // reads as. Storing record 32768 grows the file to 32768 * 153 = 5013504 bytes and takes the
  // count past the 16-bit signed range.
  for (int i = 0; i < 32767; ++i) empty_records += RecordBytes("", "", "", 0, "", "");
  tmp_.Write("Rent.Dat", empty_records);
  Store(32768, Rent("Past the old limit", 1), "Z9");
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "32768\r\n");
  EXPECT_EQ(std::filesystem::file_size(tmp_ / "Rent.Dat"), 32768u * 153);
  EXPECT_EQ(ReadTransaction(dir_, 32768).TrimmedPayee(), "Past the old limit");
  EXPECT_EQ(ReadUnitLink(dir_, 32768).TrimmedUnitId(), "Z9");
  RegisterSnapshot snapshot = ReadRegister(dir_);
  EXPECT_EQ(snapshot.Count(), 32768);
  EXPECT_EQ(snapshot.Transaction(32768).TrimmedPayee(), "Past the old limit");
  EXPECT_EQ(snapshot.Transaction(100), TransactionRecord::Empty());
}

TEST_F(RegisterTest, RebuildUnitLinksOnlyReplacesALostFile) {
  Store(1, Rent("One", 1), "A1");
  Store(2, Rent("Two", 2), "A2");
  Store(3, Rent("Three", 3), "A3");
  tmp_.Write("UnitLink.Dat", "garbage");
  // Rebuilding is refused while UnitLink.Dat exists, even when its contents are not valid links,
  // and the file is left as it is.
  EXPECT_FALSE(RebuildUnitLinks(dir_));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), "garbage");
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  // Once the file is gone, it is rebuilt as one blank 35-byte link per counted record, 3 * 35 =
  // 105 spaces. The old unit ids are not recovered.
  ASSERT_TRUE(RebuildUnitLinks(dir_));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), std::string(105, ' '));
}

TEST_F(RegisterTest, VerifyUnitLinksBlanksLinksToUnitsThatAreGone) {
  // Two units, one per quoted line of 13 fields, with the id as the first field. The second id
  // carries a trailing space.
  tmp_.Write("RentUnit.Dat",
             "\"A1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
             "\"B2 \",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  Store(1, Rent("One", 1), "A1");
  Store(2, Rent("Two", 2), "Gone");
  Store(3, Rent("Three", 3), "");
  Store(4, Rent("Four", 4), "a1");  // case counts
  Store(5, Rent("Five", 5), "B2 ");
  std::string links = tmp_.Read("UnitLink.Dat") + Pad("Past", 35);  // a link past the count
  tmp_.Write("UnitLink.Dat", links);

  // Only "Gone" and "a1" are cleared, so the count is 2. The blank link needs nothing, "a1" fails
  // because case is compared, and "B2 " matches because trailing spaces are ignored. The link past
  // the count is left alone.
  VerifyUnitLinksResult result = VerifyUnitLinks(dir_);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.units_unreadable);
  EXPECT_EQ(result.links_cleared, 2);
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("A1", 35) + Pad("", 35) + Pad("", 35) + Pad("", 35) +
                                           Pad("B2", 35) + Pad("Past", 35));
}

TEST_F(RegisterTest, VerifyUnitLinksChangesNothingWhenUnitsCannotBeRead) {
  Store(1, Rent("One", 1), "A1");
  std::string links = tmp_.Read("UnitLink.Dat");
  // In the first round RentUnit.Dat was never written, and in the second it is a folder. Both
  // rounds report the units as unreadable and clear nothing, rather than treating every link as
  // gone.
  for (bool folder : {false, true}) {
    if (folder) std::filesystem::create_directory(tmp_ / "RentUnit.Dat");
    VerifyUnitLinksResult result = VerifyUnitLinks(dir_);
    EXPECT_TRUE(result.units_unreadable) << folder;
    EXPECT_EQ(result.links_cleared, 0);
    EXPECT_EQ(tmp_.Read("UnitLink.Dat"), links);
  }
}

TEST_F(RegisterTest, VerifyUnitLinksMatchesUnitIdsLongerThanTheLink) {
  std::string long_id(40, 'L');
  tmp_.Write("RentUnit.Dat",
             "\"" + long_id + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  Store(1, Rent("One", 1), long_id);
  // The link keeps only 35 of the 40 letters, yet it still matches the longer id, so nothing is
  // cleared.
  EXPECT_EQ(VerifyUnitLinks(dir_).links_cleared, 0);
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), std::string(35, 'L'));
}

TEST_F(RegisterTest, SnapshotGivesTheSameRecordsAsSingleReads) {
  for (int32_t n = 1; n <= 20; ++n) {
    // Amounts of n * 1.25 dollars and alternating type codes make each record differ; record 3 has
    // 3.75 and type I.
    TransactionRecord record = Rent("Payee " + std::to_string(n), n * 1.25);
    record.TypeCode = n % 2 ? "I" : "E";
    Store(n, record, "U" + std::to_string(n % 3));
  }
  RegisterSnapshot snapshot = ReadRegister(dir_);
  ASSERT_EQ(snapshot.Count(), 20);
  // Numbers 0 and 21 lie outside the register, so the snapshot must also agree with single reads
  // on the empty records.
  for (int32_t n = 0; n <= 21; ++n) {
    EXPECT_EQ(snapshot.Transaction(n), ReadTransaction(dir_, n)) << n;
    EXPECT_EQ(snapshot.UnitLink(n), ReadUnitLink(dir_, n)) << n;
  }
  TransactionBytes bytes = snapshot.Bytes(3);
  EXPECT_EQ(bytes.payee, Pad("Payee 3", 35));
  EXPECT_EQ(bytes.type_code, "I    ");
  EXPECT_EQ(bytes.amount, Money::FromDouble(3.75));
}

TEST_F(RegisterTest, ARangeOfRecordsReadsAsSingleReadsDo) {
  for (int32_t n = 1; n <= 10; ++n)
    Store(n, Rent("Payee " + std::to_string(n), n), "U" + std::to_string(n));
  // Record 10 cut short and its link lost: both read empty, as do numbers past the files.
  tmp_.Write("Rent.Dat", tmp_.Read("Rent.Dat").substr(0, 9 * 153 + 40));
  tmp_.Write("UnitLink.Dat", tmp_.Read("UnitLink.Dat").substr(0, 9 * 35));
  // Each pair is a first record and a record count. The pair 8, 5 runs past the files, and 12, 2
  // lies wholly beyond them.
  const std::pair<int32_t, int32_t> ranges[] = {{1, 10}, {4, 3}, {8, 5}, {12, 2}, {1, 1}};
  for (const auto& [first, n] : ranges) {
    RegisterSnapshot block = ReadRegisterRecords(dir_, first, n);
    ASSERT_EQ(block.Count(), n) << first;
    for (int32_t i = 1; i <= n; ++i) {
      // Positions are 1-based within the block, so position i is register record first + i - 1.
      EXPECT_EQ(block.Transaction(i), ReadTransaction(dir_, first + i - 1)) << first << "+" << i;
      EXPECT_EQ(block.UnitLink(i), ReadUnitLink(dir_, first + i - 1)) << first << "+" << i;
    }
  }
  // Position 2 of the block that starts at 4 is record 5.
  EXPECT_EQ(ReadRegisterRecords(dir_, 4, 3).Bytes(2).payee, Pad("Payee 5", 35));
  // Of records 8 to 12, only 8 and 9 are whole in Rent.Dat.
  EXPECT_EQ(ReadRegisterRecords(dir_, 8, 5).StoredRecords(), 2);
  EXPECT_TRUE(ReadRegisterRecords(dir_, 10, 1).Bytes(1).payee.empty());

  std::filesystem::remove(tmp_.Path() / "Rent.Dat");
  // Without Rent.Dat no records are stored, yet links are still read from UnitLink.Dat.
  EXPECT_EQ(ReadRegisterRecords(dir_, 1, 4).StoredRecords(), 0);
  EXPECT_EQ(ReadRegisterRecords(dir_, 1, 4).UnitLink(2).TrimmedUnitId(), "U2");
}

TEST_F(RegisterTest, PiecesGiveTheWholeRegisterInOrder) {
  for (int32_t n = 1; n <= 11; ++n)
    Store(n, Rent("Payee " + std::to_string(n), n), "U" + std::to_string(n));
  // Links 1 to 7 remain, so with links on, the pieces must show blank links from record 8 on.
  tmp_.Write("UnitLink.Dat", tmp_.Read("UnitLink.Dat").substr(0, 7 * 35));  // links 8.. lost
  const RegisterSnapshot whole = ReadRegister(dir_);
  // Piece sizes below, equal to and above the 11 records, up to 2048, must all give the same
  // records in order.
  for (int32_t size : {1, 3, 4, 11, 2048}) {
    for (bool with_links : {true, false}) {
      int32_t next = 1;
      // The callback gets each piece and the register number of its first record. next checks that
      // pieces follow one another with no gap or overlap, and the call returns the record count,
      // 11.
      const int32_t count = ForEachRegisterPiece(
          dir_, with_links,
          [&](const RegisterSnapshot& piece, int32_t first) {
            EXPECT_EQ(first, next);
            for (int32_t i = 1; i <= piece.Count(); ++i) {
              EXPECT_EQ(piece.Transaction(i), whole.Transaction(first + i - 1)) << size;
              EXPECT_EQ(piece.UnitLink(i),
                        with_links ? whole.UnitLink(first + i - 1) : UnitLinkRecord::Empty());
            }
            next += piece.Count();
          },
          size);
      EXPECT_EQ(count, 11);
      EXPECT_EQ(next, 12) << size;
    }
  }
}

// A stretch of the register walked on its own gives exactly its records, in pieces from its
// first, whatever its bounds: past the count, before record 1, a single record, none.
TEST_F(RegisterTest, StretchesGiveTheirRecordsInPieces) {
  for (int32_t n = 1; n <= 11; ++n)
    Store(n, Rent("Payee " + std::to_string(n), n), "U" + std::to_string(n));
  const RegisterSnapshot whole = ReadRegister(dir_);
  struct Case {
    int32_t first, last, piece;
    int32_t from, to;  // the records visited
  };
  // Each case gives the stretch's first and last record, the largest piece size, and the records
  // expected. 5 to 100 stops at the count of 11, 0 to 2 starts at record 1, and 9 to 8 visits
  // nothing, which leaves next at 9.
  const Case cases[] = {{1, 11, 3, 1, 11},      {4, 4, 2, 4, 4}, {3, 10, 4, 3, 10},
                        {5, 100, 3, 5, 11},     {0, 2, 1, 1, 2}, {9, 8, 4, 9, 8},
                        {11, 11, 2048, 11, 11}, {6, 9, 2, 6, 9}};
  for (const Case& c : cases) {
    int32_t next = c.from;
    std::string error;
    // The 11 here is the register count that the stretch is clipped to; none of these cases sets
    // an error text.
    ForEachRegisterPieceIn(
        dir_, true, c.first, c.last, 11,
        [&](const RegisterSnapshot& piece, int32_t first) {
          EXPECT_EQ(first, next);
          EXPECT_LE(piece.Count(), c.piece);
          for (int32_t i = 1; i <= piece.Count(); ++i) {
            EXPECT_EQ(piece.Transaction(i), whole.Transaction(first + i - 1));
            EXPECT_EQ(piece.UnitLink(i), whole.UnitLink(first + i - 1));
          }
          next += piece.Count();
        },
        c.piece, &error);
    EXPECT_EQ(next, c.to + 1) << c.first << "…" << c.last << " by " << c.piece;
    EXPECT_EQ(error, "");
  }
}

}  // namespace
}  // namespace tenvora
