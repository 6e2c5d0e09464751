// Every command of the settlement window and of its data-sheet view, clicked as a user clicks it,
// on contract c1 and its bill: each must show something, write something or change what the
// window shows.
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/shell/uFrameDictionaries.h"
#include "tests/app/settlement/SheetViewProject.h"
#include "tests/support/CommandSweep.h"
#include "tests/support/SweepOfWindow.h"
#include "tests/support/FindBarText.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

namespace settle_test {
namespace {

using testsupport::CommandSweep;
using testsupport::SweptCommand;

// A node of the contract a user opens; on the bill and labour nodes a unit work of their trees.
struct TStart {
  const char* page;
  int kind;
};

// The data-sheet view made as the settlement window makes it, owned by it.
class SettlementCommands : public SheetViewProject, public ::testing::WithParamInterface<TStart> {
 protected:
  SettlementCommands() : SheetViewProject(false, true) {}
  // No frame kept from an earlier test's project, no window of an earlier test left shown (the
  // sweep counts a window it did not see before as what a command did).
  void SetUp() override {
    ReleaseProjectFrames();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) top->hide();
    SheetViewProject::SetUp();
  }
  void TearDown() override {
    SheetViewProject::TearDown();
    ReleaseProjectFrames();
  }
  // The material node above its classes shows only its summary, in front already.
  static void SkipSummaryPage(CommandSweep& sweep) {
    sweep.Skip("btnCLFHZ", "the only page of a summary node, shown");
  }
  // The ledger sheets of the sample have no rows: nothing to find there.
  static void SkipFindWithoutText(CommandSweep& sweep, bool typed) {
    if (typed) return;
    for (const char* find : {"BarBtnBeginFind", "BarBtnStopFind"}) sweep.Skip(find, "the sheet shows no text to find");
  }
};

TEST_P(SettlementCommands, TheSettlementWindow) {
  const TStart start = GetParam();
  TfmFinishWorkMain& w = Window();
  w.resize(2600, 800);
  auto sweep = testsupport::SweepWithMessages(w, dmData().ConJS.Handle());
  sweep->Skip("lblShowLevel", "the caption of the level buttons");
  SkipSummaryPage(*sweep);
  // "定" reveals the quota rows, which the sample bill has none of.
  ASSERT_EQ(Count("Select Count(*) From CJZDWFBFX Where ProID = 2"), 0);
  sweep->Skip("btnD", "the sample bill has no quota rows to reveal");
  sweep->beforeEach = [&] {
    Open(Node("c1", start.kind));
    // The unit work's itemised works, whichever sheet a command before put in front.
    if (start.kind == settlement::nkBill) {
      ChooseBillRow("c1U1");
      w.btnJSFBFX->click();
    }
    if (start.kind == settlement::nkLabour) ChooseLabourRow("c1U1");
    SkipFindWithoutText(*sweep, testsupport::TypeTextToFind(*w.FFind, w.FindBar));
  };
  auto outcomes = sweep->Run();
  testsupport::AgainIfOffered(*sweep, outcomes, "BarBtnStopFind", [&] { w.FindBar.find->trigger(); });
  // A ledger summary takes entries of the contract's ledger: the chooser shows.
  for (const SweptCommand& outcome : outcomes)
    if (outcome.name == QLatin1String("actJGJSSelQZ"))
      EXPECT_TRUE(outcome.evidence.join(u' ').contains(QLatin1String("TfmSelQZ"))) << outcome.Line().toStdString();
  // The sheet and the notes a command shows are shown already: each from another one.
  testsupport::AgainIfOffered(*sweep, outcomes, "btnJSFBFX", [&] { w.btnJSCSXM->click(); });
  testsupport::AgainIfOffered(*sweep, outcomes, "MlSkinButton1_0", [&] { w.findChild<QToolButton*>("MlSkinButton1_1")->click(); });
  testsupport::ExpectNoIdle(*sweep, outcomes);
}

TEST_P(SettlementCommands, TheDataSheetView) {
  const TStart start = GetParam();
  TfmFinishWorkMainA& w = View();
  w.resize(2600, 800);
  auto sweep = testsupport::SweepWithMessages(w, dmData().ConJS.Handle());
  sweep->Skip("lblShowLevel", "the caption of the level buttons");
  SkipSummaryPage(*sweep);
  sweep->beforeEach = [&] {
    OpenNav(Node("c1", start.kind));
    if (start.kind == settlement::nkBill) {
      ChooseBill("c1U1");
      w.btnJSFBFX->click();
    }
    if (start.kind == settlement::nkLabour) ChooseLabour("c1U1");
    SkipFindWithoutText(*sweep, testsupport::TypeTextToFind(*w.FFind, w.FindBar));
  };
  // A colour is the current row's, shown once the row is left: what the rows hold tells.
  sweep->extraState = [&w] {
    QByteArray colours;
    if (auto* bill = w.findChild<widgets::TreeList*>("gdList"); bill && bill->DataSet() && bill->DataSet()->Active())
      for (int row = 0; row < bill->DataSet()->RecordCount(); ++row)
        colours += bill->DataSet()->RowValue(row, bill->DataSet()->FieldIndex("gdBkColor")).toString().toUtf8() + ',';
    return colours;
  };
  auto outcomes = sweep->Run();
  testsupport::AgainIfOffered(*sweep, outcomes, "BarBtnStopFind", [&] { w.FindBar.find->trigger(); });
  testsupport::AgainIfOffered(*sweep, outcomes, "btnJSFBFX", [&] { w.findChild<QToolButton*>("btnJSCSXM")->click(); });
  testsupport::AgainIfOffered(*sweep, outcomes, "btnXMTZ", [&] { w.findChild<QToolButton*>("btnGCLJSS")->click(); });
  // The other costs of the sample are none: one added is there to delete.
  testsupport::AgainIfOffered(*sweep, outcomes, "actTZ_QT_Del", [&] { w.findChild<QAction*>("actTZ_QT_Add")->trigger(); });
  testsupport::ExpectNoIdle(*sweep, outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SettlementCommands,
    ::testing::Values(TStart{"root", settlement::nkRoot}, TStart{"description", settlement::nkDescription},
                      TStart{"feeDetails", settlement::nkFeeDetails}, TStart{"bill", settlement::nkBill},
                      TStart{"labour", settlement::nkLabour}, TStart{"material", settlement::nkMaterial},
                      TStart{"visas", settlement::nkVisas}, TStart{"changes", settlement::nkChanges},
                      TStart{"claims", settlement::nkClaims}, TStart{"others", settlement::nkOthers}),
    [](const ::testing::TestParamInfo<TStart>& info) { return std::string(info.param.page); });

}  // namespace
}  // namespace settle_test
