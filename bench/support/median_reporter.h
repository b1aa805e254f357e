#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tenvora::bench {

// Keeps the median of each benchmark's repetitions, so the ratios are of medians.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        std::string name = run.benchmark_name();
        name = name.substr(0, name.rfind("_median"));
        medians_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median time of `bench` at `count` transactions, in milliseconds; 0 when not run.
  double Median(const std::string& bench, int count) const {
    // The name goes on with the repetition settings, which versions write differently.
    const std::string prefix = bench + "/transactions:" + std::to_string(count) + "/";
    for (const auto& [name, time] : medians_) {
      if (name.rfind(prefix, 0) == 0 || name == prefix.substr(0, prefix.size() - 1)) return time;
    }
    return 0;
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace tenvora::bench
