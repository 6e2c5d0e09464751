// The material code list: one code per distinct resource over the unit projects, tender codes of
// provisional materials and the review materials merged in.
#include <gtest/gtest.h>

#include "interface/CodeList.h"
#include "interface/GridBuild.h"

namespace qvjsjk {
namespace {

using Row = std::vector<std::pair<int, QString>>;

// A plain grid with one header row and a cell per field 1..15 on each data row.
void FillGrid(HeadlessGrid& grid, const std::vector<Row>& rows) {
  grid.FixedRows = 1;
  grid.SetRowCount(1);
  QStringList names;
  std::vector<int> columns;
  for (int i = 1; i <= 15; ++i) {
    names << QStringLiteral("f%1").arg(i);
    // Field i sits in column i - 1.
    columns.push_back(i - 1);
  }
  BuildGridFromDefinitions(grid, names, 9001, 1, 0, gtBase, QStringLiteral("F"), columns, {});
  InsertGridRows(grid, 0, 1, false, int(rows.size()));
  // Row 0 is the header, so rows[r] goes to grid row r + 1. A failed ASSERT_TRUE leaves only this
  // helper, and the calling test runs on.
  for (int r = 0; r < int(rows.size()); ++r)
    for (const auto& [field, text] : rows[r]) ASSERT_TRUE(SetCellText(grid, r + 1, field, 0, text));
}

// The keys are field numbers of the unit's resource grid; fields not named here stay unset. A "*"
// as the last argument marks the resource as provisional.
Row Resource(const char* name, const char* unit, const char* basePrice, const char* price = "1",
             const char* provisional = "") {
  return {{2, QString::fromUtf8(name)}, {4, QString::fromUtf8(unit)}, {6, QString::fromUtf8(basePrice)},
          {7, QString::fromUtf8(price)}, {15, QString::fromUtf8(provisional)}};
}

// Seven resource rows give five entries. The row without a name is skipped, and the second cement
// joins the first: the key holds the base price times 1000 without its fraction, so 0.5 and
// 0.50005 both give 500. Sand at 10 and at 10.5 stays apart as 10000 and 10500.
TEST(CodeList, ResourcesOfUnitsShareCodesByNameUnitAndBasePrice) {
  // Name and specification are separate fields here and match the resource name "钢筋 HRB400". Only
  // the steel marked "*" receives ZB01; the unmarked one of the second unit does not.
  HeadlessGrid provisional;
  FillGrid(provisional, {{{3, QStringLiteral("ZB01")}, {4, QStringLiteral("钢筋")}, {5, QStringLiteral("HRB400")},
                          {6, QStringLiteral("t")}}});
  HeadlessGrid first;
  FillGrid(first, {Resource("水泥 P.O42.5", "kg", "0.5", "0.55"), Resource("砂", "m3", "10"),
                   Resource("钢筋 HRB400", "t", "4000", "4100", "*"), Resource("", "t", "1")});
  HeadlessGrid second;
  FillGrid(second, {Resource("水泥 P.O42.5", "kg", "0.50005"), Resource("砂", "m3", "10.5"),
                    Resource("钢筋 HRB400", "t", "3000")});
  SummaryList list;
  int counter = 1;
  AddUnitResources(first, &provisional, list, counter);
  AddUnitResources(second, &provisional, list, counter);
  ASSERT_EQ(list.Count(), 5);
  const struct {
    const char* code;
    const char* name;
    const char* tender;
    const char* key;
  } expected[] = {{"000001", "水泥 P.O42.5", "", "水泥 P.O42.5 kg 500"},
                  {"000002", "砂", "", "砂 m3 10000"},
                  {"000003", "钢筋 HRB400", "ZB01", "钢筋 HRB400 t 4000000"},
                  {"000004", "砂", "", "砂 m3 10500"},
                  {"000005", "钢筋 HRB400", "", "钢筋 HRB400 t 3000000"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.At(i).GLCLDM, QLatin1String(expected[i].code));
    EXPECT_EQ(list.At(i).CLMC, QString::fromUtf8(expected[i].name));
    EXPECT_EQ(list.At(i).ZBBM, QString::fromUtf8(expected[i].tender)) << i;
    EXPECT_EQ(list.KeyAt(i), QString::fromUtf8(expected[i].key));
  }
  // The entry keeps the price of the first unit; the second cement row came with the default "1".
  EXPECT_EQ(list.At(0).CLDJ, QStringLiteral("0.55"));
  // The counter is the next free number, one past the last code given out.
  EXPECT_EQ(counter, 6);
}

TEST(CodeList, ReviewMaterialsMarkTheLastMatchOrAddAnEntry) {
  SummaryList list;
  int counter = 1;
  HeadlessGrid units;
  // The two bricks differ only in base price, so they are separate entries and the review row for
  // 砖 with MU10 fits both.
  FillGrid(units, {Resource("砖MU10", "块", "0.4"), Resource("砖MU10", "块", "0.6"), Resource("石子", "m3", "50")});
  AddUnitResources(units, nullptr, list, counter);
  HeadlessGrid review;
  FillGrid(review, {{{3, QStringLiteral("砖")}, {4, QStringLiteral("MU10")}, {5, QStringLiteral("块")},
                     {11, QStringLiteral("P1")}},
                    {{3, QStringLiteral("玻璃")}, {5, QStringLiteral("m2")}, {6, QStringLiteral("35")},
                     {11, QStringLiteral("P2")}}});
  MergeReviewMaterials(review, list, counter);
  // Three unit resources and the glass, which matched nothing and was added with the next code.
  ASSERT_EQ(list.Count(), 4);
  EXPECT_FALSE(list.At(0).IsPscl);
  EXPECT_TRUE(list.At(1).IsPscl);
  EXPECT_EQ(list.At(1).ZBBM, QStringLiteral("P1"));
  EXPECT_EQ(list.At(3).GLCLDM, QStringLiteral("000004"));
  EXPECT_TRUE(list.At(3).IsPscl);
  EXPECT_EQ(list.At(3).CLDJ, QStringLiteral("35"));
  // The key ends in a blank because the review price 35 went to CLDJ and the base price stayed
  // empty.
  EXPECT_EQ(list.KeyAt(3), QStringLiteral("玻璃 m2 "));

  // A review row whose tender code an earlier match already carries stops there.
  list.At(0).ZBBM = QStringLiteral("p1");
  // Cleared so that a mark found here afterwards could only come from the second merge.
  list.At(1).IsPscl = false;
  MergeReviewMaterials(review, list, counter);
  EXPECT_TRUE(list.At(0).IsPscl);
  EXPECT_FALSE(list.At(1).IsPscl);
  // "p1" matched "P1" regardless of case and was then replaced by the spelling of the review row.
  EXPECT_EQ(list.At(0).ZBBM, QStringLiteral("P1"));
}

TEST(CodeList, KeysAndLookups) {
  // 12.3456 becomes 12345, cut off and not rounded. An empty price leaves the number out, text
  // that is no number counts as 0, and -0.0004 gives 0 without a minus sign.
  const struct {
    const char* basePrice;
    const char* key;
  } keys[] = {{"12.3456", "a t 12345"}, {"7", "a t 7000"}, {"", "a t "}, {"-0.0004", "a t 0"}, {"x", "a t 0"}};
  for (const auto& k : keys) {
    TCLXX entry;
    entry.CLMC = QStringLiteral("a");
    entry.CLDW = QStringLiteral("t");
    entry.CLJJ = QString::fromUtf8(k.basePrice);
    EXPECT_EQ(SummaryKey(entry), QString::fromUtf8(k.key)) << k.basePrice;
  }
  SummaryList list;
  int counter = 1;
  HeadlessGrid units;
  FillGrid(units, {Resource("a", "t", "10"), Resource("a", "t", ""), Resource(" 水泥\u3000\t", "t", "1")});
  AddUnitResources(units, nullptr, list, counter);
  // Blanks and control characters go, an ideographic space stays: the key the unit writers build.
  EXPECT_EQ(list.IndexOfKey(QStringLiteral("水泥\u3000 t 1000")), 2);
  // 10.0001 finds the entry at 10 and 10.0002 does not, though both would give the key number
  // 10000: the lookup compares prices more finely than the key does. A price of 0 finds the entry
  // whose base price is empty, and letter case counts in name and unit.
  const struct {
    const char* name;
    const char* unit;
    const char* price;
    int index;
  } lookups[] = {{"a", "t", "10.0001", 0}, {"a", "t", "10.0002", -1}, {"a", "t", "0", 1}, {"a", "T", "10", -1},
                 {"A", "t", "10", -1}};
  for (const auto& l : lookups) {
    // Starts at a value no case expects, so the -1 of a miss must have been written by the lookup.
    int index = 7;
    EXPECT_EQ(FindSummaryEntry(QString::fromUtf8(l.name), QString::fromUtf8(l.unit), QString::fromUtf8(l.price), list,
                               index),
              l.index >= 0);
    EXPECT_EQ(index, l.index) << l.price;
  }
}

}  // namespace
}  // namespace qvjsjk
