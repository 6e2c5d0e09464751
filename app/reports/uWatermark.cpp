/*
 * Loads watermark settings from an ini file and paints the text on a preview or printer page.
 * Entries override the defaults of the class, and nothing is drawn until IfAdd has been switched
 * on. Drawing first fixes the font height in device pixels, then measures the text, places it
 * between the control's margins, and turns it. Hollow letters are drawn as a path that the
 * TWatermark keeps between calls, filled ones as ordinary text.
 */
#include "app/reports/uWatermark.h"

#include "app/tools/uProjectFolders.h"
#include "platform/paint/Screen.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/IniFile.h"
#include "report/engine/ReportControl.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

const QString kSection = QStringLiteral("Content");
// Hex C0C0C0: the three bytes are equal, so the red-first byte order makes no difference here.
constexpr unsigned kSilver = 12632256;

// Halves to even.
int R(double x) { return int(std::nearbyint(x)); }

// Red sits in the low byte: 255 gives pure red, 16711680 pure blue.
QColor FromColorRef(unsigned color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// An integer entry; nothing when it is missing or no integer.
std::optional<qint64> IntegerEntry(const sys::IniFile& ini, const QString& key) {
  int value = 0;
  if (!rtl::TryStrToInt(ini.ReadString(kSection, key).trimmed(), value)) return std::nullopt;
  return value;
}

}  // namespace

TWatermark::TWatermark() {
  lFont.lfCharSet = paint::kDefaultCharset;
  paint::SetFaceName(lFont, QStringLiteral("宋体"));
}

const QPainterPath& TWatermark::Outline(const QFont& font, qreal ascent) const {
  // The null character keeps the font key and the text apart. The returned reference points into
  // the hash, so use it before another call can insert an entry.
  const QString key = font.key() + QChar(0) + sText;
  auto found = outlines_.find(key);
  if (found == outlines_.end()) {
    QPainterPath path;
    path.addText(QPointF(0, ascent), font, sText);
    found = outlines_.insert(key, path);
  }
  return *found;
}

void LoadWatermarkSettings(TWatermark& watermark) {
  const QString path = sys::FindFileNoCase(AppDir + QStringLiteral("gcsz/Watermark.dat"));
  if (!path.isEmpty()) LoadWatermarkSettings(watermark, path);
}

void LoadWatermarkSettings(TWatermark& w, const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return;
  const sys::IniFile ini(fileName);
  w.sText = ini.ReadString(kSection, QStringLiteral("Text"));
  const QString face = ini.ReadString(kSection, QStringLiteral("FName"));
  if (!face.isEmpty()) paint::SetFaceName(w.lFont, face);
  double size = 0;
  if (rtl::TryStrToFloat(ini.ReadString(kSection, QStringLiteral("Size")), size)) w.nSize = size;
  const QString style = ini.ReadString(kSection, QStringLiteral("Style"));
  // A letter only switches its style on; a Style without it leaves the font's present weight and
  // slant.
  if (style.contains(u'B')) w.lFont.lfWeight = 700;
  if (style.contains(u'I')) w.lFont.lfItalic = 1;
  // System colours (outside the 24-bit range) count as missing.
  const std::optional<qint64> color = IntegerEntry(ini, QStringLiteral("Color"));
  // A file without a usable Color therefore draws in silver, not in the 0 the class starts with.
  w.cColor = color && *color >= 0 && *color <= 0xFFFFFF ? unsigned(*color) : kSilver;
  if (const std::optional<qint64> rotate = IntegerEntry(ini, QStringLiteral("Rotate")))
    w.lFont.lfEscapement = int32_t(*rotate * 10);
  const QString hPos = ini.ReadString(kSection, QStringLiteral("HPos"));
  if (!hPos.isEmpty()) w.hPos = hPos;
  const QString vPos = ini.ReadString(kSection, QStringLiteral("VPos"));
  if (!vPos.isEmpty()) w.vPos = vPos;
  const std::optional<qint64> add = IntegerEntry(ini, QStringLiteral("IFAdd"));
  // The two switches differ when missing: the watermark needs an explicit non-zero IFAdd, while
  // the letters stay hollow unless IFBlank is 0.
  w.IfAdd = add && *add != 0;
  const std::optional<qint64> blank = IntegerEntry(ini, QStringLiteral("IFBlank"));
  w.IfBlank = !blank || *blank != 0;
}

void DrawWaterMark(const TReportControl& control, const TWatermark& w, QPainter& painter, const TRect& cRect,
                   bool isPre) {
  if (!w.IfAdd || w.sText.isEmpty() || !painter.device()) return;
  const int dpiX = painter.device()->logicalDpiX();
  const int dpiY = painter.device()->logicalDpiY();
  // On paper the watermark has its printed size whatever the preview's zoom.
  const int zoom = isPre ? control.FReportScale : 100;
  paint::LOGFONTW logFont = w.lFont;
  // Size 72 at 96 dpi and zoom 50 gives -48. In a LOGFONT a negative height means the character
  // height without internal leading, and 0 would select a default size, hence the return below.
  logFont.lfHeight = -R(w.nSize / 72.0 * dpiY * zoom / 100.0);
  if (logFont.lfHeight == 0) return;
  const QFont font = paint::ToQFont(logFont);
  const QFontMetrics metrics(font, painter.device());
  const int width = metrics.horizontalAdvance(w.sText);
  const int height = metrics.height();

  int left = control.FLeftMargin, top = control.FTopMargin;
  int right = control.FPageWidth - control.FRightMargin, bottom = control.FPageHeight - control.FBottomMargin;
  // For the printer the margins go from screen pixels to device dots, less the paper margin: 96 at
  // 96 pixels per inch and 600 dpi, with a paper margin of 100, gives 500.
  if (!isPre) {
    const double screen = paint::ScreenPixelsPerInch();
    const auto toX = [&](int x) { return R(x / screen * dpiX) - control.FPaperLeftMargin; };
    const auto toY = [&](int y) { return R(y / screen * dpiY) - control.FPaperTopMargin; };
    left = toX(left);
    right = toX(right);
    top = toY(top);
    bottom = toY(bottom);
  }
  // Any other position text centres: left 100, right 900 and width 200 give 400.
  const int x = w.hPos == u"左对齐"   ? left
                : w.hPos == u"右对齐" ? right - width
                                      : left + R((right - left - width) / 2.0);
  const int y = w.vPos == u"上对齐"   ? top
                : w.vPos == u"下对齐" ? bottom - height
                                      : top + R((bottom - top - height) / 2.0);

  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  const QColor color = FromColorRef(w.cColor);
  // The right and bottom edges of cRect are exclusive, whereas a QRect made from two points
  // includes both, hence the - 1.
  if (!w.IfBlank)
    painter.setClipRect(QRect(QPoint(cRect.Left, cRect.Top), QPoint(cRect.Right - 1, cRect.Bottom - 1)),
                        Qt::IntersectClip);
  // The text turns about its top left corner, as placed for unturned text. Qt counts positive
  // angles clockwise, so the sign is reversed.
  painter.translate(x, y);
  painter.rotate(-w.lFont.lfEscapement / 10.0);
  if (w.IfBlank) {
    QPen pen(color, 1, Qt::SolidLine);
    // Keeps the outline one device pixel wide under any painter scaling.
    pen.setCosmetic(true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(w.Outline(font, metrics.ascent()));
  } else {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(0, metrics.ascent()), w.sText);
  }
  painter.restore();
}
