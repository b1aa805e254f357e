/*
 * Tests the occupancy text reports: vacant units, expiring leases, expired leases and the tenant
 * list. The Compose functions take unit and tenant vectors, plus today's date where needed, and
 * return CRLF-separated text that Lines splits for comparison. The fixture test at the end drives
 * the wrappers that read RentUnit.Dat and RentInfo.Dat from the data folder. It also drives the
 * prompt that asks how many days ahead to look.
 */
#include "reports/occupancy_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "support/text_lines.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;

using testing::Lines;

// Every unit shares the same bedroom, garage, furnished and comment values, so vacancy entries
// differ only by id and address.
UnitRecord Unit(const char* id, const char* street) {
  UnitRecord unit;
  unit.UnitId = id;
  unit.StreetAddress = street;
  unit.Bedrooms = "2";
  unit.GarageBays = "1";
  unit.Furnished = "No";
  unit.UnitComments = "Fenced yard";
  return unit;
}

// The street is built from the unit id, such as "B2 Elm Court", which is what the expected lease
// blocks quote.
TenantRecord Tenant(const char* unit, const char* name, const char* lease_end) {
  TenantRecord tenant;
  tenant.UnitId = unit;
  tenant.StreetAddress = std::string(unit) + " Elm Court";
  tenant.CityStateZip = "Springfield, IL 62704";
  tenant.RenterName = name;
  tenant.LeaseEnd = lease_end;
  return tenant;
}

// All lease windows in these tests are measured from this date.
constexpr Date kToday{2001, 3, 15};

TEST(VacancyListTest, UnitsWithoutANamedTenantAreListedInFileOrder) {
  const std::vector<UnitRecord> units = {Unit("A1", "1 Elm"), Unit("B2", "2 Elm"),
                                         Unit("C3", "3 Elm"), Unit("D4", "4 Elm"),
                                         Unit("E5", "5 Elm")};
  const std::vector<TenantRecord> tenants = {
      Tenant("B2", "Vacant", ""),     // moved out: to let
      Tenant("A1", "Ann Lee", ""),    // occupied
      Tenant("D4", "", ""),           // no renter named: to let
      Tenant("c3", "Bob Stone", ""),  // another unit's id (case counts): C3 has no tenant
      Tenant("E5", "Vacant", ""),     // two records for one unit: a named renter occupies it
      Tenant("E5", "Cy Park", ""),
  };
  // Vacant units follow the order of units, not of tenants. A unit is listed when no record with
  // exactly its id names a renter other than empty or "Vacant". E5 is left out because one of its
  // two records names Cy Park. Every entry ends with a blank line.
  EXPECT_EQ(Lines(ComposeVacancyList(units, tenants)),
            (std::vector<std::string>{"",
                                      "",
                                      "The following units are currently listed as vacant :",
                                      "",
                                      "     UnitID  : B2",
                                      "     Address : 2 Elm",
                                      "No. Bedrooms : 2",
                                      "Garage       : 1",
                                      "Furnished    : No",
                                      "Comments     : Fenced yard",
                                      "",
                                      "     UnitID  : C3",
                                      "     Address : 3 Elm",
                                      "No. Bedrooms : 2",
                                      "Garage       : 1",
                                      "Furnished    : No",
                                      "Comments     : Fenced yard",
                                      "",
                                      "     UnitID  : D4",
                                      "     Address : 4 Elm",
                                      "No. Bedrooms : 2",
                                      "Garage       : 1",
                                      "Furnished    : No",
                                      "Comments     : Fenced yard",
                                      ""}));
}

TEST(VacancyListTest, WithNoVacantUnitTheHeadingStandsAlone) {
  // With nothing to list, only the heading and a single CRLF remain. The same happens when every
  // unit is taken and when there are no units at all.
  EXPECT_EQ(ComposeVacancyList({Unit("A1", "1 Elm")}, {Tenant("A1", "Ann Lee", "")}),
            "\r\n\r\nThe following units are currently listed as vacant :\r\n");
  EXPECT_EQ(ComposeVacancyList({}, {}),
            "\r\n\r\nThe following units are currently listed as vacant :\r\n");
}

TEST(ExpiringLeasesTest, OnlyLeasesEndingStrictlyBetweenTodayAndTheLastDay) {
  const std::vector<TenantRecord> tenants = {
      Tenant("A1", "Today", "03/15/2001"),  // ends today: on neither list
      Tenant("B2", "Tomorrow", "03/16/2001"),
      Tenant("C3", "Day 59", "May 13, 2001"),  // 59 days ahead, written out
      Tenant("D4", "Day 60", "05/14/2001"),    // exactly 60 days: not within
      Tenant("E5", "Not a date", "02/30/2001"),
      Tenant("F6", "Empty", ""),
      Tenant("G7", "Past", "03/14/2001"),
  };
  // The window is open at both ends: 03/15 plus 60 days is 05/14, so 05/14 and today are excluded
  // while May 13 is kept. The date is quoted as stored. Impossible, empty and past dates are
  // dropped.
  EXPECT_EQ(Lines(ComposeExpiringLeases(tenants, kToday, "60")),
            (std::vector<std::string>{
                "", "", "The following leases will be expiring within the next 60 days.", "",
                "     Unit ID : B2", "     Renter  : Tomorrow", "     Address : B2 Elm Court",
                "     CSZ     : Springfield, IL 62704", "     Lease Expires  : 03/16/2001", "",
                "     Unit ID : C3", "     Renter  : Day 59", "     Address : C3 Elm Court",
                "     CSZ     : Springfield, IL 62704", "     Lease Expires  : May 13, 2001", ""}));
}

TEST(ExpiringLeasesTest, TheDaysAnswerIsTheNumberItStartsWithAndIsQuotedAsTyped) {
  const std::vector<TenantRecord> tenants = {Tenant("A1", "Ann", "03/20/2001")};
  struct Case {
    const char* answer;
    bool listed;
  };
  // The lease ends 03/20, five days after kToday, so "5" leaves it out and "6" lists it. "" and
  // "ten" give no number, "-30" lists nothing, and "99999999999" still lists. Both the heading and
  // the none-found line quote the answer exactly as typed.
  const Case cases[] = {{"10 days", true}, {"5", false},   {"6", true},           {"", false},
                        {"ten", false},    {"-30", false}, {"99999999999", true}, {"1e3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string text = ComposeExpiringLeases(tenants, kToday, c.answer);
    if (c.listed) {
      EXPECT_EQ(Lines(text)[2], std::string("The following leases will be expiring within the "
                                            "next ") +
                                    c.answer + " days.");
    } else {
      EXPECT_EQ(text, std::string("\r\n\r\nNo leases were found to be expiring within the next ") +
                          c.answer + " days.\r\n");
    }
  }
  // Double quotes in the answer appear as single quotes in the message.
  EXPECT_EQ(ComposeExpiringLeases(tenants, kToday, "\"ten\""),
            "\r\n\r\nNo leases were found to be expiring within the next 'ten' days.\r\n");
}

TEST(ExpiredLeasesTest, OnlyValidDatesBeforeToday) {
  const std::vector<TenantRecord> tenants = {
      Tenant("A1", "Today", "03/15/2001"), Tenant("B2", "Yesterday", "3/14/01"),
      Tenant("C3", "Bad", "13/01/2000"), Tenant("D4", "Vacant", "12/31/1999"),
      Tenant("E5", "Future", "04/01/2001")};
  // Only parseable dates strictly before today count. 03/15 is today, month 13 is invalid, and the
  // two-digit year "3/14/01" is read as 2001. A renter named "Vacant" is still listed here.
  EXPECT_EQ(Lines(ComposeExpiredLeases(tenants, kToday)),
            (std::vector<std::string>{
                "", "", "The following leases have expired : ", "", "     Unit ID : B2",
                "     Renter  : Yesterday", "     Address : B2 Elm Court",
                "     CSZ     : Springfield, IL 62704", "     Lease Expired  : 3/14/01", "",
                "     Unit ID : D4", "     Renter  : Vacant", "     Address : D4 Elm Court",
                "     CSZ     : Springfield, IL 62704", "     Lease Expired  : 12/31/1999", ""}));
  // When nothing qualifies, the heading gives way to the one-line none-found message.
  EXPECT_EQ(ComposeExpiredLeases({tenants[0], tenants[2], tenants[4]}, kToday),
            "\r\n\r\nNo leases were found to have expired.\r\n");
}

TEST(TenantListTest, RecordsWithAnAddressWithPhonesDueDayAndRent) {
  struct Case {
    const char* rent;
    const char* shown;
  };
  // Numeric rent is shown in dollars with a thousands comma and two decimals, with no leading zero
  // ("0.5" gives "$.50"). Text that is not a number, and empty text, is printed as stored.
  const Case cases[] = {{"1200", "Amount Due : $1,200.00"},
                        {"0.5", "Amount Due : $.50"},
                        {"", "Amount Due : "},
                        {"call me", "Amount Due : call me"},
                        {"$1,250.75", "Amount Due : $1,250.75"}};
  for (const Case& c : cases) {
    TenantRecord tenant = Tenant("A1", "Ann Lee", "");
    tenant.HomePhone = "555-0100";
    tenant.WorkPhone = "555-0199";
    tenant.RentDueDay = "1st";
    tenant.RentAmount = c.rent;
    EXPECT_THAT(
        Lines(ComposeTenantList({tenant})),
        ElementsAre("Ann Lee", "A1 Elm Court", "Springfield, IL 62704", "Home Phone : 555-0100",
                    "Work Phone : 555-0199", "Rent Due : 1st", c.shown, ""));
  }
  // Records with no street address are skipped, while "Vacant" records stay. Each block is 8 lines
  // (seven fields plus a blank), so two vacant records give 16 lines with the second block
  // starting at index 8.
  TenantRecord no_address = Tenant("B2", "Gone", "");
  no_address.StreetAddress.clear();
  const TenantRecord vacant = Tenant("C3", "Vacant", "");
  const std::vector<std::string> lines = Lines(ComposeTenantList({no_address, vacant, vacant}));
  EXPECT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "Vacant");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "Vacant");
  // With nothing to list there is no heading either, only empty text.
  EXPECT_EQ(ComposeTenantList({}), "");
  EXPECT_EQ(ComposeTenantList({no_address}), "");
}

class OccupancyCommandTest : public testing::AppFixture {
 protected:
  OccupancyCommandTest() : AppFixture(QDate(2001, 3, 15)) {}
};

// Units have 13 quoted fields and tenants 15, and each line ends in CRLF. B2 is rented by Bo Diaz,
// so only A1 is vacant. His lease of 03/01/2001 has expired, and "900" shows as $900.00.
TEST_F(OccupancyCommandTest, ListsReadTheDataFolderAndMissingFilesGiveEmptyLists) {
  tmp_.Write("RentUnit.Dat",
             "\"A1\",\"1 Elm\",\"Springfield\",\"2\",\"1\",\"No\",\"\",\"\",\"\",\"\",\"\",\"\","
             "\"Quiet\"\r\n"
             "\"B2\",\"2 Elm\",\"Springfield\",\"3\",\"2\",\"Yes\",\"\",\"\",\"\",\"\",\"\",\"\","
             "\"\"\r\n");
  tmp_.Write("RentInfo.Dat",
             "\"B2\",\"2 Elm\",\"Springfield\",\"Bo Diaz\",\"\",\"\",\"\",\"03/01/2001\",\"1st\","
             "\"\",\"\",\"\",\"\",\"\",\"900\"\r\n");
  EXPECT_THAT(Lines(VacancyList(context_.Data())),
              ElementsAre("", "", "The following units are currently listed as vacant :", "",
                          "     UnitID  : A1", "     Address : 1 Elm", "No. Bedrooms : 2",
                          "Garage       : 1", "Furnished    : No", "Comments     : Quiet", ""));
  EXPECT_EQ(Lines(ExpiredLeases(context_.Data(), kToday))[5], "     Renter  : Bo Diaz");
  EXPECT_EQ(Lines(TenantList(context_.Data()))[6], "Amount Due : $900.00");

  // The first call consumes the one queued answer and logs a single prompt with title, text and
  // default "60". The second call is expected to return nullopt.
  dialogs_.PushPrompt(QString("30"));
  EXPECT_EQ(AskExpiringLeases(context_, &main_),
            "\r\n\r\nNo leases were found to be expiring within the next 30 days.\r\n");
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(dialogs_.Log()[0].text, kExpiringLeasesPrompt);
  EXPECT_EQ(dialogs_.Log()[0].title, "Expiring Leases");
  EXPECT_EQ(dialogs_.Log()[0].default_text, "60");
  EXPECT_EQ(AskExpiringLeases(context_, &main_), std::nullopt);  // cancelled

  // Missing files read as no records. Each list then falls back to its empty form: the heading
  // alone, the none-found line, or nothing.
  std::filesystem::remove(tmp_ / "RentUnit.Dat");
  std::filesystem::remove(tmp_ / "RentInfo.Dat");
  EXPECT_EQ(VacancyList(context_.Data()),
            "\r\n\r\nThe following units are currently listed as vacant :\r\n");
  EXPECT_EQ(ExpiredLeases(context_.Data(), kToday),
            "\r\n\r\nNo leases were found to have expired.\r\n");
  EXPECT_EQ(TenantList(context_.Data()), "");
}

}  // namespace
}  // namespace tenvora
