/*
 * Gives the fuzz targets a project on disk to read through the one shared project connection.
 * Choosing a folder sets the global project paths, and the database steps then work on the file
 * those paths lead to, so the folder has to be chosen first. The connection outlives a single
 * input, which lets a later call reuse it.
 */
#include "tests/fuzz/FuzzProject.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <stdexcept>

#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/DynamicLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

QString TemplateDatabase() { return QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"); }

QString UseProjectFolder(const QString& name) {
  static const bool quiet = [] {
    // Runs once per process, through the initializer of the static; later calls only switch the
    // folder.
    SetMessageBoxHook([](const QString&, int) { return 3; });
    SetLogFolder(ScratchFolder());
    // The statements the upgrade traces, thousands a second.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return true;
  }();
  (void)quiet;
  const QString folder = ScratchFolder() + QLatin1Char('/') + name;
  Require(QDir().mkpath(folder), "the project folder can be made");
  ProjectWorkDir = folder;
  ProjectCacheDir = folder;
  return folder;
}

void CreateProjectFromTemplate() {
  DisconnectProjectDB();
  const QString target = ProjectDBFileName();
  // QFile::copy refuses to overwrite, so the old database has to go first, after the connection to
  // it is closed.
  QFile::remove(target);
  // The copy inherits the template's permissions, so write access is set before connecting.
  if (!QFile::copy(TemplateDatabase(), target) || !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner) ||
      !ConnectProjectDB())
    throw std::runtime_error("cannot make a project from " + TemplateDatabase().toStdString());
  // A scratch database needs no flush to the disk.
  ExecProjectScript(QStringLiteral("PRAGMA synchronous = OFF"));
}

void OpenScratchProject(const QString& name) {
  UseProjectFolder(name);
  db::Connection& connection = dmData().ConJS;
  // The folder has just been switched, so a connection left on another project's file fails the
  // path comparison.
  if (connection.Connected() && connection.Path() == ProjectDBFileName()) return;
  if (!QFile::exists(ProjectDBFileName())) return CreateProjectFromTemplate();
  Require(ConnectProjectDB(), "the project opens again");
  // SQLite keeps this setting per connection, not in the file, so reconnecting needs it again.
  connection.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
}

QString ArchiveProgramFolder(const QString& name) {
  const QString program = ScratchFolder() + QLatin1Char('/') + name + QLatin1Char('/');
  // The libraries stay loaded for the whole run: the table is never destroyed, so nothing in it is
  // a leak when the process ends.
  static auto* kept = new QHash<QString, sys::Result<sys::DynamicLibrary>*>;
  if (!kept->contains(program)) {
    QDir().mkpath(program);
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), program + QStringLiteral("UnZip.so"));
    kept->insert(program, new sys::Result<sys::DynamicLibrary>(sys::DynamicLibrary::Load(program + QStringLiteral("UnZip.so"))));
  }
  Require(kept->value(program)->Ok(), "the archive library loads");
  return program;
}

void TrimLog() {
  static int calls = 0;
  // Calls 1 to 999 return here; the 1000th closes the log and deletes it.
  if (++calls % 1000 != 0) return;
  CloseLog();
  const QDir folder(ScratchFolder());
  for (const QString& name : folder.entryList({QStringLiteral("*.log")}, QDir::Files)) QFile::remove(folder.filePath(name));
}

}  // namespace fuzz
