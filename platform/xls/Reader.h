#pragma once
// Reading workbooks: ".xlsx", ".xlsm" and ".zip" as Office Open XML, any other file as Excel
// 97-2003. The whole workbook is read at once; afterwards no file access happens.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>

#include "platform/xls/Workbook.h"

namespace xls {

enum class ReadKind : std::uint8_t { Empty, Number, Text, Boolean, Error, Date };

struct ReadCell {
  ReadKind kind = ReadKind::Empty;
  double number = 0;  // numbers, booleans (0/1) and dates (serial day number, 1900 system)
  QString text;       // the value as text: numbers in the General format, dates as
                      // "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or "hh:mm:ss"
  QString shown;      // what the cell shows through its number format ("12.50", "12%",
                      // "2024年3月5日"); equal to text for texts and General numbers
};

class SheetData {
 public:
  const QString& Name() const { return name_; }
  // Used range; all four are -1 for a sheet without cells.
  int FirstRow() const { return firstRow_; }
  int LastRow() const { return lastRow_; }
  int FirstCol() const { return firstCol_; }
  int LastCol() const { return lastCol_; }
  bool IsEmpty() const { return lastRow_ < 0; }
  // nullptr for a cell that holds nothing.
  const ReadCell* CellAt(int row, int col) const;
  // The value as text, empty for an empty cell. Importers that parse numbers read this.
  QString Text(int row, int col) const;
  // The text the cell shows through its number format, empty for an empty cell.
  QString ShownText(int row, int col) const;
  ReadKind Kind(int row, int col) const;
  double Number(int row, int col) const;
  const QList<CellRange>& MergedAreas() const { return merged_; }
  int CellCount() const { return static_cast<int>(cells_.size()); }

  // Used by the readers.
  explicit SheetData(const QString& name = QString()) : name_(name) {}
  void Put(int row, int col, ReadCell cell);
  void Reserve(qsizetype cells) { cells_.reserve(cells); }
  void AddMerged(const CellRange& range) { merged_.append(range); }

 private:
  static std::uint64_t Key(int row, int col) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
  }
  QString name_;
  QHash<std::uint64_t, ReadCell> cells_;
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
  SheetData& AddSheet(const QString& name);

 private:
  QString fileName_;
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
// A serial day number (1900 date system) as "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or "hh:mm:ss".
enum class DateStyle : std::uint8_t { Date, DateTime, Time };
QString SerialDateText(double serial, DateStyle style);
// A serial day number (1900 date system) split into whole days, their calendar date and the
// seconds of the day, rounded to the second (a time that rounds to midnight moves to the next
// day). Day 60 is the 29 February 1900 that the system counts and the calendar has not: its date
// is left invalid.
struct SerialParts {
  long long days = 0;
  QDate date;
  long long seconds = 0;
};
SerialParts SplitSerial(double serial);

}  // namespace xls
