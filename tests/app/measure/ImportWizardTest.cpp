// The measurement wizard "批量导入工程量" driven page by page: the stage tiles, the prompt by the
// project's input mode, the one callback for the item bill and then the measures.
#include "MeterageTestProject.h"

#include "app/import/uPanelButton.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uSheetTexts.h"
#include "app/measure/uImportGCLForCJZ.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"
#include "tests/app/import/QuantityFixture.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using measure_test::MeterageProject;
using namespace quantity_test;
using widgets::DialogAnswer;

class ImportWizard : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}, {"s2", "U1", "B2", "回填", "m3"}});
    MakeBills(d.sourceMeasures, {{"c1", "U1", "M1", "脚手架", "项", 1, 0, 3}});
    MakeBills(d.importItems, {{"i1", "V1", "A1", "挖土", "m3", 1, 10, 1}, {"i2", "V1", "B9", "回填", "m3", 1, 7, 1}});
    MakeBills(d.importMeasures, {{"i3", "V1", "M1", "脚手架", "项", 1, 3, 3}});
  }
  // Through the pages to the preview, with the stage chosen as given.
  void WalkToPreview(TfmImportGCLForCJZ& w) {
    w.Option->SourceGCS.DataSet = &d.sourceTree;
    w.Option->SourceFBFX.DataSet = &d.sourceItems;
    w.Option->SourceCSXM.DataSet = &d.sourceMeasures;
    w.Option->ImportGCS.DataSet = &d.importTree;
    w.Option->ImportFBFX.DataSet = &d.importItems;
    w.Option->ImportCSXM.DataSet = &d.importMeasures;
    w.Option->SetActive(true);
    ASSERT_TRUE(w.Option->Active());
    w.show();
    w.plNextClick();  // no tile chosen: no check
    ASSERT_EQ(w.CurrentPageKind(), TWizardPage::Ticks);
    for (int i = 0; i < w.DBTreeSel->Count(); ++i) w.DBTreeSel->TopNode(i).SetCheckState(Qt::Checked);
    w.plNextClick();
    w.AutoRelate();
    w.plNextClick();
    w.plNextClick();
    ASSERT_EQ(w.CurrentPageKind(), TWizardPage::Preview);
  }
  Data d;
  widgets::DialogHook hook;
};

TEST_F(ImportWizard, TheItemBillFirstThenTheMeasuresIntoTheChosenStage) {
  TfmImportGCLForCJZ w;
  EXPECT_EQ(w.windowTitle(), "从 CJZ 中导入工程量 ");
  w.SetTitleText("一号楼.CJZ");
  w.SetSourceKind(1);
  EXPECT_EQ(w.windowTitle(), "从 GCFX 中导入工程量 一号楼.CJZ");
  EXPECT_THROW(w.SetSourceKind(2), TImportError);
  EXPECT_EQ(w.size(), QSize(938, 597));
  const QStringList stages{"S1=一期", "S2=二期"};
  w.SetStages(&stages, "S2");
  ASSERT_EQ(w.StageTiles.size(), 2);
  EXPECT_TRUE(w.StageTiles[1]->Chosen());
  QStringList calls;
  bool itemsWritten = false;
  w.Option->OnComplete = [&](db::DataSet& matches, const QString& stage, int skip) {
    QStringList rows;
    for (matches.First(); !matches.Eof(); matches.Next())
      rows << matches.FieldByName("Child").AsString() + "=" + matches.FieldByName("GCL").AsString();
    calls << QString("%1 %2 %3").arg(stage).arg(skip).arg(rows.join(','));
    return calls.size() > 1 || itemsWritten;
  };
  WalkToPreview(w);
  // The project measures in detail sum: the prompt speaks of detail lines.
  SetInputModeRow(0);
  QString cover;
  hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    cover = static_cast<TfmPromptDialog&>(dialog).lblCoverNote->text();
    return int(QDialog::Accepted);
  }));
  w.plNextClick();
  EXPECT_EQ(cover, "(已有工程量明细覆盖其明细)");
  // The item bill was not written: the measures are not offered and the wizard stays.
  EXPECT_EQ(calls, QStringList{"S2 0 A-s1=10"});
  EXPECT_TRUE(w.isVisible());
  itemsWritten = true;
  SetInputModeRow(1);
  hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    auto& prompt = static_cast<TfmPromptDialog&>(dialog);
    cover = prompt.lblCoverNote->text();
    prompt.MLRadioSkip->setChecked(true);
    return int(QDialog::Accepted);
  }));
  calls.clear();
  w.plNextClick();
  EXPECT_EQ(cover, "(已有工程量数据的覆盖其数据)");
  EXPECT_EQ(calls, (QStringList{"S2 1 A-s1=10", "S2 1 A-c1=3"}));
  EXPECT_EQ(w.FormTag, 1);
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST_F(ImportWizard, WithoutAChosenStageTheCallbackGetsAnEmptyKey) {
  TfmImportGCLForCJZ w;
  const QStringList stages{"S1=一期"};
  w.SetStages(&stages, "S9");
  EXPECT_FALSE(w.StageTiles[0]->Chosen());
  EXPECT_THROW(w.SetStages(nullptr, ""), TImportError);
  const QStringList none;
  EXPECT_THROW(w.SetStages(&none, ""), TImportError);
  QStringList stagesGiven;
  w.Option->OnComplete = [&](db::DataSet&, const QString& stage, int) {
    stagesGiven << stage;
    return true;
  };
  WalkToPreview(w);
  Exec("Delete From KeyValue Where GROUPNAME='Meterage'");
  hook.Push(DialogAnswer::Accept());
  w.plNextClick();
  EXPECT_EQ(stagesGiven, (QStringList{"", ""}));
}

}  // namespace
