#pragma once
// The cells of the special sheet layouts: each written cell carries its alignment, span and lines
// (a TCellInfo), which the value callback hands to the engine.
#include "report/engine/ReportCallbacks.h"

#include <QString>
#include <QStringList>

class TReportSheet;
class TfmShowProgress;
namespace db {
class DataSet;
}

// Writes the cell (col, row) with its settings; the sheet grows to the row. A line argument of -1
// draws that line, any other value leaves it out. A cell written again frees its old settings.
void PutSheetCell(int horzAlign, int firstCellIndex, int lastCellIndex, int leftLine, int rightLine, int rowIndex,
                  int rowCount, int col, int row, const QString& text, TReportSheet& sheet,
                  TPrintParameters parameter = 0, int lfWeight = -1, int lfHeight = -1, int bottomLine = -1,
                  int topLine = -1, int vertAlign = -1, int topLineWidth = -1, int leftLineWidth = -1,
                  int bottomLineWidth = -1, int rightLineWidth = -1);

// The shortest general text of a number other than 0; empty for 0 and for what is no number.
QString NonZeroNumberText(const QString& text);

// The measure summary of a contract: "一、项目措施费", the block of items and "二、规费".
void OrganizeMeasureSummary(db::DataSet& data, TReportSheet& sheet);
// The payment certificate: sections A, B and C with their titles, headers and rows.
void OrganizeCertificate(db::DataSet& data, const QStringList& keys, TReportSheet& sheet, TfmShowProgress* progress);
// The rows of one section from the row after its header; row ends on the row after the last.
void PutCertificateSection(db::DataSet& data, int section, int mode, int& row, TReportSheet& sheet,
                           TfmShowProgress* progress);
