/*
 * Copies lines in two passes: the first creates the lines with their cells, the second links each
 * copied cell to the copies of its owner and owned cells. The links have to wait for the first
 * pass because a merge can reach into a later line. The copies are joined to dest at the end, and
 * whoever holds that list has to place or free them.
 */
#include "report/engine/LineCloning.h"

#include "report/engine/ReportCell.h"

namespace report {

void CloneLines(TReportControl* control, const QList<TReportLine*>& source, QList<TReportLine*>& dest,
                bool byRowIndex, bool withText) {
  QList<TReportLine*> copies;
  for (int i = 0; i < source.size(); ++i) {
    const TReportLine* from = source[i];
    auto* line = new TReportLine;
    line->FReportControl = control;
    line->FLineStyle = from->FLineStyle;
    line->FMinHeight = from->FMinHeight;
    line->FDragHeight = from->FDragHeight;
    line->FRowIndex = i;
    for (const TReportCell* c : from->FCells) {
      auto* cell = new TReportCell;
      line->AppendCell(cell);
      cell->CopyFrame(*c);
      cell->FBackImage.CopyFrom(c->FBackImage);
      cell->FMinCellHeight = withText ? c->FMinCellHeight : c->FDragCellHeight;
      cell->FRequiredCellHeight = c->FRequiredCellHeight;
      cell->FCellValue = c->FCellValue;
      if (withText) cell->FCellText = c->FCellText;
      cell->FFontExtHeight = c->FFontExtHeight;
      cell->FFontSize = c->FFontSize;
      cell->FFirstChar = 0;
      // A last row of -1 sets no end: the copy shows its text from row 0 on.
      cell->FLastChar = -1;
    }
    copies.append(line);
  }
  const int base = source.isEmpty() ? 0 : source.first()->FIndex;
  auto copyOf = [&](const TReportCell* sourceCell) -> TReportCell* {
    const TReportLine* line = sourceCell ? sourceCell->FOwnerLine : nullptr;
    if (!line) return nullptr;
    const int at = byRowIndex ? line->FRowIndex : line->FIndex - base;
    if (at < 0 || at >= copies.size()) return nullptr;
    const int index = int(line->FCells.indexOf(const_cast<TReportCell*>(sourceCell)));
    if (index < 0 || index >= copies[at]->FCells.size()) return nullptr;
    return copies[at]->FCells[index];
  };
  for (int i = 0; i < source.size(); ++i)
    for (int k = 0; k < source[i]->FCells.size(); ++k) {
      const TReportCell* from = source[i]->FCells[k];
      TReportCell* cell = copies[i]->FCells[k];
      cell->FOwnerCell = copyOf(from->FOwnerCell);
      for (const TReportCell* owned : from->FCellsList)
        if (TReportCell* copy = copyOf(owned)) cell->FCellsList.append(copy);
    }
  dest += copies;
}

}  // namespace report
