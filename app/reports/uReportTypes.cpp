/*
 * Serves the fixed descriptions of the module pages from a table built at the first call, so the
 * returned reference stays valid for later use.
 */
#include "app/reports/uReportTypes.h"

#include <stdexcept>

const TReportModule& ReportModule(int module) {
  static const TReportModule modules[kReportModuleCount] = {
      {1, QStringLiteral("进度支付"), QStringLiteral("进度支付报表"), QStringLiteral("进度支付"), QStringLiteral("JDZF"),
       {QStringLiteral("工程项目"), QStringLiteral("形象进度编辑"), QStringLiteral("合同内"), QStringLiteral("合同外"),
        QStringLiteral("人工费调差"), QStringLiteral("材料费调差"), QStringLiteral("费用汇总")}},
      {2, QStringLiteral("竣工结算"), QStringLiteral("竣工结算报表"), QStringLiteral("竣工结算"), QStringLiteral("JGJS"),
       {QStringLiteral("编制说明"), QStringLiteral("费用明细"), QStringLiteral("结算清单"), QStringLiteral("人工费调差"),
        QStringLiteral("材料费调差"), QStringLiteral("合同外")}},
      {3, QStringLiteral("计量管理"), QStringLiteral("计量管理报表"), QStringLiteral("计量管理"), QStringLiteral("JLGL"),
       {QStringLiteral("计量管理")}},
      {4, QStringLiteral("综   合"), QStringLiteral("综合报表"), QStringLiteral("综合"), QStringLiteral("Pool"),
       {QStringLiteral("综合台账")}},
  };
  if (module < 1 || module > kReportModuleCount) throw std::out_of_range("report module");
  // The position in the table decides, not the module field: module 3 reads index 2. Entries must
  // therefore stay in ascending order from 1 without gaps. Numbers outside the range throw before
  // this point.
  return modules[module - 1];
}
