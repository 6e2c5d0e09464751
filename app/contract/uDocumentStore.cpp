/*
 * Keeps the project's document folders and files on disk in step with their rows in
 * ContractFjList. Creating, renaming, importing and adding first check names and paths, then
 * change the disk and write the rows in the project transaction. WriteRows ties the two together:
 * its callback hears whether the rows were committed, and finishes or undoes the disk step. Items
 * being replaced or deleted are first set aside, so they can be put back if the rows fail.
 * Deleting a row means setting IsDel to -1, and refusals and failures reach the caller as
 * DocumentError with a text and a message kind.
 */
#include "app/contract/uDocumentStore.h"

#include "app/contract/uAnnexKind.h"
#include "app/contract/uAnnexStore.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uTableJson.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>

DocumentError::DocumentError(const QString& text, int kind) : std::runtime_error(text.toStdString()), kind_(kind) {}

namespace {

// These must equal the document window's constants of the same names, because it passes the
// error's kind straight on to its message box.
constexpr int kWarning = 4;
constexpr int kError = 3;

// Local time as text, such as "2024-03-05 14:07:09"; it carries no time zone.
QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A field the dataset lacks is skipped without an error, so the same code can fill lists with
// different columns. A misspelt field name would therefore go unnoticed.
void SetValue(db::DataSet& dataSet, const char* field, const QVariant& value) {
  if (db::Field* f = dataSet.FindField(QString::fromLatin1(field))) f->SetValue(value);
}

// Paths from rows are checked by the annex path routines; their refusal becomes the command's.
template <typename F>
auto Checked(F&& build) -> decltype(build()) {
  // Only the path refusal is translated; other exceptions pass through unchanged.
  try {
    return build();
  } catch (const AnnexPathError& error) {
    throw DocumentError(error.Message(), kError);
  }
}

// Runs the row work in the project transaction. `afterEnd` learns whether the rows went in (for a
// participant: once its owner has ended), so the disk step is finished or undone with them.
bool WriteRows(const QString& routine, const std::function<void()>& work,
               const std::function<void(bool committed)>& afterEnd, QString& error) {
  bool owner = false;
  BeginProjectTransaction(owner);
  int code = 0;
  // Exceptions from the work stop here and become code -1, so the transaction is ended on every
  // route. Work can therefore throw to ask for a rollback, and the text comes back through
  // `error`.
  try {
    work();
  } catch (const std::exception& e) {
    code = -1;
    error = QString::fromUtf8(e.what());
    WriteLog(routine, error);
  }
  // Registered before the transaction ends, and also when the work failed, so that the disk step
  // is undone in that case too. For a participant it may run after the command has returned, which
  // is why callers capture by value.
  AfterProjectTransaction(afterEnd);
  try {
    EndProjectTransaction(owner, code);
  } catch (const std::exception& e) {
    // A failure while ending counts like a failure of the work: the caller gets false and must
    // drop its cached changes.
    code = -1;
    error = QString::fromUtf8(e.what());
    WriteLog(routine, error);
  }
  return code == 0;
}

// The dataset's cached changes dropped after rows could not be written.
void DropChanges(db::DataSet& dataSet) {
  try {
    // A row still being edited is cancelled first; CancelUpdates then drops what was already
    // posted to the cache. Errors are merely logged, so the caller can still throw its own.
    if (dataSet.State() != db::DataSetState::Browse && dataSet.Active()) dataSet.Cancel();
    dataSet.CancelUpdates();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("DropChanges"), QString::fromUtf8(e.what()));
  }
}

// Values 1 and 2 protect a folder from new content and from renaming. DeleteDocumentFolder has its
// own, wider test and refuses any value above 0.
bool IsBuiltIn(const TAnnexRow& row) { return row.isDefault == 1 || row.isDefault == 2; }

// Live folder rows directly below the parent whose name matches in any letter case.
bool SiblingNamed(const db::DataSet& tree, const QString& parentGuid, const QString& name, const QString& except) {
  // Rows are read by number on a const dataset, so the list's current row stays where it is.
  const int a = tree.FieldIndex(QStringLiteral("GUIDA")), b = tree.FieldIndex(QStringLiteral("GUIDB")),
            n = tree.FieldIndex(QStringLiteral("FjName")), d = tree.FieldIndex(QStringLiteral("IsDel"));
  for (int row = 0; row < tree.RecordCount(); ++row) {
    if (db::ValueToText(tree.RowValue(row, b)) != parentGuid) continue;
    // Leaves out the folder being renamed, so it does not clash with itself when just the letter
    // case changes.
    if (db::ValueToText(tree.RowValue(row, a)) == except) continue;
    // Deleted rows do not block a name. A list without an IsDel column has every row treated as
    // live.
    if (d >= 0 && tree.RowValue(row, d).toInt() < 0) continue;
    if (db::ValueToText(tree.RowValue(row, n)).toUpper() == name.toUpper()) return true;
  }
  return false;
}

// Addresses are relative and use backslashes: "A\B" and "c.pdf" give "A\B\c.pdf". An empty folder
// adds no leading backslash.
QString JoinAddress(const QString& folder, const QString& name) {
  return folder.isEmpty() ? name : folder + QLatin1Char('\\') + name;
}

}  // namespace

// Returns the trimmed name, or throws a warning. An empty result is not an error here; the callers
// take it as nothing to do.
QString CheckedDocumentName(const QString& typed) {
  if (HasForbiddenNameChar(typed)) throw DocumentError(ForbiddenNameMessage(), kWarning);
  const QString name = typed.trimmed();
  // Tested after trimming, so " .. " is caught as well. Either name would be a step in a path and
  // not a folder of its own.
  if (name == QLatin1String(".") || name == QLatin1String("..")) throw DocumentError(ForbiddenNameMessage(), kWarning);
  return name;
}

// Trailing slashes are cut from the result, so a relative address can be joined to it without
// doubling the separator.
QString DocumentRoot(const QString& moduleFolder) {
  QString root = AnnexSubPath(moduleFolder + QLatin1Char('/'));
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root;
}

// Climbs from the folder to the top through GUIDB and puts each name in front: C below B below A
// gives "A\B\C". An unknown key gives an empty text.
QString DocumentNodePath(const db::DataSet& tree, const QString& guida) {
  QStringList names;
  QSet<QString> seen;
  QString key = guida;
  // Remembering the visited keys ends the walk when rows point at each other in a circle; a
  // missing parent ends it too, with the names found so far.
  while (!key.isEmpty() && !seen.contains(key)) {
    seen.insert(key);
    const TAnnexRow row = FindAnnexRow(tree, key);
    if (!row.valid) break;
    names.prepend(row.name);
    key = row.guidb;
  }
  return names.join(QLatin1Char('\\'));
}

QString DocumentFolderDiskPath(const db::DataSet& tree, const QString& moduleFolder, const QString& guida) {
  const TAnnexRow row = FindAnnexRow(tree, guida);
  // The stored address wins; rows without one get their path from the folder names above them.
  const QString relative = row.address.isEmpty() ? DocumentNodePath(tree, guida) : row.address;
  // The address comes from table data, so it is checked before being joined to the root. A refusal
  // leaves as AnnexPathError, which callers must catch or wrap in Checked.
  CheckRelativeAddress(relative);
  return AnnexDiskPath(relative, DocumentRoot(moduleFolder));
}

QString DocumentItemDiskPath(const QString& moduleFolder, const QString& address) {
  CheckRelativeAddress(address);
  return AnnexDiskPath(address, DocumentRoot(moduleFolder));
}

// Creates the missing disk folders for the live folder rows. Folders already there are left as
// they are, so it can be run repeatedly.
void EnsureDocumentFolders(const db::DataSet& tree, const QString& moduleFolder) {
  QStringList keys;
  const int a = tree.FieldIndex(QStringLiteral("GUIDA"));
  for (int row = 0; row < tree.RecordCount(); ++row) {
    const TAnnexRow item = ReadAnnexRow(tree, row);
    if (item.fjType == 0 && item.isDel >= 0) keys << db::ValueToText(tree.RowValue(row, a));
  }
  for (const QString& key : keys) {
    // Caught per folder, so one bad address is logged and the remaining folders are still made.
    try {
      QDir().mkpath(DocumentFolderDiskPath(tree, moduleFolder, key));
    } catch (const AnnexPathError& error) {
      WriteLog(QStringLiteral("TfmContractFJ.FormShow"), error.Message());
    }
  }
}

// Returns the new folder's key, or an empty text when the typed name is blank. The disk folder is
// made before the row, and the callback removes it again if the row is not committed.
QString CreateDocumentFolder(db::DataSet& tree, const QString& moduleFolder, const QString& parentGuid,
                             const QString& typed) {
  const TAnnexRow parent = FindAnnexRow(tree, parentGuid);
  if (IsBuiltIn(parent)) throw DocumentError(QStringLiteral("当前所选节点是系统默认文件夹，不能新建文件夹！"), kWarning);
  // A folder always needs an existing parent, so none can be created at the top level by this
  // route.
  if (parentGuid.isEmpty() || !parent.valid) throw DocumentError(QStringLiteral("请选择某一项菜单进行增加！"), kWarning);
  const QString name = CheckedDocumentName(typed);
  if (name.isEmpty()) return {};
  if (SiblingNamed(tree, parentGuid, name, QString())) throw DocumentError(QStringLiteral("当前文件夹已存在！"), kWarning);
  const QString address = JoinAddress(DocumentNodePath(tree, parentGuid), name);
  const QString disk = Checked([&] { return DocumentItemDiskPath(moduleFolder, address); });
  // The list may not know of an item lying on disk. The link test is separate because exists()
  // follows links and is false for one whose target is gone.
  if (QFileInfo::exists(disk) || QFileInfo(disk).isSymLink()) throw DocumentError(QStringLiteral("文件夹已存在！"), kWarning);
  if (!QDir().mkpath(disk))
    throw DocumentError(QStringLiteral("文件夹创建失败！") + disk + QLatin1Char('\n'), kError);
  const QString guid = NewGUIDString();
  QString error;
  const bool written = WriteRows(
      QStringLiteral("TfmContractFJ.BtnZLGLAClick"),
      [&] {
        tree.Append();
        SetValue(tree, "GUIDA", guid);
        SetValue(tree, "GUIDB", parentGuid);
        SetValue(tree, "FjName", name);
        SetValue(tree, "FjDate", Now());
        SetValue(tree, "Source", DocumentSource);
        SetValue(tree, "Address", address);
        SetValue(tree, "FJType", 0);
        SetValue(tree, "IsDel", 0);
        SetValue(tree, "IsDefault", 0);
        tree.Post();
        tree.ApplyUpdates();
      },
      [disk](bool committed) {
        // Removing the whole folder is acceptable because the check above found nothing at this
        // path, so it was made by this command.
        if (!committed) QDir(disk).removeRecursively();
      },
      error);
  if (!written) {
    // The appended row is still in the list's memory; without this the tree would keep a folder
    // that is neither on disk nor in the table.
    DropChanges(tree);
    throw DocumentError(QStringLiteral("文件夹创建失败！") + error + QLatin1Char('\n'), kError);
  }
  return guid;
}

// Returns false when there is nothing to do: row not found, built-in folder, blank or unchanged
// name. True means disk and rows were both changed; conflicts and failures throw.
bool RenameDocumentFolder(db::DataSet& tree, const QString& moduleFolder, const QString& guida, const QString& typed) {
  const TAnnexRow row = FindAnnexRow(tree, guida);
  if (!row.valid || IsBuiltIn(row)) return false;
  const QString name = CheckedDocumentName(typed);
  if (name.isEmpty() || name == row.name) return false;
  if (SiblingNamed(tree, row.guidb, name, guida))
    throw DocumentError(QStringLiteral("文件夹已存在，重命名失败！"), kWarning);
  const QString oldAddress = row.address.isEmpty() ? DocumentNodePath(tree, guida) : row.address;
  // Built from the parent's path and the new name: "A\Old" renamed to "New" becomes "A\New".
  const QString newAddress = JoinAddress(DocumentNodePath(tree, row.guidb), name);
  const QString from = Checked([&] { return DocumentItemDiskPath(moduleFolder, oldAddress); });
  const QString to = Checked([&] { return DocumentItemDiskPath(moduleFolder, newAddress); });
  if (!QFileInfo(from).isDir()) throw DocumentError(QStringLiteral("文件夹不存在！"), kWarning);
  // An item without a row at the new place is someone's too: never overwritten.
  if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
    throw DocumentError(QStringLiteral("文件夹已存在，重命名失败！"), kWarning);
  // The disk goes first, since it is the step most open to outside hindrance such as a file in
  // use. If it fails, no row has been touched.
  if (!QDir().rename(from, to)) throw DocumentError(QStringLiteral("文件重命名失败！"), kWarning);
  QString error;
  const bool written = WriteRows(
      QStringLiteral("TfmContractFJ.nBtnReNameClick"),
      [&] {
        // Thrown inside the work, so it does not reach the user as it stands: WriteRows catches
        // it, and the command ends with its general rename message.
        if (!tree.Locate(QStringLiteral("GUIDA"), guida)) throw DocumentError(QStringLiteral("文件夹不存在！"), kWarning);
        tree.Edit();
        SetValue(tree, "FjName", name);
        SetValue(tree, "Address", newAddress);
        tree.Post();
        tree.ApplyUpdates();
        // Rows below the folder carry its path in their own addresses: "A\Old\x.pdf" has to become
        // "A\New\x.pdf", or the file would no longer be found. A failure here rolls back the
        // rename.
        if (!UpdateAnnexAddresses(tree, oldAddress, newAddress)) throw std::runtime_error("UpdateAnnexAddresses");
      },
      [from, to](bool committed) {
        // Moves the folder back to its old name. If that fails, it can just be logged, as the
        // command may already have ended.
        if (!committed && !QDir().rename(to, from))
          WriteLog(QStringLiteral("TfmContractFJ.nBtnReNameClick"), QStringLiteral("文件夹未能移回：%1").arg(from));
      },
      error);
  if (!written) {
    DropChanges(tree);
    throw DocumentError(QStringLiteral("文件重命名失败！"), kWarning);
  }
  return true;
}

// Checks the row and leaves rows, tree and disk to the shared annex deletion. False means the key
// was not found or that routine reported failure.
bool DeleteDocumentFolder(db::DataSet& tree, widgets::TreeList* folderTree, const QString& moduleFolder,
                          const QString& guida) {
  const TAnnexRow row = FindAnnexRow(tree, guida);
  if (!row.valid) return false;
  if (row.isDefault > 0) throw DocumentError(QStringLiteral("不能删除系统默认文件夹！"), kWarning);
  const QString address = row.address.isEmpty() ? DocumentNodePath(tree, guida) : row.address;
  return DeleteAnnexRows(tree, folderTree, DocumentRoot(moduleFolder), DocumentSource, address, row.guidb, guida);
}

namespace {

// Copies the folder's files and sub-folders (not starting with ".") to the target, appending a row
// for each below the folder row: folders to the folder list, files to their own rows.
void CopyDocumentTree(db::DataSet& tree, db::DataSet& files, const QDir& source, const QString& target,
                      const QString& address, const QString& folderGuid, int& autoId) {
  // Failures are thrown as plain runtime errors: the caller runs this inside WriteRows, which
  // rolls the rows back and has the partial copy removed.
  if (!QDir().mkpath(target)) throw std::runtime_error(QStringLiteral("文件夹创建失败：%1").arg(target).toStdString());
  // Hidden and system files are copied too, unlike sub-folders whose names start with a dot.
  for (const QFileInfo& file : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    const QString copy = target + QLatin1Char('/') + file.fileName();
    if (!QFile::copy(file.filePath(), copy))
      throw std::runtime_error(QStringLiteral("附件拷贝失败：%1").arg(file.filePath()).toStdString());
    files.Append();
    // The counter is passed by reference through the recursion, so numbers go on from one folder
    // to the next: from 100, the first file gets 101 wherever it lies.
    SetValue(files, "AutoID", ++autoId);
    SetValue(files, "GUIDA", NewGUIDString());
    SetValue(files, "GUIDB", folderGuid);
    // Splits at the last dot: "plan.v2.pdf" is stored as name "plan.v2" and suffix ".pdf". A file
    // without a suffix gets an empty one, without the dot.
    SetValue(files, "FjName", file.completeBaseName());
    SetValue(files, "FjSuffix", file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix());
    SetValue(files, "FJSize", FormatFileSize(copy));
    SetValue(files, "FjDate", Now());
    SetValue(files, "Source", DocumentSource);
    SetValue(files, "Address", JoinAddress(address, file.fileName()));
    SetValue(files, "IsDel", 0);
    SetValue(files, "FJType", 1);
    files.Post();
  }
  for (const QFileInfo& sub : source.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (sub.fileName().startsWith(QLatin1Char('.'))) continue;
    // The key is made before the row because the recursive call needs it as the parent key of what
    // lies inside.
    const QString guid = NewGUIDString();
    const QString subAddress = JoinAddress(address, sub.fileName());
    tree.Append();
    SetValue(tree, "AutoID", -1);
    SetValue(tree, "GUIDA", guid);
    SetValue(tree, "GUIDB", folderGuid);
    SetValue(tree, "FjName", sub.fileName());
    SetValue(tree, "FjDate", Now());
    SetValue(tree, "Source", DocumentSource);
    SetValue(tree, "Address", subAddress);
    SetValue(tree, "IsDel", 0);
    SetValue(tree, "FJType", 0);
    tree.Post();
    CopyDocumentTree(tree, files, QDir(sub.filePath()), target + QLatin1Char('/') + sub.fileName(), subAddress, guid,
                     autoId);
  }
}

// Marks the folder row and every row below it (files included, which the folder list may not
// hold) deleted, in the table and in the list.
void MarkDocumentSubtreeDeleted(db::DataSet& tree, const QString& guida) {
  // Uses its own query over the document rows, because the folder list holds no files and marking
  // through it alone would leave them live.
  db::Query rows(&dmData().ConJS);
  rows.SetSQL(QStringLiteral("Select SID,GUIDA,GUIDB,IsDel,FJType From ContractFjList Where Source = :source"));
  rows.SetParam(QStringLiteral("source"), DocumentSource);
  rows.Open();
  if (rows.Locate(QStringLiteral("GUIDA"), guida)) {
    rows.Edit();
    rows.FieldByName(QStringLiteral("IsDel")).SetValue(-1);
    rows.Post();
  }
  // The same mark goes into the list in memory, so the tree does not go on showing the replaced
  // folder as live.
  if (tree.Locate(QStringLiteral("GUIDA"), guida)) {
    tree.Edit();
    tree.FieldByName(QStringLiteral("IsDel")).SetValue(-1);
    tree.Post();
  }
  // Receives both datasets and the top key to carry the mark down to the descendants. Here just
  // the query is written; the list's changes wait for the importer's ApplyUpdates.
  SoftDeleteAnnexTree(tree, rows, guida);
  rows.ApplyUpdates();
}

}  // namespace

// Copies a folder from disk below the given one and returns its new key. An empty text means no
// valid parent or a declined replacement; errors are thrown.
QString ImportDocumentFolder(db::DataSet& tree, const QString& moduleFolder, const QString& parentGuid,
                             const QString& sourceFolder, const TConfirm& confirm) {
  const TAnnexRow parent = FindAnnexRow(tree, parentGuid);
  if (IsBuiltIn(parent)) throw DocumentError(QStringLiteral("当前所选节点是系统默认文件夹，不能添加文件夹！"), kWarning);
  if (parentGuid.isEmpty() || !parent.valid) return {};
  const QFileInfo source(sourceFolder);
  const QString name = source.fileName();
  if (!source.isDir() || !IsSingleAnnexName(name)) throw DocumentError(QStringLiteral("文件夹不存在！"), kWarning);
  const QString address = JoinAddress(DocumentNodePath(tree, parentGuid), name);
  const QString target = Checked([&] { return DocumentItemDiskPath(moduleFolder, address); });
  // Refuses to import a folder onto or into itself, where setting the target aside or copying
  // would disturb the source. The added slash keeps neighbours apart: a source ending in "/A"
  // matches a target in "/A/B" but not in "/A1".
  if (IsInsideAnnexFolder(sourceFolder) &&
      (QFileInfo(target).canonicalFilePath() == source.canonicalFilePath() ||
       target.startsWith(source.canonicalFilePath() + QLatin1Char('/'))))
    throw DocumentError(QStringLiteral("文件夹已存在！"), kWarning);
  QString oldGuid;
  {
    const int a = tree.FieldIndex(QStringLiteral("GUIDA"));
    for (int row = 0; row < tree.RecordCount(); ++row) {
      const TAnnexRow item = ReadAnnexRow(tree, row);
      // An earlier import is recognised by address or by name, so a row whose stored address
      // differs still counts as the one to replace.
      if (item.guidb == parentGuid && item.isDel >= 0 && item.fjType == 0 &&
          (item.address == address || item.name == name))
        oldGuid = db::ValueToText(tree.RowValue(row, a));
    }
  }
  const bool onDisk = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
  // Without a confirm callback the answer counts as no, so nothing is replaced unasked.
  if ((!oldGuid.isEmpty() || onDisk) && !(confirm && confirm(QStringLiteral("当前节点此文件已存在，是否替换？"))))
    return {};
  // Shared ownership, because the callback keeps the set-aside item until the transaction ends,
  // possibly after this function has returned.
  std::shared_ptr<AnnexItemAside> aside;
  try {
    aside = std::make_shared<AnnexItemAside>(target);
  } catch (const AnnexPathError&) {
    throw DocumentError(QStringLiteral("替换失败。文件可能被占用！"), kError);
  }
  const QString guid = NewGUIDString();
  int autoId = GetMaxAutoID(QStringLiteral("ContractFjList"));
  db::Query files(&dmData().ConJS);
  QString error;
  const bool written = WriteRows(
      QStringLiteral("TfmContractFJ.RecAddFolder_ZLGL"),
      [&] {
        // The old rows are marked inside the same transaction that adds the new ones, so a failure
        // brings the old folder back in the table as well.
        if (!oldGuid.isEmpty()) MarkDocumentSubtreeDeleted(tree, oldGuid);
        tree.Append();
        SetValue(tree, "AutoID", -1);
        SetValue(tree, "GUIDA", guid);
        SetValue(tree, "GUIDB", parentGuid);
        SetValue(tree, "FjName", name);
        SetValue(tree, "FjDate", Now());
        SetValue(tree, "Source", DocumentSource);
        SetValue(tree, "Address", address);
        SetValue(tree, "IsDel", 0);
        SetValue(tree, "FJType", 0);
        SetValue(tree, "IsDefault", 0);
        tree.Post();
        files.SetSQL(QStringLiteral("Select * From ContractFjList Where SID = -1"));
        files.Open();
        CopyDocumentTree(tree, files, QDir(source.filePath()), target, address, guid, autoId);
        // Nothing is written before the whole copy has succeeded. Folder rows go in ahead of the
        // file rows that name them as parent.
        tree.ApplyUpdates();
        files.ApplyUpdates();
      },
      [aside, target](bool committed) {
        if (committed) {
          aside->Remove();
        } else {
          // The partial copy has to go first, since the old folder returns to the same path.
          QDir(target).removeRecursively();
          aside->PutBack();
        }
      },
      error);
  if (!written) {
    DropChanges(tree);
    throw DocumentError(QStringLiteral("添加文件夹失败！") + error, kError);
  }
  return guid;
}

// Copies one file into a folder and adds or updates its row. False means an unknown folder or a
// declined replacement.
bool AddDocumentFile(db::DataSet& tree, db::DataSet& list, const QString& moduleFolder, const QString& folderGuid,
                     const QString& sourceFile, const TConfirm& confirm) {
  const TAnnexRow folder = FindAnnexRow(tree, folderGuid);
  if (IsBuiltIn(folder)) throw DocumentError(QStringLiteral("当前所选节点是系统默认文件夹，不能添加文件！"), kWarning);
  if (!folder.valid) return false;
  const QFileInfo source(sourceFile);
  if (!source.isFile()) throw DocumentError(QStringLiteral("文件不存在！"), kWarning);
  const QString fileName = source.fileName();
  const QString address = JoinAddress(DocumentNodePath(tree, folderGuid), fileName);
  const QString target = Checked([&] { return DocumentItemDiskPath(moduleFolder, address); });
  const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
  const QString baseName = source.completeBaseName();
  const bool onDisk = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
  if (onDisk && !(confirm && confirm(QStringLiteral("当前节点此文件已存在，是否替换？")))) return false;
  std::shared_ptr<AnnexItemAside> aside;
  try {
    aside = std::make_shared<AnnexItemAside>(target);
  } catch (const AnnexPathError&) {
    throw DocumentError(QStringLiteral("替换失败。文件可能被占用！"), kError);
  }
  QDir().mkpath(QFileInfo(target).absolutePath());
  // This copy happens before WriteRows, so no callback exists yet and a failure is undone by hand:
  // partial file away first, then the old one back.
  if (!CopyFileWithProgress(sourceFile, target, false)) {
    QFile::remove(target);
    aside->PutBack();
    throw DocumentError(QStringLiteral("添加文件失败！"), kError);
  }
  QString error;
  const bool written = WriteRows(
      QStringLiteral("TfmContractFJ.AddFile_ZLGL"),
      [&] {
        int existing = -1;
        for (int row = 0; row < list.RecordCount(); ++row) {
          const TAnnexRow item = ReadAnnexRow(list, row);
          // Replacing a file reuses its row and so keeps its key. The suffix is compared without
          // case, the name exactly, so "plan.PDF" takes over the row of "plan.pdf".
          if (item.fjType == 1 && item.guidb == folderGuid && item.name == baseName &&
              item.suffix.compare(suffix, Qt::CaseInsensitive) == 0)
            existing = row;
        }
        if (existing >= 0) {
          // Record numbers start at 1 and the loop index at 0, so index 4 is record 5.
          list.SetRecNo(existing + 1);
          list.Edit();
        } else {
          list.Append();
          SetValue(list, "GUIDA", NewGUIDString());
          SetValue(list, "GUIDB", folderGuid);
        }
        SetValue(list, "FJName", baseName);
        SetValue(list, "FjSuffix", suffix);
        SetValue(list, "FJSize", FormatFileSize(target));
        SetValue(list, "FjDate", Now());
        SetValue(list, "Source", DocumentSource);
        SetValue(list, "Address", address);
        // Also brings back a matching row that was marked deleted, as the search above does not
        // look at IsDel.
        SetValue(list, "IsDel", 0);
        SetValue(list, "FJType", 1);
        list.Post();
        list.ApplyUpdates();
      },
      [aside, target](bool committed) {
        if (committed) {
          aside->Remove();
        } else {
          QFile::remove(target);
          aside->PutBack();
        }
      },
      error);
  if (!written) {
    DropChanges(list);
    throw DocumentError(QStringLiteral("添加文件失败！") + error, kError);
  }
  return true;
}

// Sets the file aside, marks its row deleted, and removes the file for good once the rows are
// committed. An unknown key does nothing.
void DeleteDocumentFile(db::DataSet& list, const QString& moduleFolder, const QString& guida) {
  const TAnnexRow row = FindAnnexRow(list, guida);
  if (!row.valid) return;
  const QString path = Checked([&] { return DocumentItemDiskPath(moduleFolder, row.address); });
  std::shared_ptr<AnnexItemAside> aside;
  try {
    aside = std::make_shared<AnnexItemAside>(path);
  } catch (const AnnexPathError&) {
    throw DocumentError(QStringLiteral("文件删除失败！"), kError);
  }
  QString error;
  const bool written = WriteRows(
      QStringLiteral("TfmDataMgMain.nBtnDeleteClick"),
      [&] {
        // The table is written through a query of its own, picked by key, instead of through the
        // grid's list.
        db::Query rows(&dmData().ConJS);
        rows.SetSQL(QStringLiteral("Select * From ContractFjList where GUIDA = :guid"));
        rows.SetParam(QStringLiteral("guid"), guida);
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next()) {
          rows.Edit();
          rows.FieldByName(QStringLiteral("IsDel")).SetValue(-1);
          rows.Post();
        }
        rows.ApplyUpdates();
        if (list.Locate(QStringLiteral("GUIDA"), guida)) {
          list.Edit();
          SetValue(list, "IsDel", -1);
          list.Post();
          // The mark is already in the table through `rows`, so the list's copy of it is settled
          // with CommitUpdates and not sent again with ApplyUpdates.
          list.CommitUpdates();
        }
      },
      [aside](bool committed) {
        if (committed)
          aside->Remove();
        else
          aside->PutBack();
      },
      error);
  if (!written) {
    DropChanges(list);
    throw DocumentError(QStringLiteral("文件删除失败！"), kError);
  }
}

// Renames an item of the listed folder on disk and in its row, keeping the suffix. False means
// nothing to do, as with folders.
bool RenameDocumentFile(db::DataSet& list, const QString& moduleFolder, const QString& guida, const QString& typed) {
  const TAnnexRow row = FindAnnexRow(list, guida);
  if (!row.valid || IsBuiltIn(row)) return false;
  const QString name = CheckedDocumentName(typed);
  if (name.isEmpty() || name == row.name) return false;
  // Compares name and suffix together without case: "plan.pdf" clashes with "PLAN.PDF" but can
  // stand beside "plan.dwg".
  const QString wanted = (name + row.suffix).toUpper();
  for (int r = 0; r < list.RecordCount(); ++r) {
    const TAnnexRow other = ReadAnnexRow(list, r);
    if (other.guida != guida && other.isDel >= 0 && (other.name + other.suffix).toUpper() == wanted)
      throw DocumentError(QStringLiteral("文件夹已存在，重命名失败！"), kWarning);
  }
  const QString folderPart = ExtractFolderPart(row.address);
  // The folder part keeps its closing separator, so the name follows directly: "A\B\" with "new"
  // and ".pdf" gives "A\B\new.pdf".
  const QString newAddress = folderPart + name + row.suffix;
  const QString from = Checked([&] { return DocumentItemDiskPath(moduleFolder, row.address); });
  const QString to = Checked([&] { return DocumentItemDiskPath(moduleFolder, newAddress); });
  if (!QFileInfo::exists(from)) throw DocumentError(QStringLiteral("文件重命名失败！"), kError);
  if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
    throw DocumentError(QStringLiteral("文件夹已存在，重命名失败！"), kWarning);
  if (!QDir().rename(from, to)) throw DocumentError(QStringLiteral("文件重命名失败！"), kError);
  QString error;
  const bool written = WriteRows(
      QStringLiteral("TfmDataMgMain.nBtnReNameClick"),
      [&] {
        if (!list.Locate(QStringLiteral("GUIDA"), guida)) throw std::runtime_error("row");
        list.Edit();
        SetValue(list, "FJName", name);
        SetValue(list, "Address", newAddress);
        list.Post();
        list.ApplyUpdates();
        // The list can hold folders as well; for one of those, the addresses of the rows below
        // have to follow, or the whole rename is rolled back.
        if (row.fjType == 0 && !UpdateAnnexAddresses(list, row.address, newAddress))
          throw std::runtime_error("UpdateAnnexAddresses");
      },
      [from, to](bool committed) {
        if (!committed) QDir().rename(to, from);
      },
      error);
  if (!written) {
    DropChanges(list);
    throw DocumentError(QStringLiteral("文件重命名失败！"), kError);
  }
  return true;
}
