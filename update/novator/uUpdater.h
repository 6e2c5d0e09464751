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
  QString ProductId;     // second argument, else [ID] PRODUCTID of QvSiteConfig.ini
  QString SiteRoot;      // [Site] QvSiteUrl
  QString DownloadSite;  // [Site] DownSiteUrl
  int ForcedAtStart = 0; // the forced-update mark read once at start
  update::TUpdateInfo Info;
  int CompareResult = -2;
  std::unique_ptr<sys::NamedMutex> Mutex;  // held while the updater runs

  // Ends the program with an exit code (the application's event loop ends).
  std::function<void(int code)> EndProcess;
  // Starts a program of the program folder by its absolute path, not waiting for it.
  std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;

  QString UpdaterProgram() const;  // AppDir + "Novator"
  QString UnzipLibrary() const;    // AppDir + "UnZip.so"
};

// The updater of this process; tests replace its values and hooks.
TUpdater& Updater();
// Back to a fresh updater with the default hooks (the mutex released).
void ResetUpdater();
