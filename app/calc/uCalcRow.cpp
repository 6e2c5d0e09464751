/*
 * Gives row formulas one way to reach fields by name, over either a dataset's current row or a
 * plain row in memory. The dataset variant passes each call on to the dataset it refers to. The
 * memory variant turns a name into an index through two hashes and works on one vector of values.
 */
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
  // An inserted row can already be written, so it stays in Insert instead of being asked for Edit.
  if (dataSet_.State() != db::DataSetState::Edit && dataSet_.State() != db::DataSetState::Insert) dataSet_.Edit();
}

bool DataSetRow::HasField(const QString& field) const { return dataSet_.FindField(field) != nullptr; }

MemRow::MemRow(const QStringList& fields) {
  for (const QString& field : fields) {
    const QString folded = field.toCaseFolded();
    // Names that differ only in case share a slot: "Money" and then "MONEY" give one entry.
    if (byFolded_.contains(folded)) continue;
    // The size is read before the vector grows, so it is the index of the slot added next.
    byFolded_.insert(folded, int(values_.size()));
    values_.emplace_back();
  }
}

// Tries the caller's exact spelling first and folds it only on a miss. For a field listed as
// "Money", the first call with "MONEY" finds "money" and stores "MONEY" with the same index.
// Unknown names give -1 and are not stored. Stored indexes stay valid because only the constructor
// adds slots.
int MemRow::SlotIndex(const QString& field) const {
  const auto spelt = bySpelling_.constFind(field);
  if (spelt != bySpelling_.constEnd()) return *spelt;
  const int index = byFolded_.value(field.toCaseFolded(), -1);
  if (index >= 0) bySpelling_.insert(field, index);
  return index;
}

const QVariant& MemRow::Slot(const QString& field) const {
  const int index = SlotIndex(field);
  if (index < 0) throw db::DbError(QStringLiteral("row: Field '%1' not found").arg(field));
  return values_[size_t(index)];
}

QVariant& MemRow::WritableSlot(const QString& field) {
  const int index = SlotIndex(field);
  if (index < 0) throw db::DbError(QStringLiteral("row: Field '%1' not found").arg(field));
  return values_[size_t(index)];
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
  // Tested before the name, so outside the edit state even an unknown field gets this message.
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

bool MemRow::HasField(const QString& field) const { return SlotIndex(field) >= 0; }

void MemRow::Put(const QString& field, const QVariant& value) { WritableSlot(field) = value; }

QVariant MemRow::Value(const QString& field) const { return Slot(field); }

}  // namespace calc
