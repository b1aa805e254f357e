/*
 * Checks that startup settles a leftover change journal before anything reads the lists it names.
 * Each test writes Change.Jnl into the fixture's fresh folder, runs RunStartup, and then inspects
 * the dialog log and the files. A whole journal is applied and removed. A truncated one is removed
 * without writing any list. One whose target cannot be written becomes a message and stays on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/change_journal.h"
#include "shell/main_frm.h"
#include "shell/startup.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

using StartupChangeJournalTest = ShellTest;

// The new contents of the two lists, each a CRLF-ended record, compared byte for byte once the
// journal is applied.
const std::string kChecks = "\"03/07/01\",\"450.00\"\r\n";
const std::string kDeposit = "\"03/07/01\",\"500\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

std::string DepositJournal() {
  return EncodeChangeJournal({{"Checks.Lst", kChecks}, {"Deposit.Lst", kDeposit}});
}

// A deposit a crash interrupted: both lists end old or both new before anything reads them.
TEST_F(StartupChangeJournalTest, AWholeJournalIsCompleted) {
  tmp_.Write("Change.Jnl", DepositJournal());
  main_ = RunStartup(context_);
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
  EXPECT_EQ(tmp_.Read("Checks.Lst"), kChecks);
  EXPECT_EQ(tmp_.Read("Deposit.Lst"), kDeposit);
}

TEST_F(StartupChangeJournalTest, AJournalCutShortIsDropped) {
  const std::string whole = DepositJournal();
  // Dropping the journal's last byte leaves it incomplete, so neither list may appear: a partial
  // journal applies nothing.
  tmp_.Write("Change.Jnl", whole.substr(0, whole.size() - 1));
  main_ = RunStartup(context_);
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
  EXPECT_FALSE(tmp_.Exists("Checks.Lst"));
  EXPECT_FALSE(tmp_.Exists("Deposit.Lst"));
}

TEST_F(StartupChangeJournalTest, AJournalThatCannotBeCompletedIsAMessageAndStaysForLater) {
  // A folder standing where Deposit.Lst must be written makes that write fail.
  std::filesystem::create_directory(tmp_ / "Deposit.Lst");
  tmp_.Write("Change.Jnl", EncodeChangeJournal({{"Deposit.Lst", "x\r\n"}}));
  main_ = RunStartup(context_);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(
      dialogs_.MessageTexts()[0].startsWith("A change to the data files could not be completed: "));
  EXPECT_TRUE(tmp_.Exists("Change.Jnl"));
}

}  // namespace
}  // namespace tenvora
