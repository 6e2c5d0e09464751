// The pricing-project writer: node states, the Audit/Tree/SysData/Config members, grid members
// with the bill templates, the member list, the archive library calls and a written file read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "app/import/uGCFXProject.h"
#include "app/import/uGCFXWriter.h"
#include "app/tools/uProjectFolders.h"
#include "archive/qvnewupdate.h"
#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/NameTables.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/widgets/Dialogs.h"
#include "tests/support/FileBytes.h"

namespace {

using testsupport::FileBytes;

qint32 Int32At(const QByteArray& bytes, int pos) {
  return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData()) + pos);
}

TZxgcWriteNode MakeNode(int id, int parentId, int types, const QString& caption) {
  TZxgcWriteNode node;
  node.Node.Id = id;
  node.Node.ParentId = parentId;
  node.Node.Types = types;
  node.Node.Caption = caption;
  node.Node.SerialNumber = id;
  node.Node.ZxgcExists = true;
  node.Node.XmkName = QStringLiteral("清单库");
  node.Node.XmkIndex = QStringLiteral("0");
  node.Node.DekName = QStringLiteral("定额库");
  node.Node.DekIndex = QStringLiteral("1");
  return node;
}

// A bill-grid document of info kind 3 whose rows carry a code, a quantity and a unit price.
QString BillDocument(int gridId, int rows) {
  QString items;
  for (int i = 0; i < rows; ++i) {
    if (i) items += ',';
    items += QStringLiteral(R"({"RowStructType":2,"RowType":4,"RowNo":%1,"Level":1,"SID":%2,"ParentRow":-1,)"
                            R"("IsUserDefine":true,"OldBh":"O","DbName":"D","ZyName":"Z","CellInfo":[)"
                            R"({"FieldBh":3,"CellText":"01000%1","Notes":null},{"FieldBh":2001,"CellText":"12","Notes":"n"},)"
                            R"({"FieldBh":8,"CellText":"3.5","Notes":null},{"FieldBh":4,"CellText":"","Notes":""}]})")
                 .arg(i)
                 .arg(100 + i);
  }
  return QStringLiteral(R"({"GridId":"%1","Level":0,"FixedRows":2,"FixedCols":1,"InfoType":2,"Content":"头","RowInfo":[%2]})")
      .arg(gridId)
      .arg(items);
}

gcfx::GridFile ReadGrid(const QByteArray& bytes) {
  gcfx::GridFile grid;
  EXPECT_TRUE(gcfx::ReadGridFile(bytes, grid));
  return grid;
}

TEST(ZxgcState, WindowVariablesByKindAndOnlyInRangeSetsCount) {
  const struct {
    int types;
    int count;
  } cases[] = {{0, 57}, {1, 28}, {2, 50}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) {
    TZxgcState state(c.types);
    EXPECT_EQ(state.GetWinVarCount(), c.count) << c.types;
    EXPECT_EQ(state.GetSysVarCount(), 0);
    for (int index : {-1, c.count}) {
      state.SetWinVarByIndex(index, QStringLiteral("x"));
      EXPECT_EQ(state.GetWinVarByIndex(index), QString());
    }
    EXPECT_EQ(state.GetWinVarCount(), c.count);
    if (c.count == 0) continue;
    state.SetWinVarByIndex(c.count - 1, QStringLiteral("last"));
    EXPECT_EQ(state.GetWinVarByIndex(c.count - 1), QStringLiteral("last"));
  }
}

TEST(ZxgcState, NodeStatesCarryTheirLibrariesToolbarsAndTabLists) {
  TZxgcWriteNode unit = MakeNode(3, 2, 2, QStringLiteral("建筑"));
  const auto state = BuildNodeState(unit);
  ASSERT_EQ(state->GetWinVarCount(), 50);
  const QHash<QString, QString> expected = {
      {QStringLiteral("选中项目库名称"), QStringLiteral("清单库")}, {QStringLiteral("选中项目库索引"), QStringLiteral("0")},
      {QStringLiteral("选中定额库名称"), QStringLiteral("定额库")}, {QStringLiteral("选中定额库索引"), QStringLiteral("1")},
      {QStringLiteral("右边工具栏"), QStringLiteral("11111110111")}, {QStringLiteral("计价表操作器"), QStringLiteral("000000100100")}};
  int filled = 0;
  for (int i = 0; i < 50; ++i) {
    const QString name = gcfx::SysDataMemberNames(2).value(i);
    const QString value = state->GetWinVarByIndex(i);
    if (expected.contains(name)) {
      EXPECT_EQ(value, expected[name]) << name.toStdString();
    } else if (name == QStringLiteral("单位工程模块配置")) {
      EXPECT_TRUE(value.startsWith(QStringLiteral("11\x01GcszSheet\x01")));
    }
    else EXPECT_EQ(value, QString()) << name.toStdString();
    if (!value.isEmpty()) ++filled;
  }
  EXPECT_EQ(filled, 7);

  const auto single = BuildNodeState(MakeNode(2, 1, 1, QStringLiteral("一号楼")));
  const int tabs = gcfx::SysDataMemberIndex(1, QStringLiteral("单项工程模块配置"));
  const QChar e(1);
  const QString listS = QStringLiteral("3") + e + QStringLiteral("TabSheet4") + e + QStringLiteral("单项工程设置") + e +
                        QStringLiteral("1") + e + QStringLiteral("TabSheet5") + e + QStringLiteral("编制/清单说明") + e +
                        QStringLiteral("0") + e + QStringLiteral("TabSheet2") + e + QStringLiteral("单位工程建立/汇总") + e +
                        QStringLiteral("0") + e;
  EXPECT_EQ(single->GetWinVarByIndex(tabs), listS);
  // A name the single item's table lacks is dropped.
  EXPECT_EQ(gcfx::SysDataMemberIndex(1, QStringLiteral("计价表操作器")), -1);
}

class ProjectWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedAppDir_ = AppDir;
    AppDir = dir_.filePath(QStringLiteral("app")) + QChar('/');
    QDir().mkpath(AppDir);
    work_ = dir_.filePath(QStringLiteral("work"));
    writer_.SetFolder(work_);
  }
  void TearDown() override { AppDir = savedAppDir_; }
  QByteArray Member(const QString& path) const { return FileBytes(work_ + QChar('/') + path); }
  void StageArchiveLibrary(const QString& from = QStringLiteral("qvnewupdate.so")) {
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/") + from, AppDir + QStringLiteral("qvnewupdate.so"));
  }
  QList<TZxgcWriteNode> ThreeNodes() const {
    TZxgcWriteNode project = MakeNode(0, -1, 0, QStringLiteral("工程"));
    project.BillFileKind = 2;
    project.ProjectGridText = QByteArray("stored 1014\0bytes", 17);
    TZxgcWriteNode unit = MakeNode(2, 1, 2, QStringLiteral("建筑"));
    unit.GridDocuments = {QStringLiteral("{not json"), BillDocument(3003, 3)};
    return {project, MakeNode(1, 0, 1, QStringLiteral("一号楼")), unit};
  }

  QTemporaryDir dir_;
  QString work_;
  TGCFXProjectWriter writer_;

 private:
  QString savedAppDir_;
};

TEST_F(ProjectWriter, SysDataDirectoryPointsPastItselfAndConfigIsTheFixedRecord) {
  std::vector<std::unique_ptr<TZxgcState>> states;
  states.push_back(BuildNodeState(MakeNode(0, -1, 0, QStringLiteral("工程"))));
  states.push_back(BuildNodeState(MakeNode(2, 0, 2, QStringLiteral("建筑"))));
  ASSERT_TRUE(writer_.WriteSysDataMember(states, 0, true));
  const QByteArray sysData = Member(QStringLiteral("0/SysData"));
  EXPECT_EQ(Int32At(sysData, 10), 1);
  EXPECT_EQ(Int32At(sysData, 14), 2);
  EXPECT_EQ(Int32At(sysData, 18), 0);   // Id
  EXPECT_EQ(Int32At(sysData, 22), 0);   // Types
  EXPECT_EQ(Int32At(sysData, 26), 50);  // first data block
  const qint32 firstSize = Int32At(sysData, 30);
  EXPECT_EQ(Int32At(sysData, 34), 2);
  EXPECT_EQ(Int32At(sysData, 38), 2);
  EXPECT_EQ(Int32At(sysData, 42), 50 + firstSize);
  EXPECT_EQ(50 + firstSize + Int32At(sysData, 46), sysData.size());
  // The block: no system variables, then the 57 window variables.
  EXPECT_EQ(Int32At(sysData, 50), 0);
  EXPECT_EQ(Int32At(sysData, 54), 0);
  EXPECT_EQ(Int32At(sysData, 58), 0);
  EXPECT_EQ(Int32At(sysData, 62), 57);

  ASSERT_TRUE(writer_.WriteConfigMember(QStringLiteral("类型"), QString(), QStringLiteral("3.5"), QString(), 0, 0, -1, 0));
  gcfx::ByteWriter expected;
  expected.Text(QStringLiteral("Gcxx"));
  expected.Int32(4);
  expected.Text(QStringLiteral("类型"));
  for (qint32 v : {0, 0, -1, 0}) expected.Int32(v);
  expected.Text(QString());
  expected.Text(QString());
  expected.Double(3.5);
  expected.Text(QString());
  expected.Byte(0);
  EXPECT_EQ(Member(QStringLiteral("Config")), expected.Bytes());
  QFile::remove(work_ + QStringLiteral("/Config"));
  EXPECT_FALSE(writer_.WriteConfigMember(QStringLiteral("类型"), QString(), QStringLiteral("3.5a"), QString(), 0, 0, -1, 0));
  EXPECT_FALSE(QFile::exists(work_ + QStringLiteral("/Config")));
}

TEST_F(ProjectWriter, GridMembersWithoutDocumentAreTheDirectoryAndTheBillFieldMap) {
  const TZxgcWriteNode unit = MakeNode(2, 1, 2, QStringLiteral("建筑"));
  const QByteArray plain = BuildGridMember(3001, unit, GridTablesOf(3001, unit));
  ASSERT_EQ(plain.size(), 56);
  EXPECT_EQ(plain.mid(4, 8), QByteArray("GridFile"));
  EXPECT_EQ(Int32At(plain, 12), 2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Int32At(plain, 16 + 8 * i), 56);
    EXPECT_EQ(Int32At(plain, 20 + 8 * i), 0);
  }
  const QByteArray bill = BuildGridMember(3003, unit, GridTablesOf(3003, unit));
  const gcfx::GridFile grid = ReadGrid(bill);
  EXPECT_FALSE(grid.HasBaseInfo || grid.HasColumns || grid.HasHeader || grid.HasRows);
  ASSERT_EQ(grid.CellDefinitions.size(), 62);
  const struct {
    int position, fieldBh, style, column;
    QString name;
  } cases[] = {{0, -1, 2, -1, QStringLiteral("固定列")}, {1, 2, 2, 0, QStringLiteral("序号")},
               {7, 8, 1, 4, QStringLiteral("综合单价")}, {8, 9, 2, -1, QStringLiteral("费用计算模板")},
               {48, 2001, 0, 10, QStringLiteral("工程量")}, {59, 2012, 1, 15, QStringLiteral("机械合价")},
               {61, 2014, 2, -1, QStringLiteral("状态")}};
  for (const auto& c : cases) {
    const gcfx::GridCellDefinition& d = grid.CellDefinitions.at(c.position);
    EXPECT_EQ(d.Position, c.position);
    EXPECT_EQ(d.FieldIndex, c.fieldBh) << c.position;
    EXPECT_EQ(d.FieldStyle, c.style) << c.position;
    EXPECT_EQ(d.ColumnIndex, c.column) << c.position;
    EXPECT_EQ(d.Name, c.name);
    EXPECT_EQ(d.GroupIndex, 0);
  }
  // Absent sections before the field map point at where it starts.
  EXPECT_EQ(Int32At(bill, 16 + 8 * 3), 56);
  EXPECT_EQ(Int32At(bill, 16 + 8 * 4), 56 + Int32At(bill, 20 + 8 * 3));
}

TEST_F(ProjectWriter, BillGridsOfInfoKindThreeGetTemplatesAndThreeSummaryRows) {
  TZxgcWriteNode unit = MakeNode(2, 1, 2, QStringLiteral("建筑"));
  unit.GridDocuments = {BillDocument(3004, 3)};
  const gcfx::GridFile grid = ReadGrid(BuildGridMember(3004, unit, GridTablesOf(3004, unit)));
  EXPECT_EQ(grid.BaseInfo.RowCount, 6);
  EXPECT_EQ(grid.BaseInfo.ColCount, 17);
  EXPECT_EQ(grid.BaseInfo.InfoType, 2);
  EXPECT_EQ(grid.BaseInfo.Level, 3);
  EXPECT_EQ(grid.BaseInfo.Row, 3);
  EXPECT_EQ(grid.BaseInfo.Col, 2);
  ASSERT_EQ(grid.Columns.size(), 17);
  EXPECT_EQ(grid.Columns[4].FieldIndex, 2001);
  EXPECT_EQ(grid.Columns[4].ColumnIndex, 48);
  EXPECT_DOUBLE_EQ(grid.Columns[3].Width, 52.3875);
  EXPECT_EQ(grid.Columns[6].Caption, QStringLiteral("单价"));
  EXPECT_EQ(grid.HeaderRows, 2);
  ASSERT_EQ(grid.Header.size(), 34);
  EXPECT_EQ(grid.Header[14].CellText, QStringLiteral("综合费"));
  EXPECT_EQ(grid.Header[17 + 7].CellText, QStringLiteral("合价"));
  EXPECT_EQ(grid.Header[17 + 7].SpanX, -1);
  ASSERT_EQ(grid.Rows.size(), 6);
  const gcfx::GridRow& first = grid.Rows[0];
  EXPECT_EQ(first.RowNo, 2);
  EXPECT_EQ(first.CurIndex, 100);
  EXPECT_EQ(first.IsUserDefine, 1);
  EXPECT_EQ(first.CellHeight, 20);
  EXPECT_NEAR(first.Height, 20 * 25.4 / 96, 1e-12);
  ASSERT_EQ(first.Cells.size(), 62);
  // By kind: code text, quantity, number; an empty pair is a single mark whatever its kind.
  EXPECT_EQ(first.Cells[2].Kind, gcfx::kCellText);
  EXPECT_EQ(first.Cells[2].Text, QStringLiteral("010000"));
  EXPECT_EQ(first.Cells[48].Kind, gcfx::kCellQuantity);
  EXPECT_EQ(first.Cells[48].Decimal, 2);
  EXPECT_EQ(first.Cells[48].Notes, QStringLiteral("n"));
  EXPECT_EQ(first.Cells[7].Kind, gcfx::kCellNumber);
  EXPECT_EQ(first.Cells[7].Decimal, -1);
  EXPECT_TRUE(first.Cells[3].Empty);
  EXPECT_TRUE(first.Cells[0].Empty);
  const gcfx::GridRow& total = grid.Rows[5];
  EXPECT_EQ(total.RowType, 13);
  EXPECT_EQ(total.RowNo, 2 + 5);
  EXPECT_EQ(total.Cells[3].Text, QStringLiteral("合计"));
  EXPECT_EQ(grid.Rows[3].RowType, 9);
  EXPECT_TRUE(grid.Rows[3].Cells[3].Empty);
}

TEST_F(ProjectWriter, PlainGridRowsAndTheProjectGrids) {
  TZxgcWriteNode project = MakeNode(0, -1, 0, QStringLiteral("工程"));
  project.BillFileKind = 2;
  project.GridDocuments = {
      QStringLiteral(R"({"GridId":1001,"FixedRows":1,"FixedCols":0,"InfoType":0,"RowInfo":[{"RowStructType":5,"RowNo":0}]})"),
      QStringLiteral(R"({"GridId":1003,"FixedRows":2,"FixedCols":1,"InfoType":0,"RowInfo":[{"RowStructType":0,"RowNo":1,)"
                     R"("CellInfo":[{"FieldBh":0,"CellText":"a"},{"FieldBh":2,"CellText":"b"},{"FieldBh":6,"CellText":"g"}]}]})")};
  const QByteArray plain = BuildGridMember(1001, project, GridTablesOf(1001, project));
  // A row of an unknown structure is its number, height and -1 alone.
  EXPECT_EQ(Int32At(plain, 20 + 8 * 4), 4 + 16);
  const qint32 rows = Int32At(plain, 16 + 8 * 4);
  EXPECT_EQ(Int32At(plain, rows), 1);
  EXPECT_EQ(Int32At(plain, rows + 4), 1);
  EXPECT_EQ(Int32At(plain, rows + 16), -1);

  const gcfx::GridFile grid = ReadGrid(BuildGridMember(1003, project, GridTablesOf(1003, project)));
  ASSERT_EQ(grid.Columns.size(), 3);
  EXPECT_EQ(grid.Columns[0].Caption, QStringLiteral("模板名称"));
  EXPECT_EQ(grid.Columns[2].FieldIndex, 7);
  ASSERT_EQ(grid.Rows.size(), 1);
  ASSERT_EQ(grid.Rows[0].Cells.size(), 7);
  EXPECT_EQ(grid.Rows[0].RowNo, 3);
  for (int i : {0, 2, 6}) EXPECT_EQ(grid.Rows[0].Cells[i].Kind, gcfx::kCellText) << i;
  EXPECT_EQ(grid.Rows[0].Cells[6].Text, QStringLiteral("g"));
  EXPECT_TRUE(grid.Rows[0].Cells[1].Empty);

  const TGridTables tables = GridTablesOf(1003, project);
  EXPECT_EQ(GridCellKind(tables, 2), 4);
  EXPECT_EQ(GridCellKind(tables, 5), 2);   // beyond the kinds
  EXPECT_EQ(GridCellKind(tables, 99), 2);  // not a position

  EXPECT_EQ(BuildGridMember(1014, project, GridTablesOf(1014, project)).size(), 56);  // no stored text
  project.ProjectGridText = QByteArray("\x01\x00raw", 5);
  EXPECT_EQ(BuildGridMember(1014, project, GridTablesOf(1014, project)), project.ProjectGridText);
}

TEST_F(ProjectWriter, MemberListCountsNodesWhoseFoldersExist) {
  const QList<TZxgcWriteNode> nodes = ThreeNodes();
  for (const TZxgcWriteNode& node : nodes) QDir().mkpath(work_ + QStringLiteral("/0/") + QString::number(node.Node.Id));
  QStringList paths;
  ASSERT_TRUE(ProjectFileMemberList(work_, 0, nodes, paths));
  EXPECT_EQ(paths.size(), 4 + 15 + 5 + 14);
  const QDir work(work_);
  EXPECT_EQ(paths.mid(0, 4), (QStringList{work.filePath(QStringLiteral("Config")), work.filePath(QStringLiteral("Audit")),
                                          work.filePath(QStringLiteral("0/Tree")), work.filePath(QStringLiteral("0/SysData"))}));
  EXPECT_TRUE(paths.contains(work.filePath(QStringLiteral("0/0/1016"))));
  EXPECT_TRUE(paths.contains(work.filePath(QStringLiteral("0/2/3014"))));
  QDir(work_ + QStringLiteral("/0/1")).removeRecursively();
  ASSERT_TRUE(ProjectFileMemberList(work_, 0, nodes, paths));
  EXPECT_EQ(paths.size(), 4 + 15 + 14);
  EXPECT_FALSE(paths.contains(work.filePath(QStringLiteral("0/1/2001"))));
}

TEST_F(ProjectWriter, ArchiveLibraryFailuresEachHaveTheirMessage) {
  const struct {
    QString staged;  // what lies in the program folder as qvnewupdate.so
    QString message;
  } cases[] = {
      {QString(), QStringLiteral("未找到动态链接库\"qvnewupdate.so\"。")},
      {QStringLiteral("junk"), QStringLiteral("加载动态链接库\"qvnewupdate.so\"失败。")},
      {QStringLiteral("QvjsJK.so"), QString::fromUtf8(kZipFailedText)},
  };
  for (const auto& c : cases) {
    QFile::remove(AppDir + QStringLiteral("qvnewupdate.so"));
    if (c.staged == QStringLiteral("junk")) {
      QFile junk(AppDir + QStringLiteral("qvnewupdate.so"));
      ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
      junk.write("not a library");
    } else if (!c.staged.isEmpty()) {
      StageArchiveLibrary(c.staged);
    }
    QString message = QStringLiteral("old");
    EXPECT_EQ(writer_.ZipProjectMembers(ThreeNodes(), dir_.filePath(QStringLiteral("t.GCFX")), work_, message, 0), -1);
    EXPECT_EQ(message, c.message) << c.staged.toStdString();
  }
  EXPECT_TRUE(QString::fromUtf8(kZipFailedText).startsWith(QStringLiteral("压缩文件失败。\r\n①")));
}

TEST_F(ProjectWriter, ADeclinedOverwriteKeepsTheOldFile) {
  StageArchiveLibrary();
  const QString target = dir_.filePath(QStringLiteral("JsQDToYs.gcfx"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::No));
  EXPECT_FALSE(writer_.WriteProjectFile(QStringLiteral("QD"), QStringLiteral("T"), ThreeNodes(), target, work_,
                                        QStringLiteral("3.5")));
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("文件已经存在，是否覆盖？"));
  EXPECT_EQ(hook.Requests()[0].icon, QMessageBox::Information);
  EXPECT_EQ(FileBytes(target), QByteArray("old"));
  EXPECT_FALSE(QDir(work_).exists());
}

TEST_F(ProjectWriter, AWrittenFileReadsBackThroughTheReader) {
  StageArchiveLibrary();
  const QString target = dir_.filePath(QStringLiteral("JsQDToYs.gcfx"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Yes));
  ASSERT_TRUE(writer_.WriteProjectFile(QStringLiteral("QD"), QStringLiteral("类型"), ThreeNodes(), target, work_,
                                       QStringLiteral("3.5")));
  EXPECT_EQ(writer_.ProgramKind(), QStringLiteral("QD"));

  const QString unpacked = dir_.filePath(QStringLiteral("unpacked"));
  QDir().mkpath(unpacked);
  auto library = sys::DynamicLibrary::Load(AppDir + QStringLiteral("qvnewupdate.so"));
  ASSERT_TRUE(library.Ok());
  auto unzip = library.Value().Bind<decltype(&::UnzipQvgcFile_2014)>("UnzipQvgcFile_2014");
  ASSERT_TRUE(unzip.Ok());
  const QString folder = unpacked + QChar('/');
  ASSERT_EQ(unzip.Value()(reinterpret_cast<const char16_t*>(target.utf16()),
                          reinterpret_cast<const char16_t*>(folder.utf16()), u"", nullptr, -1, nullptr, 0, 0, 1, 0, 1),
            0);

  const gcfx::Config config = gcfx::ReadConfig(FileBytes(unpacked + QStringLiteral("/Config")));
  EXPECT_EQ(config.ProjectType, QStringLiteral("类型"));
  EXPECT_DOUBLE_EQ(config.FileVersion, 3.5);
  TGCFXProject project;
  project.SetUnpackFolder(folder);
  ASSERT_TRUE(project.LoadAudit());
  ASSERT_TRUE(project.LoadGcTree(true));
  ASSERT_TRUE(project.LoadSysData(true));
  ASSERT_EQ(project.NodeIds().size(), 3);
  const TZxgcNode* unit = project.Node(2);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Caption, QStringLiteral("建筑"));
  EXPECT_EQ(unit->XmkName, QStringLiteral("清单库"));
  EXPECT_EQ(unit->DekName, QStringLiteral("定额库"));
  EXPECT_EQ(FileBytes(unpacked + QStringLiteral("/0/0/1014")), QByteArray("stored 1014\0bytes", 17));
  const gcfx::GridFile grid = ReadGrid(FileBytes(unpacked + QStringLiteral("/0/2/3003")));
  ASSERT_EQ(grid.Rows.size(), 6);
  EXPECT_EQ(grid.Rows[1].Cells[2].Text, QStringLiteral("010001"));
  EXPECT_EQ(grid.Rows[1].Cells[48].Text, QStringLiteral("12"));
}

}  // namespace
