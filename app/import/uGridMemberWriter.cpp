#include "app/import/uGridMemberWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <stdexcept>

#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Stream.h"

using nlohmann::ordered_json;

namespace {

constexpr int kColumnPixels = 64;
constexpr int kRowPixels = 20;
constexpr int kSections = 5;
constexpr qint32 kDirectoryEnd = 56;  // "GridFile" 12, version 4, five pairs 40

// Fields of the bill grids that have a column, in position order.
bool HasBillColumn(int fieldBh) {
  static const QList<int> kColumnFields = {2, 3, 4, 5, 8, 10, 12, 14, 16, 17, 2001, 2004, 2006, 2008, 2010, 2012};
  return kColumnFields.contains(fieldBh);
}

struct TemplateColumn {
  qint32 ColumnIndex;
  qint32 FieldIndex;
  const char16_t* Caption;
  double Width;
};

const TemplateColumn kTemplateColumns[] = {
    {-1, -1, u"", 10.5833333333333},  {1, 2, u"", 11.90625},           {2, 3, u"", 22.7541666666667},
    {3, 4, u"", 52.3875},             {48, 2001, u"", 16.9333333333333}, {4, 5, u"", 12.9645833333333},
    {7, 8, u"单价", 20.1083333333333}, {51, 2004, u"合价", 19.05},       {11, 12, u"单价", 19.05},
    {55, 2008, u"合价", 19.05},        {13, 14, u"单价", 20.1083333333333}, {57, 2010, u"合价", 19.05},
    {15, 16, u"单价", 19.05},          {59, 2012, u"合价", 19.05},       {9, 10, u"单价", 16.9333333333333},
    {53, 2006, u"合价", 16.9333333333333}, {16, 17, u"", 32.0145833333333},
};
constexpr int kTemplateColumnCount = 17;

gcfx::GridHeaderCell HeaderCell(const QString& text, bool base, int row, int col, int spanX, int spanY) {
  gcfx::GridHeaderCell cell;
  cell.CellText = text;
  cell.BaseCell = base ? 1 : 0;
  cell.Row = row;
  cell.Col = col;
  cell.SpanX = spanX;
  cell.SpanY = spanY;
  return cell;
}

QList<gcfx::GridHeaderCell> TemplateHeader() {
  QList<gcfx::GridHeaderCell> cells;
  const QStringList tops = {QStringLiteral("序号"), QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("项目名称"), QStringLiteral("工程量"), QStringLiteral("单位")};
  cells << HeaderCell(tops[0], true, 0, 0, 1, 1) << HeaderCell(tops[1], false, 0, 1, 1, 0);
  for (int col = 2; col <= 5; ++col) cells << HeaderCell(tops[col], true, 0, col, 0, 1);
  const QStringList groups = {QStringLiteral("综合"), QStringLiteral("人工"), QStringLiteral("材料"), QStringLiteral("机械"), QStringLiteral("综合费")};
  for (int i = 0; i < groups.size(); ++i) {
    cells << HeaderCell(groups[i], true, 0, 6 + 2 * i, 1, 0) << HeaderCell(QString(), false, 0, 7 + 2 * i, 1, 0);
  }
  cells << HeaderCell(QStringLiteral("备注"), true, 0, 16, 0, 1);
  cells << HeaderCell(QString(), false, 1, 0, 0, 1) << HeaderCell(QString(), false, 1, 1, 1, 1);
  for (int col = 2; col <= 5; ++col) cells << HeaderCell(QString(), false, 1, col, 0, 1);
  for (int col = 6; col <= 15; ++col)
    cells << HeaderCell(col % 2 == 0 ? QStringLiteral("单价") : QStringLiteral("合价"), true, 1, col, -1, -1);
  cells << HeaderCell(QString(), false, 1, 16, 0, 1);
  return cells;
}

QString JsonText(const ordered_json& object, const char* key) {
  if (!object.is_object()) return QString();
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return QString();
  if (found->is_string()) return QString::fromStdString(found->get<std::string>());
  if (found->is_boolean()) return found->get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
  if (found->is_number_integer()) return QString::number(found->get<qint64>());
  if (found->is_number()) return QString::number(found->get<double>(), 'g', 15);
  return QString();
}

qint32 JsonInt(const ordered_json& object, const char* key, qint32 fallback) {
  if (!object.is_object()) return fallback;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return fallback;
  if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
  if (found->is_number()) return qint32(found->get<double>());
  if (found->is_string()) {
    bool ok = false;
    const int value = QString::fromStdString(found->get<std::string>()).trimmed().toInt(&ok);
    return ok ? value : fallback;
  }
  return fallback;
}

bool JsonBool(const ordered_json& object, const char* key) {
  if (!object.is_object()) return false;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return false;
  if (found->is_boolean()) return found->get<bool>();
  return JsonInt(object, key, 0) != 0;
}

// The first document of the grid; one that does not parse is passed over.
bool FindDocument(const TZxgcWriteNode& node, int grid, ordered_json& document) {
  for (const QString& text : node.GridDocuments) {
    ordered_json parsed = ordered_json::parse(text.toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) continue;
    if (JsonInt(parsed, "GridId", -1) != grid) continue;
    document = std::move(parsed);
    return true;
  }
  return false;
}

gcfx::GridCell CellOf(const ordered_json& item, int kind) {
  gcfx::GridCell cell;
  cell.Text = JsonText(item, "CellText");
  cell.Notes = JsonText(item, "Notes");
  if (cell.Text.isEmpty() && cell.Notes.isEmpty()) {
    cell.Empty = 1;
    return cell;
  }
  cell.IsEmpty = 1;
  if (kind == 1) {
    cell.Kind = gcfx::kCellNumber;
    cell.Decimal = -1;
  } else if (kind == 0) {
    cell.Kind = gcfx::kCellQuantity;
    cell.Decimal = 2;
  } else {
    cell.Kind = gcfx::kCellText;
    cell.IsEmpty = 0;
  }
  return cell;
}

gcfx::GridCell EmptyCell() {
  gcfx::GridCell cell;
  cell.Empty = 1;
  return cell;
}

gcfx::GridRow RowOf(const ordered_json& item, qint32 fixedRows, const TGridTables& tables) {
  gcfx::GridRow row;
  row.RowNo = fixedRows + JsonInt(item, "RowNo", 0);
  row.Height = gcfx::PixelsToMillimetres(kRowPixels);
  const qint32 structType = JsonInt(item, "RowStructType", -1);
  row.StructType = structType >= 0 && structType <= 2 ? structType : gcfx::kRowNone;
  if (row.StructType == gcfx::kRowNone) return row;
  row.CurIndex = JsonInt(item, "SID", 0);
  row.ParentIndex = -1;
  row.AuditId = -1;
  if (row.StructType >= gcfx::kRowTree) {
    row.RowType = quint8(JsonInt(item, "RowType", 0));
    const qint32 parent = JsonInt(item, "ParentRow", -1);
    row.ParentRow = parent >= 0 ? parent + fixedRows : parent;
    row.Level = JsonInt(item, "Level", 0);
    row.Expand = 1;
    row.CellHeight = kRowPixels;
  }
  if (row.StructType == gcfx::kRowBill) {
    row.OldBh = JsonText(item, "OldBh");
    row.DbName = JsonText(item, "DbName");
    row.ZyName = JsonText(item, "ZyName");
    row.IsUserDefine = JsonBool(item, "IsUserDefine") ? 1 : 0;
  }
  const ordered_json empty = ordered_json::array();
  const ordered_json& cells = item.is_object() && item.contains("CellInfo") && item["CellInfo"].is_array()
                                  ? item["CellInfo"]
                                  : empty;
  for (qint32 fieldBh : tables.CellFields) {
    if (fieldBh == -1) {
      row.Cells << EmptyCell();
      continue;
    }
    const ordered_json* match = nullptr;
    for (const ordered_json& cell : cells) {
      if (JsonInt(cell, "FieldBh", -7) == fieldBh) {
        match = &cell;
        break;
      }
    }
    row.Cells << (match ? CellOf(*match, GridCellKind(tables, fieldBh)) : EmptyCell());
  }
  return row;
}

// Absent sections point where the next present one would start.
void FillDirectory(QByteArray& bytes) {
  qint32 offset = kDirectoryEnd;
  for (int i = 0; i < kSections; ++i) {
    uchar* pair = reinterpret_cast<uchar*>(bytes.data()) + 16 + i * 8;
    const qint32 size = qFromLittleEndian<qint32>(pair + 4);
    if (size == 0) qToLittleEndian<qint32>(offset, pair);
    else offset = qFromLittleEndian<qint32>(pair);
    offset += size;
  }
}

}  // namespace

TGridTables GridTablesOf(int grid, const TZxgcWriteNode& node) {
  TGridTables tables;
  if (grid == 1003 && node.BillFileKind != 1) {
    tables.ColumnCount = 3;
    tables.Captions = {QStringLiteral("模板名称"), QStringLiteral("费率类别"), QString()};
    tables.ColumnFields = {2, 3, 7};
    tables.CellFields = {0, 1, 2, 3, 4, 5, 6};
    tables.CellKinds = {2, 2, 4};
    return tables;
  }
  if (grid == 3003 || grid == 3004) {
    tables.BillTemplate = true;
    tables.ColumnCount = kTemplateColumnCount;
    int column = 0;
    for (const gcfx::FieldEntry& field : gcfx::FieldDictionary()) {
      const bool flagged = HasBillColumn(field.Number) && column < tables.ColumnCount;
      tables.Captions << QString::fromUtf16(field.Name);
      tables.ColumnFields << (HasBillColumn(field.Number) ? field.Number : -1);
      tables.CellFields << field.Number;
      tables.CellKinds << quint8(field.Style);
      tables.CellColumns << (flagged ? column++ : -1);
    }
    return tables;
  }
  tables.Captions = {QString()};
  tables.ColumnFields = {0};
  tables.CellFields = {0};
  tables.CellKinds = {0};
  return tables;
}

QString GridMemberPath(int audit, int nodeId, int grid) { return QStringLiteral("%1\\%2\\%3").arg(audit).arg(nodeId).arg(grid); }

int GridCellKind(const TGridTables& tables, int fieldBh) {
  const qsizetype index = tables.CellFields.indexOf(fieldBh);
  if (index < 0 || index >= tables.CellKinds.size()) return 2;
  return tables.CellKinds.at(index);
}

ordered_json AddSummaryRow(int rowNo, int rowType, const ordered_json& pattern) {
  ordered_json row = ordered_json::object();
  row["RowStructType"] = 2;
  row["Content"] = nullptr;
  row["RowType"] = rowType;
  row["OldBh"] = nullptr;
  row["DbName"] = nullptr;
  row["ZyName"] = nullptr;
  row["IsUserDefine"] = false;
  row["RowNo"] = rowNo;
  row["ParentRow"] = -1;
  ordered_json cells = ordered_json::array();
  if (pattern.is_object() && pattern.contains("CellInfo") && pattern["CellInfo"].is_array()) {
    for (const ordered_json& patternCell : pattern["CellInfo"]) {
      ordered_json cell = ordered_json::object();
      const qint32 fieldBh = JsonInt(patternCell, "FieldBh", -7);
      cell["FieldBh"] = fieldBh;
      if (rowType == 13 && fieldBh == 4) cell["CellText"] = "合计";
      else cell["CellText"] = nullptr;
      cell["Notes"] = nullptr;
      cells.push_back(std::move(cell));
    }
  }
  row["CellInfo"] = std::move(cells);
  return row;
}

QByteArray BuildGridMember(int grid, const TZxgcWriteNode& node, const TGridTables& tables) {
  if (grid == 1014 && node.BillFileKind == 2 && !node.ProjectGridText.isEmpty()) return node.ProjectGridText;
  gcfx::GridFile file;
  file.FileVersion = 2;
  ordered_json document;
  const bool hasDocument = FindDocument(node, grid, document);
  file.HasBaseInfo = file.HasColumns = file.HasRows = hasDocument;
  file.HasHeader = false;
  file.HasCellDefinitions = tables.BillTemplate;
  const qint32 fixedRows = hasDocument ? JsonInt(document, "FixedRows", 0) : 0;
  const qint32 fixedCols = hasDocument ? JsonInt(document, "FixedCols", 0) : 0;
  int infoKind = 0;
  if (hasDocument) {
    switch (JsonInt(document, "InfoType", -1)) {
      case 0: infoKind = 1; break;
      case 1: infoKind = 2; break;
      case 2: infoKind = 3; break;
      default: infoKind = 0; break;
    }
  }
  qint32 level = hasDocument ? JsonInt(document, "Level", 0) : 0;
  ordered_json rows = hasDocument && document.contains("RowInfo") && document["RowInfo"].is_array()
                          ? document["RowInfo"]
                          : ordered_json::array();
  if (infoKind == 3) {
    level = 3;
    if (!rows.empty()) {
      const ordered_json pattern = rows.front();
      const int count = int(rows.size());
      rows.push_back(AddSummaryRow(count, 9, pattern));
      rows.push_back(AddSummaryRow(count + 1, 9, pattern));
      rows.push_back(AddSummaryRow(count + 2, 13, pattern));
    }
  }
  const qint32 rowCount = qint32(rows.size());
  const qint32 columnCount = tables.ColumnCount;
  if (hasDocument) {
    gcfx::GridBaseInfo& info = file.BaseInfo;
    info.RowCount = rowCount;
    info.ColCount = columnCount;
    info.FixedRows = fixedRows;
    info.FixedCols = fixedCols;
    info.Row = fixedRows + 1;
    info.Col = fixedCols + 1 < columnCount ? fixedCols + 1 : columnCount - 1;
    info.InfoType = infoKind - 1;
    info.Content = JsonText(document, "Content");
    info.MaxRowNum = rowCount;
    info.MaxColNum = columnCount;
    info.Level = level;
    const qreal columnWidth = gcfx::PixelsToMillimetres(kColumnPixels);
    if (tables.BillTemplate) {
      for (int i = 0; i < kTemplateColumnCount; ++i) {
        const TemplateColumn& source = kTemplateColumns[i];
        gcfx::GridColumn column;
        column.ColIndex = i;
        column.Width = source.Width;
        column.InnerIndex = i;
        column.FieldIndex = source.FieldIndex;
        column.ColumnIndex = source.ColumnIndex;
        column.Caption = column.Name = QString::fromUtf16(source.Caption);
        file.Columns << column;
      }
    } else {
      for (int n = 0; n < columnCount; ++n) {
        gcfx::GridColumn column;
        column.ColIndex = n;
        column.Width = columnWidth;
        const qint32 field = n < tables.ColumnFields.size() ? tables.ColumnFields.at(n) : -1;
        if (field == -1) {
          column.IsNull = 1;
        } else {
          column.InnerIndex = n;
          column.FieldIndex = field;
          column.ColumnIndex = n;
          column.Caption = column.Name = n < tables.Captions.size() ? tables.Captions.at(n) : QString();
        }
        file.Columns << column;
      }
    }
    for (const ordered_json& item : rows) file.Rows << RowOf(item, fixedRows, tables);
  }
  if (tables.BillTemplate && infoKind == 3) {
    file.HasHeader = true;
    file.Header = TemplateHeader();
    // The section holds rows × columns cells: the template's two rows, whatever the document's
    // head says, or the member could not be read again.
    file.HeaderRows = file.Header.size() / columnCount;
    file.HeaderCols = columnCount;
  }
  if (tables.BillTemplate) {
    for (int j = 0; j < tables.CellFields.size(); ++j) {
      gcfx::GridCellDefinition definition;
      definition.Position = j;
      definition.FieldStyle = tables.CellKinds.at(j);
      definition.FieldIndex = tables.CellFields.at(j);
      definition.GroupIndex = 0;
      definition.ColumnIndex = tables.CellColumns.value(j, -1);
      definition.Name = tables.Captions.value(j);
      file.CellDefinitions << definition;
    }
  }
  QByteArray bytes = gcfx::WriteGridFile(file);
  FillDirectory(bytes);
  return bytes;
}

bool WriteMemberFile(const QString& folder, const QString& memberPath, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(QString(memberPath).replace(u'\\', u'/'));
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

bool WriteGridMember(const QString& folder, int audit, int grid, const TZxgcWriteNode& node,
                     const TGridTables& tables) {
  try {
    return WriteMemberFile(folder, GridMemberPath(audit, node.Node.Id, grid), BuildGridMember(grid, node, tables));
  } catch (const std::exception&) {
    return false;
  }
}

QList<int> NodeGridIds(int types) {
  QList<int> ids;
  switch (types) {
    case 0:
      for (int id = 1001; id <= 1014; ++id) ids << id;
      ids << 1016;
      break;
    case 1:
      for (int id = 2001; id <= 2005; ++id) ids << id;
      break;
    case 2:
      for (int id = 3001; id <= 3014; ++id) ids << id;
      break;
    default:
      break;
  }
  return ids;
}

bool WriteNodeGridMembers(const QString& folder, const TZxgcWriteNode& node) {
  const QList<int> ids = NodeGridIds(node.Node.Types);
  if (ids.isEmpty()) return false;
  for (int grid : ids) {
    if (!WriteGridMember(folder, 0, grid, node, GridTablesOf(grid, node))) return false;
  }
  return true;
}
