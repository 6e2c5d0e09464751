#pragma once
// Primitives of the pricing-project members: little-endian int32, double and byte, and texts as
// an int32 byte count followed by GBK bytes. The reader never reads past its member, and a count
// read from a file is checked against what the member can still hold before anything is made.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace gcfx {

// A member that cannot be read; its message is the text the readers log or show.
class StreamError : public std::runtime_error {
 public:
  explicit StreamError(const QString& message);
  QString Message() const;
};

extern const char* const kStreamErrorText;         // 读取数据流错。
extern const char* const kStreamOverrunText;       // 读取数据流错。欲获取的数据超过流的长度。

class ByteReader {
 public:
  explicit ByteReader(const QByteArray& bytes) : bytes_(bytes) {}

  qint32 Int32();
  double Double();
  quint8 Byte();
  QString Text();
  // A count of records each at least minBytes long; a negative count reads as none, as the loops
  // over it run no time, and more than the rest of the member can hold is the stream error.
  qint32 Count(qint64 minBytes);

  qint64 Pos() const { return pos_; }
  qint64 Size() const { return bytes_.size(); }
  qint64 Remaining() const { return bytes_.size() - pos_; }
  void Seek(qint64 pos);

 private:
  const char* Take(qint64 n);
  const QByteArray bytes_;  // shared, not copied
  qint64 pos_ = 0;
};

class ByteWriter {
 public:
  void Int32(qint32 value);
  void Double(double value);
  void Byte(quint8 value);
  void Text(const QString& text);
  void PatchInt32(qint64 pos, qint32 value);

  qint64 Pos() const { return bytes_.size(); }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

}  // namespace gcfx
