#pragma once
// The report run: preview (1), print (2), workbook export (3) or PDF export (4) of the ticked
// reports of the active page or of its focused one. The run checks the page's selection, builds
// the query cache, lets the page's preparation fill the run list, binds the Report library for
// this one operation and hands it the callbacks and the list.
#include "app/reports/uReportJdzf.h"
#include "app/reports/uReportJgjs.h"
#include "app/reports/uReportJlgl.h"
#include "app/reports/uReportTypes.h"

#include <QString>

#include <functional>
#include <map>

namespace db {
class DataSet;
}
class TReportInfo;

// What the run needs of the report centre window.
class TReportRunHost {
 public:
  virtual ~TReportRunHost() = default;
  // The whole window off for the run, on again afterwards.
  virtual void SetRunEnabled(bool enabled) = 0;
  // A selection control by its name ("CbbSelFWHT_JGJS", "CbbPool_SelType" ...) takes the focus.
  virtual void FocusSelection(const QString& controlName) = 0;
};

void ReportDoPrint(TReportRunHost& host, int operation, bool all);
void ReportOperation_Bacth(TReportRunHost& host, int operation);
void ReportOperation_Less(TReportRunHost& host, int operation);

// The selection checks of the run's table; each stops at its first failure with its message.
bool CheckJDZFSelection(TReportRunHost& host, bool all);
bool CheckJGJSBatch(TReportRunHost& host);
bool CheckJGJSCurrent(TReportRunHost& host);
bool CheckJLGLBatch(TReportRunHost& host);
bool CheckJLGLCurrent(TReportRunHost& host);
bool CheckPoolBatch(TReportRunHost& host);

// The page preparations.
bool PreparePoolBatch(TReportRunHost& host);
bool PreparePoolCurrent(TReportRunHost& host);

// The ledger statement of a type (0 contract, 1 money, 2 correspondence, 3 all) over the report's
// table; stored as the entry's statement. A table the project lacks gives no statement.
QString PoolStatement(TReportInfo& entry, int typeIndex, bool showSon);

// The query cache of the active module for a scope: a query per entry with its SQL between two
// comment lines, stored under its key (the query it replaces freed) and read at its first use.
void BuildReportQueryCache(const QString& scopeKey);
// The statements of the cache entries by key, from the scope key; the data builders register them.
using TCacheStatement = std::function<QString(const QString& scopeKey)>;
std::map<FReportQueryDicType, TCacheStatement>& ReportCacheStatements();

// A new run-list entry: a copy of source (without one, of the list's focused row) with the label,
// the statement and a snapshot of the system fields.
void AddRunEntry(const db::DataSet& rows, const QString& label, const TReportInfo* source, const QString& statement);
// The run list becomes the focused report alone, and the current-report entry that report.
void SelectCurrentReport(const db::DataSet& rows);
