#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "DbTestUtil.h"

using db::FieldType;
using db::MemTable;
using db::Query;

namespace {

class MemCopy : public dbtest::TempDb {
 protected:
  void SetUp() override {
    TempDb::SetUp();
    conn.Execute(QStringLiteral(
        "CREATE TABLE ProgreTree (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDA varchar(50), Name varchar(80), "
        "JE REAL, IsDel INTEGER, IsSel BOOLEAN);"
        "INSERT INTO ProgreTree (GUIDA, Name, JE, IsDel, IsSel) VALUES "
        "('a', 'O''Brien', 1.25, 0, 1), ('b', NULL, 2, -1, 0), ('c', '三', NULL, 0, NULL);"));
    q.SetSQL(QStringLiteral("select * from ProgreTree order by SID"));
    q.Open();
  }
  Query q{&conn};
};

}  // namespace

TEST_F(MemCopy, LoadFromDataSetCopiesStructureAndVisibleRowsLeavingTheSourceAlone) {
  q.SetFilter(QStringLiteral(" IsDel >= 0"));
  q.SetFiltered(true);
  q.Last();
  MemTable m;
  m.LoadFromDataSet(q, true);
  ASSERT_EQ(m.FieldCount(), q.FieldCount());
  for (int i = 0; i < q.FieldCount(); ++i) {
    EXPECT_EQ(m.Fields(i).FieldName(), q.Fields(i).FieldName());
    EXPECT_EQ(m.Fields(i).DataType(), q.Fields(i).DataType());
    EXPECT_EQ(m.Fields(i).Size(), q.Fields(i).Size());
  }
  ASSERT_EQ(m.RecordCount(), 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < q.FieldCount(); ++c) EXPECT_TRUE(db::SameValue(m.RowValue(r, c), q.RowValue(r, c))) << r << "," << c;
  EXPECT_TRUE(m.RowValue(1, m.FieldIndex(QStringLiteral("JE"))).isNull());
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_TRUE(q.Filtered());
  // A memory table writes nowhere: its rows carry no pending updates.
  m.First();
  m.Delete();
  EXPECT_EQ(m.RecordCount(), 1);
  m.ApplyUpdates();
  EXPECT_EQ(conn.ScalarValue(QStringLiteral("select count(*) from ProgreTree")).toInt(), 3);
}

TEST_F(MemCopy, AppendsByFieldNameIntoAnExistingTable) {
  MemTable m;
  m.AddFieldDef(QStringLiteral("name"), FieldType::Text, 80);
  m.AddFieldDef(QStringLiteral("JE"), FieldType::Text);  // converted to the target's type
  m.AddFieldDef(QStringLiteral("Extra"), FieldType::Integer);
  m.CreateDataSet();
  m.LoadFromDataSet(q, false);
  m.LoadFromDataSet(q, false);
  ASSERT_EQ(m.RecordCount(), 6);
  EXPECT_EQ(m.RowValue(0, 0).toString(), QStringLiteral("O'Brien"));
  EXPECT_EQ(m.RowValue(1, 1).toString(), QStringLiteral("2"));
  EXPECT_FALSE(m.RowValue(0, 2).isValid());
  EXPECT_THROW(m.AddFieldDef(QStringLiteral("Late"), FieldType::Integer), db::DbError);
  EXPECT_THROW(m.LoadFromDataSet(m, false), db::DbError);
}

TEST_F(MemCopy, CopyStructureThenEditAndEmpty) {
  MemTable m;
  m.CopyStructure(q);
  m.CreateDataSet();
  EXPECT_TRUE(m.Active());
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.FieldByName(QStringLiteral("IsSel")).DataType(), FieldType::Boolean);
  m.Append();
  m.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("x"));
  m.FieldByName(QStringLiteral("IsSel")).SetAsString(QStringLiteral("true"));
  m.Post();
  m.Insert();
  m.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("w"));
  m.Post();
  EXPECT_EQ(m.RowValue(0, m.FieldIndex(QStringLiteral("GUIDA"))).toString(), QStringLiteral("w"));
  EXPECT_EQ(m.RowValue(1, m.FieldIndex(QStringLiteral("IsSel"))), QVariant(true));
  m.EmptyTable();
  EXPECT_TRUE(m.Active());
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_TRUE(m.Eof());
  m.ClearFieldDefs();
  EXPECT_FALSE(m.Active());
  EXPECT_TRUE(m.FieldDefs().empty());
}

// A value that does not fit the target's type stops the load without leaving a half-filled row:
// the rows before it are there whole, and nothing of the failing row is.
TEST_F(MemCopy, AValueThatDoesNotConvertLeavesNoHalfFilledRow) {
  Query rows{&conn};
  rows.SetSQL(QStringLiteral("select GUIDA, Name from ProgreTree where GUIDA in ('a', 'b') order by GUIDA desc"));
  rows.Open();  // 'b' with no name, then 'a' named "O'Brien"
  MemTable m;
  m.AddFieldDef(QStringLiteral("GUIDA"), FieldType::Text, 50);
  m.AddFieldDef(QStringLiteral("Name"), FieldType::Integer);  // "O'Brien" is no integer
  m.CreateDataSet();
  EXPECT_THROW(m.LoadFromDataSet(rows, false), db::DbError);
  ASSERT_EQ(m.RecordCount(), 1);
  m.First();
  EXPECT_EQ(m.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("b"));
  m.Last();
  EXPECT_EQ(m.RecNo(), 1);
}
