#pragma once
// Small common tools: trace lines, safe conversions of field and cell values, column lists.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class Connection;
}

// A trace line for developers on the debug output.
void DebugOutput(const QString& text);
// A trace line with the current time; the recalculations mark their stages with it.
void LogRunTime(const QString& text);

// These never throw: a null or unconvertible value gives 0 or an empty text.
int VarToIntDef(const QVariant& value);
double VarToFloatSafe(const QVariant& value);
QString VarToFloatText(const QVariant& value);
QString VarToStrSafe(const QVariant& value);

// Maps an excluded column to the item that stands for it; an empty result drops the column.
using ColumnMapper = std::function<QString(const QString& column)>;

// The select list of a table's columns: each column as prefix + name ("a." for prefix "a"),
// except that an excluded column (ignoring case) is replaced by the mapper's item when a
// mapper is given; items joined by ",".
QString BuildColumnList(const QStringList& columns, const QString& prefix,
                        const QStringList& excluded, const ColumnMapper& mapper);

// BuildColumnList over the columns of a table of the database, in table order.
void BuildTableColumnList(db::Connection& connection, const QString& table, const QString& prefix,
                          const QStringList& excluded, QString& list, const ColumnMapper& mapper);
