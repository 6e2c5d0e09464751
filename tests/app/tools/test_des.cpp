#include <gtest/gtest.h>

#include <stdexcept>

#include "app/tools/uDes.h"

namespace {

struct BlockVector {
  quint64 key;
  quint64 plain;
  quint64 cipher;
};

// Known answers of the standard's validation tables and of its worked examples.
const BlockVector kBlockVectors[] = {
    {0x133457799BBCDFF1ULL, 0x0123456789ABCDEFULL, 0x85E813540F0AB405ULL},
    {0x0123456789ABCDEFULL, 0x4E6F772069732074ULL, 0x3FA40E8A984D4815ULL},  // "Now is t"
    {0x0101010101010101ULL, 0x8000000000000000ULL, 0x95F8A5E5DD31D900ULL},  // variable plaintext
    {0x8001010101010101ULL, 0x0000000000000000ULL, 0x95A8D72813DAA94DULL},  // variable key
};

TEST(DesBlock, KnownAnswersBothWays) {
  for (const auto& v : kBlockVectors) {
    EXPECT_EQ(DesEncryptBlock(v.plain, v.key), v.cipher) << std::hex << v.key;
    EXPECT_EQ(DesDecryptBlock(v.cipher, v.key), v.plain) << std::hex << v.key;
  }
}

TEST(DesBlock, WeakKeyEncryptionIsItsOwnInverse) {
  // All round keys of a weak key are equal, so encrypting twice gives the block back.
  const quint64 block = 0x0123456789ABCDEFULL;
  EXPECT_EQ(DesEncryptBlock(DesEncryptBlock(block, 0x0101010101010101ULL), 0x0101010101010101ULL), block);
  EXPECT_NE(DesEncryptBlock(block, 0x0101010101010101ULL), block);
}

TEST(DesText, MultiBlockExampleInElectronicCodebook) {
  const QByteArray key = QByteArray::fromHex("0123456789abcdef");
  EXPECT_EQ(DesEncryptToHex("Now is the time for all ", key),
            "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53");
  EXPECT_EQ(DesDecryptFromHex("3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53", key),
            QByteArray("Now is the time for all "));
  // Lower-case digits read the same.
  EXPECT_EQ(DesDecryptFromHex("3fa40e8a984d4815", key), QByteArray("Now is t"));
}

TEST(DesText, PaddingAndKeyRules) {
  const QByteArray key("k");  // padded with NUL bytes to 8
  EXPECT_EQ(DesEncryptToHex("12345678", key).size(), 16);
  EXPECT_EQ(DesEncryptToHex("123456789", key).size(), 32);
  EXPECT_EQ(DesEncryptText("", key), QByteArray());
  EXPECT_EQ(DesEncryptText("abc", key), DesEncryptText("abc", QByteArray("k\0\0\0\0\0\0\0", 8)));
  // Only the first 8 key bytes count.
  EXPECT_EQ(DesEncryptText("abc", "ABCDEFGHxyz"), DesEncryptText("abc", "ABCDEFGH"));
  // The low bit of each key byte is parity and does not count.
  EXPECT_EQ(DesEncryptText("abc", "ABCDEFGH"), DesEncryptText("abc", "ABCDEFGI"));
  EXPECT_NE(DesEncryptText("abc", "ABCDEFGH"), DesEncryptText("abc", "ABCDEFGJ"));
  // Padding NULs come off again; 8-bit bytes survive.
  const QByteArray text("\xB9\xA4\xB3\xCC 01", 7);
  EXPECT_EQ(DesDecryptText(DesEncryptText(text, key), key), text);
  EXPECT_THROW(DesEncryptText(QByteArray("ab\0", 3), key), std::invalid_argument);
}

TEST(DesText, IncompleteInputIsDropped) {
  const QByteArray key("key");
  const QString hex = DesEncryptToHex("123456789", key);  // two blocks
  // A trailing odd digit is ignored; a trailing partial block is dropped.
  EXPECT_EQ(DesDecryptFromHex(hex + "F", key), QByteArray("123456789"));
  EXPECT_EQ(DesDecryptFromHex(hex.left(16 + 6), key), QByteArray("12345678"));
}

TEST(HexPairToByte, DigitsAndErrors) {
  EXPECT_EQ(HexPairToByte("00"), 0);
  EXPECT_EQ(HexPairToByte("7f"), 127);
  EXPECT_EQ(HexPairToByte("FF"), 255);
  EXPECT_EQ(HexPairToByte("A"), 10);
  EXPECT_THROW(HexPairToByte("G1"), std::invalid_argument);
  EXPECT_THROW(HexPairToByte("1 "), std::invalid_argument);
  EXPECT_THROW(DesDecryptFromHex("zz00000000000000", "k"), std::invalid_argument);
}

}  // namespace
