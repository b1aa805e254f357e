#include "reports/past_due.h"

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

// Surrounding blanks removed, as TrimBlanks does; inline, since the loop over the register
// trims three fields of nearly every record.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// Reads 1 or 2 digits at `at`; -1 when there are none.
int SmallNumber(std::string_view text, std::size_t& at) {
  int value = -1;
  for (int digits = 0; digits < 2 && at < text.size() && text[at] >= '0' && text[at] <= '9';
       ++digits, ++at) {
    value = (value < 0 ? 0 : value * 10) + (text[at] - '0');
  }
  return value;
}

// The entry window's own forms, m/d/yyyy and mm-dd-yyyy, read straight from their digits;
// false for any other text. The date is not checked to exist.
bool NumericDate(std::string_view text, Date* date) {
  std::size_t at = 0;
  const int month = SmallNumber(text, at);
  if (month < 0 || at >= text.size() || (text[at] != '/' && text[at] != '-')) return false;
  const char separator = text[at++];
  const int day = SmallNumber(text, at);
  if (day < 0 || at + 5 != text.size() || text[at] != separator) return false;
  int year = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    year = year * 10 + (text[i] - '0');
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
    if (Trim(record.type_code) != kIncomeCode) continue;
    if (Trim(record.category) != kRentsReceived) continue;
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
