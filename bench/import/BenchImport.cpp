// Importing a pricing project (OpenGCFXFile with the accept flag, on the unpacked folder) into a
// project made from the template. The project has one unit project whose bill grid 3003 holds
// 20,000 rows (100 divisions, 4,000 bill items, 6,000 quotas, 9,900 resources, each with code,
// name, unit, quantity, ten amounts, fee-template text and notes) and small other grids. Yardstick
// in the same run: every row the import wrote, read back with all columns but SID, inserted into a
// fresh template copy by a raw SQLite loop, one prepared statement per table, one transaction.
// Prints the unpack time apart and "ratio: import_gcfx_20000_rows_vs_raw_insert <ours / yardstick>"
// (medians of three runs).
#include "app/import/uGCFXProject.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/zip/Unpack.h"
#include "bench/import/LargePricingProject.h"
#include "bench/common/FreshProject.h"
#include "bench/common/Median.h"
#include "bench/common/RawTableCopy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench_raw::OpenTemplateCopy;
using bench_raw::RawInsert;
using bench_raw::ReadBackFile;
using bench_raw::TableRows;

using bench_import::LargeProject;

const QStringList kTables = {"CJZTree",         "CJZGCZJHZ",       "CJZDXGCZJHZ",      "CJZXMXX",       "CJZDXGCXX",
                             "CJZDWGCXX",       "CJZBJZB",         "CJZJSCX",          "CJZJSCXMX",     "CJZDWGCZJHZ",
                             "CJZDWGFSJQD",     "CJZDWFBFX",       "CJZDWZJCSXM",      "CJZDWDJCSXM",   "CJZDWQTXM_QT",
                             "CJZDWQTXM_ZLJE",  "CJZDWQTXM_GCZGJ", "CJZDWQTXM_JRG",    "CJZDWQTXM_ZCBFWF", "CJZDWGLJHZ",
                             "CJZDWFBRTGCLJSB", "CJZDWZZXXCE",     "CJZDWQTXM_ZGJ",    "CJZDWJGZSCE",   "GCFX_ProjectFile",
                             "GCFX_FileData",   "modCount"};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.filePath(QStringLiteral("work"));
  QDir().mkpath(ProjectWorkDir);
  SetMessageBoxHook([](const QString&, int) { return 1; });

  const QString archive = dir.filePath(QStringLiteral("project.GCFX"));
  if (!LargeProject().WritePacked(dir.filePath(QStringLiteral("source")), archive)) {
    std::fprintf(stderr, "bench_import: the pricing project could not be written\n");
    return 1;
  }
  std::printf("pricing project: %.1f MB packed\n", QFileInfo(archive).size() / 1048576.0);

  std::vector<double> unpack, ours, yardstick;
  long long rows = 0;
  for (int run = 0; run < 3; ++run) {
    const QString folder = dir.filePath(QStringLiteral("unpacked%1").arg(run));
    QElapsedTimer timer;
    timer.start();
    zip::Unpack(archive, folder);
    unpack.push_back(timer.nsecsElapsed() / 1e6);

    if (!FreshProject()) {
      std::fprintf(stderr, "bench_import: no template database in %s\n", QV_STAGE_DIR);
      return 1;
    }
    double total = 0;
    timer.restart();
    const bool imported = OpenGCFXFile(folder, QStringLiteral("HT-1"), 1, true, total);
    ours.push_back(timer.nsecsElapsed() / 1e6);
    DisconnectProjectDB();
    if (!imported) {
      std::fprintf(stderr, "bench_import: the import failed\n");
      return 1;
    }

    const std::vector<TableRows> tables = ReadBackFile(ProjectDBFileName(), kTables, rows);
    sqlite3* raw = OpenTemplateCopy(dir.filePath(QStringLiteral("raw%1.db").arg(run)));
    timer.restart();
    const bool inserted = RawInsert(raw, tables);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
    sqlite3_close(raw);
    if (!inserted) {
      std::fprintf(stderr, "bench_import: the raw insert failed\n");
      return 1;
    }
  }
  std::printf("rows written by the import: %lld\n", rows);
  std::printf("unpack: %.1f ms\n", Median(unpack));
  std::printf("import: %.1f ms, raw insert: %.1f ms\n", Median(ours), Median(yardstick));
  std::printf("ratio: import_gcfx_20000_rows_vs_raw_insert %.3f\n", Median(ours) / Median(yardstick));
  return 0;
}
