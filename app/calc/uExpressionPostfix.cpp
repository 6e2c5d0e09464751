// Postfix conversion and evaluation of the expression evaluator.
#include <charconv>
#include <cmath>
#include <vector>

#include "app/calc/uExpressionParts.h"
#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Numbers.h"

namespace calc {
namespace {

// An operator-stack item: a character, or a function name (c == 0).
struct StackItem {
  char16_t c = 0;
  int function = -1;
};

// Functions rank below everything, so no incoming operator pops one; they leave the stack when
// their bracket closes. "~" ranks below "^" yet binds tighter, because ToPostfix emits signs right
// after their operand.
int Priority(const StackItem& item) {
  switch (item.c) {
    case 0: return -1;
    case u'!': case u'%': case u'^': return 9;
    case u'~': case u'@': return 7;
    case u'*': case u'/': return 5;
    case u'+': case u'-': return 3;
    case u',': return 2;
    case u'(': return 1;
    case u'#': return 0;
    default: return 10;
  }
}

// Characters outside the set, such as an unclosed "(", keep the kind Other, which RunPostfix
// refuses.
Token ToToken(const StackItem& item) {
  Token token;
  if (item.c == 0) {
    token.kind = Token::Kind::Function;
    token.index = item.function;
  } else if (IsOneOf(item.c, u"!%^~@*/+-,")) {
    token.kind = Token::Kind::Operator;
    token.op = item.c;
  }
  return token;
}

// Signs at the start or after "(", an operator or "," are unary: "-" becomes "~", "+" becomes
// "@" and is then dropped; "#" ends the text. Each character keeps its offset in the text.
void MarkUnarySigns(const QString& text, QString& marked, std::vector<int>& origin) {
  marked.reserve(text.size() + 1);
  origin.reserve(size_t(text.size()) + 1);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const bool sign = c == u'-' || c == u'+';
    // Looks at the neighbour in the original text, so the text must come without blanks. In "2--3"
    // the second "-" follows an operator and is unary.
    const bool unary = sign && (i == 0 || IsOneOf(text.at(i - 1), u"(*+,-/^"));
    // Dropping "+" shifts the offsets, which origin makes up for: "+5*-3" becomes "5*~3#" with
    // origins 1, 2, 3, 4, 5.
    if (unary && c == u'+') continue;
    marked += unary ? QChar(u'~') : c;
    origin.push_back(int(i));
  }
  marked += u'#';
  origin.push_back(int(text.size()));
}

// The value stack of one evaluation. Argument lists travel as one entry whose items lie in
// `items_`, as the comma-joined text of the lists would.
class ValueStack {
 public:
  struct Item {
    double value = 0;
    bool bad = false;
  };

  void Clear() {
    entries_.clear();
    items_.clear();
  }
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }

  // A literal is stored as read, without reduction. A bad one faults when it is popped or passed
  // to a function, not here.
  void PushNumber(double value, bool bad) { entries_.push_back({{value, bad}, 0, 0}); }
  void PushResult(double value) { entries_.push_back({{ReduceTo15Digits(value), false}, 0, 0}); }

  // Reads the top entry as one number.
  double PopNumber() {
    const Entry entry = entries_.back();
    entries_.pop_back();
    if (entry.count > 0 || entry.single.bad) throw EvaluationFault{};
    return entry.single.value;
  }

  // Appends the joined list at the end of items_ and leaves the old copies until Clear. Entries
  // hold offsets, so growth does not disturb them. For 1, 2, 3 the first join stores 2 3, the
  // second adds 1 2 3, and the entry has first = 2, count = 3. Left goes before right to keep the
  // argument order.
  void JoinTopTwo() {
    const Entry right = entries_.back();
    entries_.pop_back();
    const Entry left = entries_.back();
    entries_.pop_back();
    Entry joined{{}, int(items_.size()), 0};
    for (const Entry& part : {left, right}) {
      if (part.count == 0) {
        items_.push_back(part.single);
      } else {
        for (int k = 0; k < part.count; ++k) {
          const Item item = items_[size_t(part.first + k)];
          items_.push_back(item);
        }
      }
    }
    joined.count = int(items_.size()) - joined.first;
    entries_.push_back(joined);
  }

  // The top entry as argument items, each read as a number.
  void PopItems(std::vector<double>& values) {
    const Entry entry = entries_.back();
    entries_.pop_back();
    values.clear();
    auto read = [&](const Item& item) {
      if (item.bad) throw EvaluationFault{};
      values.push_back(item.value);
    };
    // A single number counts as a list of one, so SUM(5) needs no comma.
    if (entry.count == 0)
      read(entry.single);
    else
      for (int k = 0; k < entry.count; ++k) read(items_[size_t(entry.first + k)]);
  }

 private:
  struct Entry {
    Item single;
    int first = 0;
    int count = 0;  // 0: a single number
  };
  std::vector<Entry> entries_;
  std::vector<Item> items_;
};

// The caller limits n to 15; 15! = 1307674368000 is exact in a double and within 15 digits.
double Factorial(int n) {
  double product = 1;
  for (int k = 2; k <= n; ++k) product *= k;
  return product;
}

// False when the operator's rule fails.
bool ApplyOperator(char16_t op, ValueStack& stack, QString& message) {
  switch (op) {
    case u'@':
      return true;
    case u'!': {
      // An operator without an operand does nothing; if the stack is still empty at the end,
      // RunPostfix faults.
      if (stack.Empty()) return true;
      const double n = stack.PopNumber();
      if (!(n >= 1 && n <= 15 && n == std::trunc(n))) return Fail(message, u"阶乘计算只能为整数，范围1至15!");
      stack.PushResult(Factorial(int(n)));
      return true;
    }
    case u'%':
      if (!stack.Empty()) stack.PushResult(stack.PopNumber() * 0.01);
      return true;
    case u'~':
      if (!stack.Empty()) stack.PushResult(stack.PopNumber() * -1);
      return true;
    case u',':
      if (stack.Size() >= 2) stack.JoinTopTwo();
      return true;
    default:
      break;
  }
  if (stack.Size() < 2) return true;
  // The right operand was pushed last, so it comes off first; swapping the two would turn 7-2 into
  // 2-7.
  const double right = stack.PopNumber();
  const double left = stack.PopNumber();
  switch (op) {
    case u'+': stack.PushResult(left + right); break;
    case u'-': stack.PushResult(left - right); break;
    case u'*': stack.PushResult(left * right); break;
    case u'/':
      // Tested beforehand to give a message; an infinite quotient would fault in PushResult
      // without one.
      if (right == 0) return Fail(message, u"除数不能为零!");
      stack.PushResult(left / right);
      break;
    // A root of a negative number, such as (-8)^0.5, gives NaN and faults in PushResult.
    case u'^': stack.PushResult(std::pow(left, right)); break;
    default: return Fail(message, u"表达式有无效字符");
  }
  return true;
}

}  // namespace

QString RemoveBlanks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!IsBlank(c)) out += c;
  return out;
}

// What FloatToStr writes and StrToFloat reads back, without the text in between: the same
// 15 significant digits, read as the decimal number they stand for.
double ReduceTo15Digits(double value) {
  if (!std::isfinite(value)) throw EvaluationFault{};
  // Also turns a negative zero into a plain 0.
  if (value == 0) return 0;
  // Whole numbers below 1E15 are their own 15-digit text.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return value;
  // Removes binary noise after each step: 0.1 + 0.2 is 0.30000000000000004 and comes back as 0.3.
  rtl::detail::DecimalDigits d = rtl::detail::ToDecimal18(value);
  rtl::detail::RoundToSignificant(d, 15);
  char text[48];  // sign, 15 digits, "e", exponent
  char* end = text;
  if (d.negative) *end++ = '-';
  for (char digit : d.digits) *end++ = digit;
  *end++ = 'e';
  // The digits are written as a whole number, so their count is taken off the exponent: digits 15
  // with exponent 1 stand for 1.5 and become "15e-1".
  end = std::to_chars(end, text + sizeof text, d.exponent - int(d.digits.size())).ptr;
  double reduced = 0;
  if (std::from_chars(text, end, reduced).ec == std::errc()) return reduced;
  // Out of range, as StrToFloat reads it: below the smallest double is 0, above the largest no
  // value.
  if (d.exponent < 0) return 0;
  // Reached when rounding lifts a value near the largest double above it.
  throw EvaluationFault{};
}

std::vector<Token> ToPostfix(const QString& text, const std::vector<int>& slotStarts) {
  QString s;
  std::vector<int> origin;
  MarkUnarySigns(text, s, origin);

  std::vector<Token> out;
  out.reserve(size_t(s.size()));
  // The "#" at the bottom has a lower priority than the operators, so the popping loops stop at
  // it.
  std::vector<StackItem> stack{{u'#', -1}};
  auto popTo = [&] {
    out.push_back(ToToken(stack.back()));
    stack.pop_back();
  };
  qsizetype numberStart = -1;
  qsizetype nameStart = -1;
  size_t nextSlot = 0;

  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    // A number ends at the first other character and is emitted before that character is handled,
    // so the operand precedes its operator. The closing "#" flushes the last one.
    if (numberStart >= 0 && c != u'.' && !IsAsciiDigit(c)) {
      Token number;
      number.kind = Token::Kind::Number;
      // Slot offsets refer to the original text. Numbers come in ascending order, as slotStarts
      // does, so nextSlot moves forward only.
      const int at = origin[size_t(numberStart)];
      while (nextSlot < slotStarts.size() && slotStarts[nextSlot] < at) ++nextSlot;
      if (nextSlot < slotStarts.size() && slotStarts[nextSlot] == at) {
        number.kind = Token::Kind::Slot;
        number.index = int(nextSlot);
      } else {
        number.bad = !rtl::TryStrToFloat(s.mid(numberStart, i - numberStart), number.number);
      }
      out.push_back(number);
      while (!stack.empty() && (stack.back().c == u'~' || stack.back().c == u'@')) popTo();
      numberStart = -1;
    }
    if (nameStart >= 0 && !IsNameChar(c)) {
      // Pushed before the "(" that ends the name, so the function lies under its bracket. An
      // unknown name carries -1 and is refused in RunPostfix.
      stack.push_back({0, FindFunction(s.mid(nameStart, i - nameStart))});
      nameStart = -1;
    }
    switch (c.unicode()) {
      case u'!':
      case u'%':
        // Its operand is already in the output, so it needs no stack: "2^3!" becomes 2 3 ! ^ = 64.
        out.push_back(ToToken({c.unicode(), -1}));
        break;
      case u'(':
      case u'~':
      case u'@':
        stack.push_back({c.unicode(), -1});
        break;
      case u')':
        while (!stack.empty() && stack.back().c != u'(' && stack.back().c != u'#') popTo();
        if (!stack.empty() && stack.back().c == u'(') stack.pop_back();
        // With the bracket gone, the function and any signs before it apply to its value:
        // "-SQRT(4)" becomes 4 SQRT ~ = -2.
        while (!stack.empty() && (stack.back().c == 0 || stack.back().c == u'~' || stack.back().c == u'@'))
          popTo();
        break;
      case u'*':
      case u'+':
      case u'-':
      case u'/':
      case u'^': {
        const StackItem incoming{c.unicode(), -1};
        while (!stack.empty() && Priority(stack.back()) >= Priority(incoming)) popTo();
        stack.push_back(incoming);
        break;
      }
      case u',':
        // Finishes the current argument but leaves earlier commas stacked, so MAX(1,2,3) becomes 1
        // 2 3 , , MAX.
        while (!stack.empty() && stack.back().c != u'(' && stack.back().c != u',' && stack.back().c != u'#')
          popTo();
        stack.push_back({u',', -1});
        break;
      case u'#':
        while (!stack.empty() && stack.back().c != u'#') popTo();
        return out;
      default:
        // Without this the 2 of LOG2 would start a number.
        if (IsAsciiDigit(c) && nameStart >= 0) break;  // continues the name
        if (IsAsciiDigit(c) || c == u'.') {
          if (numberStart < 0) numberStart = i;
        } else if ((IsAsciiLetter(c) || c == u'_') && nameStart < 0) {
          nameStart = i;
        }
        break;
    }
  }
  return out;
}

bool RunPostfix(const std::vector<Token>& program, const double* slotValues, double& value,
                QString& message) {
  // One evaluation at a time: the stacks keep their storage from one formula to the next.
  static ValueStack stack;
  static std::vector<double> items;
  // Needed at the start, since an evaluation that failed or threw leaves its entries behind.
  stack.Clear();
  for (const Token& token : program) {
    switch (token.kind) {
      case Token::Kind::Number:
        stack.PushNumber(token.number, token.bad);
        break;
      case Token::Kind::Slot:
        // slotValues must hold a value for every slot index in the program.
        stack.PushNumber(slotValues[token.index], false);
        break;
      case Token::Kind::Operator:
        if (!ApplyOperator(token.op, stack, message)) return false;
        break;
      case Token::Kind::Function: {
        if (token.index < 0 || stack.Empty()) return Fail(message, u"无法识别的函数！");
        stack.PopItems(items);
        double result = 0;
        if (!ApplyFunction(token.index, items, result, message)) return false;
        stack.PushResult(result);
        break;
      }
      case Token::Kind::Other:
        return Fail(message, u"表达式有无效字符");
    }
  }
  if (stack.Empty()) throw EvaluationFault{};
  // Assigned last, so a fault or a failed rule leaves the caller's value untouched. A bare list
  // such as "1,2" faults here.
  value = stack.PopNumber();
  return true;
}

}  // namespace calc
