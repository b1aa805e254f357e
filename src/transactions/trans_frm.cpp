#include "transactions/trans_frm.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/unit_records.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "transactions/receipt.h"
#include "transactions/recurring_window.h"

namespace tenvora {

namespace {

constexpr const char* kWindowName = "TransFrm";
constexpr std::string_view kUnitLinkFile = "UnitLink.Dat";

QComboBox* NewDropDown(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromUtf8(name));
  combo->setEditable(true);
  // Typed text is the field's value; it joins a list only when a transaction is saved.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // No inline completion: it would silently lengthen a new payee typed as the start of a
  // known one.
  combo->setCompleter(nullptr);
  combo->setMinimumContentsLength(8);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return combo;
}

void SetRows(QComboBox* combo, const std::vector<std::string>& rows) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const std::string& row : rows) items << Q(row);
  combo->addItems(items);
}

// Focus really leaves a field for another one; a message box or a menu only takes it for a
// moment.
bool LeavesField(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TransFrm::TransFrm(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QString::fromUtf8(kWindowName));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  BuildWindow();
  // Transactions stored elsewhere meanwhile (due recurring ones) take the numbers after the
  // count: a new transaction being typed here moves past them instead of being saved over one.
  connect(&context_, &AppContext::RegisterChanged, this, [this] {
    if (transaction_id_ == count_seen_ + 1) {
      SetTransactionId(ReadTransactionCount(context_.Data()) + 1);
    }
  });
  KeyFilter* keys = KeyFilter::Install(this, QuoteMode::kApostropheEnterAsTab, context_.dialogs());
  // The calendar's own year box is no data field: Enter there confirms the year.
  for (QWidget* inner : calendar_->findChildren<QWidget*>()) inner->removeEventFilter(keys);
  Load();
}

void TransFrm::BuildWindow() {
  refund_note_ = new QLabel(Q(kRefundNote), this);
  refund_note_->setObjectName(QStringLiteral("refundNote"));
  refund_note_->setWordWrap(true);
  SetReadableTextColour(refund_note_, QColor(0x80, 0x00, 0x00));
  // Hidden, the note keeps its room, so the calendar below it does not move.
  QSizePolicy keep_room = refund_note_->sizePolicy();
  keep_room.setRetainSizeWhenHidden(true);
  refund_note_->setSizePolicy(keep_room);

  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("calendar"));
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setGridVisible(true);
  // The month arrows show only a picture; a screen reader says what they do.
  calendar_->findChild<QWidget*>("qt_calendar_prevmonth")->setAccessibleName("Previous Month");
  calendar_->findChild<QWidget*>("qt_calendar_nextmonth")->setAccessibleName("Next Month");
  connect(calendar_, &QCalendarWidget::clicked, this,
          [this](QDate day) { date_edit_->setText(Q(CalendarDateText(ToDate(day)))); });
  connect(calendar_, &QCalendarWidget::activated, this,
          [this](QDate day) { date_edit_->setText(Q(CalendarDateText(ToDate(day)))); });

  auto* right = new QVBoxLayout;
  right->addWidget(refund_note_);
  right->addWidget(calendar_, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(BuildFields(), 1);
  top->addLayout(right);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(BuildButtons());

  // Tab runs the type, then the fields in the order of the form (Enter, as Tab, walks down
  // them too), then the commands; the calendar, a second way to give the date, comes last.
  QWidget* const chain[] = {income_option_,    expense_option_, deposit_option_,  credit_option_,
                            fee_option_,       payee_combo_,    date_edit_,       amount_edit_,
                            category_combo_,   unit_combo_,     memo_combo_,      save_button_,
                            new_button_,       recall_button_,  previous_button_, next_button_,
                            delete_button_,    clear_button_,   repeat_button_,   receipt_button_,
                            main_menu_button_, calendar_};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
    setTabOrder(chain[i], chain[i + 1]);
  }
  // Escape leaves as "Main Menu" does, through its question when something was typed.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &TransFrm::BackToMainMenu);

  for (QComboBox* combo : {payee_combo_, category_combo_, unit_combo_, memo_combo_}) {
    connect(combo, &QComboBox::editTextChanged, this, [this] { unsaved_ = true; });
  }
  for (QLineEdit* edit : {date_edit_, amount_edit_}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { unsaved_ = true; });
  }
  connect(payee_combo_, &QComboBox::textActivated, this, &TransFrm::PayeeChosen);
  amount_edit_->installEventFilter(this);
  save_button_->installEventFilter(this);
}

QWidget* TransFrm::BuildTypeFrame() {
  type_frame_ = new QGroupBox(QStringLiteral("Type"), this);
  type_frame_->setObjectName(QStringLiteral("typeFrame"));
  type_frame_->setMouseTracking(true);
  type_frame_->installEventFilter(this);
  auto* layout = new QVBoxLayout(type_frame_);
  auto add = [&](const char* caption, const char* name, CategoryType type) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), type_frame_);
    option->setObjectName(QString::fromUtf8(name));
    option->setMouseTracking(true);
    option->installEventFilter(this);
    layout->addWidget(option);
    connect(option, &QRadioButton::toggled, this, [this, type](bool checked) {
      if (checked) TypeChosen(type);
    });
    return option;
  };
  income_option_ = add("&Income", "incomeOption", CategoryType::kIncome);
  expense_option_ = add("&Expense", "expenseOption", CategoryType::kExpense);
  deposit_option_ = add("&Deposit", "depositOption", CategoryType::kDeposit);
  credit_option_ = add("&Credit", "creditOption", CategoryType::kCredit);
  fee_option_ = add("&Fee", "feeOption", CategoryType::kFee);
  return type_frame_;
}

// The type options stand beside the first fields; the memo, the longest text, runs under
// them across the whole width of the fields.
QWidget* TransFrm::BuildFields() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  auto add = [&](const char* caption, QWidget* field, QWidget* before = nullptr) {
    grid->addWidget(NewLabel(box, caption, field), row, 1);
    if (before) grid->addWidget(before, row, 2);
    grid->addWidget(field, row, 3);
    ++row;
  };

  payee_combo_ = NewDropDown("payeeCombo", box);
  add("P&ayee", payee_combo_);
  date_edit_ = NewLineEdit(box, "dateEdit");
  add("&Date", date_edit_);
  amount_edit_ = NewLineEdit(box, "amountEdit");
  amount_edit_->setAlignment(Qt::AlignRight);
  add("Am&ount", amount_edit_, new QLabel(QStringLiteral("$"), box));
  category_combo_ = NewDropDown("categoryCombo", box);
  add("Ca&tegory", category_combo_);
  unit_combo_ = NewDropDown("unitCombo", box);
  add("&Unit", unit_combo_);
  grid->addWidget(BuildTypeFrame(), 0, 0, row, 1, Qt::AlignTop);

  memo_combo_ = NewDropDown("memoCombo", box);
  auto* memo_row = new QHBoxLayout;
  memo_row->addWidget(NewLabel(box, "&Memo", memo_combo_));
  memo_row->addWidget(memo_combo_, 1);
  grid->addLayout(memo_row, row, 0, 1, 4);
  ++row;

  auto* id_row = new QHBoxLayout;
  id_row->addWidget(new QLabel(QStringLiteral("Transaction ID"), box));
  transaction_id_label_ = new QLabel(box);
  transaction_id_label_->setObjectName(QStringLiteral("transactionIdLabel"));
  transaction_id_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  transaction_id_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for a seven-place number in the font in use (a cut 1000000 reads as another).
  const int id_text =
      transaction_id_label_->fontMetrics().horizontalAdvance(QStringLiteral("0000000"));
  transaction_id_label_->setMinimumWidth(
      std::max(TwipsToPixels(1200), id_text + 2 * transaction_id_label_->frameWidth() + 4));
  id_row->addWidget(transaction_id_label_);
  id_row->addStretch(1);
  grid->addLayout(id_row, row, 0, 1, 4);
  ++row;
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(3, 1);

  // Wide enough for what they usually hold: a memo of its full 50 characters, the longest
  // default category, a long payee, an amount up to a million and a date.
  FitFieldTo(amount_edit_, QStringLiteral("-$1,000,000.00"));
  FitFieldTo(date_edit_, QStringLiteral("12/28/2028"));
  FitFieldTo(category_combo_, QStringLiteral("Cleaning and Maintenance"));
  FitFieldTo(memo_combo_, QStringLiteral("Replaced kitchen faucet and cleaned carpets, A-101"));
  FitFieldTo(payee_combo_, QStringLiteral("Springfield Property Mgmt."));
  amount_edit_->setMaximumWidth(amount_edit_->minimumWidth());
  date_edit_->setMaximumWidth(date_edit_->minimumWidth() * 3 / 2);
  return box;
}

QWidget* TransFrm::BuildButtons() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  int index = 0;
  auto add = [&](const char* caption, const char* name, void (TransFrm::*slot)()) {
    auto* button = NewButton(box, caption, name);
    grid->addWidget(button, index / 5, index % 5);
    ++index;
    if (slot) connect(button, &QPushButton::clicked, this, slot);
    return button;
  };
  save_button_ = add("&Save", "saveButton", &TransFrm::Save);
  new_button_ = add("&New", "newButton", &TransFrm::NewTransaction);
  recall_button_ = add("&Recall", "recallButton", &TransFrm::Recall);
  previous_button_ = add("&Previous", "previousButton", &TransFrm::Previous);
  next_button_ = add("&Next", "nextButton", &TransFrm::Next);
  delete_button_ = add("&Delete", "deleteButton", &TransFrm::Void);
  clear_button_ = add("C&lear", "clearButton", &TransFrm::ClearFields);
  repeat_button_ = add("Repeat Prev.", "repeatButton", &TransFrm::RepeatPrevious);
  receipt_button_ = add("Print &Receipt", "receiptButton", nullptr);
  main_menu_button_ = add("Main Menu", "mainMenuButton", &TransFrm::BackToMainMenu);
  // A schedule is made from the fields as they stand, saved or not ("&R" is Print Receipt's).
  QPushButton* make_recurring = add("Ma&ke Recurring...", "makeRecurringButton", nullptr);
  connect(make_recurring, &QPushButton::clicked, this,
          [this] { RecurringWindow::OpenWithNew(context_, Fields()); });
  connect(receipt_button_, &QPushButton::clicked, this,
          [this] { emit PrintReceiptRequested(Fields()); });
  // The receipt is printed from the fields as they stand, saved or not.
  connect(this, &TransFrm::PrintReceiptRequested, this, [this](const TransFields& f) {
    PrintTransactionReceipt(context_, {f.date, f.amount, f.payee, f.unit, f.category, f.memo});
  });
  return box;
}

void TransFrm::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  const DataDir& dir = context_.Data();
  // Transactions whose links were lost read as having no unit. Only a lost link file is made
  // again; one that is there but cannot be read keeps its links, and the user hears of it.
  if (!FileExists(dir, kUnitLinkFile)) {
    if (SaveResult rebuilt = RebuildUnitLinks(dir); !rebuilt) {
      ReportFailure(QStringLiteral("The unit links could not be rebuilt"), rebuilt.error);
    }
  }
  LoadUnits();
  ReplaceRows(memo_combo_, MemoRows(), QString());
  const QDate today = context_.clock().Today();
  date_edit_->setText(Q(TodayText(ToDate(today))));
  calendar_->setSelectedDate(today);
  calendar_->setCurrentPage(today.year(), today.month());
  LoadPayees();
  income_option_->setChecked(true);  // loads the income categories
  SetTransactionId(ReadTransactionCount(dir) + 1);
  unsaved_ = false;
}

TransFrm* TransFrm::Open(AppContext& context) {
  auto* window = context.Find<TransFrm>(kWindowName);
  if (!window) {
    window = new TransFrm(context);
    context.RegisterWindow(kWindowName, window);
  }
  window->Prepare();
  window->show();
  window->raise();
  window->activateWindow();
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

void TransFrm::Prepare() {
  LoadPayees();
  SetTransactionId(ReadTransactionCount(context_.Data()) + 1);
  EmptyPayeeAmountCategoryMemo();
  // Typing starts in Payee (not in the calendar, where it would open the date pop-up).
  payee_combo_->setFocus(Qt::OtherFocusReason);
}

TransFields TransFrm::Fields() const {
  TransFields fields;
  fields.type = ChosenType();
  fields.payee = S(payee_combo_->currentText());
  fields.date = S(date_edit_->text());
  fields.amount = S(amount_edit_->text());
  fields.category = S(category_combo_->currentText());
  fields.unit = S(unit_combo_->currentText());
  fields.memo = S(memo_combo_->currentText());
  return fields;
}

void TransFrm::Save() {
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  const TransFields fields = Fields();
  if (std::optional<std::string_view> missing = MissingFieldMessage(fields)) {
    context_.dialogs().Message(this, Q(*missing));
    return;
  }
  if (!AmountFitsRegister(fields.amount)) {
    // Stored as the largest amount instead, it would put a wrong figure in every sum.
    context_.dialogs().Message(this, Q(kAmountTooLarge), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  const DataDir& dir = context_.Data();
  HeldLists& lists = context_.Lists();
  AddCategoryResult category = AddCategory(dir, fields.type, fields.category, lists);
  if (!category.ok) {
    ReportFailure(QStringLiteral("The category list could not be written"), category.error);
  } else if (!category.warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(category.warning)));
  }
  if (category.clear_rows) {
    // The rows no longer match a list file; the typed category stays and is saved.
    ReplaceRows(category_combo_, {}, category_combo_->currentText());
  }
  const int32_t n = transaction_id_;
  unsaved_ = false;
  if (SaveResult payee = AddPayee(dir, fields.payee, lists); !payee) {
    ReportFailure(QStringLiteral("The payee list could not be written"), payee.error);
  } else if (!payee.warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(payee.warning)));
  }
  // Stored through the kept summary figures, which follow from this record alone.
  if (SaveResult stored = context_.Summary().Store(n, BuildTransactionRecord(fields), fields.unit);
      !stored) {
    ReportFailure(QStringLiteral("Transaction %1 could not be saved").arg(n), stored.error);
    unsaved_ = true;
    return;
  } else if (!stored.warning.empty()) {
    // Made all the same (a retry would store it twice): the window goes on as after a save.
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(stored.warning)));
  }
  // Ready for a new transaction, after a correction too: the number after the last, the
  // type and unit kept for a run of entries of one unit, the rest empty. (Showing the next
  // stored record under the new number would let a Save copy it.)
  ShowRecord(ShowTransaction(TransactionRecord::Empty(), UnitLinkRecord::Empty(),
                             ToDate(context_.clock().Today()), StoredDate::kValidOnly),
             false);
  SetTransactionId(ReadTransactionCount(dir) + 1);
  LoadPayees();
  unsaved_ = false;
  emit context_.RegisterChanged();
}

void TransFrm::NewTransaction() {
  if (!OfferToSave()) return;
  SetTransactionId(ReadTransactionCount(context_.Data()) + 1);
  EmptyPayeeAmountCategoryMemo();
  unit_combo_->setEditText(QString());
  date_edit_->setText(Q(NewTransactionDateText(ToDate(context_.clock().Today()))));
}

void TransFrm::Recall() {
  if (!OfferToSave()) return;
  const int32_t count = ReadTransactionCount(context_.Data());
  std::optional<QString> answer = context_.dialogs().Prompt(this, Q(kRecallPrompt), {}, {});
  std::optional<std::string> text;
  if (answer) text = S(*answer);
  const RecallChoice choice = ParseRecallAnswer(text, count);
  switch (choice.kind) {
    case RecallChoice::Kind::kNothing:
      return;
    case RecallChoice::Kind::kInvalid:
      context_.dialogs().Message(this, Q(kInvalidTransactionId));
      return;
    case RecallChoice::Kind::kShow:
      SetTransactionId(choice.number);
      ShowStored(choice.number);
      unsaved_ = false;
      return;
  }
}

void TransFrm::Previous() {
  if (!OfferToSave()) return;
  if (transaction_id_ <= 1) {
    unsaved_ = false;
    context_.dialogs().Beep();
    return;
  }
  SetTransactionId(transaction_id_ - 1);
  ShowStored(transaction_id_);
  unsaved_ = false;
}

void TransFrm::Next() {
  const DataDir& dir = context_.Data();
  if (transaction_id_ >= ReadTransactionCount(dir) + 1) {
    // Nothing comes after the new transaction. What was typed into it stays unsaved, so
    // leaving the window still offers to save it.
    context_.dialogs().Beep();
    return;
  }
  if (!OfferToSave()) return;
  if (transaction_id_ >= ReadTransactionCount(dir) + 1) {
    // Saving moved on to the new transaction already.
    EmptyPayeeAmountCategoryMemo();
    date_edit_->setText(Q(TodayText(ToDate(context_.clock().Today()))));
    return;
  }
  SetTransactionId(transaction_id_ + 1);
  ShowStored(transaction_id_);
  unsaved_ = false;
}

void TransFrm::Void() {
  if (context_.dialogs().Message(this, Q(kVoidQuestion), Dialogs::NoTitle(), MsgButtons::kYesNo,
                                 MsgIcon::kStop) != MsgAnswer::kYes) {
    return;
  }
  const DataDir& dir = context_.Data();
  const int32_t n = transaction_id_;
  if (SaveResult voided = context_.Summary().Void(n); !voided) {
    ReportFailure(QStringLiteral("Transaction %1 could not be voided").arg(n), voided.error);
    return;
  } else if (!voided.warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(voided.warning)));
  }
  // The record as it now stands (past the count too: that is what was just written).
  ShowRecord(ShowTransaction(ReadTransaction(dir, n), ReadUnitLink(dir, n),
                             ToDate(context_.clock().Today()), StoredDate::kAsStored),
             true);
  unsaved_ = false;
  // The number moves on to the new transaction, the voided record staying on show.
  SetTransactionId(ReadTransactionCount(dir) + 1);
  emit context_.RegisterChanged();
}

void TransFrm::ClearFields() {
  if (context_.dialogs().Message(this, Q(kClearQuestion), Q(kClearTitle), MsgButtons::kYesNo,
                                 MsgIcon::kQuestion) == MsgAnswer::kYes) {
    EmptyPayeeAmountCategoryMemo();
    unsaved_ = false;
  }
  // On No the changes kept on screen stay unsaved, so leaving still offers to save them.
}

void TransFrm::RepeatPrevious() {
  const int32_t n = transaction_id_ - 1;
  if (n < 1) {
    // There is nothing before the first transaction to copy.
    context_.dialogs().Beep();
    return;
  }
  // The copy counts as unsaved changes under the current number.
  ShowStored(n);
}

void TransFrm::VerifyLinks() {
  if (context_.dialogs().Message(this, Q(kVerifyQuestion), {}, MsgButtons::kYesNo,
                                 MsgIcon::kNone) != MsgAnswer::kYes) {
    return;
  }
  VerifyUnitLinksResult result;
  {
    Hourglass busy;
    result = VerifyUnitLinks(context_.Data());
  }
  if (result.units_unreadable) {
    context_.dialogs().Message(this, Q(kVerifyUnitsUnreadable), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  if (!result.ok) {
    ReportFailure(QStringLiteral("The unit links could not be checked"), result.error);
    return;
  }
  context_.dialogs().Message(this, Q(kVerifyDone));
}

void TransFrm::BackToMainMenu() {
  if (!OfferToSave()) return;
  context_.ShowMainWindow();
  hide();
}

void TransFrm::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

bool TransFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == amount_edit_ && event->type() == QEvent::FocusOut &&
      LeavesField(static_cast<QFocusEvent*>(event)->reason())) {
    ShowFieldText(amount_edit_, Q(AmountAfterLeaving(S(amount_edit_->text()))));
  } else if (watched == save_button_ && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const Qt::KeyboardModifiers held =
        mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mouse->button() == Qt::RightButton) {
      if (held == Qt::ShiftModifier) VerifyLinks();
      return true;  // a right-button press never saves
    }
  } else if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    if (watched == type_frame_) {
      const QPointF at = event->type() == QEvent::Enter
                             ? static_cast<QEnterEvent*>(event)->position()
                             : static_cast<QMouseEvent*>(event)->position();
      QWidget* under = type_frame_->childAt(at.toPoint());
      PointerOverTypeArea(under ? under : type_frame_);
    } else if (qobject_cast<QRadioButton*>(watched) &&
               static_cast<QWidget*>(watched)->parentWidget() == type_frame_) {
      PointerOverTypeArea(static_cast<QWidget*>(watched));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TransFrm::PointerOverTypeArea(QWidget* under) {
  // The note about refunds matters only while the Deposit option is about to be chosen.
  if (under == deposit_option_) {
    refund_note_->setVisible(true);
  } else if (under == type_frame_ || under == expense_option_ || under == credit_option_ ||
             under == fee_option_) {
    refund_note_->setVisible(false);
  }
}

bool TransFrm::OfferToSave() {
  if (!unsaved_) return true;
  switch (context_.dialogs().Message(this, Q(kSaveChangesQuestion), Q(kSaveChangesTitle),
                                     MsgButtons::kYesNoOrBack, MsgIcon::kStop)) {
    case MsgAnswer::kYes:
      Save();
      return true;
    case MsgAnswer::kNo:
      return true;
    default:
      return false;
  }
}

void TransFrm::TypeChosen(CategoryType type) {
  LoadCategories(type);
  category_combo_->setEditText(type == CategoryType::kDeposit ? QStringLiteral("Deposit")
                                                              : QString());
}

void TransFrm::LoadCategories(CategoryType type) {
  CategoryListLoad load = LoadCategoryList(context_.Data(), type, context_.Lists());
  ReplaceRows(category_combo_, SortedRows(std::move(load.rows)), category_combo_->currentText());
  if (!load.failure_message.empty()) context_.dialogs().Message(this, Q(load.failure_message));
}

void TransFrm::LoadPayees() {
  PayeeListLoad load = LoadPayeeList(context_.Data(), context_.Lists());
  ReplaceRows(payee_combo_, SortedRows(std::move(load.rows)), QString());
}

void TransFrm::LoadUnits() {
  std::vector<std::string> ids;
  for (const UnitRecord& unit : ReadUnits(context_.Data())) {
    if (!unit.UnitId.empty()) ids.push_back(unit.UnitId);
  }
  ReplaceRows(unit_combo_, ids, unit_combo_->currentText());
}

void TransFrm::ReplaceRows(QComboBox* combo, const std::vector<std::string>& rows,
                           const QString& text) {
  // Refilling the rows passes through other texts (the first row becomes current); only
  // the text the field ends with counts as a change.
  const QString before = combo->currentText();
  {
    QSignalBlocker quiet(combo);
    combo->clear();
    SetRows(combo, rows);
    ShowFieldText(combo, text);
  }
  FitPopupToRows(combo);
  if (combo->currentText() != before) unsaved_ = true;
}

void TransFrm::PayeeChosen(const QString& payee) {
  if (std::optional<TenantRecord> tenant = FindTenantByName(context_.Data(), S(payee))) {
    unit_combo_->setEditText(Q(tenant->UnitId));
  }
}

void TransFrm::ShowStored(int32_t n) {
  const DataDir& dir = context_.Data();
  // Numbers past the count are the new transaction, whatever a failed or voided write may
  // have left there.
  const bool stored = n <= ReadTransactionCount(dir);
  ShowRecord(ShowTransaction(stored ? ReadTransaction(dir, n) : TransactionRecord::Empty(),
                             stored ? ReadUnitLink(dir, n) : UnitLinkRecord::Empty(),
                             ToDate(context_.clock().Today()), StoredDate::kAsStored),
             true);
}

void TransFrm::ShowRecord(const ShownTransaction& shown, bool with_unit) {
  if (with_unit) ShowFieldText(unit_combo_, Q(shown.unit));
  if (shown.type) SetChosenType(*shown.type);
  ShowFieldText(payee_combo_, Q(shown.payee));
  ShowFieldText(amount_edit_, Q(shown.amount));
  ShowFieldText(date_edit_, Q(shown.date));
  ShowFieldText(category_combo_, Q(shown.category));
  ShowFieldText(memo_combo_, Q(shown.memo));
}

void TransFrm::SetTransactionId(int32_t id) {
  transaction_id_ = id;
  transaction_id_label_->setText(QString::number(id));
  count_seen_ = ReadTransactionCount(context_.Data());
}

SummaryFigures TransFrm::Summary() const { return context_.Summary().Current().figures; }

void TransFrm::EmptyPayeeAmountCategoryMemo() {
  payee_combo_->setEditText(QString());
  amount_edit_->clear();
  category_combo_->setEditText(QString());
  memo_combo_->setEditText(QString());
}

void TransFrm::SetChosenType(CategoryType type) { TypeOption(type)->setChecked(true); }

CategoryType TransFrm::ChosenType() const {
  for (CategoryType type : {CategoryType::kExpense, CategoryType::kDeposit, CategoryType::kCredit,
                            CategoryType::kFee}) {
    if (TypeOption(type)->isChecked()) return type;
  }
  return CategoryType::kIncome;
}

QRadioButton* TransFrm::TypeOption(CategoryType type) const {
  switch (type) {
    case CategoryType::kIncome:
      return income_option_;
    case CategoryType::kExpense:
      return expense_option_;
    case CategoryType::kDeposit:
      return deposit_option_;
    case CategoryType::kCredit:
      return credit_option_;
    case CategoryType::kFee:
      return fee_option_;
  }
  return income_option_;
}

void TransFrm::ReportFailure(const QString& what, const std::string& error) {
  context_.dialogs().Message(this, what + QStringLiteral(": ") + Q(error), {}, MsgButtons::kOk,
                             MsgIcon::kExclamation);
}

}  // namespace tenvora
