// Loading grid files into headless grids: the failure texts, sizes, the cell definitions of the
// file, parents, subtotals and measure lines, the older fee-table layout and hostile row links.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <climits>

#include "interface/FieldDefinitions.h"
#include "interface/GridBuild.h"
#include "interface/GridLoader.h"
#include "interface/LibraryState.h"
#include "platform/gcfx/GridFile.h"

namespace qvjsjk {
namespace {

// Writes grid files, some of them cut short or contradictory, and checks what LoadGridFile makes
// of them. A test fills a gcfx::GridFile, stores its bytes where GridFilePath looks for the node,
// audit and grid number, attaches a description to a headless grid and then loads into that grid.
// The description comes first, because its kind helps decide which sections are read and its
// fields decide where row cells go. Failure texts arrive in the shared State().LastErrorText, so
// it is cleared before a load whose text is checked. The last three tests call the conversion
// rules directly, without a file.
constexpr int kNode = 5;
constexpr int kAudit = 0;
constexpr int kBillGrid = 3003;

gcfx::GridCell TextCell(const QString& text, const QString& notes = {}) {
  gcfx::GridCell cell;
  cell.Kind = gcfx::kCellText;
  cell.Text = text;
  cell.Notes = notes;
  return cell;
}

// rowNo and parentRow are grid rows counted from the top with the header included, so with one
// fixed row the first data row is 1. A parentRow of -1 means no parent.
gcfx::GridRow BillRow(int rowNo, int paragraph, int parentRow, QList<gcfx::GridCell> cells = {}) {
  gcfx::GridRow row;
  row.RowNo = rowNo;
  row.Height = 5.8;
  row.StructType = gcfx::kRowBill;
  row.RowType = quint8(paragraph);
  row.ParentRow = parentRow;
  row.Cells = cells;
  return row;
}

gcfx::GridColumn Column(int col, int field, int group = 0) {
  gcfx::GridColumn column;
  column.ColIndex = col;
  column.Width = 20;
  column.FieldIndex = field;
  column.GroupIndex = group;
  column.Caption = QStringLiteral("c%1").arg(col);
  return column;
}

// A valid file without stored rows, which the tests then change. Columns 1 and 2 show fields 3 and
// 4. As it carries no cell definitions, a row's cells are taken in the order of the description,
// so the text for column 1 has to be the third cell.
gcfx::GridFile SmallBillFile() {
  gcfx::GridFile file;
  file.BaseInfo.RowCount = 6;
  file.BaseInfo.ColCount = 3;
  file.BaseInfo.FixedRows = 1;
  file.BaseInfo.FixedCols = 1;
  file.Columns = {Column(1, 3), Column(2, 4)};
  file.HasHeader = false;
  file.HasCellDefinitions = false;
  return file;
}

class GridLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path() + QChar('/');
    State().LastErrorText.clear();
  }
  // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
  void Write(const QByteArray& bytes, int grid = kBillGrid) {
    const QString path = GridFilePath(folder_, kNode, kAudit, true, grid);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  // The reset fills FCells with the fields of the grid kind, 62 for a bill grid. The index of a
  // cell in a row object is the index of its FCells entry, so field 3 is CellAt(2).
  TBaseGridInfo& Describe(HeadlessGrid& grid, TGridType kind) {
    TBaseGridInfo* info = CreateGridInfo(QStringLiteral("TfrmDwgc"), grid, kind);
    ResetCellDefinitions(info->FCells);
    return *info;
  }
  bool Load(HeadlessGrid& grid, int number = kBillGrid) {
    return LoadGridFile(grid, kNode, kAudit, true, true, folder_, number);
  }
  QTemporaryDir dir_;
  QString folder_;
};

TEST_F(GridLoaderTest, FailuresSetTheLastErrorText) {
  // Cutting six bytes off the end leaves the start intact, so the file passes the format check and
  // fails later, while its content is read.
  QByteArray damaged = gcfx::WriteGridFile(SmallBillFile());
  damaged.truncate(damaged.size() - 6);
  // The text without the magic is given its length of 20, since it contains zero bytes and would
  // otherwise end at the first of them. An empty optional means that no file is written.
  const struct {
    const char* name;
    std::optional<QByteArray> bytes;
    const char16_t* text;
  } cases[] = {
      {"missing", std::nullopt, u"没有找到对应的文件"},
      {"no magic", QByteArray("\x08\0\0\0NotAGrid........", 20), u"对应文件格式不正确"},
      {"damaged", damaged, u"读对应文件失败"},
  };
  for (const auto& c : cases) {
    // Clears what the previous case wrote, so that the "missing" case would hold at any place in
    // the table.
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    if (c.bytes) Write(*c.bytes);
    HeadlessGrid grid;
    Describe(grid, gtJjb);
    State().LastErrorText.clear();
    EXPECT_FALSE(Load(grid)) << c.name;
    EXPECT_EQ(State().LastErrorText, QString::fromUtf16(c.text)) << c.name;
  }
}

TEST_F(GridLoaderTest, AGridFileCannotMakeTheGridLargerThanItsBytesCarry) {
  // A grid file of a few hundred bytes that claims a million rows, or places one row far down,
  // must fail as a damaged file rather than fill memory with empty rows and cells.
  const struct {
    const char* name;
    int rowCount, colCount, rowNo;
    bool hasRows;
  } cases[] = {
      {"declared rows and columns", 1000000, 10000, 1, true},
      {"declared rows without a row section", 1000000, 3, 1, false},
      {"one row far down", 6, 3, 999990, true},
  };
  for (const auto& c : cases) {
    gcfx::GridFile file = SmallBillFile();
    file.BaseInfo.RowCount = c.rowCount;
    file.BaseInfo.ColCount = c.colCount;
    file.HasRows = c.hasRows;
    if (c.hasRows) file.Rows = {BillRow(c.rowNo, paQd, -1, {TextCell(QStringLiteral("010101001"))})};
    Write(gcfx::WriteGridFile(file));
    HeadlessGrid grid;
    Describe(grid, gtJjb);
    State().LastErrorText.clear();
    EXPECT_FALSE(Load(grid)) << c.name;
    EXPECT_EQ(State().LastErrorText, QStringLiteral("读对应文件失败")) << c.name;
    // Checks that the refusal came before the grid grew. The product is taken in 64 bits because
    // 1000000 * 10000 does not fit in an int.
    EXPECT_LT(qint64(grid.RowCount()) * grid.ColCount(), 100000) << c.name;
  }
  // A small file may still declare spare rows below its last one.
  gcfx::GridFile spare = SmallBillFile();
  // 200 rows of 17 columns make 3400 cells for one stored row, which is still accepted; the limit
  // must not refuse modest empty space.
  spare.BaseInfo.RowCount = 200;
  spare.BaseInfo.ColCount = 17;
  spare.Rows = {BillRow(1, paQd, -1, {TextCell(QStringLiteral("010101001"))})};
  Write(gcfx::WriteGridFile(spare));
  HeadlessGrid grid;
  Describe(grid, gtJjb);
  ASSERT_TRUE(Load(grid));
  EXPECT_EQ(grid.RowCount(), 200);
}

TEST_F(GridLoaderTest, ASectionTheGridDoesNotReadCannotRefuseItsFile) {
  // Header cells are read for bill grids and the material grid, cell definitions for bill grids
  // only; a section counts only with a size above 0.
  constexpr int kHeaderCells = 2, kCellDefinitions = 3, kRows = 4;
  const auto withSize = [](int section, qint32 size) {
    QByteArray bytes = gcfx::WriteGridFile(SmallBillFile());
    // An entry of the section table takes eight bytes, and the size of section 0 is at byte 20, so
    // the size of the rows, section 4, is at 20 + 32 = 52. The parameter has to stay a qint32, as
    // its type decides that four bytes are overwritten.
    qToLittleEndian(size, bytes.data() + 20 + 8 * section);  // after the magic and version: offset, size
    return bytes;
  };
  // The same wrong size is refused or ignored depending on whether the grid reads that section.
  // The number matters as well as the kind: 3001 and 3007 are both base grids here, but 3007 reads
  // header cells and so fails on them.
  const struct {
    const char* name;
    TGridType kind;
    int number;
    int section;
    qint32 size;
    bool loads;
  } cases[] = {
      {"bill grid, header cells past the end", gtJjb, 3003, kHeaderCells, INT_MAX, false},
      {"bill grid, cell definitions past the end", gtJjb, 3003, kCellDefinitions, INT_MAX, false},
      {"base grid, header cells past the end", gtBase, 3001, kHeaderCells, INT_MAX, true},
      {"base grid, cell definitions past the end", gtBase, 3001, kCellDefinitions, INT_MAX, true},
      {"tree grid, header cells past the end", gtTree, 3010, kHeaderCells, INT_MAX, true},
      {"tree grid, cell definitions past the end", gtTree, 3010, kCellDefinitions, INT_MAX, true},
      {"material grid, header cells past the end", gtBase, 3007, kHeaderCells, INT_MAX, false},
      {"material grid, cell definitions past the end", gtBase, 3007, kCellDefinitions, INT_MAX, true},
      {"bill grid, a negative size of the header cells", gtJjb, 3003, kHeaderCells, -8, true},
      {"bill grid, a negative size of the rows", gtJjb, 3003, kRows, -8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(withSize(c.section, c.size), c.number);
    HeadlessGrid grid;
    Describe(grid, c.kind);
    State().LastErrorText.clear();
    EXPECT_EQ(Load(grid, c.number), c.loads);
    if (!c.loads) {
      EXPECT_EQ(State().LastErrorText, QStringLiteral("读对应文件失败"));
      continue;
    }
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.ColCount(), 3);
    // Data rows that the file does not fill still need a row object, also when the row section is
    // skipped for its negative size.
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) EXPECT_NE(RowAt(grid, row), nullptr) << row;
  }
}

TEST_F(GridLoaderTest, SizesColumnsAndRowsOfABillGrid) {
  gcfx::GridFile file = SmallBillFile();
  file.FileVersion = 2;
  file.BaseInfo.Row = 40;  // outside: the first data row
  // The rows name their parent in each way the loader tells apart: row 2 becomes a child of row 1,
  // row 3 a measure line, row 4 its subtotal, and row 5 points at row 99 of a grid with 6 rows and
  // so stays without parent. The cells given to row 1 here are replaced below.
  file.Rows = {BillRow(1, paQd, -1, {TextCell(QStringLiteral("010101001"), QStringLiteral("n1")),
                                     TextCell(QStringLiteral("挖土方"))}),
               BillRow(2, paDe, 1, {TextCell(QStringLiteral("AA0001"))}),
               BillRow(3, paDeCs, 1),
               BillRow(4, PaXj, 1),
               BillRow(5, paHj, 99)};
  // Without cell definitions in the file, row cells go to the description's positions in order.
  file.Rows[0].Cells = {TextCell({}), TextCell({}), TextCell(QStringLiteral("010101001"), QStringLiteral("n1")),
                        TextCell(QStringLiteral("挖土方"))};
  Write(gcfx::WriteGridFile(file));
  HeadlessGrid grid;
  TJjbGridInfo& info = static_cast<TJjbGridInfo&>(Describe(grid, gtJjb));
  ASSERT_TRUE(Load(grid));
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Row, 1);
  // 20 / 25.4 * 96 = 75.6, rounded to 76.
  EXPECT_EQ(grid.ColWidth(1), 76);  // 20 mm
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("010101001"));
  EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("挖土方"));
  auto* bill = dynamic_cast<TJjbRowStruc*>(RowAt(grid, 1));
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->CellAt(2)->FNotes, QStringLiteral("n1"));
  ASSERT_EQ(bill->FChildren.size(), 1u);
  EXPECT_EQ(bill->FChildren[0], RowAt(grid, 2));
  ASSERT_EQ(bill->FPsfLine.size(), 1u);
  EXPECT_EQ(bill->FPsfLine[0], RowAt(grid, 3));
  EXPECT_EQ(bill->FSubtotal, RowAt(grid, 4));
  auto* total = dynamic_cast<TJjbRowStruc*>(RowAt(grid, 5));
  EXPECT_EQ(total->FParent, nullptr);  // parent row beyond the grid
  EXPECT_EQ(info.FTotalRow, total);
  for (int row = 1; row < grid.RowCount(); ++row) EXPECT_EQ(RowAt(grid, row)->FRow, row);
}

TEST_F(GridLoaderTest, HeaderCorrectionsAndVersionOneCells) {
  gcfx::GridFile file = SmallBillFile();
  file.FileVersion = 1;
  // Two fixed rows out of two leave no data row, and the stored row has number 2, so the grid has
  // to end up with 3 rows. The negative count of fixed columns becomes 0.
  file.BaseInfo.RowCount = 2;
  file.BaseInfo.FixedRows = 2;
  file.BaseInfo.FixedCols = -3;
  file.Rows = {BillRow(2, paQd, -1, {TextCell({}), TextCell({}), TextCell(QStringLiteral("A"), QStringLiteral("x"))})};
  Write(gcfx::WriteGridFile(file));
  HeadlessGrid grid;
  Describe(grid, gtJjb);
  ASSERT_TRUE(Load(grid));
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.FixedCols, 0);
  EXPECT_EQ(RowAt(grid, 2)->CellAt(2)->FText, QStringLiteral("A"));
  EXPECT_TRUE(RowAt(grid, 2)->CellAt(2)->FNotes.isEmpty());  // version 1 carries no notes
}

TEST_F(GridLoaderTest, CellDefinitionsOfTheFileUpdateOrAppendAndMapRowCells) {
  gcfx::GridFile file = SmallBillFile();
  file.HasCellDefinitions = true;
  // Definitions are matched by field: field 3 exists, so its entry 2 is renamed, while field 77 is
  // unknown and is appended as entry 62. Row cells then follow the order of the file's
  // definitions, so the first text goes to entry 2 and the second to entry 62. The third has no
  // definition and is dropped.
  file.CellDefinitions = {{0, quint8(jdtText), 3, 0, -1, QStringLiteral("编码"), {}},
                          {1, quint8(jdtNumber), 77, 0, -1, QStringLiteral("新字段"), QStringLiteral("F")}};
  file.Rows = {BillRow(1, paQd, -1, {TextCell(QStringLiteral("B1")), TextCell(QStringLiteral("12.5")),
                                     TextCell(QStringLiteral("lost"))})};
  Write(gcfx::WriteGridFile(file));
  HeadlessGrid grid;
  TBaseGridInfo& info = Describe(grid, gtJjb);
  ASSERT_TRUE(Load(grid));
  ASSERT_EQ(info.FCells.size(), 63u);
  EXPECT_EQ(info.FCells[2].FName, QStringLiteral("编码"));
  EXPECT_EQ(info.FCells[62].FFieldIndex, 77);
  EXPECT_EQ(info.FCells[62].FFieldStyle, jdtNumber);
  const TBaseRowStruc* row = RowAt(grid, 1);
  EXPECT_EQ(row->CellAt(2)->FText, QStringLiteral("B1"));
  EXPECT_EQ(row->CellAt(62)->FText, QStringLiteral("12.5"));
  // The cell's class follows the field style, so the definitions have to be in place before the
  // row objects are built.
  EXPECT_NE(dynamic_cast<TJjbNumberRec*>(row->CellAt(62)), nullptr);
}

TEST_F(GridLoaderTest, RepeatedColumnFieldsConvertToTheOlderLayouts) {
  // The layout sets its own number of fixed rows, and stored rows move by the difference: with 3
  // fixed rows turned into 2, row 3 becomes row 2; with 0 turned into 1, row 0 becomes row 1.
  const struct {
    int fixedRows;
    int rowNo;
    int expectedFixed;
    int expectedRow;
    int cols;
    const char16_t* header00;
    const char16_t* header12;
  } cases[] = {{3, 3, 2, 2, 17, u"序号", u"编号"}, {0, 0, 1, 1, 14, u"序号", u"编制"}};
  for (const auto& c : cases) {
    gcfx::GridFile file = SmallBillFile();
    file.BaseInfo.FixedRows = c.fixedRows;
    file.BaseInfo.RowCount = c.fixedRows + 2;
    // Two columns showing the same field are what makes the loader choose an older layout; the
    // number of fixed rows then picks which one.
    file.Columns = {Column(1, 3), Column(2, 3)};
    file.Rows = {BillRow(c.rowNo, paQd, -1, {TextCell({}), TextCell({}), TextCell(QStringLiteral("X"))})};
    Write(gcfx::WriteGridFile(file));
    HeadlessGrid grid;
    TBaseGridInfo& info = Describe(grid, gtJjb);
    ASSERT_TRUE(Load(grid)) << c.fixedRows;
    EXPECT_EQ(grid.FixedRows, c.expectedFixed);
    EXPECT_EQ(grid.ColCount(), c.cols);
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf16(c.header00));
    EXPECT_EQ(grid.Cell(2, 0), QString::fromUtf16(c.header12));
    EXPECT_EQ(grid.Cell(2, c.expectedRow), QStringLiteral("X"));
    EXPECT_EQ(info.FCells[2].FColIndex, 2);  // field 3 is shown in column 2
    // The file describes columns 1 and 2 alone, so the width of column 3 shows that the layout
    // supplies the widths of the columns it adds.
    EXPECT_EQ(grid.ColWidth(3), c.cols == 17 ? 198 : 162);
    ASSERT_NE(RowAt(grid, c.expectedRow), nullptr);
    EXPECT_EQ(RowAt(grid, c.expectedRow)->FRow, c.expectedRow);
    EXPECT_EQ(!grid.IsBaseCell(1, 1), c.cols == 17);  // the two-row layout merges (0,0,2,2)
  }
}

TEST_F(GridLoaderTest, RowsReadOverEachOtherLeaveNoDanglingLinks) {
  // Rows are taken in file order and two of them carry number 1, so the object of row 1 is
  // replaced twice while row 2 already names it as parent. The link has to move to the new object
  // each time; at the end row 2 is the single child of the last row 1.
  gcfx::GridFile file = SmallBillFile();
  file.Rows = {BillRow(2, paDe, 1),   // parent: a filled row
               BillRow(1, paQd, 2),   // replaces that row; its child would make it its own ancestor
               BillRow(1, paQd, -1),  // and is replaced again
               BillRow(3, paDe, 3)};  // its own parent
  Write(gcfx::WriteGridFile(file));
  HeadlessGrid grid;
  Describe(grid, gtJjb);
  ASSERT_TRUE(Load(grid));
  auto* parent = dynamic_cast<TTreeRowStruc*>(RowAt(grid, 1));
  auto* child = dynamic_cast<TTreeRowStruc*>(RowAt(grid, 2));
  EXPECT_EQ(child->FParent, parent);
  ASSERT_EQ(parent->FChildren.size(), 1u);
  EXPECT_EQ(parent->FChildren[0], child);
  EXPECT_EQ(parent->FParent, nullptr);
  EXPECT_EQ(dynamic_cast<TTreeRowStruc*>(RowAt(grid, 3))->FParent, nullptr);
}

TEST_F(GridLoaderTest, RowsNestNoDeeperThanTheLimit) {
  // each row a child of the row before: the deepest rows are kept at the top, so nothing that walks
  // the levels goes deeper than the limit
  gcfx::GridFile file = SmallBillFile();
  // More rows than the 6 the file declares: the grid grows to hold the stored row numbers. Row 1
  // names row 0, the header, which has no row object, so the chain starts there.
  const int rows = kMaxRowNesting + 50;
  for (int row = 1; row <= rows; ++row) file.Rows << BillRow(row, PaFb, row - 1);
  Write(gcfx::WriteGridFile(file));
  HeadlessGrid grid;
  Describe(grid, gtJjb);
  ASSERT_TRUE(Load(grid));
  int deepest = 0;
  for (int row = 1; row <= rows; ++row) {
    // Counts the row itself, so a row without parent has depth 1 and row kMaxRowNesting is the
    // last one that may keep its parent.
    int depth = 0;
    for (auto* at = dynamic_cast<TTreeRowStruc*>(RowAt(grid, row)); at; at = at->FParent) ++depth;
    deepest = std::max(deepest, depth);
  }
  EXPECT_EQ(deepest, kMaxRowNesting);
  EXPECT_EQ(dynamic_cast<TTreeRowStruc*>(RowAt(grid, kMaxRowNesting + 1))->FParent, nullptr);
  EXPECT_EQ(CountRowsBelow(*dynamic_cast<TTreeRowStruc*>(RowAt(grid, 1)), true, true, true), kMaxRowNesting);
}

TEST(GridLoaderRules, InputOrderTranslation) {
  // The translation is no fixed offset: 1 becomes 52, 5 becomes 54 and 47 becomes 92, while 31 and
  // 44 stay as they are. A stored 0 becomes 1 for jtFbfx.
  const struct {
    int stored;
    TJjbType type;
    int expected;
  } cases[] = {{0, jtFbfx, 1}, {2, jtCs, 2}, {1, jtCs, 52}, {5, jtQzSp, 54}, {20, jtQt, 23},
               {31, jtFbfx, 31}, {32, jtFbfx, 81}, {44, jtUnknow, 44}, {47, jtCs, 92}};
  for (const auto& c : cases) EXPECT_EQ(TranslateInputOrder(c.stored, c.type), c.expected) << c.stored;
}

TEST(GridLoaderRules, MillimetresToPixels) {
  // One inch, 25.4 mm, is 96 pixels. Results are rounded rather than cut off: 25.4 / 64 mm is 1.5
  // pixels and gives 2, -5 mm is -18.9 and gives -19. A length too large for an int gives 0, since
  // converting such a double is undefined.
  const struct {
    double millimetres;
    int pixels;
  } cases[] = {{25.4, 96}, {0, 0}, {-5, -19}, {1e300, 0}, {25.4 / 64, 2}, {5.8, 22}};
  for (const auto& c : cases) EXPECT_EQ(GridPixels(c.millimetres), c.pixels) << c.millimetres;
}

TEST(GridLoaderRules, CreatedInformationTakesTheInputOrderFromTheGridName) {
  const struct {
    const char* name;
    int order;
  } cases[] = {{"JjbGrid", 1}, {"csgrid", 2}, {"QtxmGrid", 3}, {"QZSPGRID", 4}, {"Other", 0}};
  for (const auto& c : cases) {
    HeadlessGrid grid;
    // The name has to be set before CreateGridInfo, which derives the input order from it.
    // Lower-case and upper-case spellings are recognised too, an unknown name gives 0, and
    // FGridName keeps the spelling as given.
    grid.Name = QString::fromLatin1(c.name);
    auto* info = dynamic_cast<TJjbGridInfo*>(CreateGridInfo(QStringLiteral("F"), grid, gtJjb));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FInputOrder, c.order) << c.name;
    EXPECT_EQ(info->FGridName, grid.Name);
  }
}

}  // namespace
}  // namespace qvjsjk
