/*
 * Describes the main window's picture buttons in one table and places them on a grid measured in
 * twips. Each entry pairs a MainButton id with its object name, caption with "&" access key,
 * tooltip, SVG resource path and grid cell. MainFrm walks the table to build and place its
 * buttons, and MainButtonFor looks one up by id. MainButtonRect and DecorRect turn grid positions
 * into pixel rectangles through TwipsRect.
 */
#include "shell/main_buttons.h"

#include "shell/picture.h"

namespace tenvora {

const std::array<MainButtonInfo, kMainButtonCount>& MainButtons() {
  using B = MainButton;
  // Built once, on the first call. Entries must stay in the enum's order, because MainButtonFor
  // and MainFrm's buttons_ both index by the enum value. Rows 5 and 6 use only columns 1 to 4,
  // which leaves column 5 there to the decorative picture.
  static const std::array<MainButtonInfo, kMainButtonCount> kButtons = {{
      {B::kTransactions, "transactionsButton", "&Transactions", "Record Expenses and Income",
       ":/icons/transactions.svg", 1, 1},
      {B::kWriteLetter, "writeLetterButton", "&Write a Letter", "Word Processing",
       ":/icons/write_letter.svg", 2, 1},
      {B::kPastDue, "pastDueButton", "Past Due Report", "Determine who still needs to Pay Rent",
       ":/icons/past_due.svg", 3, 1},
      {B::kMailingLabels, "mailingLabelsButton", "&Mailing Labels",
       "Print Mailing Labels for Tenants", ":/icons/mailing_labels.svg", 4, 1},
      {B::kFormerTenants, "formerTenantsButton", "&Former Tenants", "Keep track of Former Tenants",
       ":/icons/former_tenants.svg", 5, 1},
      {B::kUnits, "unitsButton", "&Units", "Start Here!", ":/icons/units.svg", 1, 2},
      {B::kUnitDetails, "unitDetailsButton", "&Unit Details", "Record Additional Unit Info",
       ":/icons/unit_details.svg", 2, 2},
      {B::kRentRoll, "rentRollButton", "Rent R&oll", "Prepare a list of who has and has not paid",
       ":/icons/rent_roll.svg", 3, 2},
      {B::kPhonebook, "phonebookButton", "&Phonebook", "Record your Private Phone List",
       ":/icons/phonebook.svg", 4, 2},
      {B::kVehicles, "vehiclesButton", "Vehicles", "Keep track of Vehicles on Premises",
       ":/icons/vehicles.svg", 5, 2},
      {B::kTenants, "tenantsButton", "T&enants", "Record Tenant Info", ":/icons/tenants.svg", 1, 3},
      {B::kExpiringLeases, "expiringLeasesButton", "&Expiring Leases",
       "Prepares a list of Expiring Leases", ":/icons/expiring_leases.svg", 2, 3},
      {B::kTransactionListings, "transactionListingsButton", "Tr&ansaction Listings",
       "Prepare a listing of all Transactions", ":/icons/transaction_listings.svg", 3, 3},
      {B::kBankDeposits, "bankDepositsButton", "&Bank Deposits", "Record Deposits to Bank",
       ":/icons/bank_deposits.svg", 4, 3},
      {B::kGeneralInfo, "generalInfoButton", "&General Info", "Occupancy Rate, Balance, Etc.",
       ":/icons/general_info.svg", 5, 3},
      {B::kVacancyList, "vacancyListButton", "&Vacancy List", "Prepare a list of Vacancies",
       ":/icons/vacancy_list.svg", 1, 4},
      {B::kExpiredLeases, "expiredLeasesButton", "Expire&d Leases",
       "Prepares a list of Expired Leases", ":/icons/expired_leases.svg", 2, 4},
      {B::kViewRegister, "viewRegisterButton", "View &Register", "Display all Transactions",
       ":/icons/view_register.svg", 3, 4},
      {B::kWorkOrder, "workOrderButton", "&Work Order", "Prepare a Work Order",
       ":/icons/work_order.svg", 4, 4},
      {B::kExit, "exitButton", "E&xit", "End Program", ":/icons/exit.svg", 5, 4},
      {B::kPropertyOwners, "propertyOwnersButton", "&Property Owners", "Set up Property Owners",
       ":/icons/property_owners.svg", 1, 5},
      {B::kLogbook, "logbookButton", "&Logbook", "Record a log of Repairs or other info",
       ":/icons/logbook.svg", 2, 5},
      {B::kTenantList, "tenantListButton", "&Tenant List", "Prepare a list of all Tenants",
       ":/icons/tenant_list.svg", 3, 5},
      {B::kBalanceReport, "balanceReportButton", "&Balance Report", "View Balance",
       ":/icons/balance_report.svg", 4, 5},
      {B::kPropertyReports, "propertyReportsButton", "Property &Reports",
       "Generate Reports for Property Owners", ":/icons/property_reports.svg", 1, 6},
      {B::kQuickReceipt, "quickReceiptButton", "&Quick Receipt", "Prepare a Receipt",
       ":/icons/quick_receipt.svg", 2, 6},
      {B::kDepositList, "depositListButton", "&Deposit List", "Prepare a list of Deposits",
       ":/icons/deposit_list.svg", 3, 6},
      {B::kInvoices, "invoicesButton", "Invoices", "Prepare Invoice", ":/icons/invoices.svg", 4, 6},
  }};
  return kButtons;
}

// Indexes the table by the enum's value, so it relies on entry n carrying the n-th enumerator:
// kRentRoll, the eighth, is entry 7.
const MainButtonInfo& MainButtonFor(MainButton id) {
  return MainButtons()[static_cast<std::size_t>(id)];
}

// Columns and rows count from 1. The caller must keep column within 1..5 and row within 1..6,
// since both arrays are indexed unchecked. For example, column 3, row 2 becomes TwipsRect(3720,
// 840, 1600, 825).
QRect MainButtonRect(int column, int row) {
  return TwipsRect(kMainColumnLeft[column - 1], kMainRowTop[row - 1], kMainButtonWidth,
                   kMainButtonHeight);
}

// Example: the left edge is 6960 + (1600 - 1455) / 2 = 6960 + 72 = 7032 twips, using integer
// division. The top is 3360, so the bottom falls at 4995, close to row 6's bottom at 5025.
QRect DecorRect() {
  // Centred across the column's width, from the top of row 5.
  return TwipsRect(kMainColumnLeft[4] + (kMainButtonWidth - kDecorWidth) / 2, kMainRowTop[4],
                   kDecorWidth, kDecorHeight);
}

}  // namespace tenvora
