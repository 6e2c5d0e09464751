// The labour and material adjustment fee tables, the material adjustment rows and the four
// extra-contract summaries of a contract's settlement, and the frame views' roll-ups of the two
// adjustments.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRecalcTools.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"

using namespace finish;
using progre::Float;
using progre::Int;
using progre::SetFloat;
using progre::Text;

namespace {


// For use in filter text: inner quotes are doubled, so A'B becomes 'A''B' and the literal stays
// whole.
QString Quoted(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Called before CalcFeeRows, so that the fees are worked out with the rounded values. It walks the
// rows the set shows, so a filter must go on after it.
void RoundTax(db::DataSet& fees) {
  for (fees.First(); !fees.Eof(); fees.Next()) {
    fees.Edit();
    SetFloat(fees, "Tax", RoundByFormat4(Float(fees, "Tax")));
    fees.Post();
  }
}

// The settlement node's adjustment total: the live top rows of that kind.
double AdjustTotal(int kind, const QString& sheetColumn, const QString& node) {
  // The two kinds mark the top of their tree differently, and sheetColumn has to fit as well: 4
  // goes with GUIDB, 6 with GUIDC. Only top rows count, as they already hold the rows below them.
  const QString top = kind == 4 ? QStringLiteral("0") : QStringLiteral("00000000");
  return calc::ProjectScalar(QStringLiteral("Select ifNull(Sum(SDMoney),0) From FYHZ Where IsDel >= 0 and IsType = :k and "
                                            "%1 = :n and Parent = :t")
                                 .arg(sheetColumn),
                             {{QStringLiteral("k"), kind}, {QStringLiteral("n"), node}, {QStringLiteral("t"), top}})
      .toDouble();
}

void RecalcExtraSummary(const TSelfData& context, int rowKind, int line) {
  auto rows = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_QTHZ Where IsDel >= 0 and IsType = :k and GUIDB = :n"),
      {{QStringLiteral("k"), rowKind}, {QStringLiteral("n"), context.NavBarTreeGUIDA}});
  rows->SetUpdateTable(QStringLiteral("FinishWork_QTHZ"));
  // Without rows the line keeps its old amount; it is not set to 0.
  if (rows->IsEmpty()) return;
  double sum = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    rows->Edit();
    SetFloat(*rows, "Money", RoundByFormat3(Float(*rows, "Money")));
    sum += Float(*rows, "Money");
    rows->Post();
  }
  calc::SaveRows(*rows);
  SetFinishFYMXAmount(context, line, sum);
}

}  // namespace

void RecalcFinishRGFTCFee(TSelfData context, const TFinishUnits& units, const TCalcCond& /*cond*/) {
  auto fees = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_TCQFB Where IsType = 4 and IsDel >= 0 and GUIDF = :c"),
      {{QStringLiteral("c"), context.HTGUID}});
  fees->SetUpdateTable(QStringLiteral("FinishWork_TCQFB"));
  RoundTax(*fees);
  // The set holds the labour fee rows of the whole contract. The filter narrows it to one unit, so
  // that the search for the total row cannot stop at another unit's.
  for (auto it = units.cbegin(); it != units.cend(); ++it) {
    fees->SetFilter(QStringLiteral(" GUIDB=") + Quoted(it->TreeGUIDA));
    fees->SetFiltered(true);
    Vars().CalcFeeRows(*it, *fees);
    // A copy, because PostFinishAdjustTotal writes into its node and units is const.
    TSelfData unit = *it;
    PostFinishAdjustTotal(*fees, unit, 4, unit.Period);
  }
  // Without this the last unit's filter would still be on when the set is saved.
  fees->SetFiltered(false);
  fees->SetFilter(QString());
  calc::SaveRows(*fees);
  // This way the amount is rounded and the ledger follows, unlike PostFinishFYHZLine, which the
  // frames' roll-ups use for the same line.
  SetFinishFYMXAmount(context, fylLabour, AdjustTotal(4, QStringLiteral("GUIDB"), context.NavBarTreeGUIDA));
}

void RecalcFinishCLTCNode(TSelfData context, const TCalcCond& cond, const TFinishProgress& progress) {
  auto nodes = calc::OpenProjectRows(
      QStringLiteral("Select GUIDA,GUIDB,GUIDC From FinishWork_ChildTree Where IsDel >= 0 and IsType = 6 and GUIDC = :n "
                     "Order By SID"),
      {{QStringLiteral("n"), context.NavBarTreeGUIDA}});
  for (nodes->First(); !nodes->Eof(); nodes->Next()) {
    context.TreeGUIDA = Text(*nodes, "GUIDA");
    context.TreeGUIDB = Text(*nodes, "GUIDB");
    context.TreeGUIDC = Text(*nodes, "GUIDC");
    // Has to come before the fees, because it stores the class total through SetFinishTCHJ. Both
    // methods take the context by value, so the JSMoney set inside does not come back here; the
    // stored variable is what links them.
    RecalcFinishCLTC(context);
    if (progress) progress(cond.RunCount);
    RecalcFinishCLTCFee(context);
    if (progress) progress(cond.RunCount);
  }
}

void RecalcFinishCLTC(TSelfData context) {
  auto rows = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_CLTC Where IsDel >= 0 and GUIDB = :n Order By SID"),
                                    {{QStringLiteral("n"), context.TreeGUIDA}});
  rows->SetUpdateTable(QStringLiteral("FinishWork_CLTC"));
  if (rows->IsEmpty()) return;
  auto sums = calc::OpenProjectRows(QStringLiteral("Select Code,Name,GGXH,Unit,ifNull(Sum(SL),0) as SumSL From "
                                                   "FinishWork_JSGLJHZ Where IsDel >= 0 and GUIDE = :c Group By "
                                                   "Code,Name,GGXH,Unit"),
                                    {{QStringLiteral("c"), context.HTGUID}});
  QHash<QString, double> settled;
  // Has Code in front, unlike FinishMaterialKey, so the two keys cannot be exchanged. The Group By
  // above names the same four columns.
  auto resourceKey = [](const db::DataSet& row) {
    return Text(row, "Code") + QChar(1) + Text(row, "Name") + QChar(1) + Text(row, "GGXH") + QChar(1) + Text(row, "Unit");
  };
  for (sums->First(); !sums->Eof(); sums->Next()) settled.insert(resourceKey(*sums), Float(*sums, "SumSL"));

  double total = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (Int(*rows, "IsType") != 0) continue;
    rows->Edit();
    // A material without a match keeps its own JSSL, which is still rounded below and copied to
    // JSSL_Label.
    if (const auto sum = settled.constFind(resourceKey(*rows)); sum != settled.cend()) SetFloat(*rows, "JSSL", *sum);
    for (const char* column : {"UpFXXS", "DownFXXS"}) SetFloat(*rows, column, RoundByFormat4(Float(*rows, column)));
    for (const char* column : {"JPrice", "CGPrice", "JSDJ", "JC"}) SetFloat(*rows, column, RoundByFormat2(Float(*rows, column)));
    SetFloat(*rows, "JSSL", RoundByFormat1(Float(*rows, "JSSL")));
    SetFloat(*rows, "JSSL_Label", Float(*rows, "JSSL"));
    rows->Post();
    // The loop relies on the cursor still being on this material afterwards: JCHJ is read from it
    // and Next goes on from it.
    RollUpFinishCLTCStages(*rows);
    rows->Post();
    // Rounded at each addition, so the total can differ from a sum rounded once at the end.
    total = RoundByFormat3(total + Float(*rows, "JCHJ"));
  }
  context.JSMoney = total;
  context.UpdateA = NowStamp();
  Vars().SetFinishTCHJ(context);
  calc::SaveRows(*rows);
}

void RecalcFinishCLTCFee(TSelfData context) {
  auto fees = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_TCQFB Where IsType = 6 and IsDel >= 0 and GUIDB = :n"),
      {{QStringLiteral("n"), context.TreeGUIDA}});
  fees->SetUpdateTable(QStringLiteral("FinishWork_TCQFB"));
  if (fees->IsEmpty()) return;
  RoundTax(*fees);
  Vars().CalcFeeRows(context, *fees);
  // The result is kept until the fee rows are saved. Without a total row, line B.2 is not touched.
  const bool posted = PostFinishAdjustTotal(*fees, context, 6, context.Period);
  calc::SaveRows(*fees);
  if (posted)
    SetFinishFYMXAmount(context, fylMaterial, AdjustTotal(6, QStringLiteral("GUIDC"), context.NavBarTreeGUIDA));
}

void RecalcFinishVisaSummary(TSelfData context) { RecalcExtraSummary(context, 1, fylVisa); }
void RecalcFinishChangeSummary(TSelfData context) { RecalcExtraSummary(context, 2, fylChange); }
// The order turns here: claims are rows of IsType 4 and other items rows of 3, while their lines
// are 8 and 9, so the line cannot be worked out from the row kind by an offset.
void RecalcFinishClaimSummary(TSelfData context) { RecalcExtraSummary(context, 4, fylClaim); }
void RecalcFinishOtherSummary(TSelfData context) { RecalcExtraSummary(context, 3, fylOther); }
