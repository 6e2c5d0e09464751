#pragma once
// Process-wide values of the main window that other windows read or write, and the services of
// windows and modules that the main window calls but does not own. A service stays empty until its
// owner installs it; the main window then does what it can without it (see each member).
// UpdateMode (uOnlineUpdate.h), SavedAsMark and ProjectInfoGroupIndex (uProjectSwitch.h), ProjectTitle
// and ProjectGUID (uProjectFolders.h) are the main window's too.
#include "app/shell/uOnlineUpdate.h"
#include "app/shell/uProjectSwitch.h"
#include "app/tools/uProjectFolders.h"

#include <QString>
#include <functional>

namespace db {
class Query;
}

// Exchange tasks returned by the budget program and not yet taken over.
extern int PendingTaskCount;
// "澄衡一号--【" + project name + "】工程 -" while a project is shown.
extern QString TitleText;

// What the new/open-project dialog is asked to do.
struct TNewOpenProjectRequest {
  enum Kind {
    StartUp = 0,     // the dialog as the program shows it after start-up
    Open = 1,        // its list of projects
    New = 2,         // its new-project page
    OpenFile = 3,    // open the project file `argument` (a .JSF or .JSFX path)
    OpenListed = 4,  // open the listed project whose file is `argument`
  };
  Kind kind = StartUp;
  QString argument;
};

struct TMainWindowServices {
  // Shows or drives the new/open-project dialog; true exactly when a project is now open. Without
  // it the commands say "功能开发中..." and nothing changes.
  std::function<bool(const TNewOpenProjectRequest& request)> NewOpenProjectDialog;
  // The About box. Without it "功能开发中...".
  std::function<void()> ShowAbout;
  // Starts the background online service (after the first showing).
  std::function<void()> StartOnlineService;
  // An update notice from the online service (3025, 3026, 3027) with its wParam.
  std::function<void(quint32 message, quint64 wParam)> UpdateNotice;
  // Starts the updater for an update mode of 1 or 2 (message 11024).
  std::function<void(int mode)> RunUpdater;
  // The budget-program exchange: its program path and folders at start-up, its returned results
  // (registered message), the count of returned tasks and the task list.
  std::function<void()> LoadBudgetProgramPath;
  std::function<void()> InitExchangeFolders;
  std::function<void()> ProcessExchangeResults;
  std::function<int()> CountReturnedExchangeTasks;
  std::function<void()> ShowExchangeTaskList;
  // The custom-ledger dialog "自定义台账类别" in mode 1 (add) or 2 (edit) with the text, the kind and
  // the ledger query; on OK true with the name typed and whether the visa kind was chosen.
  std::function<bool(int mode, const QString& text, int kind, db::Query* query, QString& name, bool& visaKind)>
      CustomLedgerDialog;
};
// Returns the services installed before.
TMainWindowServices SetMainWindowServices(TMainWindowServices services);
const TMainWindowServices& MainWindowServices();

// The text of a command whose service is not installed (a host that installed none, as in tests).
inline const QString kUnderDevelopment = QStringLiteral("功能开发中...");
// The program's name, the caption of the main window without a project.
inline const QString kProductTitle = QStringLiteral("澄衡一号");
