/*
 * Tests the rental application form and the command that shows it. ComposeRentalApplication must
 * give the same text on every call, with no double quotes. Its lines are checked for the opening
 * lines, the single blank line after listed lines, the gaps around the agreement heading, the
 * closing signature lines, the six numbered clauses in order and five spouse questions.
 * ShowRentalApplication must open that text in a visible FrmLease window without reading any file
 * or raising any dialog.
 */
#include "documents/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/frm_lease.h"
#include "support/app_fixture.h"
#include "support/text_lines.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;

using testing::Lines;

// The lines that follow `line`, `count` of them.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& line,
                               std::size_t count) {
  // Returns up to count lines after the first exact match, fewer near the end. With no match it
  // returns one placeholder line, so a failed expectation shows why.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) {
      return {lines.begin() + static_cast<long>(i) + 1,
              lines.begin() + static_cast<long>(std::min(lines.size(), i + 1 + count))};
    }
  }
  return {"<no such line>"};
}

TEST(RentalApplicationTest, FormLinesAndTheirSpacing) {
  const std::string text = ComposeRentalApplication();
  EXPECT_EQ(text, ComposeRentalApplication());
  EXPECT_EQ(text.find('"'), std::string::npos);
  const std::vector<std::string> lines = Lines(text);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              ElementsAre("RESIDENTIAL RENTAL APPLICATION ", "", "",
                          "Date _________________   Date of Move In _____________", ""));
  // Every line of the form is followed by one empty line unless the form says otherwise.
  for (const char* line :
       {"NAME OF APPLICANT_______________________Telephone__________________",
        "Sex _______________ ",
        "Marital Status - Married___  Single___  Divorced___ Widowed ___ Separarted___",
        "How many in your family?_____________Children________Any Pets_______________",
        "______Checking _______Savings    Account No._________________________",
        "Additional Personal/Credit Reference", "Name           Relationship      Telephone",
        "Will you or the other occupants have a pet?  Yes ___  No ___",
        "   Home Phone ______________ Work Phone  _______________ ",
        "1. APPLICATION FEE (NOT REFUNDABLE.)"}) {
    SCOPED_TRACE(line);
    bool found = false;
    // A prefix match, so a listed line may carry more text. Each match must be followed by exactly
    // one empty line and then a non-empty one.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].rfind(line, 0) == 0) {
        found = true;
        EXPECT_EQ(lines[i + 1], "");
        EXPECT_NE(lines[i + 2], "");
      }
    }
    EXPECT_TRUE(found);
  }
  EXPECT_THAT(After(lines, "your residence and remove contents? Yes ___ No ___", 4),
              ElementsAre("", "", "", "APPLICATION AGREEMENT"));
  EXPECT_THAT(After(lines, "APPLICATION AGREEMENT", 2), ElementsAre("", ""));
  EXPECT_THAT(std::vector<std::string>(lines.end() - 4, lines.end()),
              ElementsAre("Date :_______________________________  ", "",
                          "Applicant :_______________________________", ""));
  // The six numbered clauses, each one line (heading and clause), in order.
  std::vector<std::string> numbered;
  for (const std::string& line : lines) {
    // A numbered clause starts with a digit 1–9 and a period and is longer than 3 characters, so
    // the heading and the clause text share one line.
    if (line.size() > 3 && line[0] >= '1' && line[0] <= '9' && line[1] == '.') {
      numbered.push_back(line);
    }
  }
  const char* headings[] = {"1. APPLICATION FEE (NOT REFUNDABLE.)  ",
                            "2. APPLICATION DEPOSIT (MAY OR MAY NOT BE REFUNDABLE.)  ",
                            "3. APPROVAL WHERE LEASE IS SIGNED IN ADVANCE BY APPLICANT(S).  ",
                            "4. APPROVAL WHERE LEASE IS NOT YET SIGNED BY APPLICANT(S).  ",
                            "5. REFUND UPON NON-APPROVAL.  ",
                            "6. APPLICANT'S FAILURE TO SIGN.  "};
  ASSERT_EQ(numbered.size(), 6u);
  // rfind at position 0 is a prefix test: it returns 0 only when the line starts with the heading.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(numbered[i].rfind(headings[i], 0), 0u) << numbered[i];
  int questions = 0;
  for (const std::string& line : lines) {
    if (line.rfind("Have you or your spouce ever ", 0) == 0) ++questions;
  }
  EXPECT_EQ(questions, 5);
}

class ApplicationCommandTest : public testing::AppFixture {
 protected:
  // A fixed date, so anything the window shows from the clock is repeatable.
  ApplicationCommandTest() : AppFixture(QDate(2024, 3, 15)) {}
  ~ApplicationCommandTest() override { DeleteOpenWindows(); }
};

TEST_F(ApplicationCommandTest, ShowsTheFormInFinalEditWithoutReadingAnyFile) {
  // Removing the data folder first proves the command reads no file, and the empty dialog log
  // proves it asked nothing.
  std::filesystem::remove_all(tmp_.Path());
  ShowRentalApplication(context_);
  auto* window = context_.Find<FrmLease>("FrmLease");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->DocumentText(), ComposeRentalApplication());
  EXPECT_TRUE(dialogs_.Log().empty());
}

}  // namespace
}  // namespace tenvora
