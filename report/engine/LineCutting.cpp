// Cutting a line's merged cells at the page end: the rows shown on this page and the rows that
// go on in the block's last owned cell.
#include "report/engine/LinePlacement.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

namespace {

struct Pads {
  int top, bottom, borders;
  int Total() const { return top + bottom + borders; }
};

Pads PadsOf(const TReportCell* cell) {
  const int g = cell->FFontExtHeight;
  return {report::Trunc(1.5 * g), report::Trunc(0.5 * g), cell->FTopLineWidth + cell->FBottomLineWidth};
}

// The owner's text rows from firstRow that fit into available pixels.
struct RowFit {
  int rows = 0;        // all rows of the text
  int shown = 0;       // rows shown here
  int shownHeight = 0;
  int leftHeight = 0;  // height of the rows after the shown ones
  int charHeight = 0;
  bool all = false;
};

RowFit FitRows(TReportControl* control, const TReportCell* owner, int firstRow, int available) {
  RowFit fit;
  QString text = owner->FCellText;
  if (text.isEmpty() || text.contains(QStringLiteral("@/"))) text = QStringLiteral("汉");
  TextRecUse use(control->FTextRec);
  TTextRec& layout = control->FTextRec;
  layout.SetTextValue(text, owner->FCellWidth - 2 * owner->FFontExtHeight, owner->FLogFont);
  fit.rows = layout.GetLineCount();
  fit.charHeight = layout.GetCharHeight();
  const int remaining = std::max(0, fit.rows - firstRow);
  const int remainingHeight = remaining > 0 ? layout.GetRowsHeight(remaining) : 0;
  if (remainingHeight <= available) {
    fit.all = true;
    fit.shown = remaining;
    fit.shownHeight = remainingHeight;
    return fit;
  }
  fit.shown = std::min(remaining, layout.GetRowCount(available));
  fit.shownHeight = fit.shown > 0 ? layout.GetRowsHeight(fit.shown) : 0;
  fit.leftHeight = fit.shown > 0 ? layout.GetRowsHeight(remaining - fit.shown) : remainingHeight;
  return fit;
}

// The last owned cell takes the rows left over below the owned lines between from and it.
void SizeLastOwned(TReportCell* owner, int from, int leftHeight, int charHeight) {
  TReportCell* last = owner->FCellsList.last();
  const Pads p = PadsOf(owner);
  int lines = 0;
  for (int k = from; k < owner->FCellsList.size() - 1; ++k)
    if (owner->FCellsList[k]->FOwnerLine) lines += owner->FCellsList[k]->FOwnerLine->LineHeight();
  const int room = lines + charHeight + p.Total();
  const int need = leftHeight + p.Total();
  last->FMinCellHeight = (room < need ? need - room : 0) + charHeight + p.Total();
  if (last->FOwnerLine) last->FOwnerLine->CalcLineHeight();
}

// The piece of the cell's merged block that draws the block on the cell's page: the owner on its
// own page, else the block's first piece there. None for a cell outside any block.
TReportCell* BlockTopOnPage(TReportCell* cell) {
  if (!cell->FOwnerCell) return cell->FCellsList.isEmpty() ? nullptr : cell;
  TReportCell* owner = cell->FOwnerCell;
  const int page = cell->FOwnerLine ? cell->FOwnerLine->FPageIndex : -1;
  if (owner->FOwnerLine && owner->FOwnerLine->FPageIndex == page) return owner;
  for (TReportCell* piece : owner->FCellsList)
    if (piece->FOwnerLine && piece->FOwnerLine->FPageIndex == page) return piece;
  return cell;
}

// The blocks the line takes part in span the line as it now is.
void RectOfBlockTops(TReportLine* line) {
  for (TReportCell* cell : line->FCells)
    if (TReportCell* top = BlockTopOnPage(cell)) top->CalcCellRect();
}

}  // namespace

void TReportControl::FitOwnerTop(TReportCell* cell) {
  const Pads p = PadsOf(cell);
  const int available = FPageEndPoint - cell->CellTop() - p.Total();
  const RowFit fit = FitRows(this, cell, 0, available);
  cell->FFirstChar = 0;
  cell->FLastChar = fit.all ? -1 : fit.shown;
  cell->FLeavingsTextHeight = fit.leftHeight;
  cell->FMinCellHeight = cell->FRequiredCellHeight = std::max(fit.shownHeight, fit.charHeight) + p.Total();
  SizeLastOwned(cell, 0, fit.leftHeight, fit.charHeight);
  TReportCell* last = cell->FCellsList.last();
  last->FFirstChar = fit.all ? fit.rows : fit.shown;
  last->FLastChar = -1;
  cell->FCellsList.first()->FFirstChar = last->FFirstChar;
  cell->FCellsList.first()->FLastChar = -1;
  cell->CalcCellRect();
}

void TReportControl::FitOwnedPiece(TReportCell* cell) {
  TReportCell* owner = cell->FOwnerCell;
  TReportLine* line = cell->FOwnerLine;
  const int page = line ? line->FPageIndex : 0;
  // The top piece of the block on this page: the owner when it is met walking back over the
  // page's details, else the block's piece in the first line of that run.
  TReportCell* top = cell;
  int walked = 0;
  for (qsizetype i = FLineList.size() - 1; i >= 0; --i) {
    TReportLine* built = FLineList[i];
    if (built->FPageIndex != page || built->FLineStyle != lsDetail) break;
    if (built == owner->FOwnerLine) {
      top = owner;
      walked += built->LineHeight();
      break;
    }
    TReportCell* piece = nullptr;
    for (TReportCell* c : built->FCells)
      if (c->FOwnerCell == owner) piece = c;
    if (!piece) break;
    top = piece;
    walked += built->LineHeight();
  }
  const Pads p = PadsOf(owner);
  TReportCell* last = owner->FCellsList.last();
  const int firstRow = top == owner ? 0 : last->FFirstChar;
  if (top != owner && firstRow == 0) {
    const int one = std::abs(owner->FLogFont.lfHeight) + p.Total();
    top->FMinCellHeight = one;
    cell->FMinCellHeight = one;
    if (line) line->CalcLineHeight();
    return;
  }
  const int available = FPageEndPoint - top->CellTop() - p.Total();
  const RowFit fit = FitRows(this, owner, firstRow, available);
  top->FFirstChar = firstRow;
  top->FLastChar = fit.all ? -1 : firstRow + fit.shown;
  top->FMinCellHeight = std::max(fit.shownHeight, fit.charHeight) + p.Total();
  if (top == owner) owner->FRequiredCellHeight = top->FMinCellHeight;
  if (top != cell)
    cell->FMinCellHeight = std::max(top->FMinCellHeight - walked, fit.charHeight + p.Total());
  if (last != cell) {
    last->FFirstChar = fit.all ? fit.rows : firstRow + fit.shown;
    last->FLastChar = -1;
    owner->FLeavingsTextHeight = fit.leftHeight;
    const int at = int(owner->FCellsList.indexOf(cell));
    SizeLastOwned(owner, at + 1, fit.leftHeight, fit.charHeight);
    if (at >= 0 && at + 1 < owner->FCellsList.size() - 1) {
      owner->FCellsList[at + 1]->FFirstChar = last->FFirstChar;
      owner->FCellsList[at + 1]->FLastChar = -1;
    }
  }
  top->CalcCellRect();
}

void TReportControl::FitLineToPageEnd(TReportLine* line, bool refresh) {
  QList<TRect> before;
  for (TReportCell* cell : line->FCells) before.append(cell->FTextRect);
  for (TReportCell* cell : line->FCells) {
    if (!cell->FOwnerCell && !cell->FCellsList.isEmpty())
      FitOwnerTop(cell);
    else if (cell->FOwnerCell)
      FitOwnedPiece(cell);
  }
  line->CalcLineHeight();
  line->LineRect();
  RectOfBlockTops(line);
  if (!refresh) return;
  for (int i = 0; i < line->FCells.size(); ++i)
    if (i < before.size() && !(before[i] == line->FCells[i]->FTextRect)) InvalidateRect(line->FCells[i]->FCellRect, false);
}

void TReportControl::CutLineToPageEnd(TReportLine* line) {
  FitLineToPageEnd(line, false);
  if (line->FLineTop + line->LineHeight() <= FPageEndPoint) return;
  report::CutLineAt(line, FPageEndPoint);
  line->LineRect();
  RectOfBlockTops(line);
}
