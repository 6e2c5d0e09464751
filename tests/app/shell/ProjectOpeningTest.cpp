// Loading a validated project into the program with its progress window and the notice to the
// module windows, integrated project files, and discarding a new project that was never saved.
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uModuleForms.h"
#include "app/calc/uGSListValue.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uRecentProjects.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"
#include "tests/support/FileSizeLimit.h"

#include "ShellTestUtil.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using filetest::FileBytes;
using filetest::ReadValue;
using filetest::WriteBytes;

// Both recording windows stand in the module form list for the length of a test, so the messages a
// load sends can be read back from their received lists. The lists start empty with each fixture
// and grow until a test clears them.
class ProjectOpeningTest : public projectfiles_test::ProjectFiles {
 protected:
  // The base class prepares the program's folders first. The form list is then created anew before
  // the two windows are registered by handle, so that registrations from an earlier test do not
  // mix in.
  void SetUp() override {
    ProjectFiles::SetUp();
    CreateModuleFormList();
    RegisterAnnexForm("TfmA", "Fm_1", "甲", 0, a_.handle, 0);
    RegisterAnnexForm("TfmB", "Fm_2", "乙", 1, b_.handle, 0);
  }
  // The list is created anew while a_ and b_ still exist, because their handles die with the
  // fixture. NewProjectWindowHandle goes back to 0 since the window a test stored there was a
  // local of that test and is already gone.
  void TearDown() override {
    CreateModuleFormList();
    NewProjectWindowHandle = 0;
    ProjectFiles::TearDown();
  }
  // As the open dialog does: validate, close the project that is open, load the new one.
  int OpenAndLoad(const QString& name) {
    // The result comes from one of two calls: a refusal code of OpenProjectFile, or what
    // LoadProjectFromFile returns, where 0 is success.
    const int code = OpenProjectFile(name, ExtSavePathDef);
    // A refusal returns here, before the open project is closed and before the project globals
    // change, so the current project stays as it was.
    if (code != kOpenedProjectFile && code != kOpenedWithoutAnnex) return code;
    DeleteCacheProject(QString(), true, QString());
    // The name and folders are switched after the previous project is closed and before the load,
    // which is given the name alone and finds the rest in these globals.
    ProjectName = name;
    ProjectFileDir = ExtSavePathDef;
    ProjectWorkDir = ProjectCacheDir;
    return LoadProjectFromFile(name);
  }
  RecordingWindow a_, b_;
};

TEST_F(ProjectOpeningTest, EveryModuleWindowIsToldOfTheProject) {
  // The ledger item chosen in the project before is no item of this one.
  LedgerMenuItemIndex = 4;
  // With false and 0 the message sent is 1125; the call further down passes true and gets its own
  // number, 1144, sent instead.
  EXPECT_FALSE(SendMsgProject(false, 0));
  EXPECT_EQ(LedgerMenuItemIndex, 0);
  EXPECT_EQ(a_.MsgTypesOf(WM_MSGINFO), (std::vector<int>{1125}));
  EXPECT_EQ(b_.MsgTypesOf(WM_MSGINFO), (std::vector<int>{1125}));
  SendMsgProject(true, 1144);
  // The list still holds the first message, so the second call adds to it and both numbers are
  // expected in order.
  EXPECT_EQ(b_.MsgTypesOf(WM_MSGINFO), (std::vector<int>{1125, 1144}));
}

TEST_F(ProjectOpeningTest, ProjectFileIsLoadedUnderTheProgressWindow) {
  ASSERT_TRUE(CreateProject("载入"));
  ExecProjectSQL("Update SetBase Set MakeName = '载入者'");
  ASSERT_TRUE(SaveProject("载入", 1));
  // A byte copy under another name is a second project with the same content. It is needed because
  // the first name is the open project and is refused.
  ASSERT_TRUE(QFile::copy(ProjectFile("载入"), ProjectFile("另一")));
  ASSERT_TRUE(QDir().mkpath(ExtSavePathDef + "另一_附件"));
  const QString before = ProjectWorkDir;
  // Whatever arrived while the project was made is dropped, so the single 1125 expected below can
  // come from nothing but the opening.
  a_.received.clear();

  EXPECT_EQ(OpenAndLoad("载入"), kSlotUnavailable) << "the project that is open";
  ASSERT_EQ(OpenAndLoad("另一"), 0);
  EXPECT_EQ(Scalar("Select MakeName From SetBase").toString(), "载入者");
  EXPECT_EQ(ProjectWorkDir, ProjectCacheDir);
  EXPECT_NE(ProjectWorkDir, before);
  EXPECT_FALSE(QFileInfo::exists(before)) << "the project before was closed";
  // The progress window can still be asked for its maximum after it is hidden, which is how the
  // test learns that it was used for the load.
  EXPECT_EQ(ShowProgressForm()->Maximum(), 7);
  EXPECT_FALSE(ShowProgressForm()->IsShowing());
  EXPECT_EQ(a_.MsgTypesOf(WM_MSGINFO), (std::vector<int>{1125}));
  EXPECT_EQ(ProjectOpened, 1);

  // A slot that is not below the cache root is not loaded into.
  ProjectCacheDir = ExtSavePathDef;
  EXPECT_EQ(LoadProjectFromFile("另一"), -1);
}

TEST_F(ProjectOpeningTest, AnOpenedProjectHasItsFeeFormulaVariables) {
  // The steps installed before are handed back by the call and put in place again at the end, so
  // other tests run with their own.
  const TProjectOpeningSteps before = SetProjectOpeningSteps(ModuleOpeningSteps());
  FreeGSListValue();
  ASSERT_TRUE(CreateProject("费用"));
  ASSERT_TRUE(SaveProject("费用", 1));
  ASSERT_TRUE(QFile::copy(ProjectFile("费用"), ProjectFile("费用二")));
  ASSERT_TRUE(QDir().mkpath(ExtSavePathDef + "费用二_附件"));
  // Freed a second time because creating and saving the first project may have built the list.
  // From here a pointer that is not null must come from the opening.
  FreeGSListValue();
  ASSERT_EQ(OpenAndLoad("费用二"), 0);
  EXPECT_NE(GSListValue(), nullptr) << "created and opened with the project";
  SetProjectOpeningSteps(before);
  FreeGSListValue();
}

TEST_F(ProjectOpeningTest, UnsavedNewProjectIsDiscarded) {
  RecordingWindow dialog("TfmNewProject", {WM_PROJECTDISCARDED});
  NewProjectWindowHandle = dialog.handle;
  // The record starts with an empty list, so the entry looked for at the end is the one
  // SaveProjectRecord adds.
  WriteBytes(ProjectRecordFileName(), "{\"Ver\":1.02,\"gcList\":[]}");
  ASSERT_TRUE(CreateProject("新建"));
  ASSERT_EQ(SaveProjectRecord("新建", ExtSavePathDef), 0);
  ASSERT_TRUE(QDir().mkpath(ProjectBakDir));
  // Both paths are kept in locals before the discard, so the checks do not depend on what it does
  // to the project globals.
  const QString work = ProjectWorkDir;
  const QString file = ProjectFile("新建");

  // The result is 0 here too, although nothing is removed: 0 means no trouble and does not tell
  // that a project was discarded.
  IsNewProject = 0;
  EXPECT_EQ(DiscardUnsavedNewProject("新建"), 0);
  EXPECT_TRUE(QFileInfo(file).isFile()) << "a saved project is never discarded";

  IsNewProject = 1;
  // The working database has to be closed before the discard. While it is connected the result is
  // 2 and the working copy stays, as the next test shows.
  DeleteCacheProject(QString(), true, QString());
  EXPECT_EQ(DiscardUnsavedNewProject("新建"), 0);
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(ProjectAnnexDir));
  EXPECT_FALSE(QFileInfo::exists(ProjectBakDir));
  EXPECT_FALSE(QFileInfo::exists(work));
  EXPECT_TRUE(QFileInfo(ExtSaveCachePath + kCacheRootMarker).isFile()) << "the cache root stays";
  EXPECT_FALSE(FileBytes(ProjectRecordFileName()).contains("新建"));
  ASSERT_EQ(dialog.MsgTypesOf(WM_PROJECTDISCARDED).size(), 1u);
  // The notice carries the project name in MsgValue and its folder in MsgValueA.
  EXPECT_EQ(dialog.received.back().event.MsgValue, "新建");
  EXPECT_EQ(dialog.received.back().event.MsgValueA, ExtSavePathDef);
}

TEST_F(ProjectOpeningTest, NewProjectStillConnectedKeepsItsWorkingCopy) {
  ASSERT_TRUE(CreateProject("仍开"));
  const QString work = ProjectWorkDir;
  // No DeleteCacheProject comes before this call, so the database is still connected and its
  // folder cannot go.
  EXPECT_EQ(DiscardUnsavedNewProject("仍开"), 2) << "the connected working copy is left";
  EXPECT_TRUE(QFileInfo(WorkingDatabasePath(work)).isFile());
}

TEST_F(ProjectOpeningTest, IntegratedFileIsPackedAndOpenedAgain) {
  const QString library = QStringLiteral(QV_STAGE_DIR "/UnZip.so");
  ASSERT_TRUE(QFileInfo(library).isFile()) << "the build stages the archive library";
  // The unpacking looks for the library in the program folder, which is a temporary one here;
  // without the copy the load ends with 255.
  ASSERT_TRUE(QFile::copy(library, AppDir + "UnZip.so"));
  ASSERT_TRUE(CreateProject("集成源"));
  ExecProjectSQL("Update SetBase Set MakeName = '集成'");
  // The annex lies in a subfolder with a Chinese name, so the check at the end covers the relative
  // path as well as the content.
  WriteBytes(ProjectAnnexDir + "/台账管理/合同.txt", "附件");
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("带附件");
  PackProjectFile(target, ".JSFX", ProjectAnnexDir, ProjectWorkDir, ProjectDBFileName(), 3);
  // The source project is closed once packed, so what is read later comes from the archive and not
  // from the connection still open.
  DeleteCacheProject(QString(), true, QString());

  ASSERT_EQ(OpenProjectFolder("带附件", elsewhere.path()), kOpenedProjectFile);
  // What OpenProjectFolder opened is closed again, so LoadIntegratedProjectFile has to unpack and
  // connect by itself.
  DeleteCacheProject(QString(), true, QString());
  ASSERT_EQ(LoadIntegratedProjectFile(target + ".JSFX"), 0);
  EXPECT_EQ(ProjectName, "带附件");
  EXPECT_EQ(ProjectWorkDir, CacheFolderPath("带附件"));
  EXPECT_EQ(Scalar("Select MakeName From SetBase").toString(), "集成");
  // Loading also leaves a plain project file and an annex folder beside the archive, both named
  // after it.
  EXPECT_EQ(ReadValue(target + ".JSF", "Select MakeName From SetBase").toString(), "集成");
  EXPECT_EQ(FileBytes(target + "_附件/台账管理/合同.txt"), QByteArray("附件"));
  // Nothing was cleared in this test, so one message in all means that creating, packing and
  // OpenProjectFolder send none to the window.
  EXPECT_EQ(a_.MsgTypesOf(WM_MSGINFO), (std::vector<int>{1125}));
}

// The database came out but a later annex did not (the disk filled up): the user is told which
// files are missing and why before the project opens, and it opens with its database whole.
TEST_F(ProjectOpeningTest, AnIntegratedFileThatUnpacksOnlyPartlyIsToldBeforeItOpens) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
  ASSERT_TRUE(CreateProject("部分源"));
  ExecProjectSQL("Update SetBase Set MakeName = '部分'");
  // The limit lets the database through with 1 MiB to spare, and the drawing below is 1 MiB larger
  // than the limit. A database of 300 KiB gives a limit of 1324 KiB and a drawing of 2348 KiB.
  const qint64 limit = QFileInfo(ProjectDBFileName()).size() + (qint64(1) << 20);
  WriteBytes(ProjectAnnexDir + "/基本信息/说明.txt", "先");
  QByteArray drawing(limit + (qint64(1) << 20), Qt::Uninitialized);  // does not pack small
  // The fixed seed gives the same bytes on each run, and random bytes hardly compress.
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(drawing.data()), drawing.size() / 4);
  WriteBytes(ProjectAnnexDir + "/台账管理/图纸.bin", drawing);
  // This file is tiny and would fit under the limit. It is expected among the missing ones because
  // it comes after the drawing.
  WriteBytes(ProjectAnnexDir + "/资料管理/后.txt", "后");
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("部分");
  PackProjectFile(target, ".JSFX", ProjectAnnexDir, ProjectWorkDir, ProjectDBFileName(), 3);
  DeleteCacheProject(QString(), true, QString());

  // Starts as true so that the check below fails if the hook never runs.
  bool connectedWhenTold = true;
  const TMessageBoxHook before = SetMessageBoxHook([&](const QString& text, int kind) {
    shown_.push_back({text, kind});
    connectedWhenTold = Db().Connected();
    return 1;
  });
  int loaded = -1;
  {
    // The limit is tied to this block, so it covers the load and not the checks that follow.
    testsupport::FileSizeLimit full(limit);
    loaded = LoadIntegratedProjectFile(target + ".JSFX");
  }
  // Put back before the first ASSERT, which leaves the test at once on failure: the hook refers to
  // locals of this function.
  SetMessageBoxHook(before);
  // A missing annex does not make the load fail; the message is the one sign of it.
  ASSERT_EQ(loaded, 0);
  ASSERT_EQ(shown_.size(), 1u);
  const QString told = shown_[0].text;
  EXPECT_EQ(shown_[0].kind, 3);
  EXPECT_FALSE(connectedWhenTold) << "told before the project is opened";
  EXPECT_TRUE(told.startsWith("以下工程附件未能解压：")) << told.toStdString();
  EXPECT_TRUE(told.contains("台账管理/图纸.bin") && told.contains("资料管理/后.txt")) << told.toStdString();
  EXPECT_FALSE(told.contains("基本信息/说明.txt")) << told.toStdString();
  EXPECT_TRUE(told.contains("原因：")) << told.toStdString();
  EXPECT_EQ(Scalar("Select MakeName From SetBase").toString(), "部分");
  EXPECT_EQ(ReadValue(target + ".JSF", "Select MakeName From SetBase").toString(), "部分");
  EXPECT_EQ(FileBytes(target + "_附件/基本信息/说明.txt"), QByteArray("先"));
}

// Without the library, and with an archive it cannot read, nothing is opened and the cache folder
// goes again.
TEST_F(ProjectOpeningTest, IntegratedFileThatCannotBeUnpackedIsAnError) {
  WriteBytes(ExtSavePathDef + "坏.JSFX", "PK not really");
  // The order matters: the library stays in the program folder once copied, so the round without
  // it has to come first.
  for (const bool withLibrary : {false, true}) {
    SCOPED_TRACE(withLibrary ? "damaged archive" : "no library");
    if (withLibrary) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
    }
    // The two entry points report the same failure differently, kOpeningCancelled here and 255
    // from the load, and neither leaves a connection behind.
    EXPECT_EQ(OpenProjectFolder("坏", ExtSavePathDef), kOpeningCancelled);
    EXPECT_FALSE(QFileInfo::exists(CacheFolderPath("坏")));
    EXPECT_EQ(LoadIntegratedProjectFile(ExtSavePathDef + "坏.JSFX"), 255);
    EXPECT_FALSE(Db().Connected());
  }
  EXPECT_TRUE(filetest::LogText().contains("QvUnZip"));
}

}  // namespace
