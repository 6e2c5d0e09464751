#pragma once
// The arguments with which a report window starts a build (TReportControl::Prepare) from the page
// numbers a caller gave, and the title a report shows without one.
#include <QString>

namespace report {

struct PrepareNumbers {
  bool notPrintPageNum = false;
  int startPageNum = 1;
  int totalPageCount = 1;
  bool usePageNumParam = false;
  bool addPageFood = false;
  int pageFoodPageNum = 0;
  bool operator==(const PrepareNumbers&) const = default;
};

// The caller's start page S and page count T: both ≥ 0 are used; S = −2 suppresses the page
// numbers; anything else leaves the engine its own. A page-foot number P of −1 adds no page foot,
// any other adds one numbered from P.
PrepareNumbers PageNumbering(int startPageNum, int totalPageCount, int pageFootPageNum);
// The preview's form: with a page foot the engine's own numbering starts at −1 (−1, −1).
PrepareNumbers PreviewPageNumbering(int startPageNum, int totalPageCount, int pageFootPageNum);

// The title, else the file name without its folder and from its first "." on ("进度.1.rpt" → "进度").
QString ReportTitleOf(const QString& fileName, const QString& title);

}  // namespace report
