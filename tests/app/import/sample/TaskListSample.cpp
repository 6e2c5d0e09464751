// The window "任务消息列表" with a few returned tasks of a temporary project made from the template
// database, one of them read and failed, for looking at it under a virtual screen. With a file
// name as argument the window is saved there as a picture and the program ends.
#include "app/import/uExchangeTasks.h"
#include "app/import/uJsToYsTaskList.h"
#include "app/import/uTaskListXml.h"
#include "app/shell/uModuleForms.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Fonts.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

// Builds each sample task in three places that share its key: a file in its exchange folder, a
// Task node in the XML and a record in TaskList. Only then does the window load the project node.
// The program ends with 1 if the sample project cannot be opened.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  QTemporaryDir dir;
  if (!OpenSampleProject(dir.path())) return 1;
  // Set before InitExchangeFolders so that the exchange folders are prepared with this temporary
  // location in place. The closing slash lets names be appended directly.
  AppDir = dir.filePath(QStringLiteral("app")) + QLatin1Char('/');
  QDir().mkpath(AppDir);
  InitExchangeFolders();
  ProjectGUID = QStringLiteral("{PRO}");

  pugi::xml_document document;
  // project is only a handle into document, which therefore has to outlive its use.
  pugi::xml_node project = CreateTaskListXML(document).append_child("ProList");
  SetAttributeText(project, "ProGUID", ProjectGUID);
  const struct {
    const char *key, *callType, *code, *name, *file, *date;
  } tasks[] = {{"HT1|1|0|", "JsXG_Money", "HT-001", "一号楼土建施工合同", "预算合同清单.GCFX", "20261218093005"},
               {"HTB1|2|1|", "JsXG_Money", "B-01", "土建工程费用", "土建.GCFX", "20261218101512"},
               {"FEE1|4|2|", "JsXJ_Money", "QZ-003", "基础变更签证费用", "新建计价文件.GCFX", "20261218110000"},
               {"HT2|5|0|", "JsCL", "HT-002", "二号楼安装合同", "JsQDToYs.gcfx", "20261218120744"}};
  for (const auto& t : tasks) {
    // The folder is joined to the file name without a separator, so it has to end in one. A few
    // bytes are enough for YsFileName to point to a file that exists.
    const QString folder = PrepareExchangeFolder(QString::fromUtf8(t.key), -1, -1);
    QFile file(folder + QString::fromUtf8(t.file));
    if (file.open(QIODevice::WriteOnly)) file.write("priced");
    file.close();
    pugi::xml_node task = project.append_child("Task");
    SetAttributeText(task, "TaskGUID", QString::fromUtf8(t.key));
    SetAttributeText(task, "CallType", QString::fromUtf8(t.callType));
    SetAttributeText(task, "YsFileName", folder + QString::fromUtf8(t.file));
    SetAttributeText(task, "YsState", QStringLiteral("1"));
    SetAttributeText(task, "ActDate", QString::fromUtf8(t.date));
    dmData().ConJS.Execute(
        QStringLiteral("Insert Into TaskList (IsDel, TaskGUID, TaskCode, TaskName, CallType) Values (0, :k, :c, :n, :t)"),
        {{QStringLiteral("k"), QString::fromUtf8(t.key)}, {QStringLiteral("c"), QString::fromUtf8(t.code)},
         {QStringLiteral("n"), QString::fromUtf8(t.name)}, {QStringLiteral("t"), QString::fromUtf8(t.callType)}});
  }
  TfmJsToYsTaskList window;
  window.LoadTasks(project);
  // The second task was read and its reader failed.
  window.kmtTaskList.SetRecNo(2);
  window.kmtTaskList.Edit();
  window.kmtTaskList.FieldByName(QStringLiteral("IsReadData")).SetValue(1);
  window.kmtTaskList.FieldByName(QStringLiteral("TaskError")).SetValue(QStringLiteral("附件保存失败！"));
  window.kmtTaskList.Post();
  window.kmtTaskList.SetRecNo(1);
  window.show();
  if (argc > 1) {
    const QString target = QString::fromLocal8Bit(argv[1]);
    // The delay lets the window paint once the event loop runs. target is captured by value
    // because it goes out of scope before the timer fires; window and app live until exec returns.
    QTimer::singleShot(500, &window, [&window, &app, target] {
      window.grab().save(target);
      app.quit();
    });
  }
  return app.exec();
}
