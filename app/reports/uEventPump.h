#pragma once
// Pending events run now and then while a long organisation goes on: often enough for the window
// to follow, seldom enough not to cost more than the rows. The progress window, when there is
// one, steps by the rows done meanwhile.
#include "app/shell/uShowProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>

class EventPump {
 public:
  explicit EventPump(TfmShowProgress* progress) : progress_(progress) { timer_.start(); }
  void MaybeRun() {
    ++steps_;
    if (timer_.elapsed() < 40) return;
    if (progress_)
      progress_->Run(steps_);
    else
      QCoreApplication::processEvents();
    steps_ = 0;
    timer_.restart();
  }

 private:
  TfmShowProgress* progress_;
  QElapsedTimer timer_;
  int steps_ = 0;
};
