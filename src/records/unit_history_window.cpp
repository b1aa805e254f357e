/*
 * Holds the window shared by a unit's books, along with the helpers that compose a printed
 * history. A book's constructor builds the widgets through the base constructor, then calls
 * BuildPanel to lay them out and connect them, then LoadUnits to fill the unit list and the date.
 * Choosing a unit reads its file into the read-only box and records the unit in loaded_unit_.
 * AppendEntry rereads the file, writes the entry and leaves save_warning_ for SayRecorded to
 * report. Stored text breaks lines with CR LF and the boxes with LF, and each crossing converts
 * between them.
 */
#include "records/unit_history_window.h"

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
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "context/app_context.h"
#include "data/save_result.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "records/window_parts.h"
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

// For example, "a\r\nb\r\n" shows as "a\nb\n". A lone CR is left as it is.
QString ToBoxText(const std::string& stored) {
  QString text = Q(stored);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

constexpr char kNoSuchUnitMessage[] =
    "There is no unit with this Unit ID. Add it in the Units window first.";

// The ids come in the order ReadUnits gives them, duplicates included. Each call reads the file
// again, so units added after the window opened are seen.
std::vector<std::string> UnitIds(const DataDir& dir) {
  std::vector<std::string> ids;
  for (UnitRecord unit : ReadUnits(dir)) ids.push_back(std::move(unit.UnitId));
  return ids;
}

// No unit has exactly this id. A RentUnit.Dat that is there but cannot be read never makes a
// unit look missing.
bool NoSuchUnit(const DataDir& dir, const std::string& unit_id) {
  bool readable = false;
  const UnitTable units = ReadUnits(dir, &readable);
  std::error_code ec;
  // std::filesystem::exists reports false when the check itself fails, so an unreadable table
  // whose existence cannot be checked is treated as absent. An absent table is empty, so every id
  // looks missing.
  if (!readable && std::filesystem::exists(dir.Resolve("RentUnit.Dat"), ec)) return false;
  // The comparison is exact, so "a1" and "A1" are different units.
  return std::none_of(units.begin(), units.end(),
                      [&](const UnitRecord& unit) { return unit.UnitId == unit_id; });
}

void AddLabelled(std::string& text, std::string_view label, std::string_view value) {
  text += label;
  text += value;
  text += kCrLf;
}

QString Today(AppContext& context) {
  return context.clock().Today().toString(QStringLiteral("MM/dd/yyyy"));
}

QGroupBox* NewFrame(const char* caption, QWidget* content) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption));
  (new QVBoxLayout(frame))->addWidget(content);
  return frame;
}

}  // namespace

std::string UnitHistoryHeader(const UnitHistoryPrintData& data, std::string_view city_label,
                              bool rent_due) {
  // Without a tenant record, a default TenantRecord stands in, so every labelled line still
  // prints, with an empty value.
  const TenantRecord tenant = data.tenant.value_or(TenantRecord{});
  std::string text;
  // The labels are padded so their colons line up. The caller's city_label sits among them and
  // needs the same padding.
  AddLabelled(text, "Unit ID           : ", data.unit_id);
  AddLabelled(text, "Property Address  : ", tenant.StreetAddress);
  AddLabelled(text, city_label, tenant.CityStateZip);
  AddLabelled(text, "Renter's Name     : ", tenant.RenterName);
  AddLabelled(text, "Renter's Phone    : ", tenant.HomePhone);
  AddLabelled(text, "Lease Start Date  : ", tenant.LeaseStart);
  AddLabelled(text, "Lease End Period  : ", tenant.LeaseEnd);
  if (rent_due) AddLabelled(text, "Rent due on       : ", tenant.RentDueDay);
  text += std::string(74, '-');
  text += kCrLf;
  return text;
}

std::string CompanyAddressLine(const CompanyInfo& company) {
  // No part is checked for emptiness. An empty address still yields a line starting with ", ", and
  // the three spaces always precede the phone.
  return company.CompanyAddress + ", " + company.CompanyCityStateZip + "   " + company.CompanyPhone;
}

void ComposeUnitHistory(Surface& surface, const CompanyInfo& company, const std::string& title,
                        const std::string& heading, const std::string& body,
                        const char* body_font) {
  // Preview is switched off before the document starts. The caller must add EndDocument, which
  // lets more text follow the body.
  surface.SurfacePreview(false);
  surface.SurfaceTitle(title);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAlign(1);
  surface.SurfaceBold(true);
  surface.SurfaceY(1080);
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph(company.CompanyName);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(CompanyAddressLine(company));
  surface.SurfaceParagraph("");
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph(heading);
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  // With no body_font, the body keeps whatever font name the surface already has.
  if (body_font) surface.SurfaceFontName(body_font);
  surface.SurfaceText(body);
}

// Only creates the widgets. Nothing is laid out or connected until BuildPanel, and nothing is
// loaded until LoadUnits. book_ is held by reference, so the UnitHistoryBook must outlive the
// window.
UnitHistoryWindow::UnitHistoryWindow(AppContext& context, const UnitHistoryBook& book,
                                     const char* object_name, QWidget* parent)
    : QWidget(parent, kNoMaximiseFlags), context_(context), book_(book) {
  SetUpWindow(this, object_name, QStringLiteral("Tenvora"), kWindowWidth, kWindowHeight);

  date_edit_ = NewLineEdit(this, "dateEdit");
  unit_combo_ = NewDropDown("unitCombo", true);
  entry_edit_ = new QPlainTextEdit;
  entry_edit_->setObjectName(QString::fromUtf8(book.entry_object_name));
  entry_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  history_edit_ = new QPlainTextEdit;
  history_edit_->setObjectName(QStringLiteral("historyEdit"));
  history_edit_->setReadOnly(true);
  // With no focus, the history box stays out of the tab chain, which is why BuildPanel's order
  // leaves it out.
  history_edit_->setFocusPolicy(Qt::NoFocus);
  history_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetGreyBase(history_edit_);
  clear_button_ = NewButton(this, "C&lear", "clearButton");
  copy_button_ = NewButton(this, "&Copy", "copyButton");
  print_button_ = NewButton(this, "&Print", "printButton");
}

void UnitHistoryWindow::BuildPanel(QWidget* beside_unit, const char* beside_caption,
                                   std::initializer_list<QPushButton*> buttons, QWidget* caption) {
  auto* entry_frame = new QGroupBox(QString::fromUtf8(book_.entry_caption));
  auto* entry_layout = new QVBoxLayout(entry_frame);
  entry_layout->addWidget(entry_edit_, 1);
  entry_layout->addWidget(clear_button_, 0, Qt::AlignRight);

  auto* history_frame = new QGroupBox(QStringLiteral("History"));
  auto* history_layout = new QVBoxLayout(history_frame);
  history_layout->addWidget(history_edit_, 1);
  auto* history_buttons = new QHBoxLayout;
  history_buttons->addStretch(1);
  history_buttons->addWidget(copy_button_);
  history_buttons->addWidget(print_button_);
  history_layout->addLayout(history_buttons);

  // The date box holds "MM/DD/YYYY" whole.
  date_edit_->setMinimumWidth(
      date_edit_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  auto* top = new QHBoxLayout;
  top->addWidget(NewFrame("Date", date_edit_));
  // With a beside_unit, the Unit frame takes two parts of the spare width and beside_unit three.
  // Alone, Unit takes it all, and the Date frame (stretch 0) stays narrow.
  top->addWidget(NewFrame("Unit", unit_combo_), beside_unit ? 2 : 1);
  if (beside_unit) top->addWidget(NewFrame(beside_caption, beside_unit), 3);
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(entry_frame, 1);
  auto* button_row = new QHBoxLayout;
  for (QPushButton* button : buttons) button_row->addWidget(button);
  button_row->addStretch(1);
  // The caption sits after the stretch, so it lands at the right end of the button row.
  if (caption) button_row->addWidget(caption);
  left->addLayout(button_row);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(history_frame, 1);

  std::vector<QWidget*> order = {date_edit_, unit_combo_};
  if (beside_unit) order.push_back(beside_unit);
  order.insert(order.end(), {entry_edit_, clear_button_, copy_button_, print_button_});
  order.insert(order.end(), buttons.begin(), buttons.end());
  // Linking each widget to the next gives one chain, from the date box through to the last book
  // button.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

  // The filter is how eventFilter sees the date box's key presses.
  date_edit_->installEventFilter(this);

  // activated fires only on a user's choice, not on LoadUnits' setCurrentIndex, so filling the
  // list loads no history. The text comes from the list item, so an id that has been typed but not
  // picked is not loaded here.
  connect(unit_combo_, &QComboBox::activated, this,
          [this](int row) { ChooseUnit(unit_combo_->itemText(row)); });
  connect(clear_button_, &QPushButton::clicked, entry_edit_, &QPlainTextEdit::clear);
  connect(copy_button_, &QPushButton::clicked, this, &UnitHistoryWindow::CopyHistory);
  // The last button is read through buttons.end(), so buttons must not be empty.
  ClickOnEscape(this, *(buttons.end() - 1));
}

void UnitHistoryWindow::LoadUnits() {
  PlaceOverMainWindow(this, context_.MainWindow());
  for (const std::string& id : UnitIds(context_.Data())) unit_combo_->addItem(Q(id));
  // Index -1 plus empty edit text leaves no unit chosen. loaded_unit_ stays empty until the first
  // choice.
  unit_combo_->setCurrentIndex(-1);
  unit_combo_->setEditText(QString());
  date_edit_->setText(Today(context_));
}

// CR LF is first folded to LF so that existing CR LFs are not doubled, then every LF is expanded.
// For example, "a\r\nb\nc" becomes "a\r\nb\r\nc".
std::string UnitHistoryWindow::FromBoxText(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return S(text);
}

std::string UnitHistoryWindow::HistoryText() const {
  return FromBoxText(history_edit_->toPlainText());
}

void UnitHistoryWindow::ShowHistory(const std::string& stored) {
  history_edit_->setPlainText(ToBoxText(stored));
}

// Only kNoName and kUnreadable produce a message and return true. Any other state returns false
// without a message, and the caller carries on.
bool UnitHistoryWindow::ReportHistoryProblem(HistoryState state, const QString& unit_id,
                                             const std::string& error) {
  const QString name = QString::fromUtf8(book_.name);
  QString text;
  if (state == HistoryState::kNoName) {
    text = QStringLiteral(
               "Tenvora cannot keep a %1 for the unit \"%2\": its id cannot be used as a file "
               "name.")
               .arg(name, unit_id);
  } else if (state == HistoryState::kUnreadable) {
    text = QStringLiteral("Tenvora could not read the %1 of unit %2 (%3). %4")
               .arg(name, unit_id, Q(error), QString::fromUtf8(book_.not_saved));
  } else {
    return false;
  }
  context_.dialogs().Message(this, text, {}, MsgButtons::kOk, MsgIcon::kExclamation);
  return true;
}

void UnitHistoryWindow::ChooseUnit(const QString& unit_id) {
  date_edit_->setText(Today(context_));
  // The unit list is read afresh and passed in with the id.
  const UnitHistory history =
      ReadUnitHistory(context_.Data(), S(unit_id), book_.extension, UnitIds(context_.Data()));
  // loaded_unit_ is set even when the read fails, so ShowUnit will not retry the same unit.
  loaded_unit_ = unit_id;
  if (history.state == HistoryState::kRead) {
    ShowHistory(history.text);
  } else {
    // Every state other than kRead shows the book's no_history text, including the problem states
    // reported just below.
    history_edit_->setPlainText(QString::fromUtf8(book_.no_history));
  }
  if (history.state == HistoryState::kNoName) {
    ReportHistoryProblem(history.state, unit_id, {});
  } else if (history.state == HistoryState::kUnreadable) {
    // This read message names the file's path, not the book's not_saved text, because choosing a
    // unit saves nothing.
    context_.dialogs().Message(
        this,
        QStringLiteral("Tenvora could not read the %1 of unit %2 (%3).")
            .arg(QString::fromUtf8(book_.name), unit_id, Q(history.path.string())),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
  }
  entry_edit_->setFocus();
}

void UnitHistoryWindow::ShowUnit(const QString& unit_id) {
  // Before any choice loaded_unit_ is empty, so the first call always loads.
  if (loaded_unit_ != unit_id) ChooseUnit(unit_id);
}

std::optional<std::string> UnitHistoryWindow::AppendEntry(const QString& unit_id,
                                                          const std::string& entry) {
  // Cleared first, so a refused or failed save leaves no stale warning for SayRecorded.
  save_warning_.clear();
  // Checked against the unit table before writing, so no history file is created for an id the
  // table lacks.
  if (NoSuchUnit(context_.Data(), S(unit_id))) {
    context_.dialogs().Message(this, QString::fromUtf8(kNoSuchUnitMessage), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return std::nullopt;
  }
  const HistorySave saved = AppendUnitHistory(context_.Data(), S(unit_id), book_.extension,
                                              UnitIds(context_.Data()), entry);
  // kNoName and kUnreadable stop the save after their own message. Only other states reach the ok
  // check.
  if (ReportHistoryProblem(saved.state, unit_id, saved.error)) return std::nullopt;
  if (!saved.ok) {
    context_.dialogs().Message(this,
                               QStringLiteral("Tenvora could not write the %1 of unit %2: %3. %4")
                                   .arg(QString::fromUtf8(book_.name), unit_id, Q(saved.error),
                                        QString::fromUtf8(book_.not_written)),
                               {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return std::nullopt;
  }
  // On success the saved unit becomes the shown one, so a caller that shows the returned history
  // keeps loaded_unit_ matching the box.
  loaded_unit_ = unit_id;
  save_warning_ = saved.warning;
  return saved.history;
}

void UnitHistoryWindow::SayRecorded(const char* recorded) {
  // An empty warning means the save was confirmed, so the book's own `recorded` text is shown.
  // Otherwise the unconfirmed-save message replaces it, with a warning icon.
  if (save_warning_.empty()) {
    context_.dialogs().Message(this, QString::fromUtf8(recorded));
  } else {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(save_warning_)), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
  }
}

void UnitHistoryWindow::CopyHistory() {
  // The clipboard gets the box's LF text, not the stored CR LF form.
  QGuiApplication::clipboard()->setText(history_edit_->toPlainText());
  context_.dialogs().Message(this, QString::fromUtf8(book_.copied_message));
}

bool UnitHistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == date_edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes the key press before the line edit receives it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // Enter does nothing here
  }
  return QWidget::eventFilter(watched, event);
}

void UnitHistoryWindow::closeEvent(QCloseEvent* event) {
  // The main window is shown again before the close is accepted.
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
