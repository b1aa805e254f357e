/*
 * Decides whether the register's files can be read, checking the transaction index before Rent.Dat
 * itself.
 */
#include "reports/register_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tenvora {

bool RegisterReadable(const DataDir& dir, int32_t count) {
  if (!ReadTransactionCountState(dir).readable) return false;
  const std::filesystem::path rent = dir.Resolve("Rent.Dat");
  struct stat info {};
  // A missing Rent.Dat counts as readable only when the register holds no transactions; any other
  // stat failure is unreadable.
  if (::stat(rent.c_str(), &info) != 0) return errno == ENOENT && count <= 0;
  if (!S_ISREG(info.st_mode)) return false;  // a folder or device where the register belongs
  const int fd = ::open(rent.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace tenvora
