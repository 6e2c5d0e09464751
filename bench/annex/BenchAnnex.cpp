// A folder of 2,000 files (about 20 MB) in 50 nested folders imported into a contract's user
// folder, its rows applied in one project transaction, against copying the same tree with
// std::filesystem::copy in the same run. Prints "ratio: annex_folder_import_vs_copy <value>".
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

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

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

void AnnexFolderImport(benchmark::State& state) {
  const TAnnexPlace place{3, QStringLiteral("台账管理"), kOwner};
  for (auto _ : state) {
    state.PauseTiming();
    QDir(ProjectAnnexDir + QStringLiteral("台账管理")).removeRecursively();
    dmData().ConJS.Execute(QStringLiteral("Delete From ContractFjList Where Source = 3"));
    db::Query rows(&dmData().ConJS);
    rows.SetSQL(QStringLiteral("Select * From ContractFjList Where Source = 3"));
    rows.Open();
    EnsureAnnexRootFolders(rows, kOwner, 3);
    rows.ApplyUpdates();
    int autoId = 0;
    state.ResumeTiming();
    ImportAnnexFolder(rows, place, place.UserRelativeRoot(), AnnexUserFolderID, gFixture->source, autoId);
    bool owner = false;
    BeginProjectTransaction(owner);
    rows.ApplyUpdates();
    EndProjectTransaction(owner, 0);
  }
}

void FilesystemCopy(benchmark::State& state) {
  const std::filesystem::path target = std::filesystem::path(gFixture->dir.filePath(QStringLiteral("副本")).toStdString());
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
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
  benchmark::Shutdown();
  return 0;
}
