// The life of a project file made from the template: created, edited, saved, closed and opened
// again; backups; saves that cannot be written; the recent list; the working copy of an open
// project while another one is validated.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <limits>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>

#include "ProjectFilesTestUtil.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uRecentProjects.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uUnZipLibrary.h"
#include "platform/sys/Version.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using filetest::FileBytes;
using filetest::ReadValue;
using filetest::WriteBytes;

// One field of the open working database, MakeName, is the edit that most tests here follow.
// SetMakeName changes the working copy alone, so a test sees what a save, backup or pack carried
// over by reading the same field from the resulting file with ReadValue.
class ProjectLife : public projectfiles_test::ProjectFiles {
 protected:
  QString MakeName() { return Scalar("Select MakeName From SetBase").toString(); }
  void SetMakeName(const QString& name) { ExecProjectSQLEx("Update SetBase Set MakeName = :n", {{"n", name}}); }
  // Files a save may have left beside the project files.
  QStringList Leftovers() const {
    QStringList found;
    // The iterator does not go into subfolders, so this sees files lying directly in the save
    // folder. QDir::Hidden is needed because names with a leading dot are hidden on Unix and would
    // be skipped without it.
    for (QDirIterator it(ExtSavePathDef, QDir::Files | QDir::Hidden); it.hasNext();) {
      const QString name = QFileInfo(it.next()).fileName();
      if (name.startsWith('.')) found << name;
    }
    return found;
  }
};

// Carries one edit from the working copy into the project file and back into a fresh working copy.
TEST_F(ProjectLife, CreatedEditedSavedClosedAndReopenedWithTheEdit) {
  ASSERT_TRUE(CreateProject("甲工程"));
  // Kept in a local because the check after CloseProject needs the path this project had while it
  // was open.
  const QString work = ProjectWorkDir;
  EXPECT_TRUE(work.startsWith(ExtSaveCachePath + "QvGc"));
  EXPECT_TRUE(QFileInfo(ProjectFile("甲工程")).isFile());

  SetMakeName("张三");
  ASSERT_TRUE(SaveProject("甲工程", 1));
  EXPECT_EQ(ReadValue(ProjectFile("甲工程"), "Select MakeName From SetBase").toString(), "张三");
  CloseProject();
  EXPECT_FALSE(Db().Connected());
  EXPECT_FALSE(QFileInfo::exists(work)) << "the working copy goes when the project is closed";

  // Emptied so that the name found afterwards can only have come from opening the file, not from
  // what the first session left in memory.
  SysInfo.MakeName.clear();
  ASSERT_EQ(OpenProject("甲工程"), kOpenedProjectFile);
  EXPECT_EQ(SysInfo.MakeName, "张三");
  EXPECT_EQ(MakeName(), "张三");
  EXPECT_EQ(ProjectWorkDir, ProjectCacheDir);
  EXPECT_EQ(ProjectOpened, 1);
  ASSERT_TRUE(SystemConfigQuery && SystemConfigQuery->Active()) << "the switches are read again for every project";
  EXPECT_EQ(WriteSysConfig("k", "TfmTest", "1"), 0);
  EXPECT_TRUE(IsSysConfigOn("k", "TfmTest"));
}

// No save happens between the edits and the backups, so the names read back show that the backup
// is taken from the working copy and not from the project file.
TEST_F(ProjectLife, BackupIsAConsistentCopyAndTheLaterOneStays) {
  ASSERT_TRUE(CreateProject("乙工程"));
  SetMakeName("第一次");
  ASSERT_EQ(BackupProject("乙工程"), 0);
  const QString backup = ExtSavePathDef + "乙工程_备份/乙工程.bak";
  EXPECT_EQ(ReadValue(backup, "Select MakeName From SetBase").toString(), "第一次");
  SetMakeName("第二次");
  ASSERT_EQ(BackupProject("乙工程"), 0);
  EXPECT_EQ(ReadValue(backup, "Select MakeName From SetBase").toString(), "第二次");
  // Hidden files are counted too, so the single entry shows both that the second backup replaced
  // the first and that no temporary file stayed in the backup folder.
  EXPECT_EQ(QDir(ExtSavePathDef + "乙工程_备份").entryList(QDir::Files | QDir::Hidden).size(), 1);

  // With a working folder that does not exist the backup answers with code 2 instead of 0.
  ProjectWorkDir = ExtSavePathDef + "nowhere";
  EXPECT_EQ(BackupProject("乙工程"), 2);
}

// Whatever stands in the way of a save, it fails visibly and nothing is lost: the old project
// file keeps its bytes, the working copy its edit, and no temporary file stays behind.
TEST_F(ProjectLife, FailedSavesLoseNothing) {
  // Each case is a pair: block puts an obstacle in the way of the save, and unblock must undo it
  // completely, since the next case and the final save use the same project.
  struct TCase {
    const char* what;
    std::function<void(const QString& file)> block;
    std::function<void(const QString& file)> unblock;
  };
  // The path ends in "/", which is why the last case chops one character: ".away" must name a
  // sibling folder. Appended to the uncut path it would name an entry inside the very folder being
  // moved.
  const QString folder = ExtSavePathDef;
  const TCase cases[] = {
      {"read-only project file", [](const QString& f) { QFile::setPermissions(f, QFileDevice::ReadOwner); },
       [](const QString& f) { QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
      {"a folder where the project file goes",
       [](const QString& f) {
         // The real file is moved aside first, because a folder cannot be created under a name
         // that a file holds.
         QFile::rename(f, f + ".kept");
         QDir().mkpath(f);
       },
       [](const QString& f) {
         QDir(f).removeRecursively();
         QFile::rename(f + ".kept", f);
       }},
      {"missing project folder", [&](const QString&) { QFile::rename(folder, folder.chopped(1) + ".away"); },
       [&](const QString&) { QFile::rename(folder.chopped(1) + ".away", folder); }},
  };
  ASSERT_TRUE(CreateProject("丙工程"));
  const QString file = ProjectFile("丙工程");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray before = FileBytes(file);
    // The edit is the case's own text, so the check after the failed save can tell this edit from
    // that of the case before.
    SetMakeName(c.what);
    // Messages are dropped before each attempt. Otherwise the failure message of an earlier case
    // would satisfy the check for this one.
    shown_.clear();
    c.block(file);
    EXPECT_FALSE(SaveProject("丙工程", 1));
    // This has to come before the checks: two of the obstacles move the project file or its folder
    // away, and the bytes are read under the usual path.
    c.unblock(file);
    EXPECT_TRUE(Shown("工程保存失败！", 3));
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(MakeName(), c.what);
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
  }
  ASSERT_TRUE(SaveProject("丙工程", 1)) << "the same working copy saves once the way is free";
  // The three edits were made one after another on the same working copy, so the file now holds
  // the text of the last case.
  EXPECT_EQ(ReadValue(file, "Select MakeName From SetBase").toString(), cases[2].what);
}

TEST_F(ProjectLife, FullDiskFailsTheSaveAndKeepsTheOldFile) {
  ASSERT_TRUE(CreateProject("丁工程"));
  const QString file = ProjectFile("丁工程");
  const QByteArray before = FileBytes(file);
  SetMakeName("满");
  {
    // The limit is a quarter of the file's present size, so a file of 200 KB would be stopped at
    // 50 KB: the save starts writing and breaks off midway. The inner braces end the object's life
    // before the checks.
    testsupport::FileSizeLimit full(before.size() / 4);
    EXPECT_FALSE(SaveProject("丁工程", 1));
  }
  EXPECT_TRUE(Shown("工程保存失败！", 3));
  EXPECT_EQ(FileBytes(file), before);
  EXPECT_EQ(MakeName(), "满");
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

// The save is not queued until the transaction ends. It returns false at once, shows the failure
// message and leaves the project file as it was.
TEST_F(ProjectLife, SaveWaitsForTheOpenTransaction) {
  ASSERT_TRUE(CreateProject("戊工程"));
  const QByteArray before = FileBytes(ProjectFile("戊工程"));
  // The same flag goes into the begin and the end call, so the two belong together as a pair.
  bool owner = false;
  BeginProjectTransaction(owner);
  SetMakeName("未提交");
  EXPECT_FALSE(SaveProject("戊工程", 1));
  EndProjectTransaction(owner, -1);
  EXPECT_EQ(FileBytes(ProjectFile("戊工程")), before);
  EXPECT_TRUE(Shown("工程保存失败！", 3));
}

TEST_F(ProjectLife, DamagedRecentListIsRebuiltAndNeverBlocksTheSave) {
  ASSERT_TRUE(CreateProject("己工程"));
  // The text breaks off after a key, so it cannot be parsed as JSON.
  WriteBytes(ProjectRecordFileName(), "{\"Ver\":1.02,\"gcList\":[{\"gcName\":");
  SetMakeName("照存");
  EXPECT_TRUE(SaveProject("己工程", 1));
  EXPECT_EQ(ReadValue(ProjectFile("己工程"), "Select MakeName From SetBase").toString(), "照存");
  // The damage is reported in the log alone; the user sees no message, because the save itself
  // succeeded.
  EXPECT_TRUE(shown_.empty());
  const QByteArray list = FileBytes(ProjectRecordFileName());
  // The rebuilt list starts with the UTF-8 byte order mark and has no entries, so the project just
  // saved is not in it either.
  EXPECT_TRUE(list.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(list.contains("\"gcList\": []")) << list.toStdString();
  EXPECT_TRUE(filetest::LogText().contains("已重建"));
}

// Validating another project touches only the slot it gets: the project that is open keeps its
// connection, its unsaved edit and its working folder, and can still be saved.
TEST_F(ProjectLife, ValidatingAnotherProjectLeavesTheOpenOneAlone) {
  ASSERT_TRUE(CreateProject("庚工程"));
  const QString work = ProjectWorkDir;
  const QString database = ProjectDBFileName();
  SetMakeName("未保存的修改");
  ASSERT_TRUE(QFile::copy(ProjectFile("庚工程"), ProjectFile("辛工程")));
  // The annex folder must exist beforehand. Without it the opening would reach the question about
  // the missing annex, which is not the subject here.
  ASSERT_TRUE(QDir().mkpath(ExtSavePathDef + "辛工程_附件"));

  // OpenProjectFile on its own prepares a slot and points ProjectCacheDir at it, while the
  // connection stays with the open project. After a complete OpenProject, ProjectWorkDir and
  // ProjectCacheDir are the same folder; here they differ.
  EXPECT_EQ(OpenProjectFile("辛工程", ExtSavePathDef), kOpenedProjectFile);
  EXPECT_NE(ProjectCacheDir, work);
  EXPECT_TRUE(QFileInfo(WorkingDatabasePath(ProjectCacheDir)).isFile());
  // Asking for the project that is already open is refused, so its working copy with the unsaved
  // edit is not overwritten from the project file.
  EXPECT_EQ(OpenProjectFile("庚工程", ExtSavePathDef), kSlotUnavailable) << "the open project's slot is in use";

  EXPECT_TRUE(Db().Connected());
  EXPECT_EQ(Db().Path(), database);
  EXPECT_TRUE(QFileInfo(database).isFile());
  EXPECT_EQ(MakeName(), "未保存的修改");
  ASSERT_TRUE(SaveProject("庚工程", 1));
  EXPECT_EQ(ReadValue(ProjectFile("庚工程"), "Select MakeName From SetBase").toString(), "未保存的修改");
}

TEST_F(ProjectLife, OpeningResultCodes) {
  ASSERT_TRUE(CreateProject("样板"));
  CloseProject();
  // Just the database file is copied, so this name has no annex folder and leads to the question.
  ASSERT_TRUE(QFile::copy(ProjectFile("样板"), ProjectFile("无附件")));
  // A run of 4096 equal letters lacks the header that an SQLite file starts with, yet the file
  // exists, which is all that OpenProjectFile turns out to need.
  WriteBytes(ProjectFile("坏文件"), QByteArray(4096, 'x'));
  ASSERT_TRUE(QDir().mkpath(ExtSavePathDef + "坏文件_附件"));
  ASSERT_TRUE(QDir().mkpath(ExtSavePathDef + "无文件_附件"));
  struct TCase {
    const char* name;
    int answer;  // to the question about the missing annex folder; -1: no question installed
    int code;
    bool slotKept;
  };
  // For the project without an annex, answer 0 goes on as a normal opening, 1 opens it without the
  // annex, and 2 cancels, as does having no question installed. The unreadable file still gets
  // kOpenedProjectFile, because its contents are first read in LoadAPPDefInfoChipA.
  const TCase cases[] = {
      {"样板", 0, kOpenedProjectFile, true},      {"无附件", 1, kOpenedWithoutAnnex, true},
      {"无附件", 2, kOpeningCancelled, false},    {"无附件", 0, kOpenedProjectFile, true},
      {"无附件", -1, kOpeningCancelled, false},   {"无文件", 0, kDatabaseMissing, false},
      {"坏文件", 0, kOpenedProjectFile, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name + std::string(" answer ") + std::to_string(c.answer));
    int asked = 0;
    // A negative answer installs an empty function. The previous question is kept and put back in
    // the same pass, so no case leaves its lambda behind with references to this pass's locals.
    const TMissingAnnexQuestion saved = SetMissingAnnexQuestion(
        c.answer < 0 ? TMissingAnnexQuestion() : TMissingAnnexQuestion([&] { return ++asked, c.answer; }));
    // Set back for each case, since an earlier successful one leaves 1 here and the check below
    // would pass without the opening having done anything.
    ProjectOpened = 0;
    EXPECT_EQ(OpenProjectFile(c.name, ExtSavePathDef), c.code);
    SetMissingAnnexQuestion(saved);
    // One question is expected where the annex is missing and a function is installed. The rows
    // with answer 0 for other names expect none, and so does -1, where nothing could count.
    EXPECT_EQ(asked, c.answer > 0 || (c.answer == 0 && QString(c.name) == "无附件") ? 1 : 0);
    // An opening that is cancelled or finds no database gives its slot folder back; the others
    // keep it for the steps that follow.
    EXPECT_EQ(QFileInfo(ProjectCacheDir).isDir(), c.slotKept);
    EXPECT_EQ(ProjectOpened, c.slotKept ? 1 : 0);
  }
  // The file that is no database is refused when it is opened.
  ProjectName = "坏文件";
  EXPECT_FALSE(LoadAPPDefInfoChipA());
  EXPECT_FALSE(Db().Connected());
}

// Versions are compared part by part as numbers: 1.1.1812.9 is older than this program's
// 1.1.1812.31083 although it sorts after it as a text, 1.1.1812.100000 newer although it sorts before.
TEST_F(ProjectLife, NewerProjectsAreRefusedByTheirNumbers) {
  // The table below is built around this exact version. When the program's version changes, this
  // stops the test, and the rows must be chosen anew.
  ASSERT_EQ(QString(sys::kAppVersionText), "1.1.1812.31083");
  struct TCase {
    const char* version;
    bool opens;
  };
  // "1.2" is refused although it has fewer parts: the second part decides, 2 against 1. The
  // program's own version, the last row, counts as not newer and opens.
  for (const TCase& c : {TCase{"1.1.1812.9", true}, TCase{"1.1.1812.100000", false}, TCase{"1.2", false},
                         TCase{"1.0.0.1", true}, TCase{"1.1.1812.31083", true}}) {
    SCOPED_TRACE(c.version);
    ASSERT_TRUE(CreateProject("版本"));
    ExecProjectSQLEx("Update DataVer Set UpdateA = :v Where AutoID = 1", {{"v", ScrambleVersionText(c.version)}});
    ASSERT_TRUE(SaveProject("版本", 1));
    CloseProject();
    shown_.clear();
    EXPECT_EQ(OpenProject("版本") == kOpenedProjectFile, c.opens);
    // The message about a newer version has to appear exactly when the opening is refused.
    EXPECT_EQ(Shown("高版本", 4), !c.opens);
    EXPECT_EQ(Db().Connected(), c.opens);
    if (c.opens) {
      // Whatever older version the project carried, after opening it is reported with the
      // program's own.
      EXPECT_EQ(VersionInfo.DBFileVersion, sys::kAppVersionText);
    }
    CloseProject();
    // The next pass creates a project of the same name, so the file has to go first.
    QFile::remove(ProjectFile("版本"));
  }
}

// An older project is upgraded by the scripts of the data folder; a data script that fails is
// rolled back and logged and the project opens all the same, a failing schema script refuses it.
TEST_F(ProjectLife, OlderProjectsAreUpgraded) {
  ASSERT_TRUE(CreateProject("升级"));
  // An old version makes the project a candidate for the upgrade scripts.
  ExecProjectSQLEx("Update DataVer Set UpdateA = :v Where AutoID = 1", {{"v", ScrambleVersionText("1.0.0.1")}});
  ASSERT_TRUE(SaveProject("升级", 1));
  CloseProject();
  WriteBytes(AppDir + "Data/CreateTableUpgrade.sql", "--2030-01-01;\nALTER TABLE SetBase ADD Fresh INTEGER;\n");
  // A valid insert stands before the bad statement on purpose: if the rollback were missing, its
  // row would remain and be counted below.
  WriteBytes(AppDir + "Data/InsertRecUpgrade.sql",
             "--2030-01-01;\nInsert Into SetSysConfig (GUIDA) Values ('半途');\nBad statement;\n");
  ASSERT_EQ(OpenProject("升级"), kOpenedProjectFile);
  EXPECT_TRUE(Db().ColumnNames("SetBase").contains("Fresh"));
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig Where GUIDA = '半途'").toInt(), 0);
  // Both scripts carry the same date, so OrderA tells their entries in UpgradeList apart. The
  // failed script leaves no entry, while the one that added the column is recorded.
  EXPECT_EQ(Scalar("Select count(*) From UpgradeList Where DBVer = '2030-01-01' And OrderA = 3").toInt(), 0);
  EXPECT_EQ(Scalar("Select count(*) From UpgradeList Where DBVer = '2030-01-01' And OrderA = 1").toInt(), 1);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_TRUE(filetest::LogText().contains("InsertRecUpgrade.sql"));
  EXPECT_EQ(VersionInfo.DBFileVersion, sys::kAppVersionText);
  // A failed data script is a matter for the log; the user is shown nothing.
  EXPECT_TRUE(shown_.empty());
  CloseProject();

  // The table does not exist, so this schema change must fail. The later date sets the block apart
  // from those already handled above.
  WriteBytes(AppDir + "Data/Upgrade.sql", "--2031-01-01;\nALTER TABLE NoSuchTable ADD X INTEGER;\n");
  EXPECT_EQ(OpenProject("升级"), -1);
  EXPECT_TRUE(Shown("工程文件打开失败！", 3));
  EXPECT_FALSE(Db().Connected());
}

TEST_F(ProjectLife, ProtectedProjectNeedsItsPassword) {
  ASSERT_TRUE(CreateProject("密码"));
  // The row with WpcFieldA = 2 holds the project's password digest; its presence is what makes the
  // opening ask.
  ExecProjectSQL("Insert Into WPCSysTb (WpcFieldA, WpcFieldB) Values (2, 'E10ADC3949BA59ABBE56E057F20F883E')");
  ASSERT_TRUE(SaveProject("密码", 1));
  CloseProject();
  // An empty function means that no dialog is installed. The former one is returned and put back
  // at the end.
  const TProjectPasswordDialog saved = SetProjectPasswordDialog({});
  EXPECT_EQ(OpenProject("密码"), -1) << "no dialog: refused";
  EXPECT_FALSE(Db().Connected());
  CloseProject();
  std::vector<int> modes;
  // The comma expression notes the mode and then returns the answer: 0 refuses the opening, 1 lets
  // it go on.
  SetProjectPasswordDialog([&](int mode) { return modes.push_back(mode), 0; });
  EXPECT_EQ(OpenProject("密码"), -1);
  CloseProject();
  SetProjectPasswordDialog([&](int mode) { return modes.push_back(mode), 1; });
  EXPECT_EQ(OpenProject("密码"), kOpenedProjectFile);
  // One entry per opening that had a dialog, both in mode 3. The first attempt had none to call
  // and so added nothing.
  EXPECT_EQ(modes, (std::vector<int>{3, 3}));
  SetProjectPasswordDialog(saved);
}

TEST_F(ProjectLife, NumberAndDateFormatsOfTheProject) {
  ASSERT_TRUE(CreateProject("格式"));
  ExecProjectSQL("Update SetRadix Set GCLRadix = 4, PriceRadix = 1");
  // In SQLite a comparison yields 1 or 0, so this one statement checks the rows with the wanted
  // GUIDA and unchecks the others of the type.
  ExecProjectSQL("Update SetZiD Set IsCheck = (GUIDA = '22') Where Type = 5");
  // The formats are held in globals, so changes in the tables take effect when they are loaded
  // again.
  ASSERT_TRUE(LoadAPPDefInfoChipA());
  EXPECT_EQ(RadixFormat.GCL, 4);
  // The number of decimals becomes the same number of "#" signs: 4 gives "0.####".
  EXPECT_EQ(RadixFormat.GCLRadix, "0.####");
  EXPECT_EQ(RadixFormat.Price, 1);
  EXPECT_EQ(SysInfo.FormatDateStr, "yyyy年MM月DD日");
  EXPECT_EQ(SysInfo.DateSeparator, QChar(' '));
  EXPECT_EQ(SysInfo.Formate.DateSeparator, QChar(' '));

  // Without a row the defaults apply, 3 decimals for GCL and 2 for the others checked. The 4 and 1
  // loaded before must not survive, which is why this follows the first load.
  ExecProjectSQL("Delete From SetRadix");
  ExecProjectSQL("Update SetZiD Set IsCheck = (GUIDA = '19') Where Type = 5");
  ASSERT_TRUE(LoadAPPDefInfoChipA());
  EXPECT_EQ(RadixFormat.GCL, 3);
  EXPECT_EQ(RadixFormat.Price, 2);
  EXPECT_EQ(RadixFormat.Total, 2);
  EXPECT_EQ(RadixFormat.Ratio, 2);
  EXPECT_EQ(RadixFormat.TotalRadix, "0.##");
  EXPECT_EQ(SysInfo.ShortDateFormat, "yyyy-MM-dd");
  // The separator follows the chosen format: "-" for yyyy-MM-dd, a blank for the format with 年, 月
  // and 日.
  EXPECT_EQ(SysInfo.DateSeparator, QChar('-'));
}

// The later modules' steps run in their place when installed, and only then.
TEST_F(ProjectLife, OpeningStepsOfLaterModules) {
  std::vector<std::string> ran;
  const TProjectOpeningSteps saved = SetProjectOpeningSteps({[&] { ran.push_back("fee"); }, [&] { ran.push_back("purge"); },
                                                            [&] { ran.push_back("repair"); }});
  int steps = 0;
  ASSERT_TRUE(CreateProject("步骤"));
  // Cleared so that steps run while the project was created are not counted with those of the load
  // below.
  ran.clear();
  ASSERT_TRUE(LoadAPPDefInfoChipA([&] { ++steps; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"fee", "purge", "repair"}));
  // The callback passed to the load reports progress, and one load calls it four times.
  EXPECT_EQ(steps, 4);
  // An exception from a step does not leave the load: it returns false and shows the exception's
  // text to the user. The two empty steps are allowed and stand for modules not installed.
  SetProjectOpeningSteps({[] { throw std::runtime_error("变量无法打开"); }, {}, {}});
  EXPECT_FALSE(LoadAPPDefInfoChipA());
  EXPECT_TRUE(Shown("变量无法打开", 3));
  SetProjectOpeningSteps(saved);
}

TEST_F(ProjectLife, PackingWithoutTheArchiveLibraryFailsVisibly) {
  ASSERT_TRUE(CreateProject("集成"));
  // The result is not checked, because the library may not be in the folder at all; what matters
  // is that it is absent afterwards.
  QFile::remove(AppDir + "UnZip.so");
  const QString target = ExtSavePathDef + "集成";
  // The two directions fail differently: packing throws, while unpacking returns false. Callers
  // have to handle both.
  EXPECT_THROW(PackProjectFile(target, ".JSFX", ProjectAnnexDir, ProjectWorkDir, ProjectDBFileName(), 3), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(target + ".JSFX"));
  EXPECT_FALSE(UnpackProjectFile(target, ".JSFX", ExtSavePathDef + "解压", false, TUnpackRoute::Library));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(ProjectLife, IntegratedFileIsPackedAndUnpacked) {
  // QV_STAGE_DIR is a string literal that the compiler joins with the file name.
  const QString library = QStringLiteral(QV_STAGE_DIR "/UnZip.so");
  ASSERT_TRUE(QFileInfo(library).isFile()) << "the build stages the archive library";
  ASSERT_TRUE(QFile::copy(library, AppDir + "UnZip.so"));
  ASSERT_TRUE(CreateProject("集成"));
  SetMakeName("打包");
  // The annex file lies in a subfolder and both names are Chinese, so the round trip also covers
  // paths and the encoding of names.
  WriteBytes(ProjectAnnexDir + "/台账管理/合同.txt", "合同附件");
  const QString target = ExtSavePathDef + "集成";
  // The edit has not been saved to the project file; that it arrives shows that packing reads the
  // working database.
  PackProjectFile(target, ".JSFX", ProjectAnnexDir, ProjectWorkDir, ProjectDBFileName(), 3);
  ASSERT_TRUE(QFileInfo(target + ".JSFX").isFile());
  const QString into = ExtSavePathDef + "解压";
  ASSERT_TRUE(UnpackProjectFile(target, ".JSFX", into, false, TUnpackRoute::Library));
  // The database and the contents of the annex folder end up side by side at the top of the target
  // folder.
  EXPECT_EQ(ReadValue(into + "/Contact.db", "Select MakeName From SetBase").toString(), "打包");
  EXPECT_EQ(FileBytes(into + "/台账管理/合同.txt"), QByteArray("合同附件"));
}

// A file named as a whole path is unpacked with its own extension, and a file without one is looked
// for under its plain name (not with a trailing dot).
TEST_F(ProjectLife, ANamedArchiveFileIsUnpackedWithOrWithoutAnExtension) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
  ASSERT_TRUE(CreateProject("集成"));
  SetMakeName("命名");
  const QString target = ExtSavePathDef + "集成";
  PackProjectFile(target, ".JSFX", ProjectAnnexDir, ProjectWorkDir, ProjectDBFileName(), 3);
  ASSERT_TRUE(QFile::copy(target + ".JSFX", ExtSavePathDef + "无扩展名"));
  for (const QString& file : {target + ".JSFX", ExtSavePathDef + "无扩展名"}) {
    // The archive's name is part of the folder, so the second archive cannot pass on files that
    // the first one unpacked.
    const QString into = ExtSavePathDef + "解压" + QFileInfo(file).fileName();
    ASSERT_TRUE(UnpackArchiveFile(file, into)) << file.toStdString();
    EXPECT_EQ(ReadValue(into + "/Contact.db", "Select MakeName From SetBase").toString(), "命名") << file.toStdString();
  }
  // A missing archive gives false and no exception.
  EXPECT_FALSE(UnpackArchiveFile(ExtSavePathDef + "缺失.GCFX", ExtSavePathDef + "解压缺失"));
}

// A project file is found under its extension in any letter case; where none lies, or where the
// system's own spelling does, that spelling is the name.
TEST_F(ProjectLife, ProjectFilesAreFoundUnderTheirExtensionInAnyCase) {
  WriteBytes(ExtSavePathDef + "甲.jsf", "x");
  WriteBytes(ExtSavePathDef + "乙.Jsfx", "x");
  // The two spellings are separate files only where the file system tells upper from lower case,
  // and the row for this name relies on that.
  WriteBytes(ExtSavePathDef + "丙.JSF", "x");
  WriteBytes(ExtSavePathDef + "丙.jsf", "x");
  WriteBytes(ExtSavePathDef + "丁丁.jsf", "x");
  struct Case {
    const char* name;
    const char* extension;
    const char* found;
  };
  // 丙 has both spellings and gets the system's own. 丁 must not be matched by the longer name
  // 丁丁.jsf, nor 甲 with .JSFX by 甲.jsf; with no match the requested spelling comes back.
  for (const Case& c : {Case{"甲", ".JSF", ".jsf"}, Case{"乙", ".JSFX", ".Jsfx"}, Case{"丙", ".JSF", ".JSF"},
                        Case{"丁", ".JSF", ".JSF"}, Case{"戊", ".JSFX", ".JSFX"}, Case{"甲", ".JSFX", ".JSFX"}}) {
    EXPECT_EQ(ProjectFileExtension(ExtSavePathDef, c.name, c.extension), c.found) << c.name << c.extension;
    EXPECT_EQ(ProjectFilePath(ExtSavePathDef, c.name, c.extension), ExtSavePathDef + c.name + c.found);
  }
}

// Opened and saved by the name it has: no second file in the system's spelling beside it.
TEST_F(ProjectLife, AProjectFileWithALowerCaseExtensionOpensAndIsSavedByItsName) {
  ASSERT_TRUE(CreateProject("小写"));
  SetMakeName("原");
  ASSERT_TRUE(SaveProject("小写", 1));
  CloseProject();
  const QString lower = ExtSavePathDef + "小写.jsf";
  ASSERT_TRUE(QFile::rename(ProjectFile("小写"), lower));
  ASSERT_EQ(OpenProject("小写"), kOpenedProjectFile);
  EXPECT_EQ(MakeName(), "原");
  SetMakeName("新");
  ASSERT_TRUE(SaveProject("小写", 1));
  EXPECT_EQ(ReadValue(lower, "Select MakeName From SetBase").toString(), "新");
  // ProjectFile names the spelling the file was renamed from, so a file there would be the second
  // one.
  EXPECT_FALSE(QFileInfo::exists(ProjectFile("小写")));
}

// The reasons the archive library's codes stand for; a write error by the folder written to.
TEST(ArchiveErrorReason, SaysWhyInTheUsersWords) {
  QTemporaryDir folder;
  struct Case {
    int code;
    QString folder;
    qint64 needed;
    QString reason;
  };
  const QString missing = folder.filePath("没有");
  // Code 7 is told apart in order: a missing folder, then less free space than needed, then a
  // general write error. The largest 64-bit number is more than a disk can offer, so that row
  // gives the space message; code 11 gives it even with 0 needed.
  for (const Case& c : {Case{7, missing, 0, "文件夹不存在：" + missing},
                        Case{7, folder.path(), std::numeric_limits<qint64>::max(), "磁盘空间不足：" + folder.path()},
                        Case{7, folder.path(), 0, "无法写入文件：" + folder.path()},
                        Case{2, folder.path(), 0, "文件不存在或不是有效的压缩文件"},
                        Case{4, folder.path(), 0, "文件过大或条目过多，超出解压限制"},
                        Case{6, folder.path(), 0, "文件已损坏，无法读取"},
                        Case{11, folder.path(), 0, "磁盘空间不足：" + folder.path()}, Case{42, folder.path(), 0, "未知错误"}})
    EXPECT_EQ(ArchiveErrorReason(c.code, c.folder, c.needed), c.reason) << c.code;
}

// The integrated project's database, in the cache folder of its name, gets a second copy "Contact"
// beside it; without that database nothing is written.
TEST_F(ProjectLife, IntegratedProjectDatabaseIsCopiedBesideItself) {
  ProjectName = "集成";
  CopyDataBaseFile();
  EXPECT_FALSE(QFileInfo::exists(ExtSaveCachePath + "集成"));
  // The cache folder has to be there before the template can be copied into it, since QFile::copy
  // does not create folders.
  ASSERT_TRUE(ClaimCacheFolder("集成"));
  ASSERT_TRUE(QFile::copy(AppDir + "Data/Moban/Contact.db", ExtSaveCachePath + "集成/Contact.db"));
  CopyDataBaseFile();
  // Counting a row of the template shows that the copy is a readable database and not just a file
  // of that name.
  EXPECT_EQ(ReadValue(ExtSaveCachePath + "集成/Contact", "Select count(*) From SetRadix").toInt(), 1);
}

// A writer killed in the middle of a transaction leaves its changes in the file and the old pages in
// a hot journal: the copy is the committed state, never the half-written one.
TEST(DatabaseSnapshot, IsTheCommittedStateEvenBesideAHotJournal) {
  QTemporaryDir dir;
  const QString source = dir.filePath("Contact.db");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "Create Table T (V Text);"
                           "With Recursive N(I) As (Select 1 Union All Select I + 1 From N Where I < 2000)"
                           " Insert Into T Select 'committed' From N;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process.
    sqlite3_close(db);
  }
  // The write happens in a process of its own, since it has to die without the chance to roll back
  // or tidy its files.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(source.toUtf8().constData(), &db);
    // A tiny cache makes the engine write changed pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 2; Begin; Update T Set V = 'half written';", nullptr, nullptr, nullptr);
    // SIGKILL cannot be caught, so no destructor or exit handler runs. Should raise return, _exit
    // ends the child without running the rest of the test a second time.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  // Once the child has been waited for, its file locks are gone and the journal has its final
  // contents.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without a journal left behind the copy below would prove nothing, so the test stops here.
  ASSERT_TRUE(QFileInfo(source + "-journal").size() > 0) << "the killed writer leaves a hot journal";

  const QString target = dir.filePath("copy.JSF");
  WriteDatabaseSnapshot(source, target);
  // The count must be the full 2000: one page taken in its half-written state would lower it.
  EXPECT_EQ(ReadValue(target, "Select count(*) From T Where V = 'committed'").toInt(), 2000);
  EXPECT_EQ(ReadValue(target, "Pragma integrity_check").toString(), "ok");
}

TEST(NewStampFolderName, NamesAFolderThatIsNotThere) {
  QTemporaryDir parent;
  const QString first = NewStampFolderName(parent.path());
  EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(first).hasMatch()) << first.toStdString();
  // The folder is really made, so a second call that came to the same fourteen digits has to move
  // on to another name. That call also covers the overload that fills a variable.
  ASSERT_TRUE(QDir(parent.path()).mkdir(first));
  QString second;
  NewStampFolderName(second, parent.path());
  EXPECT_NE(second, first);
  EXPECT_FALSE(QFileInfo::exists(parent.filePath(second)));
}

}  // namespace
