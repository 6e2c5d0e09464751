/*
 * Keeps the list of recent templates in step with its file and turns it into menu items and back.
 * Load comes first, since it sets the file name that Add writes to. written_ mirrors the file's
 * list, which lets Add skip needless writes.
 */
#include "designer/RecentFiles.h"

#include <QFile>
#include <QFileInfo>

#include "platform/sys/SafeFile.h"

void TRecentFiles::Load(const QString& fileName) {
  // Set before the file is opened, so that a later Add can create a missing file.
  fileName_ = fileName;
  paths_.clear();
  written_.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  // No line of the list is longer than a path can be.
  constexpr qint64 kLongestLine = 16384;
  while (paths_.size() < kMaxCount && !file.atEnd()) {
    QByteArray line = file.readLine(kLongestLine);
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    const QString path = QString::fromUtf8(line);
    if (!path.isEmpty() && !paths_.contains(path)) paths_ << path;
  }
  written_ = paths_;
}

sys::Status TRecentFiles::Add(const QString& path) {
  // The list is one path a line.
  if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) return {};
  // A path already listed moves up instead of appearing twice: a, b, c becomes c, a, b when c is
  // added.
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kMaxCount) paths_.removeLast();
  // The file holds this list already (a template saved again and again).
  if (paths_ == written_ && QFileInfo::exists(fileName_)) return {};
  QByteArray bytes;
  for (const QString& p : paths_) bytes += p.toUtf8() + '\n';
  const sys::Status status = sys::WriteFileSafely(fileName_, bytes);
  // After a failed write written_ stays as it was, so the next Add tries again even with an
  // unchanged list.
  if (status) written_ = paths_;
  return status;
}

// written_ is left alone, which makes the next Add see the difference and write.
void TRecentFiles::Remove(const QString& path) { paths_.removeAll(path); }

QList<TRecentItem> RecentMenuItems(const QStringList& paths, const QString& current, bool includeCurrent) {
  QList<TRecentItem> items;
  for (const QString& path : paths) {
    if (!includeCurrent && path == current) continue;
    QString shown = path;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number is the count of items so far, so a skipped current path leaves no gap: x, y, z
    // with x current gives "&0 y" and "&1 z".
    items.append({QLatin1Char('&') + QString::number(items.size()) + QLatin1Char(' ') + shown, path});
  }
  return items;
}

QString RecentItemPath(const QString& caption) {
  // The first space ends the number, so spaces inside the path survive: "&0 /a b/R&&D" gives "/a
  // b/R&D".
  const qsizetype space = caption.indexOf(QLatin1Char(' '));
  QString path = space < 0 ? QString() : caption.mid(space + 1);
  path.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return path;
}
