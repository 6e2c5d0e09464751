// The resource summary, the fee summaries of the unit projects and the labour adjustment rows of
// one contract's settlement.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRecalcTools.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"

#include <QSet>

using namespace finish;
using progre::Float;
using progre::Int;
using progre::SetFloat;
using progre::Text;

namespace {

db::Params Contract(const TSelfData& context) { return {{QStringLiteral("c"), context.HTGUID}}; }

QString Quoted(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

struct TResourceSum {
  double quantity = 0, money = 0;
};

// Resource lines of a sheet by (GUIDB, Name, Unit); the first group of a key wins.
QHash<QString, TResourceSum> ResourceSums(const QString& table, const QString& moneyColumn, const TSelfData& context) {
  auto rows = calc::OpenProjectRows(QStringLiteral("Select GUIDB,Code,Name,Unit,ifNull(Sum(JSGCL),0) as Q,ifNull(Sum(%1),0) "
                                                   "as M From %2 Where IsDel >= 0 and ProID = 3 and GUIDE = :c Group By "
                                                   "GUIDB,Code,Name,Unit")
                                        .arg(moneyColumn, table),
                                    Contract(context));
  QHash<QString, TResourceSum> sums;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const QString key = Text(*rows, "GUIDB") + QChar(1) + Text(*rows, "Name") + QChar(1) + Text(*rows, "Unit");
    if (!sums.contains(key)) sums.insert(key, {Float(*rows, "Q"), Float(*rows, "M")});
  }
  return sums;
}

}  // namespace

void RecalcFinishGLJHZ(TSelfData context, const TFinishUnits& units, const TCalcCond& /*cond*/) {
  auto rows = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_JSGLJHZ Where IsDel >= 0 and GUIDE = :c"),
                                    Contract(context));
  rows->SetUpdateTable(QStringLiteral("FinishWork_JSGLJHZ"));
  if (rows->IsEmpty()) return;
  const auto items = ResourceSums(QStringLiteral("FinishWork_JSFBFX"), QStringLiteral("JSHJ"), context);
  const auto measures = ResourceSums(QStringLiteral("FinishWork_JSCSXM"), QStringLiteral("JSMoney"), context);
  QHash<QString, double> ownerSupplied;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const QString unit = Text(*rows, "GUIDB");
    QString name = Text(*rows, "Name");
    const QString model = Text(*rows, "GGXH").trimmed();
    if (!model.isEmpty()) name += QLatin1Char(' ') + model;
    const QString key = unit + QChar(1) + name + QChar(1) + Text(*rows, "Unit");
    rows->Edit();
    if (const auto sum = items.constFind(key); sum != items.cend()) {
      SetFloat(*rows, "SL_FB", RoundByFormat1(sum->quantity));
      SetFloat(*rows, "JSMoney_FB", RoundByFormat3(sum->money));
    }
    if (const auto sum = measures.constFind(key); sum != measures.cend()) {
      SetFloat(*rows, "SL_CS", RoundByFormat1(sum->quantity));
      SetFloat(*rows, "JSMoney_CS", RoundByFormat3(sum->money));
    }
    SetFloat(*rows, "SL", RoundByFormat1(Float(*rows, "SL_FB") + Float(*rows, "SL_CS")));
    SetFloat(*rows, "JSMoney", RoundByFormat3(Float(*rows, "TJ_HT") * Float(*rows, "SL")));
    CalcFinishGLJHZRow(*rows, QStringLiteral("JSMoney"));
    double& total = ownerSupplied[unit];
    if (Int(*rows, "IsJGCL") == 1) total += Float(*rows, "JSMoney");
    rows->Post();
  }
  calc::SaveRows(*rows);
  for (auto it = ownerSupplied.cbegin(); it != ownerSupplied.cend(); ++it) {
    const auto unit = units.constFind(it.key());
    if (unit == units.cend()) continue;
    TSelfData unitContext = *unit;
    unitContext.JSMoney = it.value();
    Vars().SetFinishJGCLF(unitContext);
  }
}

void RecalcFinishFeeSummary(TSelfData context, const TFinishUnits& units, const TCalcCond& /*cond*/) {
  auto fees = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_JSHYHZ Where IsDel = 0 and GUIDE = :c Order By OrderA"), Contract(context));
  fees->SetUpdateTable(QStringLiteral("FinishWork_JSHYHZ"));
  QHash<QString, db::Bookmark> totalRows;  // the unit's "1001" line
  for (fees->First(); !fees->Eof(); fees->Next()) {
    fees->Edit();
    SetFloat(*fees, "FL", RoundByFormat4(Float(*fees, "FL")));
    fees->Post();
    if (Text(*fees, "Label") == QLatin1String("1001") && !totalRows.contains(Text(*fees, "GUIDB")))
      totalRows.insert(Text(*fees, "GUIDB"), fees->GetBookmark());
  }
  for (auto it = units.cbegin(); it != units.cend(); ++it) {
    TSelfData unit = it.value();
    fees->SetFilter(QStringLiteral(" GUIDB=") + Quoted(unit.TreeGUIDA));
    fees->SetFiltered(true);
    Vars().GetJGJSValue(unit, *fees);
    const auto total = totalRows.constFind(unit.TreeGUIDA);
    if (total == totalRows.cend() || !fees->GotoBookmark(*total)) continue;
    unit.SDMoney = RoundByFormat3(Float(*fees, "JSMoney"));
    Vars().SetFinishFYHZ(unit);
    progre::RollUpFYHZ(3, QStringLiteral("GUIDB"), unit.NavBarTreeGUIDA, unit.TreeGUIDA);
  }
  fees->SetFiltered(false);
  fees->SetFilter(QString());
  calc::SaveRows(*fees);
  const double total = calc::ProjectScalar(QStringLiteral("Select ifNull(Sum(SDMoney),0) From FYHZ Where IsDel >= 0 and "
                                                          "IsType = 3 and GUIDB = :n and Parent = '0'"),
                                           {{QStringLiteral("n"), context.NavBarTreeGUIDA}})
                           .toDouble();
  SetFinishFYMXAmount(context, fylBill, RoundByFormat3(total));
}

void RecalcFinishRGFTC(TSelfData context, const TFinishUnits& units, const TCalcCond& /*cond*/) {
  // The labour rows take the settled quantity and quota labour of the item they adjust.
  dmData().ConJS.Execute(
      QStringLiteral("Update FinishWork_RGFTC Set "
                     "JSGCL = (Select f.JSGCL From FinishWork_JSFBFX f Where f.IsDel = 0 and f.GUIDE = :c and "
                     "f.GUIDC = FinishWork_RGFTC.GUIDC Order By f.SID Limit 1), "
                     "JSDERGFHJ = (Select f.JSDERGFHJ From FinishWork_JSFBFX f Where f.IsDel = 0 and f.GUIDE = :c and "
                     "f.GUIDC = FinishWork_RGFTC.GUIDC Order By f.SID Limit 1) "
                     "Where IsDel = 0 and GUIDE = :c and Exists (Select 1 From FinishWork_JSFBFX f Where f.IsDel = 0 and "
                     "f.GUIDE = :c and f.GUIDC = FinishWork_RGFTC.GUIDC)"),
      Contract(context));

  struct TStageSum {
    double quantity = 0, share = 0, difference = 0;
  };
  QHash<QString, TStageSum> stageSums;
  {
    auto stages = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_RGFTC Where IsDel >= 0 and IsType = 1 and GUIDE = :c"), Contract(context));
    stages->SetUpdateTable(QStringLiteral("FinishWork_RGFTC"));
    for (stages->First(); !stages->Eof(); stages->Next()) {
      stages->Edit();
      for (const char* column : {"JSGCL", "ZBSL"}) SetFloat(*stages, column, RoundByFormat1(Float(*stages, column)));
      SetFloat(*stages, "JSDERGFHJ", RoundByFormat3(Float(*stages, "JSDERGFHJ")));
      for (const char* column : {"RGFXS_JQ", "RGFXS_TZQ"}) SetFloat(*stages, column, RoundByFormat4(Float(*stages, column)));
      CalcFinishRGFTCRow(*stages, QStringLiteral("ZBSL"));
      TStageSum& sum = stageSums[Text(*stages, "GUIDE") + Text(*stages, "GUIDC")];
      sum.quantity += Float(*stages, "ZBSL");
      sum.share += Float(*stages, "ZBXS");
      sum.difference += Float(*stages, "JCHJ");
      stages->Post();
    }
    calc::SaveRows(*stages);
  }
  QHash<QString, double> unitTotals;
  {
    auto labour = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_RGFTC Where IsDel >= 0 and IsType = 0 and GUIDE = :c"), Contract(context));
    labour->SetUpdateTable(QStringLiteral("FinishWork_RGFTC"));
    for (labour->First(); !labour->Eof(); labour->Next()) {
      labour->Edit();
      SetFloat(*labour, "JSGCL", RoundByFormat1(Float(*labour, "JSGCL")));
      SetFloat(*labour, "JSDERGFHJ", RoundByFormat3(Float(*labour, "JSDERGFHJ")));
      SetFloat(*labour, "JSGCL_Label", RoundByFormat1(Float(*labour, "JSGCL")));
      SetFloat(*labour, "JSDERGFHJ_Label", RoundByFormat3(Float(*labour, "JSDERGFHJ")));
      if (const auto sum = stageSums.constFind(Text(*labour, "GUIDE") + Text(*labour, "GUIDC")); sum != stageSums.cend()) {
        SetFloat(*labour, "ZBSL", RoundByFormat1(sum->quantity));
        SetFloat(*labour, "ZBXS", RoundByFormat4(sum->share));
        SetFloat(*labour, "JCHJ", RoundByFormat3(sum->difference));
      }
      unitTotals[Text(*labour, "GUIDB")] += Float(*labour, "JCHJ");
      labour->Post();
    }
    calc::SaveRows(*labour);
  }
  for (auto it = unitTotals.cbegin(); it != unitTotals.cend(); ++it) {
    const auto unit = units.constFind(it.key());
    if (unit == units.cend()) continue;
    TSelfData unitContext = *unit;
    unitContext.JSMoney = it.value();
    Vars().SetFinishTCHJ(unitContext);
  }
}
