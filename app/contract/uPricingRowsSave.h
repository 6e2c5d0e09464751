#pragma once
// Writing the rows of a visa fee row's pricing window: the rows the window holds take the place of
// the stored live rows of the fee row and side, table by table. The pricing tables are keyed by
// the fee row and side, not by their own row keys (rows copied from one contract bill share their
// GUIDA across fee rows), so a save never reaches another fee row's rows, and running it again after
// a failure writes the same.
#include <QList>
#include <QString>

namespace db {
class DataSet;
}

struct TPricingRows {
  db::DataSet* rows;
  QString table;
  QString feeColumn;  // the column holding the fee row's key
};

// In the caller's project transaction; a dataset that is not open leaves its table alone. Errors
// propagate. After the commit the caller marks the datasets written (CommitPricingRows).
void ReplacePricingRows(const QList<TPricingRows>& sets, const QString& feeKey, int method);
void CommitPricingRows(const QList<TPricingRows>& sets);
