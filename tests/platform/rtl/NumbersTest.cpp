#include "platform/rtl/Numbers.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

struct MaskCase {
  const char* mask;
  double value;
  const char* expected;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << '"' << c.mask << "\" " << c.value;
}

class FormatFloatCases : public testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatCases, FormatsByMask) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(rtl::FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatCases,
    testing::Values(
        // Whole numbers: halves go away from zero, a value that rounds to 0 has no sign.
        MaskCase{"0", 0, "0"}, MaskCase{"0", 2.5, "3"}, MaskCase{"0", -2.5, "-3"},
        MaskCase{"0", 0.5, "1"}, MaskCase{"0", -0.4, "0"}, MaskCase{"0", -0.0, "0"},
        MaskCase{"0", 1234567, "1234567"},
        // Two fixed decimals, judged on the 18-digit expansion of the binary value.
        MaskCase{"0.00", 0.125, "0.13"}, MaskCase{"0.00", -0.125, "-0.13"},
        MaskCase{"0.00", 2.675, "2.67"}, MaskCase{"0.00", 1.005, "1.00"},
        MaskCase{"0.00", 9.995, "9.99"}, MaskCase{"0.00", 99.995, "100.00"},
        MaskCase{"0.00", -99.995, "-100.00"}, MaskCase{"0.00", 1.0000000000000002, "1.00"},
        MaskCase{"0.00", -0.001, "0.00"}, MaskCase{"0.00", 0, "0.00"},
        MaskCase{"0.00", 1.5, "1.50"}, MaskCase{"0.00", 1e-300, "0.00"},
        // Optional decimals drop trailing zeros and the point.
        MaskCase{"0.##", 2.005, "2"}, MaskCase{"0.##", 1.5, "1.5"}, MaskCase{"0.##", 2, "2"},
        MaskCase{"0.##", 0.001, "0"}, MaskCase{"0.##", -0.001, "0"},
        MaskCase{"0.##", 0.999, "1"}, MaskCase{"0.##", 0.125, "0.13"},
        MaskCase{"0.##", 4.9e-324, "0"}, MaskCase{"0.###", 1.2345, "1.234"},
        MaskCase{"0.###", 1.0625, "1.063"}, MaskCase{"0.###", -12.3456, "-12.346"},
        MaskCase{"0.########", 0.1 + 0.2, "0.3"}, MaskCase{"0.########", 1.0 / 3, "0.33333333"},
        MaskCase{"0.########", 123.456789012, "123.45678901"},
        MaskCase{"0.########", 1e-9, "0"}, MaskCase{"0.########", 5e-9, "0.00000001"},
        // Grouping.
        MaskCase{"#,##0.00", 999.995, "1,000.00"}, MaskCase{"#,##0.00", 1234567.891, "1,234,567.89"},
        MaskCase{"#,##0.00", -1234.5, "-1,234.50"}, MaskCase{"#,##0.00", 0, "0.00"},
        MaskCase{"#,##0.00", 12, "12.00"}, MaskCase{"###,##0.00", 1234.5, "1,234.50"},
        MaskCase{"###,##0.00", 123456789, "123,456,789.00"},
        MaskCase{"###,##00", 5, "05"}, MaskCase{"###,##00", 1234.5, "1,235"},
        MaskCase{"###,##00", 0, "00"}, MaskCase{"###,##00", 123456, "123,456"},
        // File-size masks with their unit letters.
        MaskCase{"###,##0.00G", 1.5, "1.50G"}, MaskCase{"###,##0.00M", 1536.25, "1,536.25M"},
        MaskCase{"###,##00K", 0.5, "01K"}, MaskCase{"###,##00K", 512.3, "512K"},
        MaskCase{"###,#0B", 1023, "1,023B"}, MaskCase{"###,#0B", 0, "0B"},
        // Literal text, quoted and plain; the sign leads the whole text.
        MaskCase{"'Total: '0.00", 5, "Total: 5.00"}, MaskCase{"\"#\"0", 7, "#7"},
        MaskCase{"$#,##0.00", -1234.5, "-$1,234.50"}, MaskCase{"0.0 'm;2'", 2.25, "2.3 m;2"},
        MaskCase{"#.##", 0.5, ".5"}, MaskCase{"#", 0, ""}, MaskCase{"#", 12, "12"},
        // Sections: positive; negative; zero. An empty section falls back to the first.
        MaskCase{"0.00;(0.00)", -5, "(5.00)"}, MaskCase{"0.00;(0.00)", 5, "5.00"},
        MaskCase{"0.00;(0.00);'zero'", 0, "zero"}, MaskCase{"0.00;(0.00);'zero'", -0.001, "zero"},
        MaskCase{"0;;'-'", -3, "-3"}, MaskCase{"0;;'-'", 0, "-"},
        // Beyond the 18 digits the rest are zeros; from 1E18 on the general format takes over.
        MaskCase{"0", 123456789012345678.0, "123456789012345680"},
        MaskCase{"#,##0", 123456789012345678.0, "123,456,789,012,345,680"},
        MaskCase{"0.00", 1e20, "1E20"}, MaskCase{"", 2.5, "2.5"}));

TEST(FormatFloat, NonFiniteValues) {
  EXPECT_EQ(rtl::FormatFloat("0.00", std::nan("")), "NAN");
  EXPECT_EQ(rtl::FormatFloat("0.00", INFINITY), "INF");
  EXPECT_EQ(rtl::FormatFloat("0.00", -INFINITY), "-INF");
}

struct GeneralCase {
  double value;
  const char* expected;
};

class FloatToStrCases : public testing::TestWithParam<GeneralCase> {};

TEST_P(FloatToStrCases, GeneralFormatWith15Digits) {
  EXPECT_EQ(rtl::FloatToStr(GetParam().value), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrCases,
    testing::Values(GeneralCase{0, "0"}, GeneralCase{-0.0, "0"}, GeneralCase{1, "1"},
                    GeneralCase{-1.5, "-1.5"}, GeneralCase{0.1 + 0.2, "0.3"},
                    GeneralCase{1.0 / 3, "0.333333333333333"},
                    GeneralCase{2.0 / 3, "0.666666666666667"}, GeneralCase{100, "100"},
                    GeneralCase{12345.678, "12345.678"}, GeneralCase{1.0000000000000002, "1"},
                    GeneralCase{2.675, "2.675"},
                    // Fixed notation from 0.00001 up to below 1E15.
                    GeneralCase{999999999999999, "999999999999999"},
                    GeneralCase{1e15, "1E15"}, GeneralCase{999999999999999.9, "1E15"},
                    GeneralCase{123456789012345678.0, "1.23456789012346E17"},
                    GeneralCase{-2.5e20, "-2.5E20"}, GeneralCase{1e100, "1E100"},
                    GeneralCase{0.0001, "0.0001"}, GeneralCase{0.00001, "0.00001"},
                    GeneralCase{0.0000099, "9.9E-6"}, GeneralCase{1.5e-6, "1.5E-6"},
                    GeneralCase{-1.5e-6, "-1.5E-6"},
                    GeneralCase{5e-324, "4.94065645841247E-324"},
                    GeneralCase{DBL_MAX, "1.79769313486232E308"}));

TEST(FloatToStr, ReadsBackThroughStrToFloat) {
  for (double v : {0.1 + 0.2, 1e15, 1.5e-6, -2.5e20, 123.456, 1e-300}) {
    const QString text = rtl::FloatToStr(v);
    EXPECT_EQ(rtl::FloatToStr(rtl::StrToFloat(text)), text) << text.toStdString();
  }
}

TEST(StrToFloat, AcceptsTheNumberGrammar) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1.5", 1.5},   {" -2.5 ", -2.5}, {"+3", 3},        {".5", 0.5},
               {"5.", 5},      {"1e3", 1000},    {"1.5E-6", 1.5e-6}, {"2E+2", 200},
               {"007", 7},     {"1e-400", 0},    {"\t12\r\n", 12}};
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_TRUE(rtl::TryStrToFloat(QString::fromUtf8(c.text), v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double negativeZero = 1;
  ASSERT_TRUE(rtl::TryStrToFloat("-0", negativeZero));
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(StrToFloat, RejectsWhatIsNotANumber) {
  for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "1e", "e5", "1e+", "--1", "1 2",
                           "0x10", "$10", "1e400", "-1e400", "inf", "nan", ".", "+", "１", "5%"}) {
    double v = 42;
    EXPECT_FALSE(rtl::TryStrToFloat(QString::fromUtf8(text), v)) << text;
    EXPECT_EQ(v, 42) << "left untouched: " << text;
    EXPECT_EQ(rtl::StrToFloatDef(QString::fromUtf8(text), -1), -1) << text;
  }
  try {
    rtl::StrToFloat("12a");
    FAIL() << "no error for 12a";
  } catch (const rtl::ConvertError& e) {
    EXPECT_EQ(e.Message(), "'12a' is not a valid floating point value");
  }
}

TEST(StrToInt, DecimalAndHexadecimal) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"12", 12},          {" 12", 12},        {"12 ", -1},     {"-7", -7},
               {"+5", 5},           {"$FF", 255},       {"0x1F", 31},    {"-$10", -16},
               {"2147483647", INT_MAX}, {"2147483648", -1}, {"-2147483648", INT_MIN},
               {"$FFFFFFFF", -1 /* wraps */},  {"$100000000", -1}, {"", -1},
               {"1.0", -1},         {"12a", -1},        {"$", -1},       {"0x", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(rtl::StrToIntDef(QString::fromUtf8(c.text), -1), c.expected) << c.text;
  EXPECT_EQ(rtl::StrToIntDef("$FFFFFFFF", 0), -1);
  EXPECT_EQ(rtl::StrToIntDef("2147483648", 0), 0);
  EXPECT_EQ(rtl::StrToInt64Def("9223372036854775807", 0), std::numeric_limits<qint64>::max());
  EXPECT_EQ(rtl::StrToInt64Def("-9223372036854775808", 0), std::numeric_limits<qint64>::min());
  EXPECT_EQ(rtl::StrToInt64Def("9223372036854775808", 0), 0);
  EXPECT_THROW(rtl::StrToInt("x"), rtl::ConvertError);
}

TEST(IntToStr, Writes64BitValues) {
  EXPECT_EQ(rtl::IntToStr(-123), "-123");
  EXPECT_EQ(rtl::IntToStr(std::numeric_limits<qint64>::min()), "-9223372036854775808");
}

TEST(QuotedStr, DoublesSingleQuotes) {
  EXPECT_EQ(rtl::QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(rtl::QuotedStr(""), "''");
  EXPECT_EQ(rtl::QuotedStr("''"), "''''''");
  EXPECT_EQ(rtl::QuotedStr(QStringLiteral("工程")), QStringLiteral("'工程'"));
}

TEST(Format, PatternsTheProgramUses) {
  EXPECT_EQ(rtl::Format("%d", {42}), "42");
  EXPECT_EQ(rtl::Format("%s", {QStringLiteral("工程")}), QStringLiteral("工程"));
  EXPECT_EQ(rtl::Format("%.8D", {3}), "00000003");
  EXPECT_EQ(rtl::Format("%.8D", {-3}), "-00000003");
  EXPECT_EQ(rtl::Format("%.8d", {123456789}), "123456789");
  EXPECT_EQ(rtl::Format("%.2D", {7}), "07");
  EXPECT_EQ(rtl::Format("%.2D", {123}), "123");
  EXPECT_EQ(rtl::Format("%.3d", {5}), "005");
  EXPECT_EQ(rtl::Format("%d.%d.%d.%d", {192, 168, 0, 1}), "192.168.0.1");
  EXPECT_EQ(rtl::Format("%f", {1.5}), "1.50");
  EXPECT_EQ(rtl::Format("%.2f", {2.675}), "2.67");
  EXPECT_EQ(rtl::Format("%.2f", {0.125}), "0.13");
  EXPECT_EQ(rtl::Format("%.2f", {-0.001}), "0.00");
  EXPECT_EQ(rtl::Format("%.0f", {-2.5}), "-3");
  EXPECT_EQ(rtl::Format("%.6f", {1.0 / 3}), "0.333333");
  EXPECT_EQ(rtl::Format("%n", {1234567.891}), "1,234,567.89");
  EXPECT_EQ(rtl::Format(" GUIDA=%s And IsDel=%d", {rtl::QuotedStr("a'b"), 0}),
            " GUIDA='a''b' And IsDel=0");
}

TEST(Format, WidthIndexAndOtherTypes) {
  EXPECT_EQ(rtl::Format("[%5d]", {42}), "[   42]");
  EXPECT_EQ(rtl::Format("[%-5d]", {42}), "[42   ]");
  EXPECT_EQ(rtl::Format("[%*d]", {4, 7}), "[   7]");
  EXPECT_EQ(rtl::Format("[%.2s]", {"abc"}), "[ab]");
  EXPECT_EQ(rtl::Format("%x %.4X", {255, 10}), "FF 000A");
  EXPECT_EQ(rtl::Format("%x", {-1}), "FFFFFFFF");
  EXPECT_EQ(rtl::Format("%u", {-1}), "4294967295");
  EXPECT_EQ(rtl::Format("%1:s-%0:s-%s", {"a", "b"}), "b-a-b");
  EXPECT_EQ(rtl::Format("100%%", {}), "100%");
  const QString name = QStringLiteral("合同A");
  EXPECT_EQ(rtl::Format("%s|%s|%d|%d", {QStringView(name).left(2), u"乙", size_t(3), qint64(-4)}),
            QStringLiteral("合同|乙|3|-4"));
}

TEST(Format, MismatchesAreErrors) {
  EXPECT_THROW(rtl::Format("%d", {"x"}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%s", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%f", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%d %d", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%q", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("50%", {}), rtl::ConvertError);
}

}  // namespace
