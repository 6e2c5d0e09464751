// The project settings window on a project made from the template: the date format, decimals,
// fee rates and numbering rows, their saving, changes refused by the database, the recalculations
// the apply buttons run, the budget-program path and the settings templates.
#include "app/shell/uProjectSet.h"
#include "app/shell/uProjectSetTemplate.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uBudgetProgramPath.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableJson.h"
#include "platform/sys/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DataSetModel.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"

#include "LayoutCheck.h"
#include "ShellTestUtil.h"
#include "TestProject.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

// One message the program tried to show, with the kind it was called with.
struct Shown {
  QString text;
  int kind;
};

// Each test gets a template project and a temporary program folder. The program's settings live in
// globals that the window changes, so SetUp saves them and TearDown puts them back.
class ProjectSetTest : public ::testing::Test {
 protected:
  // The current values are saved before they are overwritten. A temporary folder that could not be
  // made ends the setup first.
  void SetUp() override {
    ASSERT_TRUE(program_.isValid());
    savedAppDir_ = AppDir;
    savedConfig_ = ConfigFileName;
    // The slash at the end is needed: file names are made by appending to AppDir, as on the next
    // line.
    AppDir = program_.path() + "/";
    ConfigFileName = AppDir + "config.ini";
    savedSysInfo_ = SysInfo;
    savedRadix_ = RadixFormat;
    // Empty drivers mean that no recalculation is installed, which the apply buttons report as a
    // function still being developed.
    savedDrivers_ = SetSettingsRecalcDrivers({});
    ProjectModified = 0;
    // Messages are collected instead of shown. The hook reads answer_ at each call, so a test can
    // change the answer after this point.
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return answer_;
    });
  }
  // The window goes first, while the hook and the globals it works with are still those of the
  // test.
  void TearDown() override {
    form_.reset();
    SetMessageBoxHook(savedHook_);
    SetSettingsRecalcDrivers(savedDrivers_);
    SysInfo = savedSysInfo_;
    RadixFormat = savedRadix_;
    AppDir = savedAppDir_;
    ConfigFileName = savedConfig_;
    ProjectModified = 0;
  }
  // Makes a new window on the present content of the database and replaces the one from an earlier
  // call, whose references are then dead. The fixed size keeps clicks and layout checks the same
  // from run to run.
  TfmProjectSet& Open() {
    form_ = std::make_unique<TfmProjectSet>();
    form_->resize(1000, 760);
    form_->show();
    return *form_;
  }
  // Reads from the project database and not from the window, so edits that are not saved yet do
  // not show here.
  QVariant Scalar(const QString& sql, const db::Params& params = {}) { return project_.Scalar(sql, params); }
  void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }
  // Joins the keys of all ticked rows, so "19" also proves that no other row is ticked; two ticks
  // would give a list such as "19,20".
  QString CheckedDate() { return Scalar("Select group_concat(GUIDA) From SetZiD Where Type=5 And IsCheck=1").toString(); }
  // IsCheck of the date rows as the window holds them, in row order.
  QString WindowTicks() {
    // Reads the rows of the window's own query, which can differ from the database. The text
    // "0100" means that the second of four rows is ticked.
    QString ticks;
    db::Query& q = *form_->qrySetZD5;
    for (int row = 0; row < q.RecordCount(); ++row) ticks += q.RowValue(row, q.FieldIndex("IsCheck")).toString();
    return ticks;
  }
  // Finds a row without moving the query's current row. Values are compared as text, so a number
  // and its string match; -1 means there is no such row.
  int RowOf(db::Query& q, const QString& field, const QVariant& value) {
    for (int row = 0; row < q.RecordCount(); ++row)
      if (q.RowValue(row, q.FieldIndex(field)).toString() == value.toString()) return row;
    return -1;
  }

  // Declared before form_, so the project would outlive the window even without the reset in
  // TearDown.
  TemplateProject project_;
  QTemporaryDir program_;
  std::unique_ptr<TfmProjectSet> form_;
  std::vector<Shown> shown_;
  // The answer given to each message; 1 unless a test sets another.
  int answer_ = 1;

 private:
  QString savedAppDir_, savedConfig_;
  TSysInfo savedSysInfo_;
  TRadixFormat savedRadix_;
  TSettingsRecalcDrivers savedDrivers_;
  TMessageBoxHook savedHook_;
};

TEST_F(ProjectSetTest, DecimalsOfZeroOpenAsDefaultsAndAreWrittenBackAtOnce) {
  // Zeros go into the table and into the global, so the defaults expected below must come from
  // opening the window.
  Exec("Update SetRadix Set GCLRadix=0, PriceRadix=0, TotalRadix=0, RatioRadix=0");
  RadixFormat.GCL = 0;
  TfmProjectSet& form = Open();
  EXPECT_EQ(form.edtGCLRadix->value(), 3);
  EXPECT_EQ(form.edtPriceRadix->value(), 2);
  EXPECT_EQ(form.edtTotalRadix->value(), 2);
  EXPECT_EQ(form.edtRatioRadix->value(), 2);
  // The four columns are joined in order: 3 for GCLRadix and 2 for each of the others. No save was
  // called, so opening the window wrote them.
  EXPECT_EQ(Scalar("Select GCLRadix||PriceRadix||TotalRadix||RatioRadix From SetRadix").toString(), "3222");
  EXPECT_EQ(RadixFormat.GCL, 3);
  EXPECT_EQ(RadixFormat.GCLRadix, "0.###");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectSetTest, TickingADateFormatWritesOneTickAndSwitchesTheProgramsFormat) {
  TfmProjectSet& form = Open();
  // The template project comes with 19 ticked, so the choice of 20 is a real change.
  ASSERT_EQ(CheckedDate(), "19");
  const int row = RowOf(*form.qrySetZD5, "GUIDA", "20");
  ASSERT_GE(row, 0);
  // Through the grid as the user does it: a click on the tick cell.
  QTableView* view = form.gdDate->MainView();
  // The click needs the cell's place on the screen, so the row and column are turned into a model
  // index and its rectangle is taken from the view.
  const QModelIndex cell = form.gdDate->CellIndex(row, form.gdDate->ColumnByName("colIsCheck"));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());

  EXPECT_EQ(CheckedDate(), "20");
  // The tick has moved from the second row to the third in the window too, without a reload.
  EXPECT_EQ(WindowTicks(), "0010");
  EXPECT_EQ(SysInfo.FormatDateStr, "yyyy/MM/dd");
  EXPECT_EQ(SysInfo.DateSeparator, QChar('/'));
  EXPECT_EQ(ProjectModified, 1);  // the working database changed; the project file has yet to get it

  // Ticking the ticked row keeps it the only one.
  EXPECT_TRUE(form.ChooseDateFormat(row));
  EXPECT_EQ(CheckedDate(), "20");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectSetTest, ARefusedDateFormatSwitchKeepsTheOldFormatEverywhereAndIsShownOnce) {
  // The trigger refuses nothing but setting the tick on 22. Clearing the old tick still succeeds,
  // so the change breaks off halfway and has to be undone as a whole.
  Exec("CREATE TRIGGER NoLongDates BEFORE UPDATE ON SetZiD WHEN NEW.GUIDA='22' AND NEW.IsCheck=1 "
       "BEGIN SELECT RAISE(ABORT, '不允许的日期格式'); END;");
  TfmProjectSet& form = Open();
  const QString format = SysInfo.FormatDateStr;
  const QString ticks = WindowTicks();
  // The tick starts on the second row; the same text is expected again after the refusal.
  ASSERT_EQ(ticks, "0100");
  const int row = RowOf(*form.qrySetZD5, "GUIDA", "22");

  EXPECT_FALSE(form.ChooseDateFormat(row));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 3);
  EXPECT_TRUE(shown_[0].text.contains("不允许的日期格式"));
  EXPECT_EQ(CheckedDate(), "19");     // the first statement went back with the second
  EXPECT_EQ(WindowTicks(), ticks);    // the tick goes back
  EXPECT_EQ(SysInfo.FormatDateStr, format);
  EXPECT_EQ(ProjectModified, 0);
  // A tag left set would make the next save try the refused tick again.
  EXPECT_EQ(form.qrySetZD5->Tag(), 0);  // nothing left to be written by the next save
}

TEST_F(ProjectSetTest, ADecimalsChangeActsAtOnceAndIsStoredByTheSave) {
  TfmProjectSet& form = Open();
  // Setting the value runs the same change handler as typing, so the program's format follows at
  // once, from 2 decimals to 4.
  form.edtPriceRadix->setValue(4);
  EXPECT_EQ(RadixFormat.Price, 4);
  EXPECT_EQ(RadixFormat.PriceRadix, "0.####");
  // Rounding goes by the new setting: 1.234567 with four decimals is 1.2346.
  EXPECT_DOUBLE_EQ(RoundByFormat2(1.234567), 1.2346);
  EXPECT_EQ(Scalar("Select PriceRadix From SetRadix").toInt(), 2);  // not before a save
  EXPECT_EQ(ProjectModified, 1);

  // The main window's save writes the window's marked rows.
  EXPECT_TRUE(form.SaveDataLists());
  EXPECT_EQ(Scalar("Select PriceRadix From SetRadix").toInt(), 4);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectSetTest, FeeRatesShowWithPercentAndTypedTextIsRounded) {
  TfmProjectSet& form = Open();
  widgets::GridView& grid = *form.gdMoney;
  widgets::GridColumn* tax = grid.ColumnByName("colTax");
  db::Query& fees = *form.qrySetMoney;
  const int vat = RowOf(fees, "Code", "C");
  const int fee = RowOf(fees, "Code", "B");
  // The cell text is made for display: the stored 9 reads "9%", while a stored 0 reads as nothing
  // at all.
  EXPECT_EQ(grid.DisplayText(vat, tax), "9%");
  EXPECT_EQ(grid.DisplayText(fee, tax), "");  // a rate of 0 is an empty cell

  // Typed text is rounded to two decimals, so 3.456 is stored as 3.46. Text that is no number
  // becomes 0 and is not refused, and 12 stays 12.
  const struct {
    const char* typed;
    double stored;
  } cases[] = {{"3.456", 3.46}, {"abc", 0}, {"12", 12}};
  for (const auto& c : cases) {
    // Goes in through the grid's model with the edit role, as a cell editor does, so the
    // conversion of the typed text is part of the test.
    ASSERT_TRUE(grid.Model()->setData(grid.CellIndex(fee, tax), QString(c.typed), Qt::EditRole)) << c.typed;
    fees.Post();
    EXPECT_DOUBLE_EQ(fees.RowValue(fee, fees.FieldIndex("Tax")).toDouble(), c.stored) << c.typed;
  }
}

TEST_F(ProjectSetTest, EmptyNumberingAndFeeTablesShowTenBlankRowsNumberedFromOne) {
  // The table is emptied before the window opens, because the blank rows are filled in at opening.
  Exec("Delete From SetMoney");
  TfmProjectSet& form = Open();
  db::Query& fees = *form.qrySetMoney;
  ASSERT_EQ(fees.RecordCount(), 10);
  for (int row = 0; row < 10; ++row) EXPECT_EQ(fees.RowValue(row, fees.FieldIndex("AutoID")).toInt(), row + 1);
  EXPECT_EQ(form.qrySetFormat->RecordCount(), 3);  // not empty: left alone
  // The section grows with its rows, 23 for each and 68 on top: ten rows give 298.
  EXPECT_EQ(form.plMoney->height(), 23 * 10 + 68);
}

// The apply buttons: the rows and the recalculation are one change.
TEST_F(ProjectSetTest, ApplyButtonsRunTheirRecalculationWithTheRowsAndRollBackTogether) {
  // One round for each apply button: press calls it, install puts a given function in the driver
  // slot that button uses, and edit makes a change the button has to write before that function
  // runs. The texts before and after are what the SQL in stored reads without and with that
  // change.
  struct Case {
    const char* name;
    std::function<bool(TfmProjectSet&)> press;
    std::function<void(TSettingsRecalcDrivers&, std::function<bool()>)> install;
    std::function<void(TfmProjectSet&)> edit;
    const char* stored;  // SQL reading the edited value back
    QString before, after;
  };
  const Case cases[] = {
      {"标准化小数位设置", [](TfmProjectSet& f) { return f.StandardizeRadix(); },
       [](TSettingsRecalcDrivers& d, std::function<bool()> f) { d.RecalcAllContracts = std::move(f); },
       [](TfmProjectSet& f) { f.edtTotalRadix->setValue(4); }, "Select TotalRadix From SetRadix", "2", "4"},
      {"统一取费 应用更新", [](TfmProjectSet& f) { return f.ApplyFeeUpdate(); },
       [](TSettingsRecalcDrivers& d, std::function<bool()> f) { d.ApplyAdjustFeeTemplate = std::move(f); },
       [](TfmProjectSet& f) {
         // Locate makes the row current, and Edit and Post change that row in the window's data.
         // The database gets it when the button is pressed.
         db::Query& q = *f.qrySetMoney;
         q.Locate("Code", "B");
         q.Edit();
         q.FieldByName("Tax").SetAsFloat(1.5);
         q.Post();
       },
       "Select Tax From SetMoney Where Code='B'", "0", "1.5"},
      {"日期格式 应用更新", [](TfmProjectSet& f) { return f.ApplyDateUpdate(); },
       [](TSettingsRecalcDrivers& d, std::function<bool()> f) { d.RefreshAllModuleDates = std::move(f); },
       [](TfmProjectSet& f) {
         // The date button is tried with an edit in the fee table, so it is seen to write rows
         // outside its own section. The quote in the text must arrive unchanged.
         db::Query& q = *f.qrySetMoney;
         q.Locate("Code", "A");
         q.Edit();
         q.FieldByName("MoneyType").SetAsString("人工'调差");
         q.Post();
       },
       "Select MoneyType From SetMoney Where Code='A'", "调差合价", "人工'调差"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The round before committed its edit, so the three values are put back. This comes before the
    // window opens, as the window reads them then.
    Exec("Update SetRadix Set TotalRadix=2");
    Exec("Update SetMoney Set Tax=0.0 Where Code='B'");
    Exec("Update SetMoney Set MoneyType='调差合价' Where Code='A'");
    TfmProjectSet& form = Open();
    c.edit(form);

    // Not built yet: said so, and nothing changes.
    shown_.clear();
    // No driver is installed at this point: the button refuses before it writes, and the stored
    // value is still the old one.
    EXPECT_FALSE(c.press(form));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "功能开发中...");
    EXPECT_EQ(shown_[0].kind, 1);
    EXPECT_EQ(Scalar(c.stored).toString(), c.before);

    // A recalculation that fails takes the rows back with it; the edits wait for the next save.
    TSettingsRecalcDrivers drivers;
    // Stays empty unless the driver runs, so the comparison below also proves that it was called.
    QString seen;
    // The driver reads the database from inside the running change, where rows that are written
    // but not committed are already visible.
    c.install(drivers, [&] {
      seen = Scalar(c.stored).toString();
      return false;
    });
    SetSettingsRecalcDrivers(drivers);
    shown_.clear();
    EXPECT_FALSE(c.press(form));
    EXPECT_EQ(seen, c.after);  // the driver works on the rows just written
    // The same query that gave the new value inside the driver gives the old one here, so the rows
    // went back with the failed recalculation.
    EXPECT_EQ(Scalar(c.stored).toString(), c.before);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, 3);

    // One that succeeds commits both.
    c.install(drivers, [&] { return true; });
    SetSettingsRecalcDrivers(drivers);
    shown_.clear();
    // The edit is not made again: the window still holds it as unsaved after the failure, and this
    // press writes it.
    EXPECT_TRUE(c.press(form));
    EXPECT_EQ(Scalar(c.stored).toString(), c.after);
    EXPECT_TRUE(shown_.empty());
    // The next round has to begin without a driver and with a window opened on the restored
    // values.
    SetSettingsRecalcDrivers({});
    form_.reset();
  }
}

TEST_F(ProjectSetTest, TheNumberingEditorEditsTheRowWhichTheSaveWrites) {
  TfmProjectSet& form = Open();
  const int row = RowOf(*form.qrySetFormat, "Code", "QZ-");
  // Takes the place of the editor window: it changes the current row, leaves it in edit state and
  // returns true for a confirmed edit.
  const TFormatNoEditor saved = SetFormatNoEditor([](db::DataSet& rows, QWidget* owner) {
    EXPECT_NE(owner, nullptr);
    rows.Edit();
    rows.FieldByName("FormatValue").SetAsString("QZ-%年%%月%-%流水号%");
    rows.FieldByName("View").SetAsString("QZ-201901-0001");
    return true;
  });
  form.EditFormatValue(row);
  SetFormatNoEditor(saved);
  EXPECT_EQ(form.qrySetFormat->State(), db::DataSetState::Browse);
  EXPECT_EQ(form.gdFormat->DisplayText(row, form.gdFormat->ColumnByName("colView")), "QZ-201901-0001");
  // At this point the grid shows the new sample while the database still has the old one; the save
  // below brings them together.
  EXPECT_EQ(Scalar("Select View From SetFormat Where Code='QZ-'").toString(), "QZ-YYYY-0001");
  EXPECT_TRUE(form.SaveDataLists());
  EXPECT_EQ(Scalar("Select FormatValue||' '||View From SetFormat Where Code='QZ-'").toString(),
            "QZ-%年%%月%-%流水号% QZ-201901-0001");
}

TEST_F(ProjectSetTest, TheNavigationItemsOpenTheirWindowOnTheFirstPage) {
  CreateModuleFormList();
  TabHost host;
  // Module windows are opened as tabs of this host. It is a local of the test, so the pointer to
  // it is cleared at the end.
  SetModuleFormHost(&host);
  RegisterProjectSetForm();
  host.tabs.show();
  TfmBaseForm* settings = OpenModuleForm("工程设置", "TfmProjectSet", "基本信息", 2, 0, 0, 0, 0, "");
  ASSERT_NE(settings, nullptr);
  auto* form = static_cast<TfmProjectSet*>(settings);

  // A stand-in for the project information window.
  RegisterModuleFormClass("TfmProjectInfo", [](QWidget* owner) { return new TfmBaseForm(owner); });
  // Item 0 belongs to another window: the index is left in ProjectInfoGroupIndex for that window
  // and a second tab opens for it.
  form->NavigateTo(0);
  EXPECT_EQ(ProjectInfoGroupIndex, 0);
  EXPECT_EQ(form->nbProject->SelectedItem()->Caption(), "工程设置");  // this window's bar keeps its item
  ASSERT_EQ(host.tabs.count(), 2);
  EXPECT_EQ(host.tabs.tabText(1), "基本信息");
  EXPECT_NE(ModuleWindowHandles.ProjectInfo, 0u);
  EXPECT_EQ(host.tabs.currentIndex(), 1);

  form->NavigateTo(1);  // the open settings window comes forward; no second one
  EXPECT_EQ(ProjectInfoGroupIndex, 1);
  // Still two tabs, so the window that was already open was found again and brought to the front.
  EXPECT_EQ(host.tabs.count(), 2);
  EXPECT_EQ(host.tabs.currentIndex(), 0);
  EXPECT_EQ(ModuleWindowHandles.ProjectSet, form->Handle());
  // The host, the handles, the group index and the form list are globals that TearDown does not
  // touch, so they are reset here.
  SetModuleFormHost(nullptr);
  ModuleWindowHandles = {};
  ProjectInfoGroupIndex = 0;
  CreateModuleFormList();
}

TEST_F(ProjectSetTest, AProjectReloadReadsEverySectionAgain) {
  TfmProjectSet& form = Open();
  // The row is written past the window, whose own query does not know of it until the project
  // message makes it read again.
  Exec("Insert Into SetMoney (AutoID, GUIDA, No, Code, Name, JiShu, Tax, MoneyType) "
       "Values (5, '{E}-C', '5', 'E', '安全文明费', 'A*费率', 1.2, '其他')");
  Exec("Update SetRadix Set RatioRadix=4");
  TMsgInfoEvent event;
  event.MsgType = MSG_PROJECTCHANGED;
  // Sends the message a project change gives to the module windows, with the type in the event and
  // not in the message number.
  SendMsgInfo(form.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(form.qrySetMoney->RecordCount(), 5);
  EXPECT_EQ(form.edtRatioRadix->value(), 4);
  EXPECT_EQ(RadixFormat.Ratio, 4);
  // The height of the section is checked after the waiting events have run. Five rows give 23 * 5
  // + 68 = 183.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.plMoney->height(), 23 * 5 + 68);
}

TEST_F(ProjectSetTest, ABudgetProgramPathThatCannotBeStoredIsNotTaken) {
  TfmProjectSet& form = Open();
  // A known path to start from, so that taking the new one is a visible change.
  BudgetProgramPath = "/opt/budget/qvys";
  {
    DialogHook dialogs;
    // Answers the file dialog with this path. The hook lives for the block, so each choice has its
    // own.
    dialogs.Push(DialogAnswer::Files({"/opt/other/qvys2"}));
    form.ChooseBudgetProgram();
  }
  EXPECT_EQ(BudgetProgramPath, "/opt/other/qvys2");
  EXPECT_EQ(form.edtExePath->text(), "/opt/other/qvys2");
  EXPECT_EQ(sys::IniFile(ConfigFileName).ReadString("NearData", "QVYSExtExePath"), "/opt/other/qvys2");

  // The folder of this configuration file does not exist, so the path cannot be written. TearDown
  // puts the old name back.
  ConfigFileName = AppDir + "no/such/folder/config.ini";
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({"/opt/third/qvys3"}));
    form.ChooseBudgetProgram();
  }
  // Global and edit both keep the path that was stored last, so the program does not run with one
  // that would be lost at the next start.
  EXPECT_EQ(BudgetProgramPath, "/opt/other/qvys2");
  EXPECT_EQ(form.edtExePath->text(), "/opt/other/qvys2");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 3);
  // TearDown does not restore this global, so it is cleared here.
  BudgetProgramPath.clear();
}

// ---- templates ----

TEST_F(ProjectSetTest, ATemplateCarriesTheFourSectionsWithTheirKeysAndUnsavedEdits) {
  TfmProjectSet& form = Open();
  // An unsaved edit goes into the template as the window holds it; a quote survives.
  db::Query& fees = *form.qrySetMoney;
  ASSERT_TRUE(fees.Locate("Code", "B"));
  fees.Edit();
  // Both kinds of quote are used: the single one matters when the text goes into SQL, the double
  // one when it goes into JSON.
  fees.FieldByName("Name").SetAsString("规费'社保\"");
  fees.FieldByName("Tax").SetAsFloat(3.5);
  fees.Post();
  form.edtGCLRadix->setValue(4);
  // The key of this row is kept to show later that loading a template leaves the dictionary keys
  // as they were.
  const int sidOf22 = Scalar("Select SID From SetZiD Where GUIDA='22'").toInt();

  // The name has no ending on purpose; the file is looked for below with .SZMB appended by the
  // save.
  const QString file = program_.filePath("设置");
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({file}));
    form.SaveSettingsTemplate();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].filter, "工程设置模板(*.SZMB)");
  }
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "工程设置保存成功！");
  // The ordered JSON type keeps members as they stand in the file, so the comparison below checks
  // the order of the sections as well as their names.
  const nlohmann::ordered_json document = ReadJsonFile(file + ".SZMB");
  std::vector<std::string> members;
  for (const auto& [name, value] : document.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"日期格式", "编号格式", "统一取费", "小数位设置"}));
  EXPECT_EQ(document["日期格式"].size(), 4u);
  EXPECT_TRUE(document["日期格式"][0].contains("SID"));
  // The 4 was set in the window and never saved, so it can have come into the file from the window
  // alone.
  EXPECT_EQ(document["小数位设置"][0]["GCLRadix"], 4);

  // The project moves on; the template brings its settings back, nothing else.
  form.SaveDataLists();
  // Each value the template should bring back is changed first; otherwise the checks after loading
  // would pass even if nothing was loaded.
  Exec("Update SetMoney Set Name='x', Tax=0");
  Exec("Update SetRadix Set GCLRadix=2");
  Exec("Update SetZiD Set IsCheck=0 Where Type=5");
  // The tick is moved to 18, so finding 19 ticked afterwards is the work of the template.
  Exec("Update SetZiD Set IsCheck=1 Where GUIDA='18'");
  // The date formats share their table with rows of other types, which loading must leave alone;
  // their number is compared afterwards.
  const int dictionaries = Scalar("Select count(*) From SetZiD Where Type<>5").toInt();
  shown_.clear();
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({file + ".SZMB"}));
    form.LoadSettingsTemplate();
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Scalar("Select Name From SetMoney Where Code='B'").toString(), "规费'社保\"");
  EXPECT_DOUBLE_EQ(Scalar("Select Tax From SetMoney Where Code='B'").toDouble(), 3.5);
  EXPECT_EQ(Scalar("Select GCLRadix From SetRadix").toInt(), 4);
  EXPECT_EQ(CheckedDate(), "19");
  EXPECT_EQ(Scalar("Select SID From SetZiD Where GUIDA='22'").toInt(), sidOf22);
  EXPECT_EQ(Scalar("Select count(*) From SetZiD Where Type<>5").toInt(), dictionaries);
  // The window and the program follow the loaded settings.
  EXPECT_EQ(form.edtGCLRadix->value(), 4);
  EXPECT_EQ(RadixFormat.GCL, 4);
  // The rows loaded are already in the database, so the window has nothing marked for the next
  // save.
  EXPECT_EQ(form.qrySetMoney->Tag(), 0);
  EXPECT_EQ(SysInfo.FormatDateStr, "yyyy-MM-dd");
}

TEST_F(ProjectSetTest, ATemplateThatCannotHoldAValueSaysSoAndWritesNoFile) {
  TfmProjectSet& form = Open();
  db::Query& fees = *form.qrySetMoney;
  ASSERT_TRUE(fees.Locate("Code", "B"));
  fees.Edit();
  // JSON has no way to write infinity as a number, so this one field is enough to make the whole
  // template fail.
  fees.FieldByName("Tax").SetAsFloat(std::numeric_limits<double>::infinity());
  fees.Post();
  const QString file = program_.filePath("设置.SZMB");
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({file}));
    form.SaveSettingsTemplate();
  }
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "工程设置保存失败！");
  EXPECT_EQ(shown_[0].kind, 4);
  // The failure leaves no file behind that could later be taken for a template.
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ProjectSetTest, AnExistingTemplateIsReplacedOnlyWhenTheUserSaysSo) {
  TfmProjectSet& form = Open();
  const QString file = program_.filePath("old.SZMB");
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("keep");
  old.close();
  // The question whether to overwrite is answered with 3, which does not confirm it.
  answer_ = 3;
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({file}));
    form.SaveSettingsTemplate();
  }
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "当前目录下已存在此文件，是否覆盖？");
  EXPECT_EQ(shown_[0].kind, 6);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // The old content is whole, so the file was not opened for writing before the question was
  // answered.
  EXPECT_EQ(old.readAll(), "keep");
}

TEST_F(ProjectSetTest, ACraftedTemplateChangesOnlyWhatItsSectionsMayChange) {
  TfmProjectSet& form = Open();
  // The names of all tables are joined into one text, so a table dropped or added would change it.
  const QString tablesBefore = Scalar("Select group_concat(name) From sqlite_master Where type='table'").toString();
  const int dictionaries = Scalar("Select count(*) From SetZiD Where Type<>5").toInt();
  // Joins key and tick of each date row, so a changed tick shows as well as a missing row.
  const QString dates = Scalar("Select group_concat(GUIDA||IsCheck) From SetZiD Where Type=5").toString();
  const QString file = program_.filePath("crafted.SZMB");
  const auto write = [&](const nlohmann::ordered_json& root) { ASSERT_TRUE(WriteJsonFile(file, root, "test")); };
  // The date section holds a row of another type and is left out as a whole. The numbering section
  // has a column name the table does not have and two values that are no plain fields; these are
  // dropped and the rest of the row goes in. The fee section is missing altogether.
  write(nlohmann::ordered_json::parse(R"({
    "日期格式": [{"Type": 1, "Code": "99", "Name": "混入的字典", "GUIDA": "x"}],
    "编号格式": [{"AutoID": 1, "ExamplesCode": "合同编号", "Code": "H'); DROP TABLE SetRadix; --",
                  "FormatValue": "%流水号%", "View": "0001", "Type": 1,
                  "Code) Values ('x'); DROP TABLE SetMoney; --": "1", "Nested": {"a": 1}, "List": [1]}],
    "小数位设置": [{"GCLRadix": 4, "PriceRadix": 3, "TotalRadix": 2, "RatioRadix": 2, "Unknown": "?"}]
  })"));
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({file}));
    form.LoadSettingsTemplate();
  }
  // Nothing outside the sections: no table gone, no dictionary row added, the dates as they were.
  EXPECT_EQ(Scalar("Select group_concat(name) From sqlite_master Where type='table'").toString(), tablesBefore);
  EXPECT_EQ(Scalar("Select count(*) From SetZiD Where Type<>5").toInt(), dictionaries);
  EXPECT_EQ(Scalar("Select group_concat(GUIDA||IsCheck) From SetZiD Where Type=5").toString(), dates);
  // The sections that were right went in, their texts as written.
  EXPECT_EQ(Scalar("Select count(*) From SetFormat").toInt(), 1);
  // The text is stored character for character, quote and all, which shows that it reached the
  // database as a value and not as part of a statement.
  EXPECT_EQ(Scalar("Select Code From SetFormat").toString(), "H'); DROP TABLE SetRadix; --");
  // Joined text again: 4 for GCLRadix and 3 for PriceRadix. The unknown member beside them did not
  // stop the section.
  EXPECT_EQ(Scalar("Select GCLRadix||PriceRadix From SetRadix").toString(), "43");
  EXPECT_EQ(RadixFormat.Price, 3);
  // The fee section is missing: its table stays. One message names both sections left out.
  EXPECT_EQ(Scalar("Select count(*) From SetMoney").toInt(), 4);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 3);
  EXPECT_TRUE(shown_[0].text.contains("日期格式"));
  EXPECT_TRUE(shown_[0].text.contains("统一取费"));
  EXPECT_FALSE(shown_[0].text.contains("编号格式"));

  // A file that is no template at all changes nothing and says so once.
  QFile junk(file);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
  junk.write("not json");
  junk.close();
  shown_.clear();
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({file}));
    form.LoadSettingsTemplate();
  }
  // The one numbering row from the load before is still there: a file that cannot be read does not
  // empty the tables.
  EXPECT_EQ(Scalar("Select count(*) From SetFormat").toInt(), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].text.contains("小数位设置"));
}

// Calls the import of a single section directly, without a window or the fixture. The four fee
// rows of the template project show that the table is not cleared before the file has been read.
TEST(ProjectSetTemplateTest, ASectionFileThatIsMissingChangesNothing) {
  TemplateProject project;
  QString error;
  EXPECT_FALSE(ImportTemplateSection("SetMoney", "/no/such/file.SZMB", "统一取费", "", true, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(project.Scalar("Select count(*) From SetMoney").toInt(), 4);
}

// The window under a real screen: every caption whole, the commands in their order, no default
// button that Enter could press.
TEST_F(ProjectSetTest, TheWindowShowsEveryCaptionWholeAndNoButtonAnswersEnter) {
  TfmProjectSet& form = Open();
  // Without this the texts would be measured against the sizes from before the layout.
  QCoreApplication::processEvents();  // the section heights set on showing are laid out
  EXPECT_EQ(layoutcheck::CutTexts(form), QStringList());
  layoutcheck::SaveShot(form, "project_settings");
  // Both properties matter: an autoDefault button in a dialog answers Enter as soon as it has the
  // focus, even when it is not the default button.
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
  }
  // The Tab key walks the sections top to bottom.
  const std::vector<QWidget*> order = {form.gdDate,        form.btnFormatDate, form.gdFormat,      form.gdMoney,
                                       form.btnUniteFee,   form.edtGCLRadix,   form.edtPriceRadix, form.edtTotalRadix,
                                       form.edtRatioRadix, form.btnRadix,      form.edtExePath,    form.btnExePath};
  QStringList expected, walked;
  for (QWidget* w : order) expected << w->objectName();
  QWidget* at = form.gdDate;
  // The focus chain is a ring, so the walk needs an end of its own: one name more than expected,
  // or 1000 steps if the chain never comes back to the start.
  for (int step = 0; step < 1000 && walked.size() <= expected.size(); ++step, at = at->nextInFocusChain()) {
    // The chain also holds labels, containers and hidden widgets that the Tab key passes over;
    // they are skipped in the same way.
    if (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&form)) continue;
    // A grid or spin box has inner widgets that take the focus, so a widget counts for the section
    // that contains it. Several in a row for one section give one name.
    for (QWidget* w : order)
      if ((w == at || w->isAncestorOf(at)) && (walked.isEmpty() || walked.last() != w->objectName()))
        walked << w->objectName();
    if (at->nextInFocusChain() == form.gdDate) break;
  }
  // Compares no more than the expected length, as the walk may have added one further name.
  EXPECT_EQ(walked.mid(0, expected.size()), expected);
}

}  // namespace
