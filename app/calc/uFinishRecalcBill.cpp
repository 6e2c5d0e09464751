// The itemised-works sheet of one contract: bill rows, the rows below them, the divisions and the
// unit totals.
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRecalcTools.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Numbers.h"

using namespace finish;

namespace {

const QString kTable = QStringLiteral("FinishWork_JSFBFX");

// What a row below a bill row takes over from it.
struct TBillSnapshot {
  double YSGCL = 0, JSGCL = 0, FXWZHDJ = 0, YSHTDJ = 0;
  int FXWPriceTag = 0;
};

const QStringList kBelowColumns = {"JSGCL",  "PC",    "IsTZ",  "FXNZHDJ",    "FXNGCL",     "FXNHJ",
                                   "FXWZHDJ", "FXWGCL", "FXWHJ", "YSHJ",       "JSHJ",       "ZJHJ",
                                   "PCL",    "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ", "FXWPriceTag"};

bool StampLimited(GModType mode) { return mode == modDERGJP || mode == modJGCLCZ || mode == modJGGCLEnd; }

db::Params Contract(const TSelfData& context) { return {{QStringLiteral("c"), context.HTGUID}}; }

}  // namespace

void RecalcFinishFBFX(TSelfData context, const TFinishUnits& units, const TCalcCond& cond) {
  using progre::Float;
  using progre::Int;
  using progre::SetFloat;
  using progre::Text;
  const auto columns = AmountColumns(QStringLiteral("JSHJ"));
  const bool limited = StampLimited(cond.IsType);
  db::Params params = Contract(context);
  const QString limit = StampLimit(limited, cond, params);
  auto bills = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_JSFBFX Where IsDel >= 0 and ProID = 1 and GUIDE = :c") + limit, params);
  bills->SetUpdateTable(kTable);
  if (bills->IsEmpty()) return;
  auto details = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where IsDel >= 0 and GUIDE = :c"), Contract(context));
  details->SetUpdateTable(QStringLiteral("FinishWork_JSFBFX_FXW"));

  QHash<QString, TBillSnapshot> snapshots;
  QHash<QString, TAmounts> sums;
  for (bills->First(); !bills->Eof(); bills->Next()) {
    bills->Edit();
    bills->FieldByName(QStringLiteral("FXXS"))
        .SetAsString(rtl::FloatToStr(StrRoundByFormat4(Text(*bills, "FXXS"))));
    SetFloat(*bills, "JSGCL", RoundByFormat1(Float(*bills, "JSGCL")));
    CalcFinishFBFXRow(*bills, details.get(), QStringLiteral("JSGCL"));
    SetFloat(*bills, "FXWZHDJ", RoundByFormat2(Float(*bills, "FXWZHDJ")));
    CalcFinishFBFXRow(*bills, details.get(), QStringLiteral("FXWZHDJ"));
    const QString unit = Text(*bills, "GUIDB");
    const QString key = unit + Text(*bills, "DataID");
    if (!snapshots.contains(key))
      snapshots.insert(key, {Float(*bills, "YSGCL"), RoundByFormat1(Float(*bills, "JSGCL")),
                             RoundByFormat1(Float(*bills, "FXWZHDJ")), RoundByFormat4(Float(*bills, "YSHTDJ")),
                             Int(*bills, "FXWPriceTag")});
    AddAmounts(sums, unit + Text(*bills, "Parent"), ReadAmounts(*bills, columns));
    bills->Post();
  }
  calc::SaveRows(*bills);
  bills.reset();
  details->SetFiltered(false);
  details->SetFilter(QString());
  calc::SaveRows(*details);
  details.reset();

  {
    auto below = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_JSFBFX Where IsDel >= 0 and ProID > 1 and GUIDE = :c"), Contract(context));
    progre::TBelowRowWriter writer(kTable, kBelowColumns);
    for (below->First(); !below->Eof(); below->Next()) {
      QString parent = Text(*below, "Parent");
      if (Int(*below, "ProID") == 3) parent.chop(8);
      const auto bill = snapshots.constFind(Text(*below, "GUIDB") + parent);
      if (bill == snapshots.cend()) continue;
      below->Edit();
      below->FieldByName(QStringLiteral("FXWPriceTag")).SetAsInteger(bill->FXWPriceTag);
      SetFloat(*below, "JSGCL",
               bill->YSGCL == 0 ? 0 : RoundByFormat1(Float(*below, "YSGCL") / bill->YSGCL * bill->JSGCL));
      CalcFinishFBFXRow(*below, nullptr, QStringLiteral("JSGCL"));
      SetFloat(*below, "FXWZHDJ",
               bill->YSHTDJ * bill->FXWZHDJ == 0
                   ? 0
                   : RoundByFormat3(Float(*below, "YSHTDJ") / bill->YSHTDJ * bill->FXWZHDJ));
      CalcFinishFBFXRow(*below, nullptr, QStringLiteral("FXWZHDJ"));
      writer.Write(*below, cond.UpdateA);
      below->Post();
    }
    below->CommitUpdates();
  }

  if (limited) {
    sums.clear();
    auto seeds = calc::OpenProjectRows(QStringLiteral("Select GUIDB,Parent,%1 From FinishWork_JSFBFX Where IsDel >= 0 and "
                                                      "ProID = 1 and GUIDE = :c Group By GUIDB,Parent")
                                           .arg(AmountSumColumns(columns)),
                                       Contract(context));
    for (seeds->First(); !seeds->Eof(); seeds->Next())
      AddAmounts(sums, Text(*seeds, "GUIDB") + Text(*seeds, "Parent"), ReadAmounts(*seeds, columns));
  }
  {
    auto divisions = calc::OpenProjectRows(
        QStringLiteral("Select * From FinishWork_JSFBFX Where IsDel >= 0 and ProID < 1 and GUIDE = :c Order By Level Desc"),
        Contract(context));
    divisions->SetUpdateTable(kTable);
    RollUpDivisions(*divisions, sums, columns, QString());
  }

  auto totals = calc::OpenProjectRows(QStringLiteral("Select GUIDB,ifNull(Sum(JSHJ),0) as JSHJ,ifNull(Sum(JSDERGFHJ),0) as "
                                                     "JSDERGFHJ From FinishWork_JSFBFX Where IsDel >= 0 and ProID = 1 and "
                                                     "GUIDE = :c Group By GUIDB"),
                                      Contract(context));
  for (totals->First(); !totals->Eof(); totals->Next()) {
    const auto unit = units.constFind(Text(*totals, "GUIDB"));
    if (unit == units.cend()) continue;
    TSelfData unitContext = *unit;
    unitContext.JSMoney = RoundByFormat3(Float(*totals, "JSHJ"));
    unitContext.DE_JSMoney = RoundByFormat3(Float(*totals, "JSDERGFHJ"));
    Vars().SetFinishFBFXGCF(unitContext);
  }
}
