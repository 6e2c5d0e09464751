// The contractor's ledger: a section, a contract with its card and its bill read from a package,
// a visa priced from the contract's bill, one priced by quantities from a workbook, and a letter,
// all through the ledger window's commands and the cards and pricing windows they open; the
// ledger's amounts are the figures they are taken from, the project-wide recalculation changes
// none of them, and save, close and reopen keep them.
#include "ContractorLedgerSteps.h"
#include "app/shell/uCalcServices.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

class ContractorLedger : public LedgerJourney {};

TEST_F(ContractorLedger, SectionContractBillVisasAndLetterKeepTheirFigures) {
  NewProjectThroughDialog(QStringLiteral("二号楼"));
  OpenLedger();
  const QString section = AddEntry(QStringLiteral("段落"), QString(), QStringLiteral("一标段"), false);
  ASSERT_FALSE(section.isEmpty());
  ASSERT_TRUE(Select(section));
  const QString contract = AddEntry(QStringLiteral("合同台账"), QStringLiteral("HT-101"), QStringLiteral("主体施工合同"),
                                    true, {{"1.CBDW", QStringLiteral("城建一公司")}, {"1.FBDW", QStringLiteral("开发公司")}});
  ASSERT_FALSE(contract.isEmpty());
  EXPECT_EQ(Scalar("Select Parent From ContractHT Where GUIDA = :c", {{"c", contract}}).toString(),
            Scalar("Select DataID From ContractHT Where GUIDA = :s", {{"s", section}}).toString());
  ImportBillHere(contract, StandardCodesPackage(QStringLiteral("施工清单"), 2, 150));
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWFBFX Where GUIDD = :c And IsDel >= 0 And ProID = 1", {{"c", contract}})
                .toInt(),
            300);
  // The contract's card shows what was typed into it, its amount the bill's total.
  ASSERT_TRUE(Select(contract));
  Ledger().btnTaiInfo->click();
  EXPECT_EQ(Ledger().pcDetail->currentWidget(), Ledger().ContractCard);
  EXPECT_EQ(Ledger().ContractCard->Text("Code"), "HT-101");
  EXPECT_EQ(Ledger().ContractCard->Text("CBDW"), "城建一公司");
  EXPECT_EQ(Ledger().ContractCard->Text("FBDW"), "开发公司");
  EXPECT_DOUBLE_EQ(Scalar("Select HTMoney From ContractHT Where GUIDA = :c", {{"c", contract}}).toDouble(), 1000000);
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTA Where GUIDA = :c", {{"c", contract}}).toDouble(), 1000000);

  // A visa priced from the contract's bill: three items of the first unit work, the approved side
  // edited on the submitted one with one quantity less.
  const QString billVisa = AddVisa(contract, QStringLiteral("QZ-101"), QStringLiteral("基坑加深签证"));
  EXPECT_EQ(Scalar("Select GLHTID From ContractQZA Where GUIDA = :v", {{"v", billVisa}}).toString(), contract);
  const QString billFee = AddVisaFee(QStringLiteral("土方及回填"));
  const QStringList chosen = FirstItems(contract, 3);
  PriceFromBill(chosen, {QStringLiteral("4"), QStringLiteral("2.5"), QStringLiteral("10")});
  ApproveOnSubmitted({{chosen[1], QStringLiteral("2")}});
  // A visa priced by quantities from a workbook, approved as typed.
  const QString quantityVisa = AddVisa(contract, QStringLiteral("QZ-102"), QStringLiteral("零星用工签证"));
  const QString quantityFee = AddVisaFee(QStringLiteral("零星用工"));
  PriceByQuantities(WriteQuantityWorkbook(scratch_.filePath(QStringLiteral("零星用工.xls"))));
  TypeApproved(QStringLiteral("1234.5"));
  // A letter of the section.
  ASSERT_TRUE(Select(section));
  const QString letter = AddEntry(QStringLiteral("往来函件"), QStringLiteral("HJ-101"), QStringLiteral("关于工期的函"), true,
                                  {{"3.FWUnit", QStringLiteral("监理部")}});
  ASSERT_FALSE(letter.isEmpty());
  ASSERT_TRUE(Select(letter));
  EXPECT_EQ(Ledger().pcDetail->currentWidget(), Ledger().LetterCard);
  EXPECT_EQ(Ledger().LetterCard->Text("FWUnit"), "监理部");
  ASSERT_TRUE(Ledger().SaveLedgerData()) << ShownTexts().toStdString();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();

  // Each chosen item is priced at the bill's price; the rows' submitted amounts sum to the visa
  // pricing's items, and its fee summary's total is the fee row's submitted amount.
  EXPECT_EQ(Scalar("Select Count(*) From QZZJ_EditHTQD_FBFX v Join CJZDWFBFX b On b.GUIDA = v.GUIDA And b.GUIDD = :c "
                   "Where v.IsDel >= 0 And v.GUIDC = :f And v.Method = 1 And v.ProID = 1 And v.IsSel = 1 "
                   "And Abs(v.SSMoney - Round(v.SSGCL * b.ZHDJ, 2)) < 0.005 And Abs(v.SDMoney - Round(v.SDGCL * b.ZHDJ, 2)) < 0.005",
                   {{"c", contract}, {"f", billFee}})
                .toInt(),
            3);
  const double billSS = Scalar("Select SSMoney From ContractQZB Where GUIDA = :f", {{"f", billFee}}).toDouble();
  const double billSD = Scalar("Select SDMoney From ContractQZB Where GUIDA = :f", {{"f", billFee}}).toDouble();
  EXPECT_GT(billSS, billSD);
  EXPECT_GT(billSD, 0);
  EXPECT_NEAR(billSS, PricingTotal(billFee, "SS"), 0.005);
  EXPECT_NEAR(billSD, PricingTotal(billFee, "SD"), 0.005);
  EXPECT_NEAR(billSS, EngineBillTotal(billFee, "SS"), 0.005) << "the recalculation's figure";
  EXPECT_NEAR(billSD, EngineBillTotal(billFee, "SD"), 0.005);
  // The quantity visa: 3 at 160 and 2.5 at 80.
  EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA = :f", {{"f", quantityFee}}).toDouble(), 680);
  EXPECT_DOUBLE_EQ(Scalar("Select SDMoney From ContractQZB Where GUIDA = :f", {{"f", quantityFee}}).toDouble(), 1234.5);
  EXPECT_NEAR(EngineQuantityTotal(quantityFee, "SS"), 680, 0.005);
  // The ledger's amounts: a visa's its approved fee rows', the contract's its visas', the section's
  // its entries'; the contract amount stays the bill's.
  CheckLedgerAmounts(contract, section, {billVisa, quantityVisa});
  ASSERT_TRUE(Select(billVisa));
  CheckShownVisaFees();
  ASSERT_TRUE(Select(quantityVisa));
  CheckShownVisaFees();

  // The project-wide recalculation, and the ledger's own, change no figure.
  const TRowFigures before = LedgerFigures();
  QString error;
  ASSERT_TRUE(calc::RecalcAllContracts(ShellDriverServices(), &error)) << error.toStdString();
  EXPECT_EQ(Differences(before, LedgerFigures()), "");
  ReopenLedger();
  RecalcAllLedgerAmounts(Ledger().Sets());
  ASSERT_TRUE(Ledger().SaveLedgerData());
  EXPECT_EQ(Differences(before, LedgerFigures()), "");

  // Saved, closed and opened again: the same figures, in the database and on the window.
  CloseLedger();
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("二号楼"));
  EXPECT_EQ(Differences(before, LedgerFigures()), "");
  OpenLedger();
  CheckLedgerAmounts(contract, section, {billVisa, quantityVisa});
  ASSERT_TRUE(Select(billVisa));
  CheckShownVisaFees();
  ASSERT_TRUE(Select(contract));
  EXPECT_EQ(Ledger().ContractCard->Text("CBDW"), "城建一公司");
  // The pricing window opened again on the bill visa shows the stored rows and totals.
  ASSERT_TRUE(Select(billVisa));
  ASSERT_TRUE(LocateVisaFee(billFee));
  const double itemsSS = Scalar("Select Sum(SSMoney) From QZZJ_EditHTQD_FBFX Where IsDel >= 0 And GUIDC = :f And "
                                "Method = 1 And ProID = 1 And IsSel = 1",
                                {{"f", billFee}})
                             .toDouble();
  EXPECT_GT(itemsSS, 0);
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& window = static_cast<TfmContractQZ_Method&>(d);
      db::Query& items = *window.qryFBFX;
      items.SetFiltered(false);
      int rows = 0;
      double submitted = 0;
      for (int r = 0; r < items.RecordCount(); ++r)
        if (items.RowValue(r, items.FieldIndex("ProID")).toInt() == 1 && items.RowValue(r, items.FieldIndex("IsSel")).toInt() == 1) {
          ++rows;
          submitted += items.RowValue(r, items.FieldIndex("SSMoney")).toDouble();
        }
      EXPECT_EQ(rows, 3);
      EXPECT_NEAR(submitted, itemsSS, 0.005);
      return int(QDialog::Rejected);
    }));
    Entry().PrepareMenuFor(1);
    Entry().ShowEntryDetail(1);
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  EXPECT_EQ(Differences(before, LedgerFigures()), "");
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
}

}  // namespace
}  // namespace journey
