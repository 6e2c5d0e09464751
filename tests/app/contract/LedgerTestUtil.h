/*
 * Helpers that put ledger entries and fee rows into the project behind dmData().ConJS without
 * going through the program's own commands, and read them back. Tests insert rows first and then
 * open a window or a LedgerSets over them, since an open dataset does not hear of rows written by
 * plain SQL. LedgerSets bundles the five queries the amount rules work on, so these rules can be
 * run without a window.
 */
#pragma once
// Ledger rows written straight into a template project, and the window's five datasets over them.
#include "app/contract/uLedgerAmounts.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "platform/db/Query.h"

#include <memory>

namespace ledgertest {

// Level follows from the length of dataID: 16 digits give 16 / 8 - 1 = 1, and 24 give 2. SonCount
// is written as 0 and IsSon is not set, so a test that needs a parent contract updates the row
// itself.
inline void AddLedgerRow(const QString& guid, const QString& parent, const QString& dataID, int taiType,
                         const QString& name, const QString& code = {}, double taiMoney = 0, int isDel = 0) {
  dmData().ConJS.Execute(
      "Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, TaiMoney, IsDel, SonCount) "
      "Values (:g, :p, :d, :l, :t, :n, :c, :m, :del, 0)",
      {{"g", guid}, {"p", parent}, {"d", dataID}, {"l", dataID.size() / 8 - 1}, {"t", taiType}, {"n", name},
       {"c", code}, {"m", taiMoney}, {"del", isDel}});
  // Contracts and visas get a companion row with the same GUIDA. It is written live with Money 0
  // whatever isDel and taiMoney say. Sections and letters get none, so a test about a letter's
  // card inserts the ContractHJA row itself.
  if (taiType == 1)
    dmData().ConJS.Execute("Insert Into ContractHTA (GUIDA, Code, Name, Money, IsDel) Values (:g, :c, :n, 0, 0)",
                           {{"g", guid}, {"c", code}, {"n", name}});
  if (taiType == 2)
    dmData().ConJS.Execute("Insert Into ContractQZA (GUIDA, Code, Name, Money, IsDel) Values (:g, :c, :n, 0, 0)",
                           {{"g", guid}, {"c", code}, {"n", name}});
}

// The row's GUIDA is owner and name joined, such as "A-人工费". Tests use that key to attach annexes,
// so a name should occur once per owner.
inline void AddFeeRow(const QString& owner, const QString& name, double money, int linked = 0, int isDel = 0) {
  dmData().ConJS.Execute(
      "Insert Into ContractHTB (GUIDA, GUIDB, Name, Money, IsHTQDFY, IsDel) Values (:g, :o, :n, :m, :l, :d)",
      {{"g", owner + "-" + name}, {"o", owner}, {"n", name}, {"m", money}, {"l", linked}, {"d", isDel}});
}

// CEMoney stays unset, so a difference found later was put there by the code under test. The key
// is built as for contract fees, for example "V-人工".
inline void AddVisaFeeRow(const QString& owner, const QString& name, double submitted, double approved) {
  dmData().ConJS.Execute(
      "Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SDMoney, IsDel) Values (:g, :o, :n, :s, :a, 0)",
      {{"g", owner + "-" + name}, {"o", owner}, {"n", name}, {"s", submitted}, {"a", approved}});
}

// Every column of the row with that GUIDA, "name=value", for comparing a row before and after.
inline QStringList RowText(const QString& table, const QString& guid) {
  db::Query q(&dmData().ConJS);
  // A table name cannot be bound as a parameter, so it is joined into the text; the key is bound.
  q.SetSQL("Select * From " + table + " Where GUIDA = :g");
  q.SetParam("g", guid);
  q.Open();
  QStringList columns;
  for (int i = 0; i < q.FieldCount(); ++i)
    columns << q.Fields(i).FieldName() + "=" + (q.Fields(i).IsNull() ? QString("<null>") : q.Fields(i).AsString());
  return columns;
}

// A date as the cards show and store it.
inline QString DateText(const QString& date) {
  QString text;
  // A shift by zero days keeps the date and uses the call for its formatting alone.
  ShiftDateText(date, duDay, 0, text);
  return text;
}

// The five datasets of the ledger window, each over its whole table.
struct LedgerSets {
  // Each query gets its connection, statement and update table before it is opened. The order by
  // SID gives the rows a fixed order.
  LedgerSets() {
    const std::pair<db::Query*, const char*> tables[] = {
        {&ledger, "ContractHT"}, {&contracts, "ContractHTA"}, {&fees, "ContractHTB"},
        {&visas, "ContractQZA"}, {&visaFees, "ContractQZB"}};
    for (const auto& [query, table] : tables) {
      query->SetConnection(&dmData().ConJS);
      query->SetSQL(QStringLiteral("Select * From %1 Order By SID").arg(QLatin1String(table)));
      query->SetUpdateTable(QLatin1String(table));
      query->Open();
    }
  }
  // Hands out pointers to the members, so this object must outlive the returned value. The order
  // of the five must match the fields of TLedgerDataSets.
  TLedgerDataSets Sets() { return {&ledger, &contracts, &fees, &visas, &visaFees}; }
  // A failed ASSERT leaves this helper only; the calling test goes on with the old current row.
  void Select(const QString& guid) { ASSERT_TRUE(ledger.Locate("GUIDA", guid)); }
  // Reads by row index. A missing key fails the EXPECT, and -999 then lets the test run on without
  // reading row -1.
  double Value(db::Query& q, const QString& keyField, const QString& key, const QString& field) {
    const int row = q.FindRow(keyField, key);
    EXPECT_GE(row, 0) << key.toStdString();
    return row < 0 ? -999 : q.RowValue(row, q.FieldIndex(field)).toDouble();
  }
  double TaiMoney(const QString& guid) { return Value(ledger, "GUIDA", guid, "TaiMoney"); }
  double HTMoney(const QString& guid) { return Value(ledger, "GUIDA", guid, "HTMoney"); }

  db::Query ledger, contracts, fees, visas, visaFees;
};

}  // namespace ledgertest
