#pragma once
// The gauge of the system's progress windows and status bar: a progress bar whose maximum of 0
// (nothing to do) shows an empty bar, where a plain progress bar runs its endless busy animation.
// Range, value and stepping are the progress bar's own.
#include <QProgressBar>

namespace widgets {

class Gauge : public QProgressBar {
  Q_OBJECT
 public:
  explicit Gauge(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
