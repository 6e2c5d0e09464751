// The geometry pass over a template that was just read.
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

#include <algorithm>

namespace {

// The owner's text left for its last covered line: what the owner's line and the other covered
// lines do not already show.
int RestOfOwnerText(const TReportCell& last) {
  const TReportCell* owner = last.FOwnerCell;
  int rest = owner->FRequiredCellHeight - owner->OwnerLineHeight();
  for (const TReportCell* owned : owner->FCellsList)
    if (owned != &last) rest -= owned->OwnerLineHeight();
  return std::max(rest, 0);
}

void SetCellHeights(TReportCell& cell) {
  const int pads = report::Trunc(1.5 * cell.FFontExtHeight) + report::Trunc(0.5 * cell.FFontExtHeight);
  const int borders = cell.FTopLineWidth + cell.FBottomLineWidth;
  if (TReportCell* owner = cell.FOwnerCell) {
    cell.FRequiredCellHeight = cell.OneRowHeight();
    const bool last = !owner->FCellsList.isEmpty() && owner->FCellsList.last() == &cell;
    cell.FMinCellHeight = last ? RestOfOwnerText(cell) : cell.OneRowHeight();
    return;
  }
  int whole = 0;
  int oneRow = 0;
  cell.MeasureText(whole, oneRow);
  const int wholeHeight = whole + pads + borders;
  const int rowHeight = oneRow + pads + borders;
  if (!cell.FCellsList.isEmpty()) {
    cell.FRequiredCellHeight = wholeHeight;
    cell.FMinCellHeight = rowHeight;
  } else {
    cell.FMinCellHeight = wholeHeight;
    cell.FRequiredCellHeight = rowHeight;
  }
}

}  // namespace

void TReportControl::ReplaceReport() {
  if (FLineList.isEmpty()) return;
  int y = FLineList.first()->FLineTop;
  for (TReportLine* line : FLineList) {
    int left = FLeftMargin;
    for (TReportCell* cell : line->FCells) {
      cell->FCellLeft = left;
      left += cell->FCellWidth;
    }
    line->FMinHeight = 0;
    line->FRequestHeight = 0;
    for (TReportCell* cell : line->FCells) {
      SetCellHeights(*cell);
      line->FMinHeight = std::max(line->FMinHeight, cell->FMinCellHeight);
      const int wanted = cell->FCellsList.isEmpty() ? cell->FMinCellHeight : cell->FRequiredCellHeight;
      line->FRequestHeight = std::max(line->FRequestHeight, std::max(cell->FRequestMinHeight, wanted));
    }
    line->FLineTop = y;
    line->RowRect();
    y += line->LineHeight();
  }
  // An owner's block reaches over lines below its own, so its rectangle waits until they have
  // their new heights too.
  for (TReportLine* line : FLineList) {
    for (TReportCell* cell : line->FCells) {
      int bottom = line->FLineTop + line->LineHeight();
      for (const TReportCell* owned : cell->FCellsList) bottom += owned->OwnerLineHeight();
      cell->FCellRect = {cell->FCellLeft, line->FLineTop, cell->FCellLeft + cell->FCellWidth, bottom};
    }
  }
}
