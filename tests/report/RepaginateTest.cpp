// Merges across built lines during a build: pages laid out again from the merge on.
#include <QRegularExpression>

#include "platform/rtl/Gbk.h"
#include "report/engine/CellDrawRules.h"
#include "report/engine/PdfPages.h"
#include "sheetpress/Sheetpress.h"
#include "tests/report/BuildFixture.h"
#include "tests/sheetpress/PdfProbe.h"

namespace {

using namespace buildtest;

const QString kNoFillers =
    QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}");

class Repaginate : public PageBuild {
 protected:
  struct Placed {
    TLineStyle style;
    int page, top, height;
    bool operator==(const Placed&) const = default;
  };
  QList<Placed> Layout() const {
    QList<Placed> placed;
    for (const TReportLine* line : control.FLineList)
      placed << Placed{line->FLineStyle, line->FPageIndex, line->FLineTop, line->LineHeight()};
    return placed;
  }
  int DetailsPerPage(const QString& path) {
    script = Script{};
    script.lastRow = 200;
    Build(path, kNoFillers);
    return Details(1);
  }
  int FootTop(int page) const {
    int foot = control.FPageHeight - control.FBottomMargin;
    for (const TReportLine* line : Page(page))
      if (line->FLineStyle == lsPageFood) foot = std::min(foot, line->FLineTop);
    return foot;
  }
  // The largest y that a page's path operators ("x y m", "x y l") reach.
  static double LowestStroke(const QByteArray& content) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList tokens = QString::fromLatin1(content).split(space, Qt::SkipEmptyParts);
    double lowest = 0;
    for (int i = 2; i < tokens.size(); ++i)
      if (tokens[i] == QLatin1String("m") || tokens[i] == QLatin1String("l")) lowest = std::max(lowest, tokens[i - 1].toDouble());
    return lowest;
  }
  // Every cell a page draws (a merged cell's owner, or the piece that starts it on a later page)
  // ends at or above the page's foot, a detail cell at or above the page's last detail line, and
  // a merged cell with the last line of its block on the page.
  void ExpectCellsWithinTheirPages() const {
    for (int page = 1; page <= control.GetPageCount(); ++page) {
      const int foot = FootTop(page);
      int detailEnd = 0;
      for (const TReportLine* line : Page(page))
        if (line->FLineStyle == lsDetail) detailEnd = std::max(detailEnd, line->FLineTop + line->LineHeight());
      for (const TReportLine* line : Page(page)) {
        if (line->FLineStyle == lsPageFood) continue;
        for (const TReportCell* cell : line->FCells) {
          if (!report::DrawsOnPage(*cell)) continue;
          const int bottom = cell->FCellRect.Bottom;
          EXPECT_LE(bottom, foot) << "page " << page << ", line " << line->FIndex << ", cell " << cell->FCellIndex;
          if (line->FLineStyle == lsDetail) {
            EXPECT_LE(bottom, detailEnd) << "page " << page << ", line " << line->FIndex << ", cell " << cell->FCellIndex;
          }
          // A merged cell spans every line of its block on the page.
          const TReportCell* owner = cell->FOwnerCell ? cell->FOwnerCell : cell;
          if (owner->FCellsList.isEmpty()) continue;
          int blockEnd = 0;
          auto spans = [&](const TReportCell* piece) {
            if (piece->FOwnerLine->FPageIndex == page)
              blockEnd = std::max(blockEnd, piece->FOwnerLine->FLineTop + piece->FOwnerLine->LineHeight());
          };
          spans(owner);
          for (const TReportCell* piece : owner->FCellsList) spans(piece);
          EXPECT_EQ(bottom, blockEnd) << "page " << page << ", line " << line->FIndex << ", cell " << cell->FCellIndex;
        }
      }
    }
  }
  // What every built report keeps: numbered lines in page order, the page list on each page's
  // first line, one page head and column head a page, lines inside the page, each page's
  // subtotal and the total equal to the details placed.
  void ExpectSoundPages(int rows) {
    const int pages = control.GetPageCount();
    for (int i = 0; i < control.FLineList.size(); ++i) {
      const TReportLine* line = control.FLineList[i];
      ASSERT_EQ(line->FIndex, i);
      if (i > 0) ASSERT_GE(line->FPageIndex, control.FLineList[i - 1]->FPageIndex);
      EXPECT_LE(line->FLineTop + line->LineHeight(), control.FPageHeight - control.FBottomMargin) << "line " << i;
    }
    ExpectCellsWithinTheirPages();
    int details = 0;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(page);
      const QList<TReportLine*> lines = Page(page);
      ASSERT_FALSE(lines.isEmpty());
      EXPECT_EQ(lines.first()->FIndex, control.FPageIndexList[page - 1]);
      int heads = 0, colHeads = 0, own = 0;
      for (const TReportLine* line : lines) {
        heads += line->FLineStyle == lsPageHead;
        colHeads += line->FLineStyle == lsColHead;
        own += line->FLineStyle == lsDetail && !line->FIsEmptyLine && !line->FOwnerLine;
      }
      EXPECT_EQ(heads, 1);
      EXPECT_EQ(colHeads, 1);
      EXPECT_EQ(TextOf(page, lsSubtotal, 1), own ? QString::number(10 * own) : QString());
      details += own;
    }
    EXPECT_EQ(details, rows);
    EXPECT_EQ(TextOf(pages, lsTotal, 1), QString::number(10 * rows));
  }
};

TEST_F(Repaginate, AMergeThatLeavesEveryLineOnItsPageChangesNoPage) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  ASSERT_GT(perPage, 5);
  const int rows = 2 * perPage + 3;
  script = Script{};
  script.lastRow = rows;
  Build(path, kNoFillers);
  const QList<Placed> before = Layout();
  const QList<int> pagesBefore = control.FPageIndexList;

  struct Case {
    const char* name;
    int row;  // the batch that asks to merge the first column of its line and the one above
  };
  for (const Case c : {Case{"on page 1", 4}, Case{"across the end of page 1", perPage + 1},
                       Case{"on the last page", 2 * perPage + 2}}) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = rows;
    script.merges[c.row] = TCombineRequest{0, 0, 0, 2, 1};
    Build(path, kNoFillers);
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(control.FPageIndexList, pagesBefore);
    ExpectSoundPages(rows);
  }
}

TEST_F(Repaginate, ATallerMergeMovesLinesToANewPageWithFreshHeads) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  const int rows = 2 * perPage;
  struct Case {
    const char* name;
    int mergeRow;   // the merge of this row's line with the lines above it
    int rowCount;
    bool rowInPage; // lines move whole instead of splitting
  };
  const Case cases[] = {
      {"the last two lines of page 1", perPage, 2, false},
      {"three lines ending on page 1", perPage, 3, false},
      {"the last two lines of page 1, moved whole", perPage, 2, true},
      {"two lines of page 2", perPage + 4, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = rows;
    // The merged text of the last line takes many rows: the block grows past the page end.
    script.names[c.mergeRow] = QStringLiteral("长文本\r\n").repeated(8);
    script.merges[c.mergeRow] = TCombineRequest{0, 0, 0, c.rowCount, 0};
    QString params = kNoFillers;
    if (c.rowInPage)
      params += QStringLiteral("\n{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"单元跨页\",\"ParamValue\":\"允许\"}");
    Build(path, params);
    EXPECT_GE(control.GetPageCount(), 2);
    ExpectSoundPages(rows);
    // Lines left the merge's page: fewer details there, or a continuation on the next page.
    const int mergePage = c.mergeRow <= perPage ? 1 : 2;
    bool continued = false;
    for (const TReportLine* line : Page(mergePage + 1)) continued = continued || line->FOwnerLine != nullptr;
    EXPECT_TRUE(Details(mergePage) < perPage || continued);
    if (c.mergeRow == perPage) EXPECT_EQ(continued, !c.rowInPage) << "split at the page end, or moved whole";
  }
}

TEST_F(Repaginate, ABlockSplitAtThePageEndDrawsNoCellBelowIt) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  const int rows = 2 * perPage;
  const QString pdfPath = dir.filePath(QStringLiteral("pages.pdf"));
  // Blocks that end at, or just after, the end of page 1, with texts whose rest on the next page
  // is anything from one row to most of the text.
  for (int rowCount : {2, 3}) {
    for (int mergeRow = perPage - 1; mergeRow <= perPage + 2; ++mergeRow) {
      for (int textRows = 2; textRows <= 9; ++textRows) {
        SCOPED_TRACE(testing::Message() << rowCount << " lines to row " << mergeRow << ", " << textRows << " rows");
        script = Script{};
        script.lastRow = rows;
        script.names[mergeRow] = QStringLiteral("长文本\r\n").repeated(textRows);
        script.merges[mergeRow] = TCombineRequest{0, 0, 0, rowCount, 0};
        Build(path, kNoFillers);
        ExpectSoundPages(rows);

        // The PDF draws the same: no stroke of a page below its foot (a few texts: a PDF is slow
        // to write).
        if (textRows > 6 || textRows % 2 != 0) continue;
        QFile::remove(pdfPath);
        sheetpress::PdfDocument* doc = CreatePdfFile(rtl::ToGbk(pdfPath).constData());
        report::WriteReportPages(doc, control, 1, 1);
        ASSERT_EQ(ClosePdfFile(doc), SP_OK);
        const sheetpress::test::PdfProbe pdf(pdfPath);
        ASSERT_EQ(pdf.Contents().size(), control.GetPageCount());
        for (int page = 1; page <= control.GetPageCount(); ++page)
          EXPECT_LE(LowestStroke(pdf.Contents()[page - 1]), FootTop(page)) << "page " << page;
      }
    }
  }
}

TEST_F(Repaginate, TheLayoutPassOfAnUnchangedReportKeepsItsPages) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  struct Case {
    const char* name;
    bool fillers;
    bool all;
    int shownPage;
  };
  for (const Case c : {Case{"all pages", false, true, 1}, Case{"from the shown page", false, false, 2},
                       Case{"with filler lines, all pages", true, true, 1}}) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = 2 * perPage + 3;
    Build(path, c.fillers ? QString() : kNoFillers);
    const QList<Placed> before = Layout();
    const QList<int> pagesBefore = control.FPageIndexList;
    control.FUpdateAll = c.all;
    control.FCurPageNum = c.shownPage;
    control.UpdateLines();
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(control.FPageIndexList, pagesBefore);
    ExpectSoundPages(2 * perPage + 3);
    EXPECT_EQ(control.FCurPageNum, c.shownPage);
  }
}

// The layout pass makes the subtotal lines afresh: a selected cell of one leaves the selection
// with its line (the control paints the selection from it), the other selected cells stay.
TEST_F(Repaginate, TheLayoutPassDropsSelectedCellsOfTheLinesItFrees) {
  const QString path = WriteTemplate();
  script = Script{};
  script.lastRow = 3;
  Build(path, kNoFillers);
  TReportCell* subtotal = nullptr;
  TReportCell* detail = nullptr;
  for (TReportLine* line : control.FLineList) {
    if (line->FLineStyle == lsSubtotal && !subtotal) subtotal = line->FCells[0];
    if (line->FLineStyle == lsDetail && !detail) detail = line->FCells[1];
  }
  ASSERT_TRUE(subtotal && detail);
  control.AddSelectedCell(subtotal);
  control.AddSelectedCell(detail);
  QList<qsizetype> told;
  control.OnCellSelected = [&](TReportControl*, const QList<TReportCell*>& cells) { told << cells.size(); };
  control.FUpdateAll = true;
  control.UpdateLines();
  EXPECT_EQ(told, QList<qsizetype>{1}) << "the window hears of the smaller selection";
  QSet<const TReportCell*> live;
  for (const TReportLine* line : control.FLineList)
    for (const TReportCell* cell : line->FCells) live.insert(cell);
  for (const TReportCell* cell : control.FSelectCells) EXPECT_TRUE(live.contains(cell)) << "a freed cell stays selected";
  EXPECT_TRUE(control.FSelectCells.contains(detail));
}

TEST_F(Repaginate, TheLayoutPassOfAChangedReportBreaksItsPagesAgain) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  const int rows = 2 * perPage + 3;
  struct Case {
    const char* name;
    int page;          // the page whose third detail gets a taller text
    bool all;
    int pageHeight;    // > 0: the page made this tall instead
    int shownPage;
  };
  const Case cases[] = {
      {"a taller line on page 1, all pages", 1, true, 0, 1},
      {"a taller line on the shown page 2", 2, false, 0, 2},
      {"a taller page: fewer pages, the shown page lowered", 0, true, 3000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = rows;
    Build(path, kNoFillers);
    ASSERT_EQ(control.GetPageCount(), 3);
    const int detailsBefore = Details(c.page > 0 ? c.page : 1);
    if (c.page > 0) {
      int seen = 0;
      for (TReportLine* line : Page(c.page))
        if (line->FLineStyle == lsDetail && ++seen == 3) line->FCells[0]->SetCellText(QStringLiteral("长\r\n").repeated(6));
    }
    if (c.pageHeight > 0) control.FPageHeight = c.pageHeight;
    control.FUpdateAll = c.all;
    control.FCurPageNum = c.shownPage;
    control.UpdateLines();
    ExpectSoundPages(rows);
    if (c.page > 0) {
      EXPECT_LT(Details(c.page), detailsBefore) << "the taller line pushed details to the next page";
      EXPECT_EQ(control.FCurPageNum, c.shownPage);
    } else {
      EXPECT_EQ(control.GetPageCount(), 1);
      EXPECT_EQ(control.FCurPageNum, 1);
    }
    EXPECT_EQ(TextOf(control.GetPageCount(), lsPageFood),
              QStringLiteral("第%1页 共%1页").arg(control.GetPageCount()));
  }
}

TEST_F(Repaginate, TotalsThatWouldStandAloneTakeTheLastDetailWithThem) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  struct Case {
    const char* name;
    int rows;
    int lastPageDetails;
  };
  // A full page leaves no room for the totals: the last detail goes over with them.
  for (const Case c : {Case{"one full page", perPage, 1}, Case{"two full pages", 2 * perPage, 1},
                       Case{"room for the totals", perPage - 1, perPage - 1}}) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = c.rows;
    addPages.clear();
    Build(path, kNoFillers);
    const int last = control.GetPageCount();
    EXPECT_EQ(Details(last), c.lastPageDetails);
    EXPECT_EQ(addPages.last(), true);
    ExpectSoundPages(c.rows);
  }
}

TEST_F(Repaginate, TheLayoutPassStartsWhereTheShownPageIsMergedBackTo) {
  const QString path = WriteTemplate();
  const int perPage = DetailsPerPage(path);
  const int rows = 2 * perPage + 3;
  struct Case {
    const char* name;
    int mergeRow;  // merged with the row above
    int shownPage;
    bool all;
    int restartPage;
  };
  const Case cases[] = {
      {"no merge: the shown page", 0, 2, false, 2},
      {"the shown page's first detail merged into page 1", perPage + 1, 2, false, 1},
      {"a merge within the shown page", perPage + 3, 2, false, 2},
      {"all pages", 0, 3, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = rows;
    if (c.mergeRow > 0) script.merges[c.mergeRow] = TCombineRequest{0, 0, 0, 2, 1};
    Build(path, kNoFillers);
    ASSERT_EQ(control.GetPageCount(), 3);
    control.FCurPageNum = c.shownPage;
    control.FUpdateAll = c.all;
    EXPECT_EQ(control.PreviewRestartLine(), control.FPageIndexList[c.restartPage - 1]);
    control.UpdateLines();
    ExpectSoundPages(rows);
  }
}

}  // namespace
