// Bill rows added, inserted, edited and deleted through the bill menu of a sheet.
#include "MeterageTestProject.h"

#include "app/measure/uFmeMeterageQD.h"
#include "app/measure/uMeterageModify.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

using measure_test::MeterageProject;
using measure_test::Typed;

class BillRows : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    AddTreeNode("G3P", "U1", "", 3, "00000001");
    AddStage("G3P", "S1", "一期");
    AddStage("G3P", "S2", "二期");
    AddStage("G3P", "S3", "三期");
    sheet.QDType = 1;
    sheet.SetContract("G3P");
    sheet.LoadItems("U1");
  }
  static widgets::DialogAnswer Item(const char* code, const char* name) {
    return widgets::DialogAnswer::Drive([code, name](QDialog& dialog) {
      auto& modify = dynamic_cast<TMeterageModify&>(dialog);
      modify.edtCode->setText(code);
      modify.edtName->setText(QString::fromUtf8(name));
      modify.edtQBGCL->setText("1.234567");
      return int(QDialog::Accepted);
    });
  }
  QStringList Rows() {
    return Column("Select Name||'|'||ProID||'|'||Level||'|'||OrderIndex||'|'||IFNULL(GUIDD,'') From MeterageA Where IsDel=0 "
                  "Order By OrderIndex");
  }
  void Focus(const char* name) { ASSERT_TRUE(sheet.qryList.Locate("Name", QString::fromUtf8(name))); }
  QString Key(const char* name) { return Text("Select GUIDC From MeterageA Where Name=:n", {{"n", QString::fromUtf8(name)}}); }
  widgets::DialogHook hook;
  TFmeMeterageFBFX sheet;
};

TEST_F(BillRows, AddsBesideBelowAndBefore) {
  // An empty sheet: every add entry appends a top-level row.
  hook.Push(Typed("土方", nullptr));
  sheet.AddRow(false, false, true);
  EXPECT_EQ(Rows(), QStringList{"土方|0|0|0|"});
  sheet.pmQDListPopup();
  EXPECT_TRUE(sheet.N14->isEnabled());
  hook.Push(Item("010101", "挖土"));
  Focus("土方");
  sheet.AddRow(true, false, false);  // a child item of the heading
  const QString heading = Key("土方");
  EXPECT_EQ(Rows(), (QStringList{"土方|0|0|0|", "挖土|1|1|1|" + heading}));
  // Three stages: three stage rows.
  EXPECT_EQ(Column("Select Adderss||'|'||JieG||'|'||IsType||'|'||Level||'|'||ParentSID From MeterageB Where XMGUID="
                   "(Select GUIDA From MeterageA Where Name='挖土') Order By Adderss"),
            (QStringList{"一期|0|1|0|0", "三期|0|1|0|0", "二期|0|1|0|0"}));
  EXPECT_DOUBLE_EQ(Number("Select QBGCL From MeterageA Where Name='挖土'"), 1.235);
  // An item offers no child entries.
  Focus("挖土");
  sheet.pmQDListPopup();
  EXPECT_FALSE(sheet.N14->isEnabled());
  EXPECT_FALSE(sheet.N17->isEnabled());
  EXPECT_TRUE(sheet.N19->isEnabled());
  // Inserted before the item: it takes the item's place, the later rows of the sheet move up.
  Insert("MeterageA", {{"GUIDA", "other"}, {"GUIDB", "U9"}, {"QDType", 1}, {"OrderIndex", 1}, {"IsDel", 0}, {"Name", "别处"}, {"ProID", 0}, {"Level", 0}});
  hook.Push(Item("010102", "回填"));
  sheet.AddRow(true, true, true);
  EXPECT_EQ(Rows(), (QStringList{"土方|0|0|0|", "别处|0|0|1|", "回填|1|1|1|" + heading, "挖土|1|1|2|" + heading}));
  EXPECT_EQ(sheet.qryList.FieldByName("Name").AsString(), "回填");
  // A cancelled dialog or an empty name adds nothing.
  hook.Push(widgets::DialogAnswer::Reject());
  sheet.AddRow(true, true, false);
  hook.Push(Typed("   "));
  sheet.AddRow(false, true, false);
  EXPECT_EQ(Rows().size(), 4);
}

TEST_F(BillRows, EditingAndDeleting) {
  hook.Push(Typed("土方")).Push(Item("1", "挖土")).Push(Item("2", "回填")).Push(Typed("其他"));
  sheet.AddRow(false, true, false);
  Focus("土方");
  sheet.AddRow(true, false, false);
  Focus("挖土");
  sheet.AddRow(true, true, false);
  Focus("土方");
  sheet.AddRow(false, true, false);
  ASSERT_EQ(Rows().size(), 4);

  // A heading is renamed; the same name in other letter case is no change.
  Focus("土方");
  QStringList seen;
  hook.Push(Typed("土方工程", &seen));
  sheet.mniEditDLClick();
  EXPECT_EQ(seen.value(0), "段落|输入新的名称|土方");
  EXPECT_EQ(Count("Select Count(*) From MeterageA Where Name='土方工程'"), 1);
  // An item through the dialog.
  Focus("回填");
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& modify = dynamic_cast<TMeterageModify&>(dialog);
    EXPECT_EQ(modify.lblTitle->text(), "编辑");
    EXPECT_EQ(modify.edtCode->text(), "2");
    modify.edtUnit->setText("m3");
    return int(QDialog::Accepted);
  }));
  sheet.mniEditDLClick();
  EXPECT_EQ(Text("Select Unit From MeterageA Where Name='回填'"), "m3");

  // Deleting the heading takes its items and their stage rows.
  Focus("土方工程");
  answer_ = 1;
  sheet.N21Click();
  EXPECT_EQ(shown_.last(), "确认删除 土方工程 ?");
  EXPECT_EQ(Rows(), QStringList{"其他|0|0|3|"});
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where IsDel=0"), 0);
  EXPECT_EQ(sheet.qryList.FieldByName("Name").AsString(), "其他");
  // The only row: none is current afterwards.
  sheet.N21Click();
  EXPECT_TRUE(sheet.qryList.IsEmpty());
  EXPECT_EQ(sheet.CurrentItemGUID, "");
}

}  // namespace
