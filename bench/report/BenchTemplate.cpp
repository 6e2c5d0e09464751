/*
 * Designs and saves the report template that the benchmarks load, and supplies the values its
 * detail expressions ask for. The template is laid out in a TReportControl, with the detail height
 * derived from the space left on the page; during a build RowValue then answers for each row,
 * while RunUntil keeps the events going. RowValue reads the globals rowCount and markFigures, so a
 * caller sets them before it calls Prepare.
 */
#include "bench/report/BenchTemplate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "bench/sheetpress/CairoTable.h"
#include "report/engine/ReportControl.h"

namespace benchreport {

namespace {

const QStringList kExpressions = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"),
                                  QStringLiteral("数量"), QStringLiteral("金额")};
const int kWidths[5] = {50, 240, 90, 100, 140};

}  // namespace

const QStringList kColumnHead = {QStringLiteral("序号"), QStringLiteral("项目名称"), QStringLiteral("计量单位"),
                                 QStringLiteral("工程量"), QStringLiteral("金额（元）")};
const QString kTitle = QStringLiteral("工程量清单计价表");
const QString kFoot = QStringLiteral("编制人：            审核人：");

int rowCount = 0;
bool markFigures = false;

void RowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  // An unknown expression gives -1, which is written as empty text below.
  const int column = int(kExpressions.indexOf(QString::fromUtf16(express)));
  const benchtable::RowText text = benchtable::RowAt(row - 1);
  // The finish mark comes first, then the row number: with rowCount 30, row 30 starts "130" and
  // row 29 starts "029".
  const QString finish = row >= rowCount ? QStringLiteral("1") : QStringLiteral("0");
  const bool figure = markFigures && (column == 0 || column == 3 || column == 4);
  report::WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + (column >= 0 ? text.cells[column] : QString()) +
                                        (figure ? QString(QChar(1)) : QString()));
}

int FirstRow(int, int) { return 1; }

QString MakeTemplate(const QString& path) { return MakeStatisticsTemplate(path, {}); }

QString MakeStatisticsTemplate(const QString& path, const QStringList& statisticTexts) {
  TReportControl design;
  const int statistics = statisticTexts.isEmpty() ? 0 : 1;
  design.NewTable(2, 1, 1, 5, 1, 5, 1, 1, statistics, 5, statistics, 5);
  TReportLine* detail = nullptr;
  int headLine = 0;
  for (TReportLine* line : design.FLineList) {
    if (line->FCells.size() == 5) {
      int left = line->FCells[0]->FCellLeft;
      for (int c = 0; c < 5; ++c) {
        line->FCells[c]->SetCellLeft(left);
        line->FCells[c]->SetCellWidth(kWidths[c]);
        left += kWidths[c];
      }
    }
    switch (line->FLineStyle) {
      case lsPageHead:
        line->FCells[0]->SetCellValue(headLine++ == 0 ? kTitle : QStringLiteral("第&[页码]页 共&[总页数]页"));
        break;
      case lsColHead:
        for (int c = 0; c < 5; ++c) line->FCells[c]->SetCellText(kColumnHead[c]);
        break;
      case lsDetail:
        for (int c = 0; c < 5; ++c) line->FCells[c]->SetCellValue(kExpressions[c]);
        detail = line;
        break;
      case lsPageFood: line->FCells[0]->SetCellText(kFoot); break;
      case lsSubtotal:
      case lsTotal:
        line->FCells[1]->SetCellText(line->FLineStyle == lsSubtotal ? QStringLiteral("小计") : QStringLiteral("合计"));
        // Columns 0, 3 and 4 take texts 0, 1 and 2; value() gives an empty string where the list
        // is shorter.
        for (int c : {0, 3, 4}) line->FCells[c]->SetCellText(statisticTexts.value(c == 0 ? 0 : c - 2));
        break;
      default: break;
    }
  }
  design.UpdateLines();
  // Exactly 30 details to a page: the body below the heads shared out among them.
  int reserved = 0;
  // Subtotal and total heights are set aside, so that the details leave room for them.
  for (const TReportLine* line : design.FLineList)
    if (line->FLineStyle == lsSubtotal || line->FLineStyle == lsTotal) reserved += line->LineHeight();
  const int body = design.PageFootTop() - detail->FLineTop - reserved;
  // The division rounds down so the lines cannot outgrow the body: 850 over 30 rows gives 28,
  // using 840. The detail line never gets lower than it already is.
  detail->SetLineHeight(std::max(detail->LineHeight(), body / kRowsPerPage));
  design.UpdateLines();
  design.SaveToFile(path, false);
  return path;
}

// Runs the control's events until done() holds.
void RunUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace benchreport
