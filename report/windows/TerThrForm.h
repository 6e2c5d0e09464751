#pragma once
// "终止报表生成": asks whether a running build is to stop, stops it softly and, when asked, hard.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class TReportControl;

// The moving strip that shows the stop is under way, drawn by hand.
class TStripAnimation : public QWidget {
  Q_OBJECT

 public:
  explicit TStripAnimation(QWidget* parent = nullptr);
  void Start();
  void Stop();
  int StripLeft() const { return left_; }
  int StripLength() const { return length_; }
  // One step: 4 pixels to the right; past 131 pixels it shrinks by 4 and starts again at the left.
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage strip_;  // the picture the strip is cut from
  QTimer* timer_;
  int left_ = 0;
  int length_ = 22;
};

class TTerThrFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TTerThrFrm(QWidget* parent = nullptr);

  TReportControl* RepCtl = nullptr;
  bool IsTerminate = false;

  QLabel* Label1;        // the question
  QLabel* Label2;        // the text while stopping, hidden at first
  QPushButton* Button1;  // 是
  QPushButton* Button2;  // 不
  QPushButton* Button3;  // 强制结束, hidden at first
  TStripAnimation* Image2;
  QTimer* Timer1;

 private:
  void Yes();
  void Force();
  void Poll();
};

// Shows the dialog for control; true when the user chose "是" and the control no longer builds.
bool ShowTerminatePrompt(TReportControl* control);
