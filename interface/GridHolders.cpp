/*
 * Names and fills the grids of projects and units, and restores a single grid from a snapshot
 * text. Loading a project or unit walks a fixed list of grids and numbers; each grid is emptied
 * and shaped for its number before its file is read into it. A snapshot is read strictly front to
 * back, so each value must be consumed in its written order even when it is not used. Its counts
 * are checked against the text before the grid is resized, and parent links are made only after
 * all row objects exist.
 */
#include "interface/GridHolders.h"

#include <QStringList>
#include <algorithm>

#include "interface/GridBuild.h"
#include "interface/GridLoader.h"
#include "interface/GridModel.h"

namespace qvjsjk {

namespace {

constexpr int kGenericFieldCount = 48;
constexpr int kEmptyBillRows = 10;
// A snapshot claiming more than this is taken for a damaged text.
constexpr int kMaxSnapshotDefinitions = 10000;

// The order is part of the meaning: a name's place plus one is its field number, and
// PrepareNodeGrid picks the check box fields by place.
const QStringList& MaterialTableNames() {
  static const QStringList names{
      "材料编码", "材料名称、型号", "品种", "单位", "数量", "基价", "调价", "单价差", "复价差", "打印", "综合分类", "材料比重",
      "材料重量", "备注", "暂估材料标志", "备用", "材料类别", "材料编号|配合比或台班号", "风险系数", "含税信息价", "调整系数",
      "不含税信息价", "基准单价", "确认单价", "变值权重", "基本价格指数", "现行价格指数", "交货方式", "送达地点", "产地", "厂家",
      "质量档次(特殊要求)", "材料指标分类", "价格来源", "承包人信息\r\n调差材料", "调价生\r\n成方式"};
  return names;
}

const QStringList& GenericNames() {
  static const QStringList names = [] {
    QStringList list;
    for (int i = 1; i <= kGenericFieldCount; ++i) list << QStringLiteral("字段%1").arg(i);
    return list;
  }();
  return names;
}

bool IsEmptyBillGrid(int gridNumber) { return gridNumber >= 3003 && gridNumber <= 3006; }

// Grids 3003 to 3006 get the fixed bill layout. Others start with one row and no header, and their
// column 0 shows no field: 48 names make 49 columns, with name i in column i + 1.
void PrepareNodeGrid(HeadlessGrid& grid, const QString& formName, int nodeId, int auditVersion, int gridNumber) {
  if (IsEmptyBillGrid(gridNumber)) {
    BuildEmptyBillGrid(grid, formName, gridNumber, kEmptyBillRows, nodeId, auditVersion);
    return;
  }
  ClearGrid(grid);
  grid.SetRowCount(1);
  grid.SetColCount(1);
  grid.FixedRows = 0;
  grid.FixedCols = 0;
  const QStringList& names = NodeGridFieldNames(gridNumber);
  std::vector<int> columns(names.size() + 1);
  columns[0] = -1;
  for (int i = 0; i < int(names.size()); ++i) columns[i + 1] = i;
  std::vector<TJjbDataType> styles(names.size(), jdtText);
  // Places 9 and 34 exist because grid 3007 uses the 36 material names.
  if (gridNumber == 3007) styles[9] = styles[34] = jdtCheckBox;
  BuildGridFromDefinitions(grid, names, gridNumber, nodeId, auditVersion, gridNumber == 3010 ? gtTree : gtBase,
                           formName, columns, styles);
}

// Reads a snapshot text front to back.
class SnapshotReader {
 public:
  // Only a reference is kept, so the text must outlive the reader.
  explicit SnapshotReader(const QString& text) : text_(text) {}
  // The position ends one past the text after a last token without a bar, which is how the next
  // call knows to throw. After "7|" the position equals the size, so one more empty token is still
  // given out.
  QString Token() {
    if (at_ > text_.size()) throw SnapshotError("snapshot text ends early");
    qsizetype end = text_.indexOf(QLatin1Char('|'), at_);
    if (end < 0) end = text_.size();
    const QString token = text_.mid(at_, end - at_);
    at_ = end + 1;
    return token;
  }
  int Number() {
    bool ok = false;
    const int value = Token().toInt(&ok, 10);
    if (!ok) throw SnapshotError("snapshot number expected");
    return value;
  }
  int Count(int limit) {
    const int value = Number();
    if (value < 0 || value > limit) throw SnapshotError("snapshot count out of range");
    return value;
  }
  // The counts of a snapshot come from a file: every column and every data row must be carried by
  // the rest of the text (at its shortest), and the grid may not hold many more cells than the text
  // has characters, so that a few characters cannot make the grid grow by millions of cells.
  void CheckGridFits(int rows, int cols, int fixedRows, int definitions, bool treeRows) const {
    // every row hangs its object on column 0
    if (rows > 0 && cols == 0) throw SnapshotError("snapshot rows without a column");
    // The position may be one past the end, so it is capped to keep the rest from becoming -1.
    const qint64 left = text_.size() - std::min(at_, text_.size());
    const qint64 shortestColumn = 12;  // two empty sized texts and four one-digit numbers
    // Five numbers of at least two characters make 10, the three tree numbers add 6, and each cell
    // value takes at least "0|". Two columns and two base data rows with five definitions thus
    // need 24 + 2 * 20 = 64 characters.
    const qint64 shortestRow = (treeRows ? 16 : 10) + 2 * qint64(definitions);
    // the text's last token needs no "|"
    if (qint64(cols) * shortestColumn + qint64(rows - fixedRows) * shortestRow > left + 1)
      throw SnapshotError("snapshot counts beyond the text");
    // Fixed rows take up no text and escape the check above; this one limits them too. A text of
    // 1000 characters allows 5024 cells.
    if (qint64(rows) * cols > 4 * qint64(text_.size()) + 1024) throw SnapshotError("snapshot grid beyond the text");
  }
  // Reads a length, a bar and exactly that many characters, with no bar after them, so the value
  // may contain bars itself: "3|a|b7|" gives "a|b" and leaves "7" as the next token.
  QString Sized() {
    const int length = Count(int(text_.size()));
    if (at_ + length > text_.size()) throw SnapshotError("snapshot text ends early");
    const QString value = text_.mid(at_, length);
    at_ += length;
    return value;
  }

 private:
  const QString& text_;
  qsizetype at_ = 0;
};

// A snapshot row may name a later row as its parent, so a row can bring rows of its own when it
// is linked: the levels below it count with those above the parent, and no row becomes its own
// ancestor.
class SnapshotNesting {
 public:
  explicit SnapshotNesting(int rows) : below_(size_t(std::max(rows, 0)), 0) {}
  // Expects FRow to be the row's place in the grid. A link that would make the chain deeper than
  // kMaxRowNesting is dropped, and the row stays without a parent. If the parent has one ancestor
  // and the row brings three levels, the chain is 2 + 1 + 3 = 6.
  void Link(TTreeRowStruc& row, TTreeRowStruc& parent) {
    if (!MayNestUnder(row, parent)) return;
    int above = 0;
    for (const TTreeRowStruc* at = &parent; at; at = at->FParent) ++above;
    if (above + 1 + Below(row) > kMaxRowNesting) return;
    row.FParent = &parent;
    parent.AddChildren(&row);
    int levels = Below(row) + 1;
    // Passes the new depth upwards: a row with one level below it gives its parent 2 and the
    // grandparent 3. It stops at the first ancestor already that deep, as those above it have
    // counted that depth before.
    for (TTreeRowStruc* at = &parent; at && Below(*at) < levels; at = at->FParent, ++levels)
      below_[size_t(at->FRow)] = levels;
  }

 private:
  int Below(const TTreeRowStruc& row) const { return below_[size_t(row.FRow)]; }
  std::vector<int> below_;  // levels below each grid row
};

}  // namespace

// Frees the cell objects only; texts, graphics, sizes, column data and grid information stay.
void GridHolder::ClearObjects(HeadlessGrid& grid) {
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col)
      if (grid.Object(col, row)) grid.SetObject(col, row, nullptr);
}

void GridHolder::Name(HeadlessGrid& grid, const char* name) {
  grid.Name = QString::fromLatin1(name);
  grid.SetRowCount(1);
  grid.SetColCount(1);
}

TQvysDwgcGrid::TQvysDwgcGrid() {
  Name(FJjbGrid, "qvys_dwgc_jjbgrid");
  Name(FCsGrid, "qvys_dwgc_csgrid");
  Name(FQtxmGrid, "qvys_dwgc_qtxmgrid");
  Name(FQzspGrid, "qvys_dwgc_qzspgrid");
  Name(FClbGrid, "qvys_dwgc_clbgrid");
  Name(FybGrid, "qvys_dwgc_fybgrid");
  Name(FTmpSaveGrid, "qvys_dwgc_tmpsavegrid");
  Name(FGrid_gcmb, "qvys_dwgc_gcmb");
  Name(FZjzsGrid, "qvys_dwgc_zjzs");
}

void TQvysDwgcGrid::ClearGridData() {
  ClearObjects(FGrid_gcmb);
  for (HeadlessGrid* grid : {&FJjbGrid, &FCsGrid, &FQtxmGrid, &FQzspGrid, &FClbGrid, &FybGrid, &FTmpSaveGrid, &FZjzsGrid})
    ClearObjects(*grid);
}

TQvysGcglGrid::TQvysGcglGrid() {
  Name(FZgclGrid, "qvys_gcgl_zgcl");
  Name(FPsclGrid, "qvys_gcgl_pscl");
  Name(FZhdjFymbGrid, "qvys_gcgl_zhdjfymb");
  Name(FBzqd0, "qvys_gcgl_bzqd");
  Name(FTmpSaveGrid, "qvys_gcgl_tmpsavegrid");
  Name(FQtxmGrid, "qvys_gcgl_qtxmgrid");
  Name(FTbbjzbGrid, "qvys_gcgl_tbbjzbgrid");
  Name(FGcmbGrid, "qvys_gcgl_gcmbgrid");
}

void TQvysGcglGrid::ClearGridData() {
  for (HeadlessGrid* grid :
       {&FZgclGrid, &FPsclGrid, &FZhdjFymbGrid, &FTmpSaveGrid, &FQtxmGrid, &FBzqd0, &FTbbjzbGrid, &FGcmbGrid})
    ClearObjects(*grid);
}

TQvysDxgcGrid::TQvysDxgcGrid() { Name(FGrid_gcmb, "qvys_dxgc_gcmb"); }

const QStringList& NodeGridFieldNames(int gridNumber) {
  return gridNumber == 3007 ? MaterialTableNames() : GenericNames();
}

// The grid's earlier content is gone even when this returns false, since shaping comes before
// reading. Project 12 and node 5 give the form name "P12Zxgc5".
bool LoadNodeGrid(HeadlessGrid& grid, const TProjectRec& project, int nodeId, int auditVersion, int gridNumber) {
  const QString formName = QStringLiteral("P%1Zxgc%2").arg(project.FFixedIndex).arg(nodeId);
  PrepareNodeGrid(grid, formName, nodeId, auditVersion, gridNumber);
  QString folder = project.FWorkName;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return LoadGridFile(grid, nodeId, auditVersion, true, false, folder, gridNumber);
}

// Stops at the first grid that fails: those before it stay loaded, those after it are not touched.
bool LoadProjectGrids(TQvysGcglGrid& holder, const TProjectRec& project, int auditVersion, int nodeId) {
  const std::pair<HeadlessGrid*, int> grids[] = {{&holder.FGcmbGrid, 1001},  {&holder.FBzqd0, 1002},
                                                 {&holder.FTbbjzbGrid, 1005}, {&holder.FZgclGrid, 1016},
                                                 {&holder.FPsclGrid, 1010},  {&holder.FZhdjFymbGrid, 1003},
                                                 {&holder.FQtxmGrid, 1006}};
  for (const auto& [grid, number] : grids)
    if (!LoadNodeGrid(*grid, project, nodeId, auditVersion, number)) return false;
  return true;
}

bool LoadUnitGrids(TQvysDwgcGrid& holder, const TProjectRec& project, int auditVersion, int nodeId) {
  const std::pair<HeadlessGrid*, int> grids[] = {{&holder.FGrid_gcmb, 3001}, {&holder.FJjbGrid, 3003},
                                                 {&holder.FCsGrid, 3004},    {&holder.FQtxmGrid, 3005},
                                                 {&holder.FQzspGrid, 3006},  {&holder.FClbGrid, 3007},
                                                 {&holder.FybGrid, 3010}};
  for (const auto& [grid, number] : grids)
    if (!LoadNodeGrid(*grid, project, nodeId, auditVersion, number)) return false;
  return true;
}

// The old rows are dropped before the counts are checked, so after a SnapshotError the grid no
// longer holds its earlier content.
void LoadGridSnapshot(HeadlessGrid& grid, const QString& text) {
  SnapshotReader in(text);
  if (grid.ColCount() < 2) grid.SetColCount(2);
  grid.FixedCols = 1;
  // What has to survive is copied here, because old is not to be used once CreateGridInfo has run.
  const TBaseGridInfo* old = GridInfoOf(&grid);
  const QString formName = old ? old->FFormName : QString();
  const QString gridName = old ? old->FGridName : QString();
  const int nodeId = old ? old->FZxgcId : 0;
  const int gridIndex = old ? old->FGridIndex : 0;
  std::vector<TCellRec> oldCells = old ? old->FCells : std::vector<TCellRec>();

  const QString content = in.Sized();
  const int kindNumber = in.Number();
  // Every number other than 0 and 1, negative ones included, makes a bill grid.
  const TGridType kind = kindNumber == 0 ? gtBase : kindNumber == 1 ? gtTree : gtJjb;
  // the rows go with the information they were made from
  for (int row = 0; row < grid.RowCount(); ++row) grid.SetObject(0, row, nullptr);
  TBaseGridInfo* info = CreateGridInfo(formName, grid, kind);
  info->FGridName = gridName;
  info->FZxgcId = nodeId;
  info->FGridIndex = gridIndex;
  info->FContent = content;
  info->FAuditId = in.Number();
  info->FMaxRowNum = in.Number();
  info->FMaxColNum = in.Number();
  // a negative kind makes a bill grid, but only kinds 1 and above carry the tree numbers
  const bool treeNumbers = kindNumber >= 1;
  if (treeNumbers) static_cast<TTreeGridInfo*>(info)->SetLevel(in.Number());
  const int definitions = in.Count(kMaxSnapshotDefinitions);
  // Reusing the old definitions keeps what the snapshot does not carry, such as the field style;
  // added ones start with defaults.
  oldCells.resize(definitions);
  info->FCells = std::move(oldCells);
  for (TCellRec& cell : info->FCells) {
    cell.FName = in.Sized();
    cell.FColIndex = in.Number();
    cell.FFieldIndex = in.Number();
    cell.FGroupIndex = in.Number();
  }
  BuildSingleFieldIndex(grid);
  BuildGroupFieldIndex(grid);

  const int rows = in.Count(kMaxGridRows);
  const int cols = in.Count(kMaxGridCols);
  // Limited by rows, so the number of data rows cannot be negative.
  const int fixedRows = in.Count(rows);
  in.CheckGridFits(rows, cols, fixedRows, definitions, treeNumbers);
  grid.ClearAll();
  grid.SetRowCount(rows);
  grid.SetColCount(cols);
  grid.FixedRows = fixedRows;
  // All rows are made before any row data is read, since a row may name a later one as its parent.
  for (int row = fixedRows; row < rows; ++row) grid.SetObject(0, row, NewRowStruc(grid, row));
  for (int col = 0; col < cols; ++col) {
    // Existing column data is kept and only partly overwritten, so its other settings remain.
    auto* data = dynamic_cast<TColumnRec*>(grid.ColData(col));
    if (!data) {
      grid.SetColData(col, std::make_unique<TColumnRec>());
      data = static_cast<TColumnRec*>(grid.ColData(col));
    }
    data->FCaption = in.Sized();
    if (rows > 0) grid.SetCell(col, 0, data->FCaption);
    data->FName = in.Sized();
    data->FInnerIndex = in.Number();
    data->FFieldIndex = in.Number();
    data->FColumnIndex = in.Number();
    data->FGroupIndex = in.Number();
  }
  SnapshotNesting nesting(rows);
  for (int row = fixedRows; row < rows; ++row) {
    TBaseRowStruc* structure = RowAt(grid, row);
    if (auto* tree = treeNumbers ? dynamic_cast<TTreeRowStruc*>(structure) : nullptr) {
      tree->ChanageNodeState(in.Number() > 0);
      const int parentRow = in.Number();
      // A number outside the data rows, such as -1, means no parent.
      if (parentRow >= fixedRows && parentRow < rows)
        if (auto* parent = dynamic_cast<TTreeRowStruc*>(RowAt(grid, parentRow))) nesting.Link(*tree, *parent);
      tree->FLevel = in.Number();
    }
    grid.SetRowHeight(row, std::max(0, in.Number()));
    // Read for every row to stay in step with the text, though only tree rows keep it.
    const int cellHeight = in.Number();
    if (auto* tree = dynamic_cast<TTreeRowStruc*>(structure)) tree->FCellHeight = cellHeight;
    structure->FAuditId = in.Number();
    structure->FCurIndex = in.Number();
    structure->FParentIndex = in.Number();
    for (int i = 0; i < definitions; ++i) {
      // The value is consumed even if the row has no such cell; otherwise all later values would
      // shift.
      const QString value = in.Sized();
      if (TJjbTextRec* cell = structure->CellAt(i)) cell->LoadTextValue(value);
    }
  }
}

}  // namespace qvjsjk
