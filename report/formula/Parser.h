#pragma once
// TMathParser: one arithmetic text to an extended-precision value. Numbers, variables that the
// owner supplies, + - * / ^ and MOD, unary minus, parentheses and ten one-argument functions,
// parsed by a table-driven shift-reduce parser that computes while it reduces.
//
// Syntax errors (codes 1 and 3 to 7) and value errors (division by zero, a function outside its
// domain, a result that is not finite, "!" where an operand belongs) never throw: ParseError is
// set and ParseValue is 0.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

enum class TokenTypes : uint8_t { Plus, Minus, Times, Divide, Expo, OParen, CParen, Num, Func, EOL, Bad, ERR, Modu };

struct TokenRec {
  uint8_t State = 0;
  long double Value = 0;
  QString FuncName;  // upper case
};

class TMathParser {
 public:
  // Asked for every identifier that is no function name and no MOD, as written; set value and
  // found for a known one.
  using TGetVarEvent = std::function<void(TMathParser& sender, const QString& varName, long double& value, bool& found)>;
  // Called at most once a parse, at its end, with a syntax error's code.
  using TParseErrorEvent = std::function<void(TMathParser& sender, int parseError)>;

  QString ParseString;
  TGetVarEvent OnGetVar;
  TParseErrorEvent OnParseError;

  void Parse();

  bool ParseError = false;
  long double ParseValue = 0;
  // After a syntax error: where it was found, 1-based.
  int Position = 0;
  int TokenError = 0;

 private:
  static constexpr int kStackSize = 15;
  void ReadToken();
  void ReadNumber();
  void ReadIdentifier();
  void Push(const TokenRec& entry);
  TokenRec Pop();
  void Shift(uint8_t state);
  void Reduce(int rule);
  uint8_t GotoAfterRule(int rule, uint8_t uncovered) const;
  void Step();

  TokenRec CurrToken;
  TokenRec Lookahead;  // the value or function name of the token read last
  bool MathError = false;
  std::array<TokenRec, kStackSize> Stack{};
  int StackTop = 0;
  int TokenLen = 0;
  TokenTypes TokenType = TokenTypes::EOL;
  bool accepted_ = false;
  bool stopped_ = false;
};
