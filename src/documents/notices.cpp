/*
 * Composes six tenant letters as plain text and drives them from the tenants window's menu. Each
 * composer adds a fixed sequence of lines to a DocumentLines, splicing in tenant fields and
 * answers, and does no I/O, so it can be called directly with fixed answers. BuildNotice asks a
 * letter's questions through Dialogs in a fixed order and passes the answers to that letter's
 * composer. ShowNotice takes the company, today's date and the dialogs from AppContext, builds the
 * letter and opens it in Final Edit with a face chosen per letter. Only the five-day notice checks
 * an answer: its amount is read by FiveDayAmount and asked again until it is a positive sum or
 * empty.
 */
#include "documents/notices.h"

#include <QString>

#include "common/format.h"
#include "common/typed_number.h"
#include "context/app_context.h"
#include "documents/document_text.h"
#include "documents/frm_lease.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "surface/document.h"

namespace tenvora {
namespace {

// No punctuation follows the name. Most letters append a comma, but the change-of-locks notice
// uses the bare greeting.
std::string Dear(const TenantRecord& tenant) { return "Dear " + Typed(tenant.RenterName); }

// "             1.  Carpets ____...": the writing lines all end in the same column.
std::string DamageLine(std::string_view item) {
  // The prefix is 13 spaces, the item and one space, and the underscores run up to column 60. "1.
  // Carpets" is 11 characters, so the prefix is 25 long and WritingLine is asked for 35.
  constexpr std::size_t kEndColumn = 60;
  std::string line = std::string(13, ' ') + std::string(item) + " ";
  line += WritingLine(static_cast<int>(kEndColumn - line.size()));
  return line;
}

}  // namespace

// Takes no answers. The only tenant value it uses besides the name is SecurityDeposit, shown as
// dollars when it reads as a number and as typed otherwise.
std::string ComposeDepositWitholding(const TenantRecord& tenant, Date today) {
  DocumentLines doc;
  doc.Line(LetterDate(today)).Blank();
  doc.Line(Dear(tenant) + ",").Blank();
  doc.Line(
         "     This letter is to advise you of reasons for deductions from, or non-refund of, "
         "the deposit that you had made pertaining to your lease.")
      .Blank();
  doc.Line("Deposit (Amount) :" + DollarsOrTyped(tenant.SecurityDeposit)).Blank();
  doc.Line("[  ]  Forfeited completely due to:").Blank();
  doc.Line("       [  ] Lack of 30-day written notice of move.").Blank();
  // Blank(n) adds n empty lines. The three here set the withheld-amounts block apart from the
  // forfeiture block.
  doc.Line("       [  ] Failure to complete term of lease.").Blank(3);
  doc.Line("[  ] The following amounts withheld due to:");
  doc.Line("       [  ] Unpaid rent. _____________________").Blank();
  doc.Line("       [  ] Failure to turn in keys _________________").Blank();
  doc.Line("       [  ] Premises left dirty _____________________").Blank();
  doc.Line("       [  ] Damage beyond wear and tear:");
  // The numbers are part of the strings, so adding or reordering an item means renumbering the
  // text by hand. Every line gets the same end column from DamageLine.
  for (const char* item : {"1.  Carpets", "2.  Appliances", "3.  Walls or Doors", "4.  Other",
                           "5.  Pet damage", "6.  Other"}) {
    doc.Line(DamageLine(item));
  }
  doc.Blank(3);
  doc.Line("TOTAL DEDUCTED ________________").Blank();
  doc.Line("REFUND         ________________ (Check Number________)").Blank(3);
  doc.Line(WritingLine(25));
  doc.Line("Owner");
  return std::move(doc).Text();
}

// The increase goes through DollarsOrTyped; the effective date and signer appear as typed. A
// cancelled question leaves an empty gap in its sentence, not an error.
std::string ComposeRentIncrease(const TenantRecord& tenant, std::string_view company_name,
                                Date today, const RentIncreaseAnswers& answers) {
  DocumentLines doc;
  doc.Line(LetterDate(today)).Blank();
  doc.Line(Dear(tenant) + ",").Blank();
  doc.Line(
         "    Over the past year we have made a number of improvements to your residence and "
         "to the property around it, and we hope that you have enjoyed them as much as we "
         "have enjoyed providing them.")
      .Blank();
  // Both sentences form one line, so one paragraph. The second sentence opens with four spaces,
  // the same indent the paragraphs use.
  doc.Line(
         "    The cost of these improvements, together with rising property taxes and "
         "insurance, has made it necessary for us to raise the rent." +
         std::string("    The rent increase on your rent will be ") +
         DollarsOrTyped(answers.increase) + " a month beginning " + Typed(answers.effective_date) +
         ".")
      .Blank();
  doc.Line(
         "    We work hard to keep our rents affordable, and this increase has been kept as "
         "small as we could make it.  Thank you for being a valued tenant.")
      .Blank(2);
  doc.Line("Sincerely yours,").Blank(3);
  doc.Line(Typed(answers.signer));
  doc.Line(Typed(company_name));
  return std::move(doc).Text();
}

// A formatted number is tried first. If it parses, it counts only when above zero, so a parsed
// "-200" or "0" is refused here and never reaches the digit scan below.
std::optional<Money> FiveDayAmount(std::string_view answer) {
  if (const std::optional<Money> typed = ParseTypedNumber(answer); typed) {
    if (*typed > Money()) return typed;
    return std::nullopt;
  }
  // The fallback skips leading spaces and tabs only; any other leading character leaves the digit
  // string empty.
  std::size_t at = 0;
  while (at < answer.size() && (answer[at] == ' ' || answer[at] == '\t')) ++at;
  std::string digits;
  // A value of -1 means no decimal point has been seen yet. The first '.' records how many digits
  // came before it, and a second '.' ends the scan. "12.5.3" gives digits "125" with 2 whole
  // digits, which is 12.5.
  int64_t whole_digits = -1;
  for (; at < answer.size(); ++at) {
    const char c = answer[at];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '.' && whole_digits < 0) {
      whole_digits = static_cast<int64_t>(digits.size());
    } else {
      break;
    }
  }
  // With no decimal point every digit is whole: "12abc" gives digits "12" with 2 whole digits,
  // which is 12.
  if (whole_digits < 0) whole_digits = static_cast<int64_t>(digits.size());
  const Money amount = Money::FromDecimalDigits(false, digits, whole_digits);
  // Only a positive sum is returned. On nullopt, BuildNotice shows FiveDayAmountMessage and asks
  // again.
  if (amount > Money()) return amount;
  return std::nullopt;
}

// Five calendar days after today, computed with AddDays. The notice prints this date as its
// payment deadline.
Date FiveDayDeadline(Date today) { return AddDays(today, 5); }

std::string FiveDayAmountMessage(std::string_view answer) {
  return "You need to enter the amount as just numbers and a decimal such as 200.50. The amount "
         "you entered (" +
         std::string(answer) + ") can not be processed.";
}

// The amount is already a validated Money, so it is always formatted as "$0.00". The deadline
// comes from today, not from any answer.
std::string ComposeFiveDayNotice(const TenantRecord& tenant, std::string_view company_name,
                                 Date today, const FiveDayAnswers& answers) {
  DocumentLines doc;
  doc.Line(LetterDate(today)).Blank();
  doc.Line("To " + Typed(tenant.RenterName)).Blank(2);
  doc.Line("YOU ARE HEREBY NOTIFIED, That there is now due the sum of " +
           FormatMoney(answers.amount, "$0.00") + " being rent for the premises situated in " +
           Typed(tenant.StreetAddress) + ", " + Typed(tenant.CityStateZip))
      .Blank(2);
  doc.Line(
         "AND YOU ARE FURTHER NOTIFIED, that payment of said sum so due, has been and is hereby "
         "demanded of you, and unless payment thereof is made on or before " +
         LetterDate(FiveDayDeadline(today)) + ", your Lease of said premises will be terminated.")
      .Blank(2);
  doc.Line(
         "Only payment in full of the rent demanded in this notice will waive the Landlord's "
         "right to terminate your Lease under this notice, unless the Landlord agrees in "
         "writing to accept a partial payment.")
      .Blank(2);
  doc.Line(Typed(answers.signer) + " is hereby authorized to receive said rent, so due.").Blank(2);
  doc.Line("    ");
  doc.Line("    ");
  doc.Line(WritingLine(28));
  doc.Line("Agent for " + Typed(company_name));
  return std::move(doc).Text();
}

// The vacate date is placed in the text as typed; nothing checks that it is a date.
std::string ComposeTermination(const TenantRecord& tenant, Date today,
                               std::string_view vacate_date) {
  DocumentLines doc;
  doc.Line(LetterDate(today)).Blank();
  doc.Line(Dear(tenant) + ",").Blank();
  doc.Line("     Your rights of occupancy and possession are hereby terminated.").Blank();
  doc.Line(
         "     Demand for possession is hereby made.  You are hereby given notice to vacate the "
         "premises on or before midnight " +
         Typed(vacate_date) +
         ", which is at least one day from the delivery of this notice.  By that time all "
         "persons living in the premises, and all of their property, must be removed from the "
         "premises and from any storage areas that go with them.")
      .Blank();
  doc.Line(
         "     If you fail to vacate the premises by that time, legal action for eviction will "
         "be filed against you before the Justice of the Peace.  Any delay by the Landlord in "
         "filing suit is not a waiver of the Landlord's rights under this notice.")
      .Blank();
  doc.Line(
         "     If a judgment for possession is rendered against you, a writ of restitution may "
         "be issued and executed by the constable, and your property will then be removed "
         "from the premises or stored at your expense.")
      .Blank(3);
  // Each caption sits under its own 29-character writing line and is followed by one empty line.
  for (const char* caption :
       {"Signature of Owner's Representative", "Date notice was hand-delivered or mailed.",
        "Address of leased premises."}) {
    doc.Line(WritingLine(29));
    doc.Line(caption).Blank();
  }
  return std::move(doc).Text();
}

// The greeting has no comma. The three answers are filled in above their captions, and the two
// signatures get blank writing lines to sign by hand.
std::string ComposeChangeOfLocks(const TenantRecord& tenant, Date today,
                                 const ChangeOfLocksAnswers& answers) {
  DocumentLines doc;
  doc.Line("NOTICE OF CHANGE OF LOCKS").Blank();
  doc.Line(LetterDate(today)).Blank();
  doc.Line(Dear(tenant)).Blank();
  doc.Line(
         "     Your rent is delinquent.  As the property code of this state allows, the "
         "management has therefore changed the door lock of your dwelling.")
      .Blank();
  doc.Line(
         "     As required by law, you may obtain a key to the door lock at any hour from the "
         "person at the address designated below.")
      .Blank();
  doc.Line(
         "     This notice has been posted on your front door.  Please make arrangements to "
         "pay your rent when you pick up the key.")
      .Blank(3);
  doc.Line(WritingLine(26));
  doc.Line("Signature of owner's representative who posted notice").Blank();
  doc.Line(Typed(answers.key_holder));
  doc.Line("Name of person from whom key may be obtained").Blank();
  doc.Line(Typed(answers.key_address));
  doc.Line("Address where key may be obtained").Blank();
  doc.Line(Typed(answers.posting_date));
  doc.Line("Date of posting notice on resident's front door").Blank();
  doc.Line(WritingLine(26));
  doc.Line("Signature of witness to posting of notice on door").Blank();
  return std::move(doc).Text();
}

// Unlike the other letters, the date is written as "mm/dd/yyyy" through FormatDate, not
// LetterDate. The "$" before the owed amount is literal text, and the answer follows it as typed.
std::string ComposeContractualLien(const TenantRecord& tenant, std::string_view company_name,
                                   Date today, const ContractualLienAnswers& answers) {
  DocumentLines doc;
  doc.Line("NOTICE OF EXERCISE OF CONTRACTUAL LIEN");
  doc.Line("(pursuant to lease authority)").Blank();
  doc.Line("Date :" + FormatDate(today, "mm/dd/yyyy")).Blank();
  doc.Line("Re:  Lease between " + Typed(company_name) + " and " + Typed(tenant.RenterName))
      .Blank();
  doc.Line(Dear(tenant) + ",");
  doc.Line("    Your rent is delinquent under the terms of your lease contract.  You now owe $" +
           Typed(answers.owed) + " for the following rental period(s): " +
           Typed(answers.period_from) + " through " + Typed(answers.period_to) + ". ")
      .Blank();
  doc.Line(
         "    Under the contractual lien that your lease gives the Landlord, the Landlord has "
         "taken possession of non-exempt personal property from your dwelling.  Courts have "
         "upheld a landlord's lien of this kind where, as here, it is written in the lease.")
      .Blank();
  doc.Line(
         "    A written inventory of the property taken, signed by two persons, has been left "
         "in your dwelling.  The property will be stored, and unless the delinquent rent is "
         "paid it may be sold after thirty days' written notice to you.  On payment in full "
         "of the rent owed, the property will be returned to you.")
      .Blank();
  doc.Line(
         "    Please contact the undersigned owner's representative so that we may resolve "
         "this matter amicably.")
      .Blank();
  doc.Line(WritingLine(28));
  doc.Line("Signature, Owner's Representative ").Blank(2);
  doc.Line(WritingLine(28));
  doc.Line("Witness").Blank(2);
  doc.Line(WritingLine(28));
  doc.Line("Date");
  doc.Line("[  ] Hand Delivered");
  doc.Line("[  ] Mailed to (  ) Resident or (  ) Leased Premises").Blank();
  doc.Line("Contact Phone : " + Typed(answers.phone)).Blank();
  doc.Line("Written Inventory: ");
  return std::move(doc).Text();
}

// Each letter's questions are asked one statement at a time, so they always appear in the order of
// the assignments below.
std::optional<std::string> BuildNotice(Notice which, const TenantRecord& tenant,
                                       const CompanyInfo& company, Date today, Dialogs& dialogs,
                                       QWidget* parent) {
  // Every question: the program's name as title, no default; a cancel is an empty answer.
  auto ask = [&](const char* question) {
    // Prompt's result is optional; a cancel becomes an empty QString. S converts that to an empty
    // std::string, which the composers print as a blank.
    return S(dialogs.Prompt(parent, QString::fromUtf8(question), QStringLiteral("Tenvora"), {})
                 .value_or(QString()));
  };
  switch (which) {
    case Notice::kDepositWitholding:
      return ComposeDepositWitholding(tenant, today);
    case Notice::kRaiseRent: {
      RentIncreaseAnswers answers;
      answers.increase = ask(kRaiseRentIncreaseQuestion);
      answers.effective_date = ask(kRaiseRentDateQuestion);
      answers.signer = ask(kSignerQuestion);
      return ComposeRentIncrease(tenant, company.CompanyName, today, answers);
    }
    case Notice::kFiveDayNotice: {
      FiveDayAnswers answers;
      // The loop has two exits: an empty answer, whether cancelled or blank, abandons the letter,
      // and a positive sum breaks out. Any other answer shows the refusal message and asks the
      // same question again.
      while (true) {
        const std::string answer = ask(kAmountDueQuestion);
        if (answer.empty()) return std::nullopt;
        if (const std::optional<Money> amount = FiveDayAmount(answer)) {
          answers.amount = *amount;
          break;
        }
        dialogs.Message(parent, Q(FiveDayAmountMessage(answer)));
      }
      answers.signer = ask(kSignerQuestion);
      // An empty signer also abandons the five-day notice, so no notice goes out without an
      // authorized name.
      if (answers.signer.empty()) return std::nullopt;
      return ComposeFiveDayNotice(tenant, company.CompanyName, today, answers);
    }
    case Notice::kTermination:
      // The termination letter asks a single question, inline.
      return ComposeTermination(tenant, today, ask(kVacateDateQuestion));
    case Notice::kChangeOfLocks: {
      ChangeOfLocksAnswers answers;
      answers.key_holder = ask(kKeyHolderQuestion);
      answers.key_address = ask(kKeyAddressQuestion);
      answers.posting_date = ask(kPostingDateQuestion);
      return ComposeChangeOfLocks(tenant, today, answers);
    }
    case Notice::kContractualLien: {
      ContractualLienAnswers answers;
      answers.owed = ask(kOwedQuestion);
      answers.period_from = ask(kPeriodFromQuestion);
      answers.period_to = ask(kPeriodToQuestion);
      answers.phone = ask(kPhoneQuestion);
      return ComposeContractualLien(tenant, company.CompanyName, today, answers);
    }
  }
  // Reached only when `which` holds a value outside the enum. The caller then shows nothing.
  return std::nullopt;
}

// For a value outside the enum, the kind stays empty and the title holds only the tenant name.
std::string NoticeTitle(Notice which, const TenantRecord& tenant) {
  const char* kind = "";
  switch (which) {
    case Notice::kDepositWitholding:
      kind = "Deposit Withholding";
      break;
    case Notice::kRaiseRent:
      kind = "Rent Increase";
      break;
    case Notice::kFiveDayNotice:
      kind = "Five Day Notice";
      break;
    case Notice::kTermination:
      kind = "Notice to Terminate";
      break;
    case Notice::kChangeOfLocks:
      kind = "Notice of Change of Locks";
      break;
    case Notice::kContractualLien:
      kind = "Notice of Contractual Lien";
      break;
  }
  // The tenant name goes into the title as it stands, without the Typed conversion the letters
  // apply.
  return JoinTitle({kind, tenant.RenterName});
}

// The clock's Today is converted with ToDate before it reaches the composers, which all take a
// Date.
void ShowNotice(AppContext& context, Notice which, const TenantRecord& tenant, QWidget* parent) {
  const std::optional<std::string> letter = BuildNotice(
      which, tenant, context.Company(), ToDate(context.clock().Today()), context.dialogs(), parent);
  // The damage lines of a withholding stand in columns made of spaces.
  const FinalEditFace face = which == Notice::kDepositWitholding ? FinalEditFace::kFixedPitch
                                                                 : FinalEditFace::kProportional;
  // On nullopt nothing is shown, and Final Edit keeps its current text and unsaved edits.
  if (letter) ShowInFinalEdit(context, *letter, NoticeTitle(which, tenant), face);
}

}  // namespace tenvora
