#pragma once
// The project database: the one connection every module reads and writes through, the binding of
// queries to it, single statements, and the one project transaction that all writers share.
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

// The data module: holds the project connection. Created on first use and kept for the life of
// the process; the connection inside is opened and released as projects come and go.
class TdmData {
 public:
  db::Connection ConJS;
};

TdmData& dmData();

// ProjectWorkDir's "Contact.db" (one "/" between, whether the folder text ends with one or not),
// the file the project connection must be open on.
QString ProjectDBFileName();

// Opens the project connection on ProjectDBFileName(), closing it first.
bool ConnectProjectDB();
// Opens a connection on an existing database file. False, with nothing shown, for a blank path,
// a missing file or a connection that is still open (closeFirst closes it beforehand); a file the
// engine cannot open shows "不是有效的工程文件！" and gives false. Never creates a database.
bool OpenProjectConnection(db::Connection& connection, const QString& path, bool closeFirst);
// Releases the project file; errors are ignored. Every query open on the project connection is
// closed with it (as also when the connection is opened on another project), so a window's query
// reads the next project when it is opened again.
void DisconnectProjectDB();

// Makes sure the project connection is open on the project database (opening it when it is
// closed) and binds the query to it. False when the connection cannot be opened or is open on
// another file, and for no query; the query is then left unbound.
bool PrepareQuery(db::Query* query);
// The same check; a statement query is created when the variable is empty, bound and its SQL
// text cleared.
bool PrepareSQL(std::unique_ptr<db::Query>& sql);
// PrepareQuery, then replaces the SQL text and opens the query. No query: "联系开发！" and false.
// Database errors propagate.
bool OpenProjectQuery(db::Query* query, const QString& sql);
// As OpenProjectQuery without the message for a missing query.
bool OpenProjectQueryUnchecked(db::Query* query, const QString& sql);

// Closes the dataset and detaches it from its connection (the caller then frees it).
void ReleaseDataSet(db::DataSet& dataSet);

// Closes, detaches and frees the dataset (forgetting bookmarks stored for it) and empties the
// variable; an empty variable is fine.
template <class T>
bool FreeDataSet(std::unique_ptr<T>& dataSet) {
  static_assert(std::is_base_of_v<db::DataSet, T>);
  if (dataSet) {
    ReleaseDataSet(*dataSet);
    dataSet.reset();
  }
  return true;
}
bool FreeSQL(std::unique_ptr<db::Query>& sql);

// One statement on the project connection; a blank text does nothing. Errors propagate.
void ExecProjectSQL(const QString& sql);
// One statement with named parameters (":p" is given as "p"), bound, never spliced into the text.
void ExecProjectSQLEx(const QString& sql, const db::Params& params);
// A script or statements that return no rows. Errors propagate.
void ExecProjectScript(const QString& sql);
// The values of the first row a bound query yields on the project connection, empty when none.
QVariantList ProjectFirstRow(const QString& sql, const db::Params& params);

// The project transaction. Every writer calls BeginProjectTransaction, does its work, and calls
// EndProjectTransaction with the owner flag it got and its error code (0 success, -1 usually
// for failure). Only the outermost caller owns the transaction and commits it, or rolls it back
// when any participant reported a non-zero code. While it runs, the statements of every thread on
// the project connection (background jobs as well as windows) belong to it.
void BeginProjectTransaction(bool& owner);
// True when this call committed the transaction: only the owner commits, and only when nobody
// reported an error; a participant's call commits nothing and gives false. A rollback is silent (one
// that fails is logged), so an owner that must say whether its work went in takes it from the
// result. Throws when the owner's commit fails (the transaction is then rolled back). The text is
// the caller's own note; unused.
bool EndProjectTransaction(bool owner, int errorCode, const QString& text = QString());
// What a participant does once the transaction it took part in is over: committed tells whether
// its statements are in the database. Registered while a project transaction runs, the callback
// waits for the owner's EndProjectTransaction and runs after its commit or rollback (also when the
// commit fails), on the owner's thread; an owner that registers before its own end is told by that
// end. With no project transaction running the statements already went in, and it runs at once
// with true. Callbacks run outside the transaction lock, so they may start another transaction; one
// that throws is logged and the others still run.
void AfterProjectTransaction(std::function<void(bool committed)> callback);
bool ProjectTransactionActive();
int ProjectTransactionError();
// Idle, no error recorded: the state at program start.
void ResetProjectTransactionState();

// True, with a warning naming the support telephone, when the project connection already has a
// transaction of its own.
bool CheckActiveTransaction();
// True, with the same warning, when the journal of the project database lies in ProjectCacheDir
// (an interrupted write).
bool CheckTransactionMarkerFile();

// Writes the dataset's cached updates inside the project transaction. Errors are not raised:
// they are logged and roll the transaction back; the result tells whether the updates went in.
bool ApplyUpdatesInTransaction(db::DataSet& dataSet);
// Edit and Post of the current row of an active dataset that has rows.
void PostCurrentRecord(db::DataSet& dataSet);
