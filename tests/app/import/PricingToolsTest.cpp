/*
 * Pins the text and number rules that the import code relies on: rounding, level and outline keys,
 * packed strings, material kinds and library names. Larger sets of cases sit in tables, and the
 * failing row is named through the streamed text or a trace. The first three tests call plain
 * functions and share no state. The last one replaces the global message box hook, so it has to
 * put the old one back.
 */
#include <gtest/gtest.h>


#include "app/import/uPricingTools.h"
#include <QStringList>

#include "app/tools/uShowMessage.h"

namespace {

// The exponent is the power of ten of the last digit kept: -2 keeps two decimals, and 1 rounds to
// tens, so 25 gives 30. A double holds 2.675 as slightly less than that, so rounding the binary
// value would give 2.67; getting 2.68 needs the shortest decimal text as the starting point.
TEST(PricingTools, RoundHalfAwayOnTheShortestText) {
  const struct {
    int exponent;
    double value;
    double rounded;
  } cases[] = {{-4, 0.00005, 0.0001}, {-4, -0.00005, -0.0001}, {-2, 2.675, 2.68}, {-2, 1.005, 1.01},
               {-2, -2.675, -2.68},   {0, 2.5, 3},             {0, -2.5, -3},   {-2, 0, 0},
               {-4, 0.12344, 0.1234}, {1, 25, 30}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.exponent, 5, c.value), c.rounded) << c.value << " at " << c.exponent;
  // The first argument is now a positive count of decimals. It is an upper limit, so 120.5 is not
  // padded to 120.50.
  EXPECT_EQ(FormatRoundedNumber(4, 0.035), QStringLiteral("0.035"));
  EXPECT_EQ(FormatRoundedNumber(2, 2.675), QStringLiteral("2.68"));
  EXPECT_EQ(FormatRoundedNumber(2, 120.5), QStringLiteral("120.5"));
}

TEST(PricingTools, KeysAndPackedTexts) {
  // The index counts from zero but the eight-digit text from one, so 140 gives 00000141.
  EXPECT_EQ(AppendDataIDLevel(QStringLiteral("00000001"), 0), QStringLiteral("0000000100000001"));
  EXPECT_EQ(AppendDataIDLevel(QString(), 140), QStringLiteral("00000141"));
  EXPECT_EQ(MakeOutlineNumber(QStringLiteral("1.2"), 2), QStringLiteral("1.2.3"));
  EXPECT_EQ(MakeOutlineNumber(QString(), 0), QStringLiteral("1"));

  // The part before the dot lists "key,length" pairs, and the body after it holds the pieces in
  // that order: key 24 takes "abc", then key 21 takes "12". An unknown key, a bad length, a
  // missing body or a length beyond the body gives an empty piece.
  const struct {
    int key;
    const char* packed;
    const char* piece;
  } pieces[] = {{21, "24,3;21,2.abc12", "12"}, {24, "24,3;21,2.abc12", "abc"}, {23, "24,3;21,2.abc12", ""},
                {21, "24,x;21,2.abc12", ""},   {21, "24,3;21,2", ""},         {21, "24,30;21,2.abc12", ""}};
  for (const auto& c : pieces)
    EXPECT_EQ(TakeKeyedPiece(c.key, QString::fromLatin1(c.packed)), QString::fromLatin1(c.piece)) << c.packed << " " << c.key;

  const struct {
    const char* text;
    const char* head;
    const char* tail;
  } splits[] = {{"C20 混凝土 m3", "C20 混凝土", "m3"}, {"无空格", "无空格", ""}, {" 开头", " 开头", ""},
                {"a  b ", "a  b", ""}};
  for (const auto& c : splits) {
    QString text = QString::fromUtf8(c.text);
    // The preset text shows that the tail is overwritten even when there is nothing to split off.
    QString tail = QStringLiteral("old");
    SplitAtLastSpace(text, tail);
    EXPECT_EQ(text, QString::fromUtf8(c.head)) << c.text;
    EXPECT_EQ(tail, QString::fromUtf8(c.tail)) << c.text;
  }
  EXPECT_EQ(ExtractBetween(QStringLiteral("|"), QStringLiteral("a|1.05|x")), QStringLiteral("1.05"));
  EXPECT_EQ(ExtractBetween(QStringLiteral("|"), QStringLiteral("a|1.05")), QStringLiteral("1.05"));
  EXPECT_EQ(ExtractBetween(QStringLiteral("|"), QStringLiteral("a")), QString());
  // With an empty delimiter the result is the text before "~", or the whole text if there is none.
  EXPECT_EQ(ExtractBetween(QString(), QStringLiteral("1.2~3@4")), QStringLiteral("1.2"));
  EXPECT_EQ(ExtractBetween(QString(), QStringLiteral("1.2")), QStringLiteral("1.2"));
  EXPECT_TRUE(IsFeeOrMachineCode(QStringLiteral("jx0001")));
  EXPECT_TRUE(IsFeeOrMachineCode(QStringLiteral("FL12")));
  EXPECT_FALSE(IsFeeOrMachineCode(QStringLiteral("CL01")));
  EXPECT_EQ(LeadingNumber(QStringLiteral("12.5m3")), 12.5);
  EXPECT_EQ(LeadingNumber(QStringLiteral("m3")), 1);
}

TEST(PricingTools, MaterialKinds) {
  // The code outranks the unit: JX01 turns diesel in kg from kind 2 into 3.
  const struct {
    const char* code;
    const char* unit;
    const char* name;
    int kind;
    int byUnit;
  } cases[] = {{"", "工日", "综合工日", 1, 1},        {"", "元", "其他人工费", 1, 1},
               {"", "台班", "载重汽车", 3, 3},       {"", "元", "其他机械费", 3, 3},
               {"", "kg", "柴油(机械)", 3, 3},       {"", "kW·h", "电", 3, 2},
               {"", "kW·h", "电(机械)", 2, 3},       {"JX01", "kg", "柴油", 3, 2},
               {"CL01", "kg", "柴油", 2, 2},         {"", "m3", "中砂", 2, 2},
               {"", " 工日 ", " 人工 ", 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaterialKindOf(QString::fromUtf8(c.code), QString::fromUtf8(c.unit), QString::fromUtf8(c.name)), c.kind);
    EXPECT_EQ(MaterialKindOfUnit(QString::fromUtf8(c.unit), QString::fromUtf8(c.name)), c.byUnit);
  }
}

TEST(PricingTools, LibraryNamesFromFiles) {
  QStringList shown;
  const TMessageBoxHook saved = SetMessageBoxHook([&](const QString& text, int kind) {
    shown << QString::number(kind) + QLatin1Char(':') + text;
    return 1;
  });
  EXPECT_EQ(NormalizeQuotaLibraryName(QStringLiteral("2009定额")), QStringLiteral("四川省2009清单定额"));
  EXPECT_EQ(NormalizeQuotaLibraryName(QStringLiteral("四川省2000定额")), QStringLiteral("四川省2000定额"));
  EXPECT_EQ(NormalizeQuotaLibraryName(QStringLiteral("抗震加固")), QStringLiteral("四川省抗震加固定额"));
  EXPECT_EQ(NormalizeBillLibraryName(QStringLiteral("2013规范工程量清单项目")), QStringLiteral("2013规范工程量清单项目"));
  // A year no bill library carries finds none, and says nothing.
  EXPECT_EQ(NormalizeBillLibraryName(QStringLiteral("清单2015")), QString());
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(NormalizeQuotaLibraryName(QStringLiteral("95定额")), QString());
  EXPECT_EQ(NormalizeBillLibraryName(QStringLiteral("清单2013")), QString());
  EXPECT_EQ(shown, (QStringList{QStringLiteral("1:未知定额库名称 95定额"), QStringLiteral("1:未知清单库名称 清单2013")}));
  // The hook captures the local list by reference, so it must not outlive this test.
  SetMessageBoxHook(saved);
}

}  // namespace
