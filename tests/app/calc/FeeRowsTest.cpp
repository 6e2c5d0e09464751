/*
 * Computes the rows of three kinds of fee sheet, whose formulas mix variables, numbers, rate words
 * and the codes of other rows. A test stores variables under the keys in rec_, inserts rows, opens
 * them as a dataset and hands that to the calculation, which goes over the rows in passes until
 * they are resolved or no more can be. Results are edits in the open dataset, so the checks read
 * them there and not from the table. The last test evaluates single formulas without a sheet.
 */
#include "FeeTestProject.h"

#include "app/calc/uGSListValue.h"
#include "platform/db/Field.h"

#include <vector>

namespace {

using calc_test::FeeTestProject;

// One row of an adjustment fee sheet; rate is a percentage, so 9 means 9 %.
struct FeeRow {
  const char* code;
  const char* formula;
  double rate;
  double amount;  // the amount before the run
};

class FeeRows : public FeeTestProject {
 protected:
  // These keys tie variables and rows together: NavBarTreeGUIDA equals the default GUIDB of the
  // sheets, and the progress tests pass the same two values, SHEET and DW1, as plain arguments.
  void SetUp() override {
    FeeTestProject::SetUp();
    rec_.NavBarTreeGUIDA = QStringLiteral("SHEET");
    rec_.TreeGUIDA = QStringLiteral("DW1");
    rec_.HTGUID = QStringLiteral("HT1");
  }
  // Declared and approved amounts of a variable of the sheet's node (settlement: JSMoney).
  void SetVariable(void (TGSListValue::*setter)(const TSelfData&), double declared, double approved = 0) {
    // Works on a copy, so rec_ carries keys only and no amount leaks into the next variable or
    // run.
    TSelfData rec = rec_;
    // The declared amount goes into both columns, so one helper serves the adjustment, progress
    // and settlement sheets.
    rec.SBMoney = rec.JSMoney = declared;
    rec.SDMoney = approved;
    (vars_->*setter)(rec);
  }

  // An adjustment fee sheet (ProgreTCQFB) with the rows in the order given.
  std::unique_ptr<db::Query> Sheet(const std::vector<FeeRow>& rows, const QString& sheet = QStringLiteral("SHEET")) {
    // The rows go in one by one because their order matters: it decides how many passes a run
    // needs, and the query returns them by SID.
    for (const FeeRow& row : rows)
      Exec("Insert Into ProgreTCQFB (GUIDB, Code, JSJC, Tax, Money, CalcState, IsDrf) "
           "Values (:sheet, :code, :formula, :rate, :amount, 0, 0)",
           {{"sheet", sheet},
            {"code", row.code},
            {"formula", QString::fromUtf8(row.formula)},
            {"rate", row.rate},
            {"amount", row.amount}});
    return OpenQuery("Select * From ProgreTCQFB Where GUIDB = '" + sheet + "' Order By SID");
  }
  // Reads the open dataset, where unsaved amounts are visible. A code that is not found fails the
  // test and gives an empty value, so RowValue is not asked for a negative row.
  static QVariant At(db::DataSet& fees, const char* code, const char* field) {
    const int row = fees.FindRow("Code", QString::fromUtf8(code));
    EXPECT_GE(row, 0) << code;
    return row < 0 ? QVariant() : fees.RowValue(row, fees.FieldIndex(field));
  }
  // CalcState is working state of a run and must be back at 0 afterwards, also on rows that could
  // not be computed.
  static void ExpectStatesCleared(db::DataSet& fees) {
    for (int row = 0; row < fees.RecordCount(); ++row)
      EXPECT_EQ(fees.RowValue(row, fees.FieldIndex("CalcState")).toInt(), 0) << "row " << row;
  }

  TSelfData rec_;
};

TEST_F(FeeRows, RowsInReverseDependencyOrderAreAllComputedOneMorePerPass) {
  // Pass 1 resolves only C = 100. Pass 2 resolves B = 200 and, further down in the same pass, D =
  // 100 - 200 and E = -100 x 2. A stands above B, so it has to wait for pass 3.
  SetVariable(&TGSListValue::SetProgreZLJE, 100);
  auto fees =
      Sheet({{"A", "B+10", 0, 0}, {"B", "C*2", 0, 0}, {"C", "暂列金额", 0, 0}, {"D", "C-B", 0, 0}, {"E", "D*2", 0, 0}});
  // The run starts with the cursor on the last row, which gives the RecNo check below its meaning:
  // the run leaves the cursor on the first.
  fees->Last();
  const TFeeRowsResult result = vars_->CalcFeeRows(rec_, *fees);

  EXPECT_TRUE(result.Complete());
  EXPECT_TRUE(result.Message().isEmpty());
  EXPECT_EQ(result.Passes, 3);
  EXPECT_DOUBLE_EQ(At(*fees, "C", "Money").toDouble(), 100);
  EXPECT_DOUBLE_EQ(At(*fees, "B", "Money").toDouble(), 200);
  EXPECT_DOUBLE_EQ(At(*fees, "A", "Money").toDouble(), 210);
  EXPECT_DOUBLE_EQ(At(*fees, "D", "Money").toDouble(), -100);
  EXPECT_DOUBLE_EQ(At(*fees, "E", "Money").toDouble(), -200);  // a negative amount as an operand
  for (const char* code : {"A", "B", "C", "D", "E"}) EXPECT_EQ(At(*fees, code, "IsDrf").toInt(), 2) << code;
  ExpectStatesCleared(*fees);
  EXPECT_EQ(fees->RecNo(), 1);
  // The amounts are edits for the sheet's module to save.
  EXPECT_TRUE(fees->UpdatesPending());
  // The table still holds the old 0 while the dataset already shows 210.
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ProgreTCQFB Where Code = 'A'").toDouble(), 0);
}

TEST_F(FeeRows, ARowWaitingForALaterRowIsComputedInTheNextPass) {
  // Pass 1 skips A and sets B = 2; pass 2 gives A = 2 + 1.
  auto fees = Sheet({{"A", "B+1", 0, 0}, {"B", "2", 0, 0}});
  const TFeeRowsResult result = vars_->CalcFeeRows(rec_, *fees);
  EXPECT_EQ(result.Passes, 2);
  EXPECT_DOUBLE_EQ(At(*fees, "A", "Money").toDouble(), 3);
}

// Rows that name each other never resolve: the run stops, tells the caller which rows are left and
// leaves their amounts as they were; the rows that do resolve are computed.
TEST_F(FeeRows, ACircularReferenceIsReportedWithThePendingRows) {
  // D is not part of the cycle but depends on it, so it stays pending as well; C needs no other
  // row.
  auto fees = Sheet({{"A", "B+1", 0, 7}, {"B", "A+1", 0, 8}, {"C", "5", 0, 0}, {"D", "A*2", 0, 9}});
  const TFeeRowsResult result = vars_->CalcFeeRows(rec_, *fees);

  EXPECT_FALSE(result.Complete());
  // The pending codes come in row order.
  EXPECT_EQ(result.PendingCodes, QStringList({"A", "B", "D"}));
  EXPECT_TRUE(result.Message().contains("A、B、D")) << result.Message().toStdString();
  EXPECT_TRUE(result.Message().contains("费用汇总未计算完整")) << result.Message().toStdString();
  EXPECT_DOUBLE_EQ(At(*fees, "A", "Money").toDouble(), 7);
  EXPECT_DOUBLE_EQ(At(*fees, "B", "Money").toDouble(), 8);
  EXPECT_DOUBLE_EQ(At(*fees, "D", "Money").toDouble(), 9);
  // A pending row is not marked as edited, so its old amount is not taken for a new result.
  EXPECT_EQ(At(*fees, "A", "IsDrf").toInt(), 0);
  EXPECT_DOUBLE_EQ(At(*fees, "C", "Money").toDouble(), 5);
  ExpectStatesCleared(*fees);

  // A row naming itself is a cycle too.
  auto self = Sheet({{"S", "S+1", 0, 4}}, "SELF");
  EXPECT_EQ(vars_->CalcFeeRows(rec_, *self).PendingCodes, QStringList({"S"}));
}

TEST_F(FeeRows, RatesArePercentsAndTheRateWordsStandForThem) {
  // With 2000 as the variable, R4 is (180 + 2000) x 10 % = 218 and R7 is 2000 x 0.05 + 1.5 =
  // 101.5.
  SetVariable(&TGSListValue::SetProgreTCHJ, 2000);
  auto fees = Sheet({
      {"R1", "费率", 3, 0},               // 0.03 before rounding
      {"R2", "调差合价*费率", 9, 0},      // 2000 x 9 %
      {"R3", "调差合价*支付比例", 80, 0},  // the payment ratio is the row's rate as well
      {"R4", "(R2+调差合价)*费率", 10, 0},
      {"R5", "调差合价*费率", 0, 5},
      {"R6", "  ", 50, 5},  // a blank base gives 0
      {"R7", "调差合价*0.05+1.5", 0, 0},  // numbers stand for themselves, below 1 as well
  });
  EXPECT_TRUE(vars_->CalcFeeRows(rec_, *fees).Complete());
  EXPECT_DOUBLE_EQ(At(*fees, "R1", "Money").toDouble(), 0.03);
  EXPECT_DOUBLE_EQ(At(*fees, "R2", "Money").toDouble(), 180);
  EXPECT_DOUBLE_EQ(At(*fees, "R3", "Money").toDouble(), 1600);
  EXPECT_DOUBLE_EQ(At(*fees, "R4", "Money").toDouble(), 218);
  // A rate of 0 is a real rate: the old 5 is replaced by 0.
  EXPECT_DOUBLE_EQ(At(*fees, "R5", "Money").toDouble(), 0);
  EXPECT_DOUBLE_EQ(At(*fees, "R6", "Money").toDouble(), 0);
  EXPECT_DOUBLE_EQ(At(*fees, "R7", "Money").toDouble(), 101.5);
}

// An operand that is no variable, number or row counts as 0 wherever it stands; the row is computed
// and keeps no amount from before.
TEST_F(FeeRows, AnUnknownOperandCountsAsZeroInEveryPosition) {
  // Each row starts at 99, so an amount kept from before would show.
  auto fees = Sheet({
      {"U1", "未知+5", 0, 99},
      {"U2", "5+未知", 0, 99},
      {"U3", "5*未知+2", 0, 99},
      {"U4", "未知", 0, 99},
      {"U5", "(2+3)*未知", 0, 99},
  });
  // An unknown operand does not hold a row back; only a reference to a row still to be computed
  // does.
  EXPECT_TRUE(vars_->CalcFeeRows(rec_, *fees).Complete());
  EXPECT_DOUBLE_EQ(At(*fees, "U1", "Money").toDouble(), 5);
  EXPECT_DOUBLE_EQ(At(*fees, "U2", "Money").toDouble(), 5);
  // 5*0+2: the unknown operand becomes 0 in its place, and the rest of the formula still counts.
  EXPECT_DOUBLE_EQ(At(*fees, "U3", "Money").toDouble(), 2);
  EXPECT_DOUBLE_EQ(At(*fees, "U4", "Money").toDouble(), 0);
  EXPECT_DOUBLE_EQ(At(*fees, "U5", "Money").toDouble(), 0);
  for (const char* code : {"U1", "U2", "U3", "U4", "U5"}) EXPECT_EQ(At(*fees, code, "IsDrf").toInt(), 2) << code;
}

TEST_F(FeeRows, VariablesAreTheSheetNodesOwnAndAFormulaThatDoesNotEvaluateGivesZero) {
  SetVariable(&TGSListValue::SetProgreZLJE, 100);
  // Same sheet key but another TreeGUIDA: the run for DW2 must find 7 and not the 100 stored for
  // DW1.
  TSelfData otherNode = rec_;
  otherNode.TreeGUIDA = QStringLiteral("DW2");
  otherNode.SBMoney = 7;
  vars_->SetProgreZLJE(otherNode);
  auto fees = Sheet({{"V", "暂列金额", 0, 0}, {"E", "2*/3", 0, 44}});
  vars_->CalcFeeRows(otherNode, *fees);
  EXPECT_DOUBLE_EQ(At(*fees, "V", "Money").toDouble(), 7);
  // The failed formula overwrites the 44 from before.
  EXPECT_DOUBLE_EQ(At(*fees, "E", "Money").toDouble(), 0);
}

TEST_F(FeeRows, AnEmptyOrClosedSheetIsLeftAlone) {
  auto fees = Sheet({});
  EXPECT_TRUE(vars_->CalcFeeRows(rec_, *fees).Complete());
  // With no rows there must be no edit either, or the sheet would look changed.
  EXPECT_FALSE(fees->UpdatesPending());
  // A closed dataset is accepted too, and the result still counts as complete.
  fees->Close();
  EXPECT_TRUE(vars_->CalcFeeRows(rec_, *fees).Complete());
}

// A progress period's fee summary: declared and approved amounts from the variables of the two
// keys, then cumulative = previous cumulative + approved and remaining = contract - cumulative.
TEST_F(FeeRows, ProgressRowsAddTheApprovedAmountToThePreviousCumulative) {
  SetVariable(&TGSListValue::SetProgreZLJE, 60, 50);
  // F1 stands before the F2 it needs. F3 takes F2 from the variable F2 was read from, 60 - 60 - 0
  // declared and 50 - 50 - 0 approved, so it shows that each column uses its own operands.
  Exec("Insert Into ProgreHTNFYHZ (GUIDB, Code, JSGS, FL, UpLJMoney, YSMoney, CalcState) Values "
       "('SHEET', 'F1', 'F2*费率', 10, 0, 0, 0), ('SHEET', 'F2', '暂列金额', 0, 100, 1000, 0), "
       "('SHEET', 'F3', '暂列金额-F2-未知', 0, 0, 0, 0)");
  auto fees = OpenQuery("Select * From ProgreHTNFYHZ Where GUIDB = 'SHEET' Order By SID");
  const TFeeRowsResult result = vars_->CalcProgreFeeRows("SHEET", "DW1", *fees);

  EXPECT_TRUE(result.Complete());
  EXPECT_DOUBLE_EQ(At(*fees, "F2", "SBMoney").toDouble(), 60);
  EXPECT_DOUBLE_EQ(At(*fees, "F2", "SDMoney").toDouble(), 50);
  // 100 from earlier periods + 50 approved; the declared 60 does not enter the cumulative amount.
  EXPECT_DOUBLE_EQ(At(*fees, "F2", "LJMoney").toDouble(), 150);
  // 1000 - 150, with the cumulative amount that already includes this period.
  EXPECT_DOUBLE_EQ(At(*fees, "F2", "SYMoney").toDouble(), 850);
  EXPECT_DOUBLE_EQ(At(*fees, "F1", "SBMoney").toDouble(), 6);
  EXPECT_DOUBLE_EQ(At(*fees, "F1", "SDMoney").toDouble(), 5);
  EXPECT_DOUBLE_EQ(At(*fees, "F3", "SBMoney").toDouble(), 0);
  EXPECT_DOUBLE_EQ(At(*fees, "F3", "SDMoney").toDouble(), 0);
  ExpectStatesCleared(*fees);

  // The other name of the same routine.
  Exec("Update ProgreHTNFYHZ Set UpLJMoney = 200 Where Code = 'F2'");
  // The update went straight to the table, so the open dataset has to be read again before the run
  // can see 200.
  fees->Refresh();
  vars_->GetJDZFHTNValue("SHEET", "DW1", *fees);
  EXPECT_DOUBLE_EQ(At(*fees, "F2", "LJMoney").toDouble(), 250);
}

TEST_F(FeeRows, ProgressRowsWithNegativeOperandsStayInBrackets) {
  SetVariable(&TGSListValue::SetProgreZLJE, -60, -50);
  // 10-(-60)*2 = 130 declared and 10-(-50)*2 = 110 approved. Put in without brackets, the amount
  // would leave two minus signs side by side.
  Exec("Insert Into ProgreHTNFYHZ (GUIDB, Code, JSGS, FL, UpLJMoney, YSMoney, CalcState) Values "
       "('SHEET', 'N', '10-暂列金额*2', 0, 0, 0, 0)");
  auto fees = OpenQuery("Select * From ProgreHTNFYHZ Where GUIDB = 'SHEET'");
  vars_->CalcProgreFeeRows("SHEET", "DW1", *fees);
  EXPECT_DOUBLE_EQ(At(*fees, "N", "SBMoney").toDouble(), 130);
  EXPECT_DOUBLE_EQ(At(*fees, "N", "SDMoney").toDouble(), 110);
}

TEST_F(FeeRows, SettlementRowsGetTheSettledAmountAndItsDifference) {
  SetVariable(&TGSListValue::SetFinishFBFXGCF, 500);
  // J1 is 500 x 10 % = 50 and J2 is J1 + 0 = 50; J3 names itself and can never resolve.
  Exec("Insert Into FinishWork_JSHYHZ (GUIDB, Code, JSGS, FL, Money, CalcState) Values "
       "('SHEET', 'J1', '分部分项清单合计*费率', 10, 30, 0), ('SHEET', 'J2', 'J1+未知', 0, 80, 0), "
       "('SHEET', 'J3', 'J3', 0, 1, 0)");
  auto fees = OpenQuery("Select * From FinishWork_JSHYHZ Where GUIDB = 'SHEET' Order By SID");
  const TFeeRowsResult result = vars_->CalcFinishFeeRows(rec_, *fees);

  EXPECT_EQ(result.PendingCodes, QStringList({"J3"}));
  EXPECT_DOUBLE_EQ(At(*fees, "J1", "JSMoney").toDouble(), 50);
  // JC is the settled amount minus the row's Money: 50 - 30 here and 50 - 80 for J2.
  EXPECT_DOUBLE_EQ(At(*fees, "J1", "JC").toDouble(), 20);
  EXPECT_DOUBLE_EQ(At(*fees, "J2", "JSMoney").toDouble(), 50);
  EXPECT_DOUBLE_EQ(At(*fees, "J2", "JC").toDouble(), -30);
  EXPECT_EQ(At(*fees, "J2", "IsDrf").toInt(), 2);
  EXPECT_EQ(At(*fees, "J3", "IsDrf").toInt(), 0);
}

// A row the window added and has not stored yet must still be inserted by the next save: the run
// marks only stored rows as edited, as a typed edit does.
TEST_F(FeeRows, AComputedRowKeepsTheMarkThatGetsItInsertedByTheNextSave) {
  // IsDrf before and after a run: 1 marks a row still to be inserted and must survive, -1 becomes
  // 1 as well, and the others end as 2, edited.
  const struct {
    int before;
    int after;
  } cases[] = {{0, 2}, {1, 1}, {-1, 1}, {2, 2}};
  for (const bool settlement : {false, true}) {
    SCOPED_TRACE(settlement ? "settlement fee summary" : "adjustment fee sheet");
    const QString sheet = settlement ? QStringLiteral("FIN") : QStringLiteral("ADJ");
    // The code of each row is its starting mark as text, so the row can be found again by that
    // mark.
    for (const auto& c : cases)
      Exec(settlement ? "Insert Into FinishWork_JSHYHZ (GUIDB, Code, JSGS, FL, Money, CalcState) Values (:s, :code, '2', 0, 0, 0)"
                      : "Insert Into ProgreTCQFB (GUIDB, Code, JSJC, Tax, Money, CalcState) Values (:s, :code, '2', 0, 0, 0)",
           {{"s", sheet}, {"code", QString::number(c.before)}});
    auto fees = OpenQuery(settlement ? "Select * From FinishWork_JSHYHZ Where GUIDB = 'FIN' Order By SID"
                                     : "Select * From ProgreTCQFB Where GUIDB = 'ADJ' Order By SID");
    // The marks are set in the open dataset and not in the table, as they would be on rows that
    // wait for a save.
    for (const auto& c : cases) {
      ASSERT_TRUE(fees->Locate("Code", QString::number(c.before)));
      fees->Edit();
      fees->FieldByName("IsDrf").SetAsInteger(c.before);
      fees->Post();
    }
    const TFeeRowsResult result = settlement ? vars_->CalcFinishFeeRows(rec_, *fees) : vars_->CalcFeeRows(rec_, *fees);
    ASSERT_TRUE(result.Complete());
    for (const auto& c : cases) {
      const char* field = settlement ? "JSMoney" : "Money";
      // Keeps the bytes alive for both reads below, since At takes a plain pointer.
      const QByteArray code = QByteArray::number(c.before);
      EXPECT_DOUBLE_EQ(At(*fees, code.constData(), field).toDouble(), 2) << c.before;
      EXPECT_EQ(At(*fees, code.constData(), "IsDrf").toInt(), c.after) << c.before;
    }
  }
}

TEST_F(FeeRows, AFormulaOfVariablesReadsTheNamedColumn) {
  SetVariable(&TGSListValue::SetProgreFBFXGCF, 300, 200);
  // Negative amounts again check that a value goes into the formula as one operand: 300 + (-40) =
  // 260.
  SetVariable(&TGSListValue::SetProgreZLJE, -40, -20);
  // Status is 1 when a variable with a value was found, else 0; the value is computed either way,
  // with 0 for what is missing. No row supplies a rate here, and the rate word counts as 1: 200 +
  // (-20) x 1 = 180.
  const struct {
    const char* formula;
    const char* column;
    int status;
    double value;
  } cases[] = {
      {"分部分项清单合计+暂列金额*费率", "SBMoney", 1, 260},
      {"分部分项清单合计+暂列金额*费率", "SDMoney", 1, 180},
      {"暂列金额*2", "SBMoney", 1, -80},
      {"分部分项清单合计*0.5", "SDMoney", 1, 100},
      {"未知+2", "SBMoney", 0, 2},  // no variable found
      {"专业工程暂估价+1", "SBMoney", 0, 1},  // a variable without a value row
      {"  ", "SBMoney", 0, 0},
  };
  for (const auto& c : cases) {
    // No case expects -9, so an output the call leaves unset fails the test.
    int status = -9;
    double value = -9;
    vars_->CalcFormulaFinish(status, value, c.column, rec_, QString::fromUtf8(c.formula));
    EXPECT_EQ(status, c.status) << c.formula << " " << c.column;
    EXPECT_DOUBLE_EQ(value, c.value) << c.formula << " " << c.column;
  }
}

}  // namespace
