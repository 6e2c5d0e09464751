#pragma once
// Takes the daily-log entries (sys::DailyLog) of the process, from the linked code and from a
// loaded library alike, while it lives.
#include <QList>
#include <QString>
#include <mutex>
#include <utility>

#include "platform/sys/DailyLog.h"

namespace testsupport {

class DailyLogCapture {
 public:
  using Entry = std::pair<QString, QString>;  // routine, text
  DailyLogCapture() {
    Taken().clear();
    sys::RouteDailyLog(&Take);
  }
  ~DailyLogCapture() { sys::RouteDailyLog(nullptr); }
  DailyLogCapture(const DailyLogCapture&) = delete;
  DailyLogCapture& operator=(const DailyLogCapture&) = delete;

  QList<Entry> Entries() const {
    std::lock_guard guard(Lock());
    return Taken();
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static QList<Entry>& Taken() {
    static QList<Entry> entries;
    return entries;
  }
  static void Take(const QString& routine, const QString& text) {
    std::lock_guard guard(Lock());
    Taken().append({routine, text});
  }
};

}  // namespace testsupport
