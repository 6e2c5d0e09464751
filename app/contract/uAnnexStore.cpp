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
#include <QSet>
#include <filesystem>
#include <stdexcept>

namespace {

QString Text(const db::DataSet& dataSet, int row, const char* field) {
  const int column = dataSet.FieldIndex(QString::fromLatin1(field));
  return column < 0 ? QString() : db::ValueToText(dataSet.RowValue(row, column));
}
int Number(const db::DataSet& dataSet, int row, const char* field) {
  return Text(dataSet, row, field).trimmed().toInt();
}

// Every row visible for the scope's lifetime; the filter switch and the current row come back.
class EveryRow {
 public:
  explicit EveryRow(const db::DataSet& dataSet)
      : dataSet_(const_cast<db::DataSet&>(dataSet)), filtered_(dataSet_.Filtered()), mark_(dataSet_.GetBookmark()) {
    dataSet_.DisableControls();
    if (filtered_) dataSet_.SetFiltered(false);
  }
  ~EveryRow() {
    if (filtered_) dataSet_.SetFiltered(true);
    if (dataSet_.BookmarkValid(mark_)) dataSet_.GotoBookmark(mark_);
    dataSet_.EnableControls();
  }
  EveryRow(const EveryRow&) = delete;
  EveryRow& operator=(const EveryRow&) = delete;

 private:
  db::DataSet& dataSet_;
  bool filtered_;
  db::Bookmark mark_;
};

// A new file with the source's bytes; the target must not exist yet (its name was chosen free).
bool CopyPlainFile(const QString& source, const QString& target) {
  std::error_code error;
  return std::filesystem::copy_file(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(),
                                    error) &&
         !error;
}

QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

void SetValue(db::DataSet& dataSet, const char* field, const QVariant& value) {
  if (db::Field* f = dataSet.FindField(QString::fromLatin1(field))) f->SetValue(value);
}

// Live rows directly below the folder, in their order.
QList<int> ChildRows(const db::DataSet& dataSet, const QString& folderGuid) {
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
  return ReadAnnexRow(dataSet, dataSet.RecNo() - 1);
}

TAnnexRow FindAnnexRow(const db::DataSet& dataSet, const QString& guida) {
  if (!dataSet.Active() || guida.isEmpty()) return {};
  EveryRow every(dataSet);
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (Text(dataSet, row, "GUIDA") == guida) return ReadAnnexRow(dataSet, row);
  return {};
}

QString TAnnexPlace::UserRelativeRoot() const {
  return moduleFolder + QLatin1Char('\\') + AnnexUserFolderName + QLatin1Char('\\');
}

void CheckRelativeAddress(const QString& address) {
  const QString text = address.trimmed();
  const bool rooted = text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')) ||
                      (text.size() >= 2 && text.at(1) == QLatin1Char(':'));
  if (rooted) throw AnnexPathError(QStringLiteral("附件路径越出附件目录：%1").arg(address));
}

QString AnnexItemPath(const TAnnexPlace& place, const TAnnexRow& row) {
  CheckRelativeAddress(row.address);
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
  if (!address.endsWith(QLatin1Char('\\')) && !address.endsWith(QLatin1Char('/'))) address += QLatin1Char('\\');
  return address + row.name + QLatin1Char('\\');
}

bool IsUnderAnnexFolder(const db::DataSet& dataSet, const QString& guida, const QString& folderGuid) {
  if (folderGuid.isEmpty()) return false;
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

// Copies the file into the folder under the stored name and appends its row.
QString StoreAnnexFile(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                       const QString& folder, const QString& folderGuid, const QFileInfo& source,
                       const QString& stored, int& autoId, bool showProgress) {
  const QString sourceFile = source.filePath();
  if (!QDir().mkpath(folder)) throw std::runtime_error(QStringLiteral("文件夹创建失败：%1").arg(folder).toStdString());
  // The folder was checked by the caller and the name is new there: copy_file refuses an existing
  // target, so no link at it is followed.
  if (!IsSingleAnnexName(stored)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(stored));
  const QString target = folder + QLatin1Char('/') + stored;
  const bool copied = showProgress ? CopyFileWithProgress(sourceFile, target, true) : CopyPlainFile(sourceFile, target);
  if (!copied) {
    QFile::remove(target);
    throw std::runtime_error(QStringLiteral("附件拷贝失败：%1").arg(sourceFile).toStdString());
  }
  const QString guid = NewGUIDString();
  try {
    dataSet.Append();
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
    SetValue(dataSet, "FjSuffix", source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix());
    SetValue(dataSet, "FJSize", FormatFileSize(target));
    SetValue(dataSet, "FjDate", Now());
    dataSet.Post();
  } catch (...) {
    if (dataSet.State() != db::DataSetState::Browse) dataSet.Cancel();
    QFile::remove(target);
    throw;
  }
  return guid;
}

}  // namespace

QString AddAnnexFile(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                     const QString& folderGuid, const QString& sourceFile, int& autoId, bool showProgress) {
  const QFileInfo source(sourceFile);
  const QString fileName = source.fileName();
  if (!IsSingleAnnexName(fileName)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(fileName));
  const QString folder = AnnexDiskPath(relativeFolder);
  // A file lying in the folder without a row is someone's file too: its name is taken.
  const QString stored = MakeUniqueAnnexName(
      dataSet, QStringLiteral("Source"), QStringLiteral("FjName"), relativeFolder, QStringLiteral("Address"), fileName,
      place.source, [&folder](const QString& name) { return QFileInfo::exists(folder + QLatin1Char('/') + name); });
  return StoreAnnexFile(dataSet, place, relativeFolder, folder, folderGuid, source, stored, autoId, showProgress);
}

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

// The stored names that rows of the Source give the folder, read once for a whole folder.
QSet<QString> NamesInFolder(const db::DataSet& dataSet, int source, const QString& relativeFolder) {
  EveryRow every(dataSet);
  QSet<QString> names;
  const QString sourceText = QString::number(source);
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (Text(dataSet, row, "Source") == sourceText && Text(dataSet, row, "Address") == relativeFolder)
      names.insert(Text(dataSet, row, "FjName"));
  return names;
}

void ImportFolderRows(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                      const QString& folderGuid, const QDir& source, int& autoId) {
  const QString folder = AnnexDiskPath(relativeFolder);
  QSet<QString> taken = NamesInFolder(dataSet, place.source, relativeFolder);
  for (const QFileInfo& file : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (!IsSingleAnnexName(file.fileName())) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(file.fileName()));
    const QString stored = FirstFreeAnnexName(file.fileName(), [&](const QString& name) {
      return taken.contains(name) || QFileInfo::exists(folder + QLatin1Char('/') + name);
    });
    taken.insert(stored);
    StoreAnnexFile(dataSet, place, relativeFolder, folder, folderGuid, file, stored, autoId, false);
  }
  for (const QFileInfo& sub : source.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (sub.fileName().startsWith(QLatin1Char('.'))) continue;
    const QString key = AppendAnnexFolderRow(dataSet, place, relativeFolder, folderGuid, sub.fileName());
    ImportFolderRows(dataSet, place, relativeFolder + sub.fileName() + QLatin1Char('\\'), key,
                     QDir(sub.filePath()), autoId);
  }
}

}  // namespace

QString ImportAnnexFolder(db::DataSet& dataSet, const TAnnexPlace& place, const QString& relativeFolder,
                          const QString& folderGuid, const QString& sourceFolder, int& autoId) {
  const QFileInfo info(sourceFolder);
  const QString name = info.fileName();
  if (!IsSingleAnnexName(name)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(name));
  AnnexDiskPath(relativeFolder);  // refuses a target outside before a row is made
  const QString guid = AppendAnnexFolderRow(dataSet, place, relativeFolder, folderGuid, name);
  ImportFolderRows(dataSet, place, relativeFolder + name + QLatin1Char('\\'), guid, QDir(info.filePath()), autoId);
  return guid;
}

bool HasLiveChildren(const db::DataSet& dataSet, const QString& guida) {
  EveryRow every(dataSet);
  return !ChildRows(dataSet, guida).isEmpty();
}

bool DeleteAnnexNode(db::DataSet& dataSet, const QString& guida, const QString& userFolderGuid) {
  bool owner = false;
  BeginProjectTransaction(owner);
  int code = 0;
  try {
    if (guida != userFolderGuid) {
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
  return EndProjectTransaction(owner, code) && code == 0;
}

int CountAnnexRows(const db::DataSet& dataSet, const QString& folderGuid) {
  EveryRow every(dataSet);
  int count = 0;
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
  if (seen.contains(folderGuid)) return true;
  seen.insert(folderGuid);
  if (!QDir().mkpath(target)) {
    WriteLog(QStringLiteral("附件拷贝失败："), target);
    return false;
  }
  bool complete = true;
  for (int row : ChildRows(dataSet, folderGuid)) {
    const TAnnexRow item = ReadAnnexRow(dataSet, row);
    if (step) step();
    const QString name = place.source == 7 ? item.newName : item.name;
    if (!IsSingleAnnexName(name)) {
      WriteLog(QStringLiteral("附件拷贝失败："), name);
      complete = false;
      continue;
    }
    if (item.fjType == 0) {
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
  EveryRow every(dataSet);
  QSet<QString> seen;
  return ExportRows(dataSet, place, folderGuid, target, recursive, step, seen);
}

QString ExportOverlapRefusal(const QString& source, const QString& target) {
  return PathsOverlap(source, target) ? QStringLiteral("目标位置与源位置重叠，无法导出！") : QString();
}
