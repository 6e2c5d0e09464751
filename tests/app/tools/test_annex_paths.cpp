/*
 * Checks how stored annex paths become disk paths that cannot leave the annex folder, how project
 * paths are completed, and how the target of a new annex file is prepared. Stored text may use
 * backslashes or slashes; results are disk paths with slashes. Refusal takes different forms: the
 * functions that build an annex path throw AnnexPathError, CheckProjectPath returns false, and
 * PrepareAnnexFileInfo returns an empty text. The annex tests work in a temporary folder with an
 * outside folder that holds keep.txt, the target of the attempts to get out.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uProjectFolders.h"
#include "tests/app/tools/AnnexTestUtil.h"

namespace {

using annextest::AnnexFolderScope;
using annextest::FileBytes;
using annextest::WriteFileBytes;

TEST(AnnexPaths, SingleNames) {
  // Dots are refused only when they make up the whole name, so "..a" and "a.." pass. The colon in
  // "C：" is the full-width character, an ordinary letter to the file system.
  for (const char* name : {"a.txt", "合同.GCFX", "a b", "..a", "a..", "C："})
    EXPECT_TRUE(IsSingleAnnexName(QString::fromUtf8(name))) << name;
  // Linux would allow a backslash in a name, but stored paths use it as a separator, so it counts
  // as one here.
  for (const char* name : {"", "  ", ".", "..", "a/b", "a\\b", "/etc/x", "..\\..\\x", "../x", "x/"})
    EXPECT_FALSE(IsSingleAnnexName(QString::fromUtf8(name))) << name;
  // System calls end a name at the zero character: "a", zero, "b" would reach the disk as "a".
  EXPECT_FALSE(IsSingleAnnexName(QString("a") + QChar(0) + "b"));
}

TEST(AnnexPaths, StoredRelativePathsStayInsideTheAnnexFolder) {
  AnnexFolderScope annex;
  EXPECT_EQ(AnnexDiskPath(QStringLiteral("台账管理\\用户文件夹\\a.txt")), annex.Path("台账管理/用户文件夹/a.txt"));
  // Doubled separators count as one and a closing one is dropped.
  EXPECT_EQ(AnnexDiskPath(QStringLiteral("台账管理\\\\用户文件夹\\")), annex.Path("台账管理/用户文件夹"));
  // An empty stored path is the annex folder itself, while AnnexChildPath below refuses an empty
  // name.
  EXPECT_EQ(AnnexDiskPath(QString()), annex.Root());
  // A leading separator joins as stored text does: the path stays below the annex folder.
  EXPECT_EQ(AnnexDiskPath(QStringLiteral("/etc/x")), annex.Path("etc/x"));
  EXPECT_EQ(AnnexDiskPath(QStringLiteral("b"), annex.Path("a")), annex.Path("a/b"));
  // "a/../../x" goes down one level and up two, so it ends above the annex folder and is refused
  // although it begins inside.
  for (const char* bad : {"..\\..\\x", "../x", "a/../../x", "台账管理\\..\\..\\outside\\keep.txt", ".."})
    EXPECT_THROW(AnnexDiskPath(QString::fromUtf8(bad)), AnnexPathError) << bad;
  // The base folder is checked too: a plain "x" is refused when its base lies outside.
  EXPECT_THROW(AnnexDiskPath(QStringLiteral("x"), annex.Outside()), AnnexPathError);
  EXPECT_THROW(AnnexDiskPath(QStringLiteral("x"), annex.Temp()), AnnexPathError);

  // The child must be a single name: "a\\b" is refused here, though AnnexDiskPath would split it
  // into two levels.
  EXPECT_EQ(AnnexChildPath(annex.Path("a"), QStringLiteral("b.txt")), annex.Path("a/b.txt"));
  for (const char* bad : {"..", "/etc/x", "..\\..\\x", "a\\b", ""})
    EXPECT_THROW(AnnexChildPath(annex.Root(), QString::fromUtf8(bad)), AnnexPathError) << bad;

  EXPECT_EQ(AnnexSubPath(QStringLiteral("台账管理")), annex.Path("台账管理"));
  // Unlike AnnexDiskPath, this keeps the closing separator of the stored text, turned into a
  // slash.
  EXPECT_EQ(AnnexSubPath(QStringLiteral("台账管理\\系统文件夹\\")), annex.Path("台账管理/系统文件夹/"));

  // Without an annex folder there is nothing to be inside of, so even the plain name "a" throws.
  ProjectAnnexDir.clear();
  EXPECT_THROW(AnnexDiskPath(QStringLiteral("a")), AnnexPathError);
  EXPECT_FALSE(IsInsideAnnexFolder(annex.Path("a")));
}

TEST(AnnexPaths, LinksDoNotLeadOut) {
  AnnexFolderScope annex;
  ASSERT_TRUE(QFile::link(annex.Outside(), annex.Path("link")));
  ASSERT_TRUE(QFile::link(annex.Outside() + "/keep.txt", annex.Path("keep.txt")));
  // The target of this link does not exist. An existence check that follows links would report
  // nothing there, yet a write through it would land outside.
  ASSERT_TRUE(QFile::link(annex.Temp() + "/nowhere", annex.Path("dangling")));
  EXPECT_THROW(AnnexDiskPath(QStringLiteral("link\\keep.txt")), AnnexPathError);
  // The last two parts do not exist yet; the link further up in the path must still be found.
  EXPECT_THROW(AnnexDiskPath(QStringLiteral("link\\new\\x")), AnnexPathError);
  EXPECT_THROW(AnnexChildPath(annex.Root(), QStringLiteral("keep.txt")), AnnexPathError);
  EXPECT_THROW(AnnexChildPath(annex.Root(), QStringLiteral("dangling")), AnnexPathError);
  EXPECT_FALSE(IsInsideAnnexFolder(annex.Path("link")));

  QDir().mkpath(annex.Path("real/sub"));
  // A link whose target stays inside is allowed, and the result keeps the name of the link instead
  // of the resolved folder.
  ASSERT_TRUE(QFile::link(annex.Path("real"), annex.Path("alias")));
  EXPECT_EQ(AnnexDiskPath(QStringLiteral("alias\\sub")), annex.Path("alias/sub"));
}

TEST(AnnexPaths, ExtractFolderPart) {
  // The part up to and including the last separator of either kind, left as written; without a
  // separator it is empty.
  EXPECT_EQ(ExtractFolderPart(QStringLiteral("a.txt")), QString());
  EXPECT_EQ(ExtractFolderPart(QStringLiteral("合同\\施工\\a.txt")), QStringLiteral("合同\\施工\\"));
  EXPECT_EQ(ExtractFolderPart(QStringLiteral("/tmp/a/b.txt")), QStringLiteral("/tmp/a/"));
  EXPECT_EQ(ExtractFolderPart(QStringLiteral("资料\\")), QStringLiteral("资料\\"));
}

// Gives the globals AppDir and ProjectName values of its own, so that relative paths land in a
// temporary folder, and puts the old ones back afterwards.
class ProjectPath : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedApp_ = AppDir;
    savedName_ = ProjectName;
    AppDir = dir_.path() + "/";
    ProjectName = QStringLiteral("工程一");
  }
  void TearDown() override {
    AppDir = savedApp_;
    ProjectName = savedName_;
  }
  QTemporaryDir dir_;
  QString savedApp_, savedName_;
};

TEST_F(ProjectPath, RelativePathsLieInTheProjectFolderOfTheProgramFolder) {
  // The path is passed by reference and rewritten to the disk path, so it is set anew before each
  // call.
  QString path = QStringLiteral("模板\\设置.XXMB");
  EXPECT_TRUE(CheckProjectPath(path, true, false));
  EXPECT_EQ(path, dir_.filePath("工程一/模板/设置.XXMB"));
  EXPECT_TRUE(QFileInfo(dir_.filePath("工程一/模板")).isDir());
  EXPECT_FALSE(QFileInfo::exists(path));  // created the folder, not the file

  path = QStringLiteral("模板\\设置.XXMB");
  // With the second argument false the answer depends on the file: false while it is missing, true
  // once it is written below.
  EXPECT_FALSE(CheckProjectPath(path, false, false));
  ASSERT_TRUE(WriteFileBytes(dir_.filePath("工程一/模板/设置.XXMB"), "{}"));
  path = QStringLiteral("模板\\设置.XXMB");
  EXPECT_TRUE(CheckProjectPath(path, false, false));

  path = QStringLiteral("a.json");
  // A fourth argument takes the place of the project name as the folder below AppDir.
  EXPECT_TRUE(CheckProjectPath(path, true, false, QStringLiteral("其他")));
  EXPECT_EQ(path, dir_.filePath("其他/a.json"));

  // The flag alone does not make a relative text absolute.
  path = QStringLiteral("b.json");
  EXPECT_TRUE(CheckProjectPath(path, true, true));
  EXPECT_EQ(path, dir_.filePath("工程一/b.json"));

  // An absolute path is kept as it is when the flag is set, and its folder is created as well.
  const QString absolute = dir_.filePath("abs/c.json");
  path = absolute;
  EXPECT_TRUE(CheckProjectPath(path, true, true));
  EXPECT_EQ(path, absolute);
  EXPECT_TRUE(QFileInfo(dir_.filePath("abs")).isDir());
}

TEST_F(ProjectPath, RefusedPathsStayAsTheyWere) {
  for (const char* text : {"", "   "}) {
    QString path = QString::fromUtf8(text);
    EXPECT_FALSE(CheckProjectPath(path, true, false));
  }
  QString path = QStringLiteral("..\\..\\x.json");
  EXPECT_FALSE(CheckProjectPath(path, true, false));
  EXPECT_EQ(path, QStringLiteral("..\\..\\x.json"));
  path = QStringLiteral("x.json");
  // The folder argument is held to the same rule as the path: ".." is refused. The text also
  // survives the next call, which fails because AppDir is empty.
  EXPECT_FALSE(CheckProjectPath(path, true, false, QStringLiteral("..")));
  AppDir.clear();
  EXPECT_FALSE(CheckProjectPath(path, true, false));
  EXPECT_EQ(path, QStringLiteral("x.json"));
}

TEST(AnnexPaths, EveryEntryOfAFolderHoldsItsNameAndAModuleHasOneSystemFolder) {
  AnnexFolderScope annex;
  const QString folder = ModuleSystemFolder(QStringLiteral("台账管理"));
  EXPECT_EQ(folder, annex.Path("台账管理/系统文件夹"));
  ASSERT_TRUE(WriteFileBytes(folder + "/a.xls", "a"));
  ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
  // QFileInfo::exists follows the link and would call this name free; a new file of that name
  // would then meet the link.
  ASSERT_TRUE(QFile::link(folder + "/gone", folder + "/dangling"));
  for (const char* name : {"a.xls", "sub", "dangling"}) EXPECT_TRUE(AnnexEntryExists(folder, QString::fromUtf8(name))) << name;
  EXPECT_FALSE(AnnexEntryExists(folder, QStringLiteral("a(2).xls")));
  EXPECT_THROW(ModuleSystemFolder(QStringLiteral("../outside")), AnnexPathError);
}

TEST(PrepareAnnexFileInfo, PreparesTheSystemFolderAndRemovesTheStaleFile) {
  AnnexFolderScope annex;
  ASSERT_TRUE(WriteFileBytes(annex.Temp() + "/src/合同 清单.GCFX", QByteArray(2048, 'x')));
  ASSERT_TRUE(WriteFileBytes(annex.Path("台账管理/系统文件夹/old.GCFX"), "old"));
  AnnexFileInfo info;
  // With the third argument false the target is the system folder below the module, with true, as
  // further down, the module folder itself. The fourth names the former file, which is removed on
  // the way.
  const QString folder = PrepareAnnexFileInfo(annex.Temp() + "/src/合同 清单.GCFX", annex.Path("台账管理"), false,
                                              QStringLiteral("old.GCFX"), info);
  EXPECT_EQ(folder, annex.Path("台账管理/系统文件夹/"));
  EXPECT_EQ(info.folder, folder);
  EXPECT_EQ(info.targetBase, annex.Path("台账管理/系统文件夹/合同 清单"));
  EXPECT_EQ(info.extension, QStringLiteral(".GCFX"));
  // 2048 / 1024 = 2, the size of the source file.
  EXPECT_EQ(info.sizeText, QStringLiteral("2K"));
  // The time varies from run to run, so only the length is compared; 19 is that of a text such as
  // yyyy-mm-dd hh:mm:ss.
  EXPECT_EQ(info.dateText.size(), 19);
  EXPECT_FALSE(QFileInfo::exists(annex.Path("台账管理/系统文件夹/old.GCFX")));

  EXPECT_EQ(PrepareAnnexFileInfo(annex.Temp() + "/src/合同 清单.GCFX", annex.Path("计量管理"), true, QString(), info),
            annex.Path("计量管理/"));
  EXPECT_TRUE(QFileInfo(annex.Path("计量管理")).isDir());
}

TEST(PrepareAnnexFileInfo, RefusesNamesAndFoldersThatLeaveTheAnnexFolder) {
  AnnexFolderScope annex;
  ASSERT_TRUE(WriteFileBytes(annex.Temp() + "/src/a.txt", "a"));
  AnnexFileInfo info;
  // The stored name leads to a deletion, so one that points elsewhere must stop the whole
  // preparation: the folder returned is empty.
  for (const char* stored : {"..\\..\\outside\\keep.txt", "../../outside/keep.txt", "/etc/x"})
    EXPECT_EQ(PrepareAnnexFileInfo(annex.Temp() + "/src/a.txt", annex.Path("台账管理"), true,
                                   QString::fromUtf8(stored), info),
              QString())
        << stored;
  // Here the name is plain and the folder is wrong. If only the name were checked, keep.txt would
  // be deleted as the former file.
  EXPECT_EQ(PrepareAnnexFileInfo(annex.Temp() + "/src/a.txt", annex.Outside(), true, QStringLiteral("keep.txt"), info),
            QString());
  EXPECT_EQ(FileBytes(annex.Outside() + "/keep.txt"), "keep");
  EXPECT_FALSE(QFileInfo::exists(annex.Outside() + "/系统文件夹"));
}

}  // namespace
