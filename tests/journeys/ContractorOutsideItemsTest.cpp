// The contractor's month outside the bill: a contract with its bill, a visa priced by quantities
// through the ledger window and approved there, then two progress periods taking the visa into
// their "合同外" page through the window's "导入台账" with declared and approved figures typed into
// the grid; the period's outside total is the rows' approved amounts of the visa's money, it
// reaches the period fee summary and 本期产值, the recalculation changes no figure, and save,
// close and reopen keep them all.
#include "ContractorLedgerSteps.h"
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uSelQZ.h"
#include "app/shell/uCalcServices.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

class ContractorOutsideItems : public LedgerJourney {
 protected:
  // The ledger tree's "审核状态" of the selected entry chosen.
  void Approve(const QString& entry) {
    ASSERT_TRUE(Select(entry));
    widgets::TreeList& tree = *Ledger().gdTaiList;
    const widgets::TreeNode node = tree.FocusedNode();
    ASSERT_TRUE(node);
    const QModelIndex cell = node.Index(tree.ColumnByFieldName(QStringLiteral("SPStateLabel"))->Id());
    ASSERT_TRUE(tree.ItemModel()->setData(cell, QStringLiteral("已通过"), Qt::EditRole));
    ASSERT_TRUE(tree.PostEditor());
  }
  // "导入台账" of the shown outside page, the entry ticked in the pick dialog and "确定".
  void TakeIn(const QString& entry) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([entry](QDialog& dialog) {
      auto& pick = static_cast<TfmSelQZ&>(dialog);
      EXPECT_TRUE(pick.qrySel->Locate("GUIDA", entry)) << entry.toStdString();
      pick.qrySel->Edit();
      pick.qrySel->FieldByName("IsSel").SetAsInteger(1);
      pick.qrySel->Post();
      return 1;
    }));
    ASSERT_TRUE(Progress().actSelQZ->isEnabled());
    Progress().actSelQZ->trigger();
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  // The outside page's grid node of the entry's row.
  widgets::TreeNode OutsideNode(const QString& entry) {
    db::Query& rows = *Progress().Sheets().qryHTW;
    EXPECT_TRUE(rows.Locate("GUIDC", entry)) << entry.toStdString();
    return Progress().gdHTW->FindNodeByKey(rows.FieldByName("GUIDA").AsString());
  }
  // A figure typed into the outside grid's cell of the entry's row.
  void TypeOutside(const QString& entry, const char* field, const QString& text) {
    widgets::TreeList& grid = *Progress().gdHTW;
    const widgets::TreeNode node = OutsideNode(entry);
    ASSERT_TRUE(node);
    const QModelIndex cell = node.Index(grid.ColumnByFieldName(QString::fromLatin1(field))->Id());
    ASSERT_TRUE(grid.ItemModel()->setData(cell, text, Qt::EditRole));
    ASSERT_TRUE(grid.PostEditor());
  }
  double ShownOutside(const QString& entry, const char* field) {
    widgets::TreeList& grid = *Progress().gdHTW;
    const widgets::TreeNode node = OutsideNode(entry);
    EXPECT_TRUE(node);
    if (!node) return -1;
    bool number = false;
    const QString text = node.Text(grid.ColumnByFieldName(QString::fromLatin1(field))->Id());
    const double value = QString(text).remove(',').remove('%').toDouble(&number);
    EXPECT_TRUE(number) << field << " " << text.toStdString();
    return value;
  }
  static double Stored(const QString& entry, int period, const char* field) {
    return Scalar(QStringLiteral("Select %1 From ProgreHTW Where IsDel >= 0 And GUIDC = :e And Period = :p")
                      .arg(QLatin1String(field)),
                  {{"e", entry}, {"p", period}})
        .toDouble();
  }
  // "合同外合价" of the period as the payment sheet reads it.
  static double OutsideTotal(const QString& contract, int period) {
    TSelfData context;
    context.NavBarTreeGUIDB =
        Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = -1 And GUIDE = :c "
               "And Period = :p",
               {{"c", contract}, {"p", period}})
            .toString();
    context.HTGUID = contract;
    return GSListValue()->GetProgreHTWSB(context);
  }
  // The period fee summary's page: each line's period amount and the stored one agree.
  void CheckFeeSummary(const QString& contract, int period, double inContract, double outside) {
    ClickNode(PageNode(contract, period, 5));
    db::Query& payment = *Progress().Sheets().qryFYHZ;
    ASSERT_TRUE(payment.Active());
    const auto line = [&payment](const char* code) {
      EXPECT_TRUE(payment.Locate("Code", QString::fromLatin1(code))) << code;
      return payment.FieldByName("BQCZ").AsFloat();
    };
    // The items keep their period amount in BQCZ, the lines in Money.
    const auto stored = [&](const char* code, const char* field = "Money") {
      return Scalar(QStringLiteral("Select %1 From ProgreFYHZ Where IsDel >= 0 And Period = :p And GUIDE = :c And "
                                   "Code = :k").arg(QLatin1String(field)),
                    {{"c", contract}, {"p", period}, {"k", QString::fromLatin1(code)}})
          .toDouble();
    };
    EXPECT_NEAR(line("A.1"), inContract, 0.005) << period;
    EXPECT_NEAR(line("A.2"), outside, 0.005) << "合同外合价 of period " << period;
    EXPECT_NEAR(stored("A.2", "BQCZ"), outside, 0.005) << period;
    EXPECT_NEAR(line("A.5"), line("A.1") + line("A.2") + line("A.3") + line("A.4"), 0.005);
    EXPECT_NEAR(stored("C.1"), line("A.5"), 0.005) << "本期产值 of period " << period;
    EXPECT_NEAR(stored("C.1"), inContract + outside, 0.005) << period;
    // The page's grids show them: 合同外合价 on sheet A, 本期产值 on sheet C.
    const auto shown = [](widgets::GridView& grid, db::Query& rows, const char* code, const char* field) {
      EXPECT_TRUE(rows.Locate("Code", QString::fromLatin1(code))) << code;
      const QString text = grid.DisplayText(rows.RecNo() - 1, grid.ColumnByFieldName(QString::fromLatin1(field)));
      return QString(text).remove(',').toDouble();
    };
    EXPECT_NEAR(shown(*Progress().gdFYHZ, payment, "A.2", "BQCZ"), outside, 0.005) << period;
    EXPECT_NEAR(shown(*Progress().gdFYHZC, *Progress().Sheets().qryFYHZC, "C.1", "Money"), inContract + outside, 0.005)
        << period;
  }
  static TRowFigures AllFigures(const QString& contract) {
    TRowFigures all = ProgressFigures(contract);
    for (const auto& [key, value] :
         Figures("Select GUIDA, FYMoney, SBBL, SBMoney, SDBL, SDMoney, LJBL, LJMoney, UpLJMoney, SYMoney, SHCEHJC "
                 "From ProgreHTW Where IsDel >= 0 And GUIDE = :c",
                 {{"c", contract}}))
      all["outside:" + key] = value;
    for (const auto& [key, value] :
         Figures("Select GUIDA, BQCZ, BQCZYingFu, LJCZ From ProgreFYHZ Where IsDel >= 0 And GUIDE = :c", {{"c", contract}}))
      all["payment:" + key] = value;
    for (const auto& [key, value] : LedgerFigures()) all[key] = value;
    return all;
  }
  static double InContract(const QString& contract, int period) {
    return Scalar("Select Sum(SBMoney) From ProgreHTNFYHZ Where IsDel >= 0 And Period = :p And GUIDE = :c And "
                  "Label = '1001'",
                  {{"c", contract}, {"p", period}})
        .toDouble();
  }
};

TEST_F(ContractorOutsideItems, AnApprovedVisaTakenIntoTwoPeriodsReachesTheFeeSummaryAndKeepsItsFigures) {
  NewProjectThroughDialog(QStringLiteral("三号楼"));
  OpenLedger();
  const QString section = AddEntry(QStringLiteral("段落"), QString(), QStringLiteral("一标段"), false);
  ASSERT_TRUE(Select(section));
  const QString contract =
      AddEntry(QStringLiteral("合同台账"), QStringLiteral("HT-301"), QStringLiteral("安装施工合同"), true);
  ASSERT_FALSE(contract.isEmpty());
  ImportBillHere(contract, StandardCodesPackage(QStringLiteral("安装清单"), 2, 40));
  // The visa priced by quantities with 2000 typed as its approved amount, then passed in the
  // ledger tree's audit state: only passed entries are offered to a period.
  const QString visa = AddVisa(contract, QStringLiteral("QZ-301"), QStringLiteral("管线改移签证"));
  AddVisaFee(QStringLiteral("管线改移"));
  PriceByQuantities(WriteQuantityWorkbook(scratch_.filePath(QStringLiteral("管线改移.xls"))));
  TypeApproved(QStringLiteral("2000"));
  Approve(visa);
  ASSERT_TRUE(Ledger().SaveLedgerData()) << ShownTexts().toStdString();
  EXPECT_EQ(Scalar("Select BSJZ From ContractQZA Where GUIDA = :v", {{"v", visa}}).toString(), "已通过");
  const double visaMoney = Scalar("Select Money From ContractQZA Where GUIDA = :v", {{"v", visa}}).toDouble();
  EXPECT_DOUBLE_EQ(visaMoney, 2000);
  CloseLedger();
  ChooseForProgress(contract);
  const QStringList units = Units(contract);
  ASSERT_EQ(units.size(), 2);

  // Period 1: five items of each unit work declared, the visa taken in at 40 % declared and 750
  // approved.
  AddPeriod(contract, QStringLiteral("第1期"));
  for (const QString& unit : units) {
    OpenUnit(contract, 1, unit);
    const QStringList keys = ShownItems();
    ASSERT_EQ(keys.size(), 40);
    for (int i = 0; i < 5; ++i) Type(keys[i], "SBL", QString::number(i + 1));
  }
  ClickNode(PageNode(contract, 1, 2));
  TakeIn(visa);
  EXPECT_EQ(Scalar("Select IsApply From ContractQZA Where GUIDA = :v", {{"v", visa}}).toInt(), 1);
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "FYMoney"), visaMoney);
  TypeOutside(visa, "SBBL", QStringLiteral("40"));
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SBMoney"), 800);
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SDMoney"), 800) << "the approved side follows the declared one";
  TypeOutside(visa, "SDMoney", QStringLiteral("750"));
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SDBL"), 37.5);
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SHCEHJC"), -50);
  SaveAll();
  EXPECT_DOUBLE_EQ(Stored(visa, 1, "SBMoney"), 800);
  EXPECT_DOUBLE_EQ(Stored(visa, 1, "SDMoney"), 750);
  EXPECT_DOUBLE_EQ(OutsideTotal(contract, 1), 750) << "the period's outside total is its approved share";

  // Period 2 closes period 1 and carries the visa; half of it declared and approved as declared.
  AddPeriod(contract, QStringLiteral("第2期"));
  for (const QString& unit : units) {
    OpenUnit(contract, 2, unit);
    const QStringList keys = ShownItems();
    ASSERT_EQ(keys.size(), 40);
    for (int i = 3; i < 8; ++i) Type(keys[i], "SBL", QStringLiteral("2"));
  }
  ClickNode(PageNode(contract, 2, 2));
  ASSERT_TRUE(OutsideNode(visa)) << "carried from period 1";
  EXPECT_DOUBLE_EQ(Stored(visa, 2, "UpLJMoney"), 750);
  TypeOutside(visa, "SBBL", QStringLiteral("50"));
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SDMoney"), 1000);
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "LJMoney"), 1750);
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SYMoney"), 250);
  SaveAll();
  EXPECT_EQ(Scalar("Select Count(*) From ProgreHTW Where IsDel >= 0 And GUIDE = :c", {{"c", contract}}).toInt(), 2);
  EXPECT_DOUBLE_EQ(OutsideTotal(contract, 2), 1000);
  EXPECT_DOUBLE_EQ(OutsideTotal(contract, 1), 750) << "the closed period keeps its total";

  // The outside totals reach the period fee summary and 本期产值; every page is its rows' sum.
  const double inContract1 = InContract(contract, 1);
  const double inContract2 = InContract(contract, 2);
  EXPECT_GT(inContract1, 0);
  EXPECT_GT(inContract2, 0);
  CheckFeeSummary(contract, 1, inContract1, 750);
  CheckFeeSummary(contract, 2, inContract2, 1000);
  CheckPageTotals(contract, 2);
  for (int period : {1, 2})
    EXPECT_NEAR(OutsideTotal(contract, period),
                Scalar("Select Sum(SDMoney) From ProgreHTW Where IsDel >= 0 And GUIDE = :c And Period = :p",
                       {{"c", contract}, {"p", period}})
                    .toDouble(),
                0.005);
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();

  // The project-wide recalculation changes no figure.
  const TRowFigures before = AllFigures(contract);
  QString error;
  ASSERT_TRUE(calc::RecalcAllContracts(ShellDriverServices(), &error)) << error.toStdString();
  EXPECT_EQ(Differences(before, AllFigures(contract)), "");
  EXPECT_DOUBLE_EQ(OutsideTotal(contract, 1), 750);
  EXPECT_DOUBLE_EQ(OutsideTotal(contract, 2), 1000);
  CheckPageTotals(contract, 2);

  // Saved, closed and opened again: the same figures, on the windows as well.
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("三号楼"));
  EXPECT_EQ(Differences(before, AllFigures(contract)), "");
  EXPECT_DOUBLE_EQ(OutsideTotal(contract, 2), 1000);
  ClickNode(PageNode(contract, 2, 2));
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SBMoney"), 1000);
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "LJMoney"), 1750);
  ClickNode(PageNode(contract, 1, 2));
  EXPECT_DOUBLE_EQ(ShownOutside(visa, "SDMoney"), 750);
  CheckFeeSummary(contract, 2, inContract2, 1000);
  EXPECT_EQ(Differences(before, AllFigures(contract)), "");
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();

  // A third period carrying the visa, deleted again: its row goes, the visa stays applied, the
  // other periods keep every figure, and the ledger's payable amount is the payment sheets'
  // 本期产值应付 of the two periods left, the outside items in it.
  AddPeriod(contract, QStringLiteral("第3期"));
  ClickNode(PageNode(contract, 3, 2));
  ASSERT_TRUE(OutsideNode(visa));
  ClickNode(PageNode(contract, 3, 1));
  answer_ = 1;
  Progress().actNavbarDelPeriodExecute();
  ASSERT_TRUE(PageNode(contract, 3, 1).isEmpty());
  EXPECT_EQ(Scalar("Select IsApply From ContractQZA Where GUIDA = :v", {{"v", visa}}).toInt(), 1);
  EXPECT_EQ(Differences(before, AllFigures(contract)), "");
  const double payable = Scalar("Select Sum(Money) From ProgreFYHZ Where IsDel >= 0 And ProID = 3 And IsType = 23 "
                                "And GUIDE = :c",
                                {{"c", contract}})
                             .toDouble();
  EXPECT_NEAR(payable, inContract1 + inContract2 + 750 + 1000, 0.005);
  EXPECT_NEAR(Scalar("Select YingFuMoney From ContractHTA Where GUIDA = :c", {{"c", contract}}).toDouble(), payable,
              0.005);
}

}  // namespace
}  // namespace journey
