#pragma once
// A program folder, a cache root and a project folder in temporary folders: the program folder holds
// config.ini and the template database staged by the build, the process-wide folder values point at
// them. Messages are recorded instead of shown. Everything is put back afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uShowMessage.h"
#include "FileTestUtil.h"

namespace projectfiles_test {

using namespace filetest;

inline const QString kTemplateDb = QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db");

class ProjectFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFileInfo(kTemplateDb).isFile()) << "the build stages the template database";
    ASSERT_TRUE(app_.isValid() && cache_.isValid() && projects_.isValid());
    saved_ = {AppDir, ConfigFileName, ProjectName, ExtSavePathDef, ExtSaveCachePath, ProjectAnnexDir,
              ProjectBakDir, ProjectFileDir, ProjectCacheDir, ProjectWorkDir, OpenProjectName, OpenProjectFileDir};
    savedFlags_ = {ProjectOpened, IsNewProject};
    AppDir = NormalizeFolder(app_.path());
    ConfigFileName = AppDir + "config.ini";
    ASSERT_TRUE(QDir().mkpath(AppDir + "Data/Moban"));
    ASSERT_TRUE(QFile::copy(kTemplateDb, AppDir + "Data/Moban/Contact.db"));
    ExtSaveCachePath = NormalizeFolder(cache_.filePath("QVMKTR"));
    ASSERT_TRUE(PrepareCacheRoot(ExtSaveCachePath));
    ExtSavePathDef = NormalizeFolder(projects_.path());
    ProjectName.clear();
    ProjectFileDir.clear();
    ProjectCacheDir.clear();
    ProjectWorkDir.clear();
    OpenProjectName.clear();
    OpenProjectFileDir.clear();
    ProjectOpened = 0;
    IsNewProject = 0;
    DisconnectProjectDB();
    ResetProjectTransactionState();
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return answer_;
    });
  }
  void TearDown() override {
    DeleteCacheProject(QString(), true, QString());
    ResetProjectTransactionState();
    SetMessageBoxHook(savedHook_);
    QString* values[] = {&AppDir, &ConfigFileName, &ProjectName, &ExtSavePathDef, &ExtSaveCachePath, &ProjectAnnexDir,
                         &ProjectBakDir, &ProjectFileDir, &ProjectCacheDir, &ProjectWorkDir, &OpenProjectName,
                         &OpenProjectFileDir};
    for (size_t i = 0; i < saved_.size(); ++i) *values[i] = saved_[i];
    ProjectOpened = savedFlags_[0];
    IsNewProject = savedFlags_[1];
  }

  // A new project from the template, opened and saved as ExtSavePathDef + name + ".JSF", as the
  // new-project dialog does it.
  bool CreateProject(const QString& name) {
    const QString slot = AssignCacheSlot(ConfigFileName, ProjectFile(name));
    if (slot.isEmpty()) return false;
    ProjectCacheDir = CacheFolderPath(slot);
    ProjectName = name;
    ProjectFileDir = ExtSavePathDef;
    ProjectAnnexDir = ExtSavePathDef + name + "_附件";
    ProjectBakDir = ExtSavePathDef + name + "_备份";
    ProjectWorkDir = ProjectCacheDir;
    if (CopyTemplateDatabase() != 0 || !LoadAPPDefInfoChipA()) return false;
    ProjectOpened = 1;
    IsNewProject = 1;
    if (!SaveProject(name, 1)) return false;
    OpenProjectName = name;
    OpenProjectFileDir = ProjectFileDir;
    return QDir().mkpath(ProjectAnnexDir);
  }
  // Validates and opens a project file of ExtSavePathDef; the result of OpenProjectFile, or -1 when
  // the database could not be loaded.
  int OpenProject(const QString& name) {
    const int code = OpenProjectFile(name, ExtSavePathDef);
    if (code != kOpenedProjectFile && code != kOpenedWithoutAnnex) return code;
    ProjectName = name;
    ProjectFileDir = ExtSavePathDef;
    return LoadAPPDefInfoChipA() ? code : -1;
  }
  // Closes the open project as the program does: the connection goes, then the working copies.
  static void CloseProject() { DeleteCacheProject(QString(), true, QString()); }

  QString ProjectFile(const QString& name) const { return ExtSavePathDef + name + ".JSF"; }
  static db::Connection& Db() { return dmData().ConJS; }
  static QVariant Scalar(const QString& sql, const db::Params& params = {}) { return Db().ScalarValue(sql, params); }
  bool Shown(const QString& part, int kind) const {
    for (const auto& shown : shown_)
      if (shown.text.contains(part) && shown.kind == kind) return true;
    return false;
  }

  struct TShown {
    QString text;
    int kind;
  };
  QTemporaryDir app_, cache_, projects_;
  std::vector<TShown> shown_;
  int answer_ = 1;

 private:
  std::vector<QString> saved_;
  std::vector<int> savedFlags_;
  TMessageBoxHook savedHook_;
};

}  // namespace projectfiles_test
