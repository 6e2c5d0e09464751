/*
 * Covers the window helpers: where a menu opens beside an edit, the look of disabled skin buttons,
 * the switch between formula and hand pricing in a measure-fee row, and the spreading of ticks
 * through a tree kept in a table. The button tests need a GUI; the table tests build a small
 * MemTable, call the helper and compare field texts or a string of ticks.
 */
#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

#include "GuiTestUtil.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/SkinToolButton.h"

namespace {

TEST(PopupMenuBesideEdit, OpensFivePixelsLeftOfTheRightEdgeAtTheMiddle) {
  // x is 100 + 80 - 5 = 175 and y is 200 + 21 / 2 = 210 in whole numbers. QRect::right() would
  // give 179 as the edge, one less than left plus width.
  EXPECT_EQ(PointBesideEdit(QRect(100, 200, 80, 21)), QPoint(175, 210));
  EXPECT_EQ(PointBesideEdit(QRect(0, 0, 10, 4)), QPoint(5, 2));
}

TEST(SetSkinToolButtonDisabled, NameColourAndStateFollowTheFlag) {
  REQUIRE_GUI();
  widgets::SkinToolButton button;
  button.SetImageName("新增");
  // Called twice because the state is written into the image name: a second call must not append
  // the suffix again.
  SetSkinToolButtonDisabled(button, true);
  SetSkinToolButtonDisabled(button, true);
  EXPECT_EQ(button.ImageName(), "新增不可用");  // once
  EXPECT_EQ(button.FontColor(), QColor(170, 183, 198));
  EXPECT_FALSE(button.isEnabled());
  SetSkinToolButtonDisabled(button, false);
  EXPECT_EQ(button.ImageName(), "新增");
  EXPECT_EQ(button.FontColor(), QColor(Qt::black));
  EXPECT_TRUE(button.isEnabled());
}

TEST(GreyDisabledToolButtons, EveryDisabledButtonAtAnyDepth) {
  REQUIRE_GUI();
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* inner = new QWidget(panel);
  auto* deep = new widgets::SkinToolButton(inner);
  deep->SetImageName("删除");
  // Only the state is set here; name and colour are still those of an enabled button until the
  // sweep below.
  deep->setEnabled(false);
  auto* live = new widgets::SkinToolButton(&window);
  live->SetImageName("编辑");
  GreyDisabledToolButtons(window);
  EXPECT_EQ(deep->ImageName(), "删除不可用");
  EXPECT_EQ(deep->FontColor(), QColor(170, 183, 198));
  EXPECT_EQ(live->ImageName(), "编辑");
}

// Builds a one-row table with just the given fields. Names ending in "Reckon" become integers and
// stay unset; the others are texts filled with an old value, so a field the helper left alone can
// be told from one it emptied.
std::unique_ptr<db::MemTable> MeasureRow(const QStringList& fields) {
  auto table = std::make_unique<db::MemTable>();
  for (const QString& field : fields)
    table->AddFieldDef(field, field.endsWith("Reckon") ? db::FieldType::Integer : db::FieldType::Text);
  table->CreateDataSet();
  table->Append();
  for (int i = 0; i < table->FieldCount(); ++i)
    if (table->Fields(i).DataType() == db::FieldType::Text) table->Fields(i).SetValue("旧值");
  table->Post();
  return table;
}

QString Value(const db::DataSet& table, const char* field) { return table.FieldByName(field).AsString(); }

TEST(SetMeasureFeeCalcMode, FormulaOrHandPricingOfEachSide) {
  const QStringList sdFields{"SDReckon", "AQWMSGF_Reckon", "SDGCL", "SDUnit", "SDPrice", "SDHJ", "SDZHDJ", "SDZHHJ",
                             "SSGCL", "GCL"};
  auto row = MeasureRow(sdFields);
  // The second argument picks the side, here 2 for the SD fields. The third is the mode: 0 prices
  // by formula and sets the Reckon fields to 1, another value prices by hand and sets them to 0.
  SetMeasureFeeCalcMode(*row, 2, 0, false);
  EXPECT_EQ(row->State(), db::DataSetState::Browse);  // posted
  EXPECT_EQ(Value(*row, "SDReckon"), "1");
  EXPECT_EQ(Value(*row, "AQWMSGF_Reckon"), "1");
  EXPECT_EQ(Value(*row, "SDGCL"), "定额人工费合价*费率");
  EXPECT_EQ(Value(*row, "SDUnit"), "<费率>");
  for (const char* emptied : {"SDPrice", "SDHJ", "SDZHDJ", "SDZHHJ"}) EXPECT_TRUE(row->FieldByName(emptied).IsNull()) << emptied;
  EXPECT_EQ(Value(*row, "SSGCL"), "旧值");  // the other side
  EXPECT_EQ(Value(*row, "GCL"), "旧值");

  SetMeasureFeeCalcMode(*row, 2, 1, false);
  EXPECT_EQ(Value(*row, "SDReckon"), "0");
  EXPECT_EQ(Value(*row, "SDGCL"), "");
  EXPECT_EQ(Value(*row, "SDUnit"), "");
  // Mode 7 acts like 1. The call before had emptied SDGCL, so with the last argument true the
  // formula text is written anew, not merely left standing.
  SetMeasureFeeCalcMode(*row, 2, 7, true);  // by hand, keeping the formula
  EXPECT_EQ(Value(*row, "SDReckon"), "0");
  EXPECT_EQ(Value(*row, "SDGCL"), "定额人工费合价*费率");
  EXPECT_EQ(Value(*row, "SDUnit"), "");
}

TEST(SetMeasureFeeCalcMode, TheRowsOwnFieldsWithoutAPrefix) {
  auto row = MeasureRow({"AQWMSGF_Reckon", "GCL", "Unit", "ZHDJ", "ZHHJ", "Price", "HJ", "SSGCL"});
  // Side 0 uses the names without a prefix. The row has no field "Reckon", and that must not stop
  // the call.
  SetMeasureFeeCalcMode(*row, 0, 0, false);
  EXPECT_EQ(Value(*row, "AQWMSGF_Reckon"), "1");
  EXPECT_EQ(Value(*row, "GCL"), "定额人工费合价*费率");
  EXPECT_EQ(Value(*row, "Unit"), "<费率>");
  EXPECT_TRUE(row->FieldByName("ZHDJ").IsNull());
  EXPECT_TRUE(row->FieldByName("ZHHJ").IsNull());
  EXPECT_EQ(Value(*row, "Price"), "旧值");  // the row's own price is not a measure-fee figure
  EXPECT_EQ(Value(*row, "HJ"), "旧值");
  EXPECT_EQ(Value(*row, "SSGCL"), "旧值");
  SetMeasureFeeCalcMode(*row, 1, 1, false);  // the submitted side: this row has none of its fields
  EXPECT_EQ(Value(*row, "AQWMSGF_Reckon"), "0");
  EXPECT_EQ(Value(*row, "SSGCL"), "");
}

// 1 > 11 > 111, 112; 1 > 12; 2 > 21. Ticks as given.
std::unique_ptr<db::MemTable> TickTree(const QList<int>& ticks) {
  auto table = std::make_unique<db::MemTable>();
  table->AddFieldDef("GUIDA", db::FieldType::Text);
  table->AddFieldDef("GUIDB", db::FieldType::Text);
  table->AddFieldDef("IsSel", db::FieldType::Integer);
  table->CreateDataSet();
  // Key and parent, each parent ahead of its children. The digits in the tick strings below follow
  // this order: 1, 11, 111, 112, 12, 2, 21.
  const char* rows[][2] = {{"1", ""}, {"11", "1"}, {"111", "11"}, {"112", "11"}, {"12", "1"}, {"2", ""}, {"21", "2"}};
  for (int i = 0; i < 7; ++i) {
    table->Append();
    table->Fields(0).SetValue(rows[i][0]);
    table->Fields(1).SetValue(rows[i][1]);
    table->Fields(2).SetValue(ticks.value(i));
    table->Post();
  }
  table->First();
  return table;
}

// Joins the IsSel values of all rows in table order. The filter is switched off and stays off, so
// a test that checks the filter must do so before calling this.
QString Ticks(db::DataSet& table) {
  table.SetFiltered(false);
  QString ticks;
  for (int row = 0; row < table.RecordCount(); ++row) ticks += table.RowValue(row, 2).toString();
  return ticks;
}

TEST(PropagateIsSel, DownTicksEveryDescendant) {
  auto tree = TickTree({0, 0, 0, 0, 0, 0, 0});
  // The last argument 1 means downwards: the value goes to the children of "1" and on to theirs,
  // here 11, 111, 112 and 12.
  PropagateIsSelInMemTable(*tree, "1", "GUIDA", "GUIDB", 1, 1);
  EXPECT_EQ(Ticks(*tree), "0111100");  // the key's own row is the caller's
  // Clears 111 and 112 only; 11 is now the starting key and keeps its tick, and 12 lies outside
  // its branch.
  PropagateIsSelInMemTable(*tree, "11", "GUIDA", "GUIDB", 0, 1);
  EXPECT_EQ(Ticks(*tree), "0100100");
}

TEST(PropagateIsSel, UpRecountsEachAncestor) {
  // 111 and 112 were unticked: 11 follows, then 1 (12 is unticked too); 2 stays.
  auto tree = TickTree({1, 1, 0, 0, 0, 1, 1});
  // Upwards the starting key is itself recounted from its children, so it names the parent of the
  // changed rows and not a changed row.
  PropagateIsSelInMemTable(*tree, "11", "GUIDA", "GUIDB", 1, 2);
  EXPECT_EQ(Ticks(*tree), "0000011");
  auto ticked = TickTree({0, 0, 0, 1, 0, 0, 0});
  PropagateIsSelInMemTable(*ticked, "11", "GUIDA", "GUIDB", 0, 2);  // the value is not used upwards
  // One ticked child is enough: 112 ticks 11, and 11 ticks 1 although 12 is not ticked.
  EXPECT_EQ(Ticks(*ticked), "1101000");
}

TEST(PropagateIsSel, AllRowsWhateverTheFilterWhichComesBackWithTheRow) {
  auto tree = TickTree({0, 0, 0, 0, 0, 0, 0});
  // The filter leaves only the roots 1 and 2 visible, so the rows to be ticked are all hidden when
  // the call starts.
  tree->SetFilter("GUIDB = ''");
  tree->SetFiltered(true);
  tree->Locate("GUIDA", "2");
  // The argument order of the windows that pass the mode first.
  PropagateIsSelInMemTable(*tree, "1", "GUIDA", 1, 1, "GUIDB");
  EXPECT_TRUE(tree->Filtered());
  EXPECT_EQ(tree->Filter(), "GUIDB = ''");
  // These checks come before Ticks, which would switch the filter off.
  EXPECT_EQ(tree->RecordCount(), 2);
  EXPECT_EQ(tree->FieldByName("GUIDA").AsString(), "2");
  EXPECT_EQ(Ticks(*tree), "0111100");
}

TEST(PropagateIsSel, ALoopInTheParentLinksEnds) {
  auto table = std::make_unique<db::MemTable>();
  table->AddFieldDef("GUIDA", db::FieldType::Text);
  table->AddFieldDef("GUIDB", db::FieldType::Text);
  table->AddFieldDef("IsSel", db::FieldType::Integer);
  table->CreateDataSet();
  // A and B are each other's parent and C is its own, so a walk that did not remember its visited
  // rows would not end in either direction.
  for (auto [key, parent] : {std::pair{"A", "B"}, std::pair{"B", "A"}, std::pair{"C", "C"}}) {
    table->Append();
    table->Fields(0).SetValue(key);
    table->Fields(1).SetValue(parent);
    table->Fields(2).SetValue(0);
    table->Post();
  }
  PropagateIsSelInMemTable(*table, "A", "GUIDA", "GUIDB", 1, 1);
  // B is ticked as the child of A. A comes up again as the child of B but stays unticked, being
  // the starting key.
  EXPECT_EQ(Ticks(*table), "010");
  PropagateIsSelInMemTable(*table, "C", "GUIDA", "GUIDB", 1, 2);
  EXPECT_EQ(Ticks(*table), "010");
  PropagateIsSelInMemTable(*table, "A", "GUIDA", "GUIDB", 0, 2);
  // A is recounted from B, which is ticked, and then B from A; the walk stops when it is back at
  // A.
  EXPECT_EQ(Ticks(*table), "110");
}

}  // namespace
