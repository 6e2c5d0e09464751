#pragma once
// Whether a progress bar shows as an empty bar: its bar drawn the same as the same bar's at 0 of 1,
// which a busy animation never is. The percentage text is left out of the comparison.
#include <QImage>
#include <QProgressBar>

namespace testsupport {

inline bool LooksEmpty(QProgressBar& bar) {
  const int minimum = bar.minimum(), maximum = bar.maximum(), value = bar.value();
  const bool textVisible = bar.isTextVisible();
  bar.setTextVisible(false);
  const QImage shown = bar.grab().toImage();
  bar.setRange(0, 1);
  bar.setValue(0);
  const QImage empty = bar.grab().toImage();
  bar.setRange(minimum, maximum);
  bar.setValue(value);
  bar.setTextVisible(textVisible);
  return shown == empty;
}

}  // namespace testsupport
