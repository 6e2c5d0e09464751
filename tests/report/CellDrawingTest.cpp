// One cell drawn on the screen (an image at 96 dpi) and on paper (an image at a printer's
// resolution): the editing grid, the borders forced on a page's run of detail lines, fills, least
// printed widths, the empty-value slash, merged pieces and zoomed borders.
#include <gtest/gtest.h>

#include <QPainter>

#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "tests/report/ViewPixels.h"

namespace {

using report::test::Blank;
using report::test::DarkRun;
using report::test::IsDark;

// The edge checks compare exact colours instead of dark against light, because the silver of the
// grid has to be told from the white ground as well as from a dark border.
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kWhite = qRgb(255, 255, 255);

// SetCellLines works on the selected cells, so every cell is selected first and the selection is
// dropped again afterwards. With their own borders gone, a line found on an edge comes from the
// grid, from the closing of a page's detail lines or from a border the test sets itself.
void NoBorders(TReportControl& control) {
  for (TReportLine* line : control.FLineList)
    for (TReportCell* cell : line->FCells) control.AddSelectedCell(cell);
  control.SetCellLines(false, false, false, false, 0, 0, 0, 0);
  control.RemoveAllSelectedCell();
}

// Draws a single cell on an otherwise empty image of 9 by 12 inches. At 96 dpi that is 864 by 1152
// pixels, enough for the default page of 824 by 1122, so at 100 % FCellRect serves directly as
// pixel coordinates. Neighbours are not drawn: a shared edge shows only if this very cell draws
// it.
QImage PaintOne(TReportCell* cell, bool print = false, int dpi = 96, QColor fill = Qt::white) {
  QImage image = Blank(dpi * 9, dpi * 12, dpi, fill);
  QPainter painter(&image);
  if (print)
    cell->PrintCell(painter);
  else
    cell->PaintCell(painter, false);
  return image;
}

struct Edges {
  QRgb left, top, right, bottom;
};

// Samples one pixel in the middle of each side, away from the corners, where the line of an
// adjoining side would be hit instead. It suits screen images only, as printed borders lack the
// shift of one pixel.
Edges EdgesOf(const QImage& image, const TRect& r) {
  const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
  // Borders are drawn one pixel up: top at Top − 1, bottom at Bottom − 1.
  return {image.pixel(r.Left, midY), image.pixel(midX, r.Top - 1), image.pixel(r.Right, midY),
          image.pixel(midX, r.Bottom - 1)};
}

TEST(CellDrawing, TheEditingGridShowsEveryCellsRightAndBottomAndTheOuterLeftAndTop) {
  TReportControl control;
  control.NewTable(3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  NoBorders(control);
  struct Case {
    int line, col;
    bool left, top;
  };
  // The corner cell draws all four sides, the others in the first row also their top and the
  // others in the first column also their left. Cell 2,2 leaves its left and top to its
  // neighbours, so that no grid line is drawn twice.
  const Case cases[] = {{0, 0, true, true}, {0, 1, false, true}, {1, 0, true, false}, {2, 2, false, false}};
  for (const Case& c : cases) {
    TReportCell* cell = control.FLineList[c.line]->FCells[c.col];
    const Edges e = EdgesOf(PaintOne(cell), cell->FCellRect);
    EXPECT_EQ(e.left, c.left ? kSilver : kWhite) << c.line << "," << c.col;
    EXPECT_EQ(e.top, c.top ? kSilver : kWhite) << c.line << "," << c.col;
    EXPECT_EQ(e.right, kSilver) << c.line << "," << c.col;
    EXPECT_EQ(e.bottom, kSilver) << c.line << "," << c.col;
  }
}

TEST(CellDrawing, OwnedCellsAreLeftToTheirOwnerInTheEditingView) {
  TReportControl control;
  control.NewTable(2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  control.AddSelectedCell(control.FLineList[0]->FCells[0]);
  control.AddSelectedCell(control.FLineList[1]->FCells[0]);
  control.CombineCell();
  TReportCell* owned = control.FLineList[1]->FCells[0];
  ASSERT_NE(owned->FOwnerCell, nullptr);
  // Colours are stored with red in the lowest byte, so this is pure red. Had the owned cell
  // painted itself, the middle pixel below would be red and the right edge silver.
  owned->SetBkColor(0x0000FF);
  const QImage image = PaintOne(owned);
  const TRect& r = owned->FCellRect;
  EXPECT_EQ(image.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), kWhite);
  EXPECT_EQ(image.pixel(r.Right, (r.Top + r.Bottom) / 2), kWhite);
}

// Column head, three detail lines and a foot without borders; the last detail and the foot on
// page 2.
class BuiltPage : public ::testing::Test {
 protected:
  TReportControl control;
  // NewTable makes five lines here: the head at 0, the details at 1 to 3 and the foot at 4. The
  // page array has one entry for each of them, so the two must be changed together. Design mode
  // off and preview on take the editing grid away.
  void SetUp() override {
    control.NewTable(0, 0, 1, 2, 3, 2, 1, 2, 0, 0, 0, 0);
    NoBorders(control);
    control.FDesignStatus = false;
    control.FPreviewStatus = true;
    const int pages[] = {1, 1, 1, 2, 2};
    for (int i = 0; i < control.FLineList.size(); ++i) control.FLineList[i]->FPageIndex = pages[i];
  }
  TReportCell* Cell(int line) { return control.FLineList[line]->FCells[0]; }
};

TEST_F(BuiltPage, EachPagesRunOfDetailLinesIsClosedAtTopAndBottom) {
  struct Case {
    int line;
    bool allowLine, top, bottom;
  };
  const Case cases[] = {
      {0, true, false, false},  // the column head is no detail line
      {1, true, true, false},   {2, true, false, true},  {3, true, true, true},
      {1, false, false, false},  // a batch printed without lines
  };
  for (const Case& c : cases) {
    control.FLineList[c.line]->FAllowLine = c.allowLine;
    for (const bool print : {false, true}) {
      TReportCell* cell = Cell(c.line);
      const QImage image = PaintOne(cell, print);
      const TRect& r = cell->FCellRect;
      const int midX = (r.Left + r.Right) / 2;
      // The screen draws borders one pixel up; paper on the cell's own edges.
      const int up = print ? 0 : 1;
      EXPECT_EQ(IsDark(image, midX, r.Top - up), c.top) << c.line << " print " << print;
      EXPECT_EQ(IsDark(image, midX, r.Bottom - up), c.bottom) << c.line << " print " << print;
      EXPECT_FALSE(IsDark(image, r.Left, (r.Top + r.Bottom) / 2)) << "no side borders, no grid";
    }
    // A case sets the flag of its own line only, so it goes back to true before the next case
    // looks at the same table.
    control.FLineList[c.line]->FAllowLine = true;
  }
}

TEST_F(BuiltPage, WhiteIsFilledOnTheScreenButNotOnPaper) {
  // A backdrop that is not white, so that a cell filled with white differs from one that was not
  // filled at all.
  const QColor grey(0x30, 0x60, 0x90);
  struct Case {
    unsigned back;
    bool print;
    QRgb expected;
  };
  const Case cases[] = {
      {0xFFFFFF, false, kWhite},          {0xFFFFFF, true, grey.rgb()},       {kNoBackColor, false, kWhite},
      {kNoBackColor, true, grey.rgb()},   {0x0000FF, false, qRgb(255, 0, 0)}, {0x0000FF, true, qRgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    TReportCell* cell = Cell(0);
    cell->SetBkColor(c.back);
    const QImage image = PaintOne(cell, c.print, 96, grey);
    const TRect& r = cell->FCellRect;
    EXPECT_EQ(image.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), c.expected)
        << std::hex << c.back << " print " << c.print;
  }
}

TEST_F(BuiltPage, PrintedBordersKeepTheLeastWidthOfThePrintersResolution) {
  struct Case {
    int dpi;
    double mm;
    int width;
  };
  // round(600 / 296 + 0.5) = 3 and round(300 / 296 + 0.5) = 2 pixels at least.
  const Case cases[] = {{600, 0, 3}, {300, 0, 2}, {600, 0.1, 3}, {600, 1, 24}, {300, 1, 12}};
  for (const Case& c : cases) {
    TReportCell* cell = Cell(0);
    cell->FLeftLine = true;
    cell->FLeftLineWidthEx = c.mm;
    const QImage image = PaintOne(cell, true, c.dpi);
    const TRect& r = cell->FCellRect;
    // FCellRect stays in units of 96 dpi even for paper, so the place to measure is scaled here: a
    // left edge at 107 is 668.75 at 600 dpi, hence pixel 669.
    const int x = report::Round(r.Left / 96.0 * c.dpi);
    const int y = report::Round((r.Top + r.Bottom) / 2 / 96.0 * c.dpi);
    EXPECT_EQ(DarkRun(image, x, y, true), c.width) << c.dpi << " dpi, " << c.mm << " mm";
  }
}

TEST_F(BuiltPage, ScreenBordersFollowTheZoom) {
  struct Case {
    int zoom;
    double mm;
    int width;
  };
  // 1 mm is round(3.78) = 4 pixels at 100 %; a border of 0 mm stays 1 pixel at every zoom.
  const Case cases[] = {{100, 1, 4}, {200, 1, 8}, {50, 1, 2}, {100, 0, 1}, {200, 0, 1}};
  for (const Case& c : cases) {
    TReportCell* cell = Cell(0);
    cell->FLeftLine = true;
    cell->FLeftLineWidthEx = c.mm;
    // The zoom changes only the drawing. FCellRect keeps its values for 100 %, which is why the
    // coordinates below are scaled by hand before the border is measured.
    control.FReportScale = c.zoom;
    const QImage image = PaintOne(cell);
    const TRect& r = cell->FCellRect;
    const int x = report::Round(r.Left * c.zoom / 100.0);
    const int y = report::Round((r.Top + r.Bottom) / 2 * c.zoom / 100.0);
    EXPECT_EQ(DarkRun(image, x, y, true), c.width) << c.zoom << " %, " << c.mm << " mm x " << x << " " << IsDark(image, x-1, y) << IsDark(image, x+1, y);
  }
}

TEST_F(BuiltPage, TheEmptyValueMarkDrawsOneSlashAndNoText) {
  for (const bool print : {false, true}) {
    TReportCell* cell = Cell(2);
    cell->SetCellText(QStringLiteral("@/"));
    const QImage slash = PaintOne(cell, print);
    cell->SetCellText(QStringLiteral("@/金额"));
    // Whole images are compared, so a single pixel of text drawn beside the slash would fail the
    // test.
    EXPECT_EQ(PaintOne(cell, print), slash) << "no text beside the mark; print " << print;
    cell->SetCellText(QStringLiteral("金额"));
    const QImage text = PaintOne(cell, print);
    EXPECT_NE(text, slash);
    const TRect& r = cell->FCellRect;
    // From the top-right corner to the bottom-left one, through the middle.
    const int up = print ? 0 : 1;
    EXPECT_TRUE(IsDark(slash, r.Right - 1, r.Top - up)) << print;
    EXPECT_TRUE(IsDark(slash, r.Left + 1, r.Bottom - up)) << print;
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2 - up;
    // The diagonal may pass the exact middle a pixel higher or lower, depending on how it is
    // rounded, so the rows above and below count too. The plain text is light at the middle, which
    // ties the dark pixel to the slash.
    EXPECT_TRUE(IsDark(slash, midX, midY) || IsDark(slash, midX, midY - 1) || IsDark(slash, midX, midY + 1)) << print;
    EXPECT_FALSE(IsDark(text, midX, midY)) << print;
  }
}

TEST_F(BuiltPage, AMergedCellDrawsOncePerPageWithItsOwnersTextAndBorders) {
  // The owner on line 1 (page 1) covers lines 2 (page 1) and 3 (page 2).
  TReportCell* owner = Cell(1);
  owner->SetCellText(QStringLiteral("合并一\r\n合并二"));
  owner->FLeftLine = true;
  TReportCell* samePage = Cell(2);
  TReportCell* nextPage = Cell(3);
  // The merge is wired by hand in both directions, FOwnerCell in the piece and FCellsList in the
  // owner, because the lines already have their pages here.
  for (TReportCell* owned : {samePage, nextPage}) {
    owned->FOwnerCell = owner;
    owner->FCellsList.append(owned);
    owned->FFirstChar = 1;
    owned->FLastChar = -1;
  }
  for (const bool print : {false, true}) {
    const QImage same = PaintOne(samePage, print);
    int dark = 0;
    for (int y = 0; y < same.height(); y += 2)
      for (int x = 0; x < same.width(); x += 2)
        if (IsDark(same, x, y)) ++dark;
    EXPECT_EQ(dark, 0) << "the piece on the owner's page draws nothing; print " << print;

    const QImage next = PaintOne(nextPage, print);
    const TRect& r = nextPage->FCellRect;
    EXPECT_TRUE(IsDark(next, r.Left, (r.Top + r.Bottom) / 2)) << "the owner's left border; print " << print;
    int text = 0;
    for (int y = r.Top + 1; y < r.Bottom - 2; ++y)
      for (int x = r.Left + 2; x < r.Right - 2; ++x)
        if (IsDark(next, x, y)) ++text;
    EXPECT_GT(text, 10) << "the owner's second row; print " << print;
  }
  // The owned cells belong to the lines; the owner must not keep them past the test.
  owner->FCellsList.clear();
  samePage->FOwnerCell = nextPage->FOwnerCell = nullptr;
}

}  // namespace
