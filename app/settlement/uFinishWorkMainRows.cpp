// The settlement rows of the itemised works and of the two kinds of measures: the recalculation's
// row routines on the current row of a sheet, the breakdown of a composed beyond-risk price, and
// the field rules of the three sheets.
#include "app/calc/uFinishRows.h"
#include "app/calc/uProgreData.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"

#include <QLabel>
#include <utility>

using namespace settlement;
using namespace settlement::fields;
using progress::InProjectTransaction;

namespace {

// Holds the breakdowns of itemised works and of unit-price measures alike; IsType tells them
// apart, 0 for items and 1 for measures.
const QString kBreakdownTable = QStringLiteral("FinishWork_JSFBFX_FXW");
const QString kClearQuestion =
    QStringLiteral("当前清单存在风险外组价信息，风险外工程量变为0时将清除风险外组价信息，是否继续？");

// Field names are compared without regard to case.
bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

bool IsBillItem(const db::DataSet& d) { return HasRows(d) && I(d, "ProID") == 1; }
// FXWPriceTag tells where the beyond-risk price comes from: 0 for the default, 1 for a price typed
// by the user, 2 for a price composed from breakdown rows. The dataset must have a current row,
// which is not tested here.
bool Composed(const db::DataSet& d) { return I(d, "ProID") == 1 && I(d, "FXWPriceTag") == 2; }
// The routines rescale a breakdown when the settled quantity lies beyond the risk range.
bool Beyond(const db::DataSet& d) { return I(d, "IsTZ") == 1; }
// A change of either field divides the quantity anew, so it is these two that call for scaling a
// breakdown.
bool SplitsQuantity(const QString& field) { return Is(field, "JSGCL") || Is(field, "FXXS"); }

// The total-price sheet takes typed figures on bill items and on the safe-construction rows only.
bool AcceptsTotalPriceEdit(const db::DataSet& d) {
  return HasRows(d) && (I(d, "ProID") == 1 || T(d, "FYLB").contains(QLatin1String("200201")));
}

// Typed figures of the measures: amounts by the amount format, ratios by the ratio format, the
// quantities and the quantity difference by the quantity format.
double RoundMeasureFigure(const QString& field, const QString& text) {
  if (Is(field, "JSMoney")) return RoundByFormat3(TypedNumber(text));
  if (Is(field, "LCBL") || Is(field, "FL")) return RoundByFormat4(TypedNumber(text));
  // Fields not named above fall through to the quantity format, so an amount or ratio column added
  // later needs its own line.
  return RoundByFormat1(TypedNumber(text));
}

struct TUndoScope {
  // Groups what one typed value changes into one undo step; the destructor closes the step on
  // early returns too.
  explicit TUndoScope(TUndo& undo) : undo_(undo) { undo_.BeginChange(); }
  ~TUndoScope() { undo_.EndChange(); }
  TUndo& undo_;
};

void StoreNumber(db::Field& field, double value) {
  field.Owner()->Edit();
  SetNumber(field, value);
}

}  // namespace

// ---- the breakdown of a composed price -----------------------------------------------------------

namespace {

// The breakdown rows of the item: the panel's rows when it shows this item, else the item's rows
// read for the purpose (held by `own`); null when the panel is closed.
db::DataSet* BreakdownOf(db::Query* panel, const db::DataSet& item, int isType, std::unique_ptr<db::Query>& own) {
  // The result points either to the panel's query or to the one in own, so own must live as long
  // as the result is used.
  if (!panel->Active()) return nullptr;
  const QString key = T(item, "GUIDA");
  // When the panel already shows the item, its own rows are used. A second copy would leave the
  // panel with old figures and let two sets of edits compete.
  if (!panel->IsEmpty() && panel->FieldByName(QStringLiteral("GUIDD")).AsString() == key) return panel;
  own = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where GUIDD = :d And IsType = :k "
                                             "And IsDel >= 0 Order By SID"),
                              {{QStringLiteral("d"), key}, {QStringLiteral("k"), isType}});
  // Names the table that the changed rows are saved to, since SaveBreakdown writes this query back
  // as well.
  own->SetUpdateTable(kBreakdownTable);
  return own.get();
}

}  // namespace

// True also when there is nothing to save. The panel's rows go through the window's own save, rows
// read for the purpose through a project transaction; a failure there is logged, shown and
// returned as false.
bool TfmFinishWorkMain::SaveBreakdown(db::DataSet* details, db::Query* panel) {
  if (!details || !details->UpdatesPending()) return true;
  if (details == panel) return ZCSaveData(panel, kBreakdownTable);
  try {
    InProjectTransaction([details] { calc::SaveRows(*details); });
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("RescaleBreakdown"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 3);
    return false;
  }
}

// The common row routine of itemised works and unit-price measures. It finds the breakdown if the
// edit needs one, lets the calculation change row and breakdown together, then saves the breakdown
// now or puts it off to the end of a bulk pass.
void TfmFinishWorkMain::RecalcSplitRow(db::DataSet& rows, const QString& field, int mode, bool items) {
  if (!HasRows(rows)) return;
  rows.Edit();
  db::Query* panel = items ? qryJSFBFXFXW : qryJSDJCSFXW;
  // Decided before the calculation runs, from the tag the row has at this point.
  const bool composed = Composed(rows) && SplitsQuantity(field);
  // The leading digit keeps the two sheets apart: key K gives "0K" for an item and "1K" for a
  // measure.
  std::unique_ptr<db::Query> own;
  // A breakdown a bulk pass already scaled is scaled on from where it stands, not read again.
  const QString breakdownKey = QString::number(items ? 0 : 1) + T(rows, "GUIDA");
  const auto kept = deferredBreakdowns_.find(breakdownKey);
  const bool keptBreakdown = mode == 0 && composed && kept != deferredBreakdowns_.end();
  // A breakdown kept by the bulk pass comes first, then the panel's rows or freshly read ones.
  // Null means the row is calculated without a breakdown.
  db::DataSet* details = keptBreakdown       ? kept->second.get()
                         : mode == 0 && composed ? BreakdownOf(panel, rows, items ? 0 : 1, own)
                                                 : nullptr;
  // Mode 1 (the imports) sets the beyond-risk quantity and leaves the breakdown to the recalculation.
  if (items)
    EditFinishFBFXRow(rows, details, field, mode == 0);
  else
    EditFinishDJCSRow(rows, details, field, mode == 0);
  if (mode == 0 && composed && !details && Beyond(rows) && !breakdownMissingTold_) {
    // The message is shown once; SplitQuantitySetText and RecalcFBFXSheet reset the mark, so a
    // sheet with many such rows does not open one box per row.
    breakdownMissingTold_ = true;
    ShowMessageBox(QStringLiteral("联系开发！"), 1);
  }
  // A bulk pass writes the breakdowns it read for itself at its end, in one transaction.
  if (own && details == own.get() && deferResum_ > 0 && own->UpdatesPending())
    deferredBreakdowns_[breakdownKey] = std::move(own);
  else if (!keptBreakdown)
    SaveBreakdown(details, panel);
}

void TfmFinishWorkMain::SaveDeferredBreakdowns() {
  // Emptied before saving, so rows of a failed transaction are not carried into the next bulk
  // pass. The error is logged and shown here and does not stop the sums that follow.
  const auto pending = std::exchange(deferredBreakdowns_, {});
  if (pending.empty()) return;
  try {
    InProjectTransaction([&] {
      for (const auto& [key, details] : pending) calc::SaveRows(*details);
    });
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("RescaleBreakdown"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 3);
  }
}

void TfmFinishWorkMain::RecalcFBFXRow(db::DataSet& rows, const QString& field, int mode) {
  RecalcSplitRow(rows, field, mode, true);
  // The labour sheet follows an item when its quantity split or its beyond-risk price changes. In
  // mode 1, used by the imports, and on headings it is left alone.
  if (mode == 0 && IsBillItem(rows) && (SplitsQuantity(field) || Is(field, "FXWZHDJ"))) SyncRGFTCFromFBFX(rows);
}

void TfmFinishWorkMain::RecalcDJCSRow(db::DataSet& rows, const QString& field, int mode) {
  RecalcSplitRow(rows, field, mode, false);
}

// Scales the breakdown of the sheet's current row without an edited field. Unlike RecalcSplitRow
// it saves at once, even within a bulk pass.
void TfmFinishWorkMain::RescaleBreakdown(bool items) {
  db::Query* sheet = items ? qryJSFBFX : qryJSDJCS;
  db::Query* panel = items ? qryJSFBFXFXW : qryJSDJCSFXW;
  if (!panel->Active()) {
    ShowMessageBox(QStringLiteral("联系开发！"), 1);
    return;
  }
  if (!HasRows(*sheet)) return;
  std::unique_ptr<db::Query> own;
  db::DataSet* details = BreakdownOf(panel, *sheet, items ? 0 : 1, own);
  // An adapter that lets the calculation routines work on the sheet's current row.
  calc::DataSetRow row(*sheet);
  row.Edit();
  if (items)
    ScaleFinishFBFXFXW(row, details);
  else
    ScaleFinishDJCSFXW(row, details);
  SaveBreakdown(details, panel);
}

void TfmFinishWorkMain::RescaleFBFXBreakdown() { RescaleBreakdown(true); }
void TfmFinishWorkMain::RescaleDJCSBreakdown() { RescaleBreakdown(false); }

void TfmFinishWorkMain::RefreshBeyondRiskPanel(bool items) {
  // The step, when set, refreshes the panel itself; the plain requery is the fallback and leaves a
  // closed panel closed.
  if (Steps.ShowBeyondRiskPricing) {
    Steps.ShowBeyondRiskPricing(true);
    return;
  }
  db::Query* panel = items ? qryJSFBFXFXW : qryJSDJCSFXW;
  if (panel->Active()) RefreshQuery(panel);
}

// ---- clearing a composed price -------------------------------------------------------------------

bool TfmFinishWorkMain::ClearBreakdown(db::DataSet& rows, bool items) {
  // The stored rows are deleted first and the price is reset after that. If the deletion fails,
  // the tag stays 2 and the composed price still has its breakdown.
  const QString key = T(rows, "GUIDA");
  try {
    // The row keeps its composed price unless its breakdown is gone.
    InProjectTransaction([&] {
      if (items)
        ExecProjectSQLEx(QStringLiteral("Delete From FinishWork_JSFBFX_FXW Where GUIDD = :d"), {{QStringLiteral("d"), key}});
      else
        ExecProjectSQLEx(QStringLiteral("Delete From FinishWork_JSFBFX_FXW Where GUIDD = :d And IsType = 1"),
                         {{QStringLiteral("d"), key}});
    });
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ConfirmClearBreakdown"), ErrorText(e));
    ShowMessageBox(QStringLiteral("清除风险外组价信息失败：") + ErrorText(e), 3);
    return false;
  }
  // Back to the default state: tag 0 and the beyond-risk price equal to the rounded YSHTDJ. These
  // are edits of the open row; the caller must recalculate the amounts that depend on the price.
  SetI(rows, "FXWPriceTag", 0);
  SetF(rows, "FXWZHDJ", P(F(rows, "YSHTDJ")));
  return true;
}

namespace {

// Only a composed price whose beyond-risk quantity became 0 has a breakdown to clear.
bool HasBreakdownToClear(const db::DataSet& rows) { return Composed(rows) && F(rows, "FXWGCL") == 0; }

}  // namespace

// True means the edit may stand, because there was nothing to clear or the breakdown has been
// cleared. False means the user refused or the deletion failed, and SplitQuantitySetText then puts
// the old quantity back.
bool TfmFinishWorkMain::ConfirmClearBreakdown(db::DataSet& rows, bool items) {
  if (!HasRows(rows) || !HasBreakdownToClear(rows)) return true;
  if (ShowMessageBox(kClearQuestion, 6) != 1) return false;
  if (!ClearBreakdown(rows, items)) return false;
  // The panel may still show the rows just deleted, so it is read again.
  RefreshBeyondRiskPanel(items);
  return true;
}

// The answer is kept in decision, which the caller starts at 0 and passes on for the whole batch,
// so the question comes at most once: 1 clears the later rows without asking, 2 clears none of
// them. The panel is not refreshed here, unlike in the single-row form.
bool TfmFinishWorkMain::ConfirmClearBreakdownBatch(db::DataSet& rows, int& decision, bool items) {
  if (!HasRows(rows) || !HasBreakdownToClear(rows)) return true;
  switch (decision) {
    case 0:
      if (ShowMessageBox(kClearQuestion, 6) != 1) {
        decision = 2;
        return false;
      }
      decision = 1;
      return ClearBreakdown(rows, items);
    case 1: return ClearBreakdown(rows, items);
    default: return true;
  }
}

bool TfmFinishWorkMain::ConfirmClearFBFXBreakdown(db::DataSet& rows) { return ConfirmClearBreakdown(rows, true); }
bool TfmFinishWorkMain::ConfirmClearFBFXBreakdownBatch(db::DataSet& rows, int& decision) {
  return ConfirmClearBreakdownBatch(rows, decision, true);
}
bool TfmFinishWorkMain::ConfirmClearDJCSBreakdown(db::DataSet& rows) { return ConfirmClearBreakdown(rows, false); }
bool TfmFinishWorkMain::ConfirmClearDJCSBreakdownBatch(db::DataSet& rows, int& decision) {
  return ConfirmClearBreakdownBatch(rows, decision, false);
}

// ---- the whole itemised-works sheet --------------------------------------------------------------

void TfmFinishWorkMain::RecalcFBFXSheet() {
  // Goes through the bill items as if each quantity had been typed again. Spreading an item defers
  // the totals, the labour rows and the bill's re-sum, which then run once for the sheet.
  db::Query& sheet = *qryJSFBFX;
  if (!HasRows(sheet)) return;
  const db::Bookmark at = sheet.GetBookmark();
  {
    db::ControlsDisabled quiet(sheet);
    // Declared after the controls guard and so destroyed before it: the deferred sums run while
    // the controls are still switched off.
    TDeferredResum deferred(*this);
    breakdownMissingTold_ = false;
    const int proID = sheet.FieldIndex(QStringLiteral("ProID"));
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      // Reads the column by row number without moving the cursor, so headings are skipped cheaply.
      if (RowI(sheet, row, proID) != 1) continue;
      GoTo(sheet, row);
      RecalcFBFXRow(sheet, QStringLiteral("JSGCL"), 0);
      if (!FBFXBusy) SpreadJSFBFXEdit(QStringLiteral("JSGCL"));
    }
  }
  // Done after the block, because the deferred sums also move the cursor.
  if (sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
}

// ---- the total-price measures --------------------------------------------------------------------

void TfmFinishWorkMain::RecalcCSXMRow(const QString& field) {
  db::Query& sheet = *qryJSCSXM;
  if (!HasRows(sheet)) return;
  // The row is left in edit state; posting it is up to the caller or the spread that follows.
  sheet.Edit();
  CalcFinishZJCSRow(sheet, field);
}

// ---- field rules: itemised works -----------------------------------------------------------------

void TfmFinishWorkMain::SplitQuantitySetText(db::Field& field, const QString& text, bool items) {
  // The common rule for fields that split a quantity: store, recalculate, ask about the breakdown,
  // then spread or take back. Say FXWGCL falls from 20 to 0 on a composed row. On yes the tag goes
  // from 2 to 0, the price is reset and the result is spread; on no the former quantity returns
  // and nothing is spread.
  TUndoScope undo(FUndo);
  breakdownMissingTold_ = false;
  db::Query& sheet = items ? *qryJSFBFX : *qryJSDJCS;
  if (!IsBillItem(sheet)) return;
  const QString name = field.FieldName();
  // Kept before the new value is stored; it is the one source for taking the edit back.
  const QString previous = field.AsString();
  StoreNumber(field, RoundByFormat1(TypedNumber(text)));
  const auto recalc = [&] {
    if (items)
      RecalcFBFXRow(sheet, name, 0);
    else
      RecalcDJCSRow(sheet, name, 0);
  };
  // Must run before the question, since ConfirmClearBreakdown looks at the beyond-risk quantity
  // that this calculation sets.
  recalc();
  if (ConfirmClearBreakdown(sheet, items)) {
    // A cleared breakdown changed the beyond-risk price.
    recalc();
    if (items && !FBFXBusy) SpreadJSFBFXEdit(name);
    if (!items && !DJCSBusy) SpreadJSDJCSEdit(name);
  } else {
    StoreNumber(field, StrRoundByFormat1(previous));
    // The first calculation already used the refused quantity, so the dependent figures have to be
    // worked out again from the old one.
    recalc();
  }
}

void TfmFinishWorkMain::BeyondPriceSetText(db::Field& field, const QString& text, bool items) {
  // A typed price changes the tag from 0 to 1; a row tagged 2 keeps its tag.
  TUndoScope undo(FUndo);
  db::Query& sheet = items ? *qryJSFBFX : *qryJSDJCS;
  if (!IsBillItem(sheet)) return;
  // The price is now the user's.
  if (I(sheet, "FXWPriceTag") == 0) SetI(sheet, "FXWPriceTag", 1);
  StoreNumber(field, RoundByFormat2(TypedNumber(text)));
  if (items) {
    // FXWZHDJ does not split the quantity, so the breakdown is not scaled, but the labour sheet is
    // brought up to date through RecalcFBFXRow.
    RecalcFBFXRow(sheet, QStringLiteral("FXWZHDJ"), 0);
    if (!FBFXBusy) SpreadJSFBFXEdit(QStringLiteral("FXWZHDJ"));
  } else {
    RecalcDJCSRow(sheet, QStringLiteral("FXWZHDJ"), 0);
    if (!DJCSBusy) SpreadJSDJCSEdit(QStringLiteral("FXWZHDJ"));
  }
  // Comes after the spread, so that the pricing display is drawn from the finished figures.
  if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(true);
}

void TfmFinishWorkMain::qryJSFBFXJSGCLSetText(db::Field& field, const QString& text) {
  SplitQuantitySetText(field, text, true);
}

void TfmFinishWorkMain::qryJSFBFXFXWZHDJSetText(db::Field& field, const QString& text) {
  BeyondPriceSetText(field, text, true);
}

void TfmFinishWorkMain::qryJSFBFXAfterClose() {
  // The hint label may not have been created yet when the query closes. Its Tag is reset so that
  // it does not refer to the closed rows.
  if (lblFXWZJXXHint) lblFXWZJXXHint->setProperty("Tag", 0);
}

// ---- field rules: total-price measures -----------------------------------------------------------

void TfmFinishWorkMain::qryJSCSXMJSGCLSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  if (!AcceptsTotalPriceEdit(*qryJSCSXM)) return;
  // The rounding and the calculation both go by the field's name, so this rule can serve several
  // numeric columns of the sheet.
  const QString name = field.FieldName();
  StoreNumber(field, RoundMeasureFigure(name, text));
  RecalcCSXMRow(name);
  // A value set while the sheet is being rolled up must not start another roll-up.
  if (!CSXMBusy) SpreadJSCSXMEdit(name);
}

void TfmFinishWorkMain::qryJSCSXMFLSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  if (!AcceptsTotalPriceEdit(*qryJSCSXM)) return;
  StoreNumber(field, RoundByFormat4(TypedNumber(text)));
  RecalcCSXMRow(field.FieldName());
  if (!CSXMBusy) SpreadJSCSXMEdit(field.FieldName());
}

void TfmFinishWorkMain::qryJSCSXMJSFSSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  db::Query& sheet = *qryJSCSXM;
  if (!AcceptsTotalPriceEdit(sheet)) return;
  field.Owner()->Edit();
  field.SetAsString(text);
  // An ordinary row takes the method for itself: it is recalculated for JSFS, then spread as a
  // quantity edit, because the method is a text and has nothing to sum.
  if (!T(sheet, "Name").contains(QStringLiteral("安全文明施工"))) {
    RecalcCSXMRow(QStringLiteral("JSFS"));
    if (!CSXMBusy) SpreadJSCSXMEdit(QStringLiteral("JSGCL"));
    return;
  }
  // The safe-construction heading gives its sub-items its method; its own figures come from them.
  const int edited = sheet.RecNo() - 1;
  const QString heading = T(sheet, "GUIDC");
  {
    db::ControlsDisabled quiet(sheet);
    const int guidd = sheet.FieldIndex(QStringLiteral("GUIDD"));
    // Starts at the edited row, since sub-items stand below their heading. Reading GUIDD by row
    // number leaves the cursor alone until a sub-item is found.
    for (int row = edited; row < sheet.RecordCount(); ++row) {
      if (RowT(sheet, row, guidd) != heading) continue;
      GoTo(sheet, row);
      SetT(sheet, "JSFS", text);
      RecalcCSXMRow(QStringLiteral("JSFS"));
      // Spread once per sub-item, so the heading's sums follow each of them; the spread brings the
      // cursor back to the sub-item.
      if (!CSXMBusy) SpreadJSCSXMEdit(QStringLiteral("JSPrice"));
    }
  }
  // The loop leaves the cursor on the last sub-item it changed; the user expects to stay on the
  // heading.
  GoTo(sheet, edited);
}

// ---- field rules: unit-price measures ------------------------------------------------------------

void TfmFinishWorkMain::qryJSDJCSJSGCLSetText(db::Field& field, const QString& text) {
  SplitQuantitySetText(field, text, false);
}

void TfmFinishWorkMain::qryJSDJCSFXWZHDJSetText(db::Field& field, const QString& text) {
  BeyondPriceSetText(field, text, false);
}

// Serves the remaining editable fields of the unit-price measures. Unlike the quantity and price
// rules it takes any row of the sheet, not just bill items.
void TfmFinishWorkMain::qryJSDJCSOtherSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  db::Query& sheet = *qryJSDJCS;
  if (!HasRows(sheet)) return;
  const QString name = field.FieldName();
  // The method is stored as text, the other fields as rounded numbers. It is recalculated under
  // its own name but spread as JSGCL, because a text cannot be summed into the headings.
  const bool method = Is(name, "JSFS");
  if (method) {
    field.Owner()->Edit();
    field.SetAsString(text);
  } else {
    StoreNumber(field, RoundMeasureFigure(name, text));
  }
  RecalcDJCSRow(sheet, name, 0);
  if (!DJCSBusy) SpreadJSDJCSEdit(method ? QStringLiteral("JSGCL") : name);
}

void TfmFinishWorkMain::qryJSDJCSAfterClose() {
  // The same reset as for the itemised works, on the label of the unit-price measures.
  if (lblDJCSFXWZJXXHint) lblDJCSFXWZJXXHint->setProperty("Tag", 0);
}
