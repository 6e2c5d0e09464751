#pragma once
// DES (electronic codebook) on 8-bit texts. Used to scramble stored texts so that they are not
// readable at a glance; with a key built into the program this is obfuscation, not protection.
#include <QByteArray>
#include <QString>

// The key is padded with NUL bytes to 8 and its first 8 bytes are used; the data is padded with
// NUL bytes to a multiple of 8. Throws std::invalid_argument "Error: the last char is NULL char."
// when the data ends with a NUL byte (it could not be told from the padding).
QByteArray DesEncryptText(const QByteArray& data, const QByteArray& key);
// A trailing incomplete block is dropped; trailing NUL bytes of the result are removed.
QByteArray DesDecryptText(const QByteArray& data, const QByteArray& key);
// Encrypted bytes as upper-case hexadecimal digits.
QString DesEncryptToHex(const QByteArray& data, const QByteArray& key);
// Each pair of hexadecimal digits is one byte (a trailing single digit is ignored), then decrypted.
QByteArray DesDecryptFromHex(const QString& hex, const QByteArray& key);
// The value of a text of hexadecimal digits (any case). Throws std::invalid_argument
// "Error: not a Hex String" for any other character.
int HexPairToByte(const QString& text);

// One 64-bit block with a 64-bit key, as FIPS 46-3 defines it (bit 1 is the most significant).
quint64 DesEncryptBlock(quint64 block, quint64 key);
quint64 DesDecryptBlock(quint64 block, quint64 key);
