#pragma once
// Which contracts take part in a module (7 measurement, 8 progress payment, 9 settlement): the
// contracts that have a budget contract bill, ticked where the module's root row of the contract
// is shown (IsShow).
#include <QString>

namespace db {
class MemTable;
}

// The list's columns: IsSel (1 ticked), GUIDA, Code, Name, IsHTQD.
void CreateModuleContractList(db::MemTable& list);
// Fills the list with the live contracts that have a bill, ticked from the module's roots (every
// row unticked for another kind). Errors propagate.
void LoadModuleContracts(db::MemTable& list, int moduleKind);
// In one project transaction: the module's default nodes for every ticked contract and IsShow
// (the tick) on every tree row of the module that belongs to a listed contract. False, with the
// reason in error, when anything failed: nothing of it is kept.
bool ApplyModuleContracts(db::MemTable& list, int moduleKind, QString& error);
