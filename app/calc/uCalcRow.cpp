#include "app/calc/uCalcRow.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace calc {

double DataSetRow::Float(const QString& field) const { return dataSet_.FieldByName(field).AsFloat(); }

qint64 DataSetRow::Int(const QString& field) const { return dataSet_.FieldByName(field).AsInteger(); }

QString DataSetRow::Text(const QString& field) const { return dataSet_.FieldByName(field).AsString(); }

void DataSetRow::SetFloat(const QString& field, double value) { dataSet_.FieldByName(field).SetAsFloat(value); }

void DataSetRow::SetInt(const QString& field, qint64 value) { dataSet_.FieldByName(field).SetAsInteger(value); }

void DataSetRow::SetText(const QString& field, const QString& value) {
  dataSet_.FieldByName(field).SetAsString(value);
}

void DataSetRow::Edit() {
  if (dataSet_.State() != db::DataSetState::Edit && dataSet_.State() != db::DataSetState::Insert) dataSet_.Edit();
}

bool DataSetRow::HasField(const QString& field) const { return dataSet_.FindField(field) != nullptr; }

MemRow::MemRow(const QStringList& fields) {
  for (const QString& field : fields) values_.insert(field.toCaseFolded(), QVariant());
}

const QVariant& MemRow::Slot(const QString& field) const {
  const auto it = values_.constFind(field.toCaseFolded());
  if (it == values_.constEnd()) throw db::DbError(QStringLiteral("row: Field '%1' not found").arg(field));
  return *it;
}

QVariant& MemRow::WritableSlot(const QString& field) {
  const auto it = values_.find(field.toCaseFolded());
  if (it == values_.end()) throw db::DbError(QStringLiteral("row: Field '%1' not found").arg(field));
  return *it;
}

double MemRow::Float(const QString& field) const {
  const QVariant& value = Slot(field);
  return value.isNull() ? 0.0 : value.toDouble();
}

qint64 MemRow::Int(const QString& field) const {
  const QVariant& value = Slot(field);
  return value.isNull() ? 0 : value.toLongLong();
}

QString MemRow::Text(const QString& field) const { return Slot(field).toString(); }

void MemRow::SetFloat(const QString& field, double value) {
  if (!editing_) throw db::DbError(QStringLiteral("row: not in edit state"));
  WritableSlot(field) = value;
}

void MemRow::SetInt(const QString& field, qint64 value) {
  if (!editing_) throw db::DbError(QStringLiteral("row: not in edit state"));
  WritableSlot(field) = QVariant::fromValue(value);
}

void MemRow::SetText(const QString& field, const QString& value) {
  if (!editing_) throw db::DbError(QStringLiteral("row: not in edit state"));
  WritableSlot(field) = value;
}

bool MemRow::HasField(const QString& field) const { return values_.contains(field.toCaseFolded()); }

void MemRow::Put(const QString& field, const QVariant& value) { WritableSlot(field) = value; }

QVariant MemRow::Value(const QString& field) const { return Slot(field); }

}  // namespace calc
