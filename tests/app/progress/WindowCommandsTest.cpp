// Every command of the progress-payment window and of its data-sheet view, clicked as a user
// clicks it, on a contract of two monthly periods: each must show something, write something or
// change what the window shows.
#include "app/progress/uProgressPayment.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uFrameDictionaries.h"
#include "platform/db/Query.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreTestProject.h"
#include "tests/support/CommandSweep.h"
#include "tests/support/SweepOfWindow.h"
#include "tests/support/FindBarText.h"

#include <QAction>
#include <QToolButton>

namespace progress_test {
namespace {

using testsupport::CommandSweep;
using testsupport::SweptCommand;

// A node of the contract a user opens: its own pages, and the pages of the open period.
struct TStart {
  const char* page;
  int proType, isType;
  bool labourUnit;  // the labour page on the unit work, not on the summary node
  bool afterLabourUnit = false;  // reached from there
  const char* tab = "btnHTNFBFX";  // the in-contract sheet in front
};

// Contract c1 of two periods; the second, open one has declared and approved quantities on its
// items, so that what a lock greys out shows, and an item outside the contract.
class WindowCommands : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    AddMonthlyContract(2);
    Exec("Update " + progress::QuotedItemTable("c1") + " Set SBL = 1, SDL = 1 Where Period = 2 And IsType = 1");
    Insert("ProgreHTW", {{"GUIDA", "h2"}, {"GUIDB", PageNode("c1", 2, 2)}, {"GUIDC", "e1"}, {"GUIDE", "c1"}, {"Period", 2},
                         {"Code", "QZ-1"}, {"Name", "签证1"}, {"FYMoney", 1000}, {"ProID", 1}, {"IsDel", 0}});
  }
  void TearDown() override {
    window_.reset();
    ProgreAppProject::TearDown();
  }
  static QString NodeOf(const TStart& start) {
    return Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And GUIDE = 'c1' And ProType = :t And IsType = :k And "
                  "(ProType = 1 Or Period = 2)",
                  {{"t", start.proType}, {"k", start.isType}})
        .toString();
  }
  // The unit work clicked in the labour page's tree, its adjustment sheet in front.
  static void ChooseLabourUnit(TfmProgressPayment& w) {
    for (const widgets::TreeNode& n : w.gdRGFTree->AllNodes())
      if (n.Value("GUIDC").toString() == "c1U1") {
        w.gdRGFTree->SetFocusedNode(n);
        emit w.gdRGFTree->CellClick(n, nullptr);
        w.btnRGFTCA->click();
      }
  }

  std::unique_ptr<TfmProgressPayment> window_;
};

class ProgressWindowCommands : public WindowCommands, public ::testing::WithParamInterface<TStart> {};

// The window on the node, a unit work chosen on the in-contract page; the finder has a text to
// find in the sheet shown.
TEST_P(ProgressWindowCommands, EveryCommandActs) {
  const TStart start = GetParam();
  const QString node = NodeOf(start);
  ASSERT_FALSE(node.isEmpty());
  const bool labourUnit = start.labourUnit;
  window_ = std::make_unique<TfmProgressPayment>();
  TfmProgressPayment& w = *window_;
  // Wide enough to show the declared and approved columns of the item sheet.
  w.resize(2600, 800);
  w.show();
  if (start.afterLabourUnit) {
    ASSERT_TRUE(w.Sheets().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 3)));
    w.OpenNavNode();
    ChooseLabourUnit(w);
  }
  {
    auto sweep = testsupport::SweepWithMessages(w, dmData().ConJS.Handle());
    sweep->Skip("lblShowLevel", "the caption of the level buttons");
    // A unit project above the unit works shows only its summary, in front already.
    for (const char* summary : {"btnRGFTCHZ", "btnCLTCHZ"}) sweep->Skip(summary, "the only page of a summary node, shown");
    sweep->beforeEach = [&] {
      ASSERT_TRUE(w.Sheets().qryTreeNavBar->Locate("GUIDA", node));
      w.OpenNavNode();
      // The unit work's item sheet, whichever sheet a command before put in front.
      if (w.PageControlChild->ActivePage() == w.tsHTN && w.Sheets().qryChildTreeHTN->Locate("GUIDC", "c1U1")) {
        w.ChildTreeViewAClick();
        w.findChild<QToolButton*>(start.tab)->click();
      }
      if (labourUnit) ChooseLabourUnit(w);
      testsupport::TypeTextToFind(*w.FFind, w.FindBar);
    };
    // The labour rows of the sample are of one level: no level shows other rows than another.
    if (labourUnit) {
      sweep->beforeEach();
      ASSERT_GT(w.gdRGFTCList->Count(), 0);
      for (const widgets::TreeNode& n : w.gdRGFTCList->AllNodes()) ASSERT_FALSE(n.HasChildren());
      for (const char* level : {"actNodeXiang", "actNodeMu", "actNodeDing", "actNodeAll", "actNodeShow1", "actNodeShow2",
                                "actNodeShow3", "actNodeShow4"})
        sweep->Skip(level, "the labour rows are of one level");
    }
    auto outcomes = sweep->Run();
    const auto again = [&](const char* command, const std::function<void()>& prepare) {
      testsupport::AgainIfOffered(*sweep, outcomes, command, prepare);
    };
    // "清除" clears a search that ran.
    again("BarBtnStopFind", [&] { w.FindBar.find->trigger(); });
    again("btnHTNFBFX", [&] { w.btnHTNCSXM->click(); });
    again("btnRGFTCA", [&] { w.btnRGFTCQF->click(); });
    // The levels a command shows are shown already: each from another one.
    again("actNodeMu", [&] { w.actNodeAll->trigger(); });
    again("actNodeShow2", [&] { w.actNodeShow4->trigger(); });
    // Unlocking wants locked rows.
    again("解锁申报", [&] { w.LockShownSheet(1, 1); });
    again("解锁审定", [&] { w.LockShownSheet(2, 1); });
    // The measured quantity is picked for an item.
    again("actSelGCL", [&] {
      for (const widgets::TreeNode& n : w.gdHTNFBFX->AllNodes())
        if (n.Value("IsType").toInt() == 1) w.gdHTNFBFX->SetFocusedNode(n);
    });
    testsupport::ExpectNoIdle(*sweep, outcomes);
  }
}

const auto kStarts = ::testing::Values(TStart{"notes", 1, 0, false}, TStart{"payments", 1, 1, false},
                                           TStart{"period", 2, -1, false}, TStart{"image", 2, 0, false},
                                           TStart{"inContract", 2, 1, false}, TStart{"outside", 2, 2, false},
                                           TStart{"labour", 2, 3, false}, TStart{"labourUnit", 2, 3, true},
                                           TStart{"material", 2, 4, false},
                                           TStart{"materialAfterLabourUnit", 2, 4, false, true}, TStart{"periodFees", 2, 5, false});
std::string StartName(const ::testing::TestParamInfo<TStart>& info) { return info.param.page; }
INSTANTIATE_TEST_SUITE_P(Pages, ProgressWindowCommands, kStarts, StartName);

// The data-sheet view, on its own, on the same nodes; its pages are frames kept between openings.
class SheetViewCommands : public WindowCommands, public ::testing::WithParamInterface<TStart> {
 protected:
  void SetUp() override {
    ReleaseProjectFrames();
    WindowCommands::SetUp();
  }
  void TearDown() override {
    view_.reset();
    ReleaseProjectFrames();
    WindowCommands::TearDown();
  }
  std::unique_ptr<TfmProgressPaymentA> view_;
};

TEST_P(SheetViewCommands, EveryCommandActs) {
  const TStart start = GetParam();
  const QString node = NodeOf(start);
  ASSERT_FALSE(node.isEmpty());
  view_ = std::make_unique<TfmProgressPaymentA>();
  TfmProgressPaymentA& w = *view_;
  w.resize(2600, 800);
  w.show();
  const auto open = [&w, tab_ = start.tab](const QString& row, bool labourUnit) {
    ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", row));
    w.NavigateToNavRow();
    // The unit work's item sheet, whichever sheet a command before put in front.
    if (w.qryChildTreeHTN->Active() && w.gdHTNTree->isVisible() && w.qryChildTreeHTN->Locate("GUIDC", "c1U1")) {
      w.ChildTreeViewAClick();
      if (auto* tab = w.findChild<QToolButton*>(tab_)) tab->click();
    }
    if (labourUnit && w.qryChildTreeTC->Locate("GUIDC", "c1U1")) w.tvRGFTCClick();
  };
  if (start.afterLabourUnit) open(PageNode("c1", 2, 3), true);
  auto sweep = testsupport::SweepWithMessages(w, dmData().ConJS.Handle());
  sweep->Skip("lblShowLevel", "the caption of the level buttons");
  for (const char* summary : {"btnRGFTCHZ", "btnCLTCHZ"}) sweep->Skip(summary, "the only page of a summary node, shown");
  sweep->beforeEach = [&] {
    open(node, start.labourUnit);
    testsupport::TypeTextToFind(*w.FFind, w.FindBar);
  };
  auto outcomes = sweep->Run();
  testsupport::AgainIfOffered(*sweep, outcomes, "BarBtnStopFind", [&] { w.FindBar.find->trigger(); });
  testsupport::AgainIfOffered(*sweep, outcomes, "btnHTNFBFX", [&] { w.btnHTNCSXM->click(); });
  // The item sheet's notes show the item's features first.
  testsupport::AgainIfOffered(*sweep, outcomes, "btnXMTZ", [&] { w.findChild<QToolButton*>("btnGCLJSS")->click(); });
  testsupport::AgainIfOffered(*sweep, outcomes, "actShowLevel4", [&] { w.btnDing->trigger(); });
  testsupport::ExpectNoIdle(*sweep, outcomes);
}

INSTANTIATE_TEST_SUITE_P(Pages, SheetViewCommands, kStarts, StartName);

}  // namespace
}  // namespace progress_test
