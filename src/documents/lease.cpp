/*
 * Composes three residential leases as plain text and shows each in Final Edit. The simple lease
 * fills its sections from the current tenant's buffers and the landlord's details in Company.Dat.
 * The extended lease uses the same tenant figures plus nine answers asked one after another. The
 * blank lease puts kLeaseWritingLine into every slot so it can be filled in by hand. The extended
 * and blank leases share one text, ComposeExtended, fed through ExtendedValues. Each Show function
 * reads the company file at call time and passes the text and a title to ShowInFinalEdit, which
 * replaces whatever the window held.
 */
#include "documents/lease.h"

#include <QString>
#include <initializer_list>
#include <string_view>

#include "context/app_context.h"
#include "documents/document_text.h"
#include "documents/frm_lease.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "surface/document.h"

namespace tenvora {
namespace {

// The landlord's details as Company.Dat holds them now; what cannot be read stays empty.
CompanyInfo CompanyFromFile(const AppContext& context) {
  // The landlord is read from the file on every call, so each lease uses the details as they stand
  // when it is made. The result of LoadCompanyInfo is not checked.
  CompanyInfo company;
  LoadCompanyInfo(context.Data(), company);
  return company;
}

// The landlord's mailing address for the simple lease: the company's street and city lines.
std::string MailingAddress(const CompanyInfo& landlord) {
  // ", " is added only when both lines have text. "12 Elm St" with "Springfield IL" gives "12 Elm
  // St, Springfield IL", and an empty street gives the city line alone.
  std::string address = Typed(landlord.CompanyAddress);
  if (!address.empty() && !landlord.CompanyCityStateZip.empty()) address += ", ";
  return address + Typed(landlord.CompanyCityStateZip);
}

// A section of the simple lease: heading, blank, its paragraphs (a blank between them), blank.
void Section(DocumentLines& doc, std::string_view heading,
             std::initializer_list<std::string> paragraphs) {
  // Line returns the document, which is why calls chain. A section with two paragraphs adds six
  // lines: heading, blank, first, blank, second, blank. The trailing blank is what separates it
  // from the next section.
  doc.Line(heading).Blank();
  for (const std::string& paragraph : paragraphs) doc.Line(paragraph).Blank();
}

// The values the extended and blank leases put in, already made ready for the text.
struct ExtendedValues {
  std::string renter_name;
  std::string street_address;
  std::string city_state_zip;
  std::string rent_amount;
  std::string security_deposit;
  ExtendedLeaseAnswers answers;
};

// Builds the numbered agreement, one paragraph per clause, each followed by a blank line, then the
// signing block and the landlord's address. The values are concatenated as they are, with no
// trimming or checks, so an empty answer leaves a gap in its sentence.
std::string ComposeExtended(const ExtendedValues& v, const CompanyInfo& company) {
  const ExtendedLeaseAnswers& a = v.answers;
  // Each company field is read through Typed once. The same strings feed the rent paragraph and
  // the closing address block, so the two always agree.
  const std::string company_name = Typed(company.CompanyName);
  const std::string company_address = Typed(company.CompanyAddress);
  const std::string company_csz = Typed(company.CompanyCityStateZip);
  const std::string company_phone = Typed(company.CompanyPhone);

  DocumentLines doc;
  doc.Line("RESIDENTIAL LEASE AGREEMENT");
  // The lambda holds `doc` by reference; every clause goes into the same DocumentLines.
  auto paragraph = [&doc](const std::string& text) { doc.Line(text).Blank(); };

  // Only the renter's name and the company name vary in the parties clause.
  paragraph("1.  PARTIES:  This Lease Agreement is between " + v.renter_name +
            " (Tenants(s)) and " + company_name +
            " (Landlord), whose address  and phone number are shown at the end of this Lease.  "
            "The term 'Tenant' refers to all of the above Tenants unless otherwise indicated.");
  paragraph(
      "2.  LEASED PREMISES.  Landlord leases to Tenant, and Tenant leases from Landlord, the "
      "following property, together with its fixtures and any furnishings listed in the "
      "move-in inventory, hereafter called the 'Leased Premises': located at " +
      v.street_address + ", " + v.city_state_zip +
      " or as described on attached exhibit, for use as a private residence only.");
  // The period and the two dates come from the answers exactly as typed; for example, "twelve (12)
  // months" and "March 1, 2001".
  paragraph(
      "3.  LEASE TERM.  The term of this Lease shall be for a period of " + a.period +
      " beginning on " + a.begin_date + ", and ending on " + a.end_date +
      ".  After that, this Lease renews itself automatically from month to month unless "
      "either party gives the other written notice of termination at least thirty (30) days "
      "before the end of the term or of any month-to-month renewal.  If Landlord cannot "
      "deliver possession on the beginning date because a prior occupant holds over or for "
      "any other reason beyond Landlord's control, Landlord is not liable for the delay, the "
      "rent abates until possession is delivered, and Tenant may cancel this Lease by written "
      "notice if possession is not delivered within ten (10) days after the beginning date.");
  // The text supplies the "$", so the reletting answer is meant as a bare figure: "250" reads
  // "$250".
  paragraph(
      "4.  MOVE-OUT NOTICE AND RELETTING BY LANDLORD.  Tenant shall give Landlord at least "
      "thirty (30) days' written notice before moving out; the notice does not release Tenant "
      "from paying rent for the rest of the Lease term.  If Tenant moves out before the end of "
      "the Lease term, or without the written notice required, Tenant shall pay Landlord a "
      "cost of reletting charge in the amount of $" +
      a.reletting_charge +
      " and other damages and charges to which Landlord is entitled.  The reletting charge is "
      "a liquidated estimate of Landlord's costs of reletting the Leased Premises (advertising, "
      "showing and processing a new tenant); it is not a cancellation fee and does not release "
      "Tenant from paying rent for the rest of the Lease term.");
  // The due-day answer appears twice, once for payment and once for the late charge. An answer of
  // "1st" reads "on or before the 1st day". The late and returned-check charges follow the same
  // bare-figure rule as the reletting charge.
  paragraph(
      "5.  RENT.  Tenant agrees to and shall pay Landlord at " + company_address + ", " +
      company_csz +
      ", or at such other place as designated by Landord in writing, as rent for the Leased "
      "Premises payable in advance and without demand in equal monthly payments of $" +
      v.rent_amount + ", on or before the " + a.due_day +
      " day of each month and continuing thereafter until the total sum shall be paid.  The "
      "prorated rent from the beginning date of this Lease to the first rent due date shall be "
      "paid on or before the beginning date, rent for part of a month being figured by the "
      "day.  If any rental payment is not paid in full on or before the " +
      a.due_day + " day of the month, Tenant agrees to pay a late charge of $" + a.late_charge +
      " per day until the rental payment is paid in full.  Tenant agrees to pay a $" +
      a.returned_check_charge +
      " charge for each returned check, and after one returned check Landlord may require all "
      "further payments in certified funds.  If Tenant keeps a pet in violation of Paragraph "
      "21, Tenant shall pay Landlord a penalty of $5.00 per day for each day the violation "
      "continues, in addition to Landlord's other remedies.");
  // The deposit figure comes from the tenant record, not from the answers; the blank lease puts
  // the writing line here too.
  paragraph(
      "6.  SECURITY DEPOSIT.  Tenant agrees to pay to Landlord on or before the execution "
      "of this Lease the sum of $" +
      v.security_deposit +
      " as a security deposit (Deposit), for the faithful performance of the terms and "
      "conditions of this Lease by Tenant.  The Deposit is not rent, and Tenant may not "
      "apply it to any rent due, the last month's rent included.  No interest shall be "
      "paid on the Deposit.");
  // These clauses refer to one another by number (4, 20, 21 and 32 are named elsewhere in the
  // text). Renumbering or reordering any paragraph means updating those references by hand.
  paragraph(
      "7. DEPOSIT DEDUCTIONS.  Landlord may deduct from the Deposit any of the following "
      "charges owed by Tenant: (i) unpaid rent; (ii) unpaid utilities; (iii) late charges; "
      "(iv) returned check charges; (v) the reletting charge of Paragraph 4; (vi) repair of "
      "damage beyond normal wear and tear; (vii) cleaning under Paragraph 20; (viii) keys, "
      "locks, remote controls and access cards not returned; (ix) removing trash, furniture or "
      "other items left behind; (x) smoke detector batteries and light bulbs not replaced; "
      "(xi) storing or removing abandoned property; (xii) pet damage and pet charges; (xiii) "
      "attorney's fees, court costs and filing fees of any lawful action against Tenant; and "
      "(xiv) any other sum Tenant owes under this Lease.  Landlord shall refund the Deposit, "
      "less lawful deductions and with a written list of them, within thirty (30) days after "
      "Tenant surrenders the Leased Premises and gives Landlord a written forwarding address.");
  paragraph(
      "8.  UTILITIES.  Tenant shall pay for all utilities and services to the Leased Premises, "
      "connection charges and deposits included, and shall keep the electricity, gas and water "
      "on at all times during the Lease term.  Tenant's duty to pay rent continues while a "
      "utility or service is interrupted, unless this Lease ends as provided in Paragraph 32.");
  // The occupant and vehicle limits are the last two of the nine answers that appear in the text,
  // before the reletting charge used earlier.
  paragraph(
      "9.  USE OF LEASED PREMISES.  The Leased Premises shall be used only as a private "
      "dwelling by Tenant and the members of Tenant's immediate family, the number of persons "
      "residing therein not to exceed " +
      a.occupants +
      ".  Tenant shall not permit the Leased Premises or any part thereof to be used for (i) "
      "offensive, noisy, or dangerous activity; (ii) any unlawful purpose; (iii) any business "
      "or commercial purpose; or (iv) any activity that raises the cost of Landlord's "
      "insurance.  Guests may not stay more than seven (7) days in any month without "
      "Landlord's written consent.  Tenant shall not permit more than " +
      a.vehicles +
      " vehicles (including but not limited to automobiles, trucks, recreational vehicles, "
      "trailers, motorcycles and boats) on the Leased Premises unless authorized by Landlord "
      "in writing.  Tenant, Tenant's family and guests shall obey the rules and regulations "
      "of the property given to Tenant, which Landlord may change by written notice.");
  // From here to the end of the numbered clauses the text is fixed; no value is inserted until the
  // special provision lines.
  paragraph(
      "10. RESPONSIBILTY FOR CONDITION OF LEASED PREMISES.  Tenant has inspected the Leased "
      "Premises and accepts them as is, except for conditions that materially affect the "
      "health or safety of ordinary persons.  Within 48 hours after moving in, Tenant shall "
      "note any damage or defect on the move-in inventory form, sign it and return it to "
      "Landlord; the form is not a request for repairs.  Tenant shall keep the Leased Premises "
      "clean and sanitary, dispose of all garbage promptly, replace light bulbs and smoke "
      "detector batteries, keep drains free of stoppage and protect pipes from freezing.  "
      "Tenant shall not, without Landlord's written consent, make alterations, paint, put up "
      "wallpaper, change or add locks, drive nails or screws into walls or woodwork (small "
      "picture nails excepted), or remove Landlord's property from the Leased Premises.");
  paragraph(
      "11.  LIABILITY.  Landlord is not liable to Tenant, Tenant's family or guests for any "
      "injury, damage or loss to person or property caused by other persons, fire, smoke, "
      "water, rain, ice, snow, theft, vandalism, utility interruption or any other cause not "
      "due to Landlord's negligence.  Landlord's insurance does not cover Tenant's belongings; "
      "Tenant should insure them with renter's insurance.");
  paragraph(
      "12.  LANDLORD'S RESPONSIBILITY FOR REPAIRS.  All requests for repairs must be made to "
      "Landlord in writing, except in an emergency (fire, flooding, a gas leak, an electrical "
      "hazard or any other danger to persons or property), which Tenant shall report to "
      "Landlord at once by telephone.  Landlord shall make the repairs that are Landlord's "
      "responsibility within a reasonable time after receiving the request.");
  paragraph(
      "13.  REIMBURSEMENT.  Tenant shall promptly reimburse Landlord for any loss, damage or "
      "cost of repairs or service caused by the negligence or improper use of Tenant, "
      "Tenant's family, guests or pets, including the cost of clearing drains they stop up.");
  paragraph(
      "14.  LANDLORD ACCESS.  Landlord or Landlord's agents may enter the Leased Premises at "
      "reasonable times to inspect them, make repairs, or show them to prospective tenants, "
      "buyers, lenders or insurers, and at any time in an emergency, leaving a written notice "
      "of the entry in the Leased Premises when Tenant is not there.");
  paragraph(
      "15.  DEFAULT BY TENANT.  If Tenant fails to pay rent when due or to comply with any "
      "other term of this Lease, Landlord may end Tenant's right to occupy the Leased Premises "
      "by giving Tenant three (3) days' written notice to vacate.  Tenant shall pay all costs "
      "Landlord incurs because of the default, including reasonable attorney's fees, court "
      "costs and the cost of reletting, and all sums Tenant owes Landlord bear interest at ten "
      "percent (10%) a year from their due date until paid.");
  paragraph(
      "16.  TENANT'S REMEDIES FOR LANDLORD'S FAILURE TO REPAIR OR REMEDY A CONDITION.  "
      "Landlord shall make a diligent effort to repair or remedy a condition that materially "
      "affects the physical health or safety of an ordinary tenant when: (1) Tenant has given "
      "Landlord written notice of the condition; (2) Tenant was not behind in rent when the "
      "notice was given; (3) the condition was not caused by Tenant, Tenant's family or "
      "guests; (4) Landlord has had a reasonable time to make the repair; and (5) Tenant has "
      "given Landlord a second written notice after that time.  Tenant's remedies are those "
      "given by the laws of the state where the Leased Premises are located.");
  paragraph(
      "17.  ACCELERATION.  If Tenant moves out, or removes most of Tenant's belongings, before "
      "the end of the Lease term without paying all rent due, the rent for the rest of the "
      "Lease term becomes due and payable at once, less any rent Landlord receives from "
      "reletting the Leased Premises.");
  paragraph(
      "18.  HOLDOVER.  If Tenant stays in the Leased Premises after this Lease ends without "
      "Landlord's written consent, Tenant shall pay rent for the holdover period at a daily "
      "rate of one thirtieth of the monthly rent, and is liable for all damages Landlord "
      "suffers from the holdover, including the loss of a new tenant.");
  paragraph(
      "19.  CONTRACTUAL LIEN.  All property of Tenant in the Leased Premises, except property "
      "exempt by law, is subject to a contractual lien securing the rent owed to Landlord.  If "
      "the rent is not paid, Landlord may take and store that property and, after thirty (30) "
      "days' written notice to Tenant of the time and place of sale, sell it and apply the "
      "proceeds to the sums Tenant owes.");
  paragraph(
      "20.  CLEANING.  Tenant shall leave the Leased Premises as clean as when Tenant received "
      "them.  If Tenant does not, the reasonable cost of cleaning them, carpet cleaning "
      "included, shall be deducted from the Deposit.");
  paragraph(
      "21.  PETS.  No animal, bird, fish, reptile or other pet of any kind shall be kept in or "
      "about the Leased Premises, even for a short time, without a separate written pet "
      "agreement signed by Landlord.");
  paragraph(
      "22.  FAILURE TO PAY FIRST MONTH'S RENT.  If Tenant does not pay the first month's rent "
      "when due, the rent for the whole Lease term is accelerated and becomes due at once, and "
      "Landlord may end Tenant's right to occupy the Leased Premises.");
  paragraph(
      "23.  RENT INCREASES.  The rent shall not be increased during the Lease term.  After the "
      "term, Landlord may increase the rent, or change any other term of this Lease, by giving "
      "Tenant at least thirty (30) days' written notice.");
  paragraph(
      "24.  ASSIGNMENT AND SUBLETTING AND BINDING NATURE.  Tenant shall not assign this Lease "
      "or sublet the Leased Premises, in whole or in part, without Landlord's prior written "
      "consent.  This Lease binds and benefits the parties and their heirs, executors, "
      "administrators, successors and permitted assigns.");
  paragraph(
      "25.  SUBORDINATION OF LEASE.  This Lease and Tenant's rights under it are subordinate to "
      "all present and future mortgages, deeds of trust and other liens on the Leased Premises "
      "and on the property of which they are a part.");
  paragraph(
      "26.  MILITARY.  If Tenant is or becomes a member of the armed forces on active duty and "
      "receives orders for a permanent change of station, or to deploy for ninety (90) days or "
      "more, Tenant may end this Lease by giving Landlord thirty (30) days' written notice "
      "with a copy of the orders.");
  paragraph(
      "27.  SIGNS.  During the last 90 days of the Lease term, Landlord may place a 'For Sale' "
      "or 'For Lease' sign on the Leased Premises and show them to prospective buyers or "
      "tenants.");
  paragraph(
      "29.  TIME OF ESSENCE.  Time is of the essence of this Lease and of each of its terms; all "
      "rent and other sums shall be paid when due.");
  paragraph(
      "30.  GENERAL.  There are no oral agreements between Landlord and Tenant: this Lease and "
      "any written addendum signed by both are their whole agreement.  Each Tenant is jointly "
      "and severally liable for every obligation of this Lease.  Each Tenant states that he or "
      "she is of legal age to enter into this Lease.");
  // Two writing lines of 204 give room to add handwritten special terms. The width is passed to
  // WritingLine.
  paragraph(
      "31.  SPECIAL PROVISION.  The following special provisions control over any conflicting "
      "term of this Lease: " +
      WritingLine(204) + " " + WritingLine(204));
  paragraph(
      "32.  CONDEMNATION.  If the Leased Premises, or any part of them, are taken by "
      "condemnation or eminent domain, this Lease ends on the date of the taking, rent is due "
      "to that date, and Tenant has no claim to any part of the award.");

  // The two closing notices are plain paragraphs and take the same trailing blank line as the
  // clauses.
  paragraph(
      "THIS LEASE AGREEMENT and any addendum hereto has been executed in multiple copies, one "
      "for Tenant and one or more for the Landlord.");
  paragraph(
      "THIS IS A LEGAL DOCUMENT, READ IT CAREFULLY.  IF YOU DO NOT UNDERSTAND THE EFFECT OF ANY "
      "PART OF THIS AGREEMENT, SEEK COMPETENT LEGAL ADVISE.");
  paragraph("Tenant or Tenants");
  // One line for a signature, the word "Date", then a short line for the date itself. Tenants get
  // four of these lines and the landlord two, each followed by a blank.
  const std::string date_line = WritingLine(33) + "Date" + WritingLine(16);
  for (int i = 0; i < 4; ++i) paragraph(date_line);
  paragraph("Landlord or Landlord's Representative");
  for (int i = 0; i < 2; ++i) paragraph(date_line);

  // The address block is written without blank lines between its entries and ends on the phone
  // line with no blank after it.
  doc.Line("Address and Phone of Landlord or Landlord's Representative:");
  doc.Line(company_address);
  doc.Line(company_csz);
  doc.Line(company_phone);
  // Text is taken from an rvalue, so `doc` must not be used after this line.
  return std::move(doc).Text();
}

}  // namespace

// Every tenant and landlord value goes through Typed before it is spliced in. The lessor and
// lessee names are computed once because they appear both in the opening paragraph and in the
// signing block.
std::string ComposeSimpleLease(const TenantBuffers& tenant, const CompanyInfo& landlord) {
  const std::string lessor = Typed(landlord.CompanyName);
  const std::string lessee = Typed(tenant.RenterName);

  DocumentLines doc;
  // The opening lines are the title, a line holding one space, and the "Persons and Premises"
  // heading followed by a blank.
  doc.Line("RESIDENTIAL LEASE ").Line(" ").Line("Persons and Premises").Blank();
  doc.Line(lessor + ", hereinafter referred to as 'Lessor', hereby leases to " + lessee +
           ", hereinafter referred to as 'Lessee', those certain premises, hereinafter referred "
           "to as 'said premises', and further described as " +
           Typed(tenant.StreetAddress) + ", " + Typed(tenant.CityStateZip) +
           ", on the following terms and conditions:");
  doc.Line(" ");

  // The lease start and end are inserted exactly as the tenant record holds them.
  Section(doc, "Term of Lease",
          {"The term of this lease shall commence at 12:01 A.M. on " + Typed(tenant.LeaseStart) +
           ", and end at 12:01 A.M. on " + Typed(tenant.LeaseEnd) +
           ", unless sooner terminated as provided herein."});
  // The record's RentAmount follows a "$" already in the text, and RentDueDay is followed by "day
  // of each and every month".
  Section(doc, "Rent",
          {"Lessee shall pay to Lessor, without deduction or offset, the sum of $" +
           Typed(tenant.RentAmount) + " per month payable in advance on the " +
           Typed(tenant.RentDueDay) +
           " day of each and every month at the address specified in this lease for the "
           "service of notices on Lessor, or at such other place as Lessor may designate in "
           "writing."});
  // Three record figures fill this section: the security deposit, the pet deposit and the cleaning
  // fee.
  Section(doc, "Deposit",
          {"On execution of this lease, Lessee deposits with Lessor the sum of $" +
           Typed(tenant.SecurityDeposit) + ", plus $" + Typed(tenant.PetDeposit) +
           " for pet deposit if applicable, receipt of which is hereby acknowledged by Lessor, "
           "as security for the full and faithful performance by Lessee of the terms of this "
           "lease, to be returned to Lessee, without interest, when Lessee has surrendered said "
           "premises and performed those terms.  A cleaning fee of $" +
           Typed(tenant.CleaningFee) +
           " shall be retained from the deposit by Lessor upon terminion of lease for a cleaning "
           "fee.  Lessee shall not withhold any rent, or ask that the deposit be applied to any "
           "rent, on the ground that Lessor holds the deposit."});
  // In a multi-paragraph section each list item is its own paragraph, so every lettered or
  // numbered item gets a blank line after it.
  Section(doc, "Condition and Maintenance of Premises",
          {"Lessee has examined said premises and all furnishings and fixtures in them, and "
           "accepts them as clean, in good order and condition, and in good repair.  Lessee "
           "agrees:",
           "(a) To keep said premises and their furnishings and fixtures in good order, "
           "condition and repair, and to return them to Lessor at the end of this lease in the "
           "condition in which they were received, reasonable wear and tear excepted;",
           "(b) To notify Lessor at once of any defect or dangerous condition in said premises, "
           "or in their furnishings, fixtures or equipment, that comes to Lessee's notice;",
           "(c) To reimburse Lessor, on demand, for the cost of any repair to said premises, or "
           "to their furnishings, fixtures or equipment, made necessary by the act or neglect "
           "of Lessee or of Lessee's family, guests or invitees."});
  Section(doc, "Use",
          {"Said premises shall be used only as a residence for a single family, and for no "
           "other purpose.  Lessee shall not use said premises, or permit them to be used:",
           "(1) For any purpose that is unlawful or that violates any law, ordinance or "
           "regulation;",
           "(2) In any way that disturbs, annoys or endangers the neighbors;",
           "(3) In any way that increases the rate of, or makes void, any insurance on said "
           "premises;",
           "(4) For keeping anything flammable, explosive or otherwise hazardous."});
  // The allowed pets end the sentence. An empty PetTypes leaves the sentence ending in "except: ".
  Section(doc, "Pets",
          {"Lessee shall not be keep any pets on said premises except: " + Typed(tenant.PetTypes)});
  Section(doc, "Repairs by Lessor",
          {"Except for damage caused by Lessee or by Lessee's family, guests or invitees, Lessor "
           "shall at Lessor's own cost keep said premises fit for occupation, and shall make the "
           "repairs needed for that purpose within a reasonable time after Lessee's written "
           "notice of them."});
  Section(doc, "Utilities",
          {"Lessee shall pay for all utilities and services supplied to said premises, water, "
           "gas, electricity, telephone and refuse collection included, together with any "
           "deposits required by their suppliers."});
  Section(doc, "Alterations and Improvements",
          {"Lessee shall make no alterations, additions or improvements to said premises "
           "without the prior written consent of Lessor.  Unless Lessor agrees otherwise in "
           "writing, Lessee shall at the end of this lease remove anything so made and restore "
           "said premises to their former condition, at Lessee's cost."});
  Section(doc, "Hold-Harmless Clause",
          {"Lessee shall indemnify Lessor and hold Lessor harmless against all claims, losses "
           "and liabilities for injury to persons or damage to property arising from Lessee's "
           "use of said premises, or from any act or neglect of Lessee or of Lessee's family, "
           "guests or invitees, and against the costs and attorney's fees of defending any such "
           "claim."});
  Section(doc, "Assignment and Subletting",
          {"Lessee shall not assign this lease, or sublet said premises or any part of them, "
           "without the prior written consent of Lessor.  An assignment or subletting without "
           "that consent is void and shall, at the option of Lessor, terminate this lease."});
  Section(doc, "Destruction of Premises",
          {"If said premises are damaged by fire or other casualty not caused by Lessee, Lessor "
           "shall repair them with reasonable speed, and the rent shall abate in proportion to "
           "the part of said premises that cannot be used until the repair is finished.  Lessor "
           "may instead terminate this lease by written notice to Lessee when:",
           "(a) The repair cannot be finished within 30 working days after the damage; or",
           "(b) The damage is not covered by Lessor's insurance."});
  Section(doc, "Default by Lessee",
          {"If Lessee fails to pay any rent when due, or to perform any other term of this "
           "lease, and the default continues for more than 10 days after written notice of it "
           "has been given to Lessee, Lessor may terminate this lease and retake possession of "
           "said premises as the law provides."});
  Section(doc, "Insolvency of Lessee",
          {"An assignment by Lessee for the benefit of creditors, or a judgment against Lessee "
           "that remains unsatisfied for 60 days, is a breach of this lease and shall, at the "
           "option of Lessor, terminate it."});
  Section(doc, "Lessor's Election to Continue During Breach",
          {"Even though Lessee has breached this lease and abandoned said premises, this lease "
           "shall continue in effect for as long as Lessor does not terminate Lessee's right to "
           "possession, and Lessor may enforce all of Lessor's rights under it, including the "
           "right to recover the rent as it becomes due."});
  Section(doc, "Holdover by Lessee",
          {"If Lessee remains in possession of said premises with the consent of Lessor after "
           "this lease ends, a tenancy from month to month arises on the terms of this lease, "
           "which either party may end by giving the other thirty days' written notice."});
  Section(doc, "Acts Constituting Breach by Lessee",
          {"Each of the following is a breach of this lease by Lessee:",
           "(a) The vacating or abandonment of said premises by Lessee;",
           "(b) Failure to pay any rent or other sum due under this lease when due;",
           "(c) Failure to perform any other term of this lease;",
           "(d) An assignment by Lessee for the benefit of creditors;",
           "(e) A petition in bankruptcy filed by or against Lessee, or the appointment of a "
           "receiver of Lessee's property."});
  doc.Blank();  // this section is followed by two blank lines
  Section(
      doc, "Lessor's Remedies for Breach of Lease",
      {"Upon any breach of this lease by Lessee, Lessor may, besides any other remedy the "
       "law gives:",
       "(a) Terminate this lease and Lessee's right to possession by written notice to "
       "Lessee;",
       "(b) Recover from Lessee:", "(1) The rent earned and unpaid when this lease is terminated;",
       "(2) The rent that would have been earned for the rest of the term, less the rent "
       "that Lessee proves could reasonably have been obtained by reletting said premises;",
       "(3) Any other amount needed to make good the loss caused by Lessee's breach, "
       "including the cost of recovering possession and of reletting said premises;",
       "(c) Keep this lease in effect and recover the rent as it becomes due."});
  // The landlord's address for notices comes from MailingAddress, which drops the ", " when either
  // line is empty.
  Section(doc, "Notices",
          {"All notices under this lease shall be in writing and shall be given either in "
           "person or by first-class mail, postage prepaid, addressed to Lessee at the address "
           "of said premises or to Lessor at " +
           MailingAddress(landlord) +
           ". Either party, Lessor or Lessee, may change the address for notices by written "
           "notice to the other."});
  Section(doc, "Attorney's Fees",
          {"If any legal action is brought to enforce this lease, or because of a breach of it, "
           "the prevailing party shall recover reasonable attorney's fees and costs from the "
           "other party."});
  Section(doc, "Binding on Heirs and Successors",
          {"This lease binds and benefits the heirs, executors, administrators, successors and "
           "assigns of the parties; nothing in this section is Lessor's consent to any "
           "assignment of this lease or subletting of said premises."});
  Section(doc, "Time of the Essence",
          {"Time is of the essence of this lease and of each of its terms and conditions."});
  Section(doc, "Waiver",
          {"A waiver by Lessor of any breach of this lease is not a waiver of any later breach of "
           "the same or of any other term, and Lessor's acceptance of rent is not a waiver of "
           "any breach other than the failure to pay that rent."});
  Section(doc, "Sole and Only Agreement",
          {"This lease is the sole and only agreement between Lessor and Lessee about said "
           "premises; any agreement or representation not set out in it is of no effect."});

  // Together with the last section's own trailing blank, this leaves three blank lines before the
  // signing block.
  doc.Blank(2);
  doc.Line("Executed on ___________________________, 20____, at ").Blank();
  doc.Line("________________________, _________________.").Blank(3);
  doc.Line("LESSOR: ___________________________________________________");
  // The lessor's name goes under the signature line, and three blank lines separate it from the
  // lessee's line.
  doc.Line(lessor).Blank(3);
  doc.Line("LESSEE: __________________________");
  doc.Line(lessee);
  return std::move(doc).Text();
}

// All nine questions are always asked; a cancelled prompt only leaves its answer empty and does
// not stop the rest. The questions come from kExtendedLeaseQuestions in index order.
ExtendedLeaseAnswers AskExtendedLeaseQuestions(Dialogs& dialogs, QWidget* parent) {
  std::string answers[9];
  for (int i = 0; i < 9; ++i) {
    answers[i] = S(dialogs
                       .Prompt(parent, QString::fromUtf8(kExtendedLeaseQuestions[i]),
                               QStringLiteral("Tenvora"), {})
                       .value_or(QString()));
  }
  // The aggregate fills ExtendedLeaseAnswers in member order: period, begin_date, end_date,
  // due_day, late_charge, returned_check_charge, occupants, vehicles, reletting_charge. Question i
  // must ask for the member in that position.
  return {answers[0], answers[1], answers[2], answers[3], answers[4],
          answers[5], answers[6], answers[7], answers[8]};
}

std::string ComposeExtendedLease(const TenantBuffers& tenant, const CompanyInfo& company,
                                 const ExtendedLeaseAnswers& answers) {
  // The answers are left empty here and filled on the next statement, so the tenant fields and the
  // answers are prepared separately.
  ExtendedValues values{Typed(tenant.RenterName),      Typed(tenant.StreetAddress),
                        Typed(tenant.CityStateZip),    Typed(tenant.RentAmount),
                        Typed(tenant.SecurityDeposit), {}};
  const ExtendedLeaseAnswers& a = answers;
  // Each answer goes through Typed in the same member order as the struct, so swapping two entries
  // here would swap them in the lease text.
  values.answers = {Typed(a.period),    Typed(a.begin_date),  Typed(a.end_date),
                    Typed(a.due_day),   Typed(a.late_charge), Typed(a.returned_check_charge),
                    Typed(a.occupants), Typed(a.vehicles),    Typed(a.reletting_charge)};
  return ComposeExtended(values, company);
}

std::string ComposeBlankLease(const CompanyInfo& company) {
  // Every slot, including those after a "$", gets the same writing line, so the blank lease reads
  // "$" followed by a line to write on. Only the company's details are filled in.
  const std::string blank = kLeaseWritingLine;
  ExtendedValues values{blank, blank, blank, blank, blank, {}};
  values.answers = {blank, blank, blank, blank, blank, blank, blank, blank, blank};
  return ComposeExtended(values, company);
}

std::string LeaseTitle(const TenantBuffers& tenant, std::string_view unit_id) {
  // The title uses the renter name as stored, not passed through Typed, together with the unit id
  // supplied by the caller.
  return JoinTitle({"Lease", tenant.RenterName, unit_id});
}

void ShowSimpleLease(AppContext& context, std::string_view unit_id) {
  // The buffers hold the tenant currently loaded. No face is given, so Final Edit shows the lease
  // in the proportional face.
  ShowInFinalEdit(context, ComposeSimpleLease(context.Buffers(), CompanyFromFile(context)),
                  LeaseTitle(context.Buffers(), unit_id));
}

void ShowExtendedLease(AppContext& context, QWidget* parent, std::string_view unit_id) {
  // The tenant and the company are captured before the nine prompts, and the same tenant copy
  // feeds both the lease text and its title.
  const TenantBuffers tenant = context.Buffers();
  const CompanyInfo company = CompanyFromFile(context);
  const ExtendedLeaseAnswers answers = AskExtendedLeaseQuestions(context.dialogs(), parent);
  ShowInFinalEdit(context, ComposeExtendedLease(tenant, company, answers),
                  LeaseTitle(tenant, unit_id));
}

void ShowBlankLease(AppContext& context) {
  // The blank lease names no tenant, so it takes a fixed title instead of LeaseTitle.
  ShowInFinalEdit(context, ComposeBlankLease(CompanyFromFile(context)), kBlankLeaseTitle);
}

}  // namespace tenvora
