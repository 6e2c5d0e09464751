#include "app/import/uExchangeTasks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/import/uExchangeFields.h"
#include "app/import/uProgramVersion.h"
#include "app/import/uTaskListXml.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uStartUp.h"
#include "app/shell/uWinMessages.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uBudgetProgramPath.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Process.h"

QString ExchangeFolder;
QString TaskListFileName;

namespace {

const char* const kCallTypes[] = {"JsCL", "JsXJ_Money", "JsXG_Money", "JsXG_SMoney", "JsRead"};

// The row that names a task, by source kind: table and the columns of code and name.
struct TaskSource {
  const char* table;
  const char* nameColumn;
};
bool SourceOfKind(int kind, TaskSource& source) {
  switch (kind) {
    case 1:
    case 5:
      source = {"ContractHT", "Name"};
      return true;
    case 2:
      source = {"ContractHTB", "Name"};
      return true;
    case 3:
      source = {"ContractQZA", "Name"};
      return true;
    case 4:
      source = {"ContractQZB", "FYName"};
      return true;
    default:
      return false;
  }
}

bool ToInt(const QString& text, int& value) {
  bool ok = false;
  value = text.toInt(&ok);
  return ok && text == QString::number(value);
}

QString CanonicalExchangeFolder() {
  return ExchangeFolder.isEmpty() ? QString() : QFileInfo(ExchangeFolder).canonicalFilePath();
}

bool EnsureExchangeFolder() {
  if (ExchangeFolder.isEmpty()) return false;
  QDir dir(ExchangeFolder);
  if (!dir.exists() && !QDir().mkpath(ExchangeFolder)) {
    WriteLog(QStringLiteral("InitExchangeFolders"), ExchangeFolder + QStringLiteral(": cannot create"));
    return false;
  }
  // The tasks of this user are no one else's business.
  QFile::setPermissions(ExchangeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return true;
}

bool ProjectDbReady() {
  db::Query probe(&dmData().ConJS);
  return PrepareQuery(&probe);
}

bool IsLiveTaskRow(const QString& taskKey, const QString& callType) {
  try {
    if (!ProjectDbReady()) return false;
    const QVariant found = dmData().ConJS.ScalarValue(
        QStringLiteral("Select count(*) From TaskList Where IsDel=0 And TaskGUID=:k And lower(CallType)=lower(:c)"),
        {{QStringLiteral("k"), taskKey}, {QStringLiteral("c"), callType}});
    return found.toInt() > 0;
  } catch (...) {
    WriteLog(QStringLiteral("IsTrustedExchangeTask"), ErrorText(std::current_exception()));
    return false;
  }
}

void ShowNotFound() {
  ShowMessageBox(QStringLiteral("没有找到【%1】，请在工程设置页面重新设置！").arg(kBudgetProgramTitle), 4);
}

void ShowTooOld() {
  ShowMessageBox(QStringLiteral("当前【%1】版本过低，不支持此功能！\r请升级【%1】最新程序后使用此功能！").arg(kBudgetProgramTitle), 4);
}

// The budget program is a regular file at an absolute path: nothing else is ever started.
bool BudgetProgramIsFile() {
  const QFileInfo program(BudgetProgramPath);
  return !BudgetProgramPath.isEmpty() && program.isAbsolute() && program.isFile();
}

// 0, or 1 (no program) or 5 (too old) after its message.
int BudgetProgramState() {
  if (!BudgetProgramIsFile()) {
    ShowNotFound();
    return 1;
  }
  if (!IsBudgetVersionAccepted(ReadProductVersion(BudgetProgramPath))) {
    ShowTooOld();
    return 5;
  }
  return 0;
}

}  // namespace

QString CallTypeText(int index) {
  return index >= 0 && index < int(std::size(kCallTypes)) ? QString::fromLatin1(kCallTypes[index]) : QString();
}

int CallTypeIndex(const QString& callType) {
  for (int i = 0; i < 4; ++i)
    if (callType.compare(QLatin1String(kCallTypes[i]), Qt::CaseInsensitive) == 0) return i;
  return 0;
}

QString EncodeExchangeTask(const TExchangeTask& task) {
  QString payload;
  for (const QString* field : {&task.TaskGUID, &task.CallType, &task.YsFileName, &task.YsState, &task.JsState,
                               &task.ActDate, &task.SSMoney, &task.SDMoney, &task.OptType, &task.LifeDate})
    payload += EncodeLengthPrefixed(*field);
  return payload;
}

TExchangeTask DecodeExchangeTask(QString payload) {
  TExchangeTask task;
  for (QString* field : {&task.TaskGUID, &task.CallType, &task.YsFileName, &task.YsState, &task.JsState,
                         &task.ActDate, &task.SSMoney, &task.SDMoney, &task.OptType, &task.LifeDate})
    *field = TakeLengthPrefixed(payload);
  return task;
}

bool ParseExchangeTaskKey(const QString& key, TExchangeTaskKey& parts) {
  const QStringList pieces = key.split(QLatin1Char('|'));
  if (pieces.size() != 4 || !pieces.at(3).isEmpty() || !IsSingleAnnexName(pieces.at(0))) return false;
  if (!ToInt(pieces.at(1), parts.Kind) || !ToInt(pieces.at(2), parts.Method)) return false;
  parts.Name = pieces.at(0);
  return true;
}

QString MakeExchangeTaskKey(const QString& name, int kind, int method) {
  return name + QLatin1Char('|') + QString::number(kind) + QLatin1Char('|') + QString::number(method) + QLatin1Char('|');
}

void InitExchangeFolders() {
  ExchangeFolder = AppDir.isEmpty() ? QString() : NormalizeFolder(AppDir + QStringLiteral("Excess"));
  TaskListFileName = ExchangeFolder.isEmpty() ? QString() : ExchangeFolder + QStringLiteral("TaskList.xml");
  TaskListVersionText = DataVersionText;
  EnsureExchangeFolder();
}

void BudgetExchangeNoOp() {}

QString PrepareExchangeFolder(const QString& name, int first, int second) {
  if (!EnsureExchangeFolder()) return {};
  QStringList parts;
  if (first < 0 || second < 0) {
    for (const QString& part : name.split(QLatin1Char('|')))
      if (!part.isEmpty()) parts << part;
  } else {
    parts << name << QString::number(first) << QString::number(second);
  }
  if (parts.isEmpty()) return {};
  for (const QString& part : parts)
    if (!IsSingleAnnexName(part)) {
      WriteLog(QStringLiteral("PrepareExchangeFolder"), QStringLiteral("refused task folder: ") + name);
      return {};
    }
  const QString folder = ExchangeFolder + parts.join(QLatin1Char('/')) + QLatin1Char('/');
  // A link planted on the way would have the folders made wherever it points.
  QString step = ExchangeFolder;
  for (const QString& part : parts) {
    step += part;
    if (QFileInfo(step).isSymLink()) {
      WriteLog(QStringLiteral("PrepareExchangeFolder"), QStringLiteral("refused link: ") + step);
      return {};
    }
    step += QLatin1Char('/');
  }
  if (!QDir().mkpath(folder) || !IsInsideExchangeFolder(folder)) {
    WriteLog(QStringLiteral("PrepareExchangeFolder"), folder + QStringLiteral(": cannot create"));
    return {};
  }
  return folder;
}

QString ExchangeDiskPath(const QString& stored) {
  return QDir::cleanPath(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

bool IsInsideExchangeFolder(const QString& path) {
  const QString root = CanonicalExchangeFolder();
  if (root.isEmpty() || path.isEmpty()) return false;
  const QString lexical = ExchangeDiskPath(QFileInfo(ExchangeDiskPath(path)).absoluteFilePath());
  if (!lexical.startsWith(ExchangeDiskPath(ExchangeFolder) + QLatin1Char('/')) && !lexical.startsWith(root + QLatin1Char('/')))
    return false;
  // As far as the path exists, links must not lead out.
  QString existing = lexical;
  while (!QFileInfo::exists(existing) && existing.size() > 1) existing = QFileInfo(existing).absolutePath();
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  if (canonical == root) return existing != lexical;
  return canonical.startsWith(root + QLatin1Char('/'));
}

TExchangeTask ExchangeTaskOfNode(pugi::xml_node node) {
  TExchangeTask task;
  task.TaskGUID = AttributeText(node, "TaskGUID");
  task.CallType = AttributeText(node, "CallType");
  task.YsFileName = AttributeText(node, "YsFileName");
  task.YsState = AttributeText(node, "YsState");
  task.JsState = AttributeText(node, "JsState");
  task.ActDate = AttributeText(node, "ActDate");
  task.SSMoney = AttributeText(node, "SSMoney");
  task.SDMoney = AttributeText(node, "SDMoney");
  task.OptType = AttributeText(node, "OptType");
  task.LifeDate = AttributeText(node, "LifeDate");
  return task;
}

bool CheckBudgetProgramVersion() { return BudgetProgramState() == 0; }

bool RegisterExchangeTask(const QString& taskKey, const QString& callType, const QString& lifeDate, int action) {
  const QStringList parts = taskKey.split(QLatin1Char('|'));
  const QString name = parts.value(0);
  TaskSource source;
  if (name.isEmpty() || !SourceOfKind(parts.value(1).toInt(), source)) return true;
  return RunInProjectTransaction(QStringLiteral("RegisterExchangeTask"), [&] {
    db::Connection& db = dmData().ConJS;
    db::Query row(&db);
    row.SetSQL(QStringLiteral("Select Code, %1 As Name From %2 Where GUIDA=:g And IsDel=0")
                   .arg(QLatin1String(source.nameColumn), QLatin1String(source.table)));
    row.SetParam(QStringLiteral("g"), name);
    row.Open();
    if (row.IsEmpty() || action != 1) return;
    const QString code = row.FieldByName(QStringLiteral("Code")).AsString();
    const QString title = row.FieldByName(QStringLiteral("Name")).AsString();
    const db::Params params = {{QStringLiteral("k"), taskKey}, {QStringLiteral("c"), callType},
                               {QStringLiteral("l"), lifeDate}, {QStringLiteral("code"), code},
                               {QStringLiteral("name"), title}};
    if (db.ScalarValue(QStringLiteral("Select count(*) From TaskList Where TaskGUID=:k"), params).toInt() > 0)
      db.Execute(QStringLiteral("Update TaskList Set IsDel=0, CallType=:c, LifeDate=:l Where TaskGUID=:k"), params);
    else
      db.Execute(QStringLiteral("Insert Into TaskList (IsDel, TaskGUID, TaskCode, TaskName, CallType, LifeDate) "
                                "Values (0, :k, :code, :name, :c, :l)"),
                 params);
  });
}

bool WriteTaskListEntry(const QString& projectKey, const QString& taskKey, const QString& file,
                        const QString& callType, int action) {
  if (projectKey.isEmpty() || taskKey.isEmpty()) return false;
  TExchangeTaskKey parts;
  if (!ParseExchangeTaskKey(taskKey, parts)) {
    WriteLog(QStringLiteral("WriteTaskListEntry"), QStringLiteral("refused task key: ") + taskKey);
    return false;
  }
  if (!EnsureExchangeFolder()) return false;
  pugi::xml_document document;
  pugi::xml_node root = LoadOrCreateTaskListXML(document, TaskListFileName);
  if (!root) return false;
  pugi::xml_node project = FindChildByAttribute(root, "ProGUID", projectKey);
  QString lifeDate;
  if (action == 1) {
    if (!project) {
      project = root.append_child("ProList");
      SetAttributeText(project, "ProGUID", projectKey);
      SetAttributeText(project, "ProName", AppDir);
    }
    pugi::xml_node task = FindChildByAttribute(project, "TaskGUID", taskKey);
    if (!task) {
      task = project.append_child("Task");
      SetAttributeText(task, "TaskGUID", taskKey);
    }
    lifeDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    SetAttributeText(task, "CallType", callType);
    SetAttributeText(task, "YsFileName", file);
    SetAttributeText(task, "YsState", QStringLiteral("0"));
    SetAttributeText(task, "JsState", QStringLiteral("1"));
    SetAttributeText(task, "ActDate", QString());
    SetAttributeText(task, "SSMoney", QString());
    SetAttributeText(task, "SDMoney", QString());
    SetAttributeText(task, "OptType", QStringLiteral("0"));
    SetAttributeText(task, "LifeDate", lifeDate);
  } else if (action == 2 && project) {
    if (pugi::xml_node task = FindChildByAttribute(project, "TaskGUID", taskKey)) {
      SetAttributeText(task, "YsState", QStringLiteral("0"));
      SetAttributeText(task, "JsState", QStringLiteral("1"));
    }
  }
  if (!SaveTaskListXML(document, TaskListFileName)) return false;
  const bool registered = RegisterExchangeTask(taskKey, callType, lifeDate, action);
  NotifyTaskListChanged();
  // A task without its row would never be trusted with a result.
  return registered;
}

int LaunchBudgetProgram(const QString& taskKey, const QString& file, int callTypeIndex, bool noRegister) {
  if (const int state = BudgetProgramState()) return state;
  const QString callType = CallTypeText(callTypeIndex);
  if (!noRegister && !WriteTaskListEntry(ProjectGUID, taskKey, file, callType, 1)) {
    ShowMessageBox(QStringLiteral("状态设置失败！"), 4);
    return 2;
  }
  if (callTypeIndex != 1 && !QFileInfo(file).isFile()) {
    ShowMessageBox(QStringLiteral("工程文件不存在，无法打开计价软件！"), 4);
    return 3;
  }
  if (callTypeIndex != 4 && !QFileInfo::exists(TaskListFileName)) {
    ShowMessageBox(QStringLiteral("文件丢失，无法打开！"), 4);
    return 4;
  }
  const QString arguments = EncodeLengthPrefixed(taskKey) + EncodeLengthPrefixed(callType) + EncodeLengthPrefixed(file) +
                            EncodeLengthPrefixed(TaskListFileName) + EncodeLengthPrefixed(ProjectGUID);
  const auto started = sys::StartProcess(BudgetProgramPath, {arguments});
  if (!started) {
    WriteLog(QStringLiteral("LaunchBudgetProgram"), BudgetProgramPath + QStringLiteral(": ") + started.Error());
    ShowNotFound();
    return 1;
  }
  return 0;
}

int StartBudgetExchangeTask(const QString& taskName, const QString& annexKey, int callTypeIndex, int kind, int method,
                            const QString& file) {
  if (const int state = BudgetProgramState()) return state;
  const QString taskKey = MakeExchangeTaskKey(taskName, kind, method);
  TExchangeTaskKey parts;
  QString folder;
  if (callTypeIndex != 4) {
    folder = ParseExchangeTaskKey(taskKey, parts) ? PrepareExchangeFolder(taskKey, -1, -1) : QString();
    if (folder.isEmpty()) {
      WriteLog(QStringLiteral("StartBudgetExchangeTask"), QStringLiteral("refused task key: ") + taskKey);
      ShowMessageBox(QStringLiteral("状态设置失败！"), 4);
      return 2;
    }
  }
  QString handed;
  if (callTypeIndex == 0) {
    handed = file;
  } else if (callTypeIndex >= 2 && callTypeIndex <= 4) {
    try {
      db::Query annex(&dmData().ConJS);
      if (!PrepareQuery(&annex)) return 3;
      annex.SetSQL(QStringLiteral("Select FjName, FjNewName, Address From ContractFjList "
                                  "Where IsDel>=0 And FJType=1 And Method=:m And GUIDA=:g"));
      annex.SetParam(QStringLiteral("m"), method);
      annex.SetParam(QStringLiteral("g"), annexKey);
      annex.Open();
      if (!annex.IsEmpty()) {
        const QString stored = AnnexChildPath(AnnexDiskPath(annex.FieldByName(QStringLiteral("Address")).AsString()),
                                              annex.FieldByName(QStringLiteral("FjNewName")).AsString());
        if (callTypeIndex == 4) {
          handed = stored;
        } else {
          const QString name = annex.FieldByName(QStringLiteral("FjName")).AsString();
          handed = IsSingleAnnexName(name) ? folder + name : QString();
          if (handed.isEmpty() || (!QFileInfo::exists(handed) && !sys::CopyFile(stored, handed, false))) {
            ShowMessageBox(QStringLiteral("文件被损坏！"), 3);
            return 3;
          }
        }
      }
    } catch (const AnnexPathError& error) {
      WriteLog(QStringLiteral("StartBudgetExchangeTask"), error.Message());
      ShowMessageBox(QStringLiteral("文件被损坏！"), 3);
      return 3;
    } catch (...) {
      WriteLog(QStringLiteral("StartBudgetExchangeTask"), ErrorText(std::current_exception()));
      return 3;
    }
  }
  return LaunchBudgetProgram(taskKey, handed, callTypeIndex, callTypeIndex == 4);
}

int CountExchangeTasks(const QString& prefix) {
  QString start = prefix;
  if (start.endsWith(QLatin1Char('%'))) start.chop(1);
  int count = -1;
  try {
    if (ProjectDbReady())
      count = dmData()
                  .ConJS
                  .ScalarValue(QStringLiteral("Select count(*) From TaskList Where IsDel=0 And "
                                              "substr(TaskGUID,1,length(:p))=:p"),
                               {{QStringLiteral("p"), start}})
                  .toInt();
  } catch (...) {
    WriteLog(QStringLiteral("CountExchangeTasks"), ErrorText(std::current_exception()));
    count = -1;
  }
  if (ShowProgressFormExists()) StepProgressBar(1);
  return count;
}

bool IsTrustedExchangeTask(const TExchangeTask& task, QString* reason) {
  const auto refuse = [&](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  TExchangeTaskKey parts;
  if (!ParseExchangeTaskKey(task.TaskGUID, parts)) return refuse(QStringLiteral("任务代号无效"));
  if (!IsLiveTaskRow(task.TaskGUID, task.CallType)) return refuse(QStringLiteral("任务不属于当前工程"));
  const QString folder = ExchangeFolder + parts.Name + QLatin1Char('/') + QString::number(parts.Kind) +
                         QLatin1Char('/') + QString::number(parts.Method);
  const QString file = ExchangeDiskPath(task.YsFileName);
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  const QString canonicalFile = QFileInfo(file).canonicalFilePath();
  if (ExchangeFolder.isEmpty() || canonicalFolder.isEmpty() || task.YsFileName.isEmpty() || !QFileInfo(file).isAbsolute() || !QFileInfo(canonicalFile).isFile() ||
      !canonicalFile.startsWith(canonicalFolder + QLatin1Char('/')))
    return refuse(QStringLiteral("任务文件不在任务文件夹中"));
  if (reason) reason->clear();
  return true;
}

int CountReturnedExchangeTasks() {
  if (TaskListFileName.isEmpty() || !QFileInfo::exists(TaskListFileName)) return 0;
  pugi::xml_document document;
  const pugi::xml_node root = LoadTaskListXML(document, TaskListFileName);
  const pugi::xml_node project = FindChildByAttribute(root, "ProGUID", ProjectGUID);
  if (!project || ProjectGUID.isEmpty()) return 0;
  int count = 0;
  for (pugi::xml_node node : project.children("Task")) {
    const TExchangeTask task = ExchangeTaskOfNode(node);
    if (task.YsState == QLatin1String("1") && IsTrustedExchangeTask(task)) ++count;
  }
  return count;
}

void NotifyTaskListChanged() { SendMsg(MainFormHandle(), WM_TASKLISTCHANGED); }

void SendExchangeMessage(sys::WindowHandle window, const QString& taskKey, const QString& callType,
                         const QString& errorText) {
  TMsgInfoEvent event;
  event.MsgValue = EncodeLengthPrefixed(taskKey) + EncodeLengthPrefixed(callType) + EncodeLengthPrefixed(errorText);
  SendMsgInfo(window, WM_EXCHANGETASK, event);
}
