#include "app/import/uReturnedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "platform/sys/FileOps.h"

namespace {

const QString kLogTitle = QStringLiteral("ToSaveUpFile");
const QString kSaveFailed = QStringLiteral("附件保存失败！");

db::Connection& Db() { return dmData().ConJS; }

bool ProjectDbReady() {
  db::Query probe(&Db());
  return PrepareQuery(&probe);
}

QVariant Scalar(const QString& sql, const db::Params& params) { return Db().ScalarValue(sql, params); }

void LogFailure(const QString& detail = QString()) { WriteLog(kLogTitle, kSaveFailed + detail); }

// The returned file copied beside its place under a hidden name; it takes the place only once the
// rows that name it are committed, and is removed when they are not.
class StagedCopy {
 public:
  StagedCopy(const QString& source, const QString& folder) {
    path_ = folder + QStringLiteral(".returned-") + NowStamp() + QStringLiteral(".part");
    QFile::remove(path_);
    ok_ = bool(sys::CopyFile(source, path_, false));
  }
  ~StagedCopy() {
    if (!path_.isEmpty()) QFile::remove(path_);
  }
  bool Ok() const { return ok_; }
  // Writes the rows that name the file in one project transaction and, once they are committed,
  // moves the copy to `target`; a failure of either is logged.
  bool StoreAs(const QString& target, const std::function<void()>& writeRows) {
    QString error;
    if (!RunInProjectTransaction(kLogTitle, writeRows, error)) {
      LogFailure(error);
      return false;
    }
    if (!sys::MoveFile(path_, target, true)) {
      LogFailure(QStringLiteral(" ") + target);
      return false;
    }
    path_.clear();
    return true;
  }

 private:
  QString path_;
  bool ok_ = false;
};

// The contract's folder of returned files, created when missing.
QString SystemFilesFolder(const QString& subFolder) {
  const QString folder = AnnexDiskPath(subFolder + QLatin1Char('/') + AnnexSystemFolderName);
  if (!QDir().mkpath(folder)) throw AnnexPathError(folder);
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString StoredAddress(const QString& subFolder) {
  return subFolder + QLatin1Char('\\') + AnnexSystemFolderName + QLatin1Char('\\');
}

// Removes the file an old row named once the new rows are in, unless it is the file just stored.
void RemoveReplacedFile(const QString& old, const QString& keep) {
  if (!old.isEmpty() && QDir::cleanPath(old) != QDir::cleanPath(keep)) QFile::remove(old);
}

// An entry of that name in the folder, a dangling link included: the contracts of a module share
// the folder, so a name free among one contract's rows may still be another annex's file.
bool OnDisk(const QString& folder, const QString& name) {
  const QFileInfo entry(folder + name);
  return entry.exists() || entry.isSymLink();
}

// The key of the owner's "系统文件夹" row, the parent of its returned files; empty when it has none.
QString SystemFolderRow(const QString& owner) {
  return Scalar(QStringLiteral("Select GUIDA From ContractFjList Where IsDel=0 And GUIDD=:o And FjName=:n"),
                {{QStringLiteral("o"), owner}, {QStringLiteral("n"), AnnexSystemFolderName}})
      .toString();
}

// A new live pricing-file annex row of a returned file.
struct TReturnedAnnexRow {
  qint64 AutoID = 0;
  QString FolderRow;  // GUIDB
  QString Item;       // GUIDC: the fee or bill row, empty for the contract's own file
  QString Owner;      // GUIDD
  qint64 FYID = 0;
  int Method = 0;
};

void InsertReturnedAnnexRow(const TReturnedAnnexRow& row, const QString& name, const QString& file,
                            const QString& subFolder) {
  const QString suffix = QFileInfo(file).suffix();
  Db().Execute(
      QStringLiteral("Insert Into ContractFjList (IsDel, FJType, AutoID, GUIDA, GUIDB, GUIDC, GUIDD, FYID, FjName, "
                     "FjNewName, FjSuffix, FjDate, FJSize, Method, Source, Address, UpdateA) Values (0, 1, :a, :ga, "
                     ":gb, :gc, :gd, :f, :n, :n, :x, :d, :s, :m, 3, :addr, :u)"),
      {{QStringLiteral("a"), row.AutoID},
       {QStringLiteral("ga"), NewGUIDString()},
       {QStringLiteral("gb"), row.FolderRow},
       {QStringLiteral("gc"), row.Item},
       {QStringLiteral("gd"), row.Owner},
       {QStringLiteral("f"), row.FYID},
       {QStringLiteral("n"), name},
       {QStringLiteral("x"), suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix},
       {QStringLiteral("d"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
       {QStringLiteral("s"), FormatFileSize(file)},
       {QStringLiteral("m"), row.Method},
       {QStringLiteral("addr"), StoredAddress(subFolder)},
       {QStringLiteral("u"), NowStamp()}});
}

}  // namespace

int GetContractBillFileKind(const QString& contractKey) {
  try {
    if (!ProjectDbReady()) return 0;
    const QString file = Scalar(QStringLiteral("Select IsHTQD From ContractHT Where GUIDA=:g And IsDel=0"),
                                {{QStringLiteral("g"), contractKey}})
                             .toString();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : file.mid(dot + 1);
    if (extension.compare(QLatin1String("CJZ"), Qt::CaseInsensitive) == 0) return 1;
    if (extension.compare(QLatin1String("GCFX"), Qt::CaseInsensitive) == 0) return 2;
  } catch (...) {
    WriteLog(QStringLiteral("GetContractBillFileKind"), ErrorText(std::current_exception()));
  }
  return 0;
}

int GetContractApplyState(const QString& key, int kind) {
  if (kind < 1 || kind > 4) return -1;
  try {
    if (!ProjectDbReady()) return -1;
    if (kind == 1 && ContractHasModuleData(key)) return 1;
    QString where = QStringLiteral("GUIDA=:k");
    if (kind == 2) where = QStringLiteral("GUIDA=(Select GUIDB From ContractHTB Where GUIDA=:k)");
    if (kind == 4) where = QStringLiteral("GUIDA=(Select GUIDB From ContractQZB Where GUIDA=:k)");
    db::Query row(&Db());
    row.SetSQL(QStringLiteral("Select SPState, IsApply From ContractHT Where IsDel=0 And ") + where);
    row.SetParam(QStringLiteral("k"), key);
    row.Open();
    if (row.IsEmpty()) return 0;
    if (row.FieldByName(QStringLiteral("SPState")).AsInteger() == 2) return 1;
    return int(row.FieldByName(QStringLiteral("IsApply")).AsInteger());
  } catch (...) {
    WriteLog(QStringLiteral("GetContractApplyState"), ErrorText(std::current_exception()));
    return -1;
  }
}

bool ToSaveUpFile(const QString& key, const QString& subFolder, const QString& file, int kind) {
  if (kind != 1 && kind != 2) return false;
  const QString name = QFileInfo(file).fileName();
  if (!IsSingleAnnexName(name) || !QFileInfo(file).isFile()) {
    LogFailure(QStringLiteral(" ") + file);
    return false;
  }
  try {
    if (!ProjectDbReady()) return false;
    // The contract's own pricing file is its annex in the system-files folder; its user attachments
    // carry the same keys.
    const db::Params keyParam = {{QStringLiteral("k"), key}, {QStringLiteral("addr"), StoredAddress(subFolder)}};
    // The contract the annex belongs to, and the number its annex rows carry in FYID.
    db::Query ownerRow(&Db());
    ownerRow.SetSQL(kind == 1 ? QStringLiteral("Select GUIDA As Owner, SID As FYID From ContractHT Where IsDel=0 And GUIDA=:k")
                              : QStringLiteral("Select GUIDB As Owner, AutoID As FYID From ContractHTB Where IsDel=0 And GUIDA=:k"));
    ownerRow.SetParam(QStringLiteral("k"), key);
    ownerRow.Open();
    if (ownerRow.IsEmpty()) {
      LogFailure(QStringLiteral(" ") + key);
      return false;
    }
    const QString owner = ownerRow.FieldByName(QStringLiteral("Owner")).AsString();
    const qint64 fyid = ownerRow.FieldByName(QStringLiteral("FYID")).AsInteger();
    ownerRow.Close();
    const QString current = kind == 1 ? QStringLiteral("IsDel=0 And FJType=1 And GUIDD=:k And ifnull(GUIDC,'')='' And Address=:addr")
                                      : QStringLiteral("IsDel=0 And GUIDC=:k");
    const QString oldName =
        Scalar(QStringLiteral("Select FjNewName From ContractFjList Where ") + current + QStringLiteral(" Order By SID"),
               keyParam)
            .toString();
    const bool hasAnnex =
        Scalar(QStringLiteral("Select count(*) From ContractFjList Where ") + current, keyParam).toInt() > 0;
    // The owner's other pricing-file annexes; the annex being replaced gives its name up.
    const QString taken = kind == 1 ? QStringLiteral("IsDel=0 And FJType=1 And GUIDD=:o And FjName=:n And ifnull(GUIDC,'')<>''")
                                    : QStringLiteral("IsDel=0 And FJType=1 And GUIDD=:o And FjName=:n And ifnull(GUIDC,'')<>:k");
    const QString folder = SystemFilesFolder(subFolder);
    const QString newName = FirstFreeAnnexName(name, [&](const QString& candidate) {
      return (candidate != oldName && OnDisk(folder, candidate)) ||
             Scalar(QStringLiteral("Select count(*) From ContractFjList Where ") + taken,
                    {{QStringLiteral("o"), owner}, {QStringLiteral("n"), candidate}, {QStringLiteral("k"), key}})
                     .toInt() > 0;
    });
    StagedCopy copy(file, folder);
    if (!copy.Ok()) {
      LogFailure();
      return false;
    }
    const bool stored = copy.StoreAs(folder + newName, [&] {
      if (!hasAnnex) {
        // No annex to replace: the returned file becomes the row's annex.
        InsertReturnedAnnexRow({ContractAnnexCounter() + 1, SystemFolderRow(owner), kind == 2 ? key : QString(), owner, fyid, 0},
                               newName, file, subFolder);
        return;
      }
      Db().Execute(QStringLiteral("Update ContractFjList Set FjName=:n, FjNewName=:n, FJSize=:s, UpdateA=:u Where ") + current,
                   {{QStringLiteral("k"), key}, {QStringLiteral("addr"), StoredAddress(subFolder)}, {QStringLiteral("n"), newName},
                    {QStringLiteral("s"), FormatFileSize(file)}, {QStringLiteral("u"), NowStamp()}});
    });
    if (!stored) return false;
    // A stored name that is no single name is left alone.
    if (!oldName.isEmpty() && IsSingleAnnexName(oldName)) RemoveReplacedFile(folder + oldName, folder + newName);
    return true;
  } catch (...) {
    LogFailure(ErrorText(std::current_exception()));
    return false;
  }
}

bool ToSaveUpFileVisaFee(const QString& feeKey, const QString& subFolder, const QString& file, int method,
                         int sourceKind) {
  Q_UNUSED(sourceKind);
  const QString name = QFileInfo(file).fileName();
  try {
    if (!ProjectDbReady()) return false;
    if (!IsSingleAnnexName(name) || !QFileInfo(file).isFile()) {
      LogFailure(QStringLiteral(" ") + file);
      return false;
    }
    db::Query fee(&Db());
    fee.SetSQL(QStringLiteral("Select AutoID, GUIDB From ContractQZB Where GUIDA=:k And IsDel=0"));
    fee.SetParam(QStringLiteral("k"), feeKey);
    fee.Open();
    if (fee.IsEmpty()) {
      LogFailure(QStringLiteral(" ") + feeKey);
      return false;
    }
    const qint64 autoId = fee.FieldByName(QStringLiteral("AutoID")).AsInteger();
    const QString owner = fee.FieldByName(QStringLiteral("GUIDB")).AsString();
    const QString folderRow = SystemFolderRow(owner);
    const QString folder = SystemFilesFolder(subFolder);
    // A name no returned annex has and no file of the folder has: another annex's file is never
    // overwritten.
    const QString newName = FirstFreeAnnexName(name, [&](const QString& candidate) {
      return OnDisk(folder, candidate) ||
             Scalar(QStringLiteral("Select count(*) From ContractFjList Where IsDel=0 And Source=3 And FjName=:n"),
                    {{QStringLiteral("n"), candidate}})
                     .toInt() > 0;
    });
    StagedCopy copy(file, folder);
    if (!copy.Ok()) {
      LogFailure();
      return false;
    }
    const db::Params rowsOfFee = {{QStringLiteral("m"), method}, {QStringLiteral("k"), feeKey}, {QStringLiteral("o"), owner}};
    const QString previousWhere = QStringLiteral("IsDel>=0 And Method=:m And GUIDC=:k And GUIDD=:o");
    db::Query previous(&Db());
    previous.SetSQL(QStringLiteral("Select FjNewName, Address From ContractFjList Where ") + previousWhere +
                    QStringLiteral(" Order By SID"));
    for (const auto& [param, value] : rowsOfFee) previous.SetParam(param, value);
    previous.Open();
    QString oldFile;
    if (!previous.IsEmpty()) {
      try {
        oldFile = AnnexChildPath(AnnexDiskPath(previous.FieldByName(QStringLiteral("Address")).AsString()),
                                 previous.FieldByName(QStringLiteral("FjNewName")).AsString());
      } catch (const AnnexPathError& error) {
        WriteLog(kLogTitle, error.Message());
      }
    }
    previous.Close();
    const bool stored = copy.StoreAs(folder + newName, [&] {
      Db().Execute(QStringLiteral("Update ContractFjList Set IsDel=-1 Where ") + previousWhere, rowsOfFee);
      InsertReturnedAnnexRow({autoId, folderRow, feeKey, owner, autoId, method}, newName, file, subFolder);
    });
    if (!stored) return false;
    RemoveReplacedFile(oldFile, folder + newName);
    return true;
  } catch (...) {
    LogFailure(ErrorText(std::current_exception()));
    return false;
  }
}
