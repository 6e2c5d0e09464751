/*
 * Positions an annex dataset on the row matching a ledger row, else on its first row; a closed or
 * empty dataset stays untouched.
 */
#include "app/contract/uAnnexFocus.h"

#include "platform/db/DataSet.h"

#include <QVariantList>

void FocusContractAnnex(db::DataSet& annexes, const QString& contract, int companionSID) {
  if (!annexes.Active() || annexes.IsEmpty() || contract.isEmpty()) return;
  if (!annexes.Locate(QStringLiteral("GUIDD;AutoID"), QVariantList{contract, companionSID + 1})) annexes.First();
}

// An empty key selects the first row here, whereas FocusContractAnnex then leaves the cursor
// alone.
void FocusFeeAnnex(db::DataSet& annexes, const QString& feeRow) {
  if (!annexes.Active() || annexes.IsEmpty()) return;
  if (feeRow.isEmpty() || !annexes.Locate(QStringLiteral("GUIDC"), feeRow)) annexes.First();
}
