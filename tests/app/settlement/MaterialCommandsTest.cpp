// The material adjustment commands of the settlement window: classes added, refused and deleted,
// materials taken from the selection and dropped again, the stage rebuild, ratios and risk band.
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "platform/widgets/Dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

// Fixture with one material class, 钢材, under the root and a stage template M1 tied to it, with
// stages of 40 and 60 percent. Most tests pick materials for that class with Select and then
// compare the window's query with the table.
class MaterialCommandsTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    // Price and risk ratio have more decimals than the formats are expected to keep, so the tests
    // can tell a rounded copy from a raw one.
    Insert("CJZDWZZXXCE", {{"GUIDA", "e1"}, {"GUIDD", "c1"}, {"GLCLCode", "C001"}, {"GGXH", "HRB400"}, {"Unit", "t"},
                           {"JZPrice", 3900.456}, {"FXXS", 5.123456}});
    Open(Node("c1", nkBill));
    Open(Node("c1", nkMaterial));
    TfmFinishWorkMain& w = Window();
    // HasRoot also puts the cursor on the root, and the next line reads the root's key from there.
    ASSERT_TRUE(HasRoot());
    root = w.qryChildTreeC->FieldByName("GUIDA").AsString();
    // The name is given with blanks on both sides and looked up without them just below, so this
    // also checks that AddMaterialClass trims it.
    ASSERT_TRUE(w.AddMaterialClass(" 钢材 ", root, Node("c1", nkMaterial)));
    steel = Scalar("Select GUIDA From FinishWork_ChildTree Where Name = '钢材' And IsType = 6").toString();
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "M1"}, {"IsType", 1}, {"UseType", 2}, {"IsDel", 0}, {"Name", "钢材"},
                                  {"DataID", "0000000000000001"}});
    Stage("MS1", "一期", 40);
    Stage("MS2", "二期", 60);
    // MouldGUID ties the class to template M1, which is where its materials get their stages. It
    // is set by SQL, so Choose follows to load the tree again with the new value.
    Exec("Update FinishWork_ChildTree Set MouldGUID = 'M1' Where GUIDA = :k", {{"k", steel}});
    Choose(steel);
  }
  // IsDel 7 marks the root row. It counts as live in the checks for IsDel >= 0, but the edit and
  // delete commands refuse it. A hit leaves the cursor on the root.
  bool HasRoot() { return Window().qryChildTreeC->Locate("IsDel", 7); }
  // Adds a stage to template M1. The share is a percentage of the material's quantity and becomes
  // ZBXS of the stage rows made from it.
  static void Stage(const char* key, const char* name, double share) {
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"GUIDB", "M1"}, {"IsType", 3}, {"UseType", 2}, {"IsDel", 0},
                                  {"Name", name}, {"GCLZB", share}, {"Method", 1}});
  }
  // Loads the tree before searching, so classes added or changed by SQL are found, and then runs
  // the click handler, as the selection of a class would.
  void Choose(const QString& cls) {
    TfmFinishWorkMain& w = Window();
    w.LoadCLTCClassTree();
    ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", cls));
    w.tvCLClassClick();
  }
  // The selection as the dialog gives it, with the materials of the codes ticked.
  void Select(const QStringList& ticked) {
    TfmFinishWorkMain& w = Window();
    TfmFinishWork_SelCLTC d;
    d.ContractGUID = "c1";
    d.ClassGUID = steel;
    // The list is filled for the contract first, and then the materials already in the sheet are
    // marked. The loop replaces every mark, so the argument is the whole selection and not an
    // addition to it: Select({}) unticks everything.
    d.QueryUnselected();
    d.MarkSelected(*w.qryCLTC);
    for (d.qryUnSel->First(); !d.qryUnSel->Eof(); d.qryUnSel->Next()) {
      d.qryUnSel->Edit();
      d.qryUnSel->FieldByName("IsSel").SetValue(ticked.contains(d.qryUnSel->FieldByName("Code").AsString()) ? 1 : 0);
      d.qryUnSel->Post();
    }
    // Takes the ticks over into the loaded sheet: ticked materials are added with their stages,
    // unticked ones go. The save after it is what lets the tests check the result by SQL.
    w.TakeSelectedMaterials(*d.qryUnSel);
    ASSERT_TRUE(w.ZCSaveData(w.qryCLTC, "FinishWork_CLTC"));
  }
  // Counts the class's rows that are not deleted, stages included, since these carry the class key
  // in GUIDB too. The extra condition is appended to the statement, so "1 = 1" asks for no further
  // limit.
  int Live(const QString& extra) {
    return Count("Select Count(*) From FinishWork_CLTC Where GUIDB = :k And IsDel >= 0 And " + extra, {{"k", steel}});
  }
  QString root, steel;
};

TEST_F(MaterialCommandsTest, ClassesAreAddedOnceRefusedUnderMaterialsAndTheRootStays) {
  TfmFinishWorkMain& w = Window();
  // The money twin in FYHZ has the same key as the class and IsType 6, which is how the two are
  // found together.
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDA = :k And IsType = 6 And IsDel = 0", {{"k", steel}}), 1);
  EXPECT_FALSE(w.AddMaterialClass("钢材", root, Node("c1", nkMaterial))) << "a duplicate pick is skipped";
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '钢材' And IsDel >= 0"), 1);
  ASSERT_TRUE(HasRoot());
  // HasRoot has just put the cursor on the root, and this check and the two refused commands below
  // all work on that row.
  EXPECT_TRUE(w.MaterialClassIsGroup());
  shown_.clear();
  w.actCLTCClassEditExecute();
  w.actCLTCClassDelExecute();
  EXPECT_EQ(shown_, (QStringList{"系统数据，不能编辑。", "系统数据，不能删除。"}));
  EXPECT_EQ(w.qryChildTreeC->FieldByName("IsDel").AsInteger(), 7);
  // A class holding materials takes no sub-class.
  Choose(steel);
  EXPECT_FALSE(w.MaterialClassIsGroup());
  Select({"C001"});
  shown_.clear();
  w.actCLTCClassAddExecute();
  EXPECT_EQ(shown_, QStringList{"分类[钢材]已经导入材料数据，不允许分类！"});
  w.actCLTCClassDelExecute();
  EXPECT_EQ(shown_.last(), "材料分类存在调差材料明细，不能删除。");
  // A parent class is no leaf and cannot go while it has children.
  ASSERT_TRUE(w.AddMaterialClass("螺纹钢", steel, Node("c1", nkMaterial)));
  Choose(steel);
  EXPECT_TRUE(w.MaterialClassIsGroup());
  w.actCLTCClassDelExecute();
  EXPECT_EQ(shown_.last(), "材料分类存在子级，不能删除。");
}

TEST_F(MaterialCommandsTest, ADeletedClassTakesItsMoneyTwinAndTemplate) {
  TfmFinishWorkMain& w = Window();
  shown_.clear();
  w.actCLTCClassDelExecute();
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  // Count returns the first value of the statement, so here it gives the IsDel mark itself, -1,
  // and not a number of rows. The class and its twin are marked and stay in their tables.
  EXPECT_EQ(Count("Select IsDel From FinishWork_ChildTree Where GUIDA = :k", {{"k", steel}}), -1);
  EXPECT_EQ(Count("Select IsDel From FYHZ Where GUIDA = :k And IsType = 6", {{"k", steel}}), -1);
  // Template M1 and its stages MS1 and MS2 are in the same table, so zero live rows means that all
  // three went with the class.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB Where IsDel >= 0"), 0);
}

TEST_F(MaterialCommandsTest, ChosenMaterialsComeWithStagesAndGoAndComeBack) {
  TfmFinishWorkMain& w = Window();
  Select({"C001"});
  // The quantity is added up over the contract's settled resource rows with this code, because a
  // material stands for all of the contract and not for one unit.
  const double settled = Number("Select Total(j.SL) From FinishWork_JSGLJHZ j Join CJZDWGLJHZ g On g.GUIDA = j.GUIDC "
                                "Where g.Code = 'C001' And g.GUIDD = 'c1'");
  const auto material = Rows("Select Code, JSGS, FXXS, ProID, ColorID, JSSL, SonCount, MoBanGUID From FinishWork_CLTC "
                             "Where GUIDB = :k And IsType = 0",
                             {{"k", steel}});
  ASSERT_EQ(material.size(), 1u);
  // The material's own FXXS is 5.0, unlike its stages, which get the rounded 5.123456 of the
  // evaluated row. SonCount 2 matches the two stages of template M1.
  EXPECT_EQ(material[0], (QVariantList{"C001", "按风险系数计算", 5.0, 3, 1, settled, 2, "M1"}));
  const auto stage = Rows("Select Name, ZBXS, TBDJ, JPrice, FXXS, ZBSL From FinishWork_CLTC Where GUIDB = :k And "
                          "IsType = 1 Order By DataID",
                          {{"k", steel}});
  ASSERT_EQ(stage.size(), 2u);
  EXPECT_EQ(stage[0].value(0).toString(), "一期");
  EXPECT_DOUBLE_EQ(stage[0].value(1).toDouble(), 40);
  EXPECT_DOUBLE_EQ(stage[0].value(2).toDouble(), 4000.5) << "the bid price";
  EXPECT_DOUBLE_EQ(stage[0].value(3).toDouble(), RoundByFormat2(3900.456)) << "the evaluated base price";
  EXPECT_DOUBLE_EQ(stage[0].value(4).toDouble(), RoundByFormat4(5.123456));
  // The second stage has 60 percent of the settled quantity, rounded in the quantity format.
  EXPECT_NEAR(stage[1].value(5).toDouble(), RoundByFormat1(60 * settled / 100), 1e-9);

  Select({});
  EXPECT_EQ(Live("1 = 1"), 0) << "unticked: the material and its stages go";
  Window().LoadCLTC();
  EXPECT_EQ(w.qryCLTC->RecordCount(), 0);
}

// Unticking and ticking again happen on the same loaded sheet with no save or reload in between,
// so the removed rows have to be brought back and not made a second time.
TEST_F(MaterialCommandsTest, ReTickingInTheSameRunRevivesTheRows) {
  TfmFinishWorkMain& w = Window();
  Select({"C001"});
  TfmFinishWork_SelCLTC d;
  d.ContractGUID = "c1";
  d.ClassGUID = steel;
  d.QueryUnselected();
  d.MarkSelected(*w.qryCLTC);
  d.btnUnSelClick();
  w.TakeSelectedMaterials(*d.qryUnSel);
  // The sheet is empty at once, before anything is saved: the removed rows no longer show,
  // although C001 was stored by the Select above.
  EXPECT_EQ(w.qryCLTC->RecordCount(), 0);
  d.btnSelAllClick();
  w.TakeSelectedMaterials(*d.qryUnSel);
  ASSERT_TRUE(w.ZCSaveData(w.qryCLTC, "FinishWork_CLTC"));
  EXPECT_EQ(Live("IsType = 0"), 2) << "C001 revived, C002 added";
  // This count has no condition on IsDel, so a deleted leftover beside a new row would give 2. A
  // result of 1 means the stored row was used again.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_CLTC Where GUIDB = :k And Code = 'C001' And IsType = 0", {{"k", steel}}),
            1)
      << "not added twice";
}

TEST_F(MaterialCommandsTest, TheStageRebuildKeepsTypedValuesOfKeptStages) {
  TfmFinishWorkMain& w = Window();
  Select({"C001"});
  // 15 differs from the template's 40, so a rebuild that reset the ratio would be noticed. The
  // load after it brings the SQL change into the sheet that the rebuild works on.
  Exec("Update FinishWork_CLTC Set ZBXS = 15, CGPrice = 4100 Where MoBanGUID = 'MS1'");
  w.LoadCLTC();
  Exec("Update FinishWork_RGFTCMB Set IsDel = -1 Where GUIDA = 'MS2'");
  Stage("MS3", "三期", 10);
  db::Query stages;
  ASSERT_TRUE(PrepareQuery(&stages));
  stages.SetSQL("Select * From FinishWork_RGFTCMB Where IsType = 3 And GUIDB = 'M1' And IsDel = 0 Order By SID");
  stages.Open();
  // The checks below read the table with no ZCSaveData in between, so the rebuild has to store its
  // changes itself. MS1 is kept, MS2 goes and MS3 comes in with its 10, which leaves SonCount at
  // 2.
  w.RebuildMaterialStages("M1", stages);
  EXPECT_EQ(Rows("Select Name, ZBXS, CGPrice From FinishWork_CLTC Where MoBanGUID = 'MS1' And IsDel = 0").front(),
            (QVariantList{"一期", 15.0, 4100.0}));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_CLTC Where MoBanGUID = 'MS2' And IsDel >= 0"), 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_CLTC Where MoBanGUID = 'MS3' And IsDel = 0 And ZBXS = 10"), 1);
  EXPECT_EQ(Count("Select SonCount From FinishWork_CLTC Where GUIDB = :k And IsType = 0", {{"k", steel}}), 2);
}

TEST_F(MaterialCommandsTest, StageQuantitiesAreRoundedAsTheRecalculationRoundsThem) {
  TfmFinishWorkMain& w = Window();
  Select({"C001"});
  // The material settled at 1.373, its stages to be made anew.
  Exec("Update FinishWork_CLTC Set JSSL = 1.373 Where GUIDB = :k And IsType = 0", {{"k", steel}});
  // The stage rows are really removed here, not marked, so the rebuild has none to keep and must
  // work out new quantities from the 1.373 loaded below.
  Exec("Delete From FinishWork_CLTC Where GUIDB = :k And IsType = 1", {{"k", steel}});
  w.LoadCLTC();
  db::Query stages;
  ASSERT_TRUE(PrepareQuery(&stages));
  stages.SetSQL("Select * From FinishWork_RGFTCMB Where IsType = 3 And GUIDB = 'M1' And IsDel = 0 Order By SID");
  stages.Open();
  w.RebuildMaterialStages("M1", stages);
  // 40% and 60% of 1.373 in the quantity format, not 0.5492 and 0.8238.
  EXPECT_EQ(Rows("Select ZBSL From FinishWork_CLTC Where GUIDB = :k And IsType = 1 And IsDel = 0 Order By SID",
                 {{"k", steel}}),
            (std::vector<QVariantList>{{RoundByFormat1(0.5492)}, {RoundByFormat1(0.8238)}}));
}

TEST_F(MaterialCommandsTest, RatiosGoInUnroundedAndTheRiskBandGetsItsLabel) {
  TfmFinishWorkMain& w = Window();
  Select({"C001"});
  // The ratio is addressed by the stage's template key and stored as given, with all its decimals.
  // The risk band set next is rounded, so the two must not share one path.
  w.SetMaterialRatios({{"MS1", 33.333333}});
  ASSERT_TRUE(w.qryCLTC->Locate("MoBanGUID", "MS1"));
  EXPECT_DOUBLE_EQ(w.qryCLTC->FieldByName("ZBXS").AsFloat(), 33.333333);
  // The upper limit is the first argument and the lower one the second, while the label shows the
  // lower one first: "-3% ; " and then the rounded upper value.
  w.SetMaterialRiskBand(5.123456, -3);
  ASSERT_TRUE(w.qryCLTC->Locate("MoBanGUID", "MS2"));
  // Both rounded by the ratio format, in their shortest text.
  EXPECT_EQ(w.qryCLTC->FieldByName("FXXSLabel").AsString(),
            "-3% ; " + rtl::FloatToStr(RoundByFormat4(5.123456)) + "%");
  EXPECT_DOUBLE_EQ(w.qryCLTC->FieldByName("UpFXXS").AsFloat(), RoundByFormat4(5.123456));
  w.SetMaterialPriceMethod("直接录入");
  ASSERT_TRUE(w.qryCLTC->Locate("MoBanGUID", "MS2"));
  EXPECT_EQ(w.qryCLTC->FieldByName("JSGS").AsString(), "直接录入");
  // The settled price's button explains the row's method; other buttons of the sheet do not.
  widgets::DialogHook hook;
  // One answer is queued before both clicks. The JPrice button must raise no request, and the JSDJ
  // button must raise exactly one, for TfmHint.
  hook.Push(widgets::DialogAnswer::Reject());
  widgets::TreeList& sheet = *w.TreeList_CLTZ;
  emit sheet.EditButtonClick(QModelIndex(), sheet.ColumnByFieldName("JPrice"));
  EXPECT_TRUE(hook.Requests().empty());
  emit sheet.EditButtonClick(QModelIndex(), sheet.ColumnByFieldName("JSDJ"));
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].objectName, "TfmHint");
}

TEST_F(MaterialCommandsTest, TheClassDialogsAddRenameAndPickClasses) {
  TfmFinishWorkMain& w = Window();
  ASSERT_TRUE(HasRoot());
  widgets::DialogHook hook;
  // Builds an answer that types a name into the class dialog and presses its OK handler, so the
  // dialog sets its own result. The name is held as a pointer until the dialog runs, so it has to
  // be text that lives that long, such as a literal.
  const auto typed = [](const char* name) {
    return widgets::DialogAnswer::Drive([name](QDialog& d) {
      auto& edit = dynamic_cast<TfmCLClassEdit&>(d);
      edit.edtName->setText(QString::fromUtf8(name));
      edit.btnOKClick();
      return d.result();
    });
  };
  // Answers are queued before the command that opens the dialog, because the dialog runs inside
  // that command.
  hook.Push(typed(" 型钢 "));
  w.actCLTCClassAddExecute();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '型钢' And GUIDB = :r And IsDel = 0", {{"r", root}}),
            1);
  Choose(steel);
  hook.Push(typed("钢材及型材"));
  w.actCLTCClassEditExecute();
  EXPECT_EQ(Scalar("Select Name From FinishWork_ChildTree Where GUIDA = :k", {{"k", steel}}).toString(), "钢材及型材");
  EXPECT_EQ(Scalar("Select Name From FYHZ Where GUIDA = :k And IsType = 6", {{"k", steel}}).toString(), "钢材")
      << "the money twin keeps its name";
  // Picked from the catalogue: a name the contract has is skipped.
  Exec("Insert Into CLClass (GUIDA, Name, Parent, DataID, IsDel) Values ('k1', '型钢', '00000000', '00000001', 0), "
       "('k2', '水泥', '00000000', '00000002', 0)");
  // The picked classes go under the class the cursor is on, so the root is located first. Both
  // catalogue names are ticked: 型钢 exists and stays at one row, while 水泥 is added below the root.
  ASSERT_TRUE(w.qryChildTreeC->Locate("IsDel", 7));
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& list = dynamic_cast<TfmCLClass&>(d);
    list.SetAllTicks(1);
    return int(QDialog::Accepted);
  }));
  w.actCLTCTreeAddClassExecute();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '型钢' And IsDel >= 0"), 1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '水泥' And IsDel >= 0 And GUIDB = :r", {{"r", root}}),
            1);
  // The risk band from its dialog.
  Choose(steel);
  // The class needs materials in its sheet before the command runs, since the band is written to
  // their rows, and the stage MS1 is checked for it.
  Select({"C001"});
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& band = dynamic_cast<TfmProgrePLSZXS&>(d);
    band.edtUpXS->setText("6");
    band.edtDownXS->setText("-4");
    return int(QDialog::Accepted);
  }));
  w.actCLTC_FXXS->trigger();
  ASSERT_TRUE(w.qryCLTC->Locate("MoBanGUID", "MS1"));
  EXPECT_EQ(w.qryCLTC->FieldByName("FXXSLabel").AsString(), "-4% ; 6%");
  // No answer may be left over, which shows that each of the commands did open its dialog.
  EXPECT_EQ(hook.PendingAnswers(), 0);
}

}  // namespace
}  // namespace settle_test
