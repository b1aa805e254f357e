#include "bank/deposit_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "data/file_store.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;

enum class WholeFile { kMissing, kRead, kUnreadable };

// The file's bytes as they are on disk.
WholeFile ReadWholeFile(const fs::path& path, std::string* bytes) {
  bytes->clear();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return WholeFile::kMissing;
  if (ec || fs::is_directory(status)) return WholeFile::kUnreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return WholeFile::kUnreadable;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return WholeFile::kUnreadable;
  return WholeFile::kRead;
}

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

struct PendingAppend {
  fs::path path;
  WholeFile before = WholeFile::kMissing;
  std::string old_bytes;
};

std::string CannotRead(const fs::path& path) { return "Cannot read " + path.string(); }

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
  if (!ReplaceFile(dir.Resolve(kChecksFile), bytes, TempFor(dir, kChecksFile), &error)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::Ok();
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
  if (!ReplaceFile(path, bytes, temp, &error)) return SaveResult::Failed(error);
  return SaveResult::Ok();
}

DepositSaveResult SaveDeposit(const DataDir& dir, std::string_view date,
                              const std::vector<std::string>& todays_checks,
                              const CashFields& cash) {
  return SaveDeposit(dir, date, todays_checks, cash,
                     [](const fs::path& target, std::string_view bytes, const fs::path& temp,
                        std::string* error) { return ReplaceFile(target, bytes, temp, error); });
}

DepositSaveResult SaveDeposit(const DataDir& dir, std::string_view date,
                              const std::vector<std::string>& todays_checks, const CashFields& cash,
                              const FileReplacer& replace) {
  PendingAppend checks;
  checks.path = dir.Resolve(kChecksList);
  PendingAppend deposit;
  deposit.path = dir.Resolve(kDepositList);
  checks.before = ReadWholeFile(checks.path, &checks.old_bytes);
  if (checks.before == WholeFile::kUnreadable) {
    return {false, std::string(kChecksList), CannotRead(checks.path)};
  }
  deposit.before = ReadWholeFile(deposit.path, &deposit.old_bytes);
  if (deposit.before == WholeFile::kUnreadable) {
    return {false, std::string(kDepositList), CannotRead(deposit.path)};
  }

  std::string check_records;
  for (const std::string& amount : todays_checks) {
    check_records += EncodeRecord({std::string(date), amount});
  }
  Record cash_record = {std::string(date)};
  cash_record.insert(cash_record.end(), cash.bills.begin(), cash.bills.end());
  cash_record.push_back(cash.change);
  cash_record.push_back(cash.less_cash);

  std::string error;
  // Checks.Lst is written even without checks when it is missing, so the history finds it.
  const bool write_checks = !check_records.empty() || checks.before == WholeFile::kMissing;
  if (write_checks && !replace(checks.path, Appended(checks.old_bytes, check_records),
                               TempFor(dir, kChecksList), &error)) {
    return {false, std::string(kChecksList), error};
  }
  if (!replace(deposit.path, Appended(deposit.old_bytes, EncodeRecord(cash_record)),
               TempFor(dir, kDepositList), &error)) {
    if (write_checks) {
      std::error_code ec;
      if (checks.before == WholeFile::kMissing) {
        fs::remove(checks.path, ec);
      } else {
        replace(checks.path, checks.old_bytes, TempFor(dir, kChecksList), nullptr);
      }
    }
    return {false, std::string(kDepositList), error};
  }
  return {};
}

std::vector<Record> ReadDepositRecords(const DataDir& dir, bool* readable) {
  return ReadAllRecords(dir.Resolve(kDepositList), kDepositListFields, ReadFailure::kIgnore,
                        readable);
}

std::vector<Record> ReadCheckRecords(const DataDir& dir, bool* readable) {
  return ReadAllRecords(dir.Resolve(kChecksList), kCheckListFields, ReadFailure::kIgnore, readable);
}

}  // namespace tenvora
