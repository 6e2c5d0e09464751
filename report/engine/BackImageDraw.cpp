// Drawing a cell's background picture at a zoom on the screen or on paper.
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <cstring>

#include "platform/paint/Screen.h"
#include "report/engine/BackImage.h"
#include "report/engine/TextRec.h"
#include "report/engine/Units.h"

using report::Round;

namespace {

// Bits per pixel as the picture's own header says: a bitmap file's biBitCount, else the depth of
// what was decoded (8 or less for palette pictures).
int StoredBitsPerPixel(const QByteArray& buffer, const QImage& decoded) {
  if (buffer.size() >= 30 && buffer.startsWith("BM")) {
    return uint8_t(buffer[28]) | uint8_t(buffer[29]) << 8;
  }
  return decoded.depth();
}

struct Placement {
  QImage shown;    // the part of the picture at its drawn size that shows
  QPoint at;       // where that part goes on the device
};

// Drawn sizes beyond this show only their first pixels anyway; it keeps the integer rule exact.
constexpr double kMaxDrawn = 1 << 24;

int DrawnLength(double length) { return int(std::clamp(std::nearbyint(length), 0.0, kMaxDrawn)); }

// The window `part` of the source stretched to width x height by nearest pixels, as a device's
// plain stretch copies them (no smoothing).
QImage StretchWindow(const QImage& source, int width, int height, const QRect& part) {
  QImage out(part.size(), source.format() == QImage::Format_Indexed8 ? QImage::Format_RGB32 : source.format());
  const QImage src = source.format() == QImage::Format_Indexed8 ? source.convertToFormat(QImage::Format_RGB32) : source;
  for (int y = 0; y < part.height(); ++y) {
    const int sy = int(qint64(part.top() + y) * src.height() / height);
    for (int x = 0; x < part.width(); ++x) {
      const int sx = int(qint64(part.left() + x) * src.width() / width);
      out.setPixel(x, y, src.pixel(sx, sy));
    }
  }
  return out;
}

// dx, dy: the device's pixels per inch. False for an empty or unreadable picture. Only the part
// that shows is made, so a picture's stated size never decides how much memory drawing takes.
bool Place(const TBackImage& image, const TRect& rect, double showScale, double dx, double dy, Placement& out) {
  if (image.IsEmpty()) return false;
  QImage source;
  if (!source.loadFromData(image.FBuffer) || source.isNull()) return false;
  // Pictures stored without the resolution they were loaded at count as loaded on this screen.
  const double screen = paint::ScreenPixelsPerInch();
  const double loadX = image.FWidth >= 1 ? image.FWidth : screen;
  const double loadY = image.FHeight >= 1 ? image.FHeight : screen;
  int width = rect.Width();
  int height = rect.Height();
  if (image.FDisplayMode == 0) {
    width = DrawnLength(source.width() / loadX * dx * showScale);
    height = DrawnLength(showScale * source.height() / loadY * dy);
  } else if (image.FDisplayMode != 1) {
    const double ratio = double(source.width()) / source.height();
    if (width < height)
      height = DrawnLength(width / ratio);
    else
      width = DrawnLength(height * ratio);
  }
  if (width < 1 || height < 1) return false;
  const int visibleWidth = image.FDisplayMode == 1 ? width : std::min(width, rect.Width());
  const int visibleHeight = image.FDisplayMode == 1 ? height : std::min(height, rect.Height());
  if (visibleWidth < 1 || visibleHeight < 1) return false;
  auto place = [](int align, int low, int high, int whole, int shown, int& at, int& from) {
    if (align == 0) {
      at = low;
      from = 0;
    } else if (align == 1) {
      at = low + Round((high - low - shown) / 2.0);
      from = Round((whole - shown) / 2.0);
    } else {
      at = high - shown;
      from = whole - shown;
    }
  };
  int x = 0, y = 0, fromX = 0, fromY = 0;
  place(image.FHAlign, rect.Left, rect.Right, width, visibleWidth, x, fromX);
  place(image.FVAlign, rect.Top, rect.Bottom, height, visibleHeight, y, fromY);
  const QRect part(fromX, fromY, visibleWidth, visibleHeight);
  out.shown = StoredBitsPerPixel(image.FBuffer, source) <= 8 ? StretchWindow(source, width, height, part)
                                                             : ResampleBitmap(source, width, height, part);
  out.at = QPoint(x, y);
  return !out.shown.isNull();
}

}  // namespace

void TBackImage::GetImage(const TRect& clientRect, double showScale, QImage& tmpBmp, int& offsetX,
                          int& offsetY) const {
  const double dpi = paint::ScreenPixelsPerInch();
  Placement placed;
  if (!Place(*this, clientRect, showScale, dpi, dpi, placed)) return;
  tmpBmp = placed.shown;
  offsetX = placed.at.x() - clientRect.Left;
  offsetY = placed.at.y() - clientRect.Top;
}

void TBackImage::ShowImage(QPainter& painter, const TRect& clientRect, double showScale) const {
  const QPaintDevice* device = painter.device();
  const double screen = paint::ScreenPixelsPerInch();
  const double dx = device ? device->logicalDpiX() : screen;
  const double dy = device ? device->logicalDpiY() : screen;
  Placement placed;
  if (!Place(*this, clientRect, showScale, dx, dy, placed)) return;
  painter.drawImage(placed.at, placed.shown);
}

QImage ResampleBitmap(const QImage& source, int destWidth, int destHeight) {
  return ResampleBitmap(source, destWidth, destHeight, QRect(0, 0, destWidth, destHeight));
}

QImage ResampleBitmap(const QImage& source, int destWidth, int destHeight, const QRect& part) {
  if (source.isNull() || destWidth < 1 || destHeight < 1 || part.isEmpty()) return {};
  if (!QRect(0, 0, destWidth, destHeight).contains(part)) return {};
  QImage src;
  QImage::Format format;
  int bytes;
  switch (source.format()) {
    case QImage::Format_RGB555:
    case QImage::Format_RGB16:
      src = source;
      format = QImage::Format_RGB16;
      bytes = 2;
      break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
      src = source;
      format = source.format();
      bytes = 3;
      break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
      src = source;
      format = source.format();
      bytes = 4;
      break;
    default:
      src = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      format = src.format();
      bytes = 4;
  }
  QImage dest(part.size(), format);
  // A one-pixel axis has nothing to interpolate: its denominator of 1 keeps x or y at 0, which
  // takes the source's first column or row.
  const qint64 c = std::max(destWidth - 1, 1);
  const qint64 d = std::max(destHeight - 1, 1);
  const qint64 sourceWidth = src.width();
  const qint64 sourceHeight = src.height();
  for (int row = 0; row < part.height(); ++row) {
    const qint64 y = part.top() + row;
    const qint64 sy = (sourceHeight - 1) * y;
    const int r0 = int(sy / d);
    const qint64 e = sy % d;
    const int r1 = e > 0 ? r0 + 1 : r0;
    const uchar* row0 = src.constScanLine(r0);
    const uchar* row1 = src.constScanLine(r1);
    uchar* out = dest.scanLine(row);
    for (int column = 0; column < part.width(); ++column) {
      const qint64 x = part.left() + column;
      const qint64 sx = (sourceWidth - 1) * x;
      const int c0 = int(sx / c);
      const qint64 h = sx % c;
      const int c1 = h > 0 ? c0 + 1 : c0;
      for (int b = 0; b < bytes; ++b) {
        const qint64 q = row0[c0 * bytes + b];
        const qint64 s = row0[c1 * bytes + b];
        const qint64 p = row1[c0 * bytes + b];
        const qint64 t = row1[c1 * bytes + b];
        out[column * bytes + b] =
            uchar(((d - e) * (c - h) * q + (d - e) * h * s + e * (c - h) * p + e * h * t + c * d / 2) / (c * d));
      }
    }
  }
  dest.setDotsPerMeterX(source.dotsPerMeterX());
  dest.setDotsPerMeterY(source.dotsPerMeterY());
  return dest;
}
