#pragma once
// The yardstick of the PDF benchmarks: pages of a five-column table of Chinese text written
// straight on cairo, glyph by glyph, with a frame and one outline per page. The Sheetpress
// benchmark draws plain rows (shaded every other row, a line below each, column lines through the
// page); the report benchmark draws a report's page: head texts, a column head and rows of cells
// each closed by its four border lines, and a foot text.
#include <QString>
#include <QStringList>

namespace benchtable {

constexpr double kRowHeight = 30;
constexpr double kFontSize = 12;
extern const double kColumns[6];

// The texts of one table row: number, name, unit, quantity and amount.
struct RowText {
  QString cells[5];
};
RowText RowAt(int row);

// One glyph per call, as the report engine's text layout writes cell text; the advance is fixed
// so both sides place the same glyphs at the same points.
double GlyphAdvance(QChar ch);

struct CairoPages {
  int pages = 1000;
  int rowsPerPage = 30;
  // Report cells: four border lines each, no shading, no column lines through the page.
  bool cellBorders = false;
  // Lines of text above the table; %1 becomes the page number and %2 the page count.
  QStringList headTexts;
  // A row of five texts above the rows (drawn as a row).
  QStringList columnHead;
  // A line of text below the table; %1 and %2 as in headTexts.
  QString footText;
};

void PdfOnCairo(const QString& path, const CairoPages& pages);

}  // namespace benchtable
