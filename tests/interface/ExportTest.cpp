// The conversion of an opened project into its package, in process: nodes the project marks as
// deleted, and the documents removed from the work folder whatever happens.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PackageFixture.h"
#include "interface/ArchiveCalls.h"
#include "interface/Boxes.h"
#include "interface/ProjectDocument.h"
#include "interface/ProjectOpen.h"
#include "platform/zip/Unpack.h"

namespace qvjsjk {
namespace {

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    SetArchiveLibraryFolder(QStringLiteral(QV_STAGE_DIR));
    SetBoxHook([](const QString&, const QString&, BoxIcon) {});
  }
  void TearDown() override {
    SetBoxHook({});
    SetArchiveLibraryFolder(QString());
  }
  bool Open(const qvjsjktest::PricingProjectBuilder& builder, TProjectRec& project) {
    const QString file = dir_.filePath(QStringLiteral("p.GCFX"));
    if (!builder.WritePacked(dir_.filePath(QStringLiteral("src")), file)) return false;
    project.FFileName = file;
    project.FWorkName = Work() + QStringLiteral("GC1/");
    QDir().mkpath(project.FWorkName);
    return OpenProject(project, Work());
  }
  QString Work() const { return dir_.filePath(QStringLiteral("work/")); }
  QStringList Members(const QString& target) const {
    return zip::ListEntries(target);
  }
  QStringList WorkFiles() const { return QDir(Work()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir dir_;
};

TEST_F(Export, DeletedNodesGetNoDocument) {
  TProjectRec project(QString(), false);
  ASSERT_TRUE(Open(qvjsjktest::PackageProject(), project));
  project.GetZxgcNode(6)->FDeleteState = 1;  // the second single project and its unit
  project.GetZxgcNode(4)->FDeleteState = 1;
  const QString target = dir_.filePath(QStringLiteral("out.CJZ"));
  ASSERT_TRUE(ExportProject(project, Work(), target));
  EXPECT_EQ(Members(target), (QStringList{"Project", "@_Zxgc7", "@_Zxgc9", "@_Zxgc8"}));
  EXPECT_TRUE(WorkFiles().isEmpty());
}

TEST_F(Export, AnOldTargetIsReplacedAndAFailedExportPacksNothing) {
  TProjectRec project(QString(), false);
  ASSERT_TRUE(Open(qvjsjktest::PackageProject(), project));
  const QString target = dir_.filePath(QStringLiteral("out.CJZ"));
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  ASSERT_TRUE(ExportProject(project, Work(), target));
  EXPECT_EQ(Members(target).size(), 6);

  // a unit whose claims grid is gone: no package, and the documents written are removed again
  QFile::remove(project.FWorkName + QStringLiteral("1/8/3006"));
  const QString second = dir_.filePath(QStringLiteral("second.CJZ"));
  EXPECT_FALSE(ExportProject(project, Work(), second));
  EXPECT_FALSE(QFileInfo::exists(second));
  EXPECT_TRUE(WorkFiles().isEmpty());
}

}  // namespace
}  // namespace qvjsjk
