// One application object for the whole binary (offscreen), the fonts the templates ask for, the
// screen at 96 dpi and fixed-advance text measures so that page layouts are the same everywhere.
// Logs go to a folder of their own.
#include "platform/paint/FontMetrics.h"
#include "platform/paint/Screen.h"
#include "platform/widgets/Fonts.h"
#include "tests/support/TestLogFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::TestLogFolder logs;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  paint::SetScreenPixelsPerInch(96);
  paint::InstallFontMeasurer(std::make_shared<paint::FixedAdvanceMeasurer>(1));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
