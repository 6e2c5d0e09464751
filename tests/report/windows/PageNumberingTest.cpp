#include <gtest/gtest.h>

#include "report/windows/PageNumbering.h"

namespace report {
namespace {

// NotPrintPageNum, StartPageNum, TotalPageCount, UsePageNumParam, AddPageFood, PageFoodPageNum.
PrepareNumbers Numbers(bool notPrint, int start, int total, bool use, bool foot, int footNum) {
  return {notPrint, start, total, use, foot, footNum};
}

TEST(PageNumbering, CallersNumbersSuppressionAndTheEnginesOwn) {
  struct Case {
    int s, t, p;
    PrepareNumbers list, preview;
  };
  const Case cases[] = {
      {3, 9, -1, Numbers(false, 3, 9, true, false, 0), Numbers(false, 3, 9, true, false, 0)},
      {0, 0, 4, Numbers(false, 0, 0, true, true, 4), Numbers(false, 0, 0, true, true, 4)},
      {-2, 5, -1, Numbers(true, 1, 1, false, false, 0), Numbers(true, 1, 1, false, false, 0)},
      {-2, 5, 1, Numbers(true, 1, 1, false, true, 1), Numbers(true, -1, -1, false, true, 1)},
      {3, -1, -1, Numbers(false, 1, 1, false, false, 0), Numbers(false, 1, 1, false, false, 0)},
      {-1, -1, 0, Numbers(false, 1, 1, false, true, 0), Numbers(false, -1, -1, false, true, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageNumbering(c.s, c.t, c.p), c.list) << c.s << " " << c.t << " " << c.p;
    EXPECT_EQ(PreviewPageNumbering(c.s, c.t, c.p), c.preview) << c.s << " " << c.t << " " << c.p;
  }
}

TEST(PageNumbering, TitleIsTheFileNameUpToItsFirstDotUnlessGiven) {
  EXPECT_EQ(ReportTitleOf(QStringLiteral("/报表/进度支付/进度.1.rpt"), QString()), QStringLiteral("进度"));
  EXPECT_EQ(ReportTitleOf(QStringLiteral("NREP\\综合\\台账.rpt"), QString()), QStringLiteral("台账"));
  EXPECT_EQ(ReportTitleOf(QStringLiteral("/a/无后缀"), QString()), QStringLiteral("无后缀"));
  EXPECT_EQ(ReportTitleOf(QStringLiteral("/a/进度.1.rpt"), QStringLiteral("工程进度表")), QStringLiteral("工程进度表"));
}

}  // namespace
}  // namespace report
