#pragma once
// A benchmark whose own check fails exits non-zero. Checks made outside the timed runs call
// CheckFailed; a run that fails its check calls SkipWithError, which CheckedReporter counts. main
// ends with `return BenchExitCode();`.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

inline int& BenchFailures() {
  static int failures = 0;
  return failures;
}

// The failure told on standard error and counted.
inline void CheckFailed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  ++BenchFailures();
}

inline int BenchExitCode() { return BenchFailures() == 0 ? 0 : 1; }

// The console output of Google Benchmark, counting the runs that failed their check.
class CheckedReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.error_occurred) ++BenchFailures();
  }
};
