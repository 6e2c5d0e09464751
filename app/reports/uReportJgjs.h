#pragma once
// The completion-settlement page's data: its selection trees for the chosen contract, its
// query-cache statements over the whole contract, the statement of each report family over the
// settlement tables, and the preparations of a full and a single run.
#include "app/reports/uReportTypes.h"

#include <QString>

namespace db {
class DataSet;
}
class TReportInfo;
class TReportRunHost;

// The unit-project tree (the settlement bill's nodes, or the labour adjustment's when the bill has
// none) with each node's partners in both trees (HTNGUIDA, RGFGUIDA), and the material-class tree.
void LoadJGJSSelection(const QString& contract);
bool PrepareJGJSBatch(TReportRunHost& host);
bool PrepareJGJSCurrent(TReportRunHost& host);

// The level (1 project, 2 single project, 3 unit project) a bill or labour report of kind 9 or 10
// is about, by its data-source key.
int JgjsReportLevel(const QString& key);
QString JgjsCacheStatement(FReportQueryDicType key, const QString& contract);

// The statement of each report family; each is also stored as the entry's statement (a unit bill
// report also reads the query cache through a filter on its unit and the contract).
QString JgjsNotesStatement(TReportInfo& entry, const QString& contract);
QString JgjsContractTableStatement(TReportInfo& entry, const QString& contract);
QString JgjsBillSummaryStatement(TReportInfo& entry, const QString& contract, const QString& dataId);
QString JgjsLabourSummaryStatement(TReportInfo& entry, const QString& contract, const QString& dataId);
QString JgjsUnitBillStatement(TReportInfo& entry, const QString& contract, const QString& unitGuidc,
                              const QString& htnGuida);
// The unit's labour rows (its labour node RGFGUIDA) of the bill items the unit (GUIDC) still has.
QString JgjsUnitLabourStatement(TReportInfo& entry, const QString& unitGuidc, const QString& rgfGuida);
// The class is the material tree's current row.
QString JgjsMaterialStatement(TReportInfo& entry, db::DataSet& materialTree);
QString JgjsOtherSummaryStatement(TReportInfo& entry, const QString& contract);
