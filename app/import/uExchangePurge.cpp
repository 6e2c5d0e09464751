// Offering returned results and removing expired tasks: both act on what the task list says, which
// another program wrote, so a task counts only when it is trusted, and a file is removed only
// strictly inside the exchange folder (a link itself, never what it points to).
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/import/uExchangeTasks.h"
#include "app/import/uTaskListXml.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"

namespace {

constexpr qint64 kTaskLifeSeconds = 72 * 3600;

// A LifeDate that does not parse never expires.
bool IsExpired(const QString& lifeDate) {
  const QDateTime start = QDateTime::fromString(lifeDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return start.isValid() && QDateTime::currentDateTime() > start.addSecs(kTaskLifeSeconds);
}

QString ExchangeRoot() { return QDir::cleanPath(ExchangeFolder); }

// The entry (not followed when it is a link) lies strictly inside the exchange folder.
bool IsEntryInsideExchangeFolder(const QString& path) {
  const QString root = QFileInfo(ExchangeRoot()).canonicalFilePath();
  if (root.isEmpty()) return false;
  const QFileInfo entry(QDir::cleanPath(path));
  if (!entry.isAbsolute() || entry.fileName().isEmpty() || entry.fileName() == QLatin1String("..")) return false;
  const QString parent = QFileInfo(entry.absolutePath()).canonicalFilePath();
  return parent == root || parent.startsWith(root + QLatin1Char('/'));
}

void RemoveEmptyFoldersUpward(QString folder) {
  const QString root = ExchangeRoot();
  while (folder != root && folder.startsWith(root + QLatin1Char('/')) && IsEntryInsideExchangeFolder(folder)) {
    const QFileInfo info(folder);
    if (!info.exists() || info.isSymLink() || !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
      return;
    if (!QDir().rmdir(folder)) return;
    folder = QFileInfo(folder).absolutePath();
  }
}

// Deletes a file (or a link) inside the exchange folder and then its folders while they are empty,
// up to the exchange folder. Anything outside is left alone (and logged).
void DeleteExchangeFile(const QString& stored) {
  if (stored.isEmpty()) return;
  const QString path = ExchangeDiskPath(stored);
  if (!IsEntryInsideExchangeFolder(path)) {
    WriteLog(QStringLiteral("DeleteExchangeFile"), QStringLiteral("outside the exchange folder, kept: ") + stored);
    return;
  }
  const QFileInfo info(path);
  QString folder = path;
  if (info.isSymLink() || info.isFile()) {
    QFile::remove(path);
    folder = info.absolutePath();
  }
  RemoveEmptyFoldersUpward(folder);
  QCoreApplication::processEvents();
}

// Files and empty folders below the folder, links taken as files and never followed; folders whose
// names start with "." are skipped.
void RecDelTaskFileAndDir(QStringList& emptyFolders, QStringList& files, const QString& folder, int depth = 0) {
  if (depth > 64) return;
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    if (entry.isDir() && !entry.isSymLink()) {
      if (entry.fileName().startsWith(QLatin1Char('.'))) continue;
      if (QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        emptyFolders << path;
      else
        RecDelTaskFileAndDir(emptyFolders, files, path, depth + 1);
    } else if (QDir::cleanPath(path) != QDir::cleanPath(TaskListFileName)) {
      files << path;
    }
  }
}

bool HasElementChildren(pugi::xml_node node) {
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) return true;
  return false;
}

bool SamePath(const QString& stored, const QString& path) {
  return ExchangeDiskPath(stored).compare(QDir::cleanPath(path), Qt::CaseInsensitive) == 0;
}

}  // namespace

void ProcessExchangeResults() {
  if (TaskListFileName.isEmpty() || !QFileInfo::exists(TaskListFileName) || ProjectGUID.isEmpty()) return;
  pugi::xml_document document;
  const pugi::xml_node root = LoadTaskListXML(document, TaskListFileName);
  const pugi::xml_node project = FindChildByAttribute(root, "ProGUID", ProjectGUID);
  if (!project) return;
  TExchangeTask newest;
  bool found = false;
  for (pugi::xml_node node : project.children("Task")) {
    const TExchangeTask task = ExchangeTaskOfNode(node);
    if (task.ActDate <= QLatin1String("0")) continue;
    QString reason;
    if (!IsTrustedExchangeTask(task, &reason)) {
      WriteLog(QStringLiteral("ProcessExchangeResults"), reason + QStringLiteral(": ") + task.TaskGUID);
      continue;
    }
    if (!found || task.ActDate > newest.ActDate) {
      newest = task;
      found = true;
    }
  }
  if (found && !newest.TaskGUID.isEmpty() && !newest.CallType.isEmpty() && newest.YsState == QLatin1String("1")) {
    TMsgInfoEvent event;
    event.MsgValue = EncodeExchangeTask(newest);
    const int index = CallTypeIndex(newest.CallType);
    if (newest.CallType.compare(QLatin1String("JsCL"), Qt::CaseInsensitive) == 0) {
      if (ShowMessageBox(QStringLiteral("是否重新提取清单至竣工结算？"), 6) == 1)
        SendMsgInfo(ModuleWindowHandles.FinishWorkMain, WM_EXCHANGEBILL_JGJS, event);
    } else if (index >= 1 && index <= 3) {
      if (ShowMessageBox(QStringLiteral("是否重新读取当前修改的计价文件？"), 6) == 1)
        SendMsgInfo(ModuleWindowHandles.Contract, WM_EXCHANGEBILL_HT, event);
    }
  }
  NotifyTaskListChanged();
}

void PurgeExpiredExchangeTasks() {
  if (ExchangeFolder.isEmpty() || TaskListFileName.isEmpty()) return;
  pugi::xml_document document;
  pugi::xml_node root = LoadOrCreateTaskListXML(document, TaskListFileName);
  if (!root) return;  // a task list that cannot be read is left as it is, files and all
  std::vector<pugi::xml_node> projects;
  for (pugi::xml_node project : root.children()) projects.push_back(project);
  for (auto p = projects.rbegin(); p != projects.rend(); ++p) {
    if (p->type() != pugi::node_element) continue;
    std::vector<pugi::xml_node> tasks;
    for (pugi::xml_node task : p->children()) tasks.push_back(task);
    for (auto t = tasks.rbegin(); t != tasks.rend(); ++t) {
      if (t->type() != pugi::node_element || !IsExpired(AttributeText(*t, "LifeDate"))) continue;
      DeleteExchangeFile(AttributeText(*t, "YsFileName"));
      p->remove_child(*t);
    }
    if (!HasElementChildren(*p)) root.remove_child(*p);
  }

  if (QFileInfo(ExchangeFolder).isDir()) {
    QStringList emptyFolders, files;
    RecDelTaskFileAndDir(emptyFolders, files, ExchangeRoot());
    for (const QString& folder : emptyFolders) DeleteExchangeFile(folder);
    const QString rootFolder = ExchangeRoot();
    for (const QString& file : files) {
      QString relative = QFileInfo(file).absolutePath().mid(rootFolder.size() + 1);
      const QString key = relative.isEmpty() ? QString() : relative.replace(QLatin1Char('/'), QLatin1Char('|')) + QLatin1Char('|');
      pugi::xml_node task = key.isEmpty() ? pugi::xml_node() : FindTaskNodeByKey(document.document_element(), key);
      const bool named = task && SamePath(AttributeText(task, "YsFileName"), file);
      if (named && !IsExpired(AttributeText(task, "LifeDate"))) continue;
      if (named) task.parent().remove_child(task);
      DeleteExchangeFile(file);
    }
  }

  if (!HasElementChildren(document.document_element())) {
    QFile::remove(TaskListFileName);
    // Links inside are removed as links; a linked exchange folder itself is not emptied.
    if (!QFileInfo(ExchangeRoot()).isSymLink()) QDir(ExchangeRoot()).removeRecursively();
  } else {
    SaveTaskListXML(document, TaskListFileName);
  }
}
