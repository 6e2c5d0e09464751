/*
 * Recalculates contract amounts and measured quantities over rows inserted by hand, then reads
 * back what the run stored. The contract tests let rounded item amounts flow into their contract
 * or visa, from there into the ledger entry, and up the Parent/DataID tree. The quantity tests let
 * each MeterageB row get its result from a formula or a linked source row before the results are
 * summed into MeterageA. Most checks query the tables after the run; the loop test works on an
 * open ledger dataset instead.
 */
#include "FeeTestProject.h"

#include "app/calc/uContractMoney.h"

#include <gtest/gtest.h>

namespace {

using calc_test::FeeTestProject;

class ContractMoney : public FeeTestProject {
 protected:
  // A NULL also reads as 0 here, so a check that must tell the two apart uses Scalar with isNull,
  // as the quantity tests do.
  static double Money(const char* sql) { return Scalar(QString::fromUtf8(sql)).toDouble(); }
};

// Ledger: section S over contract C and visa V.
TEST_F(ContractMoney, ContractsAndVisasFromTheirItemsAndTheLedgerUpTheTree) {
  // C and V hang under S because their Parent holds the DataID of S, not its GUIDA.
  Exec("INSERT INTO ContractHT (GUIDA,DataID,Parent,IsSon,IsDel,TaiMoney) VALUES "
       "('S','1','',1,0,0),('C','2','1',0,0,0),('V','3','1',0,0,0)");
  // B3 has no name, and its 999 must stay out of the contract's sum.
  Exec("INSERT INTO ContractHTA (GUIDA,IsDel) VALUES ('C',0)");
  Exec("INSERT INTO ContractHTB (GUIDA,GUIDB,Name,Money,IsDel) VALUES "
       "('B1','C','土建',100.004,0),('B2','C','安装',200.004,0),('B3','C','',999,0)");
  Exec("INSERT INTO ContractQZA (GUIDA,IsDel) VALUES ('V',0)");
  // Q1 has both amounts typed in; Q2 takes its SSMoney from a quantity list, and its SDMoney mode
  // is one the calculation does not know.
  Exec("INSERT INTO ContractQZB (GUIDA,GUIDB,FYName,SSZJFS,SSMoney,SDZJFS,SDMoney,IsDel) VALUES "
       "('Q1','V','签证费','手动录入',50.004,'手动录入',40,0),"
       "('Q2','V','实物量','从实物量文件导入',0,'其他方式',7,0)");
  // L1 belongs to Q2 through GUIDB and prices it: 10 x 2 = 20.
  Exec("INSERT INTO QZZJ_SWL_List (GUIDA,GUIDB,Method,IsImptPrice,Price,GCL,IsDel) VALUES ('L1','Q2',1,1,10,2,0)");

  calc::RecalcContractMoney(TCalcCond{});

  // The rounded items are summed: 100 + 200, where the plain sum would give 300.01.
  EXPECT_DOUBLE_EQ(Money("SELECT Money FROM ContractHTA WHERE GUIDA='C'"), 300);
  EXPECT_DOUBLE_EQ(Money("SELECT HTMoney FROM ContractHT WHERE GUIDA='C'"), 300);
  EXPECT_DOUBLE_EQ(Money("SELECT TaiMoney FROM ContractHT WHERE GUIDA='C'"), 300);
  // The rounding is written back to the item, so the stored items add up to the stored total.
  EXPECT_DOUBLE_EQ(Money("SELECT Money FROM ContractHTB WHERE GUIDA='B1'"), 100);
  EXPECT_DOUBLE_EQ(Money("SELECT SSMoney FROM ContractQZB WHERE GUIDA='Q1'"), 50);
  // CEMoney is SDMoney minus the rounded SSMoney: 40 - 50.
  EXPECT_DOUBLE_EQ(Money("SELECT CEMoney FROM ContractQZB WHERE GUIDA='Q1'"), -10);
  // Priced from its quantity list, written back with the list; an unknown mode keeps its amount.
  EXPECT_DOUBLE_EQ(Money("SELECT SSMoney FROM ContractQZB WHERE GUIDA='Q2'"), 20);
  EXPECT_DOUBLE_EQ(Money("SELECT FYHJ FROM QZZJ_SWL_List WHERE GUIDA='L1'"), 20);
  EXPECT_DOUBLE_EQ(Money("SELECT SDMoney FROM ContractQZB WHERE GUIDA='Q2'"), 7);
  EXPECT_DOUBLE_EQ(Money("SELECT CEMoney FROM ContractQZB WHERE GUIDA='Q2'"), -13);
  // A visa sums the SDMoney of its items, 40 + 7; the SSMoney column would give 70.
  EXPECT_DOUBLE_EQ(Money("SELECT Money FROM ContractQZA WHERE GUIDA='V'"), 47);
  EXPECT_DOUBLE_EQ(Money("SELECT TaiMoney FROM ContractHT WHERE GUIDA='V'"), 47);
  // 300 from the contract plus 47 from the visa.
  EXPECT_DOUBLE_EQ(Money("SELECT TaiMoney FROM ContractHT WHERE GUIDA='S'"), 347);
}

TEST_F(ContractMoney, AParentLoopEndsTheRollUp) {
  // A and B are each other's parent, so a climb that only looks for a missing parent would not
  // end; C is a plain second child of A.
  Exec("INSERT INTO ContractHT (GUIDA,DataID,Parent,IsDel,TaiMoney) VALUES "
       "('A','a','b',0,5),('B','b','a',0,7),('C','c','a',0,11)");
  auto ledger = OpenQuery("SELECT * FROM ContractHT WHERE IsDel>=0");
  // The filter hides A and B, the very rows the roll-up has to change. It must reach them all the
  // same and then put back both the filter and the current row.
  ledger->SetFilter("GUIDA='C'");
  ledger->SetFiltered(true);
  calc::RecalcParentTaiMoney(*ledger, "a");
  EXPECT_EQ(ledger->Filter(), "GUIDA='C'");
  EXPECT_EQ(ledger->FieldByName("GUIDA").AsString(), "C");
  // Locate could not find A or B while the filter shows only C.
  ledger->SetFiltered(false);
  ASSERT_TRUE(ledger->Locate("GUIDA", "A"));
  EXPECT_DOUBLE_EQ(ledger->FieldByName("TaiMoney").AsFloat(), 18);  // B 7 + C 11
  ASSERT_TRUE(ledger->Locate("GUIDA", "B"));
  // B takes the new 18 of its child A, and the climb stops there; a second visit to A would make
  // it 18 + 11 = 29.
  EXPECT_DOUBLE_EQ(ledger->FieldByName("TaiMoney").AsFloat(), 18);  // A, once
}

TEST_F(ContractMoney, MeasuredQuantitiesRoundedEvaluatedAndSummed) {
  Exec("INSERT INTO MeterageA (GUIDA,ProID,YSGCL,QBGCL,IsDel) VALUES ('A1',1,3,4,0),('A2',2,3,4,0)");
  // Row 4 has a formula that cannot be evaluated, row 5 belongs to the ProID 2 item and row 6 is
  // marked deleted.
  Exec("INSERT INTO MeterageB (SID,XMGUID,Level,JSS,IsDel) VALUES "
       "(1,'A1',0,'2*YSGCL',0),(2,'A1',0,'2.50',0),(3,'A1',0,'3.0',0),(4,'A1',0,'YSGCL+',0),(5,'A2',0,'2*YSGCL',0),"
       "(6,'A1',0,'1',-1)");
  calc::DecimalFormatToJLGL(TCalcCond{});
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=1").toString(), "6");
  // Compared as text, because the stored result must lose its trailing zeros.
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=2").toString(), "2.5");
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=3").toString(), "3");
  EXPECT_TRUE(Scalar("SELECT JieG FROM MeterageB WHERE SID=4").isNull());  // the formula fails
  EXPECT_TRUE(Scalar("SELECT JieG FROM MeterageB WHERE SID=5").isNull());  // not a ProID 1 item
  // 6 + 2.5 + 3: the failed formula adds nothing, and the deleted row's 1 is left out.
  EXPECT_DOUBLE_EQ(Scalar("SELECT SumGCL FROM MeterageA WHERE GUIDA='A1'").toDouble(), 11.5);
}

TEST_F(ContractMoney, ItemQuantitiesOfAnyMagnitudeGoIntoTheFormula) {
  // 1E-7 and 1E16 are what the shortest number texts of these quantities read.
  Exec("INSERT INTO MeterageA (GUIDA,ProID,YSGCL,QBGCL,IsDel) VALUES ('A1',1,0.0000001,1e16,0),('A2',1,-3,NULL,0)");
  // JieG starts as 'old', so a formula that was skipped cannot pass. The third row also writes the
  // quantity name in lower case: 2 - (-3) + 0 = 5.
  Exec("INSERT INTO MeterageB (SID,XMGUID,Level,JSS,JieG,IsDel) VALUES "
       "(1,'A1',0,'YSGCL*20000000','old',0),(2,'A1',0,'QBGCL/1000000000000000','old',0),(3,'A2',0,'2-ysgcl+QBGCL','old',0)");
  calc::DecimalFormatToJLGL(TCalcCond{});
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=1").toString(), "2");
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=2").toString(), "10");
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=3").toString(), "5");  // a negative quantity, an empty one
}

TEST_F(ContractMoney, DetailQuantitiesFromTheirSourcesSumToTheirLine) {
  Exec("INSERT INTO KeyValue (GroupName,KeyName,Value) VALUES ('Meterage','SelQDInputMode','0')");
  Exec("INSERT INTO MeterageA (GUIDA,ProID,YSGCL,IsDel) VALUES ('A1',1,3,0)");
  // Row 1 is the line and rows 2 to 4 are its details, through ParentSID. Row 3 has a formula,
  // while rows 2 and 4 name a source row in GUIDD, each in a different table.
  Exec("INSERT INTO MeterageB (SID,XMGUID,Level,ParentSID,JSS,GUIDD,IsDel) VALUES "
       "(1,'A1',0,0,'',NULL,0),(2,'A1',1,1,'',"
       "'G1',0),(3,'A1',1,1,'2*YSGCL',NULL,0),(4,'A1',1,1,'',"
       "'E1',0)");
  Exec("INSERT INTO MeterageMXGCL (GUIDA,GJGCL,IsDel) VALUES ('G1',1.23456,0)");
  Exec("INSERT INTO MeterageMXGCLE (GUIDA,GCL,IsDel) VALUES ('E1',4.0,0)");
  calc::DecimalFormatToJLGL(TCalcCond{});
  // Rounded to three decimals before it is summed.
  EXPECT_DOUBLE_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=2").toDouble(), 1.235);
  EXPECT_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=4").toString(), "4");
  EXPECT_DOUBLE_EQ(Scalar("SELECT JieG FROM MeterageB WHERE SID=1").toDouble(), 1.235 + 6 + 4);
  // The item total takes the line only; adding the details again would double it to 22.47.
  EXPECT_DOUBLE_EQ(Scalar("SELECT SumGCL FROM MeterageA WHERE GUIDA='A1'").toDouble(), 1.235 + 6 + 4);
}

}  // namespace
