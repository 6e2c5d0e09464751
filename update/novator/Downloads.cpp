#include "update/novator/Downloads.h"

#include "update/common/Digest.h"
#include "update/common/Network.h"
#include "update/common/OffThread.h"
#include "update/common/SiteAddress.h"
#include "update/common/Transfer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int kSilentSlots = 2;
constexpr int kAttempts = 2;
constexpr int kMaxPasses = 2;

}  // namespace

std::vector<bool> FilesPresent(const QString& updateDir, const std::vector<update::TUpgrade>& files) {
  std::vector<bool> present(files.size(), false);
  update::RunOffThread([&] {
    for (size_t i = 0; i < files.size(); ++i)
      present[i] = update::FileDigestMatches(updateDir + files[i].FFileName, files[i].FFileMD5, files[i].FFileSHA256);
  });
  return present;
}

int TransferPercent(qint64 received, qint64 total) {
  if (total <= 0) return 0;
  return int(qRound64(double(received) * 1000.0 / double(total)) / 10);
}

// ---- TDownloadQueue ------------------------------------------------------------------------------

struct TDownloadQueue::Active {
  Job job;
  int attempt = 0;
  std::unique_ptr<update::FileTransfer> transfer;
};

TDownloadQueue::TDownloadQueue(QString updateDir, QString downloadSite, int concurrent, int attempts, int readTimeoutMs,
                               QObject* parent)
    : QObject(parent), updateDir_(std::move(updateDir)), downloadSite_(std::move(downloadSite)),
      slots_(qMax(1, concurrent)), attempts_(qMax(1, attempts)), readTimeoutMs_(readTimeoutMs) {}

TDownloadQueue::~TDownloadQueue() {
  for (const auto& active : active_) active->transfer.reset();
}

void TDownloadQueue::Run(const QList<Job>& jobs) {
  stopped_ = false;
  pending_ += jobs;
  if (pending_.isEmpty() && running_ == 0) {
    QTimer::singleShot(0, this, &TDownloadQueue::Done);
    return;
  }
  while (running_ < slots_ && !pending_.isEmpty()) StartNext();
}

void TDownloadQueue::Stop() {
  stopped_ = true;
  pending_.clear();
  // Each abort ends its job; the last one says Done.
  const auto active = active_;
  for (const auto& a : active)
    if (a->transfer) a->transfer->Abort();
  if (running_ == 0) QTimer::singleShot(0, this, &TDownloadQueue::Done);
}

void TDownloadQueue::StartNext() {
  auto active = std::make_shared<Active>();
  active->job = pending_.takeFirst();
  ++running_;
  active_ << active;
  Attempt(active);
}

void TDownloadQueue::Attempt(const std::shared_ptr<Active>& active) {
  ++active->attempt;
  const update::TUpgrade& file = active->job.File;
  const QUrl url = update::UpgradeFileUrl(downloadSite_, file.FVersion, file.FFileName);
  active->transfer = std::make_unique<update::FileTransfer>(url, updateDir_ + file.FFileName, readTimeoutMs_);
  const int row = active->job.Row;
  connect(active->transfer.get(), &update::FileTransfer::Progress, this,
          [this, row](qint64 received, qint64 total) { emit Progress(row, TransferPercent(received, total)); });
  // Queued: the transfer is deleted only after its own signal has returned.
  connect(active->transfer.get(), &update::FileTransfer::Finished, this,
          [this, active](bool ok, const QString& error) { Ended(active, ok, error); }, Qt::QueuedConnection);
  active->transfer->Start();
}

void TDownloadQueue::Ended(const std::shared_ptr<Active>& active, bool ok, const QString& error) {
  active->transfer.reset();
  if (!ok) qInfo().noquote() << QStringLiteral("%1: %2").arg(active->job.File.FFileName, error);
  if (!ok && !stopped_ && active->attempt < attempts_) {
    Attempt(active);
    return;
  }
  active_.removeOne(active);
  --running_;
  emit JobEnded(active->job.Row, ok);
  if (!stopped_ && !pending_.isEmpty()) StartNext();
  if (running_ == 0 && pending_.isEmpty()) emit Done();
}

// ---- TDownloadPasses -----------------------------------------------------------------------------

TDownloadPasses::TDownloadPasses(std::vector<TDownloadRow>& rows, QString updateDir, QString downloadSite, int threads,
                                 QObject* parent)
    : QObject(parent), rows_(rows), updateDir_(updateDir),
      queue_(std::move(updateDir), std::move(downloadSite), threads, kAttempts, kInteractiveReadTimeoutMs) {
  connect(&queue_, &TDownloadQueue::Progress, this, [this](int row, int percent) {
    if (rows_[row].Progress == percent) return;
    rows_[row].Progress = percent;
    emit RowChanged(row);
  });
  connect(&queue_, &TDownloadQueue::JobEnded, this, &TDownloadPasses::threadone);
  connect(&queue_, &TDownloadQueue::Done, this, &TDownloadPasses::ContinueUpdate);
}

void TDownloadPasses::Start() {
  downi_ = 0;
  ContinueUpdate();
}

QList<int> TDownloadPasses::CountMissingFiles() {
  std::vector<update::TUpgrade> files;
  for (const TDownloadRow& row : rows_) files.push_back(row.File);
  const std::vector<bool> present = FilesPresent(updateDir_, files);
  QList<int> missing;
  for (int i = 0; i < int(rows_.size()); ++i) {
    const bool exists = QFileInfo(updateDir_ + rows_[i].File.FFileName).isFile();
    const int progress = present[i] ? 100 : exists ? kDigestFailed : 0;
    if (!present[i]) missing << i;
    if (rows_[i].Progress != progress) {
      rows_[i].Progress = progress;
      emit RowChanged(i);
    }
  }
  return missing;
}

void TDownloadPasses::ContinueUpdate() {
  const QList<int> missing = CountMissingFiles();
  ++downi_;
  if (missing.isEmpty()) {
    emit AllPresent();
    return;
  }
  if (downi_ > kMaxPasses) {
    emit DownloadFailed();
    return;
  }
  StartDownloadThreads(missing);
}

void TDownloadPasses::StartDownloadThreads(const QList<int>& rows) {
  // Only what is not yet there with its digest: a file fetched whole in the first pass is not
  // fetched again.
  QList<TDownloadQueue::Job> jobs;
  for (int row : rows) jobs.append({row, rows_[row].File});
  queue_.Run(jobs);
}

void TDownloadPasses::threadone(int row, bool ok) {
  if (!ok && rows_[row].Progress != 0) {
    rows_[row].Progress = 0;
    emit RowChanged(row);
  }
}

// ---- the silent download -------------------------------------------------------------------------

namespace {

bool DigestMatches(const QString& updateDir, const update::TUpgrade& file) {
  bool matches = false;
  update::RunOffThread(
      [&] { matches = update::FileDigestMatches(updateDir + file.FFileName, file.FFileMD5, file.FFileSHA256); });
  return matches;
}

}  // namespace

bool PrepareForcedFile(const QString& updateDir, TDownFile& file) {
  if (file.IsComplete || file.DownCount >= kAttempts) return false;
  const QString path = updateDir + file.File.FFileName;
  if (!QFileInfo(path).isFile()) {
    ++file.DownCount;
    return true;
  }
  if (DigestMatches(updateDir, file.File)) {
    file.IsComplete = true;
    return false;
  }
  ++file.DownCount;
  return !QFile::remove(path);
}

void FinishForcedFile(const QString& updateDir, TDownFile& file) {
  file.IsComplete = QFileInfo(updateDir + file.File.FFileName).isFile() && DigestMatches(updateDir, file.File);
  file.IsDown = false;
}

bool ForcedSilentDownload(const QString& updateDir, const QString& downloadSite, const update::TUpgradeList& files,
                          const bool& stop) {
  std::vector<TDownFile> downFiles;
  {
    const std::vector<update::TUpgrade> list(files.begin(), files.end());
    const std::vector<bool> present = FilesPresent(updateDir, list);
    for (size_t i = 0; i < list.size(); ++i) downFiles.push_back({list[i], 0, false, bool(present[i])});
  }
  // Each worker makes one transfer; a failed file comes round again for its second attempt.
  TDownloadQueue queue(updateDir, downloadSite, kSilentSlots, 1, kSilentReadTimeoutMs);
  QEventLoop loop;
  int running = 0;
  bool stopping = false;
  const auto feed = [&] {
    for (int i = 0; i < int(downFiles.size()) && running < kSilentSlots && !stop && !stopping; ++i) {
      TDownFile& file = downFiles[size_t(i)];
      if (file.IsComplete || file.IsDown || file.DownCount >= kAttempts) continue;
      if (!PrepareForcedFile(updateDir, file)) {
        FinishForcedFile(updateDir, file);
        --i;  // a file deleted without a download is looked at again: its next attempt
        continue;
      }
      file.IsDown = true;
      ++running;
      queue.Run({{i, file.File}});
    }
    if (running == 0) loop.quit();
  };
  QObject::connect(&queue, &TDownloadQueue::JobEnded, &loop, [&](int index, bool) {
    --running;
    FinishForcedFile(updateDir, downFiles[size_t(index)]);
    feed();
  });
  // The stop request comes from a message handled inside this loop.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &queue, [&] {
    if (stop && !stopping && queue.Running()) {
      stopping = true;
      queue.Stop();
    }
  });
  watch.start(50);
  feed();
  while (running > 0) {
    if (!update::QuitRequested()) {
      loop.exec();
      continue;
    }
    // The program ends: no event loop runs any more, the transfers are ended here.
    stopping = true;
    queue.Stop();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  for (const TDownFile& file : downFiles)
    if (!file.IsComplete) return false;
  return true;
}
