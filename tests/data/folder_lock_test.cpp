// The data folder's lock: the folder itself is locked, so a deleted or planted Tenvora.lock
// changes nothing; the file only tells who holds the folder.
#include "data/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Today at hh:mm, local time.
std::time_t TodayAt(int hour, int minute) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(FolderLockTest, DeletingTheLockFileUnderARunningCopyLetsNoSecondCopyIn) {
  TempDataDir tmp;
  const DataDir dir(tmp.Path());
  std::string error;
  auto first = DataFolderLock::Acquire(dir, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(first->LocksFolder());

  ASSERT_TRUE(std::filesystem::remove(tmp / kLockFileName));
  EXPECT_FALSE(DataFolderLock::Acquire(dir, &error));
  EXPECT_EQ(error, kAlreadyRunningMessage);  // nothing left to say who
  EXPECT_FALSE(tmp.Exists(kLockFileName));   // and nothing written by the refused copy

  // The same from another process, the way a second start meets it.
  int answer_pipe[2];
  ASSERT_EQ(pipe(answer_pipe), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char answer = DataFolderLock::Acquire(dir) ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(answer_pipe[1], &answer, 1);
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(answer_pipe[0], &answer, 1), 1);
  waitpid(child, nullptr, 0);
  close(answer_pipe[0]);
  close(answer_pipe[1]);
  EXPECT_EQ(answer, 'n');

  first.reset();
  EXPECT_TRUE(DataFolderLock::Acquire(dir));
}

TEST(FolderLockTest, TheLockFileSaysWhoHoldsTheFolderAndGoesOnACleanExit) {
  TempDataDir tmp;
  const DataDir dir(tmp.Path());
  auto first = DataFolderLock::Acquire(dir);
  ASSERT_TRUE(first);
  const std::optional<LockHolder> written = DecodeLockHolder(tmp.Read(kLockFileName));
  ASSERT_TRUE(written) << tmp.Read(kLockFileName);
  EXPECT_EQ(written->pid, getpid());
  EXPECT_FALSE(written->user.empty());
  EXPECT_FALSE(written->host.empty());
  EXPECT_LE(std::abs(std::time(nullptr) - written->since), 60);

  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(dir, &error));
  EXPECT_EQ(error, AlreadyRunningMessage(written, std::time(nullptr)));
  EXPECT_EQ(error.rfind("Tenvora is already running on this data folder (user " + written->user +
                            " on host " + written->host + ", since ",
                        0),
            0u)
      << error;

  // What the file says is shown as it stands; it decides nothing.
  tmp.Write(kLockFileName, EncodeLockHolder({"ann", "office", 4242, TodayAt(9, 12)}));
  EXPECT_FALSE(DataFolderLock::Acquire(dir, &error));
  EXPECT_EQ(error,
            "Tenvora is already running on this data folder (user ann on host office, since "
            "09:12).");
  for (const char* unreadable :
       {"", "user=ann\nhost=office\n", "4242\n", "user=ann\nhost=office\npid=x\nsince=1\n"}) {
    tmp.Write(kLockFileName, unreadable);
    EXPECT_FALSE(DataFolderLock::Acquire(dir, &error));
    EXPECT_EQ(error, kAlreadyRunningMessage) << unreadable;
  }

  first.reset();
  EXPECT_FALSE(tmp.Exists(kLockFileName));
  // A file left behind by a run that crashed holds nothing.
  tmp.Write(kLockFileName, EncodeLockHolder({"ann", "office", 4242, TodayAt(9, 12)}));
  auto next = DataFolderLock::Acquire(dir, &error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(DecodeLockHolder(tmp.Read(kLockFileName))->pid, getpid());
}

TEST(FolderLockTest, ARunThatBeganOnAnotherDayGivesTheDate) {
  std::tm day{};
  day.tm_year = 2026 - 1900;
  day.tm_mon = 11;
  day.tm_mday = 1;
  day.tm_hour = 9;
  day.tm_min = 12;
  day.tm_isdst = -1;
  const std::time_t since = std::mktime(&day);
  EXPECT_EQ(AlreadyRunningMessage(LockHolder{"ann", "office", 1, since}, since + 3 * 86400),
            "Tenvora is already running on this data folder (user ann on host office, since "
            "12/01/2026 09:12).");
  EXPECT_EQ(AlreadyRunningMessage(std::nullopt, since), kAlreadyRunningMessage);
}

// Whatever stands at Tenvora.lock that is not a plain file of its own is never written
// through: the start is refused with a message and the file it points at keeps its bytes.
TEST(FolderLockTest, ALinkPlantedAsTheLockFileIsNotWrittenThrough) {
  for (const bool folder_lockable : {true, false}) {
    SetFolderFlockFailureForTesting(folder_lockable ? 0 : EOPNOTSUPP);
    for (const bool hard : {false, true}) {
      TempDataDir tmp;
      TempDataDir elsewhere;
      elsewhere.Write("victim.txt", "precious");
      if (hard) {
        std::filesystem::create_hard_link(elsewhere / "victim.txt", tmp / kLockFileName);
      } else {
        std::filesystem::create_symlink(elsewhere / "victim.txt", tmp / kLockFileName);
      }
      std::string error;
      EXPECT_FALSE(DataFolderLock::Acquire(DataDir(tmp.Path()), &error));
      EXPECT_EQ(error, kLockFileIsALinkMessage);
      EXPECT_EQ(elsewhere.Read("victim.txt"), "precious") << hard << folder_lockable;
    }
    // A link to nowhere creates nothing at its target either.
    TempDataDir tmp;
    std::filesystem::create_symlink(tmp / "made-through-the-link", tmp / kLockFileName);
    EXPECT_FALSE(DataFolderLock::Acquire(DataDir(tmp.Path())));
    EXPECT_FALSE(tmp.Exists("made-through-the-link"));
  }
  SetFolderFlockFailureForTesting(0);
}

// Where the folder cannot be flocked, the file is the lock, as before; it stays (emptied) on
// exit so that no copy ever locks a file removed under it.
TEST(FolderLockTest, WhereTheFolderCannotBeLockedTheFileIs) {
  for (const int error_code : {EBADF, EINVAL, ENOLCK, EOPNOTSUPP}) {
    SetFolderFlockFailureForTesting(error_code);
    TempDataDir tmp;
    const DataDir dir(tmp.Path());
    std::string error;
    auto first = DataFolderLock::Acquire(dir, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(first->LocksFolder());
    const std::optional<LockHolder> written = DecodeLockHolder(tmp.Read(kLockFileName));
    ASSERT_TRUE(written);
    EXPECT_FALSE(DataFolderLock::Acquire(dir, &error));
    EXPECT_EQ(error, AlreadyRunningMessage(written, std::time(nullptr)));
    first.reset();
    EXPECT_EQ(tmp.Read(kLockFileName), "");
    EXPECT_TRUE(DataFolderLock::Acquire(dir));
  }
  // Any other failure is a failure, never a quiet fallback.
  SetFolderFlockFailureForTesting(EIO);
  TempDataDir tmp;
  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(DataDir(tmp.Path()), &error));
  EXPECT_NE(error.find("Cannot lock the data folder"), std::string::npos) << error;
  SetFolderFlockFailureForTesting(0);
}

}  // namespace
}  // namespace tenvora
