#include "app/settlement/uFinishQTXMTotals.h"

#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkFields.h"

namespace settlement {

void PostFinishQTXMTotals(const db::DataSet& sheet, TJGJSSelfData& contexts) {
  using namespace fields;
  if (!HasRows(sheet)) return;
  using TSetter = void (TGSListValue::*)(const TSelfData&);
  const struct {
    TSelfData* context;
    TSetter setter;
  } groups[] = {{&contexts.JSQDZLJE, &TGSListValue::SetFinishZLJE},   {&contexts.JSQDZYGCZJG, &TGSListValue::SetFinishZYGCZG},
                {&contexts.JSQDJRG, &TGSListValue::SetFinishJRG},     {&contexts.JSQDZCBFWF, &TGSListValue::SetFinishZCBFWF},
                {&contexts.JSQDQZSP, &TGSListValue::SetFinishSPF},    {&contexts.JSQDQT, &TGSListValue::SetFinishQTXMF}};
  TGSListValue* vars = GSListValue();
  const int isType = sheet.FieldIndex(QStringLiteral("IsType")), money = sheet.FieldIndex(QStringLiteral("JSMoney"));
  double total = 0;
  for (int kind = 1; kind <= 6; ++kind) {
    TSelfData& context = *groups[kind - 1].context;
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      if (RowI(sheet, row, isType) != kind) continue;
      context.JSMoney = RowF(sheet, row, money);
      if (vars) (vars->*groups[kind - 1].setter)(context);
      break;
    }
    total += context.JSMoney;
  }
  contexts.JSQDQTXM.JSMoney = total;
  if (vars) vars->SetFinishQTXMHJ(contexts.JSQDQTXM);
}

}  // namespace settlement
