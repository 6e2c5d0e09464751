#pragma once
// The updater's downloads of the merged list's files into "update/". In the update window
// "马上升级" runs passes: every file not yet present with its digest is fetched, a few at a time,
// each with two attempts; after each pass every file is checked, and a second pass is tried before
// the download counts as failed. A silent run with a pending forced update fetches the files two at
// a time without any window. Transfers run on the event loop; digests are taken as the bytes arrive.
#include "update/common/UpdateList.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace update {
class FileTransfer;
}

// Read time-outs: how long a transfer may go without a byte arriving.
inline constexpr int kInteractiveReadTimeoutMs = 300000;
inline constexpr int kSilentReadTimeoutMs = 36000000;

// One file of the update window's grid.
struct TDownloadRow {
  update::TUpgrade File;
  QString State;      // when the window was shown: "0" present with its digest, "1" present with another, "" missing
  int Progress = 0;   // 0 to 100; kDigestFailed for "校验失败"
};
inline constexpr int kDigestFailed = -1;

// Whether the file in update/ is there with the digests the list gives (an empty digest: present
// is enough). Large files are read on a thread of their own while the caller's event loop runs.
std::vector<bool> FilesPresent(const QString& updateDir, const std::vector<update::TUpgrade>& files);

// The whole percent a transfer has reached: the integer part of (received / total × 1000, rounded)
// / 10; 0 while the total is unknown.
int TransferPercent(qint64 received, qint64 total);

// Fetches files of the list into update/, at most `concurrent` at once, each with at most `attempts`
// transfers (the second only after a failure). A transfer writes "<name>.part" and renames it
// only when complete, so a failed attempt leaves nothing.
class TDownloadQueue : public QObject {
  Q_OBJECT
 public:
  struct Job {
    int Row = 0;
    update::TUpgrade File;
  };
  TDownloadQueue(QString updateDir, QString downloadSite, int concurrent, int attempts, int readTimeoutMs,
                 QObject* parent = nullptr);
  ~TDownloadQueue() override;

  // Starts the jobs in their order; Done comes once every job has ended.
  void Run(const QList<Job>& jobs);
  // Ends every transfer as failed and starts no more; Done follows.
  void Stop();
  bool Running() const { return running_ > 0 || !pending_.isEmpty(); }

 signals:
  void Progress(int row, int percent);
  void JobEnded(int row, bool ok);
  void Done();

 private:
  struct Active;
  void StartNext();
  void Attempt(const std::shared_ptr<Active>& active);
  void Ended(const std::shared_ptr<Active>& active, bool ok, const QString& error);

  QString updateDir_;
  QString downloadSite_;
  int slots_;
  int attempts_;
  int readTimeoutMs_;
  QList<Job> pending_;
  QList<std::shared_ptr<Active>> active_;
  int running_ = 0;
  bool stopped_ = false;
};

// The passes of "马上升级" over the rows of the update window.
class TDownloadPasses : public QObject {
  Q_OBJECT
 public:
  TDownloadPasses(std::vector<TDownloadRow>& rows, QString updateDir, QString downloadSite, int threads,
                  QObject* parent = nullptr);

  // "马上升级" after its checks: the count of file checks starts again, then ContinueUpdate.
  void Start();
  int downi() const { return downi_; }

 signals:
  void RowChanged(int row);
  // Two passes left files missing or failing their digest.
  void DownloadFailed();
  // Every file is present with its digest: the update can be applied.
  void AllPresent();

 private:
  void ContinueUpdate();
  QList<int> CountMissingFiles();
  void StartDownloadThreads(const QList<int>& rows);
  void threadone(int row, bool ok);

  std::vector<TDownloadRow>& rows_;
  QString updateDir_;
  TDownloadQueue queue_;
  int downi_ = 0;
};

// One file of the silent download.
struct TDownFile {
  update::TUpgrade File;
  int DownCount = 0;        // attempts so far
  bool IsDown = false;      // a transfer has it now
  bool IsComplete = false;  // present with its digest
};

// Before a worker takes the file: a file already complete, or tried twice, is left alone; a file that
// is there with its digest is marked complete; one there with another digest is deleted (an attempt,
// and downloaded only when it cannot be deleted); a missing one is an attempt. True when the file is
// to be downloaded now.
bool PrepareForcedFile(const QString& updateDir, TDownFile& file);
// After the worker, whether it downloaded, failed or did nothing: complete when the file is there
// with its digest; no longer taken.
void FinishForcedFile(const QString& updateDir, TDownFile& file);

// The silent download of a pending forced update: every file of the list not yet present with its
// digest, two at a time, at most two attempts each, from the same folder as the interactive one.
// Returns once every file is done or `stop` has been set (checked while the transfers run). True
// when every file is present with its digest.
bool ForcedSilentDownload(const QString& updateDir, const QString& downloadSite, const update::TUpgradeList& files,
                          const bool& stop);
