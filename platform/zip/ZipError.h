#pragma once
// Errors of packing and unpacking archives. The text names the archive and, where one is at fault,
// the entry.
#include <QString>
#include <stdexcept>

namespace zip {

enum class ErrorKind {
  Argument,  // a path or value the caller gave is missing or unusable
  Open,      // the archive cannot be opened or is no zip archive
  Refused,   // an entry would land outside the target folder or is no plain file or folder
  Limit,     // too many entries or bytes, an entry that claims to unpack to far more than it takes,
             // or one that unpacks to more than it claims
  Space,     // what the archive unpacks to does not fit on the target's disk with room to spare
  Exists,    // a file of the archive is already in the target and may not be replaced
  Read,      // an entry's data is damaged or cannot be read
  Write,     // the target cannot be written
  Source,    // a file to pack cannot be read
  Busy,      // the database to pack is in the middle of a write
};

class ZipError : public std::runtime_error {
 public:
  ZipError(ErrorKind kind, const QString& archive, const QString& entry, const QString& message);
  ErrorKind Kind() const { return kind_; }
  const QString& Archive() const { return archive_; }
  const QString& Entry() const { return entry_; }
  const QString& Message() const { return message_; }
  // `<archive>: entry "<entry>": <message>`, leaving out the parts that are empty.
  QString Text() const;

 private:
  ErrorKind kind_;
  QString archive_;
  QString entry_;
  QString message_;
};

}  // namespace zip
