#pragma once

#include <QRect>
#include <array>

namespace tenvora {

// The 28 picture buttons of the main window, in grid order (row by row).
enum class MainButton {
  kTransactions,
  kWriteLetter,
  kPastDue,
  kMailingLabels,
  kFormerTenants,
  kUnits,
  kUnitDetails,
  kRentRoll,
  kPhonebook,
  kVehicles,
  kTenants,
  kExpiringLeases,
  kTransactionListings,
  kBankDeposits,
  kGeneralInfo,
  kVacancyList,
  kExpiredLeases,
  kViewRegister,
  kWorkOrder,
  kExit,
  kPropertyOwners,
  kLogbook,
  kTenantList,
  kBalanceReport,
  kPropertyReports,
  kQuickReceipt,
  kDepositList,
  kInvoices,
};

inline constexpr int kMainButtonCount = 28;

struct MainButtonInfo {
  MainButton id;
  const char* object_name;
  const char* caption;
  const char* tooltip;
  const char* picture;  // resource path
  int column;           // 1..5
  int row;              // 1..6
};

const std::array<MainButtonInfo, kMainButtonCount>& MainButtons();
const MainButtonInfo& MainButtonFor(MainButton id);

// The grid in twips: every button is 1600 x 825 at its column's left and row's top.
inline constexpr std::array<int, 5> kMainColumnLeft = {480, 2100, 3720, 5340, 6960};
inline constexpr std::array<int, 6> kMainRowTop = {0, 840, 1680, 2520, 3360, 4200};
inline constexpr int kMainButtonWidth = 1600;
inline constexpr int kMainButtonHeight = 825;
// The decorative picture sits in column 5, row 5 and reaches down over row 6.
inline constexpr int kDecorWidth = 1455;
inline constexpr int kDecorHeight = 1635;

// A grid cell (column 1..5, row 1..6) in pixels.
QRect MainButtonRect(int column, int row);
QRect DecorRect();

}  // namespace tenvora
