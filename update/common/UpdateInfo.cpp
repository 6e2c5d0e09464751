#include "update/common/UpdateInfo.h"

#include "platform/sys/SafeFile.h"
#include "update/common/InstallFiles.h"
#include "update/common/Network.h"
#include "update/common/SiteAddress.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace update {

namespace {

constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;

sys::Status Fetch(const FetchToFile& fetch, const QUrl& url, const QString& file) {
  if (!url.isValid()) {
    QFile::remove(file);
    return sys::Status::Failure(QStringLiteral("no valid address for the file list"));
  }
  return fetch ? fetch(url, file) : DownloadToFile(url, file);
}

std::optional<QByteArray> ReadSmallFile(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxListBytes) return std::nullopt;
  return in.readAll();
}

std::optional<QStringList> ReadLines(const QString& file) {
  const auto bytes = ReadSmallFile(file);
  if (!bytes) return std::nullopt;
  return NonEmptyLines(*bytes);
}

QString FileListPath(const QString& appDir) { return UpdateFolder(appDir) + QStringLiteral("FileList.json"); }
QString SavedVersionList(const QString& appDir) { return UpdateFolder(appDir) + QStringLiteral("UpgradeList.txt"); }
QString VersionFile(const QString& appDir) { return PathNoCase(appDir, QStringLiteral("Data/Ver.txt")); }

void AddMemo(QString& memo, const QString& version, const QString& versionMemo) {
  memo += QStringLiteral("版本：") + version + QStringLiteral("\r\n") + versionMemo + QStringLiteral("\r\r\n");
}

}  // namespace

int UpdateInfoBuilder(const QString& appDir, const QString& downloadSite, TUpdateInfo& info,
                      const std::function<void(const QString&)>& notice, const FetchToFile& fetch) {
  info = TUpdateInfo();
  const auto installedLines = QFileInfo(VersionFile(appDir)).isFile() ? ReadLines(VersionFile(appDir)) : std::nullopt;
  const auto serverLines =
      QFileInfo(SavedVersionList(appDir)).isFile() ? ReadLines(SavedVersionList(appDir)) : std::nullopt;
  if (!installedLines || !serverLines) return -1;
  if (installedLines->isEmpty()) {
    if (notice) notice(QStringLiteral("本地版本信息已丢失！请运行主程序进行升级！"));
    return -1;
  }
  if (serverLines->isEmpty()) {
    if (notice) notice(QStringLiteral("服务器版本文件丢失，请联系管理员！"));
    return -1;
  }
  info.Installed = installedLines->last();
  info.Newest = serverLines->last();
  info.VersionList = *serverLines;
  info.Index = LocateLocalVersion(info.Installed, info.VersionList, LocateMode::Updater);
  info.InstalledKeys = VersionKeys(info.Installed);
  info.NewestKeys = VersionKeys(info.Newest);
  const int last = int(info.VersionList.size()) - 1;
  if (info.Index == last) return 1;

  const QString listFile = FileListPath(appDir);
  QSet<QString> named;
  TMergedList merged;
  for (int i = last; i > info.Index; --i) {
    const QString version = info.VersionList[i];
    const bool newest = i == last;
    const sys::Status fetched = Fetch(fetch, UpgradeFileListUrl(downloadSite, version), listFile);
    if (!fetched) {
      WriteErrLog(appDir, kSiteListFailedSuffix, fetched.Error());
      if (!newest) continue;
    }
    TVersionFileList list;
    try {
      const auto bytes = ReadSmallFile(listFile);
      if (!bytes) throw ListUnreadable("the file list cannot be read");
      list = ReadVersionFileList(*bytes, version);
    } catch (const ListRefused& refused) {
      WriteErrLog(appDir, kListUnreadableSuffix, QString::fromUtf8(refused.what()));
      return -1;
    } catch (const ListUnreadable& unreadable) {
      if (fetched) WriteErrLog(appDir, kListUnreadableSuffix, QString::fromUtf8(unreadable.what()));
      if (newest) return -1;
      continue;
    }
    if (newest) {
      if (!list.HasInstall) return -1;
      merged.Install = list.Install;
    }
    AddMemo(merged.UpgradeMemo, version, list.UpgradeMemo);
    for (TUpgrade& file : list.Files) {
      const QString key = file.FFileName.toLower();
      // The newest version's own list is taken as it stands; older versions add only new names.
      if (!newest && named.contains(key)) continue;
      named.insert(key);
      merged.Forcibly = merged.Forcibly || file.FForcibly;
      merged.Files.push_back(std::move(file));
    }
  }
  info.Files = merged.Files;
  info.Install = merged.Install;
  info.UpgradeMemo = merged.UpgradeMemo;
  info.Forcibly = merged.Forcibly;
  const sys::Status written = sys::WriteFileSafely(listFile, MergedListBytes(merged));
  if (!written) WriteErrLog(appDir, kListUnreadableSuffix, written.Error());
  return 0;
}

bool DetectForcedUpdate(const QString& appDir, const QString& downloadSite, const FetchToFile& fetch) {
  const auto installedLines = ReadLines(VersionFile(appDir));
  const auto serverLines = ReadLines(SavedVersionList(appDir));
  if (!installedLines || !serverLines || installedLines->isEmpty() || serverLines->isEmpty()) return false;
  QString installed = installedLines->last();
  const int index = LocateLocalVersion(installed, *serverLines, LocateMode::Service);
  const int last = int(serverLines->size()) - 1;
  if (index < 0 || index == last) return false;
  const QString listFile = FileListPath(appDir);
  for (int i = last; i > index; --i) {
    const QString version = serverLines->at(i);
    const sys::Status fetched = Fetch(fetch, UpgradeFileListUrl(downloadSite, version), listFile);
    TVersionFileList list;
    try {
      if (!fetched) throw ListUnreadable(fetched.Error().toStdString());
      const auto bytes = ReadSmallFile(listFile);
      if (!bytes) throw ListUnreadable("the file list cannot be read");
      list = ReadVersionFileList(*bytes, version);
    } catch (const std::exception& error) {
      WriteErrLog(appDir, kFileListFailedSuffix, QString::fromUtf8(error.what()));
      continue;
    }
    for (const TUpgrade& file : list.Files)
      if (file.FForcibly) return true;
  }
  return false;
}

}  // namespace update
