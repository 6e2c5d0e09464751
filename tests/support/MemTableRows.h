#pragma once
// Rows appended to a memory table whose fields are made, each row's values in field order; the
// cursor is left on the first row.
#include "platform/db/MemTable.h"

#include <QVariantList>

#include <vector>

namespace testsupport {

inline void AppendRows(db::MemTable& table, const std::vector<QVariantList>& rows) {
  for (const QVariantList& row : rows) {
    table.Append();
    for (int i = 0; i < row.size(); ++i) table.Fields(i).SetValue(row[i]);
    table.Post();
  }
  table.First();
}

}  // namespace testsupport
