// The settlement window's messages: the module commands, the notifications, the re-read of the
// labour sheets and the read-back of a priced file the budget program returned.
#include "app/import/uExchangeFields.h"
#include "app/import/uExchangeTasks.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QFile>
#include <QWidget>

namespace settle_test {
namespace {

using namespace settlement;

// A window of the in-process dispatcher that keeps the replies it was sent.
class ReplyWindow : public QWidget {
 public:
  ReplyWindow() {
    handle = sys::RegisterWindow(this, [this](quint32 message, sys::WParam, sys::LParam lParam) -> sys::LResult {
      if (message != WM_EXCHANGETASK) return 0;
      QString payload = MsgInfoFromLParam(lParam).MsgValue;
      QStringList fields;
      for (int i = 0; i < 3; ++i) fields << TakeLengthPrefixed(payload);
      replies << fields;
      return 0;
    });
  }
  sys::WindowHandle handle = 0;
  QList<QStringList> replies;
};

class MessagesTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    savedProject_ = ProjectGUID;
    ProjectGUID = QStringLiteral("{PRO-1}");
    InitExchangeFolders();
  }
  void TearDown() override {
    SettleProject::TearDown();
    ProjectGUID = savedProject_;
    InitExchangeFolders();
  }
  // A returned task of kind `kind` whose priced file lies in its own folder (written unless
  // `present` is false), registered as the exchange registers it.
  TMsgInfoEvent Task(const QString& contract, int kind, bool present = true, sys::WindowHandle replyTo = 0) {
    const QString key = MakeExchangeTaskKey(contract, kind, 0);
    const QString file = PrepareExchangeFolder(contract, kind, 0) + kRecomposeFileName;
    if (present) {
      QFile out(file);
      EXPECT_TRUE(out.open(QIODevice::WriteOnly));
      out.write("priced");
    }
    EXPECT_TRUE(WriteTaskListEntry(ProjectGUID, key, file, QStringLiteral("JsCL"), 1));
    TExchangeTask task{key, "JsCL", file, "1", "1", "20261219120000", "0", "0", "0", "2026-12-19 12:00:00"};
    TMsgInfoEvent event;
    ClearMsgInfoEvent(event);
    event.MsgValue = EncodeExchangeTask(task);
    event.MsgValueA = replyTo ? QString::number(replyTo) : QString();
    return event;
  }

 private:
  QString savedProject_;
};

TEST_F(MessagesTest, AReturnedFileOfAnotherKindChangesNothingAndIsAnsweredEmpty) {
  TfmFinishWorkMain& w = Window();
  ReplyWindow reply;
  int readBacks = 0;
  w.Steps.ProcessBeyondRiskData = [&](const QString&, const QString&, QString&) { return ++readBacks > 0; };
  const TPricedFileReadBack done = w.ReadBackPricedFile(Task("c1", 2, true, reply.handle));
  EXPECT_EQ(readBacks, 0);
  EXPECT_FALSE(done.taskWritten);
  ASSERT_EQ(reply.replies.size(), 1);
  EXPECT_EQ(reply.replies[0], (QStringList{"c1|2|0|", "JsCL", ""}));
}

TEST_F(MessagesTest, AMissingFileIsAnsweredWithItsName) {
  TfmFinishWorkMain& w = Window();
  ReplyWindow reply;
  const TMsgInfoEvent event = Task("c1", 5, false, reply.handle);
  const TPricedFileReadBack done = w.ReadBackPricedFile(event);
  EXPECT_TRUE(done.result.startsWith("文件不存在：")) << done.result.toStdString();
  EXPECT_TRUE(done.result.endsWith(kRecomposeFileName));
  ASSERT_EQ(reply.replies.size(), 1);
  EXPECT_EQ(reply.replies[0][2], done.result);
  EXPECT_TRUE(shown_.filter("文件不存在").isEmpty()) << "answered, not shown";
}

TEST_F(MessagesTest, ATaskOfAnotherProjectsContractOrFileIsRefused) {
  TfmFinishWorkMain& w = Window();
  int readBacks = 0;
  w.Steps.ProcessBeyondRiskData = [&](const QString&, const QString&, QString&) { return ++readBacks > 0; };
  // A contract that is not in this project.
  TPricedFileReadBack done = w.ReadBackPricedFile(Task("c9", 5));
  EXPECT_EQ(done.result, "当前任务已失效！");
  // A file outside the task's folder.
  const QString outside = AppDir + "elsewhere.gcfx";
  QFile out(outside);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.close();
  TMsgInfoEvent event = Task("c1", 5);
  TExchangeTask task = DecodeExchangeTask(event.MsgValue);
  task.YsFileName = outside;
  event.MsgValue = EncodeExchangeTask(task);
  done = w.ReadBackPricedFile(event);
  EXPECT_EQ(done.result, "当前任务已失效！");
  EXPECT_EQ(readBacks, 0);
  EXPECT_FALSE(done.taskWritten);
  // An answer goes only to a window of this program.
  event = Task("c1", 5, true, sys::WindowHandle(987654321));
  done = w.ReadBackPricedFile(event);
  EXPECT_FALSE(done.replied);
}

TEST_F(MessagesTest, TheTaskIsMarkedReadOnlyAfterItsPricesWereTakenOver) {
  TfmFinishWorkMain& w = Window();
  ReplyWindow reply;
  // The window's own read-back: a file that is no pricing file is a failure, answered, and the
  // task stays unread.
  TPricedFileReadBack done = w.ReadBackPricedFile(Task("c1", 5, true, reply.handle));
  EXPECT_EQ(done.result, "文件格式错误。请导入正确的计价文件！");
  EXPECT_FALSE(done.read);
  EXPECT_FALSE(done.taskWritten);
  // A read-back that fails: its reason answered, the task not marked.
  QString readFile;
  w.Steps.ProcessBeyondRiskData = [&](const QString& contract, const QString& file, QString& error) {
    EXPECT_EQ(contract, "c1");
    readFile = file;
    error = "Gcfx文件读取失败！";
    return false;
  };
  done = w.ReadBackPricedFile(Task("c1", 5, true, reply.handle));
  EXPECT_EQ(done.result, "Gcfx文件读取失败！");
  EXPECT_FALSE(done.taskWritten);
  EXPECT_TRUE(readFile.endsWith(kRecomposeFileName));
  // One that succeeds: marked, answered with an empty text.
  w.Steps.ProcessBeyondRiskData = [](const QString&, const QString&, QString&) { return true; };
  done = w.ReadBackPricedFile(Task("c1", 5, true, reply.handle));
  EXPECT_TRUE(done.read);
  EXPECT_TRUE(done.taskWritten);
  EXPECT_EQ(done.result, "");
  ASSERT_EQ(reply.replies.size(), 3);
  EXPECT_EQ(reply.replies.last(), (QStringList{"c1|5|0|", "JsCL", ""}));
  // Through the window's message as well.
  w.Steps.ProcessBeyondRiskData = [&](const QString&, const QString&, QString&) { return false; };
  SendMsgInfo(w.Handle(), WM_EXCHANGEBILL_JGJS, Task("c1", 5, true, reply.handle));
  EXPECT_EQ(reply.replies.size(), 4);
}

TEST_F(MessagesTest, CommandsOfLaterStepsSayTheyAreUnderDevelopmentAndChangeNothing) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  const int marked = w.qryJSFBFX->Tag();
  // The sheet commands, each cancelled at its first dialog (the material ones: the sheet is closed).
  shown_.clear();
  {
    widgets::DialogHook hook;
    hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Cancel(); };
    for (quint32 command : {WM_CMD_ImportJieDGCL, WM_CMD_SetFXXS, WM_CMD_ImportJieSGCL, WM_CMD_ImportJieSPrice,
                            WM_CMD_JGJSCLTCInGCL, WM_CMD_JGJSInJJDJ, WM_CMD_JGJSInCGDJ})
      SendMsg(w.Handle(), command);
    QStringList asked;
    for (const widgets::DialogRequest& r : hook.Requests()) asked << r.title;
    EXPECT_EQ(asked.size(), 3) << asked.join("|").toStdString();
    EXPECT_EQ(asked.value(0), "统一设置风险系数");
  }
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  EXPECT_EQ(w.qryJSFBFX->Tag(), marked);
  // The stage commands run the window's own: the labour ratios open their dialog, the material
  // commands need a material class and the risk band's dialog is not there yet.
  shown_.clear();
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Reject());
    for (quint32 command : {WM_CMD_RGFTC_BL, WM_CMD_SelCLTC, WM_CMD_SetTCJieD}) SendMsg(w.Handle(), command);
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].objectName, "TfmFinishWorkSetRGBL");
  }
  EXPECT_TRUE(shown_.isEmpty());
  shown_.clear();
  for (quint32 command : {2054u, 2055u, 2056u, WM_CMD_JGJSSelQZ}) SendMsg(w.Handle(), command);
  EXPECT_TRUE(shown_.isEmpty()) << "nothing, and choosing ledgers only on a summary page";
  // On a summary page the ledger chooser shows; cancelled, nothing changes.
  Open(Node("c1", nkClaims));
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Reject());
    SendMsg(w.Handle(), WM_CMD_JGJSSelQZ);
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].objectName, "TfmSelQZ");
  }
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
}

TEST_F(MessagesTest, NotificationsReReadWhatIsOpen) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2"));
  // Figures recalculated elsewhere are read again; each sheet stays on its row.
  Exec("Update FinishWork_JSFBFX Set JSHJ = 123 Where GUIDC = 'c1U1i2'");
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = MSG_REROUNDED;
  SendMsgInfo(w.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(w.qryJSFBFX->FieldByName("GUIDC").AsString(), "c1U1i2");
  EXPECT_EQ(w.qryJSFBFX->FieldByName("JSHJ").AsFloat(), 123);
  Exec("Update FinishWork_JSFBFX Set JSHJ = 456 Where GUIDC = 'c1U1i2'");
  event.MsgType = MSG_ADJUSTFEEREBUILT;
  SendMsgInfo(w.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(w.qryJSFBFX->FieldByName("JSHJ").AsFloat(), 456);
  // The state kept before another project is opened, and read back on the reload.
  event.MsgType = MSG_STOREVIEWSTATE;
  SendMsgInfo(w.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(Scalar("Select Value From FormConfig Where Form = 'TfmFinishWorkMain' And Control = 'qryTreeNavBar' "
                   "And Key = 'Focused'")
                .toString(),
            Node("c1", nkBill));
  Open(Node("c1", nkVisas));
  event.MsgType = MSG_PROJECTCHANGED;
  SendMsgInfo(w.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(w.PageControlMain->ActivePageIndex(), 2) << "the page stored last";
  // A contract renamed: its tree read again.
  Exec("Update FinishWork_Tree Set Name = '改名' Where GUIDA = :r", {{"r", Root("c1")}});
  event.MsgType = MSG_CONTRACTSCHANGED;
  SendMsgInfo(w.Handle(), WM_MSGINFO, event);
  ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", Root("c1")));
  EXPECT_EQ(w.NavText("Name"), "改名");
}

TEST_F(MessagesTest, TheLabourSheetsAreReadAgainKeepingTheSummaryRowAndTheEdits) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  ASSERT_TRUE(w.qryRGFTC->Locate("GUIDA", "c1U1i2"));
  w.qryRGFTC->Edit();
  w.qryRGFTC->FieldByName("Remarks").SetAsString("保留");
  w.qryRGFTC->Post();
  ChooseLabourRow("c1S");
  ASSERT_TRUE(w.qryRGFTCSumMoney->Locate("GUIDC", "c1U2"));
  Exec("Update FinishWork_RGFTCMB Set Name = Name");
  SendMsg(w.Handle(), WM_CMD_SetRGFTC);
  EXPECT_EQ(w.qryRGFTCSumMoney->FieldByName("GUIDC").AsString(), "c1U2");
  EXPECT_EQ(w.qryRGFTCSumMoney->FieldByName("Name").AsString(), "  单位工程2") << "still indented";
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_RGFTC Where GUIDA = 'c1U1i2'").toString(), "保留");
}

}  // namespace
}  // namespace settle_test
