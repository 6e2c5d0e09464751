// A stand-in for the Report library that records its calls: every export appends a line to the
// file named by QV_FAKE_REPORT_LOG, asks the report list for its templates and records them.
// QV_FAKE_REPORT_THROW makes the exports throw. Built with and without ShowReport and
// GetReportPageCount.
#include "report/library/Report.h"

#include <QFile>
#include <QString>

#include <stdexcept>

namespace {

// Opens, appends and closes for each line, so what was recorded is on disk even if the export then
// throws. Without a log file that can be opened the line is dropped silently.
void Record(const QString& line) {
  QFile file(qEnvironmentVariable("QV_FAKE_REPORT_LOG"));
  if (file.open(QIODevice::Append)) file.write((line + u'\n').toUtf8());
}

// Writes the call, then asks next for one template after another until it leaves the file name
// empty. The calls that take no such callback pass null and record just their own line.
int32_t Run(const char* name, TNewReport next, const QString& extra = QString()) {
  Record(QString::fromLatin1(name) + (extra.isEmpty() ? QString() : u' ' + extra));
  // After the call is recorded, so the log shows the attempt but no templates. Being set is
  // enough; the value does not matter.
  if (qEnvironmentVariableIsSet("QV_FAKE_REPORT_THROW")) throw std::runtime_error("fake export failed");
  // The limit of 50 ends the loop even when the callback never reports the end of its list.
  for (int i = 0; i < 50 && next; ++i) {
    // Zeroed anew each round: a callback that writes nothing leaves an empty name, which ends the
    // loop instead of repeating the previous template.
    char16_t file[1024] = {}, title[1024] = {};
    char16_t out[2500] = {};
    char16_t* outFile = out;
    uint8_t use = 0;
    int32_t start = 0, total = 0;
    QString params;
    next(file, 1024, title, 1024, &use, &start, &total, &outFile, &params);
    if (file[0] == 0) break;
    // The two leading spaces set template lines apart from call lines. Passing all three texts to
    // one arg() call keeps a % sign in a name from being replaced in turn.
    Record(QStringLiteral("  %1|%2|%3").arg(QString::fromUtf16(file), QString::fromUtf16(title), QString::fromUtf16(out)));
  }
  return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t PrintReport(const TReportAppHandle*, TGetExpressValue, TGetRowIndex,
                                                            TBeforePrint, TNewReport next, int32_t isToExcel) {
  return Run("PrintReport", next, QString::number(isToExcel));
}

__attribute__((visibility("default"))) int32_t ExportExcel(const TReportAppHandle*, TGetExpressValue, TGetRowIndex,
                                                            TBeforePrint, TNewReport next, const char16_t* name) {
  return Run("ExportExcel", next, QString::fromUtf16(name));
}

__attribute__((visibility("default"))) int32_t ExportPdf(const TReportAppHandle*, TGetExpressValue, TGetRowIndex,
                                                          TBeforePrint, TNewReport next, int32_t isToExcel) {
  return Run("ExportPdf", next, QString::number(isToExcel));
}

#ifndef QV_FAKE_WITHOUT_PAGE_COUNT
// Its callback is of another type than the one Run polls, so no templates are listed and the count
// returned is 0.
__attribute__((visibility("default"))) int32_t GetReportPageCount(const TReportAppHandle*, TGetExpressValue,
                                                                   TGetRowIndex, TBeforePrint, TNewReportPageCount,
                                                                   const char16_t*, const paint::LOGFONTW*, int32_t,
                                                                   int32_t) {
  return Run("GetReportPageCount", nullptr);
}
#endif

#ifndef QV_FAKE_WITHOUT_SHOW
__attribute__((visibility("default"))) int32_t ShowReport(const TReportAppHandle*, const char16_t*, const char16_t*,
                                                           TGetExpressValue, TGetRowIndex, TBeforePrint, int32_t,
                                                           int32_t, int32_t, const char16_t*, int32_t) {
  return Run("ShowReport", nullptr);
}
#endif

// A literal with static lifetime, so the caller may keep the pointer and must not free it.
__attribute__((visibility("default"))) const char16_t* ReportLastError() { return u""; }

}  // extern "C"
