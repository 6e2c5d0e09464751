#pragma once
// The template the designer's tests and its sample window open: two page-head lines of three
// cells, the first cells merged into "工程项目清单"; a column head "名称", "单位", "数量"; a
// detail line of three; a foot of one with the page numbers. Written by the engine.
#include <QString>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"

namespace designertest {

// dataSource: the template's data-source text, none by default.
inline bool WriteSampleTemplate(const QString& path, const QString& dataSource = QString()) {
  widgets::DialogHook quiet;
  TReportControl control;
  control.FDataSource = dataSource;
  control.SetDefaultFont(paint::MakeLogFont(QStringLiteral("宋体"), -12));  // 9 points
  control.NewTable(2, 3, 1, 3, 1, 3, 1, 1, 0, 0, 0, 0);
  control.FLineList[0]->FCells[0]->SetCellText(QStringLiteral("工程项目清单"));
  control.FLineList[0]->FCells[2]->SetCellText(QStringLiteral("第一期"));
  control.AddSelectedCell(control.FLineList[0]->FCells[0]);
  control.AddSelectedCell(control.FLineList[1]->FCells[0]);
  control.CombineCell();
  control.RemoveAllSelectedCell();
  const QStringList titles = {QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量")};
  for (int i = 0; i < 3; ++i) control.FLineList[2]->FCells[i]->SetCellText(titles[i]);
  control.FLineList[3]->FCells[0]->SetCellValue(QStringLiteral("名称") + QChar(3) + QStringLiteral("000") + QChar(4));
  control.FLineList[4]->FCells[0]->SetCellValue(QStringLiteral("共&[总页数]页第&[页码]页"));
  control.UpdateLines();
  return control.SaveToFile(path, false);
}

}  // namespace designertest
