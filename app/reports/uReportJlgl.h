#pragma once
// The measurement page's data: the classification and detail lists of a contract, the unit-project
// tree and the stage list of a classification, the template variant for the number of ticked
// stages, the page's query-cache statement, and the statement and stage details of each report and
// unit project.
#include "app/reports/uReportCentre.h"

#include <QString>

class TReportRunHost;
namespace db {
class DataSet;
}

// Frees every entry of a box and empties it.
void ClearComboObjects(TEntryCombo<TJLGL_GCLManage>& box);
// The classifications of a contract; the details of a classification.
void LoadJLGLClasses(TEntryCombo<TJLGL_GCLManage>& box, const QString& contract);
void LoadJLGLClassDetails(TEntryCombo<TJLGL_GCLManage>& box, const QString& classification);
// The unit-project tree and the stage list of a classification or detail, nothing ticked.
void LoadJLGLSelection(const QString& key);

// The report list holding the template of a family for the ticked stages: the page's list on its
// focused row without ticked stages, else the variant list on the variant of that many stages;
// nothing (after a warning) when there is no such variant. With select, that row becomes the
// current report.
db::DataSet* AtJDFindReportBasicInfo(const QString& key, bool select);
// The statement, cache key and filter and stage details of one report for one unit project.
void PrepareJLGLUnitData(TReportInfo& entry, const QString& scopeKey, QString& statement, const QString& unitGuid);
bool PrepareJLGLBatch(TReportRunHost& host);
bool PrepareJLGLCurrent(TReportRunHost& host);

QString JlglCacheStatement(const QString& scopeKey);
