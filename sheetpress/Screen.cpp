/*
 * Reads Qt's vertical logical DPI afresh on each call, so the result is never cached.
 */
#include "sheetpress/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace sheetpress {

int ScreenPixelsPerInch() {
  // The cast gives null for a plain QCoreApplication or none at all.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const int ppi = int(std::lround(screen->logicalDotsPerInchY()));
      // A reading of 0.4 rounds to 0 and falls through to 96, keeping the result positive.
      if (ppi > 0) return ppi;
    }
  }
  return 96;
}

}  // namespace sheetpress
