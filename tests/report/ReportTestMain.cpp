// Layout and file tests run at 96 dpi on the fixed-advance metrics, so breaks are deterministic.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/paint/FontMetrics.h"
#include "platform/paint/Screen.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  paint::SetScreenPixelsPerInch(96);
  paint::InstallFontMeasurer(std::make_shared<paint::FixedAdvanceMeasurer>(1));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
