/*
 * Edits the bill and material datasets in place, then writes them in one transaction and carries
 * the result into the modules. The setters post into datasets shared with the owner of the bill
 * data and note labour price edits in FJPEdits and FJPChanged. Save combines those notes with the
 * check box and FApplyJP through ClearanceSwitch, and so decides for each item whether the
 * corrected or the base price is copied into the price in force. FHTGUID and FApplyJP have to hold
 * the contract's values before Save runs.
 */
#include "app/contract/uCJZClearance.h"

#include "app/calc/uProjectDrivers.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uDefine.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Texts.h"

#include <QScopeGuard>

namespace {

// The text must parse as a whole: " 12.5 " gives 12.5, while "12a" and an empty text give 0.
double NumberOrZero(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

db::Field& F(const db::DataSet& d, const char* name) { return d.FieldByName(QLatin1String(name)); }

// The material's key in a material table: (GLCLCode, name column, Unit, GGXH, GUIDE).
struct TMaterialKey {
  QString code, name, unit, model, unitProject;
};

// Every row of the table (its filter lifted by the caller) that matches the key, first one. The
// package reader stores an empty text as null, so null and "" are the same key part.
int FindMaterial(const db::DataSet& table, const char* nameColumn, const TMaterialKey& key) {
  // The two arrays pair up by position, so a key part added to one needs its partner at the same
  // place in the other, and the loop bound of 5 has to follow.
  const int columns[] = {F(table, "GLCLCode").Index(), F(table, nameColumn).Index(), F(table, "Unit").Index(),
                         F(table, "GGXH").Index(), F(table, "GUIDE").Index()};
  const QString* parts[] = {&key.code, &key.name, &key.unit, &key.model, &key.unitProject};
  for (int row = 0; row < table.RecordCount(); ++row) {
    bool same = true;
    for (int i = 0; same && i < 5; ++i) same = table.RowValue(row, columns[i]).toString() == *parts[i];
    if (same) return row;
  }
  return -1;
}

// Lifts the filter of a material table for the move and puts it back however the move ends;
// the row that was current comes back unless the table got a new row.
class TMaterialTableScope {
 public:
  // The bookmark is taken before the filter is lifted, so it names the row that was current in the
  // filtered view; 0 stands for an empty table and is never gone to.
  explicit TMaterialTableScope(db::DataSet& table)
      : table_(table), filter_(table.Filter()), filtered_(table.Filtered()),
        current_(table.IsEmpty() ? 0 : table.GetBookmark()) {
    table_.SetFiltered(false);
  }
  ~TMaterialTableScope() {
    // Read before the filter is put back, because filtering again can move the current row.
    const db::Bookmark at = appended_ ? table_.GetBookmark() : current_;
    table_.SetFilter(filter_);
    table_.SetFiltered(filtered_);
    if (at != 0) table_.GotoBookmark(at);
  }
  void Appended() { appended_ = true; }

 private:
  db::DataSet& table_;
  QString filter_;
  bool filtered_;
  db::Bookmark current_;
  bool appended_ = false;
};

}  // namespace

// Only a change of state rewrites all affected items. Ticking with applyJP 0 gives {1, true, true}
// and unticking with applyJP 1 gives {2, true, true}. Staying ticked gives {1, false, true} after
// an edit, which limits the work to edited rows, and {0, false, false} without one. Staying
// unticked leaves the prices in force even if corrections were typed.
TClearanceSwitch ClearanceSwitch(bool ticked, int applyJP, bool jpChanged) {
  if (ticked && applyJP == 1) return {jpChanged ? 1 : 0, false, jpChanged};
  if (ticked) return {1, true, true};
  if (applyJP == 1) return {2, true, true};
  return {0, false, false};
}

TCJZClearance::TCJZClearance(TCJZBillData& data) : data_(data) {}

bool TCJZClearance::CanEditRow(const db::DataSet& bill) {
  return bill.Active() && !bill.IsEmpty() && F(bill, "ProID").AsInteger() == 1;
}

void TCJZClearance::SetClearedQuantity(db::DataSet& bill, const QString& text) {
  if (!CanEditRow(bill)) return;
  QString stored;
  // Seventeen significant digits carry a double through text without loss, so the only rounding is
  // that of the quantity format.
  StrRoundTextByFormat1(QString::number(NumberOrZero(text), 'g', 17), stored);
  bill.Edit();
  F(bill, "QBGCL").SetAsString(stored);
  bill.Post();
}

void TCJZClearance::CopyContractQuantity(db::DataSet& bill) {
  if (!CanEditRow(bill)) return;
  const QString quantity = F(bill, "GCL").AsString();
  bill.Edit();
  // A blank contract quantity is stored as 0 instead of being passed to the rounding.
  F(bill, "QBGCL").SetAsFloat(quantity.trimmed().isEmpty() ? 0 : StrRoundByFormat1(quantity));
  bill.Post();
}

void TCJZClearance::SetCorrectedPrice(db::DataSet& bill, const QString& text) {
  if (!CanEditRow(bill)) return;
  QString stored;
  StrRoundTextByFormat2(QString::number(NumberOrZero(text), 'g', 17), stored);
  bill.Edit();
  F(bill, "DERGFJP").SetAsString(stored);
  // The price is read back from its field after rounding, so the amount agrees with the stored
  // price: a quantity of 12.5 at 80 gives 1000 before RoundByFormat3.
  F(bill, "DERGFJPHJ").SetAsFloat(RoundByFormat3(F(bill, "GCL").AsFloat() * F(bill, "DERGFJP").AsFloat()));
  F(bill, "IsSetJP").SetAsInteger(1);
  bill.Post();
  FJPChanged = true;
  // One entry per item, the last edit winning: a price set and then reset leaves 2.
  FJPEdits.insert(F(bill, "GUIDA").AsString(), 1);
}

// The price in force is not touched here. The mark 2 in IsSetJP and in FJPEdits tells Save to put
// the base price back.
void TCJZClearance::ResetCorrectedPrice(db::DataSet& bill) {
  if (!CanEditRow(bill)) return;
  bill.Edit();
  F(bill, "DERGFJP").SetAsFloat(0);
  F(bill, "DERGFJPHJ").SetAsFloat(0);
  F(bill, "IsSetJP").SetAsInteger(2);
  bill.Post();
  FJPChanged = true;
  FJPEdits.insert(F(bill, "GUIDA").AsString(), 2);
}

void TCJZClearance::SetOwnerSupplied(const QString& text) {
  db::Query& materials = data_.qryDWGLJHZ;
  if (!materials.Active() || materials.IsEmpty()) return;
  db::Query& supplied = data_.qryDWFBRTGCLJSB;
  db::Query& priced = data_.qryDWZZXXCE;
  // Both filters must be lifted before FindMaterial runs, otherwise a row hidden by its filter
  // would be missed and a duplicate appended.
  TMaterialTableScope suppliedScope(supplied);
  TMaterialTableScope pricedScope(priced);
  TCalcCond cond;
  InitCalcCond(cond, modDERGJP);
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // A text that is no integer counts as 0; a number other than 1 is stored as typed but sends the
  // material to the price table, just as 0 does.
  const int mark = ok ? value : 0;
  materials.Edit();
  F(materials, "IsJGCL").SetAsInteger(mark);
  F(materials, "UpdateA").SetAsString(cond.UpdateA);
  materials.Post();

  const TMaterialKey key{F(materials, "Code").AsString(), F(materials, "Name").AsString(), F(materials, "DW").AsString(),
                         F(materials, "GGXH").AsString(), F(materials, "GUIDE").AsString()};
  // The material goes live in one table and leaves the other.
  const bool toSupplied = mark == 1;
  db::Query& into = toSupplied ? supplied : priced;
  db::Query& from = toSupplied ? priced : supplied;
  const char* intoName = toSupplied ? "CLName" : "CLMC";
  const char* fromName = toSupplied ? "CLMC" : "CLName";
  const int existing = FindMaterial(into, intoName, key);
  if (existing >= 0) {
    // FindMaterial counts rows from 0, SetRecNo from 1. A row that comes back keeps its own price
    // and quantity; only IsDel changes.
    into.SetRecNo(existing + 1);
    into.Edit();
  } else {
    into.Append();
    F(into, "GUIDA").SetAsString(NewGUIDString());
    for (const char* copied : {"GUIDC", "GUIDD", "GUIDE", "AutoID", "ProType"})
      F(into, copied).SetValue(F(materials, copied).Value());
    F(into, "GLCLCode").SetAsString(key.code);
    F(into, intoName).SetAsString(key.name);
    F(into, "GGXH").SetAsString(key.model);
    F(into, "Unit").SetAsString(key.unit);
    F(into, "SL").SetValue(F(materials, "SL").Value());
    F(into, toSupplied ? "Price" : "JZPrice").SetValue(F(materials, "CLDJ").Value());
    F(into, "Remarks").SetValue(F(materials, "BZ").Value());
    (toSupplied ? suppliedScope : pricedScope).Appended();
  }
  // Serves both branches, since the row is in edit or append state by now; the single Post below
  // closes either one.
  F(into, "IsDel").SetAsInteger(0);
  into.Post();
  // The material may have no row in the other table, in which case there is nothing to mark.
  const int leaving = FindMaterial(from, fromName, key);
  if (leaving >= 0) {
    from.SetRecNo(leaving + 1);
    from.Edit();
    F(from, "IsDel").SetAsInteger(-1);
    from.Post();
  }
}

bool TCJZClearance::Save(bool ticked, TfmShowProgress* progress, const calc::TDriverServices& services) {
  const TClearanceSwitch sw = ClearanceSwitch(ticked, FApplyJP, FJPChanged);
  db::Query* bills[] = {&data_.qryDWFBFX, &data_.qryDWZJCSXM, &data_.qryDWDJCSXM};
  db::Query* materialSets[] = {&data_.qryDWGLJHZ, &data_.qryDWFBRTGCLJSB, &data_.qryDWZZXXCE};
  int items = 0;
  for (db::Query* bill : bills) items += CountRows(*bill, QStringLiteral("ProID = 1"));
  // This is an estimate: unchanged items take no step, so the bar is run to its maximum at the
  // end.
  if (progress) progress->InitShow(items + CountRows(data_.qryDWGLJHZ, QString()) + (sw.c ? 18 : 10),
                                   QStringLiteral("正在保存数据，请稍后..."));
  const auto step = [progress] {
    if (progress) progress->Run(1);
  };
  TCalcCond cond;
  InitCalcCond(cond, modDERGJP);
  const QString stamp = cond.UpdateA;

  // The labour price in force of the current item: the corrected or the base one.
  const auto putInForce = [&](db::DataSet& bill, bool corrected) {
    // Price and amount are switched together so that they stay a matching pair, and the row takes
    // the save's stamp.
    bill.Edit();
    F(bill, "DERGF").SetValue(F(bill, corrected ? "DERGFJP" : "BaseDERGF").Value());
    F(bill, "DERGFHJ").SetValue(F(bill, corrected ? "DERGFJPHJ" : "BaseDERGFHJ").Value());
    F(bill, "UpdateA").SetAsString(stamp);
    bill.Post();
  };
  const auto forEachRow = [](db::DataSet& d, const std::function<void()>& visit) {
    // The filter is lifted so that rows hidden in the window are saved too; KeepView restores the
    // view after each pass.
    KeepView keep(d);
    d.SetFiltered(false);
    for (d.First(); !d.Eof(); d.Next()) visit();
  };

  QString error;
  const bool committed = RunInProjectTransaction(QStringLiteral("TfmContractCJZ.actOKExecute"), [&] {
    for (db::Query* bill : bills) {
      forEachRow(*bill, [&] {
        if (F(*bill, "ProID").AsInteger() != 1) return;
        // An item without an edit gives 0 here, which matches neither 1 nor 2.
        const int edit = FJPEdits.value(F(*bill, "GUIDA").AsString());
        if (!sw.f) {
          if (bill->CurrentStatus() == db::UpdateStatus::Unchanged) return;
          if (sw.s == 1 && edit == 1) putInForce(*bill, true);
          // A reset applies whatever the switch says, because the price in force may still be the
          // corrected one.
          if (edit == 2) putInForce(*bill, false);
          step();
          return;
        }
        // A switching save rewrites every corrected item, and gives items whose correction was
        // reset their base price as well: their last price in force may have been a corrected one.
        const int setJP = static_cast<int>(F(*bill, "IsSetJP").AsInteger());
        // With base 80 and correction 95, a save that turns the correction on sets DERGF to 95,
        // and one that turns it off sets it back to 80. Items whose IsSetJP is neither 1 nor 2
        // keep their price.
        if (sw.s == 1 && setJP == 1) putInForce(*bill, true);
        if ((sw.s == 2 && setJP == 1) || ((sw.s == 1 || sw.s == 2) && setJP == 2)) putInForce(*bill, false);
        step();
      });
      bill->ApplyUpdates();
    }
    forEachRow(data_.qryDWGLJHZ, [&] {
      if (data_.qryDWGLJHZ.CurrentStatus() == db::UpdateStatus::Unchanged) return;
      data_.qryDWGLJHZ.Edit();
      F(data_.qryDWGLJHZ, "UpdateA").SetAsString(stamp);
      data_.qryDWGLJHZ.Post();
    });
    for (db::Query* d : materialSets) d->ApplyUpdates();
    step();
    // Every row of the six datasets carries the stamp, so the modules read the whole bill again.
    for (db::Query* d : {bills[0], bills[1], bills[2], materialSets[0], materialSets[1], materialSets[2]}) {
      forEachRow(*d, [&] {
        d->Edit();
        F(*d, "UpdateA").SetAsString(stamp);
        d->Post();
      });
      d->ApplyUpdates();
      step();
    }
  }, error);
  // Leaving here keeps FApplyJP unchanged, so the next save computes the same switch again.
  if (!committed) {
    if (progress) progress->close();
    WriteLog(QStringLiteral("CJZ窗体保存失败！"), error);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("CJZ窗体保存失败！"), error), 3);
    return false;
  }
  FApplyJP = ticked ? 1 : 0;
  QString propagateError;
  // Runs after the commit with the same cond, whose stamp the rows now carry. A failure is shown,
  // but the result stays true because the bill itself is saved.
  if (!calc::PropagateBillChangesToModules(FHTGUID, 3, cond, services, &propagateError))
    ShowMessageBox(propagateError, 3);
  if (progress) progress->Run(progress->Maximum());
  return true;
}
