#pragma once
// Benchmarks that compare ours against a yardstick run in the same process keep each benchmark's
// mean real time (milliseconds) and print "ratio: <what> <ours / yardstick>" from them. Runs that
// fail their check count as failures (BenchChecks.h).
#include "BenchChecks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public CheckedReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    CheckedReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  // Prints nothing when either benchmark did not run (a filter left it out).
  void PrintRatio(const char* what, const char* ours, const char* yardstick) const {
    const auto a = times.find(ours);
    const auto b = times.find(yardstick);
    if (a != times.end() && b != times.end() && b->second > 0) std::printf("ratio: %s %.3f\n", what, a->second / b->second);
  }
  std::map<std::string, double> times;
};
