#pragma once
// What the progress sheets' recalculations share in reading and writing the project database:
// queries with bound parameters, saving that ends the recalculation when it fails, and lists of
// keys stored as text, taken apart into integers before they reach a statement.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QList>
#include <QString>
#include <memory>

namespace calc {

// A query on the project connection, opened with its parameters bound. Errors propagate.
std::unique_ptr<db::Query> OpenProjectRows(const QString& sql, const db::Params& params = {});
// The same on a query the caller owns (closed and reopened).
void ReopenProjectRows(db::Query& query, const QString& sql, const db::Params& params = {});
// The first column of the first row, or a null value.
QVariant ProjectScalar(const QString& sql, const db::Params& params = {});

// Writes the dataset's cached updates inside the project transaction. A failed write (logged and
// marked for rollback by the transaction) throws, so the recalculation stops and its caller
// learns of it.
void SaveRows(db::DataSet& dataSet);

// The integers of a comma-separated list such as "1,2,3" or "(12,15)". An element that is no
// integer is left out and logged under the routine's name.
QList<qint64> ParseKeyList(const QString& text, const QString& routine);
// ":name0,:name1,..." for an IN list, with the values added to the parameters; "NULL" for an
// empty list, which matches nothing.
QString BindKeyList(const QList<qint64>& keys, const QString& name, db::Params& params);

}  // namespace calc
