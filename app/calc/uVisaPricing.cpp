#include "app/calc/uVisaPricing.h"

#include "app/calc/uDataSetFields.h"
#include "app/calc/uExpression.h"
#include "app/tools/uAnnexTree.h"
#include "app/tools/uArithmeticText.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"

#include <utility>
#include <vector>

namespace calc {

using rtl::QuotedStr;
using namespace fields;

namespace {

// One unit project of one fee on one side.
struct VisaUnit {
  VisaBillTables& t;
  QString feeKey;
  QString prefix;
  int method = 0;
  QString unitKey;   // the unit project's tree GUIDA, stored in GUIDE by the pricing window
  QString unitPath;  // the path text of rows written before GUIDE was stored

  QString Col(const char* base) const { return prefix + QLatin1String(base); }

  // Rows of this fee, side and unit project, narrowed by `extra` (may be empty).
  QString Filter(const QString& extra = {}) const {
    QString filter = QStringLiteral("GUIDC=%1 And Method=%2 And (GUIDE=%3 Or (GUIDE='' And ProType=%4))")
                         .arg(QuotedStr(feeKey))
                         .arg(method)
                         .arg(QuotedStr(unitKey), QuotedStr(unitPath));
    return extra.isEmpty() ? filter : extra + QStringLiteral(" And ") + filter;
  }
};

void ClearVisaResources(VisaUnit& u) {
  db::DataSet& glj = u.t.GLJ;
  ApplyFilter(glj, u.Filter(QStringLiteral("IsSel=1")));
  for (glj.First(); !glj.Eof(); glj.Next()) {
    glj.Edit();
    for (const char* col : {"SL", "DJC", "FJC", "HJ"}) SetNumber(glj, u.Col(col), 0);
    glj.Post();
  }
}

// The item's visa quantity q spread over its resource lines by their share of the contract
// quantity c; resource lines add their quantity to the selected resource summary rows. Item
// numbers repeat across unit projects, so the lines are those of the item's own unit (its GUIDE,
// empty on rows written before the unit key was stored), narrowed by `kind` (may be empty).
void SpreadItemQuantityToResources(VisaUnit& u, db::DataSet& lines, const QString& kind, qint64 qdid,
                                   const QString& itemUnit, double q, double c) {
  QString filter = QStringLiteral("GUIDC=%1 And Method=%2 And QDID=%3 And GUIDE=%4")
                       .arg(QuotedStr(u.feeKey))
                       .arg(u.method)
                       .arg(qdid)
                       .arg(QuotedStr(itemUnit));
  if (!kind.isEmpty()) filter += QStringLiteral(" And ") + kind;
  ApplyFilter(lines, filter);
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const double g = Number(lines, QStringLiteral("GCL"));
    // A line with a contract quantity under an item without one has no share to take.
    const double share = (g != 0 && c != 0) ? g / c : 0;
    const double r = RoundByFormat1(q * share);
    lines.Edit();
    SetText(lines, u.Col("GCL"), QuantityText(r));
    SetText(lines, u.Col("ZHHJ"), AmountText(RoundByFormat3(Number(lines, QStringLiteral("ZHDJ")) * r)));
    SetText(lines, u.Col("RGHJ"), AmountText(r * Number(lines, QStringLiteral("RGDJ"))));
    SetText(lines, u.Col("CLHJ"), AmountText(r * Number(lines, QStringLiteral("CLDJ"))));
    SetText(lines, u.Col("JXHJ"), AmountText(r * Number(lines, QStringLiteral("JXDJ"))));
    SetText(lines, u.Col("ZHFHJ"), AmountText(r * Number(lines, QStringLiteral("ZHFDJ"))));
    lines.Post();
    if (Integer(lines, QStringLiteral("ProID")) != 3) continue;
    db::DataSet& glj = u.t.GLJ;
    ApplyFilter(glj, u.Filter(QStringLiteral("IsSel=1")));
    if (glj.Locate(QStringLiteral("Code;Name"),
                   QVariantList{Text(lines, QStringLiteral("Code")), Text(lines, QStringLiteral("Name"))})) {
      glj.Edit();
      SetNumber(glj, u.Col("SL"), RoundByFormat1(r + Number(glj, u.Col("SL"))));
      glj.Post();
    }
  }
}

void PriceQuantityRows(VisaUnit& u, db::DataSet& rows, const QString& extra, db::DataSet& lines,
                       const QString& lineKind) {
  ApplyFilter(rows, u.Filter(extra + QStringLiteral(" And %1<>0").arg(u.Col("GCL"))));
  const QStringList keys = VisibleKeys(rows);
  for (const QString& key : keys) {
    ApplyFilter(rows, u.Filter(extra));
    if (!rows.Locate(QStringLiteral("GUIDA"), key)) continue;
    const double q = StrRoundByFormat1(Text(rows, u.Col("GCL")));
    rows.Edit();
    SetNumber(rows, u.Col("GCL"), q);
    SetNumber(rows, u.Col("Money"), RoundByFormat3(q * Number(rows, QStringLiteral("Price"))));
    rows.Post();
    SpreadItemQuantityToResources(u, lines, lineKind, Integer(rows, QStringLiteral("QDID")),
                                  Text(rows, QStringLiteral("GUIDE")), q, Number(rows, QStringLiteral("YSGCL")));
  }
}

void AddLabour(VisaUnit& u, db::DataSet& rows, const QString& extra, double& selected, double& all) {
  ApplyFilter(rows, u.Filter(extra));
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const double labour = StrRoundByFormat2(Text(rows, QStringLiteral("DERGF")));
    if (Integer(rows, QStringLiteral("IsSel")) == 1)
      selected += labour * StrRoundByFormat1(Text(rows, u.Col("GCL")));
    all += labour * StrRoundByFormat1(Text(rows, QStringLiteral("YSGCL")));
  }
}

bool IsSafetyClass(const QString& fylb) { return fylb.startsWith(QLatin1String("200201")); }

void PriceVisaTotalPriceMeasures(VisaUnit& u) {
  double selected = 0;
  double all = 0;
  AddLabour(u, u.t.FBFX, QStringLiteral("ProID>=0"), selected, all);
  AddLabour(u, u.t.CSXM, QStringLiteral("CSType=2 And ProID>=0"), selected, all);
  const double ratio = (selected != 0 && all != 0) ? selected / all : 0;

  db::DataSet& measures = u.t.CSXM;
  const QString totalPrice = u.Filter(QStringLiteral("CSType=1 And ProID>=0"));
  ApplyFilter(measures, totalPrice);
  QString safetyKey;
  for (measures.First(); !measures.Eof(); measures.Next()) {
    measures.Edit();
    SetNumber(measures, u.Col("Money"),
              RoundByFormat3(RoundByFormat3(StrRoundByFormat2(Text(measures, QStringLiteral("Price"))) * ratio)));
    measures.Post();
    const QString fylb = Text(measures, QStringLiteral("FYLB"));
    if (safetyKey.isEmpty() && IsSafetyClass(fylb))
      safetyKey = Text(measures, fylb.size() == 6 ? QStringLiteral("GUIDA") : QStringLiteral("GUIDB"));
  }
  if (safetyKey.isEmpty()) return;
  ApplyFilter(measures, u.Filter(QStringLiteral("GUIDB=%1").arg(QuotedStr(safetyKey))));
  double sum = 0;
  for (measures.First(); !measures.Eof(); measures.Next()) sum += StrRoundByFormat3(Text(measures, u.Col("Money")));
  ApplyFilter(measures, u.Filter());
  if (measures.Locate(QStringLiteral("GUIDA"), safetyKey)) {
    measures.Edit();
    SetNumber(measures, u.Col("Money"), sum);
    measures.Post();
  }
}

void PriceVisaOtherItems(VisaUnit& u) {
  db::DataSet& items = u.t.QTXM;
  const QString leaves = u.Filter(QStringLiteral("SonCount=0"));
  ApplyFilter(items, leaves);
  const QStringList keys = VisibleKeys(items);
  for (const QString& key : keys) {
    ApplyFilter(items, leaves);
    if (!items.Locate(QStringLiteral("GUIDA"), key)) continue;
    const double g = RoundByFormat1(Number(items, u.Col("GCL")));
    const double price = RoundByFormat2(Number(items, u.Col("Price")));
    items.Edit();
    SetNumber(items, u.Col("GCL"), g);
    SetNumber(items, u.Col("Price"), price);
    SetNumber(items, u.Col("HJ"), RoundByFormat3(g * price));
    items.Post();
    RollUpTotalToParents(items, u.Col("HJ"), Text(items, QStringLiteral("GUIDB")), u.Filter());
  }
}

void PriceVisaResources(VisaUnit& u) {
  db::DataSet& glj = u.t.GLJ;
  ApplyFilter(glj, u.Filter(QStringLiteral("IsSel=1")));
  for (glj.First(); !glj.Eof(); glj.Next()) {
    const double s = RoundByFormat1(Number(glj, u.Col("SL")));
    const double adjusted = Number(glj, QStringLiteral("TJ"));
    const double d = adjusted - Number(glj, QStringLiteral("JJ"));
    glj.Edit();
    SetNumber(glj, u.Col("SL"), s);
    SetNumber(glj, u.Col("DJC"), RoundByFormat2(d));
    SetNumber(glj, u.Col("FJC"), RoundByFormat3(s * d));
    SetNumber(glj, u.Col("HJ"), RoundByFormat3(adjusted * s));
    glj.Post();
  }
}

// Over the rows of the current filter.
double SumItemLabour(VisaUnit& u, db::DataSet& rows) {
  double sum = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (Integer(rows, QStringLiteral("IsSel")) != 1) continue;
    sum += RoundByFormat3(StrRoundByFormat2(Text(rows, QStringLiteral("DERGF"))) *
                          StrRoundByFormat1(Text(rows, u.Col("GCL"))));
  }
  return RoundByFormat3(sum);
}

double SumItemMoney(VisaUnit& u, db::DataSet& rows) {
  double sum = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) sum += StrRoundByFormat3(Text(rows, u.Col("Money")));
  return sum;
}

double SumOtherItemGroup(VisaUnit& u, const QString& name) {
  db::DataSet& items = u.t.QTXM;
  const QString saved = items.Filter();
  ApplyFilter(items, u.Filter(QStringLiteral("GUIDB='' And Name=%1").arg(QuotedStr(name))));
  double sum = 0;
  if (!items.IsEmpty()) {
    items.First();
    ApplyFilter(items, u.Filter(QStringLiteral("GUIDB=%1").arg(QuotedStr(Text(items, QStringLiteral("GUIDA"))))));
    for (items.First(); !items.Eof(); items.Next()) sum += StrRoundByFormat3(Text(items, u.Col("HJ")));
  }
  ApplyFilter(items, saved);
  return sum;
}

double CalcVisaFeeSummary(VisaUnit& u) {
  TVisaFeeValues values;
  db::DataSet& items = u.t.FBFX;
  ApplyFilter(items, u.Filter(QStringLiteral("IsSel=1")));
  values[QStringLiteral("DERGF")] = SumItemLabour(u, items);
  values[QStringLiteral("FBFXGCF")] = SumItemMoney(u, items);
  db::DataSet& measures = u.t.CSXM;
  ApplyFilter(measures, u.Filter(QStringLiteral("IsSel=1 And CSType=2 And ProID=1")));
  values[QStringLiteral("DJCS_DERGF")] = SumItemLabour(u, measures);
  values[QStringLiteral("DJCSF")] = SumItemMoney(u, measures);
  ApplyFilter(measures, u.Filter(QStringLiteral("IsSel=1 And CSType=1 And ProID=1")));
  values[QStringLiteral("ZJCSF")] = SumItemMoney(u, measures);
  ApplyFilter(measures, u.Filter(QStringLiteral("IsSel=1 And CSType=1")));
  values[QStringLiteral("AQWMSGF")] = VisaSafetyFeeAmount(measures, u.prefix);
  const std::pair<const char*, const char*> groups[] = {
      {"ZLJE", "暂列金额"}, {"ZYGCZG", "专业工程暂估价"}, {"JRG", "计日工"}, {"ZCBFWF", "总承包服务费"}, {"QT", "其他"}};
  double others = 0;
  for (const auto& [name, label] : groups) {
    const double sum = SumOtherItemGroup(u, QString::fromUtf8(label));
    values[QString::fromUtf8(name)] = sum;
    others += sum;
  }
  values[QStringLiteral("QTXMHJ")] = others;
  values[QStringLiteral("JGCLF")] = OwnerMaterialTotal(u.t.GLJ, u.Filter(), u.prefix);

  db::DataSet& fees = u.t.FYHZ;
  ApplyFilter(fees, u.Filter());
  const double total = EvaluateVisaFeeRows(fees, u.prefix, values);

  if (!fees.Locate(QStringLiteral("FYLB"), QStringLiteral("1001"))) return RoundByFormat3(total);
  if (!IsNonZeroText(Text(fees, u.Col("Money")))) {
    fees.Edit();
    SetNumber(fees, u.Col("Money"), RoundByFormat3(total));
    fees.Post();
  }
  return Number(fees, u.Col("Money"));
}

}  // namespace

// Fee-summary codes in the order they are computed; a formula sees only codes computed before it.
const char* const kVisaFeeCodes[24] = {"D.1.1", "D.1.2", "D.1.3", "D.1.4", "D.1.5", "B.1", "C.1", "C.2",
                                       "C.3",   "C.4",   "D.1",   "D.2",   "D.3",   "F.1", "A",   "B",
                                       "C",     "D",     "E",     "F",     "G",     "H",   "I",   "ZF"};

namespace {
// The variables of the base formulas, in the order they are replaced.
const char* const kBaseVariables[] = {"FBFXGCF", "DJCSF", "ZJCSF", "AQWMSGF", "QTXMHJ", "ZLJE", "ZYGCZG",
                                      "JRG",     "ZCBFWF", "QT",   "JGCLF",   "不计税设备金额", "DJCS_DERGF", "DERGF"};
const char* const kCodeVariables[] = {"A",   "B",   "B1",  "C",   "C1",  "C2",  "C3", "C4", "D", "D1", "D2", "D3",
                                      "D11", "D12", "D13", "D14", "D15", "E",   "F",  "F1", "G", "H",  "I",  "ZF"};
}  // namespace

double CalcVisaFeeRow(db::DataSet& fees, const QString& prefix, const QString& code, const TVisaFeeValues& values) {
  QString undotted = code;
  undotted.remove(u'.');
  if (!fees.Locate(QStringLiteral("CODE"), code) && !fees.Locate(QStringLiteral("CODE"), undotted)) return 0;
  const double rate = Number(fees, QStringLiteral("FL")) / 100;
  const QString base = Text(fees, QStringLiteral("JSGS"));
  double plain = 0;
  double value = 0;
  if (rtl::TryStrToFloat(base, plain)) {
    value = StrRoundByFormat3(base);
  } else {
    QString formula = base;
    auto replace = [&formula](const QString& name, const QString& text) {
      QString replaced;
      ReplaceFormulaVariable(formula, name, text, replaced);
      formula = replaced;
    };
    for (const char* name : kBaseVariables) {
      replace(QString::fromUtf8(name), FormulaNumberText(values.value(QString::fromUtf8(name))));
      if (qstrcmp(name, "DERGF") == 0) replace(QStringLiteral("费率"), FormulaNumberText(rate));
    }
    for (const char* name : kCodeVariables)
      replace(QString::fromUtf8(name), FormulaNumberText(values.value(QString::fromUtf8(name))));
    value = EvaluateVisaFormula(formula);
  }
  fees.Edit();
  SetNumber(fees, prefix + QStringLiteral("Money"), RoundByFormat3(value));
  fees.Post();
  return value;
}

double EvaluateVisaFeeRows(db::DataSet& fees, const QString& prefix, TVisaFeeValues& values) {
  for (const char* code : kVisaFeeCodes) {
    QString name = QString::fromUtf8(code);
    const double value = CalcVisaFeeRow(fees, prefix, name, values);
    values[name.remove(u'.')] = value;
  }
  double total = 0;
  for (const char* code : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "ZF"})
    total += values.value(QString::fromUtf8(code));
  return total;
}

double VisaSafetyFeeAmount(db::DataSet& measures, const QString& prefix) {
  const QString money = prefix + QStringLiteral("Money");
  for (measures.First(); !measures.Eof(); measures.Next()) {
    const QString fylb = Text(measures, QStringLiteral("FYLB"));
    if (!IsSafetyClass(fylb)) continue;
    if (fylb.size() == 6) return Number(measures, money);
    if (fylb.size() == 8) {
      const int parent = measures.FindRow(QStringLiteral("GUIDA"), Text(measures, QStringLiteral("GUIDB")));
      if (parent < 0) return 0;
      return RoundByFormat3(rtl::StrToFloatDef(measures.RowValue(parent, measures.FieldIndex(money)).toString().trimmed(), 0.0));
    }
    WriteLog(QStringLiteral("签证合同组价"), QStringLiteral("安全文明施工费费用类别超出8位") + fylb);
    return 0;
  }
  return 0;
}

double OwnerMaterialTotal(db::DataSet& resources, const QString& unitFilter, const QString& prefix) {
  const QString filter = resources.Filter();
  const bool filtered = resources.Filtered();
  ApplyFilter(resources, unitFilter.isEmpty() ? QStringLiteral("IsJGCL=1") : QStringLiteral("IsJGCL=1 And ") + unitFilter);
  double sum = 0;
  for (resources.First(); !resources.Eof(); resources.Next())
    sum += RoundByFormat3(StrRoundByFormat1(Text(resources, prefix + QStringLiteral("SL"))) *
                          Number(resources, QStringLiteral("JJ")));
  resources.SetFilter(filter);
  resources.SetFiltered(filtered);
  return sum;
}

int VisaSideMethod(const QString& prefix) {
  const QString side = prefix.toUpper();
  if (side == QLatin1String("SS")) return 1;
  if (side == QLatin1String("SD")) return 2;
  return 0;
}

double EvaluateVisaFormula(const QString& formula) {
  QString result;
  QString lastOperator;
  if (!EvaluateArithmeticText(kNoFactorText, formula, result, lastOperator)) return 0;
  return StrRoundByFormat3(result);
}

double PriceVisaFeeByContractBill(const QString& feeKey, const QString& prefix, int flag, VisaBillTables& tables) {
  const int method = (flag == 0 || VisaSideMethod(prefix) == 1) ? 1 : VisaSideMethod(prefix);
  db::DataSet& tree = tables.Tree;
  const QString unitFilter = QStringLiteral("IsSel=1 And CJZLevel=3 And GUIDC=%1 And Method=%2").arg(QuotedStr(feeKey)).arg(method);
  ApplyFilter(tree, unitFilter);
  std::vector<std::pair<QString, QString>> units;  // tree GUIDA, path
  for (tree.First(); !tree.Eof(); tree.Next()) {
    const qint64 parent = Integer(tree, QStringLiteral("PID"));
    const QString name = Text(tree, QStringLiteral("NAME"));
    const QString key = Text(tree, QStringLiteral("GUIDA"));
    units.emplace_back(key, QString());
    // The path is looked up over the whole tree: ancestors are no unit projects.
    const QString filter = tree.Filter();
    const db::Bookmark mark = tree.GetBookmark();
    ApplyFilter(tree, QStringLiteral("GUIDC=%1 And Method=%2").arg(QuotedStr(feeKey)).arg(method));
    units.back().second = BuildNodePath(tree, parent) + name;
    ApplyFilter(tree, filter);
    tree.GotoBookmark(mark);
  }

  double total = 0;
  for (const auto& [key, path] : units) {
    VisaUnit u{tables, feeKey, prefix, method, key, path};
    ClearVisaResources(u);
    PriceQuantityRows(u, tables.FBFX, QStringLiteral("IsSel=1"), tables.FBFXMX, QString());
    // Measure detail lines are those of unit-price measures.
    PriceQuantityRows(u, tables.CSXM, QStringLiteral("IsSel=1 And CSType=2 And ProID>=0"), tables.CSXMMX,
                      QStringLiteral("CsType=2"));
    PriceVisaTotalPriceMeasures(u);
    PriceVisaOtherItems(u);
    PriceVisaResources(u);
    total += CalcVisaFeeSummary(u);
  }
  return total;
}

}  // namespace calc
