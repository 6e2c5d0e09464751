// The main window, offscreen: the start-up to an idle main window, and the opening of a project whose
// database holds 100 MB until the last module page is ready (the project file validated and copied
// into its cache slot, loaded, and the seven pages opened under the load-progress window). Each is
// set against opening the same database and walking all its tables row by row, field by field,
// through the dataset layer, taken in turns in the same run. Prints "ratio: <what> <ours /
// yardstick>" lines (medians).
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"
#include "app/shell/uProjectOpening.h"
#include "app/tools/uShowMessage.h"
#include "bench/common/BenchChecks.h"
#include "bench/common/PairTimes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kName = QStringLiteral("大工程");
// Bill tables of four modules share the rows; each row carries a long item description, as
// priced bills do.
const char* const kTables[] = {"CJZDWFBFX", "QZZJ_EditHTQD_FBFX", "FinishWork_JSFBFX", "MeterageMXGCL"};
constexpr qint64 kTargetBytes = 100LL * 1024 * 1024;

struct Fixture {
  QTemporaryDir app, cache, projects;
  QString projectFile;

  Fixture() {
    QDir().mkpath(app.filePath(QStringLiteral("Data/Moban")));
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), app.filePath(QStringLiteral("Data/Moban/Contact.db")));
    projectFile = NormalizeFolder(projects.path()) + kName + QStringLiteral(".JSF");
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), projectFile);
    QFile::setPermissions(projectFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const int rows = Fill(projectFile);
    QDir().mkpath(NormalizeFolder(projects.path()) + kName + QStringLiteral("_附件"));
    std::printf("project file: %.1f MB, %d bill rows in %zu tables\n", QFileInfo(projectFile).size() / 1048576.0, rows,
                std::size(kTables));
  }

  TAppEnvironment Environment() const { return {app.path(), cache.filePath(QStringLiteral("QVMKTR")), {}}; }

  static int Fill(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    const QByteArray description =
        QStringLiteral("1.土壤类别：综合考虑 2.挖土深度：详见设计图纸 3.弃土运距：由投标人自行考虑 4.其他：满足设计及规范要求。").repeated(6).toUtf8();
    int rows = 0;
    for (int i = 0; QFileInfo(path).size() < kTargetBytes || i % 1000 != 0; ++i) {
      const char* table = kTables[i % std::size(kTables)];
      const std::string sql = std::string("INSERT INTO ") + table + " (GUIDA, Code, Name, IsDel) VALUES (?,?,?,0)";
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
      char key[64];
      std::snprintf(key, sizeof key, "{%08X-1111-4222-8333-%012d}-C", i, i);
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_TRANSIENT);
      std::snprintf(key, sizeof key, "0101%08d", i);
      sqlite3_bind_text(stmt, 2, key, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 3, description.constData(), int(description.size()), SQLITE_STATIC);
      sqlite3_step(stmt);
      sqlite3_finalize(stmt);
      ++rows;
      if (i % 1000 == 999) {
        sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
      }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rows;
  }
};

Fixture& Project() {
  static Fixture fixture;
  return fixture;
}

// The new/open dialog's opening, through the project routines in its order.
bool OpenByRoutines(const TNewOpenProjectRequest& request) {
  if (request.kind != TNewOpenProjectRequest::Open) return false;
  const QString folder = NormalizeFolder(Project().projects.path());
  if (OpenProjectFile(kName, folder) != kOpenedProjectFile) return false;
  FinalizationEvent();
  ProjectName = OpenProjectName = kName;
  ProjectFileDir = OpenProjectFileDir = folder;
  ProjectAnnexDir = folder + kName + QStringLiteral("_附件");
  ProjectWorkDir = ProjectCacheDir;
  if (LoadProjectFromFile(kName) != 0) return false;
  ProjectOpened = 1;
  IsNewProject = 0;
  return true;
}

// Every table of the database opened through the dataset layer and read to its last field.
qint64 WalkDatabase(const QString& file) {
  db::Connection connection;
  connection.Open(file);
  db::Query tables(&connection);
  tables.SetSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
  tables.Open();
  qint64 sink = 0;
  for (tables.First(); !tables.Eof(); tables.Next()) {
    db::Query rows(&connection);
    rows.SetSQL(QStringLiteral("SELECT * FROM \"%1\"").arg(tables.Fields(0).AsString()));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next())
      for (int f = 0; f < rows.FieldCount(); ++f) sink += rows.Fields(f).AsString().size();
  }
  return sink;
}

std::map<std::string, TPairTimes> gTimes;

void Walk(TPairTimes& times) {
  qint64 sink = 0;
  times.yardstick.push_back(Seconds([&] { sink = WalkDatabase(Project().projectFile); }));
  benchmark::DoNotOptimize(sink);
}

void StartUp(benchmark::State& state) {
  TPairTimes& times = gTimes["startup_vs_dataset_walk"];
  for (auto _ : state) {
    std::unique_ptr<TfmNewMain> main;
    const double ours = Seconds([&] {
      InitializeEvent(Project().Environment());
      main = std::make_unique<TfmNewMain>();
      main->Arguments = {QStringLiteral("-")};
      main->EndProgram = [](int) {};
      main->show();
      // Idle: shown, and the start-up step queued by the first showing has run.
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    });
    state.SetIterationTime(ours);
    times.ours.push_back(ours);
    main.reset();
    Walk(times);
  }
}

void OpenProject(benchmark::State& state) {
  TPairTimes& times = gTimes["open_project_100mb_vs_dataset_walk"];
  InitializeEvent(Project().Environment());
  TfmNewMain main;
  main.Arguments = {QStringLiteral("-")};
  main.EndProgram = [](int) {};
  main.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    const double ours = Seconds([&] { main.actOpenGCExecute(); });
    if (!main.ProjectShown() || !main.PagesReady()) state.SkipWithError("the project did not open");
    state.SetIterationTime(ours);
    times.ours.push_back(ours);
    main.actCloseProjectExecute();
    Walk(times);
  }
}

}  // namespace

BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(OpenProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  benchmark::Initialize(&argc, argv);
  SetMessageBoxHook([](const QString& text, int) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    return 2;  // never save: the project is not changed by the runs
  });
  SetProjectOpeningSteps(ModuleOpeningSteps());
  TMainWindowServices services;
  services.NewOpenProjectDialog = &OpenByRoutines;
  SetMainWindowServices(services);
  Project();
  CheckedReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  FinalizationEvent();
  PrintPairRatios(gTimes);
  return BenchExitCode();
}
