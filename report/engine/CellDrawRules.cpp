/*
 * Answers, for a built cell or line, which piece of a merged block draws on a page and where a
 * page's run of detail lines needs closing borders. Nothing here changes the report: pages are
 * read through each cell's owner line, and a line's neighbours through the control's built list.
 */
#include "report/engine/CellDrawRules.h"

#include "report/engine/ReportControl.h"

namespace report {

const TReportCell& DrawingSource(const TReportCell& cell) { return cell.FOwnerCell ? *cell.FOwnerCell : cell; }

namespace {
int PageOf(const TReportCell& cell) { return cell.FOwnerLine ? cell.FOwnerLine->FPageIndex : -1; }
}  // namespace

bool DrawsOnPage(const TReportCell& cell) {
  const TReportCell* owner = cell.FOwnerCell;
  if (!owner) return true;
  const int at = int(owner->FCellsList.indexOf(const_cast<TReportCell*>(&cell)));
  const TReportCell& before = at > 0 ? *owner->FCellsList[at - 1] : *owner;
  return PageOf(before) != PageOf(cell);
}

ForcedBorders ForcedDetailBorders(const TReportControl& control, const TReportLine& line) {
  ForcedBorders forced;
  if (line.FLineStyle != lsDetail || !line.FAllowLine) return forced;
  const QList<TReportLine*>& lines = control.FLineList;
  // A built line's FIndex is its place in the list; the search is for lines moved since.
  int at = line.FIndex;
  if (at < 0 || at >= lines.size() || lines[at] != &line) at = int(lines.indexOf(const_cast<TReportLine*>(&line)));
  if (at < 0) return forced;
  // Either end of the list, a line of another style and a detail line of another page all end the
  // run, so a detail line alone on its page gets both borders.
  auto closes = [&](int neighbour) {
    if (neighbour < 0 || neighbour >= lines.size()) return true;
    const TReportLine* other = lines[neighbour];
    return other->FLineStyle != lsDetail || other->FPageIndex != line.FPageIndex;
  };
  forced.top = closes(at - 1);
  forced.bottom = closes(at + 1);
  return forced;
}

}  // namespace report
