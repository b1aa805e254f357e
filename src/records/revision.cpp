#include "records/revision.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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

// Stored text breaks lines with CR LF; the boxes use LF.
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

void AddLabelled(std::string& text, std::string_view label, std::string_view value) {
  text += label;
  text += value;
  text += kCrLf;
}

}  // namespace

std::string LogEntryText(const std::string& date, const std::string& entry) {
  std::string text = date;
  text += kCrLf;
  text += entry;
  text += kCrLf;
  text += kLogDashes;
  text += kCrLf;
  return text;
}

std::string LogPrintHeader(const LogPrintData& data) {
  const TenantRecord tenant = data.tenant.value_or(TenantRecord{});
  std::string text;
  AddLabelled(text, "Unit ID           : ", data.unit_id);
  AddLabelled(text, "Property Address  : ", tenant.StreetAddress);
  AddLabelled(text, "Property City     : ", tenant.CityStateZip);
  AddLabelled(text, "Renter's Name     : ", tenant.RenterName);
  AddLabelled(text, "Renter's Phone    : ", tenant.HomePhone);
  AddLabelled(text, "Lease Start Date  : ", tenant.LeaseStart);
  AddLabelled(text, "Lease End Period  : ", tenant.LeaseEnd);
  AddLabelled(text, "Rent due on       : ", tenant.RentDueDay);
  text += std::string(74, '-');
  text += kCrLf;
  return text;
}

void ComposeLogPrint(Surface& surface, const CompanyInfo& company, const LogPrintData& data) {
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Tenvora Log Book - " + data.unit_id);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAlign(1);
  surface.SurfaceBold(true);
  surface.SurfaceY(1080);
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph(company.CompanyName);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(company.CompanyAddress + ", " + company.CompanyCityStateZip + "   " +
                           company.CompanyPhone);
  surface.SurfaceParagraph("");
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph("Tenvora Log Book");
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  // The labels are padded to line up their colons: a fixed-pitch face keeps them so.
  surface.SurfaceFontName("Courier New");
  surface.SurfaceText(LogPrintHeader(data) + data.history);
}

Revision::Revision(AppContext& context, QWidget* parent)
    : QWidget(parent, kNoMaximiseFlags), context_(context) {
  setObjectName(QStringLiteral("Revision"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  resize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  BuildWindow();
  Load();
}

Revision* Revision::Open(AppContext& context) {
  auto* window = new Revision(context);
  context.RegisterWindow("Revision", window);
  window->show();
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

void Revision::BuildWindow() {
  date_edit_ = NewLineEdit(this, "dateEdit");
  unit_combo_ = new QComboBox;
  unit_combo_->setObjectName(QStringLiteral("unitCombo"));
  unit_combo_->setEditable(true);
  unit_combo_->setInsertPolicy(QComboBox::NoInsert);
  entry_edit_ = new QPlainTextEdit;
  entry_edit_->setObjectName(QStringLiteral("entryEdit"));
  entry_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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

  auto* clear = NewButton(this, "C&lear", "clearButton");
  auto* comments_frame = new QGroupBox(QStringLiteral("Comments"));
  auto* comments_layout = new QVBoxLayout(comments_frame);
  comments_layout->addWidget(entry_edit_, 1);
  comments_layout->addWidget(clear, 0, Qt::AlignRight);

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

  auto* save = NewButton(this, "&Save", "saveButton");
  auto* cancel = NewButton(this, "&Cancel", "cancelButton");
  auto* title = NewWindowCaption(this, QStringLiteral("Logbook"), "titleLabel");

  // The date box holds "MM/DD/YYYY" whole.
  date_edit_->setMinimumWidth(
      date_edit_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  auto* top = new QHBoxLayout;
  top->addWidget(date_frame);
  top->addWidget(unit_frame, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(comments_frame, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(title);
  left->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(history_frame, 1);

  QWidget* order[] = {date_edit_, unit_combo_, entry_edit_, clear, copy, print, save, cancel};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  date_edit_->installEventFilter(this);

  connect(unit_combo_, &QComboBox::activated, this,
          [this](int row) { ChooseUnit(unit_combo_->itemText(row)); });
  connect(clear, &QPushButton::clicked, this, &Revision::ClearEntry);
  connect(copy, &QPushButton::clicked, this, &Revision::CopyHistory);
  connect(print, &QPushButton::clicked, this, &Revision::PrintLog);
  connect(save, &QPushButton::clicked, this, &Revision::SaveEntry);
  connect(cancel, &QPushButton::clicked, this, &Revision::Cancel);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
}

void Revision::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  for (const std::string& id : UnitIds(context_.Data())) unit_combo_->addItem(Q(id));
  unit_combo_->setCurrentIndex(-1);
  unit_combo_->setEditText(QString());
  date_edit_->setText(context_.clock().Today().toString(QStringLiteral("MM/dd/yyyy")));
}

std::string Revision::HistoryText() const { return FromBoxText(history_edit_->toPlainText()); }

bool Revision::ReportHistoryProblem(HistoryState state, const QString& unit_id,
                                    const std::string& error) {
  QString text;
  if (state == HistoryState::kNoName) {
    text = QStringLiteral(
               "Tenvora cannot keep a log for the unit \"%1\": its id cannot be used "
               "as a file name.")
               .arg(unit_id);
  } else if (state == HistoryState::kUnreadable) {
    text = QStringLiteral(
               "Tenvora could not read the log of unit %1 (%2). Nothing was saved, so "
               "the stored log stays as it is.")
               .arg(unit_id, Q(error));
  } else {
    return false;
  }
  context_.dialogs().Message(this, text, {}, MsgButtons::kOk, MsgIcon::kExclamation);
  return true;
}

void Revision::ChooseUnit(const QString& unit_id) {
  date_edit_->setText(context_.clock().Today().toString(QStringLiteral("MM/dd/yyyy")));
  const UnitHistory history =
      ReadUnitHistory(context_.Data(), S(unit_id), kLogExtension, UnitIds(context_.Data()));
  loaded_unit_ = unit_id;
  if (history.state == HistoryState::kRead) {
    history_edit_->setPlainText(ToBoxText(history.text));
  } else {
    history_edit_->setPlainText(QString::fromUtf8(kNoLogHistory));
    if (history.state == HistoryState::kNoName) {
      ReportHistoryProblem(history.state, unit_id, {});
    } else if (history.state == HistoryState::kUnreadable) {
      context_.dialogs().Message(this,
                                 QStringLiteral("Tenvora could not read the log of unit %1 (%2).")
                                     .arg(unit_id, Q(history.path.string())),
                                 {}, MsgButtons::kOk, MsgIcon::kExclamation);
    }
  }
  entry_edit_->setFocus();
}

void Revision::SaveEntry() {
  Dialogs& dialogs = context_.dialogs();
  const QString entry = entry_edit_->toPlainText();
  if (entry.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kLogEntryMissingMessage));
    return;
  }
  const QString unit_id = unit_combo_->currentText();
  if (unit_id.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kLogUnitMissingMessage));
    return;
  }
  // The unit's stored log is read again and the entry added to it, whatever the history
  // box shows: a typed unit's log has not been loaded, and a file never loses entries.
  const HistorySave saved =
      AppendUnitHistory(context_.Data(), S(unit_id), kLogExtension, UnitIds(context_.Data()),
                        LogEntryText(S(date_edit_->text()), FromBoxText(entry)));
  if (ReportHistoryProblem(saved.state, unit_id, saved.error)) return;
  if (!saved.ok) {
    dialogs.Message(this,
                    QStringLiteral("Tenvora could not write the log of unit %1: %2. The entry "
                                   "was not recorded.")
                        .arg(unit_id, Q(saved.error)),
                    {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  entry_edit_->clear();
  history_edit_->setPlainText(ToBoxText(saved.history));
  loaded_unit_ = unit_id;
  dialogs.Message(this, QString::fromUtf8(kLogRecordedMessage));
}

void Revision::ClearEntry() { entry_edit_->clear(); }

void Revision::CopyHistory() {
  QGuiApplication::clipboard()->setText(history_edit_->toPlainText());
  context_.dialogs().Message(this, QString::fromUtf8(kLogCopiedMessage));
}

void Revision::PrintLog() {
  const QString unit_id = unit_combo_->currentText();
  if (unit_id.isEmpty()) {
    context_.dialogs().Message(this, QString::fromUtf8(kLogUnitMissingMessage));
    return;
  }
  // The header and the history must be of the same unit.
  if (loaded_unit_ != unit_id) ChooseUnit(unit_id);
  Hourglass busy;
  LogPrintData data;
  data.unit_id = S(unit_id);
  data.tenant = FindTenant(context_.Data(), data.unit_id);
  data.history = HistoryText();
  Surface& surface = context_.surface();
  ComposeLogPrint(surface, context_.Company(), data);
  surface.SurfaceAction(Surface::EndDocument);
}

void Revision::Cancel() { close(); }

bool Revision::eventFilter(QObject* watched, QEvent* event) {
  if (watched == date_edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // Enter does nothing here
  }
  return QWidget::eventFilter(watched, event);
}

void Revision::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
