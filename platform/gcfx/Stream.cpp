#include "platform/gcfx/Stream.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/rtl/Gbk.h"

namespace gcfx {

const char* const kStreamErrorText = "读取数据流错。";
const char* const kStreamOverrunText = "读取数据流错。欲获取的数据超过流的长度。";

StreamError::StreamError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString StreamError::Message() const { return QString::fromUtf8(what()); }

const char* ByteReader::Take(qint64 n) {
  if (n < 0 || n > Remaining()) throw StreamError(QString::fromUtf8(kStreamOverrunText));
  const char* at = bytes_.constData() + pos_;
  pos_ += n;
  return at;
}

qint32 ByteReader::Int32() {
  if (Remaining() < 4) throw StreamError(QString::fromUtf8(kStreamErrorText));
  return qFromLittleEndian<qint32>(Take(4));
}

double ByteReader::Double() {
  if (Remaining() < 8) throw StreamError(QString::fromUtf8(kStreamErrorText));
  const quint64 bits = qFromLittleEndian<quint64>(Take(8));
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

quint8 ByteReader::Byte() {
  if (Remaining() < 1) throw StreamError(QString::fromUtf8(kStreamErrorText));
  return quint8(*Take(1));
}

QString ByteReader::Text() {
  if (Remaining() < 4) throw StreamError(QString::fromUtf8(kStreamErrorText));
  const qint32 count = qFromLittleEndian<qint32>(Take(4));
  if (count < 0) throw StreamError(QString::fromUtf8(kStreamErrorText));
  if (count == 0) return QString();
  const char* at = Take(count);
  // Most cells are numbers and codes: bytes below 0x80 are the same characters in GBK, so such a
  // text needs no converter.
  if (std::all_of(at, at + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(at, count);
  return rtl::FromGbk(QByteArray::fromRawData(at, count));
}

qint32 ByteReader::Count(qint64 minBytes) {
  const qint32 count = Int32();
  if (count <= 0) return 0;
  if (qint64(count) * minBytes > Remaining()) throw StreamError(QString::fromUtf8(kStreamOverrunText));
  return count;
}

void ByteReader::Seek(qint64 pos) {
  if (pos < 0 || pos > Size()) throw StreamError(QString::fromUtf8(kStreamOverrunText));
  pos_ = pos;
}

void ByteWriter::Int32(qint32 value) {
  char raw[4];
  qToLittleEndian(value, raw);
  bytes_.append(raw, 4);
}

void ByteWriter::Double(double value) {
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  char raw[8];
  qToLittleEndian(bits, raw);
  bytes_.append(raw, 8);
}

void ByteWriter::Byte(quint8 value) { bytes_.append(char(value)); }

void ByteWriter::Text(const QString& text) {
  const QByteArray gbk = rtl::ToGbk(text);
  Int32(qint32(gbk.size()));
  bytes_.append(gbk);
}

void ByteWriter::PatchInt32(qint64 pos, qint32 value) { qToLittleEndian(value, bytes_.data() + pos); }

}  // namespace gcfx
