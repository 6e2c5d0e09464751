// The main window's close path: the save question, saving or discarding the project, closing it
// (FinalizationEvent) and either ending the program or going back to the empty view.
#include "app/shell/uBaseForm.h"
#include "app/tools/uErrorText.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uStartUp.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/StatusBar.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <exception>
#include <vector>

namespace {

// The shared progress window of the save on closing, closed however the close path ends.
struct TClosingProgress {
  TClosingProgress() { ShowProgressForm()->InitShow(11, QStringLiteral("正在保存数据，请稍后...")); }
  ~TClosingProgress() { ShowProgressForm()->close(); }
  void Step() { ShowProgressForm()->Run(1); }
};

}  // namespace

void TfmNewMain::closeEvent(QCloseEvent* event) {
  if (CloseQuery())
    event->accept();
  else
    event->ignore();
}

bool TfmNewMain::CloseQuery() {
  try {
    if (projectClosed_ || ProjectOpened == 0) {
      SendUpdateMode();
    } else if (ProjectModified != 1) {
      SendUpdateMode();
      CloseModuleWindows();
      FinalizationEvent();
    } else {
      const int answer = ShowMessageBox(rtl::Format(QStringLiteral("是否需要保存工程文件【%s】？"), {ProjectName}), 2);
      if (answer == 1) {
        TClosingProgress progress;
        // The working copy goes only once the project file holds the project: a save that did not
        // go through keeps the program, the project and its changes open.
        bool saved = SaveAllData();
        progress.Step();
        saved = saved && SaveProject(ProjectName, 1);
        if (!saved) {
          ProjectModified = 1;
          UpdateMode = 0;
          closeProject_ = false;
          return false;
        }
        progress.Step();
        SendUpdateMode();
        progress.Step();
        CloseModuleWindows();
        FinalizationEvent();
        progress.Step();
      } else if (answer == 2) {
        SendUpdateMode();
        CloseModuleWindows();
        FinalizationEvent();
      } else {
        UpdateMode = 0;
        closeProject_ = false;
        return false;
      }
    }
    if (!closeProject_) {
      Destruction();
      EndProgram(0);
      return true;
    }
    LeaveProject();
    return false;
  } catch (...) {
    // The working copy stays where it is for recovery; the exit status tells that the end failed.
    const QString message = ErrorText(std::current_exception());
    if (ShowProgressFormExists()) ShowProgressForm()->close();
    ShowMessageBox(QStringLiteral("应用程序遇到一个问题，我们抱歉给您带来的不便。"), 3);
    WriteLog(QStringLiteral("TfmNewMain.FormCloseQuery"), QStringLiteral("TfmNewMain.FormCloseQuery：") + message);
    closeProject_ = false;
    EndProgram(1);
    return true;
  }
}

void TfmNewMain::SendUpdateMode() {
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = UpdateMode;
  SendMsgInfo(handle_, WM_RUNUPDATER, event);
}

void TfmNewMain::CloseModuleWindows() {
  if (!closeProject_) {
    db::MemTable& list = ModuleFormList();
    // Closing a window may touch the registry: the windows are taken first.
    std::vector<std::pair<QString, sys::WindowHandle>> windows;
    for (int row = 0; row < list.RecordCount(); ++row)
      windows.emplace_back(list.RowValue(row, list.FieldIndex(QStringLiteral("FormNameA"))).toString(),
                           sys::WindowHandle(list.RowValue(row, list.FieldIndex(QStringLiteral("Handle"))).toLongLong()));
    for (const auto& [key, handle] : windows) {
      TfmBaseForm* form = ModuleFormOf(handle);
      if (!form || form->window() != this) continue;
      DebugOutput(QStringLiteral("开始释放：") + key);
      form->close();
      delete form;
      DebugOutput(QStringLiteral("释放成功！"));
    }
  }
  qryTZGL->Close();
  qryTZGL->SetConnection(nullptr);
}

void TfmNewMain::LeaveProject() {
  closeProject_ = false;
  ProjectOpened = 0;
  projectClosed_ = true;
  ShowEmptyView();
  sbStatus->SetPanelVisible(0, false);
  sbStatus->SetPanelText(1, QString());
  OpenProjectName.clear();
  OpenProjectFileDir.clear();
  ProjectName.clear();
  ProjectWorkDir.clear();
  ProjectAnnexDir.clear();
  TitleText.clear();
  PendingTaskCount = 0;
  RefreshTaskListButton();
  ProjectGUID.clear();
}

void TfmNewMain::Destruction() {
  if (destroyed_) return;
  destroyed_ = true;
  if (!ProjectName.trimmed().isEmpty()) {
    WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ProjectName"), ProjectName);
    WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ProjectAnnexDir"), ProjectAnnexDir);
    WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ExtSaveCachePath"), ExtSaveCachePath);
    WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ExtSavePathDef"), ExtSavePathDef);
    WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ProjectBakDir"), ProjectBakDir);
    WriteConfigString(QStringLiteral("NearData"), QStringLiteral("DirectType"), QString::number(DirectType));
  }
  if (ExtSaveCachePath.trimmed().isEmpty() || !QFileInfo(ExtSaveCachePath).isDir()) EraseCacheSlots(ConfigFileName);
  CreateModuleFormList();
  ModuleFormCounter = 0;
  CloseLog();
}
