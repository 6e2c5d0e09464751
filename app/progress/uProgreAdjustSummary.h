#pragma once
// The overview ("汇总") of a node of the labour or material adjustment tree: the node and every
// node below it with the adjustment money posted for each. The window's pages and the data-sheet
// frames read it through the same statement.
#include "platform/db/Connection.h"

#include <QString>

namespace db {
class Query;
}

namespace progress {

struct TAdjustSummaryKeys {
  QString Page;       // the period's adjustment page node (FYHZ GUIDB for labour, GUIDC for material)
  QString PeriodRow;  // labour: the period's tree row (ProgreChildTree GUIDB)
  QString Contract;   // material: the contract (ProgreChildTree GUIDE)
  QString DataID;     // the chosen node's
  int Period = 0;
  bool Project = false;  // labour: a project node, whose rows are those of the period (MID)
};

struct TAdjustSummaryStatement {
  QString Sql;
  db::Params Params;
};

// kind 2 labour, 5 material; rows in DataID order. The names are indented by IndentSummaryNames
// (uProgreAdjustShared.h).
TAdjustSummaryStatement AdjustSummaryStatement(int kind, const TAdjustSummaryKeys& keys);

}  // namespace progress
