/*
 * Money arithmetic behind the cash, checks and deposit windows. It converts bill fields between
 * dollar amounts and bill counts, totals cash and checks, fills the held deposit amounts and turns
 * them into display texts. Typed text is read leniently through LeadingMoney and the local
 * LeadingDecimal. ReadsAsNumber is the strict test that decides whether typed text gets
 * reformatted. Count conversions go through a ×1000 scale, so results stay exact in Money.
 */
#include "bank/deposit_figures.h"

#include <cctype>

#include "common/format.h"
#include "common/number_text.h"

namespace tenvora {
namespace {

using Int128 = __int128;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of a text split into its decimal parts, by the same rules as
// LeadingMoney (blanks skipped anywhere, sign, digits, one point, an exponent). Kept here
// because a count needs three more decimals than Money holds.
struct DecimalParts {
  bool negative = false;
  std::string digits;
  int64_t point = 0;  // digits before the decimal point, exponent applied
};

// peek skips blanks before every character, so "1 2.5" reads as 12.5. Text with no digits before
// or after the point returns empty parts.
DecimalParts LeadingDecimal(std::string_view text) {
  std::size_t pos = 0;
  auto peek = [&]() -> char {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return pos < text.size() ? text[pos] : '\0';
  };
  DecimalParts parts;
  if (peek() == '+' || peek() == '-') {
    parts.negative = peek() == '-';
    ++pos;
  }
  while (IsDigit(peek())) {
    parts.digits += text[pos++];
    ++parts.point;
  }
  if (peek() == '.') {
    ++pos;
    while (IsDigit(peek())) parts.digits += text[pos++];
  }
  // Example: "1.5e2" gives digits "15" with point 1, and the exponent adds 2, so point 3 stands
  // for 150. An "e" not followed by digits is rewound and ignored.
  if (parts.digits.empty()) return {};
  if (peek() == 'e' || peek() == 'E') {
    const std::size_t before = pos;
    ++pos;
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      ++pos;
    }
    if (!IsDigit(peek())) {
      pos = before;
    } else {
      int64_t exponent = 0;
      while (IsDigit(peek())) {
        // Digits past the cap are still consumed but no longer grow the exponent.
        if (exponent < 100000) exponent = exponent * 10 + (text[pos] - '0');
        ++pos;
      }
      parts.point += negative ? -exponent : exponent;
    }
  }
  return parts;
}

// Every denomination divides 1000, so count × denomination is (count × 1000) divided by a
// whole number: read the count three places further out and divide.
Money CountTimesDenomination(std::string_view count, int denomination) {
  const DecimalParts parts = LeadingDecimal(count);
  // Example: count "3" for a denomination of 20 is digits "3" with point 1. Moving the point three
  // places out reads 3000, and dividing by 1000 / 20 = 50 gives 60.
  const Money thousand_times =
      Money::FromDecimalDigits(parts.negative, parts.digits, parts.point + 3);
  return thousand_times.DivideBy(1000 / denomination);
}

// Writes the decimal digits of a value that must not be negative; AmountToCount passes magnitudes
// only.
std::string Int128Text(Int128 value) {
  if (value == 0) return "0";
  std::string text;
  while (value > 0) {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  }
  return text;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Change is added as an amount in both modes, and less cash is never part of this total. In count
// mode only the first kConvertedBills fields are multiplied out, and later bill fields are read as
// dollars.
Money TotalCash(const CashFields& fields, CashMode mode) {
  Money total;
  for (std::size_t i = 0; i < fields.bills.size(); ++i) {
    if (mode == CashMode::kCount && i < kConvertedBills) {
      total += CountTimesDenomination(fields.bills[i], kBillDenominations[i]);
    } else {
      total += LeadingMoney(fields.bills[i]);
    }
  }
  return total + LeadingMoney(fields.change);
}

std::string AmountToCount(std::string_view amount, int denomination) {
  // In ten-millionths of a bill: amount in ten-thousandths × 1000 / denomination, exact.
  const Int128 count = Int128(LeadingMoney(amount).TenThousandths()) * (1000 / denomination);
  const bool negative = count < 0;
  const Int128 magnitude = negative ? -count : count;
  std::string text = Int128Text(magnitude / 10000000);
  std::string fraction = Int128Text(magnitude % 10000000);
  fraction.insert(0, 7 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return negative ? "-" + text : text;
}

std::string CountToAmount(std::string_view count, int denomination) {
  return FormatPlainNumber(CountTimesDenomination(count, denomination));
}

// Only the first kConvertedBills bill fields change; later bills, change and less cash are copied
// as they stand.
CashFields SwitchCashMode(const CashFields& fields, CashMode to) {
  CashFields out = fields;
  for (std::size_t i = 0; i < kConvertedBills; ++i) {
    out.bills[i] = to == CashMode::kCount ? AmountToCount(fields.bills[i], kBillDenominations[i])
                                          : CountToAmount(fields.bills[i], kBillDenominations[i]);
  }
  return out;
}

// Every bill field is summed as dollars into currency, so the fields must hold amounts, not
// counts.
void TakeCashAmounts(const CashFields& amount_fields, DepositAmounts& held) {
  Money bills;
  for (const std::string& field : amount_fields.bills) bills += LeadingMoney(field);
  held.DepositCurrency = bills;
  held.DepositCoin = LeadingMoney(amount_fields.change);
  held.DepositLessCash = LeadingMoney(amount_fields.less_cash);
}

// The eight fields are seven bills followed by coin at index 7; less cash arrives already as
// Money.
void TakeHistoryAmounts(const std::array<std::string, 8>& cash_fields, Money less_cash,
                        DepositAmounts& held) {
  Money bills;
  for (std::size_t i = 0; i < 7; ++i) bills += LeadingMoney(cash_fields[i]);
  held.DepositCurrency = bills;
  held.DepositCoin = LeadingMoney(cash_fields[7]);
  held.DepositLessCash = less_cash;
}

// Checks come from the held amount the checks window sets. Less cash is left out here and
// subtracted only in NetDeposit.
Money DepositTotal(const DepositAmounts& held) {
  return held.DepositCurrency + held.DepositChecks + held.DepositCoin;
}

Money NetDeposit(const DepositAmounts& held) { return DepositTotal(held) - held.DepositLessCash; }

DepositBoxes DepositBoxTexts(const DepositAmounts& held) {
  constexpr std::string_view kBox = "$#.00";
  return {FormatMoney(held.DepositCurrency, kBox), FormatMoney(held.DepositCoin, kBox),
          FormatMoney(held.DepositChecks, kBox),   FormatMoney(DepositTotal(held), kBox),
          FormatMoney(held.DepositLessCash, kBox), FormatMoney(NetDeposit(held), kBox)};
}

// After trimming, the text may have one optional sign before or after a single "$", then digits
// and one point. Commas are allowed only after a digit and before the point. For example,
// "-$1,234.50" passes as -1234.50, while "12 checks" or "$" alone fail. Commas are dropped before
// LeadingMoney reads the collected number.
bool ReadsAsNumber(std::string_view text, Money* value) {
  text = Trimmed(text);
  std::string number;
  std::size_t i = 0;
  auto sign = [&] {
    if (number.empty() && i < text.size() && (text[i] == '-' || text[i] == '+')) {
      number += text[i++];
    }
  };
  sign();
  if (i < text.size() && text[i] == '$') ++i;
  sign();
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      number += c;
      digits = true;
    } else if (c == ',' && digits && !point) {
      continue;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  if (value) *value = LeadingMoney(number);
  return true;
}

// Text that fails ReadsAsNumber is kept exactly as typed, so the row still shows it.
std::string TodaysCheckRow(std::string_view typed_amount) {
  Money value;
  if (!ReadsAsNumber(typed_amount, &value)) return std::string(typed_amount);
  return FormatMoney(value, "0.00");
}

// Joins the date, payee, "$"-prefixed amount and check number with " - " separators; each part is
// used as given, with no reformatting.
std::string AllChecksRow(std::string_view date, std::string_view from, std::string_view amount,
                         std::string_view check_number) {
  std::string row(date);
  row += " - ";
  row += from;
  row += " - $";
  row += amount;
  row += " - Check No.";
  row += check_number;
  return row;
}

// Each row adds only its leading number as LeadingMoney reads it, so any text after that number is
// ignored.
Money SumOfRows(const std::vector<std::string>& rows) {
  Money sum;
  for (const std::string& row : rows) sum += LeadingMoney(row);
  return sum;
}

// Empty stays empty and text that fails ReadsAsNumber is kept as it is. Only a strict number is
// rewritten in the "$0.00" pattern.
std::string CashFieldListingText(std::string_view field) {
  if (field.empty()) return {};
  Money value;
  if (!ReadsAsNumber(field, &value)) return std::string(field);
  return FormatMoney(value, "$0.00");
}

}  // namespace tenvora
