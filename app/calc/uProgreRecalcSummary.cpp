// The other items, the resource summary and the unit fee summaries of one period of one contract.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Numbers.h"

#include <QHash>
#include <QSet>
#include <array>

using namespace progre;

namespace {

// The five money columns of other items and the context fields they go to.
constexpr std::array<const char*, 5> kOtherMoney = {"SBMoney", "SDHJ", "LJMoney", "SYMoney", "SHCEHJC"};
using TOtherMoney = std::array<double, 5>;

// The positions follow kOtherMoney, and PutOtherMoney relies on the same order.
TOtherMoney ReadOtherMoney(const db::DataSet& row) {
  TOtherMoney money{};
  for (size_t i = 0; i < kOtherMoney.size(); ++i) money[i] = Float(row, kOtherMoney[i]);
  return money;
}

// A missing key starts from zeros. With rounded set, the running sum is rounded after every
// addition, not once at the end.
void AddOtherMoney(QHash<QString, TOtherMoney>& sums, const QString& key, const TOtherMoney& money, bool rounded) {
  auto it = sums.find(key);
  if (it == sums.end()) it = sums.insert(key, TOtherMoney{});
  for (size_t i = 0; i < money.size(); ++i)
    (*it)[i] = rounded ? RoundByFormat3((*it)[i] + money[i]) : (*it)[i] + money[i];
}

// Binds by position, so a change to the order of kOtherMoney must be repeated here. Two names
// differ between row and context: SDHJ goes to SDMoney and SHCEHJC to ChaJiaMoney.
void PutOtherMoney(TSelfData& context, const TOtherMoney& money) {
  context.SBMoney = money[0];
  context.SDMoney = money[1];
  context.LJMoney = money[2];
  context.SYMoney = money[3];
  context.ChaJiaMoney = money[4];
}

db::Params PeriodParams(const TSelfData& context) {
  return {{QStringLiteral("p"), context.Period}, {QStringLiteral("c"), context.HTGUID}};
}

// The setter of each section kind 1 to 6.
void SetOtherItemKind(int kind, const TSelfData& context) {
  TGSListValue& vars = Vars();
  switch (kind) {
    case 1: vars.SetProgreZLJE(context); break;
    case 2: vars.SetProgreZYGCZG(context); break;
    case 3: vars.SetProgreJRG(context); break;
    case 4: vars.SetProgreZCBFWF(context); break;
    case 5: vars.SetProgreSPF(context); break;
    case 6: vars.SetProgreQTXMF(context); break;
    default: break;
  }
}

// Both sides of the match, the grouped sums and the summary rows, must build their keys here, or
// they will not find each other.
QString ResourceKey(const QString& unit, const QString& name, const QString& measureUnit) {
  return unit + QLatin1Char('\x1f') + name + QLatin1Char('\x1f') + measureUnit;
}

// Groups by the same three columns that form the key. The table name is quoted into the text
// because SQL cannot bind an identifier, and SDHJ is read under the alias SDMoney.
QHash<QString, TResourceSums> ResourceSums(const QString& table, const TSelfData& context) {
  auto query = calc::OpenProjectRows(QStringLiteral("SELECT GUIDB,ifNull(Sum(ifNull(SBL,0.0)),0.0) as SBL,ifNull(Sum(ifNull(SBMoney,0.0)),"
                                        "0.0) as SBMoney,ifNull(Sum(ifNull(SDL,0.0)),0.0) as SDL,ifNull(Sum(ifNull(SDHJ,0.0)),"
                                        "0.0) as SDMoney,Name,Unit FROM %1 WHERE IsDel>=0 and ProID=3 and Period = :p and "
                                        "GUIDE = :c GROUP BY GUIDB,Name,Unit")
                             .arg(db::QuoteIdentifier(table)),
                         PeriodParams(context));
  QHash<QString, TResourceSums> sums;
  for (query->First(); !query->Eof(); query->Next())
    sums.insert(ResourceKey(Text(*query, "GUIDB"), Text(*query, "Name"), Text(*query, "Unit")),
                {Float(*query, "SBL"), Float(*query, "SBMoney"), Float(*query, "SDL"), Float(*query, "SDMoney")});
  return sums;
}

// One share of the bill's resource sums; each key once per call.
TResourceSums TakeShare(const QHash<QString, TResourceSums>& sums, QSet<QString>& used, const QString& key) {
  // Guards against double counting. If two summary rows have the same unit, name and measuring
  // unit and the bill holds 50, the first takes 50 and the second gets zeros, so the total stays
  // 50. An unknown key gives zeros as well.
  const auto sum = sums.constFind(key);
  if (sum == sums.cend() || used.contains(key)) return {};
  used.insert(key);
  return *sum;
}

}  // namespace

// Works upwards in four steps: items are calculated and summed by parent, sections take those sums
// and pass them on, sections of kinds 1 to 6 set their variables, and each unit gets its overall
// total. The mode in the condition plays no part, so all items are recalculated.
void RecalcProgreQTXM(TSelfData context, const TCalcCond& /*cond*/, const TProgreUnits& units,
                      TProgreRecalcMarks& marks) {
  QHash<QString, TOtherMoney> sections;
  {
    auto items = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNQTXM WHERE IsDel>=0 and ProID = 1 and Period = :p and "
                                          "GUIDE = :c"),
                           PeriodParams(context));
    if (!items->IsEmpty()) {
      marks.QTXMDone = true;
      for (items->First(); !items->Eof(); items->Next()) {
        CalcProgreQTXMRow(*items, QStringLiteral("SBBLTag"));
        CalcProgreQTXMRow(*items, QStringLiteral("SDBLTag"));
        const QString unit = Text(*items, "GUIDB");
        marks.ChangedUnits.insert(unit);
        AddOtherMoney(sections, unit + Text(*items, "Parent"), ReadOtherMoney(*items), true);
      }
      calc::SaveRows(*items);
    }
  }

  // Deepest sections first, so a section sees its sub-sections whatever order they were made in.
  auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNQTXM WHERE IsDel>=0 and ProID < 1 and Period = :p and "
                                       "GUIDE = :c ORDER BY length(DataID) DESC, SID DESC"),
                        PeriodParams(context));
  QHash<QString, QHash<int, TOtherMoney>> kindSums;  // unit -> kind -> sum
  if (!rows->IsEmpty()) {
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const QString unit = Text(*rows, "GUIDB");
      const auto own = sections.find(unit + Text(*rows, "DataID"));
      // A section that nothing was added to keeps its stored money and passes nothing to its
      // parent.
      if (own == sections.end()) continue;
      rows->Edit();
      // Copied before the entry is erased, because the iterator is no longer valid after that and
      // the money is still needed for the parent.
      TOtherMoney money = *own;
      for (size_t i = 0; i < money.size(); ++i) {
        money[i] = RoundByFormat3(money[i]);
        SetFloat(*rows, kOtherMoney[i], money[i]);
      }
      sections.erase(own);
      AddOtherMoney(sections, unit + Text(*rows, "Parent"), money, true);
    }
    // A second pass, because the kinds need the final section money, which the first pass has just
    // put into the rows.
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const int kind = Int(*rows, "IsType");
      // Sections of another kind, such as 0, set no variable and stay out of the unit total. This
      // keeps a parent section outside the six kinds from being counted on top of its children.
      if (kind < 1 || kind > 6) continue;
      const QString unit = Text(*rows, "GUIDB");
      const TOtherMoney money = ReadOtherMoney(*rows);
      const auto unitContext = units.constFind(unit);
      if (unitContext != units.cend()) {
        TSelfData kindContext = *unitContext;
        PutOtherMoney(kindContext, money);
        SetOtherItemKind(kind, kindContext);
      }
      auto& sums = kindSums[unit];
      auto sum = sums.find(kind);
      if (sum == sums.end()) sum = sums.insert(kind, TOtherMoney{});
      // Several sections of one kind in a unit add up here. This sum is kept even for a unit that
      // has no context.
      for (size_t i = 0; i < money.size(); ++i) (*sum)[i] += money[i];
    }
    calc::SaveRows(*rows);
  }

  // Every unit gets its total, 0 when it has no other items.
  for (auto unit = units.cbegin(); unit != units.cend(); ++unit) {
    // A unit missing from kindSums yields an empty hash, so the loop adds nothing and the setter
    // receives zeros instead of being skipped.
    TOtherMoney total{};
    for (const TOtherMoney& kind : kindSums.value(unit.key()))
      for (size_t i = 0; i < total.size(); ++i) total[i] += kind[i];
    TSelfData unitContext = unit.value();
    PutOtherMoney(unitContext, total);
    Vars().SetProgreQTXMHJ(unitContext);
  }
}

// Spreads the resource sums of the bill and of the measures over the summary rows, then sets the
// employer-supplied money per unit. The measure part is read from ProgreHTNCSXM, whose lower rows
// RecalcProgreCSXM writes, so that recalculation has to come first.
void RecalcProgreGLJHZ(TSelfData context, const TCalcCond& /*cond*/, const TProgreUnits& units,
                       TProgreRecalcMarks& marks) {
  auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNGLJHZ WHERE IsDel>=0 and Period = :p and GUIDE = :c"),
                        PeriodParams(context));
  if (rows->IsEmpty()) return;
  QString partName;
  // Without a part table for the contract, the bill side is empty and the rows carry measure
  // quantities only.
  const QHash<QString, TResourceSums> billSums =
      GetPartTableName(0, context.HTGUID, 0, partName) ? ResourceSums(partName, context) : QHash<QString, TResourceSums>{};
  const QHash<QString, TResourceSums> measureSums = ResourceSums(QStringLiteral("ProgreHTNCSXM"), context);
  marks.GLJHZDone = true;

  // One set per source, because the same key may be taken once from the bill and once from the
  // measures.
  QSet<QString> usedBill, usedMeasure;
  QMap<QString, std::pair<double, double>> employerSupplied;  // unit -> declared, approved
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const QString unit = Text(*rows, "GUIDB");
    // The summary keeps name and specification apart, while the sums are keyed by one name.
    // "Cement" with specification "42.5" is looked up as "Cement 42.5".
    const QString key = ResourceKey(unit, ResourceRowName(Text(*rows, "Name"), Text(*rows, "GGXH")), Text(*rows, "Unit"));
    rows->Edit();
    PutResourceSums(*rows, TakeShare(billSums, usedBill, key), TakeShare(measureSums, usedMeasure, key));
    marks.ChangedUnits.insert(unit);
    // Creates the entry even if the row is not employer-supplied, so a unit whose rows include
    // none still gets its variable set, to 0.
    auto& sums = employerSupplied[unit];
    if (Int(*rows, "IsJGCL") == 1) {
      sums.first += Float(*rows, "SBMoney");
      sums.second += Float(*rows, "SDHJ");
    }
  }
  calc::SaveRows(*rows);

  for (auto unit = employerSupplied.cbegin(); unit != employerSupplied.cend(); ++unit) {
    const auto unitContext = units.constFind(unit.key());
    if (unitContext == units.cend()) continue;
    TSelfData supplied = *unitContext;
    supplied.SBMoney = unit.value().first;
    supplied.SDMoney = unit.value().second;
    Vars().SetProgreJGCLF(supplied);
  }
}

// Recalculates the fee rows of the changed units, carries their money into FYHZ and then hands the
// new total on. It must run after the steps that fill marks.ChangedUnits, since a unit missing
// there is skipped.
void RecalcProgreHTNFYHZ(TSelfData context, const TCalcCond& cond, const TProgreUnits& units,
                         TProgreRecalcMarks& marks) {
  auto fees = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNFYHZ where Period = :p and GUIDE = :c and IsDel=0 "
                                       "Order by OrderA"),
                        PeriodParams(context));
  marks.FYHZDone = true;
  // Done before a filter is set, so that it reaches the rates of all units.
  if (cond.IsType == modAll)
    for (fees->First(); !fees->Eof(); fees->Next()) {
      fees->Edit();
      SetFloat(*fees, "FL", RoundByFormat4(Float(*fees, "FL")));
    }

  // Gives the closing RecalcProgreJDFYHZ call a usable context even if no unit is handled.
  TSelfData last = context;
  QList<TSelfData> handled;
  for (auto unit = units.cbegin(); unit != units.cend(); ++unit) {
    if (!marks.ChangedUnits.contains(unit.key())) continue;
    // Narrows the one open set to the rows of this unit, so that both the calculation and the
    // search for the label stay inside it.
    fees->SetFilter(QStringLiteral("GUIDB = ") + rtl::QuotedStr(unit.key()));
    fees->SetFiltered(true);
    Vars().CalcProgreFeeRows(context.NavBarTreeGUIDA, unit.key(), *fees);
    // The row labelled 1001 supplies the unit's money. Without it the unit sets no variables, is
    // not rolled up and is missing from handled.
    if (!fees->Locate(QStringLiteral("Label"), QStringLiteral("1001"))) continue;
    TSelfData unitContext = unit.value();
    unitContext.SBMoney = Float(*fees, "SBMoney");
    unitContext.SDMoney = Float(*fees, "SDMoney");
    unitContext.LJMoney = Float(*fees, "LJMoney");
    unitContext.SYMoney = Float(*fees, "SYMoney");
    unitContext.HTMoney = Float(*fees, "YSMoney");
    Vars().SetProgreFYHZ(unitContext);
    RollUpFYHZ(1, QStringLiteral("GUIDB"), context.NavBarTreeGUIDA, unit.key());
    last = unitContext;
    handled.append(unitContext);
  }
  // Lifts the last unit's filter before the set is saved.
  fees->SetFiltered(false);

  // Read after the loop, because the rows under Parent '0' hold the new sums only once the units
  // have been rolled up.
  const double total = dmData()
                           .ConJS
                           .ScalarValue(QStringLiteral("Select ifNull(sum(SDMoney),0.0) From FYHZ Where IsDel >= 0 and "
                                                       "IsType = 1 and Parent = '0' and GUIDB = :n"),
                                        {{QStringLiteral("n"), context.NavBarTreeGUIDA}})
                           .toDouble();
  // Each handled unit is synchronised with the same overall total; with none handled, the call
  // falls back to the period's context.
  SyncUnitOutputs(handled, context, total, &TGSListValue::SyncDWGCPayment0);
  RecalcProgreJDFYHZ(last, 1, 0);
  calc::SaveRows(*fees);
}
