// Update notices from the online service over the message channel, the upgrade notes fetched from
// a site on this machine, the update question, the updater and the service started by their paths,
// and the About box.
#include "app/shell/uAbout.h"
#include "app/shell/uOnUpdateConfirm.h"
#include "app/shell/uOnlineUpdate.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/MessageChannel.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Dialogs.h"

#include "LayoutCheck.h"
#include "ShellTestUtil.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;
using widgets::DialogKind;
using widgets::DialogRequest;

// An HTTP site on the loopback address answering every request with one status and body.
class LocalSite {
 public:
  LocalSite(int status, QByteArray body) : status_(status), body_(std::move(body)) {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          request_ += socket->readAll();
          if (!request_.contains("\r\n\r\n")) return;
          paths << QString::fromLatin1(request_.split(' ').value(1));
          request_.clear();
          socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                        QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString Address() const { return QStringLiteral("http://127.0.0.1:%1/site").arg(server_.serverPort()); }
  QStringList paths;

 private:
  QTcpServer server_;
  int status_;
  QByteArray body_;
  QByteArray request_;
};

// The main window as the notices see it: it closes when asked.
class MainWindowStandIn : public QWidget {
 public:
  MainWindowStandIn() {
    handle = sys::RegisterWindow(this, [this](quint32 message, sys::WParam wParam, sys::LParam) -> sys::LResult {
      ++received;
      HandleUpdateNotice(message, handle, wParam);
      return 0;
    }, QStringLiteral("TfmNewMain"));
  }
  sys::WindowHandle handle = 0;
  int received = 0;
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    event->ignore();  // the close path is the main window's; here it is only counted
  }
};

struct Shown {
  QString text;
  int kind;
};

class OnlineUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.isValid());
    savedAppDir_ = AppDir;
    AppDir = program_.path() + "/";
    UpdateMode = 0;
    UpdateNoticeShown = false;
    ManualUpdateCheck = false;
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    savedOpener_ = sys::DesktopOpener();
  }
  void TearDown() override {
    sys::SetDesktopOpener(savedOpener_);
    SetMessageBoxHook(savedHook_);
    AppDir = savedAppDir_;
    UpdateMode = 0;
    UpdateNoticeShown = false;
    ManualUpdateCheck = false;
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(AppDir + name).path());
    QFile file(AppDir + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // A program in the program folder that writes its arguments to <name>.args.
  void WriteProgram(const QString& name) {
    Write(name, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args.tmp\" && /bin/mv \"$0.args.tmp\" \"$0.args\"\n");
    QFile::setPermissions(AppDir + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString ArgumentsOf(const QString& program) {
    QFile file(program + ".args");
    if (!WaitFor([&] { return file.exists(); })) return "<not started>";
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
  }
  void ConfigureSite(const QString& site, const QString& notesPage = QString()) {
    sys::IniFile ini(AppDir + "QvSiteConfig.INI");
    ini.WriteString("Site", "DownSiteUrl", site);
    if (!notesPage.isEmpty()) ini.WriteString("Site", "UpgradeNotesUrl", notesPage);
    Write("update/UpgradeList.txt", "1.1.1812.31083\n1.2.1901.1\n");
  }
  // Posts notices through the channel to a listening stand-in main window and runs them.
  void PostNotices(MainWindowStandIn& main, const QString& className, std::initializer_list<quint32> messages,
                   sys::WParam wParam = 0) {
    const int expected = main.received + int(messages.size());
    for (quint32 message : messages) ASSERT_TRUE(sys::PostMessageToClass(className, {message, wParam, 0, {}}));
    // Posted messages run from the event loop in their order.
    ASSERT_TRUE(WaitFor([&] { return main.received == expected; }));
  }

  QTemporaryDir program_;
  std::vector<Shown> shown_;

 private:
  QString savedAppDir_, savedOpener_;
  TMessageBoxHook savedHook_;
};

// The update question as a test answers it, with what it showed.
struct Question {
  QString notice, memo, notesPage;
  bool forced = false;
};
DialogAnswer AnswerQuestion(std::vector<Question>& asked, int result) {
  return DialogAnswer::Drive([&asked, result](QDialog& d) {
    auto& dialog = static_cast<TfmOnUpdateConfirm&>(d);
    EXPECT_EQ(layoutcheck::CutTexts(dialog), QStringList());
    layoutcheck::SaveShot(dialog, dialog.btnLater ? "update_confirm" : "update_confirm_forced");
    asked.push_back({dialog.lbNotice->text(), dialog.mmMemo->toPlainText(), dialog.NotesPage(), dialog.btnLater == nullptr});
    return result;
  });
}

TEST_F(OnlineUpdateTest, TheNotesComeFromTheNewestVersionsFileListAndStayPlainText) {
  LocalSite site(200, R"({"UpgradeMemo": "<b>新功能</b>\n修复：保存"})");
  ConfigureSite(site.Address(), "https://notes.example.com/page?");
  TUpgradeInfo info;
  CheckOnlineUpgrade(info);
  EXPECT_TRUE(info.SiteConfigured);
  EXPECT_EQ(info.Version, "1.2.1901.1");
  EXPECT_EQ(site.paths, QStringList{"/site/UpgradeFile/1.2.1901.1/FileList.txt"});
  EXPECT_EQ(info.Memo, "<b>新功能</b>\n修复：保存");
  EXPECT_TRUE(info.NotesPage.startsWith("https://notes.example.com/page?0."));
  EXPECT_TRUE(QFile::exists(AppDir + "update/FileList.json"));

  std::vector<Question> asked;
  DialogHook dialogs;
  dialogs.Push(AnswerQuestion(asked, QDialog::Rejected));
  EXPECT_FALSE(ShowUpdateConfirm("发现新版本程序，现在是否升级？", info.Memo, 0, info.NotesPage));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].memo, info.Memo);  // shown as it came, never as markup
}

// The site file as the installer and the update programs write it ("QvSiteConfig.ini") is read too.
TEST_F(OnlineUpdateTest, TheSiteFileIsFoundInTheLetterCaseItWasWrittenIn) {
  LocalSite site(200, R"({"UpgradeMemo": "说明"})");
  for (const char* name : {"QvSiteConfig.ini", "qvsiteconfig.INI"}) {
    SCOPED_TRACE(name);
    QDir(AppDir).remove("QvSiteConfig.INI");
    ConfigureSite(site.Address());
    ASSERT_TRUE(QFile::rename(AppDir + "QvSiteConfig.INI", AppDir + name));
    TUpgradeInfo info;
    CheckOnlineUpgrade(info);
    EXPECT_TRUE(info.SiteConfigured);
    EXPECT_EQ(info.Memo, "说明");
    QFile::remove(AppDir + name);
  }
}

TEST_F(OnlineUpdateTest, ASiteThatFailsOrIsNotConfiguredGivesNoNotes) {
  TUpgradeInfo info;
  CheckOnlineUpgrade(info);
  EXPECT_FALSE(info.SiteConfigured);

  LocalSite missing(404, "no");
  ConfigureSite(missing.Address());
  EXPECT_THROW(CheckOnlineUpgrade(info), std::runtime_error);
  LocalSite junk(200, "not json");
  ConfigureSite(junk.Address());
  EXPECT_THROW(CheckOnlineUpgrade(info), std::exception);
  ConfigureSite("gopher://update.example.com");
  EXPECT_THROW(CheckOnlineUpgrade(info), std::runtime_error);
}

TEST_F(OnlineUpdateTest, EachNoticeFromTheServiceIsTakenOnceAndNoneFromElsewhere) {
  MainWindowStandIn main;
  MainFormScope scope(&main, main.handle);
  const QString className = QStringLiteral("TfmNewMainTest%1").arg(QCoreApplication::applicationPid());
  sys::MessageListener listener;
  ASSERT_TRUE(listener.Listen(className, main.handle));
  std::vector<Question> asked;
  DialogHook dialogs;
  dialogs.Push(AnswerQuestion(asked, QDialog::Rejected));

  // Not to the main window: nothing.
  EXPECT_TRUE(HandleUpdateNotice(WM_UPDATEAVAILABLE, main.handle + 1000));
  EXPECT_TRUE(asked.empty());

  // Two update notices and a forced one: one question, for the first.
  PostNotices(main, className, {WM_UPDATEAVAILABLE, WM_UPDATEAVAILABLE, WM_UPDATEFORCED});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].notice, "发现新版本程序，现在是否升级？");
  EXPECT_FALSE(asked[0].forced);
  EXPECT_EQ(UpdateMode, 0);
  EXPECT_EQ(main.closes, 0);

  // "No update" after start-up says nothing; after a check by hand it says so once.
  PostNotices(main, className, {WM_UPDATENONE});
  EXPECT_TRUE(shown_.empty());
  TfmAbout about(nullptr, "2019.01", "JS");
  about.CheckUpdate();  // no service installed: nothing starts, the next notices count again
  EXPECT_FALSE(UpdateNoticeShown);
  PostNotices(main, className, {WM_UPDATENONE, WM_UPDATENONE});
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "当前程序已是最新版本！");
  EXPECT_EQ(shown_[0].kind, 4);

  // Re-armed: a forced notice asks again, in its forced form; confirming closes the main window.
  dialogs.Push(AnswerQuestion(asked, QDialog::Accepted));
  PostNotices(main, className, {WM_UPDATEFORCED, WM_UPDATEAVAILABLE});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].notice, "发现软件强制升级信息，不升级可能会给您的工作带来损失！");
  EXPECT_TRUE(asked[1].forced);
  EXPECT_EQ(UpdateMode, 2);
  EXPECT_TRUE(WaitFor([&] { return main.closes == 1; }));
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
}

TEST_F(OnlineUpdateTest, AFailedCheckByHandSaysTheServerCouldNotBeReached) {
  MainWindowStandIn main;
  MainFormScope scope(&main, main.handle);
  const QString className = QStringLiteral("TfmNewMainTest%1").arg(QCoreApplication::applicationPid());
  sys::MessageListener listener;
  ASSERT_TRUE(listener.Listen(className, main.handle));
  // After start-up a failed check says nothing, as "no update" does.
  PostNotices(main, className, {WM_UPDATENONE}, 1);
  EXPECT_TRUE(shown_.empty());
  ManualUpdateCheck = true;
  PostNotices(main, className, {WM_UPDATENONE}, 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "服务器连接失败，请稍后重试。");
  EXPECT_EQ(shown_[0].kind, 4);
  EXPECT_FALSE(ManualUpdateCheck);
}

TEST_F(OnlineUpdateTest, AConfirmedUpdateSetsItsModeAndTheCloseBoxDeclines) {
  MainWindowStandIn main;
  MainFormScope scope(&main, main.handle);
  std::vector<Question> asked;
  DialogHook dialogs;
  dialogs.Push(AnswerQuestion(asked, QDialog::Accepted));
  HandleUpdateNotice(WM_UPDATEAVAILABLE, main.handle);
  EXPECT_EQ(UpdateMode, 1);
  EXPECT_TRUE(WaitFor([&] { return main.closes == 1; }));

  // The forced dialog has the one button; its close box only dismisses it.
  TfmOnUpdateConfirm forced(nullptr, true);
  EXPECT_EQ(forced.btnLater, nullptr);
  EXPECT_EQ(forced.findChildren<QPushButton*>().size(), 1);
  dialogs.Push(DialogAnswer::Drive([](QDialog& d) {
    d.close();
    return d.result();
  }));
  EXPECT_FALSE(ShowUpdateConfirm("x", "", 1, ""));
}

TEST_F(OnlineUpdateTest, TheServiceAndTheUpdaterStartByTheirPathsAndAMissingUpdaterIsSaidSo) {
  EXPECT_FALSE(StartOnlineService("JS"));
  EXPECT_FALSE(RunUpdater(0));
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(RunUpdater(1));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "发现新版本程序，但系统升级组件丢失，请下载完整安装包修复安装！");
  EXPECT_EQ(shown_[0].kind, 4);

  WriteProgram("qvOnLineService");
  WriteProgram("Novator");
  // A program of that name on the search path is never the one started.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(program_.path() + "/nowhere"));
  EXPECT_TRUE(StartOnlineService("JS"));
  EXPECT_TRUE(RunUpdater(2));
  qputenv("PATH", path);
  EXPECT_EQ(ArgumentsOf(AppDir + "qvOnLineService"), "JS|");
  EXPECT_EQ(ArgumentsOf(AppDir + "Novator"), "|");
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(OnlineUpdateTest, TheNotesLinkOpensOnlyWebAddresses) {
  WriteProgram("opener");
  sys::SetDesktopOpener(AppDir + "opener");
  TfmOnUpdateConfirm dialog(nullptr, false);
  dialog.SetNotice("n", "m", "file:///etc/passwd");
  EXPECT_FALSE(dialog.OpenNotesPage());
  dialog.SetNotice("n", "m", "https://notes.example.com/a?0.25");
  EXPECT_TRUE(dialog.OpenNotesPage());
  EXPECT_EQ(ArgumentsOf(AppDir + "opener"), "https://notes.example.com/a?0.25|");
}

TEST_F(OnlineUpdateTest, TheAboutBoxShowsTheVersionsAndOpensTheLicenceWhenItIsThere) {
  const TVersionInfo saved = VersionInfo;
  VersionInfo.ProductName = "澄衡一号";
  VersionInfo.ProductVersion = "1.1.1812.31083";
  VersionInfo.LegalCopyright = "版权所有 示例";
  VersionInfo.FExtFileVer = "1.1.31083";
  TfmAbout about(nullptr, "2019.01.15", "JS");
  about.show();
  EXPECT_EQ(about.windowTitle(), "关于");
  EXPECT_EQ(about.lbCPMC->text(), "澄衡一号");
  EXPECT_EQ(about.lbCPBB->text(), "1.1.1812.31083");
  EXPECT_EQ(about.lbBQ->text(), "版权所有 示例");
  EXPECT_EQ(about.lbCXBB->text(), "2019.01.15");
  EXPECT_EQ(about.lbWJBB->text(), "1.1.31083");
  EXPECT_FALSE(about.lbWJBB->isVisible());
  EXPECT_EQ(layoutcheck::CutTexts(about), QStringList());
  EXPECT_TRUE(about.btnClose->isDefault());
  for (QPushButton* b : {about.btnCheck, about.btnNotes, about.btnLicence}) EXPECT_FALSE(b->autoDefault());
  layoutcheck::SaveShot(about, "about");
  VersionInfo = saved;
  about.btnClose->click();  // no project is open: closing has nothing to write and says nothing
  EXPECT_FALSE(about.isVisible());
  EXPECT_TRUE(shown_.empty());

  EXPECT_FALSE(about.OpenLicence());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "文件不存在！");
  WriteProgram("opener");
  sys::SetDesktopOpener(AppDir + "opener");
  Write("最终用户许可协议.htm", "<html></html>");
  EXPECT_TRUE(about.OpenLicence());
  EXPECT_EQ(ArgumentsOf(AppDir + "opener"),
            QUrl::fromLocalFile(AppDir + "最终用户许可协议.htm").toString(QUrl::FullyEncoded) + "|");
}

TEST_F(OnlineUpdateTest, TheAboutBoxShowsTheNotesOrSaysWhyNot) {
  TfmAbout about(nullptr, "", "JS");
  LocalSite site(200, R"({"UpgradeMemo": "新版说明"})");
  ConfigureSite(site.Address());
  QString memo;
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Drive([&memo](QDialog& d) {
      memo = d.findChild<QPlainTextEdit*>("mmMemo")->toPlainText();
      return int(QDialog::Accepted);
    }));
    about.ShowUpgradeNotes();
  }
  EXPECT_EQ(memo, "新版说明");
  EXPECT_TRUE(shown_.empty());

  LocalSite broken(500, "");
  ConfigureSite(broken.Address());
  about.ShowUpgradeNotes();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 4);
  EXPECT_TRUE(shown_[0].text.startsWith("升级内容获取失败！"));
}

// Without a site the notes of the installed version are shown; without those either, no empty
// window opens.
TEST_F(OnlineUpdateTest, WithoutASiteTheAboutBoxShowsTheInstalledVersionsNotes) {
  TfmAbout about(nullptr, "", "JS");
  QStringList memos;
  DialogHook dialogs;
  dialogs.handler = [&memos](const DialogRequest&) {
    return DialogAnswer::Drive([&memos](QDialog& d) {
      memos << d.findChild<QPlainTextEdit*>("mmMemo")->toPlainText();
      return int(QDialog::Accepted);
    });
  };
  about.ShowUpgradeNotes();
  EXPECT_TRUE(memos.isEmpty());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "文件不存在！");

  Write("Data/升级说明.txt", "版本：1.1.1812.31083（2018-12-31）\n1. 台账管理\n");
  about.ShowUpgradeNotes();
  EXPECT_EQ(memos, QStringList{"版本：1.1.1812.31083（2018-12-31）\n1. 台账管理\n"});
  // A site that lists no newer version gives no notes of its own.
  LocalSite site(200, R"({"UpgradeMemo": ""})");
  ConfigureSite(site.Address());
  about.ShowUpgradeNotes();
  EXPECT_EQ(memos.size(), 2);
  EXPECT_EQ(memos.value(1), memos.value(0));
  EXPECT_EQ(shown_.size(), 1u);
}

}  // namespace
