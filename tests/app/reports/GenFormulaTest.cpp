/*
 * Tests the report formulas in three ways: computed in one call, checked without values, and
 * compiled once to be evaluated repeatedly. A table of edge cases drives the computing test, where
 * a row holds either a result or an error text with its place. Variables keep their brackets as
 * part of the name; the computation gets them as "name=value" texts, the check as bare names.
 */
#include "app/reports/GenFormula.h"

#include <gtest/gtest.h>

namespace {

const QStringList kVariables{QStringLiteral("[统计]"), QStringLiteral("{统计}")};

// A row of the table. The value is kept as text so that odd input can be tried: empty or blank
// text counts as 0, while "abc" is an error at the variable. In "1+10/[统计]" with 0 the error
// covers the division, 7 characters from place 2 counted from 0.
struct Case {
  const char* formula;
  const char* sum;       // the value of both variables
  bool ok;
  double result;         // when ok
  const char* message;   // when not
  // An empty or blank formula has no place to point at and gives -1 with length 0.
  int start;
  int length;
};

// Errors of the split and the check count from 1, of the computation from 0.
const Case kCases[] = {
    {"[统计]*1.1", "10", true, 11, "", 0, 0},
    {"[统计]*x", "10", false, 0, "未定义的变量【x】", 6, 1},
    {"-[统计]", "4", true, -4, "", 0, 0},
    {"2*-3", "0", true, -6, "", 0, 0},
    {"2--3", "0", true, 5, "", 0, 0},
    {"-(2+1)*2", "0", true, -6, "", 0, 0},
    {"--3", "0", false, 0, "运算符【-】的左边需要常量或变量", 1, 1},
    {"( )", "0", false, 0, "左括号右边需要常量或变量", 1, 1},
    {"(1", "0", false, 0, "左括号不配对", 1, 1},
    {"1)", "0", false, 0, "右括号不配对", 2, 1},
    {"(1)+2)", "0", false, 0, "右括号不配对", 6, 1},
    {"(1)2", "0", false, 0, "右括号右边需要运算符", 3, 1},
    // An operand checks its right side before the bracket after it is reached.
    {"2(1)", "0", false, 0, "常量【2】右边需要运算符", 1, 1},
    {"(+)", "0", false, 0, "左括号右边需要常量或变量", 1, 1},
    {"1 2", "0", false, 0, "常量【1】右边需要运算符", 1, 1},
    {"[统计] 2", "0", false, 0, "变量【[统计]】右边需要运算符", 1, 4},
    {"1+", "0", false, 0, "运算符【+】的右边需要常量或变量", 2, 1},
    {"1*/2", "0", false, 0, "运算符【*】的右边需要常量或变量", 2, 1},
    {"10/[统计]", "0", false, 0, "计算结果超出范围", 0, 7},
    {"1+10/[统计]", "0", false, 0, "计算结果超出范围", 2, 7},
    {"[统计]*{统计}+1", "3", true, 10, "", 0, 0},
    {"[统计]+1", "", true, 1, "", 0, 0},
    {"[统计]+1", "  ", true, 1, "", 0, 0},
    {"[统计]+1", "abc", false, 0, "不能获取变量【[统计]】的值", 0, 4},
    {"", "0", false, 0, "表达式错误", -1, 0},
    {"   ", "0", false, 0, "表达式错误", -1, 0},
    {"1.5E+3", "0", true, 1500, "", 0, 0},
    {"2e-1*10", "0", true, 2, "", 0, 0},
    {"1E5+3", "0", false, 0, "输入值超过运算范围", 1, 5},
    {"1.5E+999", "0", false, 0, "输入的值超过了允许范围", 1, 8},
    {"1E400", "0", false, 0, "输入的值超过了允许范围", 1, 5},
    {"1.5E+x", "0", false, 0, "未定义的变量【1.5E】", 1, 4},
    {" 7 ", "0", true, 7, "", 0, 0},
    {"(((1)))*2", "0", true, 2, "", 0, 0},
};

class Formula : public ::testing::TestWithParam<Case> {};

TEST_P(Formula, ChecksAndComputesWithPlaceAndLength) {
  const Case& c = GetParam();
  const QString formula = QString::fromUtf8(c.formula);
  const QString sum = QString::fromUtf8(c.sum);
  // Values that no case expects. They show below that a successful computation leaves the text and
  // the place as they were.
  double result = -999;
  QString text = QStringLiteral("unchanged");
  int length = -7, start = -7;
  const bool ok = CalcFormula(formula, {QStringLiteral("[统计]=") + sum, QStringLiteral("{统计}=") + sum}, result,
                              text, length, start);
  // Stops here on a mismatch, since the checks that follow depend on which outcome was met.
  ASSERT_EQ(ok, c.ok) << c.formula << ": " << text.toStdString();
  if (ok) {
    EXPECT_DOUBLE_EQ(result, c.result) << c.formula;
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_EQ(start, -7);
    return;
  }
  EXPECT_EQ(text, QString::fromUtf8(c.message)) << c.formula;
  EXPECT_EQ(start, c.start) << c.formula;
  EXPECT_EQ(length, c.length) << c.formula;
}

// Makes one test of each row, so a row added to kCases runs without further change.
INSTANTIATE_TEST_SUITE_P(Edges, Formula, ::testing::ValuesIn(kCases));

// The check knows no values, so "10/[统计]" passes although computing it with 0 fails. An empty
// formula passes as well, while CalcFormula rejects it.
TEST(CheckFormula, PassesWhatComputesAndFailsWithTheCheckersPlace) {
  QString text;
  int length = 0, start = 0;
  EXPECT_TRUE(CheckFormula(QStringLiteral("10/[统计]"), kVariables, text, length, start));
  EXPECT_TRUE(CheckFormula(QString(), kVariables, text, length, start));
  EXPECT_TRUE(text.isEmpty());
  // Names compare without regard to case; the kind word names what stands there.
  EXPECT_TRUE(CheckFormula(QStringLiteral("2*Rate"), {QStringLiteral("RATE")}, text, length, start));
  // The variable takes places 1 to 4, counted from 1, and it is blamed rather than the bracket
  // after it.
  EXPECT_FALSE(CheckFormula(QStringLiteral("{统计}(1)"), kVariables, text, length, start));
  EXPECT_EQ(text, QStringLiteral("变量【{统计}】右边需要运算符"));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(length, 4);
  // A name known to the computation only is undefined to the check.
  EXPECT_FALSE(CheckFormula(QStringLiteral("[统计]+y"), kVariables, text, length, start));
  EXPECT_EQ(text, QStringLiteral("未定义的变量【y】"));
}

TEST(CalcFormula, OnlyEntriesWithAnEqualsSignNameVariables) {
  double result = 0;
  QString text;
  int length = 0, start = 0;
  // "b" has no equals sign and so gives no variable; the error points at place 3 of "a+b".
  EXPECT_FALSE(CalcFormula(QStringLiteral("a+b"), {QStringLiteral("a=1"), QStringLiteral("b")}, result, text, length,
                           start));
  EXPECT_EQ(text, QStringLiteral("未定义的变量【b】"));
  EXPECT_EQ(start, 3);
  // The name matches in either case and the blanks around 2.5 are dropped, so the result is 2.5 *
  // 2 = 5.
  EXPECT_TRUE(CalcFormula(QStringLiteral("A*2"), {QStringLiteral("a= 2.5 ")}, result, text, length, start));
  EXPECT_DOUBLE_EQ(result, 5);
}

TEST(CompiledFormula, ComputesAgainWithNewValues) {
  TFormulaError error;
  // The names are settled once at compiling. The result is empty when the formula has an error.
  const std::optional<TCompiledFormula> code = CompileFormula(QStringLiteral("[统计]*0.5"), kVariables, error);
  ASSERT_TRUE(code);
  for (const auto& entry : {std::pair{"7", 3.5}, {"-3", -1.5}, {"", 0.0}}) {
    const char* const value = entry.first;
    const double expected = entry.second;
    double result = 0;
    // The callback hands over the value as text at each evaluation and returns true for "found".
    // It can ignore the name, as the formula has a single variable. Empty text again counts as 0.
    ASSERT_TRUE(code->Evaluate(
        [&](const QString&, QString& text) {
          text = QString::fromUtf8(value);
          return true;
        },
        result, error));
    EXPECT_DOUBLE_EQ(result, expected);
  }
}

}  // namespace
