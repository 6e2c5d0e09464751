// What the control answers about its template and file, and its clearing: the line count, the
// file's version and sample views, a changed data source, and emptying a template or built pages.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <cstring>

#include "platform/paint/Printers.h"
#include "tests/report/BuildFixture.h"
#include "tests/report/ViewPixels.h"

namespace {

using namespace buildtest;

class ControlQueries : public PageBuild {
 protected:
  // Returns void because ASSERT_TRUE leaves the function with a bare return. The QFile closes at
  // the end of the scope, so the bytes are on disk before a control opens the path.
  static void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // A file that can't be opened gives an empty array, the same answer as an empty file.
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Copies byte by byte because the position used here, 26, is no multiple of 4. The bounds are
  // the caller's concern: position 26 needs at least 30 bytes. Calling data() detaches the array,
  // so patching a copy of the template leaves the original as it was.
  static void PutInt32(QByteArray& bytes, qsizetype at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
  static int32_t Int32At(const QByteArray& bytes, qsizetype at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
  }
};

// A view as the block holds it: four sizes, then the description, setup, lines and options.
QByteArray View(const QByteArray& payload) {
  QByteArray view;
  // The payload counts as the setup, the second of the four sizes; the other three parts are
  // empty. A view thus takes 16 bytes plus its payload.
  const int32_t sizes[4] = {0, int32_t(payload.size()), 0, 0};
  view.append(reinterpret_cast<const char*>(sizes), 16);
  view.append(payload);
  return view;
}

TEST_F(ControlQueries, TheFilesVersionAndSampleViewsAreReadWithinItsBytes) {
  const QString path = WriteTemplate();
  const QByteArray good = ReadAll(path);
  // The int at byte 26 is the position of the view block in the file.
  const int offset = Int32At(good, 26);
  // An empty block is two ints, its length and its view count, hence 8 bytes. The cases below cut
  // the file at this offset and append their own block, which holds only if nothing follows it.
  ASSERT_EQ(good.size(), offset + 8) << "a new template ends with an empty view block";
  // 16 + 5 and 16 + 7 bytes, 44 together.
  const QByteArray twoViews = View("first") + View("second!");
  struct Case {
    const char* name;
    // Built when the case runs; the lambdas refer to the locals above, which outlive the loop.
    std::function<QByteArray()> file;
    // What getVersion answers; 0 stands for a file whose version can't be read.
    int version;
    int views;
  };
  const Case cases[] = {
      {"no views", [&] { return good; }, 8, 0},
      {"two views", [&] {
         QByteArray b = good.left(offset);
         // The block's length leaves out its own four bytes but takes in the count: 4 + 44 = 48
         // for two views.
         const int32_t head[2] = {int32_t(4 + twoViews.size()), 2};
         b.append(reinterpret_cast<const char*>(head), 8);
         return b + twoViews;
       }, 8, 2},
      {"a count past the views", [&] {
         QByteArray b = good.left(offset);
         // Three views are announced but the bytes end after two. The answer is 0, not the two
         // that could be read.
         const int32_t head[2] = {int32_t(4 + twoViews.size()), 3};
         b.append(reinterpret_cast<const char*>(head), 8);
         return b + twoViews;
       }, 8, 0},
      {"an offset past the end", [&] {
         // The version is still read as 8, since a bad view offset spoils just the view count.
         QByteArray b = good;
         PutInt32(b, 26, int32_t(b.size()) + 100);
         return b;
       }, 8, 0},
      {"a negative offset", [&] {
         QByteArray b = good;
         // A negative offset must be turned down before it is used as a position; here too the
         // version stays readable.
         PutInt32(b, 26, -8);
         return b;
       }, 8, 0},
      {"eleven bytes", [&] { return good.left(11); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same name serves all the cases; WriteAll truncates, so a short case keeps no tail of a
    // longer one.
    const QString file = dir.filePath(QStringLiteral("q.rpt"));
    WriteAll(file, c.file());
    TReportControl control;
    control.FFileName = file;
    // A value no case expects, to tell a field that was written from one left alone.
    control.FVersion = 3;
    EXPECT_EQ(control.getVersion(), c.version);
    // A version that was read is also stored in the field; a failed reading answers 0 and leaves
    // the 3 standing.
    EXPECT_EQ(control.FVersion, c.version == 0 ? 3 : c.version);
    EXPECT_EQ(control.GetSampleViewNum(), c.views);
  }
  // A missing file behaves like the eleven bytes: the answer is 0 and the field keeps its former
  // value.
  TReportControl missing;
  missing.FFileName = dir.filePath(QStringLiteral("none.rpt"));
  missing.FVersion = 8;
  EXPECT_EQ(missing.getVersion(), 0);
  EXPECT_EQ(missing.FVersion, 8);
  EXPECT_EQ(missing.GetSampleViewNum(), 0);
}

TEST_F(ControlQueries, AnotherDataSourceClearsTheExpressionsAndTheSameKeepsThem) {
  TReportControl design;
  design.NewTable(1, 1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
  // Set as a field and not through SetDataSource, so that the first call below meets an unchanged
  // name.
  design.FDataSource = QStringLiteral("清单");
  design.FLineList[0]->FCells[0]->SetCellText(QStringLiteral("结算表"));
  design.FLineList[1]->FCells[0]->SetCellValue(QStringLiteral("名称"));
  design.FLineList[1]->FCells[1]->SetCellValue(QStringLiteral("金额"));
  ASSERT_EQ(design.GetRowCount(), 2);
  // The name already in force: the expressions must survive.
  design.SetDataSource(QStringLiteral("清单"));
  EXPECT_EQ(design.FLineList[1]->FCells[1]->FCellValue, QStringLiteral("金额"));
  // Expressions belong to the source they were written for, so a new name empties the cell values.
  design.SetDataSource(QStringLiteral("措施"));
  EXPECT_EQ(design.FDataSource, QStringLiteral("措施"));
  for (const TReportCell* cell : design.FLineList[1]->FCells) EXPECT_TRUE(cell->FCellValue.isEmpty());
  EXPECT_EQ(design.FLineList[0]->FCells[0]->FCellText, QStringLiteral("结算表")) << "plain texts stay";
}

TEST_F(ControlQueries, ResetContentEmptiesTheTemplateOrTheBuiltPagesButNotARunningBuild) {
  const QString path = WriteTemplate();
  {
    TReportControl design;
    design.NewTable(1, 1, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0);
    // A merge across two lines and a selected cell leave pointers to cells in other cells and in
    // the selection, which the reset must not keep once the lines are gone.
    design.FLineList[1]->FCells[0]->AddOwnedCell(design.FLineList[2]->FCells[0], nullptr, true);
    design.AddSelectedCell(design.FLineList[1]->FCells[1]);
    design.ResetContent();
    EXPECT_EQ(design.GetRowCount(), 0);
    EXPECT_TRUE(design.FSelectCells.isEmpty());
  }
  // Built pages: the page list goes with the lines, so painting finds nothing to draw.
  script.lastRow = 200;
  Build(path);
  ASSERT_GT(control.GetPageCount(), 1);
  // The control stands on page 2 when its pages go, so a page number kept on its own would point
  // past the end.
  control.FCurPageNum = 2;
  control.ResetContent();
  EXPECT_EQ(control.GetRowCount(), 0);
  EXPECT_EQ(control.GetPageCount(), 0);
  // The image isn't compared; this step passes when painting returns without reaching for a page
  // or line that was removed.
  QImage image = report::test::Blank(control.width(), control.height());
  QPainter painter(&image);
  control.WMPaint(painter, image.rect());
  painter.end();
  // Refused during a build: the build ends with all its rows.
  script = Script{};
  script.lastRow = 200;
  // The first build has already put its entry here, and the check below expects exactly one.
  finishes.clear();
  bool asked = false;
  control.OnAddPage = [&](TReportControl* c, bool) {
    // Asks on the first added page alone; the build adds several more.
    if (asked) return;
    asked = true;
    c->ResetContent();
  };
  Build(path);
  EXPECT_TRUE(asked);
  // One entry means the build finished once, neither cut short nor started again by the refused
  // reset.
  EXPECT_EQ(finishes, (QList<bool>{false}));
  int details = 0;
  // Page numbers start at 1. Summing over the pages keeps the check free of how many rows fit on
  // one.
  for (int page = 1; page <= control.GetPageCount(); ++page) details += Details(page);
  EXPECT_EQ(details, 200);
}

// A PDF printer at 600 dpi whose paper ends bottomMm millimetres below its printable area.
class BandPrinters : public paint::PrinterInterface {
 public:
  // Read when Open runs, so it has to be set before the control asks for the printer.
  double bottomMm = 0;
  QString path;
  bool Installed() const override { return true; }
  std::shared_ptr<QPrinter> Open() override {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // The resolution fixes the sums in the cases: 19 mm is 19 / 25.4 × 600 = 448.8 pixels here and
    // 71.8 at 96 dpi.
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The margins go left, top, right, bottom, so the varied one is last.
    printer->setPageMargins(QMarginsF(5, 5, 5, bottomMm), QPageLayout::Millimeter);
    return printer;
  }
  QList<paint::PaperSize> PaperSizes(const QPrinter&) const override { return {}; }
};

// Makes the tests independent of the printers on the machine that runs them: with none installed
// there is no band to respect.
class NoPrinters : public paint::PrinterInterface {
 public:
  bool Installed() const override { return false; }
  std::shared_ptr<QPrinter> Open() override { return nullptr; }
  QList<paint::PaperSize> PaperSizes(const QPrinter&) const override { return {}; }
};

// The added page foot: one cell across the body below the template's lines, bottom-aligned in
// its font; its room comes out of the bottom margin unless the printer's band needs more.
TEST_F(ControlQueries, AnAddedPageFootTakesItsRoomFromTheBottomMargin) {
  paint::LOGFONTW font = control.FDefaultFont;
  font.lfHeight = -16;  // 12 points at 96 dpi
  struct Case {
    const char* name;
    double bottomMm;  // < 0: no printer
    int bottomMargin;  // −1: the margin as it stood, −2: that less the line's height
  };
  const Case cases[] = {
      {"no printer: the margin stays", -1, -1},
      {"a 10 mm band: the line's height comes off the margin", 10, -2},
      // 19 mm is 448.8 printer pixels, round(71.8) = 72 screen pixels: no room for the line too.
      {"a 19 mm band: the margin becomes the band", 19, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<paint::PrinterInterface> printers;
    if (c.bottomMm < 0) {
      printers = std::make_shared<NoPrinters>();
    } else {
      auto band = std::make_shared<BandPrinters>();
      band->bottomMm = c.bottomMm;
      band->path = dir.filePath(QStringLiteral("band.pdf"));
      printers = band;
    }
    // Installing hands back the former printers, which are kept for the restore below.
    const auto previous = paint::InstallPrinters(printers);
    TReportControl design;
    design.NewTable(1, 1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
    const int margin = design.FBottomMargin;
    // The 19 mm case expects 72, which shows a change only if the margin was larger to begin with.
    ASSERT_GT(margin, 72);
    // Taken before the foot is added, as the foot's top must meet this line's bottom.
    TReportLine* last = design.FLineList.last();
    TReportLine* line = design.AddPageFoodLine(QStringLiteral("第&-页"), font, 1);
    // Restored before the first ASSERT after the call: a failing one leaves the test at once and
    // would pass these printers on to later tests.
    paint::InstallPrinters(previous);
    ASSERT_EQ(design.FLineList.size(), 3);
    EXPECT_EQ(design.FLineList.last(), line);
    EXPECT_EQ(line->FLineStyle, lsPageFood);
    EXPECT_EQ(line->FLineTop, last->FLineTop + last->LineHeight());
    ASSERT_EQ(line->FCells.size(), 1);
    const TReportCell* cell = line->FCells[0];
    EXPECT_EQ(cell->FCellLeft, design.FLeftMargin);
    // The right edge is checked as left plus width, so the cell must fill the body between both
    // margins.
    EXPECT_EQ(cell->FCellLeft + cell->FCellWidth, design.FPageWidth - design.FRightMargin);
    EXPECT_EQ(cell->FCellText, QStringLiteral("第&-页"));
    EXPECT_EQ(cell->FHorzAlign, 1);
    EXPECT_EQ(cell->FVertAlign, 2);
    // From the font's height: 16 × 72 / 96 = 12.
    EXPECT_DOUBLE_EQ(cell->FFontSize, 12);
    EXPECT_EQ(cell->FLogFont.lfHeight, -16);
    // The line must be taller than the bare 16 pixel font. With a margin of 77, taking that off
    // would leave less than 72, which is why the band wins in the last case.
    EXPECT_GT(line->LineHeight(), 16);
    EXPECT_EQ(design.FBottomMargin, c.bottomMargin >= 0    ? c.bottomMargin
                                    : c.bottomMargin == -1 ? margin
                                                           : margin - line->LineHeight());
  }
}

// A preview asked for the extra foot reads the template with it as the last page-foot line.
TEST_F(ControlQueries, APreviewAskedForTheExtraFootReadsItWithTheTemplate) {
  const QString path = WriteTemplate();
  const auto previous = paint::InstallPrinters(std::make_shared<NoPrinters>());
  TReportControl preview;
  // The foot's settings are in place before the load, because the foot is added while the template
  // is read.
  preview.FDesignStatus = false;
  preview.FAddPageFood = true;
  preview.FAddPageFoodText = QStringLiteral("附页");
  preview.FAddPageFoodFont = preview.FDefaultFont;
  preview.FAddPageFoodAlign = 2;
  // The result is held back so that the printers are restored before it is asserted.
  const bool read = preview.LoadFromFileXE(path, 1, 0);
  paint::InstallPrinters(previous);
  ASSERT_TRUE(read);
  ASSERT_EQ(preview.FPageFoodLines.size(), 2);
  // The template's own foot comes first and holds its page numbers as a value; the added one holds
  // plain text.
  EXPECT_EQ(preview.FPageFoodLines[0]->FCells[0]->FCellValue, QStringLiteral("第&-页 共&+页"));
  EXPECT_EQ(preview.FPageFoodLines[1]->FCells[0]->FCellText, QStringLiteral("附页"));
  EXPECT_EQ(preview.FPageFoodLines[1]->FCells[0]->FHorzAlign, 2);
}

// A preview that saves the template's format writes the template as stored: not the foot line it
// added for itself, nor the empty-value text it showed in an empty total cell, and the page-number
// cells it cleared keep their values.
TEST_F(ControlQueries, APreviewSavingTheFormatWritesNothingItsReadingAdded) {
  const QString path = WriteTemplate(1, 0, QString());
  {
    TReportControl design;
    design.FDesignStatus = true;
    ASSERT_TRUE(design.LoadFromFileXE(path, 1, 0));
    // Saved with the template, so that the later preview has a text to show in an empty total
    // cell.
    design.FEmptyViewValue = QStringLiteral("－");
    ASSERT_TRUE(design.SaveToFile(path, false));
  }
  // The reference is read after the designer's save, so any change that save makes counts as
  // stored and isn't blamed on the preview.
  TReportControl stored;
  stored.FDesignStatus = true;
  ASSERT_TRUE(stored.LoadFromFileXE(path, 1, 0));
  // Text, alignment and value of a cell go into one string, so a change in any of the three shows
  // up in a single comparison.
  QStringList storedTexts;
  for (const TReportLine* line : stored.FLineList)
    for (const TReportCell* cell : line->FCells) storedTexts << cell->FCellText + QString::number(cell->FHorzAlign) + cell->FCellValue;
  const int storedLines = int(stored.FPageHeadLines.size() + stored.FColHeadLines.size() + stored.FDetailLines.size() +
                              stored.FSubtotalLines.size() + stored.FTotalLines.size() + stored.FPageFoodLines.size());
  const int storedBottom = stored.FBottomMargin1;
  const auto previous = paint::InstallPrinters(std::make_shared<NoPrinters>());
  control.FAddPageFoodText = QStringLiteral("附页");
  control.FAddPageFoodFont = control.FDefaultFont;
  control.FAddPageFoodAlign = 2;
  // The second round starts from the file the first one saved; a foot line or a text that slipped
  // into the file would be read back and added to.
  for (int round = 0; round < 2; ++round) {
    // Without page numbers and with the extra foot.
    control.Prepare(path, QStringLiteral("标题"), true, QString(), 1, 1, false, true, 0);
    // Prepare goes on through the event loop, so events are pumped until it is done or a minute
    // has passed; the ASSERT then tells a stalled build from a finished one.
    QElapsedTimer timer;
    timer.start();
    while (control.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(control.FPrepareing);
    ASSERT_TRUE(control.SaveToFile(path, false));
    ASSERT_EQ(control.FTotalLines.size(), 1);
    // Saving must leave the shown text in the preview's own cell, although the file goes without
    // it.
    EXPECT_EQ(control.FTotalLines[0]->FCells[1]->FCellText, QStringLiteral("－")) << "the preview goes on showing it";
    EXPECT_EQ(control.FTotalLines[0]->FCells[1]->FHorzAlign, 1);
  }
  paint::InstallPrinters(previous);
  TReportControl reread;
  reread.FDesignStatus = true;
  ASSERT_TRUE(reread.LoadFromFileXE(path, 1, 0));
  QStringList rereadTexts;
  for (const TReportLine* line : reread.FLineList)
    for (const TReportCell* cell : line->FCells) rereadTexts << cell->FCellText + QString::number(cell->FHorzAlign) + cell->FCellValue;
  EXPECT_EQ(rereadTexts, storedTexts);
  EXPECT_EQ(reread.FPageFoodLines.size(), stored.FPageFoodLines.size());
  const int rereadLines = int(reread.FPageHeadLines.size() + reread.FColHeadLines.size() + reread.FDetailLines.size() +
                              reread.FSubtotalLines.size() + reread.FTotalLines.size() + reread.FPageFoodLines.size());
  EXPECT_EQ(rereadLines, storedLines);
  // The added foot could also leave its mark in the margin, so that is compared along with the
  // lines.
  EXPECT_EQ(reread.FBottomMargin1, storedBottom);
}

}  // namespace
