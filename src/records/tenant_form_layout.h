#pragma once

#include <initializer_list>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tenvora {

// The field grid of the tenants and former tenants windows: each row has its caption in the
// first column and, in the second, its fields side by side with their own captions; the
// fields share the spare width.
class TenantFieldGrid {
 public:
  TenantFieldGrid();
  void AddRow(QLabel* caption, std::initializer_list<QWidget*> line);
  QGridLayout* layout() const { return grid_; }

 private:
  QGridLayout* grid_;
  int row_ = 0;
};

// Both windows' shape: the list frame on the left; on the right the title, the fields, and
// the buttons at the bottom right.
void LayOutTenantForm(QVBoxLayout* outer, QWidget* list_frame, QLabel* title,
                      const TenantFieldGrid& fields, std::initializer_list<QPushButton*> buttons);

}  // namespace tenvora
