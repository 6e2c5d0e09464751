#pragma once
// Text filter expressions of datasets, evaluated on the rows held in memory.
//
// Language: comparisons (= <> < <= > >=) between fields and literals in either order or between two
// fields; `like` with a quoted pattern; And / Or / Not in any letter case (Not binds tighter than And,
// And tighter than Or); parentheses. Fields are plain names or [names in brackets]; texts are in single
// or double quotes (the quote doubled inside stands for itself, and so does a doubled backslash; a
// single backslash is kept as it is); numbers are integers or decimals, optionally negative; True and
// False are Boolean literals. A blank text lets every row through.
//
// Meaning of a comparison:
// - A null value makes a comparison false, except that = and <> against the empty text read a null as
//   empty text (rows appended in memory leave texts null where stored rows hold ''). Not turns such a
//   false into true, as for any other row.
// - Text against text compares the UTF-16 code units, letter case significant.
// - A number literal against a text compares numerically when the text is a number; a text that is
//   no number does not compare (false). Between two fields the same holds.
// - A text literal against a number or Boolean value compares the value's text (IntToStr, FloatToStr:
//   "1", "2.5", "1E20"; "True"/"False"), as the field's text reads.
// - A Boolean against a number compares truth values (any number but 0 is True).
// - `like`: "%" and "*" stand for any run of characters (also none); every other character, "_"
//   included, stands for itself, so typed search texts with "_" match literally. Letter case is
//   significant. A null value never matches.
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {

class FilterExpression {
 public:
  FilterExpression() = default;

  // Parses a filter text; throws db::FilterError naming the text when invalid, also when parentheses
  // and Not nest deeper than 256 levels.
  static FilterExpression Parse(const QString& text);

  // Resolves field names: the resolver gets each name as written (brackets removed) and returns the
  // column index, or -1 when there is no such field, which makes Bind throw db::FilterError. The
  // resolver is expected to match names without regard to letter case.
  void Bind(const std::function<int(const QString& fieldName)>& fieldIndex);

  // True when the row matches; values[i] is the value of column i (a null QVariant is null).
  // Throws db::FilterError when the expression names fields and was never bound.
  bool Evaluate(const QVariant* values) const;

  // Blank text: every row matches.
  bool IsEmpty() const { return root_ < 0; }

  const QString& Text() const { return text_; }

 private:
  friend class FilterParser;

  enum class NodeKind : unsigned char { And, Or, Not, Constant, FieldLiteral, FieldField, Like };
  enum class CompareOp : unsigned char { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  enum class LiteralKind : unsigned char { Text, Number, Boolean };

  struct Literal {
    LiteralKind kind = LiteralKind::Text;
    bool isInteger = false;  // Number: integer fits intValue exactly
    bool boolValue = false;
    qint64 intValue = 0;
    double number = 0;
    QString text;
  };

  // Any-run wildcards split the pattern into pieces that must appear in order.
  struct LikePattern {
    std::vector<QString> pieces;
    bool anchoredStart = true;
    bool anchoredEnd = true;
  };

  struct Node {
    NodeKind kind = NodeKind::Constant;
    CompareOp op = CompareOp::Equal;
    bool constant = false;
    int firstChild = 0;  // And/Or: into children_; Not: the node index
    int childCount = 0;
    int name = -1;  // into names_
    int name2 = -1;
    int column = -1;  // bound column of name
    int column2 = -1;
    int literal = -1;  // into literals_
    int pattern = -1;  // into patterns_
  };

  bool EvaluateNode(int index, const QVariant* values) const;

  QString text_;
  std::vector<Node> nodes_;
  std::vector<int> children_;
  std::vector<Literal> literals_;
  std::vector<LikePattern> patterns_;
  std::vector<QString> names_;
  int root_ = -1;
  bool bound_ = false;
  int lowColumn_ = 0;  // lowest and highest bound column, fetched ahead of the evaluation
  int highColumn_ = 0;
};

}  // namespace db
