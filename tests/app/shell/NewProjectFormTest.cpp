// The new/open-project dialog driven as a user drives it: a project created from a name and a
// chosen folder, projects opened from the list, by browsing and from integrated files, the
// question about the open project before it is closed, a protected project's password, and the
// list's own commands.
#include "app/shell/uModuleForms.h"
#include "app/shell/uNewProjectForm.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uProjectPasswordForm.h"
#include "app/shell/uProjectSwitch.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uRecentProjects.h"
#include "app/tools/uTextTools.h"
#include "platform/db/MemTable.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Process.h"
#include "platform/widgets/ButtonEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"

#include "LayoutCheck.h"
#include "ShellTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

using filetest::FileBytes;
using filetest::ReadValue;
using filetest::WriteBytes;
using widgets::DialogAnswer;
using widgets::DialogHook;
using widgets::DialogKind;

QString Digest(const QString& text) {
  QString hex;
  MD5HexOfText(text, hex);
  return hex;
}

// Runs an action on the shown dialog; the dialog's result, or cancelled when it is still up.
DialogAnswer DriveForm(std::function<void(TfmNewProject&)> act) {
  return DialogAnswer::Drive([act](QDialog& d) {
    auto& form = dynamic_cast<TfmNewProject&>(d);
    act(form);
    return form.isVisible() ? int(QDialog::Rejected) : form.result();
  });
}

QStringList ColumnTexts(TfmNewProject& form, const QString& field) {
  QStringList texts;
  const db::MemTable& rows = *form.tbRecord;
  for (int row = 0; row < rows.RecordCount(); ++row) texts << rows.RowValue(row, rows.FieldIndex(field)).toString();
  return texts;
}

class NewProjectFormTest : public projectfiles_test::ProjectFiles {
 protected:
  void SetUp() override {
    ProjectFiles::SetUp();
    CreateModuleFormList();
    SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      if (kind == 2) workingCopyAtQuestion_ = Db().Connected() && QFileInfo(WorkingDatabasePath(ProjectWorkDir)).isFile();
      if (answers_.empty()) return 1;
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
    closing_ = SetProjectClosing({[this] {
                                    ++saves_;
                                    savedOpenProject_ = Db().Connected() && ProjectName == OpenProjectName &&
                                                        QFileInfo(WorkingDatabasePath(ProjectWorkDir)).isFile();
                                    return saveSucceeds_ && SaveProject(ProjectName, 1);
                                  },
                                  [this] { ++finalized_; }});
    password_ = SetProjectPasswordDialog(&ShowProjectPasswordWindow);
    ProjectModified = 0;
    SavedAsMark = 0;
    sys::IniFile(ConfigFileName).WriteString("NearData", "ExtSavePathDef", ExtSavePathDef);
  }
  void TearDown() override {
    SetProjectClosing(closing_);
    SetProjectPasswordDialog(password_);
    ProjectModified = 0;
    ProjectFiles::TearDown();
  }

  // A project file in ExtSavePathDef with its annex folder, made from the template and closed again.
  void MakeProjectFile(const QString& name, const QString& maker, const QString& password = QString()) {
    ASSERT_TRUE(CreateProject(name));
    ExecProjectSQL(QStringLiteral("Update SetBase Set MakeName = '%1'").arg(maker));
    if (!password.isEmpty()) {
      ASSERT_TRUE(SetWpcProPwd(Digest(password)));
    }
    ASSERT_TRUE(SaveProject(name, 1));
    CloseProject();
    OpenProjectName.clear();
    OpenProjectFileDir.clear();
    ProjectOpened = 0;
    IsNewProject = 0;
    ProjectWorkDir.clear();
  }
  // The cache folders that are there now (the working copies of this process).
  QStringList CacheFolders() const {
    return QDir(ExtSaveCachePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }
  QString Maker() { return Scalar("Select MakeName From SetBase").toString(); }
  QStringList ShownTexts() const {
    QStringList texts;
    for (const auto& s : shown_) texts << s.text;
    return texts;
  }

  DialogHook hook_;
  std::deque<int> answers_;
  bool workingCopyAtQuestion_ = false;
  int saves_ = 0;
  int finalized_ = 0;
  bool saveSucceeds_ = true;
  bool savedOpenProject_ = false;
  TProjectClosing closing_;
  TProjectPasswordDialog password_;
};

TEST_F(NewProjectFormTest, ANewProjectIsCreatedInTheChosenFolder) {
  QTemporaryDir chosen;
  const QString folder = NormalizeFolder(chosen.path());
  struct {
    int page = -1;
    QString sure, title, address;
    bool browseEnabled = true, loadEnabled = true;
  } seen;
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    seen.page = f.pcMain->ActivePageIndex();
    seen.sure = f.btnSure->text();
    seen.title = f.windowTitle();
    seen.address = f.EdtAddress->Text();
    seen.browseEnabled = f.btnOpen->isEnabled();
    seen.loadEnabled = f.BtnLoadX->isEnabled();
    f.EdtNum->setText("  一号楼  ");
    f.EdtAddress->Button()->click();
    f.btnSure->click();
  }));
  hook_.Push(DialogAnswer::Files({chosen.path()}));

  EXPECT_EQ(ShowNewProject(2), 1);
  EXPECT_EQ(seen.page, 0);
  EXPECT_EQ(seen.sure, "确定");
  EXPECT_EQ(seen.title, "新建工程");
  EXPECT_EQ(seen.address, NormalizeFolder(projects_.path()));
  EXPECT_FALSE(seen.browseEnabled);
  EXPECT_FALSE(seen.loadEnabled);
  ASSERT_EQ(hook_.Requests().size(), 2u);
  EXPECT_EQ(hook_.Requests()[1].kind, DialogKind::Directory);

  EXPECT_EQ(ExtSavePathDef, folder);
  EXPECT_EQ(sys::IniFile(ConfigFileName).ReadString("NearData", "ExtSavePathDef"), folder);
  EXPECT_TRUE(QFileInfo(folder + "一号楼.JSF").isFile());
  EXPECT_TRUE(QFileInfo(folder + "一号楼_附件/台账管理").isDir());
  EXPECT_TRUE(QFileInfo(folder + "一号楼_备份/一号楼.bak").isFile());
  EXPECT_EQ(OpenProjectName, "一号楼");
  EXPECT_EQ(OpenProjectFileDir, folder);
  EXPECT_EQ(IsNewProject, 1);
  EXPECT_EQ(ProjectOpened, 1);
  EXPECT_TRUE(Db().Connected());
  EXPECT_TRUE(Db().Path().startsWith(ExtSaveCachePath)) << Db().Path().toStdString();
  EXPECT_EQ(ProjectWorkDir, ProjectCacheDir);

  const QList<TProjectRecord> records = ReadProjectRecords("test");
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].Name, "一号楼");
  EXPECT_EQ(records[0].Path, folder);
  EXPECT_EQ(records[0].Remarks, "√");
  EXPECT_TRUE(FileBytes(ProjectRecordFileName()).contains("\"Ver\": \"1.02\""));
  EXPECT_TRUE(shown_.empty()) << ShownTexts().join('|').toStdString();
}

TEST_F(NewProjectFormTest, ProjectNamesAreChecked) {
  const QString forbidden = "工程名称不能包含下列任何字符之一：/ \\ * : ? < > |";
  const std::pair<QString, QString> cases[] = {
      {"甲/乙", forbidden},      {"甲\\乙", forbidden},      {"甲*乙", forbidden},
      {"甲:乙", forbidden},      {"甲?乙", forbidden},       {"甲\"乙", forbidden},
      {"甲<乙", forbidden},      {"甲>乙", forbidden},       {"甲|乙", forbidden},
      {"甲？乙", forbidden},     {"甲：乙", forbidden},      {"   ", "工程名称不能为空！"},
      {"甲\t乙", "工程名称不能包含控制字符！"},                {QString("甲") + QChar(0) + "乙", "工程名称不能包含控制字符！"},
      {"甲\x7f乙", "工程名称不能包含控制字符！"},               {QString("甲") + QChar(0x85) + "乙", "工程名称不能包含控制字符！"},
      {"-rf", "工程名称不能以“-”开头！"},                     {"  -甲", "工程名称不能以“-”开头！"},
      {"一号楼-2 期", ""},       {"甲.乙", ""},
  };
  for (const auto& [name, error] : cases) EXPECT_EQ(ProjectNameError(name), error) << name.toStdString();

  // In the dialog: the message, the focus on the name, nothing made, the dialog still up.
  bool stillUp = false;
  QWidget* focused = nullptr;
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    f.activateWindow();
    f.EdtNum->setText("楼：一");
    f.btnSure->click();
    stillUp = f.isVisible();
    focused = QApplication::focusWidget();
    if (focused != f.EdtNum) focused = f.focusWidget();
  }));
  EXPECT_EQ(ShowNewProject(2), 0);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(focused, NewProjectForm()->EdtNum);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, forbidden);
  EXPECT_EQ(shown_[0].kind, 4);
  EXPECT_TRUE(CacheFolders().isEmpty());
  EXPECT_TRUE(QDir(ExtSavePathDef).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(NewProjectFormTest, AProjectOfTheSameNameInTheFolderIsNotReplaced) {
  MakeProjectFile("已有", "原");
  const QByteArray before = FileBytes(ProjectFile("已有"));
  hook_.Push(DriveForm([](TfmNewProject& f) {
    f.EdtNum->setText("已有");
    f.btnSure->click();
  }));
  EXPECT_EQ(ShowNewProject(2), 0);
  EXPECT_TRUE(Shown("当前路径下已存在相同的工程！", 4));
  EXPECT_EQ(FileBytes(ProjectFile("已有")), before);
  EXPECT_TRUE(OpenProjectName.isEmpty());
}

// Folders of the name that are there already (a project file gone, say) hold the user's files: a
// new project neither takes them over nor replaces the backup in them, so discarding it unsaved
// cannot delete them either.
TEST_F(NewProjectFormTest, ANameWhoseAnnexOrBackupFolderIsThereIsRefused) {
  struct Case {
    const char* folder;
    const char* file;
  };
  for (const Case& c : {Case{"旧楼_附件", "台账管理/合同.pdf"}, Case{"旧楼_备份", "旧楼.bak"}}) {
    SCOPED_TRACE(c.folder);
    shown_.clear();
    const QString kept = ExtSavePathDef + c.folder + "/" + c.file;
    WriteBytes(kept, "用户的文件");
    hook_.Push(DriveForm([](TfmNewProject& f) {
      f.EdtNum->setText("旧楼");
      f.btnSure->click();
    }));
    EXPECT_EQ(ShowNewProject(2), 0);
    ASSERT_EQ(shown_.size(), 1u) << ShownTexts().join('|').toStdString();
    EXPECT_EQ(shown_[0].kind, 4);
    EXPECT_TRUE(shown_[0].text.contains(QString("请先删除【%1】").arg(c.folder))) << shown_[0].text.toStdString();
    EXPECT_EQ(FileBytes(kept), QByteArray("用户的文件"));
    EXPECT_FALSE(QFileInfo::exists(ProjectFile("旧楼")));
    EXPECT_TRUE(OpenProjectName.isEmpty());
    EXPECT_TRUE(CacheFolders().isEmpty()) << CacheFolders().join(',').toStdString();
    ASSERT_TRUE(QDir(ExtSavePathDef + c.folder).removeRecursively());
  }
}

// A project file whose extension is written in other letters opens by the name it has, from the
// command line and from the list, and is saved back under that name.
TEST_F(NewProjectFormTest, AProjectFileWithALowerCaseExtensionOpensAndSavesByItsName) {
  MakeProjectFile("小写", "小写方");
  const QString file = ExtSavePathDef + "小写.jsf";
  ASSERT_TRUE(QFile::rename(ProjectFile("小写"), file));
  EXPECT_EQ(ProjectFilePath(ExtSavePathDef, "小写", ".JSF"), file);

  ASSERT_TRUE(NewProjectForm()->OpenProjectFile(file)) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(OpenProjectName, "小写");
  EXPECT_EQ(Maker(), "小写方");
  ExecProjectSQL("Update SetBase Set MakeName = '改过'");
  ASSERT_TRUE(SaveProject("小写", 1));
  EXPECT_EQ(ReadValue(file, "Select MakeName From SetBase").toString(), "改过");
  EXPECT_FALSE(QFileInfo::exists(ProjectFile("小写"))) << "no second file beside it";

  // From the list: its file is there, and it opens.
  CloseProject();
  OpenProjectName.clear();
  OpenProjectFileDir.clear();
  ProjectOpened = 0;
  NewProjectForm()->InitRecord();
  EXPECT_EQ(ColumnTexts(*NewProjectForm(), "Remarks"), QStringList{"√"});
  ASSERT_TRUE(NewProjectForm()->OpenSelected(file)) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(Maker(), "改过");
  EXPECT_TRUE(shown_.empty()) << ShownTexts().join('|').toStdString();
}

// Without the template database nothing is created, and nothing says it was.
TEST_F(NewProjectFormTest, ANewProjectThatCannotBeMadeLeavesNothingBehind) {
  ASSERT_TRUE(QFile::remove(AppDir + "Data/Moban/Contact.db"));
  bool stillUp = false;
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    f.EdtNum->setText("无模板");
    f.btnSure->click();
    stillUp = f.isVisible();
  }));
  EXPECT_EQ(ShowNewProject(2), 0);
  EXPECT_TRUE(stillUp);
  EXPECT_TRUE(Shown("创建工程失败！", 3)) << ShownTexts().join('|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(ProjectFile("无模板")));
  EXPECT_TRUE(CacheFolders().isEmpty()) << CacheFolders().join(',').toStdString();
  EXPECT_TRUE(ColumnTexts(*NewProjectForm(), "gcName").isEmpty());
  EXPECT_TRUE(ReadProjectRecords("test").isEmpty());
  EXPECT_TRUE(OpenProjectName.isEmpty());
  EXPECT_EQ(ProjectOpened, 0);
  EXPECT_FALSE(Db().Connected());
}

// The list shows the newest use first, marks projects whose file is gone and paints them grey; those
// cannot be opened; the others open.
TEST_F(NewProjectFormTest, TheListShowsStateMarksAndOpensAProject) {
  MakeProjectFile("甲", "甲方");
  MakeProjectFile("乙", "乙方");
  ASSERT_EQ(WriteProjectRecords({{"甲", ExtSavePathDef, "2020-01-01 08:00:00", "2020-01-02 08:00:00", ""},
                                 {"乙", ExtSavePathDef, "2020-01-01 09:00:00", "2021-05-01 09:00:00", ""},
                                 {"丙", ExtSavePathDef, "2020-01-01 10:00:00", "2022-01-01 10:00:00", "√"}},
                                "test"),
            0);
  struct {
    int page = -1;
    QStringList names, states;
    QString sure;
    bool sureOnMissing = true, folderOnMissing = true, sureOnPresent = false;
    QColor missingBackground, missingText, presentBackground;
    int dialogResultAfterDoubleClick = -1;
  } seen;
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    seen.page = f.pcMain->ActivePageIndex();
    seen.names = ColumnTexts(f, "gcName");
    seen.states = ColumnTexts(f, "Remarks");
    seen.sure = f.btnSure->text();
    seen.sureOnMissing = f.btnSure->isEnabled();
    seen.folderOnMissing = f.actOpenFolder->isEnabled();
    for (int row : {0, 1}) {
      widgets::CellDrawInfo info;
      info.index = f.GridRecord->CellIndex(row, f.GridRecord->Column(0));
      f.GridRecord->OnCustomDrawCell(info);
      if (row == 0) {
        seen.missingBackground = info.background;
        seen.missingText = info.textColor;
      } else {
        seen.presentBackground = info.background;
      }
    }
    emit f.GridRecord->CellDblClick(0, f.GridRecord->Column(0));  // the missing project: nothing
    seen.dialogResultAfterDoubleClick = f.isVisible() ? 0 : 1;
    f.GridRecord->SetFocusedRow(1);
    seen.sureOnPresent = f.btnSure->isEnabled();
    f.btnSure->click();
  }));
  EXPECT_EQ(ShowNewProject(1), 1);
  EXPECT_EQ(seen.page, 1);
  EXPECT_EQ(seen.names, QStringList({"丙", "乙", "甲"}));
  EXPECT_EQ(seen.states, QStringList({"×", "√", "√"}));
  EXPECT_EQ(seen.sure, "打开");
  EXPECT_FALSE(seen.sureOnMissing);
  EXPECT_FALSE(seen.folderOnMissing);
  EXPECT_TRUE(seen.sureOnPresent);
  EXPECT_EQ(seen.missingBackground, QColor(224, 224, 224));
  EXPECT_EQ(seen.missingText, QColor(127, 127, 127));
  EXPECT_NE(seen.presentBackground, QColor(224, 224, 224));
  EXPECT_EQ(seen.dialogResultAfterDoubleClick, 0);

  EXPECT_EQ(OpenProjectName, "乙");
  EXPECT_EQ(OpenProjectFileDir, ExtSavePathDef);
  EXPECT_EQ(IsNewProject, 0);
  EXPECT_EQ(Maker(), "乙方");
  EXPECT_EQ(CacheFolders().size(), 1) << CacheFolders().join(',').toStdString();
  EXPECT_TRUE(shown_.empty()) << ShownTexts().join('|').toStdString();

  // The open project again: said so, nothing changes.
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    f.tbRecord->Locate("gcName", "乙");
    f.btnSure->click();
  }));
  EXPECT_EQ(ShowNewProject(1), 0);
  EXPECT_TRUE(Shown("当前【乙】工程已打开！", 4));
  EXPECT_EQ(Maker(), "乙方");
  EXPECT_EQ(CacheFolders().size(), 1);
}

// Opening another project while one with changes is open: the question comes while the open
// project's working copy is still there; 是 saves it first, 否 drops the changes, 取消 and a save
// that fails keep it open with its changes and leave nothing of the other project behind.
TEST_F(NewProjectFormTest, TheOpenProjectIsSavedOrDiscardedOnlyAsTheUserAnswers) {
  MakeProjectFile("旧", "旧方");
  MakeProjectFile("新", "新方");
  ASSERT_EQ(WriteProjectRecords({{"新", ExtSavePathDef, "2020-01-01 08:00:00", "2020-01-01 08:00:00", ""}}, "test"), 0);
  const struct {
    const char* label;
    int answer;
    bool saveSucceeds;
    bool switched;
    QString oldFileMaker;
  } cases[] = {
      {"是", 1, true, true, "改过"},
      {"否", 2, true, true, "旧方"},
      {"取消", 3, true, false, "旧方"},
      {"是, the save fails", 1, false, false, "旧方"},
  };
  const QByteArray original = FileBytes(ProjectFile("旧"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(ProjectFile("旧"), original);
    ASSERT_TRUE(NewProjectForm()->OpenProjectFile(ProjectFile("旧")));
    ASSERT_EQ(OpenProjectName, "旧");
    const QString oldWork = ProjectWorkDir;
    ExecProjectSQL("Update SetBase Set MakeName = '改过'");
    ProjectModified = 1;
    shown_.clear();
    answers_ = {c.answer};
    saves_ = finalized_ = 0;
    saveSucceeds_ = c.saveSucceeds;
    workingCopyAtQuestion_ = savedOpenProject_ = false;

    bool stillUp = false;
    hook_.Push(DriveForm([&](TfmNewProject& f) {
      f.tbRecord->Locate("gcName", "新");
      f.btnSure->click();
      stillUp = f.isVisible();
    }));
    EXPECT_EQ(ShowNewProject(1), c.switched ? 1 : 0);
    ASSERT_TRUE(Shown("是否需要保存当前工程文件【旧】？", 2)) << ShownTexts().join('|').toStdString();
    EXPECT_TRUE(workingCopyAtQuestion_) << "the open project is intact while the user is asked";
    EXPECT_EQ(saves_, c.answer == 1 ? 1 : 0);
    if (c.answer == 1) {
      EXPECT_TRUE(savedOpenProject_) << "the save found the open project as it was";
    }
    EXPECT_EQ(ReadValue(ProjectFile("旧"), "Select MakeName From SetBase").toString(), c.oldFileMaker);
    EXPECT_EQ(stillUp, !c.switched);
    if (c.switched) {
      EXPECT_EQ(OpenProjectName, "新");
      EXPECT_EQ(Maker(), "新方");
      EXPECT_EQ(finalized_, 1);
      EXPECT_EQ(ProjectModified, 0);
      EXPECT_FALSE(QFileInfo::exists(oldWork));
    } else {
      EXPECT_EQ(OpenProjectName, "旧");
      EXPECT_EQ(ProjectName, "旧");
      EXPECT_EQ(ProjectWorkDir, oldWork);
      EXPECT_EQ(ProjectCacheDir, oldWork);
      EXPECT_EQ(Maker(), "改过");
      EXPECT_EQ(ProjectModified, 1);
      EXPECT_EQ(finalized_, 0);
      EXPECT_EQ(CacheFolders(), QStringList({QDir(oldWork).dirName()})) << "the other project's copy went";
    }
    CloseProject();
    OpenProjectName.clear();
    ProjectModified = 0;
  }
}

// A new project never saved is discarded when another one is created and its save is declined: its
// files go and the dialog's list loses its row.
TEST_F(NewProjectFormTest, AnUnsavedNewProjectIsDiscardedWhenTheUserDeclinesToSaveIt) {
  hook_.Push(DriveForm([](TfmNewProject& f) {
    f.EdtNum->setText("草稿");
    f.btnSure->click();
  }));
  ASSERT_EQ(ShowNewProject(2), 1);
  ASSERT_EQ(IsNewProject, 1);
  answers_ = {2};
  QStringList namesAfter;
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    f.pcMain->SetActivePageIndex(0);
    f.EdtNum->setText("正式");
    f.btnSure->click();
    namesAfter = ColumnTexts(f, "gcName");
  }));
  EXPECT_EQ(ShowNewProject(2), 1);
  EXPECT_TRUE(Shown("是否需要保存当前工程文件【草稿】？", 2));
  EXPECT_FALSE(QFileInfo::exists(ProjectFile("草稿")));
  EXPECT_FALSE(QFileInfo::exists(ExtSavePathDef + "草稿_附件"));
  EXPECT_EQ(namesAfter, QStringList({"正式"}));
  const QList<TProjectRecord> records = ReadProjectRecords("test");
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].Name, "正式");
  EXPECT_EQ(OpenProjectName, "正式");
}

class IntegratedFileTest : public NewProjectFormTest {
 protected:
  void SetUp() override {
    NewProjectFormTest::SetUp();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
    ASSERT_TRUE(CreateProject("集成源"));
    ExecProjectSQL("Update SetBase Set MakeName = '集成'");
    WriteBytes(ProjectAnnexDir + "/台账管理/合同.txt", "附件");
    ASSERT_TRUE(elsewhere_.isValid());
    PackProjectFile(elsewhere_.filePath("带附件"), ".JSFX", ProjectAnnexDir, ProjectWorkDir, ProjectDBFileName(), 3);
    CloseProject();
    OpenProjectName.clear();
    ProjectOpened = 0;
    IsNewProject = 0;
  }
  QString Archive() const { return elsewhere_.filePath("带附件.JSFX"); }
  QString Beside(const QString& tail) const { return elsewhere_.filePath("带附件" + tail); }
  QTemporaryDir elsewhere_;
};

// Browsing: an integrated file opens the database it unpacked and becomes a project file beside it.
TEST_F(IntegratedFileTest, BrowsingOpensAnIntegratedFile) {
  hook_.Push(DriveForm([](TfmNewProject& f) {
    f.pcMain->SetActivePageIndex(1);
    f.btnOpen->click();
  }));
  hook_.Push(DialogAnswer::Files({Archive()}));
  EXPECT_EQ(ShowNewProject(1), 1);
  EXPECT_EQ(hook_.Requests()[1].kind, DialogKind::OpenFile);
  EXPECT_EQ(OpenProjectName, "带附件");
  EXPECT_EQ(OpenProjectFileDir, NormalizeFolder(elsewhere_.path()));
  EXPECT_EQ(ProjectWorkDir, CacheFolderPath("带附件"));
  EXPECT_EQ(QFileInfo(Db().Path()).absolutePath() + "/", CacheFolderPath("带附件"));
  EXPECT_EQ(Maker(), "集成");
  EXPECT_EQ(ReadValue(Beside(".JSF"), "Select MakeName From SetBase").toString(), "集成");
  EXPECT_EQ(FileBytes(Beside("_附件/台账管理/合同.txt")), QByteArray("附件"));
  const QList<TProjectRecord> records = ReadProjectRecords("test");
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].Name, "带附件");
  EXPECT_EQ(records[0].Remarks, "√");

  // Again, now that the project file lies beside it: asked first; declined, nothing happens.
  answers_ = {3};
  EXPECT_FALSE(NewProjectForm()->OpenProjectFile(Archive()));
  EXPECT_TRUE(Shown("当前工程中已存在所打开的集成文件，如果继续打开将会覆盖之前的数据，是否继续？", 6));
  EXPECT_EQ(OpenProjectName, "带附件");
  EXPECT_EQ(Maker(), "集成");
}

TEST_F(IntegratedFileTest, BrowsingOpensAProjectFile) {
  MakeProjectFile("浏览", "浏览方");
  hook_.Push(DriveForm([](TfmNewProject& f) {
    f.pcMain->SetActivePageIndex(1);
    f.btnOpen->click();
  }));
  hook_.Push(DialogAnswer::Files({ProjectFile("浏览")}));
  EXPECT_EQ(ShowNewProject(1), 1);
  EXPECT_EQ(OpenProjectName, "浏览");
  EXPECT_EQ(Maker(), "浏览方");
  // The same file once more: said to be open.
  EXPECT_FALSE(NewProjectForm()->OpenProjectFile(ProjectFile("浏览")));
  EXPECT_TRUE(Shown("当前【浏览】工程已打开！", 4));
  // Another kind of file is not taken.
  WriteBytes(ExtSavePathDef + "别的.txt", "x");
  EXPECT_FALSE(NewProjectForm()->OpenProjectFile(ExtSavePathDef + "别的.txt"));
  EXPECT_TRUE(Shown("工程文件格式错误！", 3));
  EXPECT_EQ(OpenProjectName, "浏览");
}

// "载入集成文件" converts: a project file and the annex folder beside the archive, a list row, nothing
// opened; a second time it refuses to overwrite.
TEST_F(IntegratedFileTest, LoadingAnIntegratedFileMakesAProjectFileBesideIt) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    shown_.clear();
    hook_.Push(DriveForm([](TfmNewProject& f) {
      f.pcMain->SetActivePageIndex(1);
      f.BtnLoadX->click();
    }));
    hook_.Push(DialogAnswer::Files({Archive()}));
    EXPECT_EQ(ShowNewProject(1), 0);
    if (round == 0) {
      EXPECT_TRUE(Shown("载入成功！", 1)) << ShownTexts().join('|').toStdString();
    } else {
      EXPECT_TRUE(Shown("工程文件已存在同目录下！", 3)) << ShownTexts().join('|').toStdString();
    }
    EXPECT_EQ(ReadValue(Beside(".JSF"), "Select MakeName From SetBase").toString(), "集成");
    EXPECT_EQ(FileBytes(Beside("_附件/台账管理/合同.txt")), QByteArray("附件"));
    EXPECT_TRUE(OpenProjectName.isEmpty());
    EXPECT_FALSE(Db().Connected());
    EXPECT_TRUE(CacheFolders().isEmpty()) << CacheFolders().join(',').toStdString();
    const QList<TProjectRecord> records = ReadProjectRecords("test");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].Remarks, "√");
  }
}

// Annexes that cannot be copied beside the archive (here their paths grow too long for the system
// there) stop the loading with its message and leave the folder as it was: no project file without
// its annexes, which would refuse the next try.
TEST_F(IntegratedFileTest, LoadingAnIntegratedFileWhoseAnnexesCannotBeCopiedLeavesNothingBehind) {
  // The folder's path leaves room for the project file and its temporary copy, not for the annex
  // "台账管理/合同.txt" below the annex folder.
  QString folder = elsewhere_.path();
  constexpr qsizetype kFolderBytes = 4059;
  while (folder.toUtf8().size() < kFolderBytes)
    folder += QLatin1Char('/') + QString(qMin<qsizetype>(200, kFolderBytes - folder.toUtf8().size() - 1), u'd');
  ASSERT_EQ(folder.toUtf8().size(), kFolderBytes);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString archive = folder + "/带附件.JSFX";
  ASSERT_TRUE(QFile::copy(Archive(), archive));
  hook_.Push(DriveForm([](TfmNewProject& f) {
    f.pcMain->SetActivePageIndex(1);
    f.BtnLoadX->click();
  }));
  hook_.Push(DialogAnswer::Files({archive}));
  EXPECT_EQ(ShowNewProject(1), 0);
  EXPECT_FALSE(Shown("载入成功！", 1));
  ASSERT_EQ(shown_.size(), 1u) << ShownTexts().join('|').toStdString();
  EXPECT_TRUE(shown_[0].text.startsWith("载入集成文件失败！")) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"带附件.JSFX"});
  EXPECT_TRUE(ReadProjectRecords("test").isEmpty());
  EXPECT_TRUE(CacheFolders().isEmpty()) << CacheFolders().join(',').toStdString();
}

// Opening such a file fails the same way without writing its project file: none stands beside the
// archive without its annexes, and the project is not open.
TEST_F(IntegratedFileTest, OpeningAnIntegratedFileWhoseAnnexesCannotBeCopiedWritesNoProjectFile) {
  QString folder = elsewhere_.path();
  constexpr qsizetype kFolderBytes = 4059;  // as above: room for the project file, not for the annex
  while (folder.toUtf8().size() < kFolderBytes)
    folder += QLatin1Char('/') + QString(qMin<qsizetype>(200, kFolderBytes - folder.toUtf8().size() - 1), u'd');
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString archive = folder + "/带附件.JSFX";
  ASSERT_TRUE(QFile::copy(Archive(), archive));
  EXPECT_FALSE(NewProjectForm()->OpenProjectFile(archive));
  EXPECT_FALSE(QFileInfo::exists(folder + "/带附件.JSF"));
  EXPECT_TRUE(OpenProjectName.isEmpty());
  EXPECT_FALSE(Db().Connected());
}

// An integrated file whose extension is written in other letters opens when browsed to, and is
// converted by "载入集成文件".
TEST_F(IntegratedFileTest, AnIntegratedFileWithALowerCaseExtensionOpensAndLoads) {
  const QString lower = Beside(".jsfx");
  ASSERT_TRUE(QFile::rename(Archive(), lower));
  ASSERT_TRUE(NewProjectForm()->OpenProjectFile(lower)) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(OpenProjectName, "带附件");
  EXPECT_EQ(Maker(), "集成");
  EXPECT_EQ(FileBytes(Beside("_附件/台账管理/合同.txt")), QByteArray("附件"));

  CloseProject();
  OpenProjectName.clear();
  ProjectOpened = 0;
  ASSERT_TRUE(QFile::remove(Beside(".JSF")));
  ASSERT_TRUE(QDir(Beside("_附件")).removeRecursively());
  shown_.clear();
  hook_.Push(DriveForm([](TfmNewProject& f) {
    f.pcMain->SetActivePageIndex(1);
    f.BtnLoadX->click();
  }));
  hook_.Push(DialogAnswer::Files({lower}));
  EXPECT_EQ(ShowNewProject(1), 0);
  EXPECT_TRUE(Shown("载入成功！", 1)) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(ReadValue(Beside(".JSF"), "Select MakeName From SetBase").toString(), "集成");
  EXPECT_EQ(FileBytes(Beside("_附件/台账管理/合同.txt")), QByteArray("附件"));
}

// A protected project asks for its password in the password window: a wrong one is refused there
// and asked again, the right one (blanks around it do not count) opens; cancelling opens nothing.
TEST_F(NewProjectFormTest, AProtectedProjectOpensWithItsPasswordOnly) {
  MakeProjectFile("保密", "保密方", "芝麻开门");
  struct {
    QString title, closeCaption;
    bool newRowShown = true, stillUpAfterWrong = false;
  } seen;
  const auto answer = [&](QStringList tries, bool cancelAtEnd) {
    return DialogAnswer::Drive([&seen, tries, cancelAtEnd](QDialog& d) {
      auto& form = dynamic_cast<TfmProjectPassword&>(d);
      seen.title = form.windowTitle();
      seen.closeCaption = form.btnClose->text();
      seen.newRowShown = form.edtNew->isVisible() || form.edtConfirm->isVisible();
      for (const QString& text : tries) {
        form.edtOld->setText(text);
        form.btnOK->click();
        if (text == tries.first()) seen.stillUpAfterWrong = form.isVisible();
      }
      if (cancelAtEnd) form.btnClose->click();
      return form.result();
    });
  };

  hook_.Push(answer({"芝麻", "芝麻开门 "}, false));
  EXPECT_TRUE(NewProjectForm()->OpenProjectFile(ProjectFile("保密")));
  EXPECT_EQ(seen.title, "密码验证");
  EXPECT_EQ(seen.closeCaption, "取消");
  EXPECT_FALSE(seen.newRowShown);
  EXPECT_TRUE(seen.stillUpAfterWrong);
  EXPECT_TRUE(Shown("密码错误，请重新输入！", 4));
  EXPECT_EQ(OpenProjectName, "保密");
  EXPECT_EQ(Maker(), "保密方");
  CloseProject();
  OpenProjectName.clear();
  ProjectOpened = 0;

  hook_.Push(answer({"不对"}, true));
  EXPECT_FALSE(NewProjectForm()->OpenProjectFile(ProjectFile("保密")));
  EXPECT_TRUE(OpenProjectName.isEmpty());
  EXPECT_EQ(ProjectOpened, 0);
  EXPECT_FALSE(Db().Connected());
  EXPECT_TRUE(CacheFolders().isEmpty()) << CacheFolders().join(',').toStdString();

  // Without a password window nothing asks and nothing opens.
  SetProjectPasswordDialog({});
  const size_t asked = hook_.Requests().size();
  EXPECT_FALSE(NewProjectForm()->OpenProjectFile(ProjectFile("保密")));
  EXPECT_EQ(hook_.Requests().size(), asked);
  EXPECT_FALSE(Db().Connected());
}

TEST_F(NewProjectFormTest, RecordsAreDeletedButProjectFilesStay) {
  MakeProjectFile("留", "留方");
  MakeProjectFile("删", "删方");
  ASSERT_EQ(WriteProjectRecords({{"留", ExtSavePathDef, "2020-01-01 08:00:00", "2020-01-03 08:00:00", ""},
                                 {"删", ExtSavePathDef, "2020-01-01 08:00:00", "2020-01-02 08:00:00", ""},
                                 {"缺一", ExtSavePathDef, "2020-01-01 08:00:00", "2020-01-01 08:00:00", ""},
                                 {"缺二", "/nowhere/", "2020-01-01 08:00:00", "2019-01-01 08:00:00", ""}},
                                "test"),
            0);
  ASSERT_TRUE(NewProjectForm()->OpenProjectFile(ProjectFile("留")));
  TfmNewProject& f = *NewProjectForm();
  f.InitRecord();

  f.tbRecord->Locate("gcName", "留");
  f.DeleteRecord();
  EXPECT_TRUE(Shown("当前工程已被打开，请关闭后再删除！", 4));
  EXPECT_EQ(ColumnTexts(f, "gcName").size(), 4);

  hook_.Push(DialogAnswer::Drive([](QDialog& d) {
    d.done(6);  // 确定
    return 6;
  }));
  f.tbRecord->Locate("gcName", "删");
  f.DeleteRecord();
  EXPECT_EQ(ColumnTexts(f, "gcName"), QStringList({"留", "缺一", "缺二"}));
  EXPECT_EQ(f.FocusedValue("gcName"), "缺一") << "the row at the former position";
  EXPECT_TRUE(QFileInfo(ProjectFile("删")).isFile());

  f.DeleteMissingProjects();
  EXPECT_EQ(ColumnTexts(f, "gcName"), QStringList({"留"}));
  const QList<TProjectRecord> records = ReadProjectRecords("test");
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].Name, "留");
}

// "打开文件地址" gives the desktop's opener the folder as one argument, a file address, so that no
// folder name is read as an option or run through a shell.
TEST_F(NewProjectFormTest, TheFolderIsOpenedThroughTheDesktopsHandler) {
  const QString folder = NormalizeFolder(ExtSavePathDef + "-x $(touch pwned) 目录");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString script = AppDir + "opener.sh";
  const QString argsFile = AppDir + "args.txt";
  WriteBytes(script, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile + "'\n").toUtf8());
  QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString before = sys::DesktopOpener();
  sys::SetDesktopOpener(script);
  WriteBytes(folder + "项目.JSF", "x");
  ASSERT_EQ(WriteProjectRecords({{"项目", folder, "2020-01-01 08:00:00", "2020-01-01 08:00:00", ""}}, "test"), 0);
  TfmNewProject& f = *NewProjectForm();
  f.InitRecord();
  EXPECT_TRUE(f.OpenRecordFolder());
  sys::SetDesktopOpener(before);
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(argsFile).size() > 0; }));
  const QStringList args = QString::fromUtf8(FileBytes(argsFile)).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(args.size(), 1);
  EXPECT_TRUE(args[0].startsWith("file:///")) << args[0].toStdString();
  EXPECT_EQ(QFileInfo(QUrl(args[0]).toLocalFile()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
  EXPECT_FALSE(QFileInfo::exists(AppDir + "pwned"));
  EXPECT_FALSE(QFileInfo::exists(folder + "pwned"));
}

// How the dialog looks with its Chinese texts: nothing cut, the tab order, the default button.
TEST_F(NewProjectFormTest, TheDialogShowsItsTextsWholeInTabOrder) {
  MakeProjectFile("样例工程", "样例");
  ASSERT_EQ(WriteProjectRecords({{"样例工程", ExtSavePathDef, "2020-01-01 08:00:00", "2020-03-01 08:00:00", ""},
                                 {"已移走的工程", ExtSavePathDef, "2020-01-01 08:00:00", "2020-02-01 08:00:00", ""}},
                                "test"),
            0);
  struct {
    QStringList cutNew, cutList;
    QList<QWidget*> chain;
    bool sureDefault = false, listScrolls = true;
    QSize size;
  } seen;
  hook_.Push(DriveForm([&](TfmNewProject& f) {
    seen.size = f.size();
    seen.sureDefault = f.btnSure->isDefault();
    f.EdtNum->setText("一号楼土建工程");
    seen.cutNew = layoutcheck::CutTexts(f);
    layoutcheck::SaveShot(f, "new-project");
    seen.chain = layoutcheck::TabChain(f, f.EdtNum, 5);
    f.pcMain->SetActivePageIndex(1);
    seen.listScrolls = f.GridRecord->MainView()->horizontalScrollBar()->isVisible();
    seen.cutList = layoutcheck::CutTexts(f);
    layoutcheck::SaveShot(f, "open-project");
  }));
  ShowNewProject(2);
  EXPECT_EQ(seen.size, QSize(781, 449));
  EXPECT_TRUE(seen.sureDefault);
  EXPECT_TRUE(seen.cutNew.isEmpty()) << seen.cutNew.join(", ").toStdString();
  EXPECT_TRUE(seen.cutList.isEmpty()) << seen.cutList.join(", ").toStdString();
  EXPECT_FALSE(seen.listScrolls) << "the five columns fit the list";
  TfmNewProject& f = *NewProjectForm();
  EXPECT_EQ(seen.chain, (QList<QWidget*>{f.EdtNum, f.EdtAddress, f.EdtAddress->Button(), f.btnSure, f.btnCancel}));
}

}  // namespace
