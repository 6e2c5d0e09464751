// The page "竣工结算": opened by the main window through the module registry, it docks the
// settlement window, gives out its handle, passes the notifications and commands on and closes it.
#include "app/settlement/uWorkMain.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/settlement/SettleTestProject.h"
#include "tests/support/ModulePageHost.h"

#include <QFrame>

namespace settle_test {
namespace {

using namespace settlement;

// The main window's side: a tab page per module window, on the settlement page.
class Tabs : public testsupport::ModulePageHost {
 public:
  Tabs() : ModulePageHost(QStringLiteral("tsJGJS"), 5, QSize(1024, 700)) {}
};

class WorkAreaTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    savedHandles_ = ModuleWindowHandles;
    ModuleWindowHandles = TModuleWindowHandles{};
  }
  void TearDown() override {
    SetModuleFormHost(nullptr);
    ModuleWindowHandles = savedHandles_;
    SettleProject::TearDown();
  }

 private:
  TModuleWindowHandles savedHandles_;
};

TEST_F(WorkAreaTest, ThePageOpensTheSettlementWindowDockedAndClosesItWithItself) {
  RegisterSettlementForms();
  ASSERT_TRUE(IsModuleFormClassRegistered("TfmWorkMain"));
  Tabs host;
  SetModuleFormHost(&host);
  host.tabs.show();
  auto* area = dynamic_cast<TfmWorkMain*>(OpenModuleForm("竣工结算", "TfmWorkMain", "竣工结算", 9, 0, 0, 0, 0, QString()));
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->pnlLeft->isHidden());
  EXPECT_FALSE(area->SplitterVisible());
  TfmFinishWorkMain* w = area->FinishWorkMain();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FinishWorkMainWindow(), w);
  EXPECT_EQ(w->WorkArea, area);
  EXPECT_EQ(w->parentWidget(), area->pnlMain);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ModuleWindowHandles.FinishWorkMain, w->Handle());
  EXPECT_EQ(w->FolderText, "竣工结算");
  EXPECT_EQ(w->PageControlMain->ActivePage(), w->tsBZSM) << "the first node shown";

  // Notifications and the contract chooser's notice reach the settlement window.
  Exec("Update FinishWork_Tree Set IsShow = 0");
  SendMsg(area->Handle(), WM_CONTRACTSCHOSEN_JGJS);
  EXPECT_EQ(w->qryTreeNavBar->RecordCount(), 0);
  Exec("Update FinishWork_Tree Set IsShow = 1");
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = MSG_CONTRACTSCHANGED;
  SendMsgInfo(area->Handle(), WM_MSGINFO, event);
  EXPECT_EQ(w->qryTreeNavBar->RecordCount(), 10);
  area->ModuleShown();
  EXPECT_EQ(area->FinishWorkMain(), w) << "one window only";

  area->close();
  EXPECT_FALSE(w->isVisible());
  delete area;
  EXPECT_EQ(ModuleWindowHandles.FinishWorkMain, sys::WindowHandle(0));
  EXPECT_EQ(FinishWorkMainWindow(), nullptr);
}

// Closing a project lets go of the module windows' handles; the page shown again for the next
// project makes its settlement window the target of the module's commands and saves again.
TEST_F(WorkAreaTest, ThePageShownAgainMakesItsWindowTheTargetAgain) {
  RegisterSettlementForms();
  CreateModuleFormList();
  Tabs host;
  SetModuleFormHost(&host);
  host.tabs.show();
  auto* area = dynamic_cast<TfmWorkMain*>(OpenModuleForm("竣工结算", "TfmWorkMain", "竣工结算", 9, 0, 0, 0, 0, QString()));
  ASSERT_NE(area, nullptr);
  TfmFinishWorkMain* w = area->FinishWorkMain();
  ASSERT_NE(w, nullptr);

  ModuleWindowHandles = {};
  EXPECT_EQ(OpenModuleForm("竣工结算", "TfmWorkMain", "竣工结算", 9, 0, 0, 0, 0, QString()), area);
  EXPECT_EQ(area->FinishWorkMain(), w) << "the same window, not a second one";
  EXPECT_EQ(ModuleWindowHandles.WorkMain, area->Handle());
  EXPECT_EQ(ModuleWindowHandles.FinishWorkMain, w->Handle());
  CreateModuleFormList();
}

}  // namespace
}  // namespace settle_test
