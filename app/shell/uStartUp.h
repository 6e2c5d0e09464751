#pragma once
// The program's start and end: the entry from the application object to the running main window,
// the process-wide set-up before any window exists (InitializeEvent) and its counterpart that
// closes the current project (FinalizationEvent), the forced-update gate and the single instance.
#include <QApplication>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
struct TAppEnvironment;

// The last line of AppDir + "Data/Ver.txt"; empty without that file.
extern QString DataVersionText;
// The report library of the program folder.
extern QString ReportLibraryPath;
// The number of the window message "QVBUDGETEXCHANGE", by which the budget program says that it
// returned results.
extern quint32 BudgetExchangeMessage;

// The product identifier and the name of the mutex that tells the online service and the updater
// that the main program runs ("JS_QVMKTR_2018").
inline constexpr char kProductId[] = "JS";
QString MainProgramMutexName();

// Fixed date and time formats, version texts, folders and configuration, the budget program and
// the exchange message. True when every step ran; a failure is logged, shown ("InitializeEvent" +
// line break + the message, kind 1) and gives false, the later steps skipped. The program folder
// and the places of the cache and the project files come from the environment (the running
// program's by default).
bool InitializeEvent();
bool InitializeEvent(const TAppEnvironment& environment);
// Closes the current project: disconnects and deletes this process's working copy, discards a new
// project that was never saved, frees the fee-formula variables and the second progress window.
// Failures are only logged; never throws. The caller saves or discards the project first.
void FinalizationEvent();

// A pending forced update is the mark ForceUpdateState of "Data/Ver.ini" (update::ReadForceUpdateState).
// A pending forced update asks "发现软件强制升级信息，不升级可能会给您的工作带来损失！" (kind 6) when the
// updater AppDir + "Novator" exists: OK starts it by that path and gives false (the program ends
// without a window); Cancel gives true. Without the updater the mark is cleared, nothing asked, true.
bool PassForcedUpdateGate();

// The lock that keeps a second instance of the program for the same user from starting: a lock
// file in the per-user runtime folder, held while the process lives; a lock left by a process that
// died is taken over. Null when another live instance holds it (or no runtime folder can be had).
std::unique_ptr<QLockFile> ClaimSingleInstance();
// What a second instance says before it ends.
inline const QString kAlreadyRunning = QStringLiteral("澄衡一号已经在运行，不能同时打开两个！");

// Runs the delivery of an event; an exception that escapes it is written to the log
// (LogApplicationException, with the receiver) and never shown, and the event counts as not handled.
bool DeliverLoggingExceptions(QObject* receiver, const std::function<bool()>& deliver);

// The program's application object: every event is delivered through DeliverLoggingExceptions.
class TMainApplication : public QApplication {
 public:
  TMainApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program entry after the application object exists: hooks, single instance, InitializeEvent,
// the forced-update gate, the mutex, the data module and the main window, then the message loop.
// Returns the process's exit code.
int RunMainProgram();
