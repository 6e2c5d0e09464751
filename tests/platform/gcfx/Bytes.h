#pragma once
// Member bytes spelt out by hand, so the tests pin the layout and not only what our writer does.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>

#include "platform/rtl/Gbk.h"

namespace gcfx::test {

class Bytes {
 public:
  Bytes& I32(qint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    bytes_.append(raw, 4);
    return *this;
  }
  Bytes& F64(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    bytes_.append(raw, 8);
    return *this;
  }
  Bytes& U8(quint8 v) {
    bytes_.append(char(v));
    return *this;
  }
  Bytes& Str(const QString& text) {
    const QByteArray gbk = rtl::ToGbk(text);
    I32(qint32(gbk.size()));
    bytes_.append(gbk);
    return *this;
  }
  Bytes& Raw(const QByteArray& raw) {
    bytes_.append(raw);
    return *this;
  }
  qint32 Size() const { return qint32(bytes_.size()); }
  operator QByteArray() const { return bytes_; }
  const QByteArray& Get() const { return bytes_; }

 private:
  QByteArray bytes_;
};

}  // namespace gcfx::test
