#pragma once
// Rows of the pages that both progress-payment windows (the ordinary one and the data-sheet view)
// show: the project notes of a contract (its parties in ProgreGCSM, the explanatory text in
// ProgreBZSM), the image progress text of a period (ProgreBZSM of the period's "形象进度编辑" node)
// and the in-contract summary of a project-tree node. Each window opens and writes them with its
// own query routines and writers.
#include "app/progress/uProgreSheets.h"
#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

// Opens a query with a statement and bound values; false when it could not.
using TOpenRows = std::function<bool(db::Query& query, const QString& sql, const db::Params& params)>;
// Writes the marked rows of a dataset; false when the write failed.
using TWriteRows = std::function<bool(db::DataSet& dataSet)>;

// The contract's notes node (ProgreTree, ProType 1, IsType 0), empty when it has none.
QString ProjectNotesNode(const QString& contract);
// The node's note row into `note`; without one a row is appended (stored with the next write).
void OpenProjectNoteRow(db::Query& note, const QString& notesNode, const QString& contract, const TOpenRows& open,
                        const QString& table = QStringLiteral("ProgreBZSM"));
// The parties as the page shows them: the row is made when there is none, else edited when a text
// changed, and written by `writeParties`; the note's cached updates are applied (the edited text as
// rich text, an untouched one byte for byte). False when a write failed.
bool WriteProjectNotes(db::DataSet& parties, db::DataSet& note, const QString& notesNode, const QString& contract,
                       const TProjectNotes& notes, const TWriteRows& writeParties);

// The period's image progress row into `row` (the period found by a navigation row of it): its texts,
// or, without a row, the period's name and dates, with a row appended for them on an open period.
TImageProgress OpenImageProgressRow(db::Query& row, const QString& contract, int period, const QString& navKey,
                                    bool closed, const TOpenRows& open, QString* node = nullptr);

// The node of the period's project tree (DataID, level, the period's key in GUIDB) with every node
// below it and the money rows (FYHZ kind 1) of the page row; names indented two blanks for each
// level below the node, in the rows only (they are never written).
void OpenInContractSummaryRows(db::Query& rows, const QString& page, const QString& periodKey, const QString& dataID,
                               int nodeLevel, const TOpenRows& open);

}  // namespace progress
