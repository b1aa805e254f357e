#pragma once

#include <string_view>

#include "common/csv.h"
#include "reports/deposit_date.h"
#include "reports/past_due.h"
#include "reports/prop_rpt.h"
#include "reports/rent_roll.h"
#include "reports/unit_rpt.h"

namespace tenvora {

// The tabular reports as CSV tables (see common/csv.h), made from the same lines their
// documents print: a header row, one row per line of the report, dates as yyyy-mm-dd (a date
// that does not read as one stays as typed) and amounts as plain signed numbers, as printed
// (the listings' expenses negative), and every text a guarded text cell (CsvTextCell), so no
// name or memo becomes a spreadsheet formula. A closing total of the report is a row of its own,
// its label in the column where the report prints it.

// "ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"; then "Current Balance".
CsvTable TransactionListingCsv(const TransactionListing& listing);

// The expense, income and deposit reports: "Owner" before the listing's columns, each
// owner's rows followed by the owner's total ("Current Balance", or "Deposits Collected").
// The balance report: one row per owner with its figures.
CsvTable OwnerReportsCsv(OwnerReportKind kind, const OwnerReports& reports);

// "Unit ID", "Date Due", "Date Paid", "Amount Due", "Amount Paid", "Paid by", "Purpose"; then
// "Amount Collected For <month>" with the total under "Amount Paid".
CsvTable RentRollCsv(std::string_view month, const RentRollReport& report);

// "Status", "Tenant", "Date", "Amount", "Memo": each payment of the last 30 days ("Paid"),
// then each tenant without one ("Not paid", the name alone).
CsvTable PastDueCsv(const PastDueReport& report);

// "Transaction ID", "Unit", "Kind" ("Paid" or "Refunded"), "Name", "Date", "Amount",
// "Memo".
CsvTable DepositReportCsv(const std::vector<DepositEntry>& entries);

}  // namespace tenvora
