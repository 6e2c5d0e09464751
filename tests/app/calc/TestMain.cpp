// The main only gives the binary a log folder of its own.
#include "tests/support/TestLogFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::TestLogFolder logs;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
