// Rows of a grid view grouped by a column: sorted by it, a header above each run with the caption,
// the value and the count, in every part of the grid, following edits, filters and sorting.
#include "platform/widgets/GridView.h"

#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/DataSetModel.h"
#include "WidgetsTestUtil.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace widgets {
namespace {

using test::MakeTable;

struct GroupedGrid {
  GroupedGrid() {
    table = MakeTable({"SID:i", "Code", "Name", "Unit", "Qty:f"}, {{1, "01", "挖土方", "m3", 10.0},
                                                                    {2, "02", "钢筋", "t", 2.5},
                                                                    {3, "03", "回填", "m3", 8.0},
                                                                    {4, "04", "措施费", "", 1.0},
                                                                    {5, "05", "型钢", "t", 0.5}});
    grid.resize(700, 400);
    grid.BeginUpdate();
    grid.CreateBand("项目", BandFixed::Left);
    grid.CreateBand("数量");
    code = grid.CreateColumn("colCode", "编码", "Code", 60, 0);
    name = grid.CreateColumn("colName", "名称", "Name", 120, 0);
    unit = grid.CreateColumn("colUnit", "单位", "Unit", 60, 1);
    qty = grid.CreateColumn("colQty", "工程量", "Qty", 80, 1);
    grid.SetRowHeight(22);
    grid.EndUpdate();
    grid.SetIndicatorVisible(true);
    grid.SetDataSet(table.get());
    grid.show();
  }
  ~GroupedGrid() { grid.SetDataSet(nullptr); }
  QStringList Codes() const {
    QStringList codes;
    for (int r = 0; r < grid.RowCount(); ++r) codes << grid.Value(r, "Code").toString();
    return codes;
  }
  QList<int> Heights(QTableView* view) const {
    QList<int> heights;
    for (int r = 0; r < grid.RowCount(); ++r) heights << view->verticalHeader()->sectionSize(r);
    return heights;
  }
  std::unique_ptr<db::MemTable> table;
  GridView grid;
  GridColumn *code, *name, *unit, *qty;
};

TEST(GridGrouping, RowsSortedByTheColumnWithAHeaderAboveEachRun) {
  GroupedGrid g;
  g.grid.SetGroupColumn(g.unit);
  EXPECT_EQ(g.grid.GroupColumn(), g.unit);
  EXPECT_EQ(g.table->IndexFieldNames(), "Unit");
  // Equal values keep their order.
  EXPECT_EQ(g.Codes(), (QStringList{"04", "01", "03", "02", "05"}));
  EXPECT_EQ(g.grid.GroupStarts(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(g.grid.GroupHeaderText(0), "单位: (空白) (1)");
  EXPECT_EQ(g.grid.GroupHeaderText(1), "单位: m3 (2)");
  EXPECT_EQ(g.grid.GroupHeaderText(3), "单位: t (2)");
  EXPECT_EQ(g.grid.GroupHeaderText(2), "");
  // The header takes a row's height in every part shown, so the parts stay level.
  EXPECT_FALSE(g.grid.RightView()->isVisible());
  for (QTableView* view : {g.grid.LeftView(), g.grid.MainView()})
    EXPECT_EQ(g.Heights(view), (QList<int>{44, 44, 22, 44, 22}));

  g.grid.SetGroupColumn(nullptr);
  EXPECT_TRUE(g.grid.GroupStarts().empty());
  EXPECT_EQ(g.table->IndexFieldNames(), "");
  EXPECT_EQ(g.Codes(), (QStringList{"01", "02", "03", "04", "05"}));
  EXPECT_EQ(g.Heights(g.grid.MainView()), (QList<int>{22, 22, 22, 22, 22}));
}

TEST(GridGrouping, TheClickedSortOrdersRowsInsideTheirGroups) {
  GroupedGrid g;
  g.grid.SortByColumn(g.qty, Qt::AscendingOrder);
  g.grid.SetGroupColumn(g.unit);
  EXPECT_EQ(g.table->IndexFieldNames(), "Unit;Qty");
  EXPECT_EQ(g.Codes(), (QStringList{"04", "03", "01", "05", "02"}));
  g.grid.SortByColumn(g.qty, Qt::DescendingOrder);
  EXPECT_EQ(g.table->IndexFieldNames(), "Unit;Qty DESC");
  EXPECT_EQ(g.Codes(), (QStringList{"04", "01", "03", "02", "05"}));
  // Without the grouping the clicked sort stays.
  g.grid.SetGroupColumn(nullptr);
  EXPECT_EQ(g.table->IndexFieldNames(), "Qty DESC");
}

TEST(GridGrouping, EditsFiltersAndNewRowsRegroup) {
  GroupedGrid g;
  g.grid.SetGroupColumn(g.unit);
  // A row whose value changes goes to its new group.
  ASSERT_TRUE(g.table->Locate("Code", "02"));
  g.table->Edit();
  g.table->FieldByName("Unit").SetAsString("m3");
  g.table->Post();
  EXPECT_EQ(g.grid.GroupStarts(), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(g.grid.GroupHeaderText(1), "单位: m3 (3)");
  EXPECT_EQ(g.grid.GroupHeaderText(4), "单位: t (1)");
  EXPECT_EQ(g.Heights(g.grid.MainView()), (QList<int>{44, 44, 22, 22, 44}));

  // Rows the column filter hides count in no group; a group without shown rows has no header.
  EXPECT_EQ(g.Codes(), (QStringList{"04", "01", "02", "03", "05"}));
  g.grid.SetColumnFilter(g.name, {"回填", "型钢"});
  EXPECT_EQ(g.grid.GroupStarts(), (std::vector<int>{3, 4}));
  EXPECT_EQ(g.grid.GroupHeaderText(3), "单位: m3 (1)");
  g.grid.ClearFilters();
  EXPECT_EQ(g.grid.GroupStarts(), (std::vector<int>{0, 1, 4}));

  g.table->Append();
  g.table->FieldByName("Code").SetAsString("06");
  g.table->FieldByName("Unit").SetAsString("kg");
  g.table->Post();
  EXPECT_EQ(g.grid.GroupHeaderText(1), "单位: kg (1)");
  EXPECT_EQ(g.grid.GroupStarts(), (std::vector<int>{0, 1, 2, 5}));
  // A layout change (row height) keeps the headers' room.
  g.grid.SetRowHeight(24);
  EXPECT_EQ(g.Heights(g.grid.MainView()), (QList<int>{48, 48, 48, 24, 24, 48}));
}

TEST(GridGrouping, HeadersArePaintedAndCellsAndEditorsSitBelowThem) {
  GroupedGrid g;
  g.grid.SetGroupColumn(g.unit);
  std::map<int, QRect> cellRects;
  g.grid.OnCustomDrawCell = [&](CellDrawInfo& info) {
    if (info.column == g.qty) cellRects[info.index.row()] = info.rect;
  };
  int indicatorTop1 = -1;
  g.grid.OnCustomDrawIndicatorCell = [&](IndicatorDrawInfo& info) {
    if (info.row == 1) indicatorTop1 = info.rect.top();
  };
  const QImage image = g.grid.grab().toImage();
  QTableView* main = g.grid.MainView();
  const int row1Top = main->rowViewportPosition(1);
  ASSERT_EQ(cellRects.count(1), 1u);
  EXPECT_EQ(cellRects[1].top(), row1Top + 22) << "content of a group's first row is below its header";
  EXPECT_EQ(cellRects[1].height(), cellRects[2].height()) << "with the room of a row for the header";
  EXPECT_EQ(cellRects[2].top(), main->rowViewportPosition(2));
  EXPECT_EQ(indicatorTop1, g.grid.LeftView()->rowViewportPosition(1) + 22);
  // The header strip is drawn across the scrolling part in the header colour.
  const QPoint strip = main->viewport()->mapTo(&g.grid, QPoint(main->viewport()->width() - 5, row1Top + 3));
  EXPECT_EQ(image.pixelColor(strip), g.grid.palette().color(QPalette::Button));

  // An editor opens in the content part of the cell.
  g.grid.SetFocusedRow(1);
  main->setFocus();
  main->edit(g.grid.CellIndex(1, g.qty));
  auto* editor = qobject_cast<QLineEdit*>(g.grid.Delegate()->OpenEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->geometry().top(), row1Top + 22);
  EXPECT_EQ(editor->geometry().height(), cellRects[1].height());
}

}  // namespace
}  // namespace widgets
