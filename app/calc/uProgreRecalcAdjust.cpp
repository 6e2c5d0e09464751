// The labour and material price adjustments of one period with their fee rows, the fee-summary
// tree and the adjustment variables.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Numbers.h"

#include <QHash>
#include <QMap>

using namespace progre;

namespace {

// Recomputes the labour and the material price adjustment of a period in two steps each, and the
// row step has to run before the fee step. The row step refreshes the adjustment rows from
// approved quantities, recalculates them and hands the resulting sums to the shared variables
// through SetProgreTCHJ. The fee step rounds the taxes, lets CalcFeeRows compute the fee rows and
// stores their total up the fee-summary tree with StoreAdjustFeeTotal. Labour works on all units
// of a period at once, material on a single group node per call.
const QString kFeeTotalLabel = QStringLiteral("合计");

// The separator after each part keeps different keys apart: "1","23" and "12","3" would both read
// "123" without it.
QString Key(std::initializer_list<QString> parts) {
  QString key;
  for (const QString& part : parts) key += part + QLatin1Char('\x1f');
  return key;
}

// Changes only the rows in memory; both callers run it before CalcFeeRows and save afterwards.
void RoundTaxes(db::DataSet& fees) {
  for (fees.First(); !fees.Eof(); fees.Next()) {
    fees.Edit();
    SetFloat(fees, "Tax", RoundByFormat4(Float(fees, "Tax")));
  }
}

}  // namespace

bool StoreAdjustFeeTotal(db::DataSet& fees, TSelfData context, int kind, const QString& sheetColumn) {
  if (!fees.Locate(QStringLiteral("Label"), kFeeTotalLabel)) return false;
  // The context is a copy, so amount and stamp don't reach the caller. The fee steps therefore
  // read the sheet's total back with FYHZTopTotal.
  context.SBMoney = Float(fees, "Money");
  StampUpdateA(context);
  // The node's own money is stored before the roll-up, which has to start from the new figure.
  Vars().SetFYHZApproved(context, context.Period, kind);
  RollUpFYHZ(kind, sheetColumn, context.NavBarTreeGUIDA, context.TreeGUIDA);
  return true;
}

// Works upwards in three stages: detail rows (IsType 1) take the bill's approved figures, summary
// rows (IsType 0) take the sums of their details, and the sums per unit go to the variables.
void RecalcProgreRGFTC(TSelfData context, const TCalcCond& /*cond*/) {
  const db::Params period{{QStringLiteral("p"), context.Period}, {QStringLiteral("c"), context.HTGUID}};
  auto details = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreRGFTC where IsDel >= 0 and IsType = 1 and "
                                                      "Period = :p and GUIDE = :c"),
                                       period);
  // The approved figures of every bill item of the contract, all periods; the first row of a key wins.
  QHash<QString, std::pair<double, double>> approved;
  // Without a bill table the lookup stays empty, and the details are recalculated from the figures
  // they already hold.
  QString partName;
  if (GetPartTableName(0, context.HTGUID, 0, partName)) {
    auto items = calc::OpenProjectRows(QStringLiteral("SELECT GUIDB,GUIDC,Period,SDL,SD_DERGFMoney from %1 WHERE IsDel=0 "
                                                      "and ProID = 1 and GUIDE = :c ORDER BY SID")
                                           .arg(db::QuoteIdentifier(partName)),
                                       {{QStringLiteral("c"), context.HTGUID}});
    for (items->First(); !items->Eof(); items->Next()) {
      const QString key = Key({Text(*items, "GUIDB"), Text(*items, "GUIDC"), Text(*items, "Period")});
      // Rows come in SID order, so of several rows with one key the lowest SID supplies the
      // figures.
      if (!approved.contains(key)) approved.insert(key, {Float(*items, "SDL"), Float(*items, "SD_DERGFMoney")});
    }
  }

  QHash<QString, std::pair<double, double>> sums;  // summary DataID + unit -> quantity, amount
  for (details->First(); !details->Eof(); details->Next()) {
    details->Edit();
    // The detail's MID is matched with the bill row's Period, so a detail can draw on the bill of
    // a period other than the one being recalculated.
    const auto item = approved.constFind(Key({Text(*details, "GUIDB"), Text(*details, "GUIDC"), Text(*details, "MID")}));
    if (item != approved.cend()) {
      SetFloat(*details, "JSGCL", item->first);
      SetFloat(*details, "OriDERGF", item->second);
    }
    // Details without a bill row pass through here too: they keep their stored figures, but
    // rounded.
    SetFloat(*details, "JSGCL", RoundByFormat1(Float(*details, "JSGCL")));
    SetFloat(*details, "OriDERGF", RoundByFormat3(Float(*details, "OriDERGF")));
    CalcProgreRGFTCRow(*details, QStringLiteral("JSGCL"));
    // A detail's Parent is the DataID of its summary row. Two details of one unit under Parent "7"
    // with JSGCL 10 and 5.5 give that summary 15.5.
    auto& sum = sums[Text(*details, "Parent") + Text(*details, "GUIDB")];
    sum.first += Float(*details, "JSGCL");
    sum.second += Float(*details, "JCHJ");
  }
  calc::SaveRows(*details);
  details.reset();

  auto summaries = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreRGFTC where IsDel >= 0 and Period = :p and "
                                                        "IsType = 0 and GUIDE = :c"),
                                         period);
  QMap<QString, double> unitSums;
  for (summaries->First(); !summaries->Eof(); summaries->Next()) {
    summaries->Edit();
    const auto sum = sums.constFind(Text(*summaries, "DataID") + Text(*summaries, "GUIDB"));
    calc::DataSetRow item(*summaries);
    // A summary row without details is passed zeros, not its former sums.
    SumProgreRGFTCItem(item, sum == sums.cend() ? 0 : sum->first, sum == sums.cend() ? 0 : sum->second);
    unitSums[Text(*summaries, "GUIDB")] += Float(*summaries, "JCHJ");
  }
  calc::SaveRows(*summaries);

  const QHash<QString, TUnitNode> nodes = PeriodUnitNodes(context.Period, context.NavBarTreeGUIDB);
  for (auto unit = unitSums.cbegin(); unit != unitSums.cend(); ++unit) {
    const auto node = nodes.constFind(unit.key());
    if (node == nodes.cend()) continue;
    // A new copy for each unit, so no node or amount is carried from one unit to the next.
    TSelfData unitContext = context;
    PutUnitNode(unitContext, *node);
    unitContext.SBMoney = unit.value();
    Vars().SetProgreTCHJ(unitContext);
  }
}

void RecalcProgreRGFTCFees(TSelfData context, const TProgreUnits& units, const TCalcCond& /*cond*/) {
  auto fees = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreTCQFB where IsDel >= 0 and GUIDF = :c"),
                                    {{QStringLiteral("c"), context.HTGUID}});
  // Done before a filter is set, so it reaches the fee rows of every unit loaded.
  RoundTaxes(*fees);
  QList<TSelfData> handled;
  for (auto unit = units.cbegin(); unit != units.cend(); ++unit) {
    // The contract's fee rows are loaded once and narrowed to one unit at a time; CalcFeeRows and
    // the search for the total row then see that unit's rows only.
    fees->SetFilter(QStringLiteral("GUIDB = ") + rtl::QuotedStr(unit.key()));
    fees->SetFiltered(true);
    Vars().CalcFeeRows(unit.value(), *fees);
    // A unit without a total row is left out of the list and so is not synchronised below.
    if (StoreAdjustFeeTotal(*fees, unit.value(), 2, QStringLiteral("GUIDB"))) handled.append(unit.value());
  }
  // The filter is lifted first so that the save covers all units, not just the last one.
  fees->SetFiltered(false);
  calc::SaveRows(*fees);
  // The sheet total is read only now, after every unit has been rolled up.
  SyncUnitOutputs(handled, context, FYHZTopTotal(2, QStringLiteral("0"), context.NavBarTreeGUIDA),
                  &TGSListValue::SyncDWGCPayment2);
}

void RecalcProgreCLTC(TSelfData context, const TCalcCond& /*cond*/) {
  auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreCLTC where IsDel >= 0 and GUIDB = :g"),
                                    {{QStringLiteral("g"), context.TreeGUIDA}});
  // An empty group leaves its variable untouched; RecalcProgreCLTCSheet still runs the fee step
  // for it.
  if (rows->IsEmpty()) return;
  // The period list is stored text: only its integers reach the statement, bound.
  db::Params params{{QStringLiteral("c"), context.HTGUID}};
  // BindKeyList adds the period parameters to params, so the statement can be opened only after
  // this call.
  const QString periods =
      calc::BindKeyList(calc::ParseKeyList(context.Old_NavBarTreeGUIDA, QStringLiteral("RecalcProgreCLTC")),
                        QStringLiteral("period"), params);
  // One quantity per material over all covered periods: 40 in period 1 and 25 in period 2 give 65.
  auto quantities = calc::OpenProjectRows(
      QStringLiteral("SELECT ifnull(Sum(ifnull(SDL,0.0)),0.0) as SDL,Code,Name,GGXH,Unit From ProgreHTNGLJHZ Where "
                     "Period in (%1) and IsDel >= 0 and GUIDE = :c Group By Code,Name,GGXH,Unit")
          .arg(periods),
      params);
  QHash<QString, double> approved;
  for (quantities->First(); !quantities->Eof(); quantities->Next())
    approved.insert(Key({Text(*quantities, "Code"), Text(*quantities, "Name"), Text(*quantities, "GGXH"),
                         Text(*quantities, "Unit")}),
                    Float(*quantities, "SDL"));

  double total = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    rows->Edit();
    const auto quantity =
        approved.constFind(Key({Text(*rows, "Code"), Text(*rows, "Name"), Text(*rows, "GGXH"), Text(*rows, "Unit")}));
    // A material that the covered periods don't contain keeps its stored quantity, which the next
    // line rounds.
    if (quantity != approved.cend()) SetFloat(*rows, "JSSL", *quantity);
    SetFloat(*rows, "JSSL", RoundByFormat1(Float(*rows, "JSSL")));
    SetFloat(*rows, "JPrice", RoundByFormat2(Float(*rows, "JPrice")));
    SetFloat(*rows, "CGPrice", RoundByFormat2(Float(*rows, "CGPrice")));
    SetFloat(*rows, "UpFXXS", RoundByFormat4(Float(*rows, "UpFXXS")));
    SetFloat(*rows, "DownFXXS", RoundByFormat4(Float(*rows, "DownFXXS")));
    CalcProgreCLTCRow(*rows, QStringLiteral("JPrice"));
    // Rounded after each addition, so the running total never carries more decimals than
    // RoundByFormat3 leaves.
    total = RoundByFormat3(total + Float(*rows, "JCHJ"));
  }
  context.UpdateA = NowStamp();
  context.SBMoney = total;
  Vars().SetProgreTCHJ(context);
  calc::SaveRows(*rows);
}

void RecalcProgreCLTCFees(TSelfData context, const TCalcCond& /*cond*/) {
  auto fees = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreTCQFB where IsDel >= 0 and GUIDB = :g"),
                                    {{QStringLiteral("g"), context.TreeGUIDA}});
  RoundTaxes(*fees);
  Vars().CalcFeeRows(context, *fees);
  if (StoreAdjustFeeTotal(*fees, context, 5, QStringLiteral("GUIDC"))) {
    // The material groups' top rows hang under "00000000" of the material sheet node.
    TSelfData total = context;
    // Read after the roll-up, so this group's new figure is in it. Groups still to come count with
    // their stored money until their own turn, and the last group's call leaves the final total.
    total.SBMoney = FYHZTopTotal(5, QStringLiteral("00000000"), context.NavBarTreeGUIDA);
    Vars().SyncDWGCPayment3(total);
  }
  calc::SaveRows(*fees);
}
