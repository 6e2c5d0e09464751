// The sheets' cell rules as tables of row values: which cells open for editing, how number texts
// read, which figures stand out, the styles' colours, and row numbers that count collapsed rows.
#include "app/progress/uProgreCellRules.h"
#include "app/progress/uProgreRowRules.h"
#include "app/tools/uGridDraw.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace progress_test {
namespace {

using namespace progress;
using TValues = QHash<QString, QVariant>;

// Turns a table of values into the row reader that the rules expect. The values are captured by
// copy, so the reader outlives a temporary table. A field not listed reads as an invalid QVariant,
// which is why the cases name only the fields that matter.
TRowValue Row(const TValues& values) {
  return [values](const QString& field) { return values.value(field); };
}

// The rules are plain functions, but the number format is a global. It is set to its defaults for
// the test and put back afterwards, so neither a changed format nor the order of the tests can
// alter the results.
class CellRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RadixFormat;
    RadixFormat = TRadixFormat{};
  }
  void TearDown() override { RadixFormat = saved_; }
  TRadixFormat saved_;
};

// Each case is one row with the fields that must open and those that must stay shut; a field in
// neither list is not checked. A lock shuts its own side only: with SBLock set, SBL and SBBL close
// while SDL and SDBL stay open.
TEST_F(CellRulesTest, EditRulesFollowTheRowKindLocksAndCalculationType) {
  struct TCase {
    const char* name;
    TSheetGrid grid;
    TValues row;
    QStringList editable;
    QStringList shut;
  } cases[] = {
      {"item", TSheetGrid::Items, {{"ProID", 1}}, {"SBL", "SBBL", "SDL", "SDBL"}, {"SBMoney", "SDHJ", "LJL", "Code", "Remarks"}},
      {"item locked on the declared side", TSheetGrid::Items, {{"ProID", 1}, {"SBLock", 1}}, {"SDL", "SDBL"}, {"SBL", "SBBL"}},
      {"section of the items", TSheetGrid::Items, {{"ProID", 0}}, {}, {"SBL", "SDBL"}},
      {"unit-price without quantity", TSheetGrid::UnitPrice, {{"ProID", 1}, {"IsType", 0}, {"YSHTGCL", 0}}, {"SBBL", "SDBL"},
       {"SBL", "SDL", "SBMoney"}},
      {"unit-price with quantity", TSheetGrid::UnitPrice, {{"ProID", 1}, {"IsType", 1}}, {"SBL", "SDL"}, {"SDHJ"}},
      {"安全文明施工 row itself", TSheetGrid::LumpSum, {{"ProID", 1}, {"Name", "安全文明施工费"}, {"SB_JSGSType", kManualCalc}},
       {"SB_JSGSType"}, {"SBL", "SDL", "SBBL", "SDBL", "SBMoney", "SDHJ"}},
      {"its fee item, manual", TSheetGrid::LumpSum,
       {{"ProID", 0}, {"Name", "安全文明施工费"}, {"SB_JSGSType", kManualCalc}},
       {"SBBL", "SDBL", "SBMoney", "SDHJ", "SB_JSGSType"}, {"SBL", "SDL", "SB_FL"}},
      {"200201 fee item by formula", TSheetGrid::LumpSum, {{"ProID", 2}, {"FYLB", "20020101"}, {"SB_JSGSType", kFormulaCalc}},
       {"SB_FL", "SB_JSGSType"}, {"SBBL", "SBMoney"}},
      {"measure charged by rate, manual", TSheetGrid::LumpSum, {{"ProID", 1}, {"AFLJQ", 1}, {"SB_JSGSType", kManualCalc}},
       {"SBBL", "SBMoney", "SB_JSGSType"}, {"SBL", "SB_FL"}},
      {"measure charged by rate, formula", TSheetGrid::LumpSum, {{"ProID", 1}, {"AFLJQ", 1}, {"SB_JSGSType", kFormulaCalc}},
       {"SB_FL"}, {"SBBL", "SBMoney"}},
      {"measure by quantity", TSheetGrid::LumpSum, {{"ProID", 1}, {"SB_JSGSType", kManualCalc}}, {"SBL", "SBBL", "SDL"},
       {"SBMoney", "SB_JSGSType", "SB_JSGS"}},
      {"locked measure", TSheetGrid::LumpSum, {{"ProID", 1}, {"SDLock", 1}, {"SB_JSGSType", kFormulaCalc}}, {"SBBL"},
       {"SB_FL", "SDBL"}},
      {"other item without contract quantity", TSheetGrid::OtherItems, {{"ProID", 1}, {"YSHTGCL", 0}},
       {"SBMoney", "SDHJ", "SBBL", "Remarks"}, {"SBL", "SDL", "LJL"}},
      {"other item with contract quantity", TSheetGrid::OtherItems, {{"ProID", 1}, {"YSHTGCL", 3}}, {"SBL", "SDL"},
       {"SBMoney", "SDHJ"}},
      {"resources", TSheetGrid::Resources, {{"ProID", 3}}, {"Remarks"}, {"SBL", "SDL"}},
  };
  // Some cases differ in a single value. A lump-sum measure charged by rate opens SBBL and SBMoney
  // when calculated by hand, but SB_FL when calculated by formula. The unit-price row with IsType
  // 1 names no quantity at all, so there it is the type that opens SBL and SDL.
  for (const TCase& c : cases) {
    for (const QString& field : c.editable) EXPECT_TRUE(CellEditable(c.grid, field, Row(c.row))) << c.name << " " << field.toStdString();
    for (const QString& field : c.shut) EXPECT_FALSE(CellEditable(c.grid, field, Row(c.row))) << c.name << " " << field.toStdString();
  }
  // The same row and field as in the first case, where the cell opens; the last argument alone
  // shuts it.
  EXPECT_FALSE(CellEditable(TSheetGrid::Items, "SBL", Row({{"ProID", 1}}), true)) << "while the items roll up";
}

// The text goes in already formatted, and the rule decides whether it is shown, blanked or given a
// percent sign. Which zeros vanish depends on the sheet: SBMoney in the items shows blank, while
// FYMoney in the outside-contract sheet keeps its "0".
TEST_F(CellRulesTest, NumberTextsShowNothingForZeroAndRatesWithPercent) {
  struct TCase {
    TSheetGrid grid;
    const char* field;
    const char* text;
    TValues row;
    const char* shown;
  } cases[] = {
      {TSheetGrid::Items, "SBBL", "12.5", {}, "12.5%"},
      {TSheetGrid::Items, "SBBL", "0", {}, ""},
      {TSheetGrid::Items, "SBMoney", "0", {}, ""},
      {TSheetGrid::Items, "SBMoney", "1420", {}, "1420"},
      {TSheetGrid::Items, "Name", "0", {}, "0"},
      {TSheetGrid::LumpSum, "SB_FL", "2.5", {}, "2.5%"},
      {TSheetGrid::LumpSum, "SBL", "3", {{"AFLJQ", 1}}, ""},
      {TSheetGrid::LumpSum, "SBL", "3", {{"FYLB", "20020102"}}, ""},
      {TSheetGrid::LumpSum, "SDL", "3", {}, "3"},
      {TSheetGrid::LumpSum, "SB_JSGSType", "手工录入", {{"ProID", 0}}, ""},
      {TSheetGrid::LumpSum, "SB_JSGSType", "手工录入", {{"ProID", 1}}, "手工录入"},
      {TSheetGrid::Outside, "SDBL", "50", {}, "50%"},
      {TSheetGrid::Outside, "SBBL", "40", {}, "40%"},
      {TSheetGrid::Outside, "SBBL", "0", {}, ""},
      {TSheetGrid::Outside, "FYMoney", "0", {}, "0"},
      {TSheetGrid::PaymentRecords, "HTYKMoney", "0", {}, ""},
      {TSheetGrid::Summary, "HTMoney", "0.00", {}, ""},
  };
  // "0.00" in the summary is blanked like "0", so zero is judged by value and not by spelling, and
  // a "0" in the name column stays because that column holds no figure. A lump-sum quantity of 3
  // disappears when the row is charged by rate.
  for (const TCase& c : cases)
    EXPECT_EQ(CellDisplayText(c.grid, c.field, c.text, Row(c.row)), QString::fromUtf8(c.shown)) << c.field << " " << c.text;
}

TEST_F(CellRulesTest, MarkedFiguresAreBoldLockedOnesSilverOverrunsRed) {
  const QColor silver(192, 192, 192);
  // The tags say which figure of a side is marked: 0 marks the declared quantity, 2 the approved
  // amount. The lock is on the declared side, so SBL is both bold and silver.
  const TValues byQuantity{{"SBBLTag", 0}, {"SDBLTag", 2}, {"SBLock", 1}};
  EXPECT_TRUE(CellEmphasis(TSheetGrid::LumpSum, "SBL", Row(byQuantity)).bold);
  EXPECT_EQ(CellEmphasis(TSheetGrid::LumpSum, "SBL", Row(byQuantity)).font, silver);
  EXPECT_TRUE(CellEmphasis(TSheetGrid::LumpSum, "SDHJ", Row(byQuantity)).bold);
  // The same tag 2 that marks SDHJ in the lump-sum sheet has no effect on it here.
  EXPECT_FALSE(CellEmphasis(TSheetGrid::Items, "SDHJ", Row(byQuantity)).bold) << "the items mark no amounts";
  EXPECT_FALSE(CellEmphasis(TSheetGrid::Resources, "SBL", Row(byQuantity)).bold);
  // Cumulative over the contract: red in all four bill sheets; a negative one is not.
  for (TSheetGrid grid : {TSheetGrid::Items, TSheetGrid::UnitPrice, TSheetGrid::LumpSum, TSheetGrid::OtherItems}) {
    // 120 against a contract quantity of 100 turns red. For -5 the font colour is invalid, which
    // means the rule sets none and the grid's own colour stays.
    EXPECT_EQ(CellEmphasis(grid, "LJL", Row({{"LJL", "120"}, {"YSHTGCL", "100"}})).font, QColor(Qt::red));
    EXPECT_FALSE(CellEmphasis(grid, "LJL", Row({{"LJL", "-5"}, {"YSHTGCL", "100"}})).font.isValid());
  }
  // Amounts must be compared as numbers: as texts, "10" sorts before "5" and the overrun would be
  // missed.
  EXPECT_EQ(CellEmphasis(TSheetGrid::OtherItems, "LJMoney", Row({{"LJMoney", "10"}, {"YSHTHJ", "5"}, {"ProID", 1}})).font,
            QColor(Qt::red));
  EXPECT_EQ(ContentBackground(), QColor(231, 255, 255));
  EXPECT_EQ(ContentText(), QColor(20, 69, 139));
  EXPECT_EQ(BackBackground(), QColor(222, 232, 245));
}

// A collapsed node's children still take up numbers, so a row keeps its number whether the nodes
// above it are open or shut.
TEST_F(CellRulesTest, RowNumbersCountTheRowsInsideCollapsedNodes) {
  db::MemTable rows;
  for (const char* field : {"DataID", "Parent", "Name"}) rows.AddFieldDef(field, db::FieldType::Text);
  rows.CreateDataSet();
  // Five rows: a node with three children, then a second top node. "00000000" is the parent key
  // that marks a top row, the same value that is given to the tree as its root.
  for (const auto& [key, parent] : {std::pair{"0001", "00000000"}, std::pair{"00010001", "0001"}, std::pair{"00010002", "0001"},
                                    std::pair{"00010003", "0001"}, std::pair{"0002", "00000000"}}) {
    rows.Append();
    rows.FieldByName("DataID").SetAsString(key);
    rows.FieldByName("Parent").SetAsString(parent);
    rows.Post();
  }
  widgets::TreeList tree;
  tree.CreateColumn("gdName", "名称", "Name", 100);
  tree.SetDataSet(&rows, "DataID", "Parent", "00000000");
  // Leaves two visible rows, so numbering by visible position would give the last one 2.
  tree.FullCollapse();
  QImage image(40, 20, QImage::Format_RGB32);
  // The indicator needs something to draw on. The painter is declared after the image and so ends
  // before the image is destroyed, as Qt requires.
  QPainter painter(&image);
  widgets::IndicatorDrawInfo info;
  info.painter = &painter;
  info.rect = image.rect();
  info.index = tree.FindNodeByKey("0002").Index(0);
  EXPECT_TRUE(DrawTreeListIndicator(tree, info));
  // 1 for the first node, 3 for its hidden children, 1 for the row itself: 5.
  EXPECT_EQ(info.text, "5") << "the second visible row, after three collapsed ones";
}

}  // namespace
}  // namespace progress_test
