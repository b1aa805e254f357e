#include "documents/work_order.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <string_view>

#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 5580;
constexpr std::string_view kCrLf = "\r\n";
// A window without a maximise button.
constexpr Qt::WindowFlags kNoMaximiseFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

QString ToBoxText(const std::string& stored) {
  QString text = Q(stored);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string FromBoxText(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return S(text);
}

std::vector<std::string> UnitIds(const DataDir& dir) {
  std::vector<std::string> ids;
  for (UnitRecord& unit : ReadUnits(dir)) ids.push_back(std::move(unit.UnitId));
  return ids;
}

std::string CompanyLine(const CompanyInfo& company) {
  return company.CompanyAddress + ", " + company.CompanyCityStateZip + "   " + company.CompanyPhone;
}

void ComposeCopy(Surface& surface, const CompanyInfo& company, const WorkOrderData& order) {
  surface.SurfaceAlign(1);
  surface.SurfaceBold(true);
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph(company.CompanyName);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(CompanyLine(company));
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("WORK ORDER");
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph("Date : " + order.date);
  surface.SurfaceParagraph("Unit : " + order.unit_id);
  surface.SurfaceParagraph("Assigned to : " + order.assignee);
  surface.SurfaceParagraph("Work to be done : ");
  surface.SurfaceText(order.description);
  surface.SurfaceParagraph(" ");
  surface.SurfaceParagraph("Completed By _______________________   Date _______________");
}

void AddLabelled(std::string& text, std::string_view label, std::string_view value) {
  text += label;
  text += value;
  text += kCrLf;
}

}  // namespace

std::string WorkEntryText(const std::string& date, const std::string& description) {
  std::string text(kCrLf);
  text += date;
  text += kCrLf;
  text += description;
  text += kCrLf;
  text += kWorkDashes;
  text += kCrLf;
  return text;
}

void ComposeWorkOrder(Surface& surface, const CompanyInfo& company, const WorkOrderData& order) {
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Work Order - " + order.unit_id);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceY(kFirstCopyY);
  ComposeCopy(surface, company, order);
  surface.SurfaceY(kCutLineY);
  surface.SurfaceAlign(1);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(kCutLine);
  surface.SurfaceY(kSecondCopyY);
  ComposeCopy(surface, company, order);
}

std::string WorkHistoryHeader(const WorkHistoryPrintData& data) {
  const TenantRecord tenant = data.tenant.value_or(TenantRecord{});
  std::string text;
  AddLabelled(text, "Unit ID           : ", data.unit_id);
  AddLabelled(text, "Property Address  : ", tenant.StreetAddress);
  AddLabelled(text, "Property CSZ      : ", tenant.CityStateZip);
  AddLabelled(text, "Renter's Name     : ", tenant.RenterName);
  AddLabelled(text, "Renter's Phone    : ", tenant.HomePhone);
  AddLabelled(text, "Lease Start Date  : ", tenant.LeaseStart);
  AddLabelled(text, "Lease End Period  : ", tenant.LeaseEnd);
  text += std::string(74, '-');
  text += kCrLf;
  return text;
}

void ComposeWorkHistory(Surface& surface, const CompanyInfo& company,
                        const WorkHistoryPrintData& data) {
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Tenvora Work History - " + data.unit_id);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAlign(1);
  surface.SurfaceBold(true);
  surface.SurfaceY(1080);
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph(company.CompanyName);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(CompanyLine(company));
  surface.SurfaceParagraph("");
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph("Tenvora Work History");
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  surface.SurfaceText(WorkHistoryHeader(data) + data.history);
}

WorkOrder::WorkOrder(AppContext& context, QWidget* parent)
    : QWidget(parent, kNoMaximiseFlags), context_(context) {
  setObjectName(QStringLiteral("WorkOrder"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  resize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  BuildWindow();
  Load();
}

WorkOrder* WorkOrder::Open(AppContext& context) {
  auto* window = context.Find<WorkOrder>("WorkOrder");
  if (!window) {
    window = new WorkOrder(context);
    context.RegisterWindow("WorkOrder", window);
  } else {
    PlaceOverMainWindow(window, context.MainWindow());
  }
  window->show();
  window->raise();
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

void WorkOrder::BuildWindow() {
  date_edit_ = NewLineEdit(this, "dateEdit");
  unit_combo_ = new QComboBox;
  unit_combo_->setObjectName(QStringLiteral("unitCombo"));
  unit_combo_->setEditable(true);
  unit_combo_->setInsertPolicy(QComboBox::NoInsert);
  assignee_combo_ = new QComboBox;
  assignee_combo_->setObjectName(QStringLiteral("assigneeCombo"));
  assignee_combo_->setEditable(true);
  assignee_combo_->setInsertPolicy(QComboBox::NoInsert);
  description_edit_ = new QPlainTextEdit;
  description_edit_->setObjectName(QStringLiteral("descriptionEdit"));
  description_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  history_edit_ = new QPlainTextEdit;
  history_edit_->setObjectName(QStringLiteral("historyEdit"));
  history_edit_->setReadOnly(true);
  history_edit_->setFocusPolicy(Qt::NoFocus);
  history_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette grey = history_edit_->palette();
  grey.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
  history_edit_->setPalette(grey);

  auto* date_frame = new QGroupBox(QStringLiteral("Date"));
  (new QVBoxLayout(date_frame))->addWidget(date_edit_);
  auto* unit_frame = new QGroupBox(QStringLiteral("Unit"));
  (new QVBoxLayout(unit_frame))->addWidget(unit_combo_);
  auto* assignee_frame = new QGroupBox(QStringLiteral("Assign To:"));
  (new QVBoxLayout(assignee_frame))->addWidget(assignee_combo_);

  auto* clear = NewButton(this, "C&lear", "clearButton");
  auto* description_frame = new QGroupBox(QStringLiteral("Work Description:"));
  auto* description_layout = new QVBoxLayout(description_frame);
  description_layout->addWidget(description_edit_, 1);
  description_layout->addWidget(clear, 0, Qt::AlignRight);

  auto* copy = NewButton(this, "&Copy", "copyButton");
  auto* print = NewButton(this, "&Print", "printButton");
  auto* history_frame = new QGroupBox(QStringLiteral("History"));
  auto* history_layout = new QVBoxLayout(history_frame);
  history_layout->addWidget(history_edit_, 1);
  auto* history_buttons = new QHBoxLayout;
  history_buttons->addStretch(1);
  history_buttons->addWidget(copy);
  history_buttons->addWidget(print);
  history_layout->addLayout(history_buttons);

  auto* save = NewButton(this, "&Save && Print", "savePrintButton");
  auto* cancel = NewButton(this, "Cancel", "cancelButton");

  // The date box holds "MM/DD/YYYY" whole.
  date_edit_->setMinimumWidth(
      date_edit_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  auto* top = new QHBoxLayout;
  top->addWidget(date_frame);
  top->addWidget(unit_frame, 2);
  top->addWidget(assignee_frame, 3);
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(description_frame, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  left->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(history_frame, 1);

  QWidget* order[] = {date_edit_, unit_combo_, assignee_combo_, description_edit_, clear, copy,
                      print,      save,        cancel};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  date_edit_->installEventFilter(this);

  connect(unit_combo_, &QComboBox::activated, this,
          [this](int row) { ChooseUnit(unit_combo_->itemText(row)); });
  connect(clear, &QPushButton::clicked, this, &WorkOrder::ClearDescription);
  connect(copy, &QPushButton::clicked, this, &WorkOrder::CopyHistory);
  connect(print, &QPushButton::clicked, this, &WorkOrder::PrintHistory);
  connect(save, &QPushButton::clicked, this, &WorkOrder::SaveAndPrint);
  connect(cancel, &QPushButton::clicked, this, &WorkOrder::Cancel);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
}

void WorkOrder::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  for (const std::string& id : UnitIds(context_.Data())) unit_combo_->addItem(Q(id));
  unit_combo_->setCurrentIndex(-1);
  unit_combo_->setEditText(QString());
  for (const std::string& name : ReadEmployees(context_.Data())) assignee_combo_->addItem(Q(name));
  assignee_combo_->setCurrentIndex(-1);
  assignee_combo_->setEditText(QString());
  date_edit_->setText(context_.clock().Today().toString(QStringLiteral("MM/dd/yyyy")));
}

std::string WorkOrder::HistoryText() const { return FromBoxText(history_edit_->toPlainText()); }

bool WorkOrder::ReportHistoryProblem(HistoryState state, const QString& unit_id,
                                     const std::string& error) {
  QString text;
  if (state == HistoryState::kNoName) {
    text = QStringLiteral(
               "Tenvora cannot keep a work history for the unit \"%1\": its id cannot "
               "be used as a file name.")
               .arg(unit_id);
  } else if (state == HistoryState::kUnreadable) {
    text = QStringLiteral(
               "Tenvora could not read the work history of unit %1 (%2). Nothing was "
               "recorded or printed, so the stored history stays as it is.")
               .arg(unit_id, Q(error));
  } else {
    return false;
  }
  context_.dialogs().Message(this, text, {}, MsgButtons::kOk, MsgIcon::kExclamation);
  return true;
}

void WorkOrder::ShowHistory(const UnitHistory& history) {
  history_edit_->setPlainText(history.state == HistoryState::kRead
                                  ? ToBoxText(history.text)
                                  : QString::fromUtf8(kNoWorkHistory));
}

void WorkOrder::ChooseUnit(const QString& unit_id) {
  date_edit_->setText(context_.clock().Today().toString(QStringLiteral("MM/dd/yyyy")));
  const UnitHistory history =
      ReadUnitHistory(context_.Data(), S(unit_id), kWorkExtension, UnitIds(context_.Data()));
  loaded_unit_ = unit_id;
  ShowHistory(history);
  if (history.state == HistoryState::kNoName) {
    ReportHistoryProblem(history.state, unit_id, {});
  } else if (history.state == HistoryState::kUnreadable) {
    context_.dialogs().Message(
        this,
        QStringLiteral("Tenvora could not read the work history of unit %1 (%2).")
            .arg(unit_id, Q(history.path.string())),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
  }
  description_edit_->setFocus();
}

void WorkOrder::SaveAndPrint() {
  Dialogs& dialogs = context_.dialogs();
  const QString unit_id = unit_combo_->currentText();
  if (unit_id.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kWorkUnitMissingMessage));
    return;
  }
  const QString description = description_edit_->toPlainText();
  if (description.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kWorkDescriptionMissingMessage));
    return;
  }
  WorkOrderData order;
  order.date = S(date_edit_->text());
  order.unit_id = S(unit_id);
  order.assignee = S(assignee_combo_->currentText());
  order.description = FromBoxText(description);

  // The stored history is read again and the entry added to it, whatever the history box
  // shows: a typed unit's history has not been loaded, and a file never loses entries.
  const HistorySave saved =
      AppendUnitHistory(context_.Data(), order.unit_id, kWorkExtension, UnitIds(context_.Data()),
                        WorkEntryText(order.date, order.description));
  if (ReportHistoryProblem(saved.state, unit_id, saved.error)) return;
  if (!saved.ok) {
    dialogs.Message(this,
                    QStringLiteral("Tenvora could not write the work history of unit %1: %2. The "
                                   "work order was not recorded or printed.")
                        .arg(unit_id, Q(saved.error)),
                    {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  // The history as stored, as if the unit had been chosen again; the description stays.
  history_edit_->setPlainText(ToBoxText(saved.history + "\r\n"));
  loaded_unit_ = unit_id;
  {
    Hourglass busy;
    Surface& surface = context_.surface();
    ComposeWorkOrder(surface, context_.Company(), order);
    surface.SurfaceAction(Surface::EndDocument);
  }
  dialogs.Message(this, QString::fromUtf8(kWorkRecordedMessage));
}

void WorkOrder::ClearDescription() { description_edit_->clear(); }

void WorkOrder::CopyHistory() {
  QGuiApplication::clipboard()->setText(history_edit_->toPlainText());
  context_.dialogs().Message(this, QString::fromUtf8(kWorkCopiedMessage));
}

void WorkOrder::PrintHistory() {
  const QString unit_id = unit_combo_->currentText();
  // The header and the history must be of the same unit.
  if (!unit_id.isEmpty() && loaded_unit_ != unit_id) ChooseUnit(unit_id);
  Hourglass busy;
  WorkHistoryPrintData data;
  data.unit_id = S(unit_id);
  if (!unit_id.isEmpty()) data.tenant = FindTenant(context_.Data(), data.unit_id);
  data.history = HistoryText();
  Surface& surface = context_.surface();
  ComposeWorkHistory(surface, context_.Company(), data);
  surface.SurfaceAction(Surface::EndDocument);
}

void WorkOrder::Cancel() {
  hide();
  context_.ShowMainWindow();
}

bool WorkOrder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == date_edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // Enter does nothing here
  }
  return QWidget::eventFilter(watched, event);
}

void WorkOrder::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
