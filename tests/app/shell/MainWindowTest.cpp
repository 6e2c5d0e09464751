// The main window end to end: starting with a project file, creating, changing, saving, closing
// and reopening a project, the save question of the close path, the load-progress window while the
// module pages open, the tabs and the window's messages.
#include "app/calc/uGSListValue.h"
#include "app/shell/uLoadProgress.h"
#include "app/tools/uDefine.h"
#include "app/tools/uLog.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/MessageChannel.h"
#include "platform/widgets/PageControl.h"

#include "MainWindowFixture.h"
#include "TestForms.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

namespace {

using mainwindow::MainWindowTest;
using mainwindow::ReadFromFile;

// The placeholder takes the project name through arg, so project 甲 gives 是否需要保存工程文件【甲】？ and the
// tests compare that whole text, not a part of it.
const QString kAskSave = QStringLiteral("是否需要保存工程文件【%1】？");

// The fee-formula variable a progress sheet sets, for one navigation and bill node.
void SetFeeVariable(double amount) {
  // InitSelfData runs on the fresh record before the two keys and the amount are set, because a
  // later call could overwrite them.
  TSelfData rec;
  InitSelfData(rec);
  rec.NavBarTreeGUIDA = QStringLiteral("{N}");
  rec.TreeGUIDA = QStringLiteral("{T}");
  rec.SBMoney = amount;
  // The list exists while a project is open and is null again after closing, so a project must be
  // open before this call. ASSERT_NE leaves just this helper, which has to return void for it; the
  // calling test goes on.
  ASSERT_NE(GSListValue(), nullptr);
  GSListValue()->SetProgreFBFXGCF(rec);
}

// The two keys are the ones SetFeeVariable writes. The same statement runs against the saved
// project file and against the open connection, so one text checks both the saving and the
// reopening.
const char* kFeeVariableSql =
    "select SBMoney from GSCOMLISTValue where GUIDB = '{N}' and GUIDC = '{T}' and Name = '分部分项清单合计'";

// The window is looked up on each call instead of being kept, because reopening a project builds
// the page again. The cast gives null when the page holds another kind of form, as with the
// factories that return TfmTestLedger.
TfmTestInfo* InfoPage() { return dynamic_cast<TfmTestInfo*>(ModuleFormOf(ModuleWindowHandles.ProjectInfo)); }

// Gives the project information page a real test form and leaves the other module pages without
// one. Tests that need more pages replace the factory before the project opens, since the forms
// are built during opening.
class MainWindowFlowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Set after the base SetUp so that this factory is the one in force. Returning null is a valid
    // answer: the page then shows its under-development note.
    mainwindow::Factory = [](const QString& name, QWidget* owner) -> TfmBaseForm* {
      return name == QLatin1String("TfmProjectInfo") ? new TfmTestInfo(owner) : nullptr;
    };
  }
  // The project opened through the command line, with one item changed by the user.
  TfmNewMain& OpenChanged(const QString& name = QStringLiteral("甲")) {
    // The checks here are EXPECT and not ASSERT because the function returns a reference, and the
    // ASSERT macros need a void function. The flag is checked as 0 before the edit and 1 after it,
    // so the change is known to come from SetItem. The edited item is the ProInfo row with GUIDA
    // 2, which the tests later read from the file.
    TfmNewMain& main = Main({MakeProjectFile(name)});
    // A project named on the command line opens from the event loop after Main has returned, so
    // its arrival has to be waited for.
    EXPECT_TRUE(WaitFor([&] { return main.ProjectShown(); }));
    EXPECT_EQ(ProjectModified, 0);
    InfoPage()->SetItem(QStringLiteral("2"), QStringLiteral("JS-001"));
    EXPECT_EQ(ProjectModified, 1);
    return main;
  }
};

TEST_F(MainWindowFlowTest, StartsWithTheProjectNamedOnTheCommandLine) {
  const QString file = MakeProjectFile(QStringLiteral("甲"));
  TfmNewMain& main = Main({QStringLiteral(",,") + file});
  ASSERT_TRUE(WaitFor([&] { return main.ProjectShown(); }));
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].kind, TNewOpenProjectRequest::OpenFile);
  EXPECT_EQ(dialog.requests[0].argument, file) << "the leading commas are skipped";
  EXPECT_EQ(main.windowTitle(), "澄衡一号--【甲】工程 -");
  EXPECT_EQ(main.lblMainCaption->text(), "澄衡一号--【甲】工程 -工程信息");
  EXPECT_EQ(main.pcMenu->ActivePage()->objectName(), "tsGCXX");
  EXPECT_FALSE(main.plBack->isVisible());
  EXPECT_FALSE(main.tmr1->isActive()) << "a start with an argument shows no dialog later";
  EXPECT_TRUE(main.PagesReady());
  EXPECT_EQ(ProjectModified, 0);
  // The first page has its window; the others say that theirs is still being developed.
  ASSERT_NE(InfoPage(), nullptr);
  EXPECT_EQ(main.ModulePage(1), InfoPage()->parentWidget());
  // Page numbers start at 1. Page 1 was checked above with its form, so the loop starts at 2.
  for (int n = 2; n <= kModulePageCount; ++n) {
    SCOPED_TRACE(n);
    QWidget* page = main.ModulePage(n);
    ASSERT_NE(page, nullptr);
    auto* note = page->findChild<QLabel*>(QStringLiteral("lblUnderDevelopment"));
    ASSERT_NE(note, nullptr);
    // The label may carry other text in front of the notice, so the end alone is compared.
    EXPECT_TRUE(note->text().endsWith(kUnderDevelopment));
  }
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MainWindowFlowTest, AStartWithoutArgumentShowsTheDialogAfterAPause) {
  TfmNewMain& main = Main();
  EXPECT_EQ(main.tmr1->interval(), 500);
  // The real pause of 500 ms has been checked on the line above. Shortening it restarts the
  // running timer, and the test need not sit through half a second.
  main.tmr1->setInterval(1);
  ASSERT_TRUE(WaitFor([&] { return !dialog.requests.empty(); }));
  EXPECT_EQ(dialog.requests[0].kind, TNewOpenProjectRequest::StartUp);
  EXPECT_FALSE(main.ProjectShown()) << "the dialog opened nothing";
  EXPECT_EQ(main.windowTitle(), "澄衡一号");
}

TEST_F(MainWindowFlowTest, AnArgumentThatIsNoFileOpensNothingAndShowsNoDialog) {
  TfmNewMain& main = Main({NormalizeFolder(ExtSavePathDef) + QStringLiteral("没有.JSF")});
  // Nothing is expected to happen, so there is no condition to wait for. A few rounds of the event
  // loop let queued start-up work run before the checks.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(main.tmr1->isActive());
  EXPECT_TRUE(dialog.requests.empty());
  EXPECT_FALSE(main.ProjectShown());
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MainWindowFlowTest, AProjectFileThatDoesNotOpenEndsTheProgram) {
  const QString file = NormalizeFolder(ExtSavePathDef) + QStringLiteral("坏.JSF");
  QFile bad(file);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The file exists and has the project extension, but its content is plain text, so it gets past
  // the check for a file and fails in the opening itself.
  bad.write("no database");
  bad.close();
  // The folder named after the file with _附件 added is present, so its absence cannot be what stops
  // the opening.
  QDir().mkpath(NormalizeFolder(ExtSavePathDef) + QStringLiteral("坏_附件"));
  TfmNewMain& main = Main({file});
  ASSERT_TRUE(WaitFor([&] { return !exitCodes.empty(); }));
  // A file that cannot be opened ends the program with code 0. Code 1 belongs to an error inside
  // the close path, tested further down.
  EXPECT_EQ(exitCodes, std::vector<int>{0});
  EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWindowFlowTest, CreateChangeSaveCloseAndReopenAProject) {
  TfmNewMain& main = Main({QStringLiteral("-")});  // no dialog after start-up
  // The name must be set before the command runs: the dialog is answered inside actNewGCExecute,
  // and the project is shown when that call returns, so no wait follows.
  dialog.newName = QStringLiteral("甲");
  main.actNewGCExecute();
  ASSERT_TRUE(main.ProjectShown());
  EXPECT_EQ(main.windowTitle(), "澄衡一号--【甲】工程 -");
  EXPECT_EQ(ProjectModified, 1) << "a new project counts as changed until it is saved";
  EXPECT_EQ(IsNewProject, 1);

  ASSERT_NE(InfoPage(), nullptr);
  // Two changes of different origin are made, one through the page and one through the calculation
  // list, so that the save is checked for both. Each has its own query below.
  InfoPage()->SetItem(QStringLiteral("2"), QStringLiteral("JS-001"));
  SetFeeVariable(123.45);
  ASSERT_TRUE(main.actSaveExecute());
  EXPECT_EQ(ProjectModified, 0);
  EXPECT_EQ(IsNewProject, 0);
  const QString file = ProjectFile();
  // The value is read from the project file itself and not through the open connection, which
  // proves that the save went beyond the working copy.
  EXPECT_EQ(ReadFromFile(file, "select DataName from ProInfo where GUIDA = '2'").toString(), "JS-001");
  EXPECT_DOUBLE_EQ(ReadFromFile(file, kFeeVariableSql).toDouble(), 123.45) << "the fee-formula variables are saved";
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();

  // Copied before closing, because the check afterwards needs this project's folder whatever
  // closing does to the global.
  const QString working = ProjectWorkDir;
  ASSERT_TRUE(QFileInfo(working).isDir());
  main.actCloseProjectExecute();
  EXPECT_TRUE(shown.isEmpty()) << "nothing unsaved, nothing asked";
  EXPECT_FALSE(main.ProjectShown());
  EXPECT_TRUE(main.plBack->isVisible());
  EXPECT_EQ(main.windowTitle(), "澄衡一号");
  EXPECT_EQ(main.lblMainCaption->text(), "澄衡一号");
  EXPECT_EQ(ProjectOpened, 0);
  EXPECT_TRUE(OpenProjectName.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(working)) << "the working copy goes with the closed project";
  EXPECT_EQ(GSListValue(), nullptr);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(exitCodes.empty()) << "closing the project leaves the program running";

  // The page and the connection must now show what the file holds: JS-001 and 123.45 can no longer
  // come from the first session, whose working copy is gone.
  dialog.openPath = file;
  main.actOpenGCExecute();
  ASSERT_TRUE(main.ProjectShown());
  EXPECT_EQ(main.windowTitle(), "澄衡一号--【甲】工程 -");
  EXPECT_EQ(ProjectModified, 0);
  EXPECT_EQ(InfoPage()->Item(QStringLiteral("2")), "JS-001") << "the page shows the reopened project";
  EXPECT_DOUBLE_EQ(dmData().ConJS.ScalarValue(QString::fromUtf8(kFeeVariableSql)).toDouble(), 123.45);
}

TEST_F(MainWindowFlowTest, TheCloseQuestionSavesDiscardsOrKeepsTheProgramOpen) {
  // Answer 1 saves and ends, 2 ends without saving, 3 does neither. Each round has its own project
  // name, which the check of the remembered project relies on: in round 3 an entry 否 left by round
  // 2 differs from 取消 and so counts as not remembered.
  const struct {
    int answer;
    const char* project;
    bool saved, ends;
  } cases[] = {{1, "是", true, true}, {2, "否", false, true}, {3, "取消", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    std::vector<int> updaterModes;
    // Registered again in every round because the lambda refers to that round's vector. It has to
    // be in place before OpenChanged creates the window.
    services.RunUpdater = [&updaterModes](int mode) { updaterModes.push_back(mode); };
    SetMainWindowServices(services);
    TfmNewMain& main = OpenChanged(QString::fromUtf8(c.project));
    // File and working folder are noted while the project is open, since two of the three answers
    // close it.
    const QString file = ProjectFile();
    const QString working = ProjectWorkDir;
    UpdateMode = 1;  // an update was confirmed
    // Messages from opening are dropped here, so the lists compared below hold the close question
    // alone.
    shown.clear();
    kinds.clear();
    answers = {c.answer};

    main.close();
    EXPECT_EQ(shown, QStringList{kAskSave.arg(QString::fromUtf8(c.project))});
    EXPECT_EQ(kinds, QList<int>{2});
    // Both sides are truth values: the file must hold JS-001 exactly when the answer was to save.
    // For answer 2 the comparison with JS-001 is false and matches saved being false.
    EXPECT_EQ(ReadFromFile(file, "select DataName from ProInfo where GUIDA = '2'").toString() == "JS-001", c.saved);
    EXPECT_EQ(exitCodes, c.ends ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(main.isVisible(), !c.ends);
    EXPECT_EQ(QFileInfo(working).isDir(), !c.ends) << "the working copy goes only when the project is closed";
    EXPECT_EQ(updaterModes, c.ends ? std::vector<int>{1} : std::vector<int>{}) << "the updater starts on the way out";
    EXPECT_EQ(sys::IniFile(ConfigFileName).ReadString("NearData", "ProjectName") == QString::fromUtf8(c.project), c.ends)
        << "the last project is remembered when the program ends";
    if (!c.ends) {
      EXPECT_EQ(UpdateMode, 0) << "Cancel drops the confirmed update";
      EXPECT_EQ(ProjectOpened, 1);
      EXPECT_EQ(ProjectModified, 1);
    }
    // After Cancel the window and its project are still open at this point. The window is
    // destroyed before FinalizationEvent runs, and the exit codes are emptied so that the next
    // round can compare the whole list.
    main_.reset();
    exitCodes.clear();
    FinalizationEvent();
  }
}

TEST_F(MainWindowFlowTest, ClosingAProjectNeverSavedAsksAndNoDiscardsIt) {
  TfmNewMain& main = Main({QStringLiteral("-")});
  dialog.newName = QStringLiteral("乙");
  main.actNewGCExecute();
  ASSERT_TRUE(main.ProjectShown());
  const QString file = ProjectFile();
  // A new project has its file on disk before the first save. Without this check, its absence
  // after closing would prove nothing.
  ASSERT_TRUE(QFileInfo::exists(file));
  answers = {2};
  main.actCloseProjectExecute();
  EXPECT_EQ(shown, QStringList{kAskSave.arg("乙")});
  EXPECT_FALSE(QFileInfo::exists(file)) << "a new project closed unsaved is discarded";
  EXPECT_FALSE(main.ProjectShown());
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MainWindowFlowTest, ASaveThatDidNotCommitSaysSoAndKeepsTheChanges) {
  TfmNewMain& main = OpenChanged();
  const QString file = ProjectFile();
  // The page refuses its part of the save from here on, until the flag is cleared near the end.
  // The edit stays in the page meanwhile.
  InfoPage()->failSave = true;
  EXPECT_FALSE(main.actSaveExecute());
  EXPECT_TRUE(shown.contains("当前工程保存失败！")) << shown.join('|').toStdString();
  EXPECT_EQ(ProjectModified, 1);
  // The item is still empty in the file, so the failed save left no partial result there.
  EXPECT_TRUE(ReadFromFile(file, "select DataName from ProInfo where GUIDA = '2'").toString().isEmpty());

  // Closing still asks, and a save that fails again keeps the program and the working copy.
  shown.clear();
  answers = {1};
  const QString working = ProjectWorkDir;
  main.close();
  // value(0) gives an empty string on an empty list, where an index would be out of range. The
  // question must come first; the failure message may follow anywhere after it.
  EXPECT_EQ(shown.value(0), kAskSave.arg("甲"));
  EXPECT_TRUE(shown.contains("当前工程保存失败！"));
  ASSERT_TRUE(main.isVisible());
  EXPECT_TRUE(exitCodes.empty());
  EXPECT_TRUE(QFileInfo(working).isDir());
  EXPECT_EQ(ProjectModified, 1);

  // Once the page saves again, the same close goes through.
  InfoPage()->failSave = false;
  shown.clear();
  answers = {1};
  main.close();
  EXPECT_EQ(exitCodes, std::vector<int>{0});
  EXPECT_EQ(ReadFromFile(file, "select DataName from ProInfo where GUIDA = '2'").toString(), "JS-001");
}

TEST_F(MainWindowFlowTest, AnErrorInTheClosePathEndsWithAFailureAndKeepsTheWorkingCopy) {
  // The exception arises late on the way out. UpdateMode 1 below makes the close path call the
  // updater, and answer 2 keeps saving out of the matter.
  services.RunUpdater = [](int) { throw std::runtime_error("the updater cannot be started"); };
  SetMainWindowServices(services);
  TfmNewMain& main = OpenChanged();
  const QString working = ProjectWorkDir;
  UpdateMode = 1;
  answers = {2};
  main.close();
  EXPECT_EQ(exitCodes, std::vector<int>{1});
  EXPECT_TRUE(shown.contains("应用程序遇到一个问题，我们抱歉给您带来的不便。"));
  // Kind 3 is the error box, while the save question before it is kind 2, so the last entry tells
  // the two apart.
  EXPECT_EQ(kinds.last(), 3);
  EXPECT_TRUE(QFileInfo::exists(working + QStringLiteral("/Contact.db"))) << "kept for recovery";
}

TEST_F(MainWindowFlowTest, TheLoadProgressWindowAdvancesWhileThePagesOpen) {
  // One record for each page the factory is asked to build, taken at the moment of the call. The
  // gauge's value and its last painted value are kept apart because a value can be set without
  // having reached the screen.
  struct Seen {
    QString className;
    int position;
    QString text;
    bool visible;
    int painted;  // the gauge's value at its last painting
  };
  std::vector<Seen> seen;
  std::vector<int> painted;
  TfmLoadProgress* load = LoadProgressForm();
  // Watches the paint events of the gauge. It returns false so that the bar still receives them
  // and draws itself.
  struct PaintSpy : QObject {
    std::vector<int>* painted;
    QProgressBar* bar;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) painted->push_back(bar->value());
      return false;
    }
  } spy;
  spy.painted = &painted;
  spy.bar = load->pbLoad;
  load->pbLoad->installEventFilter(&spy);
  mainwindow::Factory = [&](const QString& name, QWidget* owner) -> TfmBaseForm* {
    // The arguments are read before the form is created, so they show the state in which the page
    // begins to open. With no painting so far, -1 stands in the record and cannot match an
    // expected step.
    seen.push_back({name, load->Position(), load->StepText(), load->isVisible(), painted.empty() ? -1 : painted.back()});
    return new TfmTestLedger(owner);
  };
  TfmNewMain& main = Main({MakeProjectFile(QStringLiteral("甲"))});
  ASSERT_TRUE(WaitFor([&] { return main.ProjectShown() && main.PagesReady(); }));
  // The filter goes before the spy and the vector it writes to leave scope.
  load->pbLoad->removeEventFilter(&spy);

  const QStringList classes = {"TfmProjectInfo", "TfmContract",   "TfmMeterage",  "TfmProgreMain",
                               "TfmWorkMain",    "TfmReportMain", "TfmDataMgMain"};
  // The texts run one step behind the classes, because a page is reported once it is finished.
  // When TfmMeterage is requested as the third page, the gauge stands at 3 and the label names
  // 台账管理, the page built just before.
  const QStringList texts = {"数据升级中...",          "【工程信息】初始完毕...", "【台账管理】初始完毕...",
                             "【计量管理】初始完毕...", "【进度支付】初始完毕...", "【竣工结算】初始完毕...",
                             "【报表管理】初始完毕..."};
  ASSERT_EQ(seen.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[size_t(i)].className, classes[i]);
    EXPECT_EQ(seen[size_t(i)].position, i + 1);
    EXPECT_EQ(seen[size_t(i)].text, texts[i]);
    EXPECT_TRUE(seen[size_t(i)].visible);
    EXPECT_EQ(seen[size_t(i)].painted, i + 1) << "the step is on the screen before the page is built";
  }
  // The seventh page was requested at position 7. Finishing fills the gauge to its maximum of 10,
  // whatever the number of pages, and names the last page.
  EXPECT_EQ(load->Position(), 10);
  EXPECT_EQ(load->StepText(), "【资料管理】初始完毕...");
  EXPECT_FALSE(load->isVisible());
  EXPECT_EQ(ModuleFormList().RecordCount(), 7);
}

TEST(LoadProgressTest, MessagesMoveTheGauge) {
  TfmLoadProgress* load = LoadProgressForm();
  // The event is cleared before type and text are set, so a send without text really carries an
  // empty one.
  const auto send = [load](int type, const QString& text = QString()) {
    TMsgInfoEvent e;
    ClearMsgInfoEvent(e);
    e.MsgType = type;
    e.MsgValue = text;
    SendMsgInfo(load->Handle(), WM_LOADPROGRESS, e);
  };
  // Type 1 starts the gauge over at 0 of 10, type 2 moves it one step, type 3 fills it.
  send(1);
  EXPECT_EQ(load->Position(), 0);
  EXPECT_EQ(load->Maximum(), 10);
  send(2, QStringLiteral("第一步"));
  send(2);
  EXPECT_EQ(load->Position(), 2);
  EXPECT_EQ(load->StepText(), "第一步") << "a step without text keeps the label";
  send(3);
  EXPECT_EQ(load->Position(), 10) << "full whatever came before";
  // Twelve more steps on a full gauge must leave it at 10 and not run past the maximum.
  for (int i = 0; i < 12; ++i) send(2);
  EXPECT_EQ(load->Position(), 10);

  // Message 1130 shows the window modally, and only with WParam 1.
  load->hide();
  // The two parameters are swapped between the calls: LParam 1 with WParam 0 shows nothing, so a
  // handler that looked at the wrong one would be caught.
  sys::SendMessage(load->Handle(), WM_SHOWLOADPROGRESS, 0, 1);
  EXPECT_FALSE(load->isVisible());
  // SendMessage returns while the window is up, so showing it modally must not start a loop that
  // waits for it to close.
  sys::SendMessage(load->Handle(), WM_SHOWLOADPROGRESS, 1, 0);
  EXPECT_TRUE(load->isVisible());
  EXPECT_TRUE(load->isModal());
  load->hide();
  // Put back after hiding, since Qt does not apply a change of modality to a visible window.
  load->setWindowModality(Qt::NonModal);
}

TEST_F(MainWindowFlowTest, TabChangesSaveTheOldTabAndOpenTheNewPage) {
  TfmNewMain& main = Main({MakeProjectFile(QStringLiteral("甲"))});
  ASSERT_TRUE(WaitFor([&] { return main.ProjectShown(); }));
  TfmTestInfo* info = InfoPage();
  ASSERT_NE(info, nullptr);
  // Messages from opening the project are dropped, so the count below covers the tab change alone
  // and must be exactly one.
  info->messages.clear();
  // Tab indexes start at 0 and module pages at 1, so index 3 leads to page 4.
  main.pcMenu->setCurrentIndex(3);  // as a click on "进度支付"
  EXPECT_EQ(std::count(info->messages.begin(), info->messages.end(), WM_SAVEPENDING), 1)
      << "the windows of the tab left save first";
  EXPECT_EQ(main.CurrentModulePage(), 4);
  EXPECT_EQ(main.PageControlMain->ActivePage(), main.ModulePage(4));
  EXPECT_EQ(main.ActiveMenuPage(), "tsJDZF");
  EXPECT_EQ(main.lblMainCaption->text(), "澄衡一号--【甲】工程 -进度支付");
  main.pcMenu->setCurrentIndex(0);
  EXPECT_EQ(main.PageControlMain->ActivePage(), info->parentWidget());
}

TEST_F(MainWindowFlowTest, ATabClickWhileThePagesOpenIsIgnored) {
  int tabWhileOpening = -2;
  // The factory needs the window, which exists only once Main has returned. That is why the
  // project is opened by command here and not through the command line.
  TfmNewMain* mainSeen = nullptr;
  mainwindow::Factory = [&](const QString& name, QWidget* owner) -> TfmBaseForm* {
    // The third page is chosen so that the click falls in the middle of the opening, with pages
    // built before it and pages still to come.
    if (name == QLatin1String("TfmMeterage") && mainSeen) {
      mainSeen->pcMenu->setCurrentIndex(5);
      tabWhileOpening = mainSeen->pcMenu->currentIndex();
    }
    return new TfmTestLedger(owner);
  };
  const QString file = MakeProjectFile(QStringLiteral("甲"));
  TfmNewMain& main = Main({QStringLiteral("-")});
  mainSeen = &main;
  dialog.openPath = file;
  main.actOpenGCExecute();
  ASSERT_TRUE(main.ProjectShown());
  EXPECT_NE(tabWhileOpening, 5);
  EXPECT_EQ(main.pcMenu->currentIndex(), 0);
}

TEST_F(MainWindowFlowTest, TheStatusGaugeAndThePanelsFollowTheirMessages) {
  TfmNewMain& main = Main({QStringLiteral("-")});
  const auto send = [&main](quint32 message, int type, int rows = 0) {
    TMsgInfoEvent e;
    ClearMsgInfoEvent(e);
    e.MsgType = type;
    e.RowCount = rows;
    SendMsgInfo(main.Handle(), message, e);
  };
  // Type 1 shows the gauge at 0 with the row count as its maximum, type 2 adds one, type 3 hides
  // it.
  send(WM_MAINPROGRESS, 1, 5);
  EXPECT_TRUE(main.pbMain->isVisible());
  EXPECT_EQ(main.pbMain->maximum(), 5);
  EXPECT_EQ(main.pbMain->value(), 0);
  send(WM_MAINPROGRESS, 2);
  EXPECT_EQ(main.pbMain->value(), 1);
  send(WM_MAINPROGRESS, 3);
  EXPECT_FALSE(main.pbMain->isVisible());

  send(WM_MAINENABLE, 1);
  // The casts give all entries the type QWidget*, which a braced list in a range-based for needs
  // in order to have one element type.
  for (QWidget* w : {main.MainPanel, main.plTopA, main.plLogoB, static_cast<QWidget*>(main.btnNewGC),
                     static_cast<QWidget*>(main.btnOpen), static_cast<QWidget*>(main.btnSaveAll),
                     static_cast<QWidget*>(main.BtnClosePro)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // Sent while the panels are disabled, so a handler that treated every value other than 1 as
  // enabling would fail here.
  send(WM_MAINENABLE, 2);
  EXPECT_FALSE(main.btnNewGC->isEnabled()) << "other values change nothing";
  send(WM_MAINENABLE, 3);
  EXPECT_TRUE(main.btnNewGC->isEnabled());
  EXPECT_TRUE(main.MainPanel->isEnabled());
}

TEST_F(MainWindowFlowTest, OtherProgramsReachOnlyTheNoticesMeantForThem) {
  std::vector<quint32> notices;
  int exchanges = 0;
  services.UpdateNotice = [&notices](quint32 message, quint64) { notices.push_back(message); };
  services.ProcessExchangeResults = [&exchanges] { ++exchanges; };
  SetMainWindowServices(services);
  BudgetExchangeMessage = sys::RegisterWindowMessage("QVBUDGETEXCHANGE");
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir folder;
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The runtime folder is switched to a private one, open to its owner alone, before the window
  // starts listening. The earlier value was read first so that it can be restored.
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
  {
    TfmNewMain& main = Main({QStringLiteral("-")});
    ASSERT_TRUE(main.ListenForOtherPrograms());
    // Messages that must be dropped stand between those that must arrive. 3027 is sent last, so
    // once both notices are in, the earlier messages have had their turn and the checks for no
    // effect mean something.
    for (const quint32 message : {quint32(3025), quint32(WM_MAINENABLE), BudgetExchangeMessage, quint32(WM_MAINPROGRESS),
                                  quint32(3027)})
      ASSERT_TRUE(sys::PostMessageToClass("TfmNewMain", {message, 0, 12345, {}}));
    ASSERT_TRUE(WaitFor([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices, (std::vector<quint32>{3025, 3027}));
    EXPECT_EQ(exchanges, 1);
    EXPECT_TRUE(main.MainPanel->isEnabled()) << "a panel message of another program is dropped";
    EXPECT_FALSE(main.pbMain->isVisible());
    // The listening window goes while its runtime folder is still in place and before the variable
    // is set back.
    main_.reset();
  }
  qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST_F(MainWindowFlowTest, ModuleCommandsGoToTheirModuleWindow) {
  TfmNewMain& main = Main({MakeProjectFile(QStringLiteral("甲"))});
  ASSERT_TRUE(WaitFor([&] { return main.ProjectShown(); }));
  // Each command is paired with the member of ModuleWindowHandles it must be sent to. A pointer to
  // member lets one loop clear and replace the right handle.
  const struct {
    const char* button;
    quint32 message;
    sys::WindowHandle TModuleWindowHandles::*receiver;
  } cases[] = {
      {"actImportSS", WM_CMD_ImportSS, &TModuleWindowHandles::ProgressPayment},
      {"actSelQZ", WM_CMD_SelQZ, &TModuleWindowHandles::ProgressPayment},
      {"btnJGJSPrice", WM_CMD_TCList, &TModuleWindowHandles::ProgressPayment},
      {"actImportJieSGCL", WM_CMD_ImportJieSGCL, &TModuleWindowHandles::FinishWorkMain},
      {"actSetFXXS", WM_CMD_SetFXXS, &TModuleWindowHandles::FinishWorkMain},
      {"actSetJieD", WM_CMD_SetJieD, &TModuleWindowHandles::Meterage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = main.findChild<QToolButton*>(QLatin1String(c.button));
    ASSERT_NE(button, nullptr);
    // Without its module window the command says so.
    ModuleWindowHandles.*c.receiver = 0;
    shown.clear();
    button->click();
    EXPECT_EQ(shown, QStringList{kUnderDevelopment});
    // A new recorder for every command starts with an empty count, even where several commands
    // share one module.
    RecordingWindow receiver;
    ModuleWindowHandles.*c.receiver = receiver.handle;
    shown.clear();
    button->click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(receiver.Count(c.message), 1);
  }
}

TEST_F(MainWindowFlowTest, TheTaskListWaitsForASavedProject) {
  int shownLists = 0;
  services.ShowExchangeTaskList = [&shownLists] { ++shownLists; };
  SetMainWindowServices(services);
  TfmNewMain& main = OpenChanged();
  // The change made by OpenChanged is still unsaved, so the command stops at its message. The same
  // call after the save shows the list once.
  main.actTaskListExecute();
  EXPECT_EQ(shown, QStringList{"使用任务列表前，请先保存工程！"});
  EXPECT_EQ(shownLists, 0);
  ASSERT_TRUE(main.actSaveExecute());
  main.actTaskListExecute();
  EXPECT_EQ(shownLists, 1);
}

TEST_F(MainWindowFlowTest, TheTaskListButtonShowsTheReturnedTasks) {
  int returned = 0;
  services.CountReturnedExchangeTasks = [&returned] { return returned; };
  SetMainWindowServices(services);
  TfmNewMain& main = Main({QStringLiteral("-")});
  // Changed after the window has started, so the button can show 3 only if the message makes it
  // ask for the count again.
  returned = 3;
  SendMsg(main.Handle(), WM_TASKLISTCHANGED);
  // isHidden reflects the button's own state, whereas isVisible would also depend on its parents
  // being shown.
  EXPECT_FALSE(main.BtnTaskList->isHidden());
  EXPECT_EQ(main.BtnTaskList->text(), "任务列表(3)");
  EXPECT_EQ(PendingTaskCount, 3);
  returned = 0;
  SendMsg(main.Handle(), WM_TASKLISTCHANGED);
  EXPECT_TRUE(main.BtnTaskList->isHidden());
}

TEST_F(MainWindowFlowTest, WithoutTheNewOpenDialogTheCommandsSaySoAndChangeNothing) {
  // Without the dialog, both commands end in the same notice, one for each call, and the project
  // state stays as it was.
  services.NewOpenProjectDialog = nullptr;
  SetMainWindowServices(services);
  TfmNewMain& main = Main({QStringLiteral("-")});
  main.actNewGCExecute();
  main.actOpenGCExecute();
  EXPECT_EQ(shown, QStringList({kUnderDevelopment, kUnderDevelopment}));
  EXPECT_FALSE(main.ProjectShown());
  EXPECT_EQ(ProjectOpened, 0);
  main.actAboutExecute();
  // The two notices are still in the list, so a size of 3 means that the about command added one
  // message.
  EXPECT_EQ(shown.size(), 3);
}

}  // namespace
