#pragma once
// Applying a labour stage template to the bill items of chosen unit projects: every labour row of
// those units on the template gets one stage row per live stage of the template, keyed by the
// labour row's GUIDA followed by the stage's SID, so that applying again keeps the shares and
// remarks typed into the rows.
#include "app/tools/uDefine.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace settlement {

struct TLabourStaging {
  QString contract;
  QString templateGUID, templateName;
  QStringList units;  // the labour-tree rows (kind 4) of the ticked unit projects
  int mode = 1;       // 1 "全部应用": every labour row of the units; 2 "替换应用": rows already on it
};

// The statements, in the caller's project transaction; database errors propagate.
void WriteLabourStages(const TLabourStaging& staging);

// The unit projects of the contract without a labour fee table, by their labour-tree row.
QStringList UnitsWithoutLabourFees(const QString& contract);

// The statements and the recalculation of the labour node (context: NavBarTreeGUIDA/B of the node,
// HTGUID the contract) in one project transaction; nothing is written for no unit. False with the
// error's text when it rolled back.
bool ApplyLabourStaging(const TLabourStaging& staging, const TSelfData& context, const TCalcCond& cond,
                        QString& error, const std::function<void(int)>& progress = {});

}  // namespace settlement
