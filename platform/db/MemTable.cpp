#include "platform/db/MemTable.h"

#include "platform/db/DbError.h"

namespace db {

MemTable::MemTable() : DataSet(false) {}

MemTable::~MemTable() = default;

void MemTable::AddFieldDef(const QString& name, FieldType type, int size) {
  if (Active()) throw DbError(QStringLiteral("%1: Cannot change the fields of an open memory table").arg(Name()));
  if (name.trimmed().isEmpty()) throw DbError(QStringLiteral("%1: A field needs a name").arg(Name()));
  MutableFieldDefs().push_back({name, type == FieldType::Unknown ? FieldType::Text : type, size});
}

void MemTable::ClearFieldDefs() {
  Close();
  MutableFieldDefs().clear();
}

void MemTable::CopyStructure(const DataSet& source) {
  if (&source == this) return;
  std::vector<FieldDef> defs = source.FieldDefs();
  Close();
  MutableFieldDefs() = std::move(defs);
}

void MemTable::CreateDataSet() {
  Close();
  Open();
}

void MemTable::OpenData() { SetFieldDefs(FieldDefs()); }

void MemTable::EmptyTable() {
  if (Active()) RemoveAllRows();
}

void MemTable::LoadFromDataSet(const DataSet& source, bool copyStructure) {
  if (&source == this) throw DbError(QStringLiteral("%1: Cannot load a memory table from itself").arg(Name()));
  if (!source.Active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(source.Name()));
  if (copyStructure) {
    CopyStructure(source);
    CreateDataSet();
  } else if (!Active()) {
    Open();
  } else {
    CheckBrowseMode();
  }
  std::vector<std::pair<int, int>> columns;  // ours, source's
  for (int i = 0; i < FieldCount(); ++i) {
    const int from = source.FieldIndex(Fields(i).FieldName());
    if (from >= 0) columns.emplace_back(i, from);
  }
  const int rows = source.RecordCount();
  ReserveRows(static_cast<size_t>(rows));
  // A row is converted whole before it is added, so a value that does not convert leaves no
  // half-filled row behind; the rows loaded before it stay and are shown.
  std::vector<QVariant> converted(static_cast<size_t>(FieldCount()));
  try {
    for (int r = 0; r < rows; ++r) {
      for (const auto& [to, from] : columns) {
        const QVariant& value = source.RowValue(r, from);
        converted[static_cast<size_t>(to)] =
            value.isValid() ? CoerceValue(value, Fields(to).DataType(), Fields(to).FieldName()) : QVariant();
      }
      QVariant* values = AddRow();
      for (const auto& [to, from] : columns) values[to] = std::move(converted[static_cast<size_t>(to)]);
    }
  } catch (...) {
    RowsAdded();
    throw;
  }
  RowsAdded();
}

}  // namespace db
