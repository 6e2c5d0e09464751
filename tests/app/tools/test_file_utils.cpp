#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/tools/uFileUtils.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(FileNameParts, FolderAndExtension) {
  EXPECT_EQ(FileNameWithoutExt("/home/u/工程/合同.JSF"), "合同");
  EXPECT_EQ(FileNameWithoutExt("附件\\a.b.doc"), "a.b");
  EXPECT_EQ(FileNameWithoutExt("/home/u.v/name"), "name");
  EXPECT_EQ(ChangeFileNameKeepPath("/home/u/合同.JSF"), "/home/u/合同");
  EXPECT_EQ(ChangeFileNameKeepPath("合同.JSF"), "合同");
  EXPECT_EQ(ReplaceFileExt("/home/u/合同.JSF", ".JSFX"), "/home/u/合同.JSFX");
  // The only dot lies in a folder name: the extension is appended.
  EXPECT_EQ(ReplaceFileExt("/home/u.v/合同", ".JSF"), "/home/u.v/合同.JSF");
  EXPECT_EQ(ReplaceFileExt("D:\\u.v\\a", ".x"), "D:\\u.v\\a.x");
  EXPECT_EQ(ReplaceFileExt("a", ".x"), "a.x");
}

TEST(MakeValidFileName, ReplacesForbiddenCharactersOfTheName) {
  struct Case {
    const char* path;
    const char* result;
  };
  const Case cases[] = {
      {"/home/u/out/a\\b:c", "/home/u/out/a＼b：c"},
      {"a:b", "a：b"},
      {"名称*?<>|\"x", "名称＊？〈〉｜＂x"},
      {"v1.2•final", "v1·2·final"},
      {"/tmp/x/", "/tmp/x/"},
      {"--rm -rf", "rm -rf"},
      {"/tmp/-name", "/tmp/name"},
      {"a\tb\nc\x7f" "d", "abcd"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeValidFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.result)) << c.path;
  EXPECT_EQ(MakeValidFileName(QString("a") + QChar(0) + "b"), "ab");
}

TEST(Folders, EmptyFolderAndFileList) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_TRUE(IsFolderEmpty(dir.path()));
  QDir(dir.path()).mkdir("sub");
  EXPECT_FALSE(IsFolderEmpty(dir.path()));
  WriteFile(dir.filePath("b.txt"), "x");
  WriteFile(dir.filePath(".hidden"), "x");
  WriteFile(dir.filePath("sub/c.txt"), "x");
  const QStringList names = ListFilesInFolder(dir.path());
  EXPECT_EQ(names, QStringList({".hidden", "b.txt"}));
  QDir(dir.path()).mkdir("empty");
  EXPECT_TRUE(IsFolderEmpty(dir.filePath("empty")));
}

TEST(IsFileInUse, MissingFreeAndLockedFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath("20190101.log");
  EXPECT_FALSE(IsFileInUse(path));
  WriteFile(path, "x");
  EXPECT_FALSE(IsFileInUse(path));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(IsFileInUse(path));
  ::close(fd);
  EXPECT_FALSE(IsFileInUse(path));
}

}  // namespace
