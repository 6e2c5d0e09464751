// The hooks the shell installs at start-up, each driven end to end: the tools' routine asks, the
// shell's window shows through the modal hook of the widgets layer, the answer comes back.
#include "app/shell/uCopyOrReplace.h"
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShellHooks.h"
#include "app/calc/uLedgerAmounts.h"
#include "app/shell/uMainState.h"
#include "app/shell/uProjectSet.h"
#include "app/shell/uProjectSwitch.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uBudgetProgress.h"
#include "app/tools/uCommon.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/DailyLog.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Translation.h"
#include "tests/support/TestLogFolder.h"

#include "ShellTestUtil.h"
#include "TestForms.h"
#include "TestProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

void PressEscape(QWidget* w) {
  // sendEvent delivers the key before it returns, so the event can live on the stack and the
  // caller can read the dialog's result straight away.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Installs the shell's hooks for one test and puts back what was there.
class ShellHooksTest : public ::testing::Test {
 protected:
  // Each setter returns the value it replaces, so one call both saves the old hook and empties the
  // place. Emptying them all before InstallShellHooks() matters: a hook left from earlier would
  // otherwise pass for one that start-up had installed.
  void SetUp() override {
    message_ = SetMessageBoxHook({});
    choice_ = SetChoiceBoxHook({});
    copy_ = SetCopyOrReplaceHook({});
    budget_ = SetBudgetProgressWindow(nullptr);
    testError_ = SetTestErrorHook({});
    libraryLog_ = sys::RouteDailyLog(nullptr);
    annexQuestion_ = SetMissingAnnexQuestion({});
    passwordDialog_ = SetProjectPasswordDialog({});
    registryReset_ = SetModuleRegistryReset({});
    openingSteps_ = SetProjectOpeningSteps({});
    filterFormName_ = SetFilterFormNameSource({});
    services_ = SetMainWindowServices({});
    closing_ = SetProjectClosing({});
    drivers_ = SetSettingsRecalcDrivers({});
    settled_ = SetSettledAmountHook({});
    // Remembers whether Qt's translation was already loaded, so that TearDown deletes it only if
    // this test's start-up brought it in.
    translated_ = widgets::QtTranslation() != nullptr;
    InstallShellHooks();
  }
  // Puts back the values from before SetUp, whatever the test did to the hooks meanwhile. A hook
  // added to SetUp needs its counterpart here, or it leaks into the tests that follow in the same
  // process.
  void TearDown() override {
    SetMessageBoxHook(message_);
    SetChoiceBoxHook(choice_);
    SetCopyOrReplaceHook(copy_);
    SetBudgetProgressWindow(budget_);
    SetTestErrorHook(testError_);
    sys::RouteDailyLog(libraryLog_);
    SetMissingAnnexQuestion(annexQuestion_);
    SetProjectPasswordDialog(passwordDialog_);
    SetModuleRegistryReset(registryReset_);
    SetProjectOpeningSteps(openingSteps_);
    SetFilterFormNameSource(filterFormName_);
    SetMainWindowServices(services_);
    SetProjectClosing(closing_);
    SetSettingsRecalcDrivers(drivers_);
    SetSettledAmountHook(settled_);
    if (!translated_) delete widgets::QtTranslation();
  }
  TMessageBoxHook message_;
  TChoiceBoxHook choice_;
  TCopyOrReplaceHook copy_;
  // A borrowed pointer: it is handed back in TearDown and not deleted here.
  BudgetProgressWindow* budget_ = nullptr;
  TTestErrorHook testError_;
  sys::DailyLogWriter libraryLog_ = nullptr;
  TMissingAnnexQuestion annexQuestion_;
  TProjectPasswordDialog passwordDialog_;
  TModuleRegistryReset registryReset_;
  TProjectOpeningSteps openingSteps_;
  TFormNameSource filterFormName_;
  TMainWindowServices services_;
  TProjectClosing closing_;
  TSettingsRecalcDrivers drivers_;
  TSettledAmountHook settled_;
  bool translated_ = false;
};

// Each hook of the process, taken out and put back: after start-up none may be empty.
TEST_F(ShellHooksTest, EveryHookIsSetAfterStartUp) {
  // A hook can be examined only by taking it out, since the setter returns the old value. It goes
  // back at once so that the checks further down run with the hooks in place.
  const TMessageBoxHook message = SetMessageBoxHook({});
  EXPECT_TRUE(message) << "message box";
  SetMessageBoxHook(message);
  const TChoiceBoxHook choice = SetChoiceBoxHook({});
  EXPECT_TRUE(choice) << "choice box";
  SetChoiceBoxHook(choice);
  const TCopyOrReplaceHook copy = SetCopyOrReplaceHook({});
  EXPECT_TRUE(copy) << "copy or replace";
  SetCopyOrReplaceHook(copy);
  BudgetProgressWindow* budget = SetBudgetProgressWindow(nullptr);
  EXPECT_NE(budget, nullptr) << "budget-import progress";
  SetBudgetProgressWindow(budget);
  const TTestErrorHook testError = SetTestErrorHook({});
  EXPECT_TRUE(testError) << "developers' texts";
  SetTestErrorHook(testError);
  const sys::DailyLogWriter libraryLog = sys::RouteDailyLog(nullptr);
  // The target must be exactly WriteLog, not just some function. The cast fixes the signature,
  // which also selects the overload if the name has several.
  EXPECT_EQ(libraryLog, static_cast<sys::DailyLogWriter>(&WriteLog)) << "the libraries' daily log";
  sys::RouteDailyLog(libraryLog);
  const TMissingAnnexQuestion annex = SetMissingAnnexQuestion({});
  EXPECT_TRUE(annex) << "missing annex folder";
  SetMissingAnnexQuestion(annex);
  const TProjectPasswordDialog password = SetProjectPasswordDialog({});
  EXPECT_TRUE(password) << "project password";
  SetProjectPasswordDialog(password);
  const TModuleRegistryReset reset = SetModuleRegistryReset({});
  EXPECT_TRUE(reset) << "module-window registry";
  SetModuleRegistryReset(reset);
  const TProjectOpeningSteps opening = SetProjectOpeningSteps({});
  // A set of steps has no empty state of its own, so its members are tested one by one. A step
  // added to the structure needs a line here to be covered.
  EXPECT_TRUE(opening.OpenFeeFormulaVariables) << "fee-formula variables of an opened project";
  EXPECT_TRUE(opening.StartRepair) << "repair stages of an opened project";
  EXPECT_TRUE(opening.PurgeExpiredExchangeTasks) << "expired exchange tasks of an opened project";
  SetProjectOpeningSteps(opening);
  const TFormNameSource formName = SetFilterFormNameSource({});
  EXPECT_TRUE(formName) << "window of the filter stack";
  SetFilterFormNameSource(formName);
  // The main window's services of the windows that exist, and the closing it lends the dialog.
  const TMainWindowServices& services = MainWindowServices();
  // The services are read in place through a reference, so unlike the hooks above nothing has to
  // be put back.
  EXPECT_TRUE(services.NewOpenProjectDialog) << "new/open-project dialog";
  EXPECT_TRUE(services.ShowAbout) << "About box";
  EXPECT_TRUE(services.StartOnlineService) << "online service";
  EXPECT_TRUE(services.UpdateNotice) << "update notices";
  EXPECT_TRUE(services.RunUpdater) << "updater";
  EXPECT_TRUE(services.LoadBudgetProgramPath) << "budget program path";
  EXPECT_TRUE(services.InitExchangeFolders) << "exchange folders";
  EXPECT_TRUE(services.ProcessExchangeResults) << "returned exchange results";
  EXPECT_TRUE(services.CountReturnedExchangeTasks) << "count of returned tasks";
  EXPECT_TRUE(services.ShowExchangeTaskList) << "task-list window";
  const TProjectClosing closing = SetProjectClosing({});
  EXPECT_TRUE(closing.SaveOpenProject && closing.FinalizeOpenProject) << "closing the open project";
  SetProjectClosing(closing);
  const TSettingsRecalcDrivers drivers = SetSettingsRecalcDrivers({});
  EXPECT_TRUE(drivers.RecalcAllContracts && drivers.RefreshAllModuleDates && drivers.ApplyAdjustFeeTemplate)
      << "the settings window's recalculations";
  SetSettingsRecalcDrivers(drivers);
  const TSettledAmountHook settled = SetSettledAmountHook({});
  EXPECT_TRUE(settled) << "the settled amount's route to the ledger";
  SetSettledAmountHook(settled);
  EXPECT_NE(widgets::QtTranslation(), nullptr) << "Qt's texts in Chinese";
  // A standard button box takes its captions from Qt's translation, so it shows that the
  // translation is in effect and not merely loaded.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "确定");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
}

// The first module page's windows are known to the registry after start-up.
TEST_F(ShellHooksTest, StartUpRegistersTheProjectInformationWindows) {
  EXPECT_TRUE(IsModuleFormClassRegistered(QStringLiteral("TfmProjectInfo")));
  EXPECT_TRUE(IsModuleFormClassRegistered(QStringLiteral("TfmProjectSet")));
}

// Start-up empties the registry of the module windows and their counter.
TEST_F(ShellHooksTest, StartUpEmptiesTheModuleWindowRegistry) {
  // Gives the reset something to clear: without an entry and a counter of 5, the two checks for
  // zero would pass even if it did nothing.
  RegisterAnnexForm("TfmA", "Fm_1", "甲", 0, 7, 0);
  ModuleFormCounter = 5;
  // Taking the hook out is the way to get hold of it; the test calls it directly and then puts it
  // back.
  const TModuleRegistryReset reset = SetModuleRegistryReset({});
  reset();
  SetModuleRegistryReset(reset);
  EXPECT_EQ(ModuleFormList().RecordCount(), 0);
  EXPECT_EQ(ModuleFormCounter, 0);
}

// Two module windows with a query of the same name, each filtering it while it is the registry's
// current window: each gets back its own filter, not the one the other window's filter replaced.
class FilterStackWindowsTest : public ShellHooksTest {
 protected:
  void SetUp() override {
    // Goes first because it empties and reinstalls the hooks, among them the one that tells the
    // filter stack which window is current. The windows and the host are set up on top of that.
    ShellHooksTest::SetUp();
    CreateModuleFormList();
    ModuleFormCounter = 0;
    SetModuleFormHost(&host_);
    RegisterModuleFormClass("TfmTestItems", [](QWidget* owner) { return new TfmTestItems(owner); });
    host_.tabs.show();  // the windows load their rows when they show
    // The stack outlives a single test, so entries left by an earlier one are dropped before the
    // windows start to filter.
    ResetFilterStack();
  }
  void TearDown() override {
    // The host is a member of this fixture, so the registry must let go of it before the fixture
    // is destroyed. The base class comes last, mirroring SetUp.
    SetModuleFormHost(nullptr);
    ModuleWindowHandles = {};
    ShellHooksTest::TearDown();
  }
  TfmTestItems* Open(const QString& caption) {
    // Opening a caption that is already open brings back the same window, which the test relies on
    // to switch between the two. The cast gives null if the window is missing or of another class.
    return dynamic_cast<TfmTestItems*>(OpenModuleForm(caption, "TfmTestItems", "台账管理", 3, 1, 0, 0, 0, ""));
  }
  static void Filter(db::DataSet& d, const QString& text) {
    d.SetFilter(text);
    d.SetFiltered(true);
  }
  // Declared before host_, so the project is destroyed after it.
  TestProject project_;
  TabHost host_;
};

TEST_F(FilterStackWindowsTest, EachWindowGetsBackItsOwnFilter) {
  TfmTestItems* first = Open("甲");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->qryItems->RecordCount(), 3);
  Filter(*first->qryItems, "Num <= 2");
  // Remembers "Num <= 2" for this window and filters by "Num = 2" until EndFilter. This entry is
  // left open on purpose while the second window begins and ends its own.
  ASSERT_TRUE(BeginFilter(*first->qryItems, "Num = 2", 0));

  TfmTestItems* second = Open("乙");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  // The precondition of the whole test: with equal query names, the name alone cannot tell the two
  // entries apart, and the window has to be part of the key.
  ASSERT_EQ(second->qryItems->Name(), first->qryItems->Name());
  Filter(*second->qryItems, "Num >= 2");
  ASSERT_TRUE(BeginDataSetFilter(*second->qryItems, "Num = 3", 0));
  ASSERT_TRUE(EndDataSetFilter(*second->qryItems));
  EXPECT_EQ(second->qryItems->Filter(), "Num >= 2");

  // The first window comes forward again and ends its filter.
  ASSERT_EQ(Open("甲"), first);
  // The second window has put back "Num >= 2" for itself by now. Ending here must find "Num <= 2",
  // which leaves 2 of the 3 rows.
  ASSERT_TRUE(EndFilter(*first->qryItems));
  EXPECT_EQ(first->qryItems->Filter(), "Num <= 2");
  EXPECT_EQ(first->qryItems->RecordCount(), 2);
}

// What the box looked like while it was open, copied out because the checks run after it has
// closed.
struct ChoiceSeen {
  QString title, text;
  QStringList buttons;  // visible, left to right
  QList<int> slots_;
  QStringList boxButtons;  // cxButton1..3 as shown
  // The defaults are the opposite of what the test expects, so a box that was not looked at fails
  // the checks.
  bool warning = false, check = true;
};

ChoiceSeen LookAtChoice(QDialog& d) {
  // A cast to a reference throws if another dialog came up, so the test fails instead of reading a
  // wrong object.
  auto& box = dynamic_cast<TfmMessAgeBox&>(d);
  ChoiceSeen s;
  s.title = box.windowTitle();
  s.text = box.Text();
  QList<QPushButton*> shown;
  for (QPushButton* b : {box.cxButton1, box.cxButton2, box.cxButton3, box.cxButton4})
    if (b->isVisible()) shown << b;
  // The member names say nothing about position, so the visible buttons are sorted by x. Comparing
  // this order with boxButtons, which follows the member order, shows that cxButton1 to cxButton3
  // also stand from left to right.
  std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  for (QPushButton* b : shown) {
    s.buttons << b->text();
    s.slots_ << b->x();
  }
  for (QPushButton* b : {box.cxButton1, box.cxButton2, box.cxButton3})
    if (b->isVisible()) s.boxButtons << b->text();
  s.warning = box.Image2->isVisible();
  s.check = box.cxCheckBox1->isVisible();
  return s;
}

DialogAnswer ClickChoice(const QString& caption, ChoiceSeen* seen = nullptr) {
  return DialogAnswer::Drive([caption, seen](QDialog& d) {
    // Must come before the click, as nothing in the box is visible once it has closed.
    if (seen) *seen = LookAtChoice(d);
    auto& box = dynamic_cast<TfmMessAgeBox&>(d);
    // The click hides the box, so the remaining buttons fail isVisible() and no second one is
    // pressed. If no caption matches, the box stays open and the check below names the caption.
    for (QPushButton* b : {box.cxButton1, box.cxButton2, box.cxButton3})
      if (b->isVisible() && b->text() == caption) b->click();
    EXPECT_FALSE(d.isVisible()) << caption.toStdString();
    return d.result();
  });
}

DialogAnswer EscapeChoice() {
  return DialogAnswer::Drive([](QDialog& d) {
    PressEscape(&d);
    return d.result();
  });
}

DialogAnswer CloseChoice() {
  return DialogAnswer::Drive([](QDialog& d) {
    d.close();
    return d.result();
  });
}

TEST_F(ShellHooksTest, DeleteOrKeepIsAskedInTheMessageBox) {
  // The answers are kept as functions so that each is made inside the loop for its own hook.
  // Escape and closing the window count as Cancel and give 2, while ShowChoiceBoxWindow reports a
  // closed box as -1.
  const struct {
    std::function<DialogAnswer()> answer;
    int result;
  } cases[] = {
      {[] { return ClickChoice("删除"); }, 0}, {[] { return ClickChoice("保留"); }, 1},
      {[] { return ClickChoice("取消"); }, 2}, {EscapeChoice, 2},
      {CloseChoice, 2},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    DialogHook hook;
    hook.Push(cases[i].answer());
    EXPECT_EQ(AskDeleteOrKeep("删除合同【%s】下的附件？", {QStringLiteral("施工合同")}), cases[i].result);
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].objectName, "TfmMessAgeBox");
  }

  DialogHook hook;
  ChoiceSeen seen;
  hook.Push(ClickChoice("保留", &seen));
  AskDeleteOrKeep("删除合同【%s】下的附件？", {QStringLiteral("施工合同")});
  EXPECT_EQ(seen.title, "提示");
  EXPECT_EQ(seen.text, "删除合同【施工合同】下的附件？");
  EXPECT_EQ(seen.buttons, QStringList({"删除", "保留", "取消"}));
  EXPECT_EQ(seen.boxButtons, QStringList({"删除", "保留", "取消"}));  // in cxButton1..3
  EXPECT_EQ(seen.slots_, QList<int>({TfmMessAgeBox::ButtonSlot(0).x(), TfmMessAgeBox::ButtonSlot(1).x(),
                                     TfmMessAgeBox::ButtonSlot(2).x()}));
  EXPECT_TRUE(seen.warning);
  EXPECT_FALSE(seen.check);
}

TEST_F(ShellHooksTest, TheChoiceBoxGivesTheIndexOfTheButtonOrMinusOne) {
  const struct {
    QStringList buttons;
    std::function<DialogAnswer(ChoiceSeen*)> answer;
    int result;
    // Buttons are aligned to the right of three slots: one button takes slot 2, two take 1 and 2,
    // three take 0 to 2. An empty list marks the cases that do not look at the box.
    QList<int> slotIndexes;
  } cases[] = {
      {{"覆盖", "跳过"}, [](ChoiceSeen* s) { return ClickChoice("跳过", s); }, 1, {1, 2}},
      {{"覆盖", "跳过"}, [](ChoiceSeen* s) { return ClickChoice("覆盖", s); }, 0, {1, 2}},
      {{"知道了"}, [](ChoiceSeen* s) { return ClickChoice("知道了", s); }, 0, {2}},
      {{"是", "否", "取消"}, [](ChoiceSeen* s) { return ClickChoice("取消", s); }, 2, {0, 1, 2}},
      {{"是", "否", "取消"}, [](ChoiceSeen*) { return CloseChoice(); }, -1, {}},
      {{"是", "否"}, [](ChoiceSeen*) { return DialogAnswer::Reject(); }, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons.join(',').toStdString());
    DialogHook hook;
    ChoiceSeen seen;
    hook.Push(c.answer(&seen));
    EXPECT_EQ(ShowChoiceBoxWindow("询问", "怎么办？", c.buttons), c.result);
    if (c.slotIndexes.isEmpty()) continue;
    EXPECT_EQ(seen.title, "询问");
    EXPECT_EQ(seen.buttons, c.buttons);
    QList<int> xs;
    for (int slot : c.slotIndexes) xs << TfmMessAgeBox::ButtonSlot(slot).x();
    EXPECT_EQ(seen.slots_, xs);
  }
}

TEST_F(ShellHooksTest, AWorkersChoiceIsAskedOnTheMainThread) {
  DialogHook hook;
  Qt::HANDLE shownOn = nullptr;
  hook.Push(DialogAnswer::Drive([&](QDialog& d) {
    shownOn = QThread::currentThreadId();
    // The second button is the one that keeps, so the worker must receive 1.
    dynamic_cast<TfmMessAgeBox&>(d).cxButton2->click();
    return d.result();
  }));
  // launch::async forces a separate thread; a deferred call would run on this thread inside get()
  // and prove nothing.
  auto answer = std::async(std::launch::async, [] { return AskDeleteOrKeep("删除吗？"); });
  // The worker waits for a box that this thread has to show, so events must be processed until the
  // answer is ready. Calling get() straight away would block both threads.
  while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    QCoreApplication::processEvents();
  EXPECT_EQ(answer.get(), 1);
  EXPECT_EQ(shownOn, QThread::currentThreadId());
}

struct FeePageSeen {
  QString title;
  bool feePage = false, autoMatchChosen = false, reachable = false;
  QStringList texts;
};

// Picks an option (nullptr: none), then presses the button (nullptr: closes the window otherwise).
DialogAnswer DriveFeePage(const char* option, const char* button, FeePageSeen* seen) {
  // Captures by copy: option and button point to string literals, which stay valid, while seen
  // must outlive the dialog.
  return DialogAnswer::Drive([=](QDialog& d) {
    auto& form = dynamic_cast<TfmCopyOrReplace&>(d);
    seen->title = form.windowTitle();
    seen->feePage = form.pcPages->currentWidget() == form.tsFee && form.tsFee->isVisible();
    seen->autoMatchChosen = form.rbAutoMatch->isChecked();
    // While the dialog is open, CopyOrReplaceForm() must return this very window; after the call
    // the test expects null.
    seen->reachable = CopyOrReplaceForm() == &form;
    for (QLabel* l : {form.lblFeeTitle, form.lblFeeHint, form.lblAutoMatch, form.lblOverwrite}) seen->texts << l->text();
    // Any option other than the overwrite text selects automatic matching. Likewise, a button text
    // that is neither of the two known captions sends Escape.
    if (option) (QString(option) == "覆盖导入" ? form.rbOverwrite : form.rbAutoMatch)->click();
    if (!button)
      d.close();
    else if (QString(button) == "确定")
      form.btnOK->click();
    else if (QString(button) == "关闭")
      form.btnClose->click();
    else
      PressEscape(&d);
    EXPECT_FALSE(d.isVisible());
    return d.result();
  });
}

TEST_F(ShellHooksTest, CopyOrReplaceAsksOnTheFeePage) {
  // The option counts only when confirmed: overwrite gives 1 with the OK button, but 0 when the
  // window is closed or Escape is pressed. The Close button gives 3 whatever was chosen.
  const struct {
    const char* option;
    const char* button;
    int result;
  } cases[] = {
      {nullptr, "确定", 0},         // the first choice stands
      {"覆盖导入", "确定", 1},
      {"自动匹配", "确定", 0},
      {"覆盖导入", "关闭", 3},      // the import stops
      {"覆盖导入", nullptr, 0},     // closed otherwise: nothing chosen
      {"覆盖导入", "Escape", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option ? c.option : "-") + " " + (c.button ? c.button : "close"));
    DialogHook hook;
    FeePageSeen seen;
    hook.Push(DriveFeePage(c.option, c.button, &seen));
    EXPECT_EQ(AskCopyOrReplace("费用不一致", 1), c.result);
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].objectName, "TfmCopyOrReplace");
    EXPECT_EQ(seen.title, "提示");
    EXPECT_TRUE(seen.feePage);
    // Read before any option is clicked, so it shows the preselected choice.
    EXPECT_TRUE(seen.autoMatchChosen);
    EXPECT_TRUE(seen.reachable);
    EXPECT_EQ(seen.texts, QStringList({"台账中存在不相同的费用", "请选择你需要的操作",
                                       "导入的费用会替换本机对应的台账费用，如果本机\n不存在对应的台账费用，则会自动增加",
                                       "导入的费用会直接覆盖本机对应的台账费用"}));
    EXPECT_EQ(CopyOrReplaceForm(), nullptr);
  }
}

TEST_F(ShellHooksTest, ConversionCallbacksDriveTheSharedProgressWindow) {
  delete ShowProgressForm();  // the conversion finds no window and makes the shared one
  ASSERT_FALSE(ShowProgressFormExists());
  DialogHook hook;  // nothing modal may come up

  // With no window yet, the first step both creates and shows it and already counts, so the
  // position is 1.
  BudgetImportStepProc(u"清单 010101001", false);
  ASSERT_TRUE(ShowProgressFormExists());
  TfmShowProgress* form = ShowProgressForm();
  EXPECT_EQ(form->windowTitle(), "进度");
  EXPECT_EQ(form->Label(), kBudgetParsingLabel);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Position(), 1);

  // Sets the new maximum on the same window and starts counting again from 0.
  BudgetImportMaxProc(3);
  EXPECT_EQ(form, ShowProgressForm());
  EXPECT_EQ(form->Maximum(), 3);
  EXPECT_EQ(form->Position(), 0);
  std::vector<int> seen;
  // A step flagged true leaves the position alone. From 0 the calls give 1, 1, 2, 3, and the last
  // one stays at 3 because the maximum is reached.
  for (bool noStep : {false, true, false, false, false}) {
    BudgetImportStepProc(u"", noStep);
    seen.push_back(form->Position());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 3, 3}));  // limited by the gauge
  EXPECT_EQ(form->Label(), kBudgetParsingLabel);
  EXPECT_TRUE(hook.Requests().empty());
  form->close();
}

// Collects what goes to the debug output.
class DebugCapture {
 public:
  // Qt returns the handler it replaces; the destructor reinstates it, so capturing ends with the
  // scope even when a check fails. Texts caught meanwhile are not passed on.
  DebugCapture() { previous_ = qInstallMessageHandler(&DebugCapture::Handle); }
  ~DebugCapture() { qInstallMessageHandler(previous_); }
  // Static because Qt's handler is a plain function without an object. The lines outlast a
  // capture, so they are cleared before each use.
  static inline QStringList lines;

 private:
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; }
  QtMessageHandler previous_;
};

TEST_F(ShellHooksTest, DevelopersTextsGoToTheMessageWindowsSinkAndShowNothing) {
  QTemporaryDir logs;
  // The log is closed before its folder changes, so that the next entry opens a file in the new
  // place.
  CloseLog();
  SetLogFolder(logs.path());
  QObject sender;
  sender.setObjectName("actSomething");
  const std::runtime_error error("内部状态不一致");

  // Before: the default sink, the debug output.
  const TTestErrorHook installed = SetTestErrorHook({});
  using Sink = void (*)(const QString&);
  // target() returns null unless the stored callable has exactly this type, so it is checked
  // before being dereferenced below.
  ASSERT_NE(installed.target<Sink>(), nullptr);
  EXPECT_EQ(*installed.target<Sink>(), &ShowTestError);
  {
    DebugCapture capture;
    DebugCapture::lines.clear();
    LogApplicationException(&sender, error);
    EXPECT_TRUE(DebugCapture::lines.join('\n').contains("内部状态不一致")) << DebugCapture::lines.join('\n').toStdString();
  }
  // Installed: the message window's sink, which shows users nothing.
  SetTestErrorHook(installed);
  {
    // Present so that any window shown by mistake would be recorded; the request list must stay
    // empty.
    DialogHook hook;
    DebugCapture capture;
    DebugCapture::lines.clear();
    LogApplicationException(&sender, error);
    EXPECT_FALSE(DebugCapture::lines.join('\n').contains("内部状态不一致"));
    EXPECT_TRUE(hook.Requests().empty());
  }
  // The temporary folder goes at the end of the test, so the log is closed and sent back to the
  // suite's own folder first.
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
}

TEST(ShellTestLogs, ThisTestBinaryLogsIntoATemporaryFolderOfItsOwn) {
  // For a file, absolutePath() is the folder it lies in; for the folders below, absoluteFilePath()
  // is the folder itself. The two can therefore be compared directly.
  const QFileInfo file = testsupport::TestLogFolder::ProbeFile();
  EXPECT_EQ(file.absolutePath(), QFileInfo(testsupport::TestLogFolder::Path()).absoluteFilePath());
  EXPECT_NE(file.absolutePath(), QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
}

}  // namespace
