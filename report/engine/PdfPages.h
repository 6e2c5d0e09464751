#pragma once
// Built pages of a report control drawn into a PDF document through Sheetpress, without a
// window: the export window only drives these.
#include <functional>

namespace sheetpress { struct PdfDocument; }
class TReportControl;
class TReportCell;

namespace report {

// Draws every built line of control as pages of doc. index is the template's number in the run
// (from 1; later templates start a new page unless no earlier one drew a page: docHasPages
// false), runCount the templates handed to the engine so far (the top-level outline's number);
// lineDone is called after each line.
void WriteReportPages(sheetpress::PdfDocument* doc, TReportControl& control, int index, int runCount,
                      const std::function<void()>& lineDone = {}, bool docHasPages = true);

// One built cell: background, borders, diagonals and text, in model pixels.
void DrawCell(sheetpress::PdfDocument* doc, TReportControl& control, const TReportCell& cell);

}  // namespace report
