#pragma once
// Placing lines on a page outside the running build: the re-pagination after a merge across
// built lines and the layout pass of a built report share these.
#include <QList>

class TReportControl;
class TReportLine;

namespace report {

// Where the next line goes: its top, page and number (its place in the built list).
struct PlacePoint {
  int y = 0;
  int page = 1;
  int number = 0;
};

// The cells' least heights, then the line's height and least height, from their texts.
void MeasureLine(TReportLine* line);

// Cuts a placed line that reaches past end down to end (at least one pixel high), keeping its
// former height as the drag height to come back to.
void CutLineAt(TReportLine* line, int end);

// Appends line to the built list at the point and moves the point below it.
void AppendLine(TReportControl* control, TReportLine* line, PlacePoint& at);

// Places the lines at the front of kept that share the first one's former page; false when
// kept is empty.
bool PlaceKeptRun(TReportControl* control, QList<TReportLine*>& kept, PlacePoint& at);

// Copies of the template lines, filled through the caller's callbacks and placed, with the merges
// the callbacks ask for; with pageFoodNumber set (a foot), the character 2 in a cell's text
// becomes the page number it gives.
void PlaceFreshLines(TReportControl* control, const QList<TReportLine*>& templates, PlacePoint& at,
                     bool pageFoodNumber);

// Copies with texts of the running subtotal or total lines, placed with zero figures left blank.
void PlaceSummaryCopies(TReportControl* control, const QList<TReportLine*>& running, PlacePoint& at);
// One such line: a figure equal to 0 loses its text and is centred.
void PlaceSummaryLine(TReportControl* control, TReportLine* line, PlacePoint& at);

// Sets of filler lines while a whole set fits above limit.
void PlaceFillerSets(TReportControl* control, PlacePoint& at, int limit);

// Frees a line after it left every merge it took part in.
void FreeLine(TReportLine* line);
void FreeLines(QList<TReportLine*>& lines);

}  // namespace report
