#include "transactions/reg_view.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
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

// Draws a cell's text without its trailing blank padding. The padding draws nothing (cells
// are left-aligned and cut at their edge), but laying it out made up most of the cost of
// painting a screen of rows. The model's text keeps its padding.
class PaddedTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    qsizetype end = option->text.size();
    while (end > 0 && option->text.at(end - 1) == QLatin1Char(' ')) --end;
    option->text.truncate(end);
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
  grid_->setItemDelegate(new PaddedTextDelegate(grid_));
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
  RegisterSnapshot snapshot = ReadRegister(context_.Data());
  if (snapshot.IsEmpty()) {
    context_.dialogs().Message(context_.MainWindow(),
                               QStringLiteral("No Transactions have been recorded."));
    return false;
  }
  model_->SetRegister(std::move(snapshot));
  return true;
}

void RegView::PrintRegister() { PrintRegisterListing(context_, this); }

void OpenRegisterView(AppContext& context) {
  RegView view(context, context.MainWindow());
  if (view.Load()) view.exec();
}

}  // namespace tenvora
