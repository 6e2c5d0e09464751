/*
 * Writes the displayed text of a grid to the first sheet of a workbook and provides the cell,
 * colour and size conversions for it. Both exports run through GridExport, which writes the
 * headers, then the records, and saves once at the end. Each cell first gets a format built from
 * its colours, borders and alignment, then its value. The marker for a diagonal is evaluated in
 * both steps, which must therefore see the same text.
 */
#include "app/tools/uGridExcel.h"

#include "platform/widgets/Fonts.h"
#include "platform/widgets/GridView.h"
#include "platform/xls/Workbook.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <vector>

namespace {

// The text that stands for an empty value drawn with a diagonal.
const QString kDiagonalMarker = QStringLiteral("@/");

// Relies on the default floating-point rounding mode, in which halves go to the even neighbour:
// 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Unknown codes fall back to left. Code 2 has a second effect in WriteCellValue, where it lets a
// text be stored as a number.
xls::HAlign HorizontalOf(int code) {
  switch (code) {
    case 1: return xls::HAlign::Center;
    case 2: return xls::HAlign::Right;
    default: return xls::HAlign::Left;
  }
}

xls::VAlign VerticalOf(int code) {
  switch (code) {
    case 1: return xls::VAlign::Center;
    case 2: return xls::VAlign::Bottom;
    default: return xls::VAlign::Top;
  }
}

// What a cell holds at most, never ending between the halves of a surrogate pair.
QString CellText(const QString& text) {
  if (text.size() <= xls::kMaxTextLength) return text;
  QString cut = text.left(xls::kMaxTextLength);
  if (cut.back().isHighSurrogate()) cut.chop(1);
  return cut;
}

bool ReadsAsNumber(const QString& text, double* value) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return false;
  bool ok = false;
  *value = trimmed.toDouble(&ok);
  return ok && std::isfinite(*value);
}

// Header fill of both grid exports: the light blue the grids asked for, as the palette's nearest
// colour (the exact colour is not in the palette, and a white caption on no fill would not show).
rtl::TColor HeaderFill() {
  // ExcelColorIndex knows only exact palette colours and gives the automatic colour for others, so
  // the fill is moved to a palette entry before it gets there.
  const QColor asked = rtl::ToQColor(16773344);
  const xls::Palette palette;
  const QRgb nearest = palette.Color(palette.NearestIndex(asked.rgb()));
  return rtl::FromQColor(QColor(nearest));
}

// Lives for one export and refers to the caller's view. `focusedOnly` decides the records and also
// the header alignment: left for the single row, centred for the full export.
struct GridExport {
  widgets::GridView& view;
  bool borders;
  bool focusedOnly;

  void Run(const QString& path) {
    xls::Workbook book(path);
    xls::Sheet& sheet = book.SheetAt(0);
    sheet.Clear();
    sheet.Rename(kGridExportSheetName);
    const widgets::ColumnSet& set = view.Columns();
    const std::vector<widgets::GridColumn*>& columns = set.DisplayOrder();
    const TExcelCellFont font{widgets::SystemFont(QStringLiteral("宋体"), 9), rtl::clBlack, 134};
    const int averageWidth = ExcelReferenceMetrics().averageCharWidth;
    const rtl::TColor headerFill = HeaderFill();
    const int headerAlign = focusedOnly ? 0 : 1;
    int row = 0;
    // The band row shifts everything below it: with bands the captions stand in row 1 and the
    // records start in row 2, without them in rows 0 and 1.
    if (set.Banded() && set.BandsVisible()) WriteBandRow(book, sheet, row++, headerFill, headerAlign, font);
    for (int c = 0; c < int(columns.size()); ++c) {
      SetColumnWidths(&book, &sheet, c, c, averageWidth, columns[size_t(c)]->Width());
      Write(book, sheet, c, row, headerFill, headerAlign, font, columns[size_t(c)]->Caption());
    }
    ++row;
    for (int record : Records()) {
      // Alignment 0 keeps every record value as text, so a code such as "0012" does not lose its
      // zeros.
      for (int c = 0; c < int(columns.size()); ++c)
        Write(book, sheet, c, row, rtl::clWhite, 0, font, view.DisplayText(record, columns[size_t(c)]));
      ++row;
    }
    book.Save();
  }

  // The records of the view in its order: the rows its column filters let through, or the focused
  // one.
  std::vector<int> Records() const {
    std::vector<int> rows;
    if (focusedOnly) {
      // Without a focused row the list stays empty and the sheet holds headers only.
      if (view.FocusedRow() >= 0) rows.push_back(view.FocusedRow());
      return rows;
    }
    for (int r = 0; r < view.RowCount(); ++r)
      if (!view.RowFilteredOut(r)) rows.push_back(r);
    return rows;
  }

  // The captions of the bands over their runs of columns (a band's columns stand together in the
  // column order).
  void WriteBandRow(xls::Workbook& book, xls::Sheet& sheet, int row, rtl::TColor fill, int align,
                    const TExcelCellFont& font) {
    const widgets::ColumnSet& set = view.Columns();
    const std::vector<widgets::GridColumn*>& columns = set.DisplayOrder();
    int first = 0;
    // Each pass handles one run of neighbouring columns with the same band. For the bands A, A, B
    // the first pass writes and merges columns 0 to 1, the second writes column 2 without a merge.
    while (first < int(columns.size())) {
      const int band = set.EffectiveBand(*columns[size_t(first)]);
      int last = first;
      while (last + 1 < int(columns.size()) && set.EffectiveBand(*columns[size_t(last + 1)]) == band) ++last;
      const widgets::GridBand* b = set.Band(band);
      // Every cell of the run is written, not just the first, so that fill and borders cover the
      // whole merged area. Only the first carries the caption; a run without a band stays blank.
      for (int c = first; c <= last; ++c)
        Write(book, sheet, c, row, fill, align, font, c == first && b ? b->Caption() : QString());
      if (last > first) sheet.MergeCells({row, first, row, last});
      first = last + 1;
    }
  }

  void Write(xls::Workbook& book, xls::Sheet& sheet, int column, int row, rtl::TColor fill, int align,
             const TExcelCellFont& font, const QString& text) {
    WriteCell(&book, &sheet, column, row, fill, borders, borders, borders, borders, 0, align, font, text);
  }
};

}  // namespace

// Measures the font in which column widths and row heights are expressed. Twelve points are a
// sixth of an inch, so the pixel size is dpi / 6, which is 16 at 96 dpi. Without a screen 96 is
// assumed, and the lower limit of 1 keeps both results usable as divisors.
TExcelMetrics ExcelReferenceMetrics() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  QFont font = widgets::SystemFont(QStringLiteral("宋体"), 12);
  font.setPixelSize(std::max(1, int(std::lround(dpi / 6))));
  const QFontMetrics metrics(font);
  TExcelMetrics m;
  m.averageCharWidth = std::max(1, metrics.averageCharWidth());
  m.charHeight = std::max(1, metrics.height());
  return m;
}

// The result is in 1/256 of a character: 100 pixels at 8 pixels per character are 12.5 characters,
// hence 3200.
int ExcelColumnWidth(int pixels, int averageCharWidth) {
  return RoundHalfEven(double(pixels) / std::max(1, averageCharWidth) * 256);
}

// The same scale based on the character height: 20 pixels at a height of 16 give 320.
int ExcelRowHeight(int pixels, int charHeight) { return RoundHalfEven(double(pixels) / std::max(1, charHeight) * 256); }

int ExcelColorIndex(rtl::TColor color) {
  // The special values are settled before the palette search, which handles plain RGB colours
  // only.
  if (color == rtl::clNone) return 9;
  if (color == rtl::clBlack) return 0;
  if (quint32(color) > 0xFFFFFF) return xls::kAutoColor;  // system colours and clDefault
  const QRgb rgb = rtl::ToQColor(color).rgb();
  // The first exact match wins, and its position is offset by kFirstPaletteIndex; a colour that is
  // only close to an entry is not matched.
  const auto& colors = xls::Palette::DefaultColors();
  for (int i = 0; i < xls::kPaletteSize; ++i)
    if (colors[size_t(i)] == rgb) return xls::kFirstPaletteIndex + i;
  return xls::kAutoColor;
}

int ExcelCellFormat(xls::Workbook& book, rtl::TColor fill, bool left, bool top, bool right, bool bottom, int vertical,
                    int horizontal, const TExcelCellFont& font, bool diagonal) {
  xls::CellFormat format;
  format.font.name = font.font.family();
  // A font sized in pixels reports a point size of -1, and 9 points are used for it.
  format.font.size = font.font.pointSizeF() > 0 ? font.font.pointSizeF() : 9;
  format.font.color = ExcelColorIndex(font.color);
  format.font.charset = font.charset;
  format.font.bold = font.font.bold();
  format.font.italic = font.font.italic();
  format.font.strikeOut = font.font.strikeOut();
  format.font.underline = font.font.underline();
  format.hAlign = HorizontalOf(horizontal);
  format.vAlign = VerticalOf(vertical);
  format.borderLeft = left;
  format.borderTop = top;
  format.borderRight = right;
  format.borderBottom = bottom;
  format.diagonalUp = diagonal;
  format.fillColor = ExcelColorIndex(fill);
  return book.AddFormat(format);
}

// The marker leaves the cell blank because the diagonal line belongs to the format; a direct
// caller has to pass a format built with the diagonal. Of the rest, only right-aligned text that
// parses becomes a number: "12.5" is stored as 12.5 with alignment 2, but as text with 0 or 1.
void WriteCellValue(xls::Sheet& sheet, int column, int row, int format, int horizontal, const QString& text) {
  double number = 0;
  if (text == kDiagonalMarker)
    sheet.SetBlank(row, column, format);
  else if (horizontal == 2 && ReadsAsNumber(text, &number))
    sheet.SetNumber(row, column, number, format);
  else
    sheet.SetText(row, column, CellText(text), format);
}

void WriteCell(xls::Workbook* book, xls::Sheet* sheet, int column, int row, rtl::TColor fill, bool left, bool top,
               bool right, bool bottom, int vertical, int horizontal, const TExcelCellFont& font,
               const QString& text) {
  // Without a book or a sheet the call does nothing.
  if (!book || !sheet) return;
  const int format =
      ExcelCellFormat(*book, fill, left, top, right, bottom, vertical, horizontal, font, text == kDiagonalMarker);
  WriteCellValue(*sheet, column, row, format, horizontal, text);
}

// The column range includes both ends; the export passes the same column twice to set one width.
void SetColumnWidths(xls::Workbook* book, xls::Sheet* sheet, int firstColumn, int lastColumn, int averageCharWidth,
                     int pixels) {
  if (!book || !sheet) return;
  sheet->SetColumnWidth(firstColumn, lastColumn, ExcelColumnWidth(pixels, averageCharWidth));
}

void ExportGridAllToExcel(widgets::GridView& view, const QString& filePath, bool borders) {
  GridExport{view, borders, false}.Run(filePath);
}

// Bands and captions are written as in the full export. The focused record is taken even if a
// column filter hides it, as the filter is tested only for the full list.
void ExportGridOneToExcel(widgets::GridView& view, const QString& filePath, bool borders) {
  GridExport{view, borders, true}.Run(filePath);
}
