/*
 * Tests for the notice letters: the Compose functions are checked line by line against fixed
 * tenant records and a fixed date, and FiveDayDeadline and FiveDayAmount are checked with tables
 * of cases. A fixture then drives ShowNotice through queued prompt answers. It checks which
 * questions are asked, which error messages appear, and what text ends up in the FrmLease window.
 * Letters are split into lines with Lines, and Head and Tail pick out the opening and closing
 * blocks so that the layout can be compared exactly while long middle paragraphs are only
 * spot-checked.
 */
#include "documents/notices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format.h"
#include "documents/frm_lease.h"
#include "support/app_fixture.h"
#include "support/text_lines.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using testing::Lines;

// Returns the first count lines, or every line when the text is shorter, so callers can ask for
// more lines than exist without going out of range.
std::vector<std::string> Head(const std::string& text, std::size_t count) {
  std::vector<std::string> lines = Lines(text);
  lines.resize(std::min(count, lines.size()));
  return lines;
}

// Returns the last count lines, clamped the same way; the min is converted to a signed offset
// before it is subtracted from the end iterator.
std::vector<std::string> Tail(const std::string& text, std::size_t count) {
  const std::vector<std::string> lines = Lines(text);
  return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
}

// Fills every field a letter reads, so any empty place in a composed letter points to the composer
// rather than to the record.
TenantRecord FullTenant() {
  TenantRecord t;
  t.UnitId = "A1";
  t.StreetAddress = "14 Elm Court";
  t.CityStateZip = "Springfield, IL 62704";
  t.RenterName = "Dana Jones";
  t.SecurityDeposit = "500";
  t.RentAmount = "1200";
  return t;
}

// Leaves CityStateZip, SecurityDeposit and RentAmount empty and uses the literal name "Vacant", to
// test that missing fields still give well-formed letters.
TenantRecord VacantUnit() {
  TenantRecord t;
  t.UnitId = "B2";
  t.StreetAddress = "16 Elm Court";
  t.RenterName = "Vacant";
  return t;
}

// A fixed date keeps the date line stable; it renders as "March 05, 2001", which shows the day is
// zero-padded.
constexpr Date kToday{2001, 3, 5};

TEST(NoticeTest, DepositWitholdingLayout) {
  const std::string letter = ComposeDepositWitholding(FullTenant(), kToday);
  EXPECT_THAT(Head(letter, 16),
              ElementsAre("March 05, 2001", "", "Dear Dana Jones,", "",
                          "     This letter is to advise you of reasons for deductions from, or "
                          "non-refund of, the deposit that you had made pertaining to your lease.",
                          "", "Deposit (Amount) :$500.00", "", "[  ]  Forfeited completely due to:",
                          "", "       [  ] Lack of 30-day written notice of move.", "",
                          "       [  ] Failure to complete term of lease.", "", "", ""));
  const std::vector<std::string> lines = Lines(letter);
  ASSERT_GE(lines.size(), 30u);
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 16, lines.begin() + 24),
              ElementsAre("[  ] The following amounts withheld due to:",
                          "       [  ] Unpaid rent. _____________________", "",
                          "       [  ] Failure to turn in keys _________________", "",
                          "       [  ] Premises left dirty _____________________", "",
                          "       [  ] Damage beyond wear and tear:"));
  // The six damage lines are checked by prefix and shape rather than whole text: each has a
  // 13-space indent and its item label, all have the same length, and each ends in '_'. So the
  // blank after each label is padded to a common width.
  const std::vector<std::string> damages(lines.begin() + 24, lines.begin() + 30);
  const char* items[] = {"1.  Carpets", "2.  Appliances", "3.  Walls or Doors",
                         "4.  Other",   "5.  Pet damage", "6.  Other"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(damages[i].rfind(std::string(13, ' ') + items[i] + " _", 0), 0u) << damages[i];
    EXPECT_EQ(damages[i].size(), damages[0].size());
    EXPECT_EQ(damages[i].back(), '_');
  }
  EXPECT_EQ(Tail(letter, 11),
            (std::vector<std::string>{"", "", "", "TOTAL DEDUCTED ________________", "",
                                      "REFUND         ________________ (Check Number________)", "",
                                      "", "", std::string(25, '_'), "Owner"}));
}

// Per these cases, a typed deposit becomes dollars with two decimals only when the whole entry,
// after spaces, a leading '$' and commas, is a plain number ("1,200.5" gives $1200.50). Anything
// else, such as "1e3" or "12abc", is shown as typed, and double quotes turn into apostrophes.
TEST(NoticeTest, TypedAmountsShowAsDollarsWhenTheyAreNumbers) {
  struct Case {
    const char* deposit;
    const char* line;
  };
  const Case cases[] = {
      {"500", "Deposit (Amount) :$500.00"},  {"1,200.5", "Deposit (Amount) :$1200.50"},
      {" $75 ", "Deposit (Amount) :$75.00"}, {"", "Deposit (Amount) :"},
      {"none", "Deposit (Amount) :none"},    {"12abc", "Deposit (Amount) :12abc"},
      {"1e3", "Deposit (Amount) :1e3"},      {"say \"50\"", "Deposit (Amount) :say '50'"},
  };
  for (const Case& c : cases) {
    TenantRecord tenant = FullTenant();
    tenant.SecurityDeposit = c.deposit;
    // Index 6 is the deposit line: date, blank, greeting, blank, opening paragraph, blank, then
    // the amount.
    EXPECT_EQ(Lines(ComposeDepositWitholding(tenant, kToday))[6], c.line);
  }
  RentIncreaseAnswers answers{"fifty dollars", "April 1, 2001", "Pat Lee"};
  EXPECT_THAT(ComposeRentIncrease(FullTenant(), "Maple Rentals", kToday, answers),
              HasSubstr("    The rent increase on your rent will be fifty dollars a month "
                        "beginning April 1, 2001."));
  // The same rule applies to the rent increase: a numeric answer is shown as dollars, while the
  // words earlier in this test stayed as typed.
  answers.increase = "50";
  EXPECT_THAT(ComposeRentIncrease(FullTenant(), "Maple Rentals", kToday, answers),
              HasSubstr("will be $50.00 a month beginning April 1, 2001."));
}

TEST(NoticeTest, RentIncreaseLayout) {
  const std::string letter = ComposeRentIncrease(FullTenant(), "Maple Rentals", kToday,
                                                 {"50", "April 1, 2001", "Pat Lee"});
  const std::vector<std::string> lines = Lines(letter);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_THAT(Head(letter, 4), ElementsAre("March 05, 2001", "", "Dear Dana Jones,", ""));
  EXPECT_EQ(lines[4].rfind("    ", 0), 0u);
  EXPECT_EQ(lines[6].rfind("    ", 0), 0u);
  EXPECT_THAT(lines[6], HasSubstr(".    The rent increase on your rent will be "));
  EXPECT_EQ(lines[8].rfind("    ", 0), 0u);
  EXPECT_THAT(Tail(letter, 8),
              ElementsAre("", "", "Sincerely yours,", "", "", "", "Pat Lee", "Maple Rentals"));
}

TEST(NoticeTest, FiveDayNoticeLayout) {
  const std::string letter = ComposeFiveDayNotice(FullTenant(), "Maple Rentals", kToday,
                                                  {Money::FromCents(20050), "Pat Lee"});
  const std::vector<std::string> lines = Lines(letter);
  EXPECT_THAT(Head(letter, 12),
              ElementsAre("March 05, 2001", "", "To Dana Jones", "", "",
                          "YOU ARE HEREBY NOTIFIED, That there is now due the sum of $200.50 "
                          "being rent for the premises situated in 14 Elm Court, Springfield, IL "
                          "62704",
                          "", "",
                          "AND YOU ARE FURTHER NOTIFIED, that payment of said sum so due, has "
                          "been and is hereby demanded of you, and unless payment thereof is made "
                          "on or before March 10, 2001, your Lease of said premises will be "
                          "terminated.",
                          "", "", ::testing::_));
  // The two "    " lines are lines of spaces only, not empty lines, so an exact match needs the
  // spaces as well.
  EXPECT_THAT(Tail(letter, 7),
              ElementsAre("Pat Lee is hereby authorized to receive said rent, so due.", "", "",
                          "    ", "    ", std::string(28, '_'), "Agent for Maple Rentals"));
  EXPECT_EQ(lines.size(), 21u);
}

// The deadline is five calendar days after today, even across a month end (Jan 28 → Feb 02) or a
// year end (Dec 29 → Jan 03). February has 29 days in 2024 and 2000 (a century year divisible by
// 400) and 28 in 2023, so Feb 24, 2023 gives Mar 01.
TEST(NoticeTest, FiveDayDeadlineAcrossMonthAndYearEndsAndLeapDays) {
  struct Case {
    Date today;
    const char* deadline;
  };
  const Case cases[] = {
      {{2001, 1, 28}, "February 02, 2001"}, {{2001, 12, 29}, "January 03, 2002"},
      {{2024, 2, 24}, "February 29, 2024"}, {{2024, 2, 29}, "March 05, 2024"},
      {{2023, 2, 24}, "March 01, 2023"},    {{2000, 2, 27}, "March 03, 2000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(FiveDayDeadline(c.today), "mmmm dd, yyyy"), c.deadline);
    // The composed letter must quote the same deadline that FiveDayDeadline returns, so the two
    // cannot drift apart.
    EXPECT_THAT(ComposeFiveDayNotice(FullTenant(), "", c.today, {Money::FromCents(100), "x"}),
                HasSubstr(std::string("on or before ") + c.deadline + ", your Lease"));
  }
}

// Per these cases, commas and a leading '$' or space are passed over, while reading stops at a
// letter or a second point: "1e3" gives 1.00 and "1.2.3" gives 1.20. A bare ".5" is 50 cents. No
// digits, a zero sum, or a minus sign give no value.
TEST(NoticeTest, FiveDayAmountReadsDigitsAndOnePoint) {
  struct Case {
    const char* answer;
    std::optional<int64_t> cents;
  };
  const Case cases[] = {
      {"200.5", 20050},       {"12abc", 1200},        {"abc", std::nullopt}, {"0", std::nullopt},
      {"0.00", std::nullopt}, {"-200", std::nullopt}, {"1e3", 100},          {"1,200", 120000},
      {"$450.00", 45000},     {" 75", 7500},          {"1.2.3", 120},        {".5", 50},
      {"$", std::nullopt},    {"5 dollars", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::optional<Money> amount = FiveDayAmount(c.answer);
    ASSERT_EQ(amount.has_value(), c.cents.has_value());
    if (amount) {
      EXPECT_EQ(*amount, Money::FromCents(*c.cents));
    }
  }
}

TEST(NoticeTest, TerminationLayout) {
  const std::string letter = ComposeTermination(FullTenant(), kToday, "March 31, 2001");
  const std::vector<std::string> lines = Lines(letter);
  EXPECT_THAT(Head(letter, 7),
              ElementsAre("March 05, 2001", "", "Dear Dana Jones,", "",
                          "     Your rights of occupancy and possession are hereby terminated.", "",
                          ::testing::StartsWith(
                              "     Demand for possession is hereby made.  You are hereby given "
                              "notice to vacate the premises on or before midnight March 31, "
                              "2001, which is at least one day from the delivery of this notice."
                              "  ")));
  EXPECT_EQ(lines[8].rfind("     ", 0), 0u);
  EXPECT_THAT(lines[8], HasSubstr("Justice of the Peace"));
  EXPECT_EQ(lines[10].rfind("     ", 0), 0u);
  EXPECT_THAT(lines[10], HasSubstr("writ of restitution"));
  // The signature blanks are 29 underscores; the letter ends with an empty line after the premises
  // caption.
  const std::string w(29, '_');
  EXPECT_THAT(Tail(letter, 12), ElementsAre("", "", "", w, "Signature of Owner's Representative",
                                            "", w, "Date notice was hand-delivered or mailed.", "",
                                            w, "Address of leased premises.", ""));
}

TEST(NoticeTest, ChangeOfLocksLayout) {
  const std::string letter =
      ComposeChangeOfLocks(FullTenant(), kToday, {"Pat Lee", "12 Maple Street", "03/05/2001"});
  const std::vector<std::string> lines = Lines(letter);
  // Unlike the other letters, the title comes before the date, and the greeting has no comma.
  EXPECT_THAT(Head(letter, 6), ElementsAre("NOTICE OF CHANGE OF LOCKS", "", "March 05, 2001", "",
                                           "Dear Dana Jones", ""));
  EXPECT_EQ(lines[6].rfind("     ", 0), 0u);
  const std::string w(26, '_');
  // The key holder, address and posting date appear exactly as given, each on the line above its
  // caption.
  EXPECT_THAT(Tail(letter, 21),
              ElementsAre("     As required by law, you may obtain a key to the door lock at any "
                          "hour from the person at the address designated below.",
                          "",
                          "     This notice has been posted on your front door.  Please make "
                          "arrangements to pay your rent when you pick up the key.",
                          "", "", "", w, "Signature of owner's representative who posted notice",
                          "", "Pat Lee", "Name of person from whom key may be obtained", "",
                          "12 Maple Street", "Address where key may be obtained", "", "03/05/2001",
                          "Date of posting notice on resident's front door", "", w,
                          "Signature of witness to posting of notice on door", ""));
}

TEST(NoticeTest, ContractualLienLayout) {
  const std::string letter =
      ComposeContractualLien(FullTenant(), "Maple Rentals", kToday,
                             {"1,250.00", "February 1, 2001", "March 1, 2001", "555-0142"});
  const std::vector<std::string> lines = Lines(letter);
  // This letter writes the date as "03/05/2001" and puts '$' before the owed answer as typed. The
  // delinquency sentence ends with a trailing space.
  EXPECT_THAT(Head(letter, 10),
              ElementsAre("NOTICE OF EXERCISE OF CONTRACTUAL LIEN", "(pursuant to lease authority)",
                          "", "Date :03/05/2001", "",
                          "Re:  Lease between Maple Rentals and Dana Jones", "", "Dear Dana Jones,",
                          "    Your rent is delinquent under the terms of your lease contract.  "
                          "You now owe $1,250.00 for the following rental period(s): February 1, "
                          "2001 through March 1, 2001. ",
                          ""));
  EXPECT_EQ(lines[10].rfind("    ", 0), 0u);
  EXPECT_EQ(lines[12].rfind("    ", 0), 0u);
  const std::string w(28, '_');
  EXPECT_THAT(Tail(letter, 18),
              ElementsAre("    Please contact the undersigned owner's representative so that we "
                          "may resolve this matter amicably.",
                          "", w, "Signature, Owner's Representative ", "", "", w, "Witness", "", "",
                          w, "Date", "[  ] Hand Delivered",
                          "[  ] Mailed to (  ) Resident or (  ) Leased Premises", "",
                          "Contact Phone : 555-0142", "", "Written Inventory: "));
}

// A default-constructed record and the vacant unit must both still compose. The name is used as
// stored, "Vacant" included, and an empty owner name leaves a double space in the Re: line.
TEST(NoticeTest, EmptyAndVacantTenantsGiveLettersWithEmptyPlaces) {
  for (const TenantRecord& tenant : {TenantRecord{}, VacantUnit()}) {
    const std::string name = tenant.RenterName;
    EXPECT_EQ(Lines(ComposeDepositWitholding(tenant, kToday))[2], "Dear " + name + ",");
    EXPECT_EQ(Lines(ComposeChangeOfLocks(tenant, kToday, {}))[4], "Dear " + name);
    EXPECT_EQ(Lines(ComposeContractualLien(tenant, "", kToday, {}))[5],
              "Re:  Lease between  and " + name);
    // Even with an empty city, the street is followed by ", " and then CRLF, which shows lines are
    // separated by "\r\n".
    EXPECT_THAT(ComposeFiveDayNotice(tenant, "", kToday, {Money::FromCents(100), ""}),
                HasSubstr("being rent for the premises situated in " + tenant.StreetAddress + ", " +
                          tenant.CityStateZip + "\r\n"));
  }
}

class NoticeCommandTest : public testing::AppFixture {
 protected:
  // The fixture's clock date is Jan 28, 2001, so five-day letters run from that date rather than
  // from kToday.
  NoticeCommandTest() : AppFixture(QDate(2001, 1, 28)) {
    context_.Company().CompanyName = "Maple Rentals";
  }
  // Closing every open window lets each test look up a fresh FrmLease by name.
  ~NoticeCommandTest() override { DeleteOpenWindows(); }

  FrmLease* FinalEdit() { return context_.Find<FrmLease>("FrmLease"); }
  // Keeps only prompt dialogs, in the order shown, and checks that each uses the app title and an
  // empty default answer.
  QStringList Prompts() const {
    QStringList prompts;
    for (const auto& shown : dialogs_.Log()) {
      if (shown.kind == "prompt") {
        EXPECT_EQ(shown.title, "Tenvora");
        EXPECT_EQ(shown.default_text, "");
        prompts << shown.text;
      }
    }
    return prompts;
  }
};

TEST_F(NoticeCommandTest, FiveDayNoticeAsksAgainUntilTheAmountIsASum) {
  // "abc" and "0" are rejected and the amount question is asked again; "200.5" is accepted, and
  // the next answer goes to the signer question.
  for (const char* answer : {"abc", "0", "200.5", "Pat Lee"}) dialogs_.PushPrompt(answer);
  ShowNotice(context_, Notice::kFiveDayNotice, FullTenant(), &main_);
  EXPECT_EQ(Prompts(), (QStringList{kAmountDueQuestion, kAmountDueQuestion, kAmountDueQuestion,
                                    kSignerQuestion}));
  // Each rejection message repeats the answer as typed; accepted answers show no message.
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"You need to enter the amount as just numbers and a decimal such as "
                         "200.50. The amount you entered (abc) can not be processed.",
                         "You need to enter the amount as just numbers and a decimal such as "
                         "200.50. The amount you entered (0) can not be processed."}));
  ASSERT_NE(FinalEdit(), nullptr);
  EXPECT_TRUE(FinalEdit()->isVisible());
  EXPECT_EQ(FinalEdit()->DocumentText(),
            ComposeFiveDayNotice(FullTenant(), "Maple Rentals", {2001, 1, 28},
                                 {Money::FromCents(20050), "Pat Lee"}));
  EXPECT_THAT(FinalEdit()->DocumentText(), HasSubstr("on or before February 02, 2001"));
}

// A cancel (nullopt) or an empty answer to either question ends the command with no letter. The
// window is loaded with text and hidden first, to prove it is left neither changed nor shown.
TEST_F(NoticeCommandTest, FiveDayNoticeStoppedEarlyLeavesFinalEditAsItWas) {
  struct Case {
    std::vector<std::optional<QString>> answers;
    int prompts;
  };
  // The "abc" case shows that a rejected amount still counts as a prompt before the empty answer
  // stops the command.
  const Case cases[] = {
      {{std::nullopt}, 1},
      {{QString("")}, 1},
      {{QString("abc"), QString("")}, 2},
      {{QString("100"), std::nullopt}, 2},
      {{QString("100"), QString("")}, 2},
  };
  for (const Case& c : cases) {
    FrmLease& window = FinalEditWindow(context_);
    window.SetDocumentText("a letter being edited");
    window.hide();
    dialogs_.ClearLog();
    for (const auto& answer : c.answers) dialogs_.PushPrompt(answer);
    ShowNotice(context_, Notice::kFiveDayNotice, FullTenant(), &main_);
    EXPECT_EQ(Prompts().size(), c.prompts);
    EXPECT_EQ(window.DocumentText(), "a letter being edited");
    EXPECT_FALSE(window.isVisible());
    // Checks that the command took exactly the queued answers and asked no extra questions.
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
  }
}

// No answers are queued here. Each letter must match its composition with every answer empty, and
// deposit withholding asks nothing at all.
TEST_F(NoticeCommandTest, OtherLettersAskTheirQuestionsAndTakeACancelAsAnEmptyAnswer) {
  struct Case {
    Notice which;
    QStringList questions;
    std::string letter;  // composed with every answer empty
  };
  const Date today{2001, 1, 28};
  const Case cases[] = {
      {Notice::kDepositWitholding, {}, ComposeDepositWitholding(FullTenant(), today)},
      {Notice::kRaiseRent,
       {kRaiseRentIncreaseQuestion, kRaiseRentDateQuestion, kSignerQuestion},
       ComposeRentIncrease(FullTenant(), "Maple Rentals", today, {})},
      {Notice::kTermination, {kVacateDateQuestion}, ComposeTermination(FullTenant(), today, "")},
      {Notice::kChangeOfLocks,
       {kKeyHolderQuestion, kKeyAddressQuestion, kPostingDateQuestion},
       ComposeChangeOfLocks(FullTenant(), today, {})},
      {Notice::kContractualLien,
       {kOwedQuestion, kPeriodFromQuestion, kPeriodToQuestion, kPhoneQuestion},
       ComposeContractualLien(FullTenant(), "Maple Rentals", today, {})},
  };
  for (const Case& c : cases) {
    dialogs_.ClearLog();
    // Hiding the window first proves that ShowNotice shows it again.
    FinalEditWindow(context_).hide();
    ShowNotice(context_, c.which, FullTenant(), &main_);
    EXPECT_EQ(Prompts(), c.questions);
    EXPECT_TRUE(FinalEdit()->isVisible());
    EXPECT_EQ(FinalEdit()->DocumentText(), c.letter);
  }
}

TEST_F(NoticeCommandTest, AnswersGoInAsTypedWithQuotesAsApostrophes) {
  // The answers fill the owed amount, the period start, the period end and the phone number, in
  // that order.
  for (const char* answer : {"the \"owed\" sum", "Feb", "Mar", "555"}) dialogs_.PushPrompt(answer);
  ShowNotice(context_, Notice::kContractualLien, FullTenant(), &main_);
  EXPECT_THAT(FinalEdit()->DocumentText(),
              HasSubstr("You now owe $the 'owed' sum for the following rental period(s): Feb "
                        "through Mar. "));
  // No double quote may remain anywhere in the letter, not only in the owed amount.
  EXPECT_EQ(FinalEdit()->DocumentText().find('"'), std::string::npos);
}

}  // namespace
}  // namespace tenvora
