/*
 * Builds, prints and exports the monthly rent roll. A RentRollScan walks the register in order and
 * keeps the transactions whose memo names the month's payment and whose year is the chosen one. It
 * pairs each with its unit's due day and rent from the tenant table. Because the scan keeps a
 * running report, the same code serves a register held whole or one read piece by piece. The
 * dialog reads its month and year boxes, builds the report, then either composes it for the
 * printer or hands it to the CSV export. The dialog is registered by name and shown again by
 * OpenRentRoll.
 */
#include "reports/rent_roll.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/codepage.h"
#include "common/format.h"
#include "context/app_context.h"
#include "data/stored_fields.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "reports/report_csv.h"
#include "reports/unit_rpt.h"
#include "surface/csv_file.h"
#include "surface/surface.h"

namespace tenvora {

// The memo search is a plain byte search, so with month "March" the phrase is "March Payment" and
// a memo reading "march payment" does not match.
RentRollScan::RentRollScan(const TenantTable& tenants, std::string_view month,
                           std::string_view year)
    // The memo is searched in its stored bytes, so the phrase is put into the same code page.
    : phrase_(Utf8ToCp1252(std::string(month) + " Payment")), year_(year) {
  // Tenants without a unit id stay out of the map. emplace leaves an existing key alone, so when
  // two tenants share a unit the earlier row's due day and rent are used. The views point into
  // `tenants`, which is why the table must outlive the scan.
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    const std::string_view unit = tenants.Field(i, &TenantRecord::UnitId);
    if (unit.empty()) continue;
    by_unit_.emplace(unit, Due{tenants.Field(i, &TenantRecord::RentDueDay),
                               tenants.Field(i, &TenantRecord::RentAmount)});  // the first wins
  }
}

// Whether a year, written with four digits, is the year text; asked once per run of records
// in the same year.
bool RentRollScan::YearMatches(int year) {
  // The last year asked and its answer are cached, so FormatDate runs only when the year changes.
  // The year text is compared whole, so a box holding a two-digit year matches nothing. The cache
  // starts at year 0 with a false answer.
  if (year != last_year_) {
    last_year_ = year;
    last_year_matches_ = FormatDate(Date{year, 1, 1}, "yyyy") == year_;
  }
  return last_year_matches_;
}

void RentRollScan::Add(const RegisterSnapshot& piece) {
  // Each record is tested cheapest first: the memo search, then the date parse, then the year.
  // Only a record that passes all three reads its unit link. The record's type is not looked at.
  for (int32_t n = 1; n <= piece.Count(); ++n) {
    const TransactionBytes record = piece.Bytes(n);
    if (record.memo.find(phrase_) == std::string_view::npos) continue;
    // A stored date that does not parse drops the record.
    const std::optional<Date> date = ReadStoredDate(record.trans_date);
    if (!date || !YearMatches(date->year)) continue;

    RentRollEntry entry;
    entry.unit_id = std::string(piece.UnitLink(n).TrimmedUnitId());
    // A payment without a unit, or whose unit has no tenant, is printed with the due day and
    // rent left empty: values of another unit would put a wrong amount beside it.
    if (auto it = by_unit_.find(entry.unit_id); !entry.unit_id.empty() && it != by_unit_.end()) {
      entry.date_due = it->second.day;
      entry.amount_due = it->second.amount;
    }
    // Text fields lose their blank padding and go from Windows-1252 to UTF-8 for display. The
    // amount is kept as stored and added to the total, so the total is exactly the sum of the
    // listed amounts.
    entry.date_paid = Cp1252ToUtf8(TrimBlanks(record.trans_date));
    entry.amount_paid = record.amount;
    entry.paid_by = Cp1252ToUtf8(TrimBlanks(record.payee));
    entry.purpose = Cp1252ToUtf8(TrimBlanks(record.memo));
    report_.total += record.amount;
    report_.entries.push_back(std::move(entry));
  }
}

// The whole snapshot goes through one Add; nothing is read from disk, so readable stays true.
RentRollReport BuildRentRoll(const RegisterSnapshot& snapshot, const TenantTable& tenants,
                             std::string_view month, std::string_view year) {
  RentRollScan scan(tenants, month, year);
  scan.Add(snapshot);
  return scan.Report();
}

// Pieces are added in the order the walk passes them, and the entries keep that order, so each
// piece's first-record number is not needed. Readability rests only on the walk's error text: any
// failed read marks the report unreadable, although entries gathered before the failure remain in
// it.
RentRollReport BuildRentRoll(const DataDir& dir, const TenantTable& tenants, std::string_view month,
                             std::string_view year, int32_t piece_records) {
  RentRollScan scan(tenants, month, year);
  std::string error;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/true,
      [&](const RegisterSnapshot& piece, int32_t) { scan.Add(piece); }, piece_records, &error);
  RentRollReport report = scan.Report();
  report.readable = error.empty();
  return report;
}

void ComposeRentRoll(Surface& surface, const CompanyInfo& company, std::string_view month,
                     std::string_view year, const RentRollReport& report) {
  // The preview is switched off before anything is written, so the EndDocument at the end prints
  // the document.
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Rent Roll - " + std::string(month) + " " + std::string(year));
  Letterhead(surface, company);
  // Blank paragraphs separate the letterhead, the title lines and the list.
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("Rent Roll");
  surface.SurfaceFontSize(12);
  surface.SurfaceParagraph(std::string(month) + " - " + std::string(year));
  // Bold and alignment are set before the body so the entries do not take the title's styling.
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(" ");
  surface.SurfaceParagraph("The following rents have been paid this month:");
  surface.SurfaceParagraph(" ");
  // Each payment takes seven labelled lines and a blank one. Due day and rent print as stored text
  // and may be empty, while the amount paid is formatted as money.
  for (const RentRollEntry& entry : report.entries) {
    surface.SurfaceParagraph("Unit ID : " + entry.unit_id);
    surface.SurfaceParagraph("Date Due : " + entry.date_due);
    surface.SurfaceParagraph("Date Paid : " + entry.date_paid);
    surface.SurfaceParagraph("Amount Due : " + entry.amount_due);
    surface.SurfaceParagraph("Amount Paid : " + FormatMoney(entry.amount_paid, "$0.00"));
    surface.SurfaceParagraph("Paid by : " + entry.paid_by);
    surface.SurfaceParagraph("Purpose : " + entry.purpose);
    surface.SurfaceParagraph(" ");
  }
  // A rule of 41 asterisks, then the month's total.
  surface.SurfaceParagraph(std::string(41, '*'));
  surface.SurfaceParagraph("Amount Collected For " + std::string(month) + " : " +
                           FormatMoney(report.total, "$0.00"));
  surface.SurfaceAction(Surface::EndDocument);
}

// Eleven years, newest first: for a today in year Y the list runs Y, Y-1 … Y-10, so index 0 is the
// current year.
std::vector<std::string> RentRollYears(Date today) {
  std::vector<std::string> years;
  for (int back = 0; back <= 10; ++back) years.push_back(std::to_string(today.year - back));
  return years;
}

// Builds a fixed-size dialog: the month and year boxes sit in a frame beside the criteria note,
// with the commands in a row below.
RentRoll::RentRoll(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("RentRoll"));
  setWindowTitle(QStringLiteral("Rent Roll Report"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  const Date today = ToDate(context.clock().Today());
  month_ = new QComboBox(this);
  month_->setObjectName(QStringLiteral("monthCombo"));
  // Both boxes are editable, and NoInsert keeps typed text out of the list. Whatever the box shows
  // is what the report uses, with no check.
  month_->setEditable(true);
  month_->setInsertPolicy(QComboBox::NoInsert);
  for (int month = 1; month <= 12; ++month) month_->addItem(Q(MonthName(month)));
  // today.month counts from 1 and the list from 0, so month 3 selects index 2.
  month_->setCurrentIndex(today.month - 1);
  year_ = new QComboBox(this);
  year_->setObjectName(QStringLiteral("yearCombo"));
  year_->setEditable(true);
  year_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& year : RentRollYears(today)) year_->addItem(Q(year));
  year_->setCurrentIndex(0);

  auto* frame = new QGroupBox(QStringLiteral("Select a Month and Year"), this);
  frame->setObjectName(QStringLiteral("monthYearFrame"));
  auto* choices = new QVBoxLayout(frame);
  choices->addWidget(month_);
  choices->addWidget(year_);
  choices->addStretch();

  auto* note = new QLabel(
      QStringLiteral("For this report to compile correctly, the following criteria must be "
                     "met: 1. The transaction must be marked as an Income. 2. The Memo field "
                     "must have \"Payment\" in the text. 3. The transaction must have a unit "
                     "assignment."),
      this);
  note->setObjectName(QStringLiteral("criteriaLabel"));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* print = new QPushButton(QStringLiteral("&Print"), this);
  print->setObjectName(QStringLiteral("printButton"));
  // Print is the default button and the others are not auto-default, so Enter prints.
  print->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setAutoDefault(false);
  auto* export_csv = new QPushButton(QStringLiteral("Export to C&SV..."), this);
  export_csv->setObjectName(QStringLiteral("exportCsvButton"));
  export_csv->setAutoDefault(false);
  connect(print, &QPushButton::clicked, this, &RentRoll::PrintRentRoll);
  connect(export_csv, &QPushButton::clicked, this, &RentRoll::ExportToCsv);
  connect(cancel, &QPushButton::clicked, this, &RentRoll::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(frame, 2);
  top->addWidget(note, 3);
  auto* commands = new QHBoxLayout;
  commands->addStretch();
  commands->addWidget(print);
  commands->addWidget(export_csv);
  commands->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(commands);

  // The size is given in twips and converted to pixels, and it stays fixed.
  setFixedSize(TwipsToPixels(6585), TwipsToPixels(3000));
}

// The dialog is centred every time it is presented, not only when it is made.
void RentRoll::Present() {
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
}

// The hourglass lives only in the inner block, so the busy cursor ends before the window hides. On
// an unreadable register the message is shown and the method returns early, leaving the window
// open with the same choices. The tenant table is a temporary that lives until BuildRentRoll
// returns, which is long enough for the scan's views into it.
void RentRoll::PrintRentRoll() {
  {
    Hourglass busy;
    const std::string month = S(month_->currentText());
    const std::string year = S(year_->currentText());
    const RentRollReport report =
        BuildRentRoll(context_.Data(), ReadTenants(context_.Data()), month, year);
    if (!report.readable) {
      context_.dialogs().Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
      return;
    }
    ComposeRentRoll(context_.surface(), context_.Company(), month, year, report);
  }
  hide();
}

// The title names the month and year. The lambda builds the report itself; on an unreadable
// register it shows the message and returns no text. The method returns whatever ExportCsv
// returns.
bool RentRoll::ExportToCsv() {
  const std::string month = S(month_->currentText());
  const std::string year = S(year_->currentText());
  return ExportCsv(this, context_.dialogs(), context_.Data(), "Rent Roll - " + month + " " + year,
                   [&]() -> std::optional<std::string> {
                     const RentRollReport report =
                         BuildRentRoll(context_.Data(), ReadTenants(context_.Data()), month, year);
                     if (!report.readable) {
                       context_.dialogs().Message(this,
                                                  QString::fromUtf8(kRegisterUnreadableMessage));
                       return std::nullopt;
                     }
                     return CsvText(RentRollCsv(month, report));
                   });
}

// The dialog is only hidden, so it stays registered with its last month and year, and OpenRentRoll
// shows it again.
void RentRoll::reject() { hide(); }

// Looks the window up by its registered name. The first call makes it as a child of the main
// window and registers it; every call presents it.
RentRoll* OpenRentRoll(AppContext& context) {
  auto* window = context.Find<RentRoll>("RentRoll");
  if (!window) {
    window = new RentRoll(context, context.MainWindow());
    context.RegisterWindow("RentRoll", window);
  }
  window->Present();
  return window;
}

}  // namespace tenvora
