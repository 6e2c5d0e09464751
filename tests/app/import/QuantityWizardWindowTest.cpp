// The two quantity import wizards driven offscreen page by page: the checks that keep a page,
// pairing, the rule, the preview with a manual link, and the hand-over after the prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>

#include "app/import/uBillMatchTree.h"
#include "app/import/uImportJDGCLForCJZ.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/import/uManualRelationQD.h"
#include "app/import/uPanelButton.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uSheetTexts.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "tests/app/import/QuantityFixture.h"
#include "tests/app/tools/ProjectDbTestUtil.h"

namespace {

using namespace quantity_test;
using widgets::DialogAnswer;

// Checks top-level nodes alone. The unit projects sit below p, so the tests depend on a parent's
// check reaching its children.
void TickAll(widgets::TreeList& tree) {
  for (int i = 0; i < tree.Count(); ++i) tree.TopNode(i).SetCheckState(Qt::Checked);
}

// The data gives one match by code, one pair (s2 and i2) with equal name and unit but different
// codes, and one matching measure. That leaves something to link by hand under rule 0 and nothing
// under rule 1. The file's measures table stays empty because this wizard reads measures from the
// item table.
class QuantityWizardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      return 1;
    });
    MakeBills(d_.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}, {"s2", "U1", "B2", "回填", "m3"}});
    MakeBills(d_.sourceMeasures, {{"c1", "U1", "M1", "脚手架", "项", 1, 0, 3}});
    MakeBills(d_.importItems, {{"i1", "V1", "A1", "挖土", "m3", 1, 10, 1}, {"i2", "V1", "B9", "回填", "m3", 1, 7, 1},
                               {"i3", "V1", "M1", "脚手架", "项", 1, 3, 3}});
    MakeBills(d_.importMeasures, {});
  }
  void TearDown() override { SetMessageBoxHook(saved_); }

  TMessageBoxHook saved_;
  QStringList shown_;
  Data d_;
};

TEST_F(QuantityWizardWindow, PricingFileWizardWalksItsPagesAndHandsOverAfterThePrompt) {
  TfmImportJDGCLForCJZ w;
  EXPECT_EQ(w.windowTitle(), "从 CJZ 中导入工程量");
  // Kinds 0 and 1 differ in the title; any other number tried here is refused with an exception.
  w.SetSourceKind(1);
  EXPECT_EQ(w.windowTitle(), "从 GCFX 中导入工程量");
  EXPECT_THROW(w.SetSourceKind(2), TImportError);
  EXPECT_THROW(TfmImportJDGCLForCJZ::TOption(nullptr), TImportError) << "AForm Is Null";
  w.Prepare();
  w.Option->SourceGCS.DataSet = &d_.sourceTree;
  w.Option->SourceFBFXQD.DataSet = &d_.sourceItems;
  w.Option->SourceCSXMQD.DataSet = &d_.sourceMeasures;
  w.Option->ImportGCS.DataSet = &d_.importTree;
  w.Option->ImportQD.DataSet = &d_.importItems;
  QStringList calls;
  // Records whether the window is still visible, which pins that it closes before the callbacks
  // run.
  w.Option->OnBeforeComplete = [&] { calls << QStringLiteral("before:") + (w.isVisible() ? "shown" : "closed"); };
  w.Option->OnCompletes = [&](db::DataSet& fbfx, db::DataSet& csxm, const QString& text, int kind, int skip) {
    calls << QStringLiteral("%1/%2 [%3] %4 %5").arg(fbfx.RecordCount()).arg(csxm.RecordCount()).arg(text).arg(kind).arg(skip);
    calls << fbfx.FieldByName("GUIDA").AsString() + "=" + fbfx.FieldByName("GCL").AsString();
    return true;
  };
  w.Option->SetActive(true);
  ASSERT_TRUE(w.Option->Active());
  w.show();

  // A refused step shows one message of kind 3 and leaves the page as it was. The same click is
  // repeated after each requirement is met: first the ticks, then the pairs.
  w.plNextClick();
  EXPECT_EQ(shown_.takeFirst(), "3:请选择需要导入工程量的单位");
  EXPECT_EQ(w.CurrentPage(), 0);
  TickAll(*w.DBTreeSel);
  w.plNextClick();
  ASSERT_EQ(w.CurrentPageKind(), TWizardPage::Relations);
  w.plNextClick();
  EXPECT_EQ(shown_.takeFirst(), "3:请建立对应关系");
  w.AutoRelate();
  w.plNextClick();
  ASSERT_EQ(w.CurrentPageKind(), TWizardPage::Rule);
  EXPECT_TRUE(w.RuleTiles[0]->Chosen());
  w.plNextClick();
  ASSERT_EQ(w.CurrentPageKind(), TWizardPage::Preview);
  EXPECT_EQ(w.plNext->text(), "完成");
  // The unit project's counts, and "?" on the unmatched item.
  const widgets::TreeNode unit = w.DBTreeGCSPreview->FocusedNode();
  EXPECT_EQ(unit.Value("Key").toString(), "u1");
  // The count reads matched/total: s1 is matched and s2 is not, so 1/2. The padding in front is
  // part of the compared text.
  EXPECT_EQ(unit.Text(w.DBTreeGCSPreview->ColumnByName("colPreviewCount0")->Id()), "     1/2");
  TBillMatchTree& items = *w.BillTrees[kItemBill];
  const widgets::TreeNode s2 = items.FindNodeByKey("s2");
  EXPECT_EQ(s2.Text(items.ColumnByFieldName("GCL")->Id()), "?");
  EXPECT_TRUE(items.HasMatchRow(items.FindNodeByKey("s1")));

  // "关联" on s2 offers the free imported items of the paired unit project.
  widgets::DialogHook hook;
  // The function runs while the dialog is open. The link is expected to hold although Rejected is
  // returned, so Confirm is what settles the choice.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& m = static_cast<TfmManualRelationQD&>(d);
    QStringList offered;
    m.TreeQD->ForEachNode([&](const widgets::TreeNode& n) { return offered << n.Value("Key").toString(), true; });
    EXPECT_EQ(offered, QStringList{"i2"});
    m.TreeQD->SetFocusedNode(m.TreeQD->FindNodeByKey("i2"));
    m.Confirm();
    return QDialog::Rejected;
  }));
  // Linking acts on the focused node, so the focus has to be set first.
  items.SetFocusedNode(s2);
  w.LinkCurrent(false);
  EXPECT_EQ(items.FindNodeByKey("s2").Text(items.ColumnByFieldName("GCL")->Id()), "7");
  EXPECT_EQ(w.DBTreeGCSPreview->FocusedNode().Text(w.DBTreeGCSPreview->ColumnByName("colPreviewCount0")->Id()), "     2/2");

  // Cancelling the prompt keeps the wizard; confirming with "忽略导入" hands over.
  hook.Push(DialogAnswer::Reject());
  // The queued answer rejects the prompt. No callback may have run and the window must still be
  // open, so that the user can go on.
  w.plNextClick();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(w.isVisible());
  w.rbSD->setChecked(true);
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    static_cast<TfmPromptDialog&>(d).MLRadioSkip->setChecked(true);
    return QDialog::Accepted;
  }));
  w.plNextClick();
  // Two items and one measure are handed over with an empty text. The 1 before last follows from
  // rbSD being checked, the last one from the skip button in the prompt. The first item row is s1
  // with its 10.
  EXPECT_EQ(calls, (QStringList{"before:closed", "2/1 [] 1 1", "A-s1=10"}));
}

// The callers walk the matches they are handed while the preview's trees still hold them.
// The callers walk the matches they are handed while the preview's trees still show the rows of
// one unit project: the trees follow the walk over the matches of every unit project.
TEST_F(QuantityWizardWindow, CallbacksMayWalkMoreMatchesThanThePreviewShowed) {
  Data d;
  std::vector<Bill> source, imported;
  // The first 10 items go to U1 and the other 110 to U2, so the preview of one unit project holds
  // far fewer rows than the callback will walk. Codes are padded to three digits, as in C007, and
  // each is unique, which gives 120 matches.
  for (int i = 0; i < 120; ++i) {
    const QString code = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
    const char* unit = i < 10 ? "U1" : "U2";
    const char* importedUnit = i < 10 ? "V1" : "V2";
    source.push_back({QStringLiteral("s%1").arg(i), unit, code, QStringLiteral("项%1").arg(i), "m3"});
    imported.push_back({QStringLiteral("i%1").arg(i), importedUnit, code, QStringLiteral("项%1").arg(i), "m3", 1, double(i + 1)});
  }
  MakeBills(d.sourceItems, source);
  MakeBills(d.sourceMeasures, {});
  MakeBills(d.importItems, imported);
  MakeBills(d.importMeasures, {});
  TfmImportJDGCLForCJZ w;
  w.resize(1024, 600);
  // Binds the engine directly instead of going through the options. The data is declared before
  // the window and therefore destroyed after it.
  d.Bind(w.Engine);
  int walked = 0;
  w.Option->OnCompletes = [&](db::DataSet& fbfx, db::DataSet&, const QString&, int, int) {
    // Moving the cursor is the point of the test: the trees of the preview are attached to this
    // data set and follow it while its rows change.
    for (fbfx.First(); !fbfx.Eof(); fbfx.Next()) ++walked;
    return true;
  };
  w.Option->SetActive(true);
  w.show();
  TickAll(*w.DBTreeSel);
  w.plNextClick();
  w.AutoRelate();
  w.plNextClick();
  w.plNextClick();
  ASSERT_EQ(w.CurrentPageKind(), TWizardPage::Preview);
  // Lets the trees handle their pending events, so that they hold the rows of the unit project
  // shown when the walk begins.
  QApplication::processEvents();
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Accept());
  w.plNextClick();
  EXPECT_EQ(walked, 120);
}

TEST_F(QuantityWizardWindow, MessagesSwitchControlsAndRematch) {
  TfmImportJDGCLForCJZ w;
  d_.Bind(w.Engine);
  w.Option->SetActive(true);
  ASSERT_TRUE(w.Option->Active());
  // Without a callback the hand-over is refused on the last page.
  TickAll(*w.DBTreeSel);
  w.plNextClick();
  w.AutoRelate();
  w.plNextClick();
  w.SelectRule(1);
  w.plNextClick();
  EXPECT_EQ(Quantities(w.Engine.TBSourceQD[kItemBill]), (QStringList{"s1=10", "s2=7"})) << "name and unit ignore codes";
  // Going back to rule 0 and sending the message matches again without turning pages. The item i2
  // loses its match, since B9 is not B2.
  w.SelectRule(0);
  sys::SendMessage(w.Handle(), WM_REMATCHQUANTITIES, 0, 0);
  EXPECT_EQ(MatchRows(w.Engine.TBSourceQD[kItemBill]), QStringList{"s1<-i1"});
  // A wParam of 0 disables the controls of the source data sets and 1 enables them again, so the
  // two messages have to come in pairs.
  sys::SendMessage(w.Handle(), WM_WORKERFEEDBACK, 0, 0);
  EXPECT_TRUE(d_.sourceItems.ControlsDisabled());
  sys::SendMessage(w.Handle(), WM_WORKERFEEDBACK, 1, 0);
  EXPECT_FALSE(d_.sourceItems.ControlsDisabled());
  widgets::DialogHook hook;
  // The prompt is accepted before the missing callbacks are noticed. The error then appears as a
  // message of kind 1, and the wizard stays on the preview.
  hook.Push(DialogAnswer::Accept());
  w.plNextClick();
  EXPECT_EQ(shown_.value(0), "1:TfmImportJDGCLForCJZ.plNextClick\nOption.OnCompletes 和 Option.OnComplete 都为 Null");
  EXPECT_EQ(w.CurrentPageKind(), TWizardPage::Preview);
}

class MeasurementWizardWindow : public dbtools_test::ProjectDb {
 protected:
  // Empties the list as it reads it, so each check sees the messages since the previous one.
  QStringList Shown() {
    QStringList texts;
    for (const auto& m : shown_) texts << QString::number(m.kind) + ":" + m.text;
    shown_.clear();
    return texts;
  }
};

TEST_F(MeasurementWizardWindow, AStagePageThatFailsStaysWhereItIs) {
  CreateProject({"MeterageA"});  // no detail lines table: summing the stages fails
  Data d;
  MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}});
  MakeBills(d.sourceMeasures, {});
  MakeBills(d.importItems, {{"s1", "U1", "A1", "挖土", "m3", 1, 0, 1, "m1"}});
  MakeBills(d.importMeasures, {});
  TfmImportJDGCLForJL w;
  const QStringList stages{"J1=一期", "J2=二期"};
  EXPECT_THROW(w.SetStages(nullptr, ""), TImportError);
  // An unknown key is not an error: both tiles are built and none is chosen, which is why the
  // first click on the next button is refused.
  w.SetStages(&stages, "J9");
  ASSERT_EQ(w.StageTiles.size(), 2);
  EXPECT_FALSE(w.StageTiles[0]->Chosen()) << "no tile of that key";
  d.Bind(w.Engine);
  w.Option->SetActive(true);
  w.show();
  w.plNextClick();
  EXPECT_EQ(Shown(), QStringList{"3:请选择待导入的阶段"});
  w.ClickStage("J1");
  w.ClickStage("J2");
  EXPECT_TRUE(w.StageTiles[0]->Chosen() && w.StageTiles[1]->Chosen()) << "several stages at once";
  w.plNextClick();
  const QStringList shown = Shown();
  ASSERT_EQ(shown.size(), 1);
  // Compares just the beginning, because the rest is the text of the database error.
  EXPECT_TRUE(shown[0].startsWith("1:TfmImportJDGCLForJL.plNextClick\n")) << shown[0].toStdString();
  EXPECT_EQ(w.CurrentPage(), 0) << "the page move is not carried out";
}

}  // namespace
