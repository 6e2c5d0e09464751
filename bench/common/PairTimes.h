#pragma once
// Benchmarks that time ours and a yardstick themselves keep the seconds of each run under the
// pair's name and print "ratio: <name> <median ours / median yardstick>" once all have run.
#include "bench/common/Median.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TPairTimes {
  std::vector<double> ours, yardstick;
};

inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pairs whose yardstick did not run (a filter left it out) print nothing.
inline void PrintPairRatios(const std::map<std::string, TPairTimes>& pairs) {
  for (const auto& [what, times] : pairs) {
    const double yardstick = Median(times.yardstick);
    if (yardstick <= 0) continue;
    std::printf("%s: ours %.0f ms, yardstick %.0f ms\n", what.c_str(), Median(times.ours) * 1000, yardstick * 1000);
    std::printf("ratio: %s %.3f\n", what.c_str(), Median(times.ours) / yardstick);
  }
}
