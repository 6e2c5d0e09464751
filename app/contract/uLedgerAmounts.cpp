/*
 * Recomputes the ledger's money columns in datasets the caller keeps open, addressing rows by
 * number instead of by what the window shows. Routines for the selected row copy its keys first,
 * then lift the filters with AllRows, write through Store, and get the old view back when the
 * guards leave scope. Fee rows belong to a contract or visa by GUIDB = GUIDA, ledger rows to a
 * parent by Parent = DataID. Sums flow upwards, so a child's TaiMoney must be stored before its
 * parent's is taken. StoreVisaTotals differs: it works on its own query and writes to the
 * database.
 */
#include "app/contract/uLedgerAmounts.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace {

// Shows every row of a dataset while a routine works on it; the view comes back at the end.
class AllRows {
 public:
  // A null or closed dataset leaves the guard empty, so a dataset that may be missing has to be
  // tested before it is dereferenced. The view is saved before the filter is lifted, otherwise the
  // filter could not come back.
  explicit AllRows(db::DataSet* dataSet) {
    if (!dataSet || !dataSet->Active()) return;
    dataSet_ = dataSet;
    keep_ = std::make_unique<KeepView>(*dataSet);
    dataSet->SetFiltered(false);
  }
  db::DataSet* operator->() const { return dataSet_; }
  explicit operator bool() const { return dataSet_ != nullptr; }
  db::DataSet& operator*() const { return *dataSet_; }

 private:
  db::DataSet* dataSet_ = nullptr;
  std::unique_ptr<KeepView> keep_;
};

int Column(const db::DataSet& d, const char* name) { return d.FieldIndex(QLatin1String(name)); }

QString Text(const db::DataSet& d, int row, int column) { return d.RowValue(row, column).toString(); }
double Amount(const db::DataSet& d, int row, int column) { return RoundByFormat3(d.RowValue(row, column).toDouble()); }
// Deleted rows carry a negative IsDel. A null reads as 0 and so counts as live.
bool Live(const db::DataSet& d, int row, int isDel) { return d.RowValue(row, isDel).toInt() >= 0; }

// Writes only a changed value, so that a recomputation that changes nothing leaves nothing to save.
void Store(db::DataSet& d, int row, int column, double value) {
  const QVariant& old = d.RowValue(row, column);
  // A null is replaced even by 0, so an amount that was never computed becomes a stored zero.
  if (!old.isNull() && old.toDouble() == value) return;
  // Rows count from 0 and record numbers from 1, so row 4 is record 5. This moves the current
  // record, which is why callers hold a saved view around their writes.
  d.SetRecNo(row + 1);
  d.Edit();
  d.Fields(column).SetAsFloat(value);
  d.Post();
}

// Live rows grouped by a key column, in dataset order.
QHash<QString, QVector<int>> GroupLive(const db::DataSet& d, const char* keyName) {
  // A key without live rows gets no entry, and RecalcAllLedgerAmounts relies on that to recognise
  // rows with visa fees. Row numbers in a group rise, so its first match is also the first in the
  // dataset.
  QHash<QString, QVector<int>> groups;
  const int key = Column(d, keyName);
  const int isDel = Column(d, "IsDel");
  for (int r = 0; r < d.RecordCount(); ++r)
    if (Live(d, r, isDel)) groups[Text(d, r, key)].push_back(r);
  return groups;
}

int FirstLive(const db::DataSet& d, const char* keyName, const QString& value) {
  const int key = Column(d, keyName);
  const int isDel = Column(d, "IsDel");
  for (int r = 0; r < d.RecordCount(); ++r)
    if (Live(d, r, isDel) && Text(d, r, key) == value) return r;
  return -1;
}

// Deleted rows match as well, unlike in FirstLive; the first of several rows with the same value
// wins.
int FirstRow(const db::DataSet& d, const char* keyName, const QString& value) {
  const int key = Column(d, keyName);
  for (int r = 0; r < d.RecordCount(); ++r)
    if (Text(d, r, key) == value) return r;
  return -1;
}

// The amount of the contract's budget-bill fee row; 0 without one.
double BudgetBillFee(const db::DataSet& fees, const QVector<int>& rows) {
  // The first linked row in the group decides; further linked rows are ignored, not added.
  const int linked = Column(fees, "IsHTQDFY");
  const int money = Column(fees, "Money");
  for (int r : rows)
    if (fees.RowValue(r, linked).toInt() == 1) return Amount(fees, r, money);
  return 0;
}

// CEMoney of each fee row of a visa and the approved total.
double VisaTotal(db::DataSet& visaFees, const QVector<int>& rows) {
  const int ss = Column(visaFees, "SSMoney");
  const int sd = Column(visaFees, "SDMoney");
  const int ce = Column(visaFees, "CEMoney");
  double total = 0;
  for (int r : rows) {
    const double submitted = Amount(visaFees, r, ss);
    const double approved = Amount(visaFees, r, sd);
    // Submitted 100 and approved 80 give a CEMoney of -20, and 80 goes into the total.
    Store(visaFees, r, ce, RoundByFormat3(approved - submitted));
    total = RoundByFormat3(total + approved);
  }
  return total;
}

void StoreVisaMoney(const AllRows& visas, const QString& guid, double total) {
  if (!visas) return;
  const int row = FirstRow(*visas, "GUIDA", guid);
  if (row >= 0) Store(*visas, row, Column(*visas, "Money"), total);
}

// Adds direct children only. Deeper levels are contained in the children's own TaiMoney, which
// must therefore be up to date.
double ChildrenSum(const db::DataSet& ledger, const QString& dataID) {
  const int parent = Column(ledger, "Parent");
  const int isDel = Column(ledger, "IsDel");
  const int money = Column(ledger, "TaiMoney");
  double sum = 0;
  for (int r = 0; r < ledger.RecordCount(); ++r)
    if (Live(ledger, r, isDel) && Text(ledger, r, parent) == dataID) sum = RoundByFormat3(sum + Amount(ledger, r, money));
  return sum;
}

// Climbs from the given key to its ancestors, storing each sum before the parent reads it. The set
// of passed keys ends the climb if the Parent links form a loop: with A under B and B under A, it
// stops on meeting A again.
void RollUpFrom(db::DataSet& ledger, QString dataID) {
  const int parent = Column(ledger, "Parent");
  const int money = Column(ledger, "TaiMoney");
  QSet<QString> passed;
  while (!dataID.isEmpty() && !passed.contains(dataID)) {
    passed.insert(dataID);
    const int row = FirstLive(ledger, "DataID", dataID);
    if (row < 0) return;
    Store(ledger, row, money, RoundByFormat3(ChildrenSum(ledger, dataID)));
    dataID = Text(ledger, row, parent);
  }
}

struct Selected {
  QString guid;
  QString dataID;
  QString parent;
  int taiType = 0;
};

// Copies the keys out of the current record, because the later writes move it. Empty when there is
// no record to stand on.
std::optional<Selected> SelectedRow(db::DataSet* ledger) {
  if (!ledger || !ledger->Active() || ledger->IsEmpty()) return std::nullopt;
  return Selected{ledger->FieldByName("GUIDA").AsString(), ledger->FieldByName("DataID").AsString(),
                  ledger->FieldByName("Parent").AsString(),
                  static_cast<int>(ledger->FieldByName("TaiType").AsInteger())};
}

void StoreSelf(db::DataSet& ledger, const QString& guid, const char* column, double value) {
  const int row = FirstRow(ledger, "GUIDA", guid);
  if (row >= 0) Store(ledger, row, Column(ledger, column), value);
}

QStringList ParentKeysFromDatabase() {
  db::Query q(&dmData().ConJS);
  // Descending text order puts a key before its own prefix, for example 001002 before 001. With
  // child keys that begin with the parent's key, children are therefore summed before their
  // parents.
  q.SetSQL(QStringLiteral("Select Distinct Parent From ContractHT ORDER BY Parent DESC"));
  q.Open();
  QStringList keys;
  for (q.First(); !q.Eof(); q.Next()) keys << q.Fields(0).AsString();
  return keys;
}

}  // namespace

void RecalcContractFees(const TLedgerDataSets& sets) {
  const auto selected = SelectedRow(sets.ledger);
  if (!selected) return;
  {
    AllRows ledger(sets.ledger);
    AllRows fees(sets.fees);
    AllRows contracts(sets.contracts);
    const QVector<int> rows = fees ? GroupLive(*fees, "GUIDB").value(selected->guid) : QVector<int>{};
    double sum = 0;
    if (fees)
      for (int r : rows) sum = RoundByFormat3(sum + Amount(*fees, r, Column(*fees, "Money")));
    if (contracts) {
      const int row = FirstRow(*contracts, "GUIDA", selected->guid);
      if (row >= 0) Store(*contracts, row, Column(*contracts, "Money"), sum);
    }
    if (selected->taiType == 1) {
      // With a linked fee row of 100 and another of 30, the contract's Money becomes 130 but
      // HTMoney and TaiMoney become 100.
      const double linked = fees ? BudgetBillFee(*fees, rows) : 0;
      StoreSelf(*ledger, selected->guid, "HTMoney", linked);
      StoreSelf(*ledger, selected->guid, "TaiMoney", linked);
    } else {
      StoreSelf(*ledger, selected->guid, "TaiMoney", sum);
    }
  }
  // The guards above are closed by now, so the full pass saves the window's own view and not the
  // unfiltered one. For a contract with live children it can replace the TaiMoney just stored by
  // their sum.
  RecalcAllLedgerAmounts(sets);
}

double SumVisaFeeRows(db::DataSet& visaFees, const QString& visaGuid) {
  AllRows fees(&visaFees);
  if (!fees) return 0;
  // A visa without live fee rows yields an empty group and a total of 0.
  return VisaTotal(*fees, GroupLive(*fees, "GUIDB").value(visaGuid));
}

void StoreVisaTotals(const QStringList& visaGuids) {
  db::Connection& connection = dmData().ConJS;
  for (const QString& visa : visaGuids) {
    db::Query fees(&connection);
    fees.SetSQL(QStringLiteral("Select * From ContractQZB Where IsDel >= 0 And GUIDB = :v"));
    fees.SetParam(QStringLiteral("v"), visa);
    fees.SetUpdateTable(QStringLiteral("ContractQZB"));
    fees.Open();
    const double total = SumVisaFeeRows(fees, visa);
    // SumVisaFeeRows only edits the query's rows; this sends the changed CEMoney values to the
    // table.
    fees.ApplyUpdates();
    connection.Execute(QStringLiteral("Update ContractQZA Set Money = :m Where IsDel >= 0 And GUIDA = :v"),
                       {{QStringLiteral("m"), total}, {QStringLiteral("v"), visa}});
  }
}

void RecalcVisaFees(const TLedgerDataSets& sets) {
  const auto selected = SelectedRow(sets.ledger);
  if (!selected) return;
  double total = 0;
  {
    AllRows ledger(sets.ledger);
    AllRows visaFees(sets.visaFees);
    AllRows visas(sets.visas);
    if (visaFees) total = VisaTotal(*visaFees, GroupLive(*visaFees, "GUIDB").value(selected->guid));
    StoreVisaMoney(visas, selected->guid, total);
    StoreSelf(*ledger, selected->guid, "TaiMoney", total);
  }
  // RollUpLedgerAmount reads the selection again, so the block above must have ended and put the
  // ledger back on its record.
  RollUpLedgerAmount(sets, total);
}

void RollUpLedgerAmount(const TLedgerDataSets& sets, double amount) {
  const auto selected = SelectedRow(sets.ledger);
  if (!selected) return;
  AllRows ledger(sets.ledger);
  // An own amount of 50 with children of 30 and 20 gives 100. The row is stored before the climb
  // starts, because its parent's sum includes it.
  StoreSelf(*ledger, selected->guid, "TaiMoney", RoundByFormat3(amount + ChildrenSum(*ledger, selected->dataID)));
  RollUpFrom(*ledger, selected->parent);
}

void RollUpParents(const TLedgerDataSets& sets, const QString& dataID) {
  if (!sets.ledger || !sets.ledger->Active()) return;
  AllRows ledger(sets.ledger);
  RollUpFrom(*ledger, dataID);
}

void RecalcAllLedgerAmounts(const TLedgerDataSets& sets) {
  if (!sets.ledger || !sets.ledger->Active()) return;
  RecalcAllLedgerAmounts(sets, ParentKeysFromDatabase());
}

void RecalcAllLedgerAmounts(const TLedgerDataSets& sets, const QStringList& parentKeysDeepestFirst) {
  if (!sets.ledger || !sets.ledger->Active()) return;
  AllRows ledger(sets.ledger);
  AllRows contracts(sets.contracts);
  AllRows fees(sets.fees);
  AllRows visas(sets.visas);
  AllRows visaFees(sets.visaFees);

  // One pass over each dataset instead of a filter per parent.
  const QHash<QString, QVector<int>> children = GroupLive(*ledger, "Parent");
  QHash<QString, int> rowOfDataID;
  {
    const int dataID = Column(*ledger, "DataID");
    const int isDel = Column(*ledger, "IsDel");
    // Walking backwards lets the first live row overwrite later ones with the same DataID, which
    // is the row FirstLive would find. The visa index below is built the same way to agree with
    // FirstRow.
    for (int r = ledger->RecordCount() - 1; r >= 0; --r)
      if (Live(*ledger, r, isDel)) rowOfDataID.insert(Text(*ledger, r, dataID), r);
  }
  const QHash<QString, QVector<int>> feeRows = fees ? GroupLive(*fees, "GUIDB") : QHash<QString, QVector<int>>{};
  const QHash<QString, QVector<int>> visaFeeRows =
      visaFees ? GroupLive(*visaFees, "GUIDB") : QHash<QString, QVector<int>>{};
  QHash<QString, int> visaRow;
  if (visas) {
    const int guid = Column(*visas, "GUIDA");
    for (int r = visas->RecordCount() - 1; r >= 0; --r) visaRow.insert(Text(*visas, r, guid), r);
  }

  const int guidA = Column(*ledger, "GUIDA");
  const int taiType = Column(*ledger, "TaiType");
  const int taiMoney = Column(*ledger, "TaiMoney");
  for (const QString& parentKey : parentKeysDeepestFirst) {
    const QVector<int> kids = children.value(parentKey);
    double sum = 0;
    for (int child : kids) {
      const QString childGuid = Text(*ledger, child, guidA);
      const auto visaFeesOfChild = visaFeeRows.find(childGuid);
      if (visaFeesOfChild == visaFeeRows.end()) {
        // A visa whose fee rows are all deleted, or that never had one, must not keep an old
        // amount. Other kinds keep their TaiMoney, which for a parent was summed under an earlier
        // key.
        if (ledger->RowValue(child, taiType).toInt() == 2) Store(*ledger, child, taiMoney, 0);
        sum = RoundByFormat3(sum + Amount(*ledger, child, taiMoney));
        continue;
      }
      const double total = VisaTotal(*visaFees, visaFeesOfChild.value());
      if (const auto v = visaRow.find(childGuid); v != visaRow.end()) Store(*visas, v.value(), Column(*visas, "Money"), total);
      Store(*ledger, child, taiMoney, total);
      sum = RoundByFormat3(sum + total);
    }
    const auto parent = rowOfDataID.find(parentKey);
    // A key without a live row has nowhere to store a sum, but the visas below it have already
    // received their totals.
    if (parent == rowOfDataID.end()) continue;
    const int parentRow = parent.value();
    // The key list also covers deleted rows, so a parent can turn up with no live child left. A
    // contract then falls back to its linked fee row, and another kind gets 0.
    if (kids.isEmpty() && ledger->RowValue(parentRow, taiType).toInt() == 1)
      sum = fees ? BudgetBillFee(*fees, feeRows.value(Text(*ledger, parentRow, guidA))) : 0;
    Store(*ledger, parentRow, taiMoney, RoundByFormat3(sum));
  }
}

void LedgerAmountText(const db::Field& field, QString& text, bool) {
  // The unrounded value is tested, so a tiny amount that is not zero still goes through the amount
  // format.
  const double value = field.AsFloat();
  if (value == 0)
    text.clear();
  else
    RoundTextByFormat3(text, value);
}

void MarkBudgetBillFeeRow(db::DataSet& fees, int& counter, double total, const QString& extension) {
  fees.Edit();
  fees.FieldByName(QStringLiteral("Name")).SetAsString(kBudgetBillFeeName);
  fees.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  // The counter's present value is used and then raised: 5 is stored and the caller is left with
  // 6.
  fees.FieldByName(QStringLiteral("AutoID")).SetAsInteger(counter++);
  fees.FieldByName(QStringLiteral("Money")).SetAsFloat(RoundByFormat3(total));
  fees.FieldByName(QStringLiteral("FileFormat")).SetAsString(extension);
  // This mark, not the name, is what BudgetBillFee looks for.
  fees.FieldByName(QStringLiteral("IsHTQDFY")).SetAsInteger(1);
  fees.Post();
}
