// The owner's review of the visas: the contractor's visa ledger file goes into the owner's copy of
// the project, the owner approves, and the approved file comes back into the contractor's project,
// through the ledger window's exchange commands with the exchange dialog and file dialogs answered.
#include "ContractorLedgerSteps.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/tools/uFileUtils.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QCheckBox>
#include <QComboBox>

namespace journey {
namespace {

class OwnerReviewVisa : public LedgerJourney {
 protected:
  // The visa fee rows and their bill-pricing and quantity rows, keyed by what both projects share
  // (visa name, fee name, item code and side; a visa new to a project takes that project's next
  // number), with the columns asked for.
  static TRowFigures VisaFigures(const char* feeColumns, const char* itemColumns, const char* quantityColumns) {
    TRowFigures all;
    const auto add = [&](const QString& prefix, const QString& sql) {
      for (const auto& [key, value] : Figures(sql)) all[prefix + key] = value;
    };
    add("fee:", QStringLiteral("Select a.Name || '/' || b.FYName, %1 From ContractQZB b Join ContractQZA a On "
                               "a.GUIDA = b.GUIDB Where a.IsDel >= 0 And b.IsDel >= 0 And b.FYName <> ''")
                    .arg(QLatin1String(feeColumns)));
    add("item:", QStringLiteral("Select a.Name || '/' || b.FYName || '/' || i.Code || '/' || i.Method, %1 From "
                                "QZZJ_EditHTQD_FBFX i Join ContractQZB b On b.GUIDA = i.GUIDC Join ContractQZA a On "
                                "a.GUIDA = b.GUIDB Where i.IsDel >= 0 And b.IsDel >= 0 And a.IsDel >= 0 And i.ProID = 1 "
                                "And i.IsSel = 1")
                     .arg(QLatin1String(itemColumns)));
    add("quantity:", QStringLiteral("Select a.Name || '/' || b.FYName || '/' || q.Code || '/' || q.Method, %1 From "
                                    "QZZJ_SWL_List q Join ContractQZB b On b.GUIDA = q.GUIDB Join ContractQZA a On "
                                    "a.GUIDA = b.GUIDB Where q.IsDel >= 0 And b.IsDel >= 0 And a.IsDel >= 0")
                         .arg(QLatin1String(quantityColumns)));
    return all;
  }
  static TRowFigures Submitted() {
    return VisaFigures("b.SSMoney, b.SSZJMethod", "i.SSGCL, i.SSMoney, i.IsSel", "q.GCL, q.Price, q.FYHJ");
  }
  static TRowFigures Approved() {
    return VisaFigures("b.SDMoney, b.CEMoney", "i.SDGCL, i.SDMoney", "q.GCL");
  }
  // Everything of the contractor's project the approved file may not touch: the contract, its bill
  // and its fee rows, the letter and every ledger row's name and contract amount.
  static TRowFigures Untouched(const QString& contract) {
    TRowFigures all;
    const auto add = [&](const QString& prefix, const QString& sql) {
      for (const auto& [key, value] : Figures(sql, {{"c", contract}})) all[prefix + key] = value;
    };
    add("ledger:", "Select GUIDA, Name, Code, Parent, HTMoney From ContractHT Where IsDel >= 0");
    add("contract:", "Select GUIDA, Money, CBDW From ContractHTA Where IsDel >= 0");
    add("fee:", "Select GUIDA, Name, Money From ContractHTB Where IsDel >= 0");
    add("bill:", "Select GUIDA, GCL, ZHDJ, ZHHJ From CJZDWFBFX Where IsDel >= 0 And GUIDD = :c");
    add("visa:", "Select GUIDA, Code, Name, GLHTID From ContractQZA Where IsDel >= 0");
    return all;
  }
  // A visa exchange command of the ledger window ("导出送审数据" ...) with its dialog driven.
  void Exchange(const char* button, const std::function<void(TfmContractQZIptEpt&, widgets::DialogHook&)>& drive) {
    shown_.clear();
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& page = static_cast<TfmContractQZIptEpt&>(d);
      drive(page, hook);
      page.Confirm();
      return page.result();
    }));
    auto* command = Ledger().findChild<QPushButton*>(QLatin1String(button));
    ASSERT_TRUE(command) << button;
    command->click();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  // The export page on the contract's visas, all ticked, the file named.
  void ExportVisas(const char* button, const QString& file) {
    Exchange(button, [&](TfmContractQZIptEpt& page, widgets::DialogHook& hook) {
      page.ExportDLJD->setCurrentIndex(page.ExportDLJD->findText(QStringLiteral("一标段")));
      page.ExportType->setCurrentIndex(page.ExportType->findText(QStringLiteral("安装施工合同")));
      EXPECT_EQ(page.kmtExport.RecordCount(), 2);
      page.chkAll->setChecked(true);
      hook.Push(widgets::DialogAnswer::Files({file}));
    });
    EXPECT_EQ(ShownTexts(), QStringLiteral("导出成功！"));
    EXPECT_TRUE(QFile::exists(file));
  }
  // The import page with the file loaded: its records paired or placed below its contract.
  void ImportVisas(const char* button, const QString& file, int paired) {
    Exchange(button, [&](TfmContractQZIptEpt& page, widgets::DialogHook&) {
      page.LoadExchangeFile(file);
      EXPECT_EQ(page.edtFileDLJD->text(), "一标段");
      EXPECT_EQ(page.ImportTypeMain->currentText(), "安装施工合同");
      EXPECT_EQ(page.kmtImport.RecordCount(), 2);
      int found = 0;
      for (const visaexchange::TImportRow& row : page.ImportRows())
        if (!row.localCode.isEmpty()) ++found;
      EXPECT_EQ(found, paired);
    });
    EXPECT_TRUE(ShownTexts().endsWith(QStringLiteral("导入成功！"))) << ShownTexts().toStdString();
  }
  QString VisaOf(const QString& name) {
    return Scalar("Select GUIDA From ContractQZA Where IsDel >= 0 And Name = :n", {{"n", name}}).toString();
  }
  QString FeeOf(const QString& visa) {
    return Scalar("Select GUIDA From ContractQZB Where IsDel >= 0 And GUIDB = :v And FYName <> ''", {{"v", visa}}).toString();
  }
};

TEST_F(OwnerReviewVisa, TheApprovedVisaFileBringsTheOwnersFiguresBackAndChangesNothingElse) {
  NewProjectThroughDialog(QStringLiteral("承包方签证"));
  OpenLedger();
  const QString section = AddEntry(QStringLiteral("段落"), QString(), QStringLiteral("一标段"), false);
  ASSERT_TRUE(Select(section));
  const QString contract = AddEntry(QStringLiteral("合同台账"), QStringLiteral("HT-201"), QStringLiteral("安装施工合同"),
                                    true, {{"1.CBDW", QStringLiteral("安装公司")}});
  ImportBillHere(contract, StandardCodesPackage(QStringLiteral("安装清单"), 2, 30));
  CloseLedger();
  SaveAll();
  // The owner's copy of the project before the visas: its file and annex folder.
  ASSERT_TRUE(QFile::copy(ProjectFile(QStringLiteral("承包方签证")), ProjectFile(QStringLiteral("发包方签证"))));
  ASSERT_TRUE(CopyFolderShell(ExtSavePathDef + QStringLiteral("承包方签证_附件"),
                              ExtSavePathDef + QStringLiteral("发包方签证_附件")));

  // The contractor's two visas, submitted side only.
  OpenLedger();
  const QString billVisa = AddVisa(contract, QStringLiteral("QZ-201"), QStringLiteral("管线改移签证"));
  AddVisaFee(QStringLiteral("管线改移"));
  const QStringList chosen = FirstItems(contract, 2);
  PriceFromBill(chosen, {QStringLiteral("6"), QStringLiteral("3")});
  AddVisa(contract, QStringLiteral("QZ-202"), QStringLiteral("临时用工签证"));
  AddVisaFee(QStringLiteral("临时用工"));
  PriceByQuantities(WriteQuantityWorkbook(scratch_.filePath(QStringLiteral("临时用工.xls"))));
  ASSERT_TRUE(Select(billVisa));
  const QString submittedFile = scratch_.filePath(QStringLiteral("签证送审.JSTZS"));
  ExportVisas("btnExportSS", submittedFile);
  CloseLedger();
  SaveAll();
  const TRowFigures submitted = Submitted();
  ASSERT_EQ(submitted.size(), 6u) << "two fee rows, two items, two quantity rows: " << Differences(submitted, {}).toStdString();
  const TRowFigures contractorApproved = Approved();
  const TRowFigures untouched = Untouched(contract);

  // The owner takes the submitted visas in below the same contract and approves them: the bill
  // visa on its submitted rows with one quantity less, the quantity visa as typed.
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("发包方签证"));
  EXPECT_TRUE(VisaOf(QStringLiteral("管线改移签证")).isEmpty()) << "the copy was made before the visas";
  OpenLedger();
  ASSERT_TRUE(Select(contract));
  ImportVisas("btnImportSS", submittedFile, 0);
  EXPECT_EQ(Differences(submitted, Submitted()), "");
  const QString ownerBillVisa = VisaOf(QStringLiteral("管线改移签证"));
  const QString ownerQuantityVisa = VisaOf(QStringLiteral("临时用工签证"));
  EXPECT_EQ(Scalar("Select Parent From ContractHT Where GUIDA = :v", {{"v", ownerBillVisa}}).toString(),
            Scalar("Select DataID From ContractHT Where GUIDA = :c", {{"c", contract}}).toString());
  ASSERT_TRUE(Select(ownerBillVisa));
  Ledger().btnTaiAmounts->click();
  ASSERT_TRUE(LocateVisaFee(FeeOf(ownerBillVisa)));
  Entry().PrepareMenuFor(2);
  ApproveOnSubmitted({{chosen[0], QStringLiteral("5")}});
  ASSERT_TRUE(Select(ownerQuantityVisa));
  ASSERT_TRUE(LocateVisaFee(FeeOf(ownerQuantityVisa)));
  TypeApproved(QStringLiteral("520"));
  ASSERT_TRUE(Ledger().SaveLedgerData());
  const TRowFigures approved = Approved();
  EXPECT_NE(Differences(contractorApproved, approved), "");
  EXPECT_GT(Scalar("Select Sum(SDMoney) From ContractQZB Where IsDel >= 0 And GUIDB = :v", {{"v", ownerBillVisa}})
                .toDouble(),
            0);
  EXPECT_DOUBLE_EQ(Scalar("Select SDMoney From ContractQZB Where IsDel >= 0 And GUIDB = :v And FYName <> ''",
                          {{"v", ownerQuantityVisa}})
                       .toDouble(),
                   520);
  ASSERT_TRUE(Select(ownerBillVisa));
  const QString approvedFile = scratch_.filePath(QStringLiteral("签证审定.JSTZD"));
  ExportVisas("btnExportSD", approvedFile);
  CloseLedger();
  SaveAll();

  // Back in the contractor's project: the approved columns are the owner's, everything else as it
  // was, and the ledger's amounts follow the approved figures.
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("承包方签证"));
  OpenLedger();
  ASSERT_TRUE(Select(contract));
  ImportVisas("btnImportSD", approvedFile, 2);
  ASSERT_TRUE(Ledger().SaveLedgerData());
  EXPECT_EQ(Differences(approved, Approved()), "");
  EXPECT_EQ(Differences(submitted, Submitted()), "");
  EXPECT_EQ(Differences(untouched, Untouched(contract)), "");
  CheckLedgerAmounts(contract, section, {billVisa, VisaOf(QStringLiteral("临时用工签证"))});
  ASSERT_TRUE(Select(billVisa));
  Ledger().btnTaiAmounts->click();
  CheckShownVisaFees();
  CloseLedger();
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("承包方签证"));
  EXPECT_EQ(Differences(approved, Approved()), "");
}

}  // namespace
}  // namespace journey
