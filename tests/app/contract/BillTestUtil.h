#pragma once
// Rows of a contract bill written straight into the bill tables of a template project.
#include "app/tools/uDataModule.h"

#include <QStringList>
#include <QVariantMap>

namespace billtest {

// One row into the table with the given columns (values bound).
inline void InsertRow(const QString& table, const QVariantMap& values) {
  QStringList columns, marks;
  db::Params params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    columns << "\"" + it.key() + "\"";
    marks << ":" + it.key();
    params.emplace_back(it.key(), it.value());
  }
  dmData().ConJS.Execute("Insert Into " + table + " (" + columns.join(',') + ") Values (" + marks.join(',') + ")",
                         params);
}

inline QVariant Value(const QString& table, const QString& guid, const QString& column) {
  return dmData().ConJS.ScalarValue("Select \"" + column + "\" From " + table + " Where GUIDA = :g", {{"g", guid}});
}

}  // namespace billtest
