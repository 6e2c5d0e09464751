/*
 * Checks GridRowView, the adapter through which the row-deleting functions reach a grid: its
 * selected rows, its open editor and its paint updates. The tests run the soft delete on a shown
 * grid and use the dataset's AfterPost event to look at the state in the middle of the work. That
 * is the only moment when suspended painting and the wait cursor can be seen, since both are
 * undone before the call returns.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QTableView>
#include <vector>

#include "GuiTestUtil.h"
#include "app/tools/uGridRowView.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/GridView.h"

namespace {

// Four live rows a..d shown in a grid that selects several rows.
class GridRowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GUI();
    rows_.AddFieldDef("GUIDA", db::FieldType::Text);
    rows_.AddFieldDef("Name", db::FieldType::Text);
    rows_.AddFieldDef("IsDel", db::FieldType::Integer);
    rows_.CreateDataSet();
    for (const char* key : {"a", "b", "c", "d"}) {
      rows_.Append();
      rows_.FieldByName("GUIDA").SetValue(QString::fromLatin1(key));
      rows_.FieldByName("Name").SetValue(QStringLiteral("名称") + QString::fromLatin1(key));
      // A value of 0 passes the filter " IsDel >= 0" that the delete sets, so only rows marked
      // with a negative value drop out of view.
      rows_.FieldByName("IsDel").SetValue(0);
      rows_.Post();
    }
    rows_.First();
    grid_.CreateColumn("colName", "名称", "Name", 120);
    grid_.CreateColumn("colKey", "键", "GUIDA", 60);
    widgets::ViewOptions options = grid_.Options();
    options.multiSelect = true;
    grid_.SetOptions(options);
    grid_.SetDataSet(&rows_);
    grid_.resize(400, 300);
    // The grid is shown because one test opens a cell editor in it.
    grid_.show();
  }
  // Keys of the rows the dataset shows.
  QStringList LiveKeys() {
    QStringList keys;
    for (int row = 0; row < rows_.RecordCount(); ++row) keys << rows_.RowValue(row, rows_.FieldIndex("GUIDA")).toString();
    return keys;
  }

  guitest::GuiApp app_;
  // The table is declared before the grid, so the grid is destroyed first and never outlives its
  // data.
  db::MemTable rows_;
  widgets::GridView grid_;
};

TEST_F(GridRowViewTest, SelectedRowsOfTheGridAreDeletedSoftlyWhileItsUpdatesWait) {
  GridRowView view(grid_);
  // Rows 0 and 2 are a and c, which leaves b and d.
  grid_.SelectRows({0, 2});
  EXPECT_EQ(view.SelectedRows(), (QList<int>{0, 2}));

  QList<bool> paintingDuringPosts;
  // Each marked row is posted once, so two entries are expected, both false because the updates
  // stay off through the whole batch.
  rows_.AfterPost = [&](db::DataSet&) { paintingDuringPosts << grid_.updatesEnabled(); };
  SoftDeleteSelectedRows(rows_, &view);

  EXPECT_EQ(LiveKeys(), (QStringList{"b", "d"}));
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0");
  EXPECT_EQ(grid_.RowCount(), 2);
  ASSERT_EQ(paintingDuringPosts.size(), 2);
  EXPECT_EQ(paintingDuringPosts, (QList<bool>{false, false}));
  EXPECT_TRUE(grid_.updatesEnabled());
}

TEST_F(GridRowViewTest, AnOpenEditorIsPostedBeforeRowsAreMarked) {
  GridRowView view(grid_);
  grid_.SetFocusedRow(1);
  const QModelIndex cell = grid_.CellIndex(1, grid_.ColumnByName("colName"));
  grid_.MainView()->setCurrentIndex(cell);
  grid_.MainView()->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(grid_.Delegate()->OpenEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText("改过的名称");

  // Posting carries the typed text from the editor into row 1 and ends the edit. Without this step
  // the text would still sit in the editor when rows are marked.
  EXPECT_TRUE(view.PostEditor());
  EXPECT_EQ(rows_.State(), db::DataSetState::Browse);
  EXPECT_EQ(rows_.RowValue(1, rows_.FieldIndex("Name")).toString(), "改过的名称");
}

// Begin and end calls are counted: after two begins the first end leaves painting off, and only
// the second turns it on.
TEST_F(GridRowViewTest, NestedUpdatesEndWithTheOutermost) {
  GridRowView view(grid_);
  view.BeginUpdate();
  view.BeginUpdate();
  EXPECT_FALSE(grid_.updatesEnabled());
  view.EndUpdate();
  EXPECT_FALSE(grid_.updatesEnabled());
  view.EndUpdate();
  EXPECT_TRUE(grid_.updatesEnabled());
}

TEST_F(GridRowViewTest, TheHourglassShowsWhileRowsAreDeleted) {
  // An override cursor left by earlier code would falsify the check at the end, so the test stops
  // at once if there is one.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  grid_.SelectRows({1});
  std::vector<Qt::CursorShape> during;
  GridRowView view(grid_);
  rows_.AfterPost = [&during](db::DataSet&) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // A missing override cursor is recorded as an arrow, so the comparison below fails cleanly
    // instead of reading through a null pointer.
    during.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
  };
  SoftDeleteSelectedBranch(rows_, nullptr, &view, false, {}, {});
  EXPECT_EQ(during, std::vector<Qt::CursorShape>{Qt::WaitCursor});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(LiveKeys(), (QStringList{"a", "c", "d"}));
}

}  // namespace
