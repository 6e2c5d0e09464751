/*
 * Reserves a uniquely named file beside the target, lends out its path for filling, and finally
 * renames it over the target or deletes it. The flag installed_ is set only after a successful
 * rename, so a failed Install still leads to removal.
 */
#include "archive/TempArchive.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

namespace archive {

TempArchive::TempArchive(const QString& target) : target_(target) {
  const QFileInfo info(target);
  QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.tmp"));
  // The QTemporaryFile object dies with this constructor while its file must live on; from here
  // the destructor above all else answers for removing it.
  file.setAutoRemove(false);
  if (!file.open())
    throw std::runtime_error(("cannot make a temporary archive beside " + target + ": " + file.errorString()).toStdString());
  path_ = file.fileName();
}

TempArchive::~TempArchive() {
  if (!installed_) QFile::remove(path_);
}

bool TempArchive::Install() {
  // A new file gets the usual permissions rather than the temporary file's owner-only ones;
  // a replaced target keeps its own.
  struct stat existing {};
  mode_t mode = 0;
  if (::stat(QFile::encodeName(target_).constData(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    // umask can be read only by setting it, hence the second call that puts it back. A mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::chmod(QFile::encodeName(path_).constData(), mode);
  if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0) return false;
  installed_ = true;
  return true;
}

}  // namespace archive
