#include <gtest/gtest.h>

#include "app/tools/uTreeKey.h"
#include "platform/db/MemTable.h"

namespace {

TEST(TreeKeys, ChildAndSiblingKeys) {
  struct Case {
    QString parent;
    int index;
    QString dataID;
    QString parentKey;
    int level;
  };
  const Case cases[] = {
      {"", 0, "0000000000000001", "00000000", 1},
      {"  ", 2, "0000000000000003", "00000000", 1},
      {"0000000000000003", 0, "000000000000000300000001", "0000000000000003", 2},
      {"000000000000000300000001", 9, "00000000000000030000000100000010", "000000000000000300000001", 3},
      {"00000000", 99999998, "0000000099999999", "00000000", 1},
  };
  for (const auto& c : cases) {
    TTreeClass tree;
    tree.TableName = "ContractHT";
    MakeChildDataID(c.parent, c.index, tree);
    EXPECT_EQ(tree.DataID, c.dataID);
    EXPECT_EQ(tree.Parent, c.parentKey);
    EXPECT_EQ(tree.Level, c.level);
    EXPECT_EQ(tree.ParSonCount, c.index + 1);
    EXPECT_EQ(tree.ParSonAll, 1);
    EXPECT_EQ(tree.AddType, 1);
    EXPECT_EQ(tree.SonCount, 0);
    EXPECT_EQ(tree.TableName, "ContractHT");  // kept by Init
  }
  TTreeClass sibling;
  MakeSiblingDataID("", 42, sibling);
  EXPECT_EQ(sibling.DataID, "0000000000000042");
  EXPECT_EQ(sibling.Level, 1);
  EXPECT_EQ(sibling.ParSonCount, 42);
  EXPECT_EQ(sibling.ParSonAll, 0);
  EXPECT_EQ(sibling.AddType, 0);
}

TEST(TreeKeys, LevelFromKeyLength) {
  EXPECT_EQ(DataIDLevel("00000000"), 0);
  EXPECT_EQ(DataIDLevel("0000000000000001"), 1);
  EXPECT_EQ(DataIDLevel(QString(32, '0')), 3);
  EXPECT_EQ(DataIDLevel(QString(39, '0')), 3);  // the whole part of length / 8
  EXPECT_EQ(DataIDNumber(7), "00000007");
}

// A tree dataset in memory with the columns the tree routines use.
class TreeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.AddFieldDef("SID", db::FieldType::Integer);
    t_.AddFieldDef("GUIDA", db::FieldType::Text);
    t_.AddFieldDef("GUIDB", db::FieldType::Text);
    t_.AddFieldDef("ProID", db::FieldType::Integer);
    t_.AddFieldDef("Parent", db::FieldType::Text);
    t_.AddFieldDef("DataID", db::FieldType::Text);
    t_.AddFieldDef("Level", db::FieldType::Integer);
    t_.AddFieldDef("SonCount", db::FieldType::Integer);
    t_.AddFieldDef("SonAll", db::FieldType::Integer);
    t_.AddFieldDef("IsDel", db::FieldType::Integer);
    t_.AddFieldDef("Name", db::FieldType::Text);
    t_.CreateDataSet();
  }
  void Add(int sid, const QString& a, const QString& b, int proID = 0, const QString& name = {}) {
    t_.Append();
    t_.FieldByName("SID").SetValue(sid);
    t_.FieldByName("GUIDA").SetValue(a);
    t_.FieldByName("GUIDB").SetValue(b);
    t_.FieldByName("ProID").SetValue(proID);
    t_.FieldByName("IsDel").SetValue(0);
    t_.FieldByName("Name").SetValue(name.isEmpty() ? a : name);
    t_.Post();
  }
  QString Get(const QString& guid, const char* field) {
    const int row = t_.FindRow("GUIDA", guid);
    EXPECT_GE(row, 0) << guid.toStdString();
    return row < 0 ? QString() : db::ValueToText(t_.RowValue(row, t_.FieldIndex(field)));
  }
  db::MemTable t_;
};

TEST_F(TreeTable, RecGetInfoNumbersChildrenInOrderUnderTheirParents) {
  Add(1, "R1", "");
  Add(2, "C1", "R1");
  Add(3, "R2", "");
  Add(4, "C2", "R1");
  Add(5, "G1", "C2");
  Add(6, "O1", "missing");  // parent not in the query
  Add(7, "O2", "missing");
  ASSERT_TRUE(RecGetInfo(t_));

  struct Expect {
    const char* guid;
    const char* parent;
    const char* dataID;
    int level;
    int sonCount;
    int sonAll;
  };
  const Expect expected[] = {
      {"R1", "00000000", "0000000000000001", 1, 2, 1},
      {"C1", "0000000000000001", "000000000000000100000001", 2, 0, 0},
      {"C2", "0000000000000001", "000000000000000100000002", 2, 1, 1},
      {"G1", "000000000000000100000002", "00000000000000010000000200000001", 3, 0, 0},
      {"R2", "00000000", "0000000000000002", 1, 0, 0},
      {"O1", "00000000", "0000000000000003", 1, 0, 0},
      {"O2", "00000000", "0000000000000004", 1, 0, 0},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.guid);
    EXPECT_EQ(Get(e.guid, "Parent"), e.parent);
    EXPECT_EQ(Get(e.guid, "DataID"), e.dataID);
    EXPECT_EQ(Get(e.guid, "Level").toInt(), e.level);
    EXPECT_EQ(Get(e.guid, "SonCount").toInt(), e.sonCount);
    EXPECT_EQ(Get(e.guid, "SonAll").toInt(), e.sonAll);
  }
  EXPECT_EQ(t_.RecNo(), 1);
}

TEST_F(TreeTable, RecGetInfoKeysLedgerRootsBySidWithoutClashingWithTheCounter) {
  Add(2, "L2", "", -1);
  Add(9, "X", "");  // 1 and 2 belong to L1 and L2, so 3
  Add(1, "L1", "", -1);
  Add(10, "Y", "");
  Add(11, "K", "L2");
  ASSERT_TRUE(RecGetInfo(t_));
  EXPECT_EQ(Get("L2", "DataID"), "0000000000000002");
  EXPECT_EQ(Get("L1", "DataID"), "0000000000000001");
  EXPECT_EQ(Get("X", "DataID"), "0000000000000003");
  EXPECT_EQ(Get("Y", "DataID"), "0000000000000004");
  EXPECT_EQ(Get("K", "DataID"), "000000000000000200000001");
  EXPECT_EQ(Get("L2", "SonCount").toInt(), 1);
}

TEST_F(TreeTable, RecGetInfoEndsOnCircularLinksAndKeepsTheFilter) {
  Add(1, "A", "B");
  Add(2, "B", "A");
  Add(3, "C", "");
  Add(4, "D", "C");
  t_.SetFilter("SID <> 4");
  t_.SetFiltered(true);
  ASSERT_TRUE(RecGetInfo(t_));
  EXPECT_EQ(t_.Filter(), "SID <> 4");
  EXPECT_TRUE(t_.Filtered());
  EXPECT_EQ(t_.RecordCount(), 3);
  t_.SetFiltered(false);
  EXPECT_EQ(Get("C", "DataID"), "0000000000000001");
  EXPECT_EQ(Get("D", "DataID"), "");  // hidden by the filter: not renumbered
  EXPECT_EQ(Get("A", "DataID"), "");  // in a circle, reachable from no top-level row
}

TEST_F(TreeTable, MarkSubtreeDeletedMarksDescendantsOnly) {
  Add(1, "R", "");
  Add(2, "A", "R");
  Add(3, "A1", "A");
  Add(4, "A11", "A1");
  Add(5, "B", "");
  Add(6, "Loop1", "Loop2");
  Add(7, "Loop2", "Loop1");
  t_.Locate("GUIDA", QString("B"));
  MarkSubtreeDeleted(t_, "R", "GUIDA", "GUIDB");
  EXPECT_EQ(Get("R", "IsDel").toInt(), 0);
  EXPECT_EQ(Get("A", "IsDel").toInt(), -1);
  EXPECT_EQ(Get("A1", "IsDel").toInt(), -1);
  EXPECT_EQ(Get("A11", "IsDel").toInt(), -1);
  EXPECT_EQ(Get("B", "IsDel").toInt(), 0);
  EXPECT_EQ(t_.FieldByName("GUIDA").AsString(), "B");  // current row kept

  MarkSubtreeDeleted(t_, "A11", "GUIDA", "GUIDB");  // a leaf: nothing below
  MarkSubtreeDeleted(t_, "Loop1", "GUIDA", "GUIDB");
  EXPECT_EQ(Get("Loop1", "IsDel").toInt(), -1);
  EXPECT_EQ(Get("Loop2", "IsDel").toInt(), -1);
  EXPECT_EQ(Get("B", "IsDel").toInt(), 0);
}

// Project (kind 1) > single work (2) > unit work (3), keys as DataID/Parent.
class NodePath : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.AddFieldDef("GUIDA", db::FieldType::Text);
    t_.AddFieldDef("Parent", db::FieldType::Text);
    t_.AddFieldDef("DataID", db::FieldType::Text);
    t_.AddFieldDef("LeveL", db::FieldType::Text);
    t_.AddFieldDef("Name", db::FieldType::Text);
    t_.CreateDataSet();
    Add("P", "00000000", "0000000000000001", "1", "项目");
    Add("S", "0000000000000001", "000000000000000100000001", "2", "单项");
    Add("U", "000000000000000100000001", "00000000000000010000000100000001", "3", "单位");
    Add("U2", "000000000000000100000001", "00000000000000010000000100000002", "3", "单位二");
  }
  void Add(const char* a, const char* parent, const char* id, const char* level, const QString& name) {
    t_.Append();
    t_.FieldByName("GUIDA").SetValue(QString(a));
    t_.FieldByName("Parent").SetValue(QString(parent));
    t_.FieldByName("DataID").SetValue(QString(id));
    t_.FieldByName("LeveL").SetValue(QString(level));
    t_.FieldByName("Name").SetValue(name);
    t_.Post();
  }
  QString PathAt(const char* guid, int mode, bool includeTop) {
    EXPECT_TRUE(t_.Locate("GUIDA", QString(guid)));
    QString path = "stale";
    GetTreeNodePath(t_, mode, "\\", "LeveL", includeTop, path);
    EXPECT_EQ(t_.FieldByName("GUIDA").AsString(), guid);
    return path;
  }
  db::MemTable t_;
};

TEST_F(NodePath, ModesAndStartingRows) {
  EXPECT_EQ(PathAt("U2", 0, true), "项目\\单项");
  EXPECT_EQ(PathAt("U2", 1, true), "项目\\单项\\单位二");
  EXPECT_EQ(PathAt("U2", 1, false), "单项\\单位二");
  EXPECT_EQ(PathAt("U2", 2, true), "单位二");
  // A single work starts at its first unit work; the project at the first row of kind 3.
  EXPECT_EQ(PathAt("S", 1, true), "项目\\单项\\单位");
  EXPECT_EQ(PathAt("P", 1, false), "单项\\单位");
  t_.SetFilter("LeveL = '3'");  // the filter does not hide the ancestors from the path
  t_.SetFiltered(true);
  EXPECT_EQ(PathAt("U", 0, true), "项目\\单项");
  EXPECT_EQ(t_.Filter(), "LeveL = '3'");
  EXPECT_EQ(t_.RecordCount(), 2);
}

TEST_F(NodePath, EmptyKindGivesNoPath) {
  Add("E", "00000000", "0000000000000009", "", "空");
  EXPECT_EQ(PathAt("E", 1, true), "");
}

}  // namespace

#include "ProjectDbTestUtil.h"
#include "platform/db/DbError.h"

namespace {

class TreeKeyDb : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override { CreateProject({"ContractHT"}); }
  int Insert(const QString& parent, const QString& dataID, int sonCount = 0, int isDel = 0) {
    ExecProjectSQLEx("Insert Into ContractHT (Parent, DataID, Level, SonCount, IsDel) Values (:p, :d, :l, :s, :x)",
                     {{"p", parent}, {"d", dataID}, {"l", DataIDLevel(dataID)}, {"s", sonCount}, {"x", isDel}});
    return static_cast<int>(Db().LastInsertRowId());
  }
  // Writes the row a key was handed out for, as the callers do.
  void Store(const TTreeClass& tree) { Insert(tree.Parent, tree.DataID); }
  int SonCountOf(const QString& where) {
    return Scalar("Select SonCount From ContractHT Where " + where).toInt();
  }
  int Rows() { return Scalar("Select count(*) From ContractHT").toInt(); }
};

TEST_F(TreeKeyDb, SeriesAddsTheCounterRowOnceAndRecordsTheLastNumber) {
  TTreeClass tree;
  tree.Init();
  for (const char* expected : {"0000000000000001", "0000000000000002", "0000000000000003"}) {
    GetTreeInfo(tree, "ContractHT");
    EXPECT_EQ(tree.DataID, expected);
    EXPECT_EQ(tree.Parent, "00000000");
    EXPECT_EQ(tree.Level, 1);
    Store(tree);
  }
  EXPECT_EQ(tree.ParSonAll, 3);
  UpdateSonCount(tree);
  EXPECT_EQ(Scalar("Select count(*) From ContractHT Where IsDel = -7").toInt(), 1);
  EXPECT_EQ(SonCountOf("IsDel = -7 And Parent = '0' And DataID = '00000000'"), 3);

  TTreeClass next;
  next.Init();
  GetTreeInfo(next, "ContractHT");
  EXPECT_EQ(next.DataID, "0000000000000004");
  EXPECT_EQ(Scalar("Select count(*) From ContractHT Where IsDel = -7").toInt(), 1);
}

TEST_F(TreeKeyDb, ChildrenOfANamedParentContinueAfterItsSonCount) {
  Insert("00000000", "0000000000000001", 2);
  Insert("0000000000000001", "000000000000000100000001");
  Insert("0000000000000001", "000000000000000100000002");
  TTreeClass tree;
  tree.Init();
  tree.Parent = "0000000000000001";
  EXPECT_TRUE(GetTreeInfo(tree, "ContractHT"));
  EXPECT_EQ(tree.DataID, "000000000000000100000003");
  EXPECT_EQ(tree.Level, 2);
  GetTreeInfo(tree, "ContractHT");
  EXPECT_EQ(tree.DataID, "000000000000000100000004");
  UpdateSonCount(tree);
  EXPECT_EQ(SonCountOf("DataID = '0000000000000001'"), 4);
}

TEST_F(TreeKeyDb, UnknownNamedParentIsLoggedAndChangesNoRow) {
  Insert("00000000", "0000000000000001", 0);
  const int before = Rows();
  TTreeClass tree;
  tree.Init();
  tree.Parent = "0000000000000099";
  EXPECT_FALSE(GetTreeInfo(tree, "ContractHT"));
  EXPECT_EQ(tree.DataID, "00000001");
  EXPECT_EQ(tree.Parent, "");
  UpdateSonCount(tree);  // no row is named by an empty key
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(SonCountOf("DataID = '0000000000000001'"), 0);
}

// Top-level keys from every routine come from one source, so none is handed out twice: rows
// numbered by the series, by a parent SID of -1 or 0, with gaps and deleted rows.
TEST_F(TreeKeyDb, TopLevelKeysFromAllRoutinesNeverRepeat) {
  Insert("00000000", "0000000000000001");
  Insert("00000000", "0000000000000003", 0, -1);  // deleted, still holds its number
  QStringList handedOut = {"0000000000000001", "0000000000000003"};
  auto take = [&](const TTreeClass& tree) {
    EXPECT_FALSE(handedOut.contains(tree.DataID)) << tree.DataID.toStdString();
    handedOut << tree.DataID;
    Store(tree);
  };
  TTreeClass tree;
  MakeTreeKeyForParent(-1, "ContractHT", tree);
  EXPECT_EQ(tree.DataID, "0000000000000004");  // a count of rows would give 3 again
  EXPECT_EQ(tree.ParSonCount, 5);
  take(tree);
  MakeTreeKeyForParent(0, "ContractHT", tree);
  EXPECT_EQ(tree.DataID, "0000000000000005");  // a count of level-1 rows would give 3 again
  EXPECT_EQ(tree.Level, 1);
  take(tree);

  TTreeClass series;
  series.Init();
  GetTreeInfo(series, "ContractHT");  // the new counter row starts at 0, the keys do not
  EXPECT_EQ(series.DataID, "0000000000000006");
  take(series);
  GetTreeInfo(series, "ContractHT");
  take(series);
  UpdateSonCount(series);
  MakeTreeKeyForParent(-1, "ContractHT", tree);
  EXPECT_EQ(tree.DataID, "0000000000000008");
  take(tree);

  // A counter row ahead of the rows (keys handed out, rows not written yet) is respected too.
  ExecProjectSQL("Update ContractHT Set SonCount = 20 Where IsDel = -7");
  MakeTreeKeyForParent(-1, "ContractHT", tree);
  EXPECT_EQ(tree.DataID, "0000000000000021");
  EXPECT_EQ(Scalar("Select count(*) - count(distinct DataID) From ContractHT").toInt(), 0);
}

TEST_F(TreeKeyDb, ChildKeyRaisesTheParentsSonCount) {
  const int parent = Insert("00000000", "0000000000000002", 1);
  Insert("0000000000000002", "000000000000000200000001");
  TTreeClass tree;
  MakeTreeKeyForParent(parent, "ContractHT", tree);
  EXPECT_EQ(tree.Parent, "0000000000000002");
  EXPECT_EQ(tree.DataID, "000000000000000200000002");
  EXPECT_EQ(tree.Level, 2);
  EXPECT_EQ(tree.ParSonCount, 3);
  EXPECT_EQ(SonCountOf(QString("SID = %1").arg(parent)), 2);
  Store(tree);

  // A SonCount behind the children already written does not hand out their keys again.
  ExecProjectSQL(QString("Update ContractHT Set SonCount = 0 Where SID = %1").arg(parent));
  MakeTreeKeyForParent(parent, "ContractHT", tree);
  EXPECT_EQ(tree.DataID, "000000000000000200000003");
  EXPECT_EQ(SonCountOf(QString("SID = %1").arg(parent)), 3);
}

TEST_F(TreeKeyDb, ParentWithoutKeyBecomesATopLevelRowFirst) {
  Insert("00000000", "0000000000000001");
  const int bare = Insert("", "");
  TTreeClass tree;
  MakeTreeKeyForParent(bare, "ContractHT", tree);
  EXPECT_EQ(tree.Parent, "0000000000000002");
  EXPECT_EQ(tree.DataID, "000000000000000200000001");
  EXPECT_EQ(Scalar(QString("Select DataID || '/' || Parent || '/' || Level || '/' || SonCount From ContractHT "
                           "Where SID = %1").arg(bare)).toString(),
            "0000000000000002/00000000/1/1");
}

TEST_F(TreeKeyDb, UnknownParentOrTableChangesNothing) {
  Insert("00000000", "0000000000000001", 5);
  TTreeClass tree;
  tree.Parent = "x";
  MakeTreeKeyForParent(999, "ContractHT", tree);
  EXPECT_TRUE(tree.Parent.isEmpty());
  EXPECT_TRUE(tree.DataID.isEmpty());
  EXPECT_EQ(SonCountOf("SID = 1"), 5);
  EXPECT_EQ(Rows(), 1);

  EXPECT_THROW(MakeTreeKeyForParent(-1, "NoSuchTable", tree), db::DbError);
  TTreeClass series;
  series.Init();
  EXPECT_THROW(GetTreeInfo(series, "ContractHT; Drop Table ContractHT"), db::DbError);
  EXPECT_EQ(Rows(), 1);
}

}  // namespace
