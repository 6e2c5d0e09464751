// The program's start and end: InitializeEvent, FinalizationEvent, the forced-update gate, the
// single instance, and a second instance of the program started beside a running one.
#include "app/import/uXLSImport.h"
#include <QPointer>
#include "app/calc/uGSListValue.h"
#include "app/shell/uMainState.h"
#include "app/shell/uStartUp.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Dates.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/WindowMessages.h"
#include "update/common/InstallFiles.h"

#include "MainWindowFixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

using mainwindow::MainWindowTest;

// Creates the missing folders and replaces the whole file. The assert needs a void function and
// leaves only this helper, so after a failure the calling test goes on.
void WriteText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// The environment of a program folder of the test's own.
TAppEnvironment Environment(const QTemporaryDir& app, const QTemporaryDir& cache) {
  return {app.path(), cache.filePath(QStringLiteral("QVMKTR")), {}};
}

class InitializeEventTest : public MainWindowTest {};

TEST_F(InitializeEventTest, SetsTheFormatsFoldersAndTheExchangeMessage) {
  // The text ends with an empty line, and 2.5.3 is still expected: the blank end doesn't count as
  // the last line.
  WriteText(app_.filePath("Data/Ver.txt"), "1.0.0\n2.5.3\n\n");
  // Old values are put in first, so the checks below show that InitializeEvent replaces them and
  // not merely that the defaults were right.
  OpenProjectName = QStringLiteral("旧");
  SysInfo.Formate.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
  SysInfo.Formate.LongTimeFormat = QStringLiteral("h:n");
  ASSERT_TRUE(InitializeEvent(Environment(app_, cache_)));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(AppDir, NormalizeFolder(app_.path()));
  EXPECT_EQ(ConfigFileName, AppDir + "config.ini");
  EXPECT_EQ(DataVersionText, "2.5.3") << "the last line of Data/Ver.txt";
  EXPECT_TRUE(OpenProjectName.isEmpty());
  EXPECT_NE(BudgetExchangeMessage, 0u);
  // Registering the same text again gives the same number, so the test can compare without knowing
  // the number itself.
  EXPECT_EQ(BudgetExchangeMessage, sys::RegisterWindowMessage("QVBUDGETEXCHANGE"));
  EXPECT_EQ(ExtSaveCachePath, NormalizeFolder(cache_.filePath("QVMKTR")));
  // Dates and times read the same whatever the system's locale says.
  const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
  // Month, day, hour, minute and second all have one digit here, so a format that drops the
  // leading zeros fails.
  EXPECT_EQ(rtl::FormatDateTime(SysInfo.Formate.ShortDateFormat, when), "2024-03-05");
  EXPECT_EQ(rtl::FormatDateTime(SysInfo.Formate.LongDateFormat, when), "2024-03-05");
  EXPECT_EQ(rtl::FormatDateTime(SysInfo.Formate.LongTimeFormat, when), "07:08:09");
  EXPECT_EQ(SysInfo.Formate.DateSeparator, QLatin1Char('/'));
  EXPECT_EQ(SysInfo.Formate.TimeSeparator, QLatin1Char(':'));
  // An assert, because the two checks after it read through the pointer.
  ASSERT_NE(FrameDictionaries(), nullptr) << "the frame dictionaries";
  EXPECT_TRUE(FrameDictionaries()->PanelFrames.isEmpty());
  EXPECT_TRUE(FrameDictionaries()->ControlFrames.isEmpty());
}

TEST_F(InitializeEventTest, WithoutTheDataVersionFileTheTextIsEmpty) {
  DataVersionText = QStringLiteral("old");
  ASSERT_TRUE(InitializeEvent(Environment(app_, cache_)));
  EXPECT_TRUE(DataVersionText.isEmpty());
}

TEST_F(InitializeEventTest, AFailingStepIsLoggedShownOnceAndTheRestSkipped) {
  // Stays false unless the exchange-folder step runs, which tells whether the steps after the
  // failing one were skipped.
  bool exchangeFolders = false;
  services.LoadBudgetProgramPath = [] { throw std::runtime_error("预算程序路径无效"); };
  services.InitExchangeFolders = [&exchangeFolders] { exchangeFolders = true; };
  // The changed steps must be installed before InitializeEvent, which is to run into the throwing
  // one.
  SetMainWindowServices(services);
  EXPECT_FALSE(InitializeEvent(Environment(app_, cache_)));
  // Comparing the whole list also proves that just one box was shown. Its text is the routine's
  // name, a line break and the exception's text; the log has its own prefix.
  EXPECT_EQ(shown, QStringList{"InitializeEvent\n预算程序路径无效"});
  EXPECT_EQ(kinds, QList<int>{1});
  EXPECT_FALSE(exchangeFolders);
  EXPECT_TRUE(mainwindow::LogText().contains("初始化错误：预算程序路径无效"));
}

TEST_F(MainWindowTest, FinalizationEventClosesTheProjectItsWorkingCopyAndVariables) {
  SetProjectOpeningSteps(ModuleOpeningSteps());
  ASSERT_TRUE(projectroutines::CreateProjectByRoutines(QStringLiteral("新")));
  // Both paths are copied while the project is open, so the checks after closing don't depend on
  // what the globals hold by then.
  const QString file = ProjectFile();
  const QString working = ProjectWorkDir;
  ASSERT_TRUE(QFileInfo::exists(file));
  ASSERT_NE(GSListValue(), nullptr);
  ASSERT_TRUE(dmData().ConJS.Connected());
  // A QPointer becomes null when its object is destroyed, so the test can check for deletion
  // without touching freed memory.
  const QPointer<TfmXLSImport> priceImport = PriceImportForm();
  ASSERT_EQ(PriceImportForm(), priceImport.data()) << "one instance while the project is open";

  // A data-sheet frame of the project, at the front of its panel.
  CreateFrameDictionaries();
  // The frame has no parent widget that could delete it, so its end has to come from
  // FinalizationEvent working through the dictionaries.
  QPointer<QWidget> frame = new QWidget;
  FrameDictionaries()->PanelFrames.insert(QStringLiteral("TfmProGCSMn1"), frame.data());
  FrameDictionaries()->PanelFront = QStringLiteral("TfmProGCSMn1");

  FinalizationEvent();
  EXPECT_TRUE(priceImport.isNull()) << "its target went with the project";
  EXPECT_TRUE(frame.isNull()) << "no frame of this project writes into the next";
  EXPECT_TRUE(FrameDictionaries()->PanelFrames.isEmpty());
  EXPECT_TRUE(FrameDictionaries()->PanelFront.isEmpty());
  EXPECT_FALSE(dmData().ConJS.Connected());
  EXPECT_FALSE(QFileInfo::exists(working));
  EXPECT_EQ(GSListValue(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(file)) << "a new project that was never saved is discarded";
  FinalizationEvent();  // nothing open: nothing happens, nothing raises
}

TEST(ApplicationExceptionTest, AnExceptionOfAnEventIsLoggedNotShownAndTheEventNotHandled) {
  QObject receiver;
  // The log names the receiver by its object name, which is searched for below.
  receiver.setObjectName("btnOK");
  int shownCount = 0;
  // The comma expression counts the box and then answers 1. The hook is shared by the whole
  // process, so the previous one is kept and put back.
  const TMessageBoxHook previous = SetMessageBoxHook([&shownCount](const QString&, int) { return ++shownCount, 1; });
  EXPECT_FALSE(DeliverLoggingExceptions(&receiver, []() -> bool { throw std::runtime_error("坏的事件"); }));
  // An int is not a std::exception and carries no text, so this case is logged as an unknown
  // exception.
  EXPECT_FALSE(DeliverLoggingExceptions(&receiver, []() -> bool { throw 7; }));
  // Without an exception the event's own result comes back unchanged.
  EXPECT_TRUE(DeliverLoggingExceptions(&receiver, [] { return true; }));
  SetMessageBoxHook(previous);
  EXPECT_EQ(shownCount, 0);
  const QString log = mainwindow::LogText();
  EXPECT_TRUE(log.contains("btnOK")) << log.toStdString();
  EXPECT_TRUE(log.contains("坏的事件"));
  EXPECT_TRUE(log.contains("unknown exception"));
}

class ForcedUpdateTest : public MainWindowTest {
 protected:
  QString VerIni() const { return AppDir + "Data/ver.ini"; }  // written in another case than it is read
  // Section and key are written in mixed case but read in lower case by State, so the lookup must
  // ignore case.
  void SetState(int state) { WriteText(VerIni(), "[Version]\nForceUpdateState=" + QByteArray::number(state) + "\n"); }
  // The default of -9 is none of the states used here, so a missing entry can't be mistaken for 0
  // or for the -1 of a missing file.
  int State() const { return int(sys::IniFile(VerIni()).ReadInteger("version", "forceupdatestate", -9)); }
  // An updater that leaves a mark when it runs.
  QString MakeUpdater() {
    const QString mark = AppDir + "updater-ran";
    WriteText(AppDir + "Novator", ("#!/bin/sh\ntouch '" + mark + "'\n").toUtf8());
    // A newly written file isn't executable, so without the owner's execute right the script
    // couldn't be started.
    QFile::setPermissions(AppDir + "Novator", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return mark;
  }
};

TEST_F(ForcedUpdateTest, WithoutTheFileNothingIsPending) {
  // A missing file reads as -1 and a recorded 0 as 0; the gate lets both pass without a box.
  EXPECT_EQ(update::ReadForceUpdateState(AppDir), -1);
  EXPECT_TRUE(PassForcedUpdateGate());
  EXPECT_TRUE(shown.isEmpty());
  SetState(0);
  EXPECT_EQ(update::ReadForceUpdateState(AppDir), 0);
  EXPECT_TRUE(PassForcedUpdateGate());
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ForcedUpdateTest, APendingUpdateWithoutTheUpdaterIsClearedWithoutAQuestion) {
  SetState(1);
  EXPECT_EQ(update::ReadForceUpdateState(AppDir), 1);
  EXPECT_TRUE(PassForcedUpdateGate());
  EXPECT_TRUE(shown.isEmpty());
  // The state is written back as 0, so the next start finds nothing pending.
  EXPECT_EQ(State(), 0);
  EXPECT_EQ(QDir(AppDir + "Data").entryList(QDir::Files), QStringList{"ver.ini"}) << "the same file, not a second one";
}

TEST_F(ForcedUpdateTest, CancelStartsTheProgramAndAsksAgainNextTime) {
  SetState(1);
  const QString mark = MakeUpdater();
  answers = {3};
  EXPECT_TRUE(PassForcedUpdateGate());
  EXPECT_EQ(shown, QStringList{"发现软件强制升级信息，不升级可能会给您的工作带来损失！"});
  EXPECT_EQ(kinds, QList<int>{6});
  // The state stays 1 after the answer, and this is what brings the question back at the next
  // start.
  EXPECT_EQ(State(), 1);
  EXPECT_FALSE(QFileInfo::exists(mark));
}

TEST_F(ForcedUpdateTest, OkStartsTheUpdaterAndNoWindow) {
  SetState(1);
  const QString mark = MakeUpdater();
  answers = {1};
  // False tells the caller not to go on with the start.
  EXPECT_FALSE(PassForcedUpdateGate());
  // The updater is a process of its own and may leave its mark after the gate has returned, so the
  // test polls for it, up to WaitFor's default of 5000 ms.
  EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(mark); }));
}

// The per-user runtime folder of a test of its own, so that a program running beside the tests is
// never met.
class RuntimeFolderScope {
 public:
  // The old value is read before it is replaced. The folder is limited to its owner, as Qt expects
  // of a runtime folder.
  RuntimeFolderScope() : previous_(qgetenv("XDG_RUNTIME_DIR")) {
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  }
  // The environment belongs to the whole test process. This body runs before the members are
  // destroyed, so the variable no longer names the folder when that is removed.
  ~RuntimeFolderScope() { qputenv("XDG_RUNTIME_DIR", previous_); }
  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

TEST(SingleInstanceTest, OneHolderAtATime) {
  RuntimeFolderScope runtime;
  // The claim lasts as long as the returned lock object lives, so the pointer must be kept.
  std::unique_ptr<QLockFile> first = ClaimSingleInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ClaimSingleInstance(), nullptr) << "held by a live instance";
  // Destroying a QLockFile releases it.
  first.reset();
  EXPECT_NE(ClaimSingleInstance(), nullptr) << "free again once the first has ended";
}

// A program folder with the main program in it, its configuration pointing to folders of the test.
class ProgramProcessTest : public ::testing::Test {
 protected:
  // Builds a complete installation below one temporary folder: program, configuration, cache and a
  // project. Each step asserts, where it can fail, before a process is started on it.
  void SetUp() override {
    for (const QString& folder : {QStringLiteral("app"), QStringLiteral("cache"), QStringLiteral("projects"),
                                  QStringLiteral("config"), QStringLiteral("home")})
      QDir().mkpath(root_.filePath(folder));
    app_ = NormalizeFolder(root_.filePath("app"));
    // QFile::copy takes the permissions along, so the copied program stays executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_MAINWIN_HELPER), app_ + "QVMKTR"));
    const QString cacheRoot = root_.filePath("cache/QVMKTR");
    ASSERT_TRUE(PrepareCacheRoot(cacheRoot));
    WriteText(app_ + "config.ini", ("[NearData]\nExtSavePathDef=" + root_.filePath("projects") +
                                    "/\nExtSaveCachePath=" + cacheRoot + "/\n")
                                       .toUtf8());
    project_ = root_.filePath("projects/甲.JSF");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), project_));
    // The copy also inherits the template's permissions, which may be read-only; the project file
    // has to be writable.
    QFile::setPermissions(project_, QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(root_.filePath("projects/甲_附件"));
  }
  // Runs after a failed assert too, so no started program outlives its test. It also comes before
  // the members are destroyed, so the processes are gone when their folders are removed.
  void TearDown() override {
    for (QProcess* p : started_) {
      p->kill();
      p->waitForFinished(5000);
      delete p;
    }
  }
  QProcess* Start(const QStringList& arguments) {
    // Without a parent, the process belongs to the fixture: it is recorded in started_ below and
    // deleted in TearDown.
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windows open without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // All processes of one test share this folder, so they can meet each other, but not a program
    // of the user. The cache, configuration and home folders are redirected for the same reason.
    env.insert("XDG_RUNTIME_DIR", runtime_.Path());
    env.insert("XDG_CACHE_HOME", root_.filePath("cache"));
    env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
    env.insert("HOME", root_.filePath("home"));
    process->setProcessEnvironment(env);
    // Standard error is kept apart so that its messages can't break up the lines WaitForLine looks
    // for.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(app_ + "QVMKTR", arguments);
    started_.push_back(process);
    return process;
  }
  // The line of the output that starts with the text, waiting for it while the process runs.
  static QString WaitForLine(QProcess& process, const QString& start, QString& output) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      process.waitForReadyRead(100);
      // Output arrives in pieces, so it is collected in the caller's string and searched from the
      // start each time. The caller can also print it when a check fails.
      output += QString::fromUtf8(process.readAllStandardOutput());
      for (const QString& line : output.split('\n'))
        if (line.startsWith(start)) return line;
      // Checked after reading and searching, so the last output of a process that has just ended
      // is still examined.
      if (process.state() == QProcess::NotRunning) break;
    }
    // An empty result means that the 20 seconds ran out or the process ended without such a line.
    return QString();
  }
  // Every file below the folder with its size, time and content digest; the program's daily logs
  // are left out (the running program writes them when it likes).
  static std::map<QString, QString> Snapshot(const QString& folder) {
    std::map<QString, QString> files;
    // Hidden and system files are included, so a new file of that kind shows up as a difference
    // too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.endsWith(".log")) continue;
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      // The time catches a file rewritten with the same content, the digest a change that keeps
      // size and time. MD5 serves only for comparing.
      files[path] = QString::number(it.fileInfo().size()) + " " +
                    QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()) + " " +
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
    }
    return files;
  }

  // Takes snapshots 200 ms apart until two in a row are equal. After 50 rounds, about 10 seconds
  // of waiting, it returns the latest one even if the files still change.
  static std::map<QString, QString> SettledSnapshot(const QString& folder) {
    auto files = Snapshot(folder);
    for (int i = 0; i < 50; ++i) {
      QThread::msleep(200);
      auto again = Snapshot(folder);
      if (again == files) break;
      files = std::move(again);
    }
    return files;
  }

  QTemporaryDir root_;
  RuntimeFolderScope runtime_;
  QString app_, project_;
  // Owning pointers, released in TearDown.
  std::vector<QProcess*> started_;
};

TEST_F(ProgramProcessTest, ASecondInstanceIsToldAndTouchesNothingOfTheFirst) {
  QProcess* first = Start({project_});
  QString firstOutput;
  const QString ready = WaitForLine(*first, "READY ", firstOutput);
  ASSERT_FALSE(ready.isEmpty()) << firstOutput.toStdString() << first->readAllStandardError().toStdString();
  // "READY " has six characters; what follows them is the path of the working copy.
  const QString working = ready.mid(6);
  ASSERT_TRUE(QFileInfo::exists(working + "/Contact.db")) << working.toStdString();
  // The first instance may still write what its windows keep (column templates) just after it
  // is ready: take the folders once they stand still.
  const auto programFiles = SettledSnapshot(app_);
  const auto cacheFiles = SettledSnapshot(root_.filePath("cache"));

  // Started with the same project, so a second instance that went on would work on the very files
  // compared below.
  QProcess* second = Start({project_});
  ASSERT_TRUE(second->waitForFinished(20000));
  const QString secondOutput = QString::fromUtf8(second->readAllStandardOutput());
  // The exit code means something only after a normal exit, so that is checked as well.
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(secondOutput.contains("MESSAGE " + kAlreadyRunning)) << secondOutput.toStdString();
  EXPECT_FALSE(secondOutput.contains("READY"));

  // A single snapshot without settling: the first instance was already at rest, so a difference
  // counts as a change made since.
  EXPECT_EQ(Snapshot(app_), programFiles) << "the configuration and the slot register are untouched";
  EXPECT_EQ(Snapshot(root_.filePath("cache")), cacheFiles) << "the working copy is untouched";
  EXPECT_EQ(first->state(), QProcess::Running);

  // Once the first has gone, even without ending properly, the program starts again.
  first->kill();
  // A killed process can't release its lock itself. Waiting until it has really ended lets the
  // next start find its holder gone.
  first->waitForFinished(5000);
  QProcess* third = Start({});
  QString thirdOutput;
  // Searched without the trailing blank, so a READY line with no path after it also matches; this
  // start names no project.
  EXPECT_FALSE(WaitForLine(*third, "READY", thirdOutput).isEmpty()) << thirdOutput.toStdString();
}

}  // namespace
