/*
 * Asks the caller's callback for one template and copies its answer into a TListedReport. Next
 * prepares buffers and preset values, calls whichever of the four kinds is set, and takes a text
 * over only once its terminating zero is found; a text without one ends in a ReportListError.
 */
#include "report/library/ReportList.h"

#include <memory>
#include <vector>

namespace {

// The text up to its terminator; a buffer without one is refused.
QString Terminated(const std::vector<char16_t>& buffer, const char* what) {
  // A buffer of 1024 units holds at most 1023 characters, since a zero must follow them.
  for (size_t i = 0; i < buffer.size(); ++i)
    if (buffer[i] == 0) return QString::fromUtf16(buffer.data(), qsizetype(i));
  throw ReportListError(std::string(what) + "超出缓冲区的长度");
}

}  // namespace

bool TReportList::Next(TListedReport& report, int presetPages, int pageCount) {
  std::vector<char16_t> fileName(kFileNameMax, 0);
  std::vector<char16_t> title(kTitleMax, 0);
  uint8_t useBeforePrint = 0;
  // These presets stand when the callback leaves them alone, and for the page-count kind, which is
  // not given them.
  int32_t start = presetPages;
  int32_t total = presetPages;
  int32_t pageFoot = 0;
  QString params;
  // A fresh buffer for each call; the callback may also leave a buffer of its own in its place.
  std::vector<char16_t> out(kOutFileUnits, 0);
  char16_t* outFile = out.data();

  if (newReport_) {
    newReport_(fileName.data(), kFileNameMax, title.data(), kTitleMax, &useBeforePrint, &start, &total, &outFile, &params);
    pageFoot = -1;
  } else if (newReport1_) {
    newReport1_(fileName.data(), kFileNameMax, title.data(), kTitleMax, &useBeforePrint, &start, &total, &pageFoot, &params);
    // This kind has no output file; null skips the copying below.
    outFile = nullptr;
  } else if (newReportExcel_) {
    newReportExcel_(fileName.data(), kFileNameMax, title.data(), kTitleMax, &useBeforePrint, &start, &total, &pageFoot,
                    &outFile, &params);
  } else if (pageCount_) {
    pageCount_(fileName.data(), kFileNameMax, title.data(), kTitleMax, &useBeforePrint, pageCount, &params);
    pageFoot = -1;
    outFile = nullptr;
  } else {
    return false;
  }

  // Nothing of the template before is carried over, even when the run ends here.
  report = TListedReport{};
  report.fileName = Terminated(fileName, "报表文件名");
  if (report.fileName.isEmpty()) return false;
  report.title = Terminated(title, "报表标题");
  report.useBeforePrint = useBeforePrint != 0;
  report.startPageNum = start;
  report.totalPageCount = total;
  report.pageFootPageNum = pageFoot;
  report.params = params;
  if (outFile) {
    qsizetype length = 0;
    while (length < kOutFileUnits && outFile[length] != 0) ++length;
    // The limit of 2500 units also holds for a buffer the callback put in place of out.
    if (length == kOutFileUnits) throw ReportListError("输出文件名超出缓冲区的长度");
    report.outFile = QString::fromUtf16(outFile, length);
  }
  return true;
}
