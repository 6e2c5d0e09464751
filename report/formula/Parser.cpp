/*
 * Evaluates an arithmetic text from left to right, computing while it recognises the grammar.
 * Parse resets everything, pushes start state 0 and reads the first token. Step then looks at the
 * state on top of the stack and the waiting token: Shift pushes the token and reads the next,
 * Reduce pops a rule's entries and pushes their result with the state from GotoAfterRule. Syntax
 * errors go into TokenError and end the loop; a failed calculation sets MathError and goes on with
 * 0. The state and rule numbers in Step, Reduce and GotoAfterRule form one table and must change
 * together.
 */
#include "report/formula/Parser.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr int kMaxNumberLength = 80;
// Names are compared whole, so SQR and SQRT do not clash. Each name needs its branch in Reduce.
const char* const kFunctions[] = {"ABS", "ATAN", "COS", "EXP", "LN", "ROUND", "SIN", "SQRT", "SQR", "TRUNC"};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Checks a decimal number text (digits, an optional "." with optional fraction digits, an
// optional exponent with an optional sign); the index of the first character that breaks it,
// or -1 when it is whole.
int FirstBadCharacter(const std::string& text) {
  size_t i = 0;
  // Counts digits on both sides of the point, so "5." and ".5" pass but "." does not. "1e+" breaks
  // at index 3, where an exponent digit is due.
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return int(i);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start) return int(i);
  }
  return i == text.size() ? -1 : int(i);
}

bool InRange(long double x, long double low, long double high) { return x >= low && x <= high; }

}  // namespace

// Position is 1-based and names the next unread character. After a good token it stands behind it
// and TokenLen holds the token's length, which Step needs to go back to the token's start. At the
// end of the text, at "!" and at an unknown character nothing is consumed.
void TMathParser::ReadToken() {
  const int length = int(ParseString.size());
  while (Position <= length && ParseString[Position - 1] == u' ') ++Position;
  if (Position > length) {
    TokenType = TokenTypes::EOL;
    TokenLen = 0;
    return;
  }
  const QChar c = ParseString[Position - 1].toUpper();
  if (c == u'!') {
    TokenType = TokenTypes::ERR;
    TokenLen = 0;
    return;
  }
  if (IsDigit(c) || c == u'.') return ReadNumber();
  if (IsLetter(c)) return ReadIdentifier();
  static const QString operators = QStringLiteral("+-*/^()");
  const qsizetype op = operators.indexOf(c);
  if (op >= 0) {
    // Indexed by the place in operators, so both must keep the same order.
    static const TokenTypes types[] = {TokenTypes::Plus,  TokenTypes::Minus,  TokenTypes::Times, TokenTypes::Divide,
                                       TokenTypes::Expo,  TokenTypes::OParen, TokenTypes::CParen};
    TokenType = types[op];
    ++Position;
    TokenLen = 1;
    return;
  }
  TokenType = TokenTypes::Bad;
  TokenLen = 0;
}

void TMathParser::ReadNumber() {
  const int length = int(ParseString.size());
  const int start = Position;
  int i = start;  // 1-based, the next character
  bool point = false;
  // A second point ends the number: "1.2.3" is read as "1.2" and then ".3".
  while (i <= length && (IsDigit(ParseString[i - 1]) || (ParseString[i - 1] == u'.' && !point))) {
    if (ParseString[i - 1] == u'.') point = true;
    ++i;
  }
  const bool lonePoint = i - start == 1 && ParseString[start - 1] == u'.';
  if (i <= length && (ParseString[i - 1] == u'e' || ParseString[i - 1] == u'E')) {
    ++i;
    if (i <= length && (ParseString[i - 1] == u'+' || ParseString[i - 1] == u'-')) ++i;
    // At most four exponent digits are taken; a fifth would begin the next token.
    for (int k = 0; k < 4 && i <= length && IsDigit(ParseString[i - 1]); ++k) ++i;
  }
  i = std::min(i, start + kMaxNumberLength);
  const QString text = ParseString.mid(start - 1, i - start);
  // The size test lets ".e5" go on as a number; only a bare "." is settled here.
  if (lonePoint && text.size() == 1) {
    // A "." alone is 0, except as the text's very first character.
    if (start == 1) {
      TokenType = TokenTypes::Bad;
      TokenLen = 0;
      return;
    }
    Lookahead.Value = 0;
    TokenType = TokenTypes::Num;
    Position = i;
    TokenLen = 1;
    return;
  }
  // The zero put in front gives ".e5" the digit that FirstBadCharacter asks for. The error
  // position takes it off again.
  const bool padded = text.startsWith(u'.');
  const std::string ascii = (padded ? std::string("0") : std::string()) + text.toStdString();
  const int bad = FirstBadCharacter(ascii);
  long double value = 0;
  bool converted = bad < 0;
  if (converted) {
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    converted = result.ec == std::errc() && std::isfinite(value);
  }
  // In "2+1e+" the number starts at 3 and breaks at index 3, so Position becomes 6. "1e9999" is
  // well formed but too large, so Position stays at its start.
  if (!converted) {
    MathError = true;
    TokenError = 7;
    // Beyond the range of the type the whole number is at fault.
    Position = bad < 0 ? start : start + bad - (padded ? 1 : 0);
    TokenType = TokenTypes::Bad;
    TokenLen = 0;
    return;
  }
  Lookahead.Value = value;
  TokenType = TokenTypes::Num;
  Position = i;
  TokenLen = int(text.size());
}

void TMathParser::ReadIdentifier() {
  const int length = int(ParseString.size());
  const int start = Position;
  int i = start;
  while (i <= length && (IsLetter(ParseString[i - 1]) || IsDigit(ParseString[i - 1]) || ParseString[i - 1] == u'_'))
    ++i;
  const QString name = ParseString.mid(start - 1, i - start);
  const QString upper = name.toUpper();
  Position = i;
  // Function names and MOD are tried first, in any case of letters, so OnGetVar cannot supply a
  // variable of such a name.
  for (const char* function : kFunctions) {
    if (upper == QLatin1String(function)) {
      TokenType = TokenTypes::Func;
      Lookahead.FuncName = upper;
      TokenLen = int(name.size());
      return;
    }
  }
  if (upper == u"MOD") {
    TokenType = TokenTypes::Modu;
    TokenLen = int(name.size());
    return;
  }
  long double value = 0;
  bool found = false;
  if (OnGetVar) OnGetVar(*this, name, value, found);
  // A known variable becomes a plain number token; the grammar has no variables of its own.
  if (found) {
    Lookahead.Value = value;
    TokenType = TokenTypes::Num;
    TokenLen = int(name.size());
    return;
  }
  TokenType = TokenTypes::Bad;
  TokenLen = 0;
}

void TMathParser::Push(const TokenRec& entry) {
  // The start entry takes one place, which leaves 14 for the text: a fifteenth "(" in a row ends
  // the parse with code 1.
  if (StackTop == kStackSize) {
    TokenError = 1;
    return;
  }
  Stack[StackTop++] = entry;
}

TokenRec TMathParser::Pop() {
  // Input errors are reported through TokenError; an empty stack here would mean the table itself
  // is inconsistent.
  if (StackTop == 0) throw std::logic_error("Invalid reduction");
  return Stack[--StackTop];
}

void TMathParser::Shift(uint8_t state) {
  // An operator's entry carries along whatever value Lookahead held last; Reduce pops it unread.
  CurrToken = Lookahead;
  CurrToken.State = state;
  Push(CurrToken);
  // After an overflow nothing more is read, so Position and the code stay as they are.
  if (TokenError == 0) ReadToken();
}

uint8_t TMathParser::GotoAfterRule(int rule, uint8_t s) const {
  // The argument s is the state uncovered once the rule's entries are popped. The rule groups
  // climb from the loosest level to the tightest: sums, products, powers and MOD, signed operands,
  // unsigned operands, and numbers, parentheses or calls.
  auto any = [s](std::initializer_list<int> states) {
    for (int state : states)
      if (s == state) return true;
    return false;
  };
  switch (rule) {
    case 1:
    case 2:
    case 3:
      if (s == 0) return 1;
      if (s == 9) return 19;
      if (s == 20) return 28;
      break;
    case 4:
    case 5:
    case 6:
      if (any({0, 9, 20})) return 2;
      if (s == 12) return 21;
      if (s == 13) return 22;
      break;
    case 7:
    case 8:
    case 100:
      if (any({0, 9, 12, 13, 20})) return 3;
      if (s == 14) return 23;
      if (s == 15) return 24;
      if (s == 16) return 25;
      if (s == 40) return 80;
      break;
    case 9:
    case 10:
      if (any({0, 9, 12, 13, 14, 15, 16, 20, 40})) return 4;
      break;
    case 12:
      if (any({0, 9, 12, 13, 14, 15, 16, 20, 40})) return 6;
      if (s == 5) return 17;
      break;
    case 14:
    case 15:
    case 16:
      if (any({0, 5, 9, 12, 13, 14, 15, 16, 20, 40})) return 8;
      break;
    default: break;
  }
  throw std::logic_error("Bad token state");
}

void TMathParser::Reduce(int rule) {
  // A result that is not finite becomes 0, so parsing can go on and still find a later syntax
  // error.
  const auto math = [this](long double value) {
    if (!std::isfinite(value)) {
      MathError = true;
      return 0.0L;
    }
    return value;
  };
  switch (rule) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 100: {
      // The entries come off in reverse: right operand, operator, left operand.
      const TokenRec right = Pop();
      Pop();
      const TokenRec left = Pop();
      const long double l = left.Value, r = right.Value;
      CurrToken = left;
      if (rule == 1) CurrToken.Value = math(l + r);
      if (rule == 2) CurrToken.Value = math(l - r);
      if (rule == 4) CurrToken.Value = math(l * r);
      if (rule == 5) {
        if (r == 0) {
          MathError = true;
          CurrToken.Value = 0;
        } else {
          CurrToken.Value = math(l / r);
        }
      }
      if (rule == 7) {
        // The power is computed through the logarithm, so the base must be above 0: "2^3" works,
        // "(-2)^2" is a value error. The range test comes before std::exp.
        const long double power = l > 0 ? std::log(l) * r : 0;
        if (l > 0 && InRange(power, -11356, 11356)) {
          CurrToken.Value = math(std::exp(power));
        } else {
          MathError = true;
          CurrToken.Value = 0;
        }
      }
      if (rule == 100) {
        // Both sides are rounded to whole numbers first, so a divisor of 0.4 counts as zero. The
        // sign follows the dividend: "-7 MOD 4" gives -3. The limits are tested before the casts,
        // because converting a value outside int64_t is undefined.
        const long double a = std::nearbyint(l), b = std::nearbyint(r);
        const long double limit = 9.2233720368547758e18L;
        if (r == 0 || b == 0 || !InRange(a, -limit, limit) || !InRange(b, -limit, limit)) {
          MathError = true;
          CurrToken.Value = 0;
        } else {
          CurrToken.Value = static_cast<long double>(static_cast<int64_t>(a) % static_cast<int64_t>(b));
        }
      }
      break;
    }
    case 3:
    case 6:
    case 8:
    case 10:
    case 12:
    // These rules only lift an operand to the next level: the value stays, the state changes.
    case 15: CurrToken = Pop(); break;
    case 9: {
      const TokenRec operand = Pop();
      Pop();
      CurrToken = operand;
      CurrToken.Value = -operand.Value;
      break;
    }
    case 14: {
      Pop();
      CurrToken = Pop();
      Pop();
      break;
    }
    case 16: {
      // Popped in reverse: ")", the argument, "(", then the entry that holds the function name.
      Pop();
      CurrToken = Pop();
      Pop();
      const TokenRec function = Pop();
      const long double x = CurrToken.Value;
      const QString& f = function.FuncName;
      bool inDomain = true;
      long double y = 0;
      // ROUND takes halves to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5
      // gives 4.
      if (f == u"ABS") y = std::fabs(x);
      else if (f == u"ATAN") y = std::atan(x);
      else if (f == u"COS") inDomain = InRange(x, -9e18L, 9e18L), y = inDomain ? std::cos(x) : 0;
      else if (f == u"EXP") inDomain = InRange(x, -11356, 11356), y = inDomain ? std::exp(x) : 0;
      else if (f == u"LN") inDomain = x > 0, y = inDomain ? std::log(x) : 0;
      else if (f == u"ROUND") inDomain = InRange(x, -1e9L, 1e9L), y = std::nearbyint(x);
      else if (f == u"SIN") inDomain = InRange(x, -9e18L, 9e18L), y = inDomain ? std::sin(x) : 0;
      else if (f == u"SQRT") inDomain = x >= 0, y = inDomain ? std::sqrt(x) : 0;
      else if (f == u"SQR") inDomain = InRange(x, -1e2466L, 1e2466L), y = x * x;
      else if (f == u"TRUNC") inDomain = InRange(x, -1e9L, 1e9L), y = std::trunc(x);
      if (!inDomain) {
        MathError = true;
        y = 0;
      }
      CurrToken.Value = math(y);
      break;
    }
    default: throw std::logic_error("Invalid reduction");
  }
  // Must follow the pops, since the top of the stack now shows the state in which the reduced part
  // began.
  CurrToken.State = GotoAfterRule(rule, StackTop > 0 ? Stack[StackTop - 1].State : 0);
  Push(CurrToken);
}

void TMathParser::Step() {
  const uint8_t state = Stack[StackTop - 1].State;
  const TokenTypes t = TokenType;
  // Goes back to the first character of the offending token: in "1 2" the parser has read up to 4
  // and reports 3.
  const auto error = [this](int code) {
    TokenError = code;
    Position -= TokenLen;
  };
  switch (state) {
    case 0:
    case 9:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 20:
    case 40:
      // An operand must begin here: at the start, after an operator, or after an opening
      // parenthesis. An empty text therefore ends with code 3.
      if (t == TokenTypes::Num) return Shift(10);
      if (t == TokenTypes::Func) return Shift(11);
      if (t == TokenTypes::Minus) return Shift(5);
      if (t == TokenTypes::OParen) return Shift(9);
      // Stops without a TokenError, so OnParseError is not called.
      if (t == TokenTypes::ERR) {
        MathError = true;
        stopped_ = true;
        return;
      }
      return error(3);
    case 1:
      if (t == TokenTypes::EOL) {
        accepted_ = true;
        return;
      }
      if (t == TokenTypes::Plus) return Shift(12);
      if (t == TokenTypes::Minus) return Shift(13);
      return error(4);
    case 2:
    case 21:
    case 22:
      // Shifting before the sum is reduced gives "*" and "/" precedence: "2+3*4" reaches state 21
      // with 3 and takes the "*" first.
      if (t == TokenTypes::Times) return Shift(14);
      if (t == TokenTypes::Divide) return Shift(15);
      return Reduce(state == 2 ? 3 : state == 21 ? 1 : 2);
    case 3:
      // MOD is taken before the operand becomes part of a product: "7 MOD 4*2" is 3*2, or 6.
      if (t == TokenTypes::Modu) return Shift(40);
      return Reduce(6);
    case 4:
      // Shifting first makes "^" group from the right: "2^3^2" is 2^9, or 512.
      if (t == TokenTypes::Expo) return Shift(16);
      return Reduce(8);
    case 5:
      // No second minus is accepted here: "--2" ends with code 3, while "2--2" gives 4. Rule 9
      // applies the sign before any "^".
      if (t == TokenTypes::Num) return Shift(10);
      if (t == TokenTypes::Func) return Shift(11);
      if (t == TokenTypes::OParen) return Shift(9);
      return error(3);
    case 6: return Reduce(10);
    case 8: return Reduce(12);
    case 10: return Reduce(15);
    case 11:
      if (t == TokenTypes::OParen) return Shift(20);
      return error(5);
    case 17: return Reduce(9);
    case 19:
    case 28:
      if (t == TokenTypes::Plus) return Shift(12);
      if (t == TokenTypes::Minus) return Shift(13);
      // The two states differ only here: 27 closes a plain parenthesis, 29 a function call, whose
      // rule also pops the name.
      if (t == TokenTypes::CParen) return Shift(state == 19 ? 27 : 29);
      return error(6);
    case 23: return Reduce(4);
    case 24: return Reduce(5);
    case 25: return Reduce(7);
    case 27: return Reduce(14);
    case 29: return Reduce(16);
    case 80: return Reduce(100);
    default: throw std::logic_error("Bad token state");
  }
}

void TMathParser::Parse() {
  Position = 1;
  StackTop = 0;
  TokenError = 0;
  MathError = false;
  ParseError = false;
  accepted_ = false;
  stopped_ = false;
  CurrToken = TokenRec{};
  Lookahead = TokenRec{};
  // The start entry stays at the bottom, so Step finds a state even before the first shift.
  Push(CurrToken);
  ReadToken();
  while (TokenError == 0 && !accepted_ && !stopped_) Step();
  // The handler runs before ParseError and ParseValue are set; it should rely on the code and
  // Position.
  if (TokenError != 0 && OnParseError) OnParseError(*this, TokenError);
  if (MathError || TokenError != 0) {
    ParseError = true;
    ParseValue = 0;
    return;
  }
  ParseValue = Stack[StackTop - 1].Value;
}
