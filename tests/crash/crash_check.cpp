// Starts as the program does (settling an interrupted register change) and checks that the
// register is consistent and the record file whole. Exit status 1, with the reason, when not.
#include <cstdio>
#include <filesystem>
#include <string>

#include "crash_data.h"
#include "data/register_journal.h"

namespace {

int Fail(const std::string& why) {
  std::printf("inconsistent: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tenvora;
  if (argc != 2) return 2;
  const DataDir dir(argv[1]);
  // Said for the figures: how many kills fell inside a change.
  if (std::filesystem::exists(dir.Root() / std::string(kRegisterJournalName))) {
    std::printf("journal present\n");
  }
  if (!RecoverRegister(dir)) return Fail("the journal could not be settled");
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable) return Fail("Rent.IDX cannot be read");
  // A fresh folder before the first save has no register yet.
  if (state.stored_records > 0 || state.count > 0) {
    if (!state.canonical) return Fail("Rent.IDX does not hold the count");
    if (state.count != state.stored_records) {
      return Fail("count " + std::to_string(state.count) + " but " +
                  std::to_string(state.stored_records) + " records");
    }
  }
  const RegisterSnapshot snapshot = ReadRegister(dir);
  for (int n = 1; n <= snapshot.Count(); ++n) {
    const TransactionRecord record = snapshot.Transaction(n);
    std::string payee(record.TrimmedPayee());
    const bool voided = payee.rfind("VOIDED : ", 0) == 0;
    if (voided) payee = payee.substr(9);
    const std::string prefix = "T" + std::to_string(n) + " v";
    if (payee.rfind(prefix, 0) != 0) return Fail("record " + std::to_string(n) + ": " + payee);
    const int v = std::stoi(payee.substr(prefix.size()));
    if (payee != crash::Payee(n, v)) return Fail("record " + std::to_string(n) + ": " + payee);
    if (snapshot.UnitLink(n).TrimmedUnitId() != crash::LinkFor(n, v)) {
      return Fail("link " + std::to_string(n) + " is " +
                  std::string(snapshot.UnitLink(n).TrimmedUnitId()) + " for " + payee);
    }
    const Money amount = voided ? Money() : crash::RecordFor(n, v).Amount;
    if (record.Amount != amount) return Fail("amount of " + std::to_string(n));
  }

  bool readable = false;
  const std::vector<Record> units =
      ReadAllRecords(dir.Resolve("RentUnit.Dat"), 3, ReadFailure::kIgnore, &readable).ToRecords();
  if (readable && !units.empty()) {
    const std::string first = units.front().at(0);
    const long g = std::stol(first.substr(4));
    if (units != crash::Generation(g)) return Fail("RentUnit.Dat is torn at generation " + first);
  }
  return 0;
}
