#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace tenvora::bench {

// Peak memory of one run of `work`, in megabytes, measured in a child process so that
// nothing done before counts: the child's resident size when it starts subtracted from its
// peak. -1 when it could not be measured.
inline double PeakMegabytes(const std::function<void()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(statm);
    }
    work();
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const double start =
        static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
    const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    const double grown = (peak - start) / (1024.0 * 1024.0);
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
