#pragma once
// A progress period's payment sheet (ProgreFYHZ under the period's payment node) and its line of
// the contract's payment summary (ProgreJDFYHZ). Group 1 holds the payment items (contract work,
// extra-contract work, labour and material adjustments, their total), group 2 the deductions,
// group 3 the payment lines. Items are filled from the period's fee summaries, the payment rate
// applied, the groups totalled. A failed write throws; the caller's project transaction rolls
// back then.
#include "app/calc/uCalcRow.h"
#include "app/tools/uDefine.h"
#include "platform/db/Query.h"

#include <QString>
#include <functional>
#include <memory>

// The three groups of one payment node and how they are read and written: by default the
// recalculation's own queries on the project connection; a window hands in its datasets with its
// own open and save routines (a failed save throws).
class TPaySheetGroups {
 private:
  std::unique_ptr<db::Query> owned_[3];

 public:
  TPaySheetGroups();
  TPaySheetGroups(db::Query& items, db::Query& deductions, db::Query& lines);
  TPaySheetGroups(const TPaySheetGroups&) = delete;
  TPaySheetGroups& operator=(const TPaySheetGroups&) = delete;

  db::Query& Items;       // ProID 1
  db::Query& Deductions;  // ProID 2
  db::Query& Lines;       // ProID 3
  std::function<void(db::Query& group, const QString& sql, const db::Params& params)> Open;
  std::function<void(db::Query& group)> Save;
};

// The statement that opens a group of a node (parameter "node"); deductions may list their total
// last.
QString PayGroupSql(int group, bool totalsLast);

// Opens the groups on the node named by context.NavBarTreeGUIDA, creates the default rows of a
// group that has no live row (items in the payment mode the contract already uses), carries the
// cumulative figures over from the previous period while the period is open and the sheet has a
// row of IsStatus 0, and saves. Items are left filtered to IsHidden = 0. A node that does not
// exist or has no period leaves the groups closed.
void EnsureProgreFYHZRows(TSelfData& context, TPaySheetGroups& groups);
// Moves the context to the payment node of its Period and HTGUID (keys empty when there is none)
// and runs EnsureProgreFYHZRows.
void LoadPayPeriodNode(TSelfData& context, TPaySheetGroups& groups);
// The payment of one item by its ModeType: 0 rate × this period's output, 1 rate × cumulative
// output less what was paid before.
void CalcPayItemRow(calc::CalcRow& row);
void CalcPayItemRow(db::DataSet& items);
// Each item from its source (the period's fee summaries and the outside-contract total), or a
// split item's children from their unit projects' output, each payment computed by its mode.
void FillPayItems(const TSelfData& context, db::DataSet& items);
// Output (BQCZ) of the unit-project rows whose SIDs a child item lists, "(1,2,...)"; an element
// that is no number is left out and logged.
double SumDWGCOutput(const QString& groupList);
// Split items from their children, the items' total, the deductions' total (every row with IsSon
// and IsTotal 0, in any order) and the payment lines. Open groups only; each is left on its row.
void SumPayItemTotals(TPaySheetGroups& groups);

// Whether the context's period is closed (the context says so, or its period row does). Nothing
// of a closed period is recalculated or written.
bool IsPeriodClosed(const TSelfData& context);

// The payment sheet of the context's node (moved to the period's node when that has no items),
// saved, then its summary line. Nothing for a closed period.
void RecalcProgrePayItems(TSelfData& context);
// The same for the frame-based window and the adjustment roll-ups: always from the period's
// node, rates as stored. Nothing for a closed period.
void CalcProgreFYHZ(TSelfData& context);
inline void CalcProgreFYHZ(int /*kind*/, TSelfData& context) { CalcProgreFYHZ(context); }
// The period's row of the contract's payment summary from the payment lines; a closed period's
// row is never changed. The two integers some callers pass are not used.
void RecalcProgreJDFYHZ(const TSelfData& context, int = 1, int = 0);
// The contract's payable (1) and paid (0) amounts in the ledger: the payment lines 23 and 21 of its
// live periods added up, written where the ledger holds another figure. A failed write throws.
void StoreProgressLedgerAmounts(const QString& contract);
