#include "reports/past_due.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "common/codepage.h"
#include "common/format.h"
#include "context/app_context.h"
#include "data/category_lists.h"
#include "platform/clock.h"
#include "platform/hourglass.h"
#include "platform/qt_text.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr int kDaysCounted = 30;
constexpr const char* kLineEnd = "\r\n";

inline bool IsBlankByte(char c) { return c == ' ' || c == '\0'; }

// The loops over the register look at a few padded fields of every record; the padding is
// nearly always spaces, so it is passed over eight bytes at a time, byte by byte otherwise.
constexpr std::uint64_t kEightSpaces = 0x2020202020202020;

inline std::uint64_t EightBytes(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

inline bool AllBlank(const char* at, const char* end) {
  while (end - at >= 8 && EightBytes(at) == kEightSpaces) at += 8;
  for (; at < end; ++at) {
    if (!IsBlankByte(*at)) return false;
  }
  return true;
}

// Surrounding blanks removed, as TrimBlanks does.
inline std::string_view Trim(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && IsBlankByte(*begin)) ++begin;
  while (end - begin >= 8 && EightBytes(end - 8) == kEightSpaces) end -= 8;
  while (end > begin && IsBlankByte(end[-1])) --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

// Whether Trim(field) == text, for a text that neither starts nor ends with a blank; most
// fields differ in their first letters and are passed over without trimming their padding.
inline bool PaddedEquals(std::string_view field, std::string_view text) {
  const char* at = field.data();
  const char* const end = at + field.size();
  while (at < end && IsBlankByte(*at)) ++at;
  if (static_cast<std::size_t>(end - at) < text.size()) return false;
  for (char c : text) {
    if (*at++ != c) return false;
  }
  return AllBlank(at, end);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 or 2 digits at `at`; -1 when there are none.
inline int SmallNumber(const char*& at, const char* end) {
  if (at == end || !IsDigit(*at)) return -1;
  int value = *at++ - '0';
  if (at < end && IsDigit(*at)) value = value * 10 + (*at++ - '0');
  return value;
}

// The entry window's own forms, m/d/yyyy and mm-dd-yyyy, read straight from their digits;
// false for any other text. The date is not checked to exist.
inline bool NumericDate(std::string_view text, Date* date) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const int month = SmallNumber(at, end);
  if (month < 0 || at == end || (*at != '/' && *at != '-')) return false;
  const char separator = *at++;
  const int day = SmallNumber(at, end);
  if (day < 0 || end - at != 5 || *at != separator) return false;
  int year = 0;
  for (++at; at < end; ++at) {
    if (!IsDigit(*at)) return false;
    year = year * 10 + (*at - '0');
  }
  *date = Date{year, month, day};
  return true;
}

// A stored date that is a date on or after `first_day`. Most of a register is older: those
// dates are passed over before they are checked to exist.
bool DatedFrom(std::string_view stored, Date first_day) {
  const std::string_view text = Trim(stored);
  Date date;
  if (NumericDate(text, &date)) return date >= first_day && IsValidDate(date);
  // Month names are ASCII, so the stored bytes read as their UTF-8 text would.
  const std::optional<Date> parsed = ParseDateText(text);
  return parsed && *parsed >= first_day;
}

}  // namespace

std::optional<Date> ReadStoredDate(std::string_view stored) {
  const std::string_view text = Trim(stored);
  Date date;
  if (NumericDate(text, &date)) return IsValidDate(date) ? std::optional<Date>(date) : std::nullopt;
  return ParseDateText(text);
}

PastDueReport BuildPastDueReport(const RegisterSnapshot& snapshot,
                                 const std::vector<TenantRecord>& tenants, Date today) {
  PastDueReport report;
  std::unordered_set<std::string> payers;
  // Less than 30 days before today: from the 29th day before it on, and any later date.
  const Date first_day = AddDays(today, -(kDaysCounted - 1));
  for (int32_t n = 1; n <= snapshot.Count(); ++n) {
    // Tested on the stored bytes: both needles are ASCII, the same in either encoding.
    const TransactionBytes record = snapshot.Bytes(n);
    if (!PaddedEquals(record.type_code, kIncomeCode)) continue;
    if (!PaddedEquals(record.category, kRentsReceived)) continue;
    if (!DatedFrom(record.trans_date, first_day)) continue;

    const std::string date_text = Cp1252ToUtf8(TrimBlanks(record.trans_date));

    std::string payee = Cp1252ToUtf8(TrimBlanks(record.payee));
    const std::string_view memo = TrimBlanks(record.memo);  // one byte a character
    report.paid += "Paid By : " + payee + kLineEnd;
    report.paid += "Date : " + date_text + kLineEnd;
    report.paid += "Amount : " + FormatMoney(record.amount, "$0.00") + kLineEnd;
    if (memo.size() >= 2) report.paid += "Memo : " + Cp1252ToUtf8(memo) + kLineEnd;
    report.paid += kLineEnd;
    payers.insert(std::move(payee));
  }
  for (const TenantRecord& tenant : tenants) {
    if (!payers.contains(tenant.RenterName)) report.not_paid.push_back(tenant.RenterName);
  }
  return report;
}

void ComposePastDueReport(Surface& surface, const CompanyInfo& company,
                          const PastDueReport& report) {
  surface.SurfacePreview(true);
  surface.SurfaceTitle("Past Due Report");
  Letterhead(surface, company);
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("Past Due Report");
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(12);
  surface.SurfaceParagraph("The following tenants have made payments in the last 30 days:");
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(report.paid);
  surface.SurfaceFontSize(12);
  surface.SurfaceParagraph(std::string(60, '-'));
  surface.SurfaceParagraph("The following tenants have NOT made payments in the last 30 days:");
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(10);
  for (const std::string& name : report.not_paid) surface.SurfaceParagraph(name);
  surface.SurfaceAction(Surface::EndDocument);
}

void ShowPastDueReport(AppContext& context) {
  {
    Hourglass busy;
    const PastDueReport report =
        BuildPastDueReport(ReadRegister(context.Data(), /*with_unit_links=*/false),
                           ReadTenants(context.Data()), ToDate(context.clock().Today()));
    ComposePastDueReport(context.surface(), context.Company(), report);
  }
  context.ShowPreview(false);
}

}  // namespace tenvora
