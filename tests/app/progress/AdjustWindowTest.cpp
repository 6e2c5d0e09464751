// The adjustment pages of the progress-payment window offscreen: the labour page with its unit
// project's rows and fee items, the summary of a project node, and "设置范围" through the window.
#include "app/import/uImportXLS.h"
#include "app/import/uXLSImport.h"
#include "app/progress/uProgressPayment.h"
#include "app/progress/uRGFTCRange.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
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

// Runs the real payment window against the test project, with AppDir pointing at a temporary
// folder. Tests put their rows into the database before Show, so that the window finds them when
// it opens its pages.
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
    // The window goes first, while AppDir still points at the temporary folder and the project
    // data still exists.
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
  // Chooses a navigation page without the mouse: makes its row current, then calls the window's
  // own open step. Without the Locate the window would open whatever page was current before.
  void Click(const QString& node) {
    ASSERT_TRUE(window->Sheets().qryTreeNavBar->Locate("GUIDA", node)) << node.toStdString();
    window->OpenNavNode();
  }
  std::unique_ptr<TfmProgressPayment> window;
  QTemporaryDir appDir_;
  QString savedAppDir_;
};

// Walks the labour page from the unit project, through the range dialog, to the project node,
// checking which page and buttons show at each stop.
TEST_F(AdjustWindowTest, TheLabourPageShowsAUnitProjectsRowsAndFeeItemsAndAppliesTheRange) {
  SetApproved(2, "c1U1i1", 40, 200);
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 3, 3));
  EXPECT_EQ(w.PageControlChild->ActivePage(), w.tsTC);
  EXPECT_EQ(w.pcTC->ActivePage(), w.tsRGFTC);
  ASSERT_TRUE(w.Sheets().qryChildTreeTC->Locate("GUIDC", "c1U1"));
  w.gdRGFTree->SetFocusedNode(w.gdRGFTree->FindNodeByKey("c1U1"));
  // The click is emitted by hand after the focus is set, because the page's reaction is tied to
  // the click signal.
  emit w.gdRGFTree->CellClick(w.gdRGFTree->FocusedNode(), nullptr);
  EXPECT_TRUE(w.btnRGFTCA->isVisible());
  EXPECT_FALSE(w.btnRGFTCHZ->isVisible());
  EXPECT_EQ(w.Sheets().qryRGFTCQF->RecordCount(), 4) << "fee items made on first choice";
  EXPECT_FALSE(w.cbCLCL->isVisible()) << "the over-quantity filter is never offered";

  widgets::DialogHook hook;
  // The answer must be queued before the action is triggered: the dialog is modal, so the trigger
  // does not return until something has filled it in and closed it.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& range = static_cast<TfmRGFTCRange&>(dialog);
    range.SetPeriodChecked(1, true);
    // The range goes into the unit project's row, a price from 100 to 110, and is posted before OK
    // so that the dialog reads a finished record.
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
  // The row must have a node in the grid too; a data set refreshed without its list would pass the
  // check before this one.
  EXPECT_NE(w.gdRGFTCList->FindNodeByKey(w.Sheets().qryRGFTC->FieldByName("DataID").AsString()), widgets::TreeNode());

  // The project node: the summary page with the tree's adjustment.
  w.gdRGFTree->SetFocusedNode(w.gdRGFTree->FindNodeByKey("c1P"));
  // The same click on a node above the units switches to the summary page and swaps the buttons:
  // the one hidden for the unit project is now visible.
  emit w.gdRGFTree->CellClick(w.gdRGFTree->FocusedNode(), nullptr);
  EXPECT_EQ(w.pcRGFTC->ActivePageIndex(), 2);
  EXPECT_TRUE(w.btnRGFTCHZ->isVisible());
  EXPECT_EQ(w.gdRGFTCMoney->DataSet(), w.Labour().qryRGFTCSumMoney);
  EXPECT_EQ(w.Labour().qryRGFTCSumMoney->RecordCount(), 4);
}

// The price imports beside the material sheet list the sheet's fields under the grid's captions,
// so that the window matches a user's workbook headings (and the menu's import offers them at all).
TEST_F(AdjustWindowTest, ThePriceImportsOfferTheMaterialSheetsFieldsUnderItsCaptions) {
  OpenMaterial(3);
  const QString steel = AddClass(3, "钢材", S().qryCLTCTree->FieldByName("GUIDA").AsString());
  Insert("ProgreCLTC", {{"GUIDA", "m1"}, {"GUIDB", steel}, {"GUIDE", "c1"}, {"Period", 3}, {"Code", "C001"},
                        {"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"}, {"HTDJ", 4000}, {"JPrice", 4000},
                        {"GS", "按风险系数计算"}, {"JSSL", 2}, {"IsDel", 0}});
  TfmProgressPayment& w = Show();
  Click(PageNode("c1", 3, 4));
  ASSERT_TRUE(w.Sheets().qryCLTCTree->Locate("GUIDA", steel));
  // Making the class current in the tree does not load its materials; this call does, and the
  // Locate below depends on it.
  w.Material().OpenMaterialClass();
  ASSERT_TRUE(w.Sheets().qryCLTC->Locate("GUIDA", "m1"));
  // Collects the names offered by an import list, reading by row number and in list order, so the
  // comparisons below check the order too.
  const auto labels = [](const db::MemTable& list) {
    QStringList shown;
    for (int r = 0; r < list.RecordCount(); ++r) shown << list.RowValue(r, list.FieldIndex("DisplayName")).toString();
    return shown;
  };
  // Takes the expected headings from the grid itself, so a renamed column needs no change here. A
  // missing column gives an empty caption.
  const auto caption = [&w](const char* field) {
    const widgets::GridColumn* column = w.gdCLTCView->ColumnByFieldName(field);
    return column ? column->Caption() : QString();
  };
  // Guards the comparison: an empty caption on both sides would match and hide a missing column.
  ASSERT_FALSE(caption("JPrice").isEmpty());
  // The import form is not modal, so the trigger returns at once and no dialog answer is queued.
  emit w.actInJJDJ->triggered();
  TfmXLSImport& form = *PriceImportForm();
  // Four columns serve to find the material, and the base price is the single one to be filled in.
  EXPECT_EQ(labels(form.Option->MemTBMatch), (QStringList{caption("Code"), caption("Name"), caption("GGXH"), caption("Unit")}));
  EXPECT_EQ(labels(form.Option->MemTBImport), QStringList{caption("JPrice")});
  form.close();
}

}  // namespace
}  // namespace progress_test
