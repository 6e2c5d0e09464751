// Fonts and borders of the selected cells, and of whole line styles and template positions.
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

#include <QSet>
#include <tuple>

namespace {

// The requested height of a cell with this font height and the given cell's gap and borders.
int RequestedHeight(int fontHeight, const TReportCell& cell) {
  // A LOGFONT height may be negative, so its absolute value is taken. The two shares of the gap
  // are truncated separately: a gap of 4 adds 6 + 2, a gap of 3 adds 4 + 1. A font height of -16
  // with a gap of 4 and borders of 1 and 1 gives 26.
  const int e = cell.FFontExtHeight;
  return std::abs(fontHeight) + report::Trunc(1.5 * e) + report::Trunc(0.5 * e) + cell.FTopLineWidth +
         cell.FBottomLineWidth;
}

// The line is recalculated at once so that its minimum height follows the new request; a cell
// without a line just keeps the number.
void RequestHeight(TReportCell* cell, int height) {
  cell->FRequestMinHeight = height;
  if (cell->FOwnerLine) cell->FOwnerLine->CalcMinHeight();
}

// In a merge the owner carries the format, so the setters below work on it even when the selected
// cell is an owned one.
TReportCell* Target(TReportCell* cell) { return cell->FOwnerCell ? cell->FOwnerCell : cell; }

}  // namespace

// One pixel more on each side takes in what is drawn right on the cell's edge: 10 to 50 becomes 9
// to 51.
void TReportControl::InvalidateGrown(const TRect& r) { InvalidateRect({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, false); }

void TReportControl::SetCellFont(const paint::LOGFONTW& cellFont, double size) {
  for (TReportCell* cell : FSelectCells) {
    TReportCell* target = Target(cell);
    target->SetLogFont(cellFont);
    target->SetFontSize(size);
    if (TReportCell* owner = cell->FOwnerCell) {
      const int height = RequestedHeight(cellFont.lfHeight, *owner);
      for (TReportCell* owned : owner->FCellsList) RequestHeight(owned, height);
    } else {
      // A cell without an owner may itself own others. They get the same height, so each line the
      // merge spans is recalculated, not just the first.
      const int height = RequestedHeight(cellFont.lfHeight, *cell);
      RequestHeight(cell, height);
      for (TReportCell* owned : cell->FCellsList) RequestHeight(owned, height);
    }
    InvalidateGrown(cell->FCellRect);
  }
}

void TReportControl::SetCellImage(int hAlign, int vAlign, int displayMode) {
  for (TReportCell* cell : FSelectCells) {
    TReportCell* target = Target(cell);
    target->SetBackImageAlign(hAlign, vAlign);
    target->SetBackImageDisplayMode(displayMode);
    const TRect& r = cell->FCellRect;
    // InvalidateGrown covers the same area but passes false as the last argument, so it cannot
    // stand in here.
    InvalidateRect({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, true);
  }
}

void TReportControl::SetCellLines(bool leftLine, bool topLine, bool rightLine, bool bottomLine, double leftWidth,
                                  double topWidth, double rightWidth, double bottomWidth) {
  for (TReportCell* cell : FSelectCells) {
    TReportCell* target = Target(cell);
    target->SetLeftLine(leftLine);
    target->SetTopLine(topLine);
    target->SetRightLine(rightLine);
    target->SetBottomLine(bottomLine);
    target->SetLeftLineWidthEx(leftWidth);
    target->SetTopLineWidthEx(topWidth);
    target->SetRightLineWidthEx(rightWidth);
    target->SetBottomLineWidthEx(bottomWidth);
    // Worked out after the width setters, because RequestedHeight adds the top and bottom border
    // widths; taken earlier it would still count the old borders.
    const int height = RequestedHeight(FcellFont.lfHeight, *target);
    target->FRequestMinHeight = height;
    for (TReportCell* owned : target->FCellsList) RequestHeight(owned, height);
    if (target->FOwnerLine) target->FOwnerLine->CalcMinHeight();
    InvalidateGrown(cell->FCellRect);
  }
}

// The order is the one in which StackTemplateLines lays the lines out from the top. The result is
// a new list of the same line pointers; the style lists keep the lines.
QList<TReportLine*> TReportControl::TemplateLines() const {
  return FPageHeadLines + FColHeadLines + FDetailLines + FSubtotalLines + FTotalLines + FPageFoodLines;
}

// Puts each template line directly below the one before: with a top margin of 40 and heights of 20
// and 30 the tops are 40 and 60. A line's height is recalculated before it is added to the running
// top, so this has to run after a change of font or border.
void TReportControl::StackTemplateLines() {
  int top = FTopMargin;
  for (TReportLine* line : TemplateLines()) {
    line->SetLineTop(top);
    line->CalcLineHeight();
    line->LineRect();
    top += line->LineHeight();
  }
}

void TReportControl::BatchSetFont(const std::optional<QFont>& pageHeadFont, const std::optional<QFont>& colHeadFont,
                                  const std::optional<QFont>& detailFont, const std::optional<QFont>& pageFoodFont,
                                  const std::optional<QFont>& subtotalFont, const std::optional<QFont>& totalFont) {
  // An empty optional leaves the lines of its style as they are; with all six empty there is
  // nothing to lay out again.
  if (!pageHeadFont && !colHeadFont && !detailFont && !pageFoodFont && !subtotalFont && !totalFont) return;
  auto fontFor = [&](TLineStyle style) -> const std::optional<QFont>& {
    switch (style) {
      case lsPageHead: return pageHeadFont;
      case lsColHead: return colHeadFont;
      case lsDetail: return detailFont;
      case lsSubtotal: return subtotalFont;
      case lsTotal: return totalFont;
      // Page breaks are skipped before this lookup, so they never take the page foot font through
      // the default case.
      default: return pageFoodFont;
    }
  };
  for (TReportLine* line : FLineList + TemplateLines()) {
    if (line->FLineStyle == lsPageBreak) continue;
    const std::optional<QFont>& font = fontFor(line->FLineStyle);
    if (!font) continue;
    const paint::LOGFONTW record = paint::FromQFont(*font);
    for (TReportCell* cell : line->FCells) cell->SetLogFont(record);
  }
  StackTemplateLines();
  UpdateLines();
}

void TReportControl::BatchCellProperty(const paint::LOGFONTW& logFont, unsigned textColor, unsigned bkColor,
                                       bool leftLine, bool topLine, bool rightLine, bool bottomLine,
                                       double leftLineWidth, double topLineWidth, double rightLineWidth,
                                       double bottomLineWidth, double fontSize, int horzAlign, int vertAlign) {
  using Position = std::tuple<int, int, int>;  // style, index in its style list, left edge
  // Places are kept instead of cell pointers, because one template cell can appear on many built
  // lines. A selected detail cell at index 0 and left edge 100 stands for the cell at left edge
  // 100 of each line with that style and index.
  QList<Position> positions;
  for (const TReportCell* cell : FSelectCells) {
    if (!cell->FOwnerLine) continue;
    const Position p{cell->FOwnerLine->FLineStyle, cell->FOwnerLine->FRowIndex, cell->FCellLeft};
    // The same place selected on several pages is entered once, so its cells are not changed again
    // for each selection.
    if (!positions.contains(p)) positions.append(p);
  }
  // The millimetre setters keep the laid-out pixel widths with the drawn ones.
  auto change = [&](TReportCell* cell) {
    cell->SetLogFont(logFont);
    cell->FTextColor = textColor;
    cell->FBackGroundColor = bkColor;
    cell->SetLeftLine(leftLine);
    cell->SetTopLine(topLine);
    cell->SetRightLine(rightLine);
    cell->SetBottomLine(bottomLine);
    cell->SetLeftLineWidthEx(leftLineWidth);
    cell->SetTopLineWidthEx(topLineWidth);
    cell->SetRightLineWidthEx(rightLineWidth);
    cell->SetBottomLineWidthEx(bottomLineWidth);
    cell->FHorzAlign = horzAlign;
    cell->FVertAlign = vertAlign;
    // Comes last so that the cell's minimum height is taken with the new font and borders.
    cell->CalcMinCellHeight();
  };
  auto cellAt = [](TReportLine* line, int left) -> TReportCell* {
    for (TReportCell* cell : line->FCells)
      if (cell->FCellLeft == left) return cell;
    return nullptr;
  };
  for (TReportLine* line : FLineList)
    for (const Position& p : positions)
      if (line->FLineStyle == std::get<0>(p) && line->FRowIndex == std::get<1>(p))
        if (TReportCell* cell = cellAt(line, std::get<2>(p))) {
          change(cell);
          cell->SetFontSize(fontSize);
        }
  for (const Position& p : positions) {
    QList<TReportLine*>* list = StyleList(TLineStyle(std::get<0>(p)));
    const int index = std::get<1>(p);
    // A style without a list, or an index outside it, has no template cell to change; the built
    // lines have been handled above.
    if (!list || index < 0 || index >= list->size()) continue;
    if (TReportCell* cell = cellAt((*list)[index], std::get<2>(p))) change(cell);
  }
  StackTemplateLines();
  UpdateLines();
  update();
}
