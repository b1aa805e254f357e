#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bank/deposit_figures.h"
#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/save_result.h"

namespace tenvora {

// The running list of every check received, one bare line per check.
inline constexpr std::string_view kChecksFile = "Checks.dat";
// The saved deposits: their checks (date, amount) and their cash (date and nine fields).
inline constexpr std::string_view kChecksList = "Checks.Lst";
inline constexpr std::string_view kDepositList = "Deposit.Lst";
inline constexpr std::size_t kCheckListFields = 2;
inline constexpr std::size_t kDepositListFields = 10;

struct ChecksFileRows {
  std::vector<std::string> rows;
  // False when the file is there but could not be read (a folder in its place, no
  // permission): then it must not be rewritten from the rows, which would lose its checks.
  bool usable = true;
};

// Checks.dat, one row per line: a payer holding a comma stays one check. A missing file
// has no rows.
ChecksFileRows ReadChecksFile(const DataDir& dir);
// Rewrites Checks.dat with the rows, one a line, crash-safely.
SaveResult WriteChecksFile(const DataDir& dir, const std::vector<std::string>& rows);

// Writes the rows, one a line, as the whole content of the archive file chosen by the user.
// The file is complete and flushed to disk when this returns true; on failure an earlier
// file of that name is left as it was.
SaveResult WriteChecksArchive(const std::filesystem::path& path,
                              const std::vector<std::string>& rows);

// The deposit window's "&Save": one Checks.Lst record per row of today's checks, then one
// Deposit.Lst record of the date and the nine cash fields. Both files change as one
// journalled change (data/change_journal.h): a crash or a failure leaves both old or both
// new, so a deposit saved again after a failure is not counted twice. `failed_file` names
// the file that could not be read or written; `warning` is set (ok true) when the deposit
// landed but a folder could not be flushed.
struct DepositSaveResult {
  bool ok = true;
  std::string failed_file;
  std::string error;
  std::string warning;
};
DepositSaveResult SaveDeposit(const DataDir& dir, std::string_view date,
                              const std::vector<std::string>& todays_checks,
                              const CashFields& cash);

// The records of the history files (a record cut short at the end of the file is kept with
// its missing fields empty). `readable` is false when the file is missing or cannot be read.
std::vector<Record> ReadDepositRecords(const DataDir& dir, bool* readable);
std::vector<Record> ReadCheckRecords(const DataDir& dir, bool* readable);

}  // namespace tenvora
