#pragma once
// The ground of the fault journeys: a project of the journey's own folders, the program's message
// window and every other window answered through the dialog hook (messages recorded in told_, the
// other windows' classes in opened_, a chosen file in chosenFile_), the leftovers a save may leave,
// and a save killed half-way in a child process: the test binary runs one of its disabled tests
// again, in the parent's folders, with a file size limit that turns into SIGKILL.
#include "app/calc/uGSListValue.h"
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uShellHooks.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace journey_faults {

class FaultJourney : public projectfiles_test::ProjectFiles {
 protected:
  static constexpr const char* kFoldersVariable = "QV_JOURNEY_FAULT_FOLDERS";

  void SetUp() override {
    ProjectFiles::SetUp();
    // Pricing-project files are unpacked by the archive library of the program folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
    // Messages reach the program's own message window, answered here through the dialog hook.
    InstallMessageBox();
    dialogs_ = std::make_unique<widgets::DialogHook>();
    dialogs_->handler = [this](const widgets::DialogRequest& request) {
      if (request.kind == widgets::DialogKind::OpenFile) return widgets::DialogAnswer::Files({chosenFile_});
      return widgets::DialogAnswer::Drive([this](QDialog& dialog) {
        if (auto* box = dynamic_cast<TfmMessAgeBox*>(&dialog)) {
          told_ << box->Text();
          return int(TfmMessAgeBox::mrOk);
        }
        // A window the import opens is driven by the step, or closed without a choice.
        opened_ << dialog.metaObject()->className();
        return driveWindow_ ? driveWindow_(dialog) : int(QDialog::Rejected);
      });
    };
    // A project opens with the steps the program's start-up installs.
    savedSteps_ = SetProjectOpeningSteps(ModuleOpeningSteps());
  }
  void TearDown() override {
    CloseWindow();
    FreeGSListValue();
    dialogs_.reset();
    ProjectFiles::TearDown();
    SetProjectOpeningSteps(savedSteps_);
  }
  // The journey's window goes before the project does.
  virtual void CloseWindow() = 0;

  // Files a save left beside the project file.
  QStringList Leftovers() const {
    QStringList found;
    for (QDirIterator it(ExtSavePathDef, QDir::Files | QDir::Hidden); it.hasNext();) {
      const QString name = QFileInfo(it.next()).fileName();
      if (name.startsWith('.')) found << name;
    }
    return found;
  }

  // The child's half: the parent's program, cache and project folders; fails without them.
  static void TakeParentsFolders() {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty(kFoldersVariable)) << "started by a kill test as its child";
    const QStringList folders = qEnvironmentVariable(kFoldersVariable).split('|');
    ASSERT_EQ(folders.size(), 3);
    AppDir = folders[0];
    ConfigFileName = AppDir + "config.ini";
    ExtSaveCachePath = folders[1];
    ExtSavePathDef = folders[2];
  }
  // The process is killed once it writes past half of the project file's present size.
  static void KillAtHalfTheProjectFile(const QString& projectFile) {
    const qint64 size = QFileInfo(projectFile).size();
    std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(size / 2);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The parent's half: the disabled test childTest ("Suite.DISABLED_Name") run in this test's
  // folders; true when the child died of SIGKILL.
  bool ChildKilled(const char* childTest) const {
    qputenv(kFoldersVariable, (AppDir + '|' + ExtSaveCachePath + '|' + ExtSavePathDef).toUtf8());
    QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    QByteArray disabled("--gtest_also_run_disabled_tests");
    QByteArray filter = QByteArray("--gtest_filter=") + childTest;
    char* arguments[] = {self.data(), disabled.data(), filter.data(), nullptr};
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, self.constData(), nullptr, nullptr, arguments, environ) == 0;
    qunsetenv(kFoldersVariable);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  std::unique_ptr<widgets::DialogHook> dialogs_;
  QStringList told_;
  QStringList opened_;  // the windows other than message boxes that were shown
  std::function<int(QDialog&)> driveWindow_;
  QString chosenFile_;
  QString saved_;
  TProjectOpeningSteps savedSteps_;
};

}  // namespace journey_faults
