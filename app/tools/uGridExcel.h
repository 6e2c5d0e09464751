#pragma once
// Excel 97 workbooks written from grids: the cell layout rules every export shares (fonts,
// alignment, borders, fills, widths from screen pixels) and the exports of a list window's grid.
#include "platform/rtl/Colors.h"

#include <QFont>
#include <QString>

namespace widgets {
class GridView;
}
namespace xls {
class Sheet;
class Workbook;
}  // namespace xls

// The name every grid export gives its one sheet.
inline const QString kGridExportSheetName = QStringLiteral("工作区1");

// "宋体" at 12 points measured on the screen: the yardstick that turns screen pixels into
// workbook column widths and row heights.
struct TExcelMetrics {
  int averageCharWidth = 8;
  int charHeight = 16;
};
TExcelMetrics ExcelReferenceMetrics();
// Column width in 1/256 of a character, row height value in 1/256 of a character height; both
// rounded to the nearest whole number, halves to even.
int ExcelColumnWidth(int pixels, int averageCharWidth);
int ExcelRowHeight(int pixels, int charHeight);

// Palette index of a colour: 0 for black, the standard palette's first equal entry for the
// others, 9 (white) for clNone, and the automatic colour (64) for a colour the palette lacks.
int ExcelColorIndex(rtl::TColor color);

// Alignment codes of WriteCell: vertical 0 top, 1 centre, 2 bottom; horizontal 0 left, 1 centre,
// 2 right.
struct TExcelCellFont {
  QFont font;
  rtl::TColor color = rtl::clBlack;
  quint8 charset = 134;  // GB2312
};
// One cell. Equal settings share one cell format. With horizontal code 2 a text that reads as a
// real number is written as a number; the text "@/" gives an empty cell with a thin diagonal.
// Nothing happens without a workbook or sheet.
void WriteCell(xls::Workbook* book, xls::Sheet* sheet, int column, int row, rtl::TColor fill, bool left, bool top,
               bool right, bool bottom, int vertical, int horizontal, const TExcelCellFont& font, const QString& text);
// WriteCell in two halves, for writers of many cells of few styles: the index of the cell format
// (diagonal for the text "@/"), and the value written with a format found before.
int ExcelCellFormat(xls::Workbook& book, rtl::TColor fill, bool left, bool top, bool right, bool bottom, int vertical,
                    int horizontal, const TExcelCellFont& font, bool diagonal);
void WriteCellValue(xls::Sheet& sheet, int column, int row, int format, int horizontal, const QString& text);
// Columns first to last get the width of `pixels` screen pixels.
void SetColumnWidths(xls::Workbook* book, xls::Sheet* sheet, int firstColumn, int lastColumn, int averageCharWidth,
                     int pixels);

// Every column of the grid (hidden ones too, in the grid's column order, as wide as in the grid)
// with the captions on top (the band captions above them when the grid shows its bands) and one
// row per record the grid shows, each cell as the grid shows it; sheet "工作区1", "宋体" 9. A
// failure (a file that cannot be written, more rows than a sheet holds) is thrown as
// xls::XlsError; the file that was there stays as it was.
void ExportGridAllToExcel(widgets::GridView& view, const QString& filePath, bool borders);
// The same with the focused record only.
void ExportGridOneToExcel(widgets::GridView& view, const QString& filePath, bool borders);
