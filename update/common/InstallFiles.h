#pragma once
// The files of an installation that the update programs read and write: the installed version
// "Data/Ver.txt", the forced-update mark "Data/Ver.ini", the site configuration
// "QvSiteConfig.ini", the settings "Data/ZXSJPZ.ini" and "Data/qvolcfg.ini", the folder "update/"
// with the saved version list and the merged update list, and the error log "update/ErrLog.ini".
// Names are found whatever their case; a file that does not exist yet gets the spelling given here.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace update {

// The folder with exactly one trailing "/".
QString FolderWithSlash(const QString& folder);
// base + relative, each existing component spelled as on the disk (matched without regard to case),
// the rest as given.
QString PathNoCase(const QString& base, const QString& relative);

// appDir + "update/" in whatever case it exists; created when missing.
QString UpdateFolder(const QString& appDir);

// The trimmed, non-empty lines of a text (UTF-8, a byte-order mark dropped).
QStringList NonEmptyLines(const QByteArray& bytes);
// The last non-empty line of a file, trimmed; empty when there is none or no file.
QString LastNonEmptyLine(const QString& file);
// The installed version: the last non-empty line of Data/Ver.txt.
QString InstalledVersion(const QString& appDir);

// "ForceUpdateState" of [Version] in Data/Ver.ini: 0 by default, -1 when the file does not exist.
int ReadForceUpdateState(const QString& appDir);
// Writes it as "0" or "1"; false when the file could not be written (the error in `error`).
bool WriteForceUpdateState(const QString& appDir, int state, QString* error = nullptr);
bool ClearForceUpdateState(const QString& appDir, QString* error = nullptr);

// Suffixes of the error log's keys.
inline const QString kFileListFailedSuffix = QStringLiteral("FileList.txt文件下载失败！");
inline const QString kSiteListFailedSuffix = QStringLiteral("服务器配置文件下载失败！");
inline const QString kListUnreadableSuffix = QStringLiteral("获取配置文件失败！");
// An entry of update/ErrLog.ini, section "日志": key = local time "yyyy-MM-dd HH:mm:ss" + suffix,
// value = the message. A second entry within the same second gets the milliseconds in its key.
void WriteErrLog(const QString& appDir, const QString& suffix, const QString& message);

// True while the main program of the product runs (it holds its named mutex).
bool IsMainProgramRunning(const QString& productId);

// The settings of Data/qvolcfg.ini left to the installation.
struct TOnlineSettings {
  int Refresh = -1;            // [OnLine] Refresh
  QString LookupHost;          // [OnLine] LookupHost: the host of the site lookup
  QString DownloadHost;        // [OnLine] DownloadHost: the default download site's host
  QStringList InstallerIds;    // [Install] Id1, Id2: the product's uninstall entries
};
TOnlineSettings ReadOnlineSettings(const QString& appDir);

}  // namespace update
