// A stand-in of the budget program for the exchange tests: it takes the five length-prefixed fields
// of its one argument (task key, call type, pricing file, task list, project key), writes its
// result as the budget program does (the pricing file edited in place, or a new one in the task's
// folder), marks the task saved in the task list and sends the notice to the main window.
//
// QV_STANDIN_LOG: a file that receives the five fields, one a line. QV_STANDIN_NOTIFY_CLASS: the
// window class to notify (default "TfmNewMain"). QV_STANDIN_RESULT: "none" writes no result.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/import/uExchangeFields.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uTaskListXml.h"
#include "platform/sys/MessageChannel.h"

namespace {

bool Append(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  QString payload = QString::fromUtf8(argv[1]);
  QStringList fields;
  try {
    for (int i = 0; i < 5; ++i) fields << TakeLengthPrefixed(payload);
  } catch (const ExchangeFieldError&) {
    return 3;
  }
  const QString& taskKey = fields[0];
  const QString& file = fields[2];
  const QString& taskList = fields[3];
  const QString& projectKey = fields[4];
  const QString log = qEnvironmentVariable("QV_STANDIN_LOG");
  if (!log.isEmpty()) Append(log, fields.join(QLatin1Char('\n')).toUtf8() + "\n");
  if (qEnvironmentVariable("QV_STANDIN_RESULT") == QLatin1String("none")) return 0;

  TExchangeTaskKey key;
  if (!ParseExchangeTaskKey(taskKey, key)) return 4;
  QString result = file;
  if (result.isEmpty()) {
    const QString folder = QFileInfo(taskList).absolutePath() + QLatin1Char('/') + key.Name + QLatin1Char('/') +
                           QString::number(key.Kind) + QLatin1Char('/') + QString::number(key.Method) + QLatin1Char('/');
    QDir().mkpath(folder);
    result = folder + QStringLiteral("新建计价文件.GCFX");
  }
  if (!Append(result, "priced by the stand-in\n")) return 5;

  pugi::xml_document document;
  pugi::xml_node root = LoadTaskListXML(document, taskList);
  pugi::xml_node task = FindChildByAttribute(FindChildByAttribute(root, "ProGUID", projectKey), "TaskGUID", taskKey);
  if (!task) return 6;
  SetAttributeText(task, "YsFileName", result);
  SetAttributeText(task, "YsState", QStringLiteral("1"));
  SetAttributeText(task, "ActDate", QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
  SetAttributeText(task, "SSMoney", QStringLiteral("1234.5"));
  SetAttributeText(task, "SDMoney", QStringLiteral("1200"));
  if (!SaveTaskListXML(document, taskList)) return 7;

  QString receiver = qEnvironmentVariable("QV_STANDIN_NOTIFY_CLASS");
  if (receiver.isEmpty()) receiver = QStringLiteral("TfmNewMain");
  sys::RemoteMessage notice;
  notice.message = sys::RegisterWindowMessage(QStringLiteral("QVBUDGETEXCHANGE"));
  return sys::PostMessageToClass(receiver, notice) ? 0 : 8;
}
