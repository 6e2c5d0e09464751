/*
 * Shapes headless grids and reads or writes their cells through the row objects kept in column 0.
 * Both builders set up the grid information first, then the column data, then the field indexes;
 * the empty bill grid goes on to make its rows through ResetRows and marks its total row last.
 * Resetting, inserting and deleting share two rules: FRow equals the row's place in the grid, and
 * links to a row are cut before that row is freed. Cell access by field and group is first turned
 * into a position in the row.
 */
#include "interface/GridBuild.h"

#include "interface/FieldDefinitions.h"
#include "interface/GridLoader.h"

namespace qvjsjk {

namespace {

// Entry col - 1 belongs to grid column col, because column 0 holds the serial number; the 13
// entries therefore give 14 columns.
const std::vector<int>& OneRowFields() {
  static const std::vector<int> fields{2, 3, 4, 2001, 5, 6, 2002, 8, 11, 2007, 13, 2009, 17};
  return fields;
}

// Any kind other than 1 or 2 gives a base row. The caller still has to hang the result on column 0
// of that same row, or FRow would not match.
std::unique_ptr<TBaseRowStruc> RowOfKind(HeadlessGrid& grid, int rowKind, int row) {
  std::unique_ptr<TBaseRowStruc> result;
  if (rowKind == 2) result = std::make_unique<TJjbRowStruc>(&grid);
  else if (rowKind == 1) result = std::make_unique<TTreeRowStruc>(&grid);
  else result = std::make_unique<TBaseRowStruc>(&grid);
  result->FRow = row;
  result->CopyCells();
  return result;
}

void Renumber(HeadlessGrid& grid, int from) {
  for (int row = std::max(0, from); row < grid.RowCount(); ++row)
    if (TBaseRowStruc* structure = RowAt(grid, row)) structure->FRow = row;
}

// Rows about to go are taken out of the links of the rows that stay.
void Detach(HeadlessGrid& grid, int first, int last) {
  // Must run while the objects still exist, since it reads their links.
  for (int row = first; row <= last; ++row) {
    auto* tree = dynamic_cast<TTreeRowStruc*>(RowAt(grid, row));
    if (!tree) continue;
    // A parent can refer to the row as a child, as a bill line or as its subtotal, so all three
    // places are cleared.
    if (TTreeRowStruc* parent = tree->FParent) {
      parent->DeleteChildren(tree);
      if (auto* bill = dynamic_cast<TJjbRowStruc*>(parent)) bill->DeletePsf(tree);
      if (parent->FSubtotal == tree) parent->FSubtotal = nullptr;
    }
    // Children, subtotal and lines become rows without a parent; they are not passed to the
    // grandparent. Those that lie in the range themselves then find FParent null on their own
    // turn.
    for (TTreeRowStruc* child : tree->FChildren) child->FParent = nullptr;
    if (tree->FSubtotal) tree->FSubtotal->FParent = nullptr;
    if (auto* bill = dynamic_cast<TJjbRowStruc*>(tree))
      for (TTreeRowStruc* line : bill->FPsfLine) line->FParent = nullptr;
    if (auto* info = dynamic_cast<TJjbGridInfo*>(grid.GridInfo()); info && info->FTotalRow == tree)
      info->FTotalRow = nullptr;
  }
}

// The upper bound is left to the callers because they differ: inserting pulls a position past the
// end back to the end, deleting refuses it.
void CheckRowChange(const HeadlessGrid* grid, int position) {
  if (!grid) throw GridRowError(QStringLiteral("没有指定插入行的表格"));
  if (position < 0) throw GridRowError(QStringLiteral("插入行的位置超出范围"));
  if (!GridInfoOf(grid)) throw GridRowError(QStringLiteral("插入或删除行时，没有给出足够的信息"));
}

}  // namespace

// columnMap gives for each grid column a zero-based position in fieldNames, while field numbers
// start at 1. With {-1, 0, 1}, column 0 has no field and column 1 shows field 1. Any position
// outside the list counts as no field. Fields beyond the end of fieldStyles are text.
void BuildGridFromDefinitions(HeadlessGrid& grid, const QStringList& fieldNames, int gridNumber, int nodeId,
                              int auditVersion, TGridType kind, const QString& formName,
                              const std::vector<int>& columnMap, const std::vector<TJjbDataType>& fieldStyles) {
  TBaseGridInfo* info = CreateGridInfo(formName, grid, kind);
  info->FAuditId = auditVersion;
  info->FGridIndex = gridNumber;
  info->FZxgcId = nodeId;
  for (int i = 0; i < fieldNames.size(); ++i) {
    TCellRec cell;
    cell.FName = fieldNames[i];
    cell.FFieldIndex = i + 1;
    cell.FFieldStyle = i < int(fieldStyles.size()) ? fieldStyles[i] : jdtText;
    info->FCells.push_back(cell);
  }
  grid.SetColCount(int(columnMap.size()));
  for (int col = 0; col < int(columnMap.size()); ++col) {
    auto data = std::make_unique<TColumnRec>();
    const int position = columnMap[col];
    if (position >= 0 && position < int(info->FCells.size())) {
      TCellRec& cell = info->FCells[position];
      data->FCaption = data->FName = cell.FName;
      data->FFieldIndex = cell.FFieldIndex;
      data->FGroupIndex = cell.FGroupIndex;
      data->FColumnIndex = position;
      data->FFieldStyle = cell.FFieldStyle;
      // If two columns show the same field, the later one is remembered here.
      cell.FColIndex = col;
    } else {
      data->FFieldIndex = -1;
      data->FColumnIndex = -1;
      data->FEditProperty = 1;
    }
    if (grid.FixedRows > 0 && grid.RowCount() > 0) grid.SetCell(col, 0, data->FCaption);
    grid.SetColData(col, std::move(data));
  }
  BuildSingleFieldIndex(grid);
  BuildGroupFieldIndex(grid);
}

void BuildEmptyBillGrid(HeadlessGrid& grid, const QString& formName, int gridNumber, int rowCount, int nodeId,
                        int auditVersion) {
  ClearGrid(grid);
  // One row is added for the header: 10 rows asked for make rows 0 to 10.
  grid.SetRowCount(std::max(0, rowCount) + 1);
  grid.SetColCount(2);
  grid.FixedRows = 1;
  grid.FixedCols = 1;
  grid.SplitAllMerges();
  auto* info = static_cast<TJjbGridInfo*>(CreateGridInfo(formName, grid, gtJjb));
  info->FAuditId = auditVersion;
  info->FGridIndex = gridNumber;
  info->FZxgcId = nodeId;
  info->FJjbType = gridNumber == 3003 ? jtFbfx : gridNumber == 3004 ? jtCs : gridNumber == 3005 ? jtQt : jtQzSp;
  ResetCellDefinitions(info->FCells);
  const std::vector<int>& fields = OneRowFields();
  grid.SetColCount(int(fields.size()) + 1);
  auto first = std::make_unique<TColumnRec>();
  first->FFieldIndex = -1;
  grid.SetColData(0, std::move(first));
  for (int col = 1; col <= int(fields.size()); ++col) {
    auto data = std::make_unique<TColumnRec>();
    data->FInnerIndex = col - 1;
    data->FFieldIndex = fields[col - 1];
    // Turns a field number into a position in FCells, where the group fields follow the single
    // ones: field 2 gives 1, field 2001 gives 48.
    data->FColumnIndex = data->FFieldIndex < kGroupFieldFirst ? data->FFieldIndex - 1 : data->FFieldIndex - 1953;
    TCellRec builtIn;
    BuiltInField(data->FFieldIndex, builtIn);
    data->FCaption = data->FName = builtIn.FName;
    data->FFieldStyle = builtIn.FFieldStyle;
    grid.SetCell(col, 0, data->FCaption);
    grid.SetColData(col, std::move(data));
  }
  grid.SetCell(0, 0, QStringLiteral("序号"));
  if (grid.RowCount() > 1) grid.MergeCells(0, 0, 1, 2);
  for (TCellRec& cell : info->FCells) {
    cell.FColIndex = -1;
    for (int col = 1; col <= int(fields.size()); ++col)
      if (fields[col - 1] == cell.FFieldIndex) {
        cell.FColIndex = col;
        break;
      }
  }
  BuildSingleFieldIndex(grid);
  BuildGroupFieldIndex(grid);
  ResetRows(grid, grid.FixedRows, grid.RowCount() - 1);
  // Comes after ResetRows because it needs the row object made there. With one header row the
  // total sits in row 2; a grid too short for that gets no total row.
  const int totalRow = grid.FixedRows + 1;
  if (auto* total = dynamic_cast<TJjbRowStruc*>(RowAt(grid, totalRow))) {
    total->FParagraphType = paHj;
    SetCellText(grid, totalRow, 4, 0, QStringLiteral("合计"));
    info->FTotalRow = total;
  }
}

// Replaces the row objects with new ones of the kind the grid information asks for, and does
// nothing without that information. The range is cut to the existing rows. Detach comes first, as
// SetObject frees the old objects.
void ResetRows(HeadlessGrid& grid, int first, int last) {
  const TBaseGridInfo* info = GridInfoOf(&grid);
  if (!info) return;
  first = std::max(0, first);
  last = std::min(last, grid.RowCount() - 1);
  const int kind = info->FGridType == gtJjb ? 2 : info->FGridType == gtTree ? 1 : 0;
  Detach(grid, first, last);
  for (int row = first; row <= last; ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      grid.SetObject(col, row, nullptr);
      grid.SetGraphic(col, row, CellGraphic{});
    }
    grid.SetObject(0, row, RowOfKind(grid, kind, row));
  }
  Renumber(grid, last + 1);
}

// A count of zero or less returns before the checks and so never throws. Rows below the inserted
// ones have moved down by count, hence the renumbering from position + count.
void InsertGridRows(HeadlessGrid& grid, int rowKind, int position, bool hide, int count) {
  if (count <= 0) return;
  CheckRowChange(&grid, position);
  position = std::min(position, grid.RowCount());
  grid.InsertRows(position, count);
  for (int row = position; row < position + count; ++row) {
    std::unique_ptr<TBaseRowStruc> structure = RowOfKind(grid, rowKind, row);
    // Set for hidden rows too, so the row object holds the normal height while the grid's own
    // height is 0.
    if (auto* tree = dynamic_cast<TTreeRowStruc*>(structure.get())) tree->FCellHeight = HeadlessGrid::kDefaultRowHeight;
    grid.SetObject(0, row, std::move(structure));
    grid.SetRowHeight(row, hide ? 0 : HeadlessGrid::kDefaultRowHeight);
  }
  Renumber(grid, position + count);
}

void DeleteGridRows(HeadlessGrid& grid, int position, int count) {
  if (count <= 0) return;
  CheckRowChange(&grid, position);
  if (position >= grid.RowCount()) throw GridRowError(QStringLiteral("插入行的位置超出范围"));
  const int last = std::min(grid.RowCount() - 1, position + count - 1);
  Detach(grid, position, last);
  grid.RemoveRows(position, count);
  // Keeps the current row out of the footers: with 10 rows left and one footer, row 9 becomes row
  // 8, but never less than FixedRows.
  if (grid.FixedFooters > 0 && grid.Row >= grid.RowCount() - grid.FixedFooters)
    grid.Row = std::max(grid.FixedRows, grid.RowCount() - grid.FixedFooters - 1);
  Renumber(grid, position);
}

// Looks at the row object's cells, not at the grid's own texts. Blanks alone count as empty, and
// so does a row without an object.
bool RowIsEmpty(const HeadlessGrid& grid, int row) {
  const TBaseRowStruc* structure = RowAt(grid, row);
  if (!structure) return true;
  for (const auto& cell : structure->FCells)
    if (!cell->FText.trimmed().isEmpty()) return false;
  return true;
}

TBaseRowStruc* RowStrucOf(const HeadlessGrid& grid, int row, int& kind) {
  TBaseRowStruc* structure = RowAt(grid, row);
  // The bill test comes before the tree test, so a row that passes both is reported as 2.
  kind = dynamic_cast<TJjbRowStruc*>(structure) ? 2 : dynamic_cast<TTreeRowStruc*>(structure) ? 1 : structure ? 0 : -1;
  return structure;
}

TJjbTextRec* CellOf(const HeadlessGrid& grid, int row, int fieldIndex, int groupIndex) {
  const TBaseRowStruc* structure = RowAt(grid, row);
  return structure ? structure->CellAt(FindCellColumn(grid, fieldIndex, groupIndex)) : nullptr;
}

QString CellText(const HeadlessGrid& grid, int row, int fieldIndex, int groupIndex) {
  return CellTextRef(grid, row, fieldIndex, groupIndex);
}

// The reference points into the cell itself, so it must not be kept beyond the row; the static
// text serves every miss.
const QString& CellTextRef(const HeadlessGrid& grid, int row, int fieldIndex, int groupIndex) {
  static const QString none;
  const TJjbTextRec* cell = CellOf(grid, row, fieldIndex, groupIndex);
  return cell ? cell->FText : none;
}

QString CellTextAt(int row, int position, const HeadlessGrid& grid) {
  if (!GridInfoOf(&grid)) return QString();
  const TBaseRowStruc* structure = RowAt(grid, row);
  const TJjbTextRec* cell = structure ? structure->CellAt(position) : nullptr;
  return cell ? cell->FText : QString();
}

// Position comes before row here, but after it in CellTextAt. Both are int, so swapped arguments
// still compile.
bool SetCellTextAt(HeadlessGrid& grid, int position, int row, const QString& text) {
  if (!GridInfoOf(&grid)) return false;
  const TBaseRowStruc* structure = RowAt(grid, row);
  TJjbTextRec* cell = structure ? structure->CellAt(position) : nullptr;
  if (!cell) return false;
  cell->SetText(text);
  return true;
}

bool SetCellText(HeadlessGrid& grid, int row, int fieldIndex, int groupIndex, const QString& text) {
  return SetCellTextAt(grid, FindCellColumn(grid, fieldIndex, groupIndex), row, text);
}

// The three flags apply to the starting row only; rows below it are counted with everything they
// bring. A row with two plain children and a subtotal gives 4 with all flags set and 2 with none.
int CountRowsBelow(const TTreeRowStruc& row, bool countSelf, bool countSubtotal, bool countLines) {
  int count = 0;
  for (const TTreeRowStruc* child : row.FChildren) count += CountRowsBelow(*child, true, true, true);
  if (countSelf) ++count;
  if (countSubtotal && row.FSubtotal) ++count;
  if (countLines)
    if (const auto* bill = dynamic_cast<const TJjbRowStruc*>(&row)) count += int(bill->FPsfLine.size());
  return count;
}

QString ParagraphCode(const HeadlessGrid& grid, int row) {
  const auto* tree = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row));
  if (!tree) return QString();
  switch (tree->FParagraphType) {
    case paCl: return QStringLiteral("c*l");
    case paFy: return QStringLiteral("s*g");
    case paJs: return QStringLiteral("j*s");
    case paDe: return QStringLiteral("d*e");
    case paQd: return QStringLiteral("x*m");
    case PaFb: return QStringLiteral("fb*bg");
    case paZj: return QStringLiteral("ji*bg");
    case paUser: return QStringLiteral("dl*bg");
    case paDeCs: return QStringLiteral("c*s1");
    case paQdCs: return QStringLiteral("c*s2");
    case paPgCs: return QStringLiteral("c*s3");
    case paHj: return QStringLiteral("h*j");
    case paFxQd: return QStringLiteral("fx*bg");
    case paCsQd: return QStringLiteral("cs*bg");
    case paQtQd: return QStringLiteral("qt*bg");
    case paSpQd: return QStringLiteral("sp*bg");
    // A subtotal takes its code from the parent's type, and has none without a parent.
    case PaXj:
      if (!tree->FParent) return QString();
      switch (tree->FParent->FParagraphType) {
        case PaFb: return QStringLiteral("fb*xj");
        case paZj: return QStringLiteral("ji*xj");
        case paFxQd: return QStringLiteral("fx*xj");
        case paCsQd: return QStringLiteral("cs*xj");
        case paQtQd: return QStringLiteral("qt*xj");
        case paSpQd: return QStringLiteral("sp*xj");
        default: return QStringLiteral("dl*xj");
      }
    default: return QString();
  }
}

}  // namespace qvjsjk
