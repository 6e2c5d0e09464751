#include "platform/db/ColumnValue.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {
namespace {

QString ColumnText(sqlite3_stmt* stmt, int c) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
}

// Converts a text that should be a number; a text that is no number stays text, so nothing is lost.
void TextToTyped(QVariant& out, QString text, FieldType type) {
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
  switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL:
      return;
    case SQLITE_INTEGER: {
      const qint64 n = sqlite3_column_int64(stmt, c);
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
          out.setValue(ColumnText(stmt, c).toUtf8());
          return;
        default:
          out.setValue(ColumnText(stmt, c));
          return;
      }
    }
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(stmt, c);
      switch (type) {
        case FieldType::Float:
        case FieldType::Unknown:
          out.setValue(d);
          return;
        case FieldType::Integer:
          // A fraction stored in an integer column is kept rather than rounded away.
          if (d == static_cast<double>(static_cast<qint64>(d)))
            out.setValue(static_cast<qint64>(d));
          else
            out.setValue(d);
          return;
        case FieldType::Boolean:
          out.setValue(d != 0);
          return;
        case FieldType::Blob:
          out.setValue(ColumnText(stmt, c).toUtf8());
          return;
        default:
          out.setValue(ColumnText(stmt, c));
          return;
      }
    }
    case SQLITE_TEXT:
      switch (type) {
        case FieldType::Text:
        case FieldType::DateTime:
        case FieldType::Unknown:
          out.setValue(ColumnText(stmt, c));
          return;
        case FieldType::Blob:
          out.setValue(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
          return;
        default:
          TextToTyped(out, ColumnText(stmt, c), type);
          return;
      }
    case SQLITE_BLOB: {
      QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
      if (type == FieldType::Text || type == FieldType::DateTime)
        out.setValue(QString::fromUtf8(bytes));
      else
        out.setValue(std::move(bytes));
      return;
    }
  }
}

}  // namespace db
