#pragma once
// The log writer: entries are queued in memory by any thread and appended to the log file by
// a writer thread every two seconds, so callers never wait for the disk.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class QObject;

class TLog {
 public:
  // Throws std::runtime_error for a blank file name or a file that cannot be opened.
  explicit TLog(const QString& fileName);
  // Whatever is still queued is written before the writer goes away.
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  void WriteLog(const QString& className, const QString& componentName, const QString& addressInfo,
                const QString& parentInfo, const QString& info);
  // Raw bytes as one entry.
  void WriteLog(const char* bytes, int length);

  // A new name takes effect at the next flush.
  QString FileName() const;
  void SetFileName(const QString& fileName);
  QString CurFileName() const;

  // Writes the queued entries now; false when the file could not be written.
  bool Flush();
  // Stops the writer thread after a last flush; later entries are written by Flush or the
  // destructor.
  void Shutdown();

 private:
  void Queue(const QByteArray& entry);
  void Run();
  bool OpenFile(const QString& fileName);

  mutable std::mutex FCS_FileName;
  QString FFileName;
  QString FCurFileName;

  std::mutex FCS;
  QByteArray FBuffA;
  QByteArray FBuffB;
  QByteArray* FLogBuff = &FBuffA;
  bool mIsEnd = false;
  std::condition_variable FWake;

  std::mutex FFlushLock;  // one flush at a time: the thread, Shutdown and the destructor
  QFile FS;
  bool FWriteFailed = false;
  std::thread FThread;
};

// The log file of this run in the given folder: the day's file, or a file named by the full
// time stamp when the day's file is held by another process.
QString MakeLogFileName(const QString& folder);

// The program-wide writer, created on first use in the program folder.
TLog* GetLog();
// Flushes and frees the program-wide writer; the close path calls it before the process ends.
void CloseLog();
// Where the program-wide writer puts its file; empty means the program folder.
void SetLogFolder(const QString& folder);

// One entry for a caught failure, named by the routine. Never throws. The entries that the
// libraries write through sys::DailyLog (platform/sys/DailyLog.h) come here as well.
void WriteLog(const QString& routine, const QString& text);
// The libraries cannot reach the program-wide writer by name; their entries (sys::DailyLog) are
// routed into WriteLog from start-up on.
void RouteLibraryLogs();
// One entry for an exception that reached the application. Returns 0.
int LogApplicationException(const QObject* sender, const std::exception& error);

// Where LogApplicationException sends the texts that are only of use to developers (the message
// window's ShowTestError). Until one is installed they go to the debug output (DebugOutput), so
// users never see them. Returns the hook installed before; an empty hook restores the default.
using TTestErrorHook = std::function<void(const QString& text)>;
TTestErrorHook SetTestErrorHook(TTestErrorHook hook);
