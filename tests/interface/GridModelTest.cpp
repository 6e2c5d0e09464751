// The headless grid and the objects on it: field lookups, rows and their cells, the cells' string
// form, column moves, the fixed column's width and collapsing rows by height.
#include <gtest/gtest.h>

#include <climits>

#include <QLocale>

#include "interface/GridModel.h"

namespace qvjsjk {
namespace {

TJjbGridInfo& BillInfo(HeadlessGrid& grid, const std::vector<TCellRec>& cells) {
  auto info = std::make_unique<TJjbGridInfo>(&grid);
  info->FCells = cells;
  TJjbGridInfo& ref = *info;
  grid.SetGridInfo(std::move(info));
  BuildSingleFieldIndex(grid);
  BuildGroupFieldIndex(grid);
  return ref;
}

TEST(GridModel, FieldLookupsOnBillAndTreeGrids) {
  HeadlessGrid bill;
  BillInfo(bill, {{QStringLiteral("a"), 1, jdtText, 0, 3, {}},
                  {QStringLiteral("b"), 2, jdtText, 5, 2001, {}},
                  {QStringLiteral("c"), 3, jdtText, 5, 2003, {}},
                  {QStringLiteral("d"), 4, jdtText, 0, 3, {}}});
  const auto& info = *static_cast<TJjbGridInfo*>(bill.GridInfo());
  ASSERT_EQ(info.FGroupFieldIndex.size(), 1u);
  std::vector<int> expected(14, -1);
  expected[0] = 1;
  expected[2] = 2;
  EXPECT_EQ(info.FGroupFieldIndex[0].Index, 5);
  EXPECT_EQ(info.FGroupFieldIndex[0].Buff, expected);
  const struct {
    int field;
    int group;
    int position;
  } billCases[] = {{3, 0, 3}, {2003, 5, 2}, {2003, 4, -1}, {49, 0, -1}, {2015, 5, -1}, {7, 0, -1}};
  for (const auto& c : billCases) EXPECT_EQ(FindCellColumn(bill, c.field, c.group), c.position) << c.field;

  HeadlessGrid tree;
  auto treeInfo = std::make_unique<TTreeGridInfo>(&tree);
  treeInfo->FCells = {{{}, 0, jdtText, 1, 9, {}}, {{}, 1, jdtText, 2, 9, {}}};
  tree.SetGridInfo(std::move(treeInfo));
  EXPECT_EQ(FindCellColumn(tree, 9, 2), 1);
  EXPECT_EQ(FindCellColumn(tree, 9, 3), -1);
  HeadlessGrid bare;
  EXPECT_EQ(FindCellColumn(bare, 9, 2), -1);
}

TEST(GridModel, RowsCountTheirIdsAndCopyCellsByStyle) {
  HeadlessGrid grid;
  BillInfo(grid, {{QStringLiteral("t"), 1, jdtText, 0, 1, {}},
                  {QStringLiteral("q"), 2, jdtGcl, 0, 2, {}},
                  {QStringLiteral("n"), 3, jdtNumber, 0, 3, {}}});
  TJjbRowStruc first(&grid);
  TJjbRowStruc second(&grid);
  EXPECT_EQ(first.FCurIndex, 0);
  EXPECT_EQ(second.FCurIndex, 1);
  HeadlessGrid bare;
  EXPECT_EQ(TBaseRowStruc(&bare).FCurIndex, -1);
  EXPECT_FALSE(TBaseRowStruc(&bare).CopyCells());

  ASSERT_TRUE(first.CopyCells());
  ASSERT_EQ(first.FCells.size(), 3u);
  EXPECT_EQ(typeid(*first.FCells[0]), typeid(TJjbTextRec));
  const auto* quantity = dynamic_cast<TJjbGclRec*>(first.FCells[1].get());
  const auto* number = dynamic_cast<TJjbNumberRec*>(first.FCells[2].get());
  ASSERT_TRUE(quantity && number);
  EXPECT_EQ(quantity->FDecimal, 2);
  EXPECT_TRUE(quantity->FEmpty);
  EXPECT_EQ(number->FDecimal, -1);
  EXPECT_TRUE(number->FEmpty);
  EXPECT_EQ(number->FColumnIndex, 2);
}

TEST(GridModel, CellStringFormRoundTripsWithPointWhateverTheLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German));
  const QString form = QStringLiteral("1|2|0|2.5|0|2|1|3|A+B0|4|2.50");
  TJjbGclRec quantity(nullptr);
  quantity.LoadGclValue(2.5, false, 2, 1, QStringLiteral("2.50"), QStringLiteral("A+B"), QString());
  EXPECT_EQ(quantity.SaveToStr(), form);

  TJjbGclRec restored(nullptr);
  ASSERT_TRUE(restored.LoadFromStr(form, false));
  EXPECT_EQ(restored.FValue, 2.5);
  EXPECT_FALSE(restored.FEmpty);
  EXPECT_EQ(restored.FDecimal, 2);
  EXPECT_EQ(restored.FUseFormulas, 1);
  EXPECT_EQ(restored.FFormula, QStringLiteral("A+B"));
  EXPECT_EQ(restored.FFormulas, QString());
  EXPECT_EQ(restored.FText, QStringLiteral("2.50"));

  TJjbTextRec text(nullptr);
  text.FGroupIndex = 4;
  ASSERT_TRUE(text.LoadFromStr(form, false));
  EXPECT_EQ(text.FGroupIndex, 0);
  EXPECT_EQ(text.FText, QStringLiteral("2.50"));
  QLocale::setDefault(before);

  const struct {
    const char* form;
    bool ok;
    const char* text;
  } cases[] = {{"1|6|0|1|a", false, ""}, {"1|1|0|9|abc", true, "abc"}, {"1|1|0|0|", true, ""},
               {"nothing", false, ""},   {"1|1||1|a", false, ""},       {"1|3|2|x|0|2|1|a", false, ""}};
  for (const auto& c : cases) {
    TJjbTextRec cell(nullptr);
    EXPECT_EQ(cell.LoadFromStr(QString::fromLatin1(c.form), false), c.ok) << c.form;
    EXPECT_EQ(cell.FText, QString::fromLatin1(c.text)) << c.form;
  }
  TJjbNumberRec number(nullptr);
  number.LoadNumberValue(1e-7, false, 3, QStringLiteral("0"));
  TJjbNumberRec numberBack(nullptr);
  ASSERT_TRUE(numberBack.LoadFromStr(number.SaveToStr(), false));
  EXPECT_EQ(numberBack.FValue, 1e-7);
  EXPECT_EQ(numberBack.FDecimal, 3);
}

TEST(GridModel, ColumnMovesAndFixedColumnWidth) {
  HeadlessGrid grid;
  TJjbGridInfo info(&grid);
  for (int col = 2; col <= 5; ++col) info.FCells.push_back({{}, col, jdtText, 0, col, {}});
  info.ChangeColIndex(2, 5);
  std::vector<int> columns;
  for (const auto& cell : info.FCells) columns.push_back(cell.FColIndex);
  EXPECT_EQ(columns, (std::vector<int>{5, 2, 3, 4}));
  info.ChangeColIndex(5, 2);
  columns.clear();
  for (const auto& cell : info.FCells) columns.push_back(cell.FColIndex);
  EXPECT_EQ(columns, (std::vector<int>{2, 3, 4, 5}));

  info.SetLevel(1);
  EXPECT_EQ(grid.ColWidth(0), 24);
  info.SetLevel(3);
  EXPECT_EQ(grid.ColWidth(0), 32);
  // a level read from a file may be any number: the width stops at the largest there is
  info.SetLevel(300000000);
  EXPECT_EQ(grid.ColWidth(0), INT_MAX);
  info.SetLevel(INT_MIN);
  EXPECT_EQ(grid.ColWidth(0), 24);
}

TEST(GridModel, CheckBoxAndButtonCellsShowTheirGraphics) {
  HeadlessGrid grid;
  BillInfo(grid, {{{}, 1, jdtCheckBox, 0, 1, {}}, {{}, 2, jdtButton, 0, 2, {}}});
  auto row = std::make_unique<TJjbRowStruc>(&grid);
  row->FRow = 1;
  ASSERT_TRUE(row->CopyCells());
  TJjbTextRec* box = row->CellAt(0);
  TJjbTextRec* button = row->CellAt(1);
  // "True" and "False" in any case and numbers read as Booleans (0 is false); anything else
  // takes the box away
  const struct {
    const char* text;
    CellGraphicKind kind;
    bool checked;
  } boxes[] = {{"True", CellGraphicKind::CheckBox, true},  {"0.0", CellGraphicKind::CheckBox, false},
               {"2", CellGraphicKind::CheckBox, true},     {"FALSE", CellGraphicKind::CheckBox, false},
               {"", CellGraphicKind::None, false},         {"-1", CellGraphicKind::CheckBox, true},
               {"是", CellGraphicKind::None, false}};
  for (const auto& b : boxes) {
    box->SetText(QString::fromUtf8(b.text));
    EXPECT_EQ(grid.Graphic(1, 1).Kind, b.kind) << b.text;
    EXPECT_EQ(grid.Graphic(1, 1).Checked, b.checked) << b.text;
  }
  button->SetText(QStringLiteral("选择"));
  EXPECT_EQ(grid.Graphic(2, 1).Caption, QStringLiteral("选择"));
  button->SetText(QString());
  EXPECT_EQ(grid.Graphic(2, 1).Kind, CellGraphicKind::None);
  grid.SetObject(0, 1, std::move(row));
  EXPECT_NE(RowAt(grid, 1), nullptr);
}

TEST(GridModel, CollapsingKeepsTheSavedHeightOfAnAlreadyHiddenChild) {
  HeadlessGrid grid;
  grid.SetRowCount(6);
  BillInfo(grid, {});
  TJjbRowStruc parent(&grid), shown(&grid), hidden(&grid), line(&grid);
  parent.FRow = 1;
  shown.FRow = 2;
  hidden.FRow = 3;
  line.FRow = 4;
  parent.AddChildren(&hidden);
  parent.AddChildren(&shown);
  ASSERT_EQ(parent.FChildren, (std::vector<TTreeRowStruc*>{&shown, &hidden}));
  parent.AddPsf(&line);
  parent.AddPsf(&line);
  EXPECT_EQ(parent.FPsfLine.size(), 1u);
  grid.SetRowHeight(2, 30);
  grid.SetRowHeight(3, 0);
  hidden.FCellHeight = 17;
  grid.SetRowHeight(4, 25);

  parent.SetExpand(false);
  EXPECT_EQ(grid.RowHeight(2), 0);
  EXPECT_EQ(grid.RowHeight(4), 0);
  EXPECT_EQ(hidden.FCellHeight, 17);
  parent.SetExpand(true);
  EXPECT_EQ(grid.RowHeight(2), 30);
  EXPECT_EQ(grid.RowHeight(3), 17);
  EXPECT_EQ(grid.RowHeight(4), 25);
}

TEST(GridModel, MergesOnlyOverBaseCellsAndRowsShift) {
  HeadlessGrid grid;
  EXPECT_TRUE(grid.MergeCells(0, 0, 2, 2));
  EXPECT_FALSE(grid.MergeCells(1, 1, 2, 1));
  EXPECT_TRUE(grid.MergeCells(2, 1, 2, 1));
  EXPECT_FALSE(grid.MergeCells(4, 4, 2, 1));
  grid.SetCell(1, 2, QStringLiteral("x"));
  grid.InsertRows(1, 2);
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.Cell(1, 4), QStringLiteral("x"));
  grid.RemoveRows(0, 4);
  EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("x"));
  EXPECT_EQ(grid.Cell(9, 0), QString());
}

}  // namespace
}  // namespace qvjsjk
