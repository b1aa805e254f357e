/*
 * Shows a non-modal dialog with the sections ComputeTodayFigures produces: rent this month, leases
 * ending, vacant units, checks waiting for deposit, and the last twelve months with a chart and
 * occupancy. Reload computes figures_ under an hourglass and Fill writes every section from it.
 * The Fill methods only read figures_; the lease spin box is the one control that recomputes a
 * section, and it rereads only the leases. Data-change signals just set stale_, and showing or
 * activating the window reloads when it is set. Double-clicks and buttons emit signals that carry
 * the unit id stored on each row's first cell.
 */
#include "reports/today_window.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "common/format.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "reports/today_chart.h"
#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// Every amount in the tables and totals uses one pattern, so equal values give equal texts, which
// lets FittedTable skip repeats.
QString Amount(Money value) { return QString::fromStdString(FormatMoney(value, "$#,##0.00")); }

// A table whose columns fit their contents as QTableView fits them, measuring each distinct
// text of a column once: the cells of a column differ in their text alone (one font, no
// icons), and the amounts and due days repeat from row to row, so most measuring is saved.
class FittedTable : public QTableWidget {
 public:
  FittedTable(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {}

  // Walks the visible rows, measures each text not seen before with the cell's delegate, and keeps
  // the widest; a Rent column of 30 rows holding only "$850.00" and "$1,200.00" measures two
  // texts.
  int sizeHintForColumn(int column) const override {
    // Past the rows QTableView measures (it stops at the header's precision) it is left to.
    if (rowCount() > verticalHeader()->resizeContentsPrecision()) {
      return QTableWidget::sizeHintForColumn(column);
    }
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // A missing item counts as the empty text, so empty cells are also measured at most once.
    QSet<QString> measured;
    int hint = 0;
    for (int row = 0; row < rowCount(); ++row) {
      if (isRowHidden(row)) continue;
      const QTableWidgetItem* cell = item(row, column);
      const QString text = cell ? cell->text() : QString();
      if (measured.contains(text)) continue;
      measured.insert(text);
      const QModelIndex index = model()->index(row, column);
      hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // One pixel more for the grid line when the grid is drawn.
    return showGrid() ? hint + 1 : hint;
  }
};

// Read-only tables with single whole-row selection and no row numbers; the column count comes from
// the number of headings.
QTableWidget* NewTable(QWidget* parent, const char* name, const QStringList& headings) {
  auto* table = new FittedTable(static_cast<int>(headings.size()), parent);
  table->setObjectName(QString::fromUtf8(name));
  table->setHorizontalHeaderLabels(headings);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// Row `row` of texts (the table already has the row); the unit id rides on the first cell
// for the row's double-click.
void SetRow(QTableWidget* table, int row, const std::string& unit, const QStringList& cells,
            bool red = false) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    if (c == 0) item->setData(Qt::UserRole, QString::fromStdString(unit));
    // Only the rent table right-aligns from its third column on (Rent, Due Day, Received, Still
    // Due); it is recognised by object name, so renaming "rentTable" drops the alignment.
    if (c >= 2 && table->objectName() == QStringLiteral("rentTable")) {
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Late rents and ended leases get dark red, passed through ReadableOn with the table's base
    // colour.
    if (red)
      item->setForeground(
          ReadableOn(QColor(0xc0, 0x00, 0x00), table->palette().color(QPalette::Base)));
    table->setItem(row, c, item);
  }
}

// Hidden until ShowSection is given an error.
QLabel* NoteLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setWordWrap(true);
  SetReadableTextColour(label, QColor(0xa0, 0x00, 0x00));
  label->hide();
  return label;
}

// A section's table, or its message when its file could not be read.
void ShowSection(QTableWidget* table, QLabel* note, const std::string& error) {
  // Exactly one of the two is visible: an empty error shows the table, any other shows the note.
  note->setText(QString::fromStdString(error));
  note->setVisible(!error.empty());
  table->setVisible(error.empty());
}

// 0 gives "Today", 12 gives "12", -1 gives "Ended yesterday", -5 gives "Ended 5 days ago".
QString DaysLeftText(int64_t days) {
  if (days == 0) return QStringLiteral("Today");
  if (days > 0) return QString::number(days);
  return days == -1 ? QStringLiteral("Ended yesterday")
                    : QStringLiteral("Ended %1 days ago").arg(-days);
}

}  // namespace

TodayWindow::TodayWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("todayWindow"));
  setWindowTitle(QStringLiteral("Today"));
  setModal(false);
  BuildWindow();
  // A change only marks the figures old: they are read again when the window is next shown
  // or activated, so a run of saves elsewhere costs nothing here.
  for (auto signal : {&AppContext::RegisterChanged, &AppContext::UnitsChanged,
                      &AppContext::TenantsChanged, &AppContext::DataRestored}) {
    connect(&context_, signal, this, [this] { stale_ = true; });
  }
}

void TodayWindow::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  heading_->setObjectName(QStringLiteral("todayHeading"));
  QFont big = heading_->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  heading_->setFont(big);
  layout->addWidget(heading_);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 4);  // the rent table has the most columns
  columns->addLayout(right, 3);
  // The top columns and the year box share the height 3 to 2.
  layout->addLayout(columns, 3);

  auto* rent_box = new QGroupBox(QStringLiteral("Rent this month"), this);
  rent_box->setObjectName(QStringLiteral("rentBox"));
  auto* rent_layout = new QVBoxLayout(rent_box);
  rent_note_ = NoteLabel(rent_box, "rentNote");
  rent_table_ = NewTable(
      rent_box, "rentTable",
      {QStringLiteral("Unit"), QStringLiteral("Tenant"), QStringLiteral("Rent"),
       QStringLiteral("Due Day"), QStringLiteral("Received"), QStringLiteral("Still Due")});
  rent_totals_ = new QLabel(rent_box);
  rent_totals_->setObjectName(QStringLiteral("rentTotals"));
  rent_layout->addWidget(rent_note_);
  rent_layout->addWidget(rent_table_, 1);
  rent_layout->addWidget(rent_totals_);
  left->addWidget(rent_box, 1);

  auto* lease_box = new QGroupBox(QStringLiteral("Leases ending"), this);
  lease_box->setObjectName(QStringLiteral("leaseBox"));
  auto* lease_layout = new QVBoxLayout(lease_box);
  auto* horizon = new QHBoxLayout;
  auto* within = new QLabel(QStringLiteral("&Within"), lease_box);
  lease_days_ = new QSpinBox(lease_box);
  lease_days_->setObjectName(QStringLiteral("leaseDaysSpin"));
  lease_days_->setRange(0, kMaxTodayLeaseDays);
  // A stored count outside the spin box's range is clamped first; this runs before valueChanged is
  // connected below, so it neither writes the preference back nor rereads the leases.
  lease_days_->setValue(std::clamp(context_.preferences().TodayLeaseDays(), 0, kMaxTodayLeaseDays));
  within->setBuddy(lease_days_);
  horizon->addWidget(within);
  horizon->addWidget(lease_days_);
  horizon->addWidget(new QLabel(QStringLiteral("days, and leases already ended"), lease_box));
  horizon->addStretch(1);
  lease_layout->addLayout(horizon);
  lease_note_ = NoteLabel(lease_box, "leaseNote");
  lease_table_ = NewTable(lease_box, "leaseTable",
                          {QStringLiteral("Unit"), QStringLiteral("Tenant"),
                           QStringLiteral("Lease Ends"), QStringLiteral("Days Left")});
  lease_layout->addWidget(lease_note_);
  lease_layout->addWidget(lease_table_, 1);
  right->addWidget(lease_box, 2);

  auto* vacant_box = new QGroupBox(QStringLiteral("Vacant units"), this);
  vacant_box->setObjectName(QStringLiteral("vacantBox"));
  auto* vacant_layout = new QVBoxLayout(vacant_box);
  vacant_note_ = NoteLabel(vacant_box, "vacantNote");
  vacant_table_ =
      NewTable(vacant_box, "vacantTable",
               {QStringLiteral("Unit"), QStringLiteral("Tenant Record"), QStringLiteral("Rent")});
  vacant_layout->addWidget(vacant_note_);
  vacant_layout->addWidget(vacant_table_, 1);
  right->addWidget(vacant_box, 1);

  auto* checks_box = new QGroupBox(QStringLiteral("Checks for the next deposit"), this);
  checks_box->setObjectName(QStringLiteral("checksBox"));
  auto* checks_layout = new QVBoxLayout(checks_box);
  checks_ = new QPushButton(checks_box);
  checks_->setObjectName(QStringLiteral("checksButton"));
  checks_->setFlat(true);
  checks_->setToolTip(QStringLiteral("Open the bank deposit"));
  checks_layout->addWidget(checks_);
  right->addWidget(checks_box);

  auto* year_box = new QGroupBox(QStringLiteral("The year at a glance"), this);
  year_box->setObjectName(QStringLiteral("yearBox"));
  auto* year_layout = new QVBoxLayout(year_box);
  year_ = new QLabel(year_box);
  year_->setObjectName(QStringLiteral("yearTotals"));
  year_->setWordWrap(true);
  occupancy_ = new QLabel(year_box);
  occupancy_->setObjectName(QStringLiteral("occupancyLabel"));
  chart_ = new YearChartView(year_box);
  auto* year_totals = new QHBoxLayout;
  year_totals->addWidget(year_, 1);
  year_totals->addWidget(occupancy_);
  year_layout->addLayout(year_totals);
  year_layout->addWidget(chart_, 1);
  // The chart spans the window's width, so the amounts over the bars stay readable.
  layout->addWidget(year_box, 2);

  auto* buttons = new QHBoxLayout;
  show_at_start_ = new QCheckBox(QStringLiteral("Show at start"), this);
  show_at_start_->setObjectName(QStringLiteral("showAtStartCheck"));
  show_at_start_->setChecked(context_.preferences().ShowToday());
  buttons->addWidget(show_at_start_);
  buttons->addStretch(1);
  notice_ = new QPushButton(QStringLiteral("Five-Day &Notice"), this);
  notice_->setObjectName(QStringLiteral("noticeButton"));
  // Stays disabled until a late rent row is selected.
  notice_->setEnabled(false);
  auto* print = new QPushButton(QStringLiteral("&Print"), this);
  print->setObjectName(QStringLiteral("printButton"));
  auto* pdf = new QPushButton(QStringLiteral("Save as &PDF..."), this);
  pdf->setObjectName(QStringLiteral("saveAsPdfButton"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  buttons->addWidget(notice_);
  buttons->addWidget(print);
  buttons->addWidget(pdf);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // Closing only hides, so OpenToday finds and reuses the same window.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  connect(print, &QPushButton::clicked, this, &TodayWindow::Print);
  connect(pdf, &QPushButton::clicked, this, &TodayWindow::SaveAsPdf);
  // toggled by the user only: the stored choice is never rewritten by the window's load.
  connect(show_at_start_, &QCheckBox::clicked, this,
          [this](bool checked) { context_.preferences().SetShowToday(checked); });
  // Each step of the spin box saves the preference and recomputes only the leases from
  // RentInfo.Dat for the date already shown, leaving the other sections and the register
  // untouched.
  connect(lease_days_, &QSpinBox::valueChanged, this, [this](int days) {
    context_.preferences().SetTodayLeaseDays(days);
    figures_.lease_days = days;
    figures_.leases = ReadLeasesEnding(context_.Data(), figures_.today, days);
    FillLeases();
  });
  // The unit id SetRow stored on the first cell, or an empty string when the row has no item.
  const auto unit_of = [](QTableWidget* table, int row) {
    const QTableWidgetItem* item = table->item(row, 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
  };
  connect(rent_table_, &QTableWidget::cellDoubleClicked, this,
          [this, unit_of](int row, int) { emit TenantChosen(unit_of(rent_table_, row)); });
  connect(lease_table_, &QTableWidget::cellDoubleClicked, this,
          [this, unit_of](int row, int) { emit TenantChosen(unit_of(lease_table_, row)); });
  connect(vacant_table_, &QTableWidget::cellDoubleClicked, this,
          [this, unit_of](int row, int) { emit VacantUnitChosen(unit_of(vacant_table_, row)); });
  connect(checks_, &QPushButton::clicked, this, [this] { emit ChecksChosen(); });
  // The notice button follows the selection: enabled only while a late row is selected.
  connect(rent_table_, &QTableWidget::itemSelectionChanged, this,
          [this] { notice_->setEnabled(!SelectedLateUnit().isEmpty()); });
  connect(notice_, &QPushButton::clicked, this, [this] {
    const QString unit = SelectedLateUnit();
    if (!unit.isEmpty()) emit NoticeChosen(unit);
  });

  // Initial size only; the layouts keep their stretch ratios when the user resizes.
  resize(TwipsToPixels(16500), TwipsToPixels(12000));
}

// FillRent writes the table in the order of figures_.rent.rows, so a row index is an index into
// them; row 2 selected with standing kLate returns that row's unit.
QString TodayWindow::SelectedLateUnit() const {
  const int row = rent_table_->currentRow();
  // currentRow can remain set after the selection is cleared, so the first cell must also be
  // selected.
  if (row < 0 || !rent_table_->item(row, 0) || !rent_table_->item(row, 0)->isSelected()) {
    return {};
  }
  // Guards against a table row beyond the held figures, and gives nothing for rows that are not
  // late.
  if (static_cast<std::size_t>(row) >= figures_.rent.rows.size() ||
      figures_.rent.rows[static_cast<std::size_t>(row)].standing != RentStanding::kLate) {
    return {};
  }
  return QString::fromStdString(figures_.rent.rows[static_cast<std::size_t>(row)].unit);
}

// The hourglass covers only the read; its scope ends before the widgets are filled.
void TodayWindow::Reload() {
  {
    Hourglass busy;
    figures_ = ComputeTodayFigures(context_.Data(), ToDate(context_.clock().Today()),
                                   lease_days_->value());
  }
  // Cleared after the read, so a change signalled during it is lost with this reload.
  stale_ = false;
  // One repaint for the whole fill when shown, not one per table and label.
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  Fill();
  // Restores the earlier state rather than forcing updates on, in case they were already off.
  setUpdatesEnabled(updates);
}

void TodayWindow::ReloadIfStale() {
  if (stale_) Reload();
}

void TodayWindow::showEvent(QShowEvent* event) {
  ReloadIfStale();
  QDialog::showEvent(event);
}

void TodayWindow::changeEvent(QEvent* event) {
  // Only on gaining activation; losing it never reloads.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReloadIfStale();
  QDialog::changeEvent(event);
}

// The heading uses the date the figures were computed for, not the clock at fill time.
void TodayWindow::Fill() {
  heading_->setText(QStringLiteral("Today: ") +
                    QString::fromStdString(FormatDate(figures_.today, "dddd, mmmm d, yyyy")));
  FillRent();
  FillLeases();
  FillVacant();
  FillOthers();
}

void TodayWindow::FillRent() {
  // Emptied first so no item from the previous fill survives, even when the row count is
  // unchanged.
  rent_table_->setRowCount(0);
  ShowSection(rent_table_, rent_note_, figures_.rent.error);
  // With an error the rows are empty and the totals are hidden along with the table.
  rent_totals_->setVisible(figures_.rent.error.empty());
  // All rows at once: a row inserted at a time has the view lay itself out again each time.
  rent_table_->setRowCount(static_cast<int>(figures_.rent.rows.size()));
  int r = 0;
  for (const TodayRentRow& row : figures_.rent.rows) {
    SetRow(rent_table_, r++, row.unit,
           {QString::fromStdString(row.unit), QString::fromStdString(row.tenant), Amount(row.rent),
            QString::number(row.due_day), Amount(row.received), Amount(row.still_due)},
           row.standing == RentStanding::kLate);
  }
  // Uses FittedTable's per-text measuring for each column.
  rent_table_->resizeColumnsToContents();
  rent_totals_->setText(QStringLiteral("Due %1    Received %2    Outstanding %3")
                            .arg(Amount(figures_.rent.total_due),
                                 Amount(figures_.rent.total_received),
                                 Amount(figures_.rent.total_outstanding)));
  // The rows were rebuilt, so no late row is selected until the user picks one again.
  notice_->setEnabled(false);
}

void TodayWindow::FillLeases() {
  lease_table_->setRowCount(0);
  ShowSection(lease_table_, lease_note_, figures_.leases.error);
  lease_table_->setRowCount(static_cast<int>(figures_.leases.rows.size()));
  int r = 0;
  for (const TodayLeaseRow& row : figures_.leases.rows) {
    SetRow(lease_table_, r++, row.unit,
           {QString::fromStdString(row.unit), QString::fromStdString(row.tenant),
            QString::fromStdString(row.lease_end), DaysLeftText(row.days_left)},
           row.days_left < 0);
  }
  lease_table_->resizeColumnsToContents();
}

void TodayWindow::FillVacant() {
  vacant_table_->setRowCount(0);
  ShowSection(vacant_table_, vacant_note_, figures_.vacant.error);
  vacant_table_->setRowCount(static_cast<int>(figures_.vacant.rows.size()));
  int r = 0;
  // A unit with a record reads "Vacant", one without reads "No tenant record"; the rent is blank
  // unless the "Vacant" record gives one.
  for (const TodayVacantRow& row : figures_.vacant.rows) {
    SetRow(vacant_table_, r++, row.unit,
           {QString::fromStdString(row.unit),
            row.has_record ? QStringLiteral("Vacant") : QStringLiteral("No tenant record"),
            row.has_rent ? Amount(row.rent) : QString()});
  }
  vacant_table_->resizeColumnsToContents();
}

void TodayWindow::FillOthers() {
  // An unreadable Checks.dat shows its message on the button itself; the button still opens the
  // deposit.
  const TodayChecks& checks = figures_.checks;
  if (!checks.error.empty()) {
    checks_->setText(QString::fromStdString(checks.error));
  } else {
    checks_->setText((checks.count == 1 ? QStringLiteral("1 check")
                                        : QStringLiteral("%1 checks").arg(checks.count)) +
                     QStringLiteral(", ") + Amount(checks.total));
  }
  const TodayYear& year = figures_.year;
  // The chart is given the year even on error, then hidden.
  chart_->SetYear(year);
  chart_->setVisible(year.error.empty());
  if (!year.error.empty()) {
    year_->setText(QString::fromStdString(year.error));
  } else {
    year_->setText(QStringLiteral("Last 12 months: income %1, expenses %2, net %3")
                       .arg(Amount(year.income), Amount(year.expenses), Amount(year.Net())));
  }
  // The rate is a percent, shown with one decimal through the money formatter's "0.0" pattern.
  occupancy_->setText(
      !figures_.occupancy_error.empty()
          ? QString::fromStdString(figures_.occupancy_error)
          : QStringLiteral("Occupancy this month: %1%")
                .arg(QString::fromStdString(FormatMoney(figures_.occupancy_rate, "0.0"))));
}

// Prints the figures already held; nothing is reread, so a stale window prints what it shows.
void TodayWindow::Print() {
  Hourglass busy;
  ComposeTodayPage(context_.surface(), figures_, /*preview=*/false);
}

// Composes the page in preview mode on the shared surface and takes its document; the file dialog
// runs after the hourglass ends and its result is returned.
bool TodayWindow::SaveAsPdf() {
  Document page;
  {
    Hourglass busy;
    ComposeTodayPage(context_.surface(), figures_, /*preview=*/true);
    page = context_.surface().CurrentDocument();
  }
  return SaveDocumentAsPdf(this, context_.dialogs(), context_.Data(), page);
}

// One window per context, looked up by kWindowName; it is created, registered and centred only the
// first time, so later opens keep its position.
TodayWindow* OpenToday(AppContext& context) {
  auto* window = context.Find<TodayWindow>(TodayWindow::kWindowName);
  if (!window) {
    window = new TodayWindow(context, context.MainWindow());
    context.RegisterWindow(TodayWindow::kWindowName, window);
    CentreOnScreen(window);
  }
  // Opening always reads the data again; showing and activating only after a change.
  window->Reload();
  // showEvent calls ReloadIfStale, but Reload has just cleared stale_, so showing does not read
  // the data a second time.
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace tenvora
