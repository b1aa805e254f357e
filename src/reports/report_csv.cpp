/*
 * Converts finished report results into CSV tables: a header row, one row per item, and closing
 * rows that carry totals. Text goes through CsvTextCell, dates through CsvDateText and money
 * through CsvAmount, so every table formats its cells the same way.
 */
#include "reports/report_csv.h"

#include <string>

namespace tenvora {

namespace {

// Gives the seven cells in kListingHeader's column order, with the number written as plain digits.
CsvRow ListingCells(const ListingRow& row) {
  return {std::to_string(row.number), CsvDateText(row.date), CsvTextCell(row.payee),
          CsvAmount(row.amount),      CsvTextCell(row.unit), CsvTextCell(row.category),
          CsvTextCell(row.memo)};
}

const CsvRow kListingHeader = {"ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"};

}  // namespace

CsvTable TransactionListingCsv(const TransactionListing& listing) {
  CsvTable table{kListingHeader, {}};
  for (const ListingRow& row : listing.rows) table.rows.push_back(ListingCells(row));
  // The balance label sits in the Payee column and the amount in the Amount column, so the row
  // lines up under the header.
  table.rows.push_back({"", "", "Current Balance", CsvAmount(listing.balance), "", "", ""});
  return table;
}

CsvTable OwnerReportsCsv(OwnerReportKind kind, const OwnerReports& reports) {
  CsvTable table;
  // A balance report gives one row per owner, and the period balance is income minus expenses. For
  // example, 800.00 income and 300.00 expenses give 500.00.
  if (kind == OwnerReportKind::kBalance) {
    table.header = {"Owner",
                    "Expenses This Period",
                    "No. of Expense Items",
                    "Income This Period",
                    "No. of Income Items",
                    "Period Balance"};
    for (const OwnerReport& report : reports.reports) {
      table.rows.push_back({CsvTextCell(report.owner), CsvAmount(report.expenses),
                            std::to_string(report.expense_items), CsvAmount(report.income),
                            std::to_string(report.income_items),
                            CsvAmount(report.income - report.expenses)});
    }
    return table;
  }
  // Listing kinds put an Owner column before the listing header, and each row starts with its
  // owner's name. After each owner's rows comes a row with a label in the Payee column and the
  // total under Amount, so owners stay apart within one table.
  table.header = {"Owner"};
  table.header.insert(table.header.end(), kListingHeader.begin(), kListingHeader.end());
  // Deposit reports label their total "Deposits Collected"; expense and income reports label it
  // "Current Balance".
  const std::string label =
      kind == OwnerReportKind::kDeposit ? "Deposits Collected" : "Current Balance";
  for (const OwnerReport& report : reports.reports) {
    for (const ListingRow& row : report.rows) {
      CsvRow cells = ListingCells(row);
      cells.insert(cells.begin(), CsvTextCell(report.owner));
      table.rows.push_back(std::move(cells));
    }
    table.rows.push_back(
        {CsvTextCell(report.owner), "", "", label, CsvAmount(report.total), "", "", ""});
  }
  return table;
}

CsvTable RentRollCsv(std::string_view month, const RentRollReport& report) {
  CsvTable table{
      {"Unit ID", "Date Due", "Date Paid", "Amount Due", "Amount Paid", "Paid by", "Purpose"}, {}};
  for (const RentRollEntry& entry : report.entries) {
    // Amount Due is stored text rather than Money, so it goes through CsvTypedAmount.
    table.rows.push_back({CsvTextCell(entry.unit_id), CsvTextCell(entry.date_due),
                          CsvDateText(entry.date_paid), CsvTypedAmount(entry.amount_due),
                          CsvAmount(entry.amount_paid), CsvTextCell(entry.paid_by),
                          CsvTextCell(entry.purpose)});
  }
  // The total row puts its label in the Unit ID column and the total in the Amount Paid column.
  table.rows.push_back(
      {"Amount Collected For " + std::string(month), "", "", "", CsvAmount(report.total), "", ""});
  return table;
}

CsvTable PastDueCsv(const PastDueReport& report) {
  CsvTable table{{"Status", "Tenant", "Date", "Amount", "Memo"}, {}};
  // Paid payments come first, then one row for each unpaid name with date, amount and memo left
  // empty.
  for (const PastDuePayment& payment : report.payments) {
    table.rows.push_back({"Paid", CsvTextCell(payment.paid_by), CsvDateText(payment.date),
                          CsvAmount(payment.amount), CsvTextCell(payment.memo)});
  }
  for (const std::string& name : report.not_paid) {
    table.rows.push_back({"Not paid", CsvTextCell(name), "", "", ""});
  }
  return table;
}

CsvTable DepositReportCsv(const std::vector<DepositEntry>& entries) {
  CsvTable table{{"Transaction ID", "Unit", "Kind", "Name", "Date", "Amount", "Memo"}, {}};
  for (const DepositEntry& entry : entries) {
    // A unit of exactly one blank becomes an empty cell; any other unit is written as text.
    std::string unit = entry.unit == " " ? std::string() : CsvTextCell(entry.unit);
    // The received flag selects "Paid", otherwise "Refunded".
    table.rows.push_back({std::to_string(entry.number), std::move(unit),
                          entry.received ? "Paid" : "Refunded", CsvTextCell(entry.name),
                          CsvDateText(entry.date), CsvAmount(entry.amount),
                          CsvTextCell(entry.memo)});
  }
  return table;
}

}  // namespace tenvora
