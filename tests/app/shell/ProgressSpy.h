#pragma once
// What the shared progress window showed while a command ran: its label each time it came up.
#include "app/shell/uShowProgress.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

class ProgressSpy : public QObject {
 public:
  ProgressSpy() { ShowProgressForm()->installEventFilter(this); }
  ~ProgressSpy() override {
    if (ShowProgressFormExists()) ShowProgressForm()->removeEventFilter(this);
  }
  QStringList shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) shown << static_cast<TfmShowProgress*>(watched)->Label();
    return false;
  }
};
