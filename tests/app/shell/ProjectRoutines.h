#pragma once
// Creating and opening projects through the project routines, in the order the new/open dialog
// runs them, and a stand-in of that dialog for the main window. The tests and the helper program
// of the second instance use it.
#include "app/shell/uMainState.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uProjectSwitch.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace projectroutines {

// Opens folder/name.JSF: validated into a slot of its own, the project open before closed, then
// loaded. False when it is the open project or cannot be opened.
inline bool OpenProjectByRoutines(const QString& path) {
  const QFileInfo info(path);
  const QString name = info.completeBaseName();
  const QString folder = NormalizeFolder(info.absolutePath());
  if (ProjectOpened == 1 && OpenProjectName == name && NormalizeFolder(OpenProjectFileDir) == folder) return false;
  const int checked = OpenProjectFile(name, folder);
  if (checked != kOpenedProjectFile && checked != kOpenedWithoutAnnex) return false;
  FinalizationEvent();
  SetProjectNames(name, folder);
  ProjectWorkDir = ProjectCacheDir;
  if (LoadProjectFromFile(name) != 0) return false;
  CommitProjectNames();
  ProjectOpened = 1;
  IsNewProject = 0;
  return true;
}

// A new project ExtSavePathDef/name.JSF from the template database, open and marked new.
inline bool CreateProjectByRoutines(const QString& name) {
  FinalizationEvent();
  const QString slot = AssignCacheSlot(ConfigFileName, NormalizeFolder(ExtSavePathDef) + name + QStringLiteral(".JSF"));
  if (slot.isEmpty()) return false;
  ProjectCacheDir = CacheFolderPath(slot);
  SetProjectNames(name, ExtSavePathDef);
  ProjectWorkDir = ProjectCacheDir;
  if (CopyTemplateDatabase() != 0 || !LoadAPPDefInfoChipA()) return false;
  ProjectOpened = 1;
  IsNewProject = 1;
  if (SaveProject(name, 1)) QDir().mkpath(ProjectAnnexDir);
  CommitProjectNames();
  return true;
}

// The new/open dialog as the main window reaches it: "new" creates `newName`, "open" opens
// `openPath`, a file or a listed project's file opens that project; the start-up form opens nothing. Every
// request is kept.
struct TDialogStandIn {
  QString newName = QStringLiteral("新工程");
  QString openPath;
  std::vector<TNewOpenProjectRequest> requests;

  bool operator()(const TNewOpenProjectRequest& request) {
    requests.push_back(request);
    switch (request.kind) {
      case TNewOpenProjectRequest::New:
        return CreateProjectByRoutines(newName);
      case TNewOpenProjectRequest::Open:
        return !openPath.isEmpty() && OpenProjectByRoutines(openPath);
      case TNewOpenProjectRequest::OpenFile:
        return OpenProjectByRoutines(request.argument);
      case TNewOpenProjectRequest::OpenListed:
        return OpenProjectByRoutines(request.argument);
      default:
        return false;
    }
  }
};

}  // namespace projectroutines
