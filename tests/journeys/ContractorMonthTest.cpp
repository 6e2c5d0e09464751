// The contractor's month: a new project, a contract with its bill read from a package, two
// progress periods with declared quantities typed into the window, the project recalculated, saved,
// closed and opened again; every figure the same throughout and every roll-up the sum of its rows.
#include "app/shell/uCalcServices.h"

#include "JourneyProject.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

class ContractorMonth : public JourneyProject {};

TEST_F(ContractorMonth, TwoPeriodsDeclaredSavedAndReopenedKeepEveryFigure) {
  NewProjectThroughDialog(QStringLiteral("一号楼"));
  const QString contract = NewContract(QStringLiteral("HT-001"), QStringLiteral("土建施工合同"));
  ASSERT_FALSE(contract.isEmpty());
  ImportBill(contract, PackageFile(QStringLiteral("招标清单"), 2, 150));
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWFBFX Where GUIDD = :c And IsDel >= 0 And ProID = 1", {{"c", contract}})
                .toInt(),
            300);
  const QStringList units = Units(contract);
  ASSERT_EQ(units.size(), 2);
  ChooseForProgress(contract);

  // Period 1: the first twenty items of each unit work declared.
  AddPeriod(contract, QStringLiteral("第1期"));
  for (const QString& unit : units) {
    OpenUnit(contract, 1, unit);
    const QStringList keys = ShownItems();
    ASSERT_EQ(keys.size(), 150);
    for (int i = 0; i < 20; ++i) Type(keys[i], "SBL", QString::number(i % 5 + 1));
  }
  SaveAll();
  // Period 2 closes period 1; ten more items and some of the same again.
  AddPeriod(contract, QStringLiteral("第2期"));
  for (const QString& unit : units) {
    OpenUnit(contract, 2, unit);
    const QStringList keys = ShownItems();
    ASSERT_EQ(keys.size(), 150);
    for (int i = 10; i < 30; ++i) Type(keys[i], "SBL", QStringLiteral("2"));
  }
  SaveAll();

  const QString items = progress::QuotedItemTable(contract);
  const db::Params c{{"c", contract}};
  // Each typed quantity is priced at the bill's price.
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1 Where IsDel >= 0 And ProID = 1 And SBL > 0").arg(items))
                .toInt(),
            80);
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1 Where IsDel >= 0 And ProID = 1 And SBL > 0 "
                                  "And Abs(SBMoney - Round(SBL * YSHTDJ, 2)) > 0.005")
                       .arg(items))
                .toInt(),
            0);
  // Each period's payment sheet holds its twelve rows once, however often the unit works' pages were
  // saved while the sheet was made.
  EXPECT_EQ(Scalar("Select Group_Concat(n) From (Select Count(*) n From ProgreFYHZ Where IsDel >= 0 And GUIDE = :c "
                   "Group By GUIDB)",
                   c)
                .toString(),
            "12,12");
  EXPECT_EQ(Scalar("Select Count(*) From (Select 1 From ProgreFYHZ Where IsDel >= 0 And GUIDE = :c "
                   "Group By GUIDB, Code Having Count(*) > 1)",
                   c)
                .toInt(),
            0);
  CheckPageTotals(contract);
  // Period 2 carries period 1's totals forward.
  EXPECT_NEAR(Scalar(QStringLiteral("Select Sum(UpLJMoney) From %1 Where IsDel >= 0 And ProID = 1 And Period = 2").arg(items))
                  .toDouble(),
              Scalar(QStringLiteral("Select Sum(LJMoney) From %1 Where IsDel >= 0 And ProID = 1 And Period = 1").arg(items))
                  .toDouble(),
              0.005);
  // The shown unit work's grid holds what is stored, and the project node's summary page shows the
  // tree's totals.
  db::Query& shown = *Progress().Sheets().qryHTNFBFX;
  const QString shownUnit = shown.FieldByName("GUIDB").AsString();
  double shownSum = 0;
  for (int row = 0; row < shown.RecordCount(); ++row)
    if (shown.RowValue(row, shown.FieldIndex("ProID")).toInt() == 1)
      shownSum += shown.RowValue(row, shown.FieldIndex("SBMoney")).toDouble();
  const double storedSum = Scalar(QStringLiteral("Select Sum(SBMoney) From %1 Where IsDel >= 0 And ProID = 1 "
                                                 "And Period = 2 And GUIDB = :u").arg(items),
                                  {{"u", shownUnit}})
                               .toDouble();
  EXPECT_GT(storedSum, 0);
  EXPECT_NEAR(shownSum, storedSum, 0.005);
  ASSERT_TRUE(Progress().Sheets().qryChildTreeHTN->Locate("CJZLeve", 1));
  Progress().ChildTreeViewAClick();
  db::Query& summary = *Progress().Sheets().qryHTNParMoney;
  ASSERT_TRUE(summary.Active());
  ASSERT_TRUE(summary.Locate("CJZLeve", 1));
  EXPECT_NEAR(summary.FieldByName("SBMoney").AsFloat(),
              Scalar(QStringLiteral("Select Sum(SBMoney) From %1 Where IsDel >= 0 And ProID = 1 And Period = 2").arg(items))
                  .toDouble(),
              0.005)
      << "no measures were declared: the project's declared amount is its items'";

  // The project-wide recalculation changes no figure the window showed.
  const TRowFigures before = ProgressFigures(contract);
  ASSERT_FALSE(before.empty());
  QString error;
  ASSERT_TRUE(calc::RecalcAllContracts(ShellDriverServices(), &error)) << error.toStdString();
  EXPECT_EQ(Differences(before, ProgressFigures(contract)), "");
  CheckPageTotals(contract);

  // Saved, closed and opened again: the same figures.
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("一号楼"));
  EXPECT_EQ(Differences(before, ProgressFigures(contract)), "");
  OpenUnit(contract, 2, units[1]);
  EXPECT_TRUE(Progress().Sheets().qryHTNFBFX->Active());
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();

  // The ledger's payable and paid amounts are those of the payment sheets as the periods were worked.
  const auto sheetSum = [&](int kind) {
    return Scalar("Select Sum(Money) From ProgreFYHZ Where IsDel >= 0 And ProID = 3 And IsType = :k And GUIDE = :c",
                  {{"k", kind}, {"c", contract}})
        .toDouble();
  };
  EXPECT_GT(sheetSum(23), 0);
  EXPECT_NEAR(Scalar("Select YingFuMoney From ContractHTA Where GUIDA = :c", c).toDouble(), sheetSum(23), 0.005);
  EXPECT_NEAR(Scalar("Select ShiFuMoney From ContractHTA Where GUIDA = :c", c).toDouble(), sheetSum(21), 0.005);

  // A third period added and deleted again: the ledger's payable and paid amounts are those of the
  // payment sheets of the two periods left, which are their declared items.
  AddPeriod(contract, QStringLiteral("第3期"));
  ClickNode(PageNode(contract, 3, 1));
  answer_ = 1;
  Progress().actNavbarDelPeriodExecute();
  ASSERT_TRUE(PageNode(contract, 3, 1).isEmpty());
  const double declared =
      Scalar(QStringLiteral("Select Sum(SBMoney) From %1 Where IsDel >= 0 And ProID = 1").arg(items)).toDouble();
  EXPECT_GT(declared, 0);
  EXPECT_NEAR(sheetSum(23), declared, 0.005);
  EXPECT_NEAR(Scalar("Select YingFuMoney From ContractHTA Where GUIDA = :c", c).toDouble(), sheetSum(23), 0.005);
  EXPECT_NEAR(Scalar("Select ShiFuMoney From ContractHTA Where GUIDA = :c", c).toDouble(), sheetSum(21), 0.005);
}

}  // namespace
}  // namespace journey
