/*
 * Recalculates the dependent fields of one settlement row after a named field has changed.
 * Itemised works and unit-price measures share one path: SplitRow picks the reaction to the field,
 * SplitBySettledQuantity divides the settled quantity at the risk range, and SplitTotals derives
 * the amounts. TSplitRules carries the differences between sheets and between recalculation and
 * window. The other sheets have a function each that branches on the field name. Results are
 * written to the row and read back by later lines, so the order of the assignments matters. The
 * overloads for a data set wrap its current row and call the row versions.
 */
#include "app/calc/uFinishRows.h"

#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

#include <cmath>

using calc::CalcRow;

namespace {

// The four roundings by use: Q for quantities, P for unit prices, M for amounts, R for
// percentages.
double Q(double v) { return RoundByFormat1(v); }
double P(double v) { return RoundByFormat2(v); }
double M(double v) { return RoundByFormat3(v); }
double R(double v) { return RoundByFormat4(v); }

// Field names are matched without regard to case.
bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// How a split runs: the sheet, what a composed beyond-range price (tag 2) does, and whose form of
// the rules applies (the recalculation's, or the settlement window's after an edit).
struct TSplitRules {
  bool items = true;        // itemised works, else unit-price measures
  bool scales = true;       // a composed price scales its detail rows
  bool withDetails = true;  // not scaling: a composed price still takes its beyond-range quantity
  bool edited = false;      // the window's form
};

struct TSplitColumns {
  const char* contract;  // C
  const char* settled;   // S
};

// The two sheets run the same rules and differ in where the contract quantity and the settled
// amount are stored.
TSplitColumns Columns(const TSplitRules& rules) {
  return rules.items ? TSplitColumns{"YSGCL", "JSHJ"} : TSplitColumns{"HTGCL", "JSMoney"};
}

// The risk range; a text that is no number counts as 0.
double RiskRange(const CalcRow& row) { return rtl::StrToFloatDef(row.Text(QStringLiteral("FXXS")).trimmed(), 0); }

bool IsBillItem(const CalcRow& row) { return row.Int(QStringLiteral("ProID")) == 1; }
int PriceTag(const CalcRow& row) { return static_cast<int>(row.Int(QStringLiteral("FXWPriceTag"))); }
double F(const CalcRow& row, const char* field) { return row.Float(QLatin1String(field)); }
void Set(CalcRow& row, const char* field, double value) { row.SetFloat(QLatin1String(field), value); }

// Refits a composed price to a new beyond-range quantity, on the row and on its detail rows. JSGCL
// and FXNGCL must be up to date beforehand. Without a detail set nothing changes, the row
// included.
void ScaleDetails(CalcRow& row, db::DataSet* details, const char* settled) {
  if (!details) return;
  const double oldBeyond = F(row, "FXWGCL");
  // Taken before FXWGCL is overwritten below. With 20 beyond so far, 130 settled and 105 within
  // the range, the ratio is 25 / 20 = 1.25 and a detail quantity of 8 becomes 10. An old quantity
  // of 0 gives no ratio, so the details keep theirs.
  const double ratio = oldBeyond == 0 ? 1 : (F(row, "JSGCL") - F(row, "FXNGCL")) / oldBeyond;
  Set(row, "FXWGCL", Q(F(row, "JSGCL") - F(row, "FXNGCL")));
  Set(row, "FXWDERGFHJ", M(F(row, "FXWGCL") * F(row, "FXWDERGFDJ")));
  Set(row, "FXWHJ", M(F(row, "FXWGCL") * F(row, "FXWZHDJ")));
  Set(row, settled, M(F(row, "FXNHJ") + F(row, "FXWHJ")));
  Set(row, "ZJHJ", M(F(row, settled) - F(row, "YSHJ")));

  QString key = row.Text(QStringLiteral("GUIDA"));
  // Doubled quotes keep a key with an apostrophe inside the filter's text literal.
  key.replace(QLatin1Char('\''), QStringLiteral("''"));
  details->SetFilter(QStringLiteral(" GUIDD='%1'").arg(key));
  details->SetFiltered(true);
  // Puts the details back on their first row on every way out, also when a row fails. The filter
  // stays set.
  struct TFirstOnExit {
    db::DataSet& set;
    ~TFirstOnExit() { set.First(); }
  } firstOnExit{*details};
  for (details->First(); !details->Eof(); details->Next()) {
    calc::DataSetRow detail(*details);
    detail.Edit();
    Set(detail, "FXWGCL", Q(F(detail, "FXWGCL") * ratio));
    Set(detail, "FXWDERGFHJ", M(F(detail, "FXWDERGFHJ") * ratio));
    // Uses the quantity scaled two lines above, so the ratio must not be applied here again.
    Set(detail, "FXWHJ", M(F(detail, "FXWGCL") * F(detail, "FXWZHDJ")));
    details->Post();
  }
}

// A composed price beyond the range: its detail rows scaled, or only its beyond-range quantity set
// to `beyond` (the quantity any other price would take).
void ComposedBeyond(CalcRow& row, db::DataSet* details, const TSplitRules& rules, double beyond) {
  if (rules.scales)
    ScaleDetails(row, details, Columns(rules).settled);
  else if (rules.withDetails)
    Set(row, "FXWGCL", beyond);
}

// Beyond-range amounts, settled amount and the difference to the contract amount.
void SplitTotals(CalcRow& row, const TSplitRules& rules) {
  const char* settled = Columns(rules).settled;
  // Only bill items have a part beyond the range; clearing price and quantity first makes the
  // products below come out as 0 for other rows.
  if (!IsBillItem(row)) {
    Set(row, "FXWZHDJ", 0);
    Set(row, "FXWGCL", 0);
    Set(row, "FXWHJ", 0);
  }
  Set(row, "FXNHJ", M(F(row, "YSHTDJ") * F(row, "FXNGCL")));
  Set(row, "FXNDERGFHJ", M(F(row, "FXNGCL") * F(row, "DERGF")));
  Set(row, "FXWDERGFHJ", M(F(row, "FXWGCL") * F(row, "FXWDERGFDJ")));
  Set(row, "FXWHJ", M(F(row, "FXWGCL") * F(row, "FXWZHDJ")));
  Set(row, "JSDERGFHJ", M(F(row, "FXWDERGFHJ") + F(row, "FXNDERGFHJ")));
  Set(row, settled, M(F(row, "FXWHJ") + F(row, "FXNHJ")));
  if (rules.items && !rules.edited) {
    // The recalculation takes the difference from the contract amount the row held before this
    // run; it runs every item twice, so the second run settles on the contract amount.
    Set(row, "ZJHJ", M(F(row, settled) - F(row, "YSHJ")));
    Set(row, "YSHJ", F(row, "YSHTHJ"));
  } else {
    Set(row, "YSHJ", F(row, "YSHTHJ"));
    Set(row, "ZJHJ", M(F(row, settled) - F(row, "YSHJ")));
  }
}

// Divides JSGCL into a part within the risk range (FXNGCL) and one beyond it (FXWGCL), then totals
// both. An increase keeps the range at the contract price and puts only the excess beyond; a
// decrease past the range puts the whole quantity beyond.
void SplitBySettledQuantity(CalcRow& row, db::DataSet* details, const TSplitRules& rules) {
  row.Edit();
  const double contract = F(row, Columns(rules).contract);
  const double settledQuantity = F(row, "JSGCL");
  const double difference = settledQuantity - contract;
  // Without a contract quantity there is no percentage; the deviation counts as 0, so with a range
  // of 0 or more the quantity stays within it.
  if (contract != 0) {
    Set(row, "PC", Q(difference));
    Set(row, "PCL", R(difference / contract * 100));
  } else {
    Set(row, "PC", 0);
    Set(row, "PCL", 0);
  }
  // Read back from the row, so the rounded percentage is what is compared with the range.
  const double percent = F(row, "PCL");
  const double range = RiskRange(row);
  const bool bill = IsBillItem(row);
  const int tag = PriceTag(row);
  const bool items = rules.items;
  // With the default price, the window and the unit-price measures follow the contract price
  // wherever the quantity lies, the recalculation of an itemised work beyond the band only; that
  // recalculation also keeps the split of a composed itemised work on a decrease.
  const bool defaultPriceFollows = !items || rules.edited;

  // Contract 100, settled 112, range 5: 12 % exceeds 5 %, so 105 lie within and 7 beyond. At a
  // contract price of 10 with the default price that is 1050 + 70 = 1120.
  if (settledQuantity > contract) {
    if (percent > range) {
      row.SetInt(QStringLiteral("IsTZ"), 1);
      if (bill) {
        Set(row, "FXNZHDJ", P(F(row, "YSHTDJ")));
        Set(row, "FXNGCL", Q(contract + contract * range / 100));
      }
      // FXNGCL has to be set by now, because both branches take the beyond-range quantity as JSGCL
      // less FXNGCL.
      if (tag == 2) {
        ComposedBeyond(row, details, rules, Q(F(row, "JSGCL") - F(row, "FXNGCL")));
      } else {
        Set(row, "FXWGCL", Q(F(row, "JSGCL") - F(row, "FXNGCL")));
        if (tag == 0) Set(row, "FXWZHDJ", P(F(row, "YSHTDJ")));
        Set(row, "FXWDERGFDJ", F(row, "DERGF"));
      }
    } else {
      row.SetInt(QStringLiteral("IsTZ"), 0);
      if (bill) {
        Set(row, "FXNGCL", settledQuantity);
        Set(row, "FXNHJ", M(F(row, "YSHTDJ") * settledQuantity));
        Set(row, "FXWGCL", 0);
      }
    }
  } else {
    // Contract 100, range 5: settled 90 is -10 %, so all 90 lie beyond; settled 97 is -3 %, so all
    // 97 lie within. An equal quantity comes here too, with 0 %.
    const bool beyond = percent < -range;
    row.SetInt(QStringLiteral("IsTZ"), beyond ? 1 : 0);
    // The recalculation leaves the split of a composed itemised work as it is on a decrease.
    if (bill && (defaultPriceFollows || tag != 2)) {
      if (beyond) {
        // Cleared before the details are scaled, so that the scaling sees the whole settled
        // quantity as beyond the range.
        Set(row, "FXNGCL", 0);
        Set(row, "FXNHJ", 0);
        // Scaling on a decrease belongs to the window's form; a recalculated measure with a
        // composed price takes the quantity and leaves its details alone.
        if (rules.edited && tag == 2)
          ComposedBeyond(row, details, rules, settledQuantity);
        else
          Set(row, "FXWGCL", settledQuantity);
        // A default price (tag 0, or none yet on a row as built) is the contract price on either
        // side of the band, also where only the recalculation prices the row; a price set by
        // hand stays, rounded by the recalculation.
        if (tag == 0)
          Set(row, "FXWZHDJ", P(F(row, "YSHTDJ")));
        else if (!defaultPriceFollows)
          Set(row, "FXWZHDJ", P(F(row, "FXWZHDJ")));
      } else {
        Set(row, "FXNGCL", settledQuantity);
        if (items && !rules.edited) Set(row, "FXNHJ", M(F(row, "YSHTDJ") * settledQuantity));
        Set(row, "FXWGCL", 0);
      }
    }
    if (bill) Set(row, "FXNZHDJ", P(F(row, "YSHTDJ")));
    // A composed price keeps its own labour price; any other takes the row's DERGF.
    if (tag != 2) Set(row, "FXWDERGFDJ", F(row, "DERGF"));
  }
  if (defaultPriceFollows && bill && tag == 0) Set(row, "FXWZHDJ", P(F(row, "YSHTDJ")));
  SplitTotals(row, rules);
}

// A new quantity or risk range divides the quantity again, while a new beyond-range price only
// renews the totals. Other fields change nothing.
void SplitRow(CalcRow& row, db::DataSet* details, const QString& field, const TSplitRules& rules) {
  if (Is(field, "JSGCL")) {
    SplitBySettledQuantity(row, details, rules);
  } else if (Is(field, "FXWZHDJ")) {
    row.Edit();
    if (IsBillItem(row) && PriceTag(row) != 2) Set(row, "FXWDERGFDJ", F(row, "DERGF"));
    SplitTotals(row, rules);
  } else if (Is(field, "FXXS")) {
    // The range matters to bill items only; other rows are just put into edit state.
    if (IsBillItem(row))
      SplitBySettledQuantity(row, details, rules);
    else
      row.Edit();
  }
}

// The values follow the member order of TSplitRules; the last one selects the recalculation's
// form.
TSplitRules Recalculation(bool items, bool scales, bool withDetails) { return {items, scales, withDetails, false}; }

// Total-price measures: the settlement way.
const QString kByActualCost = QStringLiteral("按实结算");
// Compared with the stored text of JSFS in full, so the wording must match the data exactly.
const QString kLumpSum = QStringLiteral("总价包干");
const QString kAdjustable = QStringLiteral("可调措施");

// LC must be set first. A change of 20 on a contract quantity of 80 gives 25 %; a contract
// quantity of 0 gives 0.
void SetQuantityShare(CalcRow& row, const char* contractColumn) {
  const double contract = F(row, contractColumn);
  Set(row, "LCBL", contract == 0 ? 0 : R(F(row, "LC") / contract * 100));
}

// Settles the quantity by the way of settlement, then derives the change, its share and the labour
// amount from it. Under any other way the quantity on the row stands. JSMoney is left to the
// caller.
void MeasureMoneyRule(CalcRow& row) {
  const QString way = row.Text(QStringLiteral("JSFS"));
  if (F(row, "YSHTDJ") == 0)
    Set(row, "JSGCL", 0);
  else if (way == kByActualCost)
    Set(row, "JSGCL", 1);
  else if (way == kLumpSum)
    Set(row, "JSGCL", F(row, "HTGCL"));
  Set(row, "LC", Q(F(row, "JSGCL") - F(row, "HTGCL")));
  SetQuantityShare(row, "HTGCL");
  Set(row, "JSDERGFHJ", M(F(row, "DERGF") * F(row, "JSGCL")));
}

// Prices a measure whose amount is a rate on a base; rows with an IsType other than 0 are left
// alone.
void MeasureBaseRule(CalcRow& row) {
  if (row.Int(QStringLiteral("IsType")) != 0) return;
  const QString way = row.Text(QStringLiteral("JSFS"));
  // FL is a percentage: 2.5 on a base of 40000 gives 1000.
  const double byRate = F(row, "FL") * F(row, "QFJSAMoney") / 100;
  if (IsBillItem(row)) {
    if (way == kByActualCost) {
      Set(row, "JSPrice", P(byRate));
      Set(row, "JSGCL", 1);
      Set(row, "JSMoney", M(F(row, "JSPrice")));
    } else if (way == kLumpSum) {
      Set(row, "JSPrice", P(F(row, "YSHTDJ")));
      Set(row, "JSGCL", Q(F(row, "HTGCL")));
      Set(row, "JSMoney", M(F(row, "JSGCL") * F(row, "JSPrice")));
    } else if (way == kAdjustable) {
      // The adjustable way keeps the settled quantity already on the row and only prices it.
      Set(row, "JSPrice", P(F(row, "YSHTDJ")));
      Set(row, "JSMoney", M(F(row, "JSGCL") * F(row, "JSPrice")));
    }
  } else if (way == kByActualCost && row.Text(QStringLiteral("FYLB")).contains(QLatin1String("200201"))) {
    Set(row, "JSPrice", P(byRate));
    // Takes the unrounded product, so the amount is rounded once and not built on the rounded
    // price.
    Set(row, "JSMoney", M(byRate));
  }
  MeasureMoneyRule(row);
}

// Expects JSGCL and LC to be set already, since share and amount follow from them.
void OtherItemFromQuantity(CalcRow& row) {
  SetQuantityShare(row, "YSHTGCL");
  Set(row, "JSMoney", M(F(row, "YSHTDJ") * F(row, "JSGCL")));
}

// The amount builds on the rounded price difference: 12.50 against 10.00 on a quantity of 40 gives
// 2.50 and 100.
void ResourcePriceRule(CalcRow& row) {
  Set(row, "DJC_JS", P(F(row, "TJ_JS") - F(row, "TJ_HT")));
  Set(row, "FJC_JS", M(F(row, "SL") * F(row, "DJC_JS")));
}

// Only the part of the price that leaves the band is passed on to the bid price. With base 100,
// bid 110 and 5 % either way the band runs from 95 to 115.5: an adjusted price of 120 settles at
// 114.5, one of 90 at 105, and one inside the band at 110.
void MaterialBandRule(CalcRow& row) {
  const double basePrice = F(row, "JPrice");
  const double bid = F(row, "TBDJ");
  const double adjusted = F(row, "CGPrice");
  const double high = qMax(basePrice, bid) * (1 + F(row, "UpFXXS") / 100);
  // The absolute value lets the lower range be entered as 5 or as -5.
  const double low = qMin(basePrice, bid) * (1 - std::fabs(F(row, "DownFXXS") / 100));
  if (adjusted > high) {
    Set(row, "JSDJ", P(bid + (adjusted - high)));
  } else if (adjusted < low) {
    Set(row, "JSDJ", P(bid + (adjusted - low)));
  } else {
    Set(row, "JSDJ", P(bid));
    Set(row, "PCXS", 0);
  }
}

void MaterialShareRule(CalcRow& row) {
  const double settled = F(row, "JSSL");
  if (settled == 0)
    Set(row, "ZBSL", 0);
  else
    Set(row, "ZBXS", R(F(row, "ZBSL") / settled * 100));
}

}  // namespace

// A composed price scales its details here. Without a detail set the scaling does nothing, so such
// a row keeps its beyond-range quantity.
void CalcFinishFBFXRow(CalcRow& row, db::DataSet* details, const QString& field) {
  SplitRow(row, details, field, Recalculation(true, true, details != nullptr));
}

// The scaling step alone, for a row whose settled and within-range quantities already stand.
void ScaleFinishFBFXFXW(CalcRow& row, db::DataSet* details) { ScaleDetails(row, details, "JSHJ"); }

// Never touches detail rows: a composed price takes its new beyond-range quantity if withDetails
// is set and keeps the old one otherwise.
void RepairFinishFBFXRow(CalcRow& row, bool withDetails, const QString& field) {
  SplitRow(row, nullptr, field, Recalculation(true, false, withDetails));
}

void CalcFinishDJCSRow(CalcRow& row, db::DataSet* details, const QString& field) {
  SplitRow(row, details, field, Recalculation(false, true, details != nullptr));
}

void ScaleFinishDJCSFXW(CalcRow& row, db::DataSet* details) { ScaleDetails(row, details, "JSMoney"); }

void RepairFinishDJCSRow(CalcRow& row, bool withDetails, const QString& field) {
  SplitRow(row, nullptr, field, Recalculation(false, false, withDetails));
}

// The window's form: with scaleDetails off, a composed price still takes the new beyond-range
// quantity.
void EditFinishFBFXRow(CalcRow& row, db::DataSet* details, const QString& field, bool scaleDetails) {
  SplitRow(row, details, field, {true, scaleDetails, true, true});
}

void EditFinishDJCSRow(CalcRow& row, db::DataSet* details, const QString& field, bool scaleDetails) {
  SplitRow(row, details, field, {false, scaleDetails, true, true});
}

// Each branch treats the named field as entered and derives others from it.
void CalcFinishZJCSRow(CalcRow& row, const QString& field) {
  if (Is(field, "JSFS")) {
    const QString way = row.Text(QStringLiteral("JSFS"));
    if (way == kByActualCost) {
      Set(row, "JSPrice", P(F(row, "FL") * F(row, "QFJSAMoney") / 100));
      Set(row, "JSGCL", 1);
      Set(row, "JSMoney", F(row, "JSPrice"));
    } else if (way == kLumpSum) {
      Set(row, "JSPrice", F(row, "YSHTDJ"));
      Set(row, "JSGCL", F(row, "HTGCL"));
      Set(row, "JSMoney", M(F(row, "JSGCL") * F(row, "JSPrice")));
    } else if (way == kAdjustable) {
      Set(row, "JSPrice", F(row, "YSHTDJ"));
      Set(row, "JSMoney", M(F(row, "JSGCL") * F(row, "JSPrice")));
    }
    MeasureMoneyRule(row);
  } else if (Is(field, "JSMoney")) {
    // The entered amount stands; only quantity, change, share and labour are renewed.
    MeasureMoneyRule(row);
  } else if (Is(field, "JSGCL")) {
    if (row.Int(QStringLiteral("IsType")) != 0) Set(row, "JSDERGFHJ", M(F(row, "DERGF") * F(row, "JSGCL")));
    Set(row, "JSMoney", M(F(row, "JSGCL") * F(row, "JSPrice")));
    Set(row, "LC", Q(F(row, "JSGCL") - F(row, "HTGCL")));
    SetQuantityShare(row, "HTGCL");
  } else if (Is(field, "LC")) {
    Set(row, "JSGCL", Q(F(row, "LC") + F(row, "HTGCL")));
    SetQuantityShare(row, "HTGCL");
  } else if (Is(field, "LCBL")) {
    const double contract = F(row, "HTGCL");
    // A share of 10 on a contract quantity of 50 gives a change of 5 and a settled quantity of 55.
    // The entered share is not derived again.
    Set(row, "LC", contract == 0 ? 0 : Q(contract * (F(row, "LCBL") / 100)));
    Set(row, "JSGCL", Q(F(row, "LC") + contract));
  } else if (Is(field, "QFJSAMoney") || Is(field, "FL")) {
    MeasureBaseRule(row);
  }
}

void CalcFinishQTXMRow(CalcRow& row, const QString& field) {
  const double contract = F(row, "YSHTGCL");
  if (Is(field, "JSGCL")) {
    Set(row, "LC", Q(F(row, "JSGCL") - contract));
    OtherItemFromQuantity(row);
  } else if (Is(field, "LC")) {
    Set(row, "JSGCL", Q(F(row, "LC") + contract));
    OtherItemFromQuantity(row);
  } else if (Is(field, "LCBL")) {
    // The entered share stands; only quantity and amount follow from it.
    Set(row, "LC", contract == 0 ? 0 : Q(contract * (F(row, "LCBL") / 100)));
    Set(row, "JSGCL", Q(F(row, "LC") + contract));
    Set(row, "JSMoney", M(F(row, "YSHTDJ") * F(row, "JSGCL")));
  } else if (Is(field, "JSMoney")) {
    const int kind = static_cast<int>(row.Int(QStringLiteral("IsType")));
    // For other kinds an entered amount does not lead back to a quantity.
    if (kind != 31 && kind != 51) return;
    const double price = F(row, "YSHTDJ");
    // The quantity is the rounded quotient, and the amount is not multiplied out again, so the
    // entered figure stays exact.
    Set(row, "JSGCL", price == 0 ? 0 : Q(F(row, "JSMoney") / price));
    Set(row, "LC", Q(F(row, "JSGCL") - contract));
    SetQuantityShare(row, "YSHTGCL");
  }
}

void CalcFinishGLJHZRow(CalcRow& row, const QString& field) {
  if (Is(field, "TJ_JS")) {
    ResourcePriceRule(row);
  } else if (Is(field, "JSMoney")) {
    const double quantity = F(row, "SL");
    // Works the price back from the amount; without a quantity the price is 0. The entered amount
    // is not rewritten.
    Set(row, "TJ_JS", quantity == 0 ? 0 : P(F(row, "JSMoney") / quantity));
    ResourcePriceRule(row);
  }
}

// The difference in price and its amount are renewed whatever the field; the settled price changes
// only under the risk formula and for one of the three fields tested.
void CalcFinishCLTCRow(CalcRow& row, const QString& field) {
  row.Edit();
  if (row.Text(QStringLiteral("JSGS")) == QStringLiteral("按风险系数计算") &&
      (Is(field, "FXXS") || Is(field, "CGPrice") || Is(field, "JPrice")))
    MaterialBandRule(row);
  if (Is(field, "ZBSL")) {
    MaterialShareRule(row);
  } else if (Is(field, "ZBXS")) {
    Set(row, "ZBSL", Q(F(row, "JSSL") * (F(row, "ZBXS") / 100)));
    // The share is derived again from the rounded quantity, so it can differ slightly from the one
    // entered.
    MaterialShareRule(row);
  }
  // Comes last because it needs the settled price and the quantity from above: 114.5 against a bid
  // of 110 on a quantity of 20 gives 4.5 and 90.
  Set(row, "JC", F(row, "JSDJ") - F(row, "TBDJ"));
  Set(row, "JCHJ", M(F(row, "ZBSL") * F(row, "JC")));
}

// Share, quantity and adjusted labour amount determine one another; the field tells which was
// entered. An unrelated field leaves the values as they are, though the row is already in edit
// state.
void CalcFinishRGFTCRow(CalcRow& row, const QString& field) {
  row.Edit();
  const bool fromShare = Is(field, "ZBXS") || Is(field, "RGFXS_JQ") || Is(field, "RGFXS_TZQ");
  // A changed labour rate also starts from the share, so the quantity is rebuilt from ZBXS.
  if (fromShare) Set(row, "ZBSL", Q(F(row, "JSGCL") * F(row, "ZBXS") / 100));
  if (fromShare || Is(field, "ZBSL")) {
    const double settled = F(row, "JSGCL");
    Set(row, "ZBXS", settled == 0 ? 0 : R(F(row, "ZBSL") / settled * 100));
    Set(row, "TZDERGFHJ", M(F(row, "JSDERGFHJ") * F(row, "ZBXS") / 100));
  } else if (Is(field, "TZDERGFHJ")) {
    const double labour = F(row, "JSDERGFHJ");
    Set(row, "ZBXS", labour == 0 ? 0 : R(F(row, "TZDERGFHJ") / labour * 100));
  } else {
    return;
  }
  // The rates are percentages: 12 against 10 on a labour amount of 5000 gives 100.
  Set(row, "JCHJ", M((F(row, "RGFXS_TZQ") - F(row, "RGFXS_JQ")) * F(row, "TZDERGFHJ") / 100));
}

void CalcFinishFBFXRow(db::DataSet& rows, db::DataSet* details, const QString& field) {
  calc::DataSetRow row(rows);
  CalcFinishFBFXRow(row, details, field);
}

void RepairFinishFBFXRow(db::DataSet& rows, bool withDetails, const QString& field) {
  calc::DataSetRow row(rows);
  RepairFinishFBFXRow(row, withDetails, field);
}

void CalcFinishDJCSRow(db::DataSet& rows, db::DataSet* details, const QString& field) {
  calc::DataSetRow row(rows);
  CalcFinishDJCSRow(row, details, field);
}

void RepairFinishDJCSRow(db::DataSet& rows, bool withDetails, const QString& field) {
  calc::DataSetRow row(rows);
  RepairFinishDJCSRow(row, withDetails, field);
}

void EditFinishFBFXRow(db::DataSet& rows, db::DataSet* details, const QString& field, bool scaleDetails) {
  calc::DataSetRow row(rows);
  EditFinishFBFXRow(row, details, field, scaleDetails);
}

void EditFinishDJCSRow(db::DataSet& rows, db::DataSet* details, const QString& field, bool scaleDetails) {
  calc::DataSetRow row(rows);
  EditFinishDJCSRow(row, details, field, scaleDetails);
}

void CalcFinishZJCSRow(db::DataSet& rows, const QString& field) {
  // The tag is set before the rule writes its first field and is not reset here.
  rows.SetTag(1);
  calc::DataSetRow row(rows);
  CalcFinishZJCSRow(row, field);
}

void CalcFinishQTXMRow(db::DataSet& rows, const QString& field) {
  rows.SetTag(1);
  calc::DataSetRow row(rows);
  CalcFinishQTXMRow(row, field);
}

void CalcFinishGLJHZRow(db::DataSet& rows, const QString& field) {
  rows.SetTag(1);
  calc::DataSetRow row(rows);
  CalcFinishGLJHZRow(row, field);
}

void CalcFinishCLTCRow(db::DataSet& rows, const QString& field) {
  calc::DataSetRow row(rows);
  CalcFinishCLTCRow(row, field);
}

void CalcFinishRGFTCRow(db::DataSet& rows, const QString& field) {
  calc::DataSetRow row(rows);
  CalcFinishRGFTCRow(row, field);
}

// Must be called with the material as the current row. Renews its stages and writes their sums to
// it: stages of 30 and 50 out of 100 settled, with differences of 2 and -1 per unit, give quantity
// 80, share 80 and amount 10. The stages are posted, while the material is left in edit state.
void RollUpFinishCLTCStages(db::DataSet& rows) {
  const db::Bookmark material = rows.GetBookmark();
  const QString oldFilter = rows.Filter();
  const bool wasFiltered = rows.Filtered();
  db::ControlsDisabled quiet(rows);
  QString dataID = rows.FieldByName(QStringLiteral("DataID")).AsString();
  // Read now, because the filter below moves the set away from the material.
  const double settled = rows.FieldByName(QStringLiteral("JSSL")).AsFloat();
  double quantity = 0, share = 0, difference = 0;
  // The material takes the sums reached so far also when a stage fails.
  auto finish = [&] {
    // The old filter returns before the bookmark is sought, since the stage filter can hide the
    // material. If the row cannot be found again, the sums are dropped.
    rows.SetFilter(oldFilter);
    rows.SetFiltered(wasFiltered);
    if (!rows.GotoBookmark(material)) return;
    calc::DataSetRow row(rows);
    row.Edit();
    Set(row, "ZBSL", Q(quantity));
    Set(row, "ZBXS", R(share));
    Set(row, "JCHJ", M(difference));
  };
  dataID.replace(QLatin1Char('\''), QStringLiteral("''"));
  // Stages are the rows whose Parent begins with the material's DataID.
  rows.SetFilter(QStringLiteral(" Parent like '%1*'").arg(dataID));
  rows.SetFiltered(true);
  try {
    for (rows.First(); !rows.Eof(); rows.Next()) {
      calc::DataSetRow stage(rows);
      stage.Edit();
      Set(stage, "ZBSL", Q(F(stage, "ZBSL")));
      const double stageShare = settled == 0 ? 0 : R(F(stage, "ZBSL") / settled * 100);
      quantity += F(stage, "ZBSL");
      share += stageShare;
      Set(stage, "JPrice", P(F(stage, "JPrice")));
      Set(stage, "CGPrice", P(F(stage, "CGPrice")));
      Set(stage, "JSDJ", P(F(stage, "JSDJ")));
      // Every stage is measured against the material's settled quantity, so it must be in place
      // before CalcFinishCLTCRow divides by it.
      Set(stage, "JSSL", settled);
      Set(stage, "ZBXS", stageShare);
      CalcFinishCLTCRow(stage, QStringLiteral("ZBSL"));
      // Added only after the call, which is what renews JCHJ.
      difference += F(stage, "JCHJ");
      rows.Post();
    }
  } catch (...) {
    // Filter, position and partial sums are put in order before the error goes on to the caller.
    finish();
    throw;
  }
  finish();
}
