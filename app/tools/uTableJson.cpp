#include "app/tools/uTableJson.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uTableName.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/sys/SafeFile.h"

using nlohmann::ordered_json;

namespace {

bool IsWholeNumber(int typeId) {
  return typeId == QMetaType::LongLong || typeId == QMetaType::Int || typeId == QMetaType::ULongLong ||
         typeId == QMetaType::UInt;
}

// A number column's value as the row holds it: a text left in an INTEGER column stays that text and a
// fraction stays a fraction, so a template brings back what it was made from. JSON has no infinity
// or NaN: such a value fails the export rather than being written as something else.
ordered_json StoredJson(const QVariant& value, const QString& fieldName) {
  const int id = value.typeId();
  if (id == QMetaType::Bool) return value.toBool();
  if (IsWholeNumber(id)) return value.toLongLong();
  if (id == QMetaType::Double || id == QMetaType::Float) {
    const double number = value.toDouble();
    if (!std::isfinite(number))
      throw std::out_of_range("the value of field " + fieldName.toStdString() + " is not a finite number");
    return number;
  }
  return db::ValueToText(value).toStdString();
}

ordered_json FieldJson(const db::Field& field) {
  // A null stays null (left out again on import) rather than turning into 0 or "".
  const QVariant value = field.Value();
  if (!value.isValid()) return nullptr;
  switch (field.DataType()) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
      return StoredJson(value, field.FieldName());
    case db::FieldType::Boolean:
      if (IsWholeNumber(value.typeId()) && (value.toLongLong() == 0 || value.toLongLong() == 1))
        return value.toLongLong() == 1;
      return StoredJson(value, field.FieldName());
    default:
      return field.AsString().toStdString();
  }
}

// The value to bind for a JSON member; false for members of other kinds.
bool JsonValue(const ordered_json& value, const std::string& name, QVariant& out) {
  switch (value.type()) {
    case ordered_json::value_t::string:
      out = QString::fromStdString(value.get<std::string>());
      return true;
    case ordered_json::value_t::boolean:
      out = value.get<bool>() ? 1 : 0;
      return true;
    case ordered_json::value_t::number_integer:
      out = QVariant::fromValue(value.get<qint64>());
      return true;
    case ordered_json::value_t::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
        throw std::out_of_range("number out of range in member " + name);
      out = QVariant::fromValue(static_cast<qint64>(number));
      return true;
    }
    case ordered_json::value_t::number_float: {
      const double number = value.get<double>();
      if (!std::isfinite(number)) throw std::out_of_range("number out of range in member " + name);
      out = number;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

ordered_json DataSetRowsJson(db::DataSet& query, bool withSID) {
  ordered_json rows = ordered_json::array();
  if (!query.Active()) return rows;
  if (query.State() != db::DataSetState::Browse) query.Post();
  const db::Bookmark bookmark = query.GetBookmark();
  query.DisableControls();
  const auto restore = qScopeGuard([&query, bookmark] {
    if (bookmark != 0) query.GotoBookmark(bookmark);
    query.EnableControls();
  });
  for (query.First(); !query.Eof(); query.Next()) {
    ordered_json row = ordered_json::object();
    for (int i = 0; i < query.FieldCount(); ++i) {
      const db::Field& field = query.Fields(i);
      if (!withSID && field.FieldName().compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0) continue;
      row[field.FieldName().toStdString()] = FieldJson(field);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool WriteJsonFile(const QString& fileName, const ordered_json& root, const QString& routine) {
  const sys::Status written =
      sys::WriteFileSafely(fileName, QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray::fromStdString(root.dump(2)));
  if (!written) WriteLog(routine, written.Error());
  return written.Ok();
}

ordered_json ReadJsonFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + fileName.toStdString());
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  return ordered_json::parse(bytes.constBegin(), bytes.constEnd());
}

bool ExportDataSetToJson(db::DataSet& query, const QString& fileName) {
  ordered_json root;
  root["Ver"] = "0.0.0.001";
  root["TimeStamp"] = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")).toStdString();
  try {
    root["RowList"] = DataSetRowsJson(query, false);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ExportDataSetToJson"), QStringLiteral("%1: %2").arg(fileName, QString::fromUtf8(e.what())));
    return false;
  }
  return WriteJsonFile(fileName, root, QStringLiteral("ExportDataSetToJson"));
}

void InsertJsonRows(const QString& tableName, const ordered_json& rows) {
  db::Connection& conn = dmData().ConJS;
  const QString table = CheckedTableName(conn, tableName);
  const QStringList columns = conn.ColumnNames(tableName.trimmed());
  if (!rows.is_array()) throw std::invalid_argument("the row list is not an array");
  for (const auto& row : rows) {
    if (!row.is_object()) throw std::invalid_argument("a row of the row list is not an object");
    QStringList names;
    QStringList marks;
    db::Params params;
    bool namesAColumn = false;
    for (const auto& [name, value] : row.items()) {
      const QString column = TableColumnName(columns, QString::fromStdString(name));
      namesAColumn = namesAColumn || !column.isEmpty();
      QVariant bound;
      if (column.isEmpty() || names.contains(db::QuoteIdentifier(column)) || !JsonValue(value, name, bound)) continue;
      const QString mark = QStringLiteral("p%1").arg(params.size());
      names << db::QuoteIdentifier(column);
      marks << QLatin1Char(':') + mark;
      params.emplace_back(mark, bound);
    }
    // A row of another table's template would come in blank.
    if (!namesAColumn) throw std::invalid_argument("a row of the row list names no column of the table");
    if (names.isEmpty())
      ExecProjectSQLEx(QStringLiteral("Insert Into %1 Default Values").arg(table), {});
    else
      ExecProjectSQLEx(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       params);
  }
}

bool ImportTableFromJson(const QString& tableName, const QString& fileName, bool pathIsAbsolute, const QString& where,
                         QString* error) {
  QString path = fileName;
  if (!CheckProjectPath(path, false, pathIsAbsolute)) {
    if (error) *error = QStringLiteral("file not found: ") + path;
    return false;
  }

  bool owner = false;
  bool begun = false;
  try {
    const ordered_json root = ReadJsonFile(path);
    if (!root.is_object() || !root.contains("RowList")) throw std::invalid_argument("no RowList in the file");

    BeginProjectTransaction(owner);
    begun = true;
    const QString table = CheckedTableName(dmData().ConJS, tableName);
    ExecProjectSQLEx(where.trimmed().isEmpty() ? QStringLiteral("DELETE FROM %1").arg(table)
                                               : QStringLiteral("DELETE FROM %1 where %2").arg(table, where),
                     {});
    InsertJsonRows(tableName, root["RowList"]);
    begun = false;
    EndProjectTransaction(owner, 0);  // a failing commit is rolled back and raised
  } catch (const std::exception& e) {
    const QString reason = QString::fromUtf8(e.what());
    WriteLog(QStringLiteral("ImportTableFromJson"), QStringLiteral("%1: %2").arg(path, reason));
    if (error) *error = reason;
    if (begun) EndProjectTransaction(owner, -1);
    return false;
  }
  return true;
}

int ParseBoolText(const QString& text) {
  if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return 0;
  if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return 1;
  return -1;
}

int GetMaxAutoID(const QString& tableName) {
  const QString table = CheckedTableName(dmData().ConJS, tableName);
  const QVariant value = dmData().ConJS.ScalarValue(QStringLiteral("Select IfNull(max(AutoID),0) as AID from %1").arg(table));
  return value.isNull() ? 0 : value.toInt();
}
