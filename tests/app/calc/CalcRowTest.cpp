/*
 * Checks the two row types through which fields are read and written by name: DataSetRow works on
 * the current row of a table, while MemRow keeps its values itself. Both are expected to ignore
 * case in field names, to read an unset integer as 0 and to throw DbError for an unknown field.
 */
#include "app/calc/uCalcRow.h"

#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

using calc::DataSetRow;
using calc::MemRow;

TEST(CalcRow, DataSetRowReadsAndWritesTheCurrentRowByNameInEditState) {
  db::MemTable table;
  table.AddFieldDef("SBL", db::FieldType::Float);
  table.AddFieldDef("SBBLTag", db::FieldType::Integer);
  table.AddFieldDef("Name", db::FieldType::Text, 50);
  table.CreateDataSet();
  // The rows hold 1.5 and 2.5; SBBLTag stays unset in both.
  for (int i = 0; i < 2; ++i) {
    table.Append();
    table.FieldByName("SBL").SetAsFloat(1.5 + i);
    table.Post();
  }
  table.First();
  // Standing on the second row shows that the adapter follows the table's cursor.
  table.Next();

  DataSetRow row(table);
  EXPECT_DOUBLE_EQ(row.Float("sbl"), 2.5);
  EXPECT_EQ(row.Int("SBBLTag"), 0);  // null reads as 0
  EXPECT_TRUE(row.HasField("NAME"));
  EXPECT_FALSE(row.HasField("SDL"));
  EXPECT_THROW(row.Float("SDL"), db::DbError);

  row.Edit();
  row.Edit();  // already editing: the edits so far stay
  row.SetFloat("SBL", 7.25);
  row.SetInt("SBBLTag", 2);
  row.SetText("Name", "措施");
  EXPECT_EQ(table.State(), db::DataSetState::Edit);
  table.Post();
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_DOUBLE_EQ(table.FieldByName("SBL").AsFloat(), 7.25);
  EXPECT_EQ(table.FieldByName("SBBLTag").AsInteger(), 2);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "措施");
  // The first row must still hold its old value, as the writes were meant for the second.
  table.First();
  EXPECT_DOUBLE_EQ(table.FieldByName("SBL").AsFloat(), 1.5);
}

TEST(CalcRow, MemRowHasOnlyItsFieldsAndWritesOnlyInEditState) {
  MemRow row({"SBL", "SBBLTag", "Name"});
  // Put fills a value outside the edit state, where SetFloat throws.
  row.Put("sbl", 3.0);
  EXPECT_DOUBLE_EQ(row.Float("SBL"), 3.0);
  EXPECT_EQ(row.Int("SBBLTag"), 0);
  EXPECT_EQ(row.Text("Name"), "");
  EXPECT_TRUE(row.HasField("name"));
  EXPECT_FALSE(row.HasField("SDL"));
  EXPECT_THROW(row.Float("SDL"), db::DbError);
  EXPECT_THROW(row.SetFloat("SBL", 4), db::DbError);  // not editing

  row.Edit();
  EXPECT_TRUE(row.Editing());
  row.SetFloat("SBL", 4);
  row.SetInt("SBBLTag", 1);
  row.SetText("Name", "x");
  // The row is being edited here, so this throw can only come from the missing field.
  EXPECT_THROW(row.SetFloat("SDL", 1), db::DbError);
  EXPECT_DOUBLE_EQ(row.Float("SBL"), 4);
  EXPECT_EQ(row.Int("SBBLTag"), 1);
  EXPECT_EQ(row.Text("Name"), "x");
  row.Post();
  EXPECT_FALSE(row.Editing());
}

}  // namespace
