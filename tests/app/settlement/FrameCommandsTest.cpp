// The commands of the settlement's data-sheet view that write the settlement's rows: the settled-
// quantity imports, the labour stages, the ledger imports, the recomposition request and the display
// levels; afterwards the cached frames of the contract show what the tables hold.
#include "app/calc/uGSListValue.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uXLSImport.h"
#include "app/import/uXLSImportOption.h"
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uSelQZ.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinHTNGLJHZ.h"
#include "app/settlement/uFinHTNPar.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinHTNQTXM.h"
#include "app/settlement/uFinQZ.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uRadix.h"
#include "app/settlement/uImportGCLByJD.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <map>
#include <tuple>

namespace settle_test {
namespace {

using namespace settlement;

// Fixture for the commands of the settlement window. Commands are triggered on the window's own
// actions, and the dialogs they open are answered by a widgets::DialogHook whose answers must be
// queued before the trigger. Results are then checked twice: in the tables by direct SQL, and in
// the frame at the front or in the frame cache, so a command that writes correctly but leaves an
// old figure on screen still fails.
class FrameCommandsTest : public SheetViewProject {
 protected:
  // Imported tree roots; the view owned by the settlement window, as it makes it.
  FrameCommandsTest() : SheetViewProject(true, true) {}
  // Asked again after each page change, because the frame at the front changes with the page.
  // Callers cast the result to the frame class they expect and assert it is not null, which also
  // proves that the right page opened.
  static TfmBaseFarme* Front() { return ActivePlainPanelFrame(); }
  // Two payment periods under contract c1. The higher SID and the later name both belong to p2,
  // the one the period import is expected to offer first.
  static void AddPeriods() {
    Insert("ProgreTree", {{"SID", 901}, {"GUIDA", "p1"}, {"GUIDE", "c1"}, {"Name", "第1期"}, {"IsType", -1},
                          {"ProType", 2}, {"IsDel", 0}});
    Insert("ProgreTree", {{"SID", 902}, {"GUIDA", "p2"}, {"GUIDE", "c1"}, {"Name", "第2期"}, {"IsType", -1},
                          {"ProType", 2}, {"IsDel", 0}});
  }
  // "从进度支付导入" with the wizard handing over its matches (settlement row, quantity); true when
  // the wizard was told the matches went in.
  bool Import(const std::vector<std::pair<QString, double>>& items, int keep) {
    // The wizard is not clicked through: the hook fills the match tables itself and calls the two
    // callbacks the window put on the wizard. The result stays false when the dialog is of another
    // class or the callback refuses, and the check on pending answers catches a command that never
    // opened a dialog.
    TfmFinishWorkMainA& w = View();
    widgets::DialogHook hook;
    bool applied = false;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto* wizard = qobject_cast<TfmImportGCLByJD*>(&d);
      if (!wizard) return int(QDialog::Rejected);
      db::MemTable results, measures;
      MakeResults(results, items);
      // The second table is handed over empty, so only itemised works take part in the import.
      MakeResults(measures, {});
      // OnStart has to run before OnCompletes, in the order a real run of the wizard would give.
      wizard->Option->OnStart();
      // The last argument decides about items that already have a quantity: 1 leaves them alone, 0
      // writes over them.
      applied = wizard->Option->OnCompletes(results, measures, QString(), 0, keep);
      return int(QDialog::Accepted);
    }));
    w.actImportFromJDZF->trigger();
    EXPECT_EQ(hook.PendingAnswers(), 0);
    return applied;
  }
  // The stored quantity and stamp of an item.
  static QString Settled(const char* item) {
    // Quantity and stamp come back joined by one blank. An item never stamped ends in that blank,
    // as in "100 ", so a comparison also proves that no stamp was written.
    const auto row = Rows("Select JSGCL, IfNull(UpdateA, '') From FinishWork_JSFBFX Where GUIDC = :i And GUIDE = 'c1'",
                          {{"i", QString::fromLatin1(item)}});
    return row.at(0).at(0).toString() + " " + row.at(0).at(1).toString();
  }
  // The unit's fee summary follows its itemised works: 3% on them.
  static void UseFeeFormulas() {
    // There is no Where clause, so the fee rows of every unit take these formulas. With itemised
    // works of 1000, F5 gives 30 at the rate of 3, and F9 adds both to the measures of F_. Codes
    // not listed are set to 0 and add nothing.
    Exec("Update FinishWork_JSHYHZ Set JSGS = Case Code When 'F1' Then '分部分项清单合计' When 'F5' Then 'F1*费率' "
         "When 'F_' Then '单价措施费合计' When 'F9' Then 'F1+F5+F_' Else '0' End, FL = Case Code When 'F5' Then 3 "
         "Else 0 End");
  }
  // Read from the table and not from the frame, so that tests can hold the displayed figure
  // against the stored one.
  static double UnitTotal() {
    return Number("Select JSMoney From FinishWork_JSHYHZ Where Label = '1001' And GUIDF = 'c1U1' And IsDel = 0");
  }
  // The wizard's matches name a settlement row by its GUIDA, while the tests know the items by
  // GUIDC; this turns one into the other.
  static QString Key(const char* item) {
    return Scalar("Select GUIDA From FinishWork_JSFBFX Where GUIDC = :i And GUIDE = 'c1'", {{"i", QString::fromLatin1(item)}})
        .toString();
  }
};

// One sequence on the same two items, where each import starts from what the one before it stored:
// first keeping, then overwriting, then equal quantities, then a failure. The blocks can't be
// reordered without changing the expected figures.
TEST_F(FrameCommandsTest, ImportsKeepOrOverwriteSayNothingWhenEqualAndTheFramesReadTheNewFigures) {
  TfmFinishWorkMainA& w = View();
  AddPeriods();
  OpenNav(Node("c1", nkBill));
  UseFeeFormulas();
  // Item 1 starts with a quantity and item 2 with zero, so the keep mode has one row to leave and
  // one to fill.
  Exec("Update FinishWork_JSFBFX Set JSGCL = 100 Where GUIDC = 'c1U1i1'");
  Exec("Update FinishWork_JSFBFX Set JSGCL = 0 Where GUIDC = 'c1U1i2'");
  // Direct SQL bypasses the recalculation. Without this call the fee frame would open on totals
  // that don't fit the quantities, and the first comparison would fail.
  RecalculateSettlement("c1");
  ChooseBill("c1U1");
  // Taken while the itemised sheet is still at the front; after the switch to the fee sheet this
  // key is the way back to the cached frame.
  const QString itemsKey = ActivePlainPanelFrame()->FFrameKey;
  w.btnJSFYHZ->click();
  auto* fees = qobject_cast<TfmFinHTNFYHZ*>(Front());
  ASSERT_NE(fees, nullptr);
  ASSERT_TRUE(fees->qryJSFYHZ->Locate("Label", "1001"));
  const double before = F(*fees->qryJSFYHZ, "JSMoney");
  EXPECT_DOUBLE_EQ(before, UnitTotal());
  // A rate typed and not saved yet: the import writes it first.
  ASSERT_TRUE(fees->qryJSFYHZ->Locate("Code", "F5"));
  Type(*fees->qryJSFYHZ, "FL", "4");

  // 忽略导入: the item with a quantity keeps it, the one without takes the import.
  shown_.clear();
  EXPECT_TRUE(Import({{Key("c1U1i1"), 120}, {Key("c1U1i2"), 30}}, 1));
  // The stamp of this import is kept in the window's ImportCond. Only rows the import really wrote
  // carry it, which is why item 1 below still has an empty one.
  const QString stamp = w.ImportCond.UpdateA;
  EXPECT_EQ(Settled("c1U1i1"), "100 ");
  EXPECT_EQ(Settled("c1U1i2"), "30 " + stamp);
  EXPECT_EQ(shown_, QStringList{"导入成功"});
  // The typed rate reached the table although the test never saved or left the page. Had the
  // import only reloaded the frame, the 4 would be lost and the rate would still be 3.
  EXPECT_DOUBLE_EQ(Number("Select FL From FinishWork_JSHYHZ Where Code = 'F5' And GUIDF = 'c1U1'"), 4);
  const double kept = UnitTotal();
  // Two changes push the total up: item 2 goes from 0 to 30, and the rate of F5 from 3 to 4.
  EXPECT_GT(kept, before) << "the settlement recalculated with the rate typed";
  // The frame at the front shows the recalculated figures; the cached ones read theirs when shown.
  ASSERT_EQ(Front(), fees);
  ASSERT_TRUE(fees->qryJSFYHZ->Locate("Label", "1001"));
  EXPECT_DOUBLE_EQ(F(*fees->qryJSFYHZ, "JSMoney"), kept);
  TfmBaseFarme* items = FindFrame(itemsKey);
  ASSERT_NE(items, nullptr);
  // A copy of the stamp goes into the lookup, so the frame's own FLoadStamp is not touched by the
  // check. True means that the stamp the frame was loaded with is out of date.
  QString itemsStamp = items->FLoadStamp;
  EXPECT_TRUE(TfmBaseFarme::LookupKeyValue(itemsKey, itemsStamp)) << "marked for reading again";

  // 覆盖导入 writes over the quantity.
  shown_.clear();
  EXPECT_TRUE(Import({{Key("c1U1i1"), 120}}, 0));
  // Compared with the stamp the window holds now, read after this import, and not with the copy
  // taken from the first one.
  EXPECT_EQ(Settled("c1U1i1"), "120 " + w.ImportCond.UpdateA);
  ASSERT_TRUE(fees->qryJSFYHZ->Locate("Label", "1001"));
  EXPECT_DOUBLE_EQ(F(*fees->qryJSFYHZ, "JSMoney"), UnitTotal());
  EXPECT_GT(UnitTotal(), kept);

  // Every quantity as it is: nothing written, nothing said, the frame left alone.
  const QString loaded = fees->FLoadStamp;
  shown_.clear();
  // 120 and 30 are exactly what the two earlier imports stored. The callback still reports
  // success, since having nothing to write is not a failure, but there is no message and no new
  // load stamp.
  EXPECT_TRUE(Import({{Key("c1U1i1"), 120}, {Key("c1U1i2"), 30}}, 0));
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(fees->FLoadStamp, loaded);

  // A failing apply leaves every row as it was and says so once.
  Exec("Create Trigger fail_import Before Update Of JSGCL On FinishWork_JSFBFX When New.JSGCL = 77 Begin Select "
       "Raise(Abort, 'refused'); End");
  const double total = UnitTotal();
  shown_.clear();
  // Item 2 comes first with an acceptable 55 and item 1 second with the refused 77. In the other
  // order the failure could come before anything was written, and the rollback would not be put to
  // the test.
  EXPECT_FALSE(Import({{Key("c1U1i2"), 55}, {Key("c1U1i1"), 77}}, 0));
  EXPECT_EQ(shown_, QStringList{"导入失败"});
  // Only the part before the blank is compared, because the row still carries the stamp of an
  // earlier import.
  EXPECT_EQ(Settled("c1U1i2").section(' ', 0, 0), "30") << "the rows before the failure rolled back too";
  EXPECT_DOUBLE_EQ(UnitTotal(), total);

  // Leaving the page writes nothing the frame held before the import.
  w.btnJSFBFX->click();
  EXPECT_DOUBLE_EQ(UnitTotal(), total);
}

TEST_F(FrameCommandsTest, ThePeriodImportWantsPeriodsAndOffersTheLastOne) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  // The hook has no answer queued for the first trigger; it is there to record whether any dialog
  // asks for one.
  widgets::DialogHook hook;
  shown_.clear();
  w.actImportFromJDZF->trigger();
  EXPECT_EQ(shown_, QStringList{"进度支付中对应未创建期数"});
  EXPECT_TRUE(hook.Requests().empty()) << "no wizard";

  AddPeriods();
  QStringList chosen;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    // The choice is read while the dialog is open, because the wizard belongs to the command and
    // need not outlive it.
    if (auto* wizard = qobject_cast<TfmImportGCLByJD*>(&d)) chosen = wizard->Engine.ChosenStages;
    return int(QDialog::Rejected);
  }));
  shown_.clear();
  w.actImportFromJDZF->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  // Of p1 and p2 only the last is preselected, not both.
  EXPECT_EQ(chosen, QStringList{"p2"});
  EXPECT_TRUE(shown_.isEmpty()) << "a cancelled wizard says nothing";
}

// ---- labour stages ---------------------------------------------------------------------------------

class FrameLabourStagesTest : public FrameCommandsTest {
 protected:
  // Adds the template T1 with two stages on top of the settlement project. In FinishWork_RGFTCMB
  // the template row has IsType 1 and its stages IsType 3, tied to it by GUIDB.
  void SetUp() override {
    FrameCommandsTest::SetUp();
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "T1"}, {"IsType", 1}, {"UseType", 1}, {"IsDel", 0}, {"Name", "模板一"}});
    // Both stages have a base coefficient of 100 and differ in the adjusted one, so S1 pays 10 %
    // and S2 20 % of the quota labour that falls to it. Different rates make a mix-up of the
    // stages visible in the figures.
    for (const auto& [key, name, tz] : {std::tuple{"S1", "一期", 110}, std::tuple{"S2", "二期", 120}})
      Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"GUIDB", "T1"}, {"IsType", 3}, {"UseType", 1}, {"IsDel", 0},
                                    {"Name", name}, {"JQXS", 100}, {"TZQXS", tz}, {"GUIDF", QString(key) + "f"}});
    OpenNav(Node("c1", nkBill));
    // Item 2 is the worked example for the labour tests: quantity 10 and quota labour 1000. A
    // stage yields 1000 * share / 10 * (adjusted - base) / 100.
    Exec("Update FinishWork_JSFBFX Set JSGCL = 10, JSDERGFHJ = 1000 Where GUIDC = 'c1U1i2' And GUIDE = 'c1'");
    OpenNav(Node("c1", nkLabour));
    // The labour recalculation reads the unit projects at level 2 of the labour tree.
    Exec("Update FinishWork_ChildTree Set Level = 2 Where IsType = 4 And CJZLeve = 3 And GUIDE = 'c1'");
    // The 4 selects the unit's row in the labour tree. The same unit has another row for the bill,
    // which the risk tests fetch with 3.
    unit = TreeRow("c1", "c1U1", 4);
  }
  // 人工费分阶段调差 with the template applied to unit 1 ("全部应用").
  void ApplyTemplate() {
    // Both answers are queued before the trigger, since the question is asked from within the
    // apply click, while the first answer is still running.
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
      EXPECT_TRUE(dialog.qryTree->Locate("GUIDA", "T1"));
      dialog.trMobanClick();
      const int row = dialog.kmtSelGC.FindRow("GUIDA", unit);
      EXPECT_GE(row, 0);
      // Ticking is a toggle, and this helper is called more than once per test. A unit already
      // ticked must be left as it is, or the second call would untick it and apply the template to
      // nothing.
      if (dialog.kmtSelGC.RowValue(row, dialog.kmtSelGC.FieldIndex("IsSel")).toInt() != 1)
        dialog.ToggleUnit(dialog.kmtSelGC.RowValue(row, dialog.kmtSelGC.FieldIndex("GUIDC")).toString());
      dialog.BtnApplyClick();
      // The apply click decides how the dialog ends, so its own result is handed back instead of a
      // fixed one.
      return dialog.result();
    }));
    hook.Push(widgets::DialogAnswer::Result(TfmMessAgeBox::mrYes));
    View().actSetRGFTC->trigger();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  // A stage row's GUIDA is the GUIDA of its labour row followed by the SID of the template stage.
  // The SID is given by the database, so tests build such keys with this call, as in "c1U1i2" +
  // Sid("S1").
  static QString Sid(const char* stage) {
    return Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = :s", {{"s", stage}}).toString();
  }
  QString unit;
};

// The template is applied twice to the same unit. The second run must update the stage rows and
// not replace them, because the shares and remarks typed by the user live in those rows.
TEST_F(FrameLabourStagesTest, StagesAppliedAgainKeepTheirRowsAndTheLabourFramesShowTheNewFigures) {
  TfmFinishWorkMainA& w = View();
  ChooseLabour("c1U1");
  const QString labourKey = Front()->FFrameKey;
  w.btnRGFTCQFB->click();
  auto* fees = qobject_cast<TfmFinRGFHZ*>(Front());
  ASSERT_NE(fees, nullptr);
  ApplyTemplate();
  const int labourRows =
      Count("Select Count(*) From FinishWork_RGFTC Where IsType = 0 And IsDel >= 0 And GUIDB = :u", {{"u", unit}});
  // Two stages for each labour row of the unit, counted against the labour rows so that the test
  // doesn't depend on how many the project has.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where IsType = 1 And IsDel = 0 And GUIDB = :u", {{"u", unit}}),
            2 * labourRows);
  EXPECT_EQ(w.ActivePage, 12) << "the labour page reopened on its sub-page";

  // Shares typed into the stages of item 2 (4 and 6 of 10), a colour on one; applied again.
  const QString s1 = "c1U1i2" + Sid("S1"), s2 = "c1U1i2" + Sid("S2");
  // IsDel is set to Null on purpose: applying again has to bring the row back to 0, the value of a
  // live row.
  Exec("Update FinishWork_RGFTC Set ZBSL = 4, Remarks = '甲', gdBkColor = 'clRed', IsDel = Null Where GUIDA = :k",
       {{"k", s1}});
  Exec("Update FinishWork_RGFTC Set ZBSL = 6 Where GUIDA = :k", {{"k", s2}});
  // A row deleted and inserted again could have the same GUIDA but would get a new SID, so the SID
  // is what proves the update in place.
  const QString sid = Scalar("Select SID From FinishWork_RGFTC Where GUIDA = :k", {{"k", s1}}).toString();
  ASSERT_TRUE(fees->Fees()->Locate("Label", "合计"));
  const double before = F(*fees->Fees(), "Money");
  ApplyTemplate();
  QStringList row;
  const auto stored = Rows("Select SID, ZBSL, Remarks, gdBkColor, IsDel, JCHJ From FinishWork_RGFTC Where GUIDA = :k",
                           {{"k", s1}});
  for (const QVariant& v : stored.at(0)) row << v.toString();
  // The last value is the difference: 1000 * 4 / 10 * (110 - 100) / 100 = 40.
  EXPECT_EQ(row, (QStringList{sid, "4", "甲", "clRed", "0", "40"}))
      << "the row updated in place: its key, shares, remark and colour stay, it is live";
  // The labour row carries the sum of its stages: 40 from S1 and 1000 * 6 / 10 * 20 / 100 = 120
  // from S2.
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 40 + 120);
  // The fee sheet at the front shows the table's figures; the labour sheet reads its own when shown.
  ASSERT_EQ(Front(), fees);
  ASSERT_TRUE(fees->Fees()->Locate("Label", "合计"));
  const double after = F(*fees->Fees(), "Money");
  // A change alone proves that the sheet was read again; the comparison with the table below
  // proves that it read the right figure.
  EXPECT_NE(after, before);
  EXPECT_DOUBLE_EQ(after, Number("Select Money From FinishWork_TCQFB Where GUIDB = :u And Label = '合计' And IsDel >= 0",
                                 {{"u", unit}}));
  QString stamp = FindFrame(labourKey)->FLoadStamp;
  EXPECT_TRUE(TfmBaseFarme::LookupKeyValue(labourKey, stamp));
}


TEST_F(FrameLabourStagesTest, SharesByRatioGiveTheStagesTheirQuantitiesAndDifferences) {
  TfmFinishWorkMainA& w = View();
  ChooseLabour("c1U1");
  ApplyTemplate();
  const QString s1 = "c1U1i2" + Sid("S1"), s2 = "c1U1i2" + Sid("S2");
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = dynamic_cast<TfmFinishWorkSetRGBL&>(d);
    // Only S1 is ticked and given a ratio. The digits beyond the ratio format are there to show
    // that the value is rounded before it is stored and used.
    EXPECT_TRUE(dialog.kmtTabView.Locate("GUIDA", "S1"));
    dialog.kmtTabView.Edit();
    dialog.kmtTabView.FieldByName("IsSel").SetValue(1);
    dialog.kmtTabView.FieldByName("ZB").SetValue(40.000004);
    dialog.kmtTabView.Post();
    return int(QDialog::Accepted);
  }));
  // The command is sent as a window message here, where the other labour tests trigger an action;
  // both have to reach the same dialog.
  w.WndProc(WM_CMD_RGFTC_BL, 0, 0);  // the module command runs it too
  EXPECT_EQ(hook.PendingAnswers(), 0);
  // 40 % of 10 at 110 % on a quota labour of 1000; the stage not ticked keeps nothing.
  EXPECT_EQ(Rows("Select ZBXS, ZBSL, JCHJ From FinishWork_RGFTC Where GUIDA = :k", {{"k", s1}}).at(0),
            (QVariantList{RoundByFormat4(40.000004), 4.0, 40.0}));
  EXPECT_DOUBLE_EQ(Number("Select IfNull(ZBSL, 0) From FinishWork_RGFTC Where GUIDA = :k", {{"k", s2}}), 0);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 40);
}

TEST_F(FrameLabourStagesTest, StageQuantitiesFromAWorkbookAreWrittenAndPricedAgain) {
  TfmFinishWorkMainA& w = View();
  ChooseLabour("c1U1");
  ApplyTemplate();
  // The message carries no unit, both parameters being 0, so the unit's node is focused before it
  // is sent.
  w.gdRGFTree->SetFocusedNode(w.gdRGFTree->FindNodeByKey("c1U1"));
  w.WndProc(WM_CMD_ImportJieDGCL, 0, 0);
  TfmXLSImportOption& form = *TemplateImportForm()->Option;
  ASSERT_NE(form.Target, nullptr);
  // The form took 4 for the first stage of item 2 from its workbook.
  db::DataSet& rows = *form.Target;
  const QString s1 = "c1U1i2" + Sid("S1");
  ASSERT_TRUE(rows.Locate("GUIDA", s1));
  rows.Edit();
  rows.FieldByName("ZBSL").SetAsFloat(4);
  rows.Post();
  form.OnImported(rows);
  // The reverse of the ratio dialog: here the quantity is given and the ratio follows, 4 of 10
  // being 40 %. The difference is again 40.
  EXPECT_EQ(Rows("Select ZBXS, ZBSL, JCHJ From FinishWork_RGFTC Where GUIDA = :k", {{"k", s1}}).at(0),
            (QVariantList{40.0, 4.0, 40.0}));
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 40);
}

TEST_F(FrameLabourStagesTest, ATemplateInUseDeletedAndSavedInTheDialogRecalculatesTheLabourRows) {
  TfmFinishWorkMainA& w = View();
  ChooseLabour("c1U1");
  ApplyTemplate();
  // The share is written by SQL and so is not priced yet. Applying the template again runs the
  // recalculation that gives the 40 asserted next, without which the zero at the end would prove
  // nothing.
  Exec("Update FinishWork_RGFTC Set ZBSL = 4 Where GUIDA = :k", {{"k", "c1U1i2" + Sid("S1")}});
  ApplyTemplate();
  ASSERT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 40);
  w.btnRGFTCQFB->click();
  auto* fees = qobject_cast<TfmFinRGFHZ*>(Front());
  ASSERT_NE(fees, nullptr);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& dialog = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
    EXPECT_TRUE(dialog.qryTree->Locate("GUIDA", "T1"));
    // The deletion is only marked by the first call and reaches the tables with the save.
    EXPECT_TRUE(dialog.D1Click());
    EXPECT_TRUE(dialog.btnSaveClick());
    EXPECT_EQ(dialog.TemplateState, 2);
    // The dialog is left with Rejected after the save. The recalculation must therefore depend on
    // what was saved in it and not on how it was closed.
    return int(QDialog::Rejected);
  }));
  w.actSetRGFTC->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  // With the template's stages gone there is nothing left to add up, so the labour row falls from
  // 40 to 0.
  EXPECT_DOUBLE_EQ(Number("Select IfNull(JCHJ, 0) From FinishWork_RGFTC Where GUIDA = 'c1U1i2'"), 0);
  ASSERT_TRUE(fees->Fees()->Locate("Label", "合计"));
  EXPECT_DOUBLE_EQ(F(*fees->Fees(), "Money"),
                   Number("Select Money From FinishWork_TCQFB Where GUIDB = :u And Label = '合计' And IsDel >= 0",
                          {{"u", unit}}));
}

// ---- risk coefficient -------------------------------------------------------------------------------

TEST_F(FrameCommandsTest, ARiskCoefficientGoesOnEveryItemOfTheUnitAndPricesItAgainAndTextChangesNothing) {
  // Covers input that is not a number, then a valid 5, which first changes only the open sheet and
  // is stored when the page is left.
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  // 130 is above the contract quantity even with 5 % added, so the new coefficient has a visible
  // effect on the quantity beyond the range.
  Exec("Update FinishWork_JSFBFX Set JSGCL = 130 Where GUIDC = 'c1U1i1'");
  RecalculateSettlement("c1");
  ChooseBill("c1U1");
  ASSERT_EQ(w.ActivePage, 5);
  // One text per item with coefficient, quantity beyond the range and stamp, ordered by GUIDC so
  // that two snapshots can be compared as lists. Nulls are replaced and can't upset the
  // comparison.
  const auto rows = [] {
    QStringList out;
    for (const auto& r : Rows("Select GUIDC, IfNull(FXXS, 0), IfNull(FXWGCL, 0), IfNull(UpdateA, '') From "
                              "FinishWork_JSFBFX Where GUIDE = 'c1' Order By GUIDC"))
      out << r.at(0).toString() + "=" + r.at(1).toString() + "/" + r.at(2).toString() + "/" + r.at(3).toString();
    return out;
  };
  const QStringList before = rows();
  const QString loaded = Front()->FLoadStamp;
  widgets::DialogHook hook;
  // Both texts are confirmed, not cancelled, so it is the content of the input that must stop the
  // command.
  for (const char* text : {"abc", ""}) {
    hook.Push(widgets::DialogAnswer::Drive([text](QDialog& d) {
      static_cast<TfmInputBox&>(d).edtInput->setText(QString::fromUtf8(text));
      return int(QDialog::Accepted);
    }));
    w.actSetFXXS->trigger();
    EXPECT_EQ(rows(), before) << text;
  }
  EXPECT_EQ(Front()->FLoadStamp, loaded) << "nothing to read again";

  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    static_cast<TfmInputBox&>(d).edtInput->setText("5");
    return int(QDialog::Accepted);
  }));
  w.actSetFXXS->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(rows(), before) << "the rows go in with the sheet's next save";
  // Going to another page saves the sheet, and with it the coefficient on its rows.
  w.btnJSCSXM->click();
  const double contract = Number("Select YSGCL From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'");
  EXPECT_DOUBLE_EQ(Number("Select FXXS From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'"), 5);
  // With a contract quantity of 100 the range ends at 105, which leaves 130 - 105 = 25 beyond it.
  EXPECT_DOUBLE_EQ(Number("Select FXWGCL From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'"),
                   130 - contract * 1.05)
      << "priced again: beyond 105 % of the contract quantity";
  // Compares the items with the coefficient to all items of the unit, so one item left out makes
  // the counts differ. ProID 1 keeps the headings out of both.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where GUIDB = :u And ProID = 1 And FXXS = 5",
                  {{"u", TreeRow("c1", "c1U1", 3)}}),
            Count("Select Count(*) From FinishWork_JSFBFX Where GUIDB = :u And ProID = 1",
                  {{"u", TreeRow("c1", "c1U1", 3)}}));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where GUIDB <> :u And FXXS = 5",
                  {{"u", TreeRow("c1", "c1U1", 3)}}),
            0)
      << "the other unit and the headings keep theirs";
}

// The items 只显示调整清单 keeps out of sight are not among the sheet's shown rows the coefficient
// goes on: they keep theirs.
TEST_F(FrameCommandsTest, ARiskCoefficientLeavesTheItemsKeptOutOfSightAsTheyWere) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  // Hidden before the sheet is opened, so the sheet loads with the item already out of sight.
  Exec("Update FinishWork_JSFBFX Set IsHidden = 1 Where GUIDC = 'c1U1i2'");
  // Kept as text with Null turned into an empty string, so the check at the end holds whether or
  // not the item had a coefficient.
  const QString kept = Scalar("Select IfNull(FXXS, '') From FinishWork_JSFBFX Where GUIDC = 'c1U1i2'").toString();
  ChooseBill("c1U1");
  ASSERT_EQ(w.ActivePage, 5);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    static_cast<TfmInputBox&>(d).edtInput->setText("5");
    return int(QDialog::Accepted);
  }));
  w.actSetFXXS->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  w.btnJSCSXM->click();
  EXPECT_DOUBLE_EQ(Number("Select FXXS From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'"), 5);
  EXPECT_EQ(Scalar("Select IfNull(FXXS, '') From FinishWork_JSFBFX Where GUIDC = 'c1U1i2'").toString(), kept);
}

TEST_F(FrameCommandsTest, SettledPricesFromAWorkbookPriceTheItemsByHandBesideTheRecomposedOnes) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  // 130 of 100 with 15 % risk: 15 beyond the range.
  Exec("Update FinishWork_JSFBFX Set JSGCL = 130, FXXS = 15 Where GUIDC = 'c1U1i1'");
  // Tag 2 marks a price that came from the recomposition. The 99 is a value the import must not
  // touch.
  Exec("Update FinishWork_JSFBFX Set FXWPriceTag = 2, FXWZHDJ = 99 Where GUIDC = 'c1U1i2'");
  RecalculateSettlement("c1");
  ChooseBill("c1U1");
  w.actImportJieSPrice->trigger();
  TfmXLSImportOption& form = *PriceImportForm()->Option;
  ASSERT_NE(form.Target, nullptr);
  db::DataSet& rows = *form.Target;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
  // OnCheckRow decides row by row whether the workbook may price the item. It accepts the first
  // item and refuses the one tagged 2.
  EXPECT_TRUE(form.OnCheckRow(rows, rows));
  rows.Edit();
  rows.FieldByName("FXWZHDJ").SetAsFloat(24);
  rows.Post();
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i2"));
  EXPECT_FALSE(form.OnCheckRow(rows, rows)) << "a recomposed price is not taken";
  const QString loaded = Front()->FLoadStamp;
  form.OnImported(rows);
  // Up to 115 the item keeps its price of 20, and the 15 beyond it take the imported 24: 2300 +
  // 360 = 2660. Tag 1 marks the price as entered by hand.
  EXPECT_EQ(Rows("Select FXWPriceTag, FXWZHDJ, JSHJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'").at(0),
            (QVariantList{1, 24.0, 115 * 20 + 15 * 24.0}));
  EXPECT_EQ(Rows("Select FXWPriceTag, FXWZHDJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i2' And GUIDE = 'c1'").at(0),
            (QVariantList{2, 99.0}));
  EXPECT_NE(Front()->FLoadStamp, loaded) << "the sheet read again";
}

// ---- ledger imports --------------------------------------------------------------------------------

TEST_F(FrameCommandsTest, LedgerEntriesComeInGoOutAndComeBackWithTheLedgersFigures) {
  // Two entries for the changes and one for the visas, with amounts that give a different sum for
  // every combination.
  for (const auto& [key, code, money] : {std::tuple{"e1", "BG-1", 100}, std::tuple{"e2", "BG-2", 200},
                                         std::tuple{"e3", "QZ-3", 30}})
    Insert("ContractQZA", {{"GUIDA", key}, {"GLHTID", "c1"}, {"Code", code}, {"Name", QString("台账") + key},
                           {"Money", money}, {"BSJZ", "已通过"}, {"IsDel", 0}});
  TfmFinishWorkMainA& w = View();
  const QString owner = Node("c1", nkFeeDetails);
  // Reads one line of the fee details from the table: kind 7 holds the total of the changes, kind
  // 6 that of the visas.
  const auto line = [&owner](int kind) {
    return Number("Select IfNull(JSMoney, 0) From FinishWork_FYMX Where GUIDB = :o And IsType = :k",
                  {{"o", owner}, {"k", kind}});
  };
  // The chooser answered with the entries ticked or unticked.
  const auto choose = [&w](const std::map<QString, int>& ticks) {
    // Only the entries named in the map are touched; the others keep the tick the chooser opened
    // with. An entry missing from the list fails the Locate check.
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& chooser = dynamic_cast<TfmSelQZ&>(d);
      for (const auto& [entry, tick] : ticks) {
        EXPECT_TRUE(chooser.qrySel->Locate("GUIDA", entry)) << entry.toStdString();
        chooser.qrySel->Edit();
        chooser.qrySel->FieldByName("IsSel").SetAsInteger(tick);
        chooser.qrySel->Post();
      }
      return int(QDialog::Accepted);
    }));
    w.actJGJSSelQZ->trigger();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  };
  OpenNav(Node("c1", nkChanges));
  auto* changes = qobject_cast<TfmFinQZ*>(Front());
  ASSERT_NE(changes, nullptr);
  // This reference is used after moves to other nodes and back, which relies on the frame staying
  // in the cache with the same query.
  db::Query& rows = *changes->Rows();
  choose({{"e1", 1}, {"e2", 1}});
  EXPECT_EQ(rows.RecordCount(), 2);
  EXPECT_DOUBLE_EQ(line(7), 300) << "a change import posts its total at once";
  OpenNav(Node("c1", nkVisas));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where IsType = 2 And IsDel = 0 And GUIDB = :r And GUIDE = 'c1'",
                  {{"r", Node("c1", nkChanges)}}),
            2)
      << "written with the sheet's save, under the summary's node";
  EXPECT_EQ(Count("Select Count(*) From ContractQZA Where IsApply = 1"), 2);

  // Unticked: its row goes; ticked again: the same row comes back with the ledger's figures now;
  // a live row stays as it is.
  Exec("Update ContractQZA Set Money = 150 Where GUIDA = 'e1'");
  // e2 stays imported, so its row must keep 200 although the ledger now says 999. Only an entry
  // that is taken in anew reads the ledger again.
  Exec("Update ContractQZA Set Money = 999 Where GUIDA = 'e2'");
  OpenNav(Node("c1", nkChanges));
  ASSERT_TRUE(rows.Locate("GUIDC", "e1"));
  // The row's key before it is removed, to tell a row brought back from a new one.
  const QString e1Row = T(rows, "GUIDA");
  choose({{"e1", 0}});
  EXPECT_EQ(rows.RecordCount(), 1);
  // Only e2 with its 200 is left, and the total follows at once without a save.
  EXPECT_DOUBLE_EQ(line(7), 200);
  EXPECT_EQ(Count("Select Count(*) From ContractQZA Where IsApply = 1"), 1);
  choose({{"e1", 1}});
  ASSERT_EQ(rows.RecordCount(), 2);
  ASSERT_TRUE(rows.Locate("GUIDC", "e1"));
  EXPECT_EQ(T(rows, "GUIDA"), e1Row);
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 150);
  ASSERT_TRUE(rows.Locate("GUIDC", "e2"));
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 200);
  // e1 is back with the ledger's new 150, and e2 still counts with its old 200.
  EXPECT_DOUBLE_EQ(line(7), 350);

  // The visa import leaves its total to the sheet's next save.
  OpenNav(Node("c1", nkVisas));
  choose({{"e3", 1}});
  EXPECT_EQ(qobject_cast<TfmFinQZ*>(Front())->Rows()->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(line(6), 0);
  OpenNav(Node("c1", nkChanges));
  EXPECT_DOUBLE_EQ(line(6), 30);
  // The count has no condition on IsDel, so a leftover deleted row beside the live one would show
  // up as 2.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where GUIDC = 'e1'"), 1) << "one row per entry";

  // A cancelled choice changes nothing.
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& chooser = dynamic_cast<TfmSelQZ&>(d);
    // Every tick is cleared before the cancel; had the command taken over the chooser's state,
    // both rows would be gone.
    chooser.SetAllChecks(0);
    return int(QDialog::Rejected);
  }));
  w.actJGJSSelQZ->trigger();
  EXPECT_EQ(rows.RecordCount(), 2);
  EXPECT_DOUBLE_EQ(line(7), 350);
}


// ---- display levels, recomposition ---------------------------------------------------------------

TEST_F(FrameCommandsTest, DisplayLevelsOpenTheOtherItemsByLevelAndLeaveTheBillSheetsAlone) {
  // The same level buttons are pressed first on the bill sheet, where they must do nothing, and
  // then on the other items, whose tree shows the effect.
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  ChooseBill("c1U1");
  TfmBaseFarme* items = Front();
  w.btnQuan->trigger();  // the itemised works: nothing to do
  EXPECT_EQ(Front(), items);
  w.btnJSQTXM->click();
  ASSERT_EQ(w.ActivePage, 7);
  auto* others = qobject_cast<TfmFinHTNQTXM*>(Front());
  ASSERT_NE(others, nullptr);
  widgets::TreeList& tree = *others->TreeList_JSQTSM;
  // The nodes with children that show expanded, by level.
  const auto expanded = [&tree] {
    std::map<int, int> levels;
    for (const widgets::TreeNode& node : tree.AllNodes())
      if (node.HasChildren() && node.Expanded()) ++levels[node.Level()];
    return levels;
  };
  int parents = 0;
  for (const widgets::TreeNode& node : tree.AllNodes()) parents += node.HasChildren() ? 1 : 0;
  // Without a single group the checks below would hold for an empty tree as well.
  ASSERT_GT(parents, 0);
  // Closing everything first gives the next button a known start, so level 0 in the result comes
  // from that button alone.
  w.btnDing->trigger();
  EXPECT_TRUE(expanded().empty());
  w.btnMu->trigger();
  const std::map<int, int> top = expanded();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top.begin()->first, 0) << "only the top rows open";
  w.btnQuan->trigger();
  int open = 0;
  for (const auto& [level, count] : expanded()) open += count;
  EXPECT_EQ(open, parents) << "three levels open every group of the sheet";
  // 表格设置 on the sheet the find bar serves.
  widgets::DialogHook hook;
  QString settings;
  // The class name is noted as text, so the settings dialog can be recognised without its header.
  hook.Push(widgets::DialogAnswer::Drive([&settings](QDialog& d) {
    settings = d.metaObject()->className();
    return int(QDialog::Rejected);
  }));
  w.btnSetGrid->trigger();
  EXPECT_EQ(settings, "TfmSetgdField");
}

TEST_F(FrameCommandsTest, WithoutTheBudgetProgramTheRecompositionAsksNothingAndWritesNothing) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  ChooseBill("c1U1");
  widgets::DialogHook hook;
  shown_.clear();
  w.actCLZJ->trigger();
  EXPECT_EQ(shown_.size(), 1) << "the check's own message";
  EXPECT_TRUE(hook.Requests().empty()) << "no item choice";
  // The request file is what the recomposition would hand to the budget program; its absence shows
  // that the command stopped before writing.
  EXPECT_FALSE(QFile::exists(PrepareExchangeFolder("c1", 5, 0) + kRecomposeFileName));
}

}  // namespace
}  // namespace settle_test
