#include "platform/db/UpgradeScript.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QDate kBlank(2017, 1, 1);

TEST(UpgradeScriptText, PiecesEndWhereSqliteEndsAStatement) {
  struct Case {
    const char* script;
    QStringList pieces;
  };
  const Case cases[] = {
      // Marks end at their ";"; tabs go, line breaks become blanks; the rest after the last ";".
      {"\xEF\xBB\xBF--2019-01-01;\r\nCREATE TABLE\tA (x);\nINSERT INTO A\r\nVALUES (1)",
       {"--2019-01-01", " CREATE TABLEA (x)", " INSERT INTO A VALUES (1)"}},
      // A ";" inside a quoted text or a quoted name stays in its statement.
      {"INSERT INTO A VALUES ('a;b');UPDATE \"x;y\" SET v=1;", {"INSERT INTO A VALUES ('a;b')", "UPDATE \"x;y\" SET v=1", ""}},
      // A trigger's body ends with its END.
      {"CREATE TRIGGER t AFTER INSERT ON A BEGIN UPDATE A SET x=1; DELETE FROM B; END;\n/*2020-01-01;",
       {"CREATE TRIGGER t AFTER INSERT ON A BEGIN UPDATE A SET x=1; DELETE FROM B; END", " /*2020-01-01", ""}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(db::SplitScript(QString::fromUtf8(c.script)), c.pieces) << c.script;
  EXPECT_TRUE(db::IsScriptDateLine("  /*2019-01-01"));
  EXPECT_TRUE(db::IsScriptDateLine("--x"));
  EXPECT_FALSE(db::IsScriptDateLine("- -x"));
}

TEST(UpgradeScriptText, Stamps) {
  struct Case {
    const char* text;
    QDateTime expected;
  };
  const Case cases[] = {
      {"", QDateTime(QDate(2017, 1, 1), QTime(0, 0))},
      {"  ", QDateTime(QDate(2017, 1, 1), QTime(0, 0))},
      {"2019-03-01", QDateTime(QDate(2019, 3, 1), QTime(0, 0))},
      {"2019-03-01 10:20:30.045", QDateTime(QDate(2019, 3, 1), QTime(10, 20, 30, 45))},
      {"2019-3-1 10:20", QDateTime(QDate(2019, 3, 1), QTime(10, 20))},
      {"2019-03-01 10:20:30.5", QDateTime(QDate(2019, 3, 1), QTime(10, 20, 30, 500))},
  };
  for (const auto& c : cases) EXPECT_EQ(db::ParseScriptDate(c.text, kBlank), c.expected) << c.text;
  for (const char* bad : {"2019-03-01*/", "2019/03/01", "2019-02-30", "v1.2", "2019-03-01 25:00"})
    EXPECT_THROW(db::ParseScriptDate(bad, kBlank), std::invalid_argument) << bad;
  // Later by time within a day, by day across months: compared as dates, not as texts.
  EXPECT_LT(db::ParseScriptDate("2019-3-9", kBlank), db::ParseScriptDate("2019-03-10", kBlank));
}

TEST(UpgradeScriptText, AlterStatements) {
  struct Case {
    const char* statement;
    int changeType;
    const char* table;
    const char* field;
    int fieldType;
    const char* definition;
  };
  const Case cases[] = {
      {"ALTER TABLE ContractHT ADD IsNew INTEGER DEFAULT 0", 1, "ContractHT", "IsNew", 1, "INTEGER DEFAULT 0"},
      {"alter table ContractHT add column Memo varchar(200)", 1, "ContractHT", "Memo", 2, "varchar(200)"},
      {"ALTER TABLE \"Set Radix\" ADD \"Add\" REAL", 1, "Set Radix", "Add", 3, "REAL"},
      {"ALTER TABLE Address ADD Addr TEXT", 1, "Address", "Addr", 5, "TEXT"},
      {"ALTER TABLE ContractHT ALTER COLUMN HTMoney REAL DEFAULT 0", 2, "ContractHT", "HTMoney", 3, "REAL DEFAULT 0"},
      {"ALTER TABLE ContractHT ALTER Name VARCHAR(500) DEFAULT 'TEXT'", 2, "ContractHT", "Name", 2,
       "VARCHAR(500) DEFAULT 'TEXT'"},
      {"ALTER TABLE ContractHT DROP COLUMN Remark", 3, "ContractHT", "Remark", 0, ""},
      {"ALTER TABLE ContractHT DROP Remark", 3, "ContractHT", "Remark", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    FTableField change;
    ASSERT_TRUE(db::ParseAlterStatement(c.statement, change));
    EXPECT_EQ(change.ChangeType, c.changeType);
    EXPECT_EQ(change.TableName, c.table);
    EXPECT_EQ(change.FieldName, c.field);
    EXPECT_EQ(change.FieldType, c.fieldType);
    EXPECT_EQ(change.AlterFieldStr, c.definition);
    EXPECT_EQ(change.DataSize, 0);
  }
  FTableField change;
  EXPECT_FALSE(db::ParseAlterStatement("ALTER TABLE T RENAME TO U", change));
  EXPECT_FALSE(db::ParseAlterStatement("CREATE TABLE T (a)", change));
}

TEST(UpgradeScriptText, ConditionalRows) {
  FInsertRec rec;
  ASSERT_TRUE(db::ParseIfNotExists(
      "IF NOT EXISTS(Select * from SetRadix Where Name in ('a','b)')) BEGIN Insert Into SetRadix (Name) Values ('Weekend') END",
      rec));
  EXPECT_EQ(rec.IfSQL, "Select * from SetRadix Where Name in ('a','b)')");
  EXPECT_EQ(rec.InsertSQL, "Insert Into SetRadix (Name) Values ('Weekend')");
  EXPECT_EQ(rec.UpdateSQL, "");

  ASSERT_TRUE(db::ParseIfNotExists("if not exists(Select 1 From T Where A=1) begin Insert Into T(A) Values(1) end "
                               "else begin Update T Set B=2 Where A=1 end",
                               rec));
  EXPECT_EQ(rec.IfSQL, "Select 1 From T Where A=1");
  EXPECT_EQ(rec.InsertSQL, "Insert Into T(A) Values(1)");
  EXPECT_EQ(rec.UpdateSQL, "Update T Set B=2 Where A=1");

  EXPECT_FALSE(db::ParseIfNotExists("IF NOT EXISTS(Select 1 BEGIN", rec));
  EXPECT_FALSE(db::ParseIfNotExists("Insert Into T Values (1)", rec));
}

}  // namespace
