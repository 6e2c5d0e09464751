#include "app/settlement/uFinishResourceTakeOver.h"

#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/tools/uTextTools.h"

#include <QHash>

namespace settlement {

using namespace fields;

namespace {

QString MaterialKey(const QString& name, const QString& spec, const QString& unit) {
  return name + QChar(1) + spec + QChar(1) + unit;
}

}  // namespace

void TakeOverResources(db::DataSet& resources, const std::vector<const db::DataSet*>& sheets, TResourcePart part) {
  if (!HasRows(resources)) return;
  resources.CheckBrowseMode();
  if (resources.Filtered()) resources.SetFiltered(false);
  const int count = resources.RecordCount();
  QHash<QString, int> byMaterial;
  {
    const int name = resources.FieldIndex(QStringLiteral("Name")), spec = resources.FieldIndex(QStringLiteral("GGXH"));
    const int unit = resources.FieldIndex(QStringLiteral("Unit"));
    for (int row = count - 1; row >= 0; --row)
      byMaterial.insert(MaterialKey(RowT(resources, row, name), RowT(resources, row, spec), RowT(resources, row, unit)), row);
  }
  const bool items = part == TResourcePart::Items;
  std::vector<double> quantity(count, 0), money(count, 0);
  for (const db::DataSet* sheet : sheets) {
    if (!sheet || !HasRows(*sheet)) continue;
    const int proID = sheet->FieldIndex(QStringLiteral("ProID")), name = sheet->FieldIndex(QStringLiteral("Name"));
    const int unit = sheet->FieldIndex(QStringLiteral("Unit")), settled = sheet->FieldIndex(QStringLiteral("JSGCL"));
    const int amount = sheet->FieldIndex(items ? QStringLiteral("JSHJ") : QStringLiteral("JSMoney"));
    for (int row = 0; row < sheet->RecordCount(); ++row) {
      if (RowI(*sheet, row, proID) != 3) continue;
      const QString text = RowT(*sheet, row, name);
      const auto match = byMaterial.constFind(MaterialKey(SplitNamePart(text), SplitSpecPart(text), RowT(*sheet, row, unit)));
      if (match == byMaterial.cend()) continue;
      if (items) {
        quantity[*match] = Q(quantity[*match] + RowF(*sheet, row, settled));
        money[*match] = M(money[*match] + RowF(*sheet, row, amount));
      } else {
        quantity[*match] += RowF(*sheet, row, settled);
        money[*match] += RowF(*sheet, row, amount);
      }
    }
  }
  const char* quantityField = items ? "SL_FB" : "SL_CS";
  const char* moneyField = items ? "JSMoney_FB" : "JSMoney_CS";
  for (int row = 0; row < count; ++row) {
    GoTo(resources, row);
    SetF(resources, quantityField, quantity[row]);
    SetF(resources, moneyField, money[row]);
  }
  resources.CheckBrowseMode();
}

void SumResourceParts(db::DataSet& resources) {
  if (!HasRows(resources)) return;
  resources.CheckBrowseMode();
  if (resources.Filtered()) resources.SetFiltered(false);
  for (int row = 0; row < resources.RecordCount(); ++row) {
    GoTo(resources, row);
    SetF(resources, "SL", Q(F(resources, "SL_FB") + F(resources, "SL_CS")));
    SetF(resources, "JSMoney", M(F(resources, "TJ_HT") * F(resources, "SL")));
    CalcFinishGLJHZRow(resources, QStringLiteral("JSMoney"));
  }
  resources.CheckBrowseMode();
}

void PostOwnerSuppliedMaterials(const db::DataSet& resources, TSelfData& context) {
  context.JSMoney = 0;
  if (HasRows(resources)) {
    const int owner = resources.FieldIndex(QStringLiteral("IsJGCL")), money = resources.FieldIndex(QStringLiteral("JSMoney"));
    for (int row = 0; row < resources.RecordCount(); ++row)
      if (RowI(resources, row, owner) == 1) context.JSMoney += RowF(resources, row, money);
  }
  if (TGSListValue* vars = GSListValue()) vars->SetFinishJGCLF(context);
}

}  // namespace settlement
