#include "transactions/register_csv.h"

#include "common/codepage.h"
#include "common/csv.h"
#include "surface/csv_file.h"

namespace tenvora {

namespace {

// A stored text as a cell: without its blank padding, guarded against reading as a formula.
std::string TextOf(std::string_view stored) {
  return CsvTextCell(Cp1252ToUtf8(TrimBlanks(stored)));
}

// The amount as it moves the balance: income adds it, an expense takes it away, and the other
// types (deposits, credits, fees) leave the balance alone. The letters are looked for as the
// balance looks for them (anywhere in the stored type), so the column always sums to it.
std::string NetText(const TransactionBytes& record) {
  const bool income = record.type_code.find('I') != std::string_view::npos;
  const bool expense = record.type_code.find('E') != std::string_view::npos;
  if (!income && !expense) return {};
  return CsvAmount((income ? record.amount : Money()) - (expense ? record.amount : Money()));
}

}  // namespace

std::string RegisterCsvUnreadableMessage(std::string_view reason) {
  return "Tenvora could not read the transaction register:\n\n" + std::string(reason) +
         "\n\nNothing was exported.";
}

std::optional<std::string> RegisterCsv(const DataDir& dir, int32_t piece_records,
                                       std::string* error) {
  std::string csv(kCsvByteOrderMark);
  AppendCsvRow(csv, {"ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo", "Type", "Net"});
  CsvRow row(9);
  std::string why;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/true,
      [&](const RegisterSnapshot& piece, int32_t first) {
        for (int32_t i = 1; i <= piece.Count(); ++i) {
          const TransactionBytes record = piece.Bytes(i);
          row[0] = std::to_string(first + i - 1);
          row[1] = CsvDateText(Cp1252ToUtf8(TrimBlanks(record.trans_date)));
          row[2] = TextOf(record.payee);
          row[3] = CsvAmount(record.amount);
          row[4] = CsvTextCell(piece.UnitLink(i).TrimmedUnitId());
          row[5] = TextOf(record.category);
          row[6] = TextOf(record.memo);
          row[7] = TextOf(record.type_code);
          row[8] = NetText(record);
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

RegisterCsvFileResult WriteRegisterCsvFile(const DataDir& dir, const std::filesystem::path& target,
                                           int32_t piece_records) {
  RegisterCsvFileResult result;
  const std::optional<std::string> csv = RegisterCsv(dir, piece_records, &result.unreadable);
  if (!csv) return result;
  result.written =
      WriteCsvFile(QString::fromStdU16String(target.u16string()), *csv, &result.write_error);
  return result;
}

}  // namespace tenvora
