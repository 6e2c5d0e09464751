#pragma once
// The in-contract fee summary of a unit work carried on: its rows computed from the variables the
// sheets set, and its total (the row labelled "1001") into the period's fee tree (FYHZ kind 1) up to
// the top, the unit's payment row, "合同内合价" and the period fee summary. One routine for the
// progress window and the data-sheet view.
#include "app/tools/uDefine.h"

#include <functional>

namespace db {
class DataSet;
}

namespace progress {

// The fee rows of the context's node (NavBarTreeGUIDA the period's page row, TreeGUIDA the unit
// work) computed in the dataset; the dataset stays on its row.
void CalcInContractFeeRows(const TSelfData& context, db::DataSet& fees);

// The context takes the total row's figures (HTMoney its YSMoney) and they go on, in one project
// transaction: the node's FYHZ row and its ancestors, the period output into the unit's payment row
// and "合同内合价", then `periodFees` with the context. False, with nothing touched, when the rows
// have no total row. Errors propagate after the rollback.
bool PostInContractFeeTotal(TSelfData& context, const db::DataSet& fees,
                            const std::function<void(TSelfData& context)>& periodFees);

}  // namespace progress
