// One update of one version with one package of 200 MB (320 files, half compressible text, half
// random bytes), served by the test site in this process. Ours is what the updater does after
// "马上升级": HEAD and GET with progress, MD5 and SHA-256 taken as the bytes arrive, the check of the
// file, then the atomic apply (the digests read again from the disk, unpacking into the staging
// folder, the template database staged, the journal, the moves) into a fresh program folder. The
// yardstick is `curl -s -o` of the same address and `unzip -q -o` into a fresh folder.
#include <benchmark/benchmark.h>

#include "bench/common/AnnexBytes.h"
#include "bench/common/Median.h"

#include "LocalUpdateSite.h"
#include "platform/zip/Pack.h"
#include "update/common/Apply.h"
#include "update/common/OffThread.h"
#include "update/novator/Downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr qint64 kPackageContent = 200ll * 1024 * 1024;
constexpr int kFiles = 320;
const QString kVersion = QStringLiteral("1.1.1901.11005");
const QString kPackage = QStringLiteral("报表与附件.zip");

QString Dir() {
  static QTemporaryDir dir;
  return dir.path();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

testsupport::LocalUpdateSite& Site() {
  static std::unique_ptr<testsupport::LocalUpdateSite> site = [] {
    // The package's files, as the archive benchmark makes them.
    const QString content = Dir() + QStringLiteral("/content");
    quint32 state = 2024;
    const qint64 average = kPackageContent / kFiles;
    qint64 left = kPackageContent;
    for (int i = 0; i < kFiles; ++i) {
      const qint64 size = i + 1 == kFiles ? left : std::min<qint64>(left, average / 4 + NextAnnexByte(state) % (average * 3 / 2));
      left -= size;
      const bool text = i % 2 == 0;
      WriteFile(content + QStringLiteral("/附件/第%1期/文件%2.%3").arg(i % 11).arg(i).arg(text ? "txt" : "bin"),
                text ? TextBytes(size, state) : RandomBytes(size, state));
    }
    auto made = std::make_unique<testsupport::LocalUpdateSite>(Dir() + QStringLiteral("/site"));
    const QString package = made->Folder() + QStringLiteral("/UpgradeFile/%1/%2").arg(kVersion, kPackage);
    QDir().mkpath(QFileInfo(package).path());
    zip::Pack(package, zip::FolderEntries(content, QString(), true));
    QDir(content).removeRecursively();
    return made;
  }();
  return *site;
}

update::TUpgrade PackageEntry() {
  static const update::TUpgrade entry = [] {
    QFile file(Site().Folder() + QStringLiteral("/UpgradeFile/%1/%2").arg(kVersion, kPackage));
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = file.readAll();
    return update::TUpgrade{kPackage, kVersion, testsupport::Md5Hex(bytes), false, testsupport::Sha256Hex(bytes)};
  }();
  return entry;
}

QString FreshProgramFolder(const QString& name) {
  const QString appDir = Dir() + QLatin1Char('/') + name + QLatin1Char('/');
  QDir(appDir).removeRecursively();
  QDir().mkpath(appDir + QStringLiteral("update"));
  QDir().mkpath(appDir + QStringLiteral("Data/Moban"));
  WriteFile(appDir + QStringLiteral("Data/Ver.txt"), "1.1.1812.31083\n");
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), appDir + QStringLiteral("Data/Moban/Contact.db")) ||
      !QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), appDir + QStringLiteral("UnZip.so")))
    std::abort();
  return appDir;
}

// The updater's way: the download pass, the check, the apply.
void UpdateOurs(const QString& appDir) {
  std::vector<TDownloadRow> rows = {{PackageEntry(), QString(), 0}};
  TDownloadPasses passes(rows, appDir + QStringLiteral("update/"), Site().DownloadSite(), 2);
  QEventLoop loop;
  int progressEvents = 0;
  update::TApplyOutcome outcome;
  QObject::connect(&passes, &TDownloadPasses::RowChanged, [&] { ++progressEvents; });
  QObject::connect(&passes, &TDownloadPasses::DownloadFailed, [] { std::abort(); });
  QObject::connect(&passes, &TDownloadPasses::AllPresent, [&] {
    const update::TApplyPlan plan{appDir, {QStringLiteral("1.1.1812.31083"), kVersion}, QStringLiteral("1.1.1812.31083"),
                                  kVersion, {PackageEntry()}, {}};
    update::RunOffThread([&] { outcome = update::ApplyUpdatePackages(plan); });
    loop.quit();
  });
  passes.Start();
  loop.exec();
  // Progress comes at most ten times a second from the network library: a few times here.
  if (!outcome.Ok || progressEvents == 0) {
    std::fprintf(stderr, "apply: %s (%d progress events)\n", qPrintable(outcome.Error), progressEvents);
    std::abort();
  }
}

void Run(const QString& program, const QStringList& arguments) {
  if (QProcess::execute(program, arguments) != 0) std::abort();
}

void UpdateYardstick(const QString& folder) {
  const QString archive = folder + QStringLiteral("/package.zip");
  Run(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), archive,
                               Site().DownloadSite() + QStringLiteral("UpgradeFile/%1/%2").arg(kVersion, kPackage)});
  Run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive, QStringLiteral("-d"), folder + QStringLiteral("/out")});
}

QString FreshFolder(const QString& name) {
  const QString folder = Dir() + QLatin1Char('/') + name;
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  return folder;
}

void BM_UpdateNovator(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const QString appDir = FreshProgramFolder(QStringLiteral("ours"));
    state.ResumeTiming();
    UpdateOurs(appDir);
  }
}
void BM_UpdateCurlUnzip(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const QString folder = FreshFolder(QStringLiteral("yardstick"));
    state.ResumeTiming();
    UpdateYardstick(folder);
  }
}
BENCHMARK(BM_UpdateNovator)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_UpdateCurlUnzip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

double Ms(const std::function<void()>& run) {
  QElapsedTimer timer;
  timer.start();
  run();
  return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  PackageEntry();  // the site and its package, made once before anything is timed
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Rounds of ours and the yardstick in turn, so that both meet the same state of the disk cache.
  std::vector<double> ours, yardstick;
  for (int round = 0; round < 5; ++round) {
    const QString appDir = FreshProgramFolder(QStringLiteral("ours"));
    ours.push_back(Ms([&] { UpdateOurs(appDir); }));
    const QString folder = FreshFolder(QStringLiteral("yardstick"));
    yardstick.push_back(Ms([&] { UpdateYardstick(folder); }));
  }
  const double a = Median(ours), b = Median(yardstick);
  std::printf("one package of %lld MB in %d files, %.1f MB packed: Novator %.1f ms, curl + unzip %.1f ms\n",
              kPackageContent >> 20, kFiles, QFileInfo(Site().Folder() + QStringLiteral("/UpgradeFile/") + kVersion + QLatin1Char('/') + kPackage).size() / 1048576.0, a, b);
  std::printf("ratio: update_200mb_vs_curl_unzip %.3f\n", a / b);
  return 0;
}
