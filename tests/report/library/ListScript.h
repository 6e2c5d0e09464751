#pragma once
// Report-list callbacks of all four kinds that hand out a scripted list of templates and record
// what the library preset before each call.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "report/library/Report.h"

namespace reportlist {

struct Listed {
  QString file;
  QString title;
  int start = 0;
  int total = 0;
  int foot = -1;
  QString out;
  QString params;
  bool useBeforePrint = false;
};

// What one call found in its buffers before it filled them.
struct Call {
  bool namesEmpty = false;
  bool flagCleared = false;
  bool paramsCleared = false;
  int start = 0;
  int total = 0;
  int foot = 0;
  int pageCount = 0;  // the page-count kind
  int outFileUnits = 0;  // the out-file buffer's room, seen through its zeros
};

inline QList<Listed> queue;
inline QList<Call> calls;
// Runs at the start of every call (a test stops a run from here).
inline std::function<void()> onCall;

inline void Reset(const QList<Listed>& listed) {
  queue = listed;
  calls.clear();
  onCall = nullptr;
}

inline void Put(char16_t* buffer, int32_t max, const QString& text) {
  const int n = int(std::min<qsizetype>(text.size(), max));
  std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, buffer);
  if (n < max) buffer[n] = 0;
}

// The first five parameters and the page numbers, shared by the kinds.
inline Listed Take(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax, uint8_t* useBeforePrint,
                   QString* params, Call& call) {
  call.namesEmpty = fileName[0] == 0 && title[0] == 0;
  call.flagCleared = *useBeforePrint == 0;
  call.paramsCleared = params->isEmpty();
  if (onCall) onCall();
  if (queue.isEmpty()) return {};
  const Listed next = queue.takeFirst();
  Put(fileName, fileNameMax, next.file);
  Put(title, titleMax, next.title);
  *useBeforePrint = next.useBeforePrint;
  *params = next.params;
  return next;
}

inline void NewReport(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                      uint8_t* useBeforePrint, int32_t* start, int32_t* total, char16_t** outFile, QString* params) {
  Call call;
  call.start = *start;
  call.total = *total;
  int units = 0;
  while (units < 2500 && (*outFile)[units] == 0) ++units;
  call.outFileUnits = units;
  const Listed next = Take(fileName, fileNameMax, title, titleMax, useBeforePrint, params, call);
  calls << call;
  if (next.file.isEmpty()) return;
  *start = next.start;
  *total = next.total;
  Put(*outFile, 2500, next.out);
}

inline void NewReport1(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                       uint8_t* useBeforePrint, int32_t* start, int32_t* total, int32_t* foot, QString* params) {
  Call call;
  call.start = *start;
  call.total = *total;
  call.foot = *foot;
  const Listed next = Take(fileName, fileNameMax, title, titleMax, useBeforePrint, params, call);
  calls << call;
  if (next.file.isEmpty()) return;
  *start = next.start;
  *total = next.total;
  *foot = next.foot;
}

inline void NewReportExcel(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                           uint8_t* useBeforePrint, int32_t* start, int32_t* total, int32_t* foot, char16_t** outFile,
                           QString* params) {
  Call call;
  call.start = *start;
  call.total = *total;
  call.foot = *foot;
  const Listed next = Take(fileName, fileNameMax, title, titleMax, useBeforePrint, params, call);
  calls << call;
  if (next.file.isEmpty()) return;
  *start = next.start;
  *total = next.total;
  *foot = next.foot;
  Put(*outFile, 2500, next.out);
}

inline void NewReportPageCount(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                               uint8_t* useBeforePrint, int32_t pageCount, QString* params) {
  Call call;
  call.pageCount = pageCount;
  Take(fileName, fileNameMax, title, titleMax, useBeforePrint, params, call);
  calls << call;
}

}  // namespace reportlist
