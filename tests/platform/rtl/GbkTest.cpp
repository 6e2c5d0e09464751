#include "platform/rtl/Gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseAndAscii) {
  const QString text = QStringLiteral("工程名称 ABC 123 €");
  const QByteArray gbk = rtl::ToGbk(text);
  EXPECT_EQ(gbk, QByteArray("\xb9\xa4\xb3\xcc\xc3\xfb\xb3\xc6 ABC 123 \x80"));
  EXPECT_EQ(rtl::FromGbk(gbk), text);
}

TEST(Gbk, UnmappableCharactersBecomeQuestionMarks) {
  // A Korean syllable and an emoji (a surrogate pair) have no GBK form.
  EXPECT_EQ(rtl::ToGbk(QStringLiteral("a한b😀c")), QByteArray("a?b?c"));
}

TEST(Gbk, BrokenBytesBecomeQuestionMarks) {
  // 0xFF is never a GBK byte; a lead byte at the very end is cut off.
  EXPECT_EQ(rtl::FromGbk(QByteArray("a\xff" "b\xd6")), QStringLiteral("a?b?"));
  EXPECT_EQ(rtl::FromGbk(static_cast<const char*>(nullptr)), QString());
}

TEST(Gbk, SymbolsOfBillsAndUnits) {
  // Byte values cross-checked with iconv's CP936 table.
  const struct {
    const char16_t* text;
    QByteArray gbk;
  } cases[] = {
      {u"，", "\xa3\xac"},
      {u"①", "\xa2\xd9"},
      {u"×", "\xa1\xc1"},
      {u"㎡", "\xa9\x4f"},
      {u"·", "\xa1\xa4"},
      {u"“工程”", "\xa1\xb0\xb9\xa4\xb3\xcc\xa1\xb1"},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(rtl::ToGbk(text), c.gbk) << text.toStdString();
    EXPECT_EQ(rtl::FromGbk(c.gbk), text) << text.toStdString();
  }
}

TEST(Gbk, OtherCodePages) {
  EXPECT_EQ(rtl::FromCodePage(QByteArray("\x80 caf\xe9"), 1252), QStringLiteral("€ café"));
  EXPECT_EQ(rtl::FromCodePage(QByteArray("\xd6\xd0"), 936), QStringLiteral("中"));
  EXPECT_EQ(rtl::FromCodePage(QByteArray("\x8e"), 32768), QStringLiteral("é"));  // Macintosh
  EXPECT_TRUE(rtl::CodePageSupported(1252));
  EXPECT_FALSE(rtl::CodePageSupported(99999));
  EXPECT_EQ(rtl::FromCodePage(QByteArray("ab"), 99999), QStringLiteral("??"));
  // A byte the code page leaves unmapped.
  EXPECT_EQ(rtl::FromCodePage(QByteArray("a\x81" "b"), 1252), QStringLiteral("a?b"));
}

TEST(Gbk, ExactDecodingRefusesBrokenBytes) {
  EXPECT_EQ(rtl::FromGbkExact(QByteArray("\xb9\xa4\xb3\xcc/a.xls")), QStringLiteral("工程/a.xls"));
  EXPECT_EQ(rtl::FromGbkExact(QByteArray()), QString());
  for (const QByteArray& broken : {QByteArray("a\xff" "b"), QByteArray("ab\xd6"), QByteArray("\x80\x80\xd6")})
    EXPECT_FALSE(rtl::FromGbkExact(broken).has_value()) << broken.toHex().toStdString();
}
