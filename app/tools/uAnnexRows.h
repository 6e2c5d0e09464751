#pragma once
// Annex rows of the table ContractFjList: one row per annex folder or file (GUIDA key, GUIDB the
// parent folder row, GUIDD the owner, FJType 0 folder / 1 file, IsDel -1 deleted), in datasets of
// the windows. Values are compared in memory or bound as parameters, never spliced into a filter
// or a statement.
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

// Keys (GUIDA) of the current owner's two root folders, empty when not found.
extern QString AnnexSystemFolderID;
extern QString AnnexUserFolderID;

// Gives an owner without any annex row its root folders, appended to the dataset (cached): the
// system folder unless `skipSystemFolder`, and the user folder; GUIDB and GUIDC empty, GUIDD the
// owner, IsDel 0, FJType 0, AutoID -1, Source. Their keys go to the globals above. A blank owner,
// or one with rows, adds nothing. The dataset's filter and row stay.
void EnsureAnnexRootFolders(db::DataSet& dataSet, const QString& owner, int source, bool skipSystemFolder = false);
// Finds the owner's root folders (FJName, empty GUIDB, GUIDD the owner) among all rows of the
// dataset and keeps their keys in the globals; a missing one empties its key. Filter and row stay.
void LoadAnnexRootFolderIDs(db::DataSet& dataSet, const QString& owner);

// The highest AutoID of the ledgers' annex table (ContractFjList), the counter a new annex row of
// theirs continues from; 0 for an empty table.
int ContractAnnexCounter();
// Writes FJState and FJRemarks of every row the dataset shows to ContractFjList by GUIDA, in one
// project transaction (a pending edit is posted first). False, logged and rolled back, on an error;
// the caller tells the user.
bool SaveAnnexStateRemarks(db::DataSet& dataSet);

// Marks every live row below the owner (by the GUIDB chain, at every depth) deleted (IsDel -1) in
// the annex query, and the same rows (by GUIDA) that the list dataset shows. Both keep their
// filters; the changes stay cached.
void SoftDeleteAnnexTree(db::DataSet& listDataSet, db::DataSet& annexQuery, const QString& owner);
inline void MarkAnnexSubtreeDeleted(db::DataSet& listDataSet, db::DataSet& annexQuery, const QString& owner) {
  SoftDeleteAnnexTree(listDataSet, annexQuery, owner);
}

// A file or folder moved aside beside itself (a hidden name in its folder) until the rows that name
// it are written: renaming proves it can leave its place, and it can come back when the rows cannot
// be written. Nothing happens for a path with nothing on disk.
class AnnexItemAside {
 public:
  // Throws AnnexPathError when the item cannot be moved or a folder's entries cannot be removed.
  explicit AnnexItemAside(const QString& path);
  void PutBack();
  void Remove();
  bool Moved() const { return !aside_.isEmpty(); }

 private:
  QString path_;
  QString aside_;
};

// Deletes an annex folder with its rows. The disk folder is the annex root (a folder inside the
// project's annex folder) + `folderPath`, or + the tree's focused path when that is blank; every
// part must be a single name. The folder row (`folderGuid`) and every row below it in
// ContractFjList of the source are marked deleted in the annex dataset and the table, and the
// dataset moves to a neighbour of the folder among the owner's children (the one before it, else
// the one after it, else the owner). The folder is first moved aside inside the annex folder; the
// rows are written in the project transaction; it is deleted once that transaction has committed
// and put back when it rolls back, so a folder that cannot be removed changes no row and rows that
// cannot be written keep their folder. False, after "文件夹删除失败！", when the folder stays.
bool DeleteAnnexRows(db::DataSet& annexDataSet, widgets::TreeList* folderTree, const QString& annexRoot, int source,
                     const QString& folderPath, const QString& owner, const QString& folderGuid);

// A file name not used yet: `fileName` when no row of the dataset (all rows, whatever its filter)
// has ownerField = ownerValue and nameField = fileName (and folderField = folderValue when a folder
// field is given); otherwise the name with "(2)", "(3)" ... before its extension, the first that
// no such row has. A name for which `alsoTaken` (when given) is true counts as used as well. The
// dataset's filter and row stay.
QString MakeUniqueAnnexName(db::DataSet& dataSet, const QString& ownerField, const QString& nameField,
                            const QString& folderValue, const QString& folderField, const QString& fileName,
                            const QVariant& ownerValue,
                            const std::function<bool(const QString& name)>& alsoTaken = {});
// `fileName`, else the name with "(2)", "(3)" ... before its extension: the first that is not taken.
QString FirstFreeAnnexName(const QString& fileName, const std::function<bool(const QString& name)>& taken);
inline QString UniqueAnnexName(db::DataSet& dataSet, const QString& ownerField, const QString& nameField,
                               const QString& folderValue, const QString& folderField, const QString& fileName,
                               const QVariant& ownerValue) {
  return MakeUniqueAnnexName(dataSet, ownerField, nameField, folderValue, folderField, fileName, ownerValue);
}
inline QString BuildWhere(db::DataSet& dataSet, const QString& ownerField, const QString& nameField,
                          const QString& folderValue, const QString& folderField, const QString& fileName,
                          const QVariant& ownerValue) {
  return MakeUniqueAnnexName(dataSet, ownerField, nameField, folderValue, folderField, fileName, ownerValue);
}
// The same among all live annex rows of the contract, visa and correspondence ledgers (Source 3, 4
// and 6) of the project. Database errors propagate.
QString MakeUniqueProjectAnnexName(const QString& ownerField, const QString& nameField, const QVariant& ownerValue,
                                   const QString& fileName);
inline QString SelectAnnexRows(const QString& ownerField, const QString& nameField, const QVariant& ownerValue,
                               const QString& fileName) {
  return MakeUniqueProjectAnnexName(ownerField, nameField, ownerValue, fileName);
}

// After a document folder was renamed from `oldRoot` to `newRoot`: every document row (Source 11)
// whose Address is the old root or lies below it gets the new root in its place, in the table (in
// the project transaction) and then in the dataset's row of the same GUIDA. A sibling whose name
// merely begins with the old name is left alone. False, logged and rolled back, on an error.
bool UpdateAnnexAddresses(db::DataSet& dataSet, const QString& oldRoot, const QString& newRoot);
