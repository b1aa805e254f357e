#pragma once

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace tenvora::bench {

// The peak resident size of this process in kilobytes (VmHWM), or -1 when it cannot be read.
inline long PeakResidentKilobytes() {
  long kilobytes = -1;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::strncmp(line, "VmHWM:", 6) == 0) {
        if (std::sscanf(line + 6, "%ld", &kilobytes) != 1) kilobytes = -1;
        break;
      }
    }
    std::fclose(status);
  }
  return kilobytes;
}

// Peak memory of one run of `work`, in megabytes, measured in a child process so that
// nothing done before counts: the child's resident size when it starts subtracted from its
// peak. -1 when it could not be measured.
inline double PeakMegabytes(const std::function<void()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    // Memory the parent freed but kept would be reused unseen: give it back first.
    malloc_trim(0);
    // The child starts with the parent's peak as its own: start it again from what is resident.
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(statm);
    }
    work();
    const long peak_kilobytes = PeakResidentKilobytes();
    double grown = -1;
    if (peak_kilobytes >= 0) {
      const double start =
          static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
      grown = (static_cast<double>(peak_kilobytes) * 1024.0 - start) / (1024.0 * 1024.0);
    }
    if (::write(pipe_ends[1], &grown, sizeof grown) != sizeof grown) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  double grown = -1;
  if (child < 0 || ::read(pipe_ends[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(pipe_ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return grown;
}

}  // namespace tenvora::bench
