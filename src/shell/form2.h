#pragma once

#include <QWidget>

namespace tenvora {

inline constexpr const char* kLoadingCaption = "Tenvora Is Now Loading.....Please Wait...";

// The small loading window shown at start-up instead of the title: little more than its
// caption bar. The caption is set by whoever shows it.
class Form2 : public QWidget {
  Q_OBJECT
 public:
  explicit Form2(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace tenvora
