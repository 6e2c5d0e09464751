/*
 * Tests the payment sheet of a contract period, from the arithmetic of one item to a full
 * recalculation in the database. The fixture builds a contract with payment nodes and summary
 * lines, feeds in approved totals, and reads the sheet and the period's summary line back. A first
 * recalculation creates the default rows, so tests that change rates, modes or deductions run it
 * once, update the rows and run it again. Periods are worked out in ascending order, because a
 * later one carries the earlier one's cumulative figures.
 */
#include "FeeTestProject.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/tools/uDataModule.h"

#include <gtest/gtest.h>

namespace {

using calc::MemRow;
using calc_test::FeeTestProject;

TEST(PayItemRow, RateAppliesToThisPeriodOrToTheCumulativeOutputByMode) {
  struct Case {
    int mode;
    double tax, output, outputBefore, paidBefore;
    double payable, outputToDate, paidToDate;
  };
  // Mode 0 applies the rate to this period: 1000 * 80 % = 800, and 200 + 800 is paid to date. Mode
  // 1 applies it to the cumulative output and takes off what was paid before: (5000 + 1000) * 80 %
  // - 4000 = 800. Amounts are rounded to two places, 33.333 to 33.33.
  const Case cases[] = {
      {0, 80, 1000, 300, 200, 800, 1300, 1000},
      {1, 80, 1000, 5000, 4000, 800, 6000, 4800},
      {0, 33.333, 100, 0, 0, 33.33, 100, 33.33},
      {7, 80, 1000, 300, 200, 0, 0, 0},  // a mode the sheet does not know: nothing
  };
  for (const Case& c : cases) {
    MemRow row({"ModeType", "Tax", "BQCZ", "UpLJCZ", "UpLJYiFu", "BQCZYingFu", "LJCZ", "LJYiFu"});
    row.Put("ModeType", c.mode);
    row.Put("Tax", c.tax);
    row.Put("BQCZ", c.output);
    row.Put("UpLJCZ", c.outputBefore);
    row.Put("UpLJYiFu", c.paidBefore);
    CalcPayItemRow(row);
    EXPECT_DOUBLE_EQ(row.Float("BQCZYingFu"), c.payable) << c.mode;
    EXPECT_DOUBLE_EQ(row.Float("LJCZ"), c.outputToDate) << c.mode;
    EXPECT_DOUBLE_EQ(row.Float("LJYiFu"), c.paidToDate) << c.mode;
  }
}

// A contract HT1 with its progress root and payment nodes PAY<n> for the periods asked for.
class PaySheet : public FeeTestProject {
 protected:
  void SetUp() override {
    FeeTestProject::SetUp();
    Exec("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, ProType, IsType, Period, IsDel) "
         "Values ('ROOT', '0', 'HT1', 1, 1, 0, 0)");
  }
  void AddPeriod(int period, double contractMoney = 100000) {
    const QString p = QString::number(period);
    // The node names PER<n> as its parent, but no such row is made here. The closed-period test
    // adds it, since that row holds the closed mark.
    Exec("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, ProType, IsType, Period, IsDel) "
         "Values (:a, :b, 'HT1', 2, 5, :p, 0)",
         {{"a", "PAY" + p}, {"b", "PER" + p}, {"p", period}});
    // The contract money of this line is what HTYKMoney is counted down from.
    Exec("Insert Into ProgreJDFYHZ (GUIDA, GUIDB, GUIDE, Period, Money, IsDel) Values (:a, 'ROOT', 'HT1', :p, :m, 0)",
         {{"a", "JD" + p}, {"p", period}, {"m", contractMoney}});
  }
  // Approved totals of the period's fee summaries (kinds 1, 2 and 5) and its extra-contract money.
  void SetSources(int period, double contract, double labour, double material, double extra) {
    // Two spellings of a top row's parent, '0' and '00000000', occur here and both must count. The
    // deleted FD row of 999 must not.
    Exec("Insert Into FYHZ (GUIDA, GUIDE, IsType, Period, Parent, SDMoney, IsDel) Values "
         "(:a1, 'HT1', 1, :p, '0', :c, 0), (:a2, 'HT1', 2, :p, '0', :l, 0), "
         "(:a5, 'HT1', 5, :p, '00000000', :m, 0), (:ad, 'HT1', 1, :p, '0', 999, -1)",
         {{"a1", QString("F1_%1").arg(period)}, {"a2", QString("F2_%1").arg(period)},
          {"a5", QString("F5_%1").arg(period)}, {"ad", QString("FD_%1").arg(period)},
          {"p", period}, {"c", contract}, {"l", labour}, {"m", material}});
    // The extra-contract money is stored through `vars_`, with the amount passed in SBMoney, and
    // not inserted directly like the other sources.
    TSelfData rec = Context(period);
    rec.SBMoney = extra;
    vars_->SetProgreHTWHJ(rec);
  }
  static TSelfData Context(int period) {
    TSelfData rec;
    rec.NavBarTreeGUIDA = "PAY" + QString::number(period);
    rec.NavBarTreeGUIDB = "PER" + QString::number(period);
    rec.HTGUID = "HT1";
    rec.Period = period;
    return rec;
  }
  static double Sheet(int period, const QString& code, const QString& column) {
    // Deleted lines are skipped here, unlike in Rows, which counts whatever the given condition
    // matches.
    return Scalar(QString("Select %1 From ProgreFYHZ Where GUIDB = :n And Code = :c And IsDel >= 0").arg(column),
                  {{"n", "PAY" + QString::number(period)}, {"c", code}})
        .toDouble();
  }
  static double Summary(int period, const QString& column) {
    return Scalar(QString("Select %1 From ProgreJDFYHZ Where Period = :p").arg(column), {{"p", period}}).toDouble();
  }
  static int Rows(const QString& where, const db::Params& params = {}) {
    return Scalar("Select count(*) From ProgreFYHZ Where " + where, params).toInt();
  }
};

TEST_F(PaySheet, FirstRecalculationCreatesTheDefaultRowsOnThePeriodsNode) {
  AddPeriod(1);
  SetSources(1, 10000, 500, 300, 2000);
  TSelfData context = Context(1);
  context.NavBarTreeGUIDA = "ELSEWHERE";  // no items there: the period's node is found
  RecalcProgrePayItems(context);
  EXPECT_EQ(context.NavBarTreeGUIDA, "PAY1");

  struct Expected {
    const char* code;
    int group, kind, orderA, isTotal, sons;
    const char* taxLabel;
    const char* dataId;
  };
  // Groups 1, 2 and 3 are the output, the deductions and the resulting payment, the total row of
  // each marked by isTotal. dataId runs on across the groups and does not restart, so it numbers
  // the sheet as a whole.
  const Expected rows[] = {
      {"A.1", 1, 11, 1, 0, 100, "100", "0000000000000001"},   {"A.2", 1, 12, 30000, 0, 100, "100", "0000000000000002"},
      {"A.3", 1, 132, 40000, 0, 100, "100", "0000000000000003"}, {"A.4", 1, 131, 50000, 0, 100, "100", "0000000000000004"},
      {"A.5", 1, 1, 99991, 1, 0, "0", "0000000000000005"},     {"B.1", 2, 222, 1, 0, 100, "0", "0000000000000006"},
      {"B.2", 2, 221, 5000, 0, 100, "0", "0000000000000007"},  {"B.3", 2, 12, 99992, 1, 0, "0", "0000000000000008"},
      {"C.1", 3, 20, 1, 0, 100, "0", "0000000000000009"},      {"C.2", 3, 23, 5000, 0, 100, "0", "0000000000000010"},
      {"C.3", 3, 22, 5000, 0, 100, "0", "0000000000000011"},   {"C.4", 3, 21, 99993, 1, 0, "0", "0000000000000012"},
  };
  // The count is checked first, since the loop below would not notice an extra row.
  EXPECT_EQ(Rows("GUIDB = 'PAY1'"), static_cast<int>(std::size(rows)));
  for (const Expected& row : rows) {
    const auto q = OpenQuery(QString("Select * From ProgreFYHZ Where GUIDB = 'PAY1' And Code = '%1'").arg(row.code));
    ASSERT_EQ(q->RecordCount(), 1) << row.code;
    EXPECT_EQ(q->FieldByName("ProID").AsInteger(), row.group) << row.code;
    EXPECT_EQ(q->FieldByName("IsType").AsInteger(), row.kind) << row.code;
    EXPECT_EQ(q->FieldByName("OrderA").AsInteger(), row.orderA) << row.code;
    EXPECT_EQ(q->FieldByName("IsTotal").AsInteger(), row.isTotal) << row.code;
    EXPECT_EQ(q->FieldByName("SonAll").AsInteger(), row.sons) << row.code;
    EXPECT_EQ(q->FieldByName("TaxLabel").AsString(), row.taxLabel) << row.code;
    EXPECT_EQ(q->FieldByName("DataID").AsString(), row.dataId) << row.code;
    EXPECT_EQ(q->FieldByName("Parent").AsString(), "00000000") << row.code;
    EXPECT_EQ(q->FieldByName("GUIDE").AsString(), "HT1") << row.code;
    EXPECT_EQ(q->FieldByName("Period").AsInteger(), 1) << row.code;
  }
  // Items from the live fee-summary totals and the extra-contract money; period 1 carries nothing.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "BQCZ"), 10000);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.2", "BQCZ"), 2000);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.3", "BQCZ"), 500);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.4", "BQCZ"), 300);
  // The total adds the four items above it: 10000 + 2000 + 500 + 300.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.5", "BQCZ"), 12800);
  // New rows start at a rate of 100 %, so the payable equals the output.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.5", "BQCZYingFu"), 12800);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "UpLJCZ"), 0);
  EXPECT_EQ(Rows("GUIDB = 'PAY1' And ProID = 1 And ModeType = 0"), 5);
}

TEST_F(PaySheet, TwoPeriodsCarryCumulativeFiguresAndFillThePaymentSummary) {
  AddPeriod(1, 100000);
  AddPeriod(2, 100000);
  SetSources(1, 10000, 500, 300, 2000);
  SetSources(2, 5000, 0, 200, 0);
  TSelfData first = Context(1);
  RecalcProgrePayItems(first);
  // The user pays 80 % of the contract work and deducts 1000 of materials supplied.
  Exec("Update ProgreFYHZ Set Tax = 80.004 Where GUIDB = 'PAY1' And Code = 'A.1'");
  Exec("Update ProgreFYHZ Set Money = 1000 Where GUIDB = 'PAY1' And Code = 'B.1'");
  RecalcProgrePayItems(first);

  // The entered 80.004 is stored back as 80, so the payable is exactly 8000.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "Tax"), 80);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "BQCZYingFu"), 8000);
  // The reduced rate touches A.1 alone: 8000 + 2000 + 500 + 300.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.5", "BQCZYingFu"), 10800);
  EXPECT_DOUBLE_EQ(Sheet(1, "B.3", "Money"), 1000);
  EXPECT_DOUBLE_EQ(Sheet(1, "C.1", "Money"), 12800);
  EXPECT_DOUBLE_EQ(Sheet(1, "C.2", "Money"), 10800);
  EXPECT_DOUBLE_EQ(Sheet(1, "C.3", "Money"), 1000);
  EXPECT_DOUBLE_EQ(Sheet(1, "C.4", "Money"), 9800);
  EXPECT_DOUBLE_EQ(Sheet(1, "C.4", "LJCZ"), 9800);
  EXPECT_DOUBLE_EQ(Summary(1, "NowChanZMoney"), 12800);
  EXPECT_DOUBLE_EQ(Summary(1, "NowChanZYingFMoney"), 10800);
  EXPECT_DOUBLE_EQ(Summary(1, "NowYingFMoney"), 9800);
  EXPECT_DOUBLE_EQ(Summary(1, "LJYingFMoney"), 9800);
  // YingFMoney is the cumulative output less the cumulative payable, 12800 - 10800. HTYKMoney is
  // the contract money less the cumulative payable before deductions, 100000 - 10800.
  EXPECT_DOUBLE_EQ(Summary(1, "YingFMoney"), 2000);
  EXPECT_DOUBLE_EQ(Summary(1, "HTYKMoney"), 89200);

  TSelfData second = Context(2);
  RecalcProgrePayItems(second);
  // Period 2 takes over period 1's cumulative output and payable for the same item.
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "UpLJCZ"), 10000);
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "UpLJYiFu"), 8000);
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "LJCZ"), 15000);
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "BQCZYingFu"), 5000);  // the new sheet pays its default 100 %
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "LJYiFu"), 13000);
  EXPECT_DOUBLE_EQ(Sheet(2, "A.5", "BQCZ"), 5200);
  EXPECT_DOUBLE_EQ(Sheet(2, "A.5", "LJCZ"), 5200 + 12800);
  EXPECT_DOUBLE_EQ(Sheet(2, "C.1", "UpLJCZ"), 12800);
  EXPECT_DOUBLE_EQ(Sheet(2, "C.1", "LJCZ"), 18000);
  EXPECT_DOUBLE_EQ(Sheet(2, "C.2", "LJCZ"), 10800 + 5200);
  // Period 1's deduction still counts in the cumulative, though period 2 deducts nothing itself.
  EXPECT_DOUBLE_EQ(Sheet(2, "C.4", "LJCZ"), 16000 - 1000);
  EXPECT_DOUBLE_EQ(Summary(2, "NowChanZMoney"), 5200);
  EXPECT_DOUBLE_EQ(Summary(2, "LJChanZMoney"), 18000);
  EXPECT_DOUBLE_EQ(Summary(2, "LJChanZYingFMoney"), 16000);
  // 18000 - 16000: the part that period 1 did not pay stays open.
  EXPECT_DOUBLE_EQ(Summary(2, "YingFMoney"), 2000);
  EXPECT_DOUBLE_EQ(Summary(2, "HTYKMoney"), 84000);
  // Period 1's line stays as it was.
  EXPECT_DOUBLE_EQ(Summary(1, "LJChanZMoney"), 12800);
}

// The ledger's payable (产值应付) and paid (应付金额) amounts follow the payment lines of every period
// as each is worked out, not only when a period is deleted.
TEST_F(PaySheet, TheLedgerHoldsThePayableAndPaidAmountsOfThePeriods) {
  // The ledger row starts at 0, so the amounts read later were written by the recalculation.
  Exec("Insert Into ContractHTA (GUIDA, Name, YingFuMoney, ShiFuMoney, IsDel) Values ('HT1', '合同', 0, 0, 0)");
  const auto ledger = [](const char* column) {
    return Scalar(QString("Select %1 From ContractHTA Where GUIDA = 'HT1'").arg(column)).toDouble();
  };
  AddPeriod(1);
  AddPeriod(2);
  SetSources(1, 10000, 500, 300, 2000);
  SetSources(2, 5000, 0, 200, 0);
  TSelfData first = Context(1);
  RecalcProgrePayItems(first);
  Exec("Update ProgreFYHZ Set Tax = 80 Where GUIDB = 'PAY1' And Code = 'A.1'");
  Exec("Update ProgreFYHZ Set Money = 1000 Where GUIDB = 'PAY1' And Code = 'B.1'");
  RecalcProgrePayItems(first);
  // YingFuMoney holds the payable before the deduction, 10800, and ShiFuMoney the amount after it,
  // 10800 - 1000.
  EXPECT_DOUBLE_EQ(ledger("YingFuMoney"), 10800);
  EXPECT_DOUBLE_EQ(ledger("ShiFuMoney"), 9800);
  TSelfData second = Context(2);
  RecalcProgrePayItems(second);
  EXPECT_DOUBLE_EQ(ledger("YingFuMoney"), 10800 + 5200);
  EXPECT_DOUBLE_EQ(ledger("ShiFuMoney"), 9800 + 5200);
}

TEST_F(PaySheet, ANewPeriodPaysInTheModeTheContractAlreadyUses) {
  AddPeriod(1);
  AddPeriod(2);
  SetSources(1, 10000, 0, 0, 0);
  SetSources(2, 5000, 0, 0, 0);
  TSelfData first = Context(1);
  RecalcProgrePayItems(first);
  Exec("Update ProgreFYHZ Set ModeType = 1, Tax = 90 Where GUIDB = 'PAY1' And ProID = 1");
  RecalcProgrePayItems(first);
  // With nothing paid before, mode 1 gives 90 % of the cumulative 10000.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "BQCZYingFu"), 9000);

  TSelfData second = Context(2);
  RecalcProgrePayItems(second);
  // The mode is inherited but the rate is not: the new rows start at 100 % and not at period 1's
  // 90.
  EXPECT_EQ(Rows("GUIDB = 'PAY2' And ProID = 1 And ModeType = 1"), 5);
  // 100 % of 15000 cumulative output less the 9000 paid before.
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "BQCZYingFu"), 6000);
  EXPECT_DOUBLE_EQ(Sheet(2, "A.1", "LJYiFu"), 15000);
}

TEST_F(PaySheet, HiddenItemsAreNoMissingGroupAndDeductionsTotalInAnyOrder) {
  AddPeriod(1);
  SetSources(1, 10000, 0, 0, 0);
  TSelfData context = Context(1);
  RecalcProgrePayItems(context);
  // Hidden rows still exist; taking them for missing would create the five default rows a second
  // time.
  Exec("Update ProgreFYHZ Set IsHidden = 1 Where GUIDB = 'PAY1' And ProID = 1");
  // A user deduction coded after the total row, and one left out of the total.
  Exec("Insert Into ProgreFYHZ (GUIDA, GUIDB, GUIDE, Period, ProID, Code, IsType, Money, IsTotal, IsSon, IsDel) "
       "Values ('U1', 'PAY1', 'HT1', 1, 2, 'B.4', 1000, 250, 0, 0, 0), "
       "('U2', 'PAY1', 'HT1', 1, 2, 'B.5', 1000, 99, 0, 1, 0)");
  Exec("Update ProgreFYHZ Set Money = 100 Where GUIDB = 'PAY1' And Code = 'B.2'");

  CalcProgreFYHZ(context);
  EXPECT_EQ(Rows("GUIDB = 'PAY1' And ProID = 1"), 5);
  // 250 from B.4 plus 100 from B.2. B.4 counts although its code follows the total's, and the 99
  // of B.5 is left out because its IsSon is 1.
  EXPECT_DOUBLE_EQ(Sheet(1, "B.3", "Money"), 350);
  // The full recalculation must reach the same figures as the calculation alone, without adding
  // rows or doubling amounts.
  RecalcProgrePayItems(context);
  EXPECT_EQ(Rows("GUIDB = 'PAY1' And ProID = 1"), 5);
  EXPECT_DOUBLE_EQ(Sheet(1, "B.3", "Money"), 350);
  EXPECT_DOUBLE_EQ(Sheet(1, "C.3", "Money"), 350);
}

TEST_F(PaySheet, SplitItemsTakeTheirUnitProjectsOutputFromBoundKeys) {
  AddPeriod(1);
  SetSources(1, 10000, 0, 0, 0);
  Exec("Insert Into ProgreFYHZToDWGC (SID, GUIDB, BQCZ) Values (1, 'PAY1', 1000), (2, 'PAY1', 234.5), "
       "(3, 'PAY1', NULL), (4, 'PAY1', 7)");
  // The NULL output of key 3 adds nothing: 1000 + 234.5.
  EXPECT_DOUBLE_EQ(SumDWGCOutput("(1,2,3)"), 1234.5);
  EXPECT_DOUBLE_EQ(SumDWGCOutput(" 4 "), 7);
  EXPECT_DOUBLE_EQ(SumDWGCOutput(""), 0);
  EXPECT_DOUBLE_EQ(SumDWGCOutput("(3)"), 0);
  // Text spliced into the list is no key: left out, never run.
  EXPECT_DOUBLE_EQ(SumDWGCOutput("(1) or (1=1"), 0);
  // Key 2 is accepted; the part after the comma is no number, so the 7 of key 4 is missing from
  // the sum.
  EXPECT_DOUBLE_EQ(SumDWGCOutput("(2,4) union select 1000000"), 234.5);

  TSelfData context = Context(1);
  RecalcProgrePayItems(context);
  // With ZFType 1, A.1 takes its output from the split rows whose Parent is its DataID, in place
  // of the 10000 from the fee summary.
  Exec("Update ProgreFYHZ Set ZFType = 1, Tax = 50 Where GUIDB = 'PAY1' And Code = 'A.1'");
  Exec("Insert Into ProgreFYHZ (GUIDA, GUIDB, GUIDE, Period, ProID, Code, IsType, Parent, DataID, ZFGroupID, Tax, "
       "ModeType, IsHidden, IsDel) Values "
       "('K1', 'PAY1', 'HT1', 1, 1, 'A.1.1', 1001, '0000000000000001', '00000000000000010001', '(1,2)', 50, 0, 0, 0), "
       "('K2', 'PAY1', 'HT1', 1, 1, 'A.1.2', 1001, '0000000000000001', '00000000000000010002', '', 100, 0, 0, 0)");
  RecalcProgrePayItems(context);
  // ZFGroupID lists the unit-project keys: 1 and 2 give 1234.5, half of which is payable. The
  // empty list of A.1.2 gives 0.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1.1", "BQCZ"), 1234.5);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1.1", "BQCZYingFu"), 617.25);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1.2", "BQCZ"), 0);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "BQCZ"), 1234.5);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "BQCZYingFu"), 617.25);
  // The total counts A.1 without adding its split rows again.
  EXPECT_DOUBLE_EQ(Sheet(1, "A.5", "BQCZ"), 1234.5);
}

TEST_F(PaySheet, AFailedWriteStopsTheRecalculationAndLeavesTheDatabaseAsBefore) {
  AddPeriod(1);
  SetSources(1, 10000, 0, 0, 0);
  // The trigger refuses an update of a summary line, which makes the recalculation fail from
  // inside the database.
  Exec("Create Trigger RefuseSummary Before Update On ProgreJDFYHZ Begin Select Raise(Abort, 'refused'); End");
  TSelfData context = Context(1);
  bool owner = false;
  BeginProjectTransaction(owner);
  bool failed = false;
  try {
    RecalcProgrePayItems(context);
  } catch (const std::exception&) {
    failed = true;
  }
  // After a failure -1 is passed, and the writes must be undone. The closing call may throw as
  // well; that is swallowed because the checks below judge the outcome by the database.
  try {
    EndProjectTransaction(owner, failed ? -1 : 0);
  } catch (const std::exception&) {
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(Rows("GUIDB = 'PAY1'"), 0);
  EXPECT_DOUBLE_EQ(Summary(1, "NowChanZMoney"), 0);
}

// A closed period's sheet and summary line are neither made nor changed, whether the context or
// only the period row says that it is closed.
TEST_F(PaySheet, AClosedPeriodsSheetAndSummaryRowKeepTheirFigures) {
  AddPeriod(1);
  SetSources(1, 10000, 0, 0, 0);
  // These planted figures match no result of the seeded sources, so a rewrite of the line would
  // show.
  Exec("Update ProgreJDFYHZ Set NowChanZMoney = 55, YingFMoney = 66 Where Period = 1");
  Exec("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, ProType, IsType, Period, IsEnd, IsDel) "
       "Values ('PER1', 'ROOT', 'HT1', 2, -1, 1, 1, 0)");
  // In the first pass the context itself says closed; in the second it says open and just PER1's
  // IsEnd tells otherwise. Three routines are run in turn, so none of them may skip the check.
  for (int contextEnd : {1, 0}) {
    TSelfData context = Context(1);
    context.IsEnd = contextEnd;
    RecalcProgrePayItems(context);
    CalcProgreFYHZ(context);
    RecalcProgreJDFYHZ(context, 1, 0);
    EXPECT_EQ(Rows("GUIDB = 'PAY1'"), 0) << contextEnd;
    EXPECT_DOUBLE_EQ(Summary(1, "NowChanZMoney"), 55) << contextEnd;
    EXPECT_DOUBLE_EQ(Summary(1, "YingFMoney"), 66) << contextEnd;
  }
  // Opened again, the sheet is made and the line follows it.
  Exec("Update ProgreTree Set IsEnd = 0 Where GUIDA = 'PER1'");
  TSelfData context = Context(1);
  RecalcProgrePayItems(context);
  EXPECT_DOUBLE_EQ(Sheet(1, "A.1", "BQCZ"), 10000);
  EXPECT_DOUBLE_EQ(Summary(1, "NowChanZMoney"), 10000);
}

TEST_F(PaySheet, NoPaymentNodeReadsAndCreatesNothing) {
  AddPeriod(1);
  SetSources(3, 10000, 0, 0, 0);
  // Period 3 has approved output but no payment node; the key PAY3 in the context names no row.
  TSelfData context = Context(3);
  RecalcProgrePayItems(context);
  CalcProgreFYHZ(context);
  // The key is cleared and not left pointing at a node that does not exist.
  EXPECT_TRUE(context.NavBarTreeGUIDA.isEmpty());
  EXPECT_EQ(Rows("1 = 1"), 0);
}

}  // namespace
