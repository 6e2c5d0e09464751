/*
 * Runs the project-wide operations (adjustment template, contract deletion, date and amount
 * refresh, passing on bill changes) against a test database and checks both the stored rows and
 * what the windows are told. The fixture fills the services struct with lambdas that record
 * progress, broadcasts and messages in its members, and the tests compare those records after the
 * call. Tests that drop a table force an error midway, to show what is rolled back and which
 * notices still go out.
 */
#include "FeeTestProject.h"

#include "app/calc/uProjectDrivers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using calc_test::FeeTestProject;

// Services that record what the drivers tell the windows.
class ProjectDrivers : public FeeTestProject {
 protected:
  // The base SetUp runs first and the callbacks are added on top. They capture this, so the
  // records belong to the one fixture object and start empty in each test.
  void SetUp() override {
    FeeTestProject::SetUp();
    services_.ShowProgress = [this](int maximum, const QString& label) {
      shownMaximum_ = maximum;
      label_ = label;
    };
    services_.StepProgress = [this](int step) { steps_ += step; };
    services_.CloseProgress = [this] { ++closed_; };
    services_.Broadcast = [this](int msgType) { broadcasts_.push_back(msgType); };
    services_.SendToModule = [this](calc::TModuleWindow window, int msgType, const QString& value) {
      sent_.push_back({window, msgType, value});
    };
    services_.NotifyTaskListChanged = [this] { ++taskNotices_; };
  }

  // Contract C1 with an open period (labour units U1, U2, material group G1) and a settlement
  // (labour unit L1); the template starts empty.
  static void AddAdjustNodes() {
    // Clearing the template lets a test decide exactly which rows it holds, so row counts per node
    // can be predicted.
    Exec("DELETE FROM SetMoney");
  Exec("INSERT INTO ProgreTree (GUIDA,GUIDB,GUIDE,ProType,IsType,IsEnd,Period,IsDel) VALUES "
       "('PC','','C1',-1,0,0,0,0),('S3','P1','C1',2,3,0,1,0),('S4','P1','C1',2,4,0,1,0)");
  // Two unit nodes and one group node, because the adjustment rows written below them carry
  // different kinds.
  Exec("INSERT INTO ProgreChildTree (GUIDA,GUIDB,GUIDC,GUIDE,CJZLeve,IsType,IsDel) VALUES "
       "('U1','P1','','C1',3,0,0),('U2','P1','','C1',3,0,0),('G1','','S4','C1',0,5,0)");
  Exec("INSERT INTO FinishWork_Tree (GUIDA,GUIDB,GUIDE,IsType,IsDel) VALUES ('W','','C1',0,0),('W4','W','C1',4,0)");
  Exec("INSERT INTO FinishWork_ChildTree (GUIDA,GUIDB,GUIDE,IsType,Level,IsDel) VALUES ('L1','W4','C1',4,2,0)");
  }

  // A NULL or invalid result becomes 0 through toInt, so a 0 by itself does not prove that a row
  // was found.
  static int Count(const char* sql) { return Scalar(QString::fromUtf8(sql)).toInt(); }

  struct Sent {
    calc::TModuleWindow window;
    int msgType;
    QString value;
  };
  calc::TDriverServices services_;
  int shownMaximum_ = 0;
  QString label_;
  int steps_ = 0;
  int closed_ = 0;
  int taskNotices_ = 0;
  std::vector<int> broadcasts_;
  std::vector<Sent> sent_;
  QString error_;
};

// With nothing to apply, the adjustment row already stored at U1 must stay. The run still counts
// as a success: it broadcasts 1145, and the progress display is opened and closed once.
TEST_F(ProjectDrivers, AnEmptyTemplateStillRecalculatesAndTellsTheWindows) {
  AddAdjustNodes();
  Exec("INSERT INTO ProgreTCQFB (GUIDA,GUIDB,GUIDE,IsDel) VALUES ('OLD','U1','P1',0)");
  EXPECT_TRUE(calc::ApplyAdjustFeeTemplate(services_, &error_)) << error_.toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ProgreTCQFB WHERE GUIDA='OLD'"), 1);
  EXPECT_EQ(broadcasts_, std::vector<int>{1145});
  EXPECT_EQ(shownMaximum_, 110);
  EXPECT_EQ(label_, "数据处理中");
  EXPECT_EQ(closed_, 1);
}

TEST_F(ProjectDrivers, TheTemplateGivesOneRowPerTemplateRowAndNode) {
  AddAdjustNodes();
  Exec("INSERT INTO SetMoney (GUIDA,Code,Name,JiShu,Tax,MoneyType) VALUES ('M1','01','安全费','',3,'调差'),('M2','02','税金','',9,'调差')");
  // The second run must replace what the first one wrote. If it appended, each node would list
  // 01,01,02,02 instead of 01,02.
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(calc::ApplyAdjustFeeTemplate(services_, &error_)) << error_.toStdString();
  for (const char* node : {"U1", "U2", "G1"})
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Code) FROM (SELECT Code FROM ProgreTCQFB WHERE GUIDB='%1' ORDER BY Code)").arg(node))
                  .toString(),
              "01,02")
        << node;
  // Each item reads as node key followed by kind: G1 with 5 and U1 with 3, twice each for the two
  // template rows.
  EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(GUIDB || IsType) FROM (SELECT GUIDB, IsType FROM ProgreTCQFB WHERE GUIDB IN ('U1','G1') ORDER BY GUIDB)").toString(), "G15,G15,U13,U13");
  // 013.0调差C1 is code 01, tax 3.0, label 调差 and contract key C1 run together. The settlement side
  // thus takes the same template rows.
  EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Code || Tax || Label || GUIDF) FROM FinishWork_TCQFB WHERE GUIDB='L1' AND IsType=4").toString(),
            "013.0调差C1,029.0调差C1");
}

// Dropping one table makes a step fail after the contract, task and measurement rows were set up
// for deletion. All three must still read 0, and since nothing changed, no window is told and no
// task notice is sent.
TEST_F(ProjectDrivers, AFailingDeleteStepLeavesEveryTableAsBefore) {
  Exec("INSERT INTO ContractHT (GUIDA,IsDel) VALUES ('C1',0)");
  Exec("INSERT INTO TaskList (TaskGUID,IsDel) VALUES ('C1-1',0)");
  Exec("INSERT INTO MeterageTree (GUIDA,GUIDE,IsDel) VALUES ('T1','C1',0)");
  Exec("DROP TABLE FinishWork_QTHZ");
  EXPECT_FALSE(calc::DeleteContractData("C1", 1, services_, &error_));
  // The message has to name the table that failed, as it is all the caller gets to find the cause.
  EXPECT_TRUE(error_.contains("FinishWork_QTHZ")) << error_.toStdString();
  EXPECT_EQ(Count("SELECT IsDel FROM ContractHT WHERE GUIDA='C1'"), 0);
  EXPECT_EQ(Count("SELECT IsDel FROM TaskList WHERE TaskGUID='C1-1'"), 0);
  EXPECT_EQ(Count("SELECT IsDel FROM MeterageTree WHERE GUIDA='T1'"), 0);
  EXPECT_TRUE(broadcasts_.empty());
  EXPECT_EQ(taskNotices_, 0);
}

// Deletion is a mark: the rows stay in the table with IsDel -1. The broadcast and the task notice
// come once each, and the progress display advances by nine in total.
TEST_F(ProjectDrivers, DeletingAContractTellsTheWindowsAndStepsNineTimes) {
  Exec("INSERT INTO ContractHT (GUIDA,IsDel) VALUES ('C1',0)");
  Exec("INSERT INTO TaskList (TaskGUID,IsDel) VALUES ('C1-1',0)");
  EXPECT_TRUE(calc::DeleteContractData("C1", 1, services_, &error_)) << error_.toStdString();
  EXPECT_EQ(Count("SELECT IsDel FROM ContractHT WHERE GUIDA='C1'"), -1);
  EXPECT_EQ(Count("SELECT IsDel FROM TaskList WHERE TaskGUID='C1-1'"), -1);
  EXPECT_EQ(broadcasts_, std::vector<int>{1143});
  EXPECT_EQ(taskNotices_, 1);
  EXPECT_EQ(steps_, 9);
}

// One run of each refresh on the same contract. The amount 10.004 must arrive as 10 in TaiMoney,
// so it is rounded on the way from ContractHTB.
TEST_F(ProjectDrivers, DatesAndAmountsAreRewrittenAndTheWindowsTold) {
  Exec("INSERT INTO ContractHTA (GUIDA,IsDel,MakeDate) VALUES ('C1',0,'2023')");
  Exec("INSERT INTO ContractHT (GUIDA,DataID,Parent,IsSon,IsDel) VALUES ('C1','1','',0,0)");
  Exec("INSERT INTO ContractHTB (GUIDA,GUIDB,Name,Money,IsDel) VALUES ('B1','C1','土建',10.004,0)");
  EXPECT_TRUE(calc::RefreshAllModuleDates(services_, &error_)) << error_.toStdString();
  EXPECT_NE(Scalar("SELECT MakeDate FROM ContractHTA").toString(), "2023");
  EXPECT_TRUE(calc::RecalcAllContracts(services_, &error_)) << error_.toStdString();
  EXPECT_DOUBLE_EQ(Scalar("SELECT TaiMoney FROM ContractHT").toDouble(), 10);
  // The order matters here: 1142 belongs to the date refresh that ran first, 1141 to the
  // recalculation.
  EXPECT_EQ(broadcasts_, (std::vector<int>{1142, 1141}));
  EXPECT_EQ(closed_, 2);
}

// Two filters are at work. F1 carries the stamp in cond and F2 an older one, so J1 takes the new
// 12 and 120 while J2 keeps 1. J3 points to F1 as well but belongs to contract C9 and stays
// untouched.
TEST_F(ProjectDrivers, BillChangesReachTheSettlementWithoutAnOpenPeriodAndTheWindowsHearOfIt) {
  Exec("INSERT INTO CJZDWFBFX (GUIDA,GUIDD,DERGF,DERGFHJ,UpdateA,IsDel) VALUES "
       "('F1','C1',12,120,'20240101000000000',0),('F2','C1',13,130,'20230101000000000',0)");
  Exec("INSERT INTO FinishWork_JSFBFX (GUIDA,GUIDC,GUIDE,DERGF,DERGFHJ,IsDel) VALUES "
       "('J1','F1','C1',1,10,0),('J2','F2','C1',1,10,0),('J3','F1','C9',1,10,0)");
  TCalcCond cond;
  cond.IsType = modDERGJP;
  cond.UpdateA = "20240101000000000";
  EXPECT_TRUE(calc::PropagateBillChangesToModules("C1", 1, cond, services_, &error_)) << error_.toStdString();
  EXPECT_EQ(Scalar("SELECT DERGF || '/' || DERGFHJ || '/' || UpdateA FROM FinishWork_JSFBFX WHERE GUIDA='J1'").toString(),
            "12.0/120.0/20240101000000000");
  EXPECT_EQ(Scalar("SELECT DERGF FROM FinishWork_JSFBFX WHERE GUIDA='J2'").toDouble(), 1);
  EXPECT_EQ(Scalar("SELECT DERGF FROM FinishWork_JSFBFX WHERE GUIDA='J3'").toDouble(), 1);
  // ASSERT stops the test here, because the lines below index into the vector.
  ASSERT_EQ(sent_.size(), 3u);
  EXPECT_EQ(sent_[0].window, calc::TModuleWindow::Progress);
  EXPECT_EQ(sent_[1].window, calc::TModuleWindow::Settlement);
  EXPECT_EQ(sent_[2].window, calc::TModuleWindow::Measurement);
  EXPECT_EQ(sent_[2].msgType, 1147);
  EXPECT_EQ(sent_[0].value, "C1");

  // After a rollback as well.
  sent_.clear();
  Exec("DROP TABLE FinishWork_JSCSXM");
  // Unlike a failed deletion, which stays silent, a failed propagation still sends its three
  // messages.
  EXPECT_FALSE(calc::PropagateBillChangesToModules("C1", 1, cond, services_, &error_));
  EXPECT_EQ(sent_.size(), 3u);
}

}  // namespace
