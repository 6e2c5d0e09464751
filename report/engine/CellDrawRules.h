#pragma once
// What screen, printer and PDF drawing agree on for a built cell: which piece of a merged cell
// draws on a page, whose text, borders and flags it draws, and the borders forced on each page's
// run of detail lines.
#include "report/engine/ReportCell.h"

class TReportControl;

namespace report {

// The cell whose text, alignment and border flags a piece draws: its owner, else itself.
const TReportCell& DrawingSource(const TReportCell& cell);

// A merged cell draws once per page: an owned piece only when the piece before it (for the first,
// the owner) lies on another page.
bool DrawsOnPage(const TReportCell& cell);

struct ForcedBorders {
  bool top = false;
  bool bottom = false;
};

// A detail line with its lines allowed closes its page's run of detail lines at top and bottom.
ForcedBorders ForcedDetailBorders(const TReportControl& control, const TReportLine& line);

}  // namespace report
