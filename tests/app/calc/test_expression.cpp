/*
 * Exercises the expression evaluator, from the syntax check and the functions to named values,
 * number text and rounding to 15 digits. Fixed tables of cases go through two helpers, one for
 * success and one for failure, while random inputs compare the quicker routes with the general
 * ones. Registered names are shared state that outlasts a call, so a test registers them before it
 * evaluates and the fixture resets them afterwards. The random generators have fixed seeds, so a
 * failing input comes back on the next run.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "app/calc/uExpression.h"
#include "app/calc/uExpressionParts.h"
#include "platform/rtl/Numbers.h"

namespace {

// Every test starts from the four constants alone.
class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFunctionTable(); }
  // Names a test registers are held outside the fixture and would reach the next test.
  // InitExpressionConstants drops them and leaves the constants in place.
  void TearDown() override { InitExpressionConstants(); }
};

struct ValueCase {
  const char* text;
  double value;
};

// The message is the whole expected text. Where a check finds several faults, their messages are
// joined in order, each ending in ";".
struct FailureCase {
  const char* text;
  const char* message;
};

void ExpectValue(const ValueCase& c) {
  double value = -12345;
  // Success must clear whatever the caller left in the message, whereas CheckExpression on its own
  // appends to it.
  QString message = "stale";
  // A failed ASSERT leaves only this helper, so the caller's loop still goes on to its next case.
  ASSERT_TRUE(EvaluateExpression(QString::fromUtf8(c.text), value, message)) << c.text << " " << message.toStdString();
  // The comparison allows four units in the last place. That still tells 0.999999999999999 from 1,
  // which lie about nine units apart.
  EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  EXPECT_TRUE(message.isEmpty()) << c.text;
}

void ExpectFailure(const FailureCase& c) {
  double value = -12345;
  QString message;
  EXPECT_FALSE(EvaluateExpression(QString::fromUtf8(c.text), value, message)) << c.text;
  EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.text;
  EXPECT_EQ(value, -12345) << "the value is written only on success: " << c.text;
}

// 1/3 is reduced to 0.333333333333333 before it is multiplied by 3, hence 0.999999999999999 and
// not 1. A percent sign divides just the number before it by 100, so 2+50% is 2 + 0.5. Grouping
// from the left makes 2^3^2 the square of 8, where grouping from the right would give 512.
TEST_F(ExpressionTest, OperatorsPrioritiesAndSigns) {
  const ValueCase cases[] = {
      {"2+3*4", 14},      {"(2+3)*4", 20},    {"2^3^2", 64},  // "^" is left-associative
      {"-2^2", 4},        {"-(2)^2", 4},      {"2--5", 7},    // the sign binds tighter than "^"
      {"2*-3^2", 18},     {"2^-1", 0.5},      {"+5", 5},      {"-+5", -5},
      {"50%", 0.5},       {"2*3%", 0.06},     {"2+50%", 2.5}, {"3!", 6},
      {"(3)!", 6},        {"15!", 1307674368000},
      {"1+2*3-4/2", 5},   {"10/4", 2.5},      {"(((1)))", 1}, {" 2 +\t3 ", 5},
      {"7-2-1", 4},       {"8/2/2", 2},
      {"0.1+0.2", 0.3},   // intermediates keep 15 significant digits
      {"1/3*3", 0.999999999999999},
      {"0.12345678901234567", 0.12345678901234567},  // a number as written is read in full
      {"-0.12345678901234567", -0.123456789012346},  // a computed one keeps 15 digits
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

// MORREP with fourth argument 1 repays equal principal: 120000 / 120 = 1000 a month plus 0.5 % of
// what is still owed, so 1600 in month 1 and 1005 in month 120. SN(1,2,3) adds 1 + 3 + 5 and
// SQN(1,2,3) adds 1 + 2 + 4. STDDEV divides by the count less one: the squares sum to 32, and the
// root of 32 / 7 is 2.138.
TEST_F(ExpressionTest, Functions) {
  // Argument order matters in several rows: LOGN takes the base first, and ROUNDTO takes a power
  // of ten second, so -2 rounds to hundredths and 2 to hundreds.
  const ValueCase cases[] = {
      {"SQRT(4)", 2},
      {"ABS(-3)", 3},
      {"EXP(0)", 1},
      {"POWER(2,10)", 1024},
      {"SIN(0)", 0},
      {"COS(0)", 1},
      {"TAN(0)", 0},
      {"ARCSIN(1)", 1.5707963267949},
      {"ARCCOS(1)", 0},
      {"ARCTAN(1)", 0.785398163397448},
      {"DEGRAD(180)", 3.14159265358979},
      {"RADDEG(3.14159265358979)", 180},
      {"COSTH(3,4,5)", 0},
      {"S_TRIA(3,4,5)", 6},
      {"S_CIRC(1)", 3.14159265358979},
      {"S_ELLIP(1,2)", 6.28318530717959},
      {"S_RECT(2,3)", 6},
      {"S_POLY(2,4)", 4},
      {"LOG2(8)", 3},
      {"LOG10(1000)", 3},
      {"LOGN(2,8)", 3},
      {"LOGN(10,1)", 0},  // the logarithm of 1 is 0 in every base
      {"LN(1)", 0},
      {"INT(-2.7)", -2},
      {"TRUNC(2.7)", 2},
      {"ROUND(2.5)", 2},
      {"ROUND(3.5)", 4},
      {"ROUND(-2.5)", -2},
      {"ROUND(2.4999)", 2},
      {"ROUNDTO(2.675,-2)", 2.67},  // the binary value of 2.675 lies below the half
      {"ROUNDTO(0.125,-2)", 0.12},  // an exact tie goes to the even multiple
      {"ROUNDTO(0.375,-2)", 0.38},
      {"ROUNDTO(1250,2)", 1200},
      {"ROUNDTO(1350,2)", 1400},
      {"ROUNDTO(1234.5678,-3)", 1234.568},
      {"FRAC(-2.75)", -0.75},
      {"MOD(7,3)", 1},
      {"MOD(-7,3)", -1},
      {"MAX(1,7,3)", 7},
      {"MIN(3,-2,5)", -2},
      {"SUM(1,2,3.5)", 6.5},
      {"AVG(1,2,3,4)", 2.5},
      {"STDDEV(2,4,4,4,5,5,7,9)", 2.1380899352994},
      {"SN(1,2,3)", 9},
      {"SQN(1,2,3)", 7},
      {"INTAX(3000)", 0},
      {"INTAX(5000)", 45},
      {"INTAX(10000)", 745},
      {"INTAX(100000)", 29920},
      {"ARCINTAX(45)", 5000},
      {"ARCINTAX(745)", 10000},
      {"MORREP(120000,0.06,10,1,1)", 1600},
      {"MORREP(120000,0.06,10,1,120)", 1005},
      {"PDISPLANES(0,0,3,4)", 5},
      {"PDISSPACE(0,0,0,1,2,2)", 3},
      {"P_LINE(0,0,3,4,-10)", 2},
      {"P_PLANES(0,0,0,0,0,1,-5)", 5},
      {"MAX(1,MIN(2,3))", 2},
      {"-SQRT(4)", -2},
      {"SQRT(SQRT(16))", 2},
      {"2*SQRT(4)+1", 5},
      {"MAX(1+2,3*4,-5)", 12},
  };
  for (const ValueCase& c : cases) ExpectValue(c);

  double value = 0;
  QString message;
  // Fourth argument 2 asks for equal instalments. The result, about 1332.246, has no short decimal
  // form, so it is compared within half a hundredth.
  ASSERT_TRUE(EvaluateExpression("MORREP(120000,0.06,10,2,1)", value, message));
  EXPECT_NEAR(value, 1332.25, 0.005);  // the equal instalment of a ten-year loan at 6 %
}

// Faults of form are gathered over the whole text, which is why "2()" reports three. Faults of
// calculation show up only once the form is accepted and end at the first one. "-3!" is refused
// because the sign is applied before the factorial, and STDDEV(5) because the count less one is
// zero.
TEST_F(ExpressionTest, FailuresAndTheirMessages) {
  const FailureCase cases[] = {
      {"", ""},
      {"  \t ", ""},
      {"16!", "阶乘计算只能为整数，范围1至15!;"},
      {"0!", "阶乘计算只能为整数，范围1至15!;"},
      {"2.5!", "阶乘计算只能为整数，范围1至15!;"},
      {"-3!", "阶乘计算只能为整数，范围1至15!;"},
      {"1/0", "除数不能为零!;"},
      {"1/(2-2)", "除数不能为零!;"},
      {"sqrt(4)", "无法识别的函数名！;"},  // function names are written in capitals
      {"FOO(4)", "无法识别的函数名！;"},
      {"POWER(2)", "函数参数个数不符！;"},
      {"SQRT(4", "函数参数个数不符！;"},
      {"A+SQRT(4)", "函数名有误;无法识别的函数名！;"},
      {"MOD(7,0)", "求余必须为正整数!;"},
      {"MOD(7.5,2)", "求余必须为正整数!;"},
      {"2(3)", "表达式中括弧前后有误！;表达式中括弧配对有误！;"},
      {"(2+3", "表达式中括弧配对有误！;"},
      {")2(", "表达式中括弧有误！;表达式中括弧配对有误！;"},
      {"2+3)", "表达式中括弧有误！;表达式中括弧配对有误！;"},
      {"()", "表达式中括弧前后有误！;表达式中括弧配对有误！;"},
      {"2()", "表达式中括弧前后有误！;表达式中括弧前后有误！;表达式中括弧配对有误！;"},
      {"*2", "表达式中首字符有误！;"},
      {"2+", "表达式中尾字符有误！;"},
      {"*", "表达式中首字符有误！;表达式中尾字符有误！;"},
      {"2*/3", "表达式中运算符前后有误！;"},
      {"2+*3", "表达式中运算符前后有误！;"},
      {"1.2.3", "表达式中小数点有误！;"},
      {"2..5", "表达式中小数点相邻有误！;"},
      {".5", "表达式中小数点出现在首尾！;"},
      {"5.", "表达式中小数点出现在首尾！;"},
      {"2#3", "表达式中有无效字符;"},
      {"1,2", "表达式中有无效字符;"},
      {"2PI", "表达式中有无效字符;"},  // PI stands as a whole word only
      {"1E-6", "表达式中有无效字符;"},  // no exponent form
      {"SQRT(-1)", "根号内必须为正数!;"},
      {"ARCSIN(2)", "反正弦函数值必须在-1到1之间!;"},
      {"ARCCOS(-2)", "反余弦函数值必须在-1到1之间!;"},
      {"LN(0)", "对数函数值必须大于0!;"},
      {"LOG2(-1)", "对数函数值必须大于0!;"},
      {"LOG10(0)", "对数函数值必须大于0!;"},
      {"LOGN(0,8)", "对数函数值与底数必须大于0，且底数不能等于1!;"},
      {"LOGN(1,8)", "对数函数值与底数必须大于0，且底数不能等于1!;"},
      {"ROUNDTO(1.5,0.5)", "数据约位数有误!;"},
      {"ROUNDTO(1,15)", "数据约位数有误!;"},
      {"ROUNDTO(1,-15)", "数据约位数有误!;"},
      {"COSTH(1,2,3)", "三边不能构成一个三角形 !;"},
      {"S_TRIA(1,1,5)", "三边不能构成一个三角形 !;"},
      {"S_CIRC(0)", "圆半径必须为正数！;"},
      {"S_ELLIP(1,0)", "椭圆长短半轴值必须为正数！;"},
      {"S_RECT(-1,2)", "矩形长宽必须为正数！;"},
      {"S_POLY(1,2)", "正多边形参数有误！;"},
      {"S_POLY(1,3.5)", "正多边形参数有误！;"},
      {"SN(1,1,0)", "等差数列参数输入有误，项数必须为正整数 !;"},
      {"SQN(1,1,3)", "等比数列参数输入有误，公比不能为1 !;"},
      {"ARCINTAX(0)", "未交个人所得税时无法反算工资！;"},
      {"MORREP(1000,0.05,1,1,13)", "按揭还款参数输入有误！;"},
      {"1+2*SQRT(-4)-1/0", "根号内必须为正数!;"},  // evaluation stops at the first failing token
      // Arithmetic faults end the evaluation without a message of their own.
      {"EXP(1000)", ""},
      {"STDDEV(5)", ""},
      {"POWER(-8,0.5)", ""},
      {"TRUNC(10^300)", ""},
  };
  for (const FailureCase& c : cases) ExpectFailure(c);

  // A number too large for a double does not read.
  ExpectFailure({("1" + std::string(400, '0') + "+1").c_str(), ""});
}

TEST_F(ExpressionTest, CheckAloneAppendsToTheCallersText) {
  QString message = "earlier;";
  EXPECT_FALSE(CheckExpression("(2+3", message));
  EXPECT_EQ(message, "earlier;表达式中括弧配对有误！;");
  // The check does not clear the text it is given, so without this the earlier messages would make
  // the next assertion fail.
  message.clear();
  EXPECT_TRUE(CheckExpression("MAX(1,2)*3%+4!^2", message));
  EXPECT_TRUE(message.isEmpty());
  // An empty expression is refused without any message, so a caller has to look at the return
  // value and not at the text.
  EXPECT_FALSE(CheckExpression("", message));
  EXPECT_TRUE(message.isEmpty());
}

TEST_F(ExpressionTest, NamedValuesStandAsWholeWords) {
  // The return value counts the items accepted from the text.
  EXPECT_EQ(ParseNamedValues("A=2,B=3"), 2);
  ExpectValue({"A*B", 6});
  // The constant enters with 15 digits, and twice 3.14159265358979 ends in 58. S_ELLIP(1,2) above
  // ends in 59 because the function multiplies before its result is reduced.
  ExpectValue({"2*PI", 6.28318530717958});
  ExpectValue({"pi+e", 5.85987448204884});
  ExpectFailure({"AB", "表达式中有无效字符;"});
  ExpectFailure({"Pi", "表达式中有无效字符;"});  // names are case-sensitive

  // Digits and underscores belong to a word, so AB, A_1 and B2 stay as they are, while the
  // bracketed A is replaced.
  QString text = "A+AB+A_1+(A)*B2+B";
  SubstituteNamedValues(text);
  EXPECT_EQ(text, "2+AB+A_1+(2)*B2+3");

  // A name already registered takes the new value; invalid items are skipped.
  EXPECT_EQ(ParseNamedValues("A=5,1C=4,D=x,E_2=1.5,F"), 2);
  // Only A and E_2 were taken: 1C starts with a digit, x is no number and F has no value. B keeps
  // its earlier 3, so 5 x 3 + 1.5 = 16.5.
  ExpectValue({"A*B+E_2", 16.5});
  EXPECT_EQ(ParseNamedValues("ab"), 0);

  // One invalid name makes the whole call register nothing, X included, unlike the text form
  // above, which skips the bad item and keeps the rest. Lists of unequal length are refused as a
  // whole too.
  EXPECT_EQ(RegisterNamedValues({"X", "1Y"}, {1, 2}), 0);
  ExpectFailure({"X", "表达式中有无效字符;"});
  EXPECT_EQ(RegisterNamedValues({"X", "Y"}, {1}), 0);
  EXPECT_EQ(RegisterNamedValues({"X", "Y"}, {1.5, 2.5}), 2);
  ExpectValue({"X+Y", 4});

  // A value is written with 15 significant digits.
  EXPECT_EQ(RegisterNamedValues({"L"}, {1.0 / 3}), 1);
  text = "L";
  SubstituteNamedValues(text);
  EXPECT_EQ(text, "0.333333333333333");

  InitExpressionConstants();
  ExpectFailure({"A*B", "表达式中有无效字符;"});
  ExpectValue({"PI", 3.14159265358979});
}

// Every number goes into a formula written out: an exponent's "E" would be read as Euler's number.
TEST(FormulaNumberText, NoExponentFormAndNegativesInBrackets) {
  // Large values have the places after the fifteenth digit filled with zeros: 1.23456789012345e20
  // is written as its 15 digits and six zeros.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1234.5, "1234.5"},
      {0.03, "0.03"},
      {0, "0"},
      {-12.5, "(-12.5)"},
      {1.0 / 3, "0.333333333333333"},
      {0.00001, "0.00001"},
      {0.000005, "0.000005"},
      {1e-7, "0.0000001"},
      {-1e-7, "(-0.0000001)"},
      {1.23456789012345e-7, "0.000000123456789012345"},  // all 15 digits, none made up
      {999999999999999, "999999999999999"},
      {1e15, "1000000000000000"},
      {1.5e15, "1500000000000000"},
      {1e20, "100000000000000000000"},
      {-2.5e16, "(-25000000000000000)"},
      {1.23456789012345e20, "123456789012345000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormulaNumberText(c.value), c.text) << c.value;
}

// A named value of any magnitude is substituted so that the check takes it, on the cached path and
// on the full one.
TEST_F(ExpressionTest, NamedValuesOfAnyMagnitude) {
  // In T*2+1 with T = 1e20 the added 1 lies far below the fifteenth digit and vanishes, so 2e20 is
  // expected.
  const struct {
    double value;
    const char* text;
    double result;
  } cases[] = {
      {1e-7, "T*20000000", 2},
      {0.000123, "T*1000", 0.123},
      {0.00001, "T*2", 0.00002},
      {1e20, "T/100000000000000000000", 1},
      {1e20, "T*2+1", 2e20},
      {-3, "2*T", -6},
      {-3, "T^2", 9},
      {-3, "2-T", 5},
      {-1e-7, "1-T*10000000", 2},
      {-1e20, "T/10000000000000000000", -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Registering T again replaces its value, so each case must do it before either evaluation.
    ASSERT_EQ(RegisterNamedValues({"T"}, {c.value}), 1);
    ExpectValue({c.text, c.result});
    double full = 0;
    QString message;
    EXPECT_TRUE(calc::EvaluateExpressionUncached(QString::fromUtf8(c.text), full, message)) << message.toStdString();
    EXPECT_DOUBLE_EQ(full, c.result);
  }
  // The same through the text a caller gives.
  EXPECT_EQ(ParseNamedValues("T=1E-7,U=-2"), 2);
  // ParseNamedValues reads the exponent form 1E-7, which an expression itself may not contain.
  // Substitution then writes the value out in plain digits.
  QString text = "T+U";
  SubstituteNamedValues(text);
  EXPECT_EQ(text, "0.0000001+(-2)");
}

// Every pushed result is its 15-digit text read back; the evaluator does that without the text.
TEST(ReduceTo15Digits, EqualsTheGeneralTextReadBack) {
  std::mt19937_64 random(7);
  // The extremes are in the list: the smallest positive double, 4.9e-324, and the largest, which
  // rounds up at 15 digits to 1.79769313486232e308 and so leaves the range of a double.
  std::vector<double> values = {0.1 + 0.2, 1.0 / 3, 2.675, 1e15, 999999999999999.5, 123456789012345678.0,
                                1e-5, 1.0000000000000002e-5, 1e-300, 4.9e-324, 1.7976931348623157e308,
                                -0.125, 12345.67 * 3.41 / 100};
  for (int k = 0; k < 20000; ++k) {
    // Random bits taken as a double reach every magnitude and both signs. Infinities and NaN turn
    // up as well and are left out below, as they have no digits to reduce.
    const std::uint64_t bits = random();
    double any = 0;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
    values.push_back(double(random() % 100000000) / 100 * (double(random() % 1000) / 100));  // amounts times rates
    // Whole numbers below a million, scaled by a power of two from -100 to 99.
    values.push_back(std::ldexp(double(random() % 1000000), int(random() % 200) - 100));
  }
  for (double value : values) {
    double expected = 0;
    const bool readable = rtl::TryStrToFloat(rtl::FloatToStr(value), expected);
    // If the 15-digit text does not read back as a double, there is no value to return, and the
    // reduction must throw instead.
    if (!readable) {
      EXPECT_THROW(calc::ReduceTo15Digits(value), calc::EvaluationFault) << value;
      continue;
    }
    const double reduced = calc::ReduceTo15Digits(value);
    // Bits are compared because a result one unit off would pass EXPECT_DOUBLE_EQ. Zeros count as
    // equal whatever their sign.
    EXPECT_EQ(std::memcmp(&reduced, &expected, sizeof reduced) == 0 || (reduced == 0 && expected == 0), true)
        << rtl::FloatToStr(value).toStdString() << " " << reduced << " " << expected;
  }
}

// The cache of parsed texts must give what the full path gives, whatever the named values are:
// random texts over registered and unknown names, evaluated with changing values of every kind.
TEST_F(ExpressionTest, CachedEvaluationEqualsTheFullPath) {
  std::mt19937 random(20240613);
  // Q is not registered in any round and AB only in some, so a text can hold a name that is
  // unknown now and known later.
  const QStringList pieces = {"A", "B", "Cost_1", "Q", "AB", "PI", "e", "2", "0", "3.5", "10", "0.25", ".",
                              "+", "-", "*", "/", "^", "%", "!", "(", ")", "(", ")", "SQRT(", "MAX(",
                              "ROUND(", ",", "A.", ".B", "1A", " "};
  // The values decide whether a text can be evaluated at all: B = 0 makes A/B fail and B = -4
  // makes SQRT(B) fail, though both texts work with B = 2. A cached text must therefore not carry
  // an earlier outcome over.
  const double values[] = {2, 3.25, 0, -4, 1e-7, 123456.789, 1e20, 0.5, -0.001, 7};
  // Gives 0 to n - 1, and n must be above zero. A plain remainder yields the same sequence with
  // every standard library, which the library's distributions do not promise.
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  std::vector<QString> texts;
  for (int t = 0; t < 400; ++t) {
    QString text;
    const int length = 1 + pick(14);
    for (int k = 0; k < length; ++k) text += pieces.at(pick(int(pieces.size())));
    texts.push_back(text);
  }
  // Well-formed formulas too, so that most evaluations get past the check.
  for (int t = 0; t < 200; ++t) {
    QString text = "A";
    const int terms = 1 + pick(8);
    for (int k = 0; k < terms; ++k) {
      text += QString("+-*/").at(pick(4));
      // The pick below must match the 14 strings in this list: a larger number could index past
      // its end, a smaller one would leave the last strings untried.
      text += QStringList{"B",   "Cost_1", "(A+2)", "MAX(A,B)", "3.5", "SQRT(B)", "B^2",
                          "10%", "A.5",    "2.B",   "10%B",     "(3)A", "3!B",     "e"}
                  .at(pick(14));
    }
    texts.push_back(text);
  }
  int successes = 0;
  // The same 600 texts return in each round, so from the second round on the cached path meets
  // texts it has seen before, now with newly chosen values.
  for (int round = 0; round < 40; ++round) {
    const QStringList names = round % 7 == 3 ? QStringList{"A", "B", "Cost_1", "AB"} : QStringList{"A", "B", "Cost_1"};
    QList<double> chosen;
    for (qsizetype k = 0; k < names.size(); ++k) chosen.append(values[pick(int(std::size(values)))]);
    // Rounds 3, 10, 17 and so on add AB, and the reset in the round after takes it away again, so
    // it is known for one round at a time. The reset has to come before the registration, or it
    // would drop the names just set.
    if (round % 7 == 3 || round % 7 == 4) InitExpressionConstants();  // names come and go
    ASSERT_EQ(RegisterNamedValues(names, chosen), names.size());
    for (const QString& text : texts) {
      double cached = 0, full = 0;
      QString cachedMessage, fullMessage;
      const bool cachedOk = EvaluateExpression(text, cached, cachedMessage);
      const bool fullOk = calc::EvaluateExpressionUncached(text, full, fullMessage);
      ASSERT_EQ(cachedOk, fullOk) << text.toStdString();
      ASSERT_EQ(cachedMessage, fullMessage) << text.toStdString();
      if (cachedOk) {
        // Here even the sign of a zero has to agree, since the bits are compared without
        // exception.
        ASSERT_EQ(std::memcmp(&cached, &full, sizeof cached), 0) << text.toStdString();
        ++successes;
      }
    }
  }
  // 40 rounds of 600 texts make 24000 comparisons, of which more than 2000 must yield a value.
  EXPECT_GT(successes, 2000);  // the comparison covered real values, not only refusals
}

}  // namespace
