#pragma once

namespace tenvora {

class AppContext;
class MainFrm;

// Connects the main window's buttons and menu items to the windows and reports built in the
// other libraries. The main window itself only knows its own commands (setup, About, Show
// Title, Exit); everything else is wired here, in one place.
void ConnectCommands(MainFrm& main_window, AppContext& context);

// Leases, the rental application, tenant notices, occupancy lists (commands_leases.cpp).
void ConnectLeaseCommands(MainFrm& main_window, AppContext& context);
// The transaction, property owner and deposit reports (commands_owner_reports.cpp).
void ConnectOwnerReportCommands(MainFrm& main_window, AppContext& context);
// The Schedule E assistance and tenant balance reports (commands_tax_balance.cpp).
void ConnectTaxAndBalanceCommands(MainFrm& main_window, AppContext& context);
// Bank deposits and the deposit history (commands_bank.cpp).
void ConnectBankCommands(MainFrm& main_window, AppContext& context);
// Unit details, logbooks, work orders, vehicles, phone book, labels (commands_unit_books.cpp).
void ConnectUnitBookCommands(MainFrm& main_window, AppContext& context);
// Invoices and the letter writer (commands_letters.cpp).
void ConnectLetterCommands(MainFrm& main_window, AppContext& context);
// Back up and restore, the help documents and the web page (commands_help.cpp).
void ConnectBackupAndHelpCommands(MainFrm& main_window, AppContext& context);

// File > "&Today..." and "&Recurring Transactions..." (commands_today.cpp).
void ConnectTodayCommands(MainFrm& main_window, AppContext& context);
// File > "&Import Bank Statement..." (commands_bank_import.cpp).
void ConnectBankImportCommands(MainFrm& main_window, AppContext& context);
// Shows the Today window, reading the data again; its rows open the windows that act on them.
void ShowTodayWindow(AppContext& context);

}  // namespace tenvora
