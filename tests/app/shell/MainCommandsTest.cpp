// The project commands of the main window without its widgets: the project transaction's result,
// save as, the integrated file, the user manual and the outside tools.
#include "app/shell/uFrameDictionaries.h"
#include "app/shell/uMainCommands.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRecentProjects.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Dialogs.h"

#include "MainWindowFixture.h"

#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using mainwindow::MainWindowTest;
using mainwindow::ReadFromFile;

// Each test starts with project 甲 open and one annex file on disk, so a save as has both a
// database and an annex to carry. The base class points AppDir and ExtSavePathDef at temporary
// folders, records message texts in `shown`, and answers them from `answers`, or with 1 once that
// queue is empty.
class MainCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(projectroutines::OpenProjectByRoutines(MakeProjectFile(QStringLiteral("甲"))));
    WriteAnnex(QStringLiteral("基本信息/说明.txt"));
  }
  // Needs an open project, since ProjectAnnexDir is read at the call: after another project is
  // opened, the same relative path lands in that project's annex folder.
  void WriteAnnex(const QString& relative) {
    const QString path = NormalizeFolder(ProjectAnnexDir) + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("annex");
  }
  // The update goes straight through the project connection, past any window that would report an
  // edit, so ProjectModified is set by hand. JS-9 is the mark the tests then look for in the saved
  // file.
  void Change() {
    dmData().ConJS.Execute(QStringLiteral("UPDATE ProInfo SET DataName = 'JS-9' WHERE GUIDA = '2'"));
    ProjectModified = 1;
  }
};

TEST_F(MainCommandsTest, SaveAsMakesTheNewFileTheOpenProject) {
  SaveProjectRecord(QStringLiteral("甲"), ExtSavePathDef);
  const QString folder = NormalizeFolder(ExtSavePathDef) + QStringLiteral("另/");
  QDir().mkpath(folder);
  Change();
  widgets::DialogHook hook;
  // The name is chosen with a lower-case extension on purpose: 乙.jsf goes in and 乙.JSF is expected
  // on disk.
  hook.Push(widgets::DialogAnswer::Files({folder + QStringLiteral("乙.jsf")}));
  ASSERT_TRUE(SaveProjectAs(nullptr));
  EXPECT_EQ(hook.Requests()[0].filter, "澄衡计价文件(*.JSF)");
  EXPECT_EQ(ProjectName, "乙");
  EXPECT_EQ(OpenProjectName, "乙");
  EXPECT_EQ(NormalizeFolder(OpenProjectFileDir), folder);
  EXPECT_EQ(SavedAsMark, 1);
  EXPECT_EQ(ProjectModified, 0);
  const QString file = folder + QStringLiteral("乙.JSF");
  // Read through a second connection on the file itself, so the value must have reached the disk
  // and not just the project connection.
  EXPECT_EQ(ReadFromFile(file, "select DataName from ProInfo where GUIDA = '2'").toString(), "JS-9");
  // Tells the two spellings apart on a case-sensitive file system; elsewhere 乙.jsf would be found
  // as 乙.JSF.
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("乙.jsf"))) << "one spelling of the extension";
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("乙_附件/基本信息/说明.txt"))) << "the annexes go along";
  EXPECT_TRUE(QFile(ProjectRecordFileName()).open(QIODevice::ReadOnly));
  QFile list(ProjectRecordFileName());
  list.open(QIODevice::ReadOnly);
  EXPECT_TRUE(QString::fromUtf8(list.readAll()).contains("乙")) << "in the recent list";
}

// A data-sheet frame that writes its edit into the project when it is asked to.
class TFrontFrame : public QWidget, public TCachedFrame {
 public:
  void SaveData() override {
    ++saves;
    dmData().ConJS.Execute(QStringLiteral("UPDATE ProInfo SET DataName = 'JS-frame' WHERE GUIDA = '2'"));
  }
  // Both frames of the test write the same value, so the database cannot tell which one saved;
  // this count can.
  int saves = 0;
};

TEST_F(MainCommandsTest, SavingTheDataSavesTheFramesAtTheFront) {
  CreateFrameDictionaries();
  TFrontFrame front, behind;
  FrameDictionaries()->PanelFrames.insert(QStringLiteral("TfmProGCSMa"), &front);
  FrameDictionaries()->PanelFrames.insert(QStringLiteral("TfmProGCSMb"), &behind);
  FrameDictionaries()->PanelFront = QStringLiteral("TfmProGCSMa");
  ASSERT_TRUE(SaveAllData());
  EXPECT_EQ(front.saves, 1);
  EXPECT_EQ(behind.saves, 0) << "frames behind were saved when they left the front";
  EXPECT_EQ(dmData().ConJS.ScalarValue(QStringLiteral("select DataName from ProInfo where GUIDA = '2'")).toString(),
            "JS-frame");
  *FrameDictionaries() = TFrameDictionaries{};  // the frames are the test's own
}

TEST_F(MainCommandsTest, SaveAsOntoItsOwnFileAsksAndKeepsFileAndAnnexes) {
  const QString own = NormalizeFolder(ProjectFileDir) + ProjectName + QStringLiteral(".JSF");
  ASSERT_TRUE(QFileInfo::exists(own));
  Change();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({own}));
  // 1 lets the replacement go on, and 3 stops it in the next test. An empty queue would also give
  // 1, so this spells the reply out.
  answers = {1};
  ASSERT_TRUE(SaveProjectAs(nullptr));
  EXPECT_EQ(shown, QStringList{"当前目录下已存在此工程，是否替换？"});
  EXPECT_EQ(ProjectName, "甲");
  EXPECT_EQ(ReadFromFile(own, "select DataName from ProInfo where GUIDA = '2'").toString(), "JS-9");
  // Source and target annex folder are the same here: a save that cleared the target before
  // copying would lose the annexes.
  EXPECT_TRUE(QFileInfo::exists(NormalizeFolder(ProjectAnnexDir) + QStringLiteral("基本信息/说明.txt")));
  EXPECT_EQ(ProjectModified, 0);
}

TEST_F(MainCommandsTest, SaveAsOverAnotherProjectAsksAndCancelLeavesIt) {
  const QString other = MakeProjectFile(QStringLiteral("丙"));
  // Read inside a lambda so the file is closed again before the command runs; the bytes are
  // compared after the cancelled save.
  const QByteArray before = [&] {
    QFile f(other);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({other}));
  answers = {3};
  EXPECT_FALSE(SaveProjectAs(nullptr));
  EXPECT_EQ(shown, QStringList{"当前目录下已存在此工程，是否替换？"});
  EXPECT_EQ(ProjectName, "甲");
  QFile after(other);
  after.open(QIODevice::ReadOnly);
  EXPECT_EQ(after.readAll(), before);

  // Replaced: the other project's annexes give way to this one's.
  QFile stale(NormalizeFolder(ExtSavePathDef) + QStringLiteral("丙_附件/旧.txt"));
  // MakeProjectFile already made 丙_附件, so the file can be created directly. The QFile object keeps
  // its path after close, which lets stale.exists() look at the disk again after the save.
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  hook.Push(widgets::DialogAnswer::Files({other}));
  answers = {1};
  ASSERT_TRUE(SaveProjectAs(nullptr));
  EXPECT_EQ(ProjectName, "丙");
  EXPECT_FALSE(stale.exists());
  EXPECT_TRUE(QFileInfo::exists(NormalizeFolder(ExtSavePathDef) + QStringLiteral("丙_附件/基本信息/说明.txt")));
}

// The layout is 丁.JSF beside 丁_附件, with the open project 戊.JSF and its 戊_附件 inside 丁_附件. Clearing
// the annex folder of 丁 to replace it would delete the project being saved, so the command has to
// fail and leave both projects in place.
TEST_F(MainCommandsTest, ReplacingAProjectWhoseAnnexFolderHoldsTheOpenOneIsRefused) {
  const QString outer = NormalizeFolder(ExtSavePathDef);
  const QString nested = outer + QStringLiteral("丁_附件/");
  ASSERT_TRUE(QDir().mkpath(nested));
  // MakeProjectFile builds its paths from ExtSavePathDef, so the setting points at the nested
  // folder while 戊 is made and goes back before 丁 is made.
  ExtSavePathDef = nested;
  const QString inner = MakeProjectFile(QStringLiteral("戊"));
  ExtSavePathDef = outer;
  ASSERT_TRUE(projectroutines::OpenProjectByRoutines(inner));
  WriteAnnex(QStringLiteral("基本信息/说明.txt"));
  const QString target = MakeProjectFile(QStringLiteral("丁"));
  const qint64 targetSize = QFileInfo(target).size();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({target}));
  // One reply for the question; the refusal that follows takes the default 1.
  answers = {1};
  EXPECT_FALSE(SaveProjectAs(nullptr));
  EXPECT_EQ(shown, QStringList({"当前目录下已存在此工程，是否替换？",
                                "附件文件夹创建失败，请检查另存为目录下是否存在此文件夹并手动删除！"}));
  EXPECT_EQ(ProjectName, "戊");
  EXPECT_TRUE(QFileInfo::exists(inner));
  EXPECT_TRUE(QFileInfo::exists(nested + QStringLiteral("戊_附件/基本信息/说明.txt")));
  EXPECT_EQ(QFileInfo(target).size(), targetSize);
}

// An annex folder that cannot be made (a file stands at its path) stops the command with the
// project files as they were: no new project file, a replaced one unchanged.
TEST_F(MainCommandsTest, SaveAsWhoseAnnexFolderCannotBeMadeLeavesTheFilesAsTheyWere) {
  const QString folder = NormalizeFolder(ExtSavePathDef);
  const QString other = MakeProjectFile(QStringLiteral("丙"));
  // A file that cannot be opened gives an empty array, the same as an empty file. The check that
  // otherBefore is not empty keeps the later comparison from passing on two failed reads.
  const auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray otherBefore = bytes(other);
  ASSERT_FALSE(otherBefore.isEmpty());
  // MakeProjectFile made this folder; it must go before a plain file can take its path.
  ASSERT_TRUE(QDir(folder + QStringLiteral("丙_附件")).removeRecursively());
  for (const QString& name : {QStringLiteral("乙"), QStringLiteral("丙")}) {
    QFile blocker(folder + name + QStringLiteral("_附件"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
  }
  struct Case {
    QString chosen;
    QList<int> answers;
    QStringList shown;
  };
  const QString refused = QStringLiteral("附件文件夹创建失败，请检查另存为目录下是否存在此文件夹并手动删除！");
  // 乙.JSF does not exist yet, so the refusal comes without a question. 丙.JSF exists, so the
  // question comes first and its reply 1 leads on to the same refusal.
  const QList<Case> cases = {
      {folder + QStringLiteral("乙.JSF"), {}, {refused}},
      {other, {1}, {QStringLiteral("当前目录下已存在此工程，是否替换？"), refused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    shown.clear();
    answers = c.answers;
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({c.chosen}));
    EXPECT_FALSE(SaveProjectAs(nullptr));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ProjectName, "甲");
  }
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("乙.JSF"))) << "a project file without its annexes stays";
  EXPECT_EQ(bytes(other), otherBefore) << "the replaced project was overwritten by a failed save as";
  // Hidden files are listed too, so a leftover with a leading dot and JSF in its name would show
  // up. The two blocker files carry no JSF and drop out; 甲.JSF is the project opened in SetUp.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("JSF")),
            QStringList({QStringLiteral("丙.JSF"), QStringLiteral("甲.JSF")}))
      << "no temporary file is left beside them";
}

TEST_F(MainCommandsTest, TheIntegratedFileIsWrittenOrItsFailureShown) {
  const QString target = NormalizeFolder(ExtSavePathDef) + QStringLiteral("交换.JSFX");
  // Without the archive library nothing can be written, and the command says so.
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({target}));
  answers = {1};
  EXPECT_FALSE(SaveIntegratedFile(nullptr));
  // The question comes first and the failure second. This is an ASSERT because shown[1] is read
  // next.
  ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
  EXPECT_TRUE(shown[1].startsWith("集成文件保存失败！\r\n")) << shown[1].toStdString();
  EXPECT_TRUE(shown[1].contains("UnZip.so")) << shown[1].toStdString();
  EXPECT_FALSE(QFileInfo::exists(target));

  // The library cannot write where it is asked to: the reason is shown with the failure.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + QStringLiteral("UnZip.so")));
  const QString nowhere = NormalizeFolder(ExtSavePathDef) + QStringLiteral("没有的文件夹/");
  shown.clear();
  hook.Push(widgets::DialogAnswer::Files({nowhere + QStringLiteral("交换.JSFX")}));
  answers = {1};
  EXPECT_FALSE(SaveIntegratedFile(nullptr));
  ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
  // The message names the folder without its closing slash, hence chopped(1).
  EXPECT_TRUE(shown[1].startsWith("集成文件保存失败！\r\n文件夹不存在：" + nowhere.chopped(1))) << shown[1].toStdString();
  shown.clear();
  hook.Push(widgets::DialogAnswer::Files({target}));
  answers = {1};
  ASSERT_TRUE(SaveIntegratedFile(nullptr)) << shown.join('|').toStdString();
  EXPECT_EQ(hook.Requests().back().filter, "澄衡计价文件(*.JSFX)");
  EXPECT_GT(QFileInfo(target).size(), 0);
  EXPECT_EQ(shown, QStringList{"【集成文件】指，把工程文件和工程附件都归并成一个文件，以便交互使用。是否继续？"});

  // Declining the question does nothing.
  shown.clear();
  // No file answer is queued this time; the question must be the one message shown.
  answers = {3};
  EXPECT_FALSE(SaveIntegratedFile(nullptr));
  EXPECT_EQ(shown.size(), 1);
}

// A program that writes its arguments into a file when it runs.
QString MakeRecorder(const QString& path, const QString& record) {
  QFile script(path);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
  // QString.
  EXPECT_TRUE(script.open(QIODevice::WriteOnly));
  // The script writes to a .part file and renames it, so a test waiting for the record to exist
  // finds it complete. The line holds $0, the path the script was started by, then its arguments.
  script.write(("#!/bin/sh\nprintf '%s\\n' \"$0 $*\" > '" + record + ".part' && mv '" + record + ".part' '" + record +
                "'\n")
                   .toUtf8());
  // Closed before anyone runs it: Linux refuses to execute a file that is still open for writing.
  script.close();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return record;
}

TEST_F(MainCommandsTest, TheUserManualIsOpenedFromTheProgramFolder) {
  EXPECT_FALSE(OpenUserManual());
  EXPECT_EQ(shown, QStringList{"找不到【澄衡一号使用手册】！"});
  EXPECT_EQ(kinds, QList<int>{3});

  const QString record = MakeRecorder(AppDir + QStringLiteral("opener"), AppDir + QStringLiteral("opened.txt"));
  // The opener is a setting shared by the whole process, so the previous one is kept and put back
  // after the call.
  const QString saved = sys::DesktopOpener();
  sys::SetDesktopOpener(AppDir + QStringLiteral("opener"));
  QDir().mkpath(AppDir + QStringLiteral("Data"));
  QFile manual(UserManualPath());
  ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
  manual.write("%PDF-1.4\n");
  manual.close();
  EXPECT_EQ(UserManualPath(), AppDir + QStringLiteral("Data/澄衡一号使用手册.pdf"));
  EXPECT_TRUE(OpenUserManual());
  sys::SetDesktopOpener(saved);
  // The recorder runs as a process of its own and may finish after OpenUserManual has returned.
  EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(record); }));
  QFile opened(record);
  opened.open(QIODevice::ReadOnly);
  // The record reads "<AppDir>opener <argument>"; section(' ', 1) drops the part before the first
  // space and keeps the argument.
  const QString argument = QString::fromUtf8(opened.readAll()).trimmed().section(' ', 1);
  // toLocalFile undoes the percent-encoding of the Chinese name and gives an empty string for
  // anything but a file URL, so the argument must be one.
  EXPECT_EQ(QUrl(argument).toLocalFile(), UserManualPath()) << argument.toStdString();
  // The one entry is the message from the first call, when the manual was missing.
  EXPECT_EQ(shown.size(), 1) << "nothing more was shown";
}

TEST_F(MainCommandsTest, OutsideToolsStartByTheirPathInTheProgramFolderOnly) {
  // Unlike the manual, a missing tool is reported by the return value alone, with no message.
  EXPECT_FALSE(StartOnlineConsultation()) << "missing: nothing";
  EXPECT_FALSE(StartReportDesigner());
  EXPECT_TRUE(shown.isEmpty());

  const QString online = MakeRecorder(AppDir + QStringLiteral("TellarinOnLineTool"), AppDir + QStringLiteral("online.txt"));
  QDir().mkpath(AppDir + QStringLiteral("NREP"));
  const QString designer = MakeRecorder(AppDir + QStringLiteral("NREP/Tablewright"), AppDir + QStringLiteral("designer.txt"));
  // A program of the same name on the search path must never be the one started.
  const QByteArray path = qgetenv("PATH");
  QDir().mkpath(AppDir + QStringLiteral("bin"));
  const QString impostor = MakeRecorder(AppDir + QStringLiteral("bin/TellarinOnLineTool"), AppDir + QStringLiteral("impostor.txt"));
  // The bin folder goes in front of the search path, so a lookup by bare name would find the
  // impostor first.
  qputenv("PATH", QFile::encodeName(AppDir + QStringLiteral("bin:")) + path);
  EXPECT_TRUE(StartOnlineConsultation());
  EXPECT_TRUE(StartReportDesigner());
  qputenv("PATH", path);
  // Both real records must be there before the impostor's absence is checked, which gives the
  // started programs time to run.
  EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(online) && QFileInfo::exists(designer); }));
  QFile ran(online);
  ran.open(QIODevice::ReadOnly);
  // The record begins with the path the program was started by; the copy in bin would give AppDir
  // + "bin/..." instead.
  EXPECT_TRUE(ran.readAll().startsWith(QFile::encodeName(AppDir + QStringLiteral("TellarinOnLineTool"))));
  EXPECT_FALSE(QFileInfo::exists(impostor));
}

}  // namespace
