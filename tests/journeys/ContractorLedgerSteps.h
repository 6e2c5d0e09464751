#pragma once
// The ledger window of the journeys: entries added through the contract card, a contract's bill
// read from a package, visa fee rows priced from the contract's bill or by quantities from a
// workbook through the pricing windows, the ledger's amounts checked against the figures they are
// taken from, and every figure of the ledger read for comparing.
#include "JourneyProject.h"
#include "app/calc/uVisaPricing.h"
#include "app/contract/uContractEdit.h"
#include "app/contract/uContractQZ_Method.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "app/contract/uContractVisaEntry.h"
#include "app/contract/uLedgerCards.h"
#include "app/import/uImportXLS.h"
#include "platform/widgets/GridView.h"
#include "tests/app/import/SheetFixture.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <initializer_list>
#include <utility>

namespace journey {

class LedgerJourney : public JourneyProject {
 protected:
  void TearDown() override {
    ledger_.reset();
    JourneyProject::TearDown();
  }

  TfmContract& Ledger() { return *ledger_; }
  void OpenLedger() {
    ledger_ = std::make_unique<TfmContract>();
    ledger_->resize(1200, 640);
    ledger_->show();
  }
  void CloseLedger() {
    if (ledger_) ASSERT_TRUE(ledger_->SaveLedgerData());
    ledger_.reset();
  }
  void ReopenLedger() {
    CloseLedger();
    OpenLedger();
  }
  // The row clicked in the ledger tree.
  bool Select(const QString& guid) {
    if (!ledger_->qryTaiList->Locate("GUIDA", guid)) return false;
    ledger_->gdTaiList->SetFocusedNode(
        ledger_->gdTaiList->FindNodeByKey(ledger_->qryTaiList->FieldByName("DataID").AsString()));
    ledger_->ShowCurrentLedger();
    return ledger_->qryTaiList->FieldByName("GUIDA").AsString() == guid;
  }
  // "新增" (or "新增子项" of the selected row) with the card's type chosen, "下一步", the boxes
  // filled and "确定"; the new entry's key.
  QString AddEntry(const QString& type, const QString& code, const QString& name, bool asChild,
                   std::initializer_list<std::pair<const char*, QString>> boxes = {}) {
    QString guid;
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& card = static_cast<TfmContractEdit&>(d);
      EXPECT_TRUE(card.SelectType(type)) << type.toStdString();
      card.NextStep();
      if (!code.isEmpty()) card.CodeBox()->setText(code);
      card.NameBox()->setText(name);
      for (const auto& [box, text] : boxes) {
        QLineEdit* edit = card.boxes.value(QLatin1String(box));
        EXPECT_TRUE(edit) << box;
        if (edit) edit->setText(text);
      }
      card.btnOK->click();
      guid = card.FResultGUID;
      return card.result();
    }));
    ledger_->AddLedgerNode(asChild);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ledger_->qryTaiList->FieldByName("GUIDA").AsString(), guid) << "the new entry is selected";
    return guid;
  }
  // A visa below the contract.
  QString AddVisa(const QString& contract, const QString& code, const QString& name) {
    EXPECT_TRUE(Select(contract));
    const QString visa = AddEntry(QStringLiteral("签证"), code, name, true);
    EXPECT_FALSE(visa.isEmpty());
    EXPECT_TRUE(Select(visa));
    ledger_->btnTaiAmounts->click();
    EXPECT_EQ(ledger_->pcDetail->currentIndex(), 2) << "the visa's fee rows";
    return visa;
  }
  // "增加" below the selected visa's fee rows with the name typed; the fee row's key.
  QString AddVisaFee(const QString& name) {
    ledger_->btnQZFYAdd->click();
    db::Query& fees = *ledger_->qryQZ;
    EXPECT_EQ(fees.FieldByName("FYName").AsString(), "");
    fees.Edit();
    fees.FieldByName("FYName").SetText(name);
    fees.Post();
    EXPECT_EQ(fees.FieldByName("FYName").AsString(), name);
    return fees.FieldByName("GUIDA").AsString();
  }
  bool LocateVisaFee(const QString& fee) { return ledger_->qryQZ->Locate("GUIDA", fee); }
  TVisaFeeEntry& Entry() { return *ledger_->FBillCommands->VisaEntry(); }

  // A package as PackageFile makes, its fee summary under the standard codes the visa pricing
  // evaluates: A the items, B the measures, ZJ the total.
  QString StandardCodesPackage(const QString& name, int units, int items) {
    cjztest::Package package(scratch_.filePath(name + QStringLiteral(".d")));
    const auto fee = [](const char* number, const char* code, const char* title, const char* formula, const char* kind) {
      return cjztest::El(QStringLiteral("行"), {{QStringLiteral("序号"), QString::fromUtf8(number)},
                                               {QStringLiteral("行变量"), QString::fromUtf8(code)},
                                               {QStringLiteral("项目名称"), QString::fromUtf8(title)},
                                               {QStringLiteral("计算公式"), QString::fromUtf8(formula)},
                                               {QStringLiteral("费率"), QStringLiteral("100")},
                                               {QStringLiteral("费用类别"), QString::fromUtf8(kind)}});
    };
    cjztest::WriteSamplePackage(package, units, items, 3, 40, cjztest::Encoding::Gb18030,
                                {fee("1", "A", "分部分项工程费", "分部分项合计", "100"),
                                 fee("2", "B", "措施项目费", "单价措施项目合计+总价措施项目合计", "200"),
                                 fee("3", "ZJ", "工程造价", "A+B", "1001")});
    const QString file = scratch_.filePath(name + QStringLiteral(".CJZ"));
    package.Zip(file);
    return file;
  }
  // The ledger window's "导入预算合同清单" on the contract, the review window accepted.
  void ImportBillHere(const QString& contract, const QString& file) {
    ASSERT_TRUE(Select(contract));
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({file}));
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
      if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))) ok->click();
      return dialog.result();
    }));
    ledger_->FBillCommands->actHTQDImportExecute();
    ASSERT_TRUE(ledger_->SaveLedgerData());
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  // The first bill items of the contract's first unit work, in their order.
  static QStringList FirstItems(const QString& contract, int count) {
    QStringList items;
    for (const QVariantList& row :
         progress::TPreparedStatement(
             QStringLiteral("Select GUIDA From CJZDWFBFX Where GUIDD = :c And IsDel >= 0 And ProID = 1 And GUIDE = "
                            "(Select GUIDA From CJZTree Where GUIDD = :c And Leve = 3 Order By DataID Limit 1) "
                            "Order By SID Limit :n"))
             .Rows({{"c", contract}, {"n", count}}))
      items << row.value(0).toString();
    return items;
  }

  // "从合同清单导入" of the focused fee row's submitted side: the visa's contract taken in the
  // chooser, the items ticked in the pick window and their visa quantities typed; "确定".
  void PriceFromBill(const QStringList& items, const QStringList& quantities) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& window = static_cast<TfmContractQZ_Method&>(d);
      hook.Push(widgets::DialogAnswer::Accept());  // the chooser, the visa's contract ticked
      hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
        auto& pick = static_cast<TfmContractQZ_SelCJZInfo&>(dialog);
        for (const QString& item : items) {
          pick.qryFBFX->SetFiltered(false);
          const int row = pick.qryFBFX->FindRow("GUIDA", item);
          EXPECT_GE(row, 0) << item.toStdString();
          pick.qryFBFX->SetFilter("GUIDE = '" + pick.qryFBFX->RowValue(row, pick.qryFBFX->FieldIndex("GUIDE")).toString() + "'");
          pick.qryFBFX->SetFiltered(true);
          EXPECT_TRUE(pick.qryFBFX->Locate("GUIDA", item));
          pick.ToggleSelection(false);
        }
        return int(QDialog::Accepted);
      }));
      EXPECT_TRUE(window.actSelHTQDExecute());
      for (int i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(window.qryFBFX->Locate("GUIDA", items[i])) << items[i].toStdString();
        window.qryFBFX->Edit();
        window.qryFBFX->FieldByName("SSGCL").SetText(quantities[i]);
      }
      return int(QDialog::Accepted);
    }));
    Entry().ImportFromContractBill(1, 1);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ledger_->qryQZ->FieldByName("SSZJMethod").AsInteger(), 2);
  }
  // "根据送审数据编辑" of the approved side: the submitted quantities taken over, then the
  // given items' approved quantities typed; "确定".
  void ApproveOnSubmitted(const std::vector<std::pair<QString, QString>>& changed) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& window = static_cast<TfmContractQZ_Method&>(d);
      EXPECT_TRUE(window.btnSSSD->isVisible());
      window.btnSSSD->click();
      for (const auto& [item, quantity] : changed) {
        window.qryFBFX->SetFiltered(false);
        const int row = window.qryFBFX->FindRow("GUIDA", item);
        EXPECT_GE(row, 0) << item.toStdString();
        EXPECT_TRUE(window.qryTree->Locate(
            "GUIDA", window.qryFBFX->RowValue(row, window.qryFBFX->FieldIndex("GUIDE")).toString()));
        window.TreeViewClick();
        EXPECT_TRUE(window.qryFBFX->Locate("GUIDA", item));
        window.qryFBFX->Edit();
        window.qryFBFX->FieldByName("SDGCL").SetText(quantity);
      }
      return int(QDialog::Accepted);
    }));
    Entry().ImportFromContractBill(1, 2);
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  // A workbook of two work quantities with their prices.
  static QString WriteQuantityWorkbook(const QString& path) {
    using import_test::N;
    using import_test::T;
    return import_test::WriteBook(path, {{"实物量",
                                          {{T("编码"), T("名称"), T("单位"), T("工程量"), T("单价")},
                                           {T("1"), T("普工"), T("工日"), N(3), N(160)},
                                           {T("2"), T("机械台班"), T("台班"), N(2.5), N(80)}},
                                          0, 0}});
  }
  // "从实物量文件导入" of the submitted side: "导入Excel文件" with the workbook chosen, its header
  // row marked invalid and deleted, the price column chosen, "确定" in both windows.
  void PriceByQuantities(const QString& workbook) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& window = static_cast<TfmContractQZ_Method_SWL&>(d);
      hook.Push(widgets::DialogAnswer::Files({workbook}));
      hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
        auto& rows = static_cast<TfmImportXLS&>(dialog);
        if (rows.kmtField.Locate("Name", "Price")) rows.kmtFieldSSColSetText(QStringLiteral("第5列"));
        rows.TabViewXls->SelectRows({0});
        rows.actMarkDataNExecute();
        rows.actDelExecute();
        rows.done(QDialog::Accepted);
        return rows.result();
      }));
      EXPECT_TRUE(window.actImportExecute()) << ShownTexts().toStdString();
      EXPECT_EQ(window.qryList->RecordCount(), 2);
      return int(QDialog::Accepted);
    }));
    Entry().ImportQuantities(1);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ledger_->qryQZ->FieldByName("SSZJMethod").AsInteger(), 4);
  }
  // "手动录入" of the approved side and the amount typed into the cell.
  void TypeApproved(const QString& amount) {
    Entry().EnterManually(2);
    db::Query& fees = *ledger_->qryQZ;
    fees.Edit();
    fees.FieldByName("SDMoney").SetText(amount);
    fees.Post();
    QCoreApplication::processEvents();  // the window sums the visa after the change
  }

  // The total row (FYLB 1001) of the visa pricing's fee summaries on a side: the unit works'
  // totals of the rows of that side's Method.
  static double PricingTotal(const QString& fee, const char* side) {
    const int method = QByteArray(side) == "SS" ? 1 : 2;
    // The approved side edited on the submitted one keeps its figures on the submitted rows.
    const int rows = Scalar("Select Count(*) From QZZJ_EditHTQD_FYHZ Where IsDel >= 0 And GUIDC = :f And Method = 2",
                            {{"f", fee}})
                         .toInt();
    return Scalar(QStringLiteral("Select IfNull(Sum(%1Money), 0) From QZZJ_EditHTQD_FYHZ Where IsDel >= 0 And "
                                 "GUIDC = :f And Method = :m And FYLB = '1001'")
                      .arg(QLatin1String(side)),
                  {{"f", fee}, {"m", rows > 0 ? method : 1}})
        .toDouble();
  }
  // The recalculation's figure of a bill-priced side, on the stored rows (nothing written).
  static double EngineBillTotal(const QString& fee, const char* side) {
    const bool approvedOnSubmitted = QByteArray(side) == "SD";
    const auto open = [&](db::Query& q, const char* table) {
      q.SetConnection(&dmData().ConJS);
      q.SetSQL(QStringLiteral("Select * From %1 Where IsDel >= 0 And GUIDC = :f").arg(QLatin1String(table)));
      q.SetParam("f", fee);
      q.Open();
    };
    db::Query fyhz, glj, qtxm, csxmmx, csxm, fbfxmx, fbfx, tree;
    open(fyhz, "QZZJ_EditHTQD_FYHZ");
    open(glj, "QZZJ_EditHTQD_GLJ");
    open(qtxm, "QZZJ_EditHTQD_QTXM");
    open(csxmmx, "QZZJ_EditHTQD_CSXMMX");
    open(csxm, "QZZJ_EditHTQD_CSXM");
    open(fbfxmx, "QZZJ_EditHTQD_FBFXMX");
    open(fbfx, "QZZJ_EditHTQD_FBFX");
    open(tree, "QZZJ_EditHTQD_Tree");
    calc::VisaBillTables tables{fyhz, glj, qtxm, csxmmx, csxm, fbfxmx, fbfx, tree};
    return calc::PriceVisaFeeByContractBill(fee, QLatin1String(side), approvedOnSubmitted ? 0 : 1, tables);
  }
  static double EngineQuantityTotal(const QString& fee, const char* side) {
    const auto open = [&](db::Query& q, const char* table, const char* owner) {
      q.SetConnection(&dmData().ConJS);
      q.SetSQL(QStringLiteral("Select * From %1 Where IsDel >= 0 And %2 = :f").arg(QLatin1String(table), QLatin1String(owner)));
      q.SetParam("f", fee);
      q.Open();
    };
    db::Query list, fymx, gfsj, aqwmsgf;
    open(list, "QZZJ_SWL_List", "GUIDB");
    open(fymx, "QZZJ_SWL_FYMX", "GUIDD");
    open(gfsj, "QZZJ_SWL_GFSJ", "GUIDD");
    open(aqwmsgf, "QZZJ_SWL_AQWMSGF", "GUIDD");
    calc::VisaQuantityTables tables{list, fymx, gfsj, aqwmsgf};
    return calc::PriceVisaFeeByQuantities(tables, QLatin1String(side), fee);
  }

  // A visa's amount is its approved fee rows' sum, the contract's its visas', the section's its
  // entries'; the contract amount is the bill's linked fee row.
  void CheckLedgerAmounts(const QString& contract, const QString& section, const QStringList& visas) {
    double visaSum = 0;
    for (const QString& visa : visas) {
      const double approved =
          Scalar("Select Sum(SDMoney) From ContractQZB Where IsDel >= 0 And GUIDB = :v", {{"v", visa}}).toDouble();
      EXPECT_GT(approved, 0);
      EXPECT_NEAR(Scalar("Select Money From ContractQZA Where GUIDA = :v", {{"v", visa}}).toDouble(), approved, 0.005);
      EXPECT_NEAR(Scalar("Select TaiMoney From ContractHT Where GUIDA = :v", {{"v", visa}}).toDouble(), approved, 0.005);
      EXPECT_EQ(Scalar("Select Count(*) From ContractQZB Where IsDel >= 0 And GUIDB = :v And "
                       "Abs(CEMoney - (SDMoney - SSMoney)) > 0.005",
                       {{"v", visa}})
                    .toInt(),
                0);
      visaSum += approved;
    }
    EXPECT_NEAR(Scalar("Select TaiMoney From ContractHT Where GUIDA = :c", {{"c", contract}}).toDouble(), visaSum, 0.005);
    const double bill = Scalar("Select Money From ContractHTB Where IsDel >= 0 And GUIDB = :c And IsHTQDFY = 1",
                               {{"c", contract}})
                            .toDouble();
    EXPECT_DOUBLE_EQ(bill, 1000000) << "the package's stated total";
    EXPECT_NEAR(Scalar("Select HTMoney From ContractHT Where GUIDA = :c", {{"c", contract}}).toDouble(), bill, 0.005);
    EXPECT_NEAR(Scalar("Select Money From ContractHTA Where GUIDA = :c", {{"c", contract}}).toDouble(), bill, 0.005);
    EXPECT_NEAR(Scalar("Select TaiMoney From ContractHT Where GUIDA = :s", {{"s", section}}).toDouble(),
                Scalar("Select Sum(TaiMoney) From ContractHT Where IsDel >= 0 And Parent = "
                       "(Select DataID From ContractHT Where GUIDA = :s)",
                       {{"s", section}})
                    .toDouble(),
                0.005);
    // The ledger tree shows the stored amounts.
    QStringList rows = visas;
    rows << contract << section;
    const int shownColumn = ledger_->gdTaiList->ColumnByFieldName("TaiMoney")->Id();
    for (const QString& row : rows) {
      const int at = ledger_->qryTaiList->FindRow("GUIDA", row);
      ASSERT_GE(at, 0);
      const double stored = Scalar("Select TaiMoney From ContractHT Where GUIDA = :g", {{"g", row}}).toDouble();
      EXPECT_NEAR(ledger_->qryTaiList->RowValue(at, ledger_->qryTaiList->FieldIndex("TaiMoney")).toDouble(), stored, 0.005);
      const widgets::TreeNode node = ledger_->gdTaiList->FindNodeByKey(
          ledger_->qryTaiList->RowValue(at, ledger_->qryTaiList->FieldIndex("DataID")).toString());
      ASSERT_TRUE(node);
      bool number = false;
      const double shown = node.Text(shownColumn).toDouble(&number);
      EXPECT_TRUE(number) << node.Text(shownColumn).toStdString();
      EXPECT_NEAR(shown, stored, 0.005) << row.toStdString();
    }
  }
  // The selected visa's fee grid shows the stored amounts.
  void CheckShownVisaFees() {
    widgets::GridView& grid = *ledger_->gdListQZ;
    db::Query& fees = *ledger_->qryQZ;
    int named = 0;
    for (int row = 0; row < fees.RecordCount(); ++row) {
      const QString guid = fees.RowValue(row, fees.FieldIndex("GUIDA")).toString();
      if (fees.RowValue(row, fees.FieldIndex("FYName")).toString().isEmpty()) continue;
      ++named;
      for (const char* column : {"SSMoney", "SDMoney", "CEMoney"}) {
        const double stored =
            Scalar(QStringLiteral("Select %1 From ContractQZB Where GUIDA = :g").arg(QLatin1String(column)), {{"g", guid}})
                .toDouble();
        EXPECT_NEAR(grid.DisplayText(row, grid.ColumnByFieldName(QLatin1String(column))).toDouble(), stored, 0.005)
            << column;
      }
    }
    EXPECT_EQ(named, 1);
  }

  // Every figure of the ledger and of the visa pricing rows.
  static TRowFigures LedgerFigures() {
    TRowFigures all;
    const auto add = [&](const QString& prefix, const QString& sql) {
      for (const auto& [key, value] : Figures(sql)) all[prefix + key] = value;
    };
    add("ledger:", "Select GUIDA, Name, Parent, TaiMoney, HTMoney, HTNMoney, HTWMoney From ContractHT Where IsDel >= 0");
    add("contract:", "Select GUIDA, Money, CBDW, FBDW From ContractHTA Where IsDel >= 0");
    add("fee:", "Select GUIDA, Name, Money From ContractHTB Where IsDel >= 0");
    add("visa:", "Select GUIDA, Money, GLHTID From ContractQZA Where IsDel >= 0");
    add("visaFee:", "Select GUIDA, FYName, SSMoney, SDMoney, CEMoney, SSZJMethod, SDZJMethod From ContractQZB "
                    "Where IsDel >= 0");
    add("letter:", "Select GUIDA, Name, FWUnit From ContractHJA Where IsDel >= 0");
    add("billItems:", "Select GUIDA || '/' || GUIDC || '/' || Method, SSGCL, SSMoney, SDGCL, SDMoney, IsSel "
                      "From QZZJ_EditHTQD_FBFX Where IsDel >= 0");
    add("billFees:", "Select GUIDA || '/' || GUIDC || '/' || Method, SSMoney, SDMoney From QZZJ_EditHTQD_FYHZ "
                     "Where IsDel >= 0");
    add("quantities:", "Select GUIDA, GCL, Price, FYHJ From QZZJ_SWL_List Where IsDel >= 0");
    return all;
  }

  std::unique_ptr<TfmContract> ledger_;
};

}  // namespace journey
