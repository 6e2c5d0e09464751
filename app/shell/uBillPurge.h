#pragma once
// Finishing an import of priced bills. An imported bill is written into the contract bill tables
// (CJZBillTables) as staged rows (IsDel 2) beside its owner's rows, with its stored pricing-project
// file and modification counters (GUIDE holds the owner's key, contract or bill); these routines discard the staged rows, accept
// one owner's, or clear an owner's bill before it is written anew. Each works in one project
// transaction and tells whether its writes went in (see RunInProjectTransaction): on an error
// every table is as it was, the error is logged and the caller shows its one message. The owner
// is bound, never spliced into the statements.
#include <QString>

class TfmShowProgress;

// Deletes every staged row of every owner. With showProgress a progress window of its own counts
// the tables ("正在解析数据，请稍后...", one step per table).
bool PurgeDeletedRows(bool showProgress);
// Accepts the owner's staged rows: its former rows go, its staged rows go live (IsDel 0), staged
// rows of other owners go. The owner column of the bill tables is GUIDD for mode 1, GUIDC for mode
// 2; another mode does nothing and gives false. The caller's progress window (may be null) steps
// once per table and once at the end.
bool PurgeDeletedRowsExcept(const QString& owner, int mode, TfmShowProgress* progress);
// Deletes every row of the owner, staged or not, and its stored pricing-project file; modes and
// progress as above.
bool DeleteContractTableRows(const QString& owner, int mode, TfmShowProgress* progress);
