// Merging and splitting cells, the cell property setters and the page setup, on a template made by
// NewTable at 96 dpi (page 824 px with the gutter, margins 77 px, cells between 107 and 747).
#include <gtest/gtest.h>

#include <functional>

#include "platform/paint/LogFont.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

namespace {

// Edits small templates through TReportControl and compares the cells' pixel geometry, links and
// fonts with numbers worked out by hand. Most tests follow one path: NewTable or hand-made lines
// give the grid, AddSelectedCell picks the targets, one operation runs on the selection, and the
// line and cell fields are read directly. A merge across lines keeps its cells in their lines and
// links them, the owner listing the others, so many checks ask whether an operation reached the
// owner, the merged cells or both. Designer mode keeps the template in FLineList; preview mode
// keeps it in lists by style, with the built pages in FLineList.
QList<int> Widths(const TReportLine* line) {
  QList<int> widths;
  for (const TReportCell* cell : line->FCells) widths << cell->FCellWidth;
  return widths;
}

// Lines with different cell counts can be compared by their edges where their widths say nothing:
// a head of two cells and a detail of four should still meet at the shared borders.
QList<int> RightEdges(const TReportLine* line) {
  QList<int> edges;
  for (const TReportCell* cell : line->FCells) edges << cell->FCellLeft + cell->FCellWidth;
  return edges;
}

// A page-head line of two cells over three detail lines of two cells.
void MakeGrid(TReportControl& control) {
  control.NewTable(1, 2, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0);
}

// The selection must hold at least two cells, fill a rectangle without gaps, and stay within one
// line style.
TEST(Merge, CanCombineOnlyOneRectangleOfOneStyle) {
  struct Case {
    const char* name;
    // Positions and not pointers, because the cells exist only once the case has made its own
    // grid.
    QList<QPair<int, int>> cells;  // line, cell
    bool expected;
  };
  const Case cases[] = {
      {"neighbours in a line", {{1, 0}, {1, 1}}, true},
      {"a column of two lines", {{1, 0}, {2, 0}}, true},
      {"a block of four", {{1, 0}, {1, 1}, {2, 0}, {2, 1}}, true},
      {"one cell", {{1, 0}}, false},
      {"lines 1 and 3 without 2", {{1, 0}, {3, 0}}, false},
      {"an L of three", {{1, 0}, {1, 1}, {2, 0}}, false},
      {"different styles", {{0, 0}, {1, 0}}, false},
  };
  // A fresh control for each case, since selected cells add up.
  for (const Case& c : cases) {
    TReportControl control;
    MakeGrid(control);
    for (const auto& [line, cell] : c.cells) control.AddSelectedCell(control.FLineList[line]->FCells[cell]);
    EXPECT_EQ(control.CanCombine(), c.expected) << c.name;
  }
}

TEST(Merge, CombineCellWithinALineJoinsWidthsAndTexts) {
  TReportControl control;
  MakeGrid(control);
  TReportLine* line = control.FLineList[1];
  line->FCells[0]->SetCellText(QStringLiteral("A"));
  line->FCells[1]->SetCellText(QStringLiteral("B"));
  // Summed before the merge, which takes the second cell out of the line.
  const int total = line->FCells[0]->FCellWidth + line->FCells[1]->FCellWidth;
  QList<TReportCell*> announced;
  // The handler keeps the last list it was given, so that the announced selection can be compared
  // with the control's own.
  control.OnCellSelected = [&](TReportControl*, const QList<TReportCell*>& cells) { announced = cells; };
  control.AddSelectedCell(line->FCells[0]);
  control.AddSelectedCell(line->FCells[1]);
  control.CombineCell();
  ASSERT_EQ(line->FCells.size(), 1);
  EXPECT_EQ(line->FCells[0]->FCellWidth, total);
  // The texts are joined in cell order with CR LF between them.
  EXPECT_EQ(line->FCells[0]->FCellText, QStringLiteral("A\r\nB"));
  // The selection shrinks to the surviving cell, and that is what the handler hears about; a
  // leftover entry would point to a cell no longer in the line.
  EXPECT_EQ(control.FSelectCells, QList<TReportCell*>{line->FCells[0]});
  EXPECT_EQ(announced, control.FSelectCells);
}

TEST(Merge, CombineCellAcrossLinesMakesAnOwnerAndSplitCellReleasesIt) {
  TReportControl control;
  MakeGrid(control);
  TReportCell* upper = control.FLineList[1]->FCells[0];
  TReportCell* lower = control.FLineList[2]->FCells[0];
  upper->SetCellText(QStringLiteral("上"));
  lower->SetCellText(QStringLiteral("下"));
  control.AddSelectedCell(upper);
  control.AddSelectedCell(lower);
  control.CombineCell();
  // Across lines both cells stay in their lines. The link is kept on both sides, so the owner's
  // list and the merged cell's owner must agree.
  EXPECT_EQ(upper->FCellsList, QList<TReportCell*>{lower});
  EXPECT_EQ(lower->FOwnerCell, upper);
  EXPECT_EQ(upper->FCellText, QStringLiteral("上\r\n下"));
  // The text moves to the owner, and the merged cell is left empty.
  EXPECT_EQ(lower->FCellText, QString());
  EXPECT_EQ(control.FSelectCells, QList<TReportCell*>{upper});

  ASSERT_TRUE(control.CanSplit());
  // Splitting undoes the links on both sides but does not share the text out again.
  control.SplitCell();
  EXPECT_TRUE(upper->FCellsList.isEmpty());
  EXPECT_EQ(lower->FOwnerCell, nullptr);
  EXPECT_EQ(upper->FCellText, QStringLiteral("上\r\n下")) << "the joined text stays with the former owner";
  EXPECT_FALSE(control.CanSplit());
}

TEST(Merge, CombineCellOfSpansWithDifferentEdgesMergesNothing) {
  TReportControl control;
  MakeGrid(control);
  control.AddSelectedCell(control.FLineList[1]->FCells[0]);
  control.AddSelectedCell(control.FLineList[1]->FCells[1]);
  control.AddSelectedCell(control.FLineList[2]->FCells[0]);
  control.CombineCell();
  EXPECT_EQ(control.FLineList[1]->FCells.size(), 2);
  EXPECT_EQ(control.FLineList[2]->FCells.size(), 2);
  EXPECT_TRUE(control.FLineList[1]->FCells[0]->FCellsList.isEmpty());
  EXPECT_EQ(control.FSelectCells.size(), 3);
}

TEST(Merge, VSplitCellMakesPartsOfAboutTwelvePixelsAtLeast) {
  struct Case {
    // The requested number is an upper limit; the width may allow fewer parts.
    int width, number;
    QList<int> widths;  // of the split cell and the parts after it
  };
  const Case cases[] = {
      {40, 5, {13, 14, 13}},  // trunc(40 / 12 + 0.5) = 3 parts; the last part made sits next to the cell
      {40, 2, {20, 20}},
      {40, 1, {40}},
      {40, 0, {40}},   // no part asked for: nothing happens
      {40, -3, {40}},
  };
  for (const Case& c : cases) {
    TReportControl control;
    // One detail line of two cells; the second is a neighbour the split must leave alone.
    control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
    TReportLine* line = control.FLineList[0];
    line->FCells[0]->SetCellWidth(c.width);
    // Lays the line out with the narrowed cell before the split measures it.
    control.UpdateLines();
    control.AddSelectedCell(line->FCells[0]);
    control.VSplitCell(c.number);
    // Compares the parts only. For 40 pixels in 3 parts, two get trunc(40 / 3) = 13 and the
    // remaining 14 goes to the third, so that the sum stays 40.
    EXPECT_EQ(Widths(line).mid(0, c.widths.size()), c.widths) << c.number;
    // The extra one is the untouched neighbour.
    EXPECT_EQ(line->FCells.size(), c.widths.size() + 1) << c.number;
  }
}

TEST(Merge, VSplitCellOfAnOwnerSplitsItsMergedCellsAlike) {
  TReportControl control;
  MakeGrid(control);
  TReportCell* upper = control.FLineList[1]->FCells[0];
  TReportCell* lower = control.FLineList[2]->FCells[0];
  control.AddSelectedCell(upper);
  control.AddSelectedCell(lower);
  control.CombineCell();
  // Taken after the merge, when the selection holds the owner alone.
  const int width = upper->FCellWidth;
  control.VSplitCell(2);
  const TReportLine* top = control.FLineList[1];
  const TReportLine* below = control.FLineList[2];
  ASSERT_EQ(top->FCells.size(), 3);
  ASSERT_EQ(below->FCells.size(), 3);
  EXPECT_EQ(top->FCells[0]->FCellWidth + top->FCells[1]->FCellWidth, width);
  // The line below must be cut at the same places, or the new parts could not span both lines.
  EXPECT_EQ(Widths(below).mid(0, 2), Widths(top).mid(0, 2));
  // The one merged area becomes two side by side: each upper part owns the part beneath it, and
  // the new part gets its own links.
  EXPECT_EQ(top->FCells[0]->FCellsList, QList<TReportCell*>{below->FCells[0]});
  EXPECT_EQ(top->FCells[1]->FCellsList, QList<TReportCell*>{below->FCells[1]});
  EXPECT_EQ(below->FCells[1]->FOwnerCell, top->FCells[1]);
}

// The height a cell asks for: font height, spacing and border widths. The height is negative in a
// LOGFONT, hence abs. The two spacing terms are cut separately: with e = 3 they give 4 + 1 = 5,
// where 2 × e would give 6.
int Requested(int fontHeight, const TReportCell& cell) {
  const int e = cell.FFontExtHeight;
  return std::abs(fontHeight) + report::Trunc(1.5 * e) + report::Trunc(0.5 * e) + cell.FTopLineWidth +
         cell.FBottomLineWidth;
}

TEST(CellProperties, SetCellLinesSetsPixelWidthsAndTheMergedCellsFollow) {
  TReportControl control;
  MakeGrid(control);
  TReportCell* upper = control.FLineList[1]->FCells[0];
  TReportCell* lower = control.FLineList[2]->FCells[0];
  upper->AddOwnedCell(lower, nullptr, true);
  // The control's own font gets a height of its own, since the requested height checked below is
  // worked out from this font.
  control.FcellFont = paint::MakeLogFont(QStringLiteral("宋体"), -20);
  control.AddSelectedCell(lower);  // works on its owner
  // The flags and the widths in millimetres both go left, top, right, bottom.
  control.SetCellLines(true, false, true, true, 0.5, 0, 1, 0.5);
  EXPECT_FALSE(upper->FTopLine);
  // A width of 0 mm still gives one pixel, even with the line switched off.
  EXPECT_EQ(upper->FTopLineWidth, 1);
  EXPECT_EQ(upper->FRightLineWidth, 4);   // round(1 / 25.4 × 96)
  // 0.5 / 25.4 × 96 = 1.89, rounded to 2.
  EXPECT_EQ(upper->FBottomLineWidth, 2);
  EXPECT_EQ(upper->FRightLineWidthEx, 1.0);
  EXPECT_EQ(upper->FRequestMinHeight, Requested(-20, *upper));
  // The merged cell takes over the owner's requested height, although its own borders are not
  // touched.
  EXPECT_EQ(lower->FRequestMinHeight, upper->FRequestMinHeight);
  EXPECT_TRUE(lower->FTopLine) << "the merged cell's own borders stay";
}

// Which operations on the selected cells count as a change of the template, and the picture's
// settings going to the owner of a merged cell.
TEST(CellProperties, SelectedCellOperationsAndTheModifiedMark) {
  struct Case {
    const char* name;
    // One operation on the selection; its arguments matter for the picture case alone.
    std::function<void(TReportControl&)> run;
    bool modifies;
  };
  const std::vector<Case> cases = {
      {"align", [](TReportControl& c) { c.SetCellAlign(1, 1); }, true},
      {"colours", [](TReportControl& c) { c.SetCellColor(0xFF, 0xFFFFFF); }, true},
      {"value", [](TReportControl& c) { c.SetCellValue(QStringLiteral("金额")); }, true},
      {"diagonal", [](TReportControl& c) { c.SetCellDiagonal(1); }, false},
      {"left margin", [](TReportControl& c) { c.SetCellLeftMargin(4); }, false},
      {"picture", [](TReportControl& c) { c.SetCellImage(1, 2, 2); }, false},
  };
  for (const Case& c : cases) {
    TReportControl control;
    MakeGrid(control);
    TReportCell* upper = control.FLineList[1]->FCells[0];
    TReportCell* lower = control.FLineList[2]->FCells[0];
    upper->AddOwnedCell(lower, nullptr, true);
    // Selects the merged cell and not its owner, so the picture case can show where the settings
    // end up.
    control.AddSelectedCell(lower);
    // Cleared after the preparation, so that the mark can come from the operation alone.
    control.FModified = false;
    c.run(control);
    EXPECT_EQ(control.FModified, c.modifies) << c.name;
    // Goes through std::string to compare the characters; two char pointers would compare
    // addresses.
    if (std::string(c.name) == "picture") {
      EXPECT_EQ(upper->FBackImage.FHAlign, 1);
      EXPECT_EQ(upper->FBackImage.FVAlign, 2);
      EXPECT_EQ(upper->FBackImage.FDisplayMode, 2);
      EXPECT_EQ(lower->FBackImage.FDisplayMode, 0) << "the merged cell draws its owner's picture";
    }
  }
}

TEST(Selection, EachCellOnceAndTheCellUnderAPoint) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0);
  TReportCell* top = control.FLineList[0]->FCells[0];
  TReportCell* middle = control.FLineList[1]->FCells[0];
  TReportCell* bottom = control.FLineList[2]->FCells[0];
  EXPECT_TRUE(control.AddSelectedCell(top));
  // A cell already selected is refused, and so is removing one that isn't; both leave the list as
  // it was.
  EXPECT_FALSE(control.AddSelectedCell(top));
  EXPECT_FALSE(control.RemoveSelectedCell(middle));
  EXPECT_EQ(control.FSelectCells, QList<TReportCell*>{top});
  // A cell's rectangle leaves out its bottom edge: the point there is the next line's.
  EXPECT_EQ(control.CellFromPoint(QPoint(top->FCellRect.Left + 5, top->FCellRect.Bottom)), middle);

  // On built pages a merged cell answers its owner on the owner's page, else the first merged
  // cell on its own page.
  top->AddOwnedCell(middle, nullptr, false);
  // The top cell now owns both cells below it, so a point in the bottom one has to be answered by
  // another cell.
  top->AddOwnedCell(bottom, nullptr, false);
  control.FDesignStatus = false;
  struct Case {
    // The page of the middle and the bottom line; the owner's line stays on page 1.
    int middlePage;
    TReportCell* expected;
  };
  for (const Case c : {Case{1, top}, Case{2, middle}}) {
    control.FLineList[0]->FPageIndex = 1;
    control.FLineList[1]->FPageIndex = c.middlePage;
    control.FLineList[2]->FPageIndex = c.middlePage;
    control.FPageIndexList = c.middlePage == 1 ? QList<int>{0} : QList<int>{0, 1};
    control.FCurPageNum = c.middlePage;
    // Called for its effect on the rectangles, as the lines have just been given other pages.
    for (TReportLine* line : control.FLineList) line->LineRect();
    // The point lies inside the bottom cell in both cases. On page 1 the answer is the owner; on
    // page 2, where the owner isn't shown, it is the middle cell.
    EXPECT_EQ(control.CellFromPoint(QPoint(bottom->FCellRect.Left + 3, bottom->CellTop() + 2)), c.expected)
        << c.middlePage;
  }
}

TEST(CellProperties, AFontStyleAlreadySetStillRunsTheLayoutPass) {
  TReportControl control;
  MakeGrid(control);
  TReportCell* cell = control.FLineList[1]->FCells[0];
  control.AddSelectedCell(cell);
  control.FModified = false;
  // Passes back the style the cell already has. The modified mark still gets set, unlike
  // SetDefaultFont, which ignores a font it already has.
  control.SetCellFontStyle(cell->FLogFont.lfWeight, cell->FLogFont.lfItalic, cell->FLogFont.lfUnderline);
  EXPECT_TRUE(control.FModified);
  control.SetCellFontStyle(700, 1, 0);
  EXPECT_EQ(cell->FLogFont.lfWeight, 700);
  EXPECT_EQ(cell->FLogFont.lfItalic, 1);
}

TEST(CellProperties, SetCellFontGivesTheTargetFontAndSize) {
  TReportControl control;
  MakeGrid(control);
  TReportCell* upper = control.FLineList[1]->FCells[0];
  TReportCell* lower = control.FLineList[2]->FCells[0];
  upper->AddOwnedCell(lower, nullptr, true);
  const auto font = paint::MakeLogFont(QStringLiteral("黑体"), -24);
  // The merged cell is selected, but the font goes to its owner.
  control.AddSelectedCell(lower);
  control.SetCellFont(font, 10.5);
  EXPECT_EQ(paint::FaceName(upper->FLogFont), QStringLiteral("黑体"));
  EXPECT_EQ(upper->FFontSize, 10.5);
  // The size in points overrides the height in the font: 10.5 × 96 / 72 = 14 pixels, not the 24
  // passed in.
  EXPECT_EQ(upper->FLogFont.lfHeight, -14);
  EXPECT_EQ(paint::FaceName(lower->FLogFont), QStringLiteral("宋体"));
  // The requested height is worked out from the font as passed, 24 pixels, while the owner's
  // stored font has 14. The owner's spacing and borders go into the sum, though the merged cell
  // keeps its own font.
  EXPECT_EQ(lower->FRequestMinHeight, Requested(-24, *upper));
}

TEST(CellProperties, BatchSetFontChangesOnlyTheStylesGiven) {
  TReportControl control;
  MakeGrid(control);
  QFont detail(QStringLiteral("黑体"));
  // A pixel size of 20 turns into a LOGFONT height of −20.
  detail.setPixelSize(20);
  const int top = control.FLineList[0]->FLineTop;
  // Six optional fonts by line style, the third for the detail lines; an empty one leaves its
  // style alone.
  control.BatchSetFont(std::nullopt, std::nullopt, detail, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(paint::FaceName(control.FLineList[0]->FCells[0]->FLogFont), QStringLiteral("宋体"));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(paint::FaceName(control.FLineList[i]->FCells[1]->FLogFont), QStringLiteral("黑体"));
    EXPECT_EQ(control.FLineList[i]->FCells[1]->FLogFont.lfHeight, -20);
  }
  // The head line comes before the changed ones, so new heights below must not move it.
  EXPECT_EQ(control.FLineList[0]->FLineTop, top);
}

// A preview's built lines: two copies of the template's detail line, as two pages would hold them.
TEST(CellProperties, BatchCellPropertyChangesTheColumnOnEveryPageWithPixelBorders) {
  TReportControl control;
  // In preview mode the template's line goes into a style list, and the built copies into
  // FLineList.
  control.FDesignStatus = false;
  auto* detail = new TReportLine;
  detail->FReportControl = &control;
  detail->FLineStyle = lsDetail;
  detail->CreateLine(control.FLeftMargin, 2, 600);
  control.FDetailLines << detail;
  for (int page = 0; page < 2; ++page) {
    auto* built = new TReportLine;
    built->FReportControl = &control;
    built->CopyLine(detail, false);
    // Both copies carry the same row index but different pages, so they stand for one template
    // line shown on two pages.
    built->FRowIndex = 0;
    built->FPageIndex = page;
    control.FLineList << built;
  }
  // A single cell on the first page is selected; the change must spread to the same column of the
  // other page and of the template line.
  control.AddSelectedCell(control.FLineList[0]->FCells[1]);
  const auto font = paint::MakeLogFont(QStringLiteral("黑体"), -16);
  control.BatchCellProperty(font, 0x0000FF, 0xFFFFFF, true, true, true, true, 0.5, 0.5, 0.5, 0.5, 12, 2, 1);
  // Both built copies and the template line must agree, or pages built later would differ from
  // those on screen.
  for (TReportLine* line : {control.FLineList[0], control.FLineList[1], detail}) {
    const TReportCell* cell = line->FCells[1];
    EXPECT_EQ(paint::FaceName(cell->FLogFont), QStringLiteral("黑体"));
    EXPECT_EQ(cell->FTextColor, 0x0000FFu);
    EXPECT_EQ(cell->FTopLineWidthEx, 0.5);
    EXPECT_EQ(cell->FTopLineWidth, 2) << "pixel widths follow the millimetres";
    EXPECT_EQ(cell->FHorzAlign, 2);
    // The neighbouring column keeps its font, so the change goes by column and not by line.
    EXPECT_EQ(paint::FaceName(line->FCells[0]->FLogFont), QStringLiteral("宋体"));
  }
  EXPECT_EQ(control.FLineList[1]->FCells[1]->FFontSize, 12);
  EXPECT_EQ(detail->FCells[1]->FFontSize, 0) << "the template line keeps its size";
}

TEST(PageSetup, SetMarginReflowsFromThePixelMarginWithTheDivisor25) {
  TReportControl control;
  MakeGrid(control);
  const QList<int> before = Widths(control.FLineList[1]);
  // The margins a new template has: trunc(20 × 96 / 25 + 0.5) = 77 pixels.
  control.SetMargin(20, 20, 20, 20);
  EXPECT_EQ(Widths(control.FLineList[1]), before) << "unchanged margins change nothing";

  control.SetMargin(25, 10, 20, 20);
  EXPECT_EQ(control.FLeftMargin, 96 + 30);  // trunc(25 × 96 / 25 + 0.5), not 94 with 25.4
  // 10 × 96 / 25 = 38.4, cut to 38 after the half is added.
  EXPECT_EQ(control.FTopMargin, 38);
  // The margins are answered in the millimetres given, not worked back from pixels: 38 pixels
  // would give 9.9.
  EXPECT_EQ(control.GetMargin(), (TRect{25, 10, 20, 20}));
  for (const TReportLine* line : control.FLineList) EXPECT_EQ(line->FCells[0]->FCellLeft, control.FLeftMargin);
  // 5 mm narrower: round(−18.9) = −19 px; round(−9.5) = −10 for the first cell, −9 for the last.
  EXPECT_EQ(Widths(control.FLineList[1]), (QList<int>{before[0] - 10, before[1] - 9}));
}

TEST(PageSetup, SetPageSizeKeepsSharedRightEdgesAligned) {
  for (const bool design : {true, false}) {
    TReportControl control;
    // A column head of two cells over a detail line of four, so that each head cell covers two
    // detail cells.
    control.NewTable(0, 0, 1, 2, 1, 4, 0, 0, 0, 0, 0, 0);
    if (!design) {
      // A preview holds the template in its style lists.
      control.FDesignStatus = false;
      for (TReportLine* line : control.FLineList) control.StyleList(line->FLineStyle)->append(line);
      // The lines have moved to the style lists; clearing drops the pointers here and leaves the
      // lines alive.
      control.FLineList.clear();
    }
    // Asked again after the resize, because the two modes keep their lines in different lists and
    // the lambda returns the current ones.
    auto lines = [&] { return design ? control.FLineList : control.FColHeadLines + control.FDetailLines; };
    // Checks the starting point: the edges must already meet for the test to say anything about
    // keeping them.
    ASSERT_EQ(RightEdges(lines()[0])[0], RightEdges(lines()[1])[1]);
    // A4 given upright and turned to landscape, so the 297 mm become the width.
    control.SetPageSize(210, 297, true);
    const QList<int> head = RightEdges(lines()[0]);
    const QList<int> detail = RightEdges(lines()[1]);
    // The width gained is shared out among two cells in one line and four in the other; rounding
    // each line on its own could part these edges by a pixel.
    EXPECT_EQ(head[0], detail[1]) << design;
    EXPECT_EQ(head[1], detail[3]) << design;
    EXPECT_EQ(head[1], 747 + 329) << design;  // 1123 − 794 px gained
    // The designer's page width includes the 30 pixel gutter, the preview's does not.
    EXPECT_EQ(control.FPageWidth, 1123 + (design ? 30 : 0));
    EXPECT_EQ(control.FPageHeight, 793);
    EXPECT_TRUE(control.FOrientation);
    if (design) EXPECT_TRUE(control.FDetailLines.isEmpty()) << "the designer's lists are lent, not kept";
  }
}

TEST(PageSetup, SetScaleAndSetDefaultFont) {
  TReportControl control;
  MakeGrid(control);
  control.SetScale(150);
  EXPECT_EQ(control.FReportScale, 150);
  // The zoom is also kept in a global, outside the control.
  EXPECT_EQ(CurrentReportZoom, 150);
  EXPECT_EQ(control.width(), report::TruncHalfUp(control.FPageWidth * 1.5));
  // Puts the global zoom back to 100, since it outlives this control and would reach later tests.
  control.SetScale(100);

  const auto font = paint::MakeLogFont(QStringLiteral("楷体"), -20);
  control.SetDefaultFont(font);
  for (const TReportLine* line : control.FLineList)
    for (const TReportCell* cell : line->FCells) {
      EXPECT_EQ(paint::FaceName(cell->FLogFont), QStringLiteral("楷体"));
      // With a new font a cell asks for exactly one row of it, whatever height it asked for
      // before.
      EXPECT_EQ(cell->FRequestMinHeight, cell->OneRowHeight());
    }
  control.FModified = false;
  control.SetDefaultFont(font);
  EXPECT_FALSE(control.FModified) << "the same font changes nothing";
}

}  // namespace

namespace {

TEST(Merge, CombineTotalMergesTheCallersLinesWhateverTheirStyle) {
  struct Case {
    // The number of lines to merge, and whose text the result shows: 0 the last cell's, 1 none, 2
    // the first cell's.
    int rowCount, valueMode;
    int ownedCells;       // merged into the first line's cell
    QString ownerText;
    // Three cells mean the last line was left alone, two that its first two cells were joined.
    int cellsInLastLine;
  };
  const Case cases[] = {
      {2, 0, 1, QStringLiteral("B2"), 2},  // the last cell's text, of the bottom line
      {2, 1, 1, QString(), 2},
      {2, 2, 1, QStringLiteral("A"), 2},
      {3, 0, 0, QStringLiteral("A"), 3},  // only two lines: nothing
      {1, 0, 0, QStringLiteral("A"), 2},  // within the last line
  };
  for (const Case& c : cases) {
    TReportControl control;
    control.FDesignStatus = false;
    QList<TReportLine*> totals;
    // Two different styles on purpose: CanCombine refuses such a selection, while CombineTotal
    // takes the lines it is given.
    for (TLineStyle style : {lsDetail, lsSubtotal}) {
      auto* line = new TReportLine;
      line->FReportControl = &control;
      line->FLineStyle = style;
      line->CreateLine(control.FLeftMargin, 3, 600);
      totals << line;
    }
    totals[0]->FCells[0]->SetCellText(QStringLiteral("A"));
    totals[0]->FCells[1]->SetCellText(QStringLiteral("A2"));
    totals[1]->FCells[0]->SetCellText(QStringLiteral("B"));
    totals[1]->FCells[1]->SetCellText(QStringLiteral("B2"));
    const TReportCell* second = totals[0]->FCells[1];
    // The span runs from the first cell's left edge to the second's right edge, so the third
    // column stays out. With two rows and mode 0, the area of A, A2, B and B2 becomes one cell
    // showing B2.
    control.CombineTotal(totals[0]->FCells[0]->FCellLeft, second->FCellLeft + second->FCellWidth, c.rowCount,
                         c.valueMode, totals);
    EXPECT_EQ(totals[0]->FCells[0]->FCellsList.size(), c.ownedCells) << c.rowCount << c.valueMode;
    EXPECT_EQ(totals[0]->FCells[0]->FCellText, c.ownerText) << c.rowCount << c.valueMode;
    EXPECT_EQ(totals[1]->FCells.size(), c.cellsInLastLine) << c.rowCount << c.valueMode;
    // These lines were handed over in the test's own list and not added to the control, so the
    // test deletes them.
    qDeleteAll(totals);
  }
}

// Requests that ask for nothing change nothing: a line added to a template without lines has
// nothing to copy, and a split into fewer than one part has no parts.
TEST(Merge, RequestsForNothingChangeNothing) {
  {
    TReportControl empty;
    // With no last line to copy from, the call must return without adding anything.
    empty.AddLine();
    EXPECT_TRUE(empty.FLineList.isEmpty());
  }
  for (int number : {0, -1, -100}) {
    SCOPED_TRACE(number);
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0);
    // A merged cell is the harder case for the split, which would have to cut the cells of both
    // lines.
    control.FLineList[0]->FCells[0]->AddOwnedCell(control.FLineList[1]->FCells[0], nullptr, true);
    control.UpdateLines();
    // Left edges and widths of all cells in one flat list: an extra cell makes it longer, and a
    // moved one changes a number.
    QList<int> before;
    for (const TReportLine* line : control.FLineList)
      for (const TReportCell* cell : line->FCells) before << cell->FCellLeft << cell->FCellWidth;
    control.AddSelectedCell(control.FLineList[0]->FCells[0]);
    control.VSplitCell(number);
    QList<int> after;
    for (const TReportLine* line : control.FLineList)
      for (const TReportCell* cell : line->FCells) after << cell->FCellLeft << cell->FCellWidth;
    EXPECT_EQ(after, before);
    // The merge must survive as well; the geometry alone would not show a lost link.
    EXPECT_EQ(control.FLineList[0]->FCells[0]->FCellsList, (QList<TReportCell*>{control.FLineList[1]->FCells[0]}));
  }
}

}  // namespace
