/*
 * Drives a GridView over a three-row table in memory and checks that its left, main and right
 * table views behave as one grid. The fixed side of a band decides which view shows its columns;
 * the views share one model and selection and hide the sections that belong elsewhere. Header
 * sections are addressed by a column's Id(), while Index() is its place on screen. Grid rows count
 * from 0 and the data set's RecNo() from 1, so focusing row 2 makes record 3 current. Editors
 * opened with edit() write to the current record, and PostEditor() closes them and posts it.
 */
#include "platform/widgets/GridView.h"

#include "platform/widgets/BandedHeader.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/DataSetModel.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/ButtonEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/db/DbError.h"
#include "platform/rtl/Colors.h"
#include "WidgetsTestUtil.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace widgets {
namespace {

using test::MakeTable;

// Row 0 is a section heading (RowKind 1) without unit or quantity, rows 1 and 2 are its items, and
// 3000 + 2000 make up its 5000. IsCheck holds 1, 0 and -1, so checked, unchecked and grayed each
// occur once. Many expected values below are read off this table.
std::unique_ptr<db::MemTable> Items() {
  return MakeTable({"SID:i", "Code", "Name", "Unit", "GCL:f", "Price:f", "Money:f", "FL:f", "IsCheck:i", "RowKind:i"},
                   {{1, "01", "分部工程", "", 0.0, 0.0, 5000.0, 0.0, 1, 1},
                    {2, "010101", "挖土方", "m3", 120.0, 25.0, 3000.0, 3.5, 0, 2},
                    {3, "010102", "回填", "m3", 80.0, 25.0, 2000.0, 0.0, -1, 2}});
}

// A banded grid: a fixed left band, two free bands and a fixed right band.
struct BandedGrid {
  // The last argument of CreateColumn is the number of the band, counted in the order of creation,
  // so a band inserted among these four shifts the columns of those after it.
  BandedGrid() {
    table = Items();
    grid.resize(900, 300);
    grid.BeginUpdate();
    grid.CreateBand("项目", BandFixed::Left);
    grid.CreateBand("工程量");
    grid.CreateBand("金额");
    grid.CreateBand("选择", BandFixed::Right);
    code = grid.CreateColumn("colCode", "编码", "Code", 90, 0);
    name = grid.CreateColumn("colName", "名称", "Name", 140, 0);
    unit = grid.CreateColumn("colUnit", "单位", "Unit", 50, 1);
    gcl = grid.CreateColumn("colGCL", "工程量", "GCL", 80, 1);
    price = grid.CreateColumn("colPrice", "单价", "Price", 70, 2);
    money = grid.CreateColumn("colMoney", "合价", "Money", 90, 2);
    rate = grid.CreateColumn("colFL", "费率", "FL", 60, 2);
    check = grid.CreateColumn("colCheck", "选", "IsCheck", 40, 3);
    grid.EndUpdate();
    grid.SetIndicatorVisible(true);
    grid.SetDataSet(table.get());
    grid.show();
  }
  // Declared before the grid on purpose of lifetime: members are destroyed in reverse order, so
  // the grid goes first, while the data set it shows still exists.
  std::unique_ptr<db::MemTable> table;
  GridView grid;
  GridColumn *code, *name, *unit, *gcl, *price, *money, *rate, *check;
};

TEST(GridView, BandWidthsAreSumsOfTheirVisibleColumns) {
  BandedGrid g;
  // Band 0 is 90 + 140 = 230 and band 2 is 70 + 90 + 60 = 220. Hiding colFL takes off its 60, and
  // widening colPrice from 70 to 100 adds 30 to the remaining 160.
  EXPECT_EQ(g.grid.Band(0)->Width(), 230);
  EXPECT_EQ(g.grid.Band(2)->Width(), 220);
  g.rate->SetVisible(false);
  EXPECT_EQ(g.grid.Band(2)->Width(), 160);
  g.price->SetWidth(100);
  EXPECT_EQ(g.grid.Band(2)->Width(), 190);
  // The user resizing a section resizes the column and its band.
  g.grid.MainView()->horizontalHeader()->resizeSection(g.unit->Id(), 70);
  EXPECT_EQ(g.unit->Width(), 70);
  // The band had 50 + 80; with the unit column at 70 it is 150.
  EXPECT_EQ(g.grid.Band(1)->Width(), 150);
  auto* header = static_cast<BandedHeader*>(g.grid.MainView()->horizontalHeader());
  EXPECT_EQ(header->BandRect(1).width(), 150);
  EXPECT_TRUE(header->BandRect(0).isEmpty()) << "the fixed band is painted by the left view";
}

TEST(GridView, FixedBandsAreFrozenViews) {
  BandedGrid g;
  QHeaderView* left = g.grid.LeftView()->horizontalHeader();
  QHeaderView* middle = g.grid.MainView()->horizontalHeader();
  QHeaderView* right = g.grid.RightView()->horizontalHeader();
  EXPECT_TRUE(g.grid.LeftView()->isVisible());
  EXPECT_TRUE(g.grid.RightView()->isVisible());
  EXPECT_FALSE(left->isSectionHidden(g.code->Id()));
  EXPECT_TRUE(middle->isSectionHidden(g.code->Id()));
  EXPECT_FALSE(middle->isSectionHidden(g.money->Id()));
  EXPECT_TRUE(left->isSectionHidden(g.money->Id()));
  EXPECT_FALSE(right->isSectionHidden(g.check->Id()));
  // The two columns give 90 + 140, and the row indicator is added because it sits in this view.
  EXPECT_EQ(g.grid.LeftView()->width(), 230 + g.grid.IndicatorWidth());
  EXPECT_TRUE(g.grid.LeftView()->verticalHeader()->isVisible()) << "the indicator sits at the far left";
  EXPECT_FALSE(g.grid.MainView()->verticalHeader()->isVisible());

  // Scrolling the middle moves the fixed views with it; the selection is shared.
  g.grid.MainView()->verticalScrollBar()->setValue(1);
  EXPECT_EQ(g.grid.LeftView()->verticalScrollBar()->value(), g.grid.MainView()->verticalScrollBar()->value());
  g.grid.SetFocusedRow(2);
  EXPECT_TRUE(g.grid.LeftView()->selectionModel()->isRowSelected(2, {}));
  // Row 2 of the grid is record 3: moving the focus also moves the data set's cursor.
  EXPECT_EQ(g.table->RecNo(), 3);

  // A narrower grid scrolls the middle sideways; the fixed views keep room for its bar.
  g.grid.resize(500, 300);
  QCoreApplication::sendPostedEvents();  // the scroll areas lay out their bars on a posted request
  // Makes sure that the main view does have a horizontal bar; without one the height checks below
  // would prove nothing.
  ASSERT_GT(g.grid.MainView()->horizontalScrollBar()->maximum(), 0);
  // The fixed views have no such bar, so without reserved space their viewports would be taller
  // and the rows would drift apart at the end of a scroll.
  EXPECT_EQ(g.grid.LeftView()->viewport()->height(), g.grid.MainView()->viewport()->height());
  EXPECT_EQ(g.grid.RightView()->viewport()->height(), g.grid.MainView()->viewport()->height());
  EXPECT_EQ(g.grid.LeftView()->verticalHeader()->height(), g.grid.LeftView()->viewport()->height());

  // Unfixing the band moves its columns into the scrolling view.
  g.grid.Band(0)->SetFixed(BandFixed::None);
  // isVisibleTo() asks about the view relative to the grid, so the answer does not depend on the
  // grid itself being on screen.
  EXPECT_FALSE(g.grid.LeftView()->isVisibleTo(&g.grid));
  EXPECT_FALSE(middle->isSectionHidden(g.code->Id()));
  // With the left view gone the main view is the leftmost one and takes over the indicator.
  EXPECT_TRUE(g.grid.MainView()->verticalHeader()->isVisible());

  // Fixed again, the part follows the rows as before: one selection, the rows a filter hides.
  g.grid.SetColumnFilter(g.unit, {"m3"});
  // The filter was set while the left view was out of use, so on its return the view has to catch
  // up with the hidden rows. Row 0 is hidden because its unit is empty.
  g.grid.Band(0)->SetFixed(BandFixed::Left);
  EXPECT_TRUE(g.grid.LeftView()->isVisibleTo(&g.grid));
  EXPECT_EQ(g.grid.LeftView()->selectionModel(), g.grid.MainView()->selectionModel());
  EXPECT_TRUE(g.grid.LeftView()->isRowHidden(0));
  EXPECT_FALSE(g.grid.LeftView()->isRowHidden(1));
  EXPECT_FALSE(left->isSectionHidden(g.code->Id()));
  g.grid.SetFocusedRow(1);
  EXPECT_TRUE(g.grid.LeftView()->selectionModel()->isRowSelected(1, {}));
  EXPECT_EQ(g.grid.LeftView()->model(), g.grid.Model());
}

TEST(GridView, DisplayOrderKeepsBandsTogether) {
  BandedGrid g;
  QStringList order;
  for (GridColumn* c : g.grid.Columns().DisplayOrder()) order << c->Name();
  EXPECT_EQ(order.join(','), "colCode,colName,colUnit,colGCL,colPrice,colMoney,colFL,colCheck");
  // ColIndex counts inside the band: colMoney goes from 1 to 0 and pushes colPrice to 1.
  g.money->SetColIndex(0);
  EXPECT_EQ(g.money->ColIndex(), 0);
  EXPECT_EQ(g.price->ColIndex(), 1);
  // A column that changes band joins at the end of the new one, here after colFL.
  g.unit->SetBandIndex(2);
  order.clear();
  for (GridColumn* c : g.grid.Columns().DisplayOrder()) order << c->Name();
  EXPECT_EQ(order.join(','), "colCode,colName,colGCL,colMoney,colPrice,colFL,colUnit,colCheck");
  // A column dragged out of its band snaps back to its band.
  QHeaderView* header = g.grid.MainView()->horizontalHeader();
  // moveSection() works with places on screen, hence the conversion from Id(). The target is the
  // place of colFL, which lies in band 2.
  header->moveSection(header->visualIndex(g.gcl->Id()), header->visualIndex(g.rate->Id()));
  EXPECT_EQ(g.gcl->BandIndex(), 1);
  EXPECT_LT(g.gcl->Index(), g.money->Index());
  // Restoring the column's own order is not enough; the header must have moved the section back as
  // well.
  EXPECT_EQ(header->visualIndex(g.gcl->Id()), g.gcl->Index());
}

TEST(GridView, HeaderRowsAndBandsOnlyMode) {
  BandedGrid g;
  g.grid.SetHeaderHeight(24);
  g.grid.SetBandHeight(20);
  auto* header = static_cast<BandedHeader*>(g.grid.MainView()->horizontalHeader());
  // One band row of 20 above one caption row of 24.
  EXPECT_EQ(header->sizeHint().height(), 44);
  EXPECT_EQ(header->BandRect(2).height(), 20);
  g.grid.SetHeaderVisible(false);  // the bands carry the captions
  EXPECT_TRUE(g.grid.Columns().BandsOnly());
  // Without the caption row a single row remains, and it takes the header height of 24, not the
  // band height of 20.
  EXPECT_EQ(header->sizeHint().height(), 24);
  EXPECT_EQ(header->BandRect(2).height(), 24);
  g.grid.SetBandsVisible(false);
  // Neither captions nor bands are left to show, so the header disappears altogether.
  EXPECT_FALSE(header->isVisibleTo(&g.grid));
  g.grid.SetRowHeight(30);
  // The default size and the height of an existing row are checked separately, because both have
  // to follow the setting.
  EXPECT_EQ(g.grid.MainView()->verticalHeader()->defaultSectionSize(), 30);
  EXPECT_EQ(g.grid.MainView()->rowHeight(1), 30);
}

TEST(GridView, EditorChosenPerRow) {
  BandedGrid g;
  g.unit->Properties() = EditorProperties::List({"m", "m2", "m3"});
  g.check->Properties() = EditorProperties::Of(EditorKind::CheckBox);
  // The header row of a section is a label; other rows choose by their kind.
  g.grid.OnGetEditProperties = [&](const QModelIndex& index, GridColumn& column, EditorProperties& p) {
    const int kind = g.grid.Value(index.row(), "RowKind").toInt();
    // The check column is left out, so a heading row can still be ticked.
    if (kind == 1 && &column != g.check) p = EditorProperties::Of(EditorKind::Label);
  };
  // A column's own hook is not passed the column. It changes row 2 alone, so row 1 shows what the
  // column has without a hook: a plain text editor.
  g.name->OnGetEditProperties = [&](const QModelIndex& index, EditorProperties& p) {
    if (index.row() == 2) {
      p = EditorProperties::Of(EditorKind::Button);
      p.buttonCaption = "同";
    }
  };
  g.price->Properties() = EditorProperties::Of(EditorKind::Number);
  // A null editorClass means that no editor widget is created for the cell, as for labels and
  // check boxes.
  struct Case {
    int row;
    GridColumn* column;
    EditorKind kind;
    const char* editorClass;
  };
  const Case cases[] = {
      {0, g.unit, EditorKind::Label, nullptr},        {1, g.unit, EditorKind::DropDownList, "QComboBox"},
      {1, g.name, EditorKind::Text, "QLineEdit"},     {2, g.name, EditorKind::Button, "widgets::ButtonEdit"},
      {2, g.price, EditorKind::Number, "QLineEdit"},  {1, g.check, EditorKind::CheckBox, nullptr},
  };
  QWidget parent;
  for (const Case& c : cases) {
    const QModelIndex index = g.grid.CellIndex(c.row, c.column);
    EXPECT_EQ(g.grid.EditPropertiesOf(index).kind, c.kind) << c.row << " " << c.column->Name().toStdString();
    // Called directly on the delegate with a bare parent, so no view manages the widget and the
    // loop deletes it itself.
    QWidget* editor = g.grid.Delegate()->createEditor(&parent, QStyleOptionViewItem(), index);
    if (!c.editorClass) {
      EXPECT_EQ(editor, nullptr) << c.row << " " << c.column->Name().toStdString();
    } else {
      ASSERT_NE(editor, nullptr) << c.row << " " << c.column->Name().toStdString();
      // className() includes the namespace, which is why the button editor is spelled
      // widgets::ButtonEdit.
      EXPECT_STREQ(editor->metaObject()->className(), c.editorClass);
    }
    delete editor;
  }
}

TEST(GridView, EditorsStoreTheirValuesAndReportEvents) {
  BandedGrid g;
  g.unit->Properties() = EditorProperties::List({"m", "m2", "m3"});
  g.name->Properties() = EditorProperties::Of(EditorKind::Button);
  // One list for the three signals, so their order relative to each other can be checked at the
  // end.
  QStringList events;
  QObject::connect(&g.grid, &ColumnView::EditCloseUp, [&](const QModelIndex& i, GridColumn* c, const QString& text) {
    events << QString("closeup %1 %2 %3").arg(i.row()).arg(c->Name(), text);
  });
  QObject::connect(&g.grid, &ColumnView::EditButtonClick,
                   [&](const QModelIndex& i, GridColumn* c) { events << QString("button %1 %2").arg(i.row()).arg(c->Name()); });
  QObject::connect(&g.grid, &ColumnView::EditValueChanged,
                   [&](const QModelIndex& i, GridColumn* c) { events << QString("changed %1 %2").arg(i.row()).arg(c->Name()); });

  g.grid.MainView()->edit(g.grid.CellIndex(2, g.unit));
  auto* combo = qobject_cast<QComboBox*>(g.grid.Delegate()->OpenEditor());
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(0);
  // Qt sends activated() when the user picks an entry, not when code sets the index, so the choice
  // has to be signalled by hand.
  emit combo->activated(0);
  // The value is in the field as soon as the entry is picked, before PostEditor() is called.
  EXPECT_EQ(g.table->FieldByName("Unit").AsString(), "m");
  EXPECT_EQ(g.table->RecNo(), 3);
  g.grid.PostEditor();

  // colName belongs to the fixed band, so its editor is opened through the left view.
  g.grid.LeftView()->edit(g.grid.CellIndex(1, g.name));
  auto* button = qobject_cast<ButtonEdit*>(g.grid.Delegate()->OpenEditor());
  ASSERT_NE(button, nullptr);
  button->SetText("挖沟槽土方");
  button->Button()->click();
  // The click stores the typed text but does not post it: the record stays in Edit until
  // PostEditor().
  EXPECT_EQ(g.table->FieldByName("Name").AsString(), "挖沟槽土方");
  EXPECT_EQ(g.table->State(), db::DataSetState::Edit);
  EXPECT_TRUE(g.grid.PostEditor());
  EXPECT_EQ(g.table->State(), db::DataSetState::Browse);
  // The change is reported before the close-up or the button click, so a handler of either already
  // reads the new value.
  EXPECT_EQ(events, (QStringList{"changed 2 colUnit", "closeup 2 colUnit m", "changed 1 colName", "button 1 colName"}));
}

TEST(GridView, ANumberCellSaysWhyItRefusesAKey) {
  BandedGrid g;
  // -1 sets no limit on decimals, 0 accepts whole numbers, and 2 allows up to two decimals.
  for (const int decimals : {-1, 0, 2}) {
    SCOPED_TRACE(decimals);
    EditorProperties number = EditorProperties::Of(EditorKind::Number);
    number.decimals = decimals;
    g.gcl->Properties() = number;
    g.grid.MainView()->edit(g.grid.CellIndex(0, g.gcl));
    auto* edit = qobject_cast<QLineEdit*>(g.grid.Delegate()->OpenEditor());
    ASSERT_NE(edit, nullptr);
    // From the second pass on the cell holds the 12 stored by the pass before, so the typing has
    // to start from an empty editor.
    edit->clear();
    // Puts up a known tooltip: if it is unchanged after typing digits, no hint was shown.
    QToolTip::showText(edit->mapToGlobal(QPoint()), "before", edit);
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(QToolTip::text(), "before") << "a number is taken without a word";
    QTest::keyClicks(edit, "abc");
    // Refused keys do not reach the text; they replace the tooltip with the hint for this number
    // of decimals.
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(QToolTip::text(), CellDelegate::NumberEditorHint(decimals));
    EXPECT_TRUE(g.grid.PostEditor());
    EXPECT_EQ(g.table->FieldByName("GCL").AsString(), "12");
  }
  EXPECT_EQ(CellDelegate::NumberEditorHint(-1), "只能输入数字");
  EXPECT_EQ(CellDelegate::NumberEditorHint(0), "只能输入整数");
  EXPECT_EQ(CellDelegate::NumberEditorHint(2), "只能输入数字，小数不超过2位");
}

TEST(GridView, CheckBoxCellsCycleTheirValues) {
  BandedGrid g;
  g.check->Properties() = EditorProperties::Of(EditorKind::CheckBox);
  const QModelIndex grayed = g.grid.CellIndex(2, g.check);
  // Row 2 stores -1, which reads as partially checked.
  EXPECT_EQ(CheckStateOf(grayed.data(Qt::EditRole), g.check->Properties()), Qt::PartiallyChecked);
  // The check column is in the right fixed band, so the click must go to that view's viewport.
  QTableView* view = g.grid.RightView();
  const QRect cell = view->visualRect(grayed);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  // The click makes its row current first, so the toggle is written to record 3.
  EXPECT_EQ(g.table->RecNo(), 3);
  EXPECT_EQ(g.table->FieldByName("IsCheck").AsInteger(), 1) << "grayed goes to checked";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(g.table->FieldByName("IsCheck").AsInteger(), 0);
  // With allowGrayed set, two clicks from 0 end at -1, a value that clicking did not reach before.
  g.check->Properties().allowGrayed = true;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(g.table->FieldByName("IsCheck").AsInteger(), -1);
}

TEST(GridView, DisplayHooksAndCustomDraw) {
  BandedGrid g;
  g.money->OnGetDisplayText = [](const QModelIndex&, QString& text) { BlankZeroText(text); };
  g.rate->OnGetDisplayText = [](const QModelIndex&, QString& text) { RateText(text); };
  g.gcl->OnGetDisplayText = [](const QModelIndex&, QString& text) { BlankZeroText(text); };
  // A zero quantity becomes blank and 120 stays as it is; the rate 3.5 gets a percent sign, and a
  // rate of 0 becomes blank.
  EXPECT_EQ(g.grid.DisplayText(0, g.gcl), "");
  EXPECT_EQ(g.grid.DisplayText(1, g.gcl), "120");
  EXPECT_EQ(g.grid.DisplayText(1, g.rate), "3.5%");
  EXPECT_EQ(g.grid.DisplayText(2, g.rate), "");

  int cells = 0, indicators = 0;
  QColor kindColor;
  // The hook changes the font and colours in the info record, and the cell is then painted with
  // them.
  g.grid.OnCustomDrawCell = [&](CellDrawInfo& info) {
    ++cells;
    if (g.grid.Value(info.index.row(), "RowKind").toInt() == 1) {
      info.font.setBold(true);
      info.background = rtl::ToQColor(rtl::RGB(222, 232, 245));
      info.textColor = rtl::ToQColor(rtl::clNavy);
      kindColor = info.background;
    }
  };
  g.grid.OnCustomDrawIndicatorCell = [&](IndicatorDrawInfo& info) {
    ++indicators;
    EXPECT_EQ(info.text, QString::number(info.row + 1));
  };
  // grab() paints before it returns, so the counters and the colour set by the hooks can be read
  // right after it.
  const QImage image = g.grid.grab().toImage();
  EXPECT_GT(cells, 0);
  // Three rows give three indicators although three views are painted: a single view draws them.
  EXPECT_EQ(indicators, 3);
  EXPECT_EQ(kindColor, QColor(222, 232, 245));
  // The bold row's background reached the screen.
  const QRect cell = g.grid.MainView()->visualRect(g.grid.CellIndex(0, g.money));
  // The picture covers the whole grid, so the cell's corner is mapped from the viewport first; two
  // pixels inward keeps clear of the cell's edge.
  const QPoint inGrid = g.grid.MainView()->viewport()->mapTo(&g.grid, cell.topLeft() + QPoint(2, 2));
  EXPECT_EQ(image.pixelColor(inGrid), QColor(222, 232, 245));
}

TEST(GridView, FieldTextHandlersShowInEveryRow) {
  BandedGrid g;
  int scrolls = 0;
  g.table->AfterScroll = [&](db::DataSet&) { ++scrolls; };
  // Handlers read the row being shown, whichever row the cursor is on.
  g.table->FieldByName("Unit").OnGetText = [](const db::Field& f, QString& text, bool display) {
    text = display && !f.AsString().isEmpty() ? QStringLiteral("[%1]").arg(f.AsString()) : f.AsString();
  };
  // Row 1 passes through both steps: 3.5 doubled gives "7", and the column's hook makes it "7%".
  // For row 2 the field gives "0", which the hook blanks.
  g.table->FieldByName("FL").OnGetText = [](const db::Field& f, QString& text, bool) {
    text = QString::number(f.AsFloat() * 2);
  };
  g.rate->OnGetDisplayText = [](const QModelIndex&, QString& text) { RateText(text); };
  // The one cursor move of this test, counted by AfterScroll; the checks at the end compare
  // against it.
  g.table->SetRecNo(2);

  struct Expected {
    int row;
    const char* unit;
    const char* rate;  // the field's text, then the column's hook
  };
  for (const Expected& e : {Expected{0, "", ""}, Expected{1, "[m3]", "7%"}, Expected{2, "[m3]", ""}}) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(g.grid.DisplayText(e.row, g.unit), e.unit);
    EXPECT_EQ(g.grid.DisplayText(e.row, g.rate), e.rate);
    EXPECT_EQ(g.grid.CellIndex(e.row, g.unit).data(Qt::EditRole).toString(), e.row == 0 ? "" : "m3")
        << "editing works on the stored value";
  }

  // What is painted goes the same way.
  QHash<int, QString> painted;
  g.grid.OnCustomDrawCell = [&](CellDrawInfo& info) {
    if (info.column == g.unit) painted.insert(info.index.row(), info.text);
  };
  g.grid.grab();
  EXPECT_EQ(painted.value(0), "");
  EXPECT_EQ(painted.value(1), "[m3]");
  EXPECT_EQ(painted.value(2), "[m3]");
  // Texts of three rows were read and painted, yet the cursor stayed put. If showing a row moved
  // it, AfterScroll handlers would run during painting.
  EXPECT_EQ(g.table->RecNo(), 2);
  EXPECT_EQ(scrolls, 1) << "only the move made by the test";

  // A handler that fails leaves the stored value showing.
  g.table->FieldByName("Unit").OnGetText = [](const db::Field& f, QString&, bool) {
    // Throws for rows 1 and 2; for row 0 it returns without setting the text.
    if (f.AsString() == u"m3") throw db::DbError("no text");
  };
  // The exception does not leave DisplayText(), which falls back to the stored "m3".
  EXPECT_EQ(g.grid.DisplayText(1, g.unit), "m3");
  EXPECT_EQ(g.grid.DisplayText(0, g.unit), "");
}

TEST(GridView, LayoutSavesAndRestoresThroughJson) {
  BandedGrid g;
  g.grid.SetHeaderHeight(26);
  g.money->SetWidth(120);
  g.rate->SetVisible(false);
  g.money->SetColIndex(0);
  g.name->SetCaption("项目名称");
  const ColumnLayout saved = g.grid.SaveLayout();
  // 70 + 120 = 190: the hidden colFL does not count towards the width of its band.
  EXPECT_EQ(saved.bands[2].width, 190);
  EXPECT_EQ(saved.columns[3].name, "colGCL");
  EXPECT_EQ(saved.bands[0].fixed, BandFixed::Left);
  // Goes through real JSON text, so whatever gets lost in writing or parsing shows up in the
  // comparison.
  const QByteArray json = QJsonDocument(saved.ToJson()).toJson();

  // A second grid with the default layout, so the restored values can come from nowhere but the
  // JSON.
  BandedGrid other;
  other.grid.RestoreLayout(ColumnLayout::FromJson(QJsonDocument::fromJson(json).object()));
  EXPECT_EQ(other.grid.SaveLayout(), saved);
  EXPECT_EQ(other.money->Width(), 120);
  EXPECT_EQ(other.money->ColIndex(), 0);
  EXPECT_FALSE(other.rate->Visible());
  EXPECT_EQ(other.name->Caption(), "项目名称");
  // The restored settings must also have reached the header, not just the column objects.
  EXPECT_TRUE(other.grid.MainView()->horizontalHeader()->isSectionHidden(other.rate->Id()));
  EXPECT_EQ(other.grid.MainView()->horizontalHeader()->sectionSize(other.money->Id()), 120);
}

TEST(GridView, SortingFilteringAndSelection) {
  BandedGrid g;
  ViewOptions options;
  options.sorting = true;
  options.multiSelect = true;
  g.grid.SetOptions(options);
  QHeaderView* header = g.grid.MainView()->horizontalHeader();
  // A thin strip near the bottom of the header, which is the caption row; the top part belongs to
  // the bands, where a click does not sort.
  const QRect section(header->sectionViewportPosition(g.money->Id()), header->height() - 4, 10, 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section.center());
  EXPECT_EQ(g.table->IndexFieldNames(), "Money");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section.center());
  EXPECT_EQ(g.table->IndexFieldNames(), "Money DESC");
  // Descending by money gives 5000, 3000, 2000, the order in which the rows were created, so the
  // row numbers used below still match Items().
  EXPECT_EQ(g.grid.Value(0, "Code").toString(), "01");
  // A click on the band caption does not sort.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(section.left() + 2, 3));
  EXPECT_EQ(g.table->IndexFieldNames(), "Money DESC");

  g.grid.SetColumnFilter(g.unit, {"m3"});
  EXPECT_TRUE(g.grid.RowFilteredOut(0));
  EXPECT_TRUE(g.grid.MainView()->isRowHidden(0));
  EXPECT_FALSE(g.grid.LeftView()->isRowHidden(1));
  // The empty unit is still listed although its row is filtered out, so a filter list can offer it
  // again.
  EXPECT_EQ(g.grid.ColumnValues(g.unit), (QStringList{"", "m3"}));
  g.grid.ClearFilters();
  EXPECT_FALSE(g.grid.MainView()->isRowHidden(0));

  g.grid.SelectRows({0, 2});
  EXPECT_EQ(g.grid.SelectedRows(), (QList<int>{0, 2}));
}

TEST(GridView, EditErrorsGoThroughTheMessageHook) {
  BandedGrid g;
  // Validation fails by throwing; the grid turns the DbError into a message box.
  g.table->FieldByName("Name").OnValidate = [](db::Field& f) {
    if (f.AsString().isEmpty()) throw db::DbError(QStringLiteral("名称不能为空"));
  };
  DialogHook hook;
  // Queued before the edit because the box is opened inside setData().
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  // The refused value is reported to the caller as false, with one warning that carries the text
  // of the exception.
  EXPECT_FALSE(g.grid.Model()->setData(g.grid.CellIndex(1, g.name), QString()));
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, "名称不能为空");
  EXPECT_EQ(hook.Requests()[0].icon, QMessageBox::Warning);
}

}  // namespace
}  // namespace widgets
