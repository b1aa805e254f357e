#include "transactions/reg_view.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <string>

#include "context/app_context.h"
#include "data/register.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "surface/csv_file.h"
#include "transactions/printed_register.h"
#include "transactions/register_csv.h"
#include "transactions/register_model.h"

namespace tenvora {

namespace {

// The blank between a cell's edge and its text, on either side (as the cell painter keeps it).
int CellMargin(const QWidget* widget) {
  QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// Draws a cell as the style draws a plain text item (selection fill, text in its margins,
// focus frame) but with one drawText per cell: the style's full item drawing lays out each
// cell's text and made up most of the cost of painting a screen of rows. The text is drawn
// without its trailing blank padding (cells are left-aligned and cut at their edge, so the
// padding draws nothing); the model's text keeps its padding.
class RegisterCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                       : !(option.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                : QPalette::Normal;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

    QString text = index.data(Qt::DisplayRole).toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
    if (!text.isEmpty()) {
      const int margin = CellMargin(widget);
      const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
      const QFontMetrics& metrics = option.fontMetrics;
      const int top = box.top() + (box.height() - metrics.height()) / 2;
      painter->save();
      painter->setClipRect(option.rect, Qt::IntersectClip);
      painter->setFont(option.font);
      painter->setPen(
          option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      painter->drawText(QPoint(box.left(), top + metrics.ascent()), text);
      painter->restore();
    }

    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = option.rect;
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor =
          option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }
};

}  // namespace

RegView::RegView(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("RegView"));
  setWindowTitle(QStringLiteral("Tenvora Register"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setModal(true);
  resize(TwipsToPixels(8985), TwipsToPixels(5580));  // the main window's size, until placed

  menu_ = new QMenuBar(this);
  menu_->setObjectName(QStringLiteral("menuBar"));
  QMenu* file = menu_->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  QAction* print = file->addAction(QStringLiteral("&Print"));
  print->setObjectName(QStringLiteral("printAction"));
  QAction* export_csv = file->addAction(QStringLiteral("&Export to CSV..."));
  export_csv->setObjectName(QStringLiteral("exportCsvAction"));
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("closeAction"));
  connect(print, &QAction::triggered, this, &RegView::PrintRegister);
  connect(export_csv, &QAction::triggered, this, &RegView::ExportToCsv);
  connect(close, &QAction::triggered, this, [this] { QDialog::reject(); });

  QMenu* edit = menu_->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("editMenu"));
  QAction* find = edit->addAction(QStringLiteral("&Find..."));
  find->setObjectName(QStringLiteral("findAction"));
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  QAction* next = edit->addAction(QStringLiteral("Find &Next"));
  next->setObjectName(QStringLiteral("findNextAction"));
  next->setShortcut(QKeySequence(Qt::Key_F3));
  QAction* previous = edit->addAction(QStringLiteral("Find &Previous"));
  previous->setObjectName(QStringLiteral("findPreviousAction"));
  previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  edit->addSeparator();
  QAction* go_to = edit->addAction(QStringLiteral("&Go to Transaction Number..."));
  go_to->setObjectName(QStringLiteral("goToAction"));
  go_to->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(find, &QAction::triggered, this, &RegView::ShowFindBar);
  connect(next, &QAction::triggered, this, [this] { Find(FindDirection::kNext); });
  connect(previous, &QAction::triggered, this, [this] { Find(FindDirection::kPrevious); });
  connect(go_to, &QAction::triggered, this, &RegView::GoToTransactionNumber);

  model_ = new RegisterModel(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("registerGrid"));
  grid_->setModel(model_);
  grid_->setItemDelegate(new RegisterCellDelegate(grid_));
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  // Stored texts carry their blank padding: a cell is cut at its edge, never elided, or
  // every padded date and payee would end in "...".
  grid_->setTextElideMode(Qt::ElideNone);
  grid_->setCornerButtonEnabled(false);
  grid_->verticalHeader()->hide();
  // Uniform rows keep a long register cheap to scroll.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  QHeaderView* heading = grid_->horizontalHeader();
  heading->setMinimumSectionSize(1);
  heading->setHighlightSections(false);
  heading->setStretchLastSection(false);
  for (int column = 0; column < RegisterModel::kColumnCount; ++column) {
    grid_->setColumnWidth(column, std::max(1, TwipsToPixels(RegisterModel::ColumnTwips(column))));
  }
  // The 1-twip first column is the classic grid's fixed column: it is not to be widened.
  heading->setSectionResizeMode(RegisterModel::kGutter, QHeaderView::Fixed);
  FitColumns(0);

  // The find bar under the grid, hidden until asked for.
  find_bar_ = new QWidget(this);
  find_bar_->setObjectName(QStringLiteral("findBar"));
  find_edit_ = new QLineEdit(find_bar_);
  find_edit_->setObjectName(QStringLiteral("findEdit"));
  find_edit_->setClearButtonEnabled(true);
  auto* find_label = new QLabel(QStringLiteral("F&ind:"), find_bar_);
  find_label->setBuddy(find_edit_);
  auto* next_button = new QPushButton(QStringLiteral("&Next"), find_bar_);
  next_button->setObjectName(QStringLiteral("findNextButton"));
  auto* previous_button = new QPushButton(QStringLiteral("P&revious"), find_bar_);
  previous_button->setObjectName(QStringLiteral("findPreviousButton"));
  auto* hide_button = new QPushButton(QStringLiteral("Close"), find_bar_);
  hide_button->setObjectName(QStringLiteral("findCloseButton"));
  for (QPushButton* button : {next_button, previous_button, hide_button}) {
    button->setAutoDefault(false);
  }
  find_status_ = new QLabel(find_bar_);
  find_status_->setObjectName(QStringLiteral("findStatus"));
  connect(find_edit_, &QLineEdit::returnPressed, this, [this] { Find(FindDirection::kNext); });
  auto* back = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), find_edit_);
  back->setContext(Qt::WidgetShortcut);
  connect(back, &QShortcut::activated, this, [this] { Find(FindDirection::kPrevious); });
  connect(find_edit_, &QLineEdit::textEdited, find_status_, &QLabel::clear);
  connect(next_button, &QPushButton::clicked, this, [this] { Find(FindDirection::kNext); });
  connect(previous_button, &QPushButton::clicked, this, [this] { Find(FindDirection::kPrevious); });
  connect(hide_button, &QPushButton::clicked, this, &RegView::reject);
  auto* bar = new QHBoxLayout(find_bar_);
  bar->setContentsMargins(0, 3, 0, 0);
  bar->addWidget(find_label);
  bar->addWidget(find_edit_, 2);
  bar->addWidget(next_button);
  bar->addWidget(previous_button);
  bar->addWidget(find_status_, 3);
  bar->addWidget(hide_button);
  find_bar_->hide();

  // The grid fills the window and follows it when it is resized.
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu_);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(grid_);
  layout->addWidget(find_bar_);
}

bool RegView::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  const TransactionCountState state = ReadTransactionCountState(context_.Data());
  if (!state.readable) {
    TellUnreadable(context_.MainWindow(), state.error, "The register cannot be shown.");
    return false;
  }
  const int32_t count = state.count;
  if (count <= 0) {
    context_.dialogs().Message(context_.MainWindow(),
                               QStringLiteral("No Transactions have been recorded."));
    return false;
  }
  model_->SetRegister(context_.Data(), count);
  // The first screen is read now, so a register that cannot be read is told before a grid of
  // empty rows could pass for it.
  model_->CellText(1, RegisterModel::kDate);
  if (!model_->Error().empty()) {
    TellUnreadable(context_.MainWindow(), model_->Error(), "The register cannot be shown.");
    return false;
  }
  // A block that fails later (scrolling) is told once the painting that asked for it is done.
  connect(
      model_, &RegisterModel::ReadFailed, this,
      [this](const QString& reason) {
        TellUnreadable(this, S(reason), "The rows that could not be read are shown empty.");
      },
      Qt::QueuedConnection);
  FitColumns(count);
  return true;
}

void RegView::TellUnreadable(QWidget* parent, std::string_view reason, std::string_view outcome) {
  context_.dialogs().Message(parent,
                             QString::fromStdString(RegisterUnreadableMessage(reason, outcome)),
                             QString(), MsgButtons::kOk, MsgIcon::kExclamation);
}

int RegView::CellPixels(const QString& sample) const {
  // Every digit of the sample as this font's widest digit, so any value of that shape fits:
  // a cut 100000 reads as 10000, a cut "12/27/2026" as "12/27/202".
  const QFontMetrics metrics(grid_->font());
  QChar widest = QLatin1Char('0');
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
      widest = QLatin1Char(digit);
    }
  }
  QString text = sample;
  for (QChar& c : text) {
    if (c.isDigit()) c = widest;
  }
  return metrics.horizontalAdvance(text) + 2 * CellMargin(grid_) + 1;
}

int RegView::IdColumnPixels(int32_t count) const {
  // The cell's leading blank and as many places as the largest number has.
  const int digits = static_cast<int>(std::to_string(std::max<int32_t>(count, 1)).size());
  return CellPixels(QStringLiteral(" ") + QString(digits, QLatin1Char('0')));
}

void RegView::FitColumns(int32_t count) {
  // Never narrower than the classic widths; wider when the font in use needs it.
  auto fit = [this](int column, int pixels) {
    const int classic = std::max(1, TwipsToPixels(RegisterModel::ColumnTwips(column)));
    grid_->setColumnWidth(column, std::max(classic, pixels));
  };
  fit(RegisterModel::kId, IdColumnPixels(count));
  fit(RegisterModel::kDate, CellPixels(QString::fromUtf8(kWidestRegisterDate)));
  fit(RegisterModel::kAmount, CellPixels(QString::fromUtf8(kWidestRegisterAmount)));
}

void RegView::PrintRegister() { PrintRegisterListing(context_, this); }

bool RegView::ExportToCsv() {
  const std::optional<QString> path =
      AskCsvPath(this, context_.dialogs(), context_.Data(), "Tenvora Register");
  if (!path) return false;
  RegisterCsvFileResult result;
  {
    Hourglass busy;
    // Streamed into the file row by row: a long register is never held as one text.
    result = WriteRegisterCsvFile(context_.Data(), std::filesystem::path(path->toStdU16String()));
  }
  if (!result.unreadable.empty()) {
    context_.dialogs().Message(
        this, QString::fromStdString(RegisterCsvUnreadableMessage(result.unreadable)));
  } else if (!result.written) {
    TellCsvNotWritten(this, context_.dialogs(), *path, result.write_error);
  }
  return result.written;
}

void RegView::ShowFindBar() {
  find_bar_->show();
  find_edit_->setFocus(Qt::ShortcutFocusReason);
  find_edit_->selectAll();
}

int32_t RegView::CurrentNumber() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

bool RegView::Find(FindDirection direction) {
  const QString text = find_edit_->text();
  if (text.isEmpty()) {
    ShowFindBar();
    return false;
  }
  find_bar_->show();
  const RegisterSearch search(S(text));
  FoundTransaction found;
  {
    Hourglass busy;
    found = search.Find(context_.Data(), model_->Count(), CurrentNumber(), direction);
  }
  if (!found.error.empty()) {
    // Not "no transaction holds it": part of the register was never looked at.
    find_status_->setText(QStringLiteral("The register could not be read."));
    TellUnreadable(this, found.error, "The search stopped there.");
    return false;
  }
  if (!found.number) {
    find_status_->setText(QStringLiteral("No transaction holds \"%1\".").arg(text));
    context_.dialogs().Beep();
    return false;
  }
  static constexpr int kColumns[] = {
      RegisterModel::kId,   RegisterModel::kDate,     RegisterModel::kPayee, RegisterModel::kAmount,
      RegisterModel::kUnit, RegisterModel::kCategory, RegisterModel::kMemo};
  GoTo(found.number, kColumns[static_cast<int>(found.field)]);
  if (!found.wrapped) {
    find_status_->clear();
  } else if (direction == FindDirection::kNext) {
    find_status_->setText(QStringLiteral("Went on from the first transaction."));
  } else {
    find_status_->setText(QStringLiteral("Went on from the last transaction."));
  }
  return true;
}

bool RegView::GoToTransactionNumber() {
  const int32_t count = model_->Count();
  const int32_t current = CurrentNumber();
  const std::optional<QString> answer = context_.dialogs().Prompt(
      this, QStringLiteral("Transaction number (1 to %1):").arg(count),
      QStringLiteral("Go to Transaction"), current > 0 ? QString::number(current) : QString());
  if (!answer) return false;
  bool ok = false;
  const qlonglong n = answer->trimmed().toLongLong(&ok);
  if (!ok || n < 1 || n > count) {
    context_.dialogs().Message(
        this, QStringLiteral("There is no transaction number %1.").arg(answer->trimmed()));
    return false;
  }
  const int column =
      grid_->currentIndex().isValid() ? grid_->currentIndex().column() : int(RegisterModel::kId);
  GoTo(static_cast<int32_t>(n), column);
  return true;
}

void RegView::GoTo(int32_t n, int column) {
  if (n < 1 || n > model_->Count()) return;
  const QModelIndex index = model_->index(n - 1, column);
  grid_->setCurrentIndex(index);
  grid_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void RegView::reject() {
  if (!find_bar_->isHidden()) {
    find_bar_->hide();
    grid_->setFocus();
    return;
  }
  QDialog::reject();
}

void OpenRegisterView(AppContext& context) {
  RegView view(context, context.MainWindow());
  if (view.Load()) view.exec();
}

}  // namespace tenvora
