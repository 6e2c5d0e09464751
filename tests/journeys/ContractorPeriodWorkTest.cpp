// The contractor's month, the measurement and the period's work: two measurement stages with detail
// lines whose quantities come from formulas, typed in the measurement window; period 1 declared
// from the first stage through the progress window's "从计量管理导入", period 2 from the second stage,
// from a workbook through "从EXCEL导入" and typed, with the labour adjustment of period 1 and the
// period fee summary; the project recalculated, saved, closed and opened again; every figure priced
// at the bill's price, every roll-up the sum of its rows throughout.
#include "app/calc/uGSListValue.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/import/uPanelButton.h"
#include "app/measure/uFmeMeterage.h"
#include "app/measure/uMeterage.h"
#include "app/measure/uMeterageSetAttribute.h"
#include "app/measure/uMeterageSums.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgreCLTC.h"
#include "app/progress/uRGFTCRange.h"
#include "app/shell/uCalcServices.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeNode.h"
#include "tests/app/import/SheetFixture.h"

#include "JourneyProject.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

namespace journey {
namespace {

class ContractorPeriodWork : public JourneyProject {
 protected:
  void TearDown() override {
    measurement_.reset();
    JourneyProject::TearDown();
  }

  // The contract chooser of a module (7 measurement, 8 progress payment) with the contract ticked.
  static void ChooseForModule(const QString& contract, int module) {
    db::MemTable list;
    CreateModuleContractList(list);
    LoadModuleContracts(list, module);
    ASSERT_TRUE(list.Locate("GUIDA", contract));
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(1);
    list.Post();
    QString error;
    ASSERT_TRUE(ApplyModuleContracts(list, module, error)) << error.toStdString();
  }

  // ---- measurement ----
  TfmMeterage& Measurement() {
    if (!measurement_) {
      measurement_ = std::make_unique<TfmMeterage>();
      measurement_->resize(1024, 600);
      measurement_->ModuleOpened();
      measurement_->show();
      QApplication::processEvents();
    }
    return *measurement_;
  }
  static QString MeasurementNode(const QString& contract) {
    return Scalar("Select GUIDA From MeterageTree Where IfNull(IsDel, 0) = 0 And ProType = 2 And GUIDE = :c",
                  {{"c", contract}})
        .toString();
  }
  // The contract's bill node clicked in the navigation (its bill is copied on the first visit).
  void OpenMeasuredBill(const QString& contract) {
    TfmMeterage& w = Measurement();
    const widgets::TreeNode node = w.gdNavBar->FindNodeByKey(MeasurementNode(contract));
    ASSERT_TRUE(node) << "the contract's measured bill";
    w.gdNavBar->SetFocusedNode(node);
    w.gdNavBarClick(true);
  }
  // "阶段维护" with the stages added and named.
  void AddStages(const QStringList& names) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([names](QDialog& dialog) {
      auto& stages = dynamic_cast<TfmMeterageSetAttribute&>(dialog);
      for (const QString& name : names) {
        stages.actAddStageExecute();
        stages.qryList.Edit();
        stages.qryList.FieldByName("Name").SetText(name);
      }
      stages.done(QDialog::Accepted);
      return stages.result();
    }));
    Measurement().actStageMaintenance->trigger();
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  void ChooseStage(const QString& name) {
    TfmMeterage& w = Measurement();
    const int index = w.cbStage->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    w.cbStage->setCurrentIndex(index);
    w.StageComboChanged(index);
  }
  // The unit work clicked in the project tree, then the item in the item sheet.
  void ChooseMeasuredItem(const QString& unit, const QString& item) {
    TfmMeterage& w = Measurement();
    widgets::TreeNode unitNode;
    for (const widgets::TreeNode& n : w.TreeGC->AllNodes())
      if (n.Value("GUIDC").toString() == unit) unitNode = n;
    ASSERT_TRUE(unitNode) << unit.toStdString();
    w.TreeGC->SetFocusedNode(unitNode);
    w.TreeGCClick(true);
    TFmeMeterageQD& sheet = *w.FmeMeterage1->FmeFBFX;
    ASSERT_TRUE(sheet.qryList.Locate("GUIDA", item)) << item.toStdString();
    sheet.gdTreeListClick(true);
  }
  // "增加明细" on the current item and stage, the formula typed into the new line.
  void AddDetailLine(const QString& formula) {
    TfmMeterage& w = Measurement();
    const int before = w.qryGCLList->RecordCount();
    w.btnAddLine->click();
    ASSERT_EQ(w.qryGCLList->RecordCount(), before + 1);
    w.qryGCLList->Last();
    ASSERT_GT(w.qryGCLList->FieldByName("ParentSID").AsInteger(), 0);
    w.qryGCLList->Edit();
    w.qryGCLList->FieldByName("JSS").SetText(formula);
    QApplication::processEvents();
  }
  // The stage's measured quantity of a bill item (its stage row's result).
  static double Measured(const QString& item, const QString& stageName) {
    return Scalar("Select b.JieG From MeterageB b Join MeterageA a On a.GUIDA = b.XMGUID Join MeterageAttr s On "
                  "s.GUIDA = b.AttribGUID Where IfNull(b.IsDel, 0) = 0 And b.Level = 0 And a.GUIDA = :i And s.Name = :s",
                  {{"i", item}, {"s", stageName}})
        .toDouble();
  }

  // ---- progress quantity imports ----
  // "从计量管理导入" with the stage's tile chosen, every unit work ticked, the preview finished and
  // the prompt confirmed.
  void ImportFromMeasurement(const QString& stageName) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([stageName](QDialog& dialog) {
      auto& wizard = dynamic_cast<TfmImportJDGCLForJL&>(dialog);
      for (TPanelButton* tile : wizard.StageTiles)
        if (tile->Chosen() != (tile->text() == stageName)) emit tile->clicked();
      wizard.plNextClick();
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Ticks);
      for (int i = 0; i < wizard.DBTreeSel->Count(); ++i) wizard.DBTreeSel->TopNode(i).SetCheckState(Qt::Checked);
      wizard.plNextClick();
      EXPECT_EQ(wizard.CurrentPageKind(), TWizardPage::Preview);
      wizard.plNextClick();
      return wizard.result();
    }));
    hook.Push(widgets::DialogAnswer::Accept());  // the prompt
    shown_.clear();
    Progress().actImportFromJLGL->trigger();
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ShownTexts(), "导入成功");
  }
  // "从EXCEL导入" on a unit work: the workbook opened for its item bill, its fourth column the
  // declared quantity, confirmed.
  void ImportFromWorkbook(const QString& unitNode, const QString& book) {
    const QString unitKey = Scalar("Select GUIDC From ProgreChildTree Where GUIDA = :u", {{"u", unitNode}}).toString();
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([unitKey](QDialog& dialog) {
      auto& wizard = dynamic_cast<TfmImportJDGCLByXLS&>(dialog);
      wizard.TreeUnitsSel->FindNodeByKey(unitKey).SetCheckState(Qt::Checked);
      wizard.plNextClick();
      wizard.TreeUnits->SetFocusedNode(wizard.TreeUnits->FindNodeByKey(unitKey));
      EXPECT_TRUE(wizard.CurSelUnit());
      wizard.OpenExcelClick();
      EXPECT_TRUE(wizard.CurExcelBook());
      if (!wizard.CurExcelBook()) return int(QDialog::Rejected);
      wizard.CurExcelBook()->TBImportJD.First();
      wizard.ChooseImportColumn(4);
      wizard.OKClick();
      return wizard.result();
    }));
    hook.Push(widgets::DialogAnswer::Files({book}));
    hook.Push(widgets::DialogAnswer::Accept());  // the prompt
    shown_.clear();
    Progress().actImportFromExcel->trigger();
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(ShownTexts(), "导入成功");
  }

  // A period row of the item table by its bill item (GUIDC) and period: declared quantity and amount.
  static QString Declared(const QString& contract, const QString& billItem, int period) {
    return Scalar(QStringLiteral("Select SBL || '|' || SBMoney From %1 Where IsDel >= 0 And GUIDC = :i And Period = :p")
                      .arg(progress::QuotedItemTable(contract)),
                  {{"i", billItem}, {"p", period}})
        .toString();
  }

  // The progress figures with those of the adjustment pages and of the period fee summary.
  static TRowFigures PeriodFigures(const QString& contract) {
    TRowFigures all = ProgressFigures(contract);
    const db::Params c{{"c", contract}};
    const auto add = [&](const QString& prefix, const char* sql) {
      for (const auto& [key, value] : Figures(QString::fromUtf8(sql), c)) all[prefix + key] = value;
    };
    add("labour:", "Select GUIDA, JSGCL, OriDERGF, JQRGFXS, TZQRGFXS, JCHJ From ProgreRGFTC Where IsDel >= 0 And GUIDE = :c");
    add("material:", "Select GUIDA, JSSL, HTDJ, CGPrice, JSDJ, JC, JCHJ From ProgreCLTC Where IsDel >= 0 And GUIDE = :c");
    add("adjustment fees:", "Select f.GUIDA, f.Money From ProgreTCQFB f Where f.IsDel >= 0 And (f.GUIDB In (Select GUIDA "
                            "From ProgreChildTree Where GUIDE = :c))");
    add("payment:", "Select GUIDA, BQCZ, BQCZYingFu, LJCZ From ProgreFYHZ Where IsDel >= 0 And GUIDE = :c");
    return all;
  }
  // The labour page's unit work clicked.
  void ClickLabourUnit(const QString& unit) {
    widgets::TreeList& tree = *Progress().gdRGFTree;
    ASSERT_TRUE(tree.FindNodeByKey(unit)) << unit.toStdString();
    tree.SetFocusedNode(tree.FindNodeByKey(unit));
    emit tree.CellClick(tree.FocusedNode(), nullptr);
  }
  // The DataID (the grid's key) of a bill item's row in a period.
  static QString PeriodRowID(const QString& contract, const QString& billItem, int period) {
    return Scalar(QStringLiteral("Select DataID From %1 Where IsDel >= 0 And GUIDC = :i And Period = :p")
                      .arg(progress::QuotedItemTable(contract)),
                  {{"i", billItem}, {"p", period}})
        .toString();
  }
  // The period's unit-work node of a bill unit work.
  static QString PageUnit(const QString& contract, int period, const QString& unit) {
    return Scalar("Select GUIDA From ProgreChildTree Where IsDel >= 0 And GUIDE = :c And Period = :p And GUIDC = :u",
                  {{"c", contract}, {"p", period}, {"u", unit}})
        .toString();
  }
  // Each measured item's total is the sum of its stage rows, each stage row the sum of its lines.
  static void CheckMeasuredTotals(const QString& contract) {
    const db::Params n{{"n", MeasurementNode(contract)}};
    int checked = 0;
    QStringList wrong = Unbalanced("Select a.GUIDA, a.SumGCL, (Select IfNull(Sum(b.JieG), 0) From MeterageB b Where "
                                   "IfNull(b.IsDel, 0) = 0 And b.Level = 0 And b.XMGUID = a.GUIDA) From MeterageA a "
                                   "Where a.HTGUID = :n And IfNull(a.IsDel, 0) = 0 And a.ProID = 1",
                                   n, checked);
    EXPECT_EQ(checked, 92) << "the 80 items and 12 measures of the bill";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    wrong = Unbalanced("Select s.SID, s.JieG, (Select IfNull(Sum(l.JieG), 0) From MeterageB l Where IfNull(l.IsDel, 0) = 0 "
                       "And l.Level = 1 And l.ParentSID = s.SID) From MeterageB s Join MeterageA a On a.GUIDA = s.XMGUID "
                       "Where a.HTGUID = :n And IfNull(s.IsDel, 0) = 0 And s.Level = 0",
                       n, checked);
    EXPECT_EQ(checked, 184) << "two stages of each";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
  }
  // The measured figures: each item's total, each stage row's and line's result.
  static TRowFigures MeasuredFigures(const QString& contract) {
    TRowFigures all;
    const db::Params n{{"n", MeasurementNode(contract)}};
    for (const auto& [key, value] : Figures("Select GUIDA, SumGCL From MeterageA Where HTGUID = :n And IfNull(IsDel, 0) = 0", n))
      all["item:" + key] = value;
    // A blank result shows as 0 does.
    for (const auto& [key, value] : Figures("Select b.SID, b.JSS, Cast(IfNull(NullIf(b.JieG, ''), '0') As Real) From "
                                            "MeterageB b Join MeterageA a On a.GUIDA = b.XMGUID Where a.HTGUID = :n "
                                            "And IfNull(b.IsDel, 0) = 0",
                                            n))
      all["line:" + key] = value;
    return all;
  }

  std::unique_ptr<TfmMeterage> measurement_;
};

TEST_F(ContractorPeriodWork, MeasuredImportedAndTypedQuantitiesKeepEveryFigure) {
  NewProjectThroughDialog(QStringLiteral("二号楼"));
  const QString contract = NewContract(QStringLiteral("HT-002"), QStringLiteral("安装施工合同"));
  ASSERT_FALSE(contract.isEmpty());
  ImportBill(contract, PackageFile(QStringLiteral("施工清单"), 2, 40));
  const QStringList units = Units(contract);
  ASSERT_EQ(units.size(), 2);
  const auto billItems = [&](const QString& unit) {
    QStringList keys;
    for (const QVariantList& row : progress::TPreparedStatement(
             QStringLiteral("Select GUIDA From CJZDWFBFX Where GUIDD = :c And GUIDE = :u And IsDel >= 0 And ProID = 1 "
                            "Order By DataID"))
             .Rows({{"c", contract}, {"u", unit}}))
      keys << row.value(0).toString();
    return keys;
  };
  const QStringList first = billItems(units[0]), second = billItems(units[1]);
  ASSERT_EQ(first.size(), 40);
  ASSERT_EQ(second.size(), 40);

  // Measurement: the bill copied on the first visit, two stages, lines with formulas.
  ChooseForModule(contract, 7);
  OpenMeasuredBill(contract);
  ASSERT_EQ(Measurement().CurHTGUID, MeasurementNode(contract));
  // Quantities summed from the detail lines ("明细汇总"), after the question.
  answer_ = 1;
  Measurement().actModeSum->trigger();
  ASSERT_EQ(Measurement().InputMode(), measure::kDetailSum) << ShownTexts().toStdString();
  shown_.clear();
  AddStages({QStringLiteral("一期"), QStringLiteral("二期")});
  ASSERT_EQ(Measurement().cbStage->count(), 2);
  ChooseStage(QStringLiteral("一期"));
  ChooseMeasuredItem(units[0], first[0]);
  AddDetailLine(QStringLiteral("2*3.5+1"));
  AddDetailLine(QStringLiteral("4.5*2"));
  ChooseMeasuredItem(units[0], first[1]);
  AddDetailLine(QStringLiteral("10/4"));
  ChooseMeasuredItem(units[1], second[0]);
  AddDetailLine(QStringLiteral("(1.2+0.8)*3"));
  ChooseStage(QStringLiteral("二期"));
  ChooseMeasuredItem(units[0], first[0]);
  AddDetailLine(QStringLiteral("3*(2+1)"));
  ChooseMeasuredItem(units[1], second[1]);
  AddDetailLine(QStringLiteral("12.5-0.5*3"));
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
  EXPECT_DOUBLE_EQ(Measured(first[0], "一期"), 17);
  EXPECT_DOUBLE_EQ(Measured(first[1], "一期"), 2.5);
  EXPECT_DOUBLE_EQ(Measured(second[0], "一期"), 6);
  EXPECT_DOUBLE_EQ(Measured(first[0], "二期"), 9);
  EXPECT_DOUBLE_EQ(Measured(second[1], "二期"), 11);
  EXPECT_DOUBLE_EQ(Scalar("Select SumGCL From MeterageA Where GUIDA = :i", {{"i", first[0]}}).toDouble(), 26);
  CheckMeasuredTotals(contract);
  // The sheet's stage cell shows the stage's quantity.
  TFmeMeterageQD& sheet = *Measurement().FmeMeterage1->FmeFBFX;
  ASSERT_TRUE(sheet.qryList.Locate("GUIDA", second[1]));
  EXPECT_EQ(sheet.StageCellText(sheet.qryList.RecNo() - 1, 1), "11");
  SaveAll();
  measurement_.reset();

  // Period 1: the first stage's quantities taken from measurement.
  ChooseForModule(contract, 8);
  AddPeriod(contract, QStringLiteral("第1期"));
  OpenUnit(contract, 1, units[0]);
  ImportFromMeasurement(QStringLiteral("一期"));
  EXPECT_EQ(Declared(contract, first[0], 1), "17.0|212.5");
  EXPECT_EQ(Declared(contract, first[1], 1), "2.5|31.25");
  EXPECT_EQ(Declared(contract, second[0], 1), "6.0|75.0");
  SaveAll();

  // Period 2: the second stage from measurement, four items of the first unit work from a workbook,
  // two of the second typed.
  AddPeriod(contract, QStringLiteral("第2期"));
  OpenUnit(contract, 2, units[0]);
  ImportFromMeasurement(QStringLiteral("二期"));
  const auto code = [](const QString& item) {
    return Scalar("Select Code From CJZDWFBFX Where GUIDA = :i", {{"i", item}}).toString();
  };
  using import_test::N;
  using import_test::T;
  const QString book = import_test::WriteBook(
      scratch_.filePath(QStringLiteral("申报工程量.xls")),
      {{"分部分项",
        {{T("项目编码"), T("项目名称"), T("计量单位"), T("申报量")},
         {code(first[2]), T("清单项目3"), T("m3"), N(3)},
         {code(first[3]), T("清单项目4"), T("m3"), N(4.5)},
         {code(first[4]), T("清单项目5"), T("m3"), N(6)},
         {code(first[5]), T("清单项目6"), T("m3"), N(7.25)}},
        0, 0}});
  ImportFromWorkbook(PageUnit(contract, 2, units[0]), book);
  OpenUnit(contract, 2, units[1]);
  Type(PeriodRowID(contract, second[5], 2), "SBL", QStringLiteral("5"));
  Type(PeriodRowID(contract, second[6], 2), "SBL", QStringLiteral("2.4"));
  SaveAll();
  EXPECT_EQ(Declared(contract, first[0], 2), "9.0|112.5");
  EXPECT_EQ(Declared(contract, second[1], 2), "11.0|137.5");
  EXPECT_EQ(Declared(contract, first[2], 2), "3.0|37.5");
  EXPECT_EQ(Declared(contract, first[5], 2), "7.25|90.63");
  EXPECT_EQ(Declared(contract, second[5], 2), "5.0|62.5");
  EXPECT_EQ(Declared(contract, second[6], 2), "2.4|30.0");
  shown_.clear();

  // Labour adjustment in period 2 over period 1's approved quantities, coefficients 100 to 110 for
  // both unit works; the fee items of each unit work shown.
  ClickNode(PageNode(contract, 2, 3));
  ASSERT_EQ(Progress().pcTC->ActivePage(), Progress().tsRGFTC);
  ClickLabourUnit(units[0]);
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([units](QDialog& dialog) {
      auto& range = dynamic_cast<TfmRGFTCRange&>(dialog);
      EXPECT_TRUE(range.SetPeriodChecked(0, true));
      for (const QString& unit : units) {
        EXPECT_TRUE(range.kbmTable.Locate("GUIDA", unit)) << unit.toStdString();
        range.kbmTable.Edit();
        range.kbmTable.FieldByName("JQ0").SetValue(100);
        range.kbmTable.FieldByName("TZQ0").SetValue(110);
        range.kbmTable.Post();
      }
      range.btnOK->click();
      return int(QDialog::Accepted);
    }));
    emit Progress().actRGTCSetFW->triggered();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  for (const QString& unit : units) {
    ClickLabourUnit(unit);
    Progress().btnRGFTCQF->click();
  }
  SaveAll();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();

  // Material adjustment in period 2 over period 1: a class "钢材" added under the root, two
  // resources of items declared in period 1 chosen for it.
  ClickNode(PageNode(contract, 2, 4));
  ASSERT_EQ(Progress().pcTC->ActivePage(), Progress().tsCLTC);
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
      auto& edit = dynamic_cast<TfmCLClassEdit&>(dialog);
      edit.edtName->setText(QStringLiteral("钢材"));
      edit.btnOK->click();
      return edit.result();
    }));
    Progress().btnCLTCAdd->click();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  const QString steel = Scalar("Select GUIDA From ProgreChildTree Where IsDel >= 0 And IsType = 5 And GUIDE = :c "
                               "And Period = 2 And Name = '钢材'",
                               {{"c", contract}})
                            .toString();
  ASSERT_FALSE(steel.isEmpty()) << ShownTexts().toStdString();
  {
    widgets::TreeList& classes = *Progress().gdCLFTree;
    ASSERT_TRUE(classes.FindNodeByKey(steel)) << "the class in the tree";
    classes.SetFocusedNode(classes.FindNodeByKey(steel));
    emit classes.CellClick(classes.FocusedNode(), nullptr);
  }
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
      auto& choose = dynamic_cast<TfmProgreCLTC&>(dialog);
      EXPECT_TRUE(choose.SetPeriodTicked(0, true));
      for (const char* code : {"R5", "R9"}) {
        EXPECT_TRUE(choose.qrySel->Locate("Code", QString::fromLatin1(code))) << code;
        choose.qrySel->Edit();
        choose.qrySel->FieldByName("IsSel").SetAsInteger(1);
        choose.qrySel->Post();
      }
      choose.btnOKClick();
      return dialog.result();
    }));
    Progress().actTCListExecute();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  // Their purchase prices typed into the material grid.
  {
    widgets::GridView& materials = *Progress().gdCLTCView;
    ASSERT_EQ(materials.RowCount(), 2);
    for (int row = 0; row < materials.RowCount(); ++row) {
      materials.SetFocusedRow(row);
      const QString price = materials.Value(row, "Code").toString() == "R5" ? QStringLiteral("7.5") : QStringLiteral("9");
      ASSERT_TRUE(materials.ItemModel()->setData(materials.CellIndex(row, materials.ColumnByFieldName("CGPrice")), price,
                                                 Qt::EditRole));
      ASSERT_TRUE(materials.PostEditor());
    }
  }
  Progress().btnCLTCQF->click();
  SaveAll();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
  // Each material's quantity is period 1's approved resource quantity, its difference the settled
  // less the contract price, its amount the difference on the quantity; the class's fee items
  // carry the amounts, the period fee summary their total.
  const db::Params cs{{"c", contract}, {"s", steel}};
  EXPECT_EQ(Scalar("Select Count(*) From ProgreCLTC m Where m.IsDel >= 0 And m.GUIDB = :s And m.GUIDE = :c And m.JSSL > 0 "
                   "And Abs(m.JSSL - (Select Round(Sum(g.SDL), 3) From ProgreHTNGLJHZ g Where g.IsDel >= 0 And "
                   "g.GUIDE = m.GUIDE And g.Period = 1 And g.Code = m.Code)) < 0.0005 "
                   "And Abs(m.JC - (m.JSDJ - m.HTDJ)) < 0.005 And Abs(m.JCHJ - m.JC * m.JSSL) <= 0.0051",
                   cs)
                .toInt(),
            2);
  const double material = Scalar("Select Sum(JCHJ) From ProgreCLTC Where IsDel >= 0 And GUIDB = :s And GUIDE = :c", cs)
                              .toDouble();
  EXPECT_GT(material, 0);
  EXPECT_NEAR(Scalar("Select Money From ProgreTCQFB Where IsDel >= 0 And GUIDB = :s And Code = 'A'", cs).toDouble(),
              material, 0.005);
  const double materialFees =
      Scalar("Select Money From ProgreTCQFB Where IsDel >= 0 And GUIDB = :s And Label = '合计'", cs).toDouble();
  EXPECT_GT(materialFees, material) << "the adjustment with its tax";
  EXPECT_NEAR(Scalar("Select BQCZ From ProgreFYHZ Where IsDel >= 0 And IsType = 131 And Period = 2 And GUIDE = :c",
                     {{"c", contract}})
                  .toDouble(),
              materialFees, 0.005);

  const QString items = progress::QuotedItemTable(contract);
  const db::Params c{{"c", contract}};
  // Each adjustment row prices its share of period 1's quota labour at the coefficients' step; the
  // items approved in period 1 have a share.
  EXPECT_EQ(Scalar("Select Count(*) From ProgreRGFTC Where IsDel >= 0 And IsType = 1 And Period = 2 And GUIDE = :c "
                   "And JSGCL > 0 And OriDERGF > 0",
                   c)
                .toInt(),
            3);
  EXPECT_EQ(Scalar("Select Count(*) From ProgreRGFTC Where IsDel >= 0 And IsType = 1 And Period = 2 And GUIDE = :c "
                   "And Abs(IfNull(JCHJ, 0) - Round(IfNull(OriDERGF, 0) * (TZQRGFXS - JQRGFXS) / 100, 2)) > 0.005",
                   c)
                .toInt(),
            0);
  const double labour = Scalar("Select Sum(JCHJ) From ProgreRGFTC Where IsDel >= 0 And IsType = 1 And Period = 2 "
                               "And GUIDE = :c",
                               c)
                            .toDouble();
  EXPECT_GT(labour, 0);
  // The fee items of the unit works carry the adjustment, and the period's fee summary their total.
  EXPECT_NEAR(Scalar("Select Sum(f.Money) From ProgreTCQFB f Join ProgreChildTree t On t.GUIDA = f.GUIDB Where "
                     "f.IsDel >= 0 And f.IsType = 3 And f.Code = 'A' And t.GUIDE = :c And t.Period = 2",
                     c)
                  .toDouble(),
              labour, 0.005);
  const double labourFees = Scalar("Select Sum(f.Money) From ProgreTCQFB f Join ProgreChildTree t On t.GUIDA = "
                                   "f.GUIDB Where f.IsDel >= 0 And f.IsType = 3 And f.Label = '合计' And "
                                   "t.GUIDE = :c And t.Period = 2",
                                   c)
                                .toDouble();
  EXPECT_GT(labourFees, labour) << "the adjustment with its fees";
  EXPECT_NEAR(Scalar("Select BQCZ From ProgreFYHZ Where IsDel >= 0 And IsType = 132 And Period = 2 And GUIDE = :c", c)
                  .toDouble(),
              labourFees, 0.005);
  // Every declared quantity is priced at the bill's price; eight in period 2, three in period 1.
  EXPECT_EQ(Scalar(QStringLiteral("Select Group_Concat(n) From (Select Count(*) n From %1 Where IsDel >= 0 And "
                                  "ProID = 1 And SBL > 0 Group By Period Order By Period)").arg(items))
                .toString(),
            "3,8");
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1 Where IsDel >= 0 And ProID = 1 And SBL > 0 "
                                  "And Abs(SBMoney - Round(SBL * YSHTDJ, 2)) > 0.005").arg(items))
                .toInt(),
            0);
  // The quota labour of each declared quantity is its share of the bill's.
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1 Where IsDel >= 0 And ProID = 1 And SBL > 0 "
                                  "And Abs(SB_DERGFMoney - Round(SBL * DERGF, 2)) > 0.005").arg(items))
                .toInt(),
            0);
  CheckPageTotals(contract, 2);
  // The period fee summary as its page shows it: 合同内 the unit works' "工程造价", 人工费调差 the
  // adjustment with its fees, 合计 and 本期产值 their sum; the ledger's payable amount the sheet's.
  ClickNode(PageNode(contract, 2, 5));
  db::Query& payment = *Progress().Sheets().qryFYHZ;
  ASSERT_TRUE(payment.Active());
  const auto line = [&payment](const char* code, const char* field) {
    EXPECT_TRUE(payment.Locate("Code", QString::fromLatin1(code))) << code;
    return payment.FieldByName(QString::fromLatin1(field)).AsFloat();
  };
  const double inContract = Scalar("Select Sum(SBMoney) From ProgreHTNFYHZ Where IsDel >= 0 And Period = 2 And "
                                   "GUIDE = :c And Label = '1001'",
                                   c)
                                .toDouble();
  EXPECT_GT(inContract, 0);
  EXPECT_NEAR(line("A.1", "BQCZ"), inContract, 0.005);
  EXPECT_NEAR(line("A.3", "BQCZ"), labourFees, 0.005);
  EXPECT_NEAR(line("A.4", "BQCZ"), materialFees, 0.005);
  EXPECT_NEAR(line("A.5", "BQCZ"), line("A.1", "BQCZ") + line("A.2", "BQCZ") + line("A.3", "BQCZ") + line("A.4", "BQCZ"),
              0.005);
  const auto stored = [&](const char* code) {
    return Scalar("Select Money From ProgreFYHZ Where IsDel >= 0 And Period = 2 And GUIDE = :c And Code = :k",
                  {{"c", contract}, {"k", QString::fromLatin1(code)}})
        .toDouble();
  };
  EXPECT_NEAR(stored("C.1"), line("A.5", "BQCZ"), 0.005) << "本期产值";
  EXPECT_NEAR(stored("C.4"), stored("C.2") - stored("C.3"), 0.005) << "本期应付";
  // Period 2 carries period 1's totals forward.
  EXPECT_NEAR(Scalar(QStringLiteral("Select Sum(UpLJMoney) From %1 Where IsDel >= 0 And ProID = 1 And Period = 2").arg(items))
                  .toDouble(),
              Scalar(QStringLiteral("Select Sum(LJMoney) From %1 Where IsDel >= 0 And ProID = 1 And Period = 1").arg(items))
                  .toDouble(),
              0.005);
  // The grid of the unit work shown holds what is stored.
  db::Query& shown = *Progress().Sheets().qryHTNFBFX;
  double shownSum = 0;
  for (int row = 0; row < shown.RecordCount(); ++row)
    if (shown.RowValue(row, shown.FieldIndex("ProID")).toInt() == 1)
      shownSum += shown.RowValue(row, shown.FieldIndex("SBMoney")).toDouble();
  EXPECT_NEAR(shownSum, 62.5 + 30 + 137.5, 0.005);

  // The project-wide recalculation changes no figure the windows showed.
  shown_.clear();
  const TRowFigures before = PeriodFigures(contract);
  const TRowFigures measured = MeasuredFigures(contract);
  QString error;
  ASSERT_TRUE(calc::RecalcAllContracts(ShellDriverServices(), &error)) << error.toStdString();
  EXPECT_EQ(Differences(before, PeriodFigures(contract)), "");
  EXPECT_EQ(Differences(measured, MeasuredFigures(contract)), "");
  CheckPageTotals(contract, 2);
  CheckMeasuredTotals(contract);

  // Saved, closed and opened again: the same figures, in the windows as well.
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("二号楼"));
  EXPECT_EQ(Differences(before, PeriodFigures(contract)), "");
  EXPECT_EQ(Differences(measured, MeasuredFigures(contract)), "");
  OpenMeasuredBill(contract);
  ChooseStage(QStringLiteral("二期"));
  ChooseMeasuredItem(units[1], second[1]);
  TFmeMeterageQD& reopened = *Measurement().FmeMeterage1->FmeFBFX;
  EXPECT_EQ(reopened.StageCellText(reopened.qryList.RecNo() - 1, 1), "11");
  ASSERT_EQ(Measurement().qryGCLList->RecordCount(), 2) << "the stage row and its line";
  ASSERT_TRUE(Measurement().qryGCLList->Locate("JSS", QStringLiteral("12.5-0.5*3")));
  EXPECT_EQ(Measurement().qryGCLList->FieldByName("JieG").AsString(), "11");
  OpenUnit(contract, 2, units[0]);
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
}

}  // namespace
}  // namespace journey
