/*
 * Owns the sheets and the shared tables of fonts and cell formats, and rebuilds them from an
 * existing file. Sheets store format indexes, so LoadExisting turns a file's formats into table
 * entries through AddFormat before it passes them to the sheet setters. AddFormat in turn
 * registers the font. The tables reuse equal entries, and a workbook has at least one sheet after
 * construction and after a removal.
 */
#include "platform/xls/Workbook.h"

#include <QFileInfo>

#include "platform/xls/Reader.h"
#include "platform/xls/XlsError.h"
#include "platform/xls/XlsLayout.h"

namespace xls {

namespace {
constexpr int kMaxFonts = 500;      // FONT records Excel 97 accepts
constexpr int kMaxFormats = 4000;   // XF records beside the 15 style formats
const QString kDefaultSheetName = QStringLiteral("Sheet1");
}  // namespace

QString LegalSheetName(const QString& name) {
  QString legal = name;
  for (QChar& ch : legal)
    if (QStringLiteral("[]:*?/\\").contains(ch) || ch.unicode() < 0x20) ch = QLatin1Char('_');
  // The checks build on each other: startsWith is false for an empty name, so legal[0] exists
  // here. Replacements are one for one, so "a/b" becomes "a_b" at the same length and the cut can
  // come last.
  if (legal.startsWith(QLatin1Char('\''))) legal[0] = QLatin1Char('_');
  if (legal.isEmpty()) legal = QStringLiteral("Sheet");
  return legal.left(31);
}

Workbook::Workbook(const QString& path, OpenMode mode) : path_(path) {
  // Font 0 and format 0 are the defaults, so they go in before anything is loaded. The default
  // format is also indexed, which lets AddFormat find it again as 0.
  fonts_.push_back(Font());
  formats_.push_back(CellFormat());
  formatIndex_.insert(FormatHash(formats_.front()), 0);
  // A missing file is no error in ReadExisting mode; the workbook then starts out as a new one.
  if (mode == OpenMode::ReadExisting && QFileInfo::exists(path)) LoadExisting();
  // This follows the load, so a file that brings its own sheets gains no extra one.
  if (sheets_.empty()) AddSheet(kDefaultSheetName);
}

Workbook::~Workbook() = default;

Sheet& Workbook::SheetAt(int index) {
  if (index < 0 || index >= SheetCount())
    throw XlsError(path_, QStringLiteral("no sheet %1").arg(index));
  return *sheets_[index];
}

const Sheet& Workbook::SheetAt(int index) const {
  return const_cast<Workbook*>(this)->SheetAt(index);
}

Sheet* Workbook::FindSheet(const QString& name) {
  for (auto& sheet : sheets_)
    if (sheet->name_ == name) return sheet.get();
  return nullptr;
}

int Workbook::IndexOf(const Sheet& sheet) const {
  // Compares addresses, not names, so a sheet of another workbook gives -1 even under an equal
  // name.
  for (int i = 0; i < SheetCount(); ++i)
    if (sheets_[i].get() == &sheet) return i;
  return -1;
}

Sheet& Workbook::AddSheet(const QString& name) {
  if (FindSheet(name)) throw XlsError(path_, QStringLiteral("a sheet named \"%1\" exists").arg(name));
  // Sheets are held by pointer, so references to them stay valid when the vector grows or another
  // sheet is removed.
  sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(this, name)));
  return *sheets_.back();
}

void Workbook::RemoveSheet(int index) {
  if (index < 0 || index >= SheetCount())
    throw XlsError(path_, QStringLiteral("no sheet %1").arg(index));
  // Later sheets move down by one: after removing index 0, the former sheet 1 is sheet 0.
  sheets_.erase(sheets_.begin() + index);
  if (sheets_.empty()) AddSheet(kDefaultSheetName);
}

void Workbook::RemoveAllSheets() {
  sheets_.clear();
  AddSheet(kDefaultSheetName);
}

int Workbook::AddFont(const Font& font) {
  // The search precedes the limit, so a full table still returns a font it already holds.
  for (int i = 0; i < FontCount(); ++i)
    if (fonts_[i] == font) return i;
  if (FontCount() >= kMaxFonts) throw XlsError(path_, QStringLiteral("too many fonts"));
  // A lone surrogate written into the FONT record makes the workbook unreadable to other readers.
  if (font.name.isEmpty() || font.name.size() > 255 || !font.name.isValidUtf16())
    throw XlsError(path_, QStringLiteral("invalid font name \"%1\"").arg(font.name));
  fonts_.push_back(font);
  return FontCount() - 1;
}

// Equal formats must give equal hashes, or AddFormat would store duplicates. A field may therefore
// be mixed in only if it takes part in the comparison of formats. Different formats may collide,
// as AddFormat compares them in full.
std::uint64_t Workbook::FormatHash(const CellFormat& f) const {
  std::uint64_t h = qHash(f.font.name);
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
  mix(f.font.HeightTwips());
  mix(f.font.color);
  mix(f.font.charset);
  // Flags get a bit each, so bold with wrap gives 1 + 16 = 17.
  mix((f.font.bold << 0) | (f.font.italic << 1) | (f.font.strikeOut << 2) | (f.font.underline << 3) |
      (f.wrap << 4) | (f.borderLeft << 5) | (f.borderTop << 6) | (f.borderRight << 7) |
      (f.borderBottom << 8) | (f.diagonalUp << 9));
  mix(qHash(f.numberFormat));
  // The two alignments share one number without clashing while the vertical value is below 16: 2
  // and 1 give 33.
  mix(static_cast<int>(f.hAlign) * 16 + static_cast<int>(f.vAlign));
  mix(f.fillColor);
  return h;
}

int Workbook::AddFormat(const CellFormat& format) {
  const std::uint64_t hash = FormatHash(format);
  // Entries with the same hash lie next to each other in the multi-hash, so the walk ends at the
  // first other key.
  for (auto it = formatIndex_.constFind(hash); it != formatIndex_.cend() && it.key() == hash; ++it)
    if (formats_[it.value()] == format) return it.value();
  if (FormatCount() >= kMaxFormats) throw XlsError(path_, QStringLiteral("too many cell formats"));
  auto validColor = [](int c) { return c >= 0 && c <= kAutoColor; };
  if (!validColor(format.font.color) || !validColor(format.fillColor))
    throw XlsError(path_, QStringLiteral("invalid palette index"));
  // The font is added before the format is stored; if AddFont throws, the format table and its
  // index are unchanged.
  AddFont(format.font);
  formats_.push_back(format);
  formatIndex_.insert(hash, FormatCount() - 1);
  return FormatCount() - 1;
}

int Workbook::AddFormat(const QString& key, const CellFormat& format) {
  const auto it = namedFormats_.constFind(key);
  if (it != namedFormats_.cend()) return it.value();
  const int index = AddFormat(format);
  // Reached only when AddFormat succeeded, so a refused format leaves its key unknown. Several
  // keys may share one index.
  namedFormats_.insert(key, index);
  return index;
}

int Workbook::NamedFormat(const QString& key) const { return namedFormats_.value(key, -1); }

void Workbook::Save() { SaveAs(path_); }

void Workbook::LoadExisting() {
  const QString suffix = QFileInfo(path_).suffix().toLower();
  const bool ooxml = suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm") || suffix == QLatin1String("zip");
  BookLayout layout;
  // Only the .xls branch fills the layout. For the other suffixes it stays as constructed, with no
  // xfs, and the steps below fall back to defaults.
  const BookData book = ooxml ? ReadWorkbook(path_) : ReadXlsWithLayout(path_, &layout);
  palette_ = layout.palette;

  // Remembers the result for each XF index, so many cells with one XF cost a single AddFormat.
  QHash<int, int> formatOfXf;
  auto formatOf = [&](int xf) {
    if (xf < 0 || xf >= static_cast<int>(layout.xfs.size())) return kDefaultFormat;
    const auto it = formatOfXf.constFind(xf);
    if (it != formatOfXf.cend()) return it.value();
    int format = kDefaultFormat;
    try {
      format = AddFormat(layout.xfs[xf]);
    } catch (const XlsError&) {
      // more fonts or formats than a workbook holds: the rest show in the default format
    }
    // A failed XF is remembered too, as the default format, so it is not tried again for each
    // cell.
    formatOfXf.insert(xf, format);
    return format;
  };

  const SheetLayout noLayout;
  QHash<int, int> dateFormats;  // DateStyle -> format, where the file's own formats are not known
  for (int s = 0; s < book.SheetCount(); ++s) {
    const SheetData& data = book.SheetAt(s);
    // Layouts are matched to sheets by position; a sheet without one uses the empty layout.
    const SheetLayout& sheetLayout = s < static_cast<int>(layout.sheets.size()) ? layout.sheets[s] : noLayout;
    QString name = data.Name();
    // Repeated names are numbered from 2: three sheets "Data" become "Data", "Data(2)" and
    // "Data(3)".
    for (int n = 2; FindSheet(name); ++n) name = data.Name() + QStringLiteral("(%1)").arg(n);
    Sheet& sheet = AddSheet(name);

    auto cellFormat = [&](int r, int c) {
      const auto it = sheetLayout.cellXf.constFind(SheetLayout::Key(r, c));
      return it == sheetLayout.cellXf.cend() ? kDefaultFormat : formatOf(it.value());
    };
    for (const ReadCell& cell : data.Cells()) {
      const int r = cell.Row();
      const int c = cell.Col();
      // The setters would throw for such a cell and end the whole load, so it is skipped.
      if (r >= kMaxRows || c >= kMaxColumns) continue;
      switch (cell.Kind()) {
        case ReadKind::Number:
          sheet.SetNumber(r, c, cell.Number(), cellFormat(r, c));
          break;
        case ReadKind::Date: {
          // With XFs at hand the cell's own format shows the date; otherwise one is chosen from
          // the text.
          if (!layout.xfs.empty()) {
            sheet.SetNumber(r, c, cell.Number(), cellFormat(r, c));
            break;
          }
          const QString text = data.Text(cell);
          const bool hasTime = text.contains(QLatin1Char(':'));
          const bool hasDate = text.contains(QLatin1Char('-'));
          // A text with both '-' and ':' gives 1, ':' alone gives 2, and the rest 0, a plain date.
          const int style = hasDate && hasTime ? 1 : hasTime ? 2 : 0;
          if (!dateFormats.contains(style)) {
            CellFormat format;
            format.numberFormat = style == 1   ? QStringLiteral("yyyy-mm-dd hh:mm:ss")
                                  : style == 2 ? QStringLiteral("hh:mm:ss")
                                               : QStringLiteral("yyyy-mm-dd");
            dateFormats.insert(style, AddFormat(format));
          }
          sheet.SetNumber(r, c, cell.Number(), dateFormats.value(style));
          break;
        }
        case ReadKind::Empty:
          break;
        default:
          sheet.SetText(r, c, data.Text(cell).left(kMaxTextLength), cellFormat(r, c));
          break;
      }
    }
    // cells with no value: blank cells, empty texts and formulas with no result
    for (auto it = sheetLayout.cellXf.cbegin(); it != sheetLayout.cellXf.cend(); ++it) {
      // The key holds the row above the low eight bits and the column in them: 770 = 3 * 256 + 2
      // is row 3, column 2.
      const int r = static_cast<int>(it.key() >> 8);
      const int c = static_cast<int>(it.key() & 0xFF);
      if (!data.CellAt(r, c)) sheet.SetBlank(r, c, formatOf(it.value()));
    }

    for (const ColumnLayout& column : sheetLayout.columns) {
      if (column.width >= 0) sheet.SetColumnWidth(column.firstCol, column.lastCol, column.width);
      const int format = formatOf(column.xf);
      // Columns in the default format are not recorded, so ColumnFormat answers -1 for them.
      if (format != kDefaultFormat) sheet.SetColumnFormat(column.firstCol, column.lastCol, format);
    }
    // Runs after the column loop, so that it fills only columns still without a width.
    if (sheetLayout.defaultColumnWidth >= 0) {
      for (int c = 0; c < kMaxColumns; ++c)
        if (sheet.ColumnWidth(c) < 0) sheet.SetColumnWidth(c, c, sheetLayout.defaultColumnWidth);
    }
    for (const auto& [row, height] : sheetLayout.rowHeights) sheet.SetRowHeight(row, height);

    sheet.Print() = sheetLayout.print;
    // The assignment above copies the title rows unchecked; passing them through the setter resets
    // an invalid pair to -1.
    sheet.SetPrintTitleRows(sheetLayout.print.titleFirstRow, sheetLayout.print.titleLastRow);
    for (const PageBreak& pageBreak : sheetLayout.pageBreaks) {
      try {
        sheet.AddPageBreak(pageBreak.row, pageBreak.firstCol, pageBreak.lastCol);
      } catch (const XlsError&) {
        // a break above the first row breaks nothing
      }
    }

    // Areas are added in the order read, so of two that overlap the earlier one stays.
    for (const CellRange& range : data.MergedAreas()) {
      try {
        sheet.MergeCells(range);
      } catch (const XlsError&) {
        // an overlapping area of a foreign file is dropped rather than written twice
      }
    }
  }
}

}  // namespace xls
