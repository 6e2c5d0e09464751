// The measurement window offscreen: registration for the main window's page, the navigation, the
// first-time copy of the contract bill, the stage combo, detail lines typed in the list, the input
// mode switch and the messages the window answers.
#include "MeterageTestProject.h"

#include "app/calc/uExpression.h"
#include "app/measure/uMeterage.h"
#include "app/measure/uMeterageAttributeRange.h"
#include "app/measure/uMeterageSetAttribute.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uContractModules.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

using measure_test::MeterageProject;
using measure_test::Typed;

// Fixture with one contract c1, its priced bill and two stages. The window is not built in SetUp
// but by Open(), so that a test can change the tables first and see what the window makes of them.
// The click helpers work on the window Open() made and must not run before it.
class MeterageWindow : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    InitFunctionTable();
    // AppDir is a global that outlives the test, so it is kept here and put back in TearDown. It
    // is saved before the first ASSERT below: a failed ASSERT ends SetUp and skips the test body,
    // but TearDown still runs and needs the saved value.
    savedAppDir_ = AppDir;
    AppDir = QDir(Folder()).filePath("app") + "/";
    QDir().mkpath(AppDir + "Data/Moban");
    // A contract with a priced bill: tree P > U, items i1, i2 below heading d; a measure.
    Insert("ContractHT", {{"GUIDA", "c1"}, {"Name", "一号合同"}, {"IsDel", 0}});
    ASSERT_TRUE(EnsureContractModuleRoots("c1"));
    ASSERT_TRUE(CreateModuleDefaultNodes("c1", 7));
    Exec("Update MeterageTree Set IsShow=1 Where GUIDE='c1'");
    Insert("CJZTree", {{"GUIDA", "P"}, {"GUIDB", ""}, {"GUIDD", "c1"}, {"Name", "项目"}, {"Leve", 1}, {"DataID", "00000001"},
                       {"Parent", "00000000"}, {"IsDel", 0}});
    Insert("CJZTree", {{"GUIDA", "U"}, {"GUIDB", "P"}, {"GUIDD", "c1"}, {"Name", "土建"}, {"Leve", 3}, {"DataID", "0000000100000001"},
                       {"Parent", "00000001"}, {"IsDel", 0}});
    // A deleted row beside the live unit, there to show that the copy leaves it out.
    Insert("CJZTree", {{"GUIDA", "OLD"}, {"GUIDB", "P"}, {"GUIDD", "c1"}, {"Name", "旧"}, {"Leve", 3}, {"DataID", "0000000100000002"},
                       {"Parent", "00000001"}, {"IsDel", -1}});
    // The key doubles as the code and as part of the name, so a row is recognised in any column.
    // The rows below use ProID -1 for the sheet's root, 0 for a heading and 1 for an item.
    const auto bill = [&](const char* table, const char* key, const char* parent, int proID, QVariant gcl, QVariant qb) {
      Insert(table, {{"GUIDA", key}, {"GUIDB", parent}, {"GUIDD", "c1"}, {"GUIDE", "U"}, {"ProID", proID}, {"Code", key},
                     {"Name", QString("项") + key}, {"Unit", "m3"}, {"GCL", gcl}, {"QBGCL", qb}, {"IsDel", 0}});
    };
    bill("CJZDWFBFX", "r", "", -1, QVariant(), QVariant());
    bill("CJZDWFBFX", "d", "r", 0, QVariant(), QVariant());
    bill("CJZDWFBFX", "i1", "d", 1, 12.5, 3);
    bill("CJZDWFBFX", "i2", "d", 1, QString(), QVariant());
    bill("CJZDWDJCSXM", "m1", "", 1, 2, QVariant());
    node = Text("Select GUIDA From MeterageTree Where ProType=2 And GUIDE='c1'");
    AddStage(node, "S1", "一期");
    AddStage(node, "S2", "二期");
    SetInputModeRow(0);
  }
  // The window goes first, while the project is still there. Left to the member's destructor it
  // would outlive the base class's TearDown.
  void TearDown() override {
    window.reset();
    AppDir = savedAppDir_;
    MeterageProject::TearDown();
  }
  TfmMeterage& Open() {
    window = std::make_unique<TfmMeterage>();
    window->resize(1024, 600);
    window->ModuleOpened();
    window->show();
    QApplication::processEvents();
    return *window;
  }
  // Moves the focus and then calls the click handler itself, as a click would do both. The ASSERT
  // leaves only this helper, so after an unknown key the test goes on with the old node.
  void ClickNav(const QString& key) {
    const widgets::TreeNode n = window->gdNavBar->FindNodeByKey(key);
    ASSERT_TRUE(n) << key.toStdString();
    window->gdNavBar->SetFocusedNode(n);
    window->gdNavBarClick(true);
  }
  // Looks for the unit by GUIDC, which holds the bill's key; the row's own key is not known to the
  // tests.
  void ClickUnit() {
    for (const widgets::TreeNode& n : window->TreeGC->AllNodes())
      if (n.Value("GUIDC").toString() == "U") window->TreeGC->SetFocusedNode(n);
    window->TreeGCClick(true);
  }
  std::unique_ptr<TfmMeterage> window;
  QString node, savedAppDir_;
  // Answers are pushed before the action that opens the dialog, because the dialog runs inside
  // that call.
  widgets::DialogHook hook;
};

TEST_F(MeterageWindow, TheMainWindowsPageOpensIt) {
  RegisterMeterageForms();
  EXPECT_TRUE(IsModuleFormClassRegistered("TfmMeterage"));
}

TEST_F(MeterageWindow, AContractBillNodeIsCopiedOnce) {
  TfmMeterage& w = Open();
  EXPECT_TRUE(w.plClientB->isVisibleTo(&w));
  ClickNav(node);
  EXPECT_EQ(w.CurHTGUID, node);
  EXPECT_EQ(w.NavKind, 2);
  // The live tree only, the items of the sheets in bill order, budget quantities of none 0.
  EXPECT_EQ(Column("Select Name||'|'||GUIDC||'|'||IFNULL(GUIDD,'')||'|'||HTGUID From MeterageChildTree Order By SID"),
            (QStringList{"项目|P||" + node, "土建|U|P|" + node}));
  // Reads i1 as i1|1|12.5|3.0|U|1: the bill's GCL has become YSGCL, QBGCL is kept, and the last 1
  // says that OrderIndex equals SID. The second field is 1 for rows of CJZDWFBFX and 3 for m1 from
  // CJZDWDJCSXM. The root r, with ProID -1, is not copied.
  EXPECT_EQ(Column("Select GUIDA||'|'||QDType||'|'||YSGCL||'|'||IFNULL(QBGCL,'')||'|'||GCGUID||'|'||(OrderIndex=SID) From MeterageA "
                   "Order By SID"),
            (QStringList{"d|1|0.0||U|1", "i1|1|12.5|3.0|U|1", "i2|1|0.0||U|1", "m1|3|2.0||U|1"}));
  // Again: nothing more.
  w.CurHTGUID.clear();
  // The window's current key was just emptied, so this click cannot lean on it to know that the
  // node was handled before; the count must still stay at 4.
  ClickNav(node);
  EXPECT_EQ(Count("Select Count(*) From MeterageA"), 4);
  // The stages became the combo's and the sheets' columns.
  EXPECT_EQ(w.cbStage->count(), 2);
  EXPECT_EQ(w.CurStageGUID, "S1");
  EXPECT_EQ(w.FmeMeterage1->FmeFBFX->Stages.size(), 2);
  // Bid-clearing quantities follow the contract bill on notice 1147.
  Exec("Update CJZDWFBFX Set QBGCL=8 Where GUIDA='i1'");
  // The value sent is the contract's key, not the node's. The copied quantity was 3 and must
  // follow the bill to 8 without the node being clicked again.
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = 1147;
  event.MsgValue = "c1";
  w.DoMsgInfo(event);
  EXPECT_DOUBLE_EQ(Number("Select QBGCL From MeterageA Where GUIDA='i1'"), 8);
}

TEST_F(MeterageWindow, AnAddEntryAsksForAProjectAndCancellingKeepsTheNode) {
  TfmMeterage& w = Open();
  ClickNav(node);
  const QString entry = Text("Select GUIDA From MeterageTree Where ProType=300 And GUIDE='c1'");
  // A null text stands for cancelling. ClickNav has already moved the focus to the entry by then,
  // so the window has to move it back as well as keep CurHTGUID.
  hook.Push(Typed(nullptr));
  ClickNav(entry);
  EXPECT_EQ(w.CurHTGUID, node);
  EXPECT_EQ(w.gdNavBar->FocusedNode().Value("GUIDA").toString(), node);
  hook.Push(Typed("路桥"));
  ClickNav(entry);
  const QString project = Text("Select GUIDA From MeterageTree Where Name='路桥'");
  EXPECT_EQ(w.CurHTGUID, project);
  EXPECT_EQ(w.NavKind, 3);
  EXPECT_TRUE(w.plOtherTree->isVisibleTo(&w));
  EXPECT_TRUE(w.BarBtnImportCJZ->isEnabled());
}

TEST_F(MeterageWindow, DetailLinesTypedInTheListReachTheSheet) {
  TfmMeterage& w = Open();
  ClickNav(node);
  // Stage rows for the copied items.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& stages = dynamic_cast<TfmMeterageSetAttribute&>(dialog);
    stages.actAddStageExecute();
    stages.qryList.Edit();
    stages.qryList.FieldByName("Name").SetText("三期");
    stages.done(QDialog::Accepted);
    return stages.result();
  }));
  w.WndProc(WM_CMD_SetJieD, 0, 0);
  EXPECT_EQ(w.cbStage->count(), 3);
  // One row for each of the items i1, i2 and m1; the heading d gets none.
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0 And AttribGUID Not In ('S1','S2')"), 3);
  // The existing stages have no rows yet: made as the stage maintenance would for new ones.
  Exec("Insert Into MeterageB (Level,ParentSID,IsType,HTGUID,GCGUID,XMGUID,AttribGUID,Adderss,JieG,IsDel) "
       "Select 0,0,1,HTGUID,GCGUID,GUIDA,'S1','一期','',0 From MeterageA Where ProID=1");
  ClickUnit();
  ASSERT_TRUE(w.FmeMeterage1->FmeFBFX->qryList.Locate("GUIDA", "i1"));
  w.FmeMeterage1->FmeFBFX->gdTreeListClick(true);
  ASSERT_EQ(w.CurStageGUID, "S1");
  ASSERT_TRUE(w.qryGCLList->Active());
  ASSERT_EQ(w.qryGCLList->RecordCount(), 1);  // the stage row
  EXPECT_GT(w.CurStageRowSID, 0);
  w.InsertOrAppendGCMX(false);
  ASSERT_EQ(w.qryGCLList->RecordCount(), 2);
  // The new line is found by its parent, the stage row. The stage row itself has ParentSID 0 and
  // cannot match.
  ASSERT_TRUE(w.qryGCLList->Locate("ParentSID", w.CurStageRowSID));
  w.qryGCLList->Edit();
  // YSGCL in a formula is the item's own budget quantity, so i1 gives 12.5 * 2 = 25. The result
  // has to arrive in three places: the line's JieG, the item's SumGCL and the stage's cell in the
  // sheet.
  w.qryGCLList->FieldByName("JSS").SetText("YSGCL*2");
  QApplication::processEvents();
  EXPECT_EQ(Text("Select JieG From MeterageB Where Level=1 And XMGUID='i1'"), "25");
  EXPECT_DOUBLE_EQ(Number("Select SumGCL From MeterageA Where GUIDA='i1'"), 25);
  // RecNo counts from 1 and the cell rows from 0, hence the minus one; column 0 is the first
  // stage, S1.
  EXPECT_EQ(w.FmeMeterage1->FmeFBFX->StageCellText(w.FmeMeterage1->FmeFBFX->qryList.RecNo() - 1, 0), "25");
  // A formula that does not evaluate is shown after the edit, nothing written.
  ASSERT_TRUE(w.qryGCLList->Locate("ParentSID", w.CurStageRowSID));
  w.qryGCLList->Edit();
  w.qryGCLList->FieldByName("JSS").SetText("2*(");
  QApplication::processEvents();
  // The message comes after the edit has ended, so the event loop needs some time before shown_ is
  // read.
  QTest::qWait(150);
  EXPECT_EQ(Text("Select JSS From MeterageB Where Level=1 And XMGUID='i1'"), "YSGCL*2");
  EXPECT_FALSE(shown_.isEmpty());
  // Deleting the line after the question.
  ASSERT_TRUE(w.qryGCLList->Locate("ParentSID", w.CurStageRowSID));
  // Agrees to the question. With its only line gone the item's sum must fall from 25 back to 0.
  answer_ = 1;
  w.btnDelMeterageBClick();
  EXPECT_TRUE(shown_.last().startsWith("确认要删除明细【"));
  EXPECT_DOUBLE_EQ(Number("Select SumGCL From MeterageA Where GUIDA='i1'"), 0);
}

TEST_F(MeterageWindow, TheFirstMultiStageViewKeepsTheColumnsOfStagesApart) {
  TfmMeterage& w = Open();
  ClickNav(node);
  delete GetMeterageAttributeRangeForm();  // shown for the first time below
  QList<QRect> boxes;
  int areaWidth = 0;
  // The boxes are measured while the dialog is up, and rejecting it then lets trigger() return.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& range = dynamic_cast<TfmMeterageAttributeRange&>(dialog);
    for (QCheckBox* box : range.StageBoxes) boxes << box->geometry();
    areaWidth = range.sbStages->widget()->width();
    return int(QDialog::Rejected);
  }));
  w.BtnMultiArrtibView->trigger();
  ASSERT_EQ(boxes.size(), 2);
  // Two boxes share a row, the second starting 20 pixels past the middle: an area 400 wide puts it
  // at 220.
  EXPECT_EQ(boxes[1].left(), areaWidth / 2 + 20);
  EXPECT_GT(boxes[1].left(), boxes[0].right()) << "the second column lies over the first one's caption";
  EXPECT_EQ(boxes[0].top(), boxes[1].top());
}

TEST_F(MeterageWindow, AFailedModeSwitchKeepsMenuAndProject) {
  TfmMeterage& w = Open();
  ClickNav(node);
  EXPECT_EQ(w.InputMode(), measure::kDetailSum);
  // Makes the switch fail in the middle of its writes. A row trigger fires only when a row is
  // updated, so the node must have been clicked before, which fills MeterageA.
  Exec("Create Trigger Refuse Before Update Of SUMGCL On MeterageA Begin Select Raise(Abort,'拒绝'); End;");
  answer_ = 1;
  w.SwitchInputMode(measure::kManual);
  // The window's mode, the button's caption and the stored mode must agree after a failure; a
  // switch that changed one of them too early would show here.
  EXPECT_EQ(w.InputMode(), measure::kDetailSum);
  EXPECT_EQ(w.btnInputMode->text(), "明细汇总");
  EXPECT_EQ(measure::ReadInputMode(), measure::kDetailSum);
  EXPECT_TRUE(shown_.last().startsWith("TfmMeterage.SetInputMode\n"));
  Exec("Drop Trigger Refuse");
  // The same call without the trigger goes through, which shows that the trigger alone stopped the
  // first one.
  w.SwitchInputMode(measure::kManual);
  EXPECT_EQ(w.InputMode(), measure::kManual);
  EXPECT_EQ(w.btnInputMode->text(), "手动录入");
  EXPECT_FALSE(w.cbStage->isEnabled());
  EXPECT_EQ(measure::ReadInputMode(), measure::kManual);
}

TEST_F(MeterageWindow, QuantityImportsWithoutStagesAskAndStopWhenDeclined) {
  // Must come before Open(), as the window takes its stages from this table.
  Exec("Update MeterageAttr Set ISDEL=-1");
  TfmMeterage& w = Open();
  ClickNav(node);
  ASSERT_TRUE(w.StageGUIDs.isEmpty());
  answer_ = 3;
  w.ImportQuantitiesFromFile(1);
  w.ImportQuantitiesFromExcel();
  // One question from each of the two imports, so neither of them goes on after the refusal.
  EXPECT_EQ(shown_.filter("无阶段属性!是否现在添加？").size(), 2);
  EXPECT_TRUE(hook.Requests().empty());  // neither the stage dialog nor a file dialog
}

TEST_F(MeterageWindow, WithoutContractsThePanelsHide) {
  // Hides every node before the window reads the tree, so there is nothing it could choose on
  // opening.
  Exec("Update MeterageTree Set IsShow=0");
  TfmMeterage& w = Open();
  EXPECT_FALSE(w.plClientB->isVisibleTo(&w));
  EXPECT_FALSE(w.plTree->isVisibleTo(&w));
  EXPECT_EQ(w.cbStage->count(), 0);
  EXPECT_EQ(w.CurHTGUID, "");
  // A worker's message carries no text pointer the window would read.
  EXPECT_EQ(w.WndProc(WM_WORKERFEEDBACK, 12345, 0), 0);
}

}  // namespace
