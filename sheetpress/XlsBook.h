#pragma once
// The workbook side behind the Xls exports: handles over the workbook layer, cell formats named
// by their key text, the number test and the print options. Everything here throws xls::XlsError
// (or std::exception) on failure; the exports turn that into their results.
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/xls/Workbook.h"
#include "sheetpress/Sheetpress.h"

namespace sheetpress {

// The first sheet of a new workbook carries this name until a sheet is added: it marks the
// sheet as not yet used.
inline const QString kPlaceholderSheet = QStringLiteral("Sheet Sheet1");
// The text that stands for an empty value; its cell gets a rising diagonal.
inline constexpr char kEmptyValueMarker[] = "@/";

struct XlsSheet {
  XlsWorkbook* owner = nullptr;
  xls::Sheet* sheet = nullptr;
};

struct XlsWorkbook {
  std::unique_ptr<xls::Workbook> book;
  std::unordered_map<const xls::Sheet*, std::unique_ptr<XlsSheet>> handles;
  // Format of the raw fields that make up a format's key, so that a repeated cell skips
  // building the key text; a miss only costs the lookup by key.
  std::unordered_map<std::string, int> formatMemo;

  XlsSheet* HandleOf(xls::Sheet& sheet);
};

// The default character of the workbook side, measured at every CreateXlsFile.
struct DefaultChar {
  int averageWidth = 8;
  int height = 16;
};
DefaultChar MeasureDefaultChar();
DefaultChar CurrentDefaultChar();
// Column width units for a width in screen pixels.
int PixelsToColumnWidth(int pixels);

// Workbook for a file name; an existing file is read.
std::unique_ptr<XlsWorkbook> OpenWorkbook(const QString& fileName);
XlsSheet* AddSheet(XlsWorkbook& book, const QString& name);

// Points for a font height in screen pixels.
int PointsOfHeight(int32_t lfHeight);
// The key text that names a cell format; the colours enter as the palette indexes that the
// format gets (FontColorIndex, FillColorIndex).
QString FormatKey(const LOGFONTW& font, int horzAlign, int vertAlign, bool emptyValue,
                  bool left, bool top, bool right, bool bottom, int fontColor, int fillColor);
int GetCellFormat(xls::Workbook& book, const LOGFONTW& font, int horzAlign, int vertAlign,
                  bool emptyValue, bool left, bool top, bool right, bool bottom, Color textColor,
                  Color backColor);

// True when a right-aligned numeric text is to be written as a number; the number in *value.
bool NumberTest(const QString& text, double* value);

// The text cut to what a cell holds (xls::kMaxTextLength UTF-16 units), never between the two
// halves of a surrogate pair.
QString CellText(const QString& text);
void WriteCell(const XlsCell& cell);
// False when nothing was merged because a corner lies in an earlier area or the areas would
// overlap.
bool MergeCells(XlsSheet& sheet, int col1, int col2, int row1, int row2);
int PaperSizeCode(int paper);
QString FooterText(const LOGFONTW& font, int footerPos);
// The head rows of the page and of the columns, each and together, within the rows of a sheet.
bool HeadRowsInSheet(const XlsPrintOption& option);
void ApplyPrintOption(const XlsPrintOption& option);

}  // namespace sheetpress
