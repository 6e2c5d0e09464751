#include "platform/paint/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cmath>

namespace paint {
namespace {
std::atomic<int> fixedDpi{0};
}

int ScreenPixelsPerInch() {
  if (const int fixed = fixedDpi.load()) return fixed;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const int ppi = int(std::lround(screen->logicalDotsPerInchY()));
      if (ppi > 0) return ppi;
    }
  }
  return 96;
}

void SetScreenPixelsPerInch(int dpi) { fixedDpi.store(dpi > 0 ? dpi : 0); }

}  // namespace paint
