#pragma once
// A program folder, a cache and a project folder of their own for the main window's tests, with the
// new/open dialog stood in for by the project routines, the message box answered from a queue and
// the module windows of the seven pages made only when a test asks for them.
#include "app/shell/uBaseForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uStartUp.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "tests/support/TestLogFolder.h"

#include "ProjectRoutines.h"
#include "ShellTestUtil.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The project-information page as the tests build it: the items of ProInfo, saved through the
// window base. failSave makes its save report an error into the project transaction, as a module
// window whose rows the database refuses does.
class TfmTestInfo : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmTestInfo(QWidget* parent = nullptr) : TfmBaseForm(parent) { qryInfo = CreateQuery(QStringLiteral("qryInfo")); }
  db::Query* qryInfo;
  bool failSave = false;
  std::vector<quint32> messages;

  void LoadData() override {
    OpenSQLData(qryInfo, QStringLiteral("select * from ProInfo where IsDel >= 0 order by AutoID"), true, QString());
  }
  void CollectDataLists() override { AddDataList(qryInfo, QStringLiteral("ProInfo")); }
  void DoMsgInfo(const TMsgInfoEvent& event) override {
    if (event.MsgType == MSG_PROJECTCHANGED) LoadData();
  }
  sys::LResult WndProc(quint32 message, sys::WParam w, sys::LParam l) override {
    messages.push_back(message);
    if (message == WM_SAVEPENDING && failSave) {
      bool owner = false;
      BeginProjectTransaction(owner);
      EndProjectTransaction(owner, -1);
      return 0;
    }
    return TfmBaseForm::WndProc(message, w, l);
  }
  // The item's value as the user types it.
  void SetItem(const QString& guida, const QString& value) {
    ASSERT_TRUE(qryInfo->Locate(QStringLiteral("GUIDA"), guida));
    qryInfo->Edit();
    qryInfo->FieldByName(QStringLiteral("DataName")).SetAsString(value);
    qryInfo->Post();
  }
  QString Item(const QString& guida) {
    return qryInfo->Locate(QStringLiteral("GUIDA"), guida) ? qryInfo->FieldByName(QStringLiteral("DataName")).AsString()
                                                           : QStringLiteral("(none)");
  }
};

namespace mainwindow {

// The module window classes of the seven pages; each is made by `Factory` while one is set.
inline const QStringList kPageClasses = {"TfmProjectInfo", "TfmContract",   "TfmMeterage",  "TfmProgreMain",
                                         "TfmWorkMain",    "TfmReportMain", "TfmDataMgMain", "TfmProjectSet"};
inline std::function<TfmBaseForm*(const QString& className, QWidget* owner)> Factory;

inline void RegisterPageClasses() {
  for (const QString& name : kPageClasses)
    RegisterModuleFormClass(name, [name](QWidget* owner) -> TfmBaseForm* { return Factory ? Factory(name, owner) : nullptr; });
}

// Everything written to the program-wide log so far.
inline QString LogText() {
  CloseLog();
  QString text;
  const QDir dir(testsupport::TestLogFolder::Path());
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
  }
  return text;
}

// A value read from a database file beside the project connection.
inline QVariant ReadFromFile(const QString& file, const QString& sql) {
  db::Connection connection;
  connection.Open(file);
  return connection.ScalarValue(sql);
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.isValid() && cache_.isValid() && projects_.isValid());
    AppDir = NormalizeFolder(app_.path());
    ConfigFileName = AppDir + QStringLiteral("config.ini");
    ExtSaveCachePath = NormalizeFolder(cache_.filePath(QStringLiteral("QVMKTR")));
    ASSERT_TRUE(PrepareCacheRoot(ExtSaveCachePath));
    ExtSavePathDef = NormalizeFolder(projects_.path());
    QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), AppDir + QStringLiteral("Data/Moban/Contact.db")));
    QFile::setPermissions(AppDir + QStringLiteral("Data/Moban/Contact.db"), QFile::ReadOwner | QFile::WriteOwner);
    ResetProjectTransactionState();
    ProjectOpened = IsNewProject = ProjectModified = 0;
    UpdateMode = SavedAsMark = ProjectInfoGroupIndex = 0;
    for (QString* value : {&ProjectName, &ProjectFileDir, &ProjectCacheDir, &ProjectWorkDir, &OpenProjectName,
                           &OpenProjectFileDir, &ProjectAnnexDir, &ProjectBakDir})
      value->clear();
    CreateModuleFormList();
    ModuleFormCounter = 0;
    ModuleWindowHandles = {};
    RegisterPageClasses();
    Factory = nullptr;
    previousMessage_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown << text;
      kinds << kind;
      return answers.isEmpty() ? 1 : answers.takeFirst();
    });
    services.NewOpenProjectDialog = std::ref(dialog);
    previousServices_ = SetMainWindowServices(services);
    previousSteps_ = SetProjectOpeningSteps(ModuleOpeningSteps());
  }
  void TearDown() override {
    main_.reset();
    Factory = nullptr;
    FinalizationEvent();
    ProjectOpened = IsNewProject = ProjectModified = 0;
    ResetProjectTransactionState();
    SetMainWindowServices(previousServices_);
    SetProjectOpeningSteps(previousSteps_);
    SetMessageBoxHook(previousMessage_);
    CreateModuleFormList();
  }

  // The main window, shown without command-line arguments; its end is recorded, not carried out.
  TfmNewMain& Main(const QStringList& arguments = {}) {
    if (!main_) {
      main_ = std::make_unique<TfmNewMain>();
      main_->Arguments = arguments;
      main_->EndProgram = [this](int code) { exitCodes.push_back(code); };
      main_->show();
    }
    return *main_;
  }
  // A project file made from the template database, with its annex folder.
  QString MakeProjectFile(const QString& name) {
    const QString file = NormalizeFolder(ExtSavePathDef) + name + QStringLiteral(".JSF");
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(NormalizeFolder(ExtSavePathDef) + name + QStringLiteral("_附件"));
    return file;
  }
  QString ProjectFile() const { return NormalizeFolder(ProjectFileDir) + ProjectName + QStringLiteral(".JSF"); }

  QTemporaryDir app_, cache_, projects_;
  projectroutines::TDialogStandIn dialog;
  // Installed at set-up; a test that changes them installs them again.
  TMainWindowServices services;
  QStringList shown;
  QList<int> kinds;
  QList<int> answers;
  std::vector<int> exitCodes;
  std::unique_ptr<TfmNewMain> main_;

 private:
  TMessageBoxHook previousMessage_;
  TMainWindowServices previousServices_;
  TProjectOpeningSteps previousSteps_;
};

}  // namespace mainwindow
