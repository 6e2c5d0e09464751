#include "app/tools/uDes.h"

#include <array>
#include <stdexcept>

namespace {

// Tables of FIPS 46-3; entries are bit positions counted from 1 at the most significant bit.
constexpr std::array<int, 64> kIP = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                     62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                     57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                     61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::array<int, 64> kFP = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                     38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                     36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                     34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::array<int, 48> kE = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::array<int, 32> kP = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::array<int, 56> kPC1 = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                      10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                      63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                      14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::array<int, 48> kPC2 = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                      23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                      41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                      44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::array<int, 16> kShifts = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr int kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks the table's bits out of a value of inWidth bits into a value of the table's width.
template <size_t N>
quint64 Permute(quint64 value, const std::array<int, N>& table, int inWidth) {
  quint64 out = 0;
  for (int position : table) out = (out << 1) | ((value >> (inWidth - position)) & 1U);
  return out;
}

quint32 Rotate28(quint32 half, int count) {
  return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFFU;
}

std::array<quint64, 16> RoundKeys(quint64 key) {
  const quint64 permuted = Permute(key, kPC1, 64);
  quint32 c = static_cast<quint32>(permuted >> 28) & 0x0FFFFFFFU;
  quint32 d = static_cast<quint32>(permuted) & 0x0FFFFFFFU;
  std::array<quint64, 16> keys{};
  for (int round = 0; round < 16; ++round) {
    c = Rotate28(c, kShifts[round]);
    d = Rotate28(d, kShifts[round]);
    keys[round] = Permute((static_cast<quint64>(c) << 28) | d, kPC2, 56);
  }
  return keys;
}

quint32 Feistel(quint32 right, quint64 roundKey) {
  const quint64 mixed = Permute(right, kE, 32) ^ roundKey;
  quint32 out = 0;
  for (int box = 0; box < 8; ++box) {
    const int six = static_cast<int>((mixed >> (42 - 6 * box)) & 0x3F);
    const int row = ((six & 0x20) >> 4) | (six & 1);
    const int column = (six >> 1) & 0x0F;
    out = (out << 4) | static_cast<quint32>(kS[box][row * 16 + column]);
  }
  return static_cast<quint32>(Permute(out, kP, 32));
}

quint64 Crypt(quint64 block, const std::array<quint64, 16>& keys, bool decrypt) {
  const quint64 permuted = Permute(block, kIP, 64);
  quint32 left = static_cast<quint32>(permuted >> 32);
  quint32 right = static_cast<quint32>(permuted);
  for (int round = 0; round < 16; ++round) {
    const quint64 roundKey = keys[decrypt ? 15 - round : round];
    const quint32 next = left ^ Feistel(right, roundKey);
    left = right;
    right = next;
  }
  // The halves are swapped once more before the final permutation.
  return Permute((static_cast<quint64>(right) << 32) | left, kFP, 64);
}

quint64 KeyOf(const QByteArray& key) {
  QByteArray bytes = key.left(8);
  bytes.append(QByteArray(8 - bytes.size(), '\0'));
  quint64 value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<quint8>(c);
  return value;
}

quint64 BlockAt(const QByteArray& data, qsizetype offset) {
  quint64 value = 0;
  for (qsizetype i = 0; i < 8; ++i) value = (value << 8) | static_cast<quint8>(data[offset + i]);
  return value;
}

void AppendBlock(QByteArray& out, quint64 block) {
  for (int shift = 56; shift >= 0; shift -= 8) out.append(static_cast<char>((block >> shift) & 0xFF));
}

}  // namespace

quint64 DesEncryptBlock(quint64 block, quint64 key) { return Crypt(block, RoundKeys(key), false); }

quint64 DesDecryptBlock(quint64 block, quint64 key) { return Crypt(block, RoundKeys(key), true); }

QByteArray DesEncryptText(const QByteArray& data, const QByteArray& key) {
  if (!data.isEmpty() && data.back() == '\0')
    throw std::invalid_argument("Error: the last char is NULL char.");
  QByteArray padded = data;
  if (padded.size() % 8 != 0) padded.append(QByteArray(8 - padded.size() % 8, '\0'));
  const auto keys = RoundKeys(KeyOf(key));
  QByteArray out;
  out.reserve(padded.size());
  for (qsizetype offset = 0; offset < padded.size(); offset += 8)
    AppendBlock(out, Crypt(BlockAt(padded, offset), keys, false));
  return out;
}

QByteArray DesDecryptText(const QByteArray& data, const QByteArray& key) {
  const auto keys = RoundKeys(KeyOf(key));
  QByteArray out;
  out.reserve(data.size());
  for (qsizetype offset = 0; offset + 8 <= data.size(); offset += 8)
    AppendBlock(out, Crypt(BlockAt(data, offset), keys, true));
  while (!out.isEmpty() && out.back() == '\0') out.chop(1);
  return out;
}

QString DesEncryptToHex(const QByteArray& data, const QByteArray& key) {
  return QString::fromLatin1(DesEncryptText(data, key).toHex().toUpper());
}

QByteArray DesDecryptFromHex(const QString& hex, const QByteArray& key) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
    bytes.append(static_cast<char>(HexPairToByte(hex.mid(i, 2))));
  return DesDecryptText(bytes, key);
}

int HexPairToByte(const QString& text) {
  int value = 0;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    int digit;
    if (u >= u'0' && u <= u'9') digit = u - u'0';
    else if (u >= u'A' && u <= u'F') digit = u - u'A' + 10;
    else if (u >= u'a' && u <= u'f') digit = u - u'a' + 10;
    else throw std::invalid_argument("Error: not a Hex String");
    value = value * 16 + digit;
  }
  return value;
}
