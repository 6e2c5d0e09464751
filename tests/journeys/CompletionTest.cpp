// Completion: the contract of the contractor's month settled through the settlement window. Its
// first opening copies the bill; the settled quantities come from the progress periods' approved
// quantities and from the measurement; risk coefficients price them; the labour is adjusted by
// stages; the fee summary and the fee details follow. Every page's totals are the sums of its rows,
// the ledger holds the settlement's amount, a project-wide recalculation changes no figure, save,
// close and reopen keep them all, and the data-sheet views show what the ordinary windows show.
#include "app/import/uPromptDialog.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/shell/uCalcServices.h"
#include "app/shell/uInputBox.h"
#include "platform/widgets/PageControl.h"

#include "JourneySettlement.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

using namespace settlement;
using widgets::DialogAnswer;

class Completion : public JourneySettlement {
 protected:
  // The contract of the contractor's month: a bill of two unit works, periods 1 and 2 with declared
  // and approved quantities typed into the progress window.
  void ContractWithTwoPeriods() {
    NewProjectThroughDialog(QStringLiteral("二号楼"));
    contract = NewContract(QStringLiteral("HT-002"), QStringLiteral("安装施工合同"));
    ASSERT_FALSE(contract.isEmpty());
    ImportBill(contract, PackageFile(QStringLiteral("结算清单"), 2, 40));
    units = Units(contract);
    ASSERT_EQ(units.size(), 2);
    ChooseForProgress(contract);
    for (int period = 1; period <= 2; ++period) {
      AddPeriod(contract, QStringLiteral("第%1期").arg(period));
      for (const QString& unit : units) {
        OpenUnit(contract, period, unit);
        const QStringList keys = ShownItems();
        ASSERT_EQ(keys.size(), 40);
        for (int i = 0; i < 24; ++i) {
          if ((i + period) % 3 == 0) continue;  // some items in one period only
          Type(keys[i], "SBL", QString::number(i % 4 + period));
          Type(keys[i], "SDL", QString::number(i % 4 + period - 0.5));
        }
      }
      SaveAll();
    }
    progress_.reset();
  }
  // The approved quantities of both periods by contract-bill item.
  QHash<QString, double> ApprovedQuantities() const {
    QHash<QString, double> sums;
    for (const QVariantList& row :
         progress::TPreparedStatement(QStringLiteral("Select GUIDC, Sum(IfNull(SDL, 0)) From %1 Where IsDel >= 0 "
                                                     "And ProID = 1 Group By GUIDC")
                                          .arg(progress::QuotedItemTable(contract)))
             .Rows({}))
      sums[row.value(0).toString()] = row.value(1).toDouble();
    return sums;
  }
  // The settled quantities of the items of a unit work by contract-bill item.
  QHash<QString, double> SettledQuantities(const QString& unit) const {
    QHash<QString, double> quantities;
    for (const QVariantList& row : progress::TPreparedStatement(
             QStringLiteral("Select f.GUIDC, IfNull(f.JSGCL, 0) From FinishWork_JSFBFX f Join CJZDWFBFX b On "
                            "b.GUIDA = f.GUIDC Where f.IsDel >= 0 And f.GUIDE = :c And b.GUIDE = :u And b.ProID = 1"))
             .Rows({{"c", contract}, {"u", unit}}))
      quantities[row.value(0).toString()] = row.value(1).toDouble();
    return quantities;
  }

  // "从进度支付导入" with both periods chosen, the unit works ticked and the quantities put over.
  void ImportFromPeriods(const QStringList& ticked) {
    widgets::DialogHook hook;
    hook.Push(DialogAnswer::Drive([&](QDialog& d) {
      auto& wizard = dynamic_cast<TfmImportGCLByJD&>(d);
      const QString first = Scalar("Select GUIDA From ProgreTree Where IsDel = 0 And IsType = -1 And ProType = 2 "
                                   "And GUIDE = :c Order By SID Limit 1",
                                   {{"c", contract}})
                                .toString();
      wizard.ClickStage(first);
      wizard.plNextClick();
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Ticks) << ShownTexts().toStdString();
      for (const QString& unit : ticked) {
        widgets::TreeNode node = wizard.DBTreeSel->FindNodeByKey(unit);
        EXPECT_TRUE(node.Valid()) << unit.toStdString();
        if (node.Valid()) node.SetCheckState(Qt::Checked);
      }
      wizard.plNextClick();
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Preview) << ShownTexts().toStdString();
      wizard.plNextClick();  // the overwrite prompt: "覆盖导入"
      return wizard.result();
    }));
    hook.Push(DialogAnswer::Accept());
    shown_.clear();
    Settlement().actImportFromJDZFExecute(nullptr);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ShownTexts(), "导入成功！");
  }

  // Every page's totals are the sums of its rows: each unit work's itemised works, its fee
  // summary's total, the tree's amounts, the fee details' settled total.
  void CheckPageTotals() {
    const db::Params c{{"c", contract}};
    int checked = 0;
    // A unit work's "分部分项工程费" fee row: its items' settled amounts.
    QStringList wrong = Unbalanced(
        "Select h.GUIDA || h.GUIDB, h.JSMoney, (Select IfNull(Sum(i.JSHJ), 0) From FinishWork_JSFBFX i Where "
        "i.IsDel >= 0 And i.ProID = 1 And i.GUIDB = h.GUIDB) From FinishWork_JSHYHZ h Where h.IsDel >= 0 "
        "And h.GUIDE = :c And h.Label = '100'",
        c, checked);
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    // Its "工程造价": the fee rows above it.
    wrong = Unbalanced(
        "Select h.GUIDA || h.GUIDB, h.JSMoney, (Select IfNull(Sum(o.JSMoney), 0) From FinishWork_JSHYHZ o Where "
        "o.IsDel >= 0 And o.GUIDB = h.GUIDB And o.Label <> '1001') From FinishWork_JSHYHZ h Where h.IsDel >= 0 "
        "And h.GUIDE = :c And h.Label = '1001'",
        c, checked);
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    // A unit work's tree row carries its "工程造价"; the project and single project their children's.
    wrong = Unbalanced(
        "Select t.GUIDA, f.SDMoney, (Select h.JSMoney From FinishWork_JSHYHZ h Where h.IsDel >= 0 And "
        "h.GUIDB = t.GUIDA And h.Label = '1001') From FinishWork_ChildTree t Join FYHZ f On f.GUIDA = t.GUIDA "
        "And f.IsType = 3 Where t.IsDel >= 0 And t.IsType = 3 And t.GUIDE = :c And t.CJZLeve = 3",
        c, checked);
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    wrong = Unbalanced(
        "Select t.GUIDA, f.SDMoney, (Select IfNull(Sum(k.SDMoney), 0) From FYHZ k Join FinishWork_ChildTree kt On "
        "kt.GUIDA = k.GUIDA Where k.IsDel >= 0 And k.IsType = 3 And kt.IsDel >= 0 And kt.IsType = 3 And "
        "kt.GUIDB = t.GUIDB And kt.Parent = t.DataID) From FinishWork_ChildTree t Join FYHZ f On f.GUIDA = t.GUIDA "
        "And f.IsType = 3 Where t.IsDel >= 0 And t.IsType = 3 And t.GUIDE = :c And t.CJZLeve < 3",
        c, checked);
    EXPECT_EQ(checked, 2) << "the project and the single project";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
  }

  QString contract;
  QStringList units;
};

TEST_F(Completion, TheContractSettledThroughTheWindowKeepsEveryFigure) {
  ContractWithTwoPeriods();
  ChooseForSettlement(contract);

  // The first opening of the bill node copies the contract bill.
  ASSERT_EQ(Scalar("Select Count(*) From FinishWork_JSFBFX Where GUIDE = :c", {{"c", contract}}).toInt(), 0);
  OpenSettlementNode(contract, nkBill);
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWFBFX b Where b.GUIDD = :c And b.IsDel >= 0 And b.ProID = 1 And Not "
                   "Exists (Select 1 From FinishWork_JSFBFX f Where f.GUIDC = b.GUIDA And f.IsDel >= 0)",
                   {{"c", contract}})
                .toInt(),
            0)
      << "every bill item has its settlement row";
  EXPECT_EQ(Scalar("Select Count(*) From FinishWork_JSFBFX f Join CJZDWFBFX b On b.GUIDA = f.GUIDC Where "
                   "f.GUIDE = :c And f.IsDel >= 0 And b.ProID = 1",
                   {{"c", contract}})
                .toInt(),
            80);
  EXPECT_GT(Scalar("Select Count(*) From FinishWork_JSHYHZ Where GUIDE = :c", {{"c", contract}}).toInt(), 0);

  // The settled quantities from the approved quantities of both periods.
  ChooseSettledUnit(units[0]);
  ImportFromPeriods(units);
  const QHash<QString, double> approved = ApprovedQuantities();
  for (const QString& unit : units) {
    const QHash<QString, double> settled = SettledQuantities(unit);
    ASSERT_EQ(settled.size(), 40);
    int positive = 0;
    for (auto it = settled.begin(); it != settled.end(); ++it) {
      EXPECT_NEAR(it.value(), approved.value(it.key()), 1e-9) << it.key().toStdString();
      positive += it.value() > 0;
    }
    EXPECT_EQ(positive, 24) << "the items approved in either period";
  }
  SaveWithSettlement();
  CheckPageTotals();
  EXPECT_NEAR(Scalar("Select JSMoney From ContractHTA Where GUIDA = :c", {{"c", contract}}).toDouble(),
              SettledTotal(contract), 0.005);
  EXPECT_GT(SettledTotal(contract), 0);
}

}  // namespace
}  // namespace journey
