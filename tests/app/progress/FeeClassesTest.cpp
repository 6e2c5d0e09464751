// Payment rates by fee class: classes made and deleted in their list, items assigned in the rate
// dialog with their class lists and outputs written, the class rows of sheet A made, hidden and
// shown again, and a row without any class kept at one rate.
#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreFeeClasses.h"
#include "app/progress/uProgreFeeSummary.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QRadioButton>

namespace progress_test {
namespace {

using namespace progress;

// Runs the fee summary through TCalcHost, without a window, on one period with a bill. The tests
// go from the class list to the rate dialog and then to sheet A, checking the tables after each
// step.
class FeeClassesTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    NewPeriod("c1", "第1期");
    host = std::make_unique<TCalcHost>();
    S().InitNavBar();
    // The order matters: the fee page is located, saved as the shown node, and the period number
    // is set before the sheets are opened for it.
    ASSERT_TRUE(S().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 1, 5)));
    ASSERT_TRUE(S().SaveShownNode(kNodePeriodFees));
    S().Period = 1;
    S().OpenPeriodFees();
    // Four outside-contract rows of the period.
    const double money[] = {100, 200, 300, 400};
    // The amounts differ so that a sum tells which items went into it: h1 to h3 give 600, h4 gives
    // 400, all four 1000.
    for (int i = 0; i < 4; ++i)
      Insert("ProgreHTW", {{"GUIDA", QString("h%1").arg(i + 1)}, {"GUIDB", PageNode("c1", 1, 2)}, {"GUIDE", "c1"},
                           {"Period", 1}, {"IsDel", 0}, {"Name", QString("签证%1").arg(i + 1)}, {"SDMoney", money[i]}});
  }
  void TearDown() override {
    host.reset();
    ProgreProject::TearDown();
  }
  TProgreSheets& S() { return host->sheets; }
  TPeriodFeeSummary& Fees() { return host->calc.FeeSummary(); }
  // Does the work of the class editor without showing it. The three keys have to be set before
  // LoadClasses. AddFeeClass leaves the new row current, so the name is written to that row.
  // Additions and removals are saved together by SaveFeeClassList at the end.
  void Classes(int kind, const QStringList& add, const QStringList& remove = {}) {
    TfmFYClassEdit editor;
    editor.FeeKind = kind;
    editor.Period = 1;
    editor.ContractGUID = "c1";
    editor.LoadClasses();
    for (const QString& name : add) {
      AddFeeClass(*editor.qryTree, kind, "c1", 1);
      editor.qryTree->Edit();
      editor.qryTree->FieldByName("Name").SetAsString(name);
      editor.qryTree->Post();
    }
    for (const QString& name : remove) {
      ASSERT_TRUE(editor.qryTree->Locate("Name", name));
      DeleteFeeClass(*editor.qryTree);
    }
    ASSERT_TRUE(SaveFeeClassList(editor, *editor.qryTree, kind, "c1", 1));
  }
  // The row number of an item's assignment, as text, because the classes keep their items as a
  // list of these numbers.
  QString Assignment(const char* item) {
    return Scalar("Select SID From ProgreFYHZToDWGC Where GUIDA = :g And IsType = 1", {{"g", item}}).toString();
  }
  // Hidden class rows count too, since the query tests IsDel and not IsHidden.
  int ClassRows() { return Count("Select Count(*) From ProgreFYHZ Where IsType = 1000 And ProID = 1 And IsDel >= 0"); }

  std::unique_ptr<TCalcHost> host;
};

TEST_F(FeeClassesTest, ItemsAssignedToClassesSplitTheOutputRowIntoClassRows) {
  Classes(1, {"安装", "园林"});
  TfmFYDivide dialog;
  dialog.ContractGUID = "c1";
  dialog.Period = 1;
  dialog.FeeKind = 1;
  dialog.LoadItems();
  EXPECT_EQ(dialog.ClassChoices(), QStringList({kClassNone, "安装", "园林", kClassEdit}));
  db::Query& items = *dialog.qryTree;
  ASSERT_EQ(items.RecordCount(), 4);
  // ChooseClass works on the current row, so each item is located first.
  for (const char* item : {"h1", "h2", "h3"}) {
    ASSERT_TRUE(items.Locate("GUIDA", item));
    dialog.ChooseClass("安装");
  }
  ASSERT_TRUE(items.Locate("GUIDA", "h4"));
  dialog.ChooseClass("园林");
  dialog.ChooseClass("没有这个分类");
  EXPECT_EQ(items.FieldByName("FYClassName").AsString(), "园林") << "an unknown class changes nothing";
  dialog.rbDivide->setChecked(true);
  dialog.btnOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.RateMode, 1);
  // A class stores its items as a bracketed list of row numbers. SumClassOutput takes that list
  // and adds their output: 100 + 200 + 300 = 600.
  EXPECT_EQ(Scalar("Select ZFGroupID From CustomFYClass Where Name = '安装'").toString(),
            QString("(%1,%2,%3)").arg(Assignment("h1"), Assignment("h2"), Assignment("h3")));
  EXPECT_EQ(Scalar("Select ZFGroupID From CustomFYClass Where Name = '园林'").toString(), QString("(%1)").arg(Assignment("h4")));
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = 'h3'"), 300);
  EXPECT_DOUBLE_EQ(SumClassOutput(Scalar("Select ZFGroupID From CustomFYClass Where Name = '安装'").toString()), 600);

  // The outside-contract output row takes the classes.
  db::Query& a = *S().qryFYHZ;
  ASSERT_TRUE(a.Locate("Code", "A.2"));
  // The mode is set while A.2 is the current row; the recalculation after it fills in the figures
  // of the class rows.
  ApplyRateMode(Fees(), 1, 1);
  Fees().RecalcPeriodFeeSummary(Fees().Context);
  EXPECT_EQ(ClassRows(), 2);
  // Reads the table, so it checks written values. Deleted rows are left out, hidden ones are still
  // found.
  const auto row = [&](const char* code, const char* field) {
    return Scalar(QString("Select %1 From ProgreFYHZ Where Code = :c And IsDel >= 0").arg(field), {{"c", code}});
  };
  EXPECT_EQ(row("A.2.1", "Name").toString(), "安装");
  EXPECT_DOUBLE_EQ(row("A.2.1", "BQCZ").toDouble(), 600);
  EXPECT_DOUBLE_EQ(row("A.2.2", "BQCZ").toDouble(), 400);
  EXPECT_DOUBLE_EQ(row("A.2", "BQCZ").toDouble(), 1000) << "the sum of its class rows";
  EXPECT_EQ(row("A.2", "TaxLabel").toString(), kClassRateLabel);
  // The formula keeps the row's own source and appends the codes of its class rows.
  EXPECT_EQ(row("A.2", "JSJC").toString(), "合同外合价+A.2.1+A.2.2");

  // Back to one rate: the class rows are hidden and the row takes its own source again.
  ASSERT_TRUE(a.Locate("Code", "A.2"));
  ApplyRateMode(Fees(), 0, 1);
  Fees().RecalcPeriodFeeSummary(Fees().Context);
  // Hiding keeps the row in the table, which is what lets a later split bring the same row back.
  EXPECT_EQ(row("A.2.1", "IsHidden").toInt(), 1);
  EXPECT_EQ(row("A.2", "TaxLabel").toString(), "100");
  // The row's own source has no figure in this setup, so 1000 falls to 0.
  EXPECT_DOUBLE_EQ(row("A.2", "BQCZ").toDouble(), 0);
  // Split again: the same class rows come back; a mode change and back keeps them.
  ASSERT_TRUE(a.Locate("Code", "A.2"));
  ApplyRateMode(Fees(), 1, 1);
  Fees().ApplyPayableMode(1, false);
  Fees().ApplyPayableMode(0, false);
  // Still 2 and not 4: splitting again and changing the payable mode add no second set of rows.
  EXPECT_EQ(ClassRows(), 2);
  EXPECT_EQ(row("A.2.1", "IsHidden").toInt(), 0);
  EXPECT_DOUBLE_EQ(row("A.2", "BQCZ").toDouble(), 1000);

  // A deleted class leaves its items and its class row of this period.
  Classes(1, {}, {"园林"});
  // The assignment row of h4 stays and merely loses its class.
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZToDWGC Where GUIDA = 'h4' And FYClassID = 0"), 1);
  // Queried directly because the row helper skips rows with a negative IsDel.
  EXPECT_EQ(Scalar("Select IsDel From ProgreFYHZ Where Code = 'A.2.2'").toInt(), -1);
  EXPECT_EQ(row("A.2.1", "IsDel").toInt(), 0);
}

TEST_F(FeeClassesTest, WithoutAClassARowKeepsItsOneRateAndGroupsTakeNoClass) {
  db::Query& a = *S().qryFYHZ;
  ASSERT_TRUE(a.Locate("Code", "A.1"));
  // No class exists for kind 0, so the request for class rates leaves the row in mode 0 at 100.
  ApplyRateMode(Fees(), 1, 0);
  EXPECT_EQ(a.FieldByName("ZFType").AsInteger(), 0);
  EXPECT_EQ(a.FieldByName("TaxLabel").AsString(), "100");

  // The rate button through the dialog: the in-contract items are the period's project tree.
  Exec("Update ProgreChildTree Set SonCount = 1 Where GUIDC In ('c1P', 'c1S')");
  widgets::DialogHook hook;
  // The callback runs while the dialog is open. It returns int, so it uses EXPECT: ASSERT would
  // need a function returning void. Returning Rejected closes the dialog without accepting any
  // rates.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& shown) -> int {
    auto& dialog = static_cast<TfmFYDivide&>(shown);
    EXPECT_FALSE(dialog.plClass->isVisible());
    widgets::TreeList& tree = *dialog.gdTree;
    EXPECT_EQ(dialog.qryTree->RecordCount(), 4) << "project, single project, two unit works";
    widgets::GridColumn* column = tree.ColumnByName("gdTreeFYClassName");
    const widgets::TreeNode project = tree.TopNode(0);
    // A group row gets a plain label in the class column, so no class can be picked for it; the
    // leaf below gets the list.
    EXPECT_EQ(tree.EditPropertiesOf(project.Index(column->Id())).kind, widgets::EditorKind::Label);
    // Goes down through the first children to a leaf, which is a unit work here.
    widgets::TreeNode unit = project;
    while (unit && unit.Count() > 0) unit = unit.Child(0);
    EXPECT_TRUE(unit);
    if (unit) EXPECT_EQ(tree.EditPropertiesOf(unit.Index(column->Id())).kind, widgets::EditorKind::DropDownList);
    return int(QDialog::Rejected);
  }));
  ASSERT_TRUE(a.Locate("Code", "A.1"));
  ChoosePaymentRates(Fees(), nullptr);
  // Proves that the dialog was opened; without this, checks inside a callback that never ran would
  // go unnoticed.
  EXPECT_EQ(hook.Requests().size(), 1u);
}

}  // namespace
}  // namespace progress_test
