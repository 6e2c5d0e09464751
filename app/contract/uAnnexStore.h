#pragma once
// The annex rows of an owner (contract, visa, letter, measurement node) and their files: adding
// files and folders to the user folder, marking rows deleted, exporting. Every disk path comes
// from the annex path routines, so a stored name or Address that would lead outside the project's
// annex folder throws AnnexPathError before anything is touched.
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
}

// One row of ContractFjList as the annex window reads it.
struct TAnnexRow {
  QString guida, guidb, guidc, guidd, name, newName, suffix, address;
  int source = 0, fjType = 0, fyid = 0, method = 0, isDefault = 0, isDel = 0;
  bool valid = false;
};
TAnnexRow ReadAnnexRow(const db::DataSet& dataSet, int row);
TAnnexRow CurrentAnnexRow(const db::DataSet& dataSet);
// The row with that GUIDA among all rows (filter aside); invalid when none.
TAnnexRow FindAnnexRow(const db::DataSet& dataSet, const QString& guida);

// Where an owner's annexes live: the owner kind, the module folder ("台账管理" ...) and the owner.
struct TAnnexPlace {
  int source = 0;
  QString moduleFolder;
  QString owner;
  // The relative folder of the owner's user folder: module folder + "\用户文件夹\".
  QString UserRelativeRoot() const;
};

// A stored Address must be relative: one that starts at a root ("/", "\", "C:") throws
// AnnexPathError, as a ".." part does in the path routines.
void CheckRelativeAddress(const QString& address);
// The disk path of a row's file or folder: the annex folder + Address + FjName (FjNewName for
// Source 7); a root folder row (no Address) is the module folder's "系统文件夹" or "用户文件夹".
QString AnnexItemPath(const TAnnexPlace& place, const TAnnexRow& row);
// A folder row's own relative path (Address + FjName + "\"); a root folder's is module folder +
// its name + "\".
QString AnnexFolderRelativePath(const TAnnexPlace& place, const TAnnexRow& row);

// Whether the row lies below (or is) the user folder, walking GUIDB upward.
bool IsUnderAnnexFolder(const db::DataSet& dataSet, const QString& guida, const QString& folderGuid);

// The name of a file one owner's row takes into its module's system folder (ModuleSystemFolder),
// which the files of every owner share: the file's name, else with "(2)", "(3)" ... before its
// extension, the first that no row of the owner in the dataset (ownerField = owner, filter aside)
// gives as FJName and that nothing in the folder holds.
QString UniqueSystemFolderAnnexName(db::DataSet& annexes, const QString& ownerField, const QVariant& owner,
                                    const QString& fileName, const QString& moduleName);

// Copies the file into the relative folder under a name that no row of the Source with that
// Address has and that is free on disk ("a.txt", "a(2).txt" ...), and appends its row (cached,
// the host saves it): AutoID ++autoId, GUIDB the folder row, GUIDD the owner, FjName and FjNewName
// the stored name. Returns the new GUIDA; throws AnnexPathError, or std::runtime_error when the
// copy fails (then no row and no file).
QString AddAnnexFile(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                     const QString& folderGuid, const QString& sourceFile, int& autoId, bool showProgress = false);
// The live folder row named `name` directly in the folder; empty when none.
QString FindAnnexChildFolder(const db::DataSet& dataSet, const QString& folderGuid, const QString& name);
// Appends the folder's row and imports its files and sub-folders (those not starting with ".")
// below the relative folder, one level per folder, as AddAnnexFile does. Returns the new folder's
// GUIDA. Throws as AddAnnexFile; rows and files already added stay for the caller to drop.
QString ImportAnnexFolder(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                          const QString& folderGuid, const QString& sourceFolder, int& autoId);

// Marks the row (unless it is the user folder) and every row below it deleted and applies the
// dataset's cached updates in the project transaction. Files stay on disk. False (rolled back,
// logged) on an error.
bool DeleteAnnexNode(db::DataSet& dataSet, const QString& guida, const QString& userFolderGuid);
// Whether the folder has live rows directly below it.
bool HasLiveChildren(const db::DataSet& dataSet, const QString& guida);

// Copies the owner's rows below the folder into `target` (created): files that exist are copied
// (over an old copy), a file missing on disk is skipped, a failed copy is logged "附件拷贝失败："
// + path and the export goes on. `recursive` off takes the folder's own files only. `step` runs
// once per row. False when a folder could not be made or a file could not be copied.
bool ExportAnnexRows(const db::DataSet& dataSet, const TAnnexPlace& place, const QString& folderGuid,
                    const QString& target, bool recursive, const std::function<void()>& step = {});
// The refusal of an export or save-as whose target is its source, lies inside it or holds it (the
// replaced target would take the source with it); empty when the two lie apart.
QString ExportOverlapRefusal(const QString& source, const QString& target);
// Rows below the folder (all depths), for the progress window.
int CountAnnexRows(const db::DataSet& dataSet, const QString& folderGuid);
