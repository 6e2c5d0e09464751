#pragma once
// A new project database from the staged template in the project folder, connected; the one
// before is closed and removed. Needs QV_STAGE_DIR from the benchmark's target.
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"

#include <QFile>

inline bool FreshProject() {
  DisconnectProjectDB();
  QFile::remove(ProjectDBFileName());
  return QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) &&
         QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner) && ConnectProjectDB();
}
