#pragma once
// What the two programs learn from the download site before anything is fetched: the online
// service's forced-update rule and the updater's merged update list of every version newer than the
// installed one. Both read the version list the service saved in "update/UpgradeList.txt" and fetch
// the versions' file lists into "update/FileList.json".
#include "platform/sys/Result.h"
#include "update/common/UpdateList.h"
#include "update/common/UpdateVersions.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace update {

// Fetches an address into a file; DownloadToFile by default.
using FetchToFile = std::function<sys::Status(const QUrl& url, const QString& file)>;

struct TUpdateInfo {
  QString Installed;  // the installed version; rewritten when the list lacks it (LocateLocalVersion)
  QString Newest;
  QStringList VersionList;  // the server's list, oldest first
  int Index = -1;           // the installed version's position in it
  TVersionKeys InstalledKeys, NewestKeys;
  TUpgradeList Files;
  TInstallPackage Install;  // the newest version's full installation package
  QString UpgradeMemo;
  bool Forcibly = false;
};

// Gathers the merged list (the newest version's files first, then those of each older version not
// yet named, newest first) and writes it to "update/FileList.json". 1 up to date (nothing fetched),
// 0 gathered, -1 failed: a missing version file or list, an empty one (said through `notice`), no
// installation package in the newest list, or a list that names a file by anything but a plain name.
// Failed downloads and unreadable lists are written to the error log.
int UpdateInfoBuilder(const QString& appDir, const QString& downloadSite, TUpdateInfo& info,
                      const std::function<void(const QString&)>& notice, const FetchToFile& fetch = {});

// Whether a version newer than the installed one has a file marked "Forcibly", looking from the
// newest version down; a list that cannot be fetched or read is logged and the next older tried.
bool DetectForcedUpdate(const QString& appDir, const QString& downloadSite, const FetchToFile& fetch = {});

}  // namespace update
