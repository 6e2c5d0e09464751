#pragma once
// Where the budget/pricing program lies: one process-wide path, kept in config.ini ("NearData",
// "QVYSExtExePath"); the exchange functions start the program found there.
#include <QString>

extern QString BudgetProgramPath;

// Reads the path from the configuration; when no file of that name exists, takes the path the
// budget program's installer registered (FindBudgetProgramInRegistry) and stores it, empty or not.
void LoadBudgetProgramPath();
// Writes BudgetProgramPath to the configuration; false (logged) when it could not be written.
bool SaveBudgetProgramPath();
// The "qvys.exe" value of the budget program's "App Paths" key; empty when there is none.
QString FindBudgetProgramInRegistry();
