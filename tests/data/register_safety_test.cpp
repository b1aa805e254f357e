// The register under damaged count files, unreadable files, interrupted changes and a second
// copy of the program: every change either happens whole or leaves the bytes as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/file_store.h"
#include "data/folder_lock.h"
#include "data/io_faults.h"
#include "data/register.h"
#include "data/register_journal.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

TransactionRecord Entry(std::string payee, double dollars) {
  TransactionRecord record;
  record.Payee = std::move(payee);
  record.TypeCode = "I";
  record.TransDate = "03/07/2001";
  record.Amount = Money::FromDouble(dollars);
  record.Memo = "Memo";
  record.Category = "Rents Received";
  return record;
}

std::string Link(std::string_view id) { return EncodeUnitLinkRecord(id); }

// Three transactions with their links and a clean count.
class RegisterSafetyTest : public ::testing::Test {
 protected:
  RegisterSafetyTest() : dir_(tmp_.Path()) {
    for (int n = 1; n <= 3; ++n) {
      rent_ += EncodeTransactionRecord(Entry("Payee " + std::to_string(n), n));
      links_ += Link("A" + std::to_string(n));
    }
    tmp_.Write("Rent.Dat", rent_);
    tmp_.Write("UnitLink.Dat", links_);
    tmp_.Write("Rent.IDX", "3\r\n");
  }
  ~RegisterSafetyTest() override { SetRegisterStepHookForTesting(nullptr); }

  // The three files as they stand ("<missing>" for one that cannot be read as a file).
  std::string Files() const {
    return tmp_.Read("Rent.Dat") + "|" + tmp_.Read("UnitLink.Dat") + "|" + tmp_.Read("Rent.IDX");
  }

  TempDataDir tmp_;
  DataDir dir_;
  std::string rent_;
  std::string links_;
};

// Fails every call of `call` on the file named `name` with `error`, until destroyed.
class FailingCall {
 public:
  FailingCall(IoCall call, std::string name, int error = EIO) {
    SetIoFaultHookForTesting([=](IoCall made, const std::filesystem::path& path) {
      return made == call && path.filename() == name ? error : 0;
    });
  }
  ~FailingCall() { SetIoFaultHookForTesting(nullptr); }
  FailingCall(const FailingCall&) = delete;
  FailingCall& operator=(const FailingCall&) = delete;
};

enum class Damage {
  kIdxJunk,
  kIdxByteOrderMark,
  kIdxMissing,
  kIdxUnreadable,
  kLinksUnreadable,
  kRentSizeUnknown,  // stat and fstat of Rent.Dat fail
  kRentReadFails,    // every read of Rent.Dat fails
};
enum class Change { kStore, kCorrect, kVoid, kRebuildLinks };

TEST_F(RegisterSafetyTest, EveryChangeOverEveryDamagedFile) {
  const std::string new_record = EncodeTransactionRecord(Entry("New", 9));
  const std::string voided = EncodeTransactionRecord(VoidedRecord(Entry("Payee 2", 2)));
  for (Damage damage :
       {Damage::kIdxJunk, Damage::kIdxByteOrderMark, Damage::kIdxMissing, Damage::kIdxUnreadable,
        Damage::kLinksUnreadable, Damage::kRentSizeUnknown, Damage::kRentReadFails}) {
    for (Change change : {Change::kStore, Change::kCorrect, Change::kVoid, Change::kRebuildLinks}) {
      TempDataDir tmp;
      DataDir dir(tmp.Path());
      tmp.Write("Rent.Dat", rent_);
      tmp.Write("UnitLink.Dat", links_);
      switch (damage) {
        case Damage::kIdxJunk:
          tmp.Write("Rent.IDX", "junk\r\n");
          break;
        case Damage::kIdxByteOrderMark:
          tmp.Write("Rent.IDX",
                    "\xEF\xBB\xBF"
                    "3\r\n");
          break;
        case Damage::kIdxMissing:
          break;
        case Damage::kIdxUnreadable:
          std::filesystem::create_directory(tmp / "Rent.IDX");
          break;
        case Damage::kLinksUnreadable:
          tmp.Write("Rent.IDX", "3\r\n");
          std::filesystem::remove(tmp / "UnitLink.Dat");
          std::filesystem::create_directory(tmp / "UnitLink.Dat");
          break;
        case Damage::kRentSizeUnknown:
        case Damage::kRentReadFails:
          tmp.Write("Rent.IDX", "3\r\n");
          break;
      }
      // A rebuild is only ever asked for a lost link file.
      if (change == Change::kRebuildLinks && damage != Damage::kLinksUnreadable) {
        std::filesystem::remove(tmp / "UnitLink.Dat");
      }
      const std::string links_before = tmp.Read("UnitLink.Dat");
      const std::string idx_before = tmp.Read("Rent.IDX");

      SaveResult result;
      std::string rent = rent_, links = links_before;
      std::optional<FailingCall> fault;
      if (damage == Damage::kRentSizeUnknown) fault.emplace(IoCall::kStat, "Rent.Dat");
      if (damage == Damage::kRentReadFails) fault.emplace(IoCall::kRead, "Rent.Dat");
      switch (change) {
        case Change::kStore:
          result = StoreTransaction(dir, 4, Entry("New", 9), "A4");
          rent += new_record;
          links += Link("A4");
          break;
        case Change::kCorrect:
          result = StoreTransaction(dir, 2, Entry("New", 9), "B2");
          rent.replace(153, 153, new_record);
          if (links.size() == links_.size()) links.replace(35, 35, Link("B2"));
          break;
        case Change::kVoid:
          result = VoidTransaction(dir, 2);
          rent.replace(153, 153, voided);
          break;
        case Change::kRebuildLinks:
          result = RebuildUnitLinks(dir);
          links = std::string(105, ' ');
          break;
      }
      fault.reset();
      const std::string where = "damage " + std::to_string(static_cast<int>(damage)) + ", change " +
                                std::to_string(static_cast<int>(change));
      // A count that cannot be read or learned stops every change; links that cannot be read
      // stop every change that writes them (the void touches no link); a record that cannot
      // be read stops its void and its correction (what it replaces must be kept, so that a
      // change failing part way can be taken back).
      const bool refused = damage == Damage::kIdxUnreadable || damage == Damage::kRentSizeUnknown ||
                           (damage == Damage::kLinksUnreadable && change != Change::kVoid) ||
                           (damage == Damage::kRentReadFails &&
                            (change == Change::kVoid || change == Change::kCorrect));
      EXPECT_EQ(result.ok, !refused) << where << ": " << result.error;
      if (refused) {
        EXPECT_FALSE(result.error.empty()) << where;
        if (damage == Damage::kRentSizeUnknown || damage == Damage::kRentReadFails) {
          EXPECT_NE(result.error.find("Rent.Dat"), std::string::npos) << where << result.error;
        }
        EXPECT_EQ(tmp.Read("Rent.Dat"), rent_) << where;
        EXPECT_EQ(tmp.Read("UnitLink.Dat"), links_before) << where;
        EXPECT_EQ(tmp.Read("Rent.IDX"), idx_before) << where;
        EXPECT_TRUE(damage != Damage::kIdxUnreadable ||
                    std::filesystem::is_directory(tmp / "Rent.IDX"))
            << where;
      } else {
        EXPECT_EQ(tmp.Read("Rent.Dat"), rent) << where;
        EXPECT_EQ(tmp.Read("UnitLink.Dat"), links) << where;
        // The count comes back written cleanly.
        EXPECT_EQ(tmp.Read("Rent.IDX"), change == Change::kStore ? "4\r\n" : "3\r\n") << where;
      }
      EXPECT_FALSE(tmp.Exists("Rent.Jnl")) << where;
    }
  }
}

TEST_F(RegisterSafetyTest, ARentDatOfUnknownSizeMakesTheRegisterUnreadable) {
  {
    FailingCall fault(IoCall::kStat, "Rent.Dat");
    const TransactionCountState state = ReadTransactionCountState(dir_);
    EXPECT_FALSE(state.readable);
    EXPECT_NE(state.error.find("Rent.Dat"), std::string::npos) << state.error;
  }
  // A folder where Rent.Dat belongs has no size in records either.
  std::filesystem::remove(tmp_ / "Rent.Dat");
  std::filesystem::create_directory(tmp_ / "Rent.Dat");
  EXPECT_FALSE(ReadTransactionCountState(dir_).readable);
  // A missing one is an empty register.
  std::filesystem::remove(tmp_ / "Rent.Dat");
  const TransactionCountState empty = ReadTransactionCountState(dir_);
  EXPECT_TRUE(empty.readable);
  EXPECT_EQ(empty.count, 0);
}

TEST_F(RegisterSafetyTest, TheWalkReportsAFailedReadAndStopsThere) {
  struct Case {
    const char* what;
    IoCall call;
    const char* file;
    int visits;  // pieces of one record visited before the walk stopped
  };
  for (const Case& c : {Case{"Rent.Dat unreadable", IoCall::kRead, "Rent.Dat", 0},
                        Case{"Rent.Dat unmeasured", IoCall::kStat, "Rent.Dat", 0},
                        Case{"links unreadable", IoCall::kRead, "UnitLink.Dat", 0},
                        Case{"links do not open", IoCall::kOpen, "UnitLink.Dat", 0}}) {
    int visits = 0;
    std::string error;
    {
      FailingCall fault(c.call, c.file);
      ForEachRegisterPiece(
          dir_, true, [&](const RegisterSnapshot&, int32_t) { ++visits; }, 1, &error);
    }
    EXPECT_EQ(visits, c.visits) << c.what;
    EXPECT_NE(error.find(c.file), std::string::npos) << c.what << ": " << error;
  }

  // A read failing part way: the pieces before it were visited, none after.
  static int reads;
  reads = 0;
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "Rent.Dat" && ++reads == 2 ? EIO : 0;
  });
  int visits = 0;
  std::string error;
  ForEachRegisterPiece(
      dir_, false, [&](const RegisterSnapshot&, int32_t) { ++visits; }, 1, &error);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(visits, 1);
  EXPECT_NE(error.find("Rent.Dat"), std::string::npos) << error;

  // The whole-register read and the block reader say so too.
  {
    FailingCall fault(IoCall::kRead, "UnitLink.Dat");
    std::string whole_error;
    ReadRegister(dir_, true, &whole_error);
    EXPECT_NE(whole_error.find("UnitLink.Dat"), std::string::npos) << whole_error;
    std::string block_error;
    EXPECT_TRUE(ReadRegisterRecords(dir_, 1, 3, &block_error).UnitLink(1).TrimmedUnitId().empty());
    EXPECT_NE(block_error.find("UnitLink.Dat"), std::string::npos) << block_error;
  }

  // A lost link file is links read blank, not a failure.
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  error.clear();
  visits = 0;
  ForEachRegisterPiece(
      dir_, true, [&](const RegisterSnapshot&, int32_t) { ++visits; }, 1, &error);
  EXPECT_EQ(visits, 3);
  EXPECT_TRUE(error.empty()) << error;
}

// A sparse file of 2^40 bytes: reading it whole would ask for a terabyte.
void MakeHuge(const std::filesystem::path& path) {
  std::filesystem::resize_file(path, std::uintmax_t{1} << 40);
}

TEST_F(RegisterSafetyTest, HugeRegisterFilesAreReadOnlyAsFarAsTheCount) {
  MakeHuge(tmp_ / "UnitLink.Dat");
  tmp_.Write("RentUnit.Dat",
             "\"A1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  // The links of the three transactions are checked (A2 and A3 name no unit); the bytes past
  // them are no transaction's: neither refused nor read, and left as they are.
  const VerifyUnitLinksResult verified = VerifyUnitLinks(dir_);
  EXPECT_TRUE(verified.ok) << verified.error;
  EXPECT_EQ(verified.links_cleared, 2);
  EXPECT_EQ(std::filesystem::file_size(tmp_ / "UnitLink.Dat"), std::uintmax_t{1} << 40);
  EXPECT_EQ(ReadRegister(dir_).UnitLink(1).TrimmedUnitId(), "A1");
  EXPECT_EQ(ReadRegister(dir_).UnitLink(2).TrimmedUnitId(), "");
  EXPECT_EQ(ReadRegister(dir_).UnitLink(3).TrimmedUnitId(), "");

  MakeHuge(tmp_ / "UnitLink.Dat");
  MakeHuge(tmp_ / "Rent.Dat");
  std::string error;
  const RegisterSnapshot snapshot = ReadRegister(dir_, true, &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(snapshot.Count(), 3);
  EXPECT_EQ(snapshot.Transaction(2).TrimmedPayee(), "Payee 2");
}

TEST_F(RegisterSafetyTest, AJournalWritingPastItsFileIsNotApplied) {
  const std::string old_files = Files();
  for (const RegisterWrite& write :
       {RegisterWrite{RegisterFile::kRentDat, std::uint64_t{1} << 40,
                      EncodeTransactionRecord(Entry("Far", 1))},
        RegisterWrite{RegisterFile::kUnitLinkDat, std::uint64_t{1} << 40, Link("Z")},
        // Two records past the end: a store adds one at most.
        RegisterWrite{RegisterFile::kRentDat, 4 * 153, EncodeTransactionRecord(Entry("Gap", 1))},
        RegisterWrite{RegisterFile::kRentIdx, 5, "4\r\n"}}) {
    tmp_.Write("Rent.Jnl", EncodeRegisterJournal({write}));
    const TransactionCountState state = ReadTransactionCountState(dir_);
    EXPECT_TRUE(state.settled) << write.offset << state.error;
    EXPECT_EQ(Files(), old_files) << write.offset;
    EXPECT_EQ(std::filesystem::file_size(tmp_ / "Rent.Dat"), 3u * 153) << write.offset;
    EXPECT_FALSE(tmp_.Exists("Rent.Jnl")) << write.offset;
  }
  // The record right after the last is what a store writes: applied.
  tmp_.Write("Rent.Jnl", EncodeRegisterJournal({{RegisterFile::kRentDat, 3 * 153,
                                                 EncodeTransactionRecord(Entry("Next", 1))}}));
  ASSERT_TRUE(RecoverRegister(dir_));
  EXPECT_EQ(std::filesystem::file_size(tmp_ / "Rent.Dat"), 4u * 153);
}

TEST_F(RegisterSafetyTest, VerifyingLinksThatCannotBeReadIsAFailure) {
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  std::filesystem::create_directory(tmp_ / "UnitLink.Dat");
  tmp_.Write("RentUnit.Dat",
             "\"A1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  VerifyUnitLinksResult result = VerifyUnitLinks(dir_);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  // No link file at all is nothing to check.
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  EXPECT_TRUE(VerifyUnitLinks(dir_).ok);
}

TEST_F(RegisterSafetyTest, AHugeCountNeitherPadsNorAllocates) {
  for (const char* idx : {"1e9\r\n", "2147483646\r\n"}) {
    tmp_.Write("Rent.IDX", idx);
    EXPECT_EQ(ReadTransactionCount(dir_), 3) << idx;
    EXPECT_EQ(ReadRegister(dir_).Count(), 3) << idx;
    EXPECT_FALSE(StoreTransaction(dir_, 1000, Entry("Far", 1), "")) << idx;
    ASSERT_TRUE(StoreTransaction(dir_, 4, Entry("Next", 1), "")) << idx;
    EXPECT_EQ(std::filesystem::file_size(tmp_ / "Rent.Dat"), 4u * 153) << idx;
    EXPECT_EQ(tmp_.Read("Rent.IDX"), "4\r\n");
    tmp_.Write("Rent.Dat", rent_);
  }
}

// Stops a change at each of its steps, as a crash would, then starts again: the register is
// the old one when the journal never got written, else the new one, and never a mix.
TEST_F(RegisterSafetyTest, AChangeStoppedAtAnyStepIsWholeAfterRecovery) {
  static std::string stop_at;
  const std::string old_files = Files();
  std::string new_files;
  {
    TempDataDir other;
    other.Write("Rent.Dat", rent_);
    other.Write("UnitLink.Dat", links_);
    other.Write("Rent.IDX", "3\r\n");
    ASSERT_TRUE(StoreTransaction(DataDir(other.Path()), 4, Entry("New", 9), "A4"));
    new_files =
        other.Read("Rent.Dat") + "|" + other.Read("UnitLink.Dat") + "|" + other.Read("Rent.IDX");
  }
  for (const char* step : {"journal", "UnitLink.Dat", "Rent.Dat", "Rent.IDX", "remove"}) {
    tmp_.Write("Rent.Dat", rent_);
    tmp_.Write("UnitLink.Dat", links_);
    tmp_.Write("Rent.IDX", "3\r\n");
    stop_at = step;
    SetRegisterStepHookForTesting([](std::string_view name) { return name != stop_at; });
    SaveResult stopped = StoreTransaction(dir_, 4, Entry("New", 9), "A4");
    SetRegisterStepHookForTesting(nullptr);
    EXPECT_FALSE(stopped) << step;
    EXPECT_EQ(tmp_.Exists("Rent.Jnl"), stop_at != "journal") << step;
    // The next start settles it (readers do too, before they read).
    ASSERT_TRUE(RecoverRegister(dir_)) << step;
    EXPECT_EQ(Files(), stop_at == "journal" ? old_files : new_files) << step;
    EXPECT_FALSE(tmp_.Exists("Rent.Jnl")) << step;
  }
}

TEST_F(RegisterSafetyTest, AJournalCutShortIsThrownAwayAndAWholeOneApplied) {
  const std::vector<RegisterWrite> writes = {
      {RegisterFile::kUnitLinkDat, 35, Link("Z9")},
      {RegisterFile::kRentDat, 153, EncodeTransactionRecord(Entry("Changed", 5))},
      {RegisterFile::kRentIdx, 0, "3\r\n"}};
  const std::string journal = EncodeRegisterJournal(writes);
  ASSERT_EQ(DecodeRegisterJournal(journal), writes);
  const std::string old_files = Files();
  for (std::size_t length = 0; length < journal.size(); ++length) {
    tmp_.Write("Rent.Jnl", journal.substr(0, length));
    ASSERT_TRUE(RecoverRegister(dir_)) << length;
    ASSERT_EQ(Files(), old_files) << length;
    ASSERT_FALSE(tmp_.Exists("Rent.Jnl")) << length;
  }
  std::string flipped = journal;
  flipped[20] ^= 1;
  EXPECT_FALSE(DecodeRegisterJournal(flipped));

  tmp_.Write("Rent.Jnl", journal);
  EXPECT_EQ(ReadTransaction(dir_, 2).TrimmedPayee(), "Changed");  // a read settles it first
  EXPECT_EQ(ReadUnitLink(dir_, 2).TrimmedUnitId(), "Z9");
  EXPECT_FALSE(tmp_.Exists("Rent.Jnl"));
}

TEST_F(RegisterSafetyTest, AJournalThatCannotBeReadStopsEveryChange) {
  std::filesystem::create_directory(tmp_ / "Rent.Jnl");
  const std::string before = Files();
  EXPECT_FALSE(StoreTransaction(dir_, 4, Entry("New", 9), "A4"));
  EXPECT_FALSE(VoidTransaction(dir_, 1));
  EXPECT_EQ(Files(), before);
}

// Cuts every write at a small file size, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

// A run of new transactions and the record file that changes with them (here the schedule)
// land together or not at all, wherever the change stops; a full disk part way takes it all
// back.
TEST_F(RegisterSafetyTest, NewTransactionsAndTheirCompanionFileAreOneChange) {
  static std::string stop_at;
  const std::vector<NewTransaction> added = {{Entry("Mortgage", 1250), "A1"},
                                             {Entry("Laundry", 40.5), ""}};
  const std::vector<CompanionFileChange> schedule = {
      {RegisterFile::kScheduleDat, "\"1\",\"E\",\"Mortgage\"\r\n"}};
  tmp_.Write("Schedule.Dat", "\"1\",\"E\",\"Old\"\r\n");
  auto all = [&] { return Files() + "|" + tmp_.Read("Schedule.Dat"); };
  const std::string old_files = all();
  std::string new_files;
  {
    int32_t first = 0;
    ASSERT_TRUE(StoreNewTransactions(dir_, added, schedule, &first));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(ReadTransactionCount(dir_), 5);
    EXPECT_EQ(ReadTransaction(dir_, 5).TrimmedPayee(), "Laundry");
    EXPECT_EQ(ReadUnitLink(dir_, 4).TrimmedUnitId(), "A1");
    EXPECT_EQ(tmp_.Read("Schedule.Dat"), schedule[0].bytes);
    new_files = all();
  }
  for (const char* step :
       {"journal", "UnitLink.Dat", "Rent.Dat", "Schedule.Dat", "Rent.IDX", "remove"}) {
    tmp_.Write("Rent.Dat", rent_);
    tmp_.Write("UnitLink.Dat", links_);
    tmp_.Write("Rent.IDX", "3\r\n");
    tmp_.Write("Schedule.Dat", "\"1\",\"E\",\"Old\"\r\n");
    stop_at = step;
    SetRegisterStepHookForTesting([](std::string_view name) { return name != stop_at; });
    EXPECT_FALSE(StoreNewTransactions(dir_, added, schedule)) << step;
    SetRegisterStepHookForTesting(nullptr);
    ASSERT_TRUE(RecoverRegister(dir_)) << step;
    EXPECT_EQ(all(), stop_at == "journal" ? old_files : new_files) << step;
  }

  tmp_.Write("Rent.Dat", rent_);
  tmp_.Write("UnitLink.Dat", links_);
  tmp_.Write("Rent.IDX", "3\r\n");
  tmp_.Write("Schedule.Dat", "\"1\",\"E\",\"Old\"\r\n");
  {
    FileSizeLimit limit(3 * 153 + 200);
    EXPECT_FALSE(StoreNewTransactions(dir_, added, schedule));
  }
  ASSERT_TRUE(RecoverRegister(dir_));
  EXPECT_EQ(all(), old_files);

  // Only the files that belong with the register can ride along.
  EXPECT_FALSE(StoreNewTransactions(dir_, added, {{RegisterFile::kRentIdx, "9\r\n"}}));
  EXPECT_EQ(all(), old_files);
}

// A failing system call anywhere in a change, the journal's own included: reported failed,
// the change is not there after a restart; reported made, it is there whole. A change that
// could not be taken back stays in its journal and is reported made, never failed, since the
// next read of the register finishes it.
TEST_F(RegisterSafetyTest, AFailingCallAnywhereIsEitherNothingOrTheWholeChange) {
  const std::vector<NewTransaction> added = {{Entry("Mortgage", 1250), "A1"}};
  const std::vector<CompanionFileChange> schedule = {
      {RegisterFile::kScheduleDat, "\"1\",\"E\",\"Mortgage\"\r\n"}};
  auto all = [&] { return Files() + "|" + tmp_.Read("Schedule.Dat"); };
  auto reset = [&] {
    tmp_.Write("Rent.Dat", rent_);
    tmp_.Write("UnitLink.Dat", links_);
    tmp_.Write("Rent.IDX", "3\r\n");
    tmp_.Write("Schedule.Dat", "\"1\",\"E\",\"Old\"\r\n");
  };
  reset();
  const std::string old_files = all();
  ASSERT_TRUE(StoreNewTransactions(dir_, added, schedule));
  const std::string new_files = all();

  struct Case {
    IoCall call;
    const char* file;
    bool made;
  };
  for (const Case& c : {
           Case{IoCall::kOpen, "Rent.Jnl", false}, Case{IoCall::kWrite, "Rent.Jnl", false},
           Case{IoCall::kSync, "Rent.Jnl", false}, Case{IoCall::kClose, "Rent.Jnl", false},
           Case{IoCall::kRead, "Schedule.Dat", false},  // its old bytes cannot be kept
           Case{IoCall::kWrite, "Rent.Dat", false},     // taken back
           Case{IoCall::kWrite, "UnitLink.Dat", false},
           Case{IoCall::kSync, "Rent.Dat", true},  // cannot be taken back either
           Case{IoCall::kRename, "Schedule.Dat", true},
           Case{IoCall::kUnlink, "Rent.Jnl", true},  // made, the journal left over
       }) {
    const std::string where = std::string(c.file) + " call " + std::to_string(int(c.call));
    reset();
    SaveResult result;
    {
      FailingCall fault(c.call, c.file);
      result = StoreNewTransactions(dir_, added, schedule);
    }
    EXPECT_EQ(result.ok, c.made) << where << ": " << result.error;
    if (result.ok) {
      EXPECT_FALSE(result.warning.empty()) << where;
    } else {
      EXPECT_FALSE(result.error.empty()) << where;
    }
    ASSERT_TRUE(RecoverRegister(dir_)) << where;  // the next start, the disk well again
    EXPECT_EQ(all(), c.made ? new_files : old_files) << where;
    EXPECT_FALSE(tmp_.Exists("Rent.Jnl")) << where;
  }

  // The folder flush that makes the journal last fails: nothing is made.
  reset();
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  EXPECT_FALSE(StoreNewTransactions(dir_, added, schedule));
  SetIoFaultHookForTesting(nullptr);
  ASSERT_TRUE(RecoverRegister(dir_));
  EXPECT_EQ(all(), old_files);
}

TEST_F(RegisterSafetyTest, AFailedAppendLeavesTheFileAsItWas) {
  const std::string before = "\"Old\",\"Tenant\"\r\n";
  tmp_.Write("OldRent.dat", before);
  std::string error;
  {
    FileSizeLimit limit(before.size() + 10);
    EXPECT_FALSE(AppendToFile(tmp_ / "OldRent.dat", std::string(100, 'x'), &error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(tmp_.Read("OldRent.dat"), before);
  // The next append starts on a clean record boundary.
  ASSERT_TRUE(AppendToFile(tmp_ / "OldRent.dat", "\"Next\"\r\n"));
  EXPECT_EQ(tmp_.Read("OldRent.dat"), before + "\"Next\"\r\n");
}

TEST_F(RegisterSafetyTest, AStoreOnAFullDiskChangesNothing) {
  const std::string before = Files();
  {
    FileSizeLimit limit(3 * 153 + 20);
    EXPECT_FALSE(StoreTransaction(dir_, 4, Entry("New", 9), "A4"));
  }
  ASSERT_TRUE(RecoverRegister(dir_));
  EXPECT_EQ(Files(), before);
}

TEST(DataFolderLockTest, OneCopyPerFolderAndNoStaleLocks) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  std::string error;
  auto first = DataFolderLock::Acquire(dir, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(DataFolderLock::Acquire(dir, &error));
  EXPECT_EQ(error.rfind("Tenvora is already running on this data folder", 0), 0u) << error;
  // Another folder is another lock.
  TempDataDir other;
  EXPECT_TRUE(DataFolderLock::Acquire(DataDir(other.Path())));
  // A lock file left behind by a run that ended (crashed or not) holds nothing.
  first.reset();
  tmp.Write(kLockFileName, "12345\n");
  EXPECT_TRUE(DataFolderLock::Acquire(dir));

  // A second process: while it holds the folder nobody else gets it; once it is killed the
  // folder is free again.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = DataFolderLock::Acquire(dir);
    const char answer = lock ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &answer, 1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  EXPECT_FALSE(DataFolderLock::Acquire(dir));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock::Acquire(dir));
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace tenvora
