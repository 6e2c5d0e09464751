/*
 * Compiles a filter text into a tree of nodes and evaluates that tree on the values of a row.
 * FilterParser descends through the text token by token and fills the tables of a
 * FilterExpression, whose nodes refer to one another by index. Bind then turns field names into
 * column numbers and must precede Evaluate when the filter names a field. Evaluate walks the tree
 * from its root and stops as soon as the answer is known. Comparisons between constants are
 * settled during parsing by the same Compare, Holds and Matches that serve the rows.
 */
#include "platform/db/FilterExpression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/db/DbError.h"
#include "platform/rtl/Numbers.h"

namespace db {
namespace {

// None means that two values do not compare: a NaN, a null, or a text that is no number beside a
// number. Holds then refuses every operator, "<>" included.
enum class Order { Less, Equal, Greater, None };

template <typename T>
Order CompareScalars(T a, T b) {
  if (a < b) return Order::Less;
  if (b < a) return Order::Greater;
  if (a == b) return Order::Equal;
  return Order::None;  // NaN
}

// Case counts and code units decide, so "Z" comes before "a".
Order CompareTexts(QStringView a, QStringView b) {
  const int c = a.compare(b, Qt::CaseSensitive);
  return c < 0 ? Order::Less : (c > 0 ? Order::Greater : Order::Equal);
}

// An integer's text without touching the heap.
class TextBuffer {
 public:
  // The view points into this object, so it is good only while the buffer lives and until its next
  // Set call.
  QStringView View() const { return QStringView(data_, size_); }

  void SetAscii(const char* text, int size) {
    size_ = std::min(size, Capacity);
    for (int i = 0; i < size_; ++i) data_[i] = char16_t(static_cast<unsigned char>(text[i]));
  }

  void SetInteger(qint64 value) {
    // The longest 64-bit value, "-9223372036854775808", takes 20 characters, so the conversion
    // cannot run out of room.
    char chars[24];
    const auto result = std::to_chars(chars, chars + sizeof chars, value);
    SetAscii(chars, int(result.ptr - chars));
  }

 private:
  static constexpr int Capacity = 24;
  char16_t data_[Capacity];
  int size_ = 0;
};

enum class ValueKind { Null, Boolean, Integer, Float, Text, Other };

// QVariant::isNull and typeId are out of line and cost more than the comparison itself on every row;
// the type is read inline instead. Null as isNull has it (pointer types never hold field values).
[[gnu::always_inline]] inline int TypeIdOf(const QVariant& value) {
  // Reads members of QVariant's own private data, so a change of Qt version has to be checked
  // against this function.
  const QVariant::Private& d = value.data_ptr();
  if (d.is_null || d.typeInterface() == nullptr) return QMetaType::UnknownType;
  return d.typeId();
}

bool IsNull(const QVariant& value) { return TypeIdOf(value) == QMetaType::UnknownType; }

// Groups the storage types into the few kinds that the comparison rules tell apart.
ValueKind KindOf(const QVariant& value) {
  switch (TypeIdOf(value)) {
    case QMetaType::UnknownType:
      return ValueKind::Null;
    case QMetaType::Bool:
      return ValueKind::Boolean;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return ValueKind::Integer;
    case QMetaType::ULongLong:
      // An unsigned value beyond the signed range would turn negative in IntegerOf, so from
      // 9223372036854775808 on it is treated as floating.
      return value.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? ValueKind::Float
                                                                                : ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return ValueKind::Float;
    case QMetaType::QString:
      return ValueKind::Text;
    default:
      return ValueKind::Other;
  }
}

// Callers must have seen kind Integer. The two most direct types are read in place and the others
// converted; KindOf has ruled out unsigned values that would not fit.
qint64 IntegerOf(const QVariant& value) {
  switch (TypeIdOf(value)) {
    case QMetaType::LongLong:
      return *static_cast<const qlonglong*>(value.constData());
    case QMetaType::Int:
      return *static_cast<const int*>(value.constData());
    default:
      return value.toLongLong();
  }
}

double FloatOf(const QVariant& value) {
  if (TypeIdOf(value) == QMetaType::Double) return *static_cast<const double*>(value.constData());
  return value.toDouble();
}

// Valid only for a value known to hold a QString. The reference points into the value and lives no
// longer than it.
const QString& TextOf(const QVariant& value) { return *static_cast<const QString*>(value.constData()); }

// Strict decimal syntax: [+|-]digits[.digits][e[+|-]digits], blanks around allowed when lenient.
bool ParseNumber(QStringView text, double& number, bool lenient) {
  if (lenient) text = text.trimmed();
  char chars[64];
  const qsizetype length = text.size();
  // Each character is copied into the buffer at most once, so this limit alone keeps the writes
  // below within bounds.
  if (length == 0 || length >= qsizetype(sizeof chars)) return false;
  qsizetype i = 0;
  int at = 0;
  auto take = [&](qsizetype index) { return text[index].unicode(); };
  if (take(0) == u'+' || take(0) == u'-') {
    // A leading plus is dropped, because std::from_chars does not accept one.
    if (take(0) == u'-') chars[at++] = '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool point = false;
  bool exponent = false;
  int exponentDigits = 0;
  for (; i < length; ++i) {
    const char16_t c = take(i);
    if (c >= u'0' && c <= u'9') {
      (exponent ? exponentDigits : mantissaDigits) += 1;
    } else if (c == u'.' && !point && !exponent) {
      // A second point, or one inside the exponent, reaches the refusal below: "1.2.3" is no
      // number.
      point = true;
    } else if ((c == u'e' || c == u'E') && lenient && !exponent && mantissaDigits > 0) {
      exponent = true;
      if (i + 1 < length && (take(i + 1) == u'+' || take(i + 1) == u'-')) {
        // The exponent's sign is taken together with its letter, as the loop accepts a sign
        // nowhere else. For "1e-5" this copies "e-" and goes on with the 5.
        chars[at++] = 'e';
        chars[at++] = char(take(++i));
        continue;
      }
    } else {
      return false;
    }
    chars[at++] = char(c);
  }
  // Refuses spellings without digits where they are needed, such as ".", "-" or "1e".
  if (mantissaDigits == 0 || (exponent && exponentDigits == 0)) return false;
  // from_chars pays no heed to the locale, so the point is the decimal sign everywhere. A number
  // out of range, such as "1e999", fails the test below.
  const auto result = std::from_chars(chars, chars + at, number);
  return result.ec == std::errc() && result.ptr == chars + at;
}

// The result tells whether the value has a truth at all; on false the output is left as it was.
// Text "false" and "0" give false, "2.5" gives true, and "yes" gives no answer.
bool Truth(const QVariant& value, bool& truth) {
  switch (KindOf(value)) {
    case ValueKind::Boolean:
      truth = *static_cast<const bool*>(value.constData());
      return true;
    case ValueKind::Integer:
      truth = IntegerOf(value) != 0;
      return true;
    case ValueKind::Float:
      truth = FloatOf(value) != 0;
      return true;
    case ValueKind::Text:
    case ValueKind::Other: {
      const QString text = value.toString();
      const QStringView trimmed = QStringView(text).trimmed();
      if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0) {
        truth = true;
        return true;
      }
      if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0) {
        truth = false;
        return true;
      }
      double number = 0;
      if (!ParseNumber(trimmed, number, true)) return false;
      truth = number != 0;
      return true;
    }
    case ValueKind::Null:
      break;
  }
  return false;
}

// The value's text as a text literal sees it; the view points into the value or the buffer.
QStringView ValueText(const QVariant& value, TextBuffer& buffer, QString& spill) {
  // The caller supplies both buffers, and the view returned may point into either, so they have to
  // outlive it. An integer needs no heap memory this way.
  switch (KindOf(value)) {
    case ValueKind::Text:
      return TextOf(value);
    case ValueKind::Integer:
      buffer.SetInteger(IntegerOf(value));
      return buffer.View();
    case ValueKind::Float:
      // The text made here needs an owner that lasts beyond the return, which is what spill is
      // for.
      spill = rtl::FloatToStr(FloatOf(value));
      return spill;
    case ValueKind::Boolean:
      return *static_cast<const bool*>(value.constData()) ? QStringView(u"True") : QStringView(u"False");
    case ValueKind::Other:
      spill = value.toString();
      return spill;
    case ValueKind::Null:
      break;
  }
  // A null yields an empty view. Callers that must tell null from an empty text test for it
  // beforehand.
  return {};
}

bool PieceAt(QStringView text, qsizetype at, const QString& piece) {
  // The length is tested first because sliced requires the range to lie inside the text.
  return text.size() - at >= piece.size() && text.sliced(at, piece.size()) == QStringView(piece);
}

}  // namespace

// Recursive descent with one token of lookahead. Each Parse method starts with token_ on the first
// token of its part, leaves it on the first token after, and returns the index of the node it
// made. "or" binds weakest, then "and", then "not". A parser serves one Run, which moves the
// finished expression out.
class FilterParser {
 public:
  using Expr = FilterExpression;

  // Parentheses and Not nest the parser, the cost estimate and the evaluation alike; the limit
  // keeps a hostile text from exhausting the stack, far above what any filter needs.
  static constexpr int kMaxNesting = 256;

  // Only a reference to the text is kept, so the text must outlive the parser.
  explicit FilterParser(const QString& text) : text_(text) {}

  FilterExpression Run() {
    expr_.text_ = text_;
    Next();
    // A blank text gives an expression without a root, which Evaluate passes on every row.
    if (token_.kind == TokenKind::End) return std::move(expr_);
    expr_.root_ = ParseOr();
    // Text left over after a complete expression is an error: in "A = 1 B" the B is reported, not
    // ignored.
    if (token_.kind != TokenKind::End) Fail(QStringLiteral("unexpected %1").arg(Describe(token_)), token_.at);
    // A filter of constants alone has nothing to look up and may be evaluated without Bind.
    expr_.bound_ = expr_.names_.empty();
    return std::move(expr_);
  }

  // A non-null value against a literal; Order::None when they do not compare.
  static Order Compare(const QVariant& value, const Expr::Literal& literal);
  static bool Holds(Order order, Expr::CompareOp op);
  static QVariant LiteralValue(const Expr::Literal& literal);
  static bool Matches(QStringView text, const Expr::LikePattern& pattern);

 private:
  enum class TokenKind { End, Name, Text, Number, True, False, And, Or, Not, Like, Open, Close, Compare };

  // The position counts from 0, and messages add one to it. For numbers both forms are kept: "10"
  // sets integer and number, while "10.0" sets number and leaves isInteger false.
  struct Token {
    TokenKind kind = TokenKind::End;
    qsizetype at = 0;
    QString text;  // Name, Text; the spelling for messages otherwise
    double number = 0;
    qint64 integer = 0;
    bool isInteger = false;
    Expr::CompareOp op = Expr::CompareOp::Equal;
  };

  // Either a field, with name as its index in the name table, or a literal; isField says which
  // part counts.
  struct Operand {
    bool isField = false;
    int name = -1;
    Expr::Literal literal;
    qsizetype at = 0;
  };

  [[noreturn]] void Fail(const QString& what, qsizetype at) const {
    throw FilterError(QStringLiteral("Invalid filter, %1 at position %2").arg(what).arg(at + 1), text_);
  }

  static QString Describe(const Token& token) {
    switch (token.kind) {
      case TokenKind::End:
        return QStringLiteral("end of text");
      case TokenKind::Text:
        return QStringLiteral("text '%1'").arg(token.text);
      default:
        return QStringLiteral("\"%1\"").arg(token.text);
    }
  }

  // Past the end this gives a null character, so looking one character ahead needs no bounds test.
  QChar At(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

  static bool NameStart(QChar c) { return c.isLetter() || c == u'_'; }
  static bool NamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

  void Next() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    // The whole token is replaced, so no number, flag or operator of the previous one remains. At
    // the end of the text each further call yields End again.
    token_ = Token();
    token_.at = pos_;
    if (pos_ >= text_.size()) return;
    const QChar c = text_[pos_];
    const qsizetype start = pos_;
    // Either quote opens a text and the same one closes it, while a doubled quote inside stands
    // for one. Both 'it''s' and "it's" give it's.
    if (c == u'\'' || c == u'"') {
      ++pos_;
      QString value;
      for (;;) {
        if (pos_ >= text_.size()) Fail(QStringLiteral("unterminated text"), start);
        if (text_[pos_] == c) {
          if (At(pos_ + 1) == c) {
            value += c;
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        // Callers double the backslashes of folder paths they put into a filter.
        if (text_[pos_] == u'\\' && At(pos_ + 1) == u'\\') ++pos_;
        // For a doubled backslash pos_ already stands on the second one, so one is stored. A
        // single backslash is stored as it is.
        value += text_[pos_++];
      }
      token_.kind = TokenKind::Text;
      token_.text = value;
      return;
    }
    // Brackets allow names with blanks and names that are keywords: [Unit price] and [and] are
    // both fields, since the keyword test below is not applied to them.
    if (c == u'[') {
      const qsizetype close = text_.indexOf(u']', pos_ + 1);
      if (close < 0) Fail(QStringLiteral("missing \"]\""), start);
      token_.text = text_.mid(pos_ + 1, close - pos_ - 1).trimmed();
      if (token_.text.isEmpty()) Fail(QStringLiteral("empty field name"), start);
      token_.kind = TokenKind::Name;
      pos_ = close + 1;
      return;
    }
    // A minus belongs to a number only when a digit or point follows directly; the language has no
    // subtraction.
    if (c.isDigit() || c == u'.' || (c == u'-' && (At(pos_ + 1).isDigit() || At(pos_ + 1) == u'.'))) {
      qsizetype end = pos_ + 1;
      while (end < text_.size() && (text_[end].isDigit() || text_[end] == u'.')) ++end;
      const QStringView spelling = QStringView(text_).sliced(pos_, end - pos_);
      // The strict form knows no exponent. In "1e5" the number ends after the 1, and the name e5
      // that follows is then reported as unexpected.
      if (!ParseNumber(spelling, token_.number, false)) Fail(QStringLiteral("bad number \"%1\"").arg(spelling), start);
      token_.kind = TokenKind::Number;
      token_.text = spelling.toString();
      bool isInteger = false;
      // Fails for a spelling with a point or beyond 64 bits; the comparison then uses the floating
      // value.
      token_.integer = spelling.toLongLong(&isInteger);
      token_.isInteger = isInteger;
      pos_ = end;
      return;
    }
    if (NameStart(c)) {
      qsizetype end = pos_ + 1;
      while (end < text_.size() && NamePart(text_[end])) ++end;
      token_.text = text_.mid(pos_, end - pos_);
      pos_ = end;
      token_.kind = TokenKind::Name;
      static const struct {
        const char16_t* word;
        TokenKind kind;
      } keywords[] = {{u"and", TokenKind::And},   {u"or", TokenKind::Or},     {u"not", TokenKind::Not},
                      {u"like", TokenKind::Like}, {u"true", TokenKind::True}, {u"false", TokenKind::False}};
      // Keywords are recognised in upper, lower or mixed case. The token keeps its spelling for
      // messages.
      for (const auto& keyword : keywords)
        if (QStringView(token_.text).compare(QStringView(keyword.word), Qt::CaseInsensitive) == 0)
          token_.kind = keyword.kind;
      return;
    }
    // Compare is assumed and the parentheses override it. The two-character operators are tested
    // before "<" and ">", or "<=" would be read as "<" with a stray "=" behind it.
    token_.kind = TokenKind::Compare;
    if (c == u'=') {
      token_.op = Expr::CompareOp::Equal;
      pos_ += 1;
    } else if (c == u'<' && At(pos_ + 1) == u'>') {
      token_.op = Expr::CompareOp::NotEqual;
      pos_ += 2;
    } else if (c == u'<' && At(pos_ + 1) == u'=') {
      token_.op = Expr::CompareOp::LessEqual;
      pos_ += 2;
    } else if (c == u'<') {
      token_.op = Expr::CompareOp::Less;
      pos_ += 1;
    } else if (c == u'>' && At(pos_ + 1) == u'=') {
      token_.op = Expr::CompareOp::GreaterEqual;
      pos_ += 2;
    } else if (c == u'>') {
      token_.op = Expr::CompareOp::Greater;
      pos_ += 1;
    } else if (c == u'(') {
      token_.kind = TokenKind::Open;
      pos_ += 1;
    } else if (c == u')') {
      token_.kind = TokenKind::Close;
      pos_ += 1;
    } else {
      Fail(QStringLiteral("unknown character \"%1\"").arg(c), start);
    }
    token_.text = text_.mid(start, pos_ - start);
  }

  // Nodes are referred to by index, which stays right while the table grows; a reference into it
  // might not.
  int Add(const Expr::Node& node) {
    expr_.nodes_.push_back(node);
    return int(expr_.nodes_.size()) - 1;
  }

  // Rough cost of evaluating a node on a row: numbers are read in place, texts live on the heap.
  int Cost(int index) const {
    const Expr::Node& node = expr_.nodes_[size_t(index)];
    switch (node.kind) {
      case Expr::NodeKind::Constant:
        return 0;
      case Expr::NodeKind::FieldLiteral:
        // A text counts for more than a number because its characters have to be fetched from
        // elsewhere.
        return expr_.literals_[size_t(node.literal)].kind == Expr::LiteralKind::Text ? 2 : 1;
      case Expr::NodeKind::FieldField:
      case Expr::NodeKind::Like:
        return 3;
      case Expr::NodeKind::Not:
        return Cost(node.firstChild);
      case Expr::NodeKind::And:
      case Expr::NodeKind::Or:
        break;
    }
    int sum = 0;
    // A group costs the sum of its parts: two number comparisons and a like make 1 + 1 + 3 = 5.
    for (int i = 0; i < node.childCount; ++i) sum += Cost(expr_.children_[size_t(node.firstChild + i)]);
    return sum;
  }

  // Makes an And or Or node of its items, cheapest first. In "Name like 'a%' and Id = 5" the costs
  // are 3 and 1, so Id is tested first and the pattern only on rows that pass.
  int AddList(Expr::NodeKind kind, std::vector<int> items) {
    // A single item needs no group, so a lone comparison comes up through ParseAnd and ParseOr
    // without extra nodes.
    if (items.size() == 1) return items.front();
    // Comparisons have no side effects, so the cheap ones go first and spare the others.
    std::stable_sort(items.begin(), items.end(), [this](int a, int b) { return Cost(a) < Cost(b); });
    Expr::Node node;
    node.kind = kind;
    // The items' own children were stored while they were parsed, so this group's entries form one
    // unbroken run, given by its start and count.
    node.firstChild = int(expr_.children_.size());
    node.childCount = int(items.size());
    expr_.children_.insert(expr_.children_.end(), items.begin(), items.end());
    return Add(node);
  }

  int ParseOr() {
    std::vector<int> items{ParseAnd()};
    while (token_.kind == TokenKind::Or) {
      Next();
      items.push_back(ParseAnd());
    }
    return AddList(Expr::NodeKind::Or, items);
  }

  int ParseAnd() {
    std::vector<int> items{ParseNot()};
    while (token_.kind == TokenKind::And) {
      Next();
      items.push_back(ParseNot());
    }
    return AddList(Expr::NodeKind::And, items);
  }

  // "not" takes the comparison after it and no more: "not A = 1 and B = 2" means "(not A = 1) and
  // B = 2". Calling itself allows "not not".
  int ParseNot() {
    if (token_.kind != TokenKind::Not) return ParsePrimary();
    EnterNesting();
    Next();
    Expr::Node node;
    node.kind = Expr::NodeKind::Not;
    node.firstChild = ParseNot();
    // Depth is given back only on success, since an error leaves by exception and ends the parse.
    --depth_;
    return Add(node);
  }

  // To be called before each step that makes the parser recurse, with a matching decrement after
  // it.
  void EnterNesting() {
    if (++depth_ > kMaxNesting) Fail(QStringLiteral("nesting deeper than %1 levels").arg(kMaxNesting), token_.at);
  }

  int ParsePrimary() {
    if (token_.kind == TokenKind::Open) {
      // Kept for the message, as token_ has moved on by the time the closing parenthesis is found
      // missing.
      const qsizetype open = token_.at;
      EnterNesting();
      Next();
      // Parsing starts again at the weakest operator, which is how parentheses override
      // precedence.
      const int inner = ParseOr();
      if (token_.kind != TokenKind::Close)
        Fail(QStringLiteral("missing \")\" for the \"(\" at position %1, found %2").arg(open + 1).arg(Describe(token_)),
             token_.at);
      --depth_;
      Next();
      return inner;
    }
    const Operand left = ParseOperand();
    if (token_.kind == TokenKind::Like) {
      Next();
      if (token_.kind != TokenKind::Text) Fail(QStringLiteral("like needs a quoted pattern"), token_.at);
      // The pattern is stored before Next, which overwrites token_ and its text.
      const int pattern = AddPattern(token_.text);
      Next();
      Expr::Node node;
      if (left.isField) {
        node.kind = Expr::NodeKind::Like;
        node.name = left.name;
        node.pattern = pattern;
      } else {
        TextBuffer buffer;
        QString spill;
        // A literal against a pattern has the same answer for every row, so it is worked out once
        // here.
        node.constant = Matches(ValueText(LiteralValue(left.literal), buffer, spill), expr_.patterns_[pattern]);
      }
      return Add(node);
    }
    if (token_.kind != TokenKind::Compare)
      Fail(QStringLiteral("comparison operator expected, found %1").arg(Describe(token_)), token_.at);
    Expr::CompareOp op = token_.op;
    Next();
    Operand right = ParseOperand();

    Expr::Node node;
    node.op = op;
    if (left.isField && right.isField) {
      node.kind = Expr::NodeKind::FieldField;
      node.name = left.name;
      node.name2 = right.name;
    } else if (!left.isField && !right.isField) {
      // Two literals, as in "1 = 1", are settled now, and rows see only the result.
      node.constant = Holds(Compare(LiteralValue(left.literal), right.literal), op);
    } else {
      const Operand& field = left.isField ? left : right;
      const Operand& literal = left.isField ? right : left;
      // The field is kept on the left, so "5 < Age" is stored as "Age > 5".
      if (!left.isField) node.op = Mirror(op);
      node.kind = Expr::NodeKind::FieldLiteral;
      node.name = field.name;
      node.literal = int(expr_.literals_.size());
      expr_.literals_.push_back(literal.literal);
      // What a null value yields: only "= ''" holds.
      node.constant = literal.literal.kind == Expr::LiteralKind::Text && literal.literal.text.isEmpty() &&
                      node.op == Expr::CompareOp::Equal;
    }
    return Add(node);
  }

  // Gives the operator for swapped sides, not the opposite one: "<" becomes ">", not ">=". Equal
  // and NotEqual read the same both ways.
  static Expr::CompareOp Mirror(Expr::CompareOp op) {
    switch (op) {
      case Expr::CompareOp::Less:
        return Expr::CompareOp::Greater;
      case Expr::CompareOp::LessEqual:
        return Expr::CompareOp::GreaterEqual;
      case Expr::CompareOp::Greater:
        return Expr::CompareOp::Less;
      case Expr::CompareOp::GreaterEqual:
        return Expr::CompareOp::LessEqual;
      default:
        return op;
    }
  }

  Operand ParseOperand() {
    Operand operand;
    // Saved first, since Next moves token_ on to whatever follows the operand.
    operand.at = token_.at;
    switch (token_.kind) {
      case TokenKind::Name:
        operand.isField = true;
        operand.name = NameIndex(token_.text);
        break;
      case TokenKind::Text:
        operand.literal.kind = Expr::LiteralKind::Text;
        operand.literal.text = token_.text;
        break;
      case TokenKind::Number:
        operand.literal.kind = Expr::LiteralKind::Number;
        operand.literal.number = token_.number;
        operand.literal.isInteger = token_.isInteger;
        operand.literal.intValue = token_.integer;
        break;
      case TokenKind::True:
      case TokenKind::False:
        operand.literal.kind = Expr::LiteralKind::Boolean;
        operand.literal.boolValue = token_.kind == TokenKind::True;
        break;
      case TokenKind::End:
        Fail(QStringLiteral("missing operand"), token_.at);
      default:
        Fail(QStringLiteral("operand expected, found %1").arg(Describe(token_)), token_.at);
    }
    Next();
    return operand;
  }

  // Names are told apart by exact spelling, so "Id" and "ID" get separate entries and Bind looks
  // up each of them.
  int NameIndex(const QString& name) {
    for (size_t i = 0; i < expr_.names_.size(); ++i)
      if (expr_.names_[i] == name) return int(i);
    expr_.names_.push_back(name);
    return int(expr_.names_.size()) - 1;
  }

  // Splits the pattern at its wildcards. 'ab%cd*' gives the pieces "ab" and "cd", fixed at the
  // start and open at the end. Wildcards in a row act as one, because empty pieces are not stored.
  int AddPattern(const QString& text) {
    auto wildcard = [](QChar c) { return c == u'%' || c == u'*'; };
    Expr::LikePattern pattern;
    QString piece;
    for (const QChar c : text) {
      if (!wildcard(c)) {
        piece += c;
      } else if (!piece.isEmpty()) {
        pattern.pieces.push_back(piece);
        piece.clear();
      }
    }
    if (!piece.isEmpty()) pattern.pieces.push_back(piece);
    // An empty pattern counts as fixed at both ends and has no pieces, so it matches only the
    // empty text.
    pattern.anchoredStart = text.isEmpty() || !wildcard(text.front());
    pattern.anchoredEnd = text.isEmpty() || !wildcard(text.back());
    expr_.patterns_.push_back(std::move(pattern));
    return int(expr_.patterns_.size()) - 1;
  }

  const QString& text_;
  qsizetype pos_ = 0;
  int depth_ = 0;
  Token token_;
  FilterExpression expr_;
};

// Wraps a literal as a value, so that constants are compared by the very rules used for rows.
QVariant FilterParser::LiteralValue(const Expr::Literal& literal) {
  switch (literal.kind) {
    case Expr::LiteralKind::Text:
      return literal.text;
    case Expr::LiteralKind::Boolean:
      return literal.boolValue;
    case Expr::LiteralKind::Number:
      break;
  }
  return literal.isInteger ? QVariant(qlonglong(literal.intValue)) : QVariant(literal.number);
}

// The kind of the literal decides how the value is read: as a truth, a number or a text.
Order FilterParser::Compare(const QVariant& value, const Expr::Literal& literal) {
  const ValueKind kind = KindOf(value);
  if (kind == ValueKind::Null) return Order::None;
  switch (literal.kind) {
    case Expr::LiteralKind::Boolean: {
      bool truth = false;
      if (!Truth(value, truth)) return Order::None;
      // Truths compare as 0 and 1, so false is less than true.
      return CompareScalars(int(truth), int(literal.boolValue));
    }
    case Expr::LiteralKind::Number:
      switch (kind) {
        case ValueKind::Integer:
          // Whole numbers on both sides are compared exactly. With a literal such as 2.5 the
          // field's value is taken as a double.
          if (literal.isInteger) return CompareScalars(IntegerOf(value), literal.intValue);
          return CompareScalars(double(IntegerOf(value)), literal.number);
        case ValueKind::Float:
          // Relies on literal.number being filled for whole literals as well, which the parser
          // does.
          return CompareScalars(FloatOf(value), literal.number);
        case ValueKind::Boolean:
          // The number is first reduced to a truth, so a true field equals 5 as well as 1.
          return CompareScalars(int(*static_cast<const bool*>(value.constData())), int(literal.number != 0));
        case ValueKind::Text: {
          double number = 0;
          // Text beside a number is compared by its numeric value. One that is no number gives
          // None, so it fails "= 5" and "<> 5" alike.
          if (!ParseNumber(TextOf(value), number, true)) return Order::None;
          return CompareScalars(number, literal.number);
        }
        default: {
          double number = 0;
          if (!ParseNumber(value.toString(), number, true)) return Order::None;
          return CompareScalars(number, literal.number);
        }
      }
    case Expr::LiteralKind::Text:
      break;
  }
  // Against a quoted literal everything is compared as text, numbers too: a field holding 10 is
  // less than '9', because "1" comes before "9".
  if (kind == ValueKind::Text) return CompareTexts(TextOf(value), literal.text);
  TextBuffer buffer;
  QString spill;
  return CompareTexts(ValueText(value, buffer, spill), literal.text);
}

// None satisfies no operator, so for a null field "A <> 5" is false while "not A = 5" is true.
bool FilterParser::Holds(Order order, Expr::CompareOp op) {
  switch (op) {
    case Expr::CompareOp::Equal:
      return order == Order::Equal;
    case Expr::CompareOp::NotEqual:
      return order == Order::Less || order == Order::Greater;
    case Expr::CompareOp::Less:
      return order == Order::Less;
    case Expr::CompareOp::LessEqual:
      return order == Order::Less || order == Order::Equal;
    case Expr::CompareOp::Greater:
      return order == Order::Greater;
    case Expr::CompareOp::GreaterEqual:
      return order == Order::Greater || order == Order::Equal;
  }
  return false;
}

// Matches the fixed ends first and then the pieces between them, case-sensitively. For 'a%b%c' and
// "axbxc" the start takes 0 to 1, the tail begins at 4, and "b" is found at 2 in between.
bool FilterParser::Matches(QStringView text, const Expr::LikePattern& pattern) {
  const auto& pieces = pattern.pieces;
  if (pieces.empty()) return !pattern.anchoredStart || text.isEmpty();  // "" or only wildcards
  size_t first = 0;
  size_t last = pieces.size();
  qsizetype from = 0;
  qsizetype until = text.size();
  if (pattern.anchoredStart) {
    if (!PieceAt(text, 0, pieces[0])) return false;
    from = pieces[0].size();
    first = 1;
    // One piece fixed at both ends is a pattern without wildcards, so the text must be used up
    // exactly.
    if (pattern.anchoredEnd && pieces.size() == 1) return from == text.size();
  }
  if (pattern.anchoredEnd && last > first) {
    const QString& tail = pieces[last - 1];
    // The ends may not share characters: 'ab%ba' does not match "aba", where only one character is
    // left for a tail of two. The length test also keeps the position passed to PieceAt from going
    // negative.
    if (until - from < tail.size() || !PieceAt(text, until - tail.size(), tail)) return false;
    until -= tail.size();
    --last;
  }
  // Middle pieces leftmost-first: with any-run wildcards only, that never loses a match.
  const QStringView window = text.first(until);
  for (size_t i = first; i < last; ++i) {
    const qsizetype found = window.indexOf(QStringView(pieces[i]), from);
    if (found < 0) return false;
    // The next piece is sought behind this one, which keeps the pieces in order and apart.
    from = found + pieces[i].size();
  }
  return from <= until;
}

FilterExpression FilterExpression::Parse(const QString& text) { return FilterParser(text).Run(); }

// Resolves all names before touching a node, so an unknown field throws and leaves the nodes as
// they were. The callback returns a negative number for a name it does not know.
void FilterExpression::Bind(const std::function<int(const QString& fieldName)>& fieldIndex) {
  std::vector<int> columns(names_.size(), -1);
  for (size_t i = 0; i < names_.size(); ++i) {
    columns[i] = fieldIndex(names_[i]);
    if (columns[i] < 0) throw FilterError(QStringLiteral("Filter names an unknown field \"%1\"").arg(names_[i]), text_);
  }
  for (Node& node : nodes_) {
    // A negative index marks a node that has no such field, as with groups and constants.
    if (node.name >= 0) node.column = columns[size_t(node.name)];
    if (node.name2 >= 0) node.column2 = columns[size_t(node.name2)];
  }
  // A filter without names has no smallest or largest column to take.
  if (!columns.empty()) {
    lowColumn_ = *std::min_element(columns.begin(), columns.end());
    highColumn_ = *std::max_element(columns.begin(), columns.end());
  }
  bound_ = true;
}

bool FilterExpression::Evaluate(const QVariant* values) const {
  // Tested before bound_, as an empty filter has nothing to bind.
  if (root_ < 0) return true;
  if (!bound_) throw FilterError(QStringLiteral("Filter used before its fields were bound"), text_);
  // The nodes read their columns through one instruction, whose alternating strides defeat the
  // hardware prefetcher on rows laid out one after the other; these two fetches keep one stride each.
  __builtin_prefetch(values + lowColumn_);
  __builtin_prefetch(values + highColumn_);
  return EvaluateNode(root_, values);
}

// Recurses no deeper than the nesting the parser admitted. And ends at the first false child and
// Or at the first true one, so later children may not be evaluated.
bool FilterExpression::EvaluateNode(int index, const QVariant* values) const {
  const Node& node = nodes_[size_t(index)];
  switch (node.kind) {
    case NodeKind::And:
      for (int i = 0; i < node.childCount; ++i)
        if (!EvaluateNode(children_[size_t(node.firstChild + i)], values)) return false;
      return true;
    case NodeKind::Or:
      for (int i = 0; i < node.childCount; ++i)
        if (EvaluateNode(children_[size_t(node.firstChild + i)], values)) return true;
      return false;
    case NodeKind::Not:
      return !EvaluateNode(node.firstChild, values);
    case NodeKind::Constant:
      return node.constant;
    case NodeKind::FieldLiteral: {
      const QVariant& value = values[node.column];
      const int typeId = TypeIdOf(value);
      // The answer for a null was settled by the parser and is stored in the node, so no
      // comparison is needed.
      if (typeId == QMetaType::UnknownType) return node.constant;
      const Literal& literal = literals_[size_t(node.literal)];
      // The usual pairs first: integer or float against a number, text against a text.
      if (literal.kind == LiteralKind::Number) {
        // These shortcuts must give the same answers as Compare, which handles the remaining
        // pairs. A whole field beside a literal like 2.5 is one of those.
        if (typeId == QMetaType::LongLong && literal.isInteger) {
          const qlonglong field = *static_cast<const qlonglong*>(value.constData());
          return FilterParser::Holds(CompareScalars(field, literal.intValue), node.op);
        }
        if (typeId == QMetaType::Double) {
          const double field = *static_cast<const double*>(value.constData());
          return FilterParser::Holds(CompareScalars(field, literal.number), node.op);
        }
      } else if (literal.kind == LiteralKind::Text && typeId == QMetaType::QString &&
                 (node.op == CompareOp::Equal || node.op == CompareOp::NotEqual)) {
        // Equality needs no ordering, so the texts are only tested for being the same.
        const bool equal = TextOf(value) == literal.text;
        return node.op == CompareOp::Equal ? equal : !equal;
      }
      return FilterParser::Holds(FilterParser::Compare(value, literal), node.op);
    }
    case NodeKind::FieldField: {
      const QVariant& left = values[node.column];
      const QVariant& right = values[node.column2];
      // A null on either side fails the comparison, even "=" between two nulls.
      if (IsNull(left) || IsNull(right)) return false;
      // The right value is turned into a literal for this row, so that two fields follow the rules
      // of Compare. The right side's type chooses the rule, except for a text, where the left side
      // has a say.
      Literal literal;
      switch (KindOf(right)) {
        case ValueKind::Boolean:
          literal.kind = LiteralKind::Boolean;
          literal.boolValue = *static_cast<const bool*>(right.constData());
          break;
        case ValueKind::Integer:
          literal.kind = LiteralKind::Number;
          literal.isInteger = true;
          literal.intValue = IntegerOf(right);
          // Set beside the integer because Compare reads this form when the left field is
          // floating.
          literal.number = double(literal.intValue);
          break;
        case ValueKind::Float:
          literal.kind = LiteralKind::Number;
          literal.number = FloatOf(right);
          break;
        default: {
          // A text beside a number compares as a number or not at all.
          const ValueKind leftKind = KindOf(left);
          const QString text = right.toString();
          if (leftKind == ValueKind::Integer || leftKind == ValueKind::Float || leftKind == ValueKind::Boolean) {
            if (leftKind == ValueKind::Boolean) {
              bool truth = false;
              // Beside a Boolean field the text is read as a truth, so "true" or "1" equals a true
              // field, and a text without a truth fails the comparison.
              if (!Truth(right, truth)) return false;
              literal.kind = LiteralKind::Boolean;
              literal.boolValue = truth;
              break;
            }
            // Left as text, a field of 10 would come before one holding "9"; read as a number it
            // is greater.
            if (!ParseNumber(text, literal.number, true)) return false;
            literal.kind = LiteralKind::Number;
            break;
          }
          // Reached when the left side is text or another kind, such as a date; both sides are
          // then compared by their text.
          literal.kind = LiteralKind::Text;
          literal.text = text;
        }
      }
      return FilterParser::Holds(FilterParser::Compare(left, literal), node.op);
    }
    case NodeKind::Like: {
      const QVariant& value = values[node.column];
      if (IsNull(value)) return false;
      TextBuffer buffer;
      QString spill;
      // Numbers are matched by their text, so a field holding 105 is like '10%'.
      return FilterParser::Matches(ValueText(value, buffer, spill), patterns_[size_t(node.pattern)]);
    }
  }
  return false;
}

}  // namespace db
