// The whole exchange with the stand-in budget program: a contract's annex handed over as a task,
// the program's notice arriving over the per-user message channel, the result checked and offered
// to the contract window, which stores it as the contract's annex and marks the task read.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "app/import/uReturnedFiles.h"
#include "platform/sys/MessageChannel.h"
#include "tests/app/import/ExchangeFixture.h"

namespace {

using exchange_test::FileBytes;
using exchange_test::WriteFileBytes;

class ExchangeEndToEnd : public exchange_test::ExchangeFixture {};

TEST_F(ExchangeEndToEnd, AReturnedPricingFileBecomesTheContractsAnnex) {
  InstallBudgetProgram("2018.1.100.0");
  const QString folder = ProjectAnnexDir + "台账管理/系统文件夹/";
  ASSERT_TRUE(WriteFileBytes(folder + "stored-1.GCFX", "stored\n"));
  Db().Execute("Insert Into ContractFjList (GUIDA, GUIDD, GUIDC, IsDel, FJType, Method, FjName, FjNewName, Address) Values "
               "('FJ1', 'HT1', '', 0, 1, 1, '报价.GCFX', 'stored-1.GCFX', '台账管理\\系统文件夹\\')");

  // The main window's side: the notice runs the results processing.
  const QString mainClass = QStringLiteral("TfmNewMainExchangeTest%1").arg(QCoreApplication::applicationPid());
  QObject mainWindow;
  int notices = 0;
  const sys::WindowHandle main = sys::RegisterWindow(
      &mainWindow,
      [&](quint32 message, sys::WParam, sys::LParam) -> sys::LResult {
        if (message == sys::RegisterWindowMessage(QStringLiteral("QVBUDGETEXCHANGE"))) {
          ++notices;
          ProcessExchangeResults();
        }
        return 0;
      },
      mainClass);
  sys::MessageListener listener;
  ASSERT_TRUE(listener.Listen(mainClass, main));
  qputenv("QV_STANDIN_NOTIFY_CLASS", mainClass.toUtf8());

  // The contract window reads the result as its handler does.
  bool stored = false;
  contract_->reply = [&](const exchange_test::MessageWindow::Received& r) {
    const TExchangeTask task = DecodeExchangeTask(r.event.MsgValue);
    TExchangeTaskKey key;
    ASSERT_TRUE(IsTrustedExchangeTask(task));
    ASSERT_TRUE(ParseExchangeTaskKey(task.TaskGUID, key));
    stored = ToSaveUpFile(key.Name, "台账管理", task.YsFileName, 1);
    EXPECT_TRUE(WriteTaskListEntry(ProjectGUID, task.TaskGUID, task.YsFileName, task.CallType, 2));
  };

  ASSERT_EQ(StartBudgetExchangeTask("HT1", "FJ1", 2, 1, 1, ""), 0);
  QElapsedTimer waited;
  waited.start();
  while (contract_->received.empty() && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  qunsetenv("QV_STANDIN_NOTIFY_CLASS");
  ASSERT_EQ(contract_->received.size(), 1u);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(stored);
  const TExchangeTask task = DecodeExchangeTask(contract_->received[0].event.MsgValue);
  EXPECT_EQ(task.TaskGUID, "HT1|1|1|");
  EXPECT_EQ(task.SSMoney, "1234.5");
  EXPECT_EQ(task.ActDate.size(), 14);
  EXPECT_EQ(FileBytes(folder + "报价.GCFX"), "stored\npriced by the stand-in\n");
  EXPECT_FALSE(QFileInfo::exists(folder + "stored-1.GCFX"));
  EXPECT_EQ(Scalar("Select FjNewName From ContractFjList Where GUIDA='FJ1'").toString(), "报价.GCFX");
  EXPECT_EQ(CountReturnedExchangeTasks(), 0);
  EXPECT_EQ(Scalar("Select TaskName || ' ' || CallType From TaskList").toString(), "施工合同 JsXG_Money");
}

}  // namespace
