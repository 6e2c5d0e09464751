#include <gtest/gtest.h>

#include <QStringList>

#include "app/tools/uArithmeticText.h"
#include "app/tools/uShowMessage.h"

namespace {

struct TextCase {
  const char* factor;
  const char* expression;
  bool ok;
  const char* result;
};

// Records the message boxes of one test.
class ArithmeticTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.append(QString::number(kind) + ":" + text);
      return 1;
    });
  }
  void TearDown() override { SetMessageBoxHook(previous_); }
  QStringList shown_;

 private:
  TMessageBoxHook previous_;
};

TEST_F(ArithmeticTextTest, EvaluatesTheTable) {
  const char* none = "MORVANTEK";
  const TextCase cases[] = {
      {"1", "2+3*4", true, "14"},
      {"2", "3+4", true, "10"},  // the factor multiplies the leading term: 2*3+4
      {none, "3+4", true, "7"},
      {"morvantek", "3+4", true, "7"},
      {"3", "+5", true, "8"},
      {"", "3", true, "0"},  // an empty factor is 0
      {"5", "", true, "5"},
      {none, "(1-3)*2", true, "-4"},
      {none, "2*(0-3)", true, "-6"},
      {none, "10/0", true, "0"},
      {none, "1-(0-5)", true, "6"},
      {none, "2-(0-5)*3", true, "17"},
      {none, "1-2-3", true, "-4"},
      {none, "((1+2)*(3+4))/7", true, "3"},
      {none, "(2)(3)", true, "6"},
      {none, "1e3+1", true, "1001"},
      {none, "1.5e-3*2", true, "0.003"},
      {none, "1E+2/4", true, "25"},
      {none, ".5+1", true, "1.5"},
      {none, "(.5)*2", true, "1"},
      {none, "0.1+0.2", true, "0.3"},
      {none, "7", true, "7"},
      // Results in exponent form stay one operand while the text is worked on.
      {none, "1e-3*1e-3*2", true, "2e-6"},
      {none, "1e10*1e10+1", true, "1e+20"},
      {none, "e5", false, ""},
      {none, "2(3)", false, ""},
      {none, "(2)3", false, ""},
      {none, "2*-3", false, ""},
      {none, "2..5", false, ""},
      {none, "2 + 3", false, ""},
      {none, "(2+3", false, ""},
      {none, "2+a", false, ""},
      {none, "()", false, ""},
      {none, "*5", false, ""},
      {none, "5+", false, ""},
  };
  for (const TextCase& c : cases) {
    QString result = "stale", lastOperator = "stale";
    EXPECT_EQ(EvaluateArithmeticText(c.factor, c.expression, result, lastOperator), c.ok)
        << c.factor << " " << c.expression;
    if (c.ok) {
      EXPECT_EQ(result, c.result) << c.factor << " " << c.expression;
    }
  }
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(ArithmeticTextTest, HandsBackTheLastOperator) {
  const struct {
    const char* expression;
    const char* lastOperator;
  } cases[] = {{"3+4", "+"}, {"2*3+1", "+"}, {"2+3*4", "+"}, {"(2+3)*4", "*"}, {"8/2", "/"}, {"5", ""}};
  for (const auto& c : cases) {
    QString result, lastOperator = "stale";
    ASSERT_TRUE(EvaluateArithmeticText(kNoFactorText, c.expression, result, lastOperator)) << c.expression;
    EXPECT_EQ(lastOperator, c.lastOperator) << c.expression;
  }
}

TEST_F(ArithmeticTextTest, AnOverflowWarnsAndGivesZero) {
  QString result, lastOperator;
  EXPECT_FALSE(EvaluateArithmeticText(kNoFactorText, "1+1e300*1e300", result, lastOperator));
  EXPECT_EQ(result, "0");
  EXPECT_EQ(lastOperator, "");
  EXPECT_EQ(shown_, QStringList{"4:计算错误！请检查数据是否超大！"});
}

TEST(ReplaceFormulaVariable, ReplacesWholeOperandsWithoutRegardToCaseOrPoints) {
  const struct {
    const char* formula;
    const char* name;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"GCL*2+gcl", "GCL", "5", "5*2+5"},
      {"GCL*2+gcl", "12", "5", "GCL*2+gcl"},  // a name that is a number changes nothing
      {"A.1*2+B", "A1", "7", "7*2+B"},
      {"(GCL1+GCL)*GCL2", "GCL", "3", "(GCL1+3)*GCL2"},
      {"定额人工费合价*费率/100", "费率", "3.5", "定额人工费合价*3.5/100"},
      {"A+B", "C", "1", "A+B"},
      {"", "A", "1", ""},
  };
  for (const auto& c : cases) {
    QString result = "stale";
    ReplaceFormulaVariable(c.formula, c.name, c.replacement, result);
    EXPECT_EQ(result, c.result) << c.formula << " " << c.name;
  }
}

// Formulas of visa quantity lists grow long; every operand is found however far it stands.
TEST(ReplaceFormulaVariable, FormulasLongerThan255Characters) {
  QString formula, expected;
  for (int k = 1; k <= 60; ++k) {
    formula += QString("VAR%1*GCL+").arg(k);
    expected += QString("VAR%1*12.5+").arg(k);
  }
  formula += "gcl";
  expected += "12.5";
  ASSERT_GT(formula.size(), 300);
  QString result;
  ReplaceFormulaVariable(formula, "GCL", "12.5", result);
  EXPECT_EQ(result, expected);
}

TEST(BracketTextToFloat, ReadsTheNumberInsideBrackets) {
  EXPECT_EQ(BracketTextToFloat("[12.5]"), 12.5);
  EXPECT_EQ(BracketTextToFloat(" [3] "), 3);
  EXPECT_EQ(BracketTextToFloat("-1e-3"), -0.001);
  EXPECT_EQ(BracketTextToFloat("abc"), 0);
  EXPECT_EQ(BracketTextToFloat(""), 0);
}

}  // namespace
