#pragma once
// What the calculation drivers need of the windows above them (the progress window "数据处理中",
// the module-window messages, the main window's task-list notice) and where their results go (the
// settled amount through the ledger windows' route). Installed at start-up by InstallShellHooks,
// together with the settings window's three recalculation buttons.
#include "app/calc/uProjectDrivers.h"

calc::TDriverServices ShellDriverServices();
void InstallCalcServices();
