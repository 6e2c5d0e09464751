// UnZipFiles and ZipFolder: the target folder is replaced only by an archive that unpacked
// completely; what lies outside it is never touched.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uZipFiles.h"
#include "platform/zip/Pack.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestLogFolder.h"

namespace {

using testsupport::FileBytes;
using testsupport::WriteFileBytes;

// Every entry below the folder, links marked "@" and not followed, sorted.
QStringList TreeOf(const QString& folder) {
  QStringList paths;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    // The link test comes first because isDir() follows a link and would report one to a folder as
    // a folder.
    paths << QDir(folder).relativeFilePath(info.filePath()) + (info.isSymLink() ? "@" : info.isDir() ? "/" : "");
  }
  paths.sort();
  return paths;
}

zip::PackEntry File(const QString& name, const QByteArray& bytes) {
  return {name, zip::EntryKind::File, {}, bytes, zip::NameCode::Utf8};
}

// Gives each test a target folder with old content and records message boxes instead of showing
// them, so a test can check that the user was told or left alone.
class ZipFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    ASSERT_TRUE(WriteFileBytes(Target() + "/old.txt", "old"));
    ASSERT_TRUE(WriteFileBytes(Target() + "/旧目录/旧.txt", "old too"));
  }
  // The hook captures this fixture, so it must be put back before the fixture is destroyed.
  void TearDown() override { SetMessageBoxHook(savedHook_); }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  // The target has a parent of its own, so anything left beside it by the unpacking shows up in a
  // listing of that parent.
  QString Target() const { return Path("清单/1"); }
  QString Archive() const { return Path("bill.CJZ"); }

  QTemporaryDir dir_;
  TMessageBoxHook savedHook_;
  std::vector<std::pair<QString, int>> shown_;
};

TEST_F(ZipFilesTest, UnZipFilesReplacesTheWholeContentOfTheTarget) {
  zip::Pack(Archive(), {File("Project", "<Project/>"), File("单位工程/清单.xml", "<x/>")});
  // The trailing slash must not matter: the work goes on beside the folder, not inside it.
  ASSERT_TRUE(UnZipFiles(Archive(), Target() + "/"));
  // old.txt and the old subfolder are gone, so the content is replaced and not merged.
  EXPECT_EQ(TreeOf(Target()), (QStringList{"Project", "单位工程/", "单位工程/清单.xml"}));
  EXPECT_EQ(FileBytes(Target() + "/单位工程/清单.xml"), "<x/>");
  // Nothing of the work is left beside it.
  EXPECT_EQ(TreeOf(Path("清单")), (QStringList{"1/", "1/Project", "1/单位工程/", "1/单位工程/清单.xml"}));
  // A target that does not exist yet is made, with its parent.
  ASSERT_TRUE(UnZipFiles(Archive(), Path("新/目录")));
  EXPECT_EQ(FileBytes(Path("新/目录/Project")), "<Project/>");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ZipFilesTest, ARefusedOrUnreadableArchiveLeavesTheOldFolderAsItWas) {
  const QStringList before = TreeOf(Target());
  const QStringList around = TreeOf(dir_.path());
  // Every archive starts with a good entry, so code that wrote straight into the target would
  // already have changed it on reaching the bad one. From 清单/1 the name "../../escaped.txt" leads
  // to the root of the temporary folder, where the comparison below would find it.
  struct Case {
    const char* what;
    QList<zip::PackEntry> entries;
  } cases[] = {
      {"parent", {File("Project", "new"), File("../../escaped.txt", "bad")}},
      {"absolute", {File("Project", "new"), File(Path("escaped.txt"), "bad")}},
      {"link", {File("Project", "new"), {"up", zip::EntryKind::Link, {}, dir_.path().toUtf8(), zip::NameCode::Utf8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zip::Pack(Archive(), c.entries);
    // Taken after packing, since the archive lies in the same folder; from here on any new path is
    // an escaped entry or a leftover.
    const QStringList archiveOnly = TreeOf(dir_.path());
    EXPECT_FALSE(UnZipFiles(Archive(), Target()));
    EXPECT_EQ(TreeOf(Target()), before);
    // The list of names alone would not show a file that was overwritten.
    EXPECT_EQ(FileBytes(Target() + "/old.txt"), "old");
    EXPECT_EQ(TreeOf(dir_.path()), archiveOnly);
  }
  ASSERT_TRUE(WriteFileBytes(Archive(), "not an archive"));
  EXPECT_FALSE(UnZipFiles(Archive(), Target()));
  EXPECT_FALSE(UnZipFiles(Path("missing.CJZ"), Target()));
  EXPECT_EQ(TreeOf(Target()), before);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ZipFilesTest, UnZipFilesLogsItsFailure) {
  QTemporaryDir logs;
  // The log is closed before each change of folder, so the next message opens its file in the new
  // place, and the second close completes the file before it is read. The common test folder is
  // set again before the temporary one is deleted.
  CloseLog();
  SetLogFolder(logs.path());
  zip::Pack(Archive(), {File("../x", "bad")});
  EXPECT_FALSE(UnZipFiles(Archive(), Target()));
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
  // The log file is named after the day, such as 20240131.log. The message must name both the
  // archive and the refused entry.
  const QString text = QString::fromUtf8(FileBytes(logs.filePath(QDate::currentDate().toString("yyyyMMdd") + ".log")));
  EXPECT_TRUE(text.contains("(UnZipFiles): 解压文件失败！" + Archive() + ": entry \"../x\": ")) << text.toStdString();
}

TEST_F(ZipFilesTest, ZipFolderPutsTheExtensionsDotAndPacksOnlyTheFilesOfTheFolder) {
  const QString folder = Path("staging");
  ASSERT_TRUE(WriteFileBytes(folder + "/Project", "<FileManage/>"));
  ASSERT_TRUE(WriteFileBytes(folder + "/附件.pdf", "pdf"));
  ASSERT_TRUE(WriteFileBytes(folder + "/sub/deeper.txt", "not packed"));

  // With or without its dot the extension gives out.JSTZS, not outJSTZS or out..JSTZS.
  for (const QString& extension : {QString("JSTZS"), QString(".JSTZS")}) {
    ASSERT_TRUE(ZipFolder(1, Path("out"), folder, extension));
    ASSERT_TRUE(QFile::exists(Path("out.JSTZS")));
    ASSERT_TRUE(UnZipFiles(Path("out.JSTZS"), Path("unpacked")));
    // sub/deeper.txt is missing here: files in subfolders are not packed.
    EXPECT_EQ(TreeOf(Path("unpacked")), (QStringList{"Project", "附件.pdf"}));
    // Removed so that the next pass has to make the archive itself and cannot succeed on the old
    // one.
    ASSERT_TRUE(QFile::remove(Path("out.JSTZS")));
  }
  // With an empty extension the name is used as it is and gets no dot.
  ASSERT_TRUE(ZipFolder(1, Path("whole.name"), folder, QString()));
  ASSERT_TRUE(UnZipFiles(Path("whole.name"), Path("unpacked")));
  EXPECT_EQ(TreeOf(Path("unpacked")), (QStringList{"Project", "附件.pdf"}));

  // Without the folder as root the names carry its path.
  ASSERT_TRUE(ZipFolder(0, Path("rooted"), folder, "zip"));
  ASSERT_TRUE(UnZipFiles(Path("rooted.zip"), Path("rooted")));
  // mid(1) drops the leading slash, so a folder /tmp/x/staging is looked for under
  // rooted/tmp/x/staging.
  const QString below = Path("rooted") + "/" + QDir::cleanPath(folder).mid(1);
  EXPECT_EQ(FileBytes(below + "/Project"), "<FileManage/>");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ZipFilesTest, ZipFolderShowsItsFailureAndKeepsTheOldArchive) {
  // An archive of the same name already exists, and the failed call must neither empty nor delete
  // it.
  ASSERT_TRUE(WriteFileBytes(Path("out.zip"), "old"));
  EXPECT_FALSE(ZipFolder(1, Path("out"), Path("missing"), "zip"));
  // Unlike UnZipFiles, which only logs, this failure goes to the user: one message of kind 3 that
  // names both the archive and the source folder.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].second, 3);
  EXPECT_TRUE(shown_[0].first.contains(Path("out.zip"))) << shown_[0].first.toStdString();
  EXPECT_TRUE(shown_[0].first.contains(Path("missing")));
  EXPECT_EQ(FileBytes(Path("out.zip")), "old");
}

}  // namespace
