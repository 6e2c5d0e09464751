// The period fee summary on the window's datasets: its fixed rows, payable modes, totals, rate and
// deduction edits, the deduction rows and their codes, the carry-over from an earlier period and a
// closed period left as it is.
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {
namespace {

using namespace progress;

// Opens the fee page of a period on the datasets of TCalcHost. Sheet A holds the payable rows, B
// the deductions and C the amount due, which is drawn from the totals of the other two.
class FeeSummaryTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    host = std::make_unique<TCalcHost>();
    // These callbacks take the place of the window. shownMode starts at -1, which is no mode, so a
    // missing call can be told from mode 0.
    Fees().ShowMode = [this](int mode) { shownMode = mode; };
    Fees().FitGrids = [this] { ++fits; };
  }
  void TearDown() override {
    host.reset();
    ProgreProject::TearDown();
  }
  TProgreSheets& S() { return host->sheets; }
  TPeriodFeeSummary& Fees() { return host->calc.FeeSummary(); }
  // The page "本期费用汇总" of the period opened as the window opens it.
  void Open(int period) {
    // The navigation is loaded again on each opening, so that periods added since can be located.
    S().InitNavBar();
    ASSERT_TRUE(S().qryTreeNavBar->Locate("GUIDA", PageNode("c1", period, 5)));
    ASSERT_TRUE(S().SaveShownNode(kNodePeriodFees));
    S().Period = period;
    S().OpenPeriodFees();
  }
  // Leaves the written row current, and the CalcPayableRow calls that follow depend on that.
  static void Set(db::DataSet& sheet, const char* code, const std::vector<std::pair<const char*, QVariant>>& values) {
    ASSERT_TRUE(sheet.Locate("Code", code)) << code;
    sheet.Edit();
    for (const auto& [field, value] : values) sheet.FieldByName(field).SetValue(value);
    sheet.Post();
  }
  // Reads by row number instead of moving to the row. A missing code is recorded as a failure and
  // gives 0, since ASSERT cannot be used in a function that returns a value.
  static double F(db::DataSet& sheet, const char* code, const char* field) {
    const int row = sheet.FindRow("Code", code);
    EXPECT_GE(row, 0) << code;
    return row < 0 ? 0 : sheet.RowValue(row, sheet.FieldIndex(field)).toDouble();
  }

  std::unique_ptr<TCalcHost> host;
  int shownMode = -1;
  int fits = 0;
};

TEST_F(FeeSummaryTest, ANewPeriodGetsItsTwelveRowsAndTheModeItsContractUses) {
  NewPeriod("c1", "第1期");
  Open(1);
  db::Query& a = *S().qryFYHZ;
  // Sheets A, B and C have 5 + 3 + 4 rows, the 12 counted in the table below.
  EXPECT_EQ(a.RecordCount(), 5);
  EXPECT_EQ(S().qryFYHZB->RecordCount(), 3);
  EXPECT_EQ(S().qryFYHZC->RecordCount(), 4);
  for (const char* code : {"A.1", "A.2", "A.3", "A.4"}) {
    EXPECT_DOUBLE_EQ(F(a, code, "Tax"), 100);
    EXPECT_EQ(a.RowValue(a.FindRow("Code", code), a.FieldIndex("TaxLabel")).toString(), "100");
  }
  // A.5 is the total row and carries no rate of its own.
  EXPECT_DOUBLE_EQ(F(a, "A.5", "Tax"), 0);
  EXPECT_EQ(S().qryFYHZB->RowValue(S().qryFYHZB->RecordCount() - 1, S().qryFYHZB->FieldIndex("Code")).toString(), "B.3")
      << "the total last";
  EXPECT_EQ(shownMode, 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where GUIDB = :n", {{"n", PageNode("c1", 1, 5)}}), 12);

  // Mode 1 chosen: the next period starts in it.
  Fees().ApplyPayableMode(1, false);
  EXPECT_EQ(a.FieldByName("ModeType").AsInteger(), 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where ModeType = 1 And ProID = 1"), 5) << "written by the re-sum";
  NewPeriod("c1", "第2期");
  // Reset so that the 1 expected below can come from this opening alone.
  shownMode = -1;
  Open(2);
  EXPECT_EQ(shownMode, 1);
  EXPECT_EQ(Fees().Mode(), 1);
}

TEST_F(FeeSummaryTest, PayableFiguresByModeAndTheSheetTotals) {
  NewPeriod("c1", "第1期");
  Open(1);
  db::Query& a = *S().qryFYHZ;
  // Mode 0: the rate of this period's output.
  Set(a, "A.1", {{"BQCZ", 12345.675}, {"Tax", 80}, {"UpLJYiFu", 1000}, {"ModeType", 0}});
  Fees().CalcPayableRow();
  // 12345.675 at 80 percent is 9876.54, and with the 1000 already paid the cumulative payment is
  // 10876.54.
  EXPECT_DOUBLE_EQ(F(a, "A.1", "BQCZYingFu"), RoundByFormat3(9876.54));
  EXPECT_DOUBLE_EQ(F(a, "A.1", "LJYiFu"), 1000 + RoundByFormat3(9876.54));
  // Mode 1: the rate of the cumulative output less what was paid.
  Set(a, "A.1", {{"UpLJCZ", 50000}, {"BQCZ", 10000}, {"Tax", 80}, {"UpLJYiFu", 30000}, {"ModeType", 1}});
  Fees().CalcPayableRow();
  // 50000 + 10000 = 60000 cumulative output. 80 percent of it is 48000, and less the 30000 already
  // paid this period owes 18000. The new cumulative payment is then 48000 again.
  EXPECT_DOUBLE_EQ(F(a, "A.1", "LJCZ"), 60000);
  EXPECT_DOUBLE_EQ(F(a, "A.1", "BQCZYingFu"), 18000);
  EXPECT_DOUBLE_EQ(F(a, "A.1", "LJYiFu"), 48000);

  // Sheet C from A's payable total and B's total; a B row marked IsSon is not summed.
  db::Query& b = *S().qryFYHZB;
  Set(b, "B.1", {{"Money", 3000}});
  Set(b, "B.2", {{"Money", 2000}});
  // The new row is the current one afterwards, so the edit below fills it in. Its 999 would make
  // B.3 5999 instead of 5000 if IsSon were ignored.
  Fees().AddDeductionRow();
  b.Edit();
  b.FieldByName("Money").SetAsFloat(999);
  b.FieldByName("IsSon").SetAsInteger(1);
  b.FieldByName("Code").SetAsString("B.4");
  b.Post();
  db::Query& c = *S().qryFYHZC;
  Set(c, "C.2", {{"UpLJCZ", 40000}});
  Set(c, "C.3", {{"UpLJCZ", 10000}});
  Fees().SumPeriodFeeSummary();
  EXPECT_DOUBLE_EQ(F(a, "A.5", "BQCZYingFu"), 18000);
  EXPECT_DOUBLE_EQ(F(b, "B.3", "Money"), 5000);
  // The amount due is A's total less B's: 18000 - 5000 = 13000.
  EXPECT_DOUBLE_EQ(F(c, "C.4", "Money"), 13000);
  // The cumulative column works the same way: C.2 is 40000 + 18000 = 58000 and C.3 is 10000 + 5000
  // = 15000, which leaves 43000.
  EXPECT_DOUBLE_EQ(F(c, "C.4", "LJCZ"), 58000 - 15000);
}

TEST_F(FeeSummaryTest, RateAndDeductionEditsRecomputeAndWrite) {
  NewPeriod("c1", "第1期");
  Open(1);
  db::Query& a = *S().qryFYHZ;
  ASSERT_TRUE(a.Locate("Code", "A.1"));
  a.Edit();
  // Goes in as typed text. Posting the edit through CheckBrowseMode turns the label into the
  // number in Tax, recomputes and writes, without any explicit call to the summary here.
  a.FieldByName("TaxLabel").SetText("80.5");
  a.CheckBrowseMode();
  EXPECT_EQ(a.FieldByName("TaxLabel").AsString(), "80.5");
  EXPECT_DOUBLE_EQ(a.FieldByName("Tax").AsFloat(), 80.5);
  EXPECT_DOUBLE_EQ(Number("Select Tax From ProgreFYHZ Where Code = 'A.1'"), 80.5) << "recomputed and written";
  EXPECT_EQ(TPeriodFeeSummary::RateLabel(80.5), "80.5");
  EXPECT_EQ(TPeriodFeeSummary::RateLabel(100), "100");

  db::Query& b = *S().qryFYHZB;
  ASSERT_TRUE(b.Locate("Code", "B.1"));
  b.Edit();
  b.FieldByName("Money").SetText("1234.567");
  b.CheckBrowseMode();
  // The amount is rounded to two decimals, and one edit of B.1 runs on through the total B.3 into
  // C.3.
  EXPECT_DOUBLE_EQ(Number("Select Money From ProgreFYHZ Where Code = 'B.3'"), 1234.57);
  EXPECT_DOUBLE_EQ(Number("Select Money From ProgreFYHZ Where Code = 'C.3'"), 1234.57);
}

TEST_F(FeeSummaryTest, DeductionRowsTheirDeletionAndTheirCodes) {
  NewPeriod("c1", "第1期");
  Open(1);
  db::Query& b = *S().qryFYHZB;
  ASSERT_TRUE(b.Locate("Code", "B.1"));
  // The built-in deduction rows refuse deletion with a message and stay in the sheet.
  Fees().DeleteDeductionRow();
  EXPECT_EQ(shown_.value(shown_.size() - 1), "系统数据禁止删除。");
  EXPECT_TRUE(b.Locate("Code", "B.1"));

  // A user row with a child, and formulas that name them.
  const QString node = PageNode("c1", 1, 5);
  // GUIDA is set to the first code and does not change on a rename, so the queries below still
  // find a row by its old name.
  const auto user = [&](const char* code, const char* dataID, const char* parent, const char* jsjc) {
    Insert("ProgreFYHZ", {{"GUIDA", code}, {"GUIDB", node}, {"GUIDE", "c1"}, {"Period", 1}, {"ProID", 2},
                          {"Code", code}, {"Name", code}, {"JSJC", jsjc}, {"IsType", 1000}, {"IsTotal", 0},
                          {"IsSon", 0}, {"DataID", dataID}, {"Parent", parent}, {"IsDel", 0}, {"IsHidden", 0}});
  };
  user("B.4", "0000000000000013", "00000000", "B.4.1");
  // Belongs to B.4 through the tree: Parent is B.4's DataID, and its own DataID begins with it.
  user("B.4.1", "00000000000000130000000001", "0000000000000013", "");
  // B.10 begins with the same characters as B.1, so a plain text replacement would spoil both this
  // code and the formula.
  user("B.10", "0000000000000014", "00000000", "B.1+B.10+B.4");
  // Parent is the top level here, so this row is a child of B.1 by its code alone.
  user("B.1.1", "0000000000000015", "00000000", "B.1");
  user("B.6.1", "0000000000000016", "00000000", "");
  // The rows were inserted straight into the table, so the dataset has to be read again to see
  // them.
  host->RefreshQuery(&b);
  // B.1 renamed: its child follows, B.10 does not.
  ASSERT_TRUE(b.Locate("Code", "B.1"));
  EXPECT_FALSE(Fees().EditDeductionCode("b.2")) << "B.2 is taken";
  EXPECT_EQ(shown_.value(shown_.size() - 1), "已存在相同的费用编码，请重新录入。");
  ASSERT_TRUE(b.Locate("Code", "B.1"));
  // Cleared so that the comparison below also shows that one refusal gives exactly one message.
  shown_.clear();
  EXPECT_FALSE(Fees().EditDeductionCode("b.6")) << "its child would become B.6.1, which is taken";
  EXPECT_EQ(shown_, QStringList{"已存在相同的费用编码，请重新录入。"});
  EXPECT_TRUE(b.Locate("Code", "B.1.1"));
  ASSERT_TRUE(b.Locate("Code", "B.1"));
  EXPECT_FALSE(Fees().EditDeductionCode("1.5"));
  EXPECT_EQ(shown_.value(shown_.size() - 1), "输入编码格式错误。");
  ASSERT_TRUE(b.Locate("Code", "B.1"));
  // Spaces are trimmed and the letter is raised, so " b.5 " becomes B.5.
  EXPECT_TRUE(Fees().EditDeductionCode(" b.5 "));
  EXPECT_EQ(b.FieldByName("Code").AsString(), "B.5") << "the edited row is current again";
  EXPECT_EQ(Scalar("Select Code From ProgreFYHZ Where GUIDA = 'B.1.1'").toString(), "B.5.1");
  // The formula B.1+B.10+B.4 follows the rename in its first term, and B.10 stays whole.
  EXPECT_EQ(Scalar("Select JSJC From ProgreFYHZ Where GUIDA = 'B.10'").toString(), "B.5+B.10+B.4");
  EXPECT_EQ(Scalar("Select JSJC From ProgreFYHZ Where GUIDA = 'B.1.1'").toString(), "B.5");

  // Deleting a user row takes its children and their codes out of the formulas, then re-sums.
  ASSERT_TRUE(b.Locate("Code", "B.4"));
  Fees().DeleteDeductionRow();
  // The sheets have to be saved before the deletion can be checked in the table.
  ASSERT_TRUE(host->SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where IsDel = -1 And GUIDA In ('B.4', 'B.4.1')"), 2);
  // The operator goes with the code, so no trailing plus is left behind.
  EXPECT_EQ(Scalar("Select JSJC From ProgreFYHZ Where GUIDA = 'B.10'").toString(), "B.5+B.10");
  EXPECT_GT(fits, 0);
}

TEST_F(FeeSummaryTest, CumulativeFiguresComeFromTheLatestEarlierPeriodWithASummary) {
  NewPeriod("c1", "第1期");
  Open(1);
  // Closing figures of the first period: the first statement hits A.1, the second C.1. They are
  // read when period 3 is opened.
  Exec("Update ProgreFYHZ Set LJYiFu = 700, LJCZ = 900 Where IsType = 11 And ProID = 1");
  Exec("Update ProgreFYHZ Set LJCZ = 5000 Where IsType = 20 And ProID = 3");
  NewPeriod("c1", "第2期");
  NewPeriod("c1", "第3期");
  // Period 2 has no fee-summary node.
  Exec("Update ProgreTree Set IsDel = -1 Where GUIDA = :n", {{"n", PageNode("c1", 2, 5)}});
  Open(3);
  db::Query& a = *S().qryFYHZ;
  EXPECT_DOUBLE_EQ(F(a, "A.1", "UpLJYiFu"), 700);
  EXPECT_DOUBLE_EQ(F(a, "A.1", "UpLJCZ"), 900);
  // The cumulative output starts at the 900 carried over, because this period has no output yet.
  EXPECT_DOUBLE_EQ(F(a, "A.1", "LJCZ"), 900);
  EXPECT_DOUBLE_EQ(F(*S().qryFYHZC, "C.1", "UpLJCZ"), 5000);
  EXPECT_DOUBLE_EQ(F(*S().qryFYHZC, "C.4", "UpLJCZ"), 0) << "the amount due is not carried";

  // Without an earlier summary nothing is carried.
  Exec("Update ProgreTree Set IsDel = -1 Where GUIDA = :n", {{"n", PageNode("c1", 1, 5)}});
  // Removes the rows made by the first opening, which still hold the 900, so that the next one
  // makes them again.
  Exec("Delete From ProgreFYHZ Where GUIDB = :n", {{"n", PageNode("c1", 3, 5)}});
  Open(1 + 2);
  EXPECT_DOUBLE_EQ(F(*S().qryFYHZ, "A.1", "UpLJCZ"), 0);
}

TEST_F(FeeSummaryTest, AClosedPeriodIsShownAndNothingOfItIsWritten) {
  NewPeriod("c1", "第1期");
  NewPeriod("c1", "第2期");
  Open(1);
  // Adding the second period has closed the first.
  EXPECT_TRUE(S().Closed());
  EXPECT_EQ(S().qryFYHZ->RecordCount(), 0) << "no rows made for a closed period";
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ"), 0);
  // Rows that were there stay as they are.
  Exec("Update ProgreTree Set IsEnd = 0 Where GUIDA = :n", {{"n", PeriodNode("c1", 1)}});
  // The sheets keep their own copy of the flag, so it is reset here as well as in the table. The
  // load can then make the rows before the period is closed again.
  S().IsEnd = 0;
  Fees().LoadPeriodFeeSummary(PageNode("c1", 1, 5));
  Exec("Update ProgreTree Set IsEnd = 1 Where GUIDA = :n", {{"n", PeriodNode("c1", 1)}});
  Exec("Update ProgreFYHZ Set BQCZ = 77, Tax = 50 Where Code = 'A.1'");
  Open(1);
  ASSERT_TRUE(S().Closed());
  // Neither the re-sum nor the mode change may write here: BQCZ stays 77 and no row gets ModeType
  // 1.
  Fees().ReSum();
  Fees().ApplyPayableMode(1, false);
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where Code = 'A.1'"), 77);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where ModeType = 1"), 0);
  ASSERT_TRUE(S().qryFYHZ->Locate("Code", "A.1"));
  // The rate typed here is cancelled, and the table still has to show the 50 set above.
  S().qryFYHZ->Edit();
  S().qryFYHZ->FieldByName("TaxLabel").SetText("10");
  S().qryFYHZ->Cancel();
  EXPECT_DOUBLE_EQ(Number("Select Tax From ProgreFYHZ Where Code = 'A.1'"), 50);
}

}  // namespace
}  // namespace progress_test
