// The outside-contract items of a period: the pick list of the contract's approved ledger entries,
// taking entries in, out and in again with the ledger's applied mark, a refreshed ledger amount,
// the row rules on the entry's money, and the period's total after every change (Cancel too).
#include "app/calc/uGSListValue.h"
#include "app/progress/uSelQZ.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QComboBox>
#include <QLineEdit>

namespace progress_test {
namespace {

using namespace progress;

// Fixture with four ledger entries: e1 and e2 can be taken, e3 is not approved, and e4 belongs to
// another contract. Taken entries become rows of the sheet, linked to the ledger by GUIDC.
class OutsideItemsTest : public AdjustProject {
 protected:
  // Two periods: the tests edit in the second, while the first is closed and can hold entries of
  // its own.
  OutsideItemsTest() { periods_ = 2; }
  void SetUp() override {
    AdjustProject::SetUp();
    Insert("ContractTZGNBtn", {{"GUIDA", "L1"}, {"Name", "变更台账"}});
    Entry("e1", "", 2, 1000);
    Entry("e2", "L1", 0, 500);
    Entry("e3", "", 2, 700, "未通过");
    // Written out in full because Entry always files under contract "c1".
    Insert("ContractQZA", {{"GUIDA", "e4"}, {"GLHTID", "c9"}, {"Code", "QZ-4"}, {"Name", "别的合同"}, {"Money", 1},
                           {"BSJZ", "已通过"}, {"IsDel", 0}});
  }
  void Entry(const QString& key, const QString& ledger, int kind, double money, const QString& state = "已通过") {
    Insert("ContractQZA", {{"GUIDA", key}, {"GUIDB", ledger}, {"GLHTID", "c1"}, {"Code", "QZ-" + key},
                           {"Name", "签证" + key}, {"Money", money}, {"AOperType", kind}, {"BSJZ", state},
                           {"IsDel", 0}, {"IsApply", 0}});
  }
  // An ASSERT in a helper leaves the helper alone; the calling test goes on after it.
  void OpenOutside() {
    ASSERT_TRUE(Open(PageNode("c1", 2, 2)));
    S().OpenOutsideContract();
  }
  // The pick dialog answered: entries ticked (1) or unticked (0), then OK.
  void Pick(std::vector<std::pair<QString, int>> ticks, bool ok = true) {
    // The hook lives for one Pick, so an answer cannot carry over to a later dialog.
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([ticks, ok](QDialog& dialog) {
      auto& pick = static_cast<TfmSelQZ&>(dialog);
      for (const auto& [entry, tick] : ticks) {
        EXPECT_TRUE(pick.qrySel->Locate("GUIDA", entry)) << entry.toStdString();
        pick.qrySel->Edit();
        pick.qrySel->FieldByName("IsSel").SetAsInteger(tick);
        pick.qrySel->Post();
      }
      // 1 is QDialog::Accepted; the 2 is what the action takes as Cancel.
      return ok ? 1 : 2;
    }));
    Outside().actSelQZExecute();
  }
  db::Query& Sheet() { return *S().qryHTW; }
  // Count here returns the mark itself, 0 or 1, and not a number of rows.
  int Applied(const QString& entry) {
    return Count("Select IsApply From ContractQZA Where GUIDA = :g", {{"g", entry}});
  }
  // Builds the pick form without showing it. Mode, contract and owning page are set first, because
  // the filter and the list depend on them.
  std::unique_ptr<TfmSelQZ> PickList(int period) {
    auto pick = std::make_unique<TfmSelQZ>();
    pick->Mode = TfmSelQZ::ModeProgress;
    pick->ContractGUID = "c1";
    pick->OwnerGUID = PageNode("c1", period, 2);
    pick->InitFilter();
    pick->LoadList();
    return pick;
  }
  // The period's total as other parts of the program get it, found by the period's node and the
  // contract.
  double OutsideTotal() {
    TSelfData context;
    context.NavBarTreeGUIDB = PeriodNode("c1", 2);
    context.HTGUID = "c1";
    return GSListValue()->GetProgreHTWSB(context);
  }
};

// Checks the form on its own: which entries are listed, how rows already held are ticked, and how
// the search filters.
TEST_F(OutsideItemsTest, ThePickListOffersTheContractsApprovedEntriesNotHeldElsewhere) {
  Insert("ProgreHTW", {{"GUIDA", "h1"}, {"GUIDB", PageNode("c1", 1, 2)}, {"GUIDC", "e2"}, {"GUIDE", "c1"}, {"Period", 1},
                       {"IsDel", 0}});
  auto pick = PickList(2);
  EXPECT_EQ(pick->cbType->itemText(0), "编号");
  EXPECT_EQ(pick->qrySel->RecordCount(), 1) << "e2 held by period 1, e3 not approved, e4 another contract's";
  EXPECT_EQ(pick->qrySel->FieldByName("GUIDA").AsString(), "e1");
  // e1 and e2: an entry is withheld because another period holds it, not because it is held.
  EXPECT_EQ(PickList(1)->qrySel->RecordCount(), 2) << "period 1 itself is offered its entry";

  // Held by the period itself and carried: offered, ticked and locked.
  Insert("ProgreHTW", {{"GUIDA", "h2"}, {"GUIDB", PageNode("c1", 2, 2)}, {"GUIDC", "e2"}, {"GUIDE", "c1"}, {"Period", 2},
                       {"ProID", 1}, {"IsDel", 0}});
  // Opened after the insert, so that the sheet passed to ApplySelection contains the new row.
  // Period 1 still holds e2 as well, but period 2's own row is enough to have it offered.
  OpenOutside();
  pick = PickList(2);
  // LoadList makes the list; this call carries over from the sheet which entries are held and
  // which are locked.
  pick->ApplySelection(Sheet());
  ASSERT_TRUE(pick->qrySel->Locate("GUIDA", "e2"));
  EXPECT_EQ(pick->qrySel->FieldByName("IsSel").AsInteger(), 1);
  EXPECT_EQ(pick->qrySel->FieldByName("Ver").AsInteger(), 1);
  EXPECT_EQ(pick->qrySel->FieldByName("ProID").AsInteger(), 1);
  EXPECT_EQ(pick->qrySel->FieldByName("TaiType").AsString(), "变更台账");
  pick->SetAllChecks(0);
  ASSERT_TRUE(pick->qrySel->Locate("GUIDA", "e2"));
  EXPECT_EQ(pick->qrySel->FieldByName("IsSel").AsInteger(), 1) << "全消 leaves the carried entry";
  pick->SetAllChecks(1);
  ASSERT_TRUE(pick->qrySel->Locate("GUIDA", "e1"));
  EXPECT_EQ(pick->qrySel->FieldByName("IsSel").AsInteger(), 1);

  // The search takes the typed text as it stands.
  pick->cbType->setCurrentIndex(1);
  // The name is stored with a small e, so a hit shows that case does not matter.
  pick->edtValue->setText("签证E1");
  pick->ApplySearch();
  EXPECT_EQ(pick->qrySel->RecordCount(), 1);
  // As a wildcard this would match every entry; 0 rows show that it is taken as a character.
  pick->edtValue->setText("%");
  pick->ApplySearch();
  EXPECT_EQ(pick->qrySel->RecordCount(), 0);
  pick->ClearSearch();
  EXPECT_EQ(pick->qrySel->RecordCount(), 2);

  auto settlement = std::make_unique<TfmSelQZ>();
  settlement->Mode = TfmSelQZ::ModeSettlement;
  settlement->InitFilter();
  EXPECT_EQ(settlement->cbType->itemText(0), "台账编号");
  EXPECT_EQ(settlement->cbType->itemText(1), "台账名称");
}

// A row taken out is kept as soft-deleted and revived later, so its key stays the same. The
// ledger's IsApply has to follow whether anything still holds the entry.
TEST_F(OutsideItemsTest, EntriesTakenInOutAndInAgainKeepOneRowAndTheLedgersMark) {
  OpenOutside();
  Pick({{"e1", 1}, {"e2", 1}});
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e1"));
  // e1 names no ledger and is of kind 2; e2 gets its type from the name of ledger L1.
  EXPECT_EQ(Sheet().FieldByName("TaiType").AsString(), "签证台账");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("FYMoney").AsFloat(), 1000);
  EXPECT_EQ(Sheet().FieldByName("GUIDB").AsString(), PageNode("c1", 2, 2));
  EXPECT_EQ(Sheet().FieldByName("Period").AsInteger(), 2);
  // Kept to prove later that the same row comes back and not a new one.
  const QString key = Sheet().FieldByName("GUIDA").AsString();
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e2"));
  EXPECT_EQ(Sheet().FieldByName("TaiType").AsString(), "变更台账");
  EXPECT_EQ(Applied("e1"), 1);

  // Figures on the row, then out: soft-deleted, unmarked.
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e1"));
  Sheet().Edit();
  // Money of earlier periods, and a declared 30 % in the next step, give the row figures of both
  // kinds: the first has to survive being taken out and in, the second has to be cleared.
  Sheet().FieldByName("UpLJMoney").SetAsFloat(100);
  Sheet().Post();
  Outside().EditOutsideCell("SBBL", "30");
  Pick({{"e1", 0}});
  EXPECT_FALSE(Sheet().Locate("GUIDC", "e1")) << "hidden";
  EXPECT_EQ(Applied("e1"), 0);

  // In again: the same row, declared and approved 0, cumulative back to the earlier periods', and
  // the ledger's current money.
  Exec("Update ContractQZA Set Money = 1200 Where GUIDA = 'e1'");
  Pick({{"e1", 1}});
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e1"));
  EXPECT_EQ(Sheet().FieldByName("GUIDA").AsString(), key);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBMoney").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDMoney").AsFloat(), 0);
  // 100 from earlier periods plus an approved 0; of the new 1200 that leaves 1100.
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("LJMoney").AsFloat(), 100);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("FYMoney").AsFloat(), 1200);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SYMoney").AsFloat(), 1100) << "of the new money";
  EXPECT_EQ(Applied("e1"), 1);
  // Saved first, so that a second row waiting in the dataset would be counted too.
  ASSERT_TRUE(host->SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From ProgreHTW Where GUIDC = 'e1'"), 1);

  // Out of period 2 while period 1 and a settlement row hold it: the mark stays.
  Insert("ProgreHTW", {{"GUIDA", "h1"}, {"GUIDB", PageNode("c1", 1, 2)}, {"GUIDC", "e2"}, {"GUIDE", "c1"}, {"Period", 1},
                       {"IsDel", 0}});
  // e1 is now also held by a settlement row and e2 by period 1, one case for each kind of other
  // holder.
  Insert("FinishWork_QTHZ", {{"GUIDA", "f1"}, {"GUIDC", "e1"}, {"IsDel", 0}});
  Pick({{"e1", 0}, {"e2", 0}});
  EXPECT_EQ(Applied("e1"), 1);
  EXPECT_EQ(Applied("e2"), 1);
}

// Rates are percentages of FYMoney. A rate sets its money and a money its rate, on the declared
// and the approved side, and the cumulative and remaining figures follow the approved side.
TEST_F(OutsideItemsTest, TheRulesPriceOnTheEntrysMoneyAndARefreshedAmountMovesTheRates) {
  OpenOutside();
  Pick({{"e1", 1}});
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e1"));
  ASSERT_TRUE(Outside().EditOutsideCell("SBBL", "30"));
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBMoney").AsFloat(), 300);
  // The approved side was still 0, so it takes over the declared 30 % and 300.
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDBL").AsFloat(), 30);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDMoney").AsFloat(), 300);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("LJMoney").AsFloat(), 300);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SHCEHJC").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(OutsideTotal(), 300) << "the period's total";
  // A text that is no number enters 0, and the user is told.
  shown_.clear();
  // The percent sign makes the whole text no number: it is not read as 30.
  ASSERT_TRUE(Outside().EditOutsideCell("SBBL", "30%"));
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBMoney").AsFloat(), 0);
  EXPECT_EQ(shown_, QStringList{kTypedNotNumberText});
  ASSERT_TRUE(Outside().EditOutsideCell("SBBL", "30"));
  // Of a base of 1000, 250 is 25 %. The difference is approved less declared, 250 − 300 = −50, and
  // 1000 − 250 = 750 remain.
  Outside().EditOutsideCell("SDMoney", "250");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDBL").AsFloat(), 25);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SHCEHJC").AsFloat(), -50);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBBL").AsFloat(), 30) << "the declared side stays";
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SYMoney").AsFloat(), 750);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("LJBL").AsFloat(), 25);
  // The approved side no longer follows once above 0.
  Outside().EditOutsideCell("SBMoney", "400");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDMoney").AsFloat(), 250);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBBL").AsFloat(), 40);

  // Taken in again with a new ledger amount: the figures stay, their rates follow the new base.
  Exec("Update ContractQZA Set Money = 2000, Code = 'QZ-1b' Where GUIDA = 'e1'");
  // Nothing is ticked or unticked: OK alone refreshes the entries already held. On the new base of
  // 2000 the 400 becomes 20 %, the 250 becomes 12.5 %, and 1750 remain.
  Pick({});
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e1"));
  EXPECT_EQ(Sheet().FieldByName("Code").AsString(), "QZ-1b");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBMoney").AsFloat(), 400);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBBL").AsFloat(), 20);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDBL").AsFloat(), 12.5);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SYMoney").AsFloat(), 1750);

  // A base of 0: every rate and every money from a rate is 0.
  Sheet().Edit();
  // Set directly in the dataset, so that the two edits below meet a base of 0, where a rate cannot
  // be worked out by division.
  Sheet().FieldByName("FYMoney").SetAsFloat(0);
  Sheet().Post();
  Outside().EditOutsideCell("SBMoney", "80");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SBBL").AsFloat(), 0);
  Outside().EditOutsideCell("SDBL", "50");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("SDMoney").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("LJBL").AsFloat(), 0);
}

// The total is taken again whenever the dialog closes, so even a cancelled pick brings a stale
// total up to date.
TEST_F(OutsideItemsTest, CancelChangesNoRowButTheTotalIsTakenAgain) {
  OpenOutside();
  Pick({{"e1", 1}, {"e2", 1}});
  ASSERT_TRUE(Sheet().Locate("GUIDC", "e2"));
  Outside().EditOutsideCell("SDMoney", "120");
  ASSERT_TRUE(host->SaveDataLists());
  // A total gone stale, then a cancelled pick.
  TSelfData stale;
  stale.NavBarTreeGUIDB = PeriodNode("c1", 2);
  stale.HTGUID = "c1";
  // A value the rows cannot give; if the total were not taken again, it would still be there at
  // the end.
  stale.SBMoney = 1;
  GSListValue()->SetProgreHTWHJ(stale);
  Pick({{"e1", 0}}, false);
  EXPECT_TRUE(Sheet().Locate("GUIDC", "e1")) << "nothing taken out";
  // e2 has 120 approved and e1 nothing.
  EXPECT_DOUBLE_EQ(OutsideTotal(), 120);
}

// The refusal has to come before the dialog, as no answer is queued for one, and editing a cell is
// refused as well.
TEST_F(OutsideItemsTest, AClosedPeriodTakesNothingIn) {
  ASSERT_TRUE(Open(PageNode("c1", 1, 2)));
  S().OpenOutsideContract();
  ASSERT_TRUE(S().Closed());
  Outside().actSelQZExecute();  // no dialog is shown
  EXPECT_EQ(Count("Select Count(*) From ProgreHTW"), 0);
  EXPECT_FALSE(Outside().EditOutsideCell("SBBL", "10"));
}

}  // namespace
}  // namespace progress_test
