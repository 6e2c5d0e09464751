// Writes that fail on a damaged page leave the connection in the transaction state it had, so the
// next writer is not taken into a transaction that nobody owns.
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "DbTestUtil.h"

using db::DbError;

namespace {

class DamagedDb : public dbtest::TempDb {
 protected:
  void SetUp() override {
    TempDb::SetUp();
    conn.Execute(QStringLiteral("CREATE TABLE Good (SID INTEGER PRIMARY KEY, Name TEXT);"
                                "CREATE TABLE Bad (SID INTEGER PRIMARY KEY, Name TEXT);"
                                "INSERT INTO Bad (Name) VALUES ('a'), ('b');"));
    bad.SetSQL(QStringLiteral("select * from Bad"));
    bad.Open();
    ASSERT_NO_FATAL_FAILURE(dbtest::DamageTable(conn, QStringLiteral("Bad")));
    bad.Edit();
    bad.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
    bad.Post();
  }
  qint64 GoodRows() { return conn.ScalarValue(QStringLiteral("select count(*) from Good")).toLongLong(); }

  db::Query bad{&conn};
};

TEST_F(DamagedDb, AFailedApplyOutsideATransactionLeavesNoneBehind) {
  try {
    bad.ApplyUpdates();
    FAIL() << "a write to a damaged table went through";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("malformed"))) << e.what();
  }
  EXPECT_FALSE(conn.InTransaction());
  EXPECT_TRUE(bad.UpdatesPending());
  // The next writer starts and commits a transaction of its own.
  conn.StartTransaction();
  conn.Execute(QStringLiteral("INSERT INTO Good (Name) VALUES ('g')"));
  conn.Commit();
  EXPECT_EQ(GoodRows(), 1);
}

TEST_F(DamagedDb, AFailedApplyInsideATransactionLeavesItToItsOwner) {
  conn.StartTransaction();
  conn.Execute(QStringLiteral("INSERT INTO Good (Name) VALUES ('g')"));
  EXPECT_THROW(bad.ApplyUpdates(), DbError);
  EXPECT_TRUE(conn.InTransaction());
  conn.Rollback();
  EXPECT_FALSE(conn.InTransaction());
  EXPECT_EQ(GoodRows(), 0);
}

}  // namespace
