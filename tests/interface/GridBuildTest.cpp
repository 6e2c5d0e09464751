// Building grids and reaching their cells: the empty bill grid, grids from field definitions,
// inserting and deleting rows with their row objects, paragraph codes and subtree sizes.
#include <gtest/gtest.h>

#include "interface/GridBuild.h"
#include "interface/GridLoader.h"

namespace qvjsjk {
namespace {

// Builds headless grids, from the empty bill layout or from field definitions, and reads them back
// through the cell and row helpers. Three linked parts have to agree: the record attached to a
// column, the FCells entries that say which column shows a field, and the object attached to a
// data row, which knows its own row number and parent. Row insertion and deletion, paragraph codes
// and subtree counts rely on these row objects, so a grid needs its description before rows are
// changed.
TTreeRowStruc* Tree(const HeadlessGrid& grid, int row) { return dynamic_cast<TTreeRowStruc*>(RowAt(grid, row)); }

TEST(GridBuild, EmptyBillGridsByNumber) {
  const struct {
    int number;
    TJjbType type;
  } cases[] = {{3003, jtFbfx}, {3004, jtCs}, {3005, jtQt}, {3006, jtQzSp}};
  for (const auto& c : cases) {
    HeadlessGrid grid;
    BuildEmptyBillGrid(grid, QStringLiteral("F"), c.number, 3, 7, 1);
    const auto* info = dynamic_cast<TJjbGridInfo*>(GridInfoOf(&grid));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FJjbType, c.type);
    EXPECT_EQ(grid.ColCount(), 14);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(CellText(grid, 2, 4, 0), QStringLiteral("合计")) << c.number;
    EXPECT_EQ(info->FTotalRow, RowAt(grid, 2));
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(grid.Cell(4, 0), QStringLiteral("工程量"));
    EXPECT_FALSE(grid.IsBaseCell(0, 1));
    // the quantity column shows the quantity cell; field 17 sits in column 13
    EXPECT_EQ(static_cast<TColumnRec*>(grid.ColData(4))->FColumnIndex, 48);
    // Fields count from 1 and FCells from 0, so field n is entry n - 1. An FColIndex of -1 says
    // that no column shows the field.
    EXPECT_EQ(info->FCells[16].FColIndex, 13);
    EXPECT_EQ(info->FCells[0].FColIndex, -1);
  }
}

TEST(GridBuild, GridFromDefinitionsLinksMappedColumns) {
  HeadlessGrid grid;
  // The number list gives a definition index for each grid column: column 1 takes definition 1,
  // column 2 takes definition 0, and column 0 takes none. Index 9 lies beyond the two definitions,
  // so column 3 stays unmapped, with field -1, instead of failing. FCells keeps the order of the
  // definitions, whatever order the columns have.
  BuildGridFromDefinitions(grid, {QStringLiteral("名称"), QStringLiteral("金额")}, 1001, 3, 0, gtBase,
                           QStringLiteral("F"), {-1, 1, 0, 9}, {jdtText, jdtNumber});
  const TBaseGridInfo* info = GridInfoOf(&grid);
  ASSERT_EQ(info->FCells.size(), 2u);
  EXPECT_EQ(info->FCells[1].FFieldIndex, 2);
  EXPECT_EQ(info->FCells[1].FColIndex, 1);
  EXPECT_EQ(info->FCells[0].FColIndex, 2);
  const auto* unmapped = static_cast<TColumnRec*>(grid.ColData(3));
  EXPECT_EQ(unmapped->FFieldIndex, -1);
  EXPECT_EQ(unmapped->FEditProperty, 1);
  EXPECT_EQ(static_cast<TColumnRec*>(grid.ColData(1))->FFieldStyle, jdtNumber);

  // With a fixed row the header shows the captions.
  HeadlessGrid headed;
  headed.SetRowCount(2);
  headed.FixedRows = 1;
  BuildGridFromDefinitions(headed, {QStringLiteral("名称"), QStringLiteral("金额")}, 1001, 3, 0, gtBase,
                           QStringLiteral("F"), {-1, 1, 0}, {});
  const QStringList header{headed.Cell(0, 0), headed.Cell(1, 0), headed.Cell(2, 0)};
  EXPECT_EQ(header, (QStringList{QString(), QStringLiteral("金额"), QStringLiteral("名称")}));
  EXPECT_EQ(static_cast<TColumnRec*>(headed.ColData(2))->FCaption, QStringLiteral("名称"));
}

TEST(GridBuild, InsertAndDeleteRowsKeepRowObjectsNumbered) {
  HeadlessGrid grid;
  BuildEmptyBillGrid(grid, QStringLiteral("F"), 3003, 2, 1, 0);
  InsertGridRows(grid, 2, 99, false, 3);  // beyond the rows: appended
  EXPECT_EQ(grid.RowCount(), 6);
  // The first number picks the class of the new row object: 1 gives a tree row, 2 a bill row. A
  // hidden row gets height 0 in the grid while its object keeps the height to show it with. The
  // counts run 3 + 3 + 1 = 7, and deleting two leaves 5.
  InsertGridRows(grid, 1, 1, true, 1);
  EXPECT_EQ(grid.RowHeight(1), 0);
  EXPECT_EQ(Tree(grid, 1)->FCellHeight, HeadlessGrid::kDefaultRowHeight);
  EXPECT_EQ(dynamic_cast<TJjbRowStruc*>(RowAt(grid, 1)), nullptr);  // a tree row
  for (int row = 1; row < grid.RowCount(); ++row) EXPECT_EQ(RowAt(grid, row)->FRow, row);
  DeleteGridRows(grid, 1, 2);
  EXPECT_EQ(grid.RowCount(), 5);
  for (int row = 1; row < grid.RowCount(); ++row) EXPECT_EQ(RowAt(grid, row)->FRow, row);

  // Unlike an insert past the end, which appends, a negative insert position and a delete past the
  // end throw. The last case has a valid position but no grid description, hence the other text.
  const struct {
    bool insert;
    bool describe;
    int position;
    const char16_t* text;
  } errors[] = {{true, true, -1, u"插入行的位置超出范围"},
                {false, true, 40, u"插入行的位置超出范围"},
                {true, false, 0, u"插入或删除行时，没有给出足够的信息"}};
  for (const auto& e : errors) {
    HeadlessGrid target;
    target.SetRowCount(3);
    if (e.describe) CreateGridInfo(QStringLiteral("F"), target, gtBase);
    try {
      e.insert ? InsertGridRows(target, 0, e.position, false, 1) : DeleteGridRows(target, e.position, 1);
      ADD_FAILURE() << e.position;
    } catch (const GridRowError& error) {
      EXPECT_EQ(error.Text(), QString::fromUtf16(e.text));
    }
  }
}

TEST(GridBuild, ParagraphCodesAndRowsBelow) {
  HeadlessGrid grid;
  BuildEmptyBillGrid(grid, QStringLiteral("F"), 3004, 8, 1, 0);
  // A parent holds its rows in three separate places: one subtotal in FSubtotal, paDeCs rows
  // through AddPsf, and the others as children. The static_cast relies on the parent being a bill
  // row; a parentRow of -1 leaves the row at the top.
  const auto setUp = [&](int row, TJjbParagraphType type, int parentRow) {
    TTreeRowStruc* r = Tree(grid, row);
    r->FParagraphType = type;
    if (parentRow < 0) return;
    TTreeRowStruc* parent = Tree(grid, parentRow);
    r->FParent = parent;
    if (type == PaXj) parent->FSubtotal = r;
    else if (type == paDeCs) static_cast<TJjbRowStruc*>(parent)->AddPsf(r);
    else parent->AddChildren(r);
  };
  setUp(3, paCsQd, -1);
  setUp(4, paQd, 3);
  setUp(5, paDe, 4);
  setUp(6, PaXj, 4);
  setUp(7, PaXj, 3);
  setUp(8, paDeCs, 4);
  // The code of a PaXj row depends on its parent: row 6 under a paQd row gives "dl*xj", row 7
  // under a paCsQd row "cs*xj".
  const struct {
    int row;
    const char* code;
  } codes[] = {{7, "cs*xj"}, {6, "dl*xj"}, {3, "cs*bg"}, {4, "x*m"}, {5, "d*e"}, {8, "c*s1"}, {2, "h*j"}, {1, ""}};
  for (const auto& c : codes) EXPECT_EQ(ParagraphCode(grid, c.row), QLatin1String(c.code)) << c.row;
  Tree(grid, 1)->FParagraphType = PaXj;  // a subtotal without parent
  EXPECT_EQ(ParagraphCode(grid, 1), QString());

  // The first flag counts the row itself, so row 5, which has nothing below it, gives 1. Row 4
  // without flags gives just its child 5; with all flags it gives rows 4, 5, 6 and 8. For row 3
  // the six are rows 3 to 8, nested ones included.
  EXPECT_EQ(CountRowsBelow(*Tree(grid, 5), true, false, false), 1);
  EXPECT_EQ(CountRowsBelow(*Tree(grid, 4), false, false, false), 1);
  EXPECT_EQ(CountRowsBelow(*Tree(grid, 4), true, true, true), 4);
  EXPECT_EQ(CountRowsBelow(*Tree(grid, 3), true, true, false), 6);
}

TEST(GridBuild, CellAccessAnswersEmptyInsteadOfFailing) {
  HeadlessGrid grid;
  BuildEmptyBillGrid(grid, QStringLiteral("F"), 3003, 2, 1, 0);
  EXPECT_TRUE(SetCellText(grid, 1, 3, 0, QStringLiteral("010101001")));
  EXPECT_EQ(CellTextAt(1, 2, grid), QStringLiteral("010101001"));
  EXPECT_FALSE(RowIsEmpty(grid, 1));
  EXPECT_TRUE(RowIsEmpty(grid, 0));  // the header row has no row object
  EXPECT_FALSE(SetCellText(grid, 1, 999, 0, QStringLiteral("x")));
  EXPECT_EQ(CellText(grid, 1, 2001, 4), QString());
  EXPECT_EQ(CellTextAt(1, 500, grid), QString());
  // Starts at a value that neither call below returns, so the checks for -1 and 2 prove that kind
  // was written, even when the row has no object.
  int kind = 0;
  EXPECT_EQ(RowStrucOf(grid, 0, kind), nullptr);
  EXPECT_EQ(kind, -1);
  EXPECT_NE(RowStrucOf(grid, 1, kind), nullptr);
  EXPECT_EQ(kind, 2);
  HeadlessGrid bare;
  bare.SetRowCount(2);
  EXPECT_EQ(CellTextAt(1, 0, bare), QString());
}

}  // namespace
}  // namespace qvjsjk
