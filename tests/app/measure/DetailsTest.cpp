// Detail lines of an item in a stage.
#include "MeterageTestProject.h"

#include "app/calc/uExpression.h"
#include "app/measure/uMeterageDetails.h"
#include "app/measure/uMeterageStages.h"
#include "platform/db/MemTable.h"

namespace {

using measure_test::MeterageProject;

class Details : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    InitFunctionTable();
    AddTreeNode("N1", "U1", "", 3, "00000001");
    AddItem("N1", "U1", "I1", 1, 1, "", 12.5, 2);
    AddItem("N1", "U1", "I2", 1, 1, "", 3, QVariant());
    AddStage("N1", "S1", "一期");
    stageRow = AddStageRow("N1", "U1", "I1", "S1", QString(), QVariant(), 1);
    first = AddLine(stageRow, "N1", "U1", "I1", "S1", "1", "1", 2);
    second = AddLine(stageRow, "N1", "U1", "I1", "S1", "2", "2", 3);
    other = AddLine(AddStageRow("N1", "U1", "I2", "S1", QString(), QVariant(), 4), "N1", "U1", "I2", "S1", "5", "5", 5);
  }
  measure::TDetailPlace Place() const { return {"N1", "U1", "I1", "S1", stageRow}; }
  static int Order(qint64 sid) { return Count("Select OrderIndex From MeterageB Where SID=:s", {{"s", sid}}); }
  qint64 stageRow = 0, first = 0, second = 0, other = 0;
};

TEST_F(Details, InsertingBeforeALineMovesEveryLaterRowOfTheTable) {
  const int order = measure::InsertDetailLine(Place(), true, 3);
  EXPECT_EQ(order, 3);
  EXPECT_EQ(Order(first), 2);
  EXPECT_EQ(Order(second), 4);
  EXPECT_EQ(Order(other), 6);  // another item's line moves as well
  EXPECT_EQ(Text("Select Level||'|'||IsType||'|'||ParentSID||'|'||XMGUID||'|'||AttribGUID||'|'||GCGUID From MeterageB "
                 "Where OrderIndex=3"),
            QString("1|0|%1|I1|S1|U1").arg(stageRow));
  EXPECT_EQ(measure::InsertDetailLine(Place(), false, 0), 7);  // after the largest
}

TEST_F(Details, FormulasUseTheirOwnItemsQuantities) {
  QString message;
  EXPECT_TRUE(measure::SetLineFormula(first, "  YSGCL*2+QBGCL ", message)) << message.toStdString();
  EXPECT_EQ(Text("Select JSS||'|'||JieG From MeterageB Where SID=:s", {{"s", first}}), "YSGCL*2+QBGCL|27");
  EXPECT_TRUE(measure::SetLineFormula(other, "YSGCL*2+QBGCL", message));
  EXPECT_EQ(Text("Select JieG From MeterageB Where SID=:s", {{"s", other}}), "6");  // no QBGCL: 0
  // Not read in capitals: the names are not known in small letters.
  EXPECT_FALSE(measure::SetLineFormula(second, "ysgcl*2", message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_FALSE(message.contains(';'));
  EXPECT_EQ(Text("Select JSS||'|'||JieG From MeterageB Where SID=:s", {{"s", second}}), "2|2");
  // Clearing a formula stores an empty formula and 0.
  EXPECT_TRUE(measure::SetLineFormula(second, "   ", message));
  EXPECT_EQ(Text("Select JSS||'|'||JieG From MeterageB Where SID=:s", {{"s", second}}), "|0");
}

TEST_F(Details, LinesFromQuantityRowsFollowThemUntilEditedByHand) {
  Insert("MeterageMXGCL", {{"GUIDA", "M1"}, {"GJName", "梁"}, {"GJGCL", "2.34567"}, {"GJUnit", "m3"}, {"GJLC", "1层"},
                           {"IsSel", 1}, {"HTGUID", "N1"}, {"GCGUID", "U1"}, {"XMGUID", "I1"}, {"GUIDD", "7"}, {"IsDel", 0}});
  Insert("MeterageMXGCLE", {{"GUIDA", "E1"}, {"Name", "柱"}, {"GCL", "4"}, {"Unit", "m"}, {"Address", "A轴"}, {"IsSel", 1},
                            {"ISDEL", 0}});
  db::Query rows(&dmData().ConJS);
  rows.SetSQL("Select * From MeterageMXGCL");
  rows.Open();
  measure::TQuantityRow row;
  ASSERT_TRUE(measure::ReadQuantityRow(rows, 0, row));
  EXPECT_FALSE(measure::ReadQuantityRow(rows, 3, row));
  ASSERT_TRUE(measure::ReadQuantityRow(rows, 0, row));
  measure::ResetOrderIndex();
  EXPECT_TRUE(measure::AddDetailFromQuantity(row, "JGK1", Place()));
  EXPECT_FALSE(measure::AddDetailFromQuantity(row, "JGK1", Place()));  // already in the list
  EXPECT_EQ(Text("Select Name||'|'||JSS||'|'||Units||'|'||JieG||'|'||Adderss||'|'||IsType||'|'||GUIDE||'|'||ParentSID||'|'||"
                 "OrderIndex From MeterageB Where GUIDD='M1'"),
            QString("梁|2.34567|m3|2.346|1层|0|JGK1|%1|6").arg(stageRow));
  rows.SetSQL("Select * From MeterageMXGCLE");
  rows.Open();
  ASSERT_TRUE(measure::ReadQuantityRow(rows, 2, row));
  EXPECT_TRUE(measure::AddDetailFromQuantity(row, "XLS1", Place()));
  EXPECT_EQ(Text("Select Name||'|'||JieG||'|'||Adderss||'|'||IsType From MeterageB Where GUIDD='E1'"), "柱|4|A轴|2");

  const qint64 fromRow = Scalar("Select SID From MeterageB Where GUIDD='M1'").toLongLong();
  measure::SetLineText(fromRow, "Name", "改名");
  EXPECT_TRUE(measure::UnlinkLine(fromRow));
  EXPECT_FALSE(measure::UnlinkLine(fromRow));
  EXPECT_EQ(Text("Select Name||'|'||GUIDD From MeterageB Where SID=:s", {{"s", fromRow}}), "改名|");
  EXPECT_EQ(Text("Select IsSel||'|'||HTGUID||GCGUID||XMGUID From MeterageMXGCL Where GUIDA='M1'"), "0|");
  EXPECT_THROW(measure::SetLineText(fromRow, "GUIDA", "x"), std::exception);

  measure::RemoveDetailOfQuantity("E1");
  EXPECT_EQ(Count("Select IsDel From MeterageB Where GUIDD='E1'"), -1);
}

TEST_F(Details, DeletingALineSetsItsRowFree) {
  Exec("Update MeterageB Set GUIDD='E1' Where SID=:s", {{"s", first}});
  Insert("MeterageMXGCLE", {{"GUIDA", "E1"}, {"IsSel", 1}, {"XMGUID", "I1"}, {"ISDEL", 0}});
  measure::DeleteDetailLine(first);
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", first}}), -1);
  EXPECT_EQ(Text("Select IsSel||XMGUID From MeterageMXGCLE Where GUIDA='E1'"), "0");
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", second}}), 0);
}

}  // namespace
