// Ledger reports run end to end: the installed templates, a project's ledgers, the staged Report
// library for the workbook, the PDF document and the printout, the main program's own preview.
#include "app/reports/uReportRun.h"
#include "app/shell/uStartUp.h"
#include "platform/xls/Reader.h"
#include "report/windows/PreviewForm.h"
#include "tests/app/reports/ReportOutputs.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tests/report/library/Driver.h"
#include "tests/support/FakePrinters.h"

#include <QAbstractButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

namespace {

using reportstest::NotePreview;
using reportstest::PdfText;
using reportstest::ReportCentreTest;
using reportstest::Tool;

struct Host : TReportRunHost {
  void SetRunEnabled(bool) override {}
  void FocusSelection(const QString&) override {}
};

void Click(QDialog& dialog, const char* name) {
  auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  button->click();
}

class EndToEnd : public ReportCentreTest {
 protected:
  Host host;
  QString savedLibrary = ReportLibraryPath;
  std::shared_ptr<testsupport::FakePrinters> printers = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope printerScope{printers};

  void SetUp() override {
    ReportCentreTest::SetUp();
    const QString installed = QStringLiteral(QV_STAGE_DIR "/NREP/综合/标准报表");
    QDir().mkpath(Module(QStringLiteral("综合")) + QStringLiteral("/标准报表"));
    for (const QString& name : QDir(installed).entryList({QStringLiteral("*.rpt")}))
      QFile::copy(installed + u'/' + name, Module(QStringLiteral("综合")) + QStringLiteral("/标准报表/") + name);
    Exec(QStringLiteral(
        "Insert Into ContractHT (GUIDA, DataID, Parent, Level, Code, Name, TaiType, TaiTypeLabel, HTMoney, TaiMoney, "
        "SPStateLabel, IsDel) Values "
        "('a', '00000001', '00000000', 1, 'HT-01', '土建施工合同', 1, '合同类', 1200.5, 0, '已通过', 0),"
        "('b', '00000002', '00000000', 1, 'HT-02', '安装工程合同', 1, '合同类', 800, 0, '审核中', 0),"
        "('c', '00000003', '00000000', 1, 'JE-01', '工程预付款', 2, '金额类', 0, 50.25, '', 0),"
        "('d', '00000004', '00000000', 1, 'HT-09', '作废合同', 1, '合同类', 99, 0, '', -1)"));
    ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so");
    printers->path = dir.filePath(QStringLiteral("printed.pdf"));
    MakeCentre();
    centre->LoadReportGroup(4, QStringLiteral("标准报表"));
    centre->CurrentModule = 4;
    centre->PoolType = 3;
    for (const char* name : {"合同台账", "金额类台账"}) {
      ASSERT_TRUE(Locate(centre->ReportList(4), QString::fromUtf8(name))) << name;
      centre->ToggleReportCheck(4);
    }
  }
  void TearDown() override {
    ReportLibraryPath = savedLibrary;
    ReportCentreTest::TearDown();
  }
};

TEST_F(EndToEnd, PreviewWorkbookPdfAndPrintout) {
  reporttest::Driver driver;
  // The previews: each shows the report's rows; the first one is left with "退出".
  QStringList previewed;
  driver.windows[QStringLiteral("TPreviewFrm")] = [&previewed](QDialog& dialog) {
    NotePreview(static_cast<TPreviewFrm&>(dialog), previewed);
  };
  ReportDoPrint(host, 1, true);
  ASSERT_EQ(previewed.size(), 2) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(previewed[0].startsWith(QStringLiteral("合同台账:")));
  EXPECT_TRUE(previewed[0].contains(QStringLiteral("土建施工合同"))) << previewed[0].toStdString();
  EXPECT_TRUE(previewed[0].contains(QStringLiteral("2000.5"))) << "the total of the contract amounts";
  EXPECT_FALSE(previewed[0].contains(QStringLiteral("作废合同")));
  EXPECT_TRUE(previewed[1].contains(QStringLiteral("工程预付款")));

  // One workbook, a sheet per report.
  driver.windows[QStringLiteral("TExportToExcelFrm")] = [](QDialog& dialog) { Click(dialog, "Button2"); };
  const QString xls = dir.filePath(QStringLiteral("台账.xls"));
  driver.files << xls;
  ReportDoPrint(host, 3, true);
  ASSERT_TRUE(QFile::exists(xls)) << driver.messages.join(u'\n').toStdString();
  EXPECT_EQ(xls::ReadWorkbook(xls).SheetNames(), (QStringList{QStringLiteral("合同台账"), QStringLiteral("金额类台账")}));

  // A PDF document: the names as text, every font embedded.
  const QString pdf = dir.filePath(QStringLiteral("台账.pdf"));
  driver.files << pdf;
  ReportDoPrint(host, 4, true);
  ASSERT_TRUE(QFile::exists(pdf)) << driver.messages.join(u'\n').toStdString();
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("土建施工合同"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("工程预付款")));
  // The library sums the totals as the preview does.
  EXPECT_TRUE(text.contains(QStringLiteral("2000.5")));
  EXPECT_FALSE(text.contains(QStringLiteral("统计"))) << text.toStdString();
  const QStringList fonts = Tool(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fonts.isEmpty());
  for (const QString& line : fonts)
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+")))) << line.toStdString();

  // Printed through the library: the main program's watermark is not the library's.
  QDir().mkpath(dir.filePath(QStringLiteral("gcsz")));
  reportstest::WriteBytes(dir.filePath(QStringLiteral("gcsz/Watermark.dat")),
                          QStringLiteral("[Content]\r\nText=内部资料\r\nIFAdd=1\r\nIFBlank=0\r\n").toUtf8());
  driver.windows[QStringLiteral("TReptoPrnFrm")] = [](QDialog& dialog) { Click(dialog, "Button2"); };
  ReportDoPrint(host, 2, true);
  ASSERT_TRUE(QFile::exists(printers->path)) << driver.messages.join(u'\n').toStdString();
  const QString printed = PdfText(printers->path);
  EXPECT_TRUE(printed.contains(QStringLiteral("安装工程合同"))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(QStringLiteral("内部资料")));
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(u'\n').toStdString();
}

// A template damaged after the list was read: the reader's message, and the run ends there, with
// no empty preview and nothing handed to the library after it.
TEST_F(EndToEnd, ADamagedTemplateEndsTheRun) {
  const QString path = Module(QStringLiteral("综合")) + QStringLiteral("/标准报表/合同台账.rpt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.resize(file.size() / 2));
  file.close();
  reporttest::Driver driver;
  QStringList previewed;
  driver.windows[QStringLiteral("TPreviewFrm")] = [&previewed](QDialog& dialog) {
    NotePreview(static_cast<TPreviewFrm&>(dialog), previewed);
  };
  const QStringList unreadable{QStringLiteral("不能读取文件，操作终止！")};
  ReportDoPrint(host, 1, true);
  EXPECT_TRUE(previewed.isEmpty()) << previewed.join(u'\n').toStdString();
  EXPECT_EQ(driver.messages, unreadable);
  EXPECT_TRUE(centre->PreviewStop);

  // The focused report alone, and a workbook of the ticked ones.
  driver.messages.clear();
  ASSERT_TRUE(Locate(centre->ReportList(4), QStringLiteral("合同台账")));
  SelectCurrentReport(centre->ReportList(4));
  ReportDoPrint(host, 1, false);
  EXPECT_TRUE(previewed.isEmpty());
  EXPECT_EQ(driver.messages, unreadable);
  driver.messages.clear();
  driver.windows[QStringLiteral("TExportToExcelFrm")] = [](QDialog& dialog) { Click(dialog, "Button2"); };
  const QString xls = dir.filePath(QStringLiteral("台账.xls"));
  driver.files << xls;
  ReportDoPrint(host, 3, true);
  // The library's own texts are not read here: they live in the library, which is unloaded.
  ASSERT_FALSE(driver.messages.isEmpty());
  EXPECT_EQ(driver.messages[0], unreadable[0]);
  if (QFile::exists(xls)) EXPECT_TRUE(xls::ReadWorkbook(xls).SheetNames().filter(QStringLiteral("台账")).isEmpty());
}

}  // namespace
