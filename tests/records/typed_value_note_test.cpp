/*
 * Tests that TypedValueNote adds a note to money typed with "$" or commas, saying what the value
 * counts as in reports and which plain number to type, and adds nothing for plain numbers, blanks
 * or text. The window tests check that FrmUnits and FrmInfo give each amount edit a label named
 * after it, that the label shows while such text is in the edit, and that it hides for the plain
 * number. The typed text itself is never rewritten.
 */
#include "records/typed_value_note.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "records/frm_info.h"
#include "records/frm_units.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

TEST(TypedValueNote, SaysWhatAValueCountsAsWhenItIsNotThePlainNumber) {
  struct Case {
    const char* typed;
    // Each case maps typed text to the exact note expected; "1,200" counts as 1 because only the
    // digits before the comma are read.
    const char* note;  // empty: none
  };
  const Case cases[] = {
      {"$62,000", "Counts as 0 in reports. Type 62000 without \"$\" or commas."},
      {"1,200", "Counts as 1 in reports. Type 1200 without \"$\" or commas."},
      {"$600.50", "Counts as 0 in reports. Type 600.5 without \"$\" or commas."},
      {"-$75", "Counts as 0 in reports. Type -75 without \"$\" or commas."},
      {"62000", ""},
      {" 450.00 ", ""},
      {"", ""},
      {"12abc", ""},      // no plainly shown number: nothing to suggest
      {"One month", ""},  // text stays text
  };
  for (const Case& c : cases) {
    // Streaming the typed text names the failing case in the output.
    EXPECT_EQ(TypedValueNote(c.typed).toStdString(), c.note) << c.typed;
  }
}

class TypedValueNoteWindowTest : public testing::AppFixture {
 protected:
  TypedValueNoteWindowTest() : AppFixture(QDate(2026, 3, 7)) {}
  ~TypedValueNoteWindowTest() override { DeleteOpenWindows(); }

  template <typename Window>
  static QLabel* Note(Window* window, const char* edit) {
    // The note is found by the edit's object name plus "Note", e.g. "houseValueEdit" gives
    // "houseValueEditNote"; the `template` keyword is required because Window is a dependent type.
    return window->template findChild<QLabel*>(QString::fromLatin1(edit) + "Note");
  }
};

TEST_F(TypedValueNoteWindowTest, TheHouseValueSaysSoWhileItIsTypedAndNothingElseChanges) {
  auto* units = new FrmUnits(context_);
  units->show();
  auto* value = units->findChild<QLineEdit*>("houseValueEdit");
  QLabel* note = Note(units, "houseValueEdit");
  ASSERT_TRUE(value && note);
  value->setText("$62,000");
  // isVisible holds only because the window was shown above.
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), "Counts as 0 in reports. Type 62000 without \"$\" or commas.");
  EXPECT_EQ(value->text(), "$62,000");  // as typed
  value->setText("62000");
  EXPECT_FALSE(note->isVisible());
  // The management fee edit has its own note label too.
  ASSERT_TRUE(Note(units, "mgmtFeeEdit"));
  delete units;
}

TEST_F(TypedValueNoteWindowTest, TheTenantsAmountsEachHaveTheirNote) {
  FrmInfo* tenants = FrmInfo::Open(context_);
  ASSERT_TRUE(tenants);
  for (const char* edit :
       {"rentAmountEdit", "securityDepositEdit", "petDepositEdit", "cleaningFeeEdit"}) {
    SCOPED_TRACE(edit);
    auto* field = tenants->findChild<QLineEdit*>(edit);
    QLabel* note = Note(tenants, edit);
    ASSERT_TRUE(field && note);
    field->setText("$1,200");
    // isHidden checks the label's own flag, so it works whether or not the tenants window is on
    // screen.
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "Counts as 0 in reports. Type 1200 without \"$\" or commas.");
    field->setText("1200");
    EXPECT_TRUE(note->isHidden());
  }
}

}  // namespace
}  // namespace tenvora
