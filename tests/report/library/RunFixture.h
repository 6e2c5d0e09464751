#pragma once
// The run windows' fixture: a template made by the engine's writer, the number of rows that fill
// a given number of its pages, a fake printer, the windows' answers and a fresh library state.
#include <gtest/gtest.h>

#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>

#include "report/engine/ReportControl.h"
#include "report/library/LibraryState.h"
#include "report/library/ReportRunForm.h"
#include "tests/report/BuiltReport.h"
#include "tests/report/library/Driver.h"
#include "tests/report/library/ListScript.h"
#include "tests/support/FakePrinters.h"

namespace reporttest {

class RunFixture : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path;
  int perPage = 0;
  std::shared_ptr<testsupport::FakePrinters> printer = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope scope{printer};
  Driver driver;

  void SetUp() override {
    path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("进度.rpt")));
    TReportControl probe;
    report::test::PrepareBuilt(probe);
    report::test::BuildRows(probe, path, 200);
    for (const TReportLine* line : probe.FLineList)
      if (line->FPageIndex == 1 && line->FLineStyle == lsDetail && !line->FIsEmptyLine) ++perPage;
    printer->path = dir.filePath(QStringLiteral("printed.pdf"));
    Library().BeginCall();
  }
  int Rows(int pages) const { return (pages - 1) * perPage + 1; }
  // The rows of each template of the list, set before the build it is asked for.
  void RowsPerCall(const QList<int>& rows) {
    reportlist::onCall = [rows] {
      const qsizetype call = reportlist::calls.size();
      if (call < rows.size()) report::test::BuiltRowCount() = rows[call];
    };
  }
  reportlist::Listed Template(const QString& title, int start = 0, int total = 0) const {
    reportlist::Listed listed;
    listed.file = path;
    listed.title = title;
    listed.start = start;
    listed.total = total;
    return listed;
  }
  static void UseBuiltCallbacks(TReportRunForm& form) {
    report::test::PrepareBuilt(*form.RepCtl);
    form.FBeforePrint = nullptr;
  }
  // The text pdftotext finds in a PDF.
  static QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
  }
};

}  // namespace reporttest
