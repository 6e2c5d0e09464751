#pragma once
// The documents of the page 资料管理 (ContractFjList rows of Source 11): folders and files below
// the module's document folder, whose rows name them by Address (the folder names from the top
// joined by "\", for a file the folder path + "\" + name + suffix). A change on disk and the rows
// that describe it end together: the disk step comes first, a replaced or deleted item is moved
// aside inside its folder until the rows are committed, and a failed commit undoes the disk step.
#include <QString>
#include <functional>
#include <stdexcept>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

// A refused or failed document command: the text and kind (ShowMessageBox) to show.
class DocumentError : public std::runtime_error {
 public:
  DocumentError(const QString& text, int kind);
  QString Text() const { return QString::fromUtf8(what()); }
  int Kind() const { return kind_; }

 private:
  int kind_;
};

// Asked before an item at the target is replaced; true to replace.
using TConfirm = std::function<bool(const QString& question)>;

inline constexpr int DocumentSource = 11;

// The module's document folder on disk: annex folder + module folder (no trailing "/").
QString DocumentRoot(const QString& moduleFolder);
// The folder's names from the top joined by "\" (by GUIDB among all rows of the tree dataset).
QString DocumentNodePath(const db::DataSet& tree, const QString& guida);
// The disk path of a folder row: the root + its Address, or + its node path when it has none.
QString DocumentFolderDiskPath(const db::DataSet& tree, const QString& moduleFolder, const QString& guida);

// Creates the disk folder of every live folder row of the tree dataset that has none.
void EnsureDocumentFolders(const db::DataSet& tree, const QString& moduleFolder);

// 新建文件夹: the folder `name` below `parentGuid`, on disk and as a row (applied). Empty name:
// nothing, empty result. Throws DocumentError for a built-in or missing parent, a forbidden
// character, a sibling of the same name in any letter case, an item already on disk, a folder that
// cannot be made, or rows that cannot be written (the new disk folder is then removed).
QString CreateDocumentFolder(db::DataSet& tree, const QString& moduleFolder, const QString& parentGuid,
                             const QString& name);
// 重命名 of a folder: disk folder moved, FjName and the Address of the folder and every row below it
// rewritten. False for an empty or unchanged name or a built-in folder. Throws DocumentError; a
// failed write moves the folder back.
bool RenameDocumentFolder(db::DataSet& tree, const QString& moduleFolder, const QString& guida, const QString& name);
// 删除 of a folder: disk folder and rows together (DeleteAnnexRows). A built-in folder throws
// "不能删除系统默认文件夹！". False when nothing changed.
bool DeleteDocumentFolder(db::DataSet& tree, widgets::TreeList* folderTree, const QString& moduleFolder,
                          const QString& guida);
// 添加文件夹: copies the folder below `parentGuid` with a row per folder and file (applied). An item
// of that name already there (with a row or only on disk) is replaced only when `confirm` agrees.
// Returns the new folder's GUIDA, empty when the user declined. Throws DocumentError.
QString ImportDocumentFolder(db::DataSet& tree, const QString& moduleFolder, const QString& parentGuid,
                             const QString& sourceFolder, const TConfirm& confirm);
// 添加文件: copies the file into the folder; its row (in `list`, the rows of the folder) is added,
// or on replace the row of the same name and suffix edited. False when the user declined.
bool AddDocumentFile(db::DataSet& tree, db::DataSet& list, const QString& moduleFolder, const QString& folderGuid,
                     const QString& sourceFile, const TConfirm& confirm);
// The disk path of a listed row: root + Address.
QString DocumentItemDiskPath(const QString& moduleFolder, const QString& address);
// 删除 of a listed file: removed from disk and its row marked deleted, together.
void DeleteDocumentFile(db::DataSet& list, const QString& moduleFolder, const QString& guida);
// 重命名 of a listed file: the suffix stays; a name that another listed row or a disk item has is
// refused ("文件夹已存在，重命名失败！"). False for an empty or unchanged name.
bool RenameDocumentFile(db::DataSet& list, const QString& moduleFolder, const QString& guida, const QString& name);
// Checks a name typed for a folder or file: trimmed; throws DocumentError for forbidden characters.
QString CheckedDocumentName(const QString& typed);
