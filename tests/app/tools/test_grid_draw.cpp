/*
 * Checks the drawing handlers that colour and number the rows of tree lists and grids. Most tests
 * fill a draw-info record as a view would, pass it to a handler and read back the colours or text
 * it set. Indicator cells are painted into a real image, because their handlers draw the cell
 * themselves. The fixture supplies one small tree of four records, and the global row colours are
 * replaced for the length of a test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTreeView>

#include "GuiTestUtil.h"
#include "app/tools/uDefine.h"
#include "app/tools/uGridDraw.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/DataSetModel.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

namespace {

using widgets::CellDrawInfo;
using widgets::IndicatorDrawInfo;

// Colours that differ from each other and from the defaults of the views.
class RowColours {
 public:
  // DataColor is global, so the old value is kept and put back by the destructor. The red parts 1
  // to 5 act as labels: a test can tell from the red value alone which entry was chosen.
  RowColours() : saved_(DataColor) {
    DataColor.DLColor.Background = rtl::RGB(1, 0, 0);
    DataColor.QDColor.Background = rtl::RGB(2, 0, 0);
    DataColor.DEColor.Background = rtl::RGB(3, 0, 0);
    DataColor.CLColor.Background = rtl::RGB(4, 0, 0);
    DataColor.FXColor.Background = rtl::RGB(5, 0, 0);
  }
  ~RowColours() { DataColor = saved_; }

 private:
  TDataColor saved_;
};

TEST(RowKindColor, ValuesChooseTheRowColours) {
  RowColours colours;
  // The second number is the expected red part. Values 1 to 4 pick QD, DE, CL and FX; 0 and -1
  // pick DL; 7 and -2 share CL with 3. Text that reads as a number works like the number, while
  // other text and a null value fall back to DL.
  const std::pair<QVariant, int> cases[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 1}, {-1, 1}, {7, 4},
                                            {-2, 4}, {QStringLiteral("2"), 3}, {QStringLiteral("x"), 1}, {QVariant(), 1}};
  for (const auto& [value, red] : cases) EXPECT_EQ(RowKindColor(value), QColor(red, 0, 0)) << value.toString().toStdString();
}

// A tree list gdList with the row-kind column gdListColorID and the stored background gdListgdBkColor.
class GridDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GUI();
    table_.AddFieldDef("DataID", db::FieldType::Text);
    table_.AddFieldDef("Parent", db::FieldType::Text);
    table_.AddFieldDef("Name", db::FieldType::Text);
    table_.AddFieldDef("ColorID", db::FieldType::Integer);
    table_.AddFieldDef("gdBkColor", db::FieldType::Text);
    table_.CreateDataSet();
    // Keys 00010001 and 00010002 hang under 0001, and "00000000" marks the top level. The last
    // field covers a named colour, a hex colour, an empty text and a text of blanks.
    const QVariantList rows[] = {{"0001", "00000000", "土建", 7, ""},
                                 {"00010001", "0001", "土方", -1, "clRed"},
                                 {"00010002", "0001", "回填", 2, "$00FF00"},
                                 {"0002", "00000000", "安装", 1, "  "}};
    for (const QVariantList& row : rows) {
      table_.Append();
      for (int i = 0; i < row.size(); ++i) table_.Fields(i).SetValue(row[i]);
      table_.Post();
    }
    // The object name matters: the handlers look for columns whose names begin with it, such as
    // gdListColorID.
    tree_.setObjectName("gdList");
    tree_.CreateColumn("gdListName", "名称", "Name", 120);
    colorId_ = tree_.CreateColumn("gdListColorID", "颜色", "ColorID", 40);
    // The row-kind colours apply only while this column carries tag 7; other tags leave cells as
    // they were.
    colorId_->SetTag(7);
    tree_.CreateColumn("gdListgdBkColor", "底色", "gdBkColor", 40);
    tree_.SetDataSet(&table_, "DataID", "Parent", "00000000");
    tree_.FullCollapse();
    table_.First();
  }

  QModelIndex IndexOf(const char* key) const { return tree_.FindNodeByKey(QString::fromLatin1(key)).Index(0); }
  // Starts with white and black, which no row colour uses, so a handler that changes nothing is
  // easy to recognise.
  CellDrawInfo Cell(const char* key, bool selected = false) const {
    CellDrawInfo info;
    info.index = IndexOf(key);
    info.background = Qt::white;
    info.textColor = Qt::black;
    info.selected = selected;
    return info;
  }

  // Declaration order is the construction order: the application object must exist before the
  // widgets, and the table is destroyed after the tree that shows it.
  guitest::GuiApp app_;
  RowColours colours_;
  db::MemTable table_;
  widgets::TreeList tree_;
  widgets::GridColumn* colorId_ = nullptr;
};

TEST_F(GridDrawTest, CellsTakeTheRowKindColourAndTheFocusedRowGreysWithoutFocus) {
  // This sets the focused node, not the keyboard focus. The row is therefore the current one in a
  // tree that lacks focus, which is the case that turns grey.
  tree_.SetFocusedNode(tree_.FindNodeByKey("0002"));
  CellDrawInfo other = Cell("0001");
  EXPECT_FALSE(DrawTreeListCellByColorID(tree_, other));
  EXPECT_EQ(other.background, QColor(4, 0, 0));  // 7: the material colour
  EXPECT_EQ(other.textColor, QColor(20, 69, 139));
  // Row 0002 has ColorID 1, which alone would give red 2, as the indent check below shows. The
  // grey replaces it.
  CellDrawInfo focused = Cell("0002");
  DrawTreeListCellByColorID(tree_, focused);
  EXPECT_EQ(focused.background, QColor(220, 220, 220));  // the tree list does not have the focus

  widgets::IndentDrawInfo indent;
  indent.index = IndexOf("0002");
  DrawTreeListIndentByColorID(tree_, indent);
  EXPECT_EQ(indent.background, QColor(2, 0, 0));  // indent cells are never grey
}

TEST_F(GridDrawTest, WithoutTheTaggedColumnTheColoursStay) {
  // Both conditions are needed: the right tag and a column name that matches the tree's object
  // name. The loop breaks the first, the renamed tree the second.
  for (int tag : {0, 6}) {
    colorId_->SetTag(tag);
    CellDrawInfo info = Cell("0001");
    DrawTreeListCellByColorID(tree_, info);
    EXPECT_EQ(info.background, QColor(Qt::white));
    EXPECT_EQ(info.textColor, QColor(Qt::black));
  }
  colorId_->SetTag(7);
  tree_.setObjectName("gdOther");  // the column is named after another grid
  CellDrawInfo info = Cell("0001");
  DrawTreeListCellByColorID(tree_, info);
  EXPECT_EQ(info.background, QColor(Qt::white));
}

TEST_F(GridDrawTest, StoredBackgroundsAndSelectedCells) {
  tree_.FullExpand();
  // "$00FF00" is read with blue in the high byte and red in the low one, and green in the middle.
  // Empty and blank texts leave the background white.
  const std::pair<const char*, QColor> cases[] = {{"00010001", QColor(255, 0, 0)},
                                                  {"00010002", QColor(0, 255, 0)},
                                                  {"0001", QColor(Qt::white)},  // empty
                                                  {"0002", QColor(Qt::white)}};  // blank
  for (const auto& [key, background] : cases) {
    CellDrawInfo info = Cell(key);
    DrawTreeListCellBkColor(tree_, info);
    EXPECT_EQ(info.background, background) << key;
  }
  // Selection wins over the stored clRed, so a selected row looks the same whatever background it
  // has stored.
  CellDrawInfo selected = Cell("00010001", true);
  DrawTreeListCellBkColor(tree_, selected);
  EXPECT_EQ(selected.background, rtl::ToQColor(rtl::clHotLight));
  EXPECT_EQ(selected.textColor, QColor(Qt::white));
}

// Paints an indicator cell into an image and gives back what the handler set.
IndicatorDrawInfo PaintIndicator(const std::function<bool(IndicatorDrawInfo&)>& draw, const QModelIndex& index,
                                 bool selected) {
  QImage image(40, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  IndicatorDrawInfo info;
  info.painter = &painter;
  info.rect = image.rect();
  info.index = index;
  info.selected = selected;
  info.background = QColor(200, 200, 200);
  info.textColor = Qt::black;
  // Returning true and setting done tell the view that the cell is finished and needs no default
  // painting.
  EXPECT_TRUE(draw(info));
  EXPECT_TRUE(info.done);
  // Painting has to end before the image is read. The pixel at (1, 1) lies near the corner, where
  // the fill shows and the number should not reach.
  painter.end();
  // The handler paints the cell itself: its background fills the image.
  EXPECT_EQ(image.pixelColor(1, 1), info.background);
  return info;
}

TEST_F(GridDrawTest, TreeIndicatorNumbersEveryNodeCollapsedOrNot) {
  const auto draw = [this](IndicatorDrawInfo& info) { return DrawTreeListIndicator(tree_, info); };
  EXPECT_EQ(PaintIndicator(draw, IndexOf("0001"), false).text, "1");
  // The two children of the collapsed first node still count.
  const IndicatorDrawInfo second = PaintIndicator(draw, IndexOf("0002"), true);
  EXPECT_EQ(second.text, "4");
  EXPECT_EQ(second.background, QColor(0, 0, 255));
  EXPECT_EQ(second.textColor, QColor(Qt::white));
  EXPECT_EQ(PaintIndicator(draw, QModelIndex(), false).text, "");  // the corner
}

TEST_F(GridDrawTest, GridIndicatorNumbersRecordsAndFocusingSelectsOneRow) {
  widgets::GridView grid;
  grid.CreateColumn("gdViewName", "名称", "Name", 120);
  grid.SetDataSet(&table_);
  const auto draw = [&](IndicatorDrawInfo& info) { return DrawGridIndicator(grid, info); };
  // The number is the row index plus one, and an invalid index, used for the corner, gives no text
  // but is still painted.
  EXPECT_EQ(PaintIndicator(draw, grid.Model()->index(0, 0), false).text, "1");
  EXPECT_EQ(PaintIndicator(draw, grid.Model()->index(2, 0), false).text, "3");
  EXPECT_EQ(PaintIndicator(draw, QModelIndex(), false).text, "");

  widgets::ViewOptions options = grid.Options();
  // Several rows can be selected only after this option is set. Two rows are then selected on
  // purpose, to show that focusing row 3 drops them and leaves that row alone.
  options.multiSelect = true;
  grid.SetOptions(options);
  grid.SelectRows({0, 1});
  FocusGridRowIndex(grid, 3);
  EXPECT_EQ(grid.FocusedRow(), 3);
  EXPECT_EQ(grid.SelectedRows(), QList<int>{3});
  // The dataset moves along with the grid focus: row 3 is the fourth record.
  EXPECT_EQ(table_.FieldByName("Name").AsString(), "安装");
}

}  // namespace
