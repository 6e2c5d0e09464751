#pragma once
// The outside-contract items ("合同外") of a period on the window's sheet: approved ledger entries
// taken in through the pick dialog (added, revived, refreshed or taken out, the ledger's applied
// mark kept current), and the row rules of a typed rate or amount, whose base is the entry's money.
// An approved change goes into the period's outside-contract total and the period fee summary.
// Nothing of a closed period is written.
#include "app/calc/uCalcRow.h"
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

class TfmBaseForm;
namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

class TProgreSheets;

// The rules of a typed figure of an outside-contract row, on the recalculation's row formula: the
// approved side follows the declared one while it is not above 0. True when the approved figures
// changed (the period's total is due).
bool RecalcOutsideRow(calc::CalcRow& row, const QString& field);

// The entries of the contract's previous period not yet on the period's sheet (matched by GUIDC)
// appended for the page node: their cumulative figures carried, UpLJMoney the earlier LJMoney,
// nothing declared or approved. True when any came (the caller writes them).
bool CarryOutsideItems(db::DataSet& sheet, const QString& contract, int period, const QString& page);
// The current row's approved money as the output of its payment row, the live rows' sum into
// "合同外合价", then the period fee summary; one project transaction. The window's sheet and the
// data-sheet frame push through it.
void PushOutsideApprovedTotal(db::DataSet& rows, const TSelfData& context,
                              const std::function<void(TSelfData context)>& periodFeeSummary);

// How a window marks a ledger entry applied (flag 1) or released (0) when it is taken into or out of
// its sheet.
using TLedgerApply = std::function<void(const QString& entry, int flag)>;

// "导入台账" on a sheet of the page: the pick dialog (owned by the window) for the contract's ledger,
// then its ticks into the sheet: an unticked entry held takes its row out, a ticked one revives or
// refreshes its row (rows of ProID 1 stay as they are) or adds one; the ledger's applied marks
// follow, through the window's routine when it gives one. `afterwards` runs always at the end, with
// the sheet filtered to its live rows again.
void TakeLedgerEntries(TfmBaseForm& owner, db::Query& sheet, const QString& page, const QString& contract, int period,
                       const std::function<void()>& afterwards, const TLedgerApply& updateApply = {});

class TOutsideItems {
 public:
  explicit TOutsideItems(TProgreSheets& sheets);
  ~TOutsideItems();
  TOutsideItems(const TOutsideItems&) = delete;
  TOutsideItems& operator=(const TOutsideItems&) = delete;

  // The current row's approved money into its output, the sheet's total into "合同外合价" and the
  // period fee summary (the in-contract calculations' routine, WireAdjustments).
  std::function<void()> SumOutsideContractItems;

  // A text typed into SBBL, SDBL, SBMoney or SDMoney of the current row; false when not taken.
  bool EditOutsideCell(const QString& field, const QString& text);
  // "导入台账": the pick dialog, then its ticks into the sheet; the total always follows.
  void actSelQZExecute();

 private:
  TProgreSheets& s_;
};

}  // namespace progress
