#pragma once
// What each progress benchmark does alike: its start (logs and work folder in its temporary folder,
// the staged template as the project database, connected, with the default roundings; needs
// QV_STAGE_DIR from the benchmark's target), each run's fresh copy of the base, and the least of its timings.
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// False, with a line naming the benchmark on stderr, when the template is missing.
inline bool StartProgreBench(const QTemporaryDir& dir, const char* bench) {
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "%s: no template database in %s\n", bench, QV_STAGE_DIR);
    return false;
  }
  RadixFormat = TRadixFormat{};
  return true;
}

// Each run of ours starts again from the saved base copy of the project database.
inline void ProjectFromBase(const QString& base) {
  QFile::remove(ProjectDBFileName());
  QFile::copy(base, ProjectDBFileName());
  ConnectProjectDB();
}

// The fastest of a side's runs: the one least disturbed by the shared machine.
inline double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
