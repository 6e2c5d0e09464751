#include "platform/gcfx/GridFile.h"

#include <cmath>
#include <limits>

#include "platform/gcfx/Stream.h"

namespace gcfx {

const char* const kGridMagic = "GridFile";

namespace {

constexpr int kSections = 5;
constexpr qint64 kMinText = 4;
constexpr double kPixelsPerInch = 96.0;

QString Overrun() { return QString::fromUtf8(kStreamOverrunText); }

void ReadBaseInfo(ByteReader& in, GridBaseInfo& info) {
  info.RowCount = in.Int32();
  info.ColCount = in.Int32();
  info.FixedRows = in.Int32();
  info.FixedCols = in.Int32();
  info.Row = in.Int32();
  info.Col = in.Int32();
  info.InfoType = in.Int32();
  if (info.InfoType != -1) {
    info.Content = in.Text();
    info.MaxRowNum = in.Int32();
    info.MaxColNum = in.Int32();
    if (info.InfoType >= 1) info.Level = in.Int32();
    if (info.InfoType >= 2) {
      info.LastXmCode = in.Text();
      info.LastQuotaCode = in.Text();
      info.LastQuotaXh = in.Text();
      info.InputOrder = in.Int32();
    }
  }
  // The grid the pricing program would rebuild from these numbers; fixed parts that leave no room
  // for one more row or column describe no grid at all.
  if (info.FixedRows < 0) info.FixedRows = 0;
  if (info.FixedCols < 0) info.FixedCols = 0;
  constexpr qint32 kLargest = std::numeric_limits<qint32>::max();
  if (info.FixedRows == kLargest || info.FixedCols == kLargest) throw StreamError(QString::fromUtf8(kStreamErrorText));
  if (info.RowCount <= info.FixedRows) info.RowCount = info.FixedRows + 1;
  if (info.ColCount <= info.FixedCols) info.ColCount = info.FixedCols + 1;
  if (info.Row < info.FixedRows || info.Row >= info.RowCount) info.Row = info.FixedRows;
  if (info.Col < info.FixedCols || info.Col >= info.ColCount) info.Col = info.FixedCols;
}

void WriteBaseInfo(ByteWriter& out, const GridBaseInfo& info) {
  out.Int32(info.RowCount);
  out.Int32(info.ColCount);
  out.Int32(info.FixedRows);
  out.Int32(info.FixedCols);
  out.Int32(info.Row);
  out.Int32(info.Col);
  out.Int32(info.InfoType);
  if (info.InfoType == -1) return;
  out.Text(info.Content);
  out.Int32(info.MaxRowNum);
  out.Int32(info.MaxColNum);
  if (info.InfoType >= 1) out.Int32(info.Level);
  if (info.InfoType >= 2) {
    out.Text(info.LastXmCode);
    out.Text(info.LastQuotaCode);
    out.Text(info.LastQuotaXh);
    out.Int32(info.InputOrder);
  }
}

void ReadColumns(ByteReader& in, QList<GridColumn>& columns) {
  const qint32 count = in.Count(4 + 8 + 1);
  columns.reserve(count);
  for (qint32 i = 0; i < count; ++i) {
    GridColumn column;
    column.ColIndex = in.Int32();
    column.Width = in.Double();
    column.IsNull = in.Byte();
    if (column.IsNull == 0) {
      column.InnerIndex = in.Int32();
      column.FieldIndex = in.Int32();
      column.GroupIndex = in.Int32();
      column.ColumnIndex = in.Int32();
      column.EditProperty = in.Int32();
      column.IsPriceFormulaProperty = in.Byte();
      column.Caption = in.Text();
      column.Name = in.Text();
      column.Formula = in.Text();
    }
    columns << column;
  }
}

void WriteColumns(ByteWriter& out, const QList<GridColumn>& columns) {
  out.Int32(qint32(columns.size()));
  for (const GridColumn& column : columns) {
    out.Int32(column.ColIndex);
    out.Double(column.Width);
    out.Byte(column.IsNull);
    if (column.IsNull != 0) continue;
    out.Int32(column.InnerIndex);
    out.Int32(column.FieldIndex);
    out.Int32(column.GroupIndex);
    out.Int32(column.ColumnIndex);
    out.Int32(column.EditProperty);
    out.Byte(column.IsPriceFormulaProperty);
    out.Text(column.Caption);
    out.Text(column.Name);
    out.Text(column.Formula);
  }
}

void ReadHeader(ByteReader& in, GridFile& grid) {
  grid.HeaderRows = in.Int32();
  grid.HeaderCols = in.Int32();
  const qint64 cells = grid.HeaderRows > 0 && grid.HeaderCols > 0 ? qint64(grid.HeaderRows) * grid.HeaderCols : 0;
  constexpr qint64 kMinCell = kMinText + 1 + 4 * 4;
  // divided, not multiplied: the product of two counts from the file may pass any 64-bit bound
  if (cells > in.Remaining() / kMinCell) throw StreamError(Overrun());
  grid.Header.reserve(cells);
  for (qint64 i = 0; i < cells; ++i) {
    GridHeaderCell cell;
    cell.CellText = in.Text();
    cell.BaseCell = in.Byte();
    cell.Row = in.Int32();
    cell.Col = in.Int32();
    cell.SpanX = in.Int32();
    cell.SpanY = in.Int32();
    grid.Header << cell;
  }
}

void WriteHeader(ByteWriter& out, const GridFile& grid) {
  out.Int32(grid.HeaderRows);
  out.Int32(grid.HeaderCols);
  for (const GridHeaderCell& cell : grid.Header) {
    out.Text(cell.CellText);
    out.Byte(cell.BaseCell);
    out.Int32(cell.Row);
    out.Int32(cell.Col);
    out.Int32(cell.SpanX);
    out.Int32(cell.SpanY);
  }
}

void ReadCellDefinitions(ByteReader& in, QList<GridCellDefinition>& definitions) {
  const qint32 count = in.Count(4);
  definitions.reserve(count);
  for (qint32 i = 0; i < count; ++i) {
    GridCellDefinition definition;
    definition.Position = in.Int32();
    if (definition.Position >= 0) {
      definition.FieldStyle = in.Byte();
      definition.FieldIndex = in.Int32();
      definition.GroupIndex = in.Int32();
      definition.ColumnIndex = in.Int32();
      definition.Name = in.Text();
      definition.Formula = in.Text();
    }
    definitions << definition;
  }
}

void WriteCellDefinitions(ByteWriter& out, const QList<GridCellDefinition>& definitions) {
  out.Int32(qint32(definitions.size()));
  for (const GridCellDefinition& definition : definitions) {
    out.Int32(definition.Position);
    if (definition.Position < 0) continue;
    out.Byte(definition.FieldStyle);
    out.Int32(definition.FieldIndex);
    out.Int32(definition.GroupIndex);
    out.Int32(definition.ColumnIndex);
    out.Text(definition.Name);
    out.Text(definition.Formula);
  }
}

bool HasValue(qint32 kind) { return kind == kCellNumber || kind == kCellQuantity; }

void ReadCell(ByteReader& in, qint32 fileVersion, GridCell& cell) {
  cell.Empty = in.Byte();
  if (cell.Empty != 0) return;
  cell.Kind = in.Int32();
  if (cell.Kind != kCellText && !HasValue(cell.Kind)) return;
  cell.Text = in.Text();
  if (HasValue(cell.Kind)) {
    cell.Value = in.Double();
    cell.IsEmpty = in.Byte();
    cell.Decimal = in.Int32();
  }
  if (cell.Kind == kCellQuantity) {
    cell.UseFormulas = in.Int32();
    cell.Formula = in.Text();
    cell.Formulas = in.Text();
  }
  if (fileVersion >= 2) cell.Notes = in.Text();
}

void WriteCell(ByteWriter& out, qint32 fileVersion, const GridCell& cell) {
  out.Byte(cell.Empty);
  if (cell.Empty != 0) return;
  out.Int32(cell.Kind);
  if (cell.Kind != kCellText && !HasValue(cell.Kind)) return;
  out.Text(cell.Text);
  if (HasValue(cell.Kind)) {
    out.Double(cell.Value);
    out.Byte(cell.IsEmpty);
    out.Int32(cell.Decimal);
  }
  if (cell.Kind == kCellQuantity) {
    out.Int32(cell.UseFormulas);
    out.Text(cell.Formula);
    out.Text(cell.Formulas);
  }
  if (fileVersion >= 2) out.Text(cell.Notes);
}

void ReadRows(ByteReader& in, qint32 fileVersion, QList<GridRow>& rows) {
  const qint32 count = in.Count(4 + 8 + 4);
  rows.reserve(count);
  for (qint32 i = 0; i < count; ++i) {
    GridRow row;
    row.RowNo = in.Int32();
    row.Height = in.Double();
    row.StructType = in.Int32();
    if (row.StructType >= kRowPlain) {
      row.CurIndex = in.Int32();
      row.ParentIndex = in.Int32();
      row.AuditId = in.Int32();
      row.Content = in.Text();
      if (row.StructType >= kRowTree) {
        row.RowType = in.Byte();
        row.ParentRow = in.Int32();
        row.Level = in.Int32();
        row.Expand = in.Byte();
        row.CellHeight = in.Int32();
      }
      if (row.StructType == kRowBill) {
        row.OldBh = in.Text();
        row.DbName = in.Text();
        row.ZyName = in.Text();
        row.IsUserDefine = in.Byte();
      }
      const qint32 cells = in.Count(1);
      row.Cells.resize(cells);
      for (GridCell& cell : row.Cells) ReadCell(in, fileVersion, cell);
    }
    rows << std::move(row);
  }
}

void WriteRows(ByteWriter& out, qint32 fileVersion, const QList<GridRow>& rows) {
  out.Int32(qint32(rows.size()));
  for (const GridRow& row : rows) {
    out.Int32(row.RowNo);
    out.Double(row.Height);
    out.Int32(row.StructType);
    if (row.StructType < kRowPlain) continue;
    out.Int32(row.CurIndex);
    out.Int32(row.ParentIndex);
    out.Int32(row.AuditId);
    out.Text(row.Content);
    if (row.StructType >= kRowTree) {
      out.Byte(row.RowType);
      out.Int32(row.ParentRow);
      out.Int32(row.Level);
      out.Byte(row.Expand);
      out.Int32(row.CellHeight);
    }
    if (row.StructType == kRowBill) {
      out.Text(row.OldBh);
      out.Text(row.DbName);
      out.Text(row.ZyName);
      out.Byte(row.IsUserDefine);
    }
    out.Int32(qint32(row.Cells.size()));
    for (const GridCell& cell : row.Cells) WriteCell(out, fileVersion, cell);
  }
}

}  // namespace

bool ReadGridFile(const QByteArray& bytes, GridFile& grid, bool readCellDefinitions, QString* rowsError) {
  return ReadGridFile(bytes, grid, GridReadRules{readCellDefinitions, readCellDefinitions, false}, rowsError);
}

bool ReadGridFile(const QByteArray& bytes, GridFile& grid, const GridReadRules& rules, QString* rowsError) {
  if (rowsError != nullptr) rowsError->clear();
  grid = GridFile();
  ByteReader in(bytes);
  if (in.Text() != QLatin1String(kGridMagic)) return false;
  grid.FileVersion = in.Int32();
  const bool taken[kSections] = {true, true, rules.headerCells, rules.cellDefinitions, true};
  bool* present[kSections] = {&grid.HasBaseInfo, &grid.HasColumns, &grid.HasHeader, &grid.HasCellDefinitions,
                              &grid.HasRows};
  qint32 offsets[kSections];
  for (int i = 0; i < kSections; ++i) {
    offsets[i] = in.Int32();
    const qint32 size = in.Int32();
    *present[i] = taken[i] && (rules.positiveSizesOnly ? size > 0 : size != 0);
    if (*present[i] && (offsets[i] < 0 || size < 0 || qint64(offsets[i]) + size > in.Size())) throw StreamError(Overrun());
  }
  if (grid.HasBaseInfo) {
    in.Seek(offsets[0]);
    ReadBaseInfo(in, grid.BaseInfo);
  }
  if (grid.HasColumns) {
    in.Seek(offsets[1]);
    ReadColumns(in, grid.Columns);
  }
  if (grid.HasHeader) {
    in.Seek(offsets[2]);
    ReadHeader(in, grid);
  }
  if (grid.HasCellDefinitions) {
    in.Seek(offsets[3]);
    ReadCellDefinitions(in, grid.CellDefinitions);
  }
  if (grid.HasRows) {
    in.Seek(offsets[4]);
    try {
      ReadRows(in, grid.FileVersion, grid.Rows);
    } catch (const StreamError& e) {
      if (rowsError == nullptr) throw;
      *rowsError = e.Message();
    }
  }
  return true;
}

QByteArray WriteGridFile(const GridFile& grid) {
  ByteWriter out;
  out.Text(QLatin1String(kGridMagic));
  out.Int32(grid.FileVersion);
  const qint64 directory = out.Pos();
  for (int i = 0; i < kSections * 2; ++i) out.Int32(0);
  const auto section = [&](int index, bool present, auto write) {
    if (!present) return;
    const qint64 start = out.Pos();
    write();
    out.PatchInt32(directory + index * 8, qint32(start));
    out.PatchInt32(directory + index * 8 + 4, qint32(out.Pos() - start));
  };
  section(0, grid.HasBaseInfo, [&] { WriteBaseInfo(out, grid.BaseInfo); });
  section(1, grid.HasColumns, [&] { WriteColumns(out, grid.Columns); });
  section(2, grid.HasHeader, [&] { WriteHeader(out, grid); });
  section(3, grid.HasCellDefinitions, [&] { WriteCellDefinitions(out, grid.CellDefinitions); });
  section(4, grid.HasRows, [&] { WriteRows(out, grid.FileVersion, grid.Rows); });
  return out.Bytes();
}

int MillimetresToPixels(double millimetres) {
  const double pixels = std::round(millimetres / 25.4 * kPixelsPerInch);
  // A width no screen can show is no width.
  if (!std::isfinite(pixels) || std::fabs(pixels) > 1e9) return 0;
  return int(pixels);
}

double PixelsToMillimetres(int pixels) { return pixels * 25.4 / kPixelsPerInch; }

}  // namespace gcfx
