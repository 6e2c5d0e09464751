/*
 * Reads a zip archive, judges it as a whole and then unpacks it into a target folder, or just
 * lists its names. Run collects the entries in entries_, checks their ratios, the free space and
 * what already lies in the target, and starts writing only then; later steps rely on what earlier
 * ones accepted. Folders are entered part by part through descriptors that follow no link, and a
 * file is written under a temporary name and then renamed into place. Failures are thrown as
 * ZipError, so a false result means only that the caller cancelled.
 */
#include "platform/zip/Unpack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/zip/EntryPath.h"
#include "platform/zip/LibZip.h"
#include "platform/zip/ZipError.h"

namespace zip {

namespace {

constexpr size_t kBufferBytes = 256 * 1024;

// The test subtracts instead of adding, so it cannot wrap itself: with b = 10, an a above
// UINT64_MAX - 10 gives UINT64_MAX.
quint64 SaturatingSum(quint64 a, quint64 b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray Native(const QString& part) { return QFile::encodeName(part); }

// Owns one file descriptor, with -1 for none. A move leaves -1 behind, so that two objects never
// close the same number, which the system may have given out again by then.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    // Without this test a move onto itself would close the descriptor it is meant to keep.
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // The result of close, which reports a write the disk did not take.
  int Close() { return ::close(std::exchange(fd_, -1)); }
  void Reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

struct ArchiveCloser {
  // Discarding frees the handle without trying to write, which suits an archive opened read-only.
  void operator()(lz::zip_t* archive) const { lz::zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<lz::zip_t, ArchiveCloser>;

struct Entry {
  lz::zip_uint64_t Index = 0;
  QString Name;  // as decoded, for the messages
  EntryPath Path;  // where it lands below the target folder
  qint64 ClaimedSize = -1;  // -1: the archive does not say
  qint64 PackedSize = -1;   // as claimed, likewise
};

// The three readers accept unaligned addresses and give the same value on a host of either byte
// order, as zip fields are little-endian and packed without gaps.
quint16 Le16(const char* at) { return qFromLittleEndian<quint16>(at); }
quint32 Le32(const char* at) { return qFromLittleEndian<quint32>(at); }
quint64 Le64(const char* at) { return qFromLittleEndian<quint64>(at); }

class Unpacker {
 public:
  Unpacker(const QString& archive, const QString& folder, const UnpackOptions& options)
      : archivePath_(archive), folder_(folder), options_(options) {}

  bool Run() {
    if (folder_.isEmpty()) Fail(ErrorKind::Argument, {}, QStringLiteral("no target folder was named"));
    List();
    CheckRatios();
    // An entry of unknown size (-1) counts as 0 here, so the bytes unpacked can exceed this total.
    for (const Entry& entry : entries_) claimedTotal_ += quint64(std::max<qint64>(entry.ClaimedSize, 0));
    CheckRoom();
    OpenTarget();
    CheckPlaces();
    // A cancel ends the loop at once; the files renamed into place before it stay there.
    for (const Entry& entry : entries_)
      if (!Write(entry)) return false;
    return true;
  }

  // Goes through the same listing and refusals as Run but touches no target folder. The names
  // include those that Select would leave out.
  QStringList Names() {
    List();
    return names_;
  }

 private:
  [[noreturn]] void Fail(ErrorKind kind, const QString& entry, const QString& message) const {
    throw ZipError(kind, archivePath_, entry, message);
  }

  // The order counts: CheckRawNames relies on libzip having accepted the archive, and ListEntries
  // reads names through libzip, where a NUL no longer shows.
  void List() {
    if (archivePath_.isEmpty()) Fail(ErrorKind::Argument, {}, QStringLiteral("no archive was named"));
    Open();
    CheckRawNames();
    ListEntries();
  }

  void Open() {
    // The size of a missing file is 0, so with an offset of 0 it passes this test and libzip
    // reports what is wrong.
    const qint64 size = QFileInfo(archivePath_).size();
    if (options_.Offset < 0 || options_.Offset > size)
      Fail(ErrorKind::Open, {}, QStringLiteral("the file is shorter than the %1 bytes before its archive").arg(options_.Offset));
    lz::zip_error_t error;
    lz::zip_error_init(&error);
    // Over the file's range, so that an archive behind a header is read where it lies.
    lz::zip_source_t* source = lz::zip_source_file_create(QFile::encodeName(archivePath_).constData(),
                                                          lz::zip_uint64_t(options_.Offset), -1, &error);
    if (source) {
      archive_.reset(lz::zip_open_from_source(source, ZIP_RDONLY, &error));
      // A successful open takes the source over; a failed one leaves it with us.
      if (!archive_) lz::zip_source_free(source);
    }
    if (!archive_) {
      // The text is copied before zip_error_fini, which may free the string it comes from.
      const QString text = QString::fromLocal8Bit(lz::zip_error_strerror(&error));
      lz::zip_error_fini(&error);
      Fail(ErrorKind::Open, {}, QStringLiteral("cannot be opened as a zip archive: ") + text);
    }
    lz::zip_error_fini(&error);
  }

  // libzip turns a NUL inside a stored name into a blank, so a name that hides one is found in the
  // central directory itself. What libzip opened is well-formed enough to walk; a record that does
  // not read ends the walk.
  void CheckRawNames() {
    QFile file(archivePath_);
    if (!file.open(QIODevice::ReadOnly)) Fail(ErrorKind::Open, {}, file.errorString());
    const qint64 base = options_.Offset;
    const qint64 length = file.size() - base;
    // The end record takes 22 bytes and may be followed by a comment of up to 0xFFFF, so it begins
    // within this tail. A shorter file is read whole.
    const qint64 tailSize = std::min<qint64>(length, 22 + 0xFFFF);
    if (!file.seek(base + length - tailSize)) return;
    const QByteArray tail = file.read(tailSize);
    const qsizetype end = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (end < 0 || end + 22 > tail.size()) return;
    // The end record holds the number of entries at byte 10 and the offset of the central
    // directory at byte 16.
    quint64 count = Le16(tail.constData() + end + 10);
    quint64 offset = Le32(tail.constData() + end + 16);
    // A field filled with ones says that the real value is in the zip64 record. The 20-byte
    // locator right before the end record gives that record's offset at its byte 8.
    if ((count == 0xFFFF || offset == 0xFFFFFFFF) && end >= 20 &&
        tail.mid(end - 20, 4) == QByteArrayLiteral("PK\x06\x07")) {
      const quint64 record = Le64(tail.constData() + end - 20 + 8);
      // The offset is compared as unsigned before the cast, so a huge value cannot turn into a
      // negative position.
      if (record > quint64(length) || !file.seek(base + qint64(record))) return;
      const QByteArray zip64 = file.read(56);
      if (zip64.size() < 56 || !zip64.startsWith(QByteArrayLiteral("PK\x06\x06"))) return;
      count = Le64(zip64.constData() + 32);
      offset = Le64(zip64.constData() + 48);
    }
    // The count is only a claim; the walk also ends when the offset reaches the end of the file,
    // and each turn moves it on by at least 46.
    for (quint64 i = 0; i < count && offset < quint64(length); ++i) {
      if (!file.seek(base + qint64(offset))) return;
      const QByteArray header = file.read(46);
      if (header.size() < 46 || !header.startsWith(QByteArrayLiteral("PK\x01\x02"))) return;
      const int nameLength = Le16(header.constData() + 28);
      const QByteArray name = file.read(nameLength);
      if (name.contains('\0'))
        Fail(ErrorKind::Refused, DecodeEntryName(name.left(name.indexOf('\0')), false) + QStringLiteral("..."),
             QStringLiteral("the name holds a NUL character"));
      // The name is followed by an extra field and a comment, whose lengths are at 30 and 32. A
      // header at 5000 with a 10-byte name and neither of them puts the next one at 5056.
      offset += 46 + quint64(nameLength) + Le16(header.constData() + 30) + Le16(header.constData() + 32);
    }
  }

  QString LibraryError() const { return QString::fromLocal8Bit(lz::zip_strerror(archive_.get())); }

  // Names, kinds and claimed sizes of every entry, before anything is written.
  void ListEntries() {
    const lz::zip_int64_t count = lz::zip_get_num_entries(archive_.get(), 0);
    if (count < 0) Fail(ErrorKind::Open, {}, LibraryError());
    const UnpackLimits& limits = options_.Limits;
    // Tested before the reserve below, so the archive's count cannot ask for more memory than the
    // limit allows.
    if (quint64(count) > limits.MaxEntries)
      Fail(ErrorKind::Limit, {}, QStringLiteral("the archive holds %1 entries, more than the %2 that are unpacked")
                                     .arg(count)
                                     .arg(limits.MaxEntries));
    quint64 claimed = 0;
    entries_.reserve(qsizetype(count));
    for (lz::zip_uint64_t index = 0; index < lz::zip_uint64_t(count); ++index) {
      Entry entry;
      entry.Index = index;
      const char* stored = lz::zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
      if (!stored) Fail(ErrorKind::Read, QStringLiteral("#%1").arg(index), LibraryError());
      // The strict reading keeps the bytes of a name marked UTF-8 (and of plain ASCII) and
      // converts any other.
      const char* strict = lz::zip_get_name(archive_.get(), index, ZIP_FL_ENC_STRICT);
      // Equal bytes mean marked UTF-8 or plain ASCII, which reads the same in both encodings. An
      // unmarked GBK name comes back converted, differs from the stored bytes and is decoded as
      // GBK.
      const bool utf8 = strict && std::strcmp(stored, strict) == 0;
      entry.Name = DecodeEntryName(QByteArray(stored), utf8);

      sys::Result<EntryPath> path = ParseEntryPath(entry.Name);
      if (!path) Fail(ErrorKind::Refused, entry.Name, path.Error());
      entry.Path = std::move(path).Value();

      lz::zip_uint8_t system = 0;
      lz::zip_uint32_t attributes = 0;
      if (lz::zip_file_get_external_attributes(archive_.get(), index, 0, &system, &attributes) != 0)
        Fail(ErrorKind::Read, entry.Name, LibraryError());
      if (system == ZIP_OPSYS_UNIX) {
        // The upper half of the attributes is the Unix mode. A type of 0 means that none was
        // recorded; such an entry is taken for what its name says.
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        if (type == S_IFLNK) Fail(ErrorKind::Refused, entry.Name, QStringLiteral("the entry is a link"));
        // A folder may be marked by its mode alone, without a "/" at the end of its name.
        if (type == S_IFDIR) entry.Path.IsFolder = true;
        else if (type != 0 && type != S_IFREG)
          Fail(ErrorKind::Refused, entry.Name, QStringLiteral("the entry is no plain file or folder"));
      }
      names_ << entry.Name;
      if (entry.Path.IsFolder && entry.Path.Parts.isEmpty()) continue;  // the target folder itself
      // The checks of name, kind and encryption hold for unselected entries too; those of method
      // and size apply only to selected files.
      const bool selected = !options_.Select || options_.Select(entry.Name);

      lz::zip_stat_t stat;
      lz::zip_stat_init(&stat);
      if (lz::zip_stat_index(archive_.get(), index, 0, &stat) != 0) Fail(ErrorKind::Read, entry.Name, LibraryError());
      if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        Fail(ErrorKind::Refused, entry.Name, QStringLiteral("the entry is encrypted"));
      if (!entry.Path.IsFolder && selected) {
        if ((stat.valid & ZIP_STAT_COMP_METHOD) && !lz::zip_compression_method_supported(stat.comp_method, 0))
          Fail(ErrorKind::Read, entry.Name,
               QStringLiteral("the entry is packed with a method that cannot be read (%1)").arg(stat.comp_method));
        if (stat.valid & ZIP_STAT_COMP_SIZE) entry.PackedSize = qint64(std::min<quint64>(stat.comp_size, quint64(INT64_MAX)));
        if (stat.valid & ZIP_STAT_SIZE) {
          entry.ClaimedSize = qint64(std::min<quint64>(stat.size, quint64(INT64_MAX)));
          // Each size is cut to one above the limit before it is added, so a few huge claims
          // cannot wrap the sum around to a small number.
          claimed += std::min<quint64>(stat.size, limits.MaxTotalBytes + 1);
          if (claimed > limits.MaxTotalBytes) Fail(ErrorKind::Limit, entry.Name, TooLarge());
        }
      }
      if (!selected) continue;
      if (!options_.KeepFolders) {
        if (entry.Path.IsFolder) continue;
        // "docs/a.txt" becomes "a.txt". A file has at least one part, since ParseEntryPath refuses
        // a name without any, so last() has something to return.
        entry.Path.Parts = QStringList{entry.Path.Parts.last()};
      }
      entries_.append(std::move(entry));
    }
  }

  QString TooLarge() const {
    return QStringLiteral("the archive unpacks to more than %1 bytes").arg(options_.Limits.MaxTotalBytes);
  }

  // A large entry that claims to unpack to a thousand times what it takes in the archive is a bomb,
  // not a file of the system's.
  void CheckRatios() const {
    const UnpackLimits& limits = options_.Limits;
    for (const Entry& entry : entries_) {
      // An entry whose sizes are not both known cannot be judged here; WriteFile still holds it to
      // the total limit.
      if (entry.ClaimedSize < 0 || entry.PackedSize < 0 || quint64(entry.ClaimedSize) <= limits.RatioFloor) continue;
      // Dividing the claim avoids an overflow in multiplying the packed size. The division rounds
      // down: at a ratio of 1,000 and 5,000 packed bytes, a claim of 5,000,999 passes and
      // 5,001,000 is refused.
      if (quint64(entry.ClaimedSize) / limits.MaxRatio > quint64(entry.PackedSize))
        Fail(ErrorKind::Limit, entry.Name,
             QStringLiteral("the entry claims to unpack from %1 to %2 bytes, more than %3 times its packed size")
                 .arg(entry.PackedSize)
                 .arg(entry.ClaimedSize)
                 .arg(limits.MaxRatio));
    }
  }

  // What the archive claims must fit on the disk of the target folder with room to spare, before
  // anything is made there. The bytes actually written are bounded by the claims as they go.
  void CheckRoom() const {
    QString existing = QFileInfo(folder_).absoluteFilePath();
    // The target may not exist yet, so the nearest folder above it that does is asked: for
    // "/data/new/sub" with only "/data" present, that is "/data".
    while (!QFileInfo(existing).isDir() && !QFileInfo(existing).isRoot()) {
      const QString parent = QFileInfo(existing).absolutePath();
      if (parent == existing) break;  // nothing above it to ask: the writes will tell
      existing = parent;
    }
    struct statvfs disk {};
    // A file system that does not say leaves the check to the writes.
    if (::statvfs(QFile::encodeName(existing).constData(), &disk) != 0 || disk.f_frsize == 0) return;
    const quint64 block = disk.f_frsize;
    // The sum starts with the reserve, so one comparison covers both. With blocks of 4096 bytes, a
    // file of 1 byte adds 4096 and one of 4097 adds 8192.
    quint64 needed = options_.Limits.FreeSpaceReserve;
    // Each file takes whole blocks.
    for (const Entry& entry : entries_)
      if (entry.ClaimedSize > 0)
        needed = SaturatingSum(needed, (quint64(entry.ClaimedSize) + block - 1) / block * block);
    // f_bavail counts the blocks open to ordinary users, without those kept for root.
    const quint64 free = quint64(disk.f_bavail) * block;
    if (needed > free)
      Fail(ErrorKind::Space, {},
           QStringLiteral("the archive unpacks to %1 bytes, and the disk of the target folder has %2 bytes free, "
                          "of which %3 must stay free")
               .arg(claimedTotal_)
               .arg(free)
               .arg(options_.Limits.FreeSpaceReserve));
  }

  void OpenTarget() {
    if (!QDir().mkpath(folder_))
      Fail(ErrorKind::Write, {}, QStringLiteral("cannot make the target folder %1").arg(folder_));
    // From here on the target is reached through this descriptor, so renaming the folder's path
    // meanwhile does not send entries elsewhere.
    root_ = Descriptor(::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root_.Valid())
      Fail(ErrorKind::Write, {}, QStringLiteral("cannot open the target folder %1: %2").arg(folder_, SystemText(errno)));
  }

  // What lies in the target already must let every entry land where it belongs.
  void CheckPlaces() {
    QHash<QString, bool> checked;  // path below the target -> whether it exists (as a folder)
    for (const Entry& entry : entries_) {
      const QStringList& parts = entry.Path.Parts;
      QString below;
      for (qsizetype i = 0; i < parts.size(); ++i) {
        below += (i ? QStringLiteral("/") : QString()) + parts[i];
        // A part is a folder when another part follows it, or when the entry itself is one.
        const bool folder = i + 1 < parts.size() || entry.Path.IsFolder;
        const auto known = checked.constFind(below);
        if (known != checked.cend()) {
          // With "a" missing, "a/b/c.txt" stores a = false and stops; a later "a/d.txt" stops at
          // the same part without asking the disk.
          if (!known.value()) break;  // nothing below a missing folder exists
          continue;
        }
        struct stat st {};
        // The flag spares only the last part from being followed. The parts before it were found
        // to be real folders in earlier turns of this loop.
        if (::fstatat(root_.Get(), Native(below).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
          if (errno != ENOENT) Fail(ErrorKind::Write, entry.Name, QStringLiteral("%1: %2").arg(below, SystemText(errno)));
          checked.insert(below, false);
          break;
        }
        if (S_ISLNK(st.st_mode))
          Fail(ErrorKind::Refused, entry.Name, QStringLiteral("\"%1\" in the target folder is a link").arg(below));
        if (folder) {
          if (!S_ISDIR(st.st_mode))
            Fail(ErrorKind::Write, entry.Name, QStringLiteral("\"%1\" in the target folder is no folder").arg(below));
          checked.insert(below, true);
          continue;
        }
        if (S_ISDIR(st.st_mode))
          Fail(ErrorKind::Write, entry.Name, QStringLiteral("\"%1\" in the target folder is a folder").arg(below));
        if (!S_ISREG(st.st_mode))
          Fail(ErrorKind::Refused, entry.Name, QStringLiteral("\"%1\" in the target folder is no plain file").arg(below));
        // With AskOverwrite set, an existing file is no failure yet; Write puts the question when
        // its turn comes.
        if (!options_.Overwrite && !options_.AskOverwrite)
          Fail(ErrorKind::Exists, entry.Name, QStringLiteral("the file is in the target folder already"));
      }
    }
  }

  // The folder of `count` leading parts, made where missing and entered without following a link.
  int EnterFolder(const Entry& entry, qsizetype count) {
    // The descriptor returned is borrowed, not to be closed by the caller, and holds only until
    // another folder is entered.
    if (count == 0) return root_.Get();
    const QStringList folders = entry.Path.Parts.mid(0, count);
    // Entries of one folder often follow each other, so the folder entered last is kept open and
    // the walk is skipped.
    if (folders == openFolders_ && openFolder_.Valid()) return openFolder_.Get();
    openFolder_.Reset();
    Descriptor current;
    int at = root_.Get();
    QString below;
    for (const QString& part : folders) {
      below += (below.isEmpty() ? QString() : QStringLiteral("/")) + part;
      const QByteArray name = Native(part);
      // EEXIST is the usual case of a folder already there. Whether it really is a folder and not
      // a link is settled by the openat below.
      if (::mkdirat(at, name.constData(), 0777) != 0 && errno != EEXIST)
        Fail(ErrorKind::Write, entry.Name, QStringLiteral("cannot make the folder \"%1\": %2").arg(below, SystemText(errno)));
      Descriptor next(::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next.Valid()) {
        // Kept aside because the fstatat below may overwrite errno.
        const int error = errno;
        struct stat st {};
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
          Fail(ErrorKind::Refused, entry.Name, QStringLiteral("\"%1\" in the target folder is a link").arg(below));
        Fail(ErrorKind::Write, entry.Name, QStringLiteral("cannot open the folder \"%1\": %2").arg(below, SystemText(error)));
      }
      // The assignment closes the parent, which is no longer needed once its child is open; at
      // then has to move to the child.
      current = std::move(next);
      at = current.Get();
    }
    // Remembered only after the whole walk succeeded, so the list of parts and the open descriptor
    // belong together.
    openFolders_ = folders;
    openFolder_ = std::move(current);
    return openFolder_.Get();
  }

  bool Write(const Entry& entry) {
    const QStringList& parts = entry.Path.Parts;
    if (entry.Path.IsFolder) {
      EnterFolder(entry, parts.size());
      return true;
    }
    // For a file directly below the target the count is 0, which gives the root descriptor.
    const int folder = EnterFolder(entry, parts.size() - 1);
    const QByteArray name = Native(parts.last());
    if (options_.AskOverwrite) {
      struct stat existing {};
      // Asked about what is there now, which includes a file that an earlier entry of this archive
      // has just put in place.
      if (::fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        const QString path = QDir(folder_).filePath(parts.join(QLatin1Char('/')));
        switch (options_.AskOverwrite(path)) {
          case ExistingFile::Replace: break;
          case ExistingFile::Skip: return true;
          case ExistingFile::Cancel: return false;
        }
      }
    }
    Report(entry.Name, 0);
    WriteFile(entry, folder, name);
    return true;
  }

  void Report(const QString& name, quint64 written) {
    if (!options_.Progress) return;
    UnpackProgress progress;
    progress.Entry = name;
    progress.TotalBytes = claimedTotal_;
    // A file that claims no bytes counts as complete. Otherwise 64 of 256 bytes give 25 percent,
    // and the cap covers sizes the archive did not state.
    progress.FilePercent = current_ > 0 ? std::min(100.0, 100.0 * double(written) / double(current_)) : 100.0;
    progress.TotalPercent =
        claimedTotal_ > 0 ? std::min(100.0, 100.0 * double(unpacked_) / double(claimedTotal_)) : 100.0;
    options_.Progress(progress);
  }

  // A new file beside the entry's place; removed again unless it was renamed onto the place.
  class TempFile {
   public:
    explicit TempFile(int folder) : folder_(folder) {}
    ~TempFile() {
      if (!name_.isEmpty()) ::unlinkat(folder_, name_.constData(), 0);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    int Create() {
      static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
      // Only a name already taken is worth another try; any other error would meet the next name
      // as well. O_EXCL makes the open fail on an existing name, a link included.
      for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = QByteArrayLiteral(".qvunzip-");
        // One less than the array's size, so that the terminating zero is never picked.
        for (int i = 0; i < 8; ++i) name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        const int fd = ::openat(folder_, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
          name_ = name;
          return fd;
        }
        if (errno != EEXIST) return -1;
      }
      // Set again so that the caller, which builds its message from errno, has a reason to show.
      errno = EEXIST;
      return -1;
    }
    const QByteArray& Name() const { return name_; }
    void Release() { name_.clear(); }

   private:
    int folder_;
    QByteArray name_;
  };

  struct FileCloser {
    void operator()(lz::zip_file_t* file) const { lz::zip_fclose(file); }
  };

  void WriteFile(const Entry& entry, int folder, const QByteArray& name) {
    std::unique_ptr<lz::zip_file_t, FileCloser> data(lz::zip_fopen_index(archive_.get(), entry.Index, 0));
    if (!data) Fail(ErrorKind::Read, entry.Name, LibraryError());
    TempFile temp(folder);
    // Declared after temp and so destroyed before it: on a failure the file is closed first and
    // then unlinked.
    Descriptor out(temp.Create());
    if (!out.Valid()) Fail(ErrorKind::Write, entry.Name, QStringLiteral("cannot write a file: ") + SystemText(errno));
    // Allocated for the first file and reused for the ones after it.
    if (buffer_.isEmpty()) buffer_.resize(kBufferBytes);
    current_ = quint64(std::max<qint64>(entry.ClaimedSize, 0));
    quint64 written = 0;
    for (;;) {
      const lz::zip_int64_t read = lz::zip_fread(data.get(), buffer_.data(), lz::zip_uint64_t(buffer_.size()));
      if (read < 0) Fail(ErrorKind::Read, entry.Name, QString::fromLocal8Bit(lz::zip_file_strerror(data.get())));
      if (read == 0) break;
      // The limit is compared by what is left of it. unpacked_ never exceeds the limit, because it
      // grows only after this test, so the subtraction cannot wrap.
      if (quint64(read) > options_.Limits.MaxTotalBytes - unpacked_) Fail(ErrorKind::Limit, entry.Name, TooLarge());
      // libzip reads on past a size that the archive understates; the writer stops there.
      if (entry.ClaimedSize >= 0 && quint64(read) > quint64(entry.ClaimedSize) - written)
        Fail(ErrorKind::Limit, entry.Name,
             QStringLiteral("the entry unpacks to more than the %1 bytes it claims").arg(entry.ClaimedSize));
      unpacked_ += quint64(read);
      written += quint64(read);
      const char* bytes = buffer_.constData();
      lz::zip_int64_t left = read;
      while (left > 0) {
        // A write may take fewer bytes than offered, so the loop goes on with the rest. This inner
        // count is for one call; the outer one is the file's total.
        const ssize_t written = ::write(out.Get(), bytes, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing sets no errno, so it is reported as a full disk instead of
        // being repeated forever.
        if (written <= 0) Fail(ErrorKind::Write, entry.Name, SystemText(written < 0 ? errno : ENOSPC));
        bytes += written;
        left -= written;
      }
      Report(entry.Name, written);
    }
    // Too many bytes were stopped in the loop, so a difference here means too few: a claim of 500
    // with 480 read is a damaged entry.
    if (entry.ClaimedSize >= 0 && quint64(entry.ClaimedSize) != written)
      Fail(ErrorKind::Read, entry.Name,
           QStringLiteral("the entry holds %1 bytes, not the %2 it claims").arg(written).arg(entry.ClaimedSize));
    // A file that is replaced keeps its permissions (program files their execute bits).
    struct stat existing {};
    // Done on the temporary file before the rename, so the new file never stands in place with
    // other permissions than the old one had.
    if (::fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(out.Get(), existing.st_mode & 07777) != 0)
      Fail(ErrorKind::Write, entry.Name, SystemText(errno));
    // Closed before the rename, so that an error reported only on closing still leaves the old
    // file untouched.
    if (out.Close() != 0) Fail(ErrorKind::Write, entry.Name, SystemText(errno));
    // Both names are in the same folder and so on one file system, where the rename replaces an
    // existing file in one step.
    if (::renameat(folder, temp.Name().constData(), folder, name.constData()) != 0)
      Fail(ErrorKind::Write, entry.Name, SystemText(errno));
    // The temporary name is gone after the rename; forgetting it keeps the destructor from
    // unlinking whatever bears that name later.
    temp.Release();
  }

  QString archivePath_;
  QString folder_;
  UnpackOptions options_;
  ArchiveHandle archive_;
  QList<Entry> entries_;
  Descriptor root_;
  // The parts that lead to openFolder_; EnterFolder compares them to tell whether it can be used
  // again.
  QStringList openFolders_;
  Descriptor openFolder_;
  QByteArray buffer_;
  // Bytes of the whole run, counted as they are read and held to MaxTotalBytes, whatever the
  // archive claims.
  quint64 unpacked_ = 0;
  quint64 claimedTotal_ = 0;  // of the entries that are unpacked, for the progress
  quint64 current_ = 0;       // claimed size of the entry being written
  QStringList names_;
};

}  // namespace

bool Unpack(const QString& archive, const QString& folder, const UnpackOptions& options) {
  return Unpacker(archive, folder, options).Run();
}

QStringList ListEntries(const QString& archive, const UnpackOptions& options) {
  // The empty folder does no harm here: only Run asks for a target.
  return Unpacker(archive, QString(), options).Names();
}

}  // namespace zip
