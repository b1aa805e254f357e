/*
 * Finds which tenants paid rent in the last 30 days. PastDueScan is fed register pieces in order
 * through Add, which keeps rent payments dated inside the window, appends their text to the paid
 * block and records each payer name. Finish then lists the tenant names that are not among those
 * payers and hands over the report. BuildPastDueReport runs the scan over a single snapshot or
 * over the data folder's register piece by piece, and marks the report unreadable when the piece
 * reader reports an error. ShowPastDueReport builds and composes the report, previews it and
 * offers a CSV export from the preview.
 */
#include "reports/past_due.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "common/codepage.h"
#include "common/csv.h"
#include "common/format.h"
#include "context/app_context.h"
#include "data/category_lists.h"
#include "data/stored_fields.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/qt_text.h"
#include "reports/report_csv.h"
#include "reports/unit_rpt.h"
#include "surface/csv_file.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

// Sets only the date window: the surface headings spell out "30 days" themselves, and changing
// this number leaves those texts as they are.
constexpr int kDaysCounted = 30;
constexpr const char* kLineEnd = "\r\n";

using namespace stored;

// A stored date that is a date on or after `first_day`. Most of a register is older: those
// dates are passed over before they are checked to exist.
bool DatedFrom(std::string_view stored, Date first_day) {
  const std::string_view text = Trim(stored);
  Date date;
  if (NumericDate(text, &date)) return date >= first_day && IsValidDate(date);
  // Month names are ASCII, so the stored bytes read as their UTF-8 text would.
  const std::optional<Date> parsed = ParseDateText(text);
  // A text date needs no separate validity check: only a successful parse can pass.
  return parsed && *parsed >= first_day;
}

}  // namespace

// Less than 30 days before today: from the 29th day before it on, and any later date.
PastDueScan::PastDueScan(Date today) : first_day_(AddDays(today, -(kDaysCounted - 1))) {}

void PastDueScan::Add(const RegisterSnapshot& piece) {
  // Records are numbered from 1 through Count() inclusive within each piece.
  for (int32_t n = 1; n <= piece.Count(); ++n) {
    // Tested on the stored bytes: both needles are ASCII, the same in either encoding.
    const TransactionBytes record = piece.Bytes(n);
    // Type and category are matched on the padded stored bytes, so a record is decoded only once
    // it is kept.
    if (!PaddedEquals(record.type_code, kIncomeCode)) continue;
    if (!PaddedEquals(record.category, kRentsReceived)) continue;
    if (!DatedFrom(record.trans_date, first_day_)) continue;

    PastDuePayment payment;
    payment.paid_by = Cp1252ToUtf8(TrimBlanks(record.payee));
    payment.date = Cp1252ToUtf8(TrimBlanks(record.trans_date));
    payment.amount = record.amount;
    const std::string_view memo = TrimBlanks(record.memo);  // one byte a character
    // A one-character memo is dropped. Trimming is by bytes and CP1252 is one byte per character,
    // so size() counts characters.
    if (memo.size() >= 2) payment.memo = Cp1252ToUtf8(memo);
    std::string& paid = report_.paid;
    paid += "Paid By : " + payment.paid_by + kLineEnd;
    paid += "Date : " + payment.date + kLineEnd;
    paid += "Amount : " + FormatMoney(payment.amount, "$0.00") + kLineEnd;
    if (!payment.memo.empty()) paid += "Memo : " + payment.memo + kLineEnd;
    paid += kLineEnd;
    // Only the payee is trimmed. Finish compares it with RenterName exactly, so a renter name that
    // differs in case or spacing counts as not paid.
    payers_.insert(payment.paid_by);
    report_.payments.push_back(std::move(payment));
  }
}

// The report is moved out, so neither Add nor Finish may be called again afterwards. A renter name
// that appears in two records is listed twice in not_paid.
PastDueReport PastDueScan::Finish(const TenantTable& tenants) {
  for (const TenantRecord& tenant : tenants) {
    if (!payers_.contains(tenant.RenterName)) report_.not_paid.push_back(tenant.RenterName);
  }
  return std::move(report_);
}

PastDueReport BuildPastDueReport(const RegisterSnapshot& snapshot, const TenantTable& tenants,
                                 Date today) {
  PastDueScan scan(today);
  scan.Add(snapshot);
  return scan.Finish(tenants);
}

PastDueReport BuildPastDueReport(const DataDir& dir, const TenantTable& tenants, Date today,
                                 int32_t piece_records) {
  PastDueScan scan(today);
  std::string error;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/false,
      [&](const RegisterSnapshot& piece, int32_t) { scan.Add(piece); }, piece_records, &error);
  PastDueReport report = scan.Finish(tenants);
  // Payments scanned before an error stay in the report, but readable false tells callers to
  // discard it.
  report.readable = error.empty();
  return report;
}

void ComposePastDueReport(Surface& surface, const CompanyInfo& company,
                          const PastDueReport& report) {
  // The preview is switched on before anything is written; ShowPastDueReport opens the preview
  // window after composing.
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
  // Shared so that the preview's export callback can still reach the report after this function
  // returns.
  auto report = std::make_shared<PastDueReport>();
  {
    // The hourglass spans building and composing only, and ends before any message or preview
    // appears.
    Hourglass busy;
    *report = BuildPastDueReport(context.Data(), ReadTenants(context.Data()),
                                 ToDate(context.clock().Today()));
    if (report->readable) ComposePastDueReport(context.surface(), context.Company(), *report);
  }
  if (!report->readable) {
    context.dialogs().Message(context.MainWindow(), QString::fromUtf8(kRegisterUnreadableMessage));
    return;
  }
  // The figures the preview shows, taken into a spreadsheet as they are.
  AppContext* ctx = &context;
  // The context is captured by pointer, so it must outlive the preview window and its export
  // action.
  context.ShowPreview(false, [ctx, report](QWidget* parent) {
    ExportCsv(parent, ctx->dialogs(), ctx->Data(), "Past Due Report",
              [report]() -> std::optional<std::string> { return CsvText(PastDueCsv(*report)); });
  });
}

}  // namespace tenvora
