// One application object for the whole test binary; windows need it, the platform is offscreen.
// Its logs go to a folder of its own.
#include "platform/widgets/Fonts.h"
#include "tests/support/TestLogFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::TestLogFolder logs;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
