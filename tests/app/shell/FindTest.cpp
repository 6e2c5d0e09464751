/*
 * Drives a find bar made of a combo, an edit and four actions over a grid and a tree filled from
 * in-memory tables. Register makes a control the current one and offers its column captions in the
 * combo; the find action then searches the chosen column for the text in the edit, and the step
 * actions move the focus among the hits. Highlighting is checked by calling the control's cell
 * drawing handler directly, and messages land in a hook that records them. The last test builds a
 * whole window instead and checks that nothing in it is cut off.
 */
#include "app/shell/uFind.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include "LayoutCheck.h"
#include "tests/support/MemTableRows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using widgets::CellDrawInfo;
using widgets::TreeNode;

struct Message {
  QString text;
  int kind;
};

// Qty becomes a number field and every other name a text field, a difference the search depends
// on. Values are given in the order of the fields, and the rows can go in only after
// CreateDataSet.
std::unique_ptr<db::MemTable> Table(const QStringList& fields, const std::vector<QVariantList>& rows) {
  auto table = std::make_unique<db::MemTable>();
  for (const QString& field : fields)
    table->AddFieldDef(field, field == "Qty" ? db::FieldType::Float : db::FieldType::Text);
  table->CreateDataSet();
  testsupport::AppendRows(*table, rows);
  return table;
}

// A window's find bar over a grid of bill items and a tree of sheets.
class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      messages_.push_back({text, kind});
      return 1;
    });
    // The names are chosen for their hits: "ab" in any case is in rows 0, 2 and 3, "cd" in row 1
    // alone, and "土" in rows 2 and 4.
    items_ = Table({"Code", "Name", "Qty"}, {{"010101", "xABy", 12.0},
                                             {"010102", "cd", 3.0},
                                             {"010103", "土方AB", 1.0},
                                             {"010104", "ab", 12.5},
                                             {"010105", "混凝土", 0.0}});
    grid_ = std::make_unique<widgets::GridView>();
    grid_->setObjectName("gdItems");
    grid_->CreateColumn("gdItemsCode", "项目编码", "Code", 80);
    grid_->CreateColumn("gdItemsName", "项目名称", "Name", 120);
    grid_->CreateColumn("gdItemsQty", "工程量", "Qty", 60);
    grid_->SetDataSet(items_.get());

    // "土方" occurs in the names of 0101, 010101 and 0201, spread over both top branches and two
    // depths. The parent value 00000000 marks a top node.
    sheets_ = Table({"DataID", "Parent", "Name", "Code"}, {{"01", "00000000", "土建工程", "A"},
                                                           {"0101", "01", "土方", "A1"},
                                                           {"010101", "0101", "挖基坑土方", "A11"},
                                                           {"0102", "01", "砌筑", "A2"},
                                                           {"02", "00000000", "安装工程", "B"},
                                                           {"0201", "02", "电气土方配合", "B1"}});
    tree_ = std::make_unique<widgets::TreeList>();
    tree_->setObjectName("gdSheets");
    tree_->CreateColumn("gdSheetsName", "名称", "Name", 160);
    tree_->CreateColumn("gdSheetsCode", "编码", "Code", 60);
    tree_->SetDataSet(sheets_.get(), "DataID", "Parent", "00000000");
    // Starting collapsed lets a test see that a search opens the branches holding its hits.
    tree_->FullCollapse();

    find_ = std::make_unique<TFind>();
    find_->SetTextCombo(&combo_);
    find_->SetFindEdit(&edit_);
    find_->SetFindButton(&findButton_);
    find_->SetPrevButton(&prevButton_);
    find_->SetNextButton(&nextButton_);
    find_->SetClearButton(&clearButton_);
  }
  void TearDown() override {
    // The find bar goes first, while the hook, the controls and the tables it works with all still
    // exist.
    find_.reset();
    SetMessageBoxHook(hook_);
  }

  void Find(const QString& caption, const QString& text) {
    // A caption that is not in the combo gives index -1, which leaves nothing chosen. The test of
    // failures uses this with an empty caption.
    combo_.setCurrentIndex(combo_.findText(caption));
    edit_.setText(text);
    findButton_.trigger();
  }
  // What the grid paints for a cell.
  CellDrawInfo Paint(widgets::ColumnView& view, const QModelIndex& index) {
    CellDrawInfo info;
    info.index = index;
    // A plain white start makes any background set by a handler visible in the result.
    info.background = Qt::white;
    view.OnCustomDrawCell(info);
    return info;
  }
  // True only if all columns of the row carry the highlight, so one unpainted cell is enough to
  // fail.
  bool GridRowPainted(int row) {
    for (int column = 0; column < grid_->ColumnCount(); ++column)
      if (Paint(*grid_, grid_->CellIndex(row, grid_->Column(column))).background != TFindData::HighlightColor())
        return false;
    return true;
  }
  QStringList ComboItems() const {
    QStringList items;
    for (int i = 0; i < combo_.count(); ++i) items << combo_.itemText(i);
    return items;
  }

  TMessageBoxHook hook_;
  std::vector<Message> messages_;
  // The tables are declared before the views, so they are destroyed after them and no view
  // outlives its rows.
  std::unique_ptr<db::MemTable> items_;
  std::unique_ptr<db::MemTable> sheets_;
  std::unique_ptr<widgets::GridView> grid_;
  std::unique_ptr<widgets::TreeList> tree_;
  QComboBox combo_;
  QLineEdit edit_;
  QAction findButton_{"执行查找"};
  QAction prevButton_{"上一条"};
  QAction nextButton_{"下一条"};
  QAction clearButton_{"取消查找"};
  std::unique_ptr<TFind> find_;
};

TEST_F(FindTest, AGridIsSearchedCaseInsensitivelyAndEveryCellOfAHitRowIsHighlighted) {
  TFindData* data = find_->Register(grid_.get(), {"Name", "Code"}, "GUIDA");
  EXPECT_EQ(ComboItems(), (QStringList{"项目编码", "项目名称"}));  // in column order
  Find("项目名称", "ab");
  // The matches are "xABy", "土方AB" and "ab": the text may stand anywhere in the cell and in either
  // case.
  EXPECT_EQ(data->RowHits(), (QList<int>{0, 2, 3}));
  EXPECT_EQ(data->SearchField(), "Name");
  // Name was passed first to Register but has index 1, since the fields are counted in column
  // order, Code before Name.
  EXPECT_EQ(data->FieldIndex(), 1);
  EXPECT_TRUE(GridRowPainted(0));
  EXPECT_FALSE(GridRowPainted(1));
  EXPECT_TRUE(GridRowPainted(2));
  EXPECT_TRUE(messages_.empty());
  // The focused hit keeps the highlight and stays readable.
  CellDrawInfo selected;
  // The cell starts with the white on dark blue of a selection. The hit must replace both colours,
  // not just the background.
  selected.index = grid_->CellIndex(0, grid_->Column(1));
  selected.selected = true;
  selected.background = Qt::darkBlue;
  selected.textColor = Qt::white;
  grid_->OnCustomDrawCell(selected);
  EXPECT_EQ(selected.background, TFindData::HighlightColor());
  EXPECT_EQ(selected.textColor, QColor(Qt::black));

  // Search called directly returns the number of hit rows. "0102" is found inside "010102" only,
  // so the second call gives 1.
  EXPECT_EQ(data->Search({"Name"}, "AB"), 3);
  EXPECT_EQ(data->Search({"Code"}, "0102"), 1);
  // Numbers are no texts and never match.
  EXPECT_EQ(data->Search({"Qty"}, "12"), 0);
}

TEST_F(FindTest, NextAndPreviousWalkTheHitsAndStopAtTheEnds) {
  TFindData* data = find_->Register(grid_.get(), {"Name"});
  Find("项目名称", "AB");
  // Row 0 is itself the first hit, so the steps below start on a hit and the first move goes to
  // the next one.
  ASSERT_EQ(grid_->FocusedRow(), 0);
  // With hits 0, 2 and 3, two steps forward reach 2 and 3 and a third stays on 3. Backwards it is
  // 2, then 0, then 0 again.
  const std::pair<QAction*, int> steps[] = {{&nextButton_, 2}, {&nextButton_, 3}, {&nextButton_, 3},
                                            {&prevButton_, 2}, {&prevButton_, 0}, {&prevButton_, 0}};
  for (const auto& [button, row] : steps) {
    button->trigger();
    EXPECT_EQ(grid_->FocusedRow(), row);
  }
  EXPECT_FALSE(data->FindNext(false));  // no wrapping to the last hit
  grid_->SetFocusedRow(3);
  EXPECT_FALSE(data->FindNext(true));
  // The table's current record follows the focus, so it still stands on the last hit after the
  // refused step.
  EXPECT_EQ(items_->FieldByName("Name").AsString(), "ab");
}

TEST_F(FindTest, StepButtonsNeedTwoHitsAndAnEmptyTextFindsNothing) {
  TFindData* data = find_->Register(grid_.get(), {"Name"});
  EXPECT_FALSE(prevButton_.isEnabled());
  EXPECT_FALSE(nextButton_.isEnabled());
  // One hit leaves nowhere to step to, so the buttons stay off; the two hits for "土" turn them on.
  Find("项目名称", "cd");
  EXPECT_EQ(data->RowHits(), QList<int>{1});
  EXPECT_FALSE(nextButton_.isEnabled());
  Find("项目名称", "土");
  EXPECT_TRUE(prevButton_.isEnabled());
  EXPECT_TRUE(nextButton_.isEnabled());
  // Every text contains the empty one, so without its own rule this search would hit all five
  // rows.
  Find("项目名称", "");
  EXPECT_TRUE(data->RowHits().isEmpty());
  // Row 2 was a hit a moment ago, so its highlight must have gone with the old search.
  EXPECT_FALSE(GridRowPainted(2));
  EXPECT_FALSE(nextButton_.isEnabled());

  // Searches again so that the clear button has hits and a highlight to take away.
  Find("项目名称", "土");
  clearButton_.trigger();
  EXPECT_FALSE(data->Highlight());
  EXPECT_FALSE(GridRowPainted(2));
  EXPECT_FALSE(nextButton_.isEnabled());
}

TEST_F(FindTest, TheHandlersInPlaceStillRunFirst) {
  int refreshed = 0;
  // This handler and the drawing handler below are set before Register, which must call them on
  // and not replace them.
  items_->AfterRefresh = [&](db::DataSet&) { ++refreshed; };
  grid_->OnCustomDrawCell = [](CellDrawInfo& info) {
    info.textColor = Qt::red;
    info.background = Qt::yellow;
  };
  TFindData* data = find_->Register(grid_.get(), {"Name"});
  Find("项目名称", "cd");
  const CellDrawInfo hit = Paint(*grid_, grid_->CellIndex(1, grid_->Column(0)));
  // Red survives from the window's handler while its yellow is painted over, which is only
  // possible if that handler ran before the highlight.
  EXPECT_EQ(hit.textColor, QColor(Qt::red));
  EXPECT_EQ(hit.background, TFindData::HighlightColor());
  // Row 0 is no hit, so the window's own yellow remains.
  EXPECT_EQ(Paint(*grid_, grid_->CellIndex(0, grid_->Column(0))).background, QColor(Qt::yellow));

  // Reading the rows again clears the search.
  items_->Refresh();
  // The window's refresh handler was called as well, once.
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(data->Highlight());
  EXPECT_TRUE(data->RowHits().isEmpty());
  Find("项目名称", "cd");
  // Closing and opening again must drop the hits just as a refresh does, because row numbers found
  // earlier may no longer fit the rows.
  items_->Close();
  items_->Open();
  EXPECT_TRUE(data->RowHits().isEmpty());
}

TEST_F(FindTest, ABandedGridForgetsItsHitsWhenReloaded) {
  // Gives the grid a band, to repeat the search and the refresh on the banded form.
  grid_->CreateBand("清单");
  TFindData* data = find_->Register(grid_.get(), {"Name"});
  Find("项目名称", "ab");
  EXPECT_EQ(data->HitCount(), 3);
  items_->Refresh();
  EXPECT_EQ(data->HitCount(), 0);
}

TEST_F(FindTest, ATreeShowsItsHitsAndStepsThroughThemInDisplayOrder) {
  TFindData* data = find_->Register(tree_.get(), {"Name", "Code"});
  EXPECT_EQ(ComboItems(), (QStringList{"名称", "编码"}));
  Find("名称", "土方");
  ASSERT_EQ(data->NodeHits().size(), 3);
  // Hits inside collapsed branches are shown.
  EXPECT_TRUE(tree_->FindNodeByKey("01").Expanded());
  EXPECT_TRUE(tree_->FindNodeByKey("0101").Expanded());
  EXPECT_TRUE(tree_->FindNodeByKey("02").Expanded());
  const TreeNode hit = tree_->FindNodeByKey("010101");
  // The search was in the first column and this is the second, so the whole line of a node is
  // highlighted, as in the grid.
  EXPECT_EQ(Paint(*tree_, hit.Index(1)).background, TFindData::HighlightColor());
  EXPECT_NE(Paint(*tree_, tree_->FindNodeByKey("0102").Index(0)).background, TFindData::HighlightColor());

  // 01 is not a hit itself, so the first step has to go to the nearest hit after the focus.
  tree_->SetFocusedNode(tree_->FindNodeByKey("01"));
  QStringList visited;
  for (QAction* button : {&nextButton_, &nextButton_, &nextButton_, &nextButton_, &prevButton_}) {
    button->trigger();
    visited << tree_->FocusedNode().Value("DataID").toString();
  }
  // Three steps forward visit the hits from top to bottom across both branches, the fourth stays
  // on the last, and one step back returns to 010101.
  EXPECT_EQ(visited, (QStringList{"0101", "010101", "0201", "0201", "010101"}));
  Find("编码", "b1");
  // "b1" matches "B1" regardless of case; the parent's code "B" is too short to match.
  EXPECT_EQ(data->NodeHits().size(), 1);
  EXPECT_EQ(data->NodeHits().first().Value("DataID").toString(), "0201");
}

TEST_F(FindTest, TreeCaptionsComeFromTheBandsWhenTheTreeShowsNoColumnHeaders) {
  widgets::TreeList unbound;
  unbound.setObjectName("tlPlain");
  unbound.CreateBand("项目名称");
  unbound.CreateBand("单位");
  // The last argument is the band the column lies in. The columns have no field name, so Register
  // below is given their column names instead.
  unbound.CreateColumn("colName", "名称", QString(), 120, 0);
  unbound.CreateColumn("colUnit", "单位列", QString(), 60, 1);
  // With the headers hidden the user sees only the band titles, so those are what the combo must
  // offer.
  unbound.SetHeaderVisible(false);
  const TreeNode root = unbound.AddNode({}, {"钢筋", "t"});
  unbound.AddNode(root, {"螺纹钢筋", "t"});
  unbound.AddNode({}, {"水泥", "kg"});
  TFindData* data = find_->Register(&unbound, {"colUnit", "colName"});
  // Band order again decides, although the unit column was named first in Register.
  EXPECT_EQ(ComboItems(), (QStringList{"项目名称", "单位"}));
  Find("项目名称", "钢筋");
  // The root "钢筋" and its child "螺纹钢筋" match, so nodes added by hand are searched like those from
  // a table.
  EXPECT_EQ(data->NodeHits().size(), 2);
}

TEST_F(FindTest, EachControlKeepsItsColumnsChoiceAndText) {
  find_->Register(grid_.get(), {"Code", "Name"});
  Find("项目名称", "ab");
  find_->Register(tree_.get(), {"Code"});
  EXPECT_EQ(ComboItems(), QStringList{"编码"});
  // The tree has had no search yet, so the grid's text must not carry over to it.
  EXPECT_EQ(edit_.text(), "");
  Find("编码", "A1");
  // Registering the same control again returns to its earlier state. Caption, text and the three
  // hits come back without a new search.
  TFindData* back = find_->Register(grid_.get(), {"Code", "Name"});
  EXPECT_EQ(find_->Current(), back);
  EXPECT_EQ(ComboItems(), (QStringList{"项目编码", "项目名称"}));
  EXPECT_EQ(combo_.currentText(), "项目名称");
  EXPECT_EQ(edit_.text(), "ab");
  EXPECT_EQ(back->HitCount(), 3);
  // Back on a control whose search is highlighted, the steps are offered again.
  EXPECT_TRUE(nextButton_.isEnabled());
}

TEST_F(FindTest, DisablingEmptiesTheBarAndClearsTheSearch) {
  TFindData* data = find_->Register(grid_.get(), {"Name"});
  Find("项目名称", "ab");
  find_->SetEnabled(false);
  EXPECT_EQ(combo_.count(), 0);
  EXPECT_EQ(edit_.text(), "");
  EXPECT_FALSE(data->Highlight());
  // The combo and the edit are reached as plain objects here, so the enabled state is read through
  // the property system.
  for (QObject* control : std::initializer_list<QObject*>{&combo_, &edit_})
    EXPECT_FALSE(control->property("enabled").toBool());
  for (QAction* button : {&findButton_, &clearButton_, &prevButton_, &nextButton_}) EXPECT_FALSE(button->isEnabled());
  // Registering a control is enough to bring a disabled bar back into use.
  find_->Register(grid_.get(), {"Name"});
  EXPECT_TRUE(findButton_.isEnabled());
  EXPECT_TRUE(edit_.isEnabled());
}

TEST_F(FindTest, EnterRunsTheSearchAndLeavingTheBoxKeepsTheTypedText) {
  TFindData* data = find_->Register(grid_.get(), {"Name"});
  QWidget window;
  // The edit needs a shown window around it to be able to take the focus.
  edit_.setParent(&window);
  window.show();
  edit_.setFocus();
  QTest::keyClicks(&edit_, "cd");
  EXPECT_EQ(find_->TypedText(), "cd");
  QTest::keyClick(&edit_, Qt::Key_Return);
  EXPECT_EQ(data->RowHits(), QList<int>{1});
  edit_.setText("其他");  // a text put there by code, not typed
  // The signal is sent by hand in place of leaving the box. The text set by code is then dropped
  // in favour of the typed "cd".
  emit edit_.editingFinished();
  EXPECT_EQ(edit_.text(), "cd");
  // A window deletes its children, and this edit is a member of the fixture, so it must be taken
  // out before window goes.
  edit_.setParent(nullptr);
}

TEST_F(FindTest, FailuresAreShownOnceAndEndTheCommand) {
  // An empty field list is a mistake of the calling code, so it raises an exception and shows the
  // user no message.
  EXPECT_THROW(find_->Register(grid_.get(), {}), std::invalid_argument);

  QLabel label;
  label.setObjectName("lblNote");
  // A label is neither grid nor tree. The user is told its name and class, and the returned data
  // simply has no fields.
  TFindData* data = find_->Register(&label, {"Name"});
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "lblNote 未作处理,类型: QLabel");
  EXPECT_EQ(messages_[0].kind, 1);
  EXPECT_TRUE(data->FieldList().isEmpty());
  // With no fields there is nothing to choose in the combo, so the column name in the message is
  // empty.
  Find("", "x");
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1].text, "表格 【lblNote】中未找到列 【】");
  EXPECT_EQ(messages_[1].kind, 3);

  // A column that no longer shows the searched field.
  TFindData* gridData = find_->Register(grid_.get(), {"Name"});
  Find("项目名称", "ab");
  // The combo still offers the caption, but no column shows the field Name any more, so the search
  // fails when it looks for it.
  grid_->ColumnByName("gdItemsName")->SetFieldName("Memo");
  Find("项目名称", "ab");
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_EQ(messages_[2].text, "表格 【gdItems】中未找到列 【Name】");
  // Called directly, the same condition raises an exception; only the bar's commands turn it into
  // a message.
  EXPECT_THROW(gridData->ColumnIndex(), std::runtime_error);
  grid_->ColumnByName("gdItemsName")->SetFieldName("Name");
  // Three fresh hits are needed before the field is changed again: a disabled action ignores
  // trigger, and the step button is on only with at least two hits.
  gridData->Search({"Name"}, "ab");
  grid_->ColumnByName("gdItemsName")->SetFieldName("Memo");
  nextButton_.trigger();
  ASSERT_EQ(messages_.size(), 4u);
  EXPECT_EQ(messages_[3].text, "表格中未找到列 【Name】");
}

TEST_F(FindTest, AControlThatGoesTakesItsSearchWithIt) {
  find_->Register(grid_.get(), {"Name"});
  Find("项目名称", "ab");
  // The address is kept only to look the control up afterwards; it is never used to reach the
  // control.
  widgets::GridView* gone = grid_.get();
  grid_.reset();
  EXPECT_EQ(find_->DataOf(gone), nullptr);
  EXPECT_EQ(find_->Current(), nullptr);
  findButton_.trigger();  // nothing to search
  // A find with no current control does nothing and shows no message, unlike a find whose column
  // is missing.
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(nextButton_.isEnabled());
}

// A ledger-like window: the find bar in its ribbon group, a banded grid searched and a tree beside it.
TEST(FindBarLook, TheBarAndTheHighlightedRowsShowWithNothingCut) {
  // Both tables are created before the window, so they outlive the views that show them.
  auto items = Table({"Code", "Name", "Qty"}, {{"010101001", "挖一般土方", 1250.5},
                                               {"010101002", "挖沟槽土方", 320.0},
                                               {"010103001", "回填方", 860.25},
                                               {"010401001", "砖基础", 45.6},
                                               {"010502001", "矩形柱", 18.2},
                                               {"010502002", "构造柱", 6.75}});
  auto sheets = Table({"DataID", "Parent", "Name", "Code"}, {{"01", "00000000", "建筑工程", "A"},
                                                             {"0101", "01", "土石方工程", "A.1"},
                                                             {"0102", "01", "砌筑工程", "A.4"},
                                                             {"02", "00000000", "装饰工程", "B"}});
  QWidget window;
  window.setObjectName("fmLedger");
  window.resize(1000, 420);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* ribbon = new widgets::Ribbon(&window);
  const int tab = ribbon->AddTab("台账编辑");
  ribbon->SetTabsVisible(false);
  widgets::BarManager bars(&window);
  QToolBar* bar = bars.AddBar("barSearch", "过滤及设置", 1);
  auto* comboLabel = new QLabel("查找条件");
  auto* combo = new QComboBox;
  combo->setObjectName("BarEdtFindCbb");
  combo->setMinimumWidth(110);
  auto* editLabel = new QLabel("查找内容");
  auto* edit = new QLineEdit;
  edit->setObjectName("BarEdtFind");
  edit->setFixedWidth(140);
  // Each label comes right before its box, and the loop links them to the bar in this order.
  const std::pair<const char*, QWidget*> controls[] = {
      {"lblFindCbb", comboLabel}, {"cbbFind", combo}, {"lblFind", editLabel}, {"edtFind", edit}};
  for (const auto& [name, control] : controls) bars.LinkItem(bar, bars.AddControlItem(name, control, 1));
  QAction* findButton = bars.AddItem("BarBtnBeginFind", "执行查找", 1);
  QAction* clearButton = bars.AddItem("BarBtnStopFind", "取消查找", 1);
  QAction* prevButton = bars.AddItem("BarBtnLast", "上一条", 1);
  QAction* nextButton = bars.AddItem("BarBtnNext", "下一条", 1);
  for (QAction* button : {findButton, clearButton, prevButton, nextButton}) bars.LinkItem(bar, button);
  ribbon->AddGroup(tab, bar);
  layout->addWidget(ribbon);
  auto* splitter = new QSplitter(&window);
  auto* tree = new widgets::TreeList(splitter);
  tree->setObjectName("gdSheets");
  tree->CreateColumn("gdSheetsName", "分部名称", "Name", 150);
  tree->CreateColumn("gdSheetsCode", "编码", "Code", 60);
  tree->SetDataSet(sheets.get(), "DataID", "Parent", "00000000");
  tree->FullExpand();
  auto* grid = new widgets::GridView(splitter);
  grid->setObjectName("gdItems");
  grid->CreateBand("清单信息");
  grid->CreateBand("工程数量");
  grid->CreateColumn("gdItemsCode", "项目编码", "Code", 110, 0);
  grid->CreateColumn("gdItemsName", "项目名称", "Name", 160, 0);
  grid->CreateColumn("gdItemsQty", "工程量", "Qty", 90, 1);
  grid->SetIndicatorVisible(true);
  grid->SetDataSet(items.get());
  splitter->setSizes({240, 760});
  layout->addWidget(splitter, 1);

  TFind find(&window);
  find.SetTextCombo(combo);
  find.SetFindEdit(edit);
  find.SetFindButton(findButton);
  find.SetPrevButton(prevButton);
  find.SetNextButton(nextButton);
  find.SetClearButton(clearButton);
  // The grid is registered last, so it is the current control and the combo lists its columns.
  find.Register(tree, {"Name", "Code"});
  find.Register(grid, {"Code", "Name"}, "GUIDA");
  // Index 1 is the name column, since the combo follows the column order Code, Name.
  combo->setCurrentIndex(1);
  edit->setText("土方");
  findButton->trigger();
  // "挖一般土方" and "挖沟槽土方" match; "回填方" does not contain both characters together. Two hits are just
  // enough to turn the step buttons on.
  EXPECT_EQ(find.Current()->RowHits(), (QList<int>{0, 1}));
  EXPECT_TRUE(nextButton->isEnabled());
  nextButton->trigger();

  window.show();
  // Lets the pending layout and paint events run, since sizes measured before that would not be
  // the final ones.
  QCoreApplication::processEvents();
  const QStringList cut = layoutcheck::CutTexts(window);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
  // The bar has room for all its items: none is pushed into the overflow menu.
  for (QAction* button : {findButton, clearButton, prevButton, nextButton}) {
    QWidget* shown = bar->widgetForAction(button);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible()) << button->text().toStdString();
    // The button's geometry is relative to its parent, so it can be compared directly with the
    // bar's own rectangle. A button that is visible but reaches over the edge fails here.
    EXPECT_TRUE(bar->rect().contains(shown->geometry())) << button->text().toStdString();
  }
  layoutcheck::SaveShot(window, "find-bar");
}

}  // namespace
