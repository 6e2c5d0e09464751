#pragma once
// The median of a benchmark's repeated timings (0 for none), steadier than their mean.
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The median of `runs` runs of `run`, in milliseconds.
template <class Run>
double MedianMs(int runs, Run&& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  return Median(std::move(times));
}
