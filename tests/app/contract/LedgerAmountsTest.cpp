// Ledger amounts computed in the window's datasets: fee totals, visa totals, roll-ups.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uLedgerAmounts.h"

#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

const QString kS = "0000000000000001";   // section
const QString kC = kS + "00000001";       // contract below it
const QString kK = kC + "00000001";       // child contract
const QString kV = kC + "00000002";       // visa below the contract
const QString kC2 = kS + "00000002";      // contract without children
const QString kC3 = "0000000000000002";   // top contract without a budget-bill fee row
const QString kV2 = "0000000000000003";   // visa without fee rows
const QString kC4 = "0000000000000004";   // contract whose only child is deleted
const QString kGone = kC4 + "00000001";

class LedgerAmounts : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("S", "00000000", kS, 4, "一标段");
    AddLedgerRow("C", kS, kC, 1, "主合同", "HT-1");
    AddLedgerRow("K", kC, kK, 1, "分包合同", "HT-2");
    AddLedgerRow("V", kC, kV, 2, "签证一", "QZ-1");
    AddLedgerRow("C2", kS, kC2, 1, "材料合同", "HT-3");
    AddLedgerRow("C3", "00000000", kC3, 1, "监理合同", "HT-4");
    AddLedgerRow("V2", "00000000", kV2, 2, "空签证", "QZ-2", 77);
    AddLedgerRow("C4", "00000000", kC4, 1, "设计合同", "HT-5");
    AddLedgerRow("G", kC4, kGone, 1, "已删合同", "HT-6", 999, -1);
    AddFeeRow("C2", kBudgetBillFeeName, 100, 1);
    AddFeeRow("C2", "甲", 20);
    AddFeeRow("C2", "乙", 30);
    AddFeeRow("C2", "已删", 1000, 0, -1);
    AddFeeRow("C3", "甲", 40);
    AddFeeRow("K", kBudgetBillFeeName, 300, 1);
    AddFeeRow("C4", kBudgetBillFeeName, 60, 1);
    AddFeeRow("C4", "甲", 5);
    AddVisaFeeRow("V", "人工", 105.5, 100);
    AddVisaFeeRow("V", "材料", 10, 20);
  }
};

TEST_F(LedgerAmounts, AContractShowsItsBudgetBillFeeAndSignsTheSumOfAllFees) {
  LedgerSets d;
  struct Case {
    QString guid;
    double ledgerAmount, signedAmount;
  };
  for (const Case& c : {Case{"C2", 100, 150}, Case{"C3", 0, 40}}) {
    d.Select(c.guid);
    RecalcContractFees(d.Sets());
    EXPECT_EQ(d.TaiMoney(c.guid), c.ledgerAmount) << c.guid.toStdString();
    EXPECT_EQ(d.HTMoney(c.guid), c.ledgerAmount) << c.guid.toStdString();
    EXPECT_EQ(d.Value(d.contracts, "GUIDA", c.guid, "Money"), c.signedAmount) << c.guid.toStdString();
  }
}

TEST_F(LedgerAmounts, AVisaTakesTheApprovedTotalAndEachFeeRowItsDifference) {
  LedgerSets d;
  d.Select("V");
  RecalcVisaFees(d.Sets());
  EXPECT_EQ(d.Value(d.visaFees, "GUIDA", "V-人工", "CEMoney"), -5.5);
  EXPECT_EQ(d.Value(d.visaFees, "GUIDA", "V-材料", "CEMoney"), 10);
  EXPECT_EQ(d.Value(d.visas, "GUIDA", "V", "Money"), 120);
  EXPECT_EQ(d.TaiMoney("V"), 120);
  EXPECT_EQ(d.TaiMoney("C"), 120);  // rolled up: K has no amount yet
  EXPECT_EQ(d.TaiMoney("S"), 120);
}

TEST_F(LedgerAmounts, TheFullRecomputationRollsThreeLevelsUp) {
  LedgerSets d;
  d.Select("C2");
  RecalcContractFees(d.Sets());  // a contract's own amount comes from its fee rows
  d.Select("K");
  RecalcContractFees(d.Sets());  // K 300, then everything
  EXPECT_EQ(d.TaiMoney("K"), 300);
  EXPECT_EQ(d.TaiMoney("V"), 120);
  EXPECT_EQ(d.TaiMoney("C"), 420);   // children only: K and V
  EXPECT_EQ(d.TaiMoney("C2"), 100);
  EXPECT_EQ(d.TaiMoney("S"), 520);
  EXPECT_EQ(d.TaiMoney("V2"), 0);    // a visa without fee rows
  EXPECT_EQ(d.TaiMoney("C4"), 60);   // children all deleted: the budget-bill fee row, not 65
  EXPECT_EQ(d.TaiMoney("G"), 999);   // deleted rows are left alone

  // A typed visa amount reaches the contract and the section.
  ASSERT_TRUE(d.visaFees.Locate("GUIDA", "V-材料"));
  d.visaFees.Edit();
  d.visaFees.FieldByName("SDMoney").SetAsFloat(50);
  d.visaFees.Post();
  d.Select("V");
  RecalcVisaFees(d.Sets());
  EXPECT_EQ(d.TaiMoney("V"), 150);
  EXPECT_EQ(d.TaiMoney("C"), 450);
  EXPECT_EQ(d.TaiMoney("S"), 550);
}

// The parents are the keys the database holds: a child that exists only as an unsaved row does not
// make its contract a parent of the full recomputation.
TEST_F(LedgerAmounts, AParentWhoseChildrenAreOnlyUnsavedIsNotRecomputed) {
  LedgerSets d;
  d.ledger.Append();
  for (const auto& [field, value] : {std::pair<const char*, QVariant>{"GUIDA", "N"}, {"Parent", kC3}, {"DataID", kC3 + "00000001"},
                                     {"TaiType", 1}, {"Name", "新分包"}, {"TaiMoney", 500}, {"IsDel", 0}})
    d.ledger.FieldByName(field).SetValue(value);
  d.ledger.Post();
  RecalcAllLedgerAmounts(d.Sets());
  EXPECT_EQ(d.TaiMoney("C3"), 0);  // not the 500 of its unsaved child
  EXPECT_EQ(d.TaiMoney("N"), 500);
}

TEST_F(LedgerAmounts, RoundingAppliesToEveryStep) {
  dmData().ConJS.Execute("Update ContractQZB Set SSMoney = 0.004, SDMoney = 0.006");
  LedgerSets d;
  RecalcAllLedgerAmounts(d.Sets());
  // 0.006 is 0.01 by the amount format, twice: 0.02; a sum rounded once at the end would be 0.01.
  EXPECT_EQ(d.TaiMoney("V"), 0.02);
  EXPECT_EQ(d.Value(d.visaFees, "GUIDA", "V-人工", "CEMoney"), 0.01);
}

TEST_F(LedgerAmounts, ViewsComeBackAndAnUnchangedResultLeavesNothingToSave) {
  LedgerSets d;
  RecalcAllLedgerAmounts(d.Sets());
  d.ledger.ApplyUpdates();
  d.visas.ApplyUpdates();
  d.visaFees.ApplyUpdates();
  EXPECT_EQ(Scalar("Select TaiMoney From ContractHT Where GUIDA = 'C'").toDouble(), 120);

  d.ledger.SetFilter("TaiType = 1");
  d.ledger.SetFiltered(true);
  d.Select("C3");
  d.visaFees.SetFilter("GUIDB = 'V'");
  d.visaFees.SetFiltered(true);
  RecalcAllLedgerAmounts(d.Sets());
  EXPECT_EQ(d.ledger.Filter(), "TaiType = 1");
  EXPECT_TRUE(d.ledger.Filtered());
  EXPECT_EQ(d.ledger.FieldByName("GUIDA").AsString(), "C3");
  EXPECT_EQ(d.visaFees.RecordCount(), 2);
  for (db::Query* q : {&d.ledger, &d.contracts, &d.fees, &d.visas, &d.visaFees}) EXPECT_FALSE(q->UpdatesPending());
}

}  // namespace
