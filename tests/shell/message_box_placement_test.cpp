// The real message boxes and prompts open centred on their window, wherever it stands, even
// when asked for by a window still being built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "platform/dialogs.h"

namespace tenvora {
namespace {

// Where the first dialog shown while `ask` runs stood: it is read, then closed.
QRect DialogGeometryWhile(const std::function<void()>& ask) {
  QRect seen;
  QTimer::singleShot(0, [&seen] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(top);
      if (dialog && dialog->isVisible()) {
        seen = dialog->frameGeometry();
        dialog->reject();
        return;
      }
    }
  });
  ask();
  return seen;
}

void ExpectCentredOver(const QRect& box, const QWidget& window, const char* what) {
  ASSERT_TRUE(box.isValid()) << what;
  const QPoint offset = box.center() - window.frameGeometry().center();
  EXPECT_LE(std::abs(offset.x()), 1) << what << " box " << box.x() << "," << box.y();
  EXPECT_LE(std::abs(offset.y()), 1) << what << " box " << box.x() << "," << box.y();
}

TEST(MessageBoxPlacementTest, BoxesOpenCentredOnTheirWindow) {
  QtDialogs real;
  Dialogs& dialogs = real;
  QWidget window;
  window.setGeometry(60, 50, 600, 450);  // inside the smallest screen tests run on
  window.show();
  QApplication::processEvents();

  ExpectCentredOver(DialogGeometryWhile([&] {
                      dialogs.Message(&window,
                                      QStringLiteral("A message long enough to be laid out over "
                                                     "more than one short line of text."));
                    }),
                    window, "message");
  ExpectCentredOver(DialogGeometryWhile([&] {
                      dialogs.Prompt(&window, QStringLiteral("Unit ID?"), QStringLiteral("Find"),
                                     QString());
                    }),
                    window, "prompt");

  // A window still being built (not on screen, at the corner) asks: the box opens over the
  // window on screen.
  QWidget building;
  building.resize(700, 500);
  ExpectCentredOver(DialogGeometryWhile([&] {
                      dialogs.Message(&building, QStringLiteral("The file could not be read."));
                    }),
                    window, "message from a window being built");
  // So does a child control's box.
  auto* child = new QWidget(&window);
  child->setGeometry(5, 5, 20, 20);
  ExpectCentredOver(
      DialogGeometryWhile([&] { dialogs.Message(child, QStringLiteral("Not a number.")); }), window,
      "message from a control");
}

// A question whose No throws typed work away: it shows only Yes and No, and Escape or the
// title bar's close answers Cancel, never No. A plain Yes/No question keeps Escape as No.
TEST(MessageBoxPlacementTest, EscapeOnAQuestionThatDiscardsWorkAnswersCancel) {
  QtDialogs real;
  Dialogs& dialogs = real;
  QWidget window;
  window.setGeometry(60, 50, 600, 450);
  window.show();
  QApplication::processEvents();
  struct Case {
    MsgButtons buttons;
    bool close_box;  // closed by the title bar rather than Escape
    MsgAnswer expected;
  };
  for (const Case& c : {Case{MsgButtons::kYesNoOrBack, false, MsgAnswer::kCancel},
                        Case{MsgButtons::kYesNoOrBack, true, MsgAnswer::kCancel},
                        Case{MsgButtons::kYesNo, false, MsgAnswer::kNo}}) {
    QStringList shown;
    QTimer::singleShot(0, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (!box || !box->isVisible()) continue;
        for (QAbstractButton* button : box->buttons()) {
          if (button->isVisible()) shown << button->text();
        }
        if (c.close_box) {
          box->close();
        } else {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(box, &escape);
        }
        return;
      }
    });
    EXPECT_EQ(dialogs.Message(&window, QStringLiteral("Do you wish to save the changes?"),
                              QStringLiteral("Save Changes"), c.buttons, MsgIcon::kStop),
              c.expected);
    EXPECT_EQ(shown, (QStringList{"&Yes", "&No"}));
  }
}

}  // namespace
}  // namespace tenvora
