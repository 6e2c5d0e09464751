#pragma once
// The budget-program exchange as the main window and the project opening reach it: the exchange
// folders at start-up, the returned results on the budget program's notice, the count of returned
// tasks for the task button, the task-list window, and the purge of expired tasks at every opening.
// Installed once at start-up; a service a host put in place before keeps it.
#include "app/tools/uProjectLoad.h"

void InstallExchangeServices();
// The opening steps with the purge of expired tasks filled in when empty.
TProjectOpeningSteps WithExchangeOpeningSteps(TProjectOpeningSteps steps);
