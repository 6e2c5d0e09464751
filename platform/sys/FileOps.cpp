#include "platform/sys/FileOps.h"

#include "platform/sys/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace sys {

namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString Fail(const QString& what, const QString& path, int error) {
  return QStringLiteral("%1 %2: %3").arg(what, path, ErrnoText(error));
}

bool LinkStat(const QString& path, struct stat& st) { return ::lstat(QFile::encodeName(path).constData(), &st) == 0; }

// Removes `name` inside the folder `dirFd` without following links.
Status RemoveAt(int dirFd, const char* name, const QString& shownPath) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return Status::Failure(Fail(QStringLiteral("cannot examine"), shownPath, errno));
  }
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(dirFd, name, 0) != 0 && errno != ENOENT) {
      return Status::Failure(Fail(QStringLiteral("cannot delete"), shownPath, errno));
    }
    return {};
  }
  // O_NOFOLLOW: should the folder have been swapped for a link meanwhile, opening fails instead of
  // descending into the link's target.
  const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Status::Failure(Fail(QStringLiteral("cannot open"), shownPath, errno));
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    const int error = errno;
    ::close(fd);
    return Status::Failure(Fail(QStringLiteral("cannot list"), shownPath, error));
  }
  Status status;
  while (status.Ok()) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    status = RemoveAt(fd, entry->d_name, shownPath + QChar('/') + QFile::decodeName(entry->d_name));
  }
  ::closedir(dir);
  if (!status.Ok()) return status;
  if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
    return Status::Failure(Fail(QStringLiteral("cannot delete"), shownPath, errno));
  }
  return {};
}

bool CopyModificationTime(const QString& source, const QString& target) {
  struct stat st {};
  if (::stat(QFile::encodeName(source).constData(), &st) != 0) return false;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  return ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0) == 0;
}

// Sorted so that the choice among several case variants does not depend on the file system's order.
QStringList EntriesOf(const QString& folder) {
  QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return QFile::encodeName(a) < QFile::encodeName(b); });
  return names;
}

}  // namespace

bool FileExists(const QString& path) {
  struct stat st {};
  return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const QString& path) {
  struct stat st {};
  return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status CopyFile(const QString& source, const QString& target, bool overwrite) {
  if (!FileExists(source)) return Status::Failure(QStringLiteral("no such file: %1").arg(source));
  if (DirectoryExists(target)) return Status::Failure(QStringLiteral("target is a folder: %1").arg(target));
  if (!overwrite && QFileInfo::exists(target)) {
    return Status::Failure(QStringLiteral("target exists: %1").arg(target));
  }
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    return Status::Failure(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
  }
  SafeFileWriter out(target);
  if (Status opened = out.Open(); !opened) return opened;
  constexpr qint64 kChunk = 1 << 20;
  QByteArray buffer;
  while (!in.atEnd()) {
    buffer = in.read(kChunk);
    if (buffer.isEmpty() && in.error() != QFileDevice::NoError) {
      return Status::Failure(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    }
    if (Status written = out.Write(buffer); !written) return written;
  }
  struct stat st {};
  if (::stat(QFile::encodeName(source).constData(), &st) == 0) out.SetMode(st.st_mode);
  if (Status committed = out.Commit(); !committed) return committed;
  CopyModificationTime(source, target);
  return {};
}

Status CopyFolder(const QString& source, const QString& target, bool overwrite) {
  if (!DirectoryExists(source)) return Status::Failure(QStringLiteral("no such folder: %1").arg(source));
  const QString sourceAbs = QFileInfo(source).canonicalFilePath();
  const QString targetAbs = QFileInfo(target).absoluteFilePath();
  if (targetAbs == sourceAbs || targetAbs.startsWith(sourceAbs + QChar('/'))) {
    return Status::Failure(QStringLiteral("cannot copy %1 into itself").arg(source));
  }
  if (!QDir().mkpath(target)) return Status::Failure(QStringLiteral("cannot create folder %1").arg(target));
  for (const QString& name : EntriesOf(source)) {
    const QString from = source + QChar('/') + name;
    const QString to = target + QChar('/') + name;
    struct stat st {};
    if (!LinkStat(from, st)) return Status::Failure(Fail(QStringLiteral("cannot examine"), from, errno));
    Status status;
    if (S_ISLNK(st.st_mode)) {
      struct stat existing {};
      if (LinkStat(to, existing)) {
        if (!overwrite) return Status::Failure(QStringLiteral("target exists: %1").arg(to));
        if (S_ISDIR(existing.st_mode)) return Status::Failure(QStringLiteral("target is a folder: %1").arg(to));
        QFile::remove(to);
      }
      QByteArray raw(PATH_MAX, '\0');
      const ssize_t n = ::readlink(QFile::encodeName(from).constData(), raw.data(), raw.size());
      if (n < 0) return Status::Failure(Fail(QStringLiteral("cannot read link"), from, errno));
      raw.truncate(n);
      if (::symlink(raw.constData(), QFile::encodeName(to).constData()) != 0) {
        return Status::Failure(Fail(QStringLiteral("cannot create link"), to, errno));
      }
    } else if (S_ISDIR(st.st_mode)) {
      status = CopyFolder(from, to, overwrite);
    } else if (S_ISREG(st.st_mode)) {
      status = CopyFile(from, to, overwrite);
    }  // sockets, pipes and devices are not copied
    if (!status.Ok()) return status;
  }
  return {};
}

Status MoveFile(const QString& source, const QString& target, bool overwrite) {
  struct stat st {};
  if (!LinkStat(source, st)) return Status::Failure(Fail(QStringLiteral("cannot move"), source, errno));
  struct stat existing {};
  if (LinkStat(target, existing) && !overwrite) {
    return Status::Failure(QStringLiteral("target exists: %1").arg(target));
  }
  if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return {};
  if (errno != EXDEV) return Status::Failure(Fail(QStringLiteral("cannot move"), source, errno));
  // Another file system: copy, then remove the original only once the copy is complete.
  Status copied = S_ISDIR(st.st_mode) ? CopyFolder(source, target, overwrite) : CopyFile(source, target, overwrite);
  if (!copied.Ok()) return copied;
  return S_ISDIR(st.st_mode)     ? DeleteFolder(source)
         : QFile::remove(source) ? Status()
                                 : Status::Failure(QStringLiteral("cannot delete %1").arg(source));
}

Status DeleteFolder(const QString& path) {
  if (path.isEmpty()) return Status::Failure(QStringLiteral("no folder given"));
  const QString clean = QDir::cleanPath(path);
  return RemoveAt(AT_FDCWD, QFile::encodeName(clean).constData(), clean);
}

QString FindFileNoCase(const QString& path) {
  if (path.isEmpty()) return {};
  if (QFileInfo::exists(path)) return path;
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QStringList parts = absolute.split(QChar('/'), Qt::SkipEmptyParts);
  QString current = QStringLiteral("/");
  for (const QString& part : parts) {
    const QString exact = current + (current.endsWith(QChar('/')) ? QString() : QStringLiteral("/")) + part;
    struct stat st {};
    if (LinkStat(exact, st)) {
      current = exact;
      continue;
    }
    QString found;
    for (const QString& name : EntriesOf(current)) {
      if (name.compare(part, Qt::CaseInsensitive) == 0) {
        found = name;
        break;
      }
    }
    if (found.isEmpty()) return {};
    current += (current.endsWith(QChar('/')) ? QString() : QStringLiteral("/")) + found;
  }
  return current;
}

}  // namespace sys
