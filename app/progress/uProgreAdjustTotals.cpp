/*
 * Adds up the adjustment money of a material or labour sheet into the caller's context and hands
 * that context to the fee-formula variables. The context's SBMoney and stamp are written before
 * SetProgreTCHJ reads them, and they are written even when GSListValue() gives null.
 */
#include "app/progress/uProgreAdjustTotals.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreAdjust.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/tools/uDateText.h"
#include "platform/db/Query.h"

namespace progress {

void SumMaterialAdjustRows(db::DataSet& rows, TSelfData& context) {
  double total = 0;
  // A closed dataset skips the sum, so the total is stored as 0 instead of keeping the earlier
  // one.
  if (rows.Active()) {
    rows.CheckBrowseMode();
    const int money = rows.FieldIndex(QStringLiteral("JCHJ"));
    for (int row = 0; row < rows.RecordCount(); ++row) total += rows.RowValue(row, money).toDouble();
  }
  context.SBMoney = total;
  context.UpdateA = NowStamp();
  if (TGSListValue* vars = GSListValue()) vars->SetProgreTCHJ(context);
  context.SaveState = 0;
}

void SumLabourAdjustParent(TSheetRows& rows, const QString& parent, TSelfData& context) {
  const int parentField = rows.Field(QStringLiteral("Parent"));
  const int idField = rows.Field(QStringLiteral("DataID"));
  const int delField = rows.Field(QStringLiteral("IsDel"));
  const int proField = rows.Field(QStringLiteral("ProID"));
  const int moneyField = rows.Field(QStringLiteral("JCHJ"));
  const int quantityField = rows.Field(QStringLiteral("JSGCL"));
  double quantity = 0, money = 0;
  int item = -1;
  for (int row = 0; row < rows.Count(); ++row) {
    if (rows.Int(row, delField) < 0) continue;
    if (rows.Text(row, parentField) == parent) {
      quantity += rows.Float(row, quantityField);
      money += rows.Float(row, moneyField);
    }
    // An empty parent matches rows at the root but has no item row of its own, so there only the
    // sheet total is refreshed.
    if (item < 0 && !parent.isEmpty() && rows.Text(row, idField) == parent) item = row;
  }
  if (item >= 0) {
    SumProgreRGFTCItem(rows.Edit(item), quantity, money);
    rows.Post();
  }
  // A second pass after the Post, because the item just written may itself have ProID 1 and must
  // count with its new money.
  double total = 0;
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.Int(row, delField) >= 0 && rows.Int(row, proField) == 1) total += rows.Float(row, moneyField);
  context.SBMoney = total;
  context.UpdateA = NowStamp();
  if (TGSListValue* vars = GSListValue()) vars->SetProgreTCHJ(context);
}

}  // namespace progress
