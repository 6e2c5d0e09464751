/*
 * Pins the lookups that turn grid columns and setting names into fixed names and indexes, and the
 * bounded text search beside them. The expected values are positions in tables, so inserting or
 * reordering a name there breaks the cases here.
 */
#include "platform/gcfx/NameTables.h"

#include <gtest/gtest.h>

TEST(NameTables, ColumnNamesOfPlainGrids) {
  // The same column means different things by kind: column 2 is Name for kind 0 and Content for
  // kind 16. Kind 9 has gaps, such as column 14 between two named ones.
  const struct {
    int kind;
    int column;
    const char16_t* name;  // nullptr: no name
  } cases[] = {
      {0, 2, u"Name"},   {15, 3, u"Content"}, {20, 2, u"Name"},     {0, 4, nullptr},   {1, 1, u"Name"},
      {16, 2, u"Content"}, {21, 3, nullptr},  {9, 2, u"CLName"},    {9, 13, u"ZLDC"},  {9, 14, nullptr},
      {9, 15, u"单位工程名称"}, {9, 29, nullptr}, {9, 32, u"优质工程奖励"}, {17, 2, nullptr}, {2, 2, nullptr},
  };
  for (const auto& c : cases) {
    QString name = QStringLiteral("kept");
    EXPECT_EQ(gcfx::GridColumnFieldName(c.kind, c.column, name), c.name != nullptr) << c.kind << "/" << c.column;
    if (c.name != nullptr) {
      EXPECT_EQ(name, QString::fromUtf16(c.name)) << c.kind << "/" << c.column;
    }
  }
}

TEST(NameTables, SettingMemberIndexes) {
  EXPECT_EQ(gcfx::SysDataMemberNames(0).size(), 57);
  EXPECT_EQ(gcfx::SysDataMemberNames(1).size(), 28);
  EXPECT_EQ(gcfx::SysDataMemberNames(2).size(), 50);
  // One name can have an index per level: 27 at level 1, 48 at level 2, and -1 at level 0, which
  // lacks it. Levels 3 and -1 give 0, not -1, so 0 alone does not prove a match.
  const struct {
    int level;
    const char16_t* name;
    int index;
  } cases[] = {
      {0, u"投标报价汇总表模板名称", 0}, {0, u"分部取费变量定义", 44}, {0, u"编制说明模板类型", 46},
      {0, u"除税办法", 56},             {1, u"自动更新汇总数据", 0},   {1, u"专用工程名称", 27},
      {2, u"单位工程类型名称", 8},       {2, u"材料价格来源", 49},     {2, u"专用工程名称", 48},
      {0, u"专用工程名称", -1},          {2, u"", -1},                {0, u"", -1},
      {3, u"除税办法", 0},              {-1, u"whatever", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gcfx::SysDataMemberIndex(c.level, QString::fromUtf16(c.name)), c.index) << c.level;
}

TEST(NameTables, IndexOfTextStopsAtTheHighestIndex) {
  const QStringList texts = {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b")};
  // The limit is inclusive, the first match wins and case counts: "b" is found at 2, not at "B" or
  // the later "b". A limit of 99 stops at the end of the list.
  EXPECT_EQ(gcfx::IndexOfText(texts, 3, QStringLiteral("b")), 2);
  EXPECT_EQ(gcfx::IndexOfText(texts, 1, QStringLiteral("b")), -1);
  EXPECT_EQ(gcfx::IndexOfText(texts, 99, QStringLiteral("B")), 1);
  EXPECT_EQ(gcfx::IndexOfText(texts, 3, QStringLiteral("c")), -1);
}
