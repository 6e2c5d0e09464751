#pragma once
// The system's own message dialog: the message with its picture, up to three buttons and the check
// box "下次不再显示". The main program's message box and the updater's are built on it; each
// program shows it through the modal routine of the widgets layer, so tests answer it.
#include <QDialog>
#include <QPoint>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class TfmMessAgeBox : public QDialog {
  Q_OBJECT
 public:
  // Results the buttons close the dialog with (the values of the old modal results).
  enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrYes = 6, mrNo = 7 };

  explicit TfmMessAgeBox(QWidget* parent = nullptr);

  // Pictures, caption, buttons and their slots for a message kind (1-6; other kinds keep the
  // design: "是", "否", "取消", no picture). The check box is hidden.
  void SetUpKind(int kind);
  void SetText(const QString& text);
  QString Text() const;
  // Top-left corner of the button slots 0 (left), 1 (middle), 2 (right).
  static QPoint ButtonSlot(int slot);

  QLabel* MsgCaption;
  QLabel* Image1;  // information
  QLabel* Image2;  // warning, also for questions
  QLabel* Image3;  // error
  QPushButton* cxButton1;
  QPushButton* cxButton2;
  QPushButton* cxButton3;
  QPushButton* cxButton4;
  QCheckBox* cxCheckBox1;

 public slots:
  // Escape, the close button and every "取消" end the dialog as cancelled.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The result of a message box for the dialog's result: 1 是/确定/重试, 2 否, 3 取消 (also Escape and
// closing), 0 anything else.
int MessageBoxResult(int modalResult);
