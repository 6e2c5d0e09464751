#pragma once
// Repair stages of project databases written by earlier versions: each stage runs once per
// database and is recorded in RepairWay. They run at every opening of a project for the stages
// not yet done, all in one project transaction: an error rolls the whole run back, is logged and
// never shown, and the stages run again at the next opening.
#include <QString>

namespace calc {

// Runs the pending stages. exeVersion: the installed data version, recorded with new rows.
void StartRepair(const QString& exeVersion);

// The parts of the run, for the run above and its tests.
void EnsureRepairRow(int type, const QString& dbVersion, const QString& exeVersion);
void MarkRepairDone(int type);
// Repair of the type's row; 0 without a row.
int GetRepairState(int type);
// Raises when the stage fails (after logging it); false for a type without a stage.
bool RunRepairStageOf(int type);

}  // namespace calc
