#pragma once
// Soft deletion (IsDel = -1) of everything the modules keep for a contract: its bill, visas,
// correspondence, budget-program tasks, measurement, progress payment and settlement. Each routine
// takes one progress step, also when it fails; a failing statement raises, so that the deletion
// driver's project transaction rolls every routine's work back. Values are always bound.
#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace calc {

using TDeleteProgress = std::function<void(int step)>;

// Mode 0 clears the contract's bill marks; 1 deletes the contract, its bill rows, its amount rows
// with their bill rows, and its annexes.
void DeleteContractBill(const QString& contract, int mode, const TDeleteProgress& progress = {});
// Mode 1: the ledger row, the contract's visas with their items, annexes and quantity or bill
// pricing rows, and its correspondence with its annexes. Mode 0 does nothing.
void DeleteContractQZ(const QString& contract, int mode, const TDeleteProgress& progress = {});
// The pricing rows of one visa fee row (both sides, bill and quantity pricing) and its annexes,
// inside the caller's transaction, for every deletion of visa fee rows.
void DeleteFeePricing(const QString& fee);
// Mode 1: the ledger row and the correspondence row of the key. Mode 0 does nothing.
void DeleteContractHJ(const QString& contract, int mode, const TDeleteProgress& progress = {});
// Tasks whose TaskGUID begins with the text, compared literally ("%" and "_" are no wildcards).
void DeleteTaskList(const QString& prefix, const TDeleteProgress& progress = {});
// The measurement cascade over the whole tables: every live row under a deleted parent goes, level
// by level, so a cascade left unfinished before is completed too; detail quantities of deleted
// measurement lines are set free rather than deleted.
void ForceDelHTTaiToJLGL(const QString& contract, const TDeleteProgress& progress = {});
void ForceDelProgre(const QString& contract, const TDeleteProgress& progress = {});
void ForceDelFinishWork(const QString& contract, const TDeleteProgress& progress = {});

// A statement of the module routines with its bound values; an empty text runs nothing.
struct TProjectStatement {
  QString sql;
  db::Params params;
};
// "UPDATE <table> SET IsDel=-1 WHERE GUIDE=<contract>" (GUIDF for the second); an empty table name
// gives an empty statement. The table name must be a plain identifier.
TProjectStatement BuildDeleteByGUIDE(const QString& table, const QString& contract);
TProjectStatement BuildDeleteByGUIDF(const QString& table, const QString& contract);
void ExecProjectStatement(const TProjectStatement& statement);

}  // namespace calc
