/*
 * Unpacks an archive in place of a folder and packs a folder's files into an archive. Unpacking
 * works in a temporary sibling of the target, which SwapIn then exchanges for the old folder by
 * renaming. Errors from platform/zip arrive as ZipError and end up as a log entry and a false
 * result.
 */
#include "app/tools/uZipFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"

namespace {

// Reads errno, so it has to be called before any other system call can overwrite it.
QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Staying in the same parent folder keeps source and target on one file system in the usual case,
// which rename() requires. For /data/bill, the tag "new" and the number 42 the name is
// /data/.qvunzip-new-0000002a.
QString NameBeside(const QString& path, const QString& tag) {
  return QStringLiteral("%1/.qvunzip-%2-%3")
      .arg(QFileInfo(path).absolutePath(), tag)
      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// A new empty folder beside `path`, made as any folder of the user is; empty when none can be made.
QString MakeFolderBeside(const QString& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString folder = NameBeside(path, QStringLiteral("new"));
    // mkdir both tests and claims the name in one step. Only a name already taken is worth another
    // try; any other error would come back each time.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) return folder;
    if (errno != EEXIST) break;
  }
  return QString();
}

// The unpacked folder takes the target's place; the old one is moved aside first and removed
// after, so that the target is never missing for a failed step.
QString SwapIn(const QString& unpacked, const QString& target) {
  const QByteArray to = QFile::encodeName(target);
  const QFileInfo old(target);
  QString aside;
  // exists() follows links and is false for a dangling one, so the link itself is asked for as
  // well.
  if (old.exists() || old.isSymLink()) {
    // A random name, since rename() would take the place of an empty folder of that name.
    aside = NameBeside(target, QStringLiteral("old"));
    if (std::rename(to.constData(), QFile::encodeName(aside).constData()) != 0)
      return QStringLiteral("cannot replace the folder %1: %2").arg(target, SystemError());
  }
  if (std::rename(QFile::encodeName(unpacked).constData(), to.constData()) != 0) {
    // Kept before the rename back, which may change errno.
    const QString error = SystemError();
    if (!aside.isEmpty()) std::rename(QFile::encodeName(aside).constData(), to.constData());
    return QStringLiteral("cannot replace the folder %1: %2").arg(target, error);
  }
  // The new content is already in place, so a leftover old folder is only logged and the swap
  // still counts as done.
  if (!aside.isEmpty() && !DeleteFolder(aside))
    WriteLog(QStringLiteral("UnZipFiles"), QStringLiteral("the replaced folder %1 could not be removed").arg(aside));
  return QString();
}

}  // namespace

bool UnZipFiles(const QString& zipFile, const QString& folder) {
  const auto fail = [](const QString& text) {
    WriteLog(QStringLiteral("UnZipFiles"), QStringLiteral("解压文件失败！") + text);
    return false;
  };
  if (folder.isEmpty()) return fail(QStringLiteral("no target folder was named"));
  // A trailing "/" has to go: for "/data/bill/" absolutePath() would give the target itself, and
  // the temporary folder would land inside it.
  const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QString parent = QFileInfo(target).absolutePath();
  if (!QDir().mkpath(parent)) return fail(QStringLiteral("cannot make the folder ") + parent);
  const QString unpacked = MakeFolderBeside(target);
  if (unpacked.isEmpty()) return fail(QStringLiteral("cannot make a folder in %1: %2").arg(parent, SystemError()));
  QString error;
  try {
    zip::Unpack(zipFile, unpacked);
    error = SwapIn(unpacked, target);
  } catch (const zip::ZipError& refused) {
    error = refused.Text();
  }
  if (error.isEmpty()) return true;
  // After a failure the new content still has its temporary name, whether unpacking or the swap
  // went wrong.
  DeleteFolder(unpacked);
  return fail(error);
}

bool ZipFolder(int rootMode, const QString& zipFileBase, const QString& folder, const QString& extension) {
  QString suffix = extension;
  if (!suffix.isEmpty() && !suffix.startsWith(QLatin1Char('.'))) suffix.prepend(QLatin1Char('.'));
  const QString archive = zipFileBase + suffix;
  try {
    const QString source = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString prefix;
    // For /home/u/out the stored names begin with "home/u/out/".
    if (rootMode != 1) prefix = source.mid(1) + QLatin1Char('/');
    // Packing the root folder itself would otherwise give names with a leading "/".
    if (prefix == QLatin1String("/")) prefix.clear();
    zip::Pack(archive, zip::FolderEntries(source, prefix, false));
    return true;
  } catch (const zip::ZipError& error) {
    // Adds the archive's path only when the error doesn't name an archive already.
    const QString text = error.Archive().isEmpty() ? archive + QStringLiteral(": ") + error.Text() : error.Text();
    WriteLog(QStringLiteral("ZipFolder"), text);
    ShowMessageBox(text, 3);
    return false;
  }
}
