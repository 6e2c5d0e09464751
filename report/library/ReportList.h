#pragma once
// The templates of a run, asked one by one of the caller's report-list callback of whichever of
// the four kinds it handed in.
#include <QString>
#include <stdexcept>

#include "report/library/Report.h"

// One template named by the callback.
struct TListedReport {
  QString fileName;
  QString title;
  bool useBeforePrint = false;
  int startPageNum = 0;
  int totalPageCount = 0;
  int pageFootPageNum = -1;  // −1 for a kind without a page-foot number
  QString outFile;
  QString params;
};

// A callback that broke the rules of its buffers.
class ReportListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TReportList {
 public:
  static constexpr int kFileNameMax = 1024;
  static constexpr int kTitleMax = 1024;
  static constexpr int kOutFileUnits = 2500;

  TReportList() = default;
  explicit TReportList(TNewReport callback) : newReport_(callback) {}
  explicit TReportList(TNewReport1 callback) : newReport1_(callback) {}
  explicit TReportList(TNewReport_Excel callback) : newReportExcel_(callback) {}
  explicit TReportList(TNewReportPageCount callback) : pageCount_(callback) {}

  bool IsSet() const { return newReport_ || newReport1_ || newReportExcel_ || pageCount_; }
  // The kinds that give a page-foot number.
  bool HasPageFoot() const { return newReport1_ || newReportExcel_; }
  // Asks for the next template with the page numbers preset to presetPages (and, for the
  // page-count kind, the pages of the template before: pageCount); false when none was named.
  bool Next(TListedReport& report, int presetPages, int pageCount = -1);

 private:
  TNewReport newReport_ = nullptr;
  TNewReport1 newReport1_ = nullptr;
  TNewReport_Excel newReportExcel_ = nullptr;
  TNewReportPageCount pageCount_ = nullptr;
};
