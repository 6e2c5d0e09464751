#pragma once
// The fuzz targets: each reads one input the way the system reads a file from outside, and
// writes valid inputs with our own writers to start a corpus from.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

struct Target {
  const char* folder;  // tests/fuzz/<folder>/ keeps the inputs that once failed
  int (*entry)(const uint8_t* data, size_t size);
  void (*seeds)(const QString& folder);
};

// In the order of tests/fuzz/CMakeLists.txt.
const std::vector<Target>& Targets();

}  // namespace fuzz
