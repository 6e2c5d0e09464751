// Returned pricing tasks of the budget program in the ledger window (message 2089): a trusted visa
// fee task fills the amounts of its side and is marked read, a task no longer listed changes
// nothing, and the question about a contract in use comes before any transaction or progress bar.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractBillCommands.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uTaskListXml.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "platform/widgets/TreeList.h"
#include "platform/zip/Pack.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

class ExchangeResult : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    saved_ = {AppDir, ProjectGUID};
    AppDir = place_.path() + "/app/";
    QDir().mkpath(AppDir);
    ProjectGUID = "{PRO-1}";
    InitExchangeFolders();
    AddLedgerRow("S", "00000000", "00000001", 4, "一标段");
    AddLedgerRow("A", "00000001", "0000000100000001", 1, "土建合同", "HT-1");
    AddLedgerRow("V", "00000001", "0000000100000002", 2, "签证一", "QZ-1");
    AddVisaFeeRow("V", "人工", 1, 1);
    form_ = std::make_unique<TfmContract>();
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    AppDir = saved_[0];
    ProjectGUID = saved_[1];
    InitExchangeFolders();
    ContractProject::TearDown();
  }
  // A returned task of the project, listed in the task list and the TaskList table, with its file
  // in its own folder.
  TExchangeTask PutTask(const QString& key, const QString& callType) {
    TExchangeTask task{key, callType, QString(), "1", "1", QDateTime::currentDateTime().toString("yyyyMMddhhmmss"),
                       "10.504", "9", "0", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")};
    const QString folder = PrepareExchangeFolder(key, -1, -1);
    EXPECT_FALSE(folder.isEmpty());
    task.YsFileName = folder + "返回.GCFX";
    QFile file(task.YsFileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("priced");
    file.close();
    pugi::xml_document document;
    pugi::xml_node root = LoadOrCreateTaskListXML(document, TaskListFileName);
    pugi::xml_node project = root.append_child("ProList");
    SetAttributeText(project, "ProGUID", ProjectGUID);
    pugi::xml_node node = project.append_child("Task");
    for (const auto& [name, value] :
         {std::pair{"TaskGUID", task.TaskGUID}, std::pair{"CallType", task.CallType}, std::pair{"YsFileName", task.YsFileName},
          std::pair{"YsState", task.YsState}, std::pair{"JsState", task.JsState}, std::pair{"ActDate", task.ActDate},
          std::pair{"SSMoney", task.SSMoney}, std::pair{"SDMoney", task.SDMoney}, std::pair{"OptType", task.OptType},
          std::pair{"LifeDate", task.LifeDate}})
      SetAttributeText(node, name, value);
    EXPECT_TRUE(SaveTaskListXML(document, TaskListFileName));
    dmData().ConJS.Execute("Insert Into TaskList (IsDel, TaskGUID, CallType) Values (0, :k, :c)",
                           {{"k", key}, {"c", callType}});
    return task;
  }
  int Deliver(const TExchangeTask& task) {
    TMsgInfoEvent event;
    event.MsgValue = EncodeExchangeTask(task);
    return form_->FBillCommands->ProcessExchangeTask(event);
  }
  QTemporaryDir place_;
  std::vector<QString> saved_;
  std::unique_ptr<TfmContract> form_;
};

TEST_F(ExchangeResult, AVisaFeeTaskFillsItsSideAndIsMarkedRead) {
  struct Case {
    int method;
    double ss, sd;
  };
  for (const Case& c : {Case{2, 1, 9}, Case{1, 9, 1}, Case{0, 10.5, 9}}) {
    Exec("Update ContractQZB Set SSMoney = 1, SDMoney = 1");
    form_->ReloadLedgers("V");
    const TExchangeTask task = PutTask(MakeExchangeTaskKey("V-人工", 4, c.method), "JsXJ_Money");
    EXPECT_EQ(Deliver(task), 0) << c.method;
    EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA='V-人工'").toDouble(), c.ss) << c.method;
    EXPECT_DOUBLE_EQ(Scalar("Select SDMoney From ContractQZB Where GUIDA='V-人工'").toDouble(), c.sd) << c.method;
    EXPECT_FALSE(ProjectTransactionActive());
  }
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

TEST_F(ExchangeResult, ATaskNoLongerListedChangesNothing) {
  TExchangeTask task = PutTask(MakeExchangeTaskKey("V-人工", 4, 0), "JsXJ_Money");
  Exec("Delete From TaskList");
  EXPECT_EQ(Deliver(task), 12);
  // A file outside its task's folder is not taken either.
  task = PutTask(MakeExchangeTaskKey("V-人工", 4, 0), "JsXJ_Money");
  task.YsFileName = place_.path() + "/elsewhere.GCFX";
  EXPECT_EQ(Deliver(task), 12);
  EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA='V-人工'").toDouble(), 1);
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(ExchangeResult, CancellingTheQuestionLeavesNoTransactionOrProgressBar) {
  Exec("Insert Into MeterageTree (GUIDA, GUIDE, ProType, IsDel) Values ('m2', 'A', 2, 0)");
  const TExchangeTask task = PutTask(MakeExchangeTaskKey("A", 1, 0), "JsXG_Money");
  answers_ = {3};
  EXPECT_EQ(Deliver(task), -1);
  EXPECT_EQ(Texts().size(), 1);
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_TRUE(!SecondProgressForm() || !SecondProgressForm()->isVisible());
  EXPECT_EQ(Scalar("Select Count(*) From MeterageTree Where GUIDA='m2' And IsDel=0").toInt(), 1);
}

TEST_F(ExchangeResult, AMissingReturnedFileIsStateNine) {
  TExchangeTask task = PutTask(MakeExchangeTaskKey("A", 1, 0), "JsXG_Money");
  QFile::remove(task.YsFileName);
  // A file that is gone is not trusted any more.
  EXPECT_EQ(Deliver(task), 12);
  EXPECT_EQ(form_->FBillCommands->ImportPricingTaskFile(task.YsFileName, "A", 1, false), 9);
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(ExchangeResult, LockedOwnersAndUnreadableFilesGiveTheirStatesAndChangeNothing) {
  AddFeeRow("A", "人工费", 5);
  struct Case {
    const char* owner;
    int kind;
    const char* callType;
    const char* locked;  // the ledger row whose IsApply is set
    int state;
    const char* shown;
  };
  const Case cases[] = {
      {"A-人工费", 2, "JsXG_SMoney", "A", 4, "当前合同台账明细构成项被应用锁定，无法修改！"},
      {"V-人工", 4, "JsXJ_Money", "V", 6, "当前费用台账明细构成项被应用锁定，无法修改！"},
      // Not a pricing-project file the archive library can open.
      {"A-人工费", 2, "JsXG_SMoney", "", 10, ""},
  };
  for (const Case& c : cases) {
    shown_.clear();
    Exec("Update ContractHT Set IsApply = 0");
    if (*c.locked) Exec(QStringLiteral("Update ContractHT Set IsApply = 1 Where GUIDA = '%1'").arg(QLatin1String(c.locked)));
    form_->ReloadLedgers("A");
    const TExchangeTask task = PutTask(MakeExchangeTaskKey(QString::fromUtf8(c.owner), c.kind, 0), c.callType);
    EXPECT_EQ(Deliver(task), c.state) << c.owner;
    EXPECT_EQ(Texts(), *c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList()) << c.state;
    EXPECT_FALSE(ProjectTransactionActive());
  }
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='A-人工费'").toDouble(), 5);
  EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA='V-人工'").toDouble(), 1);
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where FJType=1").toInt(), 0);
}

TEST_F(ExchangeResult, FailuresAfterTheTaskIsTrustedGiveTheirStatesAndRollBack) {
  AddFeeRow("A", "人工费", 5);
  enum class Fault { None, AnnexNotStored, TaskListNotWritable, NoPricingProject };
  struct Case {
    const char* what;
    const char* owner;
    int kind;
    const char* callType;
    Fault fault;
    int state;
    const char* shown;
    double ssMoney;  // of the visa fee row afterwards
  };
  const Case cases[] = {
      {"the visa fee row is gone", "V-已删", 4, "JsXJ_Money", Fault::None, 5, "当前费用台账明细构成项不存在，无法操作！", 1},
      {"the returned file cannot become the annex", "V-人工", 4, "JsXJ_Money", Fault::AnnexNotStored, 7, "", 1},
      // The data is in, but the task stays unread in the list.
      {"the task list cannot be written", "V-人工", 4, "JsXJ_Money", Fault::TaskListNotWritable, 8, "", 10.5},
      {"a file that is no archive", "A-人工费", 2, "JsXG_SMoney", Fault::None, 10, "", 1},
      {"an archive that holds no pricing project", "A-人工费", 2, "JsXG_SMoney", Fault::NoPricingProject, 11, "", 1},
  };
  // The program folder holds the archive library, as an installation does.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown_.clear();
    Exec("Update ContractQZB Set SSMoney = 1, SDMoney = 1");
    form_->ReloadLedgers("V");
    const TExchangeTask task = PutTask(MakeExchangeTaskKey(QString::fromUtf8(c.owner), c.kind, 0), c.callType);
    if (c.fault == Fault::AnnexNotStored)
      Exec("Create Trigger NoAnnex Before Insert On ContractFjList Begin Select Raise(Abort, 'disk full'); End");
    if (c.fault == Fault::TaskListNotWritable) {
      ASSERT_TRUE(QFile::remove(TaskListFileName));
      ASSERT_TRUE(QDir().mkpath(TaskListFileName + "/in the way"));
    }
    if (c.fault == Fault::NoPricingProject) {
      QTemporaryDir content;
      ASSERT_TRUE(QFile(content.filePath("readme.txt")).open(QIODevice::WriteOnly));
      QFile::remove(task.YsFileName);
      zip::Pack(task.YsFileName, zip::FolderEntries(content.path(), QString(), true));
    }
    const int annexes = Scalar("Select Count(*) From ContractFjList Where IsDel>=0").toInt();
    EXPECT_EQ(Deliver(task), c.state);
    EXPECT_EQ(Texts(), *c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList());
    EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA='V-人工'").toDouble(), c.ssMoney);
    EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='A-人工费'").toDouble(), 5);
    EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where IsDel>=0").toInt() - annexes, c.state == 8 ? 1 : 0);
    EXPECT_FALSE(ProjectTransactionActive());
    EXPECT_TRUE(!SecondProgressForm() || !SecondProgressForm()->isVisible());
    Exec("Drop Trigger If Exists NoAnnex");
    if (c.fault == Fault::TaskListNotWritable) QDir(TaskListFileName).removeRecursively();
  }
}

TEST_F(ExchangeResult, AReturnedPricingProjectLandsWithBoundNamesAndItsTotalAsANumber) {
  AddFeeRow("A", "预算合同清单关联费用", 0, 1);
  AddFeeRow("F", "安装费", 0);
  Exec("Update ContractHTB Set GUIDB = 'A' Where GUIDA = 'F-安装费'");
  struct Case {
    const char* owner;
    int kind;
    const char* fileName;
    const char* feeRow;
  };
  // Texts with quotes reach the statements as values, never as their text.
  for (const Case& c : {Case{"A", 1, "某'清单\".GCFX", "A-预算合同清单关联费用"}, Case{"F-安装费", 2, "x' Or '1'='1.gcfx", "F-安装费"}}) {
    const QString folder = place_.path() + "/unpacked-" + QString::number(c.kind);
    ASSERT_TRUE(import_test::SmallProject().Write(folder));
    EXPECT_EQ(form_->FBillCommands->ImportPricingTaskFolder(folder, QString::fromUtf8(c.fileName),
                                                            QString::fromUtf8(c.owner), c.kind, false),
              0)
        << c.fileName;
    const QString fee = QString::fromUtf8(c.feeRow);
    EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA = :g", {{"g", fee}}).toDouble(), 1500.5);
    EXPECT_EQ(Scalar("Select FileFormat From ContractHTB Where GUIDA = :g", {{"g", fee}}).toString(),
              QFileInfo(QString::fromUtf8(c.fileName)).suffix());
    EXPECT_FALSE(ProjectTransactionActive());
  }
  EXPECT_EQ(Scalar("Select IsHTQD From ContractHT Where GUIDA='A'").toString(), "某'清单\".GCFX");
  EXPECT_EQ(Scalar("Select FjName From ContractHTA Where GUIDA='A'").toString(), "某'清单\".GCFX");
  // No other row was touched by the second name.
  EXPECT_EQ(Scalar("Select Count(*) From ContractHTB Where FileFormat <> ''").toInt(), 2);
  EXPECT_GT(Scalar("Select Count(*) From CJZXMXX Where GUIDD='A' And IsDel=0").toInt(), 0);
  EXPECT_GT(Scalar("Select Count(*) From CJZXMXX Where GUIDC='F-安装费' And IsDel=0").toInt(), 0);
}

}  // namespace
