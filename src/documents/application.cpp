/*
 * Builds the blank residential rental application as CR LF text through DocumentLines and hands it
 * to the Final Edit window in fixed pitch. It reads no program data, so every call gives the same
 * text. The `line` helper follows each line with one blank line. The places that call
 * doc.Line(...).Blank(n) directly leave a wider gap before the next section. Each agreement
 * paragraph is a single line, so the window and the printed page do the wrapping.
 */
#include "documents/application.h"

#include "documents/document_text.h"
#include "documents/frm_lease.h"

namespace tenvora {

std::string ComposeRentalApplication() {
  DocumentLines doc;
  // Every line of the form is followed by one empty line unless noted.
  auto line = [&doc](const char* text) { doc.Line(text).Blank(); };

  // The heading is followed by two blank lines instead of the helper's one.
  doc.Line("RESIDENTIAL RENTAL APPLICATION ").Blank(2);

  line("Date _________________   Date of Move In _____________");
  line("NAME OF APPLICANT_______________________Telephone__________________");
  line("Present Address _________________________________________________");
  line("City, Sate, Zip Code ____________________________________________");
  line("Sex _______________ ");
  line("Marital Status - Married___  Single___  Divorced___ Widowed ___ Separarted___");
  line("Applicant's Social Security No. ________________  Driver's License No. ________________");
  line("Spouse's Social Security No. ___________________  Driver's License No. ________________");
  line("Applicant's Date of Birth ______________  Spouse's Date of Birth ______________");
  line("How many in your family?_____________Children________Any Pets_______________");
  line("How long have you lived at the present address? _________________________");
  line("Name of Present Landlord ______________________________  Telephone ______________");
  line("Applicant's Employer ________________________________  Position ________________");
  line("How Long? ______________  Telephone ______________  Salary ______________");
  line("Spouse's Employer ___________________________________  Position ________________");
  line("How Long? ______________  Telephone ______________  Salary ______________");
  line("Name of Bank ____________________________________________________");
  line("______Checking _______Savings    Account No._________________________");

  line("Additional Personal/Credit Reference");
  line("Name           Relationship      Telephone");
  line("______________ ______________ ______________");
  line("______________ ______________ ______________");
  // The last reference row closes its section with two blank lines.
  doc.Line("______________ ______________ ______________").Blank(2);

  line("List the name, age and relationship of all persons to be occupying residence.");
  // Three writing rows for occupants, each with its own blank line after it; the vehicle list
  // below follows the same pattern.
  for (int row = 0; row < 3; ++row) {
    line("Name ______________________________  Age ______  Relationship ______________");
  }

  line("List all vehicles to be parked on premises by applicant.");
  for (int row = 0; row < 3; ++row) {
    line("Type ______________________  Year ________  License ____________________");
  }

  line("Will you or the other occupants have a pet?  Yes ___  No ___");
  line("Kind, Weight breed and age ______________________________________________");
  line("Why are you leaving your present residence? ______________________________");
  // A second writing line gives the answer above more room.
  line("__________________________________________________________________________");

  line("Have you or your spouce ever been evicted?  Yes ___  No ___");
  line("Have you or your spouce ever broken a rental agreement?  Yes ___  No ___");
  line("Have you or your spouce ever been sued for nonpayment of rent or damages?  Y___ N___");
  line("Have you or your spouce ever been convicted of a felony?  Yes ___  No ___");
  line("Have you or your spouce ever declared bankruptcy?  Yes ___  No ___");

  line("How were you referred to Us? ____________________________________________");
  line("In case of emergency, notify: ___________________________________________");
  // The leading spaces set this line under the emergency contact it belongs to, which only lines
  // up in fixed pitch.
  line("   Home Phone ______________ Work Phone  _______________ ");
  line("In the event of serious illness or death, is the above person authorised to enter");
  // Three blank lines separate the questionnaire from the agreement that follows.
  doc.Line("your residence and remove contents? Yes ___ No ___").Blank(3);

  doc.Line("APPLICATION AGREEMENT").Blank(2);
  // Adjacent string literals join into one line, so each paragraph reaches DocumentLines as one
  // line; a line break inside it would split the paragraph.
  line(
      "This agreement is to be signed by the applicant(s) when the application is handed in, "
      "together with the application fee and the application deposit. Each co-applicant, "
      "other than a spouse, must fill in and sign a separate application.");

  // The numbered clauses each stay one paragraph, so their numbers start a line in the printed
  // form.
  line(
      "1. APPLICATION FEE (NOT REFUNDABLE.)  The application fee pays for checking the "
      "information given in this application, including credit and rental history, and is "
      "not refunded whether or not the application is approved.");
  line(
      "2. APPLICATION DEPOSIT (MAY OR MAY NOT BE REFUNDABLE.)  The application deposit is not "
      "a security deposit. When the application is approved it is applied to the security "
      "deposit required by the lease; otherwise it is refunded or kept as stated below.");
  line(
      "3. APPROVAL WHERE LEASE IS SIGNED IN ADVANCE BY APPLICANT(S).  When the applicant(s) "
      "have signed the lease before approval, the lease takes effect as soon as the Landlord "
      "approves this application and signs the lease.");
  line(
      "4. APPROVAL WHERE LEASE IS NOT YET SIGNED BY APPLICANT(S).  When the lease has not yet "
      "been signed, the applicant(s) shall sign it within three days after being told that "
      "the application has been approved.");
  line(
      "5. REFUND UPON NON-APPROVAL.  When the application is not approved, the application "
      "deposit is refunded in full to the applicant(s).");
  line(
      "6. APPLICANT'S FAILURE TO SIGN.  When the application is approved and the applicant(s) "
      "do not sign the lease within three days after being told of the approval, the "
      "Landlord keeps the application deposit as liquidated damages and may rent the "
      "premises to others.");

  // The holding period here, 3 days, matches the three days given in clauses 4 and 6.
  line(
      "The Landlord holds the premises for the applicant(s), and keeps the deposits paid with "
      "this application, for 3 days after the application is approved; when the lease has not "
      "been signed by then, the deposits are forfeited. Any refund is made only on the "
      "written request of the applicant(s) and is mailed to the address given above.");
  line(
      "The applicant(s) confirm that the information given in this application is true and "
      "complete, understand that false information is grounds for refusing the application "
      "or ending the lease, and authorise the Landlord to check their credit, rental and "
      "employment history and to contact the references given.");

  // The date and signature lines close the form; each is followed by a blank line like the rest.
  line("Date :_______________________________  ");
  line("Applicant :_______________________________");
  // Text() may only be called on an rvalue, so `doc` is moved and hands over its built string.
  return std::move(doc).Text();
}

void ShowRentalApplication(AppContext& context) {
  // Fixed pitch keeps the space-aligned columns, such as Name, Relationship and Telephone, in
  // line, because every letter is then the same width.
  ShowInFinalEdit(context, ComposeRentalApplication(), kRentalApplicationTitle,
                  FinalEditFace::kFixedPitch);
}

}  // namespace tenvora
