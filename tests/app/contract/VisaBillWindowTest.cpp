// The visa contract-bill pricing window as the user drives it: "重新选择" recomputes every unit
// project whose ticks changed, the detail pane follows the arrow keys and switches to the item's
// characteristics, and a choice with nothing ticked shows an empty tree.
#include "ContractTestUtil.h"
#include "VisaBillTestUtil.h"
#include "VisaPickAnswer.h"
#include "app/calc/uVisaPricing.h"
#include "app/contract/uContractQZ_Method.h"
#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "app/contract/uVisaBillPick.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "tests/support/CommandSweep.h"
#include "tests/support/SweepOfWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using namespace visabilltest;

class VisaBillWindow : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    contractSid_ = AddContractBill("HT1");
  }
  // The stored pricing of fee F1: the whole bill ticked, quantities typed in both unit projects.
  void StorePricing() {
    VisaBillSets sets;
    TVisaBillPick pick(sets.Sheets());
    pick.FeeKey = "F1";
    pick.Source = 1;
    pick.LoadContractBill("HT1", contractSid_, 1);
    TVisaBillPricing pricing(sets.Sheets());
    for (const auto& [unit, item, quantity] : {std::tuple{"HT1-U1", "HT1-I1", "4"}, std::tuple{"HT1-U1", "HT1-I2", "2"},
                                               std::tuple{"HT1-U2", "HT1-I3", "5"}}) {
      pricing.Unit = unit;
      sets.items.SetFilter(pricing.ItemsView());
      sets.items.SetFiltered(true);
      ASSERT_TRUE(sets.items.Locate("GUIDA", item));
      pricing.QuantityEdited(false, 1, quantity);
    }
    sets.ApplyAll();
  }
  void Open(TfmContractQZ_Method& window) {
    window.FFeeGUID = "F1";
    window.FLinkedContract = "HT1";
    window.show();
  }
  // A click on the tree node of the unit project (tree key AutoID).
  static void ShowUnit(TfmContractQZ_Method& window, const QString& autoId) {
    const widgets::TreeNode node = window.tvTree->FindNodeByKey(autoId);
    ASSERT_TRUE(node.Valid());
    window.tvTree->SetFocusedNode(node);
    window.TreeViewClick();
  }
  // The keys of the rows a dataset shows.
  static QStringList Shown(db::DataSet& d) {
    QStringList keys;
    for (d.First(); !d.Eof(); d.Next()) keys << d.FieldByName("GUIDA").AsString();
    return keys;
  }
  double StoredFee(const QString& unit) {
    return Scalar("Select SSMoney From QZZJ_EditHTQD_FYHZ Where GUIDC = 'F1' And GUIDE = :u And FYLB = '1001'", {{"u", unit}})
        .toDouble();
  }

  int contractSid_ = 0;
};

TEST_F(VisaBillWindow, ChoosingAgainRecomputesEveryUnitWhoseTicksChanged) {
  StorePricing();
  const double before = StoredFee("HT1-U1");
  TfmContractQZ_Method window;
  Open(window);
  ShowUnit(window, "4");  // 安装 on screen
  ASSERT_EQ(window.FUnit, "HT1-U2");
  widgets::DialogHook dialogs;
  dialogs.Push(ToggleInPick("HT1-U1", "HT1-I2"));  // 回填 of the other unit project unticked
  window.btnAnewSelHTQD->click();
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  window.btnOK->click();
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();

  // 土建 keeps only 挖土方 at 4: the figures of that choice, not those it had before.
  EXPECT_DOUBLE_EQ(StoredFee("HT1-U1"), 535.33);
  EXPECT_NE(before, 535.33);
  VisaBillSets saved;
  calc::VisaBillTables tables{saved.fees,      saved.resources, saved.others, saved.measureLines,
                              saved.measures, saved.itemLines, saved.items,  saved.tree};
  EXPECT_DOUBLE_EQ(window.FSSTotal, calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables));
}

TEST_F(VisaBillWindow, TheDetailPaneFollowsTheArrowKeysAndShowsTheCharacteristics) {
  StorePricing();
  Exec("Update QZZJ_EditHTQD_FBFX Set XMTZ = '土壤类别：三类土' Where GUIDA = 'HT1-I1'");
  Exec("Update QZZJ_EditHTQD_CSXM Set XMTZ = '钢管脚手架' Where GUIDA = 'HT1-D1'");
  TfmContractQZ_Method window;
  Open(window);
  ASSERT_EQ(window.FUnit, "HT1-U1");
  ASSERT_TRUE(window.qryFBFX->Locate("GUIDA", "HT1-I1"));
  window.ShowItemDetails();
  EXPECT_EQ(Shown(*window.qryFBFXMX), (QStringList{"HT1-L1", "HT1-L2"}));

  // Down to 回填: its own line.
  QTreeView* items = window.tlFBFX->View();
  items->setFocus();
  QTest::keyClick(items, Qt::Key_Down);
  ASSERT_EQ(window.qryFBFX->FieldByName("GUIDA").AsString(), "HT1-I2");
  EXPECT_EQ(Shown(*window.qryFBFXMX), QStringList{"HT1-L3"});
  QTest::keyClick(items, Qt::Key_Up);
  EXPECT_EQ(Shown(*window.qryFBFXMX), (QStringList{"HT1-L1", "HT1-L2"}));

  // "项目特征" shows the focused item's characteristics, "清单组价明细" its lines again.
  ASSERT_NE(window.btnFBFXXMTZ, nullptr);
  window.btnFBFXXMTZ->click();
  EXPECT_EQ(window.pcFBFXDetail->currentWidget(), window.mmFBFXXMTZ);
  EXPECT_EQ(window.mmFBFXXMTZ->toPlainText(), "土壤类别：三类土");
  QTest::keyClick(items, Qt::Key_Down);
  EXPECT_EQ(window.mmFBFXXMTZ->toPlainText(), "");
  window.btnFBFXMX->click();
  EXPECT_EQ(window.pcFBFXDetail->currentWidget(), window.tlFBFXMX);

  // The unit-price measures have their own pane.
  window.btnCSXM->click();
  ASSERT_TRUE(window.qryCSXM->Locate("GUIDA", "HT1-D1"));
  QTest::keyClick(window.tlDJCS->View(), Qt::Key_Up);
  EXPECT_EQ(Shown(*window.qryCSXMMX), QStringList{"HT1-D2"});
  window.btnCSXMXMTZ->click();
  EXPECT_EQ(window.mmCSXMXMTZ->toPlainText(), "钢管脚手架");
}

// Other items of a unit project the pick window never showed: their group rows take no quantity or
// price (only the items below them do), as in the unit project it showed.
TEST_F(VisaBillWindow, TheGroupRowsOfOtherItemsTakeNoTypingInEveryUnitProject) {
  Exec("Insert Into CJZDWQTXM_ZLJE (GUIDD, GUIDE, GUIDA, GUIDB, Name, Unit, Money, IsDel) Values "
       "('HT1', 'HT1-U2', 'HT1-Z1', '', '暂列项', '项', 100, 0)");
  TfmContractQZ_Method window;
  Open(window);
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Accept());   // the contract chooser
  // 挖土方 of 土建 (the unit project the pick window shows) and 配管 of 安装 ticked.
  dialogs.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& pick = static_cast<TfmContractQZ_SelCJZInfo&>(dialog);
    for (const auto& [unit, item] : {std::pair{"HT1-U1", "HT1-I1"}, std::pair{"HT1-U2", "HT1-I3"}}) {
      pick.qryFBFX->SetFilter(QStringLiteral("GUIDE = '%1'").arg(QLatin1String(unit)));
      pick.qryFBFX->SetFiltered(true);
      EXPECT_TRUE(pick.qryFBFX->Locate("GUIDA", QLatin1String(item)));
      pick.ToggleSelection(false);
    }
    return int(QDialog::Accepted);
  }));
  ASSERT_TRUE(window.actSelHTQDExecute());
  for (const char* unit : {"3", "4"}) {
    SCOPED_TRACE(unit);
    ASSERT_NO_FATAL_FAILURE(ShowUnit(window, unit));
    window.btnQTXM->click();
    int groups = 0, items = 0;
    for (const widgets::TreeNode& node : window.tlQTXM->AllNodes()) {
      window.tlQTXM->SetFocusedNode(node);
      const bool group = node.HasChildren();
      (group ? groups : items) += 1;
      for (const char* field : {"SSGCL", "SSPrice"}) {
        const widgets::GridColumn* column = window.tlQTXM->ColumnByFieldName(field);
        EXPECT_EQ(window.tlQTXM->CellEditable(node.Index(column->Id())), !group)
            << window.qryQTXM->FieldByName("Name").AsString().toStdString() << " " << field;
      }
    }
    EXPECT_GT(groups, 0);
    EXPECT_GT(items, 0);
  }
}

// "选择工程量" has no action: it is not shown; the choice commands are where the Part puts them.
TEST_F(VisaBillWindow, TheQuantityChoiceWithoutAnActionIsNotShown) {
  for (const auto& [source, side] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
    SCOPED_TRACE(source * 10 + side);
    TfmContractQZ_Method window;
    window.FSource = source;
    window.FSide = side;
    Open(window);
    EXPECT_FALSE(window.btnSelGCL->isVisible());
    EXPECT_EQ(window.btnSelHTQD->isVisible(), !(source == 1 && side == 2));
    EXPECT_EQ(window.btnSSSD->isVisible(), source == 1 && side == 2);
  }
}

TEST_F(VisaBillWindow, AChoiceWithNothingTickedShowsAnEmptyTree) {
  TfmContractQZ_Method window;
  Open(window);
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Accept());  // the contract chooser, the visa's contract ticked
  dialogs.Push(widgets::DialogAnswer::Accept());  // the pick window, nothing ticked
  ASSERT_TRUE(window.actSelHTQDExecute());
  EXPECT_EQ(window.qryTree->RecordCount(), 0);
  EXPECT_EQ(window.tvTree->Count(), 0);
  EXPECT_TRUE(window.FUnit.isEmpty());
  // The rows are all there to be chosen again.
  window.qryTree->SetFiltered(false);
  EXPECT_EQ(window.qryTree->RecordCount(), 4);
}

}  // namespace

// Every command of the window, clicked as a user clicks it, on each unit project of the stored
// pricing: each must show something, write something or change what the window shows.
TEST_F(VisaBillWindow, EveryCommandActs) {
  StorePricing();
  TfmContractQZ_Method window;
  window.resize(1200, 700);
  Open(window);
  auto swept = testsupport::SweepWithMessages(window, dmData().ConJS.Handle());
  testsupport::CommandSweep& sweep = *swept;
  for (const char* unit : {"2", "4"}) {
    SCOPED_TRACE(unit);
    sweep.beforeEach = [&] {
      if (!window.isVisible()) window.show();
      ShowUnit(window, unit);
      window.btnFBFX->click();
    };
    auto outcomes = sweep.Run();
    // The sheet a button shows is in front already: from another one.
    sweep.Again(outcomes, "btnFBFX", [&] { window.btnCSXM->click(); });
    sweep.Again(outcomes, "btnFBFXMX", [&] { window.btnFBFXXMTZ->click(); });
    testsupport::ExpectNoIdle(sweep, outcomes);
  }
}
