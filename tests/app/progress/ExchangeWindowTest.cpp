// The exchange commands of the progress-payment window offscreen: the buttons and the module
// commands, their questions and messages, the lock test, closed periods and a file of another period.
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uWinMessages.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QDir>
#include <QFileInfo>

namespace progress_test {
namespace {

using namespace progress;

// Each test drives a real TfmProgressPayment through its actions or through WndProc. Messages and
// questions land in shown_, answer_ is set ahead of a question, and file dialogs are answered
// through a DialogHook.
class ExchangeWindow : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    // The tests rely on two periods: period 2 takes imports, period 1 is the closed one.
    AddMonthlyContract(2);
    window = std::make_unique<TfmProgressPayment>();
    window->resize(1024, 600);
    window->show();
  }
  void TearDown() override {
    // The window goes first, while the project its datasets belong to is still set up.
    window.reset();
    ProgreAppProject::TearDown();
  }
  // Locating the node does not open its page; OpenNavNode has to follow. A failed ASSERT leaves
  // this helper alone, so the calling test runs on with the failure recorded.
  void Open(const QString& node) {
    ASSERT_TRUE(window->Sheets().qryTreeNavBar->Locate("GUIDA", node)) << node.toStdString();
    window->OpenNavNode();
  }
  // The in-contract page of a period on the unit work of the bill's unit.
  void OpenUnit(int period, const QString& unit) {
    Open(PageNode("c1", period, 1));
    ASSERT_TRUE(window->Sheets().qryChildTreeHTN->Locate("GUIDA", UnitNode("c1", period, unit)));
    window->ChildTreeViewAClick();
  }
  QString File(const char* name) const { return appDir_.filePath(QLatin1String(name)); }
  static QString Items() { return QuotedItemTable("c1"); }
  // Reads the table and not the sheet, so it shows what was really written.
  static double Approved(const char* key) {
    return Number(QStringLiteral("Select SDL From %1 Where GUIDA = :k").arg(Items()), {{"k", QLatin1String(key)}});
  }

  std::unique_ptr<TfmProgressPayment> window;
};

TEST_F(ExchangeWindow, ExportAsksForTheFileAndSaysDoneOnlyForAWrittenFile) {
  Open(PageNode("c1", 2, 1));
  const QString path = File("out.JSZFD");
  {
    widgets::DialogHook dialogs;
    // The dialog answers "out" without an extension, yet the file is expected at out.JSZFD, so the
    // export adds the extension itself.
    dialogs.Push(widgets::DialogAnswer::Files({File("out")}));
    window->actExportSD->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("审定数据(*.JSZFD)"));
    EXPECT_EQ(dialogs.Requests()[0].value, QStringLiteral("【合同c1合同第2期】进度支付审定数据"));
  }
  EXPECT_EQ(shown_, QStringList{"导出完成"});
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(ParseExchangeJson(ReadExchangeFile(path)).MemberText(u"QSName", {}), QStringLiteral("第2期"));

  // An existing file: declined, it stays as it was.
  QFile(path).resize(5);
  shown_.clear();
  // Answer 3 declines. The file was cut to 5 bytes beforehand, so an unchanged size shows that
  // nothing was written.
  answer_ = 3;
  {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Files({path}));
    window->WndProc(WM_CMD_ExportSD, 0, 0);
  }
  EXPECT_EQ(shown_, QStringList{"导出审定数据文件已存在，是否继续？"});
  EXPECT_EQ(QFileInfo(path).size(), 5);

  // Not a period's node.
  shown_.clear();
  Open(Scalar("Select GUIDA From ProgreTree Where GUIDE = 'c1' And ProType = 1 And IsType = 0").toString());
  window->WndProc(WM_CMD_ExportSS, 0, 0);
  EXPECT_EQ(shown_, QStringList{"请选择需要导出的进度申报期数！"});
}

// PendingAnswers tells whether the file dialog was reached: a queued Cancel stays at 1 when the
// lock stops the action and drops to 0 once a dialog takes it.
TEST_F(ExchangeWindow, TheButtonsTestTheLockTheModuleCommandsDoNot) {
  Exec(QStringLiteral("Update %1 Set SBLock = 1").arg(Items()));
  OpenUnit(2, "c1U1");
  ASSERT_TRUE(window->Sheets().qryHTNFBFX->Active());
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Cancel());
  window->actImportSS->trigger();
  EXPECT_EQ(shown_, QStringList{"当前申报数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。"});
  EXPECT_EQ(dialogs.PendingAnswers(), 1);
  // The approved side is not locked.
  window->actImportSD->trigger();
  // The Cancel left over from the refused import is used up here.
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  dialogs.Push(widgets::DialogAnswer::Cancel());
  shown_.clear();
  window->WndProc(WM_CMD_ImportSS, 0, 0);
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(ExchangeWindow, AClosedPeriodTakesNoFile) {
  Open(PageNode("c1", 1, 1));
  // No answer is queued, and the empty request list shows that both commands stop before the file
  // dialog, without a message.
  widgets::DialogHook dialogs;
  window->WndProc(WM_CMD_ImportSS, 0, 0);
  window->WndProc(WM_CMD_ImportSD, 0, 0);
  EXPECT_TRUE(dialogs.Requests().empty());
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(ExchangeWindow, ImportWritesReopensAndAsksBeforeAFileOfAnotherPeriod) {
  // The key is the bill key followed by the period: c1U1i1 in period 2 gives c1U1i12, and in
  // period 1 c1U1i11.
  Exec(QStringLiteral("Update %1 Set SDL = 33 Where GUIDA = 'c1U1i12'").arg(Items()));
  const QString own = File("own.JSZFD");
  WriteExchangeFile(own, BuildExchangeJson(ReadExchangePeriod("c1", 2, PeriodNode("c1", 2)), TExchangeSide::Approved,
                                           ExchangeDateTimer()));
  // The first period's file: same tree, other name.
  const QString other = File("other.JSZFD");
  Exec(QStringLiteral("Update %1 Set SDL = 44 Where GUIDA = 'c1U1i11'").arg(Items()));
  WriteExchangeFile(other, BuildExchangeJson(ReadExchangePeriod("c1", 1, PeriodNode("c1", 1)), TExchangeSide::Approved,
                                             ExchangeDateTimer()));
  // Zeroed after both files are written, so a later 33 can come from the imported file and from
  // nowhere else.
  Exec(QStringLiteral("Update %1 Set SDL = 0 Where Period = 2").arg(Items()));
  OpenUnit(2, "c1U1");

  widgets::DialogHook dialogs;
  answer_ = 3;
  dialogs.Push(widgets::DialogAnswer::Files({other}));
  window->actImportSD->trigger();
  EXPECT_EQ(shown_, QStringList{"导入文件的合同或期数与当前期数不一致，是否继续导入？"});
  // Still 0 after the declined question: the import writes nothing before it has the answer.
  EXPECT_EQ(Approved("c1U1i12"), 0);

  shown_.clear();
  answer_ = 1;
  dialogs.Push(widgets::DialogAnswer::Files({own}));
  window->actImportSD->trigger();
  EXPECT_EQ(shown_, QStringList{"导入成功"});
  EXPECT_EQ(Approved("c1U1i12"), 33);
  // The sheet shows what was written.
  db::Query& items = *window->Sheets().qryHTNFBFX;
  ASSERT_TRUE(items.Locate("GUIDA", "c1U1i12"));
  // Read from the open dataset, so this fails if the import writes the table without reloading the
  // sheet.
  EXPECT_EQ(items.FieldByName("SDL").AsFloat(), 33);
  EXPECT_EQ(items.FieldByName("SDLock").AsInteger(), 1);

  // A broken file fails and changes nothing.
  shown_.clear();
  QFile broken(File("broken.JSZFD"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("e30=\r\n");  // "{}": no project tree
  broken.close();
  dialogs.Push(widgets::DialogAnswer::Files({broken.fileName()}));
  window->WndProc(WM_CMD_ImportSD, 0, 0);
  // Looks at the last message, so a question shown before it does not matter. With an empty list
  // value() returns an empty string and the comparison fails without a crash.
  EXPECT_EQ(shown_.value(shown_.size() - 1), QStringLiteral("导入失败"));
}

}  // namespace
}  // namespace progress_test
