/*
 * Exercises the vertical grid through its public calls, its item model, its delegate and simulated
 * mouse input. The tests start from a Card, which builds a small tree of rows, attaches a
 * two-record memory table and shows the grid. Values travel both ways: from the table's current
 * record to the bound rows, and from editors or SetValue back into the fields, while lambdas
 * collect the grid's signals in string lists. Rows without a field name keep a value of their own
 * and serve as the contrast.
 */
#include "platform/widgets/VerticalGrid.h"

#include "platform/db/DbError.h"
#include "platform/widgets/ButtonEdit.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/VerticalGridDelegate.h"
#include "platform/widgets/VerticalGridModel.h"
#include "WidgetsTestUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace widgets {
namespace {

using test::MakeTable;

// A contract card: two categories over a memory table, one unbound row and a nested category.
struct Card {
  // Declared before the grid, so it is destroyed after it. A spec without a type gives a text
  // field; the cursor starts on the first record, whose Money is 1523400 and IsHTQD 1.
  std::unique_ptr<db::MemTable> table = MakeTable({"Name", "Money:f", "IsHTQD:i", "Unit"},
                                                  {{"土建合同", 1523400.0, 1, "元"}, {"安装合同", 0.0, 0, "万元"}});
  VerticalGrid grid;
  VerticalGridRow* basic;
  VerticalGridRow* name;
  VerticalGridRow* money;
  VerticalGridRow* check;
  VerticalGridRow* unit;
  VerticalGridRow* other;
  VerticalGridRow* memo;
  VerticalGridRow* inner;
  VerticalGridRow* deep;

  // Parents are added before their children, because a child row takes its parent's pointer. The
  // order of calls also fixes the positions the tests rely on: rowMoney is child 1 of catBasic.
  Card() {
    basic = grid.AddCategory("catBasic", "基本信息");
    name = grid.AddEditorRow("rowName", "合同名称", "Name", basic);
    money = grid.AddEditorRow("rowMoney", "合同金额", "Money", basic);
    check = grid.AddEditorRow("rowCheck", "预算清单", "IsHTQD", basic);
    check->Properties() = EditorProperties::Of(EditorKind::CheckBox);
    unit = grid.AddEditorRow("rowUnit", "单位", "Unit", basic);
    unit->Properties() = EditorProperties::List({"元", "万元"});
    other = grid.AddCategory("catOther", "其他");
    memo = grid.AddEditorRow("rowMemo", "备注", QString(), other);
    inner = grid.AddCategory("catInner", "明细", other);
    deep = grid.AddEditorRow("rowDeep", "层次", QString(), inner);
    grid.SetDataSet(table.get());
    grid.resize(320, 300);
    // The mouse tests take cell rectangles from the view, so it must be sized and shown first.
    grid.show();
  }
  // Detaches while table and grid are both still alive; the members are destroyed only after this
  // body has run.
  ~Card() { grid.SetDataSet(nullptr); }

  QModelIndex ValueCell(VerticalGridRow* row) { return grid.Model()->IndexOf(row, VerticalGridModel::ValueColumn); }
};

TEST(VerticalGrid, RowsFormATreeFoundByNameAndField) {
  Card c;
  // Count covers the top level only, catBasic and catOther. AllRows walks the nested rows too,
  // parents before children.
  EXPECT_EQ(c.grid.Count(), 2);
  QStringList names;
  for (VerticalGridRow* row : c.grid.AllRows()) names << QString("%1:%2").arg(row->Name()).arg(row->Level());
  EXPECT_EQ(names.join(' '), "catBasic:0 rowName:1 rowMoney:1 rowCheck:1 rowUnit:1 catOther:0 rowMemo:1 catInner:1 rowDeep:2");
  EXPECT_EQ(c.grid.RowByName("rowMoney"), c.money);
  EXPECT_EQ(c.grid.RowByFieldName("money"), c.money) << "field names ignore case";
  EXPECT_EQ(c.grid.RowByName("nothing"), nullptr);
  EXPECT_EQ(c.memo->Parent(), c.other);
  EXPECT_EQ(c.deep->IndexInParent(), 0);
  EXPECT_TRUE(c.basic->IsCategory());
  EXPECT_TRUE(c.name->Bound());
  EXPECT_FALSE(c.memo->Bound());
  EXPECT_THROW(c.grid.AddEditorRow("rowName", "重名"), std::invalid_argument);

  // Categories span both columns; hidden rows leave the view.
  QTreeView* view = c.grid.View();
  EXPECT_TRUE(view->isFirstColumnSpanned(0, {}));
  // Row 0 under the root is catBasic, while row 0 under catBasic is rowName, an editor row that
  // needs both columns.
  EXPECT_FALSE(view->isFirstColumnSpanned(0, c.grid.Model()->IndexOf(c.basic)));
  c.money->SetVisible(false);
  EXPECT_TRUE(view->isRowHidden(1, c.grid.Model()->IndexOf(c.basic)));
  VerticalGridRow* first = c.grid.InsertRow(VerticalRowKind::Editor, "rowFirst", "首行", c.basic, 0);
  EXPECT_TRUE(view->isRowHidden(2, c.grid.Model()->IndexOf(c.basic))) << "the hidden row moved down with its index";
  EXPECT_EQ(c.name->IndexInParent(), 1);

  EXPECT_TRUE(c.grid.DeleteRow(first));
  // The check below looks rowDeep up by name, since the row behind c.deep goes with its category.
  EXPECT_TRUE(c.grid.DeleteRow(c.inner));
  EXPECT_EQ(c.grid.RowByName("rowDeep"), nullptr) << "a deleted category takes its rows along";
  // Nine rows from Card, plus rowFirst, less rowFirst, catInner and rowDeep: 9 + 1 - 3 = 7.
  EXPECT_EQ(c.grid.AllRows().size(), 7u);
  c.grid.ClearRows();
  EXPECT_EQ(c.grid.Count(), 0);
}

TEST(VerticalGrid, CategoriesExpandAndCollapseWithEvents) {
  Card c;
  QStringList events;
  QObject::connect(&c.grid, &VerticalGrid::CategoryExpanded, [&](VerticalGridRow* r) { events << "+" + r->Name(); });
  QObject::connect(&c.grid, &VerticalGrid::CategoryCollapsed, [&](VerticalGridRow* r) { events << "-" + r->Name(); });
  EXPECT_TRUE(c.basic->Expanded()) << "new categories are open";
  c.basic->SetExpanded(false);
  EXPECT_FALSE(c.basic->Expanded());
  c.grid.FullCollapse();
  EXPECT_FALSE(c.other->Expanded());
  // FullExpand has to reach catInner, which lies inside catOther, and not just the top level.
  c.grid.FullExpand();
  EXPECT_TRUE(c.inner->Expanded());
  EXPECT_TRUE(c.basic->Expanded());
  EXPECT_TRUE(events.contains("-catBasic"));
  EXPECT_TRUE(events.contains("+catInner"));
}

TEST(VerticalGrid, BoundRowsFollowTheCursorAndUnboundRowsKeepTheirValues) {
  Card c;
  // The hook works on the finished display text: "1523400" passes unchanged, while the second
  // record's zero becomes empty.
  c.money->OnGetDisplayText = [](QString& text) { BlankZeroText(text); };
  EXPECT_EQ(c.name->Value().toString(), "土建合同");
  EXPECT_EQ(c.money->DisplayText(), "1523400");
  c.memo->SetValue("手写");
  c.table->Next();
  EXPECT_EQ(c.name->Value().toString(), "安装合同");
  EXPECT_EQ(c.money->DisplayText(), "") << "display hook: blank zero";
  // Child 1 of catBasic in column 1 is rowMoney's value cell, so the view gets the same hooked
  // text as DisplayText.
  EXPECT_EQ(c.grid.Model()->index(1, 1, c.grid.Model()->IndexOf(c.basic)).data().toString(), "");
  EXPECT_EQ(c.memo->Value().toString(), "手写") << "unbound values do not follow the dataset";
  EXPECT_EQ(c.basic->Value(), QVariant()) << "categories have no value";

  // Edits of the dataset reach the rows through its observers.
  test::ModelSignals signals_(*c.grid.Model());
  // The field is written directly here, past the grid, so only notifications from the table can
  // refresh rowName.
  c.table->Edit();
  c.table->FieldByName("Name").SetValue("安装合同（修订）");
  c.table->Post();
  EXPECT_GT(signals_.changes, 0);
  EXPECT_EQ(c.name->DisplayText(), "安装合同（修订）");

  // No current row: bound rows are empty and not editable; unbound rows still are.
  db::MemTable empty;
  empty.AddFieldDef("Name", db::FieldType::Text);
  empty.CreateDataSet();
  c.grid.SetDataSet(&empty);
  EXPECT_EQ(c.name->Value(), QVariant());
  EXPECT_FALSE(c.grid.RowEditable(*c.name));
  EXPECT_FALSE(c.name->SetValue("x"));
  EXPECT_TRUE(c.grid.RowEditable(*c.memo));
  // The local table is destroyed before the Card, so it must be detached here; ~Card would come
  // too late.
  c.grid.SetDataSet(nullptr);
}

TEST(VerticalGrid, BoundRowsShowTheRowThatCameUnderTheCursor) {
  Card c;
  // Insert makes a blank record current, and Cancel drops it, which puts the first record back
  // under the cursor.
  c.table->Insert();
  EXPECT_EQ(c.name->DisplayText(), "") << "the new row";
  c.table->Cancel();
  EXPECT_EQ(c.name->DisplayText(), "土建合同");
  // After this delete the second record comes under the cursor. After the next one no record is
  // left, and Value is an invalid QVariant rather than an empty text.
  c.table->Delete();
  EXPECT_EQ(c.name->DisplayText(), "安装合同");
  c.table->Delete();
  EXPECT_EQ(c.name->Value(), QVariant());
}

TEST(VerticalGrid, BoundRowsShowTheFieldTextHandler) {
  Card c;
  // Gives ten-thousands for display and the plain value otherwise: 1523400 / 10000 is shown as
  // 152.34.
  c.table->FieldByName("Money").OnGetText = [](const db::Field& f, QString& text, bool display) {
    text = display ? QString::number(f.AsFloat() / 10000) : f.AsString();
  };
  c.money->OnGetDisplayText = [](QString& text) { BlankZeroText(text); };
  EXPECT_EQ(c.money->DisplayText(), "152.34");
  // Value reads the field itself, so the scaling in OnGetText does not touch it.
  EXPECT_EQ(c.money->Value().toDouble(), 1523400.0);
  c.table->Next();
  EXPECT_EQ(c.money->DisplayText(), "") << "the row's own hook on top of the field's text";
  c.memo->SetValue("手写");
  EXPECT_EQ(c.memo->DisplayText(), "手写");
}

TEST(VerticalGrid, ValuesSetByCodeGoThroughTheFieldAndSignal) {
  Card c;
  QStringList changed;
  QObject::connect(&c.grid, &VerticalGrid::RowValueChanged, [&](VerticalGridRow* r) { changed << r->Name(); });
  // The reverse scaling for typed text: "12" is stored as 120000.
  c.table->FieldByName("Money").OnSetText = [](db::Field& f, const QString& text) { f.SetValue(text.toDouble() * 10000); };
  EXPECT_TRUE(c.money->SetValue(QStringLiteral("12")));
  // SetValue put the table into edit state by itself; the change stays unposted until PostEditor
  // below.
  EXPECT_EQ(c.table->State(), db::DataSetState::Edit);
  EXPECT_DOUBLE_EQ(c.table->FieldByName("Money").AsFloat(), 120000.0) << "typed text went through OnSetText";
  EXPECT_TRUE(c.check->SetValue(0));
  EXPECT_TRUE(c.memo->SetValue("说明"));
  EXPECT_TRUE(c.memo->SetValue("说明")) << "the same value again is stored without a change signal";
  EXPECT_EQ(changed, (QStringList{"rowMoney", "rowCheck", "rowMemo"}));
  EXPECT_FALSE(c.basic->SetValue("x"));
  EXPECT_TRUE(c.grid.PostEditor());
  EXPECT_EQ(c.table->State(), db::DataSetState::Browse);
}

TEST(VerticalGrid, InPlaceEditorsStoreTextChoicesAndChecks) {
  Card c;
  QStringList events;
  QObject::connect(&c.grid, &VerticalGrid::RowValueChanged, [&](VerticalGridRow* r) { events << "changed " + r->Name(); });
  QObject::connect(&c.grid, &VerticalGrid::EditCloseUp,
                   [&](VerticalGridRow* r, const QString& text) { events << "closeup " + r->Name() + " " + text; });
  QObject::connect(&c.grid, &VerticalGrid::EditButtonClick, [&](VerticalGridRow* r) { events << "button " + r->Name(); });
  auto* delegate = static_cast<VerticalGridDelegate*>(c.grid.View()->itemDelegate());

  // The view asks the delegate for the editor, and OpenEditor then hands out that widget. A widget
  // of another kind would make qobject_cast give null, which ends the test at the ASSERT.
  c.grid.View()->edit(c.ValueCell(c.name));
  auto* line = qobject_cast<QLineEdit*>(delegate->OpenEditor());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "土建合同");
  line->setText("土建施工合同");
  EXPECT_TRUE(delegate->CommitOpenEditor());
  EXPECT_EQ(c.table->FieldByName("Name").AsString(), "土建施工合同");

  c.grid.View()->edit(c.ValueCell(c.unit));
  auto* combo = qobject_cast<QComboBox*>(delegate->OpenEditor());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable()) << "a fixed list";
  combo->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, which Qt reserves for a choice by the user, so
  // the test sends it. The field is checked before CommitOpenEditor because the choice is stored
  // at once.
  emit combo->activated(1);
  EXPECT_EQ(c.table->FieldByName("Unit").AsString(), "万元");
  delegate->CommitOpenEditor();

  c.memo->Properties() = EditorProperties::Of(EditorKind::Button);
  c.grid.View()->edit(c.ValueCell(c.memo));
  auto* button = qobject_cast<ButtonEdit*>(delegate->OpenEditor());
  ASSERT_NE(button, nullptr);
  button->SetText("见附件");
  // The click has to store the typed text before EditButtonClick goes out, so that a handler sees
  // the new value; the list at the end has the change ahead of the button.
  button->Button()->click();
  EXPECT_EQ(c.memo->Value().toString(), "见附件");
  delegate->CommitOpenEditor();

  // A date chosen is stored at once.
  c.memo->Properties() = EditorProperties::Of(EditorKind::Date);
  c.grid.View()->edit(c.ValueCell(c.memo));
  auto* date = qobject_cast<DateEdit*>(delegate->OpenEditor());
  ASSERT_NE(date, nullptr);
  date->SetText("2024-06-30");
  emit date->DateChosen();
  EXPECT_EQ(c.memo->Value().toString(), "2024-06-30");
  delegate->CommitOpenEditor();

  // A click on the check box cycles the stored values.
  QTreeView* view = c.grid.View();
  const QRect cell = view->visualRect(c.ValueCell(c.check));
  ASSERT_TRUE(cell.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  // The first record starts at 1, so the two clicks give 0 and then 1.
  EXPECT_EQ(c.table->FieldByName("IsHTQD").AsInteger(), 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(c.table->FieldByName("IsHTQD").AsInteger(), 1);

  // The commits after the combo, button and date steps add nothing, because the value was already
  // stored. The second "changed rowMemo" comes from the date.
  EXPECT_EQ(events, (QStringList{"changed rowName", "changed rowUnit", "closeup rowUnit 万元", "changed rowMemo",
                                 "button rowMemo", "changed rowMemo", "changed rowCheck", "changed rowCheck"}));
}

TEST(VerticalGrid, NoEditorWhereNothingMayBeEdited) {
  Card c;
  auto* delegate = static_cast<VerticalGridDelegate*>(c.grid.View()->itemDelegate());
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<void()> undo;
  };
  // Each set must make rowName refuse an editor on its own, and undo must restore the Card's
  // state, so that a refusal cannot leak into the next case.
  const std::vector<Case> cases = {
      {"read-only grid", [&] { c.grid.SetReadOnly(true); }, [&] { c.grid.SetReadOnly(false); }},
      {"label row", [&] { c.name->Properties().kind = EditorKind::Label; },
       [&] { c.name->Properties().kind = EditorKind::Text; }},
      {"read-only field", [&] { c.table->FieldByName("Name").SetReadOnly(true); },
       [&] { c.table->FieldByName("Name").SetReadOnly(false); }},
      {"hook", [&] { c.grid.OnGetEditProperties = [](VerticalGridRow&, EditorProperties& p) { p.readOnly = true; }; },
       [&] { c.grid.OnGetEditProperties = nullptr; }},
  };
  for (const Case& k : cases) {
    k.set();
    EXPECT_EQ(delegate->createEditor(c.grid.View()->viewport(), {}, c.ValueCell(c.name)), nullptr) << k.what;
    k.undo();
    // Getting an editor again proves that the refusal came from this case's setting.
    QWidget* editor = delegate->createEditor(c.grid.View()->viewport(), {}, c.ValueCell(c.name));
    EXPECT_NE(editor, nullptr) << k.what << " undone";
    // createEditor was called directly, so the view does not manage the widget and the test
    // deletes it.
    delete editor;
  }
  EXPECT_EQ(delegate->createEditor(c.grid.View()->viewport(), {}, c.grid.Model()->IndexOf(c.name)), nullptr)
      << "captions are not edited";
}

TEST(VerticalGrid, RefusedValuesAreReportedAndNotStored) {
  Card c;
  QStringList errors;
  c.grid.OnEditError = [&](const QString& message) { errors << message; };
  // Throwing here is how the field refuses a value; SetValue turns the DbError into false, and its
  // message goes to OnEditError.
  c.table->FieldByName("Name").OnValidate = [](db::Field& f) {
    if (f.AsString().isEmpty()) throw db::DbError(QStringLiteral("名称不能为空"));
  };
  EXPECT_FALSE(c.name->SetValue(QString()));
  EXPECT_EQ(errors, QStringList{"名称不能为空"});
  EXPECT_EQ(c.name->Value().toString(), "土建合同");
}

TEST(VerticalGrid, FocusedRowAndItsEvents) {
  Card c;
  QStringList moves;
  QObject::connect(&c.grid, &VerticalGrid::FocusedRowChanged, [&](VerticalGridRow* row, VerticalGridRow* previous) {
    // A dash stands for no row, so "->rowMoney" reads as none to rowMoney.
    moves << (previous ? previous->Name() : "-") + ">" + (row ? row->Name() : "-");
  });
  c.grid.SetFocusedRow(c.money);
  EXPECT_EQ(c.grid.FocusedRow(), c.money);
  EXPECT_EQ(c.grid.View()->currentIndex().column(), VerticalGridModel::ValueColumn);
  // A click on an editor row's caption focuses its value.
  QTreeView* view = c.grid.View();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(c.grid.Model()->IndexOf(c.unit)).center());
  EXPECT_EQ(c.grid.FocusedRow(), c.unit);
  EXPECT_EQ(view->currentIndex().column(), VerticalGridModel::ValueColumn);
  c.grid.SetFocusedRow(c.other);
  EXPECT_EQ(moves, (QStringList{"->rowMoney", "rowMoney>rowUnit", "rowUnit>catOther"}));

  QStringList clicks;
  QObject::connect(&c.grid, &VerticalGrid::RowDblClick, [&](VerticalGridRow* row) { clicks << row->Name(); });
  // A read-only grid opens no editor, so the double click reaches the signal without one in the
  // way.
  c.grid.SetReadOnly(true);
  // A real double click: press and release, then the double-click event.
  const QPoint at = view->visualRect(c.ValueCell(c.name)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(clicks, QStringList{"rowName"});
}

TEST(VerticalGrid, HeaderWidthAndRowHeight) {
  Card c;
  c.grid.SetRowHeaderWidth(101);
  EXPECT_EQ(c.grid.RowHeaderWidth(), 101);
  c.grid.SetRowHeight(23);
  EXPECT_EQ(c.grid.View()->visualRect(c.ValueCell(c.name)).height(), 23);
  // The value column starts where the header ends, so its left edge equals the header width.
  EXPECT_EQ(c.grid.View()->visualRect(c.ValueCell(c.name)).left(), 101);
}

}  // namespace
}  // namespace widgets
