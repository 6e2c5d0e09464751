#pragma once
// Stored totals of the contract ledger and of the measurement module, rebuilt from their items,
// and the whole-project progress and settlement recalculations behind them.
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

namespace db {
class DataSet;
}

namespace calc {

// Advances the caller's progress window by the given amount; empty: no window.
using TCalcProgress = std::function<void(int step)>;

// Contracts' amounts from their amount items, visas' submitted and approved amounts from their fee
// items (priced again where they come from the contract bill or a quantity list), and the ledger
// amounts up the contract tree; in a project transaction nested in the caller's. A failure rolls
// it back and is raised to the caller.
void RecalcContractMoney(const TCalcCond& cond, const TCalcProgress& progress = {});

// The ledger row the query stands on gets the amount plus its live children's ledger amounts,
// and so do its ancestors; the query's filter and row stay.
void RollUpTaiMoney(db::DataSet& ledger, double amount);
// The row with the DataID gets the sum of its children's ledger amounts, and so do its
// ancestors. A parent link met twice (a damaged tree) ends the walk.
void RecalcParentTaiMoney(db::DataSet& ledger, const QString& dataID);

// Measured quantities rounded to the quantity format, quantity formulas evaluated, and the
// results summed up to the measurement items. Database errors reach the caller.
void DecimalFormatToJLGL(const TCalcCond& cond, const TCalcProgress& progress = {});

// The progress payment (all periods' open sheets) and the settlement of every contract in the
// full mode, on a copy of the condition.
void CalcContractMoneyA(const TCalcCond& cond, const TCalcProgress& progress = {});
void CalcContractMoneyB(const TCalcCond& cond, const TCalcProgress& progress = {});

}  // namespace calc
