#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileTestUtil.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDefine.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Colors.h"
#include "platform/sys/IniFile.h"

namespace {

using filetest::WriteBytes;

TEST(NormalizeFolder, Cases) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"/a/b", "/a/b/"},
      {"/a/b/", "/a/b/"},
      {"  /a//b///c  ", "/a/b/c/"},
      {"D:\\\\工程\\\\\\附件", "D:/工程/附件/"},
      {"合同资料\\施工合同\\", "合同资料/施工合同/"},
      {"\\\\server\\share", "/server/share/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeFolder(c.in), c.out) << c.in;
    EXPECT_EQ(NormalizeFolder(NormalizeFolder(c.in)), NormalizeFolder(c.in)) << "stays as it is: " << c.in;
  }
  QString out;
  EXPECT_EQ(NormalizeFolder("/x", out), "/x/");
  EXPECT_EQ(out, "/x/");
  EXPECT_EQ(CollapseBackslashes("a\\\\\\b//c\\/d"), "a\\b/c\\/d");
}

class AppConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {AppDir, ConfigFileName, ProjectName, ExtSavePathDef, ExtSaveCachePath, ProjectAnnexDir, ProjectBakDir};
    savedDirect_ = DirectType;
    ConfigFileName = program_.filePath("config.ini");
    savedReset_ = SetModuleRegistryReset([this] { ++resets_; });
  }
  void TearDown() override {
    SetModuleRegistryReset(savedReset_);
    QString* values[] = {&AppDir, &ConfigFileName, &ProjectName, &ExtSavePathDef, &ExtSaveCachePath, &ProjectAnnexDir,
                         &ProjectBakDir};
    for (size_t i = 0; i < saved_.size(); ++i) *values[i] = saved_[i];
    DirectType = savedDirect_;
  }
  void Configure(const QString& key, const QString& value) {
    sys::IniFile(ConfigFileName).WriteString("NearData", key, value);
  }
  TAppEnvironment Environment() const { return {program_.path(), user_.filePath("cache/QVMKTR"), {{drive_.path(), 1}}}; }

  QTemporaryDir program_, user_, drive_;
  int resets_ = 0;

 private:
  std::vector<QString> saved_;
  int savedDirect_ = 0;
  TModuleRegistryReset savedReset_;
};

TEST_F(AppConfig, ReadsTheConfigurationAndRepairsMissingFolders) {
  QTemporaryDir cache;  // configured, empty: taken and marked
  Configure("ProjectName", "上次的工程");
  Configure("ExtSavePathDef", drive_.filePath("工程"));
  Configure("ExtSaveCachePath", cache.path());
  Configure("DirectType", "3");
  VersionInfo.FExtFileVer.clear();
  LoadAPPInfo(Environment());
  EXPECT_EQ(AppDir, NormalizeFolder(program_.path()));
  EXPECT_EQ(ProjectName, "上次的工程");
  EXPECT_EQ(ExtSavePathDef, drive_.filePath("工程"));
  EXPECT_TRUE(QFileInfo(ExtSavePathDef).isDir()) << "made when missing";
  EXPECT_EQ(ExtSaveCachePath, cache.path());
  EXPECT_TRUE(QFileInfo(cache.filePath(kCacheRootMarker)).isFile());
  EXPECT_EQ(DirectType, 3);
  EXPECT_EQ(ProjectAnnexDir, drive_.filePath("工程") + "/上次的工程_附件");
  EXPECT_EQ(ProjectBakDir, drive_.filePath("工程") + "/上次的工程_备份");
  EXPECT_EQ(VersionInfo.FExtFileVer, "1.1.1812.31083");
  EXPECT_EQ(DataColor.DLColor.Background, rtl::RGB(238, 218, 225));
  EXPECT_EQ(DataColor.FXColor.Background, rtl::RGB(255, 252, 236));
  EXPECT_EQ(resets_, 1) << "the module-window registry is emptied";
}

// The cache is never the program folder or a folder that holds other things: such a setting is
// logged and the per-user folder taken instead; without any usable folder no cache is set.
TEST_F(AppConfig, CacheIsAlwaysAFolderOfItsOwn) {
  ASSERT_TRUE(QDir(program_.path()).mkdir("Cache"));
  WriteBytes(user_.filePath("busy/notes.txt"), "x");
  const QString cases[] = {program_.path(), program_.filePath("Cache"), user_.filePath("busy"), "",
                           drive_.filePath("none/such")};
  for (const QString& configured : cases) {
    SCOPED_TRACE(configured.toStdString());
    Configure("ExtSaveCachePath", configured);
    LoadAPPInfo(Environment());
    EXPECT_EQ(ExtSaveCachePath, Environment().UserCacheRoot);
    EXPECT_FALSE(QFileInfo::exists(program_.filePath(QString("Cache/") + kCacheRootMarker)));
  }
  EXPECT_TRUE(filetest::LogText().contains("FExtSaveCachePath地址无效 " + program_.path()));

  TAppEnvironment blocked = Environment();
  blocked.UserCacheRoot = user_.filePath("busy");
  Configure("ExtSaveCachePath", "");
  LoadAPPInfo(blocked);
  EXPECT_TRUE(ExtSaveCachePath.isEmpty());
  EXPECT_EQ(QDir(user_.filePath("busy")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(AppConfig, FilterStackStartsEmpty) {
  db::MemTable table;
  table.SetName("T");
  table.AddFieldDef("Name", db::FieldType::Text);
  table.CreateDataSet();
  ASSERT_TRUE(BeginFilter(table, "Name = 'a'", 0));
  LoadAPPInfo(Environment());
  EXPECT_FALSE(EndFilter(table)) << "nothing to put back after start-up";
}

TEST_F(AppConfig, SkinAndSingleValues) {
  EXPECT_EQ(ReadSkinSetting(), "2016Colorful");
  ASSERT_TRUE(WriteConfigString("SkinRes", "SkinNick", "Blue"));
  ASSERT_TRUE(WriteConfigString("NearData", "ProjectName", "乙"));
  QString skin;
  EXPECT_EQ(ReadSkinSetting(skin), "Blue");
  EXPECT_EQ(skin, "Blue");
  EXPECT_EQ(ProjectName, "乙");
  ConfigFileName = program_.filePath("no/such/folder/config.ini");
  EXPECT_FALSE(WriteConfigString("NearData", "ProjectName", "丙"));
}

TEST_F(AppConfig, NormalisesTheConfiguredFolders) {
  AppDir = "/a//b";
  ExtSavePathDef = "  /c\\d ";
  ProjectAnnexDir.clear();
  NormalizeConfiguredFolders();
  EXPECT_EQ(AppDir, "/a/b/");
  EXPECT_EQ(ExtSavePathDef, "/c/d/");
  EXPECT_EQ(ProjectAnnexDir, "");
}

}  // namespace
