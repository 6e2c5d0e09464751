/*
 * Runs short upgrade scripts against a scratch project database and checks the schema, the rows
 * and the stamps recorded in UpgradeList. A script is written to a temporary file and its path
 * goes, with an order number, to RunUpgradeScript or RunInsertUpgradeScript; the order number
 * keeps the stamps of different scripts apart. A block is due when its "--stamp;" line is later
 * than the stamp stored last under that number. On a failing statement the first runner throws and
 * the second returns false, and both leave no transaction open and no work behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "ProjectDbTestUtil.h"
#include "app/tools/uUpgradeScript.h"
#include "platform/db/DbError.h"
#include "platform/rtl/Gbk.h"

namespace {

// Adds to the scratch project a way to write scripts and to read back what a run recorded. The
// order number defaults to 1, the one most of the tests run under.
class UpgradeRunner : public dbtools_test::ProjectDb {
 protected:
  // The tables that the scripts and the seed statements rely on. NoSuchTable must stay out of this
  // list, because the rollback test needs a statement that fails.
  void SetUp() override {
    CreateProject({"UpgradeList", "SetSysConfig", "SetQDBindListA", "PartTableList", "ProgreHTNFBFX"});
  }
  // Writes the bytes unchanged, so the caller decides the encoding. The file is closed when the
  // local QFile goes out of scope, before a runner opens it. The check is an EXPECT because a
  // gtest ASSERT cannot be used in a function that returns a value.
  QString Script(const QByteArray& text) {
    const QString path = dir_.filePath(QString("script%1.sql").arg(++scripts_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  int Versions(int orderA = 1) {
    return Scalar("Select count(*) From UpgradeList Where OrderA = :n", {{"n", orderA}}).toInt();
  }
  // The highest SID is the row added last, so this follows the order of recording and not the
  // order of the stamps.
  QString LastVersion(int orderA = 1) {
    return Scalar("Select DBVer From UpgradeList Where OrderA = :n Order By SID Desc Limit 1", {{"n", orderA}}).toString();
  }
  // SQLite compares column names without regard to case, and so does this check.
  bool HasColumn(const QString& table, const QString& column) {
    return Db().ColumnNames(table).contains(column, Qt::CaseInsensitive);
  }
  // Looks at the project's transaction flag, its error state and the connection itself, since a
  // run could reset one and leave another behind.
  void ExpectNoTransaction() {
    EXPECT_FALSE(ProjectTransactionActive());
    EXPECT_EQ(ProjectTransactionError(), 0);
    EXPECT_FALSE(Db().InTransaction());
  }
  // Raised before use, so the files are script1.sql, script2.sql and so on, and two scripts of one
  // test do not overwrite each other.
  int scripts_ = 0;
};

TEST_F(UpgradeRunner, BlocksRunOnlyAfterTheStoredStamp) {
  Db().Execute("Insert Into UpgradeList (DBVer, DBUpDate, OrderA) Values ('2020-01-01 00:00:00.000', '', 1)");
  // One millisecond before the stored stamp, the nearest a block can come and still be old.
  const QString old = Script("--2019-12-31 23:59:59.999;\nALTER TABLE SetSysConfig ADD Old1 INTEGER;\n");
  RunUpgradeScript(old, 1);
  EXPECT_FALSE(HasColumn("SetSysConfig", "Old1"));
  EXPECT_EQ(Versions(), 1);

  // The file mixes an old block, stamped with a date only, and a new one: each block is judged by
  // its own stamp, so the first is passed over and the second runs.
  const QString script = Script(
      "--2019-06-01;\nALTER TABLE SetSysConfig ADD Old2 INTEGER;\n"
      "--2020-01-02 08:00:00.000;\nALTER TABLE SetSysConfig ADD New1 INTEGER DEFAULT 3;\n"
      "Insert Into SetSysConfig (GUIDA) Values ('x');\n");
  RunUpgradeScript(script, 1);
  EXPECT_FALSE(HasColumn("SetSysConfig", "Old2"));
  EXPECT_TRUE(HasColumn("SetSysConfig", "New1"));
  // The insert names no New1, so the 3 is the column's default. It also shows that the statements
  // of a block run in their written order.
  EXPECT_EQ(Scalar("Select New1 From SetSysConfig Where GUIDA = 'x'").toInt(), 3);
  // The seeded row and one more; the skipped block adds none.
  EXPECT_EQ(Versions(), 2);
  EXPECT_EQ(LastVersion(), "2020-01-02 08:00:00.000");
  EXPECT_EQ(Versions(2), 0);  // another script's state is its own

  RunUpgradeScript(script, 1);  // again: all blocks are old now
  EXPECT_EQ(Versions(), 2);
  // A second run of the block would have inserted another 'x' row.
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig").toInt(), 1);
  ExpectNoTransaction();
}

TEST_F(UpgradeRunner, ScriptWithoutMarksRunsEveryTimeAndRecordsAnEmptyStamp) {
  // With no stamp there is nothing to compare, so both calls insert their row and both add a
  // version row with an empty DBVer.
  const QString script = Script("Insert Into SetSysConfig (GUIDA) Values ('x')");
  RunUpgradeScript(script, 2);
  RunUpgradeScript(script, 2);
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig").toInt(), 2);
  EXPECT_EQ(Versions(2), 2);
  EXPECT_EQ(LastVersion(2), "");
}

TEST_F(UpgradeRunner, AddingAnExistingColumnIsSkipped) {
  // The column is named in lower case, and the word COLUMN is present in one statement and absent
  // in the other; both forms have to be recognised as an existing column.
  const QString script = Script("--2021-01-01;\nALTER TABLE SetSysConfig ADD COLUMN formname TEXT;\n"
                                "ALTER TABLE SetSysConfig ADD SetValue VARCHAR(10);\n");
  RunUpgradeScript(script, 1);  // nothing ran: no version
  EXPECT_EQ(Versions(), 0);
  // The stamp is the same as before and the block is still due, because the first run recorded
  // nothing. One statement that really ran is enough for the version row.
  const QString more = Script("--2021-01-01;\nALTER TABLE SetSysConfig ADD SetValue VARCHAR(10);\n"
                              "ALTER TABLE SetSysConfig ADD Extra TEXT;\n");
  RunUpgradeScript(more, 1);
  EXPECT_TRUE(HasColumn("SetSysConfig", "Extra"));
  EXPECT_EQ(Versions(), 1);
  EXPECT_EQ(LastVersion(), "2021-01-01");
}

TEST_F(UpgradeRunner, TypeChangeKeepsRowsIndexesUniqueKeysAndNumbering) {
  // The row c3 takes SID 3 and is deleted again, so the numbering stands at 3 while the highest
  // SID left is 2.
  Db().Execute("Insert Into SetQDBindListA (GUIDC, GUIDE, MasterGroupID, Code, Name) Values ('c1', 'e', 'm', '001', 'one');"
               "Insert Into SetQDBindListA (GUIDC, GUIDE, MasterGroupID, Code, Name) Values ('c2', 'e', 'm', '2', 'two');"
               "Insert Into SetQDBindListA (GUIDC, Code) Values ('c3', 'x');"
               "Delete From SetQDBindListA Where GUIDC = 'c3';");
  // The names are sorted in the inner select, so the text before and after the change can be
  // compared directly.
  const auto indexesBefore = Scalar("Select group_concat(name, ',') From (Select name From sqlite_master "
                                    "Where type = 'index' And tbl_name = 'SetQDBindListA' Order By name)").toString();
  // SQLite has no statement that changes a column's type, so rows, indexes, the unique key and the
  // numbering must all be carried over by the runner; the checks below take them one by one.
  const QString script = Script("--2021-02-01;\nALTER TABLE SetQDBindListA ALTER COLUMN Code INTEGER DEFAULT 7;\n");
  RunUpgradeScript(script, 1);

  const auto info = Db().TableInfo("SetQDBindListA");
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(info[0].name, "SID");
  for (const auto& c : info)
    if (c.name == "Code") {
      EXPECT_EQ(c.type, "INTEGER");
      EXPECT_EQ(c.defaultValue.toString(), "7");
    }
  // Rows, with the new type applied to the values.
  EXPECT_EQ(Scalar("Select count(*) From SetQDBindListA").toInt(), 2);
  // The text '001' becomes the number 1 under the new type, so typeof and value join to
  // "integer1".
  EXPECT_EQ(Scalar("Select typeof(Code) || Code From SetQDBindListA Where GUIDC = 'c1'").toString(), "integer1");
  EXPECT_EQ(Scalar("Select Name From SetQDBindListA Where GUIDC = 'c2'").toString(), "two");
  // Indexes, the unique key among them.
  EXPECT_EQ(Scalar("Select group_concat(name, ',') From (Select name From sqlite_master "
                   "Where type = 'index' And tbl_name = 'SetQDBindListA' Order By name)").toString(),
            indexesBefore);
  // GUIDC 'c1' is taken, so the insert fails only if the unique key still works and not merely the
  // index name.
  EXPECT_THROW(Db().Execute("Insert Into SetQDBindListA (GUIDC) Values ('c1')"), db::DbError);
  // SID stays the autoincrement key and does not reuse the number of the deleted row.
  Db().Execute("Insert Into SetQDBindListA (GUIDC) Values ('c4')");
  // A table that had lost its counter would give 3, the highest SID plus one.
  EXPECT_EQ(Scalar("Select SID From SetQDBindListA Where GUIDC = 'c4'").toInt(), 4);
  EXPECT_EQ(Scalar("Select count(*) From sqlite_master Where name Like '%Tmp%'").toInt(), 0);
  // A type change alone records no version.
  EXPECT_EQ(Versions(), 0);
  ExpectNoTransaction();
}

TEST_F(UpgradeRunner, DropRemovesTheColumnAndItsIndexOnly) {
  Db().Execute("Insert Into SetSysConfig (GUIDA, FormName, Mod, SetValue) Values ('a', 'F', '', '1')");
  // SQLite refuses to drop a column that an index still uses, so such an index has to go first.
  // The second statement names a column the table does not have and must pass without an error.
  const QString script = Script("--2021-03-01;\nALTER TABLE SetSysConfig DROP COLUMN Mod;\n"
                                "ALTER TABLE SetSysConfig DROP COLUMN NoSuchColumn;\n");
  RunUpgradeScript(script, 1);
  EXPECT_FALSE(HasColumn("SetSysConfig", "Mod"));
  EXPECT_TRUE(HasColumn("SetSysConfig", "SetValue"));
  EXPECT_EQ(Scalar("Select SetValue From SetSysConfig Where GUIDA = 'a'").toString(), "1");
  ExpectNoTransaction();
}

TEST_F(UpgradeRunner, NewProgressBillColumnsReachThePartitionTables) {
  // Three kinds of partition: 12 lacks the column, 13 has it already, and 99 is listed but has no
  // table. Only the first needs work, and the other two must not stop the script.
  Db().Execute("CREATE TABLE ProgreHTNFBFX12 (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA TEXT);"
               "CREATE TABLE ProgreHTNFBFX13 (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA TEXT, Rate REAL);"
               "Insert Into PartTableList (Code, Name) Values ('ProgreHTNFBFX', 'ProgreHTNFBFX12');"
               "Insert Into PartTableList (Code, Name) Values ('ProgreHTNFBFX', 'ProgreHTNFBFX13');"
               "Insert Into PartTableList (Code, Name) Values ('ProgreHTNFBFX', 'ProgreHTNFBFX99');");
  RunUpgradeScript(Script("--2021-04-01;\nALTER TABLE ProgreHTNFBFX ADD Rate REAL DEFAULT 1;\n"), 1);
  EXPECT_TRUE(HasColumn("ProgreHTNFBFX", "Rate"));
  EXPECT_TRUE(HasColumn("ProgreHTNFBFX12", "Rate"));
  // The partitions add no version rows of their own.
  EXPECT_EQ(Versions(), 1);
}

TEST_F(UpgradeRunner, FailingStatementRollsBackAndIsReported) {
  Db().Execute("Insert Into SetSysConfig (GUIDA) Values ('before')");
  // A new column, a new row and a type change all succeed before the last statement fails, so the
  // rollback has to undo schema changes as well as data.
  const QString script = Script("--2021-05-01;\nALTER TABLE SetSysConfig ADD Fresh INTEGER;\n"
                                "Insert Into SetSysConfig (GUIDA) Values ('during');\n"
                                "ALTER TABLE SetQDBindListA ALTER COLUMN Name TEXT;\n"
                                "Insert Into NoSuchTable Values (1);\n");
  EXPECT_THROW(RunUpgradeScript(script, 1), db::DbError);
  ExpectNoTransaction();
  EXPECT_FALSE(HasColumn("SetSysConfig", "Fresh"));
  // Only 'before' is left; 'during' went with the rollback.
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig").toInt(), 1);
  EXPECT_EQ(Versions(), 0);
  EXPECT_EQ(Scalar("Select count(*) From sqlite_master Where name Like '%Tmp%'").toInt(), 0);
  // The project goes on working: a later transaction commits.
  bool owner = false;
  // The flag starts as false, so the true checked below was set by this call: it opened a
  // transaction of its own and did not join a leftover one.
  BeginProjectTransaction(owner);
  EXPECT_TRUE(owner);
  ExecProjectSQL("Insert Into SetSysConfig (GUIDA) Values ('after')");
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig").toInt(), 2);
}

TEST_F(UpgradeRunner, UnreadableStampStopsTheScript) {
  // The insert stands before the bad mark, yet its row must not remain: a stamp that cannot be
  // read voids the whole script, not just the block under it.
  const QString script = Script("Insert Into SetSysConfig (GUIDA) Values ('x');\n--2021-06-01 */;\n");
  EXPECT_THROW(RunUpgradeScript(script, 1), std::invalid_argument);
  ExpectNoTransaction();
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig").toInt(), 0);
}

TEST_F(UpgradeRunner, MissingOrBlankFileDoesNothing) {
  RunUpgradeScript(dir_.filePath("none.sql"), 1);
  // White space alone counts as no script, unlike a script without marks, which records an empty
  // stamp.
  RunInsertUpgradeScript(Script(" \r\n\t"), 3);
  EXPECT_EQ(Versions(1) + Versions(3), 0);
  ExpectNoTransaction();
}

TEST_F(UpgradeRunner, ConditionalRowsInsertOrUpdate) {
  Db().Execute("Insert Into SetSysConfig (GUIDA, SetValue) Values ('have', '0')");
  // SQLite does not know IF ... BEGIN ... END, so the runner has to decide the condition itself.
  // 'have' exists, so the ELSE branch updates it; 'new' does not and is inserted; the third
  // statement has no ELSE and does nothing. That leaves two rows.
  const QString script = Script(
      "--2021-07-01;\n"
      "IF NOT EXISTS(Select * From SetSysConfig Where GUIDA='have') BEGIN Insert Into SetSysConfig (GUIDA) Values ('dup') END "
      "ELSE BEGIN Update SetSysConfig Set SetValue='1' Where GUIDA='have' END;\n"
      "IF NOT EXISTS(Select * From SetSysConfig Where GUIDA='new') BEGIN "
      "Insert Into SetSysConfig (GUIDA, SetValue) Values ('new', '5') END;\n"
      "IF NOT EXISTS(Select * From SetSysConfig Where GUIDA='have') BEGIN "
      "Insert Into SetSysConfig (GUIDA) Values ('never') END;\n");
  EXPECT_TRUE(RunInsertUpgradeScript(script, 3));
  EXPECT_EQ(Scalar("Select SetValue From SetSysConfig Where GUIDA = 'have'").toString(), "1");
  EXPECT_EQ(Scalar("Select SetValue From SetSysConfig Where GUIDA = 'new'").toString(), "5");
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig").toInt(), 2);
  EXPECT_EQ(LastVersion(3), "2021-07-01");

  // The stamp is later than the one stored, so the block is due and its first insert runs before
  // the second statement fails.
  const QString failing = Script("--2021-08-01;\nInsert Into SetSysConfig (GUIDA) Values ('z');\nBad statement;\n");
  // A failing data script is rolled back and logged; it is no reason to refuse the project.
  EXPECT_FALSE(RunInsertUpgradeScript(failing, 3));
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig Where GUIDA = 'z'").toInt(), 0);
  // The stamp stays at the last good run, so the failed block remains due.
  EXPECT_EQ(LastVersion(3), "2021-07-01");
  ExpectNoTransaction();
}

TEST_F(UpgradeRunner, ScriptsInTheAnsiCodePageAreRead) {
  // The file holds GBK bytes while the query below binds the same two characters as a QString, so
  // the row is found only if the script was decoded with the right code page.
  const QString script = Script(rtl::ToGbk("Insert Into SetSysConfig (GUIDA) Values ('工程');"));
  RunUpgradeScript(script, 1);
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig Where GUIDA = :g", {{"g", QString("工程")}}).toInt(), 1);
}

}  // namespace
