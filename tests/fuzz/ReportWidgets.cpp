/*
 * Sets up the widgets application, a 96 pixel-per-inch screen and a fixed-advance text measurer,
 * once per process through a static initialiser.
 */
#include "tests/fuzz/ReportWidgets.h"

#include <memory>

#include "platform/paint/FontMetrics.h"
#include "platform/paint/Screen.h"
#include "tests/fuzz/FuzzWidgets.h"

namespace fuzz {

void EnsureReportWidgets() {
  static const bool ready = [] {
    EnsureWidgetsApplication();
    paint::SetScreenPixelsPerInch(96);
    paint::InstallFontMeasurer(std::make_shared<paint::FixedAdvanceMeasurer>(1));
    return true;
  }();
  (void)ready;
}

}  // namespace fuzz
