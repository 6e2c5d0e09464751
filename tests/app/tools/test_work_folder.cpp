#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/tools/uWorkFolder.h"

namespace {

TEST(PrepareWorkFolder, NoDriveGivesTheProgramsDataFolder) {
  QTemporaryDir app;
  const TWorkFolders folders = PrepareWorkFolder({}, "/ignored", app.path());
  EXPECT_EQ(folders.ExtSavePathDef, app.filePath("Data"));
  EXPECT_EQ(folders.ExtSaveCachePath, app.path());
  EXPECT_FALSE(QDir(app.filePath("Cache")).exists());
}

TEST(PrepareWorkFolder, MostFreeSpaceWinsAndTheEarlierOnATie) {
  QTemporaryDir app, a, b;
  const TWorkFolders tie = PrepareWorkFolder({{a.path(), 500}, {b.path(), 500}}, "", app.path());
  EXPECT_EQ(tie.ExtSavePathDef, a.filePath("QVMK"));
  EXPECT_TRUE(QDir(a.filePath("QVMK")).exists());
  EXPECT_EQ(tie.ExtSaveCachePath, app.filePath("Cache"));
  EXPECT_TRUE(QDir(app.filePath("Cache")).exists());

  const TWorkFolders more = PrepareWorkFolder({{a.path(), 500}, {b.path(), 501}}, "", app.path());
  EXPECT_EQ(more.ExtSavePathDef, b.filePath("QVMK"));
}

TEST(PrepareWorkFolder, ConfiguredFolderIsKeptAndMade) {
  QTemporaryDir app, a;
  const QString configured = a.filePath("工程/默认");
  const TWorkFolders folders = PrepareWorkFolder({{a.path(), 1}}, configured, app.path());
  EXPECT_EQ(folders.ExtSavePathDef, configured);
  EXPECT_TRUE(QDir(configured).exists());
}

TEST(ListFixedDrives, OnlyWritablePlaces) {
  for (const TFixedDrive& drive : ListFixedDrives()) {
    EXPECT_TRUE(QFileInfo(drive.Root).isWritable()) << drive.Root.toStdString();
    EXPECT_GE(drive.FreeBytes, 0);
  }
}

}  // namespace
