// The message dialog: kinds, buttons and their slotXs, results, Escape, closing and Ctrl+C, all
// driven through the modal hook of the widgets layer.
#include "app/shell/uMessAgeBox.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>
#include <future>

namespace {

using widgets::DialogAnswer;

// A key pressed on a widget as the keyboard would deliver it.
void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
  // The release is sent even when the press has already ended the dialog.
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
}

using widgets::DialogHook;

// A copy of what the dialog showed, so that the checks can run after the dialog is gone.
struct Seen {
  QString title, text;
  QStringList visibleButtons;  // captions, left to right
  QList<int> slotXs;            // x of each visible button
  bool info = false, warning = false, error = false, check = false;
  int pictureOffMiddle = 0;  // vertical distance of the shown picture from the text's middle
};

Seen Look(QDialog& d) {
  // The cast is unchecked, so the hook must have been given a TfmMessAgeBox. Call this while the
  // dialog is up: isVisible is false for every child of a hidden window.
  auto& box = static_cast<TfmMessAgeBox&>(d);
  Seen s;
  s.title = box.windowTitle();
  s.text = box.Text();
  QList<QPushButton*> buttons;
  for (QPushButton* b : {box.cxButton1, box.cxButton2, box.cxButton3, box.cxButton4})
    if (b->isVisible()) buttons << b;
  std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  // Two buttons in one slot: the one in front is what the user sees.
  for (int i = 0; i < buttons.size(); ++i) {
    // After sorting, buttons of one slot are neighbours, and each but the last of them is skipped.
    // Positions 10, 10 and 90 give two entries, one for 10 and one for 90.
    if (i + 1 < buttons.size() && buttons[i]->x() == buttons[i + 1]->x()) continue;
    s.visibleButtons << buttons[i]->text();
    s.slotXs << buttons[i]->x();
  }
  s.info = box.Image1->isVisible();
  s.warning = box.Image2->isVisible();
  s.error = box.Image3->isVisible();
  s.check = box.cxCheckBox1->isVisible();
  // With no picture shown the distance keeps its initial 0.
  for (QLabel* picture : {box.Image1, box.Image2, box.Image3})
    if (picture->isVisible())
      s.pictureOffMiddle = std::abs(picture->geometry().center().y() - box.MsgCaption->geometry().center().y());
  return s;
}

// Answers the next dialog by clicking the button with this caption (the front one of a slot).
DialogAnswer Click(const QString& caption, Seen* seen = nullptr) {
  return DialogAnswer::Drive([caption, seen](QDialog& d) {
    // The look is taken before the click, which ends the dialog. The caller's Seen must live until
    // the dialog has been answered.
    if (seen) *seen = Look(d);
    auto& box = static_cast<TfmMessAgeBox&>(d);
    QPushButton* pick = nullptr;
    // Among buttons with the caption, one in another slot replaces the pick, but within the same
    // slot only cxButton3 does. So cxButton4 is kept against cxButton1 in its slot and gives way
    // to cxButton3.
    for (QPushButton* b : {box.cxButton4, box.cxButton1, box.cxButton2, box.cxButton3})
      if (b->isVisible() && b->text() == caption && (!pick || b->x() != pick->x() || b == box.cxButton3)) pick = b;
    EXPECT_NE(pick, nullptr) << caption.toStdString();
    if (pick) pick->click();
    return d.result();
  });
}

DialogAnswer PressEscape() {
  return DialogAnswer::Drive([](QDialog& d) {
    KeyClick(&d, Qt::Key_Escape);
    return d.result();
  });
}

DialogAnswer CloseWindow() {
  return DialogAnswer::Drive([](QDialog& d) {
    d.close();
    return d.result();
  });
}

// Routes ShowMessageBox to the real dialog for these tests and puts the previous hook back
// afterwards, so other tests keep theirs.
class MessAgeBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetMessageBoxHook(&ShowMessAgeBoxWindow); }
  void TearDown() override { SetMessageBoxHook(previous_); }
  TMessageBoxHook previous_;
};

TEST_F(MessAgeBoxTest, EachKindShowsItsTitlePictureAndButtons) {
  // The expected positions come from the dialog's own slots. Buttons fill them from the right: one
  // button stands in slot 2, two in slots 1 and 2.
  const int left = TfmMessAgeBox::ButtonSlot(0).x();
  const int mid = TfmMessAgeBox::ButtonSlot(1).x();
  const int right = TfmMessAgeBox::ButtonSlot(2).x();
  struct Case {
    int kind;
    QString title;
    bool info, warning, error;
    QStringList buttons;
    QList<int> slotXs;
  } cases[] = {
      {1, "提示", true, false, false, {"确定"}, {right}},
      {2, "提示", false, true, false, {"是", "否", "取消"}, {left, mid, right}},
      {3, "错误", false, false, true, {"确定"}, {right}},
      {4, "提示", false, true, false, {"确定"}, {right}},
      {5, "提示", false, true, false, {"重试", "取消"}, {mid, right}},
      {6, "提示", false, true, false, {"确定", "取消"}, {mid, right}},
      {9, "提示", false, false, false, {"是", "否", "取消"}, {left, mid, right}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new hook in each round, so that exactly one recorded request means one dialog for this
    // kind.
    DialogHook hook;
    Seen seen;
    hook.Push(DialogAnswer::Drive([&seen](QDialog& d) {
      seen = Look(d);
      d.close();
      return d.result();
    }));
    ShowMessageBox("第一行\n第二行", c.kind);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.text, "第一行\n第二行");
    EXPECT_EQ(seen.info, c.info);
    EXPECT_EQ(seen.warning, c.warning);
    EXPECT_EQ(seen.error, c.error);
    EXPECT_FALSE(seen.check);
    EXPECT_EQ(seen.visibleButtons, c.buttons);
    EXPECT_EQ(seen.slotXs, c.slotXs);
    // Centres are whole pixels, so odd and even heights can differ by one even when the picture is
    // in the middle.
    EXPECT_LE(seen.pictureOffMiddle, 1);
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].objectName, "TfmMessAgeBox");
  }
}

TEST_F(MessAgeBoxTest, ResultsOfButtonsEscapeAndClosing) {
  // Confirming gives 1, No gives 2, and Cancel, Escape or closing give 3, even for kinds with a
  // single button. A dialog result outside these, such as mrAbort, becomes 0. The answers are
  // functions so that each is built in its own round.
  struct Case {
    int kind;
    std::function<DialogAnswer()> answer;
    int result;
  } cases[] = {
      {1, [] { return Click("确定"); }, 1},  {1, PressEscape, 3},          {1, CloseWindow, 3},
      {2, [] { return Click("是"); }, 1},    {2, [] { return Click("否"); }, 2},
      {2, [] { return Click("取消"); }, 3},  {2, PressEscape, 3},          {3, [] { return Click("确定"); }, 1},
      {3, PressEscape, 3},                   {4, [] { return Click("确定"); }, 1},
      {4, CloseWindow, 3},                   {5, [] { return Click("重试"); }, 1},
      {5, [] { return Click("取消"); }, 3},  {6, [] { return Click("确定"); }, 1},
      {6, [] { return Click("取消"); }, 3},  {6, PressEscape, 3},          {6, CloseWindow, 3},
      // Results the test hook hands back without a dialog being driven.
      {2, [] { return DialogAnswer::Result(TfmMessAgeBox::mrNo); }, 2},
      {2, [] { return DialogAnswer::Result(TfmMessAgeBox::mrAbort); }, 0},
      {6, [] { return DialogAnswer::Reject(); }, 3},
  };
  int i = 0;
  for (const Case& c : cases) {
    // The index is traced and not the kind, because kinds occur more than once in the table.
    SCOPED_TRACE(i++);
    DialogHook hook;
    hook.Push(c.answer());
    EXPECT_EQ(ShowMessageBox("确定要删除吗？", c.kind), c.result);
  }
}

TEST_F(MessAgeBoxTest, EnterPicksNoButton) {
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    // Enter must leave the dialog open. Escape then ends it with 3, while an Enter that had
    // pressed 确定 would have given 1.
    KeyClick(&d, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    KeyClick(&d, Qt::Key_Escape);
    return d.result();
  }));
  EXPECT_EQ(ShowMessageBox("x", 6), 3);
}

TEST_F(MessAgeBoxTest, CtrlCCopiesExactlyTheMessageText) {
  // The unusual line break and the markup must reach the clipboard unchanged, neither normalised
  // nor read as formatting.
  const QString text = "1.全部应用\n\r2.替换应用 <b>不是格式</b>";
  // A known other text goes in first, so an old clipboard content cannot pass for a copy.
  QApplication::clipboard()->setText("before");
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& box = static_cast<TfmMessAgeBox&>(d);
    // The key goes to a button and not to the dialog, since a button may hold the focus when the
    // user copies.
    KeyClick(box.cxButton1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(d.isVisible());
    return int(TfmMessAgeBox::mrYes);
  }));
  EXPECT_EQ(ShowMessageBox(text, 4), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST_F(MessAgeBoxTest, AWorkerThreadsQuestionIsAnsweredOnTheMainThread) {
  DialogHook hook;
  Qt::HANDLE shownOn = nullptr;
  hook.Push(DialogAnswer::Drive([&](QDialog&) {
    shownOn = QThread::currentThreadId();
    return int(TfmMessAgeBox::mrNo);
  }));
  // The async policy forces a separate thread; a deferred call would run on this one and prove
  // nothing.
  auto answer = std::async(std::launch::async, [] { return ShowMessageBox("继续吗？", 2); });
  // The main thread has to keep handling events while it waits. Blocking in get straight away
  // would leave the worker's question unshown and both threads waiting.
  while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    QCoreApplication::processEvents();
  EXPECT_EQ(answer.get(), 2);
  EXPECT_EQ(shownOn, QThread::currentThreadId());
}

TEST(MessageBoxOnceTest, AlreadySuppressedShowsNothing) {
  DialogHook hook;  // an unexpected dialog would throw
  bool dont = true;
  // The suppressed question of kind 6 returns 6, the same raw value as a click on 确定, so callers
  // carry on as if confirmed. Kind 4 gives 0.
  EXPECT_EQ(ShowMessageBoxOnce("x", 6, dont), 6);
  EXPECT_EQ(ShowMessageBoxOnce("x", 4, dont), 0);
  EXPECT_TRUE(hook.Requests().empty());
  EXPECT_TRUE(dont);
}

TEST(MessageBoxOnceTest, RawResultsAndTheCheckBoxState) {
  // These are the dialog's raw values, 6 and 2, where ShowMessageBox would give 1 and 3. The last
  // row shows that the tick is handed back even when the user cancels.
  struct Case {
    QString button;
    bool tick;
    int result;
  } cases[] = {{"确定", true, 6}, {"取消", false, 2}, {"取消", true, 2}};
  for (const Case& c : cases) {
    DialogHook hook;
    Seen seen;
    hook.Push(DialogAnswer::Drive([&](QDialog& d) {
      auto& box = static_cast<TfmMessAgeBox&>(d);
      seen = Look(d);
      // Ticked before the click, because the click ends the dialog.
      box.cxCheckBox1->setChecked(c.tick);
      QPushButton* b = c.button == "确定" ? box.cxButton1 : box.cxButton3;
      b->click();
      return d.result();
    }));
    bool dont = false;
    EXPECT_EQ(ShowMessageBoxOnce("本次操作将覆盖数据", 6, dont), c.result);
    EXPECT_EQ(dont, c.tick);
    EXPECT_TRUE(seen.check);
  }
}

TEST(MessagePromptsTest, ApplyTemplateMode) {
  // Closing the window counts as 取消 and gives 0, so a caller sees two modes, 1 and 2, and one way
  // out.
  struct Case {
    std::function<DialogAnswer(Seen*)> answer;
    int result;
  } cases[] = {
      {[](Seen* s) { return Click("全部应用", s); }, 1},
      {[](Seen* s) { return Click("替换应用", s); }, 2},
      {[](Seen* s) { return Click("取消", s); }, 0},
      {[](Seen*) { return CloseWindow(); }, 0},
  };
  for (const Case& c : cases) {
    DialogHook hook;
    Seen seen;
    hook.Push(c.answer(&seen));
    EXPECT_EQ(AskApplyTemplateMode(), c.result);
  }
  // A further run, outside the loop, keeps one Seen for the checks of text and buttons, which do
  // not depend on the answer.
  DialogHook hook;
  Seen seen;
  hook.Push(Click("取消", &seen));
  AskApplyTemplateMode();
  EXPECT_EQ(seen.visibleButtons, QStringList({"全部应用", "替换应用", "取消"}));
  EXPECT_TRUE(seen.text.startsWith("1.全部应用：应用模板到所选单位工程的所有清单上。\n\r2.替换应用"));
  EXPECT_TRUE(seen.warning);
}

TEST(MessagePromptsTest, OpenWithoutAnnexFolder) {
  // Cancel, Escape and closing all give 2. A result that belongs to neither button, here mrNo,
  // gives 0, so 1 comes from the explicit choice to open without the folder.
  struct Case {
    std::function<DialogAnswer(Seen*)> answer;
    int result;
  } cases[] = {
      {[](Seen* s) { return Click("忽略附件打开", s); }, 1},
      {[](Seen* s) { return Click("取消", s); }, 2},
      {[](Seen*) { return PressEscape(); }, 2},
      {[](Seen*) { return CloseWindow(); }, 2},
      {[](Seen*) { return DialogAnswer::Result(TfmMessAgeBox::mrNo); }, 0},
  };
  for (const Case& c : cases) {
    DialogHook hook;
    Seen seen;
    hook.Push(c.answer(&seen));
    EXPECT_EQ(AskOpenWithoutAnnexFolder(), c.result);
  }
  DialogHook hook;
  Seen seen;
  hook.Push(Click("取消", &seen));
  AskOpenWithoutAnnexFolder();
  EXPECT_EQ(seen.title, "警告");
  EXPECT_EQ(seen.visibleButtons, QStringList({"忽略附件打开", "取消"}));
  EXPECT_FALSE(seen.warning || seen.info || seen.error);
  // The leading spaces and the doubled carriage return are part of the expected text.
  EXPECT_TRUE(seen.text.startsWith("    当前澄衡计价工程对应附件文件夹缺失！\r\r"));
}

}  // namespace
