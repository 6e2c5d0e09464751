#include "app/settlement/uFinishBillSheets.h"

#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <vector>

namespace settlement {

using namespace fields;

namespace {

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

const QStringList kItemSums = {"FXNHJ", "FXWHJ", "YSHJ", "JSHJ", "ZJHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ"};
const QStringList kMeasureSums = {"JSMoney", "JSDERGFHJ"};
const QStringList kUnitPriceOtherSums = {"FXNHJ", "FXWHJ", "YSHJ", "ZJHJ", "FXNDERGFHJ", "FXWDERGFHJ"};

}  // namespace

void SpreadFinishFBFXEdit(db::DataSet& sheet, const TSheetIndex& index, const QString& field, const TRowRecalc& recalc,
                          const TResourceRowHook& resourceRow) {
  if (!HasRows(sheet)) return;
  const QString dataID = T(sheet, "DataID"), parent = T(sheet, "Parent");
  const double contract = F(sheet, "YSGCL"), settled = F(sheet, "JSGCL"), coefficient = N(sheet, "FXXS");
  const int tag = I(sheet, "FXWPriceTag"), adjusted = I(sheet, "IsTZ");
  const bool quantity = Is(field, "JSGCL"), byCoefficient = Is(field, "FXXS");
  for (int row : index.Descendants(dataID)) {
    GoTo(sheet, row);
    SetI(sheet, "FXWPriceTag", tag);
    if (quantity) {
      SetF(sheet, "JSGCL", contract == 0 ? 0 : Q(F(sheet, "YSGCL") / contract * settled));
      recalc(sheet, QStringLiteral("JSGCL"));
    } else if (byCoefficient) {
      // A heading's coefficient that is no number goes down as 0.
      SetT(sheet, "FXXS", rtl::FloatToStr(coefficient));
      recalc(sheet, QStringLiteral("JSGCL"));
    }
    if (resourceRow && I(sheet, "ProID") == 3) resourceRow(sheet);
    SetI(sheet, "IsTZ", adjusted);
  }
  SumAncestors(sheet, index, parent, kItemSums, false);
  sheet.CheckBrowseMode();
}

bool HasCompositionToClear(const db::DataSet& sheet) {
  return HasRows(sheet) && I(sheet, "ProID") == 1 && I(sheet, "FXWPriceTag") == 2 && F(sheet, "FXWGCL") == 0;
}

bool AskClearComposition() {
  return ShowMessageBox(
             QStringLiteral("当前清单存在风险外组价信息，风险外工程量变为0时将清除风险外组价信息，是否继续？"), 6) == 1;
}

void UseDefaultBeyondPrice(db::DataSet& sheet) {
  sheet.Edit();
  SetI(sheet, "FXWPriceTag", 0);
  SetF(sheet, "FXWZHDJ", P(F(sheet, "YSHTDJ")));
}

void DropComposition(db::DataSet& sheet, db::DataSet& compositions) {
  const QString item = T(sheet, "GUIDA");
  if (compositions.Active()) {
    const db::ControlsDisabled quiet(compositions);
    compositions.SetFiltered(false);
    const int guidd = compositions.FieldIndex(QStringLiteral("GUIDD"));
    for (int row = compositions.RecordCount() - 1; row >= 0; --row) {
      if (RowT(compositions, row, guidd) != item) continue;
      GoTo(compositions, row);
      compositions.Delete();
    }
  }
  UseDefaultBeyondPrice(sheet);
}

namespace {
const char* const kCompositionFigures[] = {"FXWGCL", "FXWDERGFHJ", "FXWHJ"};
}

TCompositionFigures::TCompositionFigures(const db::DataSet& sheet, db::DataSet& compositions) : compositions_(compositions) {
  if (!compositions.Active() || !HasRows(sheet)) return;
  const QString item = T(sheet, "GUIDA");
  const int guidd = compositions.FieldIndex(QStringLiteral("GUIDD"));
  // By record over the whole set: the routines filter it to the item they scale.
  const bool filtered = compositions.Filtered();
  compositions.SetFiltered(false);
  for (int row = 0; row < compositions.RecordCount(); ++row) {
    if (RowT(compositions, row, guidd) != item) continue;
    QVariantList values;
    for (const char* f : kCompositionFigures) values << compositions.RowValue(row, compositions.FieldIndex(QLatin1String(f)));
    rows_.append({row, values});
  }
  compositions.SetFiltered(filtered);
}

void TCompositionFigures::Restore() {
  if (rows_.isEmpty()) return;
  const db::ControlsDisabled quiet(compositions_);
  compositions_.SetFiltered(false);
  for (const auto& [row, values] : rows_) {
    GoTo(compositions_, row);
    compositions_.Edit();
    for (int i = 0; i < int(std::size(kCompositionFigures)); ++i)
      compositions_.FieldByName(QLatin1String(kCompositionFigures[i])).SetValue(values.at(i));
    compositions_.Post();
  }
}

bool SetSplitFigure(db::DataSet& sheet, db::DataSet& compositions, const QString& field, double value, int& decision,
                    const std::function<void()>& recalc) {
  sheet.Edit();
  db::Field& cell = sheet.FieldByName(field);
  const QVariant previous = cell.Value();
  TCompositionFigures composition(sheet, compositions);
  SetNumber(cell, value);
  recalc();
  if (!HasCompositionToClear(sheet)) return true;
  if (decision == 0) decision = AskClearComposition() ? 1 : 2;
  if (decision == 2) {
    sheet.Edit();
    cell.SetValue(previous);
    composition.Restore();
    recalc();
    return false;
  }
  DropComposition(sheet, compositions);
  recalc();
  return true;
}

void SumFinishFBFXGroups(db::DataSet& sheet, const TSheetIndex& index) {
  if (!HasRows(sheet)) return;
  const int proID = sheet.FieldIndex(QStringLiteral("ProID")), dataID = sheet.FieldIndex(QStringLiteral("DataID"));
  QList<int> fieldIndex;
  for (const QString& c : kItemSums) fieldIndex << sheet.FieldIndex(c);
  std::vector<int> groups;
  for (int row = 0; row < sheet.RecordCount(); ++row)
    if (RowI(sheet, row, proID) < 1) groups.push_back(row);
  std::stable_sort(groups.begin(), groups.end(), [&](int a, int b) {
    return RowT(sheet, a, dataID).size() > RowT(sheet, b, dataID).size();
  });
  for (int row : groups) {
    const QList<int> children = index.Children(RowT(sheet, row, dataID));
    if (children.isEmpty()) continue;
    std::vector<double> sums(fieldIndex.size(), 0.0);
    for (int child : children)
      for (int c = 0; c < fieldIndex.size(); ++c) sums[size_t(c)] += RowF(sheet, child, fieldIndex[c]);
    bool same = true;
    for (int c = 0; c < fieldIndex.size() && same; ++c) same = RowF(sheet, row, fieldIndex[c]) == sums[size_t(c)];
    // Sums as they stand leave the row unmarked.
    if (same) continue;
    GoTo(sheet, row);
    sheet.Edit();
    for (int c = 0; c < fieldIndex.size(); ++c) sheet.Fields(fieldIndex[c]).SetAsFloat(sums[size_t(c)]);
  }
  sheet.CheckBrowseMode();
}

void PostFinishFBFXTotals(const db::DataSet& sheet, TSelfData& context) {
  if (!HasRows(sheet)) return;
  const int proID = sheet.FieldIndex(QStringLiteral("ProID"));
  const auto bill = [&](int row) { return RowI(sheet, row, proID) == 1; };
  context.FXNMoney = M(SumWhere(sheet, "FXNHJ", bill));
  context.FXWMoney = M(SumWhere(sheet, "FXWHJ", bill));
  context.YSMoney = M(SumWhere(sheet, "YSHJ", bill));
  context.JSMoney = M(SumWhere(sheet, "JSHJ", bill));
  context.ZJMoney = M(SumWhere(sheet, "ZJHJ", bill));
  context.DE_FXNMoney = M(SumWhere(sheet, "FXNDERGFHJ", bill));
  context.DE_FXWMoney = M(SumWhere(sheet, "FXWDERGFHJ", bill));
  context.DE_JSMoney = M(SumWhere(sheet, "JSDERGFHJ", bill));
  if (TGSListValue* vars = GSListValue()) vars->SetFinishFBFXGCF(context);
}

void SpreadFinishMeasureEdit(db::DataSet& sheet, const TSheetIndex& index, const QString& field, int kind,
                             const TRowRecalc& recalc, const TResourceRowHook& resourceRow) {
  if (!HasRows(sheet)) return;
  const bool unitPrice = kind == 1;
  const QString dataID = T(sheet, "DataID"), parent = T(sheet, "Parent");
  const double contract = F(sheet, "HTGCL"), settled = F(sheet, "JSGCL");
  const double settledPrice = F(sheet, "JSPrice"), contractPrice = F(sheet, "YSHTDJ");
  const int adjusted = I(sheet, "IsTZ");
  const bool quantity = Is(field, "JSGCL");
  for (int row : index.Descendants(dataID, kind)) {
    GoTo(sheet, row);
    if (quantity) {
      SetF(sheet, "JSGCL", contract == 0 ? 0 : Q(F(sheet, "HTGCL") / contract * settled));
      // The current row's settled price divides and its contract price multiplies.
      SetF(sheet, "JSPrice", settledPrice == 0 ? 0 : P(F(sheet, "YSHTDJ") / settledPrice * contractPrice));
      recalc(sheet, QStringLiteral("JSGCL"));
    }
    if (unitPrice && (quantity || Is(field, "FXXS"))) SetI(sheet, "IsTZ", adjusted);
    if (resourceRow && I(sheet, "ProID") == 3) resourceRow(sheet);
  }
  SumAncestors(sheet, index, parent, kMeasureSums, true, kind);
  if (unitPrice) SumAncestors(sheet, index, parent, kUnitPriceOtherSums, false, kind);
  sheet.CheckBrowseMode();
}

void PostFinishDJCSTotals(const db::DataSet& sheet, TSelfData& context) {
  if (!HasRows(sheet)) return;
  const int proID = sheet.FieldIndex(QStringLiteral("ProID")), isType = sheet.FieldIndex(QStringLiteral("IsType"));
  const auto bill = [&](int row) { return RowI(sheet, row, proID) == 1 && RowI(sheet, row, isType) == 1; };
  context.JSMoney = M(SumWhere(sheet, "JSMoney", bill));
  context.DE_JSMoney = M(SumWhere(sheet, "JSDERGFHJ", bill));
  if (TGSListValue* vars = GSListValue()) vars->SetFinishDJCSF(context);
}

void PostFinishZJCSTotals(const db::DataSet& sheet, TSelfData& total, TSelfData& safety) {
  if (!HasRows(sheet)) return;
  const int proID = sheet.FieldIndex(QStringLiteral("ProID")), isType = sheet.FieldIndex(QStringLiteral("IsType"));
  const int name = sheet.FieldIndex(QStringLiteral("Name")), money = sheet.FieldIndex(QStringLiteral("JSMoney"));
  double sum = 0, safe = 0;
  for (int row = 0; row < sheet.RecordCount(); ++row) {
    if (RowI(sheet, row, proID) != 1 || RowI(sheet, row, isType) != 0) continue;
    sum += RowF(sheet, row, money);
    if (RowT(sheet, row, name).contains(QStringLiteral("安全文明施工"))) safe = RowF(sheet, row, money);
  }
  total.JSMoney = M(sum);
  safety.JSMoney = safe;
  if (TGSListValue* vars = GSListValue()) {
    vars->SetFinishZJCSF(total);
    vars->SetFinishAQWMSGF(safety);
  }
}

bool ApplyMeasureLabourBase(db::DataSet& sheet, const TSheetIndex& index, double base, const TRowRecalc& recalc) {
  if (!HasRows(sheet)) return false;
  const int proID = sheet.FieldIndex(QStringLiteral("ProID")), isType = sheet.FieldIndex(QStringLiteral("IsType"));
  const int feeKind = sheet.FieldIndex(QStringLiteral("FYLB"));
  bool any = false;
  for (int row = 0; row < sheet.RecordCount(); ++row) {
    if (RowI(sheet, row, isType) != 0) continue;
    if (RowI(sheet, row, proID) != 1 && !RowT(sheet, row, feeKind).contains(QLatin1String("200201"))) continue;
    any = true;
    GoTo(sheet, row);
    SetF(sheet, "QFJSAMoney", M(base));
    recalc(sheet, QStringLiteral("QFJSAMoney"));
    const QString parent = T(sheet, "Parent");
    sheet.CheckBrowseMode();
    SumAncestors(sheet, index, parent, {QStringLiteral("JSMoney")}, false, 0);
  }
  sheet.CheckBrowseMode();
  return any;
}

double MeasureLabourBase(const db::DataSet* items, const db::DataSet* unitPriceMeasures) {
  const auto billItems = [](const db::DataSet* sheet, bool unitPrice) {
    if (!sheet || !HasRows(*sheet)) return 0.0;
    const int proID = sheet->FieldIndex(QStringLiteral("ProID")), isType = sheet->FieldIndex(QStringLiteral("IsType"));
    return SumWhere(*sheet, "JSDERGFHJ", [&](int row) {
      return RowI(*sheet, row, proID) == 1 && (!unitPrice || RowI(*sheet, row, isType) == 1);
    });
  };
  return billItems(items, false) + billItems(unitPriceMeasures, true);
}

}  // namespace settlement
