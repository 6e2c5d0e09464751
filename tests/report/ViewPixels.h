#pragma once
// Reading painted report views back: pixels at known points and the width of drawn lines.
#include <QImage>
#include <QPainter>

namespace report::test {

inline bool IsDark(const QImage& image, int x, int y) {
  return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100;
}

// The length of the run of dark pixels through (x, y), across a vertical line (horizontal run)
// or across a horizontal one.
inline int DarkRun(const QImage& image, int x, int y, bool acrossVerticalLine) {
  if (!IsDark(image, x, y)) return 0;
  const int dx = acrossVerticalLine ? 1 : 0;
  const int dy = acrossVerticalLine ? 0 : 1;
  int run = 1;
  for (int i = 1; IsDark(image, x - i * dx, y - i * dy); ++i) ++run;
  for (int i = 1; IsDark(image, x + i * dx, y + i * dy); ++i) ++run;
  return run;
}

// A blank image at the resolution given, filled with fill.
inline QImage Blank(int width, int height, int dpi = 96, QColor fill = Qt::white) {
  QImage image(width, height, QImage::Format_RGB32);
  const int perMeter = int(dpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(perMeter);
  image.setDotsPerMeterY(perMeter);
  image.fill(fill);
  return image;
}

inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

}  // namespace report::test
