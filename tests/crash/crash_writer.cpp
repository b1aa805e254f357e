// Changes the register and rewrites a record file as fast as it can, until it is killed.
// After its first change it creates the marker file, so the killer knows writing has begun.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "crash_data.h"
#include "data/file_store.h"

int main(int argc, char** argv) {
  using namespace tenvora;
  if (argc != 4) {
    std::fprintf(stderr, "usage: crash_writer <folder> <seed> <marker>\n");
    return 2;
  }
  const DataDir dir(argv[1]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[2])));
  long generation = std::atol(argv[2]);
  bool marked = false;
  for (;;) {
    const int32_t count = ReadTransactionCount(dir);
    const int op = static_cast<int>(random() % 10);
    if (op < 4 || count == 0) {
      if (!StoreTransaction(dir, count + 1, crash::RecordFor(count + 1, 0),
                            crash::LinkFor(count + 1, 0))) {
        return 3;
      }
    } else if (op < 7) {
      const int n = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
      const int v = 1 + static_cast<int>(random() % 1000);
      if (!StoreTransaction(dir, n, crash::RecordFor(n, v), crash::LinkFor(n, v))) return 3;
    } else if (op < 8) {
      // Voided once only: a payee voided again and again would be cut past its number.
      const int n = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
      if (ReadTransaction(dir, n).TrimmedPayee().rfind("VOIDED", 0) == 0) continue;
      if (!VoidTransaction(dir, n)) return 3;
    } else {
      if (!WriteRecordFile(dir, "RentUnit.Dat", crash::Generation(++generation))) return 3;
    }
    if (!marked) marked = static_cast<bool>(std::ofstream(argv[3]).put('1'));
  }
}
