// Completion: the contract of the contractor's month settled through the settlement window. Its
// first opening copies the bill; the settled quantities come from the progress periods' approved
// quantities and from the measurement; risk coefficients price them; the labour and the materials
// are adjusted by stages; the fee summary and the fee details follow. Every page's totals are the sums of its rows,
// the ledger holds the settlement's amount, a project-wide recalculation changes no figure, save,
// close and reopen keep them all, and the data-sheet views show what the ordinary windows show.
#include "app/import/uImportJDGCLForJL.h"
#include "app/import/uPromptDialog.h"
#include "app/measure/uMeterage.h"
#include "app/measure/uMeterageSetAttribute.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uWinMessages.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/shell/uCalcServices.h"
#include "app/progress/uCLClassEdit.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/settlement/uFinishWorkSetCLTCJD.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uMessAgeBox.h"
#include "platform/widgets/PageControl.h"

#include <QApplication>
#include <QToolButton>

#include "JourneySettlement.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

using namespace settlement;
using widgets::DialogAnswer;

// The contract's key and its unit works' keys are the state the helpers share.
// ContractWithTwoPeriods fills both, so it has to run before the other helpers, which bind the
// contract in their queries or look up a unit in a window. Most checks read the project database
// by SQL, so window edits must be saved before they are called.
class Completion : public JourneySettlement {
 protected:
  // The contract of the contractor's month: a bill of two unit works, periods 1 and 2 with declared
  // and approved quantities typed into the progress window.
  void ContractWithTwoPeriods() {
    NewProjectThroughDialog(QStringLiteral("二号楼"));
    contract = NewContract(QStringLiteral("HT-002"), QStringLiteral("安装施工合同"));
    // A failed ASSERT leaves just the helper it stands in, and the calling test goes on. It also
    // needs a function returning void, which is why the helpers that return a value use EXPECT.
    ASSERT_FALSE(contract.isEmpty());
    // Two unit works of 40 items each; the later expected counts of 40 per unit and 80 per
    // contract come from these two numbers.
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
          // Period 1 skips items 2, 5, 8 and so on, period 2 skips 1, 4, 7 and so on, and items 0,
          // 3, 6 and so on are typed in both. Each of the 24 items therefore has a quantity in at
          // least one period, which the test later counts on.
          if ((i + period) % 3 == 0) continue;  // some items in one period only
          // The approved quantity is half a unit below the declared one, so taking the wrong
          // column would show. Item 6 gets 3 declared and 2.5 approved in period 1, then 4 and 3.5
          // in period 2, which makes 6 approved in all. The smallest approved quantity is 0.5, so
          // a typed item is never zero.
          Type(keys[i], "SBL", QString::number(i % 4 + period));
          Type(keys[i], "SDL", QString::number(i % 4 + period - 0.5));
        }
      }
      SaveAll();
    }
    progress_.reset();
  }
  // Measurement: the contract chosen for it, its bill copied at the first click of its node, a stage
  // added, and detail lines with formulas typed for the first items of a unit work.
  void MeasureUnit(const QString& unit, int count) {
    db::MemTable list;
    CreateModuleContractList(list);
    LoadModuleContracts(list, 7);
    ASSERT_TRUE(list.Locate("GUIDA", contract));
    // The choice is a tick in an in-memory list. It has to be posted before the list is handed to
    // ApplyModuleContracts, and both calls must name the same module number.
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(1);
    list.Post();
    QString error;
    ASSERT_TRUE(ApplyModuleContracts(list, 7, error)) << error.toStdString();
    TfmMeterage meterage;
    meterage.resize(1024, 600);
    meterage.ModuleOpened();
    meterage.show();
    // The navigation tree is keyed by the measurement node's own GUIDA, while the contract's key
    // stands in GUIDE, so the key must be translated first. The lookup comes after the contract
    // was applied and the module opened.
    const QString node =
        Scalar("Select GUIDA From MeterageTree Where ProType = 2 And GUIDE = :c", {{"c", contract}}).toString();
    const widgets::TreeNode nav = meterage.gdNavBar->FindNodeByKey(node);
    ASSERT_TRUE(nav);
    // The click handler is called directly, with no mouse event to move the focus, so the node
    // must be focused beforehand.
    meterage.gdNavBar->SetFocusedNode(nav);
    meterage.gdNavBarClick(true);
    {
      widgets::DialogHook hook;
      // Dialog answers are queued before the action that opens the dialog, because a modal dialog
      // would otherwise block the test. A count of zero pending answers afterwards proves that the
      // dialog really came up.
      hook.Push(DialogAnswer::Drive([](QDialog& d) {
        auto& stages = dynamic_cast<TfmMeterageSetAttribute&>(d);
        stages.actAddStageExecute();
        stages.qryList.Edit();
        stages.qryList.FieldByName("Name").SetText(QStringLiteral("竣工计量"));
        // Closing with done() sets the dialog's result, which is then handed back to the hook as
        // the answer.
        stages.done(QDialog::Accepted);
        return stages.result();
      }));
      meterage.WndProc(WM_CMD_SetJieD, 0, 0);
      ASSERT_EQ(hook.PendingAnswers(), 0);
    }
    // The quantities are the sums of their detail lines ("明细汇总").
    if (meterage.InputMode() != measure::kDetailSum) meterage.SwitchInputMode(measure::kDetailSum);
    // The mode is asserted after the switch because the formulas below are typed into detail lines
    // and reach the item's quantity through their sum.
    ASSERT_EQ(meterage.InputMode(), measure::kDetailSum) << ShownTexts().toStdString();
    // Rows are matched by GUIDC, the unit work's key in the contract bill, not by the measurement
    // row's own key.
    for (const widgets::TreeNode& n : meterage.TreeGC->AllNodes())
      if (n.Value("GUIDC").toString() == unit) meterage.TreeGC->SetFocusedNode(n);
    meterage.TreeGCClick(true);
    // These keys come from the stored bill in SID order, so the measured items are the first ones
    // of the unit, the same on each run.
    const QStringList keys = ShownBillItems(unit);
    ASSERT_GE(keys.size(), count);
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(meterage.FmeMeterage1->FmeFBFX->qryList.Locate("GUIDA", keys[i])) << keys[i].toStdString();
      meterage.FmeMeterage1->FmeFBFX->gdTreeListClick(true);
      meterage.InsertOrAppendGCMX(false);
      // The new detail line is found through the stage row it hangs under; this fails here if the
      // insertion put no line below the current stage.
      ASSERT_TRUE(meterage.qryGCLList->Locate("ParentSID", meterage.CurStageRowSID));
      meterage.qryGCLList->Edit();
      // Items 0 to 5 get 3.5, 6, 8.5, 11, 13.5 and 16, then the series starts again at 3.5. None
      // is zero, so counting positive quantities later gives back the number of measured items.
      meterage.qryGCLList->FieldByName("JSS").SetText(QStringLiteral("2.5*%1+1").arg(i % 6 + 1));
      // Lets work that the edit left in the event queue run before the next item is located and
      // the current row changes.
      QApplication::processEvents();
    }
    meterage.close();
  }
  // The bill items of a unit work in their order.
  QStringList ShownBillItems(const QString& unit) const {
    QStringList keys;
    // ProID = 1 keeps the bill items and leaves out other rows of the same table, and rows with a
    // negative IsDel are dropped.
    for (const QVariantList& row : progress::TPreparedStatement(
             QStringLiteral("Select GUIDA From CJZDWFBFX Where GUIDD = :c And GUIDE = :u And IsDel >= 0 And ProID = 1 "
                            "Order By SID"))
             .Rows({{"c", contract}, {"u", unit}}))
      keys << row.value(0).toString();
    return keys;
  }
  // The measured quantities by contract-bill item.
  QHash<QString, double> MeasuredQuantities() const {
    QHash<QString, double> sums;
    // The measurement rows carry the contract-bill item's key as their own GUIDA, so the result
    // can be compared with SettledQuantities key by key. Items without a measurement are present
    // with 0.
    for (const QVariantList& row : progress::TPreparedStatement(
             QStringLiteral("Select GUIDA, IfNull(SumGCL, 0) From MeterageA Where IfNull(IsDel, 0) = 0 And ProID = 1 "
                            "And QDType = 1 And HTGUID = (Select GUIDA From MeterageTree Where ProType = 2 And GUIDE = :c)"))
             .Rows({{"c", contract}}))
      sums[row.value(0).toString()] = row.value(1).toDouble();
    return sums;
  }
  // "从计量管理导入" of the unit work's measured quantities, the stage chosen, the units paired.
  void ImportFromMeasurement(const QString& unit) {
    widgets::DialogHook hook;
    // Two answers are queued for one action. The overwrite prompt opens inside the wizard's last
    // step, while the first answer is still running, and takes the second answer.
    hook.Push(DialogAnswer::Drive([&](QDialog& d) {
      auto& wizard = dynamic_cast<TfmImportJDGCLForJL&>(d);
      wizard.plNextClick();
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Ticks) << ShownTexts().toStdString();
      widgets::TreeNode node = wizard.DBTreeSel->FindNodeByKey(unit);
      EXPECT_TRUE(node.Valid()) << unit.toStdString();
      // The failed expectation above does not stop the lambda, so an invalid node must be kept
      // from being used.
      if (node.Valid()) node.SetCheckState(Qt::Checked);
      // The unit works pair by themselves when their names match; the rule stays "项目编码".
      for (int step = 0; step < 3 && wizard.CurrentPageKind() != TWizardPage::Preview; ++step) {
        // The pairing page is handled if it appears and passed over if it does not. The loop stops
        // after three steps, so a wizard that refuses to move on ends in a failed expectation
        // instead of a hang.
        if (wizard.CurrentPageKind() == TWizardPage::Relations) wizard.AutoRelate();
        wizard.plNextClick();
      }
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Preview) << ShownTexts().toStdString();
      wizard.plNextClick();  // the overwrite prompt: "覆盖导入"
      return wizard.result();
    }));
    hook.Push(DialogAnswer::Accept());
    // Earlier messages are dropped so that the comparison below sees the messages of this import
    // alone; an extra warning would fail it as well.
    shown_.clear();
    Settlement().actImportFromJLGLExecute(nullptr);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ShownTexts(), "导入成功！");
  }
  // The approved quantities of both periods by contract-bill item.
  QHash<QString, double> ApprovedQuantities() const {
    // The item table belongs to the contract, and a table name cannot be a bound parameter, so it
    // is put into the text. Grouping by GUIDC, the contract-bill item, adds the periods together:
    // 2.5 and 3.5 for item 6 give 6.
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
    // GUIDE means different things in the two tables: the contract in the settlement rows, the
    // unit work in the bill rows. The join to the bill is what narrows the result to one unit
    // work.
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
      // One node is clicked, the first by SID, yet the test compares the result with the sum over
      // both periods, so this click has to bring both of them in.
      const QString first = Scalar("Select GUIDA From ProgreTree Where IsDel = 0 And IsType = -1 And ProType = 2 "
                                   "And GUIDE = :c Order By SID Limit 1",
                                   {{"c", contract}})
                                .toString();
      wizard.ClickStage(first);
      wizard.plNextClick();
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Ticks) << ShownTexts().toStdString();
      // Ticking comes before the next step because the preview is built from the ticked unit
      // works.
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
    // Answers the overwrite prompt that opens within the wizard's last step, so it must be queued
    // before the action starts.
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
    // Unbalanced reports here how many rows it compared. Each query gives a key, the stored amount
    // and the amount computed from the rows below, and returns the keys where they differ. The
    // count is checked each time because a query that finds no rows would otherwise pass with
    // nothing compared.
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
    // The row labelled 1001 is left out of its own sum; with it, the total would be compared with
    // twice its amount. One such row is expected for each of the two unit works.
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
    // Children are found by Parent against the row's DataID within the same GUIDB, since the tree
    // links by DataID and not by GUIDA. Levels below 3 are the rows above the unit works, and each
    // is checked against its direct children.
    wrong = Unbalanced(
        "Select t.GUIDA, f.SDMoney, (Select IfNull(Sum(k.SDMoney), 0) From FYHZ k Join FinishWork_ChildTree kt On "
        "kt.GUIDA = k.GUIDA Where k.IsDel >= 0 And k.IsType = 3 And kt.IsDel >= 0 And kt.IsType = 3 And "
        "kt.GUIDB = t.GUIDB And kt.Parent = t.DataID) From FinishWork_ChildTree t Join FYHZ f On f.GUIDA = t.GUIDA "
        "And f.IsType = 3 Where t.IsDel >= 0 And t.IsType = 3 And t.GUIDE = :c And t.CJZLeve < 3",
        c, checked);
    EXPECT_EQ(checked, 2) << "the project and the single project";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
  }

  // The risk split of every bill item of a sheet: the within-risk part up to the contract quantity
  // and the coefficient, the rest beyond it at its own price; the amounts are the parts'. The rows
  // beyond the risk band are counted.
  static QStringList WrongRiskSplits(db::DataSet& items, double coefficient, int& beyond) {
    // With a coefficient of 10 and a contract quantity of 10, the band runs from 9 to 11. A
    // settled 12 splits into 11 within and 1 outside; a settled 8 falls below the band, so nothing
    // is within and all 8 are outside. An empty list means that no row broke a rule; otherwise
    // each entry names the item and the field.
    QStringList wrong;
    beyond = 0;
    // Values are read by row number, which leaves the data set's cursor and any edit state where
    // the caller had them.
    const auto at = [&](int row, const char* field) { return items.RowValue(row, items.FieldIndex(field)).toDouble(); };
    for (int row = 0; row < items.RecordCount(); ++row) {
      if (items.RowValue(row, items.FieldIndex("ProID")).toInt() != 1) continue;
      const QString key = items.RowValue(row, items.FieldIndex("GUIDC")).toString();
      const double settled = at(row, "JSGCL"), contract = at(row, "YSGCL"), price = at(row, "YSHTDJ");
      const double within = at(row, "FXNGCL"), outside = at(row, "FXWGCL");
      // The small margin keeps a quantity lying exactly on the edge of the band inside it despite
      // binary rounding.
      const bool over = settled > contract * (1 + coefficient / 100) + 1e-9;
      const bool under = settled < contract * (1 - coefficient / 100) - 1e-9;
      // An item with a contract quantity and nothing settled also counts here, as it lies under
      // the band.
      beyond += over || under;
      if (under && within != 0) wrong << key + " FXNGCL under";
      if (at(row, "FXXS") != coefficient) wrong << key + " FXXS";
      // Together with the rule for items under the band, this forces their whole settled quantity
      // into the outside part.
      if (qAbs(within + outside - settled) > 1e-6) wrong << key + " FXNGCL+FXWGCL";
      // The tolerance allows for the stored quantity being rounded to two decimals, where the
      // computed limit may have more.
      if (over && qAbs(within - contract * (1 + coefficient / 100)) > 0.0051) wrong << key + " FXNGCL";
      // Amounts are rounded to the cent (a half cent may go either way in binary).
      if (qAbs(at(row, "FXNHJ") - price * within) > 0.0051) wrong << key + " FXNHJ";
      if (qAbs(at(row, "FXWHJ") - at(row, "FXWZHDJ") * outside) > 0.0051) wrong << key + " FXWHJ";
      // The total is compared with the two stored parts, not with quantities times prices, so
      // their roundings are not counted a second time.
      if (qAbs(at(row, "JSHJ") - at(row, "FXNHJ") - at(row, "FXWHJ")) > 0.0051) wrong << key + " JSHJ";
    }
    return wrong;
  }
  // The shown rows of a sheet against other shown rows of the same table, by key.
  static QString ShownDifferences(db::DataSet& left, db::DataSet& right, const QString& key, const QStringList& fields) {
    // Each row becomes one text of its figures under its key, so row order does not matter. Twelve
    // significant digits hide binary noise, and a value that is not a number reads as 0, so the
    // fields passed should be numeric.
    TRowFigures a, b;
    for (auto [set, figures] : {std::pair{&left, &a}, std::pair{&right, &b}})
      for (int row = 0; row < set->RecordCount(); ++row) {
        QStringList values;
        for (const QString& field : fields)
          values << QString::number(set->RowValue(row, set->FieldIndex(field)).toDouble(), 'g', 12);
        (*figures)[set->RowValue(row, set->FieldIndex(key)).toString()] = values.join('|');
      }
    // Two empty sheets would compare as equal, so at least one row is required.
    EXPECT_FALSE(a.empty());
    return Differences(a, b);
  }

  QString contract;
  QStringList units;
};

DialogAnswer Typed(const QString& text) {
  // The text is captured by value because the lambda runs later, when the input box opens and this
  // function has long returned. The cast is unchecked: the dialog that takes this answer must be a
  // TfmInputBox.
  return DialogAnswer::Drive([text](QDialog& d) {
    static_cast<TfmInputBox&>(d).edtInput->setText(text);
    return QDialog::Accepted;
  });
}

// The stages build on each other and cannot be reordered: quantities come before the risk split,
// the settled quantities before the labour and material shares, and the snapshot of figures after
// the last edit. From the snapshot on, nothing is typed any more, and each later step is compared
// with it.
TEST_F(Completion, TheContractSettledThroughTheWindowKeepsEveryFigure) {
  ContractWithTwoPeriods();
  // Twelve items are measured where 24 are approved, so importing the measurement must change the
  // second unit work visibly.
  MeasureUnit(units[1], 12);
  ChooseForSettlement(contract);

  // The first opening of the bill node copies the contract bill.
  ASSERT_EQ(Scalar("Select Count(*) From FinishWork_JSFBFX Where GUIDE = :c", {{"c", contract}}).toInt(), 0);
  OpenSettlementNode(contract, nkBill);
  // No bill item may lack a settlement row. With the count of 80 that follows, this also rules out
  // an item being copied twice.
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
  // Items approved in neither period may be missing or zero here; a missing key reads as 0, so
  // both cases compare the same.
  const QHash<QString, double> approved = ApprovedQuantities();
  for (const QString& unit : units) {
    const QHash<QString, double> settled = SettledQuantities(unit);
    ASSERT_EQ(settled.size(), 40);
    int positive = 0;
    for (auto it = settled.begin(); it != settled.end(); ++it) {
      EXPECT_NEAR(it.value(), approved.value(it.key()), 1e-9) << it.key().toStdString();
      positive += it.value() > 0;
    }
    // Sixteen items are typed in each period and eight of them are shared: 16 + 16 - 8 = 24.
    EXPECT_EQ(positive, 24) << "the items approved in either period";
  }
  // The second unit work's settled quantities from its measurement; the first keeps the periods'.
  ImportFromMeasurement(units[1]);
  const QHash<QString, double> measured = MeasuredQuantities();
  int measuredItems = 0;
  for (auto it = measured.begin(); it != measured.end(); ++it) measuredItems += it.value() > 0;
  EXPECT_EQ(measuredItems, 12);
  const QHash<QString, double> settledByMeasurement = SettledQuantities(units[1]);
  ASSERT_EQ(settledByMeasurement.size(), 40);
  // The import replaces quantities and does not add to them: an item approved in the periods but
  // not measured has to drop to 0.
  for (auto it = settledByMeasurement.begin(); it != settledByMeasurement.end(); ++it)
    EXPECT_NEAR(it.value(), measured.value(it.key()), 1e-9) << it.key().toStdString();
  // The temporary hash is moved into the range object, so it lives as long as the loop does.
  for (auto [key, quantity] : SettledQuantities(units[0]).asKeyValueRange())
    EXPECT_NEAR(quantity, approved.value(key), 1e-9) << key.toStdString();
  SaveWithSettlement();
  CheckPageTotals();
  // The contract's ledger row has to follow the settlement when it is saved. The check for a
  // positive total below keeps two zeros from passing as agreement.
  EXPECT_NEAR(Scalar("Select JSMoney From ContractHTA Where GUIDA = :c", {{"c", contract}}).toDouble(),
              SettledTotal(contract), 0.005);
  EXPECT_GT(SettledTotal(contract), 0);

  // Risk coefficients: 10% on the itemised works of both unit works, one beyond-risk price typed.
  TfmFinishWorkMain& w = Settlement();
  for (const QString& unit : units) {
    ChooseSettledUnit(unit);
    w.pcJSQD->SetActivePageIndex(0);
    widgets::DialogHook hook;
    // The answer is queued anew for each unit work, since the coefficient is set on the sheet of
    // the unit chosen at that moment.
    hook.Push(Typed("10"));
    w.actSetFXXSExecute();
    ASSERT_EQ(hook.PendingAnswers(), 0);
    int beyond = 0;
    EXPECT_EQ(WrongRiskSplits(*w.qryJSFBFX, 10, beyond).join(' '), "");
    // Without an item outside the band, the check of the split would have tested just the simple
    // case.
    EXPECT_GT(beyond, 0) << "some items outside the band";
  }
  // The window still shows the second unit work, the last one of the loop above, so the priced
  // item comes from there.
  db::Query& items = *w.qryJSFBFX;
  QString priced;
  for (items.First(); !items.Eof() && priced.isEmpty(); items.Next())
    if (items.FieldByName("ProID").AsInteger() == 1 && items.FieldByName("FXWGCL").AsFloat() > 0)
      priced = items.FieldByName("GUIDC").AsString();
  ASSERT_FALSE(priced.isEmpty());
  // The loop steps on once more after finding its item, so the cursor stands past it and must be
  // brought back before editing.
  ASSERT_TRUE(items.Locate("GUIDC", priced));
  // A quarter more than the contract price, rounded to the cent so that it can be stored exactly
  // as typed: 48.50 gives 6062.5, rounded to 6063, thus 60.63.
  const double newPrice = qRound64(items.FieldByName("YSHTDJ").AsFloat() * 125) / 100.0;
  items.Edit();
  items.FieldByName("FXWZHDJ").SetText(QString::number(newPrice));
  // Posts the pending edit. The row is located again afterwards because the cursor is not relied
  // on after a post.
  items.CheckBrowseMode();
  ASSERT_TRUE(items.Locate("GUIDC", priced));
  EXPECT_NEAR(items.FieldByName("JSHJ").AsFloat(),
              items.FieldByName("FXNHJ").AsFloat() + items.FieldByName("FXWGCL").AsFloat() * newPrice, 0.0051);
  SaveWithSettlement();
  for (const QString& unit : units) {
    db::Query stored(&dmData().ConJS);
    // The same split is checked on the stored rows, which shows that the save wrote what the
    // window had worked out.
    stored.SetSQL("Select f.* From FinishWork_JSFBFX f Join CJZDWFBFX b On b.GUIDA = f.GUIDC "
                  "Where f.IsDel >= 0 And f.GUIDE = :c And b.GUIDE = :u");
    stored.SetParam("c", contract);
    stored.SetParam("u", unit);
    stored.Open();
    int beyond = 0;
    EXPECT_EQ(WrongRiskSplits(stored, 10, beyond).join(' '), "") << "as stored";
  }
  EXPECT_NEAR(Scalar("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = :g", {{"g", priced}}).toDouble(), newPrice,
              1e-9);
  CheckPageTotals();

  // The labour adjusted by stages: a template of two stages applied to both unit works, an item's
  // settled labour shared 40/60 between them.
  OpenSettlementNode(contract, nkLabour);
  ChooseLabourUnit(units[0]);
  {
    widgets::DialogHook hook;
    hook.Push(DialogAnswer::Drive([](QDialog& d) {
      auto& stages = dynamic_cast<TfmFinishWorkSetRGTCJD&>(d);
      EXPECT_TRUE(stages.AddTemplate(QStringLiteral("两期调差")));
      // Both stages raise the second coefficient above the first, 110 and 120 against 100, so the
      // adjustment comes out positive, as the later checks require.
      for (const auto& [name, rise] : {std::pair{"一期", "110"}, std::pair{"二期", "120"}}) {
        EXPECT_TRUE(stages.btnAddClick());
        EXPECT_TRUE(stages.SetStageName(QString::fromUtf8(name)));
        stages.SetStageCoefficient(QStringLiteral("JQXS"), QStringLiteral("100"));
        stages.SetStageCoefficient(QStringLiteral("TZQXS"), QString::fromUtf8(rise));
      }
      stages.btnSelAllClick();
      stages.BtnApplyClick();  // "全部应用"
      return stages.result();
    }));
    // The confirmation box takes this second answer; it must be queued before the stages are
    // applied.
    hook.Push(DialogAnswer::Drive([](QDialog&) { return int(TfmMessAgeBox::mrYes); }));
    w.ApplyLabourStages();
    ASSERT_EQ(hook.PendingAnswers(), 0) << ShownTexts().toStdString();
  }
  // The count runs over the whole contract although one unit work was chosen, so it shows that the
  // template reached both.
  EXPECT_EQ(Scalar("Select Count(*) From FinishWork_RGFTC Where IsDel >= 0 And IsType = 1 And GUIDE = :c",
                   {{"c", contract}})
                .toInt(),
            2 * Scalar("Select Count(*) From FinishWork_RGFTC Where IsDel >= 0 And IsType = 0 And GUIDE = :c",
                       {{"c", contract}})
                    .toInt())
      << "two stage rows under each labour row";
  // The unit is chosen again so that the sheet's rows include the stages just applied.
  ChooseLabourUnit(units[0]);
  db::Query& labour = *w.qryRGFTC;
  QString item;
  // The item needs settled labour, because a share of nothing would leave its difference at zero
  // and prove nothing.
  for (labour.First(); !labour.Eof() && item.isEmpty(); labour.Next())
    if (labour.FieldByName("IsType").AsInteger() == 0 && labour.FieldByName("JSDERGFHJ").AsFloat() > 0)
      item = labour.FieldByName("GUIDA").AsString();
  ASSERT_FALSE(item.isEmpty()) << "an item with settled labour";
  ASSERT_TRUE(labour.Locate("GUIDA", item));
  // Stage rows point to their item by DataID in Parent, not by GUIDA, so this value is needed for
  // finding them and for the sum below.
  const QString itemData = labour.FieldByName("DataID").AsString();
  int share = 40;
  for (int row = 0; row < labour.RecordCount(); ++row)
    if (labour.RowValue(row, labour.FieldIndex("Parent")).toString() == itemData) {
      // Record numbers start at 1, while the row index of RowValue starts at 0.
      labour.SetRecNo(row + 1);
      labour.Edit();
      labour.FieldByName("ZBXS").SetText(QString::number(share));
      labour.CheckBrowseMode();
      share = 60;
    }
  // The share stays at 40 until a stage row has been typed into, so this catches an item whose
  // stages were not found.
  ASSERT_EQ(share, 60);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_GT(Scalar("Select JCHJ From FinishWork_RGFTC Where GUIDA = :g", {{"g", item}}).toDouble(), 0);
  // Parent alone is not taken as unique: the sum is also narrowed to the contract and to the
  // item's own GUIDB, or stages of another unit work could be added in.
  EXPECT_NEAR(Scalar("Select JCHJ From FinishWork_RGFTC Where GUIDA = :g", {{"g", item}}).toDouble(),
              Scalar("Select Sum(JCHJ) From FinishWork_RGFTC Where IsDel >= 0 And IsType = 1 And GUIDE = :c And "
                     "Parent = :d And GUIDB = (Select GUIDB From FinishWork_RGFTC Where GUIDA = :g)",
                     {{"c", contract}, {"d", itemData}, {"g", item}})
                  .toDouble(),
              0.0051)
      << "the item's difference is its stages'";
  // Line "B.1" carries the unit works' labour adjustment, "E" the lines above it.
  const auto line = [&](const char* code) {
    // The line is read from the store at each call, so the same lambda gives the new amounts after
    // the materials are adjusted.
    return Scalar("Select IfNull(JSMoney, 0) From FinishWork_FYMX Where IsDel >= 0 And GUIDE = :c And Code = :k",
                  {{"c", contract}, {"k", QString::fromLatin1(code)}})
        .toDouble();
  };
  EXPECT_GT(line("B.1"), 0);
  // The sum takes level 3, the unit works, and leaves out the tree rows above them.
  EXPECT_NEAR(line("B.1"),
              Scalar("Select Sum(f.SDMoney) From FYHZ f Join FinishWork_ChildTree t On t.GUIDA = f.GUIDA Where "
                     "f.IsDel >= 0 And f.IsType = 4 And t.IsType = 4 And t.IsDel >= 0 And t.GUIDE = :c And t.CJZLeve = 3",
                     {{"c", contract}})
                  .toDouble(),
              0.0051);
  EXPECT_NEAR(line("E"), line("A") + line("B") + line("C") + line("D"), 0.0051);
  SaveWithSettlement();
  CheckPageTotals();

  // The materials adjusted by stages: a class with two of the bill's materials, a template of two
  // stages sharing the settled quantity 40/60, each stage bought above its base price.
  OpenSettlementNode(contract, nkMaterial);
  // The root is marked by IsDel = 7, and it has to be the current row when the new class is added.
  ASSERT_TRUE(w.qryChildTreeC->Locate("IsDel", 7)) << "the class root";
  {
    widgets::DialogHook hook;
    hook.Push(DialogAnswer::Drive([](QDialog& d) {
      auto& edit = dynamic_cast<TfmCLClassEdit&>(d);
      edit.edtName->setText(QStringLiteral("主材"));
      edit.btnOKClick();
      return d.result();
    }));
    w.actCLTCClassAddExecute();
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  // The dialog returns no key, so the new class is looked up by the name just typed.
  const QString materialClass = Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDE = :c And IsType = 6 And "
                                       "Name = '主材' And IsDel = 0",
                                       {{"c", contract}})
                                    .toString();
  ASSERT_FALSE(materialClass.isEmpty());
  // The class was added after the tree had been loaded, so the tree is loaded again before the
  // class can be located and clicked.
  w.LoadCLTCClassTree();
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", materialClass));
  w.tvCLClassClick();
  {
    widgets::DialogHook hook;
    hook.Push(DialogAnswer::Drive([](QDialog& d) {
      auto& pick = dynamic_cast<TfmFinishWork_SelCLTC&>(d);
      int ticked = 0;
      // Ticks the first two materials offered; the count is checked afterwards because the list
      // might hold fewer.
      for (pick.qryUnSel->First(); !pick.qryUnSel->Eof() && ticked < 2; pick.qryUnSel->Next(), ++ticked) {
        pick.qryUnSel->Edit();
        pick.qryUnSel->FieldByName("IsSel").SetValue(1);
        pick.qryUnSel->Post();
      }
      EXPECT_EQ(ticked, 2);
      return int(QDialog::Accepted);
    }));
    w.actSelCLTCExecute();
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  {
    widgets::DialogHook hook;
    hook.Push(DialogAnswer::Drive([](QDialog& d) {
      auto& stages = dynamic_cast<TfmFinishWorkSetCLTCJD&>(d);
      // The shares add up to 100, which is checked for each material once the stages are stored.
      for (const auto& [name, share] : {std::pair{"一期", "40"}, std::pair{"二期", "60"}}) {
        EXPECT_TRUE(stages.BtnAddClick());
        EXPECT_TRUE(stages.SetStageName(QString::fromUtf8(name)));
        stages.SetStageShare(QString::fromUtf8(share));
      }
      stages.btnApply->click();  // "应用"
      return d.result();
    }));
    w.actSetCLTCJDExecute();
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  db::Query& materials = *w.qryCLTC;
  ASSERT_TRUE(materials.Active());
  // The keys are gathered before anything is edited, so posting a price cannot disturb the walk
  // through the rows.
  QStringList stageRows;
  for (int row = 0; row < materials.RecordCount(); ++row)
    if (materials.RowValue(row, materials.FieldIndex("IsType")).toInt() != 0)
      stageRows << materials.RowValue(row, materials.FieldIndex("GUIDA")).toString();
  ASSERT_EQ(stageRows.size(), 4) << "two stages of two materials";
  for (const QString& stage : stageRows) {
    ASSERT_TRUE(materials.Locate("GUIDA", stage));
    const double base = materials.FieldByName("JPrice").AsFloat();
    materials.Edit();
    // A fifth above the base price, for example 60 for a base of 50; without a base price, 10 is
    // taken. Either way the purchase price lies above the base, so a stage with a quantity gives a
    // positive difference.
    materials.FieldByName("CGPrice").SetText(QString::number(base > 0 ? base * 1.2 : 10));
    materials.CheckBrowseMode();
  }
  ASSERT_TRUE(w.SaveDataLists());
  // Figures joins the columns after the key with a bar, so the indexes below follow the order of
  // this Select: 0 is the row type, 1 the owning material, 3 the share and 4 the difference.
  // Changing the column order means changing them too.
  const auto materialRows = Figures("Select GUIDA, IsType, IfNull(GUIDD, ''), IfNull(ZBSL, 0), IfNull(ZBXS, 0), "
                                    "IfNull(JCHJ, 0), IfNull(JSSL, 0) From FinishWork_CLTC Where IsDel >= 0 And GUIDB = :k",
                                    {{"k", materialClass}});
  double stagesTotal = 0;
  for (const auto& [key, value] : materialRows) {
    const QStringList parts = value.split('|');
    if (parts[0] == "0") {
      double sum = 0, shares = 0;
      // For each material, all rows are passed through again and those stages picked whose GUIDD
      // names it.
      for (const auto& [stageKey, stageValue] : materialRows) {
        const QStringList stage = stageValue.split('|');
        if (stage[0] != "0" && stage[1] == key) sum += stage[4].toDouble(), shares += stage[3].toDouble();
      }
      EXPECT_NEAR(parts[4].toDouble(), sum, 0.0051) << "a material's difference is its stages'";
      EXPECT_NEAR(shares, 100, 1e-9) << key.toStdString();
    } else {
      stagesTotal += parts[4].toDouble();
    }
  }
  EXPECT_GT(stagesTotal, 0);
  // One class exists, so the line equals that class's amount; with a second class it would have to
  // be compared with a sum.
  EXPECT_NEAR(line("B.2"), Scalar("Select SDMoney From FYHZ Where GUIDA = :k And IsType = 6", {{"k", materialClass}})
                               .toDouble(),
              0.0051);
  EXPECT_GT(line("B.2"), 0);
  EXPECT_NEAR(line("B"), line("B.1") + line("B.2"), 0.0051);
  // The grand line is checked again because the materials have changed B since the labour step.
  EXPECT_NEAR(line("E"), line("A") + line("B") + line("C") + line("D"), 0.0051);
  SaveWithSettlement();

  // The fee summary shown is the one stored; the ledger holds the settlement's amount.
  w.pcJSQD->SetActivePage(w.tsJSFYHZ);
  db::Query& fees = *w.qryJSFYHZ;
  ASSERT_TRUE(fees.Active());
  ASSERT_GT(fees.RecordCount(), 0);
  // A fee row is identified by GUIDA and GUIDB together, as in the page totals; GUIDA alone could
  // find another unit work's row.
  for (int row = 0; row < fees.RecordCount(); ++row)
    EXPECT_NEAR(fees.RowValue(row, fees.FieldIndex("JSMoney")).toDouble(),
                Scalar("Select JSMoney From FinishWork_JSHYHZ Where GUIDA = :a And GUIDB = :b",
                       {{"a", fees.RowValue(row, fees.FieldIndex("GUIDA"))}, {"b", fees.RowValue(row, fees.FieldIndex("GUIDB"))}})
                    .toDouble(),
                0.005);
  EXPECT_NEAR(Scalar("Select JSMoney From ContractHTA Where GUIDA = :c", {{"c", contract}}).toDouble(),
              SettledTotal(contract), 0.005);

  // The project-wide recalculation changes no figure.
  const TRowFigures settled = SettlementFigures(contract), progressed = ProgressFigures(contract);
  QString error;
  ASSERT_TRUE(calc::RecalcAllContracts(ShellDriverServices(), &error)) << error.toStdString();
  // Differences gives an empty text when the two sets agree, and otherwise its text appears in the
  // failure message.
  EXPECT_EQ(Differences(settled, SettlementFigures(contract)), "");
  EXPECT_EQ(Differences(progressed, ProgressFigures(contract)), "");

  // Saved, closed and opened again: the same figures.
  SaveWithSettlement();
  // Cleared here so that the check for an empty list below covers closing, opening and the reads
  // between them.
  shown_.clear();
  CloseWithSettlement();
  OpenThroughDialog(QStringLiteral("二号楼"));
  // The contract's key is stored with the project, so the one held since the start still finds it
  // after reopening.
  EXPECT_EQ(Differences(settled, SettlementFigures(contract)), "");
  EXPECT_EQ(Differences(progressed, ProgressFigures(contract)), "");
  CheckPageTotals();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();

  // The data-sheet views on the same data show what the ordinary windows show.
  OpenSettlementNode(contract, nkBill);
  // The ordinary window has to stand on the same unit work as the view, since the comparison goes
  // by what both show. From here on the window is asked for through Settlement() again; references
  // taken before the project was closed are not used.
  ChooseSettledUnit(units[1]);
  {
    TfmFinishWorkMainA view;
    view.resize(1024, 728);
    view.show();
    ASSERT_TRUE(view.qryTreeNavBar->Locate("GUIDA", SettlementNode(contract, nkBill)));
    // Moving the cursor of the navigation data does not change the page by itself; the call makes
    // the view follow the located row.
    view.NavigateToNavRow();
    ASSERT_TRUE(view.qryChildTreeA->Locate("GUIDC", units[1]));
    view.ChildTreeViewAClick();
    // The cast gives null if another kind of page is shown, so the assertion also proves that the
    // right sheet was opened.
    auto* sheet = qobject_cast<TfmFinHTNFBFXA*>(ActivePlainPanelFrame());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(ShownDifferences(*sheet->qryJSFBFX, *Settlement().qryJSFBFX, "GUIDC",
                               {"JSGCL", "FXXS", "FXNGCL", "FXWGCL", "FXWZHDJ", "JSHJ"}),
              "");
    // The button swaps the page in the view's panel, so the active frame must be fetched anew.
    view.btnJSFYHZ->click();
    auto* feeSheet = qobject_cast<TfmFinHTNFYHZ*>(ActivePlainPanelFrame());
    ASSERT_NE(feeSheet, nullptr);
    EXPECT_EQ(ShownDifferences(*feeSheet->qryJSFYHZ, *Settlement().qryJSFYHZ, "GUIDA", {"FL", "JSMoney"}), "");
  }
  // Puts the ordinary progress window on period 2 of the same unit work, the one the data-sheet
  // view opens next.
  OpenUnit(contract, 2, units[1]);
  {
    TfmProgressPaymentA view;
    view.resize(1024, 728);
    view.show();
    ASSERT_TRUE(view.qryTreeNavBar->Locate("GUIDA", PageNode(contract, 2, 1)));
    view.NavigateToNavRow();
    ASSERT_TRUE(view.qryChildTreeHTN->Locate("GUIDC", units[1]));
    view.ChildTreeViewAClick();
    auto* sheet = qobject_cast<TfmProFBFXA*>(ActivePanelFrame());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(ShownDifferences(*sheet->qryHTNFBFX, *Progress().Sheets().qryHTNFBFX, "GUIDA",
                               {"SBL", "SBMoney", "SDL", "SDHJ", "LJL", "LJMoney"}),
              "");
  }
  // Opening and browsing the views must not write: the stored settlement still equals the snapshot
  // taken before the recalculation.
  EXPECT_EQ(Differences(settled, SettlementFigures(contract)), "") << "looking changes nothing";
}

}  // namespace
}  // namespace journey
