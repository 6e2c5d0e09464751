#include "app/shell/uCalcServices.h"

#include "app/calc/uLedgerAmounts.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uProjectSet.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"

namespace {

sys::WindowHandle ModuleHandle(calc::TModuleWindow window) {
  switch (window) {
    case calc::TModuleWindow::Progress:
      return ModuleWindowHandles.ProgreMain;
    case calc::TModuleWindow::Settlement:
      return ModuleWindowHandles.FinishWorkMain;
    case calc::TModuleWindow::Measurement:
      return ModuleWindowHandles.Meterage;
  }
  return 0;
}

}  // namespace

calc::TDriverServices ShellDriverServices() {
  calc::TDriverServices services;
  services.ShowProgress = [](int maximum, const QString& label) { ShowProgressBar(label, maximum, true); };
  services.StepProgress = [](int step) { StepProgressBar(step); };
  services.CloseProgress = [] { FinishShowProgress(true); };
  services.Broadcast = [](int msgType) { SendMsgToModuleForms(msgType, 0, QString()); };
  services.SendToModule = [](calc::TModuleWindow window, int msgType, const QString& value) {
    const sys::WindowHandle handle = ModuleHandle(window);
    if (handle == 0) return;
    TMsgInfoEvent event;
    ClearMsgInfoEvent(event);
    event.MsgType = msgType;
    event.MsgValue = value;
    SendMsgInfo(handle, WM_MSGINFO, event);
  };
  services.NotifyTaskListChanged = [] {
    if (const sys::WindowHandle main = MainFormHandle()) sys::PostMessage(main, WM_TASKLISTCHANGED, 0, 0);
  };
  return services;
}

void InstallCalcServices() {
  TSettingsRecalcDrivers drivers;
  drivers.RecalcAllContracts = [] { return calc::RecalcAllContracts(ShellDriverServices()); };
  drivers.RefreshAllModuleDates = [] { return calc::RefreshAllModuleDates(ShellDriverServices()); };
  drivers.ApplyAdjustFeeTemplate = [] { return calc::ApplyAdjustFeeTemplate(ShellDriverServices()); };
  SetSettingsRecalcDrivers(std::move(drivers));
  SetSettledAmountHook(&UpdateContractLedgerAmount);
}
