/*
 * Carries a cell's text into a QTextDocument and back, and styles single characters in between.
 * LoadCellText and ConvertUnits put the cubic-metre sign in as an object replacement character
 * whose format carries kCubicMetreObject; the layout hands that object to CubicMetreObject for
 * drawing, and CellText turns it back into its letter. Inserted text takes its format from
 * BaseFormat, which reads the widget's font and palette, so SetEditorFont has to run before
 * LoadCellText for the text to show in the cell's font.
 */
#include "report/engine/RepRichEdit.h"

#include "report/engine/ReportCell.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/paint/Screen.h"
#include "report/engine/Units.h"

namespace {

const QChar kCubicMetre(0x3041);    // ぁ
const QChar kSquareMetre(0x33A1);   // ㎡
// The offset is kept as a property of its own because the baseline offset is a percentage of the
// font height and does not give the distance back by itself.
const int kOffsetTwips = QTextFormat::UserProperty + 1;

// The lower bound of 1 matters for a one-pixel font, where the halving gives 0, a size Qt does not
// accept.
QFont HalfFont(QFont font) {
  font.setPixelSize(std::max(1, font.pixelSize() / 2));
  return font;
}

// Draws "m" with a half-height "3" at the cap line, as the report cells draw "ぁ".
class CubicMetreObject : public QObject, public QTextObjectInterface {
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;
  // The width must be measured with the same two fonts that drawObject uses, or the "3" would run
  // into the text that follows.
  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
    const QFont font = format.toCharFormat().font();
    const QFontMetrics full(font);
    const QFontMetrics half(HalfFont(font));
    return QSizeF(full.horizontalAdvance(QLatin1Char('m')) + half.horizontalAdvance(QLatin1Char('3')), full.height());
  }
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override {
    const QTextCharFormat charFormat = format.toCharFormat();
    const QFont font = charFormat.font();
    const QFontMetrics full(font);
    const QFontMetrics half(HalfFont(font));
    painter->save();
    if (charFormat.foreground().style() != Qt::NoBrush) painter->setPen(charFormat.foreground().color());
    painter->setFont(font);
    painter->drawText(QPointF(rect.left(), rect.top() + full.ascent()), QStringLiteral("m"));
    painter->setFont(HalfFont(font));
    // drawText takes a baseline, so each glyph is put its own ascent below the top of the box.
    // With ascents of 16 and 8 the "3" stands 8 pixels above the baseline of the "m" and both
    // reach the same top.
    painter->drawText(QPointF(rect.left() + full.horizontalAdvance(QLatin1Char('m')), rect.top() + half.ascent()),
                      QStringLiteral("3"));
    painter->restore();
  }
};

// A font set in points reports a pixel size of −1 and is converted instead: 12 points at 96 pixels
// per inch give 16.
int PixelHeight(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return report::Round(font.pointSizeF() / 72.0 * paint::ScreenPixelsPerInch());
}

}  // namespace

TRepRichEdit::TRepRichEdit(QWidget* owner) : QTextEdit(owner) {
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  document()->setDocumentMargin(0);
  // The handler is a child of the editor and goes with it; without the registration the sign would
  // take no room and not be drawn.
  document()->documentLayout()->registerHandler(kCubicMetreObject, new CubicMetreObject(this));
}

void TRepRichEdit::SetEditorFont(const paint::LOGFONTW& font, unsigned color) {
  QFont qfont = paint::ToQFont(font);
  setFont(qfont);
  document()->setDefaultFont(qfont);
  QPalette pal = palette();
  const QColor text(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  pal.setColor(QPalette::Text, text);
  setPalette(pal);
  QTextCharFormat format;
  format.setFont(qfont);
  format.setForeground(text);
  // Sets what is typed next. Runs that LoadCellText inserted carry a font and colour of their own
  // and are not restyled by the new default font.
  setCurrentCharFormat(format);
}

QTextCharFormat TRepRichEdit::BaseFormat() const {
  QTextCharFormat format;
  format.setFont(font());
  format.setForeground(palette().color(QPalette::Text));
  return format;
}

void TRepRichEdit::SetOffset(int offset) {
  if (!HasWindow()) return;
  QTextCursor cursor = textCursor();
  QTextCharFormat format;
  // GetOffset does the same sum backwards: at 96 pixels per inch an offset of 6 is kept as 45, and
  // 45 reads back as 6.
  const int twips = report::Round(offset * 720.0 / paint::ScreenPixelsPerInch());
  format.setProperty(kOffsetTwips, twips);
  // Taken from the format at the cursor, so a new font size must be set before the offset; 4
  // pixels on an 8-pixel font make 50 percent.
  const int height = std::max(1, PixelHeight(cursor.charFormat().font()));
  // The view raises by a share of the font's height; the twips are what the text keeps.
  format.setBaselineOffset(offset * 100.0 / height);
  cursor.mergeCharFormat(format);
  setTextCursor(cursor);
}

int TRepRichEdit::GetOffset() const {
  if (!HasWindow()) return -1;
  QTextCursor cursor = textCursor();
  // The format of a selection is that of its first character.
  if (cursor.hasSelection() && cursor.position() > cursor.anchor()) {
    // charFormat() reads the character before the position, hence the step past the first selected
    // one. The cursor is a copy, so the editor's selection stays as it is.
    cursor.setPosition(cursor.anchor());
    cursor.movePosition(QTextCursor::NextCharacter);
  }
  // Text that was never shifted lacks the property, which reads as 0.
  const int twips = cursor.charFormat().property(kOffsetTwips).toInt();
  return report::Round(paint::ScreenPixelsPerInch() * twips / 720.0);
}

namespace {

enum class Script { Super, Sub };

// Halves the selected character and moves it by the difference between the full and the half font.
// A lowered character has its size doubled first, so changing it from subscript to superscript
// goes from 8 to 16 and back to 8 instead of shrinking to 4.
void Shift(TRepRichEdit& edit, Script script) {
  QTextCursor cursor = edit.textCursor();
  if (std::abs(cursor.position() - cursor.anchor()) != 1) return;
  const int offset = edit.GetOffset();
  if (offset > 0) return;
  QTextCursor probe = cursor;
  // Starts from the lower end, so the format read is that of the selected character whichever way
  // the selection was made.
  probe.setPosition(std::min(cursor.position(), cursor.anchor()));
  probe.movePosition(QTextCursor::NextCharacter);
  QFont font = probe.charFormat().font();
  const int selected = PixelHeight(font);
  // A lowered character is first brought back to its full size.
  const int height = offset < 0 ? selected * 2 : selected;
  font.setPixelSize(std::max(1, height));
  QFont half = font;
  half.setPixelSize(std::max(1, height / 2));
  const QFontMetrics fullMetrics(font);
  const QFontMetrics halfMetrics(half);
  // Raising lines up the tops of the two fonts, lowering their bottoms: ascents of 14 and 7 give
  // 7, descents of 4 and 2 give −2.
  const int shift = script == Script::Super ? fullMetrics.ascent() - halfMetrics.ascent()
                                            : -(fullMetrics.descent() - halfMetrics.descent());
  QFont sized = probe.charFormat().font();
  sized.setPixelSize(std::max(1, height / 2));
  QTextCharFormat format;
  format.setFont(sized);
  cursor.mergeCharFormat(format);
  edit.setTextCursor(cursor);
  // Comes last because SetOffset reads the editor's cursor again and works out its percentage from
  // the halved font.
  edit.SetOffset(shift);
}

}  // namespace

void TRepRichEdit::SuperScript() { Shift(*this, Script::Super); }

void TRepRichEdit::SubScript() { Shift(*this, Script::Sub); }

// Gathers plain characters in `run` and writes them out before each symbol or break, so that the
// order of the text is kept. The editor's signals are held back meanwhile and then put back to
// their former state, which may already have been blocked.
void TRepRichEdit::LoadCellText(const QString& text) {
  const bool blocked = blockSignals(true);
  clear();
  QTextCursor cursor(document());
  const QTextCharFormat base = BaseFormat();
  const QTextCharFormat square = SymbolFormat(kSquareMetre);
  const QTextCharFormat cubic = SymbolFormat(kCubicMetre);
  QString run;
  auto flush = [&] {
    if (!run.isEmpty()) cursor.insertText(run, base);
    run.clear();
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Only the "\r" of a pair is dropped, its "\n" makes the break: "a\r\nb" gives two paragraphs,
    // and a lone "\r" still breaks.
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      flush();
      cursor.insertBlock();
    } else if (c == kSquareMetre) {
      flush();
      cursor.insertText(QString(c), square);
    } else if (c == kCubicMetre) {
      flush();
      cursor.insertText(QString(QChar::ObjectReplacementCharacter), cubic);
    } else {
      run += c;
    }
  }
  flush();
  setCurrentCharFormat(base);
  blockSignals(blocked);
}

QString TRepRichEdit::CellText() const {
  QString text;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin()) text += QStringLiteral("\r\n");
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Neighbouring signs of equal format form one fragment, so its length says how many letters
      // to write: two signs give "ぁぁ".
      if (fragment.charFormat().objectType() == kCubicMetreObject)
        text += QString(fragment.length(), kCubicMetre);
      else
        text += fragment.text();
    }
  }
  return text;
}

QTextCharFormat TRepRichEdit::SymbolFormat(QChar symbol) const {
  QTextCharFormat format = BaseFormat();
  if (symbol == kCubicMetre) {
    format.setObjectType(kCubicMetreObject);
  } else {
    QFont song = format.font();
    song.setFamily(QStringLiteral("宋体"));
    format.setFont(song);
  }
  return format;
}

// Each hit is selected by the cursor that find returns, so inserting replaces it, and the next
// search goes on behind the new symbol. The search ignores case, so "M2" is converted as well.
bool TRepRichEdit::ConvertUnits(bool squareMetres, bool cubicMetres) {
  bool changed = false;
  auto convert = [&](const QString& typed, QChar symbol) {
    const QString inserted = symbol == kCubicMetre ? QString(QChar::ObjectReplacementCharacter) : QString(symbol);
    for (QTextCursor found = document()->find(typed); !found.isNull(); found = document()->find(typed, found)) {
      found.insertText(inserted, SymbolFormat(symbol));
      changed = true;
    }
  };
  if (squareMetres) convert(QStringLiteral("m2"), kSquareMetre);
  if (cubicMetres) convert(QStringLiteral("m3"), kCubicMetre);
  // What is typed after a symbol takes the editor's own font again.
  if (changed) setCurrentCharFormat(BaseFormat());
  return changed;
}

void TReportCell::SetRichText(TRepRichEdit& richEdit) const { richEdit.LoadCellText(FCellText); }
