// Applying a labour stage template to unit projects: the stage rows under their key, what applying
// again keeps, the two apply modes, a failure rolled back, and the recalculated difference.
#include "app/settlement/uLabourStaging.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

// Fixture that calls ApplyLabourStaging directly, without the window, on a contract with two units
// and a template of two stages. The tests at the end of the file use the same data but go through
// the window and its dialogs.
class LabourStagingTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    Open(Node("c1", nkBill));
    Open(Node("c1", nkLabour));
    // The window was needed only to build the bill and labour rows. It is dropped before the
    // tables are changed by SQL, and tests that want one call Window() for a new one that reads
    // the current rows.
    window.reset();
    // The labour recalculation reads the unit projects at level 2 of the labour tree.
    Exec("Update FinishWork_ChildTree Set Level = 2 Where IsType = 4 And CJZLeve = 3 And GUIDE = 'c1'");
    u1 = TreeRow("c1", "c1U1", 4);
    u2 = TreeRow("c1", "c1U2", 4);
    ASSERT_FALSE(u1.isEmpty());
    // Most checks compare the number of stage rows with a multiple of the labour rows; with no
    // labour rows, 0 would equal 0 and prove nothing.
    ASSERT_GT(Count("Select Count(*) From FinishWork_RGFTC Where GUIDB = :u And IsType = 0", {{"u", u1}}), 0);
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "T1"}, {"IsType", 1}, {"UseType", 1}, {"IsDel", 0}, {"Name", "模板一"}});
    AddStage("S1", "一期", 100, 110);
    AddStage("S2", "二期", 100, 120);
    // What the window would otherwise supply to the staging: the labour node, its root and the
    // contract.
    context.NavBarTreeGUIDA = Node("c1", nkLabour);
    context.NavBarTreeGUIDB = Root("c1");
    context.HTGUID = "c1";
    InitCalcCond(cond, modJGRGFTC);
  }
  void AddStage(const char* key, const char* name, double jq, double tz) {
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"GUIDB", "T1"}, {"IsType", 3}, {"UseType", 1}, {"IsDel", 0},
                                  {"Name", name}, {"JQXS", jq}, {"TZQXS", tz}, {"GUIDF", QString(key) + "f"}});
  }
  // The SID is assigned by the database and forms the end of a stage row's key, so it has to be
  // looked up.
  static QString Sid(const char* stage) {
    return Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = :s", {{"s", stage}}).toString();
  }
  bool Apply(const QStringList& units, int mode) {
    QString error;
    const bool done = ApplyLabourStaging({"c1", "T1", "模板一", units, mode}, context, cond, error);
    // Success and an empty error text must go together. Checking it here covers every call,
    // including those that are expected to fail.
    EXPECT_EQ(done, error.isEmpty()) << error.toStdString();
    lastError = error;
    return done;
  }
  // The extra condition takes the place of the default and is not added to it. A caller that
  // leaves out IsDel therefore counts deleted rows too.
  int Stages(const QString& unit, const QString& extra = "IsDel = 0") {
    return Count("Select Count(*) From FinishWork_RGFTC Where IsType = 1 And GUIDB = :u And " + extra, {{"u", unit}});
  }
  int Labour(const QString& unit) {
    return Count("Select Count(*) From FinishWork_RGFTC Where IsType = 0 And IsDel >= 0 And GUIDB = :u", {{"u", unit}});
  }
  QString u1, u2, lastError;
  TSelfData context;
  TCalcCond cond;
};

TEST_F(LabourStagingTest, StageRowsTakeTheirKeyAndTheRecalculatedDifference) {
  Exec("Update FinishWork_JSFBFX Set JSGCL = 10, JSDERGFHJ = 1000 Where GUIDC = 'c1U1i2' And GUIDE = 'c1'");
  ASSERT_TRUE(Apply({u1}, 1));
  // One row per stage and labour row, and none for the second unit, which was not in the list.
  EXPECT_EQ(Stages(u1), 2 * Labour(u1));
  EXPECT_EQ(Stages(u2), 0);
  const QString key = "c1U1i2" + Sid("S1");
  // The stage row is joined with its labour row so that the parent's DataID comes in the same
  // result and the expected values can be built from it.
  const auto row = Rows("Select r.Code, r.Parent, r.DataID, r.MoBanGUID, r.MoBanSonGUID, r.GUIDF, r.RGFXS_TZQ, r.JSGS, "
                        "r.ColorID, r.ProID, l.DataID From FinishWork_RGFTC r Join FinishWork_RGFTC l On l.GUIDA = "
                        "'c1U1i2' Where r.GUIDA = :k",
                        {{"k", key}});
  ASSERT_EQ(row.size(), 1u);
  const QString parent = row[0][10].toString();
  // The stage's DataID is its parent's followed by the stage SID padded to eight digits: a SID of
  // 12 gives "00000012". The fixed width keeps the rows of one parent in the order of their stages
  // when sorted as text.
  EXPECT_EQ(row[0], (QVariantList{"一期", parent, parent + QString("00000000" + Sid("S1")).right(8), "T1", "S1", "S1f",
                                  110.0, "定额人工费合价*(调整系数-基期系数)", 3, 0, parent}));
  // The labour row and the unit are marked with the template as well; the replace mode goes by the
  // mark on the labour row.
  EXPECT_EQ(Rows("Select Mould, MoBanGUID From FinishWork_RGFTC Where GUIDA = 'c1U1i2'").front(),
            (QVariantList{"模板一", "T1"}));
  EXPECT_EQ(Scalar("Select MouldGUID From FinishWork_ChildTree Where GUIDA = :u", {{"u", u1}}).toString(), "T1");
  // Shares typed into the rows: 4 of 10 at 110 %, 6 of 10 at 120 % on a quota labour of 1000.
  Exec("Update FinishWork_RGFTC Set ZBSL = 4, Remarks = '甲' Where GUIDA = :k", {{"k", key}});
  Exec("Update FinishWork_RGFTC Set ZBSL = 6 Where GUIDA = :k", {{"k", "c1U1i2" + Sid("S2")}});
  ASSERT_TRUE(Apply({u1}, 1));
  // 1000 * 4 / 10 * (110 - 100) / 100 = 40.
  EXPECT_EQ(Rows("Select ZBSL, Remarks, JCHJ From FinishWork_RGFTC Where GUIDA = :k", {{"k", key}}).front(),
            (QVariantList{4.0, "甲", 40.0}))
      << "applying again keeps the shares and remarks";
  // The labour row adds up its stages; S2 brings 1000 * 6 / 10 * (120 - 100) / 100 = 120.
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 40 + 120);
}

TEST_F(LabourStagingTest, AddedStagesComeEmptyAndRemovedOnesGo) {
  ASSERT_TRUE(Apply({u1}, 1));
  // A share on every S1 row, to see that changing the template's other stages leaves it in place.
  Exec("Update FinishWork_RGFTC Set ZBSL = 2 Where MoBanSonGUID = 'S1'");
  AddStage("S3", "三期", 100, 130);
  Exec("Update FinishWork_RGFTCMB Set IsDel = -1 Where GUIDA = 'S2'");
  ASSERT_TRUE(Apply({u1}, 1));
  EXPECT_EQ(Stages(u1, "MoBanSonGUID = 'S2' And IsDel = 0"), 0);
  // The new stage must appear under each labour row with a share of 0, not with Null or a share
  // copied from another stage.
  EXPECT_EQ(Stages(u1, "MoBanSonGUID = 'S3' And IsDel = 0 And ZBSL = 0"), Labour(u1));
  EXPECT_EQ(Stages(u1, "MoBanSonGUID = 'S1' And ZBSL = 2"), Labour(u1));
  // Once more: the rows of the deleted stage are purged.
  ASSERT_TRUE(Apply({u1}, 1));
  // Without a condition on IsDel this counts deleted rows too, so 0 means that they have left the
  // table and are not merely marked.
  EXPECT_EQ(Stages(u1, "MoBanSonGUID = 'S2'"), 0);
}

TEST_F(LabourStagingTest, ReplaceModeLeavesRowsOnNoOrAnotherTemplate) {
  const QString other = Scalar("Select GUIDA From FinishWork_RGFTC Where GUIDB = :u And IsType = 0 Order By SID Limit 1",
                               {{"u", u2}}).toString();
  // One labour row of unit 2 is put on a template T9 with a single stage row, which the replace
  // mode must not touch.
  Exec("Update FinishWork_RGFTC Set MoBanGUID = 'T9', Mould = '他' Where GUIDA = :a", {{"a", other}});
  Insert("FinishWork_RGFTC", {{"GUIDA", other + "x"}, {"GUIDB", u2}, {"GUIDE", "c1"}, {"IsType", 1}, {"MoBanGUID", "T9"},
                              {"IsDel", 0}});
  // Mode 2 restages only labour rows that already carry T1. None does yet, so the call succeeds
  // and adds nothing.
  ASSERT_TRUE(Apply({u1, u2}, 2));
  EXPECT_EQ(Stages(u1) + Stages(u2), 1) << "no row was on the template: only the other template's row";
  EXPECT_EQ(Scalar("Select Mould From FinishWork_RGFTC Where GUIDA = :a", {{"a", other}}).toString(), "他");
  // A row put on the template is staged by the replace mode; the other template's stay.
  const QString on = Scalar("Select GUIDA From FinishWork_RGFTC Where GUIDB = :u And IsType = 0 And GUIDA <> :a Order By "
                            "SID Limit 1",
                            {{"u", u2}, {"a", other}}).toString();
  Exec("Update FinishWork_RGFTC Set MoBanGUID = 'T1' Where GUIDA = :a", {{"a", on}});
  ASSERT_TRUE(Apply({u2}, 2));
  // The two new stages of the row put on T1 and the one stage row of T9.
  EXPECT_EQ(Stages(u2), 3);
  // The full mode takes the unit over.
  ASSERT_TRUE(Apply({u2}, 1));
  EXPECT_EQ(Stages(u2, "MoBanGUID = 'T9'"), 0);
  EXPECT_EQ(Stages(u2), 2 * Labour(u2));
}

TEST_F(LabourStagingTest, NoUnitWritesNothingAndAFailureRollsEverythingBack) {
  // An empty list of units is a valid call that does nothing, not an error.
  ASSERT_TRUE(Apply({}, 1));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where IsType = 1"), 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where Mould = '模板一'"), 0);
  // The trigger refuses stage rows only, so the update that marks the labour rows can go through
  // before the insert fails. That is what makes the rollback visible.
  Exec("Create Trigger fail_stage Before Insert On FinishWork_RGFTC When New.IsType = 1 Begin Select "
       "Raise(Abort, 'stage refused'); End");
  EXPECT_FALSE(Apply({u1}, 1));
  EXPECT_TRUE(lastError.contains("stage refused")) << lastError.toStdString();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where Mould = '模板一'"), 0) << "the marks rolled back";
  EXPECT_EQ(Scalar("Select IfNull(MouldGUID, '') From FinishWork_ChildTree Where GUIDA = :u", {{"u", u1}}).toString(), "");
}

}  // namespace
}  // namespace settle_test

#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"
#include "app/tools/uRadix.h"

#include <QDialog>

namespace settle_test {
namespace {

TEST_F(LabourStagingTest, TheWindowAppliesTheTemplateChosenInTheDialogAndSetsRatios) {
  Exec("Update FinishWork_JSFBFX Set JSGCL = 10, JSDERGFHJ = 1000 Where GUIDC = 'c1U1i2' And GUIDE = 'c1'");
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
    EXPECT_TRUE(dialog.qryTree->Locate("GUIDA", "T1"));
    dialog.trMobanClick();
    const int row = dialog.kmtSelGC.FindRow("GUIDA", u1);
    EXPECT_GE(row, 0);
    // Toggled without looking at the tick first, since no template has been applied in this test
    // yet.
    dialog.ToggleUnit(dialog.kmtSelGC.RowValue(row, dialog.kmtSelGC.FieldIndex("GUIDC")).toString());
    dialog.BtnApplyClick();
    return dialog.result();
  }));
  hook.Push(widgets::DialogAnswer::Result(TfmMessAgeBox::mrYes));  // "全部应用"
  w.actSetRGFTC->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(Stages(u1), 2 * Labour(u1));
  EXPECT_TRUE(w.RGFTCTemplateNames.contains("模板一"));
  ASSERT_TRUE(w.qryRGFTC->Locate("GUIDA", "c1U1i2" + Sid("S1"))) << "the sheet read again";

  // Ratios: the ticked stage only, rounded by the ratio format.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = dynamic_cast<TfmFinishWorkSetRGBL&>(d);
    // The ratio dialog lists the one unit chosen in the sheet.
    EXPECT_EQ(dialog.kmtTree.RecordCount(), 1);
    EXPECT_TRUE(dialog.kmtTabView.Locate("GUIDA", "S1"));
    dialog.kmtTabView.Edit();
    dialog.kmtTabView.FieldByName("IsSel").SetValue(1);
    // More digits than the ratio format keeps; the stored value is compared with the rounded one.
    dialog.kmtTabView.FieldByName("ZB").SetValue(33.333333);
    dialog.kmtTabView.Post();
    return int(QDialog::Accepted);
  }));
  w.actRGFTC_BL->trigger();
  ASSERT_TRUE(w.qryRGFTC->Locate("GUIDA", "c1U1i2" + Sid("S1")));
  EXPECT_DOUBLE_EQ(w.qryRGFTC->FieldByName("ZBXS").AsFloat(), RoundByFormat4(33.333333));
  ASSERT_TRUE(w.qryRGFTC->Locate("GUIDA", "c1U1i2" + Sid("S2")));
  // The stage that was not ticked gets no part of the remaining ratio.
  EXPECT_DOUBLE_EQ(w.qryRGFTC->FieldByName("ZBXS").AsFloat(), 0);
}

// The sheet's pending edits are stored before the template dialog opens: what the dialog then
// saves for a deleted template in use is not overwritten by what the sheet showed before.
TEST_F(LabourStagingTest, ADeletedTemplateInUseIsNotOverwrittenByTheSheetsPendingEdits) {
  Exec("Update FinishWork_JSFBFX Set JSGCL = 10, JSDERGFHJ = 1000 Where GUIDC = 'c1U1i2' And GUIDE = 'c1'");
  ASSERT_TRUE(Apply({u1}, 1));
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  db::Query& labour = *w.qryRGFTC;
  const QString stage = "c1U1i2" + Sid("S1");
  ASSERT_TRUE(labour.Locate("GUIDA", stage));
  // Half of the quantity on S1 gives 1000 * 50 / 100 * 10 / 100 = 50, which the labour row shows
  // at once while the edit is still unsaved.
  Type(labour, "ZBXS", "50");
  ASSERT_TRUE(labour.Locate("GUIDA", "c1U1i2"));
  ASSERT_DOUBLE_EQ(labour.FieldByName("JCHJ").AsFloat(), 50);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
    EXPECT_TRUE(dialog.qryTree->Locate("GUIDA", "T1"));
    dialog.trMobanClick();
    EXPECT_TRUE(dialog.D1Click());
    EXPECT_TRUE(dialog.btnSaveClick());
    // The deletion was saved inside the dialog, so it stands although the dialog is left with
    // Rejected.
    return int(QDialog::Rejected);
  }));
  w.actSetRGFTC->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  // The labour row has lost the template's name and both figures, so the 50 typed before did not
  // survive.
  EXPECT_EQ(Rows("Select IfNull(Mould, ''), JCHJ, ZBXS From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"),
            (std::vector<QVariantList>{{"", 0.0, 0.0}}));
  // The stage row is only marked as deleted at this point; it is still in the table with IsDel -1.
  EXPECT_EQ(Scalar("Select IsDel From FinishWork_RGFTC Where GUIDA = :k", {{"k", stage}}).toInt(), -1);
  // The save that could bring the old figures back: if the sheet still held its earlier rows, it
  // would write the 50 over the 0.
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 0);
}

TEST_F(LabourStagingTest, NothingTickedWritesNothing) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
    // Clears every tick before applying, so the window is given no unit at all.
    dialog.btnUnSelClick();
    dialog.BtnApplyClick();
    return dialog.result();
  }));
  // Whether this answer is used is not checked, so the test holds with or without the question
  // being asked.
  hook.Push(widgets::DialogAnswer::Result(TfmMessAgeBox::mrYes));
  w.actSetRGFTC->trigger();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where IsType = 1"), 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where Mould = '模板一'"), 0);
  // The sheet's query must still be open, so the page stays usable after an apply that had nothing
  // to do.
  EXPECT_TRUE(w.qryRGFTC->Active());
}

}  // namespace
}  // namespace settle_test
