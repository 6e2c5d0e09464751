#pragma once
// The main program's own preview: one preview window for the program's whole run, its control of
// the main program's form, so that what the user sees (and prints from here) carries the
// statistics formulas and the watermark.
#include "report/engine/ReportCallbacks.h"

#include <QString>

class TPreviewFrm;

// Shows fileName modally; true only when the user left with "退出并终止后面的报表预览". Any failure
// is logged under "ShowReport", shown as "加载报表失败！" and answers false.
bool ShowReportLocal(const QString& fileName, const QString& reportTitle, TGetExpressValue expressValue,
                     TGetRowIndex getRowIndex, TBeforePrint beforePrint, bool canPrint, int pageNum, int pageCount,
                     const QString& previewParam, bool toExcel);

// The kept window; null before the first preview.
TPreviewFrm* KeptPreviewForm();
