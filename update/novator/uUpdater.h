#pragma once
// The updater's process-wide values (read at start-up, used by the update window, the downloads
// and the apply) and the two things it does to the process: ending it and starting programs.
#include "update/common/UpdateInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace sys {
class NamedMutex;
}

struct TUpdater {
  QString AppDir;        // the program folder, with a trailing "/"
  QString TemplateDb;    // AppDir + "Data/Moban/Contact.db"
  bool Silent = false;   // first argument "-A"
  bool WithArguments = false;  // started with any argument (by itself, not by the main program)
  QString ProductId;     // second argument, else [ID] PRODUCTID of QvSiteConfig.ini
  QString SiteRoot;      // [Site] QvSiteUrl
  QString DownloadSite;  // [Site] DownSiteUrl
  QStringList InstallerIds;  // the product's uninstall entries (Data/qvolcfg.ini)
  int ForcedAtStart = 0; // the forced-update mark read once at start
  int Threads = 2;       // downloads at once ([DOWN] THEADS, at least 1)
  update::TUpdateInfo Info;
  int CompareResult = -2;
  std::unique_ptr<sys::NamedMutex> Mutex;  // held while the updater runs

  // Set while the update window runs; read when it closes.
  bool bRestart = false;         // start the updater again, without arguments
  bool UpdateSucceeded = false;  // clean up and start the main program
  bool SelfReplace = false;      // a new updater waits in update/
  bool NewUnzip = false;         // a new archive library waits in update/

  bool Ending = false;  // EndProcess has been asked
  int ExitCode = 0;

  // Ends the program with an exit code (every event loop of the program ends).
  std::function<void(int code)> EndProcess;
  // Starts a program of the program folder by its absolute path, not waiting for it.
  std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;

  QString UpdaterProgram() const;  // AppDir + "Novator"
  QString UnzipLibrary() const;    // AppDir + "UnZip.so"
  QString MainProgram() const;     // AppDir + "QVMKTR"
};

// The updater of this process; tests replace its values and hooks.
TUpdater& Updater();
// Back to a fresh updater with the default hooks (the mutex released).
void ResetUpdater();
