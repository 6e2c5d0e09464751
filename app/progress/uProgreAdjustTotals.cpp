#include "app/progress/uProgreAdjustTotals.h"

#include "app/calc/uGSListValue.h"
#include "app/tools/uDateText.h"
#include "platform/db/Query.h"

namespace progress {

void SumMaterialAdjustRows(db::DataSet& rows, TSelfData& context) {
  double total = 0;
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

}  // namespace progress
