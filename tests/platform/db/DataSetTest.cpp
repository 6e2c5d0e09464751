// Behaviour every dataset shares, shown on memory tables: events, observers, filters, locate,
// bookmarks, sorting, field handlers.
#include "platform/db/DataSetObserver.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using db::DataSet;
using db::DbError;
using db::FieldType;
using db::MemTable;

namespace {

// The four rows are chosen to tell rules apart: "Alpha" and "alpha" differ in case alone, SID 3
// has IsDel -1, SIDs 3 and 4 tie on JE, and SID 2 has a ProID of its own. Changing one value here
// shifts the expected lists of many tests.
class Rows : public ::testing::Test {
 protected:
  void SetUp() override {
    t.SetName(QStringLiteral("mtRows"));
    t.AddFieldDef(QStringLiteral("SID"), FieldType::Integer);
    t.AddFieldDef(QStringLiteral("GUIDA"), FieldType::Text, 50);
    t.AddFieldDef(QStringLiteral("Name"), FieldType::Text, 100);
    t.AddFieldDef(QStringLiteral("ProID"), FieldType::Integer);
    t.AddFieldDef(QStringLiteral("IsDel"), FieldType::Integer);
    t.AddFieldDef(QStringLiteral("JE"), FieldType::Float);
    t.CreateDataSet();
    Add(1, "g1", "beta", 1, 0, 10);
    Add(2, "g2", "Alpha", 2, 0, 30);
    Add(3, "g3", "alpha", 1, -1, 20);
    Add(4, "g4", "Gamma", 1, 0, 20);
    // Each Add leaves the cursor on its new row, so without this the tests would start on g4
    // instead of g1.
    t.First();
  }

  // Posts the row before returning, so the dataset is out of insert state when the next Add or the
  // test begins.
  void Add(int sid, const char* guid, const char* name, int proId, int isDel, double je) {
    t.Append();
    t.FieldByName(QStringLiteral("SID")).SetAsInteger(sid);
    t.FieldByName(QStringLiteral("GUIDA")).SetAsString(QString::fromUtf8(guid));
    t.FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(name));
    t.FieldByName(QStringLiteral("ProID")).SetAsInteger(proId);
    t.FieldByName(QStringLiteral("IsDel")).SetAsInteger(isDel);
    t.FieldByName(QStringLiteral("JE")).SetAsFloat(je);
    t.Post();
  }

  // Reads by row index instead of moving the cursor, so it can be called without posting an edit
  // or firing a scroll. Column 0 is SID because SetUp adds that field first; filtered-out rows are
  // not counted by RecordCount.
  QString Sids() {
    QStringList sids;
    for (int r = 0; r < t.RecordCount(); ++r) sids << t.RowValue(r, 0).toString();
    return sids.join(u',');
  }

  // Names the current row by its content, which tells a test that the cursor kept its row even
  // when sorting or filtering gave that row another number.
  QString Current() { return t.FieldByName(QStringLiteral("GUIDA")).AsString(); }

  MemTable t;
};

// Writes each notice as text so that a whole sequence compares as one list. Row numbers in notices
// count from 0 while RecNo counts from 1: going from RecNo 1 to 2 reads "moved 0>1".
struct Recorder : db::DataSetObserver {
  void DataSetChanged(DataSet&) override { calls << QStringLiteral("changed"); }
  void RowsReset(DataSet&) override { calls << QStringLiteral("reset"); }
  void RowChanged(DataSet&, int row) override { calls << QStringLiteral("row %1").arg(row); }
  void RowInserted(DataSet&, int row) override { calls << QStringLiteral("inserted %1").arg(row); }
  void RowRemoved(DataSet&, int row) override { calls << QStringLiteral("removed %1").arg(row); }
  void CurrentRowMoved(DataSet&, int from, int to) override { calls << QStringLiteral("moved %1>%2").arg(from).arg(to); }
  QStringList calls;
};

}  // namespace

TEST_F(Rows, EventsComeInTheOrderOfTheOldComponents) {
  QStringList log;
  // The handler keeps the log by reference and the name pointer by value, which works because the
  // names are string literals and the log outlives the calls made here.
  auto record = [&log](const char* name) { return [&log, name](DataSet&) { log << QString::fromLatin1(name); }; };
  t.BeforeInsert = record("BeforeInsert");
  t.OnNewRecord = record("OnNewRecord");
  t.AfterInsert = record("AfterInsert");
  t.BeforeEdit = record("BeforeEdit");
  t.AfterEdit = record("AfterEdit");
  t.BeforePost = record("BeforePost");
  t.AfterPost = record("AfterPost");
  t.BeforeDelete = record("BeforeDelete");
  t.AfterDelete = record("AfterDelete");
  t.AfterScroll = record("AfterScroll");
  t.BeforeClose = record("BeforeClose");
  t.AfterClose = record("AfterClose");
  t.AfterOpen = record("AfterOpen");

  // The handlers were set after SetUp had opened and filled the table, so the log starts empty.
  // Writing SID between Append and Post adds no entry of its own.
  t.Append();
  t.FieldByName(QStringLiteral("SID")).SetAsInteger(9);
  t.Post();
  EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}));
  log.clear();
  // The row just posted is the last of five, so the Next below has no row to go to, yet
  // AfterScroll is still expected after the post.
  t.Edit();
  t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
  t.Next();  // a move posts the pending edit first
  EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "AfterScroll"}));
  log.clear();
  t.First();
  // The first AfterScroll in the list comes from First, the second from the delete, which makes
  // another row current.
  t.Delete();
  EXPECT_EQ(log, (QStringList{"AfterScroll", "BeforeDelete", "AfterDelete", "AfterScroll"}));
  log.clear();
  t.Close();
  t.Open();
  EXPECT_EQ(log, (QStringList{"BeforeClose", "AfterClose", "AfterOpen"}));  // reopened empty: no scroll
}

TEST_F(Rows, HandlersChainByCapturingTheOldOne) {
  QStringList log;
  t.AfterPost = [&](DataSet&) { log << QStringLiteral("first"); };
  // This must be a copy taken before the assignment below. A handler that looked up t.AfterPost
  // when called would find itself and recurse without end.
  auto old = t.AfterPost;
  t.AfterPost = [&, old](DataSet& d) {
    if (old) old(d);
    log << QStringLiteral("second");
  };
  t.Edit();
  t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
  t.Post();
  EXPECT_EQ(log, (QStringList{"first", "second"}));
}

TEST_F(Rows, MovingAwayFromAnUntouchedInsertDropsIt) {
  // No field is written, so First discards the new row and the count stays at 4.
  t.Append();
  t.First();
  EXPECT_EQ(t.RecordCount(), 4);
  t.Insert();
  // Writing a field, even with 0, is what makes the insert worth keeping; Last then posts it
  // instead of dropping it.
  t.FieldByName(QStringLiteral("SID")).SetAsInteger(0);
  t.Last();
  EXPECT_EQ(Sids(), QStringLiteral("0,1,2,3,4"));  // inserted before the current row, posted by the move
}

TEST_F(Rows, CancelRestoresEditsAndDropsInserts) {
  t.SetRecNo(2);
  t.Edit();
  t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("changed"));
  t.Cancel();
  EXPECT_EQ(t.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Alpha"));
  // Insert opens the new row in front of g2. After Cancel the cursor must be back on g2, not on
  // the row before or after it.
  t.Insert();
  t.FieldByName(QStringLiteral("SID")).SetAsInteger(99);
  t.Cancel();
  EXPECT_EQ(Sids(), QStringLiteral("1,2,3,4"));
  EXPECT_EQ(Current(), QStringLiteral("g2"));
}

TEST_F(Rows, FieldsNeedEditStateAndHonourReadOnly) {
  // The dataset is still browsing here, so the write is refused even though the field is not
  // read-only.
  EXPECT_THROW(t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x")), DbError);
  t.FieldByName(QStringLiteral("SID")).SetReadOnly(true);
  t.Edit();
  // Edit state does not lift the read-only mark, which belongs to the field and is checked as
  // well.
  EXPECT_THROW(t.FieldByName(QStringLiteral("SID")).SetAsInteger(5), DbError);
  // Text given to an integer field is converted on the way in: "abc" throws, while " 7 " below
  // loses its blanks and is stored as a 64-bit 7.
  EXPECT_THROW(t.FieldByName(QStringLiteral("ProID")).SetAsString(QStringLiteral("abc")), DbError);
  t.FieldByName(QStringLiteral("ProID")).SetAsString(QStringLiteral(" 7 "));
  t.FieldByName(QStringLiteral("JE")).SetAsString(QString());  // blank number: null
  EXPECT_EQ(t.FieldByName(QStringLiteral("ProID")).Value(), QVariant::fromValue<qint64>(7));
  EXPECT_TRUE(t.FieldByName(QStringLiteral("JE")).IsNull());
  // Null reads as 0.0 through AsFloat, so IsNull is needed to tell a missing number from a real
  // zero.
  EXPECT_EQ(t.FieldByName(QStringLiteral("JE")).AsFloat(), 0.0);
  // OldValue still gives the 10 the row held before Edit, although the field is now null.
  EXPECT_EQ(t.FieldByName(QStringLiteral("JE")).OldValue().toDouble(), 10.0);
  t.Post();
  t.Append();
  t.FieldByName(QStringLiteral("JE")).SetAsFloat(1);
  // An appended row has no earlier state, so the old value is an invalid QVariant even after the
  // field was written.
  EXPECT_FALSE(t.FieldByName(QStringLiteral("JE")).OldValue().isValid());
}

TEST_F(Rows, FieldHandlers) {
  db::Field& name = t.FieldByName(QStringLiteral("Name"));
  db::Field& je = t.FieldByName(QStringLiteral("JE"));
  QStringList log;
  // SetText hands the typed text to this handler, which stores it with SetAsString. That call does
  // not come back through OnSetText, so "typed" becomes "TYPED" and OnChange is heard once.
  name.OnSetText = [&](db::Field& f, const QString& text) { f.SetAsString(text.toUpper()); };
  name.OnChange = [&](db::Field& f) { log << QStringLiteral("change ") + f.AsString(); };
  // The handler already sees the new value through the field: for -1 it throws, the error reaches
  // the caller and the field goes back to 10.
  je.OnValidate = [&](db::Field& f) {
    if (f.AsFloat() < 0) throw DbError(QStringLiteral("negative"));
  };
  // DisplayText asks with display true and Text with false, so 12.5 reads "¥12.5" in one and plain
  // "12.5" in the other.
  je.OnGetText = [](const db::Field& f, QString& text, bool display) { text = display ? QStringLiteral("¥%1").arg(f.AsFloat()) : f.AsString(); };
  t.Edit();
  name.SetText(QStringLiteral("typed"));
  EXPECT_EQ(name.AsString(), QStringLiteral("TYPED"));
  EXPECT_EQ(log, QStringList{"change TYPED"});
  EXPECT_THROW(je.SetAsFloat(-1), DbError);
  EXPECT_EQ(je.AsFloat(), 10.0);  // refused value not kept
  je.SetAsFloat(12.5);
  EXPECT_EQ(je.DisplayText(), QStringLiteral("¥12.5"));
  EXPECT_EQ(je.Text(), QStringLiteral("12.5"));
}

TEST_F(Rows, FieldAttributesUsedAsFlags) {
  // Field names are matched without regard to case: "name" here and "NAME" below reach the same
  // field object, so the tag set through one is seen through the other.
  db::Field& f = t.FieldByName(QStringLiteral("name"));
  f.SetTag(2);
  f.SetOrigin(QStringLiteral("1"));
  f.SetChangeMark(QStringLiteral("1"));
  f.SetVisible(false);
  f.SetDisplayLabel(QStringLiteral("名称"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("NAME")).Tag(), 2);
  EXPECT_EQ(f.Origin(), QStringLiteral("1"));
  EXPECT_EQ(f.ChangeMark(), QStringLiteral("1"));
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.DisplayLabel(), QStringLiteral("名称"));
  // A field whose label was never set answers with its own name.
  EXPECT_EQ(t.FieldByName(QStringLiteral("GUIDA")).DisplayLabel(), QStringLiteral("GUIDA"));
  t.SetTag(3);
  EXPECT_EQ(t.Tag(), 3);
}

TEST_F(Rows, FilterCountsOnlyMatchingRows) {
  t.SetFilter(QStringLiteral(" IsDel >= 0 and ProID = 1"));
  EXPECT_EQ(t.RecordCount(), 4);  // not yet switched on
  t.SetFiltered(true);
  // SID 2 fails on ProID 2 and SID 3 on IsDel -1, which leaves 1 and 4.
  EXPECT_EQ(Sids(), QStringLiteral("1,4"));
  EXPECT_EQ(t.RecNo(), 1);
  // The filter is already on, so a new text takes effect at once. Like distinguishes case here:
  // 'al*' takes "alpha" and leaves out "Alpha".
  t.SetFilter(QStringLiteral("Name like 'al*'"));
  EXPECT_EQ(Sids(), QStringLiteral("3"));
  EXPECT_THROW(t.SetFilter(QStringLiteral("IsDel >=")), db::FilterError);
  EXPECT_EQ(t.Filter(), QStringLiteral("Name like 'al*'"));  // a bad text changes nothing
  EXPECT_EQ(Sids(), QStringLiteral("3"));
  // Field names are checked when the text is set, not later when rows are tested.
  EXPECT_THROW(t.SetFilter(QStringLiteral("NoSuchField = 1")), db::FilterError);
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 4);
}

TEST_F(Rows, EditedRowLeavesTheFilterOnPostAppendedRowStaysUntilPosted) {
  t.SetFilter(QStringLiteral(" IsDel >= 0"));
  t.SetFiltered(true);
  ASSERT_EQ(Sids(), QStringLiteral("1,2,4"));
  t.SetRecNo(2);
  t.Edit();
  // The row stops matching with this write, but it is dropped only by Post; leaving earlier would
  // take the row away from under its own edit.
  t.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
  EXPECT_EQ(t.RecordCount(), 3);  // still there while editing
  t.Post();
  EXPECT_EQ(Sids(), QStringLiteral("1,4"));
  EXPECT_EQ(Current(), QStringLiteral("g4"));  // the next row becomes current
  t.Append();
  EXPECT_EQ(t.RecordCount(), 3);  // a new row with IsDel null shows while it is edited
  t.FieldByName(QStringLiteral("SID")).SetAsInteger(5);
  // IsDel is still null and does not satisfy IsDel >= 0, so posting hides the new row. It is
  // stored all the same, as the unfiltered list ending in 5 shows.
  t.Post();
  EXPECT_EQ(Sids(), QStringLiteral("1,4"));
  t.SetFiltered(false);
  EXPECT_EQ(Sids(), QStringLiteral("1,2,3,4,5"));
}

TEST_F(Rows, LocateOnOneOrSeveralFields) {
  EXPECT_TRUE(t.Locate(QStringLiteral("GUIDA"), QStringLiteral("g3")));
  EXPECT_EQ(t.RecNo(), 3);
  // By default the whole value must match with its case, and "ALPHA" equals neither spelling.
  EXPECT_FALSE(t.Locate(QStringLiteral("Name"), QStringLiteral("ALPHA")));
  EXPECT_EQ(t.RecNo(), 3);  // a failed locate does not move
  // The cursor is on g3, which would match too, but g2 is found: the search runs from the first
  // row, not from the cursor.
  EXPECT_TRUE(t.Locate(QStringLiteral("Name"), QStringLiteral("ALPHA"), {.caseInsensitive = true}));
  EXPECT_EQ(Current(), QStringLiteral("g2"));
  // Each listed field must match its value in the same row. "Alpha" in g2 passes on Name but has
  // ProID 2, so the search goes on to g3.
  EXPECT_TRUE(t.Locate(QStringLiteral("Name;ProID"), QVariantList{QStringLiteral("alpha"), 1}, {.caseInsensitive = true}));
  EXPECT_EQ(Current(), QStringLiteral("g3"));
  EXPECT_TRUE(t.Locate(QStringLiteral("ProID;IsDel"), QVariantList{QStringLiteral("1"), 0}));  // texts compared as the field's type
  EXPECT_EQ(Current(), QStringLiteral("g1"));
  // With partialKey the value need only be the start of the field, so "Gam" finds "Gamma".
  EXPECT_TRUE(t.Locate(QStringLiteral("Name"), QStringLiteral("Gam"), {.partialKey = true}));
  EXPECT_EQ(Current(), QStringLiteral("g4"));
  // A value that cannot become the field's type simply matches nothing, whereas an unknown field
  // or too few values for the field list throws, as the next two checks show.
  EXPECT_FALSE(t.Locate(QStringLiteral("SID"), QStringLiteral("not a number")));
  EXPECT_THROW(t.Locate(QStringLiteral("Nope"), 1), DbError);
  EXPECT_THROW(t.Locate(QStringLiteral("Name;ProID"), QStringLiteral("x")), DbError);
  // Locate searches the visible rows only.
  t.SetFilter(QStringLiteral("IsDel = 0"));
  t.SetFiltered(true);
  EXPECT_FALSE(t.Locate(QStringLiteral("GUIDA"), QStringLiteral("g3")));
}

TEST_F(Rows, BookmarksSurviveSortingAndDieWithTheirRow) {
  t.SetRecNo(3);
  const db::Bookmark third = t.GetBookmark();
  t.SetRecNo(2);
  const db::Bookmark second = t.GetBookmark();
  t.First();
  EXPECT_TRUE(t.GotoBookmark(third));
  EXPECT_EQ(Current(), QStringLiteral("g3"));
  // The order becomes 2, 4, 3, 1: JE 30 first, then the two rows with 20, where "Gamma" sorts
  // before "alpha". The cursor stays with g3 and the bookmarks keep pointing at their rows.
  t.SetIndexFieldNames(QStringLiteral("JE DESC;Name"));
  EXPECT_EQ(Current(), QStringLiteral("g3"));
  EXPECT_TRUE(t.GotoBookmark(second));
  EXPECT_EQ(t.RecNo(), 1);
  t.Delete();
  EXPECT_FALSE(t.BookmarkValid(second));
  EXPECT_FALSE(t.GotoBookmark(second));
  EXPECT_TRUE(t.BookmarkValid(third));
  // Zero never stands for a row; GetBookmark also gives it when there is no current row, which the
  // follower test below relies on.
  EXPECT_FALSE(t.BookmarkValid(0));
}

TEST_F(Rows, SortingByFieldsAndBackToLoadOrder) {
  t.SetIndexFieldNames(QStringLiteral("Name"));
  EXPECT_EQ(Sids(), QStringLiteral("2,4,3,1"));  // code-unit order: upper case first
  // SIDs 3 and 4 tie on JE 20, and SID DESC puts 4 first.
  t.SetIndexFieldNames(QStringLiteral("JE;SID DESC"));
  EXPECT_EQ(Sids(), QStringLiteral("1,4,3,2"));
  // The direction word may be in lower case and a blank may follow the semicolon. SIDs 3 and 4 tie
  // on both keys and keep their load order.
  t.SetIndexFieldNames(QStringLiteral("ProID desc; JE"));
  EXPECT_EQ(Sids(), QStringLiteral("2,1,3,4"));
  // A posted row moves to its place in the order.
  t.First();
  t.Edit();
  // SID 2 led the list with ProID 2. With 0 it goes to the end on Post, and the cursor goes with
  // it.
  t.FieldByName(QStringLiteral("ProID")).SetAsInteger(0);
  t.Post();
  EXPECT_EQ(Sids(), QStringLiteral("1,3,4,2"));
  EXPECT_EQ(Current(), QStringLiteral("g2"));
  // The names are checked before the old order is given up, so a refused text leaves both the
  // order and its text in place.
  EXPECT_THROW(t.SetIndexFieldNames(QStringLiteral("Nope")), DbError);
  EXPECT_EQ(t.IndexFieldNames(), QStringLiteral("ProID desc; JE"));
  t.SetIndexFieldNames(QString());
  EXPECT_EQ(Sids(), QStringLiteral("1,2,3,4"));
}

TEST_F(Rows, ObserversHearCheapNoticesAndNothingWhileDisabled) {
  Recorder r;
  t.AddObserver(&r);
  t.Next();
  t.Edit();
  t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
  t.Post();
  t.Insert();
  t.Cancel();
  // Insert and Cancel report "moved 1>1" although the number is the same, because a different row
  // now sits at that index.
  EXPECT_EQ(r.calls, (QStringList{"moved 0>1", "row 1", "row 1", "inserted 1", "moved 1>1", "removed 1", "moved 1>1"}));
  r.calls.clear();

  // Disabling nests: two calls here need two EnableControls, so the first one below still delivers
  // nothing.
  t.DisableControls();
  t.DisableControls();
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName(QStringLiteral("JE")).SetAsFloat(0);
    t.Post();
  }
  t.EnableControls();
  EXPECT_TRUE(r.calls.isEmpty());
  t.EnableControls();
  // All moves, edits and posts of the loop arrive as a single reset when the last enable is
  // reached.
  EXPECT_EQ(r.calls, QStringList{"reset"});
  r.calls.clear();
  t.DisableControls();
  t.EnableControls();
  EXPECT_TRUE(r.calls.isEmpty());  // nothing happened, nothing to redo
  t.DisableControls();
  t.Close();
  t.Open();
  t.EnableControls();
  // Closing and reopening while disabled is told as "changed" instead of "reset", since more than
  // the rows may differ.
  EXPECT_EQ(r.calls, QStringList{"changed"});
  // The dataset keeps a pointer to the observer and outlives this local, so the observer must be
  // taken off before the test returns.
  t.RemoveObserver(&r);
}

TEST_F(Rows, EditOnAnEmptyDataSetInserts) {
  t.EmptyTable();
  EXPECT_TRUE(t.IsEmpty());
  // With no row to edit, Edit starts an insert, and the Post below then yields one row. Delete has
  // no such fallback and throws on an empty table.
  t.Edit();
  EXPECT_EQ(t.State(), db::DataSetState::Insert);
  t.FieldByName(QStringLiteral("SID")).SetAsInteger(1);
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1);
  t.EmptyTable();
  EXPECT_THROW(t.Delete(), DbError);
}

TEST_F(Rows, TheCurrentRowChangingInPlaceIsToldAsAMove) {
  struct Case {
    const char* name;
    std::function<void(MemTable&)> act;
    QStringList calls;
  };
  // Every case starts at index 1 of four visible rows. The insert or remove notice comes before
  // the move, so the target index counts in the list as it already stands.
  const Case cases[] = {
      {"insert at the cursor", [](MemTable& m) { m.Insert(); }, {"inserted 1", "moved 1>1"}},
      {"append", [](MemTable& m) { m.Append(); }, {"inserted 4", "moved 1>4"}},
      {"cancelled insert",
       [](MemTable& m) {
         m.Insert();
         m.Cancel();
       },
       {"inserted 1", "moved 1>1", "removed 1", "moved 1>1"}},
      {"cancelled append",
       [](MemTable& m) {
         m.Append();
         m.Cancel();
       },
       {"inserted 4", "moved 1>4", "removed 4", "moved 4>1"}},
      {"delete", [](MemTable& m) { m.Delete(); }, {"removed 1", "moved 1>1"}},
      {"delete the last row",
       [](MemTable& m) {
         m.Last();
         m.Delete();
       },
       {"moved 1>3", "removed 3", "moved 3>2"}},
      {"posted row leaves the filter",
       [](MemTable& m) {
         m.Edit();
         m.FieldByName(QStringLiteral("ProID")).SetAsInteger(9);
         m.Post();
       },
       {"row 1", "removed 1", "moved 1>1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp adds the field definitions again on the same table, so the old ones must go first.
    t.ClearFieldDefs();
    SetUp();
    // All four rows pass this filter; it matters to the last case alone, which writes ProID 9 and
    // so loses its row on Post.
    t.SetFilter(QStringLiteral("ProID < 9"));
    t.SetFiltered(true);
    t.SetRecNo(2);
    Recorder r;
    // Attached after the table is filled and positioned, so that work does not show up in the
    // recorded calls.
    t.AddObserver(&r);
    c.act(t);
    t.RemoveObserver(&r);
    EXPECT_EQ(r.calls, c.calls);
  }
}

// A view that knows the rows only from the notices: its idea of the current row must always be the
// dataset's.
TEST_F(Rows, AViewFollowsTheCursorFromTheNoticesAlone) {
  struct Follower : db::DataSetObserver {
    // Loads the present rows and cursor by hand, because notices tell of later changes only.
    explicit Follower(DataSet& d) : ds(d) { RowsReset(d); }
    void RowsReset(DataSet& d) override {
      rows.clear();
      for (int r = 0; r < d.RecordCount(); ++r) rows.push_back(d.RowBookmark(r));
      cursor = d.RecNo() - 1;
    }
    // Uses the index as given, which is right only if notices arrive one by one, in the order in
    // which the rows changed.
    void RowInserted(DataSet& d, int row) override { rows.insert(rows.begin() + row, d.RowBookmark(row)); }
    void RowRemoved(DataSet&, int row) override { rows.erase(rows.begin() + row); }
    void CurrentRowMoved(DataSet&, int, int newRow) override { cursor = newRow; }
    // Gives 0 when the cursor is on no row, the same answer the dataset's GetBookmark must give
    // once the table is empty.
    db::Bookmark Current() const { return cursor >= 0 && cursor < int(rows.size()) ? rows[size_t(cursor)] : 0; }
    DataSet& ds;
    std::vector<db::Bookmark> rows;
    int cursor = -1;
  };
  Follower f(t);
  t.AddObserver(&f);
  // The deletes run the table dry: First and Delete leave three rows, Last and three Deletes leave
  // none. The closing Insert then tests the step from no current row to one.
  const std::function<void()> steps[] = {
      [&] { t.SetRecNo(3); },
      [&] { t.Insert(); },
      [&] { t.FieldByName(QStringLiteral("SID")).SetAsInteger(7); },
      [&] { t.Post(); },
      [&] { t.Delete(); },
      [&] { t.Insert(); },
      [&] { t.Cancel(); },
      [&] { t.Append(); },
      [&] { t.Cancel(); },
      [&] { t.First(); },
      [&] { t.Delete(); },
      [&] { t.Last(); },
      [&] { t.Delete(); },
      [&] { t.Delete(); },
      [&] { t.Delete(); },
      [&] { t.Insert(); },
  };
  int step = 0;
  for (const auto& s : steps) {
    s();
    SCOPED_TRACE(step++);
    // Stops the test on a wrong row count, since cursor and bookmark comparisons would mean little
    // after that.
    ASSERT_EQ(f.rows.size(), size_t(t.RecordCount()));
    EXPECT_EQ(f.Current(), t.GetBookmark());
    EXPECT_EQ(f.cursor, t.RecNo() - 1);
  }
  t.RemoveObserver(&f);
}

TEST_F(Rows, DisplayTextOfAnyRowThroughTheFieldsHandler) {
  db::Field& je = t.FieldByName(QStringLiteral("JE"));
  db::Field& name = t.FieldByName(QStringLiteral("Name"));
  const int jeIndex = je.Index();
  // The handler reads other fields of the row and the row's old value, as grid handlers do.
  je.OnGetText = [&](const db::Field& f, QString& text, bool display) {
    text = display ? QStringLiteral("%1:%2 (was %3)").arg(name.AsString()).arg(f.AsFloat()).arg(f.OldValue().toDouble())
                   : f.AsString();
  };
  t.SetRecNo(2);
  // Row index 1 is left in edit with 31 over 30, so the loop reads both an unposted row and its
  // neighbours without ending the edit.
  t.Edit();
  je.SetAsFloat(31);
  int scrolls = 0;
  // Counter and recorder are attached after the move and the edit, so whatever they catch would
  // come from RowDisplayText itself.
  t.AfterScroll = [&](DataSet&) { ++scrolls; };
  Recorder r;
  t.AddObserver(&r);
  const QString expected[] = {"beta:10 (was 10)", "Alpha:31 (was 30)", "alpha:20 (was 20)", "Gamma:20 (was 20)"};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(t.RowDisplayText(row, jeIndex), expected[row]) << row;
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_EQ(t.State(), db::DataSetState::Edit);
  EXPECT_EQ(scrolls, 0);
  EXPECT_TRUE(r.calls.isEmpty());
  EXPECT_EQ(je.DisplayText(), expected[1]);  // the fields read the current row again
  // Without a handler the text is the value's.
  EXPECT_EQ(t.RowDisplayText(3, name.Index()), QStringLiteral("Gamma"));
  EXPECT_EQ(t.RowDisplayText(0, t.FieldIndex(QStringLiteral("SID"))), QStringLiteral("1"));
  t.RemoveObserver(&r);
}

TEST_F(Rows, RowDisplayTextRefusesWritesAndRowsThatAreNotThere) {
  db::Field& name = t.FieldByName(QStringLiteral("Name"));
  name.OnGetText = [&](const db::Field& f, QString& text, bool) {
    // The dataset is in edit state, so an ordinary write would be allowed; it is refused because a
    // display text is being worked out.
    f.Owner()->FieldByName(QStringLiteral("ProID")).SetAsInteger(5);
    text = f.AsString();
  };
  t.Edit();
  EXPECT_THROW(t.RowDisplayText(2, name.Index()), DbError);
  EXPECT_EQ(t.RowValue(2, t.FieldIndex(QStringLiteral("ProID"))).toInt(), 1);
  // Row 2 was asked for while row 0 is current. Both must keep ProID 1, as a stray 5 could have
  // landed in either.
  EXPECT_EQ(t.RowValue(0, t.FieldIndex(QStringLiteral("ProID"))).toInt(), 1);
  name.OnGetText = nullptr;
  EXPECT_EQ(name.AsString(), QStringLiteral("beta"));  // back on the current row after the error
  // Valid rows run from 0 to 3, so 4 is the first one past the end. The column index is checked as
  // well: 99 is far beyond the six fields.
  EXPECT_THROW(t.RowDisplayText(4, name.Index()), DbError);
  EXPECT_THROW(t.RowDisplayText(-1, name.Index()), DbError);
  EXPECT_THROW(t.RowDisplayText(0, 99), DbError);
}
