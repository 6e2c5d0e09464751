/*
 * Checks which folder is chosen for project data and how the cache root is prepared.
 * PrepareWorkFolder takes the drives with their free bytes, the configured folder, the program
 * folder and the cache root, so the tests pass temporary folders and invented sizes instead of
 * real drives.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/tools/uCacheSlots.h"
#include "app/tools/uWorkFolder.h"

namespace {

// The cache of working copies is never in the program folder: it is the per-user root, made and
// marked, with or without a drive.
TEST(PrepareWorkFolder, NoDriveGivesTheProgramsDataFolder) {
  QTemporaryDir app, user;
  const QString cache = user.filePath("cache/QVMKTR");
  // With no drive in the list the configured folder is not used either.
  const TWorkFolders folders = PrepareWorkFolder({}, "/ignored", app.path(), cache);
  EXPECT_EQ(folders.ExtSavePathDef, app.filePath("Data"));
  EXPECT_EQ(folders.ExtSaveCachePath, cache);
  EXPECT_TRUE(QFileInfo(cache + "/" + kCacheRootMarker).isFile());
  // The Data folder is only named, not made.
  EXPECT_TRUE(QDir(app.path()).isEmpty());
}

TEST(PrepareWorkFolder, MostFreeSpaceWinsAndTheEarlierOnATie) {
  QTemporaryDir app, a, b, user;
  // An empty folder that already exists is accepted as cache root.
  const TWorkFolders tie = PrepareWorkFolder({{a.path(), 500}, {b.path(), 500}}, "", app.path(), user.path());
  EXPECT_EQ(tie.ExtSavePathDef, a.filePath("QVMK"));
  EXPECT_TRUE(QDir(a.filePath("QVMK")).exists());
  EXPECT_EQ(tie.ExtSaveCachePath, user.path());
  EXPECT_FALSE(QDir(app.filePath("Cache")).exists());

  // One byte more is enough to beat the earlier drive.
  const TWorkFolders more = PrepareWorkFolder({{a.path(), 500}, {b.path(), 501}}, "", app.path(), user.path());
  EXPECT_EQ(more.ExtSavePathDef, b.filePath("QVMK"));
}

TEST(PrepareWorkFolder, CacheRootHoldingOtherFilesIsRefused) {
  QTemporaryDir app, user;
  // Opening for writing creates the file, and this one foreign file makes the folder unfit: the
  // cache path comes back empty and no marker is put into it.
  QFile other(user.filePath("notes.txt"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  const TWorkFolders folders = PrepareWorkFolder({}, "", app.path(), user.path());
  EXPECT_TRUE(folders.ExtSaveCachePath.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(user.filePath(kCacheRootMarker)));
}

TEST(PrepareWorkFolder, ConfiguredFolderIsKeptAndMade) {
  QTemporaryDir app, a, user;
  // Two levels that do not exist yet, so the parent has to be made too.
  const QString configured = a.filePath("工程/默认");
  const TWorkFolders folders = PrepareWorkFolder({{a.path(), 1}}, configured, app.path(), user.path());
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
