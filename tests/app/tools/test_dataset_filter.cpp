#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

namespace {

// Bill rows of two owners; the window is "fmTest" unless a test says otherwise.
class DataSetFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test files its stack entries under its own dataset name.
    rows_.SetName(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    rows_.AddFieldDef("SID", db::FieldType::Integer);
    rows_.AddFieldDef("GUIDA", db::FieldType::Text);
    rows_.AddFieldDef("GUIDB", db::FieldType::Text);
    rows_.AddFieldDef("Code", db::FieldType::Text);
    rows_.AddFieldDef("Name", db::FieldType::Text);
    rows_.AddFieldDef("IsDel", db::FieldType::Integer);
    rows_.CreateDataSet();
    Add(1, "g1", "p1", "C1", "Pipe", 0);
    Add(2, "g2", "p1", "C2", "O'Neil valve", -1);
    Add(3, "g3", "p2", "C3", "PUMP", 0);
    Add(4, "g4", "p2", "C4", "Pump", 0);
    savedSource_ = SetFilterFormNameSource([this] { return form_; });
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
  }
  void TearDown() override {
    SetFilterFormNameSource(savedSource_);
    SetMessageBoxHook(savedHook_);
  }
  void Add(int sid, const char* a, const char* b, const char* code, const char* name, int isDel) {
    rows_.Append();
    rows_.FieldByName("SID").SetValue(sid);
    rows_.FieldByName("GUIDA").SetValue(QString(a));
    rows_.FieldByName("GUIDB").SetValue(QString(b));
    rows_.FieldByName("Code").SetValue(QString(code));
    rows_.FieldByName("Name").SetValue(QString::fromUtf8(name));
    rows_.FieldByName("IsDel").SetValue(isDel);
    rows_.Post();
  }
  QString Guid() const { return rows_.FieldByName("GUIDA").AsString(); }

  struct Shown {
    QString text;
    int kind;
  };
  db::MemTable rows_;
  QString form_ = "fmTest";
  std::vector<Shown> shown_;
  TFormNameSource savedSource_;
  TMessageBoxHook savedHook_;
};

TEST_F(DataSetFilterTest, BeginFilterJoinsTheNewTextByMode) {
  struct Case {
    int mode;
    const char* expected;
    int rows;
  };
  for (const Case& c : {Case{0, "GUIDB='p2'", 2}, Case{1, " IsDel >= 0 And GUIDB='p2'", 2},
                        Case{2, " IsDel >= 0 or GUIDB='p2'", 3}, Case{7, " IsDel >= 0GUIDB='p2'", -1}}) {
    SCOPED_TRACE(c.mode);
    rows_.SetFilter(" IsDel >= 0");
    rows_.SetFiltered(true);
    if (c.rows < 0) {
      // Appended as it is: here that makes no valid filter, and the old one stays.
      EXPECT_FALSE(BeginFilter(rows_, "GUIDB='p2'", c.mode));
      EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_[0].text.startsWith("BeginFilter\n"));
      EXPECT_EQ(shown_[0].kind, 1);
      continue;
    }
    EXPECT_TRUE(BeginFilter(rows_, "GUIDB='p2'", c.mode));
    EXPECT_EQ(rows_.Filter(), c.expected);
    EXPECT_TRUE(rows_.Filtered());
    EXPECT_EQ(rows_.RecordCount(), c.rows);
  }
}

TEST_F(DataSetFilterTest, EndFilterPutsBackTheFilterInForceBeforeTheLastBegin) {
  EXPECT_FALSE(EndFilter(rows_));  // nothing to put back yet
  rows_.SetFilter(" IsDel >= 0");
  rows_.SetFiltered(true);
  ASSERT_TRUE(rows_.Locate("GUIDA", QString("g3")));
  ASSERT_TRUE(BeginFilter(rows_, "GUIDB='p1'", 1));
  ASSERT_TRUE(BeginFilter(rows_, "Code='C1'", 1));
  EXPECT_EQ(rows_.RecordCount(), 1);
  ASSERT_TRUE(EndFilter(rows_));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDB='p1'");
  EXPECT_EQ(rows_.RecordCount(), 1);
  EXPECT_EQ(Guid(), "g1");  // g3 is not in this view; the row the second begin saw was g1

  // Another window keeps its own entry for the same dataset.
  form_ = "fmOther";
  EXPECT_FALSE(EndFilter(rows_));
  ASSERT_TRUE(BeginFilter(rows_, "", 0));
  EXPECT_FALSE(rows_.Filtered());
  EXPECT_EQ(Guid(), "g1");  // back on the row that was current
  ASSERT_TRUE(EndFilter(rows_));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDB='p1'");
  form_ = "fmTest";
  ASSERT_TRUE(EndFilter(rows_));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDB='p1'");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(DataSetFilterTest, AnEmptyOldFilterIsPutBackAsNoFilterOnTheSavedRow) {
  ASSERT_TRUE(rows_.Locate("GUIDA", QString("g4")));
  ASSERT_TRUE(BeginFilter(rows_, "Code = 'C1'", 0));
  EXPECT_EQ(Guid(), "g1");
  ASSERT_TRUE(EndFilter(rows_));
  EXPECT_FALSE(rows_.Filtered());
  EXPECT_EQ(rows_.RecordCount(), 4);
  EXPECT_EQ(Guid(), "g4");
  // A filter naming no field of the dataset: refused, nothing changes.
  EXPECT_FALSE(BeginFilter(rows_, "NoField = 1", 0));
  EXPECT_FALSE(rows_.Filtered());
  EXPECT_EQ(Guid(), "g4");
}

TEST_F(DataSetFilterTest, LocateFieldTextTriesExactThenWithoutCaseThenStays) {
  ASSERT_TRUE(rows_.Locate("GUIDA", QString("g2")));
  EXPECT_TRUE(LocateFieldText(rows_, "Name", "Pump"));
  EXPECT_EQ(Guid(), "g4");  // the exact match, not the earlier "PUMP"
  EXPECT_TRUE(LocateFieldText(rows_, "Name", "pump"));
  EXPECT_EQ(Guid(), "g3");  // the first row equal without regard to case
  EXPECT_FALSE(LocateFieldText(rows_, "Name", "hose"));
  EXPECT_EQ(Guid(), "g3");
  EXPECT_THROW(LocateFieldText(rows_, "NoField", "x"), db::DbError);
}

TEST_F(DataSetFilterTest, LocateByFieldsFindsTheRowAndKeepsTheFilter) {
  rows_.SetFilter(" IsDel >= 0");
  rows_.SetFiltered(true);
  EXPECT_TRUE(LocateByFields(rows_, {"GUIDB", "Name"}, {"p2", "Pump"}));
  EXPECT_EQ(Guid(), "g4");
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_EQ(rows_.RecordCount(), 3);
  EXPECT_FALSE(LocateByFields(rows_, {"GUIDB", "Name"}, {"p9", "Pump"}));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_EQ(rows_.RecNo(), 1);  // where putting the filter back left it
  // A value with a quote is a value; the row matches but stays hidden by the kept filter.
  EXPECT_FALSE(LocateByFields(rows_, {"GUIDB", "Name"}, {"p1", "O'Neil valve"}));
  rows_.SetFiltered(false);
  rows_.SetFilter("");
  EXPECT_TRUE(LocateByFields(rows_, {"GUIDB", "Name"}, {"p1", "O'Neil valve"}));
  EXPECT_EQ(Guid(), "g2");
  // Backslashes are compared as they stand, a doubled one too.
  Add(5, "g5", "p3", "C5", "D:\\资料\\\\备份", 0);
  Add(6, "g6", "p3", "C6", "D:\\资料\\备份", 0);
  EXPECT_TRUE(LocateByFields(rows_, {"GUIDB", "Name"}, {"p3", "D:\\资料\\\\备份"}));
  EXPECT_EQ(Guid(), "g5");
  EXPECT_TRUE(LocateByFields(rows_, {"GUIDB", "Name"}, {"p3", "D:\\资料\\备份"}));
  EXPECT_EQ(Guid(), "g6");
}

TEST_F(DataSetFilterTest, LocateMemTableTextComparesTheUpperCasedFieldWithTheTextAsGiven) {
  EXPECT_TRUE(LocateMemTableText(rows_, "Name", "Pump"));
  EXPECT_EQ(Guid(), "g4");
  EXPECT_TRUE(LocateMemTableText(rows_, "Name", "PIPE"));
  EXPECT_EQ(Guid(), "g1");
  EXPECT_FALSE(LocateMemTableText(rows_, "Name", "pipe"));
  EXPECT_EQ(Guid(), "g1");
}

TEST_F(DataSetFilterTest, BookmarksAreStoredUnderTheTextsOfTheKeyFields) {
  EXPECT_EQ(MakeBookmarkKey({"C1", "Pipe"}), "C1;Pipe;");
  EXPECT_EQ(MakeBookmarkKey({"g1"}), "g1;");
  EXPECT_EQ(MakeBookmarkKey({3}), "3;");
  ASSERT_TRUE(rows_.Locate("GUIDA", QString("g3")));
  SaveCurrentBookmarkByFields(rows_, {"Code", "Name"});
  EXPECT_TRUE(HasSavedBookmark(rows_, {"C3", "PUMP"}));
  EXPECT_FALSE(HasSavedBookmark(rows_, {"C3"}));
  rows_.First();
  EXPECT_TRUE(GotoSavedBookmark(rows_, {"C3", "PUMP"}));
  EXPECT_EQ(Guid(), "g3");

  SaveBookmarksByField(rows_, "SID");
  EXPECT_EQ(Guid(), "g1");  // ends on the first row
  EXPECT_FALSE(HasSavedBookmark(rows_, {"C3", "PUMP"}));  // the map was cleared
  EXPECT_TRUE(GotoSavedBookmarkByValue(rows_, 4));
  EXPECT_EQ(Guid(), "g4");

  // A hidden or deleted row is not gone to.
  rows_.SetFilter("SID <> 2");
  rows_.SetFiltered(true);
  rows_.Last();
  EXPECT_FALSE(GotoSavedBookmarkByValue(rows_, 2));
  EXPECT_EQ(Guid(), "g4");
  ASSERT_TRUE(rows_.Locate("SID", 3));
  rows_.Delete();
  rows_.Last();
  EXPECT_FALSE(GotoSavedBookmarkByValue(rows_, 3));
  EXPECT_EQ(Guid(), "g4");
  EXPECT_FALSE(GotoSavedBookmarkByValue(rows_, 99));

  ClearSavedBookmarks(&rows_);
  EXPECT_FALSE(GotoSavedBookmarkByValue(rows_, 1));
}

// A dataset destroyed without FreeDataSet (a window's query going with its window) takes its
// stored bookmarks with it: the next dataset built at the same address finds none.
TEST(DataSetBookmarkTest, ADestroyedDataSetsBookmarksDoNotReachTheNextAtItsAddress) {
  alignas(db::MemTable) unsigned char place[sizeof(db::MemTable)];
  const auto build = [&place] {
    auto* table = new (place) db::MemTable;
    table->AddFieldDef("Code", db::FieldType::Text);
    table->CreateDataSet();
    for (const char* code : {"A", "B", "C"}) {
      table->Append();
      table->FieldByName("Code").SetValue(QString(code));
      table->Post();
    }
    return table;
  };
  db::MemTable* first = build();
  SaveBookmarksByField(*first, "Code");
  ASSERT_TRUE(HasSavedBookmark(*first, {"C"}));
  first->~MemTable();

  db::MemTable* second = build();
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_FALSE(HasSavedBookmark(*second, {"C"}));
  second->First();
  EXPECT_FALSE(GotoSavedBookmarkByValue(*second, "C"));
  EXPECT_EQ(second->FieldByName("Code").AsString(), "A");

  // Bookmarks it stores itself are kept as long as it lives.
  SaveCurrentBookmark(*second, "Code");
  EXPECT_TRUE(HasSavedBookmark(*second, {"A"}));
  second->~MemTable();
}

TEST_F(DataSetFilterTest, ChangedFieldsAreMarkedExceptSID) {
  int before = 0;
  rows_.FieldByName("Name").OnChange = [&before](db::Field&) { ++before; };
  TrackFieldChanges(rows_);
  rows_.First();
  rows_.Edit();
  rows_.FieldByName("Name").SetValue(QString("Hose"));
  rows_.FieldByName("SID").SetValue(10);
  rows_.Post();
  EXPECT_EQ(rows_.FieldByName("Name").ChangeMark(), "1");
  EXPECT_EQ(before, 1);  // the window's own handler still runs
  EXPECT_EQ(rows_.FieldByName("Code").ChangeMark(), "");
  EXPECT_EQ(rows_.FieldByName("SID").ChangeMark(), "");
  rows_.FieldByName("SID").SetChangeMark("x");
  ClearFieldChangeMarks(rows_);
  EXPECT_EQ(rows_.FieldByName("Name").ChangeMark(), "");
  EXPECT_EQ(rows_.FieldByName("SID").ChangeMark(), "x");
}

TEST_F(DataSetFilterTest, TheReloadListHoldsEachNameOnce) {
  RegisterDataSetName(rows_);
  RegisterDataSetName(rows_);
  EXPECT_TRUE(UnregisterDataSetName(rows_));
  EXPECT_FALSE(UnregisterDataSetName(rows_));
}

}  // namespace
