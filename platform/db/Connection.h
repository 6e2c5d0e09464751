#pragma once
// The one SQLite connection of a project database: serialized threading mode, rollback journal (a
// project's "-journal" file is how an interrupted save is detected, so never WAL), one recursive lock
// shared by every thread that uses it.
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <mutex>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Query;

// Named parameters of a statement: ":p" is given as "p" (a leading ':' is accepted too). Values:
// integer, float, text, Boolean (stored as 1/0), byte array (blob), null QVariant (null).
using Params = std::vector<std::pair<QString, QVariant>>;

// One row of PRAGMA table_info.
struct ColumnInfo {
  int cid = 0;
  QString name;
  QString type;  // declared type as written, e.g. "varchar(50)"
  bool notNull = false;
  QVariant defaultValue;  // the default's SQL text, null when none
  int pk = 0;             // position in the primary key, 0 when not part of it
};

class Connection {
 public:
  // ReadOnlyUntrusted is for files from outside: opened read-only, in defensive mode, with no
  // functions run from the file's schema, no triggers and no views.
  enum class OpenMode { ExistingOnly, CreateIfMissing, ReadOnlyUntrusted };

  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens a database file (closing any file held before). Throws DbError when the file is missing
  // (ExistingOnly), cannot be opened or is not a database.
  void Open(const QString& path, OpenMode mode = OpenMode::ExistingOnly);
  // Releases the file; the object stays usable for a later Open. A running transaction is rolled back.
  // Every query open on the connection is closed first: its rows and pending edits belong to the file
  // that goes, and its next Open reads from whatever file the connection holds then. An error raised by
  // a query's close handlers reaches the caller once everything else is closed. Those queries belong
  // to their threads: close the connection when no other thread is working with them.
  void Close();
  bool Connected() const;
  // The path given to the last successful Open; empty after Close.
  QString Path() const;

  // Runs every statement of the text (a script with "--" comment lines is fine), binding the named
  // parameters to each statement that uses them. Throws DbError with SQLite's message and the
  // failing statement.
  void Execute(const QString& sql, const Params& params = {});
  // The first column of the first row of a query, or a null QVariant when it yields no row.
  QVariant ScalarValue(const QString& sql, const Params& params = {});
  // Rows changed by the last INSERT/UPDATE/DELETE, and the rowid of the last INSERT.
  int Changes() const;
  qint64 LastInsertRowId() const;

  // PRAGMA table_info of a table (empty when the table does not exist).
  std::vector<ColumnInfo> TableInfo(const QString& table);
  QStringList ColumnNames(const QString& table);
  bool TableExists(const QString& table);

  // The connection's own transaction. It belongs to the connection, not to a thread: while it runs,
  // the statements of every thread (a background job's as well as the window's) are part of it, and
  // any thread may end it. Hold Lock() where another thread's statements must not come in between.
  void StartTransaction();
  void Commit();
  void Rollback();
  // True while SQLite is inside a transaction, however it was started.
  bool InTransaction() const;

  // The lock every statement takes. Hold it to keep several statements of one thread together
  // (recursive: statements run by the holder still go through).
  std::unique_lock<QRecursiveMutex> Lock() const { return std::unique_lock<QRecursiveMutex>(mutex_); }

  // For the dataset layer: the raw handle (hold Lock() while using it), and a statement prepared on it
  // that throws DbError on failure.
  sqlite3* Handle() const { return db_; }
  // The caller finalizes the statement.
  sqlite3_stmt* Prepare(const QString& sql);
  [[noreturn]] void Raise(const QString& statement) const;

 private:
  friend class Query;
  // Queries holding rows read through the connection; they enter on Open and leave on Close or
  // destruction (any thread, under the connection's lock).
  void AddOpenQuery(Query* query);
  void RemoveOpenQuery(Query* query);
  void CloseOpenQueries();
  void RequireOpen(const QString& statement) const;

  mutable QRecursiveMutex mutex_;
  sqlite3* db_ = nullptr;
  QString path_;
  std::vector<Query*> openQueries_;
};

// An identifier quoted for SQL ("name", inner quotes doubled); throws DbError for an empty name or
// one holding NUL.
QString QuoteIdentifier(const QString& name);

// Binds named parameters to a prepared statement; names not used by the statement are ignored and
// parameters the list does not name stay null.
void BindParams(sqlite3_stmt* stmt, const Params& params);
// Binds one value at a 1-based parameter index.
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Binds values to parameters 1..n as BindValue does, for statements run many times over. Texts are
// written as UTF-8 into `buffer` and bound, like blobs, without a copy: the values and the buffer
// must stay as they are until the statement has been stepped, and the buffer is reused by the next
// call.
void BindValues(sqlite3_stmt* stmt, const QVariantList& values, QByteArray& buffer);

}  // namespace db
