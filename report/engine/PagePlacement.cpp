// Where a page of a build ends: the page end point, the fit test, continuation lines, page frames
// and page numbers.
#include "report/engine/Accumulators.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

#include <optional>

// Heights are recalculated on each call, so the result follows changed foot texts. A page of 1000
// with a bottom margin of 50 and feet 60 high gives 890.
int TReportControl::PageFootTop() {
  int height = 0;
  for (TReportLine* line : FPageFoodLines) {
    line->CalcLineHeight();
    height += line->LineHeight();
  }
  return FPageHeight - FBottomMargin - height;
}

// Room for the current subtotal lines comes off in both modes, room for the total lines only when
// FLastViewTotalLine is false. The result depends on how high those lines are now, so it has to be
// set again after figures were added or taken back.
void TReportControl::SetPageEndPoint(bool includeFoot) {
  FPageEndPoint = includeFoot ? PageFootTop() : FPageHeight - FBottomMargin;
  FPageEndPoint -= report::LinesHeight(FCurSubTotalLines);
  if (!FLastViewTotalLine) FPageEndPoint -= report::LinesHeight(FCurTotalLines);
}

// Returns 0 when no continuation is needed, 1 when the rest of the line goes on over the page, 2
// when the whole line moves there. With an end point of 900, top 880, line height 30 and requested
// height 15, a cell minimum of 18 gives 0 (898) and one of 25 gives a cut (905).
int TReportControl::LineFitsPage(int top, int pageIndex, const TReportLine* line) const {
  if (top + line->LineHeight() <= FPageEndPoint) return 0;
  if (top + line->FRequestHeight > FPageEndPoint) return 2;
  bool cut = false;
  for (const TReportCell* cell : line->FCells)
    if (top + cell->FMinCellHeight > FPageEndPoint) cut = true;
  if (!cut) return 0;
  // FRowInPage turns a cut into a move, but only when a detail already stands last on this page.
  // Without one, moving would gain no room, so the line is cut after all.
  if (FRowInPage && line->FLineStyle == lsDetail && !FLineList.isEmpty()) {
    const TReportLine* last = FLineList.last();
    if (last->FLineStyle == lsDetail && last->FPageIndex == pageIndex) return 2;
  }
  return 1;
}

// Also true for a line that fits but whose successor would move whole to the next page: the page
// ends with this line.
bool TReportControl::NextLineBreaks(const QList<TReportLine*>& list, int index) const {
  const TReportLine* line = list[index];
  const int bottom = line->FLineTop + line->LineHeight();
  if (bottom > FPageEndPoint) return true;
  if (index + 1 >= list.size()) return false;
  const TReportLine* next = list[index + 1];
  if (bottom + next->LineHeight() <= FPageEndPoint) return false;
  return LineFitsPage(bottom, line->FPageIndex, next) == 2;
}

TReportLine* TReportControl::SplitLine(TReportLine* line, int top, int pageIndex) {
  auto* next = new TReportLine;
  next->FReportControl = this;
  next->FLineTop = top;
  next->FPageIndex = pageIndex;
  next->FLineStyle = line->FLineStyle;
  // Points to the part directly before, so a line over three pages forms a chain that leads back
  // to its first part.
  next->FOwnerLine = line;
  next->FRequestHeight = line->FRequestHeight;
  next->FAllowLine = line->FAllowLine;
  for (TReportCell* c : line->FCells) {
    auto* cell = new TReportCell;
    next->AppendCell(cell);
    cell->CopyFrame(*c);
    cell->FFontExtHeight = c->FFontExtHeight;
    cell->FRequestMinHeight = c->FRequestMinHeight;
    const int g = c->FFontExtHeight;
    // Smallest height for one row of text plus borders. Each term is truncated on its own: g = 3
    // adds 4 + 1 = 5, not 6.
    cell->FMinCellHeight = std::abs(c->FLogFont.lfHeight) + report::Trunc(1.5 * g) + report::Trunc(0.5 * g) +
                           c->FTopLineWidth + c->FBottomLineWidth;
    // The text goes on in the continuation: it joins the merge of the cell it continues.
    TReportCell* owner = c->FOwnerCell ? c->FOwnerCell : c;
    owner->AddOwnedCell(cell, c, false);
  }
  return next;
}

namespace {

// The frame around the lines first..last less the page heads and feet at either end; none when
// nothing else is left.
std::optional<TRect> BodyFrame(const QList<TReportLine*>& lines, int first, int last) {
  auto outside = [](const TReportLine* line) {
    return line->FLineStyle == lsPageHead || line->FLineStyle == lsPageFood;
  };
  while (first <= last && outside(lines[first])) ++first;
  while (last >= first && outside(lines[last])) --last;
  if (first > last) return std::nullopt;
  const TRect top = lines[first]->FLineRect;
  const TRect bottom = lines[last]->FLineRect;
  return TRect{top.Left, top.Top, bottom.Right, bottom.Bottom};
}

}  // namespace

void TReportControl::BuildBesidesLines() {
  FBesidesLines.clear();
  if (!FBesidesLine) return;
  for (int page = 0; page < FPageIndexList.size(); ++page) {
    // The list holds the index of each page's first line, so a page ends just before the next one
    // starts and the last page ends with the lines.
    const int first = FPageIndexList[page];
    const int last = page + 1 < FPageIndexList.size() ? FPageIndexList[page + 1] - 1 : int(FLineList.size()) - 1;
    if (const auto frame = BodyFrame(FLineList, first, last)) FBesidesLines.append(*frame);
  }
}

void TReportControl::SetExampleFigureBeside() {
  FBesidesLine = true;
  FBesidesLines.clear();
  if (const auto frame = BodyFrame(FLineList, 0, int(FLineList.size()) - 1)) FBesidesLines.append(*frame);
  update();
}

void TReportControl::SubstitutePageNumbers() {
  const int pageCount = FUsePageNumParam ? FTotalPageCount : int(FPageIndexList.size());
  for (TReportLine* line : FLineList) {
    if (line->FLineStyle == lsDetail) continue;
    // With a start number of 5, the third built page shows 7.
    const int page = line->FPageIndex + (FUsePageNumParam ? FStartPageNum - 1 : 0);
    for (TReportCell* cell : line->FCells) {
      if (!cell->HoldsPageNumber()) continue;
      // Starts from FCellValue, which keeps the placeholders, so a later pass can number the pages
      // again.
      QString text = cell->FCellValue;
      text.replace(QStringLiteral("&-"), QString::number(page));
      text.replace(QStringLiteral("&+"), QString::number(pageCount));
      cell->FCellText = text;
      cell->CalcCellRect();
    }
  }
}
