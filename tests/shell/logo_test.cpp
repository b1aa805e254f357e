/*
 * Tests the logo window: its fixed size and missing close button, its three pictures and texts,
 * and the thanks animation. That animation runs a 50 ms timer that moves the small picture left
 * until the window closes.
 */
#include "shell/logo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "shell/picture.h"
#include "shell/version.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

TEST(LogoTest, PicturesVersionAndShape) {
  Logo logo;
  EXPECT_EQ(logo.windowTitle(), "Tenvora");
  EXPECT_EQ(logo.size(), QSize(505, 387));
  EXPECT_FALSE(logo.windowFlags() & Qt::WindowCloseButtonHint);
  const std::pair<const char*, QRect> pictures[] = {
      {"bannerPicture", TwipsRect(240, 60, 7170, 885)},
      {"largePicture", TwipsRect(360, 1260, 6855, 1590)},
      {"smallPicture", TwipsRect(2640, 3120, 1440, 1980)},
  };
  // Each picture must exist, sit at its expected rectangle and report IsValid.
  for (const auto& [name, rect] : pictures) {
    auto* picture = logo.findChild<PictureBox*>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(picture->geometry(), rect) << name;
    EXPECT_TRUE(picture->IsValid()) << name;
  }
  EXPECT_EQ(logo.findChild<QLabel*>("versionLabel")->text(), "Version 4.0.20");
  EXPECT_EQ(logo.findChild<QLabel*>("licenceLabel")->text(),
            "Free software under the GNU General Public License, version 2 or any later version.");
  EXPECT_EQ(ProgramVersion(), "4.0.20");
  // VersionLine formats any three parts, not only the program's own.
  EXPECT_EQ(VersionLine(10, 2, 305), "Version 10.2.305");
}

TEST(LogoTest, ThanksSendsThePictureLeftAndClosesAfter86Ticks) {
  Logo logo;
  logo.show();
  logo.findChild<QPushButton*>("thanksButton")->click();
  ASSERT_TRUE(logo.AnimationTimer()->isActive());
  EXPECT_EQ(logo.AnimationTimer()->interval(), 50);

  auto* picture = logo.findChild<PictureBox*>("smallPicture");
  int ticks = 0;
  // Ticks are driven by hand rather than by the timer; the cap of 200 ends the loop if the window
  // never closes.
  while (logo.isVisible() && ticks < 200) {
    if (ticks == 85) {
      // One tick short: 515 twips, still open.
      EXPECT_EQ(logo.SmallPictureLeft(), 515);
      EXPECT_EQ(picture->x(), TwipsToPixels(515));
    }
    // From 2640 twips the picture moves 25 per tick: 85 ticks give 515 and the 86th reaches 490,
    // where the window closes.
    logo.AnimationTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 86);
  EXPECT_EQ(logo.SmallPictureLeft(), 490);
  EXPECT_EQ(picture->x(), TwipsToPixels(490));
  EXPECT_EQ(picture->y(), TwipsToPixels(3120));
  // Closing also stops the timer.
  EXPECT_FALSE(logo.AnimationTimer()->isActive());
}

}  // namespace
}  // namespace tenvora
