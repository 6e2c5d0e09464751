/*
 * Exercises the project database layer on a small Contact.db: opening it, running statements, and
 * sharing one transaction between nested callers and threads. The fixture points the global
 * folders at a temporary directory and records message boxes instead of showing them. Most tests
 * go through the shared connection dmData().ConJS, so Count also sees rows that are not committed
 * yet. A transaction runs from BeginProjectTransaction, which tells the caller whether it is the
 * owner, to the owner's EndProjectTransaction; participants just leave an error code, and
 * callbacks given to AfterProjectTransaction hear the outcome. That state is process-wide, which
 * is why SetUp and TearDown both disconnect and reset it.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "app/tools/uDataModule.h"
#include "app/tools/uFormRedraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"
#include "tests/platform/db/DbTestUtil.h"
#include "tests/support/TestLogFolder.h"

namespace {

// One message box call as the hook received it, kept so that a test can check both wording and
// kind.
struct Shown {
  QString text;
  int kind;
};

// A project folder with a small Contact.db, the message box answered by the test.
class ProjectDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedWork_ = ProjectWorkDir;
    savedCache_ = ProjectCacheDir;
    savedTel_ = SupportTelephone;
    // The folders are redirected before ProjectDBFileName() is used below, since the project file
    // is looked up in ProjectWorkDir.
    ProjectWorkDir = dir_.path();
    ProjectCacheDir = dir_.path();
    SupportTelephone = QStringLiteral("400-000");
    {
      // The seeding connection lives in its own block, so it is gone before the shared connection
      // opens the same file.
      db::Connection seed;
      seed.Open(ProjectDBFileName(), db::Connection::OpenMode::CreateIfMissing);
      // Row 'a' is the baseline: counts in the tests start at 1. The UNIQUE on GUIDA is what later
      // tests use to make a write fail on purpose.
      seed.Execute(QStringLiteral("CREATE TABLE T (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA varchar(40) UNIQUE, "
                                  "Name varchar(50), Money float);"
                                  "INSERT INTO T (GUIDA, Name, Money) VALUES ('a', 'one', 1.5);"));
    }
    // The hook captures this fixture, so TearDown has to put the old one back before the object
    // dies. The answer is 1 whatever the message.
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    DisconnectProjectDB();
    ResetProjectTransactionState();
  }
  void TearDown() override {
    // Disconnecting and resetting come first, while the temporary folder, the redirected globals
    // and the recording hook are still in place.
    DisconnectProjectDB();
    ResetProjectTransactionState();
    SetMessageBoxHook(savedHook_);
    ProjectWorkDir = savedWork_;
    ProjectCacheDir = savedCache_;
    SupportTelephone = savedTel_;
  }

  // The condition is spliced into the statement as it stands, so pass literals written in the
  // test, not values.
  static qint64 Count(const QString& where = QStringLiteral("1=1")) {
    return dmData().ConJS.ScalarValue(QStringLiteral("SELECT count(*) FROM T WHERE ") + where).toLongLong();
  }
  // The guid must be new to the table: a second row with the same one breaks the UNIQUE constraint
  // and raises DbError.
  void Insert(const QString& guid) {
    ExecProjectSQLEx(QStringLiteral("INSERT INTO T (GUIDA, Name) VALUES (:p, 'x')"), {{QStringLiteral("p"), guid}});
  }

  QTemporaryDir dir_;
  std::vector<Shown> shown_;
  TMessageBoxHook savedHook_;
  QString savedWork_, savedCache_, savedTel_;
};

TEST_F(ProjectDBTest, ConnectOpensOnlyAnExistingDatabaseOfTheProjectFolder) {
  ASSERT_TRUE(ConnectProjectDB());
  EXPECT_EQ(dmData().ConJS.Path(), dir_.path() + "/Contact.db");
  EXPECT_EQ(Count(), 1);

  // A missing file is never created, and nothing is shown.
  ProjectWorkDir = dir_.path() + "/none";
  // Failure is reported by the return value alone, and the earlier connection to the valid project
  // is not kept.
  EXPECT_FALSE(ConnectProjectDB());
  EXPECT_FALSE(dmData().ConJS.Connected());  // closed first
  EXPECT_FALSE(QFile::exists(ProjectWorkDir + "/Contact.db"));
  EXPECT_TRUE(shown_.empty());

  db::Connection other;
  EXPECT_FALSE(OpenProjectConnection(other, "   ", false));
  ASSERT_TRUE(OpenProjectConnection(other, dir_.path() + "/Contact.db", false));
  // Never switched while open.
  EXPECT_FALSE(OpenProjectConnection(other, dir_.path() + "/Contact.db", false));
  EXPECT_TRUE(other.Connected());
  // The last argument makes the difference: with true, the call that was just refused on the open
  // connection succeeds.
  EXPECT_TRUE(OpenProjectConnection(other, dir_.path() + "/Contact.db", true));
}

TEST_F(ProjectDBTest, AFileThatIsNoDatabaseIsNoValidProject) {
  const QString path = dir_.path() + "/junk.db";
  QFile junk(path);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The file must have content, because SQLite accepts an empty file as a new database. SQLite
  // also reads the header late, so a check that merely opens the file would not notice the junk.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  db::Connection connection;
  EXPECT_FALSE(OpenProjectConnection(connection, path, true));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, QStringLiteral("不是有效的工程文件！"));
  EXPECT_EQ(shown_[0].kind, 1);
}

TEST_F(ProjectDBTest, PrepareQueryOpensTheClosedConnectionAndMakesSIDReadOnly) {
  db::Query query;
  // SetUp left the shared connection closed, so PrepareQuery has to open it as well as attach the
  // query to it.
  ASSERT_TRUE(PrepareQuery(&query));
  EXPECT_TRUE(dmData().ConJS.Connected());
  EXPECT_EQ(query.GetConnection(), &dmData().ConJS);
  query.SetSQL("SELECT * FROM T");
  query.Open();
  EXPECT_TRUE(query.FieldByName("SID").ReadOnly());
  EXPECT_FALSE(query.FieldByName("Name").ReadOnly());

  // A handler of the caller's own stays, and SID stays writable.
  db::Query own;
  int opened = 0;
  // The handler has to be set before the query is prepared. PrepareQuery protects SID through
  // AfterOpen and leaves that slot alone when it is taken, so a caller with its own handler must
  // protect SID itself.
  own.AfterOpen = [&opened](db::DataSet&) { ++opened; };
  ASSERT_TRUE(OpenProjectQuery(&own, "SELECT * FROM T"));
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(own.FieldByName("SID").ReadOnly());
  EXPECT_FALSE(PrepareQuery(nullptr));
}

TEST_F(ProjectDBTest, PrepareQueryFailsWhileTheConnectionIsOpenOnAnotherFile) {
  ASSERT_TRUE(QFile::copy(ProjectDBFileName(), dir_.path() + "/Other.db"));
  // The shared connection now sits on a valid database that is not the project's file.
  // PrepareQuery must refuse instead of switching, as a switch would pull the file away from
  // whoever opened it.
  ASSERT_TRUE(OpenProjectConnection(dmData().ConJS, dir_.path() + "/Other.db", true));
  db::Query query;
  EXPECT_FALSE(PrepareQuery(&query));
  EXPECT_EQ(query.GetConnection(), nullptr);
  std::unique_ptr<db::Query> sql;
  EXPECT_FALSE(PrepareSQL(sql));
  // On failure the variable stays empty, so callers can test either the result or the pointer.
  EXPECT_FALSE(sql);
  EXPECT_FALSE(OpenProjectQuery(&query, "SELECT * FROM T"));
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(dmData().ConJS.Path(), dir_.path() + "/Other.db");
}

TEST_F(ProjectDBTest, OpenProjectQueryWithoutAQueryAsksToCallTheDevelopers) {
  EXPECT_FALSE(OpenProjectQuery(nullptr, "SELECT * FROM T"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, QStringLiteral("联系开发！"));
  EXPECT_EQ(shown_[0].kind, 1);
  shown_.clear();
  // The unchecked variant returns false for a null query as well, but without a message.
  EXPECT_FALSE(OpenProjectQueryUnchecked(nullptr, "SELECT * FROM T"));
  EXPECT_TRUE(shown_.empty());

  db::Query query;
  ASSERT_TRUE(OpenProjectQueryUnchecked(&query, "SELECT * FROM T"));
  EXPECT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.SQL(), QStringLiteral("SELECT * FROM T"));
  // Two kinds of failure reach the caller: false when there is no query or no usable connection,
  // and DbError when the SQL itself fails.
  EXPECT_THROW(OpenProjectQuery(&query, "SELECT * FROM NoSuchTable"), db::DbError);
}

TEST_F(ProjectDBTest, PrepareSQLCreatesAStatementAndFreeingEmptiesTheVariable) {
  std::unique_ptr<db::Query> sql;
  ASSERT_TRUE(PrepareSQL(sql));
  ASSERT_TRUE(sql);
  EXPECT_TRUE(sql->SQL().isEmpty());
  sql->SetSQL("UPDATE T SET Name = 'two'");
  sql->ExecSQL();
  EXPECT_EQ(Count("Name = 'two'"), 1);
  sql->SetSQL("SELECT 1");
  ASSERT_TRUE(PrepareSQL(sql));  // reused, text cleared
  EXPECT_TRUE(sql->SQL().isEmpty());
  // The variable is passed by reference and emptied, so no dangling pointer is left behind.
  EXPECT_TRUE(FreeSQL(sql));
  EXPECT_FALSE(sql);

  auto query = std::make_unique<db::Query>();
  ASSERT_TRUE(OpenProjectQuery(query.get(), "SELECT * FROM T"));
  EXPECT_TRUE(FreeDataSet(query));
  EXPECT_FALSE(query);
  EXPECT_TRUE(FreeDataSet(query));  // an empty variable is fine
}

TEST_F(ProjectDBTest, StatementsRunOnTheProjectConnection) {
  // Blanks only: nothing runs, so not even the missing connection is noticed.
  EXPECT_NO_THROW(ExecProjectSQL("   \n "));
  // No project database to open: the statement has no connection to run on.
  const QString work = ProjectWorkDir;
  ProjectWorkDir = dir_.path() + "/none";
  // The failed opening is not reported as such here; it surfaces as a DbError from the statement.
  // The working folder is restored below so that the next statement can open the project.
  EXPECT_THROW(ExecProjectSQL("DELETE FROM T"), db::DbError);
  ProjectWorkDir = work;
  // A closed connection is opened again on demand.
  ASSERT_FALSE(dmData().ConJS.Connected());
  ExecProjectSQL("UPDATE T SET Money = 2");
  EXPECT_EQ(Count("Money = 2"), 1);
  EXPECT_THROW(ExecProjectSQL("UPDATE NoSuchTable SET X = 1"), db::DbError);

  // Parameters are values, whatever they hold.
  const QString hostile = QStringLiteral("x'); DROP TABLE T; --");
  // Each name must be matched whole, as p is also the start of p1 and p2. The invalid QVariant is
  // stored as NULL.
  ExecProjectSQLEx("INSERT INTO T (GUIDA, Name, Money) VALUES (:p, :p1, :p2)",
                   {{"p", "b"}, {"p1", hostile}, {"p2", QVariant()}});
  EXPECT_EQ(dmData().ConJS.ScalarValue("SELECT Name FROM T WHERE GUIDA = 'b'").toString(), hostile);
  EXPECT_TRUE(dmData().ConJS.ScalarValue("SELECT Money FROM T WHERE GUIDA = 'b'").isNull());

  // The dashed lines start with two dashes and so are plain SQL comments. With rows a and b
  // already there, c and d make four.
  ExecProjectScript("----------\nINSERT INTO T (GUIDA) VALUES ('c');\n----------\nINSERT INTO T (GUIDA) VALUES ('d');");
  EXPECT_EQ(Count(), 4);
  // Just the exception is checked here, not what becomes of row 'e' from the first statement.
  EXPECT_THROW(ExecProjectScript("INSERT INTO T (GUIDA) VALUES ('e'); INSERT INTO Nowhere VALUES (1);"), db::DbError);
}

// Begin/End sequences of one thread and what the database holds afterwards.
TEST_F(ProjectDBTest, NestedTransactionsCommitOnceOrRollBackTogether) {
  ASSERT_TRUE(ConnectProjectDB());
  struct Case {
    const char* name;
    int innerCode;
    int outerCode;
    qint64 rowsAfter;
  };
  // The cases show that one failing level is enough: 1 row means that just 'a' is left, 3 means
  // that both inserts went in. Code 5 shows that a positive code counts as a failure just like -1.
  for (const Case& c : {Case{"inner fails", -1, 0, 1}, Case{"both succeed", 0, 0, 3}, Case{"outer fails", 0, -1, 1},
                        Case{"inner code 5", 5, 0, 1}}) {
    SCOPED_TRACE(c.name);
    // Both flags start with the opposite of the expected value, so the test notices if Begin does
    // not write them.
    bool outer = false;
    bool inner = true;
    BeginProjectTransaction(outer);
    EXPECT_TRUE(outer);
    Insert("outer");
    BeginProjectTransaction(inner);
    EXPECT_FALSE(inner);
    Insert("inner");
    // Passing false marks the caller as a participant: its code is remembered for the owner and
    // the transaction stays open.
    EndProjectTransaction(inner, c.innerCode);
    EXPECT_TRUE(ProjectTransactionActive());
    EXPECT_TRUE(dmData().ConJS.InTransaction());  // the inner end commits nothing
    EndProjectTransaction(outer, c.outerCode, "note");
    EXPECT_FALSE(ProjectTransactionActive());
    EXPECT_EQ(ProjectTransactionError(), 0);
    EXPECT_FALSE(dmData().ConJS.InTransaction());
    EXPECT_EQ(Count(), c.rowsAfter);
    // Back to the baseline row; otherwise the next case would insert 'outer' again and fail on the
    // UNIQUE column.
    ExecProjectSQL("DELETE FROM T WHERE GUIDA <> 'a'");
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectDBTest, EndWithoutARunningTransactionKeepsTheCodeUntilTheNextBegin) {
  ASSERT_TRUE(ConnectProjectDB());
  // There is nothing to end, yet the code is stored. If Begin did not clear it, the commit of 'b'
  // below would turn into a rollback.
  EndProjectTransaction(true, -1);
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_EQ(ProjectTransactionError(), -1);
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  bool owner = false;
  BeginProjectTransaction(owner);
  EXPECT_TRUE(owner);
  EXPECT_EQ(ProjectTransactionError(), 0);  // a fresh transaction starts clean
  Insert("b");
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Count(), 2);
}

TEST_F(ProjectDBTest, AFullDiskThatEndedTheTransactionLeavesItsOwnErrorAlone) {
  ASSERT_TRUE(ConnectProjectDB());
  const qint64 rows = Count();
  // VACUUM removes free pages and cannot run inside a transaction, so it comes before Begin.
  // Capping the page count at the present size then makes the next growth of the file fail as a
  // full disk.
  ExecProjectScript("VACUUM");
  ExecProjectScript(QString("PRAGMA max_page_count = %1").arg(dmData().ConJS.ScalarValue("PRAGMA page_count").toInt()));
  bool owner = false;
  BeginProjectTransaction(owner);
  Insert("full1");
  // A row that needs pages the disk no longer has: SQLite undoes the whole transaction.
  EXPECT_THROW(ExecProjectSQL("INSERT INTO T (GUIDA, Name) VALUES ('full2', zeroblob(100000))"), db::DbError);
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  // SQLite has already ended the transaction by itself, and a plain ROLLBACK would now raise an
  // error of its own. End has to notice this, skip the rollback and still clear the project state.
  EXPECT_NO_THROW(EndProjectTransaction(owner, -1));
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_EQ(ProjectTransactionError(), 0);
  ExecProjectScript("PRAGMA max_page_count = 1073741823");
  EXPECT_EQ(Count(), rows);
}

TEST_F(ProjectDBTest, AConnectionTransactionOfItsOwnIsNotTakenOver) {
  ASSERT_TRUE(ConnectProjectDB());
  // Started directly on the connection, so the project layer has no record of it. Begin must warn
  // and decline ownership, or its End would finish work belonging to someone else.
  dmData().ConJS.StartTransaction();
  bool owner = true;
  BeginProjectTransaction(owner);
  EXPECT_FALSE(owner);
  EXPECT_FALSE(ProjectTransactionActive());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, QStringLiteral("已存在活动事务，请联系软件开发商【400-000】"));
  EXPECT_EQ(shown_[0].kind, 4);
  EndProjectTransaction(owner, -1);
  EXPECT_TRUE(dmData().ConJS.InTransaction());  // neither committed nor rolled back here
  dmData().ConJS.Rollback();
  EXPECT_FALSE(CheckActiveTransaction());
}

TEST_F(ProjectDBTest, BeginWithoutAProjectRaisesAndOwnsNothing) {
  bool owner = true;
  // Contact.db exists, but the connection is closed and Begin does not open it, unlike
  // ExecProjectSQL. The flag is set to false before the exception leaves, so a later End by this
  // caller does not act as owner.
  EXPECT_THROW(BeginProjectTransaction(owner), db::DbError);
  EXPECT_FALSE(owner);
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(ProjectDBTest, AFailedCommitRollsBackAndIsReported) {
  ASSERT_TRUE(ConnectProjectDB());
  ExecProjectScript(
      "PRAGMA foreign_keys = ON;"
      "CREATE TABLE P (ID INTEGER PRIMARY KEY);"
      "CREATE TABLE C (ID INTEGER, PID INTEGER REFERENCES P(ID) DEFERRABLE INITIALLY DEFERRED);");
  bool owner = false;
  BeginProjectTransaction(owner);
  ExecProjectSQL("INSERT INTO C VALUES (1, 99)");  // checked only at the commit
  // After a commit refused by a deferred foreign key, SQLite keeps the transaction open. End
  // therefore has to roll back explicitly before it passes the error on, or the connection would
  // stay stuck in it.
  EXPECT_THROW(EndProjectTransaction(owner, 0), db::DbError);
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  // The connection is free again for other threads.
  qint64 rows = -1;
  std::thread other([&rows] { rows = dmData().ConJS.ScalarValue("SELECT count(*) FROM C").toLongLong(); });
  other.join();
  EXPECT_EQ(rows, 0);
}

TEST_F(ProjectDBTest, AnotherThreadJoinsTheRunningTransactionAndItsCodeRollsItBack) {
  ASSERT_TRUE(ConnectProjectDB());
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  Insert("b");
  bool joinedOwner = true;
  std::thread worker([&joinedOwner] {
    // The owner waits in join() with its transaction open, so a Begin that waited for the
    // transaction to end would hang here. Joining as a participant is what lets the worker finish.
    BeginProjectTransaction(joinedOwner);
    EndProjectTransaction(joinedOwner, -1);
  });
  worker.join();
  EXPECT_FALSE(joinedOwner);
  EXPECT_TRUE(ProjectTransactionActive());
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Count(), 1);  // the worker's failure undid the owner's insert
}

// A background job joins the window's project transaction: its rows go in or out with the
// owner's, and its error code makes the owner roll back.
TEST_F(ProjectDBTest, AnotherThreadJoinsTheRunningTransaction) {
  ASSERT_TRUE(ConnectProjectDB());
  // The worker's code decides: 0 commits both rows once, -1 rolls both back.
  for (const auto& [code, rowsKept] : {std::pair{0, 2}, std::pair{-1, 0}}) {
    const int workerCode = code;  // clang 14 cannot capture a structured binding
    // Rows from the first pass stay, so the count is taken anew. Pass one goes from 1 to 3 and
    // keeps 3; pass two starts at 3, sees 5 inside the transaction and falls back to 3.
    const int before = Count();
    bool owner = false;
    BeginProjectTransaction(owner);
    ASSERT_TRUE(owner);
    // The code is part of the key, giving owner0 and owner-1, so the second pass does not collide
    // with rows the first one committed.
    Insert(QStringLiteral("owner%1").arg(workerCode));
    bool workerOwner = true;
    std::thread worker([&] {
      BeginProjectTransaction(workerOwner);
      Insert(QStringLiteral("worker%1").arg(workerCode));
      EndProjectTransaction(workerOwner, workerCode);
    });
    worker.join();
    EXPECT_FALSE(workerOwner);
    EXPECT_TRUE(ProjectTransactionActive());
    EXPECT_EQ(Count(), before + 2);  // the worker's row is inside the same transaction
    EndProjectTransaction(owner, 0);
    EXPECT_FALSE(ProjectTransactionActive());
    EXPECT_FALSE(dmData().ConJS.InTransaction());
    EXPECT_EQ(Count(), before + rowsKept) << "worker code " << workerCode;
  }
}

TEST_F(ProjectDBTest, TheJournalInTheCacheFolderMarksAnInterruptedWrite) {
  EXPECT_FALSE(CheckTransactionMarkerFile());
  // SQLite's rollback journal carries the database name plus "-journal" and normally goes away at
  // the end of a transaction. An empty file is enough here, so its presence counts and not its
  // content.
  QFile journal(dir_.path() + "/Contact.db-journal");
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.close();
  EXPECT_TRUE(CheckTransactionMarkerFile());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 4);
  EXPECT_EQ(shown_[0].text, QStringLiteral("已存在活动事务，请联系软件开发商【400-000】"));
  ProjectCacheDir = dir_.path() + "/";  // a trailing separator is not doubled
  EXPECT_TRUE(CheckTransactionMarkerFile());
  // The journal is still on disk, but with a blank cache folder there is no place to look, and the
  // answer is false.
  ProjectCacheDir = "  ";
  EXPECT_FALSE(CheckTransactionMarkerFile());
}

TEST_F(ProjectDBTest, ApplyUpdatesInTransactionWritesOrRollsBackQuietly) {
  db::Query query;
  ASSERT_TRUE(OpenProjectQuery(&query, "SELECT * FROM T"));
  query.Append();
  query.FieldByName("GUIDA").SetAsString("b");
  // Post keeps the row among the query's pending changes; it reaches the table when the updates
  // are applied.
  query.Post();
  EXPECT_TRUE(ApplyUpdatesInTransaction(query));
  EXPECT_EQ(Count(), 2);
  EXPECT_FALSE(query.UpdatesPending());

  // A duplicate key: nothing written, nothing shown, the failure reported.
  query.Append();
  query.FieldByName("GUIDA").SetAsString("c");
  query.Post();
  query.Append();
  query.FieldByName("GUIDA").SetAsString("a");
  query.Post();
  // Row 'c' was valid by itself, but it shares the transaction with the duplicate 'a' and is
  // undone with it, so the count stays at 2.
  EXPECT_FALSE(ApplyUpdatesInTransaction(query));
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  // The refused rows are still pending after the failure. Without dropping them, the next apply
  // would run into the same duplicate.
  query.CancelUpdates();

  // Every row deleted: nothing left to count, the deletions still go in.
  while (!query.IsEmpty()) query.Delete();
  EXPECT_TRUE(ApplyUpdatesInTransaction(query));
  EXPECT_EQ(Count(), 0);
}

TEST_F(ProjectDBTest, AWriteThatFailsOnADamagedTableLeavesTheNextWriterTheOwner) {
  ASSERT_TRUE(ConnectProjectDB());
  ExecProjectScript("CREATE TABLE Bad (SID INTEGER PRIMARY KEY, Name TEXT); INSERT INTO Bad (Name) VALUES ('b');");
  db::Query bad;
  ASSERT_TRUE(OpenProjectQuery(&bad, "SELECT * FROM Bad"));
  // The query has to read its row before the damage, as the failure is wanted at the write. The
  // wrapper is needed because a fatal assertion inside the helper would end just the helper.
  ASSERT_NO_FATAL_FAILURE(dbtest::DamageTable(dmData().ConJS, "Bad"));
  bad.Edit();
  bad.FieldByName("Name").SetAsString("x");
  bad.Post();
  // Written at once, outside a project transaction, as the window settings are.
  EXPECT_THROW(bad.ApplyUpdates(), db::DbError);
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  // Inside the project transaction: rolled back by its owner, nothing left running.
  EXPECT_FALSE(ApplyUpdatesInTransaction(bad));
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  // The next writer owns its transaction, and its work is committed.
  bool owner = false;
  BeginProjectTransaction(owner);
  EXPECT_TRUE(owner);
  Insert("b");
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectDBTest, AFailedApplyInsideAnotherWritersTransactionRollsBackTheWhole) {
  db::Query query;
  ASSERT_TRUE(OpenProjectQuery(&query, "SELECT * FROM T"));
  bool owner = false;
  BeginProjectTransaction(owner);
  Insert("b");
  query.Append();
  query.FieldByName("GUIDA").SetAsString("a");  // duplicate
  query.Post();
  // Here the function is a participant: it reports false, leaves its error code and does not roll
  // back itself. The owner's End with 0 then undoes 'b' as well.
  EXPECT_FALSE(ApplyUpdatesInTransaction(query));
  EXPECT_TRUE(ProjectTransactionActive());
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Count(), 1);
}

// What the callbacks of AfterProjectTransaction were told, and what they saw when told.
struct Outcome {
  std::vector<bool> results;
  // Both flags start as true, so the checks for false also fail if the callback was not run.
  bool activeWhenRun = true;
  bool inTransactionWhenRun = true;
  std::function<void(bool)> Record() {
    // The callback holds a pointer to this object, which must therefore stay in place until the
    // transaction has ended.
    return [this](bool committed) {
      results.push_back(committed);
      activeWhenRun = ProjectTransactionActive();
      inTransactionWhenRun = dmData().ConJS.InTransaction();
    };
  }
};

TEST_F(ProjectDBTest, ParticipantsLearnTheOutcomeWhenTheOwnerEnds) {
  ASSERT_TRUE(ConnectProjectDB());
  struct Case {
    const char* name;
    int innerCode;
    int outerCode;
    bool committed;
  };
  for (const Case& c : {Case{"committed", 0, 0, true}, Case{"owner fails", 0, -1, false},
                        Case{"participant fails", -1, 0, false}}) {
    SCOPED_TRACE(c.name);
    Outcome nested, owner;
    bool outer = false, inner = true;
    BeginProjectTransaction(outer);
    BeginProjectTransaction(inner);
    Insert("inner");
    // One callback is registered inside the nested level and the other after it has closed. Both
    // belong to the same outer transaction and wait for its owner.
    AfterProjectTransaction(nested.Record());
    EndProjectTransaction(inner, c.innerCode);
    EXPECT_TRUE(nested.results.empty());  // the outcome is not known before the owner ends
    AfterProjectTransaction(owner.Record());
    EndProjectTransaction(outer, c.outerCode);
    for (Outcome* o : {&nested, &owner}) {
      // Comparing with a vector of one element checks the value and that the call came exactly
      // once. The state must already be cleared by then, as the two checks below require.
      EXPECT_EQ(o->results, std::vector<bool>{c.committed});
      EXPECT_FALSE(o->activeWhenRun);
      EXPECT_FALSE(o->inTransactionWhenRun);
    }
    EXPECT_EQ(Count("GUIDA = 'inner'"), c.committed ? 1 : 0);
    // Told once: the next transaction knows nothing of them.
    bool next = false;
    BeginProjectTransaction(next);
    EndProjectTransaction(next, 0);
    EXPECT_EQ(nested.results.size(), 1u);
    ExecProjectSQL("DELETE FROM T WHERE GUIDA <> 'a'");
  }
}

TEST_F(ProjectDBTest, WithoutARunningTransactionTheCallbackRunsAtOnce) {
  ASSERT_TRUE(ConnectProjectDB());
  Outcome o;
  // With nothing to wait for, earlier statements are already in the database, so the callback is
  // told true.
  AfterProjectTransaction(o.Record());
  EXPECT_EQ(o.results, std::vector<bool>{true});
  // Calling an empty std::function would throw, so it has to be skipped.
  AfterProjectTransaction({});  // nothing to call
}

TEST_F(ProjectDBTest, ACallbackMayStartTheNextTransaction) {
  ASSERT_TRUE(ConnectProjectDB());
  bool owner = false;
  BeginProjectTransaction(owner);
  bool nestedOwner = true;
  AfterProjectTransaction([&](bool committed) {
    ASSERT_TRUE(committed);
    // This works because the finished transaction is fully closed before its callbacks run.
    // Otherwise this Begin would join the old one, and 'after' would have no owner to commit it.
    BeginProjectTransaction(nestedOwner);
    Insert("after");
    EndProjectTransaction(nestedOwner, 0);
  });
  Insert("first");
  EndProjectTransaction(owner, 0);
  EXPECT_TRUE(nestedOwner);  // its own transaction, not a part of the one that ended
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_EQ(Count("GUIDA IN ('first', 'after')"), 2);
}

TEST_F(ProjectDBTest, AFailedCommitTellsTheCallbacksAndStillRaises) {
  ASSERT_TRUE(ConnectProjectDB());
  ExecProjectScript(
      "PRAGMA foreign_keys = ON;"
      "CREATE TABLE P (ID INTEGER PRIMARY KEY);"
      "CREATE TABLE C (ID INTEGER, PID INTEGER REFERENCES P(ID) DEFERRABLE INITIALLY DEFERRED);");
  Outcome o;
  bool owner = false;
  BeginProjectTransaction(owner);
  ExecProjectSQL("INSERT INTO C VALUES (1, 99)");
  AfterProjectTransaction(o.Record());
  // The callback hears false even though the owner passed 0: what counts is the result of the
  // commit, not the code. It is told before the exception reaches the caller.
  EXPECT_THROW(EndProjectTransaction(owner, 0), db::DbError);
  EXPECT_EQ(o.results, std::vector<bool>{false});
}

TEST_F(ProjectDBTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  ASSERT_TRUE(ConnectProjectDB());
  QTemporaryDir logDir;
  // The log is closed before its folder changes, so that the next entry opens a file in the
  // temporary folder.
  CloseLog();
  SetLogFolder(logDir.path());
  Outcome before, after;
  bool owner = false;
  BeginProjectTransaction(owner);
  AfterProjectTransaction(before.Record());
  AfterProjectTransaction([](bool) { throw std::runtime_error("标记未清除"); });
  AfterProjectTransaction(after.Record());
  // The data is already committed when the callbacks run, so an exception from one of them must
  // not make End look like a failure.
  EXPECT_NO_THROW(EndProjectTransaction(owner, 0));
  // Closed again before the file is read. The folder is restored ahead of the checks, since a
  // failing ASSERT would leave the function and later tests would log into a deleted directory.
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
  EXPECT_EQ(before.results, std::vector<bool>{true});
  EXPECT_EQ(after.results, std::vector<bool>{true});
  QFile log(logDir.filePath(QDate::currentDate().toString("yyyyMMdd") + ".log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(text.contains("AfterProjectTransaction")) << text.toStdString();
  EXPECT_TRUE(text.contains("标记未清除")) << text.toStdString();
}

TEST_F(ProjectDBTest, AResetTellsWhatWasWaitingThatNothingWentIn) {
  ASSERT_TRUE(ConnectProjectDB());
  Outcome o;
  bool owner = false;
  BeginProjectTransaction(owner);
  AfterProjectTransaction(o.Record());
  dmData().ConJS.Rollback();
  // The reset must also empty the list of callbacks: TearDown resets once more, when the local
  // Outcome they point to no longer exists.
  ResetProjectTransactionState();
  EXPECT_EQ(o.results, std::vector<bool>{false});
}

TEST_F(ProjectDBTest, PostCurrentRecordLeavesAnEmptyDatasetAlone) {
  db::Query query;
  ASSERT_TRUE(OpenProjectQuery(&query, "SELECT * FROM T WHERE 1 = 2"));
  // With no current record there is nothing to post, and the call must not create a blank row.
  PostCurrentRecord(query);
  EXPECT_EQ(query.State(), db::DataSetState::Browse);
  EXPECT_EQ(query.RecordCount(), 0);
  ASSERT_TRUE(OpenProjectQuery(&query, "SELECT * FROM T"));
  PostCurrentRecord(query);
  EXPECT_EQ(query.State(), db::DataSetState::Browse);
}

TEST(FormRedraw, UpdatesAreSwitchedOffAndOnAgain) {
  // A plain QObject has no updatesEnabled of its own; Qt stores the value as a dynamic property,
  // so the test needs no widget.
  QObject form;
  LockFormRedraw(&form);
  EXPECT_EQ(form.property("updatesEnabled"), QVariant(false));
  UnlockFormRedraw(&form);
  EXPECT_EQ(form.property("updatesEnabled"), QVariant(true));
  LockFormRedraw(nullptr);
  UnlockFormRedraw(nullptr, nullptr);
}

TEST(MessageBox, WithoutAWindowTheMessageReadsAsClosed) {
  // An empty hook sends the call down the normal path, where the answer for a closed box is 3. The
  // previous hook is kept and put back for later tests.
  const TMessageBoxHook saved = SetMessageBoxHook({});
  EXPECT_EQ(ShowMessageBox(QStringLiteral("没有窗口"), 6), 3);
  SetMessageBoxHook(saved);
}

}  // namespace
