#pragma once
// Makes the window classes of the contract pages known to the module-window registry, so that the
// main window's pages 台账管理 and 资料管理 open them, and hands the main window and the list
// windows the ledger's dialogs (custom ledgers, grid field settings). The program's entry calls it
// before start-up; the shell below knows the classes only by name.
void RegisterContractForms();
