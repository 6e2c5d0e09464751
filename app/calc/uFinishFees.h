#pragma once
// The fee-detail lines of a contract's settlement (FinishWork_FYMX under the settlement's
// "费用明细查看" node): eleven lines that split the settled total into the bill, the adjustments,
// the extra-contract items and other costs, and add them up. Line "E" is the contract's settled
// amount in the ledger.
//
// The owner is the kind-2 node under the context's NavBarTreeGUIDB (the settlement root). A
// settlement without that node has no lines: nothing is read or written and the call is logged,
// so that two contracts never share one set of lines.
#include "app/calc/uLedgerAmounts.h"
#include "app/tools/uDefine.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class DataSet;
}

// The kinds of the lines (FinishWork_FYMX.IsType).
enum TFinishFeeLine {
  fylBill = 1,         // "A" 结算清单
  fylAdjust = 2,       // "B", sum of 3 and 4
  fylLabour = 3,       // "B.1"
  fylMaterial = 4,     // "B.2"
  fylExtra = 5,        // "C", sum of 6 to 9
  fylVisa = 6,         // "C.1"
  fylChange = 7,       // "C.2"
  fylClaim = 8,        // "C.3"
  fylOther = 9,        // "C.4"
  fylOtherCosts = 10,  // "D", written by hand only
  fylTotal = 11        // "E"
};

// The owner of the settlement's lines: the kind-2 node under the context's NavBarTreeGUIDB;
// empty when there is none.
QString FinishFeeLineOwner(const TSelfData& context);

// The statement of an owner's live lines in their order (:o the owner).
QString FinishFeeLineSql();

// Opens the owner's live lines into the query, creating the eleven default lines first when there
// are none ("A" and "E" with the contract total of the bill as HTNMoney). Returns the owner, empty
// (and the query untouched) when the settlement has no kind-2 node.
QString EnsureFinishFYMXRows(db::Query& lines, const TSelfData& context);

// The amount (rounded as an amount) of the line of that kind (1, 3, 4, 6 to 9; any other kind is
// dropped), the lines added up and saved; the new total goes to the ledger as the settled amount.
// A failed save or ledger write throws.
void SetFinishFYMXAmount(const TSelfData& context, int kind, double amount);
// Line "E" of the context's contract as its settled amount in the ledger. A failed write throws.
void StoreFinishSettledAmount(const TSelfData& context, double total);
// The stored line "E" of the owner of the context's root (NavBarTreeGUIDB) into the ledger of the
// context's contract, when it differs from what the ledger holds; nothing without the line.
void StoreFinishSettledLine(const TSelfData& context);

// The sum of Money of the summary rows (live ones when the set has IsDel) as the line of that kind,
// unrounded, the lines added up (only "E" rounded) and saved; the ledger is left alone. The summary
// rows keep their position. Rows whose save they are kept from (one of requiredFields a blank
// text) do not count.
void CalcFinishFYHZ(int kind, db::DataSet& summary, const TSelfData& context, const QStringList& requiredFields = {});

// The lines (an open set of one owner's lines) added up from the parent of the line of that kind to
// "E": the lines between unrounded, "E" rounded; the lines are edited, not saved. No value without
// line "E".
std::optional<double> RollUpFinishFYMXLines(db::DataSet& lines, int kind);

