#include "update/service/uQvOLSMain.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/MessageChannel.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/SafeFile.h"
#include "platform/sys/WindowMessages.h"
#include "update/common/InstallFiles.h"
#include "update/common/Network.h"
#include "update/common/SiteAddress.h"
#include "update/common/UpdateInfo.h"
#include "update/common/UpdateNames.h"
#include "update/common/UpdateVersions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

constexpr int kCheckPeriodMs = 1800000;
constexpr int kWatchPeriodMs = 5000;
constexpr int kMaxListUrl = 255;
constexpr qint64 kMaxVersionList = 1024 * 1024;

QString ConfigFile(const TServiceStart& start) { return update::PathNoCase(start.AppDir, QStringLiteral("QvSiteConfig.ini")); }

// The list address of a local override file, or the default when it names none that is usable.
QString ListUrl(const QString& appDir, const QString& overrideFile, const QString& fallback) {
  const sys::IniFile ini(update::PathNoCase(appDir, overrideFile));
  const QString url = ini.ReadString(QStringLiteral("OnLine"), QStringLiteral("Url")).left(kMaxListUrl).trimmed();
  return update::IsWebAddress(url) ? url : fallback;
}

}  // namespace

int ClientVersionNumber() { return 0; }

int CheckPeriodFor(int refresh) { return refresh >= 1 && refresh < kCheckPeriodMs ? kCheckPeriodMs : 0; }

std::unique_ptr<sys::NamedMutex> CheckServiceInstance(const QString& productId, int clientNumber) {
  auto instance = std::make_unique<sys::NamedMutex>(update::ServiceMutexName(productId, clientNumber));
  if (!instance->IsHeld() || instance->AlreadyExisted()) return nullptr;
  return instance;
}

TServiceStart ReadServiceStart(const QString& appDir) {
  TServiceStart start;
  start.AppDir = update::FolderWithSlash(appDir);
  const sys::IniFile ini(update::PathNoCase(start.AppDir, QStringLiteral("Data/ZXSJPZ.ini")));
  start.AppKey = ini.ReadString(QStringLiteral("ParamStr"), QStringLiteral("Key"));
  start.ProductId = ini.ReadString(QStringLiteral("ParamStr"), QStringLiteral("ProId")).trimmed();
  return start;
}

TfrmQvOLSMain::TfrmQvOLSMain(const TServiceStart& start, QWidget* parent) : QWidget(parent), start_(start) {
  setObjectName(QStringLiteral("TfrmQvOLSMain"));
  setWindowTitle(QStringLiteral("澄衡在线服务"));
  tmrCheck = new QTimer(this);
  tmrWatch = new QTimer(this);
  connect(tmrCheck, &QTimer::timeout, this, [this] {
    tmrCheck->stop();
    tmrCheck->setInterval(kCheckPeriodMs);
    CheckForUpdates();
    if (!ending_) tmrCheck->start();
  });
  connect(tmrWatch, &QTimer::timeout, this, &TfrmQvOLSMain::WatchMainProgram);
  tmrWatch->start(kWatchPeriodMs);

  // 2025 from any program of the user: the service ends once the main program is gone.
  const sys::WindowHandle handle = sys::RegisterWindow(
      this,
      [this](quint32 message, sys::WParam, sys::LParam) -> sys::LResult {
        if (message == update::WM_UPDATE_QUIT) WatchMainProgram();
        return 0;
      },
      update::kServiceWindowClass, windowTitle());
  listener_ = std::make_unique<sys::MessageListener>(this);
  if (const sys::Status listening = listener_->Listen(update::kServiceWindowClass, handle); !listening)
    qInfo().noquote() << QStringLiteral("TfrmQvOLSMain: %1").arg(listening.Error());

  ResolveSite();
  if (downSiteUrl_.isEmpty()) {
    // Without any site there is nothing to check; the main program hears of the failed check.
    qInfo().noquote() << QStringLiteral("TfrmQvOLSMain: no download site is configured");
    QTimer::singleShot(0, this, [this] {
      PostNotice(update::WM_UPDATE_NONE, update::kUpdateCheckFailed);
      EndService();
    });
    return;
  }
  WriteSiteConfig();
  ReadListUrls();
  if (const int period = CheckPeriodFor(update::ReadOnlineSettings(start_.AppDir).Refresh)) {
    tmrCheck->setInterval(period);
    tmrCheck->start();
  } else {
    QTimer::singleShot(0, this, &TfrmQvOLSMain::CheckForUpdates);
  }
}

TfrmQvOLSMain::~TfrmQvOLSMain() = default;

void TfrmQvOLSMain::ResolveSite() {
  const sys::IniFile config(ConfigFile(start_));
  const QString configured = config.ReadString(QStringLiteral("Site"), QStringLiteral("DownSiteUrl")).trimmed();
  if (update::SiteAddress(configured).isValid()) {
    downSiteUrl_ = configured;
  } else {
    const update::TOnlineSettings settings = update::ReadOnlineSettings(start_.AppDir);
    const QUrl lookup = update::SiteLookupUrl(settings.LookupHost, start_.AppKey);
    if (lookup.isValid()) {
      // The answer is the site only when it is one plain web address; the key stays out of every message.
      const auto answer = update::FetchBytes(lookup, update::kShortReadTimeoutMs, 4096);
      if (answer) downSiteUrl_ = update::AcceptedLookupAnswer(answer.Value());
      else qInfo().noquote() << QStringLiteral("TfrmQvOLSMain: site lookup failed: %1").arg(answer.Error());
      lookedUp_ = !downSiteUrl_.isEmpty();
    }
    if (downSiteUrl_.isEmpty()) downSiteUrl_ = update::DefaultDownloadSite(settings.DownloadHost);
  }
  siteRoot_ = update::SiteRootOf(downSiteUrl_);
}

void TfrmQvOLSMain::WriteSiteConfig() {
  sys::IniFile config(ConfigFile(start_));
  config.SetAutoSave(false);
  config.WriteString(QStringLiteral("ID"), QStringLiteral("PRODUCTID"), start_.ProductId);
  const QString known = config.ReadString(QStringLiteral("Site"), QStringLiteral("QvSiteUrl"));
  if (known.compare(siteRoot_, Qt::CaseInsensitive) != 0 || lookedUp_) {
    config.WriteString(QStringLiteral("Site"), QStringLiteral("QvSiteUrl"), siteRoot_);
    config.WriteString(QStringLiteral("Site"), QStringLiteral("DownSiteUrl"), downSiteUrl_);
  }
  if (!config.UpdateFile()) qInfo().noquote() << QStringLiteral("TfrmQvOLSMain: %1").arg(config.LastError());
}

void TfrmQvOLSMain::ReadListUrls() {
  listUrl_ = ListUrl(start_.AppDir, QStringLiteral("Data/UpgradeList.txt"),
                     update::SiteFileUrl(downSiteUrl_, {QStringLiteral("UpgradeList.txt")}).toString());
  formalListUrl_ = ListUrl(start_.AppDir, QStringLiteral("Data/UpgradeListFormal.txt"),
                           update::SiteFileUrl(downSiteUrl_, {QStringLiteral("UpgradeListFormal.txt")}).toString());
}

void TfrmQvOLSMain::CheckForUpdates() {
  // Network waits run the event loop: a tick that comes meanwhile finds the check running.
  if (checking_ || ending_) return;
  checking_ = true;
  if (!update::CheckInternetConnection(0) || !update::CheckInternetConnection(1, siteRoot_)) {
    qInfo().noquote() << QStringLiteral("CheckForUpdates: no connection to %1").arg(update::HostOf(QUrl(siteRoot_)));
    checking_ = false;
    return;
  }
  // From here on the check ends the service, whatever happens.
  int state = -1;
  bool failed = true;
  const QString appDir = start_.AppDir;
  const QString savedList = update::UpdateFolder(appDir) + QStringLiteral("UpgradeList.txt");
  [&] {
    const sys::IniFile config(update::PathNoCase(appDir, QStringLiteral("Config.ini")));
    const bool preferFormal = config.ReadInteger(QStringLiteral("ServiceFormal"), QStringLiteral("Formal"), 0) == 1;
    QString listUrl = listUrl_;
    if (update::FetchBytes(QUrl(formalListUrl_), update::kShortReadTimeoutMs, kMaxVersionList) && preferFormal)
      listUrl = formalListUrl_;
    if (update::QuitRequested()) return;
    const auto list = update::FetchBytes(QUrl(listUrl), update::kShortReadTimeoutMs, kMaxVersionList);
    if (!list) {
      qInfo().noquote() << QStringLiteral("CheckForUpdates: %1").arg(list.Error());
      return;
    }
    if (const sys::Status saved = sys::WriteFileSafely(savedList, list.Value()); !saved) {
      qInfo().noquote() << QStringLiteral("CheckForUpdates: %1").arg(saved.Error());
      return;
    }
    const QString installed = update::InstalledVersion(appDir);
    const QString newest = update::LastNonEmptyLine(savedList);
    if (installed.isEmpty() || newest.isEmpty()) return;
    failed = false;
    state = update::ServiceUpdateState(update::VersionKeys(installed), update::VersionKeys(newest));
    if (state == 2) {
      FForcibly = update::DetectForcedUpdate(appDir, downSiteUrl_);
      if (FForcibly) state = 3;
    }
    if (update::QuitRequested()) return;
    QString error;
    if (!update::WriteForceUpdateState(appDir, 0, &error)) qInfo().noquote() << QStringLiteral("CheckForUpdates: %1").arg(error);
    if (state == 2) PostNotice(update::WM_UPDATE_AVAILABLE, 0);
    if (state == 3) {
      if (!update::WriteForceUpdateState(appDir, 1, &error)) qInfo().noquote() << QStringLiteral("CheckForUpdates: %1").arg(error);
      PostNotice(update::WM_UPDATE_FORCED, 0);
    }
  }();
  if (!update::QuitRequested() && (state == -1 || state == 0))
    PostNotice(update::WM_UPDATE_NONE, failed ? update::kUpdateCheckFailed : 0);
  checking_ = false;
  EndService();
}

void TfrmQvOLSMain::PostNotice(quint32 message, quint32 wParam) {
  // Only a main window that listens hears it; without one nothing is posted.
  if (!sys::WindowClassExists(update::kMainWindowClass)) return;
  if (const sys::Status posted = sys::PostMessageToClass(update::kMainWindowClass, {message, wParam, 0, {}}); !posted)
    qInfo().noquote() << QStringLiteral("PostNotice: %1").arg(posted.Error());
}

void TfrmQvOLSMain::WatchMainProgram() {
  if (!update::IsMainProgramRunning(start_.ProductId)) EndService();
}

void TfrmQvOLSMain::EndService() {
  if (ending_) return;
  ending_ = true;
  tmrCheck->stop();
  tmrWatch->stop();
  update::RequestQuit();
}
