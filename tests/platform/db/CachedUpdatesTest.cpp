/*
 * Exercises the edits a db::Query holds in memory: posted changes stay in the query with a status
 * per row until ApplyUpdates writes them through the connection or CancelUpdates drops them. The
 * fixture seeds a table with three rows and opens a query on it; tests that need other SQL open a
 * second query on the same connection. Results are read from the query's rows and statuses and
 * straight from the table, which bypasses the cache and so shows what has really been written.
 */
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "DbTestUtil.h"

using db::DbError;
using db::Query;
using db::UpdateStatus;

namespace {

class CachedUpdates : public dbtest::TempDb {
 protected:
  // The base has to run first, as it provides the open connection. SID is left out of the insert,
  // so the rows get 1, 2 and 3, and the order by puts SID 1 at row index 0.
  void SetUp() override {
    TempDb::SetUp();
    conn.Execute(QStringLiteral(
        "CREATE TABLE ContractHT (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA varchar(50), Name TEXT DEFAULT '', "
        "HTJE REAL, IsSel BOOLEAN, IsDel INTEGER DEFAULT 0);"
        "INSERT INTO ContractHT (GUIDA, Name, HTJE, IsSel) VALUES ('g1', 'One', 1.5, 0), ('g2', 'Two', 2, 1), ('g3', 'Three', 3, 0);"));
    q.SetSQL(QStringLiteral("select * from ContractHT order by SID"));
    q.Open();
  }

  // Joins one column of the table into a single string, a null spelled out so that it differs from
  // an empty text. The argument goes into the SQL as it is, so an expression such as GUIDA || '='
  // || Name works too.
  QString Dump(const QString& column) {
    return conn.ScalarValue(QStringLiteral("select group_concat(coalesce(v, '<null>'), '|') from (select %1 as v from ContractHT order by SID)").arg(column))
        .toString();
  }

  // A member of the derived class is built after the inherited connection whose address it takes,
  // and destroyed before it.
  Query q{&conn};
};

}  // namespace

TEST_F(CachedUpdates, EditsWaitInMemoryWithTheirStatus) {
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Uno"));
  q.Post();
  q.Next();
  q.Delete();
  q.Append();
  q.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("g4"));
  q.Post();
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("One|Two|Three"));  // nothing written yet
  EXPECT_TRUE(q.UpdatesPending());
  // Two of the seeded rows are left, plus the appended one. The deleted row has dropped out of the
  // numbering, so index 1 is now the row named Three.
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(q.RowStatus(0), UpdateStatus::Modified);
  EXPECT_EQ(q.RowStatus(1), UpdateStatus::Unchanged);
  EXPECT_EQ(q.RowStatus(2), UpdateStatus::Inserted);
  q.First();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name")).OldValue().toString(), QStringLiteral("One"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Uno"));
  // Posting an edit that changed nothing leaves the row unchanged.
  q.SetRecNo(2);
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Three"));
  q.Post();
  EXPECT_EQ(q.CurrentStatus(), UpdateStatus::Unchanged);
}

TEST_F(CachedUpdates, WritesInsertsUpdatesOfChangedFieldsOnlyAndDeletes) {
  dbtest::StatementLog log(conn);
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("O'Brien"));
  q.FieldByName(QStringLiteral("HTJE")).SetAsFloat(1.5);  // same value: not written
  q.Post();
  q.Next();
  q.Edit();
  q.FieldByName(QStringLiteral("HTJE")).Clear();
  q.FieldByName(QStringLiteral("IsSel")).SetAsBoolean(false);
  q.Post();
  q.Next();
  q.Delete();
  q.Append();
  q.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("g4"));
  q.FieldByName(QStringLiteral("IsSel")).SetAsBoolean(true);
  q.Post();
  q.ApplyUpdates();

  // Clearing HTJE counts as a change from 2 to null. The insert names only the two fields that
  // were set, which leaves the others to the table.
  EXPECT_EQ(log.Writes(), (QStringList{
                              "UPDATE \"ContractHT\" SET \"Name\"=? WHERE \"SID\"=?",
                              "UPDATE \"ContractHT\" SET \"HTJE\"=?,\"IsSel\"=? WHERE \"SID\"=?",
                              "DELETE FROM \"ContractHT\" WHERE \"SID\"=?",
                              "INSERT INTO \"ContractHT\" (\"GUIDA\",\"IsSel\") VALUES (?,?)",
                          }));
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("O'Brien|Two|"));  // the insert took the column default
  EXPECT_EQ(Dump(QStringLiteral("HTJE")), QStringLiteral("1.5|<null>|<null>"));
  EXPECT_EQ(Dump(QStringLiteral("typeof(IsSel) || IsSel")), QStringLiteral("integer0|integer0|integer1"));
  EXPECT_FALSE(q.UpdatesPending());
  for (int r = 0; r < q.RecordCount(); ++r) EXPECT_EQ(q.RowStatus(r), UpdateStatus::Unchanged);
  // The autoincrement key of the inserted row is read back.
  q.Last();
  // AUTOINCREMENT does not hand out a used key again, so the new row gets 4 although 3 has just
  // been deleted.
  EXPECT_EQ(q.FieldByName(QStringLiteral("SID")).AsInteger(), 4);
  // Written rows can be changed again by key.
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Four"));
  q.Post();
  q.ApplyUpdates();
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("O'Brien|Two|Four"));
}

TEST_F(CachedUpdates, UpdateKeyedByTheValueTheRowWasReadWith) {
  // The edit below changes the key itself, so the WHERE has to look for g1; looking for g1-new
  // would match no row.
  q.SetKeyField(QStringLiteral("GUIDA"));
  q.Edit();
  q.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("g1-new"));
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Uno"));
  q.Post();
  q.ApplyUpdates();
  EXPECT_EQ(Dump(QStringLiteral("GUIDA || '=' || Name")), QStringLiteral("g1-new=Uno|g2=Two|g3=Three"));
}

TEST_F(CachedUpdates, AnUpdateThatFindsNoRowIsAnErrorADeleteIsNot) {
  conn.Execute(QStringLiteral("DELETE FROM ContractHT WHERE SID = 3"));
  // Record numbers start at 1 while RowStatus counts from 0: record 2 is the row with SID 2,
  // checked below as RowStatus(1).
  q.SetRecNo(2);
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Zwei"));
  q.Post();
  q.Next();
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("gone"));
  q.Post();
  try {
    q.ApplyUpdates();
    FAIL() << "the edit of a row that is gone was taken as written";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("SID = 3"))) << e.what();
    EXPECT_TRUE(e.Statement().startsWith(QStringLiteral("UPDATE \"ContractHT\""))) << e.what();
  }
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("One|Two"));  // the other update is undone too
  EXPECT_FALSE(conn.InTransaction());
  // Both rows stay Modified, also the one whose update had found its row, because the rollback
  // took that write back and it still has to be made.
  EXPECT_EQ(q.RowStatus(1), UpdateStatus::Modified);
  EXPECT_EQ(q.RowStatus(2), UpdateStatus::Modified);

  // Deleting a row that is already gone leaves what was asked for.
  q.CancelUpdates();
  q.Last();
  q.Delete();
  EXPECT_NO_THROW(q.ApplyUpdates());
  EXPECT_FALSE(q.UpdatesPending());
}

TEST_F(CachedUpdates, AnApplyWhoseCommitFailsWritesNothingAndLeavesNoTransaction) {
  conn.Execute(QStringLiteral(
      "PRAGMA foreign_keys = ON;"
      "CREATE TABLE Parent (SID INTEGER PRIMARY KEY);"
      "CREATE TABLE Child (SID INTEGER PRIMARY KEY, PID INTEGER REFERENCES Parent(SID) DEFERRABLE INITIALLY DEFERRED);"));
  Query child(&conn);
  child.SetSQL(QStringLiteral("select * from Child"));
  child.Open();
  child.Append();
  child.FieldByName(QStringLiteral("PID")).SetAsInteger(99);  // checked only when the writes commit
  child.Post();
  EXPECT_THROW(child.ApplyUpdates(), DbError);
  // When a deferred foreign key makes COMMIT fail, SQLite keeps the transaction open. The apply
  // has to roll back by itself, or the connection would stay inside it.
  EXPECT_FALSE(conn.InTransaction());
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("select count(*) from Child")).toInt(), 0);
  EXPECT_EQ(child.RowStatus(0), UpdateStatus::Inserted);
}

TEST_F(CachedUpdates, FailedApplyWritesNothingAndKeepsTheStatuses) {
  // ABORT takes back only the statement that set it off and leaves the transaction running, so the
  // insert of ok disappears only if the apply rolls back as a whole.
  conn.Execute(QStringLiteral("CREATE TRIGGER NoFour BEFORE INSERT ON ContractHT WHEN NEW.GUIDA = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Uno"));
  q.Post();
  q.Append();
  q.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("ok"));
  q.Post();
  q.Append();
  q.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("bad"));
  q.Post();
  try {
    q.ApplyUpdates();
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("refused"));
    EXPECT_TRUE(e.Statement().startsWith(QStringLiteral("INSERT INTO \"ContractHT\"")));
  }
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("One|Two|Three"));
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("select count(*) from ContractHT")).toInt(), 3);
  EXPECT_FALSE(conn.InTransaction());
  EXPECT_EQ(q.RowStatus(0), UpdateStatus::Modified);
  EXPECT_EQ(q.RowStatus(3), UpdateStatus::Inserted);
  EXPECT_TRUE(q.FieldByName(QStringLiteral("SID")).IsNull());  // no key of the undone insert is kept
  // Once the cause is gone the same updates go through.
  q.Edit();
  // The current row is still the last one appended, so this turns bad into fine. The trigger stays
  // in place but no longer matches.
  q.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("fine"));
  q.Post();
  q.ApplyUpdates();
  EXPECT_EQ(Dump(QStringLiteral("GUIDA")), QStringLiteral("g1|g2|g3|ok|fine"));
}

TEST_F(CachedUpdates, ApplyInsideARunningTransactionBelongsToIt) {
  // The apply may neither begin a transaction, which would fail while one is running, nor commit
  // this one, or the rollback below would have nothing to undo.
  conn.StartTransaction();
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Uno"));
  q.Post();
  q.ApplyUpdates();
  EXPECT_TRUE(conn.InTransaction());
  conn.Rollback();
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("One|Two|Three"));
}

TEST_F(CachedUpdates, CancelUpdatesPutsEverythingBack) {
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Uno"));
  q.Post();
  q.Next();
  q.Edit();
  q.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Dos"));
  q.Post();
  // This deletes the row just renamed to Dos, so cancelling has to undo two steps on it and bring
  // back Two.
  q.Delete();
  q.Append();
  q.Post();
  q.CancelUpdates();
  EXPECT_FALSE(q.UpdatesPending());
  QStringList names;
  for (q.First(); !q.Eof(); q.Next()) names << q.FieldByName(QStringLiteral("Name")).AsString();
  EXPECT_EQ(names, (QStringList{"One", "Two", "Three"}));
}

TEST_F(CachedUpdates, ColumnsOfOtherTablesAreNotWritten) {
  conn.Execute(QStringLiteral("CREATE TABLE Kind (GUIDA TEXT, KindName TEXT); INSERT INTO Kind VALUES ('g1', 'K');"));
  Query j(&conn);
  j.SetSQL(QStringLiteral("select a.*, k.KindName, a.HTJE * 2 as Twice, a.Name as Alias from ContractHT a left join Kind k on k.GUIDA = a.GUIDA"));
  j.Open();
  EXPECT_EQ(j.UpdateTable(), QStringLiteral("ContractHT"));
  dbtest::StatementLog log(conn);
  j.Edit();
  j.FieldByName(QStringLiteral("KindName")).SetAsString(QStringLiteral("changed"));
  j.FieldByName(QStringLiteral("Twice")).SetAsFloat(9);
  j.FieldByName(QStringLiteral("Alias")).SetAsString(QStringLiteral("via alias"));
  j.Post();
  j.ApplyUpdates();
  // Only Alias has its source in ContractHT, where the column is called Name, and that is the name
  // written. KindName belongs to Kind, and Twice is an expression with no column behind it.
  EXPECT_EQ(log.Writes(), QStringList{"UPDATE \"ContractHT\" SET \"Name\"=? WHERE \"SID\"=?"});
  EXPECT_EQ(Dump(QStringLiteral("Name")), QStringLiteral("via alias|Two|Three"));
}

TEST_F(CachedUpdates, DeclaredUpdateTableIsQuotedNotSpliced) {
  Query x(&conn);
  x.SetSQL(QStringLiteral("select SID, Name from ContractHT"));
  // Pasted in as it is, the inner double quote would end the identifier and the rest would run as
  // SQL. Quoted, the whole text is one table name that does not exist.
  x.SetUpdateTable(QStringLiteral("ContractHT\"; DROP TABLE ContractHT; --"));
  x.Open();
  x.Edit();
  x.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
  x.Post();
  EXPECT_THROW(x.ApplyUpdates(), DbError);  // no such table
  EXPECT_TRUE(conn.TableExists(QStringLiteral("ContractHT")));
}
