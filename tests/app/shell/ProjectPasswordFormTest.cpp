// The project password dialog in its three modes: what it stores, what it refuses, how it looks.
#include "app/shell/uProjectPasswordForm.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uTextTools.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"

#include "LayoutCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

// Uses the program's own digest routine, so a stored password can be compared without spelling out
// hex text in the tests.
QString Digest(const QString& text) {
  QString hex;
  MD5HexOfText(text, hex);
  return hex;
}

// One press of "确定" after filling the edits the mode shows.
struct Entry {
  QString oldText, newText, confirmText;
};

// Filled while the dialog is up and read after it has closed. The widget pointers in the two
// chains serve for comparison and are not followed.
struct Seen {
  QString title, closeCaption;
  int height = 0;
  bool oldShown = false, newShown = false, confirmShown = false;
  // Holds one entry per press of the OK button: true, false means the first press was refused and
  // the second closed the dialog.
  QList<bool> upAfterPress;
  QStringList cut;
  QList<QWidget*> chain;
  QList<QWidget*> expectedChain;
  bool okDefault = false;
};

// Builds an answer that runs later, when the dialog opens. The entries are copied into it but seen
// is held by reference, so it must outlive the call that shows the dialog. Pass closeAtEnd when
// the last entry is refused, since otherwise nothing here closes the dialog.
DialogAnswer Enter(QList<Entry> entries, Seen& seen, bool closeAtEnd = false, const QString& shot = QString()) {
  return DialogAnswer::Drive([entries, &seen, closeAtEnd, shot](QDialog& d) {
    // The cast is to a reference, so a dialog of another class throws instead of being read as
    // this one.
    auto& form = dynamic_cast<TfmProjectPassword&>(d);
    seen.title = form.windowTitle();
    seen.closeCaption = form.btnClose->text();
    seen.height = form.height();
    seen.oldShown = form.edtOld->isVisible();
    seen.newShown = form.edtNew->isVisible();
    seen.confirmShown = form.edtConfirm->isVisible();
    seen.okDefault = form.btnOK->isDefault();
    // The expected Tab order is taken from what the mode shows. When asking for a password that is
    // the old edit, OK, Close and the old edit again: four entries for three widgets.
    for (QWidget* w : {static_cast<QWidget*>(form.edtOld), static_cast<QWidget*>(form.edtNew),
                       static_cast<QWidget*>(form.edtConfirm), static_cast<QWidget*>(form.btnOK),
                       static_cast<QWidget*>(form.btnClose)})
      if (w->isVisible()) seen.expectedChain << w;
    seen.expectedChain << seen.expectedChain.first();  // and round again
    seen.chain = layoutcheck::TabChain(form, seen.expectedChain.first(), seen.expectedChain.size());
    seen.cut = layoutcheck::CutTexts(form);
    if (!shot.isEmpty()) layoutcheck::SaveShot(form, shot);
    for (const Entry& e : entries) {
      // All three edits are filled, even those the mode hides; the tests pass empty text for the
      // hidden ones.
      form.edtOld->setText(e.oldText);
      form.edtNew->setText(e.newText);
      form.edtConfirm->setText(e.confirmText);
      form.btnOK->click();
      seen.upAfterPress << form.isVisible();
      // An accepted entry closes the dialog, so later entries are not typed into a hidden form.
      if (!form.isVisible()) break;
    }
    if (closeAtEnd && form.isVisible()) form.btnClose->click();
    return form.result();
  });
}

// Runs the real password window with a freshly created project. Whatever dialog function was
// installed before is kept and put back in TearDown.
class ProjectPasswordFormTest : public projectfiles_test::ProjectFiles {
 protected:
  void SetUp() override {
    ProjectFiles::SetUp();
    ASSERT_TRUE(CreateProject("密码"));
    previous_ = SetProjectPasswordDialog(&ShowProjectPasswordWindow);
  }
  void TearDown() override {
    SetProjectPasswordDialog(previous_);
    ProjectFiles::TearDown();
  }
  // Takes the answers pushed by a test and hands them to the dialogs as they open; it also keeps
  // the requests made.
  DialogHook hook_;
  TProjectPasswordDialog previous_;
};

TEST_F(ProjectPasswordFormTest, ANewPasswordIsStoredOnlyWhenBothEntriesAgree) {
  Seen seen;
  // The first pair differs and leaves the dialog up. The second differs in its blanks alone, and
  // trimming makes both entries equal, so it is stored and the dialog closes.
  hook_.Push(Enter({{"", "甲乙丙", "甲乙"}, {"", "  甲乙丙 ", "甲乙丙"}}, seen, false, "password-set"));
  EXPECT_EQ(ShowProjectPassword(1), 1);
  EXPECT_EQ(seen.title, "设置工程项目文件密码");
  EXPECT_EQ(seen.closeCaption, "关闭");
  EXPECT_EQ(seen.height, 170);
  EXPECT_FALSE(seen.oldShown);
  EXPECT_TRUE(seen.newShown && seen.confirmShown);
  EXPECT_EQ(seen.upAfterPress, QList<bool>({true, false}));
  EXPECT_TRUE(Shown("新密码两次输入不一致！", 4));
  EXPECT_EQ(GetWpcProPwd(), Digest("甲乙丙")) << "the digest of the trimmed text, never the text";
  EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(", ").toStdString();
  EXPECT_EQ(seen.chain, seen.expectedChain);
  EXPECT_TRUE(seen.okDefault);
}

TEST_F(ProjectPasswordFormTest, ChangingNeedsTheOldPasswordAndAnEmptyNewOneRemovesIt) {
  // A stored password turns mode 1 into a change: the same call that showed two edits in the test
  // before now shows the old password as well, and the window is 182 high instead of 170.
  ASSERT_TRUE(SetWpcProPwd(Digest("旧的")));
  Seen seen;
  hook_.Push(Enter({{"不对", "新的", "新的"}}, seen, true, "password-change"));
  // The result is 0 because the dialog ended with the close button after the refused entry; the
  // stored digest is unchanged.
  EXPECT_EQ(ShowProjectPassword(1), 0);
  EXPECT_EQ(seen.height, 182);
  EXPECT_TRUE(seen.oldShown && seen.newShown && seen.confirmShown);
  EXPECT_TRUE(Shown("密码错误，请重新输入！", 4));
  EXPECT_EQ(GetWpcProPwd(), Digest("旧的"));
  EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(", ").toStdString();
  EXPECT_EQ(seen.chain, seen.expectedChain);

  Seen removing;
  // The blank before the old password is trimmed before it is compared. Two empty new entries
  // agree, which clears the stored password instead of storing the digest of an empty text.
  hook_.Push(Enter({{" 旧的", "", ""}}, removing));
  EXPECT_EQ(ShowProjectPassword(2), 1);
  EXPECT_EQ(GetWpcProPwd(), "");
  EXPECT_EQ(ProjectPasswordDialogMode(1), 1) << "no password: the next change sets a new one";
}

TEST_F(ProjectPasswordFormTest, AskingAtOpeningShowsOnlyThePasswordAndTakesItWithBlanks) {
  ASSERT_TRUE(SetWpcProPwd(Digest("开门")));
  Seen seen;
  // The digest was stored without blanks, so this entry passes only if the blanks on both sides
  // are trimmed.
  hook_.Push(Enter({{"  开门  ", "", ""}}, seen, false, "password-ask"));
  EXPECT_EQ(ShowProjectPassword(3), 1);
  EXPECT_EQ(seen.title, "密码验证");
  EXPECT_EQ(seen.closeCaption, "取消");
  EXPECT_EQ(seen.height, 150);
  EXPECT_TRUE(seen.oldShown);
  EXPECT_FALSE(seen.newShown || seen.confirmShown);
  EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(", ").toStdString();
  EXPECT_EQ(seen.chain, seen.expectedChain);

  Seen wrong;
  // A wrong password leaves the window up for another try, and closing it gives 0, so a caller can
  // tell it from the 1 of a right one.
  hook_.Push(Enter({{"关门", "", ""}}, wrong, true));
  EXPECT_EQ(ShowProjectPassword(3), 0);
  EXPECT_EQ(wrong.upAfterPress, QList<bool>({true}));
}

// A mode the dialog does not know confirms nothing: it is not shown at all.
TEST_F(ProjectPasswordFormTest, AnUnknownModeConfirmsNothing) {
  // No answer was pushed for a dialog, and the empty request list shows that none was asked for.
  EXPECT_EQ(ShowProjectPassword(9), 0);
  EXPECT_EQ(ShowProjectPasswordWindow(0), 0);
  EXPECT_TRUE(hook_.Requests().empty());
}

// The password edits are masked, hold 30 characters and give nothing to the clipboard.
TEST_F(ProjectPasswordFormTest, PasswordsCannotBeCopiedOut) {
  TfmProjectPassword form;
  form.SetMode(2);
  // A known text goes onto the clipboard first; finding it unchanged at the end shows that neither
  // copy nor cut wrote anything.
  QApplication::clipboard()->setText("剪贴板原有");
  for (QLineEdit* edit : {form.edtOld, form.edtNew, form.edtConfirm}) {
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->maxLength(), 30);
    edit->setText("秘密");
    // Copy and cut act on a selection, so without this line the check would pass for an edit that
    // does allow copying.
    edit->selectAll();
    edit->copy();
    edit->cut();
  }
  EXPECT_EQ(QApplication::clipboard()->text(), "剪贴板原有");
}

}  // namespace
