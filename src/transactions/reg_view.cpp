#include "transactions/reg_view.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "data/register.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "transactions/printed_register.h"
#include "transactions/register_model.h"

namespace tenvora {

namespace {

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
      const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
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
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("closeAction"));
  connect(print, &QAction::triggered, this, &RegView::PrintRegister);
  connect(close, &QAction::triggered, this, &RegView::reject);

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

  // The grid fills the window and follows it when it is resized.
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu_);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(grid_);
}

bool RegView::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  const int32_t count = ReadTransactionCount(context_.Data());
  if (count <= 0) {
    context_.dialogs().Message(context_.MainWindow(),
                               QStringLiteral("No Transactions have been recorded."));
    return false;
  }
  model_->SetRegister(context_.Data(), count);
  return true;
}

void RegView::PrintRegister() { PrintRegisterListing(context_, this); }

void OpenRegisterView(AppContext& context) {
  RegView view(context, context.MainWindow());
  if (view.Load()) view.exec();
}

}  // namespace tenvora
