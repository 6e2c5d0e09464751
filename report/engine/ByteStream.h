/*
 * Appends fields to a byte array and reads them back by moving a position forward through it, or
 * through a window of it. Nothing in the bytes tells one field from another, so both sides must
 * follow the same sequence and types. Numbers and fonts are copied as they lie in memory.
 */
#pragma once
// Little-endian reading and writing of the template file's fields. The reader checks every count
// against the bytes left before it reads or allocates, and throws FormatError past the end.
#include "platform/paint/LogFont.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <stdexcept>

namespace report {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteWriter {
 public:
  void Int32(int32_t v) { Raw(&v, 4); }
  void UInt32(uint32_t v) { Raw(&v, 4); }
  void Int64(int64_t v) { Raw(&v, 8); }
  void Byte(bool v) { bytes_.append(char(v ? 1 : 0)); }
  void Double(double v) { Raw(&v, 8); }
  // The count is in UTF-16 units, without a terminator: "ab" takes 4 bytes for the count and 4 for
  // the text.
  void Text(const QString& text) {
    Int32(int32_t(text.size()));
    Raw(text.utf16(), size_t(text.size()) * 2);
  }
  void Font(const paint::LOGFONTW& font) { Raw(&font, sizeof font); }
  void Bytes(const QByteArray& data) { bytes_.append(data); }
  // The leading byte count lets a reader step over the content without understanding it.
  void Block(const QByteArray& content) {
    Int32(int32_t(content.size()));
    bytes_.append(content);
  }
  const QByteArray& Data() const { return bytes_; }
  qsizetype Size() const { return bytes_.size(); }

 private:
  void Raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), qsizetype(size)); }
  QByteArray bytes_;
};

class ByteReader {
 public:
  // Both bounds are offsets from the start of data, and a negative end means all of it.
  ByteReader(const QByteArray& data, qsizetype begin = 0, qsizetype end = -1)
      : data_(data), pos_(begin), end_(end < 0 ? data.size() : end) {
    if (begin < 0 || begin > end_ || end_ > data.size()) throw FormatError("block outside the file");
  }
  int32_t Int32() { return Get<int32_t>(); }
  uint32_t UInt32() { return Get<uint32_t>(); }
  int64_t Int64() { return Get<int64_t>(); }
  bool Byte() { return Get<uint8_t>() != 0; }
  double Double() { return Get<double>(); }
  // A count of items of itemSize bytes that must all fit in what is left.
  int32_t Count(qsizetype itemSize) {
    const int32_t n = Int32();
    // Dividing what is left avoids an overflow that multiplying the count could cause. With 10
    // bytes left and items of 4, a count of 2 passes and 3 throws.
    if (n < 0 || (itemSize > 0 && qsizetype(n) > Left() / itemSize)) throw FormatError("count past the end");
    return n;
  }
  QString Text() {
    // Count has already proved that the text fits, so the copy needs no check of its own.
    const int32_t n = Count(2);
    QString text(n, Qt::Uninitialized);
    std::memcpy(text.data(), data_.constData() + pos_, size_t(n) * 2);
    pos_ += qsizetype(n) * 2;
    return text;
  }
  QByteArray AnsiText() {
    const int32_t n = Count(1);
    return Bytes(n);
  }
  paint::LOGFONTW Font() { return Get<paint::LOGFONTW>(); }
  QByteArray Bytes(qsizetype n) {
    if (n < 0 || n > Left()) throw FormatError("data past the end");
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
  }
  void Skip(qsizetype n) {
    if (n < 0 || n > Left()) throw FormatError("skip past the end");
    pos_ += n;
  }
  qsizetype Left() const { return end_ - pos_; }
  qsizetype Pos() const { return pos_; }

 private:
  template <class T>
  T Get() {
    if (qsizetype(sizeof(T)) > Left()) throw FormatError("field past the end");
    T v;
    // Fields can start at any offset, so the bytes are copied out instead of being read through a
    // cast pointer.
    std::memcpy(&v, data_.constData() + pos_, sizeof(T));
    pos_ += qsizetype(sizeof(T));
    return v;
  }
  // Held by reference: the array must outlive the reader and not shrink while it is in use.
  const QByteArray& data_;
  qsizetype pos_;
  qsizetype end_;
};

}  // namespace report
