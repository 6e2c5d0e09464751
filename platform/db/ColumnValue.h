#pragma once
// Reading result columns of SQLite statements into dataset values.
#include "platform/db/Field.h"

#include <QVariant>

struct sqlite3_stmt;

namespace db {

// One column of the current result row as a field of the type holds it; a null stays an invalid
// QVariant. With FieldType::Unknown the value keeps SQLite's storage class (qint64, double, QString,
// QByteArray). A text that should be a number but is none stays text, so nothing read is lost.
void ReadColumnValue(sqlite3_stmt* stmt, int column, FieldType type, QVariant& out);

}  // namespace db
