#include "app/shell/uMainServices.h"

#include "app/shell/uAbout.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewProjectForm.h"
#include "app/shell/uOnlineUpdate.h"
#include "app/shell/uProjectInfo.h"
#include "app/shell/uProjectSet.h"
#include "app/shell/uProjectSwitch.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uBudgetProgramPath.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectOpen.h"

namespace {

bool RunNewOpenProject(const TNewOpenProjectRequest& request) {
  switch (request.kind) {
    case TNewOpenProjectRequest::StartUp:
    case TNewOpenProjectRequest::Open:
      return ShowNewProject(1) == 1;
    case TNewOpenProjectRequest::New:
      return ShowNewProject(2) == 1;
    case TNewOpenProjectRequest::OpenFile:
      return NewProjectForm()->OpenProjectFile(request.argument);
    case TNewOpenProjectRequest::OpenListed:
      return NewProjectForm()->OpenSelected(request.argument);
  }
  return false;
}

// The open project written to its file before another one is opened: its data, then the file.
bool SaveOpenProjectForSwitch() {
  if (!SaveAllData()) return false;
  const bool saved = SaveProject(ProjectName, 1);
  ProjectModified = saved ? 0 : 1;
  return saved;
}

}  // namespace

void InstallMainWindowServices() {
  // A host that put a service of its own in place before start-up keeps it.
  TMainWindowServices services = MainWindowServices();
  auto fill = [](auto& service, auto routine) {
    if (!service) service = routine;
  };
  fill(services.NewOpenProjectDialog, &RunNewOpenProject);
  fill(services.ShowAbout, [] { ShowAboutBox(DataVersionText, QString::fromLatin1(kProductId)); });
  fill(services.StartOnlineService, [] { StartOnlineService(QString::fromLatin1(kProductId)); });
  fill(services.UpdateNotice,
       [](quint32 message, quint64 wParam) { HandleUpdateNotice(message, MainFormHandle(), sys::WParam(wParam)); });
  fill(services.RunUpdater, [](int mode) { RunUpdater(mode); });
  fill(services.LoadBudgetProgramPath, &LoadBudgetProgramPath);
  SetMainWindowServices(std::move(services));
  SetProjectClosing({&SaveOpenProjectForSwitch, &FinalizationEvent});
  RegisterProjectInfoForm();
  RegisterProjectSetForm();
}
