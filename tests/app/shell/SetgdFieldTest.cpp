/*
 * Drives the grid settings dialog from the call that opens it to the rows it leaves in SetgdField
 * and the layout the grid then shows. ListGrid builds a grid over a small in-memory table, and the
 * fixture supplies a project, a temporary program folder and a message hook that records texts. A
 * test first queues its steps for the modal dialog on a DialogHook and then calls ShowGridSettings
 * or its banded variant, which runs those steps before it returns. Results are read back with
 * Row() from the database and with Shown() from the grid.
 */
#include "app/shell/uAddgdField.h"
#include "app/shell/uSetgdField.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "TestProject.h"
#include "tests/app/tools/FieldHeaderTestUtil.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

using fieldheader_test::AddColumns;
using fieldheader_test::ColSpec;

std::vector<ColSpec> ListDesign() {
  // The fifth value is the index of the column's band: 0 for Code, Name and Unit, 1 for the three
  // amounts. Unit is the one column that starts hidden, so the dialog's list has it with IsShow
  // -1.
  return {{"colCode", "Code", "编码", 90, 0},           {"colName", "Name", "名称", 160, 0},
          {"colUnit", "Unit", "单位", 50, 0, false, "1"}, {"colQty", "Qty", "工程量", 80, 1},
          {"colPrice", "Price", "单价", 80, 1},          {"colMoney", "Money", "合价", 100, 1}};
}

std::unique_ptr<db::MemTable> ListRows() {
  auto table = std::make_unique<db::MemTable>();
  for (const char* name : {"GUIDA", "Parent", "Code", "Name", "Unit", "Qty", "Price", "Money"})
    table->AddFieldDef(QLatin1String(name), db::FieldType::Text);
  table->CreateDataSet();
  const char* rows[][6] = {{"010101", "挖土方", "m3", "120", "25", "3000"}, {"010102", "回填方", "m3", "80", "20", "1600"}};
  int key = 0;
  for (const auto& row : rows) {
    table->Append();
    table->FieldByName("GUIDA").SetValue(QString::number(++key));
    // Fields 0 and 1 are GUIDA and Parent, so value i belongs in field i + 2: i = 0 fills Code and
    // i = 5 fills Money. Reordering the names above would put values under the wrong fields.
    for (int i = 0; i < 6; ++i) table->Fields(i + 2).SetValue(QString::fromUtf8(row[i]));
    table->Post();
  }
  table->First();
  return table;
}

// The list window's grid, as created and shown by a module window.
struct ListGrid {
  explicit ListGrid(const std::vector<ColSpec>& design = ListDesign(), bool banded = true) {
    rows = ListRows();
    // The settings rows carry this name as gdName, and Row() selects by it. A test with a second
    // kind of grid has to give that grid another name.
    view.setObjectName("gvList");
    AddColumns(view, banded ? std::vector<QString>{"项目", "金额"} : std::vector<QString>{}, design);
    view.SetDataSet(rows.get());
  }
  widgets::GridColumn* Column(const char* name) const { return view.ColumnByName(QString::fromUtf8(name)); }
  QStringList Shown() const {
    QStringList names;
    for (int i = 0; i < view.ColumnCount(); ++i)
      if (view.Column(i)->Visible()) names << view.Column(i)->Name();
    return names;
  }
  // Declared before the view, so it is destroyed after it: the view holds a bare pointer to this
  // table.
  std::unique_ptr<db::MemTable> rows;
  widgets::GridView view;
};

// With visibleOnly false hidden columns count too, which tells a column that was removed from one
// that was merely hidden.
QStringList ColumnNames(const widgets::ColumnView& view, bool visibleOnly = true) {
  QStringList names;
  for (int i = 0; i < view.ColumnCount(); ++i)
    if (!visibleOnly || view.Column(i)->Visible()) names << view.Column(i)->Name();
  return names;
}

// The rows of the dialog's list as "field:IsShow", in the list's order (hidden rows included).
QStringList ListRowsOf(TfmSetgdField& form) {
  db::Query& list = *form.qryField;
  const QString filter = list.Filter();
  // With the filter on, RecordCount() leaves out hidden rows: 5 instead of 6 for the untouched
  // design. The filter is switched back on unconditionally below, so the list must be filtered
  // when this is called.
  list.SetFiltered(false);
  QStringList rows;
  for (int row = 0; row < list.RecordCount(); ++row)
    rows << list.RowValue(row, list.FieldIndex("DBFieldName")).toString() + ":" +
                list.RowValue(row, list.FieldIndex("IsShow")).toString();
  list.SetFilter(filter);
  list.SetFiltered(true);
  return rows;
}

// Makes the field's row the current one, which is the row the delete button and Edit() then work
// on. False means no such row was found, so callers assert it before editing.
bool Focus(TfmSetgdField& form, const QString& field) {
  return form.qryField->Locate("DBFieldName", field);
}

class SetgdFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.isValid());
    savedAppDir_ = AppDir;
    // AppDir is a global of the program. Pointing it at the temporary folder keeps the templates
    // the tests write away from the real program data.
    AppDir = program_.path() + "/";
    ASSERT_TRUE(QDir().mkpath(AppDir + "Data/Moban"));
    // Messages are recorded and answered with 1 instead of being shown, so a test can count them
    // and is not held up by a box.
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
  }
  void TearDown() override {
    // The installed hook captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    SetMessageBoxHook(savedHook_);
    AppDir = savedAppDir_;
  }
  // The window is created (template written) and shown (layout drawn).
  void OpenWindow(ListGrid& grid) {
    ASSERT_TRUE(SaveFieldMoudleJsonBandedView(grid.view, "TfmTest"));
    ASSERT_TRUE(LoadFieldHeaderBandedView(grid.view, "TfmTest", ""));
  }
  // The field's name is bound as a parameter, but a column name cannot be bound in SQL and is
  // therefore put into the text. Pass only literal column names.
  QVariant Row(const QString& field, const QString& column) {
    return project_.Scalar(QStringLiteral("Select %1 From SetgdField Where gdName='gvList' And DBFieldName=:f").arg(column),
                           {{"f", field}});
  }
  void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }

  struct Shown {
    QString text;
    int kind;
  };
  TemplateProject project_;
  QTemporaryDir program_;
  std::vector<Shown> shown_;

 private:
  QString savedAppDir_;
  TMessageBoxHook savedHook_;
};

// Drives the settings dialog: runs `work` on the shown dialog and leaves it with the result.
DialogAnswer Drive(const std::function<void(TfmSetgdField&)>& work) {
  // The cast is unchecked, so push this only where the settings dialog is the next to open. As
  // work returns void, ASSERT macros may be used in it; a failed one leaves work, and the dialog's
  // result is still returned.
  return DialogAnswer::Drive([work](QDialog& d) {
    auto& form = static_cast<TfmSetgdField&>(d);
    work(form);
    return form.result();
  });
}

TEST_F(SetgdFieldTest, TheDialogChangesVisibilityCaptionsAndWidthsAndSavesThem) {
  ListGrid window;
  OpenWindow(window);
  DialogHook hook;
  hook.Push(Drive([&](TfmSetgdField& form) {
    EXPECT_EQ(form.pcPreview->currentWidget(), form.tsBandedView);
    QStringList buttons;
    for (const QPushButton* button : form.gbFields->findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"添加列", "删除列"}));
    EXPECT_EQ(ListRowsOf(form), (QStringList{"Code:0", "Name:0", "Unit:-1", "Qty:0", "Price:0", "Money:0"}));
    EXPECT_EQ(form.qryField->RecordCount(), 5) << "the list shows the shown rows";
    ASSERT_NE(form.Preview(), nullptr);
    EXPECT_EQ(ColumnNames(*form.Preview()), (QStringList{"colCode", "colName", "colQty", "colPrice", "colMoney"}));
    EXPECT_EQ(form.Preview()->Band(1)->Caption(), "金额");

    // Name leaves, Unit comes back.
    ASSERT_TRUE(Focus(form, "Name"));
    form.btnDeleteField->click();
    EXPECT_EQ(ColumnNames(*form.Preview()), (QStringList{"colCode", "colQty", "colPrice", "colMoney"}));
    // The add dialog opens from within the steps of the settings dialog, so its answer must be
    // queued before the click that opens it.
    hook.Push(DialogAnswer::Drive([](QDialog& d) {
      auto& add = static_cast<TfmAddgdField&>(d);
      // The two are Unit, hidden by design, and Name, deleted a moment ago.
      EXPECT_EQ(add.kmtAddField.RecordCount(), 2) << "only hidden rows are offered";
      EXPECT_TRUE(add.kmtAddField.Locate("SysCaption", QStringLiteral("单位")));
      add.kmtAddField.Edit();
      add.kmtAddField.FieldByName("IsSel").SetValue(1);
      add.kmtAddField.Post();
      add.btnOK->click();
      return add.result();
    }));
    form.btnAddField->click();
    // Unit returns to its designed place between Code and Qty; it is not appended at the end.
    EXPECT_EQ(ColumnNames(*form.Preview()), (QStringList{"colCode", "colUnit", "colQty", "colPrice", "colMoney"}));

    // A caption and a width.
    ASSERT_TRUE(Focus(form, "Qty"));
    form.qryField->Edit();
    form.qryField->FieldByName("UseCaption").SetValue(QStringLiteral("数量"));
    form.qryField->Post();
    EXPECT_EQ(form.Preview()->ColumnByName("colQty")->Caption(), "数量");
    // The opposite direction to the caption: a change made on the preview column must reach the
    // FieldWidth of its row, here 100 becoming 150.
    form.Preview()->ColumnByName("colMoney")->SetWidth(150);
    EXPECT_TRUE(form.qryField->Locate("DBFieldName", QStringLiteral("Money")));
    EXPECT_EQ(form.qryField->FieldByName("FieldWidth").AsInteger(), 150);
    EXPECT_EQ(form.Preview()->ColumnByName("colMoney")->Width(), 150);

    form.btnSave->click();
  }));
  EXPECT_TRUE(ShowGridSettingsBandedView(window.view, "TfmTest", ""));
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_TRUE(shown_.empty());

  // IsShow is 0 for a shown column and -1 for a hidden one.
  EXPECT_EQ(Row("Name", "IsShow").toInt(), -1);
  EXPECT_EQ(Row("Unit", "IsShow").toInt(), 0);
  EXPECT_EQ(Row("Qty", "UseCaption").toString(), "数量");
  EXPECT_EQ(Row("Money", "FieldWidth").toInt(), 150);

  // The grid shows the saved layout, its columns in their designed order, and so does the next window.
  EXPECT_EQ(window.Shown(), (QStringList{"colCode", "colUnit", "colQty", "colPrice", "colMoney"}));
  EXPECT_EQ(window.Column("colQty")->Caption(), "数量");
  EXPECT_EQ(window.Column("colMoney")->Width(), 150);
  // Opening a second window writes the template again from the original design. The saved layout
  // must survive that and still be the one drawn.
  ListGrid next;
  OpenWindow(next);
  EXPECT_EQ(next.Shown(), window.Shown());
  EXPECT_EQ(next.Column("colQty")->Caption(), "数量");
}

TEST_F(SetgdFieldTest, ClosingDropsTheEdits) {
  ListGrid window;
  OpenWindow(window);
  DialogHook hook;
  hook.Push(Drive([](TfmSetgdField& form) {
    ASSERT_TRUE(Focus(form, "Code"));
    form.btnDeleteField->click();
    // The second click takes whichever row became current after Code went, so two deletions are
    // pending when the dialog closes.
    form.btnDeleteField->click();
    form.btnClose->click();
  }));
  EXPECT_FALSE(ShowGridSettingsBandedView(window.view, "TfmTest", ""));
  EXPECT_EQ(Row("Code", "IsShow").toInt(), 0);
  EXPECT_EQ(project_.Scalar("Select Count(*) From SetgdField Where IsShow<>0").toInt(), 1) << "only Unit, as made";
  EXPECT_EQ(window.Shown(), (QStringList{"colCode", "colName", "colQty", "colPrice", "colMoney"}));
}

// The database refuses the save once; the dialog says so, stays open with the edits, and the
// second try writes them.
void RefusedOnce(ListGrid& window, const QString& trigger, bool& firstSaved, std::vector<QStringList>& shownWhileOpen,
                 DialogHook& hook) {
  // The steps run after this function has returned. The trigger text is therefore copied, since
  // the caller passes a temporary string, while the variables captured by reference live in the
  // caller until the dialog has closed.
  hook.Push(Drive([&, trigger](TfmSetgdField& form) {
    ASSERT_TRUE(Focus(form, "Price"));
    form.btnDeleteField->click();
    ASSERT_TRUE(Focus(form, "Qty"));
    form.qryField->Edit();
    form.qryField->FieldByName("UseCaption").SetValue(QStringLiteral("数量"));
    form.qryField->Post();
    dmData().ConJS.Execute(trigger);
    // Called directly to get its result. The trigger exists just around this one call, so the
    // click on Save below is the attempt that succeeds.
    firstSaved = form.SaveFields();
    shownWhileOpen.push_back(QStringList{form.isVisible() ? "open" : "closed"});
    shownWhileOpen.push_back(ColumnNames(window.view));
    dmData().ConJS.Execute("DROP TRIGGER Refuse");
    form.btnSave->click();
  }));
}

TEST_F(SetgdFieldTest, ASaveTheDatabaseRefusesIsShownNotClaimedAndCanBeRepeated) {
  struct Case {
    const char* what;
    const char* trigger;
    bool newColumn;  // the program added a column since: the redraw adds its row
  };
  // The two triggers stop the save at different stages. Edits to existing rows are updates, so the
  // first refuses them at once; the second lets them through and refuses the row that the redraw
  // inserts for colRate.
  const Case cases[] = {
      {"writing the edits", "CREATE TRIGGER Refuse BEFORE UPDATE ON SetgdField BEGIN SELECT RAISE(ABORT, '拒绝保存'); END",
       false},
      {"redrawing after the edits went in",
       "CREATE TRIGGER Refuse BEFORE INSERT ON SetgdField BEGIN SELECT RAISE(ABORT, '拒绝保存'); END", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share the fixture's project, so the layout saved by the first must go before the
    // second starts.
    Exec("Delete From SetgdField");
    shown_.clear();
    ListGrid window;
    OpenWindow(window);
    ASSERT_TRUE(BackupsFieldBandedView(window.view, "TfmTest", "", 0));
    if (c.newColumn) {
      std::vector<ColSpec> v2 = ListDesign();
      v2.push_back({"colRate", "Rate", "费率", 60, 1});
      ListGrid later(v2);
      ASSERT_TRUE(SaveFieldMoudleJsonBandedView(later.view, "TfmTest"));
    }
    const QStringList before = window.Shown();

    DialogHook hook;
    // Starts as true so that the check for false also proves that the steps ran.
    bool firstSaved = true;
    std::vector<QStringList> whileOpen;
    RefusedOnce(window, c.trigger, firstSaved, whileOpen, hook);
    EXPECT_TRUE(ShowGridSettingsBandedView(window.view, "TfmTest", ""));
    EXPECT_FALSE(firstSaved);
    ASSERT_EQ(whileOpen.size(), 2u);
    EXPECT_EQ(whileOpen[0], QStringList{"open"});
    EXPECT_EQ(whileOpen[1], before) << "the grid keeps what it showed";
    // One message for two saves: the successful second one stays silent.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].text.startsWith("表格设置保存失败！\n")) << shown_[0].text.toStdString();
    EXPECT_TRUE(shown_[0].text.contains("拒绝保存"));
    EXPECT_EQ(shown_[0].kind, 3);

    EXPECT_EQ(Row("Price", "IsShow").toInt(), -1) << "the second save wrote the edits kept in the list";
    EXPECT_EQ(Row("Qty", "UseCaption").toString(), "数量");
    EXPECT_FALSE(window.Shown().contains("colPrice"));
  }
}

TEST_F(SetgdFieldTest, RowsTheTemplateLostLeaveTheListAndCancelledAddingChangesNothing) {
  ListGrid window;
  OpenWindow(window);
  ASSERT_TRUE(BackupsFieldBandedView(window.view, "TfmTest", "", 0));
  // The stored caption no longer matches the template's, so the dialog treats the Name row as lost
  // and marks it -2. Unlike -1, such a row is not offered for adding: CheckAll() finds just Unit.
  Exec("Update SetgdField Set SysCaption='旧名称' Where DBFieldName='Name'");
  DialogHook hook;
  hook.Push(Drive([&](TfmSetgdField& form) {
    EXPECT_EQ(ColumnNames(*form.Preview()), (QStringList{"colCode", "colQty", "colPrice", "colMoney"}));
    EXPECT_EQ(ListRowsOf(form), (QStringList{"Code:0", "Name:-2", "Unit:-1", "Qty:0", "Price:0", "Money:0"}));
    hook.Push(DialogAnswer::Drive([](QDialog& d) {
      auto& add = static_cast<TfmAddgdField&>(d);
      add.CheckAll(true);
      EXPECT_EQ(add.CheckedGUIDs().size(), 1);
      add.btnCancel->click();
      return add.result();
    }));
    form.btnAddField->click();
    EXPECT_EQ(ListRowsOf(form), (QStringList{"Code:0", "Name:-2", "Unit:-1", "Qty:0", "Price:0", "Money:0"}));
    // Deleting every row, then once more on the empty list.
    for (int i = 0; i < 5; ++i) form.btnDeleteField->click();
    EXPECT_TRUE(form.qryField->IsEmpty());
    // Hidden columns are counted here as well, so the preview must have dropped its columns, not
    // just hidden them.
    EXPECT_TRUE(ColumnNames(*form.Preview(), false).isEmpty());
    form.btnClose->click();
  }));
  EXPECT_FALSE(ShowGridSettingsBandedView(window.view, "TfmTest", ""));
}

TEST_F(SetgdFieldTest, ShowGridSettingsOpensThePageOfTheGridsKind) {
  ListGrid banded;
  ListGrid table(ListDesign(), false);
  table.view.setObjectName("tvList");
  ASSERT_TRUE(SaveFieldMoudleJsonTableView(table.view, "TfmTest"));
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(banded.view, "TfmTest"));
  widgets::TreeList tree;
  tree.setObjectName("tlList");
  AddColumns(tree, {"编码", "名称"}, {{"colCode", "Code", "编码", 90, 0}, {"colName", "Name", "名称", 160, 1}});
  tree.SetHeaderVisible(false);
  ASSERT_TRUE(SaveFieldMoudleJsonTreeList(tree, "TfmTest"));

  QString page;
  auto seePage = [&page] {
    return Drive([&page](TfmSetgdField& form) {
      page = form.pcPreview->currentWidget()->objectName();
      form.btnClose->click();
    });
  };
  DialogHook hook;
  hook.Push(seePage());
  EXPECT_FALSE(ShowGridSettings(table.view, "TfmTest", ""));
  EXPECT_EQ(page, "tsTableView");
  hook.Push(seePage());
  ShowGridSettings(banded.view, "TfmTest", "");
  EXPECT_EQ(page, "tsBandedView");

  // A tree list not bound to a dataset has no settings; a bound one opens the tree page.
  EXPECT_FALSE(ShowGridSettings(tree, "TfmTest", ""));
  // Still two requests, from the two grids above: the unbound tree was turned down without opening
  // a dialog.
  EXPECT_EQ(hook.Requests().size(), 2u);
  auto rows = ListRows();
  tree.SetDataSet(rows.get(), "GUIDA", "Parent", "");
  hook.Push(Drive([&](TfmSetgdField& form) {
    page = form.pcPreview->currentWidget()->objectName();
    // Bands carry the captions: a caption typed in the list goes to the preview's band.
    ASSERT_TRUE(Focus(form, "Name"));
    form.qryField->Edit();
    form.qryField->FieldByName("UseCaption").SetValue(QStringLiteral("项目名称"));
    form.qryField->Post();
    EXPECT_EQ(form.Preview()->Band(1)->Caption(), "项目名称");
    form.btnSave->click();
  }));
  EXPECT_TRUE(ShowGridSettings(tree, "TfmTest", ""));
  EXPECT_EQ(page, "tsTreeList");
  EXPECT_EQ(tree.Band(1)->Caption(), "项目名称");
  // The table was declared after the tree and is destroyed first, so the tree must let go of it
  // here.
  tree.SetDataSet(nullptr, "", "", "");
}

}  // namespace
