#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/import/uGCFXProject.h"
#include "platform/gcfx/Members.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

gcfx::SysDataRecord Entry(int id, int kind, const QStringList& values, const QStringList& texts, int firstText = 0) {
  gcfx::SysDataRecord entry;
  entry.NodeId = id;
  entry.Kind = kind;
  entry.FirstValue = 1;
  entry.Values = values;
  entry.FirstText = firstText;
  entry.Texts = texts;
  return entry;
}

// A project of file id 5 (not 0) in audit folder 2, one single item and three unit projects, one
// of them without its parent.
class PricingProjectTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path() + QLatin1Char('/');
    gcfx::AuditMember audit;
    audit.Records = {{0, QStringLiteral("a"), 0}, {1, QStringLiteral("b"), 0}, {2, QStringLiteral("c"), 0}};
    WriteFile(root_ + QStringLiteral("Audit"), gcfx::WriteAudit(audit));
    gcfx::TreeMember tree;
    tree.Nodes = {{5, -1, QStringLiteral("工程"), 0, 0, 1},
                  {7, 5, QStringLiteral("一号楼"), 1, 1, 1},
                  {9, 7, QStringLiteral("建筑"), 5, 2, 1},
                  {8, 7, QStringLiteral("安装"), 2, 2, 1},
                  {11, 40, QStringLiteral("无主"), 1, 2, 0}};
    WriteFile(root_ + QStringLiteral("2/Tree"), gcfx::WriteTree(tree));
    QStringList singleValues(10, QStringLiteral("7"));
    singleValues[4] = QStringLiteral("0");  // value 5: the sum of the units
    singleValues[5] = QStringLiteral("12.5");
    QStringList projectValues(10, QStringLiteral("1"));
    projectValues[4] = QStringLiteral("&");
    QStringList unitTexts(9);
    unitTexts[8] = QStringLiteral("安装工程");
    gcfx::SysDataMember sysData;
    sysData.Entries = {Entry(5, 0, projectValues, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("清单库")}, 13),
                       Entry(7, 1, singleValues, {}),
                       Entry(9, 2, QStringList{QString(), QString(), QString(), QString(), QStringLiteral("100")}, unitTexts),
                       Entry(8, 2, QStringList{QString(), QString(), QString(), QString(), QStringLiteral("20.5")}, {}),
                       Entry(99, 2, {QStringLiteral("5")}, {})};
    WriteFile(root_ + QStringLiteral("2/SysData"), gcfx::WriteSysData(sysData));
  }

  bool Load(TGCFXProject& project) {
    project.SetUnpackFolder(root_);
    return project.LoadAudit() && project.LoadGcTree(true) && project.LoadSysData(true);
  }

  QTemporaryDir dir_;
  QString root_;
};

TEST_F(PricingProjectTree, NodesGetKeysPathsAndTheirSystemData) {
  TGCFXProject project;
  ASSERT_TRUE(Load(project));
  EXPECT_EQ(project.CurrentAudit().AuditVerson, 2);
  EXPECT_EQ(project.AuditFolder(), root_ + QStringLiteral("2/"));
  const TZxgcNode* top = project.Node(5);
  const TZxgcNode* single = project.Node(7);
  const TZxgcNode* building = project.Node(9);
  const TZxgcNode* install = project.Node(8);
  const TZxgcNode* orphan = project.Node(11);
  ASSERT_TRUE(top && single && building && install && orphan);
  EXPECT_EQ(top->DataID, QStringLiteral("00000001"));
  EXPECT_EQ(top->Parent, QStringLiteral("0"));
  EXPECT_EQ(single->DataID, QStringLiteral("0000000100000001"));
  EXPECT_EQ(single->GUIDB, top->GUIDA);
  // DataIDs follow the file order; the processing order follows the serial numbers.
  EXPECT_EQ(building->DataID, QStringLiteral("000000010000000100000001"));
  EXPECT_EQ(install->DataID, QStringLiteral("000000010000000100000002"));
  EXPECT_EQ(install->Parent, single->DataID);
  EXPECT_EQ(install->DataIDLevel, 2);
  EXPECT_EQ(install->JDPath, QStringLiteral("一号楼\\安装"));
  EXPECT_EQ(install->Leve, 3);
  EXPECT_EQ(install->AutoID, 8);
  EXPECT_EQ(install->PID, 7);
  EXPECT_EQ(install->NodeFolder, root_ + QStringLiteral("2/8/"));
  EXPECT_TRUE(orphan->DataID.isEmpty());
  EXPECT_EQ(project.UnitProjectCount(), 2);
  EXPECT_EQ(project.SingleItemCount(), 1);
  EXPECT_EQ(project.NodeIds(), (QStringList{QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8"),
                                            QStringLiteral("9"), QStringLiteral("11")}));
  EXPECT_LT(top->TouchID, single->TouchID);

  EXPECT_EQ(top->XmkIndex, QStringLiteral("0"));
  EXPECT_EQ(top->XmkName, QStringLiteral("清单库"));
  EXPECT_EQ(building->Profession, QStringLiteral("通用安装工程"));
  EXPECT_TRUE(install->Profession.isEmpty());
  EXPECT_TRUE(single->RollUp[5]);
  EXPECT_FALSE(single->RollUp[6]);
  EXPECT_TRUE(top->RollUp[5]);
  EXPECT_FALSE(building->RollUp[5]);
  EXPECT_EQ(top->Values[140], QStringLiteral("&"));
}

TEST_F(PricingProjectTree, ValuesRollUpOnlyWhereTheFlagAsks) {
  TGCFXProject project;
  ASSERT_TRUE(Load(project));
  project.RollUpLevel(3);
  EXPECT_EQ(project.Node(7)->Values[5], QStringLiteral("120.5"));
  EXPECT_EQ(project.Node(7)->Values[6], QStringLiteral("12.5"));
  project.RollUpTree(*project.ProjectNode());
  EXPECT_EQ(project.Node(5)->Values[5], QStringLiteral("120.5"));
  EXPECT_EQ(project.Node(5)->Values[6], QStringLiteral("1"));
}

TEST_F(PricingProjectTree, MissingOrDamagedMembersFailTheRead) {
  for (const char* member : {"Audit", "2/Tree", "2/SysData"}) {
    SCOPED_TRACE(member);
    SetUp();
    ASSERT_TRUE(QFile::remove(root_ + QString::fromLatin1(member)));
    // A copy in the working folder must not stand in for the audit's own.
    WriteFile(root_ + QStringLiteral("Tree"), QByteArray());
    TGCFXProject project;
    EXPECT_FALSE(Load(project));
  }
  SetUp();
  QFile tree(root_ + QStringLiteral("2/Tree"));
  ASSERT_TRUE(tree.open(QIODevice::ReadWrite));
  tree.resize(tree.size() - 1);
  tree.close();
  TGCFXProject project;
  EXPECT_FALSE(Load(project));
}

TEST(PricingProjectReader, FileFolderIsSetOnce) {
  TGCFXProject project;
  project.SetFileName(QStringLiteral("D:\\a\\b.GCFX"));
  EXPECT_EQ(project.FileFolder(), QStringLiteral("D:\\a\\"));
  project.SetFileName(QStringLiteral("/x/y/c.GCFX"));
  EXPECT_EQ(project.FileName(), QStringLiteral("/x/y/c.GCFX"));
  EXPECT_EQ(project.FileFolder(), QStringLiteral("D:\\a\\"));
}

}  // namespace
