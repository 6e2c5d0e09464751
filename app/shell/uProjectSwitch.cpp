/*
 * Keeps two sets of project names, the working one (ProjectName, ProjectFileDir and the folders
 * derived from them) and the one of the open project. CommitProjectNames copies the first to the
 * second once an opening holds, and RestoreProjectNames goes the other way. CloseOpenProject uses
 * the callbacks installed through SetProjectClosing to save and free the open project, then
 * empties both sets.
 */
#include "app/shell/uProjectSwitch.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uShowMessage.h"

#include <memory>
#include <mutex>
#include <utility>

int SavedAsMark = 0;
int ProjectInfoGroupIndex = 0;

namespace {

std::mutex gClosingLock;
TProjectClosing gClosing;

TProjectClosing InstalledClosing() {
  // Hands out a copy, so the callbacks run without the lock held and may themselves call
  // SetProjectClosing.
  std::lock_guard lock(gClosingLock);
  return gClosing;
}

const QString kForbiddenNameCharacters = QStringLiteral("/\\*:?\"<>|？：");

}  // namespace

TProjectClosing SetProjectClosing(TProjectClosing closing) {
  std::lock_guard lock(gClosingLock);
  return std::exchange(gClosing, std::move(closing));
}

QString ProjectNameError(const QString& name) {
  // Only this copy is trimmed; a caller that stores the name has to trim it as well. A tab at
  // either end is therefore accepted, one inside the name is refused.
  const QString trimmed = name.trimmed();
  for (const QChar c : trimmed)
    if (kForbiddenNameCharacters.contains(c))
      return QStringLiteral("工程名称不能包含下列任何字符之一：/ \\ * : ? < > |");
  if (trimmed.isEmpty()) return QStringLiteral("工程名称不能为空！");
  for (const QChar c : trimmed)
    if (c.category() == QChar::Other_Control || c.isNull()) return QStringLiteral("工程名称不能包含控制字符！");
  if (trimmed.startsWith(QLatin1Char('-'))) return QStringLiteral("工程名称不能以“-”开头！");
  return QString();
}

bool IsOpenProject(const QString& name, const QString& folder) {
  if (OpenProjectName.isEmpty()) return false;
  return NormalizeFolder(OpenProjectFileDir) + OpenProjectName == NormalizeFolder(folder) + name;
}

void SetProjectNames(const QString& name, const QString& folder) {
  ProjectName = name;
  ProjectFileDir = NormalizeFolder(folder);
  // The name is appended straight to the normalized folder: "D:/p/" and "A" give "D:/p/A_附件" and
  // "D:/p/A_备份".
  ProjectAnnexDir = ProjectFileDir + ProjectName + QStringLiteral("_附件");
  ProjectBakDir = ProjectFileDir + ProjectName + QStringLiteral("_备份");
}

void CommitProjectNames() {
  SetProjectNames(ProjectName, ProjectFileDir);
  OpenProjectName = ProjectName;
  OpenProjectFileDir = ProjectFileDir;
}

void RestoreProjectNames() {
  // With nothing open the names are cleared one by one, since SetProjectNames would turn an empty
  // name into a folder called "_附件".
  if (OpenProjectName.isEmpty()) {
    ProjectName.clear();
    ProjectFileDir.clear();
    ProjectAnnexDir.clear();
    ProjectBakDir.clear();
    return;
  }
  SetProjectNames(OpenProjectName, OpenProjectFileDir);
}

TCloseResult CloseOpenProject(const QString& question) {
  if (OpenProjectName.isEmpty()) return TCloseResult::Closed;
  SendMsgProject(false, 1144);
  const TProjectClosing closing = InstalledClosing();
  // The save and the close work on the open project's names, whatever was being validated.
  RestoreProjectNames();
  ProjectCacheDir = ProjectWorkDir;

  std::unique_ptr<TfmShowProgress> progress;
  // A project created here and never saved would be discarded: it counts as modified.
  if (ProjectModified == 1 || IsNewProject == 1) {
    const int answer = ShowMessageBox(question.arg(OpenProjectName), 2);
    // Any answer but 1 or 2 keeps the project, and nothing has been deleted yet. The working names
    // were already put back, so a caller that goes on must set its own again.
    if (answer != 1 && answer != 2) return TCloseResult::Cancelled;
    if (answer == 1) {
      progress = std::make_unique<TfmShowProgress>();
      // The 3 steps are the Run(2) after the save and the Run(1) after the closing.
      progress->InitShow(3, QStringLiteral("正在保存数据，请稍后..."));
      // A missing save counts as a failure, so changes are not dropped after the user asked to
      // keep them; the finalizer below is optional.
      if (!closing.SaveOpenProject) {
        WriteLog(QStringLiteral("CloseOpenProject"), QStringLiteral("no save for the open project"));
        ShowMessageBox(QStringLiteral("当前工程保存失败！"), 3);
        return TCloseResult::SaveFailed;
      }
      if (!closing.SaveOpenProject()) return TCloseResult::SaveFailed;
      progress->Run(2);
    }
  }
  // These calls need the open project's name and folder, so they come before the clearing below.
  DeleteCacheProject(OpenProjectName, true, OpenProjectFileDir);
  DiscardUnsavedNewProject(OpenProjectName);
  if (closing.FinalizeOpenProject) closing.FinalizeOpenProject();
  if (progress) progress->Run(1);

  OpenProjectName.clear();
  OpenProjectFileDir.clear();
  ProjectOpened = 0;
  IsNewProject = 0;
  ProjectModified = 0;
  ProjectWorkDir.clear();
  ProjectCacheDir.clear();
  // OpenProjectName is empty by now, so this clears the working names too.
  RestoreProjectNames();
  return TCloseResult::Closed;
}
