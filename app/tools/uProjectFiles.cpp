#include "app/tools/uProjectFiles.h"
#include "app/tools/uErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <exception>
#include <memory>
#include <stdexcept>

#include "app/tools/uAppConfig.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRecentProjects.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uUnZipLibrary.h"
#include "platform/zip/Unpack.h"

namespace {

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// A folder of its own for the database copy the archive gets: in the cache root, or the system's
// temporary folder when there is none.
std::unique_ptr<QTemporaryDir> SnapshotFolder() {
  const QString root = NormalizeFolder(ExtSaveCachePath);
  auto folder = std::make_unique<QTemporaryDir>((root.isEmpty() ? QDir::tempPath() + u'/' : root) +
                                                QStringLiteral("QvPack-XXXXXX"));
  if (!folder->isValid()) Fail(QStringLiteral("cannot create a folder for the database copy: %1").arg(folder->errorString()));
  return folder;
}

void PackArchive(const QString& targetBase, const QString& extension, const QString& annexFolder,
                 const QString& databaseFile, int kind) {
  const std::unique_ptr<QTemporaryDir> snapshot = SnapshotFolder();
  const QString snapshotDatabase = WorkingDatabasePath(snapshot->path());
  WriteDatabaseSnapshot(databaseFile, snapshotDatabase);
  // The library replaces the archive in one step once it is complete, and keeps the old one when
  // it fails.
  CallQvZip(targetBase, extension, annexFolder, snapshot->path(), snapshotDatabase, kind);
  if (!QFileInfo(targetBase + extension).isFile()) Fail(QStringLiteral("QvZip wrote no archive %1%2").arg(targetBase, extension));
}

}  // namespace

QString ProjectFileExtension(const QString& folder, const QString& name, const QString& extension) {
  const QString dir = NormalizeFolder(folder);
  if (dir.isEmpty() || name.isEmpty() || QFileInfo::exists(dir + name + extension)) return extension;
  const QString wanted = name + extension;
  for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (entry.size() == wanted.size() && entry.startsWith(name) &&
        QStringView(entry).mid(name.size()).compare(extension, Qt::CaseInsensitive) == 0)
      return entry.mid(name.size());
  }
  return extension;
}

QString ProjectFilePath(const QString& folder, const QString& name, const QString& extension) {
  return NormalizeFolder(folder) + name + ProjectFileExtension(folder, name, extension);
}

bool SaveProject(const QString& name, int kind) {
  const QString work = NormalizeFolder(ProjectWorkDir);
  try {
    if (name.trimmed().isEmpty()) Fail(QStringLiteral("the project has no name"));
    if (work.isEmpty()) Fail(QStringLiteral("the project has no working folder"));
    if (NormalizeFolder(ProjectFileDir).isEmpty()) Fail(QStringLiteral("the project has no folder"));
    const QString folder = NormalizeFolder(ProjectFileDir);
    PackProjectFile(folder + name, ProjectFileExtension(folder, name, QStringLiteral(".JSF")), work, work,
                    WorkingDatabasePath(work), kind);
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("SaveProject"), QStringLiteral("保存工程文件失败：") + ErrorText(error));
    ShowMessageBox(ErrorMessage(QStringLiteral("工程保存失败！"), error), 3);
    return false;
  }
  TouchProjectRecord(name);
  return true;
}

void PackProjectFile(const QString& targetBase, const QString& extension, const QString& annexFolder,
                     const QString& workFolder, const QString& databaseFile, int kind) {
  Q_UNUSED(workFolder);  // the archive gets the folder of the database copy instead
  if (kind == 3) {
    PackArchive(targetBase, extension, annexFolder, databaseFile, kind);
    return;
  }
  WriteDatabaseSnapshot(databaseFile, targetBase + extension);
}

bool UnpackProjectFile(const QString& fileBase, const QString& extension, const QString& targetFolder,
                       bool overwrite, TUnpackRoute route, QString* reason) {
  try {
    if (targetFolder.trimmed().isEmpty()) Fail(QStringLiteral("no folder to unpack %1%2 into").arg(fileBase, extension));
    if (!QDir().mkpath(targetFolder)) Fail(QStringLiteral("cannot create %1").arg(targetFolder));
    if (route == TUnpackRoute::Copy)
      PlaceWorkingDatabase(fileBase + extension, targetFolder);
    else
      CallQvUnZip(fileBase, extension, targetFolder, overwrite ? 1 : 0);
    return true;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("UnpackProjectFile"), ErrorText(error));
    if (reason) *reason = ErrorText(error);
    return false;
  }
}

QStringList FilesNotUnpacked(const QString& archive, const QString& targetFolder) {
  QStringList missing;
  try {
    const QDir target(targetFolder);
    for (const QString& entry : zip::ListEntries(archive))
      if (!entry.endsWith(QLatin1Char('/')) && !QFileInfo(target.filePath(entry)).isFile()) missing << entry;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("FilesNotUnpacked"), ErrorText(error));
  }
  return missing;
}

bool UnpackIntegratedProject(const QString& fileBase, const QString& extension, const QString& targetFolder) {
  QString reason;
  const bool whole = UnpackProjectFile(fileBase, extension, targetFolder, false, TUnpackRoute::Library, &reason);
  if (!QFileInfo(WorkingDatabasePath(targetFolder)).isFile()) return false;
  if (whole) return true;
  const QStringList missing = FilesNotUnpacked(fileBase + extension, targetFolder);
  constexpr qsizetype kListed = 10;
  QString text = missing.isEmpty() ? QStringLiteral("工程附件未能全部解压！") : QStringLiteral("以下工程附件未能解压：");
  for (qsizetype i = 0; i < qMin(missing.size(), kListed); ++i) text += QStringLiteral("\r\n    ") + missing[i];
  if (missing.size() > kListed) text += QStringLiteral("\r\n    ……共%1个文件").arg(missing.size());
  text += QStringLiteral("\r\n原因：") + reason;
  ShowMessageBox(text, 3);
  return true;
}

bool UnpackArchiveFile(const QString& file, const QString& targetFolder) {
  const QFileInfo info(file);
  const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return UnpackProjectFile(info.absolutePath() + QLatin1Char('/') + info.completeBaseName(), extension, targetFolder,
                           true, TUnpackRoute::Library);
}

int BackupProject(const QString& name) {
  const QString work = NormalizeFolder(ProjectWorkDir);
  const QString source = work.isEmpty() ? QString() : WorkingDatabasePath(work);
  const QString backupFolder = NormalizeFolder(ProjectBakDir);
  if (!backupFolder.isEmpty()) QDir().mkpath(backupFolder);
  if (source.isEmpty() || !QFileInfo(source).isFile()) {
    WriteLog(QStringLiteral("创建备份工程失败："), QStringLiteral("BasePath地址错误") + source);
    return 2;
  }
  try {
    if (backupFolder.isEmpty()) Fail(QStringLiteral("the project has no backup folder"));
    WriteDatabaseSnapshot(source, backupFolder + name + QStringLiteral(".bak"));
    return 0;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("创建备份工程失败："), ErrorText(error));
    return 254;
  }
}

QString NewStampFolderName(const QString& parentFolder) {
  const QDir parent(parentFolder.isEmpty() ? QDir::currentPath() : parentFolder);
  for (;;) {
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    if (!QFileInfo::exists(parent.filePath(name))) return name;
    QThread::msleep(50);
  }
}

QString NewStampFolderName(QString& name, const QString& parentFolder) {
  name = NewStampFolderName(parentFolder);
  return name;
}
