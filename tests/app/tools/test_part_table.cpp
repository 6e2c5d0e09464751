// The per-contract tables of the progress bill and the period-closed question.
#include "app/tools/uPartTable.h"
#include "app/tools/uProgressPeriod.h"
#include "tests/app/tools/ProjectDbTestUtil.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include "platform/db/Query.h"

namespace {

using dbtools_test::ProjectDb;

// Works on a project made from the template with one contract, whose key is c7 and whose SID is 7.
// The SID is what ends the name of its own table, hence ProgreHTNFBFX7 in the tests.
class PartTable : public ProjectDb {
 protected:
  void SetUp() override {
    CreateProjectFromTemplate();
    Db().Execute("Insert Into ContractHTA (SID, GUIDA, IsDel) Values (7, 'c7', 0)");
  }
  static int Count(const QString& sql) { return Scalar(sql).toInt(); }
  // Gives one text per index, its columns joined by commas in index order, so the test does not
  // depend on how the indexes are named.
  static QStringList IndexColumns(const QString& table) {
    QStringList result;
    db::Query indexes(&Db());
    indexes.SetSQL("Select name From pragma_index_list(:t) Order By name");
    indexes.SetParam("t", table);
    indexes.Open();
    for (indexes.First(); !indexes.Eof(); indexes.Next()) {
      QStringList columns;
      db::Query info(&Db());
      // The order by seqno matters: an index on GUIDE, Period, GUIDB serves other searches than
      // one with the same columns in another order.
      info.SetSQL("Select name From pragma_index_info(:i) Order By seqno");
      info.SetParam("i", indexes.Fields(0).AsString());
      info.Open();
      for (info.First(); !info.Eof(); info.Next()) columns << info.Fields(0).AsString();
      result << columns.join(',');
    }
    // The rows came sorted by index name; sorting the column texts makes the result comparable
    // with a fixed list.
    result.sort();
    return result;
  }
};

TEST_F(PartTable, TheFirstAskMakesTableIndexesAndOneRegistrationTheSecondOnlyReads) {
  // The first round creates and registers the table, the second has to find the registration. A
  // second entry in PartTableList would show in the counts below.
  for (int round = 0; round < 2; ++round) {
    QString name = "unchanged";
    ASSERT_TRUE(GetPartTableName(0, "c7", 0, name));
    EXPECT_EQ(name, "ProgreHTNFBFX7");
  }
  EXPECT_EQ(Db().ColumnNames("ProgreHTNFBFX7"), Db().ColumnNames("ProgreHTNFBFX"));
  EXPECT_EQ(IndexColumns("ProgreHTNFBFX7"), (QStringList{"GUIDA", "GUIDC", "GUIDE,Period,GUIDB"}));
  EXPECT_EQ(Count("Select count(*) From PartTableList"), 1);
  EXPECT_EQ(Count("Select count(*) From PartTableList Where GUIDB = 'c7' And Code = 'ProgreHTNFBFX' "
                  "And Name = 'ProgreHTNFBFX7' And ProID = 0 And IsDel = 0 And GUIDA <> ''"),
            1);
  EXPECT_FALSE(Db().InTransaction());
}

TEST_F(PartTable, NothingIsMadeForAnUnknownContractOrKind) {
  struct Case {
    int kind;
    const char* key;
  } cases[] = {{0, "nobody"}, {0, ""}, {1, "c7"}};
  for (const Case& c : cases) {
    // The preset value shows that a failed call does not touch the output argument.
    QString name = "unchanged";
    EXPECT_FALSE(GetPartTableName(c.kind, c.key, 0, name)) << c.key;
    EXPECT_EQ(name, "unchanged");
  }
  EXPECT_EQ(Count("Select count(*) From PartTableList"), 0);
  // In Like the underscore stands for exactly one character, so the pattern finds names longer
  // than the base name and leaves out the base table itself.
  EXPECT_EQ(Count("Select count(*) From sqlite_master Where name Like 'ProgreHTNFBFX_%'"), 0);
}

TEST_F(PartTable, AnExistingTableIsRegisteredWithoutBeingMadeAgain) {
  // The extra column Mark would be lost if the table were dropped and made again, so finding it
  // later proves that the existing one was kept.
  Db().Execute("CREATE TABLE ProgreHTNFBFX7 (SID INTEGER PRIMARY KEY AUTOINCREMENT, GUIDE TEXT, Period INTEGER, "
               "GUIDB TEXT, GUIDC TEXT, GUIDA TEXT, Mark TEXT)");
  QString name;
  ASSERT_TRUE(GetPartTableName(0, "c7", 0, name));
  EXPECT_EQ(name, "ProgreHTNFBFX7");
  EXPECT_TRUE(Db().ColumnNames("ProgreHTNFBFX7").contains("Mark"));
  EXPECT_EQ(Count("Select count(*) From PartTableList"), 1);
}

// A project file may come from anyone: a registered name that is not ours never reaches SQL text.
TEST_F(PartTable, ACraftedRegisteredNameIsLoggedAndIgnored) {
  const char* crafted[] = {"ContractHTA", "ProgreHTNFBFX7; DROP TABLE ContractHTA", "ProgreHTNFBFX99",
                           "progrehtnfbfx7x"};
  // The names are bound as parameters, so quotes and semicolons arrive in the table as plain data.
  for (const char* name : crafted)
    Db().Execute("Insert Into PartTableList (GUIDA, GUIDB, Code, Name, ProID, IsDel) Values ('g', 'c7', "
                 "'ProgreHTNFBFX', :n, 0, 0)",
                 {{"n", QString(name)}});
  QString name;
  ASSERT_TRUE(GetPartTableName(0, "c7", 0, name));
  EXPECT_EQ(name, "ProgreHTNFBFX7");
  EXPECT_TRUE(Db().TableExists("ContractHTA"));
  // ProgreHTNFBFX99 has the form of a partition name, yet it is not listed either; only the name
  // made for c7 comes back.
  EXPECT_EQ(ReadPartTableNames("ProgreHTNFBFX"), QStringList{"ProgreHTNFBFX7"});
}

TEST(PartTableNames, OnlyTheBaseNameFollowedByDigitsIsAPartitionName) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {{"ProgreHTNFBFX1", true},  {"ProgreHTNFBFX20481", true}, {"ProgreHTNFBFX", false},
               {"ProgreHTNFBFX_1", false}, {"ProgreHTNFBFX1 ", false},   {"ProgreHTNFBFX1\"", false},
               {"progrehtnfbfx1", false},  {"xProgreHTNFBFX1", false},   {"ProgreHTNFBFX1)or(1", false}};
  // The check covers the whole name and minds upper and lower case: one character before the base
  // name, or after the digits, is enough to refuse it, and so is a name without digits.
  for (const Case& c : cases) EXPECT_EQ(IsPartTableName(c.name), c.accepted) << c.name;
  QString base = "kept";
  // A kind without a table leaves the argument as it was, so callers can tell by the unchanged
  // value.
  PartBaseTableName(3, base);
  EXPECT_EQ(base, "kept");
  PartBaseTableName(0, base);
  EXPECT_EQ(base, "ProgreHTNFBFX");
}

TEST_F(PartTable, APeriodIsEndedOnlyWhenItsNodeIsClosed) {
  // Only p1 and x1 are closed period nodes. p2 is still open, and s1 has IsEnd 1 but IsType 1
  // instead of -1, so it does not count. x1 belongs to c8, so period 4 is ended for c8 and not for
  // c7.
  Db().Execute(
      "Insert Into ProgreTree (GUIDA, GUIDE, ProType, IsType, Period, IsEnd, IsDel) Values "
      "('p1', 'c7', 2, -1, 1, 1, 0), ('p2', 'c7', 2, -1, 2, 0, 0), ('s1', 'c7', 2, 1, 3, 1, 0), "
      "('x1', 'c8', 2, -1, 4, 1, 0)");
  struct Case {
    int period;
    const char* key;
    bool ended;
  } cases[] = {{1, "c7", true}, {2, "c7", false}, {3, "c7", false}, {4, "c7", false},
               {4, "c8", true}, {1, "' or '1'='1", false}};
  // The last case has a key with quotes; taken as a plain value it matches no contract, whereas
  // pasted into the statement it would make the condition true.
  for (const Case& c : cases) EXPECT_EQ(IsProgressPeriodEnded(c.period, c.key), c.ended) << c.period << c.key;
}

}  // namespace
