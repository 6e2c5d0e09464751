#include "update/novator/uNovatorStart.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/MessageChannel.h"
#include "platform/sys/NamedMutex.h"
#include "update/common/Apply.h"
#include "update/common/InstallFiles.h"
#include "update/common/Network.h"
#include "update/common/SiteAddress.h"
#include "update/common/UpdateNames.h"
#include "update/common/UpdateVersions.h"
#include "update/novator/THintFrm.h"
#include "update/novator/UpdaterMessageBox.h"
#include "update/novator/uUP.h"
#include "update/novator/uUpdater.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

QString SiteConfigFile(const QString& appDir) { return update::PathNoCase(appDir, QStringLiteral("QvSiteConfig.ini")); }

QString ConfiguredProductId(const QString& appDir) {
  const QString file = SiteConfigFile(appDir);
  if (!QFileInfo(file).isFile()) return QString();
  return sys::IniFile(file).ReadString(QStringLiteral("ID"), QStringLiteral("PRODUCTID")).trimmed();
}

}  // namespace

bool CheckUpdaterInstance(const QStringList& arguments) {
  TUpdater& u = Updater();
  u.WithArguments = !arguments.isEmpty();
  u.Silent = arguments.value(0).toUpper() == QLatin1String("-A");
  u.ProductId = arguments.value(1).trimmed();
  if (u.ProductId.isEmpty()) u.ProductId = ConfiguredProductId(u.AppDir);
  if (u.ProductId.isEmpty()) return false;

  u.Mutex = std::make_unique<sys::NamedMutex>(update::UpdaterMutexName(u.ProductId));
  if (u.Mutex->IsHeld() && !u.Mutex->AlreadyExisted()) return true;
  // Another updater runs: it comes forward, this one ends.
  if (!u.Silent && sys::WindowClassExists(update::kUpdaterWindowClass, update::kUpdaterCaption)) {
    const sys::Status posted = sys::PostMessageToClass(update::kUpdaterWindowClass, {update::WM_UPDATER_FORWARD, 0, 0, {}});
    if (!posted) qInfo().noquote() << QStringLiteral("CheckUpdaterInstance: %1").arg(posted.Error());
  }
  u.Mutex.reset();
  return false;
}

bool InitUpdaterSite(const QString& appDir) {
  TUpdater& u = Updater();
  u.AppDir = update::FolderWithSlash(appDir);
  u.TemplateDb = update::PathNoCase(u.AppDir, QStringLiteral("Data/Moban/Contact.db"));
  update::UpdateFolder(u.AppDir);
  QDir().mkpath(update::PathNoCase(u.AppDir, QStringLiteral("Data")));

  const update::TOnlineSettings settings = update::ReadOnlineSettings(u.AppDir);
  const QString defaultSite = update::DefaultDownloadSite(settings.DownloadHost);
  const sys::IniFile config(SiteConfigFile(u.AppDir));
  u.SiteRoot = config.ReadString(QStringLiteral("Site"), QStringLiteral("QvSiteUrl"), update::SiteRootOf(defaultSite)).trimmed();
  u.DownloadSite = config.ReadString(QStringLiteral("Site"), QStringLiteral("DownSiteUrl"), defaultSite).trimmed();
  u.InstallerIds = settings.InstallerIds;

  if (!QFileInfo(u.UnzipLibrary()).isFile()) {
    if (!u.Silent) UpdaterMessageBox(QStringLiteral("升级组件缺失，无法升级！#1"), 3);
    return false;
  }
  if (!QFileInfo(u.TemplateDb).isFile()) {
    UpdaterMessageBox(QStringLiteral("数据库文件缺失，无法升级！"), 4);
    return false;
  }
  return true;
}

void ShowUpdaterNotice(const QString& text, bool keepForcedMark) {
  TUpdater& u = Updater();
  if (u.ForcedAtStart == 1 && !keepForcedMark) {
    QString error;
    if (!update::ClearForceUpdateState(u.AppDir, &error)) qInfo().noquote() << QStringLiteral("ShowUpdaterNotice: %1").arg(error);
  }
  if (!u.Silent) UpdaterMessageBox(text, 4);
}

bool DownWebSiteConfigFile() {
  TUpdater& u = Updater();
  std::unique_ptr<THintFrm> hint;
  if (!u.Silent) {
    hint = std::make_unique<THintFrm>();
    hint->show();
    hint->StartTicker();
  }
  const int result = update::UpdateInfoBuilder(u.AppDir, u.DownloadSite, u.Info,
                                               [](const QString& text) { ShowUpdaterNotice(text); });
  if (hint) {
    hint->StopTicker();
    hint->isClose = true;
    hint->close();
  }
  return !update::QuitRequested() && (result == 0 || result == 1);
}

TStartOutcome StartUpdater(const QString& appDir, const QStringList& arguments) {
  TUpdater& u = Updater();
  u.AppDir = update::FolderWithSlash(appDir);
  if (!CheckUpdaterInstance(arguments)) return TStartOutcome::Ended;
  QString undone;
  if (!update::RollBackPendingApply(u.AppDir, &undone))
    qWarning().noquote() << QStringLiteral("StartUpdater: the last update could not be rolled back: %1").arg(undone);
  if (!InitUpdaterSite(u.AppDir)) return TStartOutcome::Ended;
  u.ForcedAtStart = update::ReadForceUpdateState(u.AppDir);

  if (!update::CheckInternetConnection(0)) {
    ShowUpdaterNotice(kNoNetworkNotice, true);
    return TStartOutcome::Ended;
  }
  if (!update::CheckInternetConnection(1, u.SiteRoot)) {
    ShowUpdaterNotice(kNoServerNotice, true);
    return TStartOutcome::Ended;
  }
  if (!DownWebSiteConfigFile()) {
    if (!update::QuitRequested()) ShowUpdaterNotice(kNoListNotice, true);
    return TStartOutcome::Ended;
  }
  u.CompareResult = update::CompareUpdateVersions(u.Info.InstalledKeys, u.Info.NewestKeys);
  if (u.CompareResult == -1) {
    ShowUpdaterNotice(QStringLiteral("获取升级信息失败，配置文件读取失败。"));
    return TStartOutcome::Ended;
  }
  if (u.CompareResult == -2) {
    ShowUpdaterNotice(QStringLiteral("已经更新至最新版本。"));
    return TStartOutcome::Ended;
  }
  return TStartOutcome::ShowWindow;
}

int RunNovator(const QString& appDir, const QStringList& arguments) {
  QApplication::setApplicationName(QStringLiteral("澄衡在线"));
  QApplication::setQuitOnLastWindowClosed(false);
  if (StartUpdater(appDir, arguments) != TStartOutcome::ShowWindow) return 0;
  Tf_UP window;
  window.ShowUpdateWindow();
  // The window may have ended the run already (a silent download ends the program).
  if (Updater().Ending) return Updater().ExitCode;
  QApplication::exec();
  return Updater().ExitCode;
}
