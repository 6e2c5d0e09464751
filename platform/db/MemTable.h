#pragma once
// A dataset held only in memory, with the interface of every dataset and no SQL. Rows deleted from a
// memory table are gone at once; there is nothing to apply.
#include "platform/db/DataSet.h"

namespace db {

class MemTable : public DataSet {
 public:
  MemTable();
  ~MemTable() override;

  // Field definitions, used by the next CreateDataSet/Open.
  void AddFieldDef(const QString& name, FieldType type, int size = 0);
  void ClearFieldDefs();
  // Takes the definitions (name, type, size) of another dataset's fields.
  void CopyStructure(const DataSet& source);

  // Creates the fields from the definitions and opens the table empty (closing it first).
  void CreateDataSet();
  // Removes every row; the table stays open.
  void EmptyTable();
  // Appends the visible rows of another dataset, field by field by name (fields the source lacks
  // stay null). With copyStructure the table is first recreated with the source's fields. The
  // source's cursor, filter and state are left alone.
  void LoadFromDataSet(const DataSet& source, bool copyStructure);

 protected:
  void OpenData() override;
  void ReloadData() override {}
};

}  // namespace db
