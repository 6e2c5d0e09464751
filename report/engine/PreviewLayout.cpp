// The layout pass of a built report: the pages from the shown one (or all of them) laid out
// again after cells changed, with the build's placement rules.
#include "report/engine/Accumulators.h"
#include "report/engine/LinePlacement.h"
#include "report/engine/ReportControl.h"

using report::PlacePoint;

namespace {

int Bottom(const TReportLine* line) { return line->FLineTop + line->LineHeight(); }

// The first part of a line continued over pages.
const TReportLine* FirstPart(const TReportLine* line) {
  while (line->FOwnerLine) line = line->FOwnerLine;
  return line;
}

}  // namespace

int TReportControl::PreviewRestartLine() const {
  if (FUpdateAll) return 0;
  int restart = FPageIndexList.value(FCurPageNum - 1, 0);
  // A detail merged into a cell on an earlier page takes the layout back to that page.
  for (int i = restart; i < FLineList.size(); ++i) {
    const TReportLine* line = FLineList[i];
    if (line->FLineStyle != lsDetail) continue;
    // Only the first detail from the restart line on is looked at. If it stands on page 4 and is
    // merged into a cell of page 2, the restart becomes FPageIndexList[1], the first line of page
    // 2.
    int earliest = line->FPageIndex;
    for (const TReportCell* cell : line->FCells)
      if (cell->FOwnerCell && cell->FOwnerCell->FOwnerLine)
        earliest = std::min(earliest, cell->FOwnerCell->FOwnerLine->FPageIndex);
    if (earliest < line->FPageIndex && earliest >= 1) restart = FPageIndexList.value(earliest - 1, restart);
    break;
  }
  return restart;
}

// Works on copies of the subtotal and total lines. The control's current pointers are turned to
// them because SetPageEndPoint measures whatever those pointers hold, and they must be turned back
// before the local lists go out of scope.
void TReportControl::UpdateBuiltLines() {
  Updating = true;
  QList<TReportLine*>* savedSubtotals = FCurSubTotalLines;
  QList<TReportLine*>* savedTotals = FCurTotalLines;
  QList<TReportLine*> subtotals, totals;
  Statistics().CopyLines(this, FSubtotalLines, subtotals);
  Statistics().CopyLines(this, FTotalLines, totals);
  FCurSubTotalLines = &subtotals;
  FCurTotalLines = &totals;
  QList<TReportLine*> heads, colHeads, feet, details, keptTotals;
  // Runs on each way out, exceptions included, and frees what the lists still hold. A line placed
  // in FLineList must therefore have left its list before.
  auto finish = [&] {
    for (QList<TReportLine*>* list : {&heads, &colHeads, &feet, &details, &keptTotals}) report::FreeLines(*list);
    Statistics().FreeLines(subtotals);
    Statistics().FreeLines(totals);
    FCurSubTotalLines = savedSubtotals;
    FCurTotalLines = savedTotals;
    Updating = false;
  };
  // Nothing built, or the shown page is not among the built ones: nothing to lay out.
  if (FLineList.isEmpty() || FPageIndexList.isEmpty() || FPageIndexList.size() < FCurPageNum) {
    finish();
    return;
  }
  try {
    LayOutBuiltPages(heads, colHeads, feet, details, keptTotals);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  ChangeModified(true);
}

// Takes the lines from the restart point on out of FLineList, sorts them by kind and places them
// again page by page. Subtotals and running totals are freed and computed anew, while lines marked
// FIsTotal are kept and moved. The lists belong to the caller, which frees what remains in them.
void TReportControl::LayOutBuiltPages(QList<TReportLine*>& heads, QList<TReportLine*>& colHeads,
                                      QList<TReportLine*>& feet, QList<TReportLine*>& details,
                                      QList<TReportLine*>& keptTotals) {
  QList<TReportLine*>& subtotals = *FCurSubTotalLines;
  QList<TReportLine*>& totals = *FCurTotalLines;
  SetPageEndPoint(!FLastPageFooter);
  const int restart = std::clamp(PreviewRestartLine(), 0, int(FLineList.size()) - 1);
  PlacePoint at{FTopMargin, FUpdateAll ? 1 : std::max(1, FLineList[restart]->FPageIndex), restart};
  if (FUpdateAll) FPageIndexList = {0};
  while (FPageIndexList.size() > at.page) FPageIndexList.removeLast();

  const QList<TReportLine*> tail = FLineList.mid(restart);
  FLineList.resize(restart);
  const QSet<const TReportLine*> kept(FLineList.begin(), FLineList.end());
  // Whether a continuation's first part stays, asked before any line goes: a text over three
  // pages hangs its third part on the second, which may go first.
  QSet<const TReportLine*> keptParts;
  if (!FUpdateAll)
    for (const TReportLine* line : tail)
      if (line->FOwnerLine && kept.contains(FirstPart(line))) keptParts.insert(line);
  for (TReportLine* line : tail) {
    switch (line->FLineStyle) {
      case lsPageHead: heads << line; continue;
      case lsColHead: colHeads << line; continue;
      case lsPageFood: feet << line; continue;
      case lsSubtotal: report::FreeLine(line); continue;
      case lsTotal:
        if (!line->FIsTotal) {
          report::FreeLine(line);
          continue;
        }
        break;
      default: break;
    }
    // A continuation whose first part stays is placed again as it is. If the first part is laid
    // out anew too, it may be split elsewhere, so the old continuation goes.
    if (line->FOwnerLine) {
      if (keptParts.contains(line)) {
        details << line;
      } else {
        DetachOwnedCells(line);
        report::FreeLine(line);
      }
      continue;
    }
    if (line->FIsTotal) {
      // Cut at a former page end: it is cut again where it lands.
      if (line->FOldDragHeight > 0) {
        line->SetLineHeight(line->FOldDragHeight);
        line->FOldDragHeight = 0;
      }
      keptTotals << line;
      continue;
    }
    // Gives a line that was cut its height from before the cut, so it can stand whole if there is
    // room now.
    if (line->FOldDragHeight > 0) {
      line->SetLineHeight(line->FOldDragHeight);
      line->FOldDragHeight = 0;
    }
    // The text starts again from its first character, as the former split no longer counts.
    // Continuations never get here and keep their place in the text.
    for (TReportCell* cell : line->FCells) {
      cell->CalcMinCellHeight();
      cell->FFirstChar = 0;
      cell->FLastChar = -1;
    }
    details << line;
  }
  int keptTotalsHeight = 0;
  for (TReportLine* line : keptTotals) {
    line->FLineTop = 0;
    line->CalcLineHeight();
    keptTotalsHeight += line->LineHeight();
  }
  // Totals must include the pages that are not laid out again: if those hold 300, the first line
  // placed here adds to 300. Continuations are skipped so that a split line counts once.
  if (!FTotalLines.isEmpty())
    for (const TReportLine* line : FLineList)
      if (line->FLineStyle == lsDetail && !line->FOwnerLine && !line->FIsEmptyLine) Statistics().AddLine(line, totals);
  // The last detail that is no filler; the totals are kept together with it below.
  const TReportLine* closing = nullptr;
  for (const TReportLine* line : details)
    if (!line->FIsEmptyLine) closing = line;

  // A continuation adds nothing, since its first part brought the figures. The undo below skips
  // the same lines; if the two differed, a line moved to the next page would be counted twice or
  // lost.
  auto accumulate = [&](const TReportLine* line) {
    if (line->FOwnerLine) return;
    Statistics().AddLine(line, subtotals);
    Statistics().AddLine(line, totals);
  };
  auto unaccumulate = [&](const TReportLine* line) {
    if (line->FOwnerLine) return;
    Statistics().UndoLast(subtotals, line->FRowIndex);
    Statistics().UndoLast(totals, line->FRowIndex);
  };
  auto freeLeadingFillers = [&] {
    while (!details.isEmpty() && details.first()->FIsEmptyLine) {
      TReportLine* line = details.takeFirst();
      DetachOwnedCells(line);
      report::FreeLine(line);
    }
  };
  auto lastIsDetailOfPage = [&] {
    return !FLineList.isEmpty() && FLineList.last()->FLineStyle == lsDetail && FLineList.last()->FPageIndex == at.page;
  };

  int emptyPages = 0;
  for (;;) {
    // Lines taken from the old pages go first, and fresh copies of the template only stand in when
    // none were placed.
    if (!report::PlaceKeptRun(this, heads, at) && !FPageHeadLines.isEmpty() && !FFirstPageHeader)
      report::PlaceFreshLines(this, FPageHeadLines, at, false);
    if (!report::PlaceKeptRun(this, colHeads, at) && !FColHeadLines.isEmpty())
      report::PlaceFreshLines(this, FColHeadLines, at, false);
    // Subtotals start again on each page, and the end point follows because it depends on their
    // height.
    Statistics().ResetTotals(subtotals);
    SetPageEndPoint(!FLastPageFooter);
    const int detailTop = at.y;
    const int detailsBefore = int(details.size());
    bool broken = false;
    bool cutShown = false;  // a line cut at the page end showed rows of its text here
    while (!details.isEmpty()) {
      TReportLine* line = details.first();
      line->FLineTop = at.y;
      // The loop goes on after a page break so that fillers right behind it still join this page;
      // the first ordinary detail then ends it.
      if (line->FLineStyle == lsPageBreak) {
        details.removeFirst();
        report::AppendLine(this, line, at);
        broken = true;
        continue;
      }
      RecalcOwnerCells(line);
      line->CalcMinHeight();
      line->CalcLineHeight();
      if (line->FIsEmptyLine) {
        SetPageEndPoint(true);
        int space = 0;
        // Without FLastViewTotalLine the end point already leaves room for the running totals, so
        // only the difference counts: kept totals of 60 against running ones of 40 need 20 more.
        if (keptTotalsHeight > 0)
          space = keptTotalsHeight - (FLastViewTotalLine ? 0 : report::LinesHeight(&totals));
        else if (FLastViewTotalLine)
          space = report::LinesHeight(&totals);
        if (Bottom(line) > FPageEndPoint - space) {
          // Read now, because the next call frees this line.
          const int rowIndex = line->FRowIndex;
          freeLeadingFillers();
          // A filler set cut short is taken back whole, from this page only.
          while (rowIndex >= 1 && !FLineList.isEmpty() && FLineList.last()->FIsEmptyLine &&
                 FLineList.last()->FPageIndex == at.page && FLineList.last()->FRowIndex < rowIndex) {
            // If the filler with index 2 does not fit, those with 1 and 0 are taken back; the set
            // before ends with a higher index and stays.
            TReportLine* last = FLineList.takeLast();
            at.y = last->FLineTop;
            --at.number;
            DetachOwnedCells(last);
            report::FreeLine(last);
          }
          break;
        }
        details.removeFirst();
        report::AppendLine(this, line, at);
        continue;
      }
      if (broken) break;
      if (line == closing && (!FTotalLines.isEmpty() || keptTotalsHeight > 0)) {
        // The closing line stands on the page of the totals.
        accumulate(line);
        SetPageEndPoint(true);
        // The room reserved for totals is given back because need counts it. With an end point of
        // 840 and totals of 40 the limit is 880; a line of 30 at 820 needs 70, reaches 890 and
        // moves.
        const int limit = FPageEndPoint + (FLastViewTotalLine ? 0 : report::LinesHeight(&totals));
        const int need = line->LineHeight() + (keptTotalsHeight > 0 ? keptTotalsHeight : report::LinesHeight(&totals));
        unaccumulate(line);
        SetPageEndPoint(!FLastPageFooter);
        // It moves only if it and the totals would fit on a page of their own and a detail remains
        // here, otherwise the move would gain nothing.
        if (line->FLineTop + need > limit && detailTop + need <= limit && lastIsDetailOfPage()) break;
      }
      accumulate(line);
      SetPageEndPoint(!FLastPageFooter);
      if (!NextLineBreaks(details, 0)) {
        details.removeFirst();
        report::AppendLine(this, line, at);
        continue;
      }
      int fit = LineFitsPage(at.y, at.page, line);
      // On a page without a detail before it the line stays, or it would be passed on from page to
      // page.
      if (fit == 2 && !lastIsDetailOfPage()) fit = 0;
      if (fit == 2) {
        unaccumulate(line);
        SetPageEndPoint(!FLastPageFooter);
        break;
      }
      // Goes in behind the line itself, so that removing the first entry leaves the continuation
      // waiting for the next page.
      if (fit == 1) details.insert(1, SplitLine(line, at.y, at.page + 1));
      details.removeFirst();
      line->FIndex = at.number;
      line->FPageIndex = at.page;
      CutLineToPageEnd(line);
      cutShown = fit == 1 && std::any_of(line->FCells.begin(), line->FCells.end(), [](const TReportCell* cell) {
                   return cell->FLastChar > cell->FFirstChar;
                 });
      report::AppendLine(this, line, at);
      // What the line drew before it was cut goes.
      EraseRect({FLeftMargin, at.y + 2, FPageWidth - FRightMargin, FPageEndPoint});
      break;
    }
    // Fillers still waiting at the page end are dropped; new sets are placed below where the page
    // calls for them.
    freeLeadingFillers();
    const bool lastPage = details.isEmpty();
    if (!FDetailLines.isEmpty() && FLastPageAllowEmptyLine &&
        (lastPage || (!FLineList.isEmpty() && FLineList.last()->FLineStyle == lsPageBreak))) {
      SetPageEndPoint(true);
      // On the last page the kept totals take the place of the running ones: 840 + 40 - 60 leaves
      // fillers an end of 820.
      int limit = FPageEndPoint;
      if (!keptTotals.isEmpty() && lastPage)
        limit += (FLastViewTotalLine ? 0 : report::LinesHeight(&totals)) - keptTotalsHeight;
      else if (!totals.isEmpty() && FLastViewTotalLine)
        limit -= report::LinesHeight(&totals);
      report::PlaceFillerSets(this, at, limit);
    }
    if (!FLineList.isEmpty()) at.y = Bottom(FLineList.last());
    // Looks from the start of this page only, and fillers do not count as content.
    const bool bodyEmpty = std::none_of(FLineList.begin() + std::clamp<qsizetype>(FPageIndexList.last(), 0, FLineList.size()),
                                        FLineList.end(), [&](const TReportLine* line) {
                                          return line->FPageIndex == at.page &&
                                                 ((line->FLineStyle == lsDetail && !line->FIsEmptyLine) ||
                                                  line->FLineStyle == lsPageBreak);
                                        });
    const int keptBefore = int(keptTotals.size());
    const bool totalsBefore = !totals.isEmpty();
    if (!FSubtotalLines.isEmpty()) report::PlaceSummaryCopies(this, subtotals, at);
    const int footTop = PageFootTop();
    if ((!lastPage && !FLastViewTotalLine) || (lastPage && !totals.isEmpty() && keptTotals.isEmpty())) {
      if (lastPage) {
        // At the end of the report the running totals themselves are placed, as the build does.
        for (TReportLine* line : totals) report::PlaceSummaryLine(this, line, at);
        // These lines now stand in the report; left in the list, they would be freed at the end of
        // the pass.
        totals.clear();
      } else {
        report::PlaceSummaryCopies(this, totals, at);
      }
    } else if (!keptTotals.isEmpty() && lastPage) {
      // The kept totals go together: if they do not all fit above the foot and the page has
      // content, they wait for the next page.
      if (at.y + keptTotalsHeight <= footTop || bodyEmpty) {
        // Totals taller than an empty page go there anyway, cut at the page end: the pass ends.
        bool placed = false;
        while (!keptTotals.isEmpty()) {
          TReportLine* line = keptTotals.first();
          // On an empty page the first total is placed however tall it is, and those after it only
          // while they fit.
          if (at.y + line->LineHeight() > footTop && (placed || !bodyEmpty)) break;
          placed = true;
          keptTotals.removeFirst();
          report::PlaceSummaryLine(this, line, at);
          if (Bottom(line) > footTop) {
            report::CutLineAt(line, footTop);
            line->LineRect();
            at.y = Bottom(line);
          }
        }
        keptTotalsHeight = report::LinesHeight(&keptTotals);
        // The kept totals stand for the running ones, which must go as well because the loop ends
        // only when both lists are empty.
        if (keptTotals.isEmpty()) Statistics().FreeLines(totals);
      }
    }
    if (!FLastPageFooter || (lastPage && keptTotals.isEmpty())) {
      // With subtotals the foot slides down below the last placed line if that already passed the
      // foot's usual top.
      at.y = FSubtotalLines.isEmpty() ? footTop : std::max(at.y, footTop);
      if (!report::PlaceKeptRun(this, feet, at) && !FPageFoodLines.isEmpty())
        report::PlaceFreshLines(this, FPageFoodLines, at, true);
    }
    // A text over several pages leaves as many lines waiting as it found: its rows are the progress.
    const bool progress = int(details.size()) != detailsBefore || cutShown || int(keptTotals.size()) != keptBefore ||
                          totalsBefore != !totals.isEmpty();
    emptyPages = progress ? 0 : emptyPages + 1;
    if (details.isEmpty() && keptTotals.isEmpty() && totals.isEmpty()) break;
    if (emptyPages >= 2) break;  // two pages in a row placed nothing: no pages without end
    ++at.page;
    // The next line to be placed is the first of the new page.
    FPageIndexList.append(at.number);
    at.y = FTopMargin;
  }
  // Has to wait for the end of the loop, because the page count is known only then.
  SubstitutePageNumbers();
  if (FCurPageNum > FPageIndexList.size()) FCurPageNum = int(FPageIndexList.size());
  InvalidateRect({0, FTopMargin, FPageWidth, FPageHeight - FBottomMargin}, true);
  // Needs the final page list, as it frames each page from its first to its last line.
  BuildBesidesLines();
}
