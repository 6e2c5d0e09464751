/*
 * Writes each open dataset's rows into its table: the live rows stored for the fee key and method
 * are deleted, then the rows held are inserted. CommitPricingRows is a separate step because the
 * transaction can still roll back after ReplacePricingRows returns.
 */
#include "app/contract/uPricingRowsSave.h"

#include "app/contract/uExchangeStatements.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetView.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

void ReplacePricingRows(const QList<TPricingRows>& sets, const QString& feeKey, int method) {
  db::Connection& connection = dmData().ConJS;
  for (const TPricingRows& set : sets) {
    db::DataSet& rows = *set.rows;
    if (!rows.Active()) continue;
    if (rows.State() != db::DataSetState::Browse) rows.Post();
    const QStringList tableColumns = connection.ColumnNames(set.table);
    connection.Execute(QStringLiteral("Delete From %1 Where IsDel >= 0 And %2 = :f And Method = :m")
                           .arg(db::QuoteIdentifier(set.table), db::QuoteIdentifier(set.feeColumn)),
                       {{QStringLiteral("f"), feeKey}, {QStringLiteral("m"), method}});
    QStringList columns;
    std::vector<int> fields;
    for (int i = 0; i < rows.FieldCount(); ++i) {
      const QString name = rows.Fields(i).FieldName();
      // SID is not copied, so a stored row does not carry over the SID held in the dataset.
      if (name.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0) continue;
      for (const QString& column : tableColumns)
        if (column.compare(name, Qt::CaseInsensitive) == 0) {
          columns << column;
          fields.push_back(i);
          break;
        }
    }
    const int isDel = rows.FieldIndex(QStringLiteral("IsDel"));
    visaexchange::TRowInserter inserter(connection, set.table);
    KeepView keep(rows);
    // With the filter on, the loop would miss rows the window is not showing, such as detail rows
    // of other quantity rows, and the delete above has already removed their stored copies.
    rows.SetFiltered(false);
    for (int r = 0; r < rows.RecordCount(); ++r) {
      if (isDel >= 0 && rows.RowValue(r, isDel).toInt() < 0) continue;
      QVariantList values;
      for (int field : fields) values << rows.RowValue(r, field);
      inserter.Insert(columns, values);
    }
  }
}

void CommitPricingRows(const QList<TPricingRows>& sets) {
  for (const TPricingRows& set : sets)
    if (set.rows->Active()) set.rows->CommitUpdates();
}
