// The adjustment pages of the progress-payment window offscreen: the labour page with its unit
// project's rows and fee items, the summary of a project node, and "设置范围" through the window.
#include "app/progress/uProgressPayment.h"
#include "app/progress/uRGFTCRange.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QToolButton>

namespace progress_test {
namespace {

using namespace progress;

class AdjustWindowTest : public AdjustProject {
 protected:
  void SetUp() override {
    AdjustProject::SetUp();
    ASSERT_TRUE(appDir_.isValid());
    savedAppDir_ = AppDir;
    AppDir = appDir_.path() + "/";
    QDir().mkpath(AppDir + "Data/Moban");
  }
  void TearDown() override {
    window.reset();
    AppDir = savedAppDir_;
    AdjustProject::TearDown();
  }
  TfmProgressPayment& Show() {
    window = std::make_unique<TfmProgressPayment>();
    window->resize(1024, 728);
    window->show();
    return *window;
  }
  void Click(const QString& node) {
    ASSERT_TRUE(window->Sheets().qryTreeNavBar->Locate("GUIDA", node)) << node.toStdString();
    window->OpenNavNode();
  }
  std::unique_ptr<TfmProgressPayment> window;
  QTemporaryDir appDir_;
  QString savedAppDir_;
};

TEST_F(AdjustWindowTest, TheLabourPageShowsAUnitProjectsRowsAndFeeItemsAndAppliesTheRange) {
  SetApproved(2, "c1U1i1", 40, 200);
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 3, 3));
  EXPECT_EQ(w.PageControlChild->ActivePage(), w.tsTC);
  EXPECT_EQ(w.pcTC->ActivePage(), w.tsRGFTC);
  ASSERT_TRUE(w.Sheets().qryChildTreeTC->Locate("GUIDC", "c1U1"));
  w.gdRGFTree->SetFocusedNode(w.gdRGFTree->FindNodeByKey("c1U1"));
  emit w.gdRGFTree->CellClick(w.gdRGFTree->FocusedNode(), nullptr);
  EXPECT_TRUE(w.btnRGFTCA->isVisible());
  EXPECT_FALSE(w.btnRGFTCHZ->isVisible());
  EXPECT_EQ(w.Sheets().qryRGFTCQF->RecordCount(), 4) << "fee items made on first choice";
  EXPECT_FALSE(w.cbCLCL->isVisible()) << "the over-quantity filter is never offered";

  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& range = static_cast<TfmRGFTCRange&>(dialog);
    range.SetPeriodChecked(1, true);
    range.kbmTable.Locate("GUIDA", "c1U1");
    range.kbmTable.Edit();
    range.kbmTable.FieldByName("JQ1").SetValue(100);
    range.kbmTable.FieldByName("TZQ1").SetValue(110);
    range.kbmTable.Post();
    range.btnOK->click();
    return QDialog::Accepted;
  }));
  emit w.actRGTCSetFW->triggered();
  ASSERT_TRUE(w.Sheets().qryRGFTC->Locate("GUIDC;MID", QVariantList{"c1U1i1", 2}));
  EXPECT_DOUBLE_EQ(w.Sheets().qryRGFTC->FieldByName("JCHJ").AsFloat(), 20);
  EXPECT_NE(w.gdRGFTCList->FindNodeByKey(w.Sheets().qryRGFTC->FieldByName("DataID").AsString()), widgets::TreeNode());

  // The project node: the summary page with the tree's adjustment.
  w.gdRGFTree->SetFocusedNode(w.gdRGFTree->FindNodeByKey("c1P"));
  emit w.gdRGFTree->CellClick(w.gdRGFTree->FocusedNode(), nullptr);
  EXPECT_EQ(w.pcRGFTC->ActivePageIndex(), 2);
  EXPECT_TRUE(w.btnRGFTCHZ->isVisible());
  EXPECT_EQ(w.gdRGFTCMoney->DataSet(), w.Labour().qryRGFTCSumMoney);
  EXPECT_EQ(w.Labour().qryRGFTCSumMoney->RecordCount(), 4);
}

}  // namespace
}  // namespace progress_test
