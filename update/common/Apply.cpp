#include "update/common/Apply.h"

#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Registry.h"
#include "platform/sys/SafeFile.h"
#include "update/common/Digest.h"
#include "update/common/InstallFiles.h"
#include "update/common/TemplateScripts.h"
#include "update/common/UpdateNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace update {

namespace {

using Json = nlohmann::ordered_json;

const QString kJournal = QStringLiteral("apply.journal");
const QString kStaging = QStringLiteral("staging");
const QString kRollback = QStringLiteral("rollback");
const QString kTemplateDb = QStringLiteral("Data/Moban/Contact.db");
const QString kVersionFile = QStringLiteral("Data/Ver.txt");

class ApplyError : public std::runtime_error {
 public:
  explicit ApplyError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

bool RenamePath(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A relative path that stays inside its folder: no empty, "." or ".." part, not absolute.
bool IsInsideRelative(const QString& relative) {
  if (relative.isEmpty() || relative.startsWith(QLatin1Char('/'))) return false;
  for (const QString& part : relative.split(QLatin1Char('/')))
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
  return true;
}

bool StartsWithBytes(const QString& file, const QByteArray& prefix) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) && in.read(prefix.size()) == prefix;
}

// Programs and libraries (and scripts that start with "#!") are made executable.
bool IsProgramFile(const QString& file) {
  return StartsWithBytes(file, QByteArrayLiteral("\x7F" "ELF")) || StartsWithBytes(file, QByteArrayLiteral("#!"));
}

// Moves everything of the journal back; the first failure is returned, the rest still tried.
QString RollBack(const QString& appDir, const QString& updateDir, const TApplyJournal& journal) {
  QString firstError;
  for (auto it = journal.Entries.rbegin(); it != journal.Entries.rend(); ++it) {
    const QString target = appDir + it->Target;
    const QString backup = updateDir + kRollback + QLatin1Char('/') + it->Backup;
    if (it->Existed) {
      if (QFileInfo::exists(backup) && !RenamePath(backup, target) && firstError.isEmpty())
        firstError = QStringLiteral("%1 cannot be restored").arg(it->Target);
    } else {
      const QFileInfo placed(target);
      if (placed.isFile() && !QFile::remove(target) && firstError.isEmpty())
        firstError = QStringLiteral("%1 cannot be removed").arg(it->Target);
    }
  }
  for (auto it = journal.Folders.crbegin(); it != journal.Folders.crend(); ++it) QDir(appDir).rmdir(*it);
  return firstError;
}

// ---- staging -------------------------------------------------------------------------------------

// The spelling of a relative path: components that exist in the installation as they are spelt
// there, else as already staged, else as given.
QString CanonicalRelative(const QString& relative, const QString& installRoot, const QString& stagingRoot) {
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString result;
  for (int i = 0; i < parts.size(); ++i) {
    const QString prefix = result.isEmpty() ? QString() : result + QLatin1Char('/');
    QString name = parts[i];
    const QString inInstall = PathNoCase(installRoot, prefix + name);
    const QString inStaging = PathNoCase(stagingRoot, prefix + name);
    if (QFileInfo::exists(inInstall))
      name = QFileInfo(inInstall).fileName();
    else if (QFileInfo::exists(inStaging))
      name = QFileInfo(inStaging).fileName();
    result = prefix + name;
  }
  return result;
}

// Moves what one package unpacked into the staged tree, each file under its canonical spelling.
void MergeIntoStaging(const QString& unpacked, const QString& stagingRoot, const QString& installRoot) {
  QDirIterator it(unpacked, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  for (const QString& file : files) {
    const QString relative = QDir(unpacked).relativeFilePath(file);
    const QString canonical = CanonicalRelative(relative, installRoot, stagingRoot);
    const QString target = FolderWithSlash(stagingRoot) + canonical;
    if (QFileInfo(target).isDir()) throw ApplyError(QStringLiteral("%1: a folder is in the way").arg(canonical));
    QDir().mkpath(QFileInfo(target).path());
    if (!RenamePath(file, target)) throw ApplyError(QStringLiteral("%1 cannot be staged").arg(canonical));
  }
}

struct TStaging {
  QString Root;     // update/staging/
  QString App;      // files for the installation
  QString Update;   // files for update/
  QString Unpack;   // one package at a time
};

TStaging FreshStaging(const QString& updateDir) {
  TStaging staging;
  staging.Root = updateDir + kStaging + QLatin1Char('/');
  staging.App = staging.Root + QStringLiteral("app/");
  staging.Update = staging.Root + QStringLiteral("update/");
  staging.Unpack = staging.Root + QStringLiteral("unpack/");
  if (!sys::DeleteFolder(staging.Root)) throw ApplyError(QStringLiteral("the staging folder cannot be emptied"));
  for (const QString& folder : {staging.App, staging.Update})
    if (!QDir().mkpath(folder)) throw ApplyError(QStringLiteral("the staging folder cannot be made"));
  return staging;
}

void UnpackPackage(const QString& appDir, const QString& archive, const TStaging& staging, const QString& stagingRoot,
                   const QString& installRoot) {
  sys::DeleteFolder(staging.Unpack);
  QDir().mkpath(staging.Unpack);
  const sys::Status unpacked =
      UnzipWithHelperDll(appDir + kUnzipLibrary, archive, QString(), staging.Unpack, true);
  if (!unpacked) throw ApplyError(QStringLiteral("%1: %2").arg(QFileInfo(archive).fileName(), unpacked.Error()));
  MergeIntoStaging(staging.Unpack, stagingRoot, installRoot);
  sys::DeleteFolder(staging.Unpack);
}

// The staged file for a path of the installation (in the installation's spelling when present).
QString StagedPath(const TStaging& staging, const QString& appDir, const QString& relative) {
  return staging.App + CanonicalRelative(relative, appDir, staging.App);
}

void RunVersionScripts(const QString& appDir, const TStaging& staging) {
  const QString database = StagedPath(staging, appDir, kTemplateDb);
  if (!QFileInfo(database).isFile()) {
    const QString installed = PathNoCase(appDir, kTemplateDb);
    QDir().mkpath(QFileInfo(database).path());
    if (!QFileInfo(installed).isFile()) throw ApplyError(QStringLiteral("the template database is missing"));
    const sys::Status copied = sys::CopyFile(installed, database, true);
    if (!copied) throw ApplyError(copied.Error());
  }
  // A package may bring a newer script; the installation's serves otherwise.
  auto script = [&](const QString& name) {
    const QString staged = StagedPath(staging, appDir, QStringLiteral("Data/") + name);
    return QFileInfo(staged).isFile() ? staged : PathNoCase(appDir, QStringLiteral("Data/") + name);
  };
  for (const QString& name : {QStringLiteral("CreateTableUpgrade.sql"), QStringLiteral("Upgrade.sql")}) {
    const sys::Status ran = RunUpgradeScript(database, script(name));
    if (!ran) throw ApplyError(ran.Error());
  }
  const sys::Status ran = RunOrderedUpgradeScript(database, script(QStringLiteral("InsertRecUpgrade.sql")), 3);
  if (!ran) throw ApplyError(ran.Error());
}

// Every staged file with the place it goes to, relative to the installation.
std::vector<std::pair<QString, QString>> StagedFiles(const TStaging& staging, const QString& appDir,
                                                     const QString& updateDir) {
  std::vector<std::pair<QString, QString>> files;
  const QString updateRelative = QDir(appDir).relativeFilePath(updateDir);
  for (const auto& [root, prefix] : {std::pair{staging.App, QString()}, std::pair{staging.Update, updateRelative + QLatin1Char('/')}}) {
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      files.emplace_back(file, prefix + QDir(root).relativeFilePath(file));
    }
  }
  return files;
}

void Commit(const QString& appDir, const QString& updateDir, const TStaging& staging) {
  const auto files = StagedFiles(staging, appDir, updateDir);
  TApplyJournal journal;
  for (size_t i = 0; i < files.size(); ++i) {
    const QString& relative = files[i].second;
    if (!IsInsideRelative(relative)) throw ApplyError(QStringLiteral("%1: not inside the installation").arg(relative));
    const QFileInfo target(appDir + relative);
    if (target.isDir() || target.isSymLink()) throw ApplyError(QStringLiteral("%1: cannot be replaced").arg(relative));
    journal.Entries.push_back({relative, QString::number(i), target.exists()});
    // Folders the new files need, parents first.
    QStringList missing;
    for (QString folder = QFileInfo(relative).path(); folder != QLatin1String(".") && !QFileInfo(appDir + folder).exists();
         folder = QFileInfo(folder).path())
      if (!journal.Folders.contains(folder)) missing.prepend(folder);
    journal.Folders << missing;
  }
  const QString rollback = updateDir + kRollback + QLatin1Char('/');
  if (!sys::DeleteFolder(rollback) || !QDir().mkpath(rollback)) throw ApplyError(QStringLiteral("the rollback folder cannot be made"));
  const QString journalFile = updateDir + kJournal;
  const sys::Status written = sys::WriteFileSafely(journalFile, ApplyJournalBytes(journal));
  if (!written) throw ApplyError(written.Error());

  QString error;
  for (const QString& folder : journal.Folders)
    if (!QDir(appDir).mkdir(folder)) {
      error = QStringLiteral("%1 cannot be made").arg(folder);
      break;
    }
  for (size_t i = 0; error.isEmpty() && i < files.size(); ++i) {
    const TApplyJournal::Entry& entry = journal.Entries[i];
    const QString target = appDir + entry.Target;
    const QString staged = files[i].first;
    // A replaced file keeps its permissions; programs and libraries are made executable.
    struct stat before {};
    const bool known = entry.Existed && ::stat(QFile::encodeName(target).constData(), &before) == 0;
    if (entry.Existed && !RenamePath(target, rollback + entry.Backup)) {
      error = QStringLiteral("%1 cannot be replaced").arg(entry.Target);
      break;
    }
    const bool program = (known && (before.st_mode & S_IXUSR)) || IsProgramFile(staged);
    const mode_t mode = program ? 0755 : known ? (before.st_mode & 07777) : 0644;
    ::chmod(QFile::encodeName(staged).constData(), mode);
    if (!RenamePath(staged, target)) error = QStringLiteral("%1 cannot be replaced").arg(entry.Target);
  }
  if (error.isEmpty()) {
    // The journal's removal is the moment the update counts as done.
    if (QFile::remove(journalFile)) return;
    error = QStringLiteral("the journal cannot be removed");
  }
  const QString undone = RollBack(appDir, updateDir, journal);
  if (undone.isEmpty()) QFile::remove(journalFile);
  throw ApplyError(undone.isEmpty() ? error : error + QStringLiteral("; ") + undone);
}

}  // namespace

QByteArray ApplyJournalBytes(const TApplyJournal& journal) {
  Json root = Json::object();
  Json entries = Json::array();
  for (const auto& e : journal.Entries)
    entries.push_back({{"target", e.Target.toStdString()}, {"backup", e.Backup.toStdString()}, {"existed", e.Existed}});
  root["entries"] = std::move(entries);
  Json folders = Json::array();
  for (const QString& f : journal.Folders) folders.push_back(f.toStdString());
  root["folders"] = std::move(folders);
  return QByteArray::fromStdString(root.dump(1));
}

std::optional<TApplyJournal> ParseApplyJournal(const QByteArray& bytes) {
  const Json root = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  const auto entries = root.find("entries");
  const auto folders = root.find("folders");
  if (entries == root.end() || !entries->is_array() || folders == root.end() || !folders->is_array()) return std::nullopt;
  TApplyJournal journal;
  for (const Json& e : *entries) {
    if (!e.is_object()) return std::nullopt;
    const auto target = e.find("target");
    const auto backup = e.find("backup");
    const auto existed = e.find("existed");
    if (target == e.end() || backup == e.end() || existed == e.end() || !target->is_string() || !backup->is_string() ||
        !existed->is_boolean())
      return std::nullopt;
    TApplyJournal::Entry entry{QString::fromStdString(target->get<std::string>()),
                               QString::fromStdString(backup->get<std::string>()), existed->get<bool>()};
    if (!IsInsideRelative(entry.Target) || !IsInsideRelative(entry.Backup) || entry.Backup.contains(QLatin1Char('/')))
      return std::nullopt;
    journal.Entries.push_back(std::move(entry));
  }
  for (const Json& f : *folders) {
    if (!f.is_string()) return std::nullopt;
    const QString folder = QString::fromStdString(f.get<std::string>());
    if (!IsInsideRelative(folder)) return std::nullopt;
    journal.Folders << folder;
  }
  return journal;
}

TApplyOutcome ApplyUpdatePackages(const TApplyPlan& plan, const ApplyProgress& progress) {
  TApplyOutcome outcome;
  const QString appDir = FolderWithSlash(plan.AppDir);
  const QString updateDir = UpdateFolder(appDir);
  try {
    QString error;
    if (!RollBackPendingApply(appDir, &error)) throw ApplyError(error);
    const TStaging staging = FreshStaging(updateDir);

    int start = 0;
    for (int i = 0; i < plan.VersionList.size(); ++i)
      if (plan.VersionList[i].compare(plan.Installed, Qt::CaseInsensitive) == 0) start = i + 1;
    for (int v = start; v < plan.VersionList.size(); ++v) {
      const QString& version = plan.VersionList[v];
      bool hasFiles = false;
      for (int f = 0; f < int(plan.Files.size()); ++f) {
        const TUpgrade& file = plan.Files[f];
        if (file.FVersion != version) continue;
        hasFiles = true;
        if (progress) progress(f, 0);
        const QString archive = updateDir + file.FFileName;
        // Checked again now, from the bytes on the disk: nothing is unpacked on an earlier word.
        const auto digests = FileDigests(archive);
        if (!digests || !DigestsMatch(*digests, file.FFileMD5, file.FFileSHA256))
          throw ApplyError(QStringLiteral("%1: 校验失败").arg(file.FFileName));
        const QString lower = file.FFileName.toLower();
        if (lower == QLatin1String("novator.zip") || lower == QLatin1String("unzip.zip")) {
          UnpackPackage(appDir, archive, staging, staging.Update, updateDir);
          (lower == QLatin1String("novator.zip") ? outcome.SelfReplace : outcome.NewUnzip) = true;
        } else {
          UnpackPackage(appDir, archive, staging, staging.App, appDir);
        }
        if (progress) progress(f, 100);
      }
      if (hasFiles) RunVersionScripts(appDir, staging);
    }
    const sys::Status version = WriteLocalVersion(StagedPath(staging, appDir, kVersionFile), plan.Newest);
    if (!version) throw ApplyError(version.Error());
    Commit(appDir, updateDir, staging);
    sys::DeleteFolder(staging.Root);
    UpdateUninstallVersion(plan.InstallerIds, plan.Newest);
    outcome.Ok = true;
  } catch (const std::exception& error) {
    outcome.Ok = false;
    outcome.SelfReplace = outcome.NewUnzip = false;
    outcome.Error = QString::fromUtf8(error.what());
    sys::DeleteFolder(updateDir + kStaging);
  }
  return outcome;
}

sys::Status UnzipWithHelperDll(const QString& library, const QString& archive, const QString& second,
                               const QString& target, bool overwrite) {
  auto loaded = sys::DynamicLibrary::Load(QFileInfo(library).absoluteFilePath());
  if (!loaded) return sys::Status::Failure(loaded.Error());
  using QvUnZip = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, int32_t);
  const auto unzip = loaded.Value().Bind<QvUnZip>("QvUnZip");
  if (!unzip) return sys::Status::Failure(unzip.Error());
  const int32_t code = unzip.Value()(reinterpret_cast<const char16_t*>(archive.utf16()),
                                     reinterpret_cast<const char16_t*>(second.utf16()),
                                     reinterpret_cast<const char16_t*>(target.utf16()), overwrite ? 1 : 0);
  loaded.Value().Free();
  if (code != 0) return sys::Status::Failure(QStringLiteral("QvUnZip %1").arg(code));
  return {};
}

sys::Status WriteLocalVersion(const QString& versionFile, const QString& version) {
  QDir().mkpath(QFileInfo(versionFile).path());
  return sys::WriteFileSafely(versionFile, (version + QLatin1Char('\n')).toUtf8());
}

bool RollBackPendingApply(const QString& appDir, QString* error) {
  const QString root = FolderWithSlash(appDir);
  const QString updateDir = UpdateFolder(root);
  const QString journalFile = updateDir + kJournal;
  if (!QFileInfo::exists(journalFile)) return true;
  QFile in(journalFile);
  const std::optional<TApplyJournal> journal =
      in.open(QIODevice::ReadOnly) ? ParseApplyJournal(in.readAll()) : std::nullopt;
  in.close();
  if (!journal) {
    // Written in one step, so a journal that is no journal was never ours: set aside, nothing moved.
    RenamePath(journalFile, journalFile + QStringLiteral(".damaged"));
    return true;
  }
  const QString undone = RollBack(root, updateDir, *journal);
  if (!undone.isEmpty()) {
    if (error) *error = undone;
    return false;
  }
  QFile::remove(journalFile);
  sys::DeleteFolder(updateDir + kRollback);
  return true;
}

void UpdateUninstallVersion(const QStringList& installerIds, const QString& version) {
  for (const QString& id : installerIds) {
    sys::Registry registry(sys::RegistryRoot::LocalMachine);
    if (!registry.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%1_is1").arg(id), false))
      continue;
    registry.WriteString(QStringLiteral("DisplayName"), QStringLiteral("澄衡一号 版本 ") + version);
    registry.WriteString(QStringLiteral("DisplayVersion"), version);
  }
}

sys::Status ReplaceUnzipLibrary(const QString& appDir) {
  const QString root = FolderWithSlash(appDir);
  const QString fresh = PathNoCase(UpdateFolder(root), kUnzipLibrary);
  if (!QFileInfo(fresh).isFile()) return {};
  if (!RenamePath(fresh, PathNoCase(root, kUnzipLibrary))) return sys::Status::Failure(QStringLiteral("UnZip.so cannot be replaced"));
  return {};
}

sys::Status ReplaceUpdaterProgram(const QString& appDir) {
  const QString root = FolderWithSlash(appDir);
  const QString fresh = PathNoCase(UpdateFolder(root), kUpdaterProgram);
  if (!QFileInfo(fresh).isFile()) return sys::Status::Failure(QStringLiteral("no new updater in update/"));
  ::chmod(QFile::encodeName(fresh).constData(), 0755);
  // The running program keeps its file open; the rename gives the name to the new one at once.
  if (!RenamePath(fresh, PathNoCase(root, kUpdaterProgram)))
    return sys::Status::Failure(QStringLiteral("the updater cannot be replaced"));
  return {};
}

void DeleteAllFile(const QString& appDir, const TUpgradeList& files) {
  const QString updateDir = UpdateFolder(FolderWithSlash(appDir));
  for (const TUpgrade& file : files) {
    if (file.FFileName.compare(kUpdaterProgram, Qt::CaseInsensitive) == 0 || !IsPlainFileName(file.FFileName)) continue;
    QFile::remove(updateDir + file.FFileName);
  }
  QFile::remove(updateDir + QStringLiteral("FileList.json"));
  sys::DeleteFolder(updateDir + kStaging);
  sys::DeleteFolder(updateDir + kRollback);
}

}  // namespace update
