/*
 * Encodes and decodes Base64 and makes hexadecimal MD5 digests. Encoding leaves the alphabet work
 * to Qt and only adds line breaks, while decoding uses its own table and loop, shared by byte and
 * UTF-16 input. The GBK digest converts the text first and then takes the byte route.
 */
#include "platform/rtl/Encoding.h"

#include "platform/rtl/Gbk.h"

#include <QCryptographicHash>

#include <array>

namespace rtl {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;

const std::array<qint8, 256>& DecodeTable() {
  static const std::array<qint8, 256> table = [] {
    std::array<qint8, 256> t;
    // -1 marks a character outside the alphabet; Decode skips on any negative entry.
    t.fill(-1);
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = qint8(i);
    return t;
  }();
  return table;
}

template <typename Unit>
QByteArray Decode(const Unit* data, qsizetype size) {
  const auto& table = DecodeTable();
  QByteArray out;
  out.reserve(size * 3 / 4 + 3);
  quint32 group = 0;
  int count = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const auto unit = static_cast<quint32>(data[i]);
    // Must come before the lookup: a UTF-16 unit can exceed the 256 entries of the table.
    if (unit > 255) continue;
    const qint8 v = table[unit];
    if (v < 0) continue;
    group = (group << 6) | quint32(v);
    if (++count == 4) {
      out.append(char(group >> 16));
      out.append(char(group >> 8));
      out.append(char(group));
      group = 0;
      count = 0;
    }
  }
  // Two letters hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes and 2 spare
  // bits. "TWE=" leaves three letters and gives "Ma".
  if (count == 2) {
    out.append(char(group >> 4));
  } else if (count == 3) {
    out.append(char(group >> 10));
    out.append(char(group >> 2));
  }
  return out;
}

}  // namespace

QByteArray Base64Encode(const QByteArray& bytes) {
  const QByteArray plain = bytes.toBase64();
  if (plain.size() <= kLineLength) return plain;
  QByteArray out;
  out.reserve(plain.size() + plain.size() / kLineLength * 2);
  for (qsizetype i = 0; i < plain.size(); i += kLineLength) {
    // Written before each line but the first, so 57 bytes give one line of 76 characters and 58
    // bytes give a second line of 4.
    if (i > 0) out.append("\r\n");
    out.append(plain.mid(i, kLineLength));
  }
  return out;
}

QByteArray Base64Decode(const QByteArray& text) {
  return Decode(reinterpret_cast<const unsigned char*>(text.constData()), text.size());
}

QByteArray Base64Decode(const QString& text) { return Decode(text.utf16(), text.size()); }

QString Md5Hex(const QByteArray& bytes, HexCase letterCase) {
  const QString hex =
      QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
  return letterCase == HexCase::Upper ? hex.toUpper() : hex;
}

QString Md5HexGbk(const QString& text, HexCase letterCase) { return Md5Hex(ToGbk(text), letterCase); }

}  // namespace rtl
