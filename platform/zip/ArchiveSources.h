#pragma once
// The libzip sources that the writer uses: the new archive goes into a file we created, so
// that it can be flushed and renamed by sys::SafeFileWriter, and the files to pack are read by
// sources that know their entry, so that a failure names it.
#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/zip/LibZip.h"

#include "platform/zip/LibZip.h"

namespace zip {

// Writes the archive into an existing file, which it truncates first.
class OutputFile {
 public:
  explicit OutputFile(QByteArray path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // For lz::zip_source_function_create; the source does not own the object.
  static lz::zip_int64_t Callback(void* state, void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command);
  // libzip removes an archive without entries instead of writing it.
  bool Removed() const { return removed_; }

 private:
  lz::zip_int64_t Handle(void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command);
  lz::zip_int64_t Fail(int code, int system);
  bool Flush();
  bool WriteAll(const char* bytes, size_t size);

  QByteArray path_;
  int fd_ = -1;
  QByteArray buffer_;
  qsizetype used_ = 0;
  lz::zip_int64_t flushed_ = 0;  // the file offset where the buffer goes
  bool removed_ = false;
  lz::zip_error_t error_;
};

// Reads one file to pack.
class InputFile {
 public:
  // Told the bytes read so far and the file's size after each read; false stops the writing.
  using ReadObserver = std::function<bool(qint64 read, qint64 size)>;
  InputFile(QString path, QString entry, ReadObserver observer = {});
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  static lz::zip_int64_t Callback(void* state, void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command);
  // Set when reading failed; the text names the file and says why.
  bool Failed() const { return !failure_.isEmpty(); }
  const QString& Failure() const { return failure_; }
  const QString& Entry() const { return entry_; }

 private:
  lz::zip_int64_t Handle(void* data, lz::zip_uint64_t length, lz::zip_source_cmd_t command);
  lz::zip_int64_t Fail(int system, const QString& what);

  QString path_;
  QByteArray nativePath_;
  QString entry_;
  int fd_ = -1;
  QString failure_;
  lz::zip_error_t error_;
  ReadObserver observer_;
  qint64 read_ = 0;
  qint64 size_ = 0;
};

}  // namespace zip
