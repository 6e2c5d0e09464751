/*
 * Writes a zip archive from a list of entries, and lists a folder as such entries. Pack opens a
 * temporary file through SafeFileWriter, hands libzip an OutputFile on it, lets a Writer add the
 * entries and close, and commits the file last. Adding an entry only registers its source; the
 * bytes are read during the close, so the entries, the input objects and the output have to live
 * until then. An exception from the progress callback is carried past libzip inside the Writer.
 */
#include "platform/zip/Pack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/rtl/Gbk.h"
#include "platform/sys/SafeFile.h"
#include "platform/zip/ArchiveSources.h"
#include "platform/zip/LibZip.h"
#include "platform/zip/ZipError.h"

namespace zip {

namespace {

// The end-of-central-directory record of an archive without entries.
const QByteArray kEmptyArchive = QByteArrayLiteral("PK\x05\x06") + QByteArray(18, '\0');

class Writer {
 public:
  Writer(const QString& archive, lz::zip_t* handle, const QList<PackEntry>& entries, PackProgress progress)
      : archive_(archive), handle_(handle), progress_(std::move(progress)) {
    if (!progress_) return;
    // Entries stored from Bytes are left out, because no observer reports their reading; counting
    // them would keep the total below 100 percent.
    for (const PackEntry& entry : entries)
      if (!entry.SourcePath.isEmpty()) total_ += std::max<qint64>(QFileInfo(entry.SourcePath).size(), 0);
  }
  ~Writer() {
    // A failed zip_close leaves the handle open, so it is discarded here. The destructor's body
    // runs before inputs_ is destroyed, and libzip may still call into those objects.
    if (handle_) lz::zip_discard(handle_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Add(const PackEntry& entry) {
    const QByteArray name = entry.Code == NameCode::Gbk ? rtl::ToGbk(entry.Name) : entry.Name.toUtf8();
    const lz::zip_flags_t flags = entry.Code == NameCode::Gbk ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_UTF_8;
    lz::zip_int64_t index = -1;
    mode_t mode = 0;
    if (entry.Kind == EntryKind::Folder) {
      index = lz::zip_dir_add(handle_, name.constData(), flags);
      mode = S_IFDIR | 0755;
    } else {
      lz::zip_source_t* source = Source(entry);
      index = lz::zip_file_add(handle_, name.constData(), source, flags | ZIP_FL_OVERWRITE);
      // libzip takes the source over only when the add succeeds; after a failure it is still ours
      // to free.
      if (index < 0) lz::zip_source_free(source);
      if (index >= 0 && entry.Compression != Method::Default &&
          lz::zip_set_file_compression(handle_, lz::zip_uint64_t(index),
                                       entry.Compression == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
        throw ZipError(ErrorKind::Write, archive_, entry.Name, LibraryError());
      mode = entry.Kind == EntryKind::Link ? S_IFLNK | 0777 : S_IFREG | 0644;
    }
    // The Unix mode goes into the upper 16 bits of the attributes: a plain file's 0100644 is
    // 0x81A4 and is stored as 0x81A40000.
    if (index < 0 || lz::zip_file_set_external_attributes(handle_, lz::zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                      lz::zip_uint32_t(mode) << 16) != 0)
      throw ZipError(ErrorKind::Write, archive_, entry.Name, LibraryError());
  }

  // Compresses and writes everything; libzip reads the files now.
  void Close() {
    if (lz::zip_close(handle_) == 0) {
      handle_ = nullptr;
      return;
    }
    // The cause is looked for from the most to the least specific: the callback's own exception,
    // then an input that names its entry, then libzip's text, which knows no entry.
    if (stopped_) std::rethrow_exception(stopped_);
    for (const auto& input : inputs_)
      if (input->Failed()) throw ZipError(ErrorKind::Source, archive_, input->Entry(), input->Failure());
    throw ZipError(ErrorKind::Write, archive_, {}, LibraryError());
  }

 private:
  QString LibraryError() const { return QString::fromLocal8Bit(lz::zip_strerror(handle_)); }

  lz::zip_source_t* Source(const PackEntry& entry) {
    lz::zip_source_t* source = nullptr;
    if (entry.SourcePath.isEmpty()) {
      // The last argument, 0, leaves the bytes with the entry: libzip neither copies nor frees
      // them, so the list given to Pack must not change before the close.
      source = lz::zip_source_buffer(handle_, entry.Bytes.constData(), lz::zip_uint64_t(entry.Bytes.size()), 0);
    } else {
      InputFile::ReadObserver observer;
      if (progress_) {
        // An exception must not unwind through libzip: it is kept and thrown once libzip is left.
        observer = [this, name = entry.Name, before = qint64(-1)](qint64 read, qint64 size) mutable {
          // The file's count is cumulative, so it is added to the total from before its first
          // read. With 100 of 300 bytes done, a read count of 50 in a 200-byte file gives 25
          // percent for the file and 50 for the archive.
          if (before < 0) before = done_;
          done_ = before + read;
          try {
            progress_(name, size > 0 ? std::min(100.0, 100.0 * double(read) / double(size)) : 100.0,
                      total_ > 0 ? std::min(100.0, 100.0 * double(done_) / double(total_)) : 100.0);
            return true;
          } catch (...) {
            stopped_ = std::current_exception();
            return false;
          }
        };
      }
      // Held by pointer, so that the address given to libzip stays valid when the vector grows.
      inputs_.push_back(std::make_unique<InputFile>(entry.SourcePath, entry.Name, std::move(observer)));
      source = lz::zip_source_function(handle_, &InputFile::Callback, inputs_.back().get());
    }
    if (!source) throw ZipError(ErrorKind::Write, archive_, entry.Name, LibraryError());
    return source;
  }

  QString archive_;
  lz::zip_t* handle_;
  // Read by libzip until the archive is closed or discarded, so they outlive the handle.
  std::vector<std::unique_ptr<InputFile>> inputs_;
  PackProgress progress_;
  qint64 total_ = 0;  // bytes of the files to read
  qint64 done_ = 0;
  std::exception_ptr stopped_;
};

}  // namespace

void Pack(const QString& archive, const QList<PackEntry>& entries, const PackProgress& progress) {
  if (archive.isEmpty()) throw ZipError(ErrorKind::Argument, {}, {}, QStringLiteral("no archive was named"));
  sys::SafeFileWriter file(archive);
  if (sys::Status opened = file.Open(); !opened) throw ZipError(ErrorKind::Write, archive, {}, opened.Error());
  OutputFile output(QFile::encodeName(file.TempPath()));
  lz::zip_error_t error;
  lz::zip_error_init(&error);
  lz::zip_source_t* target = lz::zip_source_function_create(&OutputFile::Callback, &output, &error);
  lz::zip_t* handle = target ? lz::zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
  if (!handle) {
    // The target was not taken over by the failed open, so it is freed here, while output still
    // exists.
    if (target) lz::zip_source_free(target);
    const QString text = QString::fromLocal8Bit(lz::zip_error_strerror(&error));
    lz::zip_error_fini(&error);
    throw ZipError(ErrorKind::Write, archive, {}, text);
  }
  lz::zip_error_fini(&error);
  {
    // The Writer gets a block of its own, so that the handle is gone before output is asked for
    // its outcome and the file is committed.
    Writer writer(archive, handle, entries, progress);
    for (const PackEntry& entry : entries) writer.Add(entry);
    writer.Close();
  }
  sys::Status written;
  if (output.Removed()) written = file.Write(kEmptyArchive);
  if (written) written = file.Commit();
  if (!written) throw ZipError(ErrorKind::Write, archive, {}, written.Error());
}

QList<PackEntry> FolderEntries(const QString& folder, const QString& prefix, bool recursive) {
  const QFileInfo info(folder);
  // QDir lists a folder it cannot read as an empty one, which would silently pack nothing; hence
  // the test beforehand.
  if (!info.isDir() || !info.isReadable() || !info.isExecutable())
    throw ZipError(ErrorKind::Source, {}, {}, QStringLiteral("cannot read the folder %1").arg(folder));
  QList<PackEntry> entries;
  const QFileInfoList items = QDir(folder).entryInfoList(
      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::DirsLast);
  for (const QFileInfo& item : items) {
    if (item.isDir()) {
      // isDir follows links, so a link to a folder has to be asked for separately. Skipping it
      // also keeps a link to a parent folder from recursing without end.
      if (!recursive || item.isSymLink()) continue;
      const QString name = prefix + item.fileName() + QLatin1Char('/');
      entries.append(PackEntry{name, EntryKind::Folder, {}, {}, NameCode::Utf8});
      entries.append(FolderEntries(item.filePath(), name, true));
    } else if (item.isFile()) {
      entries.append(PackEntry{prefix + item.fileName(), EntryKind::File, item.filePath(), {}, NameCode::Utf8});
    }
  }
  return entries;
}

}  // namespace zip
