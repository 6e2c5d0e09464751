/*
 * Copies, moves, deletes and lists files and folders, and reworks file names. ShellFileOperation
 * picks the operation by number, and CopyFolderFiles applies it to the paths that ListFolderFiles
 * gathered beforehand. The copies with progress report to the caller's callback or to a window of
 * their own, and process events after each step, so other slots of the program can run in the
 * middle of a copy. The functions that rework names act on the text alone and do not touch the
 * disk.
 */
#include "app/tools/uFileUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStringDecoder>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

#include "app/tools/uLog.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Gauge.h"
#include "platform/rtl/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/SafeFile.h"

namespace {

int LastFolderSeparator(const QString& path) {
  return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// Where a copy or move lands: inside an existing folder, else at the target itself.
QString ShellTarget(const QString& source, const QString& target) {
  // cleanPath drops a trailing slash, which would make fileName() empty: "/a/b/" copied to an
  // existing "/t" lands at "/t/b".
  if (sys::DirectoryExists(target))
    return QDir(target).filePath(QFileInfo(QDir::cleanPath(source)).fileName());
  return target;
}

bool MakeParentFolder(const QString& path) {
  return QDir().mkpath(QFileInfo(QDir::cleanPath(path)).absolutePath());
}

bool CopyAny(const QString& source, const QString& target) {
  const QString to = ShellTarget(source, target);
  if (!MakeParentFolder(to)) return false;
  if (sys::DirectoryExists(source)) return sys::CopyFolder(source, to, true).Ok();
  return sys::CopyFile(source, to, true).Ok();
}

bool HasWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The copying routines' own gauge when the caller brings none; without a window system it is
// left out and the work goes on.
class PrivateProgress {
 public:
  explicit PrivateProgress(int maximum) {
    // dialog_ stays null here, which turns SetValue and Step into no-ops.
    if (!HasWindows()) return;
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setBar(new widgets::Gauge);  // an empty folder shows an empty gauge
    dialog_->setWindowTitle(QStringLiteral("进度"));
    dialog_->setLabelText(QStringLiteral("正在分析数据，请稍后..."));
    dialog_->setCancelButton(nullptr);
    // With auto-close and auto-reset on, reaching the maximum would reset and hide the dialog
    // while the caller still holds it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setRange(0, maximum);
    dialog_->setValue(0);
    dialog_->show();
  }
  void SetValue(int value) {
    if (dialog_) dialog_->setValue(value);
  }
  void Step() {
    if (dialog_) dialog_->setValue(dialog_->value() + 1);
  }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

void ProcessEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

// True means that the content is gone; the empty folder itself may remain. Mode 2 of
// ShellFileOperation calls sys::DeleteFolder directly and reports that case as sys::DeleteFolder
// does.
bool DeleteFolder(const QString& folder) {
  if (sys::DeleteFolder(folder).Ok()) return true;
  // Only the folder itself is left: its own removal does not count as a failure.
  return sys::DirectoryExists(folder) && IsFolderEmpty(folder);
}

bool CopyFolderShell(const QString& source, const QString& target) {
  const QFileInfo from(source);
  // exists() follows links, so the second test lets a link through whose target is gone.
  if (!from.exists() && !from.isSymLink()) return false;
  return CopyAny(source, target);
}

namespace {

// The absolute path with every existing part resolved.
QString ResolvedPath(const QString& path) {
  QString rest;
  QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  // Climbs to the nearest existing part and collects the rest. With "/data" a link to "/mnt/d" and
  // nothing below it yet, "/data/new/x" leaves rest as "/new/x" and gives "/mnt/d/new/x". A link
  // with a missing target also ends the climb; its canonical path is empty, so its absolute path
  // is used.
  while (!info.exists() && !info.isSymLink()) {
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath()) return QDir::cleanPath(path + rest);
    rest = QLatin1Char('/') + info.fileName() + rest;
    info = QFileInfo(parent);
  }
  const QString canonical = info.canonicalFilePath();
  return QDir::cleanPath((canonical.isEmpty() ? info.absoluteFilePath() : canonical) + rest);
}

bool IsSameOrBelow(const QString& path, const QString& folder) {
  // The slash keeps "/a/bc" from counting as below "/a/b"; a root folder already ends with one.
  return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

}  // namespace

bool PathsOverlap(const QString& first, const QString& second) {
  const QString a = ResolvedPath(first);
  const QString b = ResolvedPath(second);
  return IsSameOrBelow(a, b) || IsSameOrBelow(b, a);
}

bool ShellFileOperation(const QString& source, const QString& target, int mode) {
  const QString from = QDir::cleanPath(source);
  switch (mode) {
    case 1:
      return CopyFolderShell(from, target);
    case 2:
      if (sys::DirectoryExists(from)) return sys::DeleteFolder(from).Ok();
      return QFile::remove(from);
    case 3: {
      // An existing target folder receives the source here, while mode 4 takes the target as the
      // exact new path: moving "/a/f" to an existing folder "/b" means "/b/f" here and "/b" itself
      // there.
      const QString to = ShellTarget(from, target);
      return MakeParentFolder(to) && sys::MoveFile(from, to, true).Ok();
    }
    case 4:
      return MakeParentFolder(target) && sys::MoveFile(from, target, false).Ok();
    default:
      return false;
  }
}

bool CopyFileWithProgress(const QString& source, const QString& target, bool show,
                          const CopyProgress& gauge) {
  if (!sys::FileExists(source)) {
    if (HasWindows())
      widgets::Dialogs::ExecMessage(nullptr, QMessageBox::NoIcon, QCoreApplication::applicationName(),
                                    QStringLiteral("源文件不存在"), QMessageBox::Ok);
    else
      WriteLog(QStringLiteral("CopyFileWithProgress"), QStringLiteral("源文件不存在：") + source);
    return false;
  }
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  if (!MakeParentFolder(target)) return false;
  // Written aside and put in place at the end: a copy onto the source itself, or one that fails
  // half-way, leaves the file that was there untouched.
  sys::SafeFileWriter out(target);
  if (!out.Open()) return false;
  const qint64 size = in.size();
  // About one percent per read, and at least one byte, since a file under 100 bytes would
  // otherwise get portions of 0 and end in the failure branch. A file of 250 bytes is read in 125
  // portions of 2.
  const qint64 portion = qMax<qint64>(1, size / 100);
  qint64 copied = 0;
  std::unique_ptr<PrivateProgress> window;
  if (show && !gauge) window = std::make_unique<PrivateProgress>(100);
  const auto report = [&](int percent) {
    if (!show) return;
    if (gauge)
      gauge(percent);
    else
      window->SetValue(percent);
  };
  report(0);
  while (copied < size) {
    const QByteArray bytes = in.read(qMin(portion, size - copied));
    // No bytes before the size is reached means a read error or a source that has shrunk.
    // Returning without Commit leaves the target as it was.
    if (bytes.isEmpty() || !out.Write(bytes)) return false;
    copied += bytes.size();
    // copied is 64 bits wide, so the product does not overflow for large files. An empty file
    // never gets here, which avoids a division by zero; its gauge stays at 0.
    report(int(copied * 100 / size));
    ProcessEvents();
  }
  return out.Commit().Ok();
}

bool ListFolderFiles(QStringList& list, const QString& folder) {
  const QDir dir(folder);
  // entryList gives an empty list for an unreadable folder, which would pass for a folder without
  // files. A folder that does not exist adds nothing and still gives true.
  if (dir.exists() && !QFileInfo(folder).isReadable()) {
    WriteLog(QStringLiteral("QvCopyFolder-GetFileProgress"),
             QStringLiteral("目录无法读取：") + folder);
    return false;
  }
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    list << dir.filePath(name);
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    if (name.startsWith(QLatin1Char('.'))) continue;
    const QString sub = dir.filePath(name);
    // An empty folder is listed itself, as no file path in the list would stand for it.
    if (IsFolderEmpty(sub))
      list << sub;
    else if (!ListFolderFiles(list, sub))
      return false;
  }
  return true;
}

bool CopyFolderFiles(const QString& source, const QString& target, int mode,
                     const std::function<void()>& step) {
  QStringList paths;
  // The list is complete before the first operation, so files created or moved by the loop do not
  // change what it visits.
  if (!ListFolderFiles(paths, source)) return false;
  const QString from = QDir::cleanPath(source);
  const QString to = QDir::cleanPath(target);
  std::unique_ptr<PrivateProgress> window;
  if (!step) window = std::make_unique<PrivateProgress>(int(paths.size()));
  for (const QString& path : paths) {
    // Swaps the leading source folder for the target: with "/a" and "/b", "/a/x/f.txt" loses its
    // first 2 characters and becomes "/b/x/f.txt".
    ShellFileOperation(path, to + path.mid(from.size()), mode);
    if (step)
      step();
    else
      window->Step();
    ProcessEvents();
  }
  return true;
}

bool IsFileInUse(const QString& fileName) {
  const QByteArray native = QFile::encodeName(fileName);
  if (::access(native.constData(), F_OK) != 0) return false;
  const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
  // The file exists at this point, so a failed opening for reading and writing counts as in use,
  // missing write permission included.
  if (fd < 0) return true;
  // LOCK_NB makes flock return at once instead of waiting for the holder. A lock gained here ends
  // with the close, so the answer holds only for this moment.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

bool IsFolderEmpty(const QString& folder) {
  // Hidden and System make dot files and broken links count as content; without them DeleteFolder
  // could report success with such entries left.
  return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QStringList ListFilesInFolder(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString FileNameWithoutExt(const QString& path) {
  const QString name = path.mid(LastFolderSeparator(path) + 1);
  // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.left(dot) : name;
}

QString ChangeFileNameKeepPath(const QString& path) {
  return path.left(LastFolderSeparator(path) + 1) + FileNameWithoutExt(path);
}

QString ReplaceFileExt(const QString& path, const QString& newExt) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot in a folder name is no extension: in "/d.v1/name" the dot at 2 lies before the slash at
  // 5, so ".bak" is appended to the whole path. newExt has to bring its own dot.
  const int folderEnd = qMax(LastFolderSeparator(path), path.lastIndexOf(QLatin1Char(':')));
  return (dot > folderEnd ? path.left(dot) : path) + newExt;
}

QString MakeValidFileName(const QString& path) {
  static const std::pair<char16_t, char16_t> kReplacements[] = {
      {u'*', u'＊'}, {u'/', u'／'}, {u'\\', u'＼'}, {u'|', u'｜'}, {u'"', u'＂'}, {u'<', u'〈'},
      {u'>', u'〉'}, {u':', u'：'}, {u'?', u'？'}, {u'.', u'·'},  {u'•', u'·'}};
  const int slash = LastFolderSeparator(path);
  QString name = path.mid(slash + 1);
  for (const auto& [from, to] : kReplacements) name.replace(QChar(from), QChar(to));
  // Runs before the dashes are stripped, so a control character cannot shield a leading dash. The
  // name can end up empty.
  name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
  // A name passed to another program must not read as an option.
  while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
  return path.left(slash + 1) + name;
}

QString SafePathComponent(const QString& name) {
  constexpr int kMaxLength = 120;
  QString out = name.left(kMaxLength);
  // The cut can fall inside a surrogate pair; the half left at the end is dropped.
  if (out.size() == kMaxLength && out.back().isHighSurrogate()) out.chop(1);
  for (QChar& c : out)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
  // Separators are already replaced, so "../x" has become ".._x" and only the bare dot names are
  // left to catch. Different names can meet: "a/b" and "a:b" both give "a_b".
  if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) return QStringLiteral("_");
  return out;
}

void ReadLastLine(const QString& fileName, QString& text) {
  text.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString whole = utf8.decode(bytes);
  // Asked after the decoding, which reports bytes that are not valid UTF-8; the whole text is then
  // read again as GBK.
  if (utf8.hasError()) whole = rtl::FromGbk(bytes);
  // A line break at the very end closes the last line; it does not start another.
  if (whole.endsWith(QLatin1Char('\n'))) whole.chop(1);
  if (whole.endsWith(QLatin1Char('\r'))) whole.chop(1);
  const int lf = whole.lastIndexOf(QLatin1Char('\n'));
  const int cr = whole.lastIndexOf(QLatin1Char('\r'));
  // The larger index covers all three kinds of line break: "a\r\nb\r\n" is first trimmed to
  // "a\r\nb", with CR at 1 and LF at 2, and gives "b". Without a break both are -1 and the whole
  // text is taken.
  text = whole.mid(qMax(lf, cr) + 1);
}
