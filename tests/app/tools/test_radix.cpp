/*
 * Checks how numbers are rounded and turned into text under the project's number formats, together
 * with some smaller helpers for number texts. The rounding functions take no format argument but
 * read the shared RadixFormat, so a test first calls SetRadix and the fixture puts the old formats
 * back. The mask, exponent, zero and rate tests work on local strings and need no fixture.
 */
#include <gtest/gtest.h>

#include "app/tools/uDefine.h"
#include "app/tools/uRadix.h"

namespace {

// Sets the project's number formats for one test and puts the previous ones back.
class RadixTest : public ::testing::Test {
 protected:
  // Stores the decimal counts and builds the masks from the same numbers, so count and mask agree.
  // They are separate members: setting just the count would leave the mask of the former format in
  // place.
  void SetRadix(int gcl, int price, int total, int ratio) {
    RadixFormat.GCL = gcl;
    RadixFormat.Price = price;
    RadixFormat.Total = total;
    RadixFormat.Ratio = ratio;
    BuildDecimalFormat(gcl, RadixFormat.GCLRadix);
    BuildDecimalFormat(price, RadixFormat.PriceRadix);
    BuildDecimalFormat(total, RadixFormat.TotalRadix);
    BuildDecimalFormat(ratio, RadixFormat.RatioRadix);
  }
  // A copy of the whole struct brings counts and masks back together, also after an assertion has
  // failed.
  void SetUp() override { saved_ = RadixFormat; }
  void TearDown() override { RadixFormat = saved_; }

 private:
  TRadixFormat saved_;
};

TEST(BuildDecimalFormat, MasksByDecimals) {
  // Zero and negative counts give the plain "0"; a positive count puts that many # signs after the
  // point, so 3 gives "0.###".
  const std::pair<int, const char*> cases[] = {{0, "0"}, {-2, "0"}, {1, "0.#"}, {3, "0.###"}, {8, "0.########"}};
  for (const auto& [decimals, mask] : cases) {
    QString text;
    BuildDecimalFormat(decimals, text);
    EXPECT_EQ(text, mask) << decimals;
  }
}

struct RoundCase {
  double value;
  double rounded;
  const char* text;
};

TEST_F(RadixTest, AmountsRoundHalfAwayFromZeroOnTheDecimalExpansion) {
  SetRadix(3, 2, 2, 2);
  // The stored double decides a tie: 0.125 is exact in binary and goes to 0.13, while 2.675 is
  // stored slightly below the half and goes to 2.67. Trailing zeros are dropped from the text, and
  // -0.004 becomes "0" without a minus sign.
  const RoundCase cases[] = {
      {2.005, 2.0, "2"},          // binary value lies below the half
      {0.125, 0.13, "0.13"},      {-0.125, -0.13, "-0.13"},
      {0.1 + 0.2, 0.3, "0.3"},    {2.675, 2.67, "2.67"},
      {1.5, 1.5, "1.5"},          {1.005, 1.0, "1"},
      {0.0, 0.0, "0"},            {-0.004, 0.0, "0"},
      {1234567.895, 1234567.9, "1234567.9"},
      {0.285, 0.28, "0.28"},      {1.0 / 3.0, 0.33, "0.33"},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundByFormat3(c.value), c.rounded) << c.value;
    QString text;
    RoundTextByFormat3(text, c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST_F(RadixTest, EachKindUsesItsOwnMask) {
  // Four different counts make a mix-up between the formats visible.
  SetRadix(3, 1, 0, 4);
  const double value = 12.34567;
  EXPECT_DOUBLE_EQ(RoundByFormat1(value), 12.346);
  EXPECT_DOUBLE_EQ(RoundByFormat2(value), 12.3);
  EXPECT_DOUBLE_EQ(RoundByFormat3(value), 12.0);
  EXPECT_DOUBLE_EQ(RoundByFormat4(value), 12.3457);
  EXPECT_DOUBLE_EQ(RoundTo8Places(1.123456789), 1.12345679);
  QString text;
  RoundTextByFormat1(text, value);
  EXPECT_EQ(text, "12.346");
  RoundTextByFormat2(text, value);
  EXPECT_EQ(text, "12.3");
  // 12.5 is an exact tie at zero decimals and goes away from zero to 13.
  RoundTextByFormat3(text, 12.5);
  EXPECT_EQ(text, "13");
  RoundTextByFormat4(text, value);
  EXPECT_EQ(text, "12.3457");
  RoundTextTo8Places(text, 0.1 + 0.7);
  EXPECT_EQ(text, "0.8");
}

TEST_F(RadixTest, TextFormsReadNonNumbersAsZero) {
  SetRadix(3, 2, 2, 2);
  EXPECT_EQ(StrRoundByFormat1("abc"), 0.0);
  EXPECT_EQ(StrRoundByFormat1(""), 0.0);
  EXPECT_DOUBLE_EQ(StrRoundByFormat1(" 1.23456 "), 1.235);
  EXPECT_DOUBLE_EQ(StrRoundByFormat2("-0.125"), -0.13);
  EXPECT_DOUBLE_EQ(StrRoundByFormat3("2.005"), 2.0);
  EXPECT_DOUBLE_EQ(StrRoundByFormat4("1E-3"), 0.0);
  EXPECT_DOUBLE_EQ(StrRoundTo8Places("0.1234567851"), 0.12345679);
  // These forms take the source first and the result second, the reverse of RoundTextByFormat1.
  QString text;
  StrRoundTextByFormat1("x", text);
  EXPECT_EQ(text, "0");
  StrRoundTextByFormat2("3.14159", text);
  EXPECT_EQ(text, "3.14");
  StrRoundTextByFormat3("100.000", text);
  EXPECT_EQ(text, "100");
  // 99.995 is 99.99499999999999744... in binary, which reads 99.9950000000000000 at 18
  // significant digits: a half, so it rounds up, unlike 2.675.
  StrRoundTextByFormat4("99.995", text);
  EXPECT_EQ(text, "100");
  StrRoundTextByFormat4("2.675", text);
  EXPECT_EQ(text, "2.67");
  StrRoundTextTo8Places("1E-9", text);
  EXPECT_EQ(text, "0");
}

TEST(ExpandExponentNumber, RewritesOnlyExponentForms) {
  struct Case {
    const char* text;
    int decimals;
    const char* result;
  };
  // A text with an exponent is written out: 1.6E-7 with 6 comes out as 0.0000002, and 1E-8 with 6
  // as 0. A lone "E" is no number and comes back unchanged, as does 12.5.
  const Case cases[] = {
      {"1E-5", 6, "0.00001"}, {"1e-5", 6, "0.00001"}, {"1.6E-7", 6, "0.0000002"},
      {"1E-8", 6, "0"},       {"12.5", 6, "12.5"},    {"E", 2, "E"},
      {"2.5E3", 0, "2500"},
  };
  for (const auto& c : cases) {
    QString result;
    ExpandExponentNumber(c.text, c.decimals, result);
    EXPECT_EQ(result, c.result) << c.text;
  }
}

TEST(IsNonZeroText, BlanksZerosAndNonNumbersAreZero) {
  // The value decides, not the look of the text: "0.00" and "-0" are zero, and blanks around a
  // number do not matter.
  const std::pair<const char*, bool> cases[] = {
      {"", false},  {"   ", false}, {" 0 ", false}, {"0.00", false}, {"abc", false},
      {"-0", false}, {"5", true},   {"-0.01", true}, {" 3 ", true},
  };
  for (const auto& [text, nonZero] : cases) EXPECT_EQ(IsNonZeroText(text), nonZero) << text;
}

TEST(FormatRateText, ByKind) {
  struct Case {
    const char* text;
    int kind;
    const char* result;
  };
  // Kind 4 adds a percent sign and blanks a zero, kinds 1 and 3 keep the zero, kinds 0 and 9 blank
  // it.
  const Case cases[] = {
      {"5", 4, "5%"}, {"0", 4, ""},   {"", 4, ""},     {"0", 1, "0"},  {"0", 3, "0"},
      {"0", 0, ""},   {"7", 0, "7"},  {"0.00", 9, ""}, {"abc", 2, "abc"},
  };
  for (const auto& c : cases) {
    // FormatRateText rewrites its argument in place, hence a new copy for each case.
    QString text = c.text;
    FormatRateText(text, c.kind);
    EXPECT_EQ(text, c.result) << c.text << " kind " << c.kind;
  }
}

}  // namespace
