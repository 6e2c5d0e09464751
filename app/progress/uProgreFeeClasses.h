#pragma once
// Payment rates by fee class: the items of a fee kind (unit works, outside-contract rows, material
// classes) assigned to the contract's classes of that kind in ProgreFYHZToDWGC, the classes
// themselves in CustomFYClass, and the class rows under an output row of sheet A of the period fee
// summary, each taking the output of its class's items.
#include <QString>

class TfmBaseForm;
namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

class TPeriodFeeSummary;

inline const QString kClassNone = QStringLiteral("---设置为空---");
inline const QString kClassEdit = QStringLiteral("---分类设置---");

// The fee kind of an output row of sheet A (IsType 11 → 0, 12 → 1, 132 → 2, 131 → 3), -1 for others.
int FeeKindOfRow(int isType);

// The items of the kind for the contract's period, each with its assignment (a left join), its
// output and its class's name; every row marked so that the next write stores it (rows without an
// assignment as new ones).
void OpenFeeClassItems(TfmBaseForm& form, db::Query& items, int kind, const QString& contract, int period);
// The live class names of the contract's kind, in their order.
QStringList FeeClassNames(int kind, const QString& contract);
// A choice of the class combo on the current item row: "---设置为空---" clears the class, a class
// name sets it (an unknown name changes nothing). False for "---分类设置---", which the caller
// handles.
bool ChooseFeeClass(db::DataSet& items, const QString& choice, int kind, const QString& contract);
// Writes the assignments, lists each class's items in its ZFGroupID and stores every item's output
// of the period in BQCZ, the last in one project transaction. False when a write failed (shown).
bool SaveFeeClassAssignment(TfmBaseForm& form, db::Query& items, int kind, const QString& contract, int period);

// The class list of the editor: the contract's live classes of the kind.
void OpenFeeClassList(TfmBaseForm& form, db::Query& classes, int kind, const QString& contract);
void AddFeeClass(db::Query& classes, int kind, const QString& contract, int period);
void DeleteFeeClass(db::Query& classes);
// Writes the list; the items of a deleted class lose it in every period, its class rows of the
// period are deleted. False when a write failed (shown).
bool SaveFeeClassList(TfmBaseForm& form, db::Query& classes, int kind, const QString& contract, int period);

// The class rows under the current output row of sheet A, made or brought back for every class of
// the kind.
void SyncFeeClassRows(TPeriodFeeSummary& fees, int kind);
// One class row under the current output row of sheet A (the class's name, ZFGroupID and SID; code
// the row's own followed by the next free number, rate 100), sheet A written and read again and the
// output row current again.
void AddFeeClassRow(TPeriodFeeSummary& fees, const QString& name, const QString& groupID, int classID);
// The payment-rate dialog confirmed a mode for the current output row of sheet A: 1 rates by class
// (while the kind has a live class; else one rate), 0 one rate, the class rows hidden.
void ApplyRateMode(TPeriodFeeSummary& fees, int mode, int kind);
// The output of a class: the sum of BQCZ of the assignments its ZFGroupID lists.
double SumClassOutput(const QString& groupID);

}  // namespace progress
