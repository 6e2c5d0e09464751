#pragma once
// The progress payment of the sample contract "c1" (ProgreSampleBill.h): period 1 with approved
// figures and period 2 with declared ones, and the page told to open on period 2's "合同内".
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreFills.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uConfig.h"
#include "tests/app/progress/ProgreSampleBill.h"

namespace progress_sample {

// Period 2.
inline progress::TAddedPeriod AddSamplePeriods() {
  const auto addRow = [] {
    return dmData()
        .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'"))
        .toString();
  };
  progress::AddProgressPeriod(addRow(), {QStringLiteral("第1期（2024年3月）"), QStringLiteral("2024-03-01"),
                                         QStringLiteral("2024-03-31")});
  const QString items = progress::QuotedItemTable(QStringLiteral("c1"));
  Exec(QStringLiteral("Update %1 Set SBL = Round(YSHTGCL * 0.32, 2), SDL = Round(YSHTGCL * 0.3, 2), "
                      "LJL = Round(YSHTGCL * 0.3, 2), SBBL = 32, SDBL = 30, LJBL = 30, "
                      "SBMoney = Round(YSHTHJ * 0.32, 2), SDHJ = Round(YSHTHJ * 0.3, 2), LJMoney = Round(YSHTHJ * 0.3, 2) "
                      "Where ProID = 1")
           .arg(items));
  const progress::TAddedPeriod second = progress::AddProgressPeriod(
      addRow(), {QStringLiteral("第2期（2024年4月）"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30")});
  Exec(QStringLiteral("Update %1 Set SBL = Round(YSHTGCL * 0.22, 2), SBBL = 22, SBMoney = Round(YSHTHJ * 0.22, 2) "
                      "Where ProID = 1 And Period = 2")
           .arg(items));
  return second;
}

// The node of the period's tree of this kind (1 "合同内", 5 the fee summary ...).
inline QString SamplePeriodNode(const progress::TAddedPeriod& period, int kind) {
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where GUIDB = :p And IsType = :k"),
                         {{QStringLiteral("p"), period.GUIDA}, {QStringLiteral("k"), kind}})
      .toString();
}

// Period 2 approved as declared, and the money rows of its tree as the first visit of "合同内"
// makes them, the contract recalculated.
inline void SumSamplePeriod(const progress::TAddedPeriod& period) {
  Exec(QStringLiteral("Update %1 Set SDL = SBL Where ProID = 1 And Period = 2").arg(progress::QuotedItemTable(QStringLiteral("c1"))));
  // The project is a root of the tree, as the bill imports make it.
  Exec(QStringLiteral("Update ProgreChildTree Set Parent = '0' Where GUIDC = 'c1P'"));
  const auto tree = calc::OpenProjectRows(QStringLiteral("Select * From ProgreChildTree Where IsDel >= 0 And GUIDB = :p "
                                                         "Order By SID"),
                                          {{QStringLiteral("p"), period.GUIDA}});
  progress::FillTreeSummary(*tree, 1, {SamplePeriodNode(period, 1), 2, 1}, QStringLiteral("c1"), 2);
  RecalcProgreTree(TCalcCond{}, QStringLiteral("c1"), 0);
}

// The page reopens on `shown` (the node shown last) with the first tree row of level `level` of
// the period focused (1 the project, 3 the first unit work).
inline void FocusSamplePeriod(const progress::TAddedPeriod& period, const QString& shown, int level) {
  TConfig config(QStringLiteral("TfmProgressPayment"));
  config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), shown);
  const QString unit = dmData()
                           .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreChildTree Where GUIDB = :p And "
                                                             "CJZLeve = :l Order By SID Limit 1"),
                                              {{QStringLiteral("p"), period.GUIDA}, {QStringLiteral("l"), level}})
                           .toString();
  config.WriteValue(QStringLiteral("qryChildTreeHTN-Focused"), period.GUIDA, unit);
}

}  // namespace progress_sample
