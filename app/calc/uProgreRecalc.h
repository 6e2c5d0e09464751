#pragma once
// Recalculation of the progress-payment periods: per contract and period up to five passes (the
// contract bill, the extra-contract rows, the labour and the material price adjustment, the fee
// summary), each recomputing one sheet from the project database and handing its totals to the
// fee-formula variables, so that the fee summary sees them. The callers hold the project
// transaction: a failed write or statement ends the recalculation with an exception and the
// caller's transaction rolls back.
#include "app/tools/uDefine.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <functional>

namespace db {
class DataSet;
}

// What the contract-bill pass did, for the gates of the passes after it. The flags are cleared
// once per call and only ever set, so they accumulate over the call's contracts and periods.
struct TProgreRecalcMarks {
  bool FBFXDone = false;
  bool CSXMDone = false;
  bool QTXMDone = false;
  bool GLJHZDone = false;
  bool FYHZDone = false;
  // Unit projects (GUIDB) whose bill rows were recalculated; one set per contract or period.
  QSet<QString> ChangedUnits;
};

// The unit projects of a period: unit GUIDA -> the pass context with TreeGUIDA/B/C of the unit.
using TProgreUnits = QMap<QString, TSelfData>;

// Advances the progress window by the given amount. The calculation cannot reach the window, so
// the shell hands in a callback that steps it (and so repaints it); empty: no window.
using TProgreProgress = std::function<void(int step)>;

// The open period of one contract (all contracts for an empty key). SheetMode chooses the passes:
// 0 and 1 the contract bill; 0 and 2 the extra-contract rows; 0, 1, 3 and 9 the labour adjustment;
// 0, 1, 4 and 9 the material adjustment; the fee summary always. LockAction 1 locks the declared,
// 2 the approved figures of the recalculated rows, 4 unlocks the declared ones.
void RecalcProgrePeriods(int sheetMode, TCalcCond cond, int lockAction, const QString& contractGUID,
                         const TProgreProgress& progress = {});
// Every open period of one contract (all for an empty key), in ascending order, all passes; a
// closed period is never recalculated, here or by any other pass.
void RecalcProgreTree(TCalcCond cond, const QString& contractGUID, int lockAction,
                      const TProgreProgress& progress = {});

// The passes, on the context of a period's sheet node (NavBarTreeGUIDA the sheet node,
// NavBarTreeGUIDB the period node, HTGUID the contract, Period).
void RecalcProgreContractSheet(TSelfData context, TCalcCond cond, int lockAction, TProgreRecalcMarks& marks);
void RecalcProgreHTW(TSelfData context, TCalcCond cond);
void RecalcProgreRGFTCSheet(TSelfData context, TCalcCond cond);
void RecalcProgreCLTCSheet(TSelfData context, TCalcCond cond);
void RecalcProgreFeeSummary(TSelfData context, TCalcCond cond);

// The steps of the contract-bill pass.
void RecalcProgreFBFX(TSelfData context, const TCalcCond& cond, int lockAction, TProgreRecalcMarks& marks);
void RecalcProgreCSXM(TSelfData context, const TCalcCond& cond, int lockAction, TProgreRecalcMarks& marks);
void RecalcProgreQTXM(TSelfData context, const TCalcCond& cond, const TProgreUnits& units, TProgreRecalcMarks& marks);
void RecalcProgreGLJHZ(TSelfData context, const TCalcCond& cond, const TProgreUnits& units, TProgreRecalcMarks& marks);
void RecalcProgreHTNFYHZ(TSelfData context, const TCalcCond& cond, const TProgreUnits& units, TProgreRecalcMarks& marks);

// The price adjustments: labour once per period, material once per material group node (the
// context's TreeGUIDA, with the covered period numbers in Old_NavBarTreeGUIDA).
void RecalcProgreRGFTC(TSelfData context, const TCalcCond& cond);
void RecalcProgreRGFTCFees(TSelfData context, const TProgreUnits& units, const TCalcCond& cond);
void RecalcProgreCLTC(TSelfData context, const TCalcCond& cond);
void RecalcProgreCLTCFees(TSelfData context, const TCalcCond& cond);

// The fee total ("合计") of the adjustment fee rows in view into the node's approved FYHZ money of
// the kind (2 labour, 5 material), rolled up its tree (the column that names the sheet node:
// GUIDB for labour, GUIDC for material). False, with nothing written, when there is no total row.
bool StoreAdjustFeeTotal(db::DataSet& fees, TSelfData context, int kind, const QString& sheetColumn);
