/*
 * Divides a period's fee items among user-defined classes and shows those classes as rows of the
 * fee summary. The item list is opened with its stored assignments, a choice changes the current
 * row in memory, and saving writes the rows and then rebuilds each class's ZFGroupID from the
 * assignment SIDs. The class list works the same way, with deletions marked first and carried
 * through on saving. SyncFeeClassRows copies names and ZFGroupID from CustomFYClass into the
 * sheet, so it shows only what has been saved before. The kind, 0 to 3, selects the item source
 * and separates the classes throughout.
 */
#include "app/progress/uProgreFeeClasses.h"

#include "app/calc/uFeeSummaryRows.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"

#include <QMap>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// The table names given to OpenSQLData and ZCSaveData; each list must be opened and saved under
// the same one.
const QString kAssignments = QStringLiteral("ProgreFYHZToDWGC");
const QString kClasses = QStringLiteral("CustomFYClass");

// The GUIDA of the period's node in ProgreTree, which ItemSource's queries for kinds 0 and 2
// compare with GUIDB.
QString PeriodKey(const QString& contract, int period) {
  return Db()
      .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And IsType = -1 And ProType = 2 "
                                  "And GUIDE = :c And Period = :p Order By SID Limit 1"),
                   {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}})
      .toString();
}

// The item rows of a kind as "item" with Code, Name, Parent, DataID, SonCount and the money.
QString ItemSource(int kind) {
  // The money is a subquery limited to one row instead of a join: an item with several FYHZ rows
  // is still listed once, and one without such a row stays in the list with null money.
  const auto tree = [](const QString& where, int moneyKind) {
    return QStringLiteral("Select t.GUIDA, t.GUIDB, t.Code, t.Name, t.Parent, t.DataID, t.SonCount, t.SID As ItemSID, "
                          "(Select f.SDMoney From FYHZ f Where f.GUIDA = t.GUIDA And f.IsType = %1 And f.IsDel >= 0 "
                          "Order By f.SID Limit 1) As Money From ProgreChildTree t Where %2")
        .arg(moneyKind)
        .arg(where);
  };
  switch (kind) {
    case 0: return tree(QStringLiteral("t.IsDel = 0 And t.GUIDB = :node"), 1);
    case 1:
      // These rows come from a flat table, so the tree columns are made up to suit the outer
      // query: GUIDB serves as Parent, the row's own GUIDA as DataID, and SonCount is 0.
      return QStringLiteral("Select h.GUIDA, h.GUIDB, h.Code, h.Name, h.GUIDB As Parent, h.GUIDA As DataID, 0 As SonCount, "
                            "h.SID As ItemSID, h.SDMoney As Money From ProgreHTW h Where h.IsDel = 0 And h.Period = :p "
                            "And h.GUIDE = :c");
    case 2: return tree(QStringLiteral("t.GUIDB = :node"), 2);
    default: return tree(QStringLiteral("t.IsType = 5 And t.GUIDC = :material"), 5);
  }
}

// The period's output of an item of the kind, null when the item is not found.
QVariant ItemOutput(int kind, const QString& item, const QString& contract) {
  const db::Params key{{QStringLiteral("g"), item}, {QStringLiteral("c"), contract}};
  if (kind == 1)
    return Db().ScalarValue(QStringLiteral("Select SDMoney From ProgreHTW Where GUIDA = :g And IsDel = 0 And GUIDE = :c "
                                           "Order By SID Limit 1"),
                            key);
  // FYHZ can hold rows of different types under one GUIDA, so kinds 0 and 2 name the type whose
  // money they want, the same one ItemSource shows.
  const QString ofKind = kind == 0 ? QStringLiteral(" And IsType = 1") : kind == 2 ? QStringLiteral(" And IsType = 2") : QString();
  return Db().ScalarValue(
      QStringLiteral("Select SDMoney From FYHZ Where GUIDA = :g And GUIDE = :c%1 Order By SID Limit 1").arg(ofKind), key);
}

}  // namespace

// The numbers do not run in parallel: 131 gives kind 3 and 132 gives kind 2. Any other row gives
// -1, which must be caught before the kind is passed on, because ItemSource would treat it like
// kind 3.
int FeeKindOfRow(int isType) {
  switch (isType) {
    case 11: return 0;
    case 12: return 1;
    case 132: return 2;
    case 131: return 3;
    default: return -1;
  }
}

// Lists all items of the kind, assigned or not, by joining the stored assignments to ItemSource
// from the left. All five parameters are bound for every kind, although each source uses only some
// of them.
void OpenFeeClassItems(TfmBaseForm& form, db::Query& items, int kind, const QString& contract, int period) {
  const QString material =
      Db().ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And IsType = 4 And ProType = 2 "
                                      "And GUIDE = :c And Period = :p Order By SID Limit 1"),
                       {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}})
          .toString();
  // An item without an assignment comes out with a null SID, class 0, IsDrf -1 and the given
  // period; a stored Period of 0 is also replaced by the given one. The class name is joined only
  // from classes not deleted, so an assignment to a deleted class shows no name.
  const QString sql =
      QStringLiteral("Select d.SID, i.GUIDA, i.GUIDB, :c As GUIDE, i.Code, i.Name, i.Parent, i.DataID, i.SonCount, "
                     "IfNull(d.FYClassID, 0) As FYClassID, c.Name As FYClassName, IfNull(d.IsType, :k) As IsType, "
                     "Case When IfNull(d.Period, 0) = 0 Then :p Else d.Period End As Period, "
                     "IfNull(d.IsDrf, -1) As IsDrf, i.Money As SDMoney From (%1) i "
                     "Left Join ProgreFYHZToDWGC d On d.GUIDA = i.GUIDA And d.IsType = :k "
                     "Left Join CustomFYClass c On c.SID = d.FYClassID And c.IsDel = 0 Order By i.ItemSID")
          .arg(ItemSource(kind));
  // These columns come from the item source or the class table, not from the assignment table the
  // list is saved to.
  for (const char* shown : {"Code", "Name", "Parent", "DataID", "SonCount", "FYClassName", "SDMoney"})
    form.SetFieldAttr(items, QLatin1String(shown), {false, true, false});
  form.OpenSQLData(&items, sql,
                   {{QStringLiteral("c"), contract}, {QStringLiteral("k"), kind}, {QStringLiteral("p"), period},
                    {QStringLiteral("node"), PeriodKey(contract, period)}, {QStringLiteral("material"), material}},
                   true, kAssignments);
  // Every row is stored by the next write: new ones where there is no assignment yet.
  TSheetWalk walk(items);
  for (int row = 0; row < items.RecordCount(); ++row) {
    walk.Edit(row);
    for (int field = 0; field < items.FieldCount(); ++field) {
      db::Field& f = items.Fields(field);
      // Each writable field is set to the value it already has, which alters no data. SID is left
      // out, so a stored row keeps its key and a new one stays without.
      if (f.FieldName().compare(QLatin1String("SID"), Qt::CaseInsensitive) != 0 && !f.ReadOnly()) f.SetValue(f.Value());
    }
    items.Post();
  }
}

QStringList FeeClassNames(int kind, const QString& contract) {
  QStringList names;
  for (const QVariantList& row :
       TPreparedStatement(QStringLiteral("Select Name From CustomFYClass Where IsDel = 0 And IsType = :k And GUIDE = :c "
                                         "Order By SID"))
           .Rows({{QStringLiteral("k"), kind}, {QStringLiteral("c"), contract}}))
    names << row.value(0).toString();
  return names;
}

// False is returned only for kClassEdit, which is no class to assign. True does not mean that a
// row was changed: an empty list or an unknown name also gives true. The change stays in the
// dataset until SaveFeeClassAssignment stores it.
bool ChooseFeeClass(db::DataSet& items, const QString& choice, int kind, const QString& contract) {
  if (choice == kClassEdit) return false;
  if (items.IsEmpty()) return true;
  qint64 id = 0;
  // kClassNone skips the lookup and leaves id at 0, which stores class 0 and clears the shown
  // name.
  if (choice != kClassNone) {
    const QVariant found =
        Db().ScalarValue(QStringLiteral("Select SID From CustomFYClass Where IsDel = 0 And IsType = :k And GUIDE = :c "
                                        "And Name = :n Order By SID Limit 1"),
                         {{QStringLiteral("k"), kind}, {QStringLiteral("c"), contract}, {QStringLiteral("n"), choice}});
    if (found.isNull()) return true;
    id = found.toLongLong();
  }
  items.Edit();
  items.FieldByName(QStringLiteral("FYClassID")).SetAsInteger(id);
  items.FieldByName(QStringLiteral("FYClassName")).SetAsString(id == 0 ? QString() : choice);
  items.Post();
  return true;
}

bool SaveFeeClassAssignment(TfmBaseForm& form, db::Query& items, int kind, const QString& contract, int period) {
  if (!form.ZCSaveData(&items, kAssignments)) return false;
  // The lists below are made of assignment SIDs, and a row new to the table has none until it is
  // stored, so the order is save, refresh, collect.
  form.RefreshQuery(&items);
  // Each class lists the assignments of its items, in the order of the list.
  QMap<qint64, QStringList> lists;
  QList<qint64> order;
  const int sid = items.FieldIndex(QStringLiteral("SID"));
  const int classID = items.FieldIndex(QStringLiteral("FYClassID"));
  for (int row = 0; row < items.RecordCount(); ++row) {
    const qint64 id = IntAt(items, row, classID);
    // Class 0 means unassigned; such rows appear in no list.
    if (id <= 0) continue;
    // The map sorts by class SID, so the order of first appearance is kept separately for the
    // updates.
    if (!lists.contains(id)) order << id;
    lists[id] << TextAt(items, row, sid);
  }
  QString error;
  const bool done = RunInProjectTransaction(
      QStringLiteral("TfmFYDivide.btnOKClick"),
      [&] {
        // All lists of this kind and contract are emptied first; otherwise a class that has just
        // lost its last item would keep its old list.
        Db().Execute(QStringLiteral("Update CustomFYClass Set ZFGroupID = '' Where IsType = :k And GUIDE = :c"),
                     {{QStringLiteral("k"), kind}, {QStringLiteral("c"), contract}});
        // Example: if the assignments with SIDs 12 and 15 belong to class 3, class 3 gets the
        // ZFGroupID "(12,15)".
        for (const qint64 id : order)
          Db().Execute(QStringLiteral("Update CustomFYClass Set ZFGroupID = :g Where SID = :s"),
                       {{QStringLiteral("g"), QLatin1Char('(') + lists[id].join(QLatin1Char(',')) + QLatin1Char(')')},
                        {QStringLiteral("s"), id}});
        // The output of every assigned item of the period, as a number.
        for (const QVariantList& row :
             TPreparedStatement(QStringLiteral("Select SID, GUIDA, IsType From ProgreFYHZToDWGC Where GUIDE = :c "
                                               "And Period = :p Order By SID"))
                 .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}})) {
          // The query above takes the period's assignments of every kind, so each row's own IsType
          // selects the output, not the kind being saved.
          const QVariant money = ItemOutput(row.value(2).toInt(), row.value(1).toString(), contract);
          if (money.isNull()) continue;  // an item not found keeps its figure
          Db().Execute(QStringLiteral("Update ProgreFYHZToDWGC Set BQCZ = :m Where SID = :s"),
                       {{QStringLiteral("m"), RoundByFormat3(money.toDouble())}, {QStringLiteral("s"), row.value(0)}});
        }
      },
      error);
  if (!done) ShowMessageBox(QStringLiteral("TfmFYDivide.btnOKClick\r\n") + error, 3);
  return done;
}

// ---- the class list ---------------------------------------------------------------------------------

void OpenFeeClassList(TfmBaseForm& form, db::Query& classes, int kind, const QString& contract) {
  form.OpenSQLData(&classes, QStringLiteral("Select * From CustomFYClass Where IsDel = 0 And IsType = :k And GUIDE = :c "
                                            "Order By SID"),
                   {{QStringLiteral("k"), kind}, {QStringLiteral("c"), contract}}, true, kClasses);
  // The query already leaves deleted classes out; the filter is for those DeleteFeeClass marks
  // while the list is open. They vanish from view but stay in the dataset, where SaveFeeClassList
  // looks for them.
  classes.SetFilter(QStringLiteral("IsDel = 0"));
  classes.SetFiltered(true);
}

// The new row carries the kind, contract and IsDel 0 that the list's query and filter ask for.
// Name is left unset here, and ZFGroupID is filled in once items are assigned and saved.
void AddFeeClass(db::Query& classes, int kind, const QString& contract, int period) {
  classes.Append();
  classes.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
  classes.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
  classes.FieldByName(QStringLiteral("IsDrf")).SetAsInteger(1);
  classes.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  classes.FieldByName(QStringLiteral("Period")).SetAsInteger(period);
  classes.FieldByName(QStringLiteral("IsType")).SetAsInteger(kind);
  classes.Post();
}

void DeleteFeeClass(db::Query& classes) {
  if (classes.IsEmpty()) return;
  classes.Edit();
  // Only marked, not removed: SaveFeeClassList needs the row's SID to release the items assigned
  // to the class.
  classes.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
  classes.Post();
}

bool SaveFeeClassList(TfmBaseForm& form, db::Query& classes, int kind, const QString& contract, int period) {
  if (!form.ZCSaveData(&classes, kClasses)) return false;
  // With the filter on, the rows marked -1 would be missing from the loop below and their items
  // would stay assigned.
  classes.SetFiltered(false);
  QList<qint64> deleted;
  const int isDel = classes.FieldIndex(QStringLiteral("IsDel"));
  const int sid = classes.FieldIndex(QStringLiteral("SID"));
  for (int row = 0; row < classes.RecordCount(); ++row)
    if (IntAt(classes, row, isDel) == -1) deleted << IntAt(classes, row, sid);
  QString error;
  const bool done = RunInProjectTransaction(
      QStringLiteral("TfmFYClassEdit.btnOKClick"),
      [&] {
        for (const qint64 id : deleted) {
          // The items of a deleted class go back to class 0, unassigned.
          Db().Execute(QStringLiteral("Update ProgreFYHZToDWGC Set FYClassID = 0 Where FYClassID = :s"),
                       {{QStringLiteral("s"), id}});
          // A class row in the sheet carries the class's SID in ZFID; the other conditions limit
          // the update to class rows of this contract and period.
          Db().Execute(QStringLiteral("Update ProgreFYHZ Set IsDel = -1 Where ZFID = :s And ProID = 1 And IsType >= 1000 "
                                      "And GUIDE = :c And Period = :p"),
                       {{QStringLiteral("s"), id}, {QStringLiteral("c"), contract}, {QStringLiteral("p"), period}});
        }
      },
      error);
  // The filter is put back whether or not the transaction succeeded, so the marked classes stay
  // out of view either way.
  classes.SetFilter(QStringLiteral("IsDel = 0"));
  classes.SetFiltered(true);
  Q_UNUSED(kind);
  if (!done) ShowMessageBox(QStringLiteral("TfmFYClassEdit.btnOKClick\r\n") + error, 3);
  return done;
}

// ---- class rows of sheet A ---------------------------------------------------------------------------

void AddFeeClassRow(TPeriodFeeSummary& fees, const QString& name, const QString& groupID, int classID) {
  // The new row becomes a child of the row the cursor is on, so the caller must place the cursor
  // on the fee row to be divided first.
  db::Query& items = *fees.Host().Items;
  const TFeePeriod shown = fees.PeriodShown();
  const QString row = items.FieldByName(QStringLiteral("GUIDA")).AsString();
  TFeeRowContext context;
  context.NavBarGUIDA = shown.NavGUIDA;
  context.HTGUID = shown.Contract;
  context.Period = shown.Period;
  context.TableName = QStringLiteral("ProgreFYHZ");
  context.Name = name;
  context.ProID = 1;
  // ZFID ties the row to its class, and SyncFeeClassRows finds it again by this number; ZFGroupID
  // brings along the class's list of assignments.
  context.ZFGroupID = groupID;
  context.ZFID = classID;
  AddFeeSummaryChildRow(items, context);
  // The row is written before the query is reopened, so that it is among the rows read back.
  // Reopening can move the cursor, hence the return to the parent row by its GUIDA.
  fees.Host().Write(items);
  fees.Host().Reopen(items);
  items.Locate(QStringLiteral("GUIDA"), row);
}

// Brings the sheet's class rows into line with CustomFYClass: a class with a row has it updated,
// and a class without one gets a new row unless it is deleted.
void SyncFeeClassRows(TPeriodFeeSummary& fees, int kind) {
  db::Query& items = *fees.Host().Items;
  const TFeePeriod shown = fees.PeriodShown();
  // Deleted classes are read too, because their existing rows must take over the IsDel mark.
  const std::vector<QVariantList> classes =
      TPreparedStatement(QStringLiteral("Select SID, Name, ZFGroupID, IsDel From CustomFYClass Where IsType = :k "
                                        "And GUIDE = :c Order By SID"))
          .Rows({{QStringLiteral("k"), kind}, {QStringLiteral("c"), shown.Contract}});
  if (classes.empty() || items.IsEmpty()) return;
  const QString row = items.FieldByName(QStringLiteral("GUIDA")).AsString();
  // Rows that are hidden or deleted must be found as well; with the filter on, a class whose row
  // was hidden would be given a second one.
  items.SetFiltered(false);
  for (const QVariantList& c : classes) {
    const int existing = items.FindRow(QStringLiteral("ZFID"), c.value(0));
    if (existing >= 0) {
      // FindRow counts from 0 and the record number from 1: a row found at 4 is record 5.
      items.SetRecNo(existing + 1);
      items.Edit();
      items.FieldByName(QStringLiteral("Name")).SetAsString(c.value(1).toString());
      items.FieldByName(QStringLiteral("ZFGroupID")).SetAsString(c.value(2).toString());
      // Shows the row again if ApplyRateMode hid it when the fee went back to a single rate.
      items.FieldByName(QStringLiteral("IsHidden")).SetAsInteger(0);
      items.FieldByName(QStringLiteral("ZFType")).SetAsInteger(1);
      items.FieldByName(QStringLiteral("IsDel")).SetAsInteger(c.value(3).toInt());
      items.Post();
    } else if (c.value(3).toInt() == 0) {
      // Earlier passes may have left the cursor on another class's row, and the new row would then
      // be added below that one.
      items.Locate(QStringLiteral("GUIDA"), row);
      AddFeeClassRow(fees, c.value(1).toString(), c.value(2).toString(), c.value(0).toInt());
      // Adding a row reopens the query, so the filter is switched off again before the next class
      // is searched for.
      items.SetFiltered(false);
    }
  }
  items.SetFilter(QStringLiteral(" IsDel >=0 and IsHidden = 0"));
  items.SetFiltered(true);
  items.Locate(QStringLiteral("GUIDA"), row);
}

// Mode 1 divides the current fee row by class; any other mode gives it a single rate again. A
// period with IsEnd 1 is left unchanged.
void ApplyRateMode(TPeriodFeeSummary& fees, int mode, int kind) {
  db::Query& items = *fees.Host().Items;
  const TFeePeriod shown = fees.PeriodShown();
  if (shown.IsEnd == 1 || !items.Active() || items.IsEmpty()) return;
  // Rates by class need a class: without one the row keeps its one rate.
  if (mode == 1 && FeeClassNames(kind, shown.Contract).isEmpty()) mode = 0;
  if (mode == 1) {
    items.Edit();
    items.FieldByName(QStringLiteral("ZFType")).SetAsInteger(1);
    items.FieldByName(QStringLiteral("TaxLabel")).SetAsString(kClassRateLabel);
    items.Post();
    // The row's own changes are posted first, because adding class rows writes and reopens the
    // query.
    SyncFeeClassRows(fees, kind);
  } else {
    const QString row = items.FieldByName(QStringLiteral("GUIDA")).AsString();
    TSheetWalk walk(items);
    items.Edit();
    items.FieldByName(QStringLiteral("ZFType")).SetAsInteger(0);
    items.FieldByName(QStringLiteral("TaxLabel")).SetAsString(TPeriodFeeSummary::RateLabel(items.FieldByName(QStringLiteral("Tax")).AsFloat()));
    items.Post();
    const int split = items.FieldIndex(QStringLiteral("GUIDC"));
    for (int at = 0; at < items.RecordCount(); ++at) {
      // A class row holds the GUIDA of the row it divides in GUIDC. These rows are hidden instead
      // of deleted, so a later change to mode 1 finds them by ZFID and shows them again.
      if (TextAt(items, at, split) != row) continue;
      walk.Edit(at);
      items.FieldByName(QStringLiteral("IsHidden")).SetAsInteger(1);
      items.FieldByName(QStringLiteral("ZFType")).SetAsInteger(0);
      items.Post();
    }
  }
  if (fees.FitGrids) fees.FitGrids();
}

// Expects a class's ZFGroupID in the bracketed form that SaveFeeClassAssignment stores.
double SumClassOutput(const QString& groupID) { return SumDWGCOutput(groupID); }

}  // namespace progress
