#pragma once
// What an .xls holds beside its values, as far as the writer's model can show it again: cell
// formats, column widths, row heights and print settings. Only Workbook's read-existing path asks
// for it; the importers read values alone.
//
// Kept as they are: fonts (face, size, palette colour, character set, italic, strike-out),
// number formats (built-in ones as the pattern the reader shows them with), horizontal and
// vertical alignment, wrap, which border sides are drawn, the rising diagonal, solid fills, the
// palette, column widths and formats, row heights, paper, orientation, margins, header and
// footer texts, print-title rows, horizontal page breaks.
// Approximated, since the model has no place for them:
//  - a weight of 600 or more is bold; every underline kind is a single underline; super- and
//    subscript, outline, shadow and font family are dropped;
//  - font colours outside the palette (system colours) are the automatic colour;
//  - centred-across-selection is centred; distributed is justified; rotation, indent and
//    shrink-to-fit are dropped;
//  - every border style is a thin line in the automatic colour; the falling diagonal is dropped;
//  - a fill pattern other than solid is the palette colour nearest to its two colours mixed in
//    the pattern's proportion;
//  - cells take their XF's own values, even where the XF says to follow its style;
//  - hidden rows and columns get a height or width of 0; a row whose height follows its
//    contents keeps its height as its own; row formats are dropped;
//  - the sheet's default column width is given to every column without its own; the default
//    row height, the default font of the Normal style and cells' protection are the writer's;
//  - scale, fit to pages, centring, print area, column titles and vertical page breaks are
//    dropped; formulas, pictures, comments and charts are dropped (formulas keep their cached
//    values).
// Workbooks of Excel 5.0/95 keep widths, heights, page breaks and print settings but their print
// titles; their cells take the default format.
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/xls/Format.h"
#include "platform/xls/Palette.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"

namespace xls {

struct ColumnLayout {
  int firstCol = 0;
  int lastCol = 0;
  int width = -1;  // 1/256 of a character; -1 = the sheet's default
  int xf = -1;     // XF index of the columns' format; -1 = none
};

struct SheetLayout {
  static std::uint32_t Key(int row, int col) { return (static_cast<std::uint32_t>(row) << 8) | static_cast<std::uint32_t>(col); }
  QHash<std::uint32_t, std::uint16_t> cellXf;  // every cell record's XF index, blank cells too
  std::vector<ColumnLayout> columns;
  std::map<int, int> rowHeights;  // twips, for rows that do not have the writer's default height
  int defaultColumnWidth = -1;    // 1/256 of a character; -1 = the writer's default
  PrintSettings print;
  QList<PageBreak> pageBreaks;
};

struct BookLayout {
  std::vector<CellFormat> xfs;    // by XF index; empty when the file's formats are not read
  Palette palette;
  std::vector<SheetLayout> sheets;  // one per sheet of the BookData read with it
};

// ReadXls, and the layout of the workbook beside it.
BookData ReadXlsWithLayout(const QString& path, BookLayout* layout, const ReadLimits& limits = ReadLimits());

}  // namespace xls
