/*
 * Runs the repair of stored data that happens when a database is opened, and checks which stages
 * ran and what they changed. RepairWay records the stages by type; StartRepair continues after the
 * highest type recorded, so each test first writes the records of the state it needs, then its
 * data, and then starts the run. A failure undoes the whole run and reaches only the log.
 */
#include "FeeTestProject.h"
#include "MemTables.h"

#include "app/calc/uRepair.h"

#include <gtest/gtest.h>

namespace {

using calc_test::FeeTestProject;
using calc_test::LogCapture;

class Repair : public FeeTestProject {
 protected:
  void SetUp() override {
    FeeTestProject::SetUp();
    // An empty RepairWay stands for a database that was never repaired; tests that need a later
    // state insert their own records.
    Exec("DELETE FROM RepairWay");
  }
  // Gives type and state as pairs, such as 1:1,3:0, in order of type. With no records GROUP_CONCAT
  // yields NULL, which reads as an empty string.
  static QString States() {
    return Scalar("SELECT GROUP_CONCAT(RepairType || ':' || Repair) FROM (SELECT * FROM RepairWay ORDER BY RepairType)").toString();
  }
  static double Figure(const QString& sql) { return Scalar(sql).toDouble(); }
};

// One set of data touches several stages at once. F2 becomes kind 2 because it hangs under F1,
// while F3 hangs there too but keeps its kind 3. C1 takes the 500 of its fee row, and C2 stays at
// 0 because its TaiType is 2.
TEST_F(Repair, ANewDatabaseRunsEveryStageOnceAndTypeThreeStaysPending) {
  Exec("INSERT INTO ContractHT (GUIDA,TaiType,HTMoney,IsDel) VALUES ('C1',1,0,0),('C2',2,0,0)");
  Exec("INSERT INTO ContractHTB (GUIDA,GUIDB,IsHTQDFY,Money,IsDel) VALUES ('B1','C1',1,500,0),('B2','C2',1,700,0)");
  // A bill item nested under another item becomes a sub-item.
  Exec("INSERT INTO CJZDWFBFX (GUIDA,GUIDB,ProID,IsDel) VALUES ('F1','',1,0),('F2','F1',1,0),('F3','F1',3,0)");
  // A measurement node of measures (ProType 2) under the contract's node takes the bill's measures.
  Exec("INSERT INTO MeterageTree (GUIDA,GUIDB,ProType,IsDel) VALUES ('MT1','C1',1,0),('MT2','MT1',2,0)");
  Exec("INSERT INTO MeterageChildTree (GUIDA,GUIDC,HTGUID,IsDel) VALUES ('MC1','U1','MT2',0)");
  Exec("INSERT INTO CJZDWZJCSXM (GUIDA,GUIDB,GUIDD,GUIDE,ProID,Name,GCL,IsDel) VALUES ('Z1','','C1','U1',1,'安全文明施工',1,0)");
  Exec("INSERT INTO MeterageAttr (GUIDA,HTGUID,Name,IsDel) VALUES ('AT1','MT2','第1期',0)");
  calc::StartRepair("9.1");
  EXPECT_EQ(States(), "1:1,2:1,3:0,4:1");
  EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(GUIDA || ProID) FROM (SELECT * FROM CJZDWFBFX ORDER BY GUIDA)").toString(), "F11,F22,F33");
  EXPECT_EQ(Scalar("SELECT Name || '|' || QDTYPE || '|' || GCGUID || '|' || HTGUID FROM MeterageA WHERE GUIDA='Z1'").toString(),
            "安全文明施工|2|MC1|MT2");
  EXPECT_EQ(Scalar("SELECT Adderss || '|' || AttribGUID FROM MeterageB WHERE XMGUID='Z1'").toString(), "第1期|AT1");
  EXPECT_EQ(Scalar("SELECT ExeVer FROM RepairWay WHERE RepairType=3").toString(), "9.1");
  EXPECT_DOUBLE_EQ(Figure("SELECT HTMoney FROM ContractHT WHERE GUIDA='C1'"), 500);
  EXPECT_DOUBLE_EQ(Figure("SELECT HTMoney FROM ContractHT WHERE GUIDA='C2'"), 0);  // not a contract ledger

  // A second opening runs nothing.
  Exec("UPDATE ContractHTB SET Money=600");
  const QString stamps = Scalar("SELECT GROUP_CONCAT(UpdateA) FROM RepairWay").toString();
  calc::StartRepair("9.1");
  EXPECT_DOUBLE_EQ(Figure("SELECT HTMoney FROM ContractHT WHERE GUIDA='C1'"), 500);
  EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(UpdateA) FROM RepairWay").toString(), stamps);
}

// Types 1 and 2 are recorded as done, so the run starts at 3. HTMoney staying at 0 shows that the
// contract amount belongs to one of the skipped stages.
TEST_F(Repair, OnlyTheStagesAfterTheLastRecordedTypeRun) {
  Exec("INSERT INTO RepairWay (RepairType,Repair,UpdateA) VALUES (1,1,'x'),(2,1,'x')");
  Exec("INSERT INTO ContractHT (GUIDA,TaiType,HTMoney,IsDel) VALUES ('C1',1,0,0)");
  Exec("INSERT INTO ContractHTB (GUIDA,GUIDB,IsHTQDFY,Money,IsDel) VALUES ('B1','C1',1,500,0)");
  calc::StartRepair("9.1");
  EXPECT_EQ(States(), "1:1,2:1,3:0,4:1");
  EXPECT_DOUBLE_EQ(Figure("SELECT HTMoney FROM ContractHT WHERE GUIDA='C1'"), 0);
}

// Each row takes over the total of the nearest earlier period of the same item and contract, then
// adds its own. R3 starts from 2 + 3 = 5 and ends at 9. M3 has no row in period 2, so it goes back
// to period 1: 6 + 7 = 13. R9 has the same item key but another contract, so it starts from 0.
TEST_F(Repair, AdjustmentRowsContinueTheTotalsOfTheirLastEarlierPeriod) {
  Exec("INSERT INTO RepairWay (RepairType,Repair,UpdateA) VALUES (1,1,'x'),(2,1,'x'),(3,0,'x')");
  Exec("INSERT INTO ProgreTree (GUIDA,GUIDE,IsType,ProType,Period,IsDel) VALUES "
       "('P1','C1',-1,2,1,0),('P2','C1',-1,2,2,0),('P3','C1',-1,2,3,0),('Q1','C2',-1,2,1,0)");
  Exec("INSERT INTO ProgreRGFTC (GUIDA,GUIDC,GUIDE,Period,IsType,JSGCL,JCHJ,IsDel) VALUES "
       "('R1','L','C1',1,0,2,20,0),('R2','L','C1',2,0,3,30,0),('R3','L','C1',3,0,4,40,0),('R9','L','C2',1,0,5,50,0)");
  Exec("INSERT INTO ProgreCLTC (GUIDA,GUIDC,GUIDE,Period,JSSL,JCHJ,IsDel) VALUES "
       "('M1','K','C1',1,6,60,0),('M3','K','C1',3,7,70,0)");
  calc::StartRepair("9.1");
  const struct {
    const char* table;
    const char* key;
    double up, total, upMoney, totalMoney;
  } cases[] = {
      {"ProgreRGFTC", "R1", 0, 2, 0, 20},   {"ProgreRGFTC", "R2", 2, 5, 20, 50}, {"ProgreRGFTC", "R3", 5, 9, 50, 90},
      {"ProgreRGFTC", "R9", 0, 5, 0, 50},   {"ProgreCLTC", "M1", 0, 6, 0, 60},   {"ProgreCLTC", "M3", 6, 13, 60, 130},
  };
  // The keys are unique across both tables, so the key alone is enough to identify a failing row.
  for (const auto& c : cases) {
    const QString row = QStringLiteral("FROM %1 WHERE GUIDA='%2'").arg(c.table, c.key);
    EXPECT_DOUBLE_EQ(Figure("SELECT UpTCL " + row), c.up) << c.key;
    EXPECT_DOUBLE_EQ(Figure("SELECT LJTCL " + row), c.total) << c.key;
    EXPECT_DOUBLE_EQ(Figure("SELECT UpTCMoney " + row), c.upMoney) << c.key;
    EXPECT_DOUBLE_EQ(Figure("SELECT LJTCMoney " + row), c.totalMoney) << c.key;
  }
  EXPECT_EQ(States(), "1:1,2:1,3:0,4:1");
}

// The missing table breaks a later stage, after the contract amount was due to be set. HTMoney
// back at 0 and no records at all show that the stages share one transaction, so the next opening
// would start from the beginning. The user sees no message.
TEST_F(Repair, AFailingStageRollsTheWholeRunBackAndIsOnlyLogged) {
  Exec("INSERT INTO ContractHT (GUIDA,TaiType,HTMoney,IsDel) VALUES ('C1',1,0,0)");
  Exec("INSERT INTO ContractHTB (GUIDA,GUIDB,IsHTQDFY,Money,IsDel) VALUES ('B1','C1',1,500,0)");
  Exec("DROP TABLE ProgreCLTC");
  LogCapture log;
  calc::StartRepair("9.1");
  EXPECT_EQ(States(), "");
  EXPECT_DOUBLE_EQ(Figure("SELECT HTMoney FROM ContractHT WHERE GUIDA='C1'"), 0);
  EXPECT_TRUE(log.Text().contains("第三阶段修复失败：StartRepair")) << log.Text().toStdString();
  EXPECT_TRUE(shown_.isEmpty());
}

}  // namespace
