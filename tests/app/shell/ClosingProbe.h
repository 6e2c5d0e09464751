#pragma once
// Closing a window whose grids still show rows: what its grids and trees signal once its destructor
// has begun. A slot of the window connected to those signals would run on members already gone, so
// nothing may be heard then. The probe's own destructor runs before the window's and marks the
// moment.
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/VerticalGrid.h"

#include <QFrame>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class LateSignals {
 public:
  // Every signal the window's views declare themselves (those of QFrame and above aside).
  void Watch(QWidget& window) {
    std::vector<QObject*> views;
    for (QObject* view : window.findChildren<widgets::ColumnView*>()) views.push_back(view);
    for (QObject* view : window.findChildren<widgets::VerticalGrid*>()) views.push_back(view);
    for (QObject* view : views) {
      const QMetaObject* meta = view->metaObject();
      for (int i = QFrame::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal) continue;
        spies_.push_back({std::make_unique<QSignalSpy>(view, method),
                          view->objectName() + QLatin1Char('.') + QString::fromLatin1(method.name()), 0});
      }
    }
  }
  int Watched() const { return int(spies_.size()); }
  void Closing() {
    for (Spy& spy : spies_) spy.atClosing = int(spy.spy->count());
  }
  // The signals heard after Closing, by view and name.
  QStringList Late() const {
    QStringList late;
    for (const Spy& spy : spies_)
      if (spy.spy->count() > spy.atClosing) late << spy.name;
    return late;
  }

 private:
  struct Spy {
    std::unique_ptr<QSignalSpy> spy;
    QString name;
    int atClosing;
  };
  std::vector<Spy> spies_;
};

// The window class under test with a destructor that runs first.
template <class Window>
class ClosingProbe : public Window {
 public:
  explicit ClosingProbe(LateSignals& late) : late_(late) {}
  ~ClosingProbe() override { late_.Closing(); }

 private:
  LateSignals& late_;
};
