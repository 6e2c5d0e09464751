#include "platform/rtl/Versions.h"

#include <gtest/gtest.h>

namespace {

TEST(CompareVersionText, NumericPartsNotTexts) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"1.1.1812.9", "1.1.1812.31083", -1}, {"1.1.1812.31083", "1.1.1812.9", 1},
      {"1.10", "1.9", 1},                   {"1.1", "1.1.0.0", 0},
      {"1.1.1", "1.1", 1},                  {"", "0", 0},
      {"2.0", "10.0", -1},                  {"1.01", "1.1", 0},
  };
  for (const auto& c : cases) {
    const int r = rtl::CompareVersionText(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since its sign alone matters.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

}  // namespace
