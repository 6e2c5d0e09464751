/*
 * Exercises saves that replace a file only once the new contents are complete, both in the one
 * call sys::WriteFileSafely and in the Open, Write, Commit steps of sys::SafeFileWriter. Tests
 * typically put an old file in a temporary folder, let a save succeed, fail or be abandoned, then
 * check the target's bytes and that no temporary file stays behind. Two tests fork: one child
 * works on a small file system of its own, the other is killed in the middle of a save, and the
 * parent judges both by their wait status.
 */
#include "platform/sys/SafeFile.h"

#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

class SafeFileTest : public ::testing::Test {
 protected:
  QString P(const QString& name) const { return dir_.filePath(name); }
  // A failed ASSERT returns from this helper only, so the calling test would carry on. The file is
  // closed when f goes out of scope, which puts the bytes on disk before the test continues.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // The marker text keeps a file that cannot be opened apart from an empty one, so a lost target
  // shows up in the comparison.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // What the folder holds besides the given names: left-over temporary files.
  QStringList Others(const QStringList& expected) const {
    // Names beginning with a dot are listed only with QDir::Hidden; without it a hidden temporary
    // file would go unnoticed.
    QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : expected) names.removeAll(name);
    return names;
  }
  QTemporaryDir dir_;
};

TEST_F(SafeFileTest, ReplacesTheFileKeepingItsPermissions) {
  Write(P("book.ini"), "old");
  // 0640 is neither the 0644 that a umask of 022 gives a new file nor an owner-only 0600, so the
  // check below cannot pass by chance.
  ASSERT_EQ(::chmod(QFile::encodeName(P("book.ini")).constData(), 0640), 0);
  ASSERT_TRUE(sys::WriteFileSafely(P("book.ini"), "new contents"));
  EXPECT_EQ(Read(P("book.ini")), "new contents");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(P("book.ini")).constData(), &st), 0);
  // The mask cuts off the file type: a regular file reports 0100640, which leaves 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Others({"book.ini"}), QStringList());

  // A new file, and one whose name is at the limit of the file system.
  ASSERT_TRUE(sys::WriteFileSafely(P("fresh.txt"), "x"));
  EXPECT_EQ(Read(P("fresh.txt")), "x");
  // The character takes three bytes, and 85 * 3 = 255. A temporary name made by adding a suffix to
  // this one would be too long to create.
  const QString longTarget = P(QString(85, QChar(u'料')));  // 255 bytes in UTF-8
  ASSERT_TRUE(sys::WriteFileSafely(longTarget, "long")) << "temporary names must fit the limit too";
  EXPECT_EQ(Read(longTarget), "long");
}

TEST_F(SafeFileTest, AGivenModeReplacesTheOldPermissions) {
  Write(P("tasks.xml"), "old");
  ASSERT_EQ(::chmod(QFile::encodeName(P("tasks.xml")).constData(), 0644), 0);
  // With a mode given, the old 0644 must not be carried over as it is in the test above.
  ASSERT_TRUE(sys::WriteFileSafely(P("tasks.xml"), "new", 0600));
  EXPECT_EQ(Read(P("tasks.xml")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(P("tasks.xml")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Others({"tasks.xml"}), QStringList());
}

TEST_F(SafeFileTest, AFullDiskKeepsTheOldFileAndIsReported) {
  Write(P("settings.ini"), "the old settings");
  const QByteArray large(64 * 1024, 'x');
  sys::Status status;
  {
    // The writer is declared after the limit and so is destroyed before it. Both are gone when the
    // folder is checked below, while status lives outside the block to keep the error text.
    testsupport::FileSizeLimit disk(10000);  // the first write is cut short, the next fails
    sys::SafeFileWriter writer(P("settings.ini"));
    ASSERT_TRUE(writer.Open());
    status = writer.Write(large);
    EXPECT_FALSE(status);
    EXPECT_FALSE(writer.Commit()) << "a failed write must not be committed later";
  }
  EXPECT_TRUE(status.Error().contains(P("settings.ini"))) << status.Error().toStdString();
  EXPECT_EQ(Read(P("settings.ini")), "the old settings");
  EXPECT_EQ(Others({"settings.ini"}), QStringList());
}

// The same on a real file system that fills up, where the machine lets a test mount a small one in a
// namespace of its own.
TEST_F(SafeFileTest, AFullFileSystemKeepsTheOldFile) {
  const QByteArray mountPoint = QFile::encodeName(P("small"));
  ASSERT_TRUE(QDir().mkpath(P("small")));
  // Must differ from the codes 0 to 4 the child ends with, so that a machine without the needed
  // rights is skipped and not failed.
  constexpr int kCannotMount = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit. Returning would run the remaining tests a second time,
  // and the destructor of dir_ would delete the folder under the parent.
  if (child == 0) {
    // Both ids are read before unshare: in a new user namespace they show as the overflow id until
    // the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // An ordinary user gains the right to mount only inside a user namespace of its own; root
    // needs just the separate mount namespace.
    if (uid != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(kCannotMount);
      // The user is itself inside the namespace, so the files it makes there are its own.
      const auto writeProc = [](const char* file, const QByteArray& text) {
        QFile f(QString::fromLatin1(file));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
      };
      // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
      // this order matters. Each map line covers one id mapped to itself, such as "1000 1000 1".
      if (!writeProc("/proc/self/setgroups", "deny") ||
          !writeProc("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
          !writeProc("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
        ::_exit(kCannotMount);
    } else if (::unshare(CLONE_NEWNS) != 0) {
      ::_exit(kCannotMount);
    }
    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    // The tree has just been made private, so this mount does not spread to the parent's
    // namespace. It disappears with the child and needs no unmount.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) ::_exit(kCannotMount);
    const QString target = P("small/settings.ini");
    if (!sys::WriteFileSafely(target, "old")) ::_exit(1);
    if (sys::WriteFileSafely(target, QByteArray(256 * 1024, 'x'))) ::_exit(2);  // more than the disk holds
    if (Read(target) != "old") ::_exit(3);
    if (QDir(P("small")).entryList(QDir::Files | QDir::Hidden) != QStringList{"settings.ini"}) ::_exit(4);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code to read, so that case fails here first.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: first write, 2: overflow taken for success, 3: old file lost, 4: leftovers";
}

TEST_F(SafeFileTest, FailuresBeforeWritingLeaveTheTargetAlone) {
  QDir().mkpath(P("folder"));
  EXPECT_FALSE(sys::WriteFileSafely(P("folder"), "x")) << "a folder is no file";
  EXPECT_TRUE(QFileInfo(P("folder")).isDir());
  EXPECT_FALSE(sys::WriteFileSafely(P("missing/file.txt"), "x"));
  EXPECT_FALSE(sys::WriteFileSafely(QString(), "x"));
  const sys::Status device = sys::WriteFileSafely("/dev/null", "x");
  EXPECT_FALSE(device) << "a device is never replaced by a file";
  EXPECT_FALSE(QFileInfo("/dev/null").isFile());

  if (::geteuid() != 0) {  // folder rights do not bind root
    QDir().mkpath(P("locked"));
    Write(P("locked/keep.txt"), "kept");
    // Without the write right on the folder no file can be created or renamed in it, yet keep.txt
    // itself stays writable. A save that fell back to overwriting in place would succeed and be
    // caught here. The rights are restored below so the folder can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(P("locked")).constData(), 0500), 0);
    EXPECT_FALSE(sys::WriteFileSafely(P("locked/keep.txt"), "lost"));
    ::chmod(QFile::encodeName(P("locked")).constData(), 0700);
    EXPECT_EQ(Read(P("locked/keep.txt")), "kept");
  }
}

TEST_F(SafeFileTest, WritingThroughALinkReplacesWhatItPointsAt) {
  Write(P("real.ini"), "old");
  ASSERT_TRUE(QFile::link(P("real.ini"), P("link.ini")));
  ASSERT_TRUE(sys::WriteFileSafely(P("link.ini"), "new"));
  // Renaming over link.ini itself would turn the link into a plain file and leave "old" in
  // real.ini, so both ends are checked.
  EXPECT_TRUE(QFileInfo(P("link.ini")).isSymLink());
  EXPECT_EQ(Read(P("real.ini")), "new");
}

TEST_F(SafeFileTest, ALaterSaveRemovesWhatAKilledSaveLeftButNotARunningSave) {
  Write(P("book.xls"), "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sys::SafeFileWriter writer(P("book.xls"));
    // SIGKILL cannot be caught, so no destructor tidies up. If opening or writing fails, the child
    // exits with 1 instead and the WIFSIGNALED check reports it.
    if (writer.Open() && writer.Write("half a work", 11)) ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(Others({"book.xls"}).size(), 1) << "the killed save leaves its temporary file";

  sys::SafeFileWriter running(P("book.xls"));
  ASSERT_TRUE(running.Open());
  ASSERT_TRUE(running.Write("running", 7));
  // Taken before Commit, while the temporary file still exists under this name.
  const QString runningTemp = QFileInfo(running.TempPath()).fileName();
  EXPECT_EQ(Others({"book.xls"}), QStringList{runningTemp}) << "the killed save's file is gone";

  ASSERT_TRUE(sys::WriteFileSafely(P("book.xls"), "second"));
  EXPECT_EQ(Others({"book.xls"}), QStringList{runningTemp}) << "a save still running keeps its file";
  // The target holds "second" by now; the writer that commits last wins, although it was opened
  // first.
  ASSERT_TRUE(running.Commit());
  EXPECT_EQ(Read(P("book.xls")), "running");
  EXPECT_EQ(Others({"book.xls"}), QStringList());
}

TEST_F(SafeFileTest, AWriterDroppedWithoutCommitLeavesNothing) {
  Write(P("a.json"), "old");
  {
    sys::SafeFileWriter writer(P("a.json"));
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("partial", 7));
  }
  EXPECT_EQ(Read(P("a.json")), "old");
  EXPECT_EQ(Others({"a.json"}), QStringList());
}

}  // namespace
