#include "platform/rtl/Rtf.h"

#include <gtest/gtest.h>

#include "QStringPrinter.h"

TEST(Rtf, PlainTextOfDocuments) {
  const struct {
    const char* rtf;
    const char16_t* text;
  } cases[] = {
      {R"({\rtf1\ansi abc\par def})", u"abc\r\ndef"},
      // Hexadecimal bytes are code page 936, a character split over two escapes included.
      {R"({\rtf1\ansi\ansicpg936 \'b9\'a4\'b3\'cc\par})", u"工程\r\n"},
      // \uN with its one-character fallback; a negative N counts from 65536.
      {R"({\rtf1 a\u24037?b\u-1?c})", u"a工b\uffffc"},
      {R"({\rtf1\uc2 \u31243\'b3\'cc!})", u"程!"},
      // Font and colour tables, styles and "\*" destinations carry no text.
      {R"({\rtf1{\fonttbl{\f0\fnil \'cb\'ce\'cc\'e5;}}{\colortbl;\red0\green0\blue0;})"
       R"({\*\generator Writer;}{\stylesheet{\s0 Normal;}}\f0\fs18 text\par})",
       u"text\r\n"},
      {R"({\rtf1 {\*\unknowndest hidden}shown})", u"shown"},
      // Escaped braces and backslashes, tabs, raw line breaks ignored, the delimiting blank eaten.
      {"{\\rtf1 \\{a\\}\\\\\\tab b\r\nc\\line d}", u"{a}\\\tbc\r\nd"},
      {R"({\rtf1 x{\b bold}y})", u"xboldy"},
      {"  {\\rtf1 lead}\r\n", u"lead"},
  };
  for (const auto& c : cases) {
    QString text;
    EXPECT_TRUE(rtl::RtfToText(QString::fromLatin1(c.rtf), text)) << c.rtf;
    EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.rtf;
  }
}

TEST(Rtf, UnreadableTextsGiveFalseAndNothing) {
  const char* const cases[] = {
      "plain text",
      "{\\rtf1 never closed",
      "{\\rtf1 a}}",
      "{\\rtf1 a} trailing",
      "}{\\rtf1 a}",
      "{abc}",
      "",
  };
  for (const char* rtf : cases) {
    QString text = QStringLiteral("old");
    EXPECT_FALSE(rtl::RtfToText(QString::fromLatin1(rtf), text)) << rtf;
    EXPECT_TRUE(text.isEmpty()) << rtf;
  }
}

TEST(Rtf, CharactersAlreadyDecodedPassThrough) {
  QString text;
  ASSERT_TRUE(rtl::RtfToText(QStringLiteral("{\\rtf1 说明\\par 第二段}"), text));
  EXPECT_EQ(text, QStringLiteral("说明\r\n第二段"));
}
