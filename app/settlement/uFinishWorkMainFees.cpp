// The smaller sheets of a unit project's settlement and the fee rows: other items, the resource
// summary, the settlement fee summary with its own rows (add, recode, delete), the fee details of
// the contract and the other-cost summary.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uFormula.h"
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"

using namespace settlement;
using namespace settlement::fields;

namespace {

// Holds one undo change open for the length of a handler. The destructor closes it, so an early
// return or an exception still pairs BeginChange with EndChange.
struct TUndoScope {
  explicit TUndoScope(TUndo& undo) : undo_(undo) { undo_.BeginChange(); }
  ~TUndoScope() { undo_.EndChange(); }
  TUndo& undo_;
};

// The field's data set is put into edit state before the value goes in, and nothing is posted
// here. A caller whose next step reads posted rows must post first, as qryQTHZMoneySetText does.
void StoreNumber(db::Field& field, double value) {
  field.Owner()->Edit();
  SetNumber(field, value);
}

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- other items and the resource summary --------------------------------------------------------

void TfmFinishWorkMain::RecalcQTXMRow(const QString& field) {
  // An empty sheet is left alone. The field name passed on tells the calculation which column was
  // just changed on the current row.
  db::Query& sheet = *qryJSQTXM;
  if (!HasRows(sheet)) return;
  sheet.Edit();
  CalcFinishQTXMRow(sheet, field);
}

// Works as RecalcQTXMRow does, on the resource summary: current row only, and nothing on an empty
// sheet.
void TfmFinishWorkMain::RecalcGLJHZRow(const QString& field) {
  db::Query& sheet = *qryJSGLJHZ;
  if (!HasRows(sheet)) return;
  sheet.Edit();
  CalcFinishGLJHZRow(sheet, field);
}

namespace {

// Only an item of the other items takes a typed figure.
bool TakesOtherItemFigure(const db::DataSet& sheet) { return HasRows(sheet) && I(sheet, "ProID") == 1; }

}  // namespace

// The row is worked out before the tree is summed, so the totals pick up its new figures. While
// QTXMBusy is set the sum is left out and only the row is recalculated.
void TfmFinishWorkMain::OtherItemFigureStored(const QString& field) {
  RecalcQTXMRow(field);
  if (!QTXMBusy) SumJSQTXMTree(field);
}

void TfmFinishWorkMain::qryJSQTXMJSGCLSetText(db::Field& field, const QString& text) {
  // The undo change is opened before the row is tested, so an entry that is turned away still
  // opens and closes one.
  TUndoScope undo(FUndo);
  if (!TakesOtherItemFigure(*qryJSQTXM)) return;
  // The typed text is rounded before it is stored, so the row calculation and the tree sum work
  // from the rounded figure and not from the typed one.
  StoreNumber(field, RoundByFormat1(TypedNumber(text)));
  OtherItemFigureStored(QStringLiteral("JSGCL"));
}

// The same path as the quantity above, but rounded by the third format and reported as a change of
// JSMoney, so the row calculation knows the amount was typed.
void TfmFinishWorkMain::qryJSQTXMJSMoneySetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  if (!TakesOtherItemFigure(*qryJSQTXM)) return;
  StoreNumber(field, RoundByFormat3(TypedNumber(text)));
  OtherItemFigureStored(QStringLiteral("JSMoney"));
}

// ---- the fee summary -----------------------------------------------------------------------------

void TfmFinishWorkMain::CalcSettlementFees() {
  TGSListValue* vars = GSListValue();
  db::Query& fees = *qryJSFYHZ;
  if (!vars || !HasRows(fees)) return;
  // The calculation is handed the whole sheet and may leave it on another row. The user's row is
  // remembered here and restored only if its bookmark is still valid.
  const db::Bookmark at = fees.GetBookmark();
  const TFeeRowsResult result = vars->CalcFinishFeeRows(SelfData.JSQDFYHZ, fees);
  if (at && fees.BookmarkValid(at)) fees.GotoBookmark(at);
  // Rows whose formulas never resolve are told once.
  if (!result.Complete()) ShowMessageBox(result.Message(), 4);
}

// The field is not written here: CheckFeeCode stores the code itself once it has passed. Trimming
// and upper case come first, so " a1 " is checked and stored as "A1".
void TfmFinishWorkMain::qryJSFYHZCodeSetText(db::Field& /*field*/, const QString& text) {
  CheckFeeCode(text.trimmed().toUpper());
}

void TfmFinishWorkMain::qryJSFYHZFeeSetText(db::Field& field, const QString& text) {
  // Storing a value or recalculating can set fields of this same sheet. A nested call finds the
  // mark set and returns at once, which stops the recalculation from starting itself again.
  if (FYHZBusy) return;
  FYHZBusy = true;
  // Clears the mark on the way out, also after an exception; a mark left set would make the
  // handler ignore later entries.
  struct TClear {
    bool& mark;
    ~TClear() { mark = false; }
  } clear{FYHZBusy};
  field.Owner()->Edit();
  // FL is a number and is rounded by the fourth format. Other fields that come through here keep
  // their text as typed.
  if (Is(field.FieldName(), "FL"))
    SetNumber(field, RoundByFormat4(TypedNumber(text)));
  else
    field.SetAsString(text);
  // Runs while the mark is still set, since the clearing object is destroyed only when the handler
  // ends.
  CalcSettlementFees();
}

// ---- fee rows ------------------------------------------------------------------------------------

void TfmFinishWorkMain::AddFeeRow() {
  db::Query& sheet = *qryJSFYHZ;
  if (!sheet.Active()) return;
  // A pending edit is settled before the rows are scanned, so a code still being entered counts.
  sheet.CheckBrowseMode();
  db::ControlsDisabled detached(sheet);
  // The key of the current row is taken before the scan, because the new row copies its owner keys
  // from that row further down.
  const QString current = sheet.IsEmpty() ? QString() : T(sheet, "GUIDA");
  const int code = sheet.FieldIndex(QStringLiteral("Code"));
  // One row without a code blocks a new one: the cursor is left on that row and the user is asked
  // to fill it in.
  for (int row = 0; row < sheet.RecordCount(); ++row)
    if (RowT(sheet, row, code).trimmed().isEmpty()) {
      GoTo(sheet, row);
      ShowMessageBox(QStringLiteral("请填写费用编号"), 4);
      return;
    }
  // These are the owner keys for an empty sheet. With a current row they are replaced by that
  // row's own GUIDB, GUIDE and GUIDF, so the new row lands in the same group.
  QString unit = SelfData.JSQDFYHZ.TreeGUIDA, contract = ContractKey, guidf;
  if (!current.isEmpty() && sheet.Locate(QStringLiteral("GUIDA"), current)) {
    unit = T(sheet, "GUIDB");
    contract = T(sheet, "GUIDE");
    guidf = T(sheet, "GUIDF");
  }
  const QString key = NewGUIDString();
  // The new row carries one fresh key in both GUIDA and GUIDC, and IsDel 0 keeps it inside the
  // filter DeleteFeeRow sets. Its code stays blank, so another call of AddFeeRow stops at this row
  // until a code is given.
  sheet.Insert();
  SetI(sheet, "IsDel", 0);
  SetT(sheet, "GUIDA", key);
  SetT(sheet, "GUIDC", key);
  SetT(sheet, "GUIDB", unit);
  SetT(sheet, "GUIDE", contract);
  SetT(sheet, "GUIDF", guidf);
  SetI(sheet, "IsType", 1);
  sheet.Post();
}

// Checks a new code for the current row, stores it and carries the change into the codes and
// formulas of the other rows. The answer is true only when all of that has run; a refused code
// returns false with the row's code unchanged.
bool TfmFinishWorkMain::CheckFeeCode(const QString& code) {
  db::Query& sheet = *qryJSFYHZ;
  if (!HasRows(sheet)) return false;
  int at = 0;
  if (FindFirstHanChar(code, at)) {
    ShowMessageBox(QStringLiteral("费用编号不能包含中文，请重新输入！"), 1);
    return false;
  }
  // An empty code fails here too, before its first character is looked at. "1A" is refused, "A1"
  // passes.
  if (code.isEmpty() || !IsLatinLettersOnly(code.left(1))) {
    ShowMessageBox(QStringLiteral("费用编号首位必须是英文字母，请重新输入！"), 1);
    return false;
  }
  sheet.CheckBrowseMode();
  // Key and old code are read before anything moves the cursor. The key finds the row again later,
  // and the old code is what the formulas are searched for.
  const QString key = T(sheet, "GUIDA"), old = T(sheet, "Code");
  const int position = sheet.RecNo();
  bool changed = false;
  {
    db::ControlsDisabled detached(sheet);
    // Whatever happens, the sheet is written and read again (its fields stay: the code's own rule is
    // running on one of them) and the row found by its key.
    struct TReread {
      TfmFinishWorkMain& w;
      QString key;
      int position;
      // This object is created after the controls are detached and so destroyed before they are
      // attached again: the display sees only the re-read sheet. It runs on the refusals below as
      // well. Exceptions are caught because one leaving a destructor would end the program.
      ~TReread() {
        try {
          db::Query& fees = *w.qryJSFYHZ;
          // If the save does not succeed the sheet is not refreshed, so the rows in memory keep
          // their changes.
          if (!w.ZCSaveData(&fees, QStringLiteral("FinishWork_JSHYHZ"))) return;
          fees.Refresh();
          if (!HasRows(fees)) return;
          // The record number is only the fallback for a key that is no longer found after the
          // refresh.
          if (!fees.Locate(QStringLiteral("GUIDA"), key)) fees.SetRecNo(position);
        } catch (const std::exception& e) {
          WriteLog(QStringLiteral("CheckFeeCode"), ErrorText(e));
        }
      }
    } reread{*this, key, position};
    const int codeField = sheet.FieldIndex(QStringLiteral("Code"));
    for (int row = 0; row < sheet.RecordCount(); ++row)
      if (RowT(sheet, row, codeField) == code) {
        ShowMessageBox(QStringLiteral("存在相同的费用项目编码。"), 1);
        return false;
      }
    if (!sheet.Locate(QStringLiteral("GUIDA"), key)) return false;
    SetT(sheet, "Code", code);
    sheet.Post();
    // The old code follows as a whole operand only: A1 stays when A becomes B, A.1 becomes B.1.
    const TFormula formula;
    // The renamed row's own code is skipped, since it already holds the new one, but its formula
    // is searched like the others. With A renamed to B, a formula "A+A1" becomes "B+A1".
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      GoTo(sheet, row);
      QString renamed;
      bool edited = false;
      if (T(sheet, "GUIDA") != key) {
        formula.ReplaceOperand(T(sheet, "Code"), old, renamed, code);
        if (renamed != T(sheet, "Code")) {
          SetT(sheet, "Code", renamed);
          edited = true;
        }
      }
      formula.ReplaceOperand(T(sheet, "JSGS"), old, renamed, code);
      if (renamed != T(sheet, "JSGS")) {
        SetT(sheet, "JSGS", renamed);
        edited = true;
      }
      // Only a row whose code or formula really changed was put into edit, so only such a row is
      // posted.
      if (edited) sheet.Post();
    }
    changed = true;
  }
  return changed;
}

// Deletes by marking: the row gets IsDel -1 and drops out through the filter, while the formulas
// of the remaining rows lose its code.
void TfmFinishWorkMain::DeleteFeeRow() {
  db::Query& sheet = *qryJSFYHZ;
  if (!HasRows(sheet)) return;
  db::ControlsDisabled detached(sheet);
  struct TLive {
    db::DataSet& sheet;
    // Restores the view on each way out, the early return for a blank code included: pending edit
    // settled, the filter on undeleted rows set again, cursor on the first row. Exceptions are
    // swallowed because a destructor must not let them out.
    ~TLive() {
      try {
        sheet.CheckBrowseMode();
        sheet.SetFilter(QStringLiteral(" IsDel=0"));
        sheet.SetFiltered(true);
        sheet.First();
      } catch (...) {
      }
    }
  } live{sheet};
  sheet.CheckBrowseMode();
  // The code is read before the row is marked, because posting the mark can take the row out of a
  // filtered view and put the cursor on another one.
  const QString code = T(sheet, "Code").trimmed();
  SetI(sheet, "IsDel", -1);
  sheet.Post();
  // A row without a code cannot be named in a formula, so there is nothing to remove.
  if (code.isEmpty()) return;
  // Whole operands only: B1 keeps its name when B goes, "(B)" goes with its operator.
  const TFormula formula;
  QList<db::Bookmark> rows;
  // Bookmarks are collected before the first formula is changed, so the walk does not depend on
  // row positions while rows are being posted.
  for (int row = 0; row < sheet.RecordCount(); ++row) rows << sheet.RowBookmark(row);
  for (db::Bookmark row : rows) {
    if (!sheet.GotoBookmark(row)) continue;
    QString left;
    formula.RemoveOperand(T(sheet, "JSGS"), code, left);
    if (left == T(sheet, "JSGS")) continue;
    SetT(sheet, "JSGS", left);
    sheet.Post();
  }
}

// ---- fee details ---------------------------------------------------------------------------------

void TfmFinishWorkMain::EnsureFeeDetailRows(const QString& node) {
  // Makes sure the node has its default fee lines, then opens them. The context is built for the
  // node passed in, with its parent looked up in the tree table, and does not rely on the current
  // navigation row.
  TSelfData context;
  context.NavBarTreeGUIDA = node;
  context.NavBarTreeGUIDB = dmData()
                                .ConJS
                                .ScalarValue(QStringLiteral("Select GUIDB From FinishWork_Tree Where GUIDA = :n"),
                                             {{QStringLiteral("n"), node}})
                                .toString();
  context.HTGUID = ContractKey;
  // Stays empty when making the lines fails. The error is then logged and shown, and the sheet is
  // not opened again below.
  QString owner;
  try {
    // The default lines are made on a query of their own, so the window's marks stay its edits.
    db::Query lines;
    owner = EnsureFinishFYMXRows(lines, context);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("EnsureFinishFYMXRows"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("费用明细查看"), e), 3);
  }
  if (!owner.isEmpty())
    OpenSheet(qryFYMXCK, FinishFeeLineSql(), {{QStringLiteral("o"), owner}}, QStringLiteral("FinishWork_FYMX"));
  // The row focused last is stored per navigation node. The Locate in the condition does the
  // positioning; the first row is taken only when no key is stored or the stored one is gone.
  const QString stored = GetConfig()->ReadValue(QStringLiteral("qryFYMXCK"), NavText("GUIDA") + QStringLiteral("Focused"));
  if (HasRows(*qryFYMXCK) && (stored.isEmpty() || !qryFYMXCK->Locate(QStringLiteral("GUIDA"), stored)))
    qryFYMXCK->First();
}

void TfmFinishWorkMain::SyncFeeDetailTotal(int kind, db::DataSet& summary, const QString& owner) {
  TSelfData context;
  context.NavBarTreeGUIDB = owner;
  context.HTGUID = ContractKey;
  // The total is worked out inside WithFeeDetailsSaved, which receives it as a callback. An error
  // in it is logged and shown here and does not reach the handler that stored the amount.
  WithFeeDetailsSaved([&] {
    try {
      // The other costs count the rows their save writes.
      CalcFinishFYHZ(kind, summary, context, &summary == qryQTHZ ? OtherCostRequiredFields() : QStringList());
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("SyncFeeDetailTotal"), ErrorText(e));
      ShowMessageBox(ErrorMessage(QStringLiteral("费用明细查看"), e), 3);
    }
  });
}

// With fromCurrent set, the kind comes from the current line's IsType and the kind argument is not
// used.
void TfmFinishWorkMain::RollUpFeeDetails(int kind, bool fromCurrent) {
  db::Query& lines = *qryFYMXCK;
  if (!HasRows(lines)) return;
  db::ControlsDisabled quiet(lines);
  // The amount just typed may still be pending, so it is settled before the lines are added up.
  lines.CheckBrowseMode();
  const db::Bookmark at = lines.GetBookmark();
  RollUpFinishFYMXLines(lines, fromCurrent ? I(lines, "IsType") : kind);
  if (at && lines.BookmarkValid(at)) lines.GotoBookmark(at);
}

void TfmFinishWorkMain::qryFYMXCKJSMoneySetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  if (!HasRows(*qryFYMXCK)) return;
  StoreNumber(field, RoundByFormat3(TypedNumber(text)));
  RollUpFeeDetails(I(*qryFYMXCK, "IsType"), true);
}

void TfmFinishWorkMain::qryQTHZMoneySetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  db::Query& rows = *qryQTHZ;
  // Only a row added on the page, and one with a name, takes an amount.
  if (!OtherCostTakesAmount(rows)) return;
  StoreNumber(field, RoundByFormat3(TypedNumber(text)));
  // Posted before the total is worked out, so the new amount is part of it.
  rows.Post();
  SyncFeeDetailTotal(fylOther, rows, NavText("GUIDB"));
}

void TfmFinishWorkMain::qryQTHZNameSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  db::Query& rows = *qryQTHZ;
  if (!OtherCostTakesText(rows)) return;
  rows.Edit();
  field.SetAsString(text);
  // A row with an amount counts only while it has a name.
  if (F(rows, "Money") == 0) return;
  rows.Post();
  SyncFeeDetailTotal(fylOther, rows, NavText("GUIDB"));
}
