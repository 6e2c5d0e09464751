// The module page and the progress-payment window offscreen: docking, the pages a node opens, a
// closed period read-only, adding and deleting periods through the window with the dialogs
// answered, the contract choice, and the display commands.
#include "app/contract/uImportYSHT.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgreMain.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uFieldMemo.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreTestProject.h"
#include "tests/support/ModulePageHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

namespace progress_test {
namespace {

using namespace progress;

// Fixture for the window tests. Each test starts from the base project plus the contract c1, of
// which the tests use period 1 as the closed one and period 2 as the open one. SetUp makes no
// window: Show does, so a test can change the tables before the window first reads them. Click
// then moves through the navigation, Page tells where it led, and the base's shown_ and answer_
// hold the messages raised and the reply given to questions.
class WindowTest : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    AddMonthlyContract(2);
  }
  void TearDown() override {
    // The window works on the project's tables, so it is destroyed while the project still exists.
    window.reset();
    ProgreAppProject::TearDown();
  }
  // A second call replaces the window, and references from the first call then dangle. The new
  // window is built before the assignment destroys the old one, so a test that needs the old one
  // gone first resets it itself.
  TfmProgressPayment& Show() {
    window = std::make_unique<TfmProgressPayment>();
    window->resize(1024, 600);
    window->show();
    return *window;
  }
  // The navigation node clicked.
  void Click(const QString& node) {
    // Locate only moves the cursor; OpenNavNode opens the row under it. A failed ASSERT leaves
    // this helper but not the test calling it.
    ASSERT_TRUE(window->Sheets().qryTreeNavBar->Locate("GUIDA", node)) << node.toStdString();
    window->OpenNavNode();
  }
  // Two of the main pages hold a page control of their own, so the search goes one level down and
  // tests can compare with the inner page directly. The tabs of pcHTN are not followed; tests ask
  // that control itself.
  QWidget* Page() const {
    QWidget* page = window->PageControlMain->ActivePage();
    if (page == window->tsTwo) return window->PageControlChild->ActivePage();
    if (page == window->cxTabSheet1) return window->PageControlGCXM->ActivePage();
    return page;
  }
  // One enabled action is enough for the bar to count as on, and a bar without actions counts as
  // off.
  static bool BarEnabled(TfmProgressPayment& w, QToolBar* bar) {
    for (QAction* a : w.BarManager1->ItemsOfCategory(w.BarManager1->BarTag(bar)))
      if (a->isEnabled()) return true;
    return false;
  }

  // Null until Show is called.
  std::unique_ptr<TfmProgressPayment> window;
};

TEST_F(WindowTest, TheModulePageDocksTheWindowAndPassesItsCommandsOn) {
  RegisterProgressForms();
  ASSERT_TRUE(IsModuleFormClassRegistered("TfmProgreMain"));
  // Cleared first, so that a handle left from before cannot satisfy the comparison below.
  ModuleWindowHandles.ProgressPayment = 0;
  TfmProgreMain page;
  // No host tab takes part here, so the page is made a window of its own.
  page.setWindowFlags(Qt::Window);
  page.resize(900, 500);
  page.show();
  EXPECT_TRUE(page.pnlLeft->isHidden());
  EXPECT_FALSE(page.SplitterVisible());
  page.ModuleOpened();
  TfmProgressPayment* docked = page.ProgressPayment();
  ASSERT_NE(docked, nullptr);
  EXPECT_EQ(docked->parentWidget(), page.pnlMain);
  EXPECT_TRUE(docked->isVisible());
  EXPECT_EQ(ModuleWindowHandles.ProgressPayment, docked->Handle());
  EXPECT_EQ(docked->width(), page.pnlMain->width());
  // The folder is expected only when the project has an annex directory; with an empty path there
  // is nowhere to put it.
  EXPECT_TRUE(QDir(ProjectAnnexDir + "进度支付").exists() || ProjectAnnexDir.isEmpty());

  // The contract chooser's notice and the notifications reach the docked window.
  const int reads = docked->Sheets().NavigationReads();
  SendMsg(page.Handle(), WM_CONTRACTSCHOSEN_JDZF);
  EXPECT_EQ(docked->Sheets().NavigationReads(), reads + 1);
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = MSG_CONTRACTSCHANGED;
  SendMsgInfo(page.Handle(), WM_MSGINFO, event);
  EXPECT_EQ(docked->Sheets().NavigationReads(), reads + 2);
  // Opening the module a second time must return the window already docked, hence the pointer
  // comparison.
  page.ModuleOpened();
  EXPECT_EQ(page.ProgressPayment(), docked) << "one window only";
}


// Closing a project lets go of the module windows' handles; the page shown again for the next
// project makes its docked window the target of the module's commands and saves again.
TEST_F(WindowTest, ThePageShownAgainMakesItsWindowTheTargetAgain) {
  RegisterProgressForms();
  CreateModuleFormList();
  testsupport::ModulePageHost host(QStringLiteral("tsJDZF"), 3, QSize(1024, 600));
  SetModuleFormHost(&host);
  host.tabs.show();
  auto* page = dynamic_cast<TfmProgreMain*>(OpenModuleForm("进度支付", "TfmProgreMain", "进度支付", 8, 0, 0, 0, 0, QString()));
  ASSERT_NE(page, nullptr);
  TfmProgressPayment* docked = page->ProgressPayment();
  ASSERT_NE(docked, nullptr);
  EXPECT_EQ(ModuleWindowHandles.ProgressPayment, docked->Handle());

  // Clears all handles at once while page and docked window live on. The second OpenModuleForm
  // finds the existing page, so the handles must be entered on every showing and not just when the
  // page is created.
  ModuleWindowHandles = {};
  EXPECT_EQ(OpenModuleForm("进度支付", "TfmProgreMain", "进度支付", 8, 0, 0, 0, 0, QString()), page);
  EXPECT_EQ(page->ProgressPayment(), docked) << "the same window, not a second one";
  EXPECT_EQ(ModuleWindowHandles.ProgreMain, page->Handle());
  EXPECT_EQ(ModuleWindowHandles.ProgressPayment, docked->Handle());
  // The host is a local object, so the global pointer to it is taken back before it goes out of
  // scope. The form list is then made anew, as at the start of the test.
  SetModuleFormHost(nullptr);
  CreateModuleFormList();
}

// Walks one window through the open period, the closed one and the project-level pages in turn, so
// each step also checks that the state of the page before does not linger.
TEST_F(WindowTest, NodesOpenTheirPagesAndAClosedPeriodIsReadOnly) {
  TfmProgressPayment& w = Show();
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.TbstDefault) << "nothing remembered: the first row, not opened";
  Click(PeriodNode("c1", 2));
  EXPECT_EQ(Page(), w.tsXXJD);
  EXPECT_EQ(w.edtJLMC->text(), "第2期");
  EXPECT_EQ(w.edtJLDateB->text(), "2024-02-01");
  EXPECT_TRUE(w.plXXJDBJ->isEnabled());

  // The open period: editable sheets, the in-contract commands on, a unit work loaded.
  Click(PageNode("c1", 2, 1));
  EXPECT_EQ(Page(), w.tsHTN);
  EXPECT_TRUE(w.gdHTNFBFX->Options().editing);
  // CJZLeve 3 marks a unit work, and the button needs one. The tree may arrive on a row of another
  // level, so the button has to be on only if the current row is a unit work.
  EXPECT_TRUE(w.btnHTNSB->isEnabled() || w.Sheets().qryChildTreeHTN->FieldByName("CJZLeve").AsInteger() != 3);
  // GUIDC is the same for a unit in every period, so this lookup serves period 2 here and period 1
  // below; GUIDA differs from period to period.
  ASSERT_TRUE(w.Sheets().qryChildTreeHTN->Locate("GUIDC", "c1U1"));
  w.ChildTreeViewAClick();
  EXPECT_TRUE(w.btnHTNSB->isEnabled());
  EXPECT_TRUE(w.Sheets().qryHTNFBFX->Active());
  EXPECT_TRUE(w.btnHTNFBFX->isVisible());
  EXPECT_FALSE(w.btnHTNParMoney->isVisible());

  // The closed period: read-only, its figure commands do nothing.
  Click(PageNode("c1", 1, 1));
  EXPECT_TRUE(w.Sheets().Closed());
  ASSERT_TRUE(w.Sheets().qryChildTreeHTN->Locate("GUIDC", "c1U1"));
  w.ChildTreeViewAClick();
  EXPECT_FALSE(w.gdHTNFBFX->Options().editing);
  EXPECT_FALSE(w.btnHTNSB->isEnabled());
  EXPECT_FALSE(w.btnHTNSD->isEnabled());
  EXPECT_TRUE(w.moGCLJSS->isReadOnly());
  // Commands that only compute, export or change the display stay available in a closed period.
  EXPECT_TRUE(w.barLargeBtnGCLSum->isEnabled());
  EXPECT_TRUE(w.barLargeBtnExportXLS->isEnabled());
  EXPECT_TRUE(w.cbHideQD->isEnabled());
  shown_.clear();
  {
    widgets::DialogHook dialogs;
    // The commands are sent as messages, past the disabled buttons, so the window itself has to
    // refuse them. No dialog requested and no message shown means that each one returned silently.
    for (quint32 command : {WM_CMD_ImportSD, WM_CMD_ImportSS, WM_CMD_SelQZ, WM_CMD_TCList, WM_CMD_SelGCL,
                            WM_CMD_RGTCSetFW, WM_CMD_CLTCJZDJ, WM_CMD_CLTCCGDJ, WM_CMD_CLTCSetXS})
      SendMsg(w.Handle(), command);
    EXPECT_TRUE(dialogs.Requests().empty()) << "no file asked for";
    EXPECT_TRUE(shown_.isEmpty());
    // Unlike the commands before it, the export does open a dialog, so an answer is queued for it.
    // The request count runs from the creation of the hook, so 1 also confirms that the loop added
    // none.
    dialogs.Push(widgets::DialogAnswer::Reject());
    SendMsg(w.Handle(), WM_CMD_ExportSD);
    EXPECT_EQ(dialogs.Requests().size(), 1u) << "exports only read";
  }
  EXPECT_FALSE(w.NavMenuOffersPeriodCommands());

  // A project node shows the summary tab alone.
  ASSERT_TRUE(w.Sheets().qryChildTreeHTN->Locate("GUIDC", "c1P"));
  w.ChildTreeViewAClick();
  EXPECT_EQ(w.pcHTN->ActivePage(), w.tsHTNParMoney);
  EXPECT_FALSE(w.btnHTNFBFX->isVisible());
  EXPECT_EQ(w.Sheets().qryHTNParMoney->RecordCount(), 4);

  // The project-level pages.
  Click(Scalar("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 1 And GUIDE = 'c1'").toString());
  EXPECT_EQ(Page(), w.cxTabSheet4);
  EXPECT_EQ(w.Sheets().qryJDFYHZ->RecordCount(), 2);
  EXPECT_FALSE(w.NavMenuOffersPeriodCommands());
  Click(PageNode("c1", 2, 5));
  EXPECT_EQ(Page(), w.tsBQFYHZ);
  EXPECT_FALSE(w.cbFYHZMode->isEnabled()) << "only the first period chooses";
  EXPECT_TRUE(w.NavMenuOffersPeriodCommands());

  // Reopening returns to the node opened last.
  window.reset();
  TfmProgressPayment& again = Show();
  EXPECT_EQ(again.Sheets().NavRow().GUIDA, PageNode("c1", 2, 5));
  EXPECT_EQ(Page(), again.tsBQFYHZ);
}

TEST_F(WindowTest, WithoutAChosenContractThePageIsEmptyAndTheCommandsOff) {
  // Runs before Show, so the window finds no contract chosen from its very first reading.
  Exec("Update ProgreTree Set IsShow = 0");
  TfmProgressPayment& w = Show();
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.TbstDefault);
  for (QToolBar* bar : {w.barHTN, w.barHTW, w.barRGTC, w.barCLTC, w.barBQFYHZ, w.barShow})
    EXPECT_FALSE(BarEnabled(w, bar)) << bar->objectName().toStdString();
}

TEST_F(WindowTest, AddingAPeriodFromTheAddRow) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 1));
  // Taken before the add row is opened, as the measure for the cancelled attempt.
  const int rows = Count("Select Count(*) From ProgreTree");
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Reject());
    Click(AddRow("c1"));
    EXPECT_EQ(Count("Select Count(*) From ProgreTree"), rows) << "cancelled: nothing";
    EXPECT_EQ(w.Sheets().NavRow().GUIDA, PageNode("c1", 2, 1)) << "back on the node shown before";
  }
  // The hook of the cancelled attempt ended with its block, so this one starts with an empty queue
  // of answers.
  widgets::DialogHook hook;
  QString proposed;
  // The callback runs on the live dialog and its return value becomes the dialog's result. The
  // cast relies on the add row opening a TfmProgreAdd.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& add = static_cast<TfmProgreAdd&>(d);
    proposed = add.EdtStart->Text();
    add.btnOK->click();  // no name yet: stays open
    add.edtName->setText("第3期");
    add.btnOK->click();
    return add.result();
  }));
  Click(AddRow("c1"));
  // The proposed start follows the last period: period 2 starts on 2024-02-01, so period 3 is
  // offered 2024-03-01.
  EXPECT_EQ(proposed, "2024-03-01");
  EXPECT_EQ(shown_, QStringList{"进度名称不能为空，请修改"});
  const QString third = PeriodNode("c1", 3);
  ASSERT_FALSE(third.isEmpty());
  EXPECT_EQ(w.Sheets().NavRow().GUIDA, third);
  EXPECT_EQ(Page(), w.tsXXJD);
  EXPECT_EQ(w.edtJLMC->text(), "第3期");
  // The new period must have item rows of its own in the contract's item table, not just a node in
  // the navigation.
  EXPECT_GT(Count(QString("Select Count(*) From %1 Where Period = 3").arg(QuotedItemTable("c1"))), 0);
}

TEST_F(WindowTest, AFailedAdditionLeavesNoPhantomPeriodAndShowsItsFirstError) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 2));
  // A write refused inside the addition, and a disk that fills up. A name too long for the space
  // left makes the disk full on the period's own row, a single-row insert, after which SQLite ends
  // the transaction itself: the message is still the disk's, not a failed rollback's.
  const struct {
    const char* what;
    std::function<void()> fail;
    const char* undo;
    // In the full-disk case this is 3000 characters of three UTF-8 bytes each, about 9000 bytes
    // for a single row.
    QString name;
    const char* shown;
  } cases[] = {
      {"a refused write",
       [] { Exec("Create Trigger fail_fees Before Insert On ProgreHTNFYHZ Begin Select Raise(Abort, 'disk full'); End"); },
       "Drop Trigger fail_fees", "第3期", "disk full"},
      {"a full disk",
       [] {
         // No free page left and none to add.
         Exec("Vacuum");
         // The size is read after Vacuum has dropped the free pages and then becomes the limit.
         // Read before it, the limit would leave as much room as Vacuum had just freed.
         Exec(QString("PRAGMA max_page_count = %1").arg(Count("PRAGMA page_count")));
       },
       "PRAGMA max_page_count = 1073741823", QString(3000, QChar(u'期')), "database or disk is full"},
  };
  for (const auto& c : cases) {
    // Taken per case, since the navigation must be the same after the failed addition as before
    // it.
    const int navRows = w.Sheets().qryTreeNavBar->RecordCount();
    c.fail();
    shown_.clear();
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&c](QDialog& d) {
      auto& add = static_cast<TfmProgreAdd&>(d);
      add.edtName->setText(c.name);
      add.btnOK->click();
      return add.result();
    }));
    Click(AddRow("c1"));
    // Lifted before the first check, so that a failing ASSERT does not leave the project refusing
    // writes while it is torn down.
    Exec(c.undo);
    ASSERT_EQ(shown_.size(), 1) << c.what;
    EXPECT_TRUE(shown_[0].contains(c.shown)) << c.what << ": " << shown_[0].toStdString();
    EXPECT_FALSE(shown_[0].contains("rollback")) << c.what;
    EXPECT_EQ(w.Sheets().qryTreeNavBar->RecordCount(), navRows) << c.what;
    EXPECT_TRUE(PeriodNode("c1", 3).isEmpty()) << c.what;
    EXPECT_EQ(w.Sheets().NavRow().GUIDA, PageNode("c1", 2, 2)) << c.what;
    // The add row must still be there so that the user can try again.
    EXPECT_FALSE(AddRow("c1").isEmpty()) << c.what;
    // Neither the project's transaction nor the connection's may stay open. It matters to the next
    // case as well, since SQLite does not run Vacuum inside a transaction.
    EXPECT_FALSE(ProjectTransactionActive()) << c.what;
    EXPECT_FALSE(dmData().ConJS.InTransaction()) << c.what;
  }
}

// The image progress of a period is one row of ProgreBZSM, keyed by its page node in GUIDB.
// Leaving the page, coming back and saving must all end in that same row.
TEST_F(WindowTest, GoingFromOnePeriodsImageProgressToAnothersStoresEachRowOnce) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 0));
  EXPECT_EQ(w.edtJLMC->text(), "第2期");
  Click(PageNode("c1", 1, 0));
  Click(PageNode("c1", 2, 0));
  ASSERT_TRUE(w.SaveDataLists());
  // Leaves period 2 once more after its row has been saved, so that another store has to recognise
  // the row as present and not insert it again.
  Click(PageNode("c1", 1, 0));
  EXPECT_EQ(Scalar("Select Count(*) From ProgreBZSM Where GUIDB = :k", {{"k", PageNode("c1", 2, 0)}}).toInt(), 1);
}

TEST_F(WindowTest, AnImageProgressRowOfASaveThatFailedGoesInWithTheNextSave) {
  // The whole save goes back: for an item row still held from the in-contract page, or for the row itself.
  const QString items = progress::QuotedItemTable("c1");
  // The first trigger stops the save at the item row, the second at the image-progress row, so the
  // failure is tried on either side of the same save.
  const QString triggers[] = {
      QString("Create Trigger fail_write Before Update On %1 Begin Select Raise(Abort, 'disk full'); End").arg(items),
      "Create Trigger fail_write Before Insert On ProgreBZSM Begin Select Raise(Abort, 'disk full'); End"};
  const QString stored = "Select Count(*) From ProgreBZSM Where GUIDB = :k";
  for (const QString& trigger : triggers) {
    SCOPED_TRACE(trigger.toStdString());
    // Every round builds a new window, so nothing held by the round before can help this one.
    TfmProgressPayment& w = Show();
    Click(PageNode("c1", 2, 1));
    ASSERT_TRUE(w.Sheets().qryChildTreeHTN->Locate("GUIDA", UnitNode("c1", 2, "c1U1")));
    w.ChildTreeViewAClick();
    // Without the stored row the next save has to insert one, which is what the second trigger
    // waits for. It happens before the image-progress node is opened, so the window finds nothing
    // stored.
    Exec("Delete From ProgreBZSM");
    Click(PageNode("c1", 2, 0));
    // The items of the unit opened before stay loaded after leaving the in-contract page, so an
    // edit to them is still pending here.
    db::Query& held = *w.Sheets().qryHTNFBFX;
    ASSERT_TRUE(held.Active() && !held.IsEmpty());
    held.Edit();
    held.FieldByName("Remarks").SetAsString("写不进去");
    held.Post();
    // Created after Post, which only changes the held row; the table is written by SaveDataLists,
    // and there the trigger strikes.
    Exec(trigger);
    shown_.clear();
    EXPECT_FALSE(w.SaveDataLists());
    EXPECT_EQ(shown_.size(), 1) << shown_.join(" | ").toStdString();
    ASSERT_EQ(Scalar(stored, {{"k", PageNode("c1", 2, 0)}}).toInt(), 0) << "rolled back";
    Exec("Drop Trigger fail_write");
    shown_.clear();
    // Nothing is entered again between the two saves. This one succeeds in full only if the failed
    // save left both rows marked as still to be written.
    EXPECT_TRUE(w.SaveDataLists()) << shown_.join(" | ").toStdString();
    EXPECT_EQ(Scalar(stored, {{"k", PageNode("c1", 2, 0)}}).toInt(), 1);
    EXPECT_EQ(Scalar(QString("Select Count(*) From %1 Where Remarks = '写不进去'").arg(items)).toInt(), 1);
  }
}

TEST_F(WindowTest, RenamingAPeriodWhoseImageProgressIsNotHeldRenamesItsStoredRowToo) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 0));
  // Puts period 2's row into the table first, since the test is about renaming a row that exists
  // in storage but not in the window.
  ASSERT_TRUE(w.SaveDataLists());
  const QString stored = "Select GCGK, BZYJ, QTSM From ProgreBZSM Where GUIDB = :k";
  ASSERT_EQ(Rows(stored, {{"k", PageNode("c1", 2, 0)}}).size(), 1u);
  // Period 1's image progress is the one held; period 2 is renamed from its in-contract node.
  Click(PageNode("c1", 1, 0));
  Click(PageNode("c1", 2, 1));
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
      auto& edit = static_cast<TfmProgreAdd&>(d);
      EXPECT_EQ(edit.edtName->text(), "第2期");
      edit.edtName->setText("二月进度");
      edit.EdtStart->SetText("2024-02-03");
      edit.btnOK->click();
      return edit.result();
    }));
    w.actNavBarEditPeriodExecute();
  }
  ASSERT_TRUE(shown_.isEmpty()) << shown_.join('|').toStdString();
  // GCGK carries the period's name and BZYJ its start date. Both must be changed in the table
  // directly, because the window holds period 1's row at this moment.
  const auto row = Rows(stored, {{"k", PageNode("c1", 2, 0)}});
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].value(0).toString(), "二月进度");
  EXPECT_EQ(row[0].value(1).toString(), "2024-02-03");
  // Coming back loads the stored row, so the edits show what the rename wrote.
  Click(PageNode("c1", 2, 0));
  EXPECT_EQ(w.edtJLMC->text(), "二月进度");
  EXPECT_EQ(w.edtJLDateB->text(), "2024-02-03");
}

TEST_F(WindowTest, RenamingAndDeletingTheOpenPeriod) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 0));
  ASSERT_TRUE(w.NavMenuOffersPeriodCommands());
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
      auto& edit = static_cast<TfmProgreAdd&>(d);
      EXPECT_EQ(edit.windowTitle(), "修改进度支付期数信息");
      EXPECT_EQ(edit.edtName->text(), "第2期");
      edit.edtName->setText("合同内");  // a page's caption is taken
      edit.btnOK->click();
      edit.edtName->setText("二月进度");
      edit.btnOK->click();
      return edit.result();
    }));
    w.actNavBarEditPeriodExecute();
  }
  // Exactly one message: the first click was refused with the dialog left open, and the second,
  // with a free name, was accepted.
  EXPECT_EQ(shown_, QStringList{"存在相同的期数名称，请修改"});
  // The new name has to reach the tree table, the edit on the page, the navigation's rows and,
  // with the next save, the image-progress row. If the edit kept the old text, that save would
  // write the old name back.
  EXPECT_EQ(Scalar("Select Name From ProgreTree Where GUIDA = :k", {{"k", PeriodNode("c1", 2)}}).toString(), "二月进度");
  EXPECT_EQ(w.edtJLMC->text(), "二月进度");
  ASSERT_TRUE(w.Sheets().qryTreeNavBar->Locate("GUIDA", PeriodNode("c1", 2)));
  EXPECT_EQ(w.Sheets().qryTreeNavBar->FieldByName("Name").AsString(), "二月进度");
  EXPECT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Scalar("Select GCGK From ProgreBZSM Where GUIDB = :k", {{"k", PageNode("c1", 2, 0)}}).toString(), "二月进度");

  // Deleting asks first; Cancel keeps the period.
  Click(PageNode("c1", 2, 1));
  // answer_ is the reply to the question: 3 leaves the period alone, 1 goes through with the
  // deletion.
  answer_ = 3;
  w.actNavbarDelPeriodExecute();
  EXPECT_FALSE(PeriodNode("c1", 2).isEmpty());
  shown_.clear();
  answer_ = 1;
  w.actNavbarDelPeriodExecute();
  EXPECT_EQ(shown_, QStringList{"删除后将不能恢复所删除期数，是否继续？"});
  EXPECT_TRUE(PeriodNode("c1", 2).isEmpty());
  // With its period gone, the window moves to the node of the period before it.
  EXPECT_EQ(w.Sheets().NavRow().GUIDA, PeriodNode("c1", 1));
  EXPECT_EQ(Page(), w.tsXXJD);
  EXPECT_FALSE(w.Sheets().Closed()) << "period 1 is open again";
  EXPECT_TRUE(w.NavMenuOffersPeriodCommands());
  // The next save writes nothing into the deleted period.
  EXPECT_TRUE(w.SaveDataLists());
  // Deleting marks item rows with a negative IsDel, so the count takes only rows not marked. It
  // would rise above 0 if the save wrote the sheet held from period 2 back as live rows.
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where Period = 2 And IsDel >= 0").arg(QuotedItemTable("c1"))), 0);
}

TEST_F(WindowTest, AFailedDeletionIsShownAndKeepsThePeriod) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 1));
  // Refuses the deletion mark on the fee rows, so the deletion fails at one of its own steps,
  // after the user has agreed.
  Exec("Create Trigger fail_fees Before Update Of IsDel On ProgreHTNFYHZ Begin Select Raise(Abort, 'locked'); End");
  answer_ = 1;
  w.actNavbarDelPeriodExecute();
  // The question comes first and the error second, hence shown_[1] below.
  ASSERT_EQ(shown_.size(), 2);
  EXPECT_TRUE(shown_[1].startsWith("删除进度期数")) << shown_[1].toStdString();
  EXPECT_TRUE(shown_[1].contains("locked"));
  EXPECT_FALSE(PeriodNode("c1", 2).isEmpty());
  // A deletion that succeeds opens period 1 again. Here its rows must all still be closed, so that
  // part has to be undone with the rest.
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where Period = 1 And IsEnd = 1"), 7);
  EXPECT_EQ(w.Sheets().NavRow().GUIDA, PageNode("c1", 2, 1));
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(WindowTest, TheContractChoiceKeepsOrMovesTheShownRow) {
  // The second contract is added before Show, and with a period of its own, so that it has rows to
  // show once c1 is taken away.
  AddContract("c2", 12);
  AddBill("c2");
  NewPeriod("c2", "第1期");
  Exec("Update ContractHT Set TaiType = 1, IsHTQD = 'bill.cjz'");
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 1));
  // The chooser answered: the contracts left ticked, or cancelled.
  const auto choose = [&](const QStringList& ticked, bool ok) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& chooser = static_cast<TfmImportYSHT&>(d);
      // Cancels before any row is touched. The cast makes this return an int like the one below,
      // as a lambda with a deduced return type requires.
      if (!ok) return int(QDialog::Rejected);
      db::MemTable& rows = chooser.kmtList;
      for (rows.First(); !rows.Eof(); rows.Next()) {
        rows.Edit();
        rows.FieldByName("IsSel").SetAsInteger(ticked.contains(rows.FieldByName("GUIDA").AsString()) ? 1 : 0);
        rows.Post();
      }
      chooser.btnOK->click();
      return chooser.result();
    }));
    w.actHTWJSelExecute();
  };
  ProjectModified = 0;
  choose({}, false);
  EXPECT_EQ(ProjectModified, 0) << "cancelled: not even the changed mark";
  EXPECT_EQ(w.Sheets().NavRow().GUIDA, PageNode("c1", 2, 1));

  choose({"c1", "c2"}, true);
  EXPECT_EQ(ProjectModified, 1);
  EXPECT_EQ(w.Sheets().NavRow().GUIDA, PageNode("c1", 2, 1)) << "the row shown stays";
  EXPECT_TRUE(w.Sheets().qryTreeNavBar->Locate("GUIDA", Root("c2")));
  // The check above moved the cursor to c2's root. It is put back, so that the next choice starts
  // from the row the window shows.
  ASSERT_TRUE(w.Sheets().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));

  // The open contract removed: the first row remaining, opened.
  choose({"c2"}, true);
  EXPECT_EQ(w.Sheets().NavRow().GUIDA, Root("c2"));
  EXPECT_EQ(Page(), w.cxTabSheet3);
  EXPECT_FALSE(w.Sheets().qryTreeNavBar->Locate("GUIDA", Root("c1")));

  // With no contract left there is no row to fall back on, so the window returns to its default
  // page with the commands off.
  choose({}, true);
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.TbstDefault);
  for (QToolBar* bar : {w.barHTN, w.barHTW, w.barRGTC, w.barCLTC, w.barBQFYHZ, w.barSearch, w.barShow})
    EXPECT_FALSE(BarEnabled(w, bar)) << bar->objectName().toStdString();
}

TEST_F(WindowTest, DisplayCommandsShapeTheShownSheet) {
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 2, 1));
  ASSERT_TRUE(w.Sheets().qryChildTreeHTN->Locate("GUIDC", "c1U1"));
  w.ChildTreeViewAClick();
  w.btnHTNFBFX->click();
  ASSERT_EQ(w.pcHTN->ActivePage(), w.tsHTNFBFX);
  widgets::TreeList& tree = *w.gdHTNFBFX;

  // "目": every bill item shows, with its ancestors opened; material rows stay folded.
  w.ShowSheetLevel(1, 1);
  // The 24-digit key begins with this 16-digit one, so it names a row beneath it. Level 1 opens
  // the outer row only, level 3 the inner one too, and level 0 folds the outer one again.
  EXPECT_TRUE(tree.FindNodeByKey("0000000100000001").Expanded());
  EXPECT_FALSE(tree.FindNodeByKey("000000010000000100000001").Expanded());
  w.ShowSheetLevel(1, 3);
  EXPECT_TRUE(tree.FindNodeByKey("000000010000000100000001").Expanded());
  w.ShowSheetLevel(1, 0);
  EXPECT_FALSE(tree.FindNodeByKey("0000000100000001").Expanded());
  EXPECT_FALSE(w.Sheets().ItemQueue.IsEmpty()) << "a level command's expansions are kept";

  // Row colours go into the current row as colour texts.
  ASSERT_TRUE(w.Sheets().qryHTNFBFX->Locate("GUIDC", "c1U1i1"));
  w.SetRowColor(QColor(255, 0, 0));
  EXPECT_EQ(w.Sheets().qryHTNFBFX->FieldByName("gdBkColor").AsString(), "clRed");
  w.SetRowColor(QColor(0x9B, 0xC2, 0xE6));
  // The text lists the bytes as blue, green, red: 9B C2 E6 becomes $00E6C29B. A colour with a name
  // of its own, like red above, is stored by that name.
  EXPECT_EQ(w.Sheets().qryHTNFBFX->FieldByName("gdBkColor").AsString(), "$00E6C29B");
  w.ClearRowColor();
  EXPECT_EQ(w.Sheets().qryHTNFBFX->FieldByName("gdBkColor").AsString(), "");

  // Zero rows: declared 0 and approved empty counts as zero; only the rows hidden come back.
  const QString items = QuotedItemTable("c1");
  Exec(QString("Update %1 Set SBL = 0, SDL = Null Where Period = 2").arg(items));
  // Gives one item of the open unit a declared quantity, so it must stay while its neighbour
  // c1U1i1 goes.
  Exec(QString("Update %1 Set SBL = 5 Where GUIDC = 'c1U1i2' And Period = 2").arg(items));
  // Marks a row of the other unit as hidden by hand, to see below whether showing again reaches
  // beyond the unit on screen.
  Exec(QString("Update %1 Set IsHidden = 1 Where GUIDC = 'c1U2i2' And Period = 2").arg(items));
  w.cbHideQD->click();
  // The setting is kept per page node, under the key of the page on which it was switched.
  EXPECT_TRUE(IsSysConfigOn(PageNode("c1", 2, 1), "TfmProgressPayment"));
  EXPECT_FALSE(w.Sheets().qryHTNFBFX->Locate("GUIDC", "c1U1i1"));
  EXPECT_TRUE(w.Sheets().qryHTNFBFX->Locate("GUIDC", "c1U1i2"));
  EXPECT_TRUE(w.Sheets().qryHTNFBFX->Locate("GUIDC", "c1U1d")) << "divisions are never hidden";
  EXPECT_FALSE(w.Sheets().qryHTNDJCS->Locate("GUIDC", "c1U1j1"));
  // The row is no longer zero but still carries its hidden mark. Showing again must go by the
  // mark: judged by quantity, the row would stay hidden for good.
  Exec(QString("Update %1 Set SBL = 3 Where GUIDC = 'c1U2i2' And Period = 2").arg(items));
  w.cbHideQD->click();
  EXPECT_TRUE(w.Sheets().qryHTNFBFX->Locate("GUIDC", "c1U1i1"));
  // The query selects IsHidden itself, so the 0 compared here is the mark's value and not a number
  // of rows.
  EXPECT_EQ(Count(QString("Select IsHidden From %1 Where GUIDC = 'c1U2i2' And Period = 2").arg(items)), 0);
  EXPECT_FALSE(IsSysConfigOn(PageNode("c1", 2, 1), "TfmProgressPayment"));

  // A level command off the period pages does nothing.
  Click(PageNode("c1", 2, 2));
  Click(Scalar("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 0 And GUIDE = 'c1'").toString());
  // The command must not bring the period pages to the front when a project-level page is shown.
  w.ShowSheetLevel(1, 3);
  EXPECT_FALSE(w.PageControlMain->ActivePage() == w.tsTwo);
}

}  // namespace
}  // namespace progress_test
