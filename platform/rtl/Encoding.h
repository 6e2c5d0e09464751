#pragma once
// Base64 of the exchange files and MD5 digests.
#include <QByteArray>
#include <QString>

namespace rtl {

// Standard alphabet, "=" padding, CR LF after every full line of 76 characters when more
// follows (no line break at the end).
QByteArray Base64Encode(const QByteArray& bytes);
// Every character outside the alphabet (line breaks, blanks, "=", anything else) is skipped;
// a last group of one character carries no byte and is dropped.
QByteArray Base64Decode(const QByteArray& text);
QByteArray Base64Decode(const QString& text);

enum class HexCase { Upper, Lower };

// 32 hexadecimal digits; the program stores and compares upper-case digests.
QString Md5Hex(const QByteArray& bytes, HexCase letterCase = HexCase::Upper);
// The digest of the text's GBK bytes (an unmappable character counts as "?").
QString Md5HexGbk(const QString& text, HexCase letterCase = HexCase::Upper);

}  // namespace rtl
