/*
 * Converts values between the forms a dataset stores, the types callers ask for and the texts
 * shown. A Field holds no value itself: it reads the current row of its dataset by index and
 * writes through DataSet::SetFieldValue, which applies CoerceValue before storing. CoerceValue
 * fixes the stored form, ValueToText the shown one, and SameValue tells the dataset whether an
 * edit changed a row. The typed readers convert the stored value again, so they can throw DbError.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/rtl/Numbers.h"

#include <QDateTime>
#include <cmath>

namespace db {
namespace {

bool IsIntegral(int typeId) {
  switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// Boolean is not counted as numeric, so SameValue holds true and 1 to be different, and
// CoerceValue handles Booleans on their own.
bool IsNumeric(int typeId) { return IsIntegral(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float; }

// Floats as the old runtime wrote them: 15 significant digits, exponent as "1E20" / "1E-5".
// Floats read as text the way the runtime writes them everywhere else (15 digits, no "-0").
QString FloatText(double value) { return rtl::FloatToStr(value); }

[[noreturn]] void NotValid(const QVariant& value, const char* kind, const QString& fieldName) {
  throw DbError(QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(ValueToText(value), QLatin1String(kind), fieldName));
}

// Rounds to nearest, and in the default rounding mode halves go to the even neighbour: 2.5 gives 2
// and 3.5 gives 4.
qint64 RoundToInteger(double value) { return static_cast<qint64>(std::llrint(value)); }

}  // namespace

// Sorts a declared type by the words it contains, and the first test that fits wins. "varchar(50)"
// becomes Text with size 50; "decimal(10,2)" becomes Float with size 10.
FieldType FieldTypeFromDeclared(const QString& declaredType, int* size) {
  QString base = declaredType.trimmed().toUpper();
  if (size) *size = 0;
  const qsizetype paren = base.indexOf(u'(');
  if (paren >= 0) {
    if (size) {
      const qsizetype close = base.indexOf(u')', paren);
      // Without a closing parenthesis the rest of the text is taken, and an inner text that is no
      // number gives size 0.
      const QString inner = base.mid(paren + 1, close < 0 ? -1 : close - paren - 1).section(u',', 0, 0).trimmed();
      *size = inner.toInt();
    }
    base = base.left(paren).trimmed();
  }
  if (base.isEmpty()) return FieldType::Unknown;
  if (base == u"BOOLEAN" || base == u"BOOL" || base == u"BIT") return FieldType::Boolean;
  // Tested before the looser groups below, so a name that merely contains these letters, such as
  // "POINT", is an Integer too.
  if (base.contains(u"INT")) return FieldType::Integer;
  if (base.contains(u"CHAR") || base.contains(u"TEXT") || base.contains(u"CLOB") || base.contains(u"MEMO") ||
      base.contains(u"STRING") || base.contains(u"GUID"))
    return FieldType::Text;
  if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB") || base.contains(u"NUMERIC") ||
      base.contains(u"DECIMAL") || base.contains(u"MONEY") || base.contains(u"CURRENCY"))
    return FieldType::Float;
  if (base.contains(u"BLOB") || base.contains(u"BINARY") || base.contains(u"IMAGE") || base.contains(u"GRAPHIC"))
    return FieldType::Blob;
  if (base.contains(u"DATE") || base.contains(u"TIME")) return FieldType::DateTime;
  // A name that fits no group is Text; only a missing one is Unknown.
  return FieldType::Text;
}

QString ValueToText(const QVariant& value) {
  if (!value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::QString:
      return *static_cast<const QString*>(value.constData());
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      return FloatText(value.toDouble());
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDateTime:
      // Fractions of a second are dropped from the text.
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
      return value.toString();
  }
}

// Brings a value to the one representation its field type stores. Nulls of whatever type become an
// invalid QVariant, so later code need only test isValid.
QVariant CoerceValue(const QVariant& value, FieldType type, const QString& fieldName) {
  if (!value.isValid() || value.isNull()) return QVariant();
  const int id = value.typeId();
  switch (type) {
    case FieldType::Integer: {
      if (id == QMetaType::LongLong) return value;
      if (id == QMetaType::Bool) return QVariant::fromValue<qint64>(value.toBool() ? 1 : 0);
      if (IsIntegral(id)) return QVariant::fromValue<qint64>(value.toLongLong());
      if (id == QMetaType::Double || id == QMetaType::Float) return QVariant::fromValue(RoundToInteger(value.toDouble()));
      const QString text = ValueToText(value).trimmed();
      if (text.isEmpty()) return QVariant();
      bool ok = false;
      // Tried as a whole number first, which keeps large integers exact. Only then is the text
      // read as a floating number and rounded, so "2.6" gives 3.
      const qint64 n = text.toLongLong(&ok);
      if (ok) return QVariant::fromValue(n);
      const double d = text.toDouble(&ok);
      if (ok) return QVariant::fromValue(RoundToInteger(d));
      NotValid(value, "integer", fieldName);
    }
    case FieldType::Float: {
      if (id == QMetaType::Double) return value;
      if (id == QMetaType::Bool) return value.toBool() ? 1.0 : 0.0;
      if (IsNumeric(id)) return value.toDouble();
      const QString text = ValueToText(value).trimmed();
      if (text.isEmpty()) return QVariant();
      bool ok = false;
      const double d = text.toDouble(&ok);
      if (ok) return d;
      NotValid(value, "floating point", fieldName);
    }
    case FieldType::Boolean: {
      if (id == QMetaType::Bool) return value;
      // Numbers other than zero are true, and numeric text follows the same rule below: "0.0" is
      // false, "2" is true.
      if (IsNumeric(id)) return value.toDouble() != 0;
      const QString text = ValueToText(value).trimmed();
      if (text.isEmpty()) return QVariant();
      if (text.compare(u"true", Qt::CaseInsensitive) == 0) return true;
      if (text.compare(u"false", Qt::CaseInsensitive) == 0) return false;
      bool ok = false;
      const double d = text.toDouble(&ok);
      if (ok) return d != 0;
      NotValid(value, "Boolean", fieldName);
    }
    case FieldType::Blob:
      if (id == QMetaType::QByteArray) return value;
      return ValueToText(value).toUtf8();
    case FieldType::Text:
    case FieldType::DateTime:
      // Dates are stored as text, so a QDateTime takes the form ValueToText gives it.
      if (id == QMetaType::QString) return value;
      return ValueToText(value);
    case FieldType::Unknown:
      return value;
  }
  return value;
}

bool SameValue(const QVariant& a, const QVariant& b) {
  const bool aNull = !a.isValid();
  const bool bNull = !b.isValid();
  if (aNull || bNull) return aNull == bNull;
  const int ta = a.typeId();
  const int tb = b.typeId();
  if (ta == QMetaType::QString && tb == QMetaType::QString)
    return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
  if (IsNumeric(ta) && IsNumeric(tb)) {
    // Whole numbers are compared exactly; as soon as one side is floating both are taken as
    // doubles, so 1 equals 1.0.
    if (IsIntegral(ta) && IsIntegral(tb)) return a.toLongLong() == b.toLongLong();
    return a.toDouble() == b.toDouble();
  }
  // The text "1" and the number 1 are different values here.
  if (ta != tb) return false;
  return a == b;
}

Field::Field(DataSet* dataSet, int index, const FieldDef& def)
    : dataSet_(dataSet), index_(index), name_(def.name), type_(def.type), size_(def.size) {}

QVariant Field::Value() const { return dataSet_->CurrentValue(index_); }

QVariant Field::OldValue() const { return dataSet_->CurrentOldValue(index_); }

void Field::SetValue(const QVariant& value) { dataSet_->SetFieldValue(*this, value); }

bool Field::IsNull() const { return !dataSet_->CurrentValue(index_).isValid(); }

QString Field::AsString() const { return ValueToText(dataSet_->CurrentValue(index_)); }

// Null and blank text read as 0, but text that is no number throws DbError. AsFloat and AsBoolean
// treat null, blank and bad text alike.
qint64 Field::AsInteger() const {
  const QVariant& v = dataSet_->CurrentValue(index_);
  if (!v.isValid()) return 0;
  const QVariant n = CoerceValue(v, FieldType::Integer, name_);
  return n.isValid() ? n.toLongLong() : 0;
}

double Field::AsFloat() const {
  const QVariant& v = dataSet_->CurrentValue(index_);
  if (!v.isValid()) return 0;
  // A stored double is read in place, without the copy that CoerceValue would return.
  if (v.typeId() == QMetaType::Double) return *static_cast<const double*>(v.constData());
  const QVariant n = CoerceValue(v, FieldType::Float, name_);
  return n.isValid() ? n.toDouble() : 0;
}

bool Field::AsBoolean() const {
  const QVariant& v = dataSet_->CurrentValue(index_);
  if (!v.isValid()) return false;
  const QVariant b = CoerceValue(v, FieldType::Boolean, name_);
  return b.isValid() && b.toBool();
}

QString Field::GetText(bool displayText) const {
  if (!OnGetText) return AsString();
  // The handler gets an empty text, not the value's own, and what it leaves there is the result.
  QString text;
  OnGetText(*this, text, displayText);
  return text;
}

// With a handler set, nothing is stored here: the handler must set the value itself if it wants it
// kept.
void Field::SetText(const QString& text) {
  if (OnSetText)
    OnSetText(*this, text);
  else
    SetAsString(text);
}

}  // namespace db
