/*
 * Recalculates the dependent figures of one progress row after one of its columns has changed. The
 * caller names the column, and quantity, ratio and money are derived from one another and from the
 * contract figures before cumulative, remaining and difference figures follow. Intermediate
 * results live in the row: a step stores its figures and later steps read them back, so cumulative
 * figures must come before remaining ones. Some entry points call shared helpers in sequence,
 * while others dispatch on the column name and call themselves for the next column. A name without
 * a branch changes no figure.
 */
#include "app/calc/uProgreRows.h"

#include "app/calc/uGSListValue.h"
#include "app/tools/uRadix.h"

#include <stdexcept>

using calc::CalcRow;

namespace {

// a × b ÷ c and a ÷ b × c, left to right in extended precision; the rounding gets the double.
double MulDiv(long double a, long double b, long double c) { return static_cast<double>(a * b / c); }
// Dividing first can differ from MulDiv in the last bits, enough to tip a rounding, so the two are
// not interchangeable. No zero check is needed here: callers divide by 100 or by a base that Pct
// has already tested.
double DivMul(long double a, long double b, long double c) { return static_cast<double>(a / b * c); }

// Quantities, amounts and percentages each have their own rounding format. Results are rounded
// before they are stored, so a later step that reads the column works with the rounded figure.
double Qty(double x) { return RoundByFormat1(x); }
double Money(double x) { return RoundByFormat3(x); }
double Rate(double x) { return RoundByFormat4(x); }
// Percent of a base; a base of exactly 0 gives 0, never a division.
double Pct(double part, double base) { return base != 0 ? Rate(DivMul(part, base, 100)) : 0.0; }

// Column names match regardless of case. A misspelt name matches nothing and silently falls
// through the dispatchers.
bool Is(const QString& field, const char* name) {
  return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The columns of the declared or of the approved group.
struct Side {
  // The tag tells which figure was entered and must survive: 1 means the ratio; 2 means the money,
  // where a row type supports it; anything else means the quantity.
  QString tag, ratio, qty, money, labour;
};
// Returns the same static object on every call, which is why OtherItemRow can tell the two sides
// apart by comparing addresses.
const Side& Declared() {
  static const Side side{QStringLiteral("SBBLTag"), QStringLiteral("SBBL"), QStringLiteral("SBL"),
                         QStringLiteral("SBMoney"), QStringLiteral("SB_DERGFMoney")};
  return side;
}
// The approved money column is SDHJ here, not SDMoney; the extra contract rows use SDMoney
// instead.
const Side& Approved() {
  static const Side side{QStringLiteral("SDBLTag"), QStringLiteral("SDBL"), QStringLiteral("SDL"),
                         QStringLiteral("SDHJ"), QStringLiteral("SD_DERGFMoney")};
  return side;
}

// Contract figures of a bill row.
struct Contract {
  // Contract quantity, unit price and amount, copied when constructed. Nothing here writes these
  // three columns, so a copy stays valid through nested steps.
  double q, p, a;
  explicit Contract(const CalcRow& row)
      : q(row.Float(QStringLiteral("YSHTGCL"))),
        p(row.Float(QStringLiteral("YSHTDJ"))),
        a(row.Float(QStringLiteral("YSHTHJ"))) {}
};
// Quota labour money per unit and of the contract quantity (sub-items and measures only).
double UnitLabour(const CalcRow& row) { return row.Float(QStringLiteral("DERGF")); }
// The labour shares of ratio-based steps are taken from this total, while the renormalising steps
// that have a quantity multiply it by the unit figure instead.
double ContractLabour(const CalcRow& row) { return row.Float(QStringLiteral("DERGFHJ")); }

// A row entered by ratio keeps its ratio and gets its quantity back; any other keeps its quantity
// and gets its ratio back. Money follows the quantity. A sub-item with no contract quantity gets 0.
void RenormaliseSubItem(CalcRow& row, const Side& side) {
  const Contract c(row);
  // Example with tag 1: ratio 25 of contract quantity 80 gives quantity 20, and at unit price 12.5
  // the money is 250. With any other tag, quantity 20 is kept and the ratio comes back as 25.
  if (row.Int(side.tag) == 1) {
    row.SetFloat(side.ratio, Rate(row.Float(side.ratio)));
    row.SetFloat(side.qty, Qty(MulDiv(row.Float(side.ratio), c.q, 100)));
  } else {
    row.SetFloat(side.qty, Qty(row.Float(side.qty)));
    row.SetFloat(side.ratio, Pct(row.Float(side.qty), c.q));
  }
  // Money and labour use the quantity just stored, so they agree with the rounded figure and not
  // with the raw entry.
  row.SetFloat(side.money, Money(row.Float(side.qty) * c.p));
  row.SetFloat(side.labour, Money(row.Float(side.qty) * UnitLabour(row)));
}

// As for sub-items, except that a measure entered by ratio without contract quantity takes its
// money from the ratio of the contract amount.
void RenormaliseMeasure(CalcRow& row, const Side& side) {
  const Contract c(row);
  if (row.Int(side.tag) == 1) {
    const double ratio = Rate(row.Float(side.ratio));
    row.SetFloat(side.ratio, ratio);
    // With no contract quantity the ratio is the only usable figure: ratio 30 of contract amount
    // 5000 gives money 1500, and of contract labour 2000 gives 600. Going on to quantity times
    // price would turn the money into 0.
    if (c.q == 0) {
      row.SetFloat(side.qty, 0);
      row.SetFloat(side.money, Money(MulDiv(ratio, c.a, 100)));
      row.SetFloat(side.labour, Money(DivMul(ratio, 100, ContractLabour(row))));
      return;
    }
    row.SetFloat(side.qty, Qty(MulDiv(ratio, c.q, 100)));
  } else {
    row.SetFloat(side.qty, Qty(row.Float(side.qty)));
    row.SetFloat(side.ratio, Pct(row.Float(side.qty), c.q));
  }
  row.SetFloat(side.money, Money(row.Float(side.qty) * c.p));
  row.SetFloat(side.labour, Money(UnitLabour(row) * row.Float(side.qty)));
}

// Remaining figures; zeroQty for rows that carry no quantities.
void Remaining(CalcRow& row, bool zeroQty) {
  // Reads LJL and LJMoney, so the cumulative figures must be stored first. Example: contract
  // amount 1000 less cumulative 400 leaves 600, which is 60 percent, and 60 percent of contract
  // labour 300 is 180.
  const Contract c(row);
  row.SetFloat(QStringLiteral("SYL"), zeroQty ? 0.0 : Qty(c.q - row.Float(QStringLiteral("LJL"))));
  row.SetFloat(QStringLiteral("SYMoney"), Money(c.a - row.Float(QStringLiteral("LJMoney"))));
  row.SetFloat(QStringLiteral("SYBL"), Pct(row.Float(QStringLiteral("SYMoney")), c.a));
  row.SetFloat(QStringLiteral("SY_DERGFMoney"), Money(DivMul(row.Float(QStringLiteral("SYBL")), 100, ContractLabour(row))));
}

// Cumulative figures with the ratio from the money. A measure's cumulative money is the plain sum;
// a sub-item's is rounded.
void Cumulative(CalcRow& row, bool roundMoney, bool zeroQty) {
  // Adds this period's approved figures to the carried-over UpLJL and UpLJMoney. Example: approved
  // 250 plus earlier 150 gives 400, which is 40 percent of contract amount 1000. The labour share
  // then follows from that ratio.
  const Contract c(row);
  row.SetFloat(QStringLiteral("LJL"),
               zeroQty ? 0.0 : Qty(row.Float(QStringLiteral("SDL")) + row.Float(QStringLiteral("UpLJL"))));
  const double money = row.Float(QStringLiteral("SDHJ")) + row.Float(QStringLiteral("UpLJMoney"));
  row.SetFloat(QStringLiteral("LJMoney"), roundMoney ? Money(money) : money);
  row.SetFloat(QStringLiteral("LJBL"), Pct(row.Float(QStringLiteral("LJMoney")), c.a));
  row.SetFloat(QStringLiteral("LJ_DERGFMoney"), Money(DivMul(row.Float(QStringLiteral("LJBL")), 100, ContractLabour(row))));
}

// Approved minus declared.
void Difference(CalcRow& row, bool zeroQty) {
  // Negative when less was approved than declared: 90 approved against 100 declared gives -10.
  // Both sides must be up to date before this runs.
  row.SetFloat(QStringLiteral("SHCELC"),
               zeroQty ? 0.0 : Qty(row.Float(QStringLiteral("SDL")) - row.Float(QStringLiteral("SBL"))));
  row.SetFloat(QStringLiteral("SHCEHJC"),
               Money(row.Float(QStringLiteral("SDHJ")) - row.Float(QStringLiteral("SBMoney"))));
}

// Prices the approved quantity, takes the ratio from the money and the labour from the ratio, then
// refreshes everything that depends on the approved side. The caller must have stored SDL already.
void SubItemFromApprovedQty(CalcRow& row) {
  const Contract c(row);
  row.SetFloat(QStringLiteral("SDHJ"), Money(row.Float(QStringLiteral("SDL")) * c.p));
  row.SetFloat(QStringLiteral("SDBL"), Pct(row.Float(QStringLiteral("SDHJ")), c.a));
  row.SetFloat(QStringLiteral("SD_DERGFMoney"), Money(DivMul(row.Float(QStringLiteral("SDBL")), 100, ContractLabour(row))));
  Cumulative(row, true, false);
  Remaining(row, false);
  Difference(row, false);
}

// The measure sheet's own dispatcher (total-price measures, the formula mode, rate-charged rows).
class MeasureRow {
 public:
  // Keeps references to the row and the context, so both must outlive the object; it is used as a
  // temporary within a single call.
  MeasureRow(CalcRow& row, const TSelfData& context) : row_(row), context_(context) {}

  // Each branch updates the columns that depend on the named one and then runs the next column's
  // branch. The chains move from declared or approved figures towards cumulative, remaining and
  // difference figures and never lead back, so the recursion ends.
  void Run(const QString& f) {
    const Contract c(row_);
    if (Is(f, "SBBLTag")) {
      // Tag 2 means the money was given, so it goes through the money branch, which evaluates the
      // formula again in formula mode. Renormalising would overwrite that money with quantity
      // times price.
      if (row_.Int(QStringLiteral("SBBLTag")) == 2)
        Run(QStringLiteral("SBMoney"));
      else
        RenormaliseMeasure(row_, Declared());
    } else if (Is(f, "SDBLTag")) {
      if (row_.Int(QStringLiteral("SDBLTag")) == 2)
        Run(QStringLiteral("SDHJ"));
      else
        RenormaliseMeasure(row_, Approved());
      // Cumulative figures need the approved side just renormalised, and the money branch goes on
      // to the remaining ones. The declared tag above has no such step because cumulative figures
      // do not read declared columns.
      Run(QStringLiteral("LJMoney"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SBL")) {
      // The declared quantity is priced first and its ratio comes from the money; the approved
      // quantity below goes the other way, from quantity to ratio to money.
      row_.SetFloat(QStringLiteral("SBMoney"), Money(row_.Float(QStringLiteral("SBL")) * c.p));
      row_.SetFloat(QStringLiteral("SBBL"), Pct(row_.Float(QStringLiteral("SBMoney")), c.a));
      row_.SetFloat(QStringLiteral("SB_DERGFMoney"), Money(DivMul(row_.Float(QStringLiteral("SBBL")), 100, ContractLabour(row_))));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SBBL")) {
      FromRatio(Declared(), c);
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SBMoney")) {
      if (FormulaMode())
        DeclaredByFormula(c);
      else {
        FromMoney(Declared(), c);
        Run(QStringLiteral("SHCELC"));
      }
    } else if (Is(f, "SDL")) {
      // Example: quantity 5 of 20 gives 25 percent, and 25 percent of contract amount 900 gives
      // 225. The unit price plays no part, and a contract quantity of 0 makes both ratio and money
      // 0.
      row_.SetFloat(QStringLiteral("SDBL"), Pct(row_.Float(QStringLiteral("SDL")), c.q));
      row_.SetFloat(QStringLiteral("SDHJ"), Money(MulDiv(row_.Float(QStringLiteral("SDBL")), c.a, 100)));
      row_.SetFloat(QStringLiteral("SD_DERGFMoney"), Money(DivMul(row_.Float(QStringLiteral("SDBL")), 100, ContractLabour(row_))));
      Run(QStringLiteral("LJL"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SDBL")) {
      FromRatio(Approved(), c);
      Run(QStringLiteral("LJMoney"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SDHJ")) {
      if (FormulaMode())
        ApprovedByFormula(c);
      else {
        FromMoney(Approved(), c);
        Run(QStringLiteral("LJMoney"));
        Run(QStringLiteral("SHCELC"));
      }
    } else if (Is(f, "LJL")) {
      row_.SetFloat(QStringLiteral("LJL"), Qty(row_.Float(QStringLiteral("SDL")) + row_.Float(QStringLiteral("UpLJL"))));
      row_.SetFloat(QStringLiteral("LJMoney"),
                    Money(row_.Float(QStringLiteral("SDHJ")) + row_.Float(QStringLiteral("UpLJMoney"))));
      // After a quantity entry the cumulative ratio compares quantities, whereas the LJMoney
      // branch compares money.
      row_.SetFloat(QStringLiteral("LJBL"), Pct(row_.Float(QStringLiteral("LJL")), c.q));
      row_.SetFloat(QStringLiteral("LJ_DERGFMoney"), Money(DivMul(row_.Float(QStringLiteral("LJBL")), 100, ContractLabour(row_))));
      Remaining(row_, false);
    } else if (Is(f, "LJMoney")) {
      // Rows charged by rate and rows without a contract quantity get a cumulative quantity of 0,
      // while their money still accumulates.
      Cumulative(row_, false, RateCharged() || NoQty(c));
      Run(QStringLiteral("SYMoney"));
    } else if (Is(f, "SYL")) {
      Remaining(row_, false);
    } else if (Is(f, "SYMoney")) {
      Remaining(row_, RateCharged());
    } else if (Is(f, "SHCELC")) {
      Difference(row_, NoQty(c));
    }
  }

 private:
  // Applies only to rows whose IsType is 0; a negative contract quantity counts as none too.
  bool NoQty(const Contract& c) const { return row_.Int(QStringLiteral("IsType")) == 0 && !(c.q > 0); }
  bool RateCharged() const { return row_.Int(QStringLiteral("AFLJQ")) == 1; }
  // The declared side's type column decides for both sides, so the approved money is also
  // formula-driven when it holds this text.
  bool FormulaMode() const { return row_.Text(QStringLiteral("SB_JSGSType")) == QStringLiteral("公式计算"); }

  void FromRatio(const Side& side, const Contract& c) {
    const double ratio = row_.Float(side.ratio);
    row_.SetFloat(side.qty, NoQty(c) ? 0.0 : Qty(MulDiv(ratio, c.q, 100)));
    row_.SetFloat(side.money, Money(MulDiv(ratio, c.a, 100)));
    row_.SetFloat(side.labour, Money(DivMul(ratio, 100, ContractLabour(row_))));
  }
  void FromMoney(const Side& side, const Contract& c) {
    // The quantity comes from the ratio, not from the price: money 300 of contract amount 1200 is
    // 25 percent, so contract quantity 40 gives quantity 10. The money itself is left as entered.
    row_.SetFloat(side.ratio, Pct(row_.Float(side.money), c.a));
    row_.SetFloat(side.qty, NoQty(c) ? 0.0 : Qty(MulDiv(row_.Float(side.ratio), c.q, 100)));
    row_.SetFloat(side.labour, Money(DivMul(row_.Float(side.ratio), 100, ContractLabour(row_))));
  }
  // The formula's base (status 1) or nothing.
  bool Evaluate(const QString& formulaField, const QString& column, double& base) {
    TGSListValue* values = GSListValue();
    // Formulas can only be evaluated with a project's variables at hand, so this stops with an
    // exception instead of leaving a stale amount in place.
    if (!values) throw std::runtime_error("measure formula: no project open");
    int status = 0;
    values->CalcFormulaFinish(status, base, column, context_, row_.Text(formulaField));
    return status == 1;
  }
  void DeclaredByFormula(const Contract& c) {
    double base = 0;
    // On failure the declared figures and tag stay as they were, and the approved side is not
    // recalculated either.
    if (!Evaluate(QStringLiteral("SB_JSGS"), QStringLiteral("SBMoney"), base)) return;
    // The base is stored rounded and the money is taken from that stored value, with SB_FL as a
    // percentage: base 2000 at 5 gives 100.
    row_.SetFloat(QStringLiteral("SB_DERGFHJ"), Money(base));
    row_.SetFloat(QStringLiteral("SBMoney"),
                  Money(MulDiv(row_.Float(QStringLiteral("SB_FL")), row_.Float(QStringLiteral("SB_DERGFHJ")), 100)));
    row_.SetFloat(QStringLiteral("SB_DERGFMoney"), 0);
    row_.SetFloat(QStringLiteral("SBBL"), Pct(row_.Float(QStringLiteral("SBMoney")), c.a));
    // Cleared before the difference step below, which reads SBL.
    if (RateCharged()) row_.SetFloat(QStringLiteral("SBL"), 0);
    Run(QStringLiteral("SHCELC"));
    // In formula mode this evaluates the approved formula as well, so one declared recalculation
    // refreshes both sides.
    Run(QStringLiteral("SDHJ"));
    // Tag 2 sends a later SBBLTag pass back through the money branch, so the formula is evaluated
    // again then.
    row_.SetInt(QStringLiteral("SBBLTag"), 2);
  }
  // The approved side is marked formula-given even when the formula fails, so the next
  // recalculation tries it again.
  void ApprovedByFormula(const Contract& c) {
    double base = 0;
    if (Evaluate(QStringLiteral("SD_JSGS"), QStringLiteral("SDMoney"), base)) {
      row_.SetFloat(QStringLiteral("SD_DERGFHJ"), Money(base));
      row_.SetFloat(QStringLiteral("SDHJ"),
                    Money(MulDiv(row_.Float(QStringLiteral("SD_FL")), row_.Float(QStringLiteral("SD_DERGFHJ")), 100)));
      row_.SetFloat(QStringLiteral("SD_DERGFMoney"), 0);
      Run(QStringLiteral("LJMoney"));
      Run(QStringLiteral("SHCELC"));
      row_.SetFloat(QStringLiteral("SDBL"), Pct(row_.Float(QStringLiteral("SDHJ")), c.a));
      if (RateCharged()) row_.SetFloat(QStringLiteral("SDL"), 0);
    }
    row_.SetInt(QStringLiteral("SDBLTag"), 2);
  }

  CalcRow& row_;
  const TSelfData& context_;
};

class OtherItemRow {
 public:
  explicit OtherItemRow(CalcRow& row) : row_(row) {}

  // Works like the measure dispatcher but has no formulas and writes no labour columns. The
  // declared and approved branches share their code, and only the approved ones go on to the
  // cumulative figures.
  void Run(const QString& f) {
    const Contract c(row_);
    if (Is(f, "SBBLTag")) {
      Renormalise(Declared(), c, QStringLiteral("SBMoney"));
    } else if (Is(f, "SDBLTag")) {
      Renormalise(Approved(), c, QStringLiteral("SDHJ"));
      Run(QStringLiteral("LJMoney"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SBL") || Is(f, "SDL")) {
      const Side& side = Is(f, "SBL") ? Declared() : Approved();
      row_.SetFloat(side.ratio, Pct(row_.Float(side.qty), c.q));
      row_.SetFloat(side.money, Money(MulDiv(row_.Float(side.ratio), c.a, 100)));
      if (&side == &Approved()) Run(QStringLiteral("LJL"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SBBL") || Is(f, "SDBL")) {
      const Side& side = Is(f, "SBBL") ? Declared() : Approved();
      // Without a contract quantity the entered ratio still yields money from the contract amount.
      // Only when that amount is 0 as well is the ratio cleared, since it would be a percentage of
      // nothing.
      if (NoQty(c)) {
        row_.SetFloat(side.qty, 0);
        if (c.a == 0) row_.SetFloat(side.ratio, 0);
      } else {
        row_.SetFloat(side.qty, Qty(MulDiv(row_.Float(side.ratio), c.q, 100)));
      }
      row_.SetFloat(side.money, Money(DivMul(row_.Float(side.ratio), 100, c.a)));
      if (&side == &Approved()) Run(QStringLiteral("LJMoney"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "SBMoney") || Is(f, "SDHJ")) {
      const Side& side = Is(f, "SBMoney") ? Declared() : Approved();
      row_.SetFloat(side.ratio, Pct(row_.Float(side.money), c.a));
      row_.SetFloat(side.qty, NoQty(c) ? 0.0 : Qty(MulDiv(row_.Float(side.ratio), c.q, 100)));
      if (&side == &Approved()) Run(QStringLiteral("LJMoney"));
      Run(QStringLiteral("SHCELC"));
    } else if (Is(f, "LJL") || Is(f, "LJMoney")) {
      row_.SetFloat(QStringLiteral("LJL"), Qty(row_.Float(QStringLiteral("SDL")) + row_.Float(QStringLiteral("UpLJL"))));
      row_.SetFloat(QStringLiteral("LJMoney"),
                    Money(row_.Float(QStringLiteral("SDHJ")) + row_.Float(QStringLiteral("UpLJMoney"))));
      row_.SetFloat(QStringLiteral("LJBL"), Pct(row_.Float(QStringLiteral("LJMoney")), c.a));
      // Cleared before the remaining step, which subtracts LJL from the contract quantity.
      if (NoQty(c)) row_.SetFloat(QStringLiteral("LJL"), 0);
      Run(QStringLiteral("SYL"));
    } else if (Is(f, "SYL") || Is(f, "SYMoney")) {
      row_.SetFloat(QStringLiteral("SYL"), Qty(c.q - row_.Float(QStringLiteral("LJL"))));
      row_.SetFloat(QStringLiteral("SYMoney"), Money(c.a - row_.Float(QStringLiteral("LJMoney"))));
      row_.SetFloat(QStringLiteral("SYBL"), Pct(row_.Float(QStringLiteral("SYMoney")), c.a));
    } else if (Is(f, "SHCELC")) {
      Difference(row_, NoQty(c));
    }
  }

 private:
  // Here the rule covers rows with IsType above 0, unlike the measure rows, where it covers IsType
  // 0.
  bool NoQty(const Contract& c) const { return row_.Int(QStringLiteral("IsType")) > 0 && !(c.q > 0); }

  // Brings quantity, ratio and money in line with the figure the tag names. The caller refreshes
  // the cumulative figures of the approved side afterwards.
  void Renormalise(const Side& side, const Contract& c, const QString& moneyEntry) {
    const int tag = static_cast<int>(row_.Int(side.tag));
    if (tag == 1) {
      row_.SetFloat(side.ratio, Rate(row_.Float(side.ratio)));
      row_.SetFloat(side.qty, c.q == 0 ? 0.0 : Qty(MulDiv(row_.Float(side.ratio), c.q, 100)));
    } else {
      row_.SetFloat(side.qty, Qty(row_.Float(side.qty)));
      row_.SetFloat(side.ratio, Pct(row_.Float(side.qty), c.q));
    }
    // For tag 2 the quantity and ratio set above are provisional: the money entry derives both
    // again from the money.
    if (tag == 2) {
      Run(moneyEntry);
    } else {
      const double qty = row_.Float(side.qty);
      // A quantity of 0 falls back to the ratio, which keeps the money of rows entered by ratio
      // without a contract quantity: ratio 40 of contract amount 500 gives 200.
      row_.SetFloat(side.money, qty != 0 ? Money(qty * c.p) : Money(MulDiv(row_.Float(side.ratio), c.a, 100)));
    }
  }

  CalcRow& row_;
};

// Quantity and money are separate entries here: a new quantity does not reprice the money, and new
// money does not change the quantity. Only an SBBL entry sets both. The ratio follows whichever
// was processed last, so running SDL and then SDHJ leaves the approved ratio based on money.
void ResourceSummaryEntry(CalcRow& row, const QString& f) {
  const Contract c(row);
  if (Is(f, "SBL")) {
    row.SetFloat(QStringLiteral("SBBL"), Pct(row.Float(QStringLiteral("SBL")), c.q));
    Difference(row, false);
  } else if (Is(f, "SBBL")) {
    row.SetFloat(QStringLiteral("SBL"), Qty(MulDiv(row.Float(QStringLiteral("SBBL")), c.q, 100)));
    row.SetFloat(QStringLiteral("SBMoney"), Money(c.p * row.Float(QStringLiteral("SBL"))));
    Difference(row, false);
  } else if (Is(f, "SBMoney")) {
    row.SetFloat(QStringLiteral("SBBL"), Pct(row.Float(QStringLiteral("SBMoney")), c.a));
    Difference(row, false);
  } else if (Is(f, "SDL")) {
    row.SetFloat(QStringLiteral("SDBL"), Pct(row.Float(QStringLiteral("SDL")), c.q));
    ResourceSummaryEntry(row, QStringLiteral("LJL"));
    Difference(row, false);
  } else if (Is(f, "SDHJ")) {
    row.SetFloat(QStringLiteral("SDBL"), Pct(row.Float(QStringLiteral("SDHJ")), c.a));
    ResourceSummaryEntry(row, QStringLiteral("LJMoney"));
    Difference(row, false);
  } else if (Is(f, "LJL") || Is(f, "LJMoney")) {
    row.SetFloat(QStringLiteral("LJL"), Qty(row.Float(QStringLiteral("SDL")) + row.Float(QStringLiteral("UpLJL"))));
    row.SetFloat(QStringLiteral("LJMoney"),
                 Money(row.Float(QStringLiteral("SDHJ")) + row.Float(QStringLiteral("UpLJMoney"))));
    // The ratio follows the entry: cumulative quantity 30 of 40 gives 75 for LJL, while cumulative
    // money 500 of 1000 gives 50 for LJMoney.
    row.SetFloat(QStringLiteral("LJBL"), Is(f, "LJL") ? Pct(row.Float(QStringLiteral("LJL")), c.q)
                                                      : Pct(row.Float(QStringLiteral("LJMoney")), c.a));
    ResourceSummaryEntry(row, QStringLiteral("SYMoney"));
  } else if (Is(f, "SYL") || Is(f, "SYMoney")) {
    row.SetFloat(QStringLiteral("SYL"), Qty(c.q - row.Float(QStringLiteral("LJL"))));
    row.SetFloat(QStringLiteral("SYMoney"), Money(c.a - row.Float(QStringLiteral("LJMoney"))));
    row.SetFloat(QStringLiteral("SYBL"), Pct(row.Float(QStringLiteral("SYMoney")), c.a));
  } else if (Is(f, "SHCELC")) {
    Difference(row, false);
  }
}

// These rows have no quantities; every ratio is a percentage of FYMoney. With a base of 0 the
// ratios derived from money become 0.
void ExtraContractEntry(CalcRow& row, const QString& f) {
  const double base = row.Float(QStringLiteral("FYMoney"));
  if (Is(f, "SBBL")) {
    row.SetFloat(QStringLiteral("SBMoney"), Money(MulDiv(base, row.Float(QStringLiteral("SBBL")), 100)));
    ExtraContractEntry(row, QStringLiteral("SHCEHJC"));
  } else if (Is(f, "SBMoney")) {
    row.SetFloat(QStringLiteral("SBBL"), Pct(row.Float(QStringLiteral("SBMoney")), base));
    ExtraContractEntry(row, QStringLiteral("SHCEHJC"));
  } else if (Is(f, "SDBL") || Is(f, "SDMoney")) {
    if (Is(f, "SDBL"))
      row.SetFloat(QStringLiteral("SDMoney"), Money(MulDiv(base, row.Float(QStringLiteral("SDBL")), 100)));
    else
      row.SetFloat(QStringLiteral("SDBL"), Pct(row.Float(QStringLiteral("SDMoney")), base));
    ExtraContractEntry(row, QStringLiteral("LJMoney"));
    ExtraContractEntry(row, QStringLiteral("SHCEHJC"));
  } else if (Is(f, "LJBL")) {
    // A cumulative ratio given directly replaces the sum with earlier periods. Example: base 8000
    // at 25 percent gives 2000, leaving 75 percent and 6000.
    row.SetFloat(QStringLiteral("LJMoney"), Money(MulDiv(base, row.Float(QStringLiteral("LJBL")), 100)));
    row.SetFloat(QStringLiteral("SYBL"), 100 - row.Float(QStringLiteral("LJBL")));
    ExtraContractEntry(row, QStringLiteral("SYBL"));
  } else if (Is(f, "LJMoney")) {
    row.SetFloat(QStringLiteral("LJMoney"),
                 Money(row.Float(QStringLiteral("SDMoney")) + row.Float(QStringLiteral("UpLJMoney"))));
    row.SetFloat(QStringLiteral("LJBL"), Pct(row.Float(QStringLiteral("LJMoney")), base));
    ExtraContractEntry(row, QStringLiteral("SYMoney"));
  } else if (Is(f, "SYBL")) {
    // Leaves the ratio as set and derives the money from LJMoney, not from SYBL; the SYMoney
    // branch below also recalculates the ratio.
    row.SetFloat(QStringLiteral("SYMoney"), Money(base - row.Float(QStringLiteral("LJMoney"))));
  } else if (Is(f, "SYMoney")) {
    row.SetFloat(QStringLiteral("SYMoney"), Money(base - row.Float(QStringLiteral("LJMoney"))));
    row.SetFloat(QStringLiteral("SYBL"), Pct(row.Float(QStringLiteral("SYMoney")), base));
  } else if (Is(f, "SHCEHJC")) {
    row.Edit();
    row.SetFloat(QStringLiteral("SHCEHJC"),
                 Money(row.Float(QStringLiteral("SDMoney")) - row.Float(QStringLiteral("SBMoney"))));
  }
}

}  // namespace

// These three only compute and store nothing in the row. A contract quantity or amount of 0 gives
// ratio 0.
double ProgreQtyRatio(const CalcRow& row, double quantity) { return Pct(quantity, Contract(row).q); }
double ProgreAmtRatio(const CalcRow& row, double money) { return Pct(money, Contract(row).a); }
// The inverse of ProgreQtyRatio apart from rounding: rate 25 of contract quantity 80 gives 20.
double ProgreQtyOfRate(const CalcRow& row, double rate) { return Qty(MulDiv(rate, Contract(row).q, 100)); }

// The row goes into edit state even when the name has no branch. Ratio and money entries such as
// SBBL or SDHJ have none here, so they change no figure.
void CalcProgreFBFXField(const TCalcCond& cond, CalcRow& row, const QString& field) {
  row.Edit();
  const Contract c(row);
  if (Is(field, "SBBLTag")) {
    // The difference is not refreshed here. The SDBLTag branch does that, so when both sides are
    // renormalised the declared one has to come first.
    RenormaliseSubItem(row, Declared());
  } else if (Is(field, "SDBLTag")) {
    RenormaliseSubItem(row, Approved());
    Cumulative(row, true, false);
    Remaining(row, false);
    Difference(row, false);
  } else if (Is(field, "SBL")) {
    row.SetFloat(QStringLiteral("SBMoney"), Money(row.Float(QStringLiteral("SBL")) * c.p));
    row.SetFloat(QStringLiteral("SBBL"), Pct(row.Float(QStringLiteral("SBMoney")), c.a));
    row.SetFloat(QStringLiteral("SB_DERGFMoney"), Money(MulDiv(row.Float(QStringLiteral("SBBL")), ContractLabour(row), 100)));
    // Quantities taken over from measurement at the end of the period approve what was declared.
    if (cond.IsType == modGCLEnd && row.Float(QStringLiteral("SDL")) == 0) {
      // Only an approved quantity of exactly 0 is filled in; one already entered is kept. The
      // approved money, ratio and cumulative figures then follow from the copied quantity.
      row.SetFloat(QStringLiteral("SDL"), Qty(row.Float(QStringLiteral("SBL"))));
      SubItemFromApprovedQty(row);
    }
    Difference(row, false);
  } else if (Is(field, "SDL")) {
    SubItemFromApprovedQty(row);
  } else if (Is(field, "LJL") || Is(field, "LJMoney")) {
    Cumulative(row, true, false);
    Remaining(row, false);
  } else if (Is(field, "SYL")) {
    Remaining(row, false);
  } else if (Is(field, "SHCELC")) {
    Difference(row, false);
  }
}

// A fixed sequence without formulas, context or quantity-free rows. Tag 2 is treated like a
// quantity entry here, unlike in CalcProgreCSXMRow, so the two are not interchangeable for rows
// whose money was given.
void CalcProgreCSXMField(CalcRow& row, const QString& field) {
  row.Edit();
  if (Is(field, "SBBLTag")) {
    RenormaliseMeasure(row, Declared());
  } else if (Is(field, "SDBLTag")) {
    RenormaliseMeasure(row, Approved());
    // The false arguments keep the cumulative money as a plain sum and still calculate quantities.
    Cumulative(row, false, false);
    Remaining(row, false);
    Difference(row, false);
  } else if (Is(field, "LJMoney")) {
    Cumulative(row, false, false);
    Remaining(row, false);
  } else if (Is(field, "SYMoney")) {
    Remaining(row, false);
  } else if (Is(field, "SHCELC")) {
    Difference(row, false);
  }
}

// The context is only read when a formula is evaluated; other entries depend on the row alone.
void CalcProgreCSXMRow(CalcRow& row, const QString& field, const TSelfData& context) {
  row.Edit();
  MeasureRow(row, context).Run(field);
}

void CalcProgreQTXMRow(CalcRow& row, const QString& field) {
  row.Edit();
  OtherItemRow(row).Run(field);
}

void CalcProgreGLJHZRow(CalcRow& row, const QString& field) {
  row.Edit();
  ResourceSummaryEntry(row, field);
}

void CalcProgreHTWRow(CalcRow& row, const QString& field) { ExtraContractEntry(row, field); }

// The DataSet overloads wrap the set in an adapter that lives for the call and pass it to the
// CalcRow version, so each calculation rule exists once. A change to a rule belongs in the CalcRow
// version.
void CalcProgreFBFXField(const TCalcCond& cond, db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreFBFXField(cond, row, field);
}

void CalcProgreCSXMField(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreCSXMField(row, field);
}

void CalcProgreCSXMRow(db::DataSet& dataSet, const QString& field, const TSelfData& context) {
  calc::DataSetRow row(dataSet);
  CalcProgreCSXMRow(row, field, context);
}

void CalcProgreQTXMRow(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreQTXMRow(row, field);
}

void CalcProgreGLJHZRow(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreGLJHZRow(row, field);
}

void CalcProgreHTWRow(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreHTWRow(row, field);
}
