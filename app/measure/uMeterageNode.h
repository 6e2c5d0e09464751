#pragma once
// A measurement node's data born from the contract bill: the project tree and the items of the three
// sheets copied once from the contract's bill, budget quantities that have no value set to 0, and
// the bid-clearing quantities taken again from the contract bill. Statements run inside the
// caller's transaction; errors propagate.
#include <QString>

namespace measure {

// The contract whose bill the node measures (the GUIDB of the node's parent).
QString NodeContract(const QString& node);
// True when some item of the node had an empty budget quantity (it has 0 now).
bool FillEmptyBudgetQuantities(const QString& node);
// The first-time copy of a contract-bill node (kind 2) whose project tree is empty: the contract's
// live project tree and its live headings and items (ProID 0 and 1) in bill order. False when
// there was nothing to do (the node has a tree already).
bool CopyContractBill(const QString& node);
// The bid-clearing quantities of the contract's bill-node items from the contract bill, sheet by
// sheet; in manual mode the measured quantities are evaluated again.
void RefreshClearedQuantities(const QString& contract);

}  // namespace measure
