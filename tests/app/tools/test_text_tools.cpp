#include <gtest/gtest.h>

#include "app/tools/uTextTools.h"

namespace {

struct SplitCase {
  const char* text;
  int index;
  const char* part;
};

TEST(SplitPart, FieldsEndWithTheSeparator) {
  const SplitCase cases[] = {
      {"a|b|c|", 2, "c"}, {"a|b|c", 2, ""}, {"a|b|c|", 0, "a"},
      {"a||c|", 1, ""},   {"a|b|", 5, ""},  {"", 0, ""},
  };
  for (const auto& c : cases) {
    QString part = "stale";
    SplitPart(QString::fromUtf8(c.text), '|', c.index, part);
    EXPECT_EQ(part, QString::fromUtf8(c.part)) << c.text << " #" << c.index;
  }
}

TEST(SplitPart, NoLimitOnIndexOrLength) {
  QString text;
  for (int i = 0; i < 400; ++i) text += QString::number(i) + "\\";
  QString part;
  SplitPart(text, '\\', 300, part);
  EXPECT_EQ(part, "300");
}

TEST(Counting, OverlappingHitsAndLastPosition) {
  EXPECT_EQ(CountSubStr("aa", "aaa"), 2);
  EXPECT_EQ(CountSubStr("ab", "xabyab"), 2);
  EXPECT_EQ(CountSubStr("", "abc"), 0);
  EXPECT_EQ(CountChar("aa", "aaa"), 2);
  EXPECT_EQ(SumSubStrPositions("(", "a(1)(2)"), 5);
  EXPECT_EQ(SumSubStrPositions("x", "abc"), 0);
}

TEST(Counting, CountCharLooksAtMost9999CharactersAhead) {
  const QString text = "x" + QString(10000, '-') + "x";
  EXPECT_EQ(CountChar("x", text), 1);
  EXPECT_EQ(CountSubStr("x", text), 2);
  const QString near = "x" + QString(9997, '-') + "x";
  EXPECT_EQ(CountChar("x", near), 2);
}

TEST(TakeBeforeLastParen, CutsAfterTheLastParenthesis) {
  EXPECT_EQ(TakeBeforeLastParen('(', "file(2)(3)"), "file(2)(");
  EXPECT_EQ(TakeBeforeLastParen('(', "file(2)"), "file(");
  EXPECT_EQ(TakeBeforeLastParen(QChar(u'('), "file"), "");  // no "(": nothing before it
  // Other separators: up to the n-th one, then up to the next one.
  EXPECT_EQ(TakeBeforeLastParen(')', "a(b)c)d"), "a(b)c");
  EXPECT_EQ(TakeBeforeLastParen(')', "a(b"), "a(b");
}

TEST(KeyPressDigitsOnly, KeepsDigitsAndBackspace) {
  for (QChar key : {QChar('0'), QChar('9'), QChar(8)}) {
    QChar k = key;
    KeyPressDigitsOnly(k);
    EXPECT_EQ(k, key);
  }
  for (QChar key : {QChar('a'), QChar('.'), QChar(u'一'), QChar('-')}) {
    QChar k = key;
    KeyPressDigitsOnly(k);
    EXPECT_EQ(k, QChar(0));
  }
}

TEST(HanCharacters, FindsTheFirstIdeograph) {
  EXPECT_FALSE(ContainsChineseText("Abc123"));
  EXPECT_TRUE(ContainsChineseText("C30混凝土"));
  int pos = 0;
  EXPECT_TRUE(FindFirstHanChar("C30混凝土", pos));
  EXPECT_EQ(pos, 4);
  EXPECT_FALSE(FindFirstHanChar("（）", pos));  // full-width punctuation is not an ideograph
  EXPECT_TRUE(FindFirstHanChar(QString(QChar(0x9FA5)), pos));
  EXPECT_FALSE(FindFirstHanChar(QString(QChar(0x9FA6)), pos));
}

TEST(CharacterTests, LatinLettersAndDecimalTexts) {
  EXPECT_TRUE(IsLatinLettersOnly(" abC "));
  EXPECT_TRUE(IsLatinLettersOnly(""));
  EXPECT_FALSE(IsLatinLettersOnly("ab1"));
  EXPECT_FALSE(IsLatinLettersOnly("a b"));

  const std::pair<const char*, bool> decimals[] = {
      {"12.5", true}, {"0123", true}, {"7", true},    {"0.5", false}, {".5", false},
      {"5.", false},  {"1.2.3", false}, {"", false},  {"  ", false},  {"1e3", false},
      {"-1", false},
  };
  for (const auto& [text, valid] : decimals) EXPECT_EQ(IsValidDecimalText(text), valid) << text;
}

TEST(MakeIndent, TwoSpacesPerLevel) {
  QString text = "x";
  MakeIndent(3, text);
  EXPECT_EQ(text, "      ");
  MakeIndent(-1, text);
  EXPECT_TRUE(text.isEmpty());
}

TEST(CharSetSimilarity, SharedShareOfDistinctCharacters) {
  EXPECT_DOUBLE_EQ(CharSetSimilarity("ab", "ba", false), 1.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("ab", "cd", false), 0.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("abc", "ab", false), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("", "", false), 1.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("", "a", false), 0.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("Ab", "aB", false), 1.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("Ab", "aB", true), 0.0);
  EXPECT_DOUBLE_EQ(CharSetSimilarity("工程量", "工程数量", false), 0.75);
}

TEST(GetDelimitedField, OffsetsAndLengthsWithoutLimit) {
  QString field;
  int length = -1, offset = -1;
  GetDelimitedField("ab|cde||f|", '|', 1, field, length, offset);
  EXPECT_EQ(field, "cde");
  EXPECT_EQ(length, 3);
  EXPECT_EQ(offset, 3);
  GetDelimitedField("ab|cde||f|", '|', 2, field, length, offset);
  EXPECT_EQ(field, "");
  EXPECT_EQ(offset, 7);

  // A formula far longer than 255 characters keeps exact offsets.
  const QString longName = QString(300, 'x');
  const QString text = longName + "|y|END|";
  GetDelimitedField(text, '|', 1, field, length, offset);
  EXPECT_EQ(field, "y");
  EXPECT_EQ(offset, 301);
  GetDelimitedField(text, '|', 0, field, length, offset);
  EXPECT_EQ(length, 300);
}

TEST(MaterialText, SplitsAtTheLastBlank) {
  struct Case {
    const char* text;
    const char* name;
    const char* spec;
  };
  const Case cases[] = {
      {"钢筋 HRB400", "钢筋", "HRB400"},
      {"钢筋HRB400", "钢筋HRB400", ""},
      {" HRB400", " HRB400", ""},
      {"热轧 带肋 钢筋 Φ12", "热轧 带肋 钢筋", "Φ12"},
      {"  Φ12", "Φ12", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitNamePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
    EXPECT_EQ(SplitSpecPart(QString::fromUtf8(c.text)), QString::fromUtf8(c.spec)) << c.text;
  }
}

TEST(Lists, ArrayIgnoresCasePrefixDoesNot) {
  EXPECT_TRUE(IsInStringArray("guida", {"SID", "GUIDA"}));
  EXPECT_FALSE(IsInStringArray("GUIDA", {}));
  EXPECT_TRUE(IsPrefixOf("00000000", "0000000000000001"));
  EXPECT_FALSE(IsPrefixOf("abc", "ABCD"));
  EXPECT_FALSE(IsPrefixOf("00000001", "0000000"));
}

}  // namespace
