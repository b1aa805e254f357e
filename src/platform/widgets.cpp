#include "platform/widgets.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace tenvora {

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

QLabel* NewWindowCaption(QWidget* parent, const QString& text, const char* object_name,
                         CaptionWeight weight) {
  auto* caption = new QLabel(text, parent);
  caption->setObjectName(QString::fromUtf8(object_name));
  QFont big = caption->font();
  big.setPointSize(24);
  if (weight == CaptionWeight::kBold) big.setBold(true);
  caption->setFont(big);
  QPalette purple = caption->palette();
  purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
  caption->setPalette(purple);
  return caption;
}

}  // namespace tenvora
