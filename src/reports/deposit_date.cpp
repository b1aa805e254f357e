/*
 * Lists the register's deposit transactions within a date range, as a text report shown in Final
 * Edit or as a CSV export. BuildDepositEntries reads the unit ids once, then scans the register
 * within the range and keeps each transaction whose type code is the deposit code or whose
 * category contains "Deposit". DepositReportText turns those entries into CR LF lines. The
 * DepositDate window opens with the whole register's range and lets the user type a range or pick
 * one. Both Continue and the export check the range with CheckRangeFields and report an unreadable
 * register in a message instead of producing an empty report.
 */
#include "reports/deposit_date.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <unordered_set>

#include "common/codepage.h"
#include "common/format.h"
#include "context/app_context.h"
#include "data/register.h"
#include "data/unit_records.h"
#include "documents/frm_lease.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "reports/range_fields.h"
#include "reports/register_scan.h"
#include "reports/report_csv.h"
#include "reports/unit_rpt.h"
#include "surface/csv_file.h"

namespace tenvora {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string TextOf(std::string_view stored) { return Cp1252ToUtf8(TrimBlanks(stored)); }

}  // namespace

// `readable` reflects only the register scan; an unreadable unit file just leaves units_readable
// false, which turns off the blank-unit rule below.
std::vector<DepositEntry> BuildDepositEntries(const DataDir& dir, DateRange range, bool* readable) {
  bool units_readable = true;
  std::unordered_set<std::string> units;
  for (const UnitRecord& unit : ReadUnits(dir, &units_readable)) units.insert(unit.UnitId);

  std::vector<DepositEntry> entries;
  const ScanStatus status = ScanRegisterWithin(dir, range, [&](const ScannedTransaction& t, Date) {
    const bool deposit = stored::PaddedEquals(t.record.type_code, kDepositCode) ||
                         t.record.category.find("Deposit") != std::string_view::npos;
    if (!deposit) return;
    DepositEntry entry;
    entry.number = t.number;
    // A positive amount counts as received; zero or a negative amount is treated as a refund and
    // keeps its unit id as stored.
    entry.received = t.record.amount > Money();
    entry.unit = t.UnitId();
    // As the unit check does: an id no unit has is shown as a blank, and an unreadable
    // unit file never makes a unit look missing.
    if (entry.received && units_readable && (entry.unit.empty() || !units.contains(entry.unit))) {
      entry.unit = " ";
    }
    entry.name = TextOf(t.record.payee);
    entry.date = TextOf(t.record.trans_date);
    entry.amount = t.record.amount;
    entry.memo = TextOf(t.record.memo);
    entries.push_back(std::move(entry));
  });
  if (readable) *readable = status.readable;
  return entries;
}

std::string DepositReportText(const DateRangeText& text, const std::vector<DepositEntry>& entries) {
  // The heading shows the From and To texts as the user typed them, not the parsed dates.
  std::string report = std::string("Deposit Report") + kLineEnd + "Period : " + text.from +
                       " Through " + text.to + kLineEnd + kLineEnd;
  for (const DepositEntry& entry : entries) {
    report += "Transaction ID : " + std::to_string(entry.number) + kLineEnd;
    report += "UNIT : " + entry.unit + kLineEnd;
    // Entries whose amount is not above zero name their payee as REFUNDED TO.
    report += (entry.received ? "Paid By : " : "REFUNDED TO : ") + entry.name + kLineEnd;
    report += "Date : " + entry.date + kLineEnd;
    report += "Amount : " + FormatMoney(entry.amount, "$0.00") + kLineEnd;
    report += "Memo : " + entry.memo + kLineEnd;
    report += kLineEnd;
  }
  // When the range holds no deposits, the heading lines are still printed and this line follows
  // them.
  if (entries.empty())
    report += std::string("No Deposits have been recorded.") + kLineEnd + kLineEnd;
  return report;
}

std::string BuildDepositReport(const DataDir& dir, const DateRangeText& text, DateRange range,
                               bool* readable) {
  return DepositReportText(text, BuildDepositEntries(dir, range, readable));
}

DepositDate::DepositDate(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), context_(context) {
  setObjectName(QStringLiteral("DepositDate"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Deposit Report"));

  from_ = NewLineEdit(this, "fromEdit");
  to_ = NewLineEdit(this, "toEdit");
  {
    // The fields open on the range WholeRegisterRange finds for the register, written as
    // mm/d/yyyy; it reads the data, hence the hourglass.
    Hourglass busy;
    const DateRangeText whole =
        WholeRegisterRange(context.Data(), ToDate(context.clock().Today()), "mm/d/yyyy");
    to_->setText(Q(whole.to));
    from_->setText(Q(whole.from));
  }
  // Return in From moves to To; Return in To runs the report just as the Continue button does.
  connect(from_, &QLineEdit::returnPressed, this, [this] { to_->setFocus(); });
  connect(to_, &QLineEdit::returnPressed, this, [this] { Continue(); });

  auto* dates = new QGroupBox(QStringLiteral("Report Dates"), this);
  dates->setObjectName(QStringLiteral("reportDatesFrame"));
  auto* dates_layout = new QGridLayout(dates);
  dates_layout->addWidget(NewLabel(this, "From", from_), 0, 0);
  dates_layout->addWidget(from_, 0, 1);
  dates_layout->addWidget(NewLabel(this, "To", to_), 1, 0);
  dates_layout->addWidget(to_, 1, 1);

  auto* week = NewButton(this, "This &Week", "thisWeekButton");
  auto* month = NewButton(this, "This &Month", "thisMonthButton");
  auto* year = NewButton(this, "This &Year", "thisYearButton");
  auto* go = NewButton(this, "Continue", "continueButton");
  auto* cancel = NewButton(this, "&Cancel", "cancelButton");
  auto* export_csv = NewButton(this, "Export to C&SV...", "exportCsvButton");
  connect(export_csv, &QPushButton::clicked, this, &DepositDate::ExportToCsv);
  connect(week, &QPushButton::clicked, this, [this] { Shortcut(RangeShortcut::kThisWeek); });
  connect(month, &QPushButton::clicked, this, [this] { Shortcut(RangeShortcut::kThisMonth); });
  connect(year, &QPushButton::clicked, this, [this] { Shortcut(RangeShortcut::kThisYear); });
  connect(go, &QPushButton::clicked, this, [this] { Continue(); });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);

  auto* shortcuts = new QVBoxLayout;
  shortcuts->addWidget(week);
  shortcuts->addWidget(month);
  shortcuts->addWidget(year);
  auto* top = new QHBoxLayout;
  top->addWidget(dates, 1);
  top->addLayout(shortcuts);
  auto* commands = new QHBoxLayout;
  commands->addWidget(export_csv);
  commands->addStretch();
  commands->addWidget(go);
  commands->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(commands);
  // The size is fixed at 5400 by 2700 twips, converted to pixels for the screen.
  setFixedSize(TwipsToPixels(5400), TwipsToPixels(2700));
}

// Only overwrites both fields; nothing runs until Continue or the export is chosen.
void DepositDate::Shortcut(RangeShortcut shortcut) {
  const DateRangeText range = ShortcutRange(shortcut, ToDate(context_.clock().Today()));
  from_->setText(Q(range.from));
  to_->setText(Q(range.to));
}

// Returns true only when the report reached Final Edit; the window then closes and, with
// WA_DeleteOnClose set, is deleted, so nothing may use it afterwards.
bool DepositDate::Continue() {
  const std::optional<DateRange> checked = CheckRangeFields(this, context_.dialogs(), from_, to_);
  if (!checked) return false;
  const DateRange& range = *checked;
  std::string text;
  bool readable = true;
  {
    Hourglass busy;
    text =
        BuildDepositReport(context_.Data(), {S(from_->text()), S(to_->text())}, range, &readable);
  }
  // Shows the message and keeps the window open, so that a register that failed to read never
  // looks like a period with no deposits.
  if (!readable) {
    context_.dialogs().Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
    return false;
  }
  ShowInFinalEdit(context_, text, "Deposit Report");
  close();
  return true;
}

// Uses the same range check as Continue, then builds the entries inside the callback ExportCsv
// calls. After the unreadable message the callback returns no text. Unlike Continue, the window
// stays open after exporting.
bool DepositDate::ExportToCsv() {
  const std::optional<DateRange> checked = CheckRangeFields(this, context_.dialogs(), from_, to_);
  if (!checked) return false;
  const DateRange& range = *checked;
  return ExportCsv(this, context_.dialogs(), context_.Data(), "Deposit Report",
                   [&]() -> std::optional<std::string> {
                     bool readable = true;
                     const std::vector<DepositEntry> entries =
                         BuildDepositEntries(context_.Data(), range, &readable);
                     if (!readable) {
                       context_.dialogs().Message(this,
                                                  QString::fromUtf8(kRegisterUnreadableMessage));
                       return std::nullopt;
                     }
                     return CsvText(DepositReportCsv(entries));
                   });
}

DepositDate* OpenDepositDate(AppContext& context) {
  // Parented to the main window but shown as a dialog of its own. The returned pointer becomes
  // invalid once the user closes the window, since it deletes itself.
  auto* window = new DepositDate(context, context.MainWindow());
  CentreOnScreen(window);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace tenvora
