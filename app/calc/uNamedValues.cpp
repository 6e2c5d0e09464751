// The process-wide named values of the expression evaluator.
#include <QHash>

#include <numbers>
#include <vector>

#include "app/calc/uExpression.h"
#include "app/calc/uExpressionParts.h"
#include "platform/rtl/Numbers.h"

namespace calc {
namespace {

bool IsPlainNumberText(const QString& text) {
  int points = 0;
  for (QChar c : text) {
    if (c == u'.')
      ++points;
    else if (!IsAsciiDigit(c))
      return false;
  }
  return !text.isEmpty() && points <= 1;
}

class NamedValueTable {
 public:
  NamedValueTable() { Reset(); }

  void Reset() {
    values_.clear();
    index_.clear();
    Set(QStringLiteral("pi"), std::numbers::pi);
    Set(QStringLiteral("PI"), std::numbers::pi);
    Set(QStringLiteral("e"), std::numbers::e);
    Set(QStringLiteral("E"), std::numbers::e);
  }

  // A name already registered keeps its place and takes the new value.
  void Set(const QString& name, double value) {
    NamedValue entry;
    entry.name = name;
    entry.value = value;
    entry.text = FormulaNumberText(value);
    entry.plain = IsPlainNumberText(entry.text);
    entry.number = entry.plain ? rtl::StrToFloat(entry.text) : 0;
    const auto found = index_.constFind(name);
    if (found != index_.constEnd()) {
      values_[size_t(*found)] = entry;
      return;
    }
    index_.insert(name, int(values_.size()));
    values_.push_back(entry);
  }

  const NamedValue* Find(const QString& name) const {
    const auto found = index_.constFind(name);
    return found == index_.constEnd() ? nullptr : &values_[size_t(*found)];
  }

  const std::vector<NamedValue>& Values() const { return values_; }

 private:
  std::vector<NamedValue> values_;
  QHash<QString, int> index_;
};

NamedValueTable& Table() {
  static NamedValueTable table;
  return table;
}

// The digits of "d.ddd" (a sign in front allowed) with the point moved by the exponent.
QString WithoutExponent(const QString& mantissa, int exponent) {
  const bool negative = mantissa.startsWith(u'-');
  QString digits = mantissa.mid(negative ? 1 : 0);
  qsizetype point = digits.indexOf(u'.');
  if (point < 0)
    point = digits.size();
  else
    digits.remove(point, 1);
  point += exponent;
  if (point <= 0)
    digits = QStringLiteral("0.") + QString(-point, u'0') + digits;
  else if (point >= digits.size())
    digits += QString(point - digits.size(), u'0');
  else
    digits.insert(point, u'.');
  return negative ? u'-' + digits : digits;
}

bool IsWholeWordAt(const QString& text, qsizetype at, qsizetype length) {
  if (at > 0 && IsNameChar(text.at(at - 1))) return false;
  const qsizetype end = at + length;
  return end >= text.size() || !IsNameChar(text.at(end));
}

}  // namespace

bool IsValidName(const QString& name) {
  if (name.isEmpty() || !IsAsciiLetter(name.at(0))) return false;
  for (QChar c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

const NamedValue* FindNamedValue(const QString& name) { return Table().Find(name); }

}  // namespace calc

QString FormulaNumberText(double value) {
  QString text = rtl::FloatToStr(value);
  // Below 0.00001 or from 1E15 up the general text has an exponent: the same digits written out.
  const qsizetype exponent = text.indexOf(u'E', 0, Qt::CaseInsensitive);
  if (exponent >= 0) text = calc::WithoutExponent(text.left(exponent), text.mid(exponent + 1).toInt());
  return text.startsWith(u'-') ? u'(' + text + u')' : text;
}

void InitExpressionConstants() { calc::Table().Reset(); }

int ParseNamedValues(const QString& text) {
  if (text.size() <= 2) return 0;
  int taken = 0;
  for (const QString& item : text.split(u',')) {
    const qsizetype equals = item.indexOf(u'=');
    const QString name = equals < 0 ? item : item.left(equals);
    double value = 0;
    if (equals < 0 || !calc::IsValidName(name) || !rtl::TryStrToFloat(item.mid(equals + 1), value))
      continue;
    calc::Table().Set(name, value);
    ++taken;
  }
  return taken;
}

int RegisterNamedValues(const QStringList& names, const QList<double>& values) {
  if (names.size() != values.size()) return 0;
  for (const QString& name : names)
    if (!calc::IsValidName(name)) return 0;
  for (qsizetype i = 0; i < names.size(); ++i) calc::Table().Set(names.at(i), values.at(i));
  return int(names.size());
}

void SubstituteNamedValues(QString& text) {
  for (const calc::NamedValue& entry : calc::Table().Values()) {
    qsizetype from = 0;
    while ((from = text.indexOf(entry.name, from)) >= 0) {
      if (!calc::IsWholeWordAt(text, from, entry.name.size())) {
        from += 1;
        continue;
      }
      text.replace(from, entry.name.size(), entry.text);
      from += entry.text.size();
    }
  }
}
