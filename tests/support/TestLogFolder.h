#pragma once
// The daily log of a test binary goes to a temporary folder of its own, removed when the binary
// ends, so test runs leave no log files beside the binaries. A test that reads the log file sets
// a folder of its own and gives this one back with SetLogFolder(TestLogFolder::Path()).
#include "app/tools/uLog.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testsupport {

// One in each test binary's main, before anything can log.
class TestLogFolder {
 public:
  TestLogFolder() : dir_(QDir::tempPath() + QStringLiteral("/qv-test-logs-XXXXXX")) {
    path_ = dir_.path();
    CloseLog();
    SetLogFolder(path_);
  }
  // The writer lets go of its file before the folder goes. Entries made later find no folder and
  // go to stderr, not beside the binary.
  ~TestLogFolder() { CloseLog(); }
  TestLogFolder(const TestLogFolder&) = delete;
  TestLogFolder& operator=(const TestLogFolder&) = delete;

  static QString Path() { return path_; }
  // The file that an entry of the program-wide writer lands in now.
  static QFileInfo ProbeFile() {
    CloseLog();
    WriteLog(QStringLiteral("TestLogFolder"), QStringLiteral("probe"));
    const QFileInfo file(GetLog()->CurFileName());
    CloseLog();
    return file;
  }

 private:
  QTemporaryDir dir_;
  static inline QString path_;
};

}  // namespace testsupport
