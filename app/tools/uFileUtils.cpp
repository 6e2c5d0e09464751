#include "app/tools/uFileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int LastFolderSeparator(const QString& path) {
  return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

}  // namespace

bool IsFileInUse(const QString& fileName) {
  const QByteArray native = QFile::encodeName(fileName);
  if (::access(native.constData(), F_OK) != 0) return false;
  const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

bool IsFolderEmpty(const QString& folder) {
  return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QStringList ListFilesInFolder(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString FileNameWithoutExt(const QString& path) {
  const QString name = path.mid(LastFolderSeparator(path) + 1);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.left(dot) : name;
}

QString ChangeFileNameKeepPath(const QString& path) {
  return path.left(LastFolderSeparator(path) + 1) + FileNameWithoutExt(path);
}

QString ReplaceFileExt(const QString& path, const QString& newExt) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  const int folderEnd = qMax(LastFolderSeparator(path), path.lastIndexOf(QLatin1Char(':')));
  return (dot > folderEnd ? path.left(dot) : path) + newExt;
}

QString MakeValidFileName(const QString& path) {
  static const std::pair<char16_t, char16_t> kReplacements[] = {
      {u'*', u'＊'}, {u'/', u'／'}, {u'\\', u'＼'}, {u'|', u'｜'}, {u'"', u'＂'}, {u'<', u'〈'},
      {u'>', u'〉'}, {u':', u'：'}, {u'?', u'？'}, {u'.', u'·'},  {u'•', u'·'}};
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  QString name = path.mid(slash + 1);
  for (const auto& [from, to] : kReplacements) name.replace(QChar(from), QChar(to));
  name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
  // A name passed to another program must not read as an option.
  while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
  return path.left(slash + 1) + name;
}
