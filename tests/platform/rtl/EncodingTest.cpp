/*
 * Checks Base64 and MD5 against fixed vectors. Both work on bytes, so a text is turned into GBK
 * first and the results depend on that encoding. Encoding breaks long output into lines, and
 * decoding skips the breaks again.
 */
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Gbk.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(Base64, KnownVectors) {
  const struct {
    QByteArray plain;
    QByteArray encoded;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},   {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {QByteArray("\xb9\xa4\xb3\xcc\xd4\xec\xbc\xdb"), "uaSzzNTsvNs="},  // 工程造价 in GBK
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::Base64Encode(c.plain), c.encoded) << c.encoded.constData();
    EXPECT_EQ(rtl::Base64Decode(c.encoded), c.plain) << c.encoded.constData();
  }
  // Starting from the text gives the same result as the GBK bytes in the table.
  EXPECT_EQ(rtl::Base64Encode(rtl::ToGbk(QStringLiteral("工程造价"))), "uaSzzNTsvNs=");
}

TEST(Base64, BreaksLinesAfter76Characters) {
  // 57 bytes fill exactly one line: no break after it.
  EXPECT_EQ(rtl::Base64Encode(QByteArray(57, '\0')), QByteArray(76, 'A'));
  EXPECT_EQ(rtl::Base64Encode(QByteArray(58, '\0')), QByteArray(76, 'A') + "\r\nAA==");

  // 256 bytes make 86 groups of four characters, 344 in all. Breaks stand only between lines, so
  // five lines have four CR LF pairs.
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  const QByteArray encoded = rtl::Base64Encode(bytes);
  const QList<QByteArray> lines = encoded.split('\n');
  ASSERT_EQ(lines.size(), 5);  // 344 characters: 4 full lines and 40 more
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].size(), 77) << i;  // 76 and the CR
    EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  }
  EXPECT_EQ(lines[4].size(), 40);
  EXPECT_EQ(rtl::Base64Decode(encoded), bytes);
  EXPECT_EQ(encoded.size(), 344 + 4 * 2);
}

TEST(Base64, DecodingSkipsCharactersOutsideTheAlphabet) {
  EXPECT_EQ(rtl::Base64Decode(QByteArray("Zm9v\r\nYmFy\r\n")), "foobar");
  // "-" and "_" are skipped like spaces, not read as the URL variant of the alphabet.
  EXPECT_EQ(rtl::Base64Decode(QByteArray(" Z m9 v*Y!m-F_y ")), "foobar");
  EXPECT_EQ(rtl::Base64Decode(QStringLiteral("Zm9v工程YmE=\n")), "fooba");
  // Two characters carry 12 bits, enough for one byte; a single one carries 6, so the Y in the
  // next case is dropped.
  EXPECT_EQ(rtl::Base64Decode(QByteArray("Zg")), "f");  // missing padding
  EXPECT_EQ(rtl::Base64Decode(QByteArray("Zm9vY")), "foo");  // a lone last character has no byte
  EXPECT_EQ(rtl::Base64Decode(QByteArray("\x80\xff===")), "");
}

TEST(Md5, DigestsOfBytesAndOfGbkText) {
  // Reference digests from md5sum: printf '\xb9\xa4\xb3\xcc' | md5sum
  EXPECT_EQ(rtl::Md5Hex(QByteArray("\xb9\xa4\xb3\xcc")), "E55B1363FF725571782F4956ED5819B4");
  // The digest equals that of the four GBK bytes; hashing the UTF-8 or UTF-16 form would give
  // another value. Upper case is the default.
  EXPECT_EQ(rtl::Md5HexGbk(QStringLiteral("工程")), "E55B1363FF725571782F4956ED5819B4");
  EXPECT_EQ(rtl::Md5HexGbk(QStringLiteral("工程"), rtl::HexCase::Lower),
            "e55b1363ff725571782f4956ed5819b4");
  // Empty input is no error and has a digest of its own.
  EXPECT_EQ(rtl::Md5Hex(QByteArray(), rtl::HexCase::Lower), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(rtl::Md5HexGbk(QStringLiteral("abc"), rtl::HexCase::Lower),
            "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
