// What the unit writers build on: fee variables and packed texts, resource names and categories,
// group walks, grid holders, snapshot texts and each unit's resource summary.
#include <gtest/gtest.h>

#include "AttributeTexts.h"
#include "BillRows.h"
#include "PackageFixture.h"
#include "interface/FeeVariables.h"
#include "interface/GridHolders.h"
#include "interface/GridLoader.h"
#include "interface/NumberText.h"
#include "interface/ResourceSummary.h"
#include "interface/UnitDocument.h"
#include "interface/VarNames.h"

#include <pugixml.hpp>

namespace qvjsjk {
namespace {

using qvjsjktest::BillLine;

// A packed text starts with "number,length" pairs split by ";" and ends them with "."; the values
// follow without separators and are cut by those lengths. Here field 24 takes the first 3
// characters, "abc", and field 21 the next one, "7". A number that is not defined, a length that
// is not a number and a text without the "." each give an empty text.
TEST(FeeVariables, PackedSubFieldsAndFeeNames) {
  const QString packed = QStringLiteral("24,3;21,1.abc7");
  EXPECT_EQ(PackedSubField(24, packed), QStringLiteral("abc"));
  EXPECT_EQ(PackedSubField(21, packed), QStringLiteral("7"));
  EXPECT_EQ(PackedSubField(9, packed), QString());
  EXPECT_EQ(PackedSubField(21, QStringLiteral("24,3;21,x.abc7")), QString());
  EXPECT_EQ(PackedSubField(21, QStringLiteral("24,3")), QString());

  // Matching is looser than equality but has limits: 专业工程暂估价 accepts the settlement wording
  // 专业工程结算价表, while 计日工 does not accept 计日工表. An empty stem matches nothing, so a row without a
  // stem cannot claim an item.
  const struct {
    const char* stem;
    const char* item;
    bool match;
  } names[] = {{"专业工程暂估价", "专业工程结算价表", true}, {"计日工", "计日工表", false}, {"计日工", "计日工", true},
               {"零星工作项目费", "零星项目", true},        {"暂列金额", "预留金额", true}, {"暂估价", "材料暂估价", false},
               {"税前工程造价", "其中税前工程造价", true},  {"", "x", false}};
  for (const auto& n : names)
    EXPECT_EQ(FeeNamesMatch(QString::fromUtf8(n.stem), QString::fromUtf8(n.item)), n.match) << n.stem << " " << n.item;
  // Three results have to stay apart: -1 for the simple method, 1 for value added tax, and 0 when
  // the template name mentions neither.
  EXPECT_EQ(TaxationMode(QStringLiteral("13规范清单计价(15定额)简易计税")), -1);
  EXPECT_EQ(TaxationMode(QStringLiteral("13规范清单计价(15定额)增值税")), 1);
  EXPECT_EQ(TaxationMode(QStringLiteral("清单计价")), 0);
  // The index is the slot that GetSysVarByIndex and SetSysVarByIndex work on, so a variable has to
  // keep its place in the name list.
  EXPECT_EQ(SysVarIndex(QStringLiteral("费用合计")), 85);
}

// StateVariable answers for a node above the units by adding up its direct children, which do the
// same in turn. Variables that are rates are read from the state itself and not summed.
TEST(FeeVariables, ProjectValuesAreSummedFromTheLevelsBelow) {
  TProjectRec project(QStringLiteral("p"), false);
  // Node and state share one id, which is how a state finds its place in the tree. The project
  // owns both; the returned raw pointer stays valid while the vectors grow, because only the
  // owning pointers move, not the states.
  const auto node = [&](int id, int parent, int type) {
    auto n = std::make_unique<TZxgcNode>(&project);
    n->FId = id;
    n->FParentId = parent;
    n->FTypes = type;
    n->FAuditId = 0;
    project.FZxgcNodes.push_back(std::move(n));
    auto s = std::make_unique<TZxgcState>(&project, type);
    s->FId = id;
    project.FZxgcStates.push_back(std::move(s));
    return project.FZxgcStates.back().get();
  };
  // The tree is project 1 with single project 2 and unit 4 below it, and unit 3 below the single
  // project. Unit 4 hanging directly on the project checks that both kinds of children are added
  // at the same level.
  TZxgcState* top = node(1, -1, 0);
  TZxgcState* single = node(2, 1, 1);
  TZxgcState* unitA = node(3, 2, 2);
  TZxgcState* unitB = node(4, 1, 2);
  unitA->SetSysVar(QStringLiteral("规费"), QStringLiteral("10.25"));
  unitB->SetSysVar(QStringLiteral("规费"), QStringLiteral("5"));
  unitA->SetSysVar(QStringLiteral("合价"), QStringLiteral("1"));
  unitB->SetSysVar(QStringLiteral("合价"), QStringLiteral("2.5"));
  top->SetSysVar(QStringLiteral("税金规定费率"), QStringLiteral("15%"));
  // Slot 0 of a fresh state reads "&", as the next test asserts. Here it gets another value before
  // the project is read, and the rate below comes back as a number.
  top->SetSysVarByIndex(0, QStringLiteral("0"));
  // "规费" of the project: its direct children, the single project through its own children
  EXPECT_EQ(StateVariable(nullptr, *top, QStringLiteral("规费")), QStringLiteral("15.25"));
  EXPECT_EQ(StateVariable(nullptr, *single, QStringLiteral("规费")), QStringLiteral("10.25"));
  // 1 from unit 3, reached through the single project, and 2.5 from unit 4 make 3.5; each unit
  // counts once.
  EXPECT_EQ(StateVariable(nullptr, *top, QStringLiteral("合价")), QStringLiteral("3.5"));
  // The percent text is turned into its factor, so "15%" is read as 0.15 and can be used in a
  // formula directly.
  EXPECT_EQ(StateVariable(nullptr, *top, QStringLiteral("税金规定费率")), QStringLiteral("0.15"));
  EXPECT_EQ(StateVariable(nullptr, *unitA, QStringLiteral("税金")), QString());  // "&" of a unit
  EXPECT_EQ(StateVariable(nullptr, *unitA, QStringLiteral("不存在")), QString());
}

// A name starting with 招_ is looked up in the other items grid first. Only when that has no
// matching row, or there is no grid, does the value stored in the project state count.
TEST(FeeVariables, TenderValuesComeFromTheOtherItemsWhereTheyHaveARow) {
  HeadlessGrid otherItems;
  // names at position 2, values at position 4; the last row's total at position 3
  qvjsjktest::FillPlainGrid(otherItems,
                            {{"", "", "暂列金额", "", "300"}, {"", "", "计日工", "", "40"}, {"", "", "合计", "340"}}, 5);
  TProjectRec project(QString(), false);
  auto owned = std::make_unique<TZxgcState>(&project, 0);
  TZxgcState& top = *owned;
  project.FZxgcStates.push_back(std::move(owned));
  // These two stored values are the fallbacks: 招_暂估价 has no row in the grid and gives 5000, and
  // 招_总承包服务费 is asked without a grid and gives 70. 招_专业工程暂估价 has neither a row nor a stored value
  // and stays empty.
  top.SetSysVarByIndex(SysVarIndex(QStringLiteral("招_暂估价")), QStringLiteral("5000"));
  top.SetSysVarByIndex(SysVarIndex(QStringLiteral("招_总承包服务费")), QStringLiteral("70"));
  top.SetSysVarByIndex(SysVarIndex(QStringLiteral("税金规定费率")), QStringLiteral("3%"));
  // This is a precondition of the cases below: with slot 0 still at "&", the rate 税金规定费率 is
  // expected to be empty although 3% was stored above.
  ASSERT_EQ(top.GetSysVarByIndex(0), QStringLiteral("&"));  // nothing filled in by the program
  const struct {
    const char* name;
    const HeadlessGrid* grid;
    const char* value;
  } cases[] = {{"招_暂列金额", &otherItems, "300"},        {"招_计日工", &otherItems, "40"},
               {"招_零星工作项目费", &otherItems, "40"},     {"招_材料购置费清单合计", &otherItems, "340"},
               {"招_暂估价", &otherItems, "5000"},           {"招_总承包服务费", nullptr, "70"},
               {"招_专业工程暂估价", &otherItems, ""},       {"税金规定费率", &otherItems, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StateVariable(c.grid, top, QString::fromUtf8(c.name)), QString::fromUtf8(c.value));
  }
}

// The data rows count from 1, below the header. Under a tender or settlement template the row
// 计日工(投标) is taken, row 1. Otherwise it is passed over and 零星工作项目费 in row 2 is the day work; the
// plain 计日工 in row 3 is the last row and does not count.
TEST(FeeVariables, TheDayWorkRowFollowsTheTemplateOfTheLiveProjectState) {
  HeadlessGrid otherItems;
  qvjsjktest::FillPlainGrid(otherItems, {{"", "", "计日工(投标)"}, {"", "", "零星工作项目费"}, {"", "", "计日工"}}, 3);
  // The only day work row is the last one here, so the search has to end with -1 instead of
  // returning it.
  HeadlessGrid lastOnly;
  qvjsjktest::FillPlainGrid(lastOnly, {{"", "", "暂列金额"}, {"", "", "计日工"}}, 3);
  const struct {
    const char* name;
    const char* template_;  // null: no state
    int deleteState;
    const HeadlessGrid* grid;
    int row;
  } cases[] = {{"no state: the plain day work", nullptr, 0, &otherItems, 2},
               {"a tender template", "投标报价模板", 0, &otherItems, 1},
               {"a settlement template", "结算模板", 0, &otherItems, 1},
               {"another template", "招标模板", 0, &otherItems, 2},
               {"a deleted state counts as none", "投标报价模板", 1, &otherItems, 2},
               {"the last row is never the day work", nullptr, 0, &lastOnly, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectRec project(QString(), false);
    if (c.template_) {
      auto state = std::make_unique<TZxgcState>(&project, 0);
      state->FId = 1;
      // Window variable 1 holds the template name that decides which day work row is taken.
      state->SetWinVarByIndex(1, QString::fromUtf8(c.template_));
      // A state with a nonzero delete state is ignored, so its tender template must not change the
      // result from row 2 to row 1.
      state->FDeleteState = c.deleteState;
      project.FZxgcStates.push_back(std::move(state));
    }
    EXPECT_EQ(DayWorkRow(project, 1, 0, *c.grid), c.row);
  }
}

// A resource name is split at its last blank, so "碎石 5-40 mm" gives "碎石 5-40" and "mm". A single
// leading blank is no split point and stays in the name, while two leading blanks before "x" leave
// just "x" with an empty model.
TEST(UnitWriters, ResourceNamesAndCategories) {
  const struct {
    const char* name;
    const char* material;
    const char* model;
  } splits[] = {{"钢筋 HRB400", "钢筋", "HRB400"}, {"水泥", "水泥", ""}, {"碎石 5-40 mm", "碎石 5-40", "mm"},
                {" 砂", " 砂", ""},                {"  x", "x", ""}};
  for (const auto& s : splits) {
    QString material;
    QString model;
    SplitResourceName(QString::fromUtf8(s.name), material, model);
    EXPECT_EQ(material, QString::fromUtf8(s.material)) << s.name;
    EXPECT_EQ(model, QString::fromUtf8(s.model)) << s.name;
  }
  // The rows are chosen in pairs that differ in one thing. R1 and R3 share name and unit, yet the
  // text 主材 at position 10 turns 1 into 4. The two 柴油 rows differ only in their code: JX001 is 3
  // and C001 is 2. 砂, with nothing that marks it otherwise, ends up as 2.
  HeadlessGrid resources;
  qvjsjktest::FillPlainGrid(resources, {{"R1", "综合工日", "", "工日"},
                                        {"R2", "人工费", "", "元"},
                                        {"J1", "电", "", "kW·h"},
                                        {"JX001", "柴油", "", "kg"},
                                        {"C001", "柴油", "", "kg"},
                                        {"R3", "综合工日", "", "工日", "", "", "", "", "", "", "主材"},
                                        {"E1", "风机", "", "台", "", "", "", "", "", "", "设备"},
                                        {"J2", "挖掘机(台班)", "", "个"},
                                        {"C2", "砂", "", "m3"}});
  const int categories[] = {1, 1, 3, 3, 2, 4, 5, 3, 2};
  // Grid row 0 is the header, so row 1 belongs to the first entry of the expected list.
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(ResourceCategory(resources, row), categories[row - 1]) << row;
}

// GroupWalkEnd returns the last row a writer has to visit for a group. A closing subtotal is left
// out, since its amount would otherwise be written as one more item.
TEST(UnitWriters, AGroupWalkLeavesOutOnlyASubtotal) {
  HeadlessGrid grid;
  // The second value of an entry is the parent as a position in this list, counted from 0, or -1
  // for none. Grid rows count from 1, so parent 3 is the group in grid row 4.
  qvjsjktest::FillBillGrid(grid, 3005,
                           {{PaFb, -1, {}}, {paFy, 0, {}}, {PaXj, 0, {}},  // ends with its subtotal
                            {PaFb, -1, {}}, {paFy, 3, {}}, {paFy, 3, {}},  // ends with an item
                            {PaFb, -1, {}}});                              // empty
  EXPECT_EQ(GroupWalkEnd(grid, 1), 2);
  EXPECT_EQ(GroupWalkEnd(grid, 4), 6);
  // For an empty group the result is the group's own row, so a loop that starts one row below it
  // does not run at all.
  EXPECT_EQ(GroupWalkEnd(grid, 7), 7);
}

TEST(GridHolders, ClearingFreesObjectsAndKeepsTexts) {
  TQvysDwgcGrid holder;
  EXPECT_EQ(holder.FJjbGrid.Name, QStringLiteral("qvys_dwgc_jjbgrid"));
  // The call must also work on a holder whose grids have no rows or objects so far.
  holder.ClearGridData();  // nothing to free yet
  qvjsjktest::FillBillGrid(holder.FJjbGrid, 3003, {{paQd, -1, {{4, "挖土方"}}}});
  holder.FClbGrid.SetRowCount(2);
  // Column 30 is the last one used below, and columns count from 0, so 31 are needed.
  holder.FClbGrid.SetColCount(31);
  holder.FClbGrid.SetCell(30, 1, QStringLiteral("0"));
  holder.FClbGrid.SetObject(30, 1, std::make_unique<TPhbcl>());
  holder.FJjbGrid.SetCell(1, 1, QStringLiteral("挖土方"));
  const int rows = holder.FJjbGrid.RowCount();
  holder.ClearGridData();
  // The row objects and the cell objects are gone after clearing, but the texts, the row count and
  // the grid's own info remain, so the grid can still be shown and filled again.
  EXPECT_EQ(RowAt(holder.FJjbGrid, 1), nullptr);
  EXPECT_EQ(holder.FClbGrid.Object(30, 1), nullptr);
  EXPECT_EQ(holder.FJjbGrid.Cell(1, 1), QStringLiteral("挖土方"));
  EXPECT_EQ(holder.FClbGrid.Cell(30, 1), QStringLiteral("0"));
  EXPECT_EQ(holder.FJjbGrid.RowCount(), rows);
  EXPECT_NE(GridInfoOf(&holder.FJjbGrid), nullptr);
}

// Writes a text the way a snapshot stores it: its length in characters, a bar, then the text.
// "x|y" becomes "3|x|y", so a bar inside the text is not taken for a separator.
QString Sized(const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; }

TEST(GridHolders, SnapshotTexts) {
  HeadlessGrid grid;
  // kind 0, no definitions, one fixed row of two columns
  LoadGridSnapshot(grid, Sized("c") + "0|0|-1|-1|0|1|2|1|" + Sized("甲") + Sized("n") + "0|1|0|0|" + Sized("乙") +
                             Sized("n") + "1|2|1|0|");
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("甲"));
  EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("乙"));

  // a tree of three rows: a top row, a child of it, and a row naming itself (left at the top)
  QString tree = Sized("c") + "1|0|-1|-1|0|2|" + Sized("a") + "1|1|0|" + Sized("b") + "2|2|0|" + "4|2|1|";
  // One header cell per column: its text, the sized text "n" and four numbers. Two are needed
  // because the counts before them announce one fixed row of two columns.
  for (int c = 0; c < 2; ++c) tree += Sized("h") + Sized("n") + "0|1|0|0|";
  // A tree row begins with the expanded flag, the parent and the level. The parent is a grid row
  // number, with -1 for none: the second row names row 1, and the third names row 3, which is
  // itself. After the numbers comes one sized text per definition, here two.
  tree += "1|-1|0|22|22|0|0|-1|" + Sized("x|y") + Sized("");
  tree += "1|1|1|22|22|0|0|-1|" + Sized("child") + Sized("b");
  tree += "1|3|0|22|22|0|0|-1|" + Sized("late") + Sized("");
  LoadGridSnapshot(grid, tree);
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(CellText(grid, 1, 1, 0), QStringLiteral("x|y"));  // a sized text is read whole
  EXPECT_EQ(CellText(grid, 2, 2, 0), QStringLiteral("b"));
  const auto* top = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, 1));
  const auto* child = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, 2));
  const auto* late = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, 3));
  ASSERT_TRUE(top && child && late);
  EXPECT_EQ(child->FParent, top);
  // A link has two sides, the parent pointer of the child and the child list of the parent, and
  // loading has to set both.
  EXPECT_EQ(top->FChildren, std::vector<TTreeRowStruc*>{const_cast<TTreeRowStruc*>(child)});
  EXPECT_EQ(late->FParent, nullptr);

  // fewer definitions than before: exactly as many as the text gives
  QString eight = Sized("c") + "0|0|-1|-1|8|";
  // QString::arg replaces both places of %1, so definition 3 becomes "3|3|0|".
  for (int i = 1; i <= 8; ++i) eight += Sized("d") + QStringLiteral("%1|%1|0|").arg(i);
  eight += "1|2|1|" + Sized("h") + Sized("n") + "0|1|0|0|" + Sized("h") + Sized("n") + "0|1|0|0|";
  LoadGridSnapshot(grid, eight);
  QString five = Sized("c") + "0|0|-1|-1|5|";
  for (int i = 1; i <= 5; ++i) five += Sized("d") + QStringLiteral("%1|%1|0|").arg(i);
  five += "1|2|1|" + Sized("h") + Sized("n") + "0|1|0|0|" + Sized("h") + Sized("n") + "0|1|0|0|";
  // The second text goes into the same grid that already holds eight definitions. They have to be
  // replaced, not overwritten from the front, or three old ones would be left behind the five new
  // ones.
  LoadGridSnapshot(grid, five);
  EXPECT_EQ(GridInfoOf(&grid)->FCells.size(), 5u);

  // The three texts fail in different ways: a kind that is not a number, a length of 9 with only
  // one character after it, and a row count of 2147483647 that the text cannot back up.
  for (const QString& bad : {QStringLiteral("1|c0|x|"), QStringLiteral("9|c"), QStringLiteral("1|c0|0|-1|-1|0|2147483647|2|1|")})
    EXPECT_THROW(LoadGridSnapshot(grid, bad), SnapshotError) << bad.toStdString();
  ClearGrid(grid);
}

// A tree-kind snapshot without definitions, one fixed row and one data row per parent number.
QString TreeSnapshot(const std::vector<int>& parents) {
  // The row count is one more than the number of parents because it includes the header. So the
  // first parent belongs to grid row 1, and the numbers in the list are grid row numbers. With no
  // definitions the data rows carry no texts.
  QString text = Sized("c") + "1|0|-1|-1|0|0|" + QStringLiteral("%1|2|1|").arg(parents.size() + 1);
  for (int c = 0; c < 2; ++c) text += Sized("h") + Sized("n") + "0|1|0|0|";
  for (int parent : parents) text += QStringLiteral("1|%1|0|22|22|0|0|-1|").arg(parent);
  return text;
}

const TTreeRowStruc* SnapshotRow(const HeadlessGrid& grid, int row) {
  // The cast gives null when the row has no tree object, so a grid loaded with the wrong kind
  // shows up as a null row in the tests.
  return dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row));
}

// Parents can only be linked once all rows exist, since a row may name one further down. Each link
// is checked against those already made, so that following the parents upward comes to an end.
TEST(GridHolders, ASnapshotRowMayNameALaterRowAsItsParent) {
  HeadlessGrid grid;
  // rows 1 to 5: 1 below 3, 2 at the top, 3 below 2; 4 below 5, and 5 below 4, which would close a loop
  LoadGridSnapshot(grid, TreeSnapshot({3, -1, 2, 5, 4}));
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(SnapshotRow(grid, 1)->FParent, SnapshotRow(grid, 3));
  EXPECT_EQ(SnapshotRow(grid, 3)->FParent, SnapshotRow(grid, 2));
  EXPECT_EQ(SnapshotRow(grid, 2)->FParent, nullptr);
  EXPECT_EQ(SnapshotRow(grid, 3)->FChildren, std::vector<TTreeRowStruc*>{const_cast<TTreeRowStruc*>(SnapshotRow(grid, 1))});
  // Row 4 gets its link to row 5. Row 5 naming row 4 would then make each the ancestor of the
  // other, so that link is dropped and row 5 stays at the top.
  EXPECT_EQ(SnapshotRow(grid, 4)->FParent, SnapshotRow(grid, 5));
  EXPECT_EQ(SnapshotRow(grid, 5)->FParent, nullptr);
  ClearGrid(grid);

  // each row below the next one: the rows a row brings count, so no chain is deeper than the limit
  std::vector<int> chain;
  // The list is longer than the limit by 50. If all links were kept, row 1 would be that many
  // levels too deep.
  const int rows = kMaxRowNesting + 50;
  for (int row = 1; row <= rows; ++row) chain.push_back(row < rows ? row + 1 : -1);
  LoadGridSnapshot(grid, TreeSnapshot(chain));
  int deepest = 0;
  for (int row = 1; row <= rows; ++row) {
    int depth = 0;
    // The row itself counts, so a row at the top has depth 1 and the limit is a number of rows,
    // not of links.
    for (const TTreeRowStruc* at = SnapshotRow(grid, row); at; at = at->FParent) ++depth;
    deepest = std::max(deepest, depth);
  }
  EXPECT_EQ(deepest, kMaxRowNesting);
  EXPECT_EQ(SnapshotRow(grid, 1)->FParent, SnapshotRow(grid, 2));
  ClearGrid(grid);
}

// The kind decides how many numbers a row has. Reading a negative kind with the tree layout would
// shift every following number and text.
TEST(GridHolders, ASnapshotOfANegativeKindIsABillGridWithoutTreeNumbers) {
  // Only kinds 1 and above carry the level and, per row, the expanded flag, parent and level.
  QString text = Sized("c") + "-1|0|-1|-1|1|" + Sized("a") + "1|1|0|" + "3|2|1|";
  for (int c = 0; c < 2; ++c) text += Sized("h") + Sized("n") + "0|1|0|0|";
  // The rows start directly with their own numbers, without flag, parent and level, and then carry
  // one text for the single definition.
  text += "22|22|0|0|-1|" + Sized("一") + "22|22|0|0|-1|" + Sized("二");
  HeadlessGrid grid;
  LoadGridSnapshot(grid, text);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(GridInfoOf(&grid)->FGridType, gtJjb);
  EXPECT_EQ(CellText(grid, 1, 1, 0), QStringLiteral("一"));
  EXPECT_EQ(CellText(grid, 2, 1, 0), QStringLiteral("二"));
  ClearGrid(grid);
}

TEST(GridHolders, SnapshotCountsTheTextCannotHoldAreRefusedBeforeTheGridGrows) {
  // A cell of a pricing file is outside input: a few characters must not make a grid of millions
  // of cells.
  const QString head = Sized("c") + "0|0|-1|-1|0|";
  // One header cell and, below, one data row without texts. The cases combine these pieces with
  // counts that do not fit them.
  const QString column = Sized("h") + Sized("n") + "0|1|0|0|";
  const QString row = QStringLiteral("22|22|0|0|-1|");
  // The counts have to be compared with what is left of the text before anything is allocated. The
  // first case would ask for 1000000 times 10000 cells. The fifth carries 3000 header cells, but
  // 2999 fixed rows of 3000 columns need 8997000.
  const QString cases[] = {
      head + "1000000|10000|1|",                                // rows and columns
      head + "1000000|10000|1000000|",                          // header rows only
      head + "1000000|2|1|" + column + column + row,            // rows the text does not carry
      head + "2|10000|1|" + column + column + row,              // columns the text does not carry
      head + "3000|3000|2999|" + column.repeated(3000) + row,  // every column carried, but not the header rows
      head + "3|0|1|" + row + row,                              // rows without a column to hang on
      head + "1|0|0|" + row,                                    // a data row without a column
  };
  for (const QString& bad : cases) {
    HeadlessGrid grid;
    // The grid has some content first, so that a refused text can be seen to leave the row count
    // at 2.
    grid.SetRowCount(2);
    grid.SetCell(1, 1, QStringLiteral("before"));
    EXPECT_THROW(LoadGridSnapshot(grid, bad), SnapshotError) << bad.left(60).toStdString();
    EXPECT_EQ(grid.RowCount(), 2) << bad.left(60).toStdString();
  }
  // The same layout with the counts the text carries still loads.
  HeadlessGrid grid;
  // Three rows with one fixed row mean one header cell for each of the two columns and two data
  // rows, exactly what follows the counts.
  LoadGridSnapshot(grid, head + "3|2|1|" + column + column + row + row);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColCount(), 2);
}

// A material line below a quota of the bill grid.
BillLine Material(const char* code, const char* name, const char* price, const char* quantity,
                  QMap<int, QString> more = {}) {
  // The map is a copy, so the caller's fields are not changed. Insert replaces an existing value,
  // so name, unit, price and quantity come from the parameters even if the extra fields name them
  // too.
  more.insert(4, QString::fromUtf8(name));
  more.insert(5, QStringLiteral("t"));
  more.insert(6, QString::fromUtf8(price));
  more.insert(2001, QString::fromUtf8(quantity));
  // Parent 0 is the first entry of the list, so a list using this has to begin with the quota the
  // materials belong to.
  return {paCl, 0, more, QString::fromUtf8(code)};
}

// Turns the summary into comparable texts, one per row that has a name, in grid order, so that a
// wrong order fails as well.
QStringList SummaryRows(const HeadlessGrid& grid) {
  QStringList rows;
  for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
    if (CellText(grid, row, 2, 0).isEmpty()) continue;
    QStringList fields;
    // Field 18 may contain a bar itself, as in "1001|P1", so such a row shows one part more than
    // there are fields.
    for (int field : {1, 2, 5, 6, 7, 8, 9, 11, 15, 18}) fields << CellText(grid, row, field, 0);
    rows << fields.join(QLatin1Char('|'));
  }
  return rows;
}

// The 8 units of C钢 are 2.5 and 1.5 from the bill grid and 4 from the measure grid. The code is
// not part of the key, so 1001 and 1002 merge under the first code, and "10" equals "10.0" because
// prices are compared as numbers. A mix number of "0" counts as none. The material after the total
// row 5001 does not appear.
TEST(ResourceSummary, OneRowPerMaterialInNameOrder) {
  TQvysDwgcGrid holder;
  qvjsjktest::FillBillGrid(
      holder.FJjbGrid, 3003,
      {{paDe, -1, {}},
       Material("1001", "C钢", "10", "[2.5]", {{8, "12"}}),
       Material("1002", "C钢", "10.0", "1.5", {{8, "12"}, {36, "*"}}),
       Material("1001", "C钢", "10", "1", {{20, "P1"}}),
       Material("2001", "A砂", "0", ""),
       Material("3001", "B石", "7", "2", {{38, "甲供, 地材"}, {20, "0"}}),
       Material("3001", "B石", "7", "1", {{38, "地材,进口"}}),
       Material("4001", "汽油(台班)", "5", "1"),
       {paHj, -1, {}},
       Material("5001", "D后", "1", "1")});
  qvjsjktest::FillBillGrid(holder.FCsGrid, 3004, {{paDe, -1, {}}, Material("1001", "C钢", "10", "4")});
  qvjsjktest::FillBillGrid(holder.FQtxmGrid, 3005, {});
  qvjsjktest::FillBillGrid(holder.FQzspGrid, 3006, {});
  holder.FClbGrid.SetRowCount(1);
  TSCJSGCZJJKRCJData data(&holder);
  // The first argument is the number that ends up in the name of the summary grid, here ASG9.
  ASSERT_TRUE(data.RebuildRCJ(9, 0));
  EXPECT_EQ(data.FGrid->Name, QStringLiteral("ASG9"));
  // the same name, unit and base price without a mix number sum up (over all four grids); a mix
  // number makes another row; price difference 2 on 8 units; base price 0 is a main material;
  // classes merge without repeats; fuel by machine shift is machine fuel
  // (a line without an adjusted price differs from its base price by all of it)
  EXPECT_EQ(SummaryRows(*data.FGrid).join(QLatin1Char(';')).toStdString(),
            QStringList({"2001|A砂||0||||主材||2001", "3001|B石|3|7||-7|-21|甲供,地材,进口||3001",
                         "1001|C钢|8|10|12|2|16||*|1001", "1001|C钢|1|10||-10|-10|||1001|P1",
                         "4001|汽油(机械)|1|5||-5|-5|||4001"})
                .join(QLatin1Char(';'))
                .toStdString());
  // Row 4 is the C钢 line with mix number P1, so it alone of the two C钢 rows carries a mixture
  // object; row 3 holds the plain one and gives null.
  EXPECT_EQ(MixtureOf(*data.FGrid, 4)->FPhbh, QStringLiteral("PHB: @P1"));
  EXPECT_EQ(MixtureOf(*data.FGrid, 3), nullptr);
  // the bill grid keeps what the pricing program wrote
  EXPECT_EQ(CellText(holder.FJjbGrid, 8, 4, 0), QStringLiteral("汽油(台班)"));
}

TEST(ResourceSummary, RiskAndPriceAttributesGoToTheRowOfTheNumericBasePrice) {
  TQvysDwgcGrid holder;
  // The second material has "x" as its base price. It has a row in the summary, but no price can
  // match it, not even the same text "x".
  qvjsjktest::FillBillGrid(holder.FJjbGrid, 3003,
                           {{paDe, -1, {}}, Material("1", "钢", "10", "1"), Material("2", "料", "x", "1")});
  for (HeadlessGrid* grid : {&holder.FCsGrid, &holder.FQtxmGrid, &holder.FQzspGrid})
    qvjsjktest::FillBillGrid(*grid, 3004, {});
  holder.FClbGrid.SetRowCount(1);
  TSCJSGCZJJKRCJData data(&holder);
  ASSERT_TRUE(data.RebuildRCJ(1, 0));
  // A missing row is reported as "no row", which cannot be confused with a row whose risk field is
  // empty.
  const auto risk = [&](const char* name) {
    for (int row = data.FGrid->FixedRows; row < data.FGrid->RowCount(); ++row)
      if (CellText(*data.FGrid, row, 2, 0) == QString::fromUtf8(name)) return CellText(*data.FGrid, row, 19, 0);
    return QStringLiteral("no row");
  };
  // the base prices must both be numbers, less than 0.00001 apart
  const struct {
    const char* name;
    const char* price;
    const char* written;
    const char* risk;  // what field 19 holds afterwards
  } cases[] = {{"钢", "10.000009", "0.05", "0.05"}, {"钢", "10.00002", "0.07", "0.05"}, {"料", "0", "0.05", ""},
               {"料", "x", "0.05", ""}};
  // The cases run in order on the same summary. The first is 0.000009 away from 10 and writes
  // 0.05. The second is 0.00002 away and must change nothing, so the 0.05 of the first is still
  // there instead of 0.07.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.price);
    data.UpDateFxxs(QString::fromUtf8(c.name), QStringLiteral("t"), QString::fromUtf8(c.price),
                    QString::fromUtf8(c.written), {}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(risk(c.name), QString::fromUtf8(c.risk));
  }
}

}  // namespace
}  // namespace qvjsjk

namespace qvjsjk {
namespace {

// Lists the direct children only, each as its name with the attributes in brackets. Deeper levels
// need a call of their own on the child.
std::string Texts(pugi::xml_node node) {
  QStringList list;
  for (pugi::xml_node child : node.children()) {
    list << QString::fromUtf8(child.name()) + QLatin1Char('(') + qvjsjktest::AttributeTexts(child).join(QLatin1Char(',')) +
            QLatin1Char(')');
  }
  return list.join(QLatin1Char(';')).toStdString();
}

// Base of the writer tests. SetUp gives the grids a header without data rows, so a test fills only
// those it is about. The tests fill first, then build a context with Unit() and pass it with the
// root element to the writer under test.
class UnitSection : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each grid gets its own layout number, the same ones the summary test uses for these four
    // grids.
    for (auto [grid, number] : {std::pair{&grids_.FJjbGrid, 3003}, {&grids_.FCsGrid, 3004}, {&grids_.FQtxmGrid, 3005},
                                {&grids_.FQzspGrid, 3006}})
      qvjsjktest::FillBillGrid(*grid, number, {});
    qvjsjktest::FillPlainGrid(grids_.FClbGrid, {});
    root_ = document_.append_child("单位工程");
  }
  UnitContext Unit() { return UnitContext{projectGrids_, grids_, materials_, resources_, project_, QStringLiteral("单项->单位"), false, {}}; }

  TQvysGcglGrid projectGrids_;
  TQvysDwgcGrid grids_;
  SummaryList materials_;
  HeadlessGrid resources_;
  TProjectRec project_{QStringLiteral("p"), false};
  pugi::xml_document document_;
  pugi::xml_node root_;
};

// The writer sorts the groups by name into their own lists and puts groups with other names under
// 其他. The names must match as a whole apart from blanks at the ends: "暂列金额 " is the provisional
// sum, but 暂列金额表 is not and goes to 其他.
TEST_F(UnitSection, OtherItemsByGroup) {
  qvjsjktest::FillBillGrid(
      grids_.FQtxmGrid, 3005,
      {{PaFb, -1, {{4, "暂列金额 "}, {2004, "300"}}},                 // 0, no subtotal: its last item stays
       {paFy, 0, {{4, "不可预见费"}, {5, "元"}, {2004, "100"}}},
       {paJs, 0, {{4, "预留"}, {5, "x"}, {2004, "200"}}},
       {PaFb, -1, {{4, "暂估价"}}},                                    // 3
       {PaFb, 3, {{4, "材料暂估价"}}},
       {paFy, 4, {{4, "钢材"}, {2004, "5"}}},
       {PaFb, 3, {{4, "专业工程暂估价"}}},
       {paFy, 6, {{3, " Z1 "}, {4, "幕墙"}, {2004, "900"}}},
       {PaXj, 3, {{2004, "905"}}},
       {PaFb, -1, {{4, "暂列金额表"}, {17, "备注"}}},                   // 9: no group of that name
       {paFy, 9, {{4, "甲"}, {2004, "1"}}},
       {paFy, 9, {{4, "乙"}, {2004, "2"}}},
       {PaFb, -1, {{4, "总承包服务费"}}},                               // 12
       {paJs, 12, {{3, "F1"}, {4, "服务"}, {5, "0%"}, {2004, "50"}}},
       {paHj, -1, {{2004, "1258"}}}});
  UnitContext unit = Unit();
  ASSERT_TRUE(WriteOtherItems(unit, root_));
  const pugi::xml_node list = root_.child("其他项目清单");
  // The total is the amount of the closing paHj row, not a sum over the groups.
  EXPECT_STREQ(list.attribute("合计").value(), "1258");
  // The paJs line has "x" in its unit field and is written with the unit 项, while the paFy line
  // keeps its 元.
  EXPECT_EQ(Texts(list.child("暂列金额")),
            "暂列金额明细(序号=1,项目名称=不可预见费,计量单位=元,金额=100,备注=);"
            "暂列金额明细(序号=2,项目名称=预留,计量单位=项,金额=200,备注=)");
  // 905 is the amount of the subtotal row that closes the enclosing 暂估价 group; the single item
  // inside has 900.
  EXPECT_STREQ(list.child("专业工程暂估价").attribute("合计").value(), "905");
  EXPECT_EQ(Texts(list.child("专业工程暂估价")),
            "专业工程暂估明细(序号=1,招标编码=Z1,工程名称=幕墙,工程内容=,暂估金额=900,备注=)");
  // 序号 simply runs on, while 排序号 shows the nesting: the group is 1 and its two items are 1.1 and
  // 1.2.
  EXPECT_EQ(Texts(list.child("其他")),
            "其他项明细(序号=1,排序号=1,项目名称=暂列金额表,计量单位=,金额=2,费用类别=1009,备注=备注);"
            "其他项明细(序号=2,排序号=1.1,项目名称=甲,计量单位=,金额=1,费用类别=1009,备注=);"
            "其他项明细(序号=3,排序号=1.2,项目名称=乙,计量单位=,金额=2,费用类别=1009,备注=)");
  EXPECT_EQ(Texts(list.child("总承包服务费")),
            "总承包服务费项目(序号=1,招标编码=F1,项目名称=服务,费率=0,金额=50,备注=,计算基础=,服务内容=,项目价值=0)");
  EXPECT_STREQ(list.last_child().name(), "其他");
}

// Rows inside the 索赔项目 group are claims, also when they sit in a group nested in it, so 30 and 10
// make 40. The line without a group counts as a visa with its 7.
TEST_F(UnitSection, ClaimsAndVisas) {
  qvjsjktest::FillBillGrid(grids_.FQzspGrid, 3006,
                           {{PaFb, -1, {{4, "索赔项目"}}},
                            {paJs, 0, {{3, "1"}, {4, "停工"}, {5, "天"}, {2001, "3"}, {2004, "30"}}},
                            {PaFb, 0, {{4, "子项"}}},
                            {paFy, 2, {{3, "2"}, {4, "窝工"}, {5, "元"}, {2001, "2"}, {8, "5"}, {2004, "10"}}},
                            {paFy, -1, {{3, "3"}, {4, "签证"}, {2004, "7"}}}});
  UnitContext unit = Unit();
  ASSERT_TRUE(WriteOtherItems(unit, root_));
  const pugi::xml_node claims = root_.child("其他项目清单").child("索赔与现场签证");
  EXPECT_EQ(Texts(claims), "索赔计价表(合计=40);现场签证计价表(合计=7)");
  // The paJs line loses its own unit and quantity: 3 天 is written as 1 项 and the amount stays 30.
  // The paFy line keeps 2 元 at 5, which makes 10.
  EXPECT_EQ(Texts(claims.child("索赔计价表")),
            "索赔签证计价费用项(序号=1,项目名称=停工,单位=项,数量=1,单价=0,合价=30,依据=);"
            "索赔签证计价费用项(序号=2,项目名称=窝工,单位=元,数量=2,单价=5,合价=10,依据=)");
}

// A bill line with exactly one rate row below it is written with its rate and fee base. With none
// to choose from clearly, as with two rate rows, it is written as an ordinary line that is not
// charged by rate.
TEST_F(UnitSection, MeasuresByGroupAndRateItems) {
  qvjsjktest::FillBillGrid(
      grids_.FCsGrid, 3004,
      {{PaFb, -1, {{4, "一、措施项目清单"}, {2004, "0"}}},                    // 0
       {paQd, 0, {{3, "01"}, {4, "夜间施工"}, {5, "项"}, {2004, "20"}}},       // one rate row: rated
       {paJs, 1, {{4, "夜间"}, {5, "2%"}, {2001, "分部分项合价*费率"}, {2004, "20"}}},
       {paQd, 0, {{3, "02"}, {4, "二次搬运"}, {2004, "30"}}},                  // two rate rows: bill style
       {paJs, 3, {{5, "1%"}}},
       {paJs, 3, {{5, "1%"}}},
       {PaXj, 0, {{2004, "50"}}},
       {paNull, -1, {}}});
  UnitContext unit = Unit();
  ASSERT_TRUE(WriteMeasureList(unit, root_));
  const pugi::xml_node table = root_.child("措施项目清单").child("总价措施清单表");
  EXPECT_STREQ(table.attribute("合计").value(), "50");
  EXPECT_STREQ(table.attribute("安全文明施工费").value(), "0");
  const pugi::xml_node rated = table.first_child();
  EXPECT_STREQ(rated.attribute("其他信息").value(), "QvQd");
  EXPECT_STREQ(rated.attribute("费率").value(), "2");
  // The readable formula 分部分项合价*费率 is translated to the code of its fee base, and the factor 费率 is
  // left out since the rate has its own attribute.
  EXPECT_STREQ(rated.attribute("取费基础表达式").value(), "FBFXGCF");
  // The amount 20 at a rate of 2% gives 20 / 0.02 = 1000.
  EXPECT_STREQ(rated.attribute("取费基础金额").value(), "1000");  // the amount divided by the rate
  EXPECT_STREQ(rated.next_sibling().attribute("按费率计取").value(), "false");
  // The rate rows are not written as lines of their own, so only the two bill lines follow each
  // other here.
  EXPECT_TRUE(rated.next_sibling().next_sibling().empty());
}

// An empty grid row is skipped without using up a number, so 水泥 is number 2. The name is split
// into material and model at the blank, "105%" is read as 1.05, and an index that is empty or not
// a number becomes 0.
TEST_F(UnitSection, PriceIndexMethodOfContractorMaterials) {
  qvjsjktest::FillPlainGrid(grids_.FZjzsGrid, {{"钢材 Φ12", "t", "0.2", "105%", "x"}, {}, {"水泥", "t", "0.1", "", "98"}}, 6);
  UnitContext unit = Unit();
  ASSERT_TRUE(WritePriceIndexAdjustment(unit, root_));
  EXPECT_EQ(Texts(root_.child("承包人采购主要材料和设备").child("价格指数差额法")),
            "价格指数差额法明细(序号=1,材料名称=钢材,规格型号=Φ12,单位=t,变值权重=0.2,基本价格指数=1.05,现行价格指数=0);"
            "价格指数差额法明细(序号=2,材料名称=水泥,规格型号=,单位=t,变值权重=0.1,基本价格指数=0,现行价格指数=98)");
}

TEST_F(UnitSection, ALabourRateIsReadOnlyWhenItIsAFiniteNumber) {
  const struct {
    const char* rate;
    bool found;
    const char* written;  // 人工费调整费率
  } cases[] = {{"12%", true, "12"}, {"inf%", false, "0"}, {"-INF", false, "0"}, {"nan", false, "0"}, {"1,000%", false, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    // The pricing program of a bill line is itself a grid, stored as snapshot text in field 20 of
    // that line. Each case fills the bill grid again, so no rate is left over from the case
    // before.
    const QString program = qvjsjktest::SnapshotText({{"A", "定额人工费", "分部分项定额人工费*费率", c.rate, "2.5"}});
    qvjsjktest::FillBillGrid(grids_.FJjbGrid, 3003, {{paQd, -1, {{20, program}}}});
    UnitContext unit = Unit();
    const UnitContext::LabourAdjustment labour = LabourAdjustmentOf(unit, grids_.FJjbGrid, 1);
    EXPECT_EQ(labour.Found, c.found);
    EXPECT_EQ(ShortestText(labour.Rate), QString::fromUtf8(c.written));
  }
}

TEST_F(UnitSection, BillItemsQuotasAndTheirCosts) {
  qvjsjktest::FillBillGrid(
      grids_.FJjbGrid, 3003,
      {{paQd, -1, {{3, "010101001*"}, {4, "挖土方"}, {2001, "0.5"}, {36, "150"}}},  // 0
       {paFy, 0, {{3, "F"}, {4, "计算项"}, {5, "m3"}, {2001, "2.50"}}},           // 1
       {paJs, 0, {{3, "J"}, {4, "费率项"}, {2001, "7"}}},                          // 2
       {paDe, 0, {{3, "1-1"}, {4, "人工挖土"}, {5, "m3"}, {2001, "2.50"}}},        // 3
       {paCl, 3, {{4, "综合工日"}, {5, "工日"}, {6, "50"}, {32, " -"}, {2001, "[1.5]"}}, QStringLiteral("R1")},
       {paCl, 3, {{4, "水"}, {5, "m3"}, {6, "4"}, {32, "-"}}, QStringLiteral("W1")},
       {paQdCs, 0, {{3, "N1"}, {4, "不计入"}, {34, "N"}}},                         // 6
       {paDeCs, 0, {{3, "C1"}, {4, "计入"}, {34, " Y"}}},                          // 7
       {paQd, -1, {{3, "A**"}, {4, "二项"}, {36, "150"}}}});                       // 8
  UnitContext unit = Unit();
  ASSERT_TRUE(WriteBillItems(unit, root_));
  const pugi::xml_node first = root_.child("分部分项清单").child("清单项目");
  const pugi::xml_node second = first.next_sibling("清单项目");
  // one trailing "*" goes, a second stays
  EXPECT_STREQ(first.attribute("项目编码").value(), "010101001");
  EXPECT_STREQ(second.attribute("项目编码").value(), "A*");
  // 150 on a quantity of 0.5 is 300 a unit; a quantity of 0 gives 0
  EXPECT_STREQ(first.child("费用组成").attribute("材料暂估单价").value(), "300");
  EXPECT_STREQ(second.child("费用组成").attribute("材料暂估单价").value(), "0");
  // a fee row keeps its own quantity, a computed fee counts once, "N" measure lines stay out
  const struct {
    // A line that is not a plain quota gets a code made from 自编 and its grid row number, not its
    // own code. The fee at list position 1 is in grid row 2 and becomes 自编2; the measure line at
    // position 7 becomes 自编8. The real quota keeps 1-1.
    const char* code;
    const char* unit;
    const char* quantity;
  } quotas[] = {{"自编2", "项", "2.5"}, {"自编3", "项", "1"}, {"1-1", "m3", "2.5"}, {"自编8", "项", "1"}};
  std::vector<pugi::xml_node> written;
  for (pugi::xml_node quota : first.child("组价内容").children("定额子目")) written.push_back(quota);
  // The check has to stop the test when the counts differ, because the loop uses the same index
  // for both lists.
  ASSERT_EQ(written.size(), std::size(quotas));
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(quotas[i].code);
    EXPECT_STREQ(written[i].attribute("定额编号").value(), quotas[i].code);
    EXPECT_STREQ(written[i].attribute("计量单位").value(), quotas[i].unit);
    EXPECT_STREQ(written[i].attribute("工程量").value(), quotas[i].quantity);
  }
  // only a field 32 of exactly "-" is not priced; a bracketed quantity is its number
  EXPECT_EQ(Texts(written[2].child("工料机组成")),
            "工料机含量(关联材料代码=R1,消耗量=0,数量=1.5,数量计算方式=2,不计价=false);"
            "工料机含量(关联材料代码=W1,消耗量=0,数量=0,数量计算方式=2,不计价=true)");
}

TEST_F(UnitSection, UnitCostSummaryRows) {
  // Positions in these lists count from 0 while fields count from 1, so the category numbers at
  // position 6 are field 7. The grid is filled as a tree, which gives its rows the tree objects
  // that the casts below rely on.
  qvjsjktest::FillPlainGrid(grids_.FybGrid,
                            {{"A", "1 分部分项工程费", "", "", "100", "", "10000"},
                             {"B", "2 安全文明施工费", "A", "", "", "", "9999"},
                             {"C", "3 规费", "A", "5%", "5"},
                             {"C1", "社会保险费", "A", "", "3"},
                             {"", "无变量行"},
                             {"D", "工程造价", "A+B+C", "", "105"}},
                            8, gtTree);
  auto* fees = static_cast<TTreeRowStruc*>(RowAt(grids_.FybGrid, 3));
  auto* insurance = static_cast<TTreeRowStruc*>(RowAt(grids_.FybGrid, 4));
  // Both sides of the link are set by hand, since the plain filling leaves all rows at the top.
  insurance->FParent = fees;
  fees->AddChildren(insurance);
  UnitContext unit = Unit();
  ASSERT_TRUE(WriteUnitCostSummary(unit, root_));
  // 10000 in field 7 makes any row 1001, 9999 keeps its own category; an empty rate is 0; the
  // numbering before the first blank goes; the rows under 规费 are left to the fee-and-tax list; a row without a row
  // variable is not written but counts as a top row
  EXPECT_EQ(Texts(root_.child("单位工程造价汇总")),
            "单位工程造价行(序号=1,排序号=1,行变量=A,项目名称=分部分项工程费,计算公式=,计算公式说明=,费率=0,金额=100,"
            "费用类别=1001,备注=);"
            "单位工程造价行(序号=2,排序号=2,行变量=B,项目名称=安全文明施工费,计算公式=A,计算公式说明=A,费率=0,金额=0,"
            "费用类别=200201,备注=);"
            "单位工程造价行(序号=3,排序号=3,行变量=C,项目名称=规费,计算公式=A,计算公式说明=A,费率=5,金额=5,费用类别=1008,"
            "备注=);"
            "单位工程造价行(序号=4,排序号=5,行变量=D,项目名称=工程造价,计算公式=A+B+C,计算公式说明=A+B+C,费率=0,金额=105,"
            "费用类别=1001,备注=)");
}

// The list starts at the rows for taxes and fees and takes the rows below them along; 分部分项 is not
// written. The rows keep their tree order, and the numbering restarts within a parent, so 城建税 has
// 序号 1 but 排序号 1.1.
TEST_F(UnitSection, FeesAndTaxes) {
  qvjsjktest::FillPlainGrid(grids_.FybGrid,
                            {{"A", "1 分部分项", "", "", "100"},
                             {"B", "2 税金", "A", "3%", "3"},
                             {"B1", "城建税", "A", "", "1"},
                             {"CC", "3 销项增值税", "", "", "9"},
                             {"D", "4 规费", "", "", "8", "", "10000"}},
                            8, gtTree);
  auto* tax = static_cast<TTreeRowStruc*>(RowAt(grids_.FybGrid, 2));
  auto* city = static_cast<TTreeRowStruc*>(RowAt(grids_.FybGrid, 3));
  // This makes 城建税 a part of 税金. Without it the row would be a top row and could not be numbered
  // 1.1.
  city->FParent = tax;
  tax->AddChildren(city);
  UnitContext unit = Unit();
  ASSERT_TRUE(WriteFeesAndTaxes(unit, root_));
  const pugi::xml_node fees = root_.child("规费和税金清单");
  // a two-character code of 销项增值税 sets no tax total; 10000 in field 7 opens no group
  EXPECT_STREQ(fees.attribute("税金合计").value(), "3");
  EXPECT_STREQ(fees.attribute("规费合计").value(), "0");
  EXPECT_EQ(Texts(fees),
            "规费税金费用项(序号=1,排序号=1,行变量=B,名称=税金,计算公式=A,计算公式说明=,费率=3,金额=3,费用类别=1010);"
            "规费税金费用项(序号=1,排序号=1.1,行变量=B1,名称=城建税,计算公式=A,计算公式说明=,费率=0,金额=1,费用类别=);"
            "规费税金费用项(序号=2,排序号=2,行变量=CC,名称=销项增值税,计算公式=,计算公式说明=,费率=0,金额=9,费用类别=)");
}

}  // namespace
}  // namespace qvjsjk
