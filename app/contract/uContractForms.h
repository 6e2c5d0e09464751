#pragma once
// What the ledger module hands the main window at start-up: its window classes for OpenModuleForm
// and its dialogs among the main window's services.
void RegisterContractForms();
