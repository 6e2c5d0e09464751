// A folder of 2,000 files (about 20 MB) in 50 nested folders imported into a contract's user
// folder, its rows applied in one project transaction, against copying the same tree with
// std::filesystem::copy in the same run. Prints "ratio: annex_folder_import_vs_copy <value>" and
// "ms: annex_folder_import_syncs <value>", the part of an import spent in fsync and fdatasync
// (the commit of the project database).
//
// QV_BENCH_SYNC_DELAY_MS=<ms> makes every sync of an import that long slower, as on a machine whose
// file system syncs slowly; "n: annex_folder_import_syncs" is the number of syncs per import.
//
// Each round first deletes what the round before wrote, outside the timing. The file system
// journals those deletions lazily: left pending, they would be written by the first sync of the
// next import's commit and counted as the import's, so the untimed cleanup ends with a sync.
#include "bench/common/RatioReporter.h"
#include "app/contract/uAnnexStore.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

// While an import is timed, the time spent in fsync and fdatasync. The definitions below come
// first in the process, so the SQLite library's syncs go through them.
std::atomic<bool> gTimingSyncs{false};
std::atomic<long long> gSyncNs{0};
std::atomic<long long> gSyncs{0};

std::chrono::microseconds SyncDelay() {
  static const std::chrono::microseconds delay{
      std::llround(1000 * qEnvironmentVariable("QV_BENCH_SYNC_DELAY_MS").toDouble())};
  return delay;
}

int TimedSync(int (*real)(int), int fd) {
  if (!gTimingSyncs) return real(fd);
  const auto start = std::chrono::steady_clock::now();
  const int result = real(fd);
  ++gSyncs;
  if (SyncDelay().count() > 0) std::this_thread::sleep_for(SyncDelay());
  gSyncNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return TimedSync(real, fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  return TimedSync(real, fd);
}

namespace {

// Writes out what the file system still holds of the cleanup before the timing resumes.
void FlushFileSystem(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

constexpr int kTopFolders = 10;
constexpr int kSubFolders = 4;  // per top folder: 10 + 40 = 50 folders
constexpr int kFiles = 2000;
constexpr int kFileSize = 10 * 1024;
const QString kOwner = QStringLiteral("{BENCH}-C");

struct Fixture {
  QTemporaryDir dir;
  QString source;
  QStringList folders;
  Fixture() {
    ProjectWorkDir = dir.path();
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName());
    QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
    ConnectProjectDB();
    ProjectAnnexDir = dir.filePath(QStringLiteral("附件")) + QLatin1Char('/');
    QDir().mkpath(ProjectAnnexDir);
    source = dir.filePath(QStringLiteral("资料"));
    for (int t = 0; t < kTopFolders; ++t) {
      const QString top = source + QStringLiteral("/分册%1").arg(t);
      folders << top;
      for (int s = 0; s < kSubFolders; ++s) folders << top + QStringLiteral("/专业%1").arg(s);
    }
    const QByteArray bytes(kFileSize, 'x');
    for (int i = 0; i < kFiles; ++i) {
      const QString folder = folders.at(i % folders.size());
      QDir().mkpath(folder);
      QFile file(folder + QStringLiteral("/文件%1.pdf").arg(i));
      file.open(QIODevice::WriteOnly);
      file.write(bytes);
    }
  }
  ~Fixture() { DisconnectProjectDB(); }
};

Fixture* gFixture = nullptr;
int gImports = 0;

void AnnexFolderImport(benchmark::State& state) {
  const TAnnexPlace place{3, QStringLiteral("台账管理"), kOwner};
  for (auto _ : state) {
    state.PauseTiming();
    gTimingSyncs = false;
    QDir(ProjectAnnexDir + QStringLiteral("台账管理")).removeRecursively();
    dmData().ConJS.Execute(QStringLiteral("Delete From ContractFjList Where Source = 3"));
    db::Query rows(&dmData().ConJS);
    rows.SetSQL(QStringLiteral("Select * From ContractFjList Where Source = 3"));
    rows.Open();
    EnsureAnnexRootFolders(rows, kOwner, 3);
    rows.ApplyUpdates();
    FlushFileSystem(gFixture->dir.path());
    int autoId = 0;
    gTimingSyncs = true;
    state.ResumeTiming();
    ImportAnnexFolder(rows, place, place.UserRelativeRoot(), AnnexUserFolderID, gFixture->source, autoId);
    bool owner = false;
    BeginProjectTransaction(owner);
    rows.ApplyUpdates();
    EndProjectTransaction(owner, 0);
  }
  gTimingSyncs = false;
  gImports += int(state.iterations());
}

void FilesystemCopy(benchmark::State& state) {
  const std::filesystem::path target = std::filesystem::path(gFixture->dir.filePath(QStringLiteral("副本")).toStdString());
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    FlushFileSystem(gFixture->dir.path());
    state.ResumeTiming();
    std::filesystem::copy(gFixture->source.toStdString(), target, std::filesystem::copy_options::recursive);
  }
}

}  // namespace

BENCHMARK(FilesystemCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AnnexFolderImport)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Fixture fixture;
  gFixture = &fixture;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("annex_folder_import_vs_copy", "AnnexFolderImport/iterations:5", "FilesystemCopy/iterations:5");
  if (gImports > 0) {
    std::printf("ms: annex_folder_import_syncs %.1f\n", double(gSyncNs) / 1e6 / gImports);
    std::printf("n: annex_folder_import_syncs %.1f\n", double(gSyncs) / gImports);
  }
  benchmark::Shutdown();
  return 0;
}
