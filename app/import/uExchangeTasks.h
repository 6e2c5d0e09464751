#pragma once
// The exchange with the budget program: its tasks, their folders below the program's exchange
// folder, the task list "TaskList.xml" that both programs read and write, the TaskList table, the
// start of the budget program and the hand-over of its results to the windows that read them.
//
// Everything the task list carries was written by another program: a task is trusted only when its
// (TaskGUID, CallType) pair is a live row of the TaskList table and its file lies inside its own
// task folder. Keys are bound in statements, task names are single path names, and files are only
// ever removed strictly inside the exchange folder.
#include "platform/sys/WindowMessages.h"

#include <QString>
#include <QStringList>

// The display name of the budget program in messages.
inline const QString kBudgetProgramTitle = QStringLiteral("澄衡三号");
// The file the settlement's rework of bill items hands over.
inline const QString kRecomposeFileName = QStringLiteral("JsQDToYs.gcfx");

// Call types by index: 0 "JsCL", 1 "JsXJ_Money", 2 "JsXG_Money", 3 "JsXG_SMoney", 4 "JsRead".
QString CallTypeText(int index);
// The index of a call type (ignoring case); 0 for any text but the first four.
int CallTypeIndex(const QString& callType);

// The ten fields of a task as the task list and the messages 2087/2089 carry them.
struct TExchangeTask {
  QString TaskGUID, CallType, YsFileName, YsState, JsState, ActDate, SSMoney, SDMoney, OptType, LifeDate;
};
// The ten fields, each length-prefixed, in the order above.
QString EncodeExchangeTask(const TExchangeTask& task);
// Throws ExchangeFieldError (uExchangeFields.h) on a payload that is not ten fields.
TExchangeTask DecodeExchangeTask(QString payload);

// The parts of a task key "name|kind|method|". False for a key of another shape, for a name that
// is no single path name (empty, ".", "..", with "/", "\" or NUL) and for numbers that are none.
struct TExchangeTaskKey {
  QString Name;
  int Kind = 0;
  int Method = 0;
};
bool ParseExchangeTaskKey(const QString& key, TExchangeTaskKey& parts);
QString MakeExchangeTaskKey(const QString& name, int kind, int method);

// AppDir + "Excess/" and that folder's "TaskList.xml"; set by InitExchangeFolders.
extern QString ExchangeFolder;
extern QString TaskListFileName;
// Sets both and creates the exchange folder (owner only) when missing.
void InitExchangeFolders();
// Start-up and shutdown call it; there is nothing to do.
void BudgetExchangeNoOp();
// The folder of a task: the exchange folder + name + first + second number as nested folders
// (either number below 0: the name alone, its "|" read as separators), created when missing. Empty
// when a part would leave the exchange folder or the folder cannot be created.
QString PrepareExchangeFolder(const QString& name, int first, int second);
// A path of the task list as this platform opens it: a "\" written by the other program reads as a
// separator.
QString ExchangeDiskPath(const QString& stored);
// Whether the path lies strictly inside the exchange folder (also after links are followed).
bool IsInsideExchangeFolder(const QString& path);

// The ProductVersion of a program's version resource; empty when it has none.
QString ReadProductVersion(const QString& programFile);
// The budget program is there and new enough; otherwise its message (kind 4) and false.
bool CheckBudgetProgramVersion();

// Writes the task into the task list: action 1 (re)starts it (YsState "0", LifeDate now), action
// 2 marks its result read. Then records it in the TaskList table (RegisterExchangeTask) and tells
// the main window. False when a key is empty or the task list cannot be read or written.
bool WriteTaskListEntry(const QString& projectKey, const QString& taskKey, const QString& file,
                        const QString& callType, int action);
// The TaskList row of a task (action 1 inserts or revives it), inside the project transaction.
// False when the row could not be written.
bool RegisterExchangeTask(const QString& taskKey, const QString& callType, const QString& lifeDate, int action);

// State codes: 0 started, 1 no budget program, 2 the task could not be recorded, 3 no pricing file,
// 4 no task list, 5 a budget program too old. Each non-zero state has shown its message.
int LaunchBudgetProgram(const QString& taskKey, const QString& file, int callTypeIndex, bool noRegister);
// Starts a task on the row `taskName` (source kind n, method) with the call type's file: index 0 the
// given file, 1 none, 2 and 3 a copy of the annex's stored file in the task folder, 4 the stored
// file itself (read only, no task recorded). 0 when the budget program was started.
int StartBudgetExchangeTask(const QString& taskName, const QString& annexKey, int callTypeIndex, int kind,
                            int method, const QString& file);

// Live TaskList rows whose TaskGUID begins with the prefix; -1 when the database cannot be read.
int CountExchangeTasks(const QString& prefix);
// Returned tasks (YsState "1") of the current project that are trusted.
int CountReturnedExchangeTasks();
// Whether the task may be read or continued: its (TaskGUID, CallType) pair is a live TaskList row
// and its file is a file inside its own task folder. `reason` says why not.
bool IsTrustedExchangeTask(const TExchangeTask& task, QString* reason = nullptr);

// Message 2092 to the main window.
void NotifyTaskListChanged();
// Message 2090 with the task key, call type and error text (empty on success) to the window.
void SendExchangeMessage(sys::WindowHandle window, const QString& taskKey, const QString& callType,
                         const QString& errorText);
// On the budget program's notice: offers the newest trusted returned task of the current project
// to the settlement window (2087, "JsCL") or the contract window (2089, the money call types).
void ProcessExchangeResults();
// Removes tasks 72 hours after their last start, with their files, and every file of the exchange
// folder no live task names; nothing outside the exchange folder is touched.
void PurgeExpiredExchangeTasks();
// The task-list window on the current project's tasks; the task list is saved afterwards.
void ShowExchangeTaskList();
