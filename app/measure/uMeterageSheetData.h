#pragma once
// What a bill sheet of measurement reads and writes: the items of a project-tree node in one sheet
// with one empty column per stage, the stage quantities and formulas of the whole sheet read in one
// statement, the display of quantities, the budget warnings, and the writes of a stage cell, a
// remark, a colour and the expand state. Statements run on the project connection; errors propagate.
#include <QHash>
#include <QString>
#include <QVariant>

namespace measure {

// The sheet's statement: the live items of the project-tree node in the sheet, in their order, with
// `stages` empty text columns named S1, S2, ... (parameters "qdtype" and "project").
QString SheetItemsSQL(int stages);
// The name of the stage column at a position (0-based).
QString StageFieldName(int position);

// The stage rows of a sheet with a quantity, by item SID and stage: their JieG and JSS.
struct TStageValues {
  QHash<QString, QString> values, formulas;
  static QString Key(qint64 itemSID, const QString& stage) { return QString::number(itemSID) + u'_' + stage; }
};
TStageValues LoadStageValues(int qdType, const QString& project);

// A quantity as a sheet shows it: empty when it is no number or 0, the integer when whole, else the
// stored text. Read at double precision.
QString QuantityDisplay(const QString& text);

// The warning an item's total raises: 1 over the budget quantity (a missing one counts as 0), 2 over
// a bid-clearing quantity other than 0, 0 none (also when SumGCL is no number).
int SumWarning(const QVariant& sumGCL, const QVariant& ysgcl, const QVariant& qbgcl);
QString SumWarningHint(int warning);

// A formula typed into a stage cell (manual mode): in its normal form, evaluated with the item's
// quantities (0 when empty) and, unless it equals the present formula in any letter case, stored in
// the item's stage row with its rounded value and the item re-summed, in one project transaction.
// False with the evaluator's message (";" made line breaks) when it does not evaluate, or with the
// error when the write failed (rolled back).
enum class TCellWrite { Unchanged, Written, Refused, Failed };
TCellWrite SetStageFormula(const QString& item, const QString& stage, const QString& typed, const QString& present,
                           const QVariant& ysgcl, const QVariant& qbgcl, int inputMode, QString& message);
// A formula confirmed in the editor: stored as typed with its value, unless it equals the present
// one without blanks in any letter case.
TCellWrite StoreStageFormula(const QString& item, const QString& stage, const QString& accepted, double value,
                             const QString& present, int inputMode, QString& message);

void StoreRemarks(qint64 itemSID, const QString& text);
void StoreRowColour(qint64 itemSID, const QString& colour);
void StoreExpanded(qint64 itemSID, bool expanded);
// Every row of the project-tree node above level n + 1 expanded, the others collapsed.
void StoreExpandedToLevel(const QString& project, int level);

}  // namespace measure
