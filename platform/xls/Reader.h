#pragma once
// Reading workbooks: ".xlsx", ".xlsm" and ".zip" as Office Open XML, any other file as Excel
// 97-2003. The whole workbook is read at once; afterwards no file access happens.
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/xls/Workbook.h"

namespace xls {

enum class DateStyle : std::uint8_t { Date, DateTime, Time };

enum class ReadKind : std::uint8_t { Empty, Number, Text, Boolean, Error, Date };

// A number format of read cells.
struct ReadNumberFormat {
  QString code;        // empty for General
  int dateStyle = -1;  // a DateStyle when the code shows dates
  // The format of a code; "General" is kept as the empty code.
  static ReadNumberFormat Of(const QString& code);
};

// What the cells of all sheets of a book refer to.
struct SharedCellData {
  QList<QString> texts;                  // shared texts
  std::vector<ReadNumberFormat> formats; // by the cell's format index
  bool date1904 = false;                 // the file counted days from 1904 (dates are read as 1900 serials)
};

// A stored cell: where it is, its kind and its number (numbers, booleans 0/1 and dates as serial
// day numbers of the 1900 system). Its texts are made by SheetData::Text and ShownText when
// asked, so reading a workbook makes no text for a number.
class ReadCell {
 public:
  int Row() const { return row_; }
  int Col() const { return col_; }
  ReadKind Kind() const { return kind_; }
  double Number() const { return number_; }

 private:
  friend class SheetData;
  enum class Source : std::uint8_t { Value, SharedText, OwnText };
  std::uint64_t Key() const { return (static_cast<std::uint64_t>(row_) << 16) | col_; }

  std::int32_t row_ = 0;
  std::uint16_t col_ = 0;
  ReadKind kind_ = ReadKind::Empty;
  Source source_ = Source::Value;
  std::uint32_t index_ = 0;  // of its text in the shared or own list, or of its number format
  double number_ = 0;
};

class SheetData {
 public:
  static constexpr std::uint32_t kNoFormat = 0xFFFFFFFFu;

  const QString& Name() const { return name_; }
  // Used range; all four are -1 for a sheet without cells.
  int FirstRow() const { return firstRow_; }
  int LastRow() const { return lastRow_; }
  int FirstCol() const { return firstCol_; }
  int LastCol() const { return lastCol_; }
  bool IsEmpty() const { return lastRow_ < 0; }
  // The cells that hold something, in row-major order; walk these rather than the used range,
  // which may be huge and nearly empty.
  const std::vector<ReadCell>& Cells() const { return cells_; }
  int CellCount() const { return static_cast<int>(cells_.size()); }
  // nullptr for a cell that holds nothing.
  const ReadCell* CellAt(int row, int col) const;
  // How many cells the calling thread has looked up by place (CellAt and the accessors by row
  // and column): what tests of bulk walks count.
  static qint64 PlaceLookups();
  // The value as text, empty for an empty cell: numbers in the General format, dates as
  // "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or "hh:mm:ss". Importers that parse numbers read this.
  // The overloads that take a cell take one of this sheet's Cells().
  QString Text(int row, int col) const;
  QString Text(const ReadCell& cell) const;
  // The text the cell shows through its number format ("12.50", "12%", "2024年3月5日"), empty
  // for an empty cell; equal to Text for texts and General numbers.
  QString ShownText(int row, int col) const;
  QString ShownText(const ReadCell& cell) const;
  ReadKind Kind(int row, int col) const;
  double Number(int row, int col) const;
  const QList<CellRange>& MergedAreas() const { return merged_; }

  // Used by the readers. A cell put twice keeps its last value; Finish orders the cells.
  explicit SheetData(const QString& name = QString(), std::shared_ptr<const SharedCellData> shared = {});
  // A number in the cell format `format`; a date format makes it a date where the serial is
  // one (0 up to 9999-12-31).
  void PutNumber(int row, int col, double value, std::uint32_t format);
  // A serial of the 1900 system that is a date whatever its format; one that is no date keeps
  // `text`.
  void PutDate(int row, int col, double serial, std::uint32_t format, const QString& text);
  void PutSharedText(int row, int col, std::uint32_t index);
  void PutText(int row, int col, ReadKind kind, const QString& text);
  void PutBoolean(int row, int col, bool value);
  void Reserve(qsizetype cells) { cells_.reserve(static_cast<size_t>(cells)); }
  void AddMerged(const CellRange& range) { merged_.append(range); }
  void Finish();

 private:
  ReadCell& Append(int row, int col, ReadKind kind);

  QString name_;
  std::shared_ptr<const SharedCellData> shared_;
  std::vector<ReadCell> cells_;
  QList<QString> ownTexts_;
  QList<CellRange> merged_;
  int firstRow_ = -1;
  int lastRow_ = -1;
  int firstCol_ = -1;
  int lastCol_ = -1;
};

// Guards against workbook bombs; a file beyond them is refused with XlsError.
struct ReadLimits {
  qint64 maxCells = 10'000'000;             // all sheets together
  qint64 maxEntryBytes = 256LL << 20;       // one uncompressed part of an OOXML package
  qint64 maxSharedStrings = 5'000'000;
  qint64 maxSheetCells = 8'000'000;         // cells of one .xls sheet
  int maxRows = 1'048'576;
  int maxColumns = 16'384;
};

class BookData {
 public:
  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  const SheetData& SheetAt(int index) const { return sheets_.at(index); }
  QStringList SheetNames() const;
  const QString& FileName() const { return fileName_; }

  // Used by the readers.
  explicit BookData(const QString& fileName = QString()) : fileName_(fileName) {}
  // What the sheets added after it refer to.
  void SetShared(std::shared_ptr<const SharedCellData> shared) { shared_ = std::move(shared); }
  SheetData& AddSheet(const QString& name);

 private:
  QString fileName_;
  std::shared_ptr<const SharedCellData> shared_;
  QList<SheetData> sheets_;
};

// Reads a workbook; a missing, damaged or unsupported file is refused with XlsError naming it.
BookData ReadWorkbook(const QString& path, const ReadLimits& limits = ReadLimits());
// The two readers, chosen by ReadWorkbook from the extension.
BookData ReadXls(const QString& path, const ReadLimits& limits = ReadLimits());
BookData ReadXlsx(const QString& path, const ReadLimits& limits = ReadLimits());

// A number as a spreadsheet shows it in the General format: up to 11 significant digits,
// scientific notation with 6 significant digits beyond that range ("1.23457E+12").
QString GeneralNumberText(double value);
// A serial day number (1900 date system) as "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or "hh:mm:ss";
// a serial that is no date (negative, or past 9999-12-31) as kHashes.
QString SerialDateText(double serial, DateStyle style);
// A serial day number (1900 date system) split into whole days, their calendar date and the
// seconds of the day, rounded to the second (a time that rounds to midnight moves to the next
// day). Day 60 is the 29 February 1900 that the system counts and the calendar has not: its date
// is left invalid. Serials from 0 to kLastDateSerial (9999-12-31) are dates; any other number,
// NaN and infinities too, gives nothing.
constexpr long long kLastDateSerial = 2958465;
struct SerialParts {
  long long days = 0;
  QDate date;
  long long seconds = 0;
};
std::optional<SerialParts> SplitSerial(double serial);
// What a format shows for a number it cannot show: a date format for a number that is no date.
inline const QString kHashes = QStringLiteral("#######");

}  // namespace xls
