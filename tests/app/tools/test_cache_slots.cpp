// The cache of working copies: how slots are handed out, and that a folder is deleted only when
// the program made it and no process works in it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

#include "ProjectFilesTestUtil.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

namespace {

using filetest::FileBytes;
using filetest::WriteBytes;

class CacheSlots : public projectfiles_test::ProjectFiles {
 protected:
  QString Assign(const QString& path) { return AssignCacheSlot(ConfigFileName, path); }
  qint64 IncD() const { return sys::IniFile(ConfigFileName).ReadInteger("Record", "IncD", -99); }
  QString Registered(const QString& slot) const { return sys::IniFile(ConfigFileName).ReadString("Record", slot); }
};

TEST_F(CacheSlots, HandedOutAsTheRegisterSays) {
  EXPECT_EQ(Assign("/p/a.JSF"), "QvGc1") << "without the register the first slot is 1";
  EXPECT_EQ(IncD(), 1);
  EXPECT_EQ(Registered("QvGc1"), "/p/a.JSF");
  EXPECT_TRUE(QFileInfo(CacheFolderPath("QvGc1") + kCacheFolderMarker).isFile());

  WriteBytes(CacheFolderPath("QvGc1") + "old.txt", "left by the last opening");
  EXPECT_EQ(Assign("/p/a.JSF"), "QvGc1") << "a registered path gets its slot again";
  EXPECT_FALSE(QFileInfo::exists(CacheFolderPath("QvGc1") + "old.txt")) << "emptied first";
  EXPECT_EQ(Assign("/p/A.JSF"), "QvGc0") << "the lowest missing folder below IncD; paths compare exactly";
  EXPECT_EQ(Assign("/p/b.JSF"), "QvGc2");
  EXPECT_EQ(Assign("/p/c.JSF"), "QvGc3");
  EXPECT_EQ(IncD(), 3);

  // Folders gone from the disk are reused lowest first before IncD grows.
  ASSERT_TRUE(DeleteCacheFolder(CacheFolderPath("QvGc2")));
  ASSERT_TRUE(DeleteCacheFolder(CacheFolderPath("QvGc1")));
  EXPECT_EQ(Assign("/p/d.JSF"), "QvGc1");
  EXPECT_EQ(Assign("/p/e.JSF"), "QvGc2");
  EXPECT_EQ(Assign("/p/f.JSF"), "QvGc4");
  EXPECT_EQ(IncD(), 4);
  EXPECT_EQ(RegisteredCacheSlot(ConfigFileName, "/p/e.JSF"), CacheFolderPath("QvGc2"));

  ASSERT_TRUE(EraseCacheSlots(ConfigFileName));
  EXPECT_FALSE(sys::IniFile(ConfigFileName).SectionExists("Record"));
  DeleteCacheProject(QString(), true, QString());
}

TEST_F(CacheSlots, DamagedRegisterValues) {
  sys::IniFile ini(ConfigFileName);
  ini.WriteInteger("Record", "IncD", -1);
  ini.WriteString("Record", "QvGc0", "/p/a.JSF");
  EXPECT_EQ(Assign("/p/a.JSF"), "QvGc0") << "IncD -1 matches no entry";
  EXPECT_EQ(IncD(), 0);

  ini.EraseSection("Record");
  ini.WriteString("Record", "QvGc1", "/p/x.JSF");
  EXPECT_EQ(Assign("/p/y.JSF"), "QvGc1") << "no IncD: the first slot is 1";
  EXPECT_EQ(IncD(), 1);
  EXPECT_EQ(Registered("QvGc1"), "/p/y.JSF");

  ini.WriteInteger("Record", "IncD", 2000000000);
  ini.WriteString("Record", "QvGc5", "/p/far.JSF");
  EXPECT_EQ(Assign("/p/far.JSF"), "QvGc5") << "a huge IncD costs nothing";
  DeleteCacheProject(QString(), true, QString());
}

TEST_F(CacheSlots, OnlyMarkedFoldersBelowTheRootAreDeleted) {
  // A folder of the slot's name that the program did not make is left alone, and the slot refused.
  WriteBytes(ExtSaveCachePath + "QvGc1/mine.txt", "the user's");
  EXPECT_EQ(Assign("/p/a.JSF"), "");
  EXPECT_FALSE(DeleteCacheFolder(ExtSaveCachePath + "QvGc1"));
  EXPECT_EQ(FileBytes(ExtSaveCachePath + "QvGc1/mine.txt"), QByteArray("the user's"));

  // Neither the root, nor anything outside it, nor a path that climbs out of it.
  EXPECT_FALSE(DeleteCacheFolder(ExtSaveCachePath));
  EXPECT_TRUE(QFileInfo(ExtSaveCachePath + kCacheRootMarker).isFile());
  QTemporaryDir outside;
  WriteBytes(outside.filePath(kCacheFolderMarker), "");
  EXPECT_FALSE(DeleteCacheFolder(outside.path()));
  EXPECT_FALSE(DeleteCacheFolder(ExtSaveCachePath + "../" + QFileInfo(outside.path()).fileName()));
  EXPECT_TRUE(QFileInfo(outside.path()).isDir());
  EXPECT_FALSE(ClaimCacheFolder(".."));
  EXPECT_FALSE(ClaimCacheFolder("a/b"));
}

TEST_F(CacheSlots, RootIsAFolderOfItsOwn) {
  QTemporaryDir user;
  EXPECT_FALSE(PrepareCacheRoot(sys::ProgramFolder()));
  EXPECT_FALSE(PrepareCacheRoot(sys::ProgramFolder() + "/Cache"));
  EXPECT_FALSE(QFileInfo::exists(sys::ProgramFolder() + "/Cache"));
  WriteBytes(user.filePath("home/notes.txt"), "x");
  EXPECT_FALSE(PrepareCacheRoot(user.filePath("home"))) << "a folder that holds other things";
  EXPECT_TRUE(PrepareCacheRoot(user.filePath("new/cache")));
  EXPECT_TRUE(PrepareCacheRoot(user.filePath("new/cache"))) << "marked once, taken again";

  // Without a usable root no slot is handed out.
  ExtSaveCachePath = user.filePath("home");
  EXPECT_EQ(Assign("/p/a.JSF"), "");
  EXPECT_FALSE(QFileInfo::exists(user.filePath("home/QvGc1")));
}

TEST_F(CacheSlots, ClosingRemovesOwnFoldersButNotTheConnectedOne) {
  ASSERT_TRUE(CreateProject("开着"));
  const QString open = ProjectWorkDir;
  const QString other = CacheFolderPath(Assign("/p/other.JSF"));
  DeleteCacheProject(QString(), false, QString());
  EXPECT_TRUE(QFileInfo(WorkingDatabasePath(open)).isFile()) << "still connected";
  EXPECT_FALSE(QFileInfo::exists(other));
  DeleteCacheProject(QString(), true, QString());
  EXPECT_FALSE(QFileInfo::exists(open));
  EXPECT_TRUE(QFileInfo(ExtSaveCachePath + kCacheRootMarker).isFile()) << "the root stays";
}

// A child process plays the second instance of the program. It inherits this process's table of
// held folders and must not take it for its own.
int InChild(const std::function<bool()>& attempt) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(attempt() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CacheSlots, AnotherInstanceCannotDeleteTheWorkingDatabase) {
  ASSERT_TRUE(CreateProject("甲"));
  ExecProjectSQL("Update SetBase Set MakeName = '正在编辑'");
  const QString work = ProjectWorkDir;
  const QString database = ProjectDBFileName();
  const QString file = ProjectFile("甲");
  // Only the lock protects it from the child: the child sees no connection of its own.
  DisconnectProjectDB();

  EXPECT_EQ(InChild([&] {
              const bool refused = !DeleteCacheFolder(work);
              const bool noSlot = AssignCacheSlot(ConfigFileName, file).isEmpty();
              DeleteHeldCacheFolders();
              return refused && noSlot && QFileInfo(database).isFile();
            }),
            0);
  EXPECT_TRUE(QFileInfo(database).isFile());
  EXPECT_EQ(filetest::ReadValue(database, "Select MakeName From SetBase").toString(), "正在编辑");
  EXPECT_TRUE(CacheFolderHeldHere(work)) << "the child's exit left this process's lock in place";
}

TEST_F(CacheSlots, SlotOfAnotherInstanceIsLeftAlone) {
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const QString file = ExtSavePathDef + "乙.JSF";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(toChild[1]);
    const QString slot = AssignCacheSlot(ConfigFileName, file);
    QFile db(WorkingDatabasePath(CacheFolderPath(slot)));
    const bool ready = !slot.isEmpty() && db.open(QIODevice::WriteOnly) && db.write("working") == 7;
    db.close();
    char c = ready ? 'y' : 'n';
    if (::write(toParent[1], &c, 1) != 1) ::_exit(2);
    if (::read(toChild[0], &c, 1) < 0) ::_exit(2);  // until the parent is done
    ::_exit(0);
  }
  ::close(toChild[0]);
  ::close(toParent[1]);
  char ready = 0;
  ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  const QString slot = RegisteredCacheSlot(ConfigFileName, file);
  ASSERT_FALSE(slot.isEmpty());

  EXPECT_FALSE(DeleteCacheFolder(slot));
  EXPECT_TRUE(Assign(file).isEmpty());
  ASSERT_TRUE(QDir().mkpath(ExtSavePathDef + "乙_附件"));
  EXPECT_EQ(OpenProjectFile("乙", ExtSavePathDef), kSlotUnavailable);
  DeleteCacheProject(QString(), true, QString());
  EXPECT_EQ(FileBytes(WorkingDatabasePath(slot)), QByteArray("working"));

  ::close(toChild[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Once that instance is gone its slot is an old working copy like any other.
  EXPECT_EQ(Assign(file), QDir(slot).dirName());
  EXPECT_FALSE(QFileInfo::exists(WorkingDatabasePath(slot)));
  ::close(toParent[0]);
}

}  // namespace
