/*
 * Turns one SQLite column value into a QVariant by two choices in turn: the storage class SQLite
 * reports, then the field type the caller wants. Text in numeric fields goes through CoerceValue,
 * with the plain text as fallback. The mutex guard covers the span in which the values are read.
 */
#include "platform/db/ColumnValue.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

#include <cmath>

namespace db {
namespace {

QString ColumnText(sqlite3_value* value) {
  // The text call comes first because it may convert the value to UTF-8, and the byte count then
  // measures that converted form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// Converts a text that should be a number; a text that is no number stays text, so nothing is lost.
void TextToTyped(QVariant& out, QString text, FieldType type) {
  // The result is built apart, so a throwing conversion leaves out untouched until the text is
  // stored.
  QVariant converted;
  try {
    converted = CoerceValue(text, type);
  } catch (const DbError&) {
    out = std::move(text);
    return;
  }
  out = std::move(converted);
}

}  // namespace

void ReadColumnValue(sqlite3_stmt* stmt, int c, FieldType type, QVariant& out) {
  // One call into the statement per column; the value functions need no further locking.
  sqlite3_value* value = sqlite3_column_value(stmt, c);
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      // Leaves out as it was, so the caller must pass an invalid QVariant or a previous value
      // would show as this one.
      return;
    case SQLITE_INTEGER: {
      const qint64 n = sqlite3_value_int64(value);
      switch (type) {
        case FieldType::Integer:
        case FieldType::Unknown:
          out.setValue(n);
          return;
        case FieldType::Float:
          out.setValue(static_cast<double>(n));
          return;
        case FieldType::Boolean:
          out.setValue(n != 0);
          return;
        case FieldType::Blob:
          // The bytes of the decimal text: 42 becomes the two bytes "42".
          out.setValue(ColumnText(value).toUtf8());
          return;
        default:
          out.setValue(ColumnText(value));
          return;
      }
    }
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(value);
      switch (type) {
        case FieldType::Float:
        case FieldType::Unknown:
          out.setValue(d);
          return;
        // 3.0 becomes the integer 3 and 3.5 stays a double. The upper bound is strict because 2^63
        // itself does not fit a qint64.
        case FieldType::Integer:
          // A fraction, or a number beyond the integers, stored in an integer column is kept rather
          // than rounded away.
          if (d >= -0x1p63 && d < 0x1p63 && d == std::trunc(d))
            out.setValue(static_cast<qint64>(d));
          else
            out.setValue(d);
          return;
        case FieldType::Boolean:
          out.setValue(d != 0);
          return;
        case FieldType::Blob:
          out.setValue(ColumnText(value).toUtf8());
          return;
        default:
          out.setValue(ColumnText(value));
          return;
      }
    }
    case SQLITE_TEXT:
      switch (type) {
        case FieldType::Text:
        case FieldType::DateTime:
        case FieldType::Unknown:
          out.setValue(ColumnText(value));
          return;
        case FieldType::Blob:
          out.setValue(QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value)));
          return;
        default:
          TextToTyped(out, ColumnText(value), type);
          return;
      }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_value_blob(value);
      // An empty blob may come as a null pointer with size 0, which still yields a valid QVariant,
      // unlike NULL.
      QByteArray bytes(static_cast<const char*>(blob), sqlite3_value_bytes(value));
      if (type == FieldType::Text || type == FieldType::DateTime)
        out.setValue(QString::fromUtf8(bytes));
      else
        out.setValue(std::move(bytes));
      return;
    }
  }
}

// SQLite's connection mutex is recursive, so SQLite calls made under the guard may take it again
// on the same thread.
SqliteMutexGuard::SqliteMutexGuard(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }

SqliteMutexGuard::~SqliteMutexGuard() { sqlite3_mutex_leave(mutex_); }

}  // namespace db
