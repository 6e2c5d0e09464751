#pragma once
// The median of a benchmark's repeated timings (0 for none), steadier than their mean.
#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}
