#pragma once
// The report levels and report types by which the report centre files a template under its module,
// and how a template's report style holds them: the level alone, or type × 100 + level with the
// type stored as its list position + 1.
#include <QStringList>

namespace report {

// Index 0 "进度支付_工程项目" to 14 "综合_台账".
const QStringList& ReportLevelItems();
// Index 0 "封面" to 20 "索赔与现场签证计价汇总表".
const QStringList& ReportTypeItems();

struct ReportStyleParts {
  int level = -1;  // −1: none
  int type = -1;   // list position; −1: none
};
// Above 99 the last two digits are the level and the digits before them, less 1, the type.
ReportStyleParts SplitReportStyle(int reportStyle);
int JoinReportStyle(const ReportStyleParts& parts);

}  // namespace report
