#include "app/shell/uInputBox.h"
#include "platform/widgets/Dialogs.h"

#include "LayoutCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

// What the box showed when the test typed into it.
struct Seen {
  QString title;
  QString prompt;
  QString initial;
  bool unitShown = false;
  QString typedText;
  bool okEnabled = false;
  QStringList cut;  // texts the box cuts
};

// Answers the next box by typing the keys and pressing a button (nullptr: "取消").
DialogAnswer Type(const QString& keys, Seen& seen, bool confirm = true) {
  return DialogAnswer::Drive([keys, &seen, confirm](QDialog& dialog) {
    auto& box = dynamic_cast<TfmInputBox&>(dialog);
    seen.title = box.windowTitle();
    seen.prompt = box.lblPrompt->text();
    seen.initial = box.edtInput->text();
    seen.unitShown = box.lblUnit->isVisible();
    box.edtInput->clear();
    // Typed one key at a time (the test library spells out Latin keys only).
    for (const QChar key : keys)
      QTest::sendKeyEvent(QTest::Click, box.edtInput, Qt::Key_unknown, QString(key), Qt::NoModifier);
    seen.typedText = box.edtInput->text();
    seen.okEnabled = box.btnOK->isEnabled();
    seen.cut = layoutcheck::CutTexts(box);
    layoutcheck::SaveShot(box, "input-box");
    QTest::mouseClick(confirm ? box.btnOK : box.btnCancel, Qt::LeftButton);
    // A box that is still up was not closed by the button.
    return box.isVisible() ? -1 : box.result();
  });
}

TEST(ShowInputBox, TheNumberMaskTakesSignedWholeAndDecimalNumbersOnly) {
  const std::pair<QString, QString> cases[] = {
      {"12a.5x", "12.5"}, {"-3", "-3"}, {"1-2", "12"}, {"0.25.", "0.25"}, {"abc", ""}, {"7..", "7."}};
  for (const auto& [keys, kept] : cases) {
    DialogHook hook;
    Seen seen;
    hook.Push(Type(keys, seen));
    QString answer = "原值";
    ShowInputBox("统一设置申报比例", "申报比例", QString(), true, true, answer);
    EXPECT_EQ(seen.typedText, kept) << keys.toStdString();
  }
}

TEST(ShowInputBox, AnUnfinishedNumberCannotBeConfirmed) {
  DialogHook hook;
  Seen seen;
  hook.Push(Type("-", seen));
  QString answer = "原值";
  // "确定" is refused; the box stays until the hook closes it as the driver returned (-1: cancelled).
  EXPECT_FALSE(ShowInputBox("比例", "比例", QString(), false, true, answer));
  EXPECT_FALSE(seen.okEnabled);
  EXPECT_EQ(answer, "原值");

  hook.Push(Type("", seen));  // an empty text may be confirmed: the caller reads it as no number
  EXPECT_TRUE(ShowInputBox("比例", "比例", "5", false, true, answer));
  EXPECT_EQ(answer, "");
}

TEST(ShowInputBox, WithoutTheMaskAnyTextAndTheCallersTextsAreShown) {
  DialogHook hook;
  Seen seen;
  hook.Push(Type("第3期 abc", seen));
  QString answer;
  EXPECT_TRUE(ShowInputBox("重命名", "请输入文件夹名", "旧名称", false, false, answer));
  EXPECT_EQ(answer, "第3期 abc");
  EXPECT_EQ(seen.title, "重命名");
  EXPECT_EQ(seen.prompt, "请输入文件夹名");
  EXPECT_EQ(seen.initial, "旧名称");
  EXPECT_FALSE(seen.unitShown);
  EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(", ").toStdString();
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].title, "重命名");
  EXPECT_EQ(hook.Requests()[0].objectName, "TfmInputBox");
}

TEST(ShowInputBox, CancellingLeavesTheAnswerAndTheOneBoxShowsEachCallersInitialText) {
  DialogHook hook;
  Seen first, second;
  hook.Push(Type("输入了", first, false));
  hook.Push(Type("1", second));
  QString answer = "调用前";
  EXPECT_FALSE(ShowInputBox("提示", "请输入", "甲", true, false, answer));
  EXPECT_EQ(answer, "调用前");
  EXPECT_TRUE(first.unitShown);
  // The same box again: the new caller's initial text, not what was typed before.
  TfmInputBox* box = InputBoxForm();
  EXPECT_TRUE(ShowInputBox("提示", "请输入", "乙", false, false, answer));
  EXPECT_EQ(InputBoxForm(), box);
  EXPECT_EQ(second.initial, "乙");
  EXPECT_FALSE(second.unitShown);
  EXPECT_EQ(answer, "1");
}

TEST(ShowInputBox, TheCallersArgumentOrders) {
  DialogHook hook;
  Seen seen;
  // Answer before the flags, the number mask first.
  hook.Push(Type("8x", seen));
  QString answer;
  EXPECT_TRUE(ShowInputBox("风险系数", "风险系数", QString(), answer, true, false));
  EXPECT_EQ(answer, "8");
  EXPECT_FALSE(seen.unitShown);
  // The answer as the result; empty when cancelled.
  hook.Push(Type("x9", seen));
  EXPECT_EQ(ShowInputBox("段落", "输入新的名称", "旧", false, true), "x9");
  EXPECT_TRUE(seen.unitShown);
  hook.Push(Type("x9", seen, false));
  EXPECT_EQ(ShowInputBox("段落", "输入新的名称", "旧", false, false), "");
}

}  // namespace
