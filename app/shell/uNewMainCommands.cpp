// The main window's commands: the project commands of the title bar and the file popup, the help
// group, and the ledger menu the ledger windows maintain.
#include "app/shell/uBaseForm.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/StatusBar.h"

#include <QToolButton>

void TfmNewMain::actNewGCExecute() {
  // The view changes only when the dialog call returns true; a false result leaves the window
  // showing what it showed before.
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::New)) ShowProjectView();
}

void TfmNewMain::actOpenGCExecute() {
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::Open)) ShowProjectView();
}

bool TfmNewMain::actSaveExecute() {
  const bool saved = SaveCurrentProject(ProjectShown());
  // The button is released whether or not the save succeeded; the result goes back to the caller,
  // who has to look at it.
  btnSaveAll->setDown(false);
  return saved;
}

void TfmNewMain::actSaveASExecute() {
  if (!ProjectShown() && ProjectName.isEmpty()) return;
  if (!SaveProjectAs(this)) return;
  // ProjectName is read after SaveProjectAs has returned true, so the title, the native caption
  // and the file path in the status panel are all built from the same, current name.
  TitleText = QStringLiteral("澄衡一号--【") + ProjectName + QStringLiteral("】工程 -");
  setWindowTitle(TitleText);
  sys::SetWindowCaption(handle_, TitleText);
  UpdateMainCaption();
  sbStatus->SetPanelText(1, ProjectFilePath(ProjectFileDir, ProjectName, QStringLiteral(".JSF")));
}

void TfmNewMain::actProjectTransferExecute() {
  if (!ProjectShown() && ProjectName.isEmpty()) return;
  SaveIntegratedFile(this);
}

void TfmNewMain::actCloseProjectExecute() {
  // The flag is raised before CloseQuery and read again after it: the window hides only when the
  // query agrees and something reached through it has lowered the flag.
  closeProject_ = true;
  if (CloseQuery() && !closeProject_) hide();
}

void TfmNewMain::actProjectPasswordExecute() {
  if (ProjectShown() || !ProjectName.isEmpty()) ShowProjectPassword(1);
}

void TfmNewMain::actTaskListExecute() {
  if (ProjectModified == 1) {
    ShowMessageBox(QStringLiteral("使用任务列表前，请先保存工程！"), 4);
    return;
  }
  // The service is a callable that may be unset, so it is tested before the call; without one the
  // user gets the notice.
  if (MainWindowServices().ShowExchangeTaskList)
    MainWindowServices().ShowExchangeTaskList();
  else
    ShowMessageBox(kUnderDevelopment, 1);
}

void TfmNewMain::actUserHelpExecute() { OpenUserManual(); }

void TfmNewMain::actOnlineLinkExecute() { StartOnlineConsultation(); }

void TfmNewMain::actAboutExecute() {
  if (MainWindowServices().ShowAbout)
    MainWindowServices().ShowAbout();
  else
    ShowMessageBox(kUnderDevelopment, 1);
}

void TfmNewMain::actTablewrightExecute() { StartReportDesigner(); }

// The ledger menu

void TfmNewMain::LoadCustomLedgerItems(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* query) {
  ::LoadCustomLedgerItems(bar, group, query);
}

void TfmNewMain::RefreshLedgerMenu() { ::LoadCustomLedgerItems(MenuTZGL, dxnvbrgrpTZGL, qryTZGL); }

// The leading :: picks the free function. Without it the name would resolve to this method, which
// would call itself without end.
void TfmNewMain::CustomLedgerItemClick(widgets::NavBarItem* item) { ::CustomLedgerItemClick(item); }

int TfmNewMain::InsertContractType(widgets::NavBar* bar, widgets::NavBarGroup* group, int kind, const QString& text,
                                   QString& error, int mode, db::Query* query) {
  return ::InsertContractType(bar, group, kind, text, error, mode, query);
}

void TfmNewMain::RemoveLedgerItem(const QString& ledgerGuid) {
  // Ledger items are recognised by their hint, which is compared with the GUID. The search runs
  // from the last item and stops at the first match, so one call removes at most one item.
  for (int i = dxnvbrgrpTZGL->ItemCount() - 1; i >= 0; --i)
    if (dxnvbrgrpTZGL->Item(i)->Hint() == ledgerGuid) {
      MenuTZGL->RemoveItem(dxnvbrgrpTZGL->Item(i));
      return;
    }
}

void TfmNewMain::ReloadAndOpenSelected(widgets::NavBar* bar) {
  widgets::NavBarGroup* group = bar ? bar->Group(0) : nullptr;
  if (!group) return;
  ::LoadCustomLedgerItems(bar, group, qryTZGL);
  // The reload may leave fewer items than before, so the remembered index is clamped afterwards:
  // index 5 in a group of four items becomes 3.
  LedgerMenuItemIndex = qBound(0, LedgerMenuItemIndex, group->ItemCount() - 1);
  if (widgets::NavBarItem* item = group->Item(LedgerMenuItemIndex)) {
    bar->SelectItem(item);
    ::CustomLedgerItemClick(item);
  }
}
