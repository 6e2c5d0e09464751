#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "DbTestUtil.h"

using db::DbError;
using db::FieldType;
using db::Query;

namespace {

class QueryDb : public dbtest::TempDb {
 protected:
  void SetUp() override {
    TempDb::SetUp();
    conn.Execute(QStringLiteral(
        "CREATE TABLE ContractHT (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA varchar(50), Name nvarchar(100), "
        "HTJE money, Rate REAL, IsDel INTEGER DEFAULT 0, IsSel BOOLEAN, Memo memo, Pic BLOB, UpdateA DATETIME, Code CHAR(8));"
        "INSERT INTO ContractHT (GUIDA, Name, HTJE, Rate, IsDel, IsSel) VALUES "
        "('g1', 'One', 100, 0.5, 0, 1), ('g2', 'Two', 200.25, 1, 0, 0), ('g3', 'Three', '', NULL, -1, NULL);"));
  }
};

}  // namespace

TEST_F(QueryDb, WalksTheRowsWithEofAndBof) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select * from ContractHT order by SID"));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_TRUE(q.Bof());
  EXPECT_FALSE(q.Eof());
  QStringList names;
  for (q.First(); !q.Eof(); q.Next()) names << q.FieldByName(QStringLiteral("name")).AsString();
  EXPECT_EQ(names, (QStringList{"One", "Two", "Three"}));
  EXPECT_EQ(q.RecNo(), 3);
  q.Prior();
  EXPECT_EQ(q.RecNo(), 2);
  q.Last();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.MoveBy(-5), -2);
  EXPECT_TRUE(q.Bof());
  q.SetRecNo(2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("g2"));
}

TEST_F(QueryDb, EmptyResultIsEofAndBof) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select * from ContractHT where 1=0"));
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_TRUE(q.Eof());
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 0);
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Name")).IsNull());
  q.Next();
  EXPECT_TRUE(q.Eof());
}

TEST_F(QueryDb, FieldTypesComeFromTheDeclaredColumnTypes) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select *, HTJE * 2 as Twice, count(*) over () as N, 'x' || Name as Label, NULL as NoValue from ContractHT"));
  q.Open();
  const struct {
    const char* name;
    FieldType type;
    int size;
  } expected[] = {
      {"SID", FieldType::Integer, 0},   {"GUIDA", FieldType::Text, 50},  {"Name", FieldType::Text, 100},
      {"HTJE", FieldType::Float, 0},    {"Rate", FieldType::Float, 0},   {"IsDel", FieldType::Integer, 0},
      {"IsSel", FieldType::Boolean, 0}, {"Memo", FieldType::Text, 0},    {"Pic", FieldType::Blob, 0},
      {"UpdateA", FieldType::DateTime, 0}, {"Code", FieldType::Text, 8}, {"Twice", FieldType::Float, 0},
      {"N", FieldType::Integer, 0},     {"Label", FieldType::Text, 0},   {"NoValue", FieldType::Text, 0},
  };
  for (const auto& e : expected) {
    const db::Field& f = q.FieldByName(QString::fromLatin1(e.name));
    EXPECT_EQ(f.DataType(), e.type) << e.name;
    EXPECT_EQ(f.Size(), e.size) << e.name;
  }
  // Values are held as the field type: a float column holding 100 reads as a float, '' in a float
  // column is null, a Boolean column gives true/false.
  EXPECT_EQ(q.FieldByName(QStringLiteral("HTJE")).Value().typeId(), QMetaType::Double);
  EXPECT_EQ(q.FieldByName(QStringLiteral("IsSel")).Value(), QVariant(true));
  q.Last();
  EXPECT_TRUE(q.FieldByName(QStringLiteral("HTJE")).IsNull());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("IsSel")).IsNull());
  EXPECT_EQ(q.FieldByName(QStringLiteral("IsDel")).AsInteger(), -1);
}

TEST_F(QueryDb, ReopenWithAnotherSqlKeepsTheFieldTypes) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select GUIDA, sum(HTJE) as Total from ContractHT where IsDel = 0 group by GUIDA"));
  q.Open();
  ASSERT_EQ(q.FieldByName(QStringLiteral("Total")).DataType(), FieldType::Float);
  q.Close();
  // Now the expression only meets whole numbers, which alone would make it an integer column.
  q.SetSQL(QStringLiteral("select GUIDA, sum(IsDel) as Total from ContractHT group by GUIDA"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Total")).DataType(), FieldType::Float);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Total")).Value().typeId(), QMetaType::Double);
  q.Close();
  // Other columns: types are taken afresh.
  q.SetSQL(QStringLiteral("select sum(IsDel) as Total from ContractHT"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Total")).DataType(), FieldType::Integer);
}

TEST_F(QueryDb, FieldLookupIsCaseInsensitiveAndMissingFieldsRaise) {
  Query q(&conn);
  q.SetName(QStringLiteral("qryHT"));
  q.SetSQL(QStringLiteral("select a.SID, b.SID, a.Name from ContractHT a join ContractHT b on a.SID = b.SID"));
  q.Open();
  EXPECT_EQ(q.FieldNames(), (QStringList{"SID", "SID_1", "Name"}));
  EXPECT_EQ(q.FindField(QStringLiteral("nAmE")), &q.Fields(2));
  EXPECT_EQ(q.FindField(QStringLiteral("Nope")), nullptr);
  try {
    q.FieldByName(QStringLiteral("Nope"));
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("qryHT: Field 'Nope' not found"));
  }
}

TEST_F(QueryDb, ParametersAndSqlTextAsSet) {
  Query q(&conn);
  const QString sql = QStringLiteral("select * from ContractHT where Name = :p and IsDel >= :p1 ");
  q.SetSQL(sql);
  q.SetParam(QStringLiteral("p"), QStringLiteral("Two"));
  q.SetParam(QStringLiteral(":P1"), 0);
  q.Open();
  EXPECT_EQ(q.SQL(), sql);
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Param(QStringLiteral("p1")).toInt(), 0);
  q.SetSQL(QStringLiteral("select 1"));
  EXPECT_FALSE(q.Active());  // a new text closes the dataset
}

TEST_F(QueryDb, OpenErrorsCarryTheStatement) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select * from Missing"));
  try {
    q.Open();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.Statement(), QStringLiteral("select * from Missing"));
    EXPECT_TRUE(e.Message().contains(QStringLiteral("no such table")));
  }
  EXPECT_FALSE(q.Active());
  Query none;
  none.SetSQL(QStringLiteral("select 1"));
  EXPECT_THROW(none.Open(), DbError);
}

TEST_F(QueryDb, RefreshRereadsAndKeepsTheRowByKey) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select * from ContractHT order by Name"));
  int refreshed = 0;
  q.AfterRefresh = [&](db::DataSet&) { ++refreshed; };
  q.Open();
  ASSERT_TRUE(q.Locate(QStringLiteral("GUIDA"), QStringLiteral("g2")));
  const int recNo = q.RecNo();
  conn.Execute(QStringLiteral("INSERT INTO ContractHT (GUIDA, Name) VALUES ('g0', 'Aaa'); UPDATE ContractHT SET Name = 'Twee' WHERE GUIDA = 'g2'"));
  q.Refresh();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(q.RecordCount(), 4);
  EXPECT_EQ(q.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("g2"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Twee"));
  EXPECT_NE(q.RecNo(), recNo);
}

TEST_F(QueryDb, FailedRefreshKeepsTheRowsInMemory) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select * from ContractHT"));
  q.Open();
  q.Next();
  conn.Execute(QStringLiteral("DROP TABLE ContractHT"));
  EXPECT_THROW(q.Refresh(), DbError);
  EXPECT_TRUE(q.Active());
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(q.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("g2"));
}

TEST_F(QueryDb, RefreshRecordReadsTheCurrentRowAgain) {
  Query q(&conn);
  q.SetSQL(QStringLiteral("select * from ContractHT where IsDel = :d"));
  q.SetParam(QStringLiteral("d"), 0);
  q.Open();
  q.Next();
  conn.Execute(QStringLiteral("UPDATE ContractHT SET Name = 'Deux' WHERE GUIDA = 'g2'"));
  EXPECT_TRUE(q.RefreshRecord());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Deux"));
  conn.Execute(QStringLiteral("DELETE FROM ContractHT WHERE GUIDA = 'g2'"));
  EXPECT_FALSE(q.RefreshRecord());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Deux"));
}

TEST(TableAfterFrom, TakesTheFirstPlainTableName) {
  const struct {
    const char* sql;
    const char* table;
  } cases[] = {
      {"select * from ContractHT where IsDel = 0", "ContractHT"},
      {"SELECT a.* FROM\n  ProgreTree a left join X b on a.GUIDA = b.GUIDA", "ProgreTree"},
      {"select * from \"Set Config\" order by 1", "Set Config"},
      {"select * from [SetRadix]", "SetRadix"},
      {"select * from (select 1)", ""},
      {"select 1", ""},
      {"select fromage from CJZTree", "CJZTree"},
      {"select * from json_each('[]')", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(db::TableAfterFrom(QString::fromUtf8(c.sql)), QString::fromUtf8(c.table)) << c.sql;
}
