// Window messages between registered windows, the module-window registry and OpenModuleForm,
// broadcasts to the module windows and the save notice to the active page's windows.
#include "app/shell/uModuleForms.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "tests/support/GaugeLook.h"

#include "ShellTestUtil.h"
#include "TestForms.h"
#include "TestProject.h"

#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Exercises the window messages, the module-window registry and the calls that create, reuse and
// notify module windows. Test windows are registered under class names, OpenModuleForm builds them
// through those factories and puts them on the tabs of the host, and each window records what it
// is told. The registry, the name counter, the host pointer and ModuleWindowHandles are global, so
// the fixture sets them up before a test and lets go of the host and handles afterwards.
// Broadcasts and save notices are then checked from both sides: what each window received and what
// state the registry was left in.
class ModuleFormsTest : public ::testing::Test {
 protected:
  // Resetting the counter makes object names predictable: the first window a test opens is Fm_1,
  // the next new one Fm_2. The host must be set before a test opens a form.
  void SetUp() override {
    CreateModuleFormList();
    ModuleFormCounter = 0;
    SetModuleFormHost(&host_);
    RegisterModuleFormClass("TfmTestLedger", [](QWidget* owner) { return new TfmTestLedger(owner); });
    // The factory returns a TfmTestLedger under another class name. Special treatment of the
    // report centre therefore hangs on the registered name, not the C++ type, and the tests can
    // cast the result to TfmTestLedger.
    RegisterModuleFormClass("TfmReportMain", [](QWidget* owner) { return new TfmTestLedger(owner); });
    RegisterModuleFormClass("TfmTestItems", [](QWidget* owner) { return new TfmTestItems(owner); });
    host_.tabs.show();
  }
  // The global host pointer refers to a member of this fixture, which is destroyed after TearDown,
  // so it is cleared here before it can dangle. Clearing the handles keeps one test's windows out
  // of the next test's slots.
  void TearDown() override {
    SetModuleFormHost(nullptr);
    ModuleWindowHandles = {};
  }
  TestProject project_;
  // Declared after project_, so it is destroyed first, while the project still exists.
  TabHost host_;
};

TEST(WindowMessagesTest, SentAndPostedBetweenRegisteredWindows) {
  RecordingWindow a("TfmA"), b("TfmB");
  TMsgInfoEvent e;
  e.MsgType = 1125;
  e.MsgValue = "合同";
  e.RowCount = 3;
  EXPECT_EQ(SendMsgInfo(b.handle, WM_MSGINFO, e), 0);
  ASSERT_EQ(b.received.size(), 1u);  // synchronous: there before the call returns
  EXPECT_EQ(b.received[0].event.MsgValue, "合同");
  EXPECT_EQ(b.received[0].event.RowCount, 3);
  EXPECT_EQ(b.received[0].wParam, 0u);
  EXPECT_TRUE(a.received.empty());

  SendMsg(a.handle, WM_SAVEPENDING);
  ASSERT_EQ(a.received.size(), 1u);
  EXPECT_EQ(a.received[0].lParam, 0);

  // A bare message posted comes with the event loop, not before.
  ASSERT_TRUE(sys::PostMessage(b.handle, WM_REPAINTFORM, 0, 0));
  EXPECT_EQ(b.Count(WM_REPAINTFORM), 0);
  ASSERT_TRUE(WaitFor([&] { return b.Count(WM_REPAINTFORM) == 1; }));

  // Handle 0: a window never opened; nothing happens.
  EXPECT_EQ(SendMsgInfo(0, WM_MSGINFO, e), 0);
  EXPECT_EQ(SendMsg(0, WM_MSGINFO), 0);
}

// Clearing is partial: a sender that reuses an event must set MsgValueA and RowCount itself, or
// the values of the previous message go out again.
TEST(WindowMessagesTest, ClearingKeepsValuesAAndRowCount) {
  TMsgInfoEvent e;
  e.MsgType = 5;
  e.MsgValue = "v";
  e.MsgValueA = "a";
  e.RowCount = 9;
  e.MsgHandle = 7;
  ClearMsgInfoEvent(e);
  EXPECT_EQ(e.MsgType, 0);
  EXPECT_EQ(e.MsgValue, "");
  EXPECT_EQ(e.MsgHandle, 0u);
  EXPECT_EQ(e.MsgValueA, "a");
  EXPECT_EQ(e.RowCount, 9);
}

TEST_F(ModuleFormsTest, OpenModuleFormCreatesOnceAndNotifiesAfter) {
  // The numbers are, in order, the form type (4), OperType (2), FormTag (7), IEditID (11) and
  // BillType (12). They all differ, so two swapped parameters would fail one of the expectations
  // below.
  TfmBaseForm* first = OpenModuleForm("签证台账", "TfmTestLedger", "台账管理", 4, 2, 7, 11, 12, "");
  ASSERT_NE(first, nullptr);
  auto* ledger = static_cast<TfmTestLedger*>(first);
  EXPECT_EQ(ledger->objectName(), "Fm_1");
  EXPECT_EQ(ledger->OperType, 2);
  EXPECT_EQ(ledger->FormTag, 7);
  EXPECT_EQ(ledger->IEditID, 11);
  EXPECT_EQ(ledger->BillType, 12);
  EXPECT_EQ(ledger->ModuleName, "台账管理");
  EXPECT_FALSE(ledger->CloseOnEsc);
  EXPECT_TRUE(ledger->ShownOnce);
  EXPECT_EQ(host_.tabs.count(), 1);
  EXPECT_EQ(host_.tabs.tabText(0), "签证台账");
  EXPECT_EQ(CurrentModuleForm.Handle, ledger->Handle());
  EXPECT_EQ(CurrentModuleForm.MenuPageIndex, 4);

  db::MemTable& list = ModuleFormList();
  ASSERT_EQ(list.RecordCount(), 1);
  list.First();
  // The registry key joins class name, OperType and caption: "TfmTestLedger" + "2" + "签证台账". The
  // window is found again by this key, while FormName holds its object name.
  EXPECT_EQ(list.FieldByName("FormNameA").AsString(), "TfmTestLedger2签证台账");
  EXPECT_EQ(list.FieldByName("FormName").AsString(), "Fm_1");
  EXPECT_EQ(list.FieldByName("FormType").AsInteger(), 4);
  EXPECT_EQ(sys::WindowHandle(list.FieldByName("Handle").AsInteger()), ledger->Handle());
  EXPECT_EQ(list.FieldByName("MenuHandle").AsInteger(), 0);
  // Creating a window sends it no info notice; the notice is for a window that was already open.
  EXPECT_TRUE(ledger->infos.empty());

  // The same key again: no second window; it is told and its page shown.
  OpenModuleForm("工程信息", "TfmTestItems", "工程信息", 1, 0, 0, 0, 0, "");
  // The second window has taken the front page, so the return to index 0 below proves a real page
  // change.
  EXPECT_EQ(host_.tabs.currentIndex(), 1);
  // FormTag, IEditID and BillType are now 0 instead of 7, 11 and 12, yet the first window comes
  // back: these three do not take part in the key.
  TfmBaseForm* again = OpenModuleForm("签证台账", "TfmTestLedger", "台账管理", 4, 2, 0, 0, 0, "");
  EXPECT_EQ(again, first);
  EXPECT_EQ(host_.tabs.count(), 2);
  EXPECT_EQ(host_.tabs.currentIndex(), 0);
  ASSERT_EQ(ledger->infos.size(), 1u);
  EXPECT_EQ(ledger->infos[0].MsgType, 2081);
  EXPECT_EQ(ledger->infos[0].MsgFormType, 4);
  EXPECT_EQ(ledger->infos[0].MsgHandle, quint32(ledger->Handle()));

  // Another record of the same class is another window.
  TfmBaseForm* forRecord = OpenModuleForm("签证台账", "TfmTestLedger", "台账管理", 4, 2, 0, 0, 0, "{R}-C");
  EXPECT_NE(forRecord, first);
  // The ledger took number 1 and the project information window number 2. Showing the ledger again
  // used no number, so this window is 3.
  EXPECT_EQ(forRecord->objectName(), "Fm_3");
  // A class name without a registered factory gives null, which a caller has to expect.
  EXPECT_EQ(OpenModuleForm("x", "TfmUnknown", "", 0, 0, 0, 0, 0, ""), nullptr);
}

TEST_F(ModuleFormsTest, TheReportCentreIsAlsoToldToRefresh) {
  auto* report = static_cast<TfmTestLedger*>(OpenModuleForm("报表中心", "TfmReportMain", "报表中心", 10, 0, 0, 0, 0, ""));
  auto* other = static_cast<TfmTestLedger*>(OpenModuleForm("签证台账", "TfmTestLedger", "", 4, 2, 0, 0, 0, ""));
  EXPECT_TRUE(report->messages.empty());
  OpenModuleForm("报表中心", "TfmReportMain", "报表中心", 10, 0, 0, 0, 0, "");
  OpenModuleForm("签证台账", "TfmTestLedger", "", 4, 2, 0, 0, 0, "");
  // The whole vector is compared, so the order counts as well: the info notice comes first, then
  // the refresh.
  EXPECT_EQ(report->messages, (std::vector<quint32>{WM_MSGINFO, WM_REPORTREFRESH}));
  EXPECT_EQ(other->messages, (std::vector<quint32>{WM_MSGINFO}));
  EXPECT_EQ(ModuleFormList().RecordCount(), 2);
}

TEST_F(ModuleFormsTest, BroadcastsReachTheKindsTheModeNames) {
  struct Opened {
    int formType;
    TfmTestLedger* window;
  };
  std::vector<Opened> windows;
  // The form type is part of the caption here, which gives each window its own key; with one
  // shared caption the later calls would return the first window.
  for (int kind : {1, 4, 6, 7, 8, 9, 10}) {
    auto* w = static_cast<TfmTestLedger*>(
        OpenModuleForm(QString("窗口%1").arg(kind), "TfmTestLedger", "", kind, 0, 0, 0, 0, ""));
    windows.push_back({kind, w});
  }
  // Puts the list on a row in the middle, so that a broadcast that walks the rows without
  // restoring the position would be noticed.
  ModuleFormList().Locate("FormType", 8);
  SendMsgToModuleForms(1133, 0, "");
  for (auto& o : windows) {
    ASSERT_EQ(o.window->infos.size(), 1u) << o.formType;
    EXPECT_EQ(o.window->infos[0].MsgType, 1133);
    // Emptied so that the counts for the next broadcast start from zero.
    o.window->infos.clear();
  }
  EXPECT_EQ(ModuleFormList().FieldByName("FormType").AsInteger(), 8);  // position kept

  EXPECT_FALSE(SendMsgToModuleForms(1147, 1, "重算完成"));
  for (auto& o : windows) {
    SCOPED_TRACE(o.formType);
    // Mode 1 splits the windows: kinds 7, 8 and 9 get the caller's type and text, kinds 4 and 6
    // get type 1125 in place of 1147, and kinds 1 and 10 hear nothing.
    if (o.formType == 7 || o.formType == 8 || o.formType == 9) {
      ASSERT_EQ(o.window->infos.size(), 1u);
      EXPECT_EQ(o.window->infos[0].MsgType, 1147);
      EXPECT_EQ(o.window->infos[0].MsgValue, "重算完成");
    } else if (o.formType == 4 || o.formType == 6) {
      ASSERT_EQ(o.window->infos.size(), 1u);
      EXPECT_EQ(o.window->infos[0].MsgType, 1125);
    } else {
      EXPECT_TRUE(o.window->infos.empty());
    }
  }
}

// A receiver that looks at the broadcast's progress window while it is told.
class TfmGaugeWatcher : public TfmTestLedger {
 public:
  using TfmTestLedger::TfmTestLedger;
  // Messages are delivered synchronously, so the broadcast's progress window is still up while
  // this runs. The base class records the event first, then the top-level windows are searched for
  // a visible progress window.
  void DoMsgInfo(const TMsgInfoEvent& e) override {
    TfmTestLedger::DoMsgInfo(e);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<TfmShowProgress*>(w);
      if (!progress || !progress->isVisible()) continue;
      ++progressWindows;
      maximum = progress->Maximum();
      looksEmpty = testsupport::LooksEmpty(*progress->jdt);
    }
  }
  int progressWindows = 0;
  // Starts at -1 because 0 is the expected result; a watcher that never saw the progress window
  // would otherwise pass.
  int maximum = -1;
  bool looksEmpty = false;
};

TEST_F(ModuleFormsTest, ABroadcastToOneWindowShowsAnEmptyGauge) {
  RegisterModuleFormClass("TfmGaugeWatcher", [](QWidget* owner) { return new TfmGaugeWatcher(owner); });
  auto* only = static_cast<TfmGaugeWatcher*>(OpenModuleForm("计量", "TfmGaugeWatcher", "", 7, 0, 0, 0, 0, ""));
  ASSERT_NE(only, nullptr);
  // One registered row makes the maximum 1 - 1 = 0. A Qt progress bar whose minimum and maximum
  // are both 0 shows a busy animation, hence the look at the drawn gauge as well as at the number.
  SendMsgToModuleForms(1133, 0, "");
  ASSERT_EQ(only->infos.size(), 1u);
  EXPECT_EQ(only->progressWindows, 1);
  EXPECT_EQ(only->maximum, 0);  // rows - 1
  EXPECT_TRUE(only->looksEmpty) << "no busy animation";
}

// A receiver that fails on every notification.
class TfmFailingLedger : public TfmTestLedger {
 public:
  using TfmTestLedger::TfmTestLedger;
  // Throws without calling the base class, so this window records nothing.
  void DoMsgInfo(const TMsgInfoEvent&) override { throw std::runtime_error("刷新失败"); }
};

TEST_F(ModuleFormsTest, AFailingReceiverReachesTheCallerWithTheRegistryAndMainWindowRestored) {
  QWidget main;
  main.show();
  // Declared after main, so the scope ends while the window it points to still exists.
  MainFormScope scope(&main, 0);
  RegisterModuleFormClass("TfmFailingLedger", [](QWidget* owner) { return new TfmFailingLedger(owner); });
  auto* first = static_cast<TfmTestLedger*>(OpenModuleForm("计量", "TfmTestLedger", "", 7, 0, 0, 0, 0, ""));
  OpenModuleForm("进度", "TfmFailingLedger", "", 8, 0, 0, 0, 0, "");
  auto* third = static_cast<TfmTestLedger*>(OpenModuleForm("结算", "TfmTestLedger", "", 9, 0, 0, 0, 0, ""));
  ASSERT_TRUE(first && third);
  // The failing window is in the row of type 8. Starting from 9 tells a restored position from one
  // left where the exception struck.
  ModuleFormList().Locate("FormType", 9);

  EXPECT_THROW(SendMsgToModuleForms(1133, 0, ""), std::runtime_error);
  EXPECT_EQ(first->infos.size(), 1u);
  EXPECT_TRUE(third->infos.empty());  // the rows after the failing one are not reached
  EXPECT_EQ(ModuleFormList().FieldByName("FormType").AsInteger(), 9);
  EXPECT_TRUE(main.isEnabled());  // the progress window went
  // A disable left behind by the exception would keep views of the list from following it.
  EXPECT_FALSE(ModuleFormList().ControlsDisabled());
}

TEST_F(ModuleFormsTest, TheActivePagesWindowsAreToldToSave) {
  auto* info = static_cast<TfmTestItems*>(OpenModuleForm("基本信息", "TfmTestItems", "", 1, 0, 0, 0, 0, ""));
  ModuleWindowHandles.ProjectInfo = info->Handle();
  db::Query* q = info->qryItems;
  ASSERT_TRUE(q->Active());
  q->Edit();
  q->FieldByName("Qty").SetAsFloat(77);
  q->Post();

  host_.menuPage = "tsJDZF";  // another page: the project information window is left alone
  NotifyActiveModuleWindow();
  // Post has changed only the window's own rows: the database still holds 10.5, and 77 arrives
  // with the save notice.
  EXPECT_DOUBLE_EQ(project_.Scalar("select Qty from Item where GUIDA = '{A}-C'").toDouble(), 10.5);
  host_.menuPage = "tsGCXX";
  NotifyActiveModuleWindow();
  EXPECT_DOUBLE_EQ(project_.Scalar("select Qty from Item where GUIDA = '{A}-C'").toDouble(), 77);
}

// The save notice goes to every registered window of the active page, however many ledgers the
// page shows and whatever handles the main window keeps (none, after a project was closed);
// windows of the other pages are left alone.
TEST_F(ModuleFormsTest, EveryWindowOfTheActivePageIsToldToSave) {
  std::vector<std::pair<int, TfmTestLedger*>> windows;  // FormType, window
  for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
    windows.push_back({kind, static_cast<TfmTestLedger*>(
                                 OpenModuleForm(QString("窗口%1").arg(kind), "TfmTestLedger", "", kind, 0, 0, 0, 0, ""))});
  // A second custom ledger and the contract list of the ledger page.
  windows.push_back({5, static_cast<TfmTestLedger*>(OpenModuleForm("变更台账", "TfmTestLedger", "台账管理", 5, 3, 1, 2, 0, "{L2}"))});
  windows.push_back({3, static_cast<TfmTestLedger*>(OpenModuleForm("合同台账", "TfmTestLedger", "台账管理", 3, 1, 0, 0, 0, ""))});
  // Maps a menu page to the form types that must be told. On tsJLGL and tsBBZX nobody is told,
  // although windows of kinds 7 and 10 are open.
  const struct {
    const char* page;
    QList<int> kinds;
  } cases[] = {{"tsGCXX", {1, 2}}, {"tsTZGL_New", {3, 4, 5, 6}}, {"tsJLGL", {}}, {"tsJDZF", {8}},
               {"tsJGJS", {9}},    {"tsBBZX", {}},              {"tsZLGL", {11}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    for (auto& [kind, window] : windows) window->messages.clear();
    // With all slots at zero the windows can be found only through the registry.
    ModuleWindowHandles = {};
    host_.menuPage = c.page;
    NotifyActiveModuleWindow();
    // An exact count of 1 also catches a window told twice, and both windows of kind 5 and of kind
    // 3 must each get their own notice.
    for (auto& [kind, window] : windows)
      EXPECT_EQ(std::count(window->messages.begin(), window->messages.end(), WM_SAVEPENDING), c.kinds.contains(kind) ? 1 : 0)
          << window->objectName().toStdString() << " of kind " << kind;
  }
}

// Opened, or shown again after the main window let go of its handles (a project closed and the
// next one shown), a fixed module window is in its handle slot.
TEST_F(ModuleFormsTest, AWindowOpenedOrShownAgainIsInItsHandleSlot) {
  // Pairs each class name with a pointer to its slot. TfmContract and TfmContractTai share form
  // type 3 but have different slots, so the form type alone cannot choose the slot.
  const struct {
    const char* className;
    int formType;
    sys::WindowHandle TModuleWindowHandles::*slot;
  } cases[] = {{"TfmProjectInfo", 1, &TModuleWindowHandles::ProjectInfo},
               {"TfmProjectSet", 2, &TModuleWindowHandles::ProjectSet},
               {"TfmContract", 3, &TModuleWindowHandles::Contract},
               {"TfmContractTai", 3, &TModuleWindowHandles::ContractTai},
               {"TfmContractQZ", 4, &TModuleWindowHandles::ContractQZ},
               {"TfmContractWLHJ", 6, &TModuleWindowHandles::ContractWLHJ},
               {"TfmMeterage", 7, &TModuleWindowHandles::Meterage},
               {"TfmProgreMain", 8, &TModuleWindowHandles::ProgreMain},
               {"TfmWorkMain", 9, &TModuleWindowHandles::WorkMain},
               {"TfmReportMain", 10, &TModuleWindowHandles::ReportMain},
               {"TfmDataMgMain", 11, &TModuleWindowHandles::DataMgMain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    RegisterModuleFormClass(c.className, [](QWidget* owner) { return new TfmTestLedger(owner); });
    ModuleWindowHandles = {};
    TfmBaseForm* form = OpenModuleForm("页", c.className, "", c.formType, 0, 0, 0, 0, "");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ModuleWindowHandles.*c.slot, form->Handle());
    // Empties the slots while the window stays open; the next call finds the existing window and
    // must fill its slot again.
    ModuleWindowHandles = {};
    EXPECT_EQ(OpenModuleForm("页", c.className, "", c.formType, 0, 0, 0, 0, ""), form);
    EXPECT_EQ(ModuleWindowHandles.*c.slot, form->Handle()) << "shown again";
  }
  // The registry's windows go back into their slots at once, such as those no page opens.
  ModuleWindowHandles = {};
  // Refills the slots from the registry without opening anything. The windows from the loop are
  // still registered, so no slot in the table may stay 0.
  KeepModuleWindowHandles();
  for (const auto& c : cases) EXPECT_NE(ModuleWindowHandles.*c.slot, 0u) << c.className;
}

TEST_F(ModuleFormsTest, AnnexWindowsAreRegisteredUnderTheirOwner) {
  RegisterAnnexForm("TfmContractFJ", "Fm_9", "Fm_1", 9, 42, 43);
  db::MemTable& list = ModuleFormList();
  // The key begins with the owner's name Fm_1, not the annex window's own Fm_9, and ends in a
  // single backslash.
  ASSERT_TRUE(list.Locate("FormNameA", QString("Fm_1系统文件夹\\")));
  EXPECT_EQ(list.FieldByName("TreeHandle").AsInteger(), 43);
  EXPECT_EQ(list.FieldByName("Index").AsInteger(), 9);
}

}  // namespace
