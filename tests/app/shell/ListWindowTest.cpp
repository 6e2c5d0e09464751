// A list window on the list window base over the test table Ledger: loaded in its saved order,
// rows appended, inserted, deleted softly and saved in their new order, the filter dropped, the
// module command messages, the applied mark and the contract amounts (with their failures shown
// once), and the grid written to a workbook read back by libfreexl and by the workbook reader.
#include "app/shell/uBaseClassC.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uFieldHeaderFile.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uGridExcel.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"
#include "tests/platform/xls/XlsTestUtil.h"

#include "TestForms.h"
#include "TestProject.h"

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets GoogleTest print a QString as readable text in failure messages, also inside the pairs and
// lists compared here. It is found by argument-dependent lookup, so it has to stand in the global
// namespace beside QString and not in the unnamed one below.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Runs a real list window over a project database of its own. Messages the program would show land
// in shown_ with their kind, commands go in through Send, Codes reads the list in memory and Db
// reads the stored table, so a test can tell a pending edit from a written one.
class ListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The column template goes into a program folder of the test's own.
    savedAppDir_ = AppDir;
    // The trailing slash is part of the value, because paths are built by plain concatenation, as
    // in the next line.
    AppDir = program_.path() + QStringLiteral("/");
    ASSERT_TRUE(QDir().mkpath(AppDir + QStringLiteral("Data/Moban")));
    // On Linux, Qt derives the per-user data folder from this variable, so the window's user files
    // go to a temporary folder. If it was unset, TearDown puts back an empty string, which the XDG
    // rules treat like an unset one.
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", userData_.path().toUtf8());
    // Collects text and kind instead of opening a box that would block the test, and answers 1.
    // Failures caught by the window come with kind 3, the missing table with kind 4.
    previousHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    // Global flag, cleared so that a test can see its own change raise it to 1.
    ProjectModified = 0;
    form_ = std::make_unique<TfmTestList>();
    // Showing the window is what loads the list, so the query is expected to be active only after
    // this call.
    form_->show();
    list_ = form_->qryList;
    ASSERT_TRUE(list_->Active());
  }
  void TearDown() override {
    // The window goes first, while the message hook and the temporary program folder are still in
    // place. The hook captures this and must be put back before the fixture ends.
    form_.reset();
    SetMessageBoxHook(previousHook_);
    AppDir = savedAppDir_;
    qputenv("XDG_DATA_HOME", savedDataHome_);
  }

  // Reads by row index in the list's present order. A new row without a code appears as an empty
  // string, which the tests use to recognise appended rows.
  QStringList Codes() const {
    QStringList codes;
    for (int r = 0; r < list_->RecordCount(); ++r) codes << list_->RowValue(r, list_->FieldIndex("Code")).toString();
    return codes;
  }
  // Asks the database itself and not the window's list, so edits that are not yet saved do not
  // show here.
  QVariant Db(const QString& sql, const db::Params& params = {}) { return project_.Scalar(sql, params); }
  // Sends a command the way modules do, as a message to the window's handle. MsgValue carries the
  // row count or the row's key, MsgValueA a second value such as the new mark.
  void Send(quint32 message, const QString& value = QString(), const QString& valueA = QString()) {
    TMsgInfoEvent event;
    event.MsgValue = value;
    event.MsgValueA = valueA;
    SendMsgInfo(form_->Handle(), message, event);
  }

  QTemporaryDir program_;
  QTemporaryDir userData_;
  QString savedAppDir_;
  QByteArray savedDataHome_;
  TestProject project_;
  TMessageBoxHook previousHook_;
  std::vector<std::pair<QString, int>> shown_;
  // Declared after project_, so the window is destroyed before the database even if TearDown does
  // not reset it.
  std::unique_ptr<TfmTestList> form_;
  // Borrowed from form_ and dangling once form_ is reset.
  db::Query* list_ = nullptr;
};

TEST_F(ListWindowTest, LoadsTheLiveRowsInTheirSavedOrder) {
  // Deleted rows stay in the table with a negative IsDel, and the load leaves them out.
  EXPECT_EQ(list_->SQL(), "Select * From Ledger Where IsDel >= 0 ORDER BY OrderA");
  EXPECT_EQ(Codes(), (QStringList{"HT-001", "HT-002", "HT-003"}));
  EXPECT_EQ(form_->gdListView->RowCount(), 3);
  EXPECT_EQ(form_->gdListView->FocusedRow(), 0);
  // inits counts how often the window's own setup ran; the second show below must not raise it.
  EXPECT_EQ(form_->inits, 1);
  EXPECT_TRUE(shown_.empty());
  // Shown again: the list is there already and is not read again; the setup ran once.
  form_->hide();
  form_->show();
  EXPECT_EQ(form_->inits, 1);
  EXPECT_EQ(list_->RecordCount(), 3);
}

TEST_F(ListWindowTest, TheGridsLayoutIsTheTemplatesUntilTheUserMakesHisOwn) {
  // Created, the window wrote its designed columns under its class name.
  const TFieldHeaderEntry entry = LoadFieldMoudleJson("TfmTestList", "gdListView");
  ASSERT_EQ(entry.state, TFieldHeaderEntry::Found);
  QStringList names;
  for (const TFieldHeaderItem& item : entry.items) names << item.Name;
  EXPECT_EQ(names, (QStringList{"colCode", "colName", "colLeiB", "colMoney"})) << "hidden design columns stay out";
  EXPECT_TRUE(QFile::exists(AppDir + "Data/Moban/FieldHeader"));

  // The user hides the category and renames the name column; the next window shows it so.
  widgets::GridView& view = *form_->gdListView;
  // Copies the grid's layout into SetgdField, one row for each of the four designed columns. The
  // updates that follow play the user's changes there, with IsShow -1 meaning hidden.
  ASSERT_TRUE(BackupsFieldBandedView(view, "TfmTestList", "", 0));
  ASSERT_EQ(Db("select count(*) from SetgdField where fmName = 'TfmTestList'").toInt(), 4);
  project_.Scalar("update SetgdField set IsShow = -1 where Name = 'colLeiB'");
  project_.Scalar("update SetgdField set UseCaption = '合同全称', FieldWidth = 240 where Name = 'colName'");
  // A second window of the same class has to pick up the stored layout, while colCode, which was
  // not touched, stays as designed.
  TfmTestList again;
  again.show();
  EXPECT_FALSE(again.gdListView->ColumnByName("colLeiB")->Visible());
  EXPECT_EQ(again.gdListView->ColumnByName("colName")->Caption(), "合同全称");
  EXPECT_EQ(again.gdListView->ColumnByName("colName")->Width(), 240);
  EXPECT_TRUE(again.gdListView->ColumnByName("colCode")->Visible());
  EXPECT_TRUE(shown_.empty());
  // The undo recorder is there; there is nothing to take back.
  ASSERT_NE(again.FUndo, nullptr);
  again.actUnDo->trigger();
  // Undo on a fresh window must leave the step index at 0 and not run below it.
  EXPECT_EQ(again.FUndo->StepIndex(), 0);
}

TEST_F(ListWindowTest, AWindowWithoutATableLoadsNothingAndSaysSo) {
  TfmTestList orphan;
  // Has to happen before show, since showing triggers the load. The failed load is reported once
  // and leaves the query closed.
  orphan.FTableName.clear();
  orphan.show();
  EXPECT_FALSE(orphan.qryList->Active());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], (std::pair<QString, int>{"数据加载失败，请联系管理员！", 4}));
}

TEST_F(ListWindowTest, RowCommandsAppendInsertDeleteAndTheSaveKeepsTheNewOrder) {
  Send(WM_CMD_AddRows, "3");
  ASSERT_EQ(list_->RecordCount(), 6);
  for (int r = 3; r < 6; ++r) {
    // The table's three rows take indexes 0 to 2, so the new ones sit at 3 to 5 and are numbered 1
    // to 3: index 3 gives AutoID 1. The stored rows' own AutoIDs play no part in this count.
    EXPECT_EQ(list_->RowValue(r, list_->FieldIndex("AutoID")).toInt(), r - 2) << "the window's counter";
    EXPECT_TRUE(list_->RowValue(r, list_->FieldIndex("GUIDA")).toString().endsWith("-C"));
    EXPECT_EQ(list_->RowValue(r, list_->FieldIndex("IsDel")).toInt(), 0);
    // IsDrf 1 marks a row that is new since the last save; a changed stored row carries 2, as the
    // applied mark test shows.
    EXPECT_EQ(list_->RowValue(r, list_->FieldIndex("IsDrf")).toInt(), 1);
  }
  EXPECT_EQ(form_->RowCounter, 3);
  EXPECT_EQ(ProjectModified, 1);

  // Two rows inserted before HT-002 move it and HT-003 down.
  form_->gdListView->SetFocusedRow(1);
  // The focused row is index 1, HT-002, so the order becomes HT-001, two new rows, HT-002, HT-003
  // and the three appended rows: eight in all.
  Send(WM_CMD_InsertRows, "2");
  EXPECT_EQ(list_->RecordCount(), 8);
  EXPECT_EQ(list_->Tag(), 3);
  list_->First();
  list_->Edit();
  list_->FieldByName("Name").SetAsString("土建施工总承包合同（补充）");
  list_->Post();
  for (int r : {1, 2}) {
    // RecNo counts from 1 while row indexes count from 0, hence r + 1. Row 1 becomes HT-001A and
    // row 2 becomes HT-002A, which gives the inserted rows names to follow through the save.
    list_->SetRecNo(r + 1);
    list_->Edit();
    list_->FieldByName("Code").SetAsString(QStringLiteral("HT-00%1A").arg(r));
    list_->Post();
  }
  // HT-003 and the last new row are deleted.
  form_->gdListView->SelectRows({4, 7});
  Send(WM_CMD_DelRows);
  EXPECT_EQ(list_->RecordCount(), 6);
  EXPECT_EQ(Codes(), (QStringList{"HT-001", "HT-001A", "HT-002A", "HT-002", "", ""}));

  ASSERT_TRUE(form_->SaveDataLists());
  // The stored row survives the save with IsDel -1, so deleting is an update and not a removal.
  EXPECT_EQ(Db("select IsDel from Ledger where Code = 'HT-003'").toInt(), -1);
  EXPECT_EQ(Db("select Name from Ledger where Code = 'HT-001'").toString(), "土建施工总承包合同（补充）");
  // Read again: the inserted rows stand where they were put.
  form_->UnFilter();
  // UnFilter reads the list without an ORDER BY, so the saved order has to be asked for again
  // here. That OrderA now yields the inserted rows in place shows that the save renumbered the
  // rows.
  list_->SetIndexFieldNames("OrderA");
  EXPECT_EQ(Codes(), (QStringList{"HT-001", "HT-001A", "HT-002A", "HT-002", "", ""}));
  EXPECT_EQ(Db("select count(*) from Ledger where IsDel >= 0").toInt(), 6);

  // Every row deleted.
  form_->actDelAll->trigger();
  EXPECT_EQ(list_->RecordCount(), 0);
  ASSERT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(Db("select count(*) from Ledger where IsDel >= 0").toInt(), 0);
}

// Three values that do not convert to a number: a word, an empty string and a word given as the
// applied mark. None may add a row, and the list's Tag stays 0, so nothing is waiting to be saved.
TEST_F(ListWindowTest, ACountThatIsNoNumberIsLoggedAndChangesNothing) {
  Send(WM_CMD_AddRows, "drei");
  Send(WM_CMD_InsertRows, "");
  Send(WM_LEDGERROWAPPLIED, "{L1}-C", "ja");
  EXPECT_EQ(list_->RecordCount(), 3);
  EXPECT_EQ(list_->Tag(), 0);
  EXPECT_TRUE(shown_.empty()) << "errors that reach the program are logged, not shown";
}

// Each command can arrive as a message or through an action, and both ways must end in the same
// operation. Edit is sent twice, so its count of 2 cannot be mistaken for that of add or delete.
TEST_F(ListWindowTest, ModuleCommandsReachTheWindowsOperations) {
  Send(WM_CMD_AddInfo);
  Send(WM_CMD_EditInfo);
  Send(WM_CMD_EditInfo);
  Send(WM_CMD_DelInfo);
  EXPECT_EQ(form_->adds, 1);
  EXPECT_EQ(form_->edits, 2);
  EXPECT_EQ(form_->deletes, 1);
  form_->actInfo->trigger();
  form_->actEditInfo->trigger();
  EXPECT_EQ(form_->adds, 2);
  EXPECT_EQ(form_->edits, 3);

  int filters = 0;
  QObject::connect(form_->actFilter, &QAction::triggered, [&] { ++filters; });
  Send(WM_CMD_Filter);
  EXPECT_EQ(filters, 1);

  std::vector<std::pair<widgets::GridView*, int>> settings;
  // Replaces the settings dialog by a recorder. The recorder holds a reference to the local
  // settings, so the previous dialog is put back right after the command, before an assertion can
  // leave the test.
  const TGridSettingsDialog previous = SetGridSettingsDialog(
      [&](widgets::GridView& view, int operType) { settings.push_back({&view, operType}); });
  // The window's OperType has to be handed on to the dialog together with the grid.
  form_->OperType = 3001;
  Send(WM_CMD_SetGrid);
  SetGridSettingsDialog(previous);
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0], (std::pair<widgets::GridView*, int>{form_->gdListView, 3001}));

  // Project data changed: the window reloads (AfterSaveData); the save request of the module.
  TMsgInfoEvent event;
  event.MsgType = MSG_PROJECTCHANGED;
  SendMsgInfo(form_->Handle(), WM_MSGINFO, event);
  form_->actRefresh->trigger();
  // One call from the changed-project message and one from the refresh action.
  EXPECT_EQ(form_->afterSaves, 2);
  event.MsgType = MSG_SAVEMODULEDATA;
  SendMsgInfo(form_->Handle(), WM_MSGINFO, event);
  EXPECT_EQ(form_->moduleSaves, 1);
}

TEST_F(ListWindowTest, DroppingTheFilterReadsTheListAgainWithoutItsOrder) {
  // Two filters at once: the list's own keeps the two rows of category 施工合同, and the grid's column
  // filter hides one more of them from view. The count stays at 2 because a column filter does not
  // take rows out of the list.
  ASSERT_TRUE(BeginFilter(*list_, "LeiB = '施工合同'", 0));
  form_->gdListView->SetColumnFilter(form_->gdListView->ColumnByName("colName"), {"机电安装合同"});
  EXPECT_EQ(list_->RecordCount(), 2);
  Send(WM_CMD_UnFilter);
  EXPECT_FALSE(list_->Filtered());
  EXPECT_EQ(list_->Filter(), "");
  // The new statement has lost its ORDER BY, which is why the codes checked below come in a
  // different order from the first load.
  EXPECT_EQ(list_->SQL(), "Select * From Ledger Where IsDel >= 0");
  EXPECT_EQ(list_->RecordCount(), 3);
  // The column filter is gone as well: row 0, HT-003, would not match 机电安装合同.
  EXPECT_FALSE(form_->gdListView->RowFilteredOut(0));
  // The table's own order, not OrderA.
  EXPECT_EQ(Codes(), (QStringList{"HT-003", "HT-001", "HT-002"}));
  // Rows deleted since stay away.
  form_->gdListView->SelectRows({0});
  // Row 0 is HT-003 in the order just read. The test makes no save of its own between the deletion
  // and the reload.
  form_->DeleteSelectedRows();
  form_->UnFilter();
  EXPECT_EQ(Codes(), (QStringList{"HT-001", "HT-002"}));
}

TEST_F(ListWindowTest, AppliedMarkByMessage) {
  // Index 2 is record 3, whereas {L2}-C stands on record 2. The mark is set on a row other than
  // the current one, so the list has to go there and come back.
  form_->gdListView->SetFocusedRow(2);
  Send(WM_LEDGERAPPLIED, "{L2}-C");
  EXPECT_EQ(list_->RecNo(), 3) << "the list stays on its row";
  ASSERT_TRUE(list_->Locate("GUIDA", "{L2}-C"));
  EXPECT_EQ(list_->FieldByName("IsApply").AsInteger(), 1);
  EXPECT_EQ(list_->FieldByName("IsDrf").AsInteger(), 2) << "written with the list's next save";
  // The mark so far lives in the list alone; the table keeps 0 until the list is saved.
  EXPECT_EQ(Db("select IsApply from Ledger where GUIDA = '{L2}-C'").toInt(), 0);
  // This message brings the mark itself in its second value and can take it back, while
  // WM_LEDGERAPPLIED names a row and sets the mark to 1.
  Send(WM_LEDGERROWAPPLIED, "{L2}-C", "0");
  EXPECT_EQ(list_->FieldByName("IsApply").AsInteger(), 0);
  // A key the list does not hold changes nothing.
  list_->SetTag(0);
  EXPECT_TRUE(form_->SetRowIsApply("{nope}-C", 1));
  EXPECT_EQ(list_->Tag(), 0);
  ASSERT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(Db("select IsApply from Ledger where GUIDA = '{L2}-C'").toInt(), 0);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ListWindowTest, AnAppliedMarkThatCannotBeSetIsShownOnce) {
  TfmTestList items;
  items.FTableName = "Item";  // no IsApply column
  items.show();
  items.qryList->SetRecNo(2);
  // Setting the field fails because the table has no such column. Afterwards the list must be back
  // on record 2 and in Browse state, not left in the middle of an edit.
  EXPECT_FALSE(items.SetApplied("{A}-C", 1));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.startsWith("设置申报状态失败！"));
  EXPECT_EQ(shown_[0].second, 3);
  EXPECT_EQ(items.qryList->RecNo(), 2);
  EXPECT_EQ(items.qryList->State(), db::DataSetState::Browse);
}

TEST_F(ListWindowTest, ContractAmountsAreRoundedAndWrittenOnce) {
  // Leaves a new row pending, to see what the amount calls do with unsaved rows: they write the
  // list along with the amount.
  form_->AppendRows(1);
  list_->Last();
  list_->Edit();
  list_->FieldByName("Code").SetAsString("HT-004");
  list_->Post();
  EXPECT_TRUE(form_->SetRowPayment("{L1}-C", 0, 1234.5678));
  // The second argument picks the column: 0 is ShiFuMoney, 1 YingFuMoney and 2 JSMoney. Amounts
  // are rounded to two decimals before they are stored, so 1234.5678 becomes 1234.57 and 99.004
  // becomes 99.
  EXPECT_TRUE(form_->SetContractAmount("{L1}-C", 1, 99.004));
  EXPECT_TRUE(form_->SetContractAmount("{L2}-C", 2, 5));
  EXPECT_DOUBLE_EQ(Db("select ShiFuMoney from Ledger where GUIDA = '{L1}-C'").toDouble(), 1234.57);
  EXPECT_DOUBLE_EQ(Db("select YingFuMoney from Ledger where GUIDA = '{L1}-C'").toDouble(), 99);
  EXPECT_DOUBLE_EQ(Db("select JSMoney from Ledger where GUIDA = '{L2}-C'").toDouble(), 5);
  // The new row went in with the list, once: the next save finds nothing left to write.
  EXPECT_EQ(Db("select count(*) from Ledger where Code = 'HT-004'").toInt(), 1);
  // Tag 0 means nothing is pending. Had the marks stayed, the save that follows would insert
  // HT-004 a second time.
  EXPECT_EQ(list_->Tag(), 0);
  ASSERT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(Db("select count(*) from Ledger where Code = 'HT-004'").toInt(), 1);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ListWindowTest, AContractAmountThatCannotBeWrittenRollsBackAndIsShownOnce) {
  ASSERT_TRUE(list_->Locate("GUIDA", "{L2}-C"));
  list_->Edit();
  // The test table refuses this name. The refused edit is on {L2}-C and the amount is for {L1}-C,
  // so the failure comes from the pending list and not from the amount itself.
  list_->FieldByName("Name").SetAsString("boom");
  list_->Post();
  EXPECT_FALSE(form_->SetContractAmount("{L1}-C", 0, 10));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.startsWith("写入合同金额失败！"));
  EXPECT_TRUE(shown_[0].first.contains("名称不允许"));
  EXPECT_EQ(shown_[0].second, 3);
  // Both writes stand or fall together: the amount for {L1}-C is not in the table, although
  // nothing was wrong with that row.
  EXPECT_TRUE(Db("select ShiFuMoney from Ledger where GUIDA = '{L1}-C'").isNull());
  // The edits keep their marks for the next save.
  ASSERT_TRUE(list_->Locate("GUIDA", "{L1}-C"));
  // The amount stays in the list as a change of a stored row (2), and Tag above 0 keeps the list
  // due for saving.
  EXPECT_EQ(list_->FieldByName("IsDrf").AsInteger(), 2);
  EXPECT_GT(list_->Tag(), 0);
}

// ---- export ----

class ListExportTest : public ListWindowTest {
 protected:
  // A path in the test's own folder, which starts out empty, so the cancel test can check that no
  // file appeared.
  QString Target(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
  // Answers file dialogs from a queue filled with Push and keeps the requests, so an answer has to
  // be pushed before the export that opens the dialog.
  widgets::DialogHook dialogs_;
};

TEST_F(ListExportTest, AllRowsAsTheGridShowsThem) {
  // Hides HT-003, which is of another category, so that an export of the list instead of the
  // grid's visible rows would give one row too many.
  form_->gdListView->SetColumnFilter(form_->gdListView->ColumnByName("colLeiB"), {"施工合同"});
  // The name is given without an extension; the export adds ".xls", as the file opened below
  // shows.
  dialogs_.Push(widgets::DialogAnswer::Files({Target("台账")}));
  Send(WM_CMD_OutExcelAll);
  ASSERT_EQ(dialogs_.Requests().size(), 1u);
  EXPECT_EQ(dialogs_.Requests()[0].kind, widgets::DialogKind::SaveFile);
  EXPECT_TRUE(dialogs_.Requests()[0].filter.contains("*.xls"));
  EXPECT_TRUE(shown_.empty());

  const QString file = Target("台账.xls");
  xls::test::FreexlBook book(file);
  ASSERT_EQ(book.rc, FREEXL_OK);
  ASSERT_EQ(book.SheetCount(), 1u);
  EXPECT_EQ(book.SheetName(0), "工作区1");
  book.Select(0);
  // Accepts text from the shared string table or stored in the cell. For another cell type it
  // returns a null string, so an amount written as a number would fail the comparison with
  // "1250000.5".
  auto text = [&](unsigned row, unsigned col) {
    const FreeXL_CellValue v = book.Cell(row, col);
    return v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT ? QString::fromUtf8(v.value.text_value)
                                                                         : QString();
  };
  // Captions, hidden columns too, in the grid's column order.
  const QStringList captions{"合同编号", "合同名称", "类别", "合同金额(元)", "GUIDA"};
  for (int c = 0; c < captions.size(); ++c) EXPECT_EQ(text(0, c), captions[c]);
  // The rows the grid shows, as it shows them: the blank-zero text, no deleted or filtered rows.
  EXPECT_EQ(text(1, 0), "HT-001");
  EXPECT_EQ(text(1, 3), "1250000.5");
  EXPECT_EQ(text(1, 4), "{L1}-C");
  EXPECT_EQ(text(2, 0), "HT-002");
  EXPECT_EQ(text(2, 3), "860000");
  unsigned rows = 0;
  unsigned short columns = 0;
  ASSERT_EQ(freexl_worksheet_dimensions(book.handle, &rows, &columns), FREEXL_OK);
  // One caption row and the two rows left by the category filter.
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(columns, 5u);

  // The same through the workbook layer: widths from the grid, "宋体" 9 with borders, values left.
  xls::Workbook read(file, xls::Workbook::OpenMode::ReadExisting);
  const xls::Sheet& sheet = read.SheetAt(0);
  EXPECT_EQ(sheet.Cell(2, 1).text, "机电安装合同");
  // The name column is 180 pixels wide in the grid; the export turns pixels into Excel's character
  // units using the average character width of the reference font.
  EXPECT_EQ(sheet.ColumnWidth(1), ExcelColumnWidth(180, ExcelReferenceMetrics().averageCharWidth));
  EXPECT_LT(sheet.ColumnWidth(0), sheet.ColumnWidth(1));
  const xls::CellFormat& header = read.FormatAt(sheet.Cell(0, 1).format);
  const xls::CellFormat& value = read.FormatAt(sheet.Cell(1, 1).format);
  EXPECT_EQ(header.font.name, "宋体");
  EXPECT_EQ(header.font.size, 9);
  EXPECT_EQ(header.hAlign, xls::HAlign::Center);
  // Captions are set apart from values by a fill and by centring, while values stay left and top
  // with a border on all four sides.
  EXPECT_NE(header.fillColor, xls::kAutoColor);
  EXPECT_EQ(value.hAlign, xls::HAlign::Left);
  EXPECT_EQ(value.vAlign, xls::VAlign::Top);
  EXPECT_TRUE(value.borderLeft && value.borderTop && value.borderRight && value.borderBottom);
  const xls::BookData data = xls::ReadWorkbook(file);
  EXPECT_EQ(data.SheetAt(0).Text(0, 0), "合同编号");
}

TEST_F(ListExportTest, TheFocusedRowAloneAndTheBandRowWhenTheGridShowsBands) {
  // With bands shown the sheet gains a row on top: row 0 holds the bands, row 1 the captions and
  // row 2 the focused record.
  form_->gdListView->SetBandsVisible(true);
  form_->gdListView->SetFocusedRow(2);
  dialogs_.Push(widgets::DialogAnswer::Files({Target("单条.xls")}));
  ASSERT_TRUE(form_->ExportOne());
  // The name as chosen, with ".xls" put after it.
  EXPECT_FALSE(QFile::exists(Target("单条.xls")));
  const xls::BookData data = xls::ReadWorkbook(Target("单条.xls.xls"));
  const xls::SheetData& sheet = data.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), "固定列");
  EXPECT_EQ(sheet.Text(0, 2), "金额");
  // Each area reads first row, first column, last row, last column. 固定列 spans columns 0 and 1, and
  // 金额 spans 2 to 4, the last being the hidden GUIDA.
  EXPECT_EQ(sheet.MergedAreas(), (QList<xls::CellRange>{{0, 0, 0, 1}, {0, 2, 0, 4}}));
  EXPECT_EQ(sheet.Text(1, 1), "合同名称");
  EXPECT_EQ(sheet.Text(2, 0), "HT-003");
  EXPECT_EQ(sheet.Text(2, 3), "") << "a zero amount shows blank in the grid";
  // Row 2 is the last one, so no record other than the focused one was written.
  EXPECT_EQ(sheet.LastRow(), 2);
  xls::Workbook read(Target("单条.xls.xls"), xls::Workbook::OpenMode::ReadExisting);
  // Here the captions are aligned left, unlike the centred ones of the export of all rows.
  EXPECT_EQ(read.FormatAt(read.SheetAt(0).Cell(1, 0).format).hAlign, xls::HAlign::Left);
  xls::test::FreexlBook book(Target("单条.xls.xls"));
  ASSERT_EQ(book.rc, FREEXL_OK);
  EXPECT_EQ(book.SheetName(0), "工作区1");
  book.Select(0);
  const FreeXL_CellValue name = book.Cell(2, 1);
  ASSERT_TRUE(name.type == FREEXL_CELL_SST_TEXT || name.type == FREEXL_CELL_TEXT);
  EXPECT_EQ(QString::fromUtf8(name.value.text_value), "钢结构分包合同");
}

TEST_F(ListExportTest, CancelledWritesNothingAndAFailureIsShown) {
  // A cancelled dialog returns false like a failure but without a message; the single entry
  // counted in shown_ at the end belongs to the second attempt.
  dialogs_.Push(widgets::DialogAnswer::Cancel());
  EXPECT_FALSE(form_->ExportAll());
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
  // The folder in this path does not exist, so the file cannot be created and the export has to
  // report it.
  dialogs_.Push(widgets::DialogAnswer::Files({Target("没有的文件夹/台账")}));
  EXPECT_FALSE(form_->ExportAll());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.startsWith("导出Excel文件失败！"));
  EXPECT_EQ(shown_[0].second, 3);
}

}  // namespace
