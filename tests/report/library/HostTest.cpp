// Report.so as a host program uses it: loaded by path, its exports bound by name, its windows
// answered through the host's own dialog hook and printing on the host's printer, both handed
// over in the application record.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include "platform/sys/DynamicLibrary.h"
#include "platform/xls/Reader.h"
#include "report/engine/ReportFile.h"
#include "report/library/Report.h"
#include "tests/report/OldTemplate.h"
#include "tests/report/library/Driver.h"
#include "tests/report/library/ListScript.h"
#include "tests/sheetpress/PdfProbe.h"
#include "tests/support/FakePrinters.h"

namespace {

// The pointer leads into the string's own buffer and is good only as long as the string lives. A
// temporary passed as a call argument lasts until that call returns, which is enough for the uses
// here, but the result must not be kept.
const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// A failed assertion leaves only this function, not the test: the dialog then stays open and the
// driver goes on waiting for it.
void Click(QDialog& dialog, const char* name) {
  auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  button->click();
}

// The types come from the library's header through decltype, so a changed signature there changes
// the pointer here. The operand of decltype is not evaluated, so naming the functions does not
// link the test against them.
struct Exports {
  decltype(&::ShowReport) ShowReport = nullptr;
  decltype(&::ShowReport1) ShowReport1 = nullptr;
  decltype(&::PrintReport) PrintReport = nullptr;
  decltype(&::PrintReport1) PrintReport1 = nullptr;
  decltype(&::GetReportPageCount) GetReportPageCount = nullptr;
  decltype(&::ExportExcel) ExportExcel = nullptr;
  decltype(&::ExportExcel_Batch) ExportExcel_Batch = nullptr;
  decltype(&::ExportPdf) ExportPdf = nullptr;
  decltype(&::ExportPdf_Batch) ExportPdf_Batch = nullptr;
  decltype(&::UpdateReportFormat) UpdateReportFormat = nullptr;
  decltype(&::ReportLastError) ReportLastError = nullptr;
};

// SetUp loads the library, binds its exports, writes a template and measures how many rows fill a
// page; the tests then call through the report pointers only. Dialog answers come from driver and
// print output goes to printer.
class Host : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the pointers in report lead into this library and are
  // good only while it is loaded.
  sys::DynamicLibrary library;
  Exports report;
  QTemporaryDir dir;
  QString path;
  int perPage = 0;
  QWidget mainWindow;
  // Must stay above scope, whose initializer uses it; members are initialized in the order they
  // are declared.
  std::shared_ptr<testsupport::FakePrinters> printer = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope scope{printer};
  reporttest::Driver driver;
  TReportAppHandle app{};

  // Binds one export to a pointer of the type declared in Exports. A missing name fails the test
  // but leaves the pointer null, and SetUp still goes on to the next one.
  template <class Function>
  void Bind(Function& function, const char* name) {
    auto bound = library.Bind<Function>(name);
    ASSERT_TRUE(bound.Ok()) << name;
    function = bound.Value();
  }
  void SetUp() override {
    auto loaded = sys::DynamicLibrary::Load(QStringLiteral(QV_STAGE_DIR "/Report.so"));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().toStdString();
    // Moved into the member so that the library outlives this function.
    library = std::move(loaded.Value());
    Bind(report.ShowReport, "ShowReport");
    Bind(report.ShowReport1, "ShowReport1");
    Bind(report.PrintReport, "PrintReport");
    Bind(report.PrintReport1, "PrintReport1");
    Bind(report.GetReportPageCount, "GetReportPageCount");
    Bind(report.ExportExcel, "ExportExcel");
    Bind(report.ExportExcel_Batch, "ExportExcel_Batch");
    Bind(report.ExportPdf, "ExportPdf");
    Bind(report.ExportPdf_Batch, "ExportPdf_Batch");
    Bind(report.UpdateReportFormat, "UpdateReportFormat");
    Bind(report.ReportLastError, "ReportLastError");
    app = ReportAppHandleOf(&mainWindow);
    path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("进度.1.rpt")));
    // Lays out 200 rows with the engine linked into the test and counts the filled detail lines on
    // page 1. The 200 rows have to run past the first page, or perPage would be the row count
    // instead of a page's capacity.
    TReportControl probe;
    report::test::PrepareBuilt(probe);
    report::test::BuildRows(probe, path, 200);
    for (const TReportLine* line : probe.FLineList)
      if (line->FPageIndex == 1 && line->FLineStyle == lsDetail && !line->FIsEmptyLine) ++perPage;
    printer->path = dir.filePath(QStringLiteral("printed.pdf"));
    // The count is shared by the row callbacks, so each test starts from one row whatever the
    // probe or an earlier test left behind.
    report::test::BuiltRowCount() = 1;
  }
  // The text is copied into a QString at once, so what the caller gets does not depend on the
  // library's buffer.
  QString LastError() const { return QString::fromUtf16(report.ReportLastError()); }
  reportlist::Listed Template(const QString& title) const {
    reportlist::Listed listed;
    listed.file = path;
    listed.title = title;
    listed.start = listed.total = -1;
    return listed;
  }
  int32_t Preview(const char* button) {
    driver.windows[QStringLiteral("TPreviewFrm")] = [button](QDialog& dialog) {
      // The button is clicked only after ToolButton13 has become enabled, which serves as the sign
      // that the preview is ready.
      report::test::WaitUntil([&] { return dialog.findChild<QToolButton*>(QStringLiteral("ToolButton13"))->isEnabled(); });
      Click(dialog, button);
    };
    return report.ShowReport(&app, Wide(path), nullptr, &report::test::BuiltRowValue, &report::test::BuiltRowIndex,
                             nullptr, 1, -1, -1, Wide(QString()), 0);
  }
  int PageCount(const paint::LOGFONTW* font) {
    reportlist::Reset({Template(QStringLiteral("计数"))});
    // Exactly three full pages of rows: without a foot they fill 3 pages, and a foot that takes
    // the room of even one row pushes some onto a fourth.
    report::test::BuiltRowCount() = 3 * perPage;
    EXPECT_EQ(report.GetReportPageCount(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                                        &reportlist::NewReportPageCount, Wide(QStringLiteral("页脚")), font, 1, 0),
              0);
    // The count is read from the second of two callbacks. Any other number of calls gives -100,
    // which cannot be mistaken for a page count.
    return reportlist::calls.size() == 2 ? reportlist::calls[1].pageCount : -100;
  }
};

TEST_F(Host, PreviewAnswersOneZeroOrFailure) {
  EXPECT_EQ(Preview("ToolButton7"), 1);
  EXPECT_EQ(Preview("ToolButton17"), 0);
  // Both 1 and 0 are successful answers, told apart by the button that closed the preview; only −1
  // comes with an error text.
  EXPECT_TRUE(LastError().isEmpty());
  EXPECT_EQ(driver.modals, (QStringList{"TPreviewFrm", "TPreviewFrm"})) << "shown through the host's routines";
  // A page-foot preview without its font is refused, and says why.
  EXPECT_EQ(report.ShowReport1(&app, Wide(path), Wide(QStringLiteral("标题")), &report::test::BuiltRowValue, nullptr,
                               nullptr, 1, -1, -1, Wide(QStringLiteral("页脚")), nullptr, 1, 1, Wide(QString()), 0),
            -1);
  EXPECT_EQ(LastError(), QStringLiteral("页脚字体不能为空"));
  // A record of the wrong size is refused before anything shows.
  TReportAppHandle shortRecord = app;
  shortRecord.Size = 8;
  EXPECT_EQ(report.ShowReport(&shortRecord, Wide(path), nullptr, nullptr, nullptr, nullptr, 1, -1, -1, nullptr, 0), -1);
  EXPECT_EQ(LastError(), QStringLiteral("程序记录的长度不对"));
  // Still the two previews from the start: neither refused call opened a window.
  EXPECT_EQ(driver.modals.size(), 2);
}

TEST_F(Host, PrintingGoesToTheHostsPrinter) {
  reportlist::Reset({Template(QStringLiteral("进度表"))});
  driver.windows[QStringLiteral("TReptoPrnFrm")] = [](QDialog& dialog) { Click(dialog, "Button2"); };
  EXPECT_EQ(report.PrintReport(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                               &reportlist::NewReport, 0),
            0);
  ASSERT_EQ(printer->jobs.size(), 1);
  // The print job takes its name from the template's title.
  EXPECT_EQ(printer->jobs[0]->docName(), QStringLiteral("进度表"));
  EXPECT_TRUE(QFileInfo(printer->path).size() > 0);

  // No printer: the engine's warning reaches the host, and the call fails.
  printer->installed = false;
  reportlist::Reset({Template(QStringLiteral("进度表"))});
  EXPECT_EQ(report.PrintReport(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                               &reportlist::NewReport, 0),
            -1);
  EXPECT_EQ(driver.messages.last(), QStringLiteral("未安装打印机"));
}

TEST_F(Host, PageCountWithoutFontHasNoFootAndStopsDoNotOutliveTheirCall) {
  const int plain = PageCount(nullptr);
  EXPECT_EQ(plain, 3);
  // A negative height gives the size of the characters themselves, here 150 units, large enough to
  // take rows off the page.
  paint::LOGFONTW huge = paint::MakeLogFont(QStringLiteral("宋体"), -150);
  EXPECT_GT(PageCount(&huge), plain) << "a foot that takes room adds pages";

  // Stopped in one call ...
  driver.windows[QStringLiteral("TBatchReportFrm")] = [](QDialog& dialog) {
    // The click waits for the second report to be on record, so the stop falls into the middle of
    // the list of three.
    report::test::WaitUntil([] { return reportlist::calls.size() == 2; });
    Click(dialog, "Button1");
  };
  reportlist::Reset({Template(QStringLiteral("一")), Template(QStringLiteral("二")), Template(QStringLiteral("三"))});
  // The first report gets one row and is done quickly; the later ones get two million, so the
  // second is still being built when the click arrives.
  reportlist::onCall = [] { report::test::BuiltRowCount() = reportlist::calls.isEmpty() ? 1 : 2000000; };
  EXPECT_EQ(report.GetReportPageCount(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                                      &reportlist::NewReportPageCount, nullptr, nullptr, 0, 0),
            0);
  // The third template is never asked for, and the stopped call still answers 0: a stop is not a
  // failure.
  EXPECT_EQ(reportlist::calls.size(), 2);
  // ... the next call runs to its end.
  driver.windows.remove(QStringLiteral("TBatchReportFrm"));
  EXPECT_EQ(PageCount(nullptr), plain);
}

TEST_F(Host, WorkbookAndPdfWithTheHostsDialogs) {
  driver.windows[QStringLiteral("TExportToExcelFrm")] = [](QDialog& dialog) { Click(dialog, "Button2"); };
  const QString xls = dir.filePath(QStringLiteral("工程.xls"));
  driver.files << xls;
  reportlist::Reset({Template(QStringLiteral("清单")), Template(QStringLiteral("清单"))});
  EXPECT_EQ(report.ExportExcel(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                               &reportlist::NewReport, Wide(dir.filePath(QStringLiteral("工程.JSF")))),
            0);
  // Both templates have the same title, so the second sheet gets a number.
  EXPECT_EQ(xls::ReadWorkbook(xls).SheetNames(), (QStringList{"清单", "清单-1"}));

  const QString pdf = dir.filePath(QStringLiteral("工程.pdf"));
  driver.files << pdf;
  reportlist::Reset({Template(QStringLiteral("清单")), Template(QStringLiteral("汇总"))});
  EXPECT_EQ(report.ExportPdf(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                             &reportlist::NewReport, 0),
            0);
  // With the single row set in SetUp each report takes one page, so two pages show that both went
  // into the one document.
  EXPECT_EQ(sheetpress::test::PdfProbe(pdf).PageCount(), 2);
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('\n').toStdString();

  // No document: said, and nothing asked of the caller.
  driver.files << dir.filePath(QStringLiteral("无/工程.pdf"));
  reportlist::Reset({Template(QStringLiteral("清单"))});
  EXPECT_EQ(report.ExportPdf(&app, &report::test::BuiltRowValue, &report::test::BuiltRowIndex, nullptr,
                             &reportlist::NewReport, 0),
            0);
  EXPECT_EQ(driver.messages, QStringList{"文件操作失败"});
  EXPECT_TRUE(reportlist::calls.isEmpty());
}

TEST_F(Host, FormatUpdateThroughTheLibrary) {
  const QString old = dir.filePath(QStringLiteral("旧.rpt"));
  QFile file(old);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Kept in memory to compare with the backup, since the update rewrites the file in place.
  const QByteArray bytes = report::test::OldFile(7).Template({});
  file.write(bytes);
  file.close();
  EXPECT_EQ(report.UpdateReportFormat(&app, Wide(old)), 0);
  // The file goes from version 7 to 8, and its old bytes remain under the added .bak ending.
  EXPECT_EQ(report::ReadTemplateVersion(old), 8);
  QFile backup(old + QStringLiteral(".bak"));
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.readAll(), bytes);
  // The engine's refusal of a current file reaches the host's boxes.
  EXPECT_EQ(report.UpdateReportFormat(&app, Wide(old)), 0);
  // Exactly one message: the first update said nothing, and the second found the file already at
  // version 8. Its return value is 0 all the same, so the caller learns of the refusal only from
  // the box.
  EXPECT_EQ(driver.messages, QStringList{"不能识别的文件，操作终止！"});
  EXPECT_EQ(report.UpdateReportFormat(&app, nullptr), 0);
}

}  // namespace
