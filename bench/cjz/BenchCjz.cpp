// A cost-data package made here: 20 unit projects, each with 250 bill items (one quota and four
// resource lines each), 40 measures of each kind and 300 resource details, with a few rows of every
// other section. Ours: the package reader (OpenFileCJZ) on the unpacked folder and the save of the
// reviewed import into a project made from the template. Yardstick in the same run: the same
// documents parsed by pugixml, and every row the save wrote, read back with all columns but SID,
// inserted into a fresh template copy by a raw SQLite loop (one prepared statement per table, one
// transaction). Prints "ratio: cjz_read_and_save_vs_raw <ours / yardstick>" (medians of three runs).
#include "app/contract/uCJZBillData.h"
#include "app/contract/uCJZBillSave.h"
#include "app/contract/uCJZReader.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "bench/common/FreshProject.h"
#include "bench/common/Median.h"
#include "bench/common/RawTableCopy.h"
#include "tests/app/contract/CJZPackageBuilder.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <pugixml.hpp>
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

bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& name : QDir(from).entryList(QDir::Files))
    if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) return false;
  return true;
}

// Every document of the folder parsed as the yardstick's reader would.
bool ParseAll(const QString& folder) {
  bool ok = true;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    pugi::xml_document document;
    ok = document.load_file(QDir(folder).filePath(name).toUtf8().constData()) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.filePath(QStringLiteral("work"));
  QDir().mkpath(ProjectWorkDir);
  SetMessageBoxHook([](const QString& text, int) {
    std::fprintf(stderr, "bench_cjz: message: %s\n", text.toUtf8().constData());
    return 1;
  });

  const QString source = dir.filePath(QStringLiteral("source"));
  cjztest::Package package(source);
  cjztest::WriteSamplePackage(package, 20, 250, 40, 300);

  QStringList tables = CJZBillTables;
  tables << QStringLiteral("modCount");
  std::vector<double> ours, reading, yardstick;
  long long rows = 0;
  for (int run = 0; run < 3; ++run) {
    const QString folder = dir.filePath(QStringLiteral("read%1").arg(run));
    const QString parsed = dir.filePath(QStringLiteral("parsed%1").arg(run));
    if (!CopyFolder(source, folder) || !CopyFolder(source, parsed) || !FreshProject()) {
      std::fprintf(stderr, "bench_cjz: the package or the project could not be made (%s)\n", QV_STAGE_DIR);
      return 1;
    }
    dmData().ConJS.Execute(QStringLiteral("INSERT INTO ContractHT (GUIDA, Name, TaiType) VALUES ('HT-1', '合同', 1)"));
    TfmBaseForm form;
    TCJZBillData data;
    TCJZReader reader(data);
    reader.Owner = TCJZOwner{1, QStringLiteral("HT-1"), QString()};
    QElapsedTimer timer;
    timer.start();
    const bool read = reader.OpenFileCJZ(folder);
    reading.push_back(timer.nsecsElapsed() / 1e6);
    const bool saved = read && SaveImportedBill(form, data, reader.Owner, 1, reader.ModCount());
    ours.push_back(timer.nsecsElapsed() / 1e6);
    DisconnectProjectDB();
    if (!saved) {
      std::fprintf(stderr, "bench_cjz: the read or the save failed\n");
      return 1;
    }

    const std::vector<TableRows> written = ReadBackFile(ProjectDBFileName(), tables, rows);
    sqlite3* raw = OpenTemplateCopy(dir.filePath(QStringLiteral("raw%1.db").arg(run)));
    timer.restart();
    const bool baseline = ParseAll(parsed) && RawInsert(raw, written);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
    sqlite3_close(raw);
    if (!baseline) {
      std::fprintf(stderr, "bench_cjz: the yardstick failed\n");
      return 1;
    }
  }
  std::printf("rows written by the save: %lld\n", rows);
  std::printf("read and save: %.1f ms (read %.1f ms), parse and raw insert: %.1f ms\n", Median(ours), Median(reading),
              Median(yardstick));
  std::printf("ratio: cjz_read_and_save_vs_raw %.3f\n", Median(ours) / Median(yardstick));
  return 0;
}
