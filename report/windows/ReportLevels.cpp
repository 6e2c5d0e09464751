/*
 * Supplies the two fixed lists of report names and packs a level and a type into one style number.
 * The last two digits hold the level and the hundreds hold the type plus one, so a number below
 * 100 has no type.
 */
#include "report/windows/ReportLevels.h"

namespace report {

const QStringList& ReportLevelItems() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QStringList items = {
      QStringLiteral("进度支付_工程项目"), QStringLiteral("进度支付_形象进度编辑"), QStringLiteral("进度支付_合同内"),
      QStringLiteral("进度支付_合同外"),   QStringLiteral("进度支付_人工费调差"),   QStringLiteral("进度支付_材料费调差"),
      QStringLiteral("进度支付_费用汇总"), QStringLiteral("竣工结算_编制说明"),     QStringLiteral("竣工结算_费用明细"),
      QStringLiteral("竣工结算_结算清单"), QStringLiteral("竣工结算_人工费调差"),   QStringLiteral("竣工结算_材料费调差"),
      QStringLiteral("竣工结算_合同外"),   QStringLiteral("计量管理_综合报表"),     QStringLiteral("综合_台账")};
  return items;
}

const QStringList& ReportTypeItems() {
  static const QStringList items = {QStringLiteral("封面"),
                                    QStringLiteral("编制说明"),
                                    QStringLiteral("报价汇总表"),
                                    QStringLiteral("单位工程费用汇总表"),
                                    QStringLiteral("分部分项工程量清单与计价表_标准"),
                                    QStringLiteral("分部分项工程量清单与计价表_非标"),
                                    QStringLiteral("分部分项工程量清单综合单价分析表_标准"),
                                    QStringLiteral("分部分项工程量清单综合单价分析表_非标"),
                                    QStringLiteral("分部分项工程量清单综合单价计算表_标准"),
                                    QStringLiteral("分部分项工程量清单综合单价计算表_非标"),
                                    QStringLiteral("措施项目清单与计价表_标准"),
                                    QStringLiteral("措施项目清单与计价表_非标"),
                                    QStringLiteral("措施项目清单综合单价分析表_标准"),
                                    QStringLiteral("措施项目清单综合单价分析表_非标"),
                                    QStringLiteral("措施项目清单综合单价计算表"),
                                    QStringLiteral("其他项目清单与计价汇总表"),
                                    QStringLiteral("材料价格表"),
                                    QStringLiteral("暂列金额明细表"),
                                    QStringLiteral("计日工表"),
                                    QStringLiteral("总承包服务费计价表"),
                                    QStringLiteral("索赔与现场签证计价汇总表")};
  return items;
}

// 305 gives the remainder 5 and, from the hundreds, 3 - 1 = 2. A number from 0 to 99 is kept whole
// with -1 for the type, and any negative number becomes -1 for both.
ReportStyleParts SplitReportStyle(int reportStyle) {
  if (reportStyle <= 99) return {reportStyle < 0 ? -1 : reportStyle, -1};
  return {reportStyle % 100, reportStyle / 100 - 1};
}

// Reverses SplitReportStyle: level 5 with type 2 gives (2 + 1) * 100 + 5 = 305, and a type of -1
// gives the level alone. With a type present the level must lie in 0 to 99, or it would spill into
// the hundreds.
int JoinReportStyle(const ReportStyleParts& parts) {
  if (parts.type < 0) return parts.level;
  return (parts.type + 1) * 100 + parts.level;
}

}  // namespace report
