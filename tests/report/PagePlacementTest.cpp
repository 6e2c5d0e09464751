// The page-end rules of a build on hand-made lines: the page end point, the fit test, continuation
// lines, page frames and page numbers.
#include <gtest/gtest.h>

#include "report/engine/Accumulators.h"
#include "report/engine/ReportControl.h"

namespace {

// The heights are written after CreateLine, so they stand whatever it left in them. The line is in
// no list yet: a test either hands it to the control's lists or deletes it itself.
TReportLine* MakeLine(TReportControl& control, TLineStyle style, int cells, int height) {
  auto* line = new TReportLine;
  line->FReportControl = &control;
  line->FLineStyle = style;
  line->CreateLine(control.FLeftMargin, cells, 600);
  line->FDragHeight = height;
  line->FMinHeight = 0;
  return line;
}

TEST(PagePlacement, ThePageEndLeavesRoomForFootSubtotalsAndTotals) {
  TReportControl control;
  control.FPageFoodLines << MakeLine(control, lsPageFood, 1, 40);
  const int bottom = control.FPageHeight - control.FBottomMargin;
  EXPECT_EQ(control.PageFootTop(), bottom - 40);
  QList<TReportLine*> subtotals{MakeLine(control, lsSubtotal, 1, 25)};
  QList<TReportLine*> totals{MakeLine(control, lsTotal, 1, 30)};
  control.FCurSubTotalLines = &subtotals;
  control.FCurTotalLines = &totals;
  struct Case {
    bool includeFoot, lastViewTotal;
    int expected;
  };
  // The subtotal's 25 pixels are held back in all three cases and the foot's 40 only with
  // includeFoot. The total's 30 come on top only while FLastViewTotalLine is false, which gives 40
  // + 25 + 30 = 95 in the last case.
  const Case cases[] = {{true, true, bottom - 40 - 25}, {false, true, bottom - 25}, {true, false, bottom - 40 - 25 - 30}};
  for (const Case& c : cases) {
    control.FLastViewTotalLine = c.lastViewTotal;
    control.SetPageEndPoint(c.includeFoot);
    EXPECT_EQ(control.FPageEndPoint, c.expected) << c.includeFoot << c.lastViewTotal;
  }
  // The control is declared before both lists and so outlives them; without this reset it would be
  // destroyed while still pointing at dead lists and deleted lines.
  control.FCurSubTotalLines = control.FCurTotalLines = nullptr;
  qDeleteAll(subtotals);
  qDeleteAll(totals);
}

TEST(PagePlacement, LineFitsPage) {
  struct Case {
    const char* name;
    int top, height, request, cellMin;
    bool rowInPage, detailBefore;
    // 0 keeps the line on the page, 1 splits it and 2 sends it whole to the next page.
    int expected;
  };
  // The page end is 500.
  const Case cases[] = {
      {"bottom on the page end fits", 460, 40, 20, 20, false, false, 0},
      {"requested height passes: next page", 470, 40, 40, 20, false, false, 2},
      {"a cell's minimum passes: split", 470, 40, 20, 35, false, false, 1},
      {"no cell passes: fits once cut", 470, 40, 20, 25, false, false, 0},
      {"whole cells: moves instead of a split", 470, 40, 20, 35, true, true, 2},
      {"whole cells, first detail of the page: split", 470, 40, 20, 35, true, false, 1},
  };
  // With a top of 470 and a height of 40 the line ends at 510. A request of 40 also ends at 510,
  // so it moves; a cell minimum of 35 reaches 505, so it splits; one of 25 ends at 495, so it
  // stays.
  for (const Case& c : cases) {
    TReportControl control;
    control.FPageEndPoint = 500;
    control.FRowInPage = c.rowInPage;
    // Under FRowInPage a line moves on only if its page, here 3, already holds a detail. As the
    // first detail there it is split instead.
    if (c.detailBefore) {
      TReportLine* before = MakeLine(control, lsDetail, 1, 20);
      before->FPageIndex = 3;
      control.FLineList << before;
    }
    TReportLine* line = MakeLine(control, lsDetail, 2, c.height);
    line->FRequestHeight = c.request;
    // Only the second cell gets the minimum under test, so one cell that passes the page end is
    // enough to split the whole line.
    line->FCells[1]->FMinCellHeight = c.cellMin;
    EXPECT_EQ(control.LineFitsPage(c.top, 3, line), c.expected) << c.name;
    delete line;
  }
}

TEST(PagePlacement, ASplitLineContinuesTheCellsItSplits) {
  TReportControl control;
  TReportLine* line = MakeLine(control, lsDetail, 2, 60);
  line->FCells[0]->SetCellText(QStringLiteral("很长的文字"));
  control.FLineList << line;
  TReportLine* next = control.SplitLine(line, 77, 2);
  EXPECT_EQ(next->FOwnerLine, line);
  EXPECT_EQ(next->FPageIndex, 2);
  EXPECT_EQ(next->FLineTop, 77);
  ASSERT_EQ(next->FCells.size(), 2);
  // The continuation starts empty, one row high and tied to the cell it continues; the text stays
  // in the first cell.
  EXPECT_EQ(next->FCells[0]->FCellText, QString());
  EXPECT_EQ(next->FCells[0]->FOwnerCell, line->FCells[0]);
  EXPECT_EQ(line->FCells[0]->FCellsList, QList<TReportCell*>{next->FCells[0]});
  EXPECT_EQ(next->FCells[0]->FMinCellHeight, line->FCells[0]->OneRowHeight());
  // Splitting the continuation again must not start a chain: the new cell is listed under the very
  // first cell, in page order, and not under the middle one.
  TReportLine* third = control.SplitLine(next, 77, 3);
  EXPECT_EQ(line->FCells[0]->FCellsList, (QList<TReportCell*>{next->FCells[0], third->FCells[0]}))
      << "a continuation of a continuation joins the first cell's merge after it";
  control.FLineList << next << third;
}

TEST(PagePlacement, FramesAndPageNumbers) {
  TReportControl control;
  control.FDesignStatus = false;
  control.FBesidesLine = true;
  int top = 0;
  auto add = [&](TLineStyle style, int page, const QString& value) {
    TReportLine* line = MakeLine(control, style, 1, 20);
    line->FPageIndex = page;
    line->SetLineTop(top);
    top += 20;
    line->LineRect();
    line->FCells[0]->SetCellValue(value);
    control.FLineList << line;
  };
  for (int page = 1; page <= 2; ++page) {
    // Each entry is the index of a page's first line, taken before its lines are added: 0 and 4.
    // Tops start again from 0 on each page.
    control.FPageIndexList << int(control.FLineList.size());
    top = 0;
    add(lsPageHead, page, QStringLiteral("第&[页码]页"));
    add(lsColHead, page, QString());
    add(lsDetail, page, QStringLiteral("&-"));
    add(lsPageFood, page, QStringLiteral("共&[总页数]页"));
  }
  control.BuildBesidesLines();
  ASSERT_EQ(control.FBesidesLines.size(), 2);
  EXPECT_EQ(control.FBesidesLines[0].Top, 20);
  EXPECT_EQ(control.FBesidesLines[0].Bottom, 60) << "from the column head to the last detail";

  struct Case {
    bool useParam;
    QString head, foot;
  };
  const Case cases[] = {{false, QStringLiteral("第2页"), QStringLiteral("共2页")},
                        {true, QStringLiteral("第12页"), QStringLiteral("共30页")}};
  // Both cases run over the same lines, so the second pass has to find the placeholders again
  // although the first has already written "第2页" into the cell text.
  for (const Case& c : cases) {
    control.FUsePageNumParam = c.useParam;
    // With the parameters in use, the second page shows 11 + 2 - 1 = 12 and the total is the given
    // 30 in place of the 2 pages built.
    control.FStartPageNum = 11;
    control.FTotalPageCount = 30;
    control.SubstitutePageNumbers();
    // Four lines a page put the second page's head at index 4, its detail at 6 and its foot at 7.
    EXPECT_EQ(control.FLineList[4]->FCells[0]->FCellText, c.head);
    EXPECT_EQ(control.FLineList[7]->FCells[0]->FCellText, c.foot);
    EXPECT_NE(control.FLineList[6]->FCells[0]->FCellText, QStringLiteral("2")) << "detail lines keep theirs";
  }
}

TEST(PagePlacement, TheExampleFigureFramesTheBodyOfTheWholeList) {
  struct Case {
    const char* name;
    QList<TLineStyle> styles;  // 20 pixels each, from the top
    int top, bottom;           // of the one frame; none when equal
  };
  // In the second case the foot and head between the details do not break the frame: six lines of
  // 20 pixels give a single one from 0 to 120.
  const Case cases[] = {
      {"from the column head to the last detail", {lsPageHead, lsColHead, lsDetail, lsDetail, lsPageFood}, 20, 80},
      {"over what were two pages", {lsColHead, lsDetail, lsPageFood, lsPageHead, lsDetail, lsTotal}, 0, 120},
      {"heads and feet only: no frame", {lsPageHead, lsPageFood}, 0, 0},
      {"no lines: no frame", {}, 0, 0},
  };
  for (const Case& c : cases) {
    TReportControl control;
    control.FDesignStatus = false;
    int top = 0;
    for (TLineStyle style : c.styles) {
      TReportLine* line = MakeLine(control, style, 1, 20);
      line->SetLineTop(top);
      top += 20;
      line->LineRect();
      control.FLineList << line;
    }
    // Frames left from before must be replaced and not added to, even where the result is no frame
    // at all.
    control.FBesidesLines = {TRect{1, 2, 3, 4}, TRect{5, 6, 7, 8}};
    control.SetExampleFigureBeside();
    EXPECT_TRUE(control.FBesidesLine) << c.name;
    QList<TRect> frames;
    if (c.bottom > c.top) frames << TRect{control.FLeftMargin, c.top, control.FPageWidth - control.FRightMargin, c.bottom};
    EXPECT_EQ(control.FBesidesLines, frames) << c.name;
  }
}

}  // namespace
