#pragma once
// Grid files: one table of a node as the pricing program shows it, in five sections.
#include <QByteArray>
#include <QList>
#include <QString>

namespace gcfx {

struct GridBaseInfo {
  qint32 RowCount = 1;
  qint32 ColCount = 1;
  qint32 FixedRows = 0;
  qint32 FixedCols = 0;
  qint32 Row = 0;
  qint32 Col = 0;
  qint32 InfoType = -1;  // -1, 0, 1, 2: how much of the rest is present
  QString Content;
  qint32 MaxRowNum = 0;
  qint32 MaxColNum = 0;
  qint32 Level = 0;  // InfoType >= 1
  QString LastXmCode;  // InfoType >= 2 down to InputOrder
  QString LastQuotaCode;
  QString LastQuotaXh;
  qint32 InputOrder = 0;
};

struct GridColumn {
  qint32 ColIndex = 0;
  double Width = 0;  // millimetres
  quint8 IsNull = 0;  // not 0: the entry ends after it
  qint32 InnerIndex = 0;
  qint32 FieldIndex = -1;
  qint32 GroupIndex = 0;
  qint32 ColumnIndex = -1;
  qint32 EditProperty = 0;
  quint8 IsPriceFormulaProperty = 0;
  QString Caption;
  QString Name;
  QString Formula;
};

struct GridHeaderCell {
  QString CellText;
  quint8 BaseCell = 0;
  qint32 Row = 0;
  qint32 Col = 0;
  qint32 SpanX = 0;
  qint32 SpanY = 0;
};

enum class FieldStyle : quint8 { Gcl = 0, Number = 1, Text = 2, CheckBox = 3, Button = 4 };

struct GridCellDefinition {
  qint32 Position = 0;  // negative: the entry is this alone
  quint8 FieldStyle = 0;
  qint32 FieldIndex = 0;
  qint32 GroupIndex = 0;
  qint32 ColumnIndex = -1;
  QString Name;
  QString Formula;
};

enum CellKind : qint32 { kCellText = 0, kCellNumber = 1, kCellQuantity = 2 };

struct GridCell {
  quint8 Empty = 0;  // not 0: no data follows
  qint32 Kind = kCellText;
  QString Text;
  double Value = 0;  // kinds 1 and 2
  quint8 IsEmpty = 0;
  qint32 Decimal = 0;
  qint32 UseFormulas = 0;  // kind 2
  QString Formula;
  QString Formulas;
  QString Notes;  // files of version 2 and later

  bool HasData() const { return Empty == 0; }
};

enum RowStructType : qint32 { kRowNone = -1, kRowPlain = 0, kRowTree = 1, kRowBill = 2 };

struct GridRow {
  qint32 RowNo = 0;
  double Height = 0;  // millimetres
  qint32 StructType = kRowNone;
  qint32 CurIndex = 0;
  qint32 ParentIndex = -1;
  qint32 AuditId = -1;
  QString Content;
  quint8 RowType = 0;  // paragraph type, tree and bill rows
  qint32 ParentRow = -1;
  qint32 Level = 0;
  quint8 Expand = 0;
  qint32 CellHeight = 0;
  QString OldBh;  // bill rows
  QString DbName;
  QString ZyName;
  quint8 IsUserDefine = 0;
  QList<GridCell> Cells;
};

struct GridFile {
  qint32 FileVersion = 2;
  bool HasBaseInfo = true;
  GridBaseInfo BaseInfo;
  bool HasColumns = true;
  QList<GridColumn> Columns;
  bool HasHeader = true;
  qint32 HeaderRows = 0;
  qint32 HeaderCols = 0;
  QList<GridHeaderCell> Header;  // HeaderRows x HeaderCols, row by row
  bool HasCellDefinitions = true;
  QList<GridCellDefinition> CellDefinitions;
  bool HasRows = true;
  QList<GridRow> Rows;
};

extern const char* const kGridMagic;  // "GridFile"

// Which sections a reader takes, and what marks a section present in the directory.
struct GridReadRules {
  bool headerCells = true;
  bool cellDefinitions = true;
  // Present only with a size above 0 (a negative size marks an absent section, no damage);
  // otherwise any size but 0 marks a present section, and a negative one is damage.
  bool positiveSizesOnly = false;
};

// Reads the sections the directory marks present and the rules take; a section not taken is not
// looked at. A file without the magic reads as nothing (false). Throws StreamError on a damaged
// file; with rowsError given, a damaged row section instead keeps the rows before the damage and
// leaves the error's text there.
bool ReadGridFile(const QByteArray& bytes, GridFile& grid, const GridReadRules& rules, QString* rowsError = nullptr);
// The header cells and cell definitions only when asked for.
bool ReadGridFile(const QByteArray& bytes, GridFile& grid, bool readCellDefinitions = true,
                  QString* rowsError = nullptr);
QByteArray WriteGridFile(const GridFile& grid);

// Millimetres of a grid file at the fixed 96 pixels per inch.
int MillimetresToPixels(double millimetres);
double PixelsToMillimetres(int pixels);

}  // namespace gcfx
