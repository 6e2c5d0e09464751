// The measures and other-items sheets of one contract.
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRecalcTools.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/tools/uRadix.h"

using namespace finish;
using progre::Float;
using progre::Int;
using progre::SetFloat;
using progre::Text;

namespace {

const QString kMeasures = QStringLiteral("FinishWork_JSCSXM");
const QString kSafetyCodes =
    QStringLiteral("('20020101','20020102','20020103','20020104','20020105','20020106','20020107')");

struct TMeasureSnapshot {
  double HTGCL = 0, JSGCL = 0, JSPrice = 0, YSHTDJ = 0;
  int IsType = 0;
};

struct TPair {
  double money = 0, labour = 0;
  void Add(double m, double l) {
    money = RoundByFormat3(money + m);
    labour = RoundByFormat3(labour + l);
  }
};

db::Params Contract(const TSelfData& context) { return {{QStringLiteral("c"), context.HTGUID}}; }

QString Key(const db::DataSet& row, const QString& parent) {
  return Text(row, "GUIDB") + parent + Text(row, "IsType");
}

void Snapshot(QHash<QString, TMeasureSnapshot>& snapshots, const db::DataSet& bill) {
  const QString key = Key(bill, Text(bill, "DataID"));
  if (snapshots.contains(key)) return;
  snapshots.insert(key, {RoundByFormat1(Float(bill, "HTGCL")), RoundByFormat1(Float(bill, "JSGCL")),
                         RoundByFormat2(Float(bill, "JSPrice")), RoundByFormat2(Float(bill, "YSHTDJ")),
                         Int(bill, "IsType")});
}

QHash<QString, double> SumByUnit(const QString& sql, const TSelfData& context) {
  auto rows = calc::OpenProjectRows(sql, Contract(context));
  QHash<QString, double> sums;
  for (rows->First(); !rows->Eof(); rows->Next()) sums.insert(Text(*rows, "GUIDB"), Float(*rows, "S"));
  return sums;
}

}  // namespace

void RecalcFinishCSXM(TSelfData context, const TFinishUnits& units, const TCalcCond& cond) {
  const auto columns = AmountColumns(QStringLiteral("JSMoney"));
  const bool limited = cond.IsType == modDERGJP || cond.IsType == modJGGCLEnd;
  QHash<QString, TMeasureSnapshot> snapshots;
  QHash<QString, TAmounts> sums;

  // Unit-price measures.
  db::Params params = Contract(context);
  const QString limit = StampLimit(limited, cond, params);
  auto details = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where IsDel >= 0 and IsType = 1 and GUIDE = :c"),
      Contract(context));
  details->SetUpdateTable(QStringLiteral("FinishWork_JSFBFX_FXW"));
  {
    auto bills = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_JSCSXM Where IsDel >= 0 and ProID = 1 and IsType = 1 and GUIDE = :c") + limit,
        params);
    bills->SetUpdateTable(kMeasures);
    for (bills->First(); !bills->Eof(); bills->Next()) {
      bills->Edit();
      SetFloat(*bills, "FL", RoundByFormat4(Float(*bills, "FL")));
      SetFloat(*bills, "LC", RoundByFormat1(Float(*bills, "LC")));
      SetFloat(*bills, "JSGCL", RoundByFormat1(Float(*bills, "JSGCL")));
      CalcFinishDJCSRow(*bills, details.get(), QStringLiteral("JSGCL"));
      SetFloat(*bills, "QFJSAMoney", RoundByFormat3(Float(*bills, "QFJSAMoney")));
      CalcFinishDJCSRow(*bills, details.get(), QStringLiteral("QFJSAMoney"));
      CalcFinishDJCSRow(*bills, details.get(), QStringLiteral("LC"));
      Snapshot(snapshots, *bills);
      AddAmounts(sums, Key(*bills, Text(*bills, "Parent")), ReadAmounts(*bills, columns));
      bills->Post();
    }
    calc::SaveRows(*bills);
  }
  details->SetFiltered(false);
  details->SetFilter(QString());

  // The quota labour base of every unit: itemised works and unit-price measures.
  QHash<QString, double> base = SumByUnit(
      QStringLiteral("Select GUIDB,ifNull(Sum(JSDERGFHJ),0) as S From FinishWork_JSFBFX Where IsDel >= 0 and ProID = 1 "
                     "and GUIDE = :c Group By GUIDB"),
      context);
  const QHash<QString, double> measureBase = SumByUnit(
      QStringLiteral("Select GUIDB,ifNull(Sum(JSDERGFHJ),0) as S From FinishWork_JSCSXM Where IsDel >= 0 and ProID = 1 "
                     "and IsType = 1 and GUIDE = :c Group By GUIDB"),
      context);
  for (auto it = measureBase.cbegin(); it != measureBase.cend(); ++it) base[it.key()] += it.value();

  // Total-price measures, the safety measure from its sub-items.
  QHash<QString, TPair> totalPrice, safety;
  {
    auto subItems = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_JSCSXM Where IsDel >= 0 and ProID = 2 and "
                                                         "IsType = 0 and GUIDE = :c and FYLB in ") +
                                              kSafetyCodes,
                                          Contract(context));
    subItems->SetUpdateTable(kMeasures);
    QHash<QString, QList<db::Bookmark>> subItemsOfUnit;
    for (subItems->First(); !subItems->Eof(); subItems->Next())
      subItemsOfUnit[Text(*subItems, "GUIDB")].push_back(subItems->GetBookmark());
    auto bills = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_JSCSXM Where IsDel >= 0 and ProID = 1 and IsType = 0 and GUIDE = :c"),
        Contract(context));
    bills->SetUpdateTable(kMeasures);
    for (bills->First(); !bills->Eof(); bills->Next()) {
      const QString unit = Text(*bills, "GUIDB");
      const double unitBase = RoundByFormat3(base.value(unit));
      bills->Edit();
      SetFloat(*bills, "FL", RoundByFormat4(Float(*bills, "FL")));
      SetFloat(*bills, "LC", RoundByFormat1(Float(*bills, "LC")));
      SetFloat(*bills, "JSGCL", RoundByFormat1(Float(*bills, "JSGCL")));
      CalcFinishZJCSRow(*bills, QStringLiteral("JSGCL"));
      SetFloat(*bills, "QFJSAMoney", unitBase);
      CalcFinishZJCSRow(*bills, QStringLiteral("QFJSAMoney"));
      CalcFinishZJCSRow(*bills, QStringLiteral("LC"));
      if (Text(*bills, "Name").contains(QStringLiteral("安全文明施工"))) {
        // Each safety measure sums the unit's sub-items afresh; one without sub-items keeps the
        // amount of its own rate, as the settlement window prices it.
        const QString safetyKey = unit + Text(*bills, "IsType");
        TPair& total = safety[safetyKey];
        total = TPair();
        const QList<db::Bookmark> unitSubItems = subItemsOfUnit.value(unit);
        for (db::Bookmark at : unitSubItems) {
          subItems->GotoBookmark(at);
          subItems->Edit();
          SetFloat(*subItems, "QFJSAMoney", unitBase);
          CalcFinishZJCSRow(*subItems, QStringLiteral("QFJSAMoney"));
          total.Add(Float(*subItems, "JSMoney"), Float(*subItems, "JSDERGFHJ"));
          subItems->Post();
        }
        if (unitSubItems.isEmpty()) {
          total.Add(Float(*bills, "JSMoney"), Float(*bills, "JSDERGFHJ"));
        } else {
          SetFloat(*bills, "JSMoney", total.money);
          SetFloat(*bills, "JSDERGFHJ", total.labour);
        }
      }
      Snapshot(snapshots, *bills);
      totalPrice[unit + Text(*bills, "IsType")].Add(Float(*bills, "JSMoney"), Float(*bills, "JSDERGFHJ"));
      AddAmounts(sums, Key(*bills, Text(*bills, "Parent")), ReadAmounts(*bills, columns));
      bills->Post();
    }
    calc::SaveRows(*bills);
    calc::SaveRows(*subItems);
  }

  // Rows below measures follow their bill row.
  {
    auto below = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_JSCSXM Where IsDel >= 0 and ProID > 1 and "
                                                      "GUIDE = :c and FYLB not in ") +
                                           kSafetyCodes,
                                       Contract(context));
    below->SetUpdateTable(kMeasures);
    for (below->First(); !below->Eof(); below->Next()) {
      QString parent = Text(*below, "Parent");
      if (Int(*below, "ProID") == 3) parent.chop(8);
      const auto bill = snapshots.constFind(Key(*below, parent));
      if (bill == snapshots.cend()) continue;
      below->Edit();
      SetFloat(*below, "JSGCL", bill->HTGCL == 0 ? 0 : RoundByFormat1(Float(*below, "HTGCL") / bill->HTGCL * bill->JSGCL));
      if (bill->IsType == 1)
        CalcFinishDJCSRow(*below, details.get(), QStringLiteral("JSGCL"));
      else
        CalcFinishZJCSRow(*below, QStringLiteral("JSGCL"));
      SetFloat(*below, "JSPrice",
               bill->YSHTDJ == 0 ? 0 : RoundByFormat2(Float(*below, "YSHTDJ") / bill->YSHTDJ * bill->JSPrice));
      if (bill->IsType == 0) {
        CalcFinishZJCSRow(*below, QStringLiteral("JSPrice"));
        CalcFinishZJCSRow(*below, QStringLiteral("LC"));
      }
      below->Post();
    }
    calc::SaveRows(*below);
  }
  details->SetFiltered(false);
  details->SetFilter(QString());
  calc::SaveRows(*details);
  details.reset();

  if (limited) {
    sums.clear();
    auto seeds = calc::OpenProjectRows(QStringLiteral("Select GUIDB,Parent,IsType,%1 From FinishWork_JSCSXM Where IsDel >= 0 "
                                                      "and ProID = 1 and GUIDE = :c Group By GUIDB,Parent,IsType")
                                           .arg(AmountSumColumns(columns)),
                                       Contract(context));
    for (seeds->First(); !seeds->Eof(); seeds->Next())
      AddAmounts(sums, Key(*seeds, Text(*seeds, "Parent")), ReadAmounts(*seeds, columns));
  }
  {
    auto divisions = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_JSCSXM Where IsDel >= 0 and ProID < 1 and GUIDE = :c Order By Level Desc"),
        Contract(context));
    divisions->SetUpdateTable(kMeasures);
    RollUpDivisions(*divisions, sums, columns, QStringLiteral("IsType"));
  }

  // Variables of the units: the key of both totals is GUIDB + IsType "0".
  for (auto it = units.cbegin(); it != units.cend(); ++it) {
    const QString key = it.key() + QLatin1Char('0');
    TSelfData unit = it.value();
    if (const auto total = totalPrice.constFind(key); total != totalPrice.cend()) {
      unit.JSMoney = total->money;
      Vars().SetFinishZJCSF(unit);
    }
    if (const auto total = safety.constFind(key); total != safety.cend()) {
      unit.JSMoney = total->money;
      Vars().SetFinishAQWMSGF(unit);
    }
  }
  auto unitPrice = calc::OpenProjectRows(
      QStringLiteral("Select GUIDB,ifNull(Sum(JSMoney),0) as JSMoney,ifNull(Sum(JSDERGFHJ),0) as JSDERGFHJ From "
                     "FinishWork_JSCSXM Where IsDel >= 0 and ProID = 1 and IsType = 1 and GUIDE = :c Group By GUIDB"),
      Contract(context));
  for (unitPrice->First(); !unitPrice->Eof(); unitPrice->Next()) {
    const auto unit = units.constFind(Text(*unitPrice, "GUIDB"));
    if (unit == units.cend()) continue;
    TSelfData unitContext = *unit;
    unitContext.JSMoney = RoundByFormat3(Float(*unitPrice, "JSMoney"));
    unitContext.DE_JSMoney = RoundByFormat3(Float(*unitPrice, "JSDERGFHJ"));
    Vars().SetFinishDJCSF(unitContext);
  }
}

void RecalcFinishQTXM(TSelfData context, const TFinishUnits& units, const TCalcCond& /*cond*/) {
  QHash<QString, double> headingSums;
  {
    auto bills = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_JSQTXM Where IsDel >= 0 and ProID = 1 and GUIDE = :c"), Contract(context));
    bills->SetUpdateTable(QStringLiteral("FinishWork_JSQTXM"));
    for (bills->First(); !bills->Eof(); bills->Next()) {
      bills->Edit();
      SetFloat(*bills, "JSGCL", RoundByFormat1(Float(*bills, "JSGCL")));
      CalcFinishQTXMRow(*bills, QStringLiteral("JSGCL"));
      SetFloat(*bills, "JSMoney", RoundByFormat3(Float(*bills, "JSMoney")));
      CalcFinishQTXMRow(*bills, QStringLiteral("JSMoney"));
      double& sum = headingSums[Text(*bills, "GUIDB") + Text(*bills, "Parent")];
      sum = RoundByFormat3(sum + Float(*bills, "JSMoney"));
      bills->Post();
    }
    calc::SaveRows(*bills);
  }
  // Deepest headings first, so a heading made after its sub-heading still receives it.
  auto headings = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_JSQTXM Where IsDel >= 0 and ProID < 1 and "
                                                       "GUIDE = :c Order By length(DataID) Desc, SID Desc"),
                                        Contract(context));
  headings->SetUpdateTable(QStringLiteral("FinishWork_JSQTXM"));
  for (headings->First(); !headings->Eof(); headings->Next()) {
    const QString unit = Text(*headings, "GUIDB");
    const auto own = headingSums.find(unit + Text(*headings, "DataID"));
    if (own == headingSums.end()) continue;
    headings->Edit();
    SetFloat(*headings, "JSMoney", RoundByFormat3(*own));
    headings->Post();
    headingSums.erase(own);
    double& parent = headingSums[unit + Text(*headings, "Parent")];
    parent = RoundByFormat3(parent + Float(*headings, "JSMoney"));
  }
  using TSetter = void (TGSListValue::*)(const TSelfData&);
  static const TSetter kSetters[] = {&TGSListValue::SetFinishZLJE, &TGSListValue::SetFinishZYGCZG,
                                     &TGSListValue::SetFinishJRG,  &TGSListValue::SetFinishZCBFWF,
                                     &TGSListValue::SetFinishSPF,  &TGSListValue::SetFinishQTXMF};
  QHash<QString, double> categoryTotals;
  for (headings->First(); !headings->Eof(); headings->Next()) {
    const int kind = Int(*headings, "IsType");
    if (kind < 1 || kind > 6) continue;
    const QString unitKey = Text(*headings, "GUIDB");
    const auto unit = units.constFind(unitKey);
    if (unit != units.cend()) {
      TSelfData unitContext = *unit;
      unitContext.JSMoney = Float(*headings, "JSMoney");
      (Vars().*kSetters[kind - 1])(unitContext);
    }
    categoryTotals[unitKey] += Float(*headings, "JSMoney");
  }
  calc::SaveRows(*headings);
  for (auto it = units.cbegin(); it != units.cend(); ++it) {
    TSelfData unitContext = it.value();
    unitContext.JSMoney = categoryTotals.value(it.key());
    Vars().SetFinishQTXMHJ(unitContext);
  }
}
