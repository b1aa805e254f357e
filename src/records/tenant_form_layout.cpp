/*
 * Lays out the tenants and former tenants windows. Rows go into a TenantFieldGrid one at a time.
 * LayOutTenantForm then sets that grid on the right, under the title, with the list frame to its
 * left and the buttons at the bottom right.
 */
#include "records/tenant_form_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tenvora {

TenantFieldGrid::TenantFieldGrid() : grid_(new QGridLayout) {}

void TenantFieldGrid::AddRow(QLabel* caption, std::initializer_list<QWidget*> line) {
  grid_->addWidget(caption, row_, 0);
  auto* fields = new QHBoxLayout;
  // Only line edits get stretch 1, so they split the row's spare width between them. Captions and
  // other widgets keep their natural size.
  for (QWidget* widget : line) fields->addWidget(widget, qobject_cast<QLineEdit*>(widget) ? 1 : 0);
  grid_->addLayout(fields, row_, 1);
  // row_ counts the rows added so far, so each call fills the next grid row.
  ++row_;
}

void LayOutTenantForm(QVBoxLayout* outer, QWidget* list_frame, QLabel* title,
                      const TenantFieldGrid& fields, std::initializer_list<QPushButton*> buttons) {
  auto* button_row = new QHBoxLayout;
  button_row->addStretch();
  for (QPushButton* button : buttons) button_row->addWidget(button);

  auto* right = new QVBoxLayout;
  right->addWidget(title);
  right->addLayout(fields.layout());
  right->addStretch();
  right->addLayout(button_row);

  auto* body = new QHBoxLayout;
  body->addWidget(list_frame);
  // The list frame has stretch 0 and the right side stretch 1, so all spare width goes to the
  // fields.
  body->addLayout(right, 1);
  outer->addLayout(body);
}

}  // namespace tenvora
