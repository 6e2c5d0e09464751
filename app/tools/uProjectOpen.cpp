#include "app/tools/uProjectOpen.h"

#include <QFileInfo>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"

namespace {

std::mutex gQuestionLock;
TMissingAnnexQuestion gMissingAnnexQuestion;

int AskMissingAnnex() {
  TMissingAnnexQuestion question;
  {
    std::lock_guard lock(gQuestionLock);
    question = gMissingAnnexQuestion;
  }
  return question ? question() : kOpeningCancelled;
}

void LogMissingDatabase(const QString& step, const QString& database) {
  WriteLog(QStringLiteral("LoadAPPDefInfoChipA ") + step, QStringLiteral("工程数据文件缺失 ") + database);
}

}  // namespace

TMissingAnnexQuestion SetMissingAnnexQuestion(TMissingAnnexQuestion question) {
  std::lock_guard lock(gQuestionLock);
  return std::exchange(gMissingAnnexQuestion, std::move(question));
}

int OpenProjectFile(const QString& name, const QString& folder) {
  const QString dir = NormalizeFolder(folder);
  const QString slot = AssignCacheSlot(ConfigFileName, dir + name + QStringLiteral(".JSF"));
  if (slot.isEmpty()) return kSlotUnavailable;
  ProjectCacheDir = CacheFolderPath(slot);
  const QString database = WorkingDatabasePath(ProjectCacheDir);

  int result = kOpenedProjectFile;
  if (!UnpackProjectFile(dir + name, ProjectFileExtension(dir, name, QStringLiteral(".JSF")), ProjectCacheDir, false,
                         TUnpackRoute::Copy))
    result = kSlotUnavailable;
  if (!QFileInfo(database).isFile()) result = kNoDatabaseUnpacked;
  if (!QFileInfo(dir + name + QStringLiteral("_附件")).isDir()) {
    switch (AskMissingAnnex()) {
      case 1: result = kOpenedWithoutAnnex; break;
      case 2: result = kOpeningCancelled; break;
      default: result = kOpenedProjectFile; break;
    }
  }
  if (!QFileInfo(database).isFile()) {
    LogMissingDatabase(QStringLiteral("2"), database);
    result = kDatabaseMissing;
  }
  if (result == kOpenedProjectFile || result == kOpenedWithoutAnnex) {
    ProjectOpened = 1;
  } else if (!DeleteCacheFolder(ProjectCacheDir)) {
    WriteLog(QStringLiteral("OpenProjectFile"), QStringLiteral("删除工程文件夹失败 ") + ProjectCacheDir);
  }
  return result;
}

int OpenProjectFolder(const QString& name, const QString& folder) {
  if (!ClaimCacheFolder(name)) {
    WriteLog(QStringLiteral("OpenProjectFolder"), QStringLiteral("此工程已被占用 ") + CacheFolderPath(name));
    return kOpeningCancelled;
  }
  const QString target = CacheFolderPath(name);
  // Only the database is looked at here; what else did not come out is told when the file is loaded.
  UnpackProjectFile(NormalizeFolder(folder) + name, ProjectFileExtension(folder, name, QStringLiteral(".JSFX")), target,
                    false, TUnpackRoute::Library);
  if (QFileInfo(WorkingDatabasePath(target)).isFile()) {
    ProjectOpened = 1;
    return kOpenedProjectFile;
  }
  LogMissingDatabase(QStringLiteral("3"), WorkingDatabasePath(target));
  DeleteCacheFolder(target);
  return kOpeningCancelled;
}

int CopyTemplateDatabase() {
  try {
    const QString folder = NormalizeFolder(ProjectCacheDir);
    if (folder.isEmpty()) throw std::runtime_error("no working folder for the new project");
    PlaceWorkingDatabase(NormalizeFolder(AppDir) + QStringLiteral("Data/Moban/Contact.db"), folder);
    if (!OpenProjectConnection(dmData().ConJS, WorkingDatabasePath(folder), true))
      throw std::runtime_error("the new project database cannot be opened");
    ProjectWorkDir = folder;
    return 0;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("CopyTemplateDatabase"), QString::fromUtf8(error.what()));
    return 254;
  }
}

void CopyDataBaseFile() {
  const QString root = NormalizeFolder(ExtSaveCachePath);
  if (root.isEmpty() || ProjectName.trimmed().isEmpty()) return;
  const QString folder = NormalizeFolder(root + ProjectName);
  const QString source = WorkingDatabasePath(folder);
  if (!QFileInfo(source).isFile()) return;
  try {
    WriteDatabaseSnapshot(source, folder + QStringLiteral("Contact"));
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("CopyDataBaseFile"), QStringLiteral("拷贝缓存文件失败:") + QString::fromUtf8(error.what()));
  }
}

void DeleteCacheProject(const QString& /*name*/, bool disconnect, const QString& /*folder*/) {
  if (disconnect) DisconnectProjectDB();
  // ProjectWorkDir is among them while its project is open here.
  DeleteHeldCacheFolders();
}
