/*
 * Checks how rows linked by GUIDA and their parent's key in GUIDB turn into groups, nested groups
 * and links of a navigation bar. Rows builds such a table and Shape writes a whole bar as one line
 * of text, so a test can compare the complete tree at once. The keys end up as hints, by which
 * groups and links are found again. LoadModuleNavBar works on the bar registered through
 * SetMainNavBar and reports its clicks through the module's own bar, so tests register local bars
 * and take them out before they are destroyed.
 */
#include <gtest/gtest.h>

#include "GuiTestUtil.h"
#include "app/tools/uNavBarTools.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "tests/support/MemTableRows.h"

namespace {

using widgets::NavBar;
using widgets::NavBarGroup;
using widgets::NavBarItem;

// The columns GUIDA, GUIDB and Name become text and all others integers; each row lists its values
// in the order of fields.
std::unique_ptr<db::MemTable> Rows(const QStringList& fields, const std::vector<QVariantList>& rows) {
  auto table = std::make_unique<db::MemTable>();
  for (const QString& field : fields)
    table->AddFieldDef(field, field == "GUIDA" || field == "GUIDB" || field == "Name" ? db::FieldType::Text
                                                                                     : db::FieldType::Integer);
  table->CreateDataSet();
  testsupport::AppendRows(*table, rows);
  return table;
}

// Groups as "caption[hint](links)" and nested groups in braces.
QString Shape(const NavBarGroup& group) {
  // Links are written first and nested groups after them, whatever their order in the table: a
  // period with sheets appears behind one without, even if its row comes earlier.
  QStringList links;
  for (int i = 0; i < group.ItemCount(); ++i) links << group.Item(i)->Caption();
  QString text = group.Caption() + "(" + links.join(',') + ")";
  for (int i = 0; i < group.GroupCount(); ++i) text += "{" + Shape(*group.Group(i)) + "}";
  return text;
}
QString Shape(const NavBar& bar) {
  QStringList groups;
  for (int i = 0; i < bar.GroupCount(); ++i) groups << Shape(*bar.Group(i));
  return groups.join(' ');
}

// 合同A with two stages, 合同B whose only child is itself, 合同C without children.
std::unique_ptr<db::MemTable> MeasureTree() {
  return Rows({"GUIDA", "GUIDB", "Name"}, {{"A", "", "合同A"},
                                           {"A1", "A", "第1阶段"},
                                           {"A2", "A", "第2阶段"},
                                           {"B", "B", "合同B"},
                                           {"C", "", "合同C"}});
}

TEST(FillTwoLevelNavBar, ParentsBecomeGroupsOfTheirChildrenFromTheCurrentRow) {
  REQUIRE_GUI();
  auto tree = MeasureTree();
  NavBar bar;
  // A group left over from before, which the fill has to remove.
  bar.AddGroup("旧的");
  FillTwoLevelNavBar(*tree, bar);
  EXPECT_EQ(Shape(bar), "合同A(第1阶段,第2阶段)");  // 合同B under itself makes no group
  EXPECT_EQ(bar.Group(0)->Hint(), "A");
  EXPECT_EQ(bar.Group(0)->ImageIndex(), 0);
  EXPECT_EQ(bar.ItemByCaption("第2阶段")->Hint(), "A2");
  EXPECT_EQ(bar.ItemByCaption("第2阶段")->ImageIndex(), 1);

  tree->Locate("GUIDA", "A1");  // rows before the current one are no groups
  FillTwoLevelNavBar(*tree, bar);
  // From A1 on, only 合同B has a child, and that is itself, so no group remains. The group of the
  // first fill is gone as well.
  EXPECT_EQ(Shape(bar), "");
}

TEST(FillTwoLevelNavBar, TheDataSetKeepsItsFilterAndRow) {
  REQUIRE_GUI();
  auto tree = MeasureTree();
  // The hidden row must not become a link, so the fill has to go by the visible rows and still
  // leave filter, switch and position as they are here.
  tree->SetFilter("Name <> '第2阶段'");
  tree->SetFiltered(true);
  tree->Locate("GUIDA", "A");
  NavBar bar;
  FillTwoLevelNavBar(*tree, bar);
  EXPECT_EQ(Shape(bar), "合同A(第1阶段)");  // what the filter shows
  EXPECT_TRUE(tree->Filtered());
  EXPECT_EQ(tree->Filter(), "Name <> '第2阶段'");
  EXPECT_EQ(tree->FieldByName("GUIDA").AsString(), "A");
}

// Contract roots (ProType -1), periods (IsType 0, ProType 0) and sheets below them; 合同乙's periods
// are ticked in a check list (IsControl 1).
std::unique_ptr<db::MemTable> ProgressTree() {
  return Rows({"GUIDA", "GUIDB", "Name", "IsType", "ProType", "IsControl"},
              {{"H1", "", "合同甲", -1, -1, 0},
               {"P1", "H1", "第1期", 0, 0, 0},
               {"S1", "P1", "清单", -1, 1, 0},
               {"S2", "P1", "措施", -1, 2, 0},
               {"P2", "H1", "第2期", 0, 0, 0},
               {"H2", "", "合同乙", -1, -1, 1},
               {"Q1", "H2", "一期", 5, 5, 1},
               {"Q2", "H2", "二期", 5, 5, 1},
               {"X", "", "散行", 0, 3, 0}});
}

TEST(FillProgressNavBar, ContractsPeriodsAndSheetsWithTheirImagesAndLooks) {
  REQUIRE_GUI();
  auto tree = ProgressTree();
  NavBar bar;
  FillProgressNavBar(*tree, bar);
  // 第1期 has sheets and becomes a nested group, while 第2期 has none and stays a link. The periods of
  // 合同乙 go into its check list, so its parentheses are empty. 散行 has no parent but also no ProType
  // -1, so it is not taken for a contract.
  EXPECT_EQ(Shape(bar), "合同甲(第2期){第1期(清单,措施)} 合同乙()");
  NavBarGroup* contract = bar.GroupByHint("H1");
  ASSERT_TRUE(contract);
  EXPECT_EQ(contract->ImageIndex(), 0);          // level 0
  EXPECT_EQ(bar.GroupByHint("P1")->ImageIndex(), -1);  // the period's own image
  EXPECT_EQ(bar.ItemByHint("S1")->ImageIndex(), 1);
  EXPECT_EQ(bar.ItemByHint("S2")->ImageIndex(), 2);
  NavBarItem* empty = bar.ItemByHint("P2");
  EXPECT_EQ(empty->ImageIndex(), -1);
  // A period without sheets is set apart by italics and a colour of its own; the sheet S1 below
  // keeps the upright font.
  EXPECT_TRUE(empty->font().italic());
  EXPECT_EQ(empty->TextColor(), rtl::ToQColor(6579300));
  EXPECT_FALSE(bar.ItemByHint("S1")->font().italic());

  NavBarGroup* checked = bar.GroupByHint("H2");
  ASSERT_TRUE(checked->HasCheckList());
  widgets::CheckListBox* list = checked->CheckList();
  EXPECT_EQ(list->count(), 2);
  // The item's name holds the row's key, not its caption, so a ticked item leads back to its row.
  EXPECT_EQ(list->ItemName(1), "Q2");
  EXPECT_FALSE(list->Checked(0));
  EXPECT_EQ(list->maximumHeight(), 36);  // 18 pixels per item
}

TEST(FillProgressNavBar, ARowUnderItselfOrALoopShowsEachRowOnce) {
  REQUIRE_GUI();
  // The loop runs H, L1, L2 and back to H, and a fill that did not remember the rows already shown
  // would never end. There is no IsControl column here, so the fill must also manage without it.
  auto tree = Rows({"GUIDA", "GUIDB", "Name", "IsType", "ProType"},
                   {{"H", "", "合同", -1, -1}, {"L1", "H", "环一", 3, 3}, {"L2", "L1", "环二", 3, 3},
                    {"H", "L2", "合同副本", 3, 3}, {"S", "S", "自身", -1, -1}, {"S0", "H", "挂", 3, 3}});
  NavBar bar;
  FillProgressNavBar(*tree, bar);
  // The copy of 合同 below 环二 would start the loop again; 自身 has no group to be a link of.
  EXPECT_EQ(Shape(bar), "合同(挂){环一(环二)}");
}

TEST(LoadModuleNavBar, TheMainBarOfTheModuleIsFilledAndTellsTheModulesHandlers) {
  REQUIRE_GUI();
  auto tree = MeasureTree();
  NavBar moduleBar;
  // Without a registered bar the call reports false and fills nothing.
  EXPECT_FALSE(LoadModuleNavBar(*tree, moduleBar, nbMeasure));  // the main window has no bar yet

  NavBar mainBar;
  SetMainNavBar(nbMeasure, &mainBar);
  QStringList clicked;
  // The handler sits on the module's bar although the clicks happen on the main bar;
  // LoadModuleNavBar has to pass them on.
  QObject::connect(&moduleBar, &NavBar::LinkClick, [&](NavBarItem* item) { clicked << item->Hint(); });
  ASSERT_TRUE(LoadModuleNavBar(*tree, moduleBar, nbMeasure));
  // Were the clicks connected a second time, the single click below would be reported as A1 twice.
  ASSERT_TRUE(LoadModuleNavBar(*tree, moduleBar, nbMeasure));  // once more: still one handler
  EXPECT_EQ(Shape(mainBar), "合同A(第1阶段,第2阶段)");
  EXPECT_EQ(Shape(moduleBar), "");
  EXPECT_EQ(mainBar.ActiveGroup(), mainBar.Group(0));
  EXPECT_EQ(mainBar.SelectedItem(), mainBar.ItemByHint("A2"));  // the second link
  mainBar.ItemClicked(mainBar.ItemByHint("A1"));
  EXPECT_EQ(clicked, QStringList{"A1"});

  NavBar reportBar;
  reportBar.AddGroup("报表");
  SetMainNavBar(nbReport, &reportBar);
  // The call still succeeds for the report kind, although it leaves the bar's content untouched.
  EXPECT_TRUE(LoadModuleNavBar(*tree, moduleBar, nbReport));
  EXPECT_EQ(Shape(reportBar), "报表()");  // the report centre's bar is not filled
  // The registration holds plain pointers to local bars, so it is cleared before they go out of
  // scope.
  SetMainNavBar(nbMeasure, nullptr);
  SetMainNavBar(nbReport, nullptr);
}

// The arguments are IsType and ProType, as in the rows of ProgressTree. ProType picks the image
// only when IsType is -1: (-1, 2) gives 2, but (0, 1) gives 0. A contract's (-1, -1) also gives 0,
// and a period's (0, 0) gives -1.
TEST(ProgressNavImageIndex, RowKinds) {
  EXPECT_EQ(ProgressNavImageIndex(-1, 1), 1);
  EXPECT_EQ(ProgressNavImageIndex(-1, 2), 2);
  EXPECT_EQ(ProgressNavImageIndex(0, 0), -1);
  EXPECT_EQ(ProgressNavImageIndex(-1, -1), 0);
  EXPECT_EQ(ProgressNavImageIndex(0, 1), 0);
}

}  // namespace
