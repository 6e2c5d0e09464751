#include "app/reports/uReportInfo.h"
#include "data/reports/StarterTemplates.h"
#include "platform/db/MemTable.h"
#include "platform/sys/IniFile.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "tests/app/reports/ReportsFixture.h"

namespace {

using reportstest::ReportCentreTest;

class Starters : public ReportCentreTest {};

// Each installed template: its section of printdatasource.ini in column order, its table in
// RptIniInfo, the columns of a report laid out row by row in RptFieldIni, and the staged file
// with its data source, kind and program index.
TEST_F(Starters, EveryTemplateHasItsSectionTableFieldsAndFile) {
  const sys::IniFile ini(QStringLiteral(QV_SOURCE_DIR "/data/reports/printdatasource.ini"));
  for (const reportstarters::StarterTemplate& t : reportstarters::StarterTemplates()) {
    SCOPED_TRACE(t.name.toStdString());
    QStringList captions;
    for (const auto& c : t.columns) captions << c.caption;
    // A measurement family shares its section: each stage-count variant takes its stage columns
    // and the remark.
    QStringList keys = ini.Keys(t.dataKey);
    if (t.kind == 13) {
      const int stages = t.programIndex;
      keys = keys.mid(0, 7 + stages) + (stages > 0 ? QStringList{keys.last()} : QStringList());
    }
    EXPECT_EQ(keys, captions);
    EXPECT_EQ(Db().ScalarValue(QStringLiteral("Select TableName From RptIniInfo Where IniValue=:v"),
                               {{QStringLiteral("v"), u'[' + t.dataKey + u']'}})
                  .toString(),
              t.table);
    if (!t.layout)
      for (const auto& c : t.columns) {
        if (c.field.isEmpty()) continue;
        EXPECT_EQ(Db().ScalarValue(QStringLiteral("Select KeyField From RptFieldIni Where TableName=:t And ChineseField=:c"),
                                   {{QStringLiteral("t"), t.table}, {QStringLiteral("c"), c.caption}})
                      .toString(),
                  c.field)
            << c.caption.toStdString();
      }
    QFile file(QStringLiteral(QV_STAGE_DIR "/NREP/") + t.folder + QStringLiteral("/标准报表/") + t.name + QStringLiteral(".rpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    report::TemplateHeader header;
    ASSERT_TRUE(report::ReadTemplateHeader(file.readAll(), header));
    EXPECT_EQ(header.dataSource, t.dataKey + QChar(0x20AC) + QStringLiteral("1"));
    EXPECT_EQ(header.reportStyle, t.kind);
    EXPECT_EQ(header.programIndex, t.programIndex);
  }
}

// Each table fits between the margins of its landscape A4 page: no column is printed off the page.
TEST_F(Starters, EveryTableFitsBetweenThePageMargins) {
  const TReportControl page;
  const int printable = qRound((297 - page.FLeftMargin1 - page.FRightMargin1) / 25.4 * 96);
  for (const reportstarters::StarterTemplate& t : reportstarters::StarterTemplates()) {
    int width = 0;
    for (const auto& c : t.columns) width += c.width;
    EXPECT_LE(width, printable) << t.name.toStdString();
  }
}

// The totals are statistics cells with the bare tag, which the Report library's engine sums too:
// the printed and exported totals are those of the preview.
TEST_F(Starters, TotalsAreStatisticsCellsThePrintingLibraryKnows) {
  int totals = 0;
  for (const reportstarters::StarterTemplate& t : reportstarters::StarterTemplates()) {
    SCOPED_TRACE(t.name.toStdString());
    TReportControl control;
    ASSERT_TRUE(control.LoadFromFileXE(QStringLiteral(QV_STAGE_DIR "/NREP/") + t.folder + QStringLiteral("/标准报表/") +
                                           t.name + QStringLiteral(".rpt"),
                                       1, 0));
    for (const TReportLine* line : control.FLineList)
      if (line->FLineStyle == lsTotal)
        for (const TReportCell* cell : line->FCells)
          if (cell->FCellText.contains(QStringLiteral("统计"))) {
            EXPECT_EQ(cell->FCellText, QStringLiteral("[统计]"));
            ++totals;
          }
  }
  EXPECT_GT(totals, 0);
}

// A template has a total line exactly where the report data mark rows to be summed: a top row
// (its first level, a summary row) counts for every kind but the settlement's bill reports, whose
// totals only the resource summary feeds. The fee details of a settlement and the fee totals of a
// period bring their own total row: a total line would count it twice.
TEST_F(Starters, ATotalLineWhereTheRowsFeedIt) {
  db::MemTable topRow;
  topRow.AddFieldDef(QStringLiteral("ProID"), db::FieldType::Integer);
  topRow.AddFieldDef(QStringLiteral("CJZLeve"), db::FieldType::Integer);
  topRow.AddFieldDef(QStringLiteral("DataID"), db::FieldType::Text, 20);
  topRow.CreateDataSet();
  topRow.Append();
  topRow.FieldByName(QStringLiteral("ProID")).SetValue(1);
  topRow.FieldByName(QStringLiteral("CJZLeve")).SetValue(1);
  topRow.FieldByName(QStringLiteral("DataID")).SetValue(QStringLiteral("00000001"));
  topRow.Post();
  int without = 0;
  for (const reportstarters::StarterTemplate& t : reportstarters::StarterTemplates()) {
    SCOPED_TRACE(t.name.toStdString());
    TReportControl control;
    ASSERT_TRUE(control.LoadFromFileXE(QStringLiteral(QV_STAGE_DIR "/NREP/") + t.folder + QStringLiteral("/标准报表/") +
                                           t.name + QStringLiteral(".rpt"),
                                       1, 0));
    bool total = false;
    for (const TReportLine* line : control.FLineList) total = total || line->FLineStyle == lsTotal;
    TReportInfo entry;
    entry.Level = t.kind;
    entry.ProgramIndex = t.programIndex;
    entry.ReportTable = t.table;
    const bool ownTotal = t.dataKey == u"竣工结算_费用明细" || t.dataKey == u"进度支付_费用汇总" ||
                          t.dataKey == u"进度支付_合同内单位工程费用汇总";
    const bool noTopRows = t.dataKey == u"进度支付_合同内单项工程费用汇总";
    EXPECT_EQ(total, !t.layout && !ownTotal && !noTopRows && IsReportSummaryRow(entry, topRow));
    if (!t.layout && !total) ++without;
  }
  EXPECT_EQ(without, 10) << "the settlement's bill reports, the three with their own total, the single projects' summary";
}

}  // namespace
