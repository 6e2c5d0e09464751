// The import shows the shared progress window, so the binary runs a widgets application.
#include "tests/support/TestLogFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::TestLogFolder logs;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
