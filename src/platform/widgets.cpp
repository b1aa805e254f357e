#include "platform/widgets.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>

namespace tenvora {

namespace {

// The inner room QLineEdit keeps beside its text (its horizontal margin on each side, plus
// the cursor's pixel at the end).
constexpr int kLineEditTextMargin = 2;

}  // namespace

QPushButton* NewButton(QWidget* parent, const char* text, const char* object_name) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(object_name));
  button->setAutoDefault(false);
  return button;
}

QLabel* NewLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QLineEdit* NewLineEdit(QWidget* parent, const char* object_name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(object_name));
  return edit;
}

QLabel* NewWindowCaption(QWidget* parent, const QString& text, const char* object_name) {
  auto* caption = new QLabel(text, parent);
  caption->setObjectName(QString::fromUtf8(object_name));
  QFont big = caption->font();
  big.setPointSize(24);
  big.setBold(true);
  caption->setFont(big);
  QPalette purple = caption->palette();
  purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
  caption->setPalette(purple);
  return caption;
}

void ShowFieldText(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setCursorPosition(0);
}

void ShowFieldText(QComboBox* field, const QString& text) {
  field->setEditText(text);
  if (QLineEdit* edit = field->lineEdit()) edit->setCursorPosition(0);
}

void FitFieldTo(QLineEdit* field, const QString& sample) {
  const QMargins text = field->textMargins();
  const QMargins contents = field->contentsMargins();
  const int inner = field->fontMetrics().horizontalAdvance(sample) + 2 * kLineEditTextMargin + 1 +
                    text.left() + text.right() + contents.left() + contents.right();
  QStyleOptionFrame option;
  option.initFrom(field);
  option.lineWidth = field->hasFrame()
                         ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QSize size = field->style()->sizeFromContents(
      QStyle::CT_LineEdit, &option, QSize(inner, field->fontMetrics().height()), field);
  field->setMinimumWidth(std::max(field->minimumWidth(), size.width()));
}

void FitFieldTo(QComboBox* field, const QString& sample) {
  QStyleOptionComboBox option;
  option.initFrom(field);
  option.editable = field->isEditable();
  option.frame = field->hasFrame();
  const int text = field->fontMetrics().horizontalAdvance(sample) + 2 * kLineEditTextMargin + 1;
  const QSize size = field->style()->sizeFromContents(
      QStyle::CT_ComboBox, &option, QSize(text, field->fontMetrics().height()), field);
  field->setMinimumWidth(std::max(field->minimumWidth(), size.width()));
}

void FitPopupToRows(QComboBox* combo) {
  QAbstractItemView* view = combo->view();
  int widest = 0;
  const QFontMetrics metrics(view->font());
  for (int row = 0; row < combo->count(); ++row) {
    widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(row)));
  }
  // Room for the rows' own padding and for the scroll bar a long list shows.
  const int padding = 4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
                      2 * view->frameWidth() + 16;
  const int scroll_bar = view->verticalScrollBar()->sizeHint().width();
  view->setMinimumWidth(widest + padding + scroll_bar);
}

}  // namespace tenvora
