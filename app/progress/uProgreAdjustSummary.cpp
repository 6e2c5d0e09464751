/*
 * Builds the statement and parameters that list a node's subtree with its posted money. Labour and
 * material rows keep their page and period in different columns, hence two statements.
 */
#include "app/progress/uProgreAdjustSummary.h"

namespace progress {

TAdjustSummaryStatement AdjustSummaryStatement(int kind, const TAdjustSummaryKeys& keys) {
  if (kind == 2) {
    db::Params params{{QStringLiteral("nav"), keys.Page}, {QStringLiteral("k"), keys.PeriodRow},
                      {QStringLiteral("d"), keys.DataID}};
    // Added only together with the MID condition below, so that the parameters match the text.
    if (keys.Project) params.push_back({QStringLiteral("p"), keys.Period});
    // The prefix test takes in the node itself: DataID 001 matches 001 and 001002, not 002. The
    // FYHZ conditions stand in the join, so nodes without posted money still appear, with a null
    // SDMoney.
    return {QStringLiteral("Select t.SID, t.GUIDA, t.GUIDB, t.GUIDC, t.GUIDD, t.Parent, t.DataID, t.Level, "
                           "t.CJZLeve, t.Code, t.Name, f.SDMoney From ProgreChildTree t Left Join FYHZ f On "
                           "f.GUIDA = t.GUIDA And f.IsType = 2 And f.IsDel >= 0 And f.GUIDB = :nav Where "
                           "t.IsDel >= 0 And t.GUIDB = :k And substr(t.DataID, 1, length(:d)) = :d%1 "
                           "Order By t.DataID")
                .arg(keys.Project ? QStringLiteral(" And t.MID = :p") : QString()),
            params};
  }
  // The page key is used twice, for the tree rows and for the money.
  return {QStringLiteral("Select t.SID, t.GUIDA, t.GUIDB, t.Parent, t.DataID, t.Level, t.Code, t.Name, f.SDMoney "
                         "From ProgreChildTree t Left Join FYHZ f On f.GUIDA = t.GUIDA And f.IsType = 5 And "
                         "f.IsDel >= 0 And f.GUIDC = :n Where t.IsDel >= 0 And t.GUIDE = :c And "
                         "t.Period = :p And t.GUIDC = :n And substr(t.DataID, 1, length(:d)) = :d Order By "
                         "t.DataID"),
          {{QStringLiteral("n"), keys.Page},
           {QStringLiteral("c"), keys.Contract},
           {QStringLiteral("p"), keys.Period},
           {QStringLiteral("d"), keys.DataID}}};
}

}  // namespace progress
