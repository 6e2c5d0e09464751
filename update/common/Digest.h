#pragma once
// Digests of update packages: MD5 as the file lists give it, and SHA-256 when a list gives that
// too. Both are computed on threads of their own, so that neither the transfer that feeds them nor
// a window waits for the slower one.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace update {

struct TFileDigests {
  QString Md5;     // 32 upper-case hexadecimal digits
  QString Sha256;  // 64 upper-case hexadecimal digits
};

// The MD5 of the file's bytes as 32 upper-case hexadecimal digits; empty when the file does not
// exist or cannot be read.
QString FileMD5Text(const QString& file);
// Both digests of the file, read once per digest on two threads; nothing when it cannot be read.
std::optional<TFileDigests> FileDigests(const QString& file);

// True when the expected MD5 is empty or equals the actual one, and the expected SHA-256 is empty or
// equals the actual one; letters compare without regard to case.
bool DigestsMatch(const TFileDigests& actual, const QString& md5, const QString& sha256);
// The same for a file; a missing file never matches.
bool FileDigestMatches(const QString& file, const QString& md5, const QString& sha256 = {});

// Digests of bytes as they arrive. Add hands the bytes to the two digest threads and returns at
// once; Pending says how many bytes they have not taken yet, so a reader can wait before it hands
// over more. Finish waits for both.
class DigestStream {
 public:
  DigestStream();
  ~DigestStream();
  DigestStream(const DigestStream&) = delete;
  DigestStream& operator=(const DigestStream&) = delete;

  void Add(const QByteArray& bytes);
  qint64 Pending() const;
  TFileDigests Finish();

 private:
  class Worker;
  std::unique_ptr<Worker> md5_, sha256_;
};

// Digests computed from a file's bytes as they were written, kept with the file's identity (device,
// inode, size, modification and change times): a check of the same unchanged file needs no second
// reading. Any write to the file changes its identity.
void RememberDigests(const QString& file, const TFileDigests& digests);
std::optional<TFileDigests> RememberedDigests(const QString& file);

}  // namespace update
