#pragma once
// Templates with statistics cells and builds of them over given figures: a page head, a two-cell
// detail line (name, figure), a subtotal and a total line whose second cells hold the texts given.
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "tests/report/BuiltReport.h"

#include <QString>
#include <QStringList>

namespace statstest {

inline QStringList& Figures() {
  static QStringList figures;
  return figures;
}

inline void FigureValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const QStringList& figures = Figures();
  const QString finish = row >= figures.size() ? QStringLiteral("1") : QStringLiteral("0");
  const QString value = QString::fromUtf16(express) == QStringLiteral("金额")
                            ? figures.value(row - 1) + QChar(1)
                            : QStringLiteral("物料%1").arg(row);
  report::WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + value);
}

inline int FirstRow(int, int) { return 1; }

// pageHeightMm small enough gives several pages.
inline QString WriteStatisticsTemplate(const QString& path, const QString& subtotal, const QString& total,
                                       int pageHeightMm = 297) {
  TReportControl design;
  design.NewTable(1, 1, 0, 0, 1, 2, 0, 0, subtotal.isNull() ? 0 : 1, 2, 1, 2);
  for (TReportLine* line : design.FLineList) {
    switch (line->FLineStyle) {
      case lsPageHead: line->FCells[0]->SetCellText(QStringLiteral("材料汇总表")); break;
      case lsDetail:
        line->FCells[0]->SetCellValue(QStringLiteral("名称"));
        line->FCells[1]->SetCellValue(QStringLiteral("金额"));
        break;
      case lsSubtotal:
        line->FCells[0]->SetCellText(QStringLiteral("小计"));
        line->FCells[1]->SetCellText(subtotal);
        break;
      case lsTotal:
        line->FCells[0]->SetCellText(QStringLiteral("合计"));
        line->FCells[1]->SetCellText(total);
        break;
      default: break;
    }
  }
  design.SetPageSize(pageHeightMm, 210, false);
  design.SaveToFile(path, false);
  return path;
}

inline void BuildFigures(TReportControl& control, const QString& path, const QStringList& figures) {
  Figures() = figures;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&FigureValue);
  control.SetGetRowIndex(&FirstRow);
  control.Prepare(path, QStringLiteral("材料汇总表"), false, QString(), 1, 1, false, false, 0);
  report::test::WaitUntil([&control] { return !control.FPrepareing; });
}

// The second cell of every placed line of the style, in order.
inline QStringList Shown(const TReportControl& control, TLineStyle style) {
  QStringList texts;
  for (const TReportLine* line : control.FLineList)
    if (line->FLineStyle == style && line->FCells.size() > 1) texts << line->FCells[1]->FCellText;
  return texts;
}

}  // namespace statstest
