/*
 * Saves the open project in three ways and starts the helper programs. SaveAllData writes the
 * edits to the project database in one transaction and is the part the three saves share.
 * SaveCurrentProject then writes the project file, SaveProjectAs first builds the new file and
 * annex folder and switches the global project names to them, and SaveIntegratedFile packs
 * database and annexes into one archive. The global ProjectModified is cleared by a commit and set
 * again when the project file could not be written.
 */
#include "app/shell/uMainCommands.h"

#include "app/tools/uErrorText.h"

#include "app/calc/uGSListValue.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uRecentProjects.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

const QString kSavingText = QStringLiteral("正在保存数据，请稍后...");

void Step() { ShowProgressForm()->Run(1); }

// Asked by SaveAllData before it begins its transaction and again before it copies the database
// file.
bool TransactionBlocked() { return CheckActiveTransaction() || CheckTransactionMarkerFile(); }

QString AnnexFolderOf(const QString& folder, const QString& name) {
  return NormalizeFolder(folder) + name + QStringLiteral("_附件");
}

// Makes the path absolute and drops "..", doubled and trailing slashes, so that two spellings
// compare equal. Symbolic links are not resolved, and case counts.
QString CleanPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool SamePath(const QString& a, const QString& b) { return CleanPath(a) == CleanPath(b); }

// The path is the folder or lies below it.
bool InsideFolder(const QString& path, const QString& folder) {
  const QString inner = CleanPath(path);
  const QString outer = CleanPath(folder);
  // The added slash keeps "/p/ab" from counting as lying inside "/p/a".
  return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// The current annexes copied into the new project's annex folder. The annexes of a project the user
// chose to replace are moved aside and dropped once the copy is complete; when it fails they come
// back, and a folder made here goes again.
bool PlaceSavedAsAnnexes(const QString& currentAnnex, const QString& newAnnex, bool replacing) {
  const QString target = CleanPath(newAnnex);
  const QFileInfo old(target);
  QString aside;
  if (replacing && old.isDir()) {
    // Reserves an unused name beside the target, so the rename stays within one folder; renaming a
    // folder onto an empty one replaces it.
    QTemporaryDir free(target + QStringLiteral("-old-XXXXXX"));
    if (!free.isValid()) return false;
    aside = free.path();
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(aside).constData()) != 0) return false;
    // Switched off only after the rename: from then on the folder holds the old annexes, which the
    // destructor would otherwise delete. Before that, a failed rename still removes the empty
    // folder.
    free.setAutoRemove(false);
  }
  // Read after the old folder was moved aside and before mkpath, so it tells whether the folder is
  // made by this call.
  const bool made = !QFileInfo::exists(target);
  // A project without an annex folder is no failure; it gets an empty one.
  const bool placed =
      QDir().mkpath(target) && (!QFileInfo(currentAnnex).isDir() || CopyFolderFiles(currentAnnex, target, 1, [] {}));
  if (placed) {
    // The new annexes are complete by now, so old ones that cannot be removed are logged and the
    // call still succeeds.
    if (!aside.isEmpty() && !DeleteFolder(aside))
      WriteLog(QStringLiteral("actSaveASExecute"), QStringLiteral("the replaced annexes %1 could not be removed").arg(aside));
    return true;
  }
  // The partial copy has to go first, since the old annexes can only be renamed back onto a free
  // name. A folder that was already there and not moved aside is left standing.
  if (made && QFileInfo(target).isDir()) DeleteFolder(target);
  if (!aside.isEmpty()) std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(target).constData());
  return false;
}

}  // namespace

bool SaveAllData() {
  if (TransactionBlocked()) return false;
  bool owner = false;
  int code = 0;
  QString error;
  bool committed = false;
  try {
    // Whatever throws from here to the last step sets code to -1, so the writes succeed or fail
    // together.
    BeginProjectTransaction(owner);
    StoreContractDigest();
    Step();
    Step();
    NotifyActiveModuleWindow();
    SaveFrontFrames();
    Step();
    // Having no variable list is fine; a list that cannot be written fails the whole save.
    if (TGSListValue* variables = GSListValue(); variables && !variables->SaveValues())
      throw std::runtime_error("the fee-formula variables were not written");
    Step();
  } catch (...) {
    code = -1;
    error = ErrorText(std::current_exception());
  }
  // Runs after an error too, so that a begun transaction is closed. It has its own try because
  // ending can fail as well, and that error then replaces the earlier one.
  try {
    committed = EndProjectTransaction(owner, code);
  } catch (...) {
    error = ErrorText(std::current_exception());
  }
  if (committed) {
    ProjectModified = 0;
    IsNewProject = 0;
  } else {
    // Reached without a text when the end reported no commit but nothing was thrown.
    if (error.isEmpty()) error = QStringLiteral("the project transaction was rolled back");
    ShowMessageBox(QStringLiteral("当前工程保存失败！"), 3);
    WriteLog(QStringLiteral("actDataAllExecute"), error);
  }
  Step();
  // The file is copied and backed up only while neither check reports a transaction. A failed
  // commit does not skip this part, and the result stays that of the commit.
  if (TransactionBlocked()) return committed;
  CopyDataBaseFile();
  BackupProject(ProjectName);
  Step();
  Step();
  return committed;
}

bool SaveCurrentProject(bool projectShown) {
  if (ProjectOpened != 1 || !projectShown || ProjectName.isEmpty() || ProjectWorkDir.isEmpty() ||
      !QFileInfo(ProjectDBFileName()).isFile())
    return false;
  // On the good path SaveAllData makes seven steps and this function three, which add up to the 10
  // given here.
  TProgressShown progress(10, kSavingText);
  const bool committed = SaveAllData();
  Step();
  // What did not go into the database must not be reported saved: the project stays modified.
  if (!committed) return false;
  const bool saved = SaveProject(ProjectName, 1);
  Step();
  // The commit has already cleared the flag, so it is set again when the project file could not be
  // written.
  ProjectModified = saved ? 0 : 1;
  Step();
  return saved;
}

bool SaveProjectAs(QWidget* parent) {
  const QString chosen = widgets::Dialogs::GetSaveFileName(parent, QStringLiteral("另存为"), NormalizeFolder(ProjectFileDir),
                                                           QStringLiteral("澄衡计价文件(*.JSF)"));
  if (chosen.isEmpty()) return false;
  const QFileInfo chosenInfo(chosen);
  const QString newFolder = NormalizeFolder(chosenInfo.absolutePath());
  // One spelling of the extension: the project file is always name + ".JSF".
  const QString newName = chosenInfo.suffix().compare(QStringLiteral("JSF"), Qt::CaseInsensitive) == 0
                              ? chosenInfo.completeBaseName()
                              : chosenInfo.fileName();
  // Catches a bare ".JSF", whose base name is empty.
  if (newName.trimmed().isEmpty()) return false;
  // "Bridge.jsf" and "Bridge" both give "Bridge.JSF", while "Bridge.v2" keeps its dot and gives
  // "Bridge.v2.JSF". The question about replacing is asked for this final name, which can differ
  // from the one chosen in the dialog.
  const QString newFile = newFolder + newName + QStringLiteral(".JSF");
  const QString newAnnex = AnnexFolderOf(newFolder, newName);
  const QString currentAnnex = AnnexFolderOf(ProjectFileDir, ProjectName);
  // True when saving under the current name in the current folder; the annexes then stay where
  // they are and are not copied onto themselves.
  const bool sameAnnex = SamePath(newAnnex, currentAnnex);

  const bool replacing = QFileInfo::exists(newFile);
  if (replacing && ShowMessageBox(QStringLiteral("当前目录下已存在此工程，是否替换？"), 6) != 1) return false;
  // The replaced project's annex folder goes; it must not take the open project's file and
  // annexes with it.
  if (replacing && !sameAnnex && QFileInfo(newAnnex).isDir() && InsideFolder(ProjectFileDir, newAnnex)) {
    ShowMessageBox(QStringLiteral("附件文件夹创建失败，请检查另存为目录下是否存在此文件夹并手动删除！"), 3);
    return false;
  }

  TProgressShown progress(12, kSavingText);
  // The database goes to a file of its own beside the target first and takes the target's place
  // only once the annexes are in place: a failure leaves a replaced project as it was and no new
  // project file without its annexes.
  QTemporaryFile written(newFolder + QStringLiteral(".") + newName + QStringLiteral("-XXXXXX.JSF"));
  try {
    // Opening creates the file and so reserves its name; it is closed again before the packing
    // writes to it. The object deletes the file on the early returns below.
    if (!written.open()) throw std::runtime_error(written.errorString().toStdString());
    written.close();
    const QFileInfo part(written.fileName());
    // The name goes in without its extension, which is passed on its own.
    PackProjectFile(part.absolutePath() + QLatin1Char('/') + part.completeBaseName(), QStringLiteral(".JSF"), newAnnex,
                    ProjectWorkDir, ProjectDBFileName(), 0);
  } catch (...) {
    WriteLog(QStringLiteral("actSaveASExecute"), ErrorText(std::current_exception()));
    ShowMessageBox(QStringLiteral("工程文件创建失败，请检查另存为目录下是否存在此工程文件并手动删除！"), 3);
    return false;
  }
  if (!sameAnnex && !PlaceSavedAsAnnexes(currentAnnex, newAnnex, replacing)) {
    ShowMessageBox(QStringLiteral("附件文件夹创建失败，请检查另存为目录下是否存在此文件夹并手动删除！"), 3);
    return false;
  }
  // Both names lie in the same folder, so the rename replaces an existing project file in one
  // step.
  if (std::rename(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(newFile).constData()) != 0) {
    WriteLog(QStringLiteral("actSaveASExecute"), QStringLiteral("%1: %2").arg(newFile, QString::fromLocal8Bit(std::strerror(errno))));
    ShowMessageBox(QStringLiteral("工程文件创建失败，请检查另存为目录下是否存在此工程文件并手动删除！"), 3);
    return false;
  }
  Step();
  // The globals change only now that the new file is in place, so a failure above leaves the open
  // project under its old name. SaveAllData and SaveProject below already work with the new one.
  SavedAsMark = 1;
  ProjectName = OpenProjectName = newName;
  ProjectFileDir = OpenProjectFileDir = newFolder;
  ProjectAnnexDir = newAnnex;
  const bool committed = SaveAllData();
  Step();
  const bool saved = committed && SaveProject(newName, 1);
  Step();
  // Recorded even when the last save failed, because the new project file exists by then.
  SaveProjectRecord(newName, newFolder);
  Step();
  if (!saved) ProjectModified = 1;
  // True means that the project now goes by its new name; whether its latest data was written
  // shows in ProjectModified.
  return true;
}

bool SaveIntegratedFile(QWidget* parent) {
  if (ShowMessageBox(QStringLiteral("【集成文件】指，把工程文件和工程附件都归并成一个文件，以便交互使用。是否继续？"), 6) != 1)
    return false;
  const QString chosen = widgets::Dialogs::GetSaveFileName(parent, QStringLiteral("保存集成文件"),
                                                           NormalizeFolder(ProjectFileDir), QStringLiteral("澄衡计价文件(*.JSFX)"));
  if (chosen.isEmpty()) return false;
  const QFileInfo chosenInfo(chosen);
  // Kept without the extension, because the packing below takes that separately.
  const QString base = NormalizeFolder(chosenInfo.absolutePath()) +
                       (chosenInfo.suffix().compare(QStringLiteral("JSFX"), Qt::CaseInsensitive) == 0
                            ? chosenInfo.completeBaseName()
                            : chosenInfo.fileName());
  if (QFileInfo::exists(base + QStringLiteral(".JSFX")) &&
      ShowMessageBox(QStringLiteral("当前目录下已存在此集成文件，是否替换？"), 6) != 1)
    return false;

  TProgressShown progress(10, kSavingText);
  // An archive of what did not go into the database would not be the project the user sees.
  if (!SaveAllData()) return false;
  Step();
  try {
    // The archive replaces an earlier file in one step, or leaves it as it was.
    PackProjectFile(base, QStringLiteral(".JSFX"), NormalizeFolder(ProjectAnnexDir), ProjectWorkDir, ProjectDBFileName(), 3);
  } catch (...) {
    const QString reason = ErrorText(std::current_exception());
    WriteLog(QStringLiteral("actProjectTransferExecute"), reason);
    ShowMessageBox(QStringLiteral("集成文件保存失败！\r\n") + reason, 3);
    return false;
  }
  // Two steps at once, which with the seven of SaveAllData and the one above make 10.
  ShowProgressForm()->Run(2);
  return true;
}

// Joined without a separator, so AppDir must end in a slash.
QString UserManualPath() { return AppDir + QStringLiteral("Data/澄衡一号使用手册.pdf"); }

bool OpenUserManual() {
  const QString manual = UserManualPath();
  if (!QFileInfo(manual).isFile()) {
    ShowMessageBox(QStringLiteral("找不到【澄衡一号使用手册】！"), 3);
    return false;
  }
  return ShowHelpTopic(manual, QStringLiteral("::/A.%20界面介绍/A.1%20主界面介绍.html"));
}

namespace {

// True means that the process was started, not that it has finished. A missing file gives false
// without a log entry, while a failed start is logged under the routine's name.
bool StartProgramOfFolder(const QString& path, bool hidden, const QString& routine) {
  if (!QFileInfo(path).isFile()) return false;
  sys::ProcessOptions options;
  options.hidden = hidden;
  const auto started = sys::StartProcess(path, {}, options);
  if (started) return true;
  WriteLog(routine, path + QStringLiteral(": ") + started.Error());
  return false;
}

}  // namespace

bool StartOnlineConsultation() {
  return StartProgramOfFolder(AppDir + QStringLiteral("TellarinOnLineTool"), true, QStringLiteral("actOnlineLinkExecute"));
}

bool StartReportDesigner() {
  const QString designer = AppDir + QStringLiteral("NREP/Tablewright");
  // Checked here as well so that a missing designer is logged, which StartProgramOfFolder would
  // not do.
  if (!QFileInfo(designer).isFile()) {
    WriteLog(QStringLiteral("actTablewrightExecute"), designer + QStringLiteral(" does not exist"));
    return false;
  }
  return StartProgramOfFolder(designer, false, QStringLiteral("actTablewrightExecute"));
}
