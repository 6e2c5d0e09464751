#pragma once
// The project of a sample program: a copy of the staged template database in a folder of its own,
// connected, and where wanted the project's annex folder beside it. Needs QV_STAGE_DIR from the target.
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"

#include <QDir>
#include <QFile>

inline bool OpenSampleProject(const QString& folder) {
  ProjectWorkDir = folder;
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName());
  QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
  return ConnectProjectDB();
}

inline void MakeSampleAnnexFolder(const QString& folder) {
  ProjectAnnexDir = QDir(folder).filePath(QStringLiteral("工程_附件")) + QLatin1Char('/');
  QDir().mkpath(ProjectAnnexDir);
}
