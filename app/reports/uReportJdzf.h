#pragma once
// The progress-payment page's data: its two selection trees for the chosen period, its query-cache
// statements over the whole contract, and the preparation of a run, which hands each report to the
// dataset builders of TReportModule_Jdzf.
#include "app/reports/uReportTypes.h"

#include <QString>

class TReportRunHost;

// The unit-project and material-class trees of the chosen period, all nodes unticked and the trees
// expanded; choosing the same period again keeps them (and their ticks). No period: both closed.
void LoadJDZFSelection();
// The preparation of a full (all) or single run: the check, the query cache of the confirmed
// contract (full run), a new run list filled report by report in kind order. The report list and
// the two trees get their filters and focus back on every path.
bool PrepareJDZFReports(TReportRunHost& host, bool all);

// The cache statement of a key (DicJDZF_FBFX, DicJDZF_DJCS, DicJDZF_ZJCS) for a contract, between
// its comment lines; empty when the contract has no bill items table.
QString JdzfCacheStatement(FReportQueryDicType key, const QString& contract);
// The statement of the contract's bills of one kind (DicJDZF_FBFX bill items, DicJDZF_DJCS
// unit-price measures, DicJDZF_ZJCS total-price measures) under a condition on the alias A; a
// whole contract for the cache and one unit project read the same columns. Only rows whose bill
// row (B) exists are read.
QString JdzfBillStatement(FReportQueryDicType key, const QString& billItemTable, const QString& where);
