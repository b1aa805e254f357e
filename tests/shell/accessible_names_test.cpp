#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <set>
#include <string>

#include "data/register.h"
#include "documents/letter.h"
#include "shell/commands.h"
#include "shell/main_buttons.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

// What a screen reader says for `widget`. A drop-down's own name is its value on this
// platform; the reader says the label it is tied to, or the name it was given.
QString SpokenName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  if (!face) return QString();
  if (qobject_cast<QComboBox*>(widget)) {
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
      if (label) return label->text(QAccessible::Name);
    }
    return QString();
  }
  return face->text(QAccessible::Name);
}

// A control a person works (and so needs a name to find it by), as opposed to a caption or
// a frame. The editor inside an editable drop-down or a spin box is named by its owner.
const char* ControlKind(QWidget* widget) {
  QWidget* parent = widget->parentWidget();
  if (qobject_cast<QCheckBox*>(widget)) return "check box";
  if (qobject_cast<QRadioButton*>(widget)) return "radio button";
  if (qobject_cast<QAbstractButton*>(widget)) return "button";
  if (qobject_cast<QComboBox*>(widget)) return "combo box";
  if (qobject_cast<QLineEdit*>(widget)) {
    const bool owned =
        parent && (qobject_cast<QComboBox*>(parent) || parent->inherits("QAbstractSpinBox"));
    return owned ? nullptr : "line edit";
  }
  if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
    return "text area";
  }
  return nullptr;
}

// One window's visible controls, by what identifies them in a failure: object name, else
// class and spoken name.
struct Finding {
  QString window;
  QString control;
  QString problem;
};

QString Describe(QWidget* widget) {
  QString name = widget->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
  return name;
}

// The windows the main window opens, each walked as it stands right after opening.
class AccessibleNamesTest : public ShellTest {
 protected:
  AccessibleNamesTest() {
    // One transaction, so the register opens.
    TransactionRecord rent;
    rent.Payee = "Linda Kowalski";
    rent.TypeCode = "D";
    rent.TransDate = "03/01/2001";
    rent.Amount = Money::FromCents(65000);
    rent.Category = "Rent";
    EXPECT_TRUE(StoreNewTransactions(context_.Data(), {NewTransaction{rent, "B2"}}, {}).ok);
    main_ = std::make_unique<MainFrm>(context_);
    ConnectCommands(*main_, context_);
    main_->show();
  }

  // Walks every visible top-level window not walked yet.
  void WalkOpenWindows() {
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || walked_.contains(window)) continue;
      walked_.insert(window);
      const QString title = window->objectName();
      windows_ << title;
      QList<QWidget*> widgets = window->findChildren<QWidget*>();
      widgets.prepend(window);
      for (QWidget* widget : widgets) {
        if (!widget->isVisible()) continue;
        const QString spoken = SpokenName(widget);
        names_[title][widget->objectName()] = spoken;
        if (spoken.contains(QRegularExpression(QStringLiteral("&\\w")))) {
          findings_.push_back({title, Describe(widget), "access-key mark in \"" + spoken + "\""});
        }
        const char* kind = ControlKind(widget);
        if (kind && spoken.trimmed().isEmpty()) {
          findings_.push_back({title, Describe(widget),
                               QStringLiteral("%1 without a name").arg(QLatin1String(kind))});
        }
      }
    }
  }

  QString NameIn(const QString& window, const char* control) const {
    return names_.value(window).value(QString::fromLatin1(control), QStringLiteral("(not shown)"));
  }

  QSet<QWidget*> walked_;
  QStringList windows_;
  QMap<QString, QMap<QString, QString>> names_;
  std::vector<Finding> findings_;
};

TEST_F(AccessibleNamesTest, EveryControlHasANameAPersonWouldSay) {
  WalkOpenWindows();  // the main window
  for (MainButton button : {MainButton::kTransactions, MainButton::kTenants, MainButton::kUnits,
                            MainButton::kViewRegister, MainButton::kTenantList,
                            MainButton::kWriteLetter, MainButton::kBankDeposits}) {
    // The register is a modal window: walked while it is open, then closed.
    QTimer::singleShot(0, [this] {
      WalkOpenWindows();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    main_->Button(button)->click();
    WalkOpenWindows();
  }
  for (const char* window : {"MainFrm", "TransFrm", "FrmInfo", "FrmUnits", "RegView", "FrmLease",
                             "Letter", "VaultixMain"}) {
    EXPECT_TRUE(windows_.contains(QString::fromLatin1(window)))
        << window << " was not walked; walked: " << windows_.join(", ").toStdString();
  }

  std::set<std::pair<QString, QString>> reported;
  for (const Finding& finding : findings_) {
    if (!reported.insert({finding.window, finding.control}).second) continue;
    ADD_FAILURE() << finding.window.toStdString() << " / " << finding.control.toStdString() << ": "
                  << finding.problem.toStdString();
  }

  // The names the controls are known by.
  const struct {
    const char* window;
    const char* control;
    const char* name;
  } expected[] = {
      {"Letter", "fontNameCombo", "Font"},
      {"Letter", "fontSizeCombo", "Size"},
      {"Letter", "letterText", "Letter text"},
      {"FrmLease", "documentText", "Document text"},
      {"TransFrm", "qt_calendar_prevmonth", "Previous Month"},
      {"TransFrm", "qt_calendar_nextmonth", "Next Month"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(NameIn(QString::fromLatin1(e.window), e.control), QString::fromLatin1(e.name))
        << e.window << " / " << e.control;
  }
  // The letter's toolbar buttons, by their command.
  Letter* letter = context_.Find<Letter>(Letter::kWindowName);
  ASSERT_NE(letter, nullptr);
  QStringList toolbar;
  for (QToolButton* button :
       letter->findChild<QToolBar*>("toolBar")->findChildren<QToolButton*>()) {
    if (button->isVisible() && button->defaultAction()) toolbar << SpokenName(button);
  }
  EXPECT_EQ(toolbar, (QStringList{"New", "Open", "Save", "Cut", "Copy", "Paste", "Bold", "Italic",
                                  "Underline", "Align Left", "Center", "Align Right"}));
}

double Luminance(const QColor& colour) {
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double x = Luminance(a) + 0.05;
  const double y = Luminance(b) + 0.05;
  return std::max(x, y) / std::min(x, y);
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x2d, 0x2d, 0x30);
  const QColor light(0xe8, 0xe8, 0xe8);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::WindowText, light);
    dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(group, QPalette::AlternateBase, window);
    dark.setColor(group, QPalette::Text, light);
    dark.setColor(group, QPalette::Button, QColor(0x3c, 0x3c, 0x40));
    dark.setColor(group, QPalette::ButtonText, light);
    dark.setColor(group, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
    dark.setColor(group, QPalette::ToolTipBase, window);
    dark.setColor(group, QPalette::ToolTipText, light);
  }
  dark.setColor(QPalette::Disabled, QPalette::Window, window);
  dark.setColor(QPalette::Disabled, QPalette::Button, QColor(0x3c, 0x3c, 0x40));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::Base, window);
  return dark;
}

// The letter's toolbar pictures are drawn at the screen's scale (not a small picture blown
// up), and their ink stands out from the toolbar in a light scheme and in a dark one alike.
// With TENVORA_LOOK_FOLDER set, the window is kept there as a picture in each scheme.
TEST_F(ShellTest, LetterToolbarIsSharpAndReadsInLightAndDarkSchemes) {
  const QPalette original = QApplication::palette();
  const QString look_folder = qEnvironmentVariable("TENVORA_LOOK_FOLDER");
  auto* letter = new Letter(context_);
  letter->show();
  for (const auto& [scheme, palette] :
       {std::pair{"light", QApplication::style()->standardPalette()},
        std::pair{"dark", DarkPalette()}}) {
    SCOPED_TRACE(scheme);
    QApplication::setPalette(palette);
    QApplication::processEvents();
    const QColor toolbar = palette.color(QPalette::Button);
    int pictures = 0;
    for (QAction* action : letter->findChild<QToolBar*>("toolBar")->actions()) {
      if (action->isSeparator() || action->icon().isNull()) continue;
      ++pictures;
      SCOPED_TRACE(action->text().toStdString());
      const QImage image = action->icon()
                               .pixmap(QSize(20, 20), 2.0)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(image.size(), QSize(40, 40));
      // The ink: the pixels drawn fully.
      double r = 0, g = 0, b = 0;
      int ink = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          if (pixel.alpha() > 240) {
            r += pixel.redF(), g += pixel.greenF(), b += pixel.blueF();
            ++ink;
          }
        }
      }
      ASSERT_GT(ink, 30);
      const QColor average = QColor::fromRgbF(r / ink, g / ink, b / ink);
      EXPECT_GE(Contrast(average, toolbar), 4.5)
          << average.name().toStdString() << " on " << toolbar.name().toStdString();
    }
    EXPECT_EQ(pictures, 12);
    if (!look_folder.isEmpty()) {
      letter->resize(900, 520);
      QApplication::processEvents();
      letter->grab().save(
          QDir(look_folder)
              .filePath(QStringLiteral("h9-letter-%1.png").arg(QLatin1String(scheme))));
    }
  }
  QApplication::setPalette(original);
}

}  // namespace
}  // namespace tenvora
