// The price adjustments' data-sheet frames: the fee items of a node made on its first load, a rate
// edit computing every item at once, a save posting the total up the adjustment tree into the
// period fee summary, and the items replaced from the template.
#include "app/shell/uFrameDictionaries.h"
#include "app/progress/uProCLFTC.h"
#include "app/progress/uProHTW.h"
#include "app/progress/uProTCHZ.h"
#include "app/progress/uProTCPar.h"
#include "app/calc/uGSListValue.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QFrame>

namespace progress_test {
namespace {

using namespace progress;

// Drives the fee and material sheets against the project built by AdjustProject, holding one fee
// frame at a time in a panel made for the test. The frame is a child of the panel and is also held
// by a unique_ptr, so it must go before the panel; otherwise the panel would delete it first and
// the pointer would delete it again.
class AdjustFramesTest : public AdjustProject {
 protected:
  void SetUp() override {
    AdjustProject::SetUp();
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
  }
  void TearDown() override {
    // Reset by hand before the panel, and both before the base class takes the project down, so
    // that no frame outlives the data it was loaded from.
    frame.reset();
    ReleaseProjectFrames();
    panel.reset();
    AdjustProject::TearDown();
  }
  // The labour of unit work 1 adjusted; the window's sheet prices the item's row at 120, so the
  // adjustment is 40.
  void AdjustUnit1() {
    // A failed ASSERT inside a helper only leaves that helper; the macro carries the failure up,
    // so no cell is edited on data that was not made.
    ASSERT_NO_FATAL_FAILURE(AdjustLabourOfUnit1());
    RegisterDataSetName(*S().qryRGFTC);
    RegisterDataSetName(*S().qryRGFTCQF);
    OpenLabour(3, "c1U1");
    // The edit below names a field but no row, so the item's row has to be the current one first.
    ASSERT_TRUE(S().qryRGFTC->Locate("GUIDA", "c1U1i1R37"));
    ASSERT_TRUE(Labour().EditLabourCell("TZQRGFXS", "120"));
  }
  // Replaces the held frame with a new one, in the order create, InitFrame, LoadData. A reference
  // from an earlier call dangles once this runs again. The cast back needs no check because the
  // object was made as a TFrame two steps before.
  template <class TFrame>
  TFrame& Load(const TSelfData& context) {
    frame.reset(new TFrame(panel.get()));
    frame->InitFrame();
    frame->LoadData(context);
    return static_cast<TFrame&>(*frame);
  }
  // Reads one fee item by its code, or the total row by its label "合计". It moves the data set's
  // current row, so a later FieldByName on the same query reads the row found here. The check is
  // an EXPECT because ASSERT cannot be used in a function that returns a value.
  static double Item(TfmAdjustFeeFrame& f, const QString& label, const char* field) {
    db::Query& fees = *f.qryFees;
    EXPECT_TRUE(fees.Locate(label == "合计" ? "Label" : "Code", label)) << label.toStdString();
    return fees.FieldByName(field).AsFloat();
  }
  // Reads the posted adjustment of a bill node in two steps: the node's key gives its row in the
  // period 3 tree, and that row's GUIDA is the key in the fee table. Period 3 is fixed in the
  // query, so this cannot check another period.
  double TreeMoney(const QString& billNode) {
    return Number("Select SDMoney From FYHZ Where IsType = 2 And GUIDA = (Select GUIDA From ProgreChildTree Where "
                  "GUIDC = :b And Period = 3 And IsType = 0)",
                  {{"b", billNode}});
  }
  // Reads the current-period amount of one fee kind on contract c1's summary page of period 3,
  // deleted rows left out. The tests below use 132 for labour and 131 for materials.
  double FeeSummary(int kind) {
    return Number("Select BQCZ From ProgreFYHZ Where IsDel >= 0 And IsType = :k And GUIDB = :n",
                  {{"k", kind}, {"n", PageNode("c1", 3, 5)}});
  }

  // A class "钢材" of period 3 with one material: contract price 90, base 100, the ±5 band,
  // quantity 10; the material page open on it.
  QString SteelWithOneMaterial(const QString& mode = "按风险系数计算") {
    // Opened first so that the tree's current row gives the root under which the class is added.
    OpenMaterial(3);
    const QString root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
    const QString steel = AddClass(3, "钢材", root);
    RegisterDataSetName(*S().qryCLTCTree);
    Insert("ProgreCLTC", {{"GUIDA", "m1"}, {"GUIDB", steel}, {"GUIDE", "c1"}, {"Period", 3}, {"Code", "M01"},
                          {"Name", "材料"}, {"Unit", "t"}, {"HTDJ", 90}, {"JPrice", 100}, {"UpFXXS", 5},
                          {"DownFXXS", -5}, {"GS", mode}, {"JSSL", 10}, {"IsDel", 0}});
    // Opened a second time because the material row was inserted after the first opening.
    OpenMaterial(3);
    [&] { ChooseClass("钢材"); }();
    return steel;
  }

  // Declared before the frame, so members destroyed in reverse order also release the frame first.
  std::unique_ptr<QFrame> panel;
  std::unique_ptr<TfmAdjustFeeFrame> frame;
};

// Follows one labour sheet through its whole life: items made at zero, computed and posted by a
// save, changed by a typed rate, and read back by a second frame.
TEST_F(AdjustFramesTest, ALabourFeeSheetMadeOnFirstLoadPostsItsSavedTotalUpTheTree) {
  AdjustUnit1();
  // Taken after the unit is opened and kept as a copy, so the same context can load a second frame
  // at the end.
  const TSelfData context = S().SelfData.RGFTCQF;
  const QString unit = UnitNode("c1", 3, "c1U1");
  // Clears whatever items the unit already has, so that the load below is a first load.
  Exec("Delete From ProgreTCQFB Where GUIDB = :n", {{"n", unit}});

  TfmProRGFTCHZ& f = Load<TfmProRGFTCHZ>(context);
  db::Query& fees = *f.qryFees;
  ASSERT_EQ(fees.RecordCount(), 4) << "one item per template row";
  // Loading only makes the items; their money stays 0 until a recalculation.
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :n And IsType = 3 And Money = 0", {{"n", unit}}), 4);
  EXPECT_EQ(fees.FieldByName("Code").AsString(), "A") << "template order";

  // The adjustment sheet's save: every item computed, the total up to the project and into the
  // period fee summary.
  f.RecalcAndSave();
  const double total = 40 + RoundByFormat3(40 * 0.09);
  // An adjustment of 40 with 9 percent on top: 40 + 3.6 = 43.6.
  EXPECT_DOUBLE_EQ(Item(f, "合计", "Money"), total);
  EXPECT_DOUBLE_EQ(Number("Select Money From ProgreTCQFB Where GUIDB = :n And Label = '合计'", {{"n", unit}}), total);
  // Unit 1 is the one adjusted node here, so the same 43.6 is expected at the unit and at the two
  // levels above it.
  for (const char* node : {"c1U1", "c1S", "c1P"}) EXPECT_DOUBLE_EQ(TreeMoney(node), total) << node;
  EXPECT_DOUBLE_EQ(FeeSummary(132), total);

  // A rate typed is rounded to four places and computes every item at once; the save posts it.
  ASSERT_TRUE(fees.Locate("Code", "C"));
  // SetText stands for typing in the cell and sets off the rounding and the computation. 3.45678
  // becomes 3.4568, which brings the total to about 41.38.
  fees.FieldByName("Tax").SetText("3.45678");
  const double rate = RoundByFormat4(3.45678);
  EXPECT_DOUBLE_EQ(Item(f, "C", "Tax"), rate);
  const double taxed = 40 + RoundByFormat3(40 * rate / 100);
  EXPECT_DOUBLE_EQ(Item(f, "合计", "Money"), taxed);
  // The sheet already shows the new total while the tree still holds 43.6; typing changes the
  // sheet, and SaveData below carries it up.
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1"), total) << "posted on the save";
  f.SaveData();
  EXPECT_DOUBLE_EQ(Number("Select Tax From ProgreTCQFB Where GUIDB = :n And Code = 'C'", {{"n", unit}}), rate);
  for (const char* node : {"c1U1", "c1S", "c1P"}) EXPECT_DOUBLE_EQ(TreeMoney(node), taxed) << node;
  EXPECT_DOUBLE_EQ(FeeSummary(132), taxed);

  // A reload from the database shows the stored items and makes no more.
  Load<TfmProRGFTCHZ>(context);
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :n", {{"n", unit}}), 4);
  EXPECT_DOUBLE_EQ(Item(*frame, "C", "Tax"), rate);
}

// The stored items are replaced by the template's current rows, and a template without rows must
// not wipe what the node already has.
TEST_F(AdjustFramesTest, ReloadingTheFeeItemsReplacesThemButAnEmptyTemplateKeepsThem) {
  AdjustUnit1();
  const TSelfData context = S().SelfData.RGFTCQF;
  const QString unit = UnitNode("c1", 3, "c1U1");
  TfmProRGFTCHZ& f = Load<TfmProRGFTCHZ>(context);
  ASSERT_EQ(f.qryFees->RecordCount(), 4);

  // Changes the template and not the node's items, so a rate of 10 on the sheet can only have come
  // from the reload.
  Exec("Update SetMoney Set Tax = 10 Where Code = 'C'");
  f.ReloadFeeItems();
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :n", {{"n", unit}}), 4) << "replaced, not added";
  EXPECT_DOUBLE_EQ(Item(f, "C", "Tax"), 10);
  // 10 percent of 40 is 4, so 44 stands in the tree without a separate save.
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1"), 40 + 4) << "computed and posted";

  // With nothing to copy from, the reload has to leave the four items and the posted 44 as they
  // are; deleting first and copying afterwards would leave the node with no items.
  Exec("Delete From SetMoney");
  f.ReloadFeeItems();
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :n", {{"n", unit}}), 4);
  EXPECT_EQ(f.qryFees->RecordCount(), 4);
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1"), 40 + 4);
}

// In a closed period neither loading the sheet nor its commands may write anything, although there
// is an adjustment to compute.
TEST_F(AdjustFramesTest, AClosedPeriodsFeeSheetMakesNothingAndTakesNoRate) {
  SetApproved(1, "c1U1i1", 40, 200);
  // Gives period 1 a price range from 100 to 110, so the empty item table below comes from the
  // closed period and not from a lack of data.
  AddRange(1, "c1U1", 1, 100, 110);
  OpenLabour(1, "c1U1");
  // Checked first, because the rest of the test proves nothing unless the period really is closed.
  ASSERT_TRUE(S().Closed());
  TfmProRGFTCHZ& f = Load<TfmProRGFTCHZ>(S().SelfData.RGFTCQF);
  EXPECT_TRUE(f.RowsLocked());
  // Counted over the whole table, so items made for some other node would show as well.
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), 0) << "browsing makes no fee items";
  // Both commands are called directly, past any disabled button, so the frame itself has to refuse
  // them.
  f.ReloadFeeItems();
  f.RecalcAndSave();
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), 0);
  EXPECT_FALSE(f.EditFee("Tax", "5"));
}

// The same path as the labour sheet, but for a material class: items are stored under type 5
// instead of 3, and the total goes up the class tree instead of the project tree.
TEST_F(AdjustFramesTest, AMaterialClassFeeSheetPostsItsTotalUpTheClassTree) {
  OpenMaterial(3);
  const QString root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
  const QString steel = AddClass(3, "钢材", root);
  RegisterDataSetName(*S().qryCLTCTree);
  Insert("ProgreCLTC", {{"GUIDA", "m1"}, {"GUIDB", steel}, {"GUIDE", "c1"}, {"Period", 3}, {"Code", "M01"},
                        {"Name", "材料"}, {"Unit", "t"}, {"HTDJ", 100}, {"JPrice", 110}, {"UpFXXS", 5},
                        {"DownFXXS", -5}, {"GS", "按风险系数计算"}, {"JSSL", 10}, {"IsDel", 0}});
  OpenMaterial(3);
  ChooseClass("钢材");
  ASSERT_TRUE(S().qryCLTC->Locate("GUIDA", "m1"));
  // The purchase price sets the adjustment. The base price 110 plus 5 percent gives 115.5; 120 is
  // 4.5 above it, and 4.5 on a quantity of 10 makes 45.
  ASSERT_TRUE(Material().EditMaterialCell("CGPrice", "120"));
  const TSelfData context = S().SelfData.CLFTCQF;
  // Removes items that opening or editing the class may have made, so the frame has to make its
  // own four.
  Exec("Delete From ProgreTCQFB Where GUIDB = :g", {{"g", steel}});

  TfmCLFTCHZ& f = Load<TfmCLFTCHZ>(context);
  ASSERT_EQ(f.qryFees->RecordCount(), 4);
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :g And IsType = 5", {{"g", steel}}), 4);
  f.RecalcAndSave();
  // 120 lies 4.5 above the band's 115.5: the settlement price 104.5, the adjustment 45.
  const double total = 45 + RoundByFormat3(45 * 0.09);
  // 45 plus 9 percent, 4.05, gives 49.05.
  EXPECT_DOUBLE_EQ(Item(f, "合计", "Money"), total);
  // The root has this one adjusted class below it, so both hold the same total.
  for (const QString& cls : {steel, root})
    EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 5 And GUIDA = :g", {{"g", cls}}), total);
  EXPECT_DOUBLE_EQ(FeeSummary(131), total);
  EXPECT_EQ(f.actReSum->text(), "重新计算汇总");
  EXPECT_EQ(f.actReloadFees->text(), "重新加载取费项");
}

// Checks the settlement price on both sides of the band, on its bounds and inside it, then the
// switch between the derived and the typed price.
TEST_F(AdjustFramesTest, AMaterialsSettlementPriceFollowsTheBandAroundTheContractAndBasePrices) {
  SteelWithOneMaterial();
  // A local sheet with the panel as parent: it is destroyed at the end of the test body, before
  // TearDown releases the panel.
  TfmCLFTC sheet(panel.get());
  sheet.InitFrame();
  sheet.LoadData(S().SelfData.CLFTC);
  db::Query& rows = *sheet.qryCLTC;
  ASSERT_EQ(rows.RecordCount(), 1);
  // The band runs from 85.5 to 105; a bound counts inside.
  const struct {
    const char* purchase;
    double settlement, difference;
  } cases[] = {{"110", 95, 5}, {"80", 84.5, -5.5}, {"100", 90, 0}, {"105", 90, 0}, {"85.5", 90, 0}};
  // The contract price 90 less 5 percent is 85.5, the base price 100 plus 5 percent is 105. At 110
  // the excess of 5 is added to 90, giving 95; at 80 the shortfall of 5.5 is taken off, giving
  // 84.5. The cases inside the band follow those outside, so an old difference left standing would
  // be noticed.
  for (const auto& c : cases) {
    rows.Edit();
    // Puts a leftover 1 in the field before each price, so the check for 0 below proves that a
    // price inside the band clears it.
    rows.FieldByName("PCXS").SetAsFloat(1);
    rows.Post();
    rows.FieldByName("CGPrice").SetText(c.purchase);
    EXPECT_DOUBLE_EQ(rows.FieldByName("JSDJ").AsFloat(), c.settlement) << c.purchase;
    EXPECT_DOUBLE_EQ(rows.FieldByName("JC").AsFloat(), c.difference) << c.purchase;
    EXPECT_DOUBLE_EQ(rows.FieldByName("JCHJ").AsFloat(), RoundByFormat3(10 * c.difference)) << c.purchase;
    if (c.difference == 0) EXPECT_DOUBLE_EQ(rows.FieldByName("PCXS").AsFloat(), 0) << c.purchase;
  }
  EXPECT_FALSE(sheet.EditCell("JSDJ", "99")) << "derived by the band, never typed";

  // Typed directly, the price stands whatever the purchase price; back to the band it is derived at once.
  rows.FieldByName("GS").SetText("直接录入");
  // The same edit that was refused a moment ago is taken once the row is priced directly.
  ASSERT_TRUE(sheet.EditCell("JSDJ", "99"));
  rows.FieldByName("CGPrice").SetText("110");
  EXPECT_DOUBLE_EQ(rows.FieldByName("JSDJ").AsFloat(), 99);
  // 99 less the contract price 90 is 9, on a quantity of 10 makes 90.
  EXPECT_DOUBLE_EQ(rows.FieldByName("JCHJ").AsFloat(), 90);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.SBMoney, 90) << "the sheet's total";
  rows.FieldByName("GS").SetText("按风险系数计算");
  // The purchase price 110 typed meanwhile is still in the row, so the band gives 95 again and the
  // sheet's total falls to 5 * 10 = 50.
  EXPECT_DOUBLE_EQ(rows.FieldByName("JSDJ").AsFloat(), 95);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.SBMoney, 50);
}

// No fee sheet is loaded here; saving the material sheet alone must make the class's fee items,
// compute them and post the total.
TEST_F(AdjustFramesTest, AMaterialSheetsSaveRecomputesItsClassFeeSheetAndPostsIt) {
  const QString steel = SteelWithOneMaterial();
  Exec("Delete From ProgreTCQFB Where GUIDB = :g", {{"g", steel}});
  // Not deleted in the test: as a child of the panel it goes with the panel at the latest.
  auto* sheet = new TfmCLFTC(panel.get());
  sheet->InitFrame();
  sheet->LoadData(S().SelfData.CLFTC);
  // 110 is 5 above the upper bound of 105, so the row's adjustment is 5 * 10 = 50, and with 9
  // percent the class's total is 54.5.
  sheet->qryCLTC->FieldByName("CGPrice").SetText("110");
  sheet->SaveData();
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreCLTC Where GUIDA = 'm1'"), 50);
  // The class's fee sheet made in the same panel: items from the template, computed, posted.
  const double total = 50 + RoundByFormat3(50 * 0.09);
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :g And IsType = 5", {{"g", steel}}), 4);
  EXPECT_DOUBLE_EQ(Number("Select Money From ProgreTCQFB Where GUIDB = :g And Label = '合计'", {{"g", steel}}), total);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 5 And GUIDA = :g", {{"g", steel}}), total);
  EXPECT_DOUBLE_EQ(FeeSummary(131), total);
}

TEST_F(AdjustFramesTest, AnOverviewListsTheNodeUnindentedAndItsSubNodesIndentedWithTheirMoney) {
  AdjustUnit1();
  TfmProRGFTCHZ& fees = Load<TfmProRGFTCHZ>(S().SelfData.RGFTCQF);
  // The overview reads posted money, so the unit's total has to be saved before the overview is
  // loaded.
  fees.RecalcAndSave();
  const double total = 40 + RoundByFormat3(40 * 0.09);
  // The project node chosen in the window gives the overview's context.
  ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", "c1P"));
  // A copy of the window's context, pointed at the project by its two tree keys; the window's own
  // data stays unchanged.
  TSelfData context = S().SelfData.RGFTCQF;
  context.TreeGUIDA = S().qryChildTreeTC->FieldByName("GUIDA").AsString();
  context.DataID = S().qryChildTreeTC->FieldByName("DataID").AsString();
  TfmProRGFTCPar overview(panel.get());
  overview.LoadData(context);
  db::Query& rows = *overview.qrySumMoney;
  ASSERT_EQ(rows.RecordCount(), 4);
  // Read without a Locate: the chosen node is the first row and bears its plain name.
  EXPECT_EQ(rows.FieldByName("Name").AsString(), "项目");
  EXPECT_DOUBLE_EQ(rows.FieldByName("SDMoney").AsFloat(), total);
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1"));
  EXPECT_EQ(rows.FieldByName("Name").AsString(), "    单位工程1");
  EXPECT_DOUBLE_EQ(rows.FieldByName("SDMoney").AsFloat(), total);
  // Read again, the names are not indented twice.
  overview.RefreshData();
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1"));
  EXPECT_EQ(rows.FieldByName("Name").AsString(), "    单位工程1");
}

// Loads the outside-contract sheet on a context made by hand, then checks the carry-over from
// period 2 and the rule by which a declared figure fills the approved side.
TEST_F(AdjustFramesTest, OutsideContractEntriesCarryOverAndADeclaredRateFillsTheApprovedSideAndTheTotal) {
  // An amount of 1000 of which 20 percent, 200, is already cumulative; that 200 must reappear as
  // the previous cumulative amount of period 3.
  Insert("ProgreHTW", {{"GUIDA", "h2"}, {"GUIDB", PageNode("c1", 2, 2)}, {"GUIDC", "e1"}, {"GUIDE", "c1"}, {"Period", 2},
                       {"Code", "QZ-1"}, {"Name", "签证1"}, {"FYMoney", 1000}, {"LJBL", 20}, {"LJMoney", 200},
                       {"SYBL", 80}, {"SYMoney", 800}, {"ProID", 1}, {"IsDel", 0}});
  Insert("ProgreHTW", {{"GUIDA", "h2x"}, {"GUIDB", PageNode("c1", 2, 2)}, {"GUIDC", "e9"}, {"GUIDE", "c1"}, {"Period", 2},
                       {"FYMoney", 50}, {"SDMoney", 50}, {"ProID", 1}, {"IsDel", -1}});
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA = PageNode("c1", 3, 2);
  context.NavBarTreeGUIDB = PeriodNode("c1", 3);
  context.HTGUID = "c1";
  context.Period = 3;
  TfmProHTW sheet(panel.get());
  sheet.InitFrame();
  sheet.LoadData(context);
  db::Query& rows = *sheet.qryHTW;
  ASSERT_EQ(rows.RecordCount(), 1) << "the live entry of period 2 carried, the deleted one not";
  EXPECT_EQ(Count("Select Count(*) From ProgreHTW Where Period = 3 And GUIDC = 'e1' And UpLJMoney = 200"), 1);
  // The second load finds the entry already in period 3 and must not carry it again.
  sheet.LoadData(context);
  EXPECT_EQ(Count("Select Count(*) From ProgreHTW Where Period = 3"), 1) << "carried once";

  // A declared amount that fills no approved amount pushes nothing.
  TSelfData total = context;
  // 7 is a marker in the value list that the sheet also writes to: as long as it can be read back,
  // the sheet has pushed no total.
  total.SBMoney = 7;
  GSListValue()->SetProgreHTWHJ(total);
  rows.Edit();
  // An approved amount of 100 is already there, so the declared 80 must neither replace it nor
  // push a total.
  rows.FieldByName("SDMoney").SetAsFloat(100);
  rows.Post();
  rows.FieldByName("SBMoney").SetText("80");
  EXPECT_DOUBLE_EQ(GSListValue()->GetProgreHTWSB(context), 7);
  rows.Edit();
  // Approved amount and rate go back to 0, the state in which a declared figure fills them.
  rows.FieldByName("SDMoney").SetAsFloat(0);
  rows.FieldByName("SDBL").SetAsFloat(0);
  rows.Post();
  // A declared rate of 30 with approved 0: approved 30 and 300, cumulative on the carried 200, pushed.
  rows.FieldByName("SBBL").SetText("30");
  EXPECT_DOUBLE_EQ(rows.FieldByName("SDBL").AsFloat(), 30);
  // 30 percent of 1000 is 300; with the carried 200 the cumulative amount is 500, and 300 replaces
  // the marker 7.
  EXPECT_DOUBLE_EQ(rows.FieldByName("SDMoney").AsFloat(), 300);
  EXPECT_DOUBLE_EQ(rows.FieldByName("LJMoney").AsFloat(), 500);
  EXPECT_DOUBLE_EQ(GSListValue()->GetProgreHTWSB(context), 300);
}

}  // namespace
}  // namespace progress_test
