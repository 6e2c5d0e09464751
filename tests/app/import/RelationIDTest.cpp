// Pairing of unit projects between the contract's tree and an imported tree.
#include <gtest/gtest.h>

#include "app/import/uRelationID.h"
#include "platform/db/MemTable.h"

namespace {

// One row of a test tree. The pointers are borrowed: Fill copies their text into the table, so
// they need to stay valid only until it returns. Rows of leve 3 are the ones the tests expect to
// be paired.
struct Node {
  const char* key;
  const char* parent;
  const char* name;
  int leve;
};

// Rows are posted in the order given, so a node's index in the list is its row index in the
// results of Numbers.
void Fill(db::MemTable& t, const std::vector<Node>& nodes) {
  for (const char* f : {"Key", "Parent", "Name", "FullPath"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
  t.AddFieldDef(QStringLiteral("Leve"), db::FieldType::Integer);
  t.AddFieldDef(QStringLiteral("RelationID"), db::FieldType::Integer);
  t.CreateDataSet();
  for (const Node& n : nodes) {
    t.Append();
    t.FieldByName("Key").SetAsString(QString::fromUtf8(n.key));
    t.FieldByName("Parent").SetAsString(QString::fromUtf8(n.parent));
    t.FieldByName("Name").SetAsString(QString::fromUtf8(n.name));
    t.FieldByName("Leve").SetAsInteger(n.leve);
    // -1 stands for a row without a partner, and every row starts that way.
    t.FieldByName("RelationID").SetAsInteger(-1);
    t.Post();
  }
  // The paths come last because a child may be listed before its parent, so every row has to be in
  // the table first.
  TRelationID::FillFullPath(t);
}

// Reads by row index rather than with First and Next, so later checks of the current row still
// mean something.
std::vector<int> Numbers(const db::DataSet& t) {
  std::vector<int> numbers;
  for (int r = 0; r < t.RecordCount(); ++r) numbers.push_back(t.RowValue(r, t.FieldIndex("RelationID")).toInt());
  return numbers;
}

// A failed ASSERT_TRUE leaves only this helper; the calling test records the failure and runs on.
void Focus(db::DataSet& t, const char* key) { ASSERT_TRUE(t.Locate("Key", QString::fromUtf8(key))); }

// Twelve unit projects on each side, paired in order by their equal paths.
void TwelvePairs(db::MemTable& left, db::MemTable& right) {
  std::vector<Node> nodes{{"p", "", "项目", 1}};
  std::vector<std::string> keys;
  for (int i = 1; i <= 12; ++i) keys.push_back("u" + std::to_string(i));
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("单位" + std::to_string(i));
  // The c_str() pointers are taken only after both vectors are full. Growing a vector moves its
  // strings and would leave earlier pointers dangling.
  for (int i = 0; i < 12; ++i) nodes.push_back({keys[size_t(i)].c_str(), "p", names[size_t(i)].c_str(), 3});
  Fill(left, nodes);
  Fill(right, nodes);
}

TEST(RelationID, FullPathJoinsTheNamesFromTheRoot) {
  db::MemTable t;
  // The child b stands before its parent a, so the path cannot depend on parents coming first.
  Fill(t, {{"b", "a", "单项", 2}, {"a", "", "项目", 1}, {"c", "b", "土建", 3}});
  t.Locate("Key", "c");
  EXPECT_EQ(t.FieldByName("FullPath").AsString(), "项目;单项;土建");
  t.Locate("Key", "a");
  EXPECT_EQ(t.FieldByName("FullPath").AsString(), "项目");
}

TEST(RelationID, AutoRelatePairsUnitProjectsByPath) {
  db::MemTable left, right;
  Fill(left, {{"p", "", "项目", 1}, {"u1", "p", "土建", 3}, {"u2", "p", "安装", 3}, {"u3", "p", "装饰", 3}});
  Fill(right, {{"q", "", "项目", 1}, {"v2", "q", "安装", 3}, {"v1", "q", "土建", 3}, {"v9", "q", "绿化", 3}});
  TRelationID relation(left, right);
  relation.AutoRelate();
  // Numbers follow the left order: 土建 gets 1 and 安装 gets 2, which reads 2, 1 on the right. The
  // project rows stay at -1 although their paths are equal too.
  EXPECT_EQ(Numbers(left), (std::vector<int>{-1, 1, 2, -1}));
  EXPECT_EQ(Numbers(right), (std::vector<int>{-1, 2, 1, -1}));
  EXPECT_EQ(relation.LastNumber(), 2);
  EXPECT_EQ(left.RecNo(), 1);
  EXPECT_EQ(right.RecNo(), 1);
}

TEST(RelationID, TwoLeftRowsOfOnePathBothFindTheSameRightRow) {
  db::MemTable left, right;
  Fill(left, {{"p", "", "项目", 1}, {"u1", "p", "土建", 3}, {"u2", "p", "土建", 3}});
  Fill(right, {{"q", "", "项目", 1}, {"v1", "q", "土建", 3}});
  TRelationID relation(left, right);
  relation.AutoRelate();
  // The first left row keeps a number no right row carries any longer.
  EXPECT_EQ(Numbers(left), (std::vector<int>{-1, 1, 2}));
  // v1 first receives 1 from u1, then 2 when u2 finds it again by the same path.
  EXPECT_EQ(Numbers(right), (std::vector<int>{-1, 2}));
}

TEST(RelationID, UnrelatingRenumbersTheRestFromOneInTheirOldOrder) {
  struct Case {
    const char* unpaired;
    int pairs;
  };
  // With twelve pairs the numbers reach two digits, so renumbering in text order, where 10 sorts
  // before 2, would fail the second case.
  for (const Case c : {Case{"u1", 3}, Case{"u3", 12}}) {
    db::MemTable left, right;
    TwelvePairs(left, right);
    TRelationID relation(left, right);
    relation.AutoRelate();
    // Only the first `pairs` pairs are kept for the case.
    for (int i = c.pairs + 1; i <= 12; ++i) {
      Focus(left, ("u" + std::to_string(i)).c_str());
      Focus(right, ("u" + std::to_string(i)).c_str());
      relation.UnrelateCurrent();
    }
    Focus(left, c.unpaired);
    Focus(right, c.unpaired);
    relation.UnrelateCurrent();
    std::vector<int> expected{-1};
    int next = 0;
    for (int i = 1; i <= 12; ++i) {
      const bool kept = i <= c.pairs && ("u" + std::to_string(i)) != c.unpaired;
      // Row 0 is the project. For u1 of 3 pairs this gives -1, -1, 1, 2 and then -1 to the end;
      // for u3 of 12 it gives -1, 1, 2, -1, 3 up to 11.
      expected.push_back(kept ? ++next : -1);
    }
    EXPECT_EQ(Numbers(left), expected) << c.unpaired;
    EXPECT_EQ(Numbers(right), expected) << c.unpaired;
    EXPECT_EQ(relation.LastNumber(), c.pairs - 1);
    EXPECT_EQ(left.FieldByName("Key").AsString(), QString::fromUtf8(c.unpaired)) << "the current rows stay";
  }
}

TEST(RelationID, RelatingAPairedRowFreesBothOldPartners) {
  db::MemTable left, right;
  Fill(left, {{"u1", "", "甲", 3}, {"u2", "", "乙", 3}});
  Fill(right, {{"v1", "", "甲", 3}, {"v2", "", "乙", 3}});
  TRelationID relation(left, right);
  relation.AutoRelate();  // u1-v1 = 1, u2-v2 = 2
  Focus(left, "u1");
  Focus(right, "v2");
  // u1 leaves v1 and v2 leaves u2, so both of those fall back to -1, and the one pair that remains
  // carries number 1.
  relation.RelateCurrent();
  EXPECT_EQ(Numbers(left), (std::vector<int>{1, -1}));
  EXPECT_EQ(Numbers(right), (std::vector<int>{-1, 1}));
  EXPECT_TRUE(relation.IsRelated());
}

TEST(RelationID, CanRelateOnlyUnitProjectsNotYetEachOthersPartners) {
  db::MemTable left, right;
  Fill(left, {{"p", "", "项目", 1}, {"u1", "p", "土建", 3}, {"u2", "p", "安装", 3}});
  Fill(right, {{"q", "", "项目", 1}, {"v1", "q", "土建", 3}});
  TRelationID relation(left, right);
  relation.AutoRelate();
  Focus(left, "p");
  Focus(right, "v1");
  EXPECT_FALSE(relation.CanRelate()) << "not a unit project";
  EXPECT_FALSE(relation.IsRelated());
  Focus(left, "u1");
  EXPECT_FALSE(relation.CanRelate()) << "the two halves of a pair";
  Focus(left, "u2");
  // v1 is still paired with u1 here. A partner elsewhere does not forbid relating; only being each
  // other's partner does.
  EXPECT_TRUE(relation.CanRelate());
  left.Close();
  EXPECT_FALSE(relation.CanRelate());
}

}  // namespace
