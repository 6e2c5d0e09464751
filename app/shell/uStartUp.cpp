/*
 * Takes the process from its entry to the message loop and releases the project state at the end.
 * RunMainProgram claims the instance lock, runs InitializeEvent, asks the update gate and only
 * then builds the mutex, the data module and the main window. AppDir is the shared state behind
 * most of this: the version, configuration and report paths and the gate's files are all built
 * from it. From then on events pass through TMainApplication::notify, which logs an escaping
 * exception instead of letting it end the loop.
 */
#include "app/shell/uStartUp.h"

#include "app/tools/uErrorText.h"

#include "app/calc/uGSListValue.h"
#include "app/import/uXLSImport.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uVersion.h"
#include "platform/rtl/Texts.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "update/common/InstallFiles.h"
#include "update/common/UpdateNames.h"

#include <QApplication>
#include <QFile>
#include <QLockFile>
#include <QTextStream>
#include <exception>
#include <stdexcept>

QString DataVersionText;
QString ReportLibraryPath;
// Stays 0 until InitializeEvent has registered the message name.
quint32 BudgetExchangeMessage = 0;

namespace {

// Blank lines are skipped, so trailing line breaks do not hide the text: "1.0", "2.0" and an empty
// line give "2.0". A file that is not found or cannot be opened gives an empty string.
QString LastLineOf(const QString& path) {
  const QString found = sys::FindFileNoCase(path);
  if (found.isEmpty()) return QString();
  QFile file(found);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
  QString last;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (!line.trimmed().isEmpty()) last = line.trimmed();
  }
  return last;
}

// Services are optional: calling an empty std::function would throw std::bad_function_call and end
// the set-up early.
void RunService(const std::function<void()>& service) {
  if (service) service();
}

}  // namespace

bool DeliverLoggingExceptions(QObject* receiver, const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    LogApplicationException(receiver, error);
  } catch (...) {
    // The logger takes a std::exception, so anything else that was thrown is wrapped in one with a
    // fixed text.
    LogApplicationException(receiver, std::runtime_error("unknown exception"));
  }
  return false;
}

bool TMainApplication::notify(QObject* receiver, QEvent* event) {
  // Qt does not support exceptions that travel through its event loop, so they have to stop here,
  // around the base class's delivery. Events delivered inside nested loops, such as modal dialogs,
  // pass here too.
  return DeliverLoggingExceptions(receiver, [&] { return QApplication::notify(receiver, event); });
}

QString MainProgramMutexName() { return QStringLiteral("%1_QVMKTR_2018").arg(QLatin1String(kProductId)); }

bool InitializeEvent() { return InitializeEvent(RunningAppEnvironment()); }

bool InitializeEvent(const TAppEnvironment& environment) {
  try {
    SysInfo.Formate.DateSeparator = QLatin1Char('/');
    SysInfo.Formate.TimeSeparator = QLatin1Char(':');
    SysInfo.Formate.ShortTimeFormat = SysInfo.Formate.LongTimeFormat = QStringLiteral("hh:mm:ss");
    SysInfo.Formate.ShortDateFormat = SysInfo.Formate.LongDateFormat = QStringLiteral("yyyy-mm-dd");

    const QString executable = QCoreApplication::applicationFilePath();
    GetFileVersionText(executable, true, VersionInfo.FExtFileVer);
    ReadVersionInfo(executable, VersionInfo, QString());

    // Must come before the paths below, which append relative names directly to AppDir.
    AppDir = NormalizeFolder(environment.ProgramFolder);
    DataVersionText = LastLineOf(AppDir + QStringLiteral("Data/Ver.txt"));
    ConfigFileName = AppDir + QStringLiteral("config.ini");
    OpenProjectName.clear();
    ReportLibraryPath = AppDir + QStringLiteral("Report.so");
    CreateFrameDictionaries();

    LoadAPPInfo(environment);
    NormalizeConfiguredFolders();
    RunService(MainWindowServices().LoadBudgetProgramPath);
    BudgetExchangeMessage = sys::RegisterWindowMessage(QStringLiteral("QVBUDGETEXCHANGE"));
    RunService(MainWindowServices().InitExchangeFolders);
    return true;
  } catch (...) {
    // Reading the current exception covers every thrown type. Values assigned before the failure
    // stay as they are; nothing is rolled back.
    const QString message = ErrorText(std::current_exception());
    WriteLog(QStringLiteral("InitializeEvent"), QStringLiteral("初始化错误：") + message);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("InitializeEvent"), message), 1);
    return false;
  }
}

void FinalizationEvent() {
  try {
    // This step and the next work on OpenProjectName, the project being closed. All steps share
    // one try block, so one that throws also skips those after it.
    DeleteCacheProject(OpenProjectName, true, ProjectWorkDir);
    DiscardUnsavedNewProject(OpenProjectName);
    FreeDataSet(SystemConfigQuery);
    FreeGSListValue();
    // No frame of this project may write into the next one.
    ReleaseProjectFrames();
    // The spreadsheet import windows write into datasets of the project that closes.
    FreeXLSImportForms();
    FinishShowProgress(true);
  } catch (...) {
    WriteLog(QStringLiteral("FinalizationEvent"), QStringLiteral("释放错误：") + ErrorText(std::current_exception()));
  }
}

bool PassForcedUpdateGate() {
  // Only the value 1 counts as pending; with any other the start goes on.
  if (update::ReadForceUpdateState(AppDir) != 1) return true;
  const QString updater = AppDir + update::kUpdaterProgram;
  if (!QFile::exists(updater)) {
    QString error;
    // Without the updater the mark could not be acted on, so it is cleared to keep later starts
    // from meeting it again. A failure to clear it is logged and does not stop the start.
    if (!update::ClearForceUpdateState(AppDir, &error)) WriteLog(QStringLiteral("ClearForceUpdateState"), error);
    return true;
  }
  // Any answer but 1 continues the start. The mark is not touched here, so the question returns at
  // the next start while the mark is still set.
  if (ShowMessageBox(QStringLiteral("发现软件强制升级信息，不升级可能会给您的工作带来损失！"), 6) != 1) return true;
  const auto started = sys::StartProcess(updater, {});
  if (!started) WriteLog(QStringLiteral("PassForcedUpdateGate"), updater + QStringLiteral(": ") + started.Error());
  return false;
}

// The caller must keep the returned object for as long as it wants the claim, because destroying a
// QLockFile releases its lock.
std::unique_ptr<QLockFile> ClaimSingleInstance() {
  const QString folder = sys::RuntimeFolder();
  if (folder.isEmpty()) return nullptr;
  auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/QVMKTR.instance.lock"));
  // Only a holder that died gives its lock up, however long the program has been running.
  lock->setStaleLockTime(0);
  // A timeout of 0 makes the attempt return at once instead of waiting for the other instance to
  // end.
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

int RunMainProgram() {
  InstallShellHooks();
  const std::unique_ptr<QLockFile> instance = ClaimSingleInstance();
  if (!instance) {
    ShowMessageBox(kAlreadyRunning, 4);
    return 0;
  }
  // InitializeEvent sets AppDir too, but can fail before it gets there; the gate below needs the
  // folder in either case.
  AppDir = NormalizeFolder(sys::ProgramFolder());
  if (!InitializeEvent()) FinalizationEvent();
  if (!PassForcedUpdateGate()) return 0;

  // Created only after the gate, so an updater started there does not find this process marked as
  // running. As locals are destroyed in reverse order, the window goes first, then this mutex, and
  // the instance lock last.
  const sys::NamedMutex running(MainProgramMutexName());
  dmData();
  // The program ends only through the main window's close path.
  QApplication::setQuitOnLastWindowClosed(false);
  TfmNewMain form;
  form.ListenForOtherPrograms();
  form.show();
  return QApplication::exec();
}
