// The updater's start: where it ends and with which notice, which of those keep a pending forced
// update pending, and the update window as it first shows.
#include "UpdaterFixture.h"

#include "platform/sys/MessageChannel.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Process.h"
#include "platform/sys/WindowMessages.h"
#include "update/common/UpdateNames.h"
#include "update/novator/THintFrm.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTableWidget>

namespace {

using testsupport::LocalUpdateSite;
using updatetest::UpdaterFixture;

class NovatorStartTest : public UpdaterFixture {};

TEST_F(NovatorStartTest, StartUpEnds) {
  struct Case {
    const char* what;
    std::function<void(NovatorStartTest&)> arrange;
    QStringList arguments;
    QStringList notices;
    bool keepsMark;
    bool window = false;
  };
  const QString v1 = "1.1.1812.31083", v2 = "1.1.1901.11005", v3 = "2.0.1902.11005";
  const Case cases[] = {
      {"no identifier", [](NovatorStartTest& t) { updatetest::WriteBytes(t.install.Path("QvSiteConfig.ini"), ""); },
       {}, {}, true},
      {"no archive library", [](NovatorStartTest& t) { QFile::remove(t.install.Path("UnZip.so")); }, {},
       {"升级组件缺失，无法升级！#1"}, true},
      {"no archive library, silent", [](NovatorStartTest& t) { QFile::remove(t.install.Path("UnZip.so")); }, {"-a", "JS"},
       {}, true},
      {"no template database", [](NovatorStartTest& t) { QFile::remove(t.install.Path("Data/Moban/Contact.db")); },
       {"-A", "JS"}, {"数据库文件缺失，无法升级！"}, true},
      {"no network", [](NovatorStartTest& t) { t.connected = false; }, {}, {"网络连接失败，请正确设置网络配置后重试。"}, true},
      {"no network, silent", [](NovatorStartTest& t) { t.connected = false; }, {"-A", "JS"}, {}, true},
      {"site refuses", [](NovatorStartTest& t) { t.install.site->Stop(); }, {}, {"服务器连接失败，请稍后重试。"}, true},
      {"list failure",
       [](NovatorStartTest& t) { t.install.site->SetFault("UpgradeFile/1.1.1901.11005/FileList.txt", {404}); }, {},
       {"获取升级配置信息失败，请稍后重试。"}, true},
      {"installed ahead (-1)", [&](NovatorStartTest& t) { updatetest::WriteBytes(t.install.Path("Data/Ver.txt"), "2.1.1812.31083"); },
       {}, {"获取升级信息失败，配置文件读取失败。"}, false},
      {"up to date (-2)", [&](NovatorStartTest& t) { updatetest::WriteBytes(t.install.Path("Data/Ver.txt"), v2.toUtf8()); },
       {}, {"已经更新至最新版本。"}, false},
      {"too old (0)", [&](NovatorStartTest& t) { t.PublishVersions({{v1, {}}, {v3, {{"c.zip", "c"}}}}); }, {},
       {"当前版本太低，无法启用在线升级，请下载完整的安装包升级。"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NovatorStartTest::SetUp();
    PublishVersions({{v1, {}}, {v2, {{"a.zip", "a"}}}});
    updatetest::WriteBytes(install.Path("Data/Ver.txt"), v1.toUtf8() + "\r\n");
    SetForcedMark(1);
    connected = true;
    c.arrange(*this);
    const TStartOutcome outcome = StartUpdater(install.AppDir(), c.arguments);
    EXPECT_EQ(outcome == TStartOutcome::ShowWindow, c.window);
    if (outcome == TStartOutcome::ShowWindow) {
      Tf_UP window;
      window.ShowUpdateWindow();
      EXPECT_FALSE(window.PageControl->isTabVisible(window.PageControl->indexOf(window.pgOnline)));
      EXPECT_TRUE(window.PageControl->isTabVisible(window.PageControl->indexOf(window.pgOffline)));
      ended.clear();
    }
    EXPECT_EQ(BoxTexts(), c.notices);
    EXPECT_EQ(ForcedMark(), c.keepsMark ? "1" : "0");
    EXPECT_TRUE(ended.isEmpty()) << "the start-up returns; the program's main ends";
    NovatorStartTest::TearDown();
    boxes.clear();
    install.site = std::make_unique<LocalUpdateSite>(install.site->Folder());
    install.site->WriteSiteConfig(install.AppDir());
    install.CopyProgram(QStringLiteral(QV_UNZIP_LIBRARY));
    QFile::copy(QStringLiteral(QV_STAGE_DIR) + "/Data/Moban/Contact.db", install.Path("Data/Moban/Contact.db"));
  }
}

TEST_F(NovatorStartTest, ASecondUpdaterBringsTheFirstForwardAndEnds) {
  PublishVersions({{"1.1.1812.31083", {}}, {"1.1.1901.11005", {{"a.zip", "a"}}}});
  sys::NamedMutex first(update::UpdaterMutexName("JS"));
  QObject owner;
  QList<quint32> received;
  const sys::WindowHandle handle = sys::RegisterWindow(
      &owner, [&](quint32 message, sys::WParam, sys::LParam) -> sys::LResult {
        received << message;
        return 0;
      },
      update::kUpdaterWindowClass, update::kUpdaterCaption);
  sys::MessageListener listener;
  ASSERT_TRUE(listener.Listen(update::kUpdaterWindowClass, handle));

  EXPECT_EQ(StartUpdater(install.AppDir(), {"-A", "JS"}), TStartOutcome::Ended);
  updatetest::WaitFor([] { return false; }, 200);
  EXPECT_TRUE(received.isEmpty()) << "silent: says nothing";
  EXPECT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::Ended);
  EXPECT_TRUE(updatetest::WaitFor([&] { return !received.isEmpty(); }));
  EXPECT_EQ(received, QList<quint32>{update::WM_UPDATER_FORWARD});
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(install.site->Requests().isEmpty());
  EXPECT_FALSE(Updater().Mutex) << "the second gives the name back";
  first.Release();
  EXPECT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow) << "alone now";
}

TEST_F(NovatorStartTest, TheWindowShowsVersionsPackageAndFilesAlreadyThere) {
  PublishVersions({{"1.1.1812.31083", {}}, {"1.1.1901.11005", {{"a.zip", "aaa"}, {"b.zip", "bbb"}, {"c.zip", "ccc"}}}});
  updatetest::WriteBytes(install.Path("update/a.zip"), "aaa");
  updatetest::WriteBytes(install.Path("update/b.zip"), "not b");
  ASSERT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow);
  Tf_UP window;
  window.ShowUpdateWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "澄衡一号在线升级");
  EXPECT_EQ(window.lbLocalVer->text(), "当前版本：1.1.1812.31083\t更新日期：2018年12月21日");
  EXPECT_EQ(window.lbNewVer->text(), "最新版本：1.1.1901.11005\t更新日期：2019年01月01日");
  EXPECT_EQ(window.lbPackage->text(), "setup.exe");
  EXPECT_EQ(window.lbDate->text(), "2018年12月21日");
  ASSERT_EQ(window.gridFileList->rowCount(), 3);
  EXPECT_EQ(window.ProgressText(0), "100");
  EXPECT_EQ(window.Rows()[0].State, "0");
  EXPECT_EQ(window.ProgressText(1), "0");
  EXPECT_EQ(window.Rows()[1].State, "1");
  EXPECT_EQ(window.Rows()[2].State, "");
  EXPECT_EQ(install.site->GetCount("UpgradeFile/1.1.1901.11005/a.zip"), 0) << "nothing downloaded yet";
  EXPECT_TRUE(window.SpeedButton1->isEnabled());
  EXPECT_TRUE(boxes.empty());
  // "以后再说" ends the run; the files stay.
  window.SpeedButton2->click();
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_TRUE(started.isEmpty());
  EXPECT_TRUE(QFile::exists(install.Path("update/b.zip")));
}

TEST_F(NovatorStartTest, ThePackagePageOpensOnlyWebAddressesAndTheNotesShowEveryVersion) {
  PublishVersions({{"1.1.1812.31083", {}}, {"1.1.1901.11005", {{"a.zip", "a"}}}, {"1.1.1902.11005", {{"b.zip", "b"}}}});
  ASSERT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow);
  Tf_UP window;
  Updater().Info.Install.DownUrl = "file:///etc/passwd";
  window.ShowUpdateWindow();
  const QString opener = install.Path("opener");
  updatetest::WriteBytes(opener, ("#!/bin/sh\necho \"$@\" >> '" + install.Path("opened") + "'\n").toUtf8());
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString previous = sys::DesktopOpener();
  sys::SetDesktopOpener(opener);
  window.SpeedButton3->click();
  EXPECT_TRUE(window.SpeedButton3->isEnabled());
  QThread::msleep(200);
  EXPECT_FALSE(QFile::exists(install.Path("opened")));
  // A web address goes to the desktop's browser as it stands.
  Updater().Info.Install.DownUrl = "https://example.com/down/setup.exe";
  Tf_UP second;
  second.ShowUpdateWindow();
  EXPECT_EQ(second.lbPackage->text(), "setup.exe");
  second.SpeedButton3->click();
  EXPECT_TRUE(updatetest::WaitFor([&] { return QFile::exists(install.Path("opened")); }));
  EXPECT_EQ(updatetest::ReadBytes(install.Path("opened")).trimmed(), "https://example.com/down/setup.exe");
  sys::SetDesktopOpener(previous);

  QString notes;
  dialogs.handler = [&](const widgets::DialogRequest& request) {
    return widgets::DialogAnswer::Drive([&](QDialog& d) {
      notes = d.findChild<QTextEdit*>("reMemo")->toPlainText() + "|" + d.findChild<QLabel*>("lbVersion")->text();
      return int(QDialog::Accepted);
    });
  };
  window.SpeedButton5->click();
  EXPECT_EQ(notes.toStdString(), "版本：1.1.1902.11005\n说明 1.1.1902.11005\n\n版本：1.1.1901.11005\n说明 1.1.1901.11005"
                   "|1.1.1812.31083  ->  1.1.1902.11005");
}

TEST_F(NovatorStartTest, TheHintWindowCountsTheSecondsAndOffersToEndFromTheTenth) {
  THintFrm hint;
  EXPECT_EQ(hint.windowTitle(), "结算管理软件升级服务");
  EXPECT_EQ(hint.lbHint->text(), "连接服务器中，请稍等…………\n\n正在获取升级信息!");
  EXPECT_FALSE(hint.btnExit->isEnabled());
  for (int i = 0; i < 9; ++i) hint.Tick();
  EXPECT_EQ(hint.lbHint->text(), "连接服务器中，请您继续等待，若长时间程序无响应，\n\n可直接点【退出】！运行9秒");
  EXPECT_FALSE(hint.btnExit->isEnabled());
  hint.Tick();
  EXPECT_TRUE(hint.btnExit->isEnabled());
  // It cannot be closed until the gathering is over.
  hint.show();
  hint.close();
  EXPECT_TRUE(hint.isVisible());
  hint.btnExit->click();
  EXPECT_EQ(ended, QList<int>{0});
  hint.isClose = true;
  hint.close();
  EXPECT_FALSE(hint.isVisible());
}

TEST_F(NovatorStartTest, Message2025EndsASilentUpdaterOnceTheMainProgramIsGone) {
  PublishVersions({{"1.1.1812.31083", {}}, {"1.1.1901.11005", {{"a.zip", "a", true}}}});
  install.site->SetFault("UpgradeFile/1.1.1901.11005/a.zip", {0, -1, -1, false, 2000});
  SetForcedMark(1);
  ASSERT_EQ(StartUpdater(install.AppDir(), {"-A", "JS"}), TStartOutcome::ShowWindow);
  Tf_UP window;
  auto mainProgram = std::make_unique<sys::NamedMutex>(update::MainProgramMutexName("JS"));
  QList<int> endedWhileRunning;
  QTimer::singleShot(200, [&] { sys::PostMessageToClass(update::kUpdaterWindowClass, {update::WM_UPDATE_QUIT, 0, 0, {}}); });
  QTimer::singleShot(500, [&] {
    endedWhileRunning = ended;
    mainProgram.reset();
    sys::PostMessageToClass(update::kUpdaterWindowClass, {update::WM_UPDATE_QUIT, 0, 0, {}});
  });
  // The ending is recorded here instead; a second updater's 4025 then stops the download.
  QTimer::singleShot(800, [&] { sys::PostMessageToClass(update::kUpdaterWindowClass, {update::WM_UPDATER_FORWARD, 0, 0, {}}); });
  window.ShowUpdateWindow();
  EXPECT_TRUE(endedWhileRunning.isEmpty()) << "the main program runs: the updater goes on";
  EXPECT_EQ(ended, QList<int>({0, 0})) << "ended by 2025, then by the closing after 4025";
}

}  // namespace
