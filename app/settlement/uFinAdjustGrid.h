#pragma once
// What the two adjustment sheets of the settlement's data-sheet view show beside their rows: the
// figures as rate texts (blank zeros, percentages), a column showing another field's figure, and
// the sheet columns its table lacks (shown, never written).
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}
class TfmProSheetFrame;

namespace settlement {

// FormatRateText of the kind for the columns of the fields.
void ShowFigureTexts(TfmProSheetFrame& frame, const QStringList& fields, int kind);
// The column of the field shows the figure of another field of its row (blank when zero, and on
// stage rows).
void ShowFigureOf(TfmProSheetFrame& frame, const char* field, const char* shown);
// The columns of the fields carry texts (written as texts, shown left-aligned).
void TextColumns(TfmProSheetFrame& frame, const QStringList& fields);
// The fields of the dataset that the table has no column for.
QStringList ColumnsNotIn(const db::DataSet& sheet, const QString& table);

}  // namespace settlement
