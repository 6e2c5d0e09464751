// The project information window on a project made from the template database: the items loaded
// in their order, the project's title and key following the item "工程名称", the rules of built-in
// and user items, saving (alone and inside the main window's save), templates written and read
// back, crafted and broken templates, the navigation group, and the window's look.
#include "app/shell/uProjectInfo.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uProjectInfoGroup.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFieldHeaderFile.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"

#include "ClosingProbe.h"
#include "LayoutCheck.h"
#include "ShellTestUtil.h"
#include "TestForms.h"
#include "TestProject.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Lets GoogleTest print a QString as readable text in failure messages, also inside lists and
// pairs. It is looked up in the namespace of QString, the global one, so it has to stay outside
// the unnamed namespace below.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using Shown = std::pair<QString, int>;

// Gives each test its own program folder, user data folder and template project, and answers
// message boxes and file dialogs from code so that nothing waits for a user. The window keeps its
// state in process-wide variables such as ProjectTitle and ProjectGUID, which SetUp fills and
// TearDown puts back or clears. Tests look at two places: Cell and Row read the window's list,
// with edits not yet saved, while Db and DbRows read the database itself.
class ProjectInfoTest : public ::testing::Test {
 protected:
  // The title and key start as leftovers of another project, so a load that fails to replace them
  // is noticed. The member project_ is already built when this runs, before AppDir points to the
  // temporary folder.
  void SetUp() override {
    savedAppDir_ = AppDir;
    // The slash is needed because paths are made by appending to AppDir directly.
    AppDir = program_.path() + QStringLiteral("/");
    ASSERT_TRUE(QDir().mkpath(AppDir + QStringLiteral("Data/Moban")));
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", userData_.path().toUtf8());
    savedProjectName_ = ProjectName;
    ProjectName = QStringLiteral("综合楼工程");
    ProjectTitle = QStringLiteral("上一个工程");
    ProjectGUID = QStringLiteral("{PREVIOUS}-C");
    // Records each message with its kind and returns answer_ at once. The lambda holds this, so
    // TearDown must take it out before the fixture goes away.
    previousHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return answer_;
    });
    // Zero here lets a test see that an edit or a loaded template set it to 1.
    ProjectModified = 0;
  }
  void TearDown() override {
    // The window goes first, while the message hook, the project and the folders it may still use
    // are in place.
    form_.reset();
    SetMessageBoxHook(previousHook_);
    ProjectName = savedProjectName_;
    ProjectTitle.clear();
    ProjectGUID.clear();
    AppDir = savedAppDir_;
    qputenv("XDG_DATA_HOME", savedDataHome_);
  }

  // Opens a window and points list_ at its query. The assignment builds the new window before it
  // destroys an old one, so a test that reopens the window resets form_ first; from then until the
  // next Open list_ must not be used.
  TfmProjectInfo& Open() {
    form_ = std::make_unique<TfmProjectInfo>();
    form_->resize(1000, 460);
    form_->show();
    list_ = form_->qryList;
    return *form_;
  }
  // Asks the database directly, past the window's list, so it does not show edits that wait there
  // for a save.
  QVariant Db(const QString& sql, const db::Params& params = {}) { return project_.Scalar(sql, params); }
  // Index of the first item with this name, counted from 0, or -1. Tests also pass it to the grid
  // as a row number, which holds while the grid shows the rows in the order of the list.
  int Row(const QString& code) const {
    for (int r = 0; r < list_->RecordCount(); ++r)
      if (list_->RowValue(r, list_->FieldIndex("Code")).toString() == code) return r;
    return -1;
  }
  // A missing item gives an empty text, the same as an empty field; a check for emptiness
  // therefore does not prove that the item exists.
  QString Cell(const QString& code, const char* field) const {
    const int r = Row(code);
    return r < 0 ? QString() : list_->RowValue(r, list_->FieldIndex(field)).toString();
  }
  // Types into a cell as the user does: the cell's editor, then the grid posts it.
  bool Type(int row, widgets::GridColumn* column, const QString& text) {
    // A cell that may not be edited opens no editor; the cast then gives null and the function
    // returns false. Tests use that to check the read-only rule.
    widgets::GridView& grid = *form_->gdListView;
    grid.MainView()->edit(grid.CellIndex(row, column));
    auto* edit = qobject_cast<QLineEdit*>(grid.Delegate()->OpenEditor());
    if (!edit) return false;
    edit->setText(text);
    return grid.PostEditor();
  }
  // A new user item at the end of the list.
  void AddItem(const QString& code, const QString& content) {
    // Relies on the new row being the last one. The item is posted to the list but not to the
    // database; that takes a save.
    form_->AppendRows(1);
    list_->Last();
    list_->Edit();
    list_->FieldByName("Code").SetAsString(code);
    list_->FieldByName("DataName").SetAsString(content);
    list_->Post();
  }
  // Writes a template with exactly these bytes and returns its path. EXPECT is used because ASSERT
  // cannot stand in a function that returns a value.
  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = files_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  // Every stored row in SID order, also the ones marked deleted that the window leaves out. IsDel
  // comes last in the text, so a row marked deleted ends in "|-1".
  QStringList DbRows() {
    QStringList rows;
    db::Query q;
    EXPECT_TRUE(OpenProjectQuery(&q, "Select Code, DataName, GUIDB, IsDel From ProInfo Order By SID"));
    for (q.First(); !q.Eof(); q.Next())
      rows << QStringList{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString()}.join('|');
    return rows;
  }

  QTemporaryDir program_;
  QTemporaryDir userData_;
  QTemporaryDir files_;
  QString savedAppDir_;
  QByteArray savedDataHome_;
  QString savedProjectName_;
  TemplateProject project_;
  TMessageBoxHook previousHook_;
  // The button every message box reports as pressed; a test that changes it sets it back to 1
  // before going on.
  int answer_ = 1;
  std::vector<Shown> shown_;
  // Holds the answers of file dialogs in a queue; a test pushes one before it runs the command
  // that opens the dialog.
  widgets::DialogHook dialogs_;
  std::unique_ptr<TfmProjectInfo> form_;
  // Belongs to the window in form_ and is valid as long as that window is.
  db::Query* list_ = nullptr;
};

TEST_F(ProjectInfoTest, ANewProjectIsCalledAsItsFileAndGetsAKeyThatStays) {
  TfmProjectInfo& form = Open();
  ASSERT_TRUE(list_->Active());
  EXPECT_EQ(list_->SQL(), "Select * from ProInfo Where IsDel >= 0 ORDER BY AutoID,UpdateA");
  ASSERT_EQ(list_->RecordCount(), 16);
  EXPECT_EQ(Row("工程名称"), 0);
  EXPECT_EQ(Row("编制日期"), 15);
  EXPECT_EQ(form.RowCounter, 16) << "new items number on from the largest AutoID";
  EXPECT_EQ(list_->RecNo(), 1);

  EXPECT_EQ(ProjectTitle, "综合楼工程");
  const QString key = ProjectGUID;
  // A GUID in braces has 38 characters, and "-C" makes it 40.
  EXPECT_TRUE(key.startsWith('{') && key.endsWith("}-C") && key.size() == 40) << key.toStdString();
  // Both went into the database at once; the row has nothing left to write.
  EXPECT_EQ(Db("select DataName from ProInfo where Code = '工程名称'").toString(), "综合楼工程");
  EXPECT_EQ(Db("select GUIDB from ProInfo where Code = '工程名称'").toString(), key);
  // Name stays null while the title merely follows the file. A title typed by the user is stored
  // there too, and later loads then keep it.
  EXPECT_TRUE(Db("select Name from ProInfo where Code = '工程名称'").isNull());
  EXPECT_EQ(list_->Tag(), 0);
  EXPECT_TRUE(shown_.empty());

  // Saved under another name and opened again: the title follows the file, the key stays.
  form_.reset();
  // Changed while no window is open, so the new name can reach the title only through the next
  // load.
  ProjectName = QStringLiteral("综合楼工程（二期）");
  Open();
  EXPECT_EQ(ProjectTitle, "综合楼工程（二期）");
  EXPECT_EQ(ProjectGUID, key);
  EXPECT_EQ(Db("select GUIDB from ProInfo where Code = '工程名称'").toString(), key);
}

// Closed with a focused row and rows selected: the grid lets go of the list without a word to the
// window, whose slots would run on a half-destroyed object.
TEST_F(ProjectInfoTest, ClosingTellsTheWindowNothingOnceItsDestructorHasBegun) {
  // Declared before the window so that it outlives it and can still collect what arrives during
  // the delete.
  LateSignals late;
  // A plain pointer instead of form_, because the test itself decides when the destructor runs.
  auto* form = new ClosingProbe<TfmProjectInfo>(late);
  form->resize(1000, 460);
  form->show();
  ASSERT_GT(form->qryList->RecordCount(), 3);
  // Gives the grid a focused row and a selection to drop; without them there might be nothing to
  // signal.
  form->gdListView->SetFocusedRow(2);
  form->gdListView->SelectRows({1, 2});
  late.Watch(*form);
  // With no signal watched, the empty list at the end would prove nothing.
  ASSERT_GT(late.Watched(), 0);
  delete form;
  EXPECT_EQ(late.Late(), QStringList());
}

TEST_F(ProjectInfoTest, TheUsersTitleIsTakenAtOnceAndKeptAtLaterLoads) {
  TfmProjectInfo& form = Open();
  const QString key = ProjectGUID;
  ASSERT_TRUE(Type(Row("工程名称"), form.colDataName, "滨江花园三期住宅楼"));
  EXPECT_EQ(ProjectTitle, "滨江花园三期住宅楼") << "before anything is saved";
  EXPECT_EQ(Cell("工程名称", "Name"), "滨江花园三期住宅楼");
  // Back in Browse, the row is posted and no edit is left open.
  EXPECT_EQ(list_->State(), db::DataSetState::Browse);
  EXPECT_EQ(ProjectModified, 1);
  // Another item's content is only stored.
  ASSERT_TRUE(Type(Row("建设单位"), form.colDataName, "工程名称"));
  EXPECT_EQ(ProjectTitle, "滨江花园三期住宅楼");
  EXPECT_EQ(Cell("建设单位", "Name"), "建设单位");

  form.actSaveData->trigger();
  EXPECT_EQ(Db("select Name from ProInfo where Code = '工程名称'").toString(), "滨江花园三期住宅楼");
  EXPECT_EQ(Db("select DataName from ProInfo where Code = '建设单位'").toString(), "工程名称");

  form_.reset();
  // With the title emptied and the file name changed, the expected title can only come from the
  // stored item.
  ProjectTitle.clear();
  ProjectName = QStringLiteral("另存的文件名");
  Open();
  EXPECT_EQ(ProjectTitle, "滨江花园三期住宅楼");
  EXPECT_EQ(ProjectGUID, key);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectInfoTest, BuiltInItemsKeepTheirNamesAndCannotBeDeleted) {
  TfmProjectInfo& form = Open();
  widgets::GridView& grid = *form.gdListView;
  AddItem("监理工程师", "王建国");
  const int user = Row("监理工程师");
  // The 16 built-in items take rows 0 to 15, so the first user item is row 16, and its AutoID is
  // 17, one above the largest.
  ASSERT_EQ(user, 16);
  EXPECT_EQ(Cell("监理工程师", "AutoID"), "17");
  EXPECT_TRUE(Cell("监理工程师", "GUIDA").endsWith("-C"));

  // One flag serves two checks: an item whose name can be edited can also be deleted, and the
  // others allow neither. Content and remarks are open in all three rows.
  struct Case {
    int row;
    bool codeEditable;
  } cases[] = {{0, false}, {5, false}, {user, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid.CellEditable(grid.CellIndex(c.row, form.colCode)), c.codeEditable) << c.row;
    EXPECT_TRUE(grid.CellEditable(grid.CellIndex(c.row, form.colDataName))) << c.row;
    EXPECT_TRUE(grid.CellEditable(grid.CellIndex(c.row, form.colGUIDG))) << c.row;
    grid.SelectRows({c.row});
    EXPECT_EQ(form.actDelRow->isEnabled(), c.codeEditable) << c.row;
  }
  EXPECT_FALSE(Type(3, form.colCode, "改名")) << "no editor opens on a built-in name";
  ASSERT_TRUE(Type(user, form.colCode, "总监理工程师"));
  // A selection with a built-in item among the rows: the module command deletes nothing either.
  grid.SelectRows({2, user});
  EXPECT_FALSE(form.actDelRow->isEnabled());
  // The message reaches the window without going through the disabled action, so the command has
  // to check the selection itself. It is all or nothing: the user item selected beside the
  // built-in one stays too, leaving 17 rows.
  SendMsg(form.Handle(), WM_CMD_DelRows);
  EXPECT_EQ(list_->RecordCount(), 17);
  grid.SelectRows({user});
  SendMsg(form.Handle(), WM_CMD_DelRows);
  EXPECT_EQ(list_->RecordCount(), 16);
  // Looked up by its new name, since the item was renamed above.
  EXPECT_EQ(Row("总监理工程师"), -1);
  // 增加行 and 删除行 are the menu's only items.
  QStringList menu;
  for (QAction* a : form.pmMenu->actions())
    if (a->isVisible()) menu << a->text();
  EXPECT_EQ(menu, (QStringList{"增加行", "删除行"}));
  // The hidden columns are left out of the layouts.
  const TFieldHeaderEntry entry = LoadFieldMoudleJson("TfmProjectInfo", "gdListView");
  // The layout has to be found before its columns mean anything.
  ASSERT_EQ(entry.state, TFieldHeaderEntry::Found);
  QStringList names;
  for (const TFieldHeaderItem& item : entry.items) names << item.Name;
  EXPECT_EQ(names, (QStringList{"colCode", "colDataName", "colGUIDG"}));
}

TEST_F(ProjectInfoTest, ItemsSavedAloneAndWithTheMainWindowsSaveGoInOnce) {
  TfmProjectInfo& form = Open();
  AddItem("监理工程师", "王建国");
  form.actSaveData->trigger();
  EXPECT_EQ(Db("select count(*) from ProInfo where Code = '监理工程师'").toInt(), 1);
  EXPECT_EQ(Db("select AutoID from ProInfo where Code = '监理工程师'").toInt(), 17);
  // Read again after the save: the new item has its row number from the database.
  EXPECT_FALSE(Cell("监理工程师", "SID").isEmpty());
  EXPECT_EQ(list_->Tag(), 0);

  // The main window's save: its transaction holds this window's rows until it commits.
  AddItem("造价工程师", "李敏");
  bool owner = false;
  // Sets owner when this call opened the transaction; the same flag goes to EndProjectTransaction,
  // which ends it.
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  // Makes the window write its rows inside the open transaction. They can still be rolled back at
  // this point, so the list must not yet take them as saved.
  SendMsg(form.Handle(), WM_SAVEPENDING);
  EXPECT_TRUE(Cell("造价工程师", "SID").isEmpty()) << "nothing is read before the commit";
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Db("select count(*) from ProInfo where Code = '造价工程师'").toInt(), 1);
  EXPECT_FALSE(Cell("造价工程师", "SID").isEmpty()) << "read again once committed";
  // A second save after the commit must find nothing new. If the row still counted as unsaved, it
  // would be inserted twice.
  form.actSaveData->trigger();
  EXPECT_EQ(Db("select count(*) from ProInfo where Code = '造价工程师'").toInt(), 1);
  EXPECT_EQ(list_->RecordCount(), 18);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectInfoTest, ASaveTheDatabaseRefusesIsShownOnceAndTheEditsStay) {
  // Refuses an update that sets the content to 'boom' and lets others through, so the same item
  // can be saved once it is corrected. ABORT undoes the statement and hands the text over as the
  // error message.
  project_.Scalar("CREATE TRIGGER InfoRefuses BEFORE UPDATE ON ProInfo WHEN NEW.DataName = 'boom' "
                  "BEGIN SELECT RAISE(ABORT, '内容不允许'); END");
  TfmProjectInfo& form = Open();
  ASSERT_TRUE(Type(Row("工程地点"), form.colDataName, "boom"));
  form.actSaveData->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.contains("内容不允许"));
  EXPECT_EQ(shown_[0].second, 3);
  EXPECT_EQ(Cell("工程地点", "DataName"), "boom");
  // The mark 2 stays on the row after the failed save, so the next save still picks the edit up.
  EXPECT_EQ(Cell("工程地点", "IsDrf"), "2");
  // Corrected, the next save writes it.
  ASSERT_TRUE(Type(Row("工程地点"), form.colDataName, "江北新区"));
  form.actSaveData->trigger();
  // Still one message: the corrected save reports nothing.
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(Db("select DataName from ProInfo where Code = '工程地点'").toString(), "江北新区");
}

// ---- templates ----

TEST_F(ProjectInfoTest, ATemplateWrittenAndReadBackRestoresTheItemsButNotAnotherKey) {
  TfmProjectInfo& form = Open();
  // Kept to show later that loading the template leaves the project's key alone.
  const QString key = ProjectGUID;
  ASSERT_TRUE(Type(Row("工程名称"), form.colDataName, "滨江花园三期"));
  // Quotes of both kinds have to survive the SQL of the save and the JSON of the template.
  AddItem("业主代表", "O'Neil \"老王\"");
  ASSERT_TRUE(Type(Row("业主代表"), form.colGUIDG, "备注：含'单引号'和\"双引号\""));

  // Chosen without an extension; the file is found below as 基本信息.XXMB.
  dialogs_.Push(widgets::DialogAnswer::Files({files_.filePath("基本信息")}));
  ASSERT_TRUE(form.SaveTemplate());
  ASSERT_EQ(dialogs_.Requests().size(), 1u);
  EXPECT_EQ(dialogs_.Requests()[0].kind, widgets::DialogKind::SaveFile);
  EXPECT_TRUE(dialogs_.Requests()[0].filter.contains("*.XXMB"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], (Shown{"基本信息模板保存成功！", 4}));
  // Reading the list again wrote the edits first.
  EXPECT_EQ(Db("select DataName from ProInfo where Code = '业主代表'").toString(), "O'Neil \"老王\"");
  const QString path = files_.filePath("基本信息.XXMB");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Parses what follows the three bytes of the mark.
  const auto root = nlohmann::ordered_json::parse(bytes.mid(3).toStdString());
  // The 16 built-in items and the one added above.
  ASSERT_EQ(root["RowList"].size(), 17u);
  // The row number belongs to the database, which numbers loaded rows itself.
  EXPECT_FALSE(root["RowList"][0].contains("SID"));
  EXPECT_EQ(root["RowList"][0]["DataName"], "滨江花园三期");
  const QStringList saved = DbRows();

  // Replacing an existing file is asked first; 取消 keeps it.
  shown_.clear();
  // Answers the question with 取消. It is set back to 1 below, or the later boxes would be declined
  // as well.
  answer_ = 3;
  dialogs_.Push(widgets::DialogAnswer::Files({path}));
  EXPECT_FALSE(form.SaveTemplate());
  EXPECT_EQ(shown_, (std::vector<Shown>{{"当前目录下已存在此文件，是否覆盖？", 6}}));
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
  answer_ = 1;

  // The items change and are saved; the template brings them back.
  ASSERT_TRUE(Type(Row("工程名称"), form.colDataName, "另一个名称"));
  form.gdListView->SelectRows({Row("业主代表")});
  form.DeleteSelectedRows();
  AddItem("临时项", "x");
  // Saved, so that the database as well as the list differs from the template before it is loaded.
  form.actSaveData->trigger();
  shown_.clear();
  dialogs_.Push(widgets::DialogAnswer::Files({path}));
  ASSERT_TRUE(form.LoadTemplate());
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(ProjectTitle, "滨江花园三期");
  EXPECT_EQ(ProjectGUID, key);
  EXPECT_EQ(Cell("业主代表", "GUIDG"), "备注：含'单引号'和\"双引号\"");
  EXPECT_EQ(Row("临时项"), -1);
  EXPECT_EQ(list_->RecordCount(), 17);
  EXPECT_EQ(ProjectModified, 1);
  // The list reads rows with IsDel of 0 or more, so rows marked deleted never went into the
  // template and are taken out of the expected rows. The rest must come back in the same order.
  QStringList live;
  for (const QString& row : saved)
    if (!row.endsWith("|-1")) live << row;
  EXPECT_EQ(DbRows(), live);
}

TEST_F(ProjectInfoTest, ATemplateCarriesOddStoredValuesOrSaysItFailed) {
  TfmProjectInfo& form = Open();
  // An older program left a text and a fraction in number columns; they go into the file as they are.
  dmData().ConJS.Execute("Update ProInfo Set Ver = '2.0.1', OrderIndex = 2.5 Where Code = '工程名称'");
  const QString path = files_.filePath("基本信息.XXMB");
  dialogs_.Push(widgets::DialogAnswer::Files({path}));
  ASSERT_TRUE(form.SaveTemplate());
  EXPECT_EQ(shown_, (std::vector<Shown>{{"基本信息模板保存成功！", 4}}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Taken as a copy, because the parsed document is gone at the end of the statement.
  const auto rows = nlohmann::ordered_json::parse(bytes.mid(3).toStdString())["RowList"];
  // Searched by name, so the check does not depend on the item's position in the file.
  const auto item = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row["Code"] == "工程名称"; });
  ASSERT_NE(item, rows.end());
  EXPECT_EQ((*item)["Ver"], "2.0.1");
  EXPECT_EQ((*item)["OrderIndex"], 2.5);

  // A value no template can hold: the save says so and the file stays as it was.
  dmData().ConJS.Execute("Update ProInfo Set Ver = 1e999 Where Code = '工程名称'");
  // 1e999 is beyond the range of a double, so SQLite keeps it as infinity, which JSON has no
  // number for.
  shown_.clear();
  dialogs_.Push(widgets::DialogAnswer::Files({path}));
  EXPECT_FALSE(form.SaveTemplate());
  // The question about replacing the file comes first and is answered with 1; the failure follows
  // it. The old bytes must still be there, so the file may not be emptied before the new content
  // is complete.
  EXPECT_EQ(shown_, (std::vector<Shown>{{"当前目录下已存在此文件，是否覆盖？", 6}, {"基本信息模板保存失败！", 3}}));
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(ProjectInfoTest, ACraftedTemplateChangesNothingItShouldNot) {
  TfmProjectInfo& form = Open();
  const QString key = ProjectGUID;
  // Name and creation statement of every entry in the schema, so a dropped table or an added
  // column would change the list.
  const QStringList tables = [&] {
    QStringList t;
    db::Query q;
    EXPECT_TRUE(OpenProjectQuery(&q, "select name || ':' || sql from sqlite_master order by name"));
    for (q.First(); !q.Eof(); q.Next()) t << q.Fields(0).AsString();
    return t;
  }();
  const int radixRows = Db("select count(*) from SetRadix").toInt();
  // The first row has a key made of SQL text, a column that does not exist and an object where a
  // plain value belongs. The second has quotes and a statement inside a value, and an array. The
  // load is expected to succeed all the same, with keys never reaching the database as SQL and the
  // value stored letter by letter.
  const QString path = File("crafted.XXMB", R"({"Ver":"0.0.0.001","RowList":[
    {"AutoID":1,"GUIDA":"1","GUIDB":"{0F0F0F0F-0000-0000-0000-000000000000}-C","Code":"工程名称",
     "Name":"他人的工程","DataName":"他人的工程","IsDrf":1,
     "Code) Values('x'); Drop Table SetRadix; --":"y","NoSuchColumn":"z","GUIDG":{"nested":1}},
    {"AutoID":2,"GUIDA":"{U1}-C","Code":"业主代表","DataName":"O'Neil \"老王\"'); Drop Table ProInfo; --",
     "IsDrf":2,"IsDel":0,"OrderA":[1]}
  ]})");
  dialogs_.Push(widgets::DialogAnswer::Files({path}));
  ASSERT_TRUE(form.LoadTemplate());
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Db("select count(*) from SetRadix").toInt(), radixRows);
  db::Query q;
  ASSERT_TRUE(OpenProjectQuery(&q, "select name || ':' || sql from sqlite_master order by name"));
  QStringList after;
  for (q.First(); !q.Eof(); q.Next()) after << q.Fields(0).AsString();
  EXPECT_EQ(after, tables);

  // The two template rows replace the 16 items; nothing is merged.
  EXPECT_EQ(Db("select count(*) from ProInfo").toInt(), 2);
  EXPECT_EQ(Cell("业主代表", "DataName"), "O'Neil \"老王\"'); Drop Table ProInfo; --");
  EXPECT_EQ(ProjectTitle, "他人的工程");
  EXPECT_EQ(ProjectGUID, key) << "the project keeps its own key";
  EXPECT_EQ(Db("select GUIDB from ProInfo where Code = '工程名称'").toString(), key);
  // The file gave the rows the marks 1 and 2, but loaded rows are stored as unchanged.
  EXPECT_EQ(Db("select count(*) from ProInfo where IsDrf <> 0").toInt(), 0);
  // An edit afterwards writes that edit, not the template's rows once more.
  ASSERT_TRUE(Type(Row("业主代表"), form.colGUIDG, "已核对"));
  form.actSaveData->trigger();
  // Rows still marked as new would be inserted again here and the count would pass 2.
  EXPECT_EQ(Db("select count(*) from ProInfo").toInt(), 2);
  EXPECT_EQ(Db("select GUIDG from ProInfo where Code = '业主代表'").toString(), "已核对");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectInfoTest, WithoutTheNameItemNoTitleOrKeyOfAnotherProjectIsLeft) {
  TfmProjectInfo& form = Open();
  // Shows that a key was there, so its absence below is the work of the load.
  ASSERT_FALSE(ProjectGUID.isEmpty());
  dialogs_.Push(widgets::DialogAnswer::Files({File("nameless.XXMB", R"({"RowList":[{"Code":"业主代表","DataName":"李"}]})")}));
  ASSERT_TRUE(form.LoadTemplate());
  EXPECT_EQ(list_->RecordCount(), 1);
  EXPECT_EQ(ProjectTitle, "");
  EXPECT_EQ(ProjectGUID, "");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectInfoTest, ATemplateThatCannotBeLoadedChangesNothingAndIsShownOnce) {
  // Lets the load begin and refuses it at one particular row, after earlier rows have gone in.
  project_.Scalar("CREATE TRIGGER InfoRefusesInsert BEFORE INSERT ON ProInfo WHEN NEW.DataName = 'boom' "
                  "BEGIN SELECT RAISE(ABORT, '内容不允许'); END");
  TfmProjectInfo& form = Open();
  // Taken before the edit below. That edit stays in the list, so the database must match this copy
  // after every failed load.
  const QStringList before = DbRows();
  const QString title = ProjectTitle;
  // An edit waiting for the save stays through a failed load.
  ASSERT_TRUE(Type(Row("工程编号"), form.colDataName, "ZH-2024-018"));
  // The first case fails inside the database at its second row, when 工程名称 has already been
  // inserted, so the whole load has to be rolled back. The others fail on the file: JSON cut
  // short, no RowList, a row that is the number 5, and a number too large for a double.
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {"refused.XXMB", R"({"RowList":[{"Code":"工程名称","DataName":"新"},{"Code":"x","DataName":"boom"}]})", "内容不允许"},
      {"broken.XXMB", R"({"RowList":[{"Code":"工程名称")", "parse"},
      {"norows.XXMB", R"({"Rows":[]})", "RowList"},
      {"notrows.XXMB", R"({"RowList":[{"Code":"a"}, 5]})", "not an object"},
      {"toobig.XXMB", R"({"RowList":[{"AutoID":1e400}]})", ""},
  };
  for (const Case& c : cases) {
    shown_.clear();
    dialogs_.Push(widgets::DialogAnswer::Files({File(c.name, c.bytes)}));
    EXPECT_FALSE(form.LoadTemplate()) << c.name;
    ASSERT_EQ(shown_.size(), 1u) << c.name;
    EXPECT_TRUE(shown_[0].first.startsWith("基本信息模板加载失败！\n")) << c.name;
    EXPECT_TRUE(shown_[0].first.contains(c.reason)) << c.name << " " << shown_[0].first.toStdString();
    EXPECT_GT(shown_[0].first.size(), QString("基本信息模板加载失败！\n").size()) << "the reason is given";
    EXPECT_EQ(shown_[0].second, 3);
    EXPECT_EQ(DbRows(), before) << c.name;
    EXPECT_EQ(ProjectTitle, title) << c.name;
    // The edit and its mark must outlive each failure, so a failed load may not read the list
    // again.
    EXPECT_EQ(Cell("工程编号", "DataName"), "ZH-2024-018") << c.name;
    EXPECT_EQ(Cell("工程编号", "IsDrf"), "2") << c.name;
    // A transaction left open would swallow the next save.
    EXPECT_FALSE(ProjectTransactionActive());
  }
  // A file gone between choosing and reading.
  shown_.clear();
  // This file was never written; choosing its path has the same effect as losing it after the
  // choice.
  dialogs_.Push(widgets::DialogAnswer::Files({files_.filePath("没有的.XXMB")}));
  EXPECT_FALSE(form.LoadTemplate());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.contains("没有的.XXMB"));
  // Cancelled dialogs do nothing.
  shown_.clear();
  // One answer for each of the two commands, used in the order they were pushed.
  dialogs_.Push(widgets::DialogAnswer::Cancel());
  dialogs_.Push(widgets::DialogAnswer::Cancel());
  EXPECT_FALSE(form.LoadTemplate());
  EXPECT_FALSE(form.SaveTemplate());
  EXPECT_TRUE(shown_.empty());
  // Saves the edit made before the first failure, which shows that none of the failed loads took
  // it away.
  form.actSaveData->trigger();
  EXPECT_EQ(Db("select DataName from ProInfo where Code = '工程编号'").toString(), "ZH-2024-018");
}

// ---- messages and navigation ----

TEST_F(ProjectInfoTest, AProjectReloadReadsTheItemsAndTheLayoutAgain) {
  TfmProjectInfo& form = Open();
  // Written past the window, which goes on showing the old content until the message arrives.
  project_.Scalar("update ProInfo set DataName = '外部写入' where Code = '工程地点'");
  // In the first row UseCaption differs from SysCaption and is the one the column must show. The
  // third row has IsShow -1, which hides its column, while 0 leaves the others visible.
  project_.Scalar("insert into SetgdField (fmName, fmGUID, gdName, Name, DBFieldName, SysCaption, UseCaption, "
                  "IsShow, FieldWidth, FieldColIndex, OrderA) values "
                  "('TfmProjectInfo', '', 'gdListView', 'colCode', 'Code', '名称', '信息项', 0, 200, 0, 1), "
                  "('TfmProjectInfo', '', 'gdListView', 'colDataName', 'DataName', '数据项内容', '', 0, 300, 1, 2), "
                  "('TfmProjectInfo', '', 'gdListView', 'colGUIDG', 'GUIDG', '备注', '', -1, 100, 2, 3)");
  TMsgInfoEvent event;
  event.MsgType = MSG_PROJECTCHANGED;
  // SendMsgInfo returns after the window has handled the event, so the checks can follow directly.
  SendMsgInfo(form.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(Cell("工程地点", "DataName"), "外部写入");
  EXPECT_EQ(form.colCode->Caption(), "信息项");
  EXPECT_FALSE(form.colGUIDG->Visible());
  EXPECT_TRUE(shown_.empty());
}

// Adds what opening the window as a module page needs: a tab host, the list of module forms, and a
// plain test form registered as TfmProjectSet for the navigation bar to switch to.
class ProjectInfoPageTest : public ProjectInfoTest {
 protected:
  // The base comes first, as it sets up the folders, the project and the message hook. The host
  // and both form classes must be known before a test calls OpenModuleForm.
  void SetUp() override {
    ProjectInfoTest::SetUp();
    CreateModuleFormList();
    SetModuleFormHost(&host_);
    RegisterProjectInfoForm();
    RegisterModuleFormClass("TfmProjectSet", [](QWidget* owner) { return new TfmTestLedger(owner); });
    host_.tabs.show();
  }
  // The host pointer is cleared while host_ still exists. The window handles and the group index
  // are shared by the whole process and would carry over into the next test.
  void TearDown() override {
    SetModuleFormHost(nullptr);
    ModuleWindowHandles = {};
    ProjectInfoGroupIndex = 0;
    ProjectInfoTest::TearDown();
  }
  TabHost host_;
};

TEST_F(ProjectInfoPageTest, OpenedOnTheFirstPageAndSwitchedWithTheSettings) {
  TfmBaseForm* opened = OpenModuleForm("基本信息", "TfmProjectInfo", "基本信息", 1, 0, 0, 0, 0, QString());
  auto* info = qobject_cast<TfmProjectInfo*>(opened);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->qryList->RecordCount(), 16);
  EXPECT_EQ(ProjectTitle, "综合楼工程");
  EXPECT_EQ(info->nbProject->SelectedItem()->Caption(), "基本信息");

  // Called directly in place of a mouse click on the bar.
  info->nbProject->ItemClicked(info->nbProject->ItemByCaption("工程设置"));
  EXPECT_EQ(ProjectInfoGroupIndex, 1);
  // A handle other than 0 means that the window was created; the lookup below depends on it.
  ASSERT_NE(ModuleWindowHandles.ProjectSet, 0u);
  TfmBaseForm* settings = ModuleFormOf(ModuleWindowHandles.ProjectSet);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->ModuleCaption, "工程设置");
  EXPECT_EQ(host_.tabs.currentIndex(), settings->PageIndex);
  EXPECT_EQ(info->nbProject->SelectedItem()->Caption(), "基本信息") << "this window's bar stays on its item";

  info->nbProject->ItemClicked(info->nbProject->ItemByCaption("基本信息"));
  EXPECT_EQ(ProjectInfoGroupIndex, 0);
  // The same handle as before: the click brings the open window forward instead of making a second
  // one.
  EXPECT_EQ(ModuleWindowHandles.ProjectInfo, info->Handle());
  EXPECT_EQ(host_.tabs.currentIndex(), info->PageIndex);
  EXPECT_EQ(host_.tabs.count(), 2) << "each window opened once";
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectInfoTest, TheWindowShowsEveryCaptionWhole) {
  TfmProjectInfo& form = Open();
  // Long but ordinary texts, so the check also covers filled cells and not just the captions of an
  // empty form.
  ASSERT_TRUE(Type(Row("工程名称"), form.colDataName, "滨江花园三期住宅楼及地下车库工程"));
  ASSERT_TRUE(Type(Row("建设单位"), form.colDataName, "滨江置业发展有限公司"));
  ASSERT_TRUE(Type(Row("造价咨询单位"), form.colDataName, "华信工程造价咨询有限公司"));
  AddItem("监理工程师", "王建国");
  ASSERT_TRUE(Type(Row("监理工程师"), form.colGUIDG, "现场总监，电话另见通讯录"));
  // Lets pending layout and paint events run, since the sizes measured below are final only after
  // them.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.rbTemplate->isVisible());
  EXPECT_TRUE(form.nbProject->isVisible());
  const QStringList cut = layoutcheck::CutTexts(form);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
  for (QAction* action : {form.actLoadMoban, form.actSaveMoban}) {
    // Null when the action is not on this toolbar, hence the ASSERT before it is used.
    QWidget* button = form.tbTemplate->widgetForAction(action);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
  }
  layoutcheck::SaveShot(form, "project-info");
}

}  // namespace
