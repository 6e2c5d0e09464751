/*
 * Holds the log's switch and folder in two variables shared by the whole process and appends lines
 * to a log that already exists. Write does nothing until the switch is on and a folder is set, and
 * it finds, opens and closes the file anew for each line.
 */
#include "archive/SaveLog.h"

#include <QDir>
#include <QFile>

#include "platform/rtl/Gbk.h"

namespace archive {

namespace {

bool gEnabled = false;
QString gFolder;

}  // namespace

QString WorkFolderOf(const QString& sourceFolder) {
  QString folder = sourceFolder;
  // With the separator added, a folder that ends in "temp" matches the search as well.
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
  // The search runs on a copy of equal length, so its index also fits the original:
  // "D:\work\temp\p1\" matches at 7, and left(8) gives "D:\work\" with its own separators kept.
  const QString slashed = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
  const qsizetype at = slashed.lastIndexOf(QLatin1String("/temp/"), -1, Qt::CaseInsensitive);
  if (at <= 0) return folder;
  return folder.left(at + 1);
}

void SaveLog::SetEnabled(bool enabled) { gEnabled = enabled; }

void SaveLog::SetFolder(const QString& folder) { gFolder = folder; }

void SaveLog::Write(const QString& text) {
  if (!gEnabled || gFolder.isEmpty()) return;
  const QStringList found = QDir(gFolder).entryList({QStringLiteral("SaveLog.Txt")}, QDir::Files | QDir::Hidden,
                                                    QDir::Name | QDir::IgnoreCase);
  // QDir's name filters ignore case already; the log is never created here.
  if (found.isEmpty()) return;
  QFile file(QDir(gFolder).filePath(found.first()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(rtl::ToGbk(text) + "\r\n");
}

}  // namespace archive
