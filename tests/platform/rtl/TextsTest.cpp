/*
 * Checks the `rtl` text helpers on UTF-16 strings: trimming, ASCII letter case, one-based
 * positions, substrings, replacement, field splitting and joining a message with its detail.
 * Positions and lengths share one convention, so what `Pos` returns can be handed straight to
 * `Copy`, with 0 reserved for "not found". Chinese text and surrogate pairs appear throughout
 * because the helpers count UTF-16 units, not bytes or visible characters.
 */
#include "platform/rtl/Texts.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The character with code 1 is trimmed like a blank, while the blank between the words stays. In
// the literal, the space after `\x01` also ends the hexadecimal escape.
TEST(Trim, RemovesControlCharactersAndBlanksOnly) {
  const QString text = QStringLiteral("\t \r\n 工程 A\x01 \n");
  EXPECT_EQ(rtl::Trim(text), QStringLiteral("工程 A"));
  EXPECT_EQ(rtl::TrimLeft(text), QStringLiteral("工程 A\x01 \n"));
  EXPECT_EQ(rtl::TrimRight(text), QStringLiteral("\t \r\n 工程 A"));
  // An ideographic space is text, not a blank.
  EXPECT_EQ(rtl::Trim(QStringLiteral("\u3000a\u3000")), QStringLiteral("\u3000a\u3000"));
  EXPECT_EQ(rtl::Trim("   "), "");
}

// Accented and full-width letters keep their case, so two spellings that differ only in such a
// letter are different texts for `SameText`.
TEST(LetterCase, AsciiLettersOnly) {
  EXPECT_EQ(rtl::UpperCase(QStringLiteral("sqrt(2)+é工ｚ")), QStringLiteral("SQRT(2)+é工ｚ"));
  EXPECT_EQ(rtl::LowerCase(QStringLiteral("GUIDA É")), QStringLiteral("guida É"));
  EXPECT_TRUE(rtl::SameText("GuidA", "GUIDA"));
  EXPECT_FALSE(rtl::SameText("GuidA", "GUID"));
  EXPECT_FALSE(rtl::SameText(QStringLiteral("é"), QStringLiteral("É")));
}

// An empty search text is never found, and the search is case-sensitive. The start in `PosEx` is
// one-based too: 3 skips the first b and finds the one at 4, while 0 or a start past the end gives
// 0.
TEST(Positions, OneBasedInUtf16Units) {
  EXPECT_EQ(rtl::Pos("b", "abcb"), 2);
  EXPECT_EQ(rtl::Pos("x", "abc"), 0);
  EXPECT_EQ(rtl::Pos("", "abc"), 0);
  EXPECT_EQ(rtl::Pos("B", "abc"), 0);
  EXPECT_EQ(rtl::Pos(QStringLiteral("程"), QStringLiteral("工程")), 2);
  // A character outside the basic plane takes two units.
  EXPECT_EQ(rtl::Pos("x", QStringLiteral("😀x")), 3);
  EXPECT_EQ(rtl::PosEx("b", "abcb", 3), 4);
  EXPECT_EQ(rtl::PosEx("b", "abcb", 5), 0);
  EXPECT_EQ(rtl::PosEx("b", "abcb", 0), 0);
}

// A start below 1 is moved to 1 without shortening the count: start 0 with count 2 still returns
// two characters. A start past the seventh character, or a count of zero or less, gives an empty
// text.
TEST(Copy, ClampsLikeTheSystem) {
  const QString text = QStringLiteral("工程造价abc");
  EXPECT_EQ(rtl::Copy(text, 1, 2), QStringLiteral("工程"));
  EXPECT_EQ(rtl::Copy(text, 3, 100), QStringLiteral("造价abc"));
  EXPECT_EQ(rtl::Copy(text, 0, 2), QStringLiteral("工程"));
  EXPECT_EQ(rtl::Copy(text, -5, 1), QStringLiteral("工"));
  EXPECT_EQ(rtl::Copy(text, 7, 1), QStringLiteral("c"));
  EXPECT_EQ(rtl::Copy(text, 8, 1), QString());
  EXPECT_EQ(rtl::Copy(text, 2, 0), QString());
  EXPECT_EQ(rtl::Copy(text, 2, -1), QString());
  EXPECT_EQ(rtl::Copy(QStringLiteral("😀x"), 1, 1).size(), 1);  // half a surrogate pair
}

// Without `rfReplaceAll` just the first match changes, and `rfIgnoreCase` decides which one is
// first: in aXbxc that is the X, not the x. An empty search text leaves the input as it is.
TEST(StringReplace, FlagsTable) {
  const struct {
    const char* text;
    const char* from;
    const char* to;
    int flags;
    const char* expected;
  } cases[] = {
      {"aXbxc", "x", "-", 0, "aXb-c"},
      {"aXbxc", "x", "-", rtl::rfIgnoreCase, "a-bxc"},
      {"aXbxc", "x", "-", rtl::rfReplaceAll, "aXb-c"},
      {"aXbxc", "x", "-", rtl::rfReplaceAll | rtl::rfIgnoreCase, "a-b-c"},
      {"aaa", "a", "aa", rtl::rfReplaceAll, "aaaaaa"},  // replacements are not searched again
      {"aaaa", "aa", "b", rtl::rfReplaceAll, "bb"},
      {"abc", "", "x", rtl::rfReplaceAll, "abc"},
      {"abc", "abc", "", 0, ""},
      {"'a''b'", "''", "'", rtl::rfReplaceAll, "'a'b'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rtl::StringReplace(c.text, c.from, c.to, c.flags), QString::fromUtf8(c.expected))
        << c.text << " " << c.from << " " << c.flags;
  EXPECT_EQ(rtl::StringReplace(QStringLiteral("工程GC工程"), QStringLiteral("工程"), "X",
                               rtl::rfReplaceAll),
            QStringLiteral("XGCX"));
}

// One separator always makes two fields, so a trailing bar yields a last empty field, but an empty
// text has no fields at all. Quotes count only at the start of a field; there they protect
// separators, a doubled quote stands for one, and a missing closing quote runs to the end of the
// text.
TEST(SplitDelimited, FieldsAndQuotes) {
  const QChar bar = u'|';
  EXPECT_EQ(rtl::SplitDelimited("a|b|c", bar), QStringList({"a", "b", "c"}));
  EXPECT_EQ(rtl::SplitDelimited("guid|1|2|", bar), QStringList({"guid", "1", "2", ""}));
  EXPECT_EQ(rtl::SplitDelimited("|", bar), QStringList({"", ""}));
  EXPECT_EQ(rtl::SplitDelimited("", bar), QStringList());
  EXPECT_EQ(rtl::SplitDelimited("a b, c", u','), QStringList({"a b", " c"}));
  EXPECT_EQ(rtl::SplitDelimited("\"a,b\",\"say \"\"hi\"\"\",c", u','),
            QStringList({"a,b", "say \"hi\"", "c"}));
  EXPECT_EQ(rtl::SplitDelimited("\"open,end", u','), QStringList({"open,end"}));
  EXPECT_EQ(rtl::SplitDelimited("x\"y\",z", u','), QStringList({"x\"y\"", "z"}));
}

// What a library said goes below the system's own message, never glued to it.
TEST(MessageWithDetail, TheLibrarysTextTakesALineOfItsOwn) {
  // Line ends after the message and white space around the detail are stripped before a single
  // line feed joins them. If either side is empty no line feed is added.
  const struct {
    const char* message;
    const char* detail;
    const char* shown;
  } cases[] = {
      {"数据保存错误！", "database is locked", "数据保存错误！\ndatabase is locked"},
      {"读取合同失败！\r", "no such table: ContractHT", "读取合同失败！\nno such table: ContractHT"},
      {"工程保存失败！\r\n", " disk I/O error \n", "工程保存失败！\ndisk I/O error"},
      {"文件格式错误：", "", "文件格式错误："},
      {"", "unexpected end of input", "unexpected end of input"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rtl::MessageWithDetail(QString::fromUtf8(c.message), QString::fromUtf8(c.detail)),
              QString::fromUtf8(c.shown))
        << c.message << " | " << c.detail;
}

}  // namespace
