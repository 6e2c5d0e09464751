/*
 * Copies query results into in-memory tables and checks what arrives: field definitions, values,
 * nulls and row order. The MemCopy tests share a three-row table in a temporary database and an
 * open query on it, from which each test loads or copies the structure. The last test builds its
 * table by hand and needs no database. A MemTable takes its field definitions first, then
 * CreateDataSet opens it, and only then can rows be added; loading with true as second argument
 * brings the structure along.
 */
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "DbTestUtil.h"

using db::FieldType;
using db::MemTable;
using db::Query;

namespace {

// Row b has IsDel -1 and no Name, row c has neither JE nor IsSel, so filtering and null handling
// can be tested on the same data. The query is a member of the derived class and is thus destroyed
// before the base class whose connection it points to.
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
  // Moves the source cursor off the first row, so that the RecNo check after the load shows it was
  // left or put back there. The filter hides row b, which makes row c number 2.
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
  // Deletes from the copy and applies the updates; the count of 3 below shows that the database
  // table kept its rows.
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
  // Loading with false keeps the target's own fields and appends. The two loads give 3 + 3 rows,
  // "name" is filled from Name despite the case, and Extra, which the source lacks, stays null.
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
  // Insert puts the new row before the current one, so w becomes row 0 and pushes x to row 1,
  // where Append would have placed it last.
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
  // The descending order matters: b comes first and its null Name fits an Integer field, so one
  // whole row is stored before "O'Brien" fails.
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

// Enough wide rows that the row store reaches its largest blocks (those on huge pages, whose spare
// room becomes more rows): every value reads back in its own row, also after a filter pass and
// deletions.
TEST(MemTableRows, ManyWideRowsKeepTheirValues) {
  constexpr int kFields = 24;
  constexpr int kRows = 40000;
  MemTable m;
  for (int f = 0; f < kFields; ++f) m.AddFieldDef(QStringLiteral("F%1").arg(f), f % 2 ? FieldType::Integer : FieldType::Text);
  m.CreateDataSet();
  m.DisableControls();
  for (int r = 0; r < kRows; ++r) {
    m.Append();
    for (int f = 0; f < kFields; ++f) {
      if (f % 2)
        m.Fields(f).SetAsInteger(qint64(r) * kFields + f);
      else
        m.Fields(f).SetAsString(QString::number(r));
    }
    m.Post();
  }
  m.EnableControls();
  // row is the present position and r the number the row was written with. They are equal until a
  // filter or a deletion shifts the positions.
  auto rowIntact = [&](int row, int r) {
    for (int f = 0; f < kFields; ++f) {
      const QVariant expected = f % 2 ? QVariant::fromValue(qint64(r) * kFields + f) : QVariant(QString::number(r));
      if (m.RowValue(row, f) != expected) return false;
    }
    return true;
  };
  ASSERT_EQ(m.RecordCount(), kRows);
  for (int r = 0; r < kRows; ++r) ASSERT_TRUE(rowIntact(r, r)) << r;
  // F1 of row r holds r * 24 + 1, so the bound 39997 * 24 + 1 = 959929 keeps just the last three
  // rows.
  m.SetFilter(QStringLiteral("F1 >= %1").arg(qint64(kRows - 3) * kFields + 1));
  m.SetFiltered(true);
  ASSERT_EQ(m.RecordCount(), 3);
  EXPECT_TRUE(rowIntact(0, kRows - 3));
  m.SetFiltered(false);
  m.First();
  m.Delete();
  m.Last();
  m.Delete();
  ASSERT_EQ(m.RecordCount(), kRows - 2);
  EXPECT_TRUE(rowIntact(0, 1));
  // With the first and last rows gone, position 39997 is the final one and holds the row written
  // as 39998.
  EXPECT_TRUE(rowIntact(kRows - 3, kRows - 2));
}
