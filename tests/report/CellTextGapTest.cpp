// A right-aligned figure beside a left-aligned one: built, written into a PDF document and read
// back with pdftotext, and drawn in the preview, the two stay apart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/rtl/Gbk.h"
#include "report/engine/PdfPages.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "sheetpress/Sheetpress.h"
#include "tests/report/ViewPixels.h"

namespace {

void NoValue(const char16_t*, int, char16_t* buffer, int, TCellInfo*&) {
  report::WriteExpressValue(buffer, QStringLiteral("11") + QChar(1) + QChar(1));
}
int FirstRow(int, int) { return 1; }

// pdftotext's word boxes of the first page: text, left, right and height, in the page's units.
struct TWordBox {
  QString text;
  double left = 0, right = 0, height = 0;
};
QList<TWordBox> PdfWords(const QString& path) {
  QProcess process;
  process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed (poppler-utils)";
    return {};
  }
  QList<TWordBox> words;
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto m = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); m.hasNext();) {
    const auto found = m.next();
    words.append({found.captured(5), found.captured(1).toDouble(), found.captured(3).toDouble(),
                  found.captured(4).toDouble() - found.captured(2).toDouble()});
  }
  return words;
}

TEST(CellTextGap, ARightAlignedFigureDoesNotRunIntoTheLeftAlignedTextBesideIt) {
  struct Case {
    const char* name;
    bool borders;
    int fontSize;
  };
  const Case cases[] = {{"ruled cells", true, 9}, {"cells without lines", false, 9}, {"a larger font", true, 12},
                       {"a larger font without lines", false, 12}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TReportControl design;
    design.NewTable(1, 1, 1, 3, 1, 3, 1, 1, 0, 0, 0, 0);
    TReportLine* head = nullptr;
    for (TReportLine* line : design.FLineList)
      if (line->FLineStyle == lsColHead) head = line;
    ASSERT_TRUE(head);
    const QString texts[] = {QStringLiteral("1250"), QStringLiteral("4.5"), QStringLiteral("kg")};
    for (int i = 0; i < 3; ++i) {
      TReportCell* cell = head->FCells[i];
      cell->SetCellText(texts[i]);
      cell->SetFontSize(c.fontSize);
      design.AddSelectedCell(cell);
      // Figures to the right, the unit beside them to the left, as the bill reports have them.
      design.SetCellAlign(i == 0 ? 2 : 0, 1);
      if (!c.borders) design.SetCellLines(false, false, false, false, 0, 0, 0, 0);
      design.RemoveAllSelectedCell();
    }
    const QString path = dir.filePath(QStringLiteral("gap.rpt"));
    design.SaveToFile(path, false);

    TReportControl control;
    control.FPreviewStatus = true;
    control.FDesignStatus = false;
    control.SetExpressValue(&NoValue);
    control.SetGetRowIndex(&FirstRow);
    control.Prepare(path, QStringLiteral("间距"), false, QString(), 1, 1, false, false, 0);
    QElapsedTimer timer;
    timer.start();
    while (control.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(control.FPrepareing);

    const QString pdf = dir.filePath(QStringLiteral("gap.pdf"));
    QFile::remove(pdf);
    sheetpress::PdfDocument* doc = CreatePdfFile(rtl::ToGbk(pdf).constData());
    ASSERT_TRUE(doc);
    report::WriteReportPages(doc, control, 1, 1);
    ASSERT_EQ(ClosePdfFile(doc), SP_OK);
    const QList<TWordBox> words = PdfWords(pdf);
    const auto find = [&words](const QString& text) {
      for (const TWordBox& w : words)
        if (w.text == text) return w;
      ADD_FAILURE() << "no word " << text.toStdString();
      return TWordBox{};
    };
    const TWordBox figure = find(texts[0]), next = find(texts[1]), unit = find(texts[2]);
    ASSERT_GT(figure.height, 0);
    // A quarter of the text's height between them: pdftotext, and a reader, take them for two
    // words.
    EXPECT_GE(next.left - figure.right, 0.25 * figure.height) << figure.right << " " << next.left;
    EXPECT_GE(unit.left - next.right, 0.25 * figure.height);

    // The preview draws at the same places: the figure's ink keeps its room from the cell's
    // right edge (without lines, where nothing else is dark there).
    if (c.borders) continue;
    const TReportCell* drawn = nullptr;
    for (const TReportLine* line : control.FLineList)
      if (line->FCells.size() == 3 && line->FCells[0]->FCellText == texts[0]) drawn = line->FCells[0];
    ASSERT_TRUE(drawn);
    QImage image = report::test::Blank(drawn->FCellRect.Right + 10, drawn->FCellRect.Bottom + 10);
    {
      QPainter painter(&image);
      const_cast<TReportCell*>(drawn)->PaintCell(painter, false);
    }
    int lastInk = -1;
    for (int x = drawn->FCellRect.Left; x < drawn->FCellRect.Right; ++x)
      for (int y = drawn->FCellRect.Top; y < drawn->FCellRect.Bottom; ++y)
        if (report::test::IsDark(image, x, y)) lastInk = x;
    ASSERT_GT(lastInk, drawn->FCellRect.Left);
    EXPECT_GE(drawn->FCellRect.Right - 1 - lastInk, 0.2 * figure.height) << lastInk << " " << drawn->FCellRect.Right;
  }
}

}  // namespace
