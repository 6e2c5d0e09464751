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
