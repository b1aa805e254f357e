/*
 * Turns the entry window's fields into a stored record and a stored record back into the fields'
 * texts, and holds the small checks and formats Save, Recall and the drop-downs use. Each function
 * works only on its arguments. Amounts go through LeadingMoney both when checked and when stored,
 * so a text that passes AmountFitsRegister is stored as its own leading number.
 */
#include "transactions/trans_fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/format.h"
#include "common/number_text.h"

namespace tenvora {

namespace {

// Compares byte by byte after tolower; a shorter text that is a prefix of the other sorts first
// ("abc" before "ABCD").
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

std::optional<std::string_view> MissingFieldMessage(const TransFields& fields) {
  if (fields.payee.empty()) return kPayeeMissing;
  if (fields.amount.empty()) return kAmountMissing;
  if (fields.date.empty()) return kDateMissing;
  if (fields.category.empty()) return kCategoryMissing;
  return std::nullopt;
}

TransactionRecord BuildTransactionRecord(const TransFields& fields) {
  TransactionRecord record;
  record.Payee = fields.payee;
  record.TypeCode = std::string(TypeLetter(fields.type));
  record.TransDate = fields.date;
  // Only the leading number counts: a word stores 0.
  record.Amount = LeadingMoney(fields.amount);
  record.Memo = fields.memo;
  record.Category = fields.category;
  return record;
}

ShownTransaction ShowTransaction(const TransactionRecord& record, const UnitLinkRecord& link,
                                 Date today, StoredDate date_rule) {
  ShownTransaction shown;
  shown.type = TypeFromLetter(record.TrimmedTypeCode());
  shown.payee = std::string(record.TrimmedPayee());
  shown.amount = FormatPlainNumber(record.Amount);
  const std::string_view date = record.TrimmedTransDate();
  // kAsStored keeps any non-blank stored date; kValidOnly keeps it only when it parses as a date,
  // so "soon" is replaced by today.
  const bool keep =
      date_rule == StoredDate::kAsStored ? !date.empty() : ParseDateText(date).has_value();
  shown.date = keep ? std::string(date) : TodayText(today);
  shown.category = std::string(record.TrimmedCategory());
  shown.memo = std::string(record.TrimmedMemo());
  shown.unit = std::string(link.TrimmedUnitId());
  return shown;
}

bool AmountFitsRegister(std::string_view amount) {
  // LeadingMoney saturates at the bounds; a typed number exactly at a bound is refused with
  // them, which costs nothing real.
  const int64_t value = LeadingMoney(amount).TenThousandths();
  // A text whose leading number reaches either saturated bound fails, which includes every number
  // beyond them.
  return value != Money::kMaxTenThousandths && value != -Money::kMaxTenThousandths;
}

std::string AmountAfterLeaving(std::string_view text) {
  if (!AmountFitsRegister(text)) return std::string(text);
  return FormatMoney(LeadingMoney(text), "0.00");
}

std::string TodayText(Date today) { return FormatDate(today, "mm/dd/yyyy"); }

std::string NewTransactionDateText(Date today) { return FormatDate(today, "mm-dd-yyyy"); }

std::string CalendarDateText(Date day) { return FormatDate(day, "m/d/yyyy"); }

std::vector<std::string> MemoRows() {
  std::vector<std::string> rows;
  for (int month = 1; month <= 12; ++month) rows.push_back(MonthName(month) + " Payment");
  return rows;
}

std::vector<std::string> SortedRows(std::vector<std::string> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
    const int folded = CompareFolded(a, b);
    // Texts equal apart from case fall back to byte order, so "Apple" ('A' is 65) comes before
    // "apple" ('a' is 97).
    return folded != 0 ? folded < 0 : a < b;
  });
  return rows;
}

RecallChoice ParseRecallAnswer(const std::optional<std::string>& answer, int32_t count) {
  if (!answer) return {};
  // "2.5" rounds to 3, "-0.4" to -0, which equals 0 below and so asks for nothing.
  const double value = std::round(LeadingNumber(*answer));
  // NaN cannot come from the leading number; infinities and huge values are simply invalid.
  if (value == 0) return {};
  // With count 10, "11" and "-3" are invalid, "10" shows transaction 10.
  if (value < 1 || value > count) return {RecallChoice::Kind::kInvalid, 0};
  return {RecallChoice::Kind::kShow, static_cast<int32_t>(value)};
}

}  // namespace tenvora
