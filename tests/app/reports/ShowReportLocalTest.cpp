/*
 * Runs the local report preview and its printing end to end, with scripted answers in place of a
 * user. Answers are queued in the dialog hook before the preview is shown; a scripted one waits
 * for the build, looks at the form, clicks a button and hands back the dialog's result. The
 * preview window outlives the call that opened it, so the tests share it and the state it holds.
 * Printed pages land in a PDF in the temporary folder, which poppler's command line tools and a
 * PDF probe then read.
 */
#include "app/reports/uMainReportEngine.h"
#include "app/reports/uShowReportLocal.h"
#include "app/reports/uWatermark.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/windows/PreviewForm.h"
#include "tests/app/reports/StatisticsFixture.h"
#include "tests/sheetpress/PdfProbe.h"
#include "tests/support/FakePrinters.h"
#include "tests/support/TestLogFolder.h"

#include <QDir>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;

// The preview is driven once its build ended: a click on one of its buttons.
DialogAnswer ClickWhenBuilt(int button, std::function<void(TPreviewFrm&)> look = {}) {
  return DialogAnswer::Drive([button, look](QDialog& dialog) {
    auto& form = static_cast<TPreviewFrm&>(dialog);
    // Both conditions are needed: a build that has ended without a page would leave the callback
    // and the click nothing to work on.
    report::test::WaitUntil([&form] { return !form.RepCtl->FPrepareing && form.RepCtl->GetPageCount() > 0; });
    if (look) look(form);
    form.ToolButton(button)->click();
    return dialog.result();
  });
}

// The print dialog closed with OK as it stands (its accept() would take the system's printer).
DialogAnswer PrintDialogOk() {
  return DialogAnswer::Drive([](QDialog&) { return int(QDialog::Accepted); });
}

// The log is closed before its files are read. The texts of all files in the folder are joined, so
// a caller can test for a piece of text but not for the exact content.
QString LogText() {
  CloseLog();
  QString text;
  for (const QFileInfo& file : QDir(testsupport::TestLogFolder::Path()).entryInfoList(QDir::Files)) {
    QFile f(file.absoluteFilePath());
    if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
  }
  return text;
}

// A missing tool, a timeout or a non-zero exit code adds a non-fatal failure and gives an empty
// string, so the calling test goes on and its later checks run on empty text.
QString RunTool(const QString& name, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(name);
  if (program.isEmpty()) {
    ADD_FAILURE() << name.toStdString() << " is not installed (poppler-utils)";
    return {};
  }
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

class LocalPreview : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  widgets::DialogHook hook;
  QStringList boxes;
  TMessageBoxHook savedBoxes;
  QString path;

  void SetUp() override {
    savedBoxes = SetMessageBoxHook([this](const QString& text, int kind) {
      boxes << QStringLiteral("%1:%2").arg(kind).arg(text);
      return 1;
    });
    // The null subtotal leaves the subtotal line out of the template; the total line halves the
    // sum and shows two decimals.
    path = statstest::WriteStatisticsTemplate(dir.filePath(QStringLiteral("进度.1.rpt")), QString(),
                                              QStringLiteral("[统计]*0.5:2"));
    // The figures are a static list shared by all tests of the program, so they are set anew for
    // each one.
    statstest::Figures() = {QStringLiteral("3"), QStringLiteral("4")};
  }
  void TearDown() override { SetMessageBoxHook(savedBoxes); }

  bool Show(const QString& title = QString()) {
    return ShowReportLocal(path, title, &statstest::FigureValue, &statstest::FirstRow, nullptr, true, -1, -1,
                           QString(), false);
  }
};

// Button 17 ends the preview with true, button 7 with false. Without a title the form is named
// after the file, 进度.1.rpt giving 进度; a title passed in takes its place. The total is (3 + 4) *
// 0.5, shown as 3.50.
TEST_F(LocalPreview, OneWindowServesEveryPreviewAndOnlyExitAllAnswersTrue) {
  QString title;
  QString total;
  // The callback writes to locals by reference, which works because it runs inside Show(), before
  // they go out of scope.
  hook.Push(ClickWhenBuilt(17, [&](TPreviewFrm& form) {
    title = form.szReportTitle;
    for (const TReportLine* line : form.RepCtl->FLineList)
      if (line->FLineStyle == lsTotal) total = line->FCells[1]->FCellText;
  }));
  EXPECT_TRUE(Show());
  EXPECT_EQ(title, QStringLiteral("进度"));
  EXPECT_EQ(total, QStringLiteral("3.50")) << "the main program's statistics";
  TPreviewFrm* first = KeptPreviewForm();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(WatermarkOf(*first->RepCtl), nullptr);
  EXPECT_EQ(first->size(), QSize(826, 518));

  // The second run gets the form that has just answered true, so its exit flag must be down again
  // before any button is clicked.
  bool startedClear = true;
  hook.Push(ClickWhenBuilt(7, [&](TPreviewFrm& form) {
    startedClear = !form.FExitAll;
    title = form.szReportTitle;
  }));
  EXPECT_FALSE(Show(QStringLiteral("形象进度")));
  EXPECT_EQ(KeptPreviewForm(), first);
  EXPECT_TRUE(startedClear);
  EXPECT_EQ(title, QStringLiteral("形象进度"));
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(LocalPreview, AFailureIsLoggedShownAndAnswersFalse) {
  // Nothing answers the window: showing it fails.
  hook.handler = [](const widgets::DialogRequest& request) -> DialogAnswer {
    // The exception starts where the window would be shown; the test gets an answer at all only
    // because ShowReportLocal catches it.
    throw widgets::UnexpectedDialog(request);
  };
  EXPECT_FALSE(Show());
  EXPECT_EQ(boxes, QStringList{QStringLiteral("4:加载报表失败！")});
  const QString log = LogText();
  EXPECT_TRUE(log.contains(QStringLiteral("ShowReport"))) << log.toStdString();
}

// Printing from this preview goes through the main program's engine, watermark included.
class LocalPrint : public LocalPreview {
 protected:
  std::shared_ptr<testsupport::FakePrinters> printers = std::make_shared<testsupport::FakePrinters>();
  // Declared after printers, since members are initialised in that order and the scope takes the
  // pointer.
  testsupport::FakePrinterScope scope{printers};

  void SetUp() override {
    LocalPreview::SetUp();
    printers->path = dir.filePath(QStringLiteral("printed.pdf"));
  }
};

TEST_F(LocalPrint, APrintedPageCarriesTheWatermarkAndThePlainEngineNone) {
  // An earlier test in the same process may have left the form behind. If not, one preview is
  // opened and closed to create it, because the watermark hangs on the form's control.
  TPreviewFrm* form = KeptPreviewForm();
  if (!form) {
    hook.Push(ClickWhenBuilt(7));
    Show();
    form = KeptPreviewForm();
  }
  ASSERT_NE(form, nullptr);
  TWatermark* w = WatermarkOf(*form->RepCtl);
  ASSERT_NE(w, nullptr);
  // The form outlives this test, so the watermark's settings are copied here and put back at the
  // end.
  const TWatermark saved = *w;
  w->sText = QStringLiteral("内部资料");
  w->IfAdd = true;
  w->IfBlank = false;
  w->cColor = 12632256;

  // Queue order matters: the preview takes the first answer, and its click on button 5 opens the
  // print dialog, which takes the second. Button 7 then closes the preview with false.
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& preview = static_cast<TPreviewFrm&>(dialog);
    report::test::WaitUntil([&] { return !preview.RepCtl->FPrepareing && preview.RepCtl->GetPageCount() > 0; });
    preview.ToolButton(5)->click();
    preview.ToolButton(7)->click();
    return dialog.result();
  }));
  hook.Push(PrintDialogOk());
  EXPECT_FALSE(Show());
  ASSERT_TRUE(QFile::exists(printers->path));
  // White space is stripped because the extracted text may be broken up by spaces and line ends.
  const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                             printers->path, QStringLiteral("-")})
                           .remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_TRUE(text.contains(QStringLiteral("内部资料"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("材料汇总表")));
  const QString fonts = RunTool(QStringLiteral("pdffonts"), {printers->path});
  // The first two lines of the pdffonts output are the column heads and the rule under them.
  const QStringList fontLines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fontLines.isEmpty());
  // The pattern matches the columns embedded, subset and unicode, followed by the object number;
  // the first of them has to be yes.
  for (const QString& line : fontLines)
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))))
        << "not embedded: " << line.toStdString();

  // Hollow letters are an outline: a stroked path, and no text of the watermark.
  w->IfBlank = true;
  // With the first PDF gone, a second print that writes nothing cannot pass on the old file.
  QFile::remove(printers->path);
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& preview = static_cast<TPreviewFrm&>(dialog);
    report::test::WaitUntil([&] { return !preview.RepCtl->FPrepareing && preview.RepCtl->GetPageCount() > 0; });
    preview.ToolButton(5)->click();
    preview.ToolButton(7)->click();
    return dialog.result();
  }));
  hook.Push(PrintDialogOk());
  EXPECT_FALSE(Show());
  const QString hollow = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                               printers->path, QStringLiteral("-")})
                             .remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_FALSE(hollow.contains(QStringLiteral("内部资料")));
  // The operator c appends a Bézier curve to a path in PDF, so letters drawn as outlines leave
  // many of them.
  const sheetpress::test::PdfProbe pdf(printers->path);
  EXPECT_GT(pdf.CountOperator(QStringLiteral("c")), 20) << "the letters' outline curves";

  // The plain engine of the same template draws no watermark.
  QFile::remove(printers->path);
  // InstallMainReportEngine is not called for this control, and it prints directly, without the
  // preview.
  TReportControl plain;
  statstest::BuildFigures(plain, path, statstest::Figures());
  plain.PrintIt(false);
  const QString plainText = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                  printers->path, QStringLiteral("-")})
                                .remove(QRegularExpression(QStringLiteral("\\s")));
  // Finding the heading first shows that the page has readable text, so the missing watermark is
  // not just the result of an empty page.
  EXPECT_TRUE(plainText.contains(QStringLiteral("材料汇总表")));
  EXPECT_FALSE(plainText.contains(QStringLiteral("内部资料")));
  *w = saved;
}

}  // namespace
