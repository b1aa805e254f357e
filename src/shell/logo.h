#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace tenvora {

class PictureBox;

// The About box's animation, in twips: "Thanks!!!" sends the small picture left by 25 twips
// every 50 ms from 2640; the box closes as soon as the left edge is below 500 (86 ticks).
inline constexpr int kLogoSmallStartLeft = 2640;
inline constexpr int kLogoSmallStep = 25;
inline constexpr int kLogoCloseBelow = 500;
inline constexpr int kLogoTickMs = 50;

constexpr int LogoNextLeft(int left) { return left - kLogoSmallStep; }
constexpr bool LogoDone(int left) { return left < kLogoCloseBelow; }

// The terms Tenvora is given under (it links libofx, which is GPL-2.0-or-later).
inline constexpr const char* kLicenceLine =
    "Free software under the GNU General Public License, version 2 or any later version.";

// The About box: the pictures, the licence and version lines and "Thanks!!!".
class Logo : public QDialog {
  Q_OBJECT
 public:
  explicit Logo(QWidget* parent = nullptr);

  int SmallPictureLeft() const { return small_left_; }
  QTimer* AnimationTimer() const { return timer_; }

 public slots:
  void StartAnimation();
  // One timer tick: the small picture moves on; the box closes once it is far enough left.
  void AnimationTick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PictureBox* small_picture_ = nullptr;
  QTimer* timer_ = nullptr;
  int small_left_ = kLogoSmallStartLeft;
  bool centred_ = false;
};

}  // namespace tenvora
