/*
 * Runs the contract deletion functions on a test project and reads the IsDel marks back, where -1
 * is deleted and 0 is kept. SetUp lays out rows of a contract that goes and of one that stays,
 * DeleteAll runs the seven deletions in turn, and ExpectModulesDeleted checks what both modes
 * share, which leaves each mode test only its differences. The visa and pricing tests add rows of
 * their own and call single functions. The last test needs no project, as it looks only at built
 * statements.
 */
#include "FeeTestProject.h"

#include "app/calc/uContractDelete.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

using calc_test::FeeTestProject;

// Contract "C_1" (an underscore, so that a wildcard would reach "CX1") with a bill, an amount
// row, a visa, tasks, a measurement tree three levels deep, progress and settlement rows; a second
// contract "C2" whose rows must stay.
class ContractDelete : public FeeTestProject {
 protected:
  void SetUp() override {
    FeeTestProject::SetUp();
    Exec("INSERT INTO ContractHT (GUIDA,IsDel,IsHTQD,IsApply,SPState) VALUES ('C_1',0,'清单',1,2),('C2',0,'清单',1,2)");
    Exec("INSERT INTO ContractHTA (GUIDA,IsDel,IsHTQD,FjName,FjJsonName) VALUES ('C_1',0,'清单','a.cjz','a.json'),('C2',0,'清单','','')");
    Exec("INSERT INTO ContractHTB (GUIDA,GUIDB,IsDel) VALUES ('HB1','C_1',0)");
    // F1 names the contract directly in GUIDD, F2 reaches it only through the bill row HB1 in
    // GUIDC, so the deletion has to follow both ways.
    Exec("INSERT INTO CJZDWFBFX (GUIDA,GUIDD,GUIDC,IsDel) VALUES ('F1','C_1','',0),('F2','','HB1',0),('F3','C2','',0)");
    Exec("INSERT INTO ContractFjList (GUIDA,GUIDD,IsDel) VALUES ('FJ1','C_1',0)");
    // C_1-2 must go with its contract. Used as a LIKE pattern, C_1-% would also match CX1-3, since
    // the underscore stands for any one character.
    Exec("INSERT INTO TaskList (TaskGUID,IsDel) VALUES ('C_1',0),('C_1-2',0),('CX1-3',0),('C2',0)");
    Exec("INSERT INTO MeterageTree (GUIDA,GUIDE,IsDel) VALUES ('T1','C_1',0),('T2','C2',0)");
    Exec("INSERT INTO MeterageAttr (GUIDA,HTGUID,IsDel) VALUES ('AT1','T1',0),('AT2','T2',0)");
    // Only N1 names the contract. N2 hangs on it by GUIDD = G1 and N3 on N2 by G2, so the walk
    // must go down level by level. X1 is already deleted and belongs to another contract; its
    // child O1 is still live, and the checks expect it to be swept up too.
    Exec("INSERT INTO MeterageChildTree (GUIDA,GUIDC,GUIDD,GUIDE,IsDel) VALUES "
         "('N1','G1','','C_1',0),('N2','G2','G1','',0),('N3','G3','G2','',0),"
         "('X1','GX','','C9',-1),('O1','GO','GX','',0),('K1','GK','','C2',0)");
    // A1 hangs on the deepest node N3. A2 has no node of its own and is reached only through A1,
    // by GUIDD = AC1.
    Exec("INSERT INTO MeterageA (GUIDA,GCGUID,GUIDC,GUIDD,IsDel) VALUES ('A1','N3','AC1','',0),('A2','','AC2','AC1',0),('A3','K1','AC3','',0)");
    Exec("INSERT INTO MeterageB (SID,XMGUID,IsDel) VALUES (501,'A2',0),(502,'A3',0)");
    // GUIDD holds the SID of a MeterageB row as text: M1 points to 501, which belongs to A2.
    Exec("INSERT INTO MeterageMXGCL (GUIDA,GUIDD,GCGUID,XMGUID,IsSel,IsDel) VALUES ('M1','501','N3','A2',1,0),('M2','502','K1','A3',1,0)");
    Exec("INSERT INTO ProgreTree (GUIDA,GUIDE,IsDel) VALUES ('P1','C_1',0),('P2','C2',0)");
    Exec("INSERT INTO FinishWork_Tree (GUIDA,GUIDE,IsDel) VALUES ('W1','C_1',0),('W2','C2',0)");
    Exec("INSERT INTO FinishWork_RGFTC (GUIDA,GUIDF,IsDel) VALUES ('R1','C_1',0)");
    // Labour rows of the settlement window: the contract in GUIDE, GUIDF empty.
    Exec("INSERT INTO FinishWork_RGFTC (GUIDA,GUIDE,GUIDF,IsDel) VALUES ('R2','C_1','',0),('R3','C2','',0)");
  }

  // Runs every step in both modes, since the module rows have to go even when the contract itself
  // stays.
  void DeleteAll(int mode) {
    int steps = 0;
    const calc::TDeleteProgress step = [&steps](int n) { steps += n; };
    calc::DeleteContractBill("C_1", mode, step);
    calc::DeleteContractQZ("C_1", mode, step);
    calc::DeleteContractHJ("C_1", mode, step);
    calc::DeleteTaskList("C_1", step);
    calc::ForceDelHTTaiToJLGL("C_1", step);
    calc::ForceDelProgre("C_1", step);
    calc::ForceDelFinishWork("C_1", step);
    // The seven calls together must report 7 in either mode, also where mode 0 leaves rows alone.
    EXPECT_EQ(steps, 7);
  }
  // The key comes before the column in the parameters, but the column fills %2 and the key %3.
  // TaskList and MeterageB need the column given, as their rows are found by TaskGUID and SID.
  static int IsDel(const char* table, const char* key, const char* column = "GUIDA") {
    return Scalar(QStringLiteral("SELECT IsDel FROM %1 WHERE %2='%3'").arg(table, column, key)).toInt();
  }
  // What the modules keep for C_1 is gone in either mode; C2 keeps everything.
  void ExpectModulesDeleted() {
    for (const char* key : {"C_1", "C_1-2"}) EXPECT_EQ(IsDel("TaskList", key, "TaskGUID"), -1) << key;
    for (const char* key : {"CX1-3", "C2"}) EXPECT_EQ(IsDel("TaskList", key, "TaskGUID"), 0) << key;
    EXPECT_EQ(IsDel("MeterageTree", "T1"), -1);
    EXPECT_EQ(IsDel("MeterageAttr", "AT1"), -1);
    for (const char* key : {"N1", "N2", "N3", "O1"}) EXPECT_EQ(IsDel("MeterageChildTree", key), -1) << key;
    for (const char* key : {"A1", "A2"}) EXPECT_EQ(IsDel("MeterageA", key), -1) << key;
    EXPECT_EQ(IsDel("MeterageB", "501", "SID"), -1);
    // Detail quantities are set free, not deleted.
    EXPECT_EQ(IsDel("MeterageMXGCL", "M1"), 0);
    // Joined into one text, four columns are checked at once: IsSel is 0 and the three links are
    // empty strings. A null among them would make the whole text null and fail the comparison.
    EXPECT_EQ(Scalar("SELECT IsSel || '|' || GCGUID || '|' || XMGUID || '|' || GUIDD FROM MeterageMXGCL WHERE GUIDA='M1'").toString(),
              "0|||");
    EXPECT_EQ(IsDel("ProgreTree", "P1"), -1);
    EXPECT_EQ(IsDel("FinishWork_Tree", "W1"), -1);
    EXPECT_EQ(IsDel("FinishWork_RGFTC", "R1"), -1);
    EXPECT_EQ(IsDel("FinishWork_RGFTC", "R2"), -1);
    EXPECT_EQ(IsDel("FinishWork_RGFTC", "R3"), 0);
    EXPECT_EQ(IsDel("MeterageTree", "T2"), 0);
    EXPECT_EQ(IsDel("MeterageAttr", "AT2"), 0);
    EXPECT_EQ(IsDel("MeterageChildTree", "K1"), 0);
    EXPECT_EQ(IsDel("MeterageA", "A3"), 0);
    EXPECT_EQ(IsDel("MeterageB", "502", "SID"), 0);
    // The other contract's detail row keeps its selection, so the release above must not reach
    // past the deleted rows.
    EXPECT_EQ(Scalar("SELECT IsSel FROM MeterageMXGCL WHERE GUIDA='M2'").toInt(), 1);
    EXPECT_EQ(IsDel("ProgreTree", "P2"), 0);
    EXPECT_EQ(IsDel("FinishWork_Tree", "W2"), 0);
    EXPECT_EQ(IsDel("CJZDWFBFX", "F3"), 0);
    EXPECT_EQ(IsDel("ContractHT", "C2"), 0);
  }
};

TEST_F(ContractDelete, ModeZeroKeepsContractAndBillButClearsTheMarks) {
  DeleteAll(0);
  EXPECT_EQ(IsDel("ContractHT", "C_1"), 0);
  // IsHTQD is emptied, while IsApply falls from 1 and SPState from 2 to 0.
  EXPECT_EQ(Scalar("SELECT IsHTQD || '|' || IsApply || '|' || SPState FROM ContractHT WHERE GUIDA='C_1'").toString(), "|0|0");
  EXPECT_EQ(Scalar("SELECT IsHTQD || '|' || FjName || '|' || FjJsonName FROM ContractHTA WHERE GUIDA='C_1'").toString(), "||");
  EXPECT_EQ(Scalar("SELECT IsHTQD FROM ContractHT WHERE GUIDA='C2'").toString(), "清单");
  for (const char* key : {"F1", "F2"}) EXPECT_EQ(IsDel("CJZDWFBFX", key), 0) << key;
  EXPECT_EQ(IsDel("ContractFjList", "FJ1"), 0);
  ExpectModulesDeleted();
}

TEST_F(ContractDelete, ModeOneDeletesContractBillAndAnnexes) {
  DeleteAll(1);
  EXPECT_EQ(IsDel("ContractHT", "C_1"), -1);
  EXPECT_EQ(IsDel("ContractHTA", "C_1"), -1);
  EXPECT_EQ(IsDel("ContractHTB", "HB1"), -1);
  // F2 goes as well, although only the bill row HB1 ties it to the contract.
  for (const char* key : {"F1", "F2"}) EXPECT_EQ(IsDel("CJZDWFBFX", key), -1) << key;
  EXPECT_EQ(IsDel("ContractFjList", "FJ1"), -1);
  ExpectModulesDeleted();
}

TEST_F(ContractDelete, VisasGoWithThePricingRowsOfTheirMethods) {
  Exec("INSERT INTO ContractQZA (GUIDA,GLHTID,IsDel) VALUES ('V1','C_1',0),('V2','C2',0)");
  // Q1 carries 2 in SSZJMethod and 1 in SDZJMethod. Of its pricing rows, those with Method 1 are
  // expected to go and the one with Method 2 to stay.
  Exec("INSERT INTO ContractQZB (GUIDA,GUIDB,SSZJMethod,SDZJMethod,IsDel) VALUES ('Q1','V1',2,1,0),('Q2','V2',2,5,0)");
  Exec("INSERT INTO QZZJ_SWL_List (GUIDA,GUIDB,Method,IsDel) VALUES ('L1','Q1',1,0),('L2','Q1',2,0),('L3','Q2',1,0)");
  Exec("INSERT INTO QZZJ_EditHTQD_FBFX (GUIDA,GUIDC,Method,IsDel) VALUES ('E1','Q1',1,0)");
  Exec("INSERT INTO ContractHJA (GUIDA,GLHTID,IsDel) VALUES ('H1','C_1',0)");
  Exec("INSERT INTO ContractFjList (GUIDA,GUIDD,IsDel) VALUES ('FV','V1',0),('FH','H1',0)");
  // Mode 0 has to run first: it must leave the visa alone, and after mode 1 there would be nothing
  // left to show that.
  calc::DeleteContractQZ("C_1", 0);
  EXPECT_EQ(IsDel("ContractQZA", "V1"), 0);
  calc::DeleteContractQZ("C_1", 1);
  EXPECT_EQ(IsDel("ContractQZA", "V1"), -1);
  EXPECT_EQ(IsDel("ContractQZB", "Q1"), -1);
  EXPECT_EQ(IsDel("QZZJ_SWL_List", "L1"), -1);
  EXPECT_EQ(IsDel("QZZJ_EditHTQD_FBFX", "E1"), -1);
  EXPECT_EQ(IsDel("QZZJ_SWL_List", "L2"), 0);  // approved side not priced by quantities
  // H1 goes although DeleteContractHJ is not called here, so DeleteContractQZ covers these rows
  // too.
  EXPECT_EQ(IsDel("ContractHJA", "H1"), -1);
  // One annex hangs on the visa and one on H1, both by GUIDD.
  for (const char* key : {"FV", "FH"}) EXPECT_EQ(IsDel("ContractFjList", key), -1) << key;
  EXPECT_EQ(IsDel("ContractQZA", "V2"), 0);
  EXPECT_EQ(IsDel("ContractQZB", "Q2"), 0);
  EXPECT_EQ(IsDel("QZZJ_SWL_List", "L3"), 0);
}

// Here the key of the fee row alone decides and Method plays no part: L1 and L2 both go, whereas
// deleting a visa spares the side whose method does not match.
TEST_F(ContractDelete, AFeeRowsPricingGoesWithBothSidesAndItsAnnexes) {
  Exec("INSERT INTO QZZJ_SWL_List (GUIDA,GUIDB,Method,IsDel) VALUES ('L1','Q1',1,0),('L2','Q1',2,0),('L3','Q2',1,0)");
  Exec("INSERT INTO QZZJ_SWL_GFSJ (GUIDA,GUIDD,Method,IsDel) VALUES ('G1','Q1',2,0)");
  Exec("INSERT INTO QZZJ_EditHTQD_FYHZ (GUIDA,GUIDC,Method,IsDel) VALUES ('E1','Q1',1,0),('E2','Q2',2,0)");
  // All four annexes share V1 in GUIDD, so only GUIDC tells them apart. A4 leaves it empty,
  // belongs to no fee row and must stay.
  Exec("INSERT INTO ContractFjList (GUIDA,GUIDC,GUIDD,Method,IsDel) VALUES ('A1','Q1','V1',1,0),('A2','Q1','V1',2,0),"
       "('A3','Q2','V1',1,0),('A4','','V1',0,0)");
  calc::DeleteFeePricing("Q1");
  for (const auto& [table, key] : {std::pair{"QZZJ_SWL_List", "L1"}, std::pair{"QZZJ_SWL_List", "L2"},
                                   std::pair{"QZZJ_SWL_GFSJ", "G1"}, std::pair{"QZZJ_EditHTQD_FYHZ", "E1"},
                                   std::pair{"ContractFjList", "A1"}, std::pair{"ContractFjList", "A2"}})
    EXPECT_EQ(IsDel(table, key), -1) << table << " " << key;
  for (const auto& [table, key] : {std::pair{"QZZJ_SWL_List", "L3"}, std::pair{"QZZJ_EditHTQD_FYHZ", "E2"},
                                   std::pair{"ContractFjList", "A3"}, std::pair{"ContractFjList", "A4"}})
    EXPECT_EQ(IsDel(table, key), 0) << table << " " << key;
}

TEST(DeleteStatements, ValuesAreBoundAndTableNamesChecked) {
  // The quotes in the value must not change the statement: the text keeps the placeholder :c and
  // the value travels unchanged in params.
  const calc::TProjectStatement statement = calc::BuildDeleteByGUIDF("ProgreTCQFB", "x' Or '1'='1");
  EXPECT_EQ(statement.sql, "UPDATE ProgreTCQFB SET IsDel=-1 Where GUIDF=:c");
  ASSERT_EQ(statement.params.size(), 1u);
  EXPECT_EQ(statement.params.front().second.toString(), "x' Or '1'='1");
  // An empty table name gives an empty statement, not an error; a name that is no plain table name
  // throws.
  EXPECT_TRUE(calc::BuildDeleteByGUIDE("", "C1").sql.isEmpty());
  EXPECT_THROW(calc::BuildDeleteByGUIDE("FYHZ; DROP TABLE FYHZ", "C1"), db::DbError);
}

}  // namespace
