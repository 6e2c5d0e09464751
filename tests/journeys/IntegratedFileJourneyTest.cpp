// The integrated file on its way: a project with a contract and its annexes saved as one file,
// opened on a second machine (another program folder and cache) with every annex and figure, the
// online update of that machine applied from a site on this machine, the program started again and
// the project opened once more.
#include "app/contract/uContractFJ.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/contract/uNewLedger.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uNewProjectForm.h"
#include "app/shell/uOnUpdateConfirm.h"
#include "app/shell/uOnlineUpdate.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"
#include "platform/widgets/PageControl.h"
#include "update/common/Network.h"
#include "update/novator/uNovatorStart.h"
#include "update/novator/uUP.h"
#include "update/novator/uUpdater.h"

#include "JourneyProjectFiles.h"
#include "LocalUpdateSite.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

const QString kProject = QStringLiteral("滨江一号楼");
const QString kModule = QStringLiteral("台账管理");
const QString kNewVersion = QStringLiteral("1.1.1901.11005");

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

DialogAnswer DriveNewProject(std::function<void(TfmNewProject&)> act) {
  return DialogAnswer::Drive([act](QDialog& d) {
    auto& form = dynamic_cast<TfmNewProject&>(d);
    act(form);
    return form.isVisible() ? int(QDialog::Rejected) : form.result();
  });
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class IntegratedFileJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallShellHooks();
    previousBox_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown << QString::number(kind) + ":" + text;
      return 1;
    });
    ASSERT_TRUE(sources_.isValid());
  }
  void TearDown() override {
    FinalizationEvent();
    ProjectOpened = IsNewProject = ProjectModified = 0;
    update::SetReachabilityProbe({});
    ResetUpdater();
    SetMessageBoxHook(previousBox_);
  }

  // The program started on the machine: the start-up routine with its folders.
  void StartProgram(const journey::Machine& machine) {
    FinalizationEvent();
    ProjectOpened = IsNewProject = ProjectModified = 0;
    ASSERT_TRUE(InitializeEvent(machine.Environment())) << shown.join('|').toStdString();
    ASSERT_EQ(AppDir, machine.App());
    ASSERT_EQ(NormalizeFolder(ExtSavePathDef), machine.Projects());
  }

  QString Source(const QString& name, const QByteArray& bytes) {
    const QString path = sources_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // The contract's annex window docked in a panel, as the contract page shows it.
  static TfmContractFJ* OpenAnnexWindow(db::Query& annexRows, QWidget& panel, const QString& contract) {
    annexRows.SetSQL("Select * From ContractFjList Where Source = 3");
    annexRows.Open();
    EnsureAnnexRootFolders(annexRows, contract, 3);
    panel.resize(300, 400);
    TfmContractFJ* annexes = EmbedAnnexForm(&annexRows, &panel, "fmContract", contract, kModule, "3");
    panel.show();
    return annexes;
  }

  // "导出文件夹" of the user folder in the annex window: every file comes out as it went in.
  void ExpectAnnexesExport() {
    db::Query annexRows(&dmData().ConJS);
    QWidget panel;
    TfmContractFJ* annexes = OpenAnnexWindow(annexRows, panel, contract_);
    ASSERT_TRUE(annexRows.Locate("GUIDA", AnnexUserFolderID));
    QTemporaryDir target;
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({target.path()}));
    shown.clear();
    annexes->ExportAnnex(0);
    EXPECT_EQ(shown.join('|').toStdString(), "4:导出成功！");
    // The folder comes out under its own name, as it lies in the annex folder.
    EXPECT_EQ(journey::FolderDigests(target.path() + "/"), annexFiles_)
        << QStringList(journey::FolderDigests(target.path() + "/").keys()).join(',').toStdString();
    panel.hide();
  }

  // A contract through the new-contract window, and files and a folder through its annex window.
  QString AddContractWithAnnexes() {
    TfmNewLedger ledger;
    ledger.LoadEdit();
    ledger.EdtName->setText("滨江一号楼土建施工合同");
    EXPECT_TRUE(ledger.ValidateEdit()) << shown.join('|').toStdString();
    EXPECT_TRUE(ledger.SaveEdit()) << shown.join('|').toStdString();
    const QString contract = ledger.FResultGUID;
    EXPECT_FALSE(contract.isEmpty());
    // The amounts the bill would bring, so that the figures are not all naught.
    EXPECT_TRUE(RunInProjectTransaction("journey", [&] {
      dmData().ConJS.Execute("Update ContractHT Set HTMoney = 1250000.5, TaiMoney = 1250000.5 Where GUIDA = :g",
                             {{"g", contract}});
      dmData().ConJS.Execute("Update ContractHTA Set Money = 1250000.5 Where GUIDA = :g", {{"g", contract}});
    }));

    db::Query annexRows(&dmData().ConJS);
    QWidget panel;
    TfmContractFJ* annexes = OpenAnnexWindow(annexRows, panel, contract);
    EXPECT_TRUE(annexes->AddFileToUserFolder(Source("合同正文.pdf", "%PDF-1.4 合同正文")));
    EXPECT_TRUE(annexes->AddFileToUserFolder(Source("中标通知书.txt", "中标通知书")));
    Source("图纸/结构/梁.dwg", "梁");
    Source("图纸/总平面.dwg", "总平面");
    EXPECT_TRUE(annexes->AddFolderToUserFolder(sources_.filePath("图纸")));
    EXPECT_TRUE(RunInProjectTransaction("journey", [&] { annexRows.ApplyUpdates(); }));
    panel.hide();
    return contract;
  }

  QStringList LiveAnnexRows() {
    db::Query q(&dmData().ConJS);
    q.SetSQL("Select Address || FjName From ContractFjList Where IsDel = 0 And FJType = 1 Order By 1");
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) rows << q.Fields(0).AsString();
    return rows;
  }
  QString AnnexFolder() const { return NormalizeFolder(ProjectAnnexDir); }

  // What the user checks after each move: the figures, the annex rows and files on disk.
  void ExpectSameProject(const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(journey::FiguresDiffering(journey::ProjectFigures(dmData().ConJS, columns_), figures_), "");
    EXPECT_EQ(LiveAnnexRows().join('\n').toStdString(), annexRows_.join('\n').toStdString());
    EXPECT_EQ(journey::FolderDigests(AnnexFolder() + kModule), annexFiles_)
        << QStringList(journey::FolderDigests(AnnexFolder() + kModule).keys()).join(',').toStdString();
    EXPECT_EQ(dmData().ConJS.ScalarValue("Select Name From ContractHTA Where GUIDA = :g", {{"g", contract_}}).toString(),
              "滨江一号楼土建施工合同");
  }

  journey::RuntimeFolder runtime_;
  journey::Machine first_, second_;
  QStringList shown;
  QString contract_;
  QMap<QString, QStringList> columns_;
  journey::TFigures figures_;
  QStringList annexRows_;
  QMap<QString, QByteArray> annexFiles_;

 private:
  QTemporaryDir sources_;
  TMessageBoxHook previousBox_;
};

TEST_F(IntegratedFileJourney, TheProjectTravelsAsOneFileAndOpensAfterTheUpdate) {
  // The first machine: a new project, a contract with annexes, the integrated file.
  StartProgram(first_);
  {
    DialogHook dialogs;
    dialogs.Push(DriveNewProject([](TfmNewProject& f) {
      f.EdtNum->setText(kProject);
      f.btnSure->click();
    }));
    ASSERT_EQ(ShowNewProject(2), 1) << shown.join('|').toStdString();
  }
  ASSERT_EQ(OpenProjectName, kProject);
  contract_ = AddContractWithAnnexes();
  annexRows_ = LiveAnnexRows();
  ASSERT_EQ(annexRows_, QStringList({kModule + "\\用户文件夹\\中标通知书.txt", kModule + "\\用户文件夹\\合同正文.pdf",
                                     kModule + "\\用户文件夹\\图纸\\总平面.dwg", kModule + "\\用户文件夹\\图纸\\结构\\梁.dwg"}));
  annexFiles_ = journey::FolderDigests(AnnexFolder() + kModule);
  ASSERT_EQ(annexFiles_.size(), 4) << QStringList(annexFiles_.keys()).join(',').toStdString();
  const QString archive = first_.Projects() + kProject + ".JSFX";
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Files({archive}));
    shown.clear();
    ASSERT_TRUE(SaveIntegratedFile(nullptr)) << shown.join('|').toStdString();
  }
  EXPECT_EQ(ProjectModified, 0);
  // The figures as the file holds them.
  figures_ = journey::ProjectFigures(dmData().ConJS, columns_);
  EXPECT_EQ(figures_.value("ContractHT").split('|').value(0), "1");
  FinalizationEvent();

  // The second machine: the file carried over and opened by browsing in the open-project dialog.
  const QString carried = second_.Carried() + kProject + ".JSFX";
  ASSERT_TRUE(QFile::copy(archive, carried));
  StartProgram(second_);
  {
    DialogHook dialogs;
    dialogs.Push(DriveNewProject([](TfmNewProject& f) {
      f.pcMain->SetActivePageIndex(1);
      f.btnOpen->click();
    }));
    dialogs.Push(DialogAnswer::Files({carried}));
    shown.clear();
    ASSERT_EQ(ShowNewProject(1), 1) << shown.join('|').toStdString();
  }
  EXPECT_EQ(OpenProjectName, kProject);
  EXPECT_EQ(NormalizeFolder(OpenProjectFileDir), second_.Carried());
  EXPECT_TRUE(ProjectWorkDir.startsWith(second_.CacheRoot())) << ProjectWorkDir.toStdString();
  EXPECT_EQ(AnnexFolder(), second_.Carried() + kProject + "_附件/");
  ExpectSameProject("opened on the second machine");

  // The second machine's program learns of a new version on its site and the user agrees.
  testsupport::LocalUpdateSite site(second_.Site());
  site.WriteSiteConfig(second_.App());
  const QByteArray script = "--2030-01-01;\r\nALTER TABLE ContractHT ADD COLUMN JourneyNote VARCHAR(50);\r\n";
  site.WriteVersion(kNewVersion,
                    {{"p1.zip", testsupport::ZipBytes({{"Data/Upgrade.sql", script}, {"Data/升级说明.txt", "新版本"}})}},
                    "新版本的说明");
  site.WriteVersionList({DataVersionText, kNewVersion});
  // The online service leaves the list it fetched in the program folder.
  {
    QFile list(second_.App() + "update/UpgradeList.txt");
    QDir().mkpath(second_.App() + "update");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((DataVersionText + "\r\n" + kNewVersion + "\r\n").toUtf8());
  }
  TUpgradeInfo info;
  CheckOnlineUpgrade(info);
  EXPECT_TRUE(info.SiteConfigured);
  EXPECT_EQ(info.Version.toStdString(), kNewVersion.toStdString());
  EXPECT_EQ(info.Memo.toStdString(), "新版本的说明");
  {
    DialogHook dialogs;
    dialogs.Push(DialogAnswer::Drive([](QDialog&) { return int(QDialog::Accepted); }));
    EXPECT_TRUE(ShowUpdateConfirm("发现新版本程序，现在是否升级？", info.Memo, 0, info.NotesPage));
  }
  // The program ends: the project is saved and closed.
  ASSERT_TRUE(SaveCurrentProject(true)) << shown.join('|').toStdString();
  FinalizationEvent();
  ProjectOpened = 0;

  // The updater of the program folder, with its window.
  ResetUpdater();
  update::SetReachabilityProbe([] { return 1; });
  QList<int> ended;
  QStringList started, boxes;
  Updater().EndProcess = [&ended](int code) { ended << code; };
  Updater().StartProgram = [&started](const QString& program, const QStringList&) {
    started << program;
    return true;
  };
  {
    DialogHook dialogs;
    dialogs.handler = [&boxes](const widgets::DialogRequest&) {
      return DialogAnswer::Drive([&boxes](QDialog& d) {
        if (auto* box = dynamic_cast<TfmMessAgeBox*>(&d)) boxes << box->Text();
        return int(TfmMessAgeBox::mrYes);
      });
    };
    ASSERT_EQ(StartUpdater(second_.App(), {}), TStartOutcome::ShowWindow);
    Tf_UP window;
    window.ShowUpdateWindow();
    window.SpeedButton1->click();
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }));
  }
  EXPECT_EQ(boxes, QStringList{"升级成功,点击[确定]退出程序！"});
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_EQ(FileBytes(second_.App() + "Data/升级说明.txt"), "新版本");
  ResetUpdater();

  // Started again: the new version, and the project opens from the list with everything there; the
  // update's script has reached the project database.
  StartProgram(second_);
  EXPECT_EQ(DataVersionText, kNewVersion);
  {
    DialogHook dialogs;
    const QString file = second_.Carried() + kProject + ".JSF";
    dialogs.Push(DriveNewProject([file](TfmNewProject& f) { f.OpenSelected(file); }));
    shown.clear();
    ASSERT_EQ(ShowNewProject(1), 1) << shown.join('|').toStdString();
  }
  EXPECT_EQ(OpenProjectName, kProject);
  EXPECT_EQ(dmData().ConJS.ScalarValue("Select count(*) From pragma_table_info('ContractHT') Where name = 'JourneyNote'").toInt(),
            1);
  ExpectSameProject("opened after the update");
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  ExpectAnnexesExport();
}

}  // namespace
