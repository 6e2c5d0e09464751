// The designer's merging and splitting of cells.
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

#include <QRegion>
#include <algorithm>

namespace {

// Right and Bottom lie just outside the cell, while QRect takes a width and a height: 10 to 50
// becomes a width of 40.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

}  // namespace

// The cells must share one line style and together fill one rectangle. Two cells side by side with
// equal top and bottom join into one; a gap or an L shape leaves more than one rectangle, and
// overlapping parts cancel out under xor.
bool TReportControl::CanCombine() const {
  if (FSelectCells.size() < 2) return false;
  const TReportLine* first = FSelectCells.first()->FOwnerLine;
  QRegion covered;
  for (const TReportCell* cell : FSelectCells) {
    if (!cell->FOwnerLine || !first || cell->FOwnerLine->FLineStyle != first->FLineStyle) return false;
    covered = covered.xored(ToQRect(cell->FCellRect));
  }
  return covered.rectCount() == 1;
}

// Merges in two steps: in each line the selected cells become one wider cell, then the first
// line's cell takes those of the other lines as owned cells.
void TReportControl::CombineCell() {
  if (FSelectCells.size() < 2) return;
  // The loop runs over a copy because it appends to FSelectCells. Adding the owned cells brings
  // the whole of an existing merge into the new one.
  for (TReportCell* cell : QList<TReportCell*>(FSelectCells))
    for (TReportCell* owned : cell->FCellsList)
      if (!FSelectCells.contains(owned)) FSelectCells.append(owned);

  // The lines that hold selected cells, in line order, each with its selected cells in cell order.
  QList<TReportLine*> lines;
  for (TReportLine* line : FLineList)
    for (TReportCell* cell : line->FCells)
      if (FSelectCells.contains(cell)) {
        lines.append(line);
        break;
      }
  if (lines.isEmpty()) return;
  auto selectedIn = [this](TReportLine* line) {
    QList<TReportCell*> cells;
    for (TReportCell* cell : line->FCells)
      if (FSelectCells.contains(cell)) cells.append(cell);
    return cells;
  };
  // Each line's selection must have the same left and right edge as the first line's. With 100 to
  // 300 above and 100 to 250 below, the method returns before any cell is changed.
  int left = 0, right = 0;
  for (int i = 0; i < lines.size(); ++i) {
    int lineLeft = INT_MAX, lineRight = INT_MIN;
    for (const TReportCell* cell : selectedIn(lines[i])) {
      lineLeft = std::min(lineLeft, cell->FCellLeft);
      lineRight = std::max(lineRight, cell->FCellRect.Right);
    }
    if (i == 0) {
      left = lineLeft;
      right = lineRight;
    } else if (lineLeft != left || lineRight != right) {
      return;
    }
  }

  QList<TReportCell*> kept;
  for (TReportLine* line : lines) {
    const QList<TReportCell*> cells = selectedIn(line);
    TReportCell* keep = cells.first();
    int width = keep->FCellWidth;
    // Texts are joined with line breaks and empty ones skipped: "A", "" and "B" give A and B on
    // two lines.
    QString text = keep->FCellText;
    for (int i = 1; i < cells.size(); ++i) {
      TReportCell* gone = cells[i];
      width += gone->FCellWidth;
      if (!gone->FCellText.isEmpty())
        text = text.isEmpty() ? gone->FCellText : text + QStringLiteral("\r\n") + gone->FCellText;
      // The selection must let go of the cell before DeleteCell frees it.
      RemoveSelectedCell(gone);
      // A freed cell leaves no merge pointing at it.
      if (gone->FOwnerCell) gone->FOwnerCell->RemoveOwnedCell(gone);
      gone->RemoveAllOwnedCell();
      line->DeleteCell(gone);
    }
    keep->FCellText = text;
    keep->SetCellWidth(width);
    kept.append(keep);
  }
  TReportCell* owner = kept.first();
  for (int i = 1; i < kept.size(); ++i) {
    // A cell has one owner at a time, so it leaves another merge before it joins this one.
    if (kept[i]->FOwnerCell && kept[i]->FOwnerCell != owner) kept[i]->FOwnerCell->RemoveOwnedCell(kept[i]);
    owner->AddOwnedCell(kept[i], nullptr, true);
  }
  for (TReportCell* cell : kept) InvalidateRect(cell->FCellRect, false);
  RemoveAllSelectedCell();
  AddSelectedCell(owner);
  UpdateLines();
  if (OnCellSelected) OnCellSelected(this, FSelectCells);
}

bool TReportControl::CanSplit() const {
  return FSelectCells.size() == 1 && !FSelectCells.first()->FCellsList.isEmpty();
}

// Undoes only the downward part of a merge. Cells that CombineCell joined within a line were
// deleted and do not come back.
void TReportControl::SplitCell() {
  if (!CanSplit()) return;
  TReportCell* cell = FSelectCells.first();
  // The areas are marked first, while the list of owned cells still exists.
  for (TReportCell* owned : cell->FCellsList) InvalidateRect(owned->FCellRect, false);
  cell->RemoveAllOwnedCell();
  UpdateLines();
  if (OnCellSelected) OnCellSelected(this, FSelectCells);
}

void TReportControl::VSplitCell(int number) {
  // Fewer than one part asks for nothing.
  if (FSelectCells.size() != 1 || number < 1) return;
  TReportCell* cell = FSelectCells.first();
  TReportLine* line = cell->FOwnerLine;
  if (!line) return;
  InvalidateRect(cell->FCellRect, false);
  const int w = cell->FCellRect.Right - cell->FCellRect.Left;
  // Limits the parts to about 12 pixels each: a width of 100 allows 8, however many are asked for.
  const int n = std::min(number, report::Trunc(w / 12.0 + 0.5));
  if (n < 2) return;
  const int p = report::Trunc(double(w) / n + 0.5);
  cell->SetCellWidth(p);
  const QList<TReportCell*> owned = cell->FCellsList;
  for (TReportCell* c : owned) c->SetCellWidth(p);
  for (int part = 2; part <= n; ++part) {
    auto* copy = new TReportCell;
    // Each part goes directly after the original cell and pushes earlier parts to the right. The
    // last one, which takes the rounding remainder, therefore stands second: 100 in three parts
    // gives 33, 34, 33. The lines below insert in the same order, so the columns match.
    line->InsertCell(int(line->FCells.indexOf(cell)) + 1, copy);
    copy->CopyCell(*cell, false);
    copy->SetCellWidth(part == n ? w - p * (n - 1) : p);
    for (TReportCell* below : owned) {
      TReportLine* belowLine = below->FOwnerLine;
      if (!belowLine) continue;
      auto* lowerCopy = new TReportCell;
      belowLine->InsertCell(int(belowLine->FCells.indexOf(below)) + 1, lowerCopy);
      lowerCopy->CopyCell(*copy, false);
      copy->AddOwnedCell(lowerCopy, nullptr, true);
    }
  }
  UpdateLines();
}

// Like Combine, but works on the list passed in, with its last line as the reference, and
// repaginates nothing.
void TReportControl::CombineTotal(int firstCell, int lastCell, int rowCount, int valueMode,
                                  QList<TReportLine*>& totalLines) {
  if (totalLines.isEmpty()) return;
  CombineInList(firstCell, lastCell, rowCount, this, totalLines.last(), totalLines, valueMode, true);
}
