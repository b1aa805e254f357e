#pragma once

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "data/io_faults.h"

namespace tenvora::testing {

// Fails reads (read and pread) of the file named `name` with EIO while it lives: every one,
// or only those after the first `allowed`. The count is shared by every thread that reads.
class FailingReads {
 public:
  explicit FailingReads(std::string name, int allowed = 0) {
    SetIoFaultHookForTesting([name, allowed, made = std::make_shared<std::atomic<int>>(0)](
                                 IoCall call, const std::filesystem::path& path) {
      if (call != IoCall::kRead || path.filename() != name) return 0;
      return made->fetch_add(1) >= allowed ? EIO : 0;
    });
  }
  ~FailingReads() { SetIoFaultHookForTesting(nullptr); }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};

}  // namespace tenvora::testing
