/*
 * Creates the process's one QApplication on demand; the platform variable must be set before
 * construction, and Qt keeps referring to argc and argv, hence the statics.
 */
#include "tests/fuzz/FuzzWidgets.h"

#include <QApplication>

namespace fuzz {

void EnsureWidgetsApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication* const app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace fuzz
