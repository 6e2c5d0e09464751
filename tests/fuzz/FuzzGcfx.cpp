// Members of pricing-project files (Config, Audit, Tree, SysData and grid files), each reader run
// on the same bytes. A damaged member is a gcfx::StreamError; whatever a reader takes, writing it
// and reading that again gives the same bytes, so a file read is never half understood.
#include <QFile>
#include <stdexcept>

#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/Stream.h"
#include "tests/fuzz/FuzzSupport.h"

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

}  // namespace

int FuzzGcfx(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  ReadWriteRead(bytes, gcfx::ReadConfig, gcfx::WriteConfig);
  ReadWriteRead(bytes, gcfx::ReadAudit, gcfx::WriteAudit);
  ReadWriteRead(bytes, gcfx::ReadTree, gcfx::WriteTree);
  ReadWriteRead(bytes, gcfx::ReadSysData, gcfx::WriteSysData);
  ReadWriteRead(bytes, ReadGrid, gcfx::WriteGridFile);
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
}

}  // namespace fuzz
