// The itemised works and measures of the settlement's data-sheet view offscreen: the risk split and
// the settlement ways as tables, the edit rules, the spread to the rows below and the totals, memos
// and marks, and a settled quantity carried through the labour stages, the resource summary and the
// fees into what the settlement window shows.
#include "app/calc/uGSListValue.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinHTNCSXMA.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace settle_test {
namespace {

using namespace settlement;
using settlement::fields::SetF;
using settlement::fields::SetI;

// Fixture for the sheets shown as frames inside the data-sheet view. Edits go through the frame's
// EditField, which applies its rules and reports a refusal by returning false, while rows are
// checked in the frame's dataset or in the stored tables.
class FinSheetFramesTest : public SheetViewProject {
 protected:
  // The unit's page of the bill node, then the sub-page's button.
  template <class TFrame>
  TFrame* OpenSheet(const QString& unit, QToolButton* TfmFinishWorkMainA::*button) {
    // The order matters: the node is loaded first, then the unit is located in its tree, then the
    // click handler takes up that row, and only then the button opens the sub-page. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    TfmFinishWorkMainA& w = View();
    if (!w.qryTreeNavBar->Active() || !w.qryTreeNavBar->Locate("GUIDA", Node("c1", nkBill))) {
      EXPECT_TRUE(w.qryTreeNavBar->Locate("GUIDA", Node("c1", nkBill)));
    }
    w.NavigateToNavRow();
    EXPECT_TRUE(w.qryChildTreeA->Locate("GUIDC", unit));
    w.ChildTreeViewAClick();
    (w.*button)->click();
    // Gives null if another kind of frame is active, so each caller tests the pointer before using
    // it.
    return qobject_cast<TFrame*>(ActivePlainPanelFrame());
  }
};

// ---- itemised works --------------------------------------------------------------------------------

TEST_F(FinSheetFramesTest, TheItemisedWorksSplitASettledQuantityByTheRiskRange) {
  // 挖土方: contract quantity 100 at 20, quota labour 5 a unit.
  auto* sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSFBFX;
  // Each case gives the typed coefficient and quantity, then the expected split. For 10 and 120
  // the limit is 110: 110 * 20 = 2200 within, 10 * 20 = 200 beyond, and 10 * 5 = 50 labour. A
  // decrease is not split: at 80 the whole 80 * 20 = 1600 moves beyond.
  const struct {
    const char* coefficient;
    const char* settled;
    int adjusted;
    double pcl, within, beyond, withinMoney, beyondMoney, beyondLabour;
  } cases[] = {
      {"10", "100", 0, 0, 100, 0, 2000, 0, 0},        // as contracted
      {"10", "110", 0, 10, 110, 0, 2200, 0, 0},       // an increase right at the coefficient
      {"10", "120", 1, 20, 110, 10, 2200, 200, 50},   // beyond it: the rest at the beyond-risk price
      {"abc", "101", 1, 1, 100, 1, 2000, 20, 5},      // no number counts 0
      {"10", "90", 0, -10, 90, 0, 1800, 0, 0},        // a decrease right at the coefficient
      {"10", "80", 1, -20, 0, 80, 0, 1600, 400},      // beyond it: all at the beyond-risk price
  };
  QStringList shown;
  // The hook writes to the local list by reference, so it must be gone before the list is.
  const TMessageBoxHook saved = SetMessageBoxHook([&shown](const QString& text, int) {
    shown << text;
    return 1;
  });
  // Puts the former hook back even if an ASSERT leaves the test early.
  const auto restore = qScopeGuard([&saved] { SetMessageBoxHook(saved); });
  for (const auto& c : cases) {
    ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
    // The coefficient goes in first, so the quantity typed after it is split by the new limit. All
    // cases use the same row, so each one must also replace the figures left by the one before.
    ASSERT_TRUE(sheet->EditField("FXXS", c.coefficient));
    ASSERT_TRUE(sheet->EditField("JSGCL", c.settled));
    const std::string trace = std::string(c.coefficient) + " / " + c.settled;
    EXPECT_EQ(I(rows, "IsTZ"), c.adjusted) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "PCL"), c.pcl) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "FXNGCL"), c.within) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "FXWGCL"), c.beyond) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "FXNHJ"), c.withinMoney) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "FXWHJ"), c.beyondMoney) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "JSHJ"), c.withinMoney + c.beyondMoney) << trace;
    // 2000 is the contract amount, 100 * 20, so a smaller settlement gives a negative difference:
    // 1800 - 2000 = -200.
    EXPECT_DOUBLE_EQ(F(rows, "ZJHJ"), c.withinMoney + c.beyondMoney - 2000) << trace;
    EXPECT_DOUBLE_EQ(F(rows, "FXWDERGFHJ"), c.beyondLabour) << trace;
  }
  EXPECT_EQ(T(rows, "FXXS"), "10") << "the coefficient is kept as text";
  EXPECT_EQ(shown, QStringList{kTypedNotNumberText}) << "the coefficient that is no number, and it alone";

  // A typed beyond-risk price is the user's: later quantities keep it.
  ASSERT_TRUE(sheet->EditField("JSGCL", "120"));
  // Tag 0 means the price is still the calculated one, the starting point for the change to 1
  // below.
  ASSERT_EQ(I(rows, "FXWPriceTag"), 0);
  // The typed 25.004 is kept as 25, so the 10 beyond the limit come to 250.
  ASSERT_TRUE(sheet->EditField("FXWZHDJ", "25.004"));
  EXPECT_EQ(I(rows, "FXWPriceTag"), 1);
  EXPECT_DOUBLE_EQ(F(rows, "FXWHJ"), 250);
  // At 130 there are 20 beyond 110, so 20 * 25 = 500. A recalculated price would have gone back to
  // 20 and given 400.
  ASSERT_TRUE(sheet->EditField("JSGCL", "130"));
  EXPECT_DOUBLE_EQ(F(rows, "FXWZHDJ"), 25);
  EXPECT_DOUBLE_EQ(F(rows, "FXWHJ"), 500);

  // Which cells open: figures only on bill items, a composed price never.
  EXPECT_TRUE(sheet->FieldEditable("IsTZ"));
  // Tag 2 marks a composed price. It is set straight on the row, and both the cell's state and the
  // edit itself must refuse.
  SetI(rows, "FXWPriceTag", 2);
  rows.Post();
  EXPECT_FALSE(sheet->FieldEditable("FXWZHDJ"));
  EXPECT_FALSE(sheet->EditField("FXWZHDJ", "1"));
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1d"));
  // The heading's figures are sums of its items, so none of these cells may open there; only its
  // remarks can be typed.
  for (const char* field : {"JSGCL", "FXXS", "FXWZHDJ", "IsTZ"}) EXPECT_FALSE(sheet->FieldEditable(field)) << field;
  EXPECT_TRUE(sheet->FieldEditable("Remarks"));
  EXPECT_FALSE(sheet->EditField("JSGCL", "5"));
}

// With a contract quantity of 0 there is no base for a percentage. The deviation then counts as 0
// and the whole quantity stays within the range.
TEST_F(FinSheetFramesTest, AnItemWithoutContractQuantityIsWithinTheRangeWhateverItsQuantity) {
  auto* sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSFBFX;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i2"));
  SetF(rows, "YSGCL", 0);
  rows.Post();
  // Coefficient 0 is the narrowest range, in which the smallest deviation would count as beyond.
  ASSERT_TRUE(sheet->EditField("FXXS", "0"));
  ASSERT_TRUE(sheet->EditField("JSGCL", "30"));
  EXPECT_DOUBLE_EQ(F(rows, "PCL"), 0);
  EXPECT_EQ(I(rows, "IsTZ"), 0);
  EXPECT_DOUBLE_EQ(F(rows, "FXNGCL"), 30);
  EXPECT_DOUBLE_EQ(F(rows, "FXWGCL"), 0);
}

TEST_F(FinSheetFramesTest, AnItemsQuantityGoesToItsRowsBelowAndUpIntoTheHeadingsAndTotals) {
  auto* sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSFBFX;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i2"));
  // Settled as contracted, 50 * 20 = 1000. This is the fixed part of the sums below, while item
  // 1's amount is read from its row.
  ASSERT_TRUE(sheet->EditField("JSGCL", "50"));
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
  ASSERT_TRUE(sheet->EditField("JSGCL", "150"));
  EXPECT_EQ(T(rows, "GUIDC"), "c1U1i1") << "the cursor stays on the edited row";
  // The materials below take their share of the quantity.
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1m1"));
  // The material rows keep their ratio to the item: 0.02 * 150 = 3, and 0.03 * 150 = 4.5 for the
  // next one.
  EXPECT_DOUBLE_EQ(F(rows, "JSGCL"), 3);
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1m2"));
  EXPECT_DOUBLE_EQ(F(rows, "JSGCL"), 4.5);
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
  const double item = F(rows, "JSHJ");
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1d"));
  EXPECT_DOUBLE_EQ(F(rows, "JSHJ"), item + 1000) << "the division sums its items";
  EXPECT_DOUBLE_EQ(sheet->FSelfData.JSMoney, item + 1000);
  EXPECT_DOUBLE_EQ(sheet->FSelfData.YSMoney, 3000);
  // Fee formulas get the sheet's total through this variable, so it must read the same context
  // that the edit has just updated.
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("分部分项清单合计", sheet->FSelfData, "SBMoney"), item + 1000);
  EXPECT_EQ(sheet->FSelfData.SaveState, 0);

  // A rebuilt roll-up gives the same headings.
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1d"));
  // The heading's sum is spoilt on purpose; the roll-up has to rebuild it from the items and not
  // from what the heading held.
  SetF(rows, "JSHJ", 0);
  rows.Post();
  sheet->RollUpGroupTotals();
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1d"));
  EXPECT_DOUBLE_EQ(F(rows, "JSHJ"), item + 1000);
}

TEST_F(FinSheetFramesTest, RemarksTheAdjustmentMarkAndMemosAreWrittenAndASecondSaveWritesNothing) {
  auto* sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSFBFX;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
  EXPECT_EQ(sheet->mmXMTZ->toPlainText(), "三类土") << "the memos follow the focused row";
  // Two fields are changed on the row and one in the memo widget. The save has to carry the memo's
  // text into the row as well as post the row.
  Type(rows, "Remarks", "复核");
  Type(rows, "IsTZ", "1");
  sheet->mmGCLJSS->setPlainText("10*10");
  sheet->SaveData();
  // Reads by a query of its own, so the values come from the table and not from the sheet's
  // dataset.
  const auto stored = [](const char* column) {
    return Scalar(QStringLiteral("Select %1 From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'").arg(column)).toString();
  };
  EXPECT_EQ(stored("Remarks"), "复核");
  EXPECT_EQ(stored("IsTZ"), "1");
  EXPECT_EQ(stored("GCLJSS"), "10*10");

  Exec("Create Table WrittenRows (n Integer)");
  // Created after the first save, the trigger adds one row for each updated record, so it counts
  // only what the repeated saves write. Updates that change no value would be counted too.
  Exec("Create Trigger CountWrites After Update On FinishWork_JSFBFX Begin Insert Into WrittenRows Values (1); End");
  sheet->SaveData();
  sheet->SaveData();
  EXPECT_EQ(Count("Select Count(*) From WrittenRows"), 0);
}

TEST_F(FinSheetFramesTest, ASettledQuantityReachesLabourStagesResourcesFeesAndTheSettlementWindow) {
  UseImportedTreeRoots();
  // The unit's fees stand on the itemised works: the total is their sum.
  Exec("Update CJZDWGCZJHZ Set JSGSB = '分部分项清单合计', FL = 100 Where GUIDE = 'c1U1' And HDH = 'F1'");
  // F1 takes the itemised total at 100 percent and F9 takes F1 at 100 percent, so the unit's total
  // can be compared directly with the sheet's sum.
  Exec("Update CJZDWGCZJHZ Set JSGSB = 'F1', FL = 100 Where GUIDE = 'c1U1' And HDH = 'F9'");
  // The labour tree of the page's first visit, with the contract's labour rows.
  TfmFinishWorkMainA& w = View();
  // The labour node is visited and its rows extracted before the sheet opens, because the stage
  // added below hangs on the labour row of the item.
  ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", Node("c1", nkLabour)));
  w.NavigateToNavRow();
  ASSERT_TRUE(ExtractRGFTC("c1", true, QString(), QString()));
  auto* sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  // A labour stage of 挖土方: 60 of the quantity, coefficients 100 before and 120 after.
  const QString labourRow =
      Scalar("Select DataID From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsType = 0 And IsDel >= 0").toString();
  ASSERT_FALSE(labourRow.isEmpty()) << "labour rows made by the builder";
  const QString labourUnit = Scalar("Select GUIDB From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsType = 0").toString();
  // The stage is tied to the item's labour row in two ways: Parent holds that row's DataID, and
  // its own DataID is the parent's with eight more digits.
  Insert("FinishWork_RGFTC", {{"GUIDA", "stage1"}, {"GUIDB", labourUnit}, {"GUIDC", "c1U1i1"}, {"GUIDE", "c1"},
                              {"Parent", labourRow}, {"DataID", labourRow + "00000001"}, {"IsType", 1}, {"IsDel", 0},
                              {"ZBSL", 60}, {"RGFXS_JQ", 100}, {"RGFXS_TZQ", 120}});
  // The stage went into the table behind the open sheet, so the sheet is refreshed before the
  // quantity is typed.
  sheet->RefreshData();
  const QString unit = TreeRow("c1", "c1U1", 3);
  db::Query& rows = *sheet->qryJSFBFX;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
  ASSERT_TRUE(sheet->EditField("JSGCL", "120"));
  // Kept for the comparison at the end, when the view is gone. The labour is 120 * 5 = 600.
  const double settled = F(rows, "JSHJ"), labour = F(rows, "JSDERGFHJ");
  EXPECT_DOUBLE_EQ(labour, 600);
  // Leaving the page saves it.
  View().btnJSCSXM->click();

  // 60 of the 120 settled are 50 percent, so the stage carries half of the 600 labour, 300. The
  // coefficient rises from 100 to 120, and 20 percent of 300 gives the difference of 60.
  EXPECT_DOUBLE_EQ(Number("Select ZBXS From FinishWork_RGFTC Where GUIDA = 'stage1'"), 50);
  EXPECT_DOUBLE_EQ(Number("Select TZDERGFHJ From FinishWork_RGFTC Where GUIDA = 'stage1'"), 300);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'stage1'"), 60);
  // The item's own labour row takes the sum of its stages, here the single 60.
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsType = 0"), 60);
  // The resource summary follows the same quantity: 0.02 of rebar a unit on 120 gives 2.4.
  EXPECT_DOUBLE_EQ(Number("Select SL_FB From FinishWork_JSGLJHZ Where GUIDB = :n And GUIDC = 'c1U1g1'", {{"n", unit}}), 2.4)
      << "the rebar below the item";
  const double items = sheet->FSelfData.JSMoney;
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSHYHZ Where GUIDB = :n And Label = '1001'", {{"n", unit}}), items);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 3 And GUIDA = :n", {{"n", unit}}), items)
      << "the unit's fee-summary row";
  // The fee detail covers the whole bill node, so it is compared with the sum over the units below
  // it and not with this unit alone.
  const double units = Number("Select Sum(SDMoney) From FYHZ Where IsType = 3 And CJZLeve = 3 And GUIDB = :b",
                              {{"b", Node("c1", nkBill)}});
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 1",
                          {{"o", Node("c1", nkFeeDetails)}}),
                   units)
      << "line A of the fee detail";

  // The settlement window reads the same figures.
  view.reset();
  // From here the other window reads the stored rows, and the figures noted before must come back
  // unchanged.
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  TfmFinishWorkMain& plain = Window();
  ASSERT_TRUE(plain.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(F(*plain.qryJSFBFX, "JSGCL"), 120);
  EXPECT_DOUBLE_EQ(F(*plain.qryJSFBFX, "JSHJ"), settled);
  EXPECT_DOUBLE_EQ(F(*plain.qryJSFBFX, "JSDERGFHJ"), labour);
}

// Frames stay alive while the view is hidden, and another window may write their tables meanwhile.
// They must read again when shown, or a later save would put old values over the newer ones.
TEST_F(FinSheetFramesTest, TheViewShownAgainReadsTheSheetsBehindItsFramesBeforeTheyWrite) {
  // The unit's fees: F1 the itemised works, F5 a rate of F1.
  Exec("Update CJZDWGCZJHZ Set JSGSB = '分部分项清单合计', FL = 100 Where GUIDE = 'c1U1' And HDH = 'F1'");
  Exec("Update CJZDWGCZJHZ Set JSGSB = 'F1*费率', FL = 10 Where GUIDE = 'c1U1' And HDH = 'F5'");
  auto* sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  ASSERT_TRUE(sheet->EditField("JSGCL", "120"));
  View().btnJSCSXM->click();  // leaving writes; the fee summary behind is made and reckons
  const QString unit = TreeRow("c1", "c1U1", 3);
  // Reads the stored fee each time it is called, so it gives the amounts before and after the
  // later edit.
  const auto fee = [&](const char* code) {
    return Number("Select JSMoney From FinishWork_JSHYHZ Where GUIDB = :n And Code = :k And IsDel >= 0",
                  {{"n", unit}, {"k", code}});
  };
  // With F1 at 0 each rate would give the same F5, and the comparisons would say nothing.
  ASSERT_GT(fee("F1"), 0);
  ASSERT_DOUBLE_EQ(fee("F5"), RoundByFormat3(fee("F1") * 0.1));
  // Out of sight, the settlement window raises the rate of F5.
  View().hide();
  // Written straight to the table while the fee summary's frame still holds the rate 10.
  Exec("Update FinishWork_JSHYHZ Set FL = 20 Where GUIDB = :n And Code = 'F5'", {{"n", unit}});
  View().show();
  sheet = OpenSheet<TfmFinHTNFBFXA>("c1U1", &TfmFinishWorkMainA::btnJSFBFX);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  // A new quantity changes F1, so F5 has to be reckoned again; that is where an old rate would
  // show.
  ASSERT_TRUE(sheet->EditField("JSGCL", "150"));
  View().btnJSCSXM->click();
  EXPECT_DOUBLE_EQ(fee("F5"), RoundByFormat3(fee("F1") * 0.2)) << "the fee summary kept from before read the rate first";
  // The amount alone is not enough: the stored rate must still be 20, which shows that the kept
  // frame did not write its former 10 back.
  EXPECT_EQ(Number("Select FL From FinishWork_JSHYHZ Where GUIDB = :n And Code = 'F5'", {{"n", unit}}), 20);
}

// ---- measures --------------------------------------------------------------------------------------

TEST_F(FinSheetFramesTest, MeasuresFollowTheirWaysAndOpenOnlyTheCellsTheirWayTakes) {
  // Prices and quantities are changed in the contract's table before the sheet is opened, because
  // the settlement rows are built from there.
  Exec("Update CJZDWZJCSXM Set ZHDJ = 800 Where GUIDA = 'c1U1z1'");
  Exec("Update CJZDWZJCSXM Set GCL = 2 Where GUIDA = 'c1U1z3'");
  auto* sheet = OpenSheet<TfmFinHTNCSXMA>("c1U1", &TfmFinishWorkMainA::btnJSCSXM);
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSCSXM;
  // Rows are the builder's, with their keys; the first ways are set.
  for (rows.First(); !rows.Eof(); rows.Next()) {
    EXPECT_NE(I(rows, "IsDrf"), -1) << T(rows, "GUIDC").toStdString();
    EXPECT_FALSE(T(rows, "GUIDA").isEmpty());
  }
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z1"));
  EXPECT_EQ(T(rows, "JSFS"), "按实结算") << "settled by rate in the bill";

  // Cells by way and kind.
  const struct {
    // The expected state of the cells for rate, quantity and way. No row here opens both rate and
    // quantity, as a way settles by one or the other.
    const char* row;
    bool rate, quantity, way;
  } cells[] = {{"c1U1z1", true, false, true},  // 按实结算
               {"c1U1z3", false, true, true},  // 可调措施
               {"c1U1z4", true, false, false},  // a fee-kind row settled by rate
               {"c1U1zr", false, false, false},
               {"c1U1j1", false, true, true}};
  for (const auto& c : cells) {
    ASSERT_TRUE(rows.Locate("GUIDC", c.row)) << c.row;
    EXPECT_EQ(sheet->FieldEditable("FL"), c.rate) << c.row;
    EXPECT_EQ(sheet->FieldEditable("JSGCL"), c.quantity) << c.row;
    EXPECT_EQ(sheet->FieldEditable("JSFS"), c.way) << c.row;
  }
  EXPECT_EQ(TfmFinHTNCSXMA::WaysOf(1), QStringList({"可调措施", "总价包干"}));

  // By rate: 3 % of 10000.
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z1"));
  // The base for the rate is set directly. The rate of 3 then gives the price 10000 * 3 / 100 =
  // 300, and the quantity becomes 1, so the amount equals the price.
  SetF(rows, "QFJSAMoney", 10000);
  rows.Post();
  ASSERT_TRUE(sheet->EditField("FL", "3"));
  EXPECT_DOUBLE_EQ(F(rows, "JSPrice"), 300);
  EXPECT_DOUBLE_EQ(F(rows, "JSGCL"), 1);
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 300);
  EXPECT_FALSE(sheet->EditField("JSGCL", "5")) << "a rate-settled row takes no quantity";
  // The same without a contract price ends with no quantity.
  SetF(rows, "YSHTDJ", 0);
  rows.Post();
  ASSERT_TRUE(sheet->EditField("FL", "3"));
  EXPECT_DOUBLE_EQ(F(rows, "JSGCL"), 0);

  // The lump sum: contract price on the contract quantity.
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z3"));
  // Changing the way recalculates the row at once: the contract price 120 on the contract quantity
  // 2 set at the start gives 240, with no difference left in LC.
  ASSERT_TRUE(sheet->EditField("JSFS", "总价包干"));
  EXPECT_DOUBLE_EQ(F(rows, "JSPrice"), 120);
  EXPECT_DOUBLE_EQ(F(rows, "JSGCL"), 2);
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 240);
  EXPECT_DOUBLE_EQ(F(rows, "LC"), 0);
  EXPECT_DOUBLE_EQ(sheet->TotalPriceContext().JSMoney, 540) << "with the rate-settled 300";
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("总价措施费合计", sheet->TotalPriceContext(), "SBMoney"), 540);
  EXPECT_FALSE(sheet->EditField("JSFS", "按比例")) << "a way not in the list";

  // A unit-price measure: adjustable on its settled quantity.
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1j1"));
  EXPECT_EQ(T(rows, "JSFS"), "可调措施");
  // The unit price is 30 and the labour 4 a unit: 12 * 30 = 360 and 12 * 4 = 48. These go into the
  // unit-price totals, which are kept apart from those of the lump-sum measures.
  ASSERT_TRUE(sheet->EditField("JSGCL", "12"));
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 360);
  EXPECT_DOUBLE_EQ(F(rows, "JSDERGFHJ"), 48);
  EXPECT_DOUBLE_EQ(sheet->UnitPriceContext().JSMoney, 360);
  EXPECT_DOUBLE_EQ(sheet->UnitPriceContext().DE_JSMoney, 48);
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1jr"));
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 360) << "the heading of its kind";
}

TEST_F(FinSheetFramesTest, TheSafeConstructionWayGoesToItsRowsBelowAndChosenWaysSurviveAReload) {
  // A child below c1U1z2: its DataID is the parent's with eight more digits. Price 50 and quantity
  // 2 make the 100 expected later.
  Insert("CJZDWZJCSXM", {{"GUIDA", "c1U1z2a"}, {"GUIDB", "c1U1z2"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 1},
                         {"DataID", "000000010000000200000001"}, {"Parent", "0000000100000002"}, {"Name", "临时设施"},
                         {"ZHDJ", 50}, {"GCL", 2}, {"IsDel", 0}});
  auto* sheet = OpenSheet<TfmFinHTNCSXMA>("c1U1", &TfmFinishWorkMainA::btnJSCSXM);
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSCSXM;
  // Counted once the sheet has built its rows, to be compared after the reload.
  const int stored = Count("Select Count(*) From FinishWork_JSCSXM");
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z3"));
  // The amount of a neighbouring measure, which the spread must not touch.
  const double other = F(rows, "JSMoney");
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z2"));
  ASSERT_TRUE(sheet->EditField("JSFS", "总价包干"));
  // The spread walks over the rows below but leaves the cursor on the edited one.
  EXPECT_EQ(T(rows, "GUIDC"), "c1U1z2");
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z2a"));
  // The way was chosen on the parent alone; the child takes it over and is settled at 50 * 2 =
  // 100.
  EXPECT_EQ(T(rows, "JSFS"), "总价包干");
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 100);
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z3"));
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), other);

  // Saved before the refresh, as the reload reads the stored rows and the chosen way must be among
  // them.
  sheet->SaveData();
  sheet->RefreshData();
  // The refresh must recognise the rows already there by their keys. If it built them afresh, the
  // count would grow or the chosen way would fall back to the first one.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSCSXM"), stored) << "nothing made twice";
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1z2a"));
  EXPECT_EQ(T(rows, "JSFS"), "总价包干") << "the way chosen is kept";
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 100);
}

}  // namespace
}  // namespace settle_test
