#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace tenvora {

inline constexpr const char* kTitleText = "Property Management Software";

// The title window shown at start-up: a background picture over the whole window, a smaller
// picture at the lower left, and the program's line in white with a black shadow.
class TitleFrm : public QWidget {
  Q_OBJECT
 public:
  explicit TitleFrm(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QSvgRenderer background_;
  QSvgRenderer small_;
};

}  // namespace tenvora
