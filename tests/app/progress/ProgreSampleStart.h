#pragma once
// The start of a sample window program: the program's start-up values (row colours among them) with
// the temporary folder as its folder, and the sample project opened there with its annex folder.
// Needs QV_STAGE_DIR from the target.
#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"
#include "tests/app/tools/SampleProject.h"

#include <QDir>
#include <QTemporaryDir>

namespace progress_sample {

// False when the project does not open.
inline bool StartSampleProgram(const QTemporaryDir& dir) {
  LoadAPPInfo({dir.path(), dir.filePath(QStringLiteral("cache")), {}});
  AppDir = dir.path() + QStringLiteral("/");
  QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
  if (!OpenSampleProject(dir.path())) return false;
  MakeSampleAnnexFolder(dir.path());
  return true;
}

}  // namespace progress_sample
