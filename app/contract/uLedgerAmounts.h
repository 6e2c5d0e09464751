#pragma once
// The amounts of the ledger window kept in step inside its cached datasets: a contract's fee total,
// a visa's approved total with the differences of its fee rows, and the ledger amount rolled up
// from children to ancestors. Nothing here writes the database; the window's save does.
// Every amount goes through the amount rounding, running sums at every step.
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Field;
}

// The window's datasets the amounts live in; a kind the window does not hold may be null. Each
// holds the rows of its whole table (filters narrow what is shown, never what is counted).
struct TLedgerDataSets {
  db::DataSet* ledger = nullptr;     // ContractHT
  db::DataSet* contracts = nullptr;  // ContractHTA
  db::DataSet* fees = nullptr;       // ContractHTB
  db::DataSet* visas = nullptr;      // ContractQZA
  db::DataSet* visaFees = nullptr;   // ContractQZB
};

// The selected contract (the ledger's current row): ContractHTA.Money := the sum of its live fee
// rows; a contract's TaiMoney and HTMoney := the amount of its budget-bill fee row (0 without one),
// another kind's TaiMoney := the sum. Then RecalcAllLedgerAmounts.
void RecalcContractFees(const TLedgerDataSets& sets);
// The selected visa: CEMoney := SD - SS of each live fee row, ContractQZA.Money and TaiMoney :=
// the approved total; then RollUpLedgerAmount with it.
void RecalcVisaFees(const TLedgerDataSets& sets);
// The visa's live fee rows (GUIDB the visa, whatever the dataset shows): CEMoney := SD - SS of
// each; returns the approved total. The dataset's view comes back.
double SumVisaFeeRows(db::DataSet& visaFees, const QString& visaGuid);
// The same for each visa from its stored fee rows, written to the project at once: CEMoney of its
// live fee rows and ContractQZA.Money (0 without fee rows). Runs inside the caller's transaction.
void StoreVisaTotals(const QStringList& visaGuids);
// The selected row's TaiMoney := amount + its live children's; then its ancestors.
void RollUpLedgerAmount(const TLedgerDataSets& sets, double amount);
// TaiMoney of the live row with that DataID := the sum of its live children's, and on upwards
// until no row has the key.
void RollUpParents(const TLedgerDataSets& sets, const QString& dataID);
// Every parent key found in ContractHT of the project (deleted rows included), deepest first: the
// visas below it get their totals, the parent row the sum of its live children; a contract without
// live children the amount of its budget-bill fee row. Filters, positions and control links of the
// datasets are put back, also on an exception.
void RecalcAllLedgerAmounts(const TLedgerDataSets& sets);
// The same with the parent keys given, deepest first (as the database lists them).
void RecalcAllLedgerAmounts(const TLedgerDataSets& sets, const QStringList& parentKeysDeepestFirst);

// The text of an amount field in the ledger grids: the amount format, blank for zero.
void LedgerAmountText(const db::Field& field, QString& text, bool displayText);

// The name of the fee row that the budget contract bill import keeps.
inline const QString kBudgetBillFeeName = QStringLiteral("预算合同清单关联费用");
// The current fee row becomes the bill's linked fee row: that name, not deleted, the next number of
// the counter, the bill's total (rounded by the amount format) and the file's extension. Posted.
void MarkBudgetBillFeeRow(db::DataSet& fees, int& counter, double total, const QString& extension);
