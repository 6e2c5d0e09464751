/*
 * Checks how fee variables are stored per tree node, read back by name and carried up to the
 * contract. Setters change a working copy that GetVarValue reads at once, while the table
 * GSCOMLISTValue receives the rows only through SaveValues, so tests that query it save first. The
 * totals in FYHZ and the payments in ProgreFYHZToDWGC take the other path and are in the database
 * without that call. The tests compare both views by reading through the object and through plain
 * SQL.
 */
#include "FeeTestProject.h"

#include "app/calc/uGSListValue.h"

namespace {

using calc_test::FeeTestProject;

// Supplies the keys under which a variable is stored: the navigation node ends up in GUIDB, the
// tree node in GUIDC and the contract in GUIDE. Two records that differ in either node address
// different rows.
TSelfData Node(const QString& navBar = QStringLiteral("NAV1"), const QString& tree = QStringLiteral("DW1")) {
  TSelfData rec;
  rec.NavBarTreeGUIDA = navBar;
  rec.NavBarTreeGUIDB = QStringLiteral("PERIOD1");
  rec.TreeGUIDA = tree;
  rec.HTGUID = QStringLiteral("HT1");
  rec.Period = 1;
  return rec;
}

class FeeVariables : public FeeTestProject {
 protected:
  int ValueRows(const QString& where = QStringLiteral("1=1")) {
    return Scalar(QStringLiteral("Select count(*) From GSCOMLISTValue Where ") + where).toInt();
  }
  // Reads the database and not the working copy, so a value set but not yet saved is not seen
  // here.
  QVariant Stored(const QString& column, const QString& code, const QString& navBar = QStringLiteral("NAV1"),
                  const QString& tree = QStringLiteral("DW1")) {
    return Scalar(QStringLiteral("Select %1 From GSCOMLISTValue Where GUIDB = :b And GUIDC = :c And Code = :code")
                      .arg(column),
                  {{"b", navBar}, {"c", tree}, {"code", code}});
  }
  // A total is identified by node, kind and period together. The column name is put into the text
  // because SQL parameters can stand for values only.
  QVariant Total(const QString& column, const QString& node, int kind, int period) {
    return Scalar(QStringLiteral("Select %1 From FYHZ Where GUIDA = :a And IsType = :t And Period = :p").arg(column),
                  {{"a", node}, {"t", kind}, {"p", period}});
  }
};

// One call stores two variables: the plain amounts under FBFXGCF and the DE_ amounts, the labour
// part, under DERGF, hence two rows after the save. Amounts are rounded to 2 places when set, so
// 1000.456 already reads 1000.46 before saving.
TEST_F(FeeVariables, ProgressSetterWritesRoundedAmountsThatReachTheDatabaseOnSave) {
  TSelfData rec = Node();
  rec.SBMoney = 1000.456;
  rec.SDMoney = 900.444;
  rec.LJMoney = 1900.5;
  rec.SYMoney = 99.995;
  rec.DE_SBMoney = 300;
  rec.DE_SDMoney = 280;
  rec.DE_LJMoney = 580;
  rec.DE_SYMoney = 20;
  vars_->SetProgreFBFXGCF(rec);

  // Read from the working copy before anything is saved.
  EXPECT_EQ(ValueRows(), 0);
  // Reading goes by the variable's display name, while the table is queried by its code.
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", rec, "SBMoney"), 1000.46);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", rec, "SDMoney"), 900.44);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", rec, "SYMoney"), 100.0);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("定额人工费", rec, "LJMoney"), 580);

  ASSERT_TRUE(vars_->SaveValues());
  EXPECT_EQ(ValueRows(), 2);
  EXPECT_EQ(Stored("Name", "FBFXGCF").toString(), "分部分项清单合计");
  EXPECT_EQ(Stored("GUIDE", "FBFXGCF").toString(), "HT1");
  EXPECT_DOUBLE_EQ(Stored("LJMoney", "FBFXGCF").toDouble(), 1900.5);
  EXPECT_DOUBLE_EQ(Stored("SDMoney", "DERGF").toDouble(), 280);
  EXPECT_EQ(Stored("GUIDA", "DERGF").toString().size(), 40);

  // A new instance reads what was saved.
  TGSListValue again;
  again.Open();
  EXPECT_DOUBLE_EQ(again.GetVarValue("分部分项清单合计", rec, "SBMoney"), 1000.46);
}

// A variable has one row per node. Setting it again replaces 10 by 20 in that row, and the DW2
// record gets a row of its own, so the count is 2.
TEST_F(FeeVariables, SettingAVariableTwiceEditsItsRowAndNodesKeepTheirOwnRows) {
  TSelfData rec = Node();
  rec.SBMoney = 10;
  vars_->SetProgreZLJE(rec);
  rec.SBMoney = 20;
  vars_->SetProgreZLJE(rec);
  TSelfData other = Node("NAV1", "DW2");
  other.SBMoney = 30;
  vars_->SetProgreZLJE(other);
  ASSERT_TRUE(vars_->SaveValues());

  EXPECT_EQ(ValueRows("Code = 'ZLJE'"), 2);
  EXPECT_DOUBLE_EQ(Stored("SBMoney", "ZLJE").toDouble(), 20);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("暂列金额", other, "SBMoney"), 30);

  // After the save, a third set still edits the row it wrote.
  rec.SBMoney = 40;
  vars_->SetProgreZLJE(rec);
  ASSERT_TRUE(vars_->SaveValues());
  EXPECT_EQ(ValueRows("Code = 'ZLJE'"), 2);
  EXPECT_DOUBLE_EQ(Stored("SBMoney", "ZLJE").toDouble(), 40);
}

// A settlement has a single amount, JSMoney, and it is stored in SBMoney. The other three columns
// must be cleared, because the row may still hold the 6, 7 and 8 of an earlier progress setter.
TEST_F(FeeVariables, SettlementSetterStoresTheSettledAmountAndZeroesTheOthers) {
  TSelfData rec = Node();
  rec.SBMoney = 5;
  rec.SDMoney = 6;
  rec.LJMoney = 7;
  rec.SYMoney = 8;
  vars_->SetProgreDJCSF(rec);  // the row holds all four amounts first
  rec.JSMoney = 123.456;
  rec.DE_JSMoney = 45.678;
  vars_->SetFinishDJCSF(rec);
  ASSERT_TRUE(vars_->SaveValues());

  EXPECT_DOUBLE_EQ(Stored("SBMoney", "DJCSF").toDouble(), 123.46);
  EXPECT_DOUBLE_EQ(Stored("SBMoney", "DJCS_DERGF").toDouble(), 45.68);
  for (const char* column : {"SDMoney", "LJMoney", "SYMoney"}) {
    EXPECT_DOUBLE_EQ(Stored(column, "DJCSF").toDouble(), 0) << column;
    EXPECT_DOUBLE_EQ(Stored(column, "DJCS_DERGF").toDouble(), 0) << column;
  }
}

// Each setter gets a different amount, 1 to 10 for progress and 11 to 22 for settlement, so one
// that wrote to another's code would be caught by its value.
TEST_F(FeeVariables, EverySetterWritesItsOwnVariable) {
  struct Case {
    void (TGSListValue::*setter)(const TSelfData&);
    const char* code;
  };
  const Case cases[] = {
      {&TGSListValue::SetProgreZJCSF, "ZJCSF"},   {&TGSListValue::SetProgreAQWMSGF, "AQWMSGF"},
      {&TGSListValue::SetProgreQTXMHJ, "QTXMHJ"}, {&TGSListValue::SetProgreJGCLF, "JGCLF"},
      {&TGSListValue::SetProgreZYGCZG, "ZYGCZG"}, {&TGSListValue::SetProgreJRG, "JRG"},
      {&TGSListValue::SetProgreZCBFWF, "ZCBFWF"}, {&TGSListValue::SetProgreSPF, "SPF"},
      {&TGSListValue::SetProgreQTXMF, "QTXMF"},   {&TGSListValue::SetProgreTCHJ, "TCHJ"},
  };
  const Case finish[] = {
      {&TGSListValue::SetFinishFBFXGCF, "FBFXGCF"}, {&TGSListValue::SetFinishZJCSF, "ZJCSF"},
      {&TGSListValue::SetFinishAQWMSGF, "AQWMSGF"}, {&TGSListValue::SetFinishQTXMHJ, "QTXMHJ"},
      {&TGSListValue::SetFinishJGCLF, "JGCLF"},     {&TGSListValue::SetFinishZLJE, "ZLJE"},
      {&TGSListValue::SetFinishZYGCZG, "ZYGCZG"},   {&TGSListValue::SetFinishJRG, "JRG"},
      {&TGSListValue::SetFinishZCBFWF, "ZCBFWF"},   {&TGSListValue::SetFinishSPF, "SPF"},
      {&TGSListValue::SetFinishQTXMF, "QTXMF"},     {&TGSListValue::SetFinishTCHJ, "TCHJ"},
  };
  int amount = 0;
  for (const Case& c : cases) {
    // Progress and settlement setters share codes such as ZJCSF, so they write to separate nodes;
    // on one node the second group would overwrite the first.
    TSelfData rec = Node("PROGRESS");
    rec.SBMoney = ++amount;
    (vars_->*c.setter)(rec);
  }
  for (const Case& c : finish) {
    TSelfData rec = Node("SETTLEMENT");
    rec.JSMoney = ++amount;
    (vars_->*c.setter)(rec);
  }
  ASSERT_TRUE(vars_->SaveValues());
  // The counter restarts, and both lists are walked in the same order as when writing, so each
  // code meets its own amount again.
  amount = 0;
  for (const Case& c : cases) EXPECT_EQ(Stored("SBMoney", c.code, "PROGRESS").toInt(), ++amount) << c.code;
  for (const Case& c : finish) EXPECT_EQ(Stored("SBMoney", c.code, "SETTLEMENT").toInt(), ++amount) << c.code;
  // Each variable's name is the catalogue's.
  EXPECT_EQ(Stored("Name", "QTXMF", "PROGRESS").toString(), "其他项目费");
}

// A known variable without a row and a name outside the catalogue both give 0, so a caller cannot
// tell either from a stored zero.
TEST_F(FeeVariables, UnknownVariablesReadAsZero) {
  TSelfData rec = Node();
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("暂列金额", rec, "SBMoney"), 0);  // no value row
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("没有的变量", rec, "SBMoney"), 0);
}

// The second call finds the total of the same node, kind 1 and period, and changes its approved
// amount from 90 to 95 without adding a row.
TEST_F(FeeVariables, FeeSummaryTotalIsUpdatedByKindAndPeriod) {
  TSelfData rec = Node();
  rec.SBMoney = 100;
  rec.SDMoney = 90;
  rec.LJMoney = 190;
  rec.SYMoney = 810;
  vars_->SetProgreFYHZ(rec);
  rec.SDMoney = 95;
  vars_->SetProgreFYHZ(rec);
  EXPECT_EQ(Scalar("Select count(*) From FYHZ Where GUIDA = 'DW1'").toInt(), 1);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 1, 1).toDouble(), 95);
  EXPECT_DOUBLE_EQ(Total("SYMoney", "DW1", 1, 1).toDouble(), 810);
  EXPECT_EQ(Total("GUIDB", "DW1", 1, 1).toString(), "NAV1");
  EXPECT_EQ(Total("GUIDE", "DW1", 1, 1).toString(), "");
}

// A node that already has a total of another kind or period gets its new total as a row of its own;
// none is dropped, and the others stay as they were.
TEST_F(FeeVariables, FeeSummaryTotalsOfOtherKindsAndPeriodsAreAllStored) {
  TSelfData rec = Node();
  rec.SBMoney = 70;
  // The arguments after the record are period and kind, and the amount is taken from SBMoney but
  // stored in SDMoney.
  vars_->SetFYHZApproved(rec, 1, 2);  // the labour adjustment total comes first
  rec.SBMoney = 100;
  rec.SDMoney = 90;
  vars_->SetProgreFYHZ(rec);  // kind 1, period 1
  rec.Period = 2;
  rec.SDMoney = 60;
  vars_->SetProgreFYHZ(rec);  // kind 1, period 2
  rec.JSMoney = 0;
  rec.SBMoney = 55;
  vars_->SetFinishFYHZ(rec);  // kind 3
  rec.SBMoney = 33;
  // The period passed in counts, not the record's: rec.Period is 2 by now, yet the total is stored
  // for period 1.
  vars_->SetFYHZApproved(rec, 1, 5);

  // The five rows are, as kind and period, 2/1, 1/1, 1/2, 3/2 and 5/1.
  EXPECT_EQ(Scalar("Select count(*) From FYHZ Where GUIDA = 'DW1'").toInt(), 5);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 2, 1).toDouble(), 70);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 1, 1).toDouble(), 90);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 1, 2).toDouble(), 60);
  EXPECT_DOUBLE_EQ(Total("SBMoney", "DW1", 3, 2).toDouble(), 55);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 5, 1).toDouble(), 33);

  // The approved writer touches only the approved amount of its own total.
  rec.SBMoney = 80;
  vars_->SetFYHZApproved(rec, 1, 1);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 1, 1).toDouble(), 80);
  EXPECT_DOUBLE_EQ(Total("SBMoney", "DW1", 1, 1).toDouble(), 100);
  EXPECT_DOUBLE_EQ(Total("SDMoney", "DW1", 1, 2).toDouble(), 60);
}

// Adds the tree nodes from which the contract node of a period is looked up. Only HTNODE matches
// period and contract of the default record and is not deleted; the other two would expose a
// lookup that skips one of these conditions.
class ContractVariables : public FeeVariables {
 protected:
  void SetUp() override {
    // The base fixture has to run first, as the insert below needs its open project database.
    FeeVariables::SetUp();
    // The period's contract node, a deleted one and one of another contract.
    Exec("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, IsType, IsDel) Values "
         "('OLD', 'PERIOD1', 'HT1', 5, -1), ('HTNODE', 'PERIOD1', 'HT1', 5, 0), ('OTHER', 'PERIOD1', 'HT2', 5, 0)");
  }
};

// Each sync copies the approved amount of one FYHZ kind into one payment kind: 1 goes to 0, 2 to 2
// and 5 to 3. The 999 of period 2 and the payment of DW2 are there to show that neither period nor
// node is mixed up.
TEST_F(ContractVariables, PaymentSyncCopiesTheApprovedTotalAndStoresTheContractVariable) {
  Exec("Insert Into FYHZ (GUIDA, IsType, Period, SDMoney) Values ('DW1', 1, 1, 500), ('DW1', 1, 2, 999), "
       "('DW1', 2, 1, 40), ('DW1', 5, 1, 30)");
  Exec("Insert Into ProgreFYHZToDWGC (GUIDA, IsType, BQCZ) Values ('DW1', 0, 0), ('DW1', 2, 0), ('DW1', 3, 0), "
       "('DW2', 0, 7)");
  TSelfData rec = Node();
  rec.SBMoney = 1234.567;
  rec.UpLJMoney = 800;
  vars_->SyncDWGCPayment0(rec);
  rec.SBMoney = 11;
  vars_->SyncDWGCPayment2(rec);
  rec.SBMoney = 22;
  vars_->SyncDWGCPayment3(rec);

  const auto payment = [this](const char* node, int kind) {
    return Scalar("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = :a And IsType = :t", {{"a", node}, {"t", kind}})
        .toDouble();
  };
  EXPECT_DOUBLE_EQ(payment("DW1", 0), 500);  // the period's own total, not another period's
  EXPECT_DOUBLE_EQ(payment("DW1", 2), 40);
  EXPECT_DOUBLE_EQ(payment("DW1", 3), 30);
  EXPECT_DOUBLE_EQ(payment("DW2", 0), 7);

  // The contract variables lie under the contract node with an empty tree key, not under the
  // record's own NAV1 and DW1.
  TSelfData atContract = Node("HTNODE", "");
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("合同内合价", atContract, "SBMoney"), 1234.57);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("合同内合价", atContract, "UpLJMoney"), 800);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("人工费调差合价", atContract, "SBMoney"), 11);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("材料费调差合价", atContract, "SBMoney"), 22);
}

// The contract node is found from period and contract, so a record with other node keys still
// reads 310. The second set edits the same row, and SDMoney stays 0 although the record carries
// 299.
TEST_F(ContractVariables, OutsideContractTotalIsReadBackAtTheContractNode) {
  TSelfData rec = Node();
  rec.SBMoney = 300;
  rec.SDMoney = 299;
  rec.UpLJMoney = 50;
  vars_->SetProgreHTWHJ(rec);
  rec.SBMoney = 310;
  rec.UpLJMoney = 60;  // kept only when the row is added
  vars_->SetProgreHTWHJ(rec);
  ASSERT_TRUE(vars_->SaveValues());

  EXPECT_DOUBLE_EQ(vars_->GetProgreHTWSB(Node("ANY", "ANY")), 310);
  EXPECT_DOUBLE_EQ(vars_->ReadProgreHTWHJ(Node()), 310);
  EXPECT_EQ(ValueRows("Code = 'HTWHJ'"), 1);
  EXPECT_DOUBLE_EQ(Stored("UpLJMoney", "HTWHJ", "HTNODE", "").toDouble(), 50);
  EXPECT_DOUBLE_EQ(Stored("SDMoney", "HTWHJ", "HTNODE", "").toDouble(), 0);

  // A period without a contract node keeps the variable under an empty key.
  TSelfData lost = Node();
  // No contract node exists for this period, so writing and reading both fall back to the same
  // empty key and the 5 is found again.
  lost.NavBarTreeGUIDB = QStringLiteral("NOPERIOD");
  lost.SBMoney = 5;
  vars_->SetProgreHTWHJ(lost);
  EXPECT_DOUBLE_EQ(vars_->GetProgreHTWSB(lost), 5);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("合同外合价", Node("", ""), "SBMoney"), 5);
}

// Only whole labels from the catalogue are replaced; operators, brackets, numbers and unknown
// names pass through. A formula of blanks alone comes back empty.
TEST_F(FeeVariables, TemplateFormulasAreTranslatedFromLabelsToNames) {
  const struct {
    const char* formula;
    const char* translated;
  } cases[] = {
      {"FBFXGCF+ZLJE", "分部分项清单合计+暂列金额"},
      {"(TCHJ-JGCLF)*0.5", "(调差合价-甲供材料费)*0.5"},
      {"A+B", "A+B"},  // not labels
      {"ZLJE/ZLJE", "暂列金额/暂列金额"},
      {"", ""},
      {"   ", ""},
  };
  // Loads the table of labels and names that the translation looks up.
  vars_->LoadVarNames();
  for (const auto& c : cases) EXPECT_EQ(vars_->TranslateFormula(c.formula), QString::fromUtf8(c.translated)) << c.formula;
}

// The free function returns the instance registered last. Creating a second one takes the place of
// the fixture's, and freeing resets the pointer to null, so callers must expect null when no
// project instance exists.
TEST_F(FeeVariables, TheProjectsInstanceIsCreatedOpenAndFreed) {
  ASSERT_EQ(::GSListValue(), vars_);
  EXPECT_TRUE(vars_->Active());
  TGSListValue& second = CreateGSListValue();
  EXPECT_EQ(::GSListValue(), &second);
  FreeGSListValue();
  EXPECT_EQ(::GSListValue(), nullptr);
  // The fixture's pointer still refers to the instance that was replaced above, so it is cleared
  // and not used again.
  vars_ = nullptr;
}

}  // namespace
