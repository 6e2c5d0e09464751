// Choosing the materials of a class: the base range with its question, the candidates of the
// resource summary, the rows added with their prices, band and carry-over, revived or removed, the
// quantities of a changed range, and the risk-coefficient dialog.
#include "app/progress/uProgreCLTC.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uRadix.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace progress_test {
namespace {

using namespace progress;

// Fixture that opens period 3's material sheet of contract c1 with a steel and a sand class under
// one root. A test queues an answer built by Choose, lets Run open the dialog, then looks at the
// open sheet through Sheet or at the table through Of. Table reads follow a SaveDataLists, as they
// query the database and not the sheet.
class ChooseMaterialsTest : public AdjustProject {
 protected:
  void SetUp() override {
    AdjustProject::SetUp();
    // The base price 3900 and the coefficient 5 are given to C001 only. C002 has none, so the two
    // candidates show both outcomes of the band.
    Insert("CJZDWZZXXCE", {{"GUIDA", "z1"}, {"GUIDD", "c1"}, {"GLCLCode", "C001"}, {"GGXH", "HRB400"}, {"Unit", "t"},
                           {"FXXS", 5}, {"JZPrice", 3900}});
    // Approved quantities of the steel in periods 1 and 2.
    for (int period : {1, 2})
      Exec("Update ProgreHTNGLJHZ Set SDL = :q Where Code = 'C001' And Period = :p And GUIDB = :n",
           {{"q", period * 10}, {"p", period}, {"n", UnitNode("c1", period, "c1U1")}});
    OpenMaterial(3);
    // The parent key comes from the tree's current record, so it is read before the classes are
    // added.
    root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
    steel = AddClass(3, "钢材", root);
    sand = AddClass(3, "砂石", root);
    RegisterDataSetName(*S().qryCLTCTree);
    // Ends on the steel class: Run acts on steel until a test calls Show with another name.
    Show("钢材");
  }
  void Show(const QString& name) {
    OpenMaterial(3);
    ChooseClass(name);
  }
  // The dialog answered: periods (by row) ticked, candidates (by code) ticked or unticked, OK.
  static widgets::DialogAnswer Choose(std::vector<int> periods, std::vector<std::pair<QString, int>> ticks) {
    // The answer runs later, when the dialog opens, so both lists are captured by value;
    // references to the parameters would be dead by then.
    return widgets::DialogAnswer::Drive([periods, ticks](QDialog& dialog) {
      // The cast is unchecked, so this answer may be queued only for a TfmProgreCLTC.
      auto& d = static_cast<TfmProgreCLTC&>(dialog);
      // Rows count from 0: row 0 is period 1 and row 1 is period 2. Periods not listed keep the
      // tick they had.
      for (int row : periods) d.SetPeriodTicked(row, true);
      for (const auto& [code, tick] : ticks) {
        EXPECT_TRUE(d.qrySel->Locate("Code", code)) << code.toStdString();
        d.qrySel->Edit();
        d.qrySel->FieldByName("IsSel").SetAsInteger(tick);
        d.qrySel->Post();
      }
      d.btnOKClick();
      return dialog.result();
    });
  }
  void Run(const widgets::DialogAnswer& answer) {
    widgets::DialogHook hook;
    hook.Push(answer);
    Material().ChooseMaterials();
  }
  db::Query& Sheet() { return *S().qryCLTC; }
  // A column name cannot be bound as a parameter and is pasted into the text; the code is bound.
  QVariant Of(const QString& code, const char* field) {
    return Scalar(QString("Select %1 From ProgreCLTC Where Code = :c And Period = 3").arg(field), {{"c", code}});
  }

  QString root, steel, sand;
};

TEST_F(ChooseMaterialsTest, ATickedMaterialIsAddedWithItsPricesBandAndTheApprovedQuantityOfTheRange) {
  Run(Choose({0, 1}, {{"C001", 1}, {"C002", 1}}));
  // The range is kept on the tree row of the period's material page, once as plain numbers and
  // once as the labels checked next.
  EXPECT_EQ(Scalar("Select GUIDG From ProgreTree Where GUIDA = :n", {{"n", PageNode("c1", 3, 4)}}).toString(), "1,2");
  EXPECT_EQ(Scalar("Select HTQDJson From ProgreTree Where GUIDA = :n", {{"n", PageNode("c1", 3, 4)}}).toString(),
            "第1期,第2期");
  EXPECT_EQ(S().NavRow().HTQDJson, "第1期,第2期");
  ASSERT_TRUE(host->SaveDataLists());
  const auto steelRow = Rows("Select GUIDB, GUIDC, GUIDE, HTDJ, JSSL, JPrice, UpFXXS, DownFXXS, FXXSLabel, GS, JSDJ, JC, "
                             "Period From ProgreCLTC Where Code = 'C001'");
  ASSERT_EQ(steelRow.size(), 1u);
  const QVariantList& r = steelRow.front();
  // The row is tied to its class by GUIDB and to its contract by GUIDE.
  EXPECT_EQ(r[0].toString(), steel);
  EXPECT_TRUE(r[1].toString().startsWith("c1U")) << "the resource row it came from";
  EXPECT_EQ(r[2].toString(), "c1");
  EXPECT_DOUBLE_EQ(r[3].toDouble(), 4000.5);
  EXPECT_DOUBLE_EQ(r[4].toDouble(), 30) << "10 + 20 of the two periods";
  EXPECT_DOUBLE_EQ(r[5].toDouble(), 3900);
  EXPECT_DOUBLE_EQ(r[6].toDouble(), 5);
  // One stored coefficient of 5 gives both ends of the band, 5 and -5; the label puts the fall
  // first.
  EXPECT_DOUBLE_EQ(r[7].toDouble(), -5);
  EXPECT_EQ(r[8].toString(), "-5% ; 5%");
  EXPECT_EQ(r[9].toString(), "按风险系数计算");
  // Contract 4000.5 above the base: band 3705 .. 4200.525; no price yet, so the lower limit.
  EXPECT_DOUBLE_EQ(r[10].toDouble(), RoundByFormat2(4000.5 + (0 - 3900 * 0.95)));
  EXPECT_EQ(r[12].toInt(), 3);
  // The sand has no main-material row: no band, no label.
  EXPECT_DOUBLE_EQ(Of("C002", "UpFXXS").toDouble(), 0);
  EXPECT_DOUBLE_EQ(Of("C002", "DownFXXS").toDouble(), 0);
  EXPECT_TRUE(Of("C002", "FXXSLabel").toString().isEmpty());
  EXPECT_DOUBLE_EQ(Of("C002", "JPrice").toDouble(), 0);
}

TEST_F(ChooseMaterialsTest, AnUntickedMaterialIsSoftDeletedAndTickedAgainRevivedUntilTheSheetIsRead) {
  Run(Choose({0}, {{"C001", 1}}));
  ASSERT_TRUE(Sheet().Locate("Code", "C001"));
  // The key tells a revived row from a newly inserted one, which could otherwise carry the same
  // code and figures.
  const QString key = Sheet().FieldByName("GUIDA").AsString();
  // A price typed by hand marks the row: 4500 can survive only if the row itself is revived.
  Material().EditMaterialCell("CGPrice", "4500");
  // No period needs ticking here, because the range of the first run is still in force. The 30
  // below proves it: only period 2 is ticked then, and period 1 adds its 10 to the 20.
  Run(Choose({}, {{"C001", 0}}));
  EXPECT_FALSE(Sheet().Locate("Code", "C001")) << "hidden, soft-deleted";
  Run(Choose({1}, {{"C001", 1}}));
  ASSERT_TRUE(Sheet().Locate("Code", "C001"));
  EXPECT_EQ(Sheet().FieldByName("GUIDA").AsString(), key) << "the same row";
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("CGPrice").AsFloat(), 4500) << "its prices kept";
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("JSSL").AsFloat(), 30) << "its quantity refreshed";

  // Once written and read again, a removed row is gone: a new one comes.
  Run(Choose({}, {{"C001", 0}}));
  ASSERT_TRUE(host->SaveDataLists());
  // Reading the sheet again drops the hidden row from memory, and with it the chance to revive it.
  Show("钢材");
  Run(Choose({}, {{"C001", 1}}));
  ASSERT_TRUE(Sheet().Locate("Code", "C001"));
  EXPECT_NE(Sheet().FieldByName("GUIDA").AsString(), key);
  ASSERT_TRUE(host->SaveDataLists());
  // The removed row stays in the table with IsDel -1 beside the new one.
  EXPECT_EQ(Count("Select Count(*) From ProgreCLTC Where Code = 'C001' And IsDel = -1"), 1);
}

TEST_F(ChooseMaterialsTest, AMaterialFirstChosenInPeriod3CarriesTheCumulativeFiguresOfPeriod2) {
  // Period 2 holds twice the figures of period 1, so taking the wrong period (7.5) or the sum of
  // both (22.5) would not pass for 15.
  for (int period : {1, 2})
    Insert("ProgreCLTC", {{"GUIDA", QString("old%1").arg(period)}, {"GUIDE", "c1"}, {"Period", period}, {"Code", "C001"},
                          {"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"}, {"LJTCL", period * 7.5},
                          {"LJTCMoney", period * 100.125}, {"IsDel", 0}});
  Run(Choose({0}, {{"C001", 1}}));
  ASSERT_TRUE(Sheet().Locate("Code", "C001"));
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("UpTCL").AsFloat(), 15);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("UpTCMoney").AsFloat(), RoundByFormat3(200.25));
}

TEST_F(ChooseMaterialsTest, TheCandidatesLeaveOutOtherClassesMaterialsAndASearchKeepsHiddenRowsUntouched) {
  // Both materials go to steel and are saved before the sand class is opened, so its chooser has
  // nothing left to offer.
  Run(Choose({0}, {{"C001", 1}, {"C002", 1}}));
  ASSERT_TRUE(host->SaveDataLists());
  Show("砂石");
  // One hook serves both dialogs; the second answer is pushed only after the first has been used.
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& d = static_cast<TfmProgreCLTC&>(dialog);
    EXPECT_EQ(d.qrySel->RecordCount(), 0) << "both are in the steel class";
    dialog.reject();
    return dialog.result();
  }));
  Material().ChooseMaterials();

  Show("钢材");
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& d = static_cast<TfmProgreCLTC&>(dialog);
    EXPECT_EQ(d.qrySel->RecordCount(), 2);
    EXPECT_EQ(d.qrySel->FieldByName("IsSel").AsInteger(), 1) << "the sheet's rows ticked";
    d.cbType->setCurrentIndex(0);
    d.edtValue->setText("钢");
    d.ApplySearch();
    EXPECT_EQ(d.qrySel->RecordCount(), 1);
    d.edtValue->setText("%");
    d.ApplySearch();
    EXPECT_EQ(d.qrySel->RecordCount(), 0) << "a % is a character";
    d.edtValue->setText("钢");
    d.ApplySearch();
    // Unticking all reaches only the rows the search shows. C002 is filtered out and keeps its
    // tick, so OK removes C001 alone.
    d.SetAllChecks(0);
    d.btnOKClick();
    return dialog.result();
  }));
  Material().ChooseMaterials();
  EXPECT_FALSE(Sheet().Locate("Code", "C001"));
  EXPECT_TRUE(Sheet().Locate("Code", "C002")) << "hidden by the search, left alone";
}

TEST_F(ChooseMaterialsTest, PeriodsAlreadyInAnotherRangeAskAndOkNeedsATickedPeriod) {
  // Period 2's own page already has period 2 in its range, which is what makes ticking row 1 ask.
  Exec("Update ProgreTree Set GUIDG = '2' Where GUIDA = :n", {{"n", PageNode("c1", 2, 4)}});
  // The dialog is filled by hand and not executed: the keys come first, then InitFilter, then
  // LoadPeriods.
  TfmProgreCLTC d;
  d.ContractGUID = "c1";
  d.Period = 3;
  d.ClassGUID = steel;
  d.InitFilter();
  d.LoadPeriods();
  EXPECT_EQ(d.cbType->count(), 3);
  EXPECT_EQ(d.qryFW.RecordCount(), 3);
  EXPECT_TRUE(d.BaseRange.isEmpty());
  EXPECT_TRUE(d.qrySel->FieldByName("GCL").IsNull()) << "no range, no approved quantity";
  d.btnOKClick();
  EXPECT_EQ(shown_.back(), "需要先勾选期数!");
  // With answer_ at 3 the tick is refused, with 1 it is taken; the return value says which.
  answer_ = 3;
  EXPECT_FALSE(d.SetPeriodTicked(1, true));
  EXPECT_EQ(shown_.back(), "【第2期】在其他期数已做调整，重复调整可致重复计费，是否在本期继续调整？");
  answer_ = 1;
  EXPECT_TRUE(d.SetPeriodTicked(1, true));
  EXPECT_TRUE(d.SetPeriodTicked(0, true));
  // Period 2 was ticked before period 1, yet the range comes out in ascending order.
  EXPECT_EQ(d.BaseRange, "1,2");
  EXPECT_EQ(d.cxLabel3->text(), "当前选择支付期间：第1期,第2期");
  ASSERT_TRUE(d.qrySel->Locate("Code", "C001"));
  EXPECT_DOUBLE_EQ(d.qrySel->FieldByName("SDL").AsFloat(), 30);
}

TEST_F(ChooseMaterialsTest, ThePreviousPeriodsChoiceTicksTheMaterialsOfItsClassOfTheSameName) {
  const QString earlier = AddClass(2, "钢材", ClassKey(2, "钢材").isEmpty() ? root : ClassKey(2, "钢材"));
  // The code X matches no candidate on purpose, so C002 can be found only by its name, empty model
  // and unit.
  Insert("ProgreCLTC", {{"GUIDA", "e1"}, {"GUIDB", earlier}, {"GUIDE", "c1"}, {"Period", 2}, {"Code", "X"},
                        {"Name", "砂"}, {"GGXH", ""}, {"Unit", "m3"}, {"IsDel", 0}});
  TfmProgreCLTC d;
  d.ContractGUID = "c1";
  d.Period = 3;
  d.PreviousPeriod = 2;
  d.ClassGUID = steel;
  d.ClassName = "钢材";
  d.InitFilter();
  d.LoadPeriods();
  // Ticking all first shows that the choice also clears: C001, absent from period 2, goes from 1
  // to 0.
  d.SetAllChecks(1);
  d.SelectAsPreviousPeriod();
  ASSERT_TRUE(d.qrySel->Locate("Code", "C002"));
  EXPECT_EQ(d.qrySel->FieldByName("IsSel").AsInteger(), 1) << "by name, model and unit";
  ASSERT_TRUE(d.qrySel->Locate("Code", "C001"));
  EXPECT_EQ(d.qrySel->FieldByName("IsSel").AsInteger(), 0);
}

TEST_F(ChooseMaterialsTest, TheRiskDialogPutsTheMinusBeforeAFallAndTheRowsTakeTheBand) {
  TfmProgrePLSZXS dialog;
  dialog.edtDownXS->setText("5");
  dialog.edtDownXSExit();
  EXPECT_EQ(dialog.edtDownXS->text(), "-5");
  // Leaving the field a second time must not add another minus or turn the value back.
  dialog.edtDownXSExit();
  EXPECT_EQ(dialog.edtDownXS->text(), "-5") << "a minus stays";
  dialog.edtUpXS->setText("x");
  EXPECT_DOUBLE_EQ(dialog.Rise(), 0);

  // C002 starts with a band of 0 and 0, so the 8 and -3 below can come only from
  // SetRiskCoefficients.
  Run(Choose({0}, {{"C002", 1}}));
  Material().SetRiskCoefficients(8, -3);
  ASSERT_TRUE(Sheet().Locate("Code", "C002"));
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("UpFXXS").AsFloat(), 8);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("DownFXXS").AsFloat(), -3);
  QString rise, fall;
  RoundTextByFormat4(rise, 8);
  RoundTextByFormat4(fall, -3);
  EXPECT_EQ(Sheet().FieldByName("FXXSLabel").AsString(), fall + "% ; " + rise + "%");
}

}  // namespace
}  // namespace progress_test
