// The print window and the page-count window, run as the exports run them.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/widgets/Dialogs.h"
#include "platform/xls/Reader.h"
#include "report/library/BatchReportForm.h"
#include "report/library/ExportToExcelForm.h"
#include "report/library/PdfForm.h"
#include "report/library/ReptoPrnForm.h"
#include "tests/report/library/RunFixture.h"
#include "tests/sheetpress/PdfProbe.h"

namespace {

using reporttest::RunFixture;

class Printing : public RunFixture {};
class PageCount : public RunFixture {};

TEST_F(Printing, CopiesAreSetBeforeTheFirstBuildAndTemplatesPrintInTheirOrder) {
  TReptoPrnFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReport);
  reportlist::Reset({Template(QStringLiteral("甲表")), Template(QStringLiteral("乙表"), 3, 9), Template(QStringLiteral("丙表"))});
  RowsPerCall({Rows(1), Rows(2), Rows(1)});
  int copies = 0;
  bool collate = false;
  QStringList namesAtCall;
  // Keeps the hook that sets the row counts, because the next statement replaces it and still has
  // to run it.
  const auto rows = reportlist::onCall;
  reportlist::onCall = [&] {
    // A call is added to the list after onCall has run, so the list is empty during the first call
    // alone. The copies are therefore read before the first template is built. The comma keeps
    // both assignments under the one condition.
    if (reportlist::calls.isEmpty()) copies = form.RepCtl->FCopies, collate = form.RepCtl->FCollate;
    namesAtCall << form.Label2->text() + QLatin1Char('|') + form.Label4->text();
    rows();
  };
  // The driver finds this handler by the window's class name, and the cast below relies on that
  // name matching the type. The values are set before Button2 is clicked, since the click starts
  // the run.
  driver.windows[QStringLiteral("TReptoPrnFrm")] = [](QDialog& dialog) {
    auto& print = static_cast<TReptoPrnFrm&>(dialog);
    print.SpinEdit1->setValue(3);
    print.CheckBox1->setChecked(true);
    print.Button2->click();
  };
  widgets::Dialogs::ShowModal(form);

  EXPECT_EQ(copies, 3);
  EXPECT_TRUE(collate);
  // Three templates and the closing call that finds the queue empty.
  ASSERT_EQ(reportlist::calls.size(), 4);
  EXPECT_EQ(reportlist::calls[0].start, 0);
  EXPECT_EQ(reportlist::calls[0].total, 0);
  for (int i = 1; i < 4; ++i) {
    // The second template returned 3 and 9, yet the third call sees -1 again, so one template's
    // numbers do not leak into the next.
    EXPECT_EQ(reportlist::calls[i].start, -1) << "between the templates of a print run";
    EXPECT_EQ(reportlist::calls[i].total, -1);
  }
  for (const reportlist::Call& call : reportlist::calls) {
    EXPECT_TRUE(call.namesEmpty);
    EXPECT_TRUE(call.flagCleared);
    EXPECT_TRUE(call.paramsCleared);
    // NewReport counts leading zeros and stops at 2500, so this value means that the whole range
    // it looks at was zero.
    EXPECT_EQ(call.outFileUnits, 2500) << "a fresh zeroed buffer for the output file";
  }
  // The report name and the counter are reset between the templates.
  EXPECT_EQ(namesAtCall.mid(1), (QStringList{"|0", "|0", "|0"}));
  // One job per template: the three copies are asked of the printer through the job's copy count
  // and do not become jobs of their own.
  ASSERT_EQ(printer->jobs.size(), 3);
  EXPECT_EQ(printer->jobs[0]->docName(), QStringLiteral("甲表"));
  EXPECT_EQ(printer->jobs[1]->docName(), QStringLiteral("乙表"));
  EXPECT_EQ(printer->jobs[2]->docName(), QStringLiteral("丙表"));
  EXPECT_EQ(printer->jobs[0]->copyCount(), 3);
  EXPECT_TRUE(printer->jobs[0]->collateCopies());
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('\n').toStdString();
}

TEST_F(Printing, APageFootNumberGivesEveryPageItsNumberedFoot) {
  for (const bool withFootNumber : {true, false}) {
    SCOPED_TRACE(withFootNumber);
    TReptoPrnFrm form;
    UseBuiltCallbacks(form);
    // The character with code 2 marks the place of the page number in the foot text, so page 1
    // should read 附注页1.
    form.RepCtl->FAddPageFoodText = QStringLiteral("附注页") + QChar(2);
    form.RepCtl->FAddPageFoodFont = paint::MakeLogFont(QStringLiteral("宋体"), -12);
    reportlist::Listed listed = Template(QStringLiteral("附注"));
    // The foot number is scripted in both passes. NewReport has no parameter for it, so in the
    // second pass it never reaches the library.
    listed.foot = 1;
    reportlist::Reset({listed});
    RowsPerCall({Rows(3)});
    if (withFootNumber)
      form.List = TReportList(&reportlist::NewReport1);
    else
      form.List = TReportList(&reportlist::NewReport);
    driver.windows[QStringLiteral("TReptoPrnFrm")] = [](QDialog& dialog) {
      static_cast<TReptoPrnFrm&>(dialog).Button2->click();
    };
    widgets::Dialogs::ShowModal(form);
    ASSERT_EQ(reportlist::calls.size(), 2);
    if (withFootNumber) EXPECT_EQ(reportlist::calls[0].foot, 0) << "preset";
    // Both passes print to the same path, so the text has to be read before the next pass prints.
    const QString text = PdfText(printer->path);
    // Comparing with withFootNumber tests both directions: the numbered foot must be on pages 1 to
    // 3 in the first pass and on none of them in the second.
    for (int page = 1; page <= 3; ++page)
      EXPECT_EQ(text.contains(QStringLiteral("附注页%1").arg(page)), withFootNumber) << page << text.toStdString();
  }
}

TEST_F(Printing, NoTemplateAtAllIsSaid) {
  TReptoPrnFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReport);
  reportlist::Reset({});
  driver.windows[QStringLiteral("TReptoPrnFrm")] = [](QDialog& dialog) {
    static_cast<TReptoPrnFrm&>(dialog).Button2->click();
  };
  widgets::Dialogs::ShowModal(form);
  // The first call returns no file name, so the run ends with this message and without a print
  // job.
  EXPECT_EQ(driver.messages, QStringList{"没有需要打印的报表，操作终止！"});
  EXPECT_TRUE(printer->jobs.isEmpty());
}

TEST_F(Printing, ATemplateTheEngineRefusesDoesNotStallTheRun) {
  TReptoPrnFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReport);
  reportlist::Listed missing = Template(QStringLiteral("缺"));
  // The path lies in the test's own folder, where no such file is made, so the engine refuses it.
  missing.file = dir.filePath(QStringLiteral("缺少.rpt"));
  reportlist::Reset({missing, Template(QStringLiteral("有"))});
  // The counts are picked by call number, so the refused template needs an entry too, or the good
  // one would get the wrong count.
  RowsPerCall({Rows(1), Rows(1)});
  driver.windows[QStringLiteral("TReptoPrnFrm")] = [](QDialog& dialog) {
    static_cast<TReptoPrnFrm&>(dialog).Button2->click();
  };
  widgets::Dialogs::ShowModal(form);
  ASSERT_EQ(printer->jobs.size(), 1);
  EXPECT_EQ(printer->jobs[0]->docName(), QStringLiteral("有"));
  // The refused template, the good one and the closing call. A stalled run would stop after the
  // first.
  EXPECT_EQ(reportlist::calls.size(), 3);
  ASSERT_EQ(driver.messages.size(), 1);
  EXPECT_TRUE(driver.messages[0].contains(QStringLiteral("不存在"))) << "the engine said why";
}

TEST_F(PageCount, EachTemplatesPagesReachTheCallerInTheNextCall) {
  TBatchReportFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReportPageCount);
  reportlist::Reset({Template(QStringLiteral("四页")), Template(QStringLiteral("七页"))});
  RowsPerCall({Rows(4), Rows(7)});
  widgets::Dialogs::ShowModal(form);
  ASSERT_EQ(reportlist::calls.size(), 3);
  // Nothing has been counted before the first call, which -1 tells apart from a template of 0
  // pages.
  EXPECT_EQ(reportlist::calls[0].pageCount, -1);
  EXPECT_EQ(reportlist::calls[1].pageCount, 4);
  // This is the closing call. It gives no template but still carries the 7 pages of the last one,
  // which could not reach the caller otherwise.
  EXPECT_EQ(reportlist::calls[2].pageCount, 7);
  EXPECT_FALSE(Library().CountStopped);
}

TEST_F(PageCount, StopInTheSecondBuildEndsTheCalls) {
  TBatchReportFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReportPageCount);
  reportlist::Reset({Template(QStringLiteral("短")), Template(QStringLiteral("长")), Template(QStringLiteral("后"))});
  // Two million rows keep the second build busy long enough for the stop to arrive while it is
  // still running.
  RowsPerCall({Rows(1), 2000000, Rows(1)});
  driver.windows[QStringLiteral("TBatchReportFrm")] = [&](QDialog& dialog) {
    auto& count = static_cast<TBatchReportFrm&>(dialog);
    // Two recorded calls show that the long template was handed out, and the page count shows that
    // there are built pages. Clicking without this wait could stop the run before the second
    // build.
    report::test::WaitUntil([&] { return reportlist::calls.size() == 2 && count.RepCtl->GetPageCount() >= 1; });
    count.Button1->click();
  };
  widgets::Dialogs::ShowModal(form);
  // Neither the third template nor a closing call follows a stop, so the count stays at the two
  // calls made before it.
  EXPECT_EQ(reportlist::calls.size(), 2);
  EXPECT_TRUE(Library().CountStopped);
  // The next call of the library starts with the flag cleared.
  Library().BeginCall();
  EXPECT_FALSE(Library().CountStopped);
}

TEST_F(PageCount, NoTemplateAtAllIsSaid) {
  TBatchReportFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReportPageCount);
  reportlist::Reset({});
  widgets::Dialogs::ShowModal(form);
  EXPECT_EQ(driver.messages, QStringList{"没有需要保存的报表，操作终止！"});
  // The one call is the one that found the queue empty.
  EXPECT_EQ(reportlist::calls.size(), 1);
}

}  // namespace

namespace {

using reporttest::RunFixture;

// A run over a template the engine refuses, one that builds no lines and a good one: every window
// goes on to the next and ends by itself with the good one's output.
class StalledRuns : public RunFixture {
 protected:
  // Saves a control that has had nothing added to it, which gives a template the engine accepts
  // but builds no lines from. Each use writes the same path again, so the file can be made more
  // than once in a test.
  QString EmptyTemplate() {
    const QString empty = dir.filePath(QStringLiteral("空白.rpt"));
    TReportControl design;
    design.SaveToFile(empty, false);
    return empty;
  }
  // The good template stands last, so its output can appear only if the run got past both the
  // refused and the empty one.
  QList<reportlist::Listed> Listed() {
    reportlist::Listed missing = Template(QStringLiteral("缺"));
    missing.file = dir.filePath(QStringLiteral("缺少.rpt"));
    reportlist::Listed empty = Template(QStringLiteral("空"));
    empty.file = EmptyTemplate();
    return {missing, empty, Template(QStringLiteral("有"))};
  }
};

TEST_F(StalledRuns, NoWindowWaitsForARefusedTemplateOrOneWithoutLines) {
  // The empty template builds and gives no lines.
  {
    // Checks what the cases below rest on. If the empty template were refused, or did give lines,
    // they would no longer cover a build that ends with nothing.
    TReportControl probe;
    report::test::PrepareBuilt(probe);
    report::test::BuiltRowCount() = 0;
    probe.Prepare(EmptyTemplate(), QString(), false, QString(), 1, 1, false, false, 0);
    ASSERT_TRUE(probe.FPrepareing) << "the engine took it";
    // The build goes on after Prepare returns, so the line list means something only once
    // FPrepareing has dropped.
    report::test::WaitUntil([&] { return !probe.FPrepareing; });
    ASSERT_TRUE(probe.FLineList.isEmpty());
  }
  // Makes a window handler that finds its button by object name, so one helper serves windows of
  // different classes. The captured pointer stays valid because the callers pass string literals.
  const auto start = [](const char* button) {
    return [button](QDialog& dialog) { dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click(); };
  };
  // Running and checking are split so that the loop can test the calls and messages shared by all
  // windows in between. An ASSERT inside one of these functions leaves that function, not the
  // whole test.
  struct Case {
    const char* what;
    std::function<void()> run;
    std::function<void()> check;
  };
  const QString pdf = dir.filePath(QStringLiteral("批量.pdf"));
  const QString xls = dir.filePath(QStringLiteral("批量.xls"));
  const Case cases[] = {
      {"print",
       [&] {
         driver.windows[QStringLiteral("TReptoPrnFrm")] = start("Button2");
         TReptoPrnFrm form;
         UseBuiltCallbacks(form);
         form.List = TReportList(&reportlist::NewReport);
         widgets::Dialogs::ShowModal(form);
       },
       [&] {
         ASSERT_EQ(printer->jobs.size(), 1);
         EXPECT_EQ(printer->jobs[0]->docName(), QStringLiteral("有"));
       }},
      {"page count",
       [&] {
         // No handler is set for this window, as it starts its run by itself when shown.
         TBatchReportFrm form;
         UseBuiltCallbacks(form);
         form.List = TReportList(&reportlist::NewReportPageCount);
         widgets::Dialogs::ShowModal(form);
       },
       [&] {
         ASSERT_EQ(reportlist::calls.size(), 4);
         EXPECT_EQ(reportlist::calls[1].pageCount, 0) << "refused: no pages";
         // The last call reports the good template, whose Rows(1) fills one page.
         EXPECT_EQ(reportlist::calls[3].pageCount, 1);
       }},
      {"workbook",
       [&] {
         driver.files << xls;
         driver.windows[QStringLiteral("TExportToExcelFrm")] = start("Button2");
         TExportToExcelFrm form;
         UseBuiltCallbacks(form);
         form.List = TReportList(&reportlist::NewReport);
         widgets::Dialogs::ShowModal(form);
       },
       [&] { EXPECT_EQ(xls::ReadWorkbook(xls).SheetNames(), QStringList{"有"}); }},
      {"pdf",
       [&] {
         // The name has to be queued before the form is made, because the form's constructor asks
         // for it.
         driver.files << pdf;
         TPdfFrm form;
         ASSERT_TRUE(form.FileSuccess);
         UseBuiltCallbacks(form);
         form.List = TReportList(&reportlist::NewReport);
         widgets::Dialogs::ShowModal(form);
       },
       [&] { EXPECT_EQ(sheetpress::test::PdfProbe(pdf).PageCount(), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset comes before RowsPerCall because it clears onCall. The middle count of 0 belongs to
    // the empty template, and the first merely keeps the place of the refused one.
    reportlist::Reset(Listed());
    RowsPerCall({Rows(1), 0, Rows(1)});
    // The driver lives through all cases, so messages of the case before would spoil the count of
    // one below.
    driver.messages.clear();
    c.run();
    EXPECT_EQ(reportlist::calls.size(), 4) << "asked for every template and once more";
    // The one message comes from the refused template. The one without lines is passed over in
    // silence.
    ASSERT_EQ(driver.messages.size(), 1);
    EXPECT_TRUE(driver.messages[0].contains(QStringLiteral("不存在"))) << "the engine said why";
    c.check();
  }
}

}  // namespace
