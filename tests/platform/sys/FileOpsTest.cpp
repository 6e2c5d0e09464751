/*
 * Runs the file operations on real files in a temporary folder and then reads the disk back to see
 * what happened. Success is judged twice, by the returned status and by the contents left behind,
 * because a refused operation must also leave its target unchanged. Symbolic links get special
 * attention, since following one during a delete would destroy files outside the folder.
 */
#include "platform/sys/FileOps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Each test gets a fresh object and with it a fresh folder, which is removed when the object goes,
// so tests share no files.
class FileOpsTest : public ::testing::Test {
 protected:
  QString P(const QString& relative) const { return dir_.filePath(relative); }
  // Creates missing parent folders first, so tests can name deep paths directly. The `ASSERT`
  // leaves just this helper, not the calling test.
  void Write(const QString& relative, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(P(relative)).absolutePath());
    QFile f(P(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Returns a marker for a file that cannot be opened, which keeps a missing file distinct from an
  // empty one.
  QByteArray Read(const QString& relative) const {
    QFile f(P(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // `lstat` looks at the link itself. A check that follows links would report a dangling one as
  // missing.
  static bool IsLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  QTemporaryDir dir_;
};

// Covers a link to a folder, a link to a file and a dangling link. The last matters because an
// existence test says it is not there, yet leaving it behind would keep the folder from being
// removed.
TEST_F(FileOpsTest, DeleteFolderRemovesLinksButNotWhatTheyPointTo) {
  Write("outside/keep.txt", "precious");
  Write("outside/sub/deep.txt", "deep");
  Write("victim/a.txt", "a");
  Write("victim/sub/b.txt", "b");
  ASSERT_TRUE(QFile::link(P("outside"), P("victim/linkToFolder")));
  ASSERT_TRUE(QFile::link(P("outside/keep.txt"), P("victim/sub/linkToFile")));
  ASSERT_TRUE(QFile::link(P("nowhere"), P("victim/dangling")));

  const sys::Status deleted = sys::DeleteFolder(P("victim"));
  ASSERT_TRUE(deleted.Ok()) << deleted.Error().toStdString();
  EXPECT_FALSE(QFileInfo::exists(P("victim")));
  EXPECT_EQ(Read("outside/keep.txt"), "precious");
  EXPECT_EQ(Read("outside/sub/deep.txt"), "deep");
}

// A link given as the folder itself is removed without entering its target. Deleting something
// that does not exist counts as success, so callers need not check first.
TEST_F(FileOpsTest, DeleteFolderGivenALinkRemovesOnlyTheLink) {
  Write("real/file.txt", "x");
  ASSERT_TRUE(QFile::link(P("real"), P("alias")));
  EXPECT_TRUE(sys::DeleteFolder(P("alias")).Ok());
  EXPECT_FALSE(IsLink(P("alias")));
  EXPECT_EQ(Read("real/file.txt"), "x");
  EXPECT_TRUE(sys::DeleteFolder(P("missing")).Ok());
}

// Relies on a case-sensitive file system, where Ver.ini and VER.INI are two files. The result
// carries the spelling found on disk, for folders in the middle of the path too, and an empty text
// means no match.
TEST_F(FileOpsTest, FindFileNoCase) {
  Write("Prog/Data/Ver.ini", "1");
  Write("Prog/NREP/进度支付/Group/Rpt.RPT", "2");
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/DATA/ver.INI")), P("Prog/Data/Ver.ini"));
  EXPECT_EQ(sys::FindFileNoCase(P("prog/nrep/进度支付/GROUP/rpt.rpt")), P("Prog/NREP/进度支付/Group/Rpt.RPT"));
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/data")), P("Prog/Data"));
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/Data/Ver.ini")), P("Prog/Data/Ver.ini"));
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/Data/Vers.ini")), QString());
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/Nope/Ver.ini")), QString());
  // An exact spelling wins over a case variant; among variants the choice is stable.
  Write("Prog/Data/VER.INI", "3");
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/Data/VER.INI")), P("Prog/Data/VER.INI"));
  // Neither file is spelled this way, so the fixed choice among variants applies.
  EXPECT_EQ(sys::FindFileNoCase(P("Prog/Data/ver.ini")), P("Prog/Data/VER.INI"));
}

TEST_F(FileOpsTest, CopyFileHonoursTheOverwriteFlag) {
  Write("src.db", "new content");
  Write("dst.db", "old");
  QFile::setPermissions(P("src.db"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A date far in the past cannot be confused with the time of the copy, so finding it on the new
  // file shows that the time was carried over.
  const QDateTime stamp = QDateTime::fromString("2020-02-03T04:05:06", Qt::ISODate);
  {
    // The block closes the file before it is copied, so nothing is written to it afterwards that
    // could change its time.
    QFile f(P("src.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  // The refusal and the unchanged contents are checked together: a copy that truncates the target
  // before failing would pass the first check alone.
  EXPECT_FALSE(sys::CopyFile(P("src.db"), P("dst.db"), false).Ok());
  EXPECT_EQ(Read("dst.db"), "old");
  EXPECT_TRUE(sys::CopyFile(P("src.db"), P("dst.db"), true).Ok());
  EXPECT_EQ(Read("dst.db"), "new content");
  EXPECT_TRUE(sys::CopyFile(P("src.db"), P("fresh.db"), false).Ok());
  EXPECT_EQ(QFileInfo(P("fresh.db")).lastModified(), stamp);
  EXPECT_TRUE(QFileInfo(P("fresh.db")).permissions() & QFile::ExeOwner);
  EXPECT_FALSE(sys::CopyFile(P("missing"), P("x"), true).Ok());
  // A missing source must not leave an empty target behind.
  EXPECT_FALSE(QFileInfo::exists(P("x")));
}

// The link is relative, so once copied it resolves to sub/b.txt inside the copy. Copying a tree
// into itself is refused even with overwriting on, since the copy would become part of its own
// source.
TEST_F(FileOpsTest, CopyFolderCopiesTheTreeAndKeepsLinksAsLinks) {
  Write("tree/a.txt", "a");
  Write("tree/sub/b.txt", "b");
  Write("tree/.hidden", "h");
  ASSERT_TRUE(QFile::link("sub/b.txt", P("tree/rel-link")));
  const sys::Status copied = sys::CopyFolder(P("tree"), P("copy"), false);
  ASSERT_TRUE(copied.Ok()) << copied.Error().toStdString();
  EXPECT_EQ(Read("copy/a.txt"), "a");
  EXPECT_EQ(Read("copy/sub/b.txt"), "b");
  EXPECT_EQ(Read("copy/.hidden"), "h");
  EXPECT_TRUE(IsLink(P("copy/rel-link")));
  EXPECT_EQ(Read("copy/rel-link"), "b") << "a relative link points into the copy";
  EXPECT_FALSE(sys::CopyFolder(P("tree"), P("copy"), false).Ok()) << "targets exist";
  Write("tree/a.txt", "a2");
  EXPECT_TRUE(sys::CopyFolder(P("tree"), P("copy"), true).Ok());
  EXPECT_EQ(Read("copy/a.txt"), "a2");
  EXPECT_FALSE(sys::CopyFolder(P("tree"), P("tree/inner"), true).Ok()) << "a folder cannot hold its own copy";
}

// Without the third argument an existing target blocks the move. A file and a folder are told
// apart strictly: each existence check is false for the other kind.
TEST_F(FileOpsTest, MoveFileAndExistence) {
  Write("a.txt", "a");
  Write("b.txt", "b");
  EXPECT_TRUE(sys::FileExists(P("a.txt")));
  EXPECT_FALSE(sys::DirectoryExists(P("a.txt")));
  EXPECT_TRUE(sys::DirectoryExists(dir_.path()));
  EXPECT_FALSE(sys::FileExists(dir_.path()));
  EXPECT_FALSE(sys::FileExists(P("none")));
  EXPECT_FALSE(sys::MoveFile(P("a.txt"), P("b.txt")).Ok());
  EXPECT_EQ(Read("b.txt"), "b");
  EXPECT_TRUE(sys::MoveFile(P("a.txt"), P("b.txt"), true).Ok());
  EXPECT_EQ(Read("b.txt"), "a");
  EXPECT_FALSE(sys::FileExists(P("a.txt")));
  EXPECT_TRUE(sys::MoveFile(P("b.txt"), P("c.txt")).Ok());
  EXPECT_EQ(Read("c.txt"), "a");
}

}  // namespace
