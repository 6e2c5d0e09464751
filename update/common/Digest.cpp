/*
 * Computes MD5 and SHA-256 digests, from a file on disk or from bytes as they stream past, and
 * remembers finished ones by path. DigestStream puts each block into the queues of two workers,
 * one per algorithm, and its Finish lets both drain before it takes their results. A file check
 * asks the cache first, which answers only while the file's stat data equals what was stored;
 * otherwise the file is read and the result stored. One lock guards the cache for the whole
 * process, while each worker guards its own queue.
 */
#include "update/common/Digest.h"

#include <QFile>
#include <QHash>

#include <openssl/evp.h>
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace update {

namespace {

constexpr qint64 kReadChunk = 1 << 20;

QString Hex(const unsigned char* bytes, unsigned size) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), int(size)).toHex().toUpper());
}

// One digest of OpenSSL's: several times faster than a portable SHA-256.
class Hasher {
 public:
  explicit Hasher(const EVP_MD* md) : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_, md, nullptr); }
  ~Hasher() { EVP_MD_CTX_free(context_); }
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;
  void Add(const char* data, qint64 size) { EVP_DigestUpdate(context_, data, size_t(size)); }
  QString Result() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_DigestFinal_ex(context_, out, &size);
    return Hex(out, size);
  }

 private:
  EVP_MD_CTX* context_;
};

// A negative count is a read error and yields nothing, so a partly read file never gets a digest.
// Zero is the end of the file; an empty file therefore still has a digest.
std::optional<QString> HashFile(const QString& file, const EVP_MD* md) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  Hasher hasher(md);
  QByteArray buffer(kReadChunk, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    hasher.Add(buffer.constData(), n);
  }
  return hasher.Result();
}

bool SameDigest(const QString& actual, const QString& expected) {
  return expected.trimmed().isEmpty() || actual.compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

struct FileIdentity {
  quint64 device = 0, inode = 0;
  qint64 size = 0, modified = 0, changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The times are joined into nanoseconds, 2 s and 5 ns giving 2000000005, so that two writes within
// one second can still differ. Anything but a regular file has no identity and is never
// remembered.
std::optional<FileIdentity> IdentityOf(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                      qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

struct Remembered {
  FileIdentity identity;
  TFileDigests digests;
};

std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}
// Callers hold CacheLock for as long as they use the map or an iterator into it.
QHash<QString, Remembered>& Cache() {
  static QHash<QString, Remembered> cache;
  return cache;
}

}  // namespace

// One digest on a thread of its own, fed through a queue.
class DigestStream::Worker {
 public:
  explicit Worker(const EVP_MD* md) : hasher_(md), thread_([this] { Run(); }) {}
  ~Worker() { Stop(); }

  void Add(const QByteArray& bytes) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(bytes);
      pending_ += bytes.size();
    }
    wake_.notify_one();
  }
  qint64 Pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
  }
  QString Finish() {
    Stop();
    return result_;
  }

 private:
  // Runs twice when Finish is followed by the destructor; the second call sees done_ and returns
  // before the join.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      if (done_) return;
      done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void Run() {
    for (;;) {
      QByteArray bytes;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return done_ || !queue_.empty(); });
        // The wait also ends on done_, yet the loop leaves only once the queue is empty, so blocks
        // added before Stop are still hashed.
        if (queue_.empty()) break;
        bytes = std::move(queue_.front());
        queue_.pop_front();
      }
      hasher_.Add(bytes.constData(), bytes.size());
      // Subtracted only after the hashing, so the block being worked on still counts as pending.
      // The lock is not held while hashing, which lets Add return quickly.
      std::lock_guard lock(mutex_);
      pending_ -= bytes.size();
    }
    // Written without the lock: Finish reads it only after joining this thread.
    result_ = hasher_.Result();
  }

  Hasher hasher_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<QByteArray> queue_;
  qint64 pending_ = 0;
  bool done_ = false;
  QString result_;
  // Declared last because members are built in this order: Run starts at once and uses the hasher,
  // the mutex and the queue.
  std::thread thread_;
};

DigestStream::DigestStream()
    : md5_(std::make_unique<Worker>(EVP_md5())), sha256_(std::make_unique<Worker>(EVP_sha256())) {}

DigestStream::~DigestStream() = default;

void DigestStream::Add(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  md5_->Add(bytes);
  sha256_->Add(bytes);
}

// Both queues receive the same blocks, so the slower worker sets the figure: 3 MB and 5 MB waiting
// give 5 MB, not 8.
qint64 DigestStream::Pending() const { return qMax(md5_->Pending(), sha256_->Pending()); }

TFileDigests DigestStream::Finish() { return {md5_->Finish(), sha256_->Finish()}; }

QString FileMD5Text(const QString& file) { return HashFile(file, EVP_md5()).value_or(QString()); }

std::optional<TFileDigests> FileDigests(const QString& file) {
  std::optional<QString> sha256;
  // The thread writes sha256 by reference; it may be read only after the join below.
  std::thread other([&] { sha256 = HashFile(file, EVP_sha256()); });
  const std::optional<QString> md5 = HashFile(file, EVP_md5());
  other.join();
  if (!md5 || !sha256) return std::nullopt;
  return TFileDigests{*md5, *sha256};
}

bool DigestsMatch(const TFileDigests& actual, const QString& md5, const QString& sha256) {
  return SameDigest(actual.Md5, md5) && SameDigest(actual.Sha256, sha256);
}

bool FileDigestMatches(const QString& file, const QString& md5, const QString& sha256) {
  if (const auto remembered = RememberedDigests(file)) return DigestsMatch(*remembered, md5, sha256);
  const auto digests = FileDigests(file);
  if (!digests) return false;
  RememberDigests(file, *digests);
  return DigestsMatch(*digests, md5, sha256);
}

// Call this once the file is completely written, since a later write changes the identity and
// makes the entry useless. A file that has no identity loses its old entry.
void RememberDigests(const QString& file, const TFileDigests& digests) {
  const auto identity = IdentityOf(file);
  std::lock_guard lock(CacheLock());
  if (identity)
    Cache().insert(file, {*identity, digests});
  else
    Cache().remove(file);
}

std::optional<TFileDigests> RememberedDigests(const QString& file) {
  const auto identity = IdentityOf(file);
  std::lock_guard lock(CacheLock());
  const auto found = Cache().constFind(file);
  if (!identity || found == Cache().cend() || !(found->identity == *identity)) return std::nullopt;
  return found->digests;
}

}  // namespace update
