/*
 * Checks the functions that work on all rows of a dataset (copy, append, set, clear, delete) and
 * those that prepare in-memory tables and their fields. The fixture holds five rows, of which a
 * filter shows three, and stands on row "c", so a test can tell visible from hidden rows and see
 * whether filter and position survive a call. All() reads a field past the filter. Message boxes
 * go to a hook that records them, so a test can demand one message or none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

namespace {

// Five rows, two of them soft-deleted, shown through the filter " IsDel >= 0".
class WholeDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rows_.SetName("rows");
    rows_.AddFieldDef("SID", db::FieldType::Integer);
    rows_.AddFieldDef("GUIDA", db::FieldType::Text, 40);
    rows_.AddFieldDef("Name", db::FieldType::Text, 50);
    rows_.AddFieldDef("Money", db::FieldType::Float);
    rows_.AddFieldDef("IsDel", db::FieldType::Integer);
    rows_.CreateDataSet();
    // 0.1 + 0.2 is not exactly 0.3 in binary floating point, so a copy that went through rounded
    // text would give a different number.
    Add(1, "a", "one", 0.1 + 0.2, 0);
    Add(2, "b", "two", 2, -1);
    Add(3, "c", "three", 3, 0);
    Add(4, "d", "four", 4, -1);
    Add(5, "e", "five", 5, 0);
    rows_.SetFilter(" IsDel >= 0");
    rows_.SetFiltered(true);
    // A row in the middle, so that a function which loops over the rows and does not return to its
    // start is noticed.
    ASSERT_TRUE(rows_.Locate("GUIDA", QString("c")));
    // The hook answers 1 in place of the user and keeps text and kind of each message.
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
  }
  // The hook holds this, so it must be replaced before the fixture is destroyed.
  void TearDown() override { SetMessageBoxHook(saved_); }

  void Add(int sid, const char* guid, const char* name, double money, int isDel) {
    rows_.Append();
    rows_.FieldByName("SID").SetValue(sid);
    rows_.FieldByName("GUIDA").SetValue(QString(guid));
    rows_.FieldByName("Name").SetValue(QString(name));
    rows_.FieldByName("Money").SetValue(money);
    rows_.FieldByName("IsDel").SetValue(isDel);
    rows_.Post();
  }
  // Values of a field over all rows, hidden ones too, in load order.
  std::vector<QVariant> All(const QString& field) {
    const QString filter = rows_.Filter();
    const bool filtered = rows_.Filtered();
    // RecordCount and RowValue follow the filter, so it is off while reading. Filter text and
    // switch are put back afterwards but the current row is not, so tests check the row before
    // they call this.
    rows_.SetFiltered(false);
    std::vector<QVariant> values;
    for (int i = 0; i < rows_.RecordCount(); ++i) values.push_back(rows_.RowValue(i, rows_.FieldIndex(field)));
    rows_.SetFilter(filter);
    rows_.SetFiltered(filtered);
    return values;
  }

  struct Shown {
    QString text;
    int kind;
  };
  db::MemTable rows_;
  std::vector<Shown> shown_;
  TMessageBoxHook saved_;
};

TEST_F(WholeDataSetTest, CopyTakesTheVisibleRowsAndLeavesTheDataSetAsItWas) {
  // The pointer starts empty: CopyKbmTable makes the table itself and hands over its ownership.
  std::unique_ptr<db::MemTable> copy;
  ASSERT_TRUE(CopyKbmTable(copy, rows_));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->FieldCount(), 5);
  EXPECT_EQ(copy->FieldByName("GUIDA").Size(), 40);
  EXPECT_EQ(copy->FieldByName("Money").DataType(), db::FieldType::Float);
  ASSERT_EQ(copy->RecordCount(), 3);
  copy->First();
  EXPECT_EQ(copy->FieldByName("GUIDA").AsString(), "a");
  EXPECT_EQ(copy->FieldByName("Money").AsFloat(), 0.1 + 0.2);  // every digit kept
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_TRUE(rows_.Filtered());
  EXPECT_EQ(rows_.FieldByName("GUIDA").AsString(), "c");

  // A second copy replaces structure and rows; appending adds to them.
  copy->Close();
  // A sixth field. The count of 5 after the next copy shows that the old structure was dropped,
  // not merged.
  copy->AddFieldDef("Extra", db::FieldType::Integer);
  copy->CreateDataSet();
  ASSERT_TRUE(CopyKbmTable(copy, rows_));
  EXPECT_EQ(copy->FieldCount(), 5);
  EXPECT_EQ(copy->RecordCount(), 3);
  ASSERT_TRUE(AppendToKbmTable(copy, rows_, false));
  EXPECT_EQ(copy->RecordCount(), 6);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(WholeDataSetTest, NothingIsCopiedFromAClosedDataSetOrIntoNoTable) {
  std::unique_ptr<db::MemTable> copy;
  rows_.Close();
  EXPECT_FALSE(CopyKbmTable(copy, rows_));
  EXPECT_FALSE(copy);
  rows_.Open();
  // The last argument says whether a missing table may be created: with false the call fails and
  // leaves the pointer empty, with true it makes a table with the dataset's five fields.
  EXPECT_FALSE(AppendToKbmTable(copy, rows_, false));
  EXPECT_FALSE(copy);
  EXPECT_TRUE(AppendToKbmTable(copy, rows_, true));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->FieldCount(), 5);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(WholeDataSetTest, AFailedAppendKeepsTheRowsCopiedBeforeAndSaysSo) {
  auto target = std::make_unique<db::MemTable>();
  target->AddFieldDef("GUIDA", db::FieldType::Text);
  target->AddFieldDef("Name", db::FieldType::Integer);  // "one" is no number
  target->CreateDataSet();
  // Only the filter's text changes, as filtering is already on. Row "four" now comes into view
  // although it is marked deleted.
  rows_.SetFilter(" SID >= 3");  // rows "three", "four", "five"
  rows_.Locate("GUIDA", QString("d"));
  rows_.Edit();
  rows_.FieldByName("Name").SetValue(QString("4"));  // pending edit: posted before copying
  EXPECT_FALSE(AppendToKbmTable(target, rows_, false));
  // Exactly one message, of kind 1; its first line names CopyKbmTable even though the failing call
  // was an append.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 1);
  EXPECT_TRUE(shown_[0].text.startsWith("CopyKbmTable\n"));
  // The row begun in the target was given up; left in an insert state, the table could not be used
  // for the copy below.
  EXPECT_EQ(target->State(), db::DataSetState::Browse);
  EXPECT_EQ(target->RecordCount(), 0);  // "three" fails first
  // CopyKbmTable makes the table anew with the dataset's fields, so the same rows go in.
  EXPECT_TRUE(CopyKbmTable(target, rows_));
  // The Name field is text again, so "three", "4" and "five" all fit.
  EXPECT_EQ(target->RecordCount(), 3);
  EXPECT_EQ(target->FieldByName("Name").DataType(), db::FieldType::Text);
}

// The target takes integers only. The names become "1", "2", "three", "four", "five": the first
// two rows go in, the third fails, and the rows appended so far stay instead of being rolled back.
TEST_F(WholeDataSetTest, AFailingRowStopsAnAppendAfterTheRowsBeforeIt) {
  auto target = std::make_unique<db::MemTable>();
  target->AddFieldDef("Name", db::FieldType::Integer);
  target->CreateDataSet();
  // Without the filter the soft-deleted row "two" follows row "one", so Next reaches it.
  rows_.SetFiltered(false);
  rows_.First();
  rows_.Edit();
  rows_.FieldByName("Name").SetValue(QString("1"));
  rows_.Post();
  rows_.Next();
  rows_.Edit();
  rows_.FieldByName("Name").SetValue(QString("2"));
  rows_.Post();
  EXPECT_FALSE(AppendToKbmTable(target, rows_, false));
  ASSERT_EQ(target->RecordCount(), 2);
  target->Last();
  EXPECT_EQ(target->FieldByName("Name").AsInteger(), 2);
}

// Each row leaves the filter " IsDel >= 0" at the moment it is set to -1, so a plain step to the
// next row in the shrinking view could pass one over. Rows "b" and "d" held -1 already, which is
// why all five values are equal at the end.
TEST_F(WholeDataSetTest, SettingAFieldReachesEveryVisibleRowEvenWhenRowsLeaveTheView) {
  SetFieldForAllRecords(rows_, "IsDel", -1);
  EXPECT_EQ(All("IsDel"), (std::vector<QVariant>{qint64(-1), qint64(-1), qint64(-1), qint64(-1), qint64(-1)}));
  EXPECT_TRUE(rows_.IsEmpty());
  // No row is visible by now, so an unknown field is refused even when there is nothing to set.
  EXPECT_THROW(SetFieldForAllRecords(rows_, "NoSuchField", 1), db::DbError);
}

TEST_F(WholeDataSetTest, ClearingAFieldReachesTheShownRowsOnlyAndKeepsFilterAndRow) {
  ClearFieldForAllRecords(rows_, "Name");
  EXPECT_EQ(rows_.FieldByName("GUIDA").AsString(), "c");
  EXPECT_EQ(rows_.Filter(), "IsDel >= 0");  // trimmed, as saved
  EXPECT_TRUE(rows_.Filtered());
  EXPECT_EQ(rows_.RecordCount(), 3);
  // A cleared field reads as a null QVariant. The hidden rows "b" and "d" keep their names.
  EXPECT_EQ(All("Name"), (std::vector<QVariant>{QVariant(), QString("two"), QVariant(), QString("four"), QVariant()}));

  // Rows that leave the filter when cleared are still all cleared, and the filter comes back.
  rows_.SetFilter(" Money > 1");
  // This filter looks at Money alone, so it shows the rows with 2, 3, 4 and 5, the soft-deleted
  // ones included. The first row's 0.1 + 0.2 is below the limit and stays.
  ClearFieldForAllRecords(rows_, "Money");
  EXPECT_EQ(All("Money"), (std::vector<QVariant>{0.1 + 0.2, QVariant(), QVariant(), QVariant(), QVariant()}));
  EXPECT_EQ(rows_.Filter(), "Money > 1");
  EXPECT_TRUE(rows_.IsEmpty());
}

// With no row in view nothing is deleted and the filter stays. With three in view all five go, and
// filtering is left switched off; All() puts the switch back as it found it, so the last check
// sees what DeleteAllRecords did.
TEST_F(WholeDataSetTest, DeletingAllRowsTakesHiddenOnesOnlyWhenSomeAreShown) {
  rows_.SetFilter(" IsDel = 5");
  DeleteAllRecords(rows_);
  EXPECT_EQ(All("SID").size(), 5u);
  EXPECT_EQ(rows_.Filter(), " IsDel = 5");
  rows_.SetFilter(" IsDel >= 0");
  DeleteAllRecords(rows_);
  EXPECT_TRUE(All("SID").empty());
  EXPECT_FALSE(rows_.Filtered());
}

TEST(MemTableFields, ATableFromFieldDefinitionsOpensEmpty) {
  // An empty list of definitions gives no table at all, so callers have to check for null.
  EXPECT_EQ(CreateMemTableFromFields({}), nullptr);
  auto one = CreateMemTableFromFields({{"Code", db::FieldType::Text, 20}});
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->Active());
  EXPECT_TRUE(one->IsEmpty());
  ASSERT_EQ(one->FieldCount(), 1);
  EXPECT_EQ(one->Fields(0).Def().size, 20);
  // The same table is returned by reference, which lets the call be chained.
  EXPECT_EQ(&AddDataTypeMapRules(*one), one.get());
}

TEST(MemTableFields, SIDIsMadeReadOnlyWhateverItsCase) {
  db::MemTable table;
  table.AddFieldDef("sid", db::FieldType::Integer);
  table.AddFieldDef("Name", db::FieldType::Text);
  // The handler runs when CreateDataSet opens the table, so it has to be set before that call.
  table.AfterOpen = MakeSIDReadOnly;
  table.CreateDataSet();
  EXPECT_TRUE(table.FieldByName("SID").ReadOnly());
  EXPECT_FALSE(table.FieldByName("Name").ReadOnly());
  db::MemTable none;
  none.AddFieldDef("Name", db::FieldType::Text);
  none.CreateDataSet();
  // A table without the field is left alone and raises no error, so the handler fits tables of any
  // structure.
  EXPECT_NO_THROW(MakeSIDReadOnly(none));
}

}  // namespace
