#pragma once
// A column of a dataset. Its value is the value of the dataset's current row; setting it needs the
// dataset in edit or insert state.
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class DataSet;

enum class FieldType { Unknown, Integer, Float, Text, Boolean, Blob, DateTime };

// Values held for each type: Integer qint64, Float double, Text QString, Boolean bool, Blob
// QByteArray, DateTime the text as stored (QString); null is an invalid QVariant.
struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;  // declared length of texts, 0 when none
};

// Type of a declared column type ("varchar(50)", "INTEGER", "money" ...) and the size it declares.
FieldType FieldTypeFromDeclared(const QString& declaredType, int* size = nullptr);
// Converts a value to the representation of a field type; a blank text becomes null for numbers and
// Booleans. Throws DbError when the value cannot be converted.
QVariant CoerceValue(const QVariant& value, FieldType type, const QString& fieldName = QString());
// Same value in the sense of cached updates: null differs from everything but null, numbers compare
// numerically, otherwise type and value must match.
bool SameValue(const QVariant& a, const QVariant& b);
// Text of a value as a field shows it (null: empty; Boolean: "True"/"False").
QString ValueToText(const QVariant& value);

class Field {
 public:
  Field(DataSet* dataSet, int index, const FieldDef& def);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  DataSet* Owner() const { return dataSet_; }
  int Index() const { return index_; }
  const QString& FieldName() const { return name_; }
  FieldType DataType() const { return type_; }
  int Size() const { return size_; }
  FieldDef Def() const { return {name_, type_, size_}; }

  QString DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
  void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  // Free text the modules use as a flag on a field.
  const QString& Origin() const { return origin_; }
  void SetOrigin(const QString& origin) { origin_ = origin; }
  // Change mark kept by the modules: "1" when the user changed the field, empty otherwise.
  const QString& ChangeMark() const { return changeMark_; }
  void SetChangeMark(const QString& mark) { changeMark_ = mark; }

  // Table and column the value comes from (empty for expressions and memory tables).
  const QString& BaseTable() const { return baseTable_; }
  const QString& BaseColumn() const { return baseColumn_; }
  void SetBase(const QString& table, const QString& column) {
    baseTable_ = table;
    baseColumn_ = column;
  }

  // Value of the current row (null when the dataset has no current row).
  QVariant Value() const;
  // Value the current row had when it was read or last applied (null for a row not yet written).
  QVariant OldValue() const;
  // Stores a value in the current row: checks state and read-only, converts to the field type, runs
  // OnValidate (which may throw to refuse it), notifies, runs OnChange.
  void SetValue(const QVariant& value);
  void Clear() { SetValue(QVariant()); }
  bool IsNull() const;

  QString AsString() const;
  qint64 AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  void SetAsString(const QString& value) { SetValue(value); }
  void SetAsInteger(qint64 value) { SetValue(QVariant::fromValue(value)); }
  void SetAsFloat(double value) { SetValue(value); }
  void SetAsBoolean(bool value) { SetValue(value); }

  // Text of the value through OnGetText (displayText: for showing rather than editing).
  QString Text() const { return GetText(false); }
  QString DisplayText() const { return GetText(true); }
  // Typed text: goes to OnSetText when set (the handler decides what is stored), else SetAsString.
  void SetText(const QString& text);

  std::function<void(Field&)> OnChange;
  std::function<void(Field&, const QString& text)> OnSetText;
  std::function<void(Field&)> OnValidate;
  std::function<void(const Field&, QString& text, bool displayText)> OnGetText;

 private:
  friend class DataSet;
  QString GetText(bool displayText) const;

  DataSet* dataSet_;
  int index_;
  QString name_;
  FieldType type_;
  int size_;
  QString displayLabel_;
  bool readOnly_ = false;
  bool visible_ = true;
  int tag_ = 0;
  QString origin_;
  QString changeMark_;
  QString baseTable_;
  QString baseColumn_;
};

}  // namespace db
