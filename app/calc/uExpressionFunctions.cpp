// The 42 built-in functions of the expression evaluator and their checks.
#include <QHash>
#include <QStringList>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "app/calc/uExpression.h"
#include "app/calc/uExpressionParts.h"
#include "platform/rtl/Texts.h"

namespace calc {
namespace {

// Each name needs an entry of the same spelling and case in kImplementations ("logN" in both), or
// its function pointer stays null. An item's position becomes its index.
const char16_t kFunctionList[] =
    u"sqrt(1),abs(1),exp(1),power(2),sin(1),cos(1),tan(1),arcsin(1),arccos(1),arctan(1),degrad(1),"
    u"raddeg(1),costh(3),s_tria(3),s_circ(1),s_ellip(2),s_rect(2),s_poly(2),log2(1),log10(1),logN(2),"
    u"ln(1),int(1),trunc(1),round(1),roundto(2),frac(1),mod(2),max(0),min(0),sum(0),avg(0),stddev(0),"
    u"sn(3), sqn(3),intax(1),arcintax(1),morrep(5),pdisplanes(4), pdisspace(6), p_line(5), p_planes(7)";

// The degree conversions use the constant as the tables of the trade write it.
constexpr double kDegreePi = 3.14159265358979;

using Items = std::vector<double>;
using Function = bool (*)(const Items& x, double& result, QString& message);

// The finite test is needed because an infinity equals its own truncation.
bool IsWhole(double x) { return std::isfinite(x) && x == std::trunc(x); }

// Whole numbers that a 64-bit integer holds.
qint64 ToInt64(double x) {
  // Written as a negation so that NaN fails too. The upper bound is excluded because 2^63 is a
  // double but does not fit the integer, and such a cast is undefined.
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) throw EvaluationFault{};
  return qint64(x);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
double RoundHalfEven(double x) {
  const double floor = std::floor(x);
  const double rest = x - floor;
  if (rest > 0.5) return floor + 1;
  if (rest < 0.5) return floor;
  return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

// The nearest multiple of 10^digits, ties to the even multiple. The scaled value is exact
// except for its last bit, so a scaled value that lands on a half is judged by the sign of the
// rounding error that fma recovers.
double RoundToPowerOfTen(double x, int digits) {
  const double factor = std::pow(10.0, std::abs(digits));  // exact up to 10^22
  // Negative digits mean decimal places and multiply by a whole factor, because 0.01 and its like
  // have no exact double.
  const double scaled = digits < 0 ? x * factor : x / factor;
  // Both forms give the exact scaled value minus the rounded one, so a positive error means the
  // true value lies above the half.
  const double error = digits < 0 ? std::fma(x, factor, -scaled) : -std::fma(scaled, factor, -x) / factor;
  double whole = RoundHalfEven(scaled);
  // For 2.675 and -2 digits, scaled comes out as 267.5, but the double lies slightly below 2.675.
  // The error is negative, so the result is 267 / 100 = 2.67, where half-to-even alone would give
  // 2.68.
  if (std::fabs(scaled - std::trunc(scaled)) == 0.5 && error != 0)
    whole = error > 0 ? std::floor(scaled) + 1 : std::floor(scaled);
  return digits < 0 ? whole / factor : whole * factor;
}

// The comparisons are strict, so a flat triangle such as 1, 2, 3 is refused.
bool IsTriangle(const Items& x) {
  if (x.size() != 3) return false;
  const double a = x[0], b = x[1], c = x[2];
  return a > 0 && b > 0 && c > 0 && a + b > c && a < b + c && b < a + c;
}

double Square(double x) { return x * x; }

// The functions of one argument read x[0] without a size test: RunPostfix refuses a call on an
// empty stack, and PopItems delivers at least one item.
bool Sqrt(const Items& x, double& r, QString& m) {
  if (x[0] < 0) return Fail(m, u"根号内必须为正数!");
  r = std::sqrt(x[0]);
  return true;
}
bool Abs(const Items& x, double& r, QString&) { return r = std::fabs(x[0]), true; }
// EXP(1000) overflows to infinity here; the fault is raised when RunPostfix pushes the result
// through ReduceTo15Digits. The other functions rely on this as well.
bool Exp(const Items& x, double& r, QString&) { return r = std::exp(x[0]), true; }
bool Sin(const Items& x, double& r, QString&) { return r = std::sin(x[0]), true; }
bool Cos(const Items& x, double& r, QString&) { return r = std::cos(x[0]), true; }
bool Tan(const Items& x, double& r, QString&) { return r = std::tan(x[0]), true; }
bool ArcTan(const Items& x, double& r, QString&) { return r = std::atan(x[0]), true; }
bool ArcSin(const Items& x, double& r, QString& m) {
  if (x[0] < -1 || x[0] > 1) return Fail(m, u"反正弦函数值必须在-1到1之间!");
  r = std::asin(x[0]);
  return true;
}
bool ArcCos(const Items& x, double& r, QString& m) {
  if (x[0] < -1 || x[0] > 1) return Fail(m, u"反余弦函数值必须在-1到1之间!");
  r = std::acos(x[0]);
  return true;
}
bool DegRad(const Items& x, double& r, QString&) { return r = x[0] * kDegreePi / 180, true; }
bool RadDeg(const Items& x, double& r, QString&) { return r = x[0] * 180 / kDegreePi, true; }
bool Power(const Items& x, double& r, QString& m) {
  if (x.size() < 2) return Fail(m, u"函数参数有误!");
  r = std::pow(x[0], x[1]);
  return true;
}
bool Log2(const Items& x, double& r, QString& m) {
  if (x[0] <= 0) return Fail(m, u"对数函数值必须大于0!");
  r = std::log2(x[0]);
  return true;
}
bool Log10(const Items& x, double& r, QString& m) {
  if (x[0] <= 0) return Fail(m, u"对数函数值必须大于0!");
  r = std::log10(x[0]);
  return true;
}
bool Ln(const Items& x, double& r, QString& m) {
  if (x[0] <= 0) return Fail(m, u"对数函数值必须大于0!");
  r = std::log(x[0]);
  return true;
}
// The base is the first argument; a base of 1 has no logarithm, a value of 1 has the logarithm 0.
bool LogN(const Items& x, double& r, QString& m) {
  if (x.size() < 2) return Fail(m, u"对数函数值有误!");
  if (x[0] <= 0 || x[1] <= 0 || x[0] == 1) return Fail(m, u"对数函数值与底数必须大于0，且底数不能等于1!");
  // LOGN(2,8) is ln 8 / ln 2 = 3. A base of 1 would divide by zero.
  r = std::log(x[1]) / std::log(x[0]);
  return true;
}
// Cuts toward zero, so INT(-2.7) is -2. Unlike Trunc it has no 64-bit limit.
bool Int(const Items& x, double& r, QString&) { return r = std::trunc(x[0]), true; }
bool Trunc(const Items& x, double& r, QString&) { return r = double(ToInt64(std::trunc(x[0]))), true; }
bool Round(const Items& x, double& r, QString&) { return r = RoundHalfEven(x[0]), true; }
bool RoundTo(const Items& x, double& r, QString& m) {
  // Whole digits from -14 to 14 pass, which keeps the cast to int exact. Positive digits round
  // before the point: ROUNDTO(1234.5,2) gives 1200.
  if (x.size() < 2 || !IsWhole(x[1]) || x[1] <= -15 || x[1] >= 15) return Fail(m, u"数据约位数有误!");
  r = RoundToPowerOfTen(x[0], int(x[1]));
  return true;
}
// The fraction keeps the sign: FRAC(-2.75) is -0.75.
bool Frac(const Items& x, double& r, QString&) { return r = x[0] - std::trunc(x[0]), true; }
bool Mod(const Items& x, double& r, QString& m) {
  if (x.size() < 2) return Fail(m, u"输入数据有误!");
  if (!IsWhole(x[0]) || !IsWhole(x[1]) || x[1] <= 0) return Fail(m, u"求余必须为正整数!");
  // The dividend may be negative and gives the remainder its sign: MOD(-7,3) is -1. Operands
  // beyond 64 bits throw in ToInt64.
  r = double(ToInt64(x[0]) % ToInt64(x[1]));
  return true;
}
bool Max(const Items& x, double& r, QString&) {
  // Starting from the first item rather than 0 keeps lists of negative numbers right: MAX(-3,-1)
  // is -1.
  r = x[0];
  for (double v : x) r = std::max(r, v);
  return true;
}
bool Min(const Items& x, double& r, QString&) {
  r = x[0];
  for (double v : x) r = std::min(r, v);
  return true;
}
bool Sum(const Items& x, double& r, QString&) {
  r = 0;
  for (double v : x) r += v;
  return true;
}
bool Avg(const Items& x, double& r, QString& m) {
  Sum(x, r, m);
  r /= double(x.size());
  return true;
}
bool StdDev(const Items& x, double& r, QString& m) {
  if (x.size() < 2) throw EvaluationFault{};  // division by zero: one item has no spread
  double mean = 0;
  Avg(x, mean, m);
  double squares = 0;
  for (double v : x) squares += Square(v - mean);
  // Divides by the count less one (sample deviation): for 2, 4, 6 the mean is 4, the squares add
  // up to 8, and sqrt(8 / 2) is 2.
  r = std::sqrt(squares / double(x.size() - 1));
  return true;
}
// The cosine of the angle opposite the third side, by the law of cosines: COSTH(3,4,5) is (9 + 16
// - 25) / 24 = 0.
bool Costh(const Items& x, double& r, QString& m) {
  if (!IsTriangle(x)) return Fail(m, u"三边不能构成一个三角形 !");
  r = (Square(x[0]) + Square(x[1]) - Square(x[2])) / (2 * x[0] * x[1]);
  // In a very thin triangle rounding can bring the quotient to 1 or -1, which no real angle of a
  // triangle has.
  if (r >= 1 || r <= -1) return Fail(m, u"三边不能构成一个三角形!");
  return true;
}
bool STria(const Items& x, double& r, QString& m) {
  if (!IsTriangle(x)) return Fail(m, u"三边不能构成一个三角形 !");
  // Heron's formula with s as half the perimeter: sides 3, 4, 5 give s = 6 and sqrt(6 * 3 * 2 * 1)
  // = 6.
  const double s = (x[0] + x[1] + x[2]) / 2;
  r = std::sqrt(s * (s - x[0]) * (s - x[1]) * (s - x[2]));
  return true;
}
bool SCirc(const Items& x, double& r, QString& m) {
  if (x[0] <= 0) return Fail(m, u"圆半径必须为正数！");
  r = std::numbers::pi * Square(x[0]);
  return true;
}
bool SEllip(const Items& x, double& r, QString& m) {
  if (x.size() < 2) return Fail(m, u"椭圆参数有误！");
  if (x[0] <= 0 || x[1] <= 0) return Fail(m, u"椭圆长短半轴值必须为正数！");
  r = std::numbers::pi * x[0] * x[1];
  return true;
}
bool SRect(const Items& x, double& r, QString& m) {
  if (x.size() < 2) return Fail(m, u"矩形长宽有误！");
  if (x[0] <= 0 || x[1] <= 0) return Fail(m, u"矩形长宽必须为正数！");
  r = x[0] * x[1];
  return true;
}
bool SPoly(const Items& x, double& r, QString& m) {
  if (x.size() < 2 || x[0] <= 0 || x[1] < 3 || !IsWhole(x[1])) return Fail(m, u"正多边形参数有误！");
  // x[0] is the side length and x[1] the number of sides: S_POLY(2,4) is 4 * 4 / (4 * tan(π/4)) =
  // 4.
  r = x[1] * Square(x[0]) / (4 * std::tan(std::numbers::pi / x[1]));
  return true;
}
bool Sn(const Items& x, double& r, QString& m) {
  if (x.size() != 3 || !IsWhole(x[2]) || x[2] <= 0) return Fail(m, u"等差数列参数输入有误，项数必须为正整数 !");
  // First term, difference, number of terms: SN(1,2,3) is 3 * 1 + 3 * 2 * 2 / 2 = 9, the sum 1 + 3
  // + 5.
  r = x[2] * x[0] + x[2] * (x[2] - 1) * x[1] / 2;
  return true;
}
bool Sqn(const Items& x, double& r, QString& m) {
  if (x.size() != 3 || x[1] == 1 || !IsWhole(x[2]) || x[2] <= 0)
    return Fail(m, u"等比数列参数输入有误，公比不能为1 !");
  // First term, ratio, number of terms: SQN(1,2,3) is (1 - 8) / (1 - 2) = 7. A ratio of 1 would
  // divide by zero, hence the test above.
  r = x[0] * (1 - std::pow(x[1], x[2])) / (1 - x[1]);
  return true;
}

// Tax in a band is taxable * rate - deduction. The deduction makes neighbouring bands meet: at
// 1500 both 1500 * 0.03 and 1500 * 0.10 - 105 give 45.
struct TaxBand {
  double upTo;  // taxable income, or tax for the inverse
  double rate;
  double deduction;
};
constexpr double kTaxFree = 3500;
// As the last limit it catches every finite amount, so both band searches end with a hit.
constexpr double kTop = std::numeric_limits<double>::infinity();
constexpr TaxBand kIncomeBands[] = {{1500, 0.03, 0},     {4500, 0.10, 105},   {9000, 0.20, 555},
                                    {35000, 0.25, 1005}, {55000, 0.30, 2755}, {80000, 0.35, 5505},
                                    {kTop, 0.45, 13505}};
// The tax due at the top of the band with the same index, for example 4500 * 0.10 - 105 = 345. A
// change to kIncomeBands must be carried over here, or ArcInTax picks the wrong band.
constexpr double kTaxLimits[] = {45, 345, 1245, 7745, 13745, 22495, kTop};

// INTAX(8500): 5000 is taxable, the third band applies, and the tax is 5000 * 0.20 - 555 = 445.
bool InTax(const Items& x, double& r, QString&) {
  const double taxable = x[0] - kTaxFree;
  r = 0;
  if (taxable <= 0) return true;
  for (const TaxBand& band : kIncomeBands)
    if (taxable <= band.upTo) {
      r = taxable * band.rate - band.deduction;
      break;
    }
  return true;
}
bool ArcInTax(const Items& x, double& r, QString& m) {
  // Every salary up to the tax-free amount gives a tax of 0, so 0 has no single inverse.
  if (x[0] <= 0) return Fail(m, u"未交个人所得税时无法反算工资！");
  for (size_t i = 0; i < std::size(kTaxLimits); ++i)
    if (x[0] <= kTaxLimits[i]) {
      // The inverse of the band formula: a tax of 445 lies in the third band and gives (445 + 555)
      // / 0.20 + 3500 = 8500.
      r = (x[0] + kIncomeBands[i].deduction) / kIncomeBands[i].rate + kTaxFree;
      break;
    }
  return true;
}
// Arguments: loan, yearly rate as a fraction, whole years, repayment mode, month number from 1 to
// 12 * years. A rate of 0 is refused because growth - 1 would be 0 in the second branch.
bool MorRep(const Items& x, double& r, QString& m) {
  if (x.size() != 5 || x[0] <= 0 || x[1] <= 0 || x[2] <= 0 || !IsWhole(x[2]) || x[4] <= 0 ||
      x[4] > 12 * x[2] || !IsWhole(x[4]))
    return Fail(m, u"按揭还款参数输入有误！");
  const double months = 12 * x[2];
  const double rate = x[1] / 12;
  if (x[3] == 1) {
    // Mode 1 repays equal principal plus interest on the rest: 120000 at 0.06 over 10 years costs
    // 1000 + 600 = 1600 in month 1 and 1005 in month 120.
    r = x[0] / months + (1 - (x[4] - 1) / months) * x[0] * rate;
  } else {
    const double growth = std::pow(1 + rate, months);
    // Any other mode gives the level payment, which does not depend on the month.
    r = x[0] * rate * growth / (growth - 1);
  }
  return true;
}
bool PDisPlanes(const Items& x, double& r, QString& m) {
  if (x.size() != 4) return Fail(m, u"平面两点坐标有误 !");
  r = std::sqrt(Square(x[2] - x[0]) + Square(x[3] - x[1]));
  return true;
}
bool PDisSpace(const Items& x, double& r, QString& m) {
  if (x.size() != 6) return Fail(m, u"空间两点坐标有误 !");
  r = std::sqrt(Square(x[3] - x[0]) + Square(x[4] - x[1]) + Square(x[5] - x[2]));
  return true;
}
bool PLine(const Items& x, double& r, QString& m) {
  if (x.size() != 5) return Fail(m, u"参数输入有误 !");
  // Distance of the point (x[0], x[1]) from the line x[2]*X + x[3]*Y + x[4] = 0:
  // P_LINE(0,0,3,4,10) is 10 / 5 = 2. With both coefficients 0 the quotient is not finite and ends
  // as a fault.
  r = std::fabs(x[0] * x[2] + x[1] * x[3] + x[4]) / std::sqrt(Square(x[2]) + Square(x[3]));
  return true;
}
bool PPlanes(const Items& x, double& r, QString& m) {
  if (x.size() != 7) return Fail(m, u"参数输入有误 !");
  // The same for the point x[0..2] and the plane with coefficients x[3..6].
  r = std::fabs(x[0] * x[3] + x[1] * x[4] + x[2] * x[5] + x[6]) /
      std::sqrt(Square(x[3]) + Square(x[4]) + Square(x[5]));
  return true;
}

struct Implementation {
  const char16_t* name;
  Function apply;
};
constexpr Implementation kImplementations[] = {
    {u"sqrt", Sqrt}, {u"abs", Abs}, {u"exp", Exp}, {u"power", Power},
    {u"sin", Sin}, {u"cos", Cos}, {u"tan", Tan}, {u"arcsin", ArcSin},
    {u"arccos", ArcCos}, {u"arctan", ArcTan}, {u"degrad", DegRad}, {u"raddeg", RadDeg},
    {u"costh", Costh}, {u"s_tria", STria}, {u"s_circ", SCirc}, {u"s_ellip", SEllip},
    {u"s_rect", SRect}, {u"s_poly", SPoly}, {u"log2", Log2}, {u"log10", Log10},
    {u"logN", LogN}, {u"ln", Ln}, {u"int", Int}, {u"trunc", Trunc},
    {u"round", Round}, {u"roundto", RoundTo}, {u"frac", Frac}, {u"mod", Mod},
    {u"max", Max}, {u"min", Min}, {u"sum", Sum}, {u"avg", Avg},
    {u"stddev", StdDev}, {u"sn", Sn}, {u"sqn", Sqn}, {u"intax", InTax},
    {u"arcintax", ArcInTax}, {u"morrep", MorRep}, {u"pdisplanes", PDisPlanes}, {u"pdisspace", PDisSpace},
    {u"p_line", PLine}, {u"p_planes", PPlanes}};

Function ImplementationOf(const QString& name) {
  for (const Implementation& item : kImplementations)
    if (name == QStringView(item.name)) return item.apply;
  return nullptr;
}

struct FunctionItem {
  int arity = -1;
  Function apply = nullptr;
};

// Built from the list text: blanks before an item dropped, the name before "(", the arity between
// the brackets. Looked up by the upper-cased name.
class FunctionTable {
 public:
  FunctionTable() {
    for (const QString& raw : QString::fromUtf16(kFunctionList).split(u',')) {
      const QString item = rtl::TrimLeft(raw);
      const qsizetype open = item.indexOf(u'(');
      const QString name = rtl::Trim(item.left(open));
      bool ok = false;
      // toInt gives 0 for text that is no number, and 0 would mean any number of arguments; ok
      // tells the two apart and stores -1, which no call can match.
      const int arity = item.mid(open + 1, item.indexOf(u')') - open - 1).toInt(&ok);
      // The size before the push is the index of the item pushed next, so these two lines must
      // keep their order.
      index_.insert(rtl::UpperCase(name), int(items_.size()));
      items_.push_back({ok ? arity : -1, ImplementationOf(name)});
    }
  }
  // The token is not upper-cased, so "sqrt" is not found.
  int Find(const QString& token) const { return index_.value(token, -1); }
  // No range test: the index must come from Find and not be -1, which the callers rule out first.
  const FunctionItem& At(int index) const { return items_[size_t(index)]; }

 private:
  std::vector<FunctionItem> items_;
  QHash<QString, int> index_;
};

// Built on the first call and constant from then on, so indexes stored in tokens stay valid.
const FunctionTable& Functions() {
  static const FunctionTable table;
  return table;
}

}  // namespace

int FindFunction(const QString& token) { return Functions().Find(token); }

int FunctionArity(int index) { return Functions().At(index).arity; }

bool ApplyFunction(int index, const std::vector<double>& items, double& result, QString& message) {
  return Functions().At(index).apply(items, result, message);
}

}  // namespace calc

void InitFunctionTable() {
  // Called for its effect: it builds the table now rather than during the first formula. The next
  // call resets the named values, so names registered earlier are lost.
  calc::Functions();
  InitExpressionConstants();
}
