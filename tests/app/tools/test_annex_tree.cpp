#include <gtest/gtest.h>

#include "GuiTestUtil.h"
#include "app/tools/uAnnexTree.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/TreeList.h"

namespace {

struct Row {
  QVariant key, parent;
  const char* name;
  const char* level;
};

// A tree table with the given key, parent and level fields (all texts but AutoID/PID).
void Fill(db::MemTable& table, const char* key, const char* parent, const char* level, std::initializer_list<Row> rows,
          bool withPath = false) {
  const bool numeric = QByteArray(key) == "AutoID";
  table.AddFieldDef(key, numeric ? db::FieldType::Integer : db::FieldType::Text);
  table.AddFieldDef(parent, numeric ? db::FieldType::Integer : db::FieldType::Text);
  table.AddFieldDef("Name", db::FieldType::Text);
  if (level) table.AddFieldDef(level, db::FieldType::Text);
  if (withPath) table.AddFieldDef("JDPath", db::FieldType::Text);
  table.CreateDataSet();
  for (const Row& row : rows) {
    table.Append();
    table.FieldByName(key).SetValue(row.key);
    table.FieldByName(parent).SetValue(row.parent);
    table.FieldByName("Name").SetValue(QString::fromUtf8(row.name));
    if (level) table.FieldByName(level).SetValue(QString::fromUtf8(row.level));
    if (withPath) table.FieldByName("JDPath").SetValue(QStringLiteral("路径") + row.key.toString());
    table.Post();
  }
}

TEST(BuildNodePath, NamesBelowTheFirstLevelJoinedWithoutSeparator) {
  for (const char* level : {"Leve", "CJZLeve", "CJZLevel"}) {
    db::MemTable table;
    Fill(table, "AutoID", "PID", level,
         {{1, QVariant(), "工程", "1"}, {2, 1, "单项A", "2"}, {3, 2, "单位X", "3"}, {4, 4, "环", "2"}, {5, 9, "孤", "3"}});
    table.SetFilter("AutoID = 5");
    table.SetFiltered(true);
    EXPECT_EQ(BuildNodePath(table, 3), QStringLiteral("单项A单位X")) << level;
    EXPECT_EQ(BuildNodePath(table, 2), QStringLiteral("单项A"));
    EXPECT_EQ(BuildNodePath(table, 1), QString());
    EXPECT_EQ(BuildNodePath(table, 4), QStringLiteral("环"));  // a row that is its own parent ends the path
    EXPECT_EQ(BuildNodePath(table, 5), QStringLiteral("孤"));
    EXPECT_EQ(BuildNodePath(table, 77), QString());
    EXPECT_EQ(table.Filter(), "AutoID = 5");
    EXPECT_EQ(table.RecordCount(), 1);
  }
}

TEST(BuildTreePathByGUID, NamesJoinedWithBackslashAndTheViewKept) {
  db::MemTable table;
  Fill(table, "GUIDA", "GUIDB", "CJZLevel",
       {{"r", "", "工程", "1"}, {"s", "r", "单项", "2"}, {"u", "s", "单位", "3"}, {"x", "y", "甲", "2"},
        {"y", "x", "乙", "2"}, {"e", "s", "无级", ""}});
  table.Locate("GUIDA", QString("s"));
  EXPECT_EQ(BuildTreePathByGUID(table, "u"), QStringLiteral("单项\\单位"));
  EXPECT_EQ(BuildTreePathByGUID(table, "r"), QString());
  EXPECT_EQ(BuildTreePathByGUID(table, "e"), QString());
  EXPECT_EQ(BuildTreePathByGUID(table, "x"), QStringLiteral("乙\\甲"));  // a loop ends where it closes
  EXPECT_EQ(BuildTreePathByGUID(table, "it's \"q\""), QString());
  EXPECT_EQ(table.FieldByName("GUIDA").AsString(), "s");
  EXPECT_FALSE(table.Filtered());
}

TEST(GetNodeFolder, ThePathFieldOrTheParentPathAndName) {
  db::MemTable plain;
  Fill(plain, "GUIDA", "GUIDB", "Leve", {{"r", "", "工程", "1"}, {"s", "r", "单项", "2"}, {"u", "s", "单位", "3"}});
  EXPECT_EQ(GetNodeFolder(plain, "u"), QStringLiteral("单项\\单位"));
  EXPECT_EQ(GetNodeFolder(plain, "s"), QStringLiteral("单项"));
  plain.SetFilter("GUIDA <> 'u'");
  plain.SetFiltered(true);
  EXPECT_EQ(GetNodeFolder(plain, "u"), QString());  // looked up among the rows shown

  db::MemTable withPath;
  Fill(withPath, "GUIDA", "GUIDB", "Leve", {{"r", "", "工程", "1"}, {"s", "r", "单项", "2"}}, true);
  EXPECT_EQ(GetNodeFolder(withPath, "s"), QStringLiteral("路径s"));
}

TEST(SelectedNodeText, FocusedNodeWithItsAncestors) {
  REQUIRE_GUI();
  db::MemTable table;
  Fill(table, "GUIDA", "GUIDB", nullptr, {{"r", "", "资料", ""}, {"s", "r", "图纸", ""}, {"u", "s", "结构", ""}});
  widgets::TreeList tree;
  EXPECT_EQ(SelectedNodeText(&tree), QString());
  EXPECT_EQ(SelectedNodeText(nullptr), QString());
  tree.CreateColumn("colName", "名称", "Name", 120);
  tree.SetDataSet(&table, "GUIDA", "GUIDB", "");
  table.Locate("GUIDA", QString("u"));
  EXPECT_EQ(SelectedNodeText(&tree), QStringLiteral("资料\\图纸\\结构"));
  EXPECT_EQ(SelectedNodeNames(&tree), QStringList({"资料", "图纸", "结构"}));
  table.Locate("GUIDA", QString("r"));
  EXPECT_EQ(SelectedNodeText(&tree), QStringLiteral("资料"));
}

}  // namespace
