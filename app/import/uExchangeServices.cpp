#include "app/import/uExchangeServices.h"

#include "app/import/uExchangeTasks.h"
#include "app/shell/uMainState.h"

void InstallExchangeServices() {
  TMainWindowServices services = MainWindowServices();
  auto fill = [](auto& service, auto routine) {
    if (!service) service = routine;
  };
  fill(services.InitExchangeFolders, &InitExchangeFolders);
  fill(services.ProcessExchangeResults, &ProcessExchangeResults);
  fill(services.CountReturnedExchangeTasks, &CountReturnedExchangeTasks);
  fill(services.ShowExchangeTaskList, &ShowExchangeTaskList);
  SetMainWindowServices(std::move(services));
  SetProjectOpeningSteps(WithExchangeOpeningSteps(SetProjectOpeningSteps({})));
}

TProjectOpeningSteps WithExchangeOpeningSteps(TProjectOpeningSteps steps) {
  if (!steps.PurgeExpiredExchangeTasks) steps.PurgeExpiredExchangeTasks = &PurgeExpiredExchangeTasks;
  return steps;
}
