#pragma once
// What the project database keeps of a contract in the measurement, progress-payment and
// settlement trees: a root row per module named after the contract, the fixed nodes under it, the
// soft deletion of a contract's module rows with what hangs below them, and the "applied" marks
// (IsApply) that lock ledger rows other modules already use. Values are bound, never spliced into
// the statements. The routines that also tell windows are in app/shell/uContractSync.h.
#include "platform/db/DataSet.h"

#include <QString>

// Routines with a Boolean result run in the project transaction and tell whether their writes
// went in (see RunInProjectTransaction); errors are logged, not shown.

// Inserts the contract's missing module roots (MeterageTree ProType 1, ProgreTree ProType -1,
// FinishWork_Tree IsType 0). A contract that is not in ContractHT is left alone and gives true.
bool EnsureContractModuleRoots(const QString& contractGuid);
// Inserts the fixed nodes of one module (7 measurement, 8 progress payment, 9 settlement), only
// when the module's tree of the contract holds exactly one live row and it is the root; true also
// when nothing was to be done, false for another kind.
bool CreateModuleDefaultNodes(const QString& contractGuid, int moduleKind);
// The fixed name of a settlement node of that kind (1-9); empty for another kind.
QString SettlementNodeName(int kind);
// IsDel -1 on every live row of the contract (GUIDE) in the three module trees.
bool SoftDeleteContractModules(const QString& contractGuid);
// IsDel -1 on the live and staged rows of the contract bill tables that belong to the key: mode 1
// by GUIDC, mode 2 by GUIDD; false for another mode.
bool SoftDeleteLinkedRows(const QString& guid, int mode);

// Whether other modules use the contract: module tree rows beyond the roots, or a visa pricing of
// its bill. A database error counts as used (logged), so the contract stays locked.
bool ContractHasModuleData(const QString& contractGuid);
// Whether a live visa fee row is priced from the contract's bill, which then may be neither
// replaced nor deleted; an error counts as used.
bool IsBillUsedByVisaPricing(const QString& contractGuid);
// Whether progress-payment or settlement rows use the visa or change; an error counts as used.
bool IsVisaReferenced(const QString& visaGuid);

// Set the current ledger row's IsApply (posted into the dataset's cached updates) and return it:
// 1 used by other modules, 0 not. -1 when the database could not be asked: the row is left as it
// was. A row without a Name is left alone and gives 0, as does an empty visa key.
int RefreshContractIsApply(db::DataSet& ledger, const QString& contractGuid);
int RefreshVisaIsApply(db::DataSet& ledger, const QString& visaGuid);

// IsApply of a ledger row in the database: kind 0 the contract (ContractHTA), kind 1 a visa or
// custom-ledger row (ContractQZA); false for another kind.
bool StoreLedgerApplied(const QString& guid, int kind, int value);
// One amount of the contract in ContractHTA, unrounded: kind 0 ShiFuMoney (paid), 1 YingFuMoney
// (payable), 2 JSMoney (settled). A contract without a ContractHTA row fails, which also rolls back
// an enclosing project transaction; false for another kind.
bool StoreContractAmount(const QString& contractGuid, int kind, double amount);

// Max(IsApply) of the custom ledger's live rows: 1 when one of them is applied; -1 when the
// database could not be asked.
int CustomLedgerApplied(const QString& ledgerGuid);
// IsDel -1 on the custom ledger (ContractTZGNBtn) and its rows (ContractQZA).
bool SoftDeleteCustomLedger(const QString& ledgerGuid);

// Statements for callers that run their own project transaction; errors propagate.
void InsertContractModuleRoots(const QString& contractGuid);
// The new name into the contract's module roots and into the linked-contract names of visas and
// correspondence.
void RenameContractRows(const QString& contractGuid, const QString& name);
// Removes the contract from the three modules: its measurement rows with everything below them
// (RelationDEL), its progress-payment rows and its settlement root.
void RemoveContractFromModules(const QString& contractGuid);
