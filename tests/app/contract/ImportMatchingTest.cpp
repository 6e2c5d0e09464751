// Column guessing and count roll-ups of the import wizards.
#include "app/tools/uImportMatching.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

void MakeSheet(db::MemTable& sheet, const std::vector<QStringList>& rows) {
  for (int c = 0; c < 4; ++c) sheet.AddFieldDef(QStringLiteral("F%1").arg(c + 1), db::FieldType::Text, 100);
  sheet.CreateDataSet();
  for (const QStringList& cells : rows) {
    sheet.Append();
    for (int c = 0; c < cells.size(); ++c) sheet.Fields(c).SetAsString(cells[c]);
    sheet.Post();
  }
}

TEST(GuessColumnMatches, ChoosesTheRowThatMatchesMostNames) {
  struct Case {
    const char* what;
    std::vector<QStringList> rows;
    int rowsToScan;
    QStringList expected;
  };
  const QStringList names{"编码", "名称", "单位"};
  const std::vector<Case> cases = {
      {"header row beats data rows",
       {{"1", "土方", "m3", "10"}, {"项目编码", "项目名称", "计量单位", "工程量"}, {"2", "砌体", "m3", "5"}},
       10,
       {"编码=1", "名称=2", "单位=3"}},
      {"the header row lies beyond the rows scanned", {{"x", "y", "z", "w"}, {"编码", "名称", "单位", ""}}, 1, {}},
      {"same number of names matched: the higher sum wins",
       {{"编", "名", "单", ""}, {"编码", "名称", "单位", ""}},
       5,
       {"编码=1", "名称=2", "单位=3"}},
      {"equal sums: the earlier row wins",
       {{"名称", "编码", "单位", ""}, {"编码", "名称", "单位", ""}},
       5,
       {"编码=2", "名称=1", "单位=3"}},
      {"a name that no cell of the chosen row resembles gets -1",
       {{"编码", "名称", "", ""}},
       5,
       {"编码=1", "名称=2", "单位=-1"}},
      {"no row scanned", {{"编码", "名称", "单位", ""}}, 0, {}},
      {"empty sheet", {}, 10, {}},
      {"nothing resembles any name", {{"a", "b", "c", "d"}}, 10, {}},
  };
  for (const Case& c : cases) {
    db::MemTable sheet;
    MakeSheet(sheet, c.rows);
    EXPECT_EQ(GuessColumnMatches(sheet, names, c.rowsToScan), c.expected) << c.what;
  }
}

TEST(GuessColumnMatches, CaseCountsInTheSimilarity) {
  db::MemTable sheet;
  MakeSheet(sheet, {{"code", "CODX", "", ""}});
  EXPECT_EQ(GuessColumnMatches(sheet, {"CODE"}, 5), QStringList{"CODE=2"});
}

// Key, Parent, Foreignkey and the count; rows: (key, parent, foreign key).
void MakeTree(db::MemTable& tree, const std::vector<QStringList>& rows) {
  tree.AddFieldDef("Key", db::FieldType::Text, 50);
  tree.AddFieldDef("Parent", db::FieldType::Text, 50);
  tree.AddFieldDef("Foreignkey", db::FieldType::Text, 50);
  tree.AddFieldDef("Cnt", db::FieldType::Integer);
  tree.CreateDataSet();
  for (const QStringList& r : rows) {
    tree.Append();
    tree.FieldByName("Key").SetAsString(r[0]);
    tree.FieldByName("Parent").SetAsString(r[1]);
    tree.FieldByName("Foreignkey").SetAsString(r[2]);
    tree.FieldByName("Cnt").SetAsInteger(7);  // left over from an earlier run
    tree.Post();
  }
}

void MakeSource(db::MemTable& source, const std::vector<std::pair<QString, int>>& rows) {
  source.AddFieldDef("Foreignkey", db::FieldType::Text, 50);
  source.AddFieldDef("ProID", db::FieldType::Integer);
  source.CreateDataSet();
  for (const auto& [key, proID] : rows) {
    source.Append();
    source.FieldByName("Foreignkey").SetAsString(key);
    source.FieldByName("ProID").SetAsInteger(proID);
    source.Post();
  }
}

QList<int> Counts(db::MemTable& tree) {
  QList<int> counts;
  for (int r = 0; r < tree.RecordCount(); ++r) counts << tree.RowValue(r, 3).toInt();
  return counts;
}

// A (top) > B > C, and D whose parent is no row.
const std::vector<QStringList> kTree = {
    {"A", "", "fa"}, {"B", "A", "fb"}, {"C", "B", "fc"}, {"D", "nobody", "fd"}};

TEST(CountRowsToTree, CountsRollUpTheParentChain) {
  db::MemTable tree, source;
  MakeTree(tree, kTree);
  MakeSource(source, {{"fc", 2}, {"fc", 2}, {"fb", 2}, {"fd", 2}, {"fa", 1}, {"fc", 1}});
  tree.SetRecNo(2);
  source.SetRecNo(4);

  EXPECT_EQ(CountMatchedRowsToTree(tree, source, "Cnt"), 3);  // B, C and D got counts of their own
  EXPECT_EQ(Counts(tree), (QList<int>{3, 3, 2, 1}));
  EXPECT_EQ(tree.RecNo(), 2);
  EXPECT_EQ(source.RecNo(), 4);

  EXPECT_EQ(CountBillRowsToTree(tree, source, "Cnt"), 2);  // A 1 and C 1
  EXPECT_EQ(Counts(tree), (QList<int>{2, 1, 1, 0}));
}

TEST(CountRowsToTree, NoBillRowsLeaveEveryCountZero) {
  db::MemTable tree, source;
  MakeTree(tree, kTree);
  MakeSource(source, {{"fc", 2}});
  EXPECT_EQ(CountBillRowsToTree(tree, source, "Cnt"), 0);
  EXPECT_EQ(Counts(tree), (QList<int>{0, 0, 0, 0}));
}

TEST(CountRowsToTree, AddCountToTreePathRaisesTheRowAndItsAncestors) {
  db::MemTable tree, source;
  MakeTree(tree, kTree);
  MakeSource(source, {});
  CountBillRowsToTree(tree, source, "Cnt");
  tree.SetRecNo(3);
  AddCountToTreePath(tree, "Cnt", 4);
  AddCountToTreePath(tree, "Cnt", 0);
  EXPECT_EQ(Counts(tree), (QList<int>{4, 4, 4, 0}));
  EXPECT_EQ(tree.RecNo(), 3);
  tree.SetRecNo(4);
  AddCountToTreePath(tree, "Cnt", -1);
  EXPECT_EQ(Counts(tree), (QList<int>{4, 4, 4, -1}));
}

// A child listed before its parent has already raised the parent when the parent's own rows are
// counted: the parent keeps both.
TEST(CountRowsToTree, AChildListedBeforeItsParentKeepsItsShareInTheParent) {
  db::MemTable tree, source;
  MakeTree(tree, {{"C", "P", "fc"}, {"P", "", "fp"}});
  MakeSource(source, {{"fc", 2}, {"fc", 2}, {"fp", 2}});
  EXPECT_EQ(CountMatchedRowsToTree(tree, source, "Cnt"), 2);
  EXPECT_EQ(Counts(tree), (QList<int>{2, 3}));
}

TEST(CountRowsToTree, AParentLoopEnds) {
  db::MemTable tree, source;
  MakeTree(tree, {{"A", "B", "fa"}, {"B", "A", "fb"}});
  MakeSource(source, {{"fa", 2}});
  EXPECT_EQ(CountMatchedRowsToTree(tree, source, "Cnt"), 1);
  EXPECT_EQ(Counts(tree), (QList<int>{1, 1}));
}

}  // namespace
