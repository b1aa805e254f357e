/*
 * Checks LinePrinter, which writes whole lines one under another at 1080-twip margins and sends
 * them to the printer only at EndDoc. Both tests read what CapturingPrinter received.
 */
#include "surface/line_printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "surface/capturing_printer.h"
#include "surface_test_util.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;

TEST(LinePrinter, PrintsLinesOneUnderAnotherAtTheLeftMargin) {
  CapturingPrinter printer;
  LinePrinter lines(printer, "Deposit");
  lines.PrintLine("Date : 03/15/24");
  lines.PrintLine();
  lines.Bold(true);
  lines.PrintLine("  DEPOSIT - $865.00");
  lines.Bold(false);
  lines.FontName("FixedSys");
  lines.PrintLine("    500's - ");
  // Nothing reaches the printer before EndDoc.
  EXPECT_TRUE(printer.Printed().empty());
  lines.EndDoc();

  ASSERT_EQ(printer.Printed().size(), 1u);
  const Document& doc = printer.Last();
  EXPECT_EQ(doc.title, "Deposit");
  ASSERT_EQ(doc.pages.size(), 1u);
  const int lh = testing::LineHeight("Courier New", 10);
  const auto& runs = doc.pages[0].texts;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TextRun{"Date : 03/15/24", "Courier New", 10, false, Align::kLeft, 1080, 1080,
                              runs[0].width}));
  EXPECT_EQ(runs[1], (TextRun{"  DEPOSIT - $865.00", "Courier New", 10, true, Align::kLeft, 1080,
                              1080 + 2 * lh, runs[1].width}));
  // FixedSys is drawn with the same Liberation Mono as Courier New, so the spacing stays a Courier
  // line height while the run records the name given.
  EXPECT_EQ(runs[2], (TextRun{"    500's - ", "FixedSys", 10, false, Align::kLeft, 1080,
                              1080 + 3 * lh, runs[2].width}));
  // Fixed pitch: every character as wide as the next.
  EXPECT_NEAR(runs[0].width, 15 * testing::TextWidth("Courier New", 10, false, "M"), 1);
}

TEST(LinePrinter, AFullPageGoesOnToTheNextAndEachEndDocIsAJob) {
  CapturingPrinter printer;
  LinePrinter lines(printer);
  for (int i = 1; i <= 150; ++i) lines.PrintLine("line " + std::to_string(i));
  lines.EndDoc();
  lines.PrintLine("second job");
  lines.EndDoc();
  lines.EndDoc();  // nothing printed since: no empty job

  ASSERT_EQ(printer.Printed().size(), 2u);
  const Document& first = printer.Printed()[0];
  ASSERT_EQ(first.pages.size(), 3u);
  // Each page after the first also starts at the 1080 top margin.
  EXPECT_EQ(first.pages[1].texts.front().y, 1080);
  EXPECT_LE(first.pages[0].texts.back().y + testing::LineHeight("Courier New", 10), 15840 - 1080);
  EXPECT_EQ(first.pages[2].texts.back().text, "line 150");
  EXPECT_THAT(testing::AllTexts(printer.Printed()[1]), ElementsAre("second job"));
}

}  // namespace
}  // namespace tenvora
