/*
 * Pins down how numbers become text and text becomes numbers in `rtl`, down to single digits. Two
 * large groups are table driven: a parameter struct goes through a fixture class into one
 * comparison, and the value lists below feed it, so a new case is a new row. The remaining tests
 * walk local tables or state single expectations. Conversions back from text are checked in three
 * forms: a flag with an output variable, a caller's default, and a thrown `ConvertError`. Expected
 * texts record rounding decisions on binary values, so a row that looks off by one in the last
 * digit is usually deliberate.
 */
#include "platform/rtl/Numbers.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The texts are pointers to string literals, which live as long as the program, so googletest can
// copy and keep the rows before any test runs. Both are UTF-8 and are decoded only in the test
// body.
struct MaskCase {
  const char* mask;
  double value;
  const char* expected;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of `MaskCase`; without it a failing row would be shown as raw bytes. The expected text is left
// out because the failed comparison prints it anyway.
void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << '"' << c.mask << "\" " << c.value;
}

// Carries nothing but the parameter type. Two value lists instantiate it, and their prefixes
// `Masks` and `CostMasks` must differ, since the prefix is what keeps the generated test names
// apart.
class FormatFloatCases : public testing::TestWithParam<MaskCase> {};

// Runs once per row of both lists. Sign, rounding, grouping and section choice are judged together
// through the final text, so a failure names the mask and value but not the stage that went wrong.
TEST_P(FormatFloatCases, FormatsByMask) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(rtl::FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected));
}

// Rounding is decided on the stored double, not on the literal. 2.675 is held as
// 2.67499999999999982, so two places give 2.67, while 0.125 is exact and its half goes up to 0.13.
// Rounding also comes before the choice of section: -0.001 at two places is zero, so it takes
// `'zero'` and not the parentheses. Zeros in the integer part set a minimum width, which is why
// `###,##00` turns 5 into 05, but they do not cap it: 1234.5 becomes 1,235.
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

// Amounts of cost work at the half and just below it, and the masks the program builds:
// decimal masks "0.#..#" of the number formats, eight places, fixed places, rates, sizes.
INSTANTIATE_TEST_SUITE_P(
    CostMasks, FormatFloatCases,
    testing::Values(
        // Exactly representable halves round away from zero.
        MaskCase{"0.00", 1234567.125, "1234567.13"}, MaskCase{"0.00", -1234567.125, "-1234567.13"},
        MaskCase{"#,##0.00", 1234567.125, "1,234,567.13"}, MaskCase{"0.00", 100.125, "100.13"},
        MaskCase{"0.##", 1234567.125, "1234567.13"},
        // The binary value decides: 12345678901.995 lies above the half, 1234567.005, 0.045,
        // 1.115 and 5.015 below it, 8.345 and 1234.5675 above.
        MaskCase{"0.00", 12345678901.995, "12345678902.00"},
        MaskCase{"#,##0.00", 12345678901.995, "12,345,678,902.00"},
        MaskCase{"0.##", -12345678901.995, "-12345678902"},
        MaskCase{"0.00", 1234567.005, "1234567.00"}, MaskCase{"0.00", 0.045, "0.04"},
        MaskCase{"0.00", 1.115, "1.11"}, MaskCase{"0.00", 5.015, "5.01"},
        MaskCase{"0.00", 8.345, "8.35"}, MaskCase{"0.###", 1234.5675, "1234.568"},
        MaskCase{"0.00", 99999999.995, "100000000.00"},
        // Just below a half at the third place: the 18 digits still see the nines.
        MaskCase{"0.00", 0.0049999999999999, "0.00"}, MaskCase{"0.##", 0.0049999999999999, "0"},
        MaskCase{"0.###", 0.0049999999999999, "0.005"},
        MaskCase{"0.00", -0.0049999999999999, "0.00"}, MaskCase{"0.##", -0.0049999999999999, "0"},
        // Nothing that rounds to zero keeps its sign.
        MaskCase{"#,##0", -0.4, "0"}, MaskCase{"0.0", -0.04, "0.0"}, MaskCase{"#.##", -0.001, ""},
        MaskCase{"0.###", -0.0004, "0"}, MaskCase{"0.########", -4e-9, "0"},
        // Exponent texts expanded with "0." and decimals + 1 "#"; eight and six fixed places.
        MaskCase{"0.#######", 1e-5, "0.00001"}, MaskCase{"0.####", 1.5e-3, "0.0015"},
        MaskCase{"0.00000000", 1.23456789, "1.23456789"},
        MaskCase{"0.00000000", 0.5, "0.50000000"}, MaskCase{"0.00000000", 123.456, "123.45600000"},
        MaskCase{"0.000000", 2.5e-5, "0.000025"}, MaskCase{"0.000", 4e-7, "0.000"},
        // Percent and other trailing text is literal: no scaling by 100.
        MaskCase{"0.0%", 12.345, "12.3%"}, MaskCase{"0.00%", -5, "-5.00%"},
        MaskCase{"0%", 0.5, "1%"}, MaskCase{"0.0'%'", 7.25, "7.3%"},
        // File sizes at the unit boundaries.
        MaskCase{"###,#0B", 1024, "1,024B"}, MaskCase{"###,##00K", 1025 / 1024.0, "01K"},
        MaskCase{"###,##0.00M", 1048577 / 1048576.0, "1.00M"},
        MaskCase{"###,##0.00G", 5368709120 / 1073741824.0, "5.00G"},
        // Sections with grouping; a positive value that rounds to zero takes the zero section.
        MaskCase{"#,##0.00;(#,##0.00)", -1234567.125, "(1,234,567.13)"},
        MaskCase{"#,##0.00;-#,##0.00;'-'", 0.004, "-"},
        MaskCase{"#,##0.00;-#,##0.00;'-'", -0.004, "-"},
        MaskCase{"#,##0.00;-#,##0.00;'-'", -0.005, "-0.01"}));

// The two decimals of the mask leave no trace here: values without digits give a bare word, and
// only infinity shows a sign. Comparing texts also avoids the trap that NaN is unequal to itself.
TEST(FormatFloat, NonFiniteValues) {
  EXPECT_EQ(rtl::FormatFloat("0.00", std::nan("")), "NAN");
  EXPECT_EQ(rtl::FormatFloat("0.00", INFINITY), "INF");
  EXPECT_EQ(rtl::FormatFloat("0.00", -INFINITY), "-INF");
}

// Has no mask, because `FloatToStr` picks the notation from the value alone.
struct GeneralCase {
  double value;
  const char* expected;
};

// A separate fixture is needed because a parameterised fixture is tied to one parameter type.
class FloatToStrCases : public testing::TestWithParam<GeneralCase> {};

// No `PrintTo` exists for this row type, so a failure is best located by the expected text in the
// comparison.
TEST_P(FloatToStrCases, GeneralFormatWith15Digits) {
  EXPECT_EQ(rtl::FloatToStr(GetParam().value), QString::fromUtf8(GetParam().expected));
}

// Digits are cut to fifteen first and the notation is chosen afterwards. 999999999999999.9 rounds
// up to 1E15 and therefore leaves fixed notation, though the value itself is below that limit. The
// same cut hides binary noise: 0.1 + 0.2 is 0.30000000000000004 and reads 0.3, and 4.35 * 100
// falls just short of 435 but reads 435. It also explains why 2.675 stays 2.675 here while a
// two-place mask gives 2.67: fifteen digits are too few to show the shortfall.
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
                    GeneralCase{DBL_MAX, "1.79769313486232E308"},
                    // Amounts keep their digits; noise past the fifteenth goes.
                    GeneralCase{1234567.125, "1234567.125"},
                    GeneralCase{-1234567.125, "-1234567.125"},
                    GeneralCase{12345678901.995, "12345678901.995"},
                    GeneralCase{0.0049999999999999, "0.0049999999999999"},
                    GeneralCase{100.1 + 200.2, "300.3"}, GeneralCase{4.35 * 100, "435"},
                    GeneralCase{-1e-7, "-1E-7"},
                    GeneralCase{123456789012345.67, "123456789012346"}));

TEST(FloatToStr, ReadsBackThroughStrToFloat) {
  for (double v : {0.1 + 0.2, 1e15, 1.5e-6, -2.5e20, 123.456, 1e-300}) {
    const QString text = rtl::FloatToStr(v);
    EXPECT_EQ(rtl::FloatToStr(rtl::StrToFloat(text)), text) << text.toStdString();
  }
}

// Blanks, tabs and line breaks around the number are allowed, and either side of the point may be
// missing, though not both. A magnitude too small for a double is accepted as 0, whereas one too
// large is refused in the next test.
TEST(StrToFloat, AcceptsTheNumberGrammar) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1.5", 1.5},   {" -2.5 ", -2.5}, {"+3", 3},        {".5", 0.5},
               {"5.", 5},      {"1e3", 1000},    {"1.5E-6", 1.5e-6}, {"2E+2", 200},
               {"007", 7},     {"1e-400", 0},    {"\t12\r\n", 12}};
  for (const auto& c : cases) {
    // None of the rows expects -99, so a call that reports success without writing its result is
    // caught.
    double v = -99;
    EXPECT_TRUE(rtl::TryStrToFloat(QString::fromUtf8(c.text), v)) << c.text;
    // Exact equality is intended: the parsed text must give the same double as the literal in the
    // table, with no tolerance.
    EXPECT_EQ(v, c.value) << c.text;
  }
  // Starts from a positive value, so a set sign bit must come from the parser. `signbit` is needed
  // because -0.0 == 0.0 is true and a plain comparison would miss a lost sign.
  double negativeZero = 1;
  ASSERT_TRUE(rtl::TryStrToFloat("-0", negativeZero));
  EXPECT_TRUE(std::signbit(negativeZero));
}

// The list mixes near misses with forms that C's own `strtod` would take, such as `inf`, `nan` and
// `0x10`. A comma is no decimal point, and the wide digit near the end shows that only ASCII
// digits count.
TEST(StrToFloat, RejectsWhatIsNotANumber) {
  for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "1e", "e5", "1e+", "--1", "1 2",
                           "0x10", "$10", "1e400", "-1e400", "inf", "nan", ".", "+", "１", "5%"}) {
    // The output has to keep this value on failure, so callers may preset a default and ignore the
    // returned flag.
    double v = 42;
    EXPECT_FALSE(rtl::TryStrToFloat(QString::fromUtf8(text), v)) << text;
    EXPECT_EQ(v, 42) << "left untouched: " << text;
    // No text in the list reads as -1, so this result can only be the default.
    EXPECT_EQ(rtl::StrToFloatDef(QString::fromUtf8(text), -1), -1) << text;
  }
  // A plain try block is used instead of `EXPECT_THROW` because the message is checked too: it
  // must quote the offending text in full, not just the part after the digits.
  try {
    rtl::StrToFloat("12a");
    FAIL() << "no error for 12a";
  } catch (const rtl::ConvertError& e) {
    EXPECT_EQ(e.Message(), "'12a' is not a valid floating point value");
  }
}

// Leading blanks are skipped but a trailing one spoils the number, unlike the floating point
// reader, which accepts both. `$` and `0x` both start hexadecimal digits, and a sign goes before
// the prefix: `-$10` is -16. Decimal text must fit 32 bits signed, while hexadecimal may fill all
// 32 bits, so `$FFFFFFFF` is accepted and `$100000000` is not.
TEST(StrToInt, DecimalAndHexadecimal) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"12", 12},          {" 12", 12},        {"12 ", -1},     {"-7", -7},
               {"+5", 5},           {"$FF", 255},       {"0x1F", 31},    {"-$10", -16},
               {"2147483647", INT_MAX}, {"2147483648", -1}, {"-2147483648", INT_MIN},
               {"$FFFFFFFF", -1 /* wraps */},  {"$100000000", -1}, {"", -1},
               {"1.0", -1},         {"12a", -1},        {"$", -1},       {"0x", -1}};
  // With -1 as the default, a row expecting -1 cannot tell refusal from a value that really is -1.
  for (const auto& c : cases)
    EXPECT_EQ(rtl::StrToIntDef(QString::fromUtf8(c.text), -1), c.expected) << c.text;
  // Changing the default to 0 settles that doubt: the -1 here is the wrapped value, and the 0 on
  // the next line is the default coming back.
  EXPECT_EQ(rtl::StrToIntDef("$FFFFFFFF", 0), -1);
  EXPECT_EQ(rtl::StrToIntDef("2147483648", 0), 0);
  // Both ends of the 64-bit range are readable; one more than the maximum falls back to the
  // default instead of wrapping.
  EXPECT_EQ(rtl::StrToInt64Def("9223372036854775807", 0), std::numeric_limits<qint64>::max());
  EXPECT_EQ(rtl::StrToInt64Def("-9223372036854775808", 0), std::numeric_limits<qint64>::min());
  EXPECT_EQ(rtl::StrToInt64Def("9223372036854775808", 0), 0);
  // The form without a default has no value left to report failure with, so it throws.
  EXPECT_THROW(rtl::StrToInt("x"), rtl::ConvertError);
}

// The minimum has no positive counterpart in 64 bits, so code that negates first and then writes
// digits would overflow on it.
TEST(IntToStr, Writes64BitValues) {
  EXPECT_EQ(rtl::IntToStr(-123), "-123");
  EXPECT_EQ(rtl::IntToStr(std::numeric_limits<qint64>::min()), "-9223372036854775808");
}

// Inner quotes are doubled and one is added at each end. Two quotes therefore become four inside
// plus two outside, six in all, and an empty text still yields the pair of outer quotes.
TEST(QuotedStr, DoublesSingleQuotes) {
  EXPECT_EQ(rtl::QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(rtl::QuotedStr(""), "''");
  EXPECT_EQ(rtl::QuotedStr("''"), "''''''");
  EXPECT_EQ(rtl::QuotedStr(QStringLiteral("工程")), QStringLiteral("'工程'"));
}

// For integers the precision is a minimum count of digits, and the sign is not counted: 3 at `.8`
// has eight characters and -3 has nine. Longer numbers are never cut, as 123 at `.2` shows. For
// `%f` it is the number of decimals, two if none is given, with the same rounding as the masks:
// 2.675 gives 2.67, and -0.001 loses its sign.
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
  // Quoting happens before formatting, so `%s` must insert the doubled quotes unchanged.
  EXPECT_EQ(rtl::Format(" GUIDA=%s And IsDel=%d", {rtl::QuotedStr("a'b"), 0}),
            " GUIDA='a''b' And IsDel=0");
}

// Arguments are consumed from left to right unless an index says otherwise. `*` takes its width
// from the list, so {4, 7} is width 4 and value 7. For texts the precision is a maximum length,
// the opposite of its meaning for integers.
TEST(Format, WidthIndexAndOtherTypes) {
  EXPECT_EQ(rtl::Format("[%5d]", {42}), "[   42]");
  EXPECT_EQ(rtl::Format("[%-5d]", {42}), "[42   ]");
  EXPECT_EQ(rtl::Format("[%*d]", {4, 7}), "[   7]");
  EXPECT_EQ(rtl::Format("[%.2s]", {"abc"}), "[ab]");
  EXPECT_EQ(rtl::Format("%x %.4X", {255, 10}), "FF 000A");
  // A plain int is widened to eight hexadecimal digits, not sixteen, and the unsigned form on the
  // next line likewise stays within 32 bits.
  EXPECT_EQ(rtl::Format("%x", {-1}), "FFFFFFFF");
  EXPECT_EQ(rtl::Format("%u", {-1}), "4294967295");
  // An explicit index moves the running position. After `%0:s` the next argument is number 1, so
  // the bare `%s` writes b again instead of starting from the first argument.
  EXPECT_EQ(rtl::Format("%1:s-%0:s-%s", {"a", "b"}), "b-a-b");
  EXPECT_EQ(rtl::Format("100%%", {}), "100%");
  // Needs a name of its own because the view below refers to its characters without owning them.
  const QString name = QStringLiteral("合同A");
  // Covers argument types that are easy to lose in an overload set: a string view, a UTF-16
  // literal, `size_t` and `qint64`.
  EXPECT_EQ(rtl::Format("%s|%s|%d|%d", {QStringView(name).left(2), u"乙", size_t(3), qint64(-4)}),
            QStringLiteral("合同|乙|3|-4"));
}

// Width is a minimum counted in characters, so a longer text such as 1234567 at `%6s` passes uncut
// and shifts what follows. `%g` turns to an exponent when the integer digits exceed the precision:
// 12345 at `%.3g` becomes 1.23E004. Its exponent has at least three digits, in contrast to
// `FloatToStr`, which writes 1.5E-6 for the same value.
TEST(Format, WidthsPrecisionsAndGeneralNumbersTable) {
  const struct {
    // Argument lists differ in length and type, so a row stores the whole call and it runs later,
    // in the loop.
    std::function<QString()> format;
    const char16_t* expected;
  } cases[] = {
      {[] { return rtl::Format("%s%s", {"ab", u"工程"}); }, u"ab工程"},
      {[] { return rtl::Format("%6s/%s", {"3", "10"}); }, u"     3/10"},
      {[] { return rtl::Format("%6s/%s", {"1234567", "8"}); }, u"1234567/8"},
      {[] { return rtl::Format("[%-10s]", {"ab"}); }, u"[ab        ]"},
      {[] { return rtl::Format("[%-4s]", {u"合同"}); }, u"[合同  ]"},
      {[] { return rtl::Format("[%5.2f]", {3.14159}); }, u"[ 3.14]"},
      {[] { return rtl::Format("[%-8.3f]", {-2.5}); }, u"[-2.500  ]"},
      {[] { return rtl::Format("%.*f", {2, 2.675}); }, u"2.67"},
      {[] { return rtl::Format("[%*.*f]", {8, 1, 1.25}); }, u"[     1.3]"},
      {[] { return rtl::Format("%f", {0.123456}); }, u"0.12"},
      {[] { return rtl::Format("%.2f", {-0.004}); }, u"0.00"},
      {[] { return rtl::Format("%.2f", {1234567.125}); }, u"1234567.13"},
      {[] { return rtl::Format("%n", {-12345678901.995}); }, u"-12,345,678,902.00"},
      {[] { return rtl::Format("%.3d", {7}); }, u"007"},
      {[] { return rtl::Format("%d\\%d\\%d", {6, 1, 2}); }, u"6\\1\\2"},
      {[] { return rtl::Format("%s_QVMKTR_2018", {"QV"}); }, u"QV_QVMKTR_2018"},
      {[] { return rtl::Format("%x", {0x8B4514}); }, u"8B4514"},
      // General numbers: 15 significant digits, no "-0", three exponent digits.
      {[] { return rtl::Format("%g", {1234.5}); }, u"1234.5"},
      {[] { return rtl::Format("%g", {2.0}); }, u"2"},
      {[] { return rtl::Format("%g", {0.1 + 0.2}); }, u"0.3"},
      {[] { return rtl::Format("%g", {-0.0}); }, u"0"},
      {[] { return rtl::Format("%g", {12345678901.995}); }, u"12345678901.995"},
      {[] { return rtl::Format("%g", {-1234567.125}); }, u"-1234567.125"},
      {[] { return rtl::Format("%g", {0.00001}); }, u"0.00001"},
      {[] { return rtl::Format("%g", {1.5e-6}); }, u"1.5E-006"},
      {[] { return rtl::Format("%g", {1e20}); }, u"1E020"},
      {[] { return rtl::Format("%g", {-2.5e300}); }, u"-2.5E300"},
      {[] { return rtl::Format("%.3g", {12345.0}); }, u"1.23E004"},
      {[] { return rtl::Format("%.3g", {0.5}); }, u"0.5"},
      {[] { return rtl::Format("%G", {1e15}); }, u"1E015"},
      {[] { return rtl::Format("Money=%g,FileFormat=%s", {1234567.125, "'.pdf'"}); },
       u"Money=1234567.125,FileFormat='.pdf'"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.format(), QString::fromUtf16(c.expected));
}

// Types must match exactly: an int is not widened for `%f` or `%g`, a number is not turned into
// text for `%s`, and a `*` will not take 1.5 as its precision. Too few arguments, an unknown
// letter and a lone percent sign at the end throw the same error type, so a caller needs one
// handler.
TEST(Format, MismatchesAreErrors) {
  EXPECT_THROW(rtl::Format("%d", {"x"}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%s", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%f", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%g", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%g", {"1.5"}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%.*f", {1.5, 2.0}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%d %d", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("%q", {1}), rtl::ConvertError);
  EXPECT_THROW(rtl::Format("50%", {}), rtl::ConvertError);
}

}  // namespace
