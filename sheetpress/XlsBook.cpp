#include "sheetpress/XlsBook.h"

#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Gbk.h"
#include "platform/rtl/Numbers.h"
#include "platform/xls/XlsError.h"
#include "sheetpress/Ansi.h"
#include "sheetpress/FontLookup.h"
#include "sheetpress/Palette.h"
#include "platform/paint/Screen.h"

namespace sheetpress {
namespace {

std::atomic<int> gAverageWidth{8};
std::atomic<int> gCharHeight{16};

// Blanks as the system's Trim counts them: every character up to the space.
QString TrimBlanks(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin].unicode() <= ' ') ++begin;
  while (end > begin && text[end - 1].unicode() <= ' ') --end;
  return text.mid(begin, end - begin);
}

}  // namespace

XlsSheet* XlsWorkbook::HandleOf(xls::Sheet& sheet) {
  auto& handle = handles[&sheet];
  if (!handle) handle.reset(new XlsSheet{this, &sheet});
  return handle.get();
}

DefaultChar MeasureDefaultChar() {
  const int pixelHeight = int(std::lround(paint::ScreenPixelsPerInch() / 6.0));
  const CharMetrics metrics = MeasureSongChar(pixelHeight);
  DefaultChar measured;
  // Without the font the Song proportions stand in: half as wide as high.
  measured.averageWidth = metrics.averageWidth > 0 ? metrics.averageWidth
                                                   : std::max(1, pixelHeight / 2);
  measured.height = metrics.height > 0 ? metrics.height : pixelHeight;
  gAverageWidth = measured.averageWidth;
  gCharHeight = measured.height;
  return measured;
}

DefaultChar CurrentDefaultChar() { return {gAverageWidth.load(), gCharHeight.load()}; }

int PixelsToColumnWidth(int pixels) {
  return int(std::lround(double(pixels) / gAverageWidth.load() * 256.0));
}

std::unique_ptr<XlsWorkbook> OpenWorkbook(const QString& fileName) {
  auto book = std::make_unique<XlsWorkbook>();
  if (QFileInfo(fileName).isFile()) {
    book->book = std::make_unique<xls::Workbook>(fileName, xls::Workbook::OpenMode::ReadExisting);
  } else {
    book->book = std::make_unique<xls::Workbook>(fileName, xls::Workbook::OpenMode::Create);
    book->book->SheetAt(0).Rename(kPlaceholderSheet);
  }
  MeasureDefaultChar();
  return book;
}

XlsSheet* AddSheet(XlsWorkbook& book, const QString& name) {
  xls::Workbook& wb = *book.book;
  // A workbook read back holds its sheets under the names as written (made legal), and the
  // format tells names apart without regard to case.
  const QString legal = xls::LegalSheetName(name);
  for (int i = 0; i < wb.SheetCount(); ++i) {
    xls::Sheet& sheet = wb.SheetAt(i);
    const bool placeholder = sheet.Name() == kPlaceholderSheet;
    if (!placeholder &&
        xls::LegalSheetName(sheet.Name()).compare(legal, Qt::CaseInsensitive) != 0)
      continue;
    if (placeholder) sheet.Rename(name);
    sheet.Clear();
    return book.HandleOf(sheet);
  }
  return book.HandleOf(wb.AddSheet(name));
}

int PointsOfHeight(int32_t lfHeight) {
  // Halves go to the even size, as the report fonts always did: 14 px at 96 ppi is 10 pt, not 11.
  return int(std::nearbyint(std::abs(double(lfHeight)) / paint::ScreenPixelsPerInch() * 72.0));
}

QString FormatKey(const LOGFONTW& font, int horzAlign, int vertAlign, bool emptyValue,
                  bool left, bool top, bool right, bool bottom, int fontColor, int fillColor) {
  QString key = paint::FaceName(font);
  key += QString::number(std::abs(qint64(font.lfHeight))).rightJustified(3, QLatin1Char('0'));
  key += font.lfWeight == 700 ? QLatin1Char('1') : QLatin1Char('0');
  key += QString::number(font.lfItalic);
  key += QString::number(font.lfUnderline);
  key += QString::number(font.lfStrikeOut);
  key += QString::number(horzAlign);
  key += QString::number(vertAlign);
  for (bool flag : {left, top, right, bottom}) key += flag ? QLatin1Char('1') : QLatin1Char('0');
  key += emptyValue ? QLatin1Char('1') : QLatin1Char('0');
  // Cells that differ only in colours must not share the colours of the first of them.
  key += QStringLiteral("C%1F%2").arg(fontColor).arg(fillColor);
  return key;
}

int GetCellFormat(xls::Workbook& book, const LOGFONTW& font, int horzAlign, int vertAlign,
                  bool emptyValue, bool left, bool top, bool right, bool bottom, Color textColor,
                  Color backColor) {
  const int fontColor = FontColorIndex(textColor);
  const int fill = FillColorIndex(backColor);
  const QString key = FormatKey(font, horzAlign, vertAlign, emptyValue, left, top, right, bottom,
                                fontColor, fill);
  const int known = book.NamedFormat(key);
  if (known >= 0) return known;

  xls::CellFormat format;
  format.font.name = paint::FaceName(font);
  format.font.size = PointsOfHeight(font.lfHeight);
  format.font.color = fontColor;
  format.font.charset = font.lfCharSet;
  format.font.bold = font.lfWeight == 700;
  format.font.italic = font.lfItalic != 0;
  format.font.strikeOut = font.lfStrikeOut != 0;
  format.font.underline = font.lfUnderline != 0;
  format.hAlign = horzAlign == 0   ? xls::HAlign::Left
                  : horzAlign == 1 ? xls::HAlign::Center
                                   : xls::HAlign::Right;
  format.vAlign = vertAlign == 0   ? xls::VAlign::Top
                  : vertAlign == 1 ? xls::VAlign::Center
                                   : xls::VAlign::Bottom;
  format.borderLeft = left;
  format.borderTop = top;
  format.borderRight = right;
  format.borderBottom = bottom;
  format.diagonalUp = emptyValue;
  format.fillColor = fill < 0 ? xls::kAutoColor : fill;
  format.wrap = true;
  return book.AddFormat(key, format);
}

bool NumberTest(const QString& text, double* value) {
  double number = 0;
  if (!rtl::TryStrToFloat(text, number) || !std::isfinite(number)) return false;
  // Codes such as "0123" keep their leading zero as text; "0.5" is a number.
  const QString trimmed = TrimBlanks(text);
  if (trimmed.size() >= 2 && trimmed[0] == QLatin1Char('0') && trimmed[1] != QLatin1Char('.'))
    return false;
  *value = number;
  return true;
}

QString CellText(const QString& text) {
  if (text.size() <= xls::kMaxTextLength) return text;
  qsizetype length = xls::kMaxTextLength;
  if (text[length - 1].isHighSurrogate() && text[length].isLowSurrogate()) --length;
  return text.left(length);
}

void WriteCell(const XlsCell& cell) {
  if (!cell.Workbook || !cell.Sheet) return;
  xls::Workbook& book = *cell.Workbook->book;
  xls::Sheet& sheet = *cell.Sheet->sheet;
  const QByteArray bytes = cell.Text ? QByteArray(cell.Text) : QByteArray();
  const bool emptyValue = bytes == kEmptyValueMarker;
  const bool flags[5] = {emptyValue, IsTrue(cell.LeftLine), IsTrue(cell.TopLine),
                         IsTrue(cell.RightLine), IsTrue(cell.BottomLine)};
  const int32_t numbers[4] = {cell.HorzAlign, cell.VertAlign, int32_t(cell.TextColor),
                              int32_t(cell.BackColor)};
  std::string memoKey(sizeof cell.Font + sizeof numbers + sizeof flags, '\0');
  char* out = memoKey.data();
  std::memcpy(out, &cell.Font, sizeof cell.Font);
  std::memcpy(out + sizeof cell.Font, numbers, sizeof numbers);
  std::memcpy(out + sizeof cell.Font + sizeof numbers, flags, sizeof flags);
  int format;
  auto memo = cell.Workbook->formatMemo.find(memoKey);
  if (memo != cell.Workbook->formatMemo.end()) {
    format = memo->second;
  } else {
    format = GetCellFormat(book, cell.Font, cell.HorzAlign, cell.VertAlign, emptyValue, flags[1],
                           flags[2], flags[3], flags[4], cell.TextColor, cell.BackColor);
    cell.Workbook->formatMemo.emplace(std::move(memoKey), format);
  }
  const QString given = FromAnsi(bytes.constData());

  double number = 0;
  if (IsTrue(cell.KeepNumber) && cell.HorzAlign == 2 && NumberTest(given, &number)) {
    sheet.SetNumber(cell.Row, cell.Col, number, format);
    return;
  }
  if (emptyValue || bytes.isEmpty()) {
    // An empty text is stored as a cell with its format and no value, as the spreadsheet
    // program stores it; for the marker the format's diagonal stands for it.
    sheet.SetBlank(cell.Row, cell.Col, format);
    return;
  }
  // A text longer than a cell holds loses its end, not the whole cell.
  const QString text = CellText(given);
  // A text the sheet would not give back as written gets a trailing blank, so that it shows
  // as text.
  if (given.size() == bytes.size()) {
    sheet.SetText(cell.Row, cell.Col, text, format);
    if (sheet.Cell(cell.Row, cell.Col).text != text)
      sheet.SetText(cell.Row, cell.Col, rtl::FromGbk(bytes.left(255)) + QLatin1Char(' '), format);
  } else {
    sheet.SetText(cell.Row, cell.Col, text, format);
    if (sheet.Cell(cell.Row, cell.Col).text != text)
      sheet.SetText(cell.Row, cell.Col, CellText(text + QLatin1Char(' ')), format);
  }
}

bool MergeCells(XlsSheet& handle, int col1, int col2, int row1, int row2) {
  xls::Sheet& sheet = *handle.sheet;
  // A corner inside an earlier area: c1 <= c < c2 and r1 <= r < r2.
  auto inside = [](const xls::CellRange& area, int c, int r) {
    return area.firstCol <= c && c < area.lastCol && area.firstRow <= r && r < area.lastRow;
  };
  for (const xls::CellRange& area : sheet.MergedAreas()) {
    if (inside(area, col1, row1) || inside(area, col2, row2)) return false;
  }
  const xls::CellRange range{row1, col1, row2, col2};
  // The corner test lets through areas that only touch an earlier one on its last row or
  // column; written, they would overlap and the file would count as damaged.
  for (const xls::CellRange& area : sheet.MergedAreas()) {
    if (range.firstRow <= area.lastRow && area.firstRow <= range.lastRow &&
        range.firstCol <= area.lastCol && area.firstCol <= range.lastCol)
      return false;
  }
  sheet.MergeCells(range);
  return true;
}

int PaperSizeCode(int paper) {
  if (paper == 3) return 52;
  return paper >= 1 && paper <= 41 ? paper : 0;
}

QString FooterText(const LOGFONTW& font, int footerPos) {
  const QString position = footerPos == 0   ? QStringLiteral("&L")
                           : footerPos == 1 ? QStringLiteral("&C")
                                            : QStringLiteral("&R");
  return position + QStringLiteral("&\"") + paint::FaceName(font) + QStringLiteral("\"&") +
         QString::number(PointsOfHeight(font.lfHeight)) + QStringLiteral("共&N页第&P页");
}

bool HeadRowsInSheet(const XlsPrintOption& option) {
  const qint64 pageHead = option.PageHeadRows;
  const qint64 colHead = option.ColHeadRows;
  return pageHead >= 0 && colHead >= 0 && pageHead + colHead <= xls::kMaxRows;
}

void ApplyPrintOption(const XlsPrintOption& option) {
  if (!option.Sheet) return;
  xls::Sheet& sheet = *option.Sheet->sheet;
  // Refused as the cell fonts are, before anything of the option is applied.
  if (option.Font.lfHeight != 0 && !paint::FaceName(option.Font).isValidUtf16())
    throw xls::XlsError(option.Sheet->owner->book->Path(), QStringLiteral("invalid footer font name"));
  xls::PrintSettings& print = sheet.Print();
  print.paperSize = PaperSizeCode(option.Paper);
  print.portrait = !IsTrue(option.Landscape);
  print.leftMargin = option.LeftMargin / 25.4;
  print.topMargin = option.TopMargin / 25.4;
  print.rightMargin = option.RightMargin / 25.4;
  print.bottomMargin = option.BottomMargin / 25.4;

  const int pageHead = option.PageHeadRows;
  const int colHead = option.ColHeadRows;
  const bool repeatPageHead = IsTrue(option.RepeatPageHead);
  const bool repeatColHead = IsTrue(option.RepeatColHead);
  if (repeatPageHead && repeatColHead && pageHead + colHead > 0)
    sheet.SetPrintTitleRows(0, pageHead + colHead - 1);
  else if (repeatPageHead && !repeatColHead && pageHead > 0)
    sheet.SetPrintTitleRows(0, pageHead - 1);
  else if (repeatColHead && !repeatPageHead && colHead > 0)
    sheet.SetPrintTitleRows(pageHead, pageHead + colHead - 1);
  else
    sheet.SetPrintTitleRows(-1, -1);

  if (option.Font.lfHeight != 0) print.footer = FooterText(option.Font, option.FooterPos);
}

}  // namespace sheetpress
