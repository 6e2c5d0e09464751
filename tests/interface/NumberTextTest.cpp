// Rounding on the shortest decimal text and the package's number texts, whatever the locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "BoxRecorder.h"
#include "interface/NumberText.h"

namespace qvjsjk {
namespace {

// The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
// 2.67; the expected 2.68 needs the decimal digits. 1.005 is such a case too. 1.004999 must give
// 1.0, which rules out rounding digit by digit, since that would pass through 1.005 and end at
// 1.01.
TEST(NumberText, RoundsHalfAwayFromZeroOnTheDecimalText) {
  const struct {
    int decimals;
    double x;
    double expected;
  } cases[] = {{2, 2.675, 2.68}, {2, -2.675, -2.68}, {0, 0.5, 1}, {2, 1.005, 1.01},
               {2, 1.004999, 1.0},  {3, 0.0005, 0.001}, {2, 0, 0},      {0, -0.5, -1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundTo(c.decimals, c.x), c.expected) << c.decimals << " " << c.x;
}

TEST(NumberText, ShortestTextUsesPointAndExponentOnlyOutsidePlainRange) {
  const QLocale before;
  // The default locale belongs to the whole process. German writes a decimal comma, so a text
  // function that followed the locale would give 12,5 here.
  QLocale::setDefault(QLocale(QLocale::German));
  // The cases sit on both sides of each limit: 0.00001 stays plain and 0.000001 takes an exponent,
  // fifteen nines stay plain and 1e15 does not. The sum 0.1 + 0.2 must read 0.3, although telling
  // that double apart from 0.3 takes seventeen digits.
  const struct {
    double x;
    const char* expected;
  } cases[] = {{0, "0"},         {12.5, "12.5"},         {-3, "-3"},      {0.00001, "0.00001"},
               {0.000001, "1E-6"}, {1.5e-7, "1.5E-7"}, {1e15, "1E15"},  {999999999999999, "999999999999999"},
               {1234567.891, "1234567.891"}, {0.1 + 0.2, "0.3"}};
  for (const auto& c : cases) EXPECT_EQ(ShortestText(c.x), QString::fromLatin1(c.expected)) << c.x;
  // The checks above are EXPECT, not ASSERT, so a failed case still reaches this line and later
  // tests get their locale back.
  QLocale::setDefault(before);
}

TEST(NumberText, QuantityAmountAndDecimalsTexts) {
  EXPECT_EQ(QuantityText(0.0000004), QStringLiteral("0"));
  EXPECT_EQ(QuantityText(0.00004), QStringLiteral("0.00004"));
  // Three decimals are the normal limit. A smaller value keeps its first digit that is not zero,
  // so 0.00012345 becomes 0.0001 rather than 0, until 0.0000004 is dropped to 0.
  EXPECT_EQ(QuantityText(12.34567), QStringLiteral("12.346"));
  EXPECT_EQ(QuantityText(0.0012345), QStringLiteral("0.001"));
  EXPECT_EQ(QuantityText(0.00012345), QStringLiteral("0.0001"));
  // The first argument is not a count of decimals: 1 still gives two of them, 2.68.
  EXPECT_EQ(AmountText(1, 2.675), QStringLiteral("2.68"));
  EXPECT_EQ(AmountText(2, 0), QStringLiteral("0"));
  EXPECT_EQ(AmountText(2, 100.0 / 3), QStringLiteral("33.33"));
  EXPECT_EQ(DecimalsText(2, 1.5e-7), QStringLiteral("0"));
  EXPECT_EQ(PlainText(1.5e-7), QStringLiteral("0.00000015"));
  EXPECT_EQ(TextWithDecimals(0, 2.5), QStringLiteral("3"));
  // With 2 the value keeps six decimals, whereas 0 above rounds to a whole number, so 2 is not a
  // limit of two decimals here.
  EXPECT_EQ(TextWithDecimals(2, 2.1234567), QStringLiteral("2.123457"));
  EXPECT_EQ(FixedText(2, 3), QStringLiteral("3.00"));
  EXPECT_EQ(FixedText(0, 3.4), QStringLiteral("3"));
  EXPECT_EQ(DecimalsOf(12.125), 3);
  EXPECT_EQ(DecimalsOf(7), 0);
}

TEST(NumberText, AnOverflowingValueIsZeroWithItsBox) {
  qvjsjktest::BoxRecorder boxes;
  // Dividing by zero gives infinity in IEEE arithmetic, which stands for an amount that has
  // overflowed.
  EXPECT_EQ(AmountText(2, 1.0 / 0.0), QStringLiteral("0"));
  EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("数据过大，无法计算！")});
  EXPECT_EQ(boxes.Captions, QStringList{QStringLiteral("出错提示")});
}

TEST(NumberText, UnitPriceFromTotalStepsByThousandths) {
  // The quantity comes first and the total second: 100 / 3 ends at 33.33, while 1.001 / 1 keeps
  // its third decimal.
  EXPECT_DOUBLE_EQ(UnitPriceFromTotal(3, 100), 33.33);
  EXPECT_DOUBLE_EQ(UnitPriceFromTotal(1, 1.001), 1.001);
  EXPECT_EQ(UnitPriceText(QStringLiteral("0"), QStringLiteral("5")), QStringLiteral("0"));
  EXPECT_EQ(UnitPriceText(QStringLiteral("50"), QStringLiteral("x")), QStringLiteral("50"));
  // The order is the reverse of UnitPriceFromTotal: the total comes first. A quantity of 50%
  // counts as 0.5, so 50 / 0.5 = 100, and an unreadable quantity leaves the total's text as the
  // price.
  EXPECT_EQ(UnitPriceText(QStringLiteral("50"), QStringLiteral("50%")), QStringLiteral("100"));
}

TEST(NumberText, TextsToNumbers) {
  double value = -1;
  EXPECT_TRUE(PercentageToNumber(QStringLiteral("15%"), value));
  EXPECT_DOUBLE_EQ(value, 0.15);
  EXPECT_TRUE(PercentageToNumber(QStringLiteral(" 2‰ "), value));
  EXPECT_DOUBLE_EQ(value, 0.002);
  EXPECT_FALSE(PercentageToNumber(QStringLiteral("a%"), value));
  // A failed read overwrites the output with zero, so the 0.002 of the call before does not
  // survive.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(TextToNumber(QStringLiteral(" 12.5 ")), 12.5);
  EXPECT_EQ(TextToNumber(QStringLiteral("12,5")), 0);
  EXPECT_EQ(TextToNumber(QString()), 0);
  // a number keeps its own text; anything else, the empty text too, becomes "0"
  EXPECT_EQ(NumberOrZero(QStringLiteral(" 3.50 ")), QStringLiteral(" 3.50 "));
  EXPECT_EQ(NumberOrZero(QStringLiteral("12,5")), QStringLiteral("0"));
  EXPECT_EQ(NumberOrZero(QString()), QStringLiteral("0"));
  EXPECT_FALSE(IsNumberText(QStringLiteral("5%")));
}

TEST(NumberText, OnlyFiniteNumbersWithoutGroupSeparatorsAreNumbers) {
  // as the pricing files write numbers: a group separator, infinity and not-a-number are no numbers
  for (const char* text : {"1,000", "1,234,567.5", "-2,000", "inf", "-INF", "nan", "NaN", "infinity", "1e400", "-1e999"}) {
    SCOPED_TRACE(text);
    const QString t = QString::fromUtf8(text);
    // Starting from -1 in each round shows that the zero checked below was written by the call.
    double value = -1;
    EXPECT_FALSE(ReadNumber(t, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(TextToNumber(t), 0);
    EXPECT_FALSE(IsNumberText(t));
    EXPECT_EQ(NumberOrZero(t), QStringLiteral("0"));
    EXPECT_FALSE(PercentageToNumber(t + QLatin1Char('%'), value));
  }
  // Underflow is treated unlike overflow: 1e-400 is accepted and read as 0, while 1e400 above is
  // refused.
  for (const auto& [text, number] : {std::pair{" 1000 ", 1000.0}, {"-0.5", -0.5}, {"+4", 4.0}, {"1e-400", 0.0}, {"2E3", 2000.0}}) {
    double value = -1;
    EXPECT_TRUE(ReadNumber(QString::fromUtf8(text), value)) << text;
    EXPECT_EQ(value, number) << text;
  }
}

TEST(NumberText, SumKeepsTheLargestDecimals) {
  double sum = 0;
  // Starting below zero lets even a whole number raise the count. 1.25 sets it to 2, 2.5 with its
  // single decimal leaves it there, and 1e-7 takes it only to 3, the upper limit, in spite of its
  // seven decimals.
  int decimals = -1;
  SumWithDecimals(sum, decimals, 1.25);
  SumWithDecimals(sum, decimals, 2.5);
  EXPECT_DOUBLE_EQ(sum, 3.75);
  EXPECT_EQ(decimals, 2);
  SumWithDecimals(sum, decimals, 1e-7);
  EXPECT_EQ(decimals, 3);
}

TEST(NumberText, CommaListAddAndRemove) {
  // Mode 1 adds an item unless the list has it already, and mode 0 removes each occurrence, so
  // b,a,b becomes a. An empty item adds nothing, and adding to an empty list writes no leading
  // comma.
  const struct {
    const char* item;
    const char* list;
    int mode;
    const char* expected;
  } cases[] = {{"b", "a,b", 1, "a,b"}, {"c", "a,b", 1, "a,b,c"}, {"b", "b,a,b", 0, "a"},
               {"", "a", 1, "a"},      {"a", "", 1, "a"}};
  for (const auto& c : cases)
    EXPECT_EQ(ListAddRemove(QString::fromUtf8(c.item), QString::fromUtf8(c.list), c.mode), QString::fromUtf8(c.expected))
        << c.item << " " << c.list;
}

TEST(NumberText, PlainTextOfATextIsThatOfItsNumber) {
  // texts that are kept as they are and texts that are read and written again
  const char* const texts[] = {"0",        "-0",       "10",      "125.25",  "-3",     "0.5",    "-0.5",
                               "0.05",     "0.000001", "12.30",   "1.",      ".5",     "007",    " 5",
                               "abc",      "",         "1e5",     "123456789012345", "1234567890123456",
                               "0.1234567890123456", "99999999999999.9", "1,5", "+4"};
  // The expected text is computed by the longer way through the number, so any shortcut in
  // PlainNumberText has to agree with it, for texts that are not numbers too.
  for (const char* text : texts) {
    const QString t = QString::fromUtf8(text);
    EXPECT_EQ(PlainNumberText(t), PlainText(TextToNumber(t))) << text;
  }
}

}  // namespace
}  // namespace qvjsjk
