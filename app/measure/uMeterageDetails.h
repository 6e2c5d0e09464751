#pragma once
// The detail lines (MeterageB Level 1) of an item in a stage: typed, inserted and deleted lines,
// formulas evaluated with the item's own quantities, and lines taken from detail-quantity rows. A
// line edited by hand no longer follows the row it came from. Statements run on the project
// connection; callers hold the project transaction where a change has several statements.
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace measure {

// Where the lines of the list go: the node, the project-tree node, the item, the stage and the
// item's stage row in it.
struct TDetailPlace {
  QString node, project, item, stage;
  qint64 stageRow = 0;
};

// The statement of the detail list: the stage row and the live lines of the item in the stage,
// parameters "item" and "stage".
QString DetailListSQL();

// A new line: inserted before the line with OrderIndex `before` (every row of the table from there
// on moves up by one) or appended after the largest OrderIndex. Its OrderIndex.
int InsertDetailLine(const TDetailPlace& place, bool insert, int before);
// The line is deleted and the detail-quantity row it came from is set free.
void DeleteDetailLine(qint64 line);

// A formula typed for a line: trimmed and evaluated with the quantities of the line's item. False
// with the evaluator's message (its ";" turned into line breaks) when it does not evaluate; then
// nothing is written. Otherwise JSS and the rounded result are stored.
bool SetLineFormula(qint64 line, const QString& typed, QString& message);
// Name, Units or JieG typed for a line: stored as typed.
void SetLineText(qint64 line, const QString& field, const QString& text);
// A line with a GUIDD loses it, and that detail-quantity row is set free. True when it had one.
bool UnlinkLine(qint64 line);

// A detail-quantity row as a line takes it: kind 0 or 1 a component row (GJName, GJGCL, GJUnit,
// GJLC), kind 2 a workbook row (Name, GCL, Unit, Address).
struct TQuantityRow {
  int kind = 0;
  QString guid, name, quantity, unit, address;
};
// The current row of a detail-quantity list; false for a kind other than 0, 1 and 2.
bool ReadQuantityRow(const db::DataSet& rows, int kind, TQuantityRow& row);
// A line for the row, unless the item already has a live line from it in the stage. True when one
// was added.
bool AddDetailFromQuantity(const TQuantityRow& row, const QString& fileKey, const TDetailPlace& place);
// The line taken from the row is deleted.
void RemoveDetailOfQuantity(const QString& quantityRow);

}  // namespace measure
