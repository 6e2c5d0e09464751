// Laying built pages out again from a line on: after a merge across built lines made placed
// lines taller, and (see PreviewLayout.cpp) the layout pass of a built report.
#include "report/engine/Accumulators.h"
#include "report/engine/LinePlacement.h"
#include "report/engine/ReportControl.h"

using report::PlacePoint;

// Releases the cells of `line` from the cells that own them, to be done before the line is freed,
// so that no owner goes on counting them. The owner's height is worked out anew first, since its
// line's height builds on it.
void TReportControl::DetachOwnedCells(TReportLine* line) {
  for (qsizetype i = line->FCells.size() - 1; i >= 0; --i) {
    TReportCell* cell = line->FCells[i];
    TReportCell* owner = cell->FOwnerCell;
    if (!owner) continue;
    owner->RemoveOwnedCell(cell);
    owner->CalcMinCellHeight();
    if (owner->FOwnerLine) owner->FOwnerLine->CalcLineHeight();
  }
}

// Cells that own others are measured afresh and lose the leavings height of the earlier layout
// before the line's height is taken.
void TReportControl::RecalcOwnerCells(TReportLine* line) {
  for (TReportCell* cell : line->FCells) {
    if (cell->FCellsList.isEmpty()) continue;
    cell->CalcMinCellHeight();
    cell->FLeavingsTextHeight = 0;
  }
  line->CalcLineHeight();
}

// FRepaginating turns a nested call into a no-op while lines are out of FLineList. The work lists
// live here, outside the try, so that both ways out can free whatever LayOutAgain left in them.
void TReportControl::RepaginateFrom(int lineIndex) {
  if (FRepaginating || lineIndex < 0 || lineIndex >= FLineList.size()) return;
  FRepaginating = true;
  QList<TReportLine*> heads, colHeads, feet, body;
  try {
    LayOutAgain(lineIndex, heads, colHeads, feet, body);
  } catch (...) {
    // A failing callback ends the build; nothing of the work lists is left behind.
    for (QList<TReportLine*>* list : {&heads, &colHeads, &feet, &body}) report::FreeLines(*list);
    FRepaginating = false;
    throw;
  }
  for (QList<TReportLine*>* list : {&heads, &colHeads, &feet, &body}) report::FreeLines(*list);
  FRepaginating = false;
}

// Takes the lines from `lineIndex` on out of FLineList, sorts them by style, puts the running
// figures back to where they stood before those lines, and then fills page after page until `body`
// is empty. Lines before `lineIndex` keep their places.
void TReportControl::LayOutAgain(int lineIndex, QList<TReportLine*>& heads, QList<TReportLine*>& colHeads,
                                 QList<TReportLine*>& feet, QList<TReportLine*>& body) {
  TReportLine* start = FLineList[lineIndex];
  PlacePoint at{start->FLineTop, start->FPageIndex, lineIndex};
  const int startPage = at.page;
  const bool startIsBody = start->FLineStyle == lsDetail || start->FLineStyle == lsPageBreak;
  while (FPageIndexList.size() > std::max(1, startPage)) FPageIndexList.removeLast();

  const QList<TReportLine*> tail = FLineList.mid(lineIndex);
  FLineList.resize(lineIndex);
  for (TReportLine* line : tail) {
    switch (line->FLineStyle) {
      case lsPageHead: heads << line; break;
      case lsColHead: colHeads << line; break;
      case lsPageFood: feet << line; break;
      case lsSubtotal:
      // Summary lines are not kept, as PlaceSummaryCopies makes new ones from the figures of the
      // new pages.
      case lsTotal: report::FreeLine(line); break;
      default:
        // Continuations and filler lines belong to the old page ends; SplitLine and
        // PlaceFillerSets make them again where the new layout needs them.
        if (line->FOwnerLine || line->FIsEmptyLine) {
          DetachOwnedCells(line);
          report::FreeLine(line);
        } else {
          body << line;
          // Each line is added again when it is placed, so without this its figures would count
          // twice in the total.
          if (FCurTotalLines && line->FLineStyle == lsDetail) Statistics().SubtractLine(*FCurTotalLines, line);
        }
    }
  }

  // The subtotal covers one page, so it is counted afresh from the detail lines that stay on the
  // start page, walking back until another page begins.
  if (FCurSubTotalLines) {
    Statistics().ResetTotals(*FCurSubTotalLines);
    for (qsizetype i = FLineList.size() - 1; i >= 0; --i) {
      const TReportLine* line = FLineList[i];
      if (line->FPageIndex != startPage) break;
      if (line->FLineStyle == lsDetail && !line->FIsEmptyLine && !line->FOwnerLine)
        Statistics().AddLine(line, *FCurSubTotalLines);
    }
  }
  SetPageEndPoint(true);

  auto accumulate = [this](const TReportLine* line) {
    // A continuation carries no figures of its own.
    if (line->FOwnerLine) return;
    if (FCurSubTotalLines) Statistics().AddLine(line, *FCurSubTotalLines);
    if (FCurTotalLines) Statistics().AddLine(line, *FCurTotalLines);
  };
  // Takes back the latest addition, so it has to follow accumulate for the same line with no other
  // line added between; it passes over continuations just as accumulate does.
  auto unaccumulate = [this](const TReportLine* line) {
    if (line->FOwnerLine) return;
    if (FCurSubTotalLines) Statistics().UndoLast(*FCurSubTotalLines, line->FRowIndex);
    if (FCurTotalLines) Statistics().UndoLast(*FCurTotalLines, line->FRowIndex);
  };
  auto lastIsDetailOf = [this](int page) {
    return !FLineList.isEmpty() && FLineList.last()->FLineStyle == lsDetail && FLineList.last()->FPageIndex == page;
  };

  bool firstPage = true;
  // A page that places nothing of the body would be followed by another like it.
  int emptyPages = 0;
  for (;;) {
    // When the layout starts at a body line, the heads of that page already stand above it.
    // Otherwise kept heads are used first, and new ones are made only on later pages; with
    // FFirstPageHeader set, new page heads are made for page 1 alone.
    if (!(startIsBody && firstPage)) {
      if (!report::PlaceKeptRun(this, heads, at) && !firstPage && !FPageHeadLines.isEmpty() &&
          (!FFirstPageHeader || at.page == 1))
        report::PlaceFreshLines(this, FPageHeadLines, at, false);
      if (!report::PlaceKeptRun(this, colHeads, at) && !firstPage && !FColHeadLines.isEmpty())
        report::PlaceFreshLines(this, FColHeadLines, at, false);
    }
    const int bodyBefore = int(body.size());
    while (!body.isEmpty()) {
      TReportLine* line = body.first();
      line->FLineTop = at.y;
      if (line->FLineStyle == lsPageBreak) {
        body.removeFirst();
        // Must be asked before the break is appended and becomes the last line itself. Only a
        // break right after a detail line ends the page; after a head or another break it is just
        // placed.
        const bool afterDetail = !FLineList.isEmpty() && FLineList.last()->FLineStyle == lsDetail;
        report::AppendLine(this, line, at);
        if (afterDetail) break;
        continue;
      }
      RecalcOwnerCells(line);
      line->CalcMinHeight();
      line->CalcLineHeight();
      accumulate(line);
      SetPageEndPoint(!FLastPageFooter);
      if (!NextLineBreaks(body, 0)) {
        body.removeFirst();
        report::AppendLine(this, line, at);
        continue;
      }
      // 2 sends the whole line to the next page, 1 splits it, and 0 places it here as the last of
      // this page.
      int fit = LineFitsPage(at.y, at.page, line);
      // With no detail line before it on this page, a line sent on would meet the same answer on
      // the next page, so it is placed here and cut to the page end.
      if (fit == 2 && !lastIsDetailOf(at.page)) fit = 0;
      if (fit == 2) {
        unaccumulate(line);
        SetPageEndPoint(!FLastPageFooter);
        break;
      }
      // The rest goes in behind the line before that is removed: [A, B] becomes [A, rest, B] and
      // then [rest, B], so the next page opens with the rest.
      if (fit == 1) body.insert(1, SplitLine(line, at.y, at.page + 1));
      body.removeFirst();
      line->FIndex = at.number;
      line->FPageIndex = at.page;
      CutLineToPageEnd(line);
      report::AppendLine(this, line, at);
      break;
    }
    emptyPages = int(body.size()) == bodyBefore ? emptyPages + 1 : 0;

    if (!FLineList.isEmpty() && FLineList.last()->FLineStyle == lsPageBreak) {
      SetPageEndPoint(true);
      if (FLastPageAllowEmptyLine) report::PlaceFillerSets(this, at, FPageEndPoint);
    }
    if (!FLineList.isEmpty()) at.y = FLineList.last()->FLineTop + FLineList.last()->LineHeight();
    // The last page leaves here, before the summaries and feet below, which are placed only on
    // pages that have a successor.
    if (body.isEmpty()) break;
    if (emptyPages >= 2) {
      // Nothing of the body fits an empty page: the rest stays unplaced rather than pages
      // without end.
      report::FreeLines(body);
      break;
    }
    if (!FSubtotalLines.isEmpty() && FCurSubTotalLines) {
      report::PlaceSummaryCopies(this, *FCurSubTotalLines, at);
      // The next page's subtotal starts from nothing, while the total runs on.
      Statistics().ResetTotals(*FCurSubTotalLines);
    }
    if (!FLastViewTotalLine && FCurTotalLines) report::PlaceSummaryCopies(this, *FCurTotalLines, at);
    const int footTop = PageFootTop();
    // With subtotals placed, the feet may not climb over them: a point of 900 and a foot top of
    // 880 give 900.
    at.y = !FSubtotalLines.isEmpty() ? std::max(at.y, footTop) : footTop;
    if (!report::PlaceKeptRun(this, feet, at) && !FLastPageFooter && !FPageFoodLines.isEmpty())
      report::PlaceFreshLines(this, FPageFoodLines, at, true);
    ++at.page;
    // Records the number of the line that will open the next page, refilling the entries removed
    // at the start.
    FPageIndexList.append(at.number);
    at.y = FTopMargin;
    firstPage = false;
  }
}
