/*
 * Checks total roll-up on a tree held in memory, and column listing and code numbering against a
 * real SQLite file. RollUpTest builds the tree in SetUp, lets RollUpTotalToParents write into it
 * and reads the stored sums back through MoneyOf. ProjectDbTest creates a fresh Contact.db in a
 * temporary folder for each test. RadixFormat is global and decides the rounding, so the first
 * fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "app/tools/uCommon.h"
#include "app/tools/uDefine.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uRadix.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"

namespace {

// A three-level tree in memory: root R, children A and B of R, grandchildren A1, A2 of A.
class RollUpTest : public ::testing::Test {
 protected:
  // A and R start with the stale total 999: a correct roll-up overwrites both, and a 999 still
  // there shows that nothing was written.
  void SetUp() override {
    saved_ = RadixFormat;
    RadixFormat.Total = 2;
    RadixFormat.TotalRadix = "0.##";
    tree_.AddFieldDef("GUIDA", db::FieldType::Text);
    tree_.AddFieldDef("GUIDB", db::FieldType::Text);
    tree_.AddFieldDef("IsDel", db::FieldType::Integer);
    tree_.AddFieldDef("Money", db::FieldType::Float);
    tree_.CreateDataSet();
    Add("R", "", 0, 999);
    Add("A", "R", 0, 999);
    Add("B", "R", 0, 0.105);
    Add("A1", "A", 0, 0.125);
    Add("A2", "A", 0, 0.1 + 0.2);
    Add("A3", "A", -1, 100);  // deleted: left out by the caller's filter
    Add("X", "", 0, 5);
  }
  void TearDown() override { RadixFormat = saved_; }

  void Add(const char* a, const char* b, int isDel, double money) {
    tree_.Append();
    tree_.FieldByName("GUIDA").SetValue(QString(a));
    tree_.FieldByName("GUIDB").SetValue(QString(b));
    tree_.FieldByName("IsDel").SetValue(isDel);
    tree_.FieldByName("Money").SetValue(money);
    tree_.Post();
  }
  double MoneyOf(const char* guid) {
    // The filter goes off first so that Locate can also reach rows a filter would hide, such as
    // the deleted A3. Both calls change the state of the shared tree_.
    tree_.SetFiltered(false);
    EXPECT_TRUE(tree_.Locate("GUIDA", QString(guid)));
    return tree_.FieldByName("Money").AsFloat();
  }

  db::MemTable tree_;
  TRadixFormat saved_;
};

TEST_F(RollUpTest, ParentAndGrandparentBecomeRoundedSumsOfTheirChildren) {
  // The filter leaves out A3 (IsDel -1), while X belongs to another root and keeps its 5. The
  // return value is the total of A, not that of R.
  const double sum = RollUpTotalToParents(tree_, "Money", "A", "IsDel >= 0");
  EXPECT_DOUBLE_EQ(sum, 0.43);  // 0.13 after A1, then 0.13 + 0.3
  EXPECT_DOUBLE_EQ(MoneyOf("A"), 0.43);
  EXPECT_DOUBLE_EQ(MoneyOf("R"), 0.54);  // 0.43 + 0.105 -> 0.535 -> 0.54
  EXPECT_DOUBLE_EQ(MoneyOf("X"), 5);
  EXPECT_DOUBLE_EQ(MoneyOf("A3"), 100);
}

TEST_F(RollUpTest, WithoutExtraFilterDeletedRowsCount) {
  EXPECT_DOUBLE_EQ(RollUpTotalToParents(tree_, "Money", "A", ""), 100.43);
  EXPECT_DOUBLE_EQ(MoneyOf("R"), 100.53);  // 100.535 lies below the half in binary
}

TEST_F(RollUpTest, UnknownParentChangesNothing) {
  EXPECT_DOUBLE_EQ(RollUpTotalToParents(tree_, "Money", "nobody", ""), 0);
  EXPECT_DOUBLE_EQ(MoneyOf("R"), 999);
}

TEST_F(RollUpTest, QuotesInKeysStayInsideTheLiteral) {
  Add("Q'1", "", 0, 0);
  Add("C", "Q'1", 0, 2.5);
  EXPECT_DOUBLE_EQ(RollUpTotalToParents(tree_, "Money", "Q'1", ""), 2.5);
  EXPECT_DOUBLE_EQ(MoneyOf("Q'1"), 2.5);
}

class ProjectDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    con_.Open(dir_.filePath("Contact.db"), db::Connection::OpenMode::CreateIfMissing);
    con_.Execute(
        "Create Table ContractHTA (SID integer primary key, GUIDA varchar(40), Code varchar(50),"
        " IsDel integer default 0, Name text)");
  }
  // Declared before con_, so the connection is destroyed before its folder is removed.
  QTemporaryDir dir_;
  db::Connection con_;
};

TEST_F(ProjectDbTest, BuildTableColumnListReadsColumnsInTableOrder) {
  QString list;
  BuildTableColumnList(con_, "ContractHTA", "a", {"SID"}, list,
                       [](const QString&) { return QString(); });
  EXPECT_EQ(list, "a.GUIDA,a.Code,a.IsDel,a.Name");
  // The list still holds the columns of the previous call, so this also shows that an unknown
  // table empties it.
  BuildTableColumnList(con_, "NoSuchTable", "", {}, list, nullptr);
  EXPECT_EQ(list, "");
}

TEST_F(ProjectDbTest, FormatCodeCheckFindsDeletedRowsAndBindsTheCode) {
  const QString year = QDate::currentDate().toString("yyyy");
  con_.Execute("Insert Into ContractHTA (GUIDA, Code, IsDel) Values ('{1}-C', :c, -1)",
               {{"c", "HT-" + year + "-0007"}});
  int running = 7;
  QString code;
  // Number 7 gives the code ending in 0007, which the deleted row already holds, so the search
  // moves on to 8 and hands it back through running.
  ASSERT_TRUE(MakeFormatCode("HT-%年%-%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code,
                             FormatCodeExistsIn(con_)));
  EXPECT_EQ(code, "HT-" + year + "-0008");
  EXPECT_EQ(running, 8);

  // A pattern whose text would break out of a spliced literal is only ever a value.
  const QString hostile = "X' Or 1=1; Drop Table ContractHTA; --";
  running = 1;
  ASSERT_TRUE(MakeFormatCode(hostile, "1", "9999", running, 4, 4, 2, 2, 1, code,
                             FormatCodeExistsIn(con_)));
  EXPECT_EQ(code, hostile);
  EXPECT_TRUE(con_.TableExists("ContractHTA"));
  con_.Execute("Insert Into ContractHTA (GUIDA, Code) Values ('{2}-C', :c)", {{"c", hostile}});
  // This pattern has no running number to raise, so once its text is taken there is no other code
  // to try and the call fails.
  EXPECT_FALSE(MakeFormatCode(hostile, "1", "9999", running, 4, 4, 2, 2, 1, code,
                              FormatCodeExistsIn(con_)));
}

}  // namespace
