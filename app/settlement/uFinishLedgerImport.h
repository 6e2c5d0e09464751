#pragma once
// The contract-ledger entries chosen for an outside-contract sheet of the settlement's data-sheet
// view taken into its rows (FinishWork_QTHZ): an entry no longer ticked deletes its row, a ticked
// one brings a deleted row back with the ledger's current figures or adds a row; a live row stays
// as it is unless asked to take the figures again. The rows are written with the sheet's next save.
#include <QString>

#include <functional>

class QWidget;
namespace db {
class DataSet;
}

namespace settlement {

// rows: the sheet's rows, unfiltered; entries: the chooser's list (GUIDA, Code, Name, Money, IsSel,
// Ver 1 for an entry held before). kind: the rows' IsType (kQTHZVisa ...); root: the contract's
// root navigation row; contract: the contract; refreshLive: a live row takes the entry's figures again.
void ApplyLedgerEntries(db::DataSet& rows, db::DataSet& entries, int kind, const QString& root,
                        const QString& contract, bool refreshLive = false);

// The ledger chooser in its settlement mode over the contract's entries, those the rows of the
// owner node hold ticked; on OK its list is handed to `apply`. False when it was cancelled.
bool ChooseLedgerEntries(QWidget* parent, const QString& contract, const QString& owner, db::DataSet& held,
                         const std::function<void(db::DataSet& entries)>& apply);

}  // namespace settlement
