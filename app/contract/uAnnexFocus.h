#pragma once
// Which annex a ledger window selects for the row the user is on.
#include <QString>

namespace db {
class DataSet;
}

// The contract's own annex, the one of its budget bill (GUIDD the contract, AutoID the SID of its
// ContractHTA row + 1); the first annex when it has none.
void FocusContractAnnex(db::DataSet& annexes, const QString& contract, int companionSID);
// The annex of a fee row (GUIDC the row's GUIDA); the first annex when it has none.
void FocusFeeAnnex(db::DataSet& annexes, const QString& feeRow);
