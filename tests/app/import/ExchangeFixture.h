#pragma once
// A project database, a program folder with its exchange folder, an annex folder and the windows
// that receive the exchange messages, for the exchange tests. The budget program is the stand-in
// built with the tests, copied into the program folder with the version its resource names.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/import/uExchangeTasks.h"
#include "app/import/uProgramVersion.h"
#include "app/import/uTaskListXml.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uBudgetProgramPath.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "tests/app/tools/ProjectDbTestUtil.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestLogFolder.h"

namespace exchange_test {

using testsupport::FileBytes;
using testsupport::WriteFileBytes;

// A window of the in-process dispatcher that keeps what it was sent; `reply` runs on each message.
class MessageWindow : public QWidget {
 public:
  struct Received {
    quint32 message;
    TMsgInfoEvent event;
  };
  explicit MessageWindow(const QString& className) {
    handle = sys::RegisterWindow(
        this,
        [this](quint32 message, sys::WParam, sys::LParam lParam) -> sys::LResult {
          received.push_back({message, MsgInfoFromLParam(lParam)});
          if (reply) reply(received.back());
          return 0;
        },
        className);
  }
  sys::WindowHandle handle = 0;
  std::vector<Received> received;
  std::function<void(const Received&)> reply;
};

// The stand-in's record of the five fields it was started with, once it is whole (at most 10 s).
inline QStringList WaitForStandInFields(const QString& log) {
  QElapsedTimer waited;
  waited.start();
  QStringList lines;
  while (waited.elapsed() < 10000) {
    lines = QString::fromUtf8(FileBytes(log)).split(QLatin1Char('\n'));
    if (lines.size() > 5) break;  // five lines and the empty rest after the last line break
    QThread::msleep(20);
  }
  return lines.mid(0, 5);
}

// What the log files of the test binary hold now.
inline QByteArray LogBytes() {
  CloseLog();
  QByteArray all;
  const QDir dir(testsupport::TestLogFolder::Path());
  for (const QString& name : dir.entryList(QDir::Files)) all += FileBytes(dir.filePath(name));
  return all;
}

class ExchangeFixture : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProjectFromTemplate();
    ASSERT_TRUE(place_.isValid());
    saved_ = {AppDir, ProjectAnnexDir, ProjectGUID, BudgetProgramPath};
    savedHandles_ = ModuleWindowHandles;
    AppDir = place_.path() + QStringLiteral("/app/");
    ProjectAnnexDir = place_.path() + QStringLiteral("/annex/");
    QDir().mkpath(AppDir);
    QDir().mkpath(ProjectAnnexDir);
    ProjectGUID = QStringLiteral("{PRO-1}");
    BudgetProgramPath.clear();
    InitExchangeFolders();
    Db().Execute(QStringLiteral(
        "Insert Into ContractHT (GUIDA, GUIDB, Code, Name, IsDel, TaiType, IsHTQD) Values "
        "('HT1', '', 'HT-001', '施工合同', 0, 1, 'a.GCFX'), ('HT2', '', 'HT-002', '监理合同', 0, 1, 'b.CJZ');"
        "Insert Into ContractHTB (GUIDA, GUIDB, Code, Name, IsDel) Values ('HTB1', 'HT1', 'B-01', '土建费用', 0);"
        "Insert Into ContractQZA (GUIDA, Code, Name, IsDel) Values ('QZ1', 'QZ-01', '签证一', 0);"
        "Insert Into ContractQZB (GUIDA, GUIDB, AutoID, Code, FYName, IsDel) Values ('FEE1', 'HT1', 7, 'F-01', '签证费用', 0);"));
    contract_ = std::make_unique<MessageWindow>(QStringLiteral("TfmContract"));
    settlement_ = std::make_unique<MessageWindow>(QStringLiteral("TfmFinishWorkMain"));
    ModuleWindowHandles.Contract = contract_->handle;
    ModuleWindowHandles.FinishWorkMain = settlement_->handle;
  }
  void TearDown() override {
    ModuleWindowHandles = savedHandles_;
    AppDir = saved_[0];
    ProjectAnnexDir = saved_[1];
    ProjectGUID = saved_[2];
    BudgetProgramPath = saved_[3];
    InitExchangeFolders();
    ProjectDb::TearDown();
  }

  // The stand-in as the installed budget program of that version.
  QString InstallBudgetProgram(const QString& version) {
    const QString path = AppDir + QStringLiteral("budget/qvys");
    QDir().mkpath(AppDir + QStringLiteral("budget"));
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_BUDGET_STANDIN), path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::Append));
    file.write(BuildVersionInfoBlock(version));
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    BudgetProgramPath = path;
    return path;
  }

  // A task of the current project as the budget program leaves it after saving, with its TaskList
  // row unless `row` is false.
  void PutReturnedTask(const QString& key, const QString& callType, const QString& file, const QString& actDate,
                       bool row = true, const QString& lifeDate = QString()) {
    pugi::xml_document document;
    pugi::xml_node root = LoadOrCreateTaskListXML(document, TaskListFileName);
    pugi::xml_node project = FindChildByAttribute(root, "ProGUID", ProjectGUID);
    if (!project) {
      project = root.append_child("ProList");
      SetAttributeText(project, "ProGUID", ProjectGUID);
    }
    pugi::xml_node task = project.append_child("Task");
    SetAttributeText(task, "TaskGUID", key);
    SetAttributeText(task, "CallType", callType);
    SetAttributeText(task, "YsFileName", file);
    SetAttributeText(task, "YsState", QStringLiteral("1"));
    SetAttributeText(task, "JsState", QStringLiteral("1"));
    SetAttributeText(task, "ActDate", actDate);
    SetAttributeText(task, "SSMoney", QStringLiteral("10.5"));
    SetAttributeText(task, "SDMoney", QStringLiteral("9"));
    SetAttributeText(task, "OptType", QStringLiteral("0"));
    SetAttributeText(task, "LifeDate", lifeDate.isEmpty() ? QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") : lifeDate);
    ASSERT_TRUE(SaveTaskListXML(document, TaskListFileName));
    if (row)
      Db().Execute(QStringLiteral("Insert Into TaskList (IsDel, TaskGUID, CallType) Values (0, :k, :c)"),
                   {{QStringLiteral("k"), key}, {QStringLiteral("c"), callType}});
  }

  // A file in the task's own folder.
  QString TaskFile(const QString& key, const QString& name, const QByteArray& bytes = "priced") {
    const QString folder = PrepareExchangeFolder(key, -1, -1);
    EXPECT_FALSE(folder.isEmpty()) << key.toStdString();
    EXPECT_TRUE(WriteFileBytes(folder + name, bytes));
    return folder + name;
  }

  QTemporaryDir place_;
  std::unique_ptr<MessageWindow> contract_, settlement_;

 private:
  std::vector<QString> saved_;
  TModuleWindowHandles savedHandles_;
};

}  // namespace exchange_test
