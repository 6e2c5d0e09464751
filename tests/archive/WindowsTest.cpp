// The engine's windows in a widgets application, answered through the dialog hooks: the overwrite
// prompt, the question before replacing an archive, the plain messages, the compact modal run and
// the layouts with their Chinese texts whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "ArchiveTestUtil.h"
#include "archive/qvnewupdate.h"
#include "archive/uDlg.h"
#include "archive/uMain.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Gauge.h"
#include "tests/app/shell/LayoutCheck.h"

namespace archivetest {
namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

// Answers the overwrite prompt with a button, ticking "不再提示" first when asked to.
DialogAnswer Prompt(int button, bool stopAsking = false, QStringList* texts = nullptr) {
  // The lambda captures by value because it runs only after Prompt has returned and its parameters
  // are gone. The list behind texts is reached through a copied pointer, so it must outlive the
  // engine call that shows the prompts.
  return DialogAnswer::Drive([=](QDialog& dialog) {
    // A cast to a reference throws when the dialog is some other window, so an answer meant for
    // the overwrite prompt cannot quietly be spent elsewhere.
    auto& prompt = dynamic_cast<archive::TDlg&>(dialog);
    if (texts) *texts << prompt.Label2->text();
    // The box is set before the click, so its state is already there when the button's handler
    // runs.
    prompt.CheckBox1->setChecked(stopAsking);
    QPushButton* buttons[] = {prompt.BitBtn1, prompt.BitBtn2, prompt.BitBtn3};
    buttons[button]->click();
    return prompt.result();
  });
}
// These are indexes into the button array in Prompt, so their order must follow BitBtn1, BitBtn2,
// BitBtn3.
constexpr int kYes = 0, kNo = 1, kCancel = 2;

TEST(OverwritePrompt, EachAnswerDoesWhatItSays) {
  struct Case {
    const char* what;
    // A list shorter than the three files means that the prompts are expected to stop after its
    // last answer.
    QList<int> answers;  // kYes / kNo / kCancel, one per prompt
    bool stopAsking;     // ticked with the first answer
    int32_t result;
    QByteArray a, b, c;  // the files afterwards ("old" or "new")
  };
  // In the cancel case a.txt is answered with yes and becomes "new", b.txt is cancelled and stays
  // "old", c.txt is never asked about and stays "old", and the call gives 1. With the box ticked,
  // the one answer stands for all three files and the call gives 0.
  const Case cases[] = {
      {"yes, no, yes", {kYes, kNo, kYes}, false, 0, "new", "old", "new"},
      {"cancel at the second: the first stays replaced", {kYes, kCancel}, false, 1, "new", "old", "old"},
      {"not asking again after yes", {kYes}, true, 0, "new", "new", "new"},
      {"not asking again after no", {kNo}, true, 0, "old", "old", "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case keeps files replaced in one case from reaching the next.
    QTemporaryDir dir;
    const QString archive = dir.filePath("a.zip"), target = dir.filePath("t");
    zip::Pack(archive, {File("a.txt", "new"), File("b.txt", "new"), File("c.txt", "new")});
    // All three targets exist beforehand, so every entry of the archive collides with an old file.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFileBytes(target + "/" + name, "old");
    DialogHook hook;
    QStringList texts;
    // The answers are queued before the call, since the call shows the prompts itself and returns
    // only when they are done. The tick goes with the first answer alone.
    for (qsizetype i = 0; i < c.answers.size(); ++i) hook.Push(Prompt(c.answers[i], i == 0 && c.stopAsking, &texts));
    EXPECT_EQ(qvsExtZipFilesShow(0, Ansi(archive), Ansi(target), 1), c.result);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(texts.size(), c.answers.size()) << "one prompt per answer, none after 不再提示";
    // value(0) gives an empty string when no prompt came, so that case fails here instead of
    // reading past the list.
    EXPECT_EQ(texts.value(0), "文件" + target + "/a.txt\n已经存在．是否要覆盖？");
    EXPECT_EQ(FileBytes(target + "/a.txt"), c.a);
    EXPECT_EQ(FileBytes(target + "/b.txt"), c.b);
    EXPECT_EQ(FileBytes(target + "/c.txt"), c.c);
  }
}

// qvsUnzipFile shows its window even when asked not to: it is up while the prompt asks.
TEST(UnzipWindow, qvsUnzipFileShowsItsWindowWhateverItIsAsked) {
  QTemporaryDir dir;
  const QString archive = dir.filePath("a.zip"), target = dir.filePath("t");
  zip::Pack(archive, {File("a.txt", "new")});
  // The old file forces the prompt. Without it the lambda below would not run and shown would stay
  // false.
  WriteFileBytes(target + "/a.txt", "old");
  bool shown = false;
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    // The prompt's answer is the moment when test code runs while qvsUnzipFile is still at work,
    // so the window has to be looked for here. The pointer cast gives null for widgets of other
    // types.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<archive::Tmain*>(w) && w->isVisible()) shown = true;
    dynamic_cast<archive::TDlg&>(dialog).BitBtn2->click();  // 否: keep the old file
    return dialog.result();
  }));
  EXPECT_EQ(qvsUnzipFile(0, Ansi(archive), Ansi(target), 0, nullptr, 1, 1), 0);
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(FileBytes(target + "/a.txt"), "old");
}

TEST(ReplaceQuestion, ADeclinedOverwritePacksNothingAndGivesOne) {
  QTemporaryDir dir;
  const QString archive = dir.filePath("a.zip");
  const QString file = dir.filePath("1.txt");
  // This text is no zip archive, and comparing it byte for byte shows whether a declined call
  // touched the file.
  WriteFileBytes(archive, "the user's archive");
  WriteFileBytes(file, "one");
  // Both entry points must ask the same question: 0 goes through qvsZipFileList, 1 through
  // qvsZipFilesShow. Each round has its own hook, so the request count starts again from zero.
  for (int shown : {0, 1}) {
    DialogHook hook;
    hook.Push(DialogAnswer::Result(QMessageBox::No));
    const int32_t result = shown ? qvsZipFilesShow(0, Ansi(archive), Ansi(file)) : qvsZipFileList(0, Ansi(archive), Ansi(file), 1, 0);
    EXPECT_EQ(result, 1);
    // ASSERT stops the test here, because the next check reads element 0.
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].text, "压缩文件已经存在... 是否要覆盖它？");
    EXPECT_EQ(FileBytes(archive), "the user's archive");
  }
  // The accepted overwrite comes last, since it replaces the file that the declined rounds expect
  // to find intact.
  DialogHook hook;
  hook.Push(DialogAnswer::Result(QMessageBox::Yes));
  EXPECT_EQ(qvsZipFilesShow(0, Ansi(archive), Ansi(file)), 0);
  EXPECT_EQ(NamesOf(ReadBack(archive)), QStringList{"1.txt"});
}

TEST(PlainMessages, AListedFileMissingFromTheOldArchiveIsSaid) {
  QTemporaryDir dir;
  const QString source = dir.filePath("src") + "/";
  WriteFileBytes(source + "Config", "c");
  // Gone is listed for packing but never written, while Config exists, so the message must name
  // Gone alone.
  const QString gone = source + "Gone";
  DialogHook hook;
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  EXPECT_EQ(ZipQvGcFile_Old(Ansi("H"), Ansi(source), Ansi(dir.filePath("out.bin")),
                            Ansi(ListText({source + "Config", gone})), nullptr),
            1);
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, "临时文件" + gone + "，压缩文件失败。");
}

// Lets the compact window's timer run its work; stops when the window closes.
bool RunUntilClosed(QDialog& dialog) {
  // The limit of 50 passes keeps a window that stays open from hanging the test; the loop then
  // ends and the function returns false.
  for (int i = 0; i < 50 && dialog.isVisible(); ++i) QApplication::processEvents();
  return !dialog.isVisible();
}

TEST(CompactRun, ClosesItselfOnSuccessAndStaysOpenOnFailure) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.bin"), bad = dir.filePath("bad.bin");
  WriteFileBytes(good, "HDR" + ArchiveBytes(dir.filePath("s.zip"), {File("Config", "c")}));
  // The only entry climbs out of the target with "../". The run must give 1, leave its window open
  // and unpack nothing into the target.
  WriteFileBytes(bad, "HDR" + ArchiveBytes(dir.filePath("s.zip"), {File("../x", "x")}));
  struct Case {
    QString archive;
    int32_t result;
    bool closedByItself;
  };
  for (const Case& c : {Case{good, 0, true}, Case{bad, 1, false}}) {
    SCOPED_TRACE(c.archive.toStdString());
    const QString target = dir.filePath(QFileInfo(c.archive).baseName());
    QDir().mkpath(target);
    DialogHook hook;
    bool closedByItself = false;
    // Positions are recorded inside the answer, while the window is up, and checked after the call
    // returns.
    QRect label5, gauge2, animate1;
    QSize outer;
    hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
      auto& window = dynamic_cast<archive::Tmain&>(dialog);
      // A hidden label leaves an empty rectangle with its corner at (0, 0), so the later check for
      // (8, 8) also fails when the label is not shown.
      label5 = window.Label5->isVisible() ? window.Label5->geometry() : QRect();
      gauge2 = window.Gauge2->geometry();
      animate1 = window.Animate1->isVisible() ? window.Animate1->geometry() : QRect();
      outer = window.frameGeometry().size();
      EXPECT_FALSE(window.Gauge1->isVisible());
      EXPECT_EQ(window.Label5->text(), "正在解压文件");
      // This comes after the measurements, because processing events lets the work run and may
      // close the window.
      closedByItself = RunUntilClosed(dialog);
      return int(QDialog::Rejected);  // the user closes what is still open
    }));
    EXPECT_EQ(unzipqvgcFile(0, Ansi(c.archive), Ansi(target), Ansi("正在解压文件"), 3, 1, nullptr, 1, 0, 1), c.result);
    EXPECT_EQ(closedByItself, c.closedByItself);
    EXPECT_EQ(label5.topLeft(), QPoint(8, 8));
    EXPECT_EQ(gauge2, QRect(8, 26, 353, 17));
    EXPECT_EQ(animate1.topLeft(), QPoint(369, 27));
    EXPECT_EQ(outer, QSize(403, 96));
    EXPECT_EQ(TreeOf(target), c.result == 0 ? QStringList{"Config"} : QStringList{});
  }
}

TEST(Layouts, TheWindowsShowTheirTextsWhole) {
  archive::Tmain full;
  full.Label1->setText("/home/user/工程/Temp/p1/0/Tree");
  full.Gauge1->setValue(40);
  full.Gauge2->setValue(70);
  full.show();
  EXPECT_EQ(full.size(), QSize(339, 127));
  EXPECT_EQ(full.windowTitle(), "压缩文件");
  EXPECT_TRUE(full.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(full.Gauge1->palette().color(QPalette::Highlight), QColor(0, 0, 0xA8));
  EXPECT_EQ(layoutcheck::CutTexts(full), QStringList{});
  layoutcheck::SaveShot(full, "archive-main-full");

  archive::Tmain compact;
  // The compact mode is set before show(), so the window first appears in the layout that is
  // checked.
  compact.SetCompactMode("正在压缩文件，请稍候……", archive::Tmain::CompactMode::Zip);
  compact.Gauge2->setValue(55);
  compact.show();
  EXPECT_EQ(layoutcheck::CutTexts(compact), QStringList{});
  layoutcheck::SaveShot(compact, "archive-main-compact");

  archive::TDlg prompt;
  prompt.SetFile("/home/user/工程/0/Tree");
  prompt.show();
  EXPECT_EQ(prompt.size(), QSize(249, 118));
  EXPECT_EQ(prompt.windowTitle(), "提示");
  EXPECT_EQ(layoutcheck::CutTexts(prompt), QStringList{});
  EXPECT_EQ(prompt.Label2->toolTip(), prompt.Label2->text()) << "the hint shows the whole text";
  layoutcheck::SaveShot(prompt, "archive-prompt");
}

}  // namespace
}  // namespace archivetest
