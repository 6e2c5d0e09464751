// The window "任务消息列表" driven offscreen: which tasks it lists, reading them through stand-in
// contract and settlement windows that reply as the real ones do, continuing, removing failed
// reads, and the task list saved afterwards into the file as it is then.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTableView>
#include <QFileInfo>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include "app/import/uJsToYsTaskList.h"
#include "app/shell/uMainForm.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridView.h"
#include "tests/app/import/ExchangeFixture.h"

namespace {

using exchange_test::FileBytes;
using exchange_test::MessageWindow;

// Gives each test a saved task list with six returned tasks, of which four qualify for the window,
// and message windows that record what they receive and answer at once.
class TaskListWindow : public exchange_test::ExchangeFixture {
 protected:
  // The base SetUp has to run first, because the contract and settlement windows used below come
  // from it.
  void SetUp() override {
    ExchangeFixture::SetUp();
    main_ = std::make_unique<MessageWindow>(QStringLiteral("TfmNewMain"));
    SetMainForm(nullptr, main_->handle);
    // The contract and settlement windows answer with the error the test chose for the task.
    for (MessageWindow* w : {contract_.get(), settlement_.get()})
      w->reply = [this](const MessageWindow::Received& r) {
        // The answer goes to the window handle the sender put in MsgValueA. The error is looked up
        // when the message arrives, so a test can fill errors_ after SetUp; a task without an
        // entry gets an empty text, which means success.
        const TExchangeTask task = DecodeExchangeTask(r.event.MsgValue);
        SendExchangeMessage(r.event.MsgValueA.toULongLong(), task.TaskGUID, task.CallType, errors_.value(task.TaskGUID));
      };
    // A key has three parts split by bars, and the task's file lies in folders named after them:
    // FEE1|4|2| uses FEE1/4/2 below the exchange folder.
    PutReturnedTask("HT1|1|0|", "JsXG_Money", TaskFile("HT1|1|0|", "a.GCFX"), "20261218093005");
    PutReturnedTask("HTB1|2|1|", "JsXG_Money", TaskFile("HTB1|2|1|", "b.GCFX"), "20261218100000");
    PutReturnedTask("FEE1|4|2|", "JsXJ_Money", TaskFile("FEE1|4|2|", "新建.GCFX"), "20261218110000");
    PutReturnedTask("HT2|5|0|", "JsCL", TaskFile("HT2|5|0|", kRecomposeFileName), "20261218120000");
    PutReturnedTask("QZ1|3|1|", "JsXG_Money", TaskFile("QZ1|3|1|", "q.GCFX"), "20261218130000", false);  // no row
    PutReturnedTask("HT1|1|2|", "JsXG_Money", TaskFile("HT1|1|2|", "x.GCFX"), "20261218140000");
    // The task list entry still says JsXG_Money while the database row now says JsCL, and this
    // mismatch keeps the task out of the window.
    Db().Execute("Update TaskList Set CallType='JsCL' Where TaskGUID='HT1|1|2|'");  // another call type
    // Codes and names are built from the row's SID, so the first four rows become C-1 to C-4 and
    // can be told apart in the columns.
    Db().Execute("Update TaskList Set TaskCode='C-' || SID, TaskName='任务' || SID");
  }
  // The main window handle is withdrawn before the base takes its windows down, so nothing is sent
  // to it during the teardown.
  void TearDown() override {
    SetMainForm(nullptr, 0);
    ExchangeFixture::TearDown();
  }
  // The nodes given to the window point into document_, which is a member so that it outlives the
  // window. Changes made to the XML beforehand must be saved first, because this reads the file
  // again.
  void Load(TfmJsToYsTaskList& window) {
    root_ = LoadTaskListXML(document_, TaskListFileName);
    window.LoadTasks(FindChildByAttribute(root_, "ProGUID", ProjectGUID));
  }
  // Reads the text the grid displays, after formatting, whereas Field reads the raw value from the
  // dataset.
  QStringList Column(TfmJsToYsTaskList& w, widgets::GridColumn* column) {
    QStringList texts;
    for (int row = 0; row < w.TableViewTaskList->RowCount(); ++row) texts << w.TableViewTaskList->DisplayText(row, column);
    return texts;
  }
  QStringList Field(TfmJsToYsTaskList& w, const QString& field) {
    QStringList texts;
    for (int row = 0; row < w.kmtTaskList.RecordCount(); ++row)
      texts << w.kmtTaskList.RowValue(row, w.kmtTaskList.FieldIndex(field)).toString();
    return texts;
  }
  // Takes a zero-based row while record numbers start at 1. It also moves the current record and
  // leaves it there, so a test that cares about the current row must set it afterwards.
  void Select(TfmJsToYsTaskList& w, int row, bool selected = true) {
    w.kmtTaskList.SetRecNo(row + 1);
    w.kmtTaskList.Edit();
    w.kmtTaskList.FieldByName("IsSel").SetValue(selected ? 1 : 0);
    w.kmtTaskList.Post();
  }

  std::unique_ptr<MessageWindow> main_;
  // Maps a full task key to the error text its window replies with.
  QHash<QString, QString> errors_;
  pugi::xml_document document_;
  pugi::xml_node root_;
};

TEST_F(TaskListWindow, OnlyLiveReturnedTasksAreListedWithTheirLabels) {
  TfmJsToYsTaskList w;
  Load(w);
  EXPECT_EQ(Field(w, "BaseGUID"), QStringList({"HT1|1|0|", "HTB1|2|1|", "FEE1|4|2|", "HT2|5|0|"}));
  // BaseGUID holds the whole key and TaskGUID its first part, so HT1|1|0| appears as HT1.
  EXPECT_EQ(Field(w, "TaskGUID"), QStringList({"HT1", "HTB1", "FEE1", "HT2"}));
  EXPECT_EQ(Field(w, "SwapQvys"), QStringList({"台账管理", "台账管理", "台账管理", "竣工结算"}));
  // The first two tasks share a call type and still get different labels, so the label cannot come
  // from the call type alone.
  EXPECT_EQ(Field(w, "TaskType"), QStringList({"修改预算合同清单", "修改GCFX文件", "新建审定GCFX文件", "综合单价重组"}));
  // This column follows the last part of the key: 0 stays empty, 1 gives 送审 and 2 gives 审定.
  EXPECT_EQ(Field(w, "Method"), QStringList({"", "送审", "审定", ""}));
  EXPECT_EQ(Field(w, "TaskCode"), QStringList({"C-1", "C-2", "C-3", "C-4"}));
  EXPECT_EQ(Field(w, "SSMoney"), QStringList({"10.5", "10.5", "10.5", "10.5"}));
  // The stored digits are split into date and time, so the trailing 093005 is shown as 09:30:05.
  EXPECT_EQ(Column(w, w.colActDate)[0], "2026-12-18 09:30:05");
  EXPECT_EQ(Column(w, w.colYsState), QStringList({"未完成", "未完成", "未完成", "未完成"}));
  EXPECT_EQ(w.size(), QSize(984, 524));
  EXPECT_EQ(w.windowTitle(), "任务消息列表");
  EXPECT_TRUE(w.lbl1->font().bold());
}

TEST_F(TaskListWindow, ReadAllSendsTheSelectedTasksAndTheRepliesMarkThem) {
  {
    TfmJsToYsTaskList empty;
    // A null node gives a window without rows. Reading then brings up the message, unlike a filled
    // list with nothing ticked, which stays silent below.
    empty.LoadTasks(pugi::xml_node());
    empty.BtnOkClick();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "请选择需要操作的任务！");
  }
  shown_.clear();
  TfmJsToYsTaskList w;
  Load(w);
  w.BtnOkClick();  // nothing selected: nothing read, nothing said
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(contract_->received.empty());

  // Just this task fails; the other two ticked ones are answered without an error.
  errors_.insert("HTB1|2|1|", "附件保存失败！");
  Select(w, 0);
  Select(w, 1);
  Select(w, 3);
  // Ticking moved the current record to row 4. It is put on row 2 here so that the check after
  // reading can tell whether the loop returns to where it started.
  w.kmtTaskList.SetRecNo(2);
  w.BtnOkClick();
  // Tasks are routed by kind: HT1 and HTB1 go to the contract window, HT2 to the settlement
  // window, each with its own message number.
  ASSERT_EQ(contract_->received.size(), 2u);
  EXPECT_EQ(contract_->received[0].message, WM_EXCHANGEBILL_HT);
  // The window passes its own handle as the return address; without it the replies could not reach
  // the rows they mark.
  EXPECT_EQ(contract_->received[0].event.MsgValueA, QString::number(w.Handle()));
  EXPECT_EQ(DecodeExchangeTask(contract_->received[1].event.MsgValue).TaskGUID, "HTB1|2|1|");
  ASSERT_EQ(settlement_->received.size(), 1u);
  EXPECT_EQ(settlement_->received[0].message, WM_EXCHANGEBILL_JGJS);
  // A good reply gives 已完成, an error gives 已失效, and the row that was not ticked is unchanged. The
  // states are already set when BtnOkClick returns.
  EXPECT_EQ(Column(w, w.colYsState), QStringList({"已完成", "已失效", "未完成", "已完成"}));
  // The ticks are cleared whatever the outcome, for the failed row as well.
  EXPECT_EQ(Field(w, "IsSel"), QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(w.kmtTaskList.RecNo(), 2);  // the current row stays: the failed one
  EXPECT_FALSE(w.pnTaskError->isHidden());
  EXPECT_EQ(w.mmTaskError->toPlainText(), "附件保存失败！");
  // Only the tasks read successfully are marked read.
  const pugi::xml_node project = FindChildByAttribute(root_, "ProGUID", ProjectGUID);
  // YsState 0 means read and 1 still to be read. The failed task keeps 1 and is absent from
  // ReadKeys, so it can be read again later.
  EXPECT_EQ(AttributeText(FindChildByAttribute(project, "TaskGUID", "HT1|1|0|"), "YsState"), "0");
  EXPECT_EQ(AttributeText(FindChildByAttribute(project, "TaskGUID", "HTB1|2|1|"), "YsState"), "1");
  EXPECT_EQ(w.ReadKeys(), QSet<QString>({"HT1|1|0|", "HT2|5|0|"}));

  // The failed row paints in the warning colours.
  widgets::CellDrawInfo info;
  // Cell rows count from 0, so row 1 is HTB1, the failed task.
  info.index = w.TableViewTaskList->CellIndex(1, w.colYsState);
  w.TableViewTaskList->OnCustomDrawCell(info);
  EXPECT_EQ(info.background, QColor(255, 166, 166));
  EXPECT_EQ(info.textColor, QColor(81, 0, 0));
  // A finished row cannot be selected again.
  w.kmtTaskList.SetRecNo(1);
  w.kmtTaskList.Edit();
  w.kmtTaskList.FieldByName("IsSel").SetValue(1);
  w.kmtTaskList.Post();
  // Writing to the dataset does not pass through the grid's editor, so the signal is sent by hand.
  // Its handler shows the message and takes the tick back.
  emit w.TableViewTaskList->EditValueChanged(w.TableViewTaskList->CellIndex(0, w.colIsSel), w.colIsSel);
  EXPECT_EQ(shown_.back().text, "当前任务已完成，请勿重复操作！");
  EXPECT_EQ(w.kmtTaskList.FieldByName("IsSel").AsInteger(), 0);
}

TEST_F(TaskListWindow, TheButtonInARowsOperationCellReadsThatRow) {
  TfmJsToYsTaskList w;
  Load(w);
  // The window must be shown to be laid out; visualRect needs that to return a usable rectangle.
  w.show();
  QTableView* view = w.TableViewTaskList->MainView();
  const QRect cell = view->visualRect(w.TableViewTaskList->CellIndex(3, w.colOperate));
  ASSERT_TRUE(cell.isValid());
  const QList<QRect> buttons = TfmJsToYsTaskList::OperationButtonRects(cell);
  // The picture button is pressed first, then the read button. A single received message therefore
  // shows that the first press sent nothing.
  for (const QPoint at : {buttons[1].center(), buttons[0].center()}) {  // the picture button does nothing
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Item views take mouse input on their viewport, so the events go there and the positions are
    // in its coordinates.
    QApplication::sendEvent(view->viewport(), &press);
    QApplication::sendEvent(view->viewport(), &release);
  }
  ASSERT_EQ(settlement_->received.size(), 1u);
  EXPECT_EQ(DecodeExchangeTask(settlement_->received[0].event.MsgValue).TaskGUID, "HT2|5|0|");
  EXPECT_TRUE(contract_->received.empty());
  EXPECT_EQ(Column(w, w.colYsState)[3], "已完成");
}

TEST_F(TaskListWindow, SelectAllTakesOnlyTheRowsStillToRead) {
  TfmJsToYsTaskList w;
  Load(w);
  w.kmtTaskList.SetRecNo(1);
  w.actReadDataExecute();  // read: finished
  // The current row is moved away from the finished one to check that ticking every open row
  // brings the cursor back to 3.
  w.kmtTaskList.SetRecNo(3);
  w.CkAllSel->setChecked(true);
  // setChecked does not emit clicked, so the handler is called directly after each change of the
  // box.
  w.CkAllSelClick();
  // Row 1 was read above and stays at 0; the three open rows are ticked.
  EXPECT_EQ(Field(w, "IsSel"), QStringList({"0", "1", "1", "1"}));
  EXPECT_EQ(w.kmtTaskList.RecNo(), 3);
  w.CkAllSel->setChecked(false);
  w.CkAllSelClick();
  EXPECT_EQ(Field(w, "IsSel"), QStringList({"0", "0", "0", "0"}));
}

TEST_F(TaskListWindow, WithoutTheProjectsTasksNoWindowShowsAndTheListIsStillSaved) {
  // No project in the file has this key, so there is nothing to list.
  ProjectGUID = "{PRO-OTHER}";
  const QByteArray before = FileBytes(TaskListFileName);
  widgets::DialogHook hook;  // a window would be an unexpected dialog
  ShowExchangeTaskList();
  EXPECT_TRUE(hook.Requests().empty());
  // The file is still readable and still holds the other project after the call.
  EXPECT_EQ(LoadTaskListXML(document_, TaskListFileName).children("ProList").begin()->attribute("ProGUID").value(),
            std::string("{PRO-1}"));
  int notices = 0;
  for (const auto& r : main_->received) notices += r.message == WM_TASKLISTCHANGED;
  // The main window is told once even though no window was opened.
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(before.isEmpty());
}

TEST_F(TaskListWindow, ATaskWhoseFileLeftItsFolderIsNotSent) {
  const QString outside = place_.path() + "/outside.GCFX";
  ASSERT_TRUE(exchange_test::WriteFileBytes(outside, "x"));
  pugi::xml_node task = FindTaskNodeByKey(LoadTaskListXML(document_, TaskListFileName), "HT1|1|0|");
  // The path begins with the task's own folder, so comparing its beginning would accept it. Three
  // steps up lead from HT1/1/0 to the exchange folder and the fourth leaves it, which shows only
  // once the path is resolved.
  SetAttributeText(task, "YsFileName", ExchangeFolder + "HT1/1/0/../../../../outside.GCFX");
  // Saved here because Load reads the list from disk again.
  ASSERT_TRUE(SaveTaskListXML(document_, TaskListFileName));
  TfmJsToYsTaskList w;
  Load(w);
  w.kmtTaskList.SetRecNo(1);
  w.actReadDataExecute();
  EXPECT_TRUE(contract_->received.empty());
  EXPECT_FALSE(w.pnTaskError->isHidden());
  EXPECT_EQ(w.mmTaskError->toPlainText(), "任务文件不在任务文件夹中");
  // The refusal shows its error but does not mark the task 已失效, so the row stays open.
  EXPECT_EQ(Column(w, w.colYsState)[0], "未完成");
}

TEST_F(TaskListWindow, ATaskWhoseFileLeftItsFolderIsNotContinued) {
  const QString log = place_.path() + "/standin.log";
  // The budget program started in this test writes the fields it was given to this log. A log that
  // does not exist at the end means no program was started.
  qputenv("QV_STANDIN_LOG", log.toUtf8());
  qputenv("QV_STANDIN_RESULT", "none");
  InstallBudgetProgram("2018.1.10.15");
  const QString outside = place_.path() + "/outside.GCFX";
  ASSERT_TRUE(exchange_test::WriteFileBytes(outside, "x"));
  pugi::xml_node task = FindTaskNodeByKey(LoadTaskListXML(document_, TaskListFileName), "FEE1|4|2|");
  SetAttributeText(task, "YsFileName", ExchangeFolder + "FEE1/4/2/../../../../outside.GCFX");
  // Remembered before the attempt, so that a refused task can be shown to keep its state in the
  // saved list.
  const QString state = AttributeText(task, "YsState");
  ASSERT_TRUE(SaveTaskListXML(document_, TaskListFileName));
  TfmJsToYsTaskList w;
  Load(w);
  w.kmtTaskList.SetRecNo(3);
  w.actContinueTaskExecute();
  EXPECT_FALSE(w.pnTaskError->isHidden());
  EXPECT_EQ(w.mmTaskError->toPlainText(), "任务文件不在任务文件夹中");
  EXPECT_EQ(AttributeText(FindTaskNodeByKey(LoadTaskListXML(document_, TaskListFileName), "FEE1|4|2|"), "YsState"), state);
  EXPECT_FALSE(QFileInfo::exists(log));
  // The environment belongs to the whole process, so both variables are removed before other tests
  // run.
  qunsetenv("QV_STANDIN_LOG");
  qunsetenv("QV_STANDIN_RESULT");
}

TEST_F(TaskListWindow, RemovingFailedTasksTakesOnlyThoseAndTellsTheMainWindow) {
  errors_.insert("HT1|1|0|", "读取失败");
  TfmJsToYsTaskList w;
  Load(w);
  // Row 0 fails with the error set above and row 1 succeeds, so the deletion has one failed, one
  // finished and two open rows to tell apart.
  for (int row : {0, 1}) {
    w.kmtTaskList.SetRecNo(row + 1);
    w.actReadDataExecute();
  }
  // Deleting asks first. This hook answers 1, which confirms, and records the question for the
  // check below.
  SetMessageBoxHook([this](const QString& text, int kind) {
    shown_.push_back({text, kind});
    return 1;
  });
  w.actDelTaskExecute();
  EXPECT_EQ(shown_.back().text, "确定删除失效任务？删除后不可恢复！");
  // The finished HTB1 stays in the list; being read is no reason for removal.
  EXPECT_EQ(Field(w, "BaseGUID"), QStringList({"HTB1|2|1|", "FEE1|4|2|", "HT2|5|0|"}));
  EXPECT_EQ(w.DeletedKeys(), QSet<QString>({"HT1|1|0|"}));
  int notices = 0;
  for (const auto& r : main_->received) notices += r.message == WM_TASKLISTCHANGED;
  EXPECT_EQ(notices, 1);
}

TEST_F(TaskListWindow, ContinuingANewFileTaskWhoseFileExistsOpensItForChange) {
  const QString log = place_.path() + "/standin.log";
  qputenv("QV_STANDIN_LOG", log.toUtf8());
  qputenv("QV_STANDIN_RESULT", "none");
  InstallBudgetProgram("2018.1.10.15");
  // Read beforehand because continuing a task must leave its LifeDate as it was.
  const QString lifeDate = Scalar("Select ifnull(LifeDate, '') From TaskList Where TaskGUID='FEE1|4|2|'").toString();
  TfmJsToYsTaskList w;
  Load(w);
  w.kmtTaskList.SetRecNo(3);
  w.actContinueTaskExecute();
  // The program runs as a separate process, so the test has to wait for its log before reading the
  // fields.
  const QStringList fields = exchange_test::WaitForStandInFields(log);
  ASSERT_GE(fields.size(), 3);
  EXPECT_EQ(fields[0], "FEE1|4|2|");
  // The task was returned as JsXJ_Money, but its file exists by now, so the program is started
  // with the call type for changing a file.
  EXPECT_EQ(fields[1], "JsXG_Money");
  EXPECT_EQ(fields[2], ExchangeFolder + "FEE1/4/2/新建.GCFX");
  EXPECT_EQ(Scalar("Select ifnull(LifeDate, '') From TaskList Where TaskGUID='FEE1|4|2|'").toString(), lifeDate);
  // Continuing does not count as reading, so the task remains to be read.
  EXPECT_EQ(AttributeText(FindTaskNodeByKey(LoadTaskListXML(document_, TaskListFileName), "FEE1|4|2|"), "YsState"), "1");
  qunsetenv("QV_STANDIN_LOG");
  qunsetenv("QV_STANDIN_RESULT");
}

TEST_F(TaskListWindow, TheWindowsChangesGoIntoTheTaskListAsItIsAfterwards) {
  errors_.insert("HTB1|2|1|", "读取失败");
  widgets::DialogHook hook;
  // The function runs when the dialog opens inside ShowExchangeTaskList, so everything in it
  // happens while the window is up. The reference cast throws if another kind of dialog appears.
  hook.Push(widgets::DialogAnswer::Drive([this](QDialog& d) {
    auto& w = dynamic_cast<TfmJsToYsTaskList&>(d);
    EXPECT_EQ(w.kmtTaskList.RecordCount(), 4);
    // HT1 is read successfully and HTB1 fails, so the deletion that follows removes HTB1.
    for (int row : {0, 1}) {
      w.kmtTaskList.SetRecNo(row + 1);
      w.actReadDataExecute();
    }
    w.actDelTaskExecute();
    // Meanwhile the budget program returns another task.
    PutReturnedTask("QZ1|3|2|", "JsXG_Money", TaskFile("QZ1|3|2|", "n.GCFX"), "20261218150000");
    w.BtnClose->click();
    return 0;
  }));
  ShowExchangeTaskList();
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].objectName, "TfmJsToYsTaskList");
  // A separate document is loaded so that the checks see what is on disk, not the nodes held in
  // memory.
  pugi::xml_document saved;
  const pugi::xml_node root = LoadTaskListXML(saved, TaskListFileName);
  EXPECT_EQ(AttributeText(FindTaskNodeByKey(root, "HT1|1|0|"), "YsState"), "0");
  EXPECT_FALSE(FindTaskNodeByKey(root, "HTB1|2|1|"));
  // This task was written while the window was open. Saving the window's earlier copy would have
  // lost it, so the read and deleted keys have to be applied to the list as it is on disk.
  EXPECT_EQ(AttributeText(FindTaskNodeByKey(root, "QZ1|3|2|"), "YsState"), "1");
  // HT1 is read and HTB1 deleted; QZ1|3|1| has no database row and HT1|1|2| has another call type,
  // so neither is counted.
  EXPECT_EQ(CountReturnedExchangeTasks(), 3);  // FEE1, HT2 and the new one
}

}  // namespace
