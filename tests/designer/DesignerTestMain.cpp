// The designer's tests run at 96 dpi on the fixed-advance metrics with the system's face names,
// and meet other programs only in a runtime folder of their own.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/paint/FontMetrics.h"
#include "platform/paint/Screen.h"
#include "platform/widgets/Fonts.h"

int main(int argc, char** argv) {
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QApplication app(argc, argv);
  paint::SetScreenPixelsPerInch(96);
  paint::InstallFontMeasurer(std::make_shared<paint::FixedAdvanceMeasurer>(1));
  widgets::InstallSystemFonts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
