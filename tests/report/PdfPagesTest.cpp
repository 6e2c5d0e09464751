// Built reports written into PDF documents and read back: pages, outlines, text colour, the
// empty-value marker and merged cells drawn once per page.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/rtl/Gbk.h"
#include "report/engine/CellDrawRules.h"
#include "report/engine/PdfPages.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "sheetpress/Sheetpress.h"
#include "tests/sheetpress/PdfProbe.h"

namespace {

using sheetpress::test::PdfProbe;

// The callback is a plain function without an object behind it, so the number of rows reaches it
// through this variable. Build sets it before each run.
int rowCount = 1;

// Answers for one row with a finish digit, the row number, a separator, the value and a separator.
// With three rows, row 2 starts with "02" and row 3 with "13", the leading 1 marking the last row.
void RowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const QString finish = row >= rowCount ? QStringLiteral("1") : QStringLiteral("0");
  const QString value = QString::fromUtf16(express) == QStringLiteral("金额")
                            ? QStringLiteral("10")
                            : QStringLiteral("物料%1").arg(row);
  report::WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + value + QChar(1));
}
int RowIndex(int, int) { return 1; }

class PdfPages : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TReportControl control;

  // Puts the control into the preview state and hands it both callbacks, which have to be in place
  // before a test calls Build.
  void SetUp() override {
    rowCount = 1;
    control.FPreviewStatus = true;
    control.FDesignStatus = false;
    control.SetExpressValue(&RowValue);
    control.SetGetRowIndex(&RowIndex);
  }

  // Page head, a two-cell column head and detail line, and a foot; detailColor for the details'
  // text, headText for the first column head, detailBack for the details' background.
  QString WriteTemplate(const QString& name, unsigned detailColor = 0, const QString& headText = QString(),
                        unsigned detailBack = kNoBackColor) {
    // The template is made in a control of its own and reaches the fixture's control only through
    // the file, so a build starts from what was saved.
    TReportControl design;
    design.NewTable(1, 1, 1, 2, 1, 2, 1, 1, 0, 0, 0, 0);
    for (TReportLine* line : design.FLineList) {
      if (line->FLineStyle == lsPageHead) line->FCells[0]->SetCellText(QStringLiteral("结算表"));
      if (line->FLineStyle == lsColHead) {
        // Without a head text given by the caller this cell stays empty. The test of the empty
        // marker passes "@/" here.
        line->FCells[0]->SetCellText(headText);
        line->FCells[1]->SetCellText(QStringLiteral("金额"));
      }
      if (line->FLineStyle == lsDetail) {
        line->FCells[0]->SetCellValue(QStringLiteral("名称"));
        // This is the expression that RowValue answers with 10. The other detail cell has a
        // different one and gets the numbered text.
        line->FCells[1]->SetCellValue(QStringLiteral("金额"));
        for (TReportCell* cell : line->FCells) {
          cell->SetTextColor(detailColor);
          cell->SetBkColor(detailBack);
        }
      }
      // The page number in the foot is a placeholder, so the template does not fix it.
      if (line->FLineStyle == lsPageFood) line->FCells[0]->SetCellValue(QStringLiteral("第&[页码]页"));
    }
    design.SetPageSize(100, 210, false);  // a few details a page keep the builds small
    const QString path = dir.filePath(name);
    design.SaveToFile(path, false);
    return path;
  }

  void Build(const QString& path, const QString& title, int rows, int startPage = 1, bool usePageNum = false) {
    // The callback reads the row count while the build runs, so it has to be set before Prepare.
    rowCount = rows;
    control.Prepare(path, title, false, QString(), startPage, 1, usePageNum, false, 0);
    // Preparing goes on while events are processed, so the loop keeps the event queue running
    // until the flag falls. The limit of 60 seconds turns a build that does not end into a failed
    // test.
    QElapsedTimer timer;
    timer.start();
    while (control.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A failed assertion leaves only this function. The calling test runs on and relies on its own
    // checks, such as the page count.
    ASSERT_FALSE(control.FPrepareing);
  }

  // Rows that end on page `pages`: one more than the details of the full pages before it.
  int RowsFor(const QString& path, int pages) {
    // A trial build of 120 rows fills the first page so that its details can be counted. It
    // replaces the control's lines, so the caller has to build again with the number returned.
    Build(path, QString(), 120);
    int perPage = 0;
    for (const TReportLine* line : control.FLineList)
      if (line->FPageIndex == 1 && line->FLineStyle == lsDetail && !line->FIsEmptyLine) ++perPage;
    // With 8 details a page, 3 pages take 2 × 8 + 1 = 17 rows: two full pages and a single detail
    // on the third.
    return (pages - 1) * perPage + 1;
  }

  QString PdfPath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // The library is given the path as GBK bytes. The temporary byte array lives until the end of
  // the call, which is as long as its pointer is used here.
  static sheetpress::PdfDocument* Create(const QString& path) { return CreatePdfFile(rtl::ToGbk(path).constData()); }
};

// Searches the raw bytes of the file for the title as hexadecimal UTF-16. Both letter cases are
// accepted, since hexadecimal digits mean the same in either.
bool HasOutline(const PdfProbe& pdf, const QString& title) {
  const QByteArray hex = PdfProbe::Utf16Hex(title);
  return pdf.Raw().contains(hex) || pdf.Raw().contains(hex.toLower());
}

TEST_F(PdfPages, ARunOfTwoTemplatesGivesTheirPagesAndOutlines) {
  struct Case {
    const char* name;
    QString secondTitle;
    int startPage;
    bool usePageNum;
    QStringList present;
    QStringList absent;
  };
  // The first run has three pages and the second two. Without the page number switch the second
  // starts at 1 again, so neither page 7 nor a continued page 4 may appear. With it the second has
  // pages 7 and 8, and page 9 would be one too many.
  const Case cases[] = {
      {"children numbered from 1, titles as given", QStringLiteral("结算单"), 7, false,
       {QStringLiteral("清单"), QStringLiteral("结算单"), QStringLiteral("第3页")},
       {QStringLiteral("第7页"), QStringLiteral("第4页")}},
      {"the caller's start page numbers the children", QStringLiteral("结算单"), 7, true,
       {QStringLiteral("第7页"), QStringLiteral("第8页")}, {QStringLiteral("第9页")}},
      {"an untitled template is named by its number in the run", QString(), 1, false, {QStringLiteral("表2")}, {}},
  };
  const QString path = WriteTemplate(QStringLiteral("t.rpt"));
  const int threePages = RowsFor(path, 3);
  const int twoPages = RowsFor(path, 2);
  // With n details a page the two numbers are 2n + 1 and n + 1. They would be equal only if no
  // detail had been counted on the first page.
  ASSERT_GT(threePages, twoPages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pdfPath = PdfPath("run.pdf");
    // The cases share one file name, so the file of the previous case is removed before a new
    // document is created.
    QFile::remove(pdfPath);
    sheetpress::PdfDocument* doc = Create(pdfPath);
    ASSERT_TRUE(doc);
    Build(path, QStringLiteral("清单"), threePages);
    ASSERT_EQ(control.GetPageCount(), 3);
    int linesDone = 0;
    // The first report has to be written before the next build, because the same control holds
    // both and Build replaces its lines. The callback counts one call for each line of the report.
    report::WriteReportPages(doc, control, 1, 1, [&] { ++linesDone; });
    EXPECT_EQ(linesDone, control.FLineList.size());
    Build(path, c.secondTitle, twoPages, c.startPage, c.usePageNum);
    ASSERT_EQ(control.GetPageCount(), 2);
    report::WriteReportPages(doc, control, 2, 2);
    // The document is closed before the probe opens its file, so that what is read is complete.
    ASSERT_EQ(ClosePdfFile(doc), SP_OK);

    const PdfProbe pdf(pdfPath);
    // The second report is added after the first in the same document: 3 + 2 pages.
    EXPECT_EQ(pdf.PageCount(), 5);
    for (const QString& title : c.present) EXPECT_TRUE(HasOutline(pdf, title)) << title.toStdString();
    for (const QString& title : c.absent) EXPECT_FALSE(HasOutline(pdf, title)) << title.toStdString();
    EXPECT_GT(pdf.CountTextShows(), 0);
  }
}

TEST_F(PdfPages, TextKeepsItsColourAndTheEmptyMarkerDrawsADiagonal) {
  struct Case {
    const char* name;
    unsigned color;
    QString text;
    QString expected;    // a pattern in the page content
    QString unexpected;  // empty: none
  };
  // Colours have blue in the highest byte, so 0xFF0000 is written as "0 0 1". The grey is 128 of
  // 256 for each component, hence 0.50, and the pattern allows further digits.
  const Case cases[] = {
      {"grey text stays grey", 0x808080, QString(), QStringLiteral("0\\.50\\d* 0\\.50\\d* 0\\.50\\d* rg"),
       QStringLiteral("\\b1 1 1 rg")},
      {"blue text is blue", 0xFF0000, QString(), QStringLiteral("\\b0 0 1 rg"), QString()},
      {"\"@/\" is a line from the top right to the bottom left", 0, QStringLiteral("@/"), QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteTemplate(QStringLiteral("c.rpt"), c.color, c.text);
    Build(path, QStringLiteral("清单"), 1);
    const QString pdfPath = PdfPath("colour.pdf");
    QFile::remove(pdfPath);
    sheetpress::PdfDocument* doc = Create(pdfPath);
    report::WriteReportPages(doc, control, 1, 1);
    ASSERT_EQ(ClosePdfFile(doc), SP_OK);
    const PdfProbe pdf(pdfPath);
    EXPECT_EQ(pdf.PageCount(), 1);
    // An empty pattern means that the case makes no such check. The marker case has neither and is
    // checked by its line below.
    if (!c.expected.isEmpty()) EXPECT_TRUE(pdf.ContentMatches(c.expected));
    if (!c.unexpected.isEmpty()) EXPECT_FALSE(pdf.ContentMatches(c.unexpected));
    if (c.text == QStringLiteral("@/")) {
      const TReportCell* cell = nullptr;
      for (const TReportLine* line : control.FLineList)
        if (line->FLineStyle == lsColHead) cell = line->FCells[0];
      ASSERT_TRUE(cell);
      const TRect& r = cell->FCellRect;
      // The operators are a move to the cell's top right corner, a line to its bottom left corner
      // and a stroke. The numbers are those of the cell's rectangle without conversion.
      EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("\\b%1 %2 m %3 %4 l S").arg(r.Right).arg(r.Top).arg(r.Left).arg(r.Bottom)));
    }
  }
}

// Paper is white: a white background or none paints nothing, any other colour fills the cell.
TEST_F(PdfPages, OnlyACellBackgroundOtherThanWhiteIsFilled) {
  struct Case {
    const char* name;
    unsigned back;
    bool filled;
  };
  const Case cases[] = {
      {"no colour", kNoBackColor, false},
      {"white", 0xFFFFFF, false},
      {"silver", 0xC0C0C0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteTemplate(QStringLiteral("b.rpt"), 0, QString(), c.back);
    Build(path, QStringLiteral("清单"), 1);
    const QString pdfPath = PdfPath("back.pdf");
    QFile::remove(pdfPath);
    sheetpress::PdfDocument* doc = Create(pdfPath);
    report::WriteReportPages(doc, control, 1, 1);
    ASSERT_EQ(ClosePdfFile(doc), SP_OK);
    const PdfProbe pdf(pdfPath);
    ASSERT_EQ(pdf.PageCount(), 1);
    // The pattern wants a space or the start before the first number. A plain word boundary would
    // also accept the end of a decimal such as 0.1.
    EXPECT_FALSE(pdf.ContentMatches(QStringLiteral("(^|\\s)1 1 1 rg"))) << "nothing white is painted";
    // 192 / 256 of each component
    EXPECT_EQ(pdf.ContentMatches(QStringLiteral("(^|\\s)0\\.75 0\\.75 0\\.75 rg")), c.filled);
    // The colour alone would not show a fill, so a rectangle followed by a fill operator is looked
    // for too. In the two unfilled cases the page may not contain even one.
    EXPECT_EQ(pdf.ContentMatches(QStringLiteral("\\bre\\s+(f|B)\\b")), c.filled);
  }
}

// A merged cell whose pieces lie on several pages: the owner draws on its page, and of its owned
// pieces only the first on each later page draws, so every page shows the cell once.
TEST(MergedCellDrawing, AnOwnedPieceDrawsOnlyWhereItStartsAPage) {
  struct Case {
    const char* name;
    int ownerPage;
    QList<int> piecePages;  // in the owner's list order
    QList<bool> draws;
  };
  const Case cases[] = {
      {"pieces on the owner's page draw nothing", 1, {1, 1}, {false, false}},
      {"the first piece on each later page draws", 1, {1, 2, 2, 3}, {false, true, false, true}},
      {"a piece right after the owner on the next page draws", 1, {2}, {true}},
      {"pieces each on a page of their own all draw", 2, {3, 4}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Holding the lines through pointers keeps their addresses fixed while the vector grows, so a
    // cell made earlier stays on a valid line.
    std::vector<std::unique_ptr<TReportLine>> lines;
    // Puts one new cell on a line of its own on the given page. The size is read after the line
    // was added, so the tops are 20, 40, 60 and so on, in the order of creation.
    auto cellOn = [&lines](int page) {
      lines.push_back(std::make_unique<TReportLine>());
      lines.back()->FPageIndex = page;
      lines.back()->FLineTop = 20 * int(lines.size());
      auto* cell = new TReportCell;
      lines.back()->AppendCell(cell);
      return cell;
    };
    TReportCell* owner = cellOn(c.ownerPage);
    QList<TReportCell*> pieces;
    for (int page : c.piecePages) {
      TReportCell* piece = cellOn(page);
      // Each piece is added after the one before it, and the first with null. This builds the
      // order on which the choice of the drawing piece depends.
      owner->AddOwnedCell(piece, pieces.isEmpty() ? nullptr : pieces.last(), false);
      pieces << piece;
    }
    // The expected values are listed by position, so the owner's list has to have the same order
    // before they are compared.
    ASSERT_EQ(owner->FCellsList, pieces);
    EXPECT_TRUE(report::DrawsOnPage(*owner));
    QList<bool> draws;
    for (const TReportCell* piece : pieces) draws << report::DrawsOnPage(*piece);
    EXPECT_EQ(draws, c.draws);
    // Whatever piece draws, it draws the owner's text and borders.
    for (const TReportCell* piece : pieces) EXPECT_EQ(&report::DrawingSource(*piece), owner);

    // The owner counts as one drawing on its page. For an owner on page 1 with pieces on 1, 2, 2
    // and 3, one piece on page 2 and one on page 3 are added, so each page has exactly one. A page
    // without a drawing would give 0.
    QMap<int, int> drawnPerPage;
    drawnPerPage[c.ownerPage] = 1;
    for (int k = 0; k < pieces.size(); ++k)
      if (draws[k]) ++drawnPerPage[c.piecePages[k]];
    for (int page : c.piecePages) EXPECT_EQ(drawnPerPage.value(page), 1) << "page " << page;
  }
}

}  // namespace
