#include "app/contract/uFeeRowOrder.h"

#include "app/tools/uDataModule.h"

void EnsureFeeRowOrderColumns() {
  for (const QString table : {QStringLiteral("ContractHTB"), QStringLiteral("ContractQZB")})
    if (!dmData().ConJS.ColumnNames(table).contains(QStringLiteral("OrderA"), Qt::CaseInsensitive))
      dmData().ConJS.Execute(QStringLiteral("Alter Table %1 Add Column OrderA INTEGER").arg(table));
}
