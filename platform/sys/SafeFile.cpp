/*
 * Carries a save from Open through Write to Commit, with one descriptor, fd_, telling whether a
 * temporary file is pending. Open clears out abandoned temporaries, then creates and locks a fresh
 * one; Write appends to it; Commit sets permissions, flushes, closes and renames, in that order.
 * The lock held on fd_ is what tells concurrent saves that the file is still in use. Fail keeps
 * the first error, which later calls repeat until Open resets it. Cancel is the common way out,
 * also run by the destructor, so leaving early at an error leaves no file behind.
 */
#include "platform/sys/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sys {

namespace {

// ".<name>.<6 letters>.saving" beside the target. Long names are cut so that the temporary name still fits
// the file system's limit of 255 bytes.
constexpr int kNameBytes = 200;
constexpr int kRandomLetters = 6;
const QByteArray kSuffix = QByteArrayLiteral(".saving");

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x". The temporary file has to be in
// the target's own folder because rename cannot cross file systems.
QByteArray FolderOf(const QByteArray& path) {
  const int slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  if (slash == 0) return QByteArrayLiteral("/");
  return path.left(slash);
}

// With the name cut to 200 bytes the full temporary name is at most 1 + 200 + 1 + 6 + 7 = 215
// bytes.
QByteArray TempPrefix(const QByteArray& path) {
  const int slash = path.lastIndexOf('/');
  return '.' + path.mid(slash + 1).left(kNameBytes) + '.';
}

// The exact length is compared first, so neither memcmp reads past the end of the entry. For
// "a.txt" the prefix ".a.txt." has 7 bytes, so only entries of 7 + 6 + 7 = 20 bytes can match.
bool IsTempOf(const char* entry, const QByteArray& prefix) {
  const qsizetype length = qsizetype(std::strlen(entry));
  return length == prefix.size() + kRandomLetters + kSuffix.size() &&
         std::memcmp(entry, prefix.constData(), size_t(prefix.size())) == 0 &&
         std::memcmp(entry + prefix.size() + kRandomLetters, kSuffix.constData(), size_t(kSuffix.size())) == 0;
}

// A running save holds an exclusive lock on its temporary file; a file nobody locks belongs to a save
// whose process died.
void RemoveStaleTemps(const QByteArray& folder, const QByteArray& prefix) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempOf(entry->d_name, prefix)) continue;
    // O_NOFOLLOW refuses links and O_NONBLOCK keeps a pipe with a matching name from stalling the
    // save.
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    // LOCK_NB makes a file in use fail at once instead of waiting for its save to end. flock locks
    // belong to the open file, so this also spares another writer in the same process.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

QByteArray RandomLetters() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QByteArray letters(kRandomLetters, '\0');
  for (char& c : letters) c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
  return letters;
}

// Writes go to what a link points at, so that replacing the file does not replace the link.
QString ResolvedTarget(const QString& target) {
  const QFileInfo info(target);
  if (info.isSymLink()) {
    const QString linked = info.symLinkTarget();
    if (!linked.isEmpty()) return linked;
  }
  return target;
}

}  // namespace

SafeFileWriter::SafeFileWriter(QString target) : target_(std::move(target)) {}

SafeFileWriter::~SafeFileWriter() { Cancel(); }

QString SafeFileWriter::TempPath() const { return fd_ >= 0 ? QFile::decodeName(nativeTemp_) : QString(); }

Status SafeFileWriter::Fail(const QString& what, int error) {
  if (!failed_) {
    failed_ = true;
    error_ = QStringLiteral("%1 %2: %3").arg(what, target_, QString::fromLocal8Bit(std::strerror(error)));
  }
  return Status::Failure(error_);
}

Status SafeFileWriter::Open() {
  // A writer can be opened again: a pending temporary file is dropped and the earlier error
  // forgotten.
  Cancel();
  failed_ = false;
  error_.clear();
  if (target_.isEmpty()) return Fail(QStringLiteral("cannot write"), ENOENT);
  nativeTarget_ = QFile::encodeName(ResolvedTarget(target_));
  // Devices, pipes and folders are never replaced by a file.
  struct stat existing {};
  if (::stat(nativeTarget_.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    return Fail(QStringLiteral("cannot write"), S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
  }
  const QByteArray folder = FolderOf(nativeTarget_);
  const QByteArray prefix = TempPrefix(nativeTarget_);
  RemoveStaleTemps(folder, prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray temp = folder + '/' + prefix + RandomLetters() + kSuffix;
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Only a name clash is worth another try with new letters; other errors would come back each
      // time.
      if (errno == EEXIST) continue;
      return Fail(QStringLiteral("cannot write"), errno);
    }
    // Another save may have taken the fresh file for a stale one between creating and locking it.
    struct stat st {};
    // The lock call waits while a cleaner holds the file. If that cleaner unlinked it, the link
    // count is now 0 and the bytes would go to a file without a name, so a new one is created.
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    nativeTemp_ = temp;
    return {};
  }
  return Fail(QStringLiteral("cannot create a temporary file for"), EEXIST);
}

Status SafeFileWriter::Write(const void* data, qint64 size) {
  if (failed_) return Status::Failure(error_);
  if (fd_ < 0) return Fail(QStringLiteral("cannot write"), EBADF);
  const char* bytes = static_cast<const char*>(data);
  // write may take fewer bytes than asked: of 10000 bytes it may accept 4096, and the next round
  // continues with the remaining 5904. A size of 0 succeeds without a call.
  while (size > 0) {
    const ssize_t written = ::write(fd_, bytes, size_t(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(QStringLiteral("cannot write"), errno);
    }
    // Without this check a write that accepts nothing would repeat forever.
    if (written == 0) return Fail(QStringLiteral("cannot write"), ENOSPC);
    bytes += written;
    size -= written;
  }
  return {};
}

Status SafeFileWriter::Commit() {
  if (failed_) {
    Cancel();
    return Status::Failure(error_);
  }
  if (fd_ < 0) return Fail(QStringLiteral("cannot write"), EBADF);
  struct stat existing {};
  int mode = mode_;
  // A negative mode means SetMode was not called, so the present target's bits are copied. With no
  // target either, the file keeps what open gave it, 0666 less the umask.
  if (mode < 0 && ::stat(nativeTarget_.constData(), &existing) == 0) mode = int(existing.st_mode & 07777);
  if (mode >= 0 && ::fchmod(fd_, mode_t(mode)) != 0) {
    // Fail reads errno before Cancel runs, whose unlink and close could overwrite it.
    const Status status = Fail(QStringLiteral("cannot set the permissions of"), errno);
    Cancel();
    return status;
  }
  // The data must be on the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (::fsync(fd_) != 0) {
    const Status status = Fail(QStringLiteral("cannot write"), errno);
    Cancel();
    return status;
  }
  const int fd = fd_;
  // Cleared before close so that Cancel and the destructor do not close the same number again,
  // which may by then belong to another file.
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(nativeTemp_.constData());
    return Fail(QStringLiteral("cannot write"), error);
  }
  if (::rename(nativeTemp_.constData(), nativeTarget_.constData()) != 0) {
    const int error = errno;
    ::unlink(nativeTemp_.constData());
    return Fail(QStringLiteral("cannot replace"), error);
  }
  // The new name must reach the disk too, or a power cut can bring the old file back.
  const int dirFd = ::open(FolderOf(nativeTarget_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened here, so a folder that cannot be opened or flushed does not
  // turn the save into a failure.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

// Does nothing when no file is open, so it can be called repeatedly and after a successful Commit.
// The name is removed while the lock is still held.
void SafeFileWriter::Cancel() {
  if (fd_ < 0) return;
  ::unlink(nativeTemp_.constData());
  ::close(fd_);
  fd_ = -1;
}

namespace {

// When Write fails the temporary file is still open; the caller's writer removes it on
// destruction.
Status WriteWhole(SafeFileWriter& writer, const QByteArray& bytes) {
  Status status = writer.Open();
  if (status) status = writer.Write(bytes);
  if (status) status = writer.Commit();
  return status;
}

}  // namespace

Status WriteFileSafely(const QString& target, const QByteArray& bytes) {
  SafeFileWriter writer(target);
  return WriteWhole(writer, bytes);
}

Status WriteFileSafely(const QString& target, const QByteArray& bytes, unsigned mode) {
  SafeFileWriter writer(target);
  writer.SetMode(mode);
  return WriteWhole(writer, bytes);
}

}  // namespace sys
