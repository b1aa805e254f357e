#pragma once

// What the crash writer stores, so that the checker can tell a whole change from a torn one:
// transaction n at version v has payee "T<n> v<v>", amount n × 100 + v ten-thousandths and
// unit link "L<n>v<v>"; a voided one keeps its link and has "VOIDED : T<n> v<v>". The record
// file RentUnit.Dat at generation g holds g % 40 + 1 records, each naming g.
//
// The deposit and move-out crash run: deposit k is dated "D<k>" and has k % 3 checks, check i
// of it (from 1) being "<k>.<i>"; so Deposit.Lst must hold D1 … Dm in order and Checks.Lst
// exactly the checks of those m deposits. Tenants are named "R<g>" for g = 1, 2, …; each
// name ever used stands exactly once in RentInfo.Dat (living there) or OldRent.dat (moved
// out), never in both and never twice.
#include <string>

#include "data/record_file.h"
#include "data/register.h"

namespace tenvora::crash {

inline std::string Payee(int n, int v) {
  return "T" + std::to_string(n) + " v" + std::to_string(v);
}
inline std::string LinkFor(int n, int v) {
  return "L" + std::to_string(n) + "v" + std::to_string(v);
}

inline TransactionRecord RecordFor(int n, int v) {
  TransactionRecord record;
  record.Payee = Payee(n, v);
  record.TypeCode = "I";
  record.TransDate = "03/07/2001";
  record.Amount = Money::FromTenThousandths(n * 100LL + v);
  record.Memo = "m" + std::to_string(v);
  record.Category = "Rents Received";
  return record;
}

inline std::vector<Record> Generation(long g) {
  std::vector<Record> records;
  for (long i = 0; i <= g % 40; ++i) {
    records.push_back({"gen " + std::to_string(g), std::to_string(i),
                       std::string(static_cast<std::size_t>(i * 7), 'x')});
  }
  return records;
}

inline std::string DepositDate(int k) { return "D" + std::to_string(k); }
inline int ChecksOfDeposit(int k) { return k % 3; }
inline std::string CheckAmount(int k, int i) { return std::to_string(k) + "." + std::to_string(i); }
inline std::string RenterName(int g) { return "R" + std::to_string(g); }
inline constexpr int kCrashUnits = 4;
inline std::string CrashUnitId(int u) { return "U" + std::to_string(u); }

}  // namespace tenvora::crash
