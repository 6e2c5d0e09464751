/*
 * Keeps one worksheet in memory as sparse maps of rows and columns, with lists of merged areas,
 * page breaks and pictures. The cell setters check their arguments before storing, so a refused
 * call leaves the cells as they were. Writes go through CheckFormat and then Touch, which makes
 * room for the cell; reads look a row up without creating it. Cells hold format indexes into the
 * owning Workbook, so a format must be added there first. FitRowHeight combines cell texts, fonts
 * and column widths, and so has to run after those are set.
 */
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cmath>

#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"

namespace xls {

namespace {
constexpr int kDefaultFontTwips = 200;  // the default font is 10 points

bool IsWide(QChar ch) {
  const char16_t u = ch.unicode();
  return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
         (u >= 0xFFE0 && u <= 0xFFE6) || ch.isSurrogate();
}

// Width of a text in default characters: East Asian characters count twice.
double TextUnits(const QString& text) {
  double units = 0;
  // A surrogate pair is one wide character: the high half counts 2 and the low half 0.
  for (QChar ch : text) units += IsWide(ch) ? (ch.isLowSurrogate() ? 0 : 2) : 1;
  return units;
}
}  // namespace

Sheet::Sheet(Workbook* book, const QString& name) : book_(book), name_(name) {}

void Sheet::Rename(const QString& name) {
  // Without this return the sheet would find itself in the lookup below and refuse its own name.
  if (name == name_) return;
  if (book_->FindSheet(name))
    throw XlsError(book_->Path(), QStringLiteral("a sheet named \"%1\" exists").arg(name));
  name_ = name;
}

void Sheet::Clear() {
  rows_.clear();
  columns_.clear();
  merged_.clear();
  pageBreaks_.clear();
  pictures_.clear();
  print_ = PrintSettings();
}

// Valid indexes run from 0 to FormatCount() - 1. The setters narrow the index to 16 bits after
// this check, which loses nothing while the workbook caps its formats far below 65536.
void Sheet::CheckFormat(int format) const {
  if (format < 0 || format >= book_->FormatCount())
    throw XlsError(book_->Path(), QStringLiteral("unknown cell format %1").arg(format));
}

// Returns the cell for writing and creates its row and the columns up to it on demand. Skipped
// columns get kind None and still count as absent. The reference is good only until the row's
// vector grows, so it must not be kept across another Touch.
Sheet::CellData& Sheet::Touch(int row, int col) {
  if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns)
    throw XlsError(book_->Path(), QStringLiteral("cell (%1, %2) lies outside the sheet").arg(row).arg(col));
  std::vector<CellData>& cells = rows_[row].cells;
  // Writing column 5 of an empty row makes six entries, 0 to 5.
  if (static_cast<int>(cells.size()) <= col) cells.resize(col + 1);
  return cells[col];
}

void Sheet::SetNumber(int row, int col, double value, int format) {
  CheckFormat(format);
  if (!std::isfinite(value))
    throw XlsError(book_->Path(), QStringLiteral("cell (%1, %2): not a finite number").arg(row).arg(col));
  CellData& cell = Touch(row, col);
  cell.kind = CellKind::Number;
  cell.format = static_cast<std::uint16_t>(format);
  cell.number = value;
  // Kind, number and text are set together, so a cell that held text keeps none of it once it is a
  // number.
  cell.text.clear();
}

void Sheet::SetText(int row, int col, const QString& text, int format) {
  CheckFormat(format);
  // The length is counted in UTF-16 units, so a character outside the basic plane takes two.
  if (text.size() > kMaxTextLength)
    throw XlsError(book_->Path(), QStringLiteral("cell (%1, %2): text longer than %3 characters")
                                      .arg(row).arg(col).arg(kMaxTextLength));
  CellData& cell = Touch(row, col);
  cell.kind = CellKind::Text;
  cell.format = static_cast<std::uint16_t>(format);
  cell.number = 0;
  cell.text = text;
}

void Sheet::SetBlank(int row, int col, int format) {
  CheckFormat(format);
  CellData& cell = Touch(row, col);
  cell.kind = CellKind::Blank;
  cell.format = static_cast<std::uint16_t>(format);
  cell.number = 0;
  cell.text.clear();
}

void Sheet::ClearCell(int row, int col) {
  auto it = rows_.find(row);
  if (it == rows_.end() || col < 0 || col >= static_cast<int>(it->second.cells.size())) return;
  // The entry is reset but the vector keeps its length, and the row keeps its height.
  it->second.cells[col] = CellData();
}

CellValue Sheet::Cell(int row, int col) const {
  CellValue value;
  auto it = rows_.find(row);
  // Unlike the setters, a position outside the stored cells is no error here: it yields a value of
  // kind None.
  if (it == rows_.end() || col < 0 || col >= static_cast<int>(it->second.cells.size())) return value;
  const CellData& cell = it->second.cells[col];
  value.kind = cell.kind;
  value.number = cell.number;
  value.text = cell.text;
  value.format = cell.format;
  return value;
}

bool Sheet::UsedRange(CellRange* range) const {
  bool any = false;
  // The bounds start inverted, so the first cell found replaces all four. Cells at (2, 3) and (5,
  // 1) give rows 2 to 5 and columns 1 to 3.
  CellRange used{kMaxRows, kMaxColumns, -1, -1};
  for (const auto& [row, data] : rows_) {
    for (int c = 0; c < static_cast<int>(data.cells.size()); ++c) {
      // Blank cells carry a format and count as used; only None entries are skipped.
      if (data.cells[c].kind == CellKind::None) continue;
      any = true;
      used.firstRow = std::min(used.firstRow, row);
      used.lastRow = std::max(used.lastRow, row);
      used.firstCol = std::min(used.firstCol, c);
      used.lastCol = std::max(used.lastCol, c);
    }
  }
  if (any && range) *range = used;
  return any;
}

void Sheet::SetColumnWidth(int firstCol, int lastCol, int width) {
  if (firstCol < 0 || lastCol >= kMaxColumns || firstCol > lastCol || width < 0 || width > 0xFFFF)
    throw XlsError(book_->Path(), QStringLiteral("invalid column width %1 for columns %2..%3")
                                      .arg(width).arg(firstCol).arg(lastCol));
  // Only the width changes; a format set earlier for the column stays, and a new entry keeps
  // format -1.
  for (int c = firstCol; c <= lastCol; ++c) columns_[c].width = width;
}

void Sheet::SetColumnFormat(int firstCol, int lastCol, int format) {
  CheckFormat(format);
  if (firstCol < 0 || lastCol >= kMaxColumns || firstCol > lastCol)
    throw XlsError(book_->Path(), QStringLiteral("invalid columns %1..%2").arg(firstCol).arg(lastCol));
  for (int c = firstCol; c <= lastCol; ++c) columns_[c].format = format;
}

int Sheet::ColumnWidth(int col) const {
  auto it = columns_.find(col);
  // An entry made by SetColumnFormat alone also answers -1, as its width was not set.
  return it == columns_.end() ? -1 : it->second.width;
}

int Sheet::ColumnFormat(int col) const {
  auto it = columns_.find(col);
  return it == columns_.end() ? -1 : it->second.format;
}

void Sheet::SetRowHeight(int row, int twips) {
  if (row < 0 || row >= kMaxRows || twips < 0 || twips > 8192)
    throw XlsError(book_->Path(), QStringLiteral("invalid height %1 for row %2").arg(twips).arg(row));
  rows_[row].height = twips;
}

int Sheet::RowHeight(int row) const {
  auto it = rows_.find(row);
  // A row that exists only because it has cells has height -1 and takes the default; 0 is a height
  // of its own.
  return it == rows_.end() || it->second.height < 0 ? kDefaultRowHeight : it->second.height;
}

bool Sheet::HasRowHeight(int row) const {
  auto it = rows_.find(row);
  return it != rows_.end() && it->second.height >= 0;
}

void Sheet::FitRowHeight(int row) {
  if (row < 0 || row >= kMaxRows) throw XlsError(book_->Path(), QStringLiteral("invalid row %1").arg(row));
  int height = kDefaultRowHeight;
  auto it = rows_.find(row);
  if (it != rows_.end()) {
    const std::vector<CellData>& cells = it->second.cells;
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      const CellData& cell = cells[c];
      if (cell.kind == CellKind::None) continue;
      const CellFormat& format = book_->FormatAt(cell.format);
      const int fontTwips = format.font.HeightTwips();
      int lines = 1;
      if (cell.kind == CellKind::Text) {
        const QStringList paragraphs = cell.text.split(QLatin1Char('\n'));
        // Each paragraph adds at least one line, so an empty text still counts as one.
        lines = 0;
        // the column's width in characters of this font, less the cell's margins
        const int width = ColumnWidth(c) >= 0 ? ColumnWidth(c) : kDefaultColumnWidth * 256 + 160;
        // The default width is 8 * 256 + 160 = 2208, which leaves 8.625 - 0.5 = 8.125 units at 200
        // twips and half of that at 400. The floor of 1 keeps a very narrow or zero width from
        // giving a zero or negative divisor.
        const double columnUnits =
            std::max(1.0, (width / 256.0 - 0.5) * kDefaultFontTwips / std::max(1, fontTwips));
        for (const QString& paragraph : paragraphs) {
          const double units = TextUnits(paragraph);
          // In that default column a wrapping text of 20 units at 200 twips takes ceil(20 / 8.125)
          // = 3 lines, hence 3 * 200 * 1.275 = 765 twips. Without wrapping, only the explicit line
          // breaks count.
          lines += format.wrap ? std::max(1, static_cast<int>(std::ceil(units / columnUnits))) : 1;
        }
      }
      // a line is about 1.275 times the font height, as a 10-point font gives 255 twips
      const int cellHeight = static_cast<int>(std::lround(lines * fontTwips * 1.275));
      height = std::max(height, cellHeight);
    }
  }
  // SetRowHeight refuses more than 8192 twips, so a taller result is cut to that limit instead of
  // throwing.
  SetRowHeight(row, std::min(height, 8192));
}

void Sheet::MergeCells(const CellRange& range) {
  if (range.firstRow < 0 || range.firstCol < 0 || range.lastRow >= kMaxRows || range.lastCol >= kMaxColumns ||
      range.firstRow > range.lastRow || range.firstCol > range.lastCol)
    throw XlsError(book_->Path(), QStringLiteral("invalid merged area"));
  if (range.firstRow == range.lastRow && range.firstCol == range.lastCol) return;  // one cell merges nothing
  for (const CellRange& other : merged_) {
    // Bounds are inclusive, and two areas collide only when both their rows and their columns
    // meet. Rows 0..2 and 2..4 share row 2; rows 0..1 and 2..4 share none, whatever their columns.
    if (range.firstRow <= other.lastRow && other.firstRow <= range.lastRow && range.firstCol <= other.lastCol &&
        other.firstCol <= range.lastCol)
      throw XlsError(book_->Path(), QStringLiteral("merged areas overlap"));
  }
  merged_.append(range);
}

void Sheet::SetPrintTitleRows(int firstRow, int lastRow) {
  if (firstRow < 0 || lastRow < firstRow || lastRow >= kMaxRows) {
    // An invalid pair removes the title rows instead of throwing, so passing -1, -1 is the way to
    // clear them.
    print_.titleFirstRow = print_.titleLastRow = -1;
    return;
  }
  print_.titleFirstRow = firstRow;
  print_.titleLastRow = lastRow;
}

void Sheet::AddPageBreak(int row, int firstCol, int lastCol) {
  if (row <= 0 || row >= kMaxRows || firstCol < 0 || lastCol >= kMaxColumns || firstCol > lastCol)
    throw XlsError(book_->Path(), QStringLiteral("invalid page break at row %1").arg(row));
  // One break per row: a second one for the same row is ignored, and the first keeps its column
  // span.
  for (const PageBreak& existing : pageBreaks_)
    if (existing.row == row) return;
  PageBreak pageBreak{row, firstCol, lastCol};
  // Insertion keeps the list in ascending row order: 10 goes between 5 and 20.
  auto pos = std::lower_bound(pageBreaks_.begin(), pageBreaks_.end(), row,
                              [](const PageBreak& b, int r) { return b.row < r; });
  pageBreaks_.insert(pos, pageBreak);
}

void Sheet::AddPicture(const QByteArray& imageBytes, const CellRange& anchor) {
  if (anchor.firstRow < 0 || anchor.firstCol < 0 || anchor.lastRow >= kMaxRows || anchor.lastCol >= kMaxColumns ||
      anchor.firstRow > anchor.lastRow || anchor.firstCol > anchor.lastCol)
    throw XlsError(book_->Path(), QStringLiteral("invalid picture anchor"));
  QBuffer buffer;
  buffer.setData(imageBytes);
  QImageReader reader(&buffer);
  // Format and size are asked of the reader without decoding the picture, which lets JPEG and PNG
  // bytes be stored unchanged below.
  const QByteArray format = reader.format().toLower();
  const QSize size = reader.size();
  Picture picture;
  picture.anchor = anchor;
  if (format == "jpeg" || format == "jpg") {
    picture.type = PictureType::Jpeg;
    picture.data = imageBytes;
  } else if (format == "png") {
    picture.type = PictureType::Png;
    picture.data = imageBytes;
  } else {
    QImage image;
    if (!image.loadFromData(imageBytes) || image.isNull())
      throw XlsError(book_->Path(), QStringLiteral("the picture is no JPEG, PNG or BMP image"));
    // The buffer writes straight into picture.data, so the PNG bytes need no further copy.
    QBuffer out(&picture.data);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) throw XlsError(book_->Path(), QStringLiteral("the picture cannot be converted"));
    picture.type = PictureType::Png;
    picture.width = image.width();
    picture.height = image.height();
  }
  // A width of 0 means the bytes were kept as given, so the size comes from the reader; a
  // converted image has set its own.
  if (picture.width == 0) {
    if (!size.isValid()) throw XlsError(book_->Path(), QStringLiteral("the picture cannot be read"));
    picture.width = size.width();
    picture.height = size.height();
  }
  pictures_.append(picture);
}

void Sheet::AddPictureFile(const QString& path, const CellRange& anchor) {
  QFile file(path);
  // This error names the picture's path, while those thrown by AddPicture name the workbook's.
  if (!file.open(QIODevice::ReadOnly)) throw XlsError(path, QStringLiteral("cannot open the picture"));
  AddPicture(file.readAll(), anchor);
}

}  // namespace xls
