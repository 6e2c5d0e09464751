#pragma once
// What the shell installs at start-up: Qt's own texts in Chinese, and, so that the tools can reach
// its windows, the message box, the choice box, the copy-or-replace window, the conversion's
// progress window, the sink of the developers' texts, the question for a project without its annex
// folder, the project password window, the reset of the module-window registry, the window under
// which the filter stack files its entries, the opening steps of the modules, the main window's
// services and the budget-program exchange (InstallExchangeServices).
#include "app/tools/uProjectLoad.h"

void InstallShellHooks();

// What the modules add to every opening of a project: the fee-formula variables and the repair
// stages still due.
TProjectOpeningSteps ModuleOpeningSteps();
