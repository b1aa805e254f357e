/*
 * Builds and shows the owner property reports: expense, income and deposit listings, and a period
 * balance, for each chosen owner, taken from register transactions on units that owner owns.
 * BuildOwnerReports maps each unit ID to the requested owners that own it, then scans the register
 * within the date range and adds each matching transaction to every such owner's report.
 * ComposeOwnerReports writes one page per owner to a Surface. The PropRpt window gathers the
 * owner, the dates and the destination, runs the build, and then either composes for screen or
 * printer or exports CSV. The owner list and the owner box mirror each other, and showing_choice_
 * stops the echo between them.
 */
#include "reports/prop_rpt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "common/format.h"
#include "context/app_context.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "reports/range_fields.h"
#include "reports/report_csv.h"
#include "reports/unit_rpt.h"
#include "surface/csv_file.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

// A list that shows no row as current while none is chosen: taking the focus (which makes
// the first row current) then highlights nothing, and the first arrow key chooses the first
// row rather than the second.
class OwnerListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  // The base handler runs first because it is what makes the first row current. Clearing the index
  // afterwards with NoUpdate leaves the selection itself untouched.
  void focusInEvent(QFocusEvent* event) override {
    QListWidget::focusInEvent(event);
    if (selectedItems().isEmpty()) {
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
};

// A negative amount prints in parentheses, so -12.5 appears as ($12.50).
constexpr const char* kAmountPattern = "$0.00;($0.00)";

// The type letter a listing report takes; none for the balance report.
std::string_view ListedType(OwnerReportKind kind) {
  // The balance report takes no single type letter; BuildOwnerReports tests it for both expense
  // and income instead.
  switch (kind) {
    case OwnerReportKind::kExpense:
      return kExpenseCode;
    case OwnerReportKind::kIncome:
      return kIncomeCode;
    case OwnerReportKind::kDeposit:
      return kDepositCode;
    case OwnerReportKind::kBalance:
      break;
  }
  // The empty type is returned only for the balance kind, which never compares against it.
  return {};
}

void At(Surface& surface, int x, int y, const std::string& text) {
  surface.SurfaceX(x);
  surface.SurfaceY(y);
  surface.SurfaceText(text);
}

void ComposeBalance(Surface& surface, const OwnerReport& report) {
  surface.SurfaceBold(true);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(8);
  constexpr int x = 4320;
  At(surface, x, 5040, "Expenses This Period : " + FormatMoney(report.expenses, "$0.00"));
  At(surface, x, 6120, "No. of Expense Items : " + std::to_string(report.expense_items));
  At(surface, x, 7200, "Income This Period : " + FormatMoney(report.income, "$0.00"));
  At(surface, x, 7920, "No. of Income Items : " + std::to_string(report.income_items));
  At(surface, x, 8640, std::string(47, '-'));
  // Both sums are collected from stored amounts, and the balance is income minus expenses. With
  // income 500 and expenses 800, it prints ($300.00).
  At(surface, x, 9360,
     "Period Balance : " + FormatMoney(report.income - report.expenses, kAmountPattern));
}

}  // namespace

const char* OwnerReportTitle(OwnerReportKind kind) {
  switch (kind) {
    case OwnerReportKind::kExpense:
      return "Expense Report";
    case OwnerReportKind::kIncome:
      return "Income Report";
    case OwnerReportKind::kDeposit:
      return "Deposit Report";
    case OwnerReportKind::kBalance:
      return "Balance Report";
  }
  // Reached only for a value outside the four kinds, such as an out-of-range cast.
  return "";
}

std::string OwnerReportsTitle(OwnerReportKind kind, const std::vector<std::string>& owners,
                              const DateRangeText& range) {
  // The period as typed, with "/" as "-" so that the file name keeps the dates readable.
  std::string period = range.from + " to " + range.to;
  std::replace(period.begin(), period.end(), '/', '-');
  // A single owner gives its name to the title. Several owners, as from the all-owners choice, use
  // the all-owners entry text.
  const std::string owner = owners.size() == 1 ? owners[0] : std::string(kAllOwners);
  return JoinTitle({std::string("Owner ") + OwnerReportTitle(kind), owner, period});
}

OwnerReports BuildOwnerReports(const DataDir& dir, OwnerReportKind kind,
                               const std::vector<std::string>& owners,
                               const std::vector<UnitOwnerRecord>& unit_owners, DateRange range) {
  OwnerReports result;
  result.reports.resize(owners.size());
  std::unordered_map<std::string_view, std::size_t> owner_index;
  for (std::size_t i = 0; i < owners.size(); ++i) {
    result.reports[i].owner = owners[i];
    owner_index.emplace(owners[i], i);  // a name asked twice is reported under its first
  }
  // unit id -> the owners reported on that own it, each once.
  std::unordered_map<std::string, std::vector<std::size_t>> owners_of_unit;
  for (const UnitOwnerRecord& line : unit_owners) {
    // Lines with no unit ID, or with an owner not being reported on, are ignored.
    if (line.UnitId.empty()) continue;
    const auto owner = owner_index.find(line.OwnerName);
    if (owner == owner_index.end()) continue;
    std::vector<std::size_t>& of_unit = owners_of_unit[line.UnitId];
    // A repeated unit-owner line adds no second index, so one transaction is never counted twice
    // for the same owner.
    if (std::find(of_unit.begin(), of_unit.end(), owner->second) == of_unit.end()) {
      of_unit.push_back(owner->second);
    }
  }

  const std::string_view listed = ListedType(kind);
  const ScanStatus status = ScanRegisterWithin(dir, range, [&](const ScannedTransaction& t, Date) {
    const bool expense = stored::PaddedEquals(t.record.type_code, kExpenseCode);
    const bool income = stored::PaddedEquals(t.record.type_code, kIncomeCode);
    // The balance kind takes both expense and income transactions; each listing kind takes only
    // its own type letter.
    if (kind == OwnerReportKind::kBalance ? !(expense || income)
                                          : !stored::PaddedEquals(t.record.type_code, listed)) {
      return;
    }
    // Transactions on units that no requested owner owns are skipped.
    const auto unit = owners_of_unit.find(t.UnitId());
    if (unit == owners_of_unit.end()) return;
    // Expense listings negate the stored amount; the balance sums below use it unchanged.
    const Money amount = kind == OwnerReportKind::kExpense ? -t.record.amount : t.record.amount;
    std::optional<ListingRow> row;
    for (const std::size_t i : unit->second) {
      OwnerReport& report = result.reports[i];
      if (kind == OwnerReportKind::kBalance) {
        (expense ? report.expenses : report.income) += t.record.amount;
        ++(expense ? report.expense_items : report.income_items);
        continue;
      }
      // The row is built at most once per transaction and copied to each owner of the unit.
      if (!row) row = ListingRowOf(t, amount);
      report.rows.push_back(*row);
      report.total += amount;
    }
  });
  // Partial results are kept, but readable false makes the window show a message instead of the
  // report.
  result.readable = status.readable;
  return result;
}

void ComposeOwnerReports(Surface& surface, OwnerReportKind kind, const OwnerReports& reports,
                         const DateRangeText& range, bool preview) {
  const std::string title = OwnerReportTitle(kind);
  surface.SurfaceMargin(ListingColumns::kMargin);
  surface.SurfacePreview(preview);
  std::vector<std::string> owners;
  for (const OwnerReport& report : reports.reports) owners.push_back(report.owner);
  surface.SurfaceTitle(OwnerReportsTitle(kind, owners, range));
  // The document is started once; each owner after the first begins a new page, and the document
  // ends once, after the last owner.
  surface.SurfaceAction(Surface::StartDocument);
  bool first = true;
  for (const OwnerReport& report : reports.reports) {
    if (!first) surface.SurfaceAction(Surface::NewPage);
    first = false;
    surface.SurfaceAlign(1);
    surface.SurfaceBold(true);
    surface.SurfaceY(1440);
    surface.SurfaceFontSize(18);
    surface.SurfaceParagraph(report.owner);
    surface.SurfaceFontSize(12);
    surface.SurfaceParagraph(" ");
    surface.SurfaceParagraph(title);
    surface.SurfaceFontSize(10);
    // A balance page shows the fixed-position summary in place of listing rows and a total.
    if (kind == OwnerReportKind::kBalance) {
      surface.SurfaceParagraph(" ");
      surface.SurfaceParagraph("Report Period : " + range.from + " Through " + range.to);
      ComposeBalance(surface, report);
      continue;
    }
    surface.SurfaceParagraph("Report Date : " + range.from + " Through " + range.to);
    ComposeListingHeadings(surface);
    // The y returned here is passed on as the position of the total line.
    const int y = ComposeListingRows(surface, report.rows);
    const std::string total = FormatMoney(report.total, kAmountPattern);
    if (kind == OwnerReportKind::kDeposit) {
      ComposeListingTotal(surface, y, {}, "Deposits Collected : " + total);
    } else {
      ComposeListingTotal(surface, y, "Current Balance", total);
    }
  }
  surface.SurfaceAction(Surface::EndDocument);
}

std::vector<std::string> OwnerListEntries(const std::vector<OwnerRecord>& owners) {
  // The all-owners entry is placed first so that an owner with the same name is not added a second
  // time; it is then sorted like any other name.
  std::vector<QString> names = {QString::fromUtf8(kAllOwners)};
  for (const OwnerRecord& owner : owners) {
    if (owner.Name.empty()) continue;
    const QString name = Q(owner.Name);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // Names are compared without case, and exact comparison breaks ties, so the order is fixed. For
  // example, "Baker", "adams" and "Adams" sort to "Adams", "adams", "Baker".
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<std::string> entries;
  for (const QString& name : names) entries.push_back(S(name));
  return entries;
}

PropRpt::PropRpt(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("PropRpt"));
  // The window is deleted on every close, so each later Open builds a new one with fresh choices.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));

  auto* caption = NewWindowCaption(this, QStringLiteral("Property Reports"), "titleLabel");

  owner_list_ = new OwnerListWidget(this);
  owner_list_->setObjectName(QStringLiteral("ownerList"));
  SetApartField(owner_list_, 0.25);
  // Owners are read once per window, so owners added later appear only after the window is
  // rebuilt.
  const tenvora::OwnerList owners = ReadOwners(context.Data());
  for (const std::string& entry : OwnerListEntries(owners.owners)) owner_list_->addItem(Q(entry));
  owner_ = NewLineEdit(this, "ownerEdit");
  // The box holds the choice and the list's highlight shows it: a row chosen by click or by
  // the keyboard fills the box, a row unchosen (Ctrl+click) empties it, and text typed in
  // the box highlights the row it names, or none.
  connect(owner_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { owner_->setText(item->text()); });
  connect(owner_list_, &QListWidget::itemSelectionChanged, this, [this] {
    // Set while ShowChosenOwner moves the highlight, so that the highlight change does not write
    // back into the box it came from.
    if (showing_choice_) return;
    const QList<QListWidgetItem*> chosen = owner_list_->selectedItems();
    owner_->setText(chosen.isEmpty() ? QString() : chosen.front()->text());
  });
  connect(owner_, &QLineEdit::textChanged, this, &PropRpt::ShowChosenOwner);

  const Date today = ToDate(context.clock().Today());
  period_ = new QComboBox(this);
  period_->setObjectName(QStringLiteral("periodList"));
  for (const std::string& name : PeriodPresetNames()) period_->addItem(Q(name));
  // Set before the signals are connected, so ChoosePeriod does not run here, and the opening dates
  // come from OwnerReportsOpeningRange instead of this preset.
  period_->setCurrentText(QStringLiteral("Current Year"));
  connect(period_, &QComboBox::currentTextChanged, this, &PropRpt::ChoosePeriod);
  // Choosing the entry already shown sets its dates again.
  connect(period_, &QComboBox::textActivated, this, &PropRpt::ChoosePeriod);
  from_ = NewLineEdit(this, "fromEdit");
  to_ = NewLineEdit(this, "toEdit");
  const DateRangeText opening = OwnerReportsOpeningRange(today);
  from_->setText(Q(opening.from));
  to_->setText(Q(opening.to));

  auto* dates = new QGroupBox(QStringLiteral("Report Dates"), this);
  dates->setObjectName(QStringLiteral("reportDatesFrame"));
  auto* dates_layout = new QGridLayout(dates);
  dates_layout->addWidget(period_, 0, 0, 1, 2);
  dates_layout->addWidget(NewLabel(this, "&From :", from_), 1, 0);
  dates_layout->addWidget(from_, 1, 1);
  dates_layout->addWidget(NewLabel(this, "&To :", to_), 2, 0);
  dates_layout->addWidget(to_, 2, 1);

  screen_ = new QRadioButton(QStringLiteral(" Screen"), this);
  screen_->setObjectName(QStringLiteral("screenOption"));
  screen_->setChecked(true);
  printer_ = new QRadioButton(QStringLiteral(" Printer"), this);
  printer_->setObjectName(QStringLiteral("printerOption"));
  csv_ = new QRadioButton(QStringLiteral(" &CSV File"), this);
  csv_->setObjectName(QStringLiteral("csvOption"));
  auto* print_to = new QGroupBox(QStringLiteral("Print To:"), this);
  print_to->setObjectName(QStringLiteral("printToFrame"));
  auto* print_to_layout = new QVBoxLayout(print_to);
  print_to_layout->addWidget(screen_);
  print_to_layout->addWidget(printer_);
  print_to_layout->addWidget(csv_);

  auto* reports = new QGroupBox(QStringLiteral("Reports"), this);
  reports->setObjectName(QStringLiteral("reportsFrame"));
  auto* reports_layout = new QGridLayout(reports);
  const std::pair<const char*, const char*> commands[] = {{"&Expense", "expenseButton"},
                                                          {"&Income", "incomeButton"},
                                                          {"&Deposits", "depositsButton"},
                                                          {"&Balance", "balanceButton"}};
  // Each index is cast to OwnerReportKind, so the rows of `commands` must stay in the enum's
  // order; the buttons are laid out two per row.
  for (int i = 0; i < 4; ++i) {
    auto* button = NewButton(this, commands[i].first, commands[i].second);
    const auto kind = static_cast<OwnerReportKind>(i);
    connect(button, &QPushButton::clicked, this, [this, kind] { MakeReport(kind); });
    reports_layout->addWidget(button, i / 2, i % 2);
  }
  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  connect(main_menu, &QPushButton::clicked, this, &PropRpt::BackToMainMenu);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &PropRpt::BackToMainMenu);

  auto* owner_row = new QHBoxLayout;
  owner_row->addWidget(NewLabel(this, "&Owner/Complex", owner_));
  owner_row->addWidget(owner_, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(owner_row);
  auto* middle = new QHBoxLayout;
  middle->addWidget(dates, 3);
  middle->addWidget(print_to, 2);
  right->addLayout(middle);
  right->addWidget(reports);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(main_menu);
  right->addLayout(bottom);
  auto* body = new QHBoxLayout;
  body->addWidget(owner_list_, 2);
  body->addLayout(right, 5);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption, 0, Qt::AlignHCenter);
  layout->addLayout(body, 1);

  KeyFilter::Install(this, QuoteMode::kDropEnterAsTab, context_.dialogs());
  setFixedSize(TwipsToPixels(8985), TwipsToPixels(5370));

  // A missing owners file gives an empty list without a message; only a file that exists but
  // cannot be read is reported.
  if (!owners.readable && std::filesystem::exists(context.Data().Resolve("PropOwn.dat"))) {
    // Told once the window stands, so that the message has it behind it.
    QTimer::singleShot(0, this, [this] {
      context_.dialogs().Message(this, QString::fromUtf8(kOwnersUnreadableMessage));
    });
  }
}

// Looks for the first row whose text equals the box exactly, with case counting. It selects that
// row, or clears both the selection and the current row when none matches.
void PropRpt::ShowChosenOwner() {
  QListWidgetItem* row = nullptr;
  for (int i = 0; i < owner_list_->count() && !row; ++i) {
    if (owner_list_->item(i)->text() == owner_->text()) row = owner_list_->item(i);
  }
  showing_choice_ = true;
  if (row) {
    owner_list_->setCurrentItem(row, QItemSelectionModel::ClearAndSelect);
  } else {
    owner_list_->clearSelection();
    owner_list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  showing_choice_ = false;
}

// An existing registered window is reused, so its entries survive being hidden. The main window is
// hidden while this one shows.
PropRpt* PropRpt::Open(AppContext& context) {
  auto* window = context.Find<PropRpt>("PropRpt");
  if (!window) {
    window = new PropRpt(context);
    context.RegisterWindow("PropRpt", window);
    CentreOnScreen(window);
  }
  window->show();
  window->raise();
  window->activateWindow();
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

// A name that is not a preset leaves the dates as they are.
void PropRpt::ChoosePeriod(const QString& name) {
  const std::optional<PeriodPreset> preset = PeriodPresetNamed(S(name));
  if (!preset) return;
  const DateRangeText range = PresetRange(*preset, ToDate(context_.clock().Today()));
  from_->setText(Q(range.from));
  to_->setText(Q(range.to));
}

// The CSV path returns what ExportCsv returns. The other paths return false after showing a
// message, or true once the report is composed.
bool PropRpt::MakeReport(OwnerReportKind kind) {
  Dialogs& dialogs = context_.dialogs();
  const std::string owner = S(owner_->text());
  if (owner.empty()) {
    dialogs.Message(this, QString::fromUtf8(kNoOwnerMessage));
    return false;
  }
  const std::optional<DateRange> checked = CheckRangeFields(this, dialogs, from_, to_);
  if (!checked) return false;
  const DateRange& range = *checked;
  std::vector<std::string> owners;
  // The all-owners choice reports every other list entry, each on its own page.
  if (owner == kAllOwners) {
    for (int row = 0; row < owner_list_->count(); ++row) {
      const std::string entry = S(owner_list_->item(row)->text());
      if (entry != kAllOwners) owners.push_back(entry);
    }
    if (owners.empty()) {
      dialogs.Message(this, QString::fromUtf8(kNoOwnersToReportMessage));
      return false;
    }
  } else {
    owners.push_back(owner);
  }
  // The export reads both files inside its callback and returns without hiding or closing this
  // window.
  if (csv_->isChecked()) {
    const std::string name =
        owners.size() == 1 ? owners[0] + " " + OwnerReportTitle(kind) : OwnerReportTitle(kind);
    return ExportCsv(this, dialogs, context_.Data(), name, [&]() -> std::optional<std::string> {
      bool readable = true;
      const std::vector<UnitOwnerRecord> unit_owners = ReadUnitOwners(context_.Data(), &readable);
      if (!readable && std::filesystem::exists(context_.Data().Resolve("PropUnit.dat"))) {
        dialogs.Message(this, QString::fromUtf8(kUnitOwnersUnreadableMessage));
        return std::nullopt;
      }
      const OwnerReports reports =
          BuildOwnerReports(context_.Data(), kind, owners, unit_owners, range);
      if (!reports.readable) {
        dialogs.Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
        return std::nullopt;
      }
      return CsvText(OwnerReportsCsv(kind, reports));
    });
  }
  // Read before the work starts; when screen is not chosen, the report goes to the printer.
  const bool preview = screen_->isChecked();
  {
    Hourglass busy;
    bool readable = true;
    const std::vector<UnitOwnerRecord> unit_owners = ReadUnitOwners(context_.Data(), &readable);
    // A missing PropUnit.dat only means no unit has an owner yet.
    if (!readable && std::filesystem::exists(context_.Data().Resolve("PropUnit.dat"))) {
      dialogs.Message(this, QString::fromUtf8(kUnitOwnersUnreadableMessage));
      return false;
    }
    const OwnerReports reports =
        BuildOwnerReports(context_.Data(), kind, owners, unit_owners, range);
    if (!reports.readable) {
      dialogs.Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
      return false;
    }
    // The headings use the date text as typed, not the checked range.
    ComposeOwnerReports(context_.surface(), kind, reports, {S(from_->text()), S(to_->text())},
                        preview);
  }
  // After the income report the window is unloaded, so its choices start afresh next time;
  // after the others it is only hidden.
  if (kind == OwnerReportKind::kIncome) {
    close();
  } else {
    hide();
    context_.ShowMainWindow();
  }
  // With WA_DeleteOnClose, close() defers deletion, so members are still usable here. The preview
  // opens after this window is gone from view.
  if (preview) context_.ShowPreview(false);
  return true;
}

// Closing deletes the window, and closeEvent shows the main window again.
void PropRpt::BackToMainMenu() { close(); }

void PropRpt::closeEvent(QCloseEvent* event) {
  // Every close, whether by button, Escape or the title bar, returns to the main window.
  context_.ShowMainWindow();
  QWidget::closeEvent(event);
}

}  // namespace tenvora
