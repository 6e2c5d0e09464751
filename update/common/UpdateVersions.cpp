#include "update/common/UpdateVersions.h"

#include "platform/rtl/Versions.h"

namespace update {

namespace {

bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

int Sign(int value) { return (value > 0) - (value < 0); }

QString TwoDigits(const QString& text, int offset) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value + offset < 0) return QStringLiteral("XX");
  return QStringLiteral("%1").arg(value + offset, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString VersionPiece(const QString& text, QChar separator, int n) {
  QString rest = text;
  for (int i = 0; i < n; ++i) {
    const qsizetype at = rest.indexOf(separator);
    if (at >= 0) rest.remove(0, at + 1);
  }
  const qsizetype end = rest.indexOf(separator);
  return end < 0 ? QString() : rest.left(end);
}

TVersionKeys VersionKeys(const QString& version) {
  const QChar dot(u'.');
  TVersionKeys keys;
  keys.Major = VersionPiece(version, dot, 0);
  keys.Minor = keys.Major + dot + VersionPiece(version, dot, 1);
  keys.Build = VersionPiece(version, dot, 2) + dot + VersionPiece(version + dot, dot, 3);
  return keys;
}

QString NormalisedBuildKey(const QString& version) {
  const QChar dot(u'.');
  QString last = VersionPiece(version + dot, dot, 3);
  if (last.size() < 5 && AllDigits(last)) last = QString::number(last.toLongLong() + 10000);
  return VersionPiece(version, dot, 2) + dot + last;
}

int CompareUpdateKeys(const QString& a, const QString& b) {
  if (a == b) return 0;
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() ? -1 : 1;
  const QStringList x = a.split(QLatin1Char('.'));
  const QStringList y = b.split(QLatin1Char('.'));
  for (int i = 0; i < qMax(x.size(), y.size()); ++i) {
    const QString p = x.value(i);
    const QString q = y.value(i);
    if (p == q) continue;
    int order = 0;
    if (AllDigits(p) && AllDigits(q))
      order = rtl::CompareVersionText(p, q);
    else if (p.isEmpty() || q.isEmpty())
      order = p.isEmpty() ? -1 : 1;
    else
      order = p.compare(q);
    if (order != 0) return Sign(order);
  }
  return Sign(a.compare(b));
}

int CompareUpdateVersions(const TVersionKeys& installed, const TVersionKeys& newest) {
  const int major = CompareUpdateKeys(installed.Major, newest.Major);
  if (major < 0) return 0;
  if (major > 0) return -1;
  const int minor = CompareUpdateKeys(installed.Minor, newest.Minor);
  if (minor < 0) return 1;
  if (minor == 0 && CompareUpdateKeys(installed.Build, newest.Build) < 0) return 2;
  return -2;
}

int ServiceUpdateState(const TVersionKeys& installed, const TVersionKeys& newest) {
  switch (CompareUpdateVersions(installed, newest)) {
    case 0: return 0;
    case 1:
    case 2: return 2;
    default: return -1;
  }
}

int LocateLocalVersion(QString& installed, const QStringList& list, LocateMode mode) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].compare(installed, Qt::CaseInsensitive) == 0) return i;
  const bool updater = mode == LocateMode::Updater;
  const TVersionKeys local = VersionKeys(installed);
  const QString localBuild = updater ? NormalisedBuildKey(installed) : local.Build;
  if (updater) installed = local.Minor + QLatin1Char('.') + localBuild;
  for (int i = 0; i < list.size(); ++i) {
    if (updater && list[i].trimmed().isEmpty()) continue;
    const TVersionKeys line = VersionKeys(list[i]);
    const QString lineBuild = updater ? NormalisedBuildKey(list[i]) : line.Build;
    if (CompareUpdateKeys(line.Minor, local.Minor) == 0 && CompareUpdateKeys(lineBuild, localBuild) > 0) return i - 1;
  }
  return -1;
}

QString VersionDateText(const QString& buildKey) {
  QString key = buildKey;
  key.remove(QLatin1Char('.'));
  const QString year = QStringLiteral("20") + key.mid(0, 2);
  return year + QStringLiteral("年") + TwoDigits(key.mid(2, 2), 0) + QStringLiteral("月") + TwoDigits(key.mid(4, 2), -10) +
         QStringLiteral("日");
}

}  // namespace update
