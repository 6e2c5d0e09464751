#pragma once
// The small window that shows how far the opening of a project's module pages has come
// ("工程加载中....."). The main window drives it with message 1137 alone: MsgType 1 empties the
// gauge (0 of 10), 2 steps it and shows MsgValue when there is one, 3 fills it. Message 1130 with
// WParam 1 shows it modally.
#include "platform/sys/WindowMessages.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class TfmLoadProgress : public QWidget {
  Q_OBJECT
 public:
  explicit TfmLoadProgress(QWidget* parent = nullptr);

  sys::WindowHandle Handle() const { return handle_; }
  int Position() const;
  int Maximum() const;
  QString StepText() const;

  QLabel* lblCaption;  // "工程加载："
  QLabel* lblStep;
  QProgressBar* pbLoad;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  sys::LResult OnMessage(quint32 message, sys::WParam wParam, sys::LParam lParam);

  sys::WindowHandle handle_ = 0;
};

// The single window, created on first use and kept for the program's life.
TfmLoadProgress* LoadProgressForm();
