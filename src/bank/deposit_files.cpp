#include "bank/deposit_files.h"

#include <system_error>

#include "data/change_journal.h"
#include "data/file_store.h"
#include "data/io_faults.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;

fs::path TempFor(const DataDir& dir, std::string_view name) {
  return dir.Resolve(TempNameFor(name));
}

// Old content plus new records, as the file's next whole content. A last record cut short
// without its line end gets one, so that the first new record is not read as part of it.
std::string Appended(std::string old_bytes, std::string_view records) {
  if (!old_bytes.empty() && old_bytes.back() != '\n') old_bytes += "\r\n";
  old_bytes += records;
  return old_bytes;
}

}  // namespace

ChecksFileRows ReadChecksFile(const DataDir& dir) {
  const fs::path path = dir.Resolve(kChecksFile);
  ChecksFileRows result;
  bool readable = false;
  result.rows = ReadAllLines(path, &readable);
  std::error_code ec;
  result.usable = readable || fs::status(path, ec).type() == fs::file_type::not_found;
  return result;
}

SaveResult WriteChecksFile(const DataDir& dir, const std::vector<std::string>& rows) {
  std::string bytes;
  for (const std::string& row : rows) bytes += EncodeBareLine(row);
  std::string error;
  std::string warning;
  if (!ReplaceFile(dir.Resolve(kChecksFile), bytes, TempFor(dir, kChecksFile), &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

SaveResult WriteChecksArchive(const fs::path& path, const std::vector<std::string>& rows) {
  std::string bytes;
  for (const std::string& row : rows) bytes += EncodeBareLine(row);
  // The temporary file sits beside the archive under a name no one else uses.
  const fs::path folder = path.parent_path();
  fs::path temp;
  std::error_code ec;
  for (int n = 0;; ++n) {
    temp = folder / ("~" + path.filename().string() + (n ? std::to_string(n) : "") + ".tmp");
    if (fs::symlink_status(temp, ec).type() == fs::file_type::not_found) break;
  }
  std::error_code dir_ec;
  if (fs::is_directory(path, dir_ec)) return SaveResult::Failed(path.string() + " is a folder");
  std::string error;
  std::string warning;
  if (!ReplaceFile(path, bytes, temp, &error, &warning)) return SaveResult::Failed(error);
  return SaveResult::SavedWithWarning(warning);
}

DepositSaveResult SaveDeposit(const DataDir& dir, std::string_view date,
                              const std::vector<std::string>& todays_checks,
                              const CashFields& cash) {
  std::string check_records;
  for (const std::string& amount : todays_checks) {
    check_records += EncodeRecord({std::string(date), amount});
  }
  Record cash_record = {std::string(date)};
  cash_record.insert(cash_record.end(), cash.bills.begin(), cash.bills.end());
  cash_record.push_back(cash.change);
  cash_record.push_back(cash.less_cash);

  // The change settles a deposit a crash interrupted, then reads both lists once: the new
  // content is the old plus today's records.
  auto append_today = [&](const std::vector<FileBefore>& before, std::vector<FileChange>& files) {
    const FileBefore& checks = before[0];
    const FileBefore& deposit = before[1];
    // Checks.Lst is written even without checks when it is missing, so the history finds it.
    if (!check_records.empty() || !checks.existed) {
      files.push_back({checks.name, Appended(checks.bytes, check_records)});
    }
    files.push_back({deposit.name, Appended(deposit.bytes, EncodeRecord(cash_record))});
    return SaveResult::Ok();
  };
  std::string failed_name;
  const SaveResult saved = ApplyFileChange(
      dir,
      {dir.Resolve(kChecksList).filename().string(), dir.Resolve(kDepositList).filename().string()},
      append_today, &failed_name);
  if (!saved) {
    const bool deposit_failed = EqualsIgnoreCase(failed_name, kDepositList);
    return {false, std::string(deposit_failed ? kDepositList : kChecksList), saved.error, {}};
  }
  return {true, {}, {}, saved.warning};
}

std::vector<Record> ReadDepositRecords(const DataDir& dir, bool* readable) {
  return ReadAllRecords(dir.Resolve(kDepositList), kDepositListFields, ReadFailure::kIgnore,
                        readable)
      .ToRecords();
}

std::vector<Record> ReadCheckRecords(const DataDir& dir, bool* readable) {
  return ReadAllRecords(dir.Resolve(kChecksList), kCheckListFields, ReadFailure::kIgnore, readable)
      .ToRecords();
}

}  // namespace tenvora
