/*
 * Connects libzip to plain files through two source objects: OutputFile takes the bytes of a new
 * archive, and InputFile feeds one file from disk. Libzip calls the static Callback with the
 * object as its state, and Handle carries out the command. A failing command stores its cause in
 * error_ and returns -1; libzip then fetches the cause with ZIP_SOURCE_ERROR. Neither object is
 * deleted on ZIP_SOURCE_FREE, so whoever creates one must keep it alive until libzip has finished
 * with the source.
 */
#include "platform/zip/ArchiveSources.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zip {

namespace {

constexpr qsizetype kOutputBuffer = 1024 * 1024;

// What libzip's lz::ZIP_SOURCE_GET_ARGS does, with the names qualified.
template <class T>
T* Arguments(void* data, lz::zip_uint64_t length, lz::zip_error_t* error) {
  // Libzip passes the argument block as an untyped pointer and a length; a block too short for T
  // must not be read.
  if (length < sizeof(T)) {
    lz::zip_error_set(error, ZIP_ER_INVAL, 0);
    return nullptr;
  }
  return static_cast<T*>(data);
}

// Setting fd to -1 makes a second call harmless. The result of close is ignored, so the commit,
// where it matters, closes the file itself.
void CloseQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// ---- OutputFile --------------------------------------------------------------------------------

OutputFile::OutputFile(QByteArray path) : path_(std::move(path)) { lz::zip_error_init(&error_); }

OutputFile::~OutputFile() {
  CloseQuietly(fd_);
  lz::zip_error_fini(&error_);
}

lz::zip_int64_t OutputFile::Callback(void* state, void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command) {
  return static_cast<OutputFile*>(state)->Handle(data, length, command);
}

lz::zip_int64_t OutputFile::Fail(int code, int system) {
  lz::zip_error_set(&error_, code, system);
  return -1;
}

// write may take only part of the bytes, so it is repeated until all are out. flushed_ grows with
// each piece and stays correct even when a later one fails.
bool OutputFile::WriteAll(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno, but callers pass errno on, so it gets a value here.
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes += written;
    size -= size_t(written);
    flushed_ += written;
  }
  return true;
}

bool OutputFile::Flush() {
  const qsizetype used = used_;
  // Cleared before writing, so bytes from a failed flush are not written a second time by a later
  // one.
  used_ = 0;
  return WriteAll(buffer_.constData(), size_t(used));
}

lz::zip_int64_t OutputFile::Handle(void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command) {
  switch (command) {
    // The list of commands ends with -1. OPEN, READ, CLOSE, SEEK and TELL are announced but not
    // carried out: they reach the default branch and give ZIP_ER_OPNOTSUPP.
    case lz::ZIP_SOURCE_SUPPORTS:
      return lz::zip_source_make_command_bitmap(lz::ZIP_SOURCE_OPEN, lz::ZIP_SOURCE_READ, lz::ZIP_SOURCE_CLOSE, lz::ZIP_SOURCE_STAT,
                                            lz::ZIP_SOURCE_ERROR, lz::ZIP_SOURCE_FREE, lz::ZIP_SOURCE_SEEK, lz::ZIP_SOURCE_TELL,
                                            lz::ZIP_SOURCE_SUPPORTS, lz::ZIP_SOURCE_BEGIN_WRITE, lz::ZIP_SOURCE_COMMIT_WRITE,
                                            lz::ZIP_SOURCE_ROLLBACK_WRITE, lz::ZIP_SOURCE_WRITE, lz::ZIP_SOURCE_SEEK_WRITE,
                                            lz::ZIP_SOURCE_TELL_WRITE, lz::ZIP_SOURCE_REMOVE, -1);
    case lz::ZIP_SOURCE_STAT:
      // There is no archive to read yet: libzip starts a new one.
      return Fail(ZIP_ER_READ, ENOENT);
    case lz::ZIP_SOURCE_ERROR:
      return lz::zip_error_to_data(&error_, data, length);
    case lz::ZIP_SOURCE_FREE:
      return 0;
    case lz::ZIP_SOURCE_BEGIN_WRITE:
      CloseQuietly(fd_);
      // Without O_CREAT the file must already exist; its old content is cut off at once.
      // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link.
      fd_ = ::open(path_.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
      if (fd_ < 0) return Fail(ZIP_ER_OPEN, errno);
      buffer_.resize(kOutputBuffer);
      used_ = 0;
      flushed_ = 0;
      return 0;
    case lz::ZIP_SOURCE_WRITE: {
      const char* bytes = static_cast<const char*>(data);
      // With 1,048,000 bytes waiting in the 1,048,576-byte buffer, a write of 1,000 does not fit,
      // so the buffer is emptied first. Data as large as the whole buffer then goes straight to
      // the file, after the older bytes, which keeps the order.
      if (qsizetype(length) > buffer_.size() - used_) {
        if (!Flush()) return Fail(ZIP_ER_WRITE, errno);
        if (qsizetype(length) >= buffer_.size()) {
          if (!WriteAll(bytes, size_t(length))) return Fail(ZIP_ER_WRITE, errno);
          return lz::zip_int64_t(length);
        }
      }
      std::memcpy(buffer_.data() + used_, bytes, size_t(length));
      used_ += qsizetype(length);
      return lz::zip_int64_t(length);
    }
    case lz::ZIP_SOURCE_TELL_WRITE:
      // The logical position: bytes still in the buffer count as written.
      return flushed_ + used_;
    case lz::ZIP_SOURCE_SEEK_WRITE: {
      auto* seek = Arguments<lz::zip_source_args_seek_t>(data, length, &error_);
      if (!seek) return -1;
      // The buffered bytes belong at the old position, so they must reach the file before it
      // moves.
      if (!Flush()) return Fail(ZIP_ER_WRITE, errno);
      const off_t at = ::lseek(fd_, off_t(seek->offset), seek->whence);
      if (at < 0) return Fail(ZIP_ER_SEEK, errno);
      flushed_ = lz::zip_int64_t(at);
      return 0;
    }
    case lz::ZIP_SOURCE_COMMIT_WRITE: {
      if (!Flush()) return Fail(ZIP_ER_WRITE, errno);
      const int fd = fd_;
      // Given up before the close, so the destructor cannot close the same number again, even if
      // this close fails. Its result is checked because a delayed write error may show up only
      // here.
      fd_ = -1;
      if (::close(fd) != 0) return Fail(ZIP_ER_WRITE, errno);
      return 0;
    }
    case lz::ZIP_SOURCE_ROLLBACK_WRITE:
      // Bytes already written stay in the file; the content it had before is not restored.
      CloseQuietly(fd_);
      return 0;
    case lz::ZIP_SOURCE_REMOVE:
      // Only noted in a flag; the file itself is not deleted here.
      removed_ = true;
      return 0;
    default:
      return Fail(ZIP_ER_OPNOTSUPP, 0);
  }
}

// ---- InputFile ---------------------------------------------------------------------------------

InputFile::InputFile(QString path, QString entry, ReadObserver observer)
    : path_(std::move(path)), nativePath_(QFile::encodeName(path_)), entry_(std::move(entry)), observer_(std::move(observer)) {
  lz::zip_error_init(&error_);
}

InputFile::~InputFile() {
  CloseQuietly(fd_);
  lz::zip_error_fini(&error_);
}

lz::zip_int64_t InputFile::Callback(void* state, void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command) {
  return static_cast<InputFile*>(state)->Handle(data, length, command);
}

lz::zip_int64_t InputFile::Fail(int system, const QString& what) {
  // Keeps the first failure, since later ones are often just its consequences. Both values go into
  // one arg call, so a "%2" inside the path is not taken for a placeholder.
  if (failure_.isEmpty()) failure_ = what.arg(path_, QString::fromLocal8Bit(std::strerror(system)));
  lz::zip_error_set(&error_, ZIP_ER_READ, system);
  return -1;
}

lz::zip_int64_t InputFile::Handle(void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command) {
  switch (command) {
    case lz::ZIP_SOURCE_SUPPORTS:
      return lz::zip_source_make_command_bitmap(lz::ZIP_SOURCE_OPEN, lz::ZIP_SOURCE_READ, lz::ZIP_SOURCE_CLOSE, lz::ZIP_SOURCE_STAT,
                                            lz::ZIP_SOURCE_ERROR, lz::ZIP_SOURCE_FREE, lz::ZIP_SOURCE_SUPPORTS, -1);
    case lz::ZIP_SOURCE_OPEN: {
      CloseQuietly(fd_);
      // Without blocking on a pipe that took the file's place.
      fd_ = ::open(nativePath_.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd_ < 0) return Fail(errno, QStringLiteral("cannot open %1: %2"));
      struct stat st {};
      if (::fstat(fd_, &st) != 0) return Fail(errno, QStringLiteral("cannot read %1: %2"));
      // Checked on the open descriptor, so the answer is about the very file that will be read.
      if (!S_ISREG(st.st_mode)) return Fail(EINVAL, QStringLiteral("%1 is no plain file (%2)"));
      read_ = 0;
      size_ = st.st_size;
      return 0;
    }
    case lz::ZIP_SOURCE_READ:
      for (;;) {
        const ssize_t read = ::read(fd_, data, size_t(length));
        if (read >= 0) {
          read_ += read;
          // Also called at the end of the file, when read is 0. An observer that returns false
          // stops the transfer with ECANCELED.
          if (observer_ && !observer_(read_, size_)) return Fail(ECANCELED, QStringLiteral("%1: stopped (%2)"));
          return read;
        }
        if (errno != EINTR) return Fail(errno, QStringLiteral("cannot read %1: %2"));
      }
    case lz::ZIP_SOURCE_CLOSE:
      CloseQuietly(fd_);
      return 0;
    case lz::ZIP_SOURCE_STAT: {
      auto* stat = Arguments<lz::zip_stat_t>(data, length, &error_);
      if (!stat) return -1;
      lz::zip_stat_init(stat);
      struct stat st {};
      // Uses the path and not fd_, so it also works while the source is not open.
      if (::stat(nativePath_.constData(), &st) != 0) return Fail(errno, QStringLiteral("cannot open %1: %2"));
      stat->size = lz::zip_uint64_t(st.st_size);
      stat->mtime = st.st_mtime;
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(lz::zip_stat_t);
    }
    case lz::ZIP_SOURCE_ERROR:
      return lz::zip_error_to_data(&error_, data, length);
    case lz::ZIP_SOURCE_FREE:
      return 0;
    default:
      // Sets the error directly instead of through Fail, so an unsupported command leaves no
      // message in failure_.
      lz::zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace zip
