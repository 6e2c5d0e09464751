// Printing built pages to a PDF printer at 600 dpi and reading the file back: the paper, the
// page range in shown numbers, the frame's widths, copies and the missing printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/paint/Printers.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/PrintJob.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "tests/report/BuiltReport.h"
#include "tests/report/ViewPixels.h"
#include "tests/sheetpress/PdfProbe.h"

namespace {

using namespace report::test;
using sheetpress::test::PdfProbe;

// Gives the tests a printer that writes a PDF to path. Open makes a fresh QPrinter for each job,
// so settings from one print don't carry into the next, and last keeps it alive for a test to read
// the document name and copies after the job.
class PdfPrinters : public paint::PrinterInterface {
 public:
  QString path;
  bool installed = true;
  // Tenths of a millimetre, width before height.
  QList<paint::PaperSize> sizes{{1480, 2100}, {2100, 2970}, {2970, 4200}, {2100, 1000}};
  std::shared_ptr<QPrinter> last;

  bool Installed() const override { return installed; }
  std::shared_ptr<QPrinter> Open() override {
    if (!installed) return nullptr;
    last = std::make_shared<QPrinter>(QPrinter::HighResolution);
    last->setOutputFormat(QPrinter::PdfFormat);
    last->setOutputFileName(path);
    last->setResolution(600);
    // Starts on Letter, so a media box of 612 by 792 points shows that the job left the paper
    // alone.
    last->setPageSize(QPageSize(QPageSize::Letter));
    return last;
  }
  QList<paint::PaperSize> PaperSizes(const QPrinter&) const override { return sizes; }
};

class Printing : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TReportControl control;
  std::shared_ptr<PdfPrinters> printers = std::make_shared<PdfPrinters>();
  std::shared_ptr<paint::PrinterInterface> previous;

  void SetUp() override {
    PrepareBuilt(control);
    printers->path = dir.filePath(QStringLiteral("out.pdf"));
    // The replaced printers are kept for TearDown to put back; otherwise later tests would print
    // into a directory deleted with this fixture.
    previous = paint::InstallPrinters(printers);
  }
  void TearDown() override { paint::InstallPrinters(previous); }

  // Each built page's head cell in its own colour, so a printed page tells which it was.
  void ColourPages() {
    for (int page = 1; page <= control.GetPageCount(); ++page)
      control.FLineList[control.FPageIndexList[page - 1]]->FCells[0]->SetBkColor(unsigned(page * 0x20));
  }
  // The built pages a printed file shows, by their head cell's colour.
  QList<int> PrintedPages() const {
    const PdfProbe pdf(printers->path);
    QList<int> pages;
    for (const QByteArray& content : pdf.Contents()) {
      for (int page = 1; page <= 8; ++page) {
        // Page 2 has red 64 / 255 = 0.250980, cut to "0.2509". Cutting instead of rounding to four
        // places lets the text match whatever further digits the file holds.
        const QString red = QString::number(page * 0x20 / 255.0, 'f', 6).left(6);
        if (QString::fromLatin1(content).contains(red)) {
          pages.append(page);
          // One entry at most for each printed page, in file order. A page showing none of the
          // colours adds nothing, so the list comes out shorter than the file.
          break;
        }
      }
    }
    return pages;
  }
};

TEST_F(Printing, ThePaperIsTheTemplatesInWholeMillimetresTurnedForLandscape) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("p.rpt")));
  struct Case {
    int heightMm, widthMm;
    bool landscape;
    QString mediaBox;
  };
  // Media boxes are in points, 72 to the inch: 210 / 25.4 * 72 = 595.3 gives 595, and 297 mm gives
  // 842.
  const Case cases[] = {
      {297, 210, false, QStringLiteral("595.000000 842.000000")},  // 2100 × 2970 tenths
      {210, 297, true, QStringLiteral("842.000000 595.000000")},   // the same size, turned
      {210, 148, false, QStringLiteral("420.000000 595.000000")},
      {120, 120, false, QStringLiteral("612.000000 792.000000")},  // not offered: the printer's own paper stays
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(BuildRows(control, path, 3));
    control.SetPageSize(c.heightMm, c.widthMm, c.landscape);
    // Without this, a case that printed nothing would be checked against the file of the case
    // before.
    QFile::remove(printers->path);
    control.PrintIt(false);
    const PdfProbe pdf(printers->path);
    ASSERT_GE(pdf.PageCount(), 1);
    EXPECT_EQ(pdf.MediaBoxes().first(), c.mediaBox) << c.widthMm << " x " << c.heightMm;
    EXPECT_EQ(printers->last->docName(), QStringLiteral("报表"));
  }
}

TEST_F(Printing, TheDialogOffersTheShownNumbersAndPrintsTheChosenPages) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("p.rpt")));
  // Five pages with shown numbers from 11, so the dialog must offer 11 to 15.
  ASSERT_NO_FATAL_FAILURE(BuildPages(control, path, 5, 11, true));
  ColourPages();
  widgets::DialogHook hook;
  int offeredMin = 0, offeredMax = 0, offeredFrom = 0, offeredTo = 0;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& print = static_cast<QPrintDialog&>(dialog);
    offeredMin = print.minPage();
    offeredMax = print.maxPage();
    // The offered range has to be read before setFromTo below overwrites it on the same printer.
    offeredFrom = print.printer()->fromPage();
    offeredTo = print.printer()->toPage();
    print.printer()->setPrintRange(QPrinter::PageRange);
    // Shown numbers, not built ones: 12 and 13 are built pages 12 - 11 + 1 = 2 and 3.
    print.printer()->setFromTo(12, 13);
    return int(QDialog::Accepted);
  }));
  QList<TRect> marks;
  control.OnDrawWatermark = [&](QPainter&, const TRect& r, bool isPre) {
    EXPECT_FALSE(isPre);
    marks.append(r);
  };
  control.PrintIt(true);
  // The handler refers to the local marks, while control outlives the test body; the later prints
  // must not reach it either.
  control.OnDrawWatermark = nullptr;
  ASSERT_EQ(marks.size(), 2) << "once per printed page";
  // The paper inside the 20 mm margins, in printer pixels from the printable area's corner.
  const int left = report::Round(600 * 20 / 25.4) - control.FPaperLeftMargin;
  // The 170 by 60 mm inside the margins fit the offered 2100 by 1000 paper less 20 mm on each
  // side. Each length is rounded by itself before adding: the bottom is 472 + 1417 = 1889 before
  // the top margin is taken off, where rounding 80 mm at once would give 1890.
  EXPECT_EQ(marks[0], (TRect{left, report::Round(600 * 20 / 25.4) - control.FPaperTopMargin,
                             left + report::Round(600 * 170 / 25.4),
                             report::Round(600 * 20 / 25.4) - control.FPaperTopMargin + report::Round(600 * 60 / 25.4)}));
  EXPECT_EQ(offeredMin, 11);
  EXPECT_EQ(offeredMax, 15);
  EXPECT_EQ(offeredFrom, 11);
  EXPECT_EQ(offeredTo, 15);
  EXPECT_EQ(PrintedPages(), (QList<int>{2, 3}));

  QFile::remove(printers->path);
  hook.Push(widgets::DialogAnswer::Reject());
  control.PrintIt(true);
  EXPECT_FALSE(QFile::exists(printers->path)) << "a cancelled dialog prints nothing";

  control.FCopies = 3;
  control.FCollate = true;
  control.PrintIt(false);
  // All five pages are back, so the range chosen in the earlier dialog is gone. Each page is in
  // the file once despite three copies: the count is only handed to the printer.
  EXPECT_EQ(PrintedPages(), (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(printers->last->copyCount(), 3);
  EXPECT_TRUE(printers->last->collateCopies());
}

TEST_F(Printing, TheFrameIsPrintedAtThePrintersResolution) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("p.rpt")));
  // Width 1 is 1.25 points, round(600 / 57.6) = 10 pixels; width 2 is 2 × 600 / 96 = 12.5 → 12.
  for (const auto [setting, pixels] : {std::pair{1, 10}, std::pair{2, 12}, std::pair{3, 19}}) {
    ASSERT_NO_FATAL_FAILURE(BuildRows(control, path, 3));
    control.FBesidesLine = true;
    control.FBesidesLineWidth = setting;
    control.BuildBesidesLines();
    control.PrintIt(false);
    const PdfProbe pdf(printers->path);
    // The spaces around the number keep a width of 10 from matching inside "110 w". Setting 3 is 3
    // * 600 / 96 = 18.75, drawn as 19.
    EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("(^|\\s)%1 w(\\s|$)").arg(pixels))) << setting;
  }
}

TEST_F(Printing, WithoutAPrinterTheErrorReachesTheCaller) {
  printers->installed = false;
  EXPECT_FALSE(PrinterInstalled());
  try {
    control.PrintIt(false);
    // Reached only if PrintIt returns; the try block is used so that the error's text and caption
    // can be checked.
    ADD_FAILURE() << "printed without a printer";
  } catch (const paint::PrinterError& error) {
    EXPECT_EQ(error.Text(), QStringLiteral("未安装打印机"));
    EXPECT_EQ(error.Caption(), QStringLiteral("警告"));
  }
  printers->installed = true;
  EXPECT_TRUE(PrinterInstalled());
}

TEST(PrintJob, TheJobSwitchLogsThatNoJobWasFoundAndAnswersFalse) {
  QTemporaryDir dir;
  QFile old(dir.filePath(QStringLiteral("Printer.Txt")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Two old lines, so that finding a single line afterwards proves the log is replaced and not
  // appended to.
  old.write("an earlier run\nwith two lines\n");
  old.close();
  EXPECT_FALSE(SetPrintJobDataType(QStringLiteral("结算表"), dir.path()));
  QFile log(dir.filePath(QStringLiteral("Printer.Txt")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(log.readAll()), QStringLiteral("没有找到打印作业\n"));

  struct Case {
    QByteArray content;
    bool set;
  };
  // Only the first line counts, in either case and with either line ending; a shorter word or a
  // blank first line leaves the switch off.
  const Case cases[] = {{"setprintformat\n", true}, {"SetPrintFormat\r\nmore", true}, {"setprint\n", false},
                        {"\nsetprintformat", false}};
  for (const Case& c : cases) {
    QFile file(dir.filePath(QStringLiteral("PrintFormt.Set")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.content);
    file.close();
    EXPECT_EQ(PrintFormatSwitchSet(dir.path()), c.set) << c.content.toStdString();
  }
  QFile::remove(dir.filePath(QStringLiteral("PrintFormt.Set")));
  EXPECT_FALSE(PrintFormatSwitchSet(dir.path()));
}

}  // namespace

namespace {

TEST_F(Printing, PagesArePaintedAndPrintedWhileTheBuildGoesOn) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("long.rpt")));
  // Enough rows that the build is still running when the third page arrives and the test paints
  // and prints.
  BuiltRowCount() = 100000;
  int pagesAtPrint = 0;
  bool printed = false;
  QImage image;
  control.OnAddPage = [&](TReportControl* c, bool) {
    // Acts once, on the first call with three pages or more; later pages must not move the view
    // again.
    if (c->GetPageCount() < 3 || printed) return;
    printed = true;
    c->FirstPage();
  };
  control.Prepare(path, QStringLiteral("长报表"), false, QString(), 1, 1, false, false, 0);
  while (!printed && control.FPrepareing) QCoreApplication::processEvents();
  ASSERT_TRUE(printed);
  ASSERT_TRUE(control.FPrepareing) << "the build is still running";
  image = report::test::Blank(control.width(), control.height());
  {
    QPainter painter(&image);
    control.WMPaint(painter, image.rect());
  }
  EXPECT_EQ(control.FCurPageFirstLineIndex, 0);
  EXPECT_GT(control.FCurPageLastLineIndex, 3);
  // Taken before printing because the build may add pages meanwhile, hence "at least" in the check
  // below.
  pagesAtPrint = control.GetPageCount();
  control.PrintIt(false);
  EXPECT_GE(PdfProbe(printers->path).PageCount(), pagesAtPrint);
  EXPECT_EQ(printers->last->docName(), QStringLiteral("长报表"));
  // The build must have ended before the test returns, since OnAddPage refers to its locals.
  // Events are pumped until the control reports the end.
  control.TerminateBuildThread();
  while (control.FPrepareing) QCoreApplication::processEvents();
}

}  // namespace
