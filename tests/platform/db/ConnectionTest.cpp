/*
 * Pins down how db::Connection deals with a SQLite file: opening and refusing files, closing with
 * queries attached, running scripts, binding values, describing tables, transactions and use from
 * several threads. The tests before the fixture make their own connections in a temporary folder,
 * since they open, refuse or swap files; the later ones work on the connection inherited from the
 * fixture base. Data goes in through Execute or prepared statements and is mostly read back with
 * ScalarValue, often as one string built in SQL from types, hex bytes or joined rows, so that a
 * single comparison covers the whole result. Failures are expected as DbError.
 */
#include "platform/db/Connection.h"
#include "platform/db/DataSetObserver.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "DbTestUtil.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <sqlite3.h>

using db::Connection;
using db::DbError;

TEST(Connection, OpensOnlyExistingFilesUnlessAskedToCreate) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Contact.db"));
  Connection conn;
  // SQLite's plain open call creates a file that is missing. The default mode has to fail instead,
  // or a wrong path would look like an empty database.
  EXPECT_THROW(conn.Open(path), DbError);
  EXPECT_FALSE(conn.Connected());
  EXPECT_FALSE(QFile::exists(path));  // nothing created on the way

  conn.Open(path, Connection::OpenMode::CreateIfMissing);
  EXPECT_TRUE(conn.Connected());
  EXPECT_EQ(conn.Path(), path);
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
}

TEST(Connection, RefusesAFileThatIsNoDatabase) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Contact.db"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // SQLite reads the header only when the file is first used, so Open has to touch the content to
  // notice that this is no database.
  file.write(QByteArray(4096, 'x'));
  file.close();
  Connection conn;
  EXPECT_THROW(conn.Open(path), DbError);
  EXPECT_FALSE(conn.Connected());
}

TEST(Connection, AFileFromOutsideIsReadOnlyAndRunsNothingOfItsSchema) {
  QTemporaryDir dir;
  // The double quotes in the name check that the path reaches SQLite whole in this mode too.
  const QString path = dir.filePath(QStringLiteral("outside\"1\".db"));
  {
    Connection c;
    c.Open(path, Connection::OpenMode::CreateIfMissing);
    c.Execute(QStringLiteral("CREATE TABLE T (A TEXT); INSERT INTO T VALUES ('a');"
                             "CREATE VIEW V AS SELECT upper(A) AS A FROM T;"
                             "CREATE TABLE L (x); CREATE TRIGGER G AFTER DELETE ON T BEGIN INSERT INTO L VALUES (1); END;"));
  }
  Connection conn;
  EXPECT_THROW(conn.Open(dir.filePath(QStringLiteral("missing.db")), Connection::OpenMode::ReadOnlyUntrusted), DbError);
  conn.Open(path, Connection::OpenMode::ReadOnlyUntrusted);
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT A FROM T")).toString(), QStringLiteral("a"));
  EXPECT_THROW(conn.ScalarValue(QStringLiteral("SELECT A FROM V")), DbError);           // views off
  // By default SQLite may take a double-quoted name that matches no column as a string, and this
  // query would then return the word Missing instead of failing.
  EXPECT_THROW(conn.ScalarValue(QStringLiteral("SELECT \"Missing\" FROM T")), DbError);  // no name read as text
  EXPECT_THROW(conn.Execute(QStringLiteral("DELETE FROM T")), DbError);                  // read-only
  // Attaching is refused here even for a database in memory, while an ordinary connection allows
  // it, as AttachReplaceAndRename shows.
  EXPECT_THROW(conn.Execute(QStringLiteral("ATTACH DATABASE ':memory:' AS x")), DbError);
  const QString other = dir.filePath(QStringLiteral("Contact.db"));
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  EXPECT_THROW(conn.Open(other, Connection::OpenMode::ReadOnlyUntrusted), DbError);
}

namespace {

// A database file with one named row in T.
void MakeDb(const QString& path, const QString& name) {
  // Only the second statement of the script uses :n, so the value has to be bound there and the
  // first one run without it. The connection is local, which releases the file before the caller
  // opens it.
  Connection c;
  c.Open(path, Connection::OpenMode::CreateIfMissing);
  c.Execute(QStringLiteral("CREATE TABLE T (SID INTEGER PRIMARY KEY, Name TEXT); INSERT INTO T VALUES (1, :n)"),
            {{QStringLiteral("n"), name}});
}

// What a view of a dataset is told.
struct ResetCounter : db::DataSetObserver {
  int resets = 0;
  void DataSetChanged(db::DataSet&) override { ++resets; }
};

}  // namespace

TEST(Connection, ItsQueriesCloseWhenItClosesOrOpensAnotherFile) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("A.db")), b = dir.filePath(QStringLiteral("B.db"));
  MakeDb(a, QStringLiteral("甲"));
  MakeDb(b, QStringLiteral("乙"));
  Connection conn;
  conn.Open(a);
  // The second query is attached but has no SQL and no rows; closing the connection has to cope
  // with it as well.
  db::Query q(&conn), unopened(&conn);
  q.SetSQL(QStringLiteral("select * from T"));
  q.Open();
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("改"));  // pending, of file A
  q.Post();
  ResetCounter view;
  q.AddObserver(&view);

  conn.Open(b);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(view.resets, 1);
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("乙"));
  // Both files have a row with SID 1, so an edit kept from file A could be written over the row of
  // file B.
  EXPECT_FALSE(q.UpdatesPending());

  conn.Close();
  EXPECT_FALSE(q.Active());
  // The count is one for the close caused by opening file B, one for q.Open on it and one for this
  // close.
  EXPECT_EQ(view.resets, 3);
  // The observer is declared after the query and so destroyed before it; it is taken off first so
  // that the query keeps no pointer to it.
  q.RemoveObserver(&view);
  conn.Open(a);
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("select Name from T")).toString(), QStringLiteral("甲"));
}

TEST(Connection, CloseHandlersCannotKeepRowsAndQueriesMayOutliveTheirConnection) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("A.db"));
  MakeDb(a, QStringLiteral("甲"));
  // Both queries are created outside the block that holds the connection, so they can outlive it.
  auto q = std::make_unique<db::Query>();
  auto other = std::make_unique<db::Query>();
  {
    Connection conn;
    conn.Open(a);
    for (db::Query* query : {other.get(), q.get()}) {
      query->SetConnection(&conn);
      query->SetSQL(QStringLiteral("select * from T"));
      query->Open();
    }
    // A handler that frees another query of the connection and refuses to let its own go.
    q->BeforeClose = [&other](db::DataSet&) {
      // Freeing this query changes the set of queries attached to the connection while Close is
      // still working through them.
      other.reset();
      throw DbError(QStringLiteral("不关"));
    };
    // The handler's error reaches the caller, yet it does not stop the closing: connection and
    // query are both closed afterwards.
    EXPECT_THROW(conn.Close(), DbError);
    EXPECT_FALSE(conn.Connected());
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(other, nullptr);
    // The handler is removed because the query is opened again and will be closed when the
    // connection is destroyed at the end of the block, where it would throw once more.
    q->BeforeClose = nullptr;
    conn.Open(a);
    q->Open();
  }
  EXPECT_FALSE(q->Active());  // closed when its connection went
  // Freeing the query now must not reach for its connection, which no longer exists.
  q.reset();
}

TEST(Connection, QueriesOfOtherThreadsComeAndGoWhileItsOwnAreClosed) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("A.db"));
  MakeDb(a, QStringLiteral("甲"));
  Connection conn;
  conn.Open(a);
  std::atomic<bool> failed{false};
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      db::Query q(&conn);
      q.SetSQL(QStringLiteral("select * from T"));
      // An exception that leaves a thread's function ends the whole program, so the worker turns
      // it into a flag that is checked after the join.
      try {
        q.Open();
        if (q.RecordCount() != 1) failed = true;
      } catch (const DbError&) {
        failed = true;
      }
    }
  });
  // Runs at the same time as the worker, so queries are attached to and detached from one
  // connection by two threads at once.
  for (int i = 0; i < 200; ++i) {
    db::Query q(&conn);
    q.SetSQL(QStringLiteral("select * from T"));
    q.Open();
    if (i % 2) q.Close();  // the others leave the list as they are freed
  }
  worker.join();
  EXPECT_FALSE(failed);
}

class ConnectionDb : public dbtest::TempDb {};

TEST_F(ConnectionDb, CloseReleasesTheFileAndKeepsTheObject) {
  conn.Execute(QStringLiteral("CREATE TABLE T (SID INTEGER PRIMARY KEY, Name TEXT)"));
  conn.Close();
  EXPECT_FALSE(conn.Connected());
  EXPECT_TRUE(conn.Path().isEmpty());
  EXPECT_THROW(conn.Execute(QStringLiteral("SELECT 1")), DbError);
  // Another handle can now take the file over, e.g. for replacing it.
  ASSERT_TRUE(QFile::remove(path));
  // The path comes from the fixture, as the connection has forgotten its own. The file is gone, so
  // the mode has to allow creating it, and the missing table shows that it is a new one.
  conn.Open(path, Connection::OpenMode::CreateIfMissing);
  EXPECT_FALSE(conn.TableExists(QStringLiteral("T")));
}

TEST_F(ConnectionDb, RunsScriptsWithCommentLinesAndReportsTheFailingStatement) {
  // Lines of dashes are SQL comments. The last one has no statement after it, which must count as
  // the end of the script and not as an error.
  conn.Execute(QStringLiteral(
      "----------\n"
      "CREATE TABLE A (SID INTEGER PRIMARY KEY AUTOINCREMENT, Name varchar(50) DEFAULT '', Rate REAL NOT NULL DEFAULT 0);\n"
      "----------\n"
      "INSERT INTO A (Name) VALUES ('x');\n"
      "INSERT INTO A (Name) VALUES ('y');\n"
      "----------\n"));
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT count(*) FROM A")).toLongLong(), 2);
  try {
    // Execute puts no transaction of its own around a script, so the z written before the failure
    // stays.
    conn.Execute(QStringLiteral("INSERT INTO A (Name) VALUES ('z');\nINSERT INTO Missing VALUES (1);\nINSERT INTO A (Name) VALUES ('w');"));
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("no such table: Missing"))) << e.what();
    EXPECT_EQ(e.Statement(), QStringLiteral("INSERT INTO Missing VALUES (1);"));
  }
  // Statements before the failing one ran, the ones after did not.
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT group_concat(Name, '') FROM A")).toString(), QStringLiteral("xyz"));
}

TEST_F(ConnectionDb, BindsNamedParametersOfEveryKind) {
  conn.Execute(QStringLiteral("CREATE TABLE P (I INTEGER, F REAL, T TEXT, B BOOLEAN, N TEXT)"));
  // A name may be given with or without its colon, as :p2 shows, and has to match as a whole: p
  // must not fill :p1 as well. An invalid QVariant is stored as null.
  conn.Execute(QStringLiteral("INSERT INTO P VALUES (:p, :p1, :p2, :p3, :p4)"),
               {{QStringLiteral("p"), 42},
                {QStringLiteral("p1"), 2.5},
                {QStringLiteral(":p2"), QStringLiteral("O'Brien 工程")},
                {QStringLiteral("p3"), true},
                {QStringLiteral("p4"), QVariant()}});
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT typeof(I) || typeof(F) || typeof(T) || typeof(B) || typeof(N) FROM P")).toString(),
            QStringLiteral("integerrealtextintegernull"));
  // The value named P fills the parameter :p, so case does not matter in names.
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT T FROM P WHERE I = :p AND B = :b"), {{QStringLiteral("P"), 42}, {QStringLiteral("b"), 1}})
                .toString(),
            QStringLiteral("O'Brien 工程"));
}

TEST_F(ConnectionDb, BindsTextsAsTheirExactUtf8Bytes) {
  // V has no declared type, so SQLite stores each value as it was bound and typeof shows the type
  // the binding chose.
  conn.Execute(QStringLiteral("CREATE TABLE T (K INTEGER, V)"));
  // The expected text is the stored type and the bytes in hex: the first character of 工程 is
  // E5B7A5. A date is stored as ISO text, ten characters and so twenty hex digits.
  const struct {
    QVariant value;
    QString typeAndHex;
  } cases[] = {
      {QString(), QStringLiteral("text:")},  // an empty text stays text, never NULL
      {QStringLiteral(""), QStringLiteral("text:")},
      {QStringLiteral("工程"), QStringLiteral("text:E5B7A5E7A88B")},
      {QString::fromUtf8("\xF0\x9F\x8F\x97" "a"), QStringLiteral("text:F09F8F9761")},  // outside the 16-bit plane
      {QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QStringLiteral("text:610062")},  // a NUL inside is kept
      {QDate(2026, 3, 9), QStringLiteral("text:323032362D30332D3039")},
  };
  int key = 0;
  for (const auto& c : cases) {
    conn.Execute(QStringLiteral("INSERT INTO T VALUES (:k, :v)"), {{QStringLiteral("k"), ++key}, {QStringLiteral("v"), c.value}});
    EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT typeof(V) || ':' || hex(V) FROM T WHERE K = :k"), {{QStringLiteral("k"), key}})
                  .toString(),
              c.typeAndHex)
        << key;
  }
}

// Binding a whole row through one reused buffer stores every value exactly as binding it alone does.
TEST_F(ConnectionDb, BindsARowOfValuesAsEachBoundAlone) {
  // Way tells the two methods apart, 1 for values bound one by one and 2 for a whole row at once,
  // and K pairs the rows to compare.
  conn.Execute(QStringLiteral("CREATE TABLE T (Way INTEGER, K INTEGER, V, W TEXT)"));
  // The two halves of one surrogate pair. Together they make one character of four UTF-8 bytes;
  // alone they are no valid text, and both ways of binding must still store the same bytes.
  const QChar high(char16_t(0xD83C));
  const QChar low(char16_t(0xDFD7));
  const QVariant cases[] = {
      QVariant(),
      QString(),
      QStringLiteral(""),
      QStringLiteral("plain ascii"),
      QString::fromUtf8("caf\xC3\xA9 \xC2\xB1"),  // two-byte characters
      QStringLiteral("工程造价"),
      QString(QStringLiteral("a") + high + low + QStringLiteral("b")),  // a pair outside the 16-bit plane
      QString(QStringLiteral("x") + high),                              // a lone high surrogate at the end
      QString(high + QStringLiteral("y")),                              // ... before another character
      QString(low + QStringLiteral("z")),                               // a lone low surrogate
      QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
      7,
      qint64(1) << 40,
      120.5,
      true,
      QByteArray("\0\1\2", 3),
      QByteArray(),
      QDate(2026, 3, 9),
  };
  sqlite3_stmt* one = conn.Prepare(QStringLiteral("INSERT INTO T VALUES (1, ?, ?, ?)"));
  sqlite3_stmt* row = conn.Prepare(QStringLiteral("INSERT INTO T VALUES (2, ?, ?, ?)"));
  QByteArray buffer;
  int key = 0;
  for (const QVariant& value : cases) {
    ++key;
    // A longer text after the value in every row: the reused buffer has to grow before anything
    // of the row is bound, or the value's bytes would move under SQLite.
    const QString tail = QString(key * 300, QChar(u'工'));
    // The tail's character takes three bytes in UTF-8, so the tail grows from 900 bytes in the
    // first row to 16200 in the eighteenth.
    db::BindValue(one, 1, key);
    db::BindValue(one, 2, value);
    db::BindValue(one, 3, tail);
    EXPECT_EQ(sqlite3_step(one), SQLITE_DONE);
    sqlite3_reset(one);
    // The buffer holds the bytes of the row's texts, so it must stay untouched until the step
    // below has run.
    db::BindValues(row, {key, value, tail}, buffer);
    EXPECT_EQ(sqlite3_step(row), SQLITE_DONE);
    sqlite3_reset(row);
  }
  // Prepared statements belong to the caller here and have to be finalized before the connection
  // closes, as SQLite will not fully close a database that still has some.
  sqlite3_finalize(one);
  sqlite3_finalize(row);
  for (int k = 1; k <= key; ++k) {
    // The type is part of the comparison because an empty text and an empty blob have the same
    // empty hex.
    const QString sql = QStringLiteral("SELECT typeof(V) || ':' || ifnull(hex(V), 'null') || ':' || hex(W) FROM T WHERE Way = %1 AND K = :k");
    const QString alone = conn.ScalarValue(sql.arg(1), {{QStringLiteral("k"), k}}).toString();
    // If a row were missing in both ways, two empty results would compare equal; this check rules
    // that out.
    EXPECT_FALSE(alone.isEmpty()) << k;
    EXPECT_EQ(conn.ScalarValue(sql.arg(2), {{QStringLiteral("k"), k}}).toString(), alone) << k;
  }
}

TEST_F(ConnectionDb, TableInfoListsColumnsInOrder) {
  conn.Execute(QStringLiteral("CREATE TABLE ContractHT (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA varchar(50) NOT NULL, HTJE REAL DEFAULT 0, Name TEXT)"));
  const auto info = conn.TableInfo(QStringLiteral("ContractHT"));
  ASSERT_EQ(info.size(), 4u);
  EXPECT_EQ(info[0].name, QStringLiteral("SID"));
  // This is the column's place within the primary key, counted from 1, not a plain yes or no.
  EXPECT_EQ(info[0].pk, 1);
  EXPECT_EQ(info[1].type, QStringLiteral("varchar(50)"));
  EXPECT_TRUE(info[1].notNull);
  EXPECT_EQ(info[2].defaultValue.toString(), QStringLiteral("0"));
  EXPECT_FALSE(info[3].defaultValue.isValid());
  EXPECT_EQ(conn.ColumnNames(QStringLiteral("contractht")), (QStringList{"SID", "GUIDA", "HTJE", "Name"}));
  EXPECT_TRUE(conn.TableExists(QStringLiteral("contractHT")));
  // The name has to be compared as a value; pasted into the query, its quote would end the text
  // and the OR would make the condition true.
  EXPECT_FALSE(conn.TableExists(QStringLiteral("ContractHT' OR '1'='1")));
  EXPECT_TRUE(conn.TableInfo(QStringLiteral("Nothing")).empty());
}

TEST_F(ConnectionDb, AttachReplaceAndRename) {
  conn.Execute(QStringLiteral("CREATE TABLE T (SID INTEGER PRIMARY KEY, Name TEXT); INSERT INTO T VALUES (1, 'a');"));
  const QString other = dir.filePath(QStringLiteral("Other.db"));
  {
    Connection second;
    second.Open(other, Connection::OpenMode::CreateIfMissing);
    second.Execute(QStringLiteral("CREATE TABLE T (SID INTEGER PRIMARY KEY, Name TEXT); INSERT INTO T VALUES (1, 'b'), (2, 'c');"));
  }
  // The file name is bound as a parameter, so quotes in a path need no escaping.
  conn.Execute(QStringLiteral("ATTACH DATABASE :f AS src"), {{QStringLiteral("f"), other}});
  // REPLACE overwrites row 1, turning a into b, and adds row 2 with c, which gives bc below.
  conn.Execute(QStringLiteral("REPLACE INTO T SELECT * FROM src.T; DETACH DATABASE src;"));
  conn.Execute(QStringLiteral("ALTER TABLE T RENAME TO T_Old"));
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT group_concat(Name, '') FROM T_Old")).toString(), QStringLiteral("bc"));
}

TEST_F(ConnectionDb, OwnTransactionCommitsAndRollsBack) {
  conn.Execute(QStringLiteral("CREATE TABLE T (V INTEGER)"));
  EXPECT_FALSE(conn.InTransaction());
  conn.StartTransaction();
  EXPECT_TRUE(conn.InTransaction());
  // SQLite has no nested BEGIN, so a second start is an error and the running transaction goes on.
  EXPECT_THROW(conn.StartTransaction(), DbError);
  conn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
  conn.Rollback();
  EXPECT_FALSE(conn.InTransaction());
  conn.StartTransaction();
  conn.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
  // SQLite creates the journal file with the first write, not with BEGIN, so this is checked after
  // the insert and before the commit removes it.
  EXPECT_TRUE(QFile::exists(path + QStringLiteral("-journal")));  // rollback journal, never WAL
  conn.Commit();
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT group_concat(V) FROM T")).toString(), QStringLiteral("2"));
  EXPECT_THROW(conn.Commit(), DbError);
}

// The transaction belongs to the connection: a background thread's statements run inside it and
// share its fate, and another thread may end it.
TEST_F(ConnectionDb, OtherThreadsStatementsJoinTheRunningTransaction) {
  conn.Execute(QStringLiteral("CREATE TABLE T (V INTEGER)"));
  conn.StartTransaction();
  conn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
  std::thread worker([&] {
    conn.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    EXPECT_TRUE(conn.InTransaction());
  });
  worker.join();
  // Nothing is committed yet, but both threads use one connection, so the worker's row is already
  // visible here.
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT group_concat(V) FROM T")).toString(), QStringLiteral("1,2"));
  conn.Rollback();
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);

  conn.StartTransaction();
  conn.Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
  std::thread committer([&] { conn.Commit(); });
  committer.join();
  EXPECT_FALSE(conn.InTransaction());
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT group_concat(V) FROM T")).toString(), QStringLiteral("3"));
}

TEST_F(ConnectionDb, LockKeepsStatementsOfOneThreadTogether) {
  conn.Execute(QStringLiteral("CREATE TABLE T (V INTEGER)"));
  std::atomic<bool> done{false};
  // Declared outside the block so that it can be joined after the lock is released; joining inside
  // would wait for a thread that is itself waiting for the lock.
  std::thread worker;
  {
    auto lock = conn.Lock();
    worker = std::thread([&] {
      conn.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
      done = true;
    });
    // The thread that holds the lock can still run statements, so the lock has to let its owner in
    // again.
    conn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    // Gives the worker time to reach its insert. Without the lock, 2 would probably land between 1
    // and 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done);
    conn.Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
  }
  worker.join();
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("SELECT group_concat(V) FROM T")).toString(), QStringLiteral("1,3,2"));
}
