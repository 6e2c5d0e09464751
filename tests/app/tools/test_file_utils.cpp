/*
 * Checks the file helpers: splitting and cleaning names, listing, copying, moving and deleting
 * folders, and copying one file with progress. The tests that touch the disk work in temporary
 * folders and look at what is there afterwards, and FolderTree builds the same small tree anew for
 * each of its tests. A progress window lives only while a copy is running, so the tests start a
 * zero timer before the call, let it look for the window while the copy handles events, and check
 * its findings after the return.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "GuiTestUtil.h"
#include "app/tools/uFileUtils.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Gauge.h"

namespace {

// Replaces whatever the file held before. An ASSERT here leaves only this helper and marks the
// failure; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// What a progress window of the copying routines showed while they worked.
struct ShownProgress {
  QString title, label;
  // -1 tells a window that was never seen from one with a real maximum of 0.
  int maximum = -1;
  int windows = 0;
  bool systemGauge = false;  // the gauge that shows a maximum of 0 (an empty folder) as empty
};

ShownProgress WatchProgress() {
  ShownProgress shown;
  // The copying routines do not hand out their window, so it is looked for among the application's
  // top-level widgets. If several dialogs are visible, the last one gives the texts and windows
  // tells how many there were.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(w);
    if (!dialog || !dialog->isVisible()) continue;
    ++shown.windows;
    shown.title = dialog->windowTitle();
    shown.label = dialog->labelText();
    shown.maximum = dialog->maximum();
    shown.systemGauge = dialog->findChild<widgets::Gauge*>() != nullptr;
  }
  return shown;
}

int ProgressWindowsLeft() {
  int count = 0;
  // Hidden dialogs count too, unlike in WatchProgress, so a window that was closed but not
  // destroyed is still found.
  for (QWidget* w : QApplication::topLevelWidgets()) count += qobject_cast<QProgressDialog*>(w) ? 1 : 0;
  return count;
}

TEST(FileNameParts, FolderAndExtension) {
  EXPECT_EQ(FileNameWithoutExt("/home/u/工程/合同.JSF"), "合同");
  EXPECT_EQ(FileNameWithoutExt("附件\\a.b.doc"), "a.b");
  // The dot belongs to the folder u.v, so the name has no extension and comes back whole.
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
  // Only the part after the last slash or backslash changes. Forbidden characters are replaced by
  // full-width or similar signs, dots by a middle dot, and control characters vanish. Leading
  // hyphens are dropped while later ones stay: --rm -rf becomes rm -rf. The literal with \x7f is
  // split before the d, which would otherwise be read as a further hex digit.
  const Case cases[] = {
      {"/home/u/out/a\\b:c", "/home/u/out/a\\b：c"},
      // Stored paths separate folders with "\": only the name after the last one is made valid.
      {"合同资料\\施工合同\\a:b", "合同资料\\施工合同\\a：b"},
      {"合同资料\\施工合同\\", "合同资料\\施工合同\\"},
      {"D:\\工程\\-x", "D:\\工程\\x"},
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
  // A zero character would end a C string, so this case cannot stand in the table.
  EXPECT_EQ(MakeValidFileName(QString("a") + QChar(0) + "b"), "ab");
}

TEST(SafePathComponent, NeverLeavesTheFolderItIsPutIn) {
  // Separators and reserved characters become one underscore each, so the dots in a_.._.._b are
  // just part of a single name. A name that is empty, one dot or two dots is replaced as a whole,
  // while 第1.5期 keeps its dot.
  const std::pair<QString, QString> cases[] = {
      {"单项工程", "单项工程"},   {"a/../../b", "a_.._.._b"}, {"..", "_"},         {".", "_"},
      {"", "_"},                  {"C:\\x", "C__x"},         {"a*?\"<>|b", "a______b"}, {QString("a\tb") + QChar(0x7F), "a_b_"},
      {"第1.5期", "第1.5期"},
  };
  for (const auto& [name, result] : cases) EXPECT_EQ(SafePathComponent(name), result) << name.toStdString();
  EXPECT_EQ(SafePathComponent(QString(200, u'长')).size(), 120);
  // A cut through a surrogate pair leaves no half character.
  const QString emoji = QString(119, u'a') + QString::fromUtf8("😀");
  // The limit is 120 UTF-16 units. Here 119 letters and an emoji of two units make 121; a cut at
  // 120 would split the pair, so the result stops at 119.
  EXPECT_EQ(SafePathComponent(emoji), QString(119, u'a'));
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
  // Only files directly in the folder are listed: sub and sub/c.txt are missing, the dot file is
  // there, and the names come sorted.
  const QStringList names = ListFilesInFolder(dir.path());
  EXPECT_EQ(names, QStringList({".hidden", "b.txt"}));
  QDir(dir.path()).mkdir("empty");
  EXPECT_TRUE(IsFolderEmpty(dir.filePath("empty")));
}

TEST(PathsOverlap, OneItemOrOneInsideTheOtherThroughLinksAndNotYetMadeParts) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath("a/b");
  QDir(dir.path()).mkpath("ab");
  ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("link")));
  // a and ab share a first letter but no folder, so comparing the paths as text prefixes would
  // give a wrong answer. The link leads to a, hence link/b is a/b, and link/new/x lies inside a
  // although new does not exist yet.
  struct Case {
    const char* first;
    const char* second;
    bool overlap;
  } cases[] = {
      {"a", "a", true},          {"a", "a/b", true},        {"a/b", "a", true},
      {"a", "ab", false},        {"a/b", "ab", false},      {"link/b", "a/b", true},
      {"a", "link/new/x", true}, {"a/b/../b", "a/b", true}, {"new", "new/x", true},
      {"new", "newer", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathsOverlap(dir.filePath(c.first), dir.filePath(c.second)), c.overlap) << c.first << " " << c.second;
}

TEST(IsFileInUse, MissingFreeAndLockedFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath("20190101.log");
  EXPECT_FALSE(IsFileInUse(path));
  WriteFile(path, "x");
  EXPECT_FALSE(IsFileInUse(path));
  // An flock lock belongs to the open file and not to the process, so the lock taken here also
  // stands against a second open of the same path within this test.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(IsFileInUse(path));
  ::close(fd);
  EXPECT_FALSE(IsFileInUse(path));
}

}  // namespace

namespace {

// A small folder tree: a.txt, .hid, sub/b.txt, sub/deep/c.txt, empty/, .git/x
class FolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.filePath("src");
    QDir().mkpath(root_ + "/sub/deep");
    QDir().mkpath(root_ + "/empty");
    QDir().mkpath(root_ + "/.git");
    WriteFile(root_ + "/a.txt", "A");
    WriteFile(root_ + "/.hid", "H");
    WriteFile(root_ + "/sub/b.txt", "B");
    WriteFile(root_ + "/sub/deep/c.txt", "C");
    WriteFile(root_ + "/.git/x", "X");
  }
  QString Path(const QString& rel) const { return dir_.filePath(rel); }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    // A missing file gives a text of its own, so that it cannot be mistaken for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir_;
  QString root_;
};

TEST_F(FolderTree, ListFolderFilesSkipsDotFoldersAndListsEmptyOnes) {
  QStringList list;
  ASSERT_TRUE(ListFolderFiles(list, root_));
  QStringList rel;
  // Cuts off the root and the slash after it. Folders with content appear only through their
  // files; empty has none and is listed itself, so that a copy can make it again.
  for (const QString& p : list) rel << p.mid(root_.size() + 1);
  EXPECT_EQ(rel, QStringList({".hid", "a.txt", "empty", "sub/b.txt", "sub/deep/c.txt"}));
}

TEST_F(FolderTree, CopyFolderFilesMirrorsTheTree) {
  int steps = 0;
  ASSERT_TRUE(CopyFolderFiles(root_, Path("dst"), 1, [&steps] { ++steps; }));
  // Four files and the folder empty make one step each; .git is not counted.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(Read(Path("dst/a.txt")), "A");
  EXPECT_EQ(Read(Path("dst/sub/deep/c.txt")), "C");
  EXPECT_TRUE(QDir(Path("dst/empty")).exists());
  EXPECT_FALSE(QDir(Path("dst/.git")).exists());
  EXPECT_EQ(Read(root_ + "/a.txt"), "A");  // copied, not moved
}

TEST_F(FolderTree, CopyFolderFilesWithoutAStepShowsItsOwnWindow) {
  REQUIRE_GUI();
  ShownProgress shown;
  // Queued before the call, the timer fires when the copy first handles events. If that never
  // happened, shown would keep its windows of 0 and the check below would fail.
  QTimer::singleShot(0, [&shown] { shown = WatchProgress(); });
  ASSERT_TRUE(CopyFolderFiles(root_, Path("dst"), 1));
  EXPECT_EQ(shown.windows, 1);
  EXPECT_EQ(shown.label, "正在分析数据，请稍后...");
  EXPECT_EQ(shown.maximum, 5);  // one step per listed path
  EXPECT_TRUE(shown.systemGauge);
  EXPECT_EQ(Read(Path("dst/sub/deep/c.txt")), "C");
  EXPECT_EQ(ProgressWindowsLeft(), 0);
}

TEST_F(FolderTree, CopyFolderShellIntoExistingFolderOrAsTarget) {
  // The target decides the meaning: copy does not exist yet and becomes the copy itself, while
  // into exists, so the folder lands inside it as into/src.
  ASSERT_TRUE(CopyFolderShell(root_, Path("copy")));
  EXPECT_EQ(Read(Path("copy/sub/b.txt")), "B");
  QDir().mkpath(Path("into"));
  ASSERT_TRUE(CopyFolderShell(root_, Path("into")));
  EXPECT_EQ(Read(Path("into/src/sub/b.txt")), "B");
  // A file into an existing folder keeps its name and replaces the older copy.
  WriteFile(Path("into/a.txt"), "old");
  ASSERT_TRUE(CopyFolderShell(root_ + "/a.txt", Path("into")));
  EXPECT_EQ(Read(Path("into/a.txt")), "A");
  EXPECT_FALSE(CopyFolderShell(Path("missing"), Path("into")));
}

TEST_F(FolderTree, ShellFileOperationModes) {
  // The modes are 1 copy, 2 delete, 3 move and 4 rename; 9 is none of them and fails. The steps
  // build on each other, as the file copied first is the one renamed next. Missing target folders
  // such as new/dir are made on the way.
  ASSERT_TRUE(ShellFileOperation(root_ + "/a.txt", Path("new/dir/a1.txt"), 1));
  EXPECT_EQ(Read(Path("new/dir/a1.txt")), "A");
  ASSERT_TRUE(ShellFileOperation(Path("new/dir/a1.txt"), Path("new/a2.txt"), 4));
  EXPECT_FALSE(QFile::exists(Path("new/dir/a1.txt")));
  ASSERT_TRUE(ShellFileOperation(root_ + "/sub", Path("moved/sub"), 3));
  EXPECT_EQ(Read(Path("moved/sub/deep/c.txt")), "C");
  EXPECT_FALSE(QDir(root_ + "/sub").exists());
  ASSERT_TRUE(ShellFileOperation(Path("moved"), "", 2));
  EXPECT_FALSE(QDir(Path("moved")).exists());
  // A failure is reported, not passed off as success.
  EXPECT_FALSE(ShellFileOperation(Path("nothing-here"), Path("x"), 1));
  // Deleting something that is not there fails here, whereas DeleteFolder reports success for it.
  EXPECT_FALSE(ShellFileOperation(Path("nothing-here"), "", 2));
  EXPECT_FALSE(ShellFileOperation(root_ + "/a.txt", Path("y"), 9));
}

TEST_F(FolderTree, DeleteFolderRemovesTreeButNotLinkTargets) {
  QDir().mkpath(Path("keep"));
  WriteFile(Path("keep/k.txt"), "K");
  // The link sits inside the tree but points outside it. It must be removed as a link and not
  // entered, or k.txt would go with it.
  ASSERT_TRUE(QFile::link(Path("keep"), root_ + "/link"));
  EXPECT_TRUE(DeleteFolder(root_));
  EXPECT_FALSE(QDir(root_).exists());
  EXPECT_EQ(Read(Path("keep/k.txt")), "K");
  EXPECT_TRUE(DeleteFolder(Path("never-was")));
}

TEST(CopyFileWithProgress, CopiesEveryByteInPortions) {
  QTemporaryDir dir;
  for (int size : {0, 1, 50, 12345}) {
    QByteArray bytes(size, '\0');
    // The pattern repeats only after 256 bytes, so a shifted portion usually shows in the
    // comparison.
    for (int i = 0; i < size; ++i) bytes[i] = char(i * 7);
    WriteFile(dir.filePath("in.bin"), bytes);
    QList<int> gauge;
    ASSERT_TRUE(CopyFileWithProgress(dir.filePath("in.bin"), dir.filePath("out/x/copy.bin"), true,
                                     [&gauge](int p) { gauge << p; }))
        << size;
    QFile out(dir.filePath("out/x/copy.bin"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), bytes) << size;
    ASSERT_FALSE(gauge.isEmpty());
    // An empty file has no bytes to count and its gauge ends at 0; the others end at 100, and the
    // values never go back.
    EXPECT_EQ(gauge.last(), size == 0 ? 0 : 100);
    EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
    if (size == 50) {
      EXPECT_EQ(gauge.size(), 51);  // one byte per portion
    }
  }
  REQUIRE_GUI();
  widgets::DialogHook hook;
  // The answer is queued before the call that raises the message box.
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  EXPECT_FALSE(CopyFileWithProgress(dir.filePath("missing.bin"), dir.filePath("o.bin"), false));
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].kind, widgets::DialogKind::Message);
  EXPECT_EQ(hook.Requests()[0].text, "源文件不存在");
  EXPECT_FALSE(QFile::exists(dir.filePath("o.bin")));
}

TEST(CopyFileWithProgress, ACopyOntoItselfKeepsTheFile) {
  QTemporaryDir dir;
  QByteArray bytes(5000, '\0');
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 13);
  WriteFile(dir.filePath("in.bin"), bytes);
  // Opening the target for writing would empty the source before it was read, so the copy must
  // notice that both are one file. The second spelling goes through /./, which a comparison of the
  // path texts would miss.
  const QString sameFiles[] = {dir.filePath("in.bin"), dir.path() + "/./in.bin"};
  for (const QString& target : sameFiles) {
    EXPECT_TRUE(CopyFileWithProgress(dir.filePath("in.bin"), target, false)) << target.toStdString();
    QFile in(dir.filePath("in.bin"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), bytes) << target.toStdString();
  }
}

TEST(CopyFileWithProgress, WithoutAGaugeItsOwnWindowShowsOnlyWhenAsked) {
  REQUIRE_GUI();
  QTemporaryDir dir;
  WriteFile(dir.filePath("in.bin"), QByteArray(300, 'x'));
  for (bool show : {true, false}) {
    ShownProgress shown;
    QTimer::singleShot(0, [&shown] { shown = WatchProgress(); });
    ASSERT_TRUE(CopyFileWithProgress(dir.filePath("in.bin"), dir.filePath("copy.bin"), show));
    EXPECT_EQ(shown.windows, show ? 1 : 0);
    if (show) {
      EXPECT_EQ(shown.title, "进度");
      EXPECT_EQ(shown.label, "正在分析数据，请稍后...");
      // The scale is percent here, whatever the size of the file, while the folder copy has one
      // step per listed path.
      EXPECT_EQ(shown.maximum, 100);
    }
    EXPECT_EQ(ProgressWindowsLeft(), 0);
  }
}

}  // namespace
