// New, open, save, save as, close and the recent templates.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "designer/NewTableForm.h"
#include "designer/RecentFiles.h"
#include "report/engine/ReportControl.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;
using widgets::DialogKind;
using C = TDesignerCommand;

// Runs the designer's file commands on a window and on files in the test folder, and checks the
// file name, title, enabled commands, recent menu and list file they leave behind. Dialogs are
// answered from a queue: a test pushes its answers in the order the dialogs will open and then
// calls the command that uses them up. Messages() hands over the message texts since its last
// call, so a check covers the latest step, while hook.Requests() goes on growing through a test.
// The last test works on the recent list without a window.
DialogAnswer AcceptNewTable() {
  return DialogAnswer::Drive([](QDialog& dialog) {
    // Nothing is filled in first, so the dialog's own defaults make the template.
    static_cast<TNewTableFrm&>(dialog).OkClicked();
    return int(QDialog::Accepted);
  });
}

class FileCommands : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    window->show();
  }
  // A new template saved under the name.
  void NewAndSave(const QString& name) {
    // Both answers are queued before their command, because the dialogs run inside NewClick and
    // SaveClick. A failed ASSERT here leaves the helper but not the test that called it.
    hook.Push(AcceptNewTable());
    window->NewClick();
    ASSERT_TRUE(window->HasTemplate());
    hook.Push(DialogAnswer::Files({Path(name)}));
    ASSERT_TRUE(window->SaveClick());
  }
  // Reads the list from disk at each call, so it can differ from the menu, which shows the list in
  // memory. Empty parts are skipped, so a final line break does not count as an entry.
  QStringList RofLines() const {
    return QString::fromUtf8(designertest::ReadAll(Path(QStringLiteral("ROpen.Rof")))).split('\n', Qt::SkipEmptyParts);
  }
  // The path is joined on after arg(), so a percent sign in it is not taken for a placeholder. An
  // ampersand would be doubled in the real menu, so names passed here must not hold one.
  QString Caption(int n, const QString& name) const { return QStringLiteral("&%1 ").arg(n) + Path(name); }
};

TEST_F(FileCommands, TheEleventhSavedTemplatePushesTheOldestOut) {
  for (int i = 0; i < 11; ++i) {
    NewAndSave(QStringLiteral("表%1.rpt").arg(i));
    // The open template is left out of the menu, so it has to be closed before the captions are
    // counted.
    window->CloseClick();
    ASSERT_FALSE(window->HasTemplate());
  }
  const QStringList captions = RecentCaptions();
  ASSERT_EQ(captions.size(), 10);
  // Newest first: of 表0 to 表10 the last saved has number 0, 表1 has number 9, and 表0 has fallen off
  // the ten places in the menu and in the file.
  EXPECT_EQ(captions.first(), Caption(0, QStringLiteral("表10.rpt")));
  EXPECT_EQ(captions.last(), Caption(9, QStringLiteral("表1.rpt")));
  EXPECT_EQ(RofLines().size(), 10);
  EXPECT_FALSE(RofLines().contains(Path(QStringLiteral("表0.rpt"))));

  // Saved again, a listed template moves to the top and is listed once.
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->OpenRecentFile(captions[4]);
  // Caption 4 is the fifth newest, 10 - 4 = 6.
  ASSERT_EQ(window->szFileName, Path(QStringLiteral("表6.rpt")));
  window->RepCtl->SetCellValue(QString());
  // No file answer is queued, since an opened template already has its name.
  ASSERT_TRUE(window->SaveClick());
  window->CloseClick();
  EXPECT_EQ(RecentCaptions().first(), Caption(0, QStringLiteral("表6.rpt")));
  EXPECT_EQ(RecentCaptions().size(), 10);
  EXPECT_EQ(RofLines().count(Path(QStringLiteral("表6.rpt"))), 1);
}

TEST_F(FileCommands, AnOpenedTemplateIsLeftOutOfTheMenuUntilItIsClosed) {
  const QString a = designertest::WriteTemplate(Path(QStringLiteral("甲.rpt")));
  const QString b = designertest::WriteTemplate(Path(QStringLiteral("乙.rpt")));
  window->AddRecentFile(a, false);
  window->AddRecentFile(b, true);
  // Before this the list runs b, a, the later addition on top.
  hook.Push(DialogAnswer::Files({a}));
  window->OpenClick();
  EXPECT_EQ(hook.Requests().back().filter, QStringLiteral("报表文件 (*.rpt)"));
  // The version in brackets belongs to a template read from a file; one just created or saved
  // under another name has a title without it.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器 - 甲.rpt(报表版本[8])"));
  EXPECT_EQ(RecentCaptions(), QStringList{QStringLiteral("&0 ") + b});
  window->CloseClick();
  // Opened and closed again, a has moved ahead of b although it was added first.
  EXPECT_EQ(RecentCaptions(), (QStringList{QStringLiteral("&0 ") + a, QStringLiteral("&1 ") + b}));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器"));
}

TEST_F(FileCommands, AnUnknownVersionIsRefusedOnlyByTheOpenDialog) {
  const QString nine = designertest::WriteTemplateWithVersion(Path(QStringLiteral("九.rpt")), 9);
  // The file dialog takes the first answer and the refusal's message box the second.
  hook.Push(DialogAnswer::Files({nine}));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->OpenClick();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("报表格式不正确，请与开发商联系！")});
  EXPECT_FALSE(window->HasTemplate());
  ASSERT_NE(window->RepCtl, nullptr) << "the empty control stays";
  // An empty control is not a template, so whatever needs one stays disabled.
  EXPECT_FALSE(window->Action(C::Close)->isEnabled());
  EXPECT_FALSE(window->Action(C::AddLine)->isEnabled());
  EXPECT_FALSE(window->ZoomBox->isEnabled());

  // The recent list and the command line give it to the current reader, which has its own word.
  window->AddRecentFile(nine, true);
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->OpenRecentFile(RecentCaptions().first());
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("不能识别的文件，操作终止！")});
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->OpenTemplateFile(nine);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("不能识别的文件，操作终止！")});
  EXPECT_FALSE(window->HasTemplate());
}

TEST_F(FileCommands, ANewTemplateProposesTheDefaultNameAndIsSavedSilentlyAfterwards) {
  hook.Push(AcceptNewTable());
  window->NewClick();
  // A new template can be saved without any edit, as it is in no file yet.
  EXPECT_TRUE(window->Action(C::Save)->isEnabled());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器"));
  hook.Push(DialogAnswer::Files({Path(QStringLiteral("新表"))}));
  ASSERT_TRUE(window->SaveClick());
  const widgets::DialogRequest& save = hook.Requests().back();
  // This kind of save dialog leaves the overwrite question to the program, which asks it in a
  // message box of its own.
  EXPECT_EQ(save.kind, DialogKind::SaveFileOwnQuestion);
  EXPECT_EQ(save.value, Path(QStringLiteral("缺省.rpt")));
  EXPECT_EQ(save.filter, QStringLiteral("报表文件 (*.rpt)"));
  EXPECT_EQ(window->szFileName, Path(QStringLiteral("新表.rpt"))) << "the extension is added";
  EXPECT_TRUE(QFileInfo::exists(window->szFileName));
  EXPECT_FALSE(window->Action(C::Save)->isEnabled());

  // Remembered so that the second save can be shown to open no dialog at all.
  const size_t asked = hook.Requests().size();
  window->RepCtl->FLineList[0]->FCells[0]->SetCellText(QStringLiteral("改"));
  // The text was set on the cell itself, so the control is told of the change separately.
  window->RepCtl->ChangeModified(true);
  ASSERT_TRUE(window->SaveClick());
  EXPECT_EQ(hook.Requests().size(), asked) << "no dialog and no overwrite question";
}

TEST_F(FileCommands, SaveAsAsksBeforeItReplacesAFileAndNoKeepsTheOldName) {
  const QString own = designertest::WriteTemplate(Path(QStringLiteral("本.rpt")));
  const QString other = designertest::WriteTemplate(Path(QStringLiteral("别.rpt")));
  // Taken before the command, to prove that a refused overwrite leaves the other file as it was,
  // byte for byte.
  const QByteArray otherBytes = designertest::ReadAll(other);
  hook.Push(DialogAnswer::Files({own}));
  window->OpenClick();
  window->RepCtl->ChangeModified(true);

  hook.Push(DialogAnswer::Files({other}));
  hook.Push(DialogAnswer::Result(QMessageBox::No));
  window->SaveAsClick();
  const QStringList asked = Messages();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("已存在")));
  // After No the name, the title with its version, the other file and the recent list are all as
  // before. The list is still empty here, so opening own has not entered it.
  EXPECT_EQ(window->szFileName, own);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器 - 本.rpt(报表版本[8])"));
  EXPECT_EQ(designertest::ReadAll(other), otherBytes);
  EXPECT_TRUE(window->ReOpenFiles.IsEmpty());

  ASSERT_TRUE(window->SaveClick());
  // The overwrite question was already taken by the earlier Messages() call, so an empty result
  // speaks for this save alone.
  EXPECT_TRUE(Messages().isEmpty()) << "saving onto its own file asks nothing";

  window->RepCtl->ChangeModified(true);
  hook.Push(DialogAnswer::Files({other}));
  hook.Push(DialogAnswer::Result(QMessageBox::Yes));
  window->SaveAsClick();
  EXPECT_EQ(window->szFileName, other);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器 - 别.rpt"));
  EXPECT_EQ(window->ReOpenFiles.Paths().first(), other);
}

TEST_F(FileCommands, ClosingTheWindowKeepsItUnlessTheEditsAreSavedOrDropped) {
  hook.Push(AcceptNewTable());
  window->NewClick();
  // Three attempts follow: Cancel keeps the window, Yes leads to a save dialog that is cancelled,
  // and No drops the edits. QWidget::close() returns false when the window refuses to close.
  hook.Push(DialogAnswer::Result(QMessageBox::Cancel));
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->HasTemplate());
  EXPECT_EQ(hook.Requests().back().icon, QMessageBox::Warning);

  hook.Push(DialogAnswer::Result(QMessageBox::Yes));
  hook.Push(DialogAnswer::Cancel());  // the save dialog
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->HasTemplate()) << "nothing saved, nothing closed";

  hook.Push(DialogAnswer::Result(QMessageBox::No));
  EXPECT_TRUE(window->close());
}

TEST_F(FileCommands, ClosingATemplateForANewOneEndsTheCommandWhenItsSaveIsCancelled) {
  hook.Push(AcceptNewTable());
  window->NewClick();
  hook.Push(DialogAnswer::Result(QMessageBox::Yes));
  hook.Push(DialogAnswer::Cancel());
  // Two answers are queued, for the question and for the save dialog. Cancelling the save must end
  // the command, as there is no answer for an open dialog.
  window->OpenClick();
  EXPECT_TRUE(window->HasTemplate());
  EXPECT_TRUE(Messages().size() == 1) << "no error, no open dialog";
  EXPECT_NE(hook.Requests().back().kind, DialogKind::OpenFile);
}

TEST_F(FileCommands, ADeletedRecentFileLeavesTheMenuAtOnceAndTheFileAtTheNextSave) {
  const QString gone = designertest::WriteTemplate(Path(QStringLiteral("删.rpt")));
  const QString kept = designertest::WriteTemplate(Path(QStringLiteral("留.rpt")));
  window->AddRecentFile(kept, false);
  window->AddRecentFile(gone, true);
  // Deleted after it was listed, so the entry points to nothing when it is chosen.
  ASSERT_TRUE(QFile::remove(gone));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->OpenRecentFile(RecentCaptions().first());
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("你要打开的文件不存在！")});
  EXPECT_EQ(RecentCaptions(), QStringList{QStringLiteral("&0 ") + kept});
  // The entry is gone from memory but the list file has not been rewritten; the save below writes
  // it without the entry.
  EXPECT_TRUE(RofLines().contains(gone));
  EXPECT_FALSE(window->HasTemplate());
  NewAndSave(QStringLiteral("后.rpt"));
  EXPECT_FALSE(RofLines().contains(gone));
}

TEST(RecentFiles, AMissingOrUnreadableListIsEmpty) {
  QTemporaryDir dir;
  TRecentFiles list;
  list.Load(dir.filePath(QStringLiteral("ROpen.Rof")));
  EXPECT_TRUE(list.IsEmpty());
  list.Load(dir.path());  // a folder
  EXPECT_TRUE(list.IsEmpty());
  // Loading the file's path again after the folder makes Add write there, which the second list
  // then reads back.
  list.Load(dir.filePath(QStringLiteral("ROpen.Rof")));
  // Twelve additions, 0 to 11, leave the ten newest, 11 down to 2. The files themselves are not
  // created.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(list.Add(QStringLiteral("/报表/%1 & 表.rpt").arg(i)).Ok());
  TRecentFiles again;
  again.Load(dir.filePath(QStringLiteral("ROpen.Rof")));
  EXPECT_EQ(again.Paths(), list.Paths());
  EXPECT_EQ(again.Paths().size(), 10);
  // Paths()[1] is number 10, the template taken as open. Without it the menu runs 11, 9, 8 and so
  // on, so item 1 is number 9.
  const QList<TRecentItem> items = RecentMenuItems(again.Paths(), again.Paths()[1], false);
  ASSERT_EQ(items.size(), 9);
  EXPECT_EQ(items[1].caption, QStringLiteral("&1 /报表/9 && 表.rpt")) << "numbers count the items shown";
  // The way back from caption to path drops the number and turns the doubled ampersand, needed to
  // show a plain one in a menu, into a single one.
  EXPECT_EQ(RecentItemPath(items[1].caption), QStringLiteral("/报表/9 & 表.rpt"));
}

}  // namespace
