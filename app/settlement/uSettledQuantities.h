#pragma once
// Settled quantities brought in by the quantity wizards: the settlement rows they fill, the
// relations bound to them, the lists of periods and stages they offer, and the write-back of the
// matched quantities into the settlement tables with the recalculation that follows.
#include "app/import/uQuantityImport.h"
#include "app/tools/uDefine.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace settlement {

// The bill items that receive quantities: itemised works, and unit-price measures.
void OpenImportTargets(db::Query& items, db::Query& measures, const QString& contract);
// The settlement's unit-project tree (qryChildTreeA) as a wizard sees it.
void BindUnitRelation(TGCSRelation& relation, db::DataSet& tree);
// The contract bill tree (CJZTree) as the progress-payment wizard sees it.
void BindContractTree(TGCSRelation& relation, db::DataSet& tree);
// A target as a wizard sees it: tree by DataID/Parent or by GUIDC/GUIDD, quantity JSGCL, kind
// ProID, unit project GUIDB.
void BindTargetRelation(TQDRelation& relation, db::DataSet& target, bool byDataID);

// The contract's progress-payment periods as GUIDA=name lines in their order, the last one chosen.
QStringList ProgressPeriods(const QString& contract, QString& chosen);
// The contract's measurement node and its stages as GUIDA=name lines; the node's default stage,
// else the first, chosen. Empty without a node or stages.
QStringList MeasurementStages(const QString& contract, QString& node, QString& chosen);

// How a write-back ended.
enum class TWriteBackOutcome { Unchanged, Written, Refused, Failed };

// What the write-back asks of the settlement's row rules, on the current row of the set it reads.
struct TWriteBackRules {
  // The row as a settled-quantity edit recomputes it, in memory; measures: a unit-price measure.
  std::function<void(db::DataSet& rows, bool measures)> Recalc;
  // The beyond-risk confirmation of the row; false refuses. decision is kept over the run.
  std::function<bool(db::DataSet& rows, bool measures, int& decision)> Confirm;
  // The contract's settlement recomputed from the stamped rows (cond carries mode and stamp).
  std::function<void(TCalcCond& cond, const QString& contract)> Recalculate;
  // One step of the progress window.
  std::function<void()> Step;
};

struct TWriteBackResult {
  TWriteBackOutcome outcome = TWriteBackOutcome::Unchanged;
  int written = 0;
  QString error;
};

// The result rows (GUIDA the settlement row, GCL the quantity) into the contract's settlement rows,
// all in one project transaction, committed only when rows were written: a row whose quantity is
// already stored is passed by; with keepExisting 1 a row that has a positive quantity keeps it.
// Only JSGCL, FXWPriceTag, FXWZHDJ (the within-risk price for tag 0) and UpdateA (the condition's
// stamp) are written; the recalculation then reads the stamped rows.
TWriteBackResult WriteBackSettledQuantities(db::DataSet& items, db::DataSet* measures, int keepExisting,
                                            const QString& contract, TCalcCond& cond, const TWriteBackRules& rules);
// The steps of the progress window of a write-back: 12, the result rows and half of them.
int WriteBackSteps(int itemRows, int measureRows);
int WriteBackHalfCount(int itemRows, int measureRows);

}  // namespace settlement
