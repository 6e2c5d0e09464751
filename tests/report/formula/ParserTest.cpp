/*
 * Runs the formula parser over short texts and checks the value, or the kind and place of the
 * error. A test sets ParseString, calls Parse and then reads ParseError, TokenError, ParseValue
 * and Position from the same object. Two kinds of failure are kept apart: a syntax error has a
 * code and calls OnParseError, a value error only sets ParseError. Names that are not functions go
 * to OnGetVar.
 */
#include "report/formula/Parser.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kMath = -1;  // a value error: ParseError without a syntax code

struct Case {
  const char* text;
  int code;         // 0 a value, kMath a value error, else the syntax code
  double value;     // when 0
  int position;     // after a syntax error; 0: not checked
};

QString Repeat(const QString& part, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Positions count from 1: in "2 * 7 MOD 4" the error is at the M, character 7. MOD comes before *
// there, so "7 MOD 4 * 2" is 3 * 2 = 6. Its operands are rounded half to even first: 7.5 becomes 8
// and leaves 0, 6.5 becomes 6 and leaves 2, and 0.4 becomes a zero divisor. Powers group to the
// right, 2 ^ (3 ^ 2) = 512. In "1 / 0 )" the syntax error wins over the earlier value error.
const Case kCases[] = {
    {"2 + 3 * 4", 0, 14, 0},
    {"2 ^ 3 ^ 2", 0, 512, 0},
    {"2 ^ -1", 0, 0.5, 0},
    {"2 - -2", 0, 4, 0},
    {"-(-2)", 0, 2, 0},
    {"-2 ^ 2", kMath, 0, 0},
    {"0 ^ 2", kMath, 0, 0},
    {"(-8) ^ (1 / 3)", kMath, 0, 0},
    {"- -2", 3, 0, 3},
    {"+2", 3, 0, 1},
    {"", 3, 0, 1},
    {"   ", 3, 0, 4},
    {"7 MOD 4 * 2", 0, 6, 0},
    {"2 * 7 MOD 4", 4, 0, 7},
    {"2 / 7 MOD 4", 4, 0, 7},
    {"(2 * 7) MOD 4", 0, 2, 0},
    {"-7 MOD 3", 0, -1, 0},
    {"7.5 MOD 2", 0, 0, 0},
    {"6.5 MOD 4", 0, 2, 0},
    {"5 MOD 0.4", kMath, 0, 0},
    {"7 mod 2", 0, 1, 0},
    {"sin(0)", 0, 0, 0},
    {"SIN 0", 5, 0, 5},
    {"SIN2(1)", 3, 0, 5},
    {"1 / 0", kMath, 0, 0},
    {"LN(0)", kMath, 0, 0},
    {"SQRT(-1)", kMath, 0, 0},
    {"EXP(11357)", kMath, 0, 0},
    {"ROUND(2e9)", kMath, 0, 0},
    {"ROUND(2.5)", 0, 2, 0},
    {"ROUND(3.5)", 0, 4, 0},
    {"TRUNC(-2.7)", 0, -2, 0},
    {"abs(-3) + sqr(3) + sqrt(16) + exp(0) + ln(1) + cos(0) + atan(0)", 0, 18, 0},
    {"1.5e3", 0, 1500, 0},
    {"1E+2", 0, 100, 0},
    {"1e12345", 4, 0, 7},
    {"1E", 7, 0, 3},
    {"2 + 1e-", 7, 0, 8},
    {".5 + 1", 0, 1.5, 0},
    {".5+1", 0, 1.5, 0},
    {"1.2.3", 4, 0, 4},
    {"2 3", 4, 0, 3},
    {"(2", 6, 0, 3},
    {"2)", 4, 0, 2},
    {"2\t+ 3", 4, 0, 2},
    {"\t2", 3, 0, 1},
    {"!", kMath, 0, 0},
    {"1 + !", kMath, 0, 0},
    {"-!", 3, 0, 2},
    {"1 / 0 )", 4, 0, 7},
    {".", 3, 0, 1},
    {"1 + .", 0, 1, 0},
    {"2 # 3", 4, 0, 3},
};

class Parser : public ::testing::TestWithParam<Case> {};

TEST_P(Parser, ValueOrCodeAndPosition) {
  const Case& c = GetParam();
  TMathParser parser;
  int errorCalls = 0;
  int reported = 0;
  parser.OnParseError = [&](TMathParser&, int code) {
    ++errorCalls;
    reported = code;
  };
  parser.ParseString = QString::fromUtf8(c.text);
  parser.Parse();
  if (c.code == 0) {
    ASSERT_FALSE(parser.ParseError) << c.text << " code " << parser.TokenError;
    EXPECT_DOUBLE_EQ(double(parser.ParseValue), c.value) << c.text;
    EXPECT_EQ(errorCalls, 0);
    return;
  }
  EXPECT_TRUE(parser.ParseError) << c.text;
  // Either kind of error leaves the value at zero, so a caller has to look at ParseError to tell
  // it from a true 0.
  EXPECT_EQ(parser.ParseValue, 0.0L);
  if (c.code == kMath) {
    EXPECT_EQ(parser.TokenError, 0) << c.text;
    EXPECT_EQ(errorCalls, 0) << "a value error alone is not reported: " << c.text;
    return;
  }
  EXPECT_EQ(parser.TokenError, c.code) << c.text;
  EXPECT_EQ(errorCalls, 1) << c.text;
  EXPECT_EQ(reported, c.code);
  if (c.position > 0) {
    EXPECT_EQ(parser.Position, c.position) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, Parser, ::testing::ValuesIn(kCases));

// A pending power or an open ABS( costs more depth than a plain parenthesis: six of them parse and
// seven do not, against twelve and thirteen. The powers pile up because they group to the right,
// so none can be worked out before the last operand is read.
TEST(ParserDepth, FifteenEntriesAtMost) {
  struct Nesting {
    QString text;
    bool parses;
  };
  const Nesting cases[] = {
      {Repeat(QStringLiteral("("), 12) + QStringLiteral("1") + Repeat(QStringLiteral(")"), 12), true},
      {Repeat(QStringLiteral("("), 13) + QStringLiteral("1") + Repeat(QStringLiteral(")"), 13), false},
      {QStringLiteral("2") + Repeat(QStringLiteral("^1"), 6), true},
      {QStringLiteral("2") + Repeat(QStringLiteral("^1"), 7), false},
      {Repeat(QStringLiteral("ABS("), 6) + QStringLiteral("-1") + Repeat(QStringLiteral(")"), 6), true},
      {Repeat(QStringLiteral("ABS("), 7) + QStringLiteral("1") + Repeat(QStringLiteral(")"), 7), false},
  };
  for (const Nesting& n : cases) {
    TMathParser parser;
    parser.ParseString = n.text;
    parser.Parse();
    EXPECT_EQ(!parser.ParseError, n.parses) << n.text.toStdString();
    if (n.parses) {
      // The texts that parse give 1, 2 and 1, so a zero here means the value was lost.
      EXPECT_NE(parser.ParseValue, 0.0L);
    } else {
      EXPECT_EQ(parser.TokenError, 1) << n.text.toStdString();
    }
  }
}

TEST(ParserVariables, TheOwnerSuppliesValuesByTheNameAsWritten) {
  TMathParser parser;
  QStringList asked;
  parser.OnGetVar = [&](TMathParser&, const QString& name, long double& value, bool& found) {
    asked << name;
    // The comparison is case-sensitive and found is left alone for other names, which is why
    // rate_1 below ends in syntax code 3.
    if (name == u"Rate_1") {
      value = 2.5L;
      found = true;
    }
  };
  parser.ParseString = QStringLiteral("Rate_1 * 4 + SIN(0)");
  parser.Parse();
  ASSERT_FALSE(parser.ParseError);
  EXPECT_DOUBLE_EQ(double(parser.ParseValue), 10);
  EXPECT_EQ(asked, QStringList{QStringLiteral("Rate_1")}) << "function names are never asked";
  parser.ParseString = QStringLiteral("rate_1 * 4");
  parser.Parse();
  EXPECT_TRUE(parser.ParseError);
  EXPECT_EQ(parser.TokenError, 3);
  // Each parse starts afresh.
  parser.ParseString = QStringLiteral("Rate_1");
  parser.Parse();
  EXPECT_FALSE(parser.ParseError);
  EXPECT_DOUBLE_EQ(double(parser.ParseValue), 2.5);
}

TEST(ParserPrecision, ExtendedThroughout) {
  TMathParser parser;
  parser.ParseString = QStringLiteral("10 / 3 * 3 - 10");
  parser.Parse();
  ASSERT_FALSE(parser.ParseError);
  // Doubles near 10 lie about 1.8e-15 apart, values with a 64-bit mantissa about 8.7e-19, so the
  // bound lets through a few last-place errors of the wider type but no nonzero remainder of
  // double arithmetic.
  EXPECT_LT(std::fabs(double(parser.ParseValue)), 1e-17);
  // A long text is parsed whole.
  parser.ParseString = Repeat(QStringLiteral("1+"), 40000) + QStringLiteral("1");
  // The sums must be worked out as they are read: 40000 of them left pending would run into the
  // depth limit tested above.
  parser.Parse();
  ASSERT_FALSE(parser.ParseError);
  EXPECT_DOUBLE_EQ(double(parser.ParseValue), 40001);
}

}  // namespace
