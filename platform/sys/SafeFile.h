#pragma once
// Replacing a file in one step. Every writer of the system that replaces a whole file goes through here:
// the bytes go to a temporary file beside the target, every byte is checked, the file is flushed to the
// disk and only then renamed over the target. A full disk, a size limit, a missing right or a process
// killed half-way leave the old file as it was; the failure is reported, never taken for success.
#include "platform/sys/Result.h"

#include <QByteArray>
#include <QString>

namespace sys {

class SafeFileWriter {
 public:
  // Nothing is touched before Open.
  explicit SafeFileWriter(QString target);
  // A file that was not committed is removed; the target stays as it was.
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Creates the temporary file beside the target. Temporary files that earlier saves of the same target
  // left behind when their process was killed are removed first; those of saves still running are kept.
  Status Open();
  // Writes all `size` bytes or fails; after a failure every later call fails with the first error.
  Status Write(const void* data, qint64 size);
  Status Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
  // The permission bits of the new file; without it an existing target's are kept.
  void SetMode(unsigned mode) { mode_ = int(mode & 07777); }
  // Flushes the file to the disk and renames it over the target. On failure the temporary file is
  // removed and the target is untouched.
  Status Commit();
  // Drops the temporary file.
  void Cancel();

  const QString& Target() const { return target_; }
  // The temporary file while the writer is open; empty otherwise.
  QString TempPath() const;

 private:
  Status Fail(const QString& what, int error);

  QString target_;
  QByteArray nativeTarget_;
  QByteArray nativeTemp_;
  int fd_ = -1;
  int mode_ = -1;
  bool failed_ = false;
  QString error_;
};

// The whole file in one call, through SafeFileWriter.
Status WriteFileSafely(const QString& target, const QByteArray& bytes);
// The same with the new file's permission bits (SetMode).
Status WriteFileSafely(const QString& target, const QByteArray& bytes, unsigned mode);

}  // namespace sys
