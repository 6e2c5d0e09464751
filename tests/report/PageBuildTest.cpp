// Whole builds of small templates through fake callbacks: pages, their lines, subtotals, totals,
// page numbers, the batch parameters, stops, failures and totals taller than a page.
#include "tests/report/BuildFixture.h"

namespace {

using namespace buildtest;

TEST_F(PageBuild, RowsFillPagesWithHeadsSubtotalsTotalsAndPageNumbers) {
  const QString path = WriteTemplate();
  script.lastRow = 1;
  Build(path, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"));
  ASSERT_EQ(control.GetPageCount(), 1);
  // One page's room for details: from the first detail to the foot less the page subtotal.
  const TReportLine* detail = nullptr;
  int subtotal = 0;
  for (TReportLine* line : control.FLineList) {
    if (line->FLineStyle == lsDetail && !detail) detail = line;
    if (line->FLineStyle == lsSubtotal) subtotal += line->LineHeight();
  }
  ASSERT_TRUE(detail);
  const int perPage = (control.PageFootTop() - subtotal - detail->FLineTop) / detail->LineHeight();
  ASSERT_GT(perPage, 3);

  const int rows = 2 * perPage + 3;
  const int lastPageDetails = 3 + 2 * perPage;  // less what pages 1 and 2 took, checked below
  script = Script{};
  script.lastRow = rows;
  addPages.clear();
  finishes.clear();
  Build(path, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"));
  ASSERT_EQ(control.GetPageCount(), 3);
  EXPECT_EQ(addPages, (QList<bool>{false, false, true}));
  EXPECT_EQ(finishes, (QList<bool>{false}));
  EXPECT_EQ(Details(1) + Details(2) + Details(3), rows);
  EXPECT_EQ(Details(2), Details(1));
  EXPECT_EQ(Details(1), perPage) << "the running subtotal is the only reserve below the details";
  EXPECT_EQ(Details(3), lastPageDetails - 2 * Details(1));
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(TextOf(page, lsPageHead), QStringLiteral("结算表"));
    EXPECT_EQ(TextOf(page, lsColHead, 1), QStringLiteral("金额"));
    EXPECT_EQ(TextOf(page, lsSubtotal, 1), QString::number(10 * Details(page)));
    EXPECT_EQ(TextOf(page, lsPageFood), QStringLiteral("第%1页 共3页").arg(page));
    EXPECT_EQ(Page(page).first()->FIndex, control.FPageIndexList[page - 1]);
    for (const TReportLine* line : Page(page))
      EXPECT_LE(line->FLineTop + line->LineHeight(), control.FPageHeight - control.FBottomMargin);
  }
  EXPECT_EQ(TextOf(2, lsTotal), QStringLiteral("<none>")) << "totals on the last page only";
  EXPECT_EQ(TextOf(3, lsTotal, 1), QString::number(10 * rows));
  EXPECT_EQ(control.FCurPageNum, 1);
  EXPECT_EQ(script.rowsAsked.first(), 1);
  EXPECT_EQ(script.rowsAsked.last(), rows);
}

TEST_F(PageBuild, BatchParametersFromTheBeforePrintCallback) {
  struct Case {
    const char* name;
    TPrintParameters parameter;  // on the batch of row 3
    int pages;
    int details;
    int fillerLinesOnPage1;  // -1: some
  };
  const Case cases[] = {
      {"ppNotPrint places nothing and asks again at the same row", ppNotPrint, 1, 5, 0},
      {"ppPageBreak ends the page after the batch", ppPageBreak, 2, 5, 0},
      {"ppEmptyLine defines filler lines and places nothing", ppEmptyLine, 1, 4, 0},
      {"ppLine keeps the line", ppLine, 1, 5, 0},
  };
  const QString path = WriteTemplate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = 5;
    script.parameters[3] = c.parameter;
    Build(path, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"));
    EXPECT_EQ(control.GetPageCount(), c.pages);
    int details = 0;
    for (int p = 1; p <= control.GetPageCount(); ++p) details += Details(p);
    EXPECT_EQ(details, c.details);
    if (c.parameter == ppNotPrint) {
      EXPECT_EQ(script.rowsAsked, (QList<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5})) << "no value asked for the skipped batch";
    }
    if (c.parameter == ppPageBreak) {
      EXPECT_EQ(Details(1), 3);
      EXPECT_EQ(TextOf(1, lsPageFood), QStringLiteral("第1页 共2页"));
    }
    if (c.parameter == ppEmptyLine) EXPECT_EQ(control.FEmptyLines.size(), 1);
  }
}

// The options and page numbering of a build, each on rows enough for two or three pages.
TEST_F(PageBuild, OptionsSayWhichPagesGetHeadsFeetFillersAndWhichNumbers) {
  const QString noFillers =
      QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}");
  const QString firstHeadOnly =
      QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"页眉输出\",\"ParamValue\":\"只在首页\"}");
  const QString lastFootOnly =
      QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"页脚输出\",\"ParamValue\":\"只在尾页\"}");
  const QString path = WriteTemplate();
  // Rows for a little more than two pages of the plain build.
  script.lastRow = 1;
  Build(path, noFillers);
  const TReportLine* detail = nullptr;
  int subtotal = 0;
  for (TReportLine* line : control.FLineList) {
    if (line->FLineStyle == lsDetail && !detail) detail = line;
    if (line->FLineStyle == lsSubtotal) subtotal += line->LineHeight();
  }
  ASSERT_TRUE(detail);
  const int perPage = (control.PageFootTop() - subtotal - detail->FLineTop) / detail->LineHeight();
  const int rows = 2 * perPage + 1;

  struct Case {
    const char* name;
    QString params;
    int startPage, totalPages;
    bool usePageNum, addFoot;
    QList<int> heads, colHeads, feet;  // pages that have one
    QString secondFoot;                // the text of page 2's foot
  };
  const Case cases[] = {
      {"plain", noFillers, 1, 1, false, false, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, QStringLiteral("第2页 共3页")},
      {"page head on the first page only", noFillers + "\n" + firstHeadOnly, 1, 1, false, false, {1}, {1, 2, 3},
       {1, 2, 3}, QStringLiteral("第2页 共3页")},
      {"numbers from the caller", noFillers, 10, 20, true, false, {1, 2, 3}, {1, 2, 3}, {1, 2, 3},
       QStringLiteral("第11页 共20页")},
      {"an added foot numbers its #2", noFillers, 1, 1, false, true, {1, 2, 3}, {1, 2, 3}, {1, 2, 3},
       QStringLiteral("附6")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = rows;
    control.FAddPageFoodText = QStringLiteral("附") + QChar(2);
    control.Prepare(path, QStringLiteral("标题"), false, c.params, c.startPage, c.totalPages, c.usePageNum, c.addFoot, 5);
    QElapsedTimer timer;
    timer.start();
    while (control.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(control.FPrepareing);
    ASSERT_EQ(control.GetPageCount(), 3);
    QList<int> heads, colHeads, feet;
    for (int page = 1; page <= 3; ++page) {
      if (TextOf(page, lsPageHead) != QStringLiteral("<none>")) heads << page;
      if (TextOf(page, lsColHead) != QStringLiteral("<none>")) colHeads << page;
      if (TextOf(page, lsPageFood) != QStringLiteral("<none>")) feet << page;
    }
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(colHeads, c.colHeads);
    EXPECT_EQ(feet, c.feet);
    QStringList secondFeet;
    for (const TReportLine* line : Page(2))
      if (line->FLineStyle == lsPageFood) secondFeet << line->FCells[0]->FCellText;
    EXPECT_TRUE(secondFeet.contains(c.secondFoot)) << secondFeet.join(QLatin1Char('|')).toStdString();
  }

  // A foot on the last page only keeps no room for itself on the pages before.
  script = Script{};
  script.lastRow = rows;
  Build(path, noFillers + "\n" + lastFootOnly);
  EXPECT_EQ(TextOf(1, lsPageFood), QStringLiteral("<none>"));
  EXPECT_GT(Details(1), perPage);
  EXPECT_NE(TextOf(control.GetPageCount(), lsPageFood), QStringLiteral("<none>"));

  // A forced break fills the rest of its page with empty lines when they are allowed.
  script = Script{};
  script.lastRow = 5;
  script.parameters[2] = ppPageBreak;
  Build(path);
  ASSERT_EQ(control.GetPageCount(), 2);
  EXPECT_EQ(Details(1), 2);
  int fillers = 0;
  for (const TReportLine* line : Page(1)) fillers += line->FIsEmptyLine ? 1 : 0;
  EXPECT_GT(fillers, 0);
}

// Without detail template lines, or without any expression and program index, there is no data:
// one page of heads, subtotals, totals and foot, and no value is asked for a detail.
TEST_F(PageBuild, ATemplateWithoutDataGivesOnePageAndAsksNoDetail) {
  for (const bool withDetailLines : {false, true}) {
    SCOPED_TRACE(withDetailLines);
    TReportControl design;
    design.NewTable(1, 1, 1, 2, withDetailLines ? 1 : 0, 2, 1, 1, 1, 2, 1, 2);
    for (TReportLine* line : design.FLineList)
      if (line->FLineStyle == lsDetail) line->FCells[0]->SetCellText(QStringLiteral("说明"));
    design.FProgramIndex = -1;
    const QString path = dir.filePath(QStringLiteral("nodata.rpt"));
    design.SaveToFile(path, false);
    script = Script{};
    Build(path);
    EXPECT_EQ(control.GetPageCount(), 1);
    EXPECT_TRUE(script.rowsAsked.isEmpty());
    EXPECT_EQ(Details(1), 0);
    for (const TLineStyle style : {lsPageHead, lsColHead, lsSubtotal, lsTotal, lsPageFood})
      EXPECT_NE(TextOf(1, style), QStringLiteral("<none>")) << int(style);
  }
}

// Rows come from the value callback alone: without one, a template with detail expressions or a
// program index builds its one page without details and ends.
TEST_F(PageBuild, WithoutAValueCallbackThereAreNoRows) {
  for (const bool programIndex : {false, true}) {
    SCOPED_TRACE(programIndex);
    TReportControl design;
    ASSERT_TRUE(design.LoadFromFileXE(WriteTemplate(), 1, 0));
    design.FProgramIndex = programIndex ? 3 : -1;
    design.SaveToFile(dir.filePath(QStringLiteral("t.rpt")), false);
    control.SetExpressValue(nullptr);
    control.Prepare(dir.filePath(QStringLiteral("t.rpt")), QStringLiteral("标题"), false, QString(), 1, 1, false, false, 0);
    QElapsedTimer timer;
    timer.start();
    // A build that never ends is stopped before it takes the machine's memory.
    while (control.FPrepareing && control.GetPageCount() < 20 && timer.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (control.FPrepareing) {
      control.TerminateBuild();
      while (control.FPrepareing) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      FAIL() << "the build went on adding pages";
    }
    EXPECT_EQ(control.GetPageCount(), 1);
    EXPECT_EQ(Details(1), 0);
    EXPECT_EQ(TextOf(1, lsTotal), QStringLiteral("合计"));
    EXPECT_EQ(finishes.last(), false) << "it ended, not stopped";
  }
}

// A statistic column whose details carry no figures stays 0: its subtotal and total cells show
// nothing, centred, after the build and after the layout pass alike.
TEST_F(PageBuild, AZeroRunningFigureShowsBlankAndCentred) {
  TReportControl design;
  design.NewTable(1, 1, 1, 2, 1, 2, 1, 1, 1, 2, 1, 2);
  for (TReportLine* line : design.FLineList) {
    if (line->FLineStyle == lsDetail) {
      line->FCells[0]->SetCellValue(QStringLiteral("名称"));
      line->FCells[1]->SetCellValue(QStringLiteral("金额"));
    }
    if (line->FLineStyle == lsSubtotal || line->FLineStyle == lsTotal)
      for (TReportCell* cell : line->FCells) cell->SetCellText(QStringLiteral("[统计]"));
  }
  const QString path = dir.filePath(QStringLiteral("zero.rpt"));
  design.SaveToFile(path, false);
  script.lastRow = 3;
  Build(path);
  for (const char* pass : {"built", "laid out again"}) {
    SCOPED_TRACE(pass);
    int summaries = 0;
    for (const TReportLine* line : control.FLineList) {
      if (line->FLineStyle != lsSubtotal && line->FLineStyle != lsTotal) continue;
      ++summaries;
      EXPECT_EQ(line->FCells[0]->FCellText, QString());
      EXPECT_EQ(line->FCells[0]->FHorzAlign, 1);
      EXPECT_EQ(line->FCells[1]->FCellText, QStringLiteral("30"));
    }
    EXPECT_EQ(summaries, 2);
    control.FUpdateAll = true;
    control.FCurPageNum = 1;
    control.UpdateLines();
  }
}

// A detail cell whose text runs over three pages shows consecutive rows on each: its own piece
// from the first row, each continuation from where the piece before stopped, the last to the end.
// The layout pass from the first page lays it out so again: a page that only carries the text on
// is progress, and the third piece, which hangs on the second, goes with it.
TEST_F(PageBuild, ATextOverThreePagesShowsConsecutiveRowsOnEach) {
  const QString path = WriteTemplate();
  script.lastRow = 1;
  script.names[1] = QStringLiteral("长\r\n").repeated(160);
  Build(path, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"));
  const auto check = [this] {
    ASSERT_EQ(control.GetPageCount(), 3);
    QList<const TReportCell*> pieces;
    for (const TReportLine* line : control.FLineList)
      if (line->FLineStyle == lsDetail && !line->FIsEmptyLine) pieces << line->FCells[0];
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0]->FOwnerCell, nullptr);
    EXPECT_EQ(pieces[0]->FFirstChar, 0);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pieces[i]->FOwnerLine->FPageIndex, i + 1);
      if (i > 0) {
        EXPECT_EQ(pieces[i]->FOwnerCell, pieces[0]);
        EXPECT_EQ(pieces[i]->FOwnerLine->FOwnerLine, pieces[i - 1]->FOwnerLine) << "each piece goes on from the one before";
        EXPECT_EQ(pieces[i]->FFirstChar, pieces[i - 1]->FLastChar) << "rows go on where the page before stopped";
      }
      if (i < 2) EXPECT_GT(pieces[i]->FLastChar, pieces[i]->FFirstChar);
    }
    EXPECT_EQ(pieces[2]->FLastChar, -1) << "the last piece shows the rest";
    EXPECT_EQ(TextOf(3, lsTotal), QStringLiteral("合计")) << "the totals after it";
  };
  check();
  SCOPED_TRACE("the layout pass");
  control.FCurPageNum = 1;
  control.FUpdateAll = false;
  control.UpdateLines();
  check();
}

TEST_F(PageBuild, FillerLinesCompleteTheLastPageUpToTheTotals) {
  const QString path = WriteTemplate();
  script.lastRow = 2;
  Build(path);
  ASSERT_EQ(control.GetPageCount(), 1);
  int fillers = 0;
  const TReportLine* lastFiller = nullptr;
  for (const TReportLine* line : control.FLineList)
    if (line->FIsEmptyLine) {
      ++fillers;
      lastFiller = line;
      EXPECT_EQ(line->FCells[0]->FCellText, QString());
    }
  ASSERT_GT(fillers, 0);
  const TReportLine* total = nullptr;
  for (const TReportLine* line : control.FLineList)
    if (line->FLineStyle == lsTotal) total = line;
  ASSERT_TRUE(total);
  const TReportLine* subtotal = nullptr;
  for (const TReportLine* line : control.FLineList)
    if (line->FLineStyle == lsSubtotal) subtotal = line;
  ASSERT_TRUE(subtotal);
  EXPECT_EQ(subtotal->FLineTop, lastFiller->FLineTop + lastFiller->LineHeight());
  const int room = control.PageFootTop() - (total->FLineTop + total->LineHeight());
  EXPECT_GE(room, 0);
  EXPECT_LT(room, lastFiller->LineHeight()) << "fillers stop only where another would not fit";
}

// The caller's total line fills the template's: a "[统计]" cell shows the caller's figure, a
// "{统计}" cell the running total of the placed details.
TEST_F(PageBuild, CallerTotalsReplaceTheTemplateTotalsOnTheLastPage) {
  struct Case {
    QString statistic, shown;
  };
  const Case cases[] = {{QStringLiteral("[统计]"), QStringLiteral("999")}, {QStringLiteral("{统计}"), QStringLiteral("30")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statistic.toStdString());
    const QString path = WriteTemplate(1, 0, c.statistic);
    script = Script{};
    script.lastRow = 3;
    script.totalLines = 1;
    Build(path);
    ASSERT_EQ(control.GetPageCount(), 1);
    EXPECT_EQ(Details(1), 3);
    QStringList totals;
    for (const TReportLine* line : control.FLineList)
      if (line->FIsTotal || line->FLineStyle == lsTotal) totals << line->FCells[1]->FCellText;
    EXPECT_EQ(totals, (QStringList{c.shown}));
  }
}

TEST_F(PageBuild, AStopDuringTheDetailsEndsTerminatedWithAnEmptyControl) {
  const QString path = WriteTemplate();
  script.lastRow = 100000;
  control.OnAddPage = [this](TReportControl* c, bool finish) {
    addPages << finish;
    if (addPages.size() == 2) c->TerminateBuild();
  };
  Build(path);
  EXPECT_EQ(finishes, (QList<bool>{true}));
  EXPECT_TRUE(control.FLineList.isEmpty());
  EXPECT_TRUE(control.FDetailLines.isEmpty());
  EXPECT_EQ(control.GetPageCount(), 0);
  EXPECT_LT(script.rowsAsked.size(), 1000);
}

TEST_F(PageBuild, AThrowingCallbackIsShownAndTheNextBuildWorks) {
  const QString path = WriteTemplate();
  script.lastRow = 5;
  script.throwAtRow = 3;
  Build(path);
  EXPECT_TRUE(boxes.Texts().contains(QStringLiteral("数据源断开")));
  EXPECT_EQ(finishes, (QList<bool>{true}));
  EXPECT_EQ(control.GetPageCount(), 0);
  EXPECT_EQ(control.FBuildThread, nullptr);

  script = Script{};
  script.lastRow = 5;
  finishes.clear();
  Build(path, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"));
  EXPECT_EQ(finishes, (QList<bool>{false}));
  EXPECT_EQ(Details(1), 5);
}

TEST_F(PageBuild, TotalsTallerThanAPageEndTheBuild) {
  const QString path = WriteTemplate();
  script.lastRow = 2;
  script.totalLines = 1;
  // The caller's total is one line of many rows: taller than any page.
  control.SetBeforePrint([](TLineStyle style, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>&,
                            QList<TCombineRequest>&, QList<TCellFormat>&) {
    if (style != lsDetail || building->FCurrentRow <= script.lastRow) return;
    parameter |= ppTotal | ppFinish;
    values = {QStringLiteral("合计"), QStringLiteral("汉\r\n").repeated(150)};
  });
  // A build that adds pages without end is stopped here, so it fails rather than hangs.
  control.OnAddPage = [this](TReportControl* c, bool finish) {
    addPages << finish;
    if (addPages.size() == 10) c->TerminateBuild();
  };
  Build(path);
  ASSERT_EQ(finishes, (QList<bool>{false}));
  ASSERT_LE(control.GetPageCount(), 3);
  const int last = control.GetPageCount();
  bool totalPlaced = false;
  for (const TReportLine* line : Page(last)) {
    if (!line->FIsTotal) continue;
    totalPlaced = true;
    EXPECT_EQ(line->FLineTop + line->LineHeight(), control.PageFootTop()) << "cut at the page end";
    EXPECT_GT(line->FOldDragHeight, control.PageFootTop() - control.FTopMargin) << "taller than a whole page";
  }
  EXPECT_TRUE(totalPlaced);
  EXPECT_EQ(boxes.Texts().count(QStringLiteral("你选择的页面太小,不能容纳报表。")), 1) << "once a build";
}

// The layout pass of the built pages meets the same total: it places it cut at the page end
// again instead of adding pages that place nothing.
TEST_F(PageBuild, TotalsTallerThanAPageEndTheLayoutPassToo) {
  const QString path = WriteTemplate();
  script.lastRow = 2;
  script.totalLines = 1;
  control.SetBeforePrint([](TLineStyle style, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>&,
                            QList<TCombineRequest>&, QList<TCellFormat>&) {
    if (style != lsDetail || building->FCurrentRow <= script.lastRow) return;
    parameter |= ppTotal | ppFinish;
    values = {QStringLiteral("合计"), QStringLiteral("汉\r\n").repeated(150)};
  });
  Build(path);
  ASSERT_EQ(finishes, (QList<bool>{false}));
  const int pages = control.GetPageCount();
  ASSERT_LE(pages, 3);
  for (const bool all : {true, false}) {
    SCOPED_TRACE(all);
    control.FUpdateAll = all;
    control.FCurPageNum = 1;
    control.UpdateLines();
    EXPECT_EQ(control.GetPageCount(), pages);
    bool totalPlaced = false;
    for (const TReportLine* line : Page(control.GetPageCount())) {
      if (!line->FIsTotal) continue;
      totalPlaced = true;
      EXPECT_EQ(line->FLineTop + line->LineHeight(), control.PageFootTop()) << "cut at the page end";
    }
    EXPECT_TRUE(totalPlaced);
    int details = 0;
    for (int page = 1; page <= control.GetPageCount(); ++page) details += Details(page);
    EXPECT_EQ(details, 2);
  }
}

TEST(FormatParams, TheWrittenParametersApplyBackToTheOptions) {
  const QStringList params = report::FormatParams(true, true, true, true, false, false, QStringLiteral("--"));
  TReportControl control;
  for (const QString& p : params) EXPECT_TRUE(report::ApplyFormatParamsLine(control, p));
  EXPECT_TRUE(control.FFirstPageHeader);
  EXPECT_TRUE(control.FLastPageFooter);
  EXPECT_TRUE(control.FBesidesLine);
  EXPECT_EQ(control.FBesidesLineWidth, 1);
  EXPECT_TRUE(control.FRowInPage);
  EXPECT_FALSE(control.FLastPageAllowEmptyLine);
  EXPECT_FALSE(control.FLastViewTotalLine);
  EXPECT_EQ(control.FEmptyViewValue, QStringLiteral("--"));
  // Numbers or strings for the indices; other groups and the heading record change nothing.
  const char* skipped[] = {
      R"({"GroupIndex":"98","ParamTypeIndex":"1","ParamName":"页眉输出","ParamValue":"所有页"})",
      R"({"GroupIndex":99,"ParamTypeIndex":5,"ParamName":"页眉输出","ParamValue":"所有页"})",
  };
  for (const char* json : skipped) report::ApplyFormatParamsLine(control, QString::fromUtf8(json));
  EXPECT_TRUE(control.FFirstPageHeader);
  report::ApplyFormatParamsLine(
      control, QString::fromUtf8(R"({"GroupIndex":"99","ParamTypeIndex":"1","ParamName":"页眉输出","ParamValue":"所有页"})"));
  EXPECT_FALSE(control.FFirstPageHeader);
}

}  // namespace
