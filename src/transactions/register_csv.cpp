#include "transactions/register_csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/codepage.h"
#include "common/csv.h"

namespace tenvora {

namespace {

std::string TextOf(std::string_view stored) { return Cp1252ToUtf8(TrimBlanks(stored)); }

// Rent.IDX readable, and Rent.Dat a file that opens (or missing, for an empty register): a
// register that cannot be read must not export as an empty one.
bool RegisterFilesReadable(const DataDir& dir) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable) return false;
  const std::filesystem::path rent = dir.Resolve("Rent.Dat");
  struct stat info {};
  if (::stat(rent.c_str(), &info) != 0) return errno == ENOENT && state.count <= 0;
  if (!S_ISREG(info.st_mode)) return false;
  const int fd = ::open(rent.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::optional<std::string> RegisterCsv(const DataDir& dir, int32_t piece_records) {
  if (!RegisterFilesReadable(dir)) return std::nullopt;
  std::string csv(kCsvByteOrderMark);
  AppendCsvRow(csv, {"ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo", "Type"});
  bool readable = true;
  CsvRow row(8);
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/true,
      [&](const RegisterSnapshot& piece, int32_t first) {
        // The count never passes the whole records of Rent.Dat: fewer read means a read failed.
        if (piece.StoredRecords() < piece.Count()) readable = false;
        if (!readable) return;
        for (int32_t i = 1; i <= piece.Count(); ++i) {
          const TransactionBytes record = piece.Bytes(i);
          row[0] = std::to_string(first + i - 1);
          row[1] = CsvDateText(TextOf(record.trans_date));
          row[2] = TextOf(record.payee);
          row[3] = CsvAmount(record.amount);
          row[4] = std::string(piece.UnitLink(i).TrimmedUnitId());
          row[5] = TextOf(record.category);
          row[6] = TextOf(record.memo);
          row[7] = TextOf(record.type_code);
          AppendCsvRow(csv, row);
        }
      },
      piece_records);
  if (!readable) return std::nullopt;
  return csv;
}

}  // namespace tenvora
