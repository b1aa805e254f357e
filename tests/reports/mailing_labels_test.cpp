/*
 * Tests mailing-label printing by writing numbered tenant records to RentInfo.Dat, running
 * PrintMailingLabels and reading back the captured document. The captured text runs are read as
 * name, street and city for each label. The tests check three columns at x 144, 4032 and 8064, and
 * rows 1440 apart starting at y 576. They also check that 24 labels fill a page, and that an empty
 * file and an unreadable file are handled differently.
 */
#include "reports/mailing_labels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "data/record_file.h"
#include "support/app_fixture.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using ::testing::IsEmpty;

// Tenant i gets unit "Ui", name "Tenant i" and street "i Elm St". All tenants share the city line
// that NameLines expects.
std::vector<TenantRecord> Tenants(int count) {
  std::vector<TenantRecord> tenants;
  for (int i = 1; i <= count; ++i) {
    TenantRecord tenant;
    tenant.UnitId = "U" + std::to_string(i);
    tenant.RenterName = "Tenant " + std::to_string(i);
    tenant.StreetAddress = std::to_string(i) + " Elm St";
    tenant.CityStateZip = "Peoria, IL 61601";
    tenants.push_back(tenant);
  }
  return tenants;
}

struct Label {
  int page;
  int x;
  int y;
  std::string name;
};

// Each label's name line, with the address lines checked to sit 288 and 576 below it.
std::vector<Label> NameLines(const Document& document) {
  std::vector<Label> labels;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    const std::vector<TextRun>& texts = document.pages[p].texts;
    // Reads runs three at a time, so the page must hold only label runs in label order. A trailing
    // group of fewer than three runs is ignored.
    for (std::size_t i = 0; i + 2 < texts.size(); i += 3) {
      EXPECT_EQ(texts[i + 1].x, texts[i].x);
      EXPECT_EQ(texts[i + 1].y, texts[i].y + 288);
      EXPECT_EQ(texts[i + 2].y, texts[i].y + 576);
      EXPECT_EQ(texts[i + 2].text, "Peoria, IL 61601");
      EXPECT_EQ(texts[i].size, 10);
      labels.push_back({static_cast<int>(p), texts[i].x, texts[i].y, texts[i].text});
    }
  }
  return labels;
}

class MailingLabelsTest : public testing::AppFixture {
 protected:
  MailingLabelsTest() : AppFixture(QDate(2001, 3, 7)) {}
  // Each call rewrites the whole file and expects one printed document in total. Tests that print
  // twice clear printer_ in between.
  const Document& Print(int count) {
    std::string bytes;
    for (const TenantRecord& tenant : Tenants(count)) bytes += EncodeRecord(tenant.ToRecord());
    tmp_.Write("RentInfo.Dat", bytes);
    PrintMailingLabels(context_);
    EXPECT_EQ(printer_.Printed().size(), 1u);
    return printer_.Last();
  }
};

TEST_F(MailingLabelsTest, SevenTenantsFillTwoRowsAndStartAThird) {
  const std::vector<Label> labels = NameLines(Print(7));
  ASSERT_EQ(labels.size(), 7u);
  const int xs[] = {144, 4032, 8064};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(labels[i].page, 0);
    EXPECT_EQ(labels[i].x, xs[i % 3]) << i;
    // Label i goes in column i % 3 and row i / 3. For example, label 6 (Tenant 7) is at x 144 and
    // y 576 + 2 * 1440 = 3456.
    EXPECT_EQ(labels[i].y, 576 + (i / 3) * 1440) << i;
    EXPECT_EQ(labels[i].name, "Tenant " + std::to_string(i + 1));
  }
  EXPECT_EQ(printer_.Last().pages.size(), 1u);
}

TEST_F(MailingLabelsTest, TwentyFourFillAPageAndTheTwentyFifthStartsTheNext) {
  const std::vector<Label> full = NameLines(Print(24));
  ASSERT_EQ(full.size(), 24u);
  EXPECT_EQ(full.back().x, 8064);
  EXPECT_EQ(full.back().y, 576 + 7 * 1440);     // row 8 at 7.4 inches
  EXPECT_EQ(printer_.Last().pages.size(), 1u);  // no empty sheet after a full page

  printer_.Clear();
  const std::vector<Label> more = NameLines(Print(25));
  ASSERT_EQ(more.size(), 25u);
  EXPECT_EQ(printer_.Last().pages.size(), 2u);
  EXPECT_EQ(more[23].page, 0);
  EXPECT_EQ(more[24].page, 1);
  EXPECT_EQ(more[24].x, 144);
  EXPECT_EQ(more[24].y, 576);
}

TEST_F(MailingLabelsTest, EveryRecordGetsALabelBeyondAThousand) {
  const std::vector<Label> labels = NameLines(Print(1001));
  ASSERT_EQ(labels.size(), 1001u);
  EXPECT_EQ(labels.back().name, "Tenant 1001");
  // The 1001st label has index 1000 and lands on page 1000 / 24 = 41, counting pages from 0.
  EXPECT_EQ(labels.back().page, 1000 / 24);
}

TEST_F(MailingLabelsTest, EmptyFilePrintsAnEmptyDocumentAndAnUnreadableOneNothing) {
  const Document& empty = Print(0);
  ASSERT_EQ(empty.pages.size(), 1u);
  EXPECT_THAT(empty.pages.front().texts, IsEmpty());
  printer_.Clear();
  // A directory under the file's name exists but cannot be read as records. This gives one message
  // and no document, whereas an empty file still gives one blank page.
  std::filesystem::remove(tmp_ / "RentInfo.Dat");
  std::filesystem::create_directory(tmp_ / "RentInfo.Dat");
  PrintMailingLabels(context_);
  EXPECT_THAT(printer_.Printed(), IsEmpty());
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].contains("no labels were printed"));
}

TEST(MailingLabelPlaceTest, ColumnsRowsAndPages) {
  EXPECT_EQ(MailingLabelPlace(0).x, 144);
  EXPECT_EQ(MailingLabelPlace(4).x, 4032);
  // Index 4 is column 1 of row 1.
  EXPECT_EQ(MailingLabelPlace(4).y, 576 + 1440);
  EXPECT_EQ(MailingLabelPlace(47).page, 1);
  // Index 48 = 2 * 24 opens page 2 back at the first row.
  EXPECT_EQ(MailingLabelPlace(48).page, 2);
  EXPECT_EQ(MailingLabelPlace(48).y, 576);
}

}  // namespace
}  // namespace tenvora
