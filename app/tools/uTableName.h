#pragma once
// Table and column names that reach statement texts: taken only when the database's own catalogue
// knows them, and always quoted.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The quoted name of a table of the database; throws db::DbError "no such table" otherwise.
QString CheckedTableName(db::Connection& connection, const QString& table);
// The table's column name as the catalogue spells it, matched without regard to case; empty when
// the table has no such column.
QString TableColumnName(const QStringList& columns, const QString& name);
