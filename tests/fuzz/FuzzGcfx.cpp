// Members of pricing-project files (Config, Audit, Tree, SysData and grid files), each reader run
// on the same bytes. A damaged member is a gcfx::StreamError; whatever a reader takes, writing it
// and reading that again gives the same bytes, so a file read is never half understood. An input
// that is a zip archive is also a whole pricing file: unpacked and imported by the main program
// into a contract of a scratch project, where an import that is refused changes no row and no
// import leaves a transaction open or shows more than one message.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "app/import/uGCFXProject.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/Stream.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzWidgets.h"

namespace fuzz {

namespace {

template <typename Read, typename Write>
void ReadWriteRead(const QByteArray& bytes, Read read, Write write) {
  try {
    const QByteArray once = write(read(bytes));
    Require(write(read(once)) == once, "a member written from what was read reads back the same");
  } catch (const gcfx::StreamError&) {
  }
}

gcfx::GridFile ReadGrid(const QByteArray& bytes) {
  gcfx::GridFile grid;
  gcfx::ReadGridFile(bytes, grid);
  return grid;
}

// The number of rows of every table the import writes.
QList<qint64> ImportedRows() {
  static const QStringList tables = [] {
    QStringList names;
    db::Query query(&dmData().ConJS);
    query.SetSQL(QStringLiteral("Select name From sqlite_master Where type = 'table' And (name Like 'CJZ%' Or "
                                "name Like 'GCFX%' Or name = 'modCount') Order By name"));
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) names << query.Fields(0).AsString();
    return names;
  }();
  QList<qint64> counts;
  for (const QString& table : tables)
    counts << dmData().ConJS.ScalarValue(QStringLiteral("Select count(*) From \"%1\"").arg(table)).toLongLong();
  return counts;
}

void ImportWholeFile(const QByteArray& bytes) {
  EnsureWidgetsApplication();  // the import shows its progress window
  OpenScratchProject(QStringLiteral("gcfx"));
  const QString archive = WriteScratchFile(QStringLiteral("input.GCFX"), bytes);
  const QString folder = ScratchFolder() + QStringLiteral("/gcfx-unpacked");
  QDir(folder).removeRecursively();
  // an archive the unpacking refuses is no pricing file the import gets to see
  try {
    if (!zip::Unpack(archive, folder)) return;
  } catch (const zip::ZipError&) {
    return;
  }
  const QList<qint64> before = ImportedRows();
  int boxes = 0;
  const TMessageBoxHook quiet = SetMessageBoxHook([&boxes](const QString&, int) {
    ++boxes;
    return 3;
  });
  double total = -1;
  const bool imported = OpenGCFXFile(folder, QStringLiteral("{HT-FUZZ}"), 1, true, total);
  SetMessageBoxHook(quiet);
  Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "an import leaves no transaction open");
  Require(boxes <= 1, "an import tells the user one thing at most");
  if (!imported) {
    Require(total == 0, "a refused import has no total");
    Require(ImportedRows() == before, "a refused import changes no row");
  }
  QDir(folder).removeRecursively();
  TrimLog();
}

}  // namespace

int FuzzGcfx(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  ReadWriteRead(bytes, gcfx::ReadConfig, gcfx::WriteConfig);
  ReadWriteRead(bytes, gcfx::ReadAudit, gcfx::WriteAudit);
  ReadWriteRead(bytes, gcfx::ReadTree, gcfx::WriteTree);
  ReadWriteRead(bytes, gcfx::ReadSysData, gcfx::WriteSysData);
  ReadWriteRead(bytes, ReadGrid, gcfx::WriteGridFile);
  if (bytes.startsWith(QByteArrayLiteral("PK\x03\x04"))) ImportWholeFile(bytes);
  return 0;
}

void SeedGcfx(const QString& folder) {
  gcfx::Config config;
  config.Kind = QStringLiteral("Gcxx");
  config.ProjectType = QStringLiteral("清单计价");
  config.FileVersion = 3.01;
  WriteSeed(folder, QStringLiteral("config"), gcfx::WriteConfig(config));

  gcfx::AuditMember audit;
  audit.Records = {{0, QStringLiteral("送审"), 45000.25}, {1, QString(), 0}};
  WriteSeed(folder, QStringLiteral("audit"), gcfx::WriteAudit(audit));

  gcfx::TreeMember tree;
  tree.Nodes = {{0, -1, QStringLiteral("工程"), 0, 0, 1}, {1, 0, QStringLiteral("单项"), 0, 1, 1},
                {2, 1, QStringLiteral("单位"), 0, 2, 1}};
  WriteSeed(folder, QStringLiteral("tree"), gcfx::WriteTree(tree));

  gcfx::SysDataMember sysData;
  for (const auto& [id, kind] : {std::pair{0, 0}, {1, 1}, {2, 2}}) {
    gcfx::SysDataRecord entry;
    entry.NodeId = id;
    entry.Kind = kind;
    entry.FirstValue = 1;
    entry.Values = {QStringLiteral("100"), QStringLiteral("&"), QStringLiteral("20.5")};
    entry.Texts = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2013规范工程量清单项目")};
    sysData.Entries << entry;
  }
  WriteSeed(folder, QStringLiteral("sysdata"), gcfx::WriteSysData(sysData));

  gcfx::GridFile grid;
  grid.BaseInfo.InfoType = 2;
  grid.BaseInfo.Content = QStringLiteral("分部分项工程量清单");
  gcfx::GridColumn column;
  column.Caption = QStringLiteral("项目编码");
  column.Width = 25;
  gcfx::GridColumn nullColumn;
  nullColumn.ColIndex = 2;
  nullColumn.IsNull = 1;
  grid.Columns = {column, nullColumn};
  grid.HeaderRows = 1;
  grid.HeaderCols = 2;
  grid.Header = {{QStringLiteral("编号"), 1, 0, 0, 1, 1}, {QStringLiteral("名称"), 1, 0, 1, 1, 1}};
  grid.CellDefinitions = {{0, 2, 3, 0, 1, QStringLiteral("编号"), QString()}, {-1, 0, 0, 0, -1, QString(), QString()}};
  for (int i = 0; i < 4; ++i) {
    gcfx::GridRow row;
    row.StructType = i % 4 - 1;
    row.RowType = quint8(i + 2);
    row.Content = QStringLiteral("行");
    row.Cells.resize(3);
    row.Cells[0].Text = QStringLiteral("010101001");
    row.Cells[1].Kind = gcfx::kCellQuantity;
    row.Cells[1].Value = 12.5;
    row.Cells[1].Formula = QStringLiteral("10+2.5");
    row.Cells[1].Notes = QStringLiteral("注");
    row.Cells[2].Empty = 1;
    grid.Rows << row;
  }
  WriteSeed(folder, QStringLiteral("grid"), gcfx::WriteGridFile(grid));
  grid.FileVersion = 1;
  WriteSeed(folder, QStringLiteral("grid-v1"), gcfx::WriteGridFile(grid));

  QTemporaryDir dir;
  const QString project = dir.filePath(QStringLiteral("p.GCFX"));
  Require(import_test::SmallProject().WritePacked(dir.filePath(QStringLiteral("p")), project), "a pricing file is written");
  QFile packed(project);
  Require(packed.open(QIODevice::ReadOnly), "the pricing file can be read");
  WriteSeed(folder, QStringLiteral("project"), packed.readAll());
}

}  // namespace fuzz
