/*
 * Breaks a cell's text into rows of positioned glyphs and puts those rows on a painter or into a
 * PDF. SetTextValue measures the font and fills Lines; the height, index and drawing methods read
 * what it left, so it has to run first. Both outputs place glyphs through ForEachPlacedGlyph and
 * therefore agree on positions. A row's YValue leaves out the gaps between rows, which are added
 * again when drawing and in GetRowsHeight. None of the layout or drawing methods takes the
 * shared-use mark, so the caller holds it, usually through TextRecUse, for as long as it relies on
 * the rows.
 */
#include "report/engine/TextRec.h"

#include "platform/paint/FontMetrics.h"
#include "platform/paint/GbkForm.h"
#include "platform/paint/Screen.h"
#include "platform/rtl/Gbk.h"
#include "report/engine/Units.h"
#include "report/engine/WordBreak.h"
#include "sheetpress/Sheetpress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The text of the glyph for the unit at index i: the unit, both units of a surrogate pair for its
// first, nothing for its second.
QString GlyphText(const QString& text, qsizetype i) {
  const QChar ch = text.at(i);
  if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) return text.mid(i, 2);
  if (ch.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) return QString();
  return QString(ch);
}

bool IsLetterM(const TTextGlyph& glyph) { return glyph.form == "m"; }
bool IsUnitDigit(const QByteArray& form) { return form == "2" || form == "3"; }

// Walks rows [firstLine, endLine) the way every device draws them: each glyph but CR and LF at
// its model position (row's aligned left, row's top with the accumulated line gaps), flagged when
// it is a unit digit after "m".
template <class Draw>
void ForEachPlacedGlyph(const TTextRec& rec, int firstLine, int endLine, const TRect& clientRect, Draw draw) {
  const int first = std::max(firstLine, 0);
  const int end = (endLine != -1 && endLine < rec.Lines.size()) ? endLine : int(rec.Lines.size());
  // Moves the first requested row to the top of the rectangle: with firstLine 3 and TextHeight 16,
  // row 3 has YValue 48 plus the margin, and y0 is -48.
  const int y0 = -firstLine * rec.TextHeight;
  const int rightPad = report::Round(rec.AsciiWidth[uint8_t('0')] / 2.0);
  int gap = 0;
  double fraction = 0;
  for (int r = first; r < end; ++r) {
    const TTextRow& row = rec.Lines[r];
    const int width = clientRect.Width();
    // Negative when the row is wider than the cell. A right-aligned row then spills out to the
    // left: with a pad of 4, room 10 gives offset 6, room 2 gives 0 and room -5 gives -5.
    const int room = width - row.TextWidth;
    // A right-aligned row keeps half a digit's width from the cell's right edge where it has the
    // room, or it runs into the text of the cell beside it.
    const int offset = rec.FHAlign == amCenter ? report::Round((width - row.TextWidth) / 2.0)
                       : rec.FHAlign == amRight ? room - std::clamp(rightPad, 0, std::max(room, 0))
                                                : 0;
    const int y = clientRect.Top + row.YValue + y0 + gap;
    for (int g = 0; g < row.XValues.size(); ++g) {
      const TTextGlyph& glyph = row.XValues[g];
      if (glyph.form == "\r" || glyph.form == "\n") continue;
      // Looks only within the row, so a digit that begins a row stays full size; SetTextValue
      // keeps "m" and its digit together for this.
      const bool superscript = g > 0 && IsUnitDigit(glyph.form) && IsLetterM(row.XValues[g - 1]);
      draw(glyph, clientRect.Left + glyph.x + offset, y, superscript);
    }
    gap += report::Trunc(1.5 * rec.FLineSpace);
    // Carries the part of the line gap that whole pixels lose. With FLineSpace 3, a row adds 4 to
    // the gap and 0.5 here; after the third row the sum is 1.5, so one more pixel is added and 0.5
    // stays. A sum of exactly 1 waits for the next row.
    fraction += rec.Ftolerance;
    if (std::abs(fraction) > 1) {
      gap += report::Trunc(fraction);
      fraction -= report::Trunc(fraction);
    }
  }
}

// The face the PDF asks for: the template's when installed, else without its "_GB2312" tail,
// else the Song face.
QByteArray PdfFaceName(const paint::LOGFONTW& font) {
  // Asking the font database takes far longer than writing a cell's text: once per face.
  static std::mutex lock;
  static QHash<QString, QByteArray> known;
  const QString asked = paint::FaceName(font);
  {
    // The lock is not held during the font lookups below. Two threads may both miss the same face,
    // but they work out the same answer and the second insert replaces an equal value.
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.constFind(asked);
    if (it != known.constEnd()) return *it;
  }
  QString face = asked;
  if (!QFontDatabase::hasFamily(face)) {
    const int cut = face.indexOf(QStringLiteral("_GB2312"));
    if (cut >= 0) face.truncate(cut);
    if (!QFontDatabase::hasFamily(face)) face = QStringLiteral("宋体");
  }
  const QByteArray gbk = rtl::ToGbk(face);
  std::lock_guard<std::mutex> guard(lock);
  // Keyed by the name asked for, not the one found, so a missing face is also looked up only once.
  known.insert(asked, gbk);
  return gbk;
}

}  // namespace

void TTextRec::MeasureFont(const paint::LOGFONTW& font) {
  FLogFont = font;
  const paint::TextMetrics metrics = paint::MeasureFont(font);
  AsciiWidth = metrics.asciiWidth;
  // The row pitch includes the top margin, so FTopMargin has to be set before the text is laid
  // out.
  TextHeight = metrics.wideHeight + FTopMargin;
}

bool TTextRec::LineFeedBreaks(int position) const {
  // The position counts from 1 and is that of the line feed, so index position - 2 is the unit
  // before it and index position the one after. A pair in either order thus breaks once: "a\r\nb"
  // becomes the rows "a\r" and "\nb".
  const bool crBefore = position >= 2 && Text.at(position - 2) == QLatin1Char('\r');
  const bool crAfter = position < Text.size() && Text.at(position) == QLatin1Char('\r');
  return !crBefore && !crAfter;
}

void TTextRec::SetTextValue(const QString& value, int width, const paint::LOGFONTW& font) {
  MeasureFont(font);
  Text = value;
  TextWidth = width - 2;
  Lines.clear();
  const paint::TextMetrics metrics = paint::MeasureFont(font);
  const int wideWidth = metrics.wideWidth;
  FLineSpace = metrics.lineGap;
  FAscent = metrics.ascent;
  FDescent = metrics.descent;
  // Zero for an even FLineSpace, otherwise half a pixel either way because Round takes halves to
  // even: 3 gives 4.5 - 4 = 0.5, and 5 gives 7.5 - 8 = -0.5.
  Ftolerance = 1.5 * FLineSpace - report::Round(1.5 * FLineSpace);

  const int length = int(Text.size());
  QList<TTextGlyph> pending;
  int x = 0;
  int s = 1;
  auto finishRow = [&](int textWidth) {
    TTextRow row;
    // Relies on pending holding one glyph per UTF-16 unit, which is why the second unit of a
    // surrogate pair keeps an empty glyph. With s at 6 and five glyphs pending, the row covers 1
    // to 5.
    row.StartIndex = s - int(pending.size());
    row.EndIndex = s - 1;
    row.TextWidth = textWidth;
    row.YValue = int(Lines.size()) * TextHeight + FTopMargin;
    row.XValues = pending;
    Lines.append(row);
    pending.clear();
    x = 0;
  };
  auto pendingWidth = [&]() {
    // Worked out from the last glyph rather than from x, because cutAfter and removeLast shorten
    // the row without moving x back. A closing CR or LF adds no width.
    if (pending.isEmpty()) return 0;
    const TTextGlyph& last = pending.last();
    const char first = last.form.isEmpty() ? 0 : last.form[0];
    if (first == '\r' || first == '\n') return last.x;
    return last.x + (last.form.size() == 2 ? wideWidth : AsciiWidth[uint8_t(first)]);
  };
  // Keeps the pending characters up to index `keep` and steps s back over the rest.
  auto cutAfter = [&](int keep) {
    const int removed = int(pending.size()) - keep - 1;
    pending.resize(keep + 1);
    s -= removed;
  };

  // s is the position, from 1, of the next unit to place. Steps below may move it back, but a
  // closed row keeps at least one glyph, so the loop still advances.
  while (s <= length) {
    const QChar ch = Text.at(s - 1);
    const QString text = GlyphText(Text, s - 1);
    const QByteArray form = paint::GbkForm(ch.unicode());
    const bool isCr = ch == QLatin1Char('\r');
    const bool isLf = ch == QLatin1Char('\n');
    if (isLf && !LineFeedBreaks(s)) {
      pending.append({text, form, x});
      ++s;
      continue;
    }
    // A line feed that breaks counts as a carriage return, also at the end of the text.
    if (isCr || isLf) {
      pending.append({text, form, x});
      ++s;
      finishRow(x);
      // A text that ends in a break gets one more row for the empty line after it, so "a\r" counts
      // as two rows.
      if (s - 1 == length) {
        TTextRow row;
        row.StartIndex = row.EndIndex = length;
        row.YValue = int(Lines.size()) * TextHeight + FTopMargin;
        row.XValues.append({QStringLiteral("\r"), QByteArrayLiteral("\r"), 0});
        Lines.append(row);
      }
      continue;
    }
    const bool doubleByte = form.size() == 2;
    const int w = doubleByte ? wideWidth : AsciiWidth[uint8_t(form[0])];
    if (x + w <= TextWidth) {
      pending.append({text, form, x});
      x += w;
      ++s;
      continue;
    }
    // A character wider than the whole row gets a row to itself; without this the loop would close
    // empty rows forever.
    if (pending.isEmpty()) {
      pending.append({text, form, 0});
      x = w;
      ++s;
      finishRow(pendingWidth());
      continue;
    }
    const TTextGlyph& p = pending.last();
    const bool pDouble = p.form.size() == 2;
    const int last = int(pending.size()) - 1;
    // The character that does not fit may not begin a row. A double-byte character before it moves
    // down with it, unless it is alone in the row; after a single-byte one the row is cut behind
    // the nearest earlier double-byte or break character. If there is none, the row ends where it
    // is full.
    if (report::IsNoLineStartChar(form)) {
      if (pDouble && pending.size() > 1) {
        pending.removeLast();
        --s;
      } else if (!pDouble && !report::IsBreakChar(p.form)) {
        for (int i = last - 1; i >= 0; --i) {
          if (pending[i].form.size() == 2 || report::IsBreakChar(pending[i].form)) {
            cutAfter(i);
            break;
          }
        }
      }
    } else if (!doubleByte && !report::IsBreakChar(form)) {
      // "m2" and "m3" are not split. Normally the "m" moves down to its digit; when the "m" is the
      // whole row, the digit is added beyond the width instead, since moving it would leave the
      // row empty.
      if (IsUnitDigit(form) && IsLetterM(p)) {
        if (pending.size() == 1) {
          pending.append({text, form, x});
          x += w;
          ++s;
        } else {
          pending.removeLast();
          --s;
        }
      } else {
        // Takes a started word down whole. At 10 pixels a character and TextWidth 80, "hello
        // world" overflows at "r" with s at 9; the cut keeps "hello ", s returns to 7 and the next
        // row begins with "world". A space or minus in first place is no cut point, and a word
        // with no cut point is split at the edge.
        for (int i = last; i >= 0; --i) {
          if (pending[i].form.size() == 2 || (i > 0 && report::IsBreakChar(pending[i].form))) {
            cutAfter(i);
            break;
          }
        }
      }
    }
    finishRow(pendingWidth());
  }
  // An empty text reaches this with nothing pending and leaves Lines empty.
  if (!pending.isEmpty()) finishRow(pendingWidth());
}

void TTextRec::SetFont(const paint::LOGFONTW& font) {
  const QString text = Text;
  // Gives back the 2 pixels SetTextValue takes off; otherwise the text would get narrower with
  // each change of font.
  SetTextValue(text, TextWidth + 2, font);
}

void TTextRec::SetAlign(TAlignMode hAlign, TAlignMode vAlign) {
  FHAlign = hAlign;
  FVAlign = vAlign;
}

int TTextRec::GetRowsHeight(int rowCount) const {
  // No rows still count as one row's height, so an empty cell does not collapse.
  if (rowCount <= 1) return TextHeight;
  const int gap = report::Trunc(1.5 * FLineSpace);
  // Gaps lie only between rows. With TextHeight 16 and FLineSpace 3, three rows take 2 * 4 + 48 +
  // 1 = 57.
  return (rowCount - 1) * gap + rowCount * TextHeight + report::Trunc((rowCount - 1) * Ftolerance);
}

int TTextRec::GetRowCount(int height) const {
  if (height < TextHeight) return 0;
  const int step = TextHeight + report::Trunc(1.5 * FLineSpace);
  const int k = step > 0 ? (height - TextHeight) / step : 0;
  // The division leaves out the fractional gap, so the last row is checked against the exact
  // height. In the example of GetRowsHeight, height 57 gives k = 2 and three rows fit, while at 56
  // the answer stays 2.
  return GetRowsHeight(k + 1) <= height ? k + 1 : k;
}

int TTextRec::GetCharIndex(int lineIndex) const {
  if (lineIndex == -1 || lineIndex >= Lines.size() || lineIndex < 0) return int(Text.size());
  return Lines[lineIndex].StartIndex;
}

QString TTextRec::GetTextByIndex(int pos1, int pos2) const {
  const int first = std::max(pos1, 0);
  // Both arguments are row numbers, not character positions, and the end is exclusive.
  const int end = (pos2 == -1 || pos2 >= Lines.size()) ? int(Lines.size()) : pos2;
  QString result;
  for (int row = first; row < end; ++row) {
    for (const TTextGlyph& glyph : Lines[row].XValues) result += glyph.Text();
    // Wrapped rows get a line break that Text does not have; a row that already ends in its own
    // break gets none.
    if (row + 1 < end && !result.endsWith(QLatin1Char('\r')) && !result.endsWith(QLatin1Char('\n')))
      result += QStringLiteral("\r\n");
  }
  return result;
}

void TTextRec::DrawOutText(QPainter& painter, int firstLine, int endLine, const TRect& clientRect, int viewScale,
                           unsigned fontColor, int offSetX, int offSetY) const {
  const double screen = paint::ScreenPixelsPerInch();
  const double px = painter.device() ? painter.device()->logicalDpiX() : screen;
  const double py = painter.device() ? painter.device()->logicalDpiY() : screen;
  // From model pixels to device pixels at viewScale percent: x 96 on a 96 dpi screen becomes 1200
  // on a 600 dpi printer at 200, before the offset is taken off.
  auto devX = [&](double x) { return report::Round(viewScale * (x / screen * px) / 100.0) - offSetX; };
  auto devY = [&](double y) { return report::Round(viewScale * (y / screen * py) / 100.0) - offSetY; };
  painter.save();
  // A QRect built from two points includes both corners, hence the -1 for the exclusive right and
  // bottom.
  const QRect clip(QPoint(devX(clientRect.Left), devY(clientRect.Top)),
                   QPoint(devX(clientRect.Right) - 1, devY(clientRect.Bottom) - 1));
  painter.setClipRect(clip, Qt::IntersectClip);
  paint::LOGFONTW fullFont = FLogFont;
  fullFont.lfHeight = report::Round(viewScale * (FLogFont.lfHeight / screen * py) / 100.0);
  paint::LOGFONTW halfFont = FLogFont;
  halfFont.lfHeight = report::Round(viewScale * (FLogFont.lfHeight / 2.0 / screen * py) / 100.0);
  const QFont full = paint::ToQFont(fullFont);
  const QFont half = paint::ToQFont(halfFont);
  painter.setPen(QColor(fontColor & 0xFF, (fontColor >> 8) & 0xFF, (fontColor >> 16) & 0xFF));
  painter.setBackgroundMode(Qt::TransparentMode);
  ForEachPlacedGlyph(*this, firstLine, endLine, clientRect, [&](const TTextGlyph& glyph, int x, int y, bool superscript) {
    const QFont& font = superscript ? half : full;
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int gx = devX(x);
    const int gy = devY(y);
    const QString& text = glyph.Text();
    if (text.isEmpty()) return;
    if (text == QStringLiteral("ぁ")) {
      // The cubic-metre sign: "m" and a half-height "3" within the full-width advance.
      const QFontMetrics fullMetrics(full, painter.device());
      painter.drawText(gx, gy + fullMetrics.ascent(), QStringLiteral("m"));
      painter.setFont(half);
      const QFontMetrics halfMetrics(half, painter.device());
      painter.drawText(gx + fullMetrics.horizontalAdvance(QLatin1Char('m')), gy + halfMetrics.ascent(),
                       QStringLiteral("3"));
      return;
    }
    // drawText wants the baseline, while y is the row's top. A superscript uses the smaller font's
    // ascent and so sits at the top of the row.
    painter.drawText(gx, gy + metrics.ascent(), text);
  });
  painter.restore();
}

bool TTextRec::OutInfo(const QString& folder) const {
  const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
  QFile file(dir + QStringLiteral("/LInfo.Txt"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  QTextStream out(&file);
  out << "FLineSpace:" << FLineSpace << '\n'
      << "FAscent:" << FAscent << '\n'
      << "FDescent:" << FDescent << '\n'
      << "Ftolerance:" << Ftolerance << '\n'
      << "FTopMargin:" << FTopMargin << '\n'
      << "Text:" << Text << '\n'
      << "TextHeight:" << TextHeight << '\n'
      << "TextWidth:" << TextWidth << '\n'
      << "Lines Count:" << Lines.size() << '\n';
  for (const TTextRow& row : Lines) {
    out << "  StartIndex:" << row.StartIndex << '\n'
        << "  EndIndex:" << row.EndIndex << '\n'
        << "  TextWidth:" << row.TextWidth << '\n'
        << "  YValue:" << row.YValue << '\n';
    for (const TTextGlyph& glyph : row.XValues) out << "    Text:" << glyph.Text() << '\n' << "    X:" << glyph.x << '\n';
  }
  // The stream buffers its output, so a failed write may show in file.error() only after the
  // flush.
  out.flush();
  return file.error() == QFileDevice::NoError;
}

void TTextRec::Use() {
  // The mark does not count its holders: a thread that already has it and calls Use again waits
  // for itself. On the GUI thread, event handlers can run during the wait.
  while (!TryUse()) {
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    else
      QThread::yieldCurrentThread();
  }
}

void TTextRec::PdfOutText(sheetpress::PdfDocument* doc, int firstLine, unsigned fontColor, const TRect& clientRect,
                          int endLine) const {
  // Sheetpress takes colour components from 0 to 1.
  PdfBg(doc, (fontColor & 0xFF) / 255.0L, ((fontColor >> 8) & 0xFF) / 255.0L, ((fontColor >> 16) & 0xFF) / 255.0L,
        0, 0, 0, 0, 1);
  const int style = (FLogFont.lfWeight == 700 ? 1 : 0) | (FLogFont.lfItalic ? 2 : 0) | (FLogFont.lfUnderline ? 4 : 0);
  const QByteArray face = PdfFaceName(FLogFont);
  const long double fullSize = std::abs(FLogFont.lfHeight);
  const long double halfSize = std::abs(FLogFont.lfHeight / 2.0L);
  // The size stays set in the document, so each change to halfSize below is followed by a return
  // to fullSize, or the following glyphs would come out small.
  auto setSize = [&](long double size) { PdfSetActiveFont(doc, face.constData(), style, size, FLogFont.lfCharSet); };
  setSize(fullSize);
  ForEachPlacedGlyph(*this, firstLine, endLine, clientRect, [&](const TTextGlyph& glyph, int x, int y, bool superscript) {
    if (glyph.Text() == QStringLiteral("ぁ")) {
      // The cubic-metre sign: "m" and a half-height "3" within the full-width advance.
      PdfTextOut(doc, x, y, 0, "m");
      setSize(halfSize);
      PdfTextOut(doc, x + AsciiWidth['m'], y, 0, "3");
      setSize(fullSize);
      return;
    }
    if (glyph.Text().isEmpty()) return;
    if (superscript) setSize(halfSize);
    PdfTextOutW(doc, x, y, 0, reinterpret_cast<const char16_t*>(glyph.Text().utf16()));
    if (superscript) setSize(fullSize);
  });
}
