/*
 * Produces the transaction report, a listing of register rows with a closing balance, and runs the
 * window that asks for it. BuildTransactionListing collects rows and a balance into a
 * TransactionListing for the CSV export. ComposeTransactionReport reads the register through once
 * as a check, then scans it again and composes each matching row straight onto the surface through
 * ListingRowComposer. Both paths use ListedAmount for signs and the balance, and the composed
 * forms share ComposeListingTop and ComposeListingEnd. UnitRpt takes its unit list from the unit
 * records and its opening dates from WholeRegisterRange, and checks the date fields before reading
 * anything. OpenUnitRpt keeps one window, registered as "UnitRpt", and presents it again on each
 * call.
 */
#include "reports/unit_rpt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/format.h"
#include "context/app_context.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "data/unit_records.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "reports/listing_composer.h"
#include "reports/range_fields.h"
#include "reports/report_csv.h"
#include "surface/csv_file.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

// Given to FormatMoney for the closing balance only; by its two sections a negative balance is
// shown in parentheses rather than with a minus sign.
constexpr const char* kBalancePattern = "$0.00;($0.00)";

// The amount as the listing shows it: an expense negated. Income and expenses change the
// balance; deposits, credits and fees do not.
Money ListedAmount(const TransactionBytes& record, Money& balance) {
  // `balance` is a running total kept by the caller across calls. Examples: an expense stored as
  // 50.00 lists as -50.00 and lowers the balance by 50; income of 1200.00 lists as is and raises
  // it by 1200; a deposit of 500.00 lists 500.00 and leaves it alone.
  Money amount = record.amount;
  if (stored::PaddedEquals(record.type_code, kExpenseCode)) {
    amount = -amount;
    balance += amount;
  } else if (stored::PaddedEquals(record.type_code, kIncomeCode)) {
    balance += amount;
  }
  return amount;
}

// The letterhead, the title, the unit line, the period and the headings; returns the first
// row's y.
int ComposeListingTop(Surface& surface, const CompanyInfo& company,
                      const std::optional<std::string>& unit,
                      const std::optional<DateRange>& period, bool preview) {
  // Margin and preview are set before any text is placed, so the whole document is laid out under
  // them.
  surface.SurfaceMargin(ListingColumns::kMargin);
  surface.SurfacePreview(preview);
  surface.SurfaceTitle(JoinTitle({"Transaction Listing", unit ? *unit : std::string()}));
  Letterhead(surface, company);
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("Transaction Listing");
  surface.SurfaceFontSize(12);
  // With no unit, a blank paragraph at the same size takes the unit line's place, so the period
  // and the headings sit at the same height either way.
  surface.SurfaceParagraph(unit ? " Unit ID : " + *unit : std::string(" "));
  if (period) {
    surface.SurfaceFontSize(10);
    surface.SurfaceParagraph("Period : " + FormatDate(period->from, "mm/dd/yyyy") + " Through " +
                             FormatDate(period->to, "mm/dd/yyyy"));
  }
  // The headings stay at kHeadingY unless the text above ends within 90 of it. Were kHeadingY 3780
  // and the period line ended at y 3750, max(3780, 3840) would put them at 3840.
  const int heading_y = std::max(ListingColumns::kHeadingY, surface.SurfaceY() + 90);
  ComposeListingHeadings(surface, heading_y);
  // The first row keeps the same distance below the headings that kFirstRowY has below kHeadingY,
  // so headings pushed down push the rows down by the same amount.
  return heading_y + ListingColumns::kFirstRowY - ListingColumns::kHeadingY;
}

void ComposeListingEnd(Surface& surface, int y, Money balance) {
  // `balance` is whatever ListedAmount summed over the rows that were listed. EndDocument prints
  // unless preview was set at the top.
  ComposeListingTotal(surface, y, "Current Balance", FormatMoney(balance, kBalancePattern));
  surface.SurfaceAction(Surface::EndDocument);
}

// Any byte of 0x80 or above belongs to a multi-byte or code-page character, so only text without
// such bytes can be compared byte for byte with a UTF-8 unit id.
bool AsciiOnly(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

TransactionListing BuildTransactionListing(const DataDir& dir,
                                           const std::optional<std::string>& unit,
                                           DateRange range) {
  TransactionListing listing;
  listing.period = range;
  // An empty unit id matches nothing, so the register is not scanned. The listing keeps no rows
  // and a zero balance and reports only whether the register can be read.
  if (unit && unit->empty()) {
    listing.readable = RegisterReadable(dir, ReadTransactionCount(dir));
    return listing;
  }
  const ScanStatus status = ScanRegisterWithin(dir, range, [&](const ScannedTransaction& t, Date) {
    // t.UnitId() is compared with the chosen unit. With no unit given, every transaction in the
    // range is kept, in the order the scan delivers them.
    if (unit && t.UnitId() != *unit) return;
    listing.rows.push_back(ListingRowOf(t, ListedAmount(t.record, listing.balance)));
  });
  // Rows gathered before a failed read stay in the listing. ExportToCsv discards the whole listing
  // when `readable` is false.
  listing.readable = status.readable;
  return listing;
}

void ComposeTransactionListing(Surface& surface, const CompanyInfo& company,
                               const std::optional<std::string>& unit,
                               const TransactionListing& listing, bool preview) {
  ListingRowComposer rows(surface,
                          ComposeListingTop(surface, company, unit, listing.period, preview));
  // The rows were built beforehand by BuildTransactionListing, so nothing is read here. The
  // balance is the one computed when the listing was built.
  for (const ListingRow& row : listing.rows) rows.Add(row);
  ComposeListingEnd(surface, rows.Y(), listing.balance);
}

bool ComposeTransactionReport(Surface& surface, const CompanyInfo& company, const DataDir& dir,
                              const std::optional<std::string>& unit, DateRange range,
                              bool preview) {
  // An empty unit id matches nothing: the register is only checked.
  const bool matches_none = unit && unit->empty();
  // The empty-unit case still composes a document, with headings and a zero "Current Balance",
  // once the register is known to be readable.
  if (matches_none) {
    if (!RegisterReadable(dir, ReadTransactionCount(dir))) return false;
  } else {
    // One read through first, so that a register that cannot be read gives no document at all
    // (the one on the surface stays) rather than the part before the fault.
    std::string error;
    // The callback does nothing: this pass only yields the record count and any error text, so
    // that every piece is known to read before the surface is touched.
    const int32_t count = ForEachRegisterPiece(
        dir, /*with_unit_links=*/true, [](const RegisterSnapshot&, int32_t) {},
        kRegisterPieceRecords, &error);
    // Either an error text or a count the register does not agree with ends the call before
    // composing begins, so whatever document the surface held remains.
    if (!error.empty() || !RegisterReadable(dir, count)) return false;
  }

  // Composing starts only after the check above has passed.
  ListingRowComposer rows(surface, ComposeListingTop(surface, company, unit, range, preview));
  Money balance;
  if (!matches_none) {
    const ScanStatus status =
        ScanRegisterWithin(dir, range, [&](const ScannedTransaction& t, Date) {
          // The unit as stored; ASCII reads the same in UTF-8.
          const std::string_view unit_id = stored::Trim(t.piece->UnitLinkBytes(t.index));
          const bool ascii = AsciiOnly(unit_id);
          // An ASCII id is compared byte for byte; any other is compared through t.UnitId(). With
          // no unit given, no row is filtered out.
          if (unit && (ascii ? unit_id != *unit : t.UnitId() != *unit)) return;
          const TransactionBytes& record = t.record;
          // The amount and the balance are taken before either way of composing, so every matched
          // row counts once in the balance, however it is drawn.
          const Money amount = ListedAmount(record, balance);
          // AddPlain gets the trimmed stored fields directly. When it returns false, or the id is
          // not ASCII (AddPlain is then never called), the row goes through ListingRowOf instead.
          if (ascii && rows.AddPlain(t.number, stored::Trim(record.trans_date),
                                     stored::Trim(record.payee), amount, unit_id,
                                     stored::Trim(record.category), stored::Trim(record.memo))) {
            return;
          }
          rows.Add(ListingRowOf(t, amount));
        });
    if (!status.readable) {
      // Read this time, not a moment ago: the part composed is not printed.
      surface.SurfacePreview(true);
      surface.SurfaceAction(Surface::EndDocument);
      return false;
    }
  }
  // The balance covers the matched rows only, and stays zero when `matches_none` is true.
  ComposeListingEnd(surface, rows.Y(), balance);
  return true;
}

DateRangeText WholeRegisterRange(const DataDir& dir, Date today, const char* to_format) {
  std::optional<Date> earliest;
  std::optional<Date> latest;
  ScanRegister(dir, [&](const ScannedTransaction& t) {
    // Transactions whose stored date cannot be read count toward neither end.
    const std::optional<Date> stored = ReadStoredDate(t.record.trans_date);
    if (!stored) return;
    const Date date = *stored;
    if (!earliest || date < *earliest) earliest = date;
    if (!latest || *latest < date) latest = date;
  });
  // "To" is the later of today and the latest stored date. With today 03/10 and a post-dated entry
  // on 04/01, To is 04/01; with the latest entry on 01/15, To is today. With an empty register,
  // From is empty and To is today.
  const Date to = latest && today < *latest ? *latest : today;
  // From is always "mm/dd/yyyy"; only To takes the caller's format.
  return {earliest ? FormatDate(*earliest, "mm/dd/yyyy") : std::string(),
          FormatDate(to, to_format)};
}

UnitRpt::UnitRpt(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("UnitRpt"));
  setWindowTitle(QStringLiteral("Transaction Report"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  units_ = new QListWidget(this);
  units_->setObjectName(QStringLiteral("unitList"));
  auto* unit_frame = new QGroupBox(QStringLiteral("Select a Unit"), this);
  unit_frame->setObjectName(QStringLiteral("unitFrame"));
  auto* unit_layout = new QVBoxLayout(unit_frame);
  unit_layout->addWidget(units_);

  from_ = NewLineEdit(this, "fromEdit");
  to_ = NewLineEdit(this, "toEdit");
  // The fields open on the whole register, From as "mm/dd/yyyy" and To as "m-d-yyyy", and are
  // computed once, when the window is built.
  const DateRangeText whole =
      WholeRegisterRange(context.Data(), ToDate(context.clock().Today()), "m-d-yyyy");
  from_->setText(Q(whole.from));
  to_->setText(Q(whole.to));
  auto* week = NewButton(this, "This &Week", "thisWeekButton");
  auto* month = NewButton(this, "This &Month", "thisMonthButton");
  auto* year = NewButton(this, "This &Year", "thisYearButton");
  // Each shortcut overwrites both date fields from today's date.
  connect(week, &QPushButton::clicked, this, [this] { Shortcut(RangeShortcut::kThisWeek); });
  connect(month, &QPushButton::clicked, this, [this] { Shortcut(RangeShortcut::kThisMonth); });
  connect(year, &QPushButton::clicked, this, [this] { Shortcut(RangeShortcut::kThisYear); });

  auto* range_frame = new QGroupBox(QStringLiteral("Date Range"), this);
  range_frame->setObjectName(QStringLiteral("dateRangeFrame"));
  auto* range = new QGridLayout(range_frame);
  range->addWidget(NewLabel(this, "From", from_), 0, 0);
  range->addWidget(from_, 0, 1);
  range->addWidget(NewLabel(this, "To", to_), 1, 0);
  range->addWidget(to_, 1, 1);
  auto* shortcuts = new QHBoxLayout;
  shortcuts->addWidget(week);
  shortcuts->addWidget(month);
  shortcuts->addWidget(year);
  range->addLayout(shortcuts, 2, 0, 1, 2);

  auto* view = NewButton(this, "&View", "viewButton");
  auto* print = NewButton(this, "&Print", "printButton");
  auto* cancel = NewButton(this, "&Cancel", "cancelButton");
  auto* export_csv = NewButton(this, "Export to C&SV...", "exportCsvButton");
  // View composes for preview and Print for printing; both go through MakeReport.
  connect(view, &QPushButton::clicked, this, [this] { MakeReport(true); });
  connect(print, &QPushButton::clicked, this, [this] { MakeReport(false); });
  connect(export_csv, &QPushButton::clicked, this, &UnitRpt::ExportToCsv);
  // Cancel goes to the overridden reject, which only hides the window.
  connect(cancel, &QPushButton::clicked, this, &UnitRpt::reject);
  auto* commands = new QHBoxLayout;
  commands->addStretch();
  commands->addWidget(view);
  commands->addWidget(print);
  commands->addWidget(cancel);

  auto* right = new QVBoxLayout;
  right->addWidget(range_frame);
  right->addStretch();
  right->addWidget(export_csv, 0, Qt::AlignRight);
  right->addLayout(commands);
  auto* layout = new QHBoxLayout(this);
  // The unit list and the right-hand column share the width 2 to 3.
  layout->addWidget(unit_frame, 2);
  layout->addLayout(right, 3);

  FillUnits();
  // The size is given in twips and converted to pixels, and is fixed so the user cannot resize the
  // window.
  setFixedSize(TwipsToPixels(7485), TwipsToPixels(4215));
}

void UnitRpt::FillUnits() {
  // The selection is remembered by its text, so it survives the list being rebuilt. With nothing
  // selected, "All Units" is chosen.
  const QString selected =
      units_->currentItem() ? units_->currentItem()->text() : QString::fromUtf8(kAllUnits);
  units_->clear();
  units_->addItem(QString::fromUtf8(kAllUnits));
  for (const UnitRecord& unit : ReadUnits(context_.Data())) units_->addItem(Q(unit.UnitId));
  // Row 0 ("All Units") is the fallback when the previously chosen unit no longer exists.
  units_->setCurrentRow(0);
  for (int row = 0; row < units_->count(); ++row) {
    if (units_->item(row)->text() == selected) {
      units_->setCurrentRow(row);
      break;
    }
  }
}

void UnitRpt::Present() {
  // The unit list is refilled on every showing because the window is hidden, not destroyed,
  // between uses.
  FillUnits();
  CentreOnScreen(this);
  show();
  // raise and activateWindow bring the window to the front when it is already visible.
  raise();
  activateWindow();
}

void UnitRpt::Shortcut(RangeShortcut shortcut) {
  const DateRangeText range = ShortcutRange(shortcut, ToDate(context_.clock().Today()));
  from_->setText(Q(range.from));
  to_->setText(Q(range.to));
}

bool UnitRpt::MakeReport(bool preview) {
  const std::optional<DateRange> checked = CheckRangeFields(this, context_.dialogs(), from_, to_);
  if (!checked) return false;
  const DateRange& range = *checked;
  std::optional<std::string> unit;
  // Row 0 is "All Units" and leaves `unit` empty. A row above 0 is a real unit, so currentItem is
  // not null there.
  if (units_->currentRow() > 0) unit = S(units_->currentItem()->text());
  {
    // The hourglass lasts only as long as this block, so it is gone before the message box or the
    // preview appears.
    Hourglass busy;
    if (!ComposeTransactionReport(context_.surface(), context_.Company(), context_.Data(), unit,
                                  range, preview)) {
      context_.dialogs().Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
      return false;
    }
  }
  // The window hides only when a document was made; after a refused date or an unreadable register
  // it stays open with its fields.
  hide();
  if (preview) context_.ShowPreview(false);
  return true;
}

bool UnitRpt::ExportToCsv() {
  const std::optional<DateRange> checked = CheckRangeFields(this, context_.dialogs(), from_, to_);
  if (!checked) return false;
  const DateRange& range = *checked;
  std::optional<std::string> unit;
  if (units_->currentRow() > 0) unit = S(units_->currentItem()->text());
  // The name is passed to ExportCsv and carries the unit when one was chosen.
  const std::string name = unit ? "Transaction Listing " + *unit : "Transaction Listing";
  return ExportCsv(
      this, context_.dialogs(), context_.Data(), name, [&]() -> std::optional<std::string> {
        // The listing is built inside the callback, from the same unit and range that were checked
        // above.
        const TransactionListing listing = BuildTransactionListing(context_.Data(), unit, range);
        // On an unreadable register the message is shown and nullopt is returned, so none of the
        // rows gathered before the failure are written.
        if (!listing.readable) {
          context_.dialogs().Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
          return std::nullopt;
        }
        return CsvText(TransactionListingCsv(listing));
      });
}

// Hiding keeps the window and its fields, so OpenUnitRpt can show the same one again.
void UnitRpt::reject() { hide(); }

UnitRpt* OpenUnitRpt(AppContext& context) {
  // One window per context: it is found by its registered name, or created with the main window as
  // its parent and registered.
  auto* window = context.Find<UnitRpt>("UnitRpt");
  if (!window) {
    window = new UnitRpt(context, context.MainWindow());
    context.RegisterWindow("UnitRpt", window);
  }
  window->Present();
  return window;
}

}  // namespace tenvora
