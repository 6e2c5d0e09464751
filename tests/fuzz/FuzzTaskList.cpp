// The task list "TaskList.xml" that the budget program writes: read, every task's fields and key
// taken apart, the task found by its key, and the purge run over the exchange folder it describes.
// Whatever the file says, a file outside the exchange folder stays.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "app/import/uExchangeFields.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uTaskListXml.h"
#include "app/tools/uProjectFolders.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FileBytes.h"

namespace fuzz {

using testsupport::FileBytes;

int FuzzTaskList(const uint8_t* data, size_t size) {
  const QString program = ScratchFolder() + QStringLiteral("/program/");
  // The tree of the previous run still holds a link to the scratch folder. removeRecursively
  // deletes such a link itself, not what it points to.
  QDir(program).removeRecursively();
  QDir().mkpath(program);
  const QString saved = AppDir;
  AppDir = program;
  // Has to follow the change of AppDir, because the exchange folder and list path used below must
  // lie under the scratch program folder.
  InitExchangeFolders();
  // What a purge must never touch, and a task folder whose file a task may name.
  const QString outside = ScratchFolder() + QStringLiteral("/outside.GCFX");
  // Written anew on each run, so the check after the purge judges this input alone.
  WriteScratchFile(QStringLiteral("outside.GCFX"), QByteArray("keep"));
  QDir().mkpath(ExchangeFolder + QStringLiteral("HT1/1/0"));
  QFile task(ExchangeFolder + QStringLiteral("HT1/1/0/a.GCFX"));
  if (task.open(QIODevice::WriteOnly)) task.write("a");
  task.close();
  // The link leads from a task folder back up to the folder that holds outside.GCFX. A purge that
  // followed it would delete that file and the program tree with it.
  QFile::link(ScratchFolder(), ExchangeFolder + QStringLiteral("HT1/1/0/up"));
  QFile list(TaskListFileName);
  if (list.open(QIODevice::WriteOnly)) list.write(reinterpret_cast<const char*>(data), qint64(size));
  list.close();

  pugi::xml_document document;
  const pugi::xml_node root = LoadTaskListXML(document, TaskListFileName);
  // Element names are not looked at: whatever lies two levels below the root is taken for a task.
  for (pugi::xml_node project : root.children())
    for (pugi::xml_node node : project.children()) {
      const TExchangeTask fields = ExchangeTaskOfNode(node);
      TExchangeTaskKey key;
      // A key that parses must be rebuilt to exactly the same text, so a parser that accepts a
      // second spelling of a key stops the run. Keys that do not parse skip this check but still
      // go through the lookup and folder calls below.
      if (ParseExchangeTaskKey(fields.TaskGUID, key))
        Require(MakeExchangeTaskKey(key.Name, key.Kind, key.Method) == fields.TaskGUID, "a parsed key is made again");
      Require(DecodeExchangeTask(EncodeExchangeTask(fields)).LifeDate == fields.LifeDate, "the fields travel whole");
      FindTaskNodeByKey(root, fields.TaskGUID);
      PrepareExchangeFolder(fields.TaskGUID, -1, -1);
    }
  PurgeExpiredExchangeTasks();
  Require(FileBytes(outside) == "keep", "the purge stays inside the exchange folder");
  Require(QFileInfo(ScratchFolder()).isDir(), "a link's target stays");
  AppDir = saved;
  // Without this second call the shared exchange paths would still point into the scratch program
  // folder after AppDir is restored.
  InitExchangeFolders();
  return 0;
}

void SeedTaskList(const QString& folder) {
  const QString path = ScratchFolder() + QStringLiteral("/seed.xml");
  pugi::xml_document document;
  pugi::xml_node root = CreateTaskListXML(document);
  pugi::xml_node project = root.append_child("ProList");
  SetAttributeText(project, "ProGUID", QStringLiteral("{PRO-1}"));
  // The first task has long expired and names a file by an absolute path. The second lies far in
  // the future and climbs two folders with backslashes. The third climbs through its key and has a
  // LifeDate that is no date.
  const struct {
    const char* key;
    const char* file;
    const char* life;
  } tasks[] = {{"HT1|1|0|", "/x/Excess/HT1/1/0/a.GCFX", "2020-01-01 00:00:00"},
               {"HT2|5|0|", "..\\..\\outside.GCFX", "2999-01-01 00:00:00"},
               {"../HT1|1|0|", "", "not a date"}};
  for (const auto& t : tasks) {
    pugi::xml_node task = project.append_child("Task");
    SetAttributeText(task, "TaskGUID", QString::fromUtf8(t.key));
    SetAttributeText(task, "CallType", QStringLiteral("JsXG_Money"));
    SetAttributeText(task, "YsFileName", QString::fromUtf8(t.file));
    SetAttributeText(task, "YsState", QStringLiteral("1"));
    SetAttributeText(task, "ActDate", QStringLiteral("20261218120000"));
    SetAttributeText(task, "LifeDate", QString::fromUtf8(t.life));
  }
  if (!SaveTaskListXML(document, path)) throw std::runtime_error("cannot write the seed task list");
  WriteSeed(folder, QStringLiteral("tasks.xml"), FileBytes(path));
  // A root without projects, so the task loops have nothing to visit and only the purge runs.
  WriteSeed(folder, QStringLiteral("empty.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><TaskNode Ver=\"1\" AutoID=\"0\"/>");
  WriteSeed(folder, QStringLiteral("doctype.xml"), "<!DOCTYPE TaskNode [<!ENTITY e \"x\">]><TaskNode>&e;</TaskNode>");
}

}  // namespace fuzz
