// The reports of the journeys through the main program's report centre: the payment certificate
// and the period reports of a progress period, and the settlement reports of a settled contract,
// each previewed, printed to a PDF file and exported to a workbook; read back, they carry the
// figures the windows show, and after the project was saved, closed and opened again they are the
// same text and the same cells.
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"

#include "JourneyProject.h"
#include "JourneyReports.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

class JourneyReports : public JourneyProject {
 protected:
  void SetUp() override {
    JourneyProject::SetUp();
    savedLibrary_ = ReportLibraryPath;
    InstallReports();
  }
  void TearDown() override {
    settlement_.reset();
    ReportLibraryPath = savedLibrary_;
    JourneyProject::TearDown();
  }

  // A project with a contract whose bill came from a package, chosen for the module.
  QString ContractWithBill(int moduleKind) {
    NewProjectThroughDialog(QStringLiteral("二号楼"));
    const QString contract = NewContract(QStringLiteral("HT-002"), QStringLiteral("安装施工合同"));
    EXPECT_FALSE(contract.isEmpty());
    ImportBill(contract, PackageFile(QStringLiteral("合同清单"), 2, 40));
    db::MemTable list;
    CreateModuleContractList(list);
    LoadModuleContracts(list, moduleKind);
    EXPECT_TRUE(list.Locate("GUIDA", contract));
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(1);
    list.Post();
    QString error;
    EXPECT_TRUE(ApplyModuleContracts(list, moduleKind, error)) << error.toStdString();
    return contract;
  }

  // The progress page of the report centre on the period, every report ticked, run.
  TReportOutputs ProgressReports(const QString& period, const QString& name) {
    ReportCentreWindow reports(1);
    reports.ChooseContract(QStringLiteral("安装施工合同"));
    reports.ChoosePeriod(period);
    ticked_ = reports.TickAll();
    return reports.Run(scratch_.path(), name);
  }
  TReportOutputs SettlementReports(const QString& name) {
    ReportCentreWindow reports(2);
    reports.ChooseContract(QStringLiteral("安装施工合同"));
    ticked_ = reports.TickAll();
    return reports.Run(scratch_.path(), name);
  }

  static QStringList Titles(const TReportOutputs& out) {
    QStringList titles;
    for (const QString& preview : out.previews) titles << preview.section(u':', 0, 0);
    titles.removeDuplicates();
    titles.sort();
    return titles;
  }
  // Every total of the previews, the PDF and the workbook is a figure, none the statistics tag.
  static void ExpectTotalsSummed(const TReportOutputs& out) {
    const QString tag = QStringLiteral("统计]");
    EXPECT_FALSE(out.pdfText.contains(tag));
    EXPECT_FALSE(out.previews.join(u'|').contains(tag));
    EXPECT_FALSE(out.cells.join(u'|').contains(tag));
  }
  // The figures of the "合计" rows of a report's workbook sheets, as the figures are written.
  static QStringList TotalRows(const TReportOutputs& out, const QString& sheet) {
    QStringList rows, figures;
    for (const QString& cell : out.cells)
      if (cell.section(u'!', 0, 0).startsWith(sheet) && cell.section(u'=', 1) == QStringLiteral("合计"))
        rows << cell.section(u',', 0, 0);  // "sheet!row"
    for (const QString& cell : out.cells) {
      bool number = false;
      const double figure = cell.section(u'=', 1).toDouble(&number);
      if (number && rows.contains(cell.section(u',', 0, 0))) figures << Money(figure);
    }
    return figures;
  }
  static QString Preview(const TReportOutputs& out, const QString& title) {
    for (const QString& preview : out.previews)
      if (preview.section(u':', 0, 0) == title) return preview;
    return {};
  }
  // A figure in any cell of a report's workbook sheets (named by the report, with the unit work's
  // path or a number after it).
  static bool InCells(const TReportOutputs& out, const QString& sheet, const QString& figure) {
    for (const QString& cell : out.cells)
      if (cell.section(u'!', 0, 0).startsWith(sheet) && cell.section(u'=', 1) == figure) return true;
    return false;
  }

  TfmFinishWorkMain& Settlement() {
    if (!settlement_) {
      settlement_ = std::make_unique<TfmFinishWorkMain>();
      settlement_->resize(1024, 700);
      settlement_->show();
    }
    return *settlement_;
  }

  std::unique_ptr<TfmFinishWorkMain> settlement_;
  QStringList ticked_;  // the reports of the last run

 private:
  QString savedLibrary_;
};

TEST_F(JourneyReports, PeriodReportsPreviewedPrintedAndExportedAreTheSameAfterReopening) {
  const QString contract = ContractWithBill(8);
  const QStringList units = Units(contract);
  ASSERT_EQ(units.size(), 2);
  AddPeriod(contract, QStringLiteral("第1期"));
  for (const QString& unit : units) {
    OpenUnit(contract, 1, unit);
    const QStringList keys = ShownItems();
    for (int i = 0; i < 10; ++i) Type(keys[i], "SBL", QString::number(i % 4 + 1));
  }
  SaveAll();
  AddPeriod(contract, QStringLiteral("第2期"));
  for (const QString& unit : units) {
    OpenUnit(contract, 2, unit);
    const QStringList keys = ShownItems();
    for (int i = 5; i < 15; ++i) Type(keys[i], "SBL", QStringLiteral("3"));
  }
  SaveAll();
  progress_.reset();

  const TReportOutputs first = ProgressReports(QStringLiteral("第2期"), QStringLiteral("第2期"));
  EXPECT_TRUE(first.messages.isEmpty()) << first.messages.join(u'\n').toStdString();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
  EXPECT_EQ(Titles(first), ticked_);
  EXPECT_TRUE(ticked_.contains(QStringLiteral("进度款支付证书")) && ticked_.contains(QStringLiteral("合同内分部分项")));
  ExpectTotalsSummed(first);
  EXPECT_EQ(first.sheets.size(), first.previews.size());
  EXPECT_TRUE(Preview(first, QStringLiteral("进度款支付证书")).contains(QStringLiteral("本期产值应付表")));

  // The period's figures: the declared amount of each unit work and of the period, and the
  // payment certificate's rows, in the preview, the PDF and the workbook.
  const QString items = progress::QuotedItemTable(contract);
  for (const QString& unit : units) {
    const QString declared = Money(Scalar(QStringLiteral("Select Sum(i.SBMoney) From %1 i Join ProgreChildTree t On "
                                                         "t.GUIDA = i.GUIDB Where i.IsDel >= 0 And i.ProID = 1 And "
                                                         "i.Period = 2 And t.GUIDC = :u").arg(items),
                                          {{"u", unit}})
                                       .toDouble());
    EXPECT_NE(declared, "0");
    EXPECT_TRUE(first.pdfText.contains(declared)) << declared.toStdString();
    EXPECT_TRUE(InCells(first, QStringLiteral("合同内单位工程费用汇总"), declared)) << declared.toStdString();
    // The itemised works' total row adds up the period's declared amounts.
    EXPECT_TRUE(TotalRows(first, QStringLiteral("合同内分部分项")).contains(declared))
        << TotalRows(first, QStringLiteral("合同内分部分项")).join(' ').toStdString();
  }
  const double periodAmount =
      Scalar(QStringLiteral("Select Sum(SBMoney) From %1 Where IsDel >= 0 And ProID = 1 And Period = 2").arg(items)).toDouble();
  ASSERT_GT(periodAmount, 0);
  EXPECT_TRUE(first.pdfText.contains(Money(periodAmount))) << Money(periodAmount).toStdString();
  int certificateRows = 0;
  for (const QVariantList& row : progress::TPreparedStatement(
           QStringLiteral("Select Money From ProgreFYHZ Where IsDel >= 0 And GUIDE = :c And Period = 2 And Money <> 0"))
           .Rows({{"c", contract}})) {
    const QString money = Money(row.value(0).toDouble());
    EXPECT_TRUE(Preview(first, QStringLiteral("进度款支付证书")).contains(money)) << money.toStdString();
    EXPECT_TRUE(first.pdfText.contains(money)) << money.toStdString();
    EXPECT_TRUE(InCells(first, QStringLiteral("进度款支付证书"), money)) << money.toStdString();
    ++certificateRows;
  }
  EXPECT_GT(certificateRows, 0);

  // Saved, closed and opened again: the same previews, text and cells.
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("二号楼"));
  const TReportOutputs again = ProgressReports(QStringLiteral("第2期"), QStringLiteral("第2期-再次"));
  EXPECT_EQ(again.previews, first.previews);
  EXPECT_EQ(again.pdfLayout, first.pdfLayout);
  EXPECT_EQ(again.cells, first.cells);
  EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(u'\n').toStdString();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
}

TEST_F(JourneyReports, SettlementReportsCarryTheFiguresOfTheSettlementWindow) {
  const QString contract = ContractWithBill(9);
  const QStringList units = Units(contract);
  ASSERT_EQ(units.size(), 2);

  // The settlement's bill page opened the first time copies the bill; settled quantities typed on
  // the first unit work and saved.
  TfmFinishWorkMain& w = Settlement();
  w.LoadNavTree();
  ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", Scalar("Select GUIDA From FinishWork_Tree Where GUIDE = :c And IsType = :k",
                                                      {{"c", contract}, {"k", settlement::nkBill}})));
  w.ShowCurrentNavNode();
  EXPECT_EQ(Scalar("Select Count(*) From FinishWork_JSFBFX Where GUIDE = :c And ProID = 1 And IsDel >= 0", {{"c", contract}})
                .toInt(),
            80);
  ASSERT_TRUE(w.qryChildTreeA->Locate("GUIDC", units[0]));
  w.ChildTreeViewAClick();
  db::Query& sheet = *w.qryJSFBFX;
  int typed = 0;
  for (sheet.First(); !sheet.Eof() && typed < 10; sheet.Next()) {
    if (sheet.FieldByName("ProID").AsInteger() != 1) continue;
    // A risk range of 10%, then a settled quantity 5% above the contract's, inside the range.
    const QString settled = QString::number(qRound(sheet.FieldByName("YSGCL").AsFloat() * 105) / 100.0);
    for (const auto& [field, text] : {std::pair{"FXXS", QStringLiteral("10")}, std::pair{"JSGCL", settled}}) {
      sheet.Edit();
      sheet.FieldByName(QString::fromLatin1(field)).SetText(text);
      sheet.CheckBrowseMode();
    }
    ++typed;
  }
  ASSERT_EQ(typed, 10);
  ASSERT_TRUE(w.SaveDataLists()) << ShownTexts().toStdString();

  // What the window shows: the settled amount of each typed item and the unit work's fee summary.
  QStringList shownItems;
  double itemsSum = 0;
  for (int row = 0; row < sheet.RecordCount(); ++row) {
    if (sheet.RowValue(row, sheet.FieldIndex("ProID")).toInt() != 1) continue;
    const double amount = sheet.RowValue(row, sheet.FieldIndex("JSHJ")).toDouble();
    itemsSum += amount;
    if (amount != 0) shownItems << Money(amount);
  }
  ASSERT_EQ(shownItems.size(), 10);
  db::Query& fees = *w.qryJSFYHZ;
  ASSERT_TRUE(fees.Active());
  QStringList shownFees;
  for (int row = 0; row < fees.RecordCount(); ++row) {
    const double money = fees.RowValue(row, fees.FieldIndex("JSMoney")).toDouble();
    if (money != 0) shownFees << Money(money);
  }
  ASSERT_FALSE(shownFees.isEmpty());
  EXPECT_TRUE(shownFees.contains(Money(itemsSum))) << shownFees.join(' ').toStdString();
  settlement_.reset();

  const TReportOutputs out = SettlementReports(QStringLiteral("结算"));
  EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(u'\n').toStdString();
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().toStdString();
  EXPECT_EQ(Titles(out), ticked_);
  EXPECT_TRUE(ticked_.contains(QStringLiteral("结算清单单位工程费用汇总")));
  ExpectTotalsSummed(out);
  EXPECT_EQ(out.sheets.size(), out.previews.size());
  for (const QString& amount : shownItems) {
    EXPECT_TRUE(out.pdfText.contains(amount)) << amount.toStdString();
    EXPECT_TRUE(InCells(out, QStringLiteral("结算清单分部分项"), amount)) << amount.toStdString();
  }
  for (const QString& money : shownFees) {
    EXPECT_TRUE(Preview(out, QStringLiteral("结算清单单位工程费用汇总")).contains(money)) << money.toStdString();
    EXPECT_TRUE(out.pdfText.contains(money)) << money.toStdString();
    EXPECT_TRUE(InCells(out, QStringLiteral("结算清单单位工程费用汇总"), money)) << money.toStdString();
  }

  // Saved, closed and opened again: the same text and cells.
  SaveAll();
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("二号楼"));
  const TReportOutputs again = SettlementReports(QStringLiteral("结算-再次"));
  EXPECT_EQ(again.previews, out.previews);
  EXPECT_EQ(again.pdfLayout, out.pdfLayout);
  EXPECT_EQ(again.cells, out.cells);
}

}  // namespace
}  // namespace journey
