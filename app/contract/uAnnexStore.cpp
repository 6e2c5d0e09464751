/*
 * Keeps annex rows and the files behind them in step: a file is copied first and its row appended
 * after, and if the row fails the copy is removed. Rows are read by index through Text and Number,
 * with EveryRow lifting the filter where a search must see the whole dataset. Adding and importing
 * turn a relative folder into a disk path, choose a free name and end in AppendAnnexFileRow.
 * Export and counting walk down through ChildRows, from GUIDA to the rows whose GUIDB equals it.
 * New rows are only posted here, while DeleteAnnexNode also applies the cached updates.
 */
#include "app/contract/uAnnexStore.h"

#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/sys/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <fcntl.h>
#include <stdexcept>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A column the dataset lacks reads as empty text, so datasets with fewer annex fields can be read
// too.
QString Text(const db::DataSet& dataSet, int row, const char* field) {
  const int column = dataSet.FieldIndex(QString::fromLatin1(field));
  return column < 0 ? QString() : db::ValueToText(dataSet.RowValue(row, column));
}
// Blank, missing or non-numeric values become 0. A row without an IsDel value therefore counts as
// live, and one without an FJType counts as a folder.
int Number(const db::DataSet& dataSet, int row, const char* field) {
  return Text(dataSet, row, field).trimmed().toInt();
}

// Every row visible for the scope's lifetime; the filter switch and the current row come back.
class EveryRow {
 public:
  // Accepts a const dataset because readers need it: only the filter switch and the cursor change,
  // and the destructor puts them back. Row indexes gathered while this object lives refer to the
  // unfiltered rows and must not be used after it is gone.
  explicit EveryRow(const db::DataSet& dataSet)
      : dataSet_(const_cast<db::DataSet&>(dataSet)), filtered_(dataSet_.Filtered()), mark_(dataSet_.GetBookmark()) {
    dataSet_.DisableControls();
    if (filtered_) dataSet_.SetFiltered(false);
  }
  ~EveryRow() {
    // The filter returns before the cursor does, so that the bookmark is checked against the rows
    // visible again. If it is no longer valid, the cursor stays where the filter switch left it.
    if (filtered_) dataSet_.SetFiltered(true);
    if (dataSet_.BookmarkValid(mark_)) dataSet_.GotoBookmark(mark_);
    dataSet_.EnableControls();
  }
  EveryRow(const EveryRow&) = delete;
  EveryRow& operator=(const EveryRow&) = delete;

 private:
  // Members are initialised in this order, and the other two are read through dataSet_, so it has
  // to stay first.
  db::DataSet& dataSet_;
  bool filtered_;
  db::Bookmark mark_;
};

// A new file with the source's bytes and permissions; the target must not exist yet (its name was
// chosen free): O_EXCL refuses anything already there, a link at it included. Works on the open
// files, so each path is looked up once; size receives the bytes copied.
bool CopyPlainFile(const QString& source, const QString& target, qint64* size = nullptr) {
  const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  // The checks run on the open descriptor, so they concern the very file that is copied.
  // Directories and devices are refused.
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const QByteArray to = QFile::encodeName(target);
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  // The mode given to open is reduced by the process umask; fchmod sets the full permission bits
  // of the source.
  bool ok = ::fchmod(out, st.st_mode & 07777) == 0;
  off_t offset = 0;
  // One sendfile call may move fewer bytes than asked. It advances offset itself, so the next turn
  // asks only for the rest: of 10 bytes with 4 sent, 6 are requested. An empty source skips the
  // loop and still succeeds.
  while (ok && offset < st.st_size) {
    const ssize_t n = ::sendfile(out, in, &offset, size_t(st.st_size - offset));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;  // 0: the source ended before its size
  }
  // The close comes first in the expression so that it runs even after a failed copy. Its result
  // counts because some file systems report a write error only at this point.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) {
    ::unlink(to.constData());
    return false;
  }
  if (size) *size = st.st_size;
  return true;
}

// The local time is worked out once a second: a folder import stamps thousands of rows, and each
// conversion reads the time zone afresh.
QString Now() {
  // Each thread has its own cache, so no lock is needed. The test is for a different second, not a
  // later one, so a clock set back refreshes the text as well.
  static thread_local qint64 second = -1;
  static thread_local QString text;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (now != second) {
    second = now;
    text = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  return text;
}

// A field the dataset does not have is passed over silently.
void SetValue(db::DataSet& dataSet, const char* field, const QVariant& value) {
  if (db::Field* f = dataSet.FindField(QString::fromLatin1(field))) f->SetValue(value);
}

// Live rows directly below the folder, in their order.
QList<int> ChildRows(const db::DataSet& dataSet, const QString& folderGuid) {
  // The indexes count the rows visible at the time of the call, so callers hold an EveryRow while
  // they gather and use them. A negative IsDel means deleted, and rows without a GUIDA are left
  // out because nothing could refer to them.
  QList<int> rows;
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (Text(dataSet, row, "GUIDB") == folderGuid && Number(dataSet, row, "IsDel") >= 0 &&
        !Text(dataSet, row, "GUIDA").isEmpty())
      rows << row;
  return rows;
}

}  // namespace

TAnnexRow ReadAnnexRow(const db::DataSet& dataSet, int row) {
  TAnnexRow r;
  // An index out of range gives a default row whose valid flag is false; callers test that flag
  // and not the fields.
  if (row < 0 || row >= dataSet.RecordCount()) return r;
  r.guida = Text(dataSet, row, "GUIDA");
  r.guidb = Text(dataSet, row, "GUIDB");
  r.guidc = Text(dataSet, row, "GUIDC");
  r.guidd = Text(dataSet, row, "GUIDD");
  r.name = Text(dataSet, row, "FjName");
  r.newName = Text(dataSet, row, "FjNewName");
  r.suffix = Text(dataSet, row, "FjSuffix");
  r.address = Text(dataSet, row, "Address");
  r.source = Number(dataSet, row, "Source");
  r.fjType = Number(dataSet, row, "FJType");
  r.fyid = Number(dataSet, row, "FYID");
  r.method = Number(dataSet, row, "Method");
  r.isDefault = Number(dataSet, row, "IsDefault");
  r.isDel = Number(dataSet, row, "IsDel");
  r.valid = true;
  return r;
}

TAnnexRow CurrentAnnexRow(const db::DataSet& dataSet) {
  if (!dataSet.Active() || dataSet.IsEmpty()) return {};
  // RecNo counts from 1 and row indexes from 0.
  return ReadAnnexRow(dataSet, dataSet.RecNo() - 1);
}

TAnnexRow FindAnnexRow(const db::DataSet& dataSet, const QString& guida) {
  if (!dataSet.Active() || guida.isEmpty()) return {};
  // The found row is copied out before this guard restores the filter, so the result does not
  // depend on the row's index afterwards.
  EveryRow every(dataSet);
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (Text(dataSet, row, "GUIDA") == guida) return ReadAnnexRow(dataSet, row);
  return {};
}

QString TAnnexPlace::UserRelativeRoot() const {
  return moduleFolder + QLatin1Char('\\') + AnnexUserFolderName + QLatin1Char('\\');
}

void CheckRelativeAddress(const QString& address) {
  // Trimming is for the test only, so that a leading blank cannot hide a root; the message quotes
  // the address unchanged. A colon in second place refuses "C:\x" and also "C:x".
  const QString text = address.trimmed();
  const bool rooted = text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')) ||
                      (text.size() >= 2 && text.at(1) == QLatin1Char(':'));
  if (rooted) throw AnnexPathError(QStringLiteral("附件路径越出附件目录：%1").arg(address));
}

QString AnnexItemPath(const TAnnexPlace& place, const TAnnexRow& row) {
  CheckRelativeAddress(row.address);
  // Root folder rows carry no Address, so the path is built from the module folder, and with
  // FjName whatever the source kind.
  if (row.address.isEmpty()) {
    const QString module = AnnexSubPath(place.moduleFolder + QLatin1Char('/'));
    return AnnexChildPath(module, row.name);
  }
  const QString name = place.source == 7 ? row.newName : row.name;
  return AnnexChildPath(AnnexDiskPath(row.address), name);
}

QString AnnexFolderRelativePath(const TAnnexPlace& place, const TAnnexRow& row) {
  if (!IsSingleAnnexName(row.name)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(row.name));
  CheckRelativeAddress(row.address);
  if (row.address.isEmpty()) return place.moduleFolder + QLatin1Char('\\') + row.name + QLatin1Char('\\');
  QString address = row.address;
  // Addresses may be stored with or without a closing separator: "台账管理\用户文件夹" and "台账管理\用户文件夹\"
  // with the name "A" both give "台账管理\用户文件夹\A\".
  if (!address.endsWith(QLatin1Char('\\')) && !address.endsWith(QLatin1Char('/'))) address += QLatin1Char('\\');
  return address + row.name + QLatin1Char('\\');
}

bool IsUnderAnnexFolder(const db::DataSet& dataSet, const QString& guida, const QString& folderGuid) {
  if (folderGuid.isEmpty()) return false;
  // Remembering the visited keys ends the climb when parent links form a loop. A parent that is
  // not found yields an empty guidb, which ends it as well.
  QSet<QString> seen;
  QString key = guida;
  while (!key.isEmpty() && !seen.contains(key)) {
    if (key == folderGuid) return true;
    seen.insert(key);
    key = FindAnnexRow(dataSet, key).guidb;
  }
  return false;
}

namespace {

// Appends the row of a file stored in the relative folder.
QString AppendAnnexFileRow(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                           const QString& folderGuid, const QFileInfo& source, const QString& stored,
                           const QString& sizeText, int& autoId) {
  const QString guid = NewGUIDString();
  try {
    dataSet.Append();
    // The caller's counter is raised before use: coming in as 7, it numbers this row 8 and leaves
    // as 8. A failed append does not give the number back.
    SetValue(dataSet, "AutoID", ++autoId);
    SetValue(dataSet, "GUIDA", guid);
    SetValue(dataSet, "GUIDB", folderGuid);
    SetValue(dataSet, "GUIDD", place.owner);
    SetValue(dataSet, "FjName", stored);
    SetValue(dataSet, "FjNewName", stored);
    SetValue(dataSet, "Source", place.source);
    SetValue(dataSet, "Address", relativeFolder);
    SetValue(dataSet, "FJType", 1);
    SetValue(dataSet, "IsDel", 0);
    SetValue(dataSet, "FYID", 0);
    // The suffix is stored with its dot and is only the last part of the source's name: "a.tar.gz"
    // gives ".gz", and a name without a dot gives empty text.
    SetValue(dataSet, "FjSuffix", source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix());
    SetValue(dataSet, "FJSize", sizeText);
    SetValue(dataSet, "FjDate", Now());
    dataSet.Post();
  } catch (...) {
    // An append or edit still open is cancelled before the error goes on, so no half-filled row
    // remains in the dataset.
    if (dataSet.State() != db::DataSetState::Browse) dataSet.Cancel();
    throw;
  }
  return guid;
}

// Copies the file into the folder under the stored name and appends its row.
QString StoreAnnexFile(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                       const QString& folder, const QString& folderGuid, const QFileInfo& source,
                       const QString& stored, int& autoId, bool showProgress) {
  const QString sourceFile = source.filePath();
  if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("文件夹创建失败：%1").arg(folder).toStdString());
  if (!IsSingleAnnexName(stored)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(stored));
  const QString target = folder + QLatin1Char('/') + stored;
  const bool copied = showProgress ? CopyFileWithProgress(sourceFile, target, true) : CopyPlainFile(sourceFile, target);
  if (!copied) {
    QFile::remove(target);
    throw std::runtime_error(QStringLiteral("附件拷贝失败：%1").arg(sourceFile).toStdString());
  }
  // Without its row the copied file would be unreachable from the annex list and would still
  // occupy the name, so it is removed before the error is passed on.
  try {
    return AppendAnnexFileRow(dataSet, place, relativeFolder, folderGuid, source, stored, FormatFileSize(target), autoId);
  } catch (...) {
    QFile::remove(target);
    throw;
  }
}

}  // namespace

// The name and the folder are both checked before anything is written. The stored name is chosen
// against the rows and the disk together, and StoreAnnexFile then makes the folder, the copy and
// the row in that order.
QString AddAnnexFile(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                     const QString& folderGuid, const QString& sourceFile, int& autoId, bool showProgress) {
  const QFileInfo source(sourceFile);
  const QString fileName = source.fileName();
  if (!IsSingleAnnexName(fileName)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(fileName));
  const QString folder = AnnexDiskPath(relativeFolder);
  // A file lying in the folder without a row is someone's file too: its name is taken.
  const QString stored = MakeUniqueAnnexName(
      dataSet, QStringLiteral("Source"), QStringLiteral("FjName"), relativeFolder, QStringLiteral("Address"), fileName,
      place.source, [&folder](const QString& name) { return AnnexEntryExists(folder, name); });
  return StoreAnnexFile(dataSet, place, relativeFolder, folder, folderGuid, source, stored, autoId, showProgress);
}

QString UniqueSystemFolderAnnexName(db::DataSet& annexes, const QString& ownerField, const QVariant& owner,
                                    const QString& fileName, const QString& moduleName) {
  QString folder;
  try {
    folder = ModuleSystemFolder(moduleName);
  } catch (const AnnexPathError&) {
    folder.clear();  // no folder to take the file either: the caller's preparation refuses it
  }
  return MakeUniqueAnnexName(annexes, ownerField, QStringLiteral("FJName"), QString(), QString(), fileName, owner,
                             [&folder](const QString& name) { return !folder.isEmpty() && AnnexEntryExists(folder, name); });
}

// The name must match exactly, letter case included. Deleted folders are not found, since
// ChildRows leaves them out.
QString FindAnnexChildFolder(const db::DataSet& dataSet, const QString& folderGuid, const QString& name) {
  EveryRow every(dataSet);
  for (int row : ChildRows(dataSet, folderGuid))
    if (Number(dataSet, row, "FJType") == 0 && Text(dataSet, row, "FjName") == name) return Text(dataSet, row, "GUIDA");
  return {};
}

namespace {

QString AppendAnnexFolderRow(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                             const QString& folderGuid, const QString& name) {
  const QString guid = NewGUIDString();
  dataSet.Append();
  // Folder rows all take -1 and leave the file counter alone, so files are numbered without gaps
  // for folders.
  SetValue(dataSet, "AutoID", -1);
  SetValue(dataSet, "GUIDA", guid);
  SetValue(dataSet, "GUIDB", folderGuid);
  SetValue(dataSet, "GUIDD", place.owner);
  SetValue(dataSet, "FjName", name);
  SetValue(dataSet, "FjDate", Now());
  SetValue(dataSet, "IsDel", 0);
  SetValue(dataSet, "FJType", 0);
  SetValue(dataSet, "FYID", 0);
  SetValue(dataSet, "Source", place.source);
  SetValue(dataSet, "Address", relativeFolder);
  dataSet.Post();
  return guid;
}

// What a folder import keeps for its whole run: the stored names that rows of the Source give
// each folder (Address), read in one pass over the rows and kept up to date as files are added.
struct FolderImport {
  // These references point at the arguments of ImportAnnexFolder, so the struct must not outlive
  // that call. Through autoId every level of the recursion advances the same counter.
  db::DataSet& dataSet;
  const TAnnexPlace& place;
  int& autoId;
  QHash<QString, QSet<QString>> rowNames;
};

// Rows marked deleted are included, because their files stay on disk and their names remain in
// use.
QHash<QString, QSet<QString>> RowNamesByFolder(const db::DataSet& dataSet, int source) {
  EveryRow every(dataSet);
  QHash<QString, QSet<QString>> names;
  const QString sourceText = QString::number(source);
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (Text(dataSet, row, "Source") == sourceText) names[Text(dataSet, row, "Address")].insert(Text(dataSet, row, "FjName"));
  return names;
}

// The folder's files and sub-folders. The disk folder is checked, made and read once; each file
// is then one plain copy to a name that neither a row nor anything on disk has there.
void ImportFolderRows(FolderImport& run, const QString& relativeFolder, const QString& folderGuid, const QDir& source) {
  const QString folder = AnnexDiskPath(relativeFolder);
  // One reading of the source folder gives its files and its sub-folders, each in name order.
  QFileInfoList files, subs;
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    // Files whose names start with a dot are imported; only folders so named are left out.
    if (!entry.isDir())
      files << entry;
    else if (!entry.fileName().startsWith(QLatin1Char('.')))
      subs << entry;
  }
  // A source folder without files of its own gets no disk folder here, only its row; a deeper
  // folder that has files creates the path it needs.
  if (!files.isEmpty()) {
    if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("文件夹创建失败：%1").arg(folder).toStdString());
    // This reference into the hash holds only until another folder's entry is added, which is why
    // the sub-folders are visited after this block and not inside it.
    QSet<QString>& taken = run.rowNames[relativeFolder];
    // A file lying in the folder without a row is someone's file too: its name is taken.
    const QStringList onDisk = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> used(onDisk.begin(), onDisk.end());
    for (const QFileInfo& file : files) {
      if (!IsSingleAnnexName(file.fileName())) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(file.fileName()));
      // If a row holds "a.txt" and the disk holds "a(2).txt", the file is stored as "a(3).txt".
      const QString stored = FirstFreeAnnexName(
          file.fileName(), [&](const QString& name) { return taken.contains(name) || used.contains(name); });
      const QString target = folder + QLatin1Char('/') + stored;
      qint64 size = 0;
      if (!CopyPlainFile(file.filePath(), target, &size))
        throw std::runtime_error(QStringLiteral("附件拷贝失败：%1").arg(file.filePath()).toStdString());
      // The disk was listed only once, before the loop, so each new name has to be added by hand
      // or a later file could be given it again.
      taken.insert(stored);
      used.insert(stored);
      try {
        AppendAnnexFileRow(run.dataSet, run.place, relativeFolder, folderGuid, file, stored, FormatFileSize(size),
                           run.autoId);
      } catch (...) {
        QFile::remove(target);
        throw;
      }
    }
  }
  for (const QFileInfo& sub : subs) {
    const QString key = AppendAnnexFolderRow(run.dataSet, run.place, relativeFolder, folderGuid, sub.fileName());
    // The sub-folder's key becomes the GUIDB of its contents. Every relative folder passed down
    // ends in a backslash, which the joining here relies on.
    ImportFolderRows(run, relativeFolder + sub.fileName() + QLatin1Char('\\'), key, QDir(sub.filePath()));
  }
}

}  // namespace

QString ImportAnnexFolder(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                          const QString& folderGuid, const QString& sourceFolder, int& autoId) {
  const QFileInfo info(sourceFolder);
  const QString name = info.fileName();
  if (!IsSingleAnnexName(name)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(name));
  AnnexDiskPath(relativeFolder);  // refuses a target outside before a row is made
  // The names are collected once for all levels, so the import does not scan the whole dataset
  // again for each file.
  FolderImport run{dataSet, place, autoId, RowNamesByFolder(dataSet, place.source)};
  const QString guid = AppendAnnexFolderRow(dataSet, place, relativeFolder, folderGuid, name);
  ImportFolderRows(run, relativeFolder + name + QLatin1Char('\\'), guid, QDir(info.filePath()));
  return guid;
}

bool HasLiveChildren(const db::DataSet& dataSet, const QString& guida) {
  EveryRow every(dataSet);
  return !ChildRows(dataSet, guida).isEmpty();
}

// The row itself is marked first, then MarkSubtreeDeleted handles the rows below, and the cached
// updates are applied inside the same transaction. A standard exception is logged and becomes code
// -1 for EndProjectTransaction instead of reaching the caller.
bool DeleteAnnexNode(db::DataSet& dataSet, const QString& guida, const QString& userFolderGuid) {
  bool owner = false;
  BeginProjectTransaction(owner);
  int code = 0;
  try {
    // The user folder's own row stays live, so deleting that node only empties it.
    if (guida != userFolderGuid) {
      // A row hidden by the current filter must still be found. The block ends before the subtree
      // is marked, so the filter and cursor are already restored by then.
      EveryRow every(dataSet);
      if (dataSet.Locate(QStringLiteral("GUIDA"), guida)) {
        dataSet.Edit();
        dataSet.FieldByName(QStringLiteral("IsDel")).SetValue(-1);
        dataSet.Post();
      }
    }
    MarkSubtreeDeleted(dataSet, guida, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"));
    dataSet.ApplyUpdates();
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("TfmContractFJ.DeleteAnnexNode"), QString::fromUtf8(error.what()));
    code = -1;
  }
  // True needs both a transaction that ended well and no earlier error.
  return EndProjectTransaction(owner, code) && code == 0;
}

int CountAnnexRows(const db::DataSet& dataSet, const QString& folderGuid) {
  EveryRow every(dataSet);
  int count = 0;
  // The walk goes level by level. The starting folder is not counted: two files and a sub-folder
  // holding one file give 4. Files are queued too, which is harmless as long as nothing lies below
  // them.
  QList<QString> pending{folderGuid};
  QSet<QString> seen;
  while (!pending.isEmpty()) {
    const QString key = pending.takeFirst();
    if (seen.contains(key)) continue;
    seen.insert(key);
    for (int row : ChildRows(dataSet, key)) {
      ++count;
      pending << Text(dataSet, row, "GUIDA");
    }
  }
  return count;
}

namespace {

bool ExportRows(const db::DataSet& dataSet, const TAnnexPlace& place, const QString& folderGuid, const QString& target,
                bool recursive, const std::function<void()>& step, QSet<QString>& seen) {
  // Reaching a folder a second time means the parent links loop; the branch ends there without
  // counting as a failure.
  if (seen.contains(folderGuid)) return true;
  seen.insert(folderGuid);
  if (!QDir().mkpath(target)) {
    WriteLog(QStringLiteral("附件拷贝失败："), target);
    return false;
  }
  // Once false, this stays false while the loop goes on, so one bad row does not stop the rest of
  // the export.
  bool complete = true;
  for (int row : ChildRows(dataSet, folderGuid)) {
    const TAnnexRow item = ReadAnnexRow(dataSet, row);
    // The step comes before the checks, so rows that are then refused or skipped still move the
    // progress on.
    if (step) step();
    const QString name = place.source == 7 ? item.newName : item.name;
    // The name is joined to the target path, so it has to be a single path part; otherwise the
    // copy could land outside the target folder.
    if (!IsSingleAnnexName(name)) {
      WriteLog(QStringLiteral("附件拷贝失败："), name);
      complete = false;
      continue;
    }
    if (item.fjType == 0) {
      // Without recursive, sub-folders are passed over and the result stays true.
      if (recursive && !ExportRows(dataSet, place, item.guida, target + QLatin1Char('/') + name, true, step, seen))
        complete = false;
      continue;
    }
    QString from;
    try {
      from = AnnexItemPath(place, item);
    } catch (const AnnexPathError& error) {
      WriteLog(QStringLiteral("附件拷贝失败："), error.Message());
      complete = false;
      continue;
    }
    if (!QFileInfo(from).isFile()) continue;
    if (!sys::CopyFile(from, target + QLatin1Char('/') + name, true).Ok()) {
      WriteLog(QStringLiteral("附件拷贝失败："), from);
      complete = false;
    }
  }
  return complete;
}

}  // namespace

bool ExportAnnexRows(const db::DataSet& dataSet, const TAnnexPlace& place, const QString& folderGuid,
                     const QString& target, bool recursive, const std::function<void()>& step) {
  // One guard covers the whole recursion, because each level keeps using row indexes after the
  // levels below it return. The set of visited folders is shared in the same way.
  EveryRow every(dataSet);
  QSet<QString> seen;
  return ExportRows(dataSet, place, folderGuid, target, recursive, step, seen);
}

QString ExportOverlapRefusal(const QString& source, const QString& target) {
  return PathsOverlap(source, target) ? QStringLiteral("目标位置与源位置重叠，无法导出！") : QString();
}
