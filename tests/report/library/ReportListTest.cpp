// The report-list callbacks as the library calls them: buffers, presets and texts that do not fit.
#include <gtest/gtest.h>

#include "report/library/ReportList.h"
#include "tests/report/library/ListScript.h"

namespace {

// Fills the file name buffer to its last unit and leaves no closing zero, which is how a name too
// long for the buffer looks to the library.
void Unterminated(char16_t* fileName, int32_t fileNameMax, char16_t*, int32_t, uint8_t*, int32_t*, int32_t*,
                  char16_t**, QString*) {
  std::fill_n(fileName, fileNameMax, u'长');
}

TEST(ReportList, EachKindIsAskedWithClearedBuffersAndItsPresets) {
  reportlist::Listed listed;
  listed.file = QStringLiteral("/模板/进度.rpt");
  listed.title = QStringLiteral("进度");
  listed.start = 3;
  listed.total = 9;
  listed.foot = 2;
  listed.out = QStringLiteral("\\分部\\进度.xls");
  listed.params = QStringLiteral("{\"ParamName\":\"a\"}\n{\"ParamName\":\"b\"}");
  listed.useBeforePrint = true;

  TListedReport report;
  reportlist::Reset({listed});
  // The -1 is the preset for the page numbers. The callback records it on entry and then
  // overwrites it with the scripted 3 and 9.
  ASSERT_TRUE(TReportList(&reportlist::NewReportExcel).Next(report, -1));
  EXPECT_EQ(report.fileName, listed.file);
  EXPECT_EQ(report.title, listed.title);
  EXPECT_TRUE(report.useBeforePrint);
  EXPECT_EQ(report.startPageNum, 3);
  EXPECT_EQ(report.totalPageCount, 9);
  EXPECT_EQ(report.pageFootPageNum, 2);
  EXPECT_EQ(report.outFile, listed.out);
  EXPECT_EQ(report.params, listed.params);
  ASSERT_EQ(reportlist::calls.size(), 1);
  EXPECT_EQ(reportlist::calls[0].start, -1);
  // The page-foot number has its own preset of 0 and does not follow the -1 passed for the start
  // number.
  EXPECT_EQ(reportlist::calls[0].foot, 0);

  // A kind without a page-foot number never gives one; an empty name ends the run.
  reportlist::Reset({listed});
  ASSERT_TRUE(TReportList(&reportlist::NewReport).Next(report, 0));
  // The same report object still held 2 from the call above, so -1 shows that Next sets the field
  // itself. The scripted foot of 2 has no parameter to travel through in this kind.
  EXPECT_EQ(report.pageFootPageNum, -1);
  // The single entry was taken by the call before, so this one leaves the file name empty.
  EXPECT_FALSE(TReportList(&reportlist::NewReport).Next(report, 0));
  reportlist::Reset({listed});
  ASSERT_TRUE(TReportList(&reportlist::NewReportPageCount).Next(report, 0, 7));
  EXPECT_EQ(reportlist::calls[0].pageCount, 7);
  EXPECT_EQ(report.pageFootPageNum, -1);
}

TEST(ReportList, ANameThatFillsItsBufferIsRefusedNotCut) {
  TListedReport report;
  EXPECT_THROW(TReportList(&Unterminated).Next(report, 0), ReportListError);
  // A path as long as the buffer allows still passes.
  reportlist::Listed listed;
  // One unit below the maximum leaves room for the closing zero that Put writes, so this is the
  // longest name that can be told from an unterminated one.
  listed.file = QString(TReportList::kFileNameMax - 1, QChar(u'长'));
  reportlist::Reset({listed});
  ASSERT_TRUE(TReportList(&reportlist::NewReport).Next(report, 0));
  EXPECT_EQ(report.fileName.size(), TReportList::kFileNameMax - 1);
}

}  // namespace
