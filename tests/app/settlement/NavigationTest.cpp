// Navigation of the settlement window: the pages and groups of each node kind, the saves of the
// page left behind, the summaries of projects and single projects, the sub-pages, the node shown at
// the start and the choice of contracts.
#include "app/contract/uImportYSHT.h"
#include "app/settlement/uWorkMain.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace settle_test {
namespace {

using namespace settlement;

class NavigationTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // The display items of the category "默认" (node buttons, colours) follow the sheet shown.
  static bool BarEnabled(TfmFinishWorkMain& w, QToolBar* bar) {
    const QList<QAction*> display{w.btnDing, w.btnMu, w.btnD, w.btnQuan, w.btnOldColor,
                                  w.BarManager1->Item("barSetColorItem")};
    for (QAction* a : w.BarManager1->ItemsOfCategory(w.BarManager1->BarTag(bar)))
      if (a->isEnabled() && !display.contains(a)) return true;
    return false;
  }
  static int Picture(const QToolButton* button) { return button->property("Picture").toInt(); }
  // A settled remark on the current row of a sheet, left unsaved.
  static void Remark(db::Query& sheet, const QString& text) {
    sheet.Edit();
    sheet.FieldByName("Remarks").SetAsString(text);
    sheet.Post();
  }
};

// The project trees of the bill and labour pages show every name whole, the first time (before the
// trees are made) and after a reopen, at every level.
TEST_F(NavigationTest, TheProjectTreesShowTheirNamesWhole) {
  ExpectTreeNamesWholeAtEachOpening([this] { window.reset(); }, [this](int kind) -> widgets::TreeList& {
    Open(Node("c1", kind));
    return kind == nkBill ? *Window().gdJSQDTree : *Window().gdRGFTree;
  });
}

TEST_F(NavigationTest, WithoutChosenContractsTheDefaultPageShowsAndTheGroupsAreOff) {
  Exec("Update FinishWork_Tree Set IsShow = 0");
  TfmFinishWorkMain& w = Window();
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.TbstDefault);
  EXPECT_EQ(w.PageControlMain->ActivePageIndex(), 9);
  for (QToolBar* bar : {w.barJSQD, w.BarImportGCL, w.barRGTC, w.barCLTC, w.barHTW, w.barSearch, w.barShow})
    EXPECT_FALSE(BarEnabled(w, bar)) << bar->objectName().toStdString();
  EXPECT_TRUE(BarEnabled(w, w.barHTWJ)) << "选择合同 stays";
  EXPECT_TRUE(w.Button1->isHidden());
  EXPECT_TRUE(w.DBGrid1->isHidden());
}

TEST_F(NavigationTest, EachNodeKindShowsItsPageAndGroups) {
  Insert("FinishWork_GCSM", {{"GUIDA", "g"}, {"GUIDB", Node("c1", nkDescription)}, {"GUIDE", "c1"}, {"JSUnit", "建设方"},
                             {"SGJBR", "李四"}});
  TfmFinishWorkMain& w = Window();
  const struct {
    int kind;
    QWidget* page;
    int index;
    QToolBar* group;
  } cases[] = {{nkRoot, w.tsBZSM, 0, nullptr},       {nkDescription, w.tsBZSM, 0, nullptr},
               {nkFeeDetails, w.tsFYMXCK, 1, nullptr}, {nkBill, w.tsJSQD, 2, w.barJSQD},
               {nkLabour, w.tsRGFTC, 3, w.barRGTC},   {nkMaterial, w.tsCLFTC, 4, nullptr},
               {nkVisas, w.tsQZHZ, 5, w.barHTW},      {nkChanges, w.tsBGHZ, 6, w.barHTW},
               {nkClaims, w.tsSPHZ, 8, w.barHTW},     {nkOthers, w.tsQTHZ, 7, w.barHTW}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Open(Node("c1", c.kind));
    EXPECT_EQ(w.PageControlMain->ActivePage(), c.page);
    EXPECT_EQ(w.PageControlMain->ActivePageIndex(), c.index);
    EXPECT_EQ(w.CurrentKind, c.kind == nkRoot ? kNoKind : c.kind);
    for (QToolBar* bar : {w.barJSQD, w.barRGTC, w.barCLTC, w.barHTW})
      EXPECT_EQ(BarEnabled(w, bar), bar == c.group) << bar->objectName().toStdString();
    EXPECT_EQ(BarEnabled(w, w.BarImportGCL), c.kind == nkBill);
    EXPECT_EQ(w.cbCLCL->isEnabled(), c.kind == nkLabour || c.kind == nkMaterial);
    EXPECT_EQ(w.ContractKey, "c1");
    EXPECT_EQ(w.ContractRootKey, Root("c1"));
  }
  // The fee details: the contract's eleven lines, found by code and name.
  Open(Node("c1", nkFeeDetails));
  EXPECT_EQ(w.qryFYMXCK->RecordCount(), 11);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_FYMX Where GUIDB = :n", {{"n", Node("c1", nkFeeDetails)}}), 11);
  Open(Node("c1", nkDescription));
  Open(Node("c1", nkFeeDetails));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_FYMX"), 11) << "made once, not again by the window's save";
  // The description page.
  Open(Node("c1", nkDescription));
  EXPECT_EQ(w.edtJSDW->text(), "建设方");
  EXPECT_EQ(w.edtSGJBR->text(), "李四");
  EXPECT_EQ(w.DescriptionNodeKey, Node("c1", nkDescription));
  EXPECT_EQ(w.qryBZSM->RecordCount(), 1) << "its note row appended";
}

TEST_F(NavigationTest, ChoosingTheSameNodeTwiceSavesNothing) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Remark(*w.qryJSFBFX, "未存");
  EXPECT_FALSE(w.LeaveNavNode(nkBill));
  EXPECT_EQ(Scalar("Select IfNull(Remarks, '') From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'").toString(), "");
  EXPECT_GT(w.qryJSFBFX->Tag(), 0) << "still marked";
  // Leaving it for another kind saves the bill.
  Open(Node("c1", nkLabour));
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'").toString(), "未存");
}

TEST_F(NavigationTest, TheSameKindUnderAnotherContractSavesTheFirstContractsPage) {
  AddSettlementContract("c2", 12);
  AddSettlementBill("c2");
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  ASSERT_TRUE(w.qryRGFTC->Locate("GUIDA", "c1U1i2"));
  Remark(*w.qryRGFTC, "c1 的调差");
  Open(Node("c2", nkLabour));
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_RGFTC Where GUIDA = 'c1U1i2'").toString(), "c1 的调差");
  EXPECT_EQ(w.ContractKey, "c2");
  EXPECT_EQ(w.ContractRootKey, Root("c2"));
}

TEST_F(NavigationTest, AProjectOrSingleProjectShowsItsSummaryIndented) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1P");
  EXPECT_EQ(w.pcJSQD->ActivePage(), w.tsJSSumMoney);
  EXPECT_TRUE(w.btnJSFBFX->isHidden());
  EXPECT_FALSE(w.btnJSQDHZ->isHidden());
  EXPECT_EQ(Picture(w.btnJSQDHZ), 2);
  db::Query& sum = *w.qryJSSumMoney;
  QStringList names;
  QList<double> amounts;
  for (sum.First(); !sum.Eof(); sum.Next()) {
    names << sum.FieldByName("Name").AsString();
    amounts << sum.FieldByName("HTMoney").AsFloat();
  }
  EXPECT_EQ(names, (QStringList{"  项目", "    单项", "      单位工程1", "      单位工程2"}));
  EXPECT_EQ(amounts, (QList<double>{5000.004, 4000, 3801, 3802}));
  // A single project: indented from its own level.
  ChooseBillRow("c1S");
  names.clear();
  for (sum.First(); !sum.Eof(); sum.Next()) names << sum.FieldByName("Name").AsString();
  EXPECT_EQ(names, (QStringList{"单项", "  单位工程1", "  单位工程2"}));
  // The summary row clicked is found again.
  ASSERT_TRUE(sum.Locate("GUIDC", "c1U2"));
  emit w.gdJSSumMoneyView->CellClick(2, nullptr);
  ChooseBillRow("c1P");
  ChooseBillRow("c1S");
  EXPECT_EQ(sum.FieldByName("GUIDC").AsString(), "c1U2");
}

TEST_F(NavigationTest, AUnitProjectReturnsFromTheSummaryToItsSheet) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  EXPECT_EQ(w.pcJSQD->ActivePageIndex(), 0) << "the first time";
  EXPECT_EQ(Picture(w.btnJSFBFX), 2);
  EXPECT_EQ(Picture(w.btnJSGLJHZ), 0);
  w.btnJSGLJHZ->click();
  EXPECT_EQ(w.pcJSQD->ActivePageIndex(), 3);
  EXPECT_EQ(Picture(w.btnJSGLJHZ), 2);
  EXPECT_EQ(Picture(w.btnJSFBFX), 0);
  EXPECT_EQ(w.BillPage.sheet, 3);
  ChooseBillRow("c1P");
  EXPECT_EQ(w.pcJSQD->ActivePageIndex(), 5);
  EXPECT_EQ(w.BillPage.sheet, 3) << "the summary is no sheet";
  ChooseBillRow("c1U1");
  EXPECT_EQ(w.pcJSQD->ActivePageIndex(), 3);
  EXPECT_FALSE(w.btnJSFBFX->isHidden());
  EXPECT_TRUE(w.btnJSQDHZ->isHidden());
  EXPECT_EQ(Picture(w.btnJSGLJHZ), 2);
  // The labour page likewise.
  Open(Node("c1", nkLabour));
  EXPECT_EQ(w.pcRGFTC->ActivePageIndex(), 2) << "the project first: its summary";
  ChooseLabourRow("c1U1");
  EXPECT_EQ(w.pcRGFTC->ActivePageIndex(), 0);
  w.btnRGFTCQFB->click();
  ChooseLabourRow("c1P");
  ChooseLabourRow("c1U1");
  EXPECT_EQ(w.pcRGFTC->ActivePageIndex(), 1);
}

TEST_F(NavigationTest, TheNodeShownAtTheStart) {
  // First opening: the first node; and reopened the one shown last.
  {
    TfmFinishWorkMain& w = Window();
    EXPECT_EQ(w.NavText("GUIDA"), Root("c1"));
    EXPECT_EQ(w.PageControlMain->ActivePage(), w.tsBZSM);
    Open(Node("c1", nkLabour));
  }
  window.reset();
  {
    TfmFinishWorkMain& w = Window();
    EXPECT_EQ(w.NavText("GUIDA"), Node("c1", nkLabour));
    EXPECT_EQ(w.PageControlMain->ActivePage(), w.tsRGFTC);
  }
  // A remembered node that is gone shows nothing and leaves the tree unfocused.
  Exec("Update FinishWork_Tree Set IsDel = -1 Where GUIDA = :n", {{"n", Node("c1", nkLabour)}});
  window.reset();
  TfmFinishWorkMain& w = Window();
  EXPECT_EQ(w.CurrentKind, kNoKind);
  EXPECT_FALSE(w.gdNavBar->FocusedNode());
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.TbstDefault);
}

TEST_F(NavigationTest, ChoosingTheContracts) {
  AddSettlementContract("c2", 12);
  AddSettlementBill("c2");
  Exec("Update ContractHT Set TaiType = 1, IsHTQD = 'x.cjz'");
  RegisterSettlementForms();
  TfmWorkMain area;
  area.show();
  area.ModuleShown();
  TfmFinishWorkMain& w = *area.FinishWorkMain();
  ModuleWindowHandles.WorkMain = area.Handle();
  ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", Node("c1", nkBill)));
  w.ShowCurrentNavNode();
  const auto choose = [&](const QStringList& ticked) {
    widgets::DialogHook hook;
    hook.Push(ChooseContractsAnswer(ticked));
    ProjectModified = 0;
    w.dxBarLargeButton1Click();
  };
  // The node shown goes with its contract: the first node of the rest is shown.
  choose({"c2"});
  EXPECT_EQ(ProjectModified, 1);
  EXPECT_EQ(w.qryTreeNavBar->RecordCount(), 10);
  EXPECT_EQ(w.NavText("GUIDA"), Root("c2"));
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.tsBZSM);
  // None left: the default page, every group off.
  choose({});
  EXPECT_EQ(w.PageControlMain->ActivePage(), w.TbstDefault);
  for (QToolBar* bar : {w.barJSQD, w.BarImportGCL, w.barRGTC, w.barCLTC, w.barHTW, w.barSearch, w.barShow})
    EXPECT_FALSE(BarEnabled(w, bar)) << bar->objectName().toStdString();
  ModuleWindowHandles.WorkMain = 0;
}

// "选择合同" clicked where the window shows it, from a fresh start: the chooser opens and the
// navigation shows the contracts chosen.
TEST_F(NavigationTest, TheContractChoiceTakesAClickOnItsButton) {
  Exec("Update ContractHT Set TaiType = 1, IsHTQD = 'x.cjz'");
  Exec("Update FinishWork_Tree Set IsShow = 0");
  RegisterSettlementForms();
  TfmWorkMain area;
  area.resize(1200, 760);
  area.show();
  area.ModuleShown();
  TfmFinishWorkMain& w = *area.FinishWorkMain();
  ModuleWindowHandles.WorkMain = area.Handle();
  ASSERT_EQ(w.qryTreeNavBar->RecordCount(), 0);
  QToolButton* button = w.BarManager1->ButtonOf(w.barHTWJ, w.dxBarLargeButton1);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible() && button->isEnabled());

  widgets::DialogHook hook;
  bool shown = false;
  hook.Push(ChooseContractsAnswer({"c1"}, &shown));
  ASSERT_TRUE(ClickWhereShown(area, *button));
  EXPECT_TRUE(shown) << "the click reached the button";
  EXPECT_EQ(w.qryTreeNavBar->RecordCount(), 10);
  EXPECT_EQ(w.NavText("GUIDA"), Root("c1"));
  ModuleWindowHandles.WorkMain = 0;
}

}  // namespace
}  // namespace settle_test
