#pragma once
// The text layout of report cells: breaks a text into rows at a width by the Chinese rule that
// closing marks never begin a row, keeps each character's x, and answers the height questions of
// the page cut. One object belongs to each report control and is shared by its cells.
#include "platform/paint/LogFont.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <atomic>

class QPainter;
namespace sheetpress { struct PdfDocument; }

enum TAlignMode { amLeft, amCenter, amRight, amTop, amBottom };

struct TTextGlyph {
  // The character as written, drawn and kept as such; a character outside the basic plane is in
  // the glyph of its first unit, and the glyph of its second unit is empty.
  QString text;
  QByteArray form;  // its code-page-936 form ("?" for none): classifies and measures it
  int x = 0;        // from the row's left edge
  const QString& Text() const { return text; }
};

struct TTextRow {
  int StartIndex = 0;  // from 1, in UTF-16 units
  int EndIndex = 0;
  int TextWidth = 0;
  int YValue = 0;
  QList<TTextGlyph> XValues;
};

// The drawing rectangle of a cell in model pixels (right and bottom exclusive).
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TRect&) const = default;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

class TTextRec {
 public:
  std::array<int, 256> AsciiWidth{};
  int FLineSpace = 0;
  int FAscent = 0;
  int FDescent = 0;
  double Ftolerance = 0;
  paint::LOGFONTW FLogFont{};
  int FTopMargin = 0;
  QString Text;
  int TextHeight = 0;
  int TextWidth = 0;
  QList<TTextRow> Lines;
  TAlignMode FHAlign = amLeft;
  TAlignMode FVAlign = amTop;

  void SetTextValue(const QString& value, int width, const paint::LOGFONTW& font);
  void SetFont(const paint::LOGFONTW& font);
  void SetAlign(TAlignMode hAlign, TAlignMode vAlign);
  int GetCharHeight() const { return TextHeight; }
  int GetLineCount() const { return int(Lines.size()); }
  int GetHeight() const { return GetRowsHeight(GetLineCount()); }
  int GetRowsHeight(int rowCount) const;
  int GetRowCount(int height) const;
  int GetCharIndex(int lineIndex) const;
  QString GetTextByIndex(int pos1, int pos2) const;
  // Rows [firstLine, endLine) (endLine −1: to the end) on any painter: screen, printer, image.
  void DrawOutText(QPainter& painter, int firstLine, int endLine, const TRect& clientRect, int viewScale,
                   unsigned fontColor, int offSetX, int offSetY) const;
  // The same rows into a PDF document through Sheetpress, in model pixels, in fontColor
  // (0x00BBGGRR).
  void PdfOutText(sheetpress::PdfDocument* doc, int firstLine, unsigned fontColor, const TRect& clientRect,
                  int endLine) const;
  // The diagnostic dump "LInfo.Txt" in `folder` (the program folder by default); false when it
  // cannot be written.
  bool OutInfo(const QString& folder = QString()) const;

  // The shared-use mark, taken by either thread.
  bool TryUse() { return !useing_.exchange(true); }
  // Waits, processing events on the GUI thread, until the mark can be taken.
  void Use();
  void Release() { useing_.store(false); }
  bool Useing() const { return useing_.load(); }

 private:
  void MeasureFont(const paint::LOGFONTW& font);
  bool LineFeedBreaks(int position) const;
  std::atomic<bool> useing_{false};
};

// Holds the shared layout for one step and releases it on every path.
class TextRecUse {
 public:
  explicit TextRecUse(TTextRec& rec) : rec_(rec) { rec_.Use(); }
  ~TextRecUse() { rec_.Release(); }
  TextRecUse(const TextRecUse&) = delete;
  TextRecUse& operator=(const TextRecUse&) = delete;

 private:
  TTextRec& rec_;
};
