/*
 * Carries figures through a bill sheet: down from an edited row, up into its group rows, and out
 * into contexts and formula variables. Rows are reached by number through TSheetRows, while
 * TSheetIndex supplies the tree, where a group is identified by its key together with its kind.
 * Group sums read direct children only, so groups have to be summed from the deepest up. The Put
 * routines fill a context first and then pass it to its setter, which is skipped when there is no
 * variable list.
 */
#include "app/progress/uProgreBillRollUp.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uRadix.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace progress {

namespace {

const QString kSafetyFee = QStringLiteral("安全文明施工");
using progre::kMoneyColumns;
using progre::kMoneyCount;
using progre::TMoneySet;

// Field names are compared without regard to case, so an entry field may arrive in another
// spelling than the literals used here.
bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The money figures a sheet sums.
struct TMoneyFields {
  std::array<int, kMoneyCount> index{};
  int count = kMoneyCount;
  // Looks the columns up once per sheet. With a count below ten the remaining figures are not
  // touched, and a column the sheet lacks has a negative index, which At and Write pass over.
  TMoneyFields(const TSheetRows& rows, int count) : count(count) {
    for (int i = 0; i < count; ++i) index[i] = rows.Field(QLatin1String(kMoneyColumns[i]));
  }
  TMoneySet At(const TSheetRows& rows, int row) const {
    TMoneySet money;
    for (int i = 0; i < count; ++i)
      if (index[i] >= 0) money.v[i] = rows.Float(row, index[i]);
    return money;
  }
  void Write(calc::CalcRow& row, const TMoneySet& money) const {
    for (int i = 0; i < count; ++i)
      if (index[i] >= 0) row.SetFloat(QLatin1String(kMoneyColumns[i]), money.v[i]);
  }
};

void Add(TMoneySet& sum, const TMoneySet& money) {
  for (int i = 0; i < kMoneyCount; ++i) sum.v[i] += money.v[i];
}

// A negative kind accepts every row. With a kind of 0 or more, a sheet without the kind column
// matches nothing.
bool OfKind(const TSheetRows& rows, int row, int kindField, int kind) {
  return kind < 0 || (kindField >= 0 && rows.Int(row, kindField) == kind);
}

TGSListValue* Vars() { return GSListValue(); }

}  // namespace

// Reads the edited row as it stands, so its own rule must have run before: an entered amount goes
// down as the rate that rule left on the row. Returns an empty list for sheets that sum fewer than
// the ten figures; otherwise it returns all descendants, even those that took no value.
QVector<int> SpreadEntry(TSheetRows& rows, const TSheetIndex& index, int edited, const QString& field,
                         const TBillRollUp& bill, const TRowRuleRun& rule) {
  if (bill.moneyCount != kMoneyCount) return {};
  const auto value = [&rows, edited](const char* f) { return rows.Float(edited, rows.Field(QLatin1String(f))); };
  const double contract = value("YSHTGCL");
  const double typed = field.isEmpty() ? 0 : rows.Float(edited, rows.Field(field));
  const QString calcType = bill.lumpSum ? rows.Text(edited, rows.Field(QStringLiteral("SB_JSGSType"))) : QString();
  const int quantity = rows.Field(QStringLiteral("YSHTGCL"));
  // Splits a quantity in proportion to contract quantities. With 80 on the edited row, 20 on this
  // row and 40 entered, the row gets 20 / 80 * 40 = 10. A contract quantity of zero gives 0
  // instead of a division by zero.
  const auto share = [&](int row, double of) {
    return contract != 0
               ? RoundByFormat1(static_cast<double>(static_cast<long double>(rows.Float(row, quantity)) / contract * of))
               : 0.0;
  };
  const QVector<int> below = index.Descendants(edited);
  for (int row : below) {
    struct TSpread {
      const char* field;
      double value;
    };
    // Stays empty for a field that does not travel. The amounts SBMoney and SDHJ are turned into
    // the rates SBBL and SDBL, so each row works out its amount from its own quantity.
    std::optional<TSpread> spread;
    if (Is(field, "SBL"))
      spread = TSpread{"SBL", share(row, value("SBL"))};
    else if (Is(field, "SBBL"))
      spread = TSpread{"SBBL", RoundByFormat4(typed)};
    else if (Is(field, "SBMoney"))
      spread = TSpread{"SBBL", value("SBBL")};
    else if (Is(field, "SDL"))
      spread = TSpread{"SDL", share(row, typed)};
    else if (Is(field, "SDBL"))
      spread = TSpread{"SDBL", typed};
    else if (Is(field, "SDHJ"))
      spread = TSpread{"SDBL", value("SDBL")};
    // A lump-sum row is edited even without a value to take, because the calculation type still
    // has to reach it.
    if (!spread && !bill.lumpSum) continue;
    calc::CalcRow& target = rows.Edit(row);
    if (bill.lumpSum) target.SetText(QStringLiteral("SB_JSGSType"), calcType);
    if (spread) {
      target.SetFloat(QLatin1String(spread->field), spread->value);
      // The rule gets the field that was written, not the one typed: after an entry in SBMoney it
      // runs for SBBL.
      rule(target, QLatin1String(spread->field));
      // A group's amount reaches the rows below it as their rate: they count as priced by amount.
      if (bill.lumpSum && Is(field, "SBMoney")) target.SetInt(QStringLiteral("SBBLTag"), 2);
      if (bill.lumpSum && Is(field, "SDHJ")) target.SetInt(QStringLiteral("SDBLTag"), 2);
    }
    rows.Post();
  }
  return below;
}

QList<QPair<QString, int>> AncestorKeys(const TSheetIndex& index, int row) {
  QList<QPair<QString, int>> keys;
  QString key = index.Parent(row);
  // Each level of a key takes 8 characters, so cutting 8 off the end gives the next group up. A
  // parent key of 24 characters yields keys of 24, 16 and 8; an empty parent yields none.
  for (int level = int(key.size() / 8); level > 0; --level, key.chop(8)) keys.push_back({key, index.Kind(row)});
  return keys;
}

// Replaces the group's figures with the sum over its direct children of the same kind. Child
// groups must already hold their final figures, which SumGroupRows sees to by its order. With no
// children the sums written are those of an empty set.
void SumGroupRow(TSheetRows& rows, const TSheetIndex& index, const QString& key, int kind, const TBillRollUp& bill) {
  const int group = index.Row(key, kind);
  if (group < 0) return;
  const TMoneyFields money(rows, bill.moneyCount);
  TMoneySet sum;
  for (int child : index.Children(key, kind)) Add(sum, money.At(rows, child));
  const bool safety = bill.lumpSum && rows.Text(group, rows.Field(QStringLiteral("Name"))).contains(kSafetyFee);
  calc::CalcRow& row = rows.Edit(group);
  money.Write(row, bill.lumpSum ? progre::Rounded(sum) : sum);
  // Written after the sums so that it overrides them: the safety group keeps its summed amounts
  // but shows no quantities or rates.
  if (safety)
    for (const char* f : {"SBL", "SBBL", "SDL", "SDBL", "LJL", "LJBL", "SYL", "SYBL", "SHCELC"})
      row.SetFloat(QLatin1String(f), 0);
  rows.Post();
}

void SumGroupRows(TSheetRows& rows, const TSheetIndex& index, QList<QPair<QString, int>> keys, const TBillRollUp& bill) {
  // Longer keys come first, since length stands for depth. Keys of equal length are ordered by
  // value, which puts duplicates side by side as std::unique needs; a group named by several
  // edited rows is then summed once.
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.first.size() != b.first.size() ? a.first.size() > b.first.size() : a < b;
  });
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const auto& [key, kind] : keys) SumGroupRow(rows, index, key, kind, bill);
}

// Works in two passes: the first collects the ancestors of all priced rows, the second picks the
// sheet's group rows found among them. Ancestor keys that have no row of their own drop out in the
// second pass.
QList<QPair<QString, int>> GroupKeys(const TSheetRows& rows, const TSheetIndex& index) {
  const int proID = rows.Field(QStringLiteral("ProID"));
  // A group without a priced row below it has nothing to sum: it keeps what it holds.
  QSet<QPair<QString, int>> priced;
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.Int(row, proID) == 1)
      for (const auto& key : AncestorKeys(index, row)) priced.insert(key);
  QList<QPair<QString, int>> keys;
  for (int row = 0; row < rows.Count(); ++row) {
    const QPair<QString, int> key{index.DataID(row), index.Kind(row)};
    if (rows.Int(row, proID) < 1 && !key.first.isEmpty() && priced.contains(key)) keys.push_back(key);
  }
  return keys;
}

// Adds without rounding, so the caller decides when to round; PutItemTotals does it once on the
// finished sum, PutUnitPriceTotals not at all.
TMoneySet SumPricedRows(const TSheetRows& rows, int kind) {
  TMoneySet sum;
  const TMoneyFields money(rows, kMoneyCount);
  const int proID = rows.Field(QStringLiteral("ProID"));
  const int isType = rows.Field(QStringLiteral("IsType"));
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.Int(row, proID) == 1 && OfKind(rows, row, isType, kind)) Add(sum, money.At(rows, row));
  return sum;
}

void SumLumpSumRows(const TSheetRows& rows, TMoneySet& all, TMoneySet& safety, int kind) {
  // Both results start afresh, so figures the caller left in them do not carry over.
  all = safety = TMoneySet{};
  const TMoneyFields money(rows, kMoneyCount);
  const int proID = rows.Field(QStringLiteral("ProID"));
  const int isType = rows.Field(QStringLiteral("IsType"));
  const int name = rows.Field(QStringLiteral("Name"));
  for (int row = 0; row < rows.Count(); ++row) {
    if (rows.Int(row, proID) != 1 || !OfKind(rows, row, isType, kind)) continue;
    const TMoneySet figures = money.At(rows, row);
    progre::AddRounded(all, figures);
    // A safety row is counted in both sets: the safety total is a part of the overall total, not
    // an addition to it.
    if (rows.Text(row, name).contains(kSafetyFee)) progre::AddRounded(safety, figures);
  }
}

// Ver is the guard that makes this a one-time step: rows at 0 are filled and set to 1, so a second
// call leaves later entries alone. A sheet without the Ver column is left unchanged.
void TakeBillCalculations(TSheetRows& rows, int kind) {
  const int ver = rows.Field(QStringLiteral("Ver"));
  const int base = rows.Field(QStringLiteral("QFJSBDS_ZhongWen"));
  const int rate = rows.Field(QStringLiteral("YS_FL"));
  const int calcType = rows.Field(QStringLiteral("SB_JSGSType"));
  const int proID = rows.Field(QStringLiteral("ProID"));
  const int isType = rows.Field(QStringLiteral("IsType"));
  if (ver < 0) return;
  for (int row = 0; row < rows.Count(); ++row) {
    if (rows.Int(row, ver) != 0 || !OfKind(rows, row, isType, kind)) continue;
    const QString formula = rows.Text(row, base);
    const double percent = rows.Float(row, rate);
    // Worked out before the row is edited. An existing calculation type is kept, and rows with
    // ProID 0 or less, the groups, get none.
    const bool typed = rows.Text(row, calcType).isEmpty() && rows.Int(row, proID) > 0;
    calc::CalcRow& r = rows.Edit(row);
    r.SetText(QStringLiteral("SB_JSGS"), formula);
    r.SetText(QStringLiteral("SD_JSGS"), formula);
    r.SetFloat(QStringLiteral("SB_FL"), percent);
    r.SetFloat(QStringLiteral("SD_FL"), percent);
    if (typed) r.SetText(QStringLiteral("SB_JSGSType"), QStringLiteral("手工录入"));
    r.SetInt(QStringLiteral("Ver"), 1);
    rows.Post();
  }
}

// Prices both sides of each row in turn, declared before approved, and calls the roll-up after
// each side has been posted, so the callback reads stored figures. An empty rollUp is allowed and
// skips that step.
void RepriceLumpSumRows(TSheetRows& rows, const TSelfData& context, int kind, const TEntryRollUp& rollUp) {
  const int name = rows.Field(QStringLiteral("Name"));
  const int proID = rows.Field(QStringLiteral("ProID"));
  const int guidc = rows.Field(QStringLiteral("GUIDC"));
  const int guidd = rows.Field(QStringLiteral("GUIDD"));
  const int isType = rows.Field(QStringLiteral("IsType"));
  const auto reprice = [&](int row) {
    for (const char* side : {"SBBLTag", "SDBLTag"}) {
      // The tag is read before the calculation edits the row, so the reported entry matches the
      // way the row was marked on arrival.
      const int tag = int(rows.Int(row, rows.Field(QLatin1String(side))));
      CalcProgreCSXMRow(rows.Edit(row), QLatin1String(side), context);
      rows.Post();
      // The second letter tells the sides apart: SBBLTag is the declared one, SDBLTag the approved
      // one. Tag 1 reports a rate, 2 an amount, anything else a quantity; SDBLTag with 2 therefore
      // reports SDHJ.
      const bool declared = side[1] == 'B';
      const char* entry = tag == 1 ? (declared ? "SBBL" : "SDBL") : tag == 2 ? (declared ? "SBMoney" : "SDHJ")
                                                                             : (declared ? "SBL" : "SDL");
      if (rollUp) rollUp(row, QLatin1String(entry));
    }
  };
  // Stops at the first matching row, which serves as the safety group; later rows with the same
  // text in their name are passed over by the last loop.
  int safety = -1;
  for (int row = 0; row < rows.Count() && safety < 0; ++row)
    if (OfKind(rows, row, isType, kind) && rows.Text(row, name).contains(kSafetyFee)) safety = row;
  if (safety >= 0) {
    calc::CalcRow& r = rows.Edit(safety);
    for (const char* f : {"SBL", "SBBL", "SDBL", "SDL", "LJL", "SYL"}) r.SetFloat(QLatin1String(f), 0);
    rows.Post();
    const QString group = rows.Text(safety, guidc);
    // Children are recognised by their GUIDD equalling the group's GUIDC and are looked for below
    // the group row only. ProID is not tested here, unlike in the loop that follows.
    for (int row = safety + 1; row < rows.Count(); ++row)
      if (OfKind(rows, row, isType, kind) && rows.Text(row, guidd) == group) reprice(row);
  }
  for (int row = 0; row < rows.Count(); ++row)
    if (OfKind(rows, row, isType, kind) && !rows.Text(row, name).contains(kSafetyFee) && rows.Int(row, proID) == 1)
      reprice(row);
}

// Takes an unrounded sum, such as SumPricedRows returns, and rounds it here before it enters the
// context.
void PutItemTotals(const TMoneySet& sum, TSelfData& context) {
  progre::PutMoney(context, progre::Rounded(sum));
  if (TGSListValue* vars = Vars()) vars->SetProgreFBFXGCF(context);
}

void PutLumpSumTotals(const TMoneySet& all, const TMoneySet& safety, TSelfData& lumpSum, TSelfData& safetyContext) {
  // Stored as received: SumLumpSumRows has already rounded at each addition.
  progre::PutMoney(lumpSum, all);
  progre::PutMoney(safetyContext, safety);
  if (TGSListValue* vars = Vars()) {
    vars->SetProgreZJCSF(lumpSum);
    vars->SetProgreAQWMSGF(safetyContext);
  }
}

void PutUnitPriceTotals(const TMoneySet& sum, TSelfData& context) {
  progre::PutMoney(context, sum);
  if (TGSListValue* vars = Vars()) vars->SetProgreDJCSF(context);
}

// Setters and contexts are matched by position: kind k uses entry k - 1 of both arrays, so their
// order must stay the same. The block pointers and the total must all be valid, because the final
// sum reads every block, with or without a root row.
void PutOtherItemTotals(const TSheetRows& rows, const TOtherItemContexts& contexts) {
  void (TGSListValue::*setters[])(const TSelfData&) = {&TGSListValue::SetProgreZLJE,  &TGSListValue::SetProgreZYGCZG,
                                                       &TGSListValue::SetProgreJRG,   &TGSListValue::SetProgreZCBFWF,
                                                       &TGSListValue::SetProgreSPF,   &TGSListValue::SetProgreQTXMF};
  const TMoneyFields money(rows, 5);
  const int isType = rows.Field(QStringLiteral("IsType"));
  TGSListValue* vars = Vars();
  for (int k = 1; k <= 6; ++k) {
    int root = -1;
    // The first row of a kind is taken as the block's root, so the root has to stand before other
    // rows of that kind. Only its figures are read; the rows below must have been rolled up into
    // it.
    for (int row = 0; row < rows.Count() && root < 0; ++row)
      if (rows.Int(row, isType) == k) root = row;
    if (root < 0) continue;
    TSelfData& context = *contexts.blocks[k - 1];
    // The five figures come in the order of the money columns: declared, approved, cumulative,
    // remaining and price difference.
    const TMoneySet figures = money.At(rows, root);
    context.SBMoney = figures.v[0];
    context.SDMoney = figures.v[1];
    context.LJMoney = figures.v[2];
    context.SYMoney = figures.v[3];
    context.ChaJiaMoney = figures.v[4];
    if (vars) (vars->*setters[k - 1])(context);
  }
  TSelfData& total = *contexts.total;
  total.SBMoney = total.SDMoney = total.LJMoney = total.SYMoney = total.ChaJiaMoney = 0;
  // Summed from the contexts rather than the sheet, so a block whose root is absent still
  // contributes the figures it held before.
  for (const TSelfData* c : contexts.blocks) {
    total.SBMoney += c->SBMoney;
    total.SDMoney += c->SDMoney;
    total.LJMoney += c->LJMoney;
    total.SYMoney += c->SYMoney;
    total.ChaJiaMoney += c->ChaJiaMoney;
  }
  if (vars) vars->SetProgreQTXMHJ(total);
}

void PutOwnerSuppliedTotals(const TSheetRows& resources, TSelfData& context) {
  // Cleared first because the loop adds straight into the context; a repeated call would otherwise
  // count the materials twice.
  context.SBMoney = context.SDMoney = 0;
  const int supplied = resources.Field(QStringLiteral("IsJGCL"));
  const int declared = resources.Field(QStringLiteral("SBMoney"));
  const int approved = resources.Field(QStringLiteral("SDHJ"));
  for (int row = 0; row < resources.Count(); ++row)
    if (resources.Int(row, supplied) == 1) {
      context.SBMoney += resources.Float(row, declared);
      context.SDMoney += resources.Float(row, approved);
    }
  if (TGSListValue* vars = Vars()) vars->SetProgreJGCLF(context);
}

// The separator keeps name and unit apart: without it, "ab" with "c" and "a" with "bc" would give
// one key. It must be the same character that SumResourceRows puts between the two.
QString ResourceSumKey(const QString& name, const QString& spec, const QString& unit) {
  return progre::ResourceRowName(name, spec) + QLatin1Char('\x1f') + unit;
}

// Adds to what the hash already holds, so several sheets can be gathered by passing the same one;
// the caller clears it for a fresh sum.
void SumResourceRows(const TSheetRows& rows, TResourceSumsByKey& sums, int kind) {
  const int proID = rows.Field(QStringLiteral("ProID"));
  const int isType = rows.Field(QStringLiteral("IsType"));
  const int name = rows.Field(QStringLiteral("Name"));
  const int unit = rows.Field(QStringLiteral("Unit"));
  const int sbl = rows.Field(QStringLiteral("SBL")), sbMoney = rows.Field(QStringLiteral("SBMoney"));
  const int sdl = rows.Field(QStringLiteral("SDL")), sdhj = rows.Field(QStringLiteral("SDHJ"));
  for (int row = 0; row < rows.Count(); ++row) {
    if (rows.Int(row, proID) != 3 || !OfKind(rows, row, isType, kind)) continue;
    // The name is trimmed but the unit is not, so units that differ by a blank stay separate. A
    // key met for the first time gets its entry from operator[].
    progre::TResourceSums& sum = sums[rows.Text(row, name).trimmed() + QLatin1Char('\x1f') + rows.Text(row, unit)];
    sum.SBL += rows.Float(row, sbl);
    sum.SBMoney += rows.Float(row, sbMoney);
    sum.SDL += rows.Float(row, sdl);
    sum.SDMoney += rows.Float(row, sdhj);
  }
}

}  // namespace progress
