// The frame base: marking of edited rows, the dataset writer and the tree-list writer (their edge
// cases, a text that looks like SQL stored as it is, a failure inside an outer transaction), the
// queue of expansion states, the query routines, names and character codes.
#include "app/tools/uDataModule.h"
#include "platform/widgets/GridColumn.h"
#include "tests/app/progress/FrameTestSupport.h"

namespace progress_test {
namespace {

// The quote would end a text literal if the value were pasted into the statement. Reading it back
// unchanged shows that the writers bind their values.
const QString kInjection = QStringLiteral("a'b'); DELETE FROM x; --");

// Sets up three stored rows, a, b and c, and a recording frame whose qryRows edits them. Mark
// reads the state held in the dataset and Stored reads the table, so a test can tell what was
// marked from what was written. The frame collects its save hooks in savedRows and savedSets.
class FrameWriterTest : public FrameProject {
 protected:
  // The base set-up comes first because the rows go into its project. ProjectModified is cleared
  // last, so a 1 seen later comes from the test's own edits.
  void SetUp() override {
    FrameProject::SetUp();
    frame = std::make_unique<TRecordingFrame>();
    frame->InitFrame();
    Insert("FrameRows", {{"GUIDA", "a"}, {"Name", "甲"}, {"Num", 1}, {"Money", 1.5}});
    Insert("FrameRows", {{"GUIDA", "b"}, {"Name", "乙"}, {"Num", 2}});
    Insert("FrameRows", {{"GUIDA", "c"}, {"Name", "丙"}, {"Num", 3}});
    ProjectModified = 0;
  }
  // The frame goes before the project that its queries were opened on.
  void TearDown() override {
    frame.reset();
    FrameProject::TearDown();
  }
  db::Query& Rows() { return *frame->qryRows; }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
  // closed query. EditRow behaves the same way.
  void Open() { ASSERT_TRUE(frame->OpenSQLData(frame->qryRows, "Select * From FrameRows Order By SID")); }
  // Goes through Edit and Post so that the frame's marking runs as it does for a user, and leaves
  // the dataset on the edited row.
  void EditRow(const QString& key, const char* field, const QVariant& value) {
    ASSERT_TRUE(Rows().Locate("GUIDA", key)) << key.toStdString();
    Rows().Edit();
    Rows().FieldByName(field).SetValue(value);
    Rows().Post();
  }
  // Returns -100 for a missing row, a value outside the marks used here (-1 to 4), so that no
  // expectation on a mark passes by accident.
  int Mark(const QString& key) {
    const int row = Rows().FindRow("GUIDA", key);
    return row < 0 ? -100 : Rows().RowValue(row, Rows().FieldIndex("IsDrf")).toInt();
  }
  // Asks the table, not the open dataset. A null reads as "", the same as an empty text, so tests
  // that must tell them apart use Is Null in a count.
  QString Stored(const QString& key, const char* column) {
    return Scalar(QString("Select %1 From FrameRows Where GUIDA = :k").arg(column), {{"k", key}}).toString();
  }

  std::unique_ptr<TRecordingFrame> frame;
};

// Follows the row mark IsDrf: -1 becomes 1, 0 becomes 2, 2 stays 2, and an appended row starts at
// 1. Tag tells that the dataset has rows to write, and ChangeMark which of its fields were
// changed.
TEST_F(FrameWriterTest, EditsMarkTheirRowsTheDataSetAndTheProject) {
  Exec("Insert Into FrameRows (GUIDA, Name, IsDrf) Values ('h', '未存', -1)");
  Open();
  // A row held back from saving becomes new with what was typed into it, nothing more.
  EditRow("h", "Num", 9);
  EXPECT_EQ(Mark("h"), 1);
  EXPECT_EQ(Rows().FieldByName("Name").ChangeMark(), "");
  EXPECT_EQ(Rows().FieldByName("Num").ChangeMark(), "1");
  EditRow("a", "Name", "甲2");
  EXPECT_EQ(Mark("a"), 2);
  EXPECT_EQ(Rows().Tag(), 1);
  EXPECT_EQ(ProjectModified, 1);
  EditRow("a", "Num", 5);
  EXPECT_EQ(Mark("a"), 2) << "an edited row stays edited";
  Rows().Append();
  // The mark is there before Post, as soon as the row is appended.
  EXPECT_EQ(Rows().FieldByName("IsDrf").AsInteger(), 1);
  Rows().Cancel();

  // Queries of sums and lookups are never marked.
  ASSERT_TRUE(frame->OpenSQLData(frame->qrySums, "Select * From FrameRows"));
  frame->qrySums->Edit();
  frame->qrySums->FieldByName("Name").SetAsString("x");
  frame->qrySums->Post();
  EXPECT_EQ(frame->qrySums->FieldByName("IsDrf").AsInteger(), 0);
  EXPECT_EQ(frame->qrySums->Tag(), -1);

  // A delete on the spare query leaves the row that takes its place with its own mark.
  ASSERT_TRUE(frame->OpenSQLData(frame->qryBase, "Select * From FrameRows Order By SID"));
  frame->qryBase->First();
  // Removes a, the first by SID, so b becomes the current row. Its mark must still be 0 although
  // the dataset now counts as changed.
  frame->qryBase->Delete();
  EXPECT_EQ(frame->qryBase->FieldByName("IsDrf").AsInteger(), 0);
  EXPECT_EQ(frame->qryBase->Tag(), 1);
}

// The dataset writer's cases, one table: what each mark and each kind of field leads to.
TEST_F(FrameWriterTest, DataSetWriterWritesChangedFieldsOfMarkedRows) {
  Open();
  EditRow("a", "Name", kInjection);
  // Change marks belong to a field of the whole dataset, not to one row. This edit is why the new
  // row n gets Num 0 in its insert although nobody set it, while its untouched Code is left to the
  // table's default.
  EditRow("b", "Num", 20);
  // Set after the Num edit, since that edit has just marked the row 2.
  EditRow("b", "IsDrf", 4);  // a deleted row is not written
  Rows().Append();
  Rows().FieldByName("GUIDA").SetAsString("n");
  Rows().FieldByName("Name").SetAsString("新");
  Rows().Post();
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));

  struct TCase {
    const char* key;
    const char* column;
    QString stored;
  } cases[] = {
      {"a", "Name", kInjection},  // bound, stored as typed
      {"a", "Num", "1"},          // not changed: not written
      {"a", "UpdateA", ""},       // the frames' writer stamps nothing
      {"b", "Num", "2"},          // marked 4
      {"n", "Name", "新"},
      {"n", "Code", "dflt"},  // left out of the insert: the table's default
      {"n", "Num", "0"},  // a changed field of the dataset: the new row's null integer as 0
      {"n", "IsDrf", "0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Stored(c.key, c.column), c.stored) << c.key << "." << c.column;
  // Three rows from the set-up plus n; the row marked 4 is still in the table, as this writer does
  // not delete.
  EXPECT_EQ(Count("Select Count(*) From FrameRows"), 4);
  // The row marked 4 is cleared as well, although nothing was written for it.
  for (const char* key : {"a", "b", "c", "n"}) EXPECT_EQ(Mark(key), 0) << key;
  EXPECT_EQ(Rows().Tag(), 0);
  EXPECT_EQ(Rows().FieldByName("Name").ChangeMark(), "");
  EXPECT_EQ(frame->savedRows, QStringList({kInjection, "新"})) << "one row hook per statement";
  EXPECT_EQ(frame->savedSets, QStringList({"qryRows"}));
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(FrameWriterTest, DataSetWriterLeavesOutWhatItMustNotWrite) {
  Open();
  // Tag 0: nothing written, change marks cleared, filter as it was.
  Rows().SetFilter("Num > 1");
  Rows().SetFiltered(true);
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Rows().Filter(), "Num > 1");
  EXPECT_TRUE(Rows().Filtered());
  EXPECT_TRUE(frame->savedSets.isEmpty());

  // Marks without a changed field: nothing written, no hook, the marks stay.
  {
    const db::ControlsDisabled off(Rows());
    Rows().Locate("GUIDA", "b");
    // Edit and Post with no field set: the row takes mark 2 while no field takes a change mark.
    Rows().Edit();
    Rows().Post();
  }
  EXPECT_EQ(Mark("b"), 2);
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Mark("b"), 2);
  EXPECT_TRUE(frame->savedSets.isEmpty());

  // A filtered dataset is written whole and keeps its filter; a required field left blank and a
  // blank key without the key mark keep their rows out, marked.
  Rows().SetFiltered(false);
  EditRow("a", "Num", 0);  // filtered out afterwards
  // Blanks alone count as empty for a required field, which is "Name" in the save below.
  EditRow("c", "Name", "  ");
  Rows().Append();
  Rows().FieldByName("GUIDA").SetAsString("");
  Rows().FieldByName("Name").SetAsString("无键");
  Rows().Post();
  Rows().SetFiltered(true);
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {"Name"}));
  // Num 0 fails the filter "Num > 1", so the writer must look past the filter to reach this row.
  EXPECT_EQ(Stored("a", "Num"), "0");
  EXPECT_EQ(Stored("c", "Name"), "丙");
  EXPECT_EQ(Mark("c"), 2);
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name = '无键'"), 0);
  // The row without a key never had Num set, so it falls outside "Num > 1"; the filter comes off
  // before its mark is read.
  Rows().SetFiltered(false);
  EXPECT_EQ(Mark(""), 1);
  EXPECT_EQ(Rows().Tag(), 1) << "rows still to write keep the dataset dirty";

  // With the key mark the blank key is made.
  frame->SetFieldAttr(Rows(), "GUIDA", {false, false, true});
  // Gives c a name again, so the row held back by the required field can now be written along with
  // the keyless one.
  EditRow("c", "Name", "丙2");
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {"Name"}));
  // Only the length is checked, since the key is generated during the save.
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name = '无键' And Length(GUIDA) > 30"), 1);
  EXPECT_EQ(Stored("c", "Name"), "丙2");
}

// The row hook runs inside the save and appends a row of its own. The writer keeps to the rows it
// collected before the first statement, so a hook can add rows without lengthening the loop.
TEST_F(FrameWriterTest, TheRowsOfTheLoopAreThoseAtItsStart) {
  Open();
  EditRow("a", "Name", "甲2");
  frame->onRow = [this](db::DataSet&) {
    frame->onRow = nullptr;
    Rows().Append();
    Rows().FieldByName("GUIDA").SetAsString("late");
    Rows().FieldByName("Name").SetAsString("迟");
    Rows().Post();
  };
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Stored("a", "Name"), "甲2");
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where GUIDA = 'late'"), 0);
}

// By SID a is written before b is refused, so a's update has to be undone with it. Marks, Tag and
// change marks must all survive; if any of them were lost, the second save would skip a's edit.
TEST_F(FrameWriterTest, AFailureInsideAnOuterTransactionKeepsEveryMark) {
  Open();
  EditRow("a", "Name", "甲2");
  EditRow("b", "Tight", "bad");  // refused by the table
  bool owner = false;
  BeginProjectTransaction(owner);
  EXPECT_FALSE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  // Ends with false although the caller passes 0: the failed save inside has already doomed the
  // transaction.
  EXPECT_FALSE(EndProjectTransaction(owner, 0));
  EXPECT_EQ(Stored("a", "Name"), "甲");
  EXPECT_EQ(Mark("a"), 2);
  EXPECT_EQ(Mark("b"), 2);
  EXPECT_EQ(Rows().Tag(), 1);
  EXPECT_EQ(Rows().FieldByName("Name").ChangeMark(), "1");
  EXPECT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_.value(0).contains("保存数据出错！"));
  EXPECT_TRUE(LogText().contains("ZCSaveDataEx")) << "logged with the routine";

  // Mended, the same edits go in with the next save.
  EditRow("b", "Tight", "good");
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Stored("a", "Name"), "甲2");
  EXPECT_EQ(Stored("b", "Tight"), "good");
  EXPECT_EQ(Mark("a"), 0);
}

// Two rounds over the same row. Ending with 0 commits and the cleared marks stay cleared; ending
// with -1 rolls back and the row mark, Tag and change mark return, so the next save writes the
// edit again.
TEST_F(FrameWriterTest, MarksGoAtOnceAndComeBackWhenTheOuterTransactionRollsBack) {
  Open();
  EditRow("a", "Name", "甲2");
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Mark("a"), 0) << "as the open transaction holds it";
  EXPECT_EQ(Rows().Tag(), 0);
  EXPECT_TRUE(EndProjectTransaction(owner, 0));
  EXPECT_EQ(Mark("a"), 0);

  EditRow("a", "Name", "甲3");
  BeginProjectTransaction(owner);
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_FALSE(EndProjectTransaction(owner, -1));
  // The value committed in the first round, not the original 甲.
  EXPECT_EQ(Stored("a", "Name"), "甲2");
  EXPECT_EQ(Mark("a"), 2);
  EXPECT_EQ(Rows().Tag(), 1);
  EXPECT_EQ(Rows().FieldByName("Name").ChangeMark(), "1");
  ASSERT_TRUE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Stored("a", "Name"), "甲3");
}

// The lock is set after a has been edited, so both sides are covered: a pending edit cannot be
// saved, and a new edit throws before it can mark its row.
TEST_F(FrameWriterTest, AClosedPeriodRefusesEditsAndWrites) {
  Open();
  EditRow("a", "Name", "甲2");
  frame->locked = true;
  EXPECT_FALSE(frame->ZCSaveDataEx(&Rows(), "FrameRows", {}));
  EXPECT_EQ(Stored("a", "Name"), "甲");
  ASSERT_TRUE(Rows().Locate("GUIDA", "b"));
  EXPECT_ANY_THROW(Rows().Edit());
  EXPECT_EQ(Mark("b"), 0);
}

// ---- the tree-list writer ------------------------------------------------------------------------

class TreeWriterTest : public FrameWriterTest {
 protected:
  // The rows are filled in SID order as top nodes, so tree rows 0, 1 and 2 are a, b and c in the
  // tests below. The object name is what savedSets reports, and SaveTableName tells the writer its
  // table.
  void SetUp() override {
    FrameWriterTest::SetUp();
    tree = std::make_unique<TFrameTreeList>();
    tree->setObjectName("tlRows");
    tree->AddFieldColumn("cName", "名称", "Name", TColumnValueType::String);
    tree->AddFieldColumn("cCode", "编码", "Code", TColumnValueType::String);
    tree->AddFieldColumn("cNum", "数量", "Num", TColumnValueType::Integer);
    tree->AddFieldColumn("cMoney", "金额", "Money", TColumnValueType::Float);
    tree->AddFieldColumn("cFlag", "标记", "Flag", TColumnValueType::Boolean);
    tree->AddFieldColumn("cTight", "限", "Tight", TColumnValueType::String);
    tree->AddFieldColumn("cIsDrf", "IsDrf", "IsDrf", TColumnValueType::Integer);
    tree->AddFieldColumn("cSID", "SID", "SID", TColumnValueType::Integer, 1);
    tree->AddFieldColumn("cGUIDA", "GUIDA", "GUIDA", TColumnValueType::String, 1);
    tree->SaveTableName = "FrameRows";
    Open();
    FillTreeListFromDataSet(*tree, Rows(), "GUIDC", "GUIDA");
  }
  // The tree is released before the frame and the project.
  void TearDown() override {
    tree.reset();
    FrameWriterTest::TearDown();
  }
  void At(int row) { TreeListGotoRow(*tree, row); }
  // Leaves the cursor on the row it read, so a test has to call At again before its next write.
  int TreeMark(int row) {
    At(row);
    return TreeListGetInt(*tree, "IsDrf");
  }
  std::unique_ptr<TFrameTreeList> tree;
};

TEST_F(TreeWriterTest, WritesTheColumnsItWritesBackOfMarkedRows) {
  // Marked rows without RowsModified: nothing.
  At(0);
  // Setting the cell through the node bypasses the SetTreeList writers, so the row is marked while
  // RowsModified stays 0. The writer checks that flag first and never gets to the row.
  tree->CursorNode().SetValue(FindTreeListColumn(*tree, "IsDrf")->Id(), qint64(2));
  ASSERT_TRUE(frame->ZCSaveData(*tree, QString()));
  EXPECT_TRUE(frame->savedSets.isEmpty());

  At(0);
  SetTreeListString(*tree, "Name", kInjection);
  SetTreeListInteger(*tree, "Flag", 1);
  tree->CursorNode().SetValue(FindTreeListColumn(*tree, "Code")->Id(), QVariant());
  // A new row; the key columns are display only.
  TFrameTreeList& t = *tree;
  // Values are placed by column id, and the slots not filled stay null. That gives the insert its
  // nulls: Num goes in as null, the Boolean Flag as 0.
  QVariantList values(t.ColumnCount());
  values[FindTreeListColumn(t, "Name")->Id()] = "新";
  values[FindTreeListColumn(t, "IsDrf")->Id()] = qint64(1);
  t.AddNode({}, values);
  // Set by hand, because the node was added without the SetTreeList writers.
  t.RowsModified = 1;
  ASSERT_TRUE(frame->ZCSaveData(*tree, QString()));

  EXPECT_EQ(Stored("a", "Name"), kInjection);
  EXPECT_EQ(Stored("a", "Flag"), "-1");
  EXPECT_EQ(Stored("a", "Code"), "") << "a null text column goes in as an empty text";
  EXPECT_EQ(Stored("a", "IsDrf"), "2") << "an update writes the mark it has";
  // Unlike the dataset writer, which leaves UpdateA empty, the tree writer stamps the row. Only
  // the length is checked, as the value differs from run to run.
  EXPECT_EQ(Stored("a", "UpdateA").size(), 17);
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name = '新' And IsDrf = 0 And Num Is Null And Flag = 0"), 1)
      << "an insert writes the mark 0, other nulls as null, Booleans as -1/0";
  EXPECT_EQ(Stored("b", "UpdateA"), "") << "unmarked rows stay";
  // The tree's marks are cleared even though a's stored IsDrf stays 2, so the two differ until the
  // tree is filled again.
  for (int row = 0; row < tree->NodeCount(); ++row) EXPECT_EQ(TreeMark(row), 0) << row;
  EXPECT_EQ(tree->RowsModified, 0);
  EXPECT_EQ(frame->savedRows, QStringList({kInjection, "新"}));
  EXPECT_EQ(frame->savedSets, QStringList({"tlRows"}));
}

// Row 0 could be written and row 1 is refused by the table. Both keep mark 2 and RowsModified
// stays set, so the edits remain due for a later save.
TEST_F(TreeWriterTest, AFailureInsideAnOuterTransactionKeepsTheMarks) {
  At(0);
  SetTreeListString(*tree, "Name", "甲2");
  At(1);
  SetTreeListString(*tree, "Tight", "bad");
  At(2);
  bool owner = false;
  BeginProjectTransaction(owner);
  EXPECT_FALSE(frame->ZCSaveData(*tree, QString()));
  EXPECT_FALSE(EndProjectTransaction(owner, 0));
  EXPECT_EQ(Stored("a", "Name"), "甲");
  EXPECT_EQ(TreeMark(0), 2);
  EXPECT_EQ(TreeMark(1), 2);
  EXPECT_EQ(tree->RowsModified, 1);
  EXPECT_EQ(shown_.size(), 1);
  EXPECT_TRUE(LogText().contains("ZCSaveData(2)"));
  At(2);
  EXPECT_EQ(TreeListRecNo(*tree), 2) << "the cursor comes back";
}

// After its insert the node has to be known as a stored row, or the second and third saves would
// insert it again. A rollback takes that back: the node returns to mark 1, not 2, because there is
// no longer a row to update.
TEST_F(TreeWriterTest, ANewRowSavedTwiceInAnOuterTransactionIsOneRow) {
  TFrameTreeList& t = *tree;
  QVariantList values(t.ColumnCount());
  values[FindTreeListColumn(t, "Name")->Id()] = "新";
  values[FindTreeListColumn(t, "IsDrf")->Id()] = qint64(1);
  t.AddNode({}, values);
  t.RowsModified = 1;
  const int last = t.NodeCount() - 1;
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(frame->ZCSaveData(t, QString()));
  EXPECT_EQ(TreeMark(last), 0);
  EXPECT_EQ(t.RowsModified, 0);
  // Forces the writer past its check of RowsModified, so it is the row's mark 0 that keeps it from
  // writing.
  t.RowsModified = 1;  // saved again with nothing new
  ASSERT_TRUE(frame->ZCSaveData(t, QString()));
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name = '新'"), 1);
  // Edited after its write: the same row, updated.
  At(last);
  // Turns mark 0 into 2, so the next save updates the row that the still open transaction holds.
  SetTreeListString(t, "Name", "新2");
  ASSERT_TRUE(frame->ZCSaveData(t, QString()));
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name Like '新%'"), 1);
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name = '新2'"), 1);
  EXPECT_FALSE(EndProjectTransaction(owner, -1));
  // Rolled back: to be inserted again, with its edit.
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name Like '新%'"), 0);
  EXPECT_EQ(TreeMark(last), 1);
  EXPECT_GT(t.RowsModified, 0);
  // The insert carries the edited name 新2, as the node kept its values through the rollback.
  ASSERT_TRUE(frame->ZCSaveData(t, QString()));
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where Name = '新2'"), 1);
  EXPECT_EQ(TreeMark(last), 0);
}

// ---- expansion states -------------------------------------------------------------------------------

TEST_F(FrameWriterTest, TheExpansionQueueKeepsEachRowsLastState) {
  // Count serves here to read a single integer, the row's SID.
  const int sidA = Count("Select SID From FrameRows Where GUIDA = 'a'");
  frame->RememberExpand(QString::number(sidA), 0, "ga");
  frame->RememberExpand(QString::number(sidA), 1, "ga");
  // Gives b the key under which the calls below remember it, since they pass no real SID.
  Exec("Update FrameRows Set GUIDC = 'gb' Where GUIDA = 'b'");
  frame->RememberExpand("-1", 1, "gb");
  frame->RememberExpand("0", 0, "gb");
  // Four calls leave two entries: the two for a's SID merge, and so do "-1" and "0", which share
  // the key gb. The later state wins, so a ends as 1 and b as 0.
  ASSERT_EQ(frame->ExpandQueue().size(), 2u);
  EXPECT_EQ(frame->ExpandQueue()[0].expanded, 1);

  EXPECT_FALSE(frame->SaveExpandState("NoSuchTable"));
  // The entries stay for another try, and the next call with the right table saves them.
  EXPECT_EQ(frame->ExpandQueue().size(), 2u) << "a failure keeps the queue";
  EXPECT_TRUE(frame->SaveExpandState("FrameRows"));
  EXPECT_TRUE(frame->ExpandQueue().empty());
  EXPECT_EQ(Stored("a", "IsExpanded"), "1");
  EXPECT_EQ(Stored("b", "IsExpanded"), "0");
  frame->RememberExpand("0", 1, "x' Or 1=1 --");
  EXPECT_TRUE(frame->SaveExpandState("FrameRows"));
  // Only a is expanded. Had the key been pasted into the statement, its Or 1=1 would have matched
  // every row.
  EXPECT_EQ(Count("Select Count(*) From FrameRows Where IsExpanded = 1"), 1) << "the key is bound";
}

TEST_F(FrameWriterTest, QueriesNamesAndCharacterCodes) {
  EXPECT_FALSE(frame->OpenSQLData(frame->qryRows, "  "));
  EXPECT_FALSE(frame->OpenSQLData(frame->qryRows, "Select * From NoSuchTable"));
  const QString log = LogText();
  EXPECT_TRUE(log.contains("OpenSQLData 加载时出错！"));
  EXPECT_TRUE(log.contains("出错语句: Select * From NoSuchTable"));
  // A failed load goes to the log alone, whereas a null query, tried next, is reported to the
  // user.
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_FALSE(frame->OpenQuery(nullptr, "Select 1"));
  EXPECT_EQ(shown_, QStringList({"联系开发！"}));

  TRecordingFrame second;
  second.InitFrame();
  EXPECT_TRUE(frame->objectName().startsWith("TfmTestFrame"));
  // "TfmTestFrame" has 12 characters, so the rest of the name is the running number. It is
  // compared relative to the first frame, because frames of earlier tests may have used up
  // numbers.
  const int first = frame->objectName().mid(12).toInt();
  EXPECT_GE(first, 1);
  EXPECT_EQ(second.objectName(), "TfmTestFrame" + QString::number(first + 1));

  // The codes are decimal code points: 中 is U+4E2D, which is 20013, and A is 65.
  EXPECT_EQ(TfmBaseFarme::EncodeCharCodes("中A"), "#20013#65");
  // 63 is the question mark, which takes the place of a character that GBK cannot encode.
  EXPECT_EQ(TfmBaseFarme::EncodeCharCodes("ก"), "#63") << "a character GBK lacks";
}

}  // namespace
}  // namespace progress_test
