// The report view painted into images at 96 dpi and checked at known points: the editing gutter,
// the corner marks, which cells a paint rectangle meets at a zoom, the selection, the body frame
// and the one-paint switches.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "tests/report/ViewPixels.h"

namespace {

using report::test::Blank;
using report::test::DarkRun;
using report::test::IsDark;

const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kDarkGrey = qRgb(0x80, 0x80, 0x80);

// Calls the paint handler directly, so one call here is one paint and no event loop is involved. A
// null image is replaced by a blank one of the control's size, and a null rectangle by the whole
// image, so the image has to be settled first.
QImage Paint(TReportControl& control, QRect rect = QRect(), QImage image = QImage()) {
  if (image.isNull()) image = Blank(control.width(), control.height());
  if (rect.isNull()) rect = image.rect();
  QPainter painter(&image);
  control.WMPaint(painter, rect);
  // The painter has to let go of the image before it is returned, since the local painter would
  // otherwise still be active while the image is moved out.
  painter.end();
  return image;
}

// Dark pixels that are text, not the silver, grey or white of the gutter.
int TextPixels(const QImage& image, int left, int top, int right, int bottom) {
  // The limit 0x70 (112) lies below the dark grey of the box edges (128) and the silver (192), so
  // neither counts, while black strokes do. Right and bottom are exclusive.
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (qGray(image.pixel(x, y)) < 0x70) ++count;
  return count;
}

TEST(ReportPainting, TheGutterStacksTheLabelsOfTheStylesPresentThenOneEmptyBox) {
  TReportControl control;
  control.NewTable(1, 1, 2, 2, 1, 2, 1, 1, 0, 0, 0, 0);
  const QImage image = Paint(control);
  // Heights by style in the gutter's order: page head, column head, detail, foot.
  int totals[4] = {};
  // The order of this array is the order in which the boxes are expected from top to bottom. Lines
  // of the same style add up into one total, because they share one box.
  const TLineStyle order[] = {lsPageHead, lsColHead, lsDetail, lsPageFood};
  for (const TReportLine* line : control.FLineList)
    for (int i = 0; i < 4; ++i)
      if (line->FLineStyle == order[i]) totals[i] += line->FLineRect.Height();
  // The first box starts one pixel below the top margin. Each box covers the rows y to y + total -
  // 1 and the next starts at y + total: a total of 40 starting at 51 ends at 90, and the next
  // begins at 91.
  int y = control.FTopMargin + 1;
  for (int total : totals) {
    // A style missing from the table would leave its total at 0 and stop the test here. The bound
    // also keeps the points sampled below, such as y + 2 and bottom - 1, inside the box.
    ASSERT_GT(total, 4);
    const int bottom = y + total - 1;
    EXPECT_EQ(image.pixel(29, bottom - 1), kDarkGrey) << "right edge of the box at " << y;
    EXPECT_EQ(image.pixel(15, bottom), kDarkGrey) << "bottom edge of the box at " << y;
    // White above and dark grey at the right and below give the box its raised look, so the three
    // edges are checked for different colours.
    EXPECT_EQ(image.pixel(15, y), qRgb(255, 255, 255)) << "top edge of the box at " << y;
    EXPECT_EQ(image.pixel(2, y + 2), kSilver);
    // The area leaves out the top row, the bottom row and the right edge, so what is counted can
    // come only from the label.
    EXPECT_GT(TextPixels(image, 2, y + 1, 28, bottom), 0) << "a label in the box at " << y;
    y += total;
  }
  // The empty box runs from there to the bottom margin and carries no text.
  const int end = control.FPageHeight - control.FBottomMargin - 1;
  EXPECT_EQ(image.pixel(15, end), kDarkGrey);
  // After the loop y is the row just below the last labelled box, which is where the empty box has
  // its white top edge.
  EXPECT_EQ(image.pixel(15, y), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(15, (y + end) / 2), kSilver);
  EXPECT_EQ(TextPixels(image, 2, y + 1, 28, end), 0);
}

// No table is made here, so what appears comes from the page itself. Both views have to give the
// same outline and marks, and only the gutter tells them apart.
TEST(ReportPainting, BeforeABuildThePreviewShowsOnlyTheOutlineAndTheCornerMarks) {
  for (const bool design : {true, false}) {
    TReportControl control;
    control.FDesignStatus = design;
    control.FPreviewStatus = !design;
    const QImage image = Paint(control);
    // The four margins bound the area that the marks surround: l and t are its left and top, r and
    // b its right and bottom.
    const int l = control.FLeftMargin, t = control.FTopMargin;
    const int r = control.FPageWidth - control.FRightMargin, b = control.FPageHeight - control.FBottomMargin;
    struct Point {
      int x, y;
    };
    // Each corner is probed twice, once on the arm that runs up or down and once on the arm that
    // runs sideways. The distances from 5 to 24 pixels show that the arms are unbroken near and
    // far from the corner.
    for (const Point p : {Point{l, t - 12}, Point{l - 12, t}, Point{r, t - 24}, Point{r + 24, t}, Point{l, b + 12},
                          Point{l - 24, b}, Point{r, b + 5}, Point{r + 5, b}})
      EXPECT_EQ(image.pixel(p.x, p.y), kDarkGrey) << design << " at " << p.x << "," << p.y;
    // Marks point away from the area: nothing inside it, nothing 26 pixels out.
    EXPECT_EQ(image.pixel(l + 5, t), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(l, t - 26), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 300), qRgb(0, 0, 0)) << "the page outline";
    EXPECT_EQ(image.pixel(control.FPageWidth - 1, 300), qRgb(0, 0, 0));
    EXPECT_EQ(TextPixels(image, l + 1, t + 1, r - 1, b - 1), 0);
    // The comparison with the flag checks both directions: silver has to be there when designing
    // and has to be absent in the preview.
    EXPECT_EQ(image.pixel(15, t + 5) == kSilver, design) << "the gutter only in the editing view";
  }
}

// Cells keep their full-size coordinates at any zoom, so it is the paint rectangle that is
// converted before the two are compared. Comparing them unconverted would skip cells that are
// visible at 50 %.
TEST(ReportPainting, APaintRectangleAtAZoomIsComparedWithTheCellsAtFullSize) {
  // At 50 % the rectangle (10, 10, 21, 21) reaches the cells as (20, 20, 42, 42).
  struct Case {
    TRect cell;
    bool painted;
  };
  // Touching counts as meeting. A cell starting at 42 is painted and one starting at 43 is not,
  // and likewise a cell ending at 20 is painted and one ending at 19 is not.
  const Case cases[] = {
      {{42, 20, 60, 60}, true},  {{43, 20, 60, 60}, false}, {{0, 0, 20, 20}, true},
      {{0, 0, 19, 19}, false},   {{0, 42, 30, 60}, true},   {{0, 43, 30, 60}, false},
  };
  for (const Case& c : cases) {
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0);
    control.SetScale(50);
    TReportCell* cell = control.FLineList[0]->FCells[0];
    // The rectangle is written straight into the cell, so each case tests exactly these
    // coordinates and not those that a layout would give.
    cell->FCellRect = c.cell;
    // The colour has red in its lowest byte, which is why 0x0000FF is looked for as qRgb(255, 0,
    // 0).
    cell->SetBkColor(0x0000FF);
    // A QRect made of two points includes both, so (10, 10) to (20, 20) is 11 pixels wide and its
    // exclusive end is 21, which doubles to 42.
    const QImage image = Paint(control, QRect(QPoint(10, 10), QPoint(20, 20)), Blank(400, 400));
    // Dividing by 4 takes the middle and halves it for the zoom. For the first cell this gives
    // (102 / 4, 80 / 4) = (25, 20), a point right of the paint rectangle, so a cell that is met is
    // expected to be painted beyond it.
    const int midX = (c.cell.Left + c.cell.Right) / 4, midY = (c.cell.Top + c.cell.Bottom) / 4;
    EXPECT_EQ(image.pixel(midX, midY) == qRgb(255, 0, 0), c.painted)
        << c.cell.Left << "," << c.cell.Top << "," << c.cell.Right << "," << c.cell.Bottom;
  }
}

TEST(ReportPainting, TheSelectionIsInvertedOnlyAtFullSize) {
  for (const int zoom : {100, 50, 200}) {
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
    TReportCell* cell = control.FLineList[0]->FCells[1];
    control.AddSelectedCell(cell);
    control.SetScale(zoom);
    const QImage image = Paint(control);
    const TRect& r = cell->FCellRect;
    // The middle of the cell is found at full size and then moved to the zoom. A middle of 101 is
    // looked for at 50 when the zoom is 50.
    const int x = (r.Left + r.Right) / 2 * zoom / 100, y = (r.Top + r.Bottom) / 2 * zoom / 100;
    // The cell is white inside, so inversion turns its middle dark. At 50 % and 200 % it has to
    // stay light although the cell is still selected.
    EXPECT_EQ(IsDark(image, x, y), zoom == 100) << zoom;
    // The inverted area leaves the cell's left border alone.
    if (zoom == 100) EXPECT_EQ(image.pixel(r.Left, y), qRgb(0, 0, 0));
  }
}

// Both switches are used up by the paint that obeys them. If one stayed set, the view would remain
// stale or incomplete in later paints.
TEST(ReportPainting, LockAndUpdateCellEachTakeExactlyOnePaint) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
  // Magenta is not a colour the view paints here, so a pixel that still has it was left untouched.
  // The point (0, 300) lies on the page outline and turns black in a whole paint.
  const QRgb magenta = qRgb(255, 0, 255);
  control.FLockWindow = true;
  QImage image = Paint(control, QRect(), Blank(control.width(), control.height(), 96, magenta));
  EXPECT_EQ(image.pixel(0, 300), magenta) << "a locked window paints nothing";
  EXPECT_FALSE(control.FLockWindow);

  TReportCell* cell = control.FLineList[0]->FCells[1];
  cell->SetBkColor(0x00FF00);
  control.FUpdateCell = cell;
  image = Paint(control, QRect(), Blank(control.width(), control.height(), 96, magenta));
  EXPECT_EQ(image.pixel(0, 300), magenta) << "only the cell is painted";
  const TRect& r = cell->FCellRect;
  EXPECT_EQ(image.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), qRgb(0, 255, 0));
  const TRect& other = control.FLineList[0]->FCells[0]->FCellRect;
  // The neighbour in the same line keeps the magenta, so the paint is limited to the one cell and
  // does not take in its line.
  EXPECT_EQ(image.pixel((other.Left + other.Right) / 2, (other.Top + other.Bottom) / 2), magenta);
  EXPECT_EQ(control.FUpdateCell, nullptr);
  image = Paint(control, QRect(), Blank(control.width(), control.height(), 96, magenta));
  EXPECT_EQ(image.pixel(0, 300), qRgb(0, 0, 0)) << "the next paint is whole again";
}

// Records the rectangles of the paint events a widget receives.
class PaintWatch : public QObject {
 public:
  QList<QRect> rects;
  QRegion region;  // everything painted
  // Returning false passes the event on, so the widget still paints itself while it is being
  // watched. The list keeps the bounding rectangle of each event in order, whereas the region
  // gathers the exact areas into one.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      rects << static_cast<QPaintEvent*>(event)->rect();
      region += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
};

TEST(ReportPainting, AnErasedRectangleIsPaintedAfreshAtTheZoom) {
  struct Case {
    int zoom;
    TRect erased;
    QList<QRect> painted;
  };
  // Right and bottom of the erased rectangle are exclusive, but a QRect made of points includes
  // its last pixel. At 150 %, 30 becomes 45 and 40 becomes 60, so the last painted pixel is (44,
  // 59).
  const Case cases[] = {
      {150, {10, 20, 30, 40}, {QRect(QPoint(15, 30), QPoint(44, 59))}},
      {100, {10, 20, 30, 40}, {QRect(QPoint(10, 20), QPoint(29, 39))}},
      {150, {3, 5, 7, 9}, {QRect(QPoint(5, 8), QPoint(10, 13))}},  // 4.5, 7.5, 10.5, 13.5: halves up
      {100, {10, 50, 30, 40}, {}},                                  // nothing below its top
  };
  for (const Case& c : cases) {
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
    control.FReportScale = c.zoom;
    control.resize(400, 400);
    control.show();
    // The paints caused by showing the widget are worked off before the watch is installed, since
    // they would otherwise be recorded along with the erased rectangle.
    QCoreApplication::processEvents();
    PaintWatch watch;
    control.installEventFilter(&watch);
    control.EraseRect(c.erased);
    // Paint events that are waiting are delivered here, before the list is compared. For the
    // inverted rectangle the list has to stay empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.rects, c.painted) << c.zoom;
  }
}

// The layout pass of the editing view stacks the lines from the top margin by their heights (the
// larger of drag and least height) and repaints only what moved, with the gutter strip.
TEST(ReportPainting, TheEditingLayoutPassStacksTheLinesAndRepaintsWhatMoved) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0);
  QList<TReportLine*>& lines = control.FLineList;
  struct Heights {
    int drag, least;
  };
  // The larger value wins in each pair: 40 over 20, 25 over 10 and 22 over 0. The second line
  // shows the least height taking over from a smaller drag height.
  const Heights heights[] = {{40, 20}, {10, 25}, {0, 22}};
  for (int i = 0; i < 3; ++i) {
    lines[i]->FDragHeight = heights[i].drag;
    // Each cell of the line gets the same least height, so the result does not depend on which
    // cell decides it.
    for (TReportCell* cell : lines[i]->FCells) cell->FDragCellHeight = heights[i].least;
  }
  control.UpdateLines();
  const int top = control.FTopMargin;
  EXPECT_EQ(lines[0]->FLineTop, top);
  EXPECT_EQ(lines[1]->FLineTop, top + 40);
  EXPECT_EQ(lines[2]->FLineTop, top + 40 + 25);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i]->FIndex, i);

  control.resize(control.FPageWidth, control.FPageHeight);
  control.show();
  QCoreApplication::processEvents();
  // The rectangle is read at the time of the call, so after a layout pass the point lies in the
  // line's new place.
  const auto middle = [](const TReportLine* line) {
    const TRect& r = line->FLineRect;
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  struct Case {
    const char* name;
    int lastDrag;  // the last line's new drag height
    bool lastRepainted;
  };
  // The order matters. The first case grows the last line to 60, and the second sets the same 60
  // again, so that its layout pass finds nothing to move.
  for (const Case c : {Case{"only the last line grows", 60, true}, Case{"nothing changed", 60, false}}) {
    SCOPED_TRACE(c.name);
    PaintWatch watch;
    control.installEventFilter(&watch);
    lines[2]->FDragHeight = c.lastDrag;
    control.UpdateLines();
    QCoreApplication::processEvents();
    // Each round has its own watch, so this one is taken off before the checks and before the next
    // is installed.
    control.removeEventFilter(&watch);
    // The strip is expected in both cases, even when no line has moved.
    EXPECT_TRUE(watch.region.contains(QPoint(15, top + 5))) << "the gutter strip";
    EXPECT_EQ(watch.region.contains(middle(lines[2])), c.lastRepainted);
    EXPECT_FALSE(watch.region.contains(middle(lines[0])));
    EXPECT_FALSE(watch.region.contains(middle(lines[1])));
  }
  EXPECT_EQ(lines[2]->LineHeight(), 60);
}

TEST(ReportPainting, TheBodyFrameWidthFollowsItsSettingAndTheZoom) {
  struct Case {
    int setting, zoom, width;
  };
  // Width 1 is the thin frame: 96 / 57.6 = 1.67 pixels at 100 %.
  const Case cases[] = {{1, 100, 2}, {1, 200, 3}, {3, 100, 3}, {3, 200, 6}, {2, 50, 1}};
  for (const Case& c : cases) {
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0);
    control.FDesignStatus = false;
    control.FPreviewStatus = true;
    // The state of a built report is put in by hand: one line on page 1, which begins at line
    // index 0, and page 1 on show. This lets the preview paint its body without a build.
    control.FLineList[0]->FPageIndex = 1;
    control.FPageIndexList = {0};
    control.FCurPageNum = 1;
    control.FBesidesLine = true;
    control.FBesidesLineWidth = c.setting;
    control.FBesidesLines = {TRect{200, 300, 500, 700}};
    control.SetScale(c.zoom);
    const QImage image = Paint(control);
    // The run is measured at the frame's left edge, 200, and halfway down, (300 + 700) / 2 = 500,
    // far from the horizontal edges, which would lengthen it. Both values follow the zoom.
    const int left = 200 * c.zoom / 100, middle = 500 * c.zoom / 100;
    EXPECT_EQ(DarkRun(image, left, middle, true), c.width) << c.setting << " at " << c.zoom;
    EXPECT_EQ(control.FCurPageFirstLineIndex, 0);
    EXPECT_EQ(control.FCurPageLastLineIndex, 0);
  }
}

TEST(ReportPainting, TheWatermarkHookRunsBeforeTheCellsAndOverEachBackground) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
  control.SetScale(50);
  struct Call {
    TRect rect;
    bool isPre;
  };
  QList<Call> calls;
  // The hook records its calls in order and fills the whole area it is given, so the image shows
  // what was painted before it and what after.
  control.OnDrawWatermark = [&](QPainter& painter, const TRect& r, bool isPre) {
    calls.append({r, isPre});
    painter.fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), QColor(255, 0, 255));
  };
  const QImage image = Paint(control, QRect(0, 0, 400, 500));
  // One call is for the page and one for each of the two cells. The count has to hold before the
  // calls are indexed below.
  ASSERT_EQ(calls.size(), 3);
  // The first rectangle is in full-size units: 400 by 500 pixels at 50 % are 800 by 1000. The
  // calls for the cells have zoomed rectangles instead.
  EXPECT_EQ(calls[0].rect, (TRect{0, 0, 800, 1000})) << "the page's area at full size";
  for (int i = 0; i < 2; ++i) {
    const TRect& c = control.FLineList[0]->FCells[i]->FCellRect;
    const TRect zoomed{report::Round(c.Left / 2.0), report::Round(c.Top / 2.0), report::Round(c.Right / 2.0),
                       report::Round(c.Bottom / 2.0)};
    EXPECT_EQ(calls[i + 1].rect, zoomed) << "over the cell's background, zoomed";
    EXPECT_TRUE(calls[i + 1].isPre);
    EXPECT_EQ(image.pixel((zoomed.Left + zoomed.Right) / 2, (zoomed.Top + zoomed.Bottom) / 2), qRgb(255, 0, 255));
    // The border shares the left edge of the filled area. Black there means that it was drawn
    // after the hook ran, while magenta in the middle means that the background was drawn before.
    EXPECT_EQ(image.pixel(zoomed.Left, (zoomed.Top + zoomed.Bottom) / 2), qRgb(0, 0, 0)) << "borders lie over it";
  }
}

}  // namespace
