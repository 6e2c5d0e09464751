#include "app/tools/uFileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/rtl/Gbk.h"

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

void ReadLastLine(const QString& fileName, QString& text) {
  text.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString whole = utf8.decode(bytes);
  if (utf8.hasError()) whole = rtl::FromGbk(bytes);
  // A line break at the very end closes the last line; it does not start another.
  if (whole.endsWith(QLatin1Char('\n'))) whole.chop(1);
  if (whole.endsWith(QLatin1Char('\r'))) whole.chop(1);
  const int lf = whole.lastIndexOf(QLatin1Char('\n'));
  const int cr = whole.lastIndexOf(QLatin1Char('\r'));
  text = whole.mid(qMax(lf, cr) + 1);
}
