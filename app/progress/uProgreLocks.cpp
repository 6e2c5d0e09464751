// Locks of a whole sheet and one declared or approved rate for all its bill rows.
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"

namespace progress {

namespace {

// Matched as part of a fee name, so longer names that contain this text count as well.
const QString kSafetyFee = QStringLiteral("安全文明施工");

// Side 1 selects the declared lock; any other value falls through to the approved one, so callers
// have to pass a valid side.
QString LockField(int side) { return side == 1 ? QStringLiteral("SBLock") : QStringLiteral("SDLock"); }

// The callers test this before they touch a lock field, so SBLock or SDLock is looked up only on
// these four sheets and the others are left alone.
bool Lockable(TInContractSheet sheet) {
  return sheet == TInContractSheet::Items || sheet == TInContractSheet::LumpSum || sheet == TInContractSheet::OtherItems ||
         sheet == TInContractSheet::UnitPrice;
}

}  // namespace

QString TProgreSheetCalc::LockedText(int side) {
  return side == 1 ? QStringLiteral("当前申报数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。")
                   : QStringLiteral("当前审定数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。");
}

void TProgreSheetCalc::SetSheetLocks(int pageIndex, int side, int value) {
  db::Query* rows = SheetOfPage(pageIndex);
  if (Closed() || !Lockable(TInContractSheet(pageIndex)) || !rows || !rows->Active()) return;
  TSheetWalk walk(*rows);
  const QString lock = LockField(side);
  for (int row = 0; row < rows->RecordCount(); ++row) {
    walk.Edit(row);
    rows->FieldByName(lock).SetAsInteger(value);
    rows->Post();
  }
}

bool TProgreSheetCalc::CurrentRowLocked(int pageIndex, int side) const {
  const db::Query* rows = SheetOfPage(pageIndex);
  return Lockable(TInContractSheet(pageIndex)) && rows && rows->Active() && !rows->IsEmpty() &&
         rows->FieldByName(LockField(side)).AsInteger() == 1;
}

bool TProgreSheetCalc::IsSafetyFee(const QString& name) { return name.contains(kSafetyFee); }

// The 200201 class stands beside ProID, not under it: a manually calculated row with ProID 2 and
// that class takes the rate, whereas a ProID 1 row named as safety fee does not unless it has the
// class. A row of another calculation kind never takes it.
bool TProgreSheetCalc::LumpSumTakesRate(int proID, const QString& name, const QString& calcKind, const QString& feeClass) {
  return calcKind == kManualCalc &&
         ((proID == 1 && !IsSafetyFee(name)) || feeClass.contains(QStringLiteral("200201")));
}

void TProgreSheetCalc::SetUniformRate(int pageIndex, int side, double rate) {
  const TInContractSheet sheet = TInContractSheet(pageIndex);
  db::Query* found = SheetOfPage(pageIndex);
  if (Closed() || !s_.qryHTNFBFX->Active() || !Lockable(sheet) || !found || !found->Active()) return;
  db::Query& rows = *found;
  const QString field = side == 1 ? QStringLiteral("SBBL") : QStringLiteral("SDBL");
  const QString lock = LockField(side);
  const double value = RoundByFormat4(rate);
  // Declared before the progress window opens, so its destructor closes the window on every way
  // out, an exception included, and only after the measure items below are done.
  struct TClose {
    TProgreSheetCalc& calc;
    ~TClose() {
      if (calc.Hooks.ProgressClose) calc.Hooks.ProgressClose();
    }
  } close{*this};
  if (Hooks.ProgressOpen) Hooks.ProgressOpen(QStringLiteral("数据运算中"), rows.RecordCount());
  {
    // The batch and the row walk end with this block, before RecalcMeasureItems runs.
    const TBatch batch(*this);
    TSheetWalk walk(rows);
    const int proID = rows.FieldIndex(QStringLiteral("ProID"));
    const int name = rows.FieldIndex(QStringLiteral("Name"));
    const int kind = rows.FieldIndex(QStringLiteral("SB_JSGSType"));
    const int fylb = rows.FieldIndex(QStringLiteral("FYLB"));
    const int locked = rows.FieldIndex(lock);
    for (int row = 0; row < rows.RecordCount(); ++row) {
      if (Hooks.ProgressStep) Hooks.ProgressStep();
      bool takes = IntAt(rows, row, proID) == 1;
      // Lump-sum rows are chosen by calculation kind and fee class; on the other sheets ProID 1 is
      // enough.
      if (sheet == TInContractSheet::LumpSum)
        takes = LumpSumTakesRate(IntAt(rows, row, proID), TextAt(rows, row, name), TextAt(rows, row, kind),
                                 TextAt(rows, row, fylb));
      // A row locked on this side keeps its figures.
      if (!takes || IntAt(rows, row, locked) == 1) continue;
      walk.Edit(row);
      rows.FieldByName(field).SetAsFloat(value);
      // The rule is told that the rate was edited and runs before Post, so whatever it sets on the
      // row is posted together with the rate.
      RunRowRule(sheet, rows, field);
      rows.Post();
      RollUpSheet(sheet, field, sheet != TInContractSheet::LumpSum);
    }
    // Runs after the rate loop so that the zero is what remains: declaring clears both rates of a
    // safety-fee row, approving clears SDBL and leaves SBBL as declared.
    if (sheet == TInContractSheet::LumpSum)
      for (int row = 0; row < rows.RecordCount(); ++row) {
        if (!IsSafetyFee(TextAt(rows, row, name))) continue;
        walk.Edit(row);
        if (side == 1) rows.FieldByName(QStringLiteral("SBBL")).SetAsFloat(0);
        rows.FieldByName(QStringLiteral("SDBL")).SetAsFloat(0);
        rows.Post();
      }
  }
  if (sheet == TInContractSheet::Items || sheet == TInContractSheet::UnitPrice) RecalcMeasureItems();
}

}  // namespace progress
