#include "app/shell/uMessAgeBox.h"

#include "app/shell/uMainForm.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Runs the dialog through the modal routine; the dialog goes in every case.
int RunDialog(TfmMessAgeBox& box) { return widgets::Dialogs::ShowModal(box); }

}  // namespace

namespace {

int ShowOnMainThread(const QString& text, int kind) {
  TfmMessAgeBox box(MainForm());
  box.SetText(text);
  box.SetUpKind(kind);
  return MessageBoxResult(RunDialog(box));
}

}  // namespace

int AskOnMainThread(const std::function<int()>& ask, int noScreen) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(app)) return noScreen;
  if (QThread::currentThread() == app->thread()) return ask();
  // A worker's question waits for the answer given on the main thread.
  int result = noScreen;
  QMetaObject::invokeMethod(
      app, [&] { result = ask(); }, Qt::BlockingQueuedConnection);
  return result;
}

int ShowMessAgeBoxWindow(const QString& text, int kind) {
  // No screen to ask on: read as closed unanswered.
  return AskOnMainThread([&] { return ShowOnMainThread(text, kind); }, 3);
}

int ShowChoiceBoxWindow(const QString& caption, const QString& text, const QStringList& buttons) {
  constexpr int kClosed = -1;
  return AskOnMainThread(
      [&] {
        TfmMessAgeBox box(MainForm());
        box.setWindowTitle(caption);
        box.SetText(text);
        box.Image2->show();
        box.cxCheckBox1->hide();
        // Each button closes with its own result: "取消" among the caller's buttons is a choice,
        // not the Escape of the box.
        const TfmMessAgeBox::ModalResult results[] = {TfmMessAgeBox::mrYes, TfmMessAgeBox::mrNo,
                                                      TfmMessAgeBox::mrAbort};
        QPushButton* buttonsOfBox[] = {box.cxButton1, box.cxButton2, box.cxButton3};
        const int count = int(qMin<qsizetype>(buttons.size(), 3));
        for (int i = 0; i < 3; ++i) {
          QPushButton* button = buttonsOfBox[i];
          QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
          if (i >= count) {
            button->hide();
            continue;
          }
          const int result = results[i];
          QObject::connect(button, &QPushButton::clicked, &box, [&box, result] { box.done(result); });
          button->setText(buttons[i]);
          button->move(TfmMessAgeBox::ButtonSlot(3 - count + i));
          button->show();
        }
        const int modal = RunDialog(box);
        for (int i = 0; i < count; ++i)
          if (modal == results[i]) return i;
        return kClosed;
      },
      kClosed);
}

void InstallMessageBox() { SetMessageBoxHook(&ShowMessAgeBoxWindow); }

int ShowMessageBoxOnce(const QString& text, int kind, bool& dontShowAgain) {
  if (dontShowAgain) return kind == 6 ? TfmMessAgeBox::mrYes : TfmMessAgeBox::mrNone;
  TfmMessAgeBox box(MainForm());
  box.SetText(text);
  box.SetUpKind(kind);
  box.cxCheckBox1->show();
  const int modal = RunDialog(box);
  dontShowAgain = box.cxCheckBox1->isChecked();
  switch (modal) {
    case TfmMessAgeBox::mrYes:
    case TfmMessAgeBox::mrNo:
    case TfmMessAgeBox::mrCancel: return modal;
    default: return TfmMessAgeBox::mrNone;
  }
}

void ShowTestInfo(const QString&) {}

void ShowTestError(const QString&) {}

int AskApplyTemplateMode() {
  TfmMessAgeBox box(MainForm());
  box.setWindowTitle(QStringLiteral("提示"));
  box.Image2->show();
  box.cxCheckBox1->hide();
  box.cxButton1->setText(QStringLiteral("全部应用"));
  box.cxButton2->setText(QStringLiteral("替换应用"));
  box.cxButton3->setText(QStringLiteral("取消"));
  box.SetText(QStringLiteral("1.全部应用：应用模板到所选单位工程的所有清单上。\n\r"
                             "2.替换应用：应用模板到所选单位工程的所有已选用此模板的清单上。\n\r"));
  const int modal = RunDialog(box);
  if (modal == TfmMessAgeBox::mrYes) return 1;
  if (modal == TfmMessAgeBox::mrNo) return 2;
  return 0;
}

int AskOpenWithoutAnnexFolder() {
  TfmMessAgeBox box(MainForm());
  box.setWindowTitle(QStringLiteral("警告"));
  box.Image2->hide();
  box.cxCheckBox1->hide();
  box.setFixedSize(500, 300);
  box.MsgCaption->setGeometry(30, 0, 440, 220);
  const int top = 300 - 34;
  box.cxButton1->setText(QStringLiteral("忽略附件打开"));
  // The dialog is 30 pixels wider: cxButton2's slot moves right by 30, cxButton1 sits 30 left of it.
  const int button2Left = TfmMessAgeBox::ButtonSlot(1).x() + 30;
  box.cxButton1->setGeometry(button2Left - 30, top, kButtonWidth + 30, kButtonHeight);
  box.cxButton1->show();
  box.cxButton2->hide();
  box.cxButton3->move(TfmMessAgeBox::ButtonSlot(2).x() + 30, top);
  box.cxButton3->show();
  box.SetText(QStringLiteral(
      "    当前澄衡计价工程对应附件文件夹缺失！\r\r    每个澄衡计价工程均由工程文件和附件文件夹两部分组成，它们存放路径必须相同，"
      "且必须保持名称上的一致性（如：结算工程1.jsf与结算工程1_附件）。在windows下对工程文件名称、附件文件夹名称的修改，"
      "或者不完全拷贝，均有可能破坏这两项要求，导致此错误发生，请查找原因并相应处理后再打开工程。\r\r    "
      "另外，对澄衡计价工程的复制或转移，既可通过对工程文件及附件文件夹的完整拷贝实现，也可使用系统提供的“生成含附件的集成文件（*.jsfx）"
      "与“载入集成文件”功能实现。\r\r    如果确认本工程无附件或不需要保留以前的附件，可以选择“忽略附件打开”方式打开工程"
      "（该方式下系统将重新创建相应的附件文件夹）。"));
  const int modal = RunDialog(box);
  if (modal == TfmMessAgeBox::mrYes) return 1;
  if (modal == TfmMessAgeBox::mrCancel) return 2;
  return 0;
}
