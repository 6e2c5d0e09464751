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

#include <QMap>
#include <QRegularExpression>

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
  // Each "合计" row of the workbook (its label in the first column) under rows with figures holds
  // figures, and each of them is the sum of the figures above it in its column: a total of a flat
  // list never stays empty and never counts a row twice.
  static void ExpectTotalRowsAreSums(const TReportOutputs& out) {
    static const QRegularExpression cellPattern(QStringLiteral("^([^!]*)!(\\d+),(\\d+)=(.*)$"));
    QMap<QString, QMap<int, QMap<int, QString>>> sheets;  // sheet, row, column: text
    for (const QString& cell : out.cells) {
      const QRegularExpressionMatch m = cellPattern.match(cell);
      if (m.hasMatch()) sheets[m.captured(1)][m.captured(2).toInt()][m.captured(3).toInt()] = m.captured(4).trimmed();
    }
    for (auto sheet = sheets.cbegin(); sheet != sheets.cend(); ++sheet)
      for (auto row = sheet->cbegin(); row != sheet->cend(); ++row) {
        if (row->value(0) != u"合计") continue;
        QMap<int, double> sums;
        for (auto above = sheet->cbegin(); above != row; ++above)
          for (auto cell = above->cbegin(); cell != above->cend(); ++cell) {
            bool number = false;
            const double figure = cell.value().toDouble(&number);
            if (number && cell.key() > 0 && figure != 0) sums[cell.key()] += figure;
          }
        int figures = 0;
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
          bool number = false;
          const double total = cell.value().toDouble(&number);
          if (!number || cell.key() == 0) continue;
          ++figures;
          EXPECT_EQ(Money(total), Money(sums.value(cell.key()))) << sheet.key().toStdString() << " column " << cell.key();
        }
        EXPECT_TRUE(sums.isEmpty() || figures > 0) << sheet.key().toStdString() << ": an empty total under figures";
      }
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

  // The certificate's cover: the contract amount, the period's output (the declared amount of the
  // period), the payable amount and what they come to before and up to the period.
  const QStringList total = [&] {
    QStringList figures;
    const auto rows = progress::TPreparedStatement(QStringLiteral("Select BQCZ, LJCZ, BQCZYingFu, LJYiFu From ProgreFYHZ Where "
                                                                  "IsDel = 0 And GUIDE = :c And Period = 2 And ProID = 1 And "
                                                                  "IsTotal = 1"))
                          .Rows({{"c", contract}});
    if (!rows.empty())
      for (const QVariant& v : rows.front()) figures << Money(v.toDouble());
    return figures;
  }();
  ASSERT_EQ(total.size(), 4);
  EXPECT_EQ(total[0], Money(periodAmount));
  const QString coverTitle = QStringLiteral("进度款支付证书封面");
  const QString cover = Preview(first, coverTitle);
  const QString outputBefore = Money(total[1].toDouble() - total[0].toDouble());
  const QString paidBefore = Money(total[3].toDouble() - total[2].toDouble());
  ASSERT_NE(outputBefore, "0");
  const QString amount = Money(Scalar(QStringLiteral("Select HTMoney From ContractHT Where GUIDA = :c"), {{"c", contract}}).toDouble());
  for (const QString& figure : QStringList{amount, outputBefore, total[0], total[1], paidBefore, total[2], total[3]}) {
    EXPECT_TRUE(cover.contains(u'|' + figure + u'|')) << figure.toStdString() << " " << cover.toStdString();
    EXPECT_TRUE(first.pdfText.contains(figure)) << figure.toStdString();
    EXPECT_TRUE(InCells(first, coverTitle, figure)) << figure.toStdString();
  }
  // The payable amount as the certificate's row C.4 of the period shows it.
  EXPECT_EQ(total[2], Money(Scalar(QStringLiteral("Select Money From ProgreFYHZ Where IsDel = 0 And GUIDE = :c And Period = 2 "
                                                  "And ProID = 3 And IsTotal = 1"),
                                   {{"c", contract}})
                                .toDouble()));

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
  ExpectTotalRowsAreSums(out);
  // The settlement's bill reports and its fee details have no total line: their rows feed none.
  for (const QString& cell : out.cells)
    if (cell.section(u'!', 0, 0).startsWith(QStringLiteral("结算清单")) || cell.section(u'!', 0, 0) == u"费用明细")
      EXPECT_NE(cell.section(u'=', 1), QStringLiteral("合计")) << cell.toStdString();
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
