/*
 * The checks window collects checks one at a time into two lists. "Today's Checks" holds only
 * normalised amounts for the current deposit and lives in memory. "All Checks" holds full rows and
 * is rewritten to Checks.dat after each add or removal from it. A flag taken from the first read
 * of Checks.dat stops later saves and archives from rewriting that file. Archive copies All Checks
 * to a chosen text file before emptying Checks.dat, and leaving the window stores the sum of
 * today's amounts as the held checks amount.
 */
#include "bank/checks_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "bank/deposit_boxes.h"
#include "bank/deposit_figures.h"
#include "bank/deposit_files.h"
#include "common/format.h"
#include "common/number_text.h"
#include "context/app_context.h"
#include "data/record_file.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"

namespace tenvora {
namespace {

// Shown whenever Checks.dat cannot be read, rewritten or emptied.
const char kChecksFileMessage[] = "Could not find or open the file 'Checks.dat'";

// Collects the item texts from top to bottom; an empty list gives an empty vector.
std::vector<std::string> Rows(const QListWidget* list) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(list->count()));
  for (int i = 0; i < list->count(); ++i) rows.push_back(S(list->item(i)->text()));
  return rows;
}

}  // namespace

Checks::Checks(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("Checks"));
  setWindowTitle(QStringLiteral("Vaultix!"));

  date_ = NewLineEdit(this, "dateEdit");
  // The date field starts at today and is never cleared; AddCheck copies its current text into
  // each row.
  date_->setText(Q(FormatDate(ToDate(context_.clock().Today()), "mm/dd/yy")));
  amount_ = NewLineEdit(this, "amountEdit");
  check_number_ = NewLineEdit(this, "checkNumberEdit");
  from_ = new QComboBox(this);
  from_->setObjectName(QStringLiteral("fromCombo"));
  // Editable with NoInsert, so any payee can be typed, yet typed names are never added to the
  // drop-down, which holds only the entries read from Payee.Dat.
  from_->setEditable(true);
  from_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& payee : ReadAllItems(context_.Data().Resolve("Payee.Dat"))) {
    from_->addItem(Q(payee));
  }
  // With no entry chosen, the field opens blank rather than on the first payee.
  from_->setCurrentIndex(-1);
  from_->setEditText(QString());

  todays_ = new QListWidget(this);
  todays_->setObjectName(QStringLiteral("todaysChecksList"));
  all_ = new QListWidget(this);
  all_->setObjectName(QStringLiteral("allChecksList"));
  // The rows read are shown whatever the flag says, but the flag is kept for SaveChecks and
  // Archive, which refuse to rewrite Checks.dat when it is false.
  ChecksFileRows stored = ReadChecksFile(context_.Data());
  checks_file_usable_ = stored.usable;
  for (const std::string& row : stored.rows) all_->addItem(Q(row));

  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("totalChecksLabel"));
  total_->setFrameShape(QFrame::Panel);
  total_->setFrameShadow(QFrame::Sunken);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  total_->setMinimumWidth(100);
  total_->setMinimumHeight(amount_->sizeHint().height());

  auto* add = NewButton(this, "Add Check", "addCheckButton");
  auto* remove_today = NewButton(this, "Remove", "removeTodaysButton");
  auto* remove_all = NewButton(this, "Remove", "removeAllButton");
  auto* archive = NewButton(this, "Archive", "archiveButton");
  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");

  // Captions sit in row 0 with their fields in row 1, and the payee column takes the spare width.
  auto* fields = new QGridLayout;
  fields->addWidget(NewLabel(this, "Date "), 0, 0);
  fields->addWidget(date_, 1, 0);
  fields->addWidget(NewLabel(this, "Amount"), 0, 1);
  fields->addWidget(amount_, 1, 1);
  fields->addWidget(NewLabel(this, "Check No."), 0, 2);
  fields->addWidget(check_number_, 1, 2);
  fields->addWidget(NewLabel(this, "From"), 0, 3);
  fields->addWidget(from_, 1, 3);
  fields->addWidget(add, 1, 4);
  fields->setColumnStretch(3, 1);
  // As wide as a date, a large amount and a long check number in the font in use, never
  // narrower than the classic 80, 90 and 80 pixels.
  for (const auto& [field, sample, classic] :
       {std::tuple{date_, "12/28/2028", 80}, std::tuple{amount_, "$1,000,000.00", 90},
        std::tuple{check_number_, "10000000", 80}}) {
    FitFieldTo(field, QString::fromUtf8(sample));
    field->setFixedWidth(std::max(classic, field->minimumWidth()));
  }

  auto* today_column = new QVBoxLayout;
  today_column->addWidget(NewLabel(this, "Today's Checks"));
  today_column->addWidget(todays_, 1);
  today_column->addWidget(remove_today);
  today_column->addWidget(NewLabel(this, "Total Checks"));
  today_column->addWidget(total_);
  auto* all_column = new QVBoxLayout;
  all_column->addWidget(NewLabel(this, "All Checks"));
  all_column->addWidget(all_, 1);
  auto* all_commands = new QHBoxLayout;
  all_commands->addWidget(remove_all);
  all_commands->addStretch(1);
  all_commands->addWidget(archive);
  all_column->addLayout(all_commands);
  auto* lists = new QHBoxLayout;
  // Today's column gets one share of the width and All Checks gets three.
  lists->addLayout(today_column, 1);
  lists->addLayout(all_column, 3);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(main_menu);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewWindowCaption(this, QStringLiteral("Checks"), "titleLabel"), 0,
                    Qt::AlignHCenter);
  layout->addLayout(fields);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);

  // Enter walks from amount to check number to payee and then adds the check; the date field has
  // no step. Both the combo and its line edit are registered so Enter adds the check whichever of
  // the two receives the key.
  auto* enter = new EnterSteps(this);
  enter->On(amount_, [this] { check_number_->setFocus(Qt::TabFocusReason); });
  enter->On(check_number_, [this] { from_->setFocus(Qt::TabFocusReason); });
  enter->On(from_, [this] { AddCheck(); });
  if (from_->lineEdit()) enter->On(from_->lineEdit(), [this] { AddCheck(); });

  connect(add, &QPushButton::clicked, this, &Checks::AddCheck);
  connect(remove_today, &QPushButton::clicked, this, &Checks::RemoveTodaysCheck);
  connect(remove_all, &QPushButton::clicked, this, &Checks::RemoveFromAllChecks);
  connect(archive, &QPushButton::clicked, this, &Checks::Archive);
  connect(main_menu, &QPushButton::clicked, this, &Checks::MainMenu);
  // Escape leaves as "&Main Menu" does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, main_menu,
          &QPushButton::click);

  resize(TwipsToPixels(10200), TwipsToPixels(6600));
}

void Checks::Present() {
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
  amount_->setFocus(Qt::OtherFocusReason);
}

// The fields are taken as typed, with no check. Today's list gets the amount normalised by
// TodaysCheckRow, so "$1,250.5" reads as 1250.5 and is written with the "0.00" pattern. All Checks
// keeps the amount exactly as typed inside the full row. The whole Checks.dat is rewritten on each
// add, so a failure is reported at once while the check stays on screen.
void Checks::AddCheck() {
  const std::string amount = S(amount_->text());
  todays_->addItem(Q(TodaysCheckRow(amount)));
  all_->addItem(
      Q(AllChecksRow(S(date_->text()), S(from_->currentText()), amount, S(check_number_->text()))));
  amount_->clear();
  check_number_->clear();
  // Clearing the payee the same way as the constructor leaves the combo blank for the next check.
  from_->setCurrentIndex(-1);
  from_->setEditText(QString());
  UpdateTotal();
  SaveChecksOrSay();
  amount_->setFocus(Qt::OtherFocusReason);
}

// An item can be current without being selected, so both are required before anything is removed.
// Today's list is kept in no file, so only the total is refreshed.
void Checks::RemoveTodaysCheck() {
  QListWidgetItem* selected = todays_->currentItem();
  if (!selected || !selected->isSelected()) return;
  delete todays_->takeItem(todays_->row(selected));
  UpdateTotal();
}

// Checks.dat is rewritten even when nothing was removed; with a usable file, that writes the same
// rows again.
void Checks::RemoveFromAllChecks() {
  QListWidgetItem* selected = all_->currentItem();
  if (selected && selected->isSelected()) delete all_->takeItem(all_->row(selected));
  SaveChecksOrSay();
}

// The order of steps keeps every check stored somewhere whenever a step fails. The archive is
// written first, Checks.dat is emptied only after the archive is written, and the on-screen list
// is cleared only after both.
void Checks::Archive() {
  // Emptying a Checks.dat that could not be read would lose checks the archive never got.
  if (!checks_file_usable_) {
    context_.dialogs().Message(this, QString::fromUtf8(kChecksFileMessage));
    return;
  }
  const QDate today = context_.clock().Today();
  // The proposed file is in the data folder, named "Checks" followed by today's date with dashes
  // and ".txt".
  const QString proposed =
      Q((context_.Data().Root() / ("Checks" + FormatDate(ToDate(today), "mm-dd-yyyy") + ".txt"))
            .string());
  QString chosen = context_.dialogs().SaveFileName(this, QStringLiteral("Archive Checks"), proposed,
                                                   QStringLiteral("Text Files (*.txt)"));
  if (chosen.isEmpty()) return;  // cancelled: nothing is written, nothing is emptied
  // For example, a typed "march" is saved as "march.txt", while a name that already has any
  // extension is used as chosen.
  if (QFileInfo(chosen).suffix().isEmpty()) {
    // The default extension; the dialog asked about the name as typed, so ask again when
    // the full name is taken.
    chosen += QStringLiteral(".txt");
    if (QFileInfo::exists(chosen) &&
        context_.dialogs().Message(
            this,
            QFileInfo(chosen).fileName() +
                QStringLiteral(" already exists.\nDo you want to replace it?"),
            QStringLiteral("Archive Checks"), MsgButtons::kYesNo,
            MsgIcon::kExclamation) != MsgAnswer::kYes) {
      return;
    }
  }
  const std::filesystem::path path(chosen.toStdString());
  const SaveResult archived = WriteChecksArchive(path, AllChecks());
  if (!archived) {
    context_.dialogs().Message(this, QStringLiteral("Could not write the archive file '") + chosen +
                                         QStringLiteral("'. The checks have been kept."));
    return;
  }
  // An empty row list rewrites Checks.dat with no checks. If this fails, the archive already
  // exists but All Checks is left on screen.
  const SaveResult emptied = WriteChecksFile(context_.Data(), {});
  if (!emptied) {
    context_.dialogs().Message(this, QString::fromUtf8(kChecksFileMessage));
    return;
  }
  all_->clear();
  // Both landed; a folder that could not be flushed is told once.
  const std::string& warning = archived.warning.empty() ? emptied.warning : archived.warning;
  if (!warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(warning)), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
  }
}

// The held amount is the leading number of what the total label shows, and UpdateTotal writes that
// label with FormatPlainNumber. The label stays empty until the first add or removal from today's
// list.
void Checks::MainMenu() {
  context_.Deposit().DepositChecks = LeadingMoney(S(total_->text()));
  hide();
  emit LeftByMainMenu();
}

// Returning a failure instead of writing leaves Checks.dat as it was, and callers report it with
// the same message as a failed write.
SaveResult Checks::SaveChecks() {
  // A Checks.dat that was there but could not be read at load is not overwritten from a
  // list that lacks its checks.
  if (!checks_file_usable_) return SaveResult::Failed("Checks.dat could not be read");
  return WriteChecksFile(context_.Data(), AllChecks());
}

// A failure shows the Checks.dat message. A save that was written but could not be confirmed shows
// UnconfirmedSaveMessage with an exclamation icon instead.
void Checks::SaveChecksOrSay() {
  const SaveResult saved = SaveChecks();
  if (!saved) {
    context_.dialogs().Message(this, QString::fromUtf8(kChecksFileMessage));
  } else if (!saved.warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(saved.warning)), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
  }
}

// Each today's row is stored by TodaysCheckRow, so a readable amount starts the row, and
// LeadingMoney takes that leading number from each row for the sum.
void Checks::UpdateTotal() { total_->setText(Q(FormatPlainNumber(SumOfRows(TodaysChecks())))); }

// Both lists are read back from the widgets, which are the only store of the rows between saves.
std::vector<std::string> Checks::TodaysChecks() const { return Rows(todays_); }
std::vector<std::string> Checks::AllChecks() const { return Rows(all_); }

void Checks::closeEvent(QCloseEvent* event) {
  // The window stays loaded, so today's checks are there next time. Leaving it any way sets
  // the held checks amount, or the printed slip would total checks other than it lists.
  event->ignore();
  MainMenu();
}

}  // namespace tenvora
