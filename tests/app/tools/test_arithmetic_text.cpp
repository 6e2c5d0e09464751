#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <random>

#include "app/tools/uArithmeticText.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Numbers.h"
#include "tests/platform/rtl/QStringPrinter.h"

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

// Negative bracket values next to signs, and products of negatives after a "+": every run of
// signs counts as the one sign it amounts to.
TEST_F(ArithmeticTextTest, SignsBesideNegativeValues) {
  const char* none = "MORVANTEK";
  const TextCase cases[] = {
      {none, "+1-5", true, "-4"},
      {none, "+0.5-1", true, "-0.5"},
      {none, "(+1-5)", true, "-4"},
      {"2", "(+1-5)", true, "-8"},
      {none, "3*(+1-5)", true, "-12"},
      {"1", "3*(+1-5)", true, "-12"},
      {none, "-(0-3)", true, "3"},
      {none, "-(1-5)", true, "4"},
      {none, "-(0-3)*2", true, "6"},
      {"1", "-(0-3)", true, "4"},
      {none, "1+(0-2)*(0-3)", true, "7"},
      {none, "100+(-2)*(-3)", true, "106"},
      {none, "10+(1-3)*(2-5)", true, "16"},
      {none, "1+(0-2)/(0-4)", true, "1.5"},
      {none, "2*(-(0-3))", true, "6"},
      {none, "1-(-(0-3))", true, "-2"},
      {none, "+5", true, "+5"},  // a lone sign is no operation and stays
      // Texts of signs without numbers come to no number: invalid, however the signs fold.
      {none, "(-)", false, ""},
      {none, "-(-)", false, ""},
      {none, "1-(-)", false, ""},
      {none, "(+)-(+)", false, ""},
      {none, "-(-(-(-)))", false, ""},
      {none, "2*(-)", false, ""},
  };
  for (const TextCase& c : cases) {
    QString result = "stale", lastOperator;
    EXPECT_EQ(EvaluateArithmeticText(c.factor, c.expression, result, lastOperator), c.ok)
        << c.factor << " " << c.expression;
    if (c.ok) {
      EXPECT_EQ(result, c.result) << c.factor << " " << c.expression;
    }
  }
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(ArithmeticTextTest, ANumberBeyondTheRangeOverflows) {
  for (const char* expression : {"2*1e400", "1e400", "1+1e309", "(1e999)-1", "1e400*0"}) {
    shown_.clear();
    QString result, lastOperator = "stale";
    EXPECT_FALSE(EvaluateArithmeticText(kNoFactorText, expression, result, lastOperator)) << expression;
    EXPECT_EQ(result, "0") << expression;
    EXPECT_EQ(lastOperator, "") << expression;
    EXPECT_EQ(shown_, QStringList{"4:计算错误！请检查数据是否超大！"}) << expression;
  }
  // Below the smallest double is 0, no overflow.
  shown_.clear();
  QString result, lastOperator;
  EXPECT_TRUE(EvaluateArithmeticText(kNoFactorText, "1e-400+1", result, lastOperator));
  EXPECT_EQ(result, "1");
  EXPECT_TRUE(shown_.isEmpty());
}

// Random bracketed expressions against a plain recursive evaluator of the same rules: "*" and "/"
// before "+" and "-", left to right, x/0 is 0, and every intermediate value carried as its
// 15-digit text, as the evaluator writes it back.
class ReferenceEvaluator {
 public:
  explicit ReferenceEvaluator(const QString& text) : text_(text) {}
  double Value() { return Expression(); }

 private:
  static double Carried(double value) { return rtl::StrToFloat(rtl::FloatToStr(value)); }
  QChar Peek() const { return pos_ < text_.size() ? text_.at(pos_) : QChar(); }
  double Expression() {
    double sign = 1;
    if (Peek() == u'+' || Peek() == u'-') sign = text_.at(pos_++) == u'-' ? -1 : 1;
    double value = sign * Term();
    while (Peek() == u'+' || Peek() == u'-') {
      const bool minus = text_.at(pos_++) == u'-';
      const double right = Term();
      value = Carried(minus ? value - right : value + right);
    }
    return value;
  }
  double Term() {
    double value = Factor();
    while (Peek() == u'*' || Peek() == u'/') {
      const bool divide = text_.at(pos_++) == u'/';
      const double right = Factor();
      value = Carried(divide ? (right == 0 ? 0 : value / right) : value * right);
    }
    return value;
  }
  double Factor() {
    if (Peek() == u'(') {
      ++pos_;
      const double value = Expression();
      ++pos_;  // ")"
      return value;
    }
    const qsizetype start = pos_;
    while (Peek().isDigit() || Peek() == u'.') ++pos_;
    return rtl::StrToFloat(text_.mid(start, pos_ - start));
  }

  QString text_;
  qsizetype pos_ = 0;
};

class ExpressionMaker {
 public:
  explicit ExpressionMaker(unsigned seed) : random_(seed) {}
  QString Make() { return Expression(0); }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  QString Number() {
    static const char* const kNumbers[] = {"0", "1", "2", "3", "5", "7", "10", "12", "0.5", "2.5", "100", "0.25"};
    return QString::fromLatin1(kNumbers[Pick(12)]);
  }
  QString Factor(int depth) { return depth < 3 && Pick(3) == 0 ? "(" + Expression(depth + 1) + ")" : Number(); }
  QString Term(int depth) {
    QString term = Factor(depth);
    for (int n = Pick(2); n > 0; --n) term += QChar(Pick(2) ? u'*' : u'/') + Factor(depth);
    return term;
  }
  QString Expression(int depth) {
    const int sign = Pick(5);
    QString text = sign == 0 ? "-" : sign == 1 ? "+" : "";
    text += Term(depth);
    for (int n = Pick(3); n > 0; --n) text += QChar(Pick(2) ? u'+' : u'-') + Term(depth);
    return text;
  }
  std::mt19937 random_;
};

TEST_F(ArithmeticTextTest, AgreesWithAReferenceOnRandomBracketedExpressions) {
  ExpressionMaker maker(20240531);
  QStringList wrong;
  for (int i = 0; i < 4000; ++i) {
    const QString expression = maker.Make();
    const double expected = ReferenceEvaluator(expression).Value();
    QString result, lastOperator;
    const bool ok = EvaluateArithmeticText(kNoFactorText, expression, result, lastOperator);
    double value = 0;
    if (!ok || !rtl::TryStrToFloat(result, value) ||
        std::abs(value - expected) > 1e-9 * std::max(1.0, std::abs(expected)))
      wrong << expression + " = " + (ok ? result : "failed") + ", expected " + rtl::FloatToStr(expected);
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, first: " << wrong.mid(0, 5).join("; ").toStdString();
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(ArithmeticTextTest, HandsBackTheLastOperator) {
  // A negative bracket after a sign is folded for the sum, but the operator is the one written.
  const struct {
    const char* expression;
    const char* result;
    const char* lastOperator;
  } cases[] = {{"3+4", "7", "+"},        {"2*3+1", "7", "+"},      {"2+3*4", "14", "+"},
               {"(2+3)*4", "20", "*"},   {"8/2", "4", "/"},        {"5", "5", ""},
               {"5-(1-3)", "7", "-"},    {"5+(1-3)", "3", "+"},    {"1-2*(0-3)", "7", "-"},
               {"6/(0-2)", "-3", "/"},   {"-(0-3)", "3", "-"},     {"1-(-(0-3))", "-2", "-"}};
  for (const auto& c : cases) {
    QString result, lastOperator = "stale";
    ASSERT_TRUE(EvaluateArithmeticText(kNoFactorText, c.expression, result, lastOperator)) << c.expression;
    EXPECT_EQ(result, c.result) << c.expression;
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
