// Saving and opening a project whose bill table CJZDWFBFX (of the template) holds 500,000 rows, about
// 150 MB with the template's indexes, against a plain copy of the same file in the same run, taken
// in turns so that both meet the same state of the disk. Saving writes a consistent copy through the
// engine's backup and flushes it to the disk before it replaces the project file: its yardstick is a
// plain copy flushed to the disk as well; the comparison with a copy left in the page cache is
// printed beside it. Opening copies the project file into its cache slot (a working copy, not
// flushed) and loads the project; its yardstick is a plain copy. Prints "ratio: <what> <ours /
// yardstick>" lines (medians).
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"
#include "bench/common/BenchChecks.h"
#include "bench/common/PairTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kRows = 500000;
const QString kName = QStringLiteral("大工程");

struct Fixture {
  QTemporaryDir app, cache, projects, copies;
  QString projectFile;

  Fixture() {
    AppDir = NormalizeFolder(app.path());
    ConfigFileName = AppDir + QStringLiteral("config.ini");
    ExtSaveCachePath = NormalizeFolder(cache.filePath(QStringLiteral("QVMKTR")));
    ExtSavePathDef = NormalizeFolder(projects.path());
    PrepareCacheRoot(ExtSaveCachePath);
    projectFile = ExtSavePathDef + kName + QStringLiteral(".JSF");
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), projectFile);
    QFile::setPermissions(projectFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    FillBillTable(projectFile);
    QDir().mkpath(ExtSavePathDef + kName + QStringLiteral("_附件"));
    std::printf("project file: %.1f MB, %d rows in CJZDWFBFX\n", QFileInfo(projectFile).size() / 1048576.0, kRows);
  }

  static void FillBillTable(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CJZDWFBFX (AutoID, GUIDA, DataID, Level, Code, Name, GCL, ZHDJ, ZHHJ) "
                       "VALUES (?,?,?,?,?,?,?,?,?)",
                       -1, &stmt, nullptr);
    char text[256];
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(stmt, 1, i);
      std::snprintf(text, sizeof text, "{%08X-1111-4222-8333-%012d}-C", i, i);
      sqlite3_bind_text(stmt, 2, text, -1, SQLITE_TRANSIENT);
      std::snprintf(text, sizeof text, "%08d%08d", i / 50, i % 50);
      sqlite3_bind_text(stmt, 3, text, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(stmt, 4, 1);
      std::snprintf(text, sizeof text, "0101%08d", i);
      sqlite3_bind_text(stmt, 5, text, -1, SQLITE_TRANSIENT);
      std::snprintf(text, sizeof text, "挖一般土方%d", i);
      sqlite3_bind_text(stmt, 6, text, -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(stmt, 7, i * 0.125);
      sqlite3_bind_double(stmt, 8, 35.5 + i % 100);
      sqlite3_bind_double(stmt, 9, i * 0.125 * (35.5 + i % 100));
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

Fixture& Project() {
  static Fixture fixture;
  return fixture;
}

bool OpenBigProject() {
  if (OpenProjectFile(kName, ExtSavePathDef) != kOpenedProjectFile) return false;
  ProjectName = kName;
  ProjectFileDir = ExtSavePathDef;
  return LoadAPPDefInfoChipA();
}

void CloseProject() { DeleteCacheProject(QString(), true, QString()); }

void PlainCopy(const QString& from, const QString& to) {
  std::filesystem::copy_file(from.toStdString(), to.toStdString(), std::filesystem::copy_options::overwrite_existing);
}

void FlushedCopy(const QString& from, const QString& to) {
  PlainCopy(from, to);
  const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_CLOEXEC);
  ::fsync(fd);
  ::close(fd);
}

std::map<std::string, TPairTimes> gTimes;

void Save(benchmark::State& state) {
  Fixture& fixture = Project();
  const QString working = ProjectDBFileName();
  const QString copy = fixture.copies.filePath(QStringLiteral("copy.db"));
  TPairTimes& flushed = gTimes["save_100mb_vs_file_copy"];
  TPairTimes& unflushed = gTimes["save_100mb_vs_unflushed_file_copy"];
  for (auto _ : state) {
    bool saved = false;
    const double ours = Seconds([&] { saved = SaveProject(kName, 1); });
    if (!saved) state.SkipWithError("save failed");
    state.SetIterationTime(ours);
    flushed.ours.push_back(ours);
    unflushed.ours.push_back(ours);
    flushed.yardstick.push_back(Seconds([&] { FlushedCopy(working, copy); }));
    unflushed.yardstick.push_back(Seconds([&] { PlainCopy(working, copy); }));
  }
}

void Open(benchmark::State& state) {
  Fixture& fixture = Project();
  const QString copy = fixture.copies.filePath(QStringLiteral("open.db"));
  TPairTimes& times = gTimes["open_100mb_vs_file_copy"];
  for (auto _ : state) {
    CloseProject();
    bool opened = false;
    const double ours = Seconds([&] { opened = OpenBigProject(); });
    if (!opened) state.SkipWithError("open failed");
    state.SetIterationTime(ours);
    times.ours.push_back(ours);
    times.yardstick.push_back(Seconds([&] { PlainCopy(fixture.projectFile, copy); }));
  }
}

}  // namespace

BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Project();
  if (!OpenBigProject()) {
    std::fprintf(stderr, "the project does not open\n");
    return 1;
  }
  CheckedReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  CloseProject();
  PrintPairRatios(gTimes);
  return BenchExitCode();
}
