/*
 * Checks the three lease texts against a fixed tenant and landlord: the simple lease, the extended
 * lease built from nine answers, and the blank lease. It also drives the commands that show these
 * leases in the final edit window. The free helpers find lines in the composed text by prefix or
 * by exact match, so assertions can reach a paragraph without knowing where it falls. Composition
 * tests call the Compose functions directly. LeaseCommandTest instead saves the company record and
 * fills the tenant buffers first, so the Show commands read the landlord from saved data and the
 * tenant from the context. Several tests compare a command's output with a direct Compose call,
 * tying the two paths together.
 */
#include "documents/lease.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/company.h"
#include "documents/final_edit.h"
#include "documents/frm_lease.h"
#include "support/app_fixture.h"
#include "support/text_lines.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using testing::Lines;

// The line that starts with `start`, or "<none>".
std::string LineStarting(const std::string& text, const std::string& start) {
  // Lines splits the text, and rfind at position 0 matches only at the very start of a line, so
  // "Rent" finds a line beginning "Rent" but not one that merely contains it; the first such line
  // wins.
  for (const std::string& line : Lines(text)) {
    if (line.rfind(start, 0) == 0) return line;
  }
  // Returned when no line starts with the prefix, so a missing paragraph shows up in the failing
  // HasSubstr or EXPECT_EQ as this readable value.
  return "<none>";
}

// The lines that follow the line `line`, `count` of them.
std::vector<std::string> After(const std::string& text, const std::string& line, int count) {
  const std::vector<std::string> lines = Lines(text);
  // Only the first exact match counts, and the end is clamped to the line count: with 10 lines, a
  // match at index 8 and count 3 gives min(10, 12) = 10, so just one line comes back.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) {
      return {lines.begin() + static_cast<long>(i) + 1,
              lines.begin() + static_cast<long>(std::min(lines.size(), i + 1 + count))};
    }
  }
  // Returned when the line is absent, so ElementsAre failures print this text instead of an empty
  // list.
  return {"<no such line>"};
}

// Every field the leases use is filled. The renter name carries double quotes so the tests can see
// them come out as single quotes ('DJ').
TenantBuffers FullTenant() {
  TenantBuffers t;
  t.StreetAddress = "14 Elm Court, Apt 2";
  t.CityStateZip = "Springfield, IL 62704";
  t.RenterName = "Dana \"DJ\" Jones";
  t.LeaseStart = "03/01/2024";
  t.LeaseEnd = "02/28/2025";
  t.RentDueDay = "1st";
  t.SecurityDeposit = "600";
  t.PetDeposit = "150";
  t.PetTypes = "one cat";
  t.CleaningFee = "75";
  t.RentAmount = "1,200";
  return t;
}

// Landlord name, street, city line and phone, in CompanyInfo order. The street and city feed the
// notice address; the phone is checked at the end of the extended lease.
const CompanyInfo kCompany{"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62701",
                           "(217) 555-0142"};

TEST(SimpleLeaseTest, FillsEveryPlaceFromTheTenantAndTheLandlord) {
  // The first six lines are pinned exactly, including the trailing space after the title and the
  // one-space lines. The street and city line are joined with ", " into one description.
  const std::string lease = ComposeSimpleLease(FullTenant(), kCompany);
  const std::vector<std::string> lines = Lines(lease);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              ElementsAre("RESIDENTIAL LEASE ", " ", "Persons and Premises", "",
                          "Maple Street Rentals, hereinafter referred to as 'Lessor', hereby "
                          "leases to Dana 'DJ' Jones, hereinafter referred to as 'Lessee', those "
                          "certain premises, hereinafter referred to as 'said premises', and "
                          "further described as 14 Elm Court, Apt 2, Springfield, IL 62704, on "
                          "the following terms and conditions:",
                          " "));
  EXPECT_THAT(After(lease, "Term of Lease", 3),
              ElementsAre("",
                          "The term of this lease shall commence at 12:01 A.M. on 03/01/2024, "
                          "and end at 12:01 A.M. on 02/28/2025, unless sooner terminated as "
                          "provided herein.",
                          ""));
  // RentAmount is inserted verbatim after "$", so "1,200" keeps its comma.
  EXPECT_THAT(LineStarting(lease, "Lessee shall pay"),
              HasSubstr("the sum of $1,200 per month payable in advance on the 1st day of each "
                        "and every month at the address specified in this lease for the service "
                        "of notices "));
  // Index 1 skips the empty line that After returns first. The deposit paragraph holds the
  // deposit, the pet deposit and the cleaning fee together.
  const std::string deposit = After(lease, "Deposit", 2)[1];
  EXPECT_THAT(deposit, HasSubstr("On execution of this lease, Lessee deposits with Lessor the sum "
                                 "of $600, plus $150 for pet deposit if applicable, receipt of "
                                 "which is hereby acknowledged by Lessor, as security "));
  EXPECT_THAT(deposit, HasSubstr("A cleaning fee of $75 shall be retained from the deposit by "
                                 "Lessor upon terminion of lease for a cleaning fee."));
  // PetTypes ends the sentence with nothing after it, so the whole line can be compared with
  // EXPECT_EQ.
  EXPECT_EQ(After(lease, "Pets", 2)[1],
            "Lessee shall not be keep any pets on said premises except: one cat");
  EXPECT_THAT(After(lease, "Notices", 2)[1],
              HasSubstr("postage prepaid, addressed to Lessee at the address of said premises or "
                        "to Lessor at 12 Maple Street, Springfield, IL 62701. Either party, "
                        "Lessor or Lessee, may "));
}

TEST(SimpleLeaseTest, SectionsInOrderAndTheSignatureBlock) {
  const std::string lease = ComposeSimpleLease(FullTenant(), kCompany);
  // The loop below searches forward only, so a heading printed out of this order is never found
  // and the ASSERT stops the test.
  const std::vector<std::string> headings = {"Term of Lease",
                                             "Rent",
                                             "Deposit",
                                             "Condition and Maintenance of Premises",
                                             "Use",
                                             "Pets",
                                             "Repairs by Lessor",
                                             "Utilities",
                                             "Alterations and Improvements",
                                             "Hold-Harmless Clause",
                                             "Assignment and Subletting",
                                             "Destruction of Premises",
                                             "Default by Lessee",
                                             "Insolvency of Lessee",
                                             "Lessor's Election to Continue During Breach",
                                             "Holdover by Lessee",
                                             "Acts Constituting Breach by Lessee",
                                             "Lessor's Remedies for Breach of Lease",
                                             "Notices",
                                             "Attorney's Fees",
                                             "Binding on Heirs and Successors",
                                             "Time of the Essence",
                                             "Waiver",
                                             "Sole and Only Agreement"};
  const std::vector<std::string> lines = Lines(lease);
  std::size_t at = 0;
  for (const std::string& heading : headings) {
    SCOPED_TRACE(heading);
    // Each heading comes after the previous one, preceded by a blank (or the one-space line)
    // and followed by a blank line.
    while (at < lines.size() && lines[at] != heading) ++at;
    // If a heading is missing, the scan runs to the end of the lines, and this check fails before
    // lines[at + 1] is read.
    ASSERT_LT(at + 1, lines.size());
    EXPECT_TRUE(lines[at - 1].empty() || lines[at - 1] == " ");
    EXPECT_EQ(lines[at + 1], "");
  }
  // Item (e) closes the breach list with two empty lines before the next heading instead of one,
  // so that spot is pinned separately.
  EXPECT_THAT(After(lease,
                    "(e) A petition in bankruptcy filed by or against Lessee, or the "
                    "appointment of a receiver of Lessee's property.",
                    3),
              ElementsAre("", "", "Lessor's Remedies for Breach of Lease"));
  // The last 16 lines are the execution line and the two signature blocks. The tenant's name, with
  // its quotes already single, is the very last line.
  const std::vector<std::string> tail(lines.end() - 16, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "", "", "", "Executed on ___________________________, 20____, at ", "",
                      "________________________, _________________.", "", "", "",
                      "LESSOR: ___________________________________________________",
                      "Maple Street Rentals", "", "", "", "LESSEE: __________________________",
                      "Dana 'DJ' Jones"}));
}

// Values in ExtendedLeaseAnswers field order: period, begin date, end date, due day, late charge,
// returned-check charge, occupants, vehicles, reletting charge.
ExtendedLeaseAnswers SomeAnswers() {
  return {"1 Year", "March 1, 2024", "February 28, 2025", "1st", "10", "25", "4", "2", "300"};
}

TEST(ExtendedLeaseTest, PutsTheTenantTheCompanyAndTheAnswersInTheirPlaces) {
  const std::string lease = ComposeExtendedLease(FullTenant(), kCompany, SomeAnswers());
  EXPECT_EQ(Lines(lease)[0], "RESIDENTIAL LEASE AGREEMENT");
  EXPECT_EQ(LineStarting(lease, "1.  PARTIES:"),
            "1.  PARTIES:  This Lease Agreement is between Dana 'DJ' Jones (Tenants(s)) and Maple "
            "Street Rentals (Landlord), whose address  and phone number are shown at the end of "
            "this Lease.  The term 'Tenant' refers to all of the above Tenants unless otherwise "
            "indicated.");
  // Each place pairs the prefix of a numbered paragraph with text that must appear inside it.
  // Paragraph 5 appears four times because the rent, the late charges and the fixed references
  // share one long line.
  struct Place {
    const char* paragraph;
    std::string text;
  };
  // Each answer lands where its question points: "10" is the $10 daily late charge, "25" the
  // returned-check charge, "4" the occupant limit, "2" the vehicle limit, "300" the reletting
  // charge. "$5.00 per day", the paragraph references and the two 204-underscore rules are not
  // among the answers.
  const Place places[] = {
      {"2.  LEASED PREMISES.",
       "hereafter called the 'Leased Premises': located at 14 Elm Court, Apt 2, Springfield, IL "
       "62704 or as described on attached exhibit, for use as a private residence only."},
      {"3.  LEASE TERM.",
       "3.  LEASE TERM.  The term of this Lease shall be for a period of 1 Year beginning on "
       "March 1, 2024, and ending on February 28, 2025."},
      {"4.  MOVE-OUT NOTICE AND RELETTING BY LANDLORD.",
       "cost of reletting charge in the amount of $300 and other damages and charges to which "
       "Landlord is entitled."},
      {"5.  RENT.",
       "5.  RENT.  Tenant agrees to and shall pay Landlord at 12 Maple Street, Springfield, IL "
       "62701, or at such other place as designated by Landord in writing, as rent for the "
       "Leased Premises payable in advance and without demand in equal monthly payments of "
       "$1,200, on or before the 1st day of each month and continuing thereafter until the "
       "total sum shall be paid.  The prorated rent from"},
      {"5.  RENT.",
       "If any rental payment is not paid in full on or before the 1st day of the month, Tenant "
       "agrees to pay a late charge of $10 per day until the rental payment is paid in full.  "
       "Tenant agrees to pay a $25 charge for each returned check,"},
      {"5.  RENT.", "Paragraph 21"},
      {"5.  RENT.", "$5.00 per day"},
      {"6.  SECURITY DEPOSIT.",
       "6.  SECURITY DEPOSIT.  Tenant agrees to pay to Landlord on or before the execution of "
       "this Lease the sum of $600 as a security deposit (Deposit), for the faithful performance "
       "of the terms and conditions of this Lease by Tenant."},
      {"7. DEPOSIT DEDUCTIONS.", "(xiv)"},
      {"8.  UTILITIES.", "Paragraph 32"},
      {"9.  USE OF LEASED PREMISES.",
       "residing therein not to exceed 4.  Tenant shall not permit the Leased Premises or any "
       "part thereof to be used for (i) offensive, noisy, or dangerous activity;"},
      {"9.  USE OF LEASED PREMISES.",
       "Tenant shall not permit more than 2 vehicles (including but not limited to automobiles, "
       "trucks, recreational vehicles, trailers, motorcycles and boats) on the Leased Premises "
       "unless authorized by Landlord in writing."},
      {"31.  SPECIAL PROVISION.", std::string(204, '_') + " " + std::string(204, '_')},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.text);
    // LineStarting returns the sentinel for an absent paragraph, which fails HasSubstr with the
    // place's text shown by SCOPED_TRACE.
    EXPECT_THAT(LineStarting(lease, place.paragraph), HasSubstr(place.text));
  }
  const std::vector<std::string> lines = Lines(lease);
  // Each signature line is 33 underscores, "Date", then 16 underscores. The block closes with the
  // landlord's street, city line and phone.
  const std::string date_line = std::string(33, '_') + "Date" + std::string(16, '_');
  EXPECT_EQ(std::vector<std::string>(lines.end() - 24, lines.end()),
            (std::vector<std::string>{
                "THIS LEASE AGREEMENT and any addendum hereto has been executed in multiple "
                "copies, one for Tenant and one or more for the Landlord.",
                "",
                "THIS IS A LEGAL DOCUMENT, READ IT CAREFULLY.  IF YOU DO NOT UNDERSTAND THE "
                "EFFECT OF ANY PART OF THIS AGREEMENT, SEEK COMPETENT LEGAL ADVISE.",
                "",
                "Tenant or Tenants",
                "",
                date_line,
                "",
                date_line,
                "",
                date_line,
                "",
                date_line,
                "",
                "Landlord or Landlord's Representative",
                "",
                date_line,
                "",
                date_line,
                "",
                "Address and Phone of Landlord or Landlord's Representative:",
                "12 Maple Street",
                "Springfield, IL 62701",
                "(217) 555-0142"}));
}

TEST(ExtendedLeaseTest, NumberedParagraphsEachFollowedByABlankWithNoParagraph28) {
  const std::vector<std::string> lines =
      Lines(ComposeExtendedLease(FullTenant(), kCompany, SomeAnswers()));
  std::vector<std::string> numbers;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t dot = line.find('.');
    // Only a dot at position 1 or 2 passes, so only one- or two-digit numbers count: "9.  USE" has
    // its dot at 1 and "31.  SPECIAL" at 2.
    if (dot == std::string::npos || dot == 0 || dot > 2) continue;
    // Every character before the dot must be a digit. A line such as "A. ..." is skipped because
    // its first non-digit is at 0, not at the dot.
    if (line.find_first_not_of("0123456789") != dot) continue;
    numbers.push_back(line.substr(0, dot));
    // The first numbered paragraph follows the title line directly; each later one follows an
    // empty line.
    EXPECT_EQ(lines[i - 1], numbers.size() == 1 ? "RESIDENTIAL LEASE AGREEMENT" : "") << line;
    ASSERT_LT(i + 1, lines.size());
    EXPECT_EQ(lines[i + 1], "") << line;
  }
  std::vector<std::string> expected;
  // Paragraphs 1 to 32 with 28 left out: 31 numbers in all.
  for (int n = 1; n <= 32; ++n) {
    if (n != 28) expected.push_back(std::to_string(n));
  }
  EXPECT_EQ(numbers, expected);
}

TEST(ExtendedLeaseTest, EmptyAnswersLeaveTheFixedWordsStanding) {
  // {} leaves all nine answers empty. Each is inserted as is, so the words around it keep their
  // spaces: two spaces where the period would go.
  const std::string lease = ComposeExtendedLease(FullTenant(), kCompany, {});
  EXPECT_THAT(LineStarting(lease, "3.  LEASE TERM."),
              HasSubstr("for a period of  beginning on , and ending on ."));
  EXPECT_THAT(LineStarting(lease, "5.  RENT."), HasSubstr("on or before the  day of each month"));
}

TEST(BlankLeaseTest, WritingLinesForTheTenantAndTheAnswersAndTheCompanyFilledIn) {
  const std::string lease = ComposeBlankLease(kCompany);
  // The writing line, 30 underscores, fills every place the blank lease leaves to be written in by
  // hand.
  const std::string w = kLeaseWritingLine;
  ASSERT_EQ(w, std::string(30, '_'));
  EXPECT_THAT(LineStarting(lease, "2.  LEASED PREMISES."),
              HasSubstr("located at " + w + ", " + w +
                        " or as described on attached exhibit, for use as a private residence "
                        "only."));
  EXPECT_THAT(LineStarting(lease, "1.  PARTIES:"),
              HasSubstr("between " + w + " (Tenants(s)) and Maple Street Rentals (Landlord)"));
  EXPECT_THAT(
      LineStarting(lease, "3.  LEASE TERM."),
      HasSubstr("for a period of " + w + " beginning on " + w + ", and ending on " + w + "."));
  EXPECT_THAT(LineStarting(lease, "5.  RENT."),
              HasSubstr("equal monthly payments of $" + w + ", on or before the " + w + " day"));
  EXPECT_THAT(LineStarting(lease, "6.  SECURITY DEPOSIT."), HasSubstr("the sum of $" + w + " as"));
  EXPECT_THAT(LineStarting(lease, "9.  USE OF LEASED PREMISES."),
              HasSubstr("not to exceed " + w + ".  "));
  // The blank lease is the extended lease with writing lines in place of the tenant's values.
  TenantBuffers writing;
  // Only the five tenant fields the extended lease prints are set, and all nine answers are the
  // writing line. LeaseStart and the other fields stay empty because the term dates and due day
  // come from the answers, as the empty-answers test shows.
  writing.RenterName = writing.StreetAddress = writing.CityStateZip = writing.RentAmount =
      writing.SecurityDeposit = w;
  EXPECT_EQ(lease, ComposeExtendedLease(writing, kCompany, {w, w, w, w, w, w, w, w, w}));
}

TEST(LeaseTextTest, EmptyAndVacantTenantsGiveLeasesWithEmptyPlaces) {
  // One tenant has every field empty; the other is marked "Vacant" with only a street. Neither is
  // treated specially: each lease carries whatever the fields hold.
  TenantBuffers vacant;
  vacant.RenterName = "Vacant";
  vacant.StreetAddress = "16 Elm Court";
  for (const TenantBuffers& tenant : {TenantBuffers{}, vacant}) {
    SCOPED_TRACE(tenant.RenterName);
    const std::string simple = ComposeSimpleLease(tenant, kCompany);
    EXPECT_THAT(simple, HasSubstr("hereby leases to " + tenant.RenterName +
                                  ", hereinafter referred to as 'Lessee'"));
    EXPECT_THAT(simple, HasSubstr("further described as " + tenant.StreetAddress +
                                  ", , on the following terms and conditions:"));
    // Empty RentAmount and RentDueDay leave a bare "$" and two spaces where the day would be.
    EXPECT_THAT(simple, HasSubstr("the sum of $ per month payable in advance on the  day"));
    EXPECT_EQ(Lines(simple).back(), tenant.RenterName);
    const std::string extended = ComposeExtendedLease(tenant, kCompany, SomeAnswers());
    EXPECT_THAT(extended, HasSubstr("between " + tenant.RenterName + " (Tenants(s)) and"));
    // In the extended lease the due day comes from the answers ("1st"), so it survives an empty
    // tenant, while the rent amount from the tenant is empty.
    EXPECT_THAT(extended, HasSubstr("equal monthly payments of $, on or before the 1st day"));
  }
}

TEST(LeaseTextTest, NoLeaseHoldsADoubleQuote) {
  TenantBuffers quoted = FullTenant();
  // A double quote is appended to every text field except the renter name, which FullTenant
  // already quotes. All four company fields and all nine answers also get one. No lease may
  // contain a double quote, including one composed from empty inputs.
  for (std::string* field :
       {&quoted.StreetAddress, &quoted.CityStateZip, &quoted.LeaseStart, &quoted.LeaseEnd,
        &quoted.RentDueDay, &quoted.SecurityDeposit, &quoted.PetDeposit, &quoted.PetTypes,
        &quoted.CleaningFee, &quoted.RentAmount}) {
    *field += "\"";
  }
  const CompanyInfo company{"A\"B", "C\"D", "E\"F", "G\"H"};
  const std::string q = "x\"y";
  for (const std::string& lease :
       {ComposeSimpleLease(quoted, company),
        ComposeExtendedLease(quoted, company, {q, q, q, q, q, q, q, q, q}),
        ComposeBlankLease(company), ComposeSimpleLease({}, {})}) {
    EXPECT_EQ(lease.find('"'), std::string::npos);
  }
}

class LeaseCommandTest : public testing::AppFixture {
 protected:
  // The company record is saved through the data layer, not just held in the context, because the
  // commands read it back from there.
  LeaseCommandTest() : AppFixture(QDate(2024, 3, 15)) {
    EXPECT_TRUE(SaveCompanyInfo(context_.Data(), kCompany));
    context_.Buffers() = FullTenant();
  }
  // Windows the commands opened are deleted, so the next test cannot find a leftover FrmLease.
  ~LeaseCommandTest() override { DeleteOpenWindows(); }

  // Looks the final edit window up by its object name in the context.
  FrmLease* FinalEdit() { return context_.Find<FrmLease>("FrmLease"); }
};

TEST_F(LeaseCommandTest, ExtendedLeaseAsksTheNineQuestionsInOrder) {
  const ExtendedLeaseAnswers answers = SomeAnswers();
  // One scripted reply per question, queued in the order the command must ask. A question asked
  // out of order would take the wrong answer, and the final comparison would fail.
  for (const std::string* answer :
       {&answers.period, &answers.begin_date, &answers.end_date, &answers.due_day,
        &answers.late_charge, &answers.returned_check_charge, &answers.occupants, &answers.vehicles,
        &answers.reletting_charge}) {
    dialogs_.PushPrompt(QString::fromStdString(*answer));
  }
  ShowExtendedLease(context_, &main_);
  // Exactly nine prompts: the questions in kExtendedLeaseQuestions order, each titled "Tenvora"
  // and each starting empty.
  ASSERT_EQ(dialogs_.Log().size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(dialogs_.Log()[i].kind, "prompt");
    EXPECT_EQ(dialogs_.Log()[i].text, QString::fromUtf8(kExtendedLeaseQuestions[i]));
    EXPECT_EQ(dialogs_.Log()[i].title, "Tenvora");
    EXPECT_EQ(dialogs_.Log()[i].default_text, "");
  }
  ASSERT_NE(FinalEdit(), nullptr);
  EXPECT_TRUE(FinalEdit()->isVisible());
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeExtendedLease(FullTenant(), kCompany, answers));
}

TEST_F(LeaseCommandTest, CancelledQuestionsAreEmptyAnswers) {
  ShowExtendedLease(context_, &main_);  // nothing scripted: every box is cancelled
  EXPECT_EQ(dialogs_.Log().size(), 9u);
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeExtendedLease(FullTenant(), kCompany, {}));
}

TEST_F(LeaseCommandTest, LandlordComesFromCompanyDatAndAMissingFileLeavesEmptyPlaces) {
  // The company held in the context differs from the saved one. Output that matches kCompany shows
  // the commands reread the saved record.
  context_.Company() = {"Held Name", "", "", ""};
  ShowSimpleLease(context_);
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeSimpleLease(FullTenant(), kCompany));
  ShowBlankLease(context_);
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeBlankLease(kCompany));

  // With the file gone, the landlord is an all-empty CompanyInfo, so the notice address shrinks to
  // "at . Either party".
  std::filesystem::remove(tmp_ / "Company.Dat");
  ShowSimpleLease(context_);
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeSimpleLease(FullTenant(), {}));
  EXPECT_THAT(FinalEdit()->DocumentText(), HasSubstr("or to Lessor at . Either party"));
  ShowBlankLease(context_);
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeBlankLease({}));
  // An empty file gives the same empty landlord for the extended lease.
  tmp_.Write("Company.Dat", "");
  ShowExtendedLease(context_, &main_);
  EXPECT_EQ(FinalEdit()->DocumentText(), ComposeExtendedLease(FullTenant(), {}, {}));
}

TEST_F(LeaseCommandTest, SavedLeaseOpensAgainAsTheSameText) {
  ShowSimpleLease(context_);  // the renter's name was typed with double quotes
  const std::string lease = FinalEdit()->DocumentText();
  const QString path = QString::fromStdString((tmp_ / "lease.Txt").string());
  // SaveAs and Open each take their path from the scripted file dialog. The text is replaced in
  // between, so the reopened text can only come from the file.
  dialogs_.PushFileName(path);
  FinalEdit()->SaveAs();
  FinalEdit()->SetDocumentText("something else");
  dialogs_.PushFileName(path);
  FinalEdit()->Open();
  EXPECT_EQ(FinalEdit()->DocumentText(), lease);
  // Neither saving nor opening raised a message.
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
}

}  // namespace
}  // namespace tenvora
