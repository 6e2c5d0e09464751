/*
 * Finds, reads and writes the small state files of an installation: version text, forced-update
 * mark, settings and error log. Nearly every path goes through PathNoCase, so a file is reached
 * under the spelling it has on disk and a new one lands in the existing folder, not beside it.
 * Version texts are split by NonEmptyLines, while the marks, settings and log entries go through
 * sys::IniFile. Nothing is cached here, so each call sees the disk as it is at that moment.
 */
#include "update/common/InstallFiles.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/NamedMutex.h"
#include "update/common/UpdateNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace update {

namespace {

const QString kVerIni = QStringLiteral("Data/Ver.ini");
const QString kVersionSection = QStringLiteral("Version");
const QString kForceKey = QStringLiteral("ForceUpdateState");

}  // namespace

QString FolderWithSlash(const QString& folder) {
  QString f = folder;
  while (f.endsWith(QLatin1Char('/')) && f.size() > 1) f.chop(1);
  return f + QLatin1Char('/');
}

QString PathNoCase(const QString& base, const QString& relative) {
  // The longest leading part that exists takes the disk's spelling; the rest stays as given.
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString root = FolderWithSlash(base);
  // Tries the whole path first, then ever shorter leading parts. With "data" on the disk and no
  // version file in it, "Data/Ver.txt" finds nothing for two parts, finds "data" for one, and
  // becomes "data/Ver.txt" under the base.
  for (qsizetype n = parts.size(); n > 0; --n) {
    const QString found = sys::FindFileNoCase(root + parts.mid(0, n).join(QLatin1Char('/')));
    if (found.isEmpty()) continue;
    QStringList rest = parts.mid(n);
    rest.prepend(found);
    return rest.join(QLatin1Char('/'));
  }
  return root + parts.join(QLatin1Char('/'));
}

QString UpdateFolder(const QString& appDir) {
  // Even a caller that only wants the path creates the folder by asking for it.
  const QString folder = FolderWithSlash(PathNoCase(appDir, QStringLiteral("update")));
  QDir().mkpath(folder);
  return folder;
}

QStringList NonEmptyLines(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    // Trimming also takes the carriage return of a line that ends in CR LF.
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  return lines;
}

QString LastNonEmptyLine(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return QString();
  // A version file is one line; anything far larger is not one, and only its end counts.
  constexpr qint64 kTail = 64 * 1024;
  // The jump may land inside a line or a UTF-8 character. That spoils only the first line read,
  // and only the last one is used.
  if (in.size() > kTail) in.seek(in.size() - kTail);
  const QStringList lines = NonEmptyLines(in.readAll());
  return lines.isEmpty() ? QString() : lines.last();
}

QString InstalledVersion(const QString& appDir) {
  return LastNonEmptyLine(PathNoCase(appDir, QStringLiteral("Data/Ver.txt")));
}

int ReadForceUpdateState(const QString& appDir) {
  const QString path = PathNoCase(appDir, kVerIni);
  // Tested before reading, because the default of 0 below would make a missing file look like a
  // cleared mark.
  if (!QFileInfo(path).isFile()) return -1;
  return int(sys::IniFile(path).ReadInteger(kVersionSection, kForceKey, 0));
}

bool WriteForceUpdateState(const QString& appDir, int state, QString* error) {
  sys::IniFile ini(PathNoCase(appDir, kVerIni));
  if (ini.WriteString(kVersionSection, kForceKey, QString::number(state))) return true;
  if (error) *error = ini.LastError();
  return false;
}

bool ClearForceUpdateState(const QString& appDir, QString* error) { return WriteForceUpdateState(appDir, 0, error); }

void WriteErrLog(const QString& appDir, const QString& suffix, const QString& message) {
  sys::IniFile ini(UpdateFolder(appDir) + QStringLiteral("ErrLog.ini"));
  const QString section = QStringLiteral("日志");
  const QDateTime now = QDateTime::currentDateTime();
  QString key = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + suffix;
  // A key that exists would have its message replaced, so the key grows until it is free:
  // "10:00:00", then "10:00:00.123", then "10:00:00.123#2", each followed by the suffix. The time
  // is taken once, so all the attempts speak of the same moment.
  if (ini.ValueExists(section, key)) key = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + suffix;
  for (int n = 2; ini.ValueExists(section, key); ++n)
    key = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("#%1").arg(n) + suffix;
  ini.WriteString(section, key, message);
}

bool IsMainProgramRunning(const QString& productId) {
  return sys::NamedMutex::Exists(MainProgramMutexName(productId));
}

TOnlineSettings ReadOnlineSettings(const QString& appDir) {
  const sys::IniFile ini(PathNoCase(appDir, QStringLiteral("Data/qvolcfg.ini")));
  TOnlineSettings settings;
  settings.Refresh = int(ini.ReadInteger(QStringLiteral("OnLine"), QStringLiteral("Refresh"), -1));
  settings.LookupHost = ini.ReadString(QStringLiteral("OnLine"), QStringLiteral("LookupHost")).trimmed();
  settings.DownloadHost = ini.ReadString(QStringLiteral("OnLine"), QStringLiteral("DownloadHost")).trimmed();
  // Blank ids are skipped, so the list holds none, one or two entries, with Id1 before Id2.
  for (const char* key : {"Id1", "Id2"}) {
    const QString id = ini.ReadString(QStringLiteral("Install"), QLatin1String(key)).trimmed();
    if (!id.isEmpty()) settings.InstallerIds << id;
  }
  return settings;
}

}  // namespace update
