#include "transactions/register_csv.h"

#include "common/codepage.h"
#include "common/csv.h"

namespace tenvora {

namespace {

std::string TextOf(std::string_view stored) { return Cp1252ToUtf8(TrimBlanks(stored)); }

}  // namespace

std::string RegisterCsvUnreadableMessage(std::string_view reason) {
  return "Tenvora could not read the transaction register:\n\n" + std::string(reason) +
         "\n\nNothing was exported.";
}

std::optional<std::string> RegisterCsv(const DataDir& dir, int32_t piece_records,
                                       std::string* error) {
  std::string csv(kCsvByteOrderMark);
  AppendCsvRow(csv, {"ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo", "Type"});
  CsvRow row(8);
  std::string why;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/true,
      [&](const RegisterSnapshot& piece, int32_t first) {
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
      piece_records, &why);
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  return csv;
}

}  // namespace tenvora
