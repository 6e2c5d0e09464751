/*
 * Checks the text form of file sizes, the creation of the module folders, the telling of runnable
 * files from documents, the opening of annexes and the icons of a file grid, all with real files
 * in temporary folders. One fixture swaps the desktop opener for a script and the message box for
 * a hook, so a test reads back what was started and what was asked. The opener leaves its result
 * in a file, which the test waits for by polling. The other fixture builds rows in memory whose
 * names only partly match the files on disk, and the tests compare the icon index each row ends up
 * with.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "GuiTestUtil.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/sys/Process.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/tools/AnnexTestUtil.h"

namespace {

using annextest::AnnexFolderScope;
using annextest::FileBytes;
using annextest::WriteFileBytes;

// The unit changes only above its limit, not at it: 1024 is still "1,024B" and 1025 becomes "1K".
// Bytes and K have no decimals, M and G have two, so 1572864 / 1048576 = 1.5 reads "1.50M".
TEST(FormatFileSize, Sizes) {
  QTemporaryDir dir;
  const struct {
    qint64 size;
    const char* text;
  } cases[] = {{0, "0B"},           {1, "1B"},           {1024, "1,024B"},       {1025, "1K"},
               {10 * 1024, "10K"},  {1048576, "1,024K"}, {1048577, "1.00M"},     {1572864, "1.50M"},
               {1073741824, "1,024.00M"}, {1073741825, "1.00G"}, {5368709120, "5.00G"}};
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::number(c.size));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(c.size));  // sparse: no bytes written
    file.close();
    EXPECT_EQ(FormatFileSize(path), QString::fromUtf8(c.text)) << c.size;
  }
  // A missing file gives the same text as an empty one, so a caller cannot tell the two apart by
  // it.
  EXPECT_EQ(FormatFileSize(dir.filePath("missing")), "0B");
}

TEST(CreateAnnexFolders, ModuleFolders) {
  AnnexFolderScope annex;
  // 0 stands for success here and 254 for failure; both kinds of failure below give the same code.
  EXPECT_EQ(CreateAnnexFolders(), 0);
  for (const char* folder : {"基本信息/工程信息", "基本信息/工程设置", "资料管理", "计量管理", "台账管理", "进度支付", "竣工结算"})
    EXPECT_TRUE(QFileInfo(annex.Path(QString::fromUtf8(folder))).isDir()) << folder;
  EXPECT_EQ(CreateAnnexFolders(), 0);  // existing folders are fine

  ASSERT_TRUE(WriteFileBytes(annex.Temp() + "/file-not-folder", "x"));
  // A plain file stands where the annex folder should be, so no folder can be made below it,
  // whatever rights the user has.
  ProjectAnnexDir = annex.Temp() + "/file-not-folder/";
  EXPECT_EQ(CreateAnnexFolders(), 254);
  ProjectAnnexDir.clear();
  EXPECT_EQ(CreateAnnexFolders(), 254);
}

TEST(IsRunnableFile, ProgramsAndScriptsByBitNameOrContent) {
  QTemporaryDir dir;
  // Writes a file that its owner may read and write and adds the execute bit only on request, so a
  // case can offer a single clue: the bit, the name or the content.
  const auto make = [&](const QString& name, const QByteArray& bytes, bool executable = false) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
    return path;
  };
  // The bytes of a real program, saved below as "tool" without the execute bit, leave only the
  // content to judge by. If /bin/true could not be read the case would prove nothing, hence the
  // assert.
  const QByteArray elf = FileBytes("/bin/true");
  ASSERT_FALSE(elf.isEmpty());
  EXPECT_TRUE(IsRunnableFile(make("tool", elf)));  // a program without its bit or a telling name
  EXPECT_TRUE(IsRunnableFile(make("setup.sh", "echo hi\n")));
  EXPECT_TRUE(IsRunnableFile(make("run", "#!/bin/sh\necho hi\n")));
  EXPECT_TRUE(IsRunnableFile(make("start.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n")));
  EXPECT_TRUE(IsRunnableFile(make("安装.exe", QByteArray("MZ") + QByteArray(200, '\0'))));
  EXPECT_TRUE(IsRunnableFile(make("do.py", "print(1)\n")));
  // Here the execute bit alone decides: a text file of the same kind without it is refused on the
  // next line.
  EXPECT_TRUE(IsRunnableFile(make("说明.txt", "text", true)));
  EXPECT_FALSE(IsRunnableFile(make("说明2.txt", "plain text")));
  EXPECT_FALSE(IsRunnableFile(make("图纸.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")));
  EXPECT_FALSE(IsRunnableFile(make("清单.GCFX", "PK\x03\x04")));
}

// The desktop's opener replaced by a script that writes its working folder and then, in one step,
// its argument.
class OpenAnnex : public ::testing::Test {
 protected:
  void SetUp() override {
    // The opener and the message hook are global to the process, so the old values are kept for
    // TearDown; otherwise later tests would run with a script in a deleted folder.
    savedOpener_ = sys::DesktopOpener();
    opener_ = annex_.Temp() + "/opener.sh";
    // A rename within one folder is atomic, so whoever sees ".out" sees the whole argument. The
    // working folder is written before that, so ".cwd" is complete as well once ".out" exists.
    ASSERT_TRUE(WriteFileBytes(opener_, "#!/bin/sh\npwd > \"$0.cwd\"\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n"));
    QFile::setPermissions(opener_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sys::SetDesktopOpener(opener_);
    // No window appears: each question is kept as "kind:text" and answered with answer_, which a
    // test sets before the call.
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      asked_ << QString::number(kind) + ":" + text;
      return answer_;
    });
    folder_ = annex_.Path("资料管理/合同");
    QDir().mkpath(folder_);
  }
  void TearDown() override {
    sys::SetDesktopOpener(savedOpener_);
    SetMessageBoxHook(savedHook_);
  }
  // What the opener was given, once it has run (empty when it was not started).
  QString Opened(int waitMs = 5000) {
    // Looks every 10 ms until the file is there or waitMs has passed. Tests that expect no start
    // pass 100, since they always sit out the full wait.
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(opener_ + ".out") && timer.elapsed() < waitMs) QThread::msleep(10);
    const QString url = QString::fromUtf8(FileBytes(opener_ + ".out"));
    // The result is removed once read, so the next call reports only a new start.
    QFile::remove(opener_ + ".out");
    // The argument is expected as a file URL; toLocalFile undoes the percent encoding of spaces
    // and Chinese names and gives an empty text for anything that is not a file URL.
    return url.isEmpty() ? QString() : QUrl(url).toLocalFile();
  }

  AnnexFolderScope annex_;
  QString opener_, savedOpener_, folder_;
  TMessageBoxHook savedHook_;
  QStringList asked_;
  // 1 is the answer that lets a program be opened; the confirmation test uses 3 as the refusal.
  int answer_ = 1;
};

TEST_F(OpenAnnex, OpensADocumentInItsFolder) {
  // The name has Chinese characters, a space and a part that looks like an option; it must still
  // reach the opener as one argument.
  ASSERT_TRUE(WriteFileBytes(folder_ + "/施工合同 -x.pdf", "%PDF-1.4\n"));
  EXPECT_EQ(OpenFileInFolder("施工合同 -x.pdf", folder_), kAnnexOpened);
  EXPECT_EQ(Opened(), folder_ + "/施工合同 -x.pdf");
  EXPECT_EQ(QString::fromUtf8(FileBytes(opener_ + ".cwd")).trimmed(), folder_);
  EXPECT_TRUE(asked_.isEmpty());
}

TEST_F(OpenAnnex, InUseMissingAndFailedOpens) {
  const QString path = folder_ + "/台账.xls";
  ASSERT_TRUE(WriteFileBytes(path, "x"));
  // A flock lock belongs to one open of the file, so even a second open in this same process
  // conflicts with it. Closing fd frees the lock, and the later failure with this file then comes
  // from the opener alone.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(OpenFileInFolder("台账.xls", folder_), kAnnexInUse);
  ::close(fd);
  EXPECT_EQ(OpenFileInFolder("没有.xls", folder_), kAnnexOpenFailed);
  sys::SetDesktopOpener(annex_.Temp() + "/no-opener");
  EXPECT_EQ(OpenFileInFolder("台账.xls", folder_), kAnnexOpenFailed);
  // The result file stays until it is read, so this one look covers the calls above, the locked
  // and the missing file included.
  EXPECT_EQ(Opened(100), QString());
}

TEST_F(OpenAnnex, NamesThatLeaveTheAnnexFolderAreNotOpened) {
  // Steps upward with either separator, an absolute path and the bare parent are refused alike.
  for (const char* name : {"..\\..\\..\\outside\\keep.txt", "../../../outside/keep.txt", "/etc/hostname", ".."})
    EXPECT_EQ(OpenFileInFolder(QString::fromUtf8(name), folder_), kAnnexOpenFailed) << name;
  // The name is harmless here; it is the folder that lies outside the annex folder.
  EXPECT_EQ(OpenFileInFolder("keep.txt", annex_.Outside()), kAnnexOpenFailed);
  EXPECT_EQ(Opened(100), QString());
}

TEST_F(OpenAnnex, ProgramsAndScriptsOpenOnlyWhenTheUserConfirms) {
  ASSERT_TRUE(WriteFileBytes(folder_ + "/setup.sh", "#!/bin/sh\nrm -rf ~\n"));
  // With the answer 3 the question, of kind 6 and naming the file, is asked once and nothing
  // starts.
  answer_ = 3;
  EXPECT_EQ(OpenFileInFolder("setup.sh", folder_), kAnnexNotConfirmed);
  ASSERT_EQ(asked_.size(), 1);
  EXPECT_TRUE(asked_[0].startsWith("6:")) << asked_[0].toStdString();
  EXPECT_TRUE(asked_[0].contains("setup.sh"));
  EXPECT_EQ(Opened(100), QString());

  // The same file opens once the answer is 1. The script only records its argument, so the content
  // of setup.sh is not run.
  answer_ = 1;
  EXPECT_EQ(OpenFileInFolder("setup.sh", folder_), kAnnexOpened);
  EXPECT_EQ(Opened(), folder_ + "/setup.sh");
}

// Rows of a document folder: two sub-folders, files on disk and not, a deleted row; the view
// shows the live rows and stands on 图纸.
class AnnexGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GUI();
    for (const char* field : {"GUIDA", "GUIDB", "FJName", "FJSuffix"}) rows_.AddFieldDef(field, db::FieldType::Text);
    for (const char* field : {"FJType", "ImgIndex", "IsDel"}) rows_.AddFieldDef(field, db::FieldType::Integer);
    rows_.CreateDataSet();
    // How the rows meet the disk: f1 has a folder and f2 has none; a and b have files, c has none;
    // the file of d lies one level deeper, in 子目录; e shares its name with a but is deleted.
    Add("f1", "子目录", "", 0);
    Add("f2", "空目录", "", 0);
    Add("a", "说明", ".txt", 1);
    Add("b", "图纸", ".pdf", 1);
    Add("c", "缺失", ".doc", 1);
    Add("d", "深处", ".txt", 1);
    Add("e", "说明", ".txt", 1, -1);
    rows_.SetFilter(" IsDel>=0");
    rows_.SetFiltered(true);
    // The filter hides e, and the view stands on b, neither first nor last, so a lost position
    // would show.
    rows_.Locate("GUIDA", QString("b"));
    folder_ = annex_.Path("资料管理/资料");
    WriteFileBytes(folder_ + "/说明.txt", "a");
    WriteFileBytes(folder_ + "/图纸.pdf", "%PDF-1.4\n");
    WriteFileBytes(folder_ + "/子目录/深处.txt", "d");
    // The single icon here has index 0, the value expected for a sub-folder; icons of files come
    // after it.
    images_ << QIcon(QPixmap(16, 16));
  }
  // ImgIndex is left unset, so a row that gets no icon can be told from one with index 0.
  void Add(const char* key, const char* name, const char* suffix, int type, int isDel = 0) {
    rows_.Append();
    rows_.FieldByName("GUIDA").SetValue(QString::fromUtf8(key));
    rows_.FieldByName("FJName").SetValue(QString::fromUtf8(name));
    rows_.FieldByName("FJSuffix").SetValue(QString::fromUtf8(suffix));
    rows_.FieldByName("FJType").SetValue(type);
    rows_.FieldByName("IsDel").SetValue(isDel);
    rows_.Post();
  }
  // ImgIndex of every row by key ("-" when not set), filtering off for the look.
  QString Images() {
    QStringList images;
    const bool filtered = rows_.Filtered();
    // The deleted row is hidden by the filter and would be missing from the text. Afterwards the
    // filter flag goes back to what it was and the current row is set to b.
    rows_.SetFiltered(false);
    for (int row = 0; row < rows_.RecordCount(); ++row) {
      const QVariant index = rows_.RowValue(row, rows_.FieldIndex("ImgIndex"));
      images << rows_.RowValue(row, rows_.FieldIndex("GUIDA")).toString() + "=" +
                    (index.isValid() ? index.toString() : "-");
    }
    rows_.SetFiltered(filtered);
    rows_.Locate("GUIDA", QString("b"));
    return images.join(' ');
  }

  guitest::GuiApp app_;
  AnnexFolderScope annex_;
  db::MemTable rows_;
  QString folder_;
  TAnnexIconList images_, columnIcons_;
};

TEST_F(AnnexGrid, EveryRowWithAFileOnDiskGetsItsOwnIcon) {
  columnIcons_ << QIcon() << QIcon() << QIcon() << QIcon();  // left from the folder listed before
  LoadAnnexGrid(&columnIcons_, rows_, images_, nullptr, folder_);
  // 3 = the one icon from images_ plus one each for 说明.txt and 图纸.pdf; the four left from before
  // are gone.
  EXPECT_EQ(columnIcons_.size(), 3);
  const QString images = Images();
  // Which of the two files comes first is left open, so both numberings pass: a=1 b=2 or a=2 b=1.
  EXPECT_TRUE(images == "f1=0 f2=- a=1 b=2 c=- d=- e=-" || images == "f1=0 f2=- a=2 b=1 c=- d=- e=-")
      << images.toStdString();
  EXPECT_EQ(rows_.Filter(), " IsDel>=0");
  EXPECT_TRUE(rows_.Filtered());
  EXPECT_EQ(rows_.FieldByName("GUIDA").AsString(), "b");
}

TEST_F(AnnexGrid, SubFoldersComeFromTheTreeWhenThereIsOne) {
  db::MemTable folders;
  for (const char* field : {"GUIDA", "GUIDB", "FJName"}) folders.AddFieldDef(field, db::FieldType::Text);
  folders.CreateDataSet();
  // The tree knows 空目录 below 资料 but not 子目录, the reverse of the disk. So f2 gets the folder icon
  // and f1 none, which shows that the disk is not asked for sub-folders here.
  for (const auto& [key, parent, name] : {std::tuple{"r", "", "资料"}, {"x", "r", "空目录"}}) {
    folders.Append();
    folders.FieldByName("GUIDA").SetValue(QString::fromUtf8(key));
    folders.FieldByName("GUIDB").SetValue(QString::fromUtf8(parent));
    folders.FieldByName("FJName").SetValue(QString::fromUtf8(name));
    folders.Post();
  }
  widgets::TreeList tree;
  tree.CreateColumn("colName", "名称", "FJName", 160);
  tree.SetDataSet(&folders, "GUIDA", "GUIDB", "");
  folders.Locate("GUIDA", QString("r"));
  LoadAnnexGrid(&columnIcons_, rows_, images_, &tree, folder_);
  const QString images = Images();
  EXPECT_TRUE(images.startsWith("f1=- f2=0 ")) << images.toStdString();
}

TEST_F(AnnexGrid, NothingChangesWithoutIconsOrFilesOrOutsideTheAnnexFolder) {
  // Each of the three calls lacks one thing: a list to fill, files in the folder, a folder inside
  // the annex folder. None may touch ImgIndex or the icon list.
  LoadAnnexGrid(nullptr, rows_, images_, nullptr, folder_);
  QDir().mkpath(annex_.Path("空"));
  LoadAnnexGrid(&columnIcons_, rows_, images_, nullptr, annex_.Path("空"));
  LoadAnnexGrid(&columnIcons_, rows_, images_, nullptr, annex_.Outside());
  EXPECT_EQ(Images(), "f1=- f2=- a=- b=- c=- d=- e=-");
  EXPECT_TRUE(columnIcons_.isEmpty());
}

}  // namespace
