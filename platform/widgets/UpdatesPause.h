#pragma once
// Holds a widget's painting off for a batch of changes and gives it back as it was. A widget whose
// painting is off only because an ancestor's is (a main window locked while its pages are built)
// must get that state back as inherited: pinned off on the widget itself, it would stay unpainted
// after the ancestor is unlocked.
#include <QWidget>

namespace widgets {

class UpdatesPause {
 public:
  explicit UpdatesPause(QWidget& widget)
      : widget_(widget), offOfItself_(widget.testAttribute(Qt::WA_ForceUpdatesDisabled)) {
    widget_.setUpdatesEnabled(false);
  }
  ~UpdatesPause() { widget_.setUpdatesEnabled(!offOfItself_); }
  UpdatesPause(const UpdatesPause&) = delete;
  UpdatesPause& operator=(const UpdatesPause&) = delete;

 private:
  QWidget& widget_;
  bool offOfItself_;
};

}  // namespace widgets
