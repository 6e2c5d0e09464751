#include "platform/sys/NamedMutex.h"

#include "platform/sys/Paths.h"

#include <QFile>

#include <fcntl.h>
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

int OpenLockFile(const QString& name, QString& error) {
  const QString path = NamedMutex::LockFilePath(name);
  if (path.isEmpty()) {
    error = QStringLiteral("no private runtime folder");
    return -1;
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  return fd;
}

}  // namespace

QString NamedMutex::LockFilePath(const QString& name) {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/qvmutex-") + SafeFileName(name) + QStringLiteral(".lock");
}

NamedMutex::NamedMutex(const QString& name) {
  fd_ = OpenLockFile(name, error_);
  if (fd_ < 0) return;
  // Nobody else holds it when an exclusive lock can be had; turning that lock into a shared one is atomic,
  // so no other creator can slip in between and also believe it came first.
  if (SetLock(fd_, F_WRLCK, false)) {
    alreadyExisted_ = false;
  } else if (errno == EAGAIN || errno == EACCES) {
    alreadyExisted_ = true;
  } else {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    Release();
    return;
  }
  // Another creator may hold the exclusive lock for the instant of its own test; wait that out.
  if (!SetLock(fd_, F_RDLCK, true)) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    Release();
  }
}

NamedMutex::~NamedMutex() { Release(); }

void NamedMutex::Release() {
  if (fd_ >= 0) {
    ::close(fd_);  // the lock goes with the last descriptor of this open file
    fd_ = -1;
  }
}

bool NamedMutex::Exists(const QString& name) {
  QString error;
  const int fd = OpenLockFile(name, error);
  if (fd < 0) return false;
  // Only asks; taking even a brief lock here would make a creator at that instant think it came second.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool asked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
  ::close(fd);
  return asked && lock.l_type != F_UNLCK;
}

}  // namespace sys
