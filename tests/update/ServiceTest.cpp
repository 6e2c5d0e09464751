// The online service as the main program starts it: a program of its own in a program folder of
// its own, a download site on this machine and the test peer listening as "TfmNewMain" recording
// the notices; the main program's mutex held by another peer.
#include "update/common/InstallFiles.h"
#include "update/service/uQvOLSMain.h"

#include "UpdateTestSupport.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/MessageChannel.h"
#include "platform/sys/NamedMutex.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::LocalUpdateSite;
using updatetest::Installation;
using updatetest::ReadBytes;
using updatetest::WriteBytes;

const QString kKey = QStringLiteral("K3y-0f-th1s-1nstall");

// A program of the test peer, its printed lines collected.
class Peer {
 public:
  explicit Peer(const QStringList& arguments) {
    process_.setProgram(QStringLiteral(QV_SYS_PEER));
    process_.setArguments(arguments);
    process_.start();
  }
  ~Peer() {
    process_.kill();
    process_.waitForFinished(3000);
  }
  QString ReadLine(int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!process_.canReadLine()) {
      if (deadline.hasExpired() || !process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
        if (!process_.canReadLine()) return {};
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
  }
  QStringList Lines(int timeoutMs) {
    QStringList lines;
    for (QString line = ReadLine(timeoutMs); !line.isEmpty(); line = ReadLine(timeoutMs)) lines << line;
    return lines;
  }
  void CloseInput() { process_.closeWriteChannel(); }

 private:
  QProcess process_;
};

struct ServiceRun {
  bool ended = false;
  int exitCode = -1;
  QString output;
  QStringList notices;  // "message <number> <wParam> <lParam>" as the main window got them
};

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_.CopyProgram(QStringLiteral(QV_SERVICE_PROGRAM));
    WriteBytes(install_.Path("Data/ZXSJPZ.ini"), ("[ParamStr]\r\nProId=JS\r\nKey=" + kKey + "\r\n").toUtf8());
    install_.SaveVersionList({});
    QFile::remove(install_.Path("update/UpgradeList.txt"));
    site().WriteVersionList({"1.1.1812.31083", "1.1.1901.11005"});
    site().WriteVersion("1.1.1901.11005", {{"a.zip", "a"}});
    mainProgram_ = std::make_unique<Peer>(QStringList{"hold-mutex", "JS_QVMKTR_2018"});
    ASSERT_EQ(mainProgram_->ReadLine(), "held 0");
  }

  LocalUpdateSite& site() { return *install_.site; }

  void ListenAsMainWindow() {
    mainWindow_ = std::make_unique<Peer>(QStringList{"listen", "TfmNewMain", "澄衡一号"});
    ASSERT_EQ(mainWindow_->ReadLine(), "ready");
  }

  void StartService() {
    service_.setProgram(install_.Path("qvOnLineService"));
    service_.setArguments({"JS"});
    service_.setProcessChannelMode(QProcess::MergedChannels);
    service_.start();
    ASSERT_TRUE(service_.waitForStarted(5000));
  }

  // Runs the service until it ends (or the time is up) and collects what the main window heard.
  ServiceRun Run(int timeoutMs = 15000) {
    StartService();
    return Finish(timeoutMs);
  }

  ServiceRun Finish(int timeoutMs) {
    ServiceRun run;
    run.ended = service_.waitForFinished(timeoutMs);
    if (!run.ended) {
      service_.kill();
      service_.waitForFinished(3000);
    }
    run.exitCode = service_.exitCode();
    run.output = QString::fromUtf8(service_.readAll());
    if (mainWindow_) run.notices = mainWindow_->Lines(300);
    return run;
  }

  QString SiteConfig(const QString& section, const QString& key) const {
    return sys::IniFile(install_.Path("QvSiteConfig.ini")).ReadString(section, key);
  }
  QString ForceState() const {
    return sys::IniFile(install_.Path("Data/Ver.ini")).ReadString("Version", "ForceUpdateState", "(none)");
  }

  Installation install_;
  std::unique_ptr<Peer> mainProgram_, mainWindow_;
  QProcess service_;
};

TEST(ServiceSettingsTest, OnlyARefreshBelowThePeriodChecksPeriodically) {
  const struct {
    int refresh;
    int period;
  } cases[] = {{1, 1800000}, {1799999, 1800000}, {1800000, 0}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(CheckPeriodFor(c.refresh), c.period) << c.refresh;
  Installation install;
  EXPECT_EQ(update::ReadOnlineSettings(install.AppDir()).Refresh, -1) << "no file";
  WriteBytes(install.Path("Data/qvolcfg.ini"), "[OnLine]\r\nRefresh=abc\r\n");
  EXPECT_EQ(update::ReadOnlineSettings(install.AppDir()).Refresh, -1) << "no number";
  EXPECT_EQ(ClientVersionNumber(), 0);
}

TEST(ServiceSettingsTest, OneServicePerProductAndClient) {
  const QString product = QStringLiteral("TestProduct%1").arg(QCoreApplication::applicationPid());
  auto first = CheckServiceInstance(product, 0);
  ASSERT_TRUE(first);
  EXPECT_TRUE(sys::NamedMutex::Exists(QStringLiteral("QVONLINESERVICE_%1_0").arg(product)));
  EXPECT_FALSE(CheckServiceInstance(product, 0)) << "a second service of the product and client";
  EXPECT_TRUE(CheckServiceInstance(product, 1)) << "another client number is another service";
  EXPECT_TRUE(CheckServiceInstance(product + QStringLiteral("B"), 0)) << "another product";
  first.reset();
  EXPECT_TRUE(CheckServiceInstance(product, 0)) << "once the first has ended";
}

TEST_F(ServiceTest, TheCheckTellsTheMainWindowAndEnds) {
  struct Case {
    const char* what;
    QString installed;
    QStringList list;          // the site's version list; empty: none
    bool forced;               // the newest version's file is forced
    bool listens;              // a main window listens
    QStringList notices;
    QString forceState;        // "(none)": not written
    bool fileListFetched;
  };
  const Case cases[] = {
      {"up to date", "1.1.1901.11005", {"1.1.1812.31083", "1.1.1901.11005"}, false, true, {"message 3027 0 0"}, "0", false},
      {"newer", "1.1.1812.31083", {"1.1.1812.31083", "1.1.1901.11005"}, false, true, {"message 3025 0 0"}, "0", true},
      {"newer, forced", "1.1.1812.31083", {"1.1.1812.31083", "1.1.1901.11005"}, true, true, {"message 3026 0 0"}, "1", true},
      {"major behind", "1.1.1812.31083", {"1.1.1812.31083", "2.0.1901.11005"}, false, true, {"message 3027 0 0"}, "0", false},
      {"no main window", "1.1.1812.31083", {"1.1.1812.31083", "1.1.1901.11005"}, false, false, {}, "0", true},
      {"no list", "1.1.1812.31083", {}, false, true, {"message 3027 1 0"}, "(none)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(install_.Path("Data/Ver.txt"), c.installed.toUtf8() + "\r\n");
    QFile::remove(install_.Path("Data/Ver.ini"));
    if (c.list.isEmpty())
      site().SetFault("UpgradeList.txt", {404});
    else
      site().WriteVersionList(c.list);
    site().WriteVersion(c.list.value(1, "1.1.1901.11005"), {{"a.zip", "a", c.forced}});
    site().ClearRequests();
    if (c.listens) ListenAsMainWindow();
    const ServiceRun run = Run();
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.notices, c.notices) << run.output.toStdString();
    EXPECT_EQ(ForceState(), c.forceState);
    EXPECT_EQ(site().GetCount("UpgradeFile/" + c.list.value(1) + "/FileList.txt") > 0, c.fileListFetched);
    if (!c.list.isEmpty()) EXPECT_EQ(ReadBytes(install_.Path("update/UpgradeList.txt")), ReadBytes(site().Folder() + "/UpgradeList.txt"));
    site().ClearFaults();
    mainWindow_.reset();
  }
}

TEST_F(ServiceTest, AFailedListFetchKeepsTheForcedMark) {
  WriteBytes(install_.Path("Data/Ver.ini"), "[Version]\r\nForceUpdateState=1\r\n");
  site().SetFault("UpgradeList.txt", {500});
  ListenAsMainWindow();
  const ServiceRun run = Run();
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.notices, QStringList{"message 3027 1 0"});
  EXPECT_EQ(ForceState(), "1");
}

TEST_F(ServiceTest, AFirstStartLooksTheSiteUpAndAJunkAnswerGivesTheDefaultSite) {
  QFile::remove(install_.Path("QvSiteConfig.ini"));
  const QString host = site().Root();
  WriteBytes(install_.Path("Data/qvolcfg.ini"),
             ("[OnLine]\r\nRefresh=-1\r\nLookupHost=" + host + "\r\nDownloadHost=" + host + "\r\n").toUtf8());
  site().SetLookupAnswer("<html>服务器错误 " + kKey.toUtf8() + "</html>");
  ListenAsMainWindow();
  ServiceRun run = Run();
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.notices, QStringList{"message 3025 0 0"}) << run.output.toStdString();
  EXPECT_EQ(SiteConfig("Site", "DownSiteUrl"), site().DownloadSite());
  EXPECT_EQ(SiteConfig("Site", "QvSiteUrl"), host) << "the root keeps the port";
  EXPECT_EQ(SiteConfig("ID", "PRODUCTID"), "JS");
  const QList<LocalUpdateSite::Request> requests = site().Requests();
  ASSERT_FALSE(requests.isEmpty());
  EXPECT_EQ(requests[0].path, "/cl/hqsj.ashx?Type=GetUrlCommon&AppKey=" + kKey + "&IsJson=0");

  // The application key is in no line the service writes and in no file but its own setting.
  EXPECT_FALSE(run.output.contains(kKey));
  QDirIterator files(install_.AppDir(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    if (file.endsWith("Data/ZXSJPZ.ini")) continue;
    EXPECT_FALSE(ReadBytes(file).contains(kKey.toUtf8())) << file.toStdString();
  }

  // A good answer is the site, written back.
  QFile::remove(install_.Path("QvSiteConfig.ini"));
  LocalUpdateSite other(install_.AppDir() + "../other");
  other.WriteVersionList({"1.1.1812.31083"});
  site().SetLookupAnswer(other.DownloadSite().toUtf8());
  ListenAsMainWindow();
  run = Run();
  EXPECT_EQ(run.notices, QStringList{"message 3027 0 0"});
  EXPECT_EQ(SiteConfig("Site", "DownSiteUrl"), other.DownloadSite());
  EXPECT_EQ(other.GetCount("UpgradeList.txt"), 1);
}

TEST_F(ServiceTest, WithoutAnySiteTheCheckFailsAtOnce) {
  QFile::remove(install_.Path("QvSiteConfig.ini"));
  ListenAsMainWindow();
  const ServiceRun run = Run();
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.notices, QStringList{"message 3027 1 0"});
  EXPECT_TRUE(site().Requests().isEmpty());
}

TEST_F(ServiceTest, AnUnreachableSiteLeavesTheServiceWaitingUntilTheMainProgramEnds) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  sys::IniFile config(install_.Path("QvSiteConfig.ini"));
  config.WriteString("Site", "DownSiteUrl", QStringLiteral("http://127.0.0.1:%1/down/yihao/").arg(port));
  ListenAsMainWindow();
  StartService();
  EXPECT_FALSE(service_.waitForFinished(2500)) << "refused: nothing posted, still running";

  // 2025 ends it only once the main program is gone; the watch timer ends it within its 5 s.
  ASSERT_TRUE(sys::PostMessageToClass("TfrmQvOLSMain", {2025, 0, 0, {}}));
  EXPECT_FALSE(service_.waitForFinished(1000));
  mainProgram_->CloseInput();
  QElapsedTimer clock;
  clock.start();
  const ServiceRun run = Finish(8000);
  EXPECT_TRUE(run.ended);
  EXPECT_LE(clock.elapsed(), 5500);
  EXPECT_TRUE(run.notices.isEmpty()) << run.notices.join("; ").toStdString();
}

TEST_F(ServiceTest, Message2025EndsTheServiceOnceTheMainProgramIsGone) {
  WriteBytes(install_.Path("Data/qvolcfg.ini"), "[OnLine]\r\nRefresh=1\r\n");
  StartService();
  ASSERT_TRUE(updatetest::WaitFor([] { return sys::WindowClassExists("TfrmQvOLSMain"); }));
  EXPECT_FALSE(service_.waitForFinished(1000)) << "periodic: no check now";
  EXPECT_TRUE(site().Requests().isEmpty());
  mainProgram_->CloseInput();
  ASSERT_TRUE(updatetest::WaitFor([] { return !update::IsMainProgramRunning("JS"); }));
  ASSERT_TRUE(sys::PostMessageToClass("TfrmQvOLSMain", {2025, 0, 0, {}}));
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(Finish(5000).ended);
  EXPECT_LT(clock.elapsed(), 2000) << "at once, not at the watch timer's tick";
}

}  // namespace
