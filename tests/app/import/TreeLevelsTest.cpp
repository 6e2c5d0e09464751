/*
 * Builds small in-memory tables and checks how the base level of a tree and the indent of its
 * current row are worked out. The level comes from the Level and CJZLeve fields or, without them,
 * from the length of DataID. GetTreeBaseLevel moves the cursor to the first row, and the indent
 * checks rely on that position.
 */
#include <gtest/gtest.h>

#include "app/import/uTreeLevels.h"
#include "platform/db/MemTable.h"

namespace {

// Values are matched to fields by position, so each row needs as many values as there are fields.
// DataID and Parent become text, other names integers.
std::unique_ptr<db::MemTable> Table(const QStringList& fields, const QList<QVariantList>& rows) {
  auto table = std::make_unique<db::MemTable>();
  for (const QString& field : fields)
    table->AddFieldDef(field, field == QStringLiteral("DataID") || field == QStringLiteral("Parent") ? db::FieldType::Text
                                                                                                      : db::FieldType::Integer);
  table->Open();
  for (const QVariantList& row : rows) {
    table->Append();
    for (int i = 0; i < fields.size(); ++i) table->FieldByName(fields[i]).SetValue(row[i]);
    table->Post();
  }
  return table;
}

TEST(TreeLevels, BaseLevelOfImportedBillsAndOfDataIDs) {
  // One row with CJZLeve 1 is enough for base 0, wherever it stands.
  const auto top = Table({QStringLiteral("Level"), QStringLiteral("CJZLeve")}, {{5, 2}, {1, 1}, {3, 2}});
  EXPECT_EQ(GetTreeBaseLevel(*top), 0);
  // The base is the Level of the first row with CJZLeve 2, here 3. It is not the smallest such
  // level: the filter test has 5 before 3 and gets 5.
  const auto second = Table({QStringLiteral("Level"), QStringLiteral("CJZLeve")}, {{4, 0}, {3, 2}, {5, 2}});
  EXPECT_EQ(GetTreeBaseLevel(*second), 3);
  const auto none = Table({QStringLiteral("Level"), QStringLiteral("CJZLeve")}, {{4, 0}});
  EXPECT_EQ(GetTreeBaseLevel(*none), 0);

  // Each level adds eight characters to the key. With base 1 the 24-character key gets no indent
  // and the 32-character one gets two spaces; a base above the row's level gives an empty indent.
  const QString id24 = QStringLiteral("000000010000000100000001");
  const QString id32 = id24 + QStringLiteral("00000002");
  const auto keyed = Table({QStringLiteral("DataID"), QStringLiteral("Parent")}, {{id24, QString()}, {id32, id24}});
  keyed->First();
  EXPECT_EQ(GetTreeBaseLevel(*keyed), 1);
  EXPECT_EQ(MakeLevelIndent(*keyed, 1), QString());
  keyed->Next();
  EXPECT_EQ(MakeLevelIndent(*keyed, 1), QStringLiteral("  "));
  EXPECT_EQ(MakeLevelIndent(*keyed, 5), QString());
  const auto emptyKey = Table({QStringLiteral("DataID"), QStringLiteral("Parent")}, {{QString(), QString()}});
  EXPECT_EQ(GetTreeBaseLevel(*emptyKey), 0);
  const auto plain = Table({QStringLiteral("Code")}, {{1}});
  EXPECT_EQ(GetTreeBaseLevel(*plain), 0);
  EXPECT_EQ(MakeLevelIndent(*plain, 0), QString());
  // The first row has Level 5, so base 0 gives five times two spaces.
  EXPECT_EQ(MakeLevelIndent(*top, 0), QStringLiteral("          "));
}

TEST(TreeLevels, TheFilterIsRestoredInEveryCase) {
  for (const QString& filter : {QString(), QStringLiteral("Level>3")}) {
    SCOPED_TRACE(filter.toStdString());
    const auto table = Table({QStringLiteral("Level"), QStringLiteral("CJZLeve")}, {{5, 2}, {3, 2}, {4, 0}});
    table->SetFilter(filter);
    table->SetFiltered(!filter.isEmpty());
    // Starts at the end to show that the position is not kept, unlike the filter: afterwards the
    // cursor is on row 1.
    table->Last();
    EXPECT_EQ(GetTreeBaseLevel(*table), 5);
    EXPECT_EQ(table->Filter(), filter);
    EXPECT_EQ(table->Filtered(), !filter.isEmpty());
    EXPECT_EQ(table->RecNo(), 1);
    EXPECT_EQ(table->RecordCount(), filter.isEmpty() ? 3 : 2);
  }
}

}  // namespace
