/*
 * Checks that item models over a db::DataSet mirror its rows, fields, edits and cursor, for
 * DataSetModel as a flat table and DataSetTreeModel as a tree. Changes made on the dataset must
 * reach the model as fitting signals, while edits and sorting in the model go back through the
 * dataset. CursorLink ties a view's current index to the dataset's current record in both
 * directions. Record numbers start at 1 and model rows at 0, so the tests convert between them
 * throughout.
 */
#include "platform/widgets/DataSetModel.h"

#include "platform/widgets/CursorLink.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/db/DbError.h"
#include "WidgetsTestUtil.h"

#include <QTableView>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace widgets {
namespace {

using test::MakeTable;
using test::ModelSignals;

// The amounts are out of order on purpose of the tests: sorted by Money descending the SIDs run 3,
// 1, 4, 2, and a filter on Money above 400 drops just SID 2.
std::unique_ptr<db::MemTable> Bills() {
  return MakeTable({"SID:i", "Code", "Name", "Money:f"}, {{1, "010101", "土方开挖", 1200.5},
                                                          {2, "010102", "回填", 0.0},
                                                          {3, "010201", "桩基", 88000.0},
                                                          {4, "010301", "砌筑", 450.0}});
}

QString Cell(const QAbstractItemModel& m, int row, int column) { return m.index(row, column).data().toString(); }

TEST(DataSetModel, ShowsRowsAndFieldsOfTheDataSet) {
  auto table = Bills();
  DataSetModel model(table.get());
  ASSERT_EQ(model.rowCount(), 4);
  ASSERT_EQ(model.columnCount(), 4);
  EXPECT_EQ(Cell(model, 2, 2), "桩基");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Code");
  EXPECT_EQ(model.index(0, 3).data(Qt::EditRole).toDouble(), 1200.5);

  // Each entry names the field of one column, and an empty entry makes a column that stays blank
  // and cannot be edited.
  model.SetColumnFields({"Name", "", "Money"});
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(Cell(model, 0, 0), "土方开挖");
  EXPECT_FALSE(model.index(0, 1).data().isValid());  // a column with no field
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  // The field is found without regard to case, and its position counts the blank column as well.
  EXPECT_EQ(model.ColumnOfField("money"), 2);
}

// A model (and its view) may outlive its dataset: it empties itself and never touches the dataset again.
TEST(DataSetModel, OutlivesItsDataSet) {
  auto table = Bills();
  DataSetModel model(table.get());
  DataSetTreeModel tree;
  tree.SetTreeFields("SID", "Code", "");
  tree.SetDataSet(table.get());
  QTableView view;
  view.setModel(&model);
  ASSERT_EQ(model.rowCount(), 4);
  // The dataset goes while two models and a view still refer to it; the calls below would reach
  // freed memory if a model kept its pointer.
  table.reset();
  EXPECT_EQ(model.DataSet(), nullptr);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(tree.rowCount(), 0);
  model.SetDataSet(nullptr);  // nothing left to let go of
}

TEST(DataSetModel, FollowsInsertsDeletesAndEditsRowByRow) {
  auto table = Bills();
  DataSetModel model(table.get());
  // Attached after the model is filled, so the counts cover only what the dataset does from here
  // on.
  ModelSignals heard(model);

  // Record 2 is model row 1. The inserted record takes that row and pushes 回填 down to row 2.
  table->SetRecNo(2);
  table->Insert();  // before row 1 (0-based)
  table->FieldByName("Name").SetValue("新增");
  table->Post();
  EXPECT_EQ(heard.inserts, 1);
  EXPECT_EQ(heard.resets, 0);
  ASSERT_EQ(model.rowCount(), 5);
  EXPECT_EQ(Cell(model, 1, 2), "新增");
  EXPECT_EQ(model.CursorRow(), 1);

  table->Edit();
  table->FieldByName("Money").SetValue(9.5);
  // The number of change signals per edit is left open; at least one must come before the record
  // is posted.
  EXPECT_GE(heard.changes, 1);
  EXPECT_EQ(model.index(1, 3).data(Qt::EditRole).toDouble(), 9.5);
  table->Post();

  // Record 3 is 回填 after the insert, so its removal brings 桩基 up to row 2.
  table->SetRecNo(3);
  table->Delete();
  EXPECT_EQ(heard.removes, 1);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(Cell(model, 2, 2), "桩基");
  // A reset would also give the right rows, but it makes views drop their selection and current
  // index.
  EXPECT_EQ(heard.resets, 0);
}

TEST(DataSetModel, FilterSortAndDisabledControlsResetOnce) {
  auto table = Bills();
  DataSetModel model(table.get());
  ModelSignals heard(model);

  table->SetFilter("Money > 400");
  // Setting the filter text while filtering is off changes no rows, so the two calls together
  // account for one reset.
  table->SetFiltered(true);
  EXPECT_EQ(heard.resets, 1);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(Cell(model, 2, 2), "砌筑");

  table->SetIndexFieldNames("Money DESC");
  EXPECT_EQ(heard.resets, 2);
  EXPECT_EQ(Cell(model, 0, 2), "桩基");

  const int before = heard.Total();
  table->DisableControls();
  for (int i = 0; i < 20; ++i) {
    table->Append();
    table->FieldByName("Money").SetValue(1000.0 + i);
    table->Post();
  }
  table->Delete();
  EXPECT_EQ(heard.Total(), before) << "nothing reaches the views while controls are disabled";
  // Twenty appends and a delete reach the views as this one reset. The filtered table then has 3 +
  // 20 - 1 = 22 rows.
  table->EnableControls();
  EXPECT_EQ(heard.resets, 3);
  EXPECT_EQ(heard.Total(), before + 1);
  EXPECT_EQ(model.rowCount(), table->RecordCount());
  EXPECT_EQ(model.CursorRow(), table->RecNo() - 1);
}

TEST(DataSetModel, CursorFollowsTheDataSetAndTheViewMovesTheDataSet) {
  auto table = Bills();
  DataSetModel model(table.get());
  QTableView view;
  view.setModel(&model);
  CursorLink* link = new CursorLink(view, model);
  (void)link;

  // First the direction from dataset to view: record 3 has to become current and selected as row
  // 2.
  table->SetRecNo(3);
  EXPECT_EQ(view.currentIndex().row(), 2);
  EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));

  // Now the other direction: choosing row 0 in the view moves the dataset to record 1.
  view.setCurrentIndex(model.index(0, 1));
  EXPECT_EQ(table->RecNo(), 1);

  table->Last();
  table->Delete();  // the cursor moves up
  EXPECT_EQ(view.currentIndex().row(), 2);
  table->SetRecNo(2);
  table->Delete();  // the next row comes under the cursor at the same position
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(view.currentIndex().row(), 1);
  // The row number is 1 before and after the delete, so the index alone would not prove anything;
  // the name shows that the view is on the record that moved up.
  EXPECT_EQ(model.index(view.currentIndex().row(), 2).data().toString(), table->FieldByName("Name").AsString());

  table->SetFilter("Code = '010101'");
  table->SetFiltered(true);
  EXPECT_EQ(view.currentIndex().row(), 0);
  // Filtering is already on, so the new text takes effect at once. With no record left the view
  // must have no current index.
  table->SetFilter("Code = 'none'");
  EXPECT_FALSE(view.currentIndex().isValid());
}

// Another row under the cursor, by inserts, deletes, cancels, filters and sorts: the views end on the
// dataset's current row and hear of it once.
struct CursorCase {
  // One scenario for CheckCursorCases: prepare brings the dataset to its starting point
  // unobserved, act is the step whose signals are counted, and what labels a failure.
  const char* what;
  std::function<void(db::DataSet&)> prepare;
  std::function<void(db::DataSet&)> act;
};

const std::vector<CursorCase>& CursorCases() {
  // Built on the first call and shared by the table and tree tests. The functions keep no state
  // and work only on the dataset handed to them, so the cases can be repeated.
  static const std::vector<CursorCase> cases = {
      {"insert before a middle row", [](db::DataSet& t) { t.SetRecNo(2); }, [](db::DataSet& t) { t.Insert(); }},
      {"insert before the first row", [](db::DataSet& t) { t.First(); }, [](db::DataSet& t) { t.Insert(); }},
      {"append", [](db::DataSet& t) { t.SetRecNo(2); }, [](db::DataSet& t) { t.Append(); }},
      {"delete a middle row", [](db::DataSet& t) { t.SetRecNo(2); }, [](db::DataSet& t) { t.Delete(); }},
      {"delete the last row", [](db::DataSet& t) { t.Last(); }, [](db::DataSet& t) { t.Delete(); }},
      {"delete the only row",
       [](db::DataSet& t) {
         // The filter leaves a single record, so the delete empties the dataset and leads to the
         // branch for record number 0.
         t.SetFilter("Code = '0102'");
         t.SetFiltered(true);
       },
       [](db::DataSet& t) { t.Delete(); }},
      {"cancel an insert",
       [](db::DataSet& t) {
         t.SetRecNo(3);
         t.Insert();
       },
       [](db::DataSet& t) { t.Cancel(); }},
      {"cancel an append", [](db::DataSet& t) { t.Append(); }, [](db::DataSet& t) { t.Cancel(); }},
      {"a posted row leaves the filter",
       [](db::DataSet& t) {
         // Of the amounts 1200.5, 0, 88000 and 450 three pass the filter. Record 2 is then 0102,
         // whose new amount of 50 no longer passes once it is posted.
         t.SetFilter("Money > 100");
         t.SetFiltered(true);
         t.SetRecNo(2);
         t.Edit();
         t.FieldByName("Money").SetValue(50.0);
       },
       [](db::DataSet& t) { t.Post(); }},
      {"the last row leaves the filter on post",
       [](db::DataSet& t) {
         t.SetFilter("Money > 100");
         t.SetFiltered(true);
         // The last record passing the filter is 02 with 450. No record follows it, so the cursor
         // can only end on an earlier one.
         t.Last();
         t.Edit();
         t.FieldByName("Money").SetValue(50.0);
       },
       [](db::DataSet& t) { t.Post(); }},
      {"a move", [](db::DataSet& t) { t.First(); }, [](db::DataSet& t) { t.SetRecNo(3); }},
      {"a sort that moves the current row", [](db::DataSet& t) { t.First(); },
       [](db::DataSet& t) { t.SetIndexFieldNames("Money DESC"); }},
  };
  return cases;
}

// Two top rows, the first with two children. In the tree 0102 is row 1 below 01 but row 2 of the
// dataset, so mixing up the two numberings is noticed.
std::unique_ptr<db::MemTable> Levels() {
  return MakeTable({"Code", "Parent", "Name", "Money:f"}, {{"01", "", "土建", 1200.5},
                                                           {"0101", "01", "土方", 0.0},
                                                           {"0102", "01", "桩基", 88000.0},
                                                           {"02", "", "安装", 450.0}});
}

// Runs every case with a fresh table, model and view from the given factories, so that flat and
// tree models are held to the same rules.
void CheckCursorCases(const std::function<std::unique_ptr<DataSetModelBase>()>& makeModel,
                      const std::function<std::unique_ptr<QAbstractItemView>()>& makeView) {
  for (const CursorCase& c : CursorCases()) {
    SCOPED_TRACE(c.what);
    // Locals die in reverse order: the view goes before its model, and the model before its table.
    auto table = Levels();
    auto model = makeModel();
    model->SetDataSet(table.get());
    auto view = makeView();
    view->setModel(model.get());
    new CursorLink(*view, *model);
    // Runs before the counter is connected, so cursor moves made while preparing are not counted.
    c.prepare(*table);
    int told = 0;
    // The listener goes before the model and takes the connection along: a model that signals while
    // it dies finds no slot writing into this frame.
    QObject listener;
    QObject::connect(model.get(), &DataSetModelBase::CursorMoved, &listener, [&] { ++told; });

    c.act(*table);

    // One step may both change rows and move the cursor, yet listeners are to hear of it a single
    // time.
    EXPECT_EQ(told, 1);
    // Holds for an empty dataset too: record number 0 gives cursor row -1.
    EXPECT_EQ(model->CursorRow(), table->RecNo() - 1);
    const QModelIndex current = view->currentIndex();
    if (table->RecNo() == 0) {
      EXPECT_FALSE(current.isValid());
      continue;
    }
    ASSERT_TRUE(current.isValid());
    // A tree index counts its row below the parent, so it is translated to a dataset row before
    // comparing.
    EXPECT_EQ(model->DataSetRow(current), table->RecNo() - 1);
    // Position alone could match with a stale index; the bookmark ties the current index to the
    // dataset's actual record.
    EXPECT_EQ(current.data(BookmarkRole).value<db::Bookmark>(), table->GetBookmark());
    EXPECT_TRUE(view->selectionModel()->isRowSelected(current.row(), current.parent()));
  }
}

TEST(DataSetModel, ViewsFollowAnotherRowUnderTheCursorOnce) {
  CheckCursorCases([] { return std::make_unique<DataSetModel>(); },
                   [] { return std::make_unique<QTableView>(); });
}

TEST(DataSetTreeModel, ViewsFollowAnotherRowUnderTheCursorOnce) {
  CheckCursorCases(
      [] {
        auto model = std::make_unique<DataSetTreeModel>();
        model->SetTreeFields("Code", "Parent", "");
        return model;
      },
      [] { return std::make_unique<QTreeView>(); });
}

TEST(DataSetModel, EditsGoThroughTheFieldAndStayOpenUntilTheRowIsLeft) {
  auto table = Bills();
  QStringList setTexts;
  // Doubling the number makes it visible that text typed in the model passes through the field's
  // own handler: "10" has to be stored as 20.
  table->FieldByName("Money").OnSetText = [&](db::Field& f, const QString& text) {
    setTexts << text;
    f.SetAsFloat(text.toDouble() * 2);
  };
  DataSetModel model(table.get());
  // The dataset is still on record 1, so setData first has to move it to the record of the edited
  // row.
  ASSERT_TRUE(model.setData(model.index(1, 3), QStringLiteral("10")));
  EXPECT_EQ(setTexts, QStringList{"10"});
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(table->State(), db::DataSetState::Edit) << "the row stays in edit state";
  EXPECT_EQ(model.index(1, 3).data(Qt::EditRole).toDouble(), 20.0);

  // Editing another row posts the first.
  ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("桩基础")));
  EXPECT_EQ(table->RecNo(), 3);
  // Going back to the first edited record shows that its value was kept when the edit moved on to
  // another row.
  table->SetRecNo(2);
  EXPECT_EQ(table->FieldByName("Money").AsFloat(), 20.0);

  // A refused value is reported, not thrown, and changes nothing.
  table->FieldByName("Name").OnValidate = [](db::Field& f) {
    if (f.AsString().isEmpty()) throw db::DbError(QStringLiteral("名称不能为空"));
  };
  QStringList errors;
  QObject::connect(&model, &DataSetModelBase::EditFailed, [&](const QString& m) { errors << m; });
  // The validator's exception must not escape into the view calling setData. It becomes a false
  // result and one EditFailed signal, and the old name stays.
  EXPECT_FALSE(model.setData(model.index(0, 2), QString()));
  EXPECT_EQ(errors, QStringList{"名称不能为空"});
  EXPECT_EQ(Cell(model, 0, 2), "土方开挖");

  table->FieldByName("Code").SetReadOnly(true);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST(DataSetModel, ARowThatCannotBePostedKeepsTheCursor) {
  auto table = Bills();
  // An exception from BeforePost stops the post, so the record remains in edit and the cursor may
  // not leave it.
  table->BeforePost = [](db::DataSet& ds) {
    if (ds.FieldByName("Name").AsString() == "坏") throw db::DbError(QStringLiteral("不能保存"));
  };
  DataSetModel model(table.get());
  QTableView view;
  view.setModel(&model);
  new CursorLink(view, model);
  QStringList errors;
  QObject::connect(&model, &DataSetModelBase::EditFailed, [&](const QString& m) { errors << m; });

  // Accepted for now, because the check runs only when the record is posted.
  ASSERT_TRUE(model.setData(model.index(0, 2), QStringLiteral("坏")));
  // Leaving the row forces the post, which fails. The dataset stays on record 1, and the view,
  // already told to go to row 3, has to be brought back.
  view.setCurrentIndex(model.index(3, 0));
  EXPECT_EQ(table->RecNo(), 1);
  EXPECT_EQ(view.currentIndex().row(), 0) << "the view goes back to the row being edited";
  EXPECT_EQ(errors, QStringList{"不能保存"});
}

TEST(DataSetModel, SortsThroughTheDataSet) {
  auto table = Bills();
  DataSetModel model(table.get());
  // Column 3 shows Money, so the request becomes the dataset's own sort order and the model's rows
  // follow from there.
  model.sort(3, Qt::DescendingOrder);
  EXPECT_EQ(table->IndexFieldNames(), "Money DESC");
  EXPECT_EQ(Cell(model, 0, 2), "桩基");
  EXPECT_EQ(Cell(model, 3, 2), "回填");
}

}  // namespace
}  // namespace widgets
