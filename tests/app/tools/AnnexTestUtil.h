#pragma once
// The project's annex folder for a test: a folder "工程_附件" in a temporary directory, with
// ProjectAnnexDir pointing at it (with its trailing "/") while the scope lives, and a folder
// beside it that annex routines must never reach.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/tools/uProjectFolders.h"
#include "tests/support/FileBytes.h"

namespace annextest {

using testsupport::FileBytes;
using testsupport::WriteFileBytes;

class AnnexFolderScope {
 public:
  AnnexFolderScope() : saved_(ProjectAnnexDir) {
    QDir(dir_.path()).mkpath(QStringLiteral("工程_附件"));
    WriteFileBytes(Outside() + QStringLiteral("/keep.txt"), "keep");
    ProjectAnnexDir = Root() + QLatin1Char('/');
  }
  ~AnnexFolderScope() { ProjectAnnexDir = saved_; }
  AnnexFolderScope(const AnnexFolderScope&) = delete;
  AnnexFolderScope& operator=(const AnnexFolderScope&) = delete;

  QString Root() const { return dir_.filePath(QStringLiteral("工程_附件")); }
  QString Path(const QString& relative) const { return Root() + QLatin1Char('/') + relative; }
  // A folder beside the annex folder, with one file "keep.txt".
  QString Outside() const { return dir_.filePath(QStringLiteral("outside")); }
  QString Temp() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QString saved_;
};

}  // namespace annextest
