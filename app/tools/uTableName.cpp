#include "app/tools/uTableName.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

QString CheckedTableName(db::Connection& connection, const QString& table) {
  const QString name = table.trimmed();
  if (name.isEmpty() || !connection.TableExists(name))
    throw db::DbError(QStringLiteral("no such table: %1").arg(table));
  return db::QuoteIdentifier(name);
}

QString TableColumnName(const QStringList& columns, const QString& name) {
  for (const QString& column : columns)
    if (column.compare(name, Qt::CaseInsensitive) == 0) return column;
  return QString();
}
