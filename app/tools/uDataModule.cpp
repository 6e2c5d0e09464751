#include "app/tools/uDataModule.h"

#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"

#include <QFileInfo>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Guards the project transaction state; recursive because the warning of a begin may run a modal
// loop that reaches the transaction routines again on the same thread.
std::recursive_mutex ProjectTxnLock;
bool ProjectTxnActive = false;
int ProjectTxnError = 0;
using TxnCallback = std::function<void(bool)>;
// Waiting for the end of the running transaction.
std::vector<TxnCallback> ProjectTxnCallbacks;

void RunTxnCallbacks(std::vector<TxnCallback> callbacks, bool committed) {
  for (TxnCallback& callback : callbacks) {
    try {
      callback(committed);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("AfterProjectTransaction"), QString::fromUtf8(e.what()));
    } catch (...) {
      WriteLog(QStringLiteral("AfterProjectTransaction"), QStringLiteral("unknown error"));
    }
  }
}

QString ActiveTransactionWarning() {
  return QStringLiteral("已存在活动事务，请联系软件开发商【") + SupportTelephone + QStringLiteral("】");
}

// The connection must be open on the project database; it is opened when it is closed.
bool RequireProjectConnection() {
  db::Connection& connection = dmData().ConJS;
  const QString expected = ProjectDBFileName();
  if (connection.Connected() && !connection.Path().isEmpty() && connection.Path() == expected) return true;
  return OpenProjectConnection(connection, expected, false);
}

bool OpenQuery(db::Query* query, const QString& sql) {
  if (!PrepareQuery(query)) return false;
  query->SetSQL(sql);
  query->Open();
  return true;
}

}  // namespace

TdmData& dmData() {
  static TdmData module;
  return module;
}

QString ProjectDBFileName() {
  // Folder texts end with "/" once normalised; the name must come out the same either way, as the
  // connection's path is compared with it.
  return ProjectWorkDir.endsWith(u'/') ? ProjectWorkDir + QStringLiteral("Contact.db")
                                       : ProjectWorkDir + QStringLiteral("/Contact.db");
}

bool ConnectProjectDB() { return OpenProjectConnection(dmData().ConJS, ProjectDBFileName(), true); }

bool OpenProjectConnection(db::Connection& connection, const QString& path, bool closeFirst) {
  if (closeFirst) connection.Close();
  if (path.trimmed().isEmpty()) return false;
  if (!QFileInfo(path).isFile()) return false;
  // Never switched to another file while open.
  if (connection.Connected()) return false;
  try {
    connection.Open(path, db::Connection::OpenMode::ExistingOnly);
  } catch (const db::DbError&) {
    ShowMessageBox(QStringLiteral("不是有效的工程文件！"), 1);
    return false;
  }
  return connection.Connected();
}

void DisconnectProjectDB() {
  try {
    dmData().ConJS.Close();
  } catch (...) {
  }
}

bool PrepareQuery(db::Query* query) {
  if (!query) return false;
  if (!RequireProjectConnection()) return false;
  // Cached updates are how every dataset works here.
  query->SetConnection(&dmData().ConJS);
  if (!query->AfterOpen) query->AfterOpen = MakeSIDReadOnly;
  return true;
}

bool PrepareSQL(std::unique_ptr<db::Query>& sql) {
  if (!RequireProjectConnection()) return false;
  if (!sql) sql = std::make_unique<db::Query>();
  sql->SetConnection(&dmData().ConJS);
  sql->SetSQL(QString());
  return true;
}

bool OpenProjectQuery(db::Query* query, const QString& sql) {
  if (!query) {
    ShowMessageBox(QStringLiteral("联系开发！"), 1);
    return false;
  }
  return OpenQuery(query, sql);
}

bool OpenProjectQueryUnchecked(db::Query* query, const QString& sql) { return OpenQuery(query, sql); }

void ReleaseDataSet(db::DataSet& dataSet) {
  dataSet.Close();
  ClearSavedBookmarks(&dataSet);
  if (auto* query = dynamic_cast<db::Query*>(&dataSet)) query->SetConnection(nullptr);
}

bool FreeSQL(std::unique_ptr<db::Query>& sql) { return FreeDataSet(sql); }

void ExecProjectSQL(const QString& sql) {
  if (sql.trimmed().isEmpty()) return;
  db::Query query;
  // Unbound when the project is not open: executing then raises the missing connection.
  PrepareQuery(&query);
  query.SetSQL(sql);
  query.ExecSQL();
}

void ExecProjectSQLEx(const QString& sql, const db::Params& params) { dmData().ConJS.Execute(sql, params); }

void ExecProjectScript(const QString& sql) { dmData().ConJS.Execute(sql); }

QVariantList ProjectFirstRow(const QString& sql, const db::Params& params) {
  db::Query q;
  q.SetConnection(&dmData().ConJS);
  q.SetSQL(sql);
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  QVariantList values;
  if (!q.IsEmpty())
    for (int i = 0; i < q.FieldCount(); ++i) values << q.Fields(i).Value();
  return values;
}

void BeginProjectTransaction(bool& owner) {
  std::lock_guard lock(ProjectTxnLock);
  owner = false;
  if (ProjectTxnActive) return;  // joins the running one
  // A transaction this mechanism did not start: the caller works outside a project transaction.
  if (CheckActiveTransaction()) return;
  dmData().ConJS.StartTransaction();
  owner = true;
  ProjectTxnActive = true;
  ProjectTxnError = 0;
}

bool EndProjectTransaction(bool owner, int errorCode, const QString& /*text*/) {
  std::vector<TxnCallback> callbacks;
  bool committed = false;
  std::exception_ptr endError;
  {
    std::lock_guard lock(ProjectTxnLock);
    if (errorCode != 0) ProjectTxnError = errorCode;
    if (!owner || !ProjectTxnActive) return false;
    db::Connection& connection = dmData().ConJS;
    const bool failed = ProjectTxnError != 0;
    ProjectTxnActive = false;
    ProjectTxnError = 0;
    callbacks.swap(ProjectTxnCallbacks);
    if (failed) {
      // A statement that failed on a full disk or an I/O error may have undone the whole
      // transaction already. The failure the owner reports is its own, never the rollback's.
      try {
        if (connection.InTransaction()) connection.Rollback();
      } catch (const std::exception& e) {
        WriteLog(QStringLiteral("EndProjectTransaction"), QString::fromUtf8(e.what()));
      }
    } else {
      try {
        connection.Commit();
        committed = true;
      } catch (...) {
        // A commit that fails leaves the transaction open and the connection held: undo it, and
        // let the owner know its work did not go in.
        endError = std::current_exception();
        try {
          connection.Rollback();
        } catch (...) {
        }
      }
    }
  }
  RunTxnCallbacks(std::move(callbacks), committed);
  if (endError) std::rethrow_exception(endError);
  return committed;
}

void AfterProjectTransaction(std::function<void(bool committed)> callback) {
  if (!callback) return;
  {
    std::lock_guard lock(ProjectTxnLock);
    if (ProjectTxnActive) {
      ProjectTxnCallbacks.push_back(std::move(callback));
      return;
    }
  }
  RunTxnCallbacks({std::move(callback)}, true);
}

bool ProjectTransactionActive() {
  std::lock_guard lock(ProjectTxnLock);
  return ProjectTxnActive;
}

int ProjectTransactionError() {
  std::lock_guard lock(ProjectTxnLock);
  return ProjectTxnError;
}

void ResetProjectTransactionState() {
  std::vector<TxnCallback> callbacks;
  {
    std::lock_guard lock(ProjectTxnLock);
    ProjectTxnActive = false;
    ProjectTxnError = 0;
    callbacks.swap(ProjectTxnCallbacks);
  }
  // Whatever was waiting is not known to be in the database.
  RunTxnCallbacks(std::move(callbacks), false);
}

bool CheckActiveTransaction() {
  if (!dmData().ConJS.InTransaction()) return false;
  ShowMessageBox(ActiveTransactionWarning(), 4);
  return true;
}

bool CheckTransactionMarkerFile() {
  // Without a cache folder there is no journal to look for (and no folder to look relative to).
  if (ProjectCacheDir.trimmed().isEmpty()) return false;
  QString folder = ProjectCacheDir;
  if (!folder.endsWith(u'/')) folder += u'/';
  if (!QFileInfo::exists(folder + QStringLiteral("Contact.db-journal"))) return false;
  ShowMessageBox(ActiveTransactionWarning(), 4);
  return true;
}

bool ApplyUpdatesInTransaction(db::DataSet& dataSet) {
  // Deleted rows are not counted, so a dataset whose rows were all deleted still has work to do.
  if (!dataSet.Active() || (dataSet.RecordCount() == 0 && !dataSet.UpdatesPending())) return true;
  bool owner = false;
  int code = 0;
  try {
    BeginProjectTransaction(owner);
    dataSet.ApplyUpdates();
  } catch (const std::exception& e) {
    code = -1;
    WriteLog(QStringLiteral("ApplyUpdatesInTransaction"), QString::fromUtf8(e.what()));
  }
  try {
    EndProjectTransaction(owner, code);
  } catch (const std::exception& e) {
    code = -1;
    WriteLog(QStringLiteral("ApplyUpdatesInTransaction"), QString::fromUtf8(e.what()));
  }
  return code == 0;
}

void PostCurrentRecord(db::DataSet& dataSet) {
  if (!dataSet.Active() || dataSet.RecordCount() == 0) return;
  dataSet.Edit();
  dataSet.Post();
}
