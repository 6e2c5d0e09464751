// The roll-ups of the in-contract sheets: an edit of a group row spread to the rows below it, the
// branches summed into their group rows, the sheet totals into the sheet contexts and the
// fee-formula variables, and the follow-ups after a sheet was written.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/calc/uProgreRows.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgreZeroRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <exception>
#include <optional>

namespace progress {

namespace {

const QString kSafetyFee = QStringLiteral("安全文明施工");
using progre::kMoneyCount;
using progre::TMoneySet;

TGSListValue* Vars() { return GSListValue(); }


}  // namespace


// Runs while a roll-up works: its flag set, and cleared again however it ends.
struct TProgreSheetCalc::TRollUp {
  TRollUp(bool& flag) : flag_(flag) { flag_ = true; }
  // The flag becomes false and not its earlier value, so two of these on one flag must not
  // overlap.
  ~TRollUp() { flag_ = false; }
  bool& flag_;
};

// The number of exceptions in flight is kept, so the destructor can tell a failure of this walk
// from one that was already unwinding when the batch began.
TProgreSheetCalc::TBatch::TBatch(TProgreSheetCalc& calc) : calc_(calc), unwinding_(std::uncaught_exceptions()) {
  ++calc_.batch_;
}

// The sums done here may throw, and a destructor is noexcept unless declared otherwise; without
// this an error would end the program.
TProgreSheetCalc::TBatch::~TBatch() noexcept(false) {
  // Only the outermost batch does the sums. A batch opened inside another takes the count from 1
  // to 2 and back to 1, and its queued work waits.
  if (calc_.batch_ > 1) {
    --calc_.batch_;
    return;
  }
  // A walk that failed leaves its sums to the next one.
  if (std::uncaught_exceptions() > unwinding_) {
    // The queued group rows and totals are dropped. Summing them during unwinding could throw a
    // second exception out of a destructor, which terminates the program.
    calc_.batch_ = 0;
    for (auto& keys : calc_.pendingAncestors_) keys.clear();
    calc_.pendingItems_ = calc_.pendingUnitPrice_ = calc_.pendingLumpSum_ = false;
    return;
  }
  // Group rows are summed before any sheet total is taken. The count is zero by the time the
  // totals run, so a roll-up they start works at once and is not queued.
  calc_.SumPendingAncestors();
  calc_.batch_ = 0;
    // The flag is cleared before the total runs, so it does not stay set when the total throws.
    if (std::exchange(calc_.pendingItems_, false)) calc_.ItemTotals();
    if (std::exchange(calc_.pendingUnitPrice_, false)) calc_.UnitPriceTotals();
  if (std::exchange(calc_.pendingLumpSum_, false)) calc_.LumpSumTotals();
}

// The tree index of a sheet lives until the sheet is read again; the row count and the row the
// caller starts from must still be the ones it was built on.
const TSheetIndex& TProgreSheetCalc::Index(TInContractSheet sheet, db::DataSet& rows, bool byKind, int from) {
  // A cached index built on 120 rows is replaced once the sheet has 121, or when the row at the
  // starting position has another DataID. A negative start skips the second test. The returned
  // reference holds until this sheet's index is built again.
  auto& cached = indexes_[int(sheet)];
  const bool stale = !cached || cached->Count() != rows.RecordCount() ||
                     (from >= 0 && cached->DataID(from) != TextAt(rows, from, rows.FieldIndex(QStringLiteral("DataID"))));
  if (stale) cached = std::make_unique<TSheetIndex>(rows, byKind ? QStringLiteral("IsType") : QString());
  return *cached;
}

// What skip leaves out depends on the sheet: for items and unit-price measures the repricing of
// the lump-sum measures, for lump-sum measures the sheet totals. The other items have no such
// step.
void TProgreSheetCalc::RollUpSheet(TInContractSheet sheet, const QString& field, bool skip) {
  switch (sheet) {
    case TInContractSheet::Items: RollUpFBFX(field, skip); break;
    case TInContractSheet::LumpSum: RollUpCSXM(field, skip); break;
    case TInContractSheet::UnitPrice: RollUpDJCS(field, skip); break;
    case TInContractSheet::OtherItems: RollUpQTXM(field); break;
    default: break;
  }
}

// Takes the current row's entry in three steps: spread it to the rows below, copy the spread rows
// into the mirror sheet if there is one, and sum the group rows above. The order matters, because
// the sums must read the spread figures.
void TProgreSheetCalc::RollUpBill(const TBillSheet& bill, const QString& field) {
  db::DataSet& rows = *bill.rows;
  TSheetWalk walk(rows);
  const int edited = walk.StartRow();
  // A negative start means there is no row to work from.
  if (edited < 0) return;
  TDataSetRows sheet(rows);
  const TSheetIndex& index = Index(bill.kind, rows, bill.byKind, edited);
  const TBillRollUp rules{bill.moneyCount, bill.lumpSum};

  // The spread: a group row's entry goes to the rows below it.
  const QVector<int> below = SpreadEntry(sheet, index, edited, field, rules,
                                         [&](calc::CalcRow& row, const QString& f) { RunRowRule(bill.kind, row, f); });
  if (bill.mirror && bill.mirror->Active() && !below.isEmpty()) {
    db::DataSet& mirror = *bill.mirror;
    TSheetWalk mirrorWalk(mirror);
    const int proID = rows.FieldIndex(QStringLiteral("ProID"));
    const int guidc = rows.FieldIndex(QStringLiteral("GUIDC"));
    const int mirrorKey = mirror.FieldIndex(QStringLiteral("GUIDC"));
    // Each wanted GUIDC starts at -1, meaning not found yet. One pass over the mirror then fills
    // in the positions, so 200 spread rows cost one scan and not 200.
    QHash<QString, int> mirrorRows;
    for (int row : below)
      if (IntAt(rows, row, proID) == 3) mirrorRows.insert(TextAt(rows, row, guidc), -1);
    for (int row = 0; row < mirror.RecordCount() && !mirrorRows.isEmpty(); ++row) {
      const auto it = mirrorRows.find(TextAt(mirror, row, mirrorKey));
      // The first mirror row with a key is kept; later ones with the same key are ignored.
      if (it != mirrorRows.end() && *it < 0) *it = row;
    }
    for (int row : below) {
      const int at = mirrorRows.value(TextAt(rows, row, guidc), -1);
      // Rows other than ProID 3 and rows the mirror does not hold are passed over.
      if (IntAt(rows, row, proID) != 3 || at < 0) continue;
      mirrorWalk.Edit(at);
      // A field the mirror does not have is left out.
      for (const char* f : {"SBL", "SDL", "SBMoney", "SDHJ", "SD_DERGFMoney"})
        if (mirror.FindField(QLatin1String(f)))
          mirror.FieldByName(QLatin1String(f)).SetAsFloat(FloatAt(rows, row, rows.FieldIndex(QLatin1String(f))));
      mirror.FieldByName(QStringLiteral("Ver")).SetAsInteger(1);
      mirror.FieldByName(QStringLiteral("Method")).SetAsInteger(1);
      mirror.Post();
    }
  }

  // The ancestors, nearest first; a walk over many rows sums each once at its end.
  for (const auto& [key, kind] : AncestorKeys(index, edited)) {
    // Inside a batch the group row is only noted. Fifty edited rows under one group note the same
    // key and kind, and the group is summed once.
    if (batch_ > 0) {
      pendingAncestors_[int(bill.kind)].insert({key, kind});
      // The sheet's description is kept along with the keys, because the queue is worked off after
      // this call has returned.
      pendingBills_[int(bill.kind)] = bill;
    } else {
      SumGroupRow(sheet, index, key, kind, rules);
    }
  }
}

// The group rows a walk left to its end, the deepest first, so that each sums its children's
// final figures as the last roll-up below it would have.
void TProgreSheetCalc::SumPendingAncestors() {
  for (int sheet = 0; sheet < 7; ++sheet) {
    auto& keys = pendingAncestors_[sheet];
    if (keys.isEmpty()) continue;
    // A noted key implies a stored description, since RollUpBill sets both together.
    const TBillSheet bill = *pendingBills_[sheet];
    QList<QPair<QString, int>> ordered(keys.cbegin(), keys.cend());
    // Emptied before the summing, so a failure there does not leave keys behind for the next
    // batch.
    keys.clear();
    db::DataSet& rows = *bill.rows;
    TSheetWalk walk(rows);
    TDataSetRows view(rows);
    // No single row was edited here, so only the row count decides whether the index is still
    // good.
    const TSheetIndex& index = Index(bill.kind, rows, bill.byKind, -1);
    SumGroupRows(view, index, ordered, {bill.moneyCount, bill.lumpSum});
  }
}

// The measures are repriced after the inner block, when the items' rolling flag is cleared again.
// The totals must be in place by then, because lump-sum measures are priced from them.
void TProgreSheetCalc::RollUpFBFX(const QString& field, bool skipMeasures) {
  db::Query& rows = *s_.qryHTNFBFX;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  {
    const TRollUp running(rolling_[int(TInContractSheet::Items)]);
    TKeptRow resources(*s_.qryHTNGLJHZ);
    RollUpBill({TInContractSheet::Items, &rows, s_.qryJSQDFBFXCL, false, false, kMoneyCount}, field);
    // Inside a batch the totals wait for its end, so a walk over many items takes them once.
    if (batch_ > 0)
      pendingItems_ = true;
    else
      ItemTotals();
  }
  if (!skipMeasures) RecalcMeasureItems();
}

void TProgreSheetCalc::ItemTotals() {
  db::Query& rows = *s_.qryHTNFBFX;
  // A batch calls this at its end without going through the checks of RollUpFBFX, so the sheet's
  // state is tested again.
  if (!rows.Active()) return;
  TMoneySet sum;
  {
    // The walk covers just the summing and has ended before the resource summary is recalculated.
    TSheetWalk walk(rows);
    sum = SumPricedRows(TDataSetRows(rows));
  }
  PutItemTotals(sum, s_.SelfData.HTNFBFX);
  // Zero marks the fee summary as out of date; AfterSaveGLJHZ computes the fee rows when it finds
  // this state.
  s_.SelfData.HTNFYHZ.SaveState = 0;
  RecalcResourceSummary();
}

// The two arguments select the halves of the work: an empty field skips the entry's roll-up,
// skipTotals skips the totals. RecalcMeasureItems uses both forms, the first for each row and the
// second once at the end.
void TProgreSheetCalc::RollUpCSXM(const QString& field, bool skipTotals) {
  db::Query& rows = *s_.qryHTNCSXM;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  const TRollUp running(rolling_[int(TInContractSheet::LumpSum)]);
  if (!field.isEmpty()) RollUpBill({TInContractSheet::LumpSum, &rows, s_.qryJSQDDJCSCL, true, true, kMoneyCount}, field);
  if (skipTotals) return;
  if (batch_ > 0)
    pendingLumpSum_ = true;
  else
    LumpSumTotals();
}

void TProgreSheetCalc::LumpSumTotals() {
  db::Query& rows = *s_.qryHTNCSXM;
  if (!rows.Active()) return;
  TMoneySet all, safety;
  {
    TSheetWalk walk(rows);
    // One pass yields two sums, which go to separate contexts: the whole sheet and its safety
    // part.
    SumLumpSumRows(TDataSetRows(rows), all, safety, 0);
  }
  PutLumpSumTotals(all, safety, s_.SelfData.HTNZJCSXM, s_.SelfData.HTNAQWMSGF);
  RecalcResourceSummary();
  s_.SelfData.HTNFYHZ.SaveState = 0;
}

// Follows the course of RollUpFBFX, but with no mirror sheet and with an index that takes the row
// kind from IsType.
void TProgreSheetCalc::RollUpDJCS(const QString& field, bool skipMeasures) {
  db::Query& rows = *s_.qryHTNDJCS;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  {
    const TRollUp running(rolling_[int(TInContractSheet::UnitPrice)]);
    RollUpBill({TInContractSheet::UnitPrice, &rows, nullptr, true, false, kMoneyCount}, field);
    if (batch_ > 0)
      pendingUnitPrice_ = true;
    else
      UnitPriceTotals();
  }
  if (!skipMeasures) RecalcMeasureItems();
}

void TProgreSheetCalc::UnitPriceTotals() {
  db::Query& rows = *s_.qryHTNDJCS;
  if (!rows.Active()) return;
  TMoneySet sum;
  {
    TSheetWalk walk(rows);
    sum = SumPricedRows(TDataSetRows(rows));
  }
  PutUnitPriceTotals(sum, s_.SelfData.HTNDJCSXM);
  s_.SelfData.HTNFYHZ.SaveState = 0;
  RecalcResourceSummary();
}

void TProgreSheetCalc::RollUpQTXM(const QString& field) {
  db::Query& rows = *s_.qryHTNQTXM;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  const TRollUp running(rolling_[int(TInContractSheet::OtherItems)]);
  // This sheet rolls up 5 money columns instead of kMoneyCount and has no mirror.
  RollUpBill({TInContractSheet::OtherItems, &rows, nullptr, false, false, 5}, field);
  SumQTXMCategories();
}

void TProgreSheetCalc::SumQTXMCategories() {
  db::Query& rows = *s_.qryHTNQTXM;
  if (!rows.Active()) return;
  // The six category contexts are told apart by their position in this list, so their order must
  // stay; the last context is for the sheet as a whole.
  PutOtherItemTotals(TDataSetRows(rows), {{&s_.SelfData.HTNZLJE, &s_.SelfData.HTNZYGCZJG, &s_.SelfData.HTNJRG,
                                           &s_.SelfData.HTNZCBFWF, &s_.SelfData.HTNQZSP, &s_.SelfData.HTNQT},
                                          &s_.SelfData.HTNQTXM});
  s_.SelfData.HTNFYHZ.SaveState = 0;
}

// The lump-sum measures price off the item and unit-price totals: each is priced again as the
// project's recalculation prices it (from the figure its tag marks as entered, formula rows by
// their formula), and rolled up from that entry.
void TProgreSheetCalc::RecalcMeasureItems() {
  db::Query& rows = *s_.qryHTNCSXM;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  // Declared before the walk, so it is destroyed after it: the queued sums run when the walk over
  // the rows has ended.
  const TBatch batch(*this);
  TSheetWalk walk(rows);
  TDataSetRows sheet(rows);
  // Each row priced is the current one: its entry rolls up from there.
  RepriceLumpSumRows(sheet, s_.SelfData.HTNZJCSXM, -1, [this](int, const QString& entry) {
    // Rolling up an entry can itself change rows, so a roll-up of this sheet that is already
    // running is not entered a second time.
    if (!RollingUp(TInContractSheet::LumpSum)) RollUpCSXM(entry, true);
  });
  // There is no entry here, so this only asks for the totals. The batch is still open, so
  // repricing 40 rows leads to one run of LumpSumTotals.
  RollUpCSXM(QString(), false);
}

void TProgreSheetCalc::SumOwnerSuppliedMaterials() {
  db::Query& rows = *s_.qryHTNGLJHZ;
  PutOwnerSuppliedTotals(TDataSetRows(rows), s_.SelfData.HTNGLJHZ);
}

void TProgreSheetCalc::SumOutsideContractItems() {
  if (Closed()) return;
  // Works on a copy, so setting the root key does not alter the sheet's shared context.
  TSelfData outside = s_.SelfData.HTW;
  outside.NavBarTreeGUIDB = s_.NavRow().GUIDB;
  PushOutsideApprovedTotal(*s_.qryHTW, outside, [this](TSelfData c) { fees_->RecalcPeriodFeeSummary(c); });
}

// ---- after a sheet was written -------------------------------------------------------------------------

void TProgreSheetCalc::AfterSaveSheet(const QString& dataSetName) {
  // The dataset's name selects the follow-up, and a name not listed has none. Saving unit-price
  // measures only refreshes their zero rows, without a fee roll-up.
  if (dataSetName == QLatin1String("qryHTNFBFX"))
    AfterSaveFBFX();
  else if (dataSetName == QLatin1String("qryHTNCSXM"))
    AfterSaveCSXM();
  else if (dataSetName == QLatin1String("qryHTNDJCS"))
    ShowZeroMeasureRows();
  else if (dataSetName == QLatin1String("qryHTNQTXM"))
    AfterSaveQTXM();
  else if (dataSetName == QLatin1String("qryHTNGLJHZ"))
    AfterSaveGLJHZ();
  else if (dataSetName == QLatin1String("qryHTNFYHZ"))
    RollUpInContractFees(true);
}

namespace {

bool ZeroRowsHidden(const TProgreSheets& s) {
  // The setting is stored under the navigation row's key, so each period can have its own.
  return IsSysConfigOn(s.NavRow().GUIDA, QStringLiteral("TfmProgressPayment"));
}

// The unit is that of the row the sheet stands on. A closed or empty sheet gives an empty text, at
// which the callers leave the zero rows alone.
QString UnitOf(const db::DataSet& rows) {
  return rows.Active() && !rows.IsEmpty() ? rows.FieldByName(QStringLiteral("GUIDB")).AsString() : QString();
}

}  // namespace

void TProgreSheetCalc::ShowZeroMeasureRows() {
  const QString unit = UnitOf(*s_.qryHTNDJCS);
  // The setting is passed along and not tested here, so the call is made whether zero rows are to
  // be hidden or not.
  if (!unit.isEmpty() && !Closed()) HideZeroMeasureRows(s_.ContractGUID, s_.Period, ZeroRowsHidden(s_), unit);
}

void TProgreSheetCalc::AfterSaveFBFX() {
  const QString unit = UnitOf(*s_.qryHTNFBFX);
  if (!unit.isEmpty() && !Closed() && !s_.ItemTable.isEmpty())
    HideZeroItemRows(s_.ItemTable, s_.ContractGUID, s_.Period, ZeroRowsHidden(s_), unit);
  // The mark is cleared even when no hook is set, and the hook runs at most once for it. Item and
  // lump-sum saves share the mark, so the first save after it was set uses it up.
  if (std::exchange(AdjustFeesPending, false) && Hooks.RecalcLabourAdjustFees)
    Hooks.RecalcLabourAdjustFees(s_.SelfData.HTNFBFX);
  // Comes after the hook, so the fee roll-up starts when the labour adjustment has been dealt
  // with.
  RollUpInContractFees(false);
  s_.SaveItemExpansion();
}

void TProgreSheetCalc::AfterSaveCSXM() {
  // The unit-price sheet's zero rows are refreshed on a lump-sum save too.
  ShowZeroMeasureRows();
  if (std::exchange(AdjustFeesPending, false) && Hooks.RecalcLabourAdjustFees)
    Hooks.RecalcLabourAdjustFees(s_.SelfData.HTNDJCSXM);
  RollUpInContractFees(false);
  s_.SaveMeasureExpansion();
}

void TProgreSheetCalc::AfterSaveQTXM() {
  RollUpInContractFees(false);
  s_.SaveOtherItemExpansion();
}

void TProgreSheetCalc::AfterSaveGLJHZ() {
  if (Hooks.RefreshMaterialAdjust) Hooks.RefreshMaterialAdjust(s_.SelfData.HTNFYHZ);
  TSelfData& fees = s_.SelfData.HTNFYHZ;
  // Tested after the hook has had the context. Once ItemTotals has set the state to 0, the next
  // save computes the fee rows and sets 1, and a further save with no new totals computes nothing.
  // A closed period keeps its state.
  if (fees.SaveState == 0 && !Closed()) {
    ComputeFeeRows();
    fees.SaveState = 1;
  }
}

}  // namespace progress
