/*
 * Opens a project from its own file or from an integrated package, tells the open module windows,
 * and clears away a new project that was never saved. Both ways of opening claim a cache folder,
 * unpack into it, load the definitions and then call SendMsgProject, so windows hear of the
 * project once its data is in place. The project's name and folders are shared globals:
 * LoadProjectFromFile expects ProjectCacheDir and ProjectFileDir to be set, while
 * LoadIntegratedProjectFile derives them from the path.
 */
#include "app/shell/uProjectOpening.h"

#include "app/shell/uLedgerMenu.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uRecentProjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

sys::WindowHandle NewProjectWindowHandle = 0;

const QStringList IntegratedAnnexFolders = {QStringLiteral("基本信息"), QStringLiteral("计量管理"),
                                            QStringLiteral("进度支付"), QStringLiteral("竣工结算"),
                                            QStringLiteral("台账管理"), QStringLiteral("资料管理"),
                                            QStringLiteral("报表中心")};

namespace {

// The text is stored as UTF-8, and the catch block reads it back as such for the log.
[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

}  // namespace

// Sends kind to each registered window, with 0 standing for MSG_PROJECTCHANGED. An exception is
// logged and ends the round; the result is false in every case.
bool SendMsgProject(bool showProgress, int kind) {
  db::MemTable& list = ModuleFormList();
  std::unique_ptr<TfmShowProgress> progress;
  if (showProgress && list.RecordCount() > 0) {
    progress = std::make_unique<TfmShowProgress>();
    progress->InitShow(list.RecordCount() - 1, QStringLiteral("正在解析数据，请稍后..."));
  }
  // The ledger item chosen in the project before may be none of this one's.
  LedgerMenuItemIndex = 0;
  try {
    // Receivers may open windows and move the registry's cursor: the handles are taken first.
    std::vector<sys::WindowHandle> handles;
    for (int row = 0; row < list.RecordCount(); ++row)
      handles.push_back(sys::WindowHandle(list.RowValue(row, list.FieldIndex(QStringLiteral("Handle"))).toLongLong()));
    for (const sys::WindowHandle handle : handles) {
      TMsgInfoEvent event;
      ClearMsgInfoEvent(event);
      event.MsgType = kind == 0 ? MSG_PROJECTCHANGED : kind;
      SendMsgInfo(handle, WM_MSGINFO, event);
      if (progress) progress->Run(1);
      // Keeps the progress window painted, but also lets other events run between two receivers,
      // one more reason to work from the copied handles.
      QCoreApplication::processEvents();
    }
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("SendMsgProject"), QString::fromUtf8(error.what()));
  }
  return false;
}

// Returns 0 when the project is open and -1 when the cache folder cannot be had or the definitions
// do not load. Of the 7 progress steps, three are taken here and the rest are left to the
// callback.
int LoadProjectFromFile(const QString& name) {
  TProgressShown progress(7, QStringLiteral("正在准备数据，请稍后..."));
  const QString slot = NormalizeFolder(ProjectCacheDir);
  const QString slotName = QDir(slot).dirName();
  // After the claim, the folder's name must lead back to the same path. A ProjectCacheDir outside
  // the cache is thus refused before anything is unpacked there.
  if (slot.isEmpty() || !ClaimCacheFolder(slotName) || CacheFolderPath(slotName) != slot) {
    WriteLog(QStringLiteral("LoadProjectFromFile"), QStringLiteral("此工程已被占用 ") + slot);
    return -1;
  }
  UnpackProjectFile(NormalizeFolder(ProjectFileDir) + name, ProjectFileExtension(ProjectFileDir, name, QStringLiteral(".JSF")),
                    slot, false, TUnpackRoute::Copy);
  progress.Step();
  if (!LoadAPPDefInfoChipA([&progress] { progress.Step(); })) return -1;
  progress.Step();
  SendMsgProject(true, 0);
  progress.Step();
  ProjectOpened = 1;
  return 0;
}

// Returns 0 when open, 2 when the definitions do not load and 255 for a failure that was logged.
// For "/data/Bridge.x" the name is "Bridge" and the annexes go to "/data/Bridge_附件".
int LoadIntegratedProjectFile(const QString& path) {
  try {
    ProjectName = FileNameWithoutExt(path);
    ProjectFileDir = NormalizeFolder(QFileInfo(path).absolutePath());
    ProjectAnnexDir = ProjectFileDir + ProjectName + QStringLiteral("_附件");
    if (!ClaimCacheFolder(ProjectName)) Fail(QStringLiteral("the cache folder of %1 is in use").arg(ProjectName));
    const QString unpacked = CacheFolderPath(ProjectName);
    // Files that did not come out are told before the project opens; the database is whole.
    if (!UnpackIntegratedProject(QFileInfo(path).absoluteFilePath(), QString(), unpacked))
      Fail(QStringLiteral("%1 cannot be unpacked").arg(path));
    // Switched after unpacking has succeeded and before the definitions are loaded, so a failed
    // unpacking leaves both pointing at the earlier folder.
    ProjectCacheDir = unpacked;
    ProjectWorkDir = unpacked;
    if (!LoadAPPDefInfoChipA()) return 2;
    if (!QDir().mkpath(ProjectAnnexDir)) Fail(QStringLiteral("cannot create %1").arg(ProjectAnnexDir));
    for (const QString& folder : IntegratedAnnexFolders) {
      const QString source = unpacked + folder;
      // A folder the package does not contain is skipped; one that cannot be copied ends the
      // opening before the project file is saved.
      if (QFileInfo(source).isDir() && !CopyFolderShell(source, ProjectAnnexDir))
        Fail(QStringLiteral("cannot copy %1 into %2").arg(source, ProjectAnnexDir));
    }
    // The project file is written once its annexes are beside it: a failed opening leaves none
    // without them, and an earlier one as it was. A failed save is shown by SaveProject; the
    // project is open and can be saved again.
    SaveProject(ProjectName, 1);
    ProjectOpened = 1;
    SendMsgProject(true, 0);
    return 0;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("LoadIntegratedProjectFile"), QString::fromUtf8(error.what()));
    return 255;
  }
}

int DiscardUnsavedNewProject(const QString& name) {
  if (IsNewProject != 1) return 0;
  const QString folder = NormalizeFolder(OpenProjectFileDir);
  // The paths below are built by joining folder and name. An empty folder would make them relative
  // to the working directory, and an empty name would give "_附件" itself, so neither may reach the
  // deletions.
  if (folder.isEmpty() || name.trimmed().isEmpty()) return 0;
  const QString file = folder + name + QStringLiteral(".JSF");
  // Looked up before RemoveProjectRecord takes the project's record away.
  const QString slot = RegisteredCacheSlot(ConfigFileName, file);
  if (QFileInfo::exists(file) && !QFile::remove(file))
    WriteLog(QStringLiteral("DiscardUnsavedNewProject"), QStringLiteral("cannot delete ") + file);
  // A deletion that fails is logged and the remaining ones are still tried.
  for (const QString& annex : {folder + name + QStringLiteral("_附件"), folder + name + QStringLiteral("_备份")})
    if (!DeleteFolder(annex)) WriteLog(QStringLiteral("DiscardUnsavedNewProject"), QStringLiteral("cannot delete ") + annex);
  if (!slot.isEmpty() && !DeleteCacheFolder(slot))
    WriteLog(QStringLiteral("DiscardUnsavedNewProject"), QStringLiteral("cannot delete ") + slot);
  RemoveProjectRecord(name, folder);

  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgValue = name;
  event.MsgValueA = OpenProjectFileDir;
  SendMsgInfo(NewProjectWindowHandle, WM_PROJECTDISCARDED, event);

  const bool fileLeft = QFileInfo::exists(file);
  const bool slotLeft = !slot.isEmpty() && QFileInfo(slot).isDir();
  // Judged by what is still on disk: 1 for the project file, 2 for the cache folder, 3 for both.
  // Annex or backup folders left behind show in the log alone.
  return fileLeft && slotLeft ? 3 : slotLeft ? 2 : fileLeft ? 1 : 0;
}
