#pragma once
// The small window that stays on top while the updater asks the site for the update lists: it
// counts the seconds and, from the tenth on, offers "退出". It refuses to be closed until isClose is
// set.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class THintFrm : public QDialog {
  Q_OBJECT
 public:
  explicit THintFrm(QWidget* parent = nullptr);

  // Starts counting the seconds.
  void StartTicker();
  void StopTicker();
  int Seconds() const { return seconds_; }
  // One second more: the label counts it, and from the tenth on "退出" is offered.
  void Tick();

  bool isClose = false;
  QLabel* lbHint;
  QPushButton* btnExit;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QTimer* ticker_;
  int seconds_ = 0;
};
