// The material selection and the material stage dialogs.
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/settlement/uFinishWorkSetCLTCJD.h"
#include "platform/db/MemTable.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QPlainTextEdit>

namespace settle_test {
namespace {

// Both dialogs are driven directly on one contract, k1. The seeded rows give class A and class B
// one adjusted material each and leave C01 to neither, so the same data shows opposite exclusions
// depending on ClassGUID.
class MaterialStagesTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    // Two summary rows of one material (two unit projects), one adjusted elsewhere, one here.
    const auto summary = [](const char* key, const char* code, const char* name, double price) {
      // GGXH and DW are the same for every row made here, so materials differ only by code, name
      // and price. The star and the quote in two names are there for the filter test.
      Insert("CJZDWGLJHZ", {{"GUIDA", key}, {"GUIDD", "k1"}, {"Code", code}, {"Name", name}, {"GGXH", "φ10"},
                            {"DW", "t"}, {"DEJ", 3000}, {"CLDJ", price}, {"IsSel", 0}});
    };
    summary("g1", "C01", "钢筋", 4000);
    summary("g2", "C01", "钢筋", 4000);
    summary("g3", "C02", "水泥*", 500);
    summary("g4", "C03", "砂'子", 80);
    // Belongs to contract k2, so C09 must never turn up in a list queried for k1.
    Insert("CJZDWGLJHZ", {{"GUIDA", "gx"}, {"GUIDD", "k2"}, {"Code", "C09"}, {"Name", "他合同"}});
    // GUIDC ties a quantity to its summary row: 2.5 for g1 and 1.5 for g2, which the selection
    // must add up to 4.0 for C01.
    Insert("FinishWork_JSGLJHZ", {{"GUIDA", "j1"}, {"GUIDC", "g1"}, {"GUIDE", "k1"}, {"SL", 2.5}, {"IsDel", 0}});
    Insert("FinishWork_JSGLJHZ", {{"GUIDA", "j2"}, {"GUIDC", "g2"}, {"GUIDE", "k1"}, {"SL", 1.5}, {"IsDel", 0}});
    Insert("FinishWork_CLTC", {{"GUIDA", "m1"}, {"GUIDB", "classB"}, {"GUIDE", "k1"}, {"IsType", 0}, {"IsDel", 0},
                               {"Code", "C02"}, {"Name", "水泥*"}, {"GGXH", "φ10"}, {"Unit", "t"}});
    Insert("FinishWork_CLTC", {{"GUIDA", "m2"}, {"GUIDB", "classA"}, {"GUIDE", "k1"}, {"IsType", 0}, {"IsDel", 0},
                               {"Code", "C03"}, {"Name", "砂'子"}, {"GGXH", "φ10"}, {"Unit", "t"}});
    // Only class A gets a tree row. The template test needs it, because the new template's key is
    // read back from its MouldGUID.
    Insert("FinishWork_ChildTree", {{"GUIDA", "classA"}, {"IsType", 6}, {"Name", "钢材类"}, {"IsDel", 0}});
  }
  // Renders each row as code, colon, IsSel, Ver: "C03:11" is ticked with Ver 1, "C02:10" ticked
  // with Ver 0. Rows are read by index, so the cursor is not moved and the order of the rows
  // counts in a comparison.
  static QStringList Codes(db::DataSet& d) {
    QStringList codes;
    for (int row = 0; row < d.RecordCount(); ++row)
      codes << d.RowValue(row, d.FieldIndex("Code")).toString() + ":" + d.RowValue(row, d.FieldIndex("IsSel")).toString() +
                   d.RowValue(row, d.FieldIndex("Ver")).toString();
    return codes;
  }
};

TEST_F(MaterialStagesTest, TheSelectionOffersFreeMaterialsAndThoseOfTheClassTicked) {
  TfmFinishWork_SelCLTC d;
  d.ContractGUID = "k1";
  d.ClassGUID = "classA";
  d.QueryUnselected();
  ASSERT_TRUE(d.qryUnSel->Active());
  EXPECT_EQ(Codes(*d.qryUnSel), (QStringList{"C01:00", "C03:00"})) << "C02 is adjusted in another class";
  ASSERT_TRUE(d.qryUnSel->Locate("Code", "C01"));
  EXPECT_DOUBLE_EQ(d.qryUnSel->FieldByName("JSSL").AsFloat(), 4.0) << "one row, the quantities summed";
  EXPECT_DOUBLE_EQ(d.qryUnSel->FieldByName("TJPrice").AsFloat(), 4000);
  db::MemTable materials;
  for (const char* f : {"Code", "Name", "GGXH", "Unit"}) materials.AddFieldDef(f, db::FieldType::Text);
  materials.CreateDataSet();
  materials.Append();
  materials.FieldByName("Code").SetValue("C03");
  materials.FieldByName("Name").SetValue("砂'子");
  materials.FieldByName("GGXH").SetValue("φ10");
  materials.FieldByName("Unit").SetValue("t");
  materials.Post();
  d.MarkSelected(materials);
  // MarkSelected sets both IsSel and Ver on the matching row, whereas ticking through
  // btnSelAllClick leaves Ver at 0.
  EXPECT_EQ(Codes(*d.qryUnSel), (QStringList{"C01:00", "C03:11"}));
  EXPECT_EQ(d.qryUnSel->RecNo(), 1);
}

TEST_F(MaterialStagesTest, TheFilterMatchesTheTypedTextAsAValueAndTicksOnlyTheShownRows) {
  TfmFinishWork_SelCLTC d;
  d.ContractGUID = "k1";
  // Seen from class B the roles swap: C02 is its own and is offered, C03 is taken by class A and
  // missing.
  d.ClassGUID = "classB";
  d.QueryUnselected();
  EXPECT_EQ(d.qryUnSel->RecordCount(), 2);
  // The first argument picks the field searched: 1 the name, 0 the code.
  d.ExecuteFilter(1, "*");
  EXPECT_EQ(Codes(*d.qryUnSel), QStringList{"C02:00"}) << "a star is no wildcard";
  d.ExecuteFilter(1, "'");
  EXPECT_EQ(d.qryUnSel->RecordCount(), 0) << "砂'子 is adjusted in class A";
  d.ExecuteFilter(0, "C0");
  EXPECT_EQ(d.qryUnSel->RecordCount(), 2);
  // "2" finds C02, so the text may stand anywhere in the code. With C01 hidden, selecting all must
  // leave it at 0 once the filter is cancelled.
  d.ExecuteFilter(0, "2");
  d.btnSelAllClick();
  d.CancelFilter();
  EXPECT_EQ(Codes(*d.qryUnSel), (QStringList{"C01:00", "C02:10"}));
}

TEST_F(MaterialStagesTest, AClassWithoutTemplateGetsOneEvenWhenTheStageDialogIsClosed) {
  {
    TfmFinishWorkSetCLTCJD d;
    d.ClassGUID = "classA";
    d.NewTemplateName = "钢材类";
    // Showing the dialog without a TemplateGUID is what creates the template, before any button is
    // pressed.
    d.show();
    ASSERT_FALSE(d.TemplateGUID.isEmpty());
    ASSERT_TRUE(d.BtnAddClick());
    ASSERT_TRUE(d.SetStageName("一期"));
    d.reject();
  }
  // The query has no Where, so a stage row surviving the reject would appear as a second row.
  EXPECT_EQ(Rows("Select Name, Parent, DataID, UseType, IsType From FinishWork_RGFTCMB"),
            (std::vector<QVariantList>{{"钢材类", "00000000", "0000000000000001", 2, 1}}))
      << "the stage was discarded";
  const QString key = Scalar("Select GUIDA From FinishWork_RGFTCMB").toString();
  EXPECT_EQ(Scalar("Select MouldGUID From FinishWork_ChildTree Where GUIDA = 'classA'").toString(), key);
  // Opened again, the template is found, not made twice.
  TfmFinishWorkSetCLTCJD again;
  again.ClassGUID = "classA";
  again.TemplateGUID = key;
  again.NewTemplateName = "钢材类";
  again.show();
  EXPECT_EQ(again.TemplateGUID, key);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB"), 1);
}

TEST_F(MaterialStagesTest, EachStageKeepsItsOwnRemarkAndShare) {
  TfmFinishWorkSetCLTCJD d;
  d.ClassGUID = "classA";
  d.NewTemplateName = "钢材类";
  d.show();
  ASSERT_TRUE(d.BtnAddClick());
  ASSERT_TRUE(d.SetStageName("一期"));
  d.SetStageRemark("第一段");
  d.SetStageShare("40");
  EXPECT_EQ(d.moRemark->toPlainText(), "第一段") << "the memo shows the first stage's remark";
  ASSERT_TRUE(d.BtnAddClick());
  // Emptied so that the next check sees only the message of the refused second add: a new stage
  // cannot be added while the current one has no name.
  shown_.clear();
  EXPECT_FALSE(d.BtnAddClick());
  EXPECT_EQ(shown_, QStringList{"请填写阶段名称！"});
  EXPECT_FALSE(d.SetStageName("一期"));
  ASSERT_TRUE(d.SetStageName("二期"));
  d.SetStageRemark("第二段");
  d.SetStageShare("60");
  // The stage's own DateB is refused as its end.
  EXPECT_FALSE(d.SetStageEnd(d.qrySetCLTC->FieldByName("DateB").AsString()));
  // The second stage is current here, yet the memo still writes to the first: 一期 ends with this
  // text and 二期 keeps 第二段.
  d.moRemark->setPlainText("首段备注");
  ASSERT_TRUE(d.btnApplyClick());
  // A stage's DataID is its template's 16 digits plus an 8-digit running number: 0000000000000001
  // followed by 00000001, then 00000002.
  EXPECT_EQ(Rows("Select Name, Remark, GCLZB, Method, DataID From FinishWork_RGFTCMB Where IsType = 3 Order By SID"),
            (std::vector<QVariantList>{{"一期", "首段备注", 40.0, 1, "000000000000000100000001"},
                                       {"二期", "第二段", 60.0, 1, "000000000000000100000002"}}));
  // This reads the stored SonCount of the template row, not a number of rows; it must agree with
  // the two stages applied.
  EXPECT_EQ(Count("Select SonCount From FinishWork_RGFTCMB Where IsType = 1"), 2);
}

}  // namespace
}  // namespace settle_test
