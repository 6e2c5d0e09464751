/*
 * Fills a headless grid from one grid file and supplies the row, column and nesting helpers that
 * work needs. LoadGridFile drives it: the bytes are parsed into a gcfx::GridFile, then sizes,
 * columns, header cells and cell definitions go into the grid and its information, and LoadRows
 * comes last because a row builds its cells from the definitions present then. The grid must
 * already carry an information object, as CreateGridInfo gives it. Sizes from the file pass a
 * GridBudget before the grid grows. A failed load leaves a text in State().LastErrorText and may
 * leave the grid partly filled.
 */
#include "interface/GridLoader.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

#include "interface/FieldDefinitions.h"
#include "interface/LibraryState.h"
#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Stream.h"

namespace qvjsjk {

namespace {

// The fixed error texts of LoadGridFile: no file at the path, bytes that ReadGridFile refuses, and
// an exception while the grid is being filled.
const char16_t* const kNoFileText = u"没有找到对应的文件";
const char16_t* const kNotGridFileText = u"对应文件格式不正确";
const char16_t* const kReadFailedText = u"读对应文件失败";

// A grid file that cannot be what it says.
struct DamagedGrid : std::runtime_error {
  DamagedGrid() : std::runtime_error("damaged grid file") {}
};

// The fixed columns that replace those of an older fee table. Fields has Cols - 1 entries because
// column 0 carries no field, while Widths and Header0 have Cols entries. Header1 is read when
// FixedRows is above 1, so the one-row layout leaves it empty.
struct OlderLayout {
  int Cols;
  int FixedRows;
  std::vector<int> Fields;  // columns 1 onward
  std::vector<int> Widths;  // columns 0 onward
  std::vector<const char16_t*> Header0;
  std::vector<const char16_t*> Header1;
  std::vector<GridMerge> Merges;
};

const OlderLayout& OneRowLayout() {
  static const OlderLayout layout{
      14,
      1,
      {2, 3, 4, 2001, 5, 6, 2002, 8, 11, 2007, 13, 2009, 17},
      {40, 52, 72, 162, 57, 57, 57, 64, 57, 83, 83, 83, 83, 118},
      {u"序号", u"序号", u"编制", u"项目名称", u"工程量", u"单位", u"定额单价", u"定额合价", u"综合单价",
       u"定额人工单价", u"定额人工合价", u"定额材料单价", u"定额材料合价", u"备注"},
      {},
      {}};
  return layout;
}

// A merge is column, row, columns spanned, rows spanned: {6, 0, 2, 1} joins columns 6 and 7 of the
// upper header row, and {2, 0, 1, 2} joins both header rows of column 2.
const OlderLayout& TwoRowLayout() {
  static const OlderLayout layout{
      17,
      2,
      {2, 3, 4, 2001, 5, 8, 2004, 12, 2008, 14, 2010, 16, 2012, 10, 2006, 17},
      {40, 45, 86, 198, 64, 49, 76, 72, 72, 72, 76, 72, 72, 72, 64, 64, 121},
      {u"序号", u"序号", u"编号", u"项目名称", u"工程量", u"单位", u"综合", u"综合", u"人工", u"人工", u"材料",
       u"材料", u"机械", u"机械", u"综合费", u"综合费", u"备注"},
      {u"序号", u"序号", u"编号", u"项目名称", u"工程量", u"单位", u"单价", u"合价", u"单价", u"合价", u"单价",
       u"合价", u"单价", u"合价", u"单价", u"合价", u"备注"},
      {{0, 0, 2, 2}, {2, 0, 1, 2}, {3, 0, 1, 2}, {4, 0, 1, 2}, {5, 0, 1, 2}, {6, 0, 2, 1}, {8, 0, 2, 1},
       {10, 0, 2, 1}, {12, 0, 2, 1}, {14, 0, 2, 1}, {16, 0, 1, 2}}};
  return layout;
}

// The sizes a grid file gives are outside input: beyond the fixed limits, the grid may not hold
// many more rows and cells than the file has bytes (spare empty rows below the last one stay
// possible), so a small file cannot fill memory with empty rows.
class GridBudget {
 public:
  explicit GridBudget(qint64 fileBytes) : bytes_(fileBytes) {}
  // For a file of 1000 bytes the limits are 1000 / 4 + 4096 = 4346 rows and 4 * 1000 + 65536 =
  // 69536 cells, so 4346 rows of 16 columns just pass and 17 columns throw. The product is taken
  // in 64 bits, as a million rows of 10000 columns would overflow an int.
  void Check(qint64 rows, qint64 cols) const {
    if (rows < 0 || rows > kMaxGridRows || cols < 0 || cols > kMaxGridCols) throw DamagedGrid();
    if (rows > bytes_ / 4 + 4096 || rows * cols > 4 * bytes_ + 65536) throw DamagedGrid();
  }

 private:
  qint64 bytes_;
};

// With repeated definitions of one field and group the lowest position wins; -1 means there is
// none.
int FirstCellOf(const TBaseGridInfo& info, int fieldIndex, int groupIndex) {
  for (int i = 0; i < int(info.FCells.size()); ++i)
    if (info.FCells[i].FFieldIndex == fieldIndex && info.FCells[i].FGroupIndex == groupIndex) return i;
  return -1;
}

// A style number outside the known range becomes text, so that CopyCells finds a class for the
// cell and the row's cell positions stay equal to the definition positions.
TJjbDataType StyleOf(int value) { return value >= jdtGcl && value <= jdtButton ? TJjbDataType(value) : jdtText; }

// The column index copied from the file does not outlast the load: BindColumns resets it, and
// ConvertOlderLayout replaces the whole definition.
std::unique_ptr<TColumnRec> ColumnOf(const gcfx::GridColumn& column) {
  auto data = std::make_unique<TColumnRec>();
  data->FInnerIndex = column.InnerIndex;
  data->FFieldIndex = column.FieldIndex;
  data->FGroupIndex = column.GroupIndex;
  data->FColumnIndex = column.ColumnIndex;
  data->FEditProperty = column.EditProperty;
  data->FIsPriceFormulaProperty = column.IsPriceFormulaProperty != 0;
  data->FCaption = column.Caption;
  data->FName = column.Name;
  data->FFormula = column.Formula;
  return data;
}

// Two columns with the same field and group mark the older fee-table layout. Columns with field -1
// stand for no field and may repeat.
bool RepeatsAField(const HeadlessGrid& grid) {
  for (int a = 0; a < grid.ColCount(); ++a) {
    const auto* first = dynamic_cast<const TColumnRec*>(grid.ColData(a));
    if (!first || first->FFieldIndex == -1) continue;
    for (int b = a + 1; b < grid.ColCount(); ++b) {
      const auto* second = dynamic_cast<const TColumnRec*>(grid.ColData(b));
      if (second && second->FFieldIndex == first->FFieldIndex && second->FGroupIndex == first->FGroupIndex)
        return true;
    }
  }
  return false;
}

void ApplyHeader(HeadlessGrid& grid, TBaseGridInfo& info, const gcfx::GridBaseInfo& header, bool setCurrentCell,
                 const GridBudget& budget) {
  const int fixedRows = std::max(0, header.FixedRows);
  const int fixedCols = std::max(0, header.FixedCols);
  // A grid keeps at least one row and one column beyond the fixed ones: 2 fixed rows with a stored
  // count of 2 give 3 rows. The sum is 64-bit because the fixed count comes from the file and
  // could be the largest int.
  const qint64 rowCount = header.RowCount <= fixedRows ? qint64(fixedRows) + 1 : header.RowCount;
  const qint64 colCount = header.ColCount <= fixedCols ? qint64(fixedCols) + 1 : header.ColCount;
  budget.Check(rowCount, colCount);
  grid.SetRowCount(int(rowCount));
  grid.SetColCount(int(colCount));
  grid.FixedRows = fixedRows;
  grid.FixedCols = fixedCols;
  if (setCurrentCell) {
    // A stored cursor outside the data area falls back to the first cell after the fixed rows and
    // columns.
    grid.Row = header.Row >= fixedRows && header.Row < rowCount ? header.Row : fixedRows;
    grid.Col = header.Col >= fixedCols && header.Col < colCount ? header.Col : fixedCols;
  }
  // With InfoType -1 the sizes above still apply, but the grid information keeps its values. Type
  // 1 adds the tree level and type 2 the bill fields, each of them taken over just when the grid's
  // own information is of a matching class.
  if (header.InfoType == -1) return;
  info.FContent = header.Content;
  info.FMaxRowNum = header.MaxRowNum;
  info.FMaxColNum = header.MaxColNum;
  auto* tree = dynamic_cast<TTreeGridInfo*>(&info);
  if (header.InfoType >= 1 && tree) tree->FLevel = header.Level;
  auto* bill = dynamic_cast<TJjbGridInfo*>(&info);
  if (header.InfoType >= 2 && bill) {
    bill->FLastXmCode = header.LastXmCode;
    bill->FLastQuotaCode = header.LastQuotaCode;
    bill->FLastQuotaXh = header.LastQuotaXh;
    // FJjbType is read here, so it has to be set on the information before the file is loaded.
    bill->FInputOrder = TranslateInputOrder(header.InputOrder, bill->FJjbType);
  }
}

void ApplyHeaderCells(HeadlessGrid& grid, const gcfx::GridFile& file, const GridBudget& budget) {
  budget.Check(file.HeaderRows, file.HeaderCols);
  // The cells are one flat list, row after row. This check is what keeps the index r * HeaderCols
  // + c below within it.
  if (file.Header.size() != qsizetype(file.HeaderRows) * file.HeaderCols) throw DamagedGrid();
  // rows hang their objects on column 0: a header claiming no column still leaves that one
  grid.SetColCount(std::max(1, int(file.HeaderCols)));
  // A header taller than the grid makes it grow by one row more than the header: 3 header rows in
  // a grid of 2 rows give 4. FixedRows stays as it was, so ClearDataCells later blanks header rows
  // lying below it.
  if (file.HeaderRows != grid.FixedRows && file.HeaderRows >= grid.RowCount()) {
    budget.Check(qint64(file.HeaderRows) + 1, grid.ColCount());
    grid.SetRowCount(file.HeaderRows + 1);
  }
  for (int r = 0; r < file.HeaderRows; ++r)
    for (int c = 0; c < file.HeaderCols; ++c) {
      const gcfx::GridHeaderCell& cell = file.Header[r * file.HeaderCols + c];
      grid.SetCell(c, r, cell.CellText);
      // Just the base cell of a merge starts it; a span of one by one would join nothing.
      if (cell.BaseCell != 0 && (cell.SpanX > 1 || cell.SpanY > 1)) grid.MergeCells(c, r, cell.SpanX, cell.SpanY);
    }
}

// The description position of each of the file's cell definitions, the definitions merged in.
std::vector<int> ApplyCellDefinitions(TBaseGridInfo& info, const QList<gcfx::GridCellDefinition>& definitions) {
  // The result runs parallel to the file's definitions: entry i tells where cell i of a file row
  // belongs in info.FCells. A map of {3, -1, 0} sends the first cell to position 3, drops the
  // second and sends the third to position 0.
  std::vector<int> indexMap;
  for (const gcfx::GridCellDefinition& read : definitions) {
    // A definition without a position still takes an entry, otherwise the cells after it would
    // shift by one.
    if (read.Position < 0) {
      indexMap.push_back(-1);
      continue;
    }
    // A definition already known for this field and group is overwritten rather than doubled, so
    // of two equal ones in the file the later gives name, formula and style.
    int position = FirstCellOf(info, read.FieldIndex, read.GroupIndex);
    if (position < 0) {
      info.FCells.push_back(TCellRec{});
      position = int(info.FCells.size()) - 1;
      info.FCells[position].FFieldIndex = read.FieldIndex;
      info.FCells[position].FGroupIndex = read.GroupIndex;
    }
    // The reference is taken after the push_back above, which may move the elements of FCells.
    TCellRec& cell = info.FCells[position];
    cell.FName = read.Name;
    cell.FFormula = read.Formula;
    cell.FFieldStyle = StyleOf(read.FieldStyle);
    indexMap.push_back(position);
  }
  return indexMap;
}

// The older fee-table layout; answers the change of fixed rows.
int ConvertOlderLayout(HeadlessGrid& grid, TBaseGridInfo& info) {
  grid.SplitAllMerges();
  for (TCellRec& cell : info.FCells) cell.FColIndex = -1;
  const int oldFixedRows = grid.FixedRows;
  // More than one fixed row selects the two-row layout. A file with 3 fixed rows thus ends with 2
  // and a shift of -1, one with 0 ends with 1 and a shift of 1.
  const OlderLayout& layout = oldFixedRows > 1 ? TwoRowLayout() : OneRowLayout();
  grid.FixedRows = layout.FixedRows;
  if (grid.RowCount() <= grid.FixedRows) grid.SetRowCount(grid.FixedRows + 1);
  grid.SetColCount(layout.Cols);
  auto first = std::make_unique<TColumnRec>();
  // Field -1 keeps column 0 out of RepeatsAField and BindColumns.
  first->FFieldIndex = -1;
  grid.SetColData(0, std::move(first));
  for (int col = 1; col < layout.Cols; ++col) {
    auto data = std::make_unique<TColumnRec>();
    data->FInnerIndex = col - 1;
    data->FFieldIndex = layout.Fields[col - 1];
    data->FGroupIndex = 0;
    data->FEditProperty = 0;
    TCellRec builtIn;
    if (BuiltInField(data->FFieldIndex, builtIn)) {
      data->FCaption = data->FName = builtIn.FName;
      data->FFieldStyle = builtIn.FFieldStyle;
    }
    // Both directions of the link are set here, as LoadGridFile does not call BindColumns for a
    // converted grid. A field without a definition gets -1: its column shows a header but is bound
    // to no cell.
    data->FColumnIndex = FirstCellOf(info, data->FFieldIndex, 0);
    if (data->FColumnIndex >= 0) info.FCells[data->FColumnIndex].FColIndex = col;
    grid.SetColData(col, std::move(data));
  }
  for (int col = 0; col < layout.Cols; ++col) {
    grid.SetColWidth(col, layout.Widths[col]);
    grid.SetCell(col, 0, QString::fromUtf16(layout.Header0[col]));
    if (layout.FixedRows > 1) grid.SetCell(col, 1, QString::fromUtf16(layout.Header1[col]));
  }
  for (const GridMerge& merge : layout.Merges) grid.MergeCells(merge.Col, merge.Row, merge.SpanX, merge.SpanY);
  // LoadRows adds this to the row and parent numbers of the file, so that the first data row still
  // follows the header.
  return grid.FixedRows - oldFixedRows;
}

// The definition fixed the class of the cell, the file gives the kind of the value, and the two
// may differ. A plain number read into a quantity cell is stored without formulas; a number read
// into a text cell, or a text read into a numeric one, leaves just its text.
void LoadCell(TJjbTextRec& cell, const gcfx::GridCell& read) {
  auto* number = dynamic_cast<TJjbNumberRec*>(&cell);
  auto* quantity = dynamic_cast<TJjbGclRec*>(&cell);
  if (read.Kind == gcfx::kCellQuantity && quantity)
    quantity->LoadGclValue(read.Value, read.IsEmpty != 0, read.Decimal, read.UseFormulas, read.Text, read.Formula,
                           read.Formulas);
  else if (read.Kind != gcfx::kCellText && quantity)
    quantity->LoadGclValue(read.Value, read.IsEmpty != 0, read.Decimal, 0, read.Text, QString(), QString());
  else if (read.Kind != gcfx::kCellText && number)
    number->LoadNumberValue(read.Value, read.IsEmpty != 0, read.Decimal, read.Text);
  else
    cell.LoadTextValue(read.Text);
  cell.LoadNotesValue(read.Notes);
}

void LoadRowFields(TBaseRowStruc& row, const gcfx::GridRow& read) {
  // A row without structure keeps what NewRowStruc gave it, including the fresh FCurIndex that the
  // next line otherwise replaces.
  if (read.StructType == gcfx::kRowNone) return;
  row.FCurIndex = read.CurIndex;
  row.FParentIndex = read.ParentIndex;
  row.FAuditId = read.AuditId;
  row.FContent = read.Content;
  auto* tree = dynamic_cast<TTreeRowStruc*>(&row);
  if (read.StructType >= gcfx::kRowTree && tree) {
    // A row type above the last known paragraph type becomes paNull.
    tree->FParagraphType = read.RowType <= paNotXjPg ? TJjbParagraphType(read.RowType) : paNull;
    tree->FLevel = read.Level;
    tree->FExpand = read.Expand != 0;
    tree->FCellHeight = read.CellHeight;
  }
  auto* bill = dynamic_cast<TJjbRowStruc*>(&row);
  if (read.StructType >= gcfx::kRowBill && bill) {
    bill->FOldBh = read.OldBh;
    bill->FDBName = read.DbName;
    bill->FZyName = read.ZyName;
    bill->FIsUserDefine = read.IsUserDefine != 0;
  }
}

// A parent can refer to a row from its children, its bill lines or its subtotal slot. Each place
// is cleared, since these are plain pointers and the grid owns the rows.
void Unlink(TTreeRowStruc* row) {
  TTreeRowStruc* parent = row->FParent;
  if (!parent) return;
  parent->DeleteChildren(row);
  if (auto* bill = dynamic_cast<TJjbRowStruc*>(parent)) bill->DeletePsf(row);
  if (parent->FSubtotal == row) parent->FSubtotal = nullptr;
  row->FParent = nullptr;
}

// A row read over one already in place takes over its links, so nothing points at a freed row.
void TakeOverLinks(TBaseRowStruc* old, TBaseRowStruc* fresh, TBaseGridInfo& info) {
  auto* oldTree = dynamic_cast<TTreeRowStruc*>(old);
  auto* freshTree = dynamic_cast<TTreeRowStruc*>(fresh);
  if (!oldTree) return;
  // The fresh row does not inherit the parent; LinkToParent gives it the one its own file record
  // names.
  Unlink(oldTree);
  // When the fresh row is no tree row, the old children stay in the grid without a parent.
  for (TTreeRowStruc* child : oldTree->FChildren) {
    child->FParent = freshTree;
    if (freshTree) freshTree->AddChildren(child);
  }
  if (oldTree->FSubtotal) {
    oldTree->FSubtotal->FParent = freshTree;
    if (freshTree) freshTree->FSubtotal = oldTree->FSubtotal;
  }
  if (auto* oldBill = dynamic_cast<TJjbRowStruc*>(oldTree)) {
    auto* freshBill = dynamic_cast<TJjbRowStruc*>(fresh);
    for (TTreeRowStruc* line : oldBill->FPsfLine) {
      line->FParent = freshBill;
      if (freshBill) freshBill->AddPsf(line);
    }
  }
  if (auto* bill = dynamic_cast<TJjbGridInfo*>(&info); bill && bill->FTotalRow == old) bill->FTotalRow = nullptr;
}

void LinkToParent(HeadlessGrid& grid, TTreeRowStruc& row, int parentRow) {
  // The parent must already have its row object. A row that names a later, not yet created row as
  // parent stays at the top.
  if (parentRow < 0 || parentRow >= grid.RowCount()) return;
  auto* parent = dynamic_cast<TTreeRowStruc*>(RowAt(grid, parentRow));
  // A file that makes a row its own ancestor, or nests it too deep, keeps it without parent.
  if (!parent || !MayNestUnder(row, *parent)) return;
  row.FParent = parent;
  auto* bill = dynamic_cast<TJjbRowStruc*>(parent);
  // A PaXj row fills the single subtotal slot, where a later one replaces an earlier one. The
  // three kinds tested next go to the line list of a bill parent, and other rows become children.
  if (row.FParagraphType == PaXj)
    parent->FSubtotal = &row;
  else if (bill && (row.FParagraphType == paDeCs || row.FParagraphType == paQdCs || row.FParagraphType == paPgCs))
    bill->AddPsf(&row);
  else
    parent->AddChildren(&row);
}

// Frees the row objects and texts below the fixed rows while the header stays. Afterwards RowAt
// finds nothing in the data rows, which is how FillMissingRows knows what to create.
void ClearDataCells(HeadlessGrid& grid) {
  for (int row = grid.FixedRows; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      grid.SetCell(col, row, QString());
      grid.SetObject(col, row, nullptr);
    }
}

void LoadRows(HeadlessGrid& grid, TBaseGridInfo& info, const gcfx::GridFile& file, const std::vector<int>& indexMap,
              int rowShift, int gridNumber, const GridBudget& budget) {
  int nextFree = grid.FixedRows;
  for (const gcfx::GridRow& read : file.Rows) {
    // Worked out in 64 bits so that the shift cannot overflow; the budget check then bounds the
    // number before it is used as an int.
    const qint64 rowNo = qint64(read.RowNo) + rowShift;
    if (rowNo < 0) throw DamagedGrid();
    if (rowNo >= grid.RowCount()) budget.Check(rowNo + 1, grid.ColCount());
    std::unique_ptr<TBaseRowStruc> row = NewRowStruc(grid, int(rowNo));
    LoadRowFields(*row, read);
    for (int i = 0; i < int(read.Cells.size()); ++i) {
      if (!read.Cells[i].HasData()) continue;
      // Without a map, cell i of the file goes to position i. An entry of -1, or a cell beyond the
      // map, makes CellAt answer null and the value is dropped.
      const int position = indexMap.empty() ? i : (i < int(indexMap.size()) ? indexMap[i] : -1);
      if (TJjbTextRec* cell = row->CellAt(position)) LoadCell(*cell, read.Cells[i]);
    }
    const int parentRow = read.ParentRow >= 0 ? read.ParentRow + rowShift : -1;
    if (rowNo >= grid.RowCount()) grid.SetRowCount(int(rowNo) + 1);
    // Gaps get empty rows before this row is placed: after row 1 a file row 4 first creates rows 2
    // and 3. The max below keeps nextFree from moving back when a file row comes out of order.
    FillMissingRows(grid, nextFree, int(rowNo) - 1);
    nextFree = std::max(nextFree, int(rowNo) + 1);
    TBaseRowStruc* placed = row.get();
    // The links must move before SetObject puts the new row in place of the old one, which other
    // rows may still point at.
    if (TBaseRowStruc* old = RowAt(grid, int(rowNo))) TakeOverLinks(old, placed, info);
    grid.SetObject(0, int(rowNo), std::move(row));
    placed->RefreshCell();
    int height = GridPixels(read.Height);
    auto* tree = dynamic_cast<TTreeRowStruc*>(placed);
    // Linking waits until the row is in the grid, so a row naming its own number as parent finds
    // itself there and MayNestUnder refuses it.
    if (tree && read.StructType >= gcfx::kRowTree) LinkToParent(grid, *tree, parentRow);
    const bool treeOrBill = info.FGridType != gtBase;
    // Height 0 means hidden. A row with a parent may stay hidden, as expanding the parent can show
    // it again, but a tree or bill row without one gets the default height. Grid 3007 shows its
    // rows in either case.
    if (height < 1 && ((treeOrBill && !(tree && tree->FParent)) || gridNumber == 3007))
      height = HeadlessGrid::kDefaultRowHeight;
    grid.SetRowHeight(int(rowNo), std::max(0, height));
    auto* billInfo = dynamic_cast<TJjbGridInfo*>(&info);
    // The last paHj row read becomes the total row.
    if (billInfo && tree && tree->FParagraphType == paHj) billInfo->FTotalRow = dynamic_cast<TJjbRowStruc*>(tree);
  }
  FillMissingRows(grid, nextFree, grid.RowCount() - 1);
}

}  // namespace

// The column count stays, though the definitions go. With the information gone, LoadGridFile fails
// on this grid until CreateGridInfo is called again.
void ClearGrid(HeadlessGrid& grid) {
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetObject(col, row, nullptr);
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetColData(col, nullptr);
  grid.SetGridInfo(nullptr);
  grid.FixedRows = 0;
  grid.SetRowCount(0);
}

TBaseGridInfo* CreateGridInfo(const QString& formName, HeadlessGrid& grid, TGridType kind) {
  std::unique_ptr<TBaseGridInfo> info;
  if (kind == gtJjb) {
    auto bill = std::make_unique<TJjbGridInfo>(&grid);
    // The name is compared without regard to case and must be set on the grid beforehand. Numbers
    // 1 to 4 are the same kinds that TranslateInputOrder works with; another name keeps the
    // default.
    const QString name = grid.Name.toUpper();
    if (name == QLatin1String("JJBGRID")) bill->FInputOrder = 1;
    else if (name == QLatin1String("CSGRID")) bill->FInputOrder = 2;
    else if (name == QLatin1String("QTXMGRID")) bill->FInputOrder = 3;
    else if (name == QLatin1String("QZSPGRID")) bill->FInputOrder = 4;
    info = std::move(bill);
  } else if (kind == gtTree) {
    info = std::make_unique<TTreeGridInfo>(&grid);
  } else {
    info = std::make_unique<TBaseGridInfo>(&grid);
  }
  info->FGridType = kind;
  info->FFormName = formName;
  info->FGridName = grid.Name;
  // The grid takes ownership in the next line; the pointer returned is a borrowed one.
  TBaseGridInfo* result = info.get();
  grid.SetGridInfo(std::move(info));
  return result;
}

// The row is not yet in the grid: the caller places it at column 0 with SetObject. Constructing it
// also raises the row counter of the grid information.
std::unique_ptr<TBaseRowStruc> NewRowStruc(HeadlessGrid& grid, int row) {
  const TBaseGridInfo* info = GridInfoOf(&grid);
  const TGridType kind = info ? info->FGridType : gtBase;
  std::unique_ptr<TBaseRowStruc> result;
  if (kind == gtJjb) result = std::make_unique<TJjbRowStruc>(&grid);
  else if (kind == gtTree) result = std::make_unique<TTreeRowStruc>(&grid);
  else result = std::make_unique<TBaseRowStruc>(&grid);
  result->FRow = row;
  result->CopyCells();
  return result;
}

void FillMissingRows(HeadlessGrid& grid, int first, int last) {
  first = std::max(first, grid.FixedRows);
  last = std::min(last, grid.RowCount() - 1);
  for (int row = first; row <= last; ++row)
    if (!RowAt(grid, row)) grid.SetObject(0, row, NewRowStruc(grid, row));
}

void BindColumns(HeadlessGrid& grid) {
  TBaseGridInfo* info = GridInfoOf(&grid);
  if (!info) return;
  // Old links are dropped first, so a definition or column that finds no partner ends at -1 rather
  // than at a stale index.
  for (TCellRec& cell : info->FCells) cell.FColIndex = -1;
  for (int col = 0; col < grid.ColCount(); ++col)
    if (auto* data = dynamic_cast<TColumnRec*>(grid.ColData(col))) data->FColumnIndex = -1;
  for (int col = 0; col < grid.ColCount(); ++col) {
    auto* data = dynamic_cast<TColumnRec*>(grid.ColData(col));
    if (!data || data->FFieldIndex < 0 || data->FGroupIndex < 0) continue;
    // If two columns shared a field and group, both would point to this definition, and the
    // definition to the later column.
    const int position = FirstCellOf(*info, data->FFieldIndex, data->FGroupIndex);
    if (position < 0) continue;
    info->FCells[position].FColIndex = col;
    data->FColumnIndex = position;
  }
}

int TranslateInputOrder(int stored, TJjbType type) {
  // For jtCs the kind is 2. Stored 0 or 2 gives 2, and 3 gives 52. From 10 on the last digit holds
  // the kind: 20 becomes 22, 22 stays, and 23 becomes 20 + 2 + 50 = 72.
  const int kind = type == jtFbfx ? 1 : type == jtCs ? 2 : type == jtQt ? 3 : 4;
  if (stored < 10) return stored <= 0 || stored == kind ? kind : kind + 50;
  if (stored % 10 == 0) return stored + kind;
  if (stored % 10 == kind) return stored;
  return stored / 10 * 10 + kind + 50;
}

int GridPixels(double millimetres) {
  // 25.4 mm give 96 pixels and 10 mm give 38, from 37.8. A value that is not finite or lies beyond
  // a million answers 0, as converting it to int could be undefined.
  const double pixels = std::nearbyint(millimetres / 25.4 * 96.0);
  if (!std::isfinite(pixels) || std::fabs(pixels) > 1e6) return 0;
  return int(pixels);
}

bool MayNestUnder(const TTreeRowStruc& row, const TTreeRowStruc& parent) {
  // Counts the chain from the parent upward, itself included: 199 rows pass, which makes the new
  // row level 200, and a chain of 200 is refused. The limit also ends the walk.
  int depth = 0;
  for (const TTreeRowStruc* at = &parent; at; at = at->FParent)
    if (at == &row || ++depth >= kMaxRowNesting) return false;
  return true;
}

// No separator is added after the folder, so it has to end with one: "p/" with audit 2, node 15
// and grid 3007 gives "p/2/15/3007".
QString GridFilePath(const QString& projectFolder, int nodeId, int auditVersion, bool versioned, int gridNumber) {
  if (versioned) return projectFolder + QStringLiteral("%1/%2/%3").arg(auditVersion).arg(nodeId).arg(gridNumber);
  return projectFolder + QStringLiteral("%1/%2").arg(nodeId).arg(gridNumber);
}

bool LoadGridFile(HeadlessGrid& grid, int nodeId, int auditVersion, bool versioned, bool setCurrentCell,
                  const QString& projectFolder, int gridNumber) {
  LibraryState& state = State();
  const QString path = GridFilePath(projectFolder, nodeId, auditVersion, versioned, gridNumber);
  if (!QFileInfo(path).isFile()) {
    state.LastErrorText = QString::fromUtf16(kNoFileText);
    return false;
  }
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    state.LastErrorText = in.errorString();
    return false;
  }
  const QByteArray bytes = in.readAll();
  try {
    TBaseGridInfo* info = GridInfoOf(&grid);
    if (!info) throw DamagedGrid();
    gcfx::GridFile file;
    QString rowsError;
    // Only bill grids and the material grid carry header cells, only bill grids cell definitions:
    // what another grid holds there is never read.
    gcfx::GridReadRules rules;
    rules.headerCells = info->FGridType == gtJjb || gridNumber == 3007;
    rules.cellDefinitions = info->FGridType == gtJjb;
    rules.positiveSizesOnly = true;
    if (!gcfx::ReadGridFile(bytes, file, rules, &rowsError)) {
      state.LastErrorText = QString::fromUtf16(kNotGridFileText);
      return false;
    }
    const GridBudget budget(bytes.size());
    if (file.HasBaseInfo) ApplyHeader(grid, *info, file.BaseInfo, setCurrentCell, budget);
    for (const gcfx::GridColumn& column : file.Columns) {
      // Columns outside the size set by the header are skipped. One marked null takes its width
      // but keeps the definition the grid already had.
      if (column.ColIndex < 0 || column.ColIndex >= grid.ColCount()) continue;
      grid.SetColWidth(column.ColIndex, std::max(0, GridPixels(column.Width)));
      if (column.IsNull == 0) grid.SetColData(column.ColIndex, ColumnOf(column));
    }
    // Asked before the header cells are applied, because these may set another column count and
    // hide the repeated column.
    const bool olderLayout = RepeatsAField(grid);
    std::vector<int> indexMap;
    if (file.HasHeader) ApplyHeaderCells(grid, file, budget);
    if (file.HasCellDefinitions) indexMap = ApplyCellDefinitions(*info, file.CellDefinitions);
    // Both indexes store positions in FCells, so they are built after the file's definitions have
    // been merged in.
    BuildSingleFieldIndex(grid);
    BuildGroupFieldIndex(grid);
    int rowShift = 0;
    if (olderLayout)
      rowShift = ConvertOlderLayout(grid, *info);
    else
      BindColumns(grid);
    // Comes after the conversion, which can change FixedRows and with it where the data rows
    // begin.
    ClearDataCells(grid);
    if (!file.HasRows) FillMissingRows(grid, grid.FixedRows, grid.RowCount() - 1);
    LoadRows(grid, *info, file, indexMap, rowShift, gridNumber, budget);
    // An error in the rows part still lets the rows that were read into the grid, but the load
    // answers false.
    if (!rowsError.isEmpty()) throw DamagedGrid();
    return true;
  } catch (const std::exception&) {
    // Running out of memory ends here too, with the same text as a damaged grid.
    state.LastErrorText = QString::fromUtf16(kReadFailedText);
    return false;
  }
}

}  // namespace qvjsjk
