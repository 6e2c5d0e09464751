// Converting a pricing project into a cost-data package through QvjsJK.so, loaded by path as the
// main program loads it: the import benchmark's project (one unit project whose bill grid holds
// 20,000 rows: 4,000 bill items, 6,000 quotas, 9,900 distinct resources) with the project's,
// single project's and unit's other grids present and empty. Yardstick in the same run, from the
// same packed file to a package: the archive unpacked, every grid member read with platform/gcfx,
// one element per bill, quota and resource row written by pugixml with as many attributes as the
// package's element of that row has (11, 12 and 5), the document packed with libzip.
// Prints "ratio: convert_gcfx_to_cjz_20000_rows_vs_direct_xml <ours / yardstick>" (medians of three).
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <pugixml.hpp>

#include "bench/common/Median.h"
#include "bench/import/LargePricingProject.h"
#include "interface/QvjsJK.h"
#include "platform/gcfx/GridFile.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "tests/interface/StagedLibrary.h"

namespace {

using qvjsjktest::NoMax;
using qvjsjktest::NoStep;
using qvjsjktest::SqliteLibrary;
using qvjsjktest::StagedLibrary;
using qvjsjktest::Wide;

// The large project with every grid file the conversion reads.
import_test::PricingProjectBuilder ConvertibleProject() {
  import_test::PricingProjectBuilder b = bench_import::LargeProject();
  b.Config.SsgcId = -1;
  b.Config.SjgcId = b.AuditVerson;
  for (int kind : {0, 1, 2, 4, 5, 9, 14}) b.Node(1).Grids[kind] = import_test::PlainGrid({});
  b.Node(2).Grids[15] = import_test::PlainGrid({});
  import_test::NodeSpec& unit = b.Node(3);
  unit.Grids[25] = bench_import::BillGrid({3, 4}, {});
  unit.Grids[29] = import_test::PlainGrid({});
  return b;
}

int AttributesOf(int rowType) { return rowType == 4 ? 11 : rowType == 3 ? 12 : 5; }

const char* ElementOf(int rowType) { return rowType == 4 ? "清单项目" : rowType == 3 ? "定额子目" : "工料机含量"; }

bool DirectPackage(const QString& archive, const QString& folder, const QString& target) {
  if (!zip::Unpack(archive, folder)) return false;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("单位工程");
  static const char* const names[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"};
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    bool number = false;
    QFileInfo(path).fileName().toInt(&number);
    if (!number) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    gcfx::GridFile grid;
    if (!gcfx::ReadGridFile(file.readAll(), grid, true)) return false;
    for (const gcfx::GridRow& row : grid.Rows) {
      if (row.RowType != 4 && row.RowType != 3 && row.RowType != 0) continue;
      if (grid.BaseInfo.InfoType != 2) continue;
      pugi::xml_node element = root.append_child(ElementOf(row.RowType));
      for (int i = 0; i < AttributesOf(row.RowType); ++i)
        element.append_attribute(names[i]) = row.Cells.value(i % std::max<qsizetype>(1, row.Cells.size())).Text.toUtf8().constData();
    }
  }
  const QString member = QDir(folder).filePath(QStringLiteral("@_Zxgc3"));
  if (!document.save_file(QFile::encodeName(member).constData())) return false;
  zip::PackEntry entry;
  entry.Name = QStringLiteral("@_Zxgc3");
  entry.SourcePath = member;
  zip::Pack(target, {entry});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString archive = dir.filePath(QStringLiteral("project.GCFX"));
  if (!ConvertibleProject().WritePacked(dir.filePath(QStringLiteral("source")), archive)) {
    std::fprintf(stderr, "bench_qvjsjk: the pricing project could not be written\n");
    return 1;
  }
  std::printf("pricing project: %.1f MB packed\n", QFileInfo(archive).size() / 1048576.0);

  auto loaded = sys::DynamicLibrary::Load(StagedLibrary());
  if (!loaded.Ok()) {
    std::fprintf(stderr, "bench_qvjsjk: %s\n", loaded.Error().toUtf8().constData());
    return 1;
  }
  sys::DynamicLibrary library = std::move(loaded).Value();
  const auto convert = library.Bind<decltype(&::qvqdgc)>("qvqdgc").Value();

  std::vector<double> ours, yardstick;
  for (int run = 0; run < 3; ++run) {
    const QString target = dir.filePath(QStringLiteral("out%1.CJZ").arg(run));
    QElapsedTimer timer;
    timer.start();
    const bool converted =
        convert(Wide(QStringLiteral("QD")), Wide(target), Wide(archive), Wide(SqliteLibrary()), &NoStep, &NoMax, 0) != 0;
    ours.push_back(timer.nsecsElapsed() / 1e6);
    if (!converted) {
      std::fprintf(stderr, "bench_qvjsjk: the conversion failed\n");
      return 1;
    }
    if (run == 0) std::printf("package: %.1f MB\n", QFileInfo(target).size() / 1048576.0);

    timer.restart();
    const bool direct = DirectPackage(archive, dir.filePath(QStringLiteral("direct%1").arg(run)),
                                      dir.filePath(QStringLiteral("direct%1.CJZ").arg(run)));
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
    if (!direct) {
      std::fprintf(stderr, "bench_qvjsjk: the direct package failed\n");
      return 1;
    }
  }
  library.Free();
  std::printf("conversion: %.1f ms, direct: %.1f ms\n", Median(ours), Median(yardstick));
  std::printf("ratio: convert_gcfx_to_cjz_20000_rows_vs_direct_xml %.3f\n", Median(ours) / Median(yardstick));
  return 0;
}
