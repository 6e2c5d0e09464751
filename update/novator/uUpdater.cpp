#include "update/novator/uUpdater.h"

#include "platform/sys/NamedMutex.h"
#include "platform/sys/Process.h"
#include "update/common/InstallFiles.h"
#include "update/common/Network.h"
#include "update/common/UpdateNames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

void SetDefaultHooks(TUpdater& updater) {
  // Every wait of the process ends too: a network call or the silent download under way gives up.
  updater.EndProcess = [](int code) {
    Updater().Ending = true;
    Updater().ExitCode = code;
    update::RequestQuit();
    QCoreApplication::exit(code);
  };
  updater.StartProgram = [](const QString& program, const QStringList& arguments) {
    const auto started = sys::StartProcess(QFileInfo(program).absoluteFilePath(), arguments);
    if (!started) qWarning().noquote() << QStringLiteral("StartProgram: %1").arg(started.Error());
    return started.Ok();
  };
}

TUpdater& Instance() {
  static TUpdater updater = [] {
    TUpdater fresh;
    SetDefaultHooks(fresh);
    return fresh;
  }();
  return updater;
}

}  // namespace

QString TUpdater::UpdaterProgram() const { return update::PathNoCase(AppDir, update::kUpdaterProgram); }

QString TUpdater::UnzipLibrary() const { return update::PathNoCase(AppDir, update::kUnzipLibrary); }

QString TUpdater::MainProgram() const { return update::PathNoCase(AppDir, update::kMainProgram); }

TUpdater& Updater() { return Instance(); }

void ResetUpdater() {
  TUpdater& updater = Instance();
  updater.Mutex.reset();
  updater = TUpdater();
  SetDefaultHooks(updater);
}
