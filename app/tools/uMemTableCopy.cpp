#include "app/tools/uMemTableCopy.h"
#include "app/tools/uErrorText.h"

#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Field.h"

#include <exception>
#include <utility>

namespace {

// Rows are copied by value rather than through their texts: floats keep every digit, blobs stay
// bytes and nulls stay null. Row by row, so that the rows copied before a failing one stay.
void AppendRows(db::MemTable& memTable, const db::DataSet& dataSet) {
  std::vector<std::pair<db::Field*, int>> columns;  // ours, the dataset's
  for (int i = 0; i < memTable.FieldCount(); ++i) {
    const int from = dataSet.FieldIndex(memTable.Fields(i).FieldName());
    if (from >= 0) columns.emplace_back(&memTable.Fields(i), from);
  }
  for (int row = 0; row < dataSet.RecordCount(); ++row) {
    memTable.Append();
    try {
      for (const auto& [field, from] : columns) field->SetValue(dataSet.RowValue(row, from));
      memTable.Post();
    } catch (...) {
      memTable.Cancel();
      throw;
    }
  }
}

bool CopyRows(std::unique_ptr<db::MemTable>& memTable, db::DataSet& dataSet, bool create, int errorKind) {
  if (!dataSet.Active()) return false;
  if (!memTable && !create) return false;
  try {
    // Pending edits go in first, as a move to the first row would post them.
    dataSet.CheckBrowseMode();
    if (!memTable) memTable = std::make_unique<db::MemTable>();
    if (create) {
      memTable->CopyStructure(dataSet);
      memTable->CreateDataSet();
    } else if (!memTable->Active()) {
      memTable->Open();
    }
    memTable->DisableControls();
    try {
      AppendRows(*memTable, dataSet);
    } catch (...) {
      memTable->EnableControls();
      throw;
    }
    memTable->EnableControls();
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("CopyKbmTable"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("CopyKbmTable"), e), errorKind);
    return false;
  }
}

// Bookmarks of the visible rows: a row that leaves the view when it is posted does not make the
// walk skip its neighbour.
std::vector<db::Bookmark> VisibleRows(const db::DataSet& dataSet) {
  std::vector<db::Bookmark> rows;
  rows.reserve(static_cast<size_t>(dataSet.RecordCount()));
  for (int i = 0; i < dataSet.RecordCount(); ++i) rows.push_back(dataSet.RowBookmark(i));
  return rows;
}

void SetInRows(db::DataSet& dataSet, const std::vector<db::Bookmark>& rows, db::Field& field, const QVariant& value) {
  for (const db::Bookmark row : rows) {
    if (!dataSet.GotoBookmark(row)) continue;
    dataSet.Edit();
    field.SetValue(value);
    dataSet.Post();
  }
}

}  // namespace

std::unique_ptr<db::MemTable> CreateMemTableFromFields(const std::vector<db::FieldDef>& fields) {
  if (fields.empty()) return nullptr;
  auto table = std::make_unique<db::MemTable>();
  for (const db::FieldDef& def : fields) table->AddFieldDef(def.name, def.type, def.size);
  table->CreateDataSet();
  return table;
}

bool CopyKbmTable(std::unique_ptr<db::MemTable>& memTable, db::DataSet& dataSet) {
  return CopyRows(memTable, dataSet, true, 3);
}

bool AppendToKbmTable(std::unique_ptr<db::MemTable>& memTable, db::DataSet& dataSet, bool create) {
  return CopyRows(memTable, dataSet, create, 1);
}

void SetFieldForAllRecords(db::DataSet& dataSet, const QString& fieldName, const QVariant& value) {
  if (!dataSet.Active()) return;
  db::Field& field = dataSet.FieldByName(fieldName);
  dataSet.CheckBrowseMode();
  SetInRows(dataSet, VisibleRows(dataSet), field, value);
}

void ClearFieldForAllRecords(db::DataSet& dataSet, const QString& fieldName) {
  if (!dataSet.Active()) return;
  db::Field& field = dataSet.FieldByName(fieldName);
  db::ControlsDisabled controls(dataSet);
  dataSet.CheckBrowseMode();
  const db::Field* guid = dataSet.FindField(QStringLiteral("GUIDA"));
  const QVariant current = guid ? guid->Value() : QVariant();
  const QString filter = dataSet.Filter().trimmed();
  // Only the rows the filter shows; the filter is put back afterwards since a cleared row may
  // leave it.
  const auto putBack = [&] {
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(!filter.isEmpty());
  };
  try {
    SetInRows(dataSet, VisibleRows(dataSet), field, QVariant());
  } catch (...) {
    putBack();
    throw;
  }
  putBack();
  if (guid && !current.isNull()) dataSet.Locate(QStringLiteral("GUIDA"), current);
}

void DeleteAllRecords(db::DataSet& dataSet) {
  if (!dataSet.Active() || dataSet.IsEmpty()) return;
  dataSet.CheckBrowseMode();
  dataSet.SetFiltered(false);
  dataSet.SetFilter(QString());
  while (!dataSet.IsEmpty()) {
    dataSet.First();
    dataSet.Delete();
  }
}

db::DataSet& AddDataTypeMapRules(db::DataSet& dataSet) { return dataSet; }

void MakeSIDReadOnly(db::DataSet& dataSet) {
  if (db::Field* sid = dataSet.FindField(QStringLiteral("SID"))) sid->SetReadOnly(true);
}
