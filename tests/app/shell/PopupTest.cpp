// The file popup: its commands, the list of recent projects and opening one of them.
#include "app/shell/uNewProjectForm.h"
#include "app/shell/ufmPopupOption.h"
#include "app/tools/uRecentProjects.h"

#include "MainWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using mainwindow::MainWindowTest;

// Drives the popup through the fixture's main window. A test that needs recent projects writes the
// list first, then builds the window with Main and shows the popup with TogglePopupPanel, which
// flips it: the next call hides it unless a command has already closed it. The fixture records
// what the window asks of the project dialog, the messages shown and the exit codes, and the tests
// check those records.
class PopupTest : public MainWindowTest {
 protected:
  // Replaces the whole list with the given JSON behind a UTF-8 byte order mark. The Data folder is
  // made first because QFile::open creates no folders. A failed ASSERT leaves this helper alone,
  // not the calling test.
  void WriteList(const QByteArray& json) {
    QDir().mkpath(AppDir + "Data");
    QFile file(ProjectRecordFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + json);
  }
  // Texts from top to bottom, so comparing the result checks the order as well as the names.
  static QStringList Captions(TfmPopup& popup) {
    QStringList captions;
    for (int i = 0; i < popup.Options().Count(); ++i) captions << popup.Options().Label(i)->text();
    return captions;
  }
  // QLabel has no click(), so a press and a release are sent to it directly. sendEvent returns
  // after the label has handled the event, so whatever the click starts is done when this returns.
  // The release carries NoButton as its held buttons because the left one is already up.
  static void Click(QLabel* label) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
  }
};

// The expected order follows BDate, the time of last use: 乙 in March, 甲 in February, 丙 in January.
// Newest ADate first would give 丙, 乙, 甲 instead, so the check tells the two dates apart.
TEST_F(PopupTest, ListsTheRecentProjectsNewestUseFirst) {
  MakeProjectFile("甲");
  MakeProjectFile("丙");
  // Goes into the JSON below unescaped, so it must hold no quote or backslash.
  const QByteArray folder = NormalizeFolder(ExtSavePathDef).toUtf8();
  WriteList(R"({"Ver":"1.02","gcList":[)"
            R"({"gcName":"甲","gcPath":")" + folder + R"(","ADate":"2024-01-01 08:00:00","BDate":"2024-02-01 08:00:00","Remarks":""},)"
            R"({"gcName":"乙","gcPath":")" + folder + R"(","ADate":"2024-01-02 08:00:00","BDate":"2024-03-01 08:00:00","Remarks":""},)"
            R"({"gcName":"丙","gcPath":")" + folder + R"(","ADate":"2024-01-03 08:00:00","BDate":"2024-01-15 08:00:00","Remarks":""}]})");
  TfmNewMain& main = Main({"-"});
  main.TogglePopupPanel();
  TfmPopup* popup = GetPopupForm();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(Captions(*popup), QStringList({"乙.JSF", "甲.JSF", "丙.JSF"}));
  EXPECT_FALSE(popup->Options().Label(0)->isEnabled()) << "乙 has no project file";
  EXPECT_TRUE(popup->Options().Label(1)->isEnabled());
  // The first line is the full path of the project file, followed by ADate as the creation time
  // and BDate as the time of use.
  EXPECT_EQ(popup->Options().Label(1)->toolTip(),
            folder + "甲.JSF\n创建时间:2024-01-01 08:00:00\n使用时间:2024-02-01 08:00:00");
  // The third label's top is pinned at 50, which fits rows 25 high counted from 0.
  EXPECT_EQ(popup->Options().Label(2)->y(), 50);
  // No project: the project-bound commands are off.
  for (QWidget* command : {popup->plSave, popup->plSaveAs, popup->plGCQY, popup->plPassword})
    EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
  EXPECT_TRUE(popup->plNew->isEnabled());

  // A missing project cannot be opened; a listed one opens at once through the dialog.
  Click(popup->Options().Label(0));
  EXPECT_TRUE(dialog.requests.empty());
  Click(popup->Options().Label(1));
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].kind, TNewOpenProjectRequest::OpenListed);
  EXPECT_EQ(dialog.requests[0].argument, folder + "甲.JSF");
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(main.ProjectShown());
  EXPECT_EQ(main.windowTitle(), "澄衡一号--【甲】工程 -");

  // With the project shown the commands are on; showing again rebuilds the list.
  main.TogglePopupPanel();
  // Still three: appending to the earlier labels would give six.
  EXPECT_EQ(popup->Options().Count(), 3);
  for (QWidget* command : {popup->plSave, popup->plSaveAs, popup->plGCQY, popup->plPassword})
    EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
  main.TogglePopupPanel();
  EXPECT_FALSE(popup->isVisible());
}

// Two listed projects of one name in two folders: each label opens its own, through the dialog's
// list as the program's dialog opens it.
TEST_F(PopupTest, ARecentProjectOpensItsOwnFileWhenAnotherHasItsName) {
  const QString first = NormalizeFolder(ExtSavePathDef);
  const QString second = first + "另一处/";
  ASSERT_TRUE(QDir().mkpath(second));
  MakeProjectFile("同名");
  // Points at the second folder for one MakeProjectFile call, so that the two files of one name do
  // not overwrite each other, and is put back before the window is built.
  ExtSavePathDef = second;
  MakeProjectFile("同名");
  ExtSavePathDef = first;
  WriteList(R"({"Ver":"1.02","gcList":[)"
            R"({"gcName":"同名","gcPath":")" + first.toUtf8() + R"(","ADate":"","BDate":"2024-03-01 08:00:00","Remarks":""},)"
            R"({"gcName":"同名","gcPath":")" + second.toUtf8() + R"(","ADate":"","BDate":"2024-02-01 08:00:00","Remarks":""}]})");
  // Takes the place of the recording dialog and lets the real form open the project. A request of
  // another kind counts as not opened.
  services.NewOpenProjectDialog = [](const TNewOpenProjectRequest& request) {
    return request.kind == TNewOpenProjectRequest::OpenListed && NewProjectForm()->OpenSelected(request.argument);
  };
  SetMainWindowServices(services);
  TfmNewMain& main = Main({"-"});
  main.TogglePopupPanel();
  TfmPopup* popup = GetPopupForm();
  ASSERT_EQ(popup->Options().Count(), 2);
  // Label 1 is the project in the second folder, as its BDate is the older one. The section call
  // cuts the tooltip down to its first line, the path.
  EXPECT_EQ(popup->Options().Label(1)->toolTip().section('\n', 0, 0), second + "同名.JSF");
  Click(popup->Options().Label(1));
  ASSERT_TRUE(main.ProjectShown()) << shown.join('|').toStdString();
  EXPECT_EQ(OpenProjectName, "同名");
  EXPECT_EQ(NormalizeFolder(OpenProjectFileDir), second) << "the label's own project, not the newer one of its name";
}

TEST_F(PopupTest, AProjectTheDialogCannotOpenLeavesTheWindowAsItWas) {
  const QByteArray folder = NormalizeFolder(ExtSavePathDef).toUtf8();
  MakeProjectFile("甲");
  WriteList(R"({"Ver":"1.02","gcList":[{"gcName":"甲","gcPath":")" + folder + R"(","ADate":"","BDate":"","Remarks":""}]})");
  // Answers every request with a refusal, whatever was asked for.
  services.NewOpenProjectDialog = [](const TNewOpenProjectRequest&) { return false; };
  SetMainWindowServices(services);
  TfmNewMain& main = Main({"-"});
  main.TogglePopupPanel();
  Click(GetPopupForm()->Options().Label(0));
  EXPECT_FALSE(main.ProjectShown()) << "the answer came back at once, nothing waited";
  EXPECT_FALSE(GetPopupForm()->isVisible());
}

TEST_F(PopupTest, AListThatCannotBeReadIsReported) {
  WriteList("{ not json");
  TfmNewMain& main = Main({"-"});
  main.TogglePopupPanel();
  EXPECT_EQ(GetPopupForm()->Options().Count(), 0);
  // Must be an ASSERT, since the next line reads the first message.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("TfmPopupOption.InitRecord\n"));
  EXPECT_EQ(kinds, QList<int>{1});
  main.TogglePopupPanel();
}

TEST_F(PopupTest, CommandsRunTheMainWindowsCommands) {
  TfmNewMain& main = Main({"-"});
  // Set before the click, because click() runs the whole command before it returns.
  dialog.newName = "新";
  main.TogglePopupPanel();
  static_cast<QToolButton*>(GetPopupForm()->plNew)->click();
  EXPECT_FALSE(GetPopupForm()->isVisible());
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].kind, TNewOpenProjectRequest::New);
  EXPECT_TRUE(main.ProjectShown());

  answers = {2};  // do not save the new project
  main.TogglePopupPanel();
  static_cast<QToolButton*>(GetPopupForm()->plClose)->click();
  EXPECT_FALSE(main.ProjectShown());
  // Closing the project does not end the program; an exit code appears only after the exit command
  // below.
  EXPECT_TRUE(exitCodes.empty());

  main.TogglePopupPanel();
  static_cast<QToolButton*>(GetPopupForm()->plExit)->click();
  EXPECT_EQ(exitCodes, std::vector<int>{0});
}

}  // namespace
