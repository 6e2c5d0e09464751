// The stage ratio dialogs: the templates in use on a labour sheet, the stages of a material
// template, and the ratios the callers take.
#include "app/settlement/uFinishWorkStageRatios.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

// Runs the two stage ratio dialogs against FinishWork_RGFTCMB, with an in-memory table in place of
// the labour sheet. SetUp stores the stages under their templates and gives that table its
// columns; Row then adds sheet rows. The labour dialog gets the table through Init, the material
// dialog a TemplateGUID before it is shown, and Column reads back what their tables hold.
class StageRatiosTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    // Stages of three owners lie in the same table, so a dialog that did not select by GUIDB would
    // list foreign names.
    for (const auto& [key, owner, name] : {std::tuple{"S1", "T1", "一期"}, std::tuple{"S2", "T1", "二期"},
                                           std::tuple{"S3", "T2", "甲"}, std::tuple{"S4", "M1", "材料一期"}})
      Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"GUIDB", owner}, {"IsType", 3}, {"IsDel", 0}, {"Name", name}});
    // IsDel = -1 marks a stage as deleted. It belongs to T1, whose list must stay 一期, 二期.
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "S5"}, {"GUIDB", "T1"}, {"IsType", 3}, {"IsDel", -1}, {"Name", "删"}});
    for (const char* f : {"MoBanGUID", "Mould"}) rows.AddFieldDef(f, db::FieldType::Text);
    rows.AddFieldDef("ProID", db::FieldType::Integer);
    rows.CreateDataSet();
  }
  void Row(int kind, const char* key, const char* name) {
    rows.Append();
    rows.FieldByName("ProID").SetValue(kind);
    rows.FieldByName("MoBanGUID").SetValue(key);
    rows.FieldByName("Mould").SetValue(name);
    rows.Post();
  }
  // Reads by row index instead of stepping through the rows, so the values come out in the table's
  // own order.
  static QStringList Column(db::DataSet& d, const char* field) {
    QStringList values;
    for (int row = 0; row < d.RecordCount(); ++row) values << d.RowValue(row, d.FieldIndex(field)).toString();
    return values;
  }
  db::MemTable rows;
};

TEST_F(StageRatiosTest, TheLabourDialogListsEachTemplateOnceInFirstUseOrder) {
  Row(1, "T2", "模板二");
  Row(1, "T1", "模板一");
  Row(1, "T2", "模板二");
  Row(0, "T3", "分部");   // a heading row
  Row(1, " ", "模板空");  // no key
  Row(1, "T4", "");       // no name
  // This filter lets only the heading row through. Init has to see past it to find T2 and T1, and
  // must leave it switched on.
  rows.SetFilter("ProID = 0");
  rows.SetFiltered(true);
  TfmFinishWorkSetRGBL d;
  d.Init(rows);
  EXPECT_EQ(Column(d.kmtTree, "GUIDA"), (QStringList{"T2", "T1"})) << "the sheet's filter aside";
  EXPECT_TRUE(rows.Filtered());
  // T2 comes first in the tree, so its stage is listed without a click.
  EXPECT_EQ(Column(d.kmtTabView, "JD"), QStringList{"甲"});
  ASSERT_TRUE(d.kmtTree.Locate("GUIDA", "T1"));
  d.trMobanClick();
  EXPECT_EQ(Column(d.kmtTabView, "JD"), (QStringList{"一期", "二期"})) << "live stages only";
  // An unticked stage is no ratio, even with one typed.
  d.kmtTabView.First();
  d.kmtTabView.Edit();
  d.kmtTabView.FieldByName("IsSel").SetValue(1);
  d.kmtTabView.FieldByName("ZB").SetValue(33.3333);
  // The first row is left while still in edit, without a Post. Its tick and 33.3333 must survive
  // the move.
  d.kmtTabView.Next();
  d.kmtTabView.Edit();
  d.kmtTabView.FieldByName("ZB").SetValue(50);
  d.kmtTabView.Post();
  // The result is keyed by the stage's GUIDA. S2 has 50 typed but no tick, so S1 remains alone.
  const QHash<QString, double> ratios = d.TickedRatios();
  EXPECT_EQ(ratios.size(), 1);
  EXPECT_DOUBLE_EQ(ratios.value("S1"), 33.3333);
}

TEST_F(StageRatiosTest, RowsWithoutTemplatesGiveAnEmptyTreeAndList) {
  Row(1, "", "");
  TfmFinishWorkSetRGBL d;
  d.Init(rows);
  EXPECT_EQ(d.kmtTree.RecordCount(), 0);
  EXPECT_EQ(d.kmtTabView.RecordCount(), 0);
  EXPECT_TRUE(d.TickedRatios().isEmpty());
}

TEST_F(StageRatiosTest, TheMaterialDialogShowsTheClassTemplatesStages) {
  TfmFinishWorkSelCLBL d;
  // The key must be set before show, which reads the stages.
  d.TemplateGUID = "M1";
  d.show();
  EXPECT_EQ(Column(d.kmtTabView, "JD"), QStringList{"材料一期"});
  EXPECT_EQ(Column(d.kmtTabView, "GUIDB"), QStringList{"M1"});
  TfmFinishWorkSelCLBL none;
  none.show();
  EXPECT_EQ(none.kmtTabView.RecordCount(), 0) << "a class without template";
}

}  // namespace
}  // namespace settle_test
