#pragma once
// Applying a downloaded update to the installation, all or nothing. The packages of each version
// newer than the installed one, oldest first, are checked against their digests and unpacked into
// "update/staging/"; each version's scripts run on a staged copy of the template database; the
// staged "Data/Ver.txt" names the newest version. Only then are the staged files moved into place:
// a journal "update/apply.journal" lists every target first, each existing target is renamed into
// "update/rollback/" and the staged file renamed into its place. Any failure moves everything back,
// and a journal left by a process that died half-way is rolled back at the next start.
#include "platform/sys/Result.h"
#include "update/common/UpdateList.h"

#include <QString>
#include <QStringList>

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

namespace update {

struct TApplyPlan {
  QString AppDir;
  QStringList VersionList;  // the server's version list, oldest first
  QString Installed;        // the installed version as the gathering left it
  QString Newest;
  TUpgradeList Files;       // the merged update list
  QStringList InstallerIds; // the product's uninstall entries
};

struct TApplyOutcome {
  bool Ok = false;
  QString Error;
  bool SelfReplace = false;  // a new updater arrived in "update/" (package "novator.zip")
  bool NewUnzip = false;     // a new archive library arrived in "update/" (package "unzip.zip")
};

// Told of each package: its index in the plan's files and how far it is, 0 to 100. Called on the
// thread that applies.
using ApplyProgress = std::function<void(int fileIndex, int percent)>;

// Applies the plan (see above). On failure the installation, its template database and
// "Data/Ver.txt" are as they were, and the downloads stay in "update/".
TApplyOutcome ApplyUpdatePackages(const TApplyPlan& plan, const ApplyProgress& progress = {});

// Unpacks the archive into the target folder through the archive library's export QvUnZip, the
// library loaded by its absolute path. A library or export that cannot be had is a failure.
sys::Status UnzipWithHelperDll(const QString& library, const QString& archive, const QString& second,
                               const QString& target, bool overwrite);

// The version becomes the whole content of the version file (one line).
sys::Status WriteLocalVersion(const QString& versionFile, const QString& version);

// The journal of a commit: each target relative to the installation, its backup's name in
// "update/rollback/" and whether it existed; the folders made for new targets, parents first.
struct TApplyJournal {
  struct Entry {
    QString Target;
    QString Backup;
    bool Existed = false;
  };
  std::vector<Entry> Entries;
  QStringList Folders;
};
QByteArray ApplyJournalBytes(const TApplyJournal& journal);
// Nothing for a text that is no journal of ours, or that names a path outside the installation or
// a backup outside the rollback folder: nothing is moved on its word.
std::optional<TApplyJournal> ParseApplyJournal(const QByteArray& bytes);

// Rolls back what a journal left in the installation lists, then removes the journal; true when there
// was nothing to do or everything went back. A journal that cannot be read is set aside.
bool RollBackPendingApply(const QString& appDir, QString* error = nullptr);

// "DisplayName" = "澄衡一号 版本 " + version and "DisplayVersion" of each installer's uninstall
// entry that exists (entries are never created).
void UpdateUninstallVersion(const QStringList& installerIds, const QString& version);

// The new archive library "update/UnZip.so" replaces the installation's, by rename.
sys::Status ReplaceUnzipLibrary(const QString& appDir);
// The new updater "update/Novator" replaces the program file by rename (mode 0755); no script and
// no shell are involved.
sys::Status ReplaceUpdaterProgram(const QString& appDir);
// Deletes the downloaded packages of the list (all but one named "Novator") and the merged list, and
// what the apply left in "update/" (staging, rollback).
void DeleteAllFile(const QString& appDir, const TUpgradeList& files);

}  // namespace update
