/*
 * Shows a fixed-size about dialog laid out in twips: a banner, the licence line, a large picture,
 * a small picture, the version line and a Thanks button. Pressing Thanks starts a timer. Each tick
 * moves the small picture to the left edge LogoNextLeft gives. The dialog closes once LogoDone
 * accepts that edge. The dialog is centred on its first showing only.
 */
#include "shell/logo.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/placement.h"
#include "shell/picture.h"
#include "shell/version.h"

namespace tenvora {

namespace {

// Sizes in twips, converted with TwipsToPixels.
constexpr int kWindowWidth = 7575;
constexpr int kWindowHeight = 5805;
constexpr int kSmallTop = 3120;
constexpr int kSmallWidth = 1440;
constexpr int kSmallHeight = 1980;

}  // namespace

Logo::Logo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Logo"));
  setWindowTitle(QStringLiteral("Tenvora"));
  const QSize size(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  setFixedSize(size);

  auto* banner = new PictureBox(QStringLiteral(":/pictures/about_banner.svg"), this);
  banner->setObjectName(QStringLiteral("bannerPicture"));
  banner->setGeometry(TwipsRect(240, 60, 7170, 885));
  // Between the banner and the large picture: the terms the program is given under.
  auto* licence = new QLabel(QString::fromUtf8(kLicenceLine), this);
  licence->setObjectName(QStringLiteral("licenceLabel"));
  licence->setAlignment(Qt::AlignCenter);
  licence->setGeometry(TwipsRect(240, 960, 7170, 285));
  auto* large = new PictureBox(QStringLiteral(":/pictures/about_large.svg"), this);
  large->setObjectName(QStringLiteral("largePicture"));
  large->setGeometry(TwipsRect(360, 1260, 6855, 1590));
  small_picture_ = new PictureBox(QStringLiteral(":/pictures/about_small.svg"), this);
  small_picture_->setObjectName(QStringLiteral("smallPicture"));
  // small_left_ is held in twips and converted at each move, so the animation steps in the
  // layout's units.
  small_picture_->setGeometry(TwipsRect(small_left_, kSmallTop, kSmallWidth, kSmallHeight));

  auto* thanks = new QPushButton(QStringLiteral("Thanks!!!"), this);
  thanks->setObjectName(QStringLiteral("thanksButton"));
  // At least 100 by 28 pixels, set 16 px from the right edge and 12 px from the bottom.
  const QSize button = thanks->sizeHint().expandedTo(QSize(100, 28));
  thanks->setGeometry(size.width() - 16 - button.width(), size.height() - 12 - button.height(),
                      button.width(), button.height());
  thanks->setDefault(true);

  auto* version = new QLabel(VersionLine(), this);
  version->setObjectName(QStringLiteral("versionLabel"));
  const int version_height = version->sizeHint().height();
  // Vertically centred on the button, running from 16 px in to 16 px short of the button.
  version->setGeometry(16, thanks->geometry().center().y() - version_height / 2, thanks->x() - 32,
                       version_height);

  timer_ = new QTimer(this);
  timer_->setInterval(kLogoTickMs);
  connect(timer_, &QTimer::timeout, this, &Logo::AnimationTick);
  // Thanks does not close the dialog directly; it closes when the animation ends.
  connect(thanks, &QPushButton::clicked, this, &Logo::StartAnimation);
}

void Logo::StartAnimation() { timer_->start(); }

void Logo::AnimationTick() {
  small_left_ = LogoNextLeft(small_left_);
  // Only the left edge changes; the picture keeps its height on the dialog.
  small_picture_->move(TwipsToPixels(small_left_), small_picture_->y());
  if (LogoDone(small_left_)) {
    timer_->stop();
    close();
  }
}

void Logo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later showings keep wherever the dialog was moved to.
  if (!centred_) {
    centred_ = true;
    CentreOnScreen(this);
  }
}

}  // namespace tenvora
