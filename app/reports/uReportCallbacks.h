#pragma once
// The report centre's callbacks: the values of a report's cells from the report sheet and the
// system fields, the cell formats and merges of a detail line, and the run list handed to the
// Report library one template after another. They run on the main thread and read the report
// centre's state (ReportCentre()).
#include "report/engine/ReportCallbacks.h"
#include "report/library/Report.h"

#include <QString>

#include <array>

// The sheet columns of kind-1 references; the contract-summary layouts set them.
extern std::array<int, 13> ReportColumnMap;

// A resolved reference: its text, the row it was resolved for, and whether the data end there.
struct TValueRec {
  QString Value;
  int Row = 0;
  bool IsLast = false;
};

void ReportGetExpressValue(const char16_t* express, int row, char16_t* buffer, int progIndex, TCellInfo*& info);
// The value of an expression as ReportGetExpressValue writes it (flag, row, U+0001, value).
QString ReportExpressValueText(const QString& express, int row, TCellInfo* info);
// Mode 0 for joined and single references, 1 for arithmetic ones; empty: the sheet cell was empty
// (kinds 0 and 1, mode 0). info null: nothing attached is taken.
void ResolveReportField(bool& empty, const QString& ref, int row, int progIndex, TCellInfo* info, int mode,
                        TValueRec& rec);
QString ReportAutoNumber(const QString& spec, int row);
class TReportSheet;
bool GridRowIsBlank(const TReportSheet& sheet, int row);

void ReportBeforePrint(TLineStyle style, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>& lines,
                       QList<TCombineRequest>& combines, QList<TCellFormat>& formats);

// A run entry's template read into the centre's report control; false, after the reader's own
// message, when it is missing or cannot be read.
bool ReadRunTemplate(const QString& fileName);
// The run list's next entry, organised first (batch) or as it stands (single). A template that
// cannot be read ends the list.
void ReportNewReportBatch(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                          uint8_t* useBeforePrint, int32_t* startPageNum, int32_t* totalPageCount, char16_t** outFile,
                          QString* params);
void ReportNewReportSingle(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                           uint8_t* useBeforePrint, int32_t* startPageNum, int32_t* totalPageCount, char16_t** outFile,
                           QString* params);

// The report name, with the last two parts of a label path ("A\B\C" → "N【B‖C】").
QString ReportExportTitle(const QString& labelPath, const QString& reportName);
// One part of an output path: every character a file name must not hold replaced, the folder
// separators too, so that no part leads out of the folder chosen.
QString PlainFileName(QString text);
// The output file name of an entry: each part of the label and the name made a valid file name.
QString ReportOutputName(const QString& labelPath, const QString& reportName);
