/*
 * Measures lines, gives them their top, number and page, and appends them to the control's built
 * list. A PlacePoint carries the position from one call to the next, so lines follow each other
 * without gaps. Templates and running totals are copied first and stay unchanged; kept lines are
 * moved over as they are.
 */
#include "report/engine/LinePlacement.h"

#include "report/engine/LineCloning.h"
#include "report/engine/ReportControl.h"

#include <algorithm>

namespace report {

namespace {

// Empty text is not a number and gives false, while "0", " 0.00 " and "-0" count as zero.
bool IsZeroNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && value == 0;
}

}  // namespace

void MeasureLine(TReportLine* line) {
  for (TReportCell* cell : line->FCells) cell->CalcMinCellHeight();
  line->CalcLineHeight();
  line->CalcMinHeight();
}

void CutLineAt(TReportLine* line, int end) {
  // The former height has to be read before SetLineHeight replaces it.
  line->FOldDragHeight = line->LineHeight();
  line->SetLineHeight(std::max(1, end - line->FLineTop));
  line->FMinHeight = std::min(line->FMinHeight, line->FDragHeight);
}

// The line's height must be settled before this call, since the point moves down by it.
void AppendLine(TReportControl* control, TReportLine* line, PlacePoint& at) {
  line->FLineTop = at.y;
  line->FIndex = at.number++;
  line->FPageIndex = at.page;
  line->LineRect();
  control->FLineList.append(line);
  at.y += line->LineHeight();
}

bool PlaceKeptRun(TReportControl* control, QList<TReportLine*>& kept, PlacePoint& at) {
  if (kept.isEmpty()) return false;
  // The page is remembered first because AppendLine overwrites FPageIndex. The run ends at the
  // first line of another page.
  const int formerPage = kept.first()->FPageIndex;
  while (!kept.isEmpty() && kept.first()->FPageIndex == formerPage) {
    TReportLine* line = kept.takeFirst();
    line->CalcLineHeight();
    AppendLine(control, line, at);
  }
  return true;
}

void PlaceFreshLines(TReportControl* control, const QList<TReportLine*>& templates, PlacePoint& at,
                     bool pageFoodNumber) {
  QList<TReportLine*> batch;
  CloneLines(control, templates, batch, true, true);
  TPrintParameters parameter = 0;
  QList<TCombineRequest> combines;
  control->FillLineValues(batch, parameter, combines);
  for (int i = 0; i < batch.size(); ++i) {
    TReportLine* line = batch[i];
    if (pageFoodNumber && control->FAddPageFood) {
      const QString number = QString::number(control->FPageFoodPageNum + at.page - 1);
      for (TReportCell* cell : line->FCells)
        if (cell->FCellText.contains(QChar(2))) cell->SetCellText(QString(cell->FCellText).replace(QChar(2), number));
    }
    MeasureLine(line);
    AppendLine(control, line, at);
    // Merges wait until their line is in the built list. Going backwards keeps removeAt from
    // shifting requests still to be visited.
    for (qsizetype k = combines.size() - 1; k >= 0; --k) {
      const TCombineRequest r = combines[k];
      if (r.Line != i) continue;
      if (control->Combine(r.FirstCell, r.LastCell, r.RowCount, r.ValueMode, line) != -1)
        at.y = line->FLineTop + line->LineHeight();
      combines.removeAt(k);
    }
  }
}

void PlaceSummaryLine(TReportControl* control, TReportLine* line, PlacePoint& at) {
  for (TReportCell* cell : line->FCells) {
    if (IsZeroNumber(cell->FCellText) && control->Statistics().ClearsZero(*cell)) {
      cell->SetCellText(QString());
      cell->FHorzAlign = 1;
    }
    cell->CalcMinCellHeight();
  }
  line->CalcLineHeight();
  AppendLine(control, line, at);
}

void PlaceSummaryCopies(TReportControl* control, const QList<TReportLine*>& running, PlacePoint& at) {
  QList<TReportLine*> copies;
  CloneLines(control, running, copies, true, true);
  for (TReportLine* line : copies) PlaceSummaryLine(control, line, at);
}

void PlaceFillerSets(TReportControl* control, PlacePoint& at, int limit) {
  // With sets 30 high, y at 700 and a limit of 780, two sets are placed and y becomes 760; the
  // third would reach 790 and is freed.
  for (;;) {
    QList<TReportLine*> set;
    CloneLines(control, control->FEmptyLines.isEmpty() ? control->FDetailLines : control->FEmptyLines, set, true,
               true);
    int height = 0;
    for (TReportLine* line : set) {
      for (TReportCell* cell : line->FCells) cell->SetCellText(QString());
      MeasureLine(line);
      height += line->LineHeight();
    }
    // A set of no height would never reach the limit.
    if (height <= 0 || at.y + height > limit) {
      FreeLines(set);
      return;
    }
    for (TReportLine* line : set) {
      line->FIsEmptyLine = true;
      AppendLine(control, line, at);
    }
  }
}

void FreeLine(TReportLine* line) {
  // Merges can join cells of different lines, so both directions are undone before the delete;
  // otherwise cells elsewhere would keep pointers to freed ones.
  for (TReportCell* cell : line->FCells) {
    if (cell->FOwnerCell) cell->FOwnerCell->RemoveOwnedCell(cell);
    cell->RemoveAllOwnedCell();
  }
  delete line;
}

void FreeLines(QList<TReportLine*>& lines) {
  for (qsizetype i = lines.size() - 1; i >= 0; --i) FreeLine(lines[i]);
  lines.clear();
}

}  // namespace report
