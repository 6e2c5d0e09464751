/*
 * Tests ByteReader and ByteWriter, on which the member formats rest: little-endian numbers, and
 * texts stored as a four-byte count followed by GBK bytes. The reader moves a position forward
 * through the bytes and throws StreamError when they do not suffice. Counts are weighed against
 * the bytes left, so a damaged count fails early.
 */
#include <gtest/gtest.h>

#include "platform/gcfx/Stream.h"
#include "platform/rtl/Gbk.h"
#include "tests/platform/gcfx/Bytes.h"

namespace gcfx {
namespace {

using test::Bytes;

// A null `error` decides that the case must read as `text`; otherwise `text` is ignored. A
// negative or cut count gives kStreamErrorText, a count larger than the bytes behind it
// kStreamOverrunText.
struct TextCase {
  const char* name;
  QByteArray bytes;
  QString text;        // when it reads
  const char* error;   // else the message
};

TEST(GcfxStream, TextsReadOrFailWithTheStreamMessages) {
  const TextCase cases[] = {
      {"count 0 is empty", Bytes().I32(0), QString(), nullptr},
      {"GBK bytes", Bytes().I32(4).Raw("\xB9\xA4\xB3\xCC"), QStringLiteral("工程"), nullptr},
      {"negative count", Bytes().I32(-1).Raw("abc"), QString(), kStreamErrorText},
      {"count cut short", QByteArray("\x02\x00\x00", 3), QString(), kStreamErrorText},
      {"one byte short", Bytes().I32(10).Raw("123456789"), QString(), kStreamOverrunText},
      {"huge count", Bytes().I32(0x7FFFFFFF).Raw("x"), QString(), kStreamOverrunText},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader in(c.bytes);
    if (c.error == nullptr) {
      EXPECT_EQ(in.Text(), c.text);
      // Nothing may be left over, or the next field would be read from the wrong place.
      EXPECT_EQ(in.Remaining(), 0);
    } else {
      try {
        in.Text();
        ADD_FAILURE() << "no error";
      } catch (const StreamError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
      }
    }
  }
}

// Plain ASCII texts skip the converter; they must read exactly as the converter reads them.
TEST(GcfxStream, TextsReadAsTheGbkConverterReadsThem) {
  QByteArray everyAscii;
  for (int c = 0; c < 0x80; ++c) everyAscii += char(c);
  // "\xB3\xCC" and "3" are separate literals because "\xCC3" would be taken as one escape.
  const QByteArray cases[] = {everyAscii, QByteArray("010101001  "), QByteArray("12.5"),
                              QByteArray("a\x80"),             // the first byte above ASCII
                              QByteArray("m\xB3\xCC" "3"),     // ASCII around a GBK character
                              QByteArray("x\xFF"), QByteArray("\xB9")};  // bytes that are no GBK
  for (const QByteArray& bytes : cases) {
    ByteReader in(Bytes().I32(int(bytes.size())).Raw(bytes));
    EXPECT_EQ(in.Text(), rtl::FromGbk(bytes)) << bytes.toHex().constData();
  }
}

TEST(GcfxStream, PrimitivesAreLittleEndian) {
  ByteWriter out;
  out.Int32(-2);
  out.Double(1.5);
  out.Byte(1);
  out.Text(QStringLiteral("工程"));
  out.Text(QString());
  // The length is passed because the literal contains zero bytes, at which a plain conversion
  // would stop. 1.5 is 0x3FF8000000000000, written lowest byte first.
  EXPECT_EQ(out.Bytes(), QByteArray("\xFE\xFF\xFF\xFF"
                                    "\x00\x00\x00\x00\x00\x00\xF8\x3F"
                                    "\x01"
                                    "\x04\x00\x00\x00\xB9\xA4\xB3\xCC"
                                    "\x00\x00\x00\x00",
                                    4 + 8 + 1 + 8 + 4));
  ByteReader in(out.Bytes());
  EXPECT_EQ(in.Int32(), -2);
  EXPECT_EQ(in.Double(), 1.5);
  EXPECT_EQ(in.Byte(), 1);
  EXPECT_EQ(in.Text(), QStringLiteral("工程"));
  EXPECT_EQ(in.Text(), QString());
  // The 25 bytes are used up, so even one more byte has to throw.
  EXPECT_THROW(in.Byte(), StreamError);
}

TEST(GcfxStream, CountsAreBoundByWhatTheMemberHolds) {
  // Three records of 16 bytes fit in 48 bytes, not in 47; a negative count is no record.
  const QByteArray fits = Bytes().I32(3).Raw(QByteArray(48, '\0'));
  EXPECT_EQ(ByteReader(fits).Count(16), 3);
  const QByteArray shortOne = Bytes().I32(3).Raw(QByteArray(47, '\0'));
  EXPECT_THROW(ByteReader(shortOne).Count(16), StreamError);
  EXPECT_EQ(ByteReader(Bytes().I32(-5)).Count(16), 0);
  // The data are 4 + 48 = 52 bytes. Seeking to 52, the very end, is allowed and leaves nothing to
  // read; 53 is not. The refused seeks leave the reader usable.
  ByteReader seek(fits);
  EXPECT_THROW(seek.Seek(53), StreamError);
  EXPECT_THROW(seek.Seek(-1), StreamError);
  seek.Seek(52);
  EXPECT_EQ(seek.Remaining(), 0);
}

}  // namespace
}  // namespace gcfx
