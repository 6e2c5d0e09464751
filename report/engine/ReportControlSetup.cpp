// Page setup: paper, margins, zoom and the default font, keeping column edges aligned.
#include "platform/paint/Screen.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

#include <QHash>

using report::Round;
using report::Trunc;
using report::TruncHalfUp;

// Holds the zoom last passed to SetScale on any control, shared by the whole process; atomic, so a
// read from another thread sees a complete value.
std::atomic<int> CurrentReportZoom{100};

// Returns the margins in millimetres, as SetMargin took them; the pixel margins are kept apart in
// FLeftMargin and its siblings.
TRect TReportControl::GetMargin() const { return {FLeftMargin1, FTopMargin1, FRightMargin1, FBottomMargin1}; }

std::optional<QFont> TReportControl::getcellfont() const {
  // With several cells selected the first one speaks for them all; with none there is no font to
  // report, which differs from returning a default.
  if (FSelectCells.isEmpty()) return std::nullopt;
  return paint::ToQFont(FSelectCells.first()->FLogFont);
}

void TReportControl::SetMargin(int left, int top, int right, int bottom) {
  if (left == FLeftMargin1 && top == FTopMargin1 && right == FRightMargin1 && bottom == FBottomMargin1) return;
  const int dpi = paint::ScreenPixelsPerInch();
  const int gutter = FDesignStatus ? 30 : 0;
  // The designer shifts everything right by a 30-pixel gutter, so the pixel margin includes it
  // while the millimetre fields do not.
  const int newLeft = report::MarginToPixels(dpi, left) + gutter;
  if (left != FLeftMargin1 || right != FRightMargin1) {
    // What the margins give up, the cells gain, and the reverse. The old millimetre values are
    // needed here, so the fields are overwritten only after the loop.
    const int gained = Round((FLeftMargin1 + FRightMargin1 - left - right) / 25.4 * dpi);
    for (TReportLine* line : FLineList + TemplateLines()) {
      if (line->FLineStyle == lsPageBreak || line->FCells.isEmpty()) continue;
      const int n = int(line->FCells.size());
      const int share = Round(double(gained) / n);
      int x = newLeft;
      for (int i = 0; i < n; ++i) {
        TReportCell* cell = line->FCells[i];
        cell->SetCellLeft(x);
        // The last cell takes the rounding remainder so that each line grows by exactly the gained
        // pixels: 10 pixels over 3 cells give 3, 3 and 4.
        cell->SetCellWidth(cell->FCellWidth + (i == n - 1 ? gained - share * (n - 1) : share));
        cell->CalcMinCellHeight();
        // Moves on by the width the cell holds after the setter, so the next cell starts where
        // this one really ends.
        x += cell->FCellWidth;
      }
    }
  }
  FLeftMargin1 = left;
  FTopMargin1 = top;
  FRightMargin1 = right;
  FBottomMargin1 = bottom;
  FLeftMargin2 = left;
  FTopMargin2 = top;
  FRightMargin2 = right;
  FBottomMargin2 = bottom;
  FLeftMargin = newLeft;
  FTopMargin = report::MarginToPixels(dpi, top);
  FRightMargin = report::MarginToPixels(dpi, right);
  FBottomMargin = report::MarginToPixels(dpi, bottom);
  StackTemplateLines();
}

void TReportControl::SetPageSize(int pageHeight, int pageWidth, bool landscape) {
  if (pageHeight == FPaperHeight && pageWidth == FPaperWidth && landscape == FOrientation) return;
  const int dpi = paint::ScreenPixelsPerInch();
  if (pageWidth != FPaperWidth) {
    // The designer keeps its template in FLineList; sorted by style for the duration.
    if (FDesignStatus)
      for (TReportLine* line : FLineList)
        if (QList<TReportLine*>* list = StyleList(line->FLineStyle)) list->append(line);
    const QList<TReportLine*> lines = TemplateLines();
    QHash<int, int> edges;  // old right edge → new right edge
    // Taken as the difference of two rounded page widths, not by converting the difference, so
    // that it equals the change in FPageWidth.
    const int gained = TruncHalfUp(pageWidth / 25.4 * dpi) - TruncHalfUp(FPaperWidth / 25.4 * dpi);
    for (TReportLine* line : lines) {
      const TRect lineRect = line->LineRect();
      const int lineWidth = lineRect.Right - lineRect.Left;
      int x = FLeftMargin;
      int given = 0;
      for (int i = 0; i < line->FCells.size(); ++i) {
        TReportCell* cell = line->FCells[i];
        // Must be read before SetCellLeft below, because the old right edge is the key under which
        // other lines find the new one.
        const int oldRight = cell->FCellLeft + cell->FCellWidth;
        int right;
        if (edges.contains(oldRight)) {
          right = edges.value(oldRight);
        } else {
          const int cellWidth = cell->FCellRect.Right - cell->FCellRect.Left;
          // Shares follow the cells' widths: with 40 pixels gained, cells of 100 and 300 in a line
          // of 400 get 10 and 30. A line without width gives its inner cells nothing.
          const int share = i == line->FCells.size() - 1
                                ? gained - given
                                : (lineWidth > 0 ? Round(double(gained) * cellWidth / lineWidth) : 0);
          given += share;
          // On a narrower page a cell keeps at least 2 pixels: width 10 with a share of -12 ends
          // at x + 2, not at x - 2.
          right = std::max(x + cell->FCellWidth + share, x + 2);
          edges.insert(oldRight, right);
        }
        cell->SetCellLeft(x);
        cell->SetCellWidth(right - x);
        x = cell->FCellLeft + cell->FCellWidth;
      }
    }
    for (TReportLine* line : lines)
      for (TReportCell* cell : line->FCells) cell->CalcMinCellHeight();
    StackTemplateLines();
    if (FDesignStatus) {
      // The designer's lines were only lent to these lists; left there, they would be appended a
      // second time on the next resize.
      for (TLineStyle style : {lsPageHead, lsColHead, lsDetail, lsPageFood, lsSubtotal, lsTotal})
        StyleList(style)->clear();
    } else {
      for (TReportLine* line : FLineList) {
        if (line->FLineStyle == lsPageBreak || line->FOwnerLine) continue;
        int x = FLeftMargin;
        for (TReportCell* cell : line->FCells) {
          const int oldRight = cell->FCellLeft + cell->FCellWidth;
          // Lines in FLineList follow the edges worked out for the template, so both stay aligned;
          // a cell whose edge is not known there keeps its width.
          const int width = edges.contains(oldRight) ? edges.value(oldRight) - x : cell->FCellWidth;
          cell->SetCellLeft(x);
          cell->SetCellWidth(width);
          x = cell->FCellLeft + cell->FCellWidth;
        }
      }
      for (TReportLine* line : FLineList)
        for (TReportCell* cell : line->FCells) cell->CalcMinCellHeight();
    }
  }
  FPaperHeight = pageHeight;
  FPaperWidth = pageWidth;
  FOrientation = landscape;
  // The same conversions as in DeriveGeometry, so a reopened template gets the same page: 297 mm
  // at 96 dpi is 1122.5 pixels, cut to 1122.
  FPageHeight = Trunc(pageHeight / 25.4 * dpi);
  FPageWidth = TruncHalfUp(pageWidth / 25.4 * dpi) + (FDesignStatus ? 30 : 0);
  CalcWndSize();
}

void TReportControl::SetScale(int value) {
  FReportScale = value;
  CurrentReportZoom = value;
  CalcWndSize();
  update();
}

void TReportControl::SetDefaultFont(const paint::LOGFONTW& value) {
  if (report::SameLogFont(value, FDefaultFont)) return;
  FDefaultFont = value;
  if (FLineList.isEmpty()) return;
  auto give = [&](TReportCell* cell, int extra) {
    cell->SetLogFont(value);
    // Asked only after the font is set, so that the row height is that of the new font; any
    // minimum height requested earlier is replaced.
    cell->FRequestMinHeight = cell->OneRowHeight() + extra;
  };
  for (TReportLine* line : FLineList)
    for (TReportCell* cell : line->FCells) give(cell, 0);
  if (!FDesignStatus)
    for (TReportLine* line : TemplateLines())
      for (TReportCell* cell : line->FCells) give(cell, line->FLineStyle == lsPageFood ? 2 : 0);
  UpdateLines();
}
