// Saves deposits and moves tenants in and out as fast as it can, until it is killed. After
// its first change it creates the marker file, so the killer knows writing has begun.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "bank/deposit_files.h"
#include "crash_data.h"
#include "data/unit_records.h"

namespace {

using namespace tenvora;

// The next tenant's number: one past every name seen in either file.
int NextRenter(const DataDir& dir) {
  int highest = 0;
  auto see = [&](const auto& tenants) {
    for (const TenantRecord& tenant : tenants) {
      if (tenant.RenterName.size() > 1 && tenant.RenterName[0] == 'R') {
        highest = std::max(highest, std::atoi(tenant.RenterName.c_str() + 1));
      }
    }
  };
  see(ReadTenants(dir));
  see(ReadFormerTenants(dir));
  return highest + 1;
}

bool SaveNextDeposit(const DataDir& dir) {
  bool readable = false;
  const int k = static_cast<int>(ReadDepositRecords(dir, &readable).size()) + 1;
  std::vector<std::string> checks;
  for (int i = 1; i <= crash::ChecksOfDeposit(k); ++i) checks.push_back(crash::CheckAmount(k, i));
  CashFields cash;
  cash.bills[0] = std::to_string(k);
  return SaveDeposit(dir, crash::DepositDate(k), checks, cash).ok;
}

// Moves in a new tenant where a unit is vacant, else moves one out (the two-file change).
bool MoveSomeone(const DataDir& dir, std::mt19937& random) {
  const TenantTable tenants = ReadTenants(dir);
  const int unit = 1 + static_cast<int>(random() % crash::kCrashUnits);
  for (const TenantRecord& tenant : tenants) {
    if (tenant.UnitId != crash::CrashUnitId(unit)) continue;
    if (IsNamedTenant(tenant)) return MoveOutTenant(dir, tenant.RenterName).ok;
  }
  TenantRecord moving_in;
  moving_in.UnitId = crash::CrashUnitId(unit);
  moving_in.RenterName = crash::RenterName(NextRenter(dir));
  moving_in.RentAmount = "600";
  return SaveTenant(dir, moving_in).ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: change_crash_writer <folder> <seed> <marker>\n");
    return 2;
  }
  const DataDir dir(argv[1]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[2])));
  for (bool marked = false;;) {
    const bool ok = random() % 2 ? SaveNextDeposit(dir) : MoveSomeone(dir, random);
    if (!ok) return 3;
    if (!marked) marked = static_cast<bool>(std::ofstream(argv[3]).put('1'));
  }
}
