/*
 * Exercises the routines that add, insert and soft-delete rows of an in-memory dataset shown in a
 * grid. Soft deletion writes -1 to IsDel and filters on IsDel >= 0, so a marked row stays in the
 * table but leaves the view. The tests act on the fixture's rows_ and grid_, then compare values,
 * counter and current row, and ExpectFrameRestored checks that the routine cleaned up after
 * itself. The branch tests also create a project database, whose linked rows are marked at once,
 * while the marks in the dataset still wait for a save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ProjectDbTestUtil.h"
#include "app/tools/uDefine.h"
#include "app/tools/uRowEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

namespace {

// Stands in for the real grid and records the calls. depth is the balance of BeginUpdate and
// EndUpdate and must return to 0; begun does not go down, so it shows whether a routine touched
// the grid at all.
class FakeGrid : public RowGridView {
 public:
  void BeginUpdate() override { ++depth; ++begun; }
  void EndUpdate() override { --depth; }
  QList<int> SelectedRows() const override { return selected; }
  bool PostEditor() override {
    ++posted;
    return true;
  }
  int depth = 0;
  int begun = 0;
  int posted = 0;
  // Zero-based positions in the filtered view: with d hidden, {0, 2} means a and c.
  QList<int> selected;
};

// Three live rows of owner p1/p2 and one deleted row, current on the second.
class RowEditTest : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    rows_.AddFieldDef("AutoID", db::FieldType::Integer);
    rows_.AddFieldDef("GUIDA", db::FieldType::Text);
    rows_.AddFieldDef("GUIDB", db::FieldType::Text);
    rows_.AddFieldDef("GUIDC", db::FieldType::Text);
    rows_.AddFieldDef("IsDel", db::FieldType::Integer);
    rows_.AddFieldDef("IsDrf", db::FieldType::Integer);
    rows_.AddFieldDef("Parent", db::FieldType::Text);
    rows_.AddFieldDef("Name", db::FieldType::Text);
    rows_.AddFieldDef("Money", db::FieldType::Float);
    rows_.CreateDataSet();
    Add("a", "p1", "c1", 0);
    Add("b", "p1", "c2", 0);
    Add("c", "p2", "c1", 0);
    Add("d", "p2", "c1", -1);
    // The filter is set after the rows are in, so d can be added like the others and is then
    // hidden. The view holds a, b and c.
    rows_.SetFilter(" IsDel >= 0");
    rows_.SetFiltered(true);
    rows_.Locate("GUIDA", QString("b"));
  }
  // Leaves AutoID, IsDrf, Parent, Name and Money null, so a value found there later comes from the
  // routine or the test.
  void Add(const char* a, const char* b, const char* c, int isDel) {
    rows_.Append();
    rows_.FieldByName("GUIDA").SetValue(QString(a));
    rows_.FieldByName("GUIDB").SetValue(QString(b));
    rows_.FieldByName("GUIDC").SetValue(QString(c));
    rows_.FieldByName("IsDel").SetValue(isDel);
    rows_.Post();
  }
  QString Guid() const { return rows_.FieldByName("GUIDA").AsString(); }
  // Rows count from 0 here, while RecNo counts from 1: row 5 is record 6.
  QVariant At(int row, const char* field) const { return rows_.RowValue(row, rows_.FieldIndex(field)); }
  // IsDel of the rows a, b, c, d, looked up with filtering off.
  std::vector<qint64> IsDel() {
    const QString filter = rows_.Filter();
    const bool on = rows_.Filtered();
    rows_.SetFiltered(false);
    std::vector<qint64> values;
    for (const char* g : {"a", "b", "c", "d"}) {
      const int row = rows_.FindRow("GUIDA", QString(g));
      // 99 stands for a row that was not found. No test expects it, so a row really removed from
      // the table cannot pass for a live or a marked one.
      values.push_back(row < 0 ? 99 : At(row, "IsDel").toLongLong());
    }
    // Filter and switch go back as they were, since tests call this in mid-course and then look at
    // the view.
    rows_.SetFilter(filter);
    rows_.SetFiltered(on);
    return values;
  }
  // Holds after a normal return and after an exception: the grid's update is closed, the controls
  // are enabled again, and no row is left in edit or insert state.
  void ExpectFrameRestored() const {
    EXPECT_EQ(grid_.depth, 0);
    EXPECT_FALSE(rows_.ControlsDisabled());
    EXPECT_EQ(rows_.State(), db::DataSetState::Browse);
  }

  db::MemTable rows_;
  FakeGrid grid_;
};

TEST_F(RowEditTest, AppendedRowsTakeTheCounterBeforeOrAfterCountingUp) {
  rows_.SetFiltered(false);  // rows without IsDel would leave the view
  int counter = 5;
  // Writes the counter first and counts up afterwards: from 5 the new rows get 5 and 6, and the
  // counter ends at 7. They stand at rows 4 and 5, hence row + 1 below.
  AppendNewRows(counter, rows_, &grid_, 2, TRowDefaults{{"Name", "管道"}, {"Money", 2.5}});
  EXPECT_EQ(counter, 7);
  ASSERT_EQ(rows_.RecordCount(), 6);
  for (int row : {4, 5}) {
    EXPECT_EQ(At(row, "AutoID").toInt(), row + 1);
    EXPECT_EQ(At(row, "GUIDA").toString().size(), 40);
    EXPECT_EQ(At(row, "IsDel").toInt(), 0);
    EXPECT_EQ(At(row, "IsDrf").toInt(), 1);
    EXPECT_EQ(At(row, "Name").toString(), QStringLiteral("管道"));
    EXPECT_EQ(At(row, "Money").toDouble(), 2.5);
  }
  EXPECT_NE(At(4, "GUIDA"), At(5, "GUIDA"));
  EXPECT_EQ(rows_.RecNo(), 6);  // on the last new row
  EXPECT_EQ(grid_.begun, 1);
  ExpectFrameRestored();

  counter = 5;
  // Counts up first and then writes: from the same 5 the rows get 6 and 7. GUIDA is left null.
  AppendRowsAutoID(counter, rows_, &grid_, 2);
  EXPECT_EQ(counter, 7);
  ASSERT_EQ(rows_.RecordCount(), 8);
  EXPECT_EQ(At(6, "AutoID").toInt(), 6);
  EXPECT_EQ(At(7, "AutoID").toInt(), 7);
  EXPECT_TRUE(At(7, "GUIDA").isNull());
  EXPECT_EQ(rows_.RecNo(), 6);  // back where it was
  ExpectFrameRestored();
}

TEST_F(RowEditTest, AnInactiveDataSetIsLeftAloneByEveryRoutine) {
  // Brings the differing signatures into one form for the loop. Routines without a counter ignore
  // the parameter.
  const std::vector<std::function<void(int&)>> routines = {
      [&](int& c) { AppendRowsAutoID(c, rows_, &grid_, 2); },
      [&](int& c) { AppendNewRows(c, rows_, &grid_, 2); },
      [&](int& c) { InsertNewRows(c, rows_, &grid_, 2); },
      [&](int&) { AppendNewTreeRows(rows_, {}, 2); },
      [&](int& c) { InsertChildRow(c, rows_, &grid_, "p1"); },
      [&](int&) { InsertRowsAfter(rows_, {}, 2); },
      [&](int& c) { AppendChildRows(c, rows_, &grid_, "p1", 2); },
      [&](int& c) { InsertBlankRows(c, rows_, &grid_, 2); },
      [&](int&) { SoftDeleteByGUIDC(rows_, "", "c1"); },
      [&](int&) { SoftDeleteByFilter(rows_, "", "IsDel = 0"); },
      [&](int&) { SoftDeleteSelectedRows(rows_, &grid_); },
      [&](int&) { SoftDeleteAllRows(rows_, &grid_); },
  };
  // The lambdas hold rows_ by reference, so closing it here reaches all of them.
  rows_.Close();
  for (size_t i = 0; i < routines.size(); ++i) {
    SCOPED_TRACE(i);
    int counter = 5;
    EXPECT_NO_THROW(routines[i](counter));
    EXPECT_EQ(counter, 5);
    EXPECT_FALSE(rows_.Active());
    EXPECT_EQ(grid_.begun, 0);
  }
}

TEST_F(RowEditTest, ADefaultForAMissingFieldRaisesAndLeavesNoHalfRow) {
  int counter = 1;
  // The failed row must be given up and use up no number: three rows stay in view and the counter
  // stays at 1.
  EXPECT_THROW(AppendNewRows(counter, rows_, &grid_, 2, TRowDefaults{{"NoSuchField", "x"}}), db::DbError);
  EXPECT_EQ(rows_.RecordCount(), 3);
  EXPECT_EQ(counter, 1);
  ExpectFrameRestored();
  EXPECT_THROW(InsertRowsAfter(rows_, TRowDefaults{{"NoSuchField", "x"}}, 1), db::DbError);
  EXPECT_EQ(rows_.RecordCount(), 3);
  EXPECT_EQ(Guid(), "b");
  ExpectFrameRestored();
}

TEST_F(RowEditTest, InsertedRowsGoBeforeOrAfterTheCurrentRow) {
  int counter = 10;
  // The new row goes in front of b as record 2 and becomes the current one, which is why b has to
  // be located again below.
  InsertNewRows(counter, rows_, &grid_, 1, TRowDefaults{{"Name", "new"}});
  EXPECT_EQ(rows_.RecNo(), 2);
  EXPECT_EQ(At(1, "Name").toString(), "new");
  EXPECT_EQ(At(2, "GUIDA").toString(), "b");
  EXPECT_EQ(counter, 11);

  rows_.Locate("GUIDA", QString("b"));
  // The order before the call is a, new, b, c. So b is record 3, the number found in Tag, and the
  // new rows land at positions 3 and 4 and push c to 5.
  InsertRowsAfter(rows_, TRowDefaults{{"Name", "after"}, {"AutoID", 7}}, 2);
  EXPECT_EQ(Guid(), "b");  // back on it
  EXPECT_EQ(rows_.Tag(), 3);
  EXPECT_EQ(At(3, "Name").toString(), "after");
  EXPECT_EQ(At(4, "Name").toString(), "after");
  EXPECT_EQ(At(4, "AutoID").toInt(), 7);
  EXPECT_EQ(At(5, "GUIDA").toString(), "c");

  // After the last row the new rows go to the end, not before it.
  rows_.Last();
  InsertRowsAfter(rows_, TRowDefaults{{"Name", "tail"}}, 2);
  ASSERT_EQ(rows_.RecordCount(), 8);
  EXPECT_EQ(At(5, "GUIDA").toString(), "c");
  EXPECT_EQ(At(6, "Name").toString(), "tail");
  EXPECT_EQ(At(7, "Name").toString(), "tail");
  EXPECT_EQ(Guid(), "c");
  ExpectFrameRestored();
}

TEST_F(RowEditTest, ChildAndTreeRowsCarryOwnerParentAndCounter) {
  int counter = 3;
  // The child goes in before b, at position 1, and gets the counter after it has been raised from
  // 3 to 4. Then b, by now record 3, is current again, and Tag holds that number.
  InsertChildRow(counter, rows_, &grid_, "owner");
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(rows_.Tag(), 3);
  EXPECT_EQ(Guid(), "b");
  EXPECT_EQ(At(1, "GUIDB").toString(), "owner");
  EXPECT_EQ(At(1, "AutoID").toInt(), 4);

  // Goes on from 4, so the rows get 5 and 6. An empty owner leaves GUIDB null instead of storing
  // an empty text.
  AppendChildRows(counter, rows_, &grid_, "", 2);
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(At(4, "AutoID").toInt(), 5);
  EXPECT_EQ(At(5, "AutoID").toInt(), 6);
  EXPECT_TRUE(At(5, "GUIDB").isNull());  // no owner given
  EXPECT_EQ(At(5, "Parent").toString(), "00000000");
  EXPECT_EQ(Guid(), "b");

  // Tree rows get -1 in IsDrf, where AppendNewRows writes 1. The routine has no owner argument, so
  // GUIDB comes in through the defaults.
  AppendNewTreeRows(rows_, TRowDefaults{{"GUIDB", "t"}}, 1);
  EXPECT_EQ(At(6, "IsDrf").toInt(), -1);
  EXPECT_EQ(At(6, "Parent").toString(), "00000000");
  EXPECT_EQ(At(6, "GUIDB").toString(), "t");
  EXPECT_EQ(Guid(), "b");

  // Without GUIDA and Parent fields the child rows are made all the same.
  db::MemTable bare;
  bare.AddFieldDef("AutoID", db::FieldType::Integer);
  bare.AddFieldDef("IsDel", db::FieldType::Integer);
  bare.AddFieldDef("GUIDB", db::FieldType::Text);
  bare.CreateDataSet();
  counter = 0;
  // The grid is null here too: the routine must work with no view to bracket.
  AppendChildRows(counter, bare, nullptr, "o", 2);
  EXPECT_EQ(bare.RecordCount(), 2);
  EXPECT_EQ(counter, 2);

  counter = 0;
  // Clears the 3 left by an earlier call, so the value checked below comes from InsertBlankRows.
  rows_.SetTag(0);
  InsertBlankRows(counter, rows_, &grid_, 2);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(rows_.Tag(), 3);
  EXPECT_TRUE(rows_.FieldByName("AutoID").IsNull());
  ExpectFrameRestored();
}

TEST_F(RowEditTest, SoftDeletionMarksTheRowsAndFiltersToTheLiveOnes) {
  // A blank condition counts as none, so the filter ends after the IsDel part. Rows a and c carry
  // c1 and are marked, d was marked before, and b stays.
  SoftDeleteByGUIDC(rows_, "   ", "c1");
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_TRUE(rows_.Filtered());
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, 0, -1, -1}));
  EXPECT_EQ(rows_.RecordCount(), 1);

  // The condition is trimmed and joined with And. The apostrophe in the key must not break the
  // search; no row has this key, so the marks stay the same.
  SoftDeleteByGUIDC(rows_, " GUIDB='p1' ", "it's");
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDB='p1'");
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, 0, -1, -1}));
}

TEST_F(RowEditTest, RowsThatLeaveTheMarkingFilterAreAllMarked) {
  // A marked row stops matching "IsDel = 0" and drops out of view at once. Stepping on after
  // marking a would skip b, which has moved up into its place.
  SoftDeleteByFilter(rows_, "GUIDB <> ''", "IsDel = 0");
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, -1, -1, -1}));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDB <> ''");
  EXPECT_TRUE(rows_.IsEmpty());
}

TEST_F(RowEditTest, SelectedRowsAreMarkedLastFirstAndTheFirstRowFocused) {
  // Leaves an edit open on b. The typed name has to be posted before the marking moves to other
  // rows, or it would be lost.
  rows_.Edit();
  rows_.FieldByName("Name").SetValue(QString("typed"));
  // If a were marked first, c would move from position 2 to 1 and the second position would name
  // no row. Going from last to first keeps the remaining positions valid.
  grid_.selected = {0, 2};
  SoftDeleteSelectedRows(rows_, &grid_);
  EXPECT_EQ(grid_.posted, 1);
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, 0, -1, -1}));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_EQ(rows_.RecordCount(), 1);
  EXPECT_EQ(Guid(), "b");
  EXPECT_EQ(rows_.FieldByName("Name").AsString(), "typed");
  ExpectFrameRestored();

  SoftDeleteSelectedRows(rows_, nullptr);  // no grid, nothing selected
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, 0, -1, -1}));
}

TEST_F(RowEditTest, DeletingAllRowsTakesHiddenOnesToo) {
  // This filter hides c, so the -1 expected for it shows that the routine goes by the table and
  // not by the view.
  rows_.SetFilter("GUIDB = 'p1'");
  SoftDeleteAllRows(rows_, &grid_);
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, -1, -1, -1}));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_TRUE(rows_.IsEmpty());
  ExpectFrameRestored();
}

// Bill rows of the project linked to the rows a, b and c by GUIDC: live, staged, already deleted.
void AddLinkedBillRows() {
  // x1 and x4 belong to a, x2 and y1 to c, x3 to b. When a and c are deleted, x3 has to stay live
  // and x4 has to keep its -7.
  ExecProjectScript(
      "Insert Into CJZTree (GUIDA, GUIDC, IsDel) Values ('x1', 'a', 0), ('x2', 'c', 2), ('x3', 'b', 0), ('x4', 'a', -7);"
      "Insert Into CJZBJZB (GUIDA, GUIDC, IsDel) Values ('y1', 'c', 0);");
}

// Reads the database itself, in the order x1 to x4 and then y1, which the expected lists follow.
std::vector<qint64> LinkedIsDel() {
  std::vector<qint64> values;
  for (const char* key : {"x1", "x2", "x3", "x4"})
    values.push_back(dmData().ConJS.ScalarValue("Select IsDel From CJZTree Where GUIDA=:K", {{"K", QString(key)}}).toLongLong());
  values.push_back(dmData().ConJS.ScalarValue("Select IsDel From CJZBJZB Where GUIDA='y1'").toLongLong());
  return values;
}

TEST_F(RowEditTest, ABranchTakesItsChildRowsAndLinkedRowsWithIt) {
  CreateProjectFromTemplate();
  db::MemTable children;
  children.AddFieldDef("GUIDA", db::FieldType::Text);
  children.AddFieldDef("GUIDC", db::FieldType::Text);
  children.AddFieldDef("IsDel", db::FieldType::Integer);
  children.CreateDataSet();
  for (const char* owner : {"a", "a", "b", "c"}) {
    children.Append();
    children.FieldByName("GUIDC").SetValue(QString(owner));
    children.FieldByName("IsDel").SetValue(0);
    children.Post();
  }
  // Turns filtering off to see the marked rows as well and leaves it off; the reset of the next
  // case does the same.
  const auto childIsDel = [&children] {
    children.SetFiltered(false);
    std::vector<qint64> values;
    for (int row = 0; row < children.RecordCount(); ++row)
      values.push_back(children.RowValue(row, children.FieldIndex("IsDel")).toLongLong());
    return values;
  };

  struct Case {
    const char* name;
    bool withChild;
    bool linked;
    const char* keptFilter;
    const char* finalFilter;
    std::vector<qint64> childIsDel;
    std::vector<qint64> linkedIsDel;  // x1..x4, y1
  };
  // With a and c deleted, the children owned by a, a, b, c become -1, -1, 0, -1. A kept filter is
  // appended as it stands, blanks included, while a blank one adds no condition. The second case
  // passes no child table and no link, so both stay untouched.
  const Case cases[] = {
      {"child and linked", true, true, " GUIDB <> 'x' ", " IsDel >= 0 and  GUIDB <> 'x' ", {-1, -1, 0, -1},
       {-1, -1, 0, -7, -1}},
      {"rows alone", false, false, "  ", " IsDel >= 0 ", {0, 0, 0, 0}, {0, 2, 0, -7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filtering has to be off first, as the marks of the previous case would hide rows from the
    // loop. Record numbers start at 1, hence row + 1.
    const auto reset = [](db::DataSet& table, const std::vector<int>& isDel) {
      table.SetFiltered(false);
      for (int row = 0; row < table.RecordCount(); ++row) {
        table.SetRecNo(row + 1);
        table.Edit();
        table.FieldByName("IsDel").SetValue(isDel[static_cast<size_t>(row)]);
        table.Post();
      }
    };
    reset(rows_, {0, 0, 0, -1});
    reset(children, {0, 0, 0, 0});
    ExecProjectScript("Delete From CJZTree; Delete From CJZBJZB;");
    AddLinkedBillRows();
    rows_.SetFilter(" IsDel >= 0");
    rows_.SetFiltered(true);
    rows_.Locate("GUIDA", QString("b"));
    grid_.selected = {0, 2};
    EXPECT_TRUE(SoftDeleteSelectedBranch(rows_, c.withChild ? &children : nullptr, &grid_, c.linked, " GUIDC <> ''",
                                         c.keptFilter));
    EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, 0, -1, -1}));
    EXPECT_EQ(rows_.Filter(), c.finalFilter);
    EXPECT_TRUE(rows_.Filtered());
    EXPECT_EQ(Guid(), "b");
    EXPECT_EQ(LinkedIsDel(), c.linkedIsDel);
    if (c.withChild) {
      EXPECT_EQ(children.Filter(), " IsDel >= 0 And GUIDC <> ''");
    }
    EXPECT_EQ(childIsDel(), c.childIsDel);
    ExpectFrameRestored();
  }
}

TEST_F(RowEditTest, ABranchWhoseLinkedRowsCannotBeMarkedSaysSoAndKeepsThemWhole) {
  CreateProjectFromTemplate();
  AddLinkedBillRows();
  // The refusal hits CJZBJZB, where c has a row and a has none. As x2 in the other table must stay
  // at 2, the linked rows of one owner change together or not at all, while x1 of a is still
  // marked.
  ExecProjectScript(
      "Create Trigger Refuse Before Update On CJZBJZB Begin Select Raise(Abort, 'refused'); End;");
  grid_.selected = {0, 2};  // a, then c (whose CJZBJZB row refuses)
  EXPECT_FALSE(SoftDeleteSelectedBranch(rows_, nullptr, &grid_, true, {}, {}));
  EXPECT_EQ(IsDel(), (std::vector<qint64>{-1, 0, -1, -1}));   // the marks still wait for the save
  EXPECT_EQ(LinkedIsDel(), (std::vector<qint64>{-1, 2, 0, -7, 0}));  // c's rows all as they were
  ExpectFrameRestored();
}

TEST_F(RowEditTest, ABranchOfAnInactiveDataSetIsLeftAlone) {
  CreateProjectFromTemplate();
  AddLinkedBillRows();
  rows_.Close();
  grid_.selected = {0};
  // Having nothing to do is no failure, so the answer is true. The selection in the grid must not
  // lead to marks in the database either.
  EXPECT_TRUE(SoftDeleteSelectedBranch(rows_, nullptr, &grid_, true, {}, {}));
  EXPECT_EQ(LinkedIsDel(), (std::vector<qint64>{0, 2, 0, -7, 0}));
  EXPECT_EQ(grid_.begun, 0);
}

}  // namespace
