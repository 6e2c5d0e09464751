// Visa fees priced from a list of work quantities: unit price from the parts, safety fee,
// statutory fees and tax per item, as the visa pricing window computes them one item at a time.
#include "app/calc/uDataSetFields.h"
#include "app/calc/uExpression.h"
#include "app/calc/uVisaPricing.h"
#include "app/calc/uVisaQuantityPricing.h"
#include "app/tools/uArithmeticText.h"
#include "app/tools/uRadix.h"

namespace calc {

using namespace fields;
using rtl::QuotedStr;

namespace {

const QString kLabourField = QStringLiteral("定额人工费");

// Rows of one item of the fee on the quantity list's side.
QString ItemRows(const QString& item, const QString& feeKey, int method) {
  return QStringLiteral("GUIDC=%1 And GUIDD=%2 And Method=%3").arg(QuotedStr(item), QuotedStr(feeKey)).arg(method);
}

}  // namespace

// Step 1: the unit price from its parts (or as imported) and the item's labour cost.
double PriceFromParts(db::DataSet& list, db::DataSet& costs, const QString& rows) {
  double labour = 0;
  ApplyFilter(costs, rows);
  if (Integer(list, QStringLiteral("IsImptPrice")) == 0) {
    double price = 0;
    for (const char* part : {"RGF", "DERGF", "CLF", "JXF", "ZHF"}) {
      const QString name = QString::fromUtf8(part);
      const double value = StrRoundByFormat2(Text(list, name));
      SetNumber(list, name, value);
      if (name != QLatin1String("DERGF")) price += value;
    }
    SetNumber(list, QStringLiteral("Price"), price);
    for (costs.First(); !costs.Eof(); costs.Next()) {
      const double money = StrRoundByFormat2(Text(costs, QStringLiteral("Money")));
      costs.Edit();
      SetNumber(costs, QStringLiteral("Money"), money);
      costs.Post();
      if (Text(costs, QStringLiteral("Field")) == kLabourField) labour = money;
    }
    return labour;
  }
  for (const char* part : {"Price", "DERGF"}) {
    const QString name = QString::fromUtf8(part);
    QString text;
    StrRoundTextByFormat2(Text(list, name), text);
    SetText(list, name, text);
  }
  if (costs.Locate(QStringLiteral("Field"), kLabourField)) {
    labour = StrRoundByFormat2(Text(costs, QStringLiteral("Money")));
    costs.Edit();
    SetNumber(costs, QStringLiteral("Money"), labour);
    costs.Post();
  }
  return labour;
}

// Step 2, one safety-fee row: quantity times unit price, or a rate on the item's labour.
void RecalcSafetyFeeRow(db::DataSet& safety, double labour, double quantity) {
  const qint64 reckon = Integer(safety, QStringLiteral("AQWMSGF_Reckon"));
  if (reckon == 0) {
    const double g = StrRoundByFormat1(Text(safety, QStringLiteral("GCL")));
    const double u = StrRoundByFormat2(Text(safety, QStringLiteral("ZHDJ")));
    safety.Edit();
    SetText(safety, QStringLiteral("GCL"), QuantityText(g));
    SetNumber(safety, QStringLiteral("ZHDJ"), u);
    SetNumber(safety, QStringLiteral("ZHHJ"), RoundByFormat3(g * u));
    safety.Post();
  } else if (reckon == 1) {
    QString unit = Text(safety, QStringLiteral("Unit"));
    if (unit.contains(u'%')) unit.chop(1);
    const double rate = RoundByFormat4(StrRoundByFormat4(unit));
    const double amount = RoundByFormat3(labour * quantity * rate / 100);
    safety.Edit();
    SetText(safety, QStringLiteral("Unit"), RatioText(rate) + QStringLiteral("%"));
    SetNumber(safety, QStringLiteral("ZHDJ"), amount);
    SetNumber(safety, QStringLiteral("ZHHJ"), amount);
    safety.Post();
  }
}

double SafetyFeeFromRows(db::DataSet& safety, const QString& rows, double labour, double quantity) {
  ApplyFilter(safety, rows);
  QString groupKey;
  bool hasGroup = false;
  for (safety.First(); !safety.Eof(); safety.Next()) {
    if (Text(safety, QStringLiteral("GUIDB")).isEmpty()) {
      groupKey = Text(safety, QStringLiteral("GUIDA"));
      hasGroup = true;
      continue;
    }
    RecalcSafetyFeeRow(safety, labour, quantity);
  }
  if (!hasGroup) return 0;
  return RoundByFormat3(RollUpTotalToParents(safety, QStringLiteral("ZHHJ"), groupKey, rows));
}

// Step 3, one statutory-fee row. A row with children carries their sum: its formula names their
// codes and is not evaluated.
void RecalcRateRow(db::DataSet& fees, const QString& rows, double labour, double quantity) {
  const QString key = Text(fees, QStringLiteral("GUIDA"));
  const int parentColumn = fees.FieldIndex(QStringLiteral("GUIDB"));
  for (int r = 0; r < fees.RecordCount(); ++r)
    if (!key.isEmpty() && fees.RowValue(r, parentColumn).toString() == key) return;
  const double rate = StrRoundByFormat4(Text(fees, QStringLiteral("FL")));
  const double base = RoundByFormat3(quantity * labour);
  const QString formula = Text(fees, QStringLiteral("GS"));
  double plain = 0;
  double amount = 0;
  if (rtl::TryStrToFloat(formula, plain)) {
    amount = StrRoundByFormat3(formula);
  } else {
    QString withBase;
    ReplaceFormulaVariable(formula, QStringLiteral("定额人工费合价"), FormulaNumberText(RoundByFormat3(base)), withBase);
    QString withRate;
    ReplaceFormulaVariable(withBase, QStringLiteral("费率"), FormulaNumberText(RoundByFormat4(rate)), withRate);
    amount = EvaluateVisaFormula(withRate);
  }
  fees.Edit();
  SetNumber(fees, QStringLiteral("FL"), rate);
  SetNumber(fees, QStringLiteral("Money"), RoundByFormat3(amount / 100));
  fees.Post();
  RollUpTotalToParents(fees, QStringLiteral("Money"), Text(fees, QStringLiteral("GUIDB")), rows);
  ApplyFilter(fees, rows);
}

double RecalcTaxRow(db::DataSet& list, db::DataSet& fees, const QString& rows) {
  ApplyFilter(fees, rows);
  if (!fees.Locate(QStringLiteral("Name"), QStringLiteral("税金"))) return 0;
  const double rate = RoundByFormat4(StrRoundByFormat4(Text(fees, QStringLiteral("FL"))));
  const double taxed = StrRoundByFormat3(Text(list, QStringLiteral("HJ"))) +
                       StrRoundByFormat3(Text(list, QStringLiteral("AQWMSGF"))) +
                       StrRoundByFormat3(Text(list, QStringLiteral("GF")));
  const double tax = RoundByFormat3(taxed * rate / 100);
  fees.Edit();
  SetNumber(fees, QStringLiteral("FL"), rate);
  SetNumber(fees, QStringLiteral("Money"), tax);
  fees.Post();
  SetNumber(list, QStringLiteral("SJ"), tax);
  return tax;
}

// Step 3, from the statutory-fee rows: each row's amount from its base formula or number, summed
// up the tree; then 规费 and 税金 of the item.
void StatutoryFeesFromRows(db::DataSet& list, db::DataSet& fees, const QString& rows, double labour) {
  const double quantity = StrRoundByFormat1(Text(list, QStringLiteral("GCL")));
  ApplyFilter(fees, rows);
  const QStringList keys = VisibleKeys(fees);
  for (const QString& key : keys) {
    ApplyFilter(fees, rows);
    if (!fees.Locate(QStringLiteral("GUIDA"), key)) continue;
    RecalcRateRow(fees, rows, labour, quantity);
  }

  ApplyFilter(fees, rows);
  if (fees.Locate(QStringLiteral("Name"), QStringLiteral("规费")))
    SetNumber(list, QStringLiteral("GF"), RoundByFormat3(Number(fees, QStringLiteral("Money"))));
  RecalcTaxRow(list, fees, rows);
}

double PriceVisaFeeByQuantities(VisaQuantityTables& tables, const QString& prefix, const QString& feeKey) {
  const int method = VisaSideMethod(prefix);
  db::DataSet& list = tables.List;
  const QString itemFilter = QStringLiteral("GUIDB=%1 And Method=%2").arg(QuotedStr(feeKey)).arg(method);
  ApplyFilter(list, itemFilter);
  const QStringList items = VisibleKeys(list);
  double total = 0;
  for (const QString& item : items) {
    ApplyFilter(list, itemFilter);
    if (!list.Locate(QStringLiteral("GUIDA"), item)) continue;
    const QString rows = ItemRows(item, feeKey, method);
    list.Edit();
    const double labour = PriceFromParts(list, tables.FYMX, rows);

    const double quantity = StrRoundByFormat1(Text(list, QStringLiteral("GCL")));
    if (Integer(list, QStringLiteral("AQWMSGMethod")) == 1)
      SetNumber(list, QStringLiteral("AQWMSGF"), SafetyFeeFromRows(tables.AQWMSGF, rows, labour, quantity));
    else
      SetNumber(list, QStringLiteral("AQWMSGF"), StrRoundByFormat3(Text(list, QStringLiteral("AQWMSGF"))));

    // Quantity and price keep their own formats, and the tax below is on this amount, not the
    // one stored before.
    const double price = StrRoundByFormat2(Text(list, QStringLiteral("Price")));
    SetNumber(list, QStringLiteral("GCL"), quantity);
    SetNumber(list, QStringLiteral("HJ"), RoundByFormat3(quantity * price));

    if (Integer(list, QStringLiteral("GFSJMethod")) == 1) {
      StatutoryFeesFromRows(list, tables.GFSJ, rows, labour);
    } else {
      SetNumber(list, QStringLiteral("GF"), StrRoundByFormat3(Text(list, QStringLiteral("GF"))));
      SetNumber(list, QStringLiteral("SJ"), StrRoundByFormat3(Text(list, QStringLiteral("SJ"))));
    }
    const double itemTotal = StrRoundByFormat3(Text(list, QStringLiteral("HJ"))) +
                             StrRoundByFormat3(Text(list, QStringLiteral("AQWMSGF"))) +
                             StrRoundByFormat3(Text(list, QStringLiteral("GF"))) +
                             StrRoundByFormat3(Text(list, QStringLiteral("SJ")));
    SetNumber(list, QStringLiteral("FYHJ"), itemTotal);
    list.Post();
    total += itemTotal;
  }
  return total;
}

}  // namespace calc
