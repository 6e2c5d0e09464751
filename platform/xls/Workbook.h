#pragma once
// An Excel 97 workbook being written: sheets, cells, formats, print settings and pictures, held in
// memory until Save writes the BIFF8 "Workbook" stream into an OLE2 compound file.
//
// Limits of the format: 65536 rows, 256 columns, 32767 characters a text, 31 characters a sheet
// name. Sheet names that the format cannot hold ([]:*?/\ or too long) are kept as given in the
// model and written in a legal form ("_" for the forbidden characters, cut to 31, made unique).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/xls/Format.h"
#include "platform/xls/Palette.h"

namespace xls {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
constexpr int kMaxTextLength = 32767;
constexpr int kDefaultRowHeight = 255;  // twips
constexpr int kDefaultColumnWidth = 8;  // characters (DEFCOLWIDTH)

// The form a sheet name is written in: "_" for []:*?/\ and control characters and for a leading
// "'", "Sheet" for an empty name, cut to 31 characters. Two names stand for the same sheet when
// their legal forms are equal without regard to case.
QString LegalSheetName(const QString& name);

struct CellRange {
  int firstRow = 0;
  int firstCol = 0;
  int lastRow = 0;
  int lastCol = 0;
  bool operator==(const CellRange& other) const = default;
};

enum class CellKind : std::uint8_t { None, Blank, Number, Text };

struct CellValue {
  CellKind kind = CellKind::None;
  double number = 0;
  QString text;
  int format = kDefaultFormat;
};

enum class PictureType : std::uint8_t { Jpeg, Png };

struct Picture {
  PictureType type = PictureType::Png;
  QByteArray data;  // the JPEG or PNG file bytes
  int width = 0;    // pixels
  int height = 0;
  CellRange anchor; // top-left cell to bottom-right cell the picture covers
};

struct PageBreak {
  int row = 0;      // the break lies above this row
  int firstCol = 0;
  int lastCol = 255;
  bool operator==(const PageBreak& other) const = default;
};

struct PrintSettings {
  int paperSize = 0;        // Windows paper code; 0 = the printer's default
  bool portrait = true;
  double leftMargin = 0.75; // inches
  double rightMargin = 0.75;
  double topMargin = 1.0;
  double bottomMargin = 1.0;
  double headerMargin = 0.5;
  double footerMargin = 0.5;
  QString header;           // &L &C &R sections, &P page, &N pages, &"face"&size
  QString footer;
  int titleFirstRow = -1;   // rows repeated on every printed page; -1 = none
  int titleLastRow = -1;
};

class Workbook;

class Sheet {
 public:
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  const QString& Name() const { return name_; }
  // Renaming to the name of another sheet of the workbook is refused with XlsError.
  void Rename(const QString& name);
  Workbook& Book() const { return *book_; }

  // Removes cells, merged areas, pictures, column and row settings and page breaks, and resets
  // the print settings.
  void Clear();

  // Cells; a row or column outside the format's limits is refused with XlsError.
  void SetNumber(int row, int col, double value, int format = kDefaultFormat);
  // Texts longer than kMaxTextLength are refused with XlsError.
  void SetText(int row, int col, const QString& text, int format = kDefaultFormat);
  // A cell with a format and no value.
  void SetBlank(int row, int col, int format);
  void ClearCell(int row, int col);
  CellValue Cell(int row, int col) const;
  // Used range of the cells, false when the sheet has none.
  bool UsedRange(CellRange* range) const;

  // Columns: widths in 1/256 of the default font's character width.
  void SetColumnWidth(int firstCol, int lastCol, int width);
  void SetColumnFormat(int firstCol, int lastCol, int format);
  // The width of a column, -1 when it has none of its own.
  int ColumnWidth(int col) const;
  int ColumnFormat(int col) const;  // -1 when none

  // Rows: heights in twips.
  void SetRowHeight(int row, int twips);
  // The row's height: its own, or kDefaultRowHeight.
  int RowHeight(int row) const;
  bool HasRowHeight(int row) const;
  // Sets the row's height from its cells' fonts and text lines (explicit line breaks, and
  // wrapped lines of wrapping formats at the column's width); never below the default height.
  void FitRowHeight(int row);

  // Merged areas. An area that overlaps an existing one is refused with XlsError.
  void MergeCells(const CellRange& range);
  const QList<CellRange>& MergedAreas() const { return merged_; }

  PrintSettings& Print() { return print_; }
  const PrintSettings& Print() const { return print_; }
  void SetPrintTitleRows(int firstRow, int lastRow);
  void AddPageBreak(int row, int firstCol = 0, int lastCol = 255);
  const QList<PageBreak>& PageBreaks() const { return pageBreaks_; }

  // Pictures from JPEG, PNG or BMP bytes (BMP is stored as PNG); unreadable image bytes are
  // refused with XlsError.
  void AddPicture(const QByteArray& imageBytes, const CellRange& anchor);
  void AddPictureFile(const QString& path, const CellRange& anchor);
  const QList<Picture>& Pictures() const { return pictures_; }

 private:
  friend class Workbook;
  friend class BiffWriter;
  struct CellData {
    CellKind kind = CellKind::None;
    std::uint16_t format = 0;
    double number = 0;
    QString text;
  };
  struct RowData {
    int height = -1;  // twips, -1 = default
    std::vector<CellData> cells;  // indexed by column
  };
  struct ColumnData {
    int width = -1;
    int format = -1;
  };

  Sheet(Workbook* book, const QString& name);
  CellData& Touch(int row, int col);
  void CheckFormat(int format) const;

  Workbook* book_;
  QString name_;
  std::map<int, RowData> rows_;
  std::map<int, ColumnData> columns_;
  QList<CellRange> merged_;
  QList<PageBreak> pageBreaks_;
  QList<Picture> pictures_;
  PrintSettings print_;
};

class Workbook {
 public:
  enum class OpenMode { Create, ReadExisting };

  // Create: an empty workbook with one sheet "Sheet1". ReadExisting: when the file exists, its
  // sheets, cell values and merged areas are read from it, and of an .xls also its palette,
  // cell formats, column widths and formats, row heights, print settings and page breaks, as
  // far as this model holds them (XlsLayout.h says what is approximated); formulas keep their
  // values, pictures are not kept. An unreadable file is refused with XlsError.
  explicit Workbook(const QString& path, OpenMode mode = OpenMode::Create);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  const QString& Path() const { return path_; }

  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  Sheet& SheetAt(int index);
  const Sheet& SheetAt(int index) const;
  // The first sheet of this name (exact comparison), nullptr when there is none.
  Sheet* FindSheet(const QString& name);
  int IndexOf(const Sheet& sheet) const;
  // Appends a sheet; a name already used is refused with XlsError.
  Sheet& AddSheet(const QString& name);
  // Removing the last sheet leaves one empty default sheet "Sheet1". Pointers to the removed
  // sheet become invalid.
  void RemoveSheet(int index);
  void RemoveAllSheets();

  // Fonts and formats, de-duplicated by value. Format 0 is the default cell format.
  int AddFont(const Font& font);
  int FontCount() const { return static_cast<int>(fonts_.size()); }
  const Font& FontAt(int index) const { return fonts_.at(index); }
  int AddFormat(const CellFormat& format);
  // A format registered under a caller's key: the key's format when the key is known (the given
  // format is then ignored), else the format is added (or found) and the key remembered.
  int AddFormat(const QString& key, const CellFormat& format);
  // The format of a key, -1 when the key is unknown.
  int NamedFormat(const QString& key) const;
  int FormatCount() const { return static_cast<int>(formats_.size()); }
  const CellFormat& FormatAt(int index) const { return formats_.at(index); }

  Palette& Colors() { return palette_; }
  const Palette& Colors() const { return palette_; }

  // Writes the workbook to Path(); any failure is refused with XlsError and leaves the file that was
  // at Path() as it was (the file is written beside it and renamed).
  void Save();
  void SaveAs(const QString& path);
  // The BIFF8 "Workbook" stream as Save writes it.
  QByteArray WorkbookStream() const;

 private:
  // The whole file: the stream in its OLE2 container. Empty when the container cannot be built.
  QByteArray ContainerBytes() const;
  friend class Sheet;
  friend class BiffWriter;
  void LoadExisting();
  std::uint64_t FormatHash(const CellFormat& format) const;

  QString path_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  std::vector<Font> fonts_;
  std::vector<CellFormat> formats_;
  QMultiHash<std::uint64_t, int> formatIndex_;
  QHash<QString, int> namedFormats_;
  Palette palette_;
};

}  // namespace xls
