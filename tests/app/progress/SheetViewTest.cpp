// The data-sheet view of progress payment offscreen: the page-code table, the pages that rows and
// tree nodes open with their strips and bars, the hide toggle, closing, the periods through the
// window, the command "数据表视图" of the ordinary window, and the small frames.
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProGCSM.h"
#include "app/progress/uProHTNPar.h"
#include "app/progress/uProJDFYHZ.h"
#include "app/progress/uProXXJD.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgressPayment.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uFind.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/shell/uMainState.h"
#include "app/shell/uRichNotes.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreWindowProject.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace progress_test {
namespace {

using namespace progress;

// ---- the page-code table ---------------------------------------------------------------------------

TEST(SheetViewPagesTest, RowsAndNodesOpenTheirPageCodes) {
  // Contract rows open page 1 for IsType 1 and page 0 otherwise. Period rows pass their IsType on
  // as the page, so the period row itself, with -1, gives page -1. A kind the table does not know,
  // such as 7, opens nothing.
  struct TRowCase {
    int proType, isType;
    TNavAction action;
    int page;
  } rows[] = {
      {-1, 0, TNavAction::ContractPage, 0},  {1, 0, TNavAction::ContractPage, 0},
      {1, 1, TNavAction::ContractPage, 1},   {1, -1, TNavAction::ContractPage, 0},
      {2, -1, TNavAction::PeriodPage, -1},   {2, 3, TNavAction::PeriodPage, 3},
      {0, 0, TNavAction::AddPeriod, 0},      {7, 0, TNavAction::Nothing, 0},
  };
  for (const TRowCase& c : rows) {
    TNavRowA row;
    row.GUIDA = "r";
    row.ProType = c.proType;
    row.IsType = c.isType;
    const TNavOpening opening = NavOpeningOf(row);
    EXPECT_EQ(opening.action, c.action) << c.proType << "/" << c.isType;
    EXPECT_EQ(opening.page, c.page) << c.proType << "/" << c.isType;
  }
  // The remembered button is kept as text. On a unit work it is added to 6, so "1" gives 7 and "4"
  // gives 10; empty or unreadable text counts as the first button. A number past the last button,
  // or a level without pages, gives 0. The project levels ignore it: level 2 with "3" is still 5.
  struct TNodeCase {
    int tree;  // 0 project, 1 labour, 2 material (summary class when cjzLeve is 1)
    int cjzLeve;
    QString remembered;
    int code;
  } nodes[] = {
      {0, 1, "", 5}, {0, 2, "3", 5}, {0, 3, "", 6}, {0, 3, "1", 7}, {0, 3, "4", 10}, {0, 3, "x", 6},
      {0, 3, "5", 0}, {0, 4, "", 0}, {1, 2, "", 12}, {1, 3, "", 13}, {1, 3, "1", 14}, {1, 3, "2", 0},
      {2, 1, "1", 15}, {2, 0, "", 16}, {2, 0, "1", 17}, {2, 0, "9", 0},
  };
  for (const TNodeCase& c : nodes) {
    const int code = c.tree == 0   ? InContractPageCode(c.cjzLeve, c.remembered)
                     : c.tree == 1 ? LabourPageCode(c.cjzLeve, c.remembered)
                                   : MaterialPageCode(c.cjzLeve == 1, c.remembered);
    EXPECT_EQ(code, c.code) << c.tree << " " << c.cjzLeve << " " << c.remembered.toStdString();
  }
  // What the window sets up around a page: whose context the frame gets, which tree is beside it,
  // which button is down and what the find bar searches. Code 0 has no frame and no grid but
  // leaves the find bar on, while the pages with no grid to search switch it off.
  struct TCodeCase {
    int code;
    const char* frame;
    TPageContext context;
    TPageTree tree;
    const char* pressed;
    bool findOn;
    const char* grid;
  } codes[] = {
      {0, "", TPageContext::Window, TPageTree::None, "", true, ""},
      {1, "TfmProGCSM", TPageContext::Window, TPageTree::None, "", false, ""},
      {2, "TfmProJDFYHZ", TPageContext::Window, TPageTree::None, "", true, "gdJDFYHZ"},
      {3, "TfmProXXJD", TPageContext::Window, TPageTree::None, "", false, ""},
      {5, "TfmProHTNPar", TPageContext::Inside, TPageTree::Project, "btnHTNParMoney", true, "gdHTNPar"},
      {7, "TfmProCSXMA", TPageContext::Inside, TPageTree::Project, "btnHTNCSXM", true, "gdListCSXM"},
      {11, "TfmProHTW", TPageContext::Window, TPageTree::None, "", true, "gdHTW"},
      {14, "TfmProRGFTCHZ", TPageContext::Labour, TPageTree::Labour, "btnRGFQF", true, "TreeList_RGFTCQF"},
      {15, "TfmCLFTCPar", TPageContext::Material, TPageTree::Material, "btnCLTCHZ", true, "gdCLFTCMoney"},
      {18, "TfmProBQFYHZ", TPageContext::Window, TPageTree::None, "", false, ""},
  };
  for (const TCodeCase& c : codes) {
    const TPageCode page = PageCodeOf(c.code);
    EXPECT_EQ(page.frameClass, c.frame) << c.code;
    EXPECT_EQ(page.context, c.context) << c.code;
    EXPECT_EQ(page.tree, c.tree) << c.code;
    EXPECT_EQ(page.pressedButton, c.pressed) << c.code;
    EXPECT_EQ(page.findOn, c.findOn) << c.code;
    EXPECT_EQ(page.findGrid, c.grid) << c.code;
  }
  // The buttons offered depend on the node: a project node has only its summary, a unit work of
  // the labour tree has two sheets to choose from.
  EXPECT_EQ(PageCodeOf(5).shownButtons, QStringList({"btnHTNParMoney"}));
  EXPECT_EQ(PageCodeOf(13).shownButtons, QStringList({"btnRGFTCA", "btnRGFQF"}));
  EXPECT_EQ(PageCodeOf(8).findFields, QStringList({"Name", "Unit"}));
}

TEST(SheetViewPagesTest, TheWindowContextFollowsTheNavigationRow) {
  TSelfData context;
  TNavRowA row{"page", "period", "c1", 2, 1, 3, 0};
  int reads = 0;
  // The current period comes from a callback, so it is read only when needed. The counter shows
  // how often that happens.
  const auto nowPeriod = [&reads] {
    ++reads;
    return QVariant(7);
  };
  SetNavContext(context, row, 1, nowPeriod);
  EXPECT_EQ(context.HTGUID, "c1");
  EXPECT_EQ(context.QSGUID, "period");
  EXPECT_EQ(context.NavBarTreeGUIDA, "page");
  EXPECT_EQ(context.NavBarTreeGUIDB, "period");
  EXPECT_EQ(context.Period, 3);
  EXPECT_EQ(context.NowPeriod, 7);
  EXPECT_EQ(context.NowActivePage, 1);
  EXPECT_EQ(context.UpActivePage, 1);
  // The same contract: NowPeriod is not read again; none read keeps it.
  row.GUIDA = "other";
  SetNavContext(context, row, 1, nowPeriod);
  EXPECT_EQ(reads, 1);
  row.GUIDE = "c2";
  // Another contract does ask for the period again, but an invalid answer leaves the 7 read
  // before.
  SetNavContext(context, row, 3, [] { return QVariant(); });
  EXPECT_EQ(context.HTGUID, "c2");
  EXPECT_EQ(context.NowPeriod, 7);
  EXPECT_EQ(context.NowActivePage, 3);
}

// ---- the window ----------------------------------------------------------------------------------------

class SheetViewTest : public ProgreWindowProject {
 protected:
  // Both windows are destroyed before the base fixture is torn down, the sheet view first, then
  // the ordinary window.
  void TearDown() override {
    window.reset();
    ordinary.reset();
    ProgreWindowProject::TearDown();
  }
  // A node of the page's project tree clicked.
  void Node(const QString& billNode) {
    // Placing the query on the node and calling the click handler stands for the mouse click. A
    // failed ASSERT leaves only this helper, and the test goes on after it.
    ASSERT_TRUE(window->qryChildTreeHTN->Locate("GUIDC", billNode)) << billNode.toStdString();
    window->ChildTreeViewAClick();
  }
  TfmBaseFarme* Front() const { return ActivePanelFrame(); }
  // Gives an empty name when no frame is in front, so a comparison fails with a readable text
  // instead of using a null pointer.
  QString FrontClass() const { return Front() ? Front()->FrameClassName() : QString(); }
  // A bar counts as enabled as soon as one of its actions is. The actions are asked through the
  // bar manager, not the toolbar widget, which has an enabled state of its own.
  bool Enabled(QToolBar* bar) const {
    for (QAction* a : window->BarManager1->ItemsOfCategory(window->BarManager1->BarTag(bar)))
      if (a->isEnabled()) return true;
    return false;
  }
  // The notes and the payment summary are rows of the same kind below the contract and differ only
  // in IsType, 0 here and 1 for the summary.
  QString NotesNode() const {
    return Scalar("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 0 And GUIDE = 'c1'").toString();
  }
  QString SummaryNode() const {
    return Scalar("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 1 And GUIDE = 'c1'").toString();
  }
  static widgets::DialogAnswer AddPeriodNamed(const QString& name) {
    // The name is captured by value, since the answer runs later, when the dialog opens, and the
    // caller's text may be gone by then.
    return widgets::DialogAnswer::Drive([name](QDialog& d) {
      auto& add = static_cast<TfmProgreAdd&>(d);
      add.edtName->setText(name);
      add.btnOK->click();
      return add.result();
    });
  }

  std::unique_ptr<TfmProgressPayment> ordinary;
};

// One long walk through the window. The steps build on each other, because each click also changes
// what the window remembers for the page and for the node, and the later steps check that memory.
TEST_F(SheetViewTest, RowsAndNodesShowTheirFramesStripsAndBars) {
  TfmProgressPaymentA& w = Show();
  EXPECT_EQ(Front(), nullptr) << "nothing remembered: the first row, nothing opened";
  EXPECT_FALSE(Enabled(w.barHTN));

  // The contract row and the notes row open the notes; the summary row the payment summary.
  Click(Root("c1"));
  EXPECT_EQ(w.ActivePage, 1);
  EXPECT_EQ(FrontClass(), "TfmProGCSM");
  EXPECT_FALSE(w.FFind->Enabled()) << "nothing to find on the notes";
  Click(SummaryNode());
  EXPECT_EQ(w.ActivePage, 2);
  EXPECT_EQ(FrontClass(), "TfmProJDFYHZ");
  EXPECT_TRUE(w.FFind->Enabled());
  // The find bar must follow the page, or a search would go to the grid of the page shown before.
  EXPECT_EQ(w.FFind->Current()->Control()->objectName(), "gdJDFYHZ");

  // The open period's 合同内: the project node's summary with only 汇总, pressed.
  Click(PageNode("c1", 2, 1));
  EXPECT_TRUE(w.plHTNTree->isVisible());
  EXPECT_EQ(w.ActivePage, 5);
  EXPECT_EQ(FrontClass(), "TfmProHTNPar");
  EXPECT_TRUE(w.pnlHTN->isVisible());
  EXPECT_TRUE(w.btnHTNParMoney->isVisible());
  EXPECT_TRUE(w.btnHTNParMoney->isChecked());
  EXPECT_FALSE(w.btnHTNFBFX->isVisible());
  EXPECT_TRUE(w.actOutExcel->isEnabled());
  EXPECT_TRUE(w.actImportSS->isEnabled());
  EXPECT_FALSE(w.btnHTNSB->isEnabled()) << "申报 only on a unit project";
  EXPECT_EQ(w.HTNSelfData.HTGUID, "c1");
  EXPECT_EQ(w.HTNSelfData.Period, 2);
  // The inner pages have a context of their own, filled from the navigation row. The unit work's
  // keys are added once a node is clicked.
  EXPECT_EQ(w.HTNSelfData.NavBarTreeGUIDA, PageNode("c1", 2, 1));

  // A unit project: its itemised works first (a sheet still to come), then the measures stay.
  Node("c1U1");
  EXPECT_EQ(w.ActivePage, 6);
  EXPECT_EQ(FrontClass(), "TfmProFBFXA");
  EXPECT_TRUE(w.btnHTNSB->isEnabled());
  EXPECT_TRUE(w.btnHTNFBFX->isChecked());
  EXPECT_FALSE(w.btnHTNParMoney->isVisible());
  EXPECT_EQ(w.HTNSelfData.TreeGUIDC, "c1U1");
  // Besides switching the sheet, the press is remembered for this unit work, and the return from
  // the project node below relies on it.
  w.btnHTNCSXM->click();
  EXPECT_EQ(w.ActivePage, 7);
  EXPECT_TRUE(w.btnHTNCSXM->isChecked());
  EXPECT_FALSE(w.btnHTNFBFX->isChecked());
  Node("c1P");
  EXPECT_EQ(w.ActivePage, 5);
  Node("c1U1");
  EXPECT_EQ(w.ActivePage, 7) << "the button pressed there last";
  Node("c1U2");
  // The memory belongs to each unit work: c1U2 starts at its first sheet although c1U1 was left on
  // the measures.
  EXPECT_EQ(w.ActivePage, 6);
  // Frames are kept under their class name followed by the node's key, so the measures of c1U1 are
  // still held while c1U2 is in front.
  EXPECT_EQ(FindFrame("TfmProCSXMA" + UnitNode("c1", 2, "c1U1"))->FrameClassName(), "TfmProCSXMA");

  // The closed period's 合同内: only the hide toggle, the quantity query and the export.
  Click(PageNode("c1", 1, 1));
  EXPECT_TRUE(w.cbHideQD->isEnabled());
  EXPECT_TRUE(w.actQrySumGCL->isEnabled());
  EXPECT_TRUE(w.actOutExcel->isEnabled());
  EXPECT_FALSE(w.actImportSS->isEnabled());
  EXPECT_FALSE(w.actSelGCLXLS->isEnabled());
  Node("c1U1");
  EXPECT_FALSE(w.btnHTNSB->isEnabled());
  EXPECT_FALSE(w.btnHTNSD->isEnabled());

  // The other pages of the period.
  Click(PageNode("c1", 2, 0));
  EXPECT_EQ(w.ActivePage, 3);
  EXPECT_FALSE(w.FFind->Enabled());
  EXPECT_FALSE(w.plHTNTree->isVisible());
  Click(PageNode("c1", 2, 2));
  EXPECT_EQ(w.ActivePage, 11);
  EXPECT_TRUE(Enabled(w.barHTW));
  Click(PageNode("c1", 2, 3));
  EXPECT_EQ(w.ActivePage, 12) << "the labour tree on its project node";
  EXPECT_TRUE(w.plRGFTree->isVisible());
  EXPECT_TRUE(w.btnRGFTCHZ->isChecked());
  Click(PageNode("c1", 2, 5));
  EXPECT_EQ(w.ActivePage, 18);
  EXPECT_FALSE(w.FFind->Enabled());
  EXPECT_TRUE(Enabled(w.barBQFYHZ));
  EXPECT_EQ(w.SelfData.TreeGUIDA, PageNode("c1", 2, 5));
  Click(PageNode("c1", 1, 5));
  EXPECT_FALSE(Enabled(w.barBQFYHZ)) << "a closed period's fee summary";
  EXPECT_EQ(w.ActivePage, 18);

  // The remembered row is opened again with the next showing.
  Click(PageNode("c1", 2, 1));
  // Window and kept frames are both dropped, so what the next window shows can only come from what
  // was stored, not from objects still in memory.
  window.reset();
  ReleaseProjectFrames();
  TfmProgressPaymentA& again = Show();
  EXPECT_EQ(again.NavRow().GUIDA, PageNode("c1", 2, 1));
  EXPECT_EQ(again.HTNSelfData.TreeGUIDC, "c1U2") << "on the node clicked there last";
  EXPECT_EQ(again.ActivePage, 6);
}

TEST_F(SheetViewTest, ThePopupOffersPeriodCommandsOnOpenPeriodRowsOnly) {
  TfmProgressPaymentA& w = Show();
  // Being a period row is not enough: period 1 is closed, so neither it nor its page offers the
  // commands, while for open period 2 both the period row and a page below it do.
  const struct {
    QString row;
    bool offers;
  } cases[] = {{Root("c1"), false},          {NotesNode(), false},           {AddRow("c1"), false},
               {PeriodNode("c1", 1), false}, {PageNode("c1", 1, 2), false},  {PeriodNode("c1", 2), true},
               {PageNode("c1", 2, 4), true}};
  for (const auto& c : cases) {
    // Only the query is moved and no page is opened, so the answer depends on the current row
    // alone.
    ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", c.row));
    EXPECT_EQ(w.PopupOffersPeriodCommands(), c.offers) << c.row.toStdString();
  }
}

// Zero and null both count as no quantity, and a quantity on either side keeps the row visible.
// c1U1d has zeros on both sides but is a group row, which is never hidden by the toggle.
TEST_F(SheetViewTest, HidingZeroRowsMarksOnlyBillRowsWithoutQuantities) {
  TfmProgressPaymentA& w = Show();
  Click(PageNode("c1", 2, 1));
  const QString items = QuotedItemTable("c1");
  // Per row: its kind, declared and approved quantity, and whether it ends hidden.
  const struct {
    const char* bill;
    int proID;
    QVariant sbl, sdl;
    int hidden;
  } rows[] = {{"c1U1i1", 1, 0, QVariant(), 1}, {"c1U1i2", 1, 5, 0, 0}, {"c1U2i1", 1, QVariant(), 2, 0},
              {"c1U2i2", 1, QVariant(), QVariant(), 1}, {"c1U1d", 0, 0, 0, 0}};
  for (const auto& r : rows)
    Exec(QString("Update %1 Set SBL = :b, SDL = :d, IsHidden = 0 Where Period = 2 And GUIDC = :k").arg(items),
         {{"b", r.sbl}, {"d", r.sdl}, {"k", r.bill}});
  // Period 1 gets the opposite mark beforehand, so that a toggle reaching beyond its own period
  // would show in the last count.
  Exec(QString("Update %1 Set IsHidden = 1 Where Period = 1").arg(items));
  w.cbHideQD->setChecked(true);
  // Count returns the first value of the query as a number, so here it gives the IsHidden mark
  // itself and not a number of rows.
  for (const auto& r : rows)
    EXPECT_EQ(Count(QString("Select IsHidden From %1 Where Period = 2 And GUIDC = :k").arg(items), {{"k", r.bill}}),
              r.hidden)
        << r.bill;
  // The setting is kept for the page and the window's name, which lets the box be restored when
  // the page is opened again.
  EXPECT_TRUE(IsSysConfigOn(PageNode("c1", 2, 1), "TfmProgressPaymentA"));
  EXPECT_TRUE(w.cbHideQD->isEnabled());
  // The row gets a quantity while it is hidden. Switching the toggle off must show it, along with
  // the rows that still have none.
  Exec(QString("Update %1 Set SBL = 3 Where Period = 2 And GUIDC = 'c1U1i1'").arg(items));
  w.cbHideQD->setChecked(false);
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where Period = 2 And IsHidden = 1").arg(items)), 0);
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where Period = 1 And IsHidden = 0").arg(items)), 0)
      << "another period stays as it was";
  EXPECT_FALSE(IsSysConfigOn(PageNode("c1", 2, 1), "TfmProgressPaymentA"));
  // Shown again, the box says what the page stored.
  w.cbHideQD->setChecked(true);
  // Leaves the page and comes back, so the box has to be set from the stored setting.
  Click(PageNode("c1", 2, 0));
  Click(PageNode("c1", 2, 1));
  EXPECT_TRUE(w.cbHideQD->isChecked());
}

TEST_F(SheetViewTest, ClosingTheWindowWritesTheFrontFramesEdit) {
  TfmProgressPaymentA& w = Show();
  Click(NotesNode());
  auto* notes = qobject_cast<TfmProGCSM*>(Front());
  ASSERT_NE(notes, nullptr);
  // The text is only typed, not saved. Closing the window has to write it.
  notes->edtJSDW->setText("某市建设投资公司");
  w.close();
  EXPECT_EQ(Scalar("Select JSUnit From ProgreGCSM Where GUIDB = :n", {{"n", NotesNode()}}).toString(),
            "某市建设投资公司");
}

TEST_F(SheetViewTest, TheOrdinaryWindowSavesFirstAndShowsTheViewsEditsAfter) {
  // The ordinary window and the sheet view edit the same tables, so each must write before the
  // other reads. This test checks both directions on the notes page.
  ordinary = std::make_unique<TfmProgressPayment>();
  ordinary->resize(1024, 600);
  ordinary->show();
  ASSERT_TRUE(ordinary->Sheets().qryTreeNavBar->Locate("GUIDA", NotesNode()));
  ordinary->OpenNavNode();
  // Left unsaved on purpose: opening the view has to write it.
  ordinary->edtSGDW->setText("普通窗口的施工单位");
  EXPECT_TRUE(ordinary->actSheetView->isEnabled());
  widgets::DialogHook hook;
  QString seen;
  // The answer is queued before the command is triggered, because the view runs as a dialog and
  // the trigger returns only when it has closed. What happens in between has to be checked in
  // here.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& view = static_cast<TfmProgressPaymentA&>(d);
    EXPECT_EQ(view.windowTitle(), "进度支付（数据表视图）");
    EXPECT_EQ(view.parentWidget(), ordinary.get());
    // Read from the table while the view is open, which shows that the save came before the view
    // and not after it.
    seen = Scalar("Select SGUnit From ProgreGCSM Where GUIDB = :n", {{"n", NotesNode()}}).toString();
    view.qryTreeNavBar->Locate("GUIDA", NotesNode());
    view.NavigateToNavRow();
    auto* notes = qobject_cast<TfmProGCSM*>(ActivePanelFrame());
    EXPECT_EQ(notes->edtSGDW->text(), "普通窗口的施工单位");
    // Also left unsaved, so the view's closing has to write it before the ordinary window reads
    // its sheet again.
    notes->edtJLDW->setText("数据表视图的监理单位");
    return int(QDialog::Accepted);
  }));
  ordinary->actSheetView->trigger();
  EXPECT_EQ(seen, "普通窗口的施工单位") << "the ordinary window wrote its sheet first";
  EXPECT_EQ(ordinary->edtJLDW->text(), "数据表视图的监理单位") << "and reads the view's edits after";
  EXPECT_EQ(ordinary->edtSGDW->text(), "普通窗口的施工单位");
  // Both windows wrote to the same record; neither added a second one.
  EXPECT_EQ(Count("Select Count(*) From ProgreGCSM"), 1);
  // The one view of the program is made once.
  QPointer<TfmProgressPaymentA> first = fmProgressPaymentA;
  hook.Push(widgets::DialogAnswer::Result(QDialog::Rejected));
  ordinary->actSheetView->trigger();
  EXPECT_EQ(fmProgressPaymentA, first);
}

TEST_F(SheetViewTest, TheOrdinaryWindowWritesTheUnitPriceMeasuresItHoldsBeforeTheView) {
  // The unit-price measures are saved with the window's save, not with a node switch: the view
  // must not make the window read them again over an entry not yet written.
  ordinary = std::make_unique<TfmProgressPayment>();
  ordinary->resize(1024, 600);
  ordinary->show();
  progress::TProgreSheets& s = ordinary->Sheets();
  ASSERT_TRUE(s.qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));
  ordinary->OpenNavNode();
  ASSERT_TRUE(s.qryChildTreeHTN->Locate("GUIDC", "c1U1"));
  ordinary->ChildTreeViewAClick();
  db::Query& unitPrice = *s.qryHTNDJCS;
  ASSERT_TRUE(unitPrice.Locate("GUIDC", "c1U1j1"));
  unitPrice.Edit();
  unitPrice.FieldByName("Remarks").SetAsString("单价措施的备注");
  // The post finishes the edit in the dataset only. The table still has the old remark until the
  // window saves.
  unitPrice.Post();
  const QString stored = "Select Remarks From ProgreHTNCSXM Where GUIDC = 'c1U1j1' And Period = 2 And IsType = 1";
  widgets::DialogHook hook;
  QString seen;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog&) {
    seen = Scalar(stored).toString();
    // The view writes the same row's remark.
    Exec("Update ProgreHTNCSXM Set Remarks = '数据表视图的备注' Where GUIDC = 'c1U1j1' And Period = 2 And IsType = 1");
    // The dialog ends as rejected, yet the ordinary window must still read its rows again
    // afterwards.
    return int(QDialog::Rejected);
  }));
  ordinary->actSheetView->trigger();
  EXPECT_EQ(seen, "单价措施的备注") << "written before the view opened";
  EXPECT_EQ(Scalar(stored).toString(), "数据表视图的备注") << "the view's edit stays";
  // The query must be open again after the view has closed, or the lookup that follows would have
  // no rows to search.
  ASSERT_TRUE(unitPrice.Active());
  ASSERT_TRUE(unitPrice.Locate("GUIDC", "c1U1j1"));
  EXPECT_EQ(unitPrice.FieldByName("Remarks").AsString(), "数据表视图的备注") << "and is what the window shows after";
}

// Switches twice between the two windows on the same items. Each side must read what the other
// stored before it computes, or its next save would put old figures and an old fee rate back.
TEST_F(SheetViewTest, TheViewShownAgainReadsWhatTheProgressWindowWroteMeanwhileAndKeepsIt) {
  for (const char* sql : {"Update ProgreHTNFYHZ Set JSGS = '分部分项清单合计', FL = 100 Where Code = 'F1'",
                          "Update ProgreHTNFYHZ Set JSGS = 'F1+F5', FL = 100 Where Code = 'F9'",
                          "Update ProgreHTNFYHZ Set JSGS = 'F1*费率', FL = 10 Where Code = 'F5'",
                          "Update ProgreHTNFYHZ Set JSGS = '', FL = 0 Where Code = 'F_'"})
    Exec(sql);
  ordinary = std::make_unique<TfmProgressPayment>();
  ordinary->resize(1024, 600);
  ordinary->show();
  const QString unit = UnitNode("c1", 2, "c1U1");
  const auto stored = [&](const char* row, const char* field) {
    return Number(QString("Select %1 From %2 Where GUIDC = :g And Period = 2 And IsDel = 0")
                      .arg(field, progress::QuotedItemTable("c1")),
                  {{"g", row}});
  };
  const auto fee = [&](const char* code) {
    return Number("Select SBMoney From ProgreHTNFYHZ Where Code = :k And Period = 2 And GUIDB = :n And IsDel = 0",
                  {{"k", code}, {"n", unit}});
  };
  // The view's items of unit work 1 in period 2, a figure typed into a row of them.
  const auto typeInView = [](const char* row, const char* text, double* shownFirst) {
    // The first two arguments are captured as plain pointers and the third is written through
    // later, so all of them must still exist when the dialog runs. The callers pass literals and a
    // local variable of the test.
    return widgets::DialogAnswer::Drive([row, text, shownFirst](QDialog& d) {
      auto& view = static_cast<TfmProgressPaymentA&>(d);
      EXPECT_TRUE(view.qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));
      view.NavigateToNavRow();
      EXPECT_TRUE(view.qryChildTreeHTN->Locate("GUIDC", "c1U1"));
      view.ChildTreeViewAClick();
      auto* items = qobject_cast<TfmProFBFXA*>(view.ShownFrame());
      EXPECT_NE(items, nullptr);
      // ASSERT cannot be used in a lambda that returns a value, so the failure is recorded above
      // and this return keeps the null pointer from being used.
      if (!items) return int(QDialog::Rejected);
      *shownFirst = items->NodeValue(items->FindNode("GUIDC", "c1U1i1"), "SBMoney").toDouble();
      // The amount of c1U1i1 was taken before this edit, so it shows what the view had read on
      // opening.
      EXPECT_TRUE(items->EditCell(items->FindNode("GUIDC", row), "SBL", text));
      return int(QDialog::Accepted);
    });
  };
  // The progress window on the same items.
  ASSERT_TRUE(ordinary->Sheets().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));
  ordinary->OpenNavNode();
  ASSERT_TRUE(ordinary->Sheets().qryChildTreeHTN->Locate("GUIDC", "c1U1"));
  ordinary->ChildTreeViewAClick();
  db::Query& items = *ordinary->Sheets().qryHTNFBFX;
  // Reads by row index, which leaves the ordinary window's current row where it is.
  const auto inOrdinary = [&](const char* row) {
    return items.RowValue(items.FindRow("GUIDC", row), items.FieldIndex("SBMoney")).toDouble();
  };
  ASSERT_EQ(inOrdinary("c1U1i1"), 0);

  widgets::DialogHook hook;
  // Starts at a value that no amount here takes, so a lambda that never ran cannot pass for a
  // correct reading.
  double shown = -1;
  hook.Push(typeInView("c1U1i1", "4", &shown));
  ordinary->actSheetView->trigger();
  // 4 at 20 is 80, and F5 takes 10 percent of it, 8.
  ASSERT_EQ(stored("c1U1i1", "SBMoney"), 80);
  ASSERT_EQ(fee("F5"), 8);
  EXPECT_EQ(inOrdinary("c1U1i1"), 80) << "the progress window reads the view's edit";

  // The progress window: 7 on the same item and the fee rate of F5 raised to 20.
  widgets::TreeList& grid = *ordinary->gdHTNFBFX;
  const widgets::TreeNode item = grid.FindNodeByKey("000000010000000100000001");
  ASSERT_TRUE(item);
  // Goes through the grid's model and editor, as typing does. The figure stays unsaved here, so
  // opening the view has to write it.
  ASSERT_TRUE(grid.ItemModel()->setData(item.Index(grid.ColumnByFieldName("SBL")->Id()), QStringLiteral("7"), Qt::EditRole));
  ASSERT_TRUE(grid.PostEditor());
  db::Query& fees = *ordinary->Sheets().qryHTNFYHZ;
  ASSERT_TRUE(fees.Locate("Code", "F5"));
  fees.Edit();
  // The new rate, too, is only in the ordinary window's dataset until the view is opened.
  fees.FieldByName("FL").SetAsFloat(20);
  fees.Post();

  // The view again: it shows what the progress window stored, and its next edit keeps it.
  hook.Push(typeInView("c1U1i2", "5", &shown));
  ordinary->actSheetView->trigger();
  // 7 at 20 is 140. A frame kept from the first showing, with its rows not read again, would still
  // have 80.
  EXPECT_EQ(shown, 140) << "the kept frame read its sheet again";
  EXPECT_EQ(stored("c1U1i1", "SBL"), 7);
  EXPECT_EQ(stored("c1U1i1", "SBMoney"), 140);
  EXPECT_EQ(stored("c1U1i2", "SBMoney"), 100);
  // 140 from the ordinary window and 100 from this view. The sum is right only if the view
  // computed on the newly read row.
  EXPECT_EQ(stored("c1U1d", "SBMoney"), 240) << "the division over both items as stored";
  EXPECT_EQ(fee("F1"), 240);
  // 20 percent of 240 is 48; with the old rate of 10 it would be 24.
  EXPECT_EQ(fee("F5"), 48) << "the fee summary behind the items read the new rate first";
}

// ---- periods through the window -----------------------------------------------------------------------

TEST_F(SheetViewTest, PeriodsAreAddedRenamedAndDeletedThroughTheWindow) {
  // A second contract that has no period yet, so that adding its first period can be tested beside
  // c1, which already has two.
  AddContract("c2", 12, 500000);
  AddBill("c2");
  TfmProgressPaymentA& w = Show();
  Click(PageNode("c1", 2, 1));
  {
    widgets::DialogHook hook;
    // Clicking the row for a new period opens the dialog, so its answer has to be queued before
    // the click.
    hook.Push(widgets::DialogAnswer::Reject());
    Click(AddRow("c2"));
    EXPECT_EQ(w.NavRow().GUIDA, PageNode("c1", 2, 1)) << "cancelled: back on the row opened before";
    EXPECT_TRUE(PeriodNode("c2", 1).isEmpty());
    // The first period of a contract: number 1, the contract's amount carried.
    hook.Push(AddPeriodNamed("首期"));
    Click(AddRow("c2"));
  }
  const QString first = PeriodNode("c2", 1);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(w.NavRow().GUIDA, first);
  EXPECT_EQ(w.ActivePage, 3) << "the new period opened";
  const auto record = Rows("Select Money, YingFMoney, LJChanZMoney, HTYKMoney From ProgreJDFYHZ Where GUIDE = 'c2'");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_DOUBLE_EQ(record[0].value(0).toDouble(), 500000);
  // In a first period nothing has been drawn on the contract yet, so the two sums below are 0 and
  // the full amount is still due.
  EXPECT_DOUBLE_EQ(record[0].value(1).toDouble(), 500000);
  EXPECT_DOUBLE_EQ(record[0].value(2).toDouble(), 0);
  EXPECT_DOUBLE_EQ(record[0].value(3).toDouble(), 0);

  // Rename the open period of c1.
  Click(PageNode("c1", 2, 0));
  {
    widgets::DialogHook hook;
    // The dialog must open with the present name in it. The new name is then entered and confirmed
    // as a user would do it.
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
      auto& edit = static_cast<TfmProgreAdd&>(d);
      EXPECT_EQ(edit.edtName->text(), "第2期");
      edit.edtName->setText("二月");
      edit.btnOK->click();
      return edit.result();
    }));
    w.actNavbarUpdPeriodExecute();
  }
  EXPECT_EQ(Scalar("Select Name From ProgreTree Where GUIDA = :k", {{"k", PeriodNode("c1", 2)}}).toString(), "二月");
  auto* image = qobject_cast<TfmProXXJD*>(Front());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->edtJLMC->text(), "二月") << "the image progress row the frame holds follows";

  // Period 3 added and deleted; the next one is 4. Ledger entries of the deleted period are released
  // unless another period uses them.
  {
    widgets::DialogHook hook;
    hook.Push(AddPeriodNamed("第3期"));
    Click(AddRow("c1"));
  }
  ASSERT_FALSE(PeriodNode("c1", 3).isEmpty());
  // Two ledger entries are marked as used. Period 3 uses both and period 2 uses q1 as well, so
  // deleting period 3 may release only q2.
  for (const char* key : {"q1", "q2"}) Insert("ContractQZA", {{"GUIDA", key}, {"IsApply", 1}, {"IsDel", 0}});
  Insert("ProgreHTW", {{"GUIDB", PageNode("c1", 2, 2)}, {"GUIDC", "q1"}, {"GUIDE", "c1"}, {"Period", 2}, {"IsDel", 0}});
  for (const char* key : {"q1", "q2"})
    Insert("ProgreHTW", {{"GUIDB", PageNode("c1", 3, 2)}, {"GUIDC", key}, {"GUIDE", "c1"}, {"Period", 3}, {"IsDel", 0}});
  // The key is kept now, because after the deletion PeriodNode finds nothing for period 3, and the
  // counts below still need it.
  const QString third = PeriodNode("c1", 3);
  Click(PageNode("c1", 3, 1));
  // The answer the fixture gives to the question: 3 declines and must leave the period as it is, 1
  // confirms.
  answer_ = 3;
  w.actNavbarDelPeriodExecute();
  EXPECT_FALSE(PeriodNode("c1", 3).isEmpty()) << "not confirmed: nothing";
  answer_ = 1;
  // The declined attempt asked the same question, so the list is emptied to hold only the message
  // of the second.
  shown_.clear();
  w.actNavbarDelPeriodExecute();
  EXPECT_EQ(shown_, QStringList{"删除后将不能恢复所删除期数，是否继续？"});
  EXPECT_TRUE(PeriodNode("c1", 3).isEmpty());
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA = 'q1'"), 1) << "period 2 still uses it";
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA = 'q2'"), 0);
  // Deleted rows stay in the table with a negative IsDel. The condition covers the period row
  // itself and its pages, which name it as their parent.
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where IsDel >= 0 And (GUIDA = :p Or GUIDB = :p)", {{"p", third}}), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where IsDel >= 0 And GUIDB = :p", {{"p", third}}), 0);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsDel >= 0 And Period = 3 And GUIDE = 'c1'"), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreJDFYHZ Where IsDel >= 0 And Period = 3 And GUIDE = 'c1'"), 0);
  // Adding period 3 had closed period 2. With period 3 gone, period 2 is the last one again and
  // must take edits.
  EXPECT_EQ(Count("Select IsEnd From ProgreTree Where GUIDA = :p", {{"p", PeriodNode("c1", 2)}}), 0) << "reopened";
  EXPECT_EQ(w.NavRow().GUIDA, PeriodNode("c1", 2));
  {
    widgets::DialogHook hook;
    hook.Push(AddPeriodNamed("第4期"));
    Click(AddRow("c1"));
  }
  // The number goes on from the highest ever given, deleted ones included: after 1, 2 and the
  // deleted 3 comes 4.
  EXPECT_FALSE(PeriodNode("c1", 4).isEmpty()) << "a deleted number is not given again";
}

// ---- the small frames ------------------------------------------------------------------------------------

TEST_F(SheetViewTest, NotesAreOneRowAndAnUntouchedNoteStaysByteForByte) {
  // The two blanks at the end are part of the stored bytes. Writing the note out from the editor
  // would not be sure to keep them, so the comparison below holds only if an unedited note is left
  // alone.
  const QByteArray stored = "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 SimSun;}}\\f0\\fs24 \\u26412?\\u26399?\\par }  ";
  Insert("ProgreBZSM", {{"GUIDA", "note"}, {"GUIDB", NotesNode()}, {"GUIDE", "c1"}, {"Content", stored}, {"IsDel", 0}});
  TfmProgressPaymentA& w = Show();
  Click(NotesNode());
  auto* notes = qobject_cast<TfmProGCSM*>(Front());
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(notes->edtBZSMContent->toPlainText().startsWith("本期"));
  notes->edtJSDW->setText("建设单位甲");
  ASSERT_TRUE(notes->WriteNotes());
  // A second write of the same notes must update the row made by the first, hence the count of 1
  // below.
  notes->edtJSDW->setText("建设单位乙");
  ASSERT_TRUE(notes->WriteNotes());
  EXPECT_EQ(Count("Select Count(*) From ProgreGCSM Where GUIDB = :n", {{"n", NotesNode()}}), 1);
  EXPECT_EQ(Scalar("Select JSUnit From ProgreGCSM Where GUIDB = :n", {{"n", NotesNode()}}).toString(), "建设单位乙");
  EXPECT_EQ(Scalar("Select Content From ProgreBZSM Where GUIDA = 'note'").toByteArray(), stored);
  EXPECT_EQ(Count("Select Count(*) From ProgreBZSM Where GUIDB = :n", {{"n", NotesNode()}}), 1);
  // Typing in the note marks the project at once; the note is written as rich text.
  ProjectModified = 0;
  // The focus comes first, so the insertion happens in the editor the user would be typing in.
  notes->edtBZSMContent->setFocus();
  notes->edtBZSMContent->insertPlainText("说明");
  // Checked before WriteNotes, so the mark comes from the typing and not from the save.
  EXPECT_EQ(ProjectModified, 1);
  ASSERT_TRUE(notes->WriteNotes());
  EXPECT_TRUE(Scalar("Select Content From ProgreBZSM Where GUIDA = 'note'").toByteArray().startsWith("{\\rtf1"));
  Q_UNUSED(w);
}

TEST_F(SheetViewTest, TheImageProgressOfAClosedPeriodIsReadOnly) {
  TfmProgressPaymentA& w = Show();
  Click(PageNode("c1", 1, 0));
  auto* closed = qobject_cast<TfmProXXJD*>(Front());
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->edtJLMC->text(), "第1期");
  EXPECT_EQ(closed->edtJLDateB->text(), "2024-01-01");
  EXPECT_EQ(closed->edtJLDateE->text(), "2024-01-31");
  EXPECT_FALSE(closed->plXXJDBJ->isEnabled());
  // Called directly, past the disabled panel: the frame itself must refuse to write for a closed
  // period.
  closed->SaveData();
  EXPECT_EQ(Count("Select Count(*) From ProgreBZSM Where GUIDB = :n", {{"n", PageNode("c1", 1, 0)}}), 0)
      << "nothing is written for a closed period";

  Click(PageNode("c1", 2, 0));
  auto* open = qobject_cast<TfmProXXJD*>(Front());
  // Frames are kept per page, so the read-only state of period 1 cannot carry over to the open
  // period.
  ASSERT_NE(open, closed) << "another period, another frame";
  EXPECT_TRUE(open->plXXJDBJ->isEnabled());
  open->edtXXJDContent->setFocus();
  open->edtXXJDContent->insertPlainText("主体完成");
  Click(PageNode("c1", 2, 1));  // leaving the front writes it
  // The row did not exist before. The save creates it and stores the period's name along with the
  // text.
  EXPECT_EQ(Scalar("Select GCGK From ProgreBZSM Where GUIDB = :n", {{"n", PageNode("c1", 2, 0)}}).toString(), "第2期");
  EXPECT_FALSE(Scalar("Select Content From ProgreBZSM Where GUIDB = :n", {{"n", PageNode("c1", 2, 0)}})
                   .toByteArray()
                   .isEmpty());
  Q_UNUSED(w);
}

TEST_F(SheetViewTest, TheSummaryFramesShowTheirRows) {
  // Adds an open third period, which leaves the first two closed for the remarks check below.
  NewPeriod("c1", "第3期", "2024-03-01", "2024-03-31");
  // Only the project node gets posted amounts. The nodes below it have none in this period and
  // must still be listed, with empty cells.
  Insert("FYHZ", {{"GUIDA", UnitNode("c1", 3, "c1P")}, {"GUIDB", PageNode("c1", 3, 1)}, {"IsType", 1}, {"Period", 3},
                  {"SBMoney", 120}, {"HTMoney", 5000}, {"IsDel", 0}});
  TfmProgressPaymentA& w = Show();
  Click(PageNode("c1", 3, 1));
  auto* summary = qobject_cast<TfmProHTNPar*>(Front());
  ASSERT_NE(summary, nullptr);
  db::Query& rows = *summary->qryHTNParMoney;
  ASSERT_EQ(rows.RecordCount(), 4);
  rows.First();
  EXPECT_EQ(rows.FieldByName("Name").AsString(), "项目");
  EXPECT_DOUBLE_EQ(rows.FieldByName("SBMoney").AsFloat(), 120);
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1"));
  // The indent comes from the depth, two blanks a level, and is part of the Name text of this
  // list.
  EXPECT_EQ(rows.FieldByName("Name").AsString(), "    单位工程1") << "two levels below: four blanks";
  // Null, not 0, so the grid shows an empty cell where nothing was posted.
  EXPECT_TRUE(rows.FieldByName("SBMoney").IsNull()) << "no posted amounts: empty cells";
  EXPECT_EQ(rows.Tag(), -1) << "never marked, never written";

  Click(SummaryNode());
  auto* payments = qobject_cast<TfmProJDFYHZ*>(Front());
  ASSERT_NE(payments, nullptr);
  db::Query& periods = *payments->qryJDFYHZ;
  ASSERT_EQ(periods.RecordCount(), 3);
  QStringList names;
  // Walks the rows as the query returns them, so the comparison checks their order as well as
  // their names.
  for (periods.First(); !periods.Eof(); periods.Next()) names << periods.FieldByName("QS").AsString();
  EXPECT_EQ(names, QStringList({"第1期", "第2期", "第3期"})) << "stored order";
  // The remarks of the open period are written; a closed period's row refuses them.
  ASSERT_TRUE(periods.Locate("Period", 3));
  periods.Edit();
  periods.FieldByName("Remarks").SetAsString("按80%支付");
  periods.Post();
  // The rows of all periods are in one query, so the refusal has to depend on the current row:
  // period 1 throws on Edit, while period 3 has just been changed.
  ASSERT_TRUE(periods.Locate("Period", 1));
  EXPECT_ANY_THROW(periods.Edit());
  Click(NotesNode());  // leaving the front writes it
  EXPECT_EQ(Scalar("Select Remarks From ProgreJDFYHZ Where GUIDE = 'c1' And Period = 3").toString(), "按80%支付");
  // A null remark also reads as empty text, so this holds whether the closed period's field is
  // null or blank.
  EXPECT_EQ(Scalar("Select Remarks From ProgreJDFYHZ Where GUIDE = 'c1' And Period = 1").toString(), "");
  Q_UNUSED(w);
}

}  // namespace
}  // namespace progress_test
