/*
 * Hands the tools and the modules callbacks and service objects that lead to the shell's windows,
 * so that they need not know those windows. InstallShellHooks registers them in turn, among them
 * the steps that ModuleOpeningSteps puts together.
 */
#include "app/shell/uShellHooks.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uRepair.h"
#include "app/import/uExchangeServices.h"
#include "app/shell/uCalcServices.h"
#include "app/shell/uCopyOrReplace.h"
#include "app/shell/uMainServices.h"
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uProjectPasswordForm.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uBudgetProgress.h"
#include "app/tools/uCommon.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uProjectPassword.h"
#include "platform/widgets/Translation.h"

void InstallShellHooks() {
  // Qt's own buttons and dialogs speak the language of the program's windows.
  widgets::InstallQtTranslation();
  InstallMessageBox();
  SetChoiceBoxHook(&ShowChoiceBoxWindow);
  SetCopyOrReplaceHook(&ShowCopyOrReplaceWindow);
  SetBudgetProgressWindow(BudgetProgressOnShowProgress());
  SetTestErrorHook(&ShowTestError);
  RouteLibraryLogs();
  SetMissingAnnexQuestion(&AskOpenWithoutAnnexFolder);
  SetProjectPasswordDialog(&ShowProjectPasswordWindow);
  // The list and its counter are reset together, so that the count starts from 0 with the fresh
  // list.
  SetModuleRegistryReset([] {
    CreateModuleFormList();
    ModuleFormCounter = 0;
  });
  SetProjectOpeningSteps(ModuleOpeningSteps());
  // Temporary filters are kept per window: the one on the registry's current row.
  SetFilterFormNameSource([] {
    db::MemTable& list = ModuleFormList();
    return list.IsEmpty() ? QString() : list.FieldByName(QStringLiteral("FormName")).AsString();
  });
  InstallMainWindowServices();
  InstallCalcServices();
  InstallExchangeServices();
}

// Only fills in the callbacks; neither step runs here.
TProjectOpeningSteps ModuleOpeningSteps() {
  TProjectOpeningSteps steps;
  steps.OpenFeeFormulaVariables = [] { CreateGSListValue(); };
  steps.StartRepair = [] { calc::StartRepair(DataVersionText); };
  return steps;
}
