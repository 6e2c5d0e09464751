#include "platform/sys/NamedMutex.h"

#include "platform/sys/Paths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sys {

namespace {

// Open-file-description locks: they belong to the open file, not to the process, so two holders inside one
// process see each other and closing an unrelated descriptor of the same file releases nothing.
bool SetLock(int fd, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

int OpenLockFile(const QString& path, bool create, QString& error) {
  if (path.isEmpty()) {
    error = QStringLiteral("no private runtime folder");
    return -1;
  }
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
  if (fd < 0) error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  return fd;
}

// The last holder removes the file; a holder that locked a file just removed that way must start again.
bool StillAtPath(int fd, const QString& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
         opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

}  // namespace

QString NamedMutex::LockFilePath(const QString& name) {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/qvmutex-") + SafeFileName(name) + QStringLiteral(".lock");
}

NamedMutex::NamedMutex(const QString& name) : path_(LockFilePath(name)) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fd_ = OpenLockFile(path_, true, error_);
    if (fd_ < 0) return;
    // Nobody else holds it when an exclusive lock can be had; turning that lock into a shared one is
    // atomic, so no other creator can slip in between and also believe it came first.
    if (SetLock(fd_, F_WRLCK, false)) {
      alreadyExisted_ = false;
    } else if (errno == EAGAIN || errno == EACCES) {
      alreadyExisted_ = true;
    } else {
      error_ = QString::fromLocal8Bit(std::strerror(errno));
      Close();
      return;
    }
    // Another creator may hold the exclusive lock for the instant of its own test; wait that out.
    if (!SetLock(fd_, F_RDLCK, true)) {
      error_ = QString::fromLocal8Bit(std::strerror(errno));
      Close();
      return;
    }
    if (StillAtPath(fd_, path_)) return;
    Close();
  }
  error_ = QStringLiteral("cannot settle on %1").arg(path_);
}

NamedMutex::~NamedMutex() { Release(); }

void NamedMutex::Release() {
  if (fd_ < 0) return;
  // Only the last holder gets the exclusive lock; it removes the file while nobody can be using it.
  if (SetLock(fd_, F_WRLCK, false) && StillAtPath(fd_, path_)) ::unlink(QFile::encodeName(path_).constData());
  Close();
}

void NamedMutex::Close() {
  if (fd_ >= 0) {
    ::close(fd_);  // the lock goes with the last descriptor of this open file
    fd_ = -1;
  }
}

bool NamedMutex::Exists(const QString& name) {
  QString error;
  const int fd = OpenLockFile(LockFilePath(name), false, error);
  if (fd < 0) return false;  // no file, no holder
  // Only asks; taking even a brief lock here would make a creator at that instant think it came second.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool asked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
  ::close(fd);
  return asked && lock.l_type != F_UNLCK;
}

}  // namespace sys
