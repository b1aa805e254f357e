// Starts as the program does (settling an interrupted journalled change) and checks that the
// deposit lists agree with each other and that every tenant is in exactly one of RentInfo.Dat
// and OldRent.dat. Exit status 1, with the reason, when not.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bank/deposit_files.h"
#include "crash_data.h"
#include "data/change_journal.h"
#include "data/unit_records.h"

namespace {

using namespace tenvora;

int Fail(const std::string& why) {
  std::printf("inconsistent: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const DataDir dir(argv[1]);
  // Said for the figures: how many kills fell inside a change.
  if (std::filesystem::exists(dir.Root() / std::string(kChangeJournalName))) {
    std::printf("journal present\n");
  }
  if (!SettleChangeJournal(dir)) return Fail("the change journal could not be settled");
  if (std::filesystem::exists(dir.Root() / std::string(kChangeJournalName))) {
    return Fail("the change journal is still there");
  }

  bool readable = false;
  const std::vector<Record> deposits = ReadDepositRecords(dir, &readable);
  const std::vector<Record> checks = ReadCheckRecords(dir, &readable);
  std::size_t next_check = 0;
  for (std::size_t d = 0; d < deposits.size(); ++d) {
    const int k = static_cast<int>(d) + 1;
    if (deposits[d].at(0) != crash::DepositDate(k) || deposits[d].at(1) != std::to_string(k)) {
      return Fail("deposit " + std::to_string(k) + " is " + deposits[d].at(0));
    }
    for (int i = 1; i <= crash::ChecksOfDeposit(k); ++i, ++next_check) {
      if (next_check >= checks.size() ||
          checks[next_check] != Record{crash::DepositDate(k), crash::CheckAmount(k, i)}) {
        return Fail("check " + std::to_string(i) + " of deposit " + std::to_string(k) +
                    " is missing");
      }
    }
  }
  if (next_check != checks.size()) {
    return Fail(std::to_string(checks.size() - next_check) + " checks without their deposit (" +
                std::to_string(deposits.size()) + " deposits)");
  }

  std::map<int, int> seen;
  int highest = 0;
  auto count = [&](const auto& tenants) {
    for (const TenantRecord& tenant : tenants) {
      if (!IsNamedTenant(tenant)) continue;
      const int g = std::atoi(tenant.RenterName.c_str() + 1);
      ++seen[g];
      highest = std::max(highest, g);
    }
  };
  count(ReadTenants(dir));
  count(ReadFormerTenants(dir));
  for (int g = 1; g <= highest; ++g) {
    if (seen[g] != 1) {
      return Fail(crash::RenterName(g) + " stands " + std::to_string(seen[g]) + " times");
    }
  }
  return 0;
}
