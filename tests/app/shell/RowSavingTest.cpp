// The statements of the row pass, read off a recording runner over a memory table: which rows give
// which statement, with every value bound, and which marks are cleared once committed.
#include "app/shell/uRowSaving.h"
#include "app/tools/uFieldChanges.h"
#include "platform/db/MemTable.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Fills a three-row memory table, marks rows in IsDrf and hands the table to RunRowPass with a
// runner that records statements instead of executing them. The tests read SQL and bound values
// off statements_, then call TSaveMarks::Apply where they need the marks cleared, as a commit
// would. The dataset's Tag has to be set before the pass: with 1 the marked rows are written, with
// 3 unmarked rows get their position written too.
class RowSavingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.SetName("qryT");
    t_.AddFieldDef("SID", db::FieldType::Integer);
    t_.AddFieldDef("GUIDA", db::FieldType::Text);
    t_.AddFieldDef("Name", db::FieldType::Text);
    t_.AddFieldDef("Qty", db::FieldType::Float);
    t_.AddFieldDef("Joined", db::FieldType::Text);
    t_.AddFieldDef("OrderA", db::FieldType::Integer);
    t_.AddFieldDef("IsDrf", db::FieldType::Integer);
    t_.CreateDataSet();
    Add(1, "{1}-C", "甲", 1.5, 0);
    Add(2, "{2}-C", "乙", 2, 0);
    Add(0, "{3}-C", "丙", 3, 0);
    // Joined stands for a column that is shown but not stored; edits to it must not reach the SQL.
    t_.FieldByName("Joined").SetOrigin("1");
    TrackFieldChanges(t_);
    run_ = [this](const TSqlStatement& s) {
      statements_.push_back(s);
      return 1;
    };
  }
  // A sid of 0 leaves SID unset, so such a row can be found by GUIDA only. Mark 1 is a new row
  // (INSERT), 2 an edited one (UPDATE), -1 a placeholder that is not written. OrderA stays unset
  // for every row added here.
  void Add(int sid, const QString& guid, const QString& name, double qty, int mark) {
    t_.Append();
    if (sid) t_.FieldByName("SID").SetAsInteger(sid);
    t_.FieldByName("GUIDA").SetAsString(guid);
    t_.FieldByName("Name").SetAsString(name);
    t_.FieldByName("Qty").SetAsFloat(qty);
    t_.FieldByName("IsDrf").SetAsInteger(mark);
    t_.Post();
  }
  // Rows count from 0 here and from 1 in RecNo, and under a filter only visible rows count. The
  // cursor stays on the row that was set.
  void SetRow(int row, const QString& field, const QVariant& value) {
    t_.SetRecNo(row + 1);
    t_.Edit();
    t_.FieldByName(field).SetValue(value);
    t_.Post();
  }
  int Mark(int row) { return int(t_.RowValue(row, t_.FieldIndex("IsDrf")).toLongLong()); }
  QVariant Param(const TSqlStatement& s, const QString& name) {
    for (const auto& [n, v] : s.params)
      if (n == name) return v;
    // An invalid value tells a parameter that was not bound from one bound to something.
    return {};
  }

  db::MemTable t_;
  TStatementRunner run_;
  std::vector<TSqlStatement> statements_;
};

TEST_F(RowSavingTest, UpdatesByKeyWithTheChangedStoredFieldsOnly) {
  // Makes the SetRow calls below the only changes, so the UPDATE can be checked field by field.
  ClearFieldChangeMarks(t_);
  SetRow(1, "Name", "乙'; DELETE FROM T; --");
  SetRow(1, "Joined", "不写");
  SetRow(1, "IsDrf", 2);
  SetRow(2, "Name", "丙二");
  SetRow(2, "IsDrf", 2);
  t_.SetTag(1);
  TSaveMarks marks;
  RunRowPass(t_, "T", {}, run_, marks);
  // Row 0 has mark 0 and gives nothing; rows 1 and 2 give one UPDATE each, in row order.
  ASSERT_EQ(statements_.size(), 2u);
  // Changed fields are Name (and the mark itself, never written): one assignment.
  EXPECT_EQ(statements_[0].sql, "UPDATE \"T\" SET \"Name\" = :p0, \"UpdateA\" = :stamp WHERE \"SID\" = :k");
  EXPECT_EQ(Param(statements_[0], "p0").toString(), "乙'; DELETE FROM T; --");
  EXPECT_EQ(Param(statements_[0], "k").toLongLong(), 2);
  EXPECT_EQ(Param(statements_[0], "stamp").toString().size(), 17);
  // No SID: by GUIDA.
  EXPECT_TRUE(statements_[1].sql.endsWith("WHERE \"GUIDA\" = :k"));
  EXPECT_EQ(Param(statements_[1], "k").toString(), "{3}-C");

  EXPECT_EQ(Mark(1), 2);  // nothing cleared before the commit
  marks.Apply();
  EXPECT_EQ(Mark(1), 0);
  EXPECT_EQ(Mark(2), 0);
  EXPECT_EQ(t_.Tag(), 0);
  EXPECT_EQ(t_.FieldByName("Name").ChangeMark(), "");
}

TEST_F(RowSavingTest, InsertsTakePositionAndMarkZero) {
  Add(0, "", "新", 4, 1);
  SetRow(3, "OrderA", 0);
  t_.Last();
  // Origin "0" makes GUIDA a key the pass may fill from newKey. Without it a row with a blank
  // GUIDA is skipped, as the first case of RowsLeftOutAndTheirMarks shows.
  t_.FieldByName("GUIDA").SetOrigin("0");
  t_.SetTag(1);
  TSaveMarks marks;
  TRowPassOptions o;
  o.newKey = [] { return QString("{NEW}-C"); };
  RunRowPass(t_, "T", o, run_, marks);
  ASSERT_EQ(statements_.size(), 1u);
  const TSqlStatement& s = statements_[0];
  // SID, which has no value, and the unstored Joined are left out, so the numbering runs p0 GUIDA,
  // p1 Name, p2 Qty, p3 OrderA, p4 IsDrf.
  EXPECT_TRUE(s.sql.startsWith("INSERT INTO \"T\" (\"GUIDA\",\"Name\",\"Qty\",\"OrderA\",\"IsDrf\", \"UpdateA\")"))
      << s.sql.toStdString();
  EXPECT_EQ(Param(s, "p0").toString(), "{NEW}-C");
  EXPECT_EQ(Param(s, "p3").toLongLong(), 4);  // OrderA: the row's position
  EXPECT_EQ(Param(s, "p4").toLongLong(), 0);  // IsDrf
  // The new key is in the dataset as well, already before Apply, so row and table agree on it.
  EXPECT_EQ(t_.RowValue(3, t_.FieldIndex("GUIDA")).toString(), "{NEW}-C");
}

TEST_F(RowSavingTest, RowsReadFromATableWithoutAStampColumnAreWrittenWithoutOne) {
  // Every column of the table is a field of a dataset read from it: no UpdateA means none to stamp.
  for (int i = 0; i < t_.FieldCount(); ++i) t_.Fields(i).SetBase("T", t_.Fields(i).FieldName());
  SetRow(0, "Name", "甲二");
  SetRow(0, "IsDrf", 2);
  Add(0, "{4}-C", "丁", 4, 1);
  t_.SetTag(3);
  TSaveMarks marks;
  // The base table was given as "T": the names must match regardless of case, or the missing
  // UpdateA would go unnoticed.
  RunRowPass(t_, "t", {}, run_, marks);
  // Without this an empty list would pass the loop below unchecked.
  ASSERT_FALSE(statements_.empty());
  for (const TSqlStatement& s : statements_) {
    EXPECT_FALSE(s.sql.contains("UpdateA")) << s.sql.toStdString();
    EXPECT_FALSE(Param(s, "stamp").isValid());
  }
}

TEST_F(RowSavingTest, ANewRowWhoseOrderWasNeverSetStillTakesItsPosition) {
  // The list windows' new rows carry no OrderA of their own; without one they would read back
  // first in a list ordered by OrderA.
  Add(0, "{4}-C", "新", 4, 1);
  t_.SetTag(3);
  TSaveMarks marks;
  RunRowPass(t_, "T", {}, run_, marks);
  // Tag 3 also gives statements for the unmarked rows, so the INSERT has to be looked for.
  const auto insert = std::find_if(statements_.begin(), statements_.end(),
                                   [](const TSqlStatement& s) { return s.sql.startsWith("INSERT"); });
  ASSERT_NE(insert, statements_.end());
  EXPECT_TRUE(insert->sql.contains("\"OrderA\"")) << insert->sql.toStdString();
  EXPECT_EQ(Param(*insert, "p3").toLongLong(), 4);
}

TEST_F(RowSavingTest, RowsLeftOutAndTheirMarks) {
  // Row 1 is the row under test between two good ones. statements counts what comes after row 0: 1
  // means row 1 was skipped and row 2 written, 0 that the pass stopped at row 1. tagAfter stays 1
  // while an unsaved row remains; a placeholder does not count as one.
  struct Case {
    const char* what;
    std::function<void()> setUp;
    TRowPassOptions options;
    int statements;
    int markAfter;  // of row 1
    int tagAfter;
  };
  auto blankKey = [this] { SetRow(1, "GUIDA", ""); };
  auto blankName = [this] {
    // Tag 1 on the field makes it required, and a value of spaces only counts as blank.
    t_.FieldByName("Name").SetTag(1);
    SetRow(1, "Name", " ");
  };
  TRowPassOptions check;
  check.checkField = "Name";
  TRowPassOptions names;
  // With this routine a blank name skips its row only, whereas checkField above ends the whole
  // pass.
  names.routine = TRowSaveRoutine::ZCArrSaveData;
  names.nameCheck = true;
  Case cases[] = {
      {"blank key, no key attribute", blankKey, {}, 1, 2, 1},
      {"required name blank", blankName, {}, 1, 2, 1},
      {"check field blank ends the pass", [this] { SetRow(1, "Name", ""); }, check, 0, 2, 1},
      {"name check", [this] { SetRow(1, "Name", ""); }, names, 1, 2, 1},
      {"placeholder", [this] { SetRow(1, "IsDrf", -1); }, {}, 1, -1, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes marks and field attributes, so the table is built anew. The setUp lambdas
    // look fields up by name when called and therefore work on the new ones.
    t_.Close();
    t_.ClearFieldDefs();
    SetUp();
    statements_.clear();
    for (int r = 0; r < 3; ++r) SetRow(r, "IsDrf", 2);
    // Rows 0 and 2 need a changed stored field; a mark alone would give no statement.
    SetRow(0, "Qty", 9);
    SetRow(2, "Qty", 9);
    c.setUp();
    // The placeholder case has put -1 here, which this would overwrite.
    if (QString(c.what) != "placeholder") SetRow(1, "IsDrf", 2);
    t_.SetTag(1);
    TSaveMarks marks;
    RunRowPass(t_, "T", c.options, run_, marks);
    marks.Apply();
    EXPECT_EQ(int(statements_.size()), c.statements + 1);  // row 0 always, row 2 unless the pass ended
    EXPECT_EQ(Mark(1), c.markAfter);
    EXPECT_EQ(Mark(0), 0);
    EXPECT_EQ(t_.Tag(), c.tagAfter);
  }
}

TEST_F(RowSavingTest, OrderOfMovedRowsCountsSkippedRows) {
  // The placeholder gets no statement but keeps its place: its neighbours are written as 1 and 3,
  // not 1 and 2.
  SetRow(1, "IsDrf", -1);
  ClearFieldChangeMarks(t_);
  t_.SetTag(3);
  TSaveMarks marks;
  RunRowPass(t_, "T", {}, run_, marks);
  ASSERT_EQ(statements_.size(), 2u);
  EXPECT_TRUE(statements_[0].sql.startsWith("UPDATE \"T\" SET \"OrderA\" = :p0"));
  EXPECT_EQ(Param(statements_[0], "p0").toLongLong(), 1);
  EXPECT_EQ(Param(statements_[1], "p0").toLongLong(), 3);
}

TEST_F(RowSavingTest, EditedRowWithOnlyUnstoredChangesWritesNothingButIsUnmarked) {
  ClearFieldChangeMarks(t_);
  SetRow(0, "Joined", "显示用");
  SetRow(0, "IsDrf", 2);
  t_.SetTag(1);
  TSaveMarks marks;
  RunRowPass(t_, "T", {}, run_, marks);
  EXPECT_TRUE(statements_.empty());
  // With nothing to write the row is still done; a mark left standing would keep it pending.
  marks.Apply();
  EXPECT_EQ(Mark(0), 0);
}

TEST_F(RowSavingTest, TheFilterAndPositionComeBack) {
  t_.SetFilter("Qty > 1.6");
  t_.SetFiltered(true);
  t_.Last();
  const db::Bookmark at = t_.GetBookmark();
  SetRow(0, "IsDrf", 2);  // visible row 0 is 乙
  t_.SetTag(1);
  // SetRow moved the cursor, so the position to be kept is restored before the pass runs.
  t_.GotoBookmark(at);
  TSaveMarks marks;
  RunRowPass(t_, "T", {}, run_, marks);
  EXPECT_TRUE(t_.Filtered());
  EXPECT_EQ(t_.Filter(), "Qty > 1.6");
  EXPECT_EQ(t_.RecordCount(), 2);
  EXPECT_EQ(t_.GetBookmark(), at);
}

TEST(SaveTableNameTest, DeclaredOrReportedNeverParsed) {
  db::MemTable m;
  m.AddFieldDef("A", db::FieldType::Text);
  m.CreateDataSet();
  EXPECT_EQ(SaveTableName(m, " Item "), "Item");
  // Neither a declared name nor a base table on the fields: the answer is empty, not a guess.
  EXPECT_EQ(SaveTableName(m, ""), "");  // no table known
  EXPECT_TRUE(IsDirtyDataSet(m) == false);
  m.SetTag(1);
  EXPECT_TRUE(IsDirtyDataSet(m));
  // A closed dataset is not dirty, whatever its Tag was while open.
  m.Close();
  EXPECT_FALSE(IsDirtyDataSet(m));
}

}  // namespace
