/*
 * Maintains the annex rows of ContractFjList together with the folders they describe: root rows,
 * deletion of subtrees, free names and moved addresses. The rows form a tree in which GUIDB holds
 * the parent's GUIDA, and deleting sets IsDel to -1 instead of dropping the row.
 * SaveAnnexStateRemarks, UpdateAnnexAddresses and DeleteAnnexRows work inside a project
 * transaction and turn exceptions into a code that is handed to EndProjectTransaction.
 * DeleteAnnexRows also renames the folder aside first, and removes it or puts it back once the
 * outcome of the transaction is known.
 */
#include "app/tools/uAnnexRows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexTree.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"

// Shared state describing the owner handled last. LoadAnnexRootFolderIDs clears and refills both
// ids, while EnsureAnnexRootFolders sets them only when it appends rows, so after a change of
// owner they are stale until reloaded.
QString AnnexSystemFolderID;
QString AnnexUserFolderID;

namespace {

// Rows count from 0 here and in the loops, whereas RecNo and SetRecNo count from 1, hence the plus
// or minus one wherever the two meet.
QString TextAt(const db::DataSet& dataSet, int row, int field) {
  return db::ValueToText(dataSet.RowValue(row, field));
}

int FieldOf(const db::DataSet& dataSet, const QString& name) { return dataSet.FieldByName(name).Index(); }

// IsDel >= 0, as the filter " IsDel>=0" reads it: a row without a value is not live.
bool IsLive(const db::DataSet& dataSet, int row, int isDel) {
  const QVariant value = dataSet.RowValue(row, isDel);
  return value.isValid() && value.toLongLong() >= 0;
}

// A query on the project connection, or a database error.
void OpenProjectRows(db::Query& query, const QString& sql, const db::Params& params = {}) {
  // A missing connection becomes an exception, so callers handle it together with failing SQL and
  // do not go on to read a query that was never opened.
  if (!PrepareQuery(&query)) throw db::DbError(QStringLiteral("工程数据库未连接"), sql);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
}

// IsDel -1 on the row; its old value is returned so that a failed write can be undone.
QVariant MarkDeleted(db::DataSet& dataSet, int row) {
  dataSet.SetRecNo(row + 1);
  db::Field& isDel = dataSet.FieldByName(QStringLiteral("IsDel"));
  // Read after the cursor has moved and before the edit, because the field gives the value of the
  // current row.
  const QVariant old = isDel.Value();
  dataSet.Edit();
  isDel.SetValue(-1);
  dataSet.Post();
  return old;
}

// Rows of a dataset marked deleted by a routine, to put back when its writes fail.
struct MarkedRow {
  // A bookmark, not a row number: marking a row can take it out of a filtered view and shift the
  // rows behind it.
  db::Bookmark bookmark;
  QVariant oldIsDel;
};

// Marks the live rows below the owner in the annex query (filtered off) and the rows of the same
// GUIDA in the list dataset (among the rows it shows). Marking before descending ends loops of a
// damaged tree; the walk keeps its own queue, so deep trees need no stack.
std::vector<MarkedRow> MarkTreeBelow(db::DataSet& listDataSet, db::DataSet& annexQuery, const QString& owner) {
  // Only marks in the list dataset are returned. Those in annexQuery are not recorded;
  // DeleteAnnexRows passes a local query there, which is discarded after a failure.
  std::vector<MarkedRow> listMarks;
  const int guida = FieldOf(annexQuery, QStringLiteral("GUIDA"));
  const int guidb = FieldOf(annexQuery, QStringLiteral("GUIDB"));
  const int isDel = FieldOf(annexQuery, QStringLiteral("IsDel"));
  const int type = FieldOf(annexQuery, QStringLiteral("FJType"));
  // Grouping the live rows by parent once lets the walk look up a folder's children instead of
  // scanning all rows for each folder.
  QHash<QString, QList<db::Bookmark>> children;
  for (int row = 0; row < annexQuery.RecordCount(); ++row)
    if (IsLive(annexQuery, row, isDel)) children[TextAt(annexQuery, row, guidb)] << annexQuery.RowBookmark(row);

  // When both arguments are the same dataset its rows are already marked through annexQuery, so
  // the list part is skipped, as it is for a closed list or one without GUIDA.
  const bool listUsable = listDataSet.Active() && &listDataSet != &annexQuery && listDataSet.FindField(QStringLiteral("GUIDA"));
  // Take an owner holding folder A and file b, with file c in A. The owner's turn marks A and b
  // and queues A; A's turn marks c. The owner's own row is left alone unless a loop leads back to
  // it, so a caller that wants it deleted marks it itself.
  std::deque<QString> owners{owner};
  while (!owners.empty()) {
    const QString parent = owners.front();
    owners.pop_front();
    for (const db::Bookmark bookmark : children.value(parent)) {
      if (!annexQuery.GotoBookmark(bookmark)) continue;
      const int row = annexQuery.RecNo() - 1;
      if (!IsLive(annexQuery, row, isDel)) continue;  // reached again through a loop
      // The key and the type are read before marking, while the row number surely belongs to this
      // record.
      const QString guid = TextAt(annexQuery, row, guida);
      const QVariant folderType = annexQuery.RowValue(row, type);
      MarkDeleted(annexQuery, row);
      if (listUsable) {
        const int listRow = listDataSet.FindRow(QStringLiteral("GUIDA"), guid);
        if (listRow >= 0) {
          // Taken before the mark, which may remove the row from the list's filtered view.
          const db::Bookmark listBookmark = listDataSet.RowBookmark(listRow);
          listMarks.push_back({listBookmark, MarkDeleted(listDataSet, listRow)});
        }
      }
      // The validity test matters because a null FJType would also convert to 0 and be taken for a
      // folder.
      if (folderType.isValid() && folderType.toLongLong() == 0) owners.push_back(guid);
    }
  }
  return listMarks;
}

void UndoMarks(db::DataSet& dataSet, const std::vector<MarkedRow>& marks) {
  // Newest first, so a row marked twice ends with its first value: recorded as 0 and then -1, it
  // is set to -1 and finally back to 0.
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    if (!dataSet.GotoBookmark(it->bookmark)) continue;
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("IsDel")).SetValue(it->oldIsDel);
    dataSet.Post();
  }
}

// Every folder below (and the folder itself) lets its entries be removed.
bool EntriesRemovable(const QString& folder) {
  const auto writable = [](const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
  };
  // Removing an entry needs write and search rights on the folder that holds it, not on the entry
  // itself, so only folders are tested.
  if (!writable(folder)) return false;
  for (QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    // A link to a folder is removed as an entry of its parent, so the rights of its target do not
    // matter.
    if (!QFileInfo(path).isSymLink() && !writable(path)) return false;
  }
  return true;
}


// The disk folder DeleteAnnexRows removes; throws AnnexPathError when it is not a folder below the
// annex root.
QString FolderToDelete(widgets::TreeList* tree, const QString& annexRoot, const QString& folderPath) {
  QString relative = folderPath;
  if (relative.trimmed().isEmpty()) {
    // Each node text must be a single name. A node called "a/b" would otherwise be split into two
    // levels and point at a different folder.
    const QStringList names = SelectedNodeNames(tree);
    for (const QString& name : names)
      if (!IsSingleAnnexName(name)) throw AnnexPathError(QStringLiteral("文件夹名称无效：%1").arg(name));
    relative = names.join(QLatin1Char('/'));
  }
  // Resolved through the same routine as the target, so both paths have the same form and can be
  // compared directly.
  const QString root = AnnexDiskPath(QString(), annexRoot);
  const QString folder = AnnexDiskPath(relative, root);
  // An empty selection or a path such as "." resolves to the root itself; without this test the
  // whole annex root would be deleted.
  if (folder == root) throw AnnexPathError(QStringLiteral("没有要删除的文件夹"));
  return folder;
}

// The row to show once the folder is gone: its sibling before it, else the one after it, else
// the owner.
QString NeighbourOf(const db::DataSet& dataSet, const QString& owner, const QString& folderGuid) {
  const int guida = FieldOf(dataSet, QStringLiteral("GUIDA"));
  const int guidb = FieldOf(dataSet, QStringLiteral("GUIDB"));
  const int isDel = FieldOf(dataSet, QStringLiteral("IsDel"));
  QStringList siblings;
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (IsLive(dataSet, row, isDel) && TextAt(dataSet, row, guidb) == owner) siblings << TextAt(dataSet, row, guida);
  // Siblings stand in dataset order. With A, B and C, deleting C gives B and deleting A gives B as
  // well; a folder without siblings gives the owner. This must run before the folder is marked,
  // since rows that are not live are left out of the list.
  const qsizetype at = siblings.indexOf(folderGuid);
  if (siblings.size() < 2 || at < 0) return owner;
  return at > 0 ? siblings[at - 1] : siblings[at + 1];
}

}  // namespace

// First half of a deletion in two steps. Afterwards aside_ is either empty, meaning there is
// nothing to do, or the item's temporary place. PutBack and Remove both clear it, so a second call
// of either does nothing.
AnnexItemAside::AnnexItemAside(const QString& path) : path_(path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return;  // nothing on disk to remove
  const bool folder = info.isDir() && !info.isSymLink();  // read before the item leaves its place
  // The new name stays in the same parent folder, so the rename moves no content and can be
  // reversed; the UUID keeps leftovers of several deletions apart.
  aside_ = QDir(info.absolutePath()).filePath(QStringLiteral(".deleting-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
  if (!QDir().rename(path_, aside_)) {
    aside_.clear();
    throw AnnexPathError(QStringLiteral("文件夹无法移动：%1").arg(path));
  }
  // A successful rename says nothing about the content, so that is tested here, while the folder
  // can still go back and no row has been touched.
  if (folder && !EntriesRemovable(aside_)) {
    PutBack();
    throw AnnexPathError(QStringLiteral("文件夹中有不能删除的内容：%1").arg(path));
  }
}

void AnnexItemAside::PutBack() {
  if (aside_.isEmpty()) return;
  // When this fails the item stays under its temporary name, and the log gives both paths so that
  // it can be found.
  if (!QDir().rename(aside_, path_))
    WriteLog(QStringLiteral("DeleteAnnexRows"), QStringLiteral("文件夹未能移回：%1 -> %2").arg(aside_, path_));
  aside_.clear();
}

void AnnexItemAside::Remove() {
  if (aside_.isEmpty()) return;
  const QFileInfo info(aside_);
  // A link to a folder is removed as a file, which deletes the link and leaves the target's
  // content alone.
  const bool removed = info.isDir() && !info.isSymLink() ? DeleteFolder(aside_) : QFile::remove(aside_);
  // A leftover is only logged, because the rows are already committed when DeleteAnnexRows lets
  // this run.
  if (!removed || QFileInfo::exists(aside_))
    WriteLog(QStringLiteral("DeleteAnnexRows"), QStringLiteral("已删除文件夹的内容未能全部清除：%1").arg(aside_));
  aside_.clear();
}

void EnsureAnnexRootFolders(db::DataSet& dataSet, const QString& owner, int source, bool skipSystemFolder) {
  if (owner.trimmed().isEmpty() || !dataSet.Active()) return;
  KeepView keep(dataSet);
  // Rows hidden by the filter have to count too; otherwise a filtered view could make the owner
  // look new and add a second pair of roots.
  dataSet.SetFiltered(false);
  const int guidd = FieldOf(dataSet, QStringLiteral("GUIDD"));
  // One row of this owner is enough to stop, whatever its name or IsDel value.
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (TextAt(dataSet, row, guidd) == owner) return;
  const auto appendRoot = [&](const QString& name) {
    const QString key = NewGUIDString();
    dataSet.Append();
    dataSet.FieldByName(QStringLiteral("GUIDA")).SetValue(key);
    dataSet.FieldByName(QStringLiteral("GUIDB")).SetValue(QStringLiteral(""));
    dataSet.FieldByName(QStringLiteral("GUIDC")).SetValue(QStringLiteral(""));
    dataSet.FieldByName(QStringLiteral("GUIDD")).SetValue(owner);
    dataSet.FieldByName(QStringLiteral("IsDel")).SetValue(0);
    dataSet.FieldByName(QStringLiteral("FJType")).SetValue(0);
    dataSet.FieldByName(QStringLiteral("AutoID")).SetValue(-1);
    dataSet.FieldByName(QStringLiteral("Source")).SetValue(source);
    dataSet.FieldByName(QStringLiteral("FJName")).SetValue(name);
    dataSet.Post();
    return key;
  };
  // When the system folder is skipped, AnnexSystemFolderID keeps the value it had before.
  if (!skipSystemFolder) AnnexSystemFolderID = appendRoot(AnnexSystemFolderName);
  AnnexUserFolderID = appendRoot(AnnexUserFolderName);
}

void LoadAnnexRootFolderIDs(db::DataSet& dataSet, const QString& owner) {
  // Cleared before the test for a closed dataset, so a call that cannot search leaves no ids of
  // the previous owner behind.
  AnnexSystemFolderID.clear();
  AnnexUserFolderID.clear();
  if (!dataSet.Active()) return;
  KeepView keep(dataSet);
  dataSet.SetFiltered(false);
  const int guida = FieldOf(dataSet, QStringLiteral("GUIDA"));
  const int guidb = FieldOf(dataSet, QStringLiteral("GUIDB"));
  const int guidd = FieldOf(dataSet, QStringLiteral("GUIDD"));
  const int name = FieldOf(dataSet, QStringLiteral("FJName"));
  // The first match in row order wins. The empty GUIDB tells a root row from an ordinary folder
  // that happens to carry the same name.
  const auto rootKey = [&](const QString& rootName) {
    for (int row = 0; row < dataSet.RecordCount(); ++row)
      if (TextAt(dataSet, row, name) == rootName && TextAt(dataSet, row, guidb).isEmpty() &&
          TextAt(dataSet, row, guidd) == owner)
        return TextAt(dataSet, row, guida);
    return QString();
  };
  AnnexSystemFolderID = rootKey(AnnexSystemFolderName);
  AnnexUserFolderID = rootKey(AnnexUserFolderName);
}

bool SaveAnnexStateRemarks(db::DataSet& dataSet) {
  if (!dataSet.Active()) return true;
  bool owner = false;
  // The same flag goes to EndProjectTransaction below. That call is reached on success and failure
  // alike, because the try block turns a standard exception into code -1.
  BeginProjectTransaction(owner);
  int code = 0;
  try {
    // A row still being edited is posted first, so that its latest values are among those the loop
    // reads.
    if (dataSet.State() == db::DataSetState::Edit || dataSet.State() == db::DataSetState::Insert) dataSet.Post();
    const int guida = FieldOf(dataSet, QStringLiteral("GUIDA"));
    const int state = FieldOf(dataSet, QStringLiteral("FJState"));
    const int remarks = FieldOf(dataSet, QStringLiteral("FJRemarks"));
    // Walks the rows the dataset currently shows; those hidden by its filter are not written.
    for (int row = 0; row < dataSet.RecordCount(); ++row)
      ExecProjectSQLEx(QStringLiteral("Update ContractFjList Set FJState=:state, FJRemarks=:remarks Where GUIDA=:guid"),
                       {{QStringLiteral("state"), dataSet.RowValue(row, state)},
                        {QStringLiteral("remarks"), dataSet.RowValue(row, remarks)},
                        {QStringLiteral("guid"), TextAt(dataSet, row, guida)}});
  } catch (const std::exception& error) {
    code = -1;
    WriteLog(QStringLiteral("SaveAnnexStateRemarks"), QString::fromUtf8(error.what()));
  }
  try {
    // Ending the transaction can fail on its own, and then the save counts as failed even though
    // each update went through.
    EndProjectTransaction(owner, code);
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("SaveAnnexStateRemarks"), QString::fromUtf8(error.what()));
    return false;
  }
  return code == 0;
}

void SoftDeleteAnnexTree(db::DataSet& listDataSet, db::DataSet& annexQuery, const QString& owner) {
  if (!annexQuery.Active()) return;
  // Both views are kept because marking moves both cursors. The list keeps its filter on, so only
  // rows it shows are marked there, while annexQuery is searched in full.
  KeepView keepList(listDataSet);
  KeepView keepAnnex(annexQuery);
  annexQuery.SetFiltered(false);
  MarkTreeBelow(listDataSet, annexQuery, owner);
}

bool DeleteAnnexRows(db::DataSet& annexDataSet, widgets::TreeList* folderTree, const QString& annexRoot, int source,
                     const QString& folderPath, const QString& owner, const QString& folderGuid) {
  const QString routine = QStringLiteral("DeleteAnnexRows");
  const auto fail = [&](const QString& why) {
    WriteLog(routine, why);
    ShowMessageBox(QStringLiteral("文件夹删除失败！"), 3);
    return false;
  };
  // The folder leaves its place before any row changes, so one that cannot be removed changes none.
  std::shared_ptr<AnnexItemAside> aside;
  try {
    // Shared ownership lets the callback registered below keep the object alive after this routine
    // returns, in case an outer transaction ends later.
    aside = std::make_shared<AnnexItemAside>(FolderToDelete(folderTree, annexRoot, folderPath));
  } catch (const AnnexPathError& error) {
    return fail(error.Message());
  }

  bool owns = false;
  // Begun only after the folder has been moved aside, so the failure return above has no
  // transaction to close.
  BeginProjectTransaction(owns);
  int code = 0;
  QString errorText;
  if (folderTree) folderTree->BeginUpdate();
  // The filter is saved by hand because the cursor is to land on the chosen row afterwards and not
  // on the old one.
  const QString keptFilter = annexDataSet.Filter();
  const bool keptFiltered = annexDataSet.Filtered();
  annexDataSet.DisableControls();
  QString chosen = owner;
  std::vector<MarkedRow> marks;
  try {
    annexDataSet.CheckBrowseMode();
    annexDataSet.SetFiltered(false);
    // Has to come after the filter is switched off and before the first mark, since NeighbourOf
    // looks at live rows only.
    chosen = NeighbourOf(annexDataSet, owner, folderGuid);

    // Reads all rows of this source from the table, so descendants that the window's dataset does
    // not hold are marked as well.
    db::Query sourceRows;
    OpenProjectRows(sourceRows,
                    QStringLiteral("Select SID,GUIDA,GUIDB,IsDel,FJType From ContractFjList Where Source = :source"),
                    {{QStringLiteral("source"), source}});
    const int listRow = annexDataSet.FindRow(QStringLiteral("GUIDA"), folderGuid);
    const int tableRow = sourceRows.FindRow(QStringLiteral("GUIDA"), folderGuid);
    // The folder may be present in only one of the two datasets; only its absence from both is an
    // error.
    if (listRow < 0 && tableRow < 0) throw db::DbError(QStringLiteral("没有文件夹的行：%1").arg(folderGuid));
    // Braced values are evaluated from left to right, so the bookmark is taken before the row is
    // marked.
    if (listRow >= 0) marks.push_back({annexDataSet.RowBookmark(listRow), MarkDeleted(annexDataSet, listRow)});
    if (tableRow >= 0) MarkDeleted(sourceRows, tableRow);
    // MarkTreeBelow leaves out the folder's own row, which is why it was marked above. Its marks
    // join the same list, so one undo covers everything.
    for (const MarkedRow& mark : MarkTreeBelow(annexDataSet, sourceRows, folderGuid)) marks.push_back(mark);
    // Both updates belong to one transaction, so a failure of the second does not leave the first
    // in force.
    sourceRows.ApplyUpdates();
    annexDataSet.ApplyUpdates();
  } catch (const std::exception& error) {
    code = -1;
    errorText = QString::fromUtf8(error.what());
    // Has its own try so that a failing undo cannot skip the steps below, which restore the view
    // and end the transaction.
    try {
      UndoMarks(annexDataSet, marks);  // the window's cached rows show what the table holds
    } catch (const std::exception& undo) {
      WriteLog(routine, QString::fromUtf8(undo.what()));
    }
  }
  try {
    annexDataSet.SetFilter(keptFilter);
    annexDataSet.SetFiltered(keptFiltered);
    annexDataSet.Locate(QStringLiteral("GUIDA"), chosen);
  } catch (const std::exception& error) {
    WriteLog(routine, QString::fromUtf8(error.what()));
  }
  // Standard exceptions are caught above, so this and EndUpdate are reached after a failure too
  // and the window does not stay frozen.
  annexDataSet.EnableControls();
  if (folderTree) folderTree->EndUpdate();

  // The files go once the rows are in the database; a rollback, here or by an outer owner, brings
  // the folder back.
  AfterProjectTransaction([aside](bool committed) {
    if (committed)
      aside->Remove();
    else
      aside->PutBack();
  });
  // The callback has to be registered before this call, which may settle the transaction's
  // outcome.
  try {
    EndProjectTransaction(owns, code);
  } catch (const std::exception& error) {
    code = -1;
    errorText = QString::fromUtf8(error.what());
  }
  if (code != 0) return fail(errorText);
  return true;
}

QString MakeUniqueAnnexName(db::DataSet& dataSet, const QString& ownerField, const QString& nameField,
                            const QString& folderValue, const QString& folderField, const QString& fileName,
                            const QVariant& ownerValue, const std::function<bool(const QString& name)>& alsoTaken) {
  // Without an open dataset the name is returned as it is, and alsoTaken is not asked either.
  if (!dataSet.Active()) return fileName;
  QSet<QString> taken;
  {
    // Lives only in this block, so filter and row are back in place before the caller's alsoTaken
    // runs. With the filter off, names of hidden rows count as taken too.
    KeepView keep(dataSet);
    dataSet.SetFiltered(false);
    const int ownerColumn = FieldOf(dataSet, ownerField);
    const int nameColumn = FieldOf(dataSet, nameField);
    // -1 means that no folder column was given; the name must then be unique among all rows of the
    // owner.
    const int folderColumn = folderField.isEmpty() ? -1 : FieldOf(dataSet, folderField);
    const QString ownerText = db::ValueToText(ownerValue);
    for (int row = 0; row < dataSet.RecordCount(); ++row)
      if (TextAt(dataSet, row, ownerColumn) == ownerText &&
          (folderColumn < 0 || TextAt(dataSet, row, folderColumn) == folderValue))
        taken.insert(TextAt(dataSet, row, nameColumn));
  }
  return FirstFreeAnnexName(fileName, [&](const QString& name) {
    return taken.contains(name) || (alsoTaken && alsoTaken(name));
  });
}

QString FirstFreeAnnexName(const QString& fileName, const std::function<bool(const QString& name)>& taken) {
  if (!taken(fileName)) return fileName;
  // The number goes before the last extension: plan.pdf becomes plan(2).pdf, a.tar.gz becomes
  // a.tar(2).gz, and README becomes README(2).
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const QString base = dot >= 0 ? fileName.left(dot) : fileName;
  const QString extension = dot >= 0 ? fileName.mid(dot) : QString();
  // Counting starts at 2 because the plain name is the first. There is no upper limit, so taken
  // must return false for some number, as a finite set of names does.
  for (int k = 2;; ++k) {
    const QString candidate = QStringLiteral("%1(%2)%3").arg(base, QString::number(k), extension);
    if (!taken(candidate)) return candidate;
  }
}

QString MakeUniqueProjectAnnexName(const QString& ownerField, const QString& nameField, const QVariant& ownerValue,
                                   const QString& fileName) {
  db::Query rows;
  // Rows with a negative IsDel are left out by the query, so the name of a deleted annex is free
  // again here. A database error passes through to the caller.
  OpenProjectRows(rows, QStringLiteral("Select * from ContractFjList Where IsDel >=0 And (Source=3 or Source=4 or Source=6)"));
  return MakeUniqueAnnexName(rows, ownerField, nameField, QString(), QString(), fileName, ownerValue);
}

namespace {

// The address is the old root or lies below it (not a sibling whose name only begins the same).
bool BelowRoot(const QString& address, const QString& oldRoot) {
  if (!address.startsWith(oldRoot)) return false;
  if (address.size() == oldRoot.size()) return true;
  const auto separator = [](QChar c) { return c == u'\\' || c == u'/'; };
  // With the old root C:\annex, the address C:\annex2\x is refused because "2" follows the root,
  // while C:\annex\x passes. back() needs a root that is not empty, which the caller ensures.
  return separator(oldRoot.back()) || separator(address.at(oldRoot.size()));
}

}  // namespace

bool UpdateAnnexAddresses(db::DataSet& dataSet, const QString& oldRoot, const QString& newRoot) {
  // An empty root would be a prefix of every address, so there is nothing meaningful to move.
  if (oldRoot.isEmpty()) return true;
  bool owner = false;
  BeginProjectTransaction(owner);
  int code = 0;
  std::vector<std::pair<QString, QString>> changed;  // GUIDA, new Address
  try {
    db::Query rows;
    OpenProjectRows(rows, QStringLiteral("select SID,GUIDA,Address from ContractFjList where Address<>'' And Source=11"));
    db::Field& guid = rows.FieldByName(QStringLiteral("GUIDA"));
    db::Field& address = rows.FieldByName(QStringLiteral("Address"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const QString old = address.AsString();
      if (!BelowRoot(old, oldRoot) || old == newRoot) continue;
      // Only the leading root is exchanged: C:\old\x with the new root D:\new becomes D:\new\x.
      // Both roots must agree on ending with or without a separator, or one is lost or doubled.
      const QString moved = newRoot + old.mid(oldRoot.size());
      rows.Edit();
      address.SetValue(moved);
      rows.Post();
      // Remembered here and carried over to the window's dataset only after the transaction has
      // ended well.
      changed.emplace_back(guid.AsString(), moved);
    }
    rows.ApplyUpdates();
  } catch (const std::exception& error) {
    code = -1;
    WriteLog(QStringLiteral("UpdateAnnexAddresses"), QString::fromUtf8(error.what()));
  }
  try {
    EndProjectTransaction(owner, code);
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("UpdateAnnexAddresses"), QString::fromUtf8(error.what()));
    code = -1;
  }
  // After a failure the window's rows stay untouched, matching the table. A closed dataset is no
  // error, since the table itself is already updated.
  if (code != 0 || !dataSet.Active()) return code == 0;
  KeepView keep(dataSet);
  // Hidden rows have to be reachable as well; a changed row that the dataset does not hold is
  // skipped below.
  dataSet.SetFiltered(false);
  for (const auto& [key, moved] : changed) {
    const int row = dataSet.FindRow(QStringLiteral("GUIDA"), key);
    if (row < 0) continue;
    dataSet.SetRecNo(row + 1);
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("Address")).SetValue(moved);
    dataSet.Post();
  }
  return true;
}

int ContractAnnexCounter() {
  // Gives the highest number in use over all sources, deleted rows included, not the next free
  // one. An empty table yields NULL, which toInt turns into 0.
  return dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractFjList")).toInt();
}
